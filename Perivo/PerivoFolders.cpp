// Project folders of stored project paths, through the common library and the display-name
// table library.

#include "Perivo/PerivoFolders.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Files/Fso.h"
#include "Quenta/cQuenta.h"
#include "NewNameTable/NewNameTable.h"
#ifdef PERIVO_HAS_FORMATS
#include "Perivo/formats/cArcPrj.h"
#endif

namespace PerivoFolders {

// Uses the application path cQuenta holds at the moment and does not set it, so the path must have
// been given before.
QString rootPath(bool InsArcPrj)
{
    cQuenta &q = cQuenta::instance();
    return InsArcPrj ? q.GetArchiveProjectsRoot() : q.GetProjectsRoot();
}

#ifdef PERIVO_HAS_FORMATS
QString rootFolderName(bool InsArcPrj)
{
    return cArcPrj::GetRootFolderName(InsArcPrj);
}

QString absolutePath(const QString &storedPath, bool InsArcPrj)
{
    return cArcPrj::GetAbsPrjPath(storedPath, InsArcPrj);
}

QString convertPath(const QString &storedPath, bool InsArcPrj)
{
    return cArcPrj::ConvertPath(storedPath, InsArcPrj);
}
#else
// Without the mail formats: the same rules over the common library's roots.
QString rootFolderName(bool InsArcPrj)
{
    return Fso::GetFileName(rootPath(InsArcPrj));
}

QString absolutePath(const QString &storedPath, bool InsArcPrj)
{
    // The first part of a stored path is the root's name and is replaced by the root's full path.
    // In "Projects\A\B" k is 8 and "A\B" is appended; a path without a backslash means the root
    // itself.
    const int k = storedPath.indexOf(u'\\');
    return cQuenta::instance().PathAndSlash(rootPath(InsArcPrj)) + (k < 0 ? QString() : storedPath.mid(k + 1));
}

QString convertPath(const QString &storedPath, bool InsArcPrj)
{
    // The cut keeps the backslash: "Projects\A" gives k = 8 and the other root's name followed by
    // "\A".
    const int k = storedPath.indexOf(u'\\');
    return rootFolderName(!InsArcPrj) + (k < 0 ? QString() : storedPath.mid(k));
}
#endif

bool createProjectFolder(const QString &storedPath, bool InsArcPrj, QString *err)
{
    NewNameTable nt;
    return nt.CreateWinFolder(absolutePath(storedPath, InsArcPrj), err);
}

void prepareCounterpart(const QString &storedPath, bool InsArcPrj, QString *createdWinName)
{
    if (createdWinName)
        createdWinName->clear();
    cQuenta &q = cQuenta::instance();
    const QString D = convertPath(storedPath, InsArcPrj);
    const QString K = rootFolderName(!InsArcPrj);
    // S is the part below the root. With K "Archive" (7 characters) and D "Archive\A\B" it is
    // "A\B"; for the root itself it stays empty.
    const QString S = D.size() > K.size() ? D.mid(K.size() + 1) : QString();
    const QString targetRoot = rootPath(!InsArcPrj);
    const QString sourceRoot = rootPath(InsArcPrj);
    QString source = S.isEmpty() ? sourceRoot : q.PathAndSlash(sourceRoot) + S;
    const QString X = S.isEmpty() ? targetRoot : q.PathAndSlash(targetRoot) + S;
    NewNameTable nt;
    const QString G = nt.GetFolderName(source);
    // A folder already there is left alone, display name included, and createdWinName stays empty.
    if (Fso::FolderExists(X))
        return;
    QString err;
    if (nt.CreateWinFolder(X, &err)) {
        const QString W = Fso::GetFileName(X);
        // The name table needs an entry just when the name on disk differs from the display name.
        // The entry goes under the parent's number from AddPath, and Save takes the same number.
        if (W != G) {
            QString parent = X;
            parent = q.Dir_parent(parent);
            const qint32 pn = nt.AddPath(parent, true);
            nt.AddItem(W, QString(), G, QString(), 1, pn);
            nt.Save(pn);
        }
        if (createdWinName)
            *createdWinName = W;
    } else if (!err.isEmpty()) {
        // A false result without an error text passes silently.
        Boxes::MsgBox(err, Boxes::vbCritical, QStringLiteral("Perivo"));
    }
}

} // namespace PerivoFolders
