// Mail packs and letters of a project in the panel rows, from a real mail database: the rows of
// a project and of no project, the newest letter first, a key with a quote in it, and the key
// of a folder under either root.


#include "Lomdex/LomdexTypes.h"
#include "Lomdex/cAddressbook.h"
#include "Perivo/Perivo.h"
#include "Platform/Jet/Dao.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/panels/PanelListing.h"
#include "Tovrel/panels/PanelMail.h"
#include "Tovrel/main/tests/StartedShell.h"
#include "Tovrel/panels/tests/ListingFixture.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

// Gives each row as kind:text:tag, such as "Pack:Договоры:1". Comparing the whole list checks the
// number and the order of the rows along with their fields.
QStringList rowsText(const std::vector<PanelRow> &rows)
{
    QStringList out;
    for (const PanelRow &r : rows)
        out << r.kind + QLatin1Char(':') + r.text + QLatin1Char(':') + r.tag.toString();
    return out;
}

TEST(ListingMailTest, PacksAndLettersOfAProjectAndOfNone)
{
    const StartedShell shell;
    ListingFixture fx;
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"), fx.prj);
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("ArcProjects"), fx.arcPrj);
    Perivo p;
    const QString file = p.GetDatabaseName();
    // Comes before the INSERTs, which need the tables; no other call in this test prepares the
    // file.
    p.CorrectDB(file);
    // The key keeps the name of the root itself: <home>\Проекты\alpha gives Проекты\alpha. The
    // literals in the SQL below hold the same text, so the test stops here if the two differ.
    const QString key = PanelMail::ProjectKey(fx.alpha, fx.prj, fx.arcPrj);
    ASSERT_EQ(key, QStringLiteral("Проекты\\alpha"));
    {
        Dao::Database db = Dao::DBEngine::OpenDatabase(file);
        // The links name their objects by counter values, so the order of the INSERTs matters: the
        // packs become 1 to 4 and the letters 1 to 3. ObjType is 1 for a pack and 0 for a letter,
        // which keeps pack 1 and letter 1 apart. Pack 3 and letter 3 get no link. In the SQL text
        // a doubled quote stands for one, so a""q is stored as a"q. Dates are month first:
        // #1/7/2020# is the 7th of January.
        for (const char *sql : {
                 R"(INSERT INTO Packs (Name, Deleted) VALUES ("Договоры", False))",
                 R"(INSERT INTO Packs (Name, Deleted) VALUES ("Чужая", False))",
                 R"(INSERT INTO Packs (Name, Deleted) VALUES ("Ничья", False))",
                 R"(INSERT INTO Packs (Name, Deleted) VALUES ("Удалённая", True))",
                 R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (1, 1, "Проекты\alpha", False))",
                 R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (2, 1, "Проекты\a""q", False))",
                 R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (4, 1, "Проекты\alpha", False))",
                 R"(INSERT INTO Letters (Subject, MailFolder, DateReceived, [From], [Size]) VALUES ("Первое", "Inbox", #1/5/2020#, "a@x", 120))",
                 R"(INSERT INTO Letters (Subject, MailFolder, DateReceived, [From], [Size]) VALUES ("Ответ", "Sent", #1/7/2020#, "b@x", 3000))",
                 R"(INSERT INTO Letters (Subject, MailFolder, DateReceived) VALUES ("Без проекта", "Inbox", #1/6/2020#))",
                 R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (1, 0, "Проекты\alpha", False))",
                 R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (2, 0, "Проекты\alpha", False))",
             })
            db.Execute(QString::fromUtf8(sql));
        db.Close();
    }

    std::vector<PanelRow> rows;
    // Packs 1 and 4 are both linked to the key, but 4 is marked deleted, so one row is left.
    EXPECT_EQ(PanelMail::PackRows(QString(), key, false, rows), 1);
    EXPECT_EQ(rowsText(rows), (QStringList{"Pack:Договоры:1"}));
    EXPECT_EQ(rows[0].sub[Panels::ColType], QStringLiteral(" Стопка писем"));
    // The vector is emptied between calls so that each comparison sees the rows of one call alone.
    rows.clear();
    // The quote reaches the database as part of the key.
    PanelMail::PackRows(QString(), QStringLiteral("Проекты\\a\"q"), false, rows);
    EXPECT_EQ(rowsText(rows), (QStringList{"Pack:Чужая:2"}));
    rows.clear();
    // An empty key asks for the packs that no project holds: pack 3 is neither linked nor deleted.
    PanelMail::PackRows(QString(), QString(), false, rows);
    EXPECT_EQ(rowsText(rows), (QStringList{"Pack:Ничья:3"}));

    rows.clear();
    EXPECT_EQ(PanelMail::LetterRows(QString(), key, false, rows), 2);
    // The letter of the 7th stands before that of the 5th although it was stored second. A
    // letter's kind is the name of its mail folder, and its tag is the record number.
    EXPECT_EQ(rowsText(rows), (QStringList{"Sent:Ответ:2", "Inbox:Первое:1"}));
    EXPECT_EQ(rows[0].sub[Panels::ColType], QStringLiteral(" только Письмо"));
    // For a letter the attribute column carries the sender.
    EXPECT_EQ(rows[0].sub[Panels::ColAttr], QStringLiteral("b@x"));
    EXPECT_EQ(rows[1].size, 120);
    rows.clear();
    PanelMail::LetterRows(QString(), QString(), false, rows);
    EXPECT_EQ(rowsText(rows), (QStringList{"Inbox:Без проекта:3"}));

    // The listing puts them after the plans, with the files last.
    PanelListing::Request r;
    r.path = fx.alpha;
    r.prj = fx.prj;
    r.arcPrj = fx.arcPrj;
    // Folders, works, relatives and packages stay switched off, so nothing stands between the
    // navigation rows and the plans.
    r.filter.ShowMailPacks = r.filter.ShowMailFolders = r.filter.ShowFiles = r.filter.ShowPlans = true;
    // The listing takes its mail rows through these callbacks and hands them the path, from which
    // the key is worked out. They capture fx by reference, so the request must not outlive it.
    r.mailPacks = [&](const QString &path, std::vector<PanelRow> &out) {
        PanelMail::PackRows(QString(), PanelMail::ProjectKey(path, fx.prj, fx.arcPrj), false, out);
    };
    r.mailLetters = [&](const QString &path, std::vector<PanelRow> &out) {
        PanelMail::LetterRows(QString(), PanelMail::ProjectKey(path, fx.prj, fx.arcPrj), false, out);
    };
    const PanelListing::Listing l = PanelListing::List(r);
    QStringList kinds;
    for (const PanelRow &row : l.rows)
        kinds << row.kind;
    EXPECT_EQ(kinds.mid(0, 8), (QStringList{"PTree", "Root", "DirUp", "Plans", "Plans", "Pack", "Sent", "Inbox"}));
    // Three navigation rows, two plans, one pack and two letters make 8, the index of the first
    // file row.
    EXPECT_EQ(l.startIndex, 8);
    // The database and its lock file are hidden in the projects root.
    PanelMail::HideDatabaseFiles(QString(), fx.prj);
    // The four files are a.txt, b.doc, README and Site.URL; the hidden secret.txt is not counted.
    EXPECT_EQ(l.fileCount, 4);
}

TEST(ListingMailTest, PersonsAndOrganisationsOfAProject)
{
    const StartedShell shell;
    ListingFixture fx;
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"), fx.prj);
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("ArcProjects"), fx.arcPrj);
    cAddressbook &book = cAddressbook::instance();
    // The book is a shared instance that outlives the test, so the path is set before the database
    // name is asked for.
    book.setAppPath(QString());
    const QString file = book.GetDatabasename();
    book.CorrectDB(file);
    {
        Dao::Database db = Dao::DBEngine::OpenDatabase(file);
        // Persons and organisations are numbered separately, so both links carry owner 1 and
        // OwnerType tells them apart: 0 is the person Борис, 1 the organisation Рога. Person 2
        // gets no link.
        for (const char *sql : {
                 R"(INSERT INTO PersonalData (FullName) VALUES ("Борис"))",
                 R"(INSERT INTO PersonalData (FullName) VALUES ("Ничей"))",
                 R"(INSERT INTO Organizations (Organization, [Parent ID]) VALUES ("Рога", 0))",
                 R"(INSERT INTO Projects ([Owner ID], OwnerType, Project, InsArcPrj) VALUES (1, 0, "Проекты\alpha", False))",
                 R"(INSERT INTO Projects ([Owner ID], OwnerType, Project, InsArcPrj) VALUES (1, 1, "Проекты\alpha", False))",
             })
            db.Execute(QString::fromUtf8(sql));
        db.Close();
    }
    std::vector<PanelRow> rows;
    PanelMail::AddressBookRows(QString(), QStringLiteral("Проекты\\alpha"), false, true, true, rows);
    EXPECT_EQ(rowsText(rows), (QStringList{"User:Борис:1", "Org:Рога:1"}));
    // Stops the test before rows[0] is read from an empty vector.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].sub[Panels::ColType], QStringLiteral(" Человек"));
    rows.clear();
    PanelMail::AddressBookRows(QString(), QString(), false, true, false, rows);
    // Борис is linked to a project and drops out; Ничей, record 2, is left.
    EXPECT_EQ(rowsText(rows), (QStringList{"User:Ничей:2"}));
}

TEST(ListingMailTest, TheKeyOfAFolderBeginsWithItsRootsName)
{
    // The part of the path before the root's own name is cut: C:\P\Проекты\a\b loses C:\P\.
    // Проекты2 begins with the same letters but is another folder, so its key is empty, as for a
    // path outside both roots.
    const struct {
        const char *path;
        const char *key;
    } cases[] = {
        {"C:\\P\\Проекты\\a\\b", "Проекты\\a\\b"},
        {"C:\\P\\Проекты", "Проекты"},
        {"C:\\A\\Архив\\x", "Архив\\x"},
        {"C:\\P\\Проекты2\\a", ""},
        {"D:\\else", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PanelMail::ProjectKey(QString::fromUtf8(c.path), QStringLiteral("C:\\P\\Проекты"), QStringLiteral("C:\\A\\Архив")),
                  QString::fromUtf8(c.key))
            << c.path;
    // The comparison ignores letter case.
    EXPECT_TRUE(PanelMail::InArchive(QStringLiteral("c:\\a\\архив\\x"), QStringLiteral("C:\\A\\Архив")));
    EXPECT_FALSE(PanelMail::InArchive(QStringLiteral("C:\\P\\Проекты"), QStringLiteral("C:\\A\\Архив")));
}

TEST(ListingMailTest, TheProjectsRootIsTestedFirstAndAnEmptyRootHoldsEveryPath)
{
    // The root is 0 for the projects root, -1 for the archive and 2 for neither. When a path fits
    // both, 0 wins, as in the first two cases. The key takes its letters from the path and not
    // from the setting: c:\a\архив\x gives архив\x although the archive is set as C:\A\Архив. A
    // trailing "\" on the root does not make Проекты1 match.
    const struct {
        const char *path, *prj, *arc;
        int root;
        const char *key;
    } cases[] = {
        // an archive inside the projects root: its folders are the projects root's
        {"C:\\P\\Проекты\\Архив\\x", "C:\\P\\Проекты", "C:\\P\\Проекты\\Архив", 0, "Проекты\\Архив\\x"},
        {"C:\\P\\Проекты", "C:\\P\\Проекты", "C:\\P\\Проекты", 0, "Проекты"},
        {"c:\\a\\архив\\x", "C:\\P\\Проекты", "C:\\A\\Архив", -1, "архив\\x"},
        {"C:\\P\\Проекты1\\x", "C:\\P\\Проекты\\", "C:\\A\\Архив", 2, ""},
        // a root directly under a drive root, and a drive root as the root: the whole path
        {"D:\\Проекты\\Alpha", "D:\\Проекты", "C:\\A\\Архив", 0, "Проекты\\Alpha"},
        {"E:\\Alpha", "E:\\", "C:\\A\\Архив", 0, "E:\\Alpha"},
        {"E:\\Alpha\\Beta", "C:\\P\\Проекты", "E:", -1, "E:\\Alpha\\Beta"},
        // an empty setting matches every path
        {"D:\\else", "", "C:\\A\\Архив", 0, "D:\\else"},
        {"D:\\else", "C:\\P\\Проекты", "", -1, "D:\\else"},
    };
    for (const auto &c : cases) {
        const QString path = QString::fromUtf8(c.path), prj = QString::fromUtf8(c.prj), arc = QString::fromUtf8(c.arc);
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PanelMail::RootOf(path, prj, arc), c.root);
        EXPECT_EQ(PanelMail::ProjectKey(path, prj, arc), QString::fromUtf8(c.key));
        // Must agree with RootOf: a folder of an archive that lies inside the projects root does
        // not count as archived.
        EXPECT_EQ(PanelMail::InArchive(path, prj, arc), c.root == -1);
    }
}

} // namespace

