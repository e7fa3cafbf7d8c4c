// The database steps of a paste: links of pasted folders, letters and packs, address-book links.

#include "Tovrel/panels/PanelClipboard.h"
#include "Tovrel/panels/PanelCopy.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"

#include "Platform/Jet/Dao.h"
#include "Tovrel/panels/PanelAddressBookHost.h"
#include "Tovrel/panels/PanelMailHost.h"

#include <QFileInfo>

namespace PanelClipboard {

namespace {

// Runs one step, keeping its failure.
template <class F>
void step(QList<Failure> &failures, F &&f)
{
    // VbError is caught first to keep its own number; any other std::exception is recorded under
    // 5. Neither leaves the step, so the caller's next step still runs.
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
    // An empty key names no project, so without both keys there is nothing to carry over.
    if (link.fromKey.isEmpty() || link.toKey.isEmpty())
        return failures;
    // A copy returns an empty failure list from here; only a move fills it.
    if (!moved) {
        // Each store reports its own failures.
        PanelCopy::copyProjectLinks(appPath, link.from, link.to, link.fromKey, link.toKey, link.fromArchive, link.toArchive);
        return failures;
    }
    // Address book and mail run as separate steps, so a failure in the first does not keep the
    // mail links from moving.
    step(failures, [&] {
        PanelMail::AddressBookHost &book = PanelMail::addressBookHost();
        // This return leaves only the lambda; the mail step below still runs.
        if (!QFileInfo::exists(WinPath::toNative(book.databaseFile(appPath))))
            return;
        book.folderMoved(appPath, link.fromKey, link.fromArchive, link.toKey, link.toArchive);
    });
    step(failures, [&] {
        PanelMail::mailHost().folderMoved(appPath, link.fromKey, link.toKey, link.fromArchive, link.toArchive);
    });
    return failures;
}

QList<Failure> pasteMailObjects(const QString &appPath, const QList<CopiedMailObject> &objects, const QString &key,
                                bool inArchive, qint32 pack)
{
    QList<Failure> failures;
    PanelMail::MailHost &mail = PanelMail::mailHost();
    // Each object has its own step: if the second of three fails, one failure is kept and the
    // third is still tried.
    for (const CopiedMailObject &o : objects)
        step(failures, [&] { mail.copyObject(appPath, o.ObjID, o.ObjType, key, inArchive, pack); });
    return failures;
}

QList<Failure> pasteAddressBookLinks(const QString &appPath, const QList<CopiedABObject> &objects, const QString &key,
                                     bool inArchive)
{
    QList<Failure> failures;
    // Keeps the database from being opened when there is nothing to write.
    if (objects.isEmpty())
        return failures;
    // The outer step catches a failure to open the database or the table, which ends the whole
    // paste of links with one entry. The inner steps add to the same list row by row, so one bad
    // row does not end the loop.
    step(failures, [&] {
        // Without an address book there is no database to write.
        const QString file = PanelMail::addressBookHost().databaseFile(appPath);
        if (file.isEmpty())
            return;
        Dao::Database db = Dao::DBEngine::OpenDatabase(file, false, false, QStringLiteral("Access"));
        Dao::Recordset rows = db.OpenRecordset(QStringLiteral("Projects"), Dao::dbOpenDynaset);
        for (const CopiedABObject &o : objects) {
            step(failures, [&] {
                rows.AddNew();
                rows.setValue(QStringLiteral("Owner ID"), o.OwnerID);
                rows.setValue(QStringLiteral("OwnerType"), o.OwnerType);
                // An invalid QVariant stands for Null, so a link outside any project is written
                // without a value rather than as empty text.
                rows.setValue(QStringLiteral("Project"), key.isEmpty() ? QVariant() : QVariant(key));
                rows.setValue(QStringLiteral("InsArcPrj"), inArchive);
                rows.Update();
            });
        }
        rows.Close();
        db.Close();
    });
    return failures;
}

} // namespace PanelClipboard
