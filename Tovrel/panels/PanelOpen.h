#pragma once
// What activating a panel row does, decided without windows: the action of each row kind in
// each panel, the file a file row names, the folder a relative link leads to (never outside
// the roots), and the network share a work's folder lies on.

#include <QString>
#include <QStringList>
#include <optional>

namespace PanelOpen {

enum class Action {
    None,
    ArchiveRow,    // the panel shows an archive: its own activation
    ProjectsRoot,  // "Prj"
    ArchiveRoot,   // "ArcPrj"
    Folder,        // the folder kinds: the panel's folder navigation
    FolderTree,    // "PTree": the button "Folders"
    Work,
    Plan,
    Relative,
    Package,
    FtpWork,
    Pack,
    ShowLetter,    // "Inbox", "Sent"
    EditLetter,    // "Outbox", "Rough copies"
    Person,        // "User"
    Organisation,  // "Org", "SubDiv"
    JobTitle,
    Employee,
    File,          // a file of panel 1 or 4
    SideFile,      // any row of Quick Launch (2) or the application cache (3)
};

// The action of a row of kind `kind` in panel 1..4; archiveShown: the panel lists an archive.
// The kinds of works, plans, relatives, packages, mail and address-book objects act only in
// the view window; in the right panel they are files.
Action actionFor(int panel, const QString &kind, bool archiveShown);


// The file a file row names.
struct FileRow {
    QString diskName;   // the on-disk name (display-name record, else the row's text)
    QString extension;  // the on-disk extension without "."; the marker already made empty
    bool hasExtension = false;  // the row's type column (or the record) holds something, the marker too
};
// The folder a row of panel 1 or 4 lies in: the panel's alternative path when set, else entry
// altNumber (1-based) of its alternative folders, else the panel's own folder; with the
// trailing backslash.
QString rowFolder(int altNumber, const QString &altPath, const std::optional<QStringList> &altFolders,
                  const QString &panelFolder);
// The full path opened for a file row: folder + name + "." + extension (name alone without).
QString filePath(const QString &folder, const FileRow &row);

// The folder a relative link's stored path leads to below the projects root; nullopt when the
// path is absolute or climbs out of the projects root and the archive of finished projects.
std::optional<QString> relativeTarget(const QString &projectsRoot, const QString &archiveRoot,
                                      const QString &storedPath);

// A work's first folder on a network share ("\\server\share\..."), connected before it is listed.
bool isNetworkPath(const QString &path);
// "\\server\share" of such a path.
QString networkResource(const QString &path);

// Marks a letter of the mail database file read; false when there is no such letter or the
// database cannot be written (what went wrong goes to the log, never to the user).
bool markLetterRead(const QString &databaseFile, qint32 key);

} // namespace PanelOpen
