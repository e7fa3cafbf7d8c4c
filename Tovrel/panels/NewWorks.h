#pragma once
// New Works: one made from a folder the user picks, and one made from what a panel shows (its
// folder and further folders, its template, the right panel's folders beside the view window's).
// The Work properties window is filled with the result; its answer is appended to work.lst.

#include "Tovrel/panels/Works.h"

#include <functional>
#include <optional>

namespace NewWorks {

// A folder's own name (the last part of its path) when the folder exists and has one; the path
// itself otherwise (a drive's root, a folder typed that does not exist).
QString folderName(const QString &path, const std::function<bool(const QString &)> &isFolder);

// The work proposed for a picked folder: its name, the folder alone, "*.*" for both panels,
// sub-folders shown and filtered.
WorkEntry fromFolder(const QString &folder, const std::function<bool(const QString &)> &isFolder);

// What the panels show.
struct View {
    int panel = 1;                   // the panel asked for: 1 the view window, 4 the right panel
    QString projectFolder;           // the current project folder
    QString path1, path4;            // the folders the two panels list
    QStringList alt1, alt4;          // their further folders
    bool rightVisible = false;       // the right frame is shown
    bool parentSet = false;          // the view window shows a view entered from the project folder
    // The filter of the panel asked for, and the right panel's template.
    QString tmpl;
    bool showFolders = false;
    bool useTemplateForSubfolders = false;
    QString template4;
};
// The work proposed for the view; nothing for another panel or for a panel that lists the
// project folder itself. Further folders that no longer exist are left out.
std::optional<WorkEntry> fromView(const View &view, const std::function<bool(const QString &)> &isFolder);

} // namespace NewWorks
