#pragma once
// Folder navigation of panels 1 and 4 without their windows: the view window's folder model
// (a current folder held under a root, normalised and checked, with a change event), whole-
// component path tests and cuts, and the top of the tree that "." of the view window returns
// to. Paths are Windows paths; comparisons fold case as WinPath does.

#include <QString>
#include <QStringList>
#include <functional>

namespace PanelNav {

// True when path is root or lies under it on whole components ("C:\Projects2" is not under
// "C:\Projects"); every path lies under an empty root.
bool underRoot(const QString &path, const QString &root);
// The number of non-empty components of a relative path ("a\b", "\a\b\" both give 2).
int componentCount(const QString &relative);
// The folder with its last `count` components taken off; a drive keeps its two characters
// ("D:\x", 1 gives "D:"). A trailing separator is no component.
QString cutComponents(const QString &folder, int count);
// The part of path below root without a leading separator ("" when path is root or not under
// it), on whole components.
QString relativeTo(const QString &path, const QString &root);

// Extends the folder paths by the sub-folders of entries first..last (1-based; 0 the first or
// the last entry) at every depth, hidden ones included, links to folders not followed: each
// entry is followed by its tree, every parent before its own sub-folders, the sub-folders of
// one parent in the reverse of the order the file system gives them.
void CollectSubFolders(QStringList &paths, int first = 0, int last = 0);

// Where "." of the view window goes inside the project tree from path: the archive root when
// path lies in the archive of finished projects (tested first), the projects root when it lies
// under that, else the drive of path. status is the panel's status text for it.
struct TreeTop {
    QString path;
    QString status;
    bool projects = false;  // the projects root: the alternative folders are emptied too
};
TreeTop treeTop(const QString &path, const QString &prj, const QString &arcPrj);

// The folder model of a folder-browsing window (Dir1): Path is an existing folder under Root.
// The model works on the two texts it is given, so the owner keeps them where it reads them.
// Its only reports are the system's boxes; a folder missing or refused changes nothing.
class FolderModel {
public:
    FolderModel(QString &root, QString &path, std::function<void()> change)
        : m_root(root), m_path(path), m_change(std::move(change))
    {
    }

    // Root = value: a drive ("C:" or "C:\") is held as its two characters, any other folder
    // without a trailing separator; a new root then becomes the folder through setPath. True
    // when the folder changed.
    bool setRoot(const QString &value);
    // Path = value: held normalised; the same folder in another case changes nothing; a folder
    // outside Root asks whether it becomes the root. The change event runs (once Root is set)
    // before the call returns. True when the folder changed.
    bool setPath(const QString &value);

    // The held form of an existing folder: "X:" for a drive root, else no trailing separator.
    static QString normalised(const QString &folder);

private:
    QString &m_root;
    QString &m_path;
    std::function<void()> m_change;
};

} // namespace PanelNav
