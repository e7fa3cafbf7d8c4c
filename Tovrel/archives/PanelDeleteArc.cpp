/*
 * Deletes selected members from an archive. memberPaths turns the selected rows into member names,
 * and deleteMembers passes them to the archiver's own delete switch. Where rebuilds says that a
 * cabinet has no such switch, rebuildCab unpacks everything, removes the rows from the unpacked
 * tree and packs the rest anew. Names are checked before a program is started: the command
 * builders raise on a bad name, while rebuildCab returns Refused.
 */
#include "Tovrel/archives/PanelDeleteArc.h"

#include "Druve/ArcFileTable.h"
#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Process/CommandLine.h"
#include "Platform/Process/Process.h"
#include "Tovrel/panels/PanelState.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>

namespace PanelDeleteArc {

namespace {

bool isFolderRow(const QString &kind)
{
    return kind == QLatin1String("CloseFold") || kind == QLatin1String("CloseFoldHidden");
}

bool passedOver(const QString &kind)
{
    return kind == QLatin1String("DirUp") || kind == QLatin1String("Root");
}

QStringList switchesOf(const QString &keys)
{
    return keys.trimmed().isEmpty() ? QStringList() : Proc::SplitParameters(keys);
}

[[noreturn]] void refuse(const QString &name)
{
    Vb::raise(Vb::errInvalidProcedureCall, {}, QStringLiteral("Недопустимое имя в архиве: ") + name);
}

QString withSlashes(QString path)
{
    return path.replace(u'\\', u'/');
}

bool run(const Command &c, QString *error)
{
    int code = -1;
    const bool ended = Proc::RunAndWait(c.program, c.arguments, c.workingFolder, Proc::SW_SHOWNOACTIVATE, {}, -1, &code);
    // Success needs a completed run and a listed code. The error text carries the full command
    // line and the code, which is still -1 if the run reported none.
    if (ended && c.successCodes.contains(code))
        return true;
    if (error)
        *error = QStringLiteral("%1: код завершения %2").arg(Proc::JoinCommandLine(c.program, c.arguments)).arg(code);
    return false;
}

// The path lies inside the folder, as the disk resolves it.
bool inside(const QString &nativePath, const QString &nativeFolder)
{
    // Only the parent is resolved, not the last component, so a link lying in the folder counts as
    // inside wherever it points. The added slash keeps /t/cab-12 from passing as part of /t/cab-1.
    // A path that cannot be resolved comes back empty and counts as outside.
    const QString folder = QFileInfo(nativeFolder).canonicalFilePath();
    const QFileInfo info(nativePath);
    const QString parent = info.dir().canonicalPath();
    return !folder.isEmpty() && !parent.isEmpty() && (parent == folder || parent.startsWith(folder + u'/'));
}

} // namespace

bool safeName(const QString &name)
{
    // Trimming serves the tests for blank and dot names; separators and the null character are
    // looked for in the name as given.
    const QString n = name.trimmed();
    return !n.isEmpty() && n != QLatin1String(".") && n != QLatin1String("..") && !name.contains(u'\\') &&
           !name.contains(u'/') && !name.contains(QChar(0));
}

QString fileName(const Member &m)
{
    // The list shows name and extension in separate columns: "readme" with type "txt" becomes
    // "readme.txt". Folders and files without an extension have their whole name in the text.
    if (isFolderRow(m.kind) || m.type.isEmpty() || m.type.startsWith(Panels::kNoExtension, Qt::CaseInsensitive))
        return m.text;
    return m.text + u'.' + m.type;
}

QStringList memberPaths(const QList<Member> &rows, const QString &aPath, ArcFileTable &reader)
{
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    // Each part of the inner folder must be a plain name, so a path such as a\..\b raises before
    // any row is read.
    for (const QString &part : QString(aPath).replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts))
        if (!safeName(part))
            refuse(aPath);
    const QString inner = aPath.isEmpty() ? QString() : aPath + u'\\';
    QStringList out;
    for (const Member &m : rows) {
        if (passedOver(m.kind))
            continue;
        const QString name = fileName(m);
        if (!safeName(name))
            refuse(name);
        if (isFolderRow(m.kind)) {
            // Only what lies below the folder itself, not in a folder whose name begins alike.
            const QString folder = inner + name;
            const QString below = folder + u'\\';
            // InsFold returns the members as quoted names in one text, and the pattern picks out
            // what stands between each pair of quotes.
            auto it = quoted.globalMatch(reader.InsFold(folder, true));
            const qsizetype before = out.size();
            while (it.hasNext()) {
                const QString member = it.next().captured(1);
                // Compared with backslashes, but added in the spelling the reader gave. For folder
                // docs the prefix is docs\, so docs\a.txt matches and docs2\a.txt does not.
                if (Vb::TextStartsWith(QString(member).replace(u'/', u'\\'), below))
                    out << member;
            }
            // A zip also stores its folders ("d/"): they go with the files below them, so no
            // empty folder is left. A folder without files names no member: nothing runs.
            // Names of folders it does not store match nothing and are passed over by zip.
            if (reader.aType() != Archive::zip || out.size() == before)
                continue;
            // Entries are numbered from 1. The folder itself is matched by equality, its
            // subfolders by the prefix, and the added slash gives the form in which zip stores a
            // folder.
            for (int i = 1; i <= reader.EntryCount(); ++i) {
                const ArcEntry e = reader.entry(i);
                const QString path = QString(e.FullPath).replace(u'/', u'\\');
                if (e.IconKey == QLatin1String("CloseFold") && (Vb::TextEquals(path, folder) || Vb::TextStartsWith(path, below)))
                    out << e.FullPath + u'/';
            }
        } else {
            out << inner + name;
        }
    }
    return out;
}

bool rebuilds(const ArchiverRecord &r, int kind)
{
    // A single blank stands for no delete switch, which is what the built-in cab record holds.
    return kind == 3 && (r.DelKey.isEmpty() || r.DelKey == QLatin1String(" "));
}

Command deleteCommand(const ArchiverRecord &r, int kind, const QString &archivePath, const QStringList &members)
{
    Command c;
    c.program = r.PackPath;
    c.arguments = switchesOf(r.DelKey);
    // Decided by the program as well as the kind, because -nw and the end-of-switches mark are
    // understood by zip but not necessarily by another packer set for kind 0. The base name also
    // matches zip.exe.
    const bool zip = kind == 0 && QFileInfo(WinPath::toNative(r.PackPath)).baseName() == QLatin1String("zip");
    // Turns off zip's own wildcard matching, so a member named a*.txt deletes that one entry and
    // not also ab.txt.
    if (zip && !c.arguments.contains(QLatin1String("-nw")))
        c.arguments << QStringLiteral("-nw");
    c.arguments << WinPath::toNative(archivePath);
    bool dash = false;
    for (const QString &m : members) {
        const QString last = withSlashes(m).section(u'/', -1);
        if (m.startsWith(u'-'))
            dash = true;
        // Other archivers read patterns in names and know no end of switches.
        if (!zip && (m.startsWith(u'-') || last.contains(u'*') || last.contains(u'?')))
            refuse(m);
    }
    // Only zip gets here with dash set, since the loop has refused such names for the others. The
    // mark must stand after the archive and before the first member.
    if (dash)
        c.arguments << QStringLiteral("--");
    for (const QString &m : members)
        c.arguments << withSlashes(m);
    c.workingFolder = WinPath::fromNative(QFileInfo(WinPath::toNative(archivePath)).absolutePath());
    c.successCodes = kind == 2 ? QList<int>{0, 1} : QList<int>{0};
    return c;
}

Result deleteMembers(const ArchiverRecord &r, int kind, const QString &archivePath, const QStringList &members,
                     QString *error)
{
    // Also true for an empty list, so the archiver is never started with an archive but no member
    // to delete.
    if (std::all_of(members.begin(), members.end(), [](const QString &m) { return m.trimmed().isEmpty(); }))
        return Result::Nothing;
    return run(deleteCommand(r, kind, archivePath, members), error) ? Result::Done : Result::Failed;
}

// Works on a scratch copy and touches the old cabinet only in the final rename, so a failure at an
// earlier step leaves it as it was. Refused means a bad name or a target outside the scratch
// folder, Nothing means no row was left to delete.
Result rebuildCab(const ArchiverRecord &r, const QString &archivePath, const QString &aPath,
                  const QList<Member> &rows, const QString &tempFolder,
                  const std::function<void(const QString &)> &status, QString *error)
{
    auto say = [&](const char *text) {
        if (status)
            status(QString::fromUtf8(text));
    };
    // Every name is checked before anything is unpacked.
    const QStringList inner = QString(aPath).replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts);
    for (const QString &part : inner)
        if (!safeName(part))
            return Result::Refused;
    QStringList names;
    QList<bool> folders;
    for (const Member &m : rows) {
        if (passedOver(m.kind))
            continue;
        const QString n = fileName(m);
        if (!safeName(n))
            return Result::Refused;
        names << n;
        folders << isFolderRow(m.kind);
    }
    if (names.isEmpty())
        return Result::Nothing;

    const QString temp = WinPath::toNative(tempFolder);
    QDir().mkpath(temp);
    // The folder gets a unique name and is removed with its contents when this object goes out of
    // scope, on each return below.
    QTemporaryDir scratch(temp + QStringLiteral("/cab-XXXXXX"));
    if (!scratch.isValid()) {
        if (error)
            *error = scratch.errorString();
        return Result::Failed;
    }
    const QString archive = WinPath::toNative(archivePath);
    say("Полная распаковка архива");
    Command unpack;
    unpack.program = r.UnPackPath;
    const bool cabarc = QFileInfo(WinPath::toNative(r.UnPackPath)).fileName().compare(QLatin1String("cabarc.exe"),
                                                                                       Qt::CaseInsensitive) == 0;
    // cabarc.exe is run with the plain unpack keys, other programs with the full-path keys. The
    // folders have to survive, or the targets below would not be found.
    unpack.arguments = switchesOf(cabarc ? r.UnPackKeys : r.UnpackKeysFullPath);
    unpack.arguments << archive;
    // No destination is passed; the program unpacks into its working folder.
    unpack.workingFolder = WinPath::fromNative(scratch.path());
    if (!run(unpack, error))
        return Result::Failed;

    say("Формирование структуры обновлённого архива");
    QString innerNative = scratch.path();
    for (const QString &part : inner)
        innerNative += u'/' + WinPath::nameToNative(part);
    for (int i = 0; i < names.size(); ++i) {
        const QString target = innerNative + u'/' + WinPath::nameToNative(names.at(i));
        const QFileInfo info(target);
        // A dangling link does not exist for Qt, hence the second test. A row with nothing on disk
        // is skipped and does not count as an error.
        if (!info.exists() && !info.isSymLink())
            continue;
        // An unpacked folder on the way may itself be a link; the resolved parent then lies
        // elsewhere and nothing is deleted through it.
        if (!inside(target, scratch.path()))
            return Result::Refused;
        // Only a real folder is removed with its contents. A link to a folder goes to the plain
        // remove, which takes away the link and leaves its target alone.
        const bool ok = folders.at(i) && info.isDir() && !info.isSymLink() ? QDir(target).removeRecursively()
                                                                          : QFile::remove(target);
        if (!ok) {
            if (error)
                *error = target;
            return Result::Failed;
        }
    }

    say("Повторная упаковка архива");
    QStringList entries;
    QDirIterator it(scratch.path(), QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(scratch.path());
    while (it.hasNext()) {
        it.next();
        // Links are left out of the new cabinet, and the iterator does not follow them into other
        // folders. Folders are not listed either, so one left without files disappears.
        if (!it.fileInfo().isSymLink())
            entries << base.relativeFilePath(it.filePath());
    }
    // The order of a directory scan is not fixed; sorting makes the member order repeatable.
    entries.sort();
    // The new cabinet is made beside the old one and replaces it only when it is complete.
    QTemporaryFile fresh(QFileInfo(archive).absolutePath() + QStringLiteral("/.") + QFileInfo(archive).fileName() +
                         QStringLiteral(".XXXXXX"));
    if (!fresh.open()) {
        if (error)
            *error = fresh.errorString();
        return Result::Failed;
    }
    fresh.close();
    const QString freshPath = fresh.fileName();
    // The temporary file only served to reserve a unique name. It is deleted so that the packer
    // creates a new archive instead of opening an empty file as one.
    QFile::remove(freshPath);
    Command pack;
    pack.program = r.PackPath;
    pack.arguments = switchesOf(r.PackKeys);
    pack.arguments << freshPath;
    if (std::any_of(entries.begin(), entries.end(), [](const QString &e) { return e.startsWith(u'-'); }))
        pack.arguments << QStringLiteral("--");
    pack.arguments << entries;
    pack.workingFolder = WinPath::fromNative(scratch.path());
    // The order matters: with no entries the packer is not started. The size test also catches a
    // missing file, whose size is 0, even if the packer reported success.
    if (entries.isEmpty() || !run(pack, error) || QFileInfo(freshPath).size() <= 0) {
        QFile::remove(freshPath);
        if (error && entries.isEmpty())
            *error = QStringLiteral("В архиве не осталось файлов");
        return Result::Failed;
    }
    // The new file has its own permissions, so those of the old cabinet are copied while it still
    // exists and before the rename puts the new one in its place.
    QFile::setPermissions(freshPath, QFileInfo(archive).permissions());
    // Both files lie in the same folder, so the rename stays within one file system and needs no
    // copying.
    if (!AtomicFile::renameOver(freshPath, archive)) {
        QFile::remove(freshPath);
        return Result::Failed;
    }
    say("Упаковка архива завершена!");
    return Result::Done;
}

} // namespace PanelDeleteArc
