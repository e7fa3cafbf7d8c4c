/*
 * Serves reads at any file position from one buffered block, which at() refills when a request
 * falls outside it. The other readers all go through at(), so each of them can invalidate a
 * pointer obtained earlier. arcCrc32 stands apart and works on bytes in memory.
 */
#include "Druve/ArcInput.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {
constexpr qint64 kWindow = 64 * 1024;
}

const uchar *ArcInput::at(qint64 pos, qint64 n)
{
    // Comparing n with m_size - pos avoids an overflow in pos + n.
    if (pos < 0 || n < 0 || pos > m_size || n > m_size - pos)
        return nullptr;
    if (m_windowPos < 0 || pos < m_windowPos || pos + n > m_windowPos + m_window.size()) {
        // Reads 64 KB ahead, or n if larger, but not past the end: at 90000 of 100000 bytes it
        // reads 10000.
        const qint64 want = std::min(std::max(n, kWindow), m_size - pos);
        if (!m_file.seek(pos))
            return nullptr;
        m_window = m_file.read(want);
        m_windowPos = pos;
        if (m_window.size() < n) {
            // Marks the short block as unusable, so the next call reads afresh.
            m_windowPos = -1;
            return nullptr;
        }
    }
    return reinterpret_cast<const uchar *>(m_window.constData()) + (pos - m_windowPos);
}

// Clips at the end where at() refuses, and returns a copy that outlives later reads.
QByteArray ArcInput::read(qint64 pos, qint64 n)
{
    if (pos < 0 || pos >= m_size || n <= 0)
        return {};
    n = std::min(n, m_size - pos);
    const uchar *p = at(pos, n);
    return p ? QByteArray(reinterpret_cast<const char *>(p), n) : QByteArray();
}

// On failure v keeps its old value, here and in the wider variants.
bool ArcInput::u8(qint64 pos, quint32 &v)
{
    const uchar *p = at(pos, 1);
    if (p)
        v = p[0];
    return p != nullptr;
}

bool ArcInput::u16(qint64 pos, quint32 &v)
{
    const uchar *p = at(pos, 2);
    if (p)
        v = le16(p);
    return p != nullptr;
}

bool ArcInput::u32(qint64 pos, quint32 &v)
{
    const uchar *p = at(pos, 4);
    if (p)
        v = le32(p);
    return p != nullptr;
}

bool ArcInput::u64(qint64 pos, quint64 &v)
{
    const uchar *p = at(pos, 8);
    if (p)
        v = le64(p);
    return p != nullptr;
}

qint64 ArcInput::findSignature(qint64 from, quint32 sigA, quint32 sigB)
{
    constexpr qint64 kChunk = 1024 * 1024;
    for (qint64 pos = from; pos + 4 <= m_size;) {
        const qint64 n = std::min(kChunk + 3, m_size - pos);
        const uchar *p = at(pos, n);
        if (!p)
            return -1;
        for (qint64 i = 0; i + 4 <= n; ++i) {
            // Both signatures must have 'P' as their low byte, or they are never found.
            if (p[i] != 'P')
                continue;
            const quint32 s = le32(p + i);
            if (s == sigA || s == sigB)
                return pos + i;
        }
        // Blocks overlap by 3 bytes, so a signature across a boundary is still found.
        pos += n - 3;
    }
    return -1;
}

quint32 arcCrc32(const char *data, qsizetype size, quint32 crc)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Inverting on entry and exit lets a previous result be passed as crc to continue over further
    // data.
    crc = ~crc;
    for (qsizetype i = 0; i < size; ++i)
        crc = table[(crc ^ static_cast<uchar>(data[i])) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
