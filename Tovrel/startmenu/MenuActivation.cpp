#include "Tovrel/startmenu/MenuActivation.h"

#include "Platform/Core/WinPath.h"

namespace StartMenu {

namespace {

// The folder before the last "\" of path ("" without one).
QString parentOf(const QString &path)
{
    const qsizetype cut = path.lastIndexOf(u'\\');
    return cut < 0 ? QString() : path.left(cut);
}

// The view window stays in the level's project; panel 1 lists folder merged with the level's
// further folders (each with the row's name, or as they are for the title row).
void inProject(Activation &a, const MenuLevel &level, const QString &folder, const QString &caption)
{
    a.project = level.spec().parPath;
    a.folder = folder;
    a.templ = level.templ();
    a.workNumber = qMax(0, level.spec().indParW);
    a.rootDir = level.spec().rootDir;
    for (const QString &alt : level.altFolders())
        if (const QString more = caption.isEmpty() ? alt : PathAndSlash(alt) + caption; !WinPath::samePath(more, folder))
            a.altFolders << more;
}

} // namespace

Activation ActivateRow(const MenuLevel &level, int row, const QString &shortcutTarget)
{
    Activation a;
    if (row < 0 || row >= level.rows().size())
        return a;
    const Row &r = level.rows().at(row);
    const QString parPath = level.spec().parPath;
    if (const WorkEntry *w = level.workOf(row)) {
        a.what = Activation::What::Work;
        a.work = *w;
        a.workNumber = row - level.iw0();
        a.folder = w->Path();
        return a;
    }
    const bool title = r.kind == QLatin1String("Root");
    const QString path = level.rowPath(row);
    if (FolderExists(path)) {
        if (parPath.isEmpty()) {
            a.what = Activation::What::Folder;
            a.folder = path;
            return a;
        }
        if (!FolderExists(parPath)) {
            a.what = Activation::What::Message;
            a.message = kMissingProject;
            return a;
        }
        a.what = Activation::What::Folder;
        inProject(a, level, path, title ? QString() : r.caption);
        return a;
    }
    // A file without an extension is no object the menu starts.
    if (title || FileExists(path))
        return a;
    // A shortcut to a folder: the view window stays at the level's folder and lists the target as
    // the root of its listing, merged with the level's further folders.
    if (!level.shortcutFile(row).isEmpty() && parPath.isEmpty() && FolderExists(shortcutTarget)) {
        a.what = Activation::What::Folder;
        a.project = level.path();
        a.folder = shortcutTarget;
        a.templ = QStringLiteral("*.*");
        a.rootDir = shortcutTarget;
        a.altFolders = level.altFolders();
        return a;
    }
    const QString file = level.objectPath(row);
    const QString parent = parentOf(file);
    if (!FolderExists(parent) || !FileExists(file))
        return a;
    a.what = Activation::What::File;
    a.file = file;
    if (!parPath.isEmpty() && FolderExists(parPath))
        inProject(a, level, level.path(), QString());
    else
        a.folder = parent;
    return a;
}

} // namespace StartMenu
