// The program under a virtual X server: the shell's modal windows reached as a user reaches
// them, from the main menu, a key or a button of the window before; each shows by its caption
// and closes by Escape, and SIGTERM ends the program while one is open; the same for the address
// book's resource properties and the browser's print preview.

#include "Lomdex/cAddressbook.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/services/ShellInstance.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "Tovrel/panels/Works.h"
#include "tests/support/Peers.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

using ProgramRun::waitFor;
using ShellProgramFixture::clickAt;

// One step of a way in: a click at the point a probe question answers ("menuitem <name>",
// "widget <name>"), moved by dx, dy pixels; "key <keys>" pressed; "type <text>" typed; and on
// the window of a caption: "window <caption>" a click at dx, dy in it, "focus <caption>" the
// keyboard given to it, "fill <caption>" it maximised.
struct Step {
    QString action;
    int dx = 0, dy = 0;
};

// A window reached by its steps from what the rows before left open, and the windows closed by
// Escape once it shows, in that order.
struct Reach {
    std::vector<Step> steps;
    QString caption;
    QStringList closed;
};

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
    if (what == QLatin1String("window") || what == QLatin1String("focus") || what == QLatin1String("fill")) {
        const QString id = run.visibleWindow(rest);
        const QString x = QString::number(s.dx), y = QString::number(s.dy);
        // "fill": the screen above its bottom strip, as a window manager maximises a window.
        const QStringList args =
            what == QLatin1String("window")  ? QStringList{QStringLiteral("mousemove"), QStringLiteral("--window"), id, x, y,
                                                           QStringLiteral("click"), QStringLiteral("1")}
            : what == QLatin1String("focus") ? QStringList{QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}
                                             : QStringList{QStringLiteral("windowmove"), id, QStringLiteral("0"), QStringLiteral("0"),
                                                           QStringLiteral("windowsize"), id, QStringLiteral("1280"), QStringLiteral("760")};
        if (id.isEmpty() || !run.onDisplay(QStringLiteral("xdotool"), args))
            return testing::AssertionFailure() << what.toStdString() << ": no window " << rest.toStdString();
        return testing::AssertionSuccess();
    }
    return clickAt(run, s.action, 1, {}, 1, s.dx, s.dy);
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

// Takes each reach in turn: its steps, its window on the screen, the windows it closes.
testing::AssertionResult reachAll(ProgramRun::Run &run, const std::vector<Reach> &reaches)
{
    for (const Reach &reach : reaches) {
        for (const Step &s : reach.steps)
            if (testing::AssertionResult taken = take(run, s); !taken)
                return taken << " (" << reach.caption.toStdString() << ")";
        if (!waitFor([&] { return run.windowShown(reach.caption) && !run.visibleWindow(reach.caption).isEmpty(); }, 15000)) {
            QString modal;
            ShellInstance::ask(QStringLiteral("modal"), modal, 2000);
            return testing::AssertionFailure() << "not shown: " << reach.caption.toStdString() << "; the modal window: "
                                               << modal.toStdString() << "; the windows: " << run.windowTitles().toStdString();
        }
        for (const QString &caption : reach.closed)
            if (testing::AssertionResult closed = escapeFrom(run, caption); !closed)
                return closed;
    }
    return testing::AssertionSuccess();
}

// SIGTERM to the program; success once it ended within 10 s.
testing::AssertionResult endsBySigterm(ProgramRun::Run &run, qint64 pid)
{
    if (pid <= 0 || ::kill(pid_t(pid), SIGTERM) != 0)
        return testing::AssertionFailure() << "no program to end";
    if (!waitFor([&] { return ProgramRun::processEnded(pid); }, 10000))
        return testing::AssertionFailure() << "the program did not end";
    run.process().waitForFinished(15000);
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
    Works::WorksAppend(project, {work});
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        project + QStringLiteral("\r\nWork=") + work.Path() +
                                        QStringLiteral("\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\nWork=1\r\n"));

    const QString works = QStringLiteral("Свойства Рабочего каталога");
    const QString find = QStringLiteral("Поиск проекта, файла или папки (Только по именам формата Windows)");
    const QString browse = QStringLiteral("Выбор Составного проекта, в котором начать поиск");
    const QString plan = QStringLiteral("План работы   [Дом]"), date = QStringLiteral("Ввод Даты начала Задачи Плана");
    const std::vector<Reach> reaches = {
        {{{QStringLiteral("menuitem mnuWorks")}, {QStringLiteral("menuitem mnuWorksEdit")}}, QStringLiteral("Рабочие каталоги"),
         {QStringLiteral("Рабочие каталоги")}},
        {{{QStringLiteral("menuitem mnuWorks")}, {QStringLiteral("menuitem mnuRighAddCurWork")}}, works, {}},
        // The work properties window takes no Escape: its "Отмена" closes it.
        {{{QStringLiteral("widget cmdAddFiles")}}, QStringLiteral("Выбор файлов"), {QStringLiteral("Выбор файлов")}},
        {{{QStringLiteral("widget cmdCancel")}, {QStringLiteral("menuitem mnuView")}, {QStringLiteral("menuitem mnuFoldView")}},
         QStringLiteral("Настройка вида Папки"), {QStringLiteral("Настройка вида Папки")}},
        // The about window carries the program's title.
        {{{QStringLiteral("menuitem mnuHelp")}, {QStringLiteral("menuitem mnuHelpAbout")}}, QStringLiteral("Товрель"),
         {QStringLiteral("Товрель")}},
        {{{QStringLiteral("menuitem mnuSrv")}, {QStringLiteral("menuitem mnuSrvFind")}}, find, {}},
        // The find window is no modal one: it stays, as it would until its title bar's close.
        {{{QStringLiteral("widget cmdBrowse")}}, browse, {browse}},
        {{{QStringLiteral("menuitem mnuSrv")}, {QStringLiteral("menuitem mnuSrvSubprj")}}, plan, {}},
        {{{QStringLiteral("widget cmdDate")}}, date, {date}},
        // "План" > "Свойства", the last item of the plan window's first menu, whose title is at its
        // top left.
        {{{QStringLiteral("window ") + plan, 20, 10}, {QStringLiteral("key Up Return")}}, QStringLiteral("Свойства"),
         {QStringLiteral("Свойства")}},
        // The package window, asked its name first, carries it.
        {{{QStringLiteral("menuitem mnuProj")}, {QStringLiteral("menuitem mnuProjNew")}, {QStringLiteral("menuitem mnuProjNewPackage")},
          {QStringLiteral("type Сборка")}, {QStringLiteral("key Return")}},
         QStringLiteral("Сборка"),
         {}},
        // The second add button of the package window: a question step, whose properties open.
        {{{QStringLiteral("widget cmdAdd"), 0, 24}}, QStringLiteral("Свойства пункта Пакета"), {}},
    };

    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    ASSERT_TRUE(ShellProgramFixture::listsAll(1, {QStringLiteral("план")}));
    const qint64 pid = run.programPid();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(reachAll(run, reaches));
    // SIGTERM over the step's properties, the package not saved.
    EXPECT_TRUE(endsBySigterm(run, pid));
}

// A home with the projects' root and its current project Дом.
void writeSettings()
{
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "plan\n");
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") + root +
                                        QStringLiteral("\\Дом\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\n"));
}

TEST(ShellWindowsProgram, AnOrganisationsPhoneShowsItsPropertiesFromTheOrganisationList)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty() || !ProgramRun::missingXTool().isEmpty())
        GTEST_SKIP() << "no program or X tools";
    writeSettings();
    // The organisation Альфа with its phone 100.
    cAddressbook book;
    const QString file = book.GetDatabasename();
    book.CorrectDB(file);
    {
        Dao::Database db = Dao::DBEngine::OpenDatabase(file);
        db.Execute(QStringLiteral("INSERT INTO Organizations (Organization) VALUES ('Альфа')"));
        db.Execute(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES ('100', 0)"));
        db.Execute(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID], OwnerType) VALUES (1, 1, 1)"));
        db.Close();
    }
    const QString organisations = QStringLiteral("Выбор Организации"), properties = QStringLiteral("Свойства ресурса");
    // Into Альфа by Enter on its row, the first at the list's top left, then its phone, the row
    // below "..", and the toolbar's "Свойства ресурса".
    const std::vector<Reach> reaches = {
        {{{QStringLiteral("menuitem mnuSrv")}, {QStringLiteral("menuitem mnuSrvAddrBook")}, {QStringLiteral("menuitem mnuSrvAddrBookOrg")}},
         organisations,
         {}},
        {{{QStringLiteral("focus ") + organisations},
          {QStringLiteral("window ") + organisations, 70, 46},
          {QStringLiteral("key Return")},
          {QStringLiteral("key Home Down")},
          {QStringLiteral("widget Property")}},
         properties,
         {}},
    };
    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    ASSERT_TRUE(ShellProgramFixture::listsAll(1, {QStringLiteral("план")}));
    const qint64 pid = run.programPid();
    EXPECT_TRUE(reachAll(run, reaches));
    // SIGTERM over the resource properties, which close by their own button alone.
    EXPECT_TRUE(endsBySigterm(run, pid));
}

TEST(ShellWindowsProgram, TheBrowsersPreviewButtonShowsThePagesPrintPreview)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty() || !ProgramRun::missingXTool().isEmpty())
        GTEST_SKIP() << "no program or X tools";
    writeSettings();
    const QString title = QStringLiteral("Tovrel preview page");
    TestEnv::writeFile(QStringLiteral("site/index.html"), "<html><head><meta charset=\"utf-8\"><title>" + title.toUtf8() +
                                                              "</title></head><body><p>Страница для печати</p></body></html>");
    const int port = Peers::freePort();
    QProcess server;
    server.start(Peers::python(), {QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port), QStringLiteral("--bind"),
                                   QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), TestEnv::makeDir(QStringLiteral("site"))});
    ASSERT_TRUE(waitFor(
        [port] {
            QTcpSocket s;
            s.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
            return s.waitForConnected(200);
        },
        20000));
    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    const qint64 pid = run.programPid();
    ASSERT_TRUE(ShellInstance::send(QStringLiteral("webNavigate http://127.0.0.1:%1/index.html").arg(port), 10000));
    ASSERT_TRUE(waitFor([&] { return !run.visibleWindow(title).isEmpty(); }, 90000)) << run.process().readAll().toStdString();
    // The preview carries the page's title as its browser window does: the modal window tells them apart.
    // Without a window manager the browser's maximised window keeps its least size.
    ASSERT_TRUE(take(run, {QStringLiteral("fill ") + title}));
    QThread::msleep(500);
    ASSERT_TRUE(take(run, {QStringLiteral("widget Preview")}));
    QString modal;
    EXPECT_TRUE(waitFor([&] { return ShellInstance::ask(QStringLiteral("modal"), modal, 2000) && !modal.isEmpty(); }, 20000));
    EXPECT_EQ(modal, QStringLiteral("QPrintPreviewDialog\t") + title);
    if (!modal.isEmpty()) {
        run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        EXPECT_TRUE(waitFor([&] { return ShellInstance::ask(QStringLiteral("modal"), modal, 2000) && modal.isEmpty(); }, 10000))
            << "Escape left it open";
    }
    EXPECT_TRUE(endsBySigterm(run, pid));
    server.kill();
    server.waitForFinished(5000);
}

} // namespace
