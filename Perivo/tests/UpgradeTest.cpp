// The upgrade of an older mail database: links moved out of Letters and Packs into Projects and
// PackItems, the older fields removed, and a run that fails part-way changing nothing.

#include "MailDbFixture.h"

#include "Platform/Files/FileAttributes.h"

namespace {

struct OldCol {
    const char *name;
    int type;
    int size = 0;
    bool autoNumber = false;
};

void oldTable(Dao::Database &db, const QString &name, std::initializer_list<OldCol> cols, const QString &primary = {})
{
    Dao::TableDef td = db.CreateTableDef(name);
    for (const OldCol &c : cols) {
        Dao::FieldDef f = td.CreateField(QString::fromUtf8(c.name), c.type, c.size);
        if (c.autoNumber)
            f.setAttributes(Dao::dbAutoIncrField);
        td.Fields().Append(f);
    }
    if (!primary.isEmpty()) {
        Dao::IndexDef idx = td.CreateIndex(primary);
        idx.Fields().Append(idx.CreateField(primary));
        idx.setPrimary(true);
        td.Indexes().Append(idx);
    }
    db.TableDefs().Append(td);
}

} // namespace

class UpgradeTest : public MailDb {
protected:
    bool createDatabase() const override { return false; }

    // The older layout: no Projects and no PackItems; links kept in Letters and Packs.
    void makeOld(bool packsHaveFolder = true)
    {
        using namespace Dao;
        Database db = DBEngine::CreateDatabase(m_path, dbLangGeneral, dbVersion30 | dbEncrypt);
        oldTable(db, QStringLiteral("Letters"),
                 {{"key", dbLong, 0, true}, {"Subject", dbText, 255}, {"MailFolder", dbText, 255},
                  {"Folder", dbText, 255}, {"InsArcPrj", dbBoolean}, {"Pack_N", dbLong}},
                 QStringLiteral("key"));
        if (packsHaveFolder)
            oldTable(db, QStringLiteral("Packs"),
                     {{"N", dbLong, 0, true}, {"Name", dbText, 255}, {"Folder", dbText, 255}, {"InsArcPrj", dbBoolean}},
                     QStringLiteral("N"));
        else
            oldTable(db, QStringLiteral("Packs"), {{"N", dbLong, 0, true}, {"Name", dbText, 255}}, QStringLiteral("N"));
        oldTable(db, QStringLiteral("MailFolders"), {{"MailFolder", dbText, 255}});
        const QStringList sql = {
            // 1: in a project; 2: in pack 1; 3: blanks only; 4: Null pack; 5: in the archive.
            R"(INSERT INTO Letters (Subject, MailFolder, Folder, InsArcPrj, Pack_N) VALUES ("a", "Inbox", "Проекты\A", False, 0))",
            R"(INSERT INTO Letters (Subject, MailFolder, Folder, InsArcPrj, Pack_N) VALUES ("b", "Inbox", "Проекты\B", False, 1))",
            R"(INSERT INTO Letters (Subject, MailFolder, Folder, InsArcPrj, Pack_N) VALUES ("c", "Inbox", "   ", False, 0))",
            R"(INSERT INTO Letters (Subject, MailFolder, Folder, InsArcPrj, Pack_N) VALUES ("d", "Inbox", "Проекты\D", False, Null))",
            R"(INSERT INTO Letters (Subject, MailFolder, Folder, InsArcPrj, Pack_N) VALUES ("e", "Sent", "Архив\E", True, 0))",
        };
        for (const QString &s : sql)
            db.Execute(s);
        if (packsHaveFolder) {
            db.Execute(R"(INSERT INTO Packs (Name, Folder, InsArcPrj) VALUES ("p1", "Проекты\P", False))");
            db.Execute(R"(INSERT INTO Packs (Name, Folder, InsArcPrj) VALUES ("p2", Null, False))");
        } else {
            db.Execute(R"(INSERT INTO Packs (Name) VALUES ("p1"))");
        }
        db.Execute(R"(INSERT INTO MailFolders (MailFolder) VALUES ("Inbox"))");
        db.Close();
    }

    QStringList fields(const QString &table) const
    {
        Dao::Database db = open();
        Dao::TableDef td = db.TableDefs().Item(table);
        QStringList out;
        for (int i = 0; i < td.Fields().Count(); ++i)
            out << td.Fields().Item(i).Name();
        return out;
    }

    bool hasTable(const QString &table) const
    {
        Dao::Database db = open();
        return db.TableDefs().contains(table);
    }
};

TEST_F(UpgradeTest, LinksMoveAndOlderFieldsGo)
{
    makeOld();
    p.CorrectDB(m_path);
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Projects ORDER BY ObjType, [Obj ID]"),
                   {"Obj ID", "ObjType", "Project", "InsArcPrj"}),
              QStringLiteral("1|0|Проекты\\A|F;5|0|Архив\\E|T;1|1|Проекты\\P|F"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM PackItems"), {"Pack_N", "Msg_N"}), QStringLiteral("1|2"));
    EXPECT_EQ(fields(QStringLiteral("Letters")).join(u','),
              QStringLiteral("key,Subject,MailFolder,From,DateReceived,DateWrote,To,OldMailFolder,Message,Read,Size"));
    EXPECT_EQ(fields(QStringLiteral("Packs")).join(u','), QStringLiteral("N,Name,Deleted,Comments"));
    // A stored MailFolders with its field gets no default rows and keeps its size.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM MailFolders"), {"MailFolder"}), QStringLiteral("Inbox"));
    Dao::Database db = open();
    EXPECT_EQ(db.TableDefs().Item(QStringLiteral("MailFolders")).Fields().Item(QStringLiteral("MailFolder")).Size(), 255);
    db.Close();
    EXPECT_TRUE(Files::GetAttr(m_path) & Files::vbHidden);

    // The letter list reads the project's InsArcPrj without a clash with an older column.
    Dao::Database db2 = open();
    Dao::Recordset rs = db2.OpenRecordset(p.GetRecordSource(QStringLiteral("Sent"), arc(QStringLiteral("E")), CurPrj,
                                                            QStringLiteral("DateReceived"), true));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(QStringLiteral("InsArcPrj")).toBool(), true);
}

TEST_F(UpgradeTest, LettersWithFolderButPacksWithoutKeepTheirOlderFields)
{
    makeOld(false);
    p.CorrectDB(m_path);
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Projects WHERE ObjType=0")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Projects WHERE ObjType=1")), 0);
    const QStringList letters = fields(QStringLiteral("Letters"));
    EXPECT_TRUE(letters.contains(QStringLiteral("Folder")));
    EXPECT_TRUE(letters.contains(QStringLiteral("InsArcPrj")));
    EXPECT_FALSE(letters.contains(QStringLiteral("Pack_N")));
    // A second run changes nothing, and the letter list reads the link's tree, not the older field.
    p.CorrectDB(m_path);
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Projects")), 2);
    Dao::Database db = open();
    Dao::Recordset rs = db.OpenRecordset(p.GetRecordSource(QStringLiteral("Sent"), arc(QStringLiteral("E")), CurPrj,
                                                           QStringLiteral("DateReceived"), true));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(QStringLiteral("Subject")).toString(), QStringLiteral("e"));
}

TEST_F(UpgradeTest, FailureInsideTheMoveLeavesTheDatabaseAsItWas)
{
    makeOld();
    const struct {
        const char *point;
        int error;
        bool message;
    } cases[] = {
        {"Projects.row", Dao::errTableLocked, false},
        {"Projects.drop", 3000, true},
        {"PackItems.drop", Dao::errTableLocked, false},
    };
    for (const auto &c : cases) {
        int seen = 0;
        Perivo::setStructureHook([&](const QString &point) {
            if (point == QString::fromUtf8(c.point) && ++seen == 2 - (QString::fromUtf8(c.point).endsWith(u"drop") ? 1 : 0))
                throw Vb::VbError(c.error, QStringLiteral("injected"));
        });
        if (c.message)
            TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("injected"));
        Files::SetAttr(m_path, 0);
        // The unexpected error's box has no title of its own: it carries the program's.
        Boxes::setProgramTitle(QStringLiteral("Товрель"));
        p.CorrectDB(m_path);
        Boxes::setProgramTitle({});
        Perivo::setStructureHook({});
        if (c.message) {
            ASSERT_FALSE(TestEnv::boxes().shown().empty());
            EXPECT_EQ(TestEnv::boxes().shown().back().prompt, QStringLiteral("Ошибка № 3000\r\ninjected"));
            EXPECT_EQ(TestEnv::boxes().shown().back().title, QStringLiteral("Товрель"));
        }
        EXPECT_FALSE(Files::GetAttr(m_path) & Files::vbHidden) << c.point;
        const bool projectsStepFailed = QString::fromUtf8(c.point).startsWith(u"Projects");
        EXPECT_EQ(hasTable(QStringLiteral("Projects")), !projectsStepFailed) << c.point;
        EXPECT_FALSE(hasTable(QStringLiteral("PackItems"))) << c.point;
        EXPECT_TRUE(fields(QStringLiteral("Letters")).contains(QStringLiteral("Pack_N"))) << c.point;
        EXPECT_EQ(fields(QStringLiteral("Letters")).contains(QStringLiteral("Folder")), projectsStepFailed) << c.point;
        if (!projectsStepFailed) {
            EXPECT_EQ(count(QStringLiteral("SELECT * FROM Projects")), 3) << c.point;
        }
    }
    // The next run finishes the work once.
    p.CorrectDB(m_path);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Projects")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM PackItems")), 1);
    EXPECT_TRUE(Files::GetAttr(m_path) & Files::vbHidden);
}
