// The panels' keyboard commands: the one key handler, the command context, the keys it runs
// itself, the menu items and buttons that send keys to it, and the refresh of the active panel.

#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellFileOps.h"
#include "Tovrel/main/panels/ShellClipboard.h"
#include "Tovrel/panels/PanelSource.h"
#include "Tovrel/panels/PanelSource.h"

#include "Platform/Core/Boxes.h"
#include "Tovrel/services/ShellLaunchers.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Process/DesktopEntry.h"
#include "Platform/Process/Process.h"
#include "Druve/ArcFileTable.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/archives/windows/PanelArchives.h"
#include "Tovrel/services/DesktopIni.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelListing.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"

#include <QCursor>
#include <QKeyEvent>
#include <QPointer>
#include <QFileInfo>
#include <QLocale>

using PanelKeys::Command;
using PanelRows::numberOf;
using PanelRows::subText;

namespace {

// A panel that shows an FTP site takes Shift+F1 before the main menu's shortcut of that key
// ("О Проекте"): there it shows the current composite project.
class SiteKeysFirst : public QObject {
public:
    SiteKeysFirst(ShellPanels &panels, int n, QObject *parent) : QObject(parent), m_panels(&panels), m_n(size_t(n)) {}
    // Qt sends ShortcutOverride before it matches shortcuts. Accepting it makes the key arrive as
    // an ordinary key press, which then goes through KeyDown to the panel's handler. The filter
    // still returns false in every case, so the event goes on to the list.
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The filter belongs to the list view, not to ShellPanels, so the panels may be gone
        // first; the QPointer is then null and the key is left alone.
        if (e->type() != QEvent::ShortcutOverride || !m_panels)
            return false;
        const PanelState &state = m_panels->panel[m_n];
        const auto *k = static_cast<QKeyEvent *>(e);
        // The modifiers must be exactly Shift: Ctrl+Shift+F1 is not taken and stays with the
        // shortcuts.
        if ((state.ftpShown || state.ftpConnected) && k->key() == Qt::Key_F1 && k->modifiers() == Qt::ShiftModifier)
            e->accept();
        return false;
    }

private:
    QPointer<ShellPanels> m_panels;
    size_t m_n;
};

} // namespace

// Wires every way a panel command can start: keys pressed in the four lists, buttons and menu
// items. All but the two rename items end in ListView1_KeyDown. To be called once, because a
// second call would connect the signals again and each key would run its command twice.
void ShellPanels::connectKeys()
{
    for (int n = 1; n <= 4; ++n) {
        if (Forms::ListView *lv = list(n)) {
            // KeyCode is a reference, so a handler that sets it to 0 or to another key changes
            // what the list sees afterwards. Shift is a copy and its changes end here.
            connect(lv, &Forms::ListView::KeyDown, this, [this, n](int &KeyCode, int Shift) {
                ListView1_KeyDown(n, KeyCode, Shift);
            });
            lv->installEventFilter(new SiteKeysFirst(*this, n, lv));
        }
    }
    for (const PanelKeys::Forwarder &f : PanelKeys::forwarders()) {
        const QString name = QString::fromLatin1(f.name);
        // The prefix decides the kind: names with "cmd" are buttons of the form and are skipped if
        // the form has no such button, all others become entries of MenuCommands. The lambdas keep
        // the name and look its row up again when they run.
        if (name.startsWith(QLatin1String("cmd"))) {
            if (Forms::CommandButton *b = m_form.button(name))
                connect(b, &Forms::CommandButton::Click, this, [this, name] { KeyForward(name); });
        } else {
            MenuCommands.insert(name, [this, name] { KeyForward(name); });
        }
    }
    // The two rename items call the rename itself; the right panel's only while it is shown.
    MenuCommands.insert(QStringLiteral("mnuLeftRename"), [this] { RenamePrj(1); });
    MenuCommands.insert(QStringLiteral("mnuRightRename"), [this] {
        // Tested when the item is chosen, not when it is wired. isVisibleTo asks whether the frame
        // would show if the form did, so a form that is hidden itself does not count against it.
        if (m_form.Frame2() && m_form.Frame2()->isVisibleTo(&m_form))
            RenamePrj(4);
    });
}

// Replays a table row as if its key had been pressed in the row's panel, so buttons and menu items
// share all checks of the key handler. An unknown name does nothing.
void ShellPanels::KeyForward(const QString &name)
{
    const PanelKeys::Forwarder *f = PanelKeys::forwarderOf(name);
    if (!f)
        return;
    if (f->needsRightList && !(list(4) && list(4)->isVisibleTo(&m_form)))
        return;
    // The handler takes both by reference and may change them; the copies keep the table's row as
    // it is.
    int key = f->code, shift = f->shift;
    ListView1_KeyDown(f->panel, key, shift);
}

// Collects the state a command depends on and leaves the decisions, such as source folder and
// target panel, to PanelKeys::contextFor. Without a selected row, altNumber and itemKind keep
// their initial values.
KeyCommandContext ShellPanels::KeyContext(int Index) const
{
    PanelKeys::ContextFacts f;
    f.index = Index;
    Forms::ListView *lv = list(Index);
    Forms::ListItem *item = lv ? lv->SelectedItem() : nullptr;
    if (item) {
        f.altNumber = numberOf(subText(lv, item, Panels::ColAlt));
        f.itemKind = GetItemIcon(item, lv);
    }
    const ShellState &st = state();
    f.path1 = st.Path1;
    f.path4 = st.Path4;
    f.path2 = Get_Path(2);
    f.path3 = Get_Path(3);
    f.frame2Visible = m_form.Frame2() && m_form.Frame2()->isVisibleTo(&m_form);
    f.rightShowsCacheOrFtp = panel[4].ieCache || panel[4].ftpConnected;
    // Only panels 1 and 4 face each other: for 1 the other is 4, for 4 it is 1. Panels 2 and 3
    // leave these two facts unset.
    if (Index == 1 || Index == 4) {
        const PanelState &other = panel[Index == 1 ? 4 : 1];
        f.otherAltPath = other.altPath;
        f.otherAltFolders = other.altFolders;
    }
    return PanelKeys::contextFor(f);
}

// The order of the stages matters: a shown source is asked first, then Alt+F and Home, which are
// handled outside the command table, then the table itself. Commands also call this method again
// with another key, so it must stay re-entrant.
void ShellPanels::ListView1_KeyDown(int Index, int &KeyCode, int &Shift)
{
    // Both are stored before any check, so they change even for a key that does nothing.
    // Ind_listview is what mnuPopRefresh_Click later takes as the active panel. A nested call
    // overwrites LastKeyCode: after keyHome with a selected row it holds NumMinus, not Home.
    LastKeyCode = KeyCode;
    m_form.Ind_listview = Index;
    Forms::ListView *lv = list(Index);
    if (!lv)
        return;
    // A panel that shows a source has its keys: an FTP site takes every key, the cache its own.
    // Of the panel's commands, an FTP site's panel keeps the folder choosers and the work
    // button, which leave the site for a local place.
    if (PanelSource *source = shownSource(Index)) {
        // True means the source has used the key. A key the cache refuses falls through to the
        // panel's own commands below, while one an FTP site refuses ends here unless it is one of
        // the three that leave the site.
        if (source->keyDown(Index, KeyCode, Shift))
            return;
        if (showsFtpSite(Index)) {
            const Command command = PanelKeys::commandOf(KeyCode, Shift);
            if (command == Command::ChooseViewFolder || command == Command::ChooseRightFolder ||
                command == Command::WorkButton)
                keyCommand(command, KeyContext(Index), KeyCode, Shift);
            return;
        }
    }
    try {
        if (KeyCode == PanelKeys::KeyF && Shift == PanelKeys::Alt) {
            OpenQuickSearch(Index);
            return;
        }
        // Only the key is compared, so Home with any modifier comes here as well.
        if (KeyCode == PanelKeys::Home) {
            keyHome(Index, KeyCode);
            return;
        }
        // Keys of no row, the rows that do nothing and the commands that act on the panel
        // itself need no selected row; the others do nothing without one (a freshly listed
        // panel has no current row).
        const Command command = PanelKeys::commandOf(KeyCode, Shift);
        if (command == Command::None || command == Command::Nothing)
            return;
        // The file commands rely on this test: keyRow and keyFolderSize use the selected item
        // without checking it. A new command that reads the row must therefore be reported by
        // needsSelectedRow.
        if (!lv->SelectedItem() && PanelKeys::needsSelectedRow(command))
            return;
        keyCommand(command, KeyContext(Index), KeyCode, Shift);
    } catch (const Vb::VbError &e) {
        // Error 91 is Visual Basic's "object variable not set". In an empty list it only means
        // that there was no row to work on, so no box is shown.
        if (e.number() == 91 && lv->ListItems().Count() == 0)
            return;
        // This is also where the "Нет папки номер" errors raised by the commands below are shown.
        // The cursor is reset because a command may have set the wait cursor and then raised an
        // error before its own reset.
        if (e.number() > 0) {
            Boxes::MsgBox(QStringLiteral("Ошибка в модуле Listviw1_KeyDown \r\n") + QString::number(e.number()) + u' ' +
                          e.description());
            m_form.unsetCursor();
        }
    }
}

// Runs one command for the panel named in the context. KeyCode and Shift are passed on as
// references because keyOpenAsArchive rewrites them for its caller.
void ShellPanels::keyCommand(Command command, const KeyCommandContext &c, int &KeyCode, int &Shift)
{
    const int n = c.index;
    const PanelState &ps = panel[size_t(n)];
    auto menuCommand = [this](const char *name) {
        // A name that was never registered yields an empty function, and the command then does
        // nothing.
        if (const auto run = MenuCommands.value(QString::fromLatin1(name)))
            run();
    };
    int type = 0;
    bool same = false;
    // The packing commands come first because packOf turns the whole group into an archive type
    // and a flag for Arc. In a cache panel they are swallowed: the return stands outside the test,
    // so the switch is not reached.
    if (PanelKeys::packOf(command, type, same)) {
        if (!ps.ieCache)
            Arc(type, same);
        return;
    }
    switch (command) {
    case Command::None:
    case Command::Nothing: break;
    case Command::ChooseViewFolder: menuCommand("mnuLeftOpenFolder"); break;
    case Command::ChooseRightFolder: menuCommand("mnuRightOpenFold"); break;
    case Command::WorkButton: keyWorkButton(); break;
    case Command::NewFolder: fileOps().NewFolderInPanel(n); break;
    case Command::NewProject:
        // A new project needs a plain disk folder: not the cache, not a pack and not the inside of
        // an archive.
        if (!ps.ieCache && ps.packNumber <= 0 && GetArcFlag(n) == 0)
            menuCommand("mnuProjNewFolder");
        break;
    case Command::ViewTable2: mnuViewTable2_Click(); break;
    case Command::ViewList2: mnuViewList2_Click(); break;
    case Command::Activate: ListView1_DblClick(n); break;
    case Command::OpenInWeb: keyOpenInWeb(c, Shift); break;
    case Command::FolderMenu: keyFolderMenu(c); break;
    case Command::FolderSize: keyFolderSize(c); break;
    case Command::Edit: keyEdit(c); break;
    case Command::Copy: KeyCopy(c); break;
    case Command::CopyMultiply: keyCopyMultiply(c); break;
    case Command::CopyInFolder: KeyCopyInFolder(c); break;
    case Command::CopyCache: keyCopyCache(c); break;
    case Command::Move: KeyMove(c); break;
    case Command::ChooseProject: KeyChooseProject(); break;
    case Command::Delete: KeyDelete(c, Shift); break;
    case Command::SelectByKind: keySelectByKind(n, Shift); break;
    case Command::DeselectAll: keyDeselectAll(n); break;
    case Command::ClipboardCopy: clipboard().mnuPopCopy_click(); break;
    case Command::ClipboardPaste: clipboard().mnuPopPaste(); break;
    case Command::Shortcuts: KeyShortcuts(c); break;
    case Command::WebArchive:
        // Panel 4 shows its own archive; a call from panel 1, 2 or 3 goes to panel 1.
        if (!ps.ieCache)
            ShowWebArchive(n == 4 ? 4 : 1);
        break;
    case Command::OpenAsArchive: keyOpenAsArchive(c, KeyCode, Shift); break;
    default: break;
    }
}

// ---- Home, F9, the selection keys ---------------------------------------------------------------

void ShellPanels::keyHome(int index, int &KeyCode)
{
    // Moves to the ".." row. In a list without one the method returns with KeyCode untouched;
    // after a move KeyCode is 0, which tells the caller that the key is used up.
    Forms::ListView *lv = list(index);
    Forms::ListItem *up = lv->FindItem(QStringLiteral(".."));
    if (!up)
        return;
    if (lv->SelectedItem()) {
        // The NumMinus command runs while the old row is still current, before the selection
        // moves. It goes out in local variables, so the caller's KeyCode is still Home until the
        // last line.
        int key = PanelKeys::NumMinus, shift = 0;
        ListView1_KeyDown(index, key, shift);
    }
    lv->setSelectedItem(up);
    up->setSelected(true);
    up->EnsureVisible();
    // The click handler is called directly, so that whatever follows a click on a row also follows
    // this move.
    ListView1_ItemClick(index, up);
    KeyCode = 0;
}

void ShellPanels::keyWorkButton()
{
    Forms::Toolbar *tb = m_form.Toolbar1();
    Forms::Button *b = tb ? tb->Buttons().Item(QStringLiteral("Work")) : nullptr;
    if (!b)
        return;
    // The signal comes first and the value is read afterwards, so a change made by a directly
    // connected slot is the one that gets stored. An index outside ToolbarButtonValues is skipped.
    emit tb->ButtonClick(b);
    if (b->Index() >= 0 && size_t(b->Index()) < m_form.ToolbarButtonValues.size())
        m_form.ToolbarButtonValues[size_t(b->Index())] = qint16(b->Value());
}

void ShellPanels::keySelectByKind(int index, int shift)
{
    Forms::ListView *lv = list(index);
    const int count = lv->ListItems().Count();
    for (int i = 1; i <= count; ++i) {
        Forms::ListItem *item = lv->ListItems().Item(i);
        // The answer has three states: true selects the row, false deselects it, and no value
        // leaves it as it was. Rows are counted from 1.
        if (const std::optional<bool> on = PanelKeys::selectByKind(shift, item->Text(), item->Icon()))
            item->setSelected(*on);
    }
}

void ShellPanels::keyDeselectAll(int index)
{
    Forms::ListView *lv = list(index);
    const int count = lv->ListItems().Count();
    for (int i = 1; i <= count; ++i)
        lv->ListItems().Item(i)->setSelected(false);
}

// ---- Rows read for the file keys ----------------------------------------------------------------

PanelKeys::RowFacts ShellPanels::keyRow(int index) const
{
    // Needs a list with a selected row; neither pointer is checked here.
    Forms::ListView *lv = list(index);
    Forms::ListItem *item = lv->SelectedItem();
    PanelKeys::RowFacts r;
    r.text = item->Text();
    r.type = subText(lv, item, Panels::ColType);
    r.altNumber = numberOf(subText(lv, item, Panels::ColAlt));
    // The ColNewName column is read as a record number, counted from 1. With 1 or more, the
    // record's name and extension are read as well; below 1 they stay empty and the row's text is
    // the name to go by.
    r.record = numberOf(subText(lv, item, Panels::ColNewName));
    if (r.record >= 1) {
        r.recordName = nnWinName(index, r.record);
        r.recordExtension = nnWinExtension(index, r.record);
    }
    return r;
}

// ---- Alt+Enter, Shift+Enter; Alt+Space; Space -----------------------------------------------------

void ShellPanels::keyOpenInWeb(const KeyCommandContext &c, int shift)
{
    const int n = c.index;
    PanelState &ps = panel[size_t(n)];
    // Files inside an archive have no disk path that could be handed to a browser.
    if (GetArcFlag(n) != 0)
        return;
    Forms::ListView *lv = list(n);
    Forms::ListItem *item = lv->SelectedItem();
    switch (PanelKeys::webActionFor(c.itemKind)) {
    case PanelKeys::WebAction::Nothing: return;
    case PanelKeys::WebAction::OpenPack:
        // The row's tag carries the pack number. It has to be stored first, because
        // NavigateInsMailPack is given only the panel.
        ps.packNumber = item->Tag().toInt();
        NavigateInsMailPack(n);
        return;
    case PanelKeys::WebAction::PackageProperties: {
        const bool saved = bFlag;
        bFlag = false;
        mnuPopProp_Click();
        bFlag = saved;
        return;
    }
    case PanelKeys::WebAction::OpenAddress: break;
    }
    // The cache's entries have no list of their own here; they open from their panel.
    if (ps.ieCache)
        return;
    const PanelKeys::RowFacts r = keyRow(n);
    QString folder = c.sourceFolder;
    if (r.altNumber > 0) {
        // An absent list becomes an empty one, so the range test below also covers it: number 1
        // against size 0 raises error 5 instead of reading a missing list.
        if (!ps.altFolders)
            ps.altFolders = QStringList();
        if (r.altNumber > ps.altFolders->size())
            throw Vb::VbError(5, QStringLiteral("Нет папки номер ") + QString::number(r.altNumber));
        // Row numbers start at 1 and the list at 0: number 3 reads element 2. A number of 0 or
        // less never gets here and keeps the context's source folder.
        folder = ps.altFolders->at(r.altNumber - 1);
    }
    const QString file = PanelKeys::diskFileName(r);
    QString address = cQuenta::instance().PathAndSlash(folder) + file;
    SetStatusText(QStringLiteral("Status"), QString());
    if (file.endsWith(QLatin1String(".url"), Qt::CaseInsensitive)) {
        const QString shortcut = address;
        // An internet shortcut is replaced by the address it holds. ReadUrlFile reports a failure
        // through its return value, so that text must be compared before it is used as an address.
        address = PanelListing::ReadUrlFile(shortcut);
        if (address == PanelListing::kUrlReadError) {
            Boxes::MsgBox(address + QStringLiteral(":\r\n") + shortcut, Boxes::vbInformation);
            return;
        }
    }
    const ShellState &st = state();
    const bool local = !address.contains(QLatin1String("://"));
    // The built-in browser: the shell's own window; the other browser: its program with the
    // address as one argument; otherwise the desktop's browser (a local file as its native path).
    // Alt+Enter: the browser's one main window; Shift+Enter: a window of its own.
    if (st.webViewFlag == 0 && (shift == PanelKeys::ShiftKey ? ShellLaunchers::OpenInNewShellBrowser(address)
                                                              : ShellLaunchers::OpenInShellBrowser(address)))
        return;
    const QString shown = local ? WinPath::toNative(address) : address;
    // With no program path set, flag 2 falls through to the desktop's browser too.
    if (st.webViewFlag == 2 && !st.extWebPath.isEmpty()) {
        // A quote inside the address is sent as %22, so that a"b becomes a%22b and no bare quote
        // reaches the program's argument.
        if (Proc::StartProgram(st.extWebPath, {QString(shown).replace(u'"', QStringLiteral("%22"))}) <= 0)
            Boxes::MsgBox(QStringLiteral("Не удалось запустить браузер, выбранный в настройках:\r\n") + st.extWebPath,
                          Boxes::vbInformation);
        return;
    }
    Proc::ShellOpen(address);
}

void ShellPanels::keyFolderMenu(const KeyCommandContext &c)
{
    const int n = c.index;
    Forms::ListView *lv = list(n);
    const bool folder = c.itemKind == QLatin1String("CloseFold") || c.itemKind == QLatin1String("Work") ||
                        c.itemKind == QLatin1String("CloseFoldHidden");
    // A row of another kind still passes if folderShortcut accepts it, so a shortcut to a folder
    // gets the menu as well.
    if (!folder && !folderShortcut(n, lv->SelectedItem(), nullptr))
        return;
    if (panel[size_t(n)].ieCache)
        return;
    mnuPopNavigate_Click();
}

void ShellPanels::keyFolderSize(const KeyCommandContext &c)
{
    const int n = c.index;
    Forms::ListView *lv = list(n);
    const bool folder = c.itemKind == QLatin1String("CloseFold") || c.itemKind == QLatin1String("CloseFoldHidden");
    // The result is written into the size column, hence the report view. Unlike in keyFolderMenu,
    // rows of kind "Work" are not measured.
    if (!folder || GetArcFlag(n) != 0 || state().foldersizeFlag || lv->View() != Forms::ListView::lvwReport)
        return;
    PanelState &ps = panel[size_t(n)];
    if (ps.ieCache)
        return;
    m_form.setCursor(Qt::WaitCursor);
    const PanelKeys::RowFacts r = keyRow(n);
    if (!ps.altFolders)
        ps.altFolders = QStringList();
    const QString name = r.record > 0 ? r.recordName : r.text;
    qint64 total = 0;
    // One row may stand for folders in several places, so sizes are summed over all that exist.
    // Sizes of 1000 and 500 and a third folder that is absent give 1500, written with the locale's
    // digit grouping.
    for (const QString &f : PanelKeys::sizeFolders(Get_Path(n), ps.altFolders, r.altNumber, name))
        if (Fso::FolderExists(f))
            total += Fso::GetFolder(f).Size();
    lv->SelectedItem()->setSubItems(Panels::ColSize, QLocale().toString(total));
    m_form.unsetCursor();
}

// ---- F4, F12, Alt+F5 ----------------------------------------------------------------------------

void ShellPanels::keyEdit(const KeyCommandContext &c)
{
    const int n = c.index;
    // Only the archive flag -1 refuses the edit here; keyOpenInWeb and keyFolderSize refuse any
    // flag other than 0.
    if (panel[size_t(n)].ieCache || GetArcFlag(n) == -1 || PanelKeys::editRefused(c.itemKind))
        return;
    PanelKeys::EditFacts e;
    e.index = n;
    // Only panels 1 and 4 hand over a folder of their own; for 2 and 3 it stays empty, and
    // editPath also gets the folder of panel 2 and the view folder.
    e.panelFolder = n == 1 || n == 4 ? Get_Path(n) : QString();
    e.altPath = panel[size_t(n)].altPath;
    if (!panel[size_t(n)].altFolders)
        panel[size_t(n)].altFolders = QStringList();
    e.altFolders = panel[size_t(n)].altFolders;
    e.quickLaunch = Get_Path(2);
    e.viewFolder = state().DirPath;
    const QString path = PanelKeys::editPath(e, keyRow(n));
    // From here nothing is raised: the two messages are the only reports.
    bool normalFile = false;
    try {
        // isFile is tested first, so attributes are read only for an existing file. A hidden or
        // system file, or one whose attributes cannot be read, ends in the same message as an
        // absent one.
        normalFile = QFileInfo(WinPath::toNative(path)).isFile() &&
                     (Files::GetAttr(path) & (Files::vbHidden | Files::vbSystem)) == 0;
    } catch (const Vb::VbError &) {
        normalFile = false;
    }
    if (!normalFile) {
        Boxes::MsgBox(QStringLiteral("Файл ") + path + QStringLiteral("не найден!"), Boxes::vbCritical);
        return;
    }
    // The desktop's text editor stands for Notepad; the box names the program that was tried.
    const Proc::EditorStart started = Proc::StartTextEditor(WinPath::toNative(path));
    if (!started.started)
        Boxes::MsgBox(QStringLiteral("Файл ") + started.tried + QStringLiteral(" не найден!"), Boxes::vbCritical);
}

void ShellPanels::keyCopyMultiply(const KeyCommandContext &c)
{
    // Copies between the two large panels, 1 to 4 or 4 to 1, and only if neither shows a pack.
    // From panels 2 and 3 it does nothing.
    const int n = c.index;
    if (panel[size_t(n)].packNumber > 0)
        return;
    if (n == 1 && panel[4].packNumber <= 0)
        Copy(1, 4, true);
    else if (n == 4 && panel[1].packNumber <= 0)
        Copy(4, 1, true);
}

void ShellPanels::keyCopyCache(const KeyCommandContext &c)
{
    const int n = c.index;
    const int t = c.altTargetPanel;
    if (panel[size_t(n)].ieCache)
        return;
    if (panel[size_t(n)].packNumber > 0 || panel[size_t(t)].packNumber > 0)
        return;
    Forms::ListView *lv = list(n);
    // The rows "." and ".." can stand only at the top, and are deselected so that the copy does
    // not take the folder itself or its parent. This happens before the remaining checks, so they
    // lose their selection even if nothing is copied.
    if (lv->ListItems().Count() >= 2) {
        if (lv->ListItems().Item(1)->Text() == QLatin1String("."))
            lv->ListItems().Item(1)->setSelected(false);
        if (lv->ListItems().Item(2)->Text() == QLatin1String(".."))
            lv->ListItems().Item(2)->setSelected(false);
    }
    if (GetArcFlag(n) == -1 || GetArcFlag(t) == -1)
        return;
    // From here on the direction is fixed by the panel: 3 copies to 4, and 4 copies to 3.
    if (n != 3 && n != 4)
        return;
    // The ">>" and "<<" buttons: only while the right panel shows a folder of its own.
    if (panel[4].ftpConnected || GetArcFlag(4) != 0 || !(m_form.Frame2() && m_form.Frame2()->isVisibleTo(&m_form)))
        return;
    if (n == 3) {
        Copy(3, 4, false);
    } else {
        // The copy to panel 3 needs its "Cache" folder under DirPath to exist, so it is created
        // before Copy runs.
        const QString cache = cQuenta::instance().PathAndSlash(state().DirPath) + QStringLiteral("Cache");
        if (!Fso::FolderExists(cache))
            Fso::CreateFolder(cache);
        Copy(4, 3, false);
    }
}

// ---- Ctrl+PgDn ----------------------------------------------------------------------------------

void ShellPanels::keyOpenAsArchive(const KeyCommandContext &c, int &KeyCode, int &Shift)
{
    const int n = c.index;
    // The key counts as used even if no row is selected or the archive does not open; only the
    // folder branch below puts another key in its place.
    KeyCode = 0;
    Forms::ListView *lv = list(n);
    Forms::ListItem *item = lv->SelectedItem();
    if (!item)
        return;
    const PanelKeys::RowFacts r = keyRow(n);
    PanelState &ps = panel[size_t(n)];
    QString folder;
    if (r.altNumber <= 0) {
        folder = Get_Path(n);
    } else {
        if (!ps.altFolders)
            ps.altFolders = QStringList();
        if (r.altNumber > ps.altFolders->size())
            throw Vb::VbError(5, QStringLiteral("Нет папки номер ") + QString::number(r.altNumber));
        folder = ps.altFolders->at(r.altNumber - 1);
    }
    // A folder row is opened as if Enter had been pressed. The caller's own variables are
    // rewritten, so the caller sees Enter without modifiers, or whatever the nested call leaves in
    // them.
    if (PanelKeys::opensAsFolder(item->Icon())) {
        KeyCode = PanelKeys::Enter;
        Shift = 0;
        ListView1_KeyDown(n, KeyCode, Shift);
        return;
    }
    const QString file = cQuenta::instance().PathAndSlash(folder) + PanelKeys::diskFileName(r);
    m_form.setCursor(Qt::WaitCursor);
    Progressbar_Resize();
    // Only a successful opening drops the folder look and looks for the ".." row. After a failure
    // the flag goes back to 0, so that GetArcFlag does not report an archive that is not open.
    if (OpenArchive(n, file, PanelKeys::archiveTitle(r.text, r.type))) {
        dropFolderLook(n);
        FindTwoDots(n);
    } else {
        SetArcFlag(n, 0);
    }
    m_form.unsetCursor();
}

// ---- Refresh of the active panel ----------------------------------------------------------------

void ShellPanels::mnuPopRefresh_Click()
{
    cQuenta &q = cQuenta::instance();
    // Jet keeps an .ldb lock file beside an open database. It is marked hidden before the listing
    // is read again, and also when no valid panel is active.
    const QString lock = q.PathAndSlash(q.GetProjectsRoot()) + QStringLiteral("Addressbook.ldb");
    if (QFileInfo::exists(WinPath::toNative(lock)))
        Files::SetAttr(lock, Files::vbHidden);
    const int n = m_form.Ind_listview;
    if (n < 1 || n > 4)
        return;
    const PanelState &ps = panel[size_t(n)];
    // Enters the archive folder the panel is already in once more, which keeps the user's place
    // inside the archive.
    auto archiveAgain = [this, n] {
        m_form.setCursor(Qt::WaitCursor);
        ArcFileTable &t = archives().arcFO(n);
        QString inner = t.aPath();
        t.CurrentDir(inner);
        m_form.unsetCursor();
    };
    switch (n) {
    case 1:
    case 4:
        // The first match wins, so the order ranks what a panel shows: archive, cache, site, then
        // disk folder. The empty branch is needed: without it, a site or cache panel with nothing
        // to refresh it would reach SelectNavigate and be listed as a disk folder.
        if (GetArcFlag(n) != 0)
            archiveAgain();
        else if (ps.ieCache && cacheView)
            cacheView->refresh(n);
        else if (ps.ftpConnected && sourceOf(n))
            sourceOf(n)->refresh(n);  // the site is connected anew and its folder listed again
        else if (ps.ftpConnected || ps.ieCache)
            ;  // listed by their own commands
        else if (n == 4 || ps.packNumber <= 0)
            SelectNavigate(n);  // a pack of the right panel is left for its folder
        // (the view window's pack keeps its listing)
        break;
    case 2:
        // Panel 2 is listed again only while its folder exists; otherwise its old rows stay.
        if (QFileInfo(WinPath::toNative(Get_Path(2))).isDir())
            Navigate2(Get_Path(2), QString());
        break;
    case 3: Navigate3(Get_Path(3), QString()); break;
    default: break;
    }
    // Runs for all four panels, not only for the one listed again.
    for (int p = 1; p <= 4; ++p)
        FindTwoDots(p);
}
