// The folder tree of ArcFileTable: sorting, made folder entries, folder search and sizes.

#include "Druve/ArcFileTable.h"
#include "Druve/ArcSortKey.h"
#include "Druve/QuentaShim.h"

#include "Platform/Core/Vb.h"

#include <algorithm>
#include <numeric>

using namespace QuentaShim;

namespace {
const QString kFolderKey = QStringLiteral("CloseFold");
inline bool isSep(QChar c) { return c == u'\\' || c == u'/'; }
} // namespace

QString ArcFileTable::keyOf(int index) const
{
    if (m_keys.size() == m_table.size())
        return m_keys.at(index);
    return ArcSortKey::make(m_table.at(index).FullPath);
}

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
    const int n = EntryCount();
    if (n > 0) {
        QVector<QString> keys(n + 1);
        for (int i = 1; i <= n; ++i)
            keys[i] = ArcSortKey::make(m_table.at(i).FullPath);
        std::vector<int> order(n);
        std::iota(order.begin(), order.end(), 1);
        // Whole records move; equal keys keep the order the archive gave them.
        std::stable_sort(order.begin(), order.end(),
                         [&keys](int a, int b) { return ArcSortKey::compare(keys.at(a), keys.at(b)) < 0; });
        QVector<ArcEntry> table;
        QVector<QString> sortedKeys;
        table.reserve(n + 1);
        sortedKeys.reserve(n + 1);
        table.append(ArcEntry());
        sortedKeys.append(QString());
        for (int i : order) {
            table.append(std::move(m_table[i]));
            sortedKeys.append(std::move(keys[i]));
        }
        m_table = std::move(table);
        m_keys = std::move(sortedKeys);
    }
    emit ProgressChange(0, 0, 100);
    setPointer(false);
}

int ArcFileTable::NameStartOf(const QString &path)
{
    const QString parent = ParDir(path);
    return parent.isEmpty() ? 1 : int(parent.size()) + 2;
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
    if (m_keys.size() != m_table.size()) {
        m_keys.resize(m_table.size());
        for (int i = 1; i <= n; ++i)
            m_keys[i] = ArcSortKey::make(m_table.at(i).FullPath);
    }
    for (int i = 1; i <= n; ++i) {
        ArcEntry &e = m_table[i];
        e.NameStart = NameStartOf(e.FullPath);
        if (!e.FullPath.isEmpty() && isSep(e.FullPath.back())) {
            e.IconKey = kFolderKey;
            e.SmallIconKey = kFolderKey;
            e.FullPath.chop(1);
            m_keys[i].chop(1);
        }
    }

    // Made folders go straight ahead of the first entry that needs them; the table is built
    // anew in one pass instead of moving its tail for every insertion.
    QVector<ArcEntry> out;
    QVector<QString> outKeys;
    out.reserve(n + 1 + n / 8);
    outKeys.reserve(n + 1 + n / 8);
    out.append(ArcEntry());
    outKeys.append(QString());
    QString prev;
    for (int i = 1; i <= n; ++i) {
        ArcEntry &e = m_table[i];
        QString &key = m_keys[i];
        const bool folder = e.IconKey == kFolderKey;
        if (folder && !e.FullPath.isEmpty() && isSep(e.FullPath.back())) {
            e.FullPath.chop(1);
            key.chop(1);
        }
        const QString &path = e.FullPath;
        for (qsizetype p = 0; p < path.size(); ++p) {
            if (!isSep(path.at(p)))
                continue;
            const QString prefixKey = key.left(p);
            if (ArcSortKey::compare(prefixKey, prev) > 0) {
                ArcEntry made;
                made.FullPath = path.left(p);
                made.IconKey = kFolderKey;
                made.SmallIconKey = kFolderKey;
                made.NameStart = NameStartOf(made.FullPath);
                made.FileDate = e.FileDate;
                out.append(std::move(made));
                outKeys.append(prefixKey);
                prev = prefixKey;
            }
        }
        if (folder)
            prev = key;
        out.append(std::move(e));
        outKeys.append(std::move(key));
    }
    m_table = std::move(out);
    m_keys = std::move(outKeys);
    setPointer(false);
}

void ArcFileTable::InsertEntry(const ArcEntry &entry, int position)
{
    const int n = EntryCount();
    if (m_table.isEmpty()) {
        m_table.append(ArcEntry());
        m_keys.clear();
    }
    const bool keyed = m_keys.size() == m_table.size();
    if (position <= 0 || position > n + 1)
        position = n + 1;
    m_table.insert(position, entry);
    if (keyed)
        m_keys.insert(position, ArcSortKey::make(entry.FullPath));
    else
        m_keys.clear();
}

int ArcFileTable::FindPathIndex(const QString &path, int lo, int hi) const
{
    const QString target = ArcSortKey::make(path);
    for (;;) {
        if (hi < lo)
            return 0;
        const int c = (hi - lo) / 2;
        const int mid = lo + c;
        const int cmp = ArcSortKey::compare(keyOf(mid), target);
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
    const qsizetype len = folderPath.size();
    const QString folderKey = ArcSortKey::make(folderPath);
    const int n = EntryCount();
    qint64 sum = 0;
    bool found = false;
    // Entries below a folder sort right after its own entry, so the run starts there.
    for (int i = std::max(1, index); i <= n; ++i) {
        const ArcEntry &e = m_table.at(i);
        const bool begins = keyOf(i).startsWith(folderKey);  // keys are folded: a plain prefix test
        if (begins && (len == 0 || (e.FullPath.size() > len && isSep(e.FullPath.at(len))))) {
            if (e.IconKey != kFolderKey) {
                sum += e.Size;
                found = true;
            }
            continue;
        }
        if (found) {
            nextIndex = i;
            return sum;
        }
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
        const ArcEntry &e = m_table.at(i);
        if (e.IconKey == kFolderKey)
            continue;
        if (!Vb::TextStartsWith(SlashReverse(e.FullPath, false), folder))
            break;
        result += QStringLiteral(" \"") + (fullPaths ? e.FullPath : FileTitle(e.FullPath)) + u'"';
    }
    setPointer(false);
    return result;
}
