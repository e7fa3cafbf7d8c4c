/*
 * Sorts the selected rows of a project into disk moves and numbered objects, and carries over the
 * links and database objects that a file move does not touch. plan only gathers, changing nothing
 * itself; its movedFolders has the form that refusal checks a target against. moveRelatives takes
 * positions in the source folder's list of relatives, so that list must not change after the
 * numbers were read. relinkDatabaseObjects works through the packs, letters and persons of a plan
 * and reports failures as text instead of throwing at the first one.
 */
#include "Tovrel/panels/PanelMoveProject.h"

#include "Tovrel/panels/PanelClipboard.h"
#include "Tovrel/panels/PanelMove.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/Relatives.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/panels/PanelAddressBookHost.h"
#include "Tovrel/panels/PanelMailHost.h"
#include "Platform/Core/VbError.h"

#include <QFileInfo>

namespace PanelMoveProject {

namespace {

bool atOrUnder(const QString &path, const QString &folder)
{
    return WinPath::samePath(path, folder) || WinPath::isAtOrUnder(path, folder);
}

bool climbs(const QString &relative)
{
    // Whole path parts are compared, so "..\x" climbs while a name such as "a..b" does not.
    return relative.split(u'\\').contains(QStringLiteral(".."));
}

} // namespace

Refusal refusal(const QString &targetFolder, const QStringList &ownFolders, const QStringList &movedFolders)
{
    // Tested before the moved folders, so a target that fits both cases is reported as
    // SameProject. Empty own folders are skipped.
    for (const QString &own : ownFolders)
        if (!own.isEmpty() && WinPath::samePath(targetFolder, own))
            return Refusal::SameProject;
    // Moving "C:\P\A" into "C:\P\A\B" is refused, and so is moving it into "C:\P\A" itself.
    for (const QString &folder : movedFolders)
        if (atOrUnder(targetFolder, folder))
            return Refusal::IntoItself;
    return Refusal::None;
}

Plan plan(const QList<Row> &rows, const Place &source, const QString &targetFolder, const NameTable &table,
          const std::function<QString(const QString &kind)> &freeName)
{
    static const QStringList letterKinds{QStringLiteral("Inbox"), QStringLiteral("Outbox"), QStringLiteral("Sent"),
                                         QStringLiteral("Rough copies")};
    static const QStringList ignored{QStringLiteral("Root"), QStringLiteral("DirUp"), QStringLiteral("PTree"),
                                     QStringLiteral("Prj"), QStringLiteral("ArcPrj")};
    Plan p;
    for (int i = 0; i < rows.size(); ++i) {
        const Row &row = rows.at(i);
        const QString &kind = row.kind;
        // Meaningful only for rows whose tag holds a number; the Package and Plans branch reads
        // the same tag as a file name.
        const int number = int(Vb::Val(row.tag.toString()));
        if (ignored.contains(kind))
            continue;
        if (kind == QLatin1String("Pack")) {
            p.packs << number;
        } else if (letterKinds.contains(kind)) {
            // Unlike a pack, a letter is taken only with a positive number.
            if (number > 0)
                p.letters << number;
        } else if (PanelClipboard::ownerTypeOf(kind) >= 0) {
            p.persons.append({number, PanelClipboard::ownerTypeOf(kind)});
        } else if (kind == QLatin1String("Package") || kind == QLatin1String("Plans")) {
            const QString file = row.tag.toString();
            // The target name comes from freeName, not from the source file, and the source is the
            // panel's own folder whatever altNumber says.
            p.disk << DiskMove{PanelMove::joinPath(source.folder, file), PanelMove::joinPath(targetFolder, freeName(kind)), i, false, 0};
        } else if (kind == QLatin1String("Relative")) {
            p.relatives << number;
        } else if (kind == QLatin1String("Work")) {
            p.works << number;
        } else {
            const PanelFileOp::Names n = PanelFileOp::namesOf(row, table);
            const QString from = source.folderOf(row.altNumber);
            // With no folder to take it from, the row adds nothing to the plan.
            if (from.isEmpty())
                continue;
            const bool folder = PanelFileOp::isFolderKind(kind);
            const QString name = n.fileName();
            const QString to = PanelMove::joinPath(targetFolder, name);
            p.disk << DiskMove{PanelMove::joinPath(from, name), to, i, folder, row.tableIndex};
            if (folder) {
                p.movedFolders << PanelMove::joinPath(from, name);
                // The same-named folders of later alternative folders go to the same place.
                for (int j = std::max(row.altNumber, 0) + 1; j <= source.alt.size(); ++j) {
                    // A row with altNumber 2 of 4 looks in folders 3 and 4; one from the panel's
                    // own folder looks in all of them. These extra moves carry 0 where the first
                    // carries the row's table index, so the display-name record goes with one move
                    // only.
                    const QString other = PanelMove::joinPath(source.alt.at(j - 1), name);
                    if (PanelMove::isFolder(other)) {
                        p.disk << DiskMove{other, to, i, true, 0};
                        p.movedFolders << other;
                    }
                }
            }
        }
    }
    return p;
}

void moveRelatives(const QString &sourceFolder, const QString &targetFolder, const QList<int> &numbers,
                   const QString &root)
{
    if (numbers.isEmpty() || !PanelMove::isFolder(sourceFolder) || !PanelMove::isFolder(targetFolder) || root.isEmpty())
        return;
    cQuenta &q = cQuenta::instance();
    const QString sourceRel = q.Rel_Path(sourceFolder, root);
    const QString targetRel = q.Rel_Path(targetFolder, root);
    Relatives from, to;
    from.Read(sourceFolder);
    to.Read(targetFolder);
    // Stops before anything is saved, so a list that could not be read is not overwritten with a
    // partial one.
    if (from.ReadFailed() || to.ReadFailed())
        return;
    QList<int> taken;
    for (int k : numbers) {
        // A number given twice is handled once, which matters because removing by number twice
        // would take a different link the second time.
        if (k < 1 || k > from.ListCount() || taken.contains(k))
            continue;
        const Relative link = from.Listitems(k);
        if (climbs(link.Path))
            continue;
        // A link the target already has still counts as taken: it leaves the source without being
        // added twice. Links that climb out of the root stay where they are.
        taken << k;
        if (to.FindRelativeByPath(link.Path) == 0)
            to.AddItem(link);
    }
    if (taken.isEmpty())
        return;
    // The target is saved before the source gives up its links, so an interruption between the two
    // leaves a link in both lists and not in neither.
    to.Save();
    for (int k : taken) {
        Relatives mirror;
        // Reads the path through the source list by number, so this loop has to run before the
        // removals below. A related folder without a link back is left unchanged.
        mirror.Read(PanelMove::joinPath(root, from.Listitems(k).Path));
        const qint32 back = mirror.FindRelativeByPath(sourceRel);
        if (back > 0 && !mirror.ReadFailed()) {
            Relative l = mirror.Listitems(back);
            l.Path = targetRel;
            mirror.setListitems(back, l);
            mirror.Save();
        }
    }
    // From the last number down, so the numbers still to go keep their links.
    std::sort(taken.begin(), taken.end(), std::greater<int>());
    for (int k : taken)
        from.RemoveItem(k, false);
}

QStringList relinkDatabaseObjects(const QString &appPath, const Plan &plan, const QString &fromKey, bool fromArc,
                                  qint32 fromPack, const QString &toKey, bool toArc)
{
    QStringList failures;
    // Each object runs in its own step, so one failure becomes a line of text and the rest still
    // move. Objects moved earlier are not taken back.
    auto step = [&failures](const QString &what, const std::function<void()> &f) {
        try {
            f();
        } catch (const Vb::VbError &e) {
            failures << what + QStringLiteral(": ") + QString::number(e.number()) + u' ' + e.description();
        } catch (const std::exception &e) {
            failures << what + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    };
    PanelMail::MailHost &mail = PanelMail::mailHost();
    for (qint32 pack : plan.packs)
        step(QStringLiteral("Пачка №") + QString::number(pack),
             [&] { mail.movePack(appPath, pack, fromKey, fromArc, toKey, toArc); });
    for (qint32 letter : plan.letters)
        step(QStringLiteral("Письмо №") + QString::number(letter),
             [&] { mail.moveLetter(appPath, letter, fromKey, fromArc, fromPack, toKey, toArc); });
    PanelMail::AddressBookHost &book = PanelMail::addressBookHost();
    // id and kind are copied into the lambda by name because structured bindings cannot be
    // captured portably by the plain [&].
    for (const auto &[id, kind] : plan.persons)
        step(QStringLiteral("Объект №") + QString::number(id), [&, id = id, kind = kind] {
            book.moveObject(appPath, id, kind, fromKey, fromArc, toKey, toArc);
        });
    // Empty when no step threw.
    return failures;
}

} // namespace PanelMoveProject
