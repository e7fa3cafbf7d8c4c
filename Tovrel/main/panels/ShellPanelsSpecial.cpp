// Special folders in the panels, the folders chosen for the view window and the right panel, the
// clipboard's and the folder view's items, and the context items that forward to the panels' own
// handlers.

#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellClipboard.h"
#include "Tovrel/panels/PanelSource.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopMenu.h"
#include "Platform/Forms/PopupMenu.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/archives/windows/PanelArchives.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/Form1Browse.h"
#include "Tovrel/panels/PanelSpecial.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"

#if defined(TOVREL_HAS_BROWSER)
#include "Tovrel/dialogs/modLAN.h"
#endif

#include <QFileInfo>

namespace {


bool isDir(const QString &winPath)
{
    return !winPath.isEmpty() && QFileInfo(WinPath::toNative(winPath)).isDir();
}

void moduleError(const QString &where, const Vb::VbError &e)
{
    Boxes::MsgBox(QStringLiteral("Ошибка в модуле ") + where + QStringLiteral("\r\n") + QString::number(e.number()) +
                      QStringLiteral("  ") + e.description(),
                  Boxes::vbCritical);
}

// Runs the steps of a command one by one: a VB error a step raises is reported as an error of
// the named procedure, and the next step still runs.
auto reportingAs(const QString &procedure)
{
    return [procedure](auto &&step) {
        try {
            step();
        } catch (const Vb::VbError &e) {
            if (e.number() > 0)
                moduleError(procedure, e);
        }
    };
}

// The place the folder picker gave, split at an archive file in its path.
PanelSpecial::Chosen chosenPlace(const QString &picked)
{
    return PanelSpecial::choose(picked, [](const QString &file) {
        return PanelRows::isArchiveExtension(QFileInfo(WinPath::toNative(file)).suffix());
    });
}

} // namespace

void ShellPanels::connectClipboard()
{
    PopMenu2Commands.insert(QStringLiteral("mnuPopCopy"), [this] { clipboard().mnuPopCopy_click(); });
    PopMenu2Commands.insert(QStringLiteral("mnuPopPaste"), [this] { clipboard().mnuPopPaste(); });
    PopMenu2Commands.insert(QStringLiteral("mnuPopOpenInWebBrowser"), [this] { mnuPopOpenInWebBrowser_Click(); });
    PopMenu2Commands.insert(QStringLiteral("mnuPopFoldView"), [this] { mnuPopFoldView_Click(); });
    MenuCommands.insert(QStringLiteral("mnuFoldView"), [this] {
        try {
            mnuPopFoldView_Click();
        } catch (const Vb::VbError &e) {
            Boxes::MsgBox(QStringLiteral("Ошибка в модуле Form1.mnuFoldView_click \r\n") + QString::number(e.number()) +
                              QStringLiteral("  ") + e.description(),
                          Boxes::vbCritical);
        }
    });
    for (const PanelSpecial::Item &item : PanelSpecial::items()) {
        const QString menu = item.menu;
        MenuCommands.insert(menu, [this, menu] { ShowSpecialFolder(menu); });
    }
    MenuCommands.insert(QStringLiteral("mnuRightOpenFold"), [this] { mnuRightOpenFold_Click(); });
    MenuCommands.insert(QStringLiteral("mnuLeftOpenFolder"), [this] { mnuLeftOpenFolder_Click(); });
}

// ---- Special folders, the chosen folder ----------------------------------------------------------

void ShellPanels::ShowSpecialFolder(const QString &menu)
{
    const PanelSpecial::Item *item = PanelSpecial::itemOf(menu);
    if (!item)
        return;
    ShellState &st = state();
    const PanelSpecial::Folders f = PanelSpecial::foldersOf(*item, PanelSpecial::registryValue);
    Lvwscroll &lvs = Lvwscroll::instance();
    if (item->panel == 1) {
        PanelState &ps = panel[1];
        ps.altPath.clear();
        ps.altFolders = f.alt;
        st.Root_dir = f.folder;
        st.Par_dir = st.DirPath;
        st.Path1 = f.folder;
        st.WN = QStringLiteral("-1");
        PanelSpecial::resetFilter(ps.filter);
        st.Template = QStringLiteral("*.*");
        if (m_form.Ind_listview != 4)
            Toolbar2_init(1);
        // An FTP site or the cache view of the panel is left; the folder is listed in its place.
        leaveSource(1);
        Navigate(st.Path1, QStringLiteral("*.*"), 1, 0, ps.altPath, ps.altFolders);
        lvs.SetMaxColWidth(list(1));
        lvs.FindListitem(list(1), QStringLiteral("DirUp"), QStringLiteral(".."));
        ps.rootStatusText = ps.statusText = item->title;
        SetStatusText(QStringLiteral("Status"), item->title);
        return;
    }
    PanelState &ps = panel[4];
    if (item->quickLaunch && !isDir(f.folder))
        return;
    if (!item->quickLaunch)
        ps.altPath.clear();
    ps.altFolders = f.alt;
    setWorksCloseEnabled(true);
    m_form.Chk_work = true;
    st.Path4 = f.folder;
    st.Root_dir4 = f.folder;
    st.Par_dir4 = st.DirPath;
    if (!item->quickLaunch) {
        st.Template4 = QStringLiteral("*.*");
        PanelSpecial::resetFilter(ps.filter);
    } else {
        // Quick Launch keeps the panel's template: files and folders shown, hidden ones not.
        ps.filter.ShowFiles = true;
        ps.filter.ShowFolders = true;
        ps.filter.ShowHidden = false;
    }
    if (m_form.Ind_listview == 4)
        Toolbar2_init(4);
    m_form.Frame2()->setCaption(item->title);
    st.WN4 = QStringLiteral("-1");
    // An FTP site, the cache view or an archive of the panel is left first; leaving the cache
    // view lists the panel's own place with its template, as the cache view does.
    const bool fromCache = leaveSource(4);
    Forms::Menu *viewWork = m_form.Menus(QStringLiteral("mnuViewWork"));
    bool leftCacheView = false;
    if (viewWork && !viewWork->Checked()) {
        m_form.wFlag = true;
        mnuViewWork_Click();
        m_form.wFlag = false;
    } else if (fromCache) {
        SelectNavigate(4);
        leftCacheView = true;
    } else {
        Navigate(st.Path4, QStringLiteral("*.*"), 4, 0, item->quickLaunch ? QString() : ps.altPath,
                 item->quickLaunch ? ShellHelpers::PathCollection(QStringList()) : ps.altFolders);
    }
    // Leaving the cache view names the folder it lists in the frame; the status keeps the title.
    m_form.Frame2()->setCaption(leftCacheView ? st.Path4 : item->title);
    untickWorksMenu();
    m_form.Form_Resize();
    ps.statusText = ps.rootStatusText = item->title;
    ListView1_Click(m_form.Ind_listview);
    lvs.SetMaxColWidth(list(4));
    lvs.FindListitem(list(4), QStringLiteral("DirUp"), QStringLiteral(".."));
}

void ShellPanels::mnuRightOpenFold_Click()
{
    ShellState &st = state();
    PanelState &ps = panel[4];
    Lvwscroll &lvs = Lvwscroll::instance();
    const auto trapped = reportingAs(QStringLiteral("Form1.mnuRightOpenFolder "));
    QString title = QStringLiteral("Выберите папку для просмотра в Правой панели");
    panelFiltr chosenFilter = ps.filter;
    const QString picked = BrowseForFolder(0, title, 0, QString(), 4, true, &chosenFilter);
    if (!picked.isEmpty()) {
        const PanelSpecial::Chosen chosen = chosenPlace(picked);
#if defined(TOVREL_HAS_BROWSER)
        // The network connection of the previous root goes without a question.
        if (st.Root_dir4.startsWith(QLatin1String("\\\\")))
            trapped([&] { modLAN::Disconnect(st.Root_dir4, false); });
#endif
        if (chosen.folder.isEmpty()) {
            Boxes::MsgBox(QStringLiteral("Путь \r\n") + picked + QStringLiteral("\r\nне найден!"), Boxes::vbCritical);
        } else {
            ps.filter = chosenFilter;
            trapped([&] {
                st.Path4 = chosen.folder;
                st.Root_dir4 = chosen.folder;
                st.Par_dir4 = st.DirPath;
            });
            trapped([&] {
                setWorksCloseEnabled(true);
                m_form.Chk_work = true;
                st.Template4 = ps.filter.Template.isEmpty() ? QStringLiteral("*.*") : ps.filter.Template;
                ps.altPath.clear();
                ps.altFolders = QStringList();
                m_form.Frame2()->setCaption(st.Path4);
                st.WN4 = QStringLiteral("-1");
            });
            trapped([&] {
                // The FTP site's session ends (QUIT) and the cache view or an archive is left
                // before the chosen folder is listed; leaving the cache view lists it with the
                // chosen template, as the cache view does.
                const bool fromCache = leaveSource(4);
                Forms::Menu *viewWork = m_form.Menus(QStringLiteral("mnuViewWork"));
                if (viewWork && !viewWork->Checked()) {
                    m_form.wFlag = true;
                    mnuViewWork_Click();
                    m_form.wFlag = false;
                } else if (fromCache) {
                    SelectNavigate(4);
                } else {
                    Navigate(st.Path4, st.Template4, 4, 0, QString(), ShellHelpers::PathCollection(QStringList()));
                }
            });
            untickWorksMenu();
            // Showing the hidden panel may have titled its frame otherwise.
            m_form.Frame2()->setCaption(st.Path4);
            ps.statusText = ps.rootStatusText = st.Path4;
            if (!chosen.archiveFile.isEmpty())
                trapped([&] {
                    PanelArchives &a = archives();
                    if (a.OpenArchiveFile(4, chosen.archiveFile, PanelSpecial::archiveTitle(chosen.archiveFile), chosen.inner)) {
                        ps.arcMode = true;
                        m_arcPlace[4] = chosen.archiveFile;
                    }
                });
        }
    }
    if (Forms::ListView *lv = list(4)) {
        lvs.SetMaxColWidth(lv);
        lvs.FindListitem(lv, QStringLiteral("DirUp"), QStringLiteral(".."));
    }
}

void ShellPanels::mnuLeftOpenFolder_Click()
{
    ShellState &st = state();
    PanelState &ps = panel[1];
    Lvwscroll &lvs = Lvwscroll::instance();
    const auto trapped = reportingAs(QStringLiteral("Form1.mnuLeftOpenFolder "));
    QString title = QStringLiteral("Выберите папку для просмотра в Окне Просмотра");
    panelFiltr chosenFilter = ps.filter;
    const QString picked = BrowseForFolder(0, title, 0, QString(), 1, true, &chosenFilter);
    if (picked.isEmpty())
        return;
#if defined(TOVREL_HAS_BROWSER)
    if (st.Root_dir.startsWith(QLatin1String("\\\\")))
        trapped([&] { modLAN::Disconnect(st.Root_dir, false); });
#endif
    const PanelSpecial::Chosen chosen = chosenPlace(picked);
    if (chosen.folder.isEmpty()) {
        Boxes::MsgBox(QStringLiteral("Путь \r\n") + picked + QStringLiteral("\r\nне найден!"), Boxes::vbCritical);
        return;
    }
    ps.filter = chosenFilter;
    Forms::ListView *lv = list(1);
    auto selectDotDot = [&] {
        if (lv) {
            lvs.SetMaxColWidth(lv);
            lvs.FindListitem(lv, QStringLiteral("DirUp"), QStringLiteral(".."));
        }
    };
    trapped([&] {
        st.Path1 = chosen.folder;
        st.Par_dir = st.DirPath;
        st.Root_dir = chosen.folder;
        if (st.Root_dir.size() == 3 && st.Root_dir.endsWith(u'\\'))
            st.Root_dir.chop(1);
        ps.altPath.clear();
        ps.altFolders = QStringList();
        st.WN = QStringLiteral("-1");
        // The FTP site's session ends (QUIT) and the cache view or an archive is left first.
        leaveSource(1);
        st.Template = ps.filter.Template.isEmpty() ? QStringLiteral("*.*") : ps.filter.Template;
        Navigate(st.Path1, st.Template, 1, 0, QString(), ShellHelpers::PathCollection(QStringList()));
    });
    selectDotDot();
    ps.statusText = ps.rootStatusText = chosen.folder;
    SetStatusText(QStringLiteral("Status"), ps.statusText);
    if (!chosen.archiveFile.isEmpty())
        trapped([&] {
            PanelArchives &a = archives();
            if (a.OpenArchiveFile(1, chosen.archiveFile, PanelSpecial::archiveTitle(chosen.archiveFile), chosen.inner)) {
                ps.arcMode = true;
                m_arcPlace[1] = chosen.archiveFile;
            }
            selectDotDot();
        });
}

// ---- Folder view settings and the forwarding context items ----------------------------------------

void ShellPanels::mnuPopFoldView_Click()
{
    const int n = m_form.Ind_listview;
    if (n == 0) {
        Boxes::MsgBox(QStringLiteral("Выберите папку для просмотра свойств!"));
        return;
    }
    const QString folder = Get_Path2(n);
    const PanelState &ps = panel[size_t(n)];
    if (ps.ieCache || GetArcFlag(n) != 0 || ps.ftpShown)
        return;
    if (n != 3 && !isDir(folder))
        return;
    FolderView();
}

void ShellPanels::mnuPopOpenInWebBrowser_Click()
{
    int key = 13, shift = 4;
    ListView1_KeyDown(m_form.Ind_listview, key, shift);
}
