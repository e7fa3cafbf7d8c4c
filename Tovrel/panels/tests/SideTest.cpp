// The side panels without windows: the files of the Quick Launch folder and of the application
// cache, their rows, the progress percentages, the filter buttons of a place and the
// information columns of one row.

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Tovrel/panels/PanelSide.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Checks the window-free functions of PanelSide, partly against a small real folder and partly
// against plain tables of cases. SetUp fills the folder with six files of five bytes, one then
// made hidden and one system, and adds a sub-folder whose name looks like a text file. The
// listing, row and information tests reach that folder through its Windows path, while Qt calls
// use the native one. The percentage and filter tests work on numbers and strings alone. The
// template and filter tests compare their lists sorted, because order is not their subject.
class SideTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_native = TestEnv::makeDir(QStringLiteral("Быстрый запуск"));
        m_folder = WinPath::fromNative(m_native);
        for (const char *name : {"a.txt", "b.lnk", "noext", "h.txt", "s.txt", "Ярлык.desktop"})
            TestEnv::writeFile(QStringLiteral("Быстрый запуск/") + QString::fromUtf8(name), "12345");
        // A directory that matches *.txt by its name: a listing that took directories would return
        // it beside a.txt and s.txt.
        QDir(m_native).mkdir(QStringLiteral("sub.txt"));
        Files::SetAttr(m_folder + QStringLiteral("\\h.txt"), Files::vbHidden);
        Files::SetAttr(m_folder + QStringLiteral("\\s.txt"), Files::vbSystem);
    }
    // Both strings name the same folder: m_native serves QFile, QDir and QFileInfo, m_folder the
    // functions under test, which join names with a backslash.
    QString m_native;
    QString m_folder;
};

// Takes its list by value, so the caller's list keeps its order while the copy is sorted.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

TEST_F(SideTest, FilesOfEachPanelByTemplate)
{
    struct Case {
        int panel;
        const char *tmpl;
        QStringList expected;
    } cases[] = {
        // Files only, hidden ones never; panel 2 takes system files, panel 3 does not.
        {2, "", {"a.txt", "b.lnk", "noext", "s.txt", "Ярлык.desktop"}},
        {2, "*.*", {"a.txt", "b.lnk", "noext", "s.txt", "Ярлык.desktop"}},
        {2, "*.txt", {"a.txt", "s.txt"}},
        {3, "", {"a.txt", "b.lnk", "noext", "Ярлык.desktop"}},
        {3, "*.TXT", {"a.txt"}},
        // A mask that is no valid name lists nothing.
        {2, "a|b", {}},
        {3, "a|b", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sorted(PanelSide::sideFileNames(c.panel, m_folder, QString::fromUtf8(c.tmpl))), sorted(c.expected))
            << c.panel << " " << c.tmpl;
}

TEST_F(SideTest, OverlappingMasksListAFileOnceInMaskOrder)
{
    // b.lnk comes first because its mask does. a.txt fits both a* and *.txt but keeps the one
    // place it got from a*, and the blanks after the commas are no part of the masks. h.txt and
    // s.txt also fit the last mask and are dropped as hidden and system. The result is compared
    // unsorted, since its order is the point.
    const QStringList names = PanelSide::sideFileNames(3, m_folder, QStringLiteral("*.lnk, a*, *.txt"));
    EXPECT_EQ(names, (QStringList{QStringLiteral("b.lnk"), QStringLiteral("a.txt")}));
}

// Both spellings of the root must give the same names in the same order. What the drive holds does
// not matter, as the two listings are compared with each other.
TEST_F(SideTest, ADriveRootIsListedAsTheDrive)
{
    EXPECT_EQ(PanelSide::sideFileNames(2, QStringLiteral("C:\\"), QStringLiteral("*.*")),
              PanelSide::sideFileNames(2, QStringLiteral("C:"), QStringLiteral("*.*")));
}

TEST_F(SideTest, RowsOfQuickLaunchAndCache)
{
    // The file name is split for display: "a" is the text and "txt" both tag and type, while kind
    // keeps the full name "a.txt" and the tool tip the whole path.
    const PanelRow quick = PanelSide::sideRow(2, m_folder, QStringLiteral("a.txt"));
    EXPECT_EQ(quick.text, QStringLiteral("a"));
    EXPECT_EQ(quick.kind, QStringLiteral("a.txt"));
    EXPECT_EQ(quick.tag.toString(), QStringLiteral("txt"));
    EXPECT_EQ(quick.toolTip, m_folder + QStringLiteral("\\a.txt"));
    EXPECT_EQ(quick.sub[Panels::ColType], QStringLiteral("txt"));
    EXPECT_EQ(quick.sub[Panels::ColSize], QStringLiteral("5"));
    // The expected date goes through dateText as well, so the check holds whatever format that
    // function writes.
    EXPECT_EQ(quick.sub[Panels::ColDate],
              PanelSide::dateText(QFileInfo(m_native + QStringLiteral("/a.txt")).lastModified()));
    EXPECT_EQ(quick.sub[Panels::ColAttr].size(), 4);

    const PanelRow noext = PanelSide::sideRow(2, m_folder, QStringLiteral("noext"));
    EXPECT_EQ(noext.text, QStringLiteral("noext"));
    // The type of a file without extension is a fixed caption with a leading blank, not an empty
    // string. The same caption is accepted by infoColumns as a type.
    EXPECT_EQ(noext.sub[Panels::ColType], QStringLiteral(" ?файл без расширения"));
    EXPECT_TRUE(noext.tag.toString().isEmpty());

    // The cache's rows carry no tag; the tool tip joins the folder as it was given.
    const PanelRow cache = PanelSide::sideRow(3, m_folder + QStringLiteral("\\"), QStringLiteral("a.txt"));
    EXPECT_FALSE(cache.tag.isValid());
    // The folder passed in already ends in a backslash and the join adds its own, so the tool tip
    // holds two in a row. The file is still found, as its size below shows.
    EXPECT_EQ(cache.toolTip, m_folder + QStringLiteral("\\\\a.txt"));
    EXPECT_EQ(cache.sub[Panels::ColSize], QStringLiteral("5"));
}

TEST_F(SideTest, SizesOfThreeGigabytesAndMore)
{
    QFile big(m_native + QStringLiteral("/big.iso"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Resizing gives the file its length without writing the data. 3LL << 30 is 3 221 225 472,
    // above the signed 32-bit limit of 2 147 483 647; the LL suffix makes the shift itself run in
    // 64 bits.
    ASSERT_TRUE(big.resize(3LL << 30));
    big.close();
    const PanelRow row = PanelSide::sideRow(3, m_folder, QStringLiteral("big.iso"));
    EXPECT_EQ(row.size, 3LL << 30);
    EXPECT_EQ(row.sub[Panels::ColSize], QStringLiteral("3 221 225 472"));
    // 5 497 558 138 880 does not fit in 32 bits even unsigned, so the formatting has to be 64-bit
    // too.
    EXPECT_EQ(PanelSide::sizeText(5LL << 40), QStringLiteral("5 497 558 138 880"));
}

// Exact halves go to the even neighbour: 1/8 is 12.5 and gives 12, 3/8 is 37.5 and gives 38, 5/8
// is 62.5 and gives 62. With truncate the fraction is dropped, so 2/3 gives 66 instead of 67. A
// maximum of zero gives 0 rather than a division by zero.
TEST(SidePercent, RoundedHalfToEvenOrCut)
{
    struct Case {
        double value, max;
        bool truncate;
        int expected;
    } cases[] = {{1, 3, false, 33}, {2, 3, false, 67}, {3, 3, false, 100}, {1, 8, false, 12}, {3, 8, false, 38},
                 {5, 8, false, 62}, {2, 3, true, 66}, {1, 3, true, 33},  {3, 3, true, 100}, {1, 0, false, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(PanelSide::percentOf(c.value, c.max, c.truncate), c.expected) << c.value << "/" << c.max;
}

TEST(SideFilter, ButtonsOfEachPlace)
{
    // The twelve buttons that filterLayout sorts into visible and hidden. The project set lacks
    // UseTemplSubfld, the folder set keeps four, and a project set with an empty path shrinks to
    // the four of mailOnly.
    const QStringList all = {"CloseFold", "Work", "Relative", "Plans", "Package", "File", "ShowHidden",
                             "UseTemplSubfld", "mPack", "Mail", "User", "Org"};
    const QStringList projectSet = {"CloseFold", "Work", "Relative", "Plans", "Package", "File", "ShowHidden",
                                    "mPack", "Mail", "User", "Org"};
    const QStringList folderSet = {"CloseFold", "File", "ShowHidden", "UseTemplSubfld"};
    const QStringList mailOnly = {"mPack", "Mail", "User", "Org"};
    // The button width enters the result for the folder set: its template box is 3 * 345 + 795 =
    // 1830 wide and the toolbar starts 10 further on, at 1840. With the box hidden the toolbar
    // starts at 10.
    const double bw = 345;
    using L = PanelSide::FilterLayout;
    // The set depends on the listed panel together with the active one. Panels 2 and 3 get the
    // project set in both of their rows here. Panel 1 gets it when active with an empty parDir,
    // and the folder set when parDir is filled or panel 4 is active.
    struct Case {
        const char *what;
        int panel;
        const char *parDir;
        const char *path;
        int active;
        L::Set set;
        QStringList visible;
        bool templateVisible;
        double templateWidth, toolbarLeft;
    } cases[] = {
        {"composite project in the active view window", 1, "", "C:\\P", 1, L::ProjectSet, projectSet, true, 795, 805},
        {"empty path of the project set", 1, "", "", 1, L::ProjectSet, mailOnly, false, 0, 10},
        {"ordinary folder in panel 1", 1, "C:\\P", "C:\\P\\a", 1, L::FolderSet, folderSet, true, 3 * bw + 795, 3 * bw + 805},
        {"right panel active, composite project", 4, "", "C:\\P", 4, L::FolderSet, folderSet, true, 3 * bw + 795, 3 * bw + 805},
        {"panel 1 listed while the right panel is active", 1, "", "C:\\P", 4, L::FolderSet, folderSet, true, 3 * bw + 795, 3 * bw + 805},
        {"quick launch, whatever is active", 2, "C:\\P", "C:\\Q", 4, L::ProjectSet, projectSet, true, 795, 805},
        {"cache with an empty path", 3, "", "", 1, L::ProjectSet, mailOnly, false, 0, 10},
        {"panel 4 listed while panel 1 shows the project", 4, "", "C:\\P", 1, L::Unchanged, {}, true, 795, 805},
        {"panel 1 listed while the cache is active", 1, "", "C:\\P", 3, L::Unchanged, {}, true, 795, 805},
    };
    for (const Case &c : cases) {
        const L l = PanelSide::filterLayout(c.panel, QString::fromLatin1(c.parDir), QString::fromLatin1(c.path), c.active, bw);
        EXPECT_EQ(l.set, c.set) << c.what;
        // Unchanged means the strip keeps what it shows, so the other fields of the layout carry
        // no answer and the remaining columns of those two cases are not compared.
        if (l.set == L::Unchanged)
            continue;
        EXPECT_EQ(sorted(l.visible), sorted(c.visible)) << c.what;
        // Hidden must be exactly what visible leaves of the twelve: a button missing from both
        // lists, or present in both, fails here.
        QStringList rest = all;
        for (const QString &k : c.visible)
            rest.removeAll(k);
        EXPECT_EQ(sorted(l.hidden), sorted(rest)) << c.what;
        EXPECT_EQ(l.templateVisible, c.templateVisible) << c.what;
        EXPECT_EQ(l.templateWidth, c.templateWidth) << c.what;
        EXPECT_EQ(l.toolbarLeft, c.toolbarLeft) << c.what;
    }
}

TEST_F(SideTest, InformationColumnsOfOneRow)
{
    // The two files lie at different depths, so the expected folder size of 1000 + 24 = 1 024 is
    // reached only if the sub-folder is counted as well.
    TestEnv::writeFile(QStringLiteral("Быстрый запуск/Папка/x.bin"), QByteArray(1000, 'x'));
    TestEnv::writeFile(QStringLiteral("Быстрый запуск/Папка/y/z.bin"), QByteArray(24, 'z'));
    // Read after both files are written, because adding entries to a folder can change its
    // modification time.
    const QString folderDate = PanelSide::dateText(QFileInfo(m_native + QStringLiteral("/Папка")).lastModified());
    struct Case {
        const char *kind, *name, *type;
        bool folderSizes;
        // An absent value means there is nothing to put into the column, as for a folder whose
        // size was not asked for. The date of such a folder is still expected.
        std::optional<QString> size;
        bool dated;
    } cases[] = {
        {"Any_File", "a", "txt", false, QStringLiteral("5"), true},
        {"Any_File", "noext", " ?файл без расширения", false, QStringLiteral("5"), true},
        {"Any_File", "noext", "", false, QStringLiteral("5"), true},
        {"Any_File?h", "h", "TXT", false, QStringLiteral("5"), true},
        // A file gone since the listing, and an FTP work looked up under its type text.
        {"Any_File", "gone", "txt", false, std::nullopt, false},
        {"FTP_CloseFold", "site", " Рабочий каталог удалённый", false, std::nullopt, false},
        {"CloseFold", "Папка", "", false, std::nullopt, true},
        {"CloseFold", "Папка", "", true, QStringLiteral("1 024"), true},
        {"CloseFold", "gone", "", true, std::nullopt, false},
        // Objects of the system are never looked up, even when a file of that name exists.
        {"DirUp", "a", "txt", true, std::nullopt, false},
        {"Work", "a", "txt", true, std::nullopt, false},
        {"Inbox", "a", "txt", true, std::nullopt, false},
    };
    for (const Case &c : cases) {
        const PanelSide::InfoColumns i = PanelSide::infoColumns(QString::fromLatin1(c.kind), QString::fromUtf8(c.name),
                                                                QString::fromUtf8(c.type), m_folder, c.folderSizes);
        EXPECT_EQ(i.size, c.size) << c.kind << " " << c.name;
        EXPECT_EQ(i.date.has_value(), c.dated) << c.kind << " " << c.name;
        EXPECT_EQ(i.attributes.has_value(), c.dated) << c.kind << " " << c.name;
    }
    EXPECT_EQ(*PanelSide::infoColumns(QStringLiteral("CloseFold"), QStringLiteral("Папка"), {}, m_folder, false).date,
              folderDate);
    // The text has four characters and the first is skipped. Of the other three, the middle one is
    // the hidden mark and its neighbours stay blank.
    EXPECT_EQ(PanelSide::infoColumns(QStringLiteral("Any_File"), QStringLiteral("h"), QStringLiteral("txt"), m_folder, false)
                  .attributes->mid(1),
              QStringLiteral(" h "));
}

} // namespace
