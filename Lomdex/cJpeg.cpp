#include "Lomdex/cJpeg.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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

// Four lanes of single-precision floats; every operation is the scalar one in each lane, so
// the results are those of the transform done value by value.
typedef float F4 __attribute__((vector_size(16)));

// Four bytes as four floats.
inline F4 floats4(const quint8 *p)
{
#if defined(__SSE2__)
    qint32 word;
    std::memcpy(&word, p, 4);
    const __m128i zero = _mm_setzero_si128();
    const __m128 f = _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero));
    F4 out;
    std::memcpy(&out, &f, sizeof out);
    return out;
#else
    return F4{float(p[0]), float(p[1]), float(p[2]), float(p[3])};
#endif
}

// One 1-D AAN pass over 8 vectors, each holding the same position of four lines.
inline void aan(F4 *p)
{
    const F4 t0 = p[0] + p[7], t7 = p[0] - p[7];
    const F4 t1 = p[1] + p[6], t6 = p[1] - p[6];
    const F4 t2 = p[2] + p[5], t5 = p[2] - p[5];
    const F4 t3 = p[3] + p[4], t4 = p[3] - p[4];
    const F4 e10 = t0 + t3, e13 = t0 - t3, e11 = t1 + t2;
    const F4 z1 = (t1 - t2 + e13) * 0.707106781186548f;
    p[0] = e10 + e11;
    p[4] = e10 - e11;
    p[2] = e13 + z1;
    p[6] = e13 - z1;
    const F4 u10 = t4 + t5, u11 = t5 + t6, u12 = t6 + t7;
    const F4 z5 = (u12 - u10) * 0.382683432365091f;
    const F4 z2 = u10 * 0.541196100146196f - z5;
    const F4 z4 = u12 * 1.30656296487638f - z5;
    const F4 z3 = u11 * 0.707106781186548f;
    const F4 z11 = t7 + z3, z13 = t7 - z3;
    p[5] = z2 + z13;
    p[3] = z13 - z2;
    p[1] = z11 + z4;
    p[7] = z11 - z4;
}

// The 8 x 8 transform of a block given row by row: the pass down the columns, then the pass
// along the rows. The result comes out transposed: out[8 * c + r] is the coefficient of row r
// (vertical frequency) and column c.
inline void fdctTransposed(const float *rows, float *out)
{
    alignas(16) float t[64];
    for (int half = 0; half < 2; ++half) {
        F4 v[8];
        for (int r = 0; r < 8; ++r)
            std::memcpy(&v[r], rows + 8 * r + 4 * half, sizeof(F4));
        aan(v);  // columns 4 * half ... 4 * half + 3
        for (int k = 0; k < 8; ++k)
            for (int c = 0; c < 4; ++c)
                t[8 * (4 * half + c) + k] = v[k][c];  // t[8 * column + row]
    }
    for (int half = 0; half < 2; ++half) {
        F4 v[8];
        for (int c = 0; c < 8; ++c)
            std::memcpy(&v[c], t + 8 * c + 4 * half, sizeof(F4));
        aan(v);  // rows 4 * half ... 4 * half + 3
        for (int k = 0; k < 8; ++k)
            std::memcpy(out + 8 * k + 4 * half, &v[k], sizeof(F4));
    }
}

// Quantisation of a transformed block (transposed order): each value times its factor,
// the product taken in double precision, kept within +-lim and rounded to the nearest
// integer with halves to the even neighbour (the processor's default rounding, as nearbyint).
inline void quantise(const float *coef, const double *factor, const double *lim, qint16 *out)
{
#if defined(__SSE2__)
    for (int j = 0; j < 64; j += 4) {
        const __m128 f = _mm_load_ps(coef + j);
        __m128d lo = _mm_mul_pd(_mm_cvtps_pd(f), _mm_load_pd(factor + j));
        __m128d hi = _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(f, f)), _mm_load_pd(factor + j + 2));
        lo = _mm_max_pd(_mm_min_pd(lo, _mm_load_pd(lim + j)), -_mm_load_pd(lim + j));
        hi = _mm_max_pd(_mm_min_pd(hi, _mm_load_pd(lim + j + 2)), -_mm_load_pd(lim + j + 2));
        const __m128i q = _mm_unpacklo_epi64(_mm_cvtpd_epi32(lo), _mm_cvtpd_epi32(hi));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + j), _mm_packs_epi32(q, q));
    }
#else
    for (int j = 0; j < 64; ++j)
        out[j] = qint16(std::nearbyint(std::clamp(double(coef[j]) * factor[j], -lim[j], lim[j])));
#endif
}

// The source rows of an encoding, each read once and in order (black without a reader), kept
// from the lowest row a later sample still needs: red, green and blue of a row side by side.
// Rows read may be asked for on other threads while this one reads later rows.
class SourceRows {
public:
    SourceRows(qint32 width, qint32 height, const cJpeg::RowReader &read)
        : m_w(width), m_read(read), m_rows(static_cast<size_t>(height))
    {
    }

    // Reads the rows up to y not read yet.
    void readTo(qint32 y)
    {
        for (; m_next <= y; ++m_next) {
            std::vector<quint8> line;
            if (!m_spare.empty()) {
                line = std::move(m_spare.back());
                m_spare.pop_back();
            }
            if (m_read) {
                line.resize(3 * size_t(m_w));
                m_read(m_next, line.data(), line.data() + m_w, line.data() + 2 * size_t(m_w));
            } else {
                line.assign(3 * size_t(m_w), 0);
            }
            m_rows[size_t(m_next)] = std::move(line);
        }
    }
    // Row y, read already.
    const quint8 *row(qint32 y) const { return m_rows[size_t(y)].data(); }
    // Rows above y are not asked for again.
    void dropBelow(qint32 y)
    {
        for (; m_low < y && m_low < m_next; ++m_low)
            m_spare.push_back(std::move(m_rows[size_t(m_low)]));
    }

private:
    qint32 m_w;
    const cJpeg::RowReader &m_read;
    qint32 m_next = 0, m_low = 0;
    std::vector<std::vector<quint8>> m_rows;
    std::vector<std::vector<quint8>> m_spare;
};

// The source pixels covering one target sample of an area-averaging stretch along one axis:
// the first source index and the weight of each, in source order.
struct Span {
    qint32 first = 0;
    std::vector<double> weights;
};

std::vector<Span> spans(qint32 source, qint32 target)
{
    std::vector<Span> out(static_cast<size_t>(target));
    const double f = double(source) / target;
    for (qint32 t = 0; t < target; ++t) {
        const double a = t * f, b = (t + 1) * f;
        Span &s = out[size_t(t)];
        s.first = -1;
        for (qint32 i = qint32(a); i < source && i < b; ++i) {
            const double w = std::min<double>(i + 1, b) - std::max<double>(i, a);
            if (w <= 0)
                continue;
            if (s.first < 0)
                s.first = i;
            // Every source pixel from a on has a weight above 0 until b: the span is contiguous.
            s.weights.push_back(w);
        }
        if (s.first < 0)
            s.first = 0;
    }
    return out;
}

// How the w x h source becomes a component's cw x ch samples: the same pixels, whole blocks of
// kx x ky pixels averaged in integers, or fractional areas averaged in doubles.
struct Stretch {
    enum Kind { Same, Whole, Part } kind = Same;
    qint32 w = 0, h = 0, cw = 0, ch = 0, kx = 1, ky = 1;
    std::vector<Span> xs, ys;

    Stretch(qint32 width, qint32 height, qint32 cwidth, qint32 cheight)
        : w(width), h(height), cw(cwidth), ch(cheight)
    {
        if (cw == w && ch == h)
            kind = Same;
        else if (w % cw == 0 && h % ch == 0)
            kind = Whole, kx = w / cw, ky = h / ch;
        else
            kind = Part, xs = spans(w, cw), ys = spans(h, ch);
    }
    bool operator==(const Stretch &o) const { return w == o.w && h == o.h && cw == o.cw && ch == o.ch; }

    // The first source row that sample row t reads.
    qint32 firstRow(qint32 t) const { return kind == Same ? t : kind == Whole ? t * ky : ys[size_t(t)].first; }
    // The last source row that sample row t reads.
    qint32 lastRow(qint32 t) const
    {
        return kind == Same    ? t
               : kind == Whole ? (t + 1) * ky - 1
                               : ys[size_t(t)].first + qint32(ys[size_t(t)].weights.size()) - 1;
    }

    // Sample row t into the three planes r, g, b (each pw wide): cw samples, the last one
    // repeated into the padding.
    void render(qint32 t, const SourceRows &src, qint32 pw, quint8 *r, quint8 *g, quint8 *b) const
    {
        quint8 *const out[3] = {r, g, b};
        const size_t sw = size_t(w);
        if (kind == Same) {
            const quint8 *line = src.row(t);
            for (int p = 0; p < 3; ++p)
                std::memcpy(out[p], line + p * sw, sw);
        } else if (kind == Whole && kx == 2 && ky == 2) {
            const quint8 *la = src.row(2 * t), *lb = src.row(2 * t + 1);
            for (int p = 0; p < 3; ++p) {
                const quint8 *a = la + p * sw, *b = lb + p * sw;
                quint8 *o = out[p];
                qint32 tx = 0;
#if defined(__SSE2__)
                // Eight samples at a time: the two rows added in 16 bits, then neighbours.
                const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi16(1), two = _mm_set1_epi32(2);
                for (; tx + 8 <= cw; tx += 8) {
                    const __m128i ra = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + 2 * tx));
                    const __m128i rb = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + 2 * tx));
                    const __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(ra, zero), _mm_unpacklo_epi8(rb, zero));
                    const __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(ra, zero), _mm_unpackhi_epi8(rb, zero));
                    const __m128i sumLo = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(lo, ones), two), 2);
                    const __m128i sumHi = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(hi, ones), two), 2);
                    const __m128i words = _mm_packs_epi32(sumLo, sumHi);
                    _mm_storel_epi64(reinterpret_cast<__m128i *>(o + tx), _mm_packus_epi16(words, words));
                }
#endif
                for (; tx < cw; ++tx)
                    o[tx] = quint8((a[2 * tx] + a[2 * tx + 1] + b[2 * tx] + b[2 * tx + 1] + 2) >> 2);
            }
        } else if (kind == Whole) {
            // Every weight is 1: the mean is exact in integers, halves away from zero.
            const qint32 n = kx * ky;
            for (int p = 0; p < 3; ++p) {
                quint8 *o = out[p];
                for (qint32 tx = 0; tx < cw; ++tx) {
                    qint32 sum = 0;
                    for (qint32 sy = t * ky; sy < (t + 1) * ky; ++sy) {
                        const quint8 *line = src.row(sy) + p * sw;
                        for (qint32 k = 0; k < kx; ++k)
                            sum += line[tx * kx + k];
                    }
                    o[tx] = quint8((2 * sum + n) / (2 * n));
                }
            }
        } else {
            // The weighted sums in doubles, in the order of the source pixels.
            const Span &sy = ys[size_t(t)];
            std::array<const quint8 *, 4> lines{};
            std::vector<const quint8 *> more;
            const quint8 **rows = lines.data();
            if (sy.weights.size() > lines.size()) {
                more.resize(sy.weights.size());
                rows = more.data();
            }
            for (size_t j = 0; j < sy.weights.size(); ++j)
                rows[j] = src.row(sy.first + qint32(j));
            for (qint32 tx = 0; tx < cw; ++tx) {
                const Span &sx = xs[size_t(tx)];
                double rs = 0, gs = 0, bs = 0, area = 0;
                for (size_t j = 0; j < sy.weights.size(); ++j) {
                    const double wy = sy.weights[j];
                    const quint8 *line = rows[j] + sx.first;
                    for (size_t i = 0; i < sx.weights.size(); ++i) {
                        const double wx = sx.weights[i];
                        rs += line[i] * wx * wy;
                        gs += line[sw + i] * wx * wy;
                        bs += line[2 * sw + i] * wx * wy;
                        area += wx * wy;
                    }
                }
                if (area > 0) {
                    r[tx] = quint8(std::lround(rs / area));
                    g[tx] = quint8(std::lround(gs / area));
                    b[tx] = quint8(std::lround(bs / area));
                } else {
                    r[tx] = g[tx] = b[tx] = 0;
                }
            }
        }
        for (int p = 0; p < 3; ++p)
            std::fill(out[p] + cw, out[p] + pw, out[p][cw - 1]);
    }
};

} // namespace

qint32 cJpeg::SampleRows(qint32 lWidth, qint32 lHeight, const RowReader &readRow)
{
    m_precision = 8;
    m_height = lHeight;
    m_width = lWidth;
    // A frame header holds 16-bit sizes; no pixels is no working bitmap.
    if (lWidth < 1 || lHeight < 1 || lWidth > 65535 || lHeight > 65535 ||
        qint64(lWidth) * lHeight > qint64(64) * 1024 * 1024)
        return 1;
    // Each component: its stretch of the source, and the quantisation factors, limits and
    // zig-zag places in the transposed order of the transform; every value is kept within the
    // categories baseline coding has.
    struct Work {
        Stretch stretch;
        alignas(16) double factor[64], lim[64];
        int source[64];  // zig-zag place z takes transposed value source[z]
    };
    std::vector<Work> work;
    work.reserve(m_comp.size());
    for (size_t i = 0; i < m_comp.size(); ++i) {
        Component &comp = m_comp[i];
        comp.id = qint32(i) + 1;
        const qint32 cw = qint32((qint64(comp.H) * lWidth + m_hmax - 1) / m_hmax);
        const qint32 ch = qint32((qint64(comp.V) * lHeight + m_vmax - 1) / m_vmax);
        comp.pw = (cw + 7) & ~7;
        comp.ph = (ch + 7) & ~7;
        comp.data.clear();
        comp.data.resize(size_t(comp.pw) * comp.ph);
        comp.sampled = false;
        Work &wk = work.emplace_back(Work{Stretch(lWidth, lHeight, cw, ch), {}, {}, {}});
        const QTable &qt = m_qt[comp.tq];
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                const int z = m_zz[8 * r + c];
                wk.source[z] = 8 * c + r;
                wk.factor[8 * c + r] = double(qt.factors[z]);
                wk.lim[8 * c + r] = z == 0 ? 2047 : 1023;
            }
    }
    // The picture goes by bands of one row of units: each component's block rows of the band
    // are rendered from the source rows they cover (the last sample row repeated below the
    // picture), transformed and quantised. The source is read here, in order, a group of bands
    // at a time; the group's bands are then worked on several threads, each band writing its own
    // blocks. Source rows no later band reads are let go.
    SourceRows src(lWidth, lHeight, readRow);
    const qint32 bands = (lHeight + 8 * m_vmax - 1) / (8 * m_vmax);
    // The lowest and the highest source row band b reads.
    const auto rowsOf = [&](qint32 b) {
        qint32 lowest = lHeight, highest = -1;
        for (size_t i = 0; i < m_comp.size(); ++i) {
            const Stretch &st = work[i].stretch;
            const qint32 first = 8 * m_comp[i].V * b;
            if (first >= m_comp[i].ph)
                continue;
            const qint32 last = std::min(8 * m_comp[i].V * (b + 1), m_comp[i].ph) - 1;
            lowest = std::min(lowest, st.firstRow(std::min(first, st.ch - 1)));
            highest = std::max(highest, st.lastRow(std::min(last, st.ch - 1)));
        }
        return std::pair{lowest, std::min(highest, lHeight - 1)};
    };
    const auto bandWork = [&](qint32 b, std::vector<quint8> &band, std::vector<float> &strip) {
        const Stretch *rendered = nullptr;
        for (size_t i = 0; i < m_comp.size(); ++i) {
            Component &comp = m_comp[i];
            const Work &wk = work[i];
            const qint32 pw = comp.pw;
            const qint32 firstBlockRow = comp.V * b, endBlockRow = std::min(comp.V * (b + 1), comp.ph / 8);
            if (firstBlockRow >= endBlockRow)
                continue;
            const qint32 rows = 8 * (endBlockRow - firstBlockRow);
            const size_t rowBytes = 3 * size_t(pw);
            if (!rendered || !(*rendered == wk.stretch)) {
                band.resize(size_t(rows) * rowBytes);
                for (qint32 r = 0; r < rows; ++r) {
                    quint8 *line = band.data() + size_t(r) * rowBytes;
                    const qint32 t = std::min(8 * firstBlockRow + r, wk.stretch.ch - 1);
                    wk.stretch.render(t, src, pw, line, line + pw, line + 2 * size_t(pw));
                }
                rendered = &wk.stretch;
            }
            qint16 *out = comp.data.data() + size_t(firstBlockRow) * size_t(pw / 8) * 64;
            strip.resize(size_t(pw) * 8);
            for (qint32 by = 0; by < rows; by += 8) {
                // Eight rows of samples in the component's colour conversion, four at a time (pw
                // is a multiple of 8).
                for (int r = 0; r < 8; ++r) {
                    const quint8 *R = band.data() + size_t(by + r) * rowBytes, *G = R + pw, *B = G + pw;
                    float *o = strip.data() + size_t(r) * size_t(pw);
                    for (qint32 x = 0; x < pw; x += 4) {
                        const F4 fr = floats4(R + x), fg = floats4(G + x), fb = floats4(B + x);
                        F4 v;
                        if (i == 0)
                            v = 0.299f * fr + 0.587f * fg + 0.114f * fb - 128.0f;
                        else if (i == 1)
                            v = -0.16874f * fr - 0.33126f * fg + 0.5f * fb;
                        else
                            v = 0.5f * fr - 0.41869f * fg - 0.08131f * fb;
                        std::memcpy(o + x, &v, sizeof v);
                    }
                }
                for (qint32 bx = 0; bx < pw; bx += 8) {
                    alignas(16) float blk[64], coef[64];
                    for (int r = 0; r < 8; ++r)
                        std::memcpy(blk + 8 * r, strip.data() + size_t(r) * size_t(pw) + size_t(bx), 8 * sizeof(float));
                    fdctTransposed(blk, coef);
                    alignas(16) qint16 q[64];
                    quantise(coef, wk.factor, wk.lim, q);
                    for (int z = 0; z < 64; ++z)
                        out[z] = q[wk.source[z]];
                    out += 64;
                }
            }
        }
    };
    // Small pictures stay on this thread; a large one takes up to eight.
    const qint64 pixels = qint64(lWidth) * lHeight;
    const int threads = pixels < 512 * 1024 ? 1 : int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    const qint32 group = threads == 1 ? 1 : 2 * threads;
    std::vector<std::vector<quint8>> bandsOf(static_cast<size_t>(threads));
    std::vector<std::vector<float>> stripsOf(static_cast<size_t>(threads));
    // The highest source row the bands of the group from g read.
    const auto highestOf = [&](qint32 g) {
        qint32 highest = -1;
        for (qint32 b = g; b < std::min(bands, g + group); ++b)
            highest = std::max(highest, rowsOf(b).second);
        return highest;
    };
    for (qint32 g = 0; g < bands; g += group) {
        const qint32 end = std::min(bands, g + group);
        src.dropBelow(rowsOf(g).first);
        src.readTo(highestOf(g));
        if (threads == 1 || end - g == 1) {
            for (qint32 b = g; b < end; ++b)
                bandWork(b, bandsOf[0], stripsOf[0]);
            continue;
        }
        // The other threads start on the group while this one reads the next group's rows.
        std::atomic<qint32> next{g};
        const auto worker = [&](size_t t) {
            for (qint32 b; (b = next.fetch_add(1)) < end;)
                bandWork(b, bandsOf[t], stripsOf[t]);
        };
        std::vector<std::thread> pool;
        const int used = std::min<int>(threads, end - g);
        for (int t = 1; t < used; ++t)
            pool.emplace_back(worker, size_t(t));
        std::exception_ptr fault;
        try {
            if (end < bands)
                src.readTo(highestOf(end));
        } catch (...) {
            fault = std::current_exception();
            next = end;
        }
        worker(0);
        for (std::thread &t : pool)
            t.join();
        if (fault)
            std::rethrow_exception(fault);
    }
    for (Component &comp : m_comp)
        comp.sampled = true;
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

qint64 cJpeg::unitsOf(const Scan &scan) const
{
    if (!scan.interleaved) {
        const Component &comp = m_comp[size_t(scan.comps.front())];
        return qint64(comp.pw / 8) * (comp.ph / 8);
    }
    const qint64 mcuCols = (m_width + 8 * m_hmax - 1) / (8 * m_hmax);
    const qint64 mcuRows = (m_height + 8 * m_vmax - 1) / (8 * m_vmax);
    return mcuCols * mcuRows;
}

// Visits the blocks of units first ... end - 1 of a scan in coding order: visit(component,
// block), a null block being a dummy block of an interleaved scan.
template <typename Visit>
void cJpeg::visitUnits(const Scan &scan, qint64 first, qint64 end, Visit &&visit) const
{
    if (!scan.interleaved) {
        const int c = scan.comps.front();
        const qint16 *blk = m_comp[size_t(c)].data.data() + 64 * size_t(first);
        for (qint64 n = first; n < end; ++n, blk += 64)
            visit(c, blk);
        return;
    }
    const qint32 mcuCols = (m_width + 8 * m_hmax - 1) / (8 * m_hmax);
    for (qint64 u = first; u < end; ++u) {
        const qint32 y = qint32(u / mcuCols), x = qint32(u % mcuCols);
        for (int c : scan.comps) {
            const Component &comp = m_comp[size_t(c)];
            const qint32 cols = comp.pw / 8, rows = comp.ph / 8;
            for (qint32 k = 0; k < comp.V; ++k)
                for (qint32 j = 0; j < comp.H; ++j) {
                    const qint32 br = y * comp.V + k, bc = x * comp.H + j;
                    visit(c, (bc >= cols || br >= rows)
                                 ? nullptr
                                 : comp.data.data() + (size_t(br) * size_t(cols) + size_t(bc)) * 64);
                }
        }
    }
}

namespace {

// Runs work(part) for parts 0 ... parts - 1 on up to threads threads, this one among them; the
// first fault of any part is raised here once all are done.
template <typename Work>
void runParts(int parts, int threads, const Work &work)
{
    std::atomic<int> next{0};
    std::exception_ptr fault;
    std::mutex faultLock;
    const auto worker = [&] {
        for (int p; (p = next.fetch_add(1)) < parts;) {
            try {
                work(p);
            } catch (...) {
                const std::lock_guard<std::mutex> hold(faultLock);
                if (!fault)
                    fault = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < std::min(threads, parts); ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread &t : pool)
        t.join();
    if (fault)
        std::rethrow_exception(fault);
}

} // namespace

// A scan cut into parts for its threads (one part for a small picture), each with the DC
// values its first blocks are coded against: the last real block of each component before it.
std::vector<cJpeg::Part> cJpeg::partsOf(const Scan &scan, int &threads) const
{
    const qint64 units = unitsOf(scan);
    qint64 blocks = 0;
    for (int c : scan.comps)
        blocks += qint64(m_comp[size_t(c)].pw / 8) * (m_comp[size_t(c)].ph / 8);
    threads = blocks < 8192 ? 1 : int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    const qint64 count = std::min<qint64>(units, threads == 1 ? 1 : 4 * threads);
    std::vector<Part> parts(static_cast<size_t>(count));
    for (qint64 p = 0; p < count; ++p) {
        Part &part = parts[size_t(p)];
        part.first = units * p / count;
        part.end = units * (p + 1) / count;
        part.pred.assign(m_comp.size(), 0);
        std::vector<bool> found(m_comp.size(), false);
        size_t left = scan.comps.size();
        std::vector<const qint16 *> last(m_comp.size());
        for (qint64 u = part.first - 1; u >= 0 && left > 0; --u) {
            std::fill(last.begin(), last.end(), nullptr);
            visitUnits(scan, u, u + 1, [&](int c, const qint16 *blk) {
                if (blk)
                    last[size_t(c)] = blk;
            });
            for (int c : scan.comps)
                if (!found[size_t(c)] && last[size_t(c)]) {
                    part.pred[size_t(c)] = last[size_t(c)][0];
                    found[size_t(c)] = true;
                    --left;
                }
        }
    }
    return parts;
}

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

// A byte of the entropy-coded data, an FF followed by 00.
inline void cJpeg::putStuffed(quint8 byte)
{
    if (m_pos + 2 > m_buf.size()) {
        putByte(byte);
        if (byte == 0xFF)
            putByte(0);
        return;
    }
    char *out = m_buf.data();
    out[m_pos++] = char(byte);
    if (byte == 0xFF)
        out[m_pos++] = 0;
}

// Bits go most significant first into the accumulator; every full byte is stored stuffed.
inline void cJpeg::putBits(quint32 value, int n)
{
    m_bits = (m_bits << n) | (value & ((quint32(1) << n) - 1));
    m_bitCount += n;
    while (m_bitCount >= 8) {
        m_bitCount -= 8;
        const quint8 byte = quint8(m_bits >> m_bitCount);
        putStuffed(byte);
    }
}

// Whole bytes of bits after those pending, each stored as putBits would.
void cJpeg::putStream(const quint8 *bytes, size_t n)
{
    const int k = m_bitCount;
    const quint32 low = (quint32(1) << k) - 1;
    quint32 carry = quint32(m_bits) & low;
    for (size_t i = 0; i < n; ++i) {
        const quint8 byte = quint8((carry << (8 - k)) | (bytes[i] >> k));
        carry = bytes[i] & low;
        putStuffed(byte);
    }
    m_bits = carry;
}

// The byte being filled gets 1 bits to its end; an empty one is not stored.
void cJpeg::flushBits()
{
    if (m_bitCount > 0)
        putBits(0xFF, 8 - m_bitCount);
    m_bits = 0;
    m_bitCount = 0;
}

namespace {

// The bits of a part of a scan, most significant first, stored four bytes at a time with no
// byte stuffed.
class PartBits {
public:
    explicit PartBits(std::vector<quint8> &bytes) : m_bytes(bytes) {}

    // n <= 27.
    void put(quint32 value, int n)
    {
        m_acc = (m_acc << n) | (value & ((quint32(1) << n) - 1));
        m_count += n;
        if (m_count < 32)
            return;
        m_count -= 32;
        if (m_pos + 4 > m_bytes.size())
            m_bytes.resize(std::max<size_t>(4096, 2 * m_bytes.size()));
        const quint32 word = quint32(m_acc >> m_count);
        quint8 *out = m_bytes.data() + m_pos;
        out[0] = quint8(word >> 24);
        out[1] = quint8(word >> 16);
        out[2] = quint8(word >> 8);
        out[3] = quint8(word);
        m_pos += 4;
    }
    // Whole bytes stored; the last bits (fewer than 8) left as the tail.
    size_t finish(quint32 &tail, int &tailBits)
    {
        while (m_count >= 8) {
            m_count -= 8;
            if (m_pos + 1 > m_bytes.size())
                m_bytes.resize(std::max<size_t>(4096, 2 * m_bytes.size()));
            m_bytes[m_pos++] = quint8(m_acc >> m_count);
        }
        tail = quint32(m_acc) & ((quint32(1) << m_count) - 1);
        tailBits = m_count;
        return m_pos;
    }

private:
    std::vector<quint8> &m_bytes;
    size_t m_pos = 0;
    quint64 m_acc = 0;
    int m_count = 0;
};

// The bit count of a value's magnitude (0 for 0).
inline int category(qint32 v)
{
    return int(std::bit_width(quint32(v < 0 ? -v : v)));
}

// Bit z set for every nonzero coefficient of a block.
inline quint64 nonzeroMask(const qint16 *blk)
{
    quint64 mask = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < 8; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(blk + 8 * i));
        const __m128i isZero = _mm_packs_epi16(_mm_cmpeq_epi16(v, zero), zero);
        mask |= quint64(~_mm_movemask_epi8(isZero) & 0xFF) << (8 * i);
    }
#else
    for (int z = 0; z < 64; ++z)
        mask |= quint64(blk[z] != 0) << z;
#endif
    return mask;
}

[[noreturn, gnu::noinline, gnu::cold]] void badHuffmanTable() { fail("Bad Huffman Table"); }

} // namespace

// A part's symbols counted: the DC differences and the AC run and size symbols of each table
// (dummy blocks count a DC difference of 0 only).
void cJpeg::countPart(const Scan &scan, Part &part) const
{
    std::vector<qint32> pred = part.pred;
    visitUnits(scan, part.first, part.end, [&](int c, const qint16 *blk) {
        const size_t t = c == 0 ? 0 : 1;
        if (!blk) {
            ++part.dc[t][0];
            part.dummies[t] = true;
            return;
        }
        ++part.dc[t][size_t(category(blk[0] - pred[size_t(c)]))];
        pred[size_t(c)] = blk[0];
        std::array<qint64, 257> &f = part.ac[t];
        quint64 mask = nonzeroMask(blk) & ~quint64(1);
        int last = 0;
        while (mask) {
            const int z = std::countr_zero(mask);
            mask &= mask - 1;
            const int run = z - last - 1;
            f[0xF0] += run >> 4;
            ++f[size_t((run & 15) * 16 + category(blk[z]))];
            last = z;
        }
        if (last < 63)
            ++f[0];
    });
}

// A part's blocks coded with the tables of their components.
void cJpeg::codePart(const Scan &scan, Part &part) const
{
    // Room for the bits its counts give (a dummy block's end of block makes it grow).
    qint64 bits = 0;
    std::array<bool, 2> counted{};
    for (int c : scan.comps) {
        const size_t t = c == 0 ? 0 : 1;
        if (!std::exchange(counted[t], true))
            bits += shareBits(part.dc[t], m_dc[t], true) + shareBits(part.ac[t], m_ac[t], false);
    }
    part.bytes.resize(size_t(bits / 8) + 64);
    PartBits out(part.bytes);
    const auto putCode = [&out](const HTable &t, int symbol, quint32 bits = 0, int n = 0) {
        const qint32 code = t.code[symbol];
        if (code < 0)
            badHuffmanTable();
        out.put((quint32(code) << n) | (bits & ((quint32(1) << n) - 1)), t.len[symbol] + n);
    };
    std::vector<qint32> pred = part.pred;
    visitUnits(scan, part.first, part.end, [&](int c, const qint16 *blk) {
        const int t = c == 0 ? 0 : 1;
        const HTable &dc = m_dc[t], &ac = m_ac[t];
        qint32 &p = pred[size_t(c)];
        const qint32 d = blk ? blk[0] : p;
        const qint32 diff = d - p;
        p = d;
        const int cat = category(diff);
        putCode(dc, cat, quint32(diff < 0 ? diff - 1 : diff), cat);
        if (!blk) {
            putCode(ac, 0x00);
            return;
        }
        // The nonzero coefficients in zig-zag order, each after the zeros before it.
        quint64 mask = nonzeroMask(blk) & ~quint64(1);
        int last = 0;
        while (mask) {
            const int z = std::countr_zero(mask);
            mask &= mask - 1;
            int run = z - last - 1;
            for (; run >= 16; run -= 16)
                putCode(ac, 0xF0);
            const qint32 v = blk[z];
            const int cv = category(v);
            putCode(ac, run * 16 + cv, quint32(v < 0 ? v - 1 : v), cv);
            last = z;
        }
        if (last < 63)
            putCode(ac, 0x00);
    });
    part.size = out.finish(part.tail, part.tailBits);
}

void cJpeg::writeScan(const Scan &scan, std::vector<Part> &parts, int threads)
{
    const int n = int(scan.comps.size());
    putWord(0xFFDA);
    putWord(6 + 2 * n);
    putByte(quint8(n));
    for (int c : scan.comps) {
        const int t = c == 0 ? 0 : 1;
        putByte(quint8(m_comp[size_t(c)].id));
        putByte(quint8(t * 16 + t));
    }
    putByte(0);
    putByte(63);
    putByte(0);
    m_bits = 0;
    m_bitCount = 0;
    // The parts are coded side by side and joined in order, each byte stuffed as it is stored.
    runParts(int(parts.size()), threads, [&](int p) { codePart(scan, parts[size_t(p)]); });
    for (Part &part : parts) {
        putStream(part.bytes.data(), part.size);
        if (part.tailBits > 0)
            putBits(part.tail, part.tailBits);
        part.bytes = {};
    }
    flushBits();
}

void cJpeg::CreateArray(QByteArray &arr)
{
    if (m_comp.empty() || !m_comp[0].sampled)
        Vb::raise(9);
    const std::vector<Scan> scans = groupScans();
    // Each scan's symbols are counted in its parts on several threads, and summed by table.
    std::vector<std::vector<Part>> partsOfScan;
    std::vector<int> threadsOfScan;
    std::array<std::array<qint64, 257>, 2> dcf{}, acf{};
    std::array<bool, 2> dummies{};
    for (const Scan &s : scans) {
        int threads = 1;
        std::vector<Part> parts = partsOf(s, threads);
        runParts(int(parts.size()), threads, [&](int p) { countPart(s, parts[size_t(p)]); });
        for (const Part &part : parts)
            for (size_t t = 0; t < 2; ++t) {
                for (size_t k = 0; k < 257; ++k) {
                    dcf[t][k] += part.dc[t][k];
                    acf[t][k] += part.ac[t][k];
                }
                dummies[t] = dummies[t] || part.dummies[t];
            }
        partsOfScan.push_back(std::move(parts));
        threadsOfScan.push_back(threads);
    }
    qint64 totalBits = 0;
    for (size_t id = 0; id < 2; ++id) {
        bool any = false;
        for (int c = 0; c < int(m_comp.size()); ++c)
            any = any || (c == 0 ? 0u : 1u) == id;
        if (!any)
            continue;
        // Dummy blocks are coded with the end-of-block symbol: it must have a code.
        if (dummies[id] && acf[id][0] == 0)
            acf[id][0] = 1;
        buildTable(dcf[id], 11, m_dc[id]);
        totalBits += shareBits(dcf[id], m_dc[id], true);
        buildTable(acf[id], 255, m_ac[id]);
        totalBits += shareBits(acf[id], m_ac[id], false);
    }
    const qint64 estimate = (totalBits + 7) / 8;
    const qint64 n = qint64(roundEven(estimate * 1.3 + 1000 + m_comment.size()));
    m_buf = QByteArray(n + 1, '\0');
    m_pos = 0;
    m_bits = 0;
    m_bitCount = 0;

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
    for (size_t s = 0; s < scans.size(); ++s)
        writeScan(scans[s], partsOfScan[s], threadsOfScan[s]);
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
