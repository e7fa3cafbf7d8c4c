// The program under a virtual X server as a user has its panels, as the machine's user (root on a
// fresh machine and in CI): three rows of the view window taken by a click and two Ctrl clicks on
// the X server's mouse are copied by F5 into the right panel's folder, on disk and in the right
// panel; then a double-clicked letter pack opens its window and the program lives on. Started on
// a folder larger than the first rows it shows while reading, the view window lists each file once.

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/services/ShellInstance.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

using ProgramRun::waitFor;
using ShellProgramFixture::clickRow;
using ShellProgramFixture::listsAll;
using ShellProgramFixture::mapsOf;
using ShellProgramFixture::rowsOf;

TEST(ShellPanelsProgram, ThreeRowsTakenByCtrlClicksAreCopiedByF5)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    const QStringList names{QStringLiteral("акт"), QStringLiteral("план"), QStringLiteral("смета"), QStringLiteral("счёт"),
                            QStringLiteral("чертёж")};
    for (const QString &name : names)
        TestEnv::writeFile(QStringLiteral("Проекты/Дом/") + name + QStringLiteral(".txt"), name.toUtf8());
    const QString target = TestEnv::makeDir(QStringLiteral("Приёмка"));
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        root + QStringLiteral("\\Дом\r\nWork=") + WinPath::fromNative(target) +
                                        QStringLiteral("\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\nWork=1\r\n"));
    ASSERT_TRUE(ShellProgramFixture::packOfProject(QStringLiteral("Договоры"), QStringLiteral("Дом"),
                                                   "From: ivan@example.ru\r\nTo: me@example.ru\r\nSubject: plan\r\n"
                                                   "Content-Type: text/plain; charset=utf-8\r\n\r\nПлан дома\r\n"));
    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    ASSERT_TRUE(listsAll(1, names + QStringList{QStringLiteral("Договоры")})) << rowsOf(1).join(u'|').toStdString();

    const QStringList taken{QStringLiteral("акт"), QStringLiteral("смета"), QStringLiteral("чертёж")};
    ASSERT_TRUE(clickRow(run, 1, taken.at(0)));
    ASSERT_TRUE(clickRow(run, 1, taken.at(1), 1, QStringLiteral("ctrl")));
    ASSERT_TRUE(clickRow(run, 1, taken.at(2), 1, QStringLiteral("ctrl")));
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("F5")}));

    for (const QString &name : taken) {
        const QString copied = target + u'/' + name + QStringLiteral(".txt");
        EXPECT_TRUE(waitFor([&] { return QFileInfo(copied).isFile(); }, 15000)) << name.toStdString();
        EXPECT_EQ(TestEnv::readFile(copied), name.toUtf8());
    }
    for (const QString &name : {QStringLiteral("план"), QStringLiteral("счёт")})
        EXPECT_FALSE(QFileInfo::exists(target + u'/' + name + QStringLiteral(".txt"))) << name.toStdString();
    EXPECT_TRUE(listsAll(4, taken, {QStringLiteral("план"), QStringLiteral("счёт")})) << rowsOf(4).join(u'|').toStdString();

    // The pack's window renders its report through the HTML engine, and the program answers on.
    const qint64 pid = run.programPid();
    ASSERT_TRUE(clickRow(run, 1, QStringLiteral("Договоры")));
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                                          QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}));
    EXPECT_TRUE(waitFor([&] { return mapsOf(pid).contains("libQt6WebEngineCore"); }, 30000));
    QString caption;
    EXPECT_TRUE(ShellInstance::ask(QStringLiteral("caption"), caption, 5000)) << "the program no longer answers";
    EXPECT_EQ(run.process().state(), QProcess::Running) << run.output().toStdString();

    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

TEST(ShellPanelsProgram, StartedOnALargeFolderTheViewWindowListsEachFileOnce)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::makeDir(QStringLiteral("Проекты/Дом"));
    // More files than the first rows shown while the folder is read.
    const QString folder = TestEnv::makeDir(QStringLiteral("Большая"));
    constexpr int kFiles = 6000;
    for (int i = 0; i < kFiles; ++i) {
        QFile f(folder + QStringLiteral("/ф%1.txt").arg(i, 5, 10, QLatin1Char('0')));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        root + QStringLiteral("\\Дом\r\nPath1=") + WinPath::fromNative(folder) +
                                        QStringLiteral("\r\n"));
    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    QString caption;
    ASSERT_TRUE(waitFor([&] { return ShellInstance::ask(QStringLiteral("caption"), caption, 5000) && caption.contains(QStringLiteral("[ Большая ]")); },
                        30000))
        << caption.toStdString();
    const QStringList rows = rowsOf(1);
    QSet<QString> files;
    for (const QString &row : rows)
        if (row.startsWith(u'ф')) {
            EXPECT_FALSE(files.contains(row)) << "listed twice: " << row.toStdString();
            files.insert(row);
        }
    EXPECT_EQ(files.size(), kFiles);
    EXPECT_TRUE(files.contains(QStringLiteral("ф00000")) && files.contains(QStringLiteral("ф05999")));

    ::kill(pid_t(run.programPid()), SIGTERM);
    EXPECT_TRUE(run.process().waitForFinished(30000)) << "the program did not end";
}

} // namespace

namespace {

// The pointer rests where the X server starts it, over the view window's rows, while the program
// starts: once the window shows, the status bar names the row under it, without a move.
TEST(ShellPanelsProgram, TheRowUnderTheRestingPointerIsNamedRightAfterStart)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    // Enough rows to fill the view window.
    for (int i = 1; i <= 400; ++i)
        TestEnv::writeFile(QStringLiteral("Проекты/Дом/лист %1.txt").arg(i, 3, 10, QLatin1Char('0')), "x");
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        root + QStringLiteral("\\Дом\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\n"));
    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    QString caption;
    const auto named = [&] {
        return ShellInstance::ask(QStringLiteral("caption"), caption, 5000) && caption.contains(QStringLiteral("\\лист "));
    };
    EXPECT_TRUE(waitFor(named, 30000)) << caption.toStdString();
    run.stop();
}

} // namespace
