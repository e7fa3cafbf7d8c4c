/*
 * Turns a picked folder or the state of the panels into a WorkEntry. Whether a folder exists is
 * asked through the isFolder callback, and folderName supplies the names for both builders.
 */
#include "Tovrel/panels/NewWorks.h"

namespace NewWorks {

QString folderName(const QString &path, const std::function<bool(const QString &)> &isFolder)
{
    QString p = path;
    while (p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    // "C:\Docs\" gives "Docs"; "C:\" is cut to "C:", finds no backslash and comes back as it was
    // passed.
    const qsizetype cut = p.lastIndexOf(QLatin1Char('\\'));
    const QString name = cut >= 0 ? p.mid(cut + 1) : QString();
    // A drive's root ("C:") has no name of its own.
    if (!isFolder(path) || name.isEmpty())
        return path;
    return name;
}

WorkEntry fromFolder(const QString &folder, const std::function<bool(const QString &)> &isFolder)
{
    WorkEntry w;
    w.Name = folderName(folder, isFolder);
    w.Paths = {folder};
    w.Template = QStringLiteral("*.*");
    w.AddTemplate = QStringLiteral("*.*");
    w.ShowSubFolders = true;
    w.TemplateInSubFolders = true;
    return w;
}

std::optional<WorkEntry> fromView(const View &v, const std::function<bool(const QString &)> &isFolder)
{
    if (v.panel != 1 && v.panel != 4)
        return std::nullopt;
    if ((v.panel == 1 ? v.path1 : v.path4) == v.projectFolder)
        return std::nullopt;
    auto existing = [&](const QStringList &list) {
        QStringList out;
        for (const QString &p : list)
            if (isFolder(p))
                out << p;
        return out;
    };
    // Used for the name alone: with no right folder, the first further one stands in for it.
    const QString right = !v.path4.isEmpty() ? v.path4 : v.alt4.value(0);
    QStringList main, add;
    QString name;
    // The view window takes in the right panel's folders when that frame is shown; the right panel
    // takes in the view window's when parentSet is true.
    const bool both = v.panel == 1 ? v.rightVisible : v.parentSet;
    if (v.panel == 1 || both) {
        // With path1 "C:\A" and path4 "D:\B", both existing and no further folders, Paths is
        // "C:\A", AddPaths is "D:\B" and the name is "A | B".
        main = QStringList{v.path1} + existing(v.alt1);
        if (both) {
            if (!v.path4.isEmpty())
                add << v.path4;
            add += existing(v.alt4);
            name = folderName(v.path1, isFolder) + QStringLiteral(" | ") + (right.isEmpty() ? QString() : folderName(right, isFolder));
        } else {
            name = folderName(v.path1, isFolder);
        }
    } else {
        main = QStringList{v.path4} + existing(v.alt4);
        name = folderName(right, isFolder);
    }
    if (!main.isEmpty() && main.first().isEmpty())
        main.removeFirst();
    WorkEntry w;
    w.Name = name;
    w.Paths = main;
    w.AddPaths = add;
    w.Template = v.tmpl;
    // With the right frame hidden, AddTemplate keeps the default of WorkEntry.
    if (v.rightVisible)
        w.AddTemplate = v.template4;
    w.ShowSubFolders = v.panel == 1 ? v.showFolders : true;
    w.TemplateInSubFolders = v.useTemplateForSubfolders;
    return w;
}

} // namespace NewWorks
