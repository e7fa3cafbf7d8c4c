/*
 * Keeps display names for objects on disk, both in memory, with a table per panel, and in a
 * Newname.dat in the folder concerned. Records flow from the file through nnReadTable into a
 * table, are changed by nnSetNames or flagged by nnPurgeMissing, and go back through nnSaveTable,
 * which picks them by path number. nnAppendRecord, nnLookupInFolder and nnFolderDisplayName work
 * on the file without touching the panel tables. Callers see 1-based positions, while the list is
 * stored from 0. Load a folder's records before saving, because a save replaces its whole file
 * with what the table holds.
 */
#include "Tovrel/main/ShellNames.h"

#include "NewNameTable/NewNameTable.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Quenta/cQuenta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ShellNames {

namespace {

const QString kFile = QStringLiteral("Newname.dat");

QString fileOf(const QString &folder)
{
    return cQuenta::instance().PathAndSlash(folder) + kFile;
}

bool entryExists(const QString &winPath, bool folder)
{
    const QFileInfo info(WinPath::toNative(winPath));
    return folder ? info.isDir() : (info.exists() && !info.isDir());
}

} // namespace

void nnReadTable(const QString &filePath, NameTable &table, qint32 pathNumber)
{
    if (!QFileInfo(WinPath::toNative(filePath)).isFile())
        return;
    QString path = filePath;
    const QString folder = cQuenta::instance().Dir_parent(path);
    // An error from the reader ends the load silently; records appended before it stay in the
    // table.
    try {
        NewNameTable reader;
        if (reader.AddPath(folder) == 0)
            return;
        for (qint32 i = 1; i <= reader.ListCount(); ++i) {
            const NewNames n = reader.Listitems(i);
            table.append({n.WinName, n.WinExtension, n.NewName, n.NewExtension, n.IconType, pathNumber, false});
        }
    } catch (const Vb::VbError &) {
    }
}

// No duplicate is looked for; the returned size is the new record's 1-based position, so the first
// one gives 1.
qint32 nnAddItemTo(NameTable &table, const QString &WinName, const QString &WinExtension, const QString &NewName,
                   const QString &NewExtension, qint32 IconType, qint32 pathNumber)
{
    table.append({WinName, WinExtension, NewName, NewExtension, IconType, pathNumber, false});
    return qint32(table.size());
}

bool nnFindNewNameIn(const NameTable &table, const QString &WinName, const QString &WinExtension, qint32 pathNumber,
                     qint32 IconType, QString &NewName, QString &NewExtension, qint32 &index)
{
    // The scan resumes after the last hit: index 2 starts at i = 3, which reads table.at(2). Start
    // with 0 and pass index back to walk through the matches; a negative index counts as 0.
    for (qint32 i = std::max(index, 0) + 1; i <= table.size(); ++i) {
        const NameRecord &r = table.at(i - 1);
        // Skipped records are not passed over here, which lets nnSetNames find one and revive it.
        if (!Vb::TextEquals(r.WinName, WinName) || r.IconType != IconType)
            continue;
        if (pathNumber != -1 && r.pathNumber != pathNumber)
            continue;
        if (IconType == 0 && !Vb::TextEquals(r.WinExtension, WinExtension))
            continue;
        NewName = r.NewName;
        NewExtension = r.NewExtension;
        index = i;
        return true;
    }
    return false;
}

bool nnFindWinNameIn(const NameTable &table, QString &WinName, QString &WinExtension, qint32 pathNumber,
                     qint32 IconType, const QString &NewName, const QString &NewExtension, qint32 &index)
{
    for (qint32 i = std::max(index, 0) + 1; i <= table.size(); ++i) {
        const NameRecord &r = table.at(i - 1);
        // Unlike the search by disk name, this one leaves out skipped records and compares names
        // exactly, case included.
        if (r.Skipped || r.NewName != NewName || r.IconType != IconType)
            continue;
        if (pathNumber != -1 && r.pathNumber != pathNumber)
            continue;
        if (IconType == 0 && r.NewExtension != NewExtension)
            continue;
        WinName = r.WinName;
        WinExtension = r.WinExtension;
        index = i;
        return true;
    }
    return false;
}

bool nnIconTypeMatches(const QString &iconKey, qint32 IconType)
{
    static const QStringList none = {QStringLiteral("Root"), QStringLiteral("PTree"), QStringLiteral("DirUp"),
                                     QStringLiteral("Relative"), QStringLiteral("Package")};
    static const QStringList folders = {QStringLiteral("CloseFold"), QStringLiteral("CloseFoldHidden"),
                                        QStringLiteral("Prj"), QStringLiteral("ArcPrj")};
    if (none.contains(iconKey))
        return false;
    if (folders.contains(iconKey))
        return IconType == 1;
    if (iconKey == QLatin1String("Work"))
        return IconType == 4;
    if (iconKey == QLatin1String("FTP_CloseFold") || iconKey == QLatin1String("FTP_CloseFoldHidden"))
        return IconType == 2;
    // A key not listed above matches both 0 and 2, so type 1 is left to the folder keys and type 4
    // to "Work".
    return IconType == 0 || IconType == 2;
}

void nnSaveTable(const NameTable &table, qint32 pathNumber, const QString &folder)
{
    const QString file = fileOf(folder);
    const QString native = WinPath::toNative(file);
    QByteArray bytes;
    for (const NameRecord &r : table) {
        if (r.pathNumber != pathNumber || r.Skipped)
            continue;
        // The header goes in with the first kept record, so empty bytes later mean that none was
        // kept. The length 8 is given because the text would otherwise end at the first zero byte,
        // after 4.
        if (bytes.isEmpty())
            bytes = QByteArray("WELK\0\0\0\0", 8);
        NewNames n;
        n.WinName = r.WinName;
        n.WinExtension = r.WinExtension;
        n.NewName = r.NewName;
        n.NewExtension = r.NewExtension;
        n.IconType = r.IconType;
        bytes += NewNameTable::encodeRecord(n);
    }
    Vb::DoEvents();
    if (bytes.isEmpty()) {
        if (QFileInfo::exists(native)) {
            QFile::setPermissions(native, QFile::permissions(native) | QFileDevice::WriteOwner);
            if (!QFile::remove(native))
                Vb::raise(70, QStringLiteral("Permission denied"));
        }
        return;
    }
    // The new table is written beside the old one and renamed over it, so a failed write
    // leaves the old file as it was.
    QSaveFile out(native);
    // With the fallback off, a folder where no temporary file can be created gives error 75
    // instead of a write straight into the old file.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        Vb::raise(75, QStringLiteral("Path/File access error"));
    Files::SetAttr(file, Files::vbHidden);
}

// An earlier record of the same name is not looked for; nnLookupInFolder takes the last match, so
// the newer one wins there.
void nnAppendRecord(const QString &folder, const QString &WinName, const QString &WinExtension,
                    const QString &NewName, const QString &NewExtension, qint32 IconType)
{
    const QString file = fileOf(folder);
    const QString native = WinPath::toNative(file);
    NewNames n;
    n.WinName = WinName;
    n.WinExtension = WinExtension;
    n.NewName = NewName;
    n.NewExtension = NewExtension;
    n.IconType = IconType;
    QFile f(native);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadWrite))
            Vb::raise(70, QStringLiteral("Permission denied"));
        if (f.read(4) != "WELK") {
            f.close();
            Boxes::MsgBox(QStringLiteral("Неправильный формат таблицы новых имён"), Boxes::vbCritical);
            return;
        }
        // The signature check left the position at 4, so without this seek the write would
        // overwrite the existing data.
        f.seek(f.size());
        f.write(NewNameTable::encodeRecord(n));
    } else {
        if (!f.open(QIODevice::WriteOnly))
            Vb::raise(75, QStringLiteral("Path/File access error"));
        f.write(QByteArray("WELK\0\0\0\0", 8));
        f.write(NewNameTable::encodeRecord(n));
    }
    f.close();
    Files::SetAttr(file, Files::vbHidden);
}

bool nnLookupInFolder(const QString &folder, const QString &WinName, const QString &WinExtension, QString &NewName,
                      QString &NewExtension, qint32 &IconType)
{
    NameTable t;
    nnReadTable(fileOf(folder), t, 0);
    bool found = false;
    // The loop runs on after a match so that later records override earlier ones; without a match
    // the out-values keep what the caller put in.
    for (const NameRecord &r : t) {
        if (Vb::TextEquals(r.WinName, WinName) && Vb::TextEquals(r.WinExtension, WinExtension)) {
            NewName = r.NewName;
            NewExtension = r.NewExtension;
            IconType = r.IconType;
            found = true;
        }
    }
    return found;
}

QString nnFolderDisplayName(const QString &folderPath)
{
    if (!entryExists(folderPath, true))
        return {};
    QString path = folderPath;
    const QString parent = cQuenta::instance().Dir_parent(path);
    const QString diskName = WinPath::nameFromNative(QFileInfo(WinPath::toNative(path)).fileName());
    if (parent.isEmpty() || diskName.isEmpty())
        return diskName;
    NameTable t;
    nnReadTable(fileOf(parent), t, 0);
    QString newName, newExt;
    qint32 index = 0;
    // Type 1 ignores the extension, so an empty one is passed, and path number 0 is the one given
    // to nnReadTable above.
    if (!t.isEmpty() && nnFindNewNameIn(t, diskName, QString(), 0, 1, newName, newExt, index))
        return newName;
    return diskName;
}

void nnPurgeMissing(NameTable &table, const QStringList &folders)
{
    cQuenta &q = cQuenta::instance();
    for (NameRecord &r : table) {
        // A path number outside the list has no folder to check against; such a record is neither
        // flagged here nor written by the loop below.
        if (r.pathNumber < 0 || r.pathNumber >= folders.size())
            continue;
        const QString base = q.PathAndSlash(folders.at(r.pathNumber));
        bool exists = true;
        // Type 0 joins name and extension, "a" and "txt" giving "a.txt"; types without a case here
        // count as existing and are kept.
        switch (r.IconType) {
        case 0:
            exists = entryExists(base + r.WinName + (r.WinExtension.isEmpty() ? QString() : QLatin1Char('.') + r.WinExtension), false);
            break;
        case 1:
            exists = entryExists(base + r.WinName, true);
            break;
        case 2:
            exists = entryExists(base + r.WinName + QStringLiteral(".url"), false);
            break;
        default:
            break;
        }
        if (!exists)
            r.Skipped = true;
    }
    // Every listed folder is rewritten, even when nothing vanished, so the table must already hold
    // the records of each one: a folder with none left loses its file. An error raised for one
    // folder stops the loop before the later ones.
    for (int j = 0; j < folders.size(); ++j)
        nnSaveTable(table, j, folders.at(j));
}

NameTable &panelTable(int panel)
{
    static std::array<NameTable, 5> tables;
    static NameTable none;
    // Slot 0 of the five is unused, so panel numbers index directly. Other numbers share one spare
    // table, emptied on each request, so nothing put into it lasts.
    if (panel < 1 || panel > 4) {
        none.clear();
        return none;
    }
    return tables[panel];
}

qint32 nnCount(int panel)
{
    return qint32(panelTable(panel).size());
}

qint32 nnSetNames(int panel, qint32 pathNumber, const QString &WinName, const QString &WinExtension,
                  const QString &NewName, const QString &NewExtension, qint32 IconType)
{
    // Without this test the record would land in the spare table and a position would be returned;
    // 0 tells the caller that nothing was stored.
    if (panel < 1 || panel > 4)
        return 0;
    NameTable &t = panelTable(panel);
    QString n, e;
    qint32 index = 0;
    // The position found is 1-based, hence index - 1 below. Only memory changes; the file follows
    // with nnSaveTable.
    if (nnFindNewNameIn(t, WinName, WinExtension, pathNumber, IconType, n, e, index)) {
        t[index - 1].NewName = NewName;
        t[index - 1].NewExtension = NewExtension;
        t[index - 1].Skipped = false;
        return index;
    }
    return nnAddItemTo(t, WinName, WinExtension, NewName, NewExtension, IconType, pathNumber);
}

} // namespace ShellNames
