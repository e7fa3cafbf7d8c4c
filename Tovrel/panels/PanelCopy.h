#pragma once
// Copies between panels and in an object's own folder, without windows: which way F5 goes for
// the modes of the two panels, which archive members a selection stands for and where they
// land, which objects go into an archive under which inner paths, whether the archive holds
// them afterwards, and the names of a copy made in its own folder (display-name records,
// name clashes, free names on disk).

#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelFileOp.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class ArcFileTable;

namespace PanelCopy {

// ---- F5 between panels ---------------------------------------------------------------------

// What F5 needs to know of one panel.
struct Mode {
    bool ieCache = false;
    int packNumber = 0;
    bool ftp = false;
    bool archive = false;
};
enum class F5 { Nothing, SaveIECache, FtpUpload, OutOfArchive, IntoArchive, BothArchives, Ordinary };
// The way F5 goes from panel active (1..4) to panel target; modes by panel number (0 unused).
F5 f5Case(int active, int target, const std::array<Mode, 5> &modes);

// ---- out of an archive -----------------------------------------------------------------------

// One member of the archive's directory: its path with "\" separators.
struct Member {
    QString path;
    bool folder = false;
};
// A row of a panel that shows an archive folder.
struct ArcRow {
    QString kind;
    QString text;
    QString type;  // the extension without its dot, or the no-extension text
};
struct OutPlan {
    QStringList tops;      // the selected objects (inner paths) that land in the target folder
    QStringList members;   // the files to extract (inner paths); empty with whole
    bool whole = false;    // the whole archive is extracted (a cabinet, or a name the extractor
                           // would take for a switch)
    QStringList refused;   // selected inner paths that could leave the folder they go into
};
// A path inside an archive that stays inside the folder it is put into: relative, and no "."
// or ".." component.
bool staysInside(const QString &path);
// The members of an archive directory, separators made "\".
QList<Member> membersOf(const QStringList &paths, const QList<bool> &folders);
// The directory an archive reader holds.
QList<Member> directoryOf(const ArcFileTable &table);
// The directory of an archive file read by the panels' reader without a window; false when the
// file is no readable archive.
bool readDirectory(const QString &archive, QList<Member> &directory);
// The plan for the selected rows of the folder aPath ("" the root) of an archive.
OutPlan planOut(const QList<ArcRow> &selected, const QString &aPath, const QList<Member> &directory, bool cabinet);

// ---- into an archive --------------------------------------------------------------------------

struct PackItem {
    QStringList sources;  // Windows paths on disk (a folder merged from two places has two)
    QString entry;        // where it stands inside the archive (inner prefix and on-disk name)
    bool folder = false;
};
struct PackPlan {
    QList<PackItem> items;
};
// The objects of the selected rows of a panel whose folders are place (altPath: the panel's
// alternative path, which takes alternative-folder numbers before place.alt), under the inner
// folder aPath of the archive. Works, relatives and navigation rows are left out.
PackPlan planIn(const QList<PanelFileOp::Row> &selected, const PanelFileOp::Place &place, const QString &altPath,
                const NameTable &table, const QString &aPath);
// The expected inner paths (files and empty folders) that the archive directory lacks; case and
// the kind of separator do not count, a folder is present when a member lies under it.
QStringList missingEntries(const QStringList &expected, const QList<Member> &directory);

// ---- a copy in its own folder -------------------------------------------------------------------

// The copy asked for: object type 0 file, 1 folder, 2 FTP work.
struct InFolderRequest {
    int objectType = 0;
    QString folder;       // the item's folder
    int pathNumber = 0;   // its alternative-folder number
    QString sourcePath;   // the object on disk
    QString offeredName;
    QString offeredExt;
};
struct InFolderPlan {
    enum class Action { Nothing, Copy, Replace } action = Action::Nothing;
    QString target;             // Copy: the new object; Replace: the file overwritten
    QString typedName, typedExt;
    QString searchExt;          // "." and the typed extension, "" without one
    // Copy: the display-name record to add to the folder's Newname.dat once the copy is made.
    std::optional<NameRecord> record;
};
// The dialogs the decision asks: the name (false on Cancel) and the name clash (0 Cancel,
// 1 Replace, 2 Rename, 4 Duplicate the name) about path, for the name text and extension.
struct InFolderAsk {
    std::function<bool(QString &name, QString &ext)> name;
    std::function<int(const QString &path, const QString &name, const QString &ext)> exists;
};
// The names of the copy: the typed name made valid on disk, a clash settled by the user, a
// free name on disk with its display-name record. Nothing is written.
InFolderPlan planInFolder(const InFolderRequest &request, const NameTable &table, const InFolderAsk &ask);

// The links of a project folder copied to copy, once the copy is on disk: the projects the
// folder and its sub-folders are relatives of get links to the copy, the address book's and the
// mail database's project rows of the folder are duplicated for the copy's project key. Each
// store reports its own failures; the next one still runs.
void copyProjectLinks(const QString &appPath, const QString &folder, const QString &copy, const QString &keyFrom,
                      const QString &keyTo, bool fromArchive, bool toArchive);
// The address book's and the mail database's half of it: the project rows at or below keyFrom
// duplicated for keyTo.
void copyDatabaseLinks(const QString &appPath, const QString &keyFrom, const QString &keyTo, bool fromArchive,
                       bool toArchive);

} // namespace PanelCopy
