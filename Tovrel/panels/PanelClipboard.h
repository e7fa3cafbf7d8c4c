#pragma once
// The panels' clipboard without their windows: what a copy of selected rows puts on the
// clipboard (the paths on disk as a file list) and into the shell's lists of copied objects
// (works, plans, packages, letters and packs, address-book objects), the private clipboard
// form of those lists, and the checked paste of a file list into a panel's folder: the target
// of each listed path, the paths left out and why, and the database links of the folders the
// copy really made.

#include "Platform/FileOperation/FileOperation.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelFileOp.h"
#include "Tovrel/panels/Works.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace PanelClipboard {

using Row = PanelFileOp::Row;

struct CopiedPlan {
    QString Folder;    // the folder that holds the plan file
    QString FileName;  // "subprj.dat" or "subprj<n>.dat"
    bool operator==(const CopiedPlan &) const = default;
};
struct CopiedPackage {
    QString Folder;  // the folder that holds the package file
    QString Number;  // between "package" and ".dat"; "" for "package.dat"
    bool operator==(const CopiedPackage &) const = default;
};
struct CopiedMailObject {
    qint32 ObjID = 0;
    qint32 ObjType = 0;  // 0 letter, 1 pack
    bool operator==(const CopiedMailObject &) const = default;
};
struct CopiedABObject {
    qint32 OwnerID = 0;
    qint32 OwnerType = 0;  // 0 person, 1 organisation or subdivision, 2 job title, 4 employee
    bool operator==(const CopiedABObject &) const = default;
};

// The lists of copied objects, in the order the copy met the rows.
struct CopiedObjects {
    WorkList CopiedWorks;
    QList<CopiedPlan> CopiedPlans;
    QList<CopiedPackage> CopiedPackages;
    QList<CopiedMailObject> CopiedMailObjects;
    QList<CopiedABObject> CopiedABObjects;
    bool isEmpty() const;
    void clear() { *this = {}; }
    bool operator==(const CopiedObjects &) const = default;
};

// The address book's owner type of a row kind ("User" 0, "Org" and "SubDiv" 1, "JobTitle" 2,
// "Employee" 4); -1 for other kinds.
int ownerTypeOf(const QString &kind);

// The shell's lists for the whole run (empty at start, never saved).
CopiedObjects &copied();

// What a copy of the selected rows gives.
struct Copy {
    QStringList files;       // Windows paths for the clipboard's file list, in row order
    CopiedObjects objects;
    bool workCopied = false;  // a work went into the lists (the paste item is enabled)
};
// panel: 1..4; place: the panel's folder and alternative folders; dirPath: the view window's
// folder (the folder of its plans); works: the works the "Work" rows' tags number (from 1).
// "." and "..", "DirUp", "Root", "PTree" and "Relative" rows give nothing; a work is copied
// only from panel 1; a folder also gives its same-named folders of later alternative folders.
// Raises Vb::VbError(9) for a row naming a display-name record the table lacks.
Copy collect(int panel, const QList<Row> &selected, const PanelFileOp::Place &place, const QString &dirPath,
             const NameTable &table, const WorkList &works);

// The private clipboard form of the lists, beside the file list (other programs ignore it).
QString objectsMimeType();
QByteArray encode(const CopiedObjects &objects);
// The lists from that form; nullopt for bytes that are not a whole, valid form.
std::optional<CopiedObjects> decode(const QByteArray &bytes);

// The checked paste of a file list into a panel.
struct PastePlan {
    QString destination;      // the folder the objects go into
    qint32 pathNumber = 0;    // 0 the target folder itself, k its k-th alternative folder
    QStringList sources;      // the listed objects that exist, in list order
    QStringList targets;      // destination + each one's own name
    QStringList missing;      // listed paths that are gone (left out; the rest still go)
    QStringList intoItself;   // folders listed for a copy into themselves (left out)
    QStringList samePlace;    // folders that already lie in the destination (left out)
    bool refused = false;     // nothing is pasted; the clipboard is emptied
    QString message;
    int style = 0;
};
// files: the clipboard's list; target: the panel's folder; alt: its alternative folders.
PastePlan planPaste(const QStringList &files, const QString &target, const QStringList &alt);

// The message naming what planPaste left out ("" when nothing).
QString leftOutMessage(const PastePlan &plan);

// Where a path lies: 0 under the projects root, 1 under the archive of finished projects,
// 2 outside both (also for an empty root).
int rootCode(const QString &path, const QString &prj, const QString &arcPrj);

// The database links one pasted folder carries to its copy.
struct LinkCopy {
    QString from, to;        // the folder and its copy
    QString fromKey, toKey;  // their project keys
    bool fromArchive = false, toArchive = false;
    bool operator==(const LinkCopy &) const = default;
};
// The links to copy after the engine ran: only for listed folders under a root whose copy
// the engine reports done as a whole (every object under them done, none skipped, failed or
// cancelled) and that arrived as a folder under a root; none for a paste into an alternative
// folder.
QList<LinkCopy> linkCopies(const PastePlan &plan, const FileOperation::Result &result, const QString &prj,
                           const QString &arcPrj);

// Whether the engine took a listed source whole (every object at or under it done).
bool takenWhole(const QString &source, const FileOperation::Result &result);

} // namespace PanelClipboard

namespace PanelClipboard {

// The database steps of a paste; each returns the failures as "number description" pairs for
// the paste's error box and goes on after one. Without the mail or address-book library the
// steps do nothing.
struct Failure {
    int number = 0;
    QString description;
};
// The relatives' and the mail and address-book links of a pasted folder follow it onto its copy
// (moved: the folder was moved, so the database links move with it).
QList<Failure> copyFolderLinks(const QString &appPath, const LinkCopy &link, bool moved);
// Copied letters and packs into a project (pack > 0: letters into that pack, packs ignored).
QList<Failure> pasteMailObjects(const QString &appPath, const QList<CopiedMailObject> &objects, const QString &key,
                                bool inArchive, qint32 pack);
// A link row of the address book's Projects table for every copied address-book object (one
// more each time, also for an object linked already).
QList<Failure> pasteAddressBookLinks(const QString &appPath, const QList<CopiedABObject> &objects, const QString &key,
                                     bool inArchive);

} // namespace PanelClipboard
