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
// (no file when none remains). The new file replaces the old one in one rename, read-only or not.
void nnSaveTable(const NameTable &table, qint32 pathNumber, const QString &folder);
// Adds one record at the end of the folder's file (made with its header when missing); a
// foreign file gets the message "Неправильный формат таблицы новых имён" and stays.
void nnAppendRecord(const QString &folder, const QString &WinName, const QString &WinExtension,
                    const QString &NewName, const QString &NewExtension, qint32 IconType);
// The last record of the folder's file for that name on disk.
bool nnLookupInFolder(const QString &folder, const QString &WinName, const QString &WinExtension, QString &NewName,
                      QString &NewExtension, qint32 &IconType);
// The display name of a folder from its parent's file, else its name on disk.
QString nnFolderDisplayName(const QString &folderPath);
// Marks the records of vanished objects skipped and rewrites the file of every listed folder
// (folders[i] is the folder of path number i).
void nnPurgeMissing(NameTable &table, const QStringList &folders);

// The four panel tables (1..4).
NameTable &panelTable(int panel);
qint32 nnCount(int panel);
// Sets a display name: revives and renames the record of that name on disk, or adds one.
qint32 nnSetNames(int panel, qint32 pathNumber, const QString &WinName, const QString &WinExtension,
                  const QString &NewName, const QString &NewExtension, qint32 IconType);

} // namespace ShellNames
