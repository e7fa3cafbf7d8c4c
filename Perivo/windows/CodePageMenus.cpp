/*
 * Builds the code-page popup and shows a text or HTML view again under the page picked in it. The
 * table of LetterCodePages drives both halves: its keys are the item keys, so one key runs from
 * the clicked item through the check marks to the recoding. For pickTextCodePage the mark in the
 * menu is the record of the page on view; an HTML view's page is a name the caller keeps and
 * passes in.
 */
#include "Perivo/windows/CodePageMenus.h"

#include "Perivo/LetterCodePages.h"
#include "Perivo/Perivo.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Html/HtmlView.h"

#include <QPlainTextEdit>

#include <cmath>

namespace PerivoWindows::CodePageMenus {

namespace {

template <typename F>
void forEachCodePage(F f)
{
    int count = 0;
    const LetterCodePages::CodePageChoice *cps = LetterCodePages::codePages(&count);
    for (int i = 0; i < count; ++i)
        f(cps[i]);
}

// A position in twips brought into the first period of size (both rounded first; the quotient
// is truncated toward zero).
double reduced(double at, double size)
{
    const double a = std::round(at), s = std::round(size);
    // For at 1000 and size 300 this gives 1000 - 300 * 3 = 100; -50 stays -50, as its quotient
    // truncates to 0. A size of 0 skips the division.
    return s > 0 ? a - s * std::trunc(a / s) : a;
}

} // namespace

Forms::PopupMenu *create(QObject *parent, QWidget *owner, const MenuShape &shape)
{
    auto *m = new Forms::PopupMenu(parent);
    m->setOwner(owner);
    m->setImageList(shape.images);
    m->setStyleSwitch(true);
    // The index is kept because the code-page items below are added under it.
    const int cp = m->AddItem(QStringLiteral("Кодировка"), {}, 0, 0, shape.cpPicture, false, true, QStringLiteral("CP"));
    if (shape.htmlSource) {
        m->AddItem(QStringLiteral("-"));
        m->AddItem(QStringLiteral("Просмотр HTML кода"), {}, 0, 0, -1, false, true, QStringLiteral("HTMLcode"));
    }
    bool first = true;
    forEachCodePage([&](const LetterCodePages::CodePageChoice &c) {
        m->AddItem(QString::fromUtf8(c.caption), {}, 0, cp, -1, first && shape.checkWin, true, QString::fromLatin1(c.key));
        first = false;
    });
    return m;
}

QString chosenCodePage(const Forms::PopupMenu &menu, int ItemNumber)
{
    // Item numbers start at 1; a number outside the menu becomes an empty key instead of reaching
    // ItemKey.
    const QString key = ItemNumber > 0 && ItemNumber <= menu.Count() ? menu.ItemKey(ItemNumber) : QString();
    return LetterCodePages::codePageByKey(key) ? key : QString();
}

void clearChecks(Forms::PopupMenu &menu)
{
    forEachCodePage([&](const LetterCodePages::CodePageChoice &c) {
        // Index 0 means the menu has no such item, so a popup with fewer code pages passes through
        // here unharmed.
        if (const int i = menu.IndexForKey(QString::fromLatin1(c.key)))
            menu.setChecked(i, false);
    });
}

void checkOnly(Forms::PopupMenu &menu, const QString &key)
{
    clearChecks(menu);
    if (!LetterCodePages::codePageByKey(key))
        return;
    if (const int i = menu.IndexForKey(key))
        menu.setChecked(i, true);
}

int checkedCode(const Forms::PopupMenu &menu)
{
    int code = 0;
    forEachCodePage([&](const LetterCodePages::CodePageChoice &c) {
        const int i = menu.IndexForKey(QString::fromLatin1(c.key));
        // Should several items be marked, the first in table order wins.
        if (code == 0 && i && menu.Checked(i))
            code = c.code;
    });
    return code;
}

QString keyOfCode(int code)
{
    QString key;
    forEachCodePage([&](const LetterCodePages::CodePageChoice &c) {
        if (c.code == code)
            key = QString::fromLatin1(c.key);
    });
    return key;
}

bool recodeTextView(QPlainTextEdit &view, int curCode, const QString &key)
{
    if (!LetterCodePages::codePageByKey(key))
        return false;
    view.setPlainText(LetterCodePages::recodeText(view.toPlainText(), curCode, key));
    return true;
}

void pickTextCodePage(Forms::PopupMenu &menu, QPlainTextEdit &view, const QString &key)
{
    // Read before checkOnly moves the mark: afterwards the menu would name the new page, and the
    // text would be encoded back with the wrong one.
    const int cur = checkedCode(menu);
    checkOnly(menu, key);
    recodeTextView(view, cur, key);
}

bool recodeHtmlView(Html::HtmlView &view, QString &codePage, const QString &key)
{
    if (view.Busy() || !LetterCodePages::codePageByKey(key))
        return false;
    QString name;
    const QString doc = LetterCodePages::recodeHtml(view.DocumentHTML(), codePage, key, &name);
    // An unchanged document is not set again, which spares the view a reload; the name is still
    // taken over below.
    if (doc != view.DocumentHTML())
        view.setDocumentHTML(doc);
    view.waitIdle();
    codePage = name;
    return true;
}

void showHtmlSource(Perivo &perivo, Html::HtmlView &view)
{
    // The text that comes back, edited or not, is written back: the view loads it again.
    QString text = view.DocumentHTML();
    perivo.msgbox1(text, true, QStringLiteral("Просмотр HTML кода сообщения"));
    view.setDocumentHTML(text);
}

void popupOverView(Forms::PopupMenu &menu, const Html::HtmlView &view, QPoint pos)
{
    const double x = reduced(Forms::Twips::fromPixelsX(pos.x()), Forms::Twips::fromPixelsX(view.width()));
    const double y = reduced(Forms::Twips::fromPixelsY(pos.y()), Forms::Twips::fromPixelsY(view.height()));
    QWidget *owner = menu.owner();
    // Without an owner the corner stays at 0, 0.
    const QPoint corner = owner ? owner->mapFromGlobal(view.mapToGlobal(QPoint(0, 0))) : QPoint();
    menu.ShowPopupMenu(std::round(Forms::Twips::fromPixelsX(corner.x()) + x),
                       std::round(Forms::Twips::fromPixelsY(corner.y()) + y));
}

} // namespace PerivoWindows::CodePageMenus
