#pragma once
// Renaming a panel object through the rename command, without its window: which branch a row's
// kind takes, what the clash of a new disk name with an existing object decides, the links of
// related projects that follow a folder after it moved, and the names of mail packs.

#include <QString>
#include <optional>

namespace PanelObjectRename {

// What the command does with a row of a kind.
enum class Branch {
    Nothing,      // mail folders: no rename, no message
    Pack,         // the pack's name and comments in the mail database
    AddressBook,  // the address book renames its own object
    Plan,         // the plan file's title
    Package,      // the package file's header name
    Work,         // the work's name in work.lst
    Relative,     // the link's alias in Relatives.dat
    FtpWork,      // the ".url" file under a name without extension
    DiskObject,   // a file, folder or project root, with its extension
};
Branch branchOf(const QString &kind);
// The address book's object type of a row kind ("User" 0, "Org"/"SubDiv" 1, "JobTitle" 2,
// "Employee" 4); -1 for other kinds.
int addressBookType(const QString &kind);
// A work's name as work.lst can carry it: its separators "," and ";" become blanks, trimmed.
QString workName(const QString &typed);
// The stored form of a link to a folder: its path below the projects root; for a folder of the
// archive tree beside that root, its way there from the root through ".."; "" for the root itself
// and outside both trees.
QString linkPathOf(const QString &folder, const QString &projectsRoot, const QString &archiveRoot);

// The facts of a clash: the target name D' beside the object's own name D in its folder.
struct Clash {
    bool fileExists = false;    // a file named D' is in the folder
    bool folderExists = false;  // a folder named D'
    bool needsRecord = false;   // the typed name needs a display-name record
    // Another record of the table (same path number and icon type, not the row's own) shows
    // exactly the typed name; for folders also whether that record's disk name is D'.
    bool otherShowsTyped = false;
    bool otherShowsTypedOnTarget = false;
    bool ownRecordIsTarget = false;  // the row's own record already has W and WX on disk
    bool targetIsOld = false;        // D' is D (case ignored)
    bool otherOnTarget = false;      // another record keeps D' on disk (a folder shown otherwise)
};
enum class Outcome {
    Rename,         // move the object to D'
    KeepDiskName,   // the object keeps D; the typed name becomes its display name
    AskKeepFile,    // ask (Заменить preferred); Заменить and Дублировать_имя keep D
    AskReplace,     // ask (Заменить preferred); Заменить replaces D', Дублировать_имя keeps D
    AskKeepFolder,  // ask (Дублировать_имя preferred); Дублировать_имя keeps D
    NotRenamed,     // nothing is renamed; the folder check reports it
};
Outcome decide(const Clash &c);

// After the folder oldFolder was moved to newFolder (both Windows paths, the move done), the
// links of the related projects of it and of its sub-folders are pointed at the new place, and
// its own links into the moved tree follow it. A link whose stored path leads outside the two
// roots is neither followed nor written. Returns the number of Relatives.dat files rewritten.
int followMovedFolder(const QString &oldFolder, const QString &newFolder, const QString &projectsRoot,
                      const QString &archiveRoot);

// The name and comments of pack n of the mail database file; nullopt when there is no such pack.
struct PackNames {
    QString name;
    QString comments;
};
std::optional<PackNames> readPack(const QString &databaseFile, qint32 n);
// Stores them (an empty text as Null); the row is found by its number alone. False when the
// pack is gone.
bool writePack(const QString &databaseFile, qint32 n, const PackNames &names);

} // namespace PanelObjectRename
