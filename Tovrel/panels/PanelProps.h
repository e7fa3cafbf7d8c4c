#pragma once
// The properties command and the project information item of the panels, without windows:
// what a row's kind opens, the folder a row lies in, the file the information window reads,
// what a file's properties window shows, and the two ends of a relative link.

#include "Quenta/Relatives.h"
#include "Tovrel/panels/Works.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace PanelProps {

// What the properties command opens for a row's kind (exact, case-sensitive).
enum class Action {
    Nothing,       // plans and mail folders
    Work,          // the work dialog, written back to work.lst
    Relative,      // both ends of the relative link
    Package,       // the package window, not run
    FtpWork,       // the FTP work dialog
    Pack,          // the mail library's pack dialog
    AddressBook,   // the address book's card or organisation picker
    ProjectsRoot,  // the properties of the projects root folder
    ArchiveRoot,   // of the archive of finished projects
    File,          // the properties of the file or folder on disk
};
Action actionOf(const QString &kind);

// The folder a row lies in: the panel's own folder for path number 0, else the panel's
// alternative path when it has one, else alternative folder n (1-based; "" when missing).
QString itemFolder(const QString &panelFolder, int pathNumber, const QString &altPath, const QStringList &altFolders);

// A row's on-disk name with its extension: the record's (record > 0) or the row's text and type
// column (" ?файл без расширения" none).
QString diskFileName(const QString &text, const QString &typeText, int record, const QString &recordName,
                     const QString &recordExtension);

// The project information window's file (fPath) and its kind (typeObject) for the focused row
// of the view window; nullopt when the row has none. relativePath is the stored path of the
// relatives-list entry a "Relative" row names (a path leaving the roots gives nothing).
struct About {
    QString path;
    int type = 0;
};
std::optional<About> aboutTarget(const QString &kind, const QString &diskName, const QString &typeText,
                                 const QString &tag, const QString &viewFolder, const QString &projectsRoot,
                                 const QString &archiveRoot, const QString &relativePath);

// The lines of a file's or folder's properties window (label, value) for a Windows path:
// name, kind, location, size, dates, attributes; empty when the object is not there.
QList<QPair<QString, QString>> facts(const QString &path);

// The two ends of a relative link for its properties window: the link of the project on view
// and the back link in the related project (found by path, case ignored; k 0: none yet, the
// proposed one). nullopt when the link's stored path leaves the roots.
struct RelativeEnds {
    QString relatedFolder;   // the related project's folder
    Relative link;           // entry r of the project on view
    Relative back;           // the back link, or the one proposed
    int backIndex = 0;       // 0: no back link yet
    QList<Relative> relatedList;
    QString comment;         // the related project's dirinfo
};
std::optional<RelativeEnds> relativeEnds(const Relative &link, const QString &viewFolder, const QString &projectsRoot,
                                         const QString &archiveRoot);
// Writes both ends after OK: the alias of link r in the view folder's Relatives.dat and the
// back link (replaced in place or appended) in the related project's. Nothing is written when
// a name is empty or when a file could not be read whole; false then.
bool writeRelativeEnds(const QString &viewFolder, QList<Relative> &viewList, int r, const QString &name,
                       RelativeEnds &ends, const QString &backName);

// The work dialog's fields for a work, and the work after its OK (answer "oFlag" true; false
// and the work unchanged otherwise). The additional masks show the main ones while the work has
// none of its own, and are stored as its own after OK.
QVariantMap workDialog(const WorkEntry &work);
bool applyWorkDialog(const QVariantMap &answer, WorkEntry &work);

// The name an address-book row shows, read again from the address book's database file;
// nullopt when the object is gone. Kinds without a name of their own give the row's text.
std::optional<QString> addressBookName(const QString &databaseFile, const QString &kind, qint32 id,
                                       const QString &text);

} // namespace PanelProps
