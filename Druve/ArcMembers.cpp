#include "Druve/ArcMembers.h"
#include "Druve/ArcSortKey.h"

#include "Platform/Core/Vb.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

constexpr size_t kBlock = 64;        // entries a block
constexpr size_t kPage = 8192;       // bytes a page of blocks, unless one block needs more
constexpr size_t kRun = 16384;       // entries gathered before they are sorted as a run
constexpr size_t kRunBytes = 1 << 20;  // path bytes gathered before that
constexpr size_t kNone = size_t(-1);
constexpr size_t kFanIn = 8;         // runs merged into one longer run
constexpr int kFirstTier = 1000;     // the tier of the entries that came in order

// head: bits 0-1 icon, 2-3 bytes chopped, 4-7 attributes; kinds: bits 0-1 stamp kind,
// 2 ASCII path, 3 no attributes (4-7 in a stored entry: the shared tail length).
constexpr quint8 kIconMask = 3;
constexpr quint8 kChopShift = 2;
constexpr quint8 kAsciiKind = 1 << 2;
constexpr quint8 kNoAttributesKind = 1 << 3;
constexpr quint8 kKindMask = 0x0F;
constexpr quint16 kEscape = 15;      // a middle length that follows in full
constexpr quint16 kShortEscape = 7;  // a tail or drop length that follows in full
constexpr quint8 kSameStamp = 0x80;  // in the kinds byte: the previous entry's stamp
constexpr quint8 kZeroSize = 0x08;   // in the lengths byte: size 0, not stored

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

quint8 headOf(ArcMembers::Icon icon, int attributes)
{
    return quint8(icon | (attributes == ArcMembers::NoAttributes ? 0 : (attributes & 15) << 4));
}

quint8 kindsOf(ArcMembers::Stamp kind, bool ascii, int attributes)
{
    return quint8(kind | (ascii ? kAsciiKind : 0) | (attributes == ArcMembers::NoAttributes ? kNoAttributesKind : 0));
}

inline char *putVarint(char *out, quint64 v)
{
    while (v >= 0x80) {
        *out++ = char(v | 0x80);
        v >>= 7;
    }
    *out++ = char(v);
    return out;
}

inline quint64 getVarint(const uchar *&p)
{
    quint64 v = 0;
    for (int shift = 0;; shift += 7) {
        const uchar b = *p++;
        v |= quint64(b & 0x7F) << shift;
        if (b < 0x80)
            return v;
    }
}

inline quint64 zigzag(qint64 v) { return (quint64(v) << 1) ^ quint64(v >> 63); }
inline qint64 unzigzag(quint64 v) { return qint64(v >> 1) ^ -qint64(v & 1); }

// A path of at most 0xFFFF bytes, cut at a character.
QByteArray cutPath(const QString &path)
{
    QByteArray bytes = path.toUtf8();
    qsizetype length = std::min<qsizetype>(bytes.size(), 0xFFFF);
    while (length < bytes.size() && length > 0 && (static_cast<uchar>(bytes.at(length)) & 0xC0) == 0x80)
        --length;
    bytes.truncate(length);
    return bytes;
}

} // namespace

// Entries in blocks of kBlock, the blocks in pages. Each entry is stored as
//   head;
//   kinds, the tail length (3 bits) and the bit "the previous entry's stamp";
//   the drop length (3 bits), the bit "size 0" and the middle length (4 bits);
//   the lengths too long for their bits in full; the middle bytes; the size (zigzag); the stamp
//   (zigzag difference to the previous DOS or Unix stamp of the block; 8 bytes for a VB date)
// where the path is the previous path less its last tail + drop bytes, the middle, and the
// previous path's last tail bytes again. The first entry of a block stands alone.
class ArcMembers::Stream {
public:
    size_t count() const { return m_count; }
    size_t blocks() const { return m_blocks.size(); }
    size_t inBlock(size_t b) const { return b + 1 < m_blocks.size() || m_count % kBlock == 0 ? kBlock : m_count % kBlock; }
    const uchar *blockData(size_t b) const
    {
        return reinterpret_cast<const uchar *>(m_pages[m_blocks[b] >> 32].get()) + (m_blocks[b] & 0xFFFFFFFFu);
    }
    uchar *blockData(size_t b) { return const_cast<uchar *>(std::as_const(*this).blockData(b)); }
    size_t pageOf(size_t b) const { return size_t(m_blocks[b] >> 32); }
    // Frees the pages ahead of page (a scan that consumes the stream has left them).
    void releaseBefore(size_t page)
    {
        for (; m_released < page; ++m_released)
            m_pages[m_released].reset();
    }

    void add(const char *path, quint16 length, quint8 head, quint8 kinds, qint64 size, quint64 stamp)
    {
        const quint16 prevLength = quint16(m_prev.size());
        quint16 prefix = 0, tail = 0;
        if (m_inBlock > 0) {
            const quint16 most = std::min(length, prevLength);
            for (quint64 u, v; prefix + 8 <= most; prefix += 8) {
                std::memcpy(&u, path + prefix, 8);
                std::memcpy(&v, m_prev.data() + prefix, 8);
                if (u != v)
                    break;
            }
            while (prefix < most && path[prefix] == m_prev[prefix])
                ++prefix;
            while (tail < most - prefix && path[length - 1 - tail] == m_prev[prevLength - 1 - tail])
                ++tail;
        }
        const quint16 middle = quint16(length - prefix - tail);
        const quint16 drop = quint16(prevLength - prefix - tail);
        const Stamp kind = Stamp(kinds & 3);
        const bool sameStamp = kind != NoDate && stamp == m_prevStamp;
        char buf[40];
        char *w = buf;
        *w++ = char(head);
        *w++ = char((kinds & kKindMask) | (std::min(tail, kShortEscape) << 4) | (sameStamp ? kSameStamp : 0));
        *w++ = char(std::min(drop, kShortEscape) | (size == 0 ? kZeroSize : 0) | (std::min(middle, kEscape) << 4));
        if (tail >= kShortEscape)
            w = putVarint(w, tail);
        if (drop >= kShortEscape)
            w = putVarint(w, drop);
        if (middle >= kEscape)
            w = putVarint(w, middle);
        m_pending.append(buf, size_t(w - buf));
        m_pending.append(path + prefix, middle);
        w = buf;
        if (size != 0)
            w = putVarint(w, zigzag(size));
        if (kind != NoDate && !sameStamp) {
            if (kind == VbDate) {
                std::memcpy(w, &stamp, sizeof stamp);
                w += sizeof stamp;
            } else {
                w = putVarint(w, zigzag(qint64(stamp) - qint64(m_prevStamp)));
            }
        }
        m_pending.append(buf, size_t(w - buf));
        if (kind != NoDate)
            m_prevStamp = stamp;
        m_prev.assign(path, length);
        ++m_count;
        if (++m_inBlock == kBlock)
            flushBlock();
    }

    // Stores the last, partly filled block; entries added later begin a new one.
    void finish()
    {
        if (m_inBlock > 0)
            flushBlock();
        m_pending = std::string();
        m_prev = std::string();
    }

private:
    void flushBlock()
    {
        const size_t need = m_pending.size();
        if (m_pages.empty() || m_used + need > m_pageSize) {
            m_pageSize = std::max(kPage, need);
            m_pages.emplace_back(new char[m_pageSize]);
            m_used = 0;
        }
        std::memcpy(m_pages.back().get() + m_used, m_pending.data(), need);
        m_blocks.push_back((quint64(m_pages.size() - 1) << 32) | m_used);
        m_used += need;
        m_pending.clear();
        m_prev.clear();
        m_prevStamp = 0;
        m_inBlock = 0;
    }

    std::vector<std::unique_ptr<char[]>> m_pages;
    std::vector<quint64> m_blocks;  // page << 32 | offset in the page
    size_t m_count = 0;
    size_t m_released = 0;
    size_t m_pageSize = 0, m_used = 0;
    // The block being written.
    std::string m_pending, m_prev;
    quint64 m_prevStamp = 0;
    size_t m_inBlock = 0;
};

// One block decoded: its paths one after another.
struct ArcMembers::Block {
    size_t index = kNone;
    size_t n = 0;
    std::unique_ptr<char[]> paths;  // not cleared between blocks: every byte read is written first
    size_t used = 0, capacity = 0;
    std::array<Fields, kBlock> e;

    char *room(size_t more)
    {
        if (!paths || used + more > capacity) {
            const size_t grown = std::max({used + more, 2 * capacity, size_t(4096)});
            std::unique_ptr<char[]> bigger(new char[grown]);
            if (used > 0)
                std::memcpy(bigger.get(), paths.get(), used);
            paths = std::move(bigger);
            capacity = grown;
        }
        return paths.get();
    }

    void decode(const Stream &s, size_t b)
    {
        index = b;
        n = s.inBlock(b);
        const uchar *const start = s.blockData(b);
        const uchar *p = start;
        used = 0;
        quint64 prevStamp = 0;
        quint32 prevOffset = 0;
        quint16 prevLength = 0;
        for (size_t k = 0; k < n; ++k) {
            Fields &f = e[k];
            f.headAt = quint32(p - start);
            f.head = *p++;
            const quint8 kinds = *p++;
            f.kinds = kinds & kKindMask;
            const quint8 lengths = *p++;
            const quint16 tail = quint16(((kinds >> 4) & 7) == kShortEscape ? getVarint(p) : (kinds >> 4) & 7);
            const quint16 drop = quint16((lengths & 7) == kShortEscape ? getVarint(p) : lengths & 7);
            const quint16 middle = quint16((lengths >> 4) == kEscape ? getVarint(p) : lengths >> 4);
            const quint16 prefix = quint16(prevLength - tail - drop);
            f.rawLength = quint16(prefix + middle + tail);
            f.pathOffset = quint32(used);
            char *d = room(f.rawLength);
            used += f.rawLength;
            std::memcpy(d + f.pathOffset, d + prevOffset, prefix);
            std::memcpy(d + f.pathOffset + prefix, p, middle);
            std::memcpy(d + f.pathOffset + prefix + middle, d + prevOffset + prevLength - tail, tail);
            p += middle;
            f.size = (lengths & kZeroSize) ? 0 : unzigzag(getVarint(p));
            const Stamp kind = Stamp(f.kinds & 3);
            if (kind == NoDate) {
                f.stamp = 0;
            } else {
                if (kinds & kSameStamp)
                    f.stamp = prevStamp;
                else if (kind == VbDate) {
                    std::memcpy(&f.stamp, p, sizeof f.stamp);
                    p += sizeof f.stamp;
                } else {
                    f.stamp = quint64(qint64(prevStamp) + unzigzag(getVarint(p)));
                }
                prevStamp = f.stamp;
            }
            prevOffset = f.pathOffset;
            prevLength = f.rawLength;
        }
    }
    const char *path(size_t k) const { return paths.get() + e[k].pathOffset; }
};

namespace {

// Reads a stream from its start, freeing what it has read when it consumes it.
class Scan {
public:
    Scan(ArcMembers::Stream &s, bool consume) : m_s(s), m_consume(consume) { load(); }
    bool done() const { return m_i >= m_s.count(); }
    const ArcMembers::Fields &fields() const { return m_block.e[m_i % kBlock]; }
    const char *path() const { return m_block.path(m_i % kBlock); }
    void next()
    {
        if (++m_i % kBlock == 0)
            load();
    }
    void copyTo(ArcMembers::Stream &out) const
    {
        const ArcMembers::Fields &f = fields();
        out.add(path(), f.rawLength, f.head, f.kinds, f.size, f.stamp);
    }

private:
    void load()
    {
        if (done())
            return;
        const size_t b = m_i / kBlock;
        if (m_consume)
            m_s.releaseBefore(m_s.pageOf(b));
        m_block.decode(m_s, b);
    }

    ArcMembers::Stream &m_s;
    bool m_consume;
    size_t m_i = 0;
    ArcMembers::Block m_block;
};

} // namespace

ArcMembers::ArcMembers() : m_table(std::make_unique<Stream>()), m_cache(std::make_unique<Block>()) {}

ArcMembers::~ArcMembers() = default;

void ArcMembers::clear()
{
    truncate();
    m_run = {};
    m_runPaths = {};
    m_lastPath = {};
    m_cache = std::make_unique<Block>();
}

void ArcMembers::truncate()
{
    m_table = std::make_unique<Stream>();
    m_runs.clear();
    m_tiers.clear();
    m_run.clear();
    m_runPaths.clear();
    m_lastPath.clear();
    m_count = 0;
    m_inOrder = true;
    m_unsettled = false;
    m_tableSorted = true;
    resetCache();
}

void ArcMembers::resetCache() const
{
    m_cache->index = kNone;
}

void ArcMembers::reserve(qsizetype members, qsizetype pathBytes)
{
    if (members <= 0)
        return;
    const size_t run = std::min(size_t(members), kRun);
    m_run.reserve(run);
    m_runPaths.reserve(std::min(size_t(std::max<qsizetype>(pathBytes, 0)) / size_t(members) * run, kRunBytes));
}

void ArcMembers::add(const char *path, qsizetype length, quint8 head, quint8 kinds, qint64 size, quint64 stamp)
{
    if (!m_unsettled && m_count > 0) {
        // Entries after the table was read: the table, sorted, is taken up again as the
        // entries so far, its last path the one they go on from.
        if (!m_tableSorted)
            sort();
        auto old = std::move(m_table);
        m_table = std::make_unique<Stream>();
        for (Scan s(*old, true); !s.done(); s.next()) {
            s.copyTo(*m_table);
            if (m_table->count() == m_count)
                m_lastPath.assign(s.path(), s.fields().rawLength);
        }
        resetCache();
    }
    if (m_inOrder && m_count > 0 && ArcSortKey::compare(m_lastPath.data(), qsizetype(m_lastPath.size()), path, length) > 0) {
        // The first entry out of order: what the table holds so far is the first sorted run.
        m_inOrder = false;
        if (m_table->count() > 0) {
            m_table->finish();
            m_runs.push_back(std::move(m_table));
            m_tiers.push_back(kFirstTier);
            m_table = std::make_unique<Stream>();
        }
    }
    m_lastPath.assign(path, size_t(length));
    m_run.push_back(Item{quint32(m_runPaths.size()), quint16(length), head, kinds, size, stamp});
    m_runPaths.append(path, size_t(length));
    ++m_count;
    m_unsettled = true;
    if (m_run.size() >= kRun || m_runPaths.size() >= kRunBytes)
        flushRun();
}

void ArcMembers::append(const QString &path, qint64 size, quint32 stamp, Stamp kind, Icon icon, int attributes)
{
    const QByteArray bytes = cutPath(path);
    const bool ascii = ArcSortKey::isAscii(bytes.constData(), bytes.size());
    add(bytes.constData(), bytes.size(), headOf(icon, attributes), kindsOf(kind, ascii, attributes), size, stamp);
}

void ArcMembers::appendAscii(const char *path, qsizetype length, qint64 size, quint32 stamp, Stamp kind, Icon icon,
                             int attributes)
{
    add(path, std::min<qsizetype>(length, 0xFFFF), headOf(icon, attributes), kindsOf(kind, true, attributes), size,
        stamp);
}

// The gathered run into the table (while every entry came in order) or, sorted, into a run.
void ArcMembers::flushRun()
{
    if (m_run.empty())
        return;
    if (m_inOrder) {
        for (const Item &it : m_run)
            m_table->add(m_runPaths.data() + it.pathOffset, it.pathLength, it.head, it.kinds, it.size, it.stamp);
    } else {
        auto run = std::make_unique<Stream>();
        for (quint32 k : sortedRun()) {
            const Item &it = m_run[k];
            run->add(m_runPaths.data() + it.pathOffset, it.pathLength, it.head, it.kinds, it.size, it.stamp);
        }
        run->finish();
        m_runs.push_back(std::move(run));
        m_tiers.push_back(0);
        // Eight runs of one tier become one of the next: the longer a run, the closer its
        // neighbouring paths and the fewer bytes it takes.
        while (m_runs.size() >= kFanIn && m_tiers.back() != kFirstTier
               && std::all_of(m_tiers.end() - qsizetype(kFanIn), m_tiers.end(), [&](int t) { return t == m_tiers.back(); })) {
            const int tier = m_tiers.back() + 1;
            auto merged = mergeRuns(m_runs.size() - kFanIn);
            m_tiers.resize(m_runs.size());
            m_runs.push_back(std::move(merged));
            m_tiers.push_back(tier);
        }
    }
    m_run.clear();
    m_runPaths.clear();
}

void ArcMembers::settleNow()
{
    flushRun();
    m_run = {};
    m_runPaths = {};
    if (!m_inOrder) {
        m_table = mergeRuns(0);
        m_tiers.clear();
        m_inOrder = true;
    }
    m_table->finish();
    m_unsettled = false;
    resetCache();
}

// Merges the sorted runs from the one at first on into one; on equal keys the earlier run goes
// first. Each run is freed page by page as the merge leaves it, and the result grows into those
// pages.
std::unique_ptr<ArcMembers::Stream> ArcMembers::mergeRuns(size_t first)
{
    std::vector<std::unique_ptr<Scan>> scans;
    scans.reserve(m_runs.size() - first);
    for (size_t r = first; r < m_runs.size(); ++r)
        scans.push_back(std::make_unique<Scan>(*m_runs[r], true));
    // Whether run a's current entry goes after run b's.
    auto after = [&](size_t a, size_t b) {
        const Fields &x = scans[a]->fields(), &y = scans[b]->fields();
        const int c = ArcSortKey::compare(scans[a]->path(), x.rawLength, scans[b]->path(), y.rawLength);
        return c != 0 ? c > 0 : a > b;
    };
    std::vector<size_t> heap;
    for (size_t r = 0; r < scans.size(); ++r)
        if (!scans[r]->done())
            heap.push_back(r);
    auto siftDown = [&](size_t k) {
        const size_t n = heap.size();
        for (;;) {
            size_t least = k;
            const size_t l = 2 * k + 1, r = l + 1;
            if (l < n && after(heap[least], heap[l]))
                least = l;
            if (r < n && after(heap[least], heap[r]))
                least = r;
            if (least == k)
                return;
            std::swap(heap[k], heap[least]);
            k = least;
        }
    };
    for (size_t k = heap.size() / 2; k-- > 0;)
        siftDown(k);
    auto merged = std::make_unique<Stream>();
    while (!heap.empty()) {
        Scan &s = *scans[heap.front()];
        s.copyTo(*merged);
        s.next();
        if (s.done()) {
            heap.front() = heap.back();
            heap.pop_back();
        }
        if (!heap.empty())
            siftDown(0);
    }
    merged->finish();
    scans.clear();
    m_runs.resize(first);
    return merged;
}

// The order of the gathered run by the keys of its paths, equal keys in the order of addition.
//
// Most significant digit first: each entry is a digit of its key (the key bytes that fit beside
// the index) above its index, so a range sorts as plain integers; ranges of equal digits go on
// with the next digit. The index breaks ties, which keeps the order of equal keys.
std::vector<quint32> ArcMembers::sortedRun() const
{
    const size_t n = m_run.size();
    const char *paths = m_runPaths.data();
    auto cmp = [&](quint32 a, quint32 b) {
        const Item &x = m_run[a], &y = m_run[b];
        return ArcSortKey::compare(paths + x.pathOffset, x.pathLength, paths + y.pathOffset, y.pathLength);
    };
    constexpr int indexBits = 24;
    static_assert(kRun <= (1u << indexBits));
    constexpr int digitBytes = (64 - indexBits) / 8;
    constexpr quint64 indexMask = (quint64(1) << indexBits) - 1;
    std::vector<quint64> order(n);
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
            std::sort(order.begin() + qsizetype(r.begin), order.begin() + qsizetype(r.end), [&](quint64 a, quint64 b) {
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
        const Item &head = m_run[order[r.begin] & indexMask];
        const bool asciiHead = head.kinds & kAsciiKind;
        qsizetype common = asciiHead ? head.pathLength - r.depth : 0;
        for (size_t k = r.begin; k < r.end; ++k) {
            const quint64 idx = order[k] & indexMask;
            const Item &x = m_run[idx];
            const bool ascii = x.kinds & kAsciiKind;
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
        std::sort(order.begin() + qsizetype(r.begin), order.begin() + qsizetype(r.end));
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
    std::vector<quint32> result(n);
    for (size_t k = 0; k < n; ++k)
        result[k] = quint32(order[k] & indexMask);
    return result;
}

void ArcMembers::sort()
{
    settle();
    if (m_tableSorted)
        return;
    // Entries inserted out of place: the table goes through the runs again.
    auto old = std::move(m_table);
    m_table = std::make_unique<Stream>();
    const size_t n = m_count;
    m_count = 0;
    m_inOrder = true;
    m_tableSorted = true;
    m_lastPath.clear();
    resetCache();
    for (Scan s(*old, true); !s.done(); s.next()) {
        const Fields &f = s.fields();
        add(s.path(), f.rawLength, f.head, f.kinds, f.size, f.stamp);
    }
    old.reset();
    Q_ASSERT(m_count == n);
    settle();
}

const ArcMembers::Fields &ArcMembers::at(int i) const
{
    settle();
    const size_t k = size_t(i - 1);
    const size_t b = k / kBlock;
    if (m_cache->index != b)
        m_cache->decode(*m_table, b);
    return m_cache->e[k % kBlock];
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
    quint64 stamp = 0;
    if (entry.FileDate != 0) {
        kind = VbDate;
        stamp = std::bit_cast<quint64>(entry.FileDate);
    }
    const QByteArray bytes = cutPath(entry.FullPath);
    const quint8 head = headOf(icon, attributes);
    const quint8 kinds = kindsOf(kind, ArcSortKey::isAscii(bytes.constData(), bytes.size()), attributes);
    settle();
    auto table = std::make_unique<Stream>();
    const size_t before = size_t(std::clamp(position, 1, count() + 1) - 1);
    auto placeNew = [&] { table->add(bytes.constData(), quint16(bytes.size()), head, kinds, entry.Size, stamp); };
    {
        Scan s(*m_table, true);
        for (size_t k = 0; !s.done(); ++k, s.next()) {
            if (k == before)
                placeNew();
            s.copyTo(*table);
        }
    }
    if (before == m_count)
        placeNew();
    table->finish();
    m_table = std::move(table);
    ++m_count;
    m_tableSorted = false;
    resetCache();
}

const char *ArcMembers::pathBytes(int i) const
{
    at(i);  // decodes the block that holds member i
    return m_cache->path(size_t(i - 1) % kBlock);
}

qsizetype ArcMembers::pathLength(int i) const
{
    const Fields &f = at(i);
    return std::max(0, int(f.rawLength) - int((f.head >> kChopShift) & 3));
}

ArcMembers::Icon ArcMembers::icon(int i) const
{
    return Icon(at(i).head & kIconMask);
}

QString ArcMembers::path(int i) const
{
    const Fields &f = at(i);
    const char *bytes = m_cache->path(size_t(i - 1) % kBlock);
    const qsizetype length = pathLength(i);
    if (f.kinds & kAsciiKind)
        return QString::fromLatin1(bytes, length);
    return QString::fromUtf8(bytes, length);
}

qint64 ArcMembers::size(int i) const
{
    return at(i).size;
}

double ArcMembers::fileDate(int i) const
{
    const Fields &f = at(i);
    switch (Stamp(f.kinds & 3)) {
    case DosStamp:
        return dosDateTime(quint32(f.stamp) >> 16, quint32(f.stamp) & 0xFFFF);
    case UnixTime:
        return unixDateTime(quint32(f.stamp));
    case VbDate:
        return std::bit_cast<double>(f.stamp);
    case NoDate:
        break;
    }
    return 0;
}

QString ArcMembers::attributes(int i) const
{
    const Fields &f = at(i);
    return (f.kinds & kNoAttributesKind) ? QString() : attrText(f.head >> 4);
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

void ArcMembers::setFolder(int i)
{
    Fields &f = const_cast<Fields &>(at(i));
    f.head = quint8((f.head & ~kIconMask) | Folder);
    m_table->blockData(m_cache->index)[f.headAt] = f.head;
}

void ArcMembers::chopPath(int i)
{
    Fields &f = const_cast<Fields &>(at(i));
    const int chopped = (f.head >> kChopShift) & 3;
    if (chopped == 3 || f.rawLength <= chopped)
        return;
    f.head = quint8((f.head & ~(3 << kChopShift)) | ((chopped + 1) << kChopShift));
    m_table->blockData(m_cache->index)[f.headAt] = f.head;
}

void ArcMembers::insertMadeFolders(const std::vector<quint16> &made, int total)
{
    if (total <= 0)
        return;
    settle();
    auto table = std::make_unique<Stream>();
    std::vector<quint16> seps;
    size_t added = 0;
    {
        Scan s(*m_table, true);
        for (size_t k = 0; !s.done(); ++k, s.next()) {
            const int m = k < made.size() ? made[k] : 0;
            if (m > 0) {
                const Fields &e = s.fields();
                const char *p = s.path();
                const quint16 length = quint16(std::max(0, int(e.rawLength) - int((e.head >> kChopShift) & 3)));
                seps.clear();
                for (quint16 c = 0; c < length; ++c)
                    if (isSep(p[c]))
                        seps.push_back(c);
                // The shallowest first: each made folder sorts ahead of the deeper ones.
                for (size_t j = seps.size() - std::min<size_t>(size_t(m), seps.size()); j < seps.size(); ++j) {
                    table->add(p, seps[j], Folder, quint8((e.kinds & (3 | kAsciiKind)) | kNoAttributesKind), 0,
                               e.stamp);
                    ++added;
                }
            }
            s.copyTo(*table);
        }
    }
    table->finish();
    m_table = std::move(table);
    m_count += added;
    resetCache();
}
