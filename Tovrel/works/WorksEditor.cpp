/*
 * Holds one folder's list of works in memory and writes it back to disk after an edit. The edits
 * act on what load() read, so load() comes first. Rows count from 1 and the list from 0, and a row
 * out of range is turned away before the list is touched. Moves and the sort go through swap(),
 * which keeps both panel numbers on their works.
 */
#include "Tovrel/works/WorksEditor.h"

#include "Platform/Core/WinPath.h"
#include "Quenta/cQuenta.h"

#include <QCollator>
#include <QFileInfo>

namespace {

QString word(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

// Rows j - 1 and j have changed places, and a zero-based number on either one follows its work.
// With j = 3, "2" becomes "1" and "1" becomes "2"; "-1" matches neither, as j is at least 2.
void track(QString &w, int j)
{
    bool ok = false;
    const int n = w.toInt(&ok);
    if (w.isEmpty() || !ok)
        return;
    if (n + 1 == j)
        w = QString::number(n - 1);
    else if (n + 1 == j - 1)
        w = QString::number(n + 1);
}

} // namespace

bool WorksEditor::load()
{
    m_works.clear();
    if (!QFileInfo::exists(WinPath::toNative(Works::fileOf(m_folder))))
        return false;
    Works::Works_read(m_folder, m_works);
    return true;
}

QStringList WorksEditor::columns(int k) const
{
    if (k < 1 || k > count())
        return {};
    const WorkEntry &w = m_works.at(k - 1);
    return {w.Name, w.Paths.join(QStringLiteral(" , ")), w.Template, QString::number(w.Sort), word(w.ShowSubFolders),
            word(w.TemplateInSubFolders), word(w.Transparent)};
}

QStringList WorksEditor::pathRows(int k) const
{
    QStringList out;
    if (k < 1 || k > count())
        return out;
    const WorkEntry &w = m_works.at(k - 1);
    for (const QString &p : w.Paths)
        out << cQuenta::instance().PathAndSlash(p) + w.Template;
    return out;
}

void WorksEditor::write() const
{
    Works::WorksWrite(m_folder, m_works);
}

bool WorksEditor::rename(int k, const QString &name)
{
    const QString n = QString(name).remove(QLatin1Char(',')).trimmed();
    if (k < 1 || k > count() || n.isEmpty())
        return false;
    WorkList changed = m_works;
    changed[k - 1].Name = n;
    Works::WorksWrite(m_folder, changed);  // a name the line cannot carry raises; nothing changes
    m_works = changed;
    return true;
}

bool WorksEditor::remove(int k, int &selected)
{
    selected = 0;
    if (k < 1 || k > count())
        return false;
    if (count() == 1) {
        Works::WorksDeleteAt(m_folder, m_works, 1);
        m_works.clear();
        return true;
    }
    Works::WorksDeleteAt(m_folder, m_works, k);
    m_works.removeAt(k - 1);
    // The row that slid into the gap, or the new last one: of 5 rows, removing 2 selects 2 and
    // removing 5 selects 4.
    selected = k > count() ? count() : k;
    return false;
}

void WorksEditor::swap(int j, QString &wn, QString &wn4)
{
    m_works.swapItemsAt(j - 2, j - 1);
    track(wn, j);
    track(wn4, j);
}

int WorksEditor::moveUp(int k, QString &wn, QString &wn4)
{
    if (k <= 1 || k > count())
        return k;
    swap(k, wn, wn4);
    write();
    return k - 1;
}

int WorksEditor::moveDown(int k, QString &wn, QString &wn4)
{
    if (k < 1 || k >= count())
        return k;
    swap(k + 1, wn, wn4);
    write();
    return k + 1;
}

// An insertion sort by neighbour swaps, so that track() sees each step. For C, A, B with wn "0",
// swaps at j = 2 and j = 3 make it "1", then "2", where C ends.
void WorksEditor::sortByName(QString &wn, QString &wn4)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (int i = 2; i <= count(); ++i)
        for (int j = i; j >= 2; --j) {
            if (collator.compare(m_works.at(j - 1).Name, m_works.at(j - 2).Name) >= 0)
                break;
            swap(j, wn, wn4);
        }
    write();
}

void WorksEditor::replace(int k, const WorkEntry &work)
{
    if (k < 1 || k > count())
        return;
    WorkList changed = m_works;
    changed[k - 1] = work;
    Works::WorksWrite(m_folder, changed);
    m_works = changed;
}
