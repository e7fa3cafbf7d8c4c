// The program under a virtual X server: Ctrl+N opens the new-project chooser, the keyboard
// picks "Ссылка на ресурс в Интернете", and the link typed in its window is written into the
// current project and listed in the view window.

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Profile.h"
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

bool keys(ProgramRun::Run &run, const QStringList &names)
{
    for (const QString &k : names) {
        if (!run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("key"), k}))
            return false;
        QThread::msleep(150);
    }
    return true;
}

TEST(NewProjectProgram, CtrlNMakesAnInternetLinkInTheCurrentProject)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "plan\n");
    TestEnv::writeFile(QStringLiteral(".config/Tovrel/Tovrel.ini"),
                       CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        root + QStringLiteral("\\Дом\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\n")));
    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    ASSERT_TRUE(listsAll(1, {QStringLiteral("план")})) << rowsOf(1).join(u'|').toStdString();

    ASSERT_TRUE(keys(run, {QStringLiteral("ctrl+n")}));
    ASSERT_TRUE(waitFor([&] { return run.windowShown(QStringLiteral("Выбор типа проекта")); }, 15000));
    QThread::msleep(300);
    // From "Ярлык существующего документа " down the left column to the Internet link.
    ASSERT_TRUE(keys(run, {QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                           QStringLiteral("Return")}));
    ASSERT_TRUE(waitFor([&] { return run.windowShown(QStringLiteral("Создание простого проекта (ссылки на ресурс в Интернете)")); },
                        15000));
    QThread::msleep(300);
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("Site")}));
    ASSERT_TRUE(keys(run, {QStringLiteral("Tab")}));
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("https://example.org/")}));
    ASSERT_TRUE(keys(run, {QStringLiteral("Return")}));

    const QString file = TestEnv::home() + QStringLiteral("/Проекты/Дом/Site.url");
    ASSERT_TRUE(waitFor([&] { return QFileInfo(file).isFile(); }, 15000));
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), QString(),
                                               WinPath::fromNative(file)),
              QStringLiteral("https://example.org/"));
    EXPECT_TRUE(listsAll(1, {QStringLiteral("план"), QStringLiteral("Site")})) << rowsOf(1).join(u'|').toStdString();

    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

} // namespace
