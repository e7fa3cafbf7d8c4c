#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellHistory.h"

// The Works of the view window's folder in the menu "Правая" and opening one of them in the
// right panel; the items and the right panel's state come from Tovrel/works.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopMenu.h"
#include "Platform/Forms/Toolbar.h"
#include "Quenta/LAN.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/Form1Browse.h"
#include "Tovrel/panels/PanelProps.h"
#include "Tovrel/panels/PanelFileOp.h"
#include "Platform/Files/FileAttributes.h"
#include "Tovrel/panels/NewWorks.h"
#include "Tovrel/panels/PanelWorksMenu.h"
#include "Quenta/cQuenta.h"
#include "Quenta/windows/cSelectOption.h"

#include <QDir>
#include <QFileInfo>

void ShellPanels::Clear_mnuWorks()
{
    try {
        for (const char *name : {"mnuWork0", "line5", "mnuWorksClose"})
            m_form.Menus(QString::fromLatin1(name))->setVisible(false);
        if (mnuWorksList)
            mnuWorksList->clear();
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка №") + QString::number(e.number()) +
                          QStringLiteral(" в модуле Form1.Claer_mnuWorks \r\n") + e.description(),
                      Boxes::vbCritical);
    }
}

void ShellPanels::Works_mnu()
{
    Clear_mnuWorks();
    const QString folder = state().DirPath;
    const bool listed = !folder.isEmpty() && QFileInfo::exists(WinPath::toNative(Works::fileOf(folder)));
    if (listed)
        Works::Works_read(folder, Works);
    if (listed && !Works.isEmpty() && mnuWorksList) {
        for (const char *name : {"mnuWork0", "line5", "mnuWorksClose"})
            m_form.Menus(QString::fromLatin1(name))->setVisible(true);
        mnuWorksList->fill(WorksMenu::items(Works));
        // The work the right panel shows keeps its mark while its folder's menu is shown.
        bool ok = false;
        const int wn = state().WN4.toInt(&ok);
        if (ok && m_form.Chk_work && WinPath::samePath(state().Par_dir4, folder))
            mnuWorksList->checkOnly(wn);
    }
}

void ShellPanels::untickWorksMenu()
{
    if (mnuWorksList)
        mnuWorksList->checkOnly(-1);
}

void ShellPanels::mnuWorksList_Click(int index)
{
    if (index < 0 || index >= Works.size())
        return;
    ShellState &st = state();
    const WorksMenu::RightPanelWork r = WorksMenu::openInRightPanel(Works, index, st.DirPath, st.Par_dir4, st.Root_dir4);
    if (!r.disconnect.isEmpty())
        LAN().Disconnect(r.disconnect, false);
    setWorksCloseEnabled(true);
    m_form.Menus(QStringLiteral("mnuWorksClose"))->setEnabled(true);
    m_form.Chk_work = true;
    st.Path4 = r.Path4;
    st.Template4 = r.Template4;
    st.Par_dir4 = r.Par_dir4;
    st.Root_dir4 = r.Root_dir4;
    st.WN4 = r.WN4;
    st.WorkCaption = r.caption;
    PanelState &ps = panel[4];
    ps.altPath.clear();
    // An FTP site, the cache view or an archive the panel showed is left before the work is listed.
    leaveSource(4);
    m_form.Frame2()->setCaption(r.caption);
    ps.filter.ShowFolders = r.showFolders;
    ps.filter.UseTemplateForSubfolders = r.useTemplateForSubfolders;
    ps.filter.Template = r.filterTemplate;
    if (m_form.Ind_listview == 4 && m_form.Toolbar2() && m_form.Toolbar2()->Buttons().Exists(QStringLiteral("CloseFold")))
        m_form.Toolbar2()->Buttons().Item(QStringLiteral("CloseFold"))->setValue(r.showFolders ? Forms::Button::tbrPressed
                                                                                                : Forms::Button::tbrUnpressed);
    ps.altFolders = r.altFolders;
    if (m_form.Menus(QStringLiteral("mnuViewWork"))->Checked()) {
        if (!r.connect.isEmpty())
            LAN().Connect(r.connect);
        Navigate(r.Path4, r.Template4, 4, index + 1, QString(), ps.altFolders);
    } else {
        // The work view comes on and lists the work the state above names.
        if (!r.connect.isEmpty())
            LAN().Connect(r.connect);
        m_form.wFlag = true;
        mnuViewWork_Click();
        m_form.wFlag = false;
    }
    if (Forms::ListView *lv = list(4)) {
        Lvwscroll::instance().FindListitem(lv, QStringLiteral("DirUp"), QStringLiteral(".."));
        Lvwscroll::instance().SetMaxColWidth(lv);
    }
    if (mnuWorksList)
        mnuWorksList->checkOnly(index);
    st.WN4 = r.WN4;
    ps.statusText = ps.rootStatusText = r.caption;
}

void ShellPanels::closeWorkAdditionalPanel(int wn)
{
    // Only while the right panel still shows that work's additional folders.
    if (wn < 0 || wn >= Works.size() || !m_form.Frame2()->isVisibleTo(&m_form))
        return;
    const WorkEntry &w = Works.at(wn);
    const QStringList shown = panel[4].altFolders.value_or(QStringList());
    if (w.AddPaths.isEmpty() || shown.isEmpty() || !shown.first().startsWith(w.AddPaths.first(), Qt::CaseInsensitive))
        return;
    if (const auto close = MenuCommands.value(QStringLiteral("mnuWorksClose")))
        close();
}

void ShellPanels::Toolbar1_ButtonClick(const QString &key)
{
    ShellState &st = state();
    if (key == QLatin1String("Work")) {
        // Shows the right-panel folders of the work the view window shows, or hides them.
        bool ok = false;
        const int wn = st.WN.toInt(&ok);
        if (!ok || wn < 0 || wn >= Works.size())
            return;
        const WorkEntry w = Works.at(wn);
        if (w.AddPaths.isEmpty())
            return;
        const QStringList shown = panel[4].altFolders.value_or(QStringList());
        const bool open = m_form.Frame2()->isVisibleTo(&m_form) && m_form.Chk_work && !shown.isEmpty() &&
                          shown.first().startsWith(w.AddPaths.first(), Qt::CaseInsensitive);
        if (open) {
            if (const auto close = MenuCommands.value(QStringLiteral("mnuWorksClose")))
                close();
        } else {
            openWorkAdditionalPanel(w);
        }
    } else if (key == QLatin1String("Folders")) {
        // A composite project chosen in the folder browser over the view window's tree opens in
        // the view window.
        cQuenta &q = cQuenta::instance();
        const QString current = q.GetCurrentProjectFolder();
        QString root = st.DirRoot.isEmpty() ? st.prj : st.DirRoot;
        // Without a current project the user says which tree it lies in first.
        if (current.isEmpty()) {
            cSelectOption pick;
            pick.Imagelist = SmallImages(1);
            pick.Prompt = QStringLiteral("Где находится Составной проект:");
            pick.AddOption(QStringLiteral("Внутри Проектного дерева"), QStringLiteral("Prj"));
            pick.AddOption(QStringLiteral("В Архиве законченных проектов"), QStringLiteral("ArcPrj"));
            pick.Show(1, &m_form, float(m_form.Width() / 2 - m_form.Left()), float(m_form.Height() / 2 - m_form.Top()));
            if (pick.Cancel || pick.Value < 1)
                return;
            root = pick.Value == 1 ? q.GetProjectsRoot() : q.GetArchiveProjectsRoot();
        }
        // The current project from the root folder's own name on; the browser's filter buttons
        // become the view window's filter when it is confirmed.
        QString parent = root;
        parent = q.Dir_parent(parent);
        QString chosen = current.isEmpty() ? QString() : q.Rel_Path(current, parent);
        if (!BrowseInRoot(QStringLiteral("Выбор Составного проекта"), root, chosen, 1, &panel[1].filter) || chosen.isEmpty())
            return;
        const QString picked = PathInRoot(root, chosen);
        if (!QFileInfo(WinPath::toNative(picked)).isDir()) {
            Boxes::MsgBox(QStringLiteral("Путь \r\n") + picked + QStringLiteral("\r\nне найден!"), Boxes::vbCritical);
            return;
        }
        // The view window shows the project itself: no work, every file.
        st.Par_dir.clear();
        st.WN = QStringLiteral("-1");
        st.Template = QStringLiteral("*.*");
        history().History_clear(st.history.HistoryStep(1) + 1, 1);
        st.DirRoot = root;
        dirSetPath(picked);
        FindTwoDots(1);
    }
}

namespace {

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(WinPath::toNative(path)).isDir();
}

// The work the properties window gave back, appended to the folder's work.lst; false when
// cancelled or refused.
bool appendAnswered(const QString &folder, WorkEntry &w, const QVariantMap &offer)
{
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmWorkProp"), offer);
    if (!PanelProps::applyWorkDialog(answer, w))
        return false;
    const QString bad = Works::UnwritableField(w);
    if (!bad.isEmpty()) {
        Boxes::MsgBox(QStringLiteral("Рабочий каталог не сохранён: в списке Рабочих каталогов нельзя записать ") + bad +
                          QStringLiteral(" (запятые в имени и путях, знаки * и ? в путях недопустимы)"),
                      Boxes::vbCritical);
        return false;
    }
    Works::WorksAppend(folder, {w});
    return true;
}

} // namespace

bool ShellPanels::NewWork()
{
    ShellState &st = state();
    try {
        QString title = QStringLiteral("Выбор Рабочего каталога");
        const QString folder = BrowseForFolder(0, title, 0, QString(), 0, false, nullptr);
        if (folder.isEmpty())
            return false;
        WorkEntry w = NewWorks::fromFolder(folder, isFolder);
        if (!appendAnswered(st.DirPath, w, PanelProps::workDialog(w)))
            return false;
        st.Path4 = folder;
        m_form.Frame2()->setCaption(w.Name);
        Works_mnu();
        if (st.Par_dir.isEmpty()) {
            st.WN = QStringLiteral("-1");
            st.Template = QStringLiteral("*.*");
            Navigate(st.DirPath, QStringLiteral("*.*"), 1, 0, QString(), std::nullopt);
            Lvwscroll::instance().SetMaxColWidth(list(1));
            const QVariant tag(int(Works.size()));
            Lvwscroll::instance().FindListitem(list(1), QStringLiteral("Work"), w.Name, &tag);
        }
        return true;
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка № ") + QString::number(e.number()) + QStringLiteral(" в пп NewWork\r\n") +
                          e.description(),
                      Boxes::vbCritical);
        return false;
    }
}

void ShellPanels::AddCurrentViewAsWork(int index)
{
    ShellState &st = state();
    const PanelState &ps = panel[size_t(index == 4 ? 4 : 1)];
    NewWorks::View v;
    v.panel = index;
    v.projectFolder = st.DirPath;
    v.path1 = st.Path1;
    v.path4 = st.Path4;
    v.alt1 = panel[1].altFolders.value_or(QStringList());
    v.alt4 = panel[4].altFolders.value_or(QStringList());
    v.rightVisible = m_form.Frame2()->isVisibleTo(&m_form);
    v.parentSet = !st.Par_dir.isEmpty();
    v.tmpl = ps.filter.Template.isEmpty() ? QStringLiteral("*.*") : ps.filter.Template;
    v.showFolders = ps.filter.ShowFolders;
    v.useTemplateForSubfolders = ps.filter.UseTemplateForSubfolders;
    v.template4 = st.Template4;
    std::optional<WorkEntry> w = NewWorks::fromView(v, isFolder);
    if (!w)
        return;
    QVariantMap offer = PanelProps::workDialog(*w);
    // With the right frame hidden the right panel gets no masks of its own: it takes the main ones.
    offer[QStringLiteral("LvwTemplates2")] = v.rightVisible ? QVariant(v.template4) : QVariant();
    try {
        if (!appendAnswered(st.DirPath, *w, offer))
            return;
    } catch (const Vb::VbError &e) {
        Boxes::moduleError(QStringLiteral("AddCurrentViewAsWork "), e.number(), e.description());
        return;
    }
    Works_mnu();
    if (index == 4 && st.Par_dir.isEmpty()) {
        Navigate(st.DirPath, QStringLiteral("*.*"), 1, 0, QString(), std::nullopt);
        const QVariant tag(int(Works.size()));
        Lvwscroll::instance().FindListitem(list(1), QStringLiteral("Work"), w->Name, &tag);
    }
}

void ShellPanels::mnuWorksEdit_Click()
{
    if (cQuenta::instance().GetCurrentProjectFolder().isEmpty())
        return;
    OpenWorksEditor();
}

void ShellPanels::OpenWorksEditor()
{
    try {
        Boxes::Dialog(QStringLiteral("frmWork"), {{QStringLiteral("Path"), state().DirPath}});
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка в модуле mnuWorksEdit_Click \r\n") + QString::number(e.number()) + QLatin1Char(' ') +
                      e.description());
    }
}

void ShellPanels::mnuProjNewFolder_Click()
{
    // A composite project in the view window's folder: the folder (its typed name as display
    // name when the disk cannot carry it), a hidden Cache folder, and its comments in dirinfo.
    ShellState &st = state();
    const PanelState &ps = panel[1];
    if (!m_form.Menus(QStringLiteral("mnuProjNewFolder"))->Enabled() || ps.ieCache || ps.ftpShown || ps.packNumber > 0 ||
        GetArcFlag(1) != 0 || st.DirPath.isEmpty())
        return;
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("InputNameAndComments"),
                                             {{QStringLiteral("caption"), QStringLiteral("Создание Составного Проекта")},
                                              {QStringLiteral("nameLabel"), QStringLiteral("Введите имя составного проекта")},
                                              {QStringLiteral("commentsLabel"), QStringLiteral("Комментарии")},
                                              {QStringLiteral("picture"), QStringLiteral("CloseFold")}});
    const QString typed = answer.value(QStringLiteral("name")).toString().trimmed();
    if (answer.value(QStringLiteral("result")).toInt() != 1 || typed.isEmpty())
        return;
    cQuenta &q = cQuenta::instance();
    QString disk = typed;
    q.ReplNotAllowedSymb(disk);
    // The new folder's path; a name that cleans to nothing names the view folder itself.
    const QString folder = q.PathAndSlash(st.DirPath) + disk;
    const QFileInfo there(WinPath::toNative(folder));
    try {
        if (disk.isEmpty() || there.isDir()) {
            Boxes::MsgBox(QStringLiteral("Составной проект с именем ") + folder +
                              QStringLiteral(" уже существует! Выберите другое имя"),
                          Boxes::vbCritical);
            return;
        }
        // A file of that name: the folder cannot be made.
        if (there.exists())
            Vb::raise(Vb::errPathFileAccess, QStringLiteral("Не удаётся создать папку ") + folder);
        QString shown, project;
        switch (PanelFileOp::makeCompoundProject(st.DirPath, typed, answer.value(QStringLiteral("comments")).toString(),
                                                 &shown, &project)) {
        case PanelFileOp::NewFolder::NoName:
        case PanelFileOp::NewFolder::Exists:
            return;
        case PanelFileOp::NewFolder::Made: break;
        }
        history().History_clear(st.history.HistoryStep(1) + 1, 1);
        // The new project itself, not a work or special folder of the one it was made in.
        st.Par_dir.clear();
        dirSetPath(project);
        FindTwoDots(1);
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка № ") + QString::number(e.number()) + QStringLiteral("в пп mnuProjNewFolder ") +
                      QStringLiteral("\r\n") + e.description());
    }
}
