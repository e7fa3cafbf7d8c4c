/*
 * Gets icon pictures out of .ico images, "TICL" icon libraries, PE programs and the desktop's icon
 * theme, and writes the first two formats. A file's first bytes choose the reader, the reader
 * yields .ico images, and icoImage picks the best picture of one and scales it. The readers check
 * offsets and sizes against the bytes they hold and raise a VbError on damage; the functions that
 * return a picture from file bytes turn that into a null image. fileTypeIcon goes from a file's
 * own icon to the theme, which needs a QGuiApplication.
 */
#include "Quenta/IconExtract.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/ShellLink.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <optional>

namespace {

// The longest side accepted from a file. It bounds one decoded picture to 1024 x 1024 pixels of 4
// bytes, 4 MB, whatever the header claims.
constexpr int kMaxIconSide = 1024;
// 64 MB, the limit for a file read whole and also for a single resource inside a program.
constexpr qint64 kMaxIconFile = 64 * 1024 * 1024;

// The one way out of the readers on bad data. It does not return, so the code after a check may
// rely on what was checked.
[[noreturn]] void damaged()
{
    Vb::raise(Vb::errInvalidProcedureCall, QStringLiteral("Файл значков повреждён"));
}

// Reads a little-endian 16-bit value: the bytes 34 12 give 0x1234. Positions outside the array
// raise, so callers need no check of their own for single fields.
quint32 u16at(const QByteArray &b, qsizetype at)
{
    if (at < 0 || at + 2 > b.size())
        damaged();
    return quint32(quint8(b[at])) | (quint32(quint8(b[at + 1])) << 8);
}
// Two 16-bit halves, low one first; the second call checks the upper two bytes.
quint32 u32at(const QByteArray &b, qsizetype at)
{
    return u16at(b, at) | (u16at(b, at + 2) << 16);
}
void put16(QByteArray &o, quint32 v)
{
    o.append(char(v & 0xFF));
    o.append(char((v >> 8) & 0xFF));
}
void put32(QByteArray &o, quint32 v)
{
    put16(o, v & 0xFFFF);
    put16(o, v >> 16);
}

bool isPng(const QByteArray &data)
{
    return data.startsWith("\x89PNG\r\n\x1a\n");
}

// The size in the IHDR chunk of a PNG entry, read before anything is decoded.
bool pngSizeFits(const QByteArray &data)
{
    // 24 bytes are the 8-byte signature, the chunk's length and type of 4 each, and width and
    // height of 4 each. IHDR is by the PNG standard the first chunk, so its type stands at 12.
    if (data.size() < 24 || data.mid(12, 4) != "IHDR")
        return false;
    // PNG numbers are big-endian, unlike the rest of these formats: 00 00 01 00 is 256.
    auto be32 = [&](qsizetype at) {
        return quint32(quint8(data[at])) << 24 | quint32(quint8(data[at + 1])) << 16 |
               quint32(quint8(data[at + 2])) << 8 | quint32(quint8(data[at + 3]));
    };
    const quint32 w = be32(16), h = be32(20);
    return w >= 1 && h >= 1 && w <= kMaxIconSide && h <= kMaxIconSide;
}

// A DIB entry: BITMAPINFOHEADER, palette, XOR bitmap, AND mask (rows bottom-up). Every count
// and size of the header is taken as unsigned and checked in 64 bits against the bytes there.
QImage decodeDib(const QByteArray &d, int *bitCount)
{
    // Sizes are kept in 64 bits throughout, so sums and products of 32-bit header fields cannot
    // wrap round and slip past a check.
    const quint64 have = quint64(d.size());
    const quint64 headerSize = u32at(d, 0);
    if (headerSize < 40 || headerSize > have)
        damaged();
    const qint64 width = qint32(u32at(d, 4));
    const qint64 fullHeight = qint32(u32at(d, 8));
    const int bpp = int(u16at(d, 14));
    const quint32 compression = u32at(d, 16);
    const quint64 colorsUsed = u32at(d, 32);
    // The header's height counts the colour rows and the mask rows together: 64 means a picture of
    // 32 rows. A negative height marks rows stored top-down. Widening to 64 bits beforehand lets
    // even the lowest 32-bit value be negated.
    const qint64 height = (fullHeight < 0 ? -fullHeight : fullHeight) / 2;
    if (width < 1 || height < 1 || width > kMaxIconSide || height > kMaxIconSide)
        damaged();
    const int w = int(width), h = int(height);
    // Uncompressed pixels are accepted, and for 32 bits also the form with channel masks; the
    // masks are skipped, not read.
    if (compression != 0 && !(compression == 3 && bpp == 32))
        damaged();
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        damaged();
    *bitCount = bpp;
    quint64 paletteSize = 0;
    if (bpp <= 8) {
        // A count of 0 means the full palette, 16 colours for 4 bits. Above 8 bits the pixels hold
        // their colours themselves, so the palette size stays 0.
        paletteSize = colorsUsed ? colorsUsed : (quint64(1) << bpp);
        if (paletteSize > 256)
            damaged();
    }
    quint64 pos = headerSize;
    if (compression == 3)
        pos += 12;  // the three channel masks follow a 40-byte header
    // Checked before the loop, so that a false colour count cannot make the list grow.
    if (pos + 4 * paletteSize > have)
        damaged();
    QList<QRgb> palette;
    for (quint64 i = 0; i < paletteSize; ++i) {
        const quint32 q = u32at(d, qsizetype(pos + 4 * i));
        // Palette entries are stored blue, green, red and an unused byte, so in the little-endian
        // number red is in bits 16 to 23.
        palette.append(qRgb((q >> 16) & 0xFF, (q >> 8) & 0xFF, q & 0xFF));
    }
    pos += 4 * paletteSize;
    // Rows are padded to whole 4-byte units. A row 17 pixels wide at 4 bits has 68 bits and takes
    // 12 bytes; its mask row has 17 bits and takes 4.
    const quint64 xorStride = ((quint64(w) * quint64(bpp) + 31) / 32) * 4;
    const quint64 andStride = ((quint64(w) + 31) / 32) * 4;
    const quint64 xorAt = pos;
    if (xorAt + xorStride * quint64(h) > have)
        damaged();
    const quint64 andAt = xorAt + xorStride * quint64(h);
    // A cut-off or absent mask is no damage: the picture then counts as opaque, unless it has
    // alpha of its own.
    const bool hasMask = andAt + andStride * quint64(h) <= have;
    const bool bottomUp = fullHeight > 0;

    QImage img(w, h, QImage::Format_ARGB32);
    bool anyAlpha = false;
    const auto *bytes = reinterpret_cast<const unsigned char *>(d.constData());
    for (int row = 0; row < h; ++row) {
        const int y = bottomUp ? h - 1 - row : row;
        const unsigned char *src = bytes + xorAt + xorStride * quint64(row);
        auto *dst = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            QRgb c = 0;
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                // The leftmost pixel sits in the highest bits. At 4 bits, pixel 2 is in byte 1
                // with shift 4 and pixel 3 in byte 1 with shift 0.
                const int perByte = 8 / bpp;
                const int shift = 8 - bpp * (1 + x % perByte);
                const int idx = (src[x / perByte] >> shift) & ((1 << bpp) - 1);
                // A palette may be shorter than the pixel values allow, so an index beyond its end
                // becomes black.
                c = idx < palette.size() ? palette[idx] : qRgb(0, 0, 0);
                break;
            }
            case 24:
                c = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                break;
            case 32:
                c = qRgba(src[4 * x + 2], src[4 * x + 1], src[4 * x], src[4 * x + 3]);
                // Alpha counts as used once a single pixel has a value other than 0. If all are 0,
                // the picture would be invisible, and the mask below decides instead.
                anyAlpha = anyAlpha || src[4 * x + 3] != 0;
                break;
            }
            dst[x] = bpp == 32 ? c : (c | 0xFF000000u);
        }
    }
    if (bpp == 32 && anyAlpha)
        return img;
    // No alpha of its own: the AND mask decides (bit set = transparent).
    for (int row = 0; row < h; ++row) {
        const int y = bottomUp ? h - 1 - row : row;
        auto *dst = reinterpret_cast<QRgb *>(img.scanLine(y));
        const unsigned char *mask = hasMask ? bytes + andAt + andStride * quint64(row) : nullptr;
        for (int x = 0; x < w; ++x) {
            // The mask has one bit per pixel, highest bit first: pixel 10 is bit 5 of byte 1.
            const bool transparent = mask && ((mask[x / 8] >> (7 - x % 8)) & 1);
            // An opaque pixel gets full alpha here, which also repairs 32-bit pixels whose alpha
            // was 0 throughout.
            dst[x] = transparent ? 0 : (dst[x] | 0xFF000000u);
        }
    }
    return img;
}

// Writes a picture as a 32-bit DIB entry: a 40-byte header, the colour rows and the mask rows,
// both bottom-up. decodeDib reads this layout back.
QByteArray encodeDib(const QImage &picture)
{
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    QByteArray o;
    put32(o, 40);
    put32(o, quint32(w));
    // The height is doubled because it covers the mask as well.
    put32(o, quint32(2 * h));
    put16(o, 1);
    put16(o, 32);
    put32(o, 0);
    put32(o, 0);
    put32(o, 0);
    put32(o, 0);
    put32(o, 0);
    put32(o, 0);
    // Four bytes per pixel make each row a multiple of 4, so colour rows need no padding.
    for (int y = h - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            o.append(char(qBlue(line[x])));
            o.append(char(qGreen(line[x])));
            o.append(char(qRed(line[x])));
            o.append(char(qAlpha(line[x])));
        }
    }
    const int andStride = ((w + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        QByteArray row(andStride, '\0');
        for (int x = 0; x < w; ++x) {
            // Only wholly transparent pixels set their mask bit; partly transparent ones rely on
            // the alpha byte. Pixel 10 sets 0x20 in byte 1.
            if (qAlpha(line[x]) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        o.append(row);
    }
    return o;
}

// --- PE files ----------------------------------------------------------------------------

constexpr quint32 kRtIcon = 3;
// Resource types of the PE format: a group (14) lists the sizes of one icon and refers by id to
// the pictures, which are resources of type 3.
constexpr quint32 kRtGroupIcon = 14;
// A directory of more entries than this is taken as damaged (real programs have a few dozen).
constexpr quint64 kMaxDirectoryEntries = 4096;

// A PE file's sections and its resource directory, every read checked against the file.
class PeFile {
public:
    // Walks the headers once and keeps the section table and the place of the resources. The
    // object refers to the caller's bytes without copying them, so they must outlive it. A program
    // without resources is valid and leaves hasResources() false.
    explicit PeFile(const QByteArray &bytes) : m_b(bytes), m_size(quint64(bytes.size()))
    {
        if (!bytes.startsWith("MZ"))
            damaged();
        // The field at 0x3C of the MZ header gives the offset of the PE header; 24 bytes are its
        // signature and the file header of 20.
        const quint64 pe = u32at(m_b, 0x3C);
        if (pe + 24 > m_size || m_b.mid(qsizetype(pe), 4) != QByteArray("PE\0\0", 4))
            damaged();
        const quint64 sections = u16at(m_b, qsizetype(pe + 6));
        const quint64 optionalSize = u16at(m_b, qsizetype(pe + 20));
        const quint64 optional = pe + 24;
        const quint32 magic = u16at(m_b, qsizetype(optional));
        // The data directories: 96 bytes into a PE32 optional header, 112 into a PE32+ one.
        const quint64 dirs = magic == 0x10B ? 96 : magic == 0x20B ? 112 : 0;
        if (!dirs || optionalSize < dirs || optional + optionalSize > m_size)
            damaged();
        // The number of data directories is the last field before the directories themselves.
        const quint64 dirCount = u32at(m_b, qsizetype(optional + dirs - 4));
        const quint64 table = optional + optionalSize;
        if (table + sections * 40 > m_size)
            damaged();
        // Section headers are 40 bytes long and follow the optional header. Taken from each are
        // its address in the image, the size of its raw data and the raw data's offset in the
        // file.
        for (quint64 i = 0; i < sections; ++i) {
            const qsizetype at = qsizetype(table + 40 * i);
            m_sections.append({u32at(m_b, at + 12), u32at(m_b, at + 16), u32at(m_b, at + 20)});
        }
        // Directory 2: the resources; none is a program without icons.
        if (dirCount < 3 || optionalSize < dirs + 3 * 8)
            return;
        // Directories are 8 bytes each, address and size, so the third one starts 16 bytes in.
        const quint32 rva = u32at(m_b, qsizetype(optional + dirs + 16));
        if (rva == 0)
            return;
        m_rsrcRva = rva;
        // Asking for 16 bytes makes sure the root directory's header is there. m_rsrcEnd becomes
        // the end of that section's data, the border for all later directory reads.
        m_rsrc = fileOffset(rva, 16, &m_rsrcEnd);
    }

    bool hasResources() const { return m_rsrcRva != 0; }

    // One row of a resource directory, known either by a name or by a number; offset leads to a
    // further directory or to a data entry, as directory tells.
    struct Entry {
        bool named = false;
        quint32 id = 0;
        QString name;
        bool directory = false;
        quint64 offset = 0;  // from the start of the resource directory
    };
    // The entries of the directory at an offset from the start of the resource directory.
    QList<Entry> directory(quint64 at) const
    {
        const quint64 start = m_rsrc + at;
        // The offset itself is tested as well as the end, with 16 bytes needed for the directory's
        // header.
        if (at > m_rsrcEnd - m_rsrc || start + 16 > m_rsrcEnd)
            damaged();
        // The header counts named and numbered entries separately; the rows of 8 bytes follow one
        // another in a single table.
        const quint64 count = quint64(u16at(m_b, qsizetype(start + 12))) + u16at(m_b, qsizetype(start + 14));
        if (count > kMaxDirectoryEntries || start + 16 + 8 * count > m_rsrcEnd)
            damaged();
        QList<Entry> out;
        for (quint64 i = 0; i < count; ++i) {
            const qsizetype e = qsizetype(start + 16 + 8 * i);
            const quint32 name = u32at(m_b, e), data = u32at(m_b, e + 4);
            Entry entry;
            // The top bit of the first field tells a name from a number, the top bit of the second
            // a directory from data. The other 31 bits are the offset.
            entry.named = (name & 0x80000000u) != 0;
            if (entry.named)
                entry.name = nameAt(name & 0x7FFFFFFFu);
            else
                entry.id = name;
            entry.directory = (data & 0x80000000u) != 0;
            entry.offset = data & 0x7FFFFFFFu;
            out.append(entry);
        }
        return out;
    }
    // The bytes of the data entry at an offset from the start of the resource directory.
    QByteArray data(quint64 at) const
    {
        const quint64 start = m_rsrc + at;
        if (at > m_rsrcEnd - m_rsrc || start + 16 > m_rsrcEnd)
            damaged();
        // Unlike the offsets in the directory, the address here is one of the loaded image, so it
        // has to go through fileOffset and may lie in another section.
        const quint32 rva = u32at(m_b, qsizetype(start)), size = u32at(m_b, qsizetype(start + 4));
        if (size > quint64(kMaxIconFile))
            damaged();
        return m_b.mid(qsizetype(fileOffset(rva, size, nullptr)), qsizetype(size));
    }

private:
    struct Section {
        quint32 va, rawSize, rawOffset;
    };
    // The file offset of size bytes at an address of the image, inside one section's raw data.
    quint64 fileOffset(quint32 rva, quint64 size, quint64 *sectionEnd) const
    {
        for (const Section &s : m_sections) {
            // The first test makes sure the subtraction cannot go below zero.
            if (rva < s.va || quint64(rva) - s.va >= s.rawSize)
                continue;
            const quint64 off = quint64(s.rawOffset) + (rva - s.va);
            // A section may claim more raw data than the file holds, so the end is cut to the
            // file's size.
            const quint64 end = std::min<quint64>(quint64(s.rawOffset) + s.rawSize, m_size);
            if (off + size > end)
                damaged();
            if (sectionEnd)
                *sectionEnd = end;
            return off;
        }
        damaged();
    }
    // A name of the directory: a 16-bit length and UTF-16 characters.
    QString nameAt(quint64 at) const
    {
        const quint64 start = m_rsrc + at;
        if (at > m_rsrcEnd - m_rsrc || start + 2 > m_rsrcEnd)
            damaged();
        const quint64 n = u16at(m_b, qsizetype(start));
        if (start + 2 + 2 * n > m_rsrcEnd)
            damaged();
        QString out;
        for (quint64 i = 0; i < n; ++i)
            out.append(QChar(char16_t(u16at(m_b, qsizetype(start + 2 + 2 * i)))));
        return out;
    }

    const QByteArray &m_b;
    quint64 m_size;
    QList<Section> m_sections;
    quint32 m_rsrcRva = 0;
    quint64 m_rsrc = 0, m_rsrcEnd = 0;
};

// The offset of the first data entry under a name entry (its first language).
std::optional<quint64> firstLanguage(const QList<PeFile::Entry> &languages)
{
    // A language row that is itself a directory is passed over; no data row at all gives nullopt.
    for (const PeFile::Entry &l : languages)
        if (!l.directory)
            return l.offset;
    return std::nullopt;
}

// An empty array stands for a file that cannot be opened, is too large or has no bytes; iconOfFile
// finds no known format in it and gives a null image.
QByteArray readSmallFile(const QString &native)
{
    QFile f(native);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxIconFile)
        return {};
    return f.readAll();
}

// Prepares the icon theme once per process, through the static's initialiser. Folders already in
// the search path keep their place and new ones go behind them, without duplicates.
void ensureTheme()
{
    static const bool done = [] {
        // The freedesktop icon folders, also where the platform plugin names none (offscreen).
        QStringList paths = QIcon::themeSearchPaths();
        QStringList wanted;
        wanted << QDir::homePath() + QStringLiteral("/.icons");
        wanted << WinPath::nativeDataHome() + QStringLiteral("/icons");
        for (const QString &d : WinPath::nativeDataDirs())
            wanted << d + QStringLiteral("/icons");
        if (!wanted.contains(QStringLiteral("/usr/share/icons")))
            wanted << QStringLiteral("/usr/share/icons");
        for (const QString &w : wanted) {
            if (!paths.contains(w))
                paths << w;
        }
        QIcon::setThemeSearchPaths(paths);
        // A missing theme name or bare hicolor is replaced by Adwaita, with hicolor kept as the
        // fallback; another theme the desktop has set is left alone.
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
        return true;
    }();
    Q_UNUSED(done);
}

// True when the application object is a QGuiApplication; a console program has none, and pixmaps
// and palettes are not available there.
bool guiApp()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

IconExtract::CacheLookup &cacheLookup()
{
    static IconExtract::CacheLookup lookup;
    return lookup;
}

// Brings a picture to a square of the given side in ARGB32. The aspect ratio is not kept: 32 x 16
// asked for at 16 becomes 16 x 16. A null picture stays null.
QImage scaled(const QImage &img, int size)
{
    if (img.isNull() || (img.width() == size && img.height() == size))
        return img.convertToFormat(QImage::Format_ARGB32);
    return img.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Reads all pictures of an icon (type 1) or cursor (type 2) file. The header has 6 bytes and each
// directory row 16, so two pictures start at 38 at the earliest. One damaged picture raises for
// the whole file.
QList<IconExtract::Entry> IconExtract::readIco(const QByteArray &bytes)
{
    if (u16at(bytes, 0) != 0)
        damaged();
    const quint32 type = u16at(bytes, 2);
    if (type != 1 && type != 2)
        damaged();
    const int count = int(u16at(bytes, 4));
    if (6 + qsizetype(count) * 16 > bytes.size())
        damaged();
    QList<Entry> out;
    for (int i = 0; i < count; ++i) {
        const qsizetype e = 6 + qsizetype(i) * 16;
        const quint32 size = u32at(bytes, e + 8);
        const quint32 offset = u32at(bytes, e + 12);
        // The offset is compared first, so the subtraction cannot wrap. With 1000 bytes and offset
        // 900, a size of up to 100 passes.
        if (size < 8 || offset > quint32(bytes.size()) || size > quint32(bytes.size()) - offset)
            damaged();
        const QByteArray data = bytes.mid(offset, size);
        Entry entry;
        if (isPng(data)) {
            // The size is judged from the header before decoding, so a small file cannot ask for a
            // huge picture.
            if (!pngSizeFits(data))
                damaged();
            entry.image = QImage::fromData(data, "PNG").convertToFormat(QImage::Format_ARGB32);
            if (entry.image.isNull() || entry.image.width() > kMaxIconSide)
                damaged();
            entry.bitCount = 32;
        } else {
            entry.image = decodeDib(data, &entry.bitCount);
        }
        // Sizes come from the decoded picture, not from the directory row, whose one-byte fields
        // cannot hold 256 and write it as 0.
        entry.width = entry.image.width();
        entry.height = entry.image.height();
        out.append(entry);
    }
    return out;
}

// Returns the picture that suits size best, scaled to it, or a null image for damaged or empty
// input.
QImage IconExtract::icoImage(const QByteArray &bytes, int size)
{
    QList<Entry> entries;
    try {
        entries = readIco(bytes);
    } catch (const Vb::VbError &) {
        return {};
    }
    if (entries.isEmpty())
        return {};
    const Entry *best = nullptr;
    // Ranks by width: an exact match first, then the smallest of the larger ones, then the largest
    // of the smaller ones; more bits per pixel settle equal widths. For 32 out of 16, 24, 48 and
    // 64 it takes 48, since shrinking loses less than enlarging; out of 16 and 24 it takes 24.
    auto better = [&](const Entry &e) {
        if (!best)
            return true;
        const bool eExact = e.width == size, bExact = best->width == size;
        if (eExact != bExact)
            return eExact;
        if (eExact)
            return e.bitCount > best->bitCount;
        const bool eLarger = e.width > size, bLarger = best->width > size;
        if (eLarger != bLarger)
            return eLarger;
        if (eLarger)
            return e.width < best->width || (e.width == best->width && e.bitCount > best->bitCount);
        return e.width > best->width || (e.width == best->width && e.bitCount > best->bitCount);
    };
    for (const Entry &e : entries) {
        if (better(e))
            best = &e;
    }
    return scaled(best->image, size);
}

// Encodes the pictures first, because the directory in front of them needs their sizes. Pictures
// 256 or more wide are stored as PNG, smaller ones as DIB.
QByteArray IconExtract::writeIco(const QList<QImage> &pictures)
{
    QList<QByteArray> data;
    for (const QImage &p : pictures) {
        if (p.width() >= 256) {
            QByteArray png;
            QBuffer buf(&png);
            buf.open(QIODevice::WriteOnly);
            p.save(&buf, "PNG");
            data.append(png);
        } else {
            data.append(encodeDib(p));
        }
    }
    QByteArray o;
    put16(o, 0);
    put16(o, 1);
    put16(o, quint32(pictures.size()));
    // Picture data starts behind the header and all directory rows: at 38 for two pictures. Each
    // row then moves the offset on by the size of its picture.
    quint32 offset = 6 + 16 * quint32(pictures.size());
    for (int i = 0; i < pictures.size(); ++i) {
        const QImage &p = pictures[i];
        // One byte cannot hold 256, so the format writes 0 for it.
        o.append(char(p.width() >= 256 ? 0 : p.width()));
        o.append(char(p.height() >= 256 ? 0 : p.height()));
        o.append('\0');
        o.append('\0');
        put16(o, 1);
        put16(o, 32);
        put32(o, quint32(data[i].size()));
        put32(o, offset);
        offset += quint32(data[i].size());
    }
    for (const QByteArray &d : data)
        o.append(d);
    return o;
}

// Rebuilds an .ico image for each icon group of a program. The resource tree has three levels,
// type, then name or id, then language, and the code goes down them for groups and pictures
// separately. A damaged program raises, while one without resources gives an empty list.
QList<IconExtract::ProgramIcon> IconExtract::readProgramIcons(const QByteArray &bytes)
{
    const PeFile pe(bytes);
    QList<ProgramIcon> out;
    if (!pe.hasResources())
        return out;
    QList<PeFile::Entry> groups, icons;
    for (const PeFile::Entry &type : pe.directory(0)) {
        if (type.named || !type.directory)
            continue;
        if (type.id == kRtGroupIcon)
            groups = pe.directory(type.offset);
        else if (type.id == kRtIcon)
            icons = pe.directory(type.offset);
    }
    // The pictures by id (their first language), read when a group asks for them.
    QHash<quint32, quint64> iconData;
    for (const PeFile::Entry &icon : icons) {
        // For a repeated id the first picture is kept.
        if (icon.named || !icon.directory || iconData.contains(icon.id))
            continue;
        if (const auto lang = firstLanguage(pe.directory(icon.offset)))
            iconData.insert(icon.id, *lang);
    }
    // Groups share pictures at most a little: what they make stays near the file's size.
    const quint64 budget = 2 * quint64(bytes.size()) + 1024 * 1024;
    quint64 made = 0;
    for (const PeFile::Entry &group : groups) {
        if (!group.directory)
            continue;
        ProgramIcon icon;
        icon.id = group.id;
        icon.name = group.name;
        const auto lang = firstLanguage(pe.directory(group.offset));
        const QByteArray dir = lang ? pe.data(*lang) : QByteArray();
        // GRPICONDIR: reserved, type 1, count; then 14-byte entries ending in the icon's id.
        if (dir.size() >= 6 && u16at(dir, 0) == 0 && u16at(dir, 2) == 1) {
            const quint64 count = u16at(dir, 4);
            if (6 + 14 * count > quint64(dir.size()))
                damaged();
            QList<QByteArray> heads, pictures;
            for (quint64 i = 0; i < count; ++i) {
                const qsizetype e = qsizetype(6 + 14 * i);
                const auto found = iconData.constFind(u16at(dir, e + 12));
                // A group may name a picture the program lacks; that size is left out and the
                // others are still used.
                if (found == iconData.constEnd())
                    continue;
                const QByteArray data = pe.data(*found);
                made += quint64(data.size());
                if (made > budget)
                    damaged();
                // A group row and an .ico row share their first 8 bytes. The size and id that
                // follow in the group are replaced by the size and offset of the picture, which
                // turns 14 bytes into 16.
                heads.append(dir.mid(e, 8));  // width, height, colours, reserved, planes, bits
                pictures.append(data);
            }
            if (!pictures.isEmpty()) {
                QByteArray ico;
                put16(ico, 0);
                put16(ico, 1);
                put16(ico, quint32(pictures.size()));
                quint32 offset = 6 + 16 * quint32(pictures.size());
                for (qsizetype i = 0; i < pictures.size(); ++i) {
                    ico.append(heads[i]);
                    put32(ico, quint32(pictures[i].size()));
                    put32(ico, offset);
                    offset += quint32(pictures[i].size());
                }
                for (const QByteArray &p : pictures)
                    ico.append(p);
                icon.ico = ico;
            }
        }
        // A group without usable pictures is still listed, with an empty ico, so that the
        // numbering by position stays that of the program.
        out.append(icon);
    }
    return out;
}

// Reads an icon library: "TICL", a 16-bit 1, a 16-bit count, then rows of 12 bytes with id, offset
// and length, each leading to a complete .ico image. The images themselves are not examined here.
QList<IconExtract::LibraryIcon> IconExtract::readLibrary(const QByteArray &bytes)
{
    if (!bytes.startsWith("TICL") || u16at(bytes, 4) != 1)
        damaged();
    const int count = int(u16at(bytes, 6));
    if (8 + qsizetype(count) * 12 > bytes.size())
        damaged();
    QList<LibraryIcon> out;
    for (int i = 0; i < count; ++i) {
        const qsizetype e = 8 + qsizetype(i) * 12;
        const quint32 offset = u32at(bytes, e + 4);
        const quint32 length = u32at(bytes, e + 8);
        if (offset > quint32(bytes.size()) || length > quint32(bytes.size()) - offset)
            damaged();
        out.append({qint32(u32at(bytes, e)), bytes.mid(offset, length)});
    }
    return out;
}

QByteArray IconExtract::writeLibrary(const QList<LibraryIcon> &icons)
{
    QByteArray o("TICL");
    put16(o, 1);
    put16(o, quint32(icons.size()));
    // The header has 8 bytes and each row 12, so with two icons the first image starts at 32. The
    // images are appended in the order of the rows, which the running offset depends on.
    quint32 offset = 8 + 12 * quint32(icons.size());
    for (const LibraryIcon &i : icons) {
        put32(o, quint32(i.id));
        put32(o, offset);
        put32(o, quint32(i.ico.size()));
        offset += quint32(i.ico.size());
    }
    for (const LibraryIcon &i : icons)
        o.append(i.ico);
    return o;
}

namespace {

bool hasId(const IconExtract::LibraryIcon &icon, qint64 id) { return icon.id == id; }
// A group known by name has no number of its own, so it cannot be found by id.
bool hasId(const IconExtract::ProgramIcon &icon, qint64 id) { return icon.name.isEmpty() && icon.id == id; }

// Icon n (0-based) of a list, or for a negative n the one with resource id -n; the list is
// read by a reader that raises on damage.
template <typename Icon>
QImage pickIcon(QList<Icon> (*read)(const QByteArray &), const QByteArray &bytes, qint32 number, int size)
{
    QList<Icon> icons;
    try {
        icons = read(bytes);
    } catch (const Vb::VbError &) {
        return {};
    }
    // A number past the end of the list gives a null image, not the last icon.
    if (number >= 0)
        return number < icons.size() ? IconExtract::icoImage(icons[number].ico, size) : QImage();
    for (const Icon &i : icons) {
        // For -5 the id searched is 5. The number is widened before the sign changes, since the
        // lowest 32-bit value has no positive counterpart in 32 bits.
        if (hasId(i, -qint64(number)))
            return IconExtract::icoImage(i.ico, size);
    }
    return {};
}

// Icon number n of a file's bytes (an .ico image, the icon library or a program).
QImage iconOfFile(const QByteArray &bytes, qint32 number, int size)
{
    if (bytes.startsWith("TICL"))
        return pickIcon(&IconExtract::readLibrary, bytes, number, size);
    if (bytes.startsWith("MZ"))
        return pickIcon(&IconExtract::readProgramIcons, bytes, number, size);
    // The length is tested first because u16at would raise on a shorter array, and no handler
    // stands around this line. Such a file holds one icon, so numbers other than 0 find nothing.
    if (bytes.size() >= 6 && u16at(bytes, 0) == 0 && (u16at(bytes, 2) == 1 || u16at(bytes, 2) == 2))
        return number == 0 ? IconExtract::icoImage(bytes, size) : QImage();
    return {};
}

} // namespace

QImage IconExtract::byNumber(const QString &windowsPath, qint32 number, int size)
{
    return iconOfFile(readSmallFile(WinPath::toNative(windowsPath)), number, size);
}

// A null image means there is no GUI application or the theme lacks the name; callers go on to
// their next choice. The pixmap may come back smaller than asked for, hence the scaling.
QImage IconExtract::themeIcon(const QString &name, int size)
{
    if (!guiApp())
        return {};
    ensureTheme();
    const QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull())
        return {};
    return scaled(icon.pixmap(QSize(size, size)).toImage(), size);
}

// Takes names separated by blanks, in order of preference.
QImage IconExtract::firstThemeIcon(const QString &names, int size)
{
    for (const QString &n : names.split(u' ', Qt::SkipEmptyParts))
        if (QImage img = themeIcon(n, size); !img.isNull())
            return img;
    return {};
}

// Falls back to a framed tile with the first character of letter, so the caller gets a picture
// even without a theme.
QImage IconExtract::themeIconOrLetter(const QString &names, const QString &letter, int size)
{
    if (QImage img = firstThemeIcon(names, size); !img.isNull())
        return img;
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(QColor(0xE0, 0xE8, 0xF0));
    QPainter p(&img);
    p.setPen(QColor(0x20, 0x40, 0x80));
    // A rectangle drawn with a pen reaches one pixel beyond its width and height, so size - 1 puts
    // the frame on the last row and column.
    p.drawRect(0, 0, size - 1, size - 1);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letter.left(1));
    return img;
}

QImage IconExtract::fileTypeIcon(const QString &windowsPath, int size, bool selected)
{
    const QString native = WinPath::toNative(windowsPath);
    const QFileInfo fi(native);
    QStringList names;
    if (fi.isDir()) {
        names << (fi.isRoot() ? QStringLiteral("drive-harddisk") : QStringLiteral("folder"));
    } else {
        if (fi.suffix().compare(QLatin1String("lnk"), Qt::CaseInsensitive) == 0 && fi.isFile()) {
            // A shortcut shows its own icon location, else the icon of its target.
            try {
                const ShellLink link = ShellLink::parse(readSmallFile(native));
                QImage img;
                if (!link.iconLocation.isEmpty())
                    img = byNumber(link.iconLocation, link.iconIndex, size);
                const QString target = link.targetPath();
                // A target that is itself a shortcut is not followed, so two shortcuts that point
                // at each other cannot recurse without end.
                if (img.isNull() && !target.isEmpty()
                    && !target.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive))
                    img = fileTypeIcon(target, size, false);
                if (!img.isNull())
                    return selected ? blendSelected(img) : img;
            } catch (const Vb::VbError &) {
            }
        }
        // An icon file shows its own picture, a program its first icon.
        if (fi.isFile() && fi.suffix().compare(QLatin1String("ico"), Qt::CaseInsensitive) == 0) {
            const QImage own = icoImage(readSmallFile(native), size);
            if (!own.isNull())
                return selected ? blendSelected(own) : own;
        }
        if (fi.isFile() && fi.suffix().compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0) {
            const QImage own = iconOfFile(readSmallFile(native), 0, size);
            if (!own.isNull())
                return selected ? blendSelected(own) : own;
        }
        static const QMimeDatabase db;
        // A file that does not exist is judged by its name alone.
        const QMimeType mime = fi.exists() ? db.mimeTypeForFile(fi) : db.mimeTypeForFile(native, QMimeDatabase::MatchExtension);
        names << mime.iconName() << mime.genericIconName();
        if (fi.isExecutable())
            names << QStringLiteral("application-x-executable");
        names << QStringLiteral("text-x-generic") << QStringLiteral("unknown");
    }
    for (const QString &n : names) {
        QImage img = themeIcon(n, size);
        if (!img.isNull())
            return selected ? blendSelected(img) : img;
    }
    return {};
}

// Stands in for two sizes of built-in picture: CLOSEFOLD_32 is a folder at 32 pixels, other names
// give a page at 16. Two theme names are tried before a simple shape is drawn, so the result is
// not null.
QImage IconExtract::resourceIcon(const QString &name)
{
    const bool folder = name == QLatin1String("CLOSEFOLD_32");
    const int size = folder ? 32 : 16;
    QImage img = themeIcon(folder ? QStringLiteral("folder") : QStringLiteral("text-html"), size);
    if (img.isNull())
        img = themeIcon(folder ? QStringLiteral("inode-directory") : QStringLiteral("text-x-generic"), size);
    if (img.isNull()) {
        // No theme at all: a plain page or folder shape.
        img = QImage(size, size, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setPen(Qt::black);
        p.setBrush(folder ? QColor(230, 190, 80) : QColor(Qt::white));
        p.drawRect(folder ? QRect(1, size / 4, size - 3, size * 2 / 3) : QRect(2, 1, size - 5, size - 3));
    }
    return img;
}

// Tints a picture as selected by averaging each channel with the highlight colour: red 200 with a
// highlight red of 0 becomes 100. Alpha is kept and wholly transparent pixels are skipped, so the
// outline stays as it was.
QImage IconExtract::blendSelected(const QImage &picture)
{
    QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    // Without a GUI application there is no palette to ask, and dark blue is used.
    const QColor hl = guiApp() ? QGuiApplication::palette().highlight().color() : QColor(0, 0, 128);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            if (qAlpha(c) == 0)
                continue;
            line[x] = qRgba((qRed(c) + hl.red()) / 2, (qGreen(c) + hl.green()) / 2, (qBlue(c) + hl.blue()) / 2,
                            qAlpha(c));
        }
    }
    return img;
}

void IconExtract::setCacheLookup(CacheLookup lookup)
{
    cacheLookup() = std::move(lookup);
}

QString IconExtract::cacheEntryLocalFile(const QString &address)
{
    // Until a lookup is installed, the answer for any address is an empty text.
    return cacheLookup() ? cacheLookup()(address) : QString();
}
