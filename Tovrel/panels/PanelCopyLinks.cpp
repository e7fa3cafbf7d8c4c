// The links a copied project folder takes along: relatives, the address book, the mail database.

#include "Tovrel/panels/PanelCopy.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/Relatives.h"

#include <QFileInfo>

#if defined(TOVREL_PANELS_MAIL)
#include "Perivo/Perivo.h"
#endif
#if defined(TOVREL_PANELS_ADDRESSBOOK)
#include "Lomdex/cAddressbook.h"
#include "Platform/Jet/DataControl.h"
#endif

namespace PanelCopy {

void copyProjectLinks(const QString &appPath, const QString &folder, const QString &copy, const QString &keyFrom,
                      const QString &keyTo, bool fromArchive, bool toArchive)
{
    try {
        Relatives relatives;
        relatives.setAppPath(appPath);
        relatives.Read(folder);
        relatives.BeforeCopyFolder(copy);
    } catch (const Vb::VbError &e) {
        Boxes::msgError(e.number(), QStringLiteral("RelativesCopyLinks"), e.description());
    }
    copyDatabaseLinks(appPath, keyFrom, keyTo, fromArchive, toArchive);
}

void copyDatabaseLinks(const QString &appPath, const QString &keyFrom, const QString &keyTo, bool fromArchive,
                       bool toArchive)
{
    if (keyFrom.isEmpty() || keyTo.isEmpty())
        return;
#if defined(TOVREL_PANELS_ADDRESSBOOK)
    {
        cAddressbook &book = cAddressbook::instance();
        book.setAppPath(appPath);
        Dao::DataControl source, projects;
        book.FolderCopy(source, projects, keyFrom, keyTo, fromArchive, toArchive);
    }
#endif
#if defined(TOVREL_PANELS_MAIL)
    try {
        Perivo mail;
        mail.setAppPath(appPath);
        // No mail database: no links to follow.
        if (QFileInfo::exists(WinPath::toNative(mail.GetDatabaseName())))
            mail.FolderCopied(keyFrom, keyTo, fromArchive, toArchive);
    } catch (const Vb::VbError &e) {
        Boxes::msgError(e.number(), QStringLiteral("FolderCopied"), e.description());
    }
#endif
    Q_UNUSED(appPath);
    Q_UNUSED(fromArchive);
    Q_UNUSED(toArchive);
}

} // namespace PanelCopy
