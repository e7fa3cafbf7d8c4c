#pragma once
// The entry table of ArcFileTable, kept compact (internal to Druve). Entries are stored in
// blocks of 64: each path is coded against the one before it (the bytes both begin with and the
// bytes both end with are not stored again), sizes and stamps as variable-length numbers. Where
// names share their folders and extensions an entry takes a few bytes.
//
// Appended entries gather in a small run; full runs are sorted one by one and sort() merges them
// (a run of entries already in order goes straight into the table). The table is read in its
// order one decoded block at a time, so a path's bytes stay valid only until an entry of another
// block is read. An entry keeps its date as the archive stores it (a DOS stamp or a Unix time)
// and its attributes and image key as small codes. Entries are numbered from 1, as the table is.

#include "Druve/ArcEntry.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

class ArcMembers {
public:
    enum Icon : quint8 { NoIcon = 0, Document = 1, TextFile = 2, Folder = 3 };
    // How an entry's stamp reads as a date.
    enum Stamp : quint8 { NoDate = 0, DosStamp = 1, UnixTime = 2, VbDate = 3 };
    static constexpr int NoAttributes = -1;  // the empty attribute text of ZIP local headers

    ArcMembers();
    ~ArcMembers();
    ArcMembers(const ArcMembers &) = delete;
    ArcMembers &operator=(const ArcMembers &) = delete;

    void clear();
    // Empties the table and keeps the storage of the run being gathered.
    void truncate();
    int count() const { return int(m_count); }
    // Room for the run being gathered (the table itself grows by small pages).
    void reserve(qsizetype members, qsizetype pathBytes);

    // Appends a member. attributes: bits 0 "a", 1 "r", 2 "h", 3 "s", or NoAttributes.
    void append(const QString &path, qint64 size, quint32 stamp, Stamp kind, Icon icon, int attributes);
    // The same for a path of bytes below 0x80.
    void appendAscii(const char *path, qsizetype length, qint64 size, quint32 stamp, Stamp kind, Icon icon,
                     int attributes);
    // Inserts a whole entry at position (1 .. count + 1). Image keys other than the three the
    // readers give, and attribute texts they never make, are kept as none.
    void insert(int position, const ArcEntry &entry);

    // The entry as a record (NameStart from its path).
    ArcEntry entry(int i) const;
    QString path(int i) const;
    // The path's UTF-8 bytes, valid until an entry of another block is read.
    const char *pathBytes(int i) const;
    qsizetype pathLength(int i) const;
    Icon icon(int i) const;
    bool isFolder(int i) const { return icon(i) == Folder; }
    qint64 size(int i) const;
    double fileDate(int i) const;
    QString attributes(int i) const;

    // Marks entry i a folder.
    void setFolder(int i);
    // Drops the last byte of entry i's path (a separator); up to three bytes an entry.
    void chopPath(int i);

    // Sorts by the keys of the paths (ArcSortKey); entries with equal keys keep their order.
    void sort();
    // Puts made folders into the table: made[i] (for entries 1..count) folders go ahead of entry
    // i, each the path of entry i up to one of its last made[i] separators, dated as entry i.
    void insertMadeFolders(const std::vector<quint16> &made, int total);

    // One entry as the blocks hold it, decoded.
    struct Fields {
        quint32 pathOffset;  // into the decoded block's path bytes
        quint16 rawLength;   // the path as stored, before chopPath
        quint8 head;         // bits 0-1 icon, 2-3 bytes chopped, 4-7 attributes
        quint8 kinds;        // bits 0-1 stamp kind, 2 ASCII path, 3 no attributes
        qint64 size;
        quint64 stamp;       // a DOS stamp, a Unix time or the bits of a VB date
        quint32 headAt;      // where head stands in the block's bytes
    };
    class Stream;
    struct Block;

private:
    // An appended entry of the run being gathered.
    struct Item {
        quint32 pathOffset;
        quint16 pathLength;
        quint8 head;
        quint8 kinds;
        qint64 size;
        quint64 stamp;
    };

    void add(const char *path, qsizetype length, quint8 head, quint8 kinds, qint64 size, quint64 stamp);
    void flushRun();
    void settle() const
    {
        if (m_unsettled)
            const_cast<ArcMembers *>(this)->settleNow();
    }
    void settleNow();
    std::unique_ptr<Stream> mergeRuns(size_t first);
    std::vector<quint32> sortedRun() const;
    const Fields &at(int i) const;
    void resetCache() const;

    std::unique_ptr<Stream> m_table;  // the entries in the table's order
    std::vector<std::unique_ptr<Stream>> m_runs;  // sorted runs waiting for sort()
    std::vector<int> m_tiers;          // of each run: how many times its runs were merged
    std::vector<Item> m_run;           // the run being gathered, in the order of addition
    std::string m_runPaths;
    std::string m_lastPath;            // the path appended last
    size_t m_count = 0;
    bool m_inOrder = true;             // every entry so far came in sorted order
    bool m_unsettled = false;          // appended entries wait for sort()
    bool m_tableSorted = true;         // false after an insert out of place
    mutable std::unique_ptr<Block> m_cache;
};
