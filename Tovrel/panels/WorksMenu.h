#pragma once
// The Works of the view window's folder as the menu "Правая" offers them, and what opening one
// of them in the right panel sets. No windows: the main window applies the result.

#include "Tovrel/panels/Works.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace WorksMenu {

// One item of the submenu "Рабочие каталоги": item i stands for work i + 1.
struct Item {
    QString caption;  // the work's name, "!" for each "|"
    QString key;      // "mnuWorksList(i)"
};

QString itemKey(int index);
// The menu index of a key made by itemKey; -1 for any other text.
int indexOfKey(const QString &key);
QList<Item> items(const WorkList &works);

// The further folders a panel merges into its listing: the work's further main folders
// (addPanel false) or its right-panel folders (addPanel true). A transparent work gives the
// sub-folder tree of its first folder, then each listed folder followed by its tree; folder
// links are not followed, so a link back into its own tree ends the walk.
QStringList BuildWorkPathList(const WorkEntry &work, bool addPanel);

// The panel lists sub-folders as items: never for a transparent work.
bool showFolders(const WorkEntry &work);

// The right panel's state for work index + 1 opened from the menu.
struct RightPanelWork {
    QString Dir2_path, Path4, Template4, Par_dir4, Root_dir4, WN4;
    QString caption;              // of the right frame and of the panel's status text
    bool showFolders = false;
    bool useTemplateForSubfolders = false;
    QString filterTemplate;
    QStringList altFolders;
    QString disconnect;           // the network share of the work shown so far, to cancel first
    QString connect;              // the work's network share, to connect before the listing
};
RightPanelWork openInRightPanel(const WorkList &works, int index, const QString &viewFolder,
                                const QString &oldParDir4, const QString &oldRootDir4);

} // namespace WorksMenu
