#include "Tovrel/ftp/FtpSite.h"

#include "Platform/Core/WinPath.h"
#include "Tovrel/ftp/FtpNames.h"
#include "Tovrel/ftp/tests/FtpPeers.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnv.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace WinInet;

namespace {

QByteArray randomBytes(qsizetype n)
{
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(b.data()), n / 4);
    return b;
}

QString win(const QString &native)
{
    return WinPath::fromNative(native);
}

class FtpSiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WinPath::reset();
        resetForTests();
        const DWORD ms = 5000;
        InternetSetOption(0, INTERNET_OPTION_CONNECT_TIMEOUT, &ms, sizeof ms);
        InternetSetOption(0, INTERNET_OPTION_RECEIVE_TIMEOUT, &ms, sizeof ms);
        root = TestEnv::makeDir(QStringLiteral("srv"));
        local = TestEnv::makeDir(QStringLiteral("local"));
    }

    void TearDown() override
    {
        FtpSite::DisConnect1(site);
        resetForTests();
    }

    bool connect(FtpPeer &peer, bool passive = true)
    {
        site.Server = QStringLiteral("127.0.0.1");
        site.Port = QString::number(peer.port());
        site.User = peer.user;
        site.Password = peer.password;
        site.PassiveMode = passive;
        FtpError e;
        const bool ok = FtpSite::Connect1(site, QStringLiteral("Товрель"), &e);
        if (!ok)
            ADD_FAILURE() << e.text.toStdString();
        return ok;
    }

    QString serverFile(const QString &rel, const QByteArray &bytes)
    {
        return TestEnv::writeFile(QStringLiteral("srv/") + rel, bytes);
    }

    QString root, local;
    PanelFtpState site;
    TransferBatch batch;
    TransferHooks hooks;
};

QStringList names(const QList<FtpEntry> &entries)
{
    QStringList out;
    for (const FtpEntry &e : entries)
        out << (e.folder ? e.name + u'/' : e.name);
    out.sort();
    return out;
}

// The batch ended: of the failures of its calls and of its end (the last), only the one at
// reportedBy is told, and it holds each of mentions.
void expectOnlyFailureAt(TransferBatch &b, QStringList failures, int reportedBy, const QStringList &mentions)
{
    FtpError e;
    if (!FtpSite::finishDownloads(b, &e))
        failures.last() = e.text;
    for (int i = 0; i < failures.size(); ++i) {
        if (i != reportedBy) {
            EXPECT_TRUE(failures[i].isEmpty()) << i << failures[i].toStdString();
            continue;
        }
        for (const QString &m : mentions)
            EXPECT_TRUE(failures[i].contains(m)) << failures[i].toStdString();
    }
}

} // namespace

TEST_F(FtpSiteTest, ListingAppliesTemplateAndFolderOption)
{
    for (const char *f : {"a.HTM", "b.txt", "c.doc", "README", "sub/x.doc"})
        serverFile(QString::fromUtf8(f), "1");
    FtpPeer peer;
    ASSERT_TRUE(peer.startPyftpdlib(root));
    ASSERT_TRUE(connect(peer));
    QList<FtpEntry> entries;
    FtpError e;
    site.Template = QStringLiteral("*.htm,*.txt");
    ASSERT_TRUE(FtpSite::listFolder(site, QString(), &entries, &e));
    EXPECT_EQ(names(entries), (QStringList{"a.HTM", "b.txt", "sub/"}));
    site.Template = QStringLiteral("*.*");
    site.ShowFolders = false;
    ASSERT_TRUE(FtpSite::listFolder(site, QString(), &entries, &e));
    EXPECT_EQ(names(entries), (QStringList{"a.HTM", "b.txt", "c.doc"}));
    // Below the start folder without the template in sub-folders: every file.
    site.CurrentDir = QStringLiteral("sub");
    site.UseTemplforSubFolders = false;
    site.Template = QStringLiteral("*.txt");
    ASSERT_TRUE(FtpSite::listFolder(site, QStringLiteral("sub"), &entries, &e));
    EXPECT_EQ(names(entries), (QStringList{"x.doc"}));
    EXPECT_FALSE(FtpSite::listFolder(site, QStringLiteral("missing"), &entries, &e));
    EXPECT_EQ(e.operation, QStringLiteral("rcd"));
}

// A tree with Cyrillic names goes down and back up on both servers, byte for byte.
TEST_F(FtpSiteTest, TreeRoundTripOnBothServers)
{
    const QByteArray big = randomBytes(3 * 1024 * 1024 + 17);
    serverFile(QStringLiteral("Папка/Отчёт.txt"), "отчёт");
    serverFile(QStringLiteral("Папка/Вложенная/данные.bin"), big);
    serverFile(QStringLiteral("Папка/Пустая/.keep"), "");
    for (int server = 0; server < 2; ++server) {
        SCOPED_TRACE(server);
        FtpPeer peer;
        ASSERT_TRUE(server == 0 ? peer.startPyftpdlib(root) : peer.startVsftpd(root, TestEnv::makeDir(QStringLiteral("conf"))));
        ASSERT_TRUE(connect(peer));
        // vsftpd as the current user is not shut in its folder: its names start at "/".
        const QString base = server == 0 ? QString() : root;
        FtpSite::RemoteTree tree;
        FtpError e;
        ASSERT_TRUE(FtpSite::FilesRemoteCollection(site.hConnect, base, QStringLiteral("Папка"), tree, &e))
            << e.text.toStdString();
        QStringList folders = tree.folders;
        folders.sort();
        EXPECT_EQ(folders, (QStringList{QStringLiteral("Папка/Вложенная"), QStringLiteral("Папка/Пустая")}));
        ASSERT_EQ(tree.files.size(), 3);
        const QString target = TestEnv::makeDir(QStringLiteral("down%1").arg(server));
        QDir(target).mkpath(QStringLiteral("Папка"));
        for (const QString &f : tree.folders)
            QDir(target).mkpath(f);
        batch.answer = 1;
        for (qsizetype i = 0; i < tree.files.size(); ++i)
            ASSERT_EQ(FtpSite::download(site.hConnect, FtpNames::joinRemote(base, tree.files[i]),
                                        win(target + u'/' + tree.files[i]), qint64(tree.sizes[i]), batch, hooks, &e),
                      TransferResult::Done)
                << e.text.toStdString();
        EXPECT_EQ(TestEnv::readFile(target + QStringLiteral("/Папка/Вложенная/данные.bin")), big);
        EXPECT_EQ(TestEnv::readFile(target + QStringLiteral("/Папка/Отчёт.txt")), QByteArray("отчёт"));
        EXPECT_TRUE(QFileInfo(target + QStringLiteral("/Папка/Отчёт.txt")).permissions() & QFileDevice::ReadOther);

        // And back up under another name.
        const QString copy = QStringLiteral("Копия%1").arg(server);
        const QString remoteCopy = FtpNames::joinRemote(base, copy);
        ASSERT_TRUE(FtpSite::makeFolder(site.hConnect, remoteCopy, &e)) << e.text.toStdString();
        for (const char *rel : {"Отчёт.txt", "Вложенная/данные.bin"}) {
            const QString r = QString::fromUtf8(rel);
            if (r.contains(u'/'))
                FtpSite::makeFolder(site.hConnect, remoteCopy + QStringLiteral("/Вложенная"), &e);
            ASSERT_EQ(FtpSite::upload(site.hConnect, win(target + QStringLiteral("/Папка/") + r),
                                      FtpNames::joinRemote(remoteCopy, r), -1, batch, hooks, &e),
                      TransferResult::Done)
                << e.text.toStdString();
        }
        EXPECT_EQ(TestEnv::readFile(root + u'/' + copy + QStringLiteral("/Вложенная/данные.bin")), big);
    }
}

// A remote tree is read with one CWD a folder, the folder then listed where it was entered; a
// folder entered again is asked about again, so one gone meanwhile is a failure.
TEST_F(FtpSiteTest, EachFolderOfATreeIsEnteredOnceAndEveryEntryAsked)
{
    serverFile(QStringLiteral("Папка/a.txt"), "a");
    serverFile(QStringLiteral("Папка/Вложенная/b.txt"), "b");
    const QString log = TestEnv::home() + QStringLiteral("/tree.log");
    FtpPeer peer;
    ASSERT_TRUE(peer.startPyftpdlibLogged(root, log));
    ASSERT_TRUE(connect(peer));
    const qsizetype before = peer.commands().size();
    FtpSite::RemoteTree tree;
    FtpError e;
    ASSERT_TRUE(FtpSite::FilesRemoteCollection(site.hConnect, QString(), QStringLiteral("Папка"), tree, &e)) << e.text.toStdString();
    EXPECT_EQ(tree.files, (QStringList{QStringLiteral("Папка/a.txt"), QStringLiteral("Папка/Вложенная/b.txt")}));
    const QStringList said = peer.commands().mid(before);
    EXPECT_EQ(said, (QStringList{QStringLiteral("CWD /Папка"), QStringLiteral("PWD"), QStringLiteral("EPSV"), QStringLiteral("TYPE A"),
                                 QStringLiteral("MLSD"), QStringLiteral("CWD /Папка/Вложенная"), QStringLiteral("PWD"),
                                 QStringLiteral("EPSV"), QStringLiteral("MLSD")}))
        << said.join(u'|').toStdString();

    const qsizetype listed = peer.commands().size();
    ASSERT_TRUE(FtpSite::FtpChangeDir(site.hConnect, QStringLiteral("Папка/Вложенная"), &e)) << e.text.toStdString();
    const QStringList again = peer.commands().mid(listed);
    EXPECT_TRUE(again.contains(QStringLiteral("CWD /Папка/Вложенная")) && again.endsWith(QStringLiteral("PWD")))
        << again.join(u'|').toStdString();
    ASSERT_TRUE(QDir(root + QStringLiteral("/Папка/Вложенная")).removeRecursively());
    EXPECT_FALSE(FtpSite::FtpChangeDir(site.hConnect, QStringLiteral("Папка/Вложенная"), &e));
    EXPECT_TRUE(e.text.contains(QStringLiteral("550"))) << e.text.toStdString();
    // The session stays: the folder above is entered and listed.
    QList<FtpEntry> entries;
    site.CurrentDir = QStringLiteral("Папка");
    ASSERT_TRUE(FtpSite::listFolder(site, QStringLiteral("Папка"), &entries, &e)) << e.text.toStdString();
    EXPECT_EQ(names(entries), QStringList{QStringLiteral("a.txt")});
}

// A server that speaks Windows-1251: its Cyrillic names list, come down and go up as they are.
TEST_F(FtpSiteTest, Cp1251ServerNamesBothWays)
{
    serverFile(QStringLiteral("Отчёты/Годовой отчёт.txt"), "год");
    serverFile(QStringLiteral("Отчёты/Смета/Итог.txt"), "итог");
    FtpPeer peer;
    ASSERT_TRUE(peer.startCp1251(root));
    ASSERT_TRUE(connect(peer));
    QList<FtpEntry> entries;
    FtpError e;
    site.Template = QStringLiteral("*");
    ASSERT_TRUE(FtpSite::listFolder(site, QStringLiteral("Отчёты"), &entries, &e)) << e.text.toStdString();
    EXPECT_EQ(names(entries), (QStringList{QStringLiteral("Годовой отчёт.txt"), QStringLiteral("Смета/")}));
    FtpSite::RemoteTree tree;
    ASSERT_TRUE(FtpSite::FilesRemoteCollection(site.hConnect, QString(), QStringLiteral("Отчёты"), tree, &e)) << e.text.toStdString();
    ASSERT_EQ(tree.files.size(), 2);
    QDir(local).mkpath(QStringLiteral("Отчёты/Смета"));
    for (qsizetype i = 0; i < tree.files.size(); ++i)
        ASSERT_EQ(FtpSite::download(site.hConnect, FtpNames::joinRemote(QString(), tree.files[i]), win(local + u'/' + tree.files[i]),
                                    qint64(tree.sizes[i]), batch, hooks, &e),
                  TransferResult::Done)
            << e.text.toStdString();
    EXPECT_EQ(TestEnv::readFile(local + QStringLiteral("/Отчёты/Смета/Итог.txt")), QByteArray("итог"));
    const QString up = TestEnv::writeFile(QStringLiteral("local/Новый файл.txt"), "новый");
    ASSERT_TRUE(FtpSite::makeFolder(site.hConnect, QStringLiteral("/Отчёты/Новая папка"), &e)) << e.text.toStdString();
    ASSERT_EQ(FtpSite::upload(site.hConnect, win(up), QStringLiteral("/Отчёты/Новая папка/Новый файл.txt"), -1, batch, hooks, &e),
              TransferResult::Done)
        << e.text.toStdString();
    EXPECT_EQ(TestEnv::readFile(root + QStringLiteral("/Отчёты/Новая папка/Новый файл.txt")), QByteArray("новый"));
    ASSERT_TRUE(FtpSite::rename(site.hConnect, QStringLiteral("/Отчёты/Годовой отчёт.txt"), QStringLiteral("/Отчёты/Архив.txt"), &e));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/Отчёты/Архив.txt")));
}

// The code page is chosen before the login: a windows-1251 server (no UTF8 in its FEAT) takes
// a Cyrillic login, and the first upload and rename, before any listing, in 1251; a UTF-8
// server the same in UTF-8. Either way the names arrive as typed.
TEST_F(FtpSiteTest, CodePageIsChosenBeforeTheLogin)
{
    for (const bool cp1251 : {true, false}) {
        SCOPED_TRACE(cp1251 ? "windows-1251" : "UTF-8");
        const QString srv = TestEnv::makeDir(cp1251 ? QStringLiteral("srv1251") : QStringLiteral("srvutf8"));
        FtpPeer peer;
        ASSERT_TRUE(cp1251 ? peer.startCp1251(srv, QStringLiteral("пользователь"), QStringLiteral("пароль"))
                           : peer.startPyftpdlib(srv, QStringLiteral("пользователь"), QStringLiteral("пароль")));
        ASSERT_TRUE(connect(peer));
        const QString up = TestEnv::writeFile(QStringLiteral("local/Смета.txt"), "смета");
        FtpError e;
        ASSERT_EQ(FtpSite::upload(site.hConnect, win(up), QStringLiteral("/Смета.txt"), -1, batch, hooks, &e), TransferResult::Done)
            << e.text.toStdString();
        ASSERT_TRUE(FtpSite::rename(site.hConnect, QStringLiteral("/Смета.txt"), QStringLiteral("/Итог года.txt"), &e))
            << e.text.toStdString();
        EXPECT_EQ(QDir(srv).entryList(QDir::Files), QStringList{QStringLiteral("Итог года.txt")});
        FtpSite::DisConnect1(site);
    }
}

// "Заменить" over an existing file with the disk full: the old file stays as it was and the
// failure is reported.
TEST_F(FtpSiteTest, FullDiskLeavesTheOldFileIntact)
{
    serverFile(QStringLiteral("big.bin"), randomBytes(4 * 1024 * 1024));
    const QString old = TestEnv::writeFile(QStringLiteral("local/big.bin"), "the old contents");
    FtpPeer peer;
    ASSERT_TRUE(peer.startPyftpdlib(root));
    ASSERT_TRUE(connect(peer));
    hooks.conflict = [](const ConflictAsk &a) {
        EXPECT_FALSE(a.batch);
        return ConflictReply{Conflict::Replace, {}};
    };
    // A file size limit stands for the full disk (root writes past permissions, not past it).
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    FtpError e;
    const TransferResult r = FtpSite::download(site.hConnect, QStringLiteral("/big.bin"), win(old), 4 * 1024 * 1024, batch, hooks, &e);
    // A file of a new name that does not fit is not left half written.
    FtpError fresh;
    const TransferResult n = FtpSite::download(site.hConnect, QStringLiteral("/big.bin"), win(local + QStringLiteral("/new.bin")),
                                               4 * 1024 * 1024, batch, hooks, &fresh);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(n, TransferResult::Failed);
    EXPECT_TRUE(fresh.text.contains(QStringLiteral("Не удаётся записать"))) << fresh.text.toStdString();
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(r, TransferResult::Failed);
    EXPECT_TRUE(e.text.contains(QStringLiteral("Не удаётся записать"))) << e.text.toStdString();
    EXPECT_EQ(TestEnv::readFile(old), QByteArray("the old contents"));
    EXPECT_EQ(QDir(local).entryList(QDir::Files | QDir::Hidden), QStringList{"big.bin"});
}

// The same on a real full disk (a small tmpfs), with a file small enough to sit in the file
// layer's buffer: its write fails only at the last flush. The old file stays whole and the
// failure is said; a new file of that size is not left as a fragment either.
TEST_F(FtpSiteTest, FullSmallDiskKeepsTheFileItReplaces)
{
    const QString folder = TestEnv::home() + QStringLiteral("/small");
    SmallDisk disk(folder, 256);
    if (!disk.available())
        GTEST_SKIP() << "no tmpfs (not root)";
    serverFile(QStringLiteral("doc.bin"), randomBytes(12 * 1024));
    const QString old = folder + QStringLiteral("/doc.bin");
    const QByteArray before(8 * 1024, 'o');
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    // Room for one page, far less than the file.
    ASSERT_TRUE(disk.leaveRoom(4096));
    FtpPeer peer;
    ASSERT_TRUE(peer.startPyftpdlib(root));
    ASSERT_TRUE(connect(peer));
    hooks.conflict = [](const ConflictAsk &) { return ConflictReply{Conflict::Replace, {}}; };
    FtpError e;
    EXPECT_EQ(FtpSite::download(site.hConnect, QStringLiteral("/doc.bin"), win(old), 12 * 1024, batch, hooks, &e),
              TransferResult::Failed);
    EXPECT_TRUE(e.text.contains(QStringLiteral("Не удаётся записать"))) << e.text.toStdString();
    EXPECT_EQ(TestEnv::readFile(old), before);
    FtpError fresh;
    EXPECT_EQ(FtpSite::download(site.hConnect, QStringLiteral("/doc.bin"), win(folder + QStringLiteral("/new.bin")), 12 * 1024,
                                batch, hooks, &fresh),
              TransferResult::Failed);
    EXPECT_FALSE(fresh.text.isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{".filler", "doc.bin"}));
}

// A batch onto a full disk, its file small enough to sit in the file layer's buffer: the file
// fails with its name, one by one at once, overlapping at the next call (whose file is then
// left out); no fragment of it is left, and the files before it stay whole.
TEST_F(FtpSiteTest, ABatchOntoAFullDiskFailsTheFileThatDidNotFit)
{
    const QString folder = TestEnv::home() + QStringLiteral("/small");
    SmallDisk disk(folder, 256);
    if (!disk.available())
        GTEST_SKIP() << "no tmpfs (not root)";
    serverFile(QStringLiteral("1.txt"), "abc");
    serverFile(QStringLiteral("2.bin"), randomBytes(12 * 1024));
    serverFile(QStringLiteral("3.txt"), "abc");
    FtpPeer peer;
    ASSERT_TRUE(peer.startPyftpdlib(root));
    ASSERT_TRUE(connect(peer));
    using R = TransferResult;
    const struct {
        bool overlap;
        QList<TransferResult> results;
        int reportedBy;  // the call that fails with 2.bin's name (3: finishDownloads)
        QStringList files;
    } cases[] = {
        {false, {R::Done, R::Failed, R::Done}, 1, {".filler", "1.txt", "3.txt"}},
        {true, {R::Done, R::Done, R::Failed}, 2, {".filler", "1.txt"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.overlap ? "overlapping" : "one by one");
        for (const QString &f : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(folder + u'/' + f);
        // Room for two pages: each small file takes one.
        ASSERT_TRUE(disk.leaveRoom(8192));
        TransferBatch b;
        b.answer = 1;
        b.overlap = c.overlap;
        QStringList failures(4);
        const QList<qint64> sizes{3, 12 * 1024, 3};
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringList{"1.txt", "2.bin", "3.txt"}[i];
            FtpError e;
            EXPECT_EQ(FtpSite::download(site.hConnect, u'/' + name, win(folder + u'/' + name), sizes[i], b, hooks, &e), c.results[i])
                << i;
            failures[i] = e.text;
        }
        expectOnlyFailureAt(b, failures, c.reportedBy, {QStringLiteral("Не удаётся записать файл"), QStringLiteral("2.bin")});
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), c.files);
        EXPECT_EQ(TestEnv::readFile(folder + QStringLiteral("/1.txt")), QByteArray("abc"));
    }
}

// A server whose SIZE says 4,000 bytes of a file it sends 10,000 of: the transfer runs to the
// end of the data connection, and the disagreement is a failure that keeps the old file.
TEST_F(FtpSiteTest, SizeThatDisagreesWithWhatCameIsAFailure)
{
    FtpPeer peer;
    ASSERT_TRUE(peer.startHostile(QStringLiteral("shortsize")));
    ASSERT_TRUE(connect(peer));
    const QString old = TestEnv::writeFile(QStringLiteral("local/doc.bin"), "old");
    hooks.conflict = [](const ConflictAsk &) { return ConflictReply{Conflict::Replace, {}}; };
    qint64 seen = 0;
    hooks.progress = [&](qint64 done) {
        seen = done;
        return true;
    };
    FtpError e;
    EXPECT_EQ(FtpSite::download(site.hConnect, QStringLiteral("/doc.bin"), win(old), 4000, batch, hooks, &e),
              TransferResult::Failed);
    EXPECT_EQ(seen, 10000);
    EXPECT_TRUE(e.text.contains(QLocale(QLocale::Russian).toString(10000))) << e.text.toStdString();
    EXPECT_EQ(TestEnv::readFile(old), QByteArray("old"));
    EXPECT_EQ(QDir(local).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.bin"});
}

// A batch into one folder: files of new names are placed as they come, and a local file of
// another letter case (there before the batch, or written by it) is the same file, asked about,
// however many files of the batch went into the folder before it.
TEST_F(FtpSiteTest, ABatchFindsItsFilesInAnotherLetterCase)
{
    for (const char *f : {"a.txt", "b.txt", "c.txt", "Д.txt"})
        serverFile(QString::fromUtf8(f), "new");
    FtpPeer peer;
    ASSERT_TRUE(peer.startPyftpdlib(root));
    ASSERT_TRUE(connect(peer));
    // Overlapping, a file is put under its name during the next one's transfer.
    for (const bool overlap : {false, true}) {
        SCOPED_TRACE(overlap ? "overlapping" : "one by one");
        QDir(local).removeRecursively();
        QDir().mkpath(local);
        TestEnv::writeFile(QStringLiteral("local/C.TXT"), "old");
        TransferBatch b;
        b.answer = 1;
        b.overlap = overlap;
        QStringList asked;
        hooks.conflict = [&](const ConflictAsk &a) {
            asked << a.shownName;
            return ConflictReply{Conflict::Replace, {}};
        };
        const auto down = [&](const QString &remote, const QString &to) {
            FtpError e;
            EXPECT_EQ(FtpSite::download(site.hConnect, u'/' + remote, win(local + u'/' + to), 3, b, hooks, &e),
                      TransferResult::Done)
                << e.text.toStdString();
        };
        for (const char *f : {"a.txt", "b.txt", "c.txt", "Д.txt"})
            down(QString::fromUtf8(f), QString::fromUtf8(f));
        down(QStringLiteral("b.txt"), QStringLiteral("B.txt"));
        down(QStringLiteral("Д.txt"), QStringLiteral("д.TXT"));
        FtpError e;
        EXPECT_TRUE(FtpSite::finishDownloads(b, &e)) << e.text.toStdString();
        EXPECT_EQ(asked, (QStringList{"c.txt", "B.txt", "д.TXT"}));
        EXPECT_EQ(QDir(local).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.txt", "b.txt", "C.TXT", "Д.txt"}));
        EXPECT_EQ(TestEnv::readFile(local + QStringLiteral("/C.TXT")), QByteArray("new"));
    }
}

// A folder that takes a file's name while the file comes fails that file, with its name; an
// overlapping batch learns it from the next call, whose file is then left out, or from its end.
TEST_F(FtpSiteTest, ANameTakenMeanwhileFailsItsOwnFile)
{
    for (const char *f : {"1.txt", "2.txt", "3.txt"})
        serverFile(QString::fromUtf8(f), "abc");
    FtpPeer peer;
    ASSERT_TRUE(peer.startPyftpdlib(root));
    ASSERT_TRUE(connect(peer));
    struct Case {
        bool overlap;
        const char *taken;  // the file whose name a folder takes
        QList<TransferResult> results;
        int reportedBy;  // the call that fails with the taken file's name (3: finishDownloads)
        QStringList files;
    };
    using R = TransferResult;
    const Case cases[] = {
        {false, "2.txt", {R::Done, R::Failed, R::Done}, 1, {"1.txt", "3.txt"}},
        {true, "2.txt", {R::Done, R::Done, R::Failed}, 2, {"1.txt"}},
        {true, "3.txt", {R::Done, R::Done, R::Done}, 3, {"1.txt", "2.txt"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.overlap ? "overlapping, " : "one by one, ") + c.taken);
        QDir(local).removeRecursively();
        QDir().mkpath(local);
        TransferBatch b;
        b.answer = 1;
        b.overlap = c.overlap;
        QString current;
        hooks.progress = [&](qint64) {
            if (current == QLatin1String(c.taken))
                QDir().mkpath(local + u'/' + current);
            return true;
        };
        QStringList failures(4);
        for (int i = 0; i < 3; ++i) {
            current = QString::number(i + 1) + QStringLiteral(".txt");
            FtpError e;
            EXPECT_EQ(FtpSite::download(site.hConnect, u'/' + current, win(local + u'/' + current), 3, b, hooks, &e), c.results[i])
                << i;
            if (c.results[i] == R::Failed)
                failures[i] = e.text;
        }
        expectOnlyFailureAt(b, failures, c.reportedBy, {QLatin1String(c.taken)});
        EXPECT_EQ(QDir(local).entryList(QDir::Files | QDir::Hidden), c.files);
        EXPECT_TRUE(QFileInfo(local + u'/' + QLatin1String(c.taken)).isDir());
        for (const QString &f : c.files)
            EXPECT_EQ(TestEnv::readFile(local + u'/' + f), QByteArray("abc")) << f.toStdString();
    }
}

// The batch looks its next name up while a file's first command waits on the server; a file
// of that name that comes while a slower file is still on its way is asked about all the same.
TEST_F(FtpSiteTest, ANextNameTakenWhileAFileComesIsAskedAbout)
{
    for (const char *f : {"1.txt", "2.txt", "3.txt"})
        serverFile(QString::fromUtf8(f), "new");
    FtpPeer peer;
    ASSERT_TRUE(peer.startPyftpdlib(root));
    ASSERT_TRUE(connect(peer));
    TransferBatch b;
    b.answer = 1;
    b.overlap = true;
    QStringList asked;
    hooks.conflict = [&](const ConflictAsk &a) {
        asked << a.shownName;
        return ConflictReply{Conflict::Skip, {}};
    };
    QString current;
    hooks.progress = [&](qint64) {
        if (current == QLatin1String("2.txt")) {
            TestEnv::writeFile(QStringLiteral("local/3.txt"), "mine");
            QThread::msleep(30);
        }
        return true;
    };
    const QStringList names{"1.txt", "2.txt", "3.txt"};
    for (int i = 0; i < names.size(); ++i) {
        current = names[i];
        b.next = i + 1 < names.size() ? win(local + u'/' + names[i + 1]) : QString();
        FtpError e;
        EXPECT_EQ(FtpSite::download(site.hConnect, u'/' + current, win(local + u'/' + current), 3, b, hooks, &e),
                  i == 2 ? TransferResult::Skipped : TransferResult::Done)
            << current.toStdString() << ' ' << e.text.toStdString();
    }
    FtpError e;
    EXPECT_TRUE(FtpSite::finishDownloads(b, &e)) << e.text.toStdString();
    EXPECT_EQ(asked, QStringList{"3.txt"});
    EXPECT_EQ(TestEnv::readFile(local + QStringLiteral("/3.txt")), QByteArray("mine"));
    EXPECT_EQ(TestEnv::readFile(local + QStringLiteral("/2.txt")), QByteArray("new"));
}

// A file that grew since its listing: the listing's size is only the first guess, the
// server's SIZE then agrees with what came, and the download is whole.
TEST_F(FtpSiteTest, AFileLargerThanItsListingSaidComesWhole)
{
    const QByteArray bytes(10000, 'g');
    serverFile(QStringLiteral("grown.bin"), bytes);
    FtpPeer peer;
    ASSERT_TRUE(peer.startPyftpdlib(root));
    ASSERT_TRUE(connect(peer));
    FtpError e;
    EXPECT_EQ(FtpSite::download(site.hConnect, QStringLiteral("/grown.bin"), win(local + QStringLiteral("/grown.bin")), 4000,
                                batch, hooks, &e),
              TransferResult::Done)
        << e.text.toStdString();
    EXPECT_EQ(TestEnv::readFile(local + QStringLiteral("/grown.bin")), bytes);
}

TEST_F(FtpSiteTest, ConflictAnswersCarryThroughTheBatch)
{
    for (const char *f : {"1.txt", "2.txt", "3.txt"}) {
        serverFile(QString::fromUtf8(f), "new");
        TestEnv::writeFile(QStringLiteral("local/") + QString::fromUtf8(f), "old");
    }
    FtpPeer peer;
    ASSERT_TRUE(peer.startPyftpdlib(root));
    ASSERT_TRUE(connect(peer));
    struct Row {
        Conflict first;
        TransferResult result;
        QByteArray after;
        int asked;
    } rows[] = {
        {Conflict::ReplaceAll, TransferResult::Done, "new", 1},
        {Conflict::SkipAll, TransferResult::Skipped, "old", 1},
        {Conflict::Skip, TransferResult::Skipped, "old", 3},
    };
    for (const Row &row : rows) {
        for (const char *f : {"1.txt", "2.txt", "3.txt"})
            TestEnv::writeFile(QStringLiteral("local/") + QString::fromUtf8(f), "old");
        TransferBatch b;
        b.answer = 1;
        int asked = 0;
        hooks.conflict = [&](const ConflictAsk &a) {
            ++asked;
            EXPECT_TRUE(a.batch);
            return ConflictReply{row.first, {}};
        };
        for (const char *f : {"1.txt", "2.txt", "3.txt"}) {
            FtpError e;
            EXPECT_EQ(FtpSite::download(site.hConnect, u'/' + QString::fromUtf8(f), win(local + u'/' + QString::fromUtf8(f)), 3,
                                        b, hooks, &e),
                      row.result);
            EXPECT_EQ(TestEnv::readFile(local + u'/' + QString::fromUtf8(f)), row.after);
        }
        EXPECT_EQ(asked, row.asked);
    }
    // One file: "Отменить" leaves it, a rename writes beside it.
    TransferBatch one;
    FtpError e;
    hooks.conflict = [](const ConflictAsk &) { return ConflictReply{Conflict::Cancel, {}}; };
    EXPECT_EQ(FtpSite::download(site.hConnect, QStringLiteral("/1.txt"), win(local + QStringLiteral("/1.txt")), 3, one, hooks, &e),
              TransferResult::Cancelled);
    EXPECT_EQ(TestEnv::readFile(local + QStringLiteral("/1.txt")), QByteArray("old"));
    hooks.conflict = [](const ConflictAsk &) { return ConflictReply{Conflict::Rename, QStringLiteral("другое.txt")}; };
    EXPECT_EQ(FtpSite::download(site.hConnect, QStringLiteral("/1.txt"), win(local + QStringLiteral("/1.txt")), 3, one, hooks, &e),
              TransferResult::Done);
    EXPECT_EQ(TestEnv::readFile(local + QStringLiteral("/другое.txt")), QByteArray("new"));
    // A typed name is cleaned as a file name: it stays in the folder, and one that cleans to
    // nothing writes nothing.
    hooks.conflict = [](const ConflictAsk &) { return ConflictReply{Conflict::Rename, QStringLiteral("../x"), QStringLiteral("txt")}; };
    EXPECT_EQ(FtpSite::download(site.hConnect, QStringLiteral("/1.txt"), win(local + QStringLiteral("/1.txt")), 3, one, hooks, &e),
              TransferResult::Done);
    EXPECT_EQ(TestEnv::readFile(local + QStringLiteral("/.. x.txt")), QByteArray("new"));
    const QStringList before = QDir(local).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    hooks.conflict = [](const ConflictAsk &) { return ConflictReply{Conflict::Rename, QStringLiteral(" ** "), QString()}; };
    EXPECT_EQ(FtpSite::download(site.hConnect, QStringLiteral("/1.txt"), win(local + QStringLiteral("/1.txt")), 3, one, hooks, &e),
              TransferResult::Cancelled);
    EXPECT_EQ(QDir(local).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    EXPECT_FALSE(QFileInfo::exists(local + QStringLiteral("/../x.txt")));
}

// A 100 MB download cut by the server going away keeps what came, and resumes from there.
TEST_F(FtpSiteTest, CutDownloadResumes)
{
    const qint64 size = 100LL * 1024 * 1024;
    const QByteArray data = randomBytes(size);
    serverFile(QStringLiteral("big.bin"), data);
    const QString target = local + QStringLiteral("/big.bin");
    {
        FtpPeer peer;
        ASSERT_TRUE(peer.startPyftpdlib(root));
        ASSERT_TRUE(connect(peer));
        hooks.progress = [&](qint64 done) {
            if (done > size / 3)
                peer.stop();
            return true;
        };
        FtpError e;
        EXPECT_EQ(FtpSite::download(site.hConnect, QStringLiteral("/big.bin"), win(target), size, batch, hooks, &e),
                  TransferResult::Failed);
        FtpSite::DisConnect1(site);
    }
    const qint64 kept = QFileInfo(target).size();
    EXPECT_GT(kept, size / 3);
    EXPECT_LT(kept, size);
    FtpPeer again;
    ASSERT_TRUE(again.startPyftpdlib(root));
    ASSERT_TRUE(connect(again));
    hooks.progress = {};
    qint64 offered = -1;
    hooks.conflict = [&](const ConflictAsk &a) {
        EXPECT_TRUE(a.canResume);
        offered = a.localSize;
        return ConflictReply{Conflict::Resume, {}};
    };
    batch.resumeOK = true;
    FtpError e;
    EXPECT_EQ(FtpSite::download(site.hConnect, QStringLiteral("/big.bin"), win(target), size, batch, hooks, &e),
              TransferResult::Done)
        << e.text.toStdString();
    EXPECT_EQ(offered, kept);
    EXPECT_TRUE(TestEnv::readFile(target) == data);
}

TEST_F(FtpSiteTest, UploadResumesAndAsksBeforeReplacing)
{
    const QByteArray data = randomBytes(1000);
    const QString src = TestEnv::writeFile(QStringLiteral("local/up.bin"), data);
    serverFile(QStringLiteral("up.bin"), data.left(400));
    FtpPeer peer;
    ASSERT_TRUE(peer.startPyftpdlib(root));
    ASSERT_TRUE(connect(peer));
    EXPECT_EQ(FtpSite::remoteFileSize(site.hConnect, QStringLiteral("/up.bin")), 400);
    // One file, "Отменить": the server's file stays.
    hooks.conflict = [](const ConflictAsk &a) {
        EXPECT_TRUE(a.canResume == false);
        return ConflictReply{Conflict::Cancel, {}};
    };
    FtpError e;
    EXPECT_EQ(FtpSite::upload(site.hConnect, win(src), QStringLiteral("/up.bin"), 400, batch, hooks, &e), TransferResult::Cancelled);
    EXPECT_EQ(TestEnv::readFile(root + QStringLiteral("/up.bin")), data.left(400));
    batch.resumeOK = true;
    hooks.conflict = [](const ConflictAsk &a) {
        EXPECT_TRUE(a.canResume);
        EXPECT_EQ(a.remoteSize, 400);
        return ConflictReply{Conflict::Resume, {}};
    };
    qint64 first = -1;
    hooks.progress = [&](qint64 done) {
        if (first < 0)
            first = done;
        return true;
    };
    EXPECT_EQ(FtpSite::upload(site.hConnect, win(src), QStringLiteral("/up.bin"), 400, batch, hooks, &e), TransferResult::Done)
        << e.text.toStdString();
    EXPECT_EQ(first, 1000);
    EXPECT_EQ(TestEnv::readFile(root + QStringLiteral("/up.bin")), data);
}

TEST_F(FtpSiteTest, RemoteOperationsAndTreeDelete)
{
    serverFile(QStringLiteral("d/a.txt"), "a");
    serverFile(QStringLiteral("d/e/b.txt"), "b");
    serverFile(QStringLiteral("f.txt"), "f");
    FtpPeer peer;
    ASSERT_TRUE(peer.startPyftpdlib(root));
    ASSERT_TRUE(connect(peer));
    FtpError e;
    EXPECT_TRUE(FtpSite::rename(site.hConnect, QStringLiteral("/f.txt"), QStringLiteral("/g.txt"), &e));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/g.txt")));
    EXPECT_TRUE(FtpSite::makeFolder(site.hConnect, QStringLiteral("/новая"), &e));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/новая")).isDir());
    EXPECT_TRUE(FtpSite::deleteTree(site.hConnect, QString(), QStringLiteral("d"), &e)) << e.text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/d")));
    EXPECT_TRUE(FtpSite::deleteFile(site.hConnect, QStringLiteral("/g.txt"), &e));
    EXPECT_FALSE(FtpSite::deleteFile(site.hConnect, QStringLiteral("/g.txt"), &e));
    EXPECT_FALSE(e.text.isEmpty());
}

TEST_F(FtpSiteTest, HostileServerNamesAndEndlessListings)
{
    {
        FtpPeer peer;
        ASSERT_TRUE(peer.startHostile(QStringLiteral("names")));
        ASSERT_TRUE(connect(peer));
        site.Template = QStringLiteral("*");
        QList<FtpEntry> entries;
        FtpError e;
        int refused = 0;
        ASSERT_TRUE(FtpSite::listFolder(site, QString(), &entries, &e, &refused)) << e.text.toStdString();
        EXPECT_EQ(names(entries), (QStringList{"big.iso", "ok.txt"}));
        EXPECT_EQ(refused, 3);
        for (const FtpEntry &x : entries)
            if (x.name == QLatin1String("big.iso"))
                EXPECT_EQ(x.size, 5000000000ULL);
        FtpSite::RemoteTree tree;
        ASSERT_TRUE(FtpSite::FilesRemoteCollection(site.hConnect, QString(), QStringLiteral("x"), tree, &e));
        EXPECT_EQ(tree.refused, 3);
        for (const QString &f : tree.files)
            EXPECT_TRUE(FtpNames::isSafeRelativePath(f)) << f.toStdString();
        FtpSite::DisConnect1(site);
    }
    {
        // A folder of the tree that cannot be entered brings nothing; the rest of the tree comes.
        FtpPeer peer;
        ASSERT_TRUE(peer.startHostile(QStringLiteral("refusedcwd")));
        ASSERT_TRUE(connect(peer));
        FtpSite::RemoteTree tree;
        FtpError e;
        QStringList said;
        ASSERT_TRUE(FtpSite::FilesRemoteCollection(site.hConnect, QString(), QStringLiteral("x"), tree, &e, 1000000,
                                                   [&](const QString &t) { said << t; }));
        EXPECT_EQ(tree.files, (QStringList{"x/ok.txt", "x/big.iso"}));
        EXPECT_EQ(tree.folders, QStringList{"x/refused"});
        EXPECT_EQ(tree.unreadable, QStringList{"x/refused"});
        EXPECT_EQ(said.last(), QStringLiteral("Не найдено ни одного файла внктри папки x/refused"));
        FtpSite::DisConnect1(site);
    }
    FtpPeer endless;
    ASSERT_TRUE(endless.startHostile(QStringLiteral("endless")));
    ASSERT_TRUE(connect(endless));
    QList<FtpEntry> entries;
    FtpError e;
    EXPECT_FALSE(FtpSite::listFolder(site, QString(), &entries, &e));
    EXPECT_EQ(e.number, ERROR_INSUFFICIENT_BUFFER);
}

// PassiveMode chooses the data connection: a server that takes no passive one lists for an
// active session and refuses a passive one.
TEST_F(FtpSiteTest, PassiveModeChoosesTheDataConnection)
{
    FtpPeer peer;
    ASSERT_TRUE(peer.startHostile(QStringLiteral("activeonly")));
    for (const bool passive : {false, true}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        site.Server = QStringLiteral("127.0.0.1");
        site.Port = QString::number(peer.port());
        site.User = peer.user;
        site.Password = peer.password;
        site.PassiveMode = passive;
        site.Template = QStringLiteral("*");
        FtpError e;
        ASSERT_TRUE(FtpSite::Connect1(site, QStringLiteral("Товрель"), &e)) << e.text.toStdString();
        QList<FtpEntry> entries;
        EXPECT_EQ(FtpSite::listFolder(site, QString(), &entries, &e), !passive) << e.text.toStdString();
        EXPECT_EQ(names(entries).contains(QStringLiteral("ok.txt")), !passive);
        FtpSite::DisConnect1(site);
    }
}

// An active-mode listing whose start reply comes at once with the reply to EPRT: the rows
// still come (they once came out empty, reported as a listing, with the session out of step
// until it timed out), and the site stays usable.
TEST_F(FtpSiteTest, ActiveListingWhoseStartReplyComesAtOnceStillListsItsRows)
{
    FtpPeer peer;
    ASSERT_TRUE(peer.startHostile(QStringLiteral("early150")));
    ASSERT_TRUE(connect(peer, false));
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again);
        QList<FtpEntry> entries;
        FtpError e;
        EXPECT_TRUE(FtpSite::listFolder(site, QString(), &entries, &e)) << e.text.toStdString();
        EXPECT_TRUE(names(entries).contains(QStringLiteral("ok.txt"))) << names(entries).join(u' ').toStdString();
    }
}

// "Докачать" of an upload names its offset before it appends: REST, then APPE.
// Two sessions in active mode on one server, the second opened between two listings of the
// first: each of the second's commands is still answered (the server's event loop once lost
// the second's control connection at the first's next data connection, and every answer of
// the second waited out its time-out), on each server built on pyftpdlib.
TEST_F(FtpSiteTest, ActiveSessionsSharingAServerAreEachAnswered)
{
    serverFile(QStringLiteral("a.txt"), "a");
    const struct {
        const char *name;
        std::function<bool(FtpPeer &)> start;
    } servers[] = {
        {"pyftpdlib", [this](FtpPeer &p) { return p.startPyftpdlib(root); }},
        {"cp1251", [this](FtpPeer &p) { return p.startCp1251(root); }},
        {"picky", [this](FtpPeer &p) { return p.startPicky(root); }},
        {"slow", [this](FtpPeer &p) { return p.startSlow(root, 1 << 20); }},
    };
    const DWORD ms = 2000;
    InternetSetOption(0, INTERNET_OPTION_RECEIVE_TIMEOUT, &ms, sizeof ms);
    auto lists = [](const PanelFtpState &s) {
        QList<FtpEntry> entries;
        FtpError e;
        const bool ok = FtpSite::listFolder(s, QString(), &entries, &e);
        return ok && names(entries).contains(QStringLiteral("a.txt")) ? std::string() : e.text.toStdString();
    };
    for (const auto &server : servers) {
        SCOPED_TRACE(server.name);
        FtpPeer peer;
        ASSERT_TRUE(server.start(peer));
        ASSERT_TRUE(connect(peer, false));
        site.Template = QStringLiteral("*");
        PanelFtpState second = site;
        second.hOpen = second.hConnect = 0;
        EXPECT_EQ(lists(site), "");
        FtpError e;
        ASSERT_TRUE(FtpSite::Connect1(second, QStringLiteral("Товрель"), &e)) << e.text.toStdString();
        EXPECT_EQ(lists(site), "");
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(lists(second), "");
        EXPECT_EQ(lists(site), "");
        EXPECT_LT(t.elapsed(), 1500);
        FtpSite::DisConnect1(second);
        FtpSite::DisConnect1(site);
    }
}

// An active-mode transfer whose server gives its start reply and never connects back ends
// within the connection's time-out, as a time-out, not libcurl's own minute of waiting; the
// server drops the session 6 s later, so a wait past the time-out shows as a slow failure.
TEST_F(FtpSiteTest, ActiveTransferTheServerNeverConnectsForEndsWithinTheTimeout)
{
    const QString up = TestEnv::writeFile(QStringLiteral("local/up.txt"), "0123456789");
    const struct {
        const char *name;
        std::function<bool(PanelFtpState &, FtpError *)> run;
    } cases[] = {
        {"listing", [](PanelFtpState &s, FtpError *e) {
             QList<FtpEntry> entries;
             return FtpSite::listFolder(s, QString(), &entries, e);
         }},
        {"download", [this](PanelFtpState &s, FtpError *e) {
             return FtpSite::download(s.hConnect, QStringLiteral("/ok.txt"), win(local + QStringLiteral("/ok.txt")), 5, batch,
                                      hooks, e) == TransferResult::Done;
         }},
        {"upload", [&](PanelFtpState &s, FtpError *e) {
             return FtpSite::upload(s.hConnect, win(up), QStringLiteral("/up.txt"), -1, batch, hooks, e) == TransferResult::Done;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FtpPeer peer;
        ASSERT_TRUE(peer.startHostile(QStringLiteral("noconnect")));
        ASSERT_TRUE(connect(peer, false));
        const DWORD ms = 1000;
        ASSERT_TRUE(InternetSetOption(site.hConnect, INTERNET_OPTION_CONNECT_TIMEOUT, &ms, sizeof ms));
        QElapsedTimer t;
        t.start();
        FtpError e;
        EXPECT_FALSE(c.run(site, &e));
        EXPECT_LT(t.elapsed(), 5000);
        EXPECT_EQ(e.number, ERROR_INTERNET_TIMEOUT) << e.text.toStdString();
        EXPECT_FALSE(QFile::exists(local + QStringLiteral("/ok.txt")));
        FtpSite::DisConnect1(site);
    }
}

TEST_F(FtpSiteTest, ResumedUploadSendsRestBeforeAppe)
{
    const QString log = TestEnv::home() + QStringLiteral("/up.log");
    FtpPeer peer;
    ASSERT_TRUE(peer.startHostileLogged(QStringLiteral("names"), log));
    ASSERT_TRUE(connect(peer));
    const QString up = TestEnv::writeFile(QStringLiteral("local/ok.txt"), "0123456789");  // the server lists 5 bytes
    batch.resumeOK = FtpSite::ServerSupportsResume(site.hConnect);
    ASSERT_TRUE(batch.resumeOK);
    hooks.conflict = [](const ConflictAsk &a) {
        EXPECT_TRUE(a.canResume);
        return ConflictReply{Conflict::Resume, {}};
    };
    QFile::remove(log);
    FtpError e;
    EXPECT_EQ(FtpSite::upload(site.hConnect, win(up), QStringLiteral("/ok.txt"), FtpSite::remoteFileSize(site.hConnect, QStringLiteral("/ok.txt")),
                              batch, hooks, &e),
              TransferResult::Done)
        << e.text.toStdString();
    const QByteArray said = TestEnv::readFile(log);
    EXPECT_TRUE(said.contains("REST\nAPPE\n")) << said.toStdString();
}

// A server that refuses the resumed transfer: the session is ended with QUIT, the file goes
// whole from its start, and the batch offers no resume after it.
TEST_F(FtpSiteTest, RefusedResumeQuitsAndSendsTheFileWhole)
{
    const QString log = TestEnv::home() + QStringLiteral("/norestart.log");
    FtpPeer peer;
    ASSERT_TRUE(peer.startHostileLogged(QStringLiteral("norestart"), log));
    ASSERT_TRUE(connect(peer));
    const QString up = TestEnv::writeFile(QStringLiteral("local/ok.txt"), "0123456789");  // the server lists 5 bytes
    batch.resumeOK = FtpSite::ServerSupportsResume(site.hConnect);
    ASSERT_TRUE(batch.resumeOK);
    hooks.conflict = [](const ConflictAsk &) { return ConflictReply{Conflict::Resume, {}}; };
    QFile::remove(log);
    FtpError e;
    EXPECT_EQ(FtpSite::upload(site.hConnect, win(up), QStringLiteral("/ok.txt"), 5, batch, hooks, &e), TransferResult::Done)
        << e.text.toStdString();
    EXPECT_FALSE(batch.resumeOK);
    const QByteArray said = TestEnv::readFile(log);
    const qsizetype quit = said.indexOf("QUIT\n");
    ASSERT_GE(quit, 0) << said.toStdString();
    EXPECT_LT(said.indexOf("APPE\n"), quit) << said.toStdString();
    EXPECT_GT(said.lastIndexOf("STOR\n"), quit) << said.toStdString();
}

// A server that offers TLS is spoken to over TLS with its certificate checked: a self-signed
// one is refused, where a plain server of the same kind is taken.
TEST_F(FtpSiteTest, TlsIsUsedWhenOfferedAndItsCertificateChecked)
{
    FtpPeer tls;
    ASSERT_TRUE(tls.startVsftpd(root, TestEnv::makeDir(QStringLiteral("tlsconf")), true));
    site.Server = QStringLiteral("127.0.0.1");
    site.Port = QString::number(tls.port());
    site.User = tls.user;
    site.Password = tls.password;
    site.PassiveMode = true;
    FtpError e;
    EXPECT_FALSE(FtpSite::Connect1(site, QStringLiteral("Товрель"), &e));
    EXPECT_EQ(e.operation, QStringLiteral("InternetConnect"));
    FtpPeer plain;
    ASSERT_TRUE(plain.startVsftpd(root, TestEnv::makeDir(QStringLiteral("plainconf"))));
    EXPECT_TRUE(connect(plain));
}

// Rows handed over while a listing arrives can end it: the call fails as cancelled, and the
// connection lists the folder again afterwards.
TEST_F(FtpSiteTest, ListingEndedFromItsRowsLeavesTheConnectionUsable)
{
    const QString go = TestEnv::home() + QStringLiteral("/go");
    FtpPeer slow;
    ASSERT_TRUE(slow.startHostile(QStringLiteral("slow:") + go));
    ASSERT_TRUE(connect(slow));
    site.Template = QStringLiteral("*");
    QList<FtpEntry> entries;
    FtpError e;
    int calls = 0;
    EXPECT_FALSE(FtpSite::listFolder(site, QString(), &entries, &e, nullptr, [&](const QList<FtpEntry> &) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.number, ERROR_INTERNET_OPERATION_CANCELLED);
    QFile(go).open(QIODevice::WriteOnly);
    ASSERT_TRUE(FtpSite::listFolder(site, QString(), &entries, &e)) << e.text.toStdString();
    EXPECT_EQ(entries.size(), 3 + 500);
}
