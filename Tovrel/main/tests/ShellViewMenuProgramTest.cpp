// The program under a virtual X server as a user shows and hides the side frame: "Вид ▸
// Панели ▸ Сервисная" chosen from the menu bar with the X server's mouse hides the frame and takes its
// mark off, chosen again brings both back; the toolbar's "Service" button hides them again, and
// the settings saved at the end keep the frame hidden. In "Сервис" the mail item can be chosen,
// since the suite's mail program lies beside the shell.

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/services/ShellInstance.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

using ProgramRun::waitFor;
using ShellProgramFixture::ask;
using ShellProgramFixture::clickAt;

// The side frame and the mark of "Сервисная" both shown, or both hidden, within the deadline.
testing::AssertionResult sideFrame(bool shown)
{
    const auto state = [] {
        return QStringLiteral("frame at \"%1\", mark %2")
            .arg(ask(QStringLiteral("widget Frame1")), ask(QStringLiteral("checked mnuViewSrv")));
    };
    if (waitFor([&] { return ask(QStringLiteral("widget Frame1")).isEmpty() != shown &&
                             ask(QStringLiteral("checked mnuViewSrv")) == QLatin1String(shown ? "1" : "0"); },
                30000))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << state().toStdString();
}

TEST(ShellViewMenuProgram, ServiceFromTheMenuBarShowsAndHidesTheSideFrameWithItsMark)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "x");
    const QString ini = QStringLiteral(".config/Tovrel/Tovrel.ini");
    TestEnv::writeFile(ini, CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                             root + QStringLiteral("\\Дом\r\n[View]\r\nAuto_s=1\r\nSrv=1\r\nApp=0\r\n")));
    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    ASSERT_TRUE(sideFrame(true));

    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown again" : "hidden");
        ASSERT_TRUE(clickAt(run, QStringLiteral("menuitem mnuView")));
        ASSERT_TRUE(clickAt(run, QStringLiteral("menuitem mnuViewPanels")));
        ASSERT_TRUE(clickAt(run, QStringLiteral("menuitem mnuViewSrv")));
        EXPECT_TRUE(sideFrame(shown));
    }
    ASSERT_TRUE(clickAt(run, QStringLiteral("tool Service")));
    EXPECT_TRUE(sideFrame(false));

    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    ASSERT_TRUE(run.process().waitForFinished(30000));
    EXPECT_TRUE(CodePage::fromAnsi(TestEnv::readFile(TestEnv::home() + u'/' + ini)).contains(QStringLiteral("Srv=0")))
        << "the hidden frame is saved";
}

TEST(ShellViewMenuProgram, TheServiceMenusMailItemCanBeChosen)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::makeDir(QStringLiteral("Проекты/Дом"));
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        root + QStringLiteral("\\Дом\r\n"));
    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    ASSERT_TRUE(clickAt(run, QStringLiteral("menuitem mnuSrv")));
    // Shown in the open menu: the probe answers its place.
    ASSERT_TRUE(waitFor([] { return ask(QStringLiteral("menuitem mnuSrvMail")).contains(u' '); }, 30000));
    EXPECT_EQ(ask(QStringLiteral("enabled mnuSrvMail")), QStringLiteral("1"));
    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    ASSERT_TRUE(run.process().waitForFinished(30000));
}

} // namespace
