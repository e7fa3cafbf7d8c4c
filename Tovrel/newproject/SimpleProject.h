#pragma once
// A simple project: one shortcut in the view window's folder that opens a document (usually
// one that does not exist yet) with a program of that folder's application cache. The name on
// disk is the project name with the characters the disk refuses replaced, "_" in front while
// that name is taken; a name on disk other than the typed one gets a display-name record.

#include "Tovrel/services/ShellNames.h"
#include "Tovrel/newproject/NewProjectHost.h"

#include <QString>

namespace SimpleProject {

// The program chosen from the cache: the fields of its shortcut.
struct Program {
    QString target, workFolder, arguments, iconFile, description;
    int iconIndex = 0;
};

struct Input {
    QString folder;       // the view window's folder (Windows path)
    QString document;     // name without extension
    QString extension;    // without the dot
    QString documentFolder;
    QString projectName;
    QString comments;
    QString parameters;   // start parameters
    bool hasProgram = false;
    Program program;
};

// The names of the new shortcut. ask: a record of the folder already shows the typed name;
// the window asks "Дублировать имя?" (recordShowsName) and goes on only on a yes.
struct Names {
    QString winName, displayName;
    bool nameTaken = false;
    bool onDisk = false;
    bool ask = false;
};
Names choose(const QString &folder, const QString &projectName, const NameTable &table);
// The final disk name once the question (if any) was answered yes.
Names resolve(const QString &folder, Names names);
// The display names the folder's records give shortcuts (for the window's question).
QStringList recordedNames(const NameTable &table);
// Whether a typed project name is one that a record already shows: its name on disk differs
// from it (case ignored) and a record shows it (case kept).
bool recordShowsName(const QString &projectName, const QStringList &recorded);

// The shortcut's target and arguments: the program with the quoted document path (and the
// parameters), or the document itself with the parameters.
Program fields(const Input &in);

enum class Result { Made, Failed };
// Writes the shortcut under names.winName (".lnk") and its display-name record.
Result write(const Input &in, const Names &names);

// The program fields of a cache shortcut (empty when it is no shortcut).
Program readProgram(const QString &lnkFile);

// The chooser's "Ярлык нового документа": the window "Form3" (arguments applications, icons,
// descriptions, startParameters (each application's), documentFolder and recordedNames; answer
// result 1 for OK with document, extension, documentFolder, projectName, comments, parameters
// and application, the index in applications or -1; the window asks the question of a name a
// record already shows and stays open on a no), the shortcut and the re-listing.
bool makeSimpleProject(NewProject::Host &host);

} // namespace SimpleProject
