/*
 * Works out what a row's folder menu opens and then what each level shows, reading the disk on
 * each call and keeping no state between calls. firstLevel chooses the folder, masks and merged
 * folders from the row's kind, and entries scans those places in the same order, so the level's
 * own folder wins over a merged one when names clash. An empty result from firstLevel means there
 * is no level to hand to entries.
 */
#include "Tovrel/panels/PanelMenuFolder.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Tovrel/panels/PanelListing.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace PanelMenuFolder {

namespace {

QString join(const QString &folder, const QString &name)
{
    // Without this test an empty folder would give "\name", a path from the drive root.
    if (folder.isEmpty())
        return name;
    return folder.endsWith(QLatin1Char('\\')) ? folder + name : folder + QLatin1Char('\\') + name;
}

bool isFolderAt(const QString &winPath)
{
    return !winPath.isEmpty() && QFileInfo(WinPath::toNative(winPath)).isDir();
}

bool shellFile(const QString &name)
{
    return name.compare(QLatin1String("Newname.dat"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("work.lst"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("desktop.ini"), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<Level> firstLevel(const Source &s)
{
    if (s.panel != 1 || s.text == QLatin1String(".") || s.text == QLatin1String(".."))
        return std::nullopt;
    // alt counts from 1, so alt 2 takes altFolders[1]; 0 or a number past the list falls back to
    // the panel's folder.
    const QString P = s.alt > 0 && s.alt <= s.altFolders.size() ? s.altFolders.at(s.alt - 1) : s.panelFolder;
    Level L;
    if (s.kind == QLatin1String("CloseFold") || s.kind == QLatin1String("CloseFoldHidden")) {
        L.title = s.text;
        L.path = join(P, s.text);
        // The same folder in a later alternative folder is merged in.
        if (!s.altFolders.isEmpty())
            for (int i = s.alt + 1; i <= s.altFolders.size(); ++i) {
                // With alt 0 each alternative folder is tried; with alt 2 of 3 only the third is,
                // so twins in earlier folders stay out.
                const QString twin = join(s.altFolders.at(i - 1), s.text);
                if (isFolderAt(twin))
                    L.merged << twin;
            }
        // rootDir is handed on only together with parDir; otherwise both stay empty.
        if (!s.parDir.isEmpty()) {
            L.parPath = s.parDir;
            L.rootDir = s.rootDir;
        }
        return L;
    }
    if (s.kind == QLatin1String("Work")) {
        if (!s.work)
            return std::nullopt;
        L.title = s.work->Name;
        L.path = s.work->Path();
        L.masks = s.work->Template.isEmpty() ? QStringLiteral("*.*") : s.work->Template;
        L.merged = s.work->MorePaths();
        L.subFolders = s.work->ShowSubFolders;
        L.parPath = s.dirPath;
        L.rootDir = s.work->Path();
        L.work = s.workNumber;
        return L;
    }
    // Reached only by rows that are neither folders nor works; an empty target or one that is no
    // folder opens nothing.
    if (s.typeText.compare(QLatin1String("lnk"), Qt::CaseInsensitive) == 0 && isFolderAt(s.shortcutTarget)) {
        L.title = s.text;
        L.path = s.shortcutTarget;
        L.parPath = s.dirPath;
        L.rootDir = s.shortcutTarget;
        return L;
    }
    return std::nullopt;
}

QList<Entry> entries(const Level &level)
{
    QList<Entry> folders, files;
    // Lower-case names are the keys, so "Docs" hides a merged "docs". Folders and files have
    // separate sets, so a folder and a file of the same name both show.
    QSet<QString> seenFolders, seenFiles;
    QStringList places{level.path};
    places += level.merged;
    for (const QString &place : places) {
        const PanelListing::FolderScan scan = PanelListing::ScanFolder(place);
        // A missing place is passed over and the remaining ones are still listed.
        if (!scan.exists)
            continue;
        if (level.subFolders)
            for (const PanelListing::DirEntry &e : scan.entries) {
                if (!e.folder || (e.attributes & Files::vbHidden))
                    continue;
                if (!seenFolders.contains(e.name.toLower())) {
                    seenFolders.insert(e.name.toLower());
                    folders.append({e.name, join(place, e.name), true});
                }
            }
        for (const PanelListing::DirEntry *e : PanelListing::MatchFiles(scan, level.masks, false)) {
            if (shellFile(e->name) || seenFiles.contains(e->name.toLower()))
                continue;
            seenFiles.insert(e->name.toLower());
            files.append({e->name, join(place, e->name), false});
        }
    }
    const auto byName = [](const Entry &a, const Entry &b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    return folders + files;
}

} // namespace PanelMenuFolder
