#pragma once
// Small shared procedures of the shell: file lists and folder chains, collections of paths,
// name cleaning, on/off flags, the clock texts, and the root tests of the view window.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace ShellHelpers {

// A collection of paths that may be absent.
using PathCollection = std::optional<QStringList>;

// Names (no path) of the files of folder1 and folder2 matching the comma-separated masks;
// files[0] stays empty. Returns 1 + the number of names from folder1. An empty mask list
// becomes "*.*" in the caller's variable.
qint32 List_Files(QStringList &files, const QString &folder1, QString &masks, bool withHidden,
                  const QString &folder2 = {});
// Appends the items of a comma-separated text (blanks trimmed, empty items kept) to list.
void SplitCommaList(const QString &text, QStringList &list);
// "a", "r", "h", "s" or a blank each, in that order.
QString AttrString(const QString &path);
// Creates the folder with its missing parents; false when it existed or could not be made
// (errText then tells why, for the caller to show).
bool CreateFolder(const QString &path, QString &errText);

QString SeparatorsToBlanks(QString &text);
QString ReplaceUrlEscapes(const QString &text);
void ClearCollection(PathCollection &collection);
qint32 CollectionCount(const PathCollection &collection);
QString FirstExistingFolder(const PathCollection &collection, qint32 *index = nullptr);
void CopyCollection(PathCollection &target, const PathCollection &source);

// 0 for 1, 1 for 0, "" or a NUL, 0 for anything else.
qint16 IsOffFlag(const QVariant &value);
// Opens a help page; "Файл справки не найден!" when Tovrel.chm is missing from the program folder.
void Help(const QString &appPath, const QString &topic);

// The three clock panels: the time (long format), the weekday ("Пн".."Вс"), the date.
struct ClockTexts {
    QString Time;
    QString WeekDay;
    QString Data;
};
ClockTexts clockTexts(const QDateTime &now);

// The root a current project belongs to: the archive root when the project lies at or under
// it (whole path components), else the projects root when it lies at or under that, else "".
QString RootOfProject(const QString &project, const QString &prj, const QString &arcPrj);

} // namespace ShellHelpers
