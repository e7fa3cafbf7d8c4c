#pragma once
// The works of a project: the hidden text file work.lst, one work per line, in the ANSI code
// page with CR LF line ends. A line holds six fields separated by ",":
//   name, paths ("main*more*...?add*add..."), templates ("a/b|c/d", "/" standing for ","),
//   flags (256 x Transparent + Sort), ShowSubFolders, TemplateInSubFolders.
// Nothing is quoted or escaped: "," in a name or path and "*", "?" in a path cannot be carried.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One work: its folders with their template, the further folders of the right panel with
// their own template, a stored sort number and three display flags.
struct WorkEntry {
    QString Name;
    QStringList Paths;      // the main folders; Path() is the first, the rest are the further ones
    QString Template;
    QStringList AddPaths;   // the additional-panel folders
    QString AddTemplate;    // empty: the same as Template
    qint16 Sort = 0;        // 0..255, kept and passed on
    bool ShowSubFolders = false;
    bool TemplateInSubFolders = false;
    bool Transparent = false;
    // The line's own bytes when it could not be read (a flags number outside the 32-bit range):
    // the fields hold what could be read, the flags 0, and while they are left so the writers
    // write the line back as it stands.
    QByteArray Unread;
    QString Path() const { return Paths.value(0); }
    QStringList MorePaths() const { return Paths.mid(1); }
    bool operator==(const WorkEntry &) const = default;
};

// Works are numbered from 1 by the callers; the list holds them from index 0.
using WorkList = QList<WorkEntry>;

namespace Works {

inline const QString kFileName = QStringLiteral("work.lst");

// The work.lst of a folder (a Windows path, with or without its trailing "\").
QString fileOf(const QString &folder);

// Replaces the list by the works of the folder's work.lst. True for a folder without the file;
// false for an empty folder text and for a file that cannot be read (the list then stays
// empty). A line that cannot be read is listed with Unread set, the reading goes on, and one box
// "Ошибка в модуле Works_read " with the number and text of the first such failure is shown.
bool Works_read(const QString &folder, WorkList &works);
WorkEntry ParseWorkLine(const QString &line);
QString BuildWorkLine(const WorkEntry &work);
// The line and CR LF, in the ANSI code page; an unread work left as it was read gives its own bytes.
QByteArray WriteWorkLine(const WorkEntry &work);
// What of the work its line cannot carry ("," in the name or a path, "*" or "?" in a path, "/"
// or "|" in the main template, a line break, a letter outside the code page); empty when the
// line reads back as the same work.
QString UnwritableField(const WorkEntry &work);
// Rewrites the folder's existing work.lst from the list (a folder without one is left alone);
// an empty list deletes it. The new file replaces the old one in one rename and is left Hidden alone. A work whose
// line cannot carry it is refused (error 5, the file untouched); every writer refuses it.
// Failures raise Vb::VbError to the caller.
void WorksWrite(const QString &folder, const WorkList &works);
// Appends the works to the folder's work.lst, making it when missing; the file is replaced in
// one rename as by WorksWrite (a failure leaves it as it was) and left Hidden alone.
void WorksAppend(const QString &folder, const WorkList &works);
// Removes work number index (1-based) from the file; the list keeps its length with that
// entry's name emptied. The only work: the file is deleted and the list emptied.
void WorksDeleteAt(const QString &folder, WorkList &works, qint32 index);
// Called with the folder after each of the three writers above has changed its work.lst, so
// that what shows the folder's works follows every writer (the shell's start-up hands it the
// rebuild of its Works menu); none by default.
void setWrittenHook(std::function<void(const QString &folder)> hook);

// The 1-based number of the first work with that name and first folder (case ignored); 0 none.
qint32 FindWork(const WorkList &works, const QString &name, const QString &path);

// List split at separator ("*" when empty; the caller's text becomes "*"), the search ignoring
// case. allToColl false: the first part goes to first, the others to coll.
void SplitStarList(const QString &list, QString &first, QStringList &coll, QString &separator, bool allToColl);
// first, then separator and each element of coll.
void JoinStarList(QString &result, const QString &first, const QStringList &coll, QString &separator);

// The Boolean words of the fields (True: "Правильно", "True", "1", "Истина"; exact case).
bool BooleanWord(const QString &word);

} // namespace Works
