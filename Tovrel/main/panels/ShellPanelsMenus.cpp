/*
 * Right-click menus, folder menus and user commands for the four panel lists all start from
 * connectMenus, which routes list signals into ListView1_MouseUp. That method sorts a release by
 * button, Shift and panel state and ends in the cache menu, the folder menu or the context menu.
 * User commands are numbered from 1, and the same number builds their menu keys, their picture
 * keys and the position RunUserCommand looks up, so menus and command list must change together.
 * CreateUserMenu builds the entries, SetUserCommandIcons then gives them pictures, and
 * ShowUserMenu builds them on demand when they are not there yet.
 */
#include "Tovrel/main/panels/ShellPanels.h"

// The panels' mouse releases: the context menu with the items that fit what a right click hit,
// the folder menu of a row, the user commands in the user menu and the context menu with the
// pictures of their programs.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopMenu.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Process/Process.h"
#include "Quenta/cQuenta.h"
#include "Quenta/cShell.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellState.h"
#include "Tovrel/panels/PanelMenu.h"
#include "Tovrel/panels/PanelMenuFolder.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"

#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>

#include <functional>

namespace {

// Builds one level of a folder menu into the menu; deeper levels fill when they open. A chosen
// file goes to open.
void fillFolderLevel(QMenu *menu, const PanelMenuFolder::Level &level, const std::function<void(const QString &)> &open)
{
    for (const PanelMenuFolder::Entry &e : PanelMenuFolder::entries(level)) {
        if (e.folder) {
            QMenu *sub = menu->addMenu(e.text);
            sub->setProperty("tovrelPath", e.path);
            // Reading a level only when its submenu opens keeps a deep folder tree from being
            // walked at once. The lambda holds its own copy of open, because the reference passed
            // in may be gone by then.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, open] {
                // A submenu that already has entries is left alone, so opening it again neither
                // reads the folder again nor doubles its lines.
                if (!sub->actions().isEmpty())
                    return;
                // Only the path is set for a deeper level; the other members of Level keep their
                // defaults.
                PanelMenuFolder::Level deeper;
                deeper.path = sub->property("tovrelPath").toString();
                fillFolderLevel(sub, deeper, open);
                // The disabled line tells the user that the folder is empty. It also counts as an
                // action, so the check above stops an empty folder from being read at each
                // opening.
                if (sub->actions().isEmpty())
                    sub->addAction(QStringLiteral("(пусто)"))->setEnabled(false);
            });
        } else {
            QAction *a = menu->addAction(e.text);
            // The path is copied out because e lives only for this pass of the loop, while the
            // action may be triggered much later.
            const QString path = e.path;
            QObject::connect(a, &QAction::triggered, menu, [path, open] { open(path); });
        }
    }
}

} // namespace

void ShellPanels::connectMenus()
{
    // Panels are numbered from 1, and one without a list is passed over. Each lambda captures n by
    // value, so the shared handlers know which panel sent the signal.
    for (int n = 1; n <= 4; ++n) {
        Forms::ListView *lv = list(n);
        if (!lv)
            continue;
        lv->setLabelEdit(Forms::ListView::lvwAutomatic);
        connect(lv, &Forms::ListView::MouseUp, this,
                [this, n](int button, int shift, double x, double y) { ListView1_MouseUp(n, button, shift, x, y); });
        connect(lv, &Forms::ListView::BeforeLabelEdit, this, [this, n](int &cancel) { ListView1_BeforeLabelEdit(n, cancel); });
        connect(lv, &Forms::ListView::AfterLabelEdit, this,
                [this, n](int &cancel, QString &text) { ListView1_AfterLabelEdit(n, cancel, text); });
    }
    m_form.popupUserMenu = [this] { ShowUserMenu(); };
}

// ---- The release of a mouse button ----

bool ShellPanels::folderShortcut(int index, Forms::ListItem *item, QString *target) const
{
    // The answer is true only for a row whose first subitem reads "lnk", in any case, and whose
    // link leads to an existing folder. A missing list or row gives false.
    Forms::ListView *lv = list(index);
    if (!lv || !item || PanelRows::subText(lv, item, 1).toLower() != QLatin1String("lnk"))
        return false;
    // The number in subitem 5 says where the row's file lies: 0 means the panel's own folder, a
    // higher one an alternative folder. A filled altPath wins over the list. With altPath empty
    // and three alternatives, a = 2 takes alt.at(1); a = 4 is past the end and falls back to the
    // panel's folder.
    const int a = PanelRows::numberOf(PanelRows::subText(lv, item, 5));
    QString folder = Get_Path(index);
    const QStringList alt = panel[size_t(index)].altFolders.value_or(QStringList{});
    if (a > 0 && !panel[size_t(index)].altPath.isEmpty())
        folder = panel[size_t(index)].altPath;
    else if (a > 0 && a <= alt.size())
        folder = alt.at(a - 1);
    QString exe, dir, args, icon;
    qint32 iconIndex = 0, show = 0;
    cShell shell;
    if (!shell.GetShellLinkInfo(cQuenta::instance().PathAndSlash(folder) + item->Text() + QStringLiteral(".lnk"), exe, dir,
                                args, icon, iconIndex, show))
        return false;
    // The target is handed out before the folder test, so a link to a file fills it too, although
    // the result is then false. OpenFolderMenu relies on this and ignores the result.
    if (target)
        *target = exe;
    return QFileInfo(WinPath::toNative(exe)).isDir();
}

void ShellPanels::applyContextStates(int index, double x, double y)
{
    // The caller must have made sure that both the list and PopMenu2 exist, as neither is checked
    // here.
    Forms::ListView *lv = list(index);
    PanelMenu::Click click;
    click.panel = index;
    click.emptySpace = bFlag;
    // The selected row and the row under the pointer are gathered separately, since they need not
    // be the same one.
    if (Forms::ListItem *sel = lv->SelectedItem())
        click.selectedKind = sel->Icon();
    Forms::ListItem *hit = nullptr;
    // A hit test that raises an error counts as a click beside the rows: kind, text and
    // folderShortcut then keep their defaults.
    try {
        hit = lv->HitTest(x, y);
    } catch (const Vb::VbError &) {
        hit = nullptr;
    }
    if (hit) {
        click.kind = hit->Icon();
        click.text = hit->Text();
        click.folderShortcut = folderShortcut(index, hit, nullptr);
    }
    const PanelMenu::States states = PanelMenu::contextStates(click);
    // States are given by key, and an index of 0 means the menu has no such item, so a state for
    // an absent item is skipped.
    for (auto it = states.visible.cbegin(); it != states.visible.cend(); ++it)
        if (const int i = PopMenu2->IndexForKey(it.key()))
            PopMenu2->setVisible(i, it.value());
    // An empty caption means that the item keeps the text it has.
    if (!states.cacheCaption.isEmpty())
        if (const int i = PopMenu2->IndexForKey(QStringLiteral("mnuPopCopyCacheApp")))
            PopMenu2->setCaption(i, states.cacheCaption);
}

void ShellPanels::ListView1_MouseUp(int index, int Button, int Shift, double x, double y)
{
    Forms::ListView *lv = pressPoint(index, x, y);
    if (!lv)
        return;
    // The point in the main window: panel 4 stands in Frame2, panel 2 in Frame1.
    if (index == 4 && m_form.Frame2()) {
        pX += m_form.Frame2()->Left();
        pY += m_form.Frame2()->Top();
    } else if (index == 2 && m_form.Frame1()) {
        pX += m_form.Frame1()->Left();
        pY += m_form.Frame1()->Top();
    }
    // An empty list has nothing to act on, except in panel 3, where a release goes on to the
    // checks below even without rows.
    const bool rows = lv->ListItems().Count() > 0;
    if (index != 3 && !rows)
        return;
    // A cache panel takes each right click for itself, whatever Shift says, and never reaches the
    // ordinary context menu. Without a selected row, or on the "DirUp" and "Root" rows, no menu
    // opens.
    if (Button == 2 && panel[size_t(index)].ieCache) {
        Forms::ListItem *sel = lv->SelectedItem();
        if (!sel || sel->Icon() == QLatin1String("DirUp") || sel->Icon() == QLatin1String("Root") || !mnIECache)
            return;
        mnIECache->ShowPopupMenu(pX, pY);
        return;
    }
    // This stands before the button checks, so in these archive states even a left click does not
    // close an open folder menu.
    if (GetArcFlag(index) == -1 || panel[size_t(index)].arcMode)
        return;
    if (Button == 1) {
        CloseFolderMenu();
        return;
    }
    // Shift must be exactly 1 here and exactly 0 for the context menu; a right click with another
    // combination opens neither.
    if (Button == 2 && Shift == 1) {
        OpenFolderMenu(index, x, y);
        return;
    }
    if (Button != 2 || Shift != 0 || !PopMenu2)
        return;
    // The items are set up first and the menu is shown last, so that it opens with the states that
    // fit this click.
    applyContextStates(index, x, y);
    EnablePopItems();
    if (PopMenu1)
        PopMenu1->ReadMenus();
    ShowPanelMenu();
}

// ---- The folder menu ----

void ShellPanels::mnuPopNavigate_Click()
{
    // The pointer where it is now, in the main window's client area.
    const QPoint at = m_form.client()->mapFromGlobal(QCursor::pos());
    pX = Forms::Twips::fromPixelsX(at.x());
    pY = Forms::Twips::fromPixelsY(at.y());
    // With no active panel recorded, the first one is taken and stays recorded as active.
    if (m_form.Ind_listview == 0)
        m_form.Ind_listview = 1;
    const int n = m_form.Ind_listview;
    Forms::ListView *lv = list(n);
    if (!lv)
        return;
    // Button 2 with Shift 1 is the combination that opens the folder menu, so the menu command
    // takes the same path as the mouse. The list's corner is taken off the pointer: 3000 twips
    // with a Left of 120 gives x = 2880.
    ListView1_MouseUp(n, 2, 1, pX - lv->Left(), pY - lv->Top());
}

QMenu *ShellPanels::FolderMenu() const
{
    return m_folderMenu;
}

void ShellPanels::CloseFolderMenu()
{
    // The folder menu has two forms, a window of its own or a plain QMenu, and both are closed so
    // that the next one starts alone.
    if (folderMenuWindow)
        folderMenuWindow->close();
    if (m_folderMenu)
        m_folderMenu->close();
}

void ShellPanels::OpenFolderMenu(int index, double x, double y)
{
    CloseFolderMenu();
    Forms::ListView *lv = list(index);
    // Panels 2 and 3 have no folder menu. Panel 4 passes this check but stops further down, after
    // its selection has been reduced to one row.
    if (!lv || (index != 1 && index != 4))
        return;
    Forms::ListItem *sel = lv->SelectedItem();
    if (!sel)
        return;
    const Forms::Hourglass busy(m_form);
    // Only the selected row stays selected.
    for (Forms::ListItem *item : lv->ListItems())
        if (item != sel && item->Selected())
            item->setSelected(false);
    lv->setSelectedItem(sel);
    if (index == 4)
        return;

    PanelMenuFolder::Source s;
    s.panel = index;
    s.kind = sel->Icon();
    s.text = sel->Text();
    s.typeText = PanelRows::subText(lv, sel, 1);
    s.alt = PanelRows::numberOf(PanelRows::subText(lv, sel, 5));
    s.panelFolder = Get_Path(index);
    s.altFolders = panel[size_t(index)].altFolders.value_or(QStringList{});
    s.panelTemplate = Get_Template(index);
    s.parDir = state().Par_dir;
    s.rootDir = state().Root_dir;
    s.dirPath = state().DirPath;
    // The row's Tag holds a position in Works counted from 1, and text that is no number reads as
    // 0. Tag 3 takes Works.at(2). The source keeps a pointer into Works, so the list must not
    // change before firstLevel has run.
    const int w = sel->Tag().toInt();
    if (s.kind == QLatin1String("Work") && w >= 1 && w <= Works.size()) {
        s.work = &Works.at(w - 1);
        s.workNumber = w;
    }
    folderShortcut(index, sel, &s.shortcutTarget);
    const std::optional<PanelMenuFolder::Level> level = PanelMenuFolder::firstLevel(s);
    if (!level)
        return;
    // WN holds the number one lower, as text: work 3 is stored as "2". A level without a work
    // leaves WN as it was.
    if (level->work > 0)
        state().WN = QString::number(level->work - 1);

    // Below the pointer from the upper half of the panel, above it from the lower half.
    const bool below = lv->Height() / 2 > y;
    // When the window form is there it shows the level and the method ends; the QMenu below serves
    // only when it is not.
    if (folderMenuWindow) {
        // The screen point: the panel's Top + Y + 2.5 status-bar heights from the main window's
        // top, its Left + X from its left; the level kept above the status bar.
        Forms::StatusBar *status = m_form.StatusBar1();
        const double top = m_form.Top() + lv->Top() + y + 2.5 * status->Height();
        const double left = m_form.Left() + lv->Left() + x;
        folderMenuWindow->open(*level, Forms::Twips::toPixelsX(left), Forms::Twips::toPixelsY(top), below,
                               status->mapToGlobal(QPoint(0, 0)).y());
        return;
    }

    // Closing deletes this menu, so each opening builds a new one and nothing of the previous
    // level is left over.
    auto *menu = new QMenu(&m_form);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *title = menu->addAction(level->title);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setEnabled(false);
    menu->addSeparator();
    // A chosen file opens as a double-click on it would, through the file launcher.
    fillFolderLevel(menu, *level, [this](const QString &file) {
        try {
            ExecuteEx(file, 1, 1);
        } catch (const Vb::VbError &e) {
            Boxes::moduleError(QStringLiteral("frmMenu "), e.number(), e.description());
        }
    });
    m_folderMenu = menu;
    // Deletion after a close comes later through the event loop, when the next folder menu may
    // already be stored. The comparison keeps the old menu's end from clearing the pointer to the
    // new one.
    connect(menu, &QObject::destroyed, this, [this, menu] {
        if (m_folderMenu == menu)
            m_folderMenu = nullptr;
    });
    QPoint at = lv->mapTo(&m_form, QPoint(Forms::Twips::toPixelsX(x), Forms::Twips::toPixelsY(y)));
    at = m_form.mapToGlobal(at);
    // Lifting the menu by its full height puts its lower edge at the pointer. The entries must be
    // in already, since the height depends on them.
    if (!below)
        at.ry() -= menu->sizeHint().height();
    menu->setProperty("tovrelBelow", below);
    menu->popup(at);
}

// ---- User commands ----

int ShellPanels::UserCommandCount() const
{
    return int(state().UserCommandList.size());
}

void ShellPanels::CreateUserMenu()
{
    try {
        // "Вид" > "Панели" > "Правая" goes for good: "Рабочий Каталог" in it is reached by its
        // key and the toolbar's button.
        m_menusHiddenForGood.insert(QStringLiteral("mnuViewRight"));
        if (Forms::Menu *right = m_form.Menus(QStringLiteral("mnuViewRight")))
            right->setVisible(false);
        // Its items keep their keys through the window itself.
        for (Forms::Menu *m : m_form.MenuList())
            if (m->ParentMenu() && m_menusHiddenForGood.contains(m->ParentMenu()->Name()))
                m_form.addAction(m->action());
        // The old entries are counted by m_userMenuBuilt, not by the present list. If five
        // commands were built and three are left, keys 4 and 5 are still found and removed.
        const QList<UserCommandEntry> &commands = state().UserCommandList;
        // What the menus held before goes first.
        for (int i = 1; i <= m_userMenuBuilt.size(); ++i) {
            if (PopMenu1 && PopMenu1->ItemExists(PanelMenu::menuKey(i)))
                PopMenu1->RemoveItem(PanelMenu::menuKey(i));
            if (PopMenu2 && PopMenu2->IndexForKey(PanelMenu::contextKey(i)))
                PopMenu2->Remove(PanelMenu::contextKey(i));
            // The handler goes together with its item, so no key is left that would run a command
            // by a stale number.
            PopMenu2Commands.remove(PanelMenu::contextKey(i));
        }
        if (PopMenu2 && PopMenu2->IndexForKey(QStringLiteral("lineUc")))
            PopMenu2->Remove(QStringLiteral("lineUc"));
        m_userMenuBuilt.clear();
        m_userMenuMade = true;
        for (const UserCommandEntry &c : commands)
            m_userMenuBuilt << c.Caption + QChar(0x1f) + c.Command;
        const int n = int(commands.size());
        // The user menu's separator shows even as the menu's first line.
        if (Forms::Menu *user = m_form.Menus(QStringLiteral("mnuUser")))
            user->subMenu()->setSeparatorsCollapsible(false);
        // Without commands no entries are inserted, but the icon and mail steps still run, as they
        // do at the normal end.
        if (n == 0) {
            if (Forms::Menu *line = m_form.Menus(QStringLiteral("lineu")))
                line->setVisible(true);
            SetUserCommandIcons();
            SetMailMenuItem();
            return;
        }
        if (PopMenu1 && PopMenu1->ItemExists(QStringLiteral("mnuUserProp"))) {
            for (int i = 1; i <= n; ++i)
                PopMenu1->InsertItem(commands.at(i - 1).Caption, QStringLiteral("mnuUserProp"), PanelMenu::menuKey(i));
        }
        if (PopMenu2) {
            for (int i = 1; i <= n; ++i) {
                PopMenu2->InsertItem(commands.at(i - 1).Caption, QStringLiteral("lineNav2"), {}, 0, -1, false, true,
                                     PanelMenu::contextKey(i));
                // The handler captures the position, not the command itself; RunUserCommand looks
                // up the program at the moment of the click.
                PopMenu2Commands.insert(PanelMenu::contextKey(i), [this, i] { RunUserCommand(i); });
            }
            // The separator is placed by the key of the first command, so it can go in only after
            // the loop has inserted that one. At least one command exists here, because an empty
            // list has returned above.
            PopMenu2->InsertItem(QStringLiteral("-"), PanelMenu::contextKey(1), {}, 0, -1, false, true, QStringLiteral("lineUc"));
        }
        SetUserCommandIcons();
        SetMailMenuItem();
    } catch (const Vb::VbError &e) {
        Boxes::msgError(e.number(), QStringLiteral("modMenu.CreateUserMenu"), e.description());
    }
}

void ShellPanels::ResetToolbarImageList()
{
    Forms::Toolbar *tb = m_form.Toolbar1();
    // The toolbar lets go of the image list while pictures are removed, and SetToolbarImages sets
    // the toolbar's pictures up again afterwards.
    tb->setImageList(nullptr);
    // Pictures are taken from the end, so the first pdIml1Count keep their positions. With 40 of
    // those and 43 in the list, 43, 42 and 41 go. The second test ends the loop at an empty list.
    while (m_imageList1->Count() > pdIml1Count && m_imageList1->Count() > 0)
        m_imageList1->Remove(m_imageList1->Count());
    SetToolbarImages();
}

void ShellPanels::SetUserCommandIcons()
{
    // The old command pictures must go first: the Exists check below would otherwise keep a
    // previous program's picture under the same number.
    ResetToolbarImageList();
    const QStringList &programs = state().UserCommandTargets;
    for (int i = 1; i <= programs.size(); ++i) {
        const QString program = programs.at(i - 1);
        // A command without a program loses any picture it had in the user menu, by the index -1.
        if (program.isEmpty()) {
            if (PopMenu1 && PopMenu1->ItemExists(PanelMenu::menuKey(i)))
                PopMenu1->setItemIcon(PanelMenu::menuKey(i), -1);
            continue;
        }
        QImage img;
        try {
            // A program whose icon cannot be read is skipped, and the remaining commands still get
            // theirs.
            if (!cQuenta::instance().Icon_Extract2(program, img, IconSize::Icon16) || img.isNull())
                continue;
            if (!m_imageList1->Exists(PanelMenu::pictureKey(i)))
                m_imageList1->Add(PanelMenu::pictureKey(i), Forms::Picture(QPixmap::fromImage(img)));
        } catch (const Vb::VbError &) {
            continue;  // no icon: the entries keep none
        }
        // The image list counts from 1 and the menus take a picture number from 0, so position 41
        // becomes 40.
        const int picture = m_imageList1->IndexOf(PanelMenu::pictureKey(i)) - 1;
        if (PopMenu1 && PopMenu1->ItemExists(PanelMenu::menuKey(i))) {
            PopMenu1->setItemIcon(PanelMenu::menuKey(i), picture);
            if (PopMenu2)
                if (const int k = PopMenu2->IndexForKey(PanelMenu::contextKey(i)))
                    PopMenu2->setItemIcon(k, picture);
        }
    }
}

void ShellPanels::ShowUserMenu()
{
    // The menu is built on first use, and again when the number of commands differs from the
    // number built. Only the counts are compared here, not captions or programs.
    if (!m_userMenuMade || m_userMenuBuilt.size() != state().UserCommandList.size())
        CreateUserMenu();
    Forms::Menu *user = m_form.Menus(QStringLiteral("mnuUser"));
    if (!user || !user->subMenu())
        return;
    // Over the active panel's list, its top left corner at the list's centre.
    Forms::ListView *lv = list(m_form.Ind_listview);
    // When the active panel's list is missing or hidden, the menu opens at the mouse pointer
    // instead.
    const QPoint at = lv && lv->isVisible() ? lv->mapToGlobal(lv->rect().center()) : QCursor::pos();
    user->subMenu()->exec(at);
}

void ShellPanels::RunUserCommand(int n)
{
    const int index = m_form.Ind_listview;
    Forms::ListView *lv = list(index);
    // Command numbers start at 1. One that no longer fits the targets, or an active panel without
    // a list, ends the call without a message.
    if (!lv || n < 1 || n > state().UserCommandTargets.size())
        return;
    try {
        const QString program = state().UserCommandTargets.at(n - 1);
        QList<PanelMenu::Selected> rows;
        for (Forms::ListItem *item : lv->ListItems()) {
            if (!item->Selected())
                continue;
            PanelMenu::Selected r;
            r.kind = item->Icon();
            r.alt = PanelRows::numberOf(PanelRows::subText(lv, item, 5));
            // Subitem 6 points into the panel's name table. A number from 1 to nnCount gives the
            // names on disk, which may differ from the shown ones; any other number falls back to
            // the row's text and type.
            const int t = PanelRows::numberOf(PanelRows::subText(lv, item, 6));
            if (t > 0 && t <= nnCount(index)) {
                r.diskName = nnWinName(index, t);
                r.diskExtension = nnWinExtension(index, t);
            } else {
                r.diskName = item->Text();
                const QString type = PanelRows::subText(lv, item, 1);
                // The type column shows a fixed text for files without an extension. It must
                // become an empty string, or it would be taken for an extension.
                r.diskExtension = type.startsWith(Panels::kNoExtension, Qt::CaseInsensitive) ? QString() : type;
            }
            const int w = item->Tag().toInt();
            if (r.kind == QLatin1String("Work") && w >= 1 && w <= Works.size())
                r.workPath = Works.at(w - 1).Path();
            rows << r;
        }
        // In an archive panel the objects come from userCommandMembers, and the rows gathered
        // above are not used.
        const std::optional<QStringList> objects =
            GetArcFlag(index) != 0
                ? userCommandMembers(index)
                : PanelMenu::userCommandObjects(rows, Get_Path(index),
                                                panel[size_t(index)].altFolders.value_or(QStringList{}), false,
                                                state().prj, state().ArcPrj);
        // With nothing to work on the command ends here, before the program is checked, and the
        // selection stays.
        if (!objects || objects->isEmpty())
            return;
        // The raised error is caught by the handler below, so a blank program and a failed start
        // show the same kind of message.
        if (program.trimmed().isEmpty())
            Vb::raise(53, QStringLiteral("File not found"));
        QStringList arguments;
        for (const QString &o : *objects)
            arguments << userCommandArgument(o);
        if (Proc::StartProgram(program, arguments) <= 0)
            Vb::raise(53, QStringLiteral("File not found: ") + program);
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка в модуле mnuPopUserCommand_click \r\n") + QString::number(e.number()) +
                          QLatin1Char(' ') + e.description(),
                      Boxes::vbOKOnly);
    }
    // The selection is cleared after a failed start too, since the handler above lets control come
    // through to here.
    for (Forms::ListItem *item : lv->ListItems())
        if (item->Selected())
            item->setSelected(false);
}

// ---- Main-menu entries by name and caption ----

void ShellPanels::ShowPopMenuItem(Forms::Menu *entry)
{
    if (!entry || !PopMenu1)
        return;
    // The entry is made visible before ReadMenus, so that PopMenu1 reads the menus in their new
    // state.
    if (!entry->Visible())
        entry->setVisible(true);
    PopMenu1->ReadMenus();
}

int ShellPanels::PopMenuIndexOfCaption(const QString &caption) const
{
    // The search does not stop at a match, so of several equal captions the last one counts. 0
    // means none, as the items are numbered from 1.
    int found = 0;
    if (PopMenu1)
        for (int i = 1; i <= PopMenu1->Count(); ++i)
            if (PopMenu1->Caption(i).compare(caption, Qt::CaseInsensitive) == 0)
                found = i;
    return found;
}
