// Folder view settings in desktop.ini, the picture laid into a list view, and the lists of
// the multi-target file operation and of the archivers' command lines.

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Profile.h"
#include "Tovrel/services/DesktopIni.h"
#include "Tovrel/main/Form1Background.h"
#include "Tovrel/services/ShellHelpers.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

using namespace DesktopIni;

namespace {

// Lays small file trees under the test home, runs the desktop.ini, picture and list-building
// functions over them and compares the exact values they give back. The desktop.ini tests go
// through the file itself, writing and reading in turn and also changing single keys behind the
// functions' back. The Concat tests depend on which target folders already exist, since that
// decides whether a folder is listed whole or entry by entry. Paths are laid down with forward
// slashes and turned into the program's form here before they are passed on or compared.
QString win(const QString &relative)
{
    return WinPath::fromNative(TestEnv::home() + QLatin1Char('/') + relative);
}

TEST(DesktopIniTest, AFolderWithoutTheFileReadsTheDefaults)
{
    // Starts non-empty, so a read that left the argument untouched would fail the check for an
    // empty picture.
    QString picture = QStringLiteral("x");
    qint32 text = 0, back = 0, method = 0;
    Read_desktop_ini(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("f"))), picture, text, back, method);
    EXPECT_EQ(picture, QString());
    // The top bit is set, so the value is negative as a qint32; both sides are compared unsigned.
    EXPECT_EQ(quint32(text), 0x80000008u);
    EXPECT_EQ(quint32(back), 0x80000005u);
    // 327680 is 5 * 65536 + 0.
    EXPECT_EQ(method, 327680);
}

TEST(DesktopIniTest, WrittenValuesReadBackAndTheFileIsHidden)
{
    const QString f = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("f")));
    TestEnv::writeFile(QStringLiteral("f/sea.jpg"), "jpg");
    TestEnv::writeFile(QStringLiteral("f/desktop.ini"), "[x]\r\n");
    // The file already exists as read-only and system, so the write below has to get past those
    // attributes as well as store its values.
    Files::SetAttr(f + QStringLiteral("\\desktop.ini"), Files::vbReadOnly | Files::vbSystem);
    // 262146 is 4 * 65536 + 2; it must come back whole, both parts included.
    Write_desktop_ini(f, QStringLiteral("sea.jpg"), 0x0000FF00, qint32(0x80000005u), 262146);
    const QString ini = f + QStringLiteral("\\desktop.ini");
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("{BE098140-A513-11D0-A3A4-00C04FD706EC}"),
                                               QStringLiteral("IconArea_Text"), {}, ini),
              QStringLiteral("0xFF00"));
    // Read-only and system are gone and hidden is set. The archive bit is masked out, so it may be
    // either way.
    EXPECT_EQ(Files::GetAttr(ini) & ~Files::vbArchive, Files::vbHidden);
    QString picture;
    qint32 text = 0, back = 0, method = 0;
    Read_desktop_ini(f, picture, text, back, method);
    // The bare name written above comes back joined to the folder, while a name whose file does
    // not exist reads as empty further down.
    EXPECT_EQ(picture, f + QStringLiteral("\\sea.jpg"));
    EXPECT_EQ(text, 0x0000FF00);
    EXPECT_EQ(quint32(back), 0x80000005u);
    EXPECT_EQ(method, 262146);

    // A missing picture, a full path, an empty picture kept as an empty key, a method that is no number.
    Profile::WritePrivateProfileString(QStringLiteral("{BE098140-A513-11D0-A3A4-00C04FD706EC}"), QStringLiteral("IconArea_Image"),
                                       QStringLiteral("gone.jpg"), ini);
    // Text that is no number reads as 0, not as the default; the default is for numbers out of
    // range, as in the loop below.
    Profile::WritePrivateProfileString(QStringLiteral("Tovrel"), QStringLiteral("Method"), QStringLiteral("abc"), ini);
    Read_desktop_ini(f, picture, text, back, method);
    EXPECT_EQ(picture, QString());
    EXPECT_EQ(method, 0);
    // A method beyond a Long (a damaged or foreign file) keeps the default; the ends of the range read.
    for (const auto &[value, expected] : {std::pair{"1e12", kDefaultMethod}, std::pair{"-3000000000", kDefaultMethod},
                                         std::pair{"2147483647", 2147483647}, std::pair{"-2147483648", qint32(-2147483647 - 1)}}) {
        // The value is put in directly, because Write_desktop_ini takes the method as a number and
        // could not produce such text.
        Profile::WritePrivateProfileString(QStringLiteral("Tovrel"), QStringLiteral("Method"), QString::fromLatin1(value), ini);
        Read_desktop_ini(f, picture, text, back, method);
        EXPECT_EQ(method, expected) << value;
    }
    // A full path must not get the folder put in front of it a second time.
    Write_desktop_ini(f, f + QStringLiteral("\\sea.jpg"), text, back, 5);
    Read_desktop_ini(f, picture, text, back, method);
    EXPECT_EQ(picture, f + QStringLiteral("\\sea.jpg"));
    Write_desktop_ini(f, QString(), text, back, 5);
    // A missing picture also reads back as empty, so reading could not prove that the key was
    // kept. The file's own text is searched for the key with nothing after the equals sign.
    EXPECT_TRUE(CodePage::fromAnsi(TestEnv::readFile(WinPath::toNative(ini))).contains(QStringLiteral("IconArea_Image=\r\n")));
}

TEST(DesktopIniTest, ColourTextsAndPaintedSizes)
{
    EXPECT_EQ(colourText(0xFF), QStringLiteral("0xFF"));
    EXPECT_EQ(colourText(qint32(0x80000008u)), QStringLiteral("0x80000008"));
    // Digits that do not parse give the second argument back.
    EXPECT_EQ(colourValue(QStringLiteral("0xzz"), 7), 7);
    // Mode 2 keeps the proportions by taking the smaller scale: 1000/200 is 5 and 1000/100 is 10,
    // so 200 by 100 becomes 1000 by 500.
    EXPECT_EQ(paintedSize(QSizeF(200, 100), QSizeF(1000, 1000), 2), QSizeF(1000, 500));
    EXPECT_EQ(paintedSize(QSizeF(100, 200), QSizeF(1000, 1000), 2), QSizeF(500, 1000));
    // Mode 1 fills the whole area and lets the proportions go.
    EXPECT_EQ(paintedSize(QSizeF(200, 100), QSizeF(1000, 1000), 1), QSizeF(1000, 1000));
}

TEST(DesktopIniTest, StretchPictureSetsOrClearsTheBackground)
{
    TestEnv::makeDir(QStringLiteral("p"));
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(TestEnv::home() + QStringLiteral("/p/b.png")));
    Forms::ListView lv;
    lv.resize(300, 300);
    Forms::PictureBox box;
    // The multiple of 65536 comes back as the list's alignment: 4 * 65536 + 0 gives 4 here, and 1
    // * 65536 + 1 gives 1 below.
    StretchPicture(win(QStringLiteral("p/b.png")), &box, &lv, 4 * 65536 + 0);
    EXPECT_FALSE(lv.Picture().isNull());
    EXPECT_EQ(lv.PictureAlignment(), 4);
    StretchPicture(win(QStringLiteral("p/b.png")), &box, &lv, 1 * 65536 + 1);
    EXPECT_FALSE(lv.Picture().isNull());
    EXPECT_EQ(lv.PictureAlignment(), 1);
    // An empty path takes the picture away but leaves the alignment at 1 from the call before,
    // although the method passed is 0.
    StretchPicture(QString(), &box, &lv, 0);
    EXPECT_TRUE(lv.Picture().isNull());
    EXPECT_EQ(lv.PictureAlignment(), 1);
}

// --- lists of file operations ---------------------------------------------------------------

TEST(ConcatTest, AFolderOntoAnExistingOneMergesFileByFile)
{
    TestEnv::writeFile(QStringLiteral("C/A/f"), "1");
    TestEnv::writeFile(QStringLiteral("C/A/S/g"), "2");
    TestEnv::makeDir(QStringLiteral("D/A"));
    const QChar nul(0);
    QString from, to;
    // Element 0 of both lists is a placeholder; the pairs of source and target start at index 1.
    ShellHelpers::Concat({QString(), win(QStringLiteral("C/A"))}, {QString(), win(QStringLiteral("D/A"))}, from, to);
    // D/A exists, so A is replaced by its contents; D/A/S does not, so S goes in as one entry.
    // Each entry ends with its own nul.
    EXPECT_EQ(from, win(QStringLiteral("C/A/S")) + nul + win(QStringLiteral("C/A/f")) + nul);
    EXPECT_EQ(to, win(QStringLiteral("D/A/S")) + nul + win(QStringLiteral("D/A/f")) + nul);
    // Once D/A/S exists too, the merge goes one level deeper and lists S/g in place of S.
    TestEnv::makeDir(QStringLiteral("D/A/S"));
    from.clear();
    to.clear();
    ShellHelpers::Concat({QString(), win(QStringLiteral("C/A"))}, {QString(), win(QStringLiteral("D/A"))}, from, to);
    EXPECT_EQ(from, win(QStringLiteral("C/A/S/g")) + nul + win(QStringLiteral("C/A/f")) + nul);
}

TEST(ConcatTest, AMissingSourceIsLeftOutAndReportedTheOthersStay)
{
    TestEnv::writeFile(QStringLiteral("C/A/f"), "1");
    TestEnv::writeFile(QStringLiteral("C/A/S/g"), "2");
    TestEnv::writeFile(QStringLiteral("C/last"), "3");
    TestEnv::makeDir(QStringLiteral("D/A"));
    const QChar nul(0);
    // Missing first, in the middle, at the end and inside a merged folder's pair list.
    struct Case {
        // Sources and targets pair up by position, and so do the entries inside the two result
        // strings.
        QStringList sources, targets;
        QString from, to;
        QStringList missing;
    } cases[] = {
        {{win(QStringLiteral("gone1")), win(QStringLiteral("C/A/f")), win(QStringLiteral("gone2")), win(QStringLiteral("C/last"))},
         {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("T4")},
         win(QStringLiteral("C/A/f")) + nul + win(QStringLiteral("C/last")) + nul,
         QStringLiteral("T2") + nul + QStringLiteral("T4") + nul,
         {win(QStringLiteral("gone1")), win(QStringLiteral("gone2"))}},
        {{win(QStringLiteral("C/A")), win(QStringLiteral("gone")), win(QStringLiteral("C/last"))},
         {win(QStringLiteral("D/A")), QStringLiteral("T2"), QStringLiteral("T3")},
         win(QStringLiteral("C/A/S")) + nul + win(QStringLiteral("C/A/f")) + nul + win(QStringLiteral("C/last")) + nul,
         win(QStringLiteral("D/A/S")) + nul + win(QStringLiteral("D/A/f")) + nul + QStringLiteral("T3") + nul,
         {win(QStringLiteral("gone"))}},
        {{win(QStringLiteral("C/last")), win(QStringLiteral("gone"))},
         {QStringLiteral("T1"), QStringLiteral("T2")},
         win(QStringLiteral("C/last")) + nul, QStringLiteral("T1") + nul, {win(QStringLiteral("gone"))}},
    };
    for (const Case &c : cases) {
        QString from, to;
        QStringList missing;
        // Both lists get the placeholder in front. A missing source must take its target with it:
        // in the first case T1 and T3 drop out, so C/A/f still meets T2 and C/last still meets T4.
        ShellHelpers::Concat(QStringList{QString()} + c.sources, QStringList{QString()} + c.targets, from, to, &missing);
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
        EXPECT_EQ(missing, c.missing);
    }
}

TEST(ConcatTest, ALinkInAMergedFolderIsListedNotFollowed)
{
    TestEnv::writeFile(QStringLiteral("outside/x"), "x");
    TestEnv::makeDir(QStringLiteral("C/A"));
    // L exists as a folder on the target side, so a link treated as a folder would be merged and
    // would list L/x instead of L.
    TestEnv::makeDir(QStringLiteral("D/A/L"));
    ASSERT_TRUE(QFile::link(TestEnv::home() + QStringLiteral("/outside"), TestEnv::home() + QStringLiteral("/C/A/L")));
    const QChar nul(0);
    QString from, to;
    ShellHelpers::Concat({QString(), win(QStringLiteral("C/A"))}, {QString(), win(QStringLiteral("D/A"))}, from, to);
    EXPECT_EQ(from, win(QStringLiteral("C/A/L")) + nul);
    EXPECT_EQ(to, win(QStringLiteral("D/A/L")) + nul);
}

TEST(ConcatTest, RelativeListForTheArchivers)
{
    TestEnv::writeFile(QStringLiteral("Work/Doc/a.txt"), "1");
    TestEnv::makeDir(QStringLiteral("Work/Doc/Empty"));
    // Starts non-empty to show that the names are appended, each after a blank and in quotes.
    QString list = QStringLiteral("x");
    ShellHelpers::Concat_rel(QString(), win(QStringLiteral("Work")), list);
    // Names are relative to Work. Doc appears only through its contents, but Empty has none and is
    // listed itself, so that it is not lost.
    EXPECT_EQ(list, QStringLiteral("x \"Doc\\a.txt\" \"Doc\\Empty\""));
}

} // namespace
