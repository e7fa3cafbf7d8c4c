// Creation of AddressBook.mdb, its reserve copy and the conversions of the older layouts.

#include "Lomdex/tests/AbFixture.h"

#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "tests/support/SmallDisk.h"

using namespace Dao;

namespace {

// Checks that create() arrives at the current table layout from different starting points: no
// file, a reserve copy, an older layout or a file already up to date. Tests of older layouts build
// the file with oldFile() and table(), close it, run create() and read the result through a newly
// opened database. Field order is compared as well: a new file has its keys last, while a
// converted table keeps its old fields in place and gets the added ones behind them. Damaged files
// and a full disk are covered too, where the existing file must keep its bytes.
class UpgradeTest : public AbFixture::Base {
protected:
    // Gives the field names in table order, using a database handle of its own that is closed
    // again before the names are returned.
    QString fields(const QString &table)
    {
        Database db = open();
        Recordset rs = db.OpenRecordset(table);
        QStringList names = rs.fieldNames();
        rs.Close();
        db.Close();
        return names.join(u',');
    }
    // An older file built field by field through the engine.
    Database oldFile()
    {
        // The database is returned open, and the tests close it before create() works on the same
        // path.
        return DBEngine::CreateDatabase(dbPath, dbLangGeneral, dbVersion30 | dbEncrypt);
    }
    void table(Database &db, const QString &name, std::initializer_list<std::pair<const char *, int>> cols)
    {
        TableDef td = db.CreateTableDef(name);
        for (const auto &c : cols) {
            // A negative type is a marker of this helper and not an engine type: it asks for an
            // automatically counted Long key.
            if (c.second < 0) {
                FieldDef f = td.CreateField(QString::fromUtf8(c.first), dbLong);
                f.setAttributes(dbAutoIncrField);
                td.Fields().Append(f);
            } else {
                // Text fields get 255, the largest size Jet allows for them; for the other types 0
                // leaves the size to the type.
                td.Fields().Append(td.CreateField(QString::fromUtf8(c.first), c.second, c.second == dbText ? 255 : 0));
            }
        }
        // The table exists in the file only after this Append; until then the definition is held
        // in memory.
        db.TableDefs().Append(td);
    }
};

TEST_F(UpgradeTest, NewFileHasTheTwelveTablesWithKeysLastAndIsHidden)
{
    create();
    ASSERT_TRUE(Fso::FileExists(dbPath));
    // Three attributes are masked and one is expected, so the file must be hidden and neither
    // read-only nor marked for archiving.
    EXPECT_EQ(Files::GetAttr(dbPath) & (Files::vbHidden | Files::vbReadOnly | Files::vbArchive), Files::vbHidden);
    Database db = open();
    EXPECT_EQ(db.TableDefs().names().join(u','),
              QStringLiteral("Resources,ResourcesOwners,PostAddresses,AddressesOwners,Rooms,PhoneTypes,JobTitles,"
                             "Employees,PersonalData,Photo,Projects,Organizations"));
    // Lets a person be stored with an empty name, which is not the same as Null.
    EXPECT_EQ(db.TableDefs().Item(QStringLiteral("PersonalData")).Fields().Item(QStringLiteral("FullName")).AllowZeroLength(), true);
    // Defaults are kept as text. Owner type 0 is the one that links of persons carry.
    EXPECT_EQ(db.TableDefs().Item(QStringLiteral("Projects")).Fields().Item(QStringLiteral("OwnerType")).DefaultValue(),
              QStringLiteral("0"));
    db.Close();
    EXPECT_EQ(fields(QStringLiteral("Resources")), QStringLiteral("ResourceString,ResourceType,ResourceSubType,Resource ID"));
    EXPECT_EQ(fields(QStringLiteral("PersonalData")), QStringLiteral("FirstName,MiddleName,SurName,FullName,Personal ID"));
    EXPECT_EQ(fields(QStringLiteral("Projects")), QStringLiteral("Owner ID,OwnerType,Project,InsArcPrj"));
    EXPECT_EQ(fields(QStringLiteral("Organizations")), QStringLiteral("Organization,Parent ID,Organization ID"));
    // Every field is named in brackets with its table, since names such as Photo ID contain a
    // space.
    EXPECT_EQ(Lomdex::SelectAllFieldsSql(QStringLiteral("Photo"), dbPath),
              QStringLiteral("SELECT [Photo].[Personal ID], [Photo].[Photo], [Photo].[Photo ID]  from [Photo] "));
    EXPECT_EQ(Lomdex::TableFieldList(QStringLiteral("PhoneTypes"), dbPath),
              QStringLiteral("[PhoneTypes].[typeName], [PhoneTypes].[type ID] "));

    // Defaults apply and keys count up.
    exec(QStringLiteral("INSERT INTO Resources (ResourceString) VALUES (\"a@b.ru\")"));
    // The insert gave the string alone: both types come from their defaults and the key starts at
    // 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT ResourceType, ResourceSubType, [Resource ID] FROM Resources")), QStringLiteral("0|0|1"));

    // A second run changes nothing.
    create();
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Resources")), QStringLiteral("a@b.ru|0|0|1"));
    EXPECT_EQ(fields(QStringLiteral("Organizations")), QStringLiteral("Organization,Parent ID,Organization ID"));
}

TEST_F(UpgradeTest, MissingFileComesBackFromItsReserveCopy)
{
    create();
    exec(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES (\"Сохранённый\")"));
    const QString reserve = Lomdex::ReservePath(dbPath);
    EXPECT_TRUE(reserve.endsWith(QStringLiteral("AddressBook~.mdb")));
    // The reserve copy is made by hand here, after the insert, so it holds the row looked for at
    // the end.
    Fso::CopyFile(dbPath, reserve);
    Fso::DeleteFile(dbPath, true);
    create();
    // The reserve is copied back and not moved, so it is still there for another loss.
    EXPECT_TRUE(Fso::FileExists(reserve));
    // The row tells a restored file from a newly created empty one.
    EXPECT_EQ(rows(QStringLiteral("SELECT FullName FROM PersonalData")), QStringLiteral("Сохранённый"));
}

TEST_F(UpgradeTest, DamagedFileFailsAndStaysAsItWas)
{
    TestEnv::writeFile(QStringLiteral("Проекты/AddressBook.mdb"), QByteArray("not a database at all, really"));
    // The failure has to reach the caller. Creating a new book over the unreadable file would
    // destroy what might still be recovered from it.
    EXPECT_THROW(create(), Vb::VbError);
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(dbPath)), QByteArray("not a database at all, really"));
}

TEST_F(UpgradeTest, EmailLayoutBecomesResourcesWithOwners)
{
    Database db = oldFile();
    // In this layout an address belongs to one person through a field of its own row; there is no
    // separate table of owners.
    table(db, QStringLiteral("E-MailAdresses"), {{"E-mailAdress", dbText}, {"Personal ID", dbLong}});
    db.Execute(QStringLiteral("INSERT INTO [E-MailAdresses] ([E-mailAdress], [Personal ID]) VALUES (\"a@x.ru\", 1)"));
    db.Execute(QStringLiteral("INSERT INTO [E-MailAdresses] ([E-mailAdress], [Personal ID]) VALUES (\"b@x.ru\", 1)"));
    db.Execute(QStringLiteral("INSERT INTO [E-MailAdresses] ([E-mailAdress], [Personal ID]) VALUES (\"c@x.ru\", 2)"));
    db.Close();
    create();
    Database check = open();
    // The old table must be gone, otherwise the next run would find it and could convert it again.
    EXPECT_FALSE(check.TableDefs().contains(QStringLiteral("E-MailAdresses")));
    check.Close();
    EXPECT_EQ(fields(QStringLiteral("Resources")), QStringLiteral("ResourceString,ResourceType,ResourceSubType,Resource ID"));
    // Each address becomes a resource of type 2 and subtype 0, and the new keys follow the order
    // of the old rows.
    EXPECT_EQ(rows(QStringLiteral("SELECT ResourceString, ResourceType, ResourceSubType, [Resource ID] FROM Resources ORDER BY [Resource ID]")),
              QStringLiteral("a@x.ru|2|0|1;b@x.ru|2|0|2;c@x.ru|2|0|3"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Resource ID], [Owner ID], OwnerType FROM ResourcesOwners ORDER BY [Resource ID]")),
              QStringLiteral("1|1|0;2|1|0;3|2|0"));
}

TEST_F(UpgradeTest, EmptyEmailTableBecomesAnEmptyResourcesTable)
{
    Database db = oldFile();
    table(db, QStringLiteral("E-MailAdresses"), {{"E-mailAdress", dbText}, {"Personal ID", dbLong}});
    db.Close();
    create();
    EXPECT_EQ(fields(QStringLiteral("Resources")), QStringLiteral("ResourceString,ResourceType,ResourceSubType,Resource ID"));
    // The owners table must exist even with no address to convert, since the query would fail
    // without it; an empty string means no rows.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM ResourcesOwners")), QString());
}

TEST_F(UpgradeTest, ProjectsPersonAndOrganisationLayoutsAreConverted)
{
    Database db = oldFile();
    // Three old layouts in one file: project links know persons only, the archive flag sits on the
    // person, and an organization names its person directly.
    table(db, QStringLiteral("Projects"), {{"Personal ID", dbLong}, {"Project", dbText}});
    table(db, QStringLiteral("PersonalData"), {{"Personal ID", -1}, {"FullName", dbText}, {"InsArcPrj", dbBoolean}});
    table(db, QStringLiteral("Organizations"), {{"Organization ID", -1}, {"Organization", dbText}, {"Personal ID", dbLong}});
    db.Execute(QStringLiteral("INSERT INTO Projects ([Personal ID], Project) VALUES (1, \"Проекты\\А\")"));
    db.Execute(QStringLiteral("INSERT INTO PersonalData (FullName, InsArcPrj) VALUES (\"Иванов\", True)"));
    db.Execute(QStringLiteral("INSERT INTO Organizations (Organization, [Personal ID]) VALUES (\"Рога\", 1)"));
    // A name of blanks alone. The row takes key 2, which is missing from the results below.
    db.Execute(QStringLiteral("INSERT INTO Organizations (Organization, [Personal ID]) VALUES (\"   \", 1)"));
    db.Execute(QStringLiteral("INSERT INTO Organizations (Organization, [Personal ID]) VALUES (\"Копыта\", 2)"));
    db.Close();
    // The field lists asked before the conversion, on a database held open meanwhile, are not
    // given again after it.
    const Dao::SchemaWatch watch;
    // Asked once before the conversion, so that a remembered answer would show up as a wrong one
    // in the next check.
    EXPECT_EQ(Lomdex::TableFieldList(QStringLiteral("Projects"), dbPath), QStringLiteral("[Projects].[Personal ID], [Projects].[Project] "));
    create();
    // Owner ID stands where Personal ID stood, and the two new fields follow behind.
    EXPECT_EQ(Lomdex::TableFieldList(QStringLiteral("Projects"), dbPath),
              QStringLiteral("[Projects].[Owner ID], [Projects].[Project], [Projects].[OwnerType], [Projects].[InsArcPrj] "));
    EXPECT_EQ(fields(QStringLiteral("Projects")), QStringLiteral("Owner ID,Project,OwnerType,InsArcPrj"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Owner ID], OwnerType, Project FROM Projects")), QStringLiteral("1|0|Проекты\\А"));
    // The three parts of the name are added at the end, and InsArcPrj is no longer a field of the
    // person.
    EXPECT_EQ(fields(QStringLiteral("PersonalData")),
              QStringLiteral("Personal ID,FullName,FirstName,MiddleName,SurName"));
    EXPECT_EQ(fields(QStringLiteral("Organizations")), QStringLiteral("Organization ID,Organization,Parent ID"));
    // The blank organization is dropped, and the others keep keys 1 and 3 instead of being
    // numbered anew, so references to them stay right. Parent ID is filled with 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Organization ID], Organization, [Parent ID] FROM Organizations ORDER BY [Organization ID]")),
              QStringLiteral("1|Рога|0;3|Копыта|0"));
    // The direct link to a person is now a job: each remaining organization has a row in
    // JobTitles, and Employees ties the person to it through Job ID. Копыта, key 3, had person 2,
    // hence 3|2. The old layout had no title, so it is Null.
    EXPECT_EQ(rows(QStringLiteral("SELECT JobTitles.[Organization ID], Employees.[Personal ID], JobTitles.JobTitle FROM "
                                  "JobTitles, Employees WHERE JobTitles.[Job ID] = Employees.[Job ID] ORDER BY 1")),
              QStringLiteral("1|1|<null>;3|2|<null>"));
    // Photo and the other tables were made in the same run.
    EXPECT_EQ(fields(QStringLiteral("Photo")), QStringLiteral("Personal ID,Photo,Photo ID"));
}

TEST_F(UpgradeTest, ExistingFieldKeepsItsSize)
{
    Database db = oldFile();
    TableDef td = db.CreateTableDef(QStringLiteral("PostAddresses"));
    // An old table with a single field, of a size chosen here.
    td.Fields().Append(td.CreateField(QStringLiteral("PostIndex"), dbText, 20));
    db.TableDefs().Append(td);
    db.Close();
    create();
    Database check = open();
    // A field that is already there is taken as it is; resizing it could cut off stored text.
    EXPECT_EQ(check.TableDefs().Item(QStringLiteral("PostAddresses")).Fields().Item(QStringLiteral("PostIndex")).Size(), 20);
    check.Close();
    // PostIndex comes first because it existed before, and the missing fields were added after it.
    EXPECT_EQ(fields(QStringLiteral("PostAddresses")), QStringLiteral("PostIndex,Address,aParent ID,aType,Address ID"));
}

} // namespace

TEST_F(UpgradeTest, OpeningOnAFullDiskLeavesNoJournalFilesAndKeepsTheBook)
{
    SmallDisk disk(projectsNative, 512);
    // Mounting a small file system needs rights a normal run may not have, so the test is skipped
    // then and does not fail.
    if (!disk.available())
        GTEST_SKIP() << "no small file system to fill (not root, or mounting refused)";
    create();
    ASSERT_TRUE(Fso::FileExists(dbPath));
    // Taken before the disk is filled, for the byte comparison at the end.
    const QByteArray before = TestEnv::readFile(WinPath::toNative(dbPath));
    // The side files the last close kept (the log empty) go: only the open on the full disk could
    // make them again.
    ASSERT_EQ(QFileInfo(WinPath::toNative(dbPath) + QStringLiteral("-wal")).size(), 0);
    for (const char *side : {"-wal", "-shm"})
        QFile::remove(WinPath::toNative(dbPath) + QLatin1String(side));
    ASSERT_TRUE(disk.fill());
    // Both outcomes are accepted, an exception or a normal return; the checks after it look at the
    // files alone.
    try {
        create();
    } catch (const std::exception &) {
        // a refusal is fine; what is left behind is not
    }
    const QString native = WinPath::toNative(dbPath);
    EXPECT_FALSE(QFile::exists(native + QStringLiteral("-wal")));
    EXPECT_FALSE(QFile::exists(native + QStringLiteral("-shm")));
    disk.release();
    // The book must be the same byte for byte, whether or not it could be opened on the full disk.
    EXPECT_EQ(TestEnv::readFile(native), before);
}
