/*
 * Turns a click on a folder row, a work, a drive or the web archive into a new listing in panel 1
 * or panel 4. The shared ShellState (paths, roots, templates) and the panel's filter and folder
 * lists are set first, Navigate or the Dir1 folder model then lists from them, and last the row of
 * the place just left is selected. In panel 1 a non-empty Par_dir marks a view with a root of its
 * own, where ".." stops at Root_dir and then returns to Par_dir; with an empty one the view
 * follows the project tree through DirPath. Drive menus are built once by DiskLst and end in
 * prepNavigate. Commands bound to a current project are switched here too.
 */
#include "Tovrel/panels/WorksMenu.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellHistory.h"

// The activation of place rows, project-bound commands, re-listing, the drive menus and the
// web-site archive view; the history itself is ShellHistory's.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/LAN.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cOptions.h"
#include "Quenta/cPath.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelSource.h"
#include "Tovrel/panels/PanelDrives.h"
#include "Tovrel/panels/PanelNav.h"
#include "Tovrel/panels/PanelOpen.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"

#include <QFileInfo>
#include <optional>

namespace {

using PanelRows::isArchiveExtension;
using PanelRows::isFolderKind;
using PanelRows::numberOf;
using PanelRows::subText;

// Read below HKEY_CURRENT_USER by SelectNavigate, which takes the AppData value from it.
const QString kShellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

// Takes a path in Windows form and converts it for the host before asking. An empty path or one
// that names a file gives false.
bool folderExists(const QString &winPath)
{
    return !winPath.isEmpty() && QFileInfo(WinPath::toNative(winPath)).isDir();
}

// Compares the whole text without regard to case, so "C:\Docs" and "c:\docs" match but "C:\Docs"
// and "C:\Docs\" do not. Where a trailing backslash may differ, put both sides through
// PathAndSlash first.
bool same(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// The name of the last component of a folder path.
QString lastName(QString path)
{
    // Stopping at three characters keeps a drive root whole. "C:\Docs\" is cut to "C:\Docs" and
    // gives "Docs", while "C:\" stays as it is and gives an empty name.
    while (path.size() > 3 && path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    // Without a backslash lastIndexOf gives -1, so the cut starts at 0 and the whole text is
    // returned.
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

// A missing toolbar or an unknown key is passed over, so callers need not check which buttons the
// toolbar holds.
void pressButton(Forms::Toolbar *tb, const char *key, bool pressed)
{
    if (tb && tb->Buttons().Exists(QString::fromLatin1(key)))
        tb->Buttons().Item(QString::fromLatin1(key))->setValue(pressed ? Forms::Button::tbrPressed : Forms::Button::tbrUnpressed);
}

// The first item from `from` on whose text is `text` and that `fits`; nullptr when none.
template <class Fits>
Forms::ListItem *findItem(Forms::ListView *lv, const QString &text, Fits fits)
{
    // Rows count from 1, so the loop runs up to and including n.
    const int n = lv->ListItems().Count();
    for (int i = 1; i <= n; ++i) {
        Forms::ListItem *it = lv->ListItems().Item(i);
        if (it->Text() == text && fits(it))
            return it;
    }
    return nullptr;
}

// An activated folder row shows an open folder until its panel is listed again; a row still in
// the list when the activation ends (nothing was listed) gets its own picture back.
class OpenFolderRow {
public:
    // The row's own picture is saved before it is replaced. The repaint is immediate because the
    // listing that follows runs in the same call, before the event loop could paint the row.
    OpenFolderRow(ShellPanels &panels, int n, Forms::ListView *lv, Forms::ListItem *item)
        : m_lv(lv), m_kind(item->Icon())
    {
        panels.Listview_NewIcon(n, item->Index(), QStringLiteral("OpenFold"));
        lv->repaint();
    }
    // Rows are searched by picture instead of through a kept item pointer, since a listing done in
    // the meantime may have removed the item. After such a listing the loop normally finds no row
    // to restore.
    ~OpenFolderRow()
    {
        for (Forms::ListItem *it : m_lv->ListItems())
            if (it->Icon() == QLatin1String("OpenFold")) {
                it->setIcon(m_kind);
                it->setSmallIcon(m_kind);
                it->setDisplayedImage(0);
            }
    }

private:
    Forms::ListView *m_lv;
    QString m_kind;
};

// The old selection is dropped first so that one row stays marked, and the new row is scrolled
// into view. The item must not be null.
void selectOnly(Forms::ListView *lv, Forms::ListItem *item)
{
    if (Forms::ListItem *old = lv->SelectedItem())
        old->setSelected(false);
    lv->setSelectedItem(item);
    item->setSelected(true);
    item->EnsureVisible();
}

} // namespace

void ShellPanels::History_clear(int start, int index)
{
    history().History_clear(start, index);
}

// ---- The view window's folder model ---------------------------------------------------------

// Dir1.Root = root; true when the folder changed (the change lists panel 1).
bool ShellPanels::dirSetRoot(const QString &root)
{
    // The folder model is a temporary built on the state's DirRoot and DirPath, with Dir1_Change
    // as its callback. A true result tells the caller that panel 1 has been listed already and
    // needs no second listing.
    ShellState &st = state();
    return PanelNav::FolderModel(st.DirRoot, st.DirPath, [this] { m_form.Dir1_Change(); }).setRoot(root);
}

// Dir1.Path = path; true when the folder changed.
bool ShellPanels::dirSetPath(const QString &path)
{
    ShellState &st = state();
    return PanelNav::FolderModel(st.DirRoot, st.DirPath, [this] { m_form.Dir1_Change(); }).setPath(path);
}

// ---- Re-listing and the profile folder ------------------------------------------------------

void ShellPanels::SelectNavigate(int index)
{
    // Lists a panel again at the place it already shows. Panels 1 and 4 repeat their stored path
    // and template; panels 2 and 3 have fixed places, worked out anew each time.
    ShellState &st = state();
    cQuenta &q = cQuenta::instance();
    switch (index) {
    case 1:
    case 4: {
        PanelState &ps = panel[index];
        // An unset list is made an empty one first, so Navigate gets a list here and not
        // std::nullopt.
        if (!ps.altFolders)
            ps.altFolders = QStringList();
        // The stored number counts from 0 with -1 for none, while Navigate takes it from 1 with 0
        // for none: "-1" is passed as 0 and "2" as 3.
        if (index == 1)
            Navigate(st.Path1, st.Template, 1, numberOf(st.WN) + 1, ps.altPath, ps.altFolders);
        else
            Navigate(st.Path4, st.Template4, 4, numberOf(st.WN4) + 1, ps.altPath, ps.altFolders);
        break;
    }
    case 2: {
        const QString appData = QuentaSettings::RegReadString(Registry::HKEY_CURRENT_USER, kShellFolders, QStringLiteral("AppData"));
        Navigate2(q.PathAndSlash(appData) + QStringLiteral("Microsoft\\Internet Explorer\\Quick Launch"), QStringLiteral("*.*"));
        break;
    }
    case 3:
        Navigate3(q.PathAndSlash(st.DirPath) + QStringLiteral("Cache"), QStringLiteral("*.*"));
        break;
    // Any other index leaves before the column width is set, so list() is not asked for a panel
    // that was not listed.
    default:
        return;
    }
    Lvwscroll::instance().SetMaxColWidth(list(index));
}

// True when exactly one of the two views is view 0: going from 0 to 3 needs a new listing, going
// from 2 to 3 does not. A view number outside 0 to 3 gives false.
bool ShellPanels::IsNavigateNeeded(int oldView, int newView) const
{
    if (oldView < 0 || oldView > 3 || newView < 0 || newView > 3)
        return false;
    // The listings take one image size: 32 pixels for the icon view, 16 for the others.
    return (oldView == 0) != (newView == 0);
}

QString ShellPanels::GetPrivatePath() const
{
    // When the profile folder is the Windows folder itself, the application's folder is used in
    // its place. Both sides get a closing backslash before the comparison, so its presence in one
    // of them does not matter.
    const QString profile = QuentaSettings::GetProfileFolder();
    if (Vb::TextEquals(QuentaSettings::AddSlash(QuentaSettings::GetWinDir()), QuentaSettings::AddSlash(profile)))
        return m_form.appPath();
    return profile;
}

// ---- Commands offered only with a current project -------------------------------------------

void ShellPanels::CorrectMnNew()
{
    // The items are greyed as long as the current project folder is empty. A name that the form
    // has no menu for is skipped.
    const bool P = !cQuenta::instance().GetCurrentProjectFolder().isEmpty();
    for (const char *name : {"mnuProjNewFolder", "mnuProjNewWork", "mnuProjNewFTPWork", "mnuProjNewRelative", "mnuProjNewPackage"})
        if (Forms::Menu *m = m_form.Menus(QString::fromLatin1(name)))
            m->setEnabled(P);
}

void ShellPanels::EnableItems()
{
    const bool P = !cQuenta::instance().GetCurrentProjectFolder().isEmpty();
    for (const char *name : {"mnuAppAddtoCash", "mnuSrvSubprj", "mnuAppAdd", "mnuSrvDirinfo", "mnuWorksEdit", "mnuRighAddCurWork"})
        if (Forms::Menu *m = m_form.Menus(QString::fromLatin1(name)))
            m->setEnabled(P);
    // The popup menu may not exist yet. IndexForKey counts from 1 and its 0 means that the key is
    // absent, so such an item is skipped instead of being set at a wrong place.
    if (PopMenu2) {
        for (const char *key : {"mnuPopFoldView", "mnuPopPaste", "mnuPopOpenInWebBrowser"})
            if (const int i = PopMenu2->IndexForKey(QString::fromLatin1(key)))
                PopMenu2->setEnabled(i, P);
    }
    // The toolbar depends on the same condition, so it is brought into line along with the menus.
    EnableTbBUttons();
}

void ShellPanels::EnableTbBUttons()
{
    // Unlike the menu items, which are greyed, these buttons are hidden. A pair with an empty
    // second name depends on the project alone.
    const bool P = !cQuenta::instance().GetCurrentProjectFolder().isEmpty();
    Forms::ButtonCollection &buttons = m_form.Toolbar1()->Buttons();
    // With a current project, and (for the two that run a menu item) its command.
    for (const auto &[key, menu] : {std::pair{"AddCurDirToWorkLst", ""}, std::pair{"New_folder", "mnuProjNewFolder"},
                                    std::pair{"AddApp", "mnuAppAdd"}})
        if (buttons.Exists(QString::fromLatin1(key)))
            buttons.Item(QString::fromLatin1(key))->setVisible(P && (!*menu || MenuCommands.contains(QLatin1String(menu))));
}

// ---- Drive menus and toolbar navigation -----------------------------------------------------

void ShellPanels::DiskLst()
{
    // Both the Load handler and the drop-down handler test this flag, so whichever runs first
    // builds the lists and the other leaves them alone.
    m_drivesBuilt = true;
    Forms::Toolbar *tb = m_form.Toolbar1();
    // Slot 0 stays empty so that n is the menu's number: 1 is "Path1Visible" for panel 1, 2 is
    // "Work" for panel 4.
    Forms::Button *buttons[3] = {nullptr, tb->Buttons().Item(QStringLiteral("Path1Visible")), tb->Buttons().Item(QStringLiteral("Work"))};
    // The loop goes over the addresses of the two members so that it can fill them. A menu that
    // exists is kept, which means that a second call refills it without connecting its Click
    // twice.
    for (Forms::PopupMenu **menu : {&DrvLst1, &DrvLst2}) {
        if (*menu)
            continue;
        *menu = new Forms::PopupMenu(this);
        (*menu)->setOwner(tb);
        (*menu)->setImageList(ImageList1());
        (*menu)->setStyleSwitch(true);
        connect(*menu, &Forms::PopupMenu::Click, this, menu == &DrvLst1 ? &ShellPanels::DrvLst1_Click : &ShellPanels::DrvLst2_Click);
    }
    Forms::PopupMenu *menus[3] = {nullptr, DrvLst1, DrvLst2};
    QList<PanelDrives::Entry> entries;
    try {
        entries = PanelDrives::entries(PanelDrives::probes(PanelDrives::mounts()));
    } catch (const Vb::VbError &) {
        // When reading the drives fails, the entries are made from an empty probe list, so the
        // menus are still filled from what entries() yields for it.
        entries = PanelDrives::entries({});
    }
    for (int n = 1; n <= 2; ++n) {
        const int panelNumber = n == 1 ? 1 : 4;
        if (buttons[n])
            buttons[n]->ButtonMenus().Clear();
        // Both lists are emptied together because they must stay parallel: the popup's item number
        // is later used as an index into ButtonMenus.
        if (menus[n])
            menus[n]->Clear();
        for (const PanelDrives::Entry &e : entries) {
            // "..." only where a folder chooser stands behind it.
            if (PanelDrives::rootOfKey(e.key(n)).isEmpty() &&
                !MenuCommands.contains(n == 1 ? QStringLiteral("mnuLeftOpenFolder") : QStringLiteral("mnuRightOpenFold")))
                continue;
            try {
                if (buttons[n]) {
                    // This entry stays hidden, as the popup is what the user sees. It carries the
                    // key and the parent button that DriveMenuClick reads, so a click on popup
                    // item 3 is carried out by ButtonMenus item 3.
                    Forms::ButtonMenu *m = buttons[n]->ButtonMenus().Add(0, e.key(n), e.buttonText);
                    m->setVisible(false);
                    m->setTag(panelNumber);
                }
                {
                    // The image list counts from 1 and the popup's pictures from 0, so index 5 is
                    // passed as 4. Without an image list -1 is passed.
                    const int picture = ImageList1() ? ImageList1()->IndexOf(e.icon) - 1 : -1;
                    menus[n]->AddItem(e.menuText, {}, 0, 0, picture);
                }
            } catch (const Vb::VbError &) {
            }
        }
    }
}

// Item numbers count from 1. A number outside the button's entries is ignored, and the matching
// hidden entry does the work.
void ShellPanels::DrvLst1_Click(int ItemNumber)
{
    Forms::Button *b = m_form.Toolbar1()->Buttons().Item(QStringLiteral("Path1Visible"));
    if (b && ItemNumber >= 1 && ItemNumber <= b->ButtonMenus().Count())
        DriveMenuClick(b->ButtonMenus().Item(ItemNumber));
}

void ShellPanels::DrvLst2_Click(int ItemNumber)
{
    Forms::Button *b = m_form.Toolbar1()->Buttons().Item(QStringLiteral("Work"));
    if (b && ItemNumber >= 1 && ItemNumber <= b->ButtonMenus().Count())
        DriveMenuClick(b->ButtonMenus().Item(ItemNumber));
}

void ShellPanels::DriveMenuClick(Forms::ButtonMenu *entry)
{
    // The panel is found through the entry's parent button, so an entry without a parent cannot be
    // placed and is ignored, as is one of any other button.
    if (!entry || !entry->Parent())
        return;
    const QString button = entry->Parent()->Key();
    const int p = button == QLatin1String("Path1Visible") ? 1 : button == QLatin1String("Work") ? 4 : 0;
    if (p == 0)
        return;
    // The entry's key holds the drive root. An empty root stands for the "..." entry, which opens
    // the chooser instead of listing a drive.
    const QString root = PanelDrives::rootOfKey(entry->Key());
    if (root.isEmpty()) {
        // "...": the panel's folder chooser.
        const QString command = p == 1 ? QStringLiteral("mnuLeftOpenFolder") : QStringLiteral("mnuRightOpenFold");
        // value() gives an empty function for a command that is not registered, so it is tested
        // before the call.
        if (const auto run = MenuCommands.value(command))
            run();
    } else {
        panel[p].altPath.clear();
        // The list is optional and has to hold a value before clear() may be called on it.
        if (!panel[p].altFolders)
            panel[p].altFolders = QStringList();
        panel[p].altFolders->clear();
        prepNavigate(p, root);
    }
    // The button's pressed state as it is now is kept for the toolbar's next click.
    if (Forms::Button *b = m_form.Toolbar1()->Buttons().Item(button);
        b && b->Index() >= 0 && size_t(b->Index()) < m_form.ToolbarButtonValues.size())
        m_form.ToolbarButtonValues[size_t(b->Index())] = qint16(b->Value() == Forms::Button::tbrPressed ? 1 : 0);
}

// Makes path the root of panel 1 or 4 and lists it with no work and no additional folders. State
// and filter are filled in before the listing, which is made from them.
void ShellPanels::prepNavigate(int index, const QString &path)
{
    ShellState &st = state();
    // An index outside 1 to 4 is mapped to slot 0, which keeps the reference inside the array.
    // Neither branch below then runs, so that slot is not changed.
    PanelState &ps = panel[index < 1 || index > 4 ? 0 : index];
    if (index == 1) {
        // Par_dir is the folder that ".." and "." go back to when they leave this drive. Once it
        // is filled, the navigation code treats panel 1 as a view with its own root.
        st.Par_dir = st.DirPath;
        st.Root_dir = path;
        // A drive root loses its backslash here, so "C:\" is kept as "C:". Longer paths stay as
        // they are.
        if (st.Root_dir.size() == 3 && st.Root_dir.endsWith(QLatin1Char('\\')))
            st.Root_dir = st.Root_dir.left(2);
        st.WN = QStringLiteral("-1");
        st.Template = QStringLiteral("*.*");
        ps.altPath.clear();
        ps.altFolders = QStringList();
        leaveSource(1);
        pressButton(m_form.Toolbar2(), "CloseFold", true);
        ps.filter.ShowFolders = true;
        ps.filter.UseTemplateForSubfolders = true;
        st.Path1 = path;
        Navigate(path, st.Template, 1, 0, QString(), std::nullopt);
        ps.statusText = path;
        // Kept apart from statusText as the fixed beginning of the status line; on the way up the
        // part below the root is added to it again.
        ps.rootStatusText = path;
        m_form.StatusBar1()->Panels().Item(QStringLiteral("Status"))->setText(ps.statusText);
    } else if (index == 4) {
        st.Path4 = path;
        // The right panel keeps the root as given, so "C:\" retains its backslash. folderNavigate4
        // allows for that when it joins its status text.
        st.Root_dir4 = path;
        st.Par_dir4 = st.DirPath;
        ps.altPath.clear();
        ps.altFolders = QStringList();
        setWorksCloseEnabled(true);
        m_form.Chk_work = true;
        // Set for the listing below and kept afterwards: the next "Рабочий Каталог" lists the drive.
        m_form.wFlag = true;
        ps.filter.ShowFolders = true;
        ps.filter.ShowFiles = true;
        ps.filter.UseTemplateForSubfolders = true;
        ps.filter.Template = QStringLiteral("*.*");
        st.Template4 = QStringLiteral("*.*");
        st.WN4 = QStringLiteral("-1");
        leaveSource(4);
        // With the menu item unticked the listing is left to mnuViewWork_Click, which gets no
        // arguments. Path, template, filter and flags must therefore be in the state before this
        // point.
        Forms::Menu *work = m_form.Menus(QStringLiteral("mnuViewWork"));
        if (!work || work->Checked())
            Navigate(st.Path4, QStringLiteral("*.*"), 4, 0, QString(), std::nullopt);
        else
            mnuViewWork_Click();
        m_form.Frame2()->setCaption(st.Path4);
        untickWorksMenu();
        ps.statusText = path;
        ps.rootStatusText = path;
    }
    if (Forms::ListView *lv = list(index)) {
        Lvwscroll::instance().SetMaxColWidth(lv);
        // Looks for the ".." row after the listing, since the rows from before it may be gone.
        Lvwscroll::instance().FindListitem(lv, QStringLiteral("DirUp"), QStringLiteral(".."));
    }
}

// ---- The web-site archive -------------------------------------------------------------------

void ShellPanels::ShowWebArchive(int index)
{
    // Shows the archive as a root of its own in panel 1 or 4. Another panel number or a missing
    // archive folder changes nothing, because the test comes before the first assignment.
    ShellState &st = state();
    const QString archive = st.SaveHTMLPath;
    if ((index != 1 && index != 4) || !folderExists(archive))
        return;
    PanelState &ps = panel[index];
    (index == 1 ? st.Par_dir : st.Par_dir4) = st.DirPath;
    (index == 1 ? st.Root_dir : st.Root_dir4) = archive;
    (index == 1 ? st.Template : st.Template4) = QStringLiteral("*.*");
    ps.altPath.clear();
    ps.altFolders = QStringList();
    ps.filter.ShowFolders = true;
    ps.filter.ShowFiles = true;
    ps.filter.ShowHidden = false;
    ps.filter.UseTemplate = true;
    ps.filter.UseTemplateForSubfolders = true;
    ps.filter.Template = QStringLiteral("*.*");
    // With ieCache set the path is stored and the source left before listing, and the stored work
    // number and folder list are passed on. Otherwise the archive is listed plainly, with 0 and no
    // list.
    if (ps.ieCache) {
        (index == 1 ? st.Path1 : st.Path4) = archive;
        leaveSource(index);
        // isVisibleTo asks whether the frame would show if the form were shown, so a form that is
        // hidden at the moment does not suppress the listing.
        if (index == 1 || m_form.Frame2()->isVisibleTo(&m_form))
            Navigate(archive, QStringLiteral("*.*"), index, numberOf(index == 1 ? st.WN : st.WN4) + 1, ps.altPath, ps.altFolders);
    } else {
        Navigate(archive, QStringLiteral("*.*"), index, 0, QString(), std::nullopt);
    }
    if (index == 4)
        m_form.Frame2()->setCaption(QStringLiteral("Архив Web-сайтов"));
    Forms::ListView *lv = list(index);
    // Only the list and report views get their column width adjusted here.
    if (lv->View() == Forms::ListView::lvwList || lv->View() == Forms::ListView::lvwReport)
        Lvwscroll::instance().SetMaxColWidth(lv);
    Lvwscroll::instance().FindListitem(lv, QStringLiteral("DirUp"), QStringLiteral(".."));
    // A fixed label stands in for the path. Sub-folders are added to it, so entering "News" from
    // here in panel 1 shows "WebArchive\News".
    ps.statusText = QStringLiteral("WebArchive");
    ps.statusToolTip.clear();
    ps.rootStatusText = QStringLiteral("WebArchive");
}

// The view window lists the archive with its folders and files and without hidden objects; the
// filter strip shows so unless it stands for the right panel.
void ShellPanels::mnuLeftWebArc_Click()
{
    // ShowWebArchive makes the same test, but by then the filter and the buttons would have been
    // changed without a listing to match.
    if (!folderExists(state().SaveHTMLPath))
        return;
    PanelState &ps = panel[1];
    ps.filter.ShowFiles = true;
    ps.filter.ShowFolders = true;
    ps.filter.ShowHidden = false;
    if (m_form.Ind_listview != 4) {
        pressButton(m_form.Toolbar2(), "File", true);
        pressButton(m_form.Toolbar2(), "CloseFold", true);
        pressButton(m_form.Toolbar2(), "ShowHidden", false);
    }
    ShowWebArchive(1);
}

// ---- Opening places ------------------------------------------------------------------------

// "Prj" and "ArcPrj" at the unsorted-objects root: that root becomes the view window's root.
void ShellPanels::openRoot(bool archive)
{
    // The root is read afresh through cOptions and stored, because later steps compare the view's
    // path with prj and ArcPrj to see whether it stands at a root.
    ShellState &st = state();
    cOptions copt;
    copt.setAppPath(m_form.appPath());
    const QString root = archive ? copt.Path().ArchiveProjectsRoot() : copt.Path().ProjectsRoot();
    (archive ? st.ArcPrj : st.prj) = root;
    // Arranged so that panel 1 is listed once. A changed root or path has already listed it
    // through Dir1_Change; when neither changed, Dir1_Change is called directly. A folder that
    // does not exist is not listed.
    if (!dirSetRoot(root) && folderExists(root)) {
        if (!WinPath::samePath(st.DirPath, root) && dirSetPath(root))
            return;
        m_form.Dir1_Change();
    }
}

// ".." at a root of the view window: the unsorted-objects root (the steps ahead stay in the
// history).
void ShellPanels::listUnsortedRoot()
{
    ShellState &st = state();
    // Panel 3 is emptied together with its background, since its content belongs to the folder
    // that is being left.
    if (Forms::ListView *cache = list(3)) {
        cache->ListItems().Clear();
        cache->setPicture(Forms::Picture());
        m_form.PanelBackground[3] = {};
    }
    // The top level has no works: the menu of the folder left goes with them.
    Clear_mnuWorks();
    Works.clear();
    // With Par_dir and Root_dir empty the view counts as part of the tree again, and the next ".."
    // does not look for a root to leave.
    st.Par_dir.clear();
    st.Root_dir.clear();
    st.WN = QStringLiteral("-1");
    st.Template = QStringLiteral("*.*");
    panel[1].altPath.clear();
    panel[1].altFolders = QStringList();
    Navigate(QString(), QString(), 1, 0, QString(), std::nullopt);
}

// A work of the view window: its folders in panel 1, its additional folders in panel 4.
void ShellPanels::openWork(int w)
{
    // w counts from 1. For w = 3 the entry is Works.at(2), the stored number is "2" and Navigate
    // gets 3 again.
    if (w < 1 || w > Works.size())
        return;
    // Taken as a copy, so the entry stays valid to the end of the method even if a call below
    // empties or refills Works.
    const WorkEntry W = Works.at(w - 1);
    ShellState &st = state();
    PanelState &ps = panel[1];
    // Must come before Path1 is overwritten: this is the folder that leaveProjectView returns to.
    st.Par_dir = st.Path1;
    st.Path1 = W.Path();
    st.Template = W.Template;
    st.Root_dir = W.Path();
    st.WN = QString::number(w - 1);
    ps.filter.ShowFiles = true;
    pressButton(m_form.Toolbar2(), "File", true);
    ps.filter.UseTemplateForSubfolders = W.TemplateInSubFolders;
    if (W.TemplateInSubFolders)
        pressButton(m_form.Toolbar2(), "UseTemplSubfld", true);
    ps.filter.Template = W.Template;
    // Opening a new place drops the steps ahead of the current one. At step 4 the history is
    // cleared from step 5 on, so going forward cannot lead to places of the abandoned branch.
    history().History_clear(st.history.HistoryStep(1) + 1, 1);
    // A work on a network share connects it first, whatever comes of that.
    if (PanelOpen::isNetworkPath(st.Path1)) {
        // When no share can be made out of the path, the whole path is used for the connection.
        const QString resource = PanelOpen::networkResource(st.Path1);
        LAN().Connect(resource.isEmpty() ? st.Path1 : resource);
    }
    // A transparent work brings its folders' whole sub-folder trees along.
    ps.altFolders = WorksMenu::BuildWorkPathList(W, false);
    // Sets the folder filter from the work, which has to be done before the listing below.
    SetPanelFoldersFromWork(W, 1);
    Navigate(st.Path1, st.Template, 1, w, QString(), ps.altFolders);
    ps.statusText = W.Name;
    ps.rootStatusText = W.Name;
    m_form.StatusBar1()->Panels().Item(QStringLiteral("Status"))->setText(W.Name);
    Lvwscroll::instance().SetMaxColWidth(list(1));
    FindTwoDots(1);
    // The main toolbar's states, recorded so that its next click keeps them.
    for (const auto &[key, down] : {std::pair{"HTML_PRJ", false}, std::pair{"Path1Visible", true}, std::pair{"WebVisible", false}}) {
        pressButton(m_form.Toolbar1(), key, down);
        if (Forms::Button *b = m_form.Toolbar1()->Buttons().Item(QString::fromLatin1(key)))
            m_form.ToolbarButtonValues[size_t(b->Index())] = down ? 1 : 0;
    }
    // Comes after panel 1 is finished, because the right panel stores the current DirPath as its
    // place to return to.
    openWorkAdditionalPanel(W);
}

void ShellPanels::SetPanelFoldersFromWork(const WorkEntry &W, int index)
{
    // The filter is set for the given panel in any case, but the button shows the state of one
    // panel at a time and is touched only when the filter strip stands for this one.
    panel[size_t(index)].filter.ShowFolders = WorksMenu::showFolders(W);
    if (m_form.Ind_listview == index)
        pressButton(m_form.Toolbar2(), "CloseFold", panel[size_t(index)].filter.ShowFolders);
}

// The work's additional-panel folders merged in the right panel.
void ShellPanels::openWorkAdditionalPanel(const WorkEntry &W)
{
    // A work without additional folders leaves the right panel as it is.
    if (W.AddPaths.isEmpty())
        return;
    ShellState &st = state();
    NavigationHistory &h = st.history;
    PanelState &ps = panel[4];
    leaveSource(4);
    ps.altFolders = QStringList();
    // The additional template counts only when it is filled and differs in more than case: "*.TXT"
    // beside a main "*.txt" keeps "*.txt".
    const QString tmpl = !W.AddTemplate.isEmpty() && W.AddTemplate.compare(W.Template, Qt::CaseInsensitive) != 0
                             ? W.AddTemplate
                             : W.Template;
    ps.filter.ShowFiles = true;
    ps.filter.UseTemplateForSubfolders = W.TemplateInSubFolders;
    ps.filter.Template = tmpl;
    history().History_clear(h.HistoryStep(4) + 1, 4);
    // A transparent work brings the sub-folder trees of its folders along.
    ps.altFolders = WorksMenu::BuildWorkPathList(W, true);
    SetPanelFoldersFromWork(W, 4);
    // An empty Path4 marks a panel that shows merged folders alone; folderNavigate4 then moves
    // through altFolders instead. The first folder serves as root, and value(0) gives an empty
    // text for an empty list.
    st.Path4.clear();
    st.Root_dir4 = ps.altFolders->value(0);
    st.Par_dir4 = st.DirPath;
    setWorksCloseEnabled(true);
    m_form.Chk_work = true;
    st.WN4 = QStringLiteral("-1");
    st.Template4 = tmpl;
    // As in prepNavigate, an unticked panel is opened by the menu handler from the state set
    // above. Here wFlag is taken back at the end, while prepNavigate leaves it set.
    Forms::Menu *work = m_form.Menus(QStringLiteral("mnuViewWork"));
    if (!work || work->Checked()) {
        Navigate(st.Path4, st.Template4, 4, 0, QString(), ps.altFolders);
    } else {
        m_form.wFlag = true;
        mnuViewWork_Click();
    }
    m_form.Frame2()->setCaption(st.Path4);
    m_form.wFlag = false;
    // No work of the menu is open in the panel: its additional folders are.
    untickWorksMenu();
    if (Forms::ListView *lv = list(4)) {
        Lvwscroll::instance().SetMaxColWidth(lv);
        Lvwscroll::instance().FindListitem(lv, QStringLiteral("DirUp"), QStringLiteral(".."));
    }
    ps.statusText.clear();
    ps.rootStatusText.clear();
}

// A folder row of the view window: ".", ".." or a sub-folder.
void ShellPanels::folderNavigate1(Forms::ListView *lv, Forms::ListItem *item, const QString &diskName)
{
    ShellState &st = state();
    // The work number and the root are saved before the move, which may reset both. listViewPlace
    // and selectLeftRow need the old values to close the work's right panel and to find its row
    // again.
    const int W0 = numberOf(st.WN);
    const QString R0 = st.Root_dir;
    const OpenFolderRow opened(*this, 1, lv, item);
    QString cameFrom;
    // A copy of the text, as the item itself may be gone once the panel has been listed.
    const QString text = item->Text();
    if (text == QLatin1String(".")) {
        // False means that there is nothing left to list: either the view was at the top already
        // or the step has done its own listing.
        if (!viewUpToTop(lv, cameFrom))
            return;
    } else if (text == QLatin1String("..")) {
        if (!viewUpOneLevel(lv, cameFrom))
            return;
    } else {
        viewIntoFolder(item, diskName);
    }
    // The step above changed only the stored place. The listing follows here, and the row can be
    // selected only after it.
    listViewPlace(W0);
    selectLeftRow(lv, cameFrom, W0, R0);
}

void ShellPanels::showViewStatus()
{
    m_form.StatusBar1()->Panels().Item(QStringLiteral("Status"))->setText(panel[1].statusText);
}

// The view's additional folders follow its folder one level up.
void ShellPanels::moveViewAltFoldersUp(QString &cameFrom)
{
    PanelState &ps = panel[1];
    if (ShellHelpers::CollectionCount(ps.altFolders) <= 0)
        return;
    // Must happen before the folders move up. Afterwards the first existing folder would be the
    // parent, and the row that was left could not be found by its name.
    if (!folderExists(cameFrom))
        cameFrom = ShellHelpers::FirstExistingFolder(ps.altFolders);
    // Each merged folder goes up by one, so "C:\A\img" and "D:\B\img" become "C:\A" and "D:\B".
    for (QString &f : *ps.altFolders)
        f = cQuenta::instance().Dir_parent(f);
}

// Leaving a view opened from a project.
void ShellPanels::leaveProjectView(const QString &tmpl)
{
    ShellState &st = state();
    PanelState &ps = panel[1];
    cQuenta &q = cQuenta::instance();
    // A view on a network share lets its connection go (a share still in use stays).
    if (st.Root_dir.startsWith(QLatin1String("\\\\")))
        LAN().Disconnect(st.Root_dir, false);
    // Returns to the folder from which the view was opened. Without a current project the path
    // becomes empty, which makes listViewPlace show the top level.
    st.Path1 = q.GetCurrentProjectFolder().isEmpty() ? QString() : st.Par_dir;
    st.Par_dir.clear();
    st.Template = tmpl;
    st.Root_dir.clear();
    ps.altPath.clear();
    ps.altFolders = QStringList();
    st.WN = QStringLiteral("-1");
    ps.statusText = q.Rel_Path(st.Path1, st.prj);
    showViewStatus();
}

bool ShellPanels::viewUpToTop(Forms::ListView *lv, QString &cameFrom)
{
    ShellState &st = state();
    PanelState &ps = panel[1];
    if (!st.Par_dir.isEmpty()) {
        // "." leaves the whole view, however deep it is. Reporting the root as the folder left
        // makes cameFrom equal to the saved R0, and so selectLeftRow looks for the row of the
        // work.
        cameFrom = st.Root_dir;
        leaveProjectView(QString());
        return true;
    }
    st.WN4 = QStringLiteral("-1");
    // Already at the projects root: the "." row is looked for and no listing follows.
    if (st.Path1 == st.prj) {
        Lvwscroll::instance().FindListitem(lv, QStringLiteral("Root"), QStringLiteral("."));
        return false;
    }
    cameFrom = st.Path1;
    // The top depends on whether the path lies in the projects or in the archive, so the result
    // brings its own path and status text.
    const PanelNav::TreeTop top = PanelNav::treeTop(st.Path1, st.prj, st.ArcPrj);
    st.Path1 = top.path;
    ps.statusText = top.status;
    if (top.projects) {
        ps.altPath.clear();
        ps.altFolders = QStringList();
    }
    showViewStatus();
    st.WN = QStringLiteral("-1");
    return true;
}

bool ShellPanels::viewUpOneLevel(Forms::ListView *lv, QString &cameFrom)
{
    ShellState &st = state();
    PanelState &ps = panel[1];
    cQuenta &q = cQuenta::instance();
    // Without Par_dir the view is in the project tree, where ".." goes to the parent folder until
    // one of the two roots is reached.
    if (st.Par_dir.isEmpty()) {
        st.WN4 = QStringLiteral("-1");
        const bool atPrj = same(st.Path1, st.prj);
        const bool atArc = same(st.Path1, st.ArcPrj);
        if (atPrj || atArc) {
            // At a root the list above is shown at once, and the row of the root just left is
            // looked up among the new rows. False keeps the caller from listing a second time.
            listUnsortedRoot();
            Lvwscroll::instance().FindListitem(lv, atPrj ? QStringLiteral("Prj") : QStringLiteral("ArcPrj"),
                                               lastName(atPrj ? st.prj : st.ArcPrj));
            return false;
        }
        cameFrom = st.Path1;
        st.Path1 = q.Dir_parent(st.Path1);
        moveViewAltFoldersUp(cameFrom);
        ps.statusText = st.Path1;
        showViewStatus();
        return true;
    }
    const QString parent = q.Dir_parent(st.Path1);
    // A folder that is its own parent has nothing above it, so the view is left. cameFrom stays
    // empty here, and the ".." row is selected afterwards.
    if (same(st.Path1, parent)) {
        leaveProjectView(QStringLiteral("*.*"));
    } else if (PanelNav::underRoot(parent, st.Root_dir)) {
        // Still inside the root. From "C:\Site\img\big" with root "C:\Site" the view goes to
        // "C:\Site\img", and a root text "Site" gives the status "Site\img".
        cameFrom = st.Path1;
        st.Path1 = parent;
        moveViewAltFoldersUp(cameFrom);
        QString rel = q.Rel_Path(st.Path1, st.Root_dir);
        if (!rel.isEmpty() && !st.Root_dir.endsWith(QLatin1Char('\\')))
            rel.prepend(QLatin1Char('\\'));
        ps.statusText = ps.rootStatusText + rel;
        showViewStatus();
    } else {
        // The parent lies outside the root, so the step leaves the view. When the view stood at
        // the root, cameFrom equals the saved root and the row of the work is selected.
        cameFrom = st.Path1;
        leaveProjectView(QString());
    }
    return true;
}

void ShellPanels::viewIntoFolder(Forms::ListItem *item, const QString &diskName)
{
    ShellState &st = state();
    PanelState &ps = panel[1];
    cQuenta &q = cQuenta::instance();
    if (st.Par_dir.isEmpty())
        st.WN = QStringLiteral("-1");
    // The path grows by the name on disk, while the status text below grows by the text shown in
    // the row; the two may differ.
    st.Path1 += (st.Path1.endsWith(QLatin1Char('\\')) ? QString() : QStringLiteral("\\")) + diskName;
    // A single alternative path has precedence over the list of folders. Whichever is in use gets
    // the same sub-folder name, so it stays level with Path1.
    if (!ps.altPath.isEmpty())
        ps.altPath = q.PathAndSlash(ps.altPath) + diskName;
    else if (ShellHelpers::CollectionCount(ps.altFolders) > 0)
        for (QString &f : *ps.altFolders)
            f = q.PathAndSlash(f) + diskName;
    ps.statusText += (ps.statusText.endsWith(QLatin1Char('\\')) ? QString() : QStringLiteral("\\")) + item->Text();
    showViewStatus();
}

// The view window listed at its new place; W0 is the work it showed before (zero-based, -1: none).
void ShellPanels::listViewPlace(int W0)
{
    ShellState &st = state();
    PanelState &ps = panel[1];
    NavigationHistory &h = st.history;
    // A view with its own root is listed directly and does not move the Dir1 folder, which remains
    // the place to come back to.
    if (!st.Par_dir.isEmpty()) {
        history().History_clear(h.HistoryStep(1) + 1, 1);
        st.Template = ps.filter.Template;
        Navigate(st.Path1, st.Template, 1, numberOf(st.WN) + 1, ps.altPath, ps.altFolders);
        return;
    }
    // Reaching this point with a work number means that the work has just been left, so the right
    // panel it opened is closed.
    if (W0 > -1)
        closeWorkAdditionalPanel(W0);
    // Saved before the folder model moves, because the comparison further down needs the folder as
    // it was.
    const QString oldDir = st.DirPath;
    history().History_clear(h.HistoryStep(1) + 1, 1);
    ps.altPath.clear();
    ps.altFolders = QStringList();
    if (same(st.Path1, st.prj)) {
        // Root first, then path: the view may come from under the archive root, and the projects
        // root has to become the model's root again.
        dirSetRoot(st.prj);
        dirSetPath(st.prj);
    } else if (!st.Path1.isEmpty()) {
        dirSetPath(st.Path1);
    } else {
        st.Template = QStringLiteral("*.*");
        Clear_mnuWorks();
        Works.clear();
        Navigate(QString(), st.Template, 1, 0, QString(), std::nullopt);
        m_form.txtTemplate()->setText(st.Template);
    }
    // Returning to the folder that Dir1 already had causes no change and so no listing, as happens
    // after leaving a work. The panel is then listed here, with the filter and its buttons reset
    // to show everything under "*.*".
    if (same(oldDir, st.Path1)) {
        ps.filter.ShowFiles = true;
        ps.filter.ShowFolders = true;
        ps.filter.Template = QStringLiteral("*.*");
        pressButton(m_form.Toolbar2(), "CloseFold", true);
        pressButton(m_form.Toolbar2(), "File", true);
        st.Template = QStringLiteral("*.*");
        history().History_clear(h.HistoryStep(1) + 1, 1);
        Navigate(st.Path1, st.Template, 1, numberOf(st.WN) + 1, ps.altPath, ps.altFolders);
    }
}

// Selecting the row that was left: the folder come from, else the work W0 left at its root R0.
void ShellPanels::selectLeftRow(Forms::ListView *lv, const QString &cameFrom, int W0, const QString &R0)
{
    ShellState &st = state();
    Lvwscroll::instance().SetMaxColWidth(lv);
    // No folder was reported, for instance after entering a sub-folder, so ".." is selected.
    if (cameFrom.isEmpty()) {
        FindTwoDots(1);
    } else if (W0 == -1 || cameFrom != R0) {
        if (folderExists(cameFrom)) {
            QString name = lastName(cameFrom);
            QString newName, newExt;
            qint32 at = 0;
            // The panel may show a folder under another name. The table gives the shown name for
            // the one on disk, and the rows have to be searched by the shown one.
            if (ShellNames::nnFindNewNameIn(ShellNames::panelTable(1), name, QString(), -1, 1, newName, newExt, at))
                name = newName;
            // The text alone could also match a file row, so only folder pictures and rows of type
            // "lnk" are accepted.
            Forms::ListItem *found = findItem(lv, name, [lv](Forms::ListItem *it) {
                return it->Icon() == QLatin1String("CloseFold") || it->Icon() == QLatin1String("CloseFoldHidden") ||
                       subText(lv, it, Panels::ColType).toLower() == QLatin1String("lnk");
            });
            if (found)
                selectOnly(lv, found);
            else
                FindTwoDots(1);
        }
    } else {
        st.Par_dir.clear();
        st.Root_dir.clear();
        const int n = lv->ListItems().Count();
        for (int i = 1; i <= n; ++i) {
            Forms::ListItem *it = lv->ListItems().Item(i);
            // Work rows carry their number counted from 1 in the tag, so for W0 = 2 the row with
            // tag "3" and the picture "Work" is the one.
            if (it->Tag().toString() == QString::number(W0 + 1) && it->Icon() == QLatin1String("Work")) {
                selectOnly(lv, it);
                break;
            }
        }
    }
    Lvwscroll::instance().SetMaxColWidth(lv);
    showViewStatus();
}

// A folder row of the right panel: ".", ".." or a sub-folder, listed directly.
void ShellPanels::folderNavigate4(Forms::ListView *lv, Forms::ListItem *item, const QString &diskName)
{
    ShellState &st = state();
    PanelState &ps = panel[4];
    cQuenta &q = cQuenta::instance();
    NavigationHistory &h = st.history;
    Forms::Panel *status = m_form.StatusBar1()->Panels().Item(QStringLiteral("Status"));
    const int altCount = ShellHelpers::CollectionCount(ps.altFolders);
    const QString text = item->Text();
    // Lives until the method returns, so the early returns below also give the row its own picture
    // back.
    const OpenFolderRow opened(*this, 4, lv, item);
    auto showStatus = [&] { status->setText(ps.statusText); };
    auto restore = [&] {
        selectOnly(lv, item);
        lv->update();
    };
    // Lists from the stored values, so path and folder lists must be in place before it is called.
    // The steps ahead are dropped first.
    auto listPanel = [&] {
        history().History_clear(h.HistoryStep(4) + 1, 4);
        Navigate(st.Path4, st.Template4, 4, numberOf(st.WN4) + 1, ps.altPath, ps.altFolders);
        Lvwscroll::instance().SetMaxColWidth(lv);
    };
    Forms::Button *app = m_form.Toolbar1()->Buttons().Exists(QStringLiteral("App"))
                             ? m_form.Toolbar1()->Buttons().Item(QStringLiteral("App"))
                             : nullptr;
    const bool appMode = app && app->Value() == Forms::Button::tbrPressed;
    if (text == QLatin1String(".")) {
        // With merged folders the first one stands for the place where the panel is, as Path4 may
        // be empty.
        const QString cur = altCount > 0 ? ps.altFolders->first() : st.Path4;
        if (appMode) {
            if (st.AppList == st.Path4)
                return restore();
            st.WN4 = QStringLiteral("-1");
            history().History_clear(h.HistoryStep(4) + 1, 4);
            ps.altPath.clear();
            ps.altFolders = QStringList();
            // With the "App" button pressed the top is the application list and not Root_dir4.
            Navigate(st.AppList, QStringLiteral("*.*"), 4, 0, QString(), std::nullopt);
            ps.statusText = QStringLiteral("Список Приложений");
            return showStatus();
        }
        if (WinPath::samePath(cur, st.Root_dir4))
            return restore();
        history().History_clear(h.HistoryStep(4) + 1, 4);
        if (altCount > 0) {
            // Every alternative folder goes up by as many folders as the panel is below its root.
            const int up = PanelNav::componentCount(
                PanelNav::relativeTo(st.Path4.isEmpty() ? ps.altFolders->first() : st.Path4, st.Root_dir4));
            // With root "C:\W" and path "C:\W\a\b" the panel is two folders down, so a merged
            // "D:\X\a\b" is cut to "D:\X".
            for (QString &f : *ps.altFolders)
                f = PanelNav::cutComponents(f, up);
        }
        // An empty Path4 stays empty, otherwise a panel of merged folders alone would turn into a
        // view of its root folder.
        if (!st.Path4.isEmpty())
            st.Path4 = st.Root_dir4;
        listPanel();
        Lvwscroll::instance().FindListitem(lv, QStringLiteral("DirUp"), QStringLiteral(".."));
        ps.statusText = ps.rootStatusText;
        return showStatus();
    }
    if (text == QLatin1String("..")) {
        const bool aliasOnly = st.Path4.isEmpty() || st.Path4 == QLatin1String("\\");
        // Three cases in which the panel is already at its top: the application list, the root
        // itself, and merged folders whose first one is the root. The row is selected again and
        // nothing is listed.
        if (appMode && st.Path4 == st.AppList)
            return restore();
        if (!st.Root_dir4.isEmpty() && WinPath::samePath(st.Path4, st.Root_dir4))
            return restore();
        if (aliasOnly && altCount > 0 && q.PathAndSlash(ps.altFolders->first()) == q.PathAndSlash(st.Root_dir4))
            return restore();
        QString cameFrom = st.Path4;
        // Without alternative folders a view of none lists its folder again.
        QString parent = !aliasOnly     ? q.Dir_parent(st.Path4)
                         : altCount > 0 ? q.Dir_parent((*ps.altFolders)[0])
                                        : QString();
        // The parent was worked out above from the list as it stood. Moving the folders before
        // that would have taken it one level too high.
        if (altCount > 0) {
            if (!folderExists(cameFrom))
                cameFrom = ShellHelpers::FirstExistingFolder(ps.altFolders);
            for (QString &f : *ps.altFolders)
                f = q.Dir_parent(f);
        }
        const bool insideRoot = PanelNav::underRoot(parent, st.Root_dir4);
        auto relText = [&](const QString &from) {
            QString rel = q.Rel_Path(from, st.Root_dir4);
            // A root such as "C:\" brings its own backslash, so "C:\" and "Docs" join to
            // "C:\Docs". Without one at the end of the root, a backslash is put in between.
            if (!rel.isEmpty() && !st.Root_dir4.endsWith(QLatin1Char('\\')))
                rel.prepend(QLatin1Char('\\'));
            return ps.rootStatusText + rel;
        };
        if (!aliasOnly) {
            if (same(st.Path4, parent)) {
                st.Path4 = st.Root_dir4;
                st.Par_dir4.clear();
                ps.statusText = ps.rootStatusText;
            } else if (insideRoot) {
                st.Path4 = parent;
                ps.statusText = relText(st.Path4);
            } else {
                // The parent is outside the root, so the panel falls back to the root itself
                // instead of going above it.
                st.Path4 = st.Root_dir4;
                st.Par_dir4.clear();
                ps.statusText = ps.rootStatusText;
            }
        } else if (altCount > 0 && same(q.PathAndSlash(ps.altFolders->first()), q.PathAndSlash(parent))) {
            st.Par_dir4.clear();
            ps.statusText = ps.rootStatusText;
        } else if (insideRoot) {
            ps.statusText = relText(parent);
        } else {
            st.Par_dir4.clear();
            ps.statusText = ps.rootStatusText;
        }
        listPanel();
        showStatus();
        if (!cameFrom.isEmpty()) {
            // The folder left is found by its own name; one the panel shows under a display name
            // is not, and ".." is selected.
            const QString name = lastName(cameFrom);
            // Searched after the listing, among the new rows. Unlike in the left panel, the kind
            // of the row is not tested.
            Forms::ListItem *found =
                folderExists(cameFrom) ? findItem(lv, name, [](Forms::ListItem *) { return true; }) : nullptr;
            if (found)
                selectOnly(lv, found);
            else
                FindTwoDots(4);
        }
        return;
    }
    // Reads the row's text, so it has to come before the listing, which may remove the item.
    ps.statusText += (ps.statusText.endsWith(QLatin1Char('\\')) ? QString() : QStringLiteral("\\")) + item->Text();
    // A panel of merged folders alone keeps its empty path, and the sub-folder name goes into
    // altFolders only.
    const QString newPath = st.Path4.isEmpty() ? QString() : q.PathAndSlash(st.Path4) + diskName;
    if (altCount > 0)
        for (QString &f : *ps.altFolders)
            f = q.PathAndSlash(f) + diskName;
    st.Path4 = newPath;
    listPanel();
    showStatus();
    FindTwoDots(4);
    Lvwscroll::instance().SetMaxColWidth(lv);
}

// ---- Wiring ---------------------------------------------------------------------------------

void ShellPanels::connectHistory()
{
    connectPanelEvents();
    connectDrag();
    // The drive lists are made once while the window loads (before the load's own handler).
    connect(&m_form, &Forms::Form::Load, this, [this] {
        if (!m_drivesBuilt)
            DiskLst();
    });
    Forms::Toolbar *tb = m_form.Toolbar1();
    connect(tb, &Forms::Toolbar::ButtonDropDown, this, [this, tb](Forms::Button *b) {
        const bool view = b->Key() == QLatin1String("Path1Visible");
        if (!view && b->Key() != QLatin1String("Work"))
            return;
        if (!m_drivesBuilt)
            DiskLst();
        // Placed at the button's left edge and directly below the toolbar.
        if (Forms::PopupMenu *menu = view ? DrvLst1 : DrvLst2)
            menu->ShowPopupMenu(tb->Left() + b->Left(), tb->Top() + tb->Height());
    });
    // A click that arrives through the button's own entries ends in the same method as one in the
    // popup menus.
    connect(tb, &Forms::Toolbar::ButtonMenuClick, this, [this](Forms::ButtonMenu *m) {
        if (m->Parent() && (m->Parent()->Key() == QLatin1String("Path1Visible") || m->Parent()->Key() == QLatin1String("Work")))
            DriveMenuClick(m);
    });
    for (int n : {1, 4}) {
        connect(list(n), &Forms::ListView::KeyDown, this, [this, n](int &KeyCode, int Shift) {
            // Shift must be exactly Alt, so Ctrl+Alt+Left is left to the list. KeyCode is a
            // reference, and setting it to 0 marks the key as used so that it does not also move
            // the selection.
            if (KeyCode == Forms::vbKeyLeft && Shift == Forms::vbAltMask) {
                history().GoBack(n);
                KeyCode = 0;
            } else if (KeyCode == Forms::vbKeyRight && Shift == Forms::vbAltMask) {
                history().GoForward(n);
                KeyCode = 0;
            }
        });
    }
}
