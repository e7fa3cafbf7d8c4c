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
// The same letters for attribute bits already read.
QString AttrLetters(int attributes);
// Creates the folder with its missing parents; false when it existed or could not be made
// (errText then tells why, for the caller to show).
bool CreateFolder(const QString &path, QString &errText);

// Pairs of source and target paths into the two NUL-separated lists of one multi-target file
// operation; a folder copied onto an existing folder merges file by file. sources and targets
// are parallel and 1-based (element 0 unused). A source that is neither a file nor a folder is
// left out, the pairs after it still listed; missing (when given) receives the sources left out.
void Concat(const QStringList &sources, const QStringList &targets, QString &fromList, QString &toList,
            QStringList *missing = nullptr);
// Concat over 0-based lists of pairs (targets empty: none), the sources left out named in one box
// "Не найдены объекты:"; the two lists come back split into paths.
void ConcatReportingMissing(const QStringList &sources, const QStringList &targets, QStringList &fromPaths,
                            QStringList &toPaths);
// Every file below base\folder as a blank and a quoted path relative to base (full paths when
// base is a drive such as "D:"); empty subfolders as their relative paths.
void Concat_rel(const QString &folder, const QString &base, QString &list);

QString SeparatorsToBlanks(QString &text);
QString ReplaceUrlEscapes(const QString &text);
void ClearCollection(PathCollection &collection);
qint32 CollectionCount(const PathCollection &collection);
QString FirstExistingFolder(const PathCollection &collection, qint32 *index = nullptr);
void CopyCollection(PathCollection &target, const PathCollection &source);

// The Windows icon library Shell32.dll in the system folder.
QString Shell32Path();
// Writes a REG_SZ value (the key made when missing); failures are silent.
void RegWriteString(quint32 root, const QString &subKey, const QString &valueName, const QString &data);
// The in-process server file of a program identifier, "" when not registered.
QString GetProgIdServerPath(const QString &progId);

// 0 for 1, 1 for 0, "" or a NUL, 0 for anything else.
qint16 IsOffFlag(const QVariant &value);
// Opens a topic of the shell's help pages (HelpPages, book "Tovrel") for programs in appPath;
// "Файл справки не найден!" when they are missing, the box "Ошибка в модуле " + context when
// no browser took the page. False unless a browser took it.
bool Help(const QString &appPath, const QString &topic, const QString &context = QStringLiteral("Help"));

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
