#include "Druve/ArcMembers.h"
#include "Druve/ArcSortKey.h"

#include "Platform/Core/Vb.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

namespace {

const QString kFolderKey = QStringLiteral("CloseFold");
const QString kTextKey = QStringLiteral("TextFile");
const QString kDocumentKey = QStringLiteral("document");

inline bool isSep(char c) { return c == '\\' || c == '/'; }

const qint64 kVbEpoch = QDate(1899, 12, 30).toJulianDay();

// DOS date and time as a VB date; parts out of range roll over as calendar arithmetic does.
double dosDateTime(quint32 date, quint32 time)
{
    static thread_local quint32 lastDate = 0xFFFFFFFF, lastTime = 0;
    static thread_local double lastValue = 0;
    if (date == lastDate && time == lastTime)
        return lastValue;
    const int day = int(date & 31);
    const int month = int((date >> 5) & 15);
    const int year = 1980 + int((date >> 9) & 127);
    const int second = 2 * int(time & 31);
    const int minute = int((time >> 5) & 63);
    const int hour = int((time >> 11) & 31);
    const QDate d = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    const double value = double(d.toJulianDay() - kVbEpoch) + (hour * 3600 + minute * 60 + second) / 86400.0;
    lastDate = date;
    lastTime = time;
    lastValue = value;
    return value;
}

// A Unix time (seconds since 1970, UTC) as a VB date of local time.
double unixDateTime(quint32 seconds)
{
    return Vb::ToVbDate(QDateTime::fromSecsSinceEpoch(qint64(seconds)));
}

// Attribute text for bits a, r, h, s (bit 0 = a ... bit 3 = s), shared strings.
const QString &attrText(int bits)
{
    static const std::array<QString, 16> texts = [] {
        std::array<QString, 16> t;
        for (int b = 0; b < 16; ++b) {
            QString s = QStringLiteral("    ");
            if (b & 1)
                s[0] = u'a';
            if (b & 2)
                s[1] = u'r';
            if (b & 4)
                s[2] = u'h';
            if (b & 8)
                s[3] = u's';
            t[size_t(b)] = s;
        }
        return t;
    }();
    return texts[size_t(bits & 15)];
}

// 1-based start of the own name: the parent path (one trailing separator ignored, then the
// text before the last "\", or with none before the last "/") plus 2, or 1 without a parent.
int nameStartOf(const QString &path)
{
    qsizetype end = path.size();
    if (end > 0 && (path.at(end - 1) == u'\\' || path.at(end - 1) == u'/'))
        --end;
    if (end == 0)
        return 1;
    qsizetype k = path.lastIndexOf(u'\\', end - 1);
    if (k < 0)
        k = path.lastIndexOf(u'/', end - 1);
    return k <= 0 ? 1 : int(k) + 2;
}

} // namespace

void ArcMembers::clear()
{
    m_records = {};
    m_order.clear();
    m_paths = {};
    m_largeSizes = {};
    m_dates = {};
}

void ArcMembers::Order::clear()
{
    std::free(m_data);
    m_data = nullptr;
    m_size = m_capacity = 0;
}

void ArcMembers::Order::resize(size_t n)
{
    if (n > m_capacity) {
        auto *data = static_cast<quint32 *>(std::realloc(m_data, std::max(n, m_capacity + m_capacity / 2) * sizeof(quint32)));
        if (!data)
            throw std::bad_alloc();
        m_data = data;
        m_capacity = std::max(n, m_capacity + m_capacity / 2);
    }
    for (size_t i = m_size; i < n; ++i)
        m_data[i] = 0;
    m_size = n;
}

void ArcMembers::Order::push_back(quint32 v)
{
    resize(m_size + 1);
    m_data[m_size - 1] = v;
}

void ArcMembers::Order::adopt(void *data, size_t n)
{
    std::free(m_data);
    m_data = static_cast<quint32 *>(data);
    m_size = m_capacity = n;
}

void ArcMembers::truncate()
{
    m_records.clear();
    m_order.clear();
    m_paths.truncate(0);
    m_largeSizes.clear();
    m_dates.clear();
}

void ArcMembers::reserve(qsizetype members, qsizetype pathBytes)
{
    // Room for the folders the paths imply as well.
    m_records.reserve(size_t(members + members / 64 + 16));
    m_paths.reserve(pathBytes);
}

qsizetype ArcMembers::addPath(const char *bytes, qsizetype length)
{
    const qsizetype offset = m_paths.size();
    if (offset + length > qsizetype(0xFFFFFFFFu))
        throw std::length_error("archive paths");
    m_paths.append(bytes, length);
    return offset;
}

ArcMembers::Record ArcMembers::make(qsizetype offset, qsizetype length, bool ascii, qint64 size, quint32 stamp,
                                    Stamp kind, Icon icon, int attributes)
{
    Record r;
    r.pathOffset = quint32(offset);
    r.pathLength = quint16(length);
    quint32 bits = quint32(icon) | (quint32(kind) << 7) | (ascii ? kAsciiBit : 0u);
    bits |= attributes == NoAttributes ? (1u << 6) : (quint32(attributes & 15) << 2);
    if (size >= 0 && size < qint64(kLargeSize) << 32) {
        r.sizeLow = quint32(size);
        bits |= quint32(size >> 32) << 10;
    } else {
        r.sizeLow = quint32(m_largeSizes.size());
        m_largeSizes.push_back(size);
        bits |= kLargeSize << 10;
    }
    r.bits = quint16(bits);
    r.stamp = stamp;
    return r;
}

void ArcMembers::append(const QString &path, qint64 size, quint32 stamp, Stamp kind, Icon icon, int attributes)
{
    QByteArray bytes = path.toUtf8();
    // Longer paths than any file system takes are cut at a character.
    qsizetype length = std::min<qsizetype>(bytes.size(), 0xFFFF);
    while (length < bytes.size() && length > 0 && (static_cast<uchar>(bytes.at(length)) & 0xC0) == 0x80)
        --length;
    const bool ascii = ArcSortKey::isAscii(bytes.constData(), length);
    const qsizetype offset = addPath(bytes.constData(), length);
    m_records.push_back(make(offset, length, ascii, size, stamp, kind, icon, attributes));
    if (!m_order.empty())
        m_order.push_back(quint32(m_records.size() - 1));
}

void ArcMembers::appendAscii(const char *path, qsizetype length, qint64 size, quint32 stamp, Stamp kind, Icon icon,
                             int attributes)
{
    length = std::min<qsizetype>(length, 0xFFFF);
    const qsizetype offset = addPath(path, length);
    m_records.push_back(make(offset, length, true, size, stamp, kind, icon, attributes));
    if (!m_order.empty())
        m_order.push_back(quint32(m_records.size() - 1));
}

void ArcMembers::materializeOrder()
{
    if (m_order.empty() && !m_records.empty()) {
        m_order.resize(m_records.size());
        for (size_t i = 0; i < m_order.size(); ++i)
            m_order[i] = quint32(i);
    }
}

void ArcMembers::insert(int position, const ArcEntry &entry)
{
    Icon icon = NoIcon;
    if (entry.IconKey == kFolderKey)
        icon = Folder;
    else if (entry.IconKey == kTextKey)
        icon = TextFile;
    else if (entry.IconKey == kDocumentKey)
        icon = Document;
    int attributes = NoAttributes;
    for (int b = 0; b < 16; ++b)
        if (entry.Attributes == attrText(b))
            attributes = b;
    Stamp kind = NoDate;
    quint32 stamp = 0;
    if (entry.FileDate != 0) {
        kind = VbDate;
        stamp = quint32(m_dates.size());
        m_dates.push_back(entry.FileDate);
    }
    append(entry.FullPath, entry.Size, stamp, kind, icon, attributes);
    if (position == count())
        return;
    materializeOrder();
    std::rotate(m_order.begin() + (position - 1), m_order.end() - 1, m_order.end());
}

QString ArcMembers::path(int i) const
{
    const Record &r = rec(i);
    if (r.bits & kAsciiBit)
        return QString::fromLatin1(m_paths.constData() + r.pathOffset, r.pathLength);
    return QString::fromUtf8(m_paths.constData() + r.pathOffset, r.pathLength);
}

qint64 ArcMembers::size(int i) const
{
    const Record &r = rec(i);
    const quint32 high = r.bits >> 10;
    if (high == kLargeSize)
        return m_largeSizes[r.sizeLow];
    return (qint64(high) << 32) | r.sizeLow;
}

double ArcMembers::fileDate(int i) const
{
    const Record &r = rec(i);
    switch (Stamp((r.bits >> 7) & 3)) {
    case DosStamp:
        return dosDateTime(r.stamp >> 16, r.stamp & 0xFFFF);
    case UnixTime:
        return unixDateTime(r.stamp);
    case VbDate:
        return m_dates[r.stamp];
    case NoDate:
        break;
    }
    return 0;
}

QString ArcMembers::attributes(int i) const
{
    const Record &r = rec(i);
    return (r.bits & (1 << 6)) ? QString() : attrText((r.bits >> 2) & 15);
}

ArcEntry ArcMembers::entry(int i) const
{
    ArcEntry e;
    e.FullPath = path(i);
    e.Size = size(i);
    e.FileDate = fileDate(i);
    e.Attributes = attributes(i);
    static const QString *const keys[4] = {nullptr, &kDocumentKey, &kTextKey, &kFolderKey};
    if (const QString *key = keys[icon(i)]) {
        e.IconKey = *key;
        e.SmallIconKey = *key;
    }
    e.NameStart = nameStartOf(e.FullPath);
    return e;
}

void ArcMembers::chopPath(int i)
{
    Record &r = rec(i);
    if (r.pathLength > 0)
        --r.pathLength;
}

void ArcMembers::sort()
{
    const size_t n = m_records.size();
    if (n < 2)
        return;
    m_order.clear();  // sorted from the order of addition: equal keys keep it
    const char *paths = m_paths.constData();
    auto cmp = [&](quint32 a, quint32 b) {
        const Record &x = m_records[a], &y = m_records[b];
        return ArcSortKey::compare(paths + x.pathOffset, x.pathLength, paths + y.pathOffset, y.pathLength);
    };
    // Archives often list their members in order already.
    bool sorted = true;
    for (size_t i = 1; i < n && sorted; ++i)
        sorted = cmp(quint32(i - 1), quint32(i)) <= 0;
    if (sorted)
        return;

    // Most significant digit first: each entry is a digit of its key (the key bytes that fit
    // beside the index: five for up to 2^24 entries) above its index, so a range sorts as plain
    // integers; ranges of equal digits go on with the next digit. The index breaks ties, which
    // keeps the order of equal keys.
    const int indexBits = n <= (1u << 16) ? 16 : n <= (1u << 24) ? 24 : 32;
    const int digitBytes = (64 - indexBits) / 8;
    const quint64 indexMask = (quint64(1) << indexBits) - 1;
    std::unique_ptr<quint64, decltype(&std::free)> work(static_cast<quint64 *>(std::malloc(n * sizeof(quint64))), &std::free);
    if (!work)
        throw std::bad_alloc();
    quint64 *const order = work.get();
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    struct Range {
        size_t begin, end;
        qsizetype depth;
    };
    std::vector<Range> ranges{{0, n, 0}};
    while (!ranges.empty()) {
        const Range r = ranges.back();
        ranges.pop_back();
        if (r.end - r.begin <= 16) {
            std::sort(order + r.begin, order + r.end, [&](quint64 a, quint64 b) {
                const quint32 x = quint32(a & indexMask), y = quint32(b & indexMask);
                const int c = cmp(x, y);
                return c != 0 ? c < 0 : x < y;
            });
            continue;
        }
        bool same = true;
        quint64 first = 0;
        // How far (ASCII) keys of the range agree with the first one beyond depth, while the
        // paths are at hand: a range of one digit goes on from there.
        const Record &head = m_records[order[r.begin] & indexMask];
        const bool asciiHead = head.bits & kAsciiBit;
        qsizetype common = asciiHead ? head.pathLength - r.depth : 0;
        for (size_t k = r.begin; k < r.end; ++k) {
            // The records and then the paths of entries further on are fetched ahead.
            if (k + 32 < r.end)
                __builtin_prefetch(&m_records[order[k + 32] & indexMask]);
            if (k + 16 < r.end)
                __builtin_prefetch(paths + m_records[order[k + 16] & indexMask].pathOffset + r.depth);
            const quint64 idx = order[k] & indexMask;
            const Record &x = m_records[idx];
            const bool ascii = x.bits & kAsciiBit;
            const quint64 d = ArcSortKey::digit(paths + x.pathOffset, x.pathLength, r.depth, digitBytes, ascii);
            order[k] = (d << indexBits) | idx;
            if (k == r.begin)
                first = d;
            same = same && d == first;
            if (same && common > digitBytes)
                common = ascii ? ArcSortKey::commonLength(paths + head.pathOffset + r.depth, common,
                                                          paths + x.pathOffset + r.depth, x.pathLength - r.depth)
                               : 0;
        }
        // A common digit leaves the range in index order: on from where the keys part.
        if (same) {
            if ((first & 0xFF) != 0)
                ranges.push_back({r.begin, r.end, r.depth + std::max<qsizetype>(digitBytes, common)});
            continue;
        }
        std::sort(order + r.begin, order + r.end);
        for (size_t a = r.begin; a < r.end;) {
            const quint64 d = order[a] >> indexBits;
            size_t b = a + 1;
            while (b < r.end && (order[b] >> indexBits) == d)
                ++b;
            // A digit that ends in a zero byte ends its keys: the run is equal keys, in index order.
            if (b - a > 1 && (d & 0xFF) != 0)
                ranges.push_back({a, b, r.depth + digitBytes});
            a = b;
        }
    }

    // The table's order; the records stay where they are.
    // The record numbers move into the front half of the work array, which then shrinks.
    char *const bytes = reinterpret_cast<char *>(order);
    for (size_t k = 0; k < n; ++k) {
        quint64 v;
        std::memcpy(&v, bytes + k * sizeof(quint64), sizeof v);
        const quint32 index = quint32(v & indexMask);
        std::memcpy(bytes + k * sizeof(quint32), &index, sizeof index);
    }
    void *shrunk = std::realloc(work.get(), n * sizeof(quint32));
    m_order.adopt(shrunk ? shrunk : work.get(), n);
    work.release();
}

void ArcMembers::insertMadeFolders(const std::vector<quint16> &made, int total)
{
    if (total <= 0)
        return;
    const size_t n = m_records.size();
    materializeOrder();
    m_order.resize(n + size_t(total));
    size_t w = n + size_t(total);
    std::vector<quint16> seps;
    for (size_t i = n; i-- > 0;) {
        const quint32 index = m_order[i];
        m_order[--w] = index;
        const int m = made[i];
        if (m == 0)
            continue;
        const Record e = m_records[index];
        seps.clear();
        const char *p = m_paths.constData() + e.pathOffset;
        for (quint16 k = 0; k < e.pathLength; ++k)
            if (isSep(p[k]))
                seps.push_back(k);
        // The deepest first, as the order is filled from its end.
        for (int j = int(seps.size()) - 1; j >= int(seps.size()) - m && j >= 0; --j) {
            Record f = e;
            f.pathLength = seps[size_t(j)];
            f.sizeLow = 0;
            f.bits = quint16(Folder | (1u << 6) | (e.bits & ((3u << 7) | kAsciiBit)));
            m_records.push_back(f);
            m_order[--w] = quint32(m_records.size() - 1);
        }
    }
}
