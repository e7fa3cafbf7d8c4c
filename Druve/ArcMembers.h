#pragma once
// The entry table of ArcFileTable, kept compact (internal to Druve): 16 bytes per entry, every
// path in one shared UTF-8 buffer, and once sorted 4 bytes per entry for the table's order. An entry keeps its date as the archive stores it (a DOS
// stamp or a Unix time) and its attributes and image key as small codes; made folders share the
// path bytes of the entry that implied them. Entries are numbered from 1, as the table is.

#include "Druve/ArcEntry.h"

#include <QByteArray>
#include <QString>

#include <cstdlib>
#include <vector>

class ArcMembers {
public:
    enum Icon : quint8 { NoIcon = 0, Document = 1, TextFile = 2, Folder = 3 };
    // How an entry's stamp reads as a date.
    enum Stamp : quint8 { NoDate = 0, DosStamp = 1, UnixTime = 2, VbDate = 3 };
    static constexpr int NoAttributes = -1;  // the empty attribute text of ZIP local headers

    void clear();
    // Empties the table and keeps its storage.
    void truncate();
    int count() const { return int(m_records.size()); }
    // Room for members and their path bytes, so that reading does not grow the storage by steps.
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
    const char *pathBytes(int i) const { return m_paths.constData() + rec(i).pathOffset; }
    qsizetype pathLength(int i) const { return rec(i).pathLength; }
    Icon icon(int i) const { return Icon(rec(i).bits & 3); }
    // Asks for entry i's record and path ahead of use (a scan in table order reads them at random).
    void prefetch(int i) const
    {
        if (i >= 1 && i <= count()) {
            if (!m_order.empty() && i + 8 <= count())
                __builtin_prefetch(&m_records[m_order[size_t(i + 7)]]);
            __builtin_prefetch(m_paths.constData() + rec(i).pathOffset);
        }
    }
    bool isFolder(int i) const { return icon(i) == Folder; }
    qint64 size(int i) const;
    double fileDate(int i) const;
    QString attributes(int i) const;

    // Marks entry i a folder.
    void setFolder(int i) { rec(i).bits = quint16((rec(i).bits & ~3u) | Folder); }
    // Drops the last byte of entry i's path (a separator).
    void chopPath(int i);

    // Sorts by the keys of the paths (ArcSortKey); entries with equal keys keep their order.
    void sort();
    // Puts made folders into the table: made[i] (for entries 1..count) folders go ahead of entry
    // i, each the path of entry i up to one of its last made[i] separators, dated as entry i.
    void insertMadeFolders(const std::vector<quint16> &made, int total);

private:
    // Record numbers in malloc'd storage: the sort shrinks its own work array into it in place
    // instead of holding a second copy.
    class Order {
    public:
        Order() = default;
        Order(const Order &) = delete;
        Order &operator=(const Order &) = delete;
        ~Order() { std::free(m_data); }
        bool empty() const { return m_size == 0; }
        size_t size() const { return m_size; }
        quint32 &operator[](size_t i) { return m_data[i]; }
        quint32 operator[](size_t i) const { return m_data[i]; }
        quint32 *begin() { return m_data; }
        quint32 *end() { return m_data + m_size; }
        void clear();
        void resize(size_t n);
        void push_back(quint32 v);
        // Takes over a block of malloc'd storage that holds n record numbers.
        void adopt(void *data, size_t n);

    private:
        quint32 *m_data = nullptr;
        size_t m_size = 0;
        size_t m_capacity = 0;
    };

    struct Record {
        quint32 pathOffset;
        quint16 pathLength;
        // bits 0-1 icon, 2-5 attributes, 6 no attributes, 7-8 stamp kind, 9 ASCII path,
        // 10-15 the size above 32 bits (63: sizeLow indexes the large sizes).
        quint16 bits;
        quint32 sizeLow;
        quint32 stamp;
    };
    static_assert(sizeof(Record) == 16);
    static constexpr quint16 kAsciiBit = 1 << 9;
    static constexpr quint32 kLargeSize = 63;

    size_t at(int i) const { return m_order.empty() ? size_t(i - 1) : m_order[size_t(i - 1)]; }
    Record &rec(int i) { return m_records[at(i)]; }
    const Record &rec(int i) const { return m_records[at(i)]; }
    void materializeOrder();
    Record make(qsizetype offset, qsizetype length, bool ascii, qint64 size, quint32 stamp, Stamp kind, Icon icon,
                int attributes);
    qsizetype addPath(const char *bytes, qsizetype length);

    std::vector<Record> m_records;  // in the order they were added
    Order m_order;                  // the table's order of the records; empty: as added
    QByteArray m_paths;
    std::vector<qint64> m_largeSizes;
    std::vector<double> m_dates;  // dates given as VB dates (stamp indexes them)
};
