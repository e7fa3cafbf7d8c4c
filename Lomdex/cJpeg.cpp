#include "Lomdex/cJpeg.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// T.81 Table K.1 and K.2, row by row.
constexpr quint16 kLum[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                              14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                              18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                              49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr quint16 kChr[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                              24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// Rounds to the nearest integer, halves to the even neighbour.
double roundEven(double v) { return std::nearbyint(v); }

int category(qint32 v)
{
    v = v < 0 ? -v : v;
    int n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

[[noreturn]] void fail(const char *text) { Vb::raise(1, QString::fromLatin1(text)); }

} // namespace

cJpeg::cJpeg()
{
    // Zig-zag walk of T.81 Figure A.6.
    int r = 0, c = 0;
    for (int n = 0; n < 64; ++n) {
        m_zz[8 * r + c] = n;
        if ((r + c) % 2 == 0) {
            if (c == 7)
                ++r;
            else if (r == 0)
                ++c;
            else {
                --r;
                ++c;
            }
        } else {
            if (r == 7)
                ++c;
            else if (c == 0)
                ++r;
            else {
                ++r;
                --c;
            }
        }
    }
    for (int i = 0; i < 64; ++i) {
        m_baseY[m_zz[i]] = kLum[i];
        m_baseC[m_zz[i]] = kChr[i];
    }
    m_f = {0.353553390593273, 0.25489778955208,  0.270598050073098, 0.300672443467523,
           0.353553390593273, 0.449988111568207, 0.653281482438186, 1.28145772387074};
    SetSamplingFrequencies(2, 2, 1, 1, 1, 1);
    setQuality(75);
}

void cJpeg::setQuality(qint32 vData)
{
    if (vData < 1 || vData > 100)
        return;
    m_quality = vData;
    const double s = vData >= 50 ? 200 - 2 * vData : roundEven(5000.0 / vData);
    for (int z = 0; z < 64; ++z) {
        const double y = roundEven((s * m_baseY[z] + 50) / 100);
        const double ch = roundEven((s * m_baseC[z] + 50) / 100);
        m_qt[0].values[z] = quint16(y <= 0 ? 1 : y > 255 ? 255 : y);
        m_qt[1].values[z] = quint16(ch <= 0 ? 1 : ch > 255 ? 255 : ch);
    }
    computeTables();
}

void cJpeg::computeTables()
{
    for (int t = 0; t < 2; ++t) {
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                const int z = m_zz[8 * r + c];
                const quint16 q = m_qt[t].values[z];
                if (q < 1 || q > 255)
                    fail("Bad Quantization Table");
                m_qt[t].factors[z] = float(m_f[r] * m_f[c] / q);
            }
    }
}

void cJpeg::SetSamplingFrequencies(qint32 H1, qint32 V1, qint32 H2, qint32 V2, qint32 H3, qint32 V3)
{
    auto ok = [](qint32 v) { return v >= 1 && v <= 4; };
    if (!ok(H1) || !ok(V1))
        fail("Invalid Sampling Value");
    std::vector<Component> comps;
    if (H2 == 0 && V2 == 0 && H3 == 0 && V3 == 0) {
        comps.resize(1);
        comps[0].H = comps[0].V = 1;
        comps[0].tq = 0;
    } else {
        for (qint32 v : {H2, H3, V2, V3})
            if (!ok(v))
                fail("Invalid Sampling Value");
        comps.resize(3);
        comps[0].H = H1, comps[0].V = V1, comps[0].tq = 0;
        comps[1].H = H2, comps[1].V = V2, comps[1].tq = 1;
        comps[2].H = H3, comps[2].V = V3, comps[2].tq = 1;
    }
    m_comp = std::move(comps);
    m_hmax = m_vmax = 1;
    for (const Component &c : m_comp) {
        m_hmax = std::max(m_hmax, c.H);
        m_vmax = std::max(m_vmax, c.V);
    }
}

void cJpeg::setComment(const QString &Value)
{
    if (Value.size() > 65535)
        fail("Illegal Comment Length");
    m_comment = Value;
}

namespace {
// One 1-D AAN pass over 8 values at a stride.
inline void aan(float *p, int s)
{
    const float t0 = p[0] + p[7 * s], t7 = p[0] - p[7 * s];
    const float t1 = p[s] + p[6 * s], t6 = p[s] - p[6 * s];
    const float t2 = p[2 * s] + p[5 * s], t5 = p[2 * s] - p[5 * s];
    const float t3 = p[3 * s] + p[4 * s], t4 = p[3 * s] - p[4 * s];
    const float e10 = t0 + t3, e13 = t0 - t3, e11 = t1 + t2;
    const float z1 = (t1 - t2 + e13) * 0.707106781186548f;
    p[0] = e10 + e11;
    p[4 * s] = e10 - e11;
    p[2 * s] = e13 + z1;
    p[6 * s] = e13 - z1;
    const float u10 = t4 + t5, u11 = t5 + t6, u12 = t6 + t7;
    const float z5 = (u12 - u10) * 0.382683432365091f;
    const float z2 = u10 * 0.541196100146196f - z5;
    const float z4 = u12 * 1.30656296487638f - z5;
    const float z3 = u11 * 0.707106781186548f;
    const float z11 = t7 + z3, z13 = t7 - z3;
    p[5 * s] = z2 + z13;
    p[3 * s] = z13 - z2;
    p[s] = z11 + z4;
    p[7 * s] = z11 - z4;
}
} // namespace

void cJpeg::fdct(float *d)
{
    for (int c = 0; c < 8; ++c)
        aan(d + c, 8);
    for (int r = 0; r < 8; ++r)
        aan(d + 8 * r, 1);
}

qint32 cJpeg::SampleHDC(const cImage *lHDC, qint32 lWidth, qint32 lHeight, qint32 lSrcLeft, qint32 lSrcTop)
{
    m_precision = 8;
    m_height = lHeight;
    m_width = lWidth;
    // A frame header holds 16-bit sizes; no pixels is no working bitmap.
    if (lWidth < 1 || lHeight < 1 || lWidth > 65535 || lHeight > 65535 ||
        qint64(lWidth) * lHeight > qint64(64) * 1024 * 1024)
        return 1;
    // Samples of the current rendering, top row first, three bytes per pixel.
    std::vector<quint8> grid;
    qint32 lastCw = -1, lastCh = -1, pw = 0, ph = 0;
    for (size_t i = 0; i < m_comp.size(); ++i) {
        Component &comp = m_comp[i];
        comp.id = qint32(i) + 1;
        const qint32 cw = qint32((qint64(comp.H) * lWidth + m_hmax - 1) / m_hmax);
        const qint32 ch = qint32((qint64(comp.V) * lHeight + m_vmax - 1) / m_vmax);
        comp.pw = (cw + 7) & ~7;
        comp.ph = (ch + 7) & ~7;
        if (cw != lastCw || ch != lastCh) {
            pw = comp.pw;
            ph = comp.ph;
            grid.assign(size_t(pw) * ph * 3, 0);
            auto at = [&](qint32 x, qint32 y) { return grid.data() + (size_t(y) * pw + x) * 3; };
            auto src = [&](qint32 x, qint32 y) {
                return lHDC ? lHDC->pixel(lSrcLeft + x, lSrcTop + y) : qRgb(0, 0, 0);
            };
            if (cw == lWidth && ch == lHeight) {
                for (qint32 y = 0; y < ch; ++y)
                    for (qint32 x = 0; x < cw; ++x) {
                        const QRgb p = src(x, y);
                        quint8 *o = at(x, y);
                        o[0] = quint8(qRed(p)), o[1] = quint8(qGreen(p)), o[2] = quint8(qBlue(p));
                    }
            } else {
                // Area-averaging stretch of the source rectangle to cw x ch.
                const double fx = double(lWidth) / cw, fy = double(lHeight) / ch;
                for (qint32 ty = 0; ty < ch; ++ty) {
                    const double y0 = ty * fy, y1 = (ty + 1) * fy;
                    for (qint32 tx = 0; tx < cw; ++tx) {
                        const double x0 = tx * fx, x1 = (tx + 1) * fx;
                        double r = 0, g = 0, b = 0, area = 0;
                        for (qint32 sy = qint32(y0); sy < lHeight && sy < y1; ++sy) {
                            const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                            if (wy <= 0)
                                continue;
                            for (qint32 sx = qint32(x0); sx < lWidth && sx < x1; ++sx) {
                                const double wx = std::min<double>(sx + 1, x1) - std::max<double>(sx, x0);
                                if (wx <= 0)
                                    continue;
                                const QRgb p = src(sx, sy);
                                r += qRed(p) * wx * wy;
                                g += qGreen(p) * wx * wy;
                                b += qBlue(p) * wx * wy;
                                area += wx * wy;
                            }
                        }
                        quint8 *o = at(tx, ty);
                        if (area > 0) {
                            o[0] = quint8(std::lround(r / area));
                            o[1] = quint8(std::lround(g / area));
                            o[2] = quint8(std::lround(b / area));
                        }
                    }
                }
            }
            // The last column, then the last row, repeat into the padding.
            for (qint32 y = 0; y < ch; ++y)
                for (qint32 x = cw; x < pw; ++x)
                    std::copy_n(at(x - 1, y), 3, at(x, y));
            for (qint32 y = ch; y < ph; ++y)
                std::copy_n(at(0, y - 1), size_t(pw) * 3, at(0, y));
            lastCw = cw;
            lastCh = ch;
        }
        comp.data.assign(size_t(comp.pw) * comp.ph, 0);
        const QTable &qt = m_qt[comp.tq];
        qint16 *out = comp.data.data();
        float blk[64];
        for (qint32 by = 0; by < comp.ph; by += 8)
            for (qint32 bx = 0; bx < comp.pw; bx += 8) {
                for (int r = 0; r < 8; ++r)
                    for (int c = 0; c < 8; ++c) {
                        const quint8 *p = grid.data() + (size_t(by + r) * pw + bx + c) * 3;
                        const float R = p[0], G = p[1], B = p[2];
                        float v;
                        if (i == 0)
                            v = 0.299f * R + 0.587f * G + 0.114f * B - 128.0f;
                        else if (i == 1)
                            v = -0.16874f * R - 0.33126f * G + 0.5f * B;
                        else
                            v = 0.5f * R - 0.41869f * G - 0.08131f * B;
                        blk[8 * r + c] = v;
                    }
                fdct(blk);
                for (int r = 0; r < 8; ++r)
                    for (int c = 0; c < 8; ++c) {
                        const int z = m_zz[8 * r + c];
                        double q = roundEven(double(blk[8 * r + c]) * double(qt.factors[z]));
                        // Keep every value within the categories baseline coding has.
                        const double lim = z == 0 ? 2047 : 1023;
                        q = std::clamp(q, -lim, lim);
                        out[z] = qint16(q);
                    }
                out += 64;
            }
        comp.sampled = true;
    }
    return 0;
}

std::vector<cJpeg::Scan> cJpeg::groupScans() const
{
    std::vector<Scan> scans;
    Scan cur;
    int sum = 0;
    for (int i = 0; i < int(m_comp.size()); ++i) {
        const int hv = m_comp[i].H * m_comp[i].V;
        if (!cur.comps.empty() && sum + hv > 10) {
            scans.push_back(cur);
            cur = Scan();
            sum = 0;
        }
        cur.comps.push_back(i);
        sum += hv;
        if (cur.comps.size() == 3 || i == int(m_comp.size()) - 1) {
            scans.push_back(cur);
            cur = Scan();
            sum = 0;
        }
    }
    for (Scan &s : scans)
        s.interleaved = s.comps.size() > 1;
    return scans;
}

namespace {
// Visits the blocks of a scan in coding order; a null block is a dummy block.
void visitScan(const std::vector<int> &comps, bool interleaved, qint32 width, qint32 height, qint32 hmax,
               qint32 vmax, const std::function<const qint16 *(int comp, qint32 row, qint32 col)> &block,
               const std::function<void(int comp, const qint16 *blk)> &visit,
               const std::function<void(int comp, qint32 &cols, qint32 &rows, qint32 &H, qint32 &V)> &layout)
{
    if (!interleaved) {
        const int c = comps.front();
        qint32 cols, rows, H, V;
        layout(c, cols, rows, H, V);
        for (qint32 r = 0; r < rows; ++r)
            for (qint32 k = 0; k < cols; ++k)
                visit(c, block(c, r, k));
        return;
    }
    const qint32 mcuCols = (width + 8 * hmax - 1) / (8 * hmax);
    const qint32 mcuRows = (height + 8 * vmax - 1) / (8 * vmax);
    for (qint32 y = 0; y < mcuRows; ++y)
        for (qint32 x = 0; x < mcuCols; ++x)
            for (int c : comps) {
                qint32 cols, rows, H, V;
                layout(c, cols, rows, H, V);
                for (qint32 k = 0; k < V; ++k)
                    for (qint32 j = 0; j < H; ++j) {
                        const qint32 br = y * V + k, bc = x * H + j;
                        visit(c, (bc >= cols || br >= rows) ? nullptr : block(c, br, bc));
                    }
            }
}
} // namespace

void cJpeg::buildTable(std::array<qint64, 257> freq, int maxSymbol, HTable &t)
{
    freq[256] = 1;
    std::array<int, 257> size{}, others;
    others.fill(-1);
    for (;;) {
        int c1 = -1, c2 = -1;
        qint64 v = std::numeric_limits<qint64>::max();
        for (int i = 0; i <= 256; ++i)
            if (freq[i] && freq[i] <= v) {
                v = freq[i];
                c1 = i;
            }
        v = std::numeric_limits<qint64>::max();
        for (int i = 0; i <= 256; ++i)
            if (freq[i] && freq[i] <= v && i != c1) {
                v = freq[i];
                c2 = i;
            }
        if (c2 < 0)
            break;
        freq[c1] += freq[c2];
        freq[c2] = 0;
        ++size[c1];
        while (others[c1] >= 0) {
            c1 = others[c1];
            ++size[c1];
        }
        others[c1] = c2;
        ++size[c2];
        while (others[c2] >= 0) {
            c2 = others[c2];
            ++size[c2];
        }
    }
    std::vector<int> bits(300, 0);
    int maxLen = 0;
    for (int i = 0; i <= 256; ++i)
        if (size[i]) {
            ++bits[size[i]];
            maxLen = std::max(maxLen, size[i]);
        }
    for (int i = maxLen; i > 16; --i)
        while (bits[i] > 0) {
            int j = i - 2;
            while (bits[j] == 0)
                --j;
            bits[i] -= 2;
            ++bits[i - 1];
            bits[j + 1] += 2;
            --bits[j];
        }
    int i = 16;
    while (i > 0 && bits[i] == 0)
        --i;
    if (i > 0)
        --bits[i];
    t = HTable();
    for (int l = 1; l <= 16; ++l)
        t.bits[l - 1] = quint8(bits[l]);
    for (int l = 1; l <= maxLen; ++l)
        for (int s = 0; s < 256; ++s)
            if (size[s] == l)
                t.vals.push_back(quint8(s));
    // Codes by T.81 Annex C, checked as they are made.
    t.code.fill(-1);
    int total = 0;
    for (int l = 0; l < 16; ++l)
        total += t.bits[l];
    if (total > 256 || total < 1 || total != int(t.vals.size()))
        fail("Bad Huffman Table");
    std::array<bool, 256> seen{};
    qint32 code = 0;
    int p = 0;
    for (int l = 1; l <= 16; ++l) {
        for (int n = 0; n < t.bits[l - 1]; ++n) {
            const int s = t.vals[p++];
            if (s > maxSymbol || seen[s])
                fail("Bad Huffman Table");
            seen[s] = true;
            t.code[s] = code++;
            t.len[s] = l;
            t.mask[s] = 1 << (l - 1);
        }
        if (code >= (1 << l))
            fail("Bad Huffman Table");
        code <<= 1;
    }
}

qint64 cJpeg::shareBits(const std::array<qint64, 257> &freq, const HTable &t, bool dc)
{
    qint64 bits = 0;
    for (int s = 0; s < 256; ++s)
        if (freq[s] > 0)
            bits += freq[s] * (t.len[s] + (dc ? s : (s & 15)));
    return bits;
}

void cJpeg::putByte(quint8 b)
{
    if (m_pos >= m_buf.size())
        Vb::raise(9);
    m_buf[m_pos++] = char(b);
}

void cJpeg::putWord(int w)
{
    putByte(quint8(w >> 8));
    putByte(quint8(w & 0xFF));
}

void cJpeg::putBits(qint32 value, int n)
{
    for (int i = n - 1; i >= 0; --i) {
        if ((value >> i) & 1)
            m_bitByte |= m_bitMask;
        if (m_bitMask == 1) {
            putByte(quint8(m_bitByte));
            if (m_bitByte == 0xFF)
                putByte(0);
            m_bitByte = 0;
            m_bitMask = 128;
        } else {
            m_bitMask >>= 1;
        }
    }
}

void cJpeg::flushBits()
{
    if (m_bitMask != 128) {
        m_bitByte |= m_bitMask * 2 - 1;
        putByte(quint8(m_bitByte));
        if (m_bitByte == 0xFF)
            putByte(0);
    }
    m_bitByte = 0;
    m_bitMask = 128;
}

void cJpeg::codeBlock(const qint16 *blk, qint32 &pred, const HTable &dc, const HTable &ac)
{
    auto code = [&](const HTable &t, int sym) {
        if (t.code[sym] < 0)
            fail("Bad Huffman Table");
        putBits(t.code[sym], t.len[sym]);
    };
    auto value = [&](qint32 v, int n) {
        if (n)
            putBits((v < 0 ? v - 1 : v) & ((1 << n) - 1), n);
    };
    const qint32 d = blk ? blk[0] : pred;
    const qint32 diff = d - pred;
    pred = d;
    const int cat = category(diff);
    code(dc, cat);
    value(diff, cat);
    int run = 0;
    for (int z = 1; z < 64; ++z) {
        const qint32 v = blk ? blk[z] : 0;
        if (v == 0) {
            ++run;
            continue;
        }
        while (run >= 16) {
            code(ac, 0xF0);
            run -= 16;
        }
        const int c = category(v);
        code(ac, run * 16 + c);
        value(v, c);
        run = 0;
    }
    if (run > 0)
        code(ac, 0x00);
}

void cJpeg::writeScan(const Scan &scan)
{
    const int n = int(scan.comps.size());
    putWord(0xFFDA);
    putWord(6 + 2 * n);
    putByte(quint8(n));
    for (int c : scan.comps) {
        const int t = c == 0 ? 0 : 1;
        putByte(quint8(m_comp[c].id));
        putByte(quint8(t * 16 + t));
    }
    putByte(0);
    putByte(63);
    putByte(0);
    m_bitByte = 0;
    m_bitMask = 128;
    std::vector<qint32> pred(m_comp.size(), 0);
    auto layout = [&](int c, qint32 &cols, qint32 &rows, qint32 &H, qint32 &V) {
        cols = m_comp[c].pw / 8, rows = m_comp[c].ph / 8, H = m_comp[c].H, V = m_comp[c].V;
    };
    auto block = [&](int c, qint32 r, qint32 k) {
        return m_comp[c].data.data() + (size_t(r) * (m_comp[c].pw / 8) + k) * 64;
    };
    visitScan(scan.comps, scan.interleaved, m_width, m_height, m_hmax, m_vmax, block,
              [&](int c, const qint16 *blk) {
                  const int t = c == 0 ? 0 : 1;
                  codeBlock(blk, pred[c], m_dc[t], m_ac[t]);
              },
              layout);
    flushBits();
}

void cJpeg::CreateArray(QByteArray &arr)
{
    if (m_comp.empty() || !m_comp[0].sampled)
        Vb::raise(9);
    const std::vector<Scan> scans = groupScans();
    auto layout = [&](int c, qint32 &cols, qint32 &rows, qint32 &H, qint32 &V) {
        cols = m_comp[c].pw / 8, rows = m_comp[c].ph / 8, H = m_comp[c].H, V = m_comp[c].V;
    };
    auto block = [&](int c, qint32 r, qint32 k) {
        return m_comp[c].data.data() + (size_t(r) * (m_comp[c].pw / 8) + k) * 64;
    };
    qint64 totalBits = 0;
    for (int id = 0; id < 4; ++id) {
        auto uses = [&](int c) { return (c == 0 ? 0 : 1) == id; };
        bool any = false;
        for (int c = 0; c < int(m_comp.size()); ++c)
            any = any || uses(c);
        if (!any)
            continue;
        std::array<qint64, 257> dcf{}, acf{};
        bool dummies = false;
        for (const Scan &s : scans) {
            std::vector<qint32> pred(m_comp.size(), 0);
            visitScan(s.comps, s.interleaved, m_width, m_height, m_hmax, m_vmax, block,
                      [&](int c, const qint16 *blk) {
                          if (!uses(c))
                              return;
                          if (!blk) {
                              ++dcf[0];
                              dummies = true;
                              return;
                          }
                          ++dcf[category(blk[0] - pred[c])];
                          pred[c] = blk[0];
                          int run = 0;
                          for (int z = 1; z < 64; ++z) {
                              if (blk[z] == 0) {
                                  ++run;
                                  continue;
                              }
                              while (run >= 16) {
                                  ++acf[0xF0];
                                  run -= 16;
                              }
                              ++acf[run * 16 + category(blk[z])];
                              run = 0;
                          }
                          if (run > 0)
                              ++acf[0];
                      },
                      layout);
        }
        // Dummy blocks are coded with the end-of-block symbol: it must have a code.
        if (dummies && acf[0] == 0)
            acf[0] = 1;
        buildTable(dcf, 11, m_dc[id]);
        totalBits += shareBits(dcf, m_dc[id], true);
        buildTable(acf, 255, m_ac[id]);
        totalBits += shareBits(acf, m_ac[id], false);
    }
    const qint64 estimate = (totalBits + 7) / 8;
    const qint64 n = qint64(roundEven(estimate * 1.3 + 1000 + m_comment.size()));
    m_buf = QByteArray(n + 1, '\0');
    m_pos = 0;
    m_bitByte = 0;
    m_bitMask = 128;

    putWord(0xFFD8);
    for (quint8 b : {0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00,
                     0x01, 0x00, 0x00})
        putByte(b);
    const int tables = m_comp.size() > 1 ? 2 : 1;
    for (int t = 0; t < tables; ++t) {
        putWord(0xFFDB);
        putWord(0x43);
        putByte(quint8(t));
        for (int z = 0; z < 64; ++z) {
            if (m_qt[t].values[z] > 255)
                fail("Illegal precission in Quantization Table");
            putByte(quint8(m_qt[t].values[z]));
        }
    }
    putWord(0xFFC0);
    putWord(8 + 3 * int(m_comp.size()));
    putByte(quint8(m_precision));
    putWord(m_height);
    putWord(m_width);
    putByte(quint8(m_comp.size()));
    for (const Component &c : m_comp) {
        putByte(quint8(c.id));
        putByte(quint8(c.H * 16 + c.V));
        putByte(quint8(c.tq));
    }
    for (int t = 0; t < tables; ++t)
        for (int cls = 0; cls < 2; ++cls) {
            const HTable &h = cls == 0 ? m_dc[t] : m_ac[t];
            putWord(0xFFC4);
            putWord(2 + 1 + 16 + int(h.vals.size()));
            putByte(quint8(cls * 16 + t));
            for (quint8 b : h.bits)
                putByte(b);
            for (quint8 v : h.vals)
                putByte(v);
        }
    for (const Scan &s : scans)
        writeScan(s);
    putWord(0xFFD9);
    m_buf.truncate(m_pos);
    arr = m_buf;
}

qint32 cJpeg::SaveFile(const QString &FileName)
{
    if (FileName.isEmpty())
        return 1;
    const QString native = WinPath::toNative(FileName);
    const QFileInfo info(native);
    if ((info.exists() && !info.isDir()) || info.isSymLink())
        return 2;
    QByteArray bytes;
    CreateArray(bytes);
    m_buf.clear();
    if (!QFileInfo(native).absoluteDir().exists())
        Vb::raise(Vb::errPathNotFound);
    AtomicFile::SaveFile file(native);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Vb::raise(75);
    return 0;
}

QByteArray cJpeg::encode(const QImage &picture, qint32 quality)
{
    if (picture.isNull())
        return {};
    cImage image;
    qint16 bits = 24;
    if (!image.CopyStdPicture(picture.convertToFormat(QImage::Format_RGB888), bits))
        return {};
    cJpeg jpeg;
    jpeg.setQuality(quality);
    if (jpeg.SampleHDC(image.hDC(), image.Width(), image.Height(), 0, 0) != 0)
        return {};
    QByteArray out;
    jpeg.CreateArray(out);
    return out;
}
