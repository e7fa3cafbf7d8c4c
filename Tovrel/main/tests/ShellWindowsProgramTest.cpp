// The program under a virtual X server: the shell's modal windows reached as a user reaches
// them, from the main menu, a key or a button of the window before; each shows by its caption
// and closes by Escape, and SIGTERM ends the program while one is open.

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/main/ShellInstance.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "Tovrel/panels/Works.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

using ProgramRun::waitFor;

// One step of a way in: a click at the point a probe question answers ("menuitem <name>",
// "widget <name>"), moved down by dy pixels; "key <keys>" pressed; "type <text>" typed; "corner <caption>" a click
// near the top-left corner of that window, where its menu bar's first title stands.
struct Step {
    QString action;
    int dy = 0;
};

// A window reached by its steps from what the rows before left open, and the windows closed by
// Escape once it shows, in that order.
struct Reach {
    std::vector<Step> steps;
    QString caption;
    QStringList closed;
};

testing::AssertionResult clickAt(const ProgramRun::Run &run, const QString &question, int dy)
{
    QString point;
    if (!waitFor([&] { return ShellInstance::ask(question, point, 2000) && point.contains(u' '); }, 15000))
        return testing::AssertionFailure() << "no point for " << question.toStdString();
    const QStringList xy = point.split(u' ');
    if (!run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), xy.value(0), QString::number(xy.value(1).toInt() + dy),
                                                    QStringLiteral("click"), QStringLiteral("1")}))
        return testing::AssertionFailure() << "xdotool failed at " << point.toStdString();
    return testing::AssertionSuccess();
}

testing::AssertionResult take(const ProgramRun::Run &run, const Step &s)
{
    const QString what = s.action.section(u' ', 0, 0), rest = s.action.section(u' ', 1);
    QThread::msleep(300);
    if (what == QLatin1String("key"))
        return run.onDisplay(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                                                    QStringLiteral("150")} + rest.split(u' '))
                   ? testing::AssertionSuccess()
                   : testing::AssertionFailure() << "xdotool key " << rest.toStdString();
    if (what == QLatin1String("type"))
        return run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), rest})
                   ? testing::AssertionSuccess()
                   : testing::AssertionFailure() << "xdotool type " << rest.toStdString();
    if (what == QLatin1String("corner")) {
        const QString id = run.visibleWindow(rest);
        if (id.isEmpty() || !run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), id,
                                                                        QStringLiteral("20"), QStringLiteral("10"),
                                                                        QStringLiteral("click"), QStringLiteral("1")}))
            return testing::AssertionFailure() << "no window " << rest.toStdString();
        return testing::AssertionSuccess();
    }
    return clickAt(run, s.action, s.dy);
}

// Escape typed into the window of that caption; success once it left the screen.
testing::AssertionResult escapeFrom(const ProgramRun::Run &run, const QString &caption)
{
    const QString id = run.visibleWindow(caption);
    if (id.isEmpty())
        return testing::AssertionFailure() << "not on the screen: " << caption.toStdString();
    run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    if (!waitFor([&] { return run.visibleWindow(caption).isEmpty(); }, 10000))
        return testing::AssertionFailure() << "Escape left it open: " << caption.toStdString();
    return testing::AssertionSuccess();
}

TEST(ShellWindowsProgram, EachWindowIsReachedShownAndClosedAndSigtermEndsTheProgramOverOne)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty() || !ProgramRun::missingXTool().isEmpty())
        GTEST_SKIP() << "no program or X tools";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "plan\n");
    TestEnv::makeDir(QStringLiteral("Проекты/Дом/Тексты"));
    const QString project = root + QStringLiteral("\\Дом");
    WorkEntry work;
    work.Name = QStringLiteral("Тексты");
    work.Paths = {project + QStringLiteral("\\Тексты")};
    work.Template = QStringLiteral("*.*");
    Works::WorksWrite(project, {work});
    TestEnv::writeFile(QStringLiteral(".config/Tovrel/Tovrel.ini"),
                       CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        project + QStringLiteral("\r\nWork=") + work.Path() +
                                        QStringLiteral("\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\nWork=1\r\n")));

    const QString works = QStringLiteral("Свойства Рабочего каталога"), find = QStringLiteral(
                                                                              "Поиск проекта, файла или папки (Только по именам формата Windows)"),
                  browse = QStringLiteral("Выбор Составного проекта, в котором начать поиск"), plan = QStringLiteral("План работы   [Дом]"),
                  date = QStringLiteral("Ввод Даты начала Задачи Плана");
    const std::vector<Reach> reaches = {
        {{{QStringLiteral("menuitem mnuWorks")}, {QStringLiteral("menuitem mnuWorksEdit")}}, QStringLiteral("Рабочие каталоги"),
         {QStringLiteral("Рабочие каталоги")}},
        {{{QStringLiteral("menuitem mnuWorks")}, {QStringLiteral("menuitem mnuRighAddCurWork")}}, works, {}},
        {{{QStringLiteral("widget cmdAddFiles1")}}, QStringLiteral("Выбор файлов"), {QStringLiteral("Выбор файлов"), works}},
        {{{QStringLiteral("menuitem mnuView")}, {QStringLiteral("menuitem mnuFoldView")}}, QStringLiteral("Настройка вида Папки"),
         {QStringLiteral("Настройка вида Папки")}},
        // The about window carries the program's title.
        {{{QStringLiteral("menuitem mnuHelp")}, {QStringLiteral("menuitem mnuHelpAbout")}}, QStringLiteral("Товрель"),
         {QStringLiteral("Товрель")}},
        {{{QStringLiteral("menuitem mnuSrv")}, {QStringLiteral("menuitem mnuSrvFind")}}, find, {}},
        // The find window is no modal one: it stays, as it would until its title bar's close.
        {{{QStringLiteral("widget cmdBrowse")}}, browse, {browse}},
        {{{QStringLiteral("menuitem mnuSrv")}, {QStringLiteral("menuitem mnuSrvSubprj")}}, plan, {}},
        {{{QStringLiteral("widget cmdDate")}}, date, {date}},
        // "План" > "Свойства", the last item of the plan window's first menu.
        {{{QStringLiteral("corner ") + plan}, {QStringLiteral("key Up Return")}}, QStringLiteral("Свойства"),
         {QStringLiteral("Свойства")}},
        // The package window, asked its name first, carries it.
        {{{QStringLiteral("menuitem mnuProj")}, {QStringLiteral("menuitem mnuProjNew")}, {QStringLiteral("menuitem mnuProjNewPackage")},
          {QStringLiteral("type Сборка")}, {QStringLiteral("key Return")}},
         QStringLiteral("Сборка"),
         {}},
        // The second add button of the package window: a question step, whose properties open.
        {{{QStringLiteral("widget cmdAdd"), 24}}, QStringLiteral("Свойства пункта Пакета"), {}},
    };

    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    ASSERT_TRUE(ShellProgramFixture::listsAll(1, {QStringLiteral("план")}));
    const qint64 pid = run.programPid();
    ASSERT_GT(pid, 0);
    for (const Reach &reach : reaches) {
        SCOPED_TRACE(reach.caption.toStdString());
        for (const Step &s : reach.steps)
            ASSERT_TRUE(take(run, s));
        const bool shown =
            waitFor([&] { return run.windowShown(reach.caption) && !run.visibleWindow(reach.caption).isEmpty(); }, 15000);
        QString modal;
        ShellInstance::ask(QStringLiteral("modal"), modal, 2000);
        QByteArray tree;
        run.onDisplay(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}, &tree);
        ASSERT_TRUE(shown) << "the modal window: " << modal.toStdString() << tree.toStdString();
        for (const QString &caption : reach.closed)
            EXPECT_TRUE(escapeFrom(run, caption));
    }

    // SIGTERM over the step's properties, the package not saved.
    ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
    EXPECT_TRUE(waitFor([&] { return ProgramRun::processEnded(pid); }, 10000)) << "the program did not end";
    EXPECT_TRUE(run.process().waitForFinished(15000));
}

} // namespace
