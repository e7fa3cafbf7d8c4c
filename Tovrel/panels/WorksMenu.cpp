/*
 * Turns the works of a list into menu items and a chosen item back into the state of the right
 * panel. The zero-based list index is the link: itemKey writes it into the key, indexOfKey reads
 * it back, and openInRightPanel looks it up, so all three steps need the same list in the same
 * order. No state is kept between calls.
 */
#include "Tovrel/panels/WorksMenu.h"

#include "Tovrel/panels/PanelNav.h"

namespace WorksMenu {

namespace {

const QString kPrefix = QStringLiteral("mnuWorksList(");

bool isNetwork(const QString &path)
{
    return path.startsWith(QLatin1String("\\\\"));
}

} // namespace

QString itemKey(int index)
{
    return kPrefix + QString::number(index) + QLatin1Char(')');
}

int indexOfKey(const QString &key)
{
    // "mnuWorksList(7)" has 15 characters, 13 of them prefix, so mid(13, 1) leaves "7";
    // "mnuWorksList()" leaves no digits and gives -1.
    if (!key.startsWith(kPrefix) || !key.endsWith(QLatin1Char(')')))
        return -1;
    bool ok = false;
    const int i = key.mid(kPrefix.size(), key.size() - kPrefix.size() - 1).toInt(&ok);
    return ok && i >= 0 ? i : -1;
}

QList<Item> items(const WorkList &works)
{
    QList<Item> out;
    out.reserve(works.size());
    for (int i = 0; i < works.size(); ++i)
        out.append({QString(works.at(i).Name).replace(QLatin1Char('|'), QLatin1Char('!')), itemKey(i)});
    return out;
}

QStringList BuildWorkPathList(const WorkEntry &work, bool addPanel)
{
    QStringList coll = addPanel ? work.AddPaths : work.MorePaths();
    if (!work.Transparent)
        return coll;
    // The first folder goes in only so that its tree is collected; it must still be at the front
    // afterwards, because removeFirst drops it from the result.
    coll.prepend(work.Path());
    PanelNav::CollectSubFolders(coll);
    coll.removeFirst();
    return coll;
}

bool showFolders(const WorkEntry &work)
{
    return work.Transparent ? false : work.ShowSubFolders;
}

RightPanelWork openInRightPanel(const WorkList &works, int index, const QString &viewFolder,
                                const QString &oldParDir4, const QString &oldRootDir4)
{
    RightPanelWork r;
    // An index outside the list gives the default state, with empty paths and no share to connect.
    if (index < 0 || index >= works.size())
        return r;
    const WorkEntry &w = works.at(index);
    if (!oldParDir4.isEmpty() && isNetwork(oldRootDir4))
        r.disconnect = oldRootDir4;
    r.Dir2_path = r.Path4 = r.Root_dir4 = w.Path();
    r.Template4 = r.filterTemplate = w.Template;
    r.Par_dir4 = viewFolder;
    r.WN4 = QString::number(index);
    r.caption = w.Name;
    r.showFolders = showFolders(w);
    r.useTemplateForSubfolders = w.TemplateInSubFolders;
    r.altFolders = BuildWorkPathList(w, false);
    if (isNetwork(w.Path()))
        r.connect = w.Path();
    return r;
}

} // namespace WorksMenu
