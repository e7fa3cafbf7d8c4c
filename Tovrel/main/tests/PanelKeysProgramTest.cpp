// The program under a virtual X server and a window manager: in a panel that has the keys,
// Delete asks its question, Escape answers No, and no quick search takes the key, where a typed
// letter does open it.

#include "Platform/Core/WinPath.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using ProgramRun::waitFor;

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
    // A click into the panel below its rows gives it the keys.
    ASSERT_TRUE(ShellProgramFixture::clickAt(run, QStringLiteral("rect 1 план"), 1, {}, 1, 0, 120));
    ASSERT_TRUE(waitFor([] { return ShellProgramFixture::ask(QStringLiteral("focus")).startsWith(QStringLiteral("ListView")); }, 10000))
        << ShellProgramFixture::ask(QStringLiteral("focus")).toStdString();
    // Delete asks its question (the list took a current row with the keys); No leaves
    // everything, and no quick search takes the key as a typed character.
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

} // namespace
