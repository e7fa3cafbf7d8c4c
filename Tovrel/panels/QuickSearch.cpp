/*
 * Finds a panel row by typed text. Key codes edit the box string, and setBox passes each real
 * change to boxChanged, which copies it to the search text and has FindItem scan from the first
 * row. The 1-based hit stays in m_newIndex, so FindNext goes on from the row after it, while 0
 * means no hit or a fresh start.
 */
#include "Tovrel/panels/QuickSearch.h"

QuickSearch::~QuickSearch()
{
    Unload();
}

void QuickSearch::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    if (m_bar)
        m_bar->load();
    // The new box gets the kept text, which searches it again at once.
    const QString kept = m_searchText;
    // Emptying the box first makes setBox see kept text as a change; otherwise it would return
    // early and the new bar would stay blank.
    m_box.clear();
    setBox(kept);
}

void QuickSearch::Unload()
{
    if (!m_loaded)
        return;
    m_loaded = false;
    m_shown = false;
    if (m_bar)
        m_bar->unload();
}

void QuickSearch::Show()
{
    load();
    m_newIndex = 0;
    m_shown = true;
    if (m_bar)
        m_bar->show();
}

void QuickSearch::ResetStartIndex()
{
    if (m_loaded)
        m_newIndex = 0;
}

void QuickSearch::setListView1(List *list)
{
    m_list = list;
    if (m_loaded)
        m_newIndex = 0;
}

void QuickSearch::reDirectKeys(int &Keyascii)
{
    load();
    QString text = m_box;
    if (Keyascii == 8) {
        if (text.isEmpty())
            return;
        text.chop(1);
    } else {
        const char32_t c = char32_t(Keyascii);
        text += QString::fromUcs4(&c, 1);
    }
    setBox(text);
}

void QuickSearch::ClearSearchString()
{
    load();
    setBox(QString());
}

void QuickSearch::setBox(const QString &text)
{
    if (text == m_box)
        return;
    m_box = text;
    if (m_bar)
        m_bar->setBoxText(text);
    boxChanged(text);
}

void QuickSearch::boxChanged(const QString &text)
{
    m_box = text;
    m_searchText = text;
    m_newIndex = FindItem(0);
    if (m_newIndex > 0 && m_list)
        m_list->scrolled();
}

void QuickSearch::FindNext()
{
    m_searchText = m_box;
    m_newIndex = FindItem(m_newIndex);
}

void QuickSearch::boxKeyUp(int keyCode, int shift)
{
    constexpr int keyReturn = 13, keyEscape = 27, shiftMask = 1;
    if (keyCode == keyReturn && shift == 0)
        Unload();
    else if (keyCode == keyReturn && shift == shiftMask)
        FindNext();
    else if (keyCode == keyEscape)
        setBox(QString());
}

int QuickSearch::FindItem(int startIndex)
{
    if (m_searchText.isEmpty() || !m_list)
        return 0;
    const int count = m_list->count();
    // After a hit in the last of 5 rows, 5 + 1 > 5 restarts at row 1. The scan itself does not
    // wrap: with no match after row 3 it returns 0, and the next FindNext then begins at row 1.
    if (startIndex + 1 > count)
        startIndex = 0;
    int hit = 0;
    for (int i = startIndex + 1; i <= count; ++i) {
        if (m_list->text(i).contains(m_searchText, Qt::CaseInsensitive)) {
            hit = i;
            break;
        }
    }
    if (hit > 0)
        m_list->selectOnly(hit);
    if (Statustext)
        Statustext(hit > 0 ? QStringLiteral("Найдено: ") + m_list->selectedText() : QStringLiteral("Ничего не найдено"));
    return hit;
}
