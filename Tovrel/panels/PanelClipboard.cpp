/*
 * Sorts selected panel rows into a file list and typed lists of copied objects, and turns a file
 * list into a checked paste. collect returns its own lists and leaves the shared set behind copied
 * untouched; encode and decode carry such lists through a JSON form. planPaste reads the disk and
 * pairs sources with targets but copies nothing itself. Once the file operation has run,
 * linkCopies takes the same plan with the operation's result and picks the folders whose database
 * links may follow.
 */
#include "Tovrel/panels/PanelClipboard.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/panels/PanelMail.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace PanelClipboard {

namespace {

QString join(const QString &folder, const QString &name)
{
    return cQuenta::instance().PathAndSlash(folder) + name;
}

bool isDir(const QString &winPath)
{
    // An empty path is no folder and is never looked up on disk. A link to a folder passes,
    // because QFileInfo follows links.
    return !winPath.isEmpty() && QFileInfo(WinPath::toNative(winPath)).isDir();
}

// The last component of a Windows path as written ("" after a trailing separator).
QString lastComponent(const QString &winPath)
{
    // lastIndexOf gives -1 when a separator is absent, so a bare name has cut -1 and comes back
    // whole, while "C:\A\" gives "".
    const qsizetype cut = std::max(winPath.lastIndexOf(QLatin1Char('\\')), winPath.lastIndexOf(QLatin1Char('/')));
    return winPath.mid(cut + 1);
}

bool atOrUnder(const QString &path, const QString &folder)
{
    return WinPath::samePath(path, folder) || WinPath::isAtOrUnder(path, folder);
}

// A number of a row's tag; 0 for anything else.
qint32 tagNumber(const QVariant &tag)
{
    bool ok = false;
    // toInt also fails on text beyond the 32-bit range, so such a tag gives 0 just like a word
    // does; " 12 " gives 12.
    const qint32 v = tag.toString().trimmed().toInt(&ok);
    return ok ? v : 0;
}

// The letter kinds are shown with the picture of their mail folder.
bool isLetterKind(const QString &kind)
{
    return kind == QLatin1String("Inbox") || kind == QLatin1String("Outbox") || kind == QLatin1String("Sent") ||
           kind == QLatin1String("Rough copies");
}

// encode and decode share these keys. decode takes an absent key as an empty list, so a key
// changed on one side only would lose that list without an error.
const QLatin1String kWorks("works"), kPlans("plans"), kPackages("packages"), kMail("mail"), kBook("addressBook");

} // namespace

// collect relies on the negative result to tell address-book rows from files, so a kind added here
// stops being copied as a file.
int ownerTypeOf(const QString &kind)
{
    if (kind == QLatin1String("User"))
        return 0;
    if (kind == QLatin1String("Org") || kind == QLatin1String("SubDiv"))
        return 1;
    if (kind == QLatin1String("JobTitle"))
        return 2;
    if (kind == QLatin1String("Employee"))
        return 4;
    return -1;
}

bool CopiedObjects::isEmpty() const
{
    // A list added to CopiedObjects must be added here and in encode and decode by hand; the
    // defaulted comparison and clear pick it up by themselves.
    return CopiedWorks.isEmpty() && CopiedPlans.isEmpty() && CopiedPackages.isEmpty() && CopiedMailObjects.isEmpty() &&
           CopiedABObjects.isEmpty();
}

CopiedObjects &copied()
{
    static CopiedObjects lists;
    return lists;
}

Copy collect(int panel, const QList<Row> &selected, const PanelFileOp::Place &place, const QString &dirPath,
             const NameTable &table, const WorkList &works)
{
    Copy c;
    for (const Row &row : selected) {
        const QString &kind = row.kind;
        if (kind == QLatin1String("CloseFold") || kind == QLatin1String("CloseFoldHidden")) {
            if (row.text == QLatin1String(".") || row.text == QLatin1String(".."))
                continue;
            const PanelFileOp::Names n = PanelFileOp::namesOf(row, table);
            // An empty folder means the row's place is unknown, and the row is dropped without
            // looking for its namesakes.
            const QString own = place.folderOf(row.altNumber);
            if (own.isEmpty())
                continue;
            c.files << join(own, n.winName);
            // The panel shows same-named folders of several alternative folders as one row.
            for (int k = std::max(row.altNumber, 0) + 1; k <= place.alt.size(); ++k) {
                const QString other = join(place.alt.at(k - 1), n.winName);
                if (isDir(other))
                    c.files << other;
            }
        } else if (kind == QLatin1String("DirUp") || kind == QLatin1String("Root") || kind == QLatin1String("PTree") ||
                   kind == QLatin1String("Relative")) {
            continue;
        } else if (kind == QLatin1String("Work")) {
            const qint32 w = tagNumber(row.tag);
            // Tags count works from 1, so tag 3 takes works.at(2). A tag that is no number arrives
            // as 0 and fails the range test.
            if (panel == 1 && w >= 1 && w <= works.size()) {
                c.objects.CopiedWorks << works.at(w - 1);
                c.workCopied = true;
            }
        } else if (kind == QLatin1String("Plans")) {
            c.objects.CopiedPlans << CopiedPlan{dirPath, row.tag.toString()};
        } else if (kind == QLatin1String("Package")) {
            const QString file = row.tag.toString();
            // Cuts 7 characters of "package" and 4 of ".dat": "package12.dat" has 13, so mid(7, 2)
            // gives "12". At 11 characters or fewer the number is empty.
            c.objects.CopiedPackages << CopiedPackage{place.folder, file.size() > 11 ? file.mid(7, file.size() - 11) : QString()};
        } else if (kind == QLatin1String("Pack")) {
            c.objects.CopiedMailObjects << CopiedMailObject{tagNumber(row.tag), 1};
        } else if (isLetterKind(kind)) {
            c.objects.CopiedMailObjects << CopiedMailObject{tagNumber(row.tag), 0};
        } else if (const int type = ownerTypeOf(kind); type >= 0) {
            c.objects.CopiedABObjects << CopiedABObject{tagNumber(row.tag), type};
        } else {
            // Any kind not named above is treated as a file, so a new kind of row that is no file
            // needs its own branch before this one.
            const QString own = place.folderOf(row.altNumber);
            if (own.isEmpty())
                continue;
            c.files << join(own, PanelFileOp::namesOf(row, table).fileName());
        }
    }
    return c;
}

QString objectsMimeType()
{
    return QStringLiteral("application/x-tovrel-copied-objects");
}

QByteArray encode(const CopiedObjects &o)
{
    // Pairs are stored by position, not by name: folder or id first, then file name, number or
    // type. decode reads them back in that order, so both must change together.
    QJsonArray works, plans, packages, mail, book;
    for (const WorkEntry &w : o.CopiedWorks)
        works.append(Works::BuildWorkLine(w));
    for (const CopiedPlan &p : o.CopiedPlans)
        plans.append(QJsonArray{p.Folder, p.FileName});
    for (const CopiedPackage &p : o.CopiedPackages)
        packages.append(QJsonArray{p.Folder, p.Number});
    for (const CopiedMailObject &m : o.CopiedMailObjects)
        mail.append(QJsonArray{m.ObjID, m.ObjType});
    for (const CopiedABObject &a : o.CopiedABObjects)
        book.append(QJsonArray{a.OwnerID, a.OwnerType});
    QJsonObject root;
    root.insert(kWorks, works);
    root.insert(kPlans, plans);
    root.insert(kPackages, packages);
    root.insert(kMail, mail);
    root.insert(kBook, book);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<CopiedObjects> decode(const QByteArray &bytes)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    // Broken JSON and a valid document whose top level is an array are both refused; an empty
    // object is accepted and gives empty lists.
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject root = doc.object();
    CopiedObjects o;
    // Every element of a list is a pair of two texts or two whole 32-bit numbers.
    auto pairs = [&](QLatin1String key, bool numbers, auto &&take) {
        // A missing key leaves its list empty, but a key that is present with anything other than
        // an array refuses the whole form.
        const QJsonValue v = root.value(key);
        if (v.isUndefined())
            return true;
        if (!v.isArray())
            return false;
        for (const QJsonValue &e : v.toArray()) {
            const QJsonArray a = e.toArray();
            if (!e.isArray() || a.size() != 2)
                return false;
            // A whole 32-bit number: in range before it is cast, and without a fraction.
            auto whole = [](double d) {
                return d >= double(std::numeric_limits<qint32>::min()) && d <= double(std::numeric_limits<qint32>::max()) &&
                       d == std::floor(d);
            };
            for (const QJsonValue &x : a) {
                // JSON numbers arrive as doubles, so 2.5 or 3000000000 is refused here, before
                // take casts the pair to qint32.
                if (numbers ? (!x.isDouble() || !whole(x.toDouble())) : !x.isString())
                    return false;
            }
            take(a);
        }
        return true;
    };
    const QJsonValue works = root.value(kWorks);
    if (!works.isUndefined()) {
        if (!works.isArray())
            return std::nullopt;
        for (const QJsonValue &w : works.toArray()) {
            if (!w.isString())
                return std::nullopt;
            // A line the work list could not hold (a flag number out of range...) refuses the form.
            try {
                o.CopiedWorks << Works::ParseWorkLine(w.toString());
            } catch (const Vb::VbError &) {
                return std::nullopt;
            }
        }
    }
    // The && chain stops at the first bad list. By then o may be partly filled, but it is dropped,
    // so a caller gets all the lists or none.
    const bool ok =
        pairs(kPlans, false, [&](const QJsonArray &a) { o.CopiedPlans << CopiedPlan{a.at(0).toString(), a.at(1).toString()}; }) &&
        pairs(kPackages, false,
              [&](const QJsonArray &a) { o.CopiedPackages << CopiedPackage{a.at(0).toString(), a.at(1).toString()}; }) &&
        pairs(kMail, true,
              [&](const QJsonArray &a) {
                  o.CopiedMailObjects << CopiedMailObject{qint32(a.at(0).toDouble()), qint32(a.at(1).toDouble())};
              }) &&
        pairs(kBook, true, [&](const QJsonArray &a) {
            o.CopiedABObjects << CopiedABObject{qint32(a.at(0).toDouble()), qint32(a.at(1).toDouble())};
        });
    if (!ok)
        return std::nullopt;
    return o;
}

PastePlan planPaste(const QStringList &files, const QString &target, const QStringList &alt)
{
    PastePlan plan;
    auto refuse = [&plan](const QString &message, int style) {
        // Clears whatever earlier entries had already put into the plan, so a refused plan carries
        // no sources, targets or destination.
        plan = PastePlan{};
        plan.refused = true;
        plan.message = message;
        plan.style = style;
        return plan;
    };
    for (const QString &path : files) {
        // A list entry naming the inside of a folder is no object to paste; each entry is
        // looked at before the place it would go to.
        const QString written = lastComponent(path);
        if (written.isEmpty() || written == QLatin1String(".") || written == QLatin1String(".."))
            return refuse(QStringLiteral("Буфер обмена не содержит файлов"), 0);
        // The destination is settled once, at the first entry, and kept for the rest. An empty
        // file list therefore gives a plan that has no destination and is not refused.
        if (plan.destination.isEmpty()) {
            if (isDir(target))
                plan.destination = target;
            // Alternatives are tried in order only while the target itself is no folder. If the
            // target and the first alternative are gone and the second exists, the second becomes
            // the destination and pathNumber is 2.
            for (int k = 1; k <= alt.size() && plan.destination.isEmpty(); ++k) {
                if (isDir(alt.at(k - 1))) {
                    plan.destination = alt.at(k - 1);
                    plan.pathNumber = k;
                }
            }
            if (plan.destination.isEmpty() && !alt.isEmpty())
                return refuse(QStringLiteral("Не найдена папка, в которую нужно скопировать файлы!"), 16);
            if (plan.destination.isEmpty())
                return refuse(QStringLiteral("Путь \r\n") + target + QStringLiteral("\r\nне найден!"), 16);
        }
        const QFileInfo info(WinPath::toNative(path));
        // exists() follows a link and is false when its target is gone; the isSymLink test keeps
        // such a link in the paste instead of reporting it missing.
        if (!info.exists() && !info.isSymLink()) {
            plan.missing << path;
            continue;
        }
        // The name as stored on disk.
        const QString name = WinPath::nameFromNative(info.fileName());
        const QString to = join(plan.destination, name);
        if (WinPath::samePath(to, path) && info.isDir() && !info.isSymLink()) {
            // A folder pasted into the folder it lies in would merge every file onto itself (a
            // file gets a copy under a free name from the engine).
            plan.samePlace << path;
            continue;
        }
        // Pasting C:\A into C:\A\B would make the copy part of its own source. Files and links to
        // folders are not held back by this test.
        if (info.isDir() && !info.isSymLink() && atOrUnder(plan.destination, path)) {
            plan.intoItself << path;
            continue;
        }
        // Both lists grow together, so targets.at(i) belongs to sources.at(i); linkCopies walks
        // them by the same index.
        plan.sources << path;
        plan.targets << to;
    }
    return plan;
}

QString leftOutMessage(const PastePlan &plan)
{
    // Lines are grouped by reason, not in clipboard order. A refused plan has these lists empty
    // and gives "", as its own message says why.
    QStringList lines;
    for (const QString &p : plan.missing)
        lines << QStringLiteral("Файл или каталог ") + p + QStringLiteral(" не существует!");
    for (const QString &p : plan.intoItself)
        lines << QStringLiteral("Папка ") + p + QStringLiteral(" не может быть скопирована в саму себя");
    for (const QString &p : plan.samePlace)
        lines << QStringLiteral("Объект ") + p + QStringLiteral(" уже находится в этой папке");
    return lines.join(QStringLiteral("\r\n"));
}

int rootCode(const QString &path, const QString &prj, const QString &arcPrj)
{
    if (path.isEmpty())
        return 2;
    // The archive is tested first because it may lie inside the projects root: with roots C:\Prj
    // and C:\Prj\Arc, C:\Prj\Arc\X gives 1, where the other order would give 0.
    if (!arcPrj.isEmpty() && WinPath::isAtOrUnder(path, arcPrj))
        return 1;
    if (!prj.isEmpty() && WinPath::isAtOrUnder(path, prj))
        return 0;
    return 2;
}

bool takenWhole(const QString &source, const FileOperation::Result &result)
{
    if (result.code == 1223)
        return false;
    bool any = false;
    for (const FileOperation::ItemResult &item : result.items) {
        // The result covers the whole paste, so items of other sources are skipped and cannot
        // spoil this one.
        if (!atOrUnder(item.source, source))
            continue;
        if (item.outcome != FileOperation::Outcome::Done)
            return false;
        any = true;
    }
    // With no item at or under the source the answer is false, not true; linkCopies deals with
    // that case for empty folders.
    return any;
}

QList<LinkCopy> linkCopies(const PastePlan &plan, const FileOperation::Result &result, const QString &prj,
                           const QString &arcPrj)
{
    QList<LinkCopy> out;
    // pathNumber is 0 only when the target folder itself received the paste.
    if (plan.refused || plan.pathNumber != 0)
        return out;
    for (int i = 0; i < plan.sources.size(); ++i) {
        const QString &from = plan.sources.at(i);
        const QString &to = plan.targets.at(i);
        const int fromRoot = rootCode(from, prj, arcPrj);
        const int toRoot = rootCode(to, prj, arcPrj);
        if (fromRoot == 2 || toRoot == 2 || !isDir(from) || !isDir(to))
            continue;
        // An empty folder gives the engine no object below it; the folder itself must be there.
        bool whole = takenWhole(from, result);
        // Only a source without a single reported item gets this second chance. If items were
        // reported and one was not done, any becomes true and whole stays false.
        if (!whole && result.code != 1223) {
            bool any = false;
            for (const FileOperation::ItemResult &item : result.items)
                any = any || atOrUnder(item.source, from);
            whole = !any && QFileInfo(WinPath::toNative(to)).isDir();
        }
        if (!whole)
            continue;
        // Code 2 was excluded above, so a non-zero root code can only be 1, the archive.
        out << LinkCopy{from, to, PanelMail::ProjectKey(from, prj, arcPrj), PanelMail::ProjectKey(to, prj, arcPrj),
                        fromRoot != 0, toRoot != 0};
    }
    return out;
}

} // namespace PanelClipboard
