// Every window of every program opened offscreen in the programs' face: each caption (label,
// button, check box, option button, frame title, tab, window title, toolbar picture) must fit
// its control, and no list, frame or toolbar button is cut off. The screen is the
// offscreen one (800×600), so the main window is laid out at that size.
// TOVREL_WINDOW_SHOTS=<folder> writes a picture of each window there.

#include "tests/windows/CaptionFit.h"

#include "Email/MDIForm1.h"
#include "Perivo/windows/frmInsertTable.h"
#include "Perivo/windows/frmLetter.h"
#include "Perivo/windows/frmLetter2.h"
#include "Perivo/windows/frmMailOptions.h"
#include "Perivo/windows/frmMsg.h"
#include "Email/frmSelectMailFolder.h"
#include "Email/frmSortOk.h"
#include "Perivo/windows/frmPack.h"
#include "Perivo/windows/frmPackProp.h"
#include "Perivo/windows/frmSelectPack.h"
#include "Perivo/windows/frmTemplates.h"
#include "Lomdex/windows/frmAddress.h"
#include "Lomdex/windows/frmMain.h"
#include "Lomdex/windows/frmCompress.h"
#include "Sorvik/MDIForm1.h"
#include "Lomdex/windows/frmSelectOrg.h"
#include "Lomdex/windows/frmSelectUsers.h"
#include "Perivo/Perivo.h"
#include "Email/core/frmHeaderList.h"
#include "NewNameTable/DlgFO.h"
#include "NewNameTable/frmDlgFO.h"
#include "Tovrel/ftp/FtpWorkProps.h"
#include "Tovrel/ftp/frmProgress.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Dialogs/Look.h"
#include "Platform/Dialogs/QtBoxes.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Process/Process.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Registry.h"
#include "Platform/Socket/Winsock.h"
#include "Quenta/windows/QuentaDialogs.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/windows/cSelectOption.h"
#include "Quenta/windows/frmArcProp.h"
#include "Quenta/windows/frmBrowse.h"
#include "Quenta/windows/frmInputFileName.h"
#include "Quenta/windows/frmOptions.h"
#include "Quenta/windows/frmSelectOption.h"
#include "Tovrel/archives/windows/frmInputNameAndFlags.h"
#include "Tovrel/dialogs/frmBrowse.h"
#include "Tovrel/dialogs/frmFind.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/dialogs/frmSelectFile.h"
#include "Tovrel/tools/frmHistory.h"
#include "Tovrel/tools/frmInputURL.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/frmAbout.h"
#include "Tovrel/main/frmOptions.h"
#include "Tovrel/main/frmSplash.h"
#include "Tovrel/newproject/windows/NewProjectWindows.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/tools/frmHistory.h"
#include "Tovrel/tools/frmInputURL.h"
#include "Tovrel/web/frmWebBrowser.h"
#include "Tovrel/websave/windows/frmCDLG.h"
#include "Tovrel/panels/PanelProps.h"
#include "Tovrel/works/frmWork.h"
#include "Tovrel/main/panels/ShellPanelsMoveLinkDialog.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellPanelsFolderProp.h"
#include "Tovrel/projects/PackageFile.h"
#include "Tovrel/projects/windows/frmPackItemProp.h"
#include "Tovrel/projects/windows/frmPackage.h"
#include "Tovrel/projects/windows/frmSelect.h"
#include "Tovrel/projects/plans/PlanController.h"
#include "Tovrel/projects/plans/PlanHost.h"
#include "Tovrel/projects/plans/TaskCard.h"
#include "Tovrel/projects/plans/frmDate.h"
#include "Tovrel/projects/plans/frmSprj.h"
#include "Tovrel/projects/plans/frmTask.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <functional>
#include <map>

namespace {

// The box layer of the tests, but a named dialog comes up as the program shows it.
class RealDialogs : public Boxes::ScriptedBoxes {
public:
    // Looks the name up among the registered dialogs first and runs the real one with the caller's
    // arguments; this is how named() gets a window on the screen. A name nobody registered drops
    // to the scripted layer, which shows no window for modal() to find.
    QVariantMap dialog(const QString &name, const QVariantMap &arguments) override
    {
        if (auto f = Boxes::registeredDialog(name))
            return f(arguments);
        return ScriptedBoxes::dialog(name, arguments);
    }
};

// One test per window name. The parameter is a key of windows(); the opener found there is handed
// this fixture, builds its window and calls look(), which adds to found, foreign and looked. The
// openers mostly just collect: the verdict on captions falls in the TEST_P bodies below, so one
// run can report several cut captions of several windows together.
class CaptionsFit : public testing::TestWithParam<std::string> {
public:
    // Prepares the world the windows read: fonts, registry, folders, the ini file, then the shell
    // window and the box layer. The order matters, because Form1 and the start-up code run against
    // what the earlier lines have put in place.
    void SetUp() override
    {
        // The check measures text, so its outcome depends on the font. Without the programs' own
        // face a substitute with other widths would be measured, so the test stops here instead of
        // reporting misfits that mean nothing.
        ASSERT_TRUE(Look::loadFonts()) << "no Tahoma in " << Look::fontFolder().toStdString() << " (package fonts-wine)";
        QApplication::setFont(Look::windowFont());
        Registry::reset();
        appPath = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(appPath);
        // The folder tree the project windows browse: a project "Дом" with a subfolder "Сад".
        // Openers reach them as projects + "\\Дом" and "\\Дом\\Сад", so renaming a folder here
        // means changing those openers too.
        projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        TestEnv::makeDir(QStringLiteral("Проекты/Дом/Сад"));
        archive = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Архив")));
        const QString ini = WinPath::toNative(ShellSettings::IniPath());
        // QFile does not create missing folders, so the folder of the ini file has to exist before
        // it is opened for writing.
        QDir().mkpath(QFileInfo(ini).path());
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Written as ANSI bytes, with the line ends spelled out because the file is not opened in
        // text mode. The two-argument arg() fills both places in one pass, so a "%1" or "%2"
        // inside the first path would not be replaced again.
        f.write(CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=%1\r\nArcProjects=%2\r\n[View]\r\nSrv=1\r\nApp=1\r\n")
                                     .arg(projects, archive)));
        // Closed by hand because the QFile lives until the end of SetUp: without this the text
        // could still sit in its buffer when Form1 and the start-up code below run.
        f.close();
        // setRunner() gives back the runner that was in place; it is kept so that TearDown can
        // return it. The swap comes before the shell window is made, so the recording runner is
        // already there for whatever the windows start.
        runner = Proc::setRunner(std::make_unique<Proc::RecordingRunner>());
        // The named dialogs, registered by the shell's own start-up.
        shellWindow = std::make_unique<Form1>();
        shellWindow->setAppPath(appPath);
        ShellStartup::install(*shellWindow);
        // The plain pointer is taken before the move, since the unique_ptr is empty afterwards.
        // The box layer owns the object from then on, and dialogs stays valid until TearDown puts
        // the former provider back.
        auto real = std::make_unique<RealDialogs>();
        dialogs = real.get();
        scripted = Boxes::setProvider(std::move(real));
    }
    // Undoes SetUp in an order that counts: the list of unexpected boxes is read while the
    // provider still lives, and the shell window goes while the test's provider and runner are
    // still installed, so nothing it does on its way out reaches the restored ones.
    void TearDown() override
    {
        // A box nobody scripted fails the test even if the captions fit. ADD_FAILURE does not
        // return, so each such box is listed and the restoring below still happens.
        for (const QString &p : dialogs->unexpected())
            ADD_FAILURE() << "unexpected box: " << p.toStdString();
        shellWindow.reset();
        Boxes::setProvider(std::move(scripted));
        Proc::setRunner(std::move(runner));
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }

    // Checks a window as it stands now.
    void look(QWidget *w, const QString &shot)
    {
        // Windows that come from modal() or shown() are already up; this serves openers that hand
        // over a window not shown yet.
        if (!w->isVisible())
            w->show();
        // Exposure is awaited because a window gets its final geometry from show and resize
        // events; measured earlier, controls could still have the rectangles they were created
        // with. A timeout is recorded under the shot's name and the look goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w)) << shot.toStdString();
        QApplication::processEvents();
        // A page gets its size when its tab first opens, and a page arranged by a layout its
        // arrangement: each such tab once.
        for (QTabWidget *tabs : w->findChildren<QTabWidget *>()) {
            // findChildren() also goes down into child windows of w. Their tab controls belong to
            // another window and are left alone, as are tab controls that do not show.
            if (tabs->window() != w || !tabs->isVisible())
                continue;
            // The open page has been laid out, so its size serves as the measure for the others.
            // With no current page the size is an invalid one that no real page equals, so each
            // visible page is then opened.
            const int open = tabs->currentIndex();
            const QSize pageSize = tabs->currentWidget() ? tabs->currentWidget()->size() : QSize();
            for (int i = 0; i < tabs->count(); ++i)
                if (i != open && tabs->isTabVisible(i) &&
                    (tabs->widget(i)->layout() || tabs->widget(i)->size() != pageSize)) {
                    // Reached for a visible tab that is not open and whose page either has a
                    // layout or differs in size from the open page. If page 0 is open at 400×300,
                    // a page 1 still at 100×30 is opened here; a page 2 already at 400×300 and
                    // without a layout is skipped. Events run after each switch, so the resize
                    // takes effect before the next one.
                    tabs->setCurrentIndex(i);
                    QApplication::processEvents();
                }
            // Back to the tab the caller had open, so that the measuring and the picture below see
            // the window in the state the opener chose.
            tabs->setCurrentIndex(open);
            QApplication::processEvents();
        }
        // Both lists grow over all looks of a test, so an opener may look at several windows, or
        // at one window in several states, and lose nothing. The same line can therefore appear
        // more than once.
        found << CaptionFit::misfits(w);
        foreign << CaptionFit::englishButtons(w);
        // Counts the looks, so that the tests can tell "everything fits" from "no window was
        // looked at".
        ++looked;
        // Pictures are optional: with the variable unset or empty nothing is written, and the
        // checks above have already been made either way.
        const QString shots = qEnvironmentVariable("TOVREL_WINDOW_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            // The shot name becomes the file name, so it must be usable as one. A second look
            // under the same name overwrites the first picture; openers that want to keep several
            // add a number, as in "frmSelectOrg-%1".
            w->grab().save(shots + u'/' + shot + QStringLiteral(".png"));
        }
    }

    // Runs open, which shows a modal window; once it is up, walk looks at it, then it is closed.
    void modal(const std::function<void()> &open, const std::function<void(QWidget *)> &walk)
    {
        // open blocks in the event loop of the modal window, so the code after it cannot look at
        // anything. A timer does it instead: it keeps firing inside that loop, finds the window,
        // walks it and closes it, whereupon open returns.
        bool seen = false;
        auto *timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            // Empty as long as the window has not come up; the timer then simply tries again 20 ms
            // later.
            QWidget *w = QApplication::activeModalWidget();
            if (!w || seen)
                return;
            // Marked and stopped before walk runs. walk processes events through look(), and a
            // timer still running would fire again in there and start a second walk on the same
            // window.
            seen = true;
            timer->stop();
            walk(w);
            // reject() ends the exec() of a dialog as Cancel would. Other modal windows are hidden
            // instead, which is expected to let their own waiting loop finish.
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            else
                w->hide();
        });
        // Has to start before open is called, as open does not return until the window is closed.
        timer->start();
        open();
        // The timer's lambda holds references to the locals and parameters of this call, so the
        // timer must not outlive it.
        delete timer;
        // Catches an open that came back without a window, for instance when a dialog name is not
        // registered and the scripted layer answered in its place.
        EXPECT_TRUE(seen) << "no modal window came up";
    }
    void modal(const QString &shot, const std::function<void()> &open)
    {
        // The usual case: one look at the window, then close. Openers that must press buttons in
        // between, such as the one for package steps, pass their own walk to the other overload.
        modal(open, [&](QWidget *w) { look(w, shot); });
    }
    // A window shown modeless, looked at and hidden again.
    void shown(Forms::Form &w, const QString &shot)
    {
        // Shown through the form's own Show(), as the programs do it, so look() finds it visible
        // and does not call show() itself. It is hidden at the end, and an opener may show the
        // same form again, as the one for frmFind does.
        w.Show();
        look(&w, shot);
        w.Hide();
    }
    // A named dialog of the box layer, shown as the programs show it.
    void named(const QString &name, const QVariantMap &arguments)
    {
        // The dialog name doubles as the shot name. The call goes through the box layer and so
        // arrives at RealDialogs, which runs the registered dialog; it must come up modal, or
        // modal() never sees it.
        modal(name, [&] { Boxes::Dialog(name, arguments); });
    }

    // Windows-style paths of the folders made in SetUp, hence the openers append "\\Дом" with
    // backslashes. Code that needs the real file goes through WinPath::toNative().
    QString appPath, projects, archive;
    // One line per misfit from CaptionFit::misfits(), checked by EveryCaptionFitsItsControl.
    // ShellButtons does not look at it.
    QStringList found;
    QStringList foreign;  // buttons left with an English caption
    // Number of look() calls; zero at the end fails the test.
    int looked = 0;
    // The runner and, below, the box provider that were in place before SetUp, held here until
    // TearDown hands them back.
    std::unique_ptr<Proc::Runner> runner;
    std::unique_ptr<Form1> shellWindow;
    std::unique_ptr<Boxes::BoxProvider> scripted;
    // Not owned: points at the provider that the box layer holds between SetUp and TearDown.
    Boxes::ScriptedBoxes *dialogs = nullptr;
};

using Opener = std::function<void(CaptionsFit &)>;

// A package with one step of every kind: name, kind, values.
QByteArray everyKindOfStep()
{
    using namespace Pkg;
    // The frmPackage opener saves this package and steps through the properties of the list's
    // rows, so a kind of step added here gets its property window checked as well. The kinds
    // differ in how many values they carry, from none for an exit to seven for the message box.
    const std::vector<PackageStep> steps = {
        {QStringLiteral("Блокнот"), QString(), {QStringLiteral("C:\\usr\\bin\\gedit"), QStringLiteral("-s")}},
        {QStringLiteral("Вопрос"), kMsgbox, {"", "", "", "0", "3", "2", QStringLiteral("Продолжить?")}},
        {QStringLiteral("Переход"), kGoto, {"1"}},
        {QStringLiteral("Пауза"), kPause, {"5"}},
        {QStringLiteral("Выбор"), kSelect, {}},
        {QStringLiteral("Вариант"), kSelector, {}},
        {QStringLiteral("Конец выбора"), kEnd, {}},
        {QStringLiteral("Пусто"), kNop, {}},
        {QStringLiteral("Выход"), kExit, {}},
    };
    return PackageFile::build(QStringLiteral("Мой пакет"), QStringLiteral("примечание"), 1, steps);
}

// Makes the folders a plan window works on: the root, one project inside it, and an archive that
// lies beside the root and not within it. The frmSprj opener keeps the result in a local that must
// outlive the window.
StandaloneHost planHost()
{
    StandaloneHost host;
    host.root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Планы")));
    host.dir1 = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Планы/Дом")));
    host.arc = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Планы-архив")));
    return host;
}

// Window name to the function that opens it. The names are read while the tests are being
// registered, before any SetUp, so the table must hold functions only: widgets, paths and dialogs
// are made inside an opener, when it runs. An opener has to reach look() at least once or its test
// fails. To cover a new window, add an entry; the test suite picks up its name by itself.
const std::map<std::string, Opener> &windows()
{
    static const std::map<std::string, Opener> table = {
        // The shell.
        {"Form1",
         [](CaptionsFit &t) {
             // A main window of its own, apart from the fixture's shellWindow, because this one
             // goes through the full load and unload. The path and both times are set before
             // runLoad(), so they hold from the beginning of the load.
             Form1 form;
             form.setAppPath(t.appPath);
             form.unloadWaitMs = 300;
             form.quickLaunchNoticeMs = 0;
             form.runLoad();
             form.show();
             // The smallest screen the layout was made for.
             form.setLeft(0);
             form.setTop(0);
             // The form's sizes are in twips, 1440 to the inch. On a 96 dpi screen that is 15 to
             // the pixel, so 800×600 pixels become 12000×9000.
             form.setWidth(Forms::Twips::fromPixelsX(800));
             form.setHeight(Forms::Twips::fromPixelsY(600));
             QApplication::processEvents();
             // Called directly once the size events are through, so the controls are arranged for
             // the final 800×600 and not for a size in between.
             form.Form_Resize();
             t.look(&form, QStringLiteral("Form1"));
             // Unloaded only after the look, since the window must still stand when it is
             // measured; runUnload() is the counterpart of the runLoad() above.
             form.runUnload(Forms::vbFormCode);
         }},
        {"frmAbout", [](CaptionsFit &t) { frmAbout w; t.shown(w, QStringLiteral("frmAbout")); }},
        {"frmSplash", [](CaptionsFit &t) { frmSplash w; t.shown(w, QStringLiteral("frmSplash")); }},
        {"frmOptions.shell", [](CaptionsFit &t) { t.modal(QStringLiteral("frmOptions.shell"), [] { frmOptions::run({}); }); }},
        // The common library.
        // Its pages have no layout: each tab is opened by the caller.
        {"frmOptions",
         [](CaptionsFit &t) {
             // Tab chooses the page that is open when the dialog comes up. look() leaves a page
             // without a layout alone once it has the open page's size, so pages 0 to 3 have an
             // entry each.
             t.named(QStringLiteral("frmOptions"), {{QStringLiteral("Tab"), 0}});
         }},
        {"frmOptions.commands",
         [](CaptionsFit &t) {
             t.named(QStringLiteral("frmOptions"), {{QStringLiteral("Tab"), 1}});
         }},
        {"frmOptions.general",
         [](CaptionsFit &t) {
             t.named(QStringLiteral("frmOptions"), {{QStringLiteral("Tab"), 2}});
         }},
        {"frmOptions.web",
         [](CaptionsFit &t) {
             t.named(QStringLiteral("frmOptions"), {{QStringLiteral("Tab"), 3}});
         }},
        {"frmArcProp", [](CaptionsFit &t) { t.named(QStringLiteral("frmArcProp"), {}); }},
        {"OpenFolderDlg",
         [](CaptionsFit &t) {
             // Both the title and the filter panel are asked for, so the captions that come with
             // them are there to be measured.
             const QVariantMap args{{QStringLiteral("Path"), t.projects},
                                    {QStringLiteral("Title"), QStringLiteral("Выбор папки")},
                                    {QStringLiteral("AppPath"), t.appPath},
                                    {QStringLiteral("ShowPanelFiltr"), true}};
             t.named(QStringLiteral("OpenFolderDlg"), args);
         }},
        {"frmSelectOption",
         [](CaptionsFit &t) {
             // The options are the captions under test and must be added before Show(). The window
             // has to be modal, because modal() finds it through activeModalWidget().
             cSelectOption pick;
             pick.Title = QStringLiteral("Копирование");
             pick.Prompt = QStringLiteral("Что сделать с выбранными файлами?");
             pick.AddOption(QStringLiteral("Копировать в текущую папку"));
             pick.AddOption(QStringLiteral("Переместить в текущую папку"));
             pick.AddOption(QStringLiteral("Создать ярлыки"));
             t.modal(QStringLiteral("frmSelectOption"), [&] { pick.Show(1); });
         }},
        {"frmInputFileName",
         [](CaptionsFit &t) {
             const QVariantMap args{{QStringLiteral("FileName"), QStringLiteral("Отчёт")},
                                    {QStringLiteral("FileExtension"), QStringLiteral("txt")},
                                    {QStringLiteral("FilePath"), t.projects},
                                    {QStringLiteral("Caption"), QStringLiteral("Новый документ")}};
             t.named(QStringLiteral("frmInputFileName"), args);
         }},
        // The shell's file-name window of renames and copies.
        {"frmNewDoc.name",
         [](CaptionsFit &t) {
             // Registers the dialog names first: RealDialogs can only run what is registered, and
             // otherwise no window would come up.
             NewProject::registerWindows();
             // Mode 1 with a prompt and a file name; the plain frmNewDoc entry further down opens
             // the same dialog with Mode 0. The key only names the test, so one dialog can have
             // several entries.
             t.named(QStringLiteral("frmNewDoc"), {{QStringLiteral("Mode"), 1},
                                                   {QStringLiteral("Caption"), QStringLiteral("Переименование проекта")},
                                                   {QStringLiteral("Prompt"), QStringLiteral("Введите новое имя")},
                                                   {QStringLiteral("FilePath"), t.projects},
                                                   {QStringLiteral("FileName"), QStringLiteral("Отчёт за квартал")},
                                                   {QStringLiteral("FileExtension"), QString()}});
         }},
        // The input box of the box layer, as the programs ask for names.
        {"InputBox",
         [](CaptionsFit &t) {
             // Two short prompts and one long one with a whole file name in it: the label has to
             // cope with a text that is wider than the usual box. The titles serve as shot names
             // too.
             const std::pair<const char *, const char *> asks[] = {
                 {"Создание папки", "Введите имя новой папки:"},
                 {"Добавить E-Mail", "Адрес электронной почты:"},
                 {"Переименование", "Новое имя файла «Договор поставки оборудования на 2027 год.docx»:"},
             };
             // RealDialogs replaces dialog() alone, so an input box asked for through the box
             // layer would not be the real one. QtBoxes is therefore called directly.
             Boxes::QtBoxes boxes;
             for (const auto &[title, prompt] : asks)
                 t.modal(QString::fromUtf8(title), [&] {
                     boxes.inputBox(QString::fromUtf8(prompt), QString::fromUtf8(title), QStringLiteral("Новая папка"));
                 });
         }},
        // The display-name library.
        {"frmDlgFO",
         [](CaptionsFit &t) {
             // Starts from the design values and fills in a demanding case: a label of three lines
             // with a long file name, a picture and four buttons with long captions.
             DlgFO::Setup s = DlgFO::Setup::design();
             s.label = QStringLiteral("Файл\nОчень длинное имя документа о работах.txt\nУже существует!");
             s.picture = QStringLiteral("file");
             s.captions[0] = QStringLiteral("Заменить");
             s.captions[1] = QStringLiteral("Переименовать");
             s.captions[2] = QStringLiteral("Дублировать имя");
             s.captions[3] = QStringLiteral("Отменить");
             // Counted from 1 while the captions are indexed from 0: button 4 is captions[3],
             // "Отменить".
             s.cancelButton = 4;
             // In twips: at 15 to the pixel, 1575 makes 105 pixels, the height into which the
             // three-line label has to go.
             s.heightTwips = 1575;
             t.named(DlgFO::kName, DlgFO::toArguments(s));
         }},
        // FTP works.
        {"frmFTPprop",
         [](CaptionsFit &t) {
             // design() gives the form its defaults; only the texts are replaced, and
             // toArguments() turns the whole into the map that the named dialog expects.
             FtpWorkProps::Form f = FtpWorkProps::Form::design();
             f.name = QStringLiteral("Сайт организации");
             f.server = QStringLiteral("ftp.example.org");
             f.comments = QStringLiteral("Обмен отчётами");
             t.named(FtpWorkProps::kDialog, FtpWorkProps::toArguments(f));
         }},
        {"frmProgress",
         [](CaptionsFit &t) {
             // The owner is declared before the window, so the window is destroyed first and never
             // outlives the form it was given.
             Form1 form;
             form.show();
             frmProgress w(&form);
             // The labels are filled before the look, as an empty label always fits. A path with
             // folders and nine-digit figures stand for a long transfer, when the texts are at
             // their widest.
             w.startFile(QStringLiteral("pub/отчёты/годовой отчёт за 2026 год.pdf"), 123456789);
             w.update({123456789, 987654321, 45678901, 345678901}, 61000, 0);
             w.show();
             t.look(&w, QStringLiteral("frmProgress"));
         }},
        // New projects.
        {"frmTypPrj",
         [](CaptionsFit &t) {
             // The flag changes what the window shows, so it is opened once with each value, and
             // the misfits of both end up in the same list.
             for (bool projectSet : {false, true})
                 t.named(QStringLiteral("frmTypPrj"), {{QStringLiteral("projectSet"), projectSet}});
         }},
        {"frmNewURLPrj",
         [](CaptionsFit &t) {
             // Two states of one window: a project with a name of its own, then one named by its
             // address with Frame1 switched on. A control hidden in one state is not measured
             // there, so a single look would not do.
             t.named(QStringLiteral("frmNewURLPrj"), {{QStringLiteral("name"), QStringLiteral("Сайт организации")},
                                                      {QStringLiteral("address"), QStringLiteral("http://example.org/")}});
             t.named(QStringLiteral("frmNewURLPrj"), {{QStringLiteral("name"), QStringLiteral("http://example.org/docs/")},
                                                      {QStringLiteral("address"), QStringLiteral("http://example.org/docs/")},
                                                      {QStringLiteral("Frame1"), true}});
         }},
        {"frmNewDoc",
         [](CaptionsFit &t) {
             t.named(QStringLiteral("frmNewDoc"), {{QStringLiteral("Mode"), 0},
                                                   {QStringLiteral("applications"), QStringList{QStringLiteral("Текстовый редактор")}}});
         }},
        {"frmAboutPrj",
         [](CaptionsFit &t) {
             // The folder is the "Дом" made in SetUp, so the window describes something that
             // exists.
             t.named(QStringLiteral("frmAboutPrj"), {{QStringLiteral("fPath"), t.projects + QStringLiteral("\\Дом")},
                                                     {QStringLiteral("typeObject"), 0}});
         }},
        {"Form3",
         [](CaptionsFit &t) {
             t.named(QStringLiteral("Form3"), {{QStringLiteral("projectName"), QStringLiteral("Отчёт за квартал")},
                                               {QStringLiteral("document"), QStringLiteral("Отчёт")},
                                               {QStringLiteral("extension"), QStringLiteral("txt")},
                                               {QStringLiteral("documentFolder"), t.projects},
                                               {QStringLiteral("applications"), QStringList{QStringLiteral("Текстовый редактор")}}});
         }},
        {"frmCache",
         [](CaptionsFit &t) {
             t.named(QStringLiteral("frmCache"), {{QStringLiteral("viewFolder"), t.projects + QStringLiteral("\\Дом")},
                                                  {QStringLiteral("appList"), QString()}});
         }},
        // Works.
        {"frmWork",
         [](CaptionsFit &t) {
             // The work is stored with WorksAppend() before frmWork is built, so the list has an
             // entry when prepare() runs. Both of its paths exist under projects.
             WorkEntry w;
             w.Name = QStringLiteral("Отчёты");
             w.Paths = {t.projects + QStringLiteral("\\Дом"), t.projects + QStringLiteral("\\Дом\\Сад")};
             w.Template = QStringLiteral("*.txt");
             Works::WorksAppend(t.projects, {w});
             frmWork win(t.projects, {});
             // A fatal check inside an opener leaves the opener only; the test body goes on and
             // then also reports that nothing was looked at.
             ASSERT_TRUE(win.prepare());
             t.modal(QStringLiteral("frmWork"), [&] { win.exec(); });
         }},
        {"frmWorkProp",
         [](CaptionsFit &t) {
             // Several paths, an additional path, two templates and subfolders switched on, so the
             // property window opens with its fields filled. workDialog() builds the arguments
             // from the entry.
             WorkEntry w;
             w.Name = QStringLiteral("Отчёты за квартал");
             w.Paths = {t.projects + QStringLiteral("\\Дом"), t.projects + QStringLiteral("\\Дом\\Сад")};
             w.AddPaths = {t.projects};
             w.Template = QStringLiteral("*.txt,*.doc");
             w.ShowSubFolders = true;
             t.named(QStringLiteral("frmWorkProp"), PanelProps::workDialog(w));
         }},
        // Tools.
        {"frmInputURL",
         [](CaptionsFit &t) {
             // One dialog in three modes, each opened in turn. The differing arguments follow the
             // mode: two folders and a choice between them for a download, an address, a caption
             // and a local name for a saved page.
             t.named(frmInputURL::kName, {{QStringLiteral("mode"), QStringLiteral("address")}});
             t.named(frmInputURL::kName, {{QStringLiteral("mode"), QStringLiteral("download")},
                                          {QStringLiteral("optSave"), 1},
                                          {QStringLiteral("rightEnabled"), true},
                                          {QStringLiteral("viewFolder"), t.projects},
                                          {QStringLiteral("rightFolder"), t.projects + QStringLiteral("\\Дом")}});
             t.named(frmInputURL::kName, {{QStringLiteral("mode"), QStringLiteral("savePage")},
                                          {QStringLiteral("address"), QStringLiteral("http://example.org/index.html")},
                                          {QStringLiteral("caption"), QStringLiteral("Сохранить страницу")},
                                          {QStringLiteral("LocalName"), QStringLiteral("index.html")}});
         }},
        {"frmHistory",
         [](CaptionsFit &t) {
             Form1 form;
             form.setAppPath(t.appPath);
             form.show();
             frmHistory w(form.commandHost(), 1, &form);
             t.shown(w, QStringLiteral("frmHistory"));
         }},
        {"frmCDLG",
         [](CaptionsFit &t) {
             Form1 form;
             form.show();
             frmCDLG w(&form);
             // The status, file and progress texts are set before the window is shown, and so are
             // the long captions that get measured. The text and the bar agree on 38 percent.
             w.status(QStringLiteral("Сохранение страницы"));
             w.file(QStringLiteral("http://example.org/docs/reports/2026/index.html"));
             w.showProgress(QStringLiteral("выполнено 38 %"), 38);
             w.show();
             t.look(&w, QStringLiteral("frmCDLG"));
         }},
        // The web: the shell's browser and the cache's object properties.
        {"frmWebBrowser",
         [](CaptionsFit &t) {
             // open() returns a window that belongs to nobody here, so it is deleted at the end.
             // QPointer turns null if the window has already deleted itself, and deleting null
             // does nothing.
             QPointer<Web::frmWebBrowser> w = Web::frmWebBrowser::open();
             ASSERT_TRUE(w);
             t.look(w, QStringLiteral("frmWebBrowser"));
             delete w.data();
         }},
        {"frmCacheFileProp",
         [](CaptionsFit &t) {
             // The size is passed as text in the format of the current locale, because its width
             // depends on the digit grouping.
             t.named(QStringLiteral("frmCacheFileProp"),
                     {{QStringLiteral("URL"), QStringLiteral("http://example.org/docs/reports/2026/index.html")},
                      {QStringLiteral("Local"), QStringLiteral("C:\\Temp\\Cache\\index[1].html")},
                      {QStringLiteral("Size"), QLocale().toString(123456)},
                      {QStringLiteral("Folder"), false}});
         }},
        // Packages.
        {"frmPackage",
         [](CaptionsFit &t) {
             // Lands in the same folder as t.projects + "\\Дом", one path being relative to the
             // test folder and the other in Windows form. It has to be written before
             // ReadPackage() below.
             TestEnv::writeFile(QStringLiteral("Проекты/Дом/package.dat"), everyKindOfStep());
             Pkg::frmPackage form;
             // Set first: the next line builds the package's path from it.
             form.editor().folderPath = t.projects + QStringLiteral("\\Дом");
             form.editor().ReadPackage(form.editor().folderPath + QStringLiteral("\\package.dat"));
             form.editor().PackMenu();
             form.Show();
             t.look(&form, QStringLiteral("frmPackage"));
             // The step properties, step by step through "Next".
             form.editor().selectStep(1);
             // The menu command opens a modal window and blocks, so the stepping is done in walk.
             // modal() closes the window once the steps are through.
             t.modal([&] { form.editor().mnuEditProp_Click(); },
                     [&](QWidget *w) {
                         auto *dlg = qobject_cast<Pkg::frmPackItemProp *>(w);
                         // Returns from walk alone, so a window of another type is still closed by
                         // modal() and the opener does not hang.
                         ASSERT_NE(dlg, nullptr);
                         // The window opens on step 1, selected above, and Next moves on after
                         // each look, so look i shows step i. With a row for each of the nine
                         // steps the shots run from frmPackItemProp-1 to frmPackItemProp-9. Events
                         // run after the click, so that the window has taken on the next step when
                         // it is measured.
                         for (int i = 1; i <= form.editor().list().count(); ++i) {
                             t.look(dlg, QStringLiteral("frmPackItemProp-%1").arg(i));
                             dlg->cmdNext->click();
                             QApplication::processEvents();
                         }
                     });
             form.Hide();
         }},
        {"frmSelect",
         [](CaptionsFit &t) {
             const QVariantMap args{{QStringLiteral("caption"), QStringLiteral("Выбор")},
                                    {QStringLiteral("prompt"), QStringLiteral("Выберите одно из действий пакета:")},
                                    {QStringLiteral("options"), QStringList{QStringLiteral("Собрать отчёт за месяц"),
                                                                            QStringLiteral("Отправить письма")}},
                                    // Modal, as the disk-format command shows it.
                                    {QStringLiteral("Modal"), true}};
             t.named(QStringLiteral("frmSelect"), args);
         }},
        {"frmSelectPrj",
         [](CaptionsFit &t) {
             // The project navigator as the plan window opens it, and in its object task.
             for (int action : {1, 0})
                 t.named(QStringLiteral("frmSelectPrj"), {{QStringLiteral("Action"), action},
                                                          {QStringLiteral("Path"), t.projects + QStringLiteral("\\Дом")},
                                                          {QStringLiteral("prj"), t.projects},
                                                          {QStringLiteral("Dir1Root"), t.projects}});
         }},
        {"frmPackageProp",
         [](CaptionsFit &t) {
             const QVariantMap args{{QStringLiteral("txtTitle"), QStringLiteral("Мой пакет")},
                                    {QStringLiteral("txtFileName"), QStringLiteral("package.dat")},
                                    {QStringLiteral("txtFolder"), t.projects},
                                    {QStringLiteral("txtVersion"), QStringLiteral("1")}};
             t.named(QStringLiteral("frmPackageProp"), args);
         }},
        // Plans.
        {"frmSprj",
         [](CaptionsFit &t) {
             // The window works on this host by reference or copy alike only while it lives; being
             // declared first, the host is destroyed last.
             StandaloneHost host = planHost();
             frmSprj w(host);
             w.Show();
             // Fills the plan as a user would: type into the current row, ask for a new one, type
             // again. Two tasks give the grid content before the first look.
             w.controller().Text1_Change(QStringLiteral("Первая задача"));
             w.controller().mnuSubprjEditNew_Click();
             w.controller().Text1_Change(QStringLiteral("Вторая задача"));
             QApplication::processEvents();
             t.look(&w, QStringLiteral("frmSprj"));
             // The command opens the plan's property window modally, so triggering it is the open
             // part of modal().
             t.modal(QStringLiteral("frmSprjProp"), [&] { w.mnuSprjProp->action()->trigger(); });
             // Chooses the task that the next command is to open; without a current row of its own
             // the command would act on the last one typed in.
             w.controller().grid().setRow(1);
             w.mnuSprjTaskExecute->action()->trigger();
             QApplication::processEvents();
             // The card is modeless and is reached through frmTask::current(), which is null if
             // the command opened none. That case needs its own failure, because the earlier looks
             // have already made the counter positive.
             if (frmTask *card = frmTask::current())
                 t.look(card, QStringLiteral("frmTask"));
             else
                 ADD_FAILURE() << "no task card";
             // The task card is a single shared instance that outlives this opener, while the host
             // is a local. It has to let go of the host before the host is destroyed.
             TaskCard::instance().detachHost();
             w.mnuSprjExit->action()->trigger();
         }},
        {"frmDate",
         [](CaptionsFit &t) {
             // Opens on 31 January 2025, 8:07:00, a valid date on the last day of a month, with
             // hour, minute and second of one digit each.
             t.named(QStringLiteral("frmDate"),
                     {{QStringLiteral("caption"), QStringLiteral("Дата начала")}, {QStringLiteral("day"), 31},
                      {QStringLiteral("month"), 1}, {QStringLiteral("year"), 2025}, {QStringLiteral("hour"), 8},
                      {QStringLiteral("minute"), 7}, {QStringLiteral("second"), 0}});
         }},
        // Panels.
        {"frmFolderProp",
         [](CaptionsFit &t) {
             frmFolderProp w({});
             // The path is put in before the window is shown, so the look sees the window filled.
             w.folderPath->setText(t.projects);
             t.shown(w, QStringLiteral("frmFolderProp"));
         }},
        // Archives.
        {"frmInputNameAndFlags",
         [](CaptionsFit &t) {
             t.named(QStringLiteral("frmInputNameAndFlags"),
                     {{QStringLiteral("name"), QStringLiteral("Отчёты.zip")}, {QStringLiteral("caption"), QStringLiteral("Упаковать")}});
         }},
        // The shell's dialogs.
        {"frmLogin",
         [](CaptionsFit &t) {
             t.named(QStringLiteral("frmLogin"),
                     {{QStringLiteral("Comments"), QStringLiteral("\\\\SERVER\\docs")}, {QStringLiteral("UserName"), QStringLiteral("user")}});
         }},
        {"frmFind",
         [](CaptionsFit &t) {
             Dialogs::frmFind w;
             t.shown(w, QStringLiteral("frmFind"));
             // The found files as a table: its column titles.
             w.Show();
             QTest::mouseClick(w.cmdReport, Qt::LeftButton);
             t.look(&w, QStringLiteral("frmFind-table"));
             w.Hide();
         }},
        {"frmInputbox2",
         [](CaptionsFit &t) {
             // The dialog is registered as InputNameAndComments; the key frmInputbox2 only names
             // the test. The label is a long sentence and withApplication is on, which makes this
             // the crowded form of the window.
             t.named(QStringLiteral("InputNameAndComments"),
                     {{QStringLiteral("name"), QStringLiteral("Выбор действия")},
                      {QStringLiteral("caption"), QStringLiteral("Добавление Селектора к  Диалогу Выбора")},
                      {QStringLiteral("nameLabel"), QStringLiteral("Сообщение, которое видит Пользователь:")},
                      {QStringLiteral("picture"), QStringLiteral("Selector")},
                      {QStringLiteral("withApplication"), 1}});
         }},
        // The service tools: the address dialog of both commands, the history window.
        {"frmInputURL.address",
         [](CaptionsFit &t) {
             frmInputURL::registerDialog();
             t.named(QStringLiteral("frmInputURL"), {{QStringLiteral("mode"), QStringLiteral("address")}});
         }},
        {"frmInputURL.download",
         [](CaptionsFit &t) {
             // Registered here so that the entry stands by itself. The right folder is enabled but
             // only the view folder is given, unlike the download case of the frmInputURL entry.
             frmInputURL::registerDialog();
             t.named(QStringLiteral("frmInputURL"), {{QStringLiteral("mode"), QStringLiteral("download")},
                                                     {QStringLiteral("rightEnabled"), true},
                                                     {QStringLiteral("viewFolder"), t.projects}});
         }},
        {"frmHistory",
         [](CaptionsFit &t) {
             Form1 form;
             form.setAppPath(t.appPath);
             form.unloadWaitMs = 300;
             form.quickLaunchNoticeMs = 0;
             form.runLoad();
             frmHistory w(form.commandHost(), 1, &form);
             t.shown(w, QStringLiteral("frmHistory"));
             form.runUnload(Forms::vbFormCode);
         }},
        {"frmSelectFile",
         [](CaptionsFit &t) {
             Dialogs::frmSelectFile w;
             // Set before the window is shown, so that it opens on the test's own project folder.
             w.Path = t.projects;
             t.shown(w, QStringLiteral("frmSelectFile"));
         }},
        {"frmBrowse",
         [](CaptionsFit &t) {
             Dialogs::frmBrowse w;
             w.Root = t.projects;
             t.shown(w, QStringLiteral("frmBrowse"));
         }},
        {"frmCreateLnkMode",
         [](CaptionsFit &t) {
             // The dialog must be registered before named() asks for it, as with the other entries
             // that register theirs.
             registerCreateLinkDialog();
             t.named(QStringLiteral("frmCreateLnkMode"), {{QStringLiteral("Text1"), QStringLiteral("Ярлык для Договор")},
                                                          {QStringLiteral("OptionsEnabled"), true}});
         }},
        {"frmQuickSearch",
         [](CaptionsFit &t) {
             Form1 form;
             form.setAppPath(t.appPath);
             form.show();
             // The bar is looked at only if it came up. If it did not, no look is made and the
             // test fails on its count, so a missing bar is not mistaken for a good one.
             form.panels().OpenQuickSearch(1);
             QApplication::processEvents();
             // The bar is a window of its own over the main window.
             if (QWidget *w = form.panels().quickSearchBar(); w && w->isVisible())
                 t.look(w, QStringLiteral("frmQuickSearch"));
         }},
        // The mail client.
        {"MDIForm1", [](CaptionsFit &t) { Email::MDIForm1 w; t.shown(w, QStringLiteral("MDIForm1")); }},
        {"frmAbout.email", [](CaptionsFit &t) { Email::frmAbout w; t.shown(w, QStringLiteral("frmAbout.email")); }},
        {"frmMsg", [](CaptionsFit &t) { PerivoWindows::frmMsg w; t.shown(w, QStringLiteral("frmMsg")); }},
        {"frmSelectMailFolder",
         [](CaptionsFit &t) {
             // The mail window is the one the folder window refers to, so it is declared first and
             // destroyed last.
             Email::MDIForm1 main;
             Email::frmSelectMailFolder w(main);
             t.shown(w, QStringLiteral("frmSelectMailFolder"));
         }},
        // The letter manager.
        {"MDIForm1.sorvik", [](CaptionsFit &t) { Sorvik::MDIForm1 w(false); t.shown(w, QStringLiteral("MDIForm1.sorvik")); }},
        // The mail library's windows.
        {"frmLetter", [](CaptionsFit &t) { PerivoWindows::frmLetter w; t.shown(w, QStringLiteral("frmLetter")); }},
        {"frmInsertTable", [](CaptionsFit &t) { PerivoWindows::frmInsertTable w; t.shown(w, QStringLiteral("frmInsertTable")); }},
        {"frmPackProp", [](CaptionsFit &t) { PerivoWindows::frmPackProp w; t.shown(w, QStringLiteral("frmPackProp")); }},
        {"frmPack",
         [](CaptionsFit &t) {
             // The pack window over a mail database with no packs yet.
             Perivo perivo;
             // Comes before frmPack is built, so the database is in order by the time the window
             // opens it.
             perivo.CorrectDB(perivo.GetDatabaseName());
             PerivoWindows::frmPack w;
             t.shown(w, QStringLiteral("frmPack"));
         }},
        {"frmSelectPack", [](CaptionsFit &t) { PerivoWindows::frmSelectPack w; t.shown(w, QStringLiteral("frmSelectPack")); }},
        {"frmTemplates", [](CaptionsFit &t) { PerivoWindows::frmSelectFile w; t.shown(w, QStringLiteral("frmTemplates")); }},
        // The address book.
        {"frmAddress", [](CaptionsFit &t) { frmAddress w; t.shown(w, QStringLiteral("frmAddress")); }},
        {"frmSelectUsers", [](CaptionsFit &t) { frmSelectUsers w; t.shown(w, QStringLiteral("frmSelectUsers")); }},
        {"frmSelectOrg",
         [](CaptionsFit &t) {
             // Each tab's buttons are placed when it opens.
             frmSelectOrg w;
             w.Show();
             // Each tab is opened and looked at in turn, since a look at one tab would measure the
             // buttons of the others where they stood before being placed. Shots count from 0, as
             // the tabs do.
             for (int tab = 0; tab < w.SSTab1->Tabs(); ++tab) {
                 w.SSTab1->setTab(tab);
                 QApplication::processEvents();
                 t.look(&w, QStringLiteral("frmSelectOrg-%1").arg(tab));
             }
             w.Hide();
         }},
        {"frmMain", [](CaptionsFit &t) { frmMain w; t.shown(w, QStringLiteral("frmMain")); }},
        {"frmCompress",
         [](CaptionsFit &t) {
             frmCompress w;
             // Sets the text shown during the work in place of the design caption; it must be
             // there before the look, because the label is measured with the caption it has at
             // that moment.
             w.Label1->setCaption(QStringLiteral("Создание резервной копии базы ..."));
             t.shown(w, QStringLiteral("frmCompress"));
         }},
        {"frmMailOptions",
         [](CaptionsFit &t) {
             Email::frmMailOptions w(QString(), 0);
             t.shown(w, QStringLiteral("frmMailOptions"));
         }},
        {"frmLetter2",
         [](CaptionsFit &t) {
             PerivoWindows::frmLetter2 w;
             t.shown(w, QStringLiteral("frmLetter2"));
         }},
        {"frmSortOk",
         [](CaptionsFit &t) {
             // The owner gets a fixed 800×600 and is shown first, as the sort window stands over
             // it. The window itself is then set to 184×147, so the captions are checked at a
             // known size.
             QWidget owner;
             owner.resize(800, 600);
             owner.show();
             Email::frmSortOk w(&owner, {});
             w.resize(184, 147);
             w.show();
             t.look(&w, QStringLiteral("frmSortOk"));
         }},
        {"frmHeaderList",
         [](CaptionsFit &t) {
             // Both are handed to the form, so they are declared ahead of it and outlive it.
             Perivo perivo;
             Winsock sock;
             frmHeaderList form(perivo, sock);
             form.isActivated = true;  // no session: the window as a long list shows it
             // Hidden controls are not measured, so the four paging buttons are switched on by
             // hand to have their captions checked too.
             for (auto *b : {form.cmdFirst, form.cmdPrev, form.cmdNext, form.cmdLast})
                 b->setVisible(true);
             t.shown(form, QStringLiteral("frmHeaderList"));
         }},
    };
    return table;
}

std::vector<std::string> windowNames()
{
    // The names come out in the map's sorted order, not in the order of the table, and this is
    // also the order of the tests.
    std::vector<std::string> names;
    for (const auto &[name, open] : windows())
        names.push_back(name);
    return names;
}

} // namespace

TEST_P(CaptionsFit, EveryCaptionFitsItsControl)
{
    // at() throws for an unknown name, which gtest reports as a failure, where operator[] would
    // not even compile on the const map.
    windows().at(GetParam())(*this);
    // An opener that returned early or found no window leaves found empty, which would otherwise
    // pass as "everything fits".
    EXPECT_GT(looked, 0);
    // Prints the whole list, one misfit per line, so a single run shows what has to be changed in
    // the window.
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, CaptionsFit, testing::ValuesIn(windowNames()),
                         [](const testing::TestParamInfo<std::string> &i) {
                             // gtest takes only letters, digits and underscores in a test name, so
                             // "frmOptions.shell" becomes "frmOptions_shell". Two keys must not
                             // become equal this way, as test names have to be unique. The cast is
                             // needed because isalnum() is undefined for negative char values.
                             std::string n = i.param;
                             for (char &c : n)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

// The shell's own windows whose buttons were once left in English speak Russian; the user sees
// English only on the buttons these windows name so themselves, and sees exactly that text there.
class ShellButtons : public CaptionsFit {};

// Opens the same windows through the same openers as the suite above, but judges the list of
// English buttons instead of the misfits.
TEST_P(ShellButtons, SpeakRussian)
{
    // The one English button allowed per window, written exactly as englishButtons() reports it:
    // window, control and caption with its "&" and dots. A change in that format or in a control's
    // name has to be repeated here.
    static const std::map<std::string, QString> ownEnglish = {
        {"frmAbout", QStringLiteral("frmAbout.cmdSysInfo \"&System Info...\"")},
        {"frmFTPprop", QStringLiteral("frmFTPprop.cmdCancel \"Cancel\"")},
        {"frmCreateLnkMode", QStringLiteral("frmCreateLnkMode.CancelButton \"Cancel\"")},
        {"frmNewURLPrj", QStringLiteral("frmNewURLPrj.CancelButton \"Cancel\"")},
        {"frmInputURL", QStringLiteral("frmInputURL.cmdCancel \"Cancel\"")},
    };
    windows().at(GetParam())(*this);
    EXPECT_GT(looked, 0);
    // Works both ways: the allowed button must be there with just this text, and then it is taken
    // out so that the final check sees only the others. removeAll() is needed because a window
    // looked at several times reports its button each time; frmInputURL is opened in three modes
    // and so can give three equal lines.
    if (const auto own = ownEnglish.find(GetParam()); own != ownEnglish.end()) {
        EXPECT_TRUE(foreign.contains(own->second)) << own->second.toStdString() << " not shown";
        foreign.removeAll(own->second);
    }
    EXPECT_TRUE(foreign.isEmpty()) << foreign.join(u'\n').toStdString();
}

// Chosen by hand, unlike the list above. Each name must be a key of windows(); one without an
// entry in ownEnglish is allowed no English button at all.
INSTANTIATE_TEST_SUITE_P(Windows, ShellButtons,
                         testing::Values("frmAbout", "frmFTPprop", "frmCreateLnkMode", "frmNewURLPrj", "frmInputURL"));
