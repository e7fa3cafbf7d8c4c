// The mail database as the structure run creates it, a second run, and numbers never reused.

#include "MailDbFixture.h"

#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"

#include <QFileInfo>

namespace {

// Compares the mail database that CorrectDB leaves on disk with the expected layout: fields in
// order, indexes, defaults, refused values and start rows. The tests share the fixture's path
// m_path and its library object p; the catalogue is read through a DAO database from open, the
// rows through SQL. In the text that rows gives, | joins the fields of a row and ; joins the rows.
// The later tests take the file away, compact it or put an older one beside it, then call the
// library again and look at what stands at the path.
QStringList fieldNames(Dao::Database &db, const QString &table)
{
    QStringList out;
    Dao::TableDef td = db.TableDefs().Item(table);
    // Fields are taken by position, so the list keeps the catalogue's order and a moved field
    // shows up in the comparison.
    for (int i = 0; i < td.Fields().Count(); ++i)
        out << td.Fields().Item(i).Name();
    return out;
}

} // namespace

using SchemaTest = MailDb;

TEST_F(SchemaTest, NewDatabaseHasTheTablesFieldsAndFolders)
{
    EXPECT_TRUE(m_path.endsWith(QStringLiteral("\\Проекты\\Email.mdb")));
    // GetAttr gives a bit mask, so the hidden bit is tested alone and other attributes may be set
    // beside it.
    EXPECT_TRUE(Files::GetAttr(m_path) & Files::vbHidden);
    Dao::Database db = open();
    const struct {
        const char *table;
        const char *fields;
    } tables[] = {
        {"Letters", "key,Subject,From,DateReceived,DateWrote,To,MailFolder,OldMailFolder,Message,Read,Size"},
        {"Files", "N,type,subtype,Data,filename,Content-ID,Content-Disposition,AVPchecked,Content-Location"},
        {"Packs", "N,Name,Deleted,Comments"},
        {"PackItems", "Pack_N,Msg_N"},
        {"Projects", "Obj ID,ObjType,Project,InsArcPrj"},
        {"MailFolders", "MailFolder"},
        {"Accounts", "boxName,User,@after,Password,POP,POPport,SMTP,SMTPport,SMTPauth,Personal,firm,Method"},
        {"Rules", "N,RuleName,Subject,Sender1,Name1,Org1,DateFrom1,DateTo1,Sender2,Name2,Org2,DateFrom2,DateTo2,"
                  "Flags,Action,Pack_N,Folder,InsArcPrj,Enable,Comments"},
    };
    // Comparing the joined names catches a missing, an extra and a misplaced field at once; the
    // table name is printed on failure.
    for (const auto &t : tables)
        EXPECT_EQ(fieldNames(db, QString::fromUtf8(t.table)).join(u','), QString::fromUtf8(t.fields)) << t.table;
    EXPECT_TRUE(db.TableDefs().Item(QStringLiteral("Packs")).Indexes().Item(QStringLiteral("N")).Primary());
    EXPECT_TRUE(db.TableDefs().Item(QStringLiteral("Letters")).Indexes().Item(QStringLiteral("key")).Primary());
    EXPECT_EQ(db.TableDefs().Item(QStringLiteral("MailFolders")).Fields().Item(QStringLiteral("MailFolder")).Size(), 50);
    db.Close();
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM MailFolders"), {QStringLiteral("MailFolder")}),
              QStringLiteral("Inbox;Outbox;Recycle;Sent;Rough copies"));
}

TEST_F(SchemaTest, SettingsAndDefaultsOfNewRows)
{
    // Each row names just one or two fields, so the values read below come from the table's
    // defaults. User, @after and Obj ID need brackets in Jet SQL.
    exec({QStringLiteral("INSERT INTO Rules (RuleName) VALUES (\"\")"),
          QStringLiteral("INSERT INTO Accounts ([User], [@after]) VALUES (\"a\", \"b.ru\")"),
          QStringLiteral("INSERT INTO Packs (Name, Comments) VALUES (\"p\", \"\")"),
          QStringLiteral("INSERT INTO Projects ([Obj ID], Project) VALUES (1, \"\")")});
    // The first row gets N 1, Flags 15, Action 1 and Pack_N 0, with InsArcPrj off and Enable on.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Rules"), {"N", "Flags", "Action", "Pack_N", "InsArcPrj", "Enable"}),
              QStringLiteral("1|15|1|0|F|T"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Accounts"), {"POPport", "SMTPport", "SMTPauth"}), QStringLiteral("110|25|F"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Packs"), {"N", "Deleted"}), QStringLiteral("1|F"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Projects"), {"ObjType", "InsArcPrj"}), QStringLiteral("0|F"));

    const struct {
        const char *sql;
    } refused[] = {
        {"INSERT INTO Letters (Subject) VALUES (\"\")"},
        {"INSERT INTO Letters (Message) VALUES (\"\")"},
        {"INSERT INTO Accounts ([User]) VALUES (\"a\")"},
        {"INSERT INTO Accounts ([@after]) VALUES (\"b\")"},
    };
    // Each statement runs in its own exec, so one refusal can't hide the next. The two Accounts
    // rows lack one field each, while the row above with both was accepted.
    for (const auto &r : refused)
        EXPECT_THROW(exec({QString::fromUtf8(r.sql)}), Vb::VbError) << r.sql;
    // Null passes in the same two fields whose single inserts were refused above.
    EXPECT_NO_THROW(exec({QStringLiteral("INSERT INTO Letters (Subject, Message) VALUES (Null, Null)")}));
}

TEST_F(SchemaTest, SecondRunChangesNothingAndAddsNoMessage)
{
    // With the start folders gone, a run that filled them in again would show as a count other
    // than 0.
    exec({QStringLiteral("DELETE FROM MailFolders")});
    addLetters(2);
    p.CorrectDB(m_path);
    p.CorrectDB(m_path);
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM MailFolders")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Letters")), 2);
    Dao::Database db = open();
    // The 11 fields are those of the Letters list in the first test: a repeated run adds no field
    // and no second index.
    EXPECT_EQ(fieldNames(db, QStringLiteral("Letters")).size(), 11);
    EXPECT_EQ(db.TableDefs().Item(QStringLiteral("Letters")).Indexes().Count(), 1);
}

// The mail tables carry the primary keys of Packs and Letters alone; the client's own tables of
// received and thread ids one index each.
TEST_F(SchemaTest, ThePrimaryKeysOfPacksAndLettersAreTheOnlyIndexesOfTheMailTables)
{
    Dao::Database db = open();
    QStringList indexes;
    for (int t = 0; t < db.TableDefs().Count(); ++t) {
        Dao::TableDef td = db.TableDefs().Item(t);
        // Tables without an index give 0 and are left out of the list.
        if (const int n = td.Indexes().Count())
            indexes << td.Name() + u':' + QString::number(n);
    }
    // Sorting makes the text independent of the order of tables in the catalogue.
    indexes.sort();
    EXPECT_EQ(indexes.join(u','), QStringLiteral("LetterIds:1,Letters:1,Packs:1,ReceivedIds:1"));
}

TEST_F(SchemaTest, KeysOfDeletedLettersAreNeverGivenAgain)
{
    // The keys are 1, 2 and 3. Deleting 3 takes the highest away, so a number worked out from the
    // rows left would be 3 again; the test wants 4.
    addLetters(3);
    p.DeleteLetter2(3, {}, false, 0, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Letters")), 2);
    // Compacted, as the mail client does at exit.
    const QString compacted = WinPath::fromNative(TestEnv::home() + QStringLiteral("/Проекты/Email_.mdb"));
    Dao::DBEngine::CompactDatabase(m_path, compacted);
    // The compacted copy is a separate file, so the old one has to leave the path before the copy
    // can take its name.
    Fso::DeleteFile(m_path, true);
    Fso::MoveFile(compacted, m_path);
    addLetters(1);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Letters ORDER BY [key]"), {"key"}), QStringLiteral("1;2;4"));
}

TEST_F(SchemaTest, BackupIsRestoredWhenTheDatabaseIsMissing)
{
    addLetters(1);
    const QString backup = WinPath::fromNative(m_projects + QStringLiteral("/Email~.mdb"));
    // Moving the file both makes the backup and leaves m_path empty, the state the run has to
    // mend.
    Fso::MoveFile(m_path, backup);
    p.CorrectDB(m_path);
    // The backup is still there afterwards: it is copied into place, not moved.
    EXPECT_TRUE(Fso::FileExists(backup));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Letters")), 1);
    EXPECT_TRUE(Files::GetAttr(m_path) & Files::vbHidden);
}

// An older copy in the settings folder moves into the projects root once.
class OlderCopyTest : public MailDb {
protected:
    // Keeps the path free, so that the older copy has somewhere to move to.
    bool createDatabase() const override { return false; }
};

TEST_F(OlderCopyTest, OlderCopyInTheSettingsFolderMovesOnce)
{
    const QString older = TestEnv::writeFile(QStringLiteral(".config/Tovrel/email.mdb"), "x");
    // Asking for the name is what moves the file. One byte of content is enough, since nothing
    // here opens it as a database.
    const QString path = p.GetDatabaseName();
    EXPECT_FALSE(QFileInfo::exists(older));
    EXPECT_TRUE(Fso::FileExists(path));
    EXPECT_TRUE(Files::GetAttr(path) & Files::vbHidden);
    const QString again = TestEnv::writeFile(QStringLiteral(".config/Tovrel/email.mdb"), "y");
    // The path is now taken, so a second older copy stays where it is.
    p.GetDatabaseName();
    EXPECT_TRUE(QFileInfo::exists(again));
}
