// The program under a virtual X server: F1 in a modal dialog (the new-project chooser) shows its
// help page in front of the dialog, with the keyboard's focus, and the dialog stays open beneath.

#include "Platform/Core/WinPath.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

using ProgramRun::waitFor;

// Takes the window id that xdotool prints and trims its newline, so that it compares directly with
// the id from visibleWindow. The call's own result is not looked at, so with no output the answer
// is an empty string.
QString focused(const ProgramRun::Run &run)
{
    QByteArray out;
    run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}, &out);
    return QString::fromLatin1(out).trimmed();
}

TEST(HelpInFrontProgram, F1InTheProjectChooserShowsItsPageAboveIt)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "план");
    // The root is in Windows form, so the project is joined with a backslash; it names the folder
    // that the plan file above has just created.
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") + root +
                                        QStringLiteral("\\Дом\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\n"));
    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    // The row carries no extension: план.txt is listed as "план".
    ASSERT_TRUE(ShellProgramFixture::listsAll(1, {QStringLiteral("план")})) << ShellProgramFixture::rowsOf(1).join(u'|').toStdString();
    ASSERT_TRUE(ShellProgramFixture::key(run, QStringLiteral("ctrl+n")));
    const QString chooser = QStringLiteral("Выбор типа проекта");
    ASSERT_TRUE(waitFor([&] { return !run.visibleWindow(chooser).isEmpty(); }, 30000)) << run.windowTitles().toStdString();
    // A visible window may not have the focus yet, and F1 sent too early would go to another
    // window.
    ASSERT_TRUE(waitFor([&] { return focused(run) == run.visibleWindow(chooser); }, 10000));
    ASSERT_TRUE(ShellProgramFixture::key(run, QStringLiteral("F1")));

    const QString page = QStringLiteral("Новый проект — Справка Tovrel");
    // The test for an empty id comes first because two empty strings would compare equal and pass
    // with no page shown.
    EXPECT_TRUE(waitFor([&] { return !run.visibleWindow(page).isEmpty() && focused(run) == run.visibleWindow(page); }, 30000))
        << "focus on " << focused(run).toStdString() << " in " << run.windowTitles().toStdString();
    EXPECT_FALSE(run.visibleWindow(chooser).isEmpty());

    // Escape closes the page; the chooser takes the keys again.
    ASSERT_TRUE(ShellProgramFixture::key(run, QStringLiteral("Escape")));
    EXPECT_TRUE(waitFor([&] { return run.visibleWindow(page).isEmpty(); }, 10000));
    // Read once the page is gone, this shows that the single Escape closed the page alone.
    EXPECT_FALSE(run.visibleWindow(chooser).isEmpty());

    // The chooser is still open, so the program has to quit from under a modal dialog.
    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

} // namespace
