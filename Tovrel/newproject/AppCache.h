#pragma once
// The application cache of a project without its window: the hidden Cache folder beside an
// application list (the shell's own list, or the Start Menu, Desktop or Quick Launch folder with
// its all-users twin), the copies between them, programs added as shortcuts, rename, new
// folders and delete. Delete asks nothing and removes each item for good from the folder it was
// listed from; a program added replaces a shortcut of its name, a copy replaces an object of its
// name only when the user says so (the one replaced goes to the Trash, so that a copy that fails
// loses nothing).
// Hidden folders and Hidden or System files are not listed.

#include "Tovrel/services/ShellNames.h"

#include <QList>
#include <QString>

#include <utility>

namespace NewProject {

class AppCache {
public:
    struct Item {
        QString text;       // display name (or on-disk name without extension)
        QString extension;  // display extension; "" for folders
        QString icon;       // "CloseFold", "Root", "DirUp", or "" for a file
        bool twin = false;  // listed from the all-users twin
        QString diskName;   // on-disk name with extension
        qint32 record = 0;  // 1-based record in the list's table, 0 for none
        bool isFolder() const { return icon == QLatin1String("CloseFold"); }
        bool isNavigation() const { return icon == QLatin1String("Root") || icon == QLatin1String("DirUp"); }
    };
    enum View : int { Applications = 1, StartMenu = 2, Desktop = 3, QuickLaunch = 4 };

    // viewFolder: the view window's folder (its Cache sub-folder is the cache); appList: the
    // shell's application list folder.
    AppCache(const QString &viewFolder, const QString &appList);

    QString cacheFolder() const { return m_cache; }
    QString CurPath() const { return m_cur; }
    QString RootPath() const { return m_root; }
    QString AltPath() const { return m_alt; }
    int view() const { return m_view; }
    static QString viewCaption(int view);

    // Switches the application list to a view (listApps shows it). A Start Menu, Desktop or Quick
    // Launch folder that is missing is said ("Папка … не найдена!") and nothing changes.
    bool setView(int view);
    // The Cache folder, made hidden when it is missing.
    void ensureCache();
    void listCache();
    void listApps();
    const QList<Item> &cacheItems() const { return m_cacheItems; }
    const QList<Item> &appItems() const { return m_appItems; }

    // Double-click or Enter in the application list: "." the view's top, ".." one up, a
    // folder into it (its twin follows in step). False when the item opens nothing.
    bool open(int index);

    // The item a command wants selected once the list is shown again: a folder ("CloseFold"),
    // ".." ("DirUp") or a file (""), by its text; an empty text selects nothing.
    struct Pick {
        QString icon, text;
    };
    Pick takePick() { return std::exchange(m_pick, Pick()); }

    // "<": the selected files of the application list into the cache (made hidden when
    // missing); ">": the selected items of the cache into the list's working folder. A file of
    // that name there is replaced only after a yes. The number copied.
    int copyToCache(const QList<int> &selected);
    int copyToApps(const QList<int> &selected);
    // A program picked in the file dialog as a shortcut of the cache or of CurPath.
    bool addProgram(bool toCache);
    bool rename(bool inCache, int index);
    bool makeFolder();
    // The selected items removed for good, without a question; navigation items are passed over.
    int remove(bool inCache, const QList<int> &selected);

private:
    // The top folder and twin of a view; the view number used.
    static int rootsOf(int view, const QString &appList, QString &root, QString &alt);
    QList<Item> listFolder(const QString &path, const QString &alt, bool appList, NameTable &table);
    QString workingFolder(int *pathNumber) const;
    QString itemFolder(const Item &item, bool inCache) const;
    void openUp();
    void openRoot();

    QString m_viewFolder, m_appList, m_cache;
    QString m_cur, m_root, m_alt;
    QString m_twinRoot;  // the view's all-users top folder, "" for none
    int m_view = Applications;
    Pick m_pick;
    NameTable m_cacheNames, m_appNames;
    QList<Item> m_cacheItems, m_appItems;
};

} // namespace NewProject
