#pragma once
// The shell's folder choice through its folder browser, and the filter of a panel taken from
// the browser's filter buttons.

#include "Quenta/panelFiltr.h"

#include <QString>

namespace Forms {
class Toolbar;
}

// Each flag is true when the browser's button of that key is down; Template is the template
// box trimmed; UseTemplate keeps its value.
void FilterFromBrowser(panelFiltr &filter, Forms::Toolbar *buttons, const QString &templateText);

// Whether the shell's folder browser is part of the build.
bool BrowserBuiltIn();
// What the browsers need at start when the shell's is built in: the archive reader that opens
// archives as folders (also in the common library's browser).
void InstallBrowserServices();
// Registers the browser with the box layer as the named dialog "frmBrowse" (when it is built in).
void RegisterFolderBrowser();
// The browser window when it is built in (for tests that click it), else nullptr.
class QWidget;
QWidget *BrowserWindow();

// Opens the browser modally through the box layer over every drive; the chosen folder, or ""
// after a cancel. An empty title becomes "Выбор папки" in the caller's variable too. filter: the
// panel's record (nullptr for a choice that belongs to no panel). Without the browser in the
// build the box layer's folder dialog asks.
QString BrowseForFolder(qint32 ownerWindow, QString &title, qint32 flags, const QString &startPath, qint16 panel,
                        bool showArchives, panelFiltr *filter = nullptr);

// The browser over one root folder (the projects root, the archive's), as the project choosers
// show it: the tree holds that folder alone and path goes in and comes out relative to the
// root's parent, beginning with the root folder's own name ("Проекты\A"). Files and hidden
// folders are not shown; panel 1 to 4 edits that panel's filter (taken into filter after OK).
// True after OK, path then holding the browser's path; false after a cancel, path unchanged.
// A null title leaves the browser the caption it had. Without the browser in the build the box
// layer's folder dialog asks, starting at the root.
bool BrowseInRoot(const QString &title, const QString &root, QString &path, qint16 panel, panelFiltr *filter = nullptr);
// The full path of a path BrowseInRoot gave for that root (one typed whole stays as it is).
QString PathInRoot(const QString &root, const QString &path);
