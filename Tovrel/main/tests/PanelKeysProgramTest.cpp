// The program under a virtual X server and a window manager: a click below a panel's rows
// gives it the keys and clears its selection; with a row selected Delete asks its question, Escape answers No, and no quick search takes the key, where a typed
// letter does open it; the quick search then has the keyboard and leaves the title row free.

#include "Platform/Core/WinPath.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QFileInfo>
#include <QHash>
#include <QRect>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using ProgramRun::waitFor;

// The screen rectangle of a window's client area (inside the manager's frame), as xwininfo
// gives it.
QRect windowRect(const ProgramRun::Run &run, const QString &id)
{
    QByteArray out;
    if (!run.onDisplay(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, &out))
        return {};
    QHash<QString, int> v;
    for (const QString &line : QString::fromLatin1(out).split(u'\n', Qt::SkipEmptyParts))
        if (line.contains(u':'))
            v.insert(line.section(u':', 0, 0).trimmed(), line.section(u':', 1).trimmed().toInt());
    return QRect(v.value(QStringLiteral("Absolute upper-left X")), v.value(QStringLiteral("Absolute upper-left Y")),
                 v.value(QStringLiteral("Width")), v.value(QStringLiteral("Height")));
}

TEST(PanelKeysProgram, DeleteTypesNothingIntoTheQuickSearch)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        GTEST_SKIP() << "no program, xvfb-run, xdotool or openbox";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    const QString plan = TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "план");
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") + root +
                                        QStringLiteral("\\Дом\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\n"));
    ProgramRun::Run run;
    run.setWindowManager(QStringLiteral("openbox"));
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    ASSERT_TRUE(ShellProgramFixture::listsAll(1, {QStringLiteral("план")})) << ShellProgramFixture::rowsOf(1).join(u'|').toStdString();
    QByteArray ids;
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                          QStringLiteral("^Товрель")}, &ids));
    const QString main = QString::fromLatin1(ids).split(u'\n', Qt::SkipEmptyParts).value(0);
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), main}));
    // A click into the panel below its rows gives it the keys and clears the selection the
    // start made (".."): the press reaches the list before its release, although the focus it
    // gives lets the events waiting meanwhile run.
    ASSERT_EQ(ShellProgramFixture::ask(QStringLiteral("selected 1")), QStringLiteral(".."));
    ASSERT_TRUE(ShellProgramFixture::clickAt(run, QStringLiteral("rect 1 план"), 1, {}, 1, 0, 120));
    ASSERT_TRUE(waitFor([] { return ShellProgramFixture::ask(QStringLiteral("focus")).startsWith(QStringLiteral("ListView")); }, 10000))
        << ShellProgramFixture::ask(QStringLiteral("focus")).toStdString();
    EXPECT_TRUE(waitFor([] { return ShellProgramFixture::ask(QStringLiteral("selected 1")).isEmpty(); }, 10000))
        << ShellProgramFixture::ask(QStringLiteral("selected 1")).toStdString();
    // A click on a row selects it.
    ASSERT_TRUE(ShellProgramFixture::clickRow(run, 1, QStringLiteral("план")));
    ASSERT_TRUE(waitFor([] { return ShellProgramFixture::ask(QStringLiteral("selected 1")) == QStringLiteral("план"); }, 10000))
        << ShellProgramFixture::ask(QStringLiteral("selected 1")).toStdString();
    // Delete asks its question; No leaves everything, and no quick search takes the key as a
    // typed character.
    const QString bar = QStringLiteral("Быстрый поиск");
    ASSERT_TRUE(ShellProgramFixture::key(run, QStringLiteral("Delete")));
    const QString question = QStringLiteral("QMessageBox\tТоврель\tУдалить выделенные объекты?");
    ASSERT_TRUE(waitFor([&] { return ShellProgramFixture::ask(QStringLiteral("modal")) == question; }, 10000))
        << ShellProgramFixture::ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(ShellProgramFixture::key(run, QStringLiteral("Escape")));
    ASSERT_TRUE(waitFor([] { return ShellProgramFixture::ask(QStringLiteral("modal")).isEmpty(); }, 10000));
    QThread::msleep(300);
    EXPECT_TRUE(run.visibleWindow(bar).isEmpty()) << run.windowTitles().toStdString();
    EXPECT_FALSE(ShellProgramFixture::ask(QStringLiteral("caption")).contains(QStringLiteral("Ничего не найдено")));
    EXPECT_TRUE(QFileInfo::exists(plan));

    // The keys do reach the panel: a letter opens the quick search.
    ASSERT_TRUE(ShellProgramFixture::key(run, QStringLiteral("x")));
    EXPECT_TRUE(waitFor([&] { return !run.visibleWindow(bar).isEmpty(); }, 10000)) << run.windowTitles().toStdString();
    run.stop();
}

// A letter typed in a panel opens the bar with the keyboard in its box, at the right end of the
// menu row: the main window's title row with its buttons stays uncovered. Escape empties the
// box, Enter closes the bar.
TEST(PanelKeysProgram, TheQuickSearchTakesTheKeysAndLeavesTheTitleRowFree)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        GTEST_SKIP() << "no program, xvfb-run, xdotool or openbox";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/plan.txt"), "plan");
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/notes.txt"), "notes");
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") + root +
                                        QStringLiteral("\\Дом\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\n"));
    ProgramRun::Run run;
    run.setWindowManager(QStringLiteral("openbox"));
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    ASSERT_TRUE(ShellProgramFixture::listsAll(1, {QStringLiteral("plan"), QStringLiteral("notes")}))
        << ShellProgramFixture::rowsOf(1).join(u'|').toStdString();
    QByteArray ids;
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                          QStringLiteral("^Товрель")}, &ids));
    const QString main = QString::fromLatin1(ids).split(u'\n', Qt::SkipEmptyParts).value(0);
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), main}));
    ASSERT_TRUE(ShellProgramFixture::clickRow(run, 1, QStringLiteral("plan")));
    ASSERT_TRUE(ShellProgramFixture::key(run, QStringLiteral("n")));
    const QString barTitle = QStringLiteral("Быстрый поиск");
    ASSERT_TRUE(waitFor([&] { return !run.visibleWindow(barTitle).isEmpty(); }, 10000)) << run.windowTitles().toStdString();
    EXPECT_TRUE(waitFor([] { return ShellProgramFixture::ask(QStringLiteral("focus")) == QLatin1String("txtFind"); }, 10000))
        << ShellProgramFixture::ask(QStringLiteral("focus")).toStdString();
    const QRect bar = windowRect(run, run.visibleWindow(barTitle));
    const QRect window = windowRect(run, main);
    ASSERT_FALSE(bar.isEmpty());
    ASSERT_FALSE(window.isEmpty());
    // The manager's title row lies above the window's client area; the bar stays below it.
    EXPECT_GE(bar.top(), window.top());
    EXPECT_LE(bar.right(), window.right());

    // The next letter lands in the box and finds "notes"; Escape empties the box (the status
    // reports no new search); Enter closes the bar.
    ASSERT_TRUE(ShellProgramFixture::key(run, QStringLiteral("o")));
    EXPECT_TRUE(waitFor([] { return ShellProgramFixture::ask(QStringLiteral("caption")).endsWith(QStringLiteral("Найдено: notes")); }, 10000))
        << ShellProgramFixture::ask(QStringLiteral("caption")).toStdString();
    ASSERT_TRUE(ShellProgramFixture::key(run, QStringLiteral("Escape")));
    ASSERT_TRUE(ShellProgramFixture::key(run, QStringLiteral("Return")));
    EXPECT_TRUE(waitFor([&] { return run.visibleWindow(barTitle).isEmpty(); }, 10000)) << run.windowTitles().toStdString();
    run.stop();
}

} // namespace
