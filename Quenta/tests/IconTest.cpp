/*
 * Checks how icons are read, written, picked and painted, using icon files put together byte by
 * byte. Small builders make the bitmap and PNG pictures, ico wraps them in a directory, and
 * sampleIco joins the four kinds that the reading tests share. The tests write such files, or icon
 * libraries, into the test's home and fetch them back through IconExtract or cQuenta. Distinct
 * colours, sizes and single pixels tell which picture was chosen. The registry and the cache
 * lookup are process-wide state that some tests fill before they ask for an icon.
 */
#include "Quenta/IconExtract.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/ImageList.h"
#include "Quenta/cQuenta.h"
#include "tests/support/TestEnv.h"

#include <QBuffer>
#include <QIcon>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Appends numbers with the low byte first, as icon files store them: u16(0x1234) adds 34 12. Each
// call returns the object, so a chain reads in file order.
struct Bytes {
    QByteArray b;
    Bytes &u8(int v) { b.append(char(v)); return *this; }
    Bytes &u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    // The low word goes first, so the colour 0xFF0000 becomes 00 00 FF 00, which a bitmap palette
    // reads as blue 0, green 0, red 255.
    Bytes &u32(quint32 v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes &raw(const QByteArray &x) { b.append(x); return *this; }
};

// The 40-byte bitmap header. The height is doubled because an icon's bitmap counts the colour rows
// and the mask rows together: 16 is stored as 32. A colour count of 0 stands for the full palette
// of that depth.
QByteArray bmpHeader(int w, int h, int bpp, quint32 colors = 0)
{
    Bytes d;
    d.u32(40).u32(w).u32(2 * h).u16(1).u16(bpp).u32(0).u32(0).u32(0).u32(0).u32(colors).u32(0);
    return d.b;
}

// 16x16, 4 bits: palette black/red/green/blue; left half red, right half blue, the top row
// transparent through the AND mask.
QByteArray dib4()
{
    Bytes d;
    // Four colours are declared, so four palette entries follow instead of sixteen and the pixels
    // begin at byte 40 + 16 = 56.
    d.raw(bmpHeader(16, 16, 4, 4));
    d.u32(0x000000).u32(0xFF0000).u32(0x00FF00).u32(0x0000FF);
    // Each byte holds two pixels: four bytes of 0x11 are eight pixels of entry 1, red, and four of
    // 0x33 are eight of entry 3, blue.
    for (int row = 0; row < 16; ++row)  // bottom-up, 8 bytes a row
        d.raw(QByteArray(4, char(0x11))).raw(QByteArray(4, char(0x33)));
    // A mask row of 16 pixels needs two bytes but is padded to four; a set bit makes its pixel
    // transparent.
    for (int row = 0; row < 16; ++row)  // AND mask: 4 bytes a row; the last stored row is the top
        d.raw(row == 15 ? QByteArray(4, char(0xFF)) : QByteArray(4, '\0'));
    return d.b;
}

// 32x32, 32 bits with alpha: a half-transparent green square.
QByteArray dib32Alpha()
{
    Bytes d;
    d.raw(bmpHeader(32, 32, 32));
    // Stored as blue, green, red, alpha; 0x80 is an alpha of 128 out of 255.
    for (int i = 0; i < 32 * 32; ++i)
        d.u8(0).u8(0xFF).u8(0).u8(0x80);
    // An empty mask, 32 rows of four bytes, leaves the transparency to the alpha values.
    d.raw(QByteArray(32 * 4, '\0'));
    return d.b;
}

// 16x16, 32 bits without alpha: the AND mask decides (left column transparent).
QByteArray dib32NoAlpha()
{
    Bytes d;
    d.raw(bmpHeader(16, 16, 32));
    // Alpha is 0 in every pixel; taken literally the picture would be invisible, so the reader has
    // to turn to the mask.
    for (int i = 0; i < 16 * 16; ++i)
        d.u8(0xFF).u8(0).u8(0).u8(0);
    // The highest bit of the first byte is the leftmost pixel, so 0x80 hides column 0 alone.
    for (int row = 0; row < 16; ++row)
        d.u8(0x80).u8(0).u8(0).u8(0);
    return d.b;
}

// An entry stored as a complete PNG file instead of a bitmap, filled with opaque yellow.
QByteArray png48()
{
    QImage img(48, 48, QImage::Format_ARGB32);
    img.fill(qRgba(255, 255, 0, 255));
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return png;
}

// One directory entry and its picture. The sizes here go into the directory alone; the data
// carries its own header, so a test can make the two disagree.
struct Dir {
    int w, h, bpp;
    QByteArray data;
};
// Lays out a 6-byte header, 16 bytes for each directory entry and then the pictures in the same
// order.
QByteArray ico(const QList<Dir> &entries)
{
    Bytes f;
    f.u16(0).u16(1).u16(int(entries.size()));
    // The first picture starts right after the directory: at byte 22 with one entry, at 70 with
    // four.
    quint32 offset = 6 + 16 * quint32(entries.size());
    for (const Dir &e : entries) {
        // Width and height have one byte each; 256 is cut to 0, which is how the format writes
        // that size.
        f.u8(e.w & 0xFF).u8(e.h & 0xFF).u8(0).u8(0).u16(1).u16(e.bpp).u32(quint32(e.data.size())).u32(offset);
        offset += quint32(e.data.size());
    }
    for (const Dir &e : entries)
        f.raw(e.data);
    return f.b;
}

// The tests address these entries by position, so their order matters. Size 16 appears twice, with
// 4 and with 32 bits, to show which depth wins.
QByteArray sampleIco()
{
    return ico({{16, 16, 4, dib4()}, {32, 32, 32, dib32Alpha()}, {16, 16, 32, dib32NoAlpha()}, {48, 48, 32, png48()}});
}

QImage solid(int size, QRgb c)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

// The Windows form of a file in the test's home; TestEnv::writeFile takes the same relative name,
// so both reach one file.
QString winPath(const QString &relative)
{
    return WinPath::fromNative(TestEnv::home() + u'/' + relative);
}

TEST(IconFiles, ReadsEveryEntryKind)
{
    const auto entries = IconExtract::readIco(sampleIco());
    ASSERT_EQ(entries.size(), 4);
    const QImage &e4 = entries[0].image;
    EXPECT_EQ(e4.size(), QSize(16, 16));
    // Row 5 lies below the masked top row, so both halves show their palette colour: red on the
    // left, blue on the right.
    EXPECT_EQ(e4.pixel(0, 5), qRgba(255, 0, 0, 255));
    EXPECT_EQ(e4.pixel(15, 5), qRgba(0, 0, 255, 255));
    EXPECT_EQ(qAlpha(e4.pixel(3, 0)), 0);  // masked top row
    EXPECT_EQ(entries[1].image.pixel(10, 10), qRgba(0, 255, 0, 0x80));
    // Column 0 is masked and column 1 is not; the latter must come out opaque although its stored
    // alpha is 0.
    EXPECT_EQ(qAlpha(entries[2].image.pixel(0, 3)), 0);
    EXPECT_EQ(entries[2].image.pixel(1, 3), qRgba(0, 0, 255, 255));
    EXPECT_EQ(entries[3].image.size(), QSize(48, 48));

    // Exact size with the most colours; else the next larger one, scaled.
    EXPECT_EQ(IconExtract::icoImage(sampleIco(), 16).pixel(1, 3), qRgba(0, 0, 255, 255));
    EXPECT_EQ(IconExtract::icoImage(sampleIco(), 32).pixel(5, 5), qRgba(0, 255, 0, 0x80));
    // No entry has 40 pixels, so the 48-pixel PNG is scaled down; its yellow tells it from the
    // green 32-pixel entry.
    const QImage big = IconExtract::icoImage(sampleIco(), 40);
    EXPECT_EQ(big.size(), QSize(40, 40));
    EXPECT_EQ(big.pixel(20, 20), qRgba(255, 255, 0, 255));

    // Our own writer reads back.
    const QImage pic = solid(32, qRgba(10, 20, 30, 200));
    // The 256-pixel picture checks the size that does not fit the directory's single byte.
    const QByteArray written = IconExtract::writeIco({pic, solid(256, qRgba(1, 2, 3, 255))});
    const auto back = IconExtract::readIco(written);
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].image.pixel(4, 4), pic.pixel(4, 4));
    EXPECT_EQ(back[1].image.size(), QSize(256, 256));
}

TEST(IconFiles, DamagedFilesGiveNoPicture)
{
    QByteArray countBeyond = sampleIco();
    // The low byte of the entry count: 200 entries are claimed where four exist, so the directory
    // would run on into the picture data.
    countBeyond[4] = char(200);
    QByteArray offsetBeyond = ico({{16, 16, 4, dib4()}});
    // Bytes 18 to 21 hold the first entry's offset; 22 becomes 0x7FFF = 32767, far past the end of
    // the file.
    offsetBeyond[18] = char(0xFF);
    offsetBeyond[19] = char(0x7F);
    QByteArray sizeBeyond = ico({{16, 16, 4, dib4()}});
    // Bytes 14 to 17 hold the entry's size; 248 becomes 0xFFFF = 65535, more than the file has.
    sizeBeyond[14] = char(0xFF);
    sizeBeyond[15] = char(0xFF);
    // The directory still says 16; the width of 100000 stands in the bitmap's own header.
    QByteArray hugeWidth = ico({{16, 16, 4, bmpHeader(100000, 16, 4) + QByteArray(64, '\0')}});
    // Bitmaps have no depth of 3 bits; the 400 spare bytes make sure that the data is not simply
    // too short.
    QByteArray badBits = ico({{16, 16, 3, bmpHeader(16, 16, 3) + QByteArray(400, '\0')}});
    // Of the 80 bytes kept, header and palette take 56; the remaining 24 are three of the sixteen
    // pixel rows.
    QByteArray cutPixels = ico({{16, 16, 4, dib4().left(80)}});
    // Colour counts of 2^31 and more: as signed numbers they would pass as small palettes
    // and place the pixels before the entry.
    QList<QByteArray> hugePalettes;
    // 257 is the nearest miss: one colour more than eight bits can address.
    for (quint32 colours : {0x80000000u, 0xFFF00000u, 0xFFFFFFFFu, 257u})
        hugePalettes << ico({{16, 16, 8, bmpHeader(16, 16, 8, colours) + QByteArray(16 * 16 + 64, '\0')}});
    // A palette that runs past the entry, a height of INT_MIN, a PNG claiming a huge size.
    QByteArray palettePast = ico({{16, 16, 8, bmpHeader(16, 16, 8, 200) + QByteArray(100, '\0')}});
    // The height is at byte 8 of the bitmap header; 00 00 00 80 reads as -2147483648, which has no
    // positive counterpart in 32 bits.
    QByteArray minHeight = ico({{16, 16, 4, bmpHeader(16, 0, 4).replace(8, 4, QByteArray("\0\0\0\x80", 4))
                                               + QByteArray(400, '\0')}});
    QByteArray hugePng = png48();
    // In a PNG the width and height follow the signature and the first chunk's length and name, at
    // byte 16, high byte first: 00 01 00 00 is 65536 for each.
    hugePng.replace(16, 8, QByteArray("\0\x01\0\0\0\x01\0\0", 8));
    const QByteArray cases[] = {QByteArray(), QByteArray("\0\0\1", 3), QByteArray("GIF89a....."), countBeyond,
                                offsetBeyond, sizeBeyond, hugeWidth, badBits, cutPixels, hugePalettes[0],
                                hugePalettes[1], hugePalettes[2], hugePalettes[3], palettePast, minHeight,
                                ico({{48, 48, 32, hugePng}})};
    int i = 0;
    for (const QByteArray &c : cases) {
        // Names the failing case by its index; i is raised further down, when the file name is
        // made.
        SCOPED_TRACE(i);
        // The same damage surfaces in two ways: readIco throws, while icoImage answers with a null
        // picture.
        EXPECT_THROW(IconExtract::readIco(c), Vb::VbError);
        EXPECT_TRUE(IconExtract::icoImage(c, 16).isNull());
        const QString p = winPath(QStringLiteral("bad%1.ico").arg(i++));
        TestEnv::writeFile(WinPath::toNative(p), c);
        // A size that the call was not asked for, so any write to the picture would show.
        QImage pic = solid(4, 0xFF123456);
        EXPECT_FALSE(cQuenta().Icon_Extract2(p, pic, IconSize::Icon16, 0, false, true));
        EXPECT_EQ(pic.size(), QSize(4, 4));  // untouched, and no box
    }
}

TEST(IconLibrary, LayoutAndIconsByNumber)
{
    const QByteArray a = IconExtract::writeIco({solid(16, 0xFFFF0000), solid(32, 0xFFFF0000)});
    const QByteArray b = IconExtract::writeIco({solid(16, 0xFF00FF00), solid(32, 0xFF00FF00)});
    // The numbers are resource ids and the position is separate: red is icon 0 with id 101, green
    // is icon 1 with id 205.
    const QByteArray lib = IconExtract::writeLibrary({{101, a}, {205, b}});
    // The last two bytes are the number of icons, low byte first.
    EXPECT_EQ(lib.left(8), QByteArray("TICL\x01\x00\x02\x00", 8));
    // The first 12-byte index record: id 101 (0x65), offset 32 (0x20) and the icon's size. The
    // offset follows from 8 header bytes plus two records of 12.
    EXPECT_EQ(lib.mid(8, 12), QByteArray("\x65\0\0\0\x20\0\0\0", 8) + QByteArray(1, char(a.size() & 0xFF))
                                  + QByteArray(1, char(a.size() >> 8)) + QByteArray(2, '\0'));
    EXPECT_EQ(lib.mid(32, a.size()), a);

    const QString app = winPath(QStringLiteral("app"));
    cQuenta q;
    // The library is looked for in this folder, under the name Tovrel.icl.
    q.setAppPath(app);
    QImage pic = solid(2, 0xFF000000);
    EXPECT_FALSE(q.Get32bitIcon(0, IconSize::Icon32, pic));  // no library yet
    EXPECT_EQ(pic.size(), QSize(2, 2));

    TestEnv::writeFile(QStringLiteral("app/Tovrel.icl"), lib);
    // A number from 0 up is a position, so 1 gives the green icon.
    ASSERT_TRUE(q.Get32bitIcon(1, IconSize::Icon32, pic));
    EXPECT_EQ(pic.size(), QSize(32, 32));
    EXPECT_EQ(pic.pixel(3, 3), 0xFF00FF00);
    ASSERT_TRUE(q.Get32bitIcon(0, IconSize::IconMenu, pic));  // the small icon
    EXPECT_EQ(pic.size(), QSize(16, 16));
    EXPECT_EQ(pic.pixel(3, 3), 0xFFFF0000);
    // A negative number is a resource id with its sign turned: -205 finds id 205, again the green
    // icon.
    ASSERT_TRUE(q.Get32bitIcon(-205, IconSize::Icon16, pic));  // by resource id
    EXPECT_EQ(pic.pixel(3, 3), 0xFF00FF00);
    // Two icons have the positions 0 and 1, so 2 is past the end.
    EXPECT_FALSE(q.Get32bitIcon(2, IconSize::Icon16, pic));

    // A damaged index gives nothing.
    QByteArray broken = lib;
    // The low byte of the icon count: 50 icons are claimed where two exist. The same object served
    // icon 0 from the intact file before, so the refusal also shows that the changed file is
    // noticed.
    broken[6] = char(50);
    TestEnv::writeFile(QStringLiteral("app/Tovrel.icl"), broken);
    EXPECT_FALSE(q.Get32bitIcon(0, IconSize::Icon16, pic));
}

TEST(IconExtraction, FileTypesFromTheTheme)
{
    const QString txt = winPath(QStringLiteral("docs/notes.txt"));
    TestEnv::writeFile(QStringLiteral("docs/notes.txt"), "hello");
    cQuenta q;
    QImage small, large, folder, selected;
    // Without a size the small picture of 16 pixels comes back.
    ASSERT_TRUE(q.Icon_Extract2(txt, small));
    ASSERT_TRUE(q.Icon_Extract2(txt, large, IconSize::Icon32));
    EXPECT_EQ(small.size(), QSize(16, 16));
    EXPECT_EQ(large.size(), QSize(32, 32));
    ASSERT_TRUE(q.Icon_Extract2(winPath(QStringLiteral("docs")), folder, IconSize::Icon32));
    // A directory gets the theme's folder picture, not that of a file type.
    EXPECT_EQ(folder, IconExtract::themeIcon(QStringLiteral("folder"), 32));
    EXPECT_NE(folder, large);
    // The fifth argument asks for the selected look, which must differ from the plain picture of
    // the same size.
    ASSERT_TRUE(q.Icon_Extract2(txt, selected, IconSize::Icon32, 0, true));
    EXPECT_NE(selected, large);

    // An icon file shows itself; environment strings are expanded.
    TestEnv::writeFile(QStringLiteral("own.ico"), sampleIco());
    QImage own;
    // The variable has to expand to the test's home, where own.ico was just written.
    ASSERT_TRUE(q.Icon_Extract2(QStringLiteral("%USERPROFILE%\\own.ico"), own, IconSize::Icon32));
    EXPECT_EQ(own.pixel(5, 5), qRgba(0, 255, 0, 0x80));
    // Icon 0 by number, chosen by either argument.
    QImage n0;
    ASSERT_TRUE(q.Icon_Extract2(QStringLiteral("%USERPROFILE%\\own.ico"), n0, IconSize::Icon16, 0, false, true));
    // Blue tells that the 32-bit entry was taken; in the 4-bit entry of the same size this pixel
    // is red.
    EXPECT_EQ(n0.pixel(1, 3), qRgba(0, 0, 255, 255));
    // A number other than 0 selects by number even without the flag. The four entries are sizes of
    // one icon, so number 1 does not exist.
    EXPECT_FALSE(q.Icon_Extract2(QStringLiteral("%USERPROFILE%\\own.ico"), n0, IconSize::Icon16, 1));
}

class UrlIcons : public testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::writeFile(QStringLiteral("cache/favicon.ico"), IconExtract::writeIco({solid(16, 0xFF0000FF), solid(32, 0xFF0000FF)}));
        const QString cached = winPath(QStringLiteral("cache/favicon.ico"));
        // Plays the browser's cache: two addresses lead to the stored file, and an empty answer
        // means not cached. The path is captured by value because the lookup runs after SetUp has
        // returned.
        IconExtract::setCacheLookup([cached](const QString &address) {
            return address == QLatin1String("http://site/favicon.ico") || address == QLatin1String("https://safe/favicon.ico")
                       ? cached
                       : QString();
        });
        TestEnv::writeFile(QStringLiteral("secure.url"),
                           "[InternetShortcut]\r\nURL=https://safe/\r\nIconFile=https://safe/favicon.ico\r\n");
        TestEnv::writeFile(QStringLiteral("cached.url"),
                           "[InternetShortcut]\r\nURL=http://site/\r\nIconFile=http://site/favicon.ico\r\n");
        TestEnv::writeFile(QStringLiteral("plain.url"), "[InternetShortcut]\r\nURL=http://other/\r\n");
        m_overlay16.Add(solid(16, 0xFFC0C0C0));  // all mask colour: draws nothing
        QImage arrow = solid(32, 0xFFC0C0C0);
        // One red pixel in the bottom left corner is all that the 32-pixel overlay draws, so that
        // pixel shows whether it was applied.
        arrow.setPixel(0, 31, 0xFFFF0000);
        m_overlay32.Add(arrow);
    }
    // The lookup is process-wide and would otherwise serve later tests too.
    void TearDown() override { IconExtract::setCacheLookup({}); }

    // The tests hand pointers to these lists to a local cQuenta; as fixture members they outlive
    // it.
    ImageList m_overlay16, m_overlay32;
};

TEST_F(UrlIcons, CachedAndUncachedShortcuts)
{
    cQuenta q;
    q.setIml16(&m_overlay16);
    q.setIml32(&m_overlay32);
    const QString plain = winPath(QStringLiteral("plain.url"));
    const QString cached = winPath(QStringLiteral("cached.url"));
    QImage pic;

    q.setAddShortcutTo(false);
    // An uncached shortcut gives the same stock picture for every size while the setting is off.
    for (IconSize s : {IconSize::Icon16, IconSize::Icon32, IconSize::IconMenu}) {
        ASSERT_TRUE(q.Icon_Extract2(plain, pic, s));
        EXPECT_EQ(pic, IconExtract::resourceIcon(QStringLiteral("IEDOC16")));
    }
    EXPECT_TRUE(q.AddShortcutTo() == false);
    q.setAddShortcutTo(true);
    ASSERT_TRUE(q.Icon_Extract2(plain, pic, IconSize::Icon32));  // the .url file's own type icon
    EXPECT_EQ(pic, IconExtract::fileTypeIcon(plain, 32, false));

    // Cached at Icon32 with the overlay list: image 1 drawn over, its mask colour transparent.
    ASSERT_TRUE(q.Icon_Extract2(cached, pic, IconSize::Icon32));
    // Red comes from the overlay; the blue at (10, 10) is the site's icon showing through the mask
    // colour.
    EXPECT_EQ(pic.pixel(0, 31), 0xFFFF0000u);
    EXPECT_EQ(pic.pixel(10, 10), 0xFF0000FFu);
    EXPECT_EQ(m_overlay32.ListImagesCount(), 1);  // "tmp" removed again
    // The menu size never gets it; the 16-pixel list's overlay is all mask colour.
    ASSERT_TRUE(q.Icon_Extract2(cached, pic, IconSize::IconMenu));
    EXPECT_EQ(pic, solid(16, 0xFF0000FF));
    ImageList empty;
    // A list without images has nothing to draw over, so the icon comes back plain.
    q.setIml16(&empty);
    ASSERT_TRUE(q.Icon_Extract2(cached, pic, IconSize::Icon16));
    EXPECT_EQ(pic, solid(16, 0xFF0000FF));
    // Without a list there is no overlay either: the corner that was red above is now the icon's
    // blue.
    q.setIml32(nullptr);
    ASSERT_TRUE(q.Icon_Extract2(cached, pic, IconSize::Icon32));
    EXPECT_EQ(pic.pixel(0, 31), 0xFF0000FFu);
    // An https site's shortcut takes its cached icon as an http one does.
    ASSERT_TRUE(q.Icon_Extract2(winPath(QStringLiteral("secure.url")), pic, IconSize::IconMenu));
    EXPECT_EQ(pic, solid(16, 0xFF0000FF));
}

TEST(IconExtraction, RegisteredExtensions)
{
    // The ids are 1 and 2 but the positions 0 and 1, so the colour tells which way a number was
    // understood.
    const QByteArray lib = IconExtract::writeLibrary({{1, IconExtract::writeIco({solid(16, 0xFF112233)})},
                                                     {2, IconExtract::writeIco({solid(16, 0xFF445566)})}});
    TestEnv::writeFile(QStringLiteral("app/Tovrel.icl"), lib);
    const QString libPath = winPath(QStringLiteral("app/Tovrel.icl"));
    using namespace Registry;
    // The extension's default value names a class, and the default value of that class's
    // DefaultIcon key gives the icon's file and number.
    setString(HKEY_CLASSES_ROOT, QStringLiteral(".tvl"), QString(), QStringLiteral("Tovrel.File"));
    setString(HKEY_CLASSES_ROOT, QStringLiteral("Tovrel.File\\DefaultIcon"), QString(), libPath + QStringLiteral(", 1"));
    setString(HKEY_CLASSES_ROOT, QStringLiteral(".one"), QString(), QStringLiteral("One.File"));
    setString(HKEY_CLASSES_ROOT, QStringLiteral("One.File\\DefaultIcon"), QString(), libPath);
    setString(HKEY_CLASSES_ROOT, QStringLiteral(".shl"), QString(), QStringLiteral("Shl.File"));
    setString(HKEY_CLASSES_ROOT, QStringLiteral("Shl.File\\DefaultIcon"), QString(), QStringLiteral("shell32.dll, -154"));
    setString(HKEY_CLASSES_ROOT, QStringLiteral(".noicon"), QString(), QStringLiteral("NoIcon.File"));
    // A class that exists but has no DefaultIcon, to be told apart from an extension that is not
    // registered at all.
    createKey(HKEY_CLASSES_ROOT, QStringLiteral("NoIcon.File"));
    setString(HKEY_CLASSES_ROOT, QStringLiteral(".long"), QString(), QString(255, u'x'));

    cQuenta q;
    QImage pic;
    QString loc;
    // Starts at a value that the call has to replace, so the 1 expected below cannot be left over.
    qint32 idx = -1;
    EXPECT_EQ(q.ExtractIconbyFileExtension2(QStringLiteral("tvl"), &pic, IconSize::Icon16, &loc, &idx), 1);
    EXPECT_EQ(loc, libPath);
    EXPECT_EQ(idx, 1);
    // Number 1 is the second position, hence the colour of id 2.
    EXPECT_EQ(pic.pixel(2, 2), 0xFF445566u);
    // A lone file name asks for icon number 1.
    EXPECT_EQ(q.ExtractIconbyFileExtension2(QStringLiteral("one"), &pic, IconSize::Icon16, &loc, &idx), 1);
    EXPECT_EQ(idx, 1);
    EXPECT_EQ(loc, libPath);
    EXPECT_EQ(q.ExtractIconbyFileExtension2(QStringLiteral("shl"), nullptr, IconSize::Icon16, &loc, &idx), -1);
    // File and number are handed back even though no picture was obtained; ", -154" is split at
    // the comma and keeps its sign.
    EXPECT_EQ(loc, QStringLiteral("shell32.dll"));
    EXPECT_EQ(idx, -154);
    EXPECT_EQ(q.ExtractIconbyFileExtension2(QStringLiteral("unknownext")), -1);
    // 0 means a known class without an icon location; the unregistered extension above gives -1.
    EXPECT_EQ(q.ExtractIconbyFileExtension2(QStringLiteral("noicon")), 0);
    EXPECT_EQ(q.ExtractIconbyFileExtension2(QStringLiteral("long")), -1);

    QLabel box;
    EXPECT_EQ(q.ExtractIconbyFileExtension(QStringLiteral("tvl"), &box, IconSize::Icon32), 1);
    EXPECT_EQ(box.size(), QSize(32, 32));
    // The library holds a 16-pixel picture alone, so colour at (20, 20) shows that it was enlarged
    // to fill the 32-pixel box.
    EXPECT_EQ(box.pixmap().toImage().pixel(20, 20), 0xFF445566u);
}

TEST(IconExtraction, PaintsIntoPictureBoxes)
{
    // A different colour for each size, so the pixel checked tells which entry was painted.
    TestEnv::writeFile(QStringLiteral("own.ico"), IconExtract::writeIco({solid(16, 0xFFAA0000), solid(32, 0xFF00AA00)}));
    const QString path = winPath(QStringLiteral("own.ico"));
    cQuenta q;
    QLabel box;
    ASSERT_TRUE(q.Icon_Extract(path, &box, IconSize::Icon32, 0, false, true));
    EXPECT_EQ(box.size(), QSize(32, 32));
    EXPECT_EQ(box.pixmap().toImage().pixel(5, 5), 0xFF00AA00u);
    // The menu size paints the small icon at the check-mark height into a box of the icon's size.
    ASSERT_TRUE(q.Icon_Extract(path, &box, IconSize::IconMenu, 0, false, true));
    EXPECT_EQ(box.size(), QSize(16, 16));
    const int h = IconExtract::menuCheckHeight();
    // The check-mark height depends on the system. When it is below 16, say 13, columns and rows
    // 13 to 15 stay unpainted and the last corner is transparent; otherwise there is nothing to
    // check.
    if (h < 16) {
        EXPECT_EQ(qAlpha(box.pixmap().toImage().pixel(15, 15)), 0);
    }
    // A missing file paints nothing and shows nothing.
    EXPECT_FALSE(q.Icon_Extract(winPath(QStringLiteral("none.ico")), &box, IconSize::Icon16, 0, false, true));

    // A missing box is an error of the member, shown in its box.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("ошибка в модуле Icon_Extract \n91 "));
    EXPECT_FALSE(q.Icon_Extract(path, nullptr, IconSize::Icon16, 0, false, true));
    // The queued answer is used up, which shows that the message box did appear; the false result
    // alone would not tell.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

} // namespace
