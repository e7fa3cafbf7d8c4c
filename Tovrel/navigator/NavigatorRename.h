#pragma once
// NavigatorRename: the navigator's rename command without its window. By the item's kind it
// renames a plan's title, a relative's alias, a work's name, a package's name, or a folder or
// file on disk with its display name. A folder moves on disk first; only after the move
// succeeded do the links of related projects and of the mail and address-book databases follow.

#include "Tovrel/navigator/Navigator.h"

class NavigatorRename {
public:
    NavigatorRename(Navigator &navigator, QString appPath) : m_nav(navigator), m_appPath(std::move(appPath)) {}

    // The question for item index of list: false when the kind is not renamed ("..") or the
    // folder or file is no longer on disk.
    bool question(int list, int index, QString &prompt, QString &title, QString &defaultText) const;
    // Renames item index of list to the typed answer and lists the folder again; false when
    // nothing changed (an empty answer, a vanished object, a clash or a refused move, the last
    // two with a message).
    bool rename(int list, int index, const QString &answer);

private:
    // Where the folder or file of item lies on disk, by its display-name record when it has one.
    QString diskPathOf(int list, const NavItem &item) const;
    bool renameOnDisk(int list, const NavItem &item, const QString &answer);
    // The mail and address-book links of a moved folder take its new key.
    void followInDatabases(const QString &oldPath, const QString &newPath) const;

    Navigator &m_nav;
    QString m_appPath;
};
