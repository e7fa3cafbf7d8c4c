#pragma once
// A new document of the current project, started with an application of its Cache folder:
// the program gets the document's path, which does not exist yet, as one argument of its own.
// The window is the box layer's dialog "frmNewDoc" (arguments applications, icons; answer
// OKFlag, name, extension, application: the index in applications, -1 for none).

#include "Tovrel/newproject/NewProjectHost.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace NewProject {

// One application of the Cache folder, in listing order.
struct CacheApplication {
    QString diskName;   // without extension
    QString extension;
    QString shown;      // its display name from Cache\Newname.dat, else diskName
    QString file;       // full path
};
// The ordinary files of folder\Cache (Hidden or System files and folders left out).
QList<CacheApplication> cacheApplications(const QString &folder);

// How the document starts: a program with its arguments, or the desktop's "open" on the
// document when no application was chosen.
struct DocumentStart {
    bool openDocument = false;
    QString document;       // the document's Windows path
    QString program;        // the shortcut's target (Windows path), "" when unreadable
    QStringList arguments;  // the document first, then the shortcut's own arguments
    QString workingFolder;  // the shortcut's working folder
};
// name is cleaned as a typed file name; an empty extension gives no dot with an application
// and a path that ends in a dot without one.
DocumentStart documentStart(const QString &folder, const CacheApplication *application, QString name,
                            const QString &extension);

// The chooser's kind 3: the window, then the start. False when nothing was started.
bool newDocument(Host &host);

} // namespace NewProject
