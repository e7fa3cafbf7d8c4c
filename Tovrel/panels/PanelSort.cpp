#include "Tovrel/panels/PanelSort.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <limits>
#include <thread>

namespace PanelSort {

int KindSortGroup(const QString &kind)
{
    static const QHash<QString, int> groups = [] {
        QHash<QString, int> g;
        const std::pair<const char *, int> table[] = {
            {"Root", 1},    {"PTree", 2},           {"DirUp", 3},           {"ReturnFolder", 3},
            {"CloseFold", 4}, {"CloseFoldHidden", 4}, {"OpenFold", 4},      {"OpenFoldHidden", 4},
            {"Work", 5},    {"FTP_CloseFold", 6},   {"Relative", 7},        {"Plans", 8},
            {"Package", 9}, {"Pack", 10},           {"Inbox", 11},          {"Outbox", 12},
            {"Sent", 13},   {"Rough copies", 14},   {"User", 15},
        };
        for (const auto &[key, group] : table)
            g.insert(QString::fromLatin1(key), group);
        return g;
    }();
    return groups.value(kind, 100);
}

qint64 sizeValue(const QString &text)
{
    qint64 v = 0;
    bool digits = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            const int d = u - u'0';
            if (v > (std::numeric_limits<qint64>::max() - d) / 10)
                return std::numeric_limits<qint64>::max();
            v = v * 10 + d;
            digits = true;
        } else if (c.isSpace() || u == u'\'' || (!digits && u == u'+')) {
            continue;  // blanks and group marks (space, no-break space, narrow no-break space)
        } else {
            break;
        }
    }
    return v;
}

namespace {

// Reads a run of digits at i; -1 when there is none.
int number(const QString &s, qsizetype &i)
{
    int v = -1;
    while (i < s.size() && s.at(i).unicode() >= u'0' && s.at(i).unicode() <= u'9') {
        v = (v < 0 ? 0 : v * 10) + (s.at(i).unicode() - u'0');
        if (v > 100000)
            return -1;
        ++i;
    }
    return v;
}

qint64 secondsOf(const QDate &d, int h, int m, int sec)
{
    return d.toJulianDay() * 86400 + h * 3600 + m * 60 + sec;
}

// "h:nn[:ss]" from i; false when it is no time.
bool timeAt(const QString &s, qsizetype i, int &h, int &m, int &sec)
{
    h = number(s, i);
    if (h < 0 || i >= s.size() || s.at(i) != u':')
        return false;
    ++i;
    m = number(s, i);
    sec = 0;
    if (m < 0)
        return false;
    if (i < s.size() && s.at(i) == u':') {
        ++i;
        sec = number(s, i);
        if (sec < 0)
            return false;
    }
    return h < 24 && m < 60 && sec < 62;
}

} // namespace

namespace {

// "dd.mm.yy[yy]" or "yyyy-mm-dd" as a date; invalid when it is neither.
QDate dateAt(const QString &s)
{
    qsizetype i = 0;
    const int a = number(s, i);
    if (a < 0 || i >= s.size() || (s.at(i) != u'.' && s.at(i) != u'-'))
        return {};
    const QChar sep = s.at(i++);
    const int mo = number(s, i);
    if (mo < 0 || i >= s.size() || s.at(i) != sep)
        return {};
    ++i;
    int b = number(s, i);
    if (b < 0 || i != s.size())
        return {};
    if (sep == u'-')
        return QDate(a, mo, b);
    if (b < 100)
        b += b < 30 ? 2000 : 1900;
    return QDate(b, mo, a);
}

} // namespace

qint64 dateValue(const QString &raw)
{
    // A date, a blank and a time; anything else is the zero date (30.12.1899 00:00).
    static const qint64 zero = secondsOf(QDate(1899, 12, 30), 0, 0, 0);
    const QString s = raw.trimmed();
    qsizetype blank = 0;
    while (blank < s.size() && !s.at(blank).isSpace() && s.at(blank) != u'T')
        ++blank;
    if (blank >= s.size())
        return zero;
    const QDate d = dateAt(s.left(blank));
    if (!d.isValid())
        return zero;
    int h = 0, m = 0, sec = 0;
    const QString t = s.mid(blank + 1).trimmed();
    if (!timeAt(t, 0, h, m, sec))
        h = m = sec = 0;
    return secondsOf(d, h, m, sec);
}

namespace {

// Texts folded for the comparison of Vb::TextCompare (case folded, "ё" right after "е"), all in
// one buffer: the folded characters of text i are buf[off[i] .. off[i + 1]); the weights are
// taken where two texts differ.
struct TextKeys {
    std::vector<char16_t> buf;
    std::vector<quint32> off;
    // get(i): the text of row i.
    template <typename Get>
    TextKeys(int n, Get get)
    {
        off.resize(size_t(n) + 1);
        size_t total = 0;
        for (int i = 0; i < n; ++i)
            total += size_t(get(i).size());
        buf.resize(total);
        size_t at = 0;
        for (int i = 0; i < n; ++i) {
            off[size_t(i)] = quint32(at);
            // Read through a const text: a text given by value is not copied to be read.
            const QString text = get(i);
            for (const QChar c : text)
                buf[at++] = c.toCaseFolded().unicode();
        }
        off[size_t(n)] = quint32(at);
    }
    static quint32 weight(char16_t u) { return u == u'ё' ? (quint32(u'е') << 1) | 1 : quint32(u) << 1; }
    // <0, 0, >0 as text a compares with text b.
    int compare(int a, int b) const
    {
        const char16_t *pa = buf.data() + off[size_t(a)], *ea = buf.data() + off[size_t(a) + 1];
        const char16_t *pb = buf.data() + off[size_t(b)], *eb = buf.data() + off[size_t(b) + 1];
        for (; pa != ea && pb != eb; ++pa, ++pb)
            if (*pa != *pb)
                return weight(*pa) < weight(*pb) ? -1 : 1;
        return pa == ea ? (pb == eb ? 0 : -1) : 1;
    }
};

} // namespace

// std::sort by a strict total order (the index breaks every tie, so the result is the one
// order there is): a long list is sorted in slices on several threads, and the slices merged.
template <typename Less>
void sortIndexes(std::vector<int> &idx, const Less &less)
{
    constexpr size_t kPerThread = 32768;
    const size_t threads = std::clamp<size_t>(idx.size() / kPerThread, 1, size_t(std::clamp(QThread::idealThreadCount(), 1, 8)));
    if (threads == 1) {
        std::sort(idx.begin(), idx.end(), less);
        return;
    }
    std::vector<size_t> bounds;
    for (size_t t = 0; t <= threads; ++t)
        bounds.push_back(idx.size() * t / threads);
    const auto each = [&](size_t count, const auto &work) {
        std::vector<std::thread> workers;
        for (size_t t = 1; t < count; ++t)
            workers.emplace_back(work, t);
        work(0);
        for (std::thread &w : workers)
            w.join();
    };
    each(threads, [&](size_t t) { std::sort(idx.begin() + ptrdiff_t(bounds[t]), idx.begin() + ptrdiff_t(bounds[t + 1]), less); });
    std::vector<int> other(idx.size());
    while (bounds.size() > 2) {
        // Each pair of slices is merged in parts, one a thread: part q of a pair takes the
        // outputs [total * q / parts, total * (q + 1) / parts), its start in each slice found by
        // a binary search (the order is strict, so the parts meet exactly).
        const size_t pairs = (bounds.size() - 1) / 2;
        const size_t parts = std::max<size_t>(1, threads / pairs);
        each(pairs * parts, [&](size_t task) {
            const size_t p = task / parts, q = task % parts;
            const auto a = idx.begin() + ptrdiff_t(bounds[2 * p]), m = idx.begin() + ptrdiff_t(bounds[2 * p + 1]),
                       b = idx.begin() + ptrdiff_t(bounds[2 * p + 2]);
            const ptrdiff_t na = m - a, nb = b - m;
            const auto split = [&](ptrdiff_t k) {
                ptrdiff_t lo = std::max<ptrdiff_t>(0, k - nb), hi = std::min(k, na);
                while (lo < hi) {
                    const ptrdiff_t mid = (lo + hi) / 2;
                    if (less(a[mid], m[k - mid - 1]))
                        lo = mid + 1;
                    else
                        hi = mid;
                }
                return lo;
            };
            const ptrdiff_t from = (na + nb) * ptrdiff_t(q) / ptrdiff_t(parts);
            const ptrdiff_t to = (na + nb) * ptrdiff_t(q + 1) / ptrdiff_t(parts);
            const ptrdiff_t ia = split(from), ib = split(to);
            std::merge(a + ia, a + ib, m + (from - ia), m + (to - ib),
                       other.begin() + ptrdiff_t(bounds[2 * p]) + from, less);
        });
        // A slice left without a pair goes over as it is.
        if ((bounds.size() - 1) % 2)
            std::copy(idx.begin() + ptrdiff_t(bounds[bounds.size() - 2]), idx.end(),
                      other.begin() + ptrdiff_t(bounds[bounds.size() - 2]));
        std::vector<size_t> merged;
        for (size_t i = 0; i < bounds.size(); i += 2)
            merged.push_back(bounds[i]);
        if (merged.back() != idx.size())
            merged.push_back(idx.size());
        bounds.swap(merged);
        idx.swap(other);
    }
}

namespace {

// The order of n rows whose texts text(row, field) gives.
template <typename Text>
std::vector<int> orderOf(int n, const Text &text, int column, int sortOrder)
{
    std::vector<int> idx(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        idx[size_t(i)] = i;
    const bool descending = sortOrder == 1;

    // Equal rows keep their order: the index breaks every tie.
    std::vector<int> group(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        group[size_t(i)] = KindSortGroup(text(i, FieldKind));
    if (column == BySize || column == ByDate) {
        struct Key {
            int group;
            int index;
            qint64 value;
        };
        std::vector<Key> keys(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            keys[size_t(i)] = {group[size_t(i)], i,
                               column == BySize ? sizeValue(text(i, FieldSize)) : dateValue(text(i, FieldDate))};
        std::sort(keys.begin(), keys.end(), [descending](const Key &a, const Key &b) {
            if (a.group != b.group)
                return a.group < b.group;
            if (a.value != b.value)
                return descending ? b.value < a.value : a.value < b.value;
            return a.index < b.index;
        });
        for (int i = 0; i < n; ++i)
            idx[size_t(i)] = keys[size_t(i)].index;
        return idx;
    }
    // By type, the way back to a mail pack and a closed folder without a type go by their names.
    const TextKeys keys(n, [&](int i) {
        if (column != ByType)
            return text(i, FieldText);
        const auto kind = text(i, FieldKind);
        auto type = text(i, FieldType);
        if (kind == u"ReturnFolder" || (kind == u"CloseFold" && type.isEmpty()))
            return text(i, FieldText);
        return type;
    });
    sortIndexes(idx, [&](int a, int b) {
        if (group[size_t(a)] != group[size_t(b)])
            return group[size_t(a)] < group[size_t(b)];
        if (const int c = keys.compare(a, b))
            return descending ? c > 0 : c < 0;
        return a < b;
    });
    return idx;
}

// The list's own text sort: the type column ascending, rows of one type by their names in
// nameOrder, no kind groups.
template <typename Text>
std::vector<int> textOrderOf(int n, const Text &text, int nameOrder)
{
    std::vector<int> idx(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        idx[size_t(i)] = i;
    const TextKeys type(n, [&](int i) { return text(i, FieldType); });
    const TextKeys name(n, [&](int i) { return text(i, FieldText); });
    sortIndexes(idx, [&](int a, int b) {
        if (const int c = type.compare(a, b))
            return c < 0;
        if (const int c = name.compare(a, b))
            return nameOrder == 1 ? c > 0 : c < 0;
        return a < b;
    });
    return idx;
}

} // namespace

std::vector<int> textOrder(int count, const std::function<QString(int row, Field field)> &text, int nameOrder)
{
    return textOrderOf(count, text, nameOrder);
}

std::vector<int> textOrder(const QList<Row> &rows, int nameOrder)
{
    return textOrderOf(
        int(rows.size()),
        [&rows](int i, Field field) -> QString { return field == FieldType ? rows[i].type : rows[i].text; }, nameOrder);
}

std::vector<int> order(const QList<Row> &rows, int column, int sortOrder)
{
    return orderOf(
        int(rows.size()),
        [&rows](int i, Field field) -> const QString & {
            const Row &r = rows[i];
            switch (field) {
            case FieldKind: return r.kind;
            case FieldText: return r.text;
            case FieldType: return r.type;
            case FieldSize: return r.size;
            case FieldDate: break;
            }
            return r.date;
        },
        column, sortOrder);
}

std::vector<int> order(int count, const std::function<QString(int row, Field field)> &text, int column, int sortOrder)
{
    return orderOf(count, text, column, sortOrder);
}

} // namespace PanelSort
