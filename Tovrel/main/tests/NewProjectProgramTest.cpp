// The program under a virtual X server: Ctrl+N opens the new-project chooser, the keyboard
// picks "Ссылка на ресурс в Интернете", and the link typed in its window is written into the
// current project and listed in the view window; its FTP button makes an FTP work of what is
// typed in the FTP properties window.

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Profile.h"
#include "Tovrel/services/ShellInstance.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using ProgramRun::waitFor;
using ShellProgramFixture::keys;
using ShellProgramFixture::listsAll;
using ShellProgramFixture::rowsOf;

// A home whose current project "Дом" holds one file; the shell is started on it and Ctrl+N
// leads through the chooser, down its left column, to the Internet link window.
testing::AssertionResult openLinkWindow(ProgramRun::Run &run, const QString &bin)
{
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "plan\n");
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        root + QStringLiteral("\\Дом\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\n"));
    if (auto started = ShellProgramFixture::startWithProbe(run, bin); !started)
        return started;
    if (!listsAll(1, {QStringLiteral("план")}))
        return testing::AssertionFailure() << rowsOf(1).join(u'|').toStdString();
    if (!keys(run, {QStringLiteral("ctrl+n")}) ||
        !waitFor([&] { return run.windowShown(QStringLiteral("Выбор типа проекта")); }, 15000))
        return testing::AssertionFailure() << "no chooser: " << run.windowTitles().toStdString();
    QThread::msleep(300);
    // From "Ярлык существующего документа " down the left column to the Internet link.
    if (!keys(run, {QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                    QStringLiteral("Return")}) ||
        !waitFor([&] { return run.windowShown(QStringLiteral("Создание простого проекта (ссылки на ресурс в Интернете)")); },
                 15000))
        return testing::AssertionFailure() << "no link window: " << run.windowTitles().toStdString();
    QThread::msleep(300);
    return testing::AssertionSuccess();
}

TEST(NewProjectProgram, CtrlNMakesAnInternetLinkInTheCurrentProject)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    ProgramRun::Run run;
    ASSERT_TRUE(openLinkWindow(run, bin));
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

// The FTP button of the link window opens the FTP properties window; the server and folder
// typed there make the link an FTP work file.
TEST(NewProjectProgram, TheLinkWindowsFtpButtonMakesAnFtpWork)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    ProgramRun::Run run;
    ASSERT_TRUE(openLinkWindow(run, bin));
    // Name, address, "Обзор", "Избранное", then the FTP button.
    ASSERT_TRUE(keys(run, {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                           QStringLiteral("space")}));
    ASSERT_TRUE(waitFor([&] { return run.windowShown(QStringLiteral("Свойства FTP - соединения")); }, 15000))
        << run.windowTitles().toStdString();
    QThread::msleep(300);
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("ftp.example.org/")}));
    ASSERT_TRUE(keys(run, {QStringLiteral("Tab")}));
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("pub")}));
    // Back past the server, the tabs, the name and Cancel to OK.
    ASSERT_TRUE(keys(run, {QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"),
                           QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"), QStringLiteral("space")}));
    ASSERT_TRUE(waitFor([&] { return run.visibleWindow(QStringLiteral("Свойства FTP - соединения")).isEmpty(); }, 15000))
        << run.windowTitles().toStdString();
    QThread::msleep(300);
    ASSERT_TRUE(keys(run, {QStringLiteral("Return")}));

    const QString file = TestEnv::home() + QStringLiteral("/Проекты/Дом/ftp.example.org.url");
    ASSERT_TRUE(waitFor([&] { return QFileInfo(file).isFile(); }, 15000)) << run.windowTitles().toStdString();
    // The file is written key by key; it is whole once the panel lists the link.
    EXPECT_TRUE(listsAll(1, {QStringLiteral("план"), QStringLiteral("ftp.example.org")})) << rowsOf(1).join(u'|').toStdString();
    auto key = [&](const char *section, const char *name) {
        return Profile::GetPrivateProfileString(QString::fromLatin1(section), QString::fromLatin1(name), QString(),
                                                WinPath::fromNative(file));
    };
    EXPECT_EQ(key("InternetShortcut", "URL"), QStringLiteral("ftp://ftp.example.org:21/pub"));
    EXPECT_EQ(key("Tovrel", "User"), QStringLiteral("anonymous"));
    EXPECT_EQ(key("Tovrel", "Method"), QStringLiteral("1"));

    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

} // namespace
