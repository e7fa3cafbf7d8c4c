// The folder tree of ArcFileTable: sorting, made folder entries, folder search and sizes.

#include "Druve/ArcFileTable.h"
#include "Druve/ArcSortKey.h"
#include "Druve/QuentaShim.h"

#include "Platform/Core/Vb.h"

#include <algorithm>
#include <string>

using namespace QuentaShim;

namespace {
inline bool isSep(char c) { return c == '\\' || c == '/'; }
} // namespace

void ArcFileTable::ReorganizeList()
{
    emit StatusTextChange(QStringLiteral("Реорганизация списка файлов архива"));
    setPointer(true);
    SortList();
    setPointer(true);
    BuildFolders();
    setPointer(true);
    m_scanStart = 1;
    CurrentDir(m_aPath);
    setPointer(false);
}

void ArcFileTable::SortList()
{
    emit StatusTextChange(QStringLiteral("Сортировка списка файлов архива"));
    setPointer(true);
    emit ProgressChange(0, 0, 100);
    // Whole records move; equal keys keep the order the archive gave them.
    m_members.sort();
    emit ProgressChange(0, 0, 100);
    setPointer(false);
}

QString ArcFileTable::NamePart(const QString &path, int start)
{
    if (start <= 0)
        return {};
    return path.mid(start - 1);
}

void ArcFileTable::BuildFolders()
{
    setPointer(true);
    const int n = EntryCount();
    // A folder is made for every separator prefix that sorts after the last folder known: the
    // table is sorted, so a prefix that does not is there already. The prefixes made for one
    // entry are always its deepest ones, so a count per entry says which.
    std::vector<quint16> made(size_t(n), 0);
    int total = 0;
    // The last folder known (a copy: the table's path bytes last only as long as their block).
    std::string prev;
    for (int i = 1; i <= n; ++i) {
        // A path that ends in a separator is a folder (a doubled separator loses both).
        for (int pass = 0; pass < 2; ++pass) {
            const qsizetype len = m_members.pathLength(i);
            if (len == 0 || !isSep(m_members.pathBytes(i)[len - 1]) || (pass == 1 && !m_members.isFolder(i)))
                break;
            m_members.setFolder(i);
            m_members.chopPath(i);
        }
        const char *path = m_members.pathBytes(i);
        const qsizetype len = m_members.pathLength(i);
        for (qsizetype p = 0; p < len; ++p) {
            if (!isSep(path[p]))
                continue;
            if (ArcSortKey::compare(path, p, prev.data(), qsizetype(prev.size())) > 0) {
                ++made[size_t(i - 1)];
                ++total;
                prev.assign(path, size_t(p));
            }
        }
        if (m_members.isFolder(i))
            prev.assign(path, size_t(len));
    }
    m_members.insertMadeFolders(made, total);
    setPointer(false);
}

void ArcFileTable::InsertEntry(const ArcEntry &entry, int position)
{
    const int n = EntryCount();
    if (position <= 0 || position > n + 1)
        position = n + 1;
    m_members.insert(position, entry);
}

int ArcFileTable::FindPathIndex(const QString &path, int lo, int hi) const
{
    const QByteArray target = path.toUtf8();
    for (;;) {
        if (hi < lo)
            return 0;
        const int c = (hi - lo) / 2;
        const int mid = lo + c;
        const int cmp = ArcSortKey::compare(m_members.pathBytes(mid), m_members.pathLength(mid), target.constData(),
                                            target.size());
        if (cmp == 0)
            return mid;
        if (cmp > 0) {
            if (c == 0)
                return mid;
            if (mid == hi)
                return lo;
            hi = mid;
        } else {
            if (mid == hi)
                return hi;
            if (c == 0)
                return lo;
            lo = mid;
        }
    }
}

qint64 ArcFileTable::FolderSize(const QString &folderPath, int index, int &nextIndex)
{
    nextIndex = index;
    setPointer(true);
    emit StatusTextChange(QStringLiteral("Расчёт размера папки архива ") + folderPath);
    const QByteArray folder = folderPath.toUtf8();
    const int n = EntryCount();
    // Where entry i stands to the folder's contents (the paths below it): -1 ahead of them, 0 one
    // of them, 1 behind them. The table is sorted, so its contents are one run of entries.
    auto side = [&](int i) {
        const char *path = m_members.pathBytes(i);
        const qsizetype len = m_members.pathLength(i);
        const qsizetype begins = ArcSortKey::prefixLength(path, len, folder.constData(), folder.size());
        if (begins >= 0 && (folder.isEmpty() || (len > begins && isSep(path[begins]))))
            return 0;
        return ArcSortKey::compare(path, len, folder.constData(), folder.size()) <= 0 ? -1 : 1;
    };
    auto firstNotBefore = [&](int lo, int hi, int limit) {  // first i in [lo, hi) with side(i) >= limit
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (side(mid) < limit)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    const int from = std::max(1, index);
    const int begin = firstNotBefore(from, n + 1, 0);
    const int end = firstNotBefore(begin, n + 1, 1);
    qint64 sum = 0;
    bool found = false;
    for (int i = begin; i < end; ++i) {
        if (!m_members.isFolder(i)) {
            sum += m_members.size(i);
            found = true;
        }
    }
    // The run ends before the table does: the display goes on behind it.
    if (found && end <= n) {
        nextIndex = end;
        return sum;
    }
    setPointer(false);
    return sum;
}

QString ArcFileTable::InsFold(const QString &path, bool fullPaths)
{
    setPointer(true);
    emit StatusTextChange(QStringLiteral("Открытие папки внутри архива"));
    const int n = EntryCount();
    const int start = FindPathIndex(path, 1, n);
    const QString folder = SlashReverse(path, false);
    QString result;
    for (int i = std::max(start, 1); i <= n; ++i) {
        if (m_members.isFolder(i))
            continue;
        const QString full = m_members.path(i);
        if (!Vb::TextStartsWith(SlashReverse(full, false), folder))
            break;
        result += QStringLiteral(" \"") + (fullPaths ? full : FileTitle(full)) + u'"';
    }
    setPointer(false);
    return result;
}
