// The program under a virtual X server, as the machine's user (root on a fresh machine and in
// CI) and without engine flags: the HTML engine is not mapped until a pack window needs it, and
// a double-clicked pack of the current project opens its window, whose report the engine renders,
// without the program dying.

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/services/ShellInstance.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using ProgramRun::waitFor;
using ShellProgramFixture::listsAll;
using ShellProgramFixture::mapsOf;
using ShellProgramFixture::rowsOf;

// Whether a process of this name runs as a child of pid.
bool hasChild(qint64 pid, const QByteArray &name)
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &e : entries) {
        QFile f(QStringLiteral("/proc/%1/stat").arg(e));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = f.readAll();
        const qsizetype close = stat.lastIndexOf(')');
        const QByteArray comm = stat.mid(stat.indexOf('(') + 1, close - stat.indexOf('(') - 1);
        const QList<QByteArray> rest = stat.mid(close + 2).split(' ');
        if (rest.size() > 1 && rest.at(1).toLongLong() == pid && comm.startsWith(name))
            return true;
    }
    return false;
}

TEST(ShellPackProgram, TheEngineLoadsWithTheFirstPackWindowAndTheProgramLives)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "plan\n");
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        root + QStringLiteral("\\Дом\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\n"
                                                              "[MainWindow]\r\nView=3\r\n"));
    // A pack of the project holding an HTML letter with its picture inline.
    const QByteArray msg = "From: Ivan <ivan@example.ru>\r\nTo: me@example.ru\r\nSubject: plan\r\n"
                           "Content-Type: multipart/related; boundary=\"b1\"\r\n\r\n"
                           "--b1\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>План дома</p><img src=\"cid:p@x\">\r\n"
                           "--b1\r\nContent-Type: image/gif\r\nContent-Transfer-Encoding: base64\r\nContent-ID: <p@x>\r\n\r\n"
                           "R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==\r\n--b1--\r\n";
    ASSERT_TRUE(ShellProgramFixture::packOfProject(QStringLiteral("Договоры"), QStringLiteral("Дом"), msg));

    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    const qint64 pid = run.programPid();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(listsAll(1, {QStringLiteral("Договоры"), QStringLiteral("план")})) << rowsOf(1).join(u'|').toStdString();
    const QByteArray before = mapsOf(pid);
    ASSERT_FALSE(before.isEmpty());
    EXPECT_FALSE(before.contains("libQt6WebEngine")) << "the engine was loaded at the start";

    QString point;
    ASSERT_TRUE(ShellInstance::ask(QStringLiteral("rect 1 Договоры"), point, 5000));
    const QStringList xy = point.split(u' ');
    ASSERT_EQ(xy.size(), 2) << point.toStdString();
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), xy.at(0), xy.at(1)}));
    QThread::msleep(200);
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                                          QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}));

    // The pack window's report view loads the engine, whose helper processes start.
    EXPECT_TRUE(waitFor([&] { return mapsOf(pid).contains("libQt6WebEngineCore"); }, 30000));
    EXPECT_TRUE(waitFor([&] { return hasChild(pid, "QtWebEngineProc"); }, 30000));
    QString caption;
    EXPECT_TRUE(ShellInstance::ask(QStringLiteral("caption"), caption, 5000)) << "the program no longer answers";
    EXPECT_EQ(run.process().state(), QProcess::Running) << run.output().toStdString();

    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

} // namespace
