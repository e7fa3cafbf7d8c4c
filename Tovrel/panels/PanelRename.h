#pragma once
// Renaming a panel row in place, without its window: which rows may be edited, which typed
// names are refused, and the row's name on disk. The label is the name without the extension;
// the extension stays.

#include <QString>

namespace PanelRename {

// The box shown for a typed name that would leave the folder ("\", "/", "." or "..") or that
// the object's store cannot carry.
inline const QString kRefused = QStringLiteral("Ошибка при переименовании файла. Возможно, что Вы ввели недопустимое имя");

// Rows renamed in place: files, folders, FTP works and works; not ".", "..", the roots, places
// or the objects kept in the databases and project files.
bool editable(const QString &kind, const QString &text);

// A typed label that must not be used: a path separator, a name made only of blanks and dots
// ("." and ".." among them), or for a work a "," (the works list's separator).
bool refused(const QString &typed, const QString &kind);

// The row being renamed: kind, label, type column, and its display-name record (index > 0:
// the record's on-disk name and extension).
struct Row {
    QString kind;
    QString text;
    QString typeText;
    int record = 0;
    QString recordWinName;
    QString recordWinExtension;
    QString ftpFile;  // an FTP work's ".url" file as the listing found it (its Tag)
};

// A typed label that Windows cannot carry as a name on disk: one of the characters
// : * ? " < > | or a control character. The in-place rename does not take it.
bool notOnDisk(const QString &typed);

// The extension a row's label leaves out (without the dot): the type column of a file, "url"
// for an FTP work, "" for folders and files without one.
QString shownExtension(const Row &row);
// The row's full name on disk.
QString diskName(const Row &row);
// 0 file, 1 folder, 2 FTP work (the record's IconType).
int iconType(const QString &kind);

} // namespace PanelRename
