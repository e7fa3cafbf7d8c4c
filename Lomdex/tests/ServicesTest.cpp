// Compaction with its reserve copy, list-view settings, temporary files and the web-page request.

#include "Lomdex/tests/AbFixture.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Platform/Jet/DataControl.h"

#include <QDir>
#include <QFileInfo>

using namespace Dao;
using namespace Lomdex;

namespace {

// Runs the compaction of the database and several small services against real files and settings.
// SetUp installs a progress hook that collects each message in steps, and the compaction tests
// read from it how far a run got; an empty string closes a run. The shell hook is set by the
// web-page test alone, and TearDown clears both. The database is made by fill(), which the
// compaction tests call themselves, so the other tests run without it.
class ServicesTest : public AbFixture::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        setCompactProgress([this](const QString &s) { steps << s; });
    }
    void TearDown() override
    {
        // The progress hook points to this fixture and the shell hook refers to local variables of
        // a test, so neither may outlive them.
        setCompactProgress({});
        setShellRequest({});
    }
    void fill()
    {
        create();
        for (int i = 0; i < 50; ++i)
            exec(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES (\"Персона %1\")").arg(i));
        // Deleting 40 of the 50 persons leaves unused space to compact and ten rows to count. The
        // key counter has already reached 50.
        exec(QStringLiteral("DELETE FROM PersonalData WHERE [Personal ID] > 10"));
    }
    QString leftover() { return dbPath.left(dbPath.lastIndexOf(u'\\') + 1) + QStringLiteral("~~AddressBook.mdb"); }
    QStringList steps;
};

TEST_F(ServicesTest, CompactionKeepsTheDataAReserveCopyAndTheHiddenFile)
{
    fill();
    // The same path as leftover(): a stale work file must not stop the run, and it has to be gone
    // afterwards.
    TestEnv::writeFile(QStringLiteral("Проекты/~~AddressBook.mdb"), QByteArray("left from an earlier run"));
    // Hidden is switched off here, so the check below shows that compaction sets it again and
    // drops the archive attribute.
    Files::SetAttr(dbPath, Files::vbArchive);
    book.CompressDB();
    EXPECT_FALSE(Fso::FileExists(leftover()));
    EXPECT_EQ(Files::GetAttr(dbPath) & (Files::vbHidden | Files::vbArchive), Files::vbHidden);
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM PersonalData")), QStringLiteral("10"));
    // The order matters: the reserve copy comes before any work on the database, and the move into
    // place comes last.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("Создание резервной копии базы ..."),
                                  QStringLiteral("Подготовка к сжатию базы ..."), QStringLiteral("Сжатие базы ..."),
                                  QStringLiteral("Удаление старых копий ..."), QStringLiteral("Перемещение базы ..."),
                                  QString()}));

    // The one reserve copy is the one a missing database comes back from.
    const QString reserve = ReservePath(dbPath);
    // Stops the test if there is no copy, because the next line deletes the database.
    ASSERT_TRUE(Fso::FileExists(reserve));
    Fso::DeleteFile(dbPath, true);
    create();
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM PersonalData")), QStringLiteral("10"));
    exec(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES (\"После\")"));
    // The highest id left is 10, but the restored counter still stands at 50, so the new person
    // gets 51 and no old id is used twice.
    EXPECT_EQ(rows(QStringLiteral("SELECT Max([Personal ID]) FROM PersonalData")), QStringLiteral("51"));
}

TEST_F(ServicesTest, CompactionOfADatabaseInUseChangesNothing)
{
    fill();
    {
        // Another program has the address book open.
        DataControl holder;
        holder.setDatabaseName(dbPath);
        holder.setRecordSource(QStringLiteral("PersonalData"));
        holder.Refresh();
        book.CompressDB();
        EXPECT_TRUE(TestEnv::boxes().shown().empty());
        // The other user's recordset still has to work after the attempt.
        EXPECT_EQ(holder.recordset().RecordCount() >= 1, true);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM PersonalData")), QStringLiteral("10"));
    // The closing empty message comes even when the compaction is given up.
    EXPECT_EQ(steps.last(), QString());
}

TEST_F(ServicesTest, FailedCompactionLosesNothing)
{
    fill();
    // The reserve copy cannot be written: a folder stands in its place.
    QDir().mkpath(WinPath::toNative(ReservePath(dbPath)));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("LOMDEX.dll\\CompressDB"));
    book.CompressDB();
    // No answer left over proves that the message box was really shown.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(Fso::FileExists(dbPath));
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM PersonalData")), QStringLiteral("10"));
    EXPECT_EQ(steps.last(), QString());

    // The compaction itself fails (the engine's work file cannot be made): the database and
    // its attributes stay as they were, the reserve copy is kept, and nothing is said.
    QDir(WinPath::toNative(ReservePath(dbPath))).removeRecursively();
    const QFileInfo db(WinPath::toNative(dbPath));
    // The folder is called .AddressBook.mdb.compact~ and takes the name the engine needs for its
    // work file.
    QDir().mkpath(db.absolutePath() + QStringLiteral("/.") + db.fileName() + QStringLiteral(".compact~"));
    Files::SetAttr(dbPath, Files::vbArchive);
    steps.clear();
    // The box from the first half is still in the record, so the number is compared and not tested
    // for zero.
    const size_t boxesBefore = TestEnv::boxes().shown().size();
    book.CompressDB();
    EXPECT_EQ(TestEnv::boxes().shown().size(), boxesBefore);
    EXPECT_TRUE(Fso::FileExists(ReservePath(dbPath)));
    EXPECT_EQ(Files::GetAttr(dbPath) & (Files::vbHidden | Files::vbArchive), Files::vbArchive);
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM PersonalData")), QStringLiteral("10"));
    // The move would replace the database, so a failed compaction must never get that far.
    EXPECT_FALSE(steps.contains(QStringLiteral("Перемещение базы ...")));
    EXPECT_EQ(steps.last(), QString());

    // No database: nothing happens at all.
    Fso::DeleteFile(dbPath, true);
    steps.clear();
    book.CompressDB();
    // Without a database not even the closing empty message is sent.
    EXPECT_TRUE(steps.isEmpty());
}

TEST_F(ServicesTest, ListViewModesLiveInTheLomdexSection)
{
    // Nothing is stored for view 1, so the default 2 comes back.
    EXPECT_EQ(LoadListViewMode(1, 2), 2);
    SaveListViewMode(3, 3);
    EXPECT_EQ(LoadListViewMode(3, 0), 3);
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("LOMDEX"), QStringLiteral("View3"), {}, GetIniFilePath()),
              QStringLiteral("3"));
    Profile::WritePrivateProfileString(QStringLiteral("LOMDEX"), QStringLiteral("View2"), QStringLiteral("x1"), GetIniFilePath());
    // The default 1 is for a missing entry; text that does not start with a number reads as 0.
    EXPECT_EQ(LoadListViewMode(2, 1), 0);
}

TEST_F(ServicesTest, TemporaryFilesAreNewAndEmpty)
{
    const QString a = GetTempFilePath();
    const QString b = GetTempFilePath();
    EXPECT_NE(a, b);
    for (const QString &f : {a, b}) {
        const QFileInfo fi(WinPath::toNative(f));
        EXPECT_TRUE(fi.exists());
        EXPECT_EQ(fi.size(), 0);
        EXPECT_TRUE(fi.fileName().startsWith(QStringLiteral("cst")));
        QFile::remove(fi.filePath());
    }
}

TEST_F(ServicesTest, WebPageGoesToTheShellInTheAnsiCodePage)
{
    SendWebPageToShell(QStringLiteral("http://x.ru"));  // no shell: nothing happens
    QString service, topic;
    QByteArray data;
    setShellRequest([&](const QString &s, const QString &t, const QByteArray &d) {
        service = s;
        topic = t;
        data = d;
        return true;
    });
    SendWebPageToShell(QStringLiteral(" http://сайт.рф "));
    EXPECT_EQ(service, QStringLiteral("Tovrel.exe"));
    EXPECT_EQ(topic, QStringLiteral("webNavigate"));
    // The outer spaces are kept and each Cyrillic letter is one byte: 1 + 7 + 4 + 1 + 2 + 1 = 16,
    // followed by a zero byte that ends the text.
    EXPECT_EQ(data, QByteArray(" http://\xf1\xe0\xe9\xf2.\xf0\xf4 ", 16) + QByteArray(1, '\0'));
}

TEST_F(ServicesTest, LibraryIconsNeedTheIconLibrary)
{
    QImage picture(1, 1, QImage::Format_RGB32);
    // On failure the picture passed in must stay as it was; its size of 1 by 1 would give a
    // replacement away.
    EXPECT_FALSE(ExtractLibraryIcon(3, 0, picture));
    EXPECT_EQ(picture.size(), QSize(1, 1));
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    // FF D8 are the two bytes that begin a JPEG file.
    EXPECT_TRUE(PictureToJpegBytes(img).startsWith("\xff\xd8"));
}

} // namespace
