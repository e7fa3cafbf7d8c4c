/*
 * Gives panel rows their display names in two stages. LoadTable fills a NameTable from the folders
 * of a panel, passing a path number with each folder. ReplaceNames then offers each record in turn
 * to the rows, matching on current text, type, kind and path number. It reaches rows only through
 * the Rows interface, and ListingRows adapts a plain vector of PanelRow to it. Record order
 * matters, because a row renamed by one record can be matched again by a later one.
 */
#include "Tovrel/panels/PanelNames.h"

#include "Tovrel/panels/PanelState.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/cQuenta.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

namespace PanelNames {

namespace {


// The key under which two texts are equal exactly when Vb::TextEquals says so.
QString foldKey(const QString &text)
{
    // Folding replaces one UTF-16 unit by one, so the key keeps the length of the text.
    QString k = text;
    for (QChar &c : k)
        c = c.toCaseFolded();
    return k;
}

// Works out the type text a row must show before it may take the record. False means the icon type
// has no such text (3, for instance): the record reaches no row, yet still uses up its index.
bool expectedType(const NameRecord &r, bool urlFlag, QString &expected)
{
    switch (r.IconType) {
    case 0: expected = r.WinExtension.isEmpty() ? Panels::kNoExtension : r.WinExtension; return true;
    case 1: expected.clear(); return true;
    case 2: expected = urlFlag ? QStringLiteral("url") : QStringLiteral(" Рабочий каталог удалённый"); return true;
    case 4: expected = QStringLiteral(" Рабочий каталог"); return true;
    default: return false;
    }
}

class ListingRows : public Rows {
public:
    explicit ListingRows(std::vector<PanelRow> &rows) : m_rows(rows) {}
    int count() const override { return int(m_rows.size()); }
    QString text(int row) const override { return m_rows[size_t(row)].text; }
    QString typeText(int row) const override { return m_rows[size_t(row)].sub[Panels::ColType]; }
    QString iconKey(int row) const override { return m_rows[size_t(row)].kind; }
    // A blank column means the panel's own folder, number 0; otherwise the leading number of the
    // text counts, so "2" gives 2.
    int pathNumber(int row) const override
    {
        const QString t = m_rows[size_t(row)].sub[Panels::ColAlt].trimmed();
        return t.isEmpty() ? 0 : int(Vb::Val(t));
    }
    void take(int row, const QString &text, const QString *typeText, int index) override
    {
        PanelRow &r = m_rows[size_t(row)];
        r.text = text;
        if (typeText)
            r.sub[Panels::ColType] = *typeText;
        // The index is kept 1-based, as text, so that the row can be traced back to its record in
        // the table.
        r.sub[Panels::ColNewName] = QString::number(index);
    }

private:
    // A reference to the caller's vector: the adapter must not outlive it, and the vector must not
    // be resized during the pass.
    std::vector<PanelRow> &m_rows;
};

} // namespace

void ReplaceNames(Rows &rows, const NameTable &table, bool urlFlag, const std::function<void(int, int)> &progress)
{
    const int n = rows.count();
    if (n == 0)
        return;
    const int count = int(table.size());
    // With an empty table progress still hears one (0, 0); with no rows it is not called at all.
    if (count == 0) {
        if (progress)
            progress(0, 0);
        return;
    }
    // Rows by the folded text, each list in row order; only rows a record can reach (named by a
    // record's name on disk, or by a display name a row may take on the way).
    QSet<QString> reachable;
    reachable.reserve(2 * count);
    for (const NameRecord &r : table) {
        reachable.insert(foldKey(r.WinName));
        reachable.insert(foldKey(r.NewName));
    }
    // Folding every row's text is the cost: a long list is folded in slices on several threads.
    constexpr int kPerThread = 16384;
    // One thread for each full 16384 rows, at most 8 and no more than the ideal count: 40000 rows
    // give 2 threads, fewer than 32768 stay on the calling thread.
    const int threads = std::clamp(n / kPerThread, 1, std::clamp(QThread::idealThreadCount(), 1, 8));
    std::vector<std::vector<std::pair<int, QString>>> found(static_cast<size_t>(threads));
    // Each thread writes only its own slice of found and merely reads reachable, so no lock is
    // needed. Rows::text is called from several threads here, so an implementation must allow
    // concurrent reads. The product is taken in 64 bits because n * t could overflow an int.
    const auto fold = [&](int t) {
        for (int i = int(qint64(n) * t / threads), end = int(qint64(n) * (t + 1) / threads); i < end; ++i)
            if (QString key = foldKey(rows.text(i)); reachable.contains(key))
                found[size_t(t)].emplace_back(i, std::move(key));
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t)
        workers.emplace_back(fold, t);
    // The calling thread folds slice 0 itself; every worker must be joined before found is read.
    fold(0);
    for (std::thread &w : workers)
        w.join();
    QHash<QString, std::vector<int>> byText;
    byText.reserve(count);
    // Taking the slices in thread order keeps every list ascending by row, which the first-row
    // rule and the lower_bound below both depend on.
    for (auto &slice : found)
        for (auto &[row, key] : slice)
            byText[std::move(key)].push_back(row);
    for (int i = 1; i <= count; ++i) {
        const NameRecord &r = table.at(i - 1);
        QString expected;
        if (expectedType(r, urlFlag, expected)) {
            const QString key = foldKey(r.WinName);
            auto it = byText.find(key);
            if (it != byText.end()) {
                for (size_t c = 0; c < it->size(); ++c) {
                    const int row = (*it)[c];
                    if (!Vb::TextEquals(rows.text(row), r.WinName))
                        continue;
                    // A row with the right name but another path number, kind or type is passed
                    // over, and the search goes on to the next row of that name.
                    if (rows.pathNumber(row) != r.pathNumber || !ShellNames::nnIconTypeMatches(rows.iconKey(row), r.IconType) ||
                        !Vb::TextEquals(rows.typeText(row), expected))
                        continue;
                    const QString type = r.NewExtension.isEmpty() ? Panels::kNoExtension : r.NewExtension;
                    rows.take(row, r.NewName, r.IconType == 0 ? &type : nullptr, i);
                    const QString newKey = foldKey(r.NewName);
                    // The row is filed under its new text so that later records can find it: after
                    // "a.txt" becomes "b.txt", a record for "b.txt" may take the same row. The
                    // erase comes first because byText[newKey] may insert and invalidate the
                    // iterator. When only the case differs the key is unchanged and the row stays
                    // where it is.
                    if (newKey != key) {
                        it->erase(it->begin() + qsizetype(c));
                        std::vector<int> &to = byText[newKey];
                        to.insert(std::lower_bound(to.begin(), to.end(), row), row);
                    }
                    // A record is used up by the first row that fits; this also leaves the loop
                    // before the changed list is touched again.
                    break;
                }
            }
        }
        if (progress)
            progress(i, count);
    }
}

void ReplaceNames(std::vector<PanelRow> &rows, const NameTable &table, bool urlFlag)
{
    ListingRows access(rows);
    ReplaceNames(access, table, urlFlag);
}

void LoadTable(NameTable &table, const TableFolders &f)
{
    // Cleared before the panel number is checked, so a panel outside 1 to 4 ends with an empty
    // table and not with the previous one.
    table.clear();
    if (f.panel < 1 || f.panel > 4)
        return;
    cQuenta &q = cQuenta::instance();
    auto read = [&](const QString &folder, qint32 number) {
        ShellNames::nnReadTable(q.PathAndSlash(folder) + QStringLiteral("Newname.dat"), table, number);
    };
    if (!f.folder.isEmpty()) {
        read(f.folder, 0);
    } else if (f.panel == 1 && f.currentProject.isEmpty()) {
        QString prj = f.prj, arc = f.arcPrj;
        const QString prjParent = q.Dir_parent(prj);
        const QString arcParent = q.Dir_parent(arc);
        if (!prjParent.isEmpty())
            read(prjParent, 0);
        // When both roots have the same parent, its table is read once, under number 0.
        if (arcParent != prjParent && !arcParent.isEmpty())
            read(arcParent, 1);
        return;
    }
    const QStringList alt = f.altFolders.value_or(QStringList{});
    // A missing folder is skipped but keeps its number: if the second of three is gone, the third
    // is still read as 3. Closing the gap would break the match with the rows' path numbers.
    for (int i = 0; i < alt.size(); ++i)
        if (QFileInfo(WinPath::toNative(alt.at(i))).isDir())
            read(alt.at(i), i + 1);
}

} // namespace PanelNames
