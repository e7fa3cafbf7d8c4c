/*
 * Maps special-folder menu items to the folders a panel shows, and splits a chosen path at an
 * archive file lying on it. A fixed table gives the registry value names, foldersOf reads them
 * through a caller's Reader, and registryValue is a reader over the shell-folder key. Both
 * foldersOf and choose pass their paths through plainPath, so a refused path comes out as an empty
 * string. Nothing here changes a panel itself; results go back as plain structs, apart from the
 * filter that resetFilter alters in place.
 */
#include "Tovrel/panels/PanelSpecial.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/services/ShellNames.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace PanelSpecial {

namespace {

const QString kShellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

// Takes a Windows path and converts it before asking the file system; a folder or a missing path
// gives false.
bool isFile(const QString &winPath)
{
    const QFileInfo info(WinPath::toNative(winPath));
    return info.exists() && !info.isDir();
}

} // namespace

const QList<Item> &items()
{
    // Built once on the first call and kept until the program ends, which lets itemOf hand out
    // pointers into it. The initialisers are positional, so they must follow the field order of
    // Item.
    static const QList<Item> table{
        {QStringLiteral("mnuRightDesktop"), QStringLiteral("Рабочий стол"), 4, QStringLiteral("Desktop"),
         QStringLiteral("Common Desktop"), {}, QStringLiteral("Рабочий стол"), false},
        {QStringLiteral("mnuRightMyDoc"), QStringLiteral("Мои документы"), 4, QStringLiteral("Personal"),
         QStringLiteral("Common Documents"), {}, QStringLiteral("Мои документы"), false},
        {QStringLiteral("mnuRightStart"), QStringLiteral("Главное меню"), 4, QStringLiteral("Start Menu"),
         QStringLiteral("Common Start Menu"), {}, QStringLiteral("Главное меню"), false},
        {QStringLiteral("mnuRightQuickLaunch"), QStringLiteral("Быстрый Запуск"), 4, QStringLiteral("AppData"), {},
         QStringLiteral("\\Microsoft\\Internet Explorer\\Quick Launch"), QStringLiteral("Быстрый запуск"), true},
        {QStringLiteral("mnuViewDeskTop"), QStringLiteral("Показать Рабочий стол"), 1, QStringLiteral("Desktop"),
         QStringLiteral("Common Desktop"), {}, QStringLiteral("Рабочий стол"), false},
        {QStringLiteral("mnuViewMyDoc"), QStringLiteral("Показать \"Мои документы\""), 1, QStringLiteral("Personal"),
         QStringLiteral("Common Documents"), {}, QStringLiteral("Мои документы"), false},
        {QStringLiteral("mnuViewStart"), QStringLiteral("Показать Главное меню"), 1, QStringLiteral("Start Menu"),
         QStringLiteral("Common Start Menu"), {}, QStringLiteral("Главное меню"), false},
    };
    return table;
}

const Item *itemOf(const QString &menu)
{
    for (const Item &i : items())
        if (i.menu == menu)
            return &i;
    return nullptr;
}

QString registryValue(bool common, const QString &value)
{
    return QuentaSettings::RegReadString(common ? Registry::HKEY_LOCAL_MACHINE : Registry::HKEY_CURRENT_USER, kShellFolders,
                                         value);
}

QString plainPath(const QString &path)
{
    // Both separators split, and only a whole component counts: "C:\a\..\b" is refused while
    // "C:\a..b" passes.
    for (const QString &part : path.split(QRegularExpression(QStringLiteral("[\\\\/]")))) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
    }
    return path;
}

Folders foldersOf(const Item &item, const Reader &read)
{
    Folders f;
    const QString user = read(false, item.userValue);
    // The suffix is added only to a non-empty base; otherwise the suffix alone would be taken as a
    // path from the root.
    if (item.quickLaunch) {
        // Without the program-data folder there is no Quick Launch folder either.
        f.folder = user.isEmpty() ? QString() : plainPath(user + item.suffix);
        return f;
    }
    f.folder = plainPath(user);
    if (!item.commonValue.isEmpty()) {
        const QString common = plainPath(read(true, item.commonValue));
        if (!common.isEmpty())
            f.alt << common;
    }
    return f;
}

void resetFilter(panelFiltr &filter)
{
    filter.ShowFiles = true;
    filter.ShowFolders = true;
    filter.ShowHidden = false;
    filter.Template = QStringLiteral("*.*");
}

Chosen choose(const QString &path, const std::function<bool(const QString &file)> &isArchive)
{
    Chosen c;
    // Trailing separators go first, so that the last component is never empty; the one in "C:\"
    // stays because it is part of the root.
    QString p = plainPath(path);
    while (p.size() > 1 && (p.endsWith(QLatin1Char('\\')) || p.endsWith(QLatin1Char('/'))) && !p.endsWith(QLatin1String(":\\")))
        p.chop(1);
    if (p.isEmpty())
        return c;
    // The longest leading part of the path that is an existing file.
    QString head = p;
    QString rest;
    // Walks up from the full path, moving one component at a time from head to the front of rest.
    // With a file C:\a\b.zip, "C:\a\b.zip\x\y" gives rest "y", then "x\y", and stops at head
    // "C:\a\b.zip". Running out of separators empties head: no part is a file.
    while (!head.isEmpty()) {
        if (isFile(head))
            break;
        const qsizetype cut = std::max(head.lastIndexOf(QLatin1Char('\\')), head.lastIndexOf(QLatin1Char('/')));
        if (cut <= 0) {
            head.clear();
            break;
        }
        rest = head.mid(cut + 1) + (rest.isEmpty() ? QString() : QStringLiteral("\\") + rest);
        head = head.left(cut);
    }
    // Without a file on the path the whole of it is the folder, whether or not it exists; a file
    // that is no archive leaves all fields empty.
    if (head.isEmpty() || !isArchive(head)) {
        c.folder = head.isEmpty() ? p : QString();
        return c;
    }
    const qsizetype cut = std::max(head.lastIndexOf(QLatin1Char('\\')), head.lastIndexOf(QLatin1Char('/')));
    c.folder = head.left(cut);
    // An archive directly in a drive's root leaves "C:" here, which needs its backslash back to
    // name the root folder.
    if (c.folder.endsWith(QLatin1Char(':')))
        c.folder += QLatin1Char('\\');
    c.archiveFile = head;
    c.inner = rest;
    return c;
}

QString archiveTitle(const QString &archiveFile)
{
    const qsizetype cut = std::max(archiveFile.lastIndexOf(QLatin1Char('\\')), archiveFile.lastIndexOf(QLatin1Char('/')));
    const QString folder = archiveFile.left(cut);
    const QString file = archiveFile.mid(cut + 1);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 starts a name, not an extension: ".zip" is all name, "a.b.zip" splits
    // into "a.b" and "zip".
    const QString name = dot > 0 ? file.left(dot) : file;
    const QString ext = dot > 0 ? file.mid(dot + 1) : QString();
    QString newName, newExt;
    qint32 type = -1;
    if (ShellNames::nnLookupInFolder(folder, name, ext, newName, newExt, type))
        return newExt.isEmpty() ? newName : newName + QLatin1Char('.') + newExt;
    return ext.isEmpty() ? name : name + QLatin1Char('.') + ext;
}

} // namespace PanelSpecial
