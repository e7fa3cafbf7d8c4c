// The program under a virtual X server: an FTP work of the current project opens in the view
// window against a loopback FTP server; F5 there copies a remote file into the right panel's
// folder, and F5 in the right panel sends a local file up to the site. A long download shows its
// progress window, and SIGTERM during it ends the program without leaving a part of the file;
// its "Отмена" (Esc) acts at once while the server has fallen silent.

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/ftp/FtpWorkFile.h"
#include "Tovrel/ftp/tests/FtpPeers.h"
#include "Tovrel/services/ShellInstance.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

#include <csignal>

namespace {

using ProgramRun::waitFor;
using ShellProgramFixture::clickRow;
using ShellProgramFixture::key;
using ShellProgramFixture::listsAll;
using ShellProgramFixture::rowsOf;

// Selects the row with a click and presses F5 until `done` holds: a panel that lists itself
// again between the row's place and the click can leave the click on another row.
bool copyRow(ProgramRun::Run &run, int n, const QString &text, const std::function<bool()> &done)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!clickRow(run, n, text) || !key(run, QStringLiteral("F5")))
            return false;
        if (waitFor(done, 10000))
            return true;
    }
    return false;
}

// Starts the program with an FTP work "сайт" of the server's "pub" in the current project and
// `work` as the right panel's folder, and opens the work in the view window until it lists `rows`.
testing::AssertionResult startOnSite(ProgramRun::Run &run, const QString &bin, const FtpPeer &peer, const QString &work,
                                     const QStringList &rows)
{
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    const QString url = TestEnv::writeFile(QStringLiteral("Проекты/Дом/сайт.url"), "");
    FtpWork::WorkProps props;
    props.user = peer.user;
    props.password = peer.password;
    props.passiveMode = true;
    if (!FtpWork::WriteFtpWorkProps(WinPath::fromNative(url), QStringLiteral("ftp://127.0.0.1:%1/pub").arg(peer.port()), props))
        return testing::AssertionFailure() << "work file";
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        root + QStringLiteral("\\Дом\r\nWork=") + WinPath::fromNative(work) +
                                        QStringLiteral("\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\nWork=1\r\n"
                                                       "[MainWindow]\r\nView=3\r\n"));
    if (const testing::AssertionResult started = ShellProgramFixture::startWithProbe(run, bin); !started)
        return started;
    if (!listsAll(1, {QStringLiteral("сайт")}))
        return testing::AssertionFailure() << rowsOf(1).join(u'|').toStdString();
    // The work opens in the view window and lists the remote folder.
    if (const testing::AssertionResult clicked = clickRow(run, 1, QStringLiteral("сайт")); !clicked)
        return clicked;
    if (!key(run, QStringLiteral("Return")) || !listsAll(1, rows, {QStringLiteral("сайт")}))
        return testing::AssertionFailure() << rowsOf(1).join(u'|').toStdString();
    return testing::AssertionSuccess();
}

// The title of the mapped window whose title holds `part`, "" when none is on the screen.
QString shownTitle(const ProgramRun::Run &run, const QString &part)
{
    QByteArray ids;
    if (!run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), part}, &ids))
        return {};
    const QByteArray id = ids.split('\n').value(0).trimmed();
    QByteArray title;
    if (id.isEmpty() || !run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::fromLatin1(id)}, &title))
        return {};
    return QString::fromUtf8(title).trimmed();
}

TEST(ShellFtpProgram, FtpWorkOpensInTheViewWindowAndF5CopiesBothWays)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString serverRoot = TestEnv::makeDir(QStringLiteral("srv"));
    const QByteArray report = "отчёт за год\n";
    TestEnv::writeFile(QStringLiteral("srv/pub/отчёт.txt"), report);
    const QStringList docs{QStringLiteral("a.txt"), QStringLiteral("б.txt"), QStringLiteral("c.txt")};
    for (const QString &name : docs)
        TestEnv::writeFile(QStringLiteral("srv/pub/docs/") + name, name.toUtf8());
    FtpPeer peer;
    ASSERT_TRUE(peer.startPyftpdlib(serverRoot));

    const QString work = TestEnv::makeDir(QStringLiteral("Приёмка"));
    TestEnv::writeFile(QStringLiteral("Приёмка/местный.txt"), "local bytes\n");
    ProgramRun::Run run;
    ASSERT_TRUE(startOnSite(run, bin, peer, work, {QStringLiteral("отчёт"), QStringLiteral("docs"), QStringLiteral("..")}));
    ASSERT_TRUE(listsAll(4, {QStringLiteral("местный")})) << rowsOf(4).join(u'|').toStdString();

    // Down: the remote file into the right panel's folder.
    const QString copied = work + QStringLiteral("/отчёт.txt");
    EXPECT_TRUE(copyRow(run, 1, QStringLiteral("отчёт"), [&] { return QFileInfo(copied).isFile(); }));
    EXPECT_EQ(TestEnv::readFile(copied), report);
    EXPECT_TRUE(listsAll(4, {QStringLiteral("отчёт"), QStringLiteral("местный")})) << rowsOf(4).join(u'|').toStdString();

    // Up: a local file of the right panel into the site's folder.
    const QString sent = serverRoot + QStringLiteral("/pub/местный.txt");
    EXPECT_TRUE(copyRow(run, 4, QStringLiteral("местный"), [&] { return QFileInfo(sent).isFile() && QFileInfo(sent).size() == 12; }));
    EXPECT_EQ(TestEnv::readFile(sent), QByteArray("local bytes\n"));
    EXPECT_TRUE(listsAll(1, {QStringLiteral("местный"), QStringLiteral("отчёт")})) << rowsOf(1).join(u'|').toStdString();

    // Down: a remote folder, its files one after another over the one connection.
    const auto folderCame = [&] {
        for (const QString &name : docs)
            if (TestEnv::readFile(work + QStringLiteral("/docs/") + name) != name.toUtf8())
                return false;
        return true;
    };
    EXPECT_TRUE(copyRow(run, 1, QStringLiteral("docs"), folderCame));
    EXPECT_EQ(QDir(work + QStringLiteral("/docs")).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{"a.txt", "c.txt", "б.txt"}));

    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

// F5 of a file that takes many seconds: the progress window shows with its percent growing;
// SIGTERM then ends the program within seconds, the part that came kept for a resume.
TEST(ShellFtpProgram, LongDownloadShowsProgressAndSigtermEndsIt)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString serverRoot = TestEnv::makeDir(QStringLiteral("srv"));
    TestEnv::writeFile(QStringLiteral("srv/pub/архив.bin"), QByteArray(16 << 20, 'z'));
    FtpPeer peer;
    ASSERT_TRUE(peer.startSlow(serverRoot, 1 << 20));
    const QString work = TestEnv::makeDir(QStringLiteral("Приёмка"));
    ProgramRun::Run run;
    ASSERT_TRUE(startOnSite(run, bin, peer, work, {QStringLiteral("архив"), QStringLiteral("..")}));
    ASSERT_TRUE(clickRow(run, 1, QStringLiteral("архив")));
    ASSERT_TRUE(key(run, QStringLiteral("F5")));
    const QString caption = QStringLiteral("Загрузка файлов:  Выполнено   ");
    QString first;
    ASSERT_TRUE(waitFor([&] { return !(first = shownTitle(run, caption)).isEmpty(); }, 10000)) << run.windowTitles().toStdString();
    const auto percent = [&](const QString &title) { return title.mid(caption.size()).section(u' ', 0, 0).toInt(); };
    QString later;
    EXPECT_TRUE(waitFor([&] { later = shownTitle(run, caption); return percent(later) > percent(first); }, 5000))
        << first.toStdString() << " / " << later.toStdString();
    EXPECT_LT(percent(later), 100);

    const qint64 pid = run.programPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
    EXPECT_TRUE(waitFor([&] { return ProgramRun::processEnded(pid); }, 5000));
    const QStringList left = QDir(work).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    ASSERT_EQ(left.size(), 1) << left.join(u',').toStdString();
    const QByteArray part = TestEnv::readFile(work + u'/' + left.first());
    EXPECT_LT(part.size(), 16 << 20);
    EXPECT_EQ(part, QByteArray(part.size(), 'z'));
}

// A download whose server falls silent after its first bytes: the progress window still shows,
// and its "Отмена" (Esc) ends the transfer at once, not at the time-out.
TEST(ShellFtpProgram, CancelActsAtOnceWhileTheServerIsSilent)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString serverRoot = TestEnv::makeDir(QStringLiteral("srv"));
    TestEnv::writeFile(QStringLiteral("srv/pub/архив.bin"), QByteArray(16 << 20, 'z'));
    FtpPeer peer;
    ASSERT_TRUE(peer.startSlow(serverRoot, 1 << 20, 512 * 1024));
    const QString work = TestEnv::makeDir(QStringLiteral("Приёмка"));
    ProgramRun::Run run;
    ASSERT_TRUE(startOnSite(run, bin, peer, work, {QStringLiteral("архив"), QStringLiteral("..")}));
    ASSERT_TRUE(clickRow(run, 1, QStringLiteral("архив")));
    ASSERT_TRUE(key(run, QStringLiteral("F5")));
    // The window's caption: "Загрузка файла" until the first update, then with the percent.
    const QString caption = QStringLiteral("Загрузка файл");
    ASSERT_TRUE(waitFor([&] { return !shownTitle(run, caption).isEmpty(); }, 30000)) << run.windowTitles().toStdString();
    QThread::msleep(500);  // the server is silent by now
    QElapsedTimer pressed;
    pressed.start();
    // Esc to the window, as a user presses it with the window in front.
    QByteArray ids;
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), caption}, &ids));
    const QString id = QString::fromLatin1(ids.split('\n').value(0).trimmed());
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}));
    ASSERT_TRUE(key(run, QStringLiteral("Escape")));
    EXPECT_TRUE(waitFor([&] { return shownTitle(run, caption).isEmpty(); }, 30000));
    EXPECT_LT(pressed.elapsed(), 3000);
    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

} // namespace
