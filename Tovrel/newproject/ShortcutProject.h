#pragma once
// Shortcut projects of a document or an application: a file picked in the file dialog, a name,
// comments and an icon asked in "InputNameAndComments", and a ".lnk" in the view window's
// folder. A shortcut of that name already there is replaced only when the user says so.

#include "Tovrel/newproject/NewProjectHost.h"

#include <QString>

namespace NewProject {

// What the name dialog proposes for a picked program: its version description made a file
// name, else its file name without extension; and its version comments. A ".desktop" file
// gives its Name and Comment.
struct ProgramName {
    QString name;
    QString comments;
};
ProgramName proposedProgramName(const QString &programFile);

// The shortcut's fields after the name dialog.
struct ShortcutFields {
    QString target;
    QString arguments;
    QString iconFile;
    int iconIndex = 0;
    QString description;
};
// Kind 1: a document with the program chosen in the dialog (empty: none). The document is the
// target when no program was chosen; else the program starts with the document in quotes.
ShortcutFields documentShortcut(const QString &document, const QString &application, const QString &iconFile,
                                int iconIndex, const QString &comments);

struct Made {
    bool created = false;
    QString file;         // the ".lnk" written
    QString displayName;  // the name the user typed
};
// Kinds 1 (LinkExDoc) and 4 (LinkApp).
Made makeShortcutProject(Kind kind, Host &host);

} // namespace NewProject
