#pragma once
// The panels' keyboard commands: what a key in a panel works out once before the command it
// runs (the context), and the table that picks the command.

#include "Tovrel/services/ShellHelpers.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <span>

// The facts of one call of the panels' key handler, handed to the command the key runs. Built
// again on every call; nothing of it is kept.
struct KeyCommandContext {
    int index = 0;           // the active panel, 1..4
    int altNumber = 0;       // folder number of the selected row: 0 the panel's own folder, n >= 1
                             // item n of the panel's alternative folders
    QString itemKind;        // the selected row's icon key
    int targetPanel = 0;     // the panel that receives copies and moves (F5, F6)
    int altTargetPanel = 0;  // the panel Alt+F5 copies into
    QString sourceFolder;    // the active panel's folder
    QString targetFolder;    // the target panel's folder; empty where the other panel gives none
};

namespace PanelKeys {

// VB key codes the handler tests.
enum Code : int {
    Enter = 13,
    Space = 32,
    PageDown = 34,
    Home = 36,
    Up = 38,
    Down = 40,
    Insert = 45,
    Delete = 46,
    KeyB = 66,
    KeyC = 67,
    KeyF = 70,
    KeyJ = 74,
    KeyL = 76,
    KeyR = 82,
    KeyT = 84,
    KeyV = 86,
    KeyW = 87,
    KeyZ = 90,
    NumPlus = 107,
    NumMinus = 109,
    F1 = 112,
    F2 = 113,
    F3 = 114,
    F4 = 115,
    F5 = 116,
    F6 = 117,
    F7 = 118,
    F8 = 119,
    F9 = 120,
    F11 = 122,
    F12 = 123,
};
// Shift states, compared as exact values (never as bit masks).
enum Shift : int { NoShift = 0, ShiftKey = 1, Ctrl = 2, ShiftCtrl = 3, Alt = 4 };

// What a key runs, in the order the table tests them.
enum class Command {
    None,            // no row matched
    ChooseViewFolder,   // Alt+F1
    ChooseRightFolder,  // Alt+F2
    WorkButton,      // F9
    NewFolder,       // F7
    NewProject,      // Shift+F7
    ViewTable2,      // Alt+T
    ViewList2,       // Alt+L
    Activate,        // Enter
    OpenInWeb,       // Alt+Enter, Shift+Enter
    FolderMenu,      // Alt+Space
    FolderSize,      // Space
    Nothing,         // F3, Shift+Up/Down, Ins: taken, no action
    Edit,            // F4
    Copy,            // F5
    CopyMultiply,    // F12
    CopyInFolder,    // Shift+F5
    CopyCache,       // Alt+F5
    Move,            // F6
    ChooseProject,   // Shift+Ctrl+F6
    Delete,          // F8, Del with 0, 1 or 4
    SelectByKind,    // Num +
    DeselectAll,     // Num -
    PackZipOther, PackZipSame, PackRarOther, PackRarSame,
    PackArjOther, PackArjSame, PackCabOther, PackCabSame,
    ClipboardCopy,   // Ctrl+C
    ClipboardPaste,  // Ctrl+V
    Shortcuts,       // F11
    WebArchive,      // Ctrl+W
    OpenAsArchive,   // Ctrl+PgDn
};

// One row of the key table: up to two key codes, up to three exact shift states (kAnyShift:
// every state).
constexpr int kAnyShift = -1;
constexpr int kNoValue = -2;
struct KeyRow {
    int code;
    int code2;
    int shifts[3];
    Command command;
};
// The table in the order its rows are tested.
std::span<const KeyRow> keyTable();
// The first row that matches the key and exact shift state; None when none does.
Command commandOf(int keyCode, int shift);
// Whether the command works on the selected rows; the others (a new folder, the view and folder
// choices, paste, the web archive, clearing the selection) run in a panel where none is selected.
bool needsSelectedRow(Command c);
// The archive type (0 zip, 1 rar, 2 arj, 3 cab) and whether it is made in the same panel, for
// the eight packing commands; false for any other command.
bool packOf(Command c, int &type, bool &samePanel);

// What the context is worked out from.
struct ContextFacts {
    int index = 0;
    int altNumber = 0;
    QString itemKind;
    QString path1, path4;        // the folders of the view window and the right panel
    QString path2, path3;        // Get_Path of Quick Launch and the application cache
    bool frame2Visible = false;  // the right panel's frame
    bool rightShowsCacheOrFtp = false;  // panel 4 shows the IE cache or an FTP site
    // The other main panel's alternative folders (panel 4's for active panel 1, panel 1's for 4).
    QString otherAltPath;
    ShellHelpers::PathCollection otherAltFolders;
};
KeyCommandContext contextFor(const ContextFacts &f);

// Num + by shift state: whether a row of this text and kind ends selected; nullopt leaves it as
// it is. Navigation rows (".", "..", ". ..") always end deselected.
std::optional<bool> selectByKind(int shift, const QString &text, const QString &kind);
bool isNavigationText(const QString &text);

// A panel row as the file commands read it.
struct RowFacts {
    QString text;       // the name shown
    QString type;       // the type column (the extension shown, or the no-extension marker)
    int altNumber = 0;  // sub-item 5
    int record = 0;     // sub-item 6: the display-name record, 0 or less none
    QString recordName, recordExtension;  // the record's WinName and WinExtension
};
// "name" or "name.ext" on disk (the record's names when the row has one; the marker is no
// extension).
QString diskFileName(const RowFacts &r);

// F4: the file a row names. The folder by panel: 1 and 4 their own folder for altNumber 0 or
// less, else the alternative path, else item altNumber of the alternative folders (error 5
// when it is missing); 2 the Quick Launch folder; 3 "Cache" under the view window's folder.
struct EditFacts {
    int index = 0;
    QString panelFolder;  // Get_Path of the panel
    QString altPath;
    ShellHelpers::PathCollection altFolders;
    QString quickLaunch;  // the user's Quick Launch folder
    QString viewFolder;   // Dir1.Path
};
QString editPath(const EditFacts &e, const RowFacts &r);
// The kinds F4 leaves alone.
bool editRefused(const QString &kind);

// Ctrl+PgDn: kinds that open as Enter does, and the title shown for an opened archive (the
// names shown, not those on disk).
bool opensAsFolder(const QString &kind);
QString archiveTitle(const QString &text, const QString &type);

// Alt+Enter / Shift+Enter: kinds that end the command before the address is worked out.
enum class WebAction { Nothing, OpenPack, PackageProperties, OpenAddress };
WebAction webActionFor(const QString &kind);

// Space: the folders summed into a folder row's size: its own folder's entry when altNumber is
// 0 (then the alternative folders from 1), else the alternative folders from altNumber on.
QStringList sizeFolders(const QString &panelFolder, const ShellHelpers::PathCollection &altFolders, int altNumber,
                        const QString &name);

// The menu items and buttons that send a key to the handler.
struct Forwarder {
    const char *name;     // menu item or button name
    int panel;
    int code;
    int shift;
    bool needsRightList;  // nothing while the right panel's list is hidden
};
std::span<const Forwarder> forwarders();
const Forwarder *forwarderOf(const QString &name);

} // namespace PanelKeys
