// The program under a virtual X server: double-clicks delivered by the X server open a folder
// of the current project in the view window and ".." brings the project back.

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

TEST(ShellOpenProgram, DoubleClickOpensAFolderAndDotDotComesBack)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "plan\n");
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Чертежи/фасад.txt"), "front\n");
    TestEnv::writeFile(QStringLiteral(".config/Tovrel/Tovrel.ini"),
                       CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        root + QStringLiteral("\\Дом\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\n"
                                                              "[MainWindow]\r\nView=3\r\n")));
    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));

    auto doubleClick = [&](const QString &text) {
        QString point;
        ASSERT_TRUE(ShellInstance::ask(QStringLiteral("rect 1 ") + text, point, 5000));
        const QStringList xy = point.split(u' ');
        ASSERT_EQ(xy.size(), 2) << text.toStdString() << ": " << point.toStdString();
        ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), xy.at(0), xy.at(1)}));
        QThread::msleep(200);
        ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"),
                                                              QStringLiteral("2"), QStringLiteral("--delay"),
                                                              QStringLiteral("80"), QStringLiteral("1")}));
    };
    ASSERT_TRUE(listsAll(1, {QStringLiteral("Чертежи"), QStringLiteral("план")})) << rowsOf(1).join(u'|').toStdString();

    doubleClick(QStringLiteral("Чертежи"));
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(listsAll(1, {QStringLiteral(".."), QStringLiteral("фасад")}, {QStringLiteral("план")}))
        << rowsOf(1).join(u'|').toStdString();

    doubleClick(QStringLiteral(".."));
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(listsAll(1, {QStringLiteral("Чертежи"), QStringLiteral("план")}, {QStringLiteral("фасад")}))
        << rowsOf(1).join(u'|').toStdString();

    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

} // namespace
