// The program under a virtual X server: a file selected in the view window is copied by F5,
// typed on the X server's keyboard, into the right panel's folder on disk and shows there; on a
// home without archiver settings Ctrl+Z packs the selected file with the installed zip.

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/services/ShellInstance.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using ProgramRun::waitFor;
using ShellProgramFixture::clickRow;

// A home whose settings name the projects' root, the current project Дом and a work folder.
void writeSettings(const QString &root, const QString &work)
{
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        root + QStringLiteral("\\Дом\r\nWork=") + work +
                                        QStringLiteral("\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\nWork=1\r\n"
                                                       "[MainWindow]\r\nView=3\r\n"));
}

using ShellProgramFixture::listsAll;
using ShellProgramFixture::rowsOf;

TEST(ShellKeysProgram, F5CopiesTheSelectedFileIntoTheRightPanelsFolder)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "plan\n");
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/смета.txt"), "cost\n");
    const QString target = TestEnv::makeDir(QStringLiteral("Приёмка"));
    TestEnv::writeFile(QStringLiteral("Приёмка/было.txt"), "was\n");
    writeSettings(root, WinPath::fromNative(target));
    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    ASSERT_TRUE(listsAll(1, {QStringLiteral("план"), QStringLiteral("смета")})) << rowsOf(1).join(u'|').toStdString();
    ASSERT_TRUE(listsAll(4, {QStringLiteral("было")})) << rowsOf(4).join(u'|').toStdString();

    // A click selects the row and gives the view window the keyboard; then F5.
    ASSERT_TRUE(clickRow(run, 1, QStringLiteral("план")));
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("F5")}));

    const QString copied = target + QStringLiteral("/план.txt");
    EXPECT_TRUE(waitFor([&] { return QFileInfo(copied).isFile(); }, 15000));
    EXPECT_EQ(TestEnv::readFile(copied), QByteArray("plan\n"));
    EXPECT_TRUE(QFileInfo(TestEnv::home() + QStringLiteral("/Проекты/Дом/план.txt")).isFile());
    EXPECT_FALSE(QFileInfo(target + QStringLiteral("/смета.txt")).exists());
    EXPECT_TRUE(listsAll(4, {QStringLiteral("план"), QStringLiteral("было")})) << rowsOf(4).join(u'|').toStdString();

    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

TEST(ShellKeysProgram, CtrlZPacksTheSelectionWithTheInstalledZipOnAHomeWithoutArchiverSettings)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("zip")).isEmpty())
        GTEST_SKIP() << "no program, xvfb-run, xdotool or zip";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "plan\n");
    writeSettings(root, WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Приёмка"))));
    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    ASSERT_TRUE(listsAll(1, {QStringLiteral("план")})) << rowsOf(1).join(u'|').toStdString();
    ASSERT_TRUE(clickRow(run, 1, QStringLiteral("план")));
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+z")}));
    // The archive's name is asked in the program's own window; its proposal is taken.
    ASSERT_TRUE(waitFor([&] { return run.windowShown(QStringLiteral("Создание zip - архива")); }, 15000));
    QThread::msleep(300);
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}));
    const QString folder = TestEnv::home() + QStringLiteral("/Проекты/Дом");
    auto zips = [&] { return QDir(folder).entryList({QStringLiteral("*.zip")}, QDir::Files); };
    EXPECT_TRUE(waitFor([&] { return !zips().isEmpty(); }, 15000)) << QDir(folder).entryList().join(u'|').toStdString();
    if (!zips().isEmpty()) {
        QProcess list;
        list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), folder + u'/' + zips().first()});
        ASSERT_TRUE(list.waitForFinished(30000));
        EXPECT_EQ(list.readAllStandardOutput().trimmed(), QByteArray("план.txt"));
    }
    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

} // namespace
