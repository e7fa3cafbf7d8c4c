// The program under a virtual X server: a file selected in the view window is copied by F5,
// typed on the X server's keyboard, into the right panel's folder on disk and shows there.

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/main/ShellInstance.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using ProgramRun::waitFor;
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
    TestEnv::writeFile(QStringLiteral(".config/Tovrel/Tovrel.ini"),
                       CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        root + QStringLiteral("\\Дом\r\nWork=") + WinPath::fromNative(target) +
                                        QStringLiteral("\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\nWork=1\r\n"
                                                       "[MainWindow]\r\nView=3\r\n")));
    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    ASSERT_TRUE(listsAll(1, {QStringLiteral("план"), QStringLiteral("смета")})) << rowsOf(1).join(u'|').toStdString();
    ASSERT_TRUE(listsAll(4, {QStringLiteral("было")})) << rowsOf(4).join(u'|').toStdString();

    // A click selects the row and gives the view window the keyboard; then F5.
    QString point;
    ASSERT_TRUE(ShellInstance::ask(QStringLiteral("rect 1 план"), point, 5000));
    const QStringList xy = point.split(u' ');
    ASSERT_EQ(xy.size(), 2) << point.toStdString();
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), xy.at(0), xy.at(1)}));
    QThread::msleep(200);
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")}));
    QThread::msleep(300);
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

} // namespace
