#pragma once
// The shell's own display-name tables (Newname.dat): one table per panel and the operations
// on any table and on a folder's file. The file bytes are Welk's: its reader loads them and its
// record encoder writes them.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

struct NameRecord {
    QString WinName;
    QString WinExtension;
    QString NewName;
    QString NewExtension;
    qint32 IconType = 0;    // 0 file, 1 folder, 2 FTP work, 4 work
    qint32 pathNumber = 0;  // 0 the panel's folder, i its i-th alternative folder
    bool Skipped = false;
    bool operator==(const NameRecord &) const = default;
};
// 1-based in the operations; stored from index 0.
using NameTable = QList<NameRecord>;

namespace ShellNames {

// Appends the records of a Newname.dat file (nothing for a missing or foreign file).
void nnReadTable(const QString &filePath, NameTable &table, qint32 pathNumber);
qint32 nnAddItemTo(NameTable &table, const QString &WinName, const QString &WinExtension, const QString &NewName,
                   const QString &NewExtension, qint32 IconType, qint32 pathNumber);
// Search from index + 1 on; on a match the out-values and index are set. pathNumber -1 matches all.
bool nnFindNewNameIn(const NameTable &table, const QString &WinName, const QString &WinExtension, qint32 pathNumber,
                     qint32 IconType, QString &NewName, QString &NewExtension, qint32 &index);
bool nnFindWinNameIn(const NameTable &table, QString &WinName, QString &WinExtension, qint32 pathNumber,
                     qint32 IconType, const QString &NewName, const QString &NewExtension, qint32 &index);
// Whether an item with that icon key can carry a record of that kind.
bool nnIconTypeMatches(const QString &iconKey, qint32 IconType);
// Rewrites the folder's Newname.dat from the records of that path number that are not skipped
// (no file when none remains). The new file replaces the old one in one rename, read-only or not;
// bytes past a record the file's reader could not load are kept after the records. An empty
// folder writes nothing.
void nnSaveTable(const NameTable &table, qint32 pathNumber, const QString &folder);
// Adds one record at the end of the folder's file (made with its header when missing); a
// foreign file gets the message "Неправильный формат таблицы новых имён" and stays. A record the
// disk refuses is taken off again and raised as error 75.
void nnAppendRecord(const QString &folder, const QString &WinName, const QString &WinExtension,
                    const QString &NewName, const QString &NewExtension, qint32 IconType);
// The last record of the folder's file for that name on disk.
bool nnLookupInFolder(const QString &folder, const QString &WinName, const QString &WinExtension, QString &NewName,
                      QString &NewExtension, qint32 &IconType);
// The display name of a folder from its parent's file, else its name on disk.
QString nnFolderDisplayName(const QString &folderPath);
// Marks the records of vanished objects skipped and rewrites the file of every listed folder
// (folders[i] is the folder of path number i; an empty entry is neither tested nor written).
void nnPurgeMissing(NameTable &table, const QStringList &folders);

// The four panel tables (1..4).
NameTable &panelTable(int panel);
qint32 nnCount(int panel);
// Sets a display name: revives and renames the record of that name on disk, or adds one.
qint32 nnSetNames(int panel, qint32 pathNumber, const QString &WinName, const QString &WinExtension,
                  const QString &NewName, const QString &NewExtension, qint32 IconType);

} // namespace ShellNames

// Name clashes, free names, new folders and deletion under display names.
namespace ShellNames {

// The name-clash question (Welk's dialog frmDlgFO, first row): 0 Cancel, 1 Заменить,
// 2 Переименовать, 4 Дублировать имя.
qint32 nnAskExists(const QString &path, qint32 preferred, const QString &displayName);
// Whether a file display name is taken in folder (by an object of that very name on disk or by
// a record of the table); the names on disk go to the out-values.
bool nnNameTakenIn(const QString &folder, const QString &name, const QString &extension, const NameTable &table,
                   qint32 pathNumber, QString &diskName, QString &diskExtension, qint32 &index, bool diskTestOff);
bool nnNameTaken(const QString &folder, const QString &name, const QString &extension, QString &diskName,
                 QString &diskExtension, qint32 &index, bool diskTestOff);
bool nnFolderNameTakenIn(const QString &folder, const QString &name, const NameTable &table, qint32 pathNumber,
                         QString &diskName, qint32 &index, bool diskTestOff);
bool nnFolderNameTaken(const QString &folder, const QString &name, QString &diskName, qint32 &index, bool diskTestOff);
// "_" put in front until no file or folder of that name exists.
void nnGenerateFSOName(const QString &folder, const QString &name, const QString &extension, QString &diskName,
                       QString &diskExtension);
// The record that shows that display name for that name on disk; 0 when none.
qint32 nnFindPairIn(const NameTable &table, const QString &newName, const QString &newExtension, const QString &winName,
                    const QString &winExtension, qint32 pathNumber, qint32 IconType);
qint32 nnFindPairInFolder(const QString &folder, const QString &newName, const QString &newExtension,
                          const QString &winName, const QString &winExtension, qint32 IconType);
// A new folder under a display name (the user settles a clash); diskName gets its name on disk.
bool nnCreateFolder(const QString &folder, QString &displayName, QString &diskName);
// Deletes a file or folder through the shell's file operation and drops its record (index > 0:
// the record's names are used, the record is skipped and the folder's file rewritten).
bool nnDeleteFSOI(const QString &folder, const QString &diskName, const QString &diskExtension, NameTable &table,
                  qint32 index, int flags);

} // namespace ShellNames
