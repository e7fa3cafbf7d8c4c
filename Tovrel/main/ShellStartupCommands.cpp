#include "Tovrel/main/ShellStartupCommands.h"

#include "Lomdex/cAddressbook.h"
#include "Perivo/Perivo.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/commands/MainToolbarLayout.h"
#include "Tovrel/commands/ServiceLaunchers.h"
#include "Tovrel/commands/projects/NewRelative.h"
#include "Tovrel/ftp/FtpPanelSource.h"
#include "Tovrel/main/Form1Browse.h"
#include "Platform/Forms/PopMenu.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellLaunchers.h"
#include "Tovrel/main/ShellStartupStartMenu.h"
#include "Tovrel/main/frmAbout.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/startmenu/StartMenuFolders.h"
#include "Tovrel/startmenu/StartMenuHost.h"
#include "Tovrel/startmenu/frmMenu.h"
#include "Tovrel/web/WebCommands.h"
#include "Tovrel/web/frmWebBrowser.h"
#include "Tovrel/panels/PanelMenuFolder.h"
#include "Tovrel/panels/PanelSource.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace ShellStartup {

namespace {

const QString kShellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

bool folderExists(const QString &winPath)
{
    return !winPath.isEmpty() && QFileInfo(WinPath::toNative(winPath)).isDir();
}

QRect screenRect(const QWidget *w)
{
    return w ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect();
}

// "Архив пуст!" when the archive of finished projects has no folder.
bool archiveMissing(Form1 &form)
{
    if (folderExists(form.state().ArcPrj))
        return false;
    Boxes::MsgBox(QStringLiteral("Архив пуст!"), Boxes::vbInformation);
    return true;
}

// The toolbar's pressed states put back from the window's record.
void restorePressedStates(Form1 &form)
{
    Forms::ButtonCollection &buttons = form.Toolbar1()->Buttons();
    for (int i = 1; i <= buttons.Count(); ++i) {
        Forms::Button *b = buttons.Item(i);
        if (b->Style() == Forms::Button::tbrSeparator || size_t(i) >= form.ToolbarButtonValues.size())
            continue;
        const int want = form.ToolbarButtonValues[size_t(i)] ? Forms::Button::tbrPressed : Forms::Button::tbrUnpressed;
        if (b->Value() != want)
            b->setValue(want);
    }
}

void recordPressedState(Form1 &form, const QString &key)
{
    if (Forms::Button *b = form.Toolbar1()->Buttons().Item(key))
        if (size_t(b->Index()) < form.ToolbarButtonValues.size())
            form.ToolbarButtonValues[size_t(b->Index())] = qint16(b->Value() == Forms::Button::tbrPressed ? 1 : 0);
}

// The first level of a folder menu over folder, under a toolbar button (below) or above a side
// button; an open folder menu closes first.
// The host of the folder menus lives with the main window: an open level keeps using it.
class FolderMenuHost : public QObject {
public:
    explicit FolderMenuHost(Form1 &form) : QObject(&form), host(startMenuHost(form))
    {
        setObjectName(QStringLiteral("FolderMenuHost"));
    }
    std::shared_ptr<StartMenu::StartMenuHost> host;
};

std::shared_ptr<StartMenu::StartMenuHost> folderMenuHost(Form1 &form)
{
    auto *kept = form.findChild<FolderMenuHost *>(QStringLiteral("FolderMenuHost"), Qt::FindDirectChildrenOnly);
    return (kept ? kept : new FolderMenuHost(form))->host;
}

// The picture of a side button's overlay, or of the main window's picture list by key, for a
// menu's title row.
QIcon overlayPicture(Form1 &form, const char *box)
{
    if (auto *pic = form.Controls<Forms::PictureBox>(QString::fromLatin1(box)))
        return pic->Picture().icon();
    return {};
}
QIcon listPicture(Form1 &form, const char *key)
{
    if (Forms::ImageList *list = form.panels().ImageList1())
        if (Forms::ListImage *image = list->Item(QString::fromLatin1(key)))
            return image->Picture().icon();
    return {};
}

void openFolderMenu(Form1 &form, QWidget *anchor, const StartMenu::LevelSpec &spec, const QString &title,
                    const QString &archiveCaption, bool archiveItems, bool below, const QIcon &picture)
{
    auto host = folderMenuHost(form);
    StartMenu::StartMenuWindow::openFolderMenu(*host, screenRect(anchor), spec, title, archiveCaption, archiveItems,
                                               below && anchor, picture);
}

QString shellFolder(quint32 root, const char *name)
{
    return Registry::readString(root, kShellFolders, QLatin1String(name));
}

StartMenu::LevelSpec specOf(const QString &path, const QString &common = QString(), bool merged = false)
{
    StartMenu::LevelSpec spec;
    spec.path = path;
    if (merged)
        spec.altPath = path + u'*' + common;
    return spec;
}

// The side frame's "Проекты" and "Архив".
void sideFolderMenu(Form1 &form, const char *button, bool archive)
{
    if (archive && archiveMissing(form))
        return;
    const QString root = archive ? form.state().ArcPrj : form.state().prj;
    openFolderMenu(form, form.button(QLatin1String(button)), specOf(root),
                   archive ? QStringLiteral("Архив законченных проектов") : QStringLiteral("Проекты"),
                   archive ? QStringLiteral("Восстановить из Архива") : QStringLiteral("Отправить в Архив"), true, false,
                   overlayPicture(form, archive ? "piccmdArch" : "piccmdPrj"));
}

// The toolbar's folder menus: projects, archive, desktop, Start Menu. A folder of the desktop or
// Start Menu opens in the view window's project with the menu's folder as the root of its way up.
void toolbarFolderMenu(Form1 &form, Forms::Button *b)
{
    const QString key = b->Key();
    QWidget *anchor = b->widget();
    if (key == QLatin1String("Projects_Navigate")) {
        openFolderMenu(form, anchor, specOf(form.state().prj), QStringLiteral("Проекты"), QStringLiteral("Отправить в Архив"), true, true,
                       overlayPicture(form, "piccmdPrj"));
    } else if (key == QLatin1String("Archives_Navigate")) {
        if (!archiveMissing(form))
            openFolderMenu(form, anchor, specOf(form.state().ArcPrj), QStringLiteral("Архив законченных проектов"),
                           QStringLiteral("Восстановить из Архива"), true, true, overlayPicture(form, "piccmdArch"));
    } else if (key == QLatin1String("Desktop")) {
        const QString desktop = shellFolder(Registry::HKEY_CURRENT_USER, "Desktop");
        StartMenu::LevelSpec spec = specOf(desktop, shellFolder(Registry::HKEY_LOCAL_MACHINE, "Common Desktop"), true);
        spec.parPath = form.state().DirPath;
        spec.rootDir = desktop;
        openFolderMenu(form, anchor, spec, QStringLiteral("Рабочий стол"), QStringLiteral("Отправить в Архив"), false, true,
                       listPicture(form, "Desktop"));
    } else {
        StartMenu::LevelSpec spec = specOf(StartMenu::UserStartMenu(), StartMenu::CommonStartMenu(), true);
        spec.parPath = form.state().DirPath;
        spec.rootDir = spec.path;
        openFolderMenu(form, anchor, spec, QStringLiteral("Главное меню"), QStringLiteral("Отправить в Архив"), false, true,
                       listPicture(form, "Start"));
    }
}

// "Archives": the view window to the archive root.
void toolbarArchives(Form1 &form)
{
    ShellState &st = form.state();
    if (st.DirRoot != st.ArcPrj)
        form.setDir1Root(st.ArcPrj);
    else if (cQuenta::instance().GetCurrentProjectFolder().isEmpty())
        form.Dir1_Change();
    Lvwscroll::instance().SetMaxColWidth(form.ListView1(1));
}

// "AddCurDirToWorkLst": the active panel's FTP site stored as an FTP work; else what the active
// panel (the view window or the right panel) shows, stored as a work of the current project; an
// FTP site in the other big panel is stored as an FTP work instead.
void toolbarAddWork(Form1 &form)
{
    ShellPanels &p = form.panels();
    const int n = form.Ind_listview;
    if (n >= 1 && n <= 4 && p.panel[size_t(n)].ftpConnected) {
        p.SaveFtpPanelAsWork(n);
        return;
    }
    // The other of the two big panels on an FTP site: its site is the work.
    const int other = n == 1 ? 4 : n == 4 ? 1 : 0;
    if (other && p.panel[size_t(other)].ftpConnected) {
        p.SaveFtpPanelAsWork(other);
        return;
    }
    if (n == 1 || n == 4)
        p.AddCurrentViewAsWork(n);
}

// The view window shows a work with folders for the right panel (the panels' "Work").
bool viewWorkHasOwnPanel(Form1 &form)
{
    bool ok = false;
    const int wn = form.state().WN.toInt(&ok);
    const auto &works = form.panels().Works;
    return ok && wn >= 0 && wn < works.size() && !works.at(wn).AddPaths.isEmpty();
}

// Runs the menu command of that name, when one stands behind it.
bool runMenuCommand(Form1 &form, const QString &name)
{
    if (const auto command = form.panels().MenuCommands.value(name)) {
        command();
        return true;
    }
    return false;
}

// "Перейти в родительский проект": the view window's ".." activated.
void upOneLevel(Form1 &form)
{
    Forms::ListView *lv = form.ListView1(1);
    for (int i = 1; i <= lv->ListItems().Count(); ++i)
        lv->ListItems().Item(i)->setSelected(false);
    if (Lvwscroll::instance().FindListitem(lv, QStringLiteral("DirUp"), QStringLiteral("..")) > 0)
        form.panels().ListView1_DblClick(1);
}

// "В корневой проект": refused while the view window shows the cache.
void toProjectsRoot(Form1 &form)
{
    ShellPanels &p = form.panels();
    if (p.panel[1].ieCache)
        return;
    ShellState &st = form.state();
    form.fold = form.fold_old = st.prj;
    st.Par_dir.clear();
    st.Root_dir.clear();
    st.WN = QStringLiteral("-1");
    st.Template = QStringLiteral("*.*");
    bool listed = false;
    if (st.DirRoot != st.prj) {
        form.setDir1Root(st.prj);
        listed = true;
    } else if (cQuenta::instance().GetCurrentProjectFolder().isEmpty()) {
        form.Dir1_Change();
        listed = true;
    }
    const QString cache = cQuenta::instance().PathAndSlash(st.prj) + QStringLiteral("Cache");
    if (QFileInfo::exists(WinPath::toNative(cache))) {
        p.Navigate3(cache, QString());
    } else {
        form.ListView1(3)->ListItems().Clear();
        form.ListView1(3)->setPicture(Forms::Picture());
    }
    if (!listed || !WinPath::samePath(st.DirPath, st.prj))
        form.setDir1Path(st.prj);
    Lvwscroll::instance().SetMaxColWidth(form.ListView1(1));
}

// "Обновить": every panel listed again.
void refreshAll(Form1 &form)
{
    ShellPanels &p = form.panels();
    ShellState &st = form.state();
    cQuenta &q = cQuenta::instance();
    // A panel in the cache view: the cache panels are loaded again, with what was visited meanwhile.
    if ((p.panel[1].ieCache || p.panel[4].ieCache) && p.cacheSource())
        p.cacheSource()->refresh(p.panel[1].ieCache ? 1 : 4);
    auto relist = [&p](int n) {
        const PanelState &ps = p.panel[size_t(n)];
        if (ps.ftpShown) {
            // The site is connected anew (either panel) and its remote folder listed again.
            FtpPanelSource::of(p).reconnect(n, {});
            p.AntiThreeDots(n);
            p.FindTwoDots(n);
            return;
        }
        if (ps.ieCache)
            return;  // listed with the cache panels above
        if (n == 1 && ps.packNumber > 0)
            p.NavigateInsMailPack(1);
        else
            p.SelectNavigate(n);
        p.AntiThreeDots(n);
        p.FindTwoDots(n);
    };
    relist(1);
    const QString appData = Registry::readString(Registry::HKEY_CURRENT_USER, kShellFolders, QStringLiteral("AppData"));
    const QString quick = q.PathAndSlash(appData) + QStringLiteral("Microsoft\\Internet Explorer\\Quick Launch");
    if (!appData.isEmpty() && folderExists(quick)) {
        p.Navigate2(quick, QString());
        p.AntiThreeDots(2);
    }
    const QString cache = q.PathAndSlash(st.DirPath) + QStringLiteral("Cache");
    if (!st.DirPath.isEmpty() && folderExists(cache)) {
        p.Navigate3(cache, QString());
        p.AntiThreeDots(3);
    }
    if (form.Frame2()->isVisibleTo(&form))
        relist(4);
}

// "Написать письмо автору": a new letter in the default format for the view window's project.
void letterToAuthor(Form1 &form)
{
    Perivo mail;
    mail.setAppPath(form.appPath());
    ShellPanels &p = form.panels();
    mail.NewLetter2(mail.GetDefaultDocType(), p.GetrProject(form.state().DirPath), CurPrj, p.IsInsArcPrj(), QString(),
                    0, ServiceLaunchers::AuthorAddress(), QStringLiteral("Tovrel"));
}

// Whether a new-project command of the menu "Новый" is refused: no current project, its item
// disabled, or the view window showing the cache view, an archive, an FTP site or a letter pack.
bool newProjectRefused(ShellPanels &p, const QString &item)
{
    if (cQuenta::instance().GetCurrentProjectFolder().isEmpty())
        return true;
    if (p.popMenu1() && p.popMenu1()->ItemExists(item) && !p.popMenu1()->Enabled(item))
        return true;
    const PanelState &ps = p.panel[1];
    return ps.ieCache || ps.ftpShown || ps.ftpConnected || ps.packNumber > 0 || p.GetArcFlag(1) != 0;
}

// "Родственный проект": a project chosen under the projects root, linked both ways with the view
// window's project through the link dialog.
void newRelative(Form1 &f)
{
    ShellPanels &p = f.panels();
    if (newProjectRefused(p, QStringLiteral("mnuProjNewRelative")))
        return;
    ShellState &st = f.state();
    // A project of the projects tree, from the root folder's own name on.
    QString inTree;
    if (!BrowseInRoot(QStringLiteral("Выбор Составного проекта"), st.prj, inTree, 0) || inTree.isEmpty())
        return;
    const QString chosen = PathInRoot(st.prj, inTree);
    // A folder typed outside the projects tree links nothing: said, not passed over.
    if (!WinPath::isAtOrUnder(chosen, st.prj)) {
        Boxes::MsgBox(QStringLiteral("Родственный проект выбирается в дереве проектов"), Boxes::vbExclamation);
        return;
    }
    const QString here = st.DirPath;
    const QVariantMap start = NewRelative::dialogArguments(here, chosen, st.prj);
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmRelativeProp"), start);
    if (!answer.value(QStringLiteral("OKFlag")).toBool())
        return;
    auto value = [&](const char *key) {
        const QString k = QLatin1String(key);
        return (answer.contains(k) ? answer.value(k) : start.value(k)).toString();
    };
    f.setMousePointer(11);
    const bool linked = NewRelative::link(here, st.prj, st.ArcPrj, value("txtName"), value("txtPath"), value("txtName2"),
                                          value("txtPath2")) == NewRelative::Outcome::Linked;
    // The view window shows the new link when it lists the project itself.
    if (linked && st.Path1.compare(st.DirPath, Qt::CaseInsensitive) == 0)
        p.SelectNavigate(1);
    f.setMousePointer(0);
}

void installMenus(Form1 &form)
{
    ShellPanels &p = form.panels();
    QPointer<Form1> window(&form);
    auto add = [&p, window](const char *name, std::function<void(Form1 &)> command) {
        p.MenuCommands.insert(QLatin1String(name), [window, command] {
            if (window)
                command(*window);
        });
    };
    auto guarded = [](const char *procedure, std::function<void(Form1 &)> command) {
        return [procedure, command](Form1 &f) {
            try {
                command(f);
            } catch (const Vb::VbError &e) {
                Boxes::moduleError(QStringLiteral("Form1.") + QLatin1String(procedure) + QStringLiteral("_click"), e.number(),
                                   e.description());
            }
        };
    };
    // "Проекты".
    add("Up", upOneLevel);
    add("Projects", toProjectsRoot);
    add("mnuViewFold", [](Form1 &f) {
        f.panels().Toolbar1_ButtonClick(QStringLiteral("Folders"));
        ToolbarClick(f, QStringLiteral("Folders"));
    });
    add("mnuProjRefresh", refreshAll);
    add("mnuProjNewRelative", newRelative);
    add("mnuProjNewPackage", [](Form1 &f) {
        if (!newProjectRefused(f.panels(), QStringLiteral("mnuProjNewPackage")))
            Boxes::Dialog(QStringLiteral("frmPackage"), {{QStringLiteral("folder"), f.state().DirPath}});
    });
    add("mnuProjNewWork", [](Form1 &f) {
        if (!newProjectRefused(f.panels(), QStringLiteral("mnuProjNewWork")))
            f.panels().NewWork();
    });
    // "Сервис".
    add("mnuProperties", [](Form1 &f) { f.AppProp(0); });
    add("mnuSrvRun", [](Form1 &) {
        const QString line = Boxes::InputBox(QStringLiteral("Введите строку для запуска Приложения или Открытия документа"),
                                             QStringLiteral("Запуск программы"));
        if (!line.trimmed().isEmpty() && ServiceLaunchers::RunCommandLine(line) <= 0)
            Boxes::MsgBox(QStringLiteral("Программа не найдена: ") + line.trimmed(), Boxes::vbCritical);
    });
    add("mnuSrvSorvik", [](Form1 &f) { ServiceLaunchers::StartSorvik(f.appPath()); });
    add("mnuSrvRecycle", [](Form1 &f) {
        const ShellState &st = f.state();
        const QString folder = ServiceLaunchers::RecycleFolder(f.Ind_listview, st.Path1, st.Path4,
                                                               f.panels().panel[4].altFolders.value_or(QStringList()));
        ServiceLaunchers::StartRecycle(f.appPath(), folder);
    });
    add("mnuSrvDirinfo", [](Form1 &f) {
        Boxes::Dialog(QStringLiteral("frmAboutPrj"), {{QStringLiteral("fPath"), cQuenta::instance().PathAndSlash(f.state().DirPath) +
                                                                                   QStringLiteral("dirinfo")},
                                                      {QStringLiteral("typeObject"), 0}});
    });
    add("mnuSrvAddrBookOrg", [](Form1 &f) {
        cAddressbook book;
        book.setAppPath(f.appPath());
        qint32 job = 0, organisation = 0, room = 0;
        book.SelectJobRoomOrg(&job, &organisation, &room, 0);
    });
    // "Помощь".
    add("mnuHelpTopics", [](Form1 &f) { ServiceLaunchers::ShowHelp(f.appPath(), QStringLiteral("Intro_1.htm")); });
    add("mnuHelpShortcut", guarded("mnuHelpShortcut", [](Form1 &f) {
            ServiceLaunchers::ShowHelp(f.appPath(), QStringLiteral("Keyboard.htm"));
        }));
    add("mnuHelpAbout", guarded("mnuHelpAbout", [](Form1 &f) {
            Boxes::Dialog(QStringLiteral("frmAbout"), {{QStringLiteral("appPath"), f.appPath()}});
        }));
    // The maker's page in the shell's own browser, whatever browser the settings choose; a step
    // that fails is reported and the next one follows.
    add("mnuHelpHomepage", [guarded](Form1 &f) {
        auto step = [&guarded, &f](std::function<void(Form1 &)> s) { guarded("mnuHelpHomepage", std::move(s))(f); };
        step([](Form1 &f) {
            if (Forms::Panel *command = f.StatusBar1()->Panels().Item(QStringLiteral("Command")))
                command->setText(QString());
        });
        step([](Form1 &f) { f.ProgressBar1()->setVisible(true); });
        step([](Form1 &) { WebCommands::ShowInDefaultWindow(ServiceLaunchers::HomePage()); });
        // The view window's page buttons let go, as the page shows elsewhere.
        step([](Form1 &f) {
            for (const char *key : {"HTML_PRJ", "Path1Visible"})
                f.setToolbarValue(QLatin1String(key), false);
            f.Toolbar1()->update();
        });
        QCoreApplication::processEvents();
    });
    add("mnuHelpLetter", letterToAuthor);
    p.UpdateMenuVisibility();
}

// A button whose menu command is not there is not shown, as its menu item is not.
void hideButtonsWithoutCommand(Form1 &form)
{
    Forms::ButtonCollection &buttons = form.Toolbar1()->Buttons();
    for (int i = 1; i <= buttons.Count(); ++i) {
        Forms::Button *b = buttons.Item(i);
        const MainToolbar::Entry *e = MainToolbar::find(b->Key());
        if (e && *e->command && !form.panels().MenuCommands.contains(QString::fromUtf8(e->command)))
            b->setVisible(false);
    }
}

// The folder menu of a panel row (Shift + right button): the first level of the menu window.
class PanelFolderMenus final : public PanelMenuFolder::Window {
public:
    explicit PanelFolderMenus(Form1 &form) : m_form(&form) {}
    QObject *open(const PanelMenuFolder::Level &level, int left, int top, bool below, int bottom) override
    {
        if (!m_form)
            return nullptr;
        StartMenu::LevelSpec spec;
        spec.path = level.path;
        if (!level.merged.isEmpty())
            spec.altPath = level.path + u'*' + level.merged.join(u'*');
        spec.templ = level.masks == QLatin1String("*.*") ? QString() : level.masks;
        spec.filesOnly = !level.subFolders;
        spec.parPath = level.parPath;
        spec.rootDir = level.rootDir;
        spec.indParW = level.work;
        auto host = folderMenuHost(*m_form);
        // Placed above the point first; from the upper half of the panel it stands below it.
        StartMenu::frmMenu *first = StartMenu::StartMenuWindow::openFolderMenu(
            *host, QRect(left, top, 1, 1), spec, level.title, QStringLiteral("Отправить в Архив"), false);
        if (!first)
            return nullptr;
        if (below)
            first->move(left, top);
        first->Big_frm(bottom);
        return first;
    }
    void close() override
    {
        if (StartMenu::frmMenu *first = StartMenu::StartMenuWindow::current())
            first->close();
    }

private:
    QPointer<Form1> m_form;
};

} // namespace

void ToolbarClick(Form1 &form, const QString &key)
{
    if (form.Ind_listview == 0)
        form.Ind_listview = 1;
    const MainToolbar::Entry *entry = MainToolbar::find(key);
    Forms::Button *b = form.Toolbar1()->Buttons().Exists(key) ? form.Toolbar1()->Buttons().Item(key) : nullptr;
    bool keep = entry && entry->kept == MainToolbar::Kept::Yes;
    try {
        if (!entry || !b) {
        } else if (*entry->command) {
            runMenuCommand(form, QString::fromUtf8(entry->command));
        } else if (key == QLatin1String("Exit")) {
            form.close();
            return;
        } else if (key == QLatin1String("Archives")) {
            if (archiveMissing(form))
                return;
            toolbarArchives(form);
        } else if (key == QLatin1String("Archives_Navigate") || key == QLatin1String("Projects_Navigate") ||
                   key == QLatin1String("Desktop") || key == QLatin1String("Start")) {
            if (key == QLatin1String("Archives_Navigate") && !folderExists(form.state().ArcPrj)) {
                archiveMissing(form);
                return;
            }
            toolbarFolderMenu(form, b);
        } else if (key == QLatin1String("AddCurDirToWorkLst")) {
            toolbarAddWork(form);
        } else if (key == QLatin1String("Dial-Up")) {
            ServiceLaunchers::StartConnections();
        } else if (key == QLatin1String("Work")) {
            // A work of the view window with folders of its own: the panels' handler showed or
            // hid them before. Otherwise the works editor opens while the right panel shows no
            // works, and a right panel showing works leaves them.
            if (!viewWorkHasOwnPanel(form)) {
                ShellPanels &p = form.panels();
                p.LeaveArchive(4);
                if (!form.Menus(QStringLiteral("mnuViewWork"))->Checked()) {
                    // A drive the right panel was given before is let go: the next work mode
                    // asks for a work.
                    form.wFlag = false;
                    p.OpenWorksEditor();
                    return;
                }
                // The works go off: an FTP site or the cache view of the right panel is left
                // first, so its session ends and its keys are the panel's own again.
                p.leaveSource(4);
                if (form.ListView1(1)->isVisibleTo(&form))
                    form.ListView1(1)->setFocus();
                p.mnuViewWork_Click();
                p.ListView1_Click(form.Ind_listview);
            }
            keep = true;
        } else if (key == QLatin1String("Folders")) {
            // The panels' own handler ran the chooser before.
            keep = true;
        }
    } catch (const Vb::VbError &e) {
        if (e.number() > 0 && e.number() != 364)
            Boxes::MsgBox(QStringLiteral("Ошибка в модуле Toolbar1_buttonClick ") + QStringLiteral("\r\n") + QString::number(e.number()) +
                              QStringLiteral("  ") + e.description(),
                          Boxes::vbCritical);
    }
    if (keep)
        recordPressedState(form, key);
    restorePressedStates(form);
}

void installCommands(Form1 &form)
{
    QPointer<Form1> window(&form);
    QObject::connect(form.Toolbar1(), &Forms::Toolbar::ButtonClick, &form, [window](Forms::Button *b) {
        if (window && b)
            ToolbarClick(*window, b->Key());
    });
    QObject::connect(form.button(QStringLiteral("Command2")), &Forms::CommandButton::Click, &form, [window] {
        if (window)
            sideFolderMenu(*window, "Command2", false);
    });
    QObject::connect(form.button(QStringLiteral("Command3")), &Forms::CommandButton::Click, &form, [window] {
        if (window)
            sideFolderMenu(*window, "Command3", true);
    });
    form.button(QStringLiteral("Command6"))->setToolTip(QStringLiteral("Завершение работы пользователя "));
    frmAbout::registerWindow();
    // The about window's links open in a new window of the shell's own browser.
    frmAbout::openAddress() = [](const QString &address) { Web::frmWebBrowser::open(address); };
    installMenus(form);
    form.panels().setFolderMenuWindow(std::make_shared<PanelFolderMenus>(form));
    QObject::connect(&form, &Forms::Form::Load, &form, [window] {
        if (window)
            hideButtonsWithoutCommand(*window);
    });
}

} // namespace ShellStartup
