// Icons inside Windows programs: the icon groups of a PE file read by our own code, checked
// against wrestool (icoutils), reached through the icon members of cQuenta; damaged programs
// give no picture.

#include "Quenta/IconExtract.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/cQuenta.h"
#include "Quenta/tests/PeFixture.h"
#include "tests/support/TestEnv.h"

#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// A picture of one colour lets a single pixel tell which group it came from, even after scaling:
// red for MAINICON, green for 101, blue for 205.
QImage solid(int size, QRgb c)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

// Three groups: "MAINICON" (red 16 and 32), 101 (green 16 and 48) and 205 (blue 32), given out
// of order; the directory holds the name first, then the ids ascending.
QList<PeFixture::Group> threeGroups()
{
    // Group 205 holds a 32 picture only, so a request for 16 has to be answered by scaling, while
    // group 101 has no 32 picture at all. The blue group stands first here but is expected last
    // when read back.
    return {{205, {}, {solid(32, 0xFF0000FF)}},
            {0, QStringLiteral("MAINICON"), {solid(16, 0xFFFF0000), solid(32, 0xFFFF0000)}},
            {101, {}, {solid(16, 0xFF00FF00), solid(48, 0xFF00FF00)}}};
}

QString winPath(const QString &relative)
{
    return WinPath::fromNative(TestEnv::home() + u'/' + relative);
}

} // namespace

TEST(ProgramIcons, GroupsInDirectoryOrderByNumberAndById)
{
    // The optional header of PE32+ is longer than that of PE32, which moves the data directories
    // behind it, so every check runs on both layouts.
    for (bool plus : {false, true}) {
        SCOPED_TRACE(plus ? "PE32+" : "PE32");
        const QByteArray exe = PeFixture::build(threeGroups(), plus);
        const auto groups = IconExtract::readProgramIcons(exe);
        ASSERT_EQ(groups.size(), 3);
        EXPECT_EQ(groups[0].name, QStringLiteral("MAINICON"));
        EXPECT_EQ(groups[1].id, 101u);
        EXPECT_EQ(groups[2].id, 205u);
        const auto main = IconExtract::readIco(groups[0].ico);
        // The count is asserted first because main[1], the 32 picture, is indexed below.
        ASSERT_EQ(main.size(), 2);
        EXPECT_EQ(main[1].image.size(), QSize(32, 32));
        EXPECT_EQ(main[1].image.pixel(5, 5), 0xFFFF0000u);

        const QString path = winPath(QStringLiteral("prog.exe"));
        TestEnv::writeFile(WinPath::toNative(path), exe);
        // A number from 0 up is a position in directory order, and a negative one is a resource id
        // with its sign turned: 1 and -101 both reach the green group, 2 and -205 the blue one.
        EXPECT_EQ(IconExtract::byNumber(path, 0, 32).pixel(3, 3), 0xFFFF0000u);
        EXPECT_EQ(IconExtract::byNumber(path, 1, 48).pixel(3, 3), 0xFF00FF00u);
        EXPECT_EQ(IconExtract::byNumber(path, 2, 16).size(), QSize(16, 16));  // 32 scaled down
        EXPECT_EQ(IconExtract::byNumber(path, -101, 16).pixel(3, 3), 0xFF00FF00u);
        EXPECT_EQ(IconExtract::byNumber(path, -205, 32).pixel(3, 3), 0xFF0000FFu);
        // The three groups take positions 0 to 2, so 3 is one past the last, and no group has the
        // id 102. Both give a null image, not an error.
        EXPECT_TRUE(IconExtract::byNumber(path, 3, 16).isNull());
        EXPECT_TRUE(IconExtract::byNumber(path, -102, 16).isNull());
    }
    // A library without icons has none; a DOS program is no PE file.
    EXPECT_TRUE(IconExtract::readProgramIcons(PeFixture::build({}, false, nullptr, 0, true)).isEmpty());
    // The field at 0x3C, which locates the PE header, stays zero here and so points back at the MZ
    // bytes, where no PE signature stands. That raises an error, while a well-formed library
    // without icons gives an empty list.
    QByteArray dos(0x100, '\0');
    dos.replace(0, 2, "MZ");
    EXPECT_THROW(IconExtract::readProgramIcons(dos), Vb::VbError);
}

// A panel shows a program with its own first icon; file types and shortcuts name icons of
// programs by number or by resource id.
TEST(ProgramIcons, ThroughTheIconMembers)
{
    TestEnv::writeFile(QStringLiteral("apps/Tool.EXE"), PeFixture::build(threeGroups()));
    TestEnv::writeFile(QStringLiteral("apps/tool.dll"), PeFixture::build(threeGroups(), true, nullptr, 0, true));
    const QString exe = winPath(QStringLiteral("apps/Tool.EXE"));
    cQuenta q;
    QImage pic;
    ASSERT_TRUE(q.Icon_Extract2(exe, pic, IconSize::Icon32));
    EXPECT_EQ(pic.pixel(3, 3), 0xFFFF0000u);
    // The exact blend is not fixed by this test; it only asks that the red has changed.
    ASSERT_TRUE(q.Icon_Extract2(exe, pic, IconSize::Icon16, 0, true));  // selected: blended
    EXPECT_NE(pic.pixel(3, 3), 0xFFFF0000u);
    ASSERT_TRUE(q.Icon_Extract2(exe, pic, IconSize::Icon16, -205));
    EXPECT_EQ(pic.pixel(3, 3), 0xFF0000FFu);
    QLabel box;
    // Number 1 is group 101, whose pictures are 16 and 48, so none has exactly the size asked for;
    // the label must still show that group's green.
    ASSERT_TRUE(q.Icon_Extract(exe, &box, IconSize::Icon32, 1));
    EXPECT_EQ(box.pixmap().toImage().pixel(9, 9), 0xFF00FF00u);

    using namespace Registry;
    // The lookup takes two steps: the .tool key names the class Tool.Document, and the DefaultIcon
    // of that class holds a path and, after the comma, a number. Since -205 is a resource id, the
    // blue group of tool.dll is expected.
    setString(HKEY_CLASSES_ROOT, QStringLiteral(".tool"), QString(), QStringLiteral("Tool.Document"));
    setString(HKEY_CLASSES_ROOT, QStringLiteral("Tool.Document\\DefaultIcon"), QString(),
              winPath(QStringLiteral("apps/tool.dll")) + QStringLiteral(",-205"));
    // The extension is passed without its dot, and a result of 1 goes with a filled picture.
    EXPECT_EQ(q.ExtractIconbyFileExtension2(QStringLiteral("tool"), &pic, IconSize::Icon32), 1);
    EXPECT_EQ(pic.pixel(3, 3), 0xFF0000FFu);
    // A library shows the theme's icon of its type, not one of its own.
    ASSERT_TRUE(q.Icon_Extract2(winPath(QStringLiteral("apps/tool.dll")), pic, IconSize::Icon32));
    // The library's first group is solid red, so another colour in the middle shows that it was
    // not used.
    EXPECT_NE(pic.pixel(16, 16), 0xFFFF0000u);
    // A damaged program shows the theme's icon of programs instead.
    TestEnv::writeFile(QStringLiteral("apps/broken.exe"), PeFixture::build(threeGroups()).left(0x230));
    ASSERT_TRUE(q.Icon_Extract2(winPath(QStringLiteral("apps/broken.exe")), pic, IconSize::Icon32));
    // With the last argument true the same call reports failure instead of falling back on the
    // theme's icon.
    EXPECT_FALSE(q.Icon_Extract2(winPath(QStringLiteral("apps/broken.exe")), pic, IconSize::Icon32, 0, false, true));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
}

// wrestool of icoutils lists the same groups and extracts the same pictures.
TEST(ProgramIcons, WrestoolSeesTheSameIcons)
{
    const QString wrestool = QStandardPaths::findExecutable(QStringLiteral("wrestool"));
    if (wrestool.isEmpty())
        GTEST_SKIP() << "wrestool (icoutils) is not installed";
    for (bool plus : {false, true}) {
        SCOPED_TRACE(plus ? "PE32+" : "PE32");
        const QByteArray exe = PeFixture::build(threeGroups(), plus);
        const QString file = TestEnv::writeFile(QStringLiteral("w.exe"), exe);
        QProcess list;
        // Type 14 is the icon group resource (RT_GROUP_ICON), the same level at which
        // readProgramIcons returns its entries.
        list.start(wrestool, {QStringLiteral("-l"), QStringLiteral("--type=14"), file});
        ASSERT_TRUE(list.waitForFinished(30000));
        const QString listing = QString::fromUtf8(list.readAllStandardOutput());
        QStringList names;
        // The optional quote is captured first and \1 asks for the same at the end, so
        // --name='MAINICON' gives MAINICON and --name=101 gives 101. The bare name is needed again
        // for the extraction below.
        const QRegularExpression re(QStringLiteral("--name=('?)([^' ]+)\\1"));
        for (auto it = re.globalMatch(listing); it.hasNext();)
            names << it.next().captured(2);
        EXPECT_EQ(names, (QStringList{QStringLiteral("MAINICON"), QStringLiteral("101"), QStringLiteral("205")}))
            << listing.toStdString();

        const auto ours = IconExtract::readProgramIcons(exe);
        ASSERT_EQ(ours.size(), names.size());
        for (qsizetype g = 0; g < names.size(); ++g) {
            QProcess x;
            x.start(wrestool, {QStringLiteral("-x"), QStringLiteral("--type=14"), QStringLiteral("--name=") + names[g], file});
            ASSERT_TRUE(x.waitForFinished(30000));
            const QByteArray theirs = x.readAllStandardOutput();
            // Both files go through readIco and are compared as decoded pictures, so their bytes
            // may differ as long as size, order and pixels agree.
            const auto a = IconExtract::readIco(theirs), b = IconExtract::readIco(ours[g].ico);
            ASSERT_EQ(a.size(), b.size()) << names[g].toStdString();
            for (qsizetype i = 0; i < a.size(); ++i)
                EXPECT_EQ(a[i].image, b[i].image) << names[g].toStdString() << " " << i;
        }
    }
}

TEST(ProgramIcons, DamagedProgramsGiveNoPicture)
{
    // Filled by build with the offsets of the fields to damage. From the PE header, +6 is the
    // section count and +20 the size of the optional header; in a section entry, +16 is the raw
    // size and +20 the file offset of the raw data. Data directories take 8 bytes each, so +16 is
    // the third one, the resources.
    PeFixture::Layout at;
    const QByteArray good = PeFixture::build(threeGroups(), false, &at);
    // Works on a copy, so each case carries one wrong field and the good program stays whole for
    // the next.
    auto with32 = [&](qsizetype offset, quint32 value) {
        QByteArray b = good;
        PeFixture::put32(b, offset, value);
        return b;
    };
    auto with16 = [&](qsizetype offset, quint16 value) {
        QByteArray b = good;
        PeFixture::put16(b, offset, value);
        return b;
    };
    struct Case {
        const char *what;
        QByteArray bytes;
        bool stillReads = false;
    };
    // A resource directory has a 16-byte header with its two entry counts at +12 and +14, then
    // entries of 8 bytes with the target in the last 4; rsrc + 16 + 8 + 4 is thus the target of
    // the second root entry. The top bit of a target marks a subdirectory and the other 31 bits
    // give its offset: 0xFFFFFFFF means offset 0x7FFFFFFF, and 0x80000000 means offset 0, the root
    // itself, which forms a loop.
    const Case cases[] = {
        {"cut in the headers", good.left(0x100)},
        {"cut in the directory", good.left(at.rsrc + 20)},
        {"cut in the pictures", good.left(at.firstGroupData - 40)},
        {"PE header past the end", with32(0x3C, 0xFFFFFFF0u)},
        {"no PE signature", with32(0x80, 0x12345678u)},
        {"unknown optional header", with16(at.optionalHeader, 0x999)},
        {"65535 sections", with16(at.peHeader + 6, 0xFFFF)},
        {"optional header past the end", with16(at.peHeader + 20, 0xFFFF)},
        {"resources outside every section", with32(at.dataDirectories + 16, 0x7FFFF000u)},
        {"section data past the end", with32(at.sectionTable + 20, 0xFFFFFE00u)},
        {"section of 4 GB", with32(at.sectionTable + 16, 0xFFFFFFFFu), true},  // read up to the file's end
        {"65535 + 65535 root entries", with32(at.rsrc + 12, 0xFFFFFFFFu)},
        {"group directory past the section", with32(at.rsrc + 16 + 8 + 4, 0xFFFFFFF0u)},
        {"group directory at 2 GB - 1", with32(at.rsrc + 16 + 8 + 4, 0xFFFFFFFFu)},
        {"name past the section", with32(at.groupDirectory + 16, 0xFFFFFFF0u)},
        {"name of 65535 characters", with16(at.firstName, 0xFFFF)},
        {"data entry of 4 GB", with32(at.firstDataEntry + 4, 0xFFFFFFFFu)},
        {"data entry outside the image", with32(at.firstDataEntry, 0xFFFFFF00u)},
        {"group with 65535 pictures", with16(at.firstGroupData + 4, 0xFFFF)},
        {"directory pointing at itself", with32(at.rsrc + 16 + 4, 0x80000000u)},
    };
    TestEnv::writeFile(QStringLiteral("x/good.exe"), good);
    // The undamaged program must give its icon first; otherwise the null images expected below
    // would prove nothing about the damage.
    ASSERT_FALSE(IconExtract::byNumber(winPath(QStringLiteral("x/good.exe")), 0, 16).isNull());
    int i = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A VbError and a shortened list are both accepted here. Decoding each group that is
        // returned also runs the damaged picture data through icoImage.
        try {
            for (const auto &g : IconExtract::readProgramIcons(c.bytes))
                (void)IconExtract::icoImage(g.ico, 32);
        } catch (const Vb::VbError &) {
        }
        const QString path = winPath(QStringLiteral("x/bad%1.exe").arg(i++));
        TestEnv::writeFile(WinPath::toNative(path), c.bytes);
        // No picture (and nothing read past the file, nothing shown), unless the damage left
        // every icon readable.
        const QImage first = IconExtract::byNumber(path, 0, 32);
        EXPECT_EQ(first.isNull(), !c.stillReads);
        if (!first.isNull()) {
            EXPECT_EQ(first.pixel(3, 3), 0xFFFF0000u);
        }
        QImage pic;
        // Asking for a resource id gives no theme icon in its place, unlike the call without a
        // number on broken.exe above, so a damaged program has to return false.
        EXPECT_EQ(cQuenta().Icon_Extract2(path, pic, IconSize::Icon32, -205), c.stillReads);
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
    }
}
