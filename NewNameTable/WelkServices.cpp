/*
 * Forwards path, name and window calls to the cQuenta singleton, and adds two jobs built on
 * Relatives: gathering the links of a folder tree and deleting the links that point back to it.
 * The links must be read while the folders still exist; the list is then handed to RemoveBackLinks
 * once they are gone. A shared default instance sits behind a mutex.
 */
#include "NewNameTable/WelkServices.h"

#include "Platform/Core/WinPath.h"
#include "Quenta/Relatives.h"
#include "Quenta/cQuenta.h"

#include <QDir>
#include <QFileInfo>
#include <mutex>

QString WelkServices::PathAndSlash(const QString &Path)
{
    return cQuenta::instance().PathAndSlash(Path);
}

QString WelkServices::Dir_parent(QString &Path)
{
    return cQuenta::instance().Dir_parent(Path);
}

QString WelkServices::FileTitle(const QString &Path)
{
    return cQuenta::instance().FileTitle(Path);
}

QString WelkServices::ReplNotAllowedSymb(QString &txt)
{
    return cQuenta::instance().ReplNotAllowedSymb(txt);
}

bool WelkServices::isFTPCloseFold(const QString &FilePath)
{
    return cQuenta::instance().isFTPCloseFold(FilePath);
}

QString WelkServices::GetProjectsRoot()
{
    return cQuenta::instance().GetProjectsRoot();
}

bool WelkServices::InputFileName(QString &FileName, QString &FileExt, const QString &IconFilePath)
{
    return cQuenta::instance().InputFileName(FileName, FileExt, IconFilePath);
}

namespace {

void collectLinks(const QString &folder, QList<WelkServices::FolderLinks> &out)
{
    Relatives r;
    r.setAppPath(cQuenta::instance().AppPath());
    r.Read(folder);
    WelkServices::FolderLinks fl{folder, {}};
    for (qint32 i = 1; i <= r.ListCount(); ++i) {
        const Relative l = r.Listitems(i);
        fl.links.append({l.Name, l.Path});
    }
    // A folder is added before its sub-folders, and also when it has no links.
    out.append(fl);
    const QString native = WinPath::toNative(folder);
    const QStringList subs = QDir(native).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &sub : subs) {
        // Symbolic links are not followed, so a link to a parent folder cannot make the recursion
        // endless.
        if (QFileInfo(native + u'/' + sub).isSymLink())
            continue;
        collectLinks(cQuenta::instance().PathAndSlash(folder) + WinPath::nameFromNative(sub), out);
    }
}

} // namespace

QList<WelkServices::FolderLinks> WelkServices::ReadTreeLinks(const QString &folder)
{
    QList<FolderLinks> out;
    collectLinks(folder, out);
    return out;
}

void WelkServices::RemoveBackLinks(const QList<FolderLinks> &gone)
{
    cQuenta &q = cQuenta::instance();
    const QString root = GetProjectsRoot();
    if (root.isEmpty())
        return;
    for (const FolderLinks &fl : gone) {
        // Links are stored relative to the projects root, so root\P1\Sub is looked up as P1\Sub.
        const QString self = q.Rel_Path(fl.folder, root);
        for (const Link &l : fl.links) {
            Relatives other;
            other.setAppPath(q.AppPath());
            other.Read(q.PathAndSlash(root) + l.Path);
            const qint32 i = other.FindRelativeByPath(self);
            if (i > 0)
                other.RemoveItem(i, false);
        }
    }
}

namespace {

std::mutex &servicesMutex()
{
    // Local statics are built on first use, so start-up order does not matter.
    static std::mutex m;
    return m;
}

std::shared_ptr<WelkServices> &servicesSlot()
{
    static std::shared_ptr<WelkServices> s = std::make_shared<WelkServices>();
    return s;
}

} // namespace

// Returns its own shared reference, so a caller's services outlive a later setStandard.
std::shared_ptr<WelkServices> WelkServices::standard()
{
    std::lock_guard lock(servicesMutex());
    return servicesSlot();
}

void WelkServices::setStandard(std::shared_ptr<WelkServices> services)
{
    std::lock_guard lock(servicesMutex());
    // Null puts a fresh default object back, so standard() does not return null.
    servicesSlot() = services ? std::move(services) : std::make_shared<WelkServices>();
}
