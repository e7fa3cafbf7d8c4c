#pragma once
// What a place gives in panel 1 or 4, without a window: the place itself (the unsorted-objects
// root, a work whose folders are hidden, a folder, a missing folder), the navigation rows,
// sub-folders, works, relatives, packages, plans, mail and address-book objects and files of a
// folder, each gated by the panel's filter, in the order the panel shows them before its sort.
// A folder is read once (one readdir pass, one attribute read a name); every later step works
// on that scan.

#include "Quenta/Relatives.h"
#include "Quenta/panelFiltr.h"
#include "Tovrel/services/ShellHelpers.h"
#include "Tovrel/panels/PanelState.h"
#include "Tovrel/panels/Works.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <limits>
#include <vector>

namespace PanelListing {

// The kind keys of the rows (the keys of the panels' kind images).
namespace Kind {
inline const QString PTree = QStringLiteral("PTree");
inline const QString Prj = QStringLiteral("Prj");
inline const QString ArcPrj = QStringLiteral("ArcPrj");
inline const QString Root = QStringLiteral("Root");
inline const QString DirUp = QStringLiteral("DirUp");
inline const QString CloseFold = QStringLiteral("CloseFold");
inline const QString CloseFoldHidden = QStringLiteral("CloseFoldHidden");
inline const QString Work = QStringLiteral("Work");
inline const QString Relative = QStringLiteral("Relative");
inline const QString Package = QStringLiteral("Package");
inline const QString Plans = QStringLiteral("Plans");
inline const QString AnyFile = QStringLiteral("Any_File");
inline const QString AnyFileHidden = QStringLiteral("Any_File?h");
inline const QString FtpFolder = QStringLiteral("FTP_CloseFold");
} // namespace Kind

using Panels::kNoExtension;

// One entry of a folder: its Windows name, whether it is a folder, and its attribute bits
// (ReadOnly, Hidden, System, Archive as stored; a name beginning with "." is Hidden).
struct DirEntry {
    QString name;
    int attributes = 0;
    bool folder = false;
};

struct FolderScan {
    QString folder;  // the Windows path read
    bool exists = false;
    int error = 0;                  // errno when the folder was there but could not be read
    std::vector<DirEntry> entries;  // in the order the file system gives them
};

// File times as local times. The zone's offset is asked once for an hour of times (at both ends
// of the hour; an hour with a change of offset asks for every time): asking for every file makes
// the C library look at the zone's file again each time.
class LocalTimes {
public:
    QDateTime at(qint64 secs);

private:
    static constexpr int kChanging = std::numeric_limits<int>::min();
    QHash<qint64, int> m_offsets;
};

// Reads a folder once; a missing folder gives exists false and no entries. prefix, when given,
// is called once with the scan as far as it came after prefixCount entries (not for a folder
// with fewer).
FolderScan ScanFolder(const QString &winFolder, const std::function<void(const FolderScan &)> &prefix = {},
                      size_t prefixCount = 0);

// The names of the files of a scan that the comma-separated masks admit, mask by mask (a name
// matching two masks comes twice), hidden and system files only with withHidden. A mask that
// is no valid name (holding < > | ") is passed over.
std::vector<const DirEntry *> MatchFiles(const FolderScan &scan, const QString &masks, bool withHidden);

// What one listing of panel 1 or 4 is given.
struct Request {
    int panel = 1;
    QString path;                 // the folder ("" the unsorted-objects root in panel 1)
    QString tmpl;                 // the file template ("" is "*.*")
    int Ind_work = 0;             // 1-based work number, 0 none
    QString altPath;              // alternative number 1
    ShellHelpers::PathCollection altpathCol;  // alternative numbers 1, 2, ... (after altPath)
    QString ParDir, RootDir;      // the panel's own Par_dir / Root_dir
    QString Par_dir;              // the view window's Par_dir (the navigation rows and plans test it)
    QString prj;                  // the projects root
    QString arcPrj;               // the archive of finished projects
    QString dirRoot;              // the view window's folder model root (Dir1.Root)
    panelFiltr filter;
    bool showSmall = true, showLarge = false;
    int largeIconOnly = 0;
    int view = 2;                 // 3: the table view fills size, date and attributes
    bool folderSize = false;      // folders show their size in the table view
    // Mail packs, letters and address-book objects of the place, given its path ("" for the
    // unsorted-objects root: the objects of no project); empty functions list none.
    std::function<void(const QString &path, std::vector<PanelRow> &rows)> mailPacks, mailLetters, addressBook;
    // The drive type of a root ("A:\\"), as GetDriveType numbers it (2 removable); tests set it.
    std::function<int(const QString &root)> driveType;
    // Called once with the first rows to show: the file rows of the first firstRowsCount
    // entries of the folder while the rest is still read (partial true), or all rows at the end
    // for a smaller folder (partial false).
    std::function<void(const std::vector<PanelRow> &rows, bool partial)> firstRows;
    // Called with the navigation rows of a removable drive without its medium before the box
    // says so; the rows it takes out of the vector are not in the listing's rows.
    std::function<void(std::vector<PanelRow> &rows)> notReady;
    int firstRowsCount = 1000;
    // Takes the rows made so far, in their order, each time the file rows of a folder have
    // grown by kRowsTaken: the rows are moved out and the listing goes on with an empty
    // vector, so that a large folder is never held twice. remaining: the entries of that
    // folder still to come. The rows never taken stay in Listing::rows; empty: all stay there.
    std::function<void(std::vector<PanelRow> &rows, size_t remaining)> takeRows;
    static constexpr size_t kRowsTaken = 4096;
    // The progress of the sub-folders of each folder and of the works: done of max, with the
    // step's status text when a step gives one ("" keeps the status); progressEnd when a step
    // is over. Called when the whole percentage changes. Empty: no progress shown.
    std::function<void(const QString &step, int done, int max)> progress;
    std::function<void()> progressEnd;
};

enum class Place {
    Root,        // the unsorted-objects root of panel 1
    HiddenWork,  // a work whose folders are not shown: navigation rows and files
    Folder,      // an existing place
    Missing,     // a missing folder: only the navigation rows; the box was shown
};
// A missing folder on a removable drive with a medium lists the drive instead (path becomes
// "A:"); Listing::driveRoot is then set.

struct Listing {
    Place place = Place::Folder;
    QString path;                  // the path without its trailing "\"
    QString tmpl;                  // "*.*" for an empty template
    std::vector<PanelRow> rows;
    int folderCount = 0, workCount = 0, fileCount = 0;
    int startIndex = 0;            // rows before the first file row
    int Iw0 = -1;                  // rows before the first work row (-1: works not listed)
    bool worksListed = false;      // the works list was replaced
    WorkList works;
    bool relativesListed = false;  // the relatives list was replaced
    QList<Relative> relatives;
    QString templateUsed = QStringLiteral("*.*");
    bool driveRoot = false;        // the listing went to the root of a removable drive
    QString desktopIni;            // the folder's desktop.ini as named on disk, in any letter case
};

// The whole listing of a place (Parts: the place, then the content rows in their order).
// A missing place shows "Папка <path> Не найдена" through the box layer.
Listing List(const Request &request);

// The single steps, for their callers and tests.
// "." and ".." unless the view window shows the projects root itself (". .." is the caller's).
void NavigationRows(const Request &request, const QString &path, std::vector<PanelRow> &rows);
// Sub-folders of a scan; skipNames (case-folded) are the names the main folder already has.
// progress (done, max) follows each sub-folder, a hidden one left out included; one skipped
// for its name is not counted.
int FolderRows(const FolderScan &scan, bool showHidden, int altNumber, bool folderSize, bool tableView,
               const QSet<QString> *skipNames, std::vector<PanelRow> &rows,
               const std::function<void(int done, int max)> &progress = {});
// The box of a folder whose sub-folders could not be read ("Ошибка №… в пп AddFolders"); a
// denied access or a missing folder shows none.
void ReportFolderError(int error);
// The databases' working and backup files beside them in the projects root ("Email.mdb-wal",
// "Email.mdb-shm", "Email.mdb-journal", "Email~.mdb"): no objects of a project.
bool isDatabaseSideFile(const QString &name);
// The one rule of every list of project objects (the panels, the project navigator, the folder
// menus): a file of the folder is listed unless it is one of the databases' side files and the
// folder is the projects root.
bool isProjectObjectFile(const QString &folder, const QString &name, const QString &projectsRoot);
// File rows of names of one folder (AddFiles); in the projects root without the databases'
// side files.
int FileRows(const QString &folder, const std::vector<const DirEntry *> &names, const Request &request, int altNumber,
             std::vector<PanelRow> &rows);
int WorkRows(const WorkList &works, std::vector<PanelRow> &rows);
int RelativeRows(const QList<Relative> &relatives, std::vector<PanelRow> &rows);
int PackageRows(const FolderScan &scan, std::vector<PanelRow> &rows);
int PlanRows(const FolderScan &scan, std::vector<PanelRow> &rows);

// The file template, the show-hidden value and the template the panel records (step 11.4).
struct FileChoice {
    QString masks;
    bool withHidden = false;
    QString templateUsed;
};
FileChoice ChooseFileTemplate(const Request &request, const QString &path, const QString &tmpl);

// The title of a package file (SPKG, version 1, 0, 0, 0, title and comments each ended by 0
// and 12); the title is "" for a missing or foreign file.
void ReadPackageTitle(const QString &file, QString &title, QString &comments);
// The title of a plan file subprj*.dat (SPRJ, version 2 or later); "" otherwise.
QString ReadPlanTitle(const QString &file);
// The address of a ".url" file, or "Ошибка чтения URL - файла".
QString ReadUrlFile(const QString &file);
// What ReadUrlFile answers for a file without an address.
inline const QString kUrlReadError = QStringLiteral("Ошибка чтения URL - файла");
// The size text of the table view (no decimals, digit grouping).
QString SizeText(qint64 bytes);
// The last path component of a root (its name in the root rows).
QString RootFolderName(const QString &root);

} // namespace PanelListing
