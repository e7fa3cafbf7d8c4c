/*
 * Does folder navigation as arithmetic on Windows path texts, turning to the disk only to test
 * that folders exist and to list sub-folders. The path functions split a path into components, so
 * that names are compared and cut whole. FolderModel holds a root and a current folder in texts
 * owned by its caller. Its setRoot and setPath call each other: a new root becomes the folder, and
 * a folder outside the root may become the root if the user agrees.
 */
#include "Tovrel/panels/PanelNav.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace PanelNav {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isDrive(const QString &value)
{
    return value.size() == 2 && value.at(1) == u':';
}

bool isDriveRoot(const QString &value)
{
    return isDrive(value) || (value.size() == 3 && value.at(1) == u':' && (value.at(2) == u'\\' || value.at(2) == u'/'));
}

bool folderExists(const QString &winPath)
{
    return !winPath.isEmpty() && QFileInfo(WinPath::toNative(winPath)).isDir();
}

void reportMissing(const QString &value)
{
    Boxes::MsgBox(QStringLiteral("Папка ") + value + kCrLf + QStringLiteral(" не существует!"), Boxes::vbCritical);
}

// Accepts both separators and drops empty parts, so "\\srv\share\a" gives srv, share, a. The
// leading "\\" is lost, and a caller that needs it must look at the original text.
QStringList components(const QString &path)
{
    QString p = path;
    p.replace(u'/', u'\\');
    return p.split(u'\\', Qt::SkipEmptyParts);
}

} // namespace

bool underRoot(const QString &path, const QString &root)
{
    return root.isEmpty() || WinPath::isAtOrUnder(path, root);
}

int componentCount(const QString &relative)
{
    return int(components(relative).size());
}

QString cutComponents(const QString &folder, int count)
{
    if (count <= 0)
        return folder;
    QStringList parts = components(folder);
    const bool unc = folder.startsWith(QLatin1String("\\\\"));
    // A drive or the server and share of a network path are never cut.
    const int keep = unc ? std::min<int>(2, int(parts.size())) : (!parts.isEmpty() && isDrive(parts.first()) ? 1 : 0);
    // "D:\x\y" cut by 5 gives "D:"; "\\srv\share\a\b" cut by 3 would leave one part but stops at
    // "\\srv\share".
    const int left = std::max(keep, int(parts.size()) - count);
    parts = parts.mid(0, left);
    QString out = parts.join(u'\\');
    return unc ? QStringLiteral("\\\\") + out : out;
}

QString relativeTo(const QString &path, const QString &root)
{
    if (!WinPath::isAtOrUnder(path, root))
        return {};
    // The test above guarantees that the first components are those of the root, so skipping their
    // number is enough: "C:\P\a\b" below "C:\P" gives "a\b".
    const QStringList p = components(path);
    return QStringList(p.mid(components(root).size())).join(u'\\');
}

void CollectSubFolders(QStringList &paths, int first, int last)
{
    if (first == 0)
        first = 1;
    if (last == 0)
        last = int(paths.size());
    // Runs backwards because insertions behind entry i shift only entries already handled. Going
    // forwards, the inserted folders would move the entries still to be visited.
    for (int i = last; i >= first; --i) {
        const QString folder = paths.at(i - 1);
        const QString native = WinPath::toNative(folder);
        if (folder.isEmpty() || !QFileInfo(native).isDir())
            continue;
        const QFileInfoList subs =
            QDir(native).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
        const QString base = folder.endsWith(u'\\') ? folder : folder + u'\\';
        for (const QFileInfo &sub : subs) {
            // Following links could lead round in a circle and never end.
            if (sub.isSymLink())
                continue;
            // Index i, 0-based, is the place right after the 1-based entry i. With A, B and
            // sub-folders x, y of A, the list becomes A, x, B and then A, y, x, B. The recursion
            // covers just the new entry, so its tree stands complete before the next sibling is
            // put in front of it.
            paths.insert(i, base + WinPath::nameFromNative(sub.fileName()));
            CollectSubFolders(paths, i + 1, i + 1);
        }
    }
}

TreeTop treeTop(const QString &path, const QString &prj, const QString &arcPrj)
{
    TreeTop t;
    // The archive comes first so that it still wins when it lies below the projects root.
    if (!arcPrj.isEmpty() && WinPath::isAtOrUnder(path, arcPrj)) {
        t.path = arcPrj;
        t.status = QStringLiteral("Архив законченных проектов");
    } else if (!prj.isEmpty() && WinPath::isAtOrUnder(path, prj)) {
        t.path = prj;
        t.status = QStringLiteral("Проекты");
        t.projects = true;
    } else {
        t.path = path.left(2);
        t.status = t.path;
    }
    return t;
}

QString FolderModel::normalised(const QString &folder)
{
    if (isDriveRoot(folder))
        return folder.left(2);
    QString f = folder;
    while (f.size() > 3 && (f.endsWith(u'\\') || f.endsWith(u'/')))
        f.chop(1);
    return f;
}

bool FolderModel::setRoot(const QString &value)
{
    // A bare drive is tested with its separator, as "C:\".
    if (!folderExists(isDrive(value) ? value + u'\\' : value)) {
        reportMissing(value);
        return false;
    }
    const QString root = normalised(value);
    // An exact comparison, so the same root in another case is stored anew. setPath ignores case
    // and may then return false although the root text has changed.
    if (root == m_root)
        return false;
    m_root = root;
    return setPath(root);
}

bool FolderModel::setPath(const QString &value)
{
    if (value.isEmpty())
        return false;
    if (!folderExists(value.endsWith(u'\\') ? value : value + u'\\')) {
        reportMissing(value);
        return false;
    }
    const QString folder = normalised(value);
    // An empty held path never counts as the same folder, so the first folder set goes through.
    if (WinPath::samePath(folder, m_path) && !m_path.isEmpty())
        return false;
    if (!underRoot(folder, m_root)) {
        const int answer = Boxes::MsgBox(QStringLiteral("Путь") + kCrLf + folder + kCrLf + QStringLiteral(" не соответствует корню") +
                                             kCrLf + m_root + kCrLf + QStringLiteral("Сделать указанный путь корнем?"),
                                         Boxes::vbOKCancel | Boxes::vbExclamation, QStringLiteral("NDirListBox"));
        if (answer != Boxes::vbOK)
            return false;
        // This ends after one round: setRoot stores the folder as root and calls back here, where
        // the folder now lies under it. On Cancel both texts stay as they were.
        return setRoot(folder);
    }
    // Stored before the event runs, so the handler already reads the new folder. With an empty
    // root the event is left out, but the result is still true.
    m_path = folder;
    if (!m_root.isEmpty() && m_change)
        m_change();
    return true;
}

} // namespace PanelNav
