#pragma once
// What the panels show about the object under the pointer: the texts of the status bar's first
// three fields, the tip of the first field, the tip of the list and the tip of the item, by the
// item's kind (works, folders, navigation rows, plans, relatives, packages, FTP works, mail packs
// and letters, address-book objects, files, shortcuts and Internet shortcuts) or, over empty
// space, by the panel. Every look-up only reads: comments files, package headers, shortcut and
// ".url" files, and the mail database opened read-only without waiting for another program's
// lock. A mail database in use elsewhere empties the pack's texts; any other failed look-up ends
// the hover with its Failure, for the panel's error box.

#include "Tovrel/panels/PanelState.h"
#include "Tovrel/panels/Works.h"
#include "Quenta/Relatives.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

namespace PanelHover {

// A step that failed: its error, and whether it was a step of the mail database (the pack's
// own error handler) or any other (the general one). The steps before it wrote their outputs.
struct Failure {
    int number = 0;
    QString description;
    bool mail = false;
    bool operator==(const Failure &) const = default;
};

// The outputs; an output left empty (nullopt) keeps what it showed before.
struct Texts {
    std::optional<QString> field1, field1Tip, field2, field3, listTip, itemTip;
    std::optional<Failure> failure;
    // Over the empty space of a pack's letters: the project has packs, but not this one (the
    // panel's box says so).
    bool packMissing = false;
    bool operator==(const Texts &) const = default;
};

// What the hover reads of a panel.
struct Panel {
    int number = 1;                 // 1..4
    int view = 0;                   // 0 icons, 1 small icons, 2 list, 3 table
    bool largeIconOnly = false;
    bool progressVisible = false;   // the progress bar stands over field 2
    QString folder;                 // the panel's folder (Get_Path)
    QStringList altFolders;         // the alternative folders, 1-based in sub-item 5
    qint32 packNumber = 0;          // above 0: the panel lists a mail pack
    bool archive = false;           // the inside of an archive: its title and folder
    QString arcTitle, arcPath;
    bool ftp = false;               // an FTP site: its remote folder
    QString ftpFolder;
    bool ieCache = false;           // the Internet Explorer cache: folder and entry addresses
    // The address of cache folder or entry k (from 1), "" when there is none; a folder's with
    // its scheme and without the closing "/".
    std::function<QString(int k)> ieFolder, ieEntry;
    QString statusText, statusTip;  // the panel's status line
    QString parDir;                 // empty while the view window shows the project tree
    QString prj;                    // the projects root
    QString dirPath, dirRoot;       // the project tree's folder and root
    const WorkList *works = nullptr;
    const QList<Relative> *relatives = nullptr;
    // The on-disk name and extension of display-name record i (false when there is none).
    std::function<bool(qint32 i, QString &name, QString &extension)> diskName;
    // The mail database: the settings folder ("" the default), the project key of the panel's
    // folder and whether the tree's root is the archive of finished projects.
    QString appPath, mailKey;
    bool inArchiveRoot = false;
};

// An item under the pointer: kind (its icon key), text, tag and sub-items 1..6.
struct Item {
    QString kind, text;
    QVariant tag;
    std::array<QString, 7> sub{};
};

Texts overItem(const Panel &panel, const Item &item);
Texts overSpace(const Panel &panel);

// The view mode's name shown over empty space.
QString viewName(int view, bool largeIconOnly);

} // namespace PanelHover
