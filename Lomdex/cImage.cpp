/*
 * Holds an uncompressed bitmap in memory in the Windows DIB layout: rows bottom-up and padded to
 * four bytes, with a colour table at depths of 8 bits or less. Create sets up blank storage and a
 * grey table, and the loaders, copies and transforms start from it, directly or through derived.
 * Pixel traffic then mostly passes through pixel and setPixel, which hide the depth and match
 * colours to the table. Loading checks a BMP's header against its length and the declared size
 * against a limit before anything is decoded. The m_valid flag tells whether m_bits matches the
 * stored size.
 */
#include "Lomdex/cImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
// The largest pixel memory an image may take (a photo never comes near it).
constexpr qint64 kMaxBytes = qint64(512) * 1024 * 1024;

bool validDepth(qint16 bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24; }

// Both writers overwrite bytes in place and never grow the array, so b must already reach past the
// field being written.
void put16(QByteArray &b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void put32(QByteArray &b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }
} // namespace

// Bytes in one row, rounded up to a multiple of four. At 24 bits a width of 5 needs 15 bytes and
// gets (15 + 3) & ~3 = 16; at 1 bit a width of 33 needs 5 bytes and gets 8. Each row offset in
// this class depends on this figure.
qint32 cImage::bytesPerScanLine(qint32 width, qint16 bitCount)
{
    switch (bitCount) {
    case 1: return ((width - 1) / 8 + 4) & ~3;
    case 4: return ((width - 1) / 2 + 4) & ~3;
    case 8: return (width + 3) & ~3;
    default: return (3 * width + 3) & ~3;
    }
}

// Width, height, depth and colour table keep their old values here, so m_valid must be tested
// before they are used to address m_bits.
void cImage::release()
{
    m_valid = false;
    m_bits.clear();
}

// Drops the old image before checking the new one, so a refusal leaves the object without a
// picture. On success the pixels are all zero: black at 24 bits, index 0 at the other depths.
bool cImage::Create(qint32 lWidth, qint32 lHeight, qint16 iBitCount)
{
    release();
    if (!validDepth(iBitCount))
        return false;
    m_width = lWidth;
    m_height = lHeight;
    m_bitCount = iBitCount;
    m_table.clear();
    // The default table is an even grey ramp with one entry per possible index. At 4 bits m is 15,
    // so entry i is grey 17 * i, from 0 to 255; at 1 bit the entries are black and white. Callers
    // wanting other colours replace entries afterwards.
    if (iBitCount != 24) {
        const int m = (1 << iBitCount) - 1;
        for (int i = 0; i <= m; ++i) {
            const int g = int(std::lround(i * 255.0 / m));
            m_table << qRgb(g, g, g);
        }
    }
    // The section itself: no pixels or too many is a refused bitmap.
    const qint64 size = qint64(BytesPerScanLine()) * lHeight;
    // Both the sides and the total are limited: 20000 by 20000 at 24 bits has acceptable sides but
    // needs 1.2 billion bytes, so it is refused.
    if (lWidth < 1 || lHeight < 1 || lWidth > 65535 || lHeight > 65535 || size > kMaxBytes)
        return false;
    m_bits = QByteArray(size, '\0');
    m_valid = true;
    return true;
}

// Coordinates outside the image, or an image without pixels, read as black. The copying code
// relies on this when a source area hangs over the edge.
QRgb cImage::pixel(qint32 x, qint32 y) const
{
    if (!m_valid || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return qRgb(0, 0, 0);
    // y counts from the top while row 0 in memory is the bottom one, hence the reversed row
    // number.
    const uchar *line = reinterpret_cast<const uchar *>(m_bits.constData()) +
                        qint64(m_height - 1 - y) * BytesPerScanLine();
    int index = 0;
    switch (m_bitCount) {
    // The leftmost pixel sits in the highest bit: x = 10 is in byte 1, shifted right by 5. At 4
    // bits the even x takes the high half of the byte.
    case 1: index = (line[x >> 3] >> (7 - (x & 7))) & 1; break;
    case 4: index = (x & 1) ? (line[x >> 1] & 0x0F) : (line[x >> 1] >> 4); break;
    case 8: index = line[x]; break;
    default: {
        const uchar *p = line + 3 * x;
        // Bytes are stored blue, green, red.
        return qRgb(p[2], p[1], p[0]);
    }
    }
    return index < m_table.size() ? m_table.at(index) : qRgb(0, 0, 0);
}

// Fills three separate channel arrays with n pixels starting at x, which may lie partly or wholly
// outside the image. With a width of 4, x = -2 and n = 8, the result is two black, the four pixels
// of the row, then two black. The 64-bit sums keep x + i from overflowing.
void cImage::rgbRow(qint32 x, qint32 y, qint32 n, uchar *red, uchar *green, uchar *blue) const
{
    qint32 i = 0;
    if (m_valid && m_bitCount == 24 && y >= 0 && y < m_height) {
        const uchar *line = reinterpret_cast<const uchar *>(m_bits.constData()) +
                            qint64(m_height - 1 - y) * BytesPerScanLine();
        // Black before the image, the row's bytes, black after it.
        for (; i < n && qint64(x) + i < 0; ++i)
            red[i] = green[i] = blue[i] = 0;
        for (; i < n && qint64(x) + i < m_width; ++i) {
            const uchar *p = line + 3 * (qint64(x) + i);
            blue[i] = p[0];
            green[i] = p[1];
            red[i] = p[2];
        }
    }
    // Takes the part right of a 24-bit row, and the whole run for other depths or a row outside
    // the image; pixel supplies the black.
    for (; i < n; ++i) {
        const QRgb c = pixel(qint32(qint64(x) + i), y);
        red[i] = uchar(qRed(c));
        green[i] = uchar(qGreen(c));
        blue[i] = uchar(qBlue(c));
    }
}

// Smallest squared distance over red, green and blue. Among equal distances the lowest index wins,
// and an exact match ends the search. The starting distance of -1 means nothing has been compared
// yet, and an empty table gives 0.
int cImage::nearestIndex(QRgb color) const
{
    int best = 0;
    long bestDist = -1;
    for (int i = 0; i < m_table.size(); ++i) {
        const QRgb t = m_table.at(i);
        const long dr = qRed(t) - qRed(color), dg = qGreen(t) - qGreen(color), db = qBlue(t) - qBlue(color);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDist < 0 || d < bestDist) {
            bestDist = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return best;
}

// Writes outside the image are ignored. Below 24 bits the colour is replaced by the nearest table
// entry, so the table has to be in place before pixels are drawn.
void cImage::setPixel(qint32 x, qint32 y, QRgb color)
{
    if (!m_valid || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    uchar *line = reinterpret_cast<uchar *>(m_bits.data()) + qint64(m_height - 1 - y) * BytesPerScanLine();
    if (m_bitCount == 24) {
        uchar *p = line + 3 * x;
        p[0] = uchar(qBlue(color));
        p[1] = uchar(qGreen(color));
        p[2] = uchar(qRed(color));
        return;
    }
    const int index = nearestIndex(color);
    switch (m_bitCount) {
    case 1: {
        const uchar bit = uchar(0x80 >> (x & 7));
        // Several pixels share a byte at 1 and 4 bits, so only this pixel's bits change and its
        // neighbours keep theirs.
        line[x >> 3] = index ? (line[x >> 3] | bit) : (line[x >> 3] & ~bit);
        break;
    }
    case 4:
        if (x & 1)
            line[x >> 1] = uchar((line[x >> 1] & 0xF0) | index);
        else
            line[x >> 1] = uchar((line[x >> 1] & 0x0F) | (index << 4));
        break;
    default: line[x] = uchar(index); break;
    }
}

// Replaces entries from the start and returns how many. The table keeps its length: surplus
// entries are dropped, and a short list leaves the tail as it was. Stored indices are untouched,
// so pixels already drawn change colour with their entries.
int cImage::setColorTable(const QList<QRgb> &entries)
{
    if (!m_valid || m_bitCount == 24)
        return 0;
    const int n = std::min<int>(entries.size(), m_table.size());
    for (int i = 0; i < n; ++i)
        m_table[i] = entries.at(i) | 0xFF000000u;
    return n;
}

// Combines a source rectangle with this image pixel by pixel. Targets outside this image are
// skipped, but source points outside src count as black and are still written. The operation works
// on colours, not indices, so images of different depths can be mixed; an unlisted rop acts as a
// plain copy.
void cImage::blitFrom(const cImage &src, qint32 sx, qint32 sy, qint32 w, qint32 h, qint32 dx, qint32 dy, qint32 rop)
{
    if (!m_valid)
        return;
    for (qint32 y = 0; y < h; ++y) {
        const qint32 ty = dy + y;
        if (ty < 0 || ty >= m_height)
            continue;
        for (qint32 x = 0; x < w; ++x) {
            const qint32 tx = dx + x;
            if (tx < 0 || tx >= m_width)
                continue;
            const QRgb s = src.pixel(sx + x, sy + y);
            QRgb out = s;
            if (rop != SRCCOPY) {
                const QRgb d = pixel(tx, ty);
                switch (rop) {
                case SRCPAINT: out = s | d; break;
                case SRCAND: out = s & d; break;
                case SRCINVERT: out = s ^ d; break;
                default: break;
                }
            }
            // The exclusive-or of two opaque colours clears the alpha byte, so it is set again
            // here.
            setPixel(tx, ty, out | 0xFF000000u);
        }
    }
}

// A zero iBitCount asks for the picture's own depth and receives the depth chosen, with 16 raised
// to 24. A depth that Create does not accept, such as 32, makes the copy fail.
bool cImage::CopyStdPicture(const QImage &TheStdPicture, qint16 &iBitCount)
{
    if (TheStdPicture.isNull())
        return false;
    const bool passedZero = iBitCount == 0;
    if (passedZero) {
        const int depth = TheStdPicture.depth();
        iBitCount = qint16(depth == 16 ? 24 : depth);
    }
    if (!Create(TheStdPicture.width(), TheStdPicture.height(), iBitCount))
        return false;
    if (m_bitCount != 24 && passedZero && TheStdPicture.colorCount() > 0) {
        setColorTable(TheStdPicture.colorTable());
        // The picture's own indices into its own colours.
        if (TheStdPicture.colorCount() <= m_table.size()) {
            // Copying indices directly keeps the picture's numbering even when its table holds the
            // same colour twice, where a nearest-colour search would merge both into the first.
            // Create left the bits zero, so at 1 bit only the ones need writing.
            for (qint32 y = 0; y < m_height; ++y) {
                uchar *line = reinterpret_cast<uchar *>(m_bits.data()) + qint64(m_height - 1 - y) * BytesPerScanLine();
                for (qint32 x = 0; x < m_width; ++x) {
                    const int index = TheStdPicture.pixelIndex(x, y);
                    if (m_bitCount == 8)
                        line[x] = uchar(index);
                    else if (m_bitCount == 1 && index)
                        line[x >> 3] |= uchar(0x80 >> (x & 7));
                }
            }
            if (m_bitCount == 8 || m_bitCount == 1)
                return true;
        }
    }
    if (m_bitCount == 24 && (TheStdPicture.format() == QImage::Format_RGB888 ||
                             TheStdPicture.format() == QImage::Format_RGB32 ||
                             TheStdPicture.format() == QImage::Format_ARGB32)) {
        // The colour bytes row by row, as setPixel would store each pixel's colour.
        const bool packed = TheStdPicture.format() == QImage::Format_RGB888;
        for (qint32 y = 0; y < m_height; ++y) {
            const uchar *src = TheStdPicture.constScanLine(y);
            uchar *dst = reinterpret_cast<uchar *>(m_bits.data()) + qint64(m_height - 1 - y) * BytesPerScanLine();
            for (qint32 x = 0; x < m_width; ++x, dst += 3) {
                if (packed) {
                    // Format_RGB888 stores red first, so the outer bytes are swapped; in the other
                    // branch alpha is dropped.
                    dst[0] = src[3 * x + 2], dst[1] = src[3 * x + 1], dst[2] = src[3 * x];
                } else {
                    const QRgb c = reinterpret_cast<const QRgb *>(src)[x];
                    dst[0] = uchar(qBlue(c)), dst[1] = uchar(qGreen(c)), dst[2] = uchar(qRed(c));
                }
            }
        }
        return true;
    }
    // General route for the remaining formats and depths, with colours matched to the current
    // table.
    for (qint32 y = 0; y < m_height; ++y)
        for (qint32 x = 0; x < m_width; ++x)
            setPixel(x, y, TheStdPicture.pixel(x, y));
    return true;
}

// Makes this image a copy of a rectangle of lHDC; a null lHDC gives a blank image of the requested
// size. An explicit iBitCount keeps the grey table from Create, so below 24 bits the colours
// become greys.
bool cImage::CopyHDC(const cImage *lHDC, qint32 lWidth, qint32 lHeight, qint16 iBitCount, qint32 lSrcLeft,
                     qint32 lSrcTop)
{
    QList<QRgb> colours;
    if (iBitCount == 0) {
        if (lHDC)
            colours = lHDC->colorTable().mid(0, 256);
        const int n = int(colours.size());
        // The smallest depth whose table holds the source's colours: 2 colours give 1 bit, 16 give
        // 4, 200 give 8, and no table gives 24.
        iBitCount = n == 0 ? 24 : n <= 2 ? 1 : n <= 16 ? 4 : 8;
    }
    if (!Create(lWidth, lHeight, iBitCount))
        return false;
    // Must come after Create, which resets the table, and before the blit, which matches colours
    // against it.
    if (!colours.isEmpty())
        setColorTable(colours);
    if (lHDC)
        blitFrom(*lHDC, lSrcLeft, lSrcTop, lWidth, lHeight, 0, 0, SRCCOPY);
    return true;
}

// Takes over no more colours than this depth can index. A source with an empty table, as at 24
// bits, gives false and changes nothing.
bool cImage::CopyPalletHDC(const cImage *lHDC)
{
    if (!lHDC || !m_valid || m_bitCount == 24)
        return false;
    const QList<QRgb> entries = lHDC->colorTable().mid(0, 1 << m_bitCount);
    if (entries.isEmpty())
        return false;
    return setColorTable(entries) == entries.size();
}

void cImage::PaintHDC(cImage *lHDC, qint32 lDestLeft, qint32 lDestTop, qint32 eRop) const
{
    if (!lHDC || !m_valid)
        return;
    lHDC->blitFrom(*this, 0, 0, m_width, m_height, lDestLeft, lDestTop, eRop);
}

// A blank image of the given size with this one's depth and colours. The pointer is never null,
// but if Create refuses the size the image behind it is not valid.
std::unique_ptr<cImage> cImage::derived(qint32 w, qint32 h) const
{
    auto out = std::make_unique<cImage>();
    if (out->Create(w, h, m_bitCount) && m_bitCount != 24)
        out->CopyPalletHDC(hDC());
    return out;
}

// Relies on the 256-step grey table that Create makes. The nearest grey to a colour is about the
// plain mean of its channels, without brightness weights: pure red (255, 0, 0) becomes 85.
std::unique_ptr<cImage> cImage::Greyscale() const
{
    auto out = std::make_unique<cImage>();
    out->Create(m_width, m_height, 8);
    PaintHDC(out->hDC(), 0, 0, SRCCOPY);
    return out;
}

std::unique_ptr<cImage> cImage::Resample(qint32 lWidth, qint32 lHeight) const
{
    auto out = derived(lWidth, lHeight);
    // Also guards the divisions below, since Create refuses a width or height under 1.
    if (!out->m_valid || !m_valid)
        return out;
    if (lWidth == m_width && lHeight == m_height) {
        PaintHDC(out.get(), 0, 0, SRCCOPY);
        return out;
    }
    // Area averaging: every target pixel is the mean of the source area it covers.
    const double fx = double(m_width) / lWidth, fy = double(m_height) / lHeight;
    for (qint32 ty = 0; ty < lHeight; ++ty) {
        const double y0 = ty * fy, y1 = (ty + 1) * fy;
        for (qint32 tx = 0; tx < lWidth; ++tx) {
            const double x0 = tx * fx, x1 = (tx + 1) * fx;
            double r = 0, g = 0, b = 0, area = 0;
            for (qint32 sy = qint32(y0); sy < m_height && sy < y1; ++sy) {
                // The share of this source row inside the target's span. Shrinking 3 rows to 2
                // gives fy = 1.5, so the first target row takes row 0 with weight 1 and row 1 with
                // weight 0.5. When enlarging by whole factors, the span lies within one source row
                // and pixels simply repeat.
                const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                if (wy <= 0)
                    continue;
                for (qint32 sx = qint32(x0); sx < m_width && sx < x1; ++sx) {
                    const double wx = std::min<double>(sx + 1, x1) - std::max<double>(sx, x0);
                    if (wx <= 0)
                        continue;
                    const QRgb p = pixel(sx, sy);
                    const double a = wx * wy;
                    r += qRed(p) * a;
                    g += qGreen(p) * a;
                    b += qBlue(p) * a;
                    area += a;
                }
            }
            if (area > 0)
                out->setPixel(tx, ty, qRgb(int(std::lround(r / area)), int(std::lround(g / area)),
                                           int(std::lround(b / area))));
        }
    }
    return out;
}

// Vertical swaps top and bottom; otherwise left and right are swapped.
std::unique_ptr<cImage> cImage::Mirror(bool Vertical) const
{
    auto out = derived(m_width, m_height);
    for (qint32 y = 0; y < m_height; ++y)
        for (qint32 x = 0; x < m_width; ++x)
            out->setPixel(Vertical ? x : m_width - 1 - x, Vertical ? m_height - 1 - y : y, pixel(x, y));
    return out;
}

// Quarter turns counterclockwise: at 90 the top right pixel lands at the top left. Negative angles
// wrap, so -90 acts as 270. Other angles, including 0 and 360, return null, which callers must
// expect.
std::unique_ptr<cImage> cImage::Rotate(qint32 Degrees) const
{
    qint32 d = Degrees % 360;
    if (d < 0)
        d += 360;
    if (d != 90 && d != 180 && d != 270)
        return nullptr;
    const qint32 W = m_width, H = m_height;
    // Quarter turns exchange width and height.
    auto out = d == 180 ? derived(W, H) : derived(H, W);
    for (qint32 y = 0; y < H; ++y)
        for (qint32 x = 0; x < W; ++x) {
            const QRgb p = pixel(x, y);
            if (d == 90)
                out->setPixel(y, W - 1 - x, p);
            else if (d == 180)
                out->setPixel(W - 1 - x, H - 1 - y, p);
            else
                out->setPixel(H - 1 - y, x, p);
        }
    return out;
}

// Writes a file header of 14 bytes, an info header of 40, the table and the pixels. With 256
// colours the pixels start at 14 + 40 + 1024 = 1078. Fields left zero mean no compression and a
// full table for the depth, which matches what Create builds. The positive height declares
// bottom-up rows, so m_bits can be appended unchanged.
QByteArray cImage::toBmp() const
{
    if (!m_valid)
        return {};
    const int colours = int(m_table.size());
    const int offset = 14 + 40 + 4 * colours;
    QByteArray b(offset, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, quint32(offset + m_bits.size()));
    put32(b, 10, quint32(offset));
    put32(b, 14, 40);
    put32(b, 18, quint32(m_width));
    put32(b, 22, quint32(m_height));
    put16(b, 26, 1);
    put16(b, 28, quint16(m_bitCount));
    put32(b, 34, quint32(m_bits.size()));
    for (int i = 0; i < colours; ++i) {
        const QRgb c = m_table.at(i);
        const int at = 54 + 4 * i;
        b[at] = char(qBlue(c));
        b[at + 1] = char(qGreen(c));
        b[at + 2] = char(qRed(c));
    }
    return b + m_bits;
}

// Tells whether the data is long enough for the picture its header declares. Data without the BM
// mark passes, leaving other formats to the image reader.
bool cImage::bmpHoldsPicture(const QByteArray &bytes)
{
    if (!bytes.startsWith("BM"))
        return true;
    const quint64 have = quint64(bytes.size());
    if (have < 14 + 12)
        return false;
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    const quint64 header = qFromLittleEndian<quint32>(b + 14);
    quint64 width = 0, height = 0, bits = 0, compression = 0;
    if (header == 12) {  // BITMAPCOREHEADER: 16-bit sizes
        width = qFromLittleEndian<quint16>(b + 18);
        height = qFromLittleEndian<quint16>(b + 20);
        bits = qFromLittleEndian<quint16>(b + 24);
    } else if (header >= 40 && 14 + header <= have) {
        const qint64 w = qFromLittleEndian<qint32>(b + 18), h = qFromLittleEndian<qint32>(b + 22);
        // A negative height marks top-down rows and only its size matters here. The minimum value
        // is refused because it cannot be negated in 32 bits.
        if (w <= 0 || h == 0 || h == std::numeric_limits<qint32>::min())
            return false;
        width = quint64(w);
        height = quint64(h < 0 ? -h : h);
        bits = qFromLittleEndian<quint16>(b + 28);
        compression = qFromLittleEndian<quint32>(b + 30);
    } else {
        return false;
    }
    if (width == 0 || height == 0 || 14 + header > have)
        return false;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    // The colour table is not subtracted, so this is an upper bound and the test errs towards
    // accepting.
    const quint64 data = have - 14 - header;  // the most the pixels can have
    switch (compression) {
    case 0:    // BI_RGB
    case 3:    // BI_BITFIELDS
    case 6: {  // BI_ALPHABITFIELDS
        const quint64 stride = (width * bits + 31) / 32 * 4;
        // The last row may lack its padding. For 10 by 2 pixels at 24 bits the stride is 32 and
        // the last row 30, so 62 bytes suffice.
        return stride * (height - 1) + (width * bits + 7) / 8 <= data;
    }
    case 1:  // BI_RLE8
    case 2:  // BI_RLE4
        // A run takes two bytes and covers up to 255 pixels, so a byte stands for fewer than 128.
        return width * height <= data * 128;
    default:
        return false;
    }
}

// Returns a null image on any failure. Formats whose reader cannot report a size beforehand are
// refused too.
QImage cImage::readPicture(const QByteArray &bytes, const char *format)
{
    if (!bmpHoldsPicture(bytes))
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    // Tested before read so that an oversized picture is never decoded; the division by 4 allows
    // four bytes per pixel.
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxBytes / 4)
        return {};
    QImage picture;
    if (!reader.read(&picture))
        return {};
    return picture;
}

// The previous image is gone even when loading fails. Other formats the image reader recognises
// are accepted as well.
bool cImage::fromBmp(const QByteArray &bytes)
{
    release();
    QImage picture = readPicture(bytes);
    if (picture.isNull())
        return false;
    // CopyStdPicture would pass on a depth of 32, which Create refuses, so such pictures become
    // 24-bit and lose their alpha.
    if (picture.depth() == 32)
        picture = picture.convertToFormat(QImage::Format_RGB888);
    qint16 bits = 0;
    return CopyStdPicture(picture, bits);
}

// Gives a 32-bit picture whatever the depth here, with table colours resolved; without pixels the
// result is a null image.
QImage cImage::toQImage() const
{
    if (!m_valid)
        return {};
    QImage out(m_width, m_height, QImage::Format_RGB32);
    for (qint32 y = 0; y < m_height; ++y)
        for (qint32 x = 0; x < m_width; ++x)
            out.setPixel(x, y, pixel(x, y));
    return out;
}
