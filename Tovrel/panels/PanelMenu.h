#pragma once
// The panels' menus without their windows: the items of the panel context menu PopMenu2, which
// of them a right click shows for what it hit, the picture of every main-menu entry, toolbar
// button and context item (keys of ImageList1), the user-command items and keys, and the
// objects a user command is given.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>

namespace PanelMenu {

// ---- The context menu ----

// One item of PopMenu2: key ("" for a plain separator), caption ("-" a separator), parent key
// ("" the top level), picture key of ImageList1 ("" none).
struct Item {
    const char *key;
    const char *caption;
    const char *parent;
    const char *picture;
};
// The 37 items in the order they stand.
std::span<const Item> contextItems();

// What a right click without modifier keys hit. The press went down over empty space
// (emptySpace) or over an item; `kind`/`text` are those of the item under the pointer (empty
// when none), `selectedKind` the selected item's kind (panels 2 and 4 read it), and
// `folderShortcut` whether the item under the pointer is a shortcut to an existing folder.
struct Click {
    int panel = 1;
    bool emptySpace = false;
    QString kind;
    QString text;
    QString selectedKind;
    bool folderShortcut = false;
};
// The items a click sets: key -> shown; and the caption of "mnuPopCopyCacheApp" when it shows.
struct States {
    QHash<QString, bool> visible;
    QString cacheCaption;
};
States contextStates(const Click &click);
// Keys the click decides on (every other item keeps its state).
const QStringList &clickKeys();

// What the enabled states of the object items are set from just before the menu shows: the
// active panel, its focused row's kind ("" none or an empty panel), a press over empty space,
// a current project, and whether the view window's root is the archive of finished projects.
struct Focus {
    int panel = 1;
    bool hasRows = false;
    QString focusedKind;
    bool emptySpace = false;
    bool currentProject = false;
    bool rootIsArchive = false;
};
// The items set enabled or disabled (every other item keeps its state), the caption of
// "mnuPopArc" and of the main menu's "mnuProjSendRepostry", and whether backup is enabled.
struct Enabled {
    QHash<QString, bool> enabled;
    QString archiveCaption;
    bool backup = true;
};
Enabled enabledStates(const Focus &focus);

// ---- Pictures ----

// The 77 pictures of ImageList1 by key, in their order.
const QStringList &pictureKeys();
// Main-menu entry -> picture key ("" none); mnuHTMLOffline by the connection state.
QString menuPicture(const QString &entry, bool offline = false);
// Every main-menu entry with a picture of its own.
QStringList picturedMenus();
// Main toolbar button -> picture key ("" none).
QString buttonPicture(const QString &button);
QStringList picturedButtons();
// Filter toolbar button -> picture key of ImageListFiltr.
QString filterButtonPicture(const QString &button);

// ---- User commands ----

inline QString contextKey(int i) { return QStringLiteral("mnuPopUserCommand(%1)").arg(i); }
inline QString menuKey(int i) { return QStringLiteral("mnuUserCom(%1)").arg(i); }
inline QString pictureKey(int i) { return QStringLiteral("UserCom%1").arg(i); }
// The command number of "mnuPopUserCommand(3)" or "mnuUserCom(3)"; 0 for any other key.
int userCommandNumber(const QString &key);

// A selected row as a user command sees it: its kind, its name and extension on disk (from
// the display-name table where it has a record, else its text and type column), the number of
// the alternative folder it comes from, and for a work its first folder.
struct Selected {
    QString kind;
    QString diskName;
    QString diskExtension;  // without the dot; "" none
    int alt = 0;
    QString workPath;
};
// The Windows paths a user command is given for the selected rows of a panel showing folder
// (altFolders[k - 1] is alternative folder k): folders and files in the folder they come from,
// works by their first folder, the roots' rows by the roots; place and mail rows give nothing.
// nullopt when the command must not run at all (a folder selected inside an archive).
std::optional<QStringList> userCommandObjects(const QList<Selected> &rows, const QString &folder,
                                              const QStringList &altFolders, bool archive,
                                              const QString &projectsRoot, const QString &archiveRoot);

} // namespace PanelMenu
