// The links a copied project folder takes along: relatives, the address book, the mail database.

#include "Tovrel/panels/PanelCopy.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/Relatives.h"
#include "Tovrel/panels/PanelAddressBookHost.h"
#include "Tovrel/panels/PanelMailHost.h"

#include <QFileInfo>

namespace PanelCopy {

// The relatives have a try block of their own: a VbError there shows a box, and the database links
// are still copied. folder is the source, so Read takes the links of the original before
// BeforeCopyFolder is given the path of the copy.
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
    // Rows are looked up by keyFrom and written under keyTo. If either is empty there is nothing
    // to duplicate, and neither store is called.
    if (keyFrom.isEmpty() || keyTo.isEmpty())
        return;
    PanelMail::addressBookHost().folderCopied(appPath, keyFrom, keyTo, fromArchive, toArchive);
    try {
        // The host is fetched inside the try block so that a VbError raised on the way to the
        // database also ends in the box.
        PanelMail::MailHost &mail = PanelMail::mailHost();
        // No mail database: no links to follow.
        if (QFileInfo::exists(WinPath::toNative(mail.databaseFile(appPath))))
            mail.folderCopied(appPath, keyFrom, keyTo, fromArchive, toArchive);
    } catch (const Vb::VbError &e) {
        Boxes::msgError(e.number(), QStringLiteral("FolderCopied"), e.description());
    }
}

} // namespace PanelCopy
