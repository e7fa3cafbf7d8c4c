/*
 * Decides what a copy should do and returns it as plain plans that a caller carries out. f5Case
 * picks the way from the modes of the panels. For extraction, planOut matches the selected rows
 * against a member list that readDirectory, directoryOf and membersOf produce. For packing, planIn
 * builds the inner paths, and missingEntries can later compare such paths with a directory read
 * again. planInFolder stands apart: it loops over the caller's dialogs until the name of a copy is
 * settled or given up. Paths are brought to "\" separators before they are compared.
 */
#include "Tovrel/panels/PanelCopy.h"

#include "Druve/ArcFileTable.h"
#include "Druve/ArcListModel.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/cQuenta.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace PanelCopy {

namespace {

QString withSlash(const QString &folder)
{
    return cQuenta::instance().PathAndSlash(folder);
}

// exists() follows a link, so a link whose target is missing would look like a free name. The
// isSymLink test keeps such a name counted as taken.
bool existsOnDisk(const QString &path)
{
    const QFileInfo info(WinPath::toNative(path));
    return info.exists() || info.isSymLink();
}

bool isFolderKind(const QString &kind)
{
    return PanelFileOp::isFolderKind(kind);
}

bool isNavigation(const QString &kind)
{
    return kind == QLatin1String("DirUp") || kind == QLatin1String("Root") || kind == QLatin1String("PTree");
}

// The no-extension text is matched as a prefix in any case, and both it and an empty type come
// back as "". Callers therefore need to test just for an empty string.
QString extensionOf(const QString &type)
{
    return type.isEmpty() || type.startsWith(Panels::kNoExtension, Qt::CaseInsensitive) ? QString() : type;
}

} // namespace

bool staysInside(const QString &path)
{
    // Relative (no root, no drive) and without a component that means this or the upper folder.
    const QStringList parts = QString(path).replace(u'/', u'\\').split(u'\\');
    // An empty first part means a leading separator ("\x" or "\\server\x"), and a colon in the
    // first part means a drive ("C:\x"). "a\..\b" is refused too, although it would end up inside,
    // because no component is resolved here.
    return !path.isEmpty() && !parts.first().isEmpty() && !parts.first().contains(u':') &&
           std::none_of(parts.begin(), parts.end(), [](const QString &p) {
               // Trimming makes a component such as ".. " count as "..", so padding with spaces
               // does not get it through.
               const QString t = p.trimmed();
               return t == QLatin1String(".") || t == QLatin1String("..");
           });
}

namespace {

// Gives the form in which inner paths are compared: "Docs/Sub/" and "docs\sub" both become
// "docs\sub". Both sides of a comparison have to go through it, and the result is not meant for
// display.
QString key(QString path)
{
    path.replace(u'/', u'\\');
    while (path.endsWith(u'\\'))
        path.chop(1);
    return path.toLower();
}

} // namespace

// The tests run in order and the first match wins, so moving one changes the result for panels
// that have several modes at once.
F5 f5Case(int active, int target, const std::array<Mode, 5> &modes)
{
    if (active < 1 || active > 4)
        return F5::Nothing;
    const Mode &a = modes[size_t(active)];
    if (a.ieCache)
        return F5::SaveIECache;
    const Mode none;
    // A target outside 1..4 is read as a panel without any mode. Active 2 with target 0 thus gives
    // OutOfArchive when panel 2 shows an archive, and Ordinary when it has no mode.
    const Mode &t = target >= 1 && target <= 4 ? modes[size_t(target)] : none;
    if (a.packNumber > 0 || t.packNumber > 0)
        return F5::Nothing;
    // Panels 1 and 4 block each other whatever the target is: with active 1, target 2 and a
    // packNumber of 7 in panel 4 the answer is Nothing. Panel 3 gets this far only to be refused,
    // since its ieCache case has already returned.
    if (active == 3 || (active == 1 && modes[4].packNumber > 0) || (active == 4 && modes[1].packNumber > 0))
        return F5::Nothing;
    // Stands before the archive tests, so an archive panel facing an FTP panel gives FtpUpload and
    // not OutOfArchive.
    if (t.ftp)
        return F5::FtpUpload;
    if (a.archive && !t.archive)
        return F5::OutOfArchive;
    if (a.archive && t.archive)
        return F5::BothArchives;
    if (t.archive)
        return F5::IntoArchive;
    return F5::Ordinary;
}

// A member is a folder when its flag says so, when its path ends in a separator, or when another
// member lies below it. folders may be shorter than paths, as value(i) gives false past its end.
QList<Member> membersOf(const QStringList &paths, const QList<bool> &folders)
{
    QList<Member> out;
    out.reserve(paths.size());
    for (int i = 0; i < paths.size(); ++i) {
        QString p = paths.at(i);
        p.replace(u'/', u'\\');
        const bool folder = folders.value(i) || p.endsWith(u'\\');
        while (p.endsWith(u'\\'))
            p.chop(1);
        out.append({p, folder});
    }
    // The reader also lists the folders on the members' paths; they hold members.
    QSet<QString> parents;
    // Walks up from each member: "a\b\c.txt" adds "a\b" and "a". The condition cut > 0 also ends
    // the walk before cut - 1 could become -1, which lastIndexOf takes as the end of the string
    // and which would start it again.
    for (const Member &m : out)
        for (qsizetype cut = m.path.lastIndexOf(u'\\'); cut > 0; cut = m.path.lastIndexOf(u'\\', cut - 1))
            parents.insert(m.path.left(cut).toLower());
    for (Member &m : out)
        m.folder = m.folder || parents.contains(m.path.toLower());
    return out;
}

QList<Member> directoryOf(const ArcFileTable &table)
{
    QStringList paths;
    QList<bool> folders;
    // Entries are numbered from 1 to EntryCount inclusive. The icon key "CloseFold" is what marks
    // a folder entry here.
    for (int i = 1; i <= table.EntryCount(); ++i) {
        const ArcEntry e = table.entry(i);
        paths << e.FullPath;
        folders << (e.IconKey == QLatin1String("CloseFold"));
    }
    return membersOf(paths, folders);
}

// ReadList fills a list model, so a local one is set up first with icons, view mode and columns.
// The count of 5 predefined icons has to match the five keys added in the loop. On failure
// directory keeps its old content.
bool readDirectory(const QString &archive, QList<Member> &directory)
{
    ArcFileTable table;
    ArcListModel model;
    for (ArcImageList *images : {&model.ownIcons(), &model.ownSmallIcons()})
        for (const char *k : {"Root", "DirUp", "CloseFold", "ComExe", "Any_File"})
            images->add(QString::fromLatin1(k));
    model.setViewMode(ArcListView::Report);
    model.setColumnCount(5);
    table.setPreDefinedIconsCount(5);
    if (!table.ReadList(archive, &model))
        return false;
    directory = directoryOf(table);
    return true;
}

// A folder row is expanded to the files the directory holds below it, while a file row stands for
// itself without a look into the directory. The way of extraction is chosen after all rows are
// collected, because one name can change it for the whole selection.
OutPlan planOut(const QList<ArcRow> &selected, const QString &aPath, const QList<Member> &directory, bool cabinet)
{
    OutPlan plan;
    const QString prefix = aPath.isEmpty() ? QString() : aPath + u'\\';
    for (const ArcRow &row : selected) {
        if (isNavigation(row.kind))
            continue;
        if (isFolderKind(row.kind)) {
            const QString inner = prefix + row.text;
            if (!staysInside(inner)) {
                plan.refused << inner;
                continue;
            }
            // The separator at the end keeps the folder "Doc" from taking in "Docs\a.txt".
            const QString under = inner + u'\\';
            bool any = false;
            for (const Member &m : directory) {
                if (m.folder || !m.path.startsWith(under, Qt::CaseInsensitive))
                    continue;
                // The folder's own path has passed, but a member such as "Doc\..\x" still leads
                // elsewhere. It is refused alone and the other members of the folder go on.
                if (!staysInside(m.path)) {
                    plan.refused << m.path;
                    continue;
                }
                plan.members << m.path;
                any = true;
            }
            // A folder without one accepted file does not become a top, so the plan announces no
            // object that the extraction would not create.
            if (any)
                plan.tops << inner;
            continue;
        }
        const QString ext = extensionOf(row.type);
        // With aPath "docs", text "readme" and type "txt" the member is "docs\readme.txt".
        const QString inner = prefix + row.text + (ext.isEmpty() ? QString() : u'.' + ext);
        if (!staysInside(inner)) {
            plan.refused << inner;
            continue;
        }
        plan.members << inner;
        plan.tops << inner;
    }
    // Only the start of the whole inner path counts: "-a.txt" in the root is a problem,
    // "docs\-a.txt" is not.
    const bool dash = std::any_of(plan.members.begin(), plan.members.end(), [](const QString &m) { return m.startsWith(u'-'); });
    if (!cabinet && !dash)
        return plan;
    // Whole extraction only of a directory whose every member stays inside the scratch folder.
    const bool safe = std::all_of(directory.begin(), directory.end(), [](const Member &m) { return staysInside(m.path); });
    if (safe) {
        plan.whole = true;
        return plan;
    }
    // A cabinet is extracted whole or not at all, so when one member fails staysInside the entire
    // selection moves to refused.
    if (cabinet) {
        plan.refused << plan.tops;
        plan.tops.clear();
        plan.members.clear();
        return plan;
    }
    // The names the extractor would read as switches cannot be asked for one by one.
    QStringList keep, keepTops;
    for (const QString &m : plan.members)
        (m.startsWith(u'-') ? plan.refused : keep) << m;
    // Members below a top start with the same characters as the top, so the tops dropped here are
    // those whose members have just gone to refused.
    for (const QString &t : plan.tops)
        if (!t.startsWith(u'-'))
            keepTops << t;
    plan.members = keep;
    plan.tops = keepTops;
    return plan;
}

// Rows that lead to the same inner path become one item with several sources. Rows that yield no
// name or no folder are passed over silently.
PackPlan planIn(const QList<PanelFileOp::Row> &selected, const PanelFileOp::Place &place, const QString &altPath,
                const NameTable &table, const QString &aPath)
{
    PackPlan plan;
    const QString prefix = aPath.isEmpty() ? QString() : aPath + u'\\';
    QHash<QString, int> byEntry;
    for (const PanelFileOp::Row &row : selected) {
        // These two kinds are let through before refusedKind is asked, and their name on disk
        // comes from the tag rather than from the name table.
        const bool packageOrPlan = row.kind == QLatin1String("Package") || row.kind == QLatin1String("Plans");
        if (!packageOrPlan && PanelFileOp::refusedKind(row.kind))
            continue;
        QString folder = place.folder;
        // A row from an alternative folder uses altPath when there is one and place.folderOf
        // otherwise. Rows with altNumber below 1 stay with the panel's own folder.
        if (row.altNumber >= 1)
            folder = !altPath.isEmpty() ? altPath : place.folderOf(row.altNumber);
        PackItem item;
        QString name;
        if (packageOrPlan) {
            name = row.tag.toString();
        } else {
            const PanelFileOp::Names n = PanelFileOp::namesOf(row, table);
            name = isFolderKind(row.kind) ? n.winName : n.fileName();
            item.folder = isFolderKind(row.kind);
        }
        if (name.isEmpty() || folder.isEmpty())
            continue;
        item.entry = prefix + name;
        item.sources << withSlash(folder) + name;
        // A folder of the panel's own folder takes in the same-named folder of its alternative path.
        if (item.folder && row.altNumber < 1 && !altPath.isEmpty() &&
            QFileInfo(WinPath::toNative(withSlash(altPath) + name)).isDir())
            item.sources << withSlash(altPath) + name;
        // byEntry maps the compared form of an inner path to its position in plan.items. A later
        // row with the same path, say "docs" after "Docs", adds its sources without repeats, and
        // the spelling and folder flag of the first row stay.
        const QString k = key(item.entry);
        if (const auto it = byEntry.constFind(k); it != byEntry.constEnd()) {
            for (const QString &s : item.sources)
                if (!plan.items[*it].sources.contains(s, Qt::CaseInsensitive))
                    plan.items[*it].sources << s;
            continue;
        }
        byEntry.insert(k, int(plan.items.size()));
        plan.items << item;
    }
    return plan;
}

QStringList missingEntries(const QStringList &expected, const QList<Member> &directory)
{
    QSet<QString> present;
    for (const Member &m : directory) {
        // A member's folders count as present too (an archiver may list only the files).
        QString p = key(m.path);
        // "Docs\a\b.txt" puts "docs\a\b.txt", "docs\a" and "docs" into the set. The walk ends when
        // no separator is left and p becomes empty.
        while (!p.isEmpty()) {
            present.insert(p);
            const qsizetype cut = p.lastIndexOf(u'\\');
            p = cut < 0 ? QString() : p.left(cut);
        }
    }
    QStringList missing;
    // Compared by key, but returned in the spelling in which the caller passed them.
    for (const QString &e : expected)
        if (!present.contains(key(e)))
            missing << e;
    return missing;
}

// Each pass asks for a name and then ends in a plan, or starts again when the user chooses Rename.
// Giving up returns a default plan, whose action is Nothing. There are two kinds of clash: with a
// shown name in the table, when the typed name cannot stand on disk, and with a real object on
// disk, when it can.
InFolderPlan planInFolder(const InFolderRequest &r, const NameTable &table, const InFolderAsk &ask)
{
    cQuenta &q = cQuenta::instance();
    const QString folder = withSlash(r.folder);
    const bool file = r.objectType == 0;
    const bool ftp = r.objectType == 2;
    // The ".url" of an FTP work is kept out of disk and added wherever the disk is looked at or
    // the target is built.
    const QString onDisk = ftp ? QStringLiteral(".url") : QString();
    QString name = r.offeredName, ext = r.offeredExt;
    InFolderPlan plan;
    // The table covers several folders, so a record counts only if it is not skipped and has the
    // requested type and path number. The pointer refers into table, and null means no match.
    auto recordWith = [&](auto match) -> const NameRecord * {
        for (const NameRecord &rec : table)
            if (!rec.Skipped && rec.IconType == r.objectType && rec.pathNumber == r.pathNumber && match(rec))
                return &rec;
        return nullptr;
    };
    auto replace = [&](const QString &target, const QString &searchExt) {
        // Only a file copied over a file.
        if (!file || !QFileInfo(WinPath::toNative(r.sourcePath)).isFile())
            return InFolderPlan{};
        plan.action = InFolderPlan::Action::Replace;
        plan.target = target;
        plan.searchExt = searchExt;
        return plan;
    };
    for (;;) {
        if (!ask.name || !ask.name(name, ext))
            return {};
        plan.typedName = name;
        plan.typedExt = ext;
        const QString full = ext.isEmpty() ? name : name + u'.' + ext;
        QString disk = full;
        // Compared with full below: a difference means that the typed name has characters not
        // allowed on disk, so it can be kept only as a display name.
        disk = q.ReplNotAllowedSymb(disk);
        if (disk.isEmpty())
            return {};
        bool displayName = false;
        if (disk != full) {
            if (ftp)
                ext = plan.typedExt = QStringLiteral("url");
            const NameRecord *taken = recordWith([&](const NameRecord &rec) {
                return rec.NewName == name && (!file || rec.NewExtension == ext);
            });
            if (!taken) {
                displayName = true;
            } else {
                // The question is about the object behind the shown name, so the path is built
                // from the record's names on disk and not from the typed ones.
                const QString path =
                    folder + taken->WinName + (taken->WinExtension.isEmpty() ? QString() : u'.' + taken->WinExtension);
                switch (ask.exists(path, name, ext)) {
                case 1:
                    return replace(path, ext.isEmpty() ? QString() : u'.' + ext);
                case 2:
                    // This continue belongs to the outer loop, not to the switch: the name dialog
                    // opens again with the last typed name and extension.
                    continue;
                case 4:
                    displayName = true;
                    break;
                default:
                    return {};
                }
            }
        } else {
            const QString test = disk + onDisk;
            if (existsOnDisk(folder + test)) {
                const QString base = file ? q.file_name(disk) : disk;
                const QString diskExt = file ? q.Ext_file(disk) : QString();
                const NameRecord *shown = recordWith([&](const NameRecord &rec) {
                    return rec.WinName.compare(base, Qt::CaseInsensitive) == 0 &&
                           (!file || rec.WinExtension.compare(diskExt, Qt::CaseInsensitive) == 0);
                });
                // The object on disk already appears under a display name, so the user sees no
                // clash and is not asked. The copy quietly gets another name on disk and shows the
                // typed one.
                if (shown) {
                    displayName = true;
                } else {
                    switch (ask.exists(folder + test, full, QString())) {
                    case 1: {
                        const QString e = q.Ext_file(disk);
                        return replace(folder + disk, e.isEmpty() ? QString() : u'.' + e);
                    }
                    case 2:
                        continue;
                    case 4:
                        disk.prepend(u'_');
                        displayName = true;
                        break;
                    default:
                        return {};
                    }
                }
            }
        }
        if (displayName) {
            // With "a.txt" and "_a.txt" both taken the copy becomes "__a.txt". The typed name is
            // not affected, as it goes into the record.
            while (existsOnDisk(folder + disk + onDisk))
                disk.prepend(u'_');
            NameRecord rec;
            rec.IconType = r.objectType;
            rec.pathNumber = r.pathNumber;
            // For a file the name and extension are kept in separate fields. For a folder or an
            // FTP work the whole typed text goes into NewName, dots included.
            if (file) {
                rec.WinName = q.file_name(disk);
                rec.WinExtension = q.Ext_file(disk);
                rec.NewName = name;
                rec.NewExtension = ext;
            } else {
                rec.WinName = disk;
                rec.NewName = full;
                if (ftp)
                    rec.WinExtension = rec.NewExtension = QStringLiteral("url");
            }
            plan.record = rec;
        }
        // Without a record the name on disk is also the name to show, and plan.record stays unset.
        plan.action = InFolderPlan::Action::Copy;
        plan.target = folder + disk + onDisk;
        plan.searchExt = ext.isEmpty() ? QString() : u'.' + ext;
        return plan;
    }
}

} // namespace PanelCopy
