#include "Tovrel/panels/PanelFileOp.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/cQuenta.h"
#include "Quenta/ProjectComments.h"
#include "Platform/Files/FileAttributes.h"
#include "Tovrel/panels/Works.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace PanelFileOp {

namespace {

QString join(const QString &folder, const QString &name)
{
    return cQuenta::instance().PathAndSlash(folder) + name;
}

bool isDir(const QString &winPath)
{
    if (winPath.isEmpty())
        return false;
    const QFileInfo info(WinPath::toNative(winPath));
    return info.isDir() && !info.isSymLink();
}

bool isFileOrLink(const QString &winPath)
{
    if (winPath.isEmpty())
        return false;
    const QFileInfo info(WinPath::toNative(winPath));
    return info.isSymLink() || (info.exists() && !info.isDir());
}

bool existsAny(const QString &winPath)
{
    const QFileInfo info(WinPath::toNative(winPath));
    return info.exists() || info.isSymLink();
}

// The path lies at or below the folder (whole components, case ignored).
bool atOrUnder(const QString &path, const QString &folder)
{
    return WinPath::samePath(path, folder) || WinPath::isAtOrUnder(path, folder);
}

// Nothing but folders below it.
bool onlyFolders(const QString &winFolder)
{
    QDirIterator it(WinPath::toNative(winFolder), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!info.isDir() || info.isSymLink())
            return false;
    }
    return true;
}

} // namespace

QString Place::folderOf(int number) const
{
    if (number < 1)
        return folder;
    return alt.value(number - 1);
}

QString Place::arrival(int *number) const
{
    if (number)
        *number = 0;
    if (isDir(folder))
        return folder;
    for (int k = 0; k < alt.size(); ++k) {
        if (isDir(alt.at(k))) {
            if (number)
                *number = k + 1;
            return alt.at(k);
        }
    }
    return {};
}

QStringList Place::byPathNumber() const
{
    return QStringList{folder} + alt;
}

bool refusedKind(const QString &kind)
{
    static const QStringList kinds{QStringLiteral("Work"),    QStringLiteral("Relative"), QStringLiteral("Plans"),
                                   QStringLiteral("Package"), QStringLiteral("Root"),     QStringLiteral("DirUp"),
                                   QStringLiteral("PTree"),   QStringLiteral("Pack"),     QStringLiteral("Inbox"),
                                   QStringLiteral("Outbox"),  QStringLiteral("Sent"),     QStringLiteral("Rough copies"),
                                   QStringLiteral("User")};
    return kinds.contains(kind);
}

bool isFolderKind(const QString &kind)
{
    return kind == QLatin1String("CloseFold") || kind == QLatin1String("CloseFoldHidden");
}

bool isFtpWork(const QString &kind)
{
    return kind == QLatin1String("FTP_CloseFold");
}

QString Names::fileName() const
{
    return winExtension.isEmpty() ? winName : winName + u'.' + winExtension;
}

Names namesOf(const Row &row, const NameTable &table)
{
    Names n;
    if (row.tableIndex >= 1) {
        if (row.tableIndex > table.size())
            Vb::raise(Vb::errSubscriptOutOfRange);
        const NameRecord &r = table.at(row.tableIndex - 1);
        n.winName = r.WinName;
        n.winExtension = r.WinExtension;
        n.newName = row.text;
        n.newExtension = row.type;
    } else {
        n.winName = n.newName = row.text;
        n.winExtension = n.newExtension = row.type;
        if (n.winExtension == kNoExtension)
            n.winExtension.clear();
    }
    if (isFolderKind(row.kind)) {
        n.iconType = 1;
        // A folder's type column is no extension of its name.
        if (row.tableIndex < 1)
            n.winExtension.clear();
    } else if (isFtpWork(row.kind)) {
        n.iconType = 2;
        n.winExtension = n.newExtension = QStringLiteral("url");
    }
    return n;
}

Request build(int op, const QList<Row> &selected, const Place &source, const Place &target, const NameTable &table)
{
    Request req;
    int number = 0;
    const QString destination = target.arrival(&number);
    for (const Row &row : selected) {
        if (refusedKind(row.kind)) {
            if (op == FileOperation::FO_DELETE && row.kind == QLatin1String("Work"))
                req.works << row;
            continue;
        }
        const Names n = namesOf(row, table);
        const QString name = n.fileName();
        const QString own = source.folderOf(row.altNumber);
        if (own.isEmpty())
            continue;
        const QString to = destination.isEmpty() ? QString() : join(destination, name);
        req.sources << join(own, name);
        req.targets << to;
        if (isFolderKind(row.kind)) {
            // The same-named folders of later alternative folders merge into the one target.
            for (int k = std::max(row.altNumber, 0) + 1; k <= source.alt.size(); ++k) {
                const QString other = join(source.alt.at(k - 1), name);
                if (isDir(other)) {
                    req.sources << other;
                    req.targets << to;
                }
            }
        }
    }
    req.noDestination = destination.isEmpty() && op != FileOperation::FO_DELETE && !req.sources.isEmpty();
    return req;
}

QStringList leftoverFolders(const QStringList &sources, const FileOperation::Result &result)
{
    QStringList out;
    if (result.aborted || result.code == 1223)
        return out;
    for (const QString &folder : sources) {
        if (!isDir(folder) || out.contains(folder, Qt::CaseInsensitive))
            continue;
        bool allDone = true;
        for (const FileOperation::ItemResult &item : result.items) {
            if (atOrUnder(item.source, folder) && item.outcome != FileOperation::Outcome::Done) {
                allDone = false;
                break;
            }
        }
        if (allDone && onlyFolders(folder))
            out << folder;
    }
    return out;
}

bool deleteWork(const QString &folder, const QString &name, const QString &path)
{
    WorkList now;
    if (!Works::Works_read(folder, now))
        return false;
    const qint32 number = Works::FindWork(now, name, path);
    if (number < 1)
        return false;
    Works::WorksDeleteAt(folder, now, number);
    return true;
}

bool stillInSource(const Names &names, int altNumber, const Place &source)
{
    if (names.iconType != 1)
        return isFileOrLink(join(source.folderOf(altNumber), names.fileName()));
    if (altNumber < 1 && isDir(join(source.folder, names.winName)))
        return true;
    for (int k = std::max(altNumber, 1); k <= source.alt.size(); ++k)
        if (isDir(join(source.alt.at(k - 1), names.winName)))
            return true;
    return false;
}

QString newFolderParent(const QString &folder, const QString &altPath, const ShellHelpers::PathCollection &alt)
{
    if (isDir(folder))
        return folder;
    if (isDir(altPath))
        return altPath;
    if (ShellHelpers::CollectionCount(alt) > 0)
        return ShellHelpers::FirstExistingFolder(alt);
    return {};
}

NewFolder makeNewFolder(const QString &parent, const QString &typed, QString *shown)
{
    QString cleaned = typed;
    cQuenta::instance().ReplNotAllowedSymb(cleaned);
    // Names the file system cannot hold at all.
    if (cleaned == QLatin1String(".") || cleaned == QLatin1String(".."))
        cleaned.clear();
    if (cleaned.isEmpty())
        return NewFolder::NoName;
    const QString path = join(parent, cleaned);
    if (existsAny(path))
        return NewFolder::Exists;
    if (!QDir().mkdir(WinPath::toNative(path)))
        Vb::raise(Vb::errPathFileAccess, QStringLiteral("Не удаётся создать папку ") + path);
    const bool renamed = !Vb::TextEquals(cleaned, typed);
    if (renamed)
        ShellNames::nnAppendRecord(parent, cleaned, QString(), typed, QString(), 1);
    if (shown)
        *shown = renamed ? typed : cleaned;
    return NewFolder::Made;
}

NewFolder makeCompoundProject(const QString &parent, const QString &typed, const QString &comments, QString *shown,
                              QString *project)
{
    const NewFolder made = makeNewFolder(parent, typed, shown);
    if (made != NewFolder::Made)
        return made;
    cQuenta &q = cQuenta::instance();
    QString disk = typed;
    q.ReplNotAllowedSymb(disk);
    const QString folder = join(parent, disk);
    if (project)
        *project = folder;
    const QString cache = join(folder, QStringLiteral("Cache"));
    if (!QDir().mkdir(WinPath::toNative(cache)))
        Vb::raise(75, QStringLiteral("Не удаётся создать папку ") + cache);
    Files::SetAttr(cache, Files::vbHidden);
    if (!comments.isEmpty())
        ProjectComments::write(join(folder, QStringLiteral("dirinfo")), comments);
    return made;
}

} // namespace PanelFileOp
