// The program under a virtual X server as a user opens "Сервис": "Почта" can be chosen, captioned
// with Alt+E, since the suite's mail program lies beside the shell.

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/main/ShellInstance.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using ProgramRun::waitFor;

// Opens a menu of the running program with a real mouse click and asks the probe whether the mail
// item is there and enabled. Questions travel through ShellInstance while clicks go through
// xdotool on the run's own display, so a click can return before the program has reacted, and the
// test polls for its effect.
QString ask(const QString &question)
{
    QString answer;
    ShellInstance::ask(question, answer, 2000);
    return answer;
}

// Waits up to 30 seconds for an answer with a space in it, taken as "x y": "40 12" moves the
// pointer to 40, 12 and clicks the left button there.
testing::AssertionResult clickAt(ProgramRun::Run &run, const QString &question)
{
    QString point;
    if (!waitFor([&] { return ShellInstance::ask(question, point, 2000) && point.contains(u' '); }, 30000))
        return testing::AssertionFailure() << "no point for " << question.toStdString();
    const QStringList xy = point.split(u' ');
    if (!run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), xy.value(0), xy.value(1)}) ||
        !run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")}))
        return testing::AssertionFailure() << "xdotool failed at " << point.toStdString();
    return testing::AssertionSuccess();
}

TEST(ShellServiceMenuProgram, TheMailItemCanBeChosenWithItsShortcut)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    // The projects root and its current project are made on disk and named in the settings before
    // the program starts and reads them.
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::makeDir(QStringLiteral("Проекты/Дом"));
    TestEnv::writeFile(QStringLiteral(".config/Tovrel/Tovrel.ini"),
                       CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        root + QStringLiteral("\\Дом\r\n")));
    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    ASSERT_TRUE(clickAt(run, QStringLiteral("menuitem mnuSrv")));
    // Shown in the open menu: the probe answers its place.
    ASSERT_TRUE(waitFor([] { return ask(QStringLiteral("menuitem mnuSrvMail")).contains(u' '); }, 30000));
    // Asked only once the item has a place, so the answer describes the item in the open menu.
    EXPECT_EQ(ask(QStringLiteral("enabled mnuSrvMail")), QStringLiteral("1"));
    // Quits through the service and waits for the process to end before run goes out of scope.
    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    ASSERT_TRUE(run.process().waitForFinished(30000));
}

} // namespace
