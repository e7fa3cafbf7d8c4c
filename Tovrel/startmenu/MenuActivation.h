#pragma once
// What activating a folder-menu row does, decided without the window: the view window moves to
// a folder or a work, or to a file's folder with the file launched; in a menu opened within a
// project the view window stays in that project; a project folder that is gone stops it with a
// message and the menu stays open.

#include "Tovrel/startmenu/MenuLevel.h"

namespace StartMenu {

struct Activation {
    enum class What { Close, Folder, Work, File, Message };
    What what = What::Close;
    QString folder;            // the folder panel 1 shows
    QString file;              // the file to launch (What::File)
    WorkEntry work;            // What::Work
    int workNumber = 0;        // 1-based; for a project's folder the work the level belongs to (0 none)
    QString message;           // What::Message
    // A folder or file of a menu opened within a project: the view window stays in project and
    // panel 1 lists folder with the masks templ, merging altFolders; rootDir roots its navigation.
    QString project;
    QString templ;
    QStringList altFolders;
    QString rootDir;
};

// shortcutTarget: the target of a ".lnk" row ("" when it is none or cannot be read).
Activation ActivateRow(const MenuLevel &level, int row, const QString &shortcutTarget = {});

inline const QString kMissingProject =
    QStringLiteral("Указанный Рабочий каталог не найден. Проверьте путь к Рабочему каталогу");

} // namespace StartMenu
