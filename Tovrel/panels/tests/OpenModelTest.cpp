// Activation decided without a window: the action of each kind in each panel, the folder of a
// file row, relative links that must stay inside the roots, works on network shares.

#include "Tovrel/panels/PanelOpen.h"
#include "Platform/Core/WinPath.h"
#include "Perivo/Perivo.h"
#include "Platform/Jet/Dao.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/panels/tests/ListingFixture.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using PanelOpen::Action;

// Checks the decisions behind a double click by calling PanelOpen directly and comparing its
// answers with expected actions, folders, link targets and share names. Most tests pass literal
// values and need nothing on disk; tables of cases name the failing entry in the message. The last
// test works on a real mail database: it inserts a letter, has it marked read, and reads the flag
// back through a fresh opening of the file.
TEST(OpenModel, EachKindActsAsItsPanelAllows)
{
    // The panel is looked at along with the kind: "Work" gives Work in panel 1, SideFile in 3,
    // File in 4, and None in 0 and 5, which lie outside the panels. The archive flag outweighs the
    // kind, so "CloseFold" in panel 1 turns from Folder into ArchiveRow.
    struct Case {
        int panel;
        const char *kind;
        bool archive;
        Action action;
    } cases[] = {
        {1, "Prj", false, Action::ProjectsRoot},   {1, "ArcPrj", false, Action::ArchiveRoot},
        {1, "CloseFold", false, Action::Folder},   {1, "DirUp", false, Action::Folder},
        {1, "Root", false, Action::Folder},        {1, "CloseFoldHidden", false, Action::Folder},
        {1, "PTree", false, Action::FolderTree},   {1, "Work", false, Action::Work},
        {1, "Plans", false, Action::Plan},         {1, "Relative", false, Action::Relative},
        {1, "Package", false, Action::Package},    {1, "FTP_CloseFold", false, Action::FtpWork},
        {1, "Pack", false, Action::Pack},          {1, "Inbox", false, Action::ShowLetter},
        {1, "Sent", false, Action::ShowLetter},    {1, "Outbox", false, Action::EditLetter},
        {1, "Rough copies", false, Action::EditLetter}, {1, "User", false, Action::Person},
        {1, "Org", false, Action::Organisation},   {1, "SubDiv", false, Action::Organisation},
        {1, "JobTitle", false, Action::JobTitle},  {1, "Employee", false, Action::Employee},
        {1, "ext:txt", false, Action::File},       {1, "CloseFold", true, Action::ArchiveRow},
        {2, "CloseFold", false, Action::SideFile}, {3, "Work", false, Action::SideFile},
        // The right panel knows folders and FTP works; everything else is a file there.
        {4, "CloseFold", false, Action::Folder},   {4, "DirUp", false, Action::Folder},
        {4, "FTP_CloseFold", false, Action::FtpWork}, {4, "Work", false, Action::File},
        {4, "Pack", false, Action::File},          {4, "User", false, Action::File},
        {4, "Prj", false, Action::File},           {4, "ext:doc", true, Action::ArchiveRow},
        {0, "Work", false, Action::None},          {5, "Work", false, Action::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PanelOpen::actionFor(c.panel, QString::fromUtf8(c.kind), c.archive), c.action)
            << c.panel << " " << c.kind << " " << c.archive;
}

TEST(OpenModel, FileRowFolderPrefersAltPathThenAltFolderThenPanel)
{
    // The first argument of rowFolder counts these from 1, and 0 means the panel's own folder. One
    // entry ends in a backslash and the other does not, to show that the result ends in exactly
    // one.
    const QStringList alts = {QStringLiteral("D:\\one"), QStringLiteral("D:\\two\\")};
    // With 0 even a given alternative path is ignored.
    EXPECT_EQ(PanelOpen::rowFolder(0, QStringLiteral("X:\\alt"), alts, QStringLiteral("C:\\p")), QStringLiteral("C:\\p\\"));
    EXPECT_EQ(PanelOpen::rowFolder(2, QString(), alts, QStringLiteral("C:\\p")), QStringLiteral("D:\\two\\"));
    // The row's own path wins here over entry 1, D:\one.
    EXPECT_EQ(PanelOpen::rowFolder(1, QStringLiteral("X:\\alt"), alts, QStringLiteral("C:\\p")), QStringLiteral("X:\\alt\\"));
    // Entry 3 of a list of two falls back to the panel's folder.
    EXPECT_EQ(PanelOpen::rowFolder(3, QString(), alts, QStringLiteral("C:\\p")), QStringLiteral("C:\\p\\"));
    EXPECT_EQ(PanelOpen::filePath(QStringLiteral("C:\\p\\"), {QStringLiteral("a"), QStringLiteral("txt"), true}),
              QStringLiteral("C:\\p\\a.txt"));
    // An empty extension adds no dot, so the result is README and not "README.".
    EXPECT_EQ(PanelOpen::filePath(QStringLiteral("C:\\p\\"), {QStringLiteral("README"), QString(), true}),
              QStringLiteral("C:\\p\\README"));
}

TEST(OpenModel, RelativeLinksStayInsideTheRoots)
{
    // The two roots are siblings, so a link that climbs out of Projects can still land in Archive
    // and be accepted.
    const QString prj = QStringLiteral("C:\\Projects");
    const QString arc = QStringLiteral("C:\\Archive");
    struct Case {
        const char *stored;
        const char *target;  // nullptr: refused
    } cases[] = {
        {"beta", "C:\\Projects\\beta"},
        {"beta\\sub", "C:\\Projects\\beta\\sub"},
        {"beta/sub/", "C:\\Projects\\beta\\sub"},
        {".\\beta\\..\\gamma", "C:\\Projects\\gamma"},
        {"..\\Archive\\old", "C:\\Archive\\old"},
        {"..\\Projects2\\x", nullptr},
        {"..\\..\\Windows", nullptr},
        {"..", nullptr},
        {"beta\\..\\..\\etc", nullptr},
        {"C:\\Windows", nullptr},
        {"\\\\server\\share", nullptr},
        {"\\Windows", nullptr},
    };
    // A link is resolved from the projects root first and judged by where it ends:
    // ".\beta\..\gamma" drops beta and gives C:\Projects\gamma, while "beta\..\..\etc" ends at
    // C:\etc and is refused. "..\Projects2\x" is refused although C:\Projects2 begins with the
    // same letters as the root, so a bare prefix comparison would not do. Links that start from a
    // drive, a server or a backslash are refused too.
    for (const Case &c : cases) {
        const std::optional<QString> t = PanelOpen::relativeTarget(prj, arc, QString::fromUtf8(c.stored));
        if (c.target) {
            // Stops the test here, because the next line dereferences the optional.
            ASSERT_TRUE(t.has_value()) << c.stored;
            EXPECT_EQ(*t, QString::fromUtf8(c.target)) << c.stored;
        } else {
            EXPECT_FALSE(t.has_value()) << c.stored << " -> " << t.value_or(QString()).toStdString();
        }
    }
    // The same "beta" that is accepted above is refused when there is no projects root to resolve
    // it from.
    EXPECT_FALSE(PanelOpen::relativeTarget(QString(), arc, QStringLiteral("beta")).has_value());
}

TEST(OpenModel, NetworkWorksNameTheirShare)
{
    EXPECT_TRUE(PanelOpen::isNetworkPath(QStringLiteral("\\\\srv\\docs\\work")));
    EXPECT_FALSE(PanelOpen::isNetworkPath(QStringLiteral("C:\\docs")));
    // The share is the server and the first folder; anything deeper is cut off.
    EXPECT_EQ(PanelOpen::networkResource(QStringLiteral("\\\\srv\\docs\\work\\a")), QStringLiteral("\\\\srv\\docs"));
    // A server without a share names nothing that could be connected, so the result is empty.
    EXPECT_EQ(PanelOpen::networkResource(QStringLiteral("\\\\srv")), QString());
    EXPECT_EQ(PanelOpen::networkResource(QStringLiteral("C:\\x")), QString());
}

TEST(OpenModel, ALetterShownIsMarkedReadInTheMailDatabase)
{
    ListingFixture fx;
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"), fx.prj);
    Perivo p;
    const QString file = p.GetDatabaseName();
    p.CorrectDB(file);
    qint32 key = 0;
    {
        // The inner block closes this opening before markLetterRead gets the same file.
        Dao::Database db = Dao::DBEngine::OpenDatabase(file);
        // The flag starts as False, so a True read later can only come from the call under test.
        db.Execute(QStringLiteral("INSERT INTO Letters (Subject, MailFolder, [Read]) VALUES (\"Новое\", \"Inbox\", False)"));
        // No WHERE is needed while the letter just inserted is the only one.
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT [key] FROM Letters"));
        key = rs.field(QStringLiteral("key")).Value().toInt();
        rs.Close();
        db.Close();
    }
    // A value that is no number would come out of toInt as 0, and the checks below would then look
    // for a letter that does not exist.
    ASSERT_GT(key, 0);
    EXPECT_TRUE(PanelOpen::markLetterRead(file, key));
    {
        Dao::Database db = Dao::DBEngine::OpenDatabase(file);
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT [Read] FROM Letters WHERE [key]=") + QString::number(key));
        EXPECT_TRUE(rs.field(QStringLiteral("Read")).Value().toBool());
        rs.Close();
        db.Close();
    }
    // No letter has this key, so false here means that nothing was there to mark.
    EXPECT_FALSE(PanelOpen::markLetterRead(file, key + 100));
    // A damaged database: false, nothing thrown.
    const QString bad = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("bad.mdb"), "not a database"));
    // The key is a good one, so the failure comes from the file alone.
    EXPECT_FALSE(PanelOpen::markLetterRead(bad, key));
}

} // namespace
