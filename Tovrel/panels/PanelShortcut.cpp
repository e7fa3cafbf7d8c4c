/*
 * Turns panel rows into shell links, Internet shortcuts or works, and settles the names and
 * folders they get. The naming and folder choices return plain values, with an empty string
 * meaning that nothing usable was found. Writing a link goes through writeLink, which reports a
 * file in the way instead of replacing it; placeLink builds on that answer to ask the user and
 * then calls it again with replace set.
 */
#include "Tovrel/panels/PanelShortcut.h"

#include "Tovrel/panels/PanelMove.h"
#include "Tovrel/services/NameMask.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/VersionInfo.h"
#include "Quenta/cQuenta.h"
#include "Quenta/cShell.h"

#include <QFileInfo>

namespace PanelShortcut {

Make makeOf(const QString &kind, const QString &diskExtension)
{
    static const QStringList passed{QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("DirUp"),
                                    QStringLiteral("Root"), QStringLiteral("Relative")};
    if (passed.contains(kind))
        return Make::Skip;
    if (kind == QLatin1String("CloseFold") || kind == QLatin1String("CloseFoldHidden"))
        return Make::Folder;
    for (const char *mask : {"*htm*", "php", "asp"})
        if (NameMask::IsMask(diskExtension, QLatin1String(mask)))
            return Make::WebDocument;
    return Make::File;
}

// The number is 0 both for the folder itself and when no folder exists, so the empty result is
// what tells failure apart. The pointer is written at once and must not be null.
QString targetFolder(const QString &folder, const ShellHelpers::PathCollection &alt, int *number)
{
    *number = 0;
    if (PanelMove::isFolder(folder))
        return folder;
    if (ShellHelpers::CollectionCount(alt) > 0) {
        qint32 index = 0;
        const QString first = ShellHelpers::FirstExistingFolder(alt, &index);
        *number = first.isEmpty() ? 0 : int(index);
        return first;
    }
    return {};
}

QString safeName(const QString &typed)
{
    QString name = typed;
    // The replacement works on the text in place, hence the copy. Trimming and the dot test come
    // after it, so " .. " is caught as well.
    cQuenta::instance().ReplNotAllowedSymb(name);
    name = name.trimmed();
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

QString proposedName(const QString &filePath, const QString &shownName)
{
    const QString description = VersionInfo::GetFileDescription(filePath);
    if (description.isEmpty())
        return shownName;
    // A description can shrink to nothing once made safe; the shown name then steps in, as it does
    // when there is no description.
    const QString safe = safeName(description);
    return safe.isEmpty() ? shownName : safe;
}

bool writeUrlFile(const QString &file, const QString &url)
{
    return Profile::WritePrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), url, file);
}

Written writeLink(const QString &lnkFile, const QString &target, const QString &workDir, const QString &iconFile,
                  int iconIndex, const QString &comment, bool replace, const QString &arguments)
{
    // QFileInfo::exists follows a link and is false when its target is gone. The isSymLink test
    // still finds such a dangling link, so it is not overwritten unasked.
    const QFileInfo there(WinPath::toNative(lnkFile));
    if (!replace && (there.exists() || there.isSymLink()))
        return Written::Exists;
    cShell shell;
    return shell.CreateShellLink(lnkFile, target, workDir, arguments, iconFile, iconIndex, cShell::SHOWNORMAL, comment)
               ? Written::Done
               : Written::Failed;
}

Written placeLink(const QString &lnkFile, const QString &target, const QString &workDir, const QString &iconFile,
                  int iconIndex, const QString &comment, const QString &arguments)
{
    // The first try never replaces, so the question appears only when something is really in the
    // way.
    const Written w = writeLink(lnkFile, target, workDir, iconFile, iconIndex, comment, false, arguments);
    if (w != Written::Exists)
        return w;
    const int answer = Boxes::MsgBox(QStringLiteral("Ярлык ") + lnkFile + QStringLiteral(" уже существует.\r\nЗаменить его?"),
                                     Boxes::vbYesNo | Boxes::vbQuestion, QStringLiteral("Создание ярлыка"));
    if (answer != Boxes::vbYes)
        return Written::Exists;
    return writeLink(lnkFile, target, workDir, iconFile, iconIndex, comment, true, arguments);
}

ShellHelpers::PathCollection workFolders(const ShellHelpers::PathCollection &altFolders, const QString &altPath,
                                         int altNumber, bool withoutDialog)
{
    if (withoutDialog || altNumber < 1)
        return altFolders;
    if (!altPath.isEmpty() || !altFolders)
        return QStringList();
    // Folder numbers start at 1 and list positions at 0, so mid(n) begins just after folder n: for
    // number 2 of 3 folders only the third is left, and for number 3 none. The test above has
    // already ruled out an absent list.
    return altFolders->mid(altNumber);
}

WorkEntry autoWork(const QString &shownName, const QString &itemFolder, const QString &diskName,
                   const ShellHelpers::PathCollection &altFolders)
{
    cQuenta &q = cQuenta::instance();
    WorkEntry w;
    QString name = shownName;
    w.Name = ShellHelpers::SeparatorsToBlanks(name);
    const QString first = q.PathAndSlash(itemFolder) + diskName;
    w.Paths << first;
    // An absent list counts as an empty one. The row's own folder is always the first path; an
    // alternative is added only if its same-named folder exists and is not that first path again.
    for (const QString &alt : altFolders.value_or(QStringList())) {
        const QString more = q.PathAndSlash(alt) + diskName;
        if (PanelMove::isFolder(more) && !WinPath::samePath(more, first))
            w.Paths << more;
    }
    w.Template = QStringLiteral("*.*");
    w.ShowSubFolders = true;
    w.TemplateInSubFolders = true;
    return w;
}

} // namespace PanelShortcut
