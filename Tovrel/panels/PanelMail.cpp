/*
 * Sorts a folder under the projects root or the archive root, derives its project key from that,
 * and passes the requests for mail and address-book rows on to the hosts. ProjectKey and the
 * three-argument InArchive both rest on RootOf, so a key and an archive flag taken from them agree
 * on the root. Nothing is kept here: mailHost() is asked on each call, so a host installed later
 * serves the next request.
 */
#include "Tovrel/panels/PanelMail.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/Fso.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/panels/PanelAddressBookHost.h"
#include "Tovrel/panels/PanelMailHost.h"

namespace PanelMail {

namespace {

// A path with "/" read as "\\" and a closing "\\" (an empty text stays empty).
QString withSlash(QString p)
{
    p.replace(u'/', u'\\');
    if (!p.isEmpty() && !p.endsWith(u'\\'))
        p += u'\\';
    return p;
}

} // namespace

int RootOf(const QString &path, const QString &prj, const QString &arcPrj)
{
    const QString p = withSlash(path);
    if (Vb::TextStartsWith(p, withSlash(prj)))
        return 0;
    if (Vb::TextStartsWith(p, withSlash(arcPrj)))
        return -1;
    return 2;
}

QString ProjectKey(const QString &path, const QString &prj, const QString &arcPrj)
{
    const int root = RootOf(path, prj, arcPrj);
    if (root == 2)
        return {};
    // The root's parent as the file system object gives it: a drive root for a root directly
    // under one, nothing for a root that is a drive root itself (the key is then the whole path).
    const QString parent = Fso::GetParentFolderName(root == 0 ? prj : arcPrj);
    return cQuenta::instance().Rel_Path(path, parent);
}

bool InArchive(const QString &folder, const QString &arcPrj)
{
    // An empty archive root holds nothing here, whereas RootOf lets an empty root match
    // everything. With the archive inside the projects root, say D:\Prj\Arc, this overload answers
    // true for D:\Prj\Arc\A and the other one false.
    return !arcPrj.isEmpty() && !folder.isEmpty() && WinPath::isAtOrUnder(folder, arcPrj);
}

bool InArchive(const QString &folder, const QString &prj, const QString &arcPrj)
{
    return RootOf(folder, prj, arcPrj) == -1;
}

int PackRows(const QString &appPath, const QString &key, bool inArchive, std::vector<PanelRow> &rows)
{
    return mailHost().packRows(appPath, key, inArchive, rows);
}

int LetterRows(const QString &appPath, const QString &key, bool inArchive, std::vector<PanelRow> &rows)
{
    return mailHost().letterRows(appPath, key, inArchive, rows);
}

int PackLetterRows(const QString &appPath, qint32 pack, bool inArchive, std::vector<PanelRow> &rows)
{
    return mailHost().packLetterRows(appPath, pack, inArchive, rows);
}

QString WrittenLetterSource(const QString &appPath, const QString &mailFolder, const QString &key, qint32 pack,
                            bool currentProjectNamed, bool inArchive)
{
    return mailHost().writtenLetterSource(appPath, mailFolder, key, pack, currentProjectNamed, inArchive);
}

bool SourceHoldsLetter(const QString &appPath, const QString &source, qint32 key)
{
    return mailHost().sourceHoldsLetter(appPath, source, key);
}

std::optional<QString> PackName(const QString &appPath, qint32 pack)
{
    return mailHost().packName(appPath, pack);
}

void HideDatabaseFiles(const QString &appPath, const QString &prj)
{
    mailHost().hideDatabaseFiles(appPath, prj);
}

int AddressBookRows(const QString &appPath, const QString &key, bool inArchive, bool withPersons, bool withOffice,
                    std::vector<PanelRow> &rows)
{
    return addressBookHost().rows(appPath, key, inArchive, withPersons, withOffice, rows);
}

} // namespace PanelMail
