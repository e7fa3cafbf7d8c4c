// The database steps of a paste: links of pasted folders, letters and packs, address-book links.

#include "Tovrel/panels/PanelClipboard.h"
#include "Tovrel/panels/PanelCopy.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"

#if defined(TOVREL_PANELS_MAIL)
#include "Perivo/Perivo.h"
#endif
#if defined(TOVREL_PANELS_ADDRESSBOOK)
#include "Lomdex/cAddressbook.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Jet/DataControl.h"
#endif

#include <QFileInfo>

namespace PanelClipboard {

namespace {

// Runs one step, keeping its failure.
template <class F>
void step(QList<Failure> &failures, F &&f)
{
    try {
        f();
    } catch (const Vb::VbError &e) {
        failures << Failure{e.number(), e.description()};
    } catch (const std::exception &e) {
        failures << Failure{5, QString::fromUtf8(e.what())};
    }
}

} // namespace

QList<Failure> copyFolderLinks(const QString &appPath, const LinkCopy &link, bool moved)
{
    QList<Failure> failures;
    if (link.fromKey.isEmpty() || link.toKey.isEmpty())
        return failures;
    if (!moved) {
        // Each store reports its own failures.
        PanelCopy::copyProjectLinks(appPath, link.from, link.to, link.fromKey, link.toKey, link.fromArchive, link.toArchive);
        return failures;
    }
#if defined(TOVREL_PANELS_ADDRESSBOOK)
    step(failures, [&] {
        cAddressbook ab;
        ab.setAppPath(appPath);
        if (!QFileInfo::exists(WinPath::toNative(ab.GetDatabasename())))
            return;
        Dao::DataControl projects;
        ab.FolderMoved(projects, link.fromKey, link.fromArchive, link.toKey, link.toArchive);
    });
#endif
#if defined(TOVREL_PANELS_MAIL)
    step(failures, [&] {
        Perivo p;
        p.setAppPath(appPath);
        p.FolderMoved(link.fromKey, link.toKey, link.fromArchive, link.toArchive);
    });
#endif
    return failures;
}

QList<Failure> pasteMailObjects(const QString &appPath, const QList<CopiedMailObject> &objects, const QString &key,
                                bool inArchive, qint32 pack)
{
    QList<Failure> failures;
    Q_UNUSED(appPath);
    Q_UNUSED(key);
    Q_UNUSED(inArchive);
    Q_UNUSED(pack);
#if defined(TOVREL_PANELS_MAIL)
    if (objects.isEmpty())
        return failures;
    Perivo p;
    p.setAppPath(appPath);
    for (const CopiedMailObject &o : objects)
        step(failures, [&] { p.pCopyObj(o.ObjID, o.ObjType, key, inArchive, pack); });
#else
    Q_UNUSED(objects);
#endif
    return failures;
}

QList<Failure> pasteAddressBookLinks(const QString &appPath, const QList<CopiedABObject> &objects, const QString &key,
                                     bool inArchive)
{
    QList<Failure> failures;
    Q_UNUSED(appPath);
    Q_UNUSED(key);
    Q_UNUSED(inArchive);
#if defined(TOVREL_PANELS_ADDRESSBOOK)
    if (objects.isEmpty())
        return failures;
    step(failures, [&] {
        cAddressbook ab;
        ab.setAppPath(appPath);
        Dao::Database db = Dao::DBEngine::OpenDatabase(ab.GetDatabasename(), false, false, QStringLiteral("Access"));
        Dao::Recordset rows = db.OpenRecordset(QStringLiteral("Projects"), Dao::dbOpenDynaset);
        for (const CopiedABObject &o : objects) {
            step(failures, [&] {
                rows.AddNew();
                rows.setValue(QStringLiteral("Owner ID"), o.OwnerID);
                rows.setValue(QStringLiteral("OwnerType"), o.OwnerType);
                rows.setValue(QStringLiteral("Project"), key.isEmpty() ? QVariant() : QVariant(key));
                rows.setValue(QStringLiteral("InsArcPrj"), inArchive);
                rows.Update();
            });
        }
        rows.Close();
        db.Close();
    });
#else
    Q_UNUSED(objects);
#endif
    return failures;
}

} // namespace PanelClipboard
