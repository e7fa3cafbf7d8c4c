#include "Tovrel/startmenu/MenuActivation.h"

namespace StartMenu {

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
    const QString path = level.rowPath(row);
    if (r.kind == QLatin1String("Root") || r.kind == QLatin1String("dir")) {
        if (!FolderExists(path))
            return a;
        if (!parPath.isEmpty() && !FolderExists(parPath)) {
            a.what = Activation::What::Message;
            a.message = kMissingProject;
            return a;
        }
        a.what = Activation::What::Folder;
        a.folder = path;
        return a;
    }
    if (!level.shortcutFile(row).isEmpty() && parPath.isEmpty() && FolderExists(shortcutTarget)) {
        a.what = Activation::What::Folder;
        a.folder = shortcutTarget;
        return a;
    }
    const QString file = level.objectPath(row);
    const qsizetype cut = file.lastIndexOf(u'\\');
    const QString parent = cut < 0 ? QString() : file.left(cut);
    if (!FolderExists(parent) || !FileExists(file))
        return a;
    a.what = Activation::What::File;
    a.folder = parent;
    a.file = file;
    return a;
}

} // namespace StartMenu
