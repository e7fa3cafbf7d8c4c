#include "Druve/ArcSortKey.h"

#include <QChar>

#include <array>
#include <cstring>

namespace ArcSortKey {

namespace {

constexpr uchar kSeparator = 1;

constexpr std::array<uchar, 128> kAscii = [] {
    std::array<uchar, 128> t{};
    for (int c = 0; c < 128; ++c)
        t[size_t(c)] = uchar(c >= 'A' && c <= 'Z' ? c + 32 : c);
    t[0] = t[1] = t[size_t('/')] = t[size_t('\\')] = kSeparator;
    return t;
}();

// The key bytes of a UTF-8 path, one at a time.
class KeyStream {
public:
    KeyStream(const char *path, qsizetype length)
        : m_p(reinterpret_cast<const uchar *>(path)), m_end(m_p + length)
    {
    }

    // The next key byte; 0 at the end of the key.
    uchar next()
    {
        if (m_pos < m_len)
            return m_buf[m_pos++];
        if (m_p >= m_end)
            return 0;
        const uchar c = *m_p;
        if (c < 0x80) {
            ++m_p;
            return kAscii[c];
        }
        char32_t w = QChar::toCaseFolded(decode());
        if (w < 0x80)
            return kAscii[w];
        // "ё" between "е" and "ж": every code point from "ж" on moves up by one.
        if (w == U'ё')
            w = U'ж';
        else if (w >= U'ж')
            ++w;
        if (w < 0x800) {
            m_buf[0] = uchar(0xC0 | (w >> 6));
            m_buf[1] = uchar(0x80 | (w & 0x3F));
            m_len = 2;
        } else if (w < 0x10000) {
            m_buf[0] = uchar(0xE0 | (w >> 12));
            m_buf[1] = uchar(0x80 | ((w >> 6) & 0x3F));
            m_buf[2] = uchar(0x80 | (w & 0x3F));
            m_len = 3;
        } else {
            m_buf[0] = uchar(0xF0 | (w >> 18));
            m_buf[1] = uchar(0x80 | ((w >> 12) & 0x3F));
            m_buf[2] = uchar(0x80 | ((w >> 6) & 0x3F));
            m_buf[3] = uchar(0x80 | (w & 0x3F));
            m_len = 4;
        }
        m_pos = 1;
        return m_buf[0];
    }

    // Bytes of the path read, at a character boundary.
    const uchar *position() const { return m_p; }
    bool atCharacterEnd() const { return m_pos >= m_len; }

private:
    // The character at m_p (a byte that begins no well-formed sequence counts as U+FFFD).
    char32_t decode()
    {
        const uchar c = *m_p;
        const int n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (n == 1 || m_end - m_p < n) {
            ++m_p;
            return 0xFFFD;
        }
        char32_t cp = c & (0x7F >> n);
        for (int k = 1; k < n; ++k) {
            if ((m_p[k] & 0xC0) != 0x80) {
                ++m_p;
                return 0xFFFD;
            }
            cp = (cp << 6) | (m_p[k] & 0x3F);
        }
        m_p += n;
        return cp;
    }

    const uchar *m_p;
    const uchar *m_end;
    uchar m_buf[4] = {};
    int m_len = 0;
    int m_pos = 0;
};

} // namespace

int compare(const char *a, qsizetype aLength, const char *b, qsizetype bLength)
{
    const auto *x = reinterpret_cast<const uchar *>(a);
    const auto *y = reinterpret_cast<const uchar *>(b);
    const qsizetype n = std::min(aLength, bLength);
    qsizetype i = 0;
    // Equal bytes have equal keys: they are passed eight at a time, back to the end of the last
    // ASCII byte among them (a character begins after one, however the bytes before it read).
    for (quint64 u, v; i + 8 <= n; i += 8) {
        std::memcpy(&u, x + i, 8);
        std::memcpy(&v, y + i, 8);
        if (u != v)
            break;
    }
    while (i > 0 && x[i - 1] >= 0x80)
        --i;
    // ASCII, byte against byte, until a character that is not.
    for (; i < n && (x[i] | y[i]) < 0x80; ++i) {
        const uchar u = kAscii[x[i]], v = kAscii[y[i]];
        if (u != v)
            return u < v ? -1 : 1;
    }
    if (i == n && (aLength == n || bLength == n))
        return aLength == bLength ? 0 : aLength < bLength ? -1 : 1;
    KeyStream s(a + i, aLength - i), t(b + i, bLength - i);
    for (;;) {
        const uchar u = s.next(), v = t.next();
        if (u != v)
            return u < v ? -1 : 1;
        if (u == 0)
            return 0;
    }
}

qsizetype prefixLength(const char *path, qsizetype pathLength, const char *prefix, qsizetype prefixLength)
{
    const auto *x = reinterpret_cast<const uchar *>(path);
    const auto *y = reinterpret_cast<const uchar *>(prefix);
    const qsizetype n = std::min(pathLength, prefixLength);
    qsizetype i = 0;
    for (; i < n && (x[i] | y[i]) < 0x80; ++i)
        if (kAscii[x[i]] != kAscii[y[i]])
            return -1;
    if (i == prefixLength)
        return i;
    if (i == pathLength)
        return -1;
    KeyStream s(path + i, pathLength - i), t(prefix + i, prefixLength - i);
    for (;;) {
        const uchar v = t.next();
        if (v == 0)
            return s.atCharacterEnd() ? s.position() - x : -1;
        if (s.next() != v)
            return -1;
    }
}

quint64 digit(const char *path, qsizetype length, qsizetype depth, int count, bool ascii)
{
    quint64 d = 0;
    if (ascii) {
        const auto *p = reinterpret_cast<const uchar *>(path);
        for (qsizetype k = depth; k < depth + count; ++k)
            d = (d << 8) | (k < length ? kAscii[p[k]] : 0);
        return d;
    }
    KeyStream s(path, length);
    for (qsizetype k = 0; k < depth; ++k)
        if (s.next() == 0)
            return 0;
    for (int k = 0; k < count; ++k)
        d = (d << 8) | s.next();
    return d;
}

qsizetype commonLength(const char *a, qsizetype aLength, const char *b, qsizetype bLength)
{
    const auto *x = reinterpret_cast<const uchar *>(a);
    const auto *y = reinterpret_cast<const uchar *>(b);
    const qsizetype n = std::min(aLength, bLength);
    qsizetype i = 0;
    while (i < n && kAscii[x[i] & 0x7F] == kAscii[y[i] & 0x7F])
        ++i;
    return i;
}

bool isAscii(const char *bytes, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i)
        if (static_cast<uchar>(bytes[i]) >= 0x80)
            return false;
    return true;
}

} // namespace ArcSortKey
