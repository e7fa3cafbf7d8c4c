#pragma once
// Deleting the selected objects of a panel without its window: which object on disk each row
// stands for, the one deletion of all of them through the file operation, and the links kept
// in step afterwards (display names, relatives, work.lst, the mail and address-book links).
//
// Order of a run: the question (Shift 0), the disk deletion, the marked relatives, then for
// every object that is really gone from disk its links, plan and package files and the
// database-only objects (packs, letters, persons, office objects), and last the display-name
// tables. An object the user kept (No, a cancelled confirmation, a failed delete) keeps every
// link.

#include "Platform/FileOperation/FileOperation.h"
#include "Quenta/Relatives.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelFileOp.h"
#include "Tovrel/panels/Works.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace PanelDelete {

using PanelFileOp::Row;

enum class Kind {
    Never,        // "..", roots, the projects root: never deleted
    Folder,       // "CloseFold", "CloseFoldHidden"
    ArchiveRoot,  // "ArcPrj": the archive of finished projects
    Work,         // a line of work.lst
    PlanFile,     // "Plans", "Package": a file of the folder, deleted for good
    Relative,     // a link of Relatives.dat
    FtpWork,      // "FTP_CloseFold": its ".url" file
    Pack,         // mail database only
    Letter,       // "Inbox", "Outbox", "Sent", "Rough copies"
    Person,       // "User"
    Office,       // "Org", "SubDiv", "JobTitle", "Employee"
    File,         // any other kind
};
Kind kindOf(const QString &iconKey);

// A selected row with its number in the list (1-based).
struct Selected {
    int number = 0;
    Row row;
};

// What the mail database and the address book do for a deletion; the default one calls the
// two libraries, tests record the calls.
class Databases {
public:
    virtual ~Databases() = default;
    // A project folder (or the archive root) is gone: Shift 0 keeps its links, others drop
    // them for the folder and every folder below it.
    virtual void folderDeleted(const QString &projectKey, bool inArchive, int shift) = 0;
    virtual void deletePack(qint32 pack, const QString &projectKey, bool inArchive, int shift) = 0;
    virtual void deleteLetter(qint32 letter, const QString &projectKey, bool inArchive, qint32 pack, int shift) = 0;
    virtual void deletePerson(qint32 person) = 0;
    // The office object's link to the project; true when one was removed.
    virtual bool unlinkOffice(qint32 object, const QString &kind, const QString &projectKey, bool inArchive) = 0;
};
// Perivo and cAddressbook with the program folder (what is not linked does nothing).
std::unique_ptr<Databases> libraryDatabases(const QString &appPath);

// Deletes the paths (Windows) for good or into the Trash; the engine by default.
using DiskDelete = std::function<FileOperation::Result(const QStringList &paths, bool toTrash)>;
FileOperation::Result engineDelete(const QStringList &paths, bool toTrash);
// What run() uses when it is given none: the engine, or the one installed here (empty: the
// engine again). Tests make steps of the disk fail with it.
void setDiskDelete(DiskDelete disk);

struct Request {
    QList<Selected> rows;      // the selected rows, any order
    int shift = 0;             // 0 into the Trash after asking; 1 or 4 for good
    bool inProjectTree = false;
    PanelFileOp::Place place;  // the list's folder and its alternative folders
    NameTable *table = nullptr;
    WorkList *works = nullptr;
    QList<Relative> *relatives = nullptr;
    QString projectsRoot, archiveRoot;
    QString viewRoot;          // the view window's root: folder keys are relative to its parent
    bool inArchive = false;    // the view window's root is the archive of finished projects
    QString currentKey;        // the current project's key (packs, letters, office objects)
    qint32 packNumber = 0;     // the pack the panel shows (letters are taken out of it)
    QString appPath;
    // The stage the run is at, for the status bar; called only once the user said Yes.
    std::function<void(const QString &)> status;
};

struct Outcome {
    int code = 0;               // 0; 70 or 75 when a protected file stopped the run
    bool asked = false;         // the question was shown
    bool declined = false;      // ... and answered No
    QList<int> gone;            // numbers of the rows whose objects are gone, highest first
    bool worksChanged = false;  // work.lst was written
    bool relativesChanged = false;
    bool namesChanged = false;  // a Newname.dat was rewritten
};

// Runs the deletion; the disk through disk (engineDelete when empty). Boxes: the question, the
// question for a shortcut's target with Alt, and "Снимите защиту с удаляемого файла или
// каталога!" for a protected plan or package.
Outcome run(const Request &r, Databases &db, const DiskDelete &disk = {});

// The object path of a row in the place (a file with its extension, a folder, an FTP work's
// ".url", a plan or package file by its tag); "" for kinds without a file.
QString objectPath(const Row &row, const PanelFileOp::Place &place, const NameTable &table);

// The file a shortcut (".lnk", ".url" with a "file:///" address) points to; "" for any other
// file or a target that is no file.
QString shortcutTarget(const QString &path);
// Alt+Del may offer to delete a shortcut's target only when it is a document (not ".exe",
// ".com") at or below one of the roots.
bool targetMayGo(const QString &target, const QStringList &roots);

// The relative links of a folder and of every folder below it (links to folders never
// followed), read before the folder goes; and dropping, after it went, the back links the
// other projects keep to those folders.
struct FolderLinks {
    QString folder;
    QList<Relative> links;
};
QList<FolderLinks> relativesUnder(const QString &folder, const QString &appPath);
void dropBackLinks(const QList<FolderLinks> &tree, const QString &projectsRoot, const QString &appPath);

} // namespace PanelDelete
