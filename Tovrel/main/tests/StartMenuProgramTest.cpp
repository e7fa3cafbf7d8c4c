// The program under a virtual X server: "Пуск" opens the start menu over the user's Start Menu
// folder, the keyboard walks into a folder's level and Enter starts the application there; the
// toolbar's buttons take the view window to the projects root and open its folder menu.

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/services/ShellInstance.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using ProgramRun::waitFor;
using ShellProgramFixture::menus;
using ShellProgramFixture::menusAre;

TEST(StartMenuProgram, KeyboardWalksTheCascadeAndStartsAnApplication)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::makeDir(QStringLiteral("Проекты/Дом"));
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        root + QStringLiteral("\\Дом\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\n"));
    const QString marker = TestEnv::home() + QStringLiteral("/started");
    TestEnv::writeFile(QStringLiteral("Start Menu/Игры/Сапёр.desktop"),
                       QStringLiteral("[Desktop Entry]\nType=Application\nName=Сапёр\nExec=touch \"%1\"\n")
                           .arg(marker)
                           .toUtf8());
    TestEnv::writeFile(QStringLiteral("Start Menu/readme.txt"), "x");

    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    QString point;
    ASSERT_TRUE(ShellInstance::ask(QStringLiteral("button cmdStart"), point, 5000));
    const QStringList xy = point.split(u' ');
    ASSERT_EQ(xy.size(), 2) << point.toStdString();
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), xy.at(0), xy.at(1)}));
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(menusAre(QStringLiteral("Игры\treadme\tГлавное меню"))) << menus().toStdString();

    auto key = [&](const char *name) {
        return run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(name)});
    };
    // Move the pointer off the menu so that only the keys drive it.
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("900"), QStringLiteral("5")}));
    ASSERT_TRUE(key("Down"));
    // Right enters the folder's level once it has opened after its wait.
    ASSERT_TRUE(menusAre(QStringLiteral("*Игры\treadme\tГлавное меню|Сапёр"))) << menus().toStdString();
    ASSERT_TRUE(key("Right"));
    ASSERT_TRUE(menusAre(QStringLiteral("*Игры\treadme\tГлавное меню|*Сапёр"))) << menus().toStdString();
    ASSERT_TRUE(key("Return"));
    EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(marker); }, 15000)) << "the application was not started";
    EXPECT_TRUE(menusAre(QString())) << "the menu closes after the launch";

    // The toolbar: "Корневой проект" takes the view window from the project to the root, then
    // "Навигация по Проектам" opens the root's folder menu under its button.
    auto clickTool = [&](const char *button) {
        QString at;
        if (!ShellInstance::ask(QStringLiteral("tool ") + QString::fromUtf8(button), at, 5000) || at.split(u' ').size() != 2)
            return false;
        return run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), at.split(u' ').at(0), at.split(u' ').at(1)}) &&
               run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    };
    ASSERT_FALSE(ShellProgramFixture::rowsOf(1).contains(QStringLiteral("Дом")));
    ASSERT_TRUE(clickTool("Projects"));
    EXPECT_TRUE(ShellProgramFixture::listsAll(1, {QStringLiteral("Дом")})) << ShellProgramFixture::rowsOf(1).join(u',').toStdString();
    ASSERT_TRUE(clickTool("Projects_Navigate"));
    EXPECT_TRUE(waitFor(
        [&] {
            const QStringList rows = menus().split(u'\t');
            return rows.contains(QStringLiteral("Дом")) && rows.last() == QStringLiteral("Проекты");
        },
        15000))
        << menus().toStdString();
    run.stop();
}

// Escape closes the start menu opened from a panel with "Пуск": the keys go back to that panel,
// and no button of the menu's side (the first of them "Выключить") keeps the focus.
TEST(StartMenuProgram, EscapeGivesTheKeysBackToThePanel)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        GTEST_SKIP() << "no program, xvfb-run, xdotool or openbox";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "план");
    TestEnv::writeFile(QStringLiteral("Start Menu/readme.txt"), "x");
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        root + QStringLiteral("\\Дом\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\n"));
    // Under a window manager, as the user's focus outline was seen.
    ProgramRun::Run run;
    run.setWindowManager(QStringLiteral("openbox"));
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    ASSERT_TRUE(ShellProgramFixture::listsAll(1, {QStringLiteral("план")})) << ShellProgramFixture::rowsOf(1).join(u'|').toStdString();
    QByteArray ids;
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                          QStringLiteral("^Товрель")}, &ids));
    const QString main = QString::fromLatin1(ids).split(u'\n', Qt::SkipEmptyParts).value(0);
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), main}));
    ASSERT_TRUE(ShellProgramFixture::clickRow(run, 1, QStringLiteral("план")));
    QString panel;
    ASSERT_TRUE(waitFor([&] { return (panel = ShellProgramFixture::ask(QStringLiteral("focus"))).startsWith(QStringLiteral("ListView")); }, 10000))
        << panel.toStdString() << " in " << run.windowTitles().toStdString();

    ASSERT_TRUE(ShellProgramFixture::clickAt(run, QStringLiteral("button cmdStart")));
    ASSERT_TRUE(menusAre(QStringLiteral("readme\tГлавное меню"))) << menus().toStdString();
    ASSERT_TRUE(ShellProgramFixture::key(run, QStringLiteral("Escape")));
    ASSERT_TRUE(menusAre(QString())) << menus().toStdString();
    EXPECT_TRUE(waitFor([&] { return ShellProgramFixture::ask(QStringLiteral("focus")) == panel; }, 10000))
        << "focus on " << ShellProgramFixture::ask(QStringLiteral("focus")).toStdString();
    run.stop();
}

} // namespace
