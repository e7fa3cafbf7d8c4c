// Path and file-name helpers of cQuenta at their edges.

#include "Quenta/cQuenta.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Settings/Profile.h"
#include "tests/support/TestEnv.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <string_view>

using namespace std::string_view_literals;

namespace {

struct Case {
    const char *name;
    const char16_t *arg;
    const char16_t *result;
};

// Stops at the first null, which is enough for the tables whose texts contain none.
QString q(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// Takes the length from the view, so a null inside the text survives. The DecodeUrl and Del_VbNull
// rows depend on this.
QString q(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

using Member = QString (cQuenta::*)(const QString &);

// One row: which member to call, its argument and the expected result. The name becomes part of
// the test's name, so it must be unique within the table and hold only letters, digits or
// underscores.
struct MemberCase {
    const char *name;
    Member member;
    std::u16string_view arg;
    std::u16string_view result;
};

// googletest finds this by argument lookup and prints the row's name in its messages; otherwise it
// would dump the bytes of the struct.
void PrintTo(const MemberCase &c, std::ostream *os)
{
    *os << c.name;
}

class OneArgument : public testing::TestWithParam<MemberCase> {};

TEST_P(OneArgument, GivesTheResultOfTheTable)
{
    const MemberCase &c = GetParam();
    cQuenta qu;
    // The parentheses around the member access are required, because a call binds tighter than the
    // .* operator.
    EXPECT_EQ((qu.*c.member)(q(c.arg)), q(c.result));
}

// The helpers work on the text alone, which explains the odder rows. A dot in a folder name counts
// as the extension's dot: C:\a.b\c splits into C:\a and b\c. FileTitle drops one trailing
// backslash, so a second one leaves an empty title. DecodeUrl takes the two characters after a
// percent as hex and reads them as far as they are digits: "%4g" gives 4, and "%of" gives 0,
// leaving the last "f" of "50%off". It decodes once, so %2541 ends as %41. Escapes that don't form
// valid UTF-8 are read as single ANSI bytes.
INSTANTIATE_TEST_SUITE_P(
    Edges, OneArgument,
    testing::Values(
        MemberCase{"PathAndSlashEmpty", &cQuenta::PathAndSlash, u""sv, u""sv},
        MemberCase{"PathAndSlashDrive", &cQuenta::PathAndSlash, u"C:"sv, u"C:\\"sv},
        MemberCase{"PathAndSlashAlreadyThere", &cQuenta::PathAndSlash, u"C:\\dir\\"sv, u"C:\\dir\\"sv},
        MemberCase{"PathAndSlashAfterForwardSlash", &cQuenta::PathAndSlash, u"a/"sv, u"a/\\"sv},
        MemberCase{"ExtFile", &cQuenta::Ext_file, u"C:\\dir\\file.txt"sv, u"txt"sv},
        MemberCase{"ExtFileTrailingDot", &cQuenta::Ext_file, u"file."sv, u""sv},
        MemberCase{"ExtFileDotFile", &cQuenta::Ext_file, u".bashrc"sv, u"bashrc"sv},
        MemberCase{"ExtFileDotInFolder", &cQuenta::Ext_file, u"C:\\a.b\\c"sv, u"b\\c"sv},
        MemberCase{"ExtFileNone", &cQuenta::Ext_file, u"C:\\dir\\file"sv, u""sv},
        MemberCase{"FileName", &cQuenta::file_name, u"C:\\dir\\file.txt"sv, u"C:\\dir\\file"sv},
        MemberCase{"FileNameDotFile", &cQuenta::file_name, u".bashrc"sv, u""sv},
        MemberCase{"FileNameDotInFolder", &cQuenta::file_name, u"C:\\a.b\\c"sv, u"C:\\a"sv},
        MemberCase{"FileNameNoDot", &cQuenta::file_name, u"C:\\dir\\file"sv, u"C:\\dir\\file"sv},
        MemberCase{"FileTitle", &cQuenta::FileTitle, u"C:\\dir\\file.txt"sv, u"file.txt"sv},
        MemberCase{"FileTitleTrailingSlash", &cQuenta::FileTitle, u"C:\\dir\\"sv, u"dir"sv},
        MemberCase{"FileTitleBareName", &cQuenta::FileTitle, u"file.txt"sv, u"file.txt"sv},
        MemberCase{"FileTitleUnc", &cQuenta::FileTitle, u"\\\\srv\\share"sv, u"share"sv},
        MemberCase{"FileTitleTwoTrailingSlashes", &cQuenta::FileTitle, u"a\\b\\\\"sv, u""sv},
        MemberCase{"ParDirDriveRoot", &cQuenta::ParDir, u"C:\\"sv, u""sv},
        MemberCase{"ParDirName", &cQuenta::ParDir, u"name"sv, u""sv},
        MemberCase{"ParDirEmpty", &cQuenta::ParDir, u""sv, u""sv},
        MemberCase{"ParDirTrailingSlash", &cQuenta::ParDir, u"C:\\dir\\sub\\"sv, u"C:\\dir"sv},
        MemberCase{"ParDirUrl", &cQuenta::ParDir, u"ftp://host/dir/"sv, u"ftp://host"sv},
        MemberCase{"ParDirUrlHost", &cQuenta::ParDir, u"ftp://host"sv, u"ftp:/"sv},
        MemberCase{"GetdbResPath", &cQuenta::GetdbResPath, u"C:\\d\\Email.mdb"sv, u"C:\\d\\Email~.mdb"sv},
        MemberCase{"GetdbResPathNoExt", &cQuenta::GetdbResPath, u"noext"sv, u"noext"sv},
        MemberCase{"DecodeUrlBlank", &cQuenta::DecodeUrl, u"a%20b"sv, u"a b"sv},
        MemberCase{"DecodeUrlOnce", &cQuenta::DecodeUrl, u"%2541"sv, u"%41"sv},
        MemberCase{"DecodeUrlNotHex", &cQuenta::DecodeUrl, u"50%off"sv, u"50\u0000f"sv},
        MemberCase{"DecodeUrlAnsi", &cQuenta::DecodeUrl, u"%C0%e0+"sv, u"Аа+"sv},
        // Escapes that are UTF-8 text, as the browser writes an address, read as UTF-8.
        MemberCase{"DecodeUrlUtf8", &cQuenta::DecodeUrl, u"/%D0%9F%D1%80%D0%BE/%D0%94%D0%BE%D0%BC"sv, u"/Про/Дом"sv},
        MemberCase{"DecodeUrlNotUtf8", &cQuenta::DecodeUrl, u"%C0%D0%9F"sv, u"АРџ"sv},
        MemberCase{"DecodeUrlOneHexDigit", &cQuenta::DecodeUrl, u"%4g"sv, u"\u0004"sv},
        MemberCase{"DelVbNull", &cQuenta::Del_VbNull, u"abc\u0000def"sv, u"abc"sv},
        MemberCase{"DelVbNullFirst", &cQuenta::Del_VbNull, u"\u0000abc"sv, u""sv},
        MemberCase{"DelVbNullNone", &cQuenta::Del_VbNull, u"abc"sv, u"abc"sv}),
    [](const auto &info) { return std::string(info.param.name); });

// Dir_parent also changes the caller's variable.
struct ParentCase {
    const char *name;
    const char16_t *arg;
    const char16_t *result;
    const char16_t *argAfter;
};

void PrintTo(const ParentCase &c, std::ostream *os)
{
    *os << c.name;
}

class DirParent : public testing::TestWithParam<ParentCase> {};

TEST_P(DirParent, GivesParentAndLeavesTheVariableAsTheTableSays)
{
    const ParentCase &c = GetParam();
    cQuenta qu;
    // A named variable, not a temporary, because Dir_parent writes to its argument and the change
    // is checked below.
    QString path = q(c.arg);
    EXPECT_EQ(qu.Dir_parent(path), q(c.result));
    EXPECT_EQ(path, q(c.argAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, DirParent,
    testing::Values(ParentCase{"File", u"C:\\dir\\file.txt", u"C:\\dir", u"C:\\dir\\file.txt"},
                    ParentCase{"TrailingSlash", u"C:\\dir\\", u"C:", u"C:\\dir"},
                    ParentCase{"DriveRoot", u"C:\\", u"C:\\", u"C:\\"},
                    ParentCase{"Drive", u"C:", u"C:", u"C:"},
                    ParentCase{"DriveRelative", u"C:x", u"C:x", u"C:x"},
                    ParentCase{"RelativeWithSlash", u"dir\\", u"", u"dir"},
                    ParentCase{"Unc", u"\\\\srv\\share", u"\\\\srv", u"\\\\srv\\share"},
                    ParentCase{"UncServer", u"\\\\srv", u"\\", u"\\\\srv"},
                    ParentCase{"Empty", u"", u"", u""}),
    [](const auto &info) { return std::string(info.param.name); });

// Error 5 is Visual Basic's invalid procedure call or argument. C:x is refused just like a bare
// drive, so callers must be ready for the exception on drive-relative names too.
TEST(cQuentaPaths, FileTitleOfADriveRootIsAnInvalidArgument)
{
    cQuenta qu;
    for (const char16_t *p : {u"C:\\", u"C:", u"C:x"}) {
        try {
            qu.FileTitle(q(p));
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining paths are still tried.
            ADD_FAILURE() << "no error for " << q(p).toStdString();
        } catch (const Vb::VbError &e) {
            EXPECT_EQ(e.number(), 5);
        }
    }
}

// A percent needs two characters after it, whatever they are: "abc%" and "abc%4" throw, while
// "%4g" in the table above is accepted.
TEST(cQuentaPaths, DecodeUrlWithAPercentAmongTheLastTwoIsAnInvalidArgument)
{
    cQuenta qu;
    for (const char16_t *p : {u"abc%", u"abc%4"}) {
        try {
            qu.DecodeUrl(q(p));
            ADD_FAILURE() << "no error for " << q(p).toStdString();
        } catch (const Vb::VbError &e) {
            EXPECT_EQ(e.number(), 5);
        }
    }
}

// The base is not compared with the path; only its length matters. C:\Proj has 7 characters, and
// one more is dropped for the separator, so C:\ProjX\A loses "C:\ProjX" and yields \A. A base that
// already ends in a backslash is not charged for a second one, and an empty base removes nothing.
// Callers have to make sure themselves that the path lies under the base.
TEST(cQuentaPaths, RelPathCutsByLengthOnly)
{
    cQuenta qu;
    EXPECT_EQ(qu.Rel_Path(QStringLiteral("C:\\Proj\\A"), QStringLiteral("C:\\Proj")), QStringLiteral("A"));
    EXPECT_EQ(qu.Rel_Path(QStringLiteral("C:\\Proj\\A"), QStringLiteral("C:\\Proj\\")), QStringLiteral("A"));
    EXPECT_EQ(qu.Rel_Path(QStringLiteral("C:\\Proj"), QStringLiteral("C:\\Proj")), QString());
    EXPECT_EQ(qu.Rel_Path(QStringLiteral("C:\\Proj\\"), QStringLiteral("C:\\Proj")), QString());
    EXPECT_EQ(qu.Rel_Path(QStringLiteral("C:\\ProjX\\A"), QStringLiteral("C:\\Proj")), QStringLiteral("\\A"));
    EXPECT_EQ(qu.Rel_Path(QStringLiteral("abc"), QString()), QStringLiteral("abc"));
}

TEST(cQuentaPaths, SlashesComparisonsAndNames)
{
    cQuenta qu;
    EXPECT_EQ(qu.SlashReverse(QStringLiteral("a\\b/c"), true), QStringLiteral("a/b/c"));
    EXPECT_EQ(qu.SlashReverse(QStringLiteral("a\\b/c"), false), QStringLiteral("a\\b\\c"));
    // Equal despite differences in case, slash direction and a trailing slash; the next check
    // shows that case is ignored for Cyrillic too.
    EXPECT_EQ(qu.ComparePath(QStringLiteral("C:\\A\\"), QStringLiteral("c:/a")), 0);
    EXPECT_EQ(qu.ComparePath(QStringLiteral("C:\\Проект"), QStringLiteral("c:\\ПРОЕКТ/")), 0);
    EXPECT_EQ(qu.ComparePath(QStringLiteral("C:\\a"), QStringLiteral("C:\\b")), -1);
    EXPECT_EQ(qu.ComparePath(QStringLiteral("C:\\b"), QStringLiteral("C:\\a")), 1);

    // The cleaned name is both returned and written back to the variable, so both are checked. The
    // outer blanks go and the question mark becomes an ampersand.
    QString name = QStringLiteral(" a?b ");
    EXPECT_EQ(qu.ReplNotAllowedSymb(name), QStringLiteral("a&b"));
    EXPECT_EQ(name, QStringLiteral("a&b"));
    QString all = QStringLiteral("\"x\"*/\\:y<>|«z» – — ");
    EXPECT_EQ(qu.ReplNotAllowedSymb(all), QStringLiteral("''x''    y   ''z'' - -"));

    EXPECT_TRUE(qu.IsURlFTP(QStringLiteral("  FTP://host")));
    EXPECT_FALSE(qu.IsURlFTP(QStringLiteral("http://host")));
}

TEST(cQuentaPaths, QuickSortOrdersCaseInsensitivelyAndCopesWithSortedInput)
{
    cQuenta qu;
    QStringList a{QStringLiteral("b"), QStringLiteral("Б"), QStringLiteral("A"), QStringLiteral("а"),
                  QStringLiteral("c"), QStringLiteral("B")};
    qu.QuickSort(a);
    ASSERT_EQ(a.size(), 6);
    EXPECT_EQ(a[0], QStringLiteral("A"));
    // b and B compare equal and may come out in either order, so both are accepted here. The
    // look-alikes at 0 and 4 are different letters: Latin A sorts with the Latin ones, Cyrillic а
    // after them.
    EXPECT_TRUE(a[1] == QStringLiteral("b") || a[1] == QStringLiteral("B"));
    EXPECT_EQ(a[3], QStringLiteral("c"));
    EXPECT_EQ(a[4], QStringLiteral("а"));
    EXPECT_EQ(a[5], QStringLiteral("Б"));

    QStringList empty;
    // An empty list has no element to use as a pivot and must come back unchanged.
    qu.QuickSort(empty);
    EXPECT_TRUE(empty.isEmpty());

    // Sorted and reversed input of a size a last-element pivot would recurse through once per element.
    QStringList big;
    // Zero padding to seven digits makes text order equal number order, so the list is built
    // already sorted, from item0000000 to item0049999.
    for (int i = 0; i < 50000; ++i)
        big << QStringLiteral("item%1").arg(i, 7, 10, QLatin1Char('0'));
    QStringList reversed(big.crbegin(), big.crend());
    qu.QuickSort(big);
    qu.QuickSort(reversed);
    EXPECT_EQ(big, reversed);
    // Needed besides the comparison above, because two lists could agree with each other and still
    // be out of order. It uses the same case-insensitive order as the sort.
    EXPECT_TRUE(std::is_sorted(big.begin(), big.end(), [](const QString &x, const QString &y) {
        return x.compare(y, Qt::CaseInsensitive) < 0;
    }));
}

// --- Members that read files and settings --------------------------------------------------

TEST(cQuentaPaths, UrlFilesAndFtpWorks)
{
    cQuenta qu;
    const QString ftp = TestEnv::writeFile(QStringLiteral("w/Site.url"),
                                           "[InternetShortcut]\r\nURL=ftp://host/dir\r\n");
    const QString web = TestEnv::writeFile(QStringLiteral("w/Page.URL"),
                                           "[InternetShortcut]\r\nURL=http://host/\r\n");
    // Same content as Site.url under another extension: an FTP address inside is not enough, the
    // file must also be a .url file. Page.URL is the opposite case, with the right extension but a
    // web address.
    const QString other = TestEnv::writeFile(QStringLiteral("w/Site.txt"),
                                             "[InternetShortcut]\r\nURL=ftp://host/dir\r\n");
    EXPECT_EQ(qu.ReadURLfromfile(WinPath::fromNative(ftp)), QStringLiteral("ftp://host/dir"));
    EXPECT_TRUE(qu.isFTPCloseFold(WinPath::fromNative(ftp)));
    EXPECT_FALSE(qu.isFTPCloseFold(WinPath::fromNative(web)));
    EXPECT_FALSE(qu.isFTPCloseFold(WinPath::fromNative(other)));
    EXPECT_EQ(qu.ReadURLfromfile(WinPath::fromNative(TestEnv::home() + QStringLiteral("/none.url"))), QString());
}

TEST(cQuentaPaths, FileSizeOfFilesFoldersAndMissingNames)
{
    cQuenta qu;
    const QString f = TestEnv::writeFile(QStringLiteral("s/f.bin"), QByteArray(1234, 'x'));
    EXPECT_EQ(qu.FileSize(WinPath::fromNative(f)), 1234.0);
    // The folder exists and contains 1234 bytes, yet its size is 0, as for a missing name. A
    // result of 0 therefore does not prove that a file is there.
    EXPECT_EQ(qu.FileSize(WinPath::fromNative(TestEnv::home() + QStringLiteral("/s"))), 0.0);
    EXPECT_EQ(qu.FileSize(WinPath::fromNative(TestEnv::home() + QStringLiteral("/s/none"))), 0.0);
}

TEST(cQuentaPaths, ProjectRootsAndRelativePaths)
{
    cQuenta qu;
    // Built from GetIniPath, so the test writes its settings where cQuenta looks for them. The
    // folder is created before the first write, which would otherwise have nowhere to put the
    // file.
    const QString ini = qu.PathAndSlash(qu.GetIniPath()) + QStringLiteral("Tovrel.ini");
    TestEnv::makeDir(QStringLiteral(".config/Tovrel"));
    ASSERT_TRUE(Profile::WritePrivateProfileString(QStringLiteral("Path"), QStringLiteral("Projects"),
                                                   QStringLiteral("C:\\P"), ini));
    ASSERT_TRUE(Profile::WritePrivateProfileString(QStringLiteral("Path"), QStringLiteral("ArcProjects"),
                                                   QStringLiteral("C:\\Arc"), ini));
    EXPECT_EQ(qu.GetProjectsRoot(), QStringLiteral("C:\\P"));
    // Case doesn't matter and the root itself counts as inside. C:\Archive\X starts with the same
    // letters as C:\Arc but is outside, so the match has to end at a folder boundary.
    EXPECT_TRUE(qu.IsInsArcPrjbyPath(QStringLiteral("c:\\arc\\X")));
    EXPECT_TRUE(qu.IsInsArcPrjbyPath(QStringLiteral("C:\\Arc")));
    EXPECT_FALSE(qu.IsInsArcPrjbyPath(QStringLiteral("C:\\Archive\\X")));
    // The root to cut off depends on where the path lies: C:\Arc for the archived project, C:\P
    // for the other one.
    EXPECT_EQ(qu.GetPrjRelPath(QStringLiteral("C:\\Arc\\Old\\Sub")), QStringLiteral("Old\\Sub"));
    EXPECT_EQ(qu.GetPrjRelPath(QStringLiteral("C:\\P\\New")), QStringLiteral("New"));

    // An empty archive root makes every path count as inside it.
    ASSERT_TRUE(Profile::WritePrivateProfileString(QStringLiteral("Path"), QStringLiteral("ArcProjects"),
                                                   QString(), ini));
    // Comes last because emptying the archive root changes the answers of the checks above.
    EXPECT_TRUE(qu.IsInsArcPrjbyPath(QStringLiteral("D:\\Anything")));
}

TEST(cQuentaPaths, CurrentProjectFolderHasNoDefaultOfItsOwn)
{
    cQuenta qu;
    // Asked before anything is written in this test; the missing setting gives an empty string,
    // not a fallback folder.
    EXPECT_EQ(qu.GetCurrentProjectFolder(), QString());
    const QString ini = qu.PathAndSlash(qu.GetIniPath()) + QStringLiteral("Tovrel.ini");
    TestEnv::makeDir(QStringLiteral(".config/Tovrel"));
    // Longer than the member returns: of 1500 characters the first 1023 come back and the rest is
    // cut without an error.
    const QString longValue(1500, u'я');
    ASSERT_TRUE(Profile::WritePrivateProfileString(QStringLiteral("path"), QStringLiteral("currentproject"),
                                                   longValue, ini));
    EXPECT_EQ(qu.GetCurrentProjectFolder(), longValue.left(1023));
}

TEST(cQuentaPaths, FolderMembersEndWithABackslash)
{
    cQuenta qu;
    EXPECT_TRUE(qu.GetWindowsDirectory().endsWith(u'\\'));
    EXPECT_TRUE(qu.GetSysDirectory().endsWith(u'\\'));
    // The closing backslash must be single, so that a file name can be appended directly.
    EXPECT_FALSE(qu.GetWindowsDirectory().endsWith(QStringLiteral("\\\\")));
}

TEST(cQuentaPaths, OneInstancePerProcess)
{
    // Compares addresses, so both calls must yield the very same object. The other tests build
    // their own cQuenta objects, which stay separate from this shared one.
    EXPECT_EQ(&cQuenta::instance(), &cQuenta::instance());
}

} // namespace
