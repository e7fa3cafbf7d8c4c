#pragma once
// Navigator: the logic of the project navigator (frmSelectPrj) without its window. It lists one
// folder of the projects tree into items (the object listing of a project folder and its
// application cache, or the plans or packages of a folder with its sub-folders and relatives),
// puts the display names of Newname.dat in, and carries out OK and Cancel on the chosen item.
// The window shows the items and hands the chosen item back.

#include "Tovrel/services/ShellNames.h"
#include "Tovrel/navigator/RelFolders.h"
#include "Tovrel/panels/PanelFollow.h"
#include "Tovrel/panels/Works.h"

#include <QString>
#include <QVariant>
#include <vector>

struct NavItem {
    QString key;        // "CloseFold", "Work", "Relative", "Package", "Plans", "DirUp"; "" for a file
    QString text;
    QString toolTip;
    QVariant tag;       // work or relative: 1-based index; package: file name; file: extension
    QString sub[5];     // sub[1]..sub[4] as the columns after the name
    QString fullPath;   // files and folders: the Windows path
    int nameIndex = 0;  // 1-based index in the display-name table, 0 when the text is the disk name
    QString diskName;   // the text before the display name replaced it
};

class Navigator {
public:
    enum Action { ChooseObject = 0, OpenPlan = 1, SavePlanAs = 4, ChoosePackage = 8, ChoosePackage2 = 16 };
    // What OK did: the window hides with a result, or stays open on a new listing.
    enum class Outcome { Hide, Stay };

    // The main window's fields the navigator reads.
    struct Shell {
        QString prj;        // projects root (Form1.prj)
        QString arcPrj;     // archive of finished projects
        QString dir1Path;   // the view window's folder
        QString dir1Root;   // the view window's navigation root
        QString appPath;    // the program folder (the databases)
    };

    explicit Navigator(Shell shell);

    // Public members of the window.
    int action = ChooseObject;
    QString Path;
    QString FName;
    QString ExtFile;
    qint16 prjType = 0;
    QString sTitle;
    QString sFile;
    QString typedName;   // LabelName (Action 4 types the title here)
    // What the commands changed on disk, for the main window to follow when the window closes.
    PanelFollow::Changes changes;

    // The load steps for the current action: the listings and the caption.
    void load();
    // Object listing of a folder into list 1 (folder) or 2 (cache); path is normalised in place.
    void navigate(QString &path, const QString &templ, int list);
    // Plan (packages false) or package listing of a folder into list 1.
    void navigatePlansPackages(QString &path, bool packages);
    // Reads the display-name tables afresh and puts the names into both lists.
    void applyNames();

    const std::vector<NavItem> &items(int list) const { return list == 2 ? m_cache : m_folder; }
    QString caption() const { return m_caption; }
    const WorkList &folderWorks() const { return m_works; }
    const RelLinks &folderRelatives() const { return m_relatives; }
    const RelFolders &relFolders() const { return m_rel; }
    const Shell &shell() const { return m_shell; }
    // 1-based index of the first item of list 1 with that key and text, 0 when none.
    int find(const QString &key, const QString &text) const;

    // OK on item index (1-based) of list; index 0 or out of range: no item.
    Outcome ok(int list, int index);
    // Cancel: the results are emptied.
    void cancel();
    // Lists the folder of the current task again (after a change on disk).
    void relist();
    // After OK stayed: the item (1-based) to select in list 1, ".." unless going up named one.
    int takeSelectAfter();

private:
    friend class NavigatorRename;
    friend class NavigatorDelete;
    friend class NavigatorCommands;
    std::vector<NavItem> &itemsOf(int list) { return list == 2 ? m_cache : m_folder; }
    void putNames(std::vector<NavItem> &items, const NameTable &table);
    QString captionPath(const QString &path) const;
    void addFile(std::vector<NavItem> &items, const QString &folder, const QString &name);
    // The rows of the relatives of path (read into m_relatives).
    void addRelatives(std::vector<NavItem> &items, const QString &path);

    Shell m_shell;
    RelFolders m_rel;
    std::vector<NavItem> m_folder;
    std::vector<NavItem> m_cache;
    WorkList m_works;
    RelLinks m_relatives;
    NameTable m_folderNames;
    NameTable m_cacheNames;
    QString m_caption;
    int m_selectAfter = 0;
};

// The object kinds of prjType.
namespace NavKinds {
constexpr const char *Work = " Рабочий каталог";
constexpr const char *Relative = " Родственный проект";
}
