#pragma once
// The scripting file-system object as the system calls it: tests, file and folder objects
// with their sizes, dates and walks, copies, moves, deletes, name helpers and drives.
// Paths are Windows paths; errors are Vb::VbError with the numbers the object raises:
// 53 file not found, 76 path not found, 58 file already exists, 70 permission denied.
// Walks never follow a symbolic link to a folder: a link is listed, deleted or copied as
// the link itself.

#include <QDateTime>
#include <QList>
#include <QString>

namespace Fso {

// A file as GetFile gives it; every property is read from the disk when asked.
class File {
public:
    explicit File(const QString &windowsPath);
    QString Path() const { return m_path; }
    QString Name() const;
    QString ParentFolder() const;   // path of the folder holding the file
    qint64 Size() const;            // 0 when the file has gone
    QDateTime DateCreated() const;  // local time; the status-change time where birth is unknown
    QDateTime DateLastModified() const;
    QDateTime DateLastAccessed() const;
    int Attributes() const;         // Files::Attribute bits
    void setAttributes(int attributes) const;  // raises as Files::SetAttr
    QString nativePath() const;

private:
    QString m_path;
};

// A folder as GetFolder gives it.
class Folder {
public:
    explicit Folder(const QString &windowsPath);
    QString Path() const { return m_path; }
    QString Name() const;           // "" for a drive root
    QString ParentFolder() const;   // "" for a drive root
    bool IsRootFolder() const;
    bool IsSymLink() const;         // a link to a folder elsewhere
    qint64 Size() const;            // every file below, links not followed
    QDateTime DateCreated() const;
    QDateTime DateLastModified() const;
    QDateTime DateLastAccessed() const;
    int Attributes() const;
    void setAttributes(int attributes) const;
    // Hidden and system entries included, in the order the file system lists them.
    QList<File> Files() const;
    QList<Folder> SubFolders() const;
    QString nativePath() const;

private:
    QString m_path;
};

// A drive of the drive map.
struct Drive {
    QString DriveLetter;   // "C"
    QString Path;          // "C:"
    QString RootFolder;    // "C:\"
    int DriveType = 0;     // 0 unknown, 1 removable, 2 fixed, 3 network, 4 CD-ROM, 5 RAM disk
    bool IsReady = false;
    qint64 TotalSize = 0;
    qint64 FreeSpace = 0;
    qint64 AvailableSpace = 0;
    QString VolumeName;
    QString FileSystem;
};

bool FileExists(const QString &path);    // a file (not a folder), hidden ones included
bool FolderExists(const QString &path);
bool DriveExists(const QString &driveSpec);

File GetFile(const QString &path);       // raises 53
Folder GetFolder(const QString &path);   // raises 76
Drive GetDrive(const QString &driveSpec);  // raises 68 for an unknown drive
QList<Drive> Drives();

// Name helpers, working on the text alone.
QString GetParentFolderName(const QString &path);  // C:\a\b.txt -> C:\a; C:\a -> C:\; C:\ -> ""
QString GetFileName(const QString &path);          // last component, trailing separator ignored
QString GetBaseName(const QString &path);          // GetFileName without its extension
QString GetExtensionName(const QString &path);     // after the last "." of the last component
QString GetDriveName(const QString &path);         // "C:" or "\\srv\share", else ""
QString BuildPath(const QString &path, const QString &name);  // one separator between them

// Copies and moves. source may hold "*" and "?" in its last component (CopyFile, MoveFile,
// DeleteFile, CopyFolder, MoveFolder, DeleteFolder); a destination ending with "\" is a
// folder to put the items in. Copies keep the modification time and the attributes and
// replace an existing target atomically.
void CopyFile(const QString &source, const QString &destination, bool overwrite = true);
void CopyFolder(const QString &source, const QString &destination, bool overwrite = true);
void MoveFile(const QString &source, const QString &destination);
void MoveFolder(const QString &source, const QString &destination);
// force = false refuses ReadOnly files with error 70, as the object does; a drive root is
// refused with 70.
void DeleteFile(const QString &fileSpec, bool force = false);
void DeleteFolder(const QString &folderSpec, bool force = false);
Folder CreateFolder(const QString &path);  // raises 58 when it exists, 76 without its parent

// GetDriveType of a root ("C:\"): 1 for a letter the drive map lacks, else 2 removable, 3 fixed,
// 4 network, 5 CD-ROM, 6 RAM disk (the Windows numbering, not the object's).
int GetDriveType(const QString &root);
// GetShortPathName: Linux keeps no 8.3 names, so an existing path comes back as it is (blanks
// included: a command line built from it needs QuoteArgument); "" for a missing path.
QString GetShortPathName(const QString &path);

// MoveFileEx flags and the call; false (no error) when it fails, as the API answers.
enum MoveFlags : int { MOVEFILE_REPLACE_EXISTING = 1, MOVEFILE_COPY_ALLOWED = 2 };
bool MoveFileEx(const QString &source, const QString &destination, int flags);

// The bytes of OpenTextFile(path, ForReading).ReadAll (ANSI: CodePage::fromAnsi turns them into
// text); raises 53 when the file is missing, 70 when it cannot be read.
QByteArray ReadAllBytes(const QString &path);

} // namespace Fso
