/*
 * Maps names on disk to the names shown to the user, using a Newname.dat table kept in each
 * folder. Records are read into a NameTable, where pathNumber tells which folder a record belongs
 * to and IconType tells what kind of entry it names. Positions handed between the functions count
 * from 1, with 0 for none. Deleted entries are marked Skipped rather than taken out, so positions
 * held elsewhere stay good, and nnSaveTable() leaves them out of the file. The functions that take
 * a folder instead of a table read that folder's file afresh and use path number 0.
 */
#include "Tovrel/services/ShellNames.h"

#include "NewNameTable/NewNameTable.h"
#include "Platform/Core/AtomicFile.h"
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

namespace ShellNames {

namespace {

const QString kFile = QStringLiteral("Newname.dat");

QString fileOf(const QString &folder)
{
    return cQuenta::instance().PathAndSlash(folder) + kFile;
}

// The two tests exclude each other: a directory never counts as a file, and a missing entry fails
// both.
bool entryExists(const QString &winPath, bool folder)
{
    const QFileInfo info(WinPath::toNative(winPath));
    return folder ? info.isDir() : (info.exists() && !info.isDir());
}

} // namespace

// Adds to the table without clearing it, so several folders can be loaded into one table under
// different path numbers. A missing file adds nothing. An error while reading is swallowed, and
// the records appended before it stay. Only the folder part of filePath reaches the reader.
void nnReadTable(const QString &filePath, NameTable &table, qint32 pathNumber)
{
    if (!QFileInfo(WinPath::toNative(filePath)).isFile())
        return;
    QString path = filePath;
    const QString folder = cQuenta::instance().Dir_parent(path);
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

qint32 nnAddItemTo(NameTable &table, const QString &WinName, const QString &WinExtension, const QString &NewName,
                   const QString &NewExtension, qint32 IconType, qint32 pathNumber)
{
    table.append({WinName, WinExtension, NewName, NewExtension, IconType, pathNumber, false});
    // The new record is the last one, so the size is also its position counted from 1.
    return qint32(table.size());
}

// Looks up the shown name for a disk name. The search starts after index, so passing the last hit
// back finds the next one: index 2 in a table of 5 tries 3, 4 and 5, while 0 or less starts at the
// first record. Path number -1 accepts a record of any folder. Without a hit, the outputs and
// index keep their old values. Skipped records are found too, which nnSetNames() relies on to
// bring one back.
bool nnFindNewNameIn(const NameTable &table, const QString &WinName, const QString &WinExtension, qint32 pathNumber,
                     qint32 IconType, QString &NewName, QString &NewExtension, qint32 &index)
{
    for (qint32 i = std::max(index, 0) + 1; i <= table.size(); ++i) {
        const NameRecord &r = table.at(i - 1);
        if (!Vb::TextEquals(r.WinName, WinName) || r.IconType != IconType)
            continue;
        if (pathNumber != -1 && r.pathNumber != pathNumber)
            continue;
        // The extension tells records apart for type 0 only; for other types a differing extension
        // does not prevent a match.
        if (IconType == 0 && !Vb::TextEquals(r.WinExtension, WinExtension))
            continue;
        NewName = r.NewName;
        NewExtension = r.NewExtension;
        index = i;
        return true;
    }
    return false;
}

// The reverse search, from shown name to disk name, with the same use of index and path number.
// Unlike the forward search it passes over Skipped records and compares the shown name exactly, so
// "Report" and "report" are two different shown names.
bool nnFindWinNameIn(const NameTable &table, QString &WinName, QString &WinExtension, qint32 pathNumber,
                     qint32 IconType, const QString &NewName, const QString &NewExtension, qint32 &index)
{
    for (qint32 i = std::max(index, 0) + 1; i <= table.size(); ++i) {
        const NameRecord &r = table.at(i - 1);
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
    // Any key not listed above may go with type 0 or type 2, so a true here does not settle which
    // of the two a record has.
    return IconType == 0 || IconType == 2;
}

// Rebuilds the folder's whole file from the records with this path number. They must have been
// loaded before the call, since readable records that are in the file but not in the table are
// lost. When nothing is left to write, the file is removed. Raises error 70 when the removal fails
// and 75 when the write fails.
void nnSaveTable(const NameTable &table, qint32 pathNumber, const QString &folder)
{
    // No folder names no table: nothing is written, nor removed where the program happens to run.
    if (folder.trimmed().isEmpty())
        return;
    const QString file = fileOf(folder);
    const QString native = WinPath::toNative(file);
    QByteArray bytes;
    for (const NameRecord &r : table) {
        if (r.pathNumber != pathNumber || r.Skipped)
            continue;
        // The header is added with the first record, so empty bytes further down mean that there
        // is nothing to store. The length 8 is given because the literal holds zero bytes, at
        // which a plain conversion from a C string would stop.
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
    // What the file holds past a record that cannot be read is written back after the records,
    // so a save never drops what no reader could load.
    if (QFileInfo(native).isFile()) {
        // This has to run before the file is replaced or removed, as the unreadable tail exists
        // only there. With no live records but a tail left, the file is kept as header plus tail.
        try {
            NewNameTable old;
            if (const qint32 k = old.AddPath(folder); k > 0) {
                const QByteArray unread = old.DamagedBytes(k);
                if (!unread.isEmpty()) {
                    if (bytes.isEmpty())
                        bytes = QByteArray("WELK\0\0\0\0", 8);
                    bytes += unread;
                }
            }
        } catch (const Vb::VbError &) {
        }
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
    AtomicFile::SaveFile out(native);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        Vb::raise(75, QStringLiteral("Path/File access error"));
    // Set after the commit, when the file under this name is the new one.
    Files::SetAttr(file, Files::vbHidden);
}

// Adds one record at the end of the file without loading the table, and creates the file with its
// header when there is none. It does not look for an earlier record of the same disk name. A file
// without the "WELK" mark is left alone: the user gets a message and the caller gets a normal
// return, not an error.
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
        if (!f.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
            Vb::raise(70, QStringLiteral("Permission denied"));
        if (f.read(4) != "WELK") {
            f.close();
            Boxes::MsgBox(QStringLiteral("Неправильный формат таблицы новых имён"), Boxes::vbCritical);
            return;
        }
        // The record goes whole or not at all: a refused write takes its part back off the end.
        const qint64 size = f.size();
        const QByteArray record = NewNameTable::encodeRecord(n);
        // Reading the mark left the position at 4, so the seek to the end is needed to keep the
        // first record from being overwritten.
        if (!f.seek(size) || f.write(record) != record.size() || !f.flush()) {
            f.resize(size);
            f.close();
            Vb::raise(75, QStringLiteral("Path/File access error"));
        }
    } else if (!AtomicFile::writeFile(native, QByteArray("WELK\0\0\0\0", 8) + NewNameTable::encodeRecord(n))) {
        Vb::raise(75, QStringLiteral("Path/File access error"));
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
    // The loop does not stop at a hit, so of several records for one disk name the last one wins,
    // such as one added later by nnAppendRecord(). The type is not tested but handed back.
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

// The record for a folder is in its parent's table, not in its own. Returns an empty string when
// the folder does not exist, and the disk name when there is no parent or no record of type 1.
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
    if (!t.isEmpty() && nnFindNewNameIn(t, diskName, QString(), 0, 1, newName, newExt, index))
        return newName;
    return diskName;
}

// Marks the records whose entry is gone from disk and then saves each folder, changed or not. The
// position in folders is the path number, so the list must have the order used when the table was
// loaded. Records with a path number outside the list, or with a blank folder, are not touched.
void nnPurgeMissing(NameTable &table, const QStringList &folders)
{
    cQuenta &q = cQuenta::instance();
    for (NameRecord &r : table) {
        if (r.pathNumber < 0 || r.pathNumber >= folders.size() || folders.at(r.pathNumber).trimmed().isEmpty())
            continue;
        const QString base = q.PathAndSlash(folders.at(r.pathNumber));
        bool exists = true;
        // The type decides which entry must exist. For the name "a", type 0 with extension "txt"
        // looks for the file "a.txt", type 1 for the folder "a" and type 2 for the file "a.url".
        // Records of other types count as present.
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
    for (int j = 0; j < folders.size(); ++j)
        nnSaveTable(table, j, folders.at(j));
}

NameTable &panelTable(int panel)
{
    // Five tables let the panel numbers 1 to 4 serve as indexes directly; the first one is not
    // handed out. Other numbers get a spare table that is emptied on each such request, so nothing
    // put there lasts.
    static std::array<NameTable, 5> tables;
    static NameTable none;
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
    // Without this test a wrong panel number would add to the spare table and return 1 as if the
    // name had been stored.
    if (panel < 1 || panel > 4)
        return 0;
    NameTable &t = panelTable(panel);
    QString n, e;
    qint32 index = 0;
    if (nnFindNewNameIn(t, WinName, WinExtension, pathNumber, IconType, n, e, index)) {
        t[index - 1].NewName = NewName;
        t[index - 1].NewExtension = NewExtension;
        // The search also finds records marked as deleted, so giving such an entry a name again
        // makes it count for saving.
        t[index - 1].Skipped = false;
        return index;
    }
    return nnAddItemTo(t, WinName, WinExtension, NewName, NewExtension, IconType, pathNumber);
}

} // namespace ShellNames

#include "NewNameTable/DlgFO.h"
#include "Platform/FileOperation/FileOperation.h"

namespace ShellNames {

namespace {

QString joined(const QString &folder, const QString &name, const QString &extension)
{
    return cQuenta::instance().PathAndSlash(folder) + name + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
}

} // namespace

// Asks what to do about a name that exists. Returns 1 for replace, 2 for rename, 4 for using the
// same shown name again and 0 for cancel; an error in the dialog also counts as cancel.
qint32 nnAskExists(const QString &path, qint32 preferred, const QString &displayName)
{
    try {
        DlgFO::Setup s = DlgFO::Setup::design();
        const bool isFile = entryExists(path, false);
        const bool isFolder = entryExists(path, true);
        QString name = displayName;
        if (name.isEmpty()) {
            try {
                name = cQuenta::instance().FileTitle(path);
            } catch (const Vb::VbError &) {
            }
        }
        QString kind;
        if (isFile) {
            kind = QStringLiteral("Файл");
            s.picture = QStringLiteral("file");
            s.picturePath = path;
        } else if (isFolder) {
            kind = QStringLiteral("Папка");
            s.picture = QStringLiteral("folder");
        }
        s.label = kind + QLatin1Char('\n') + name + QLatin1Char('\n') + QStringLiteral("Уже существует!");
        s.captions[0] = QStringLiteral("Заменить");
        // Replacing is offered for files only.
        s.enabled[0] = !isFolder;
        s.captions[1] = QStringLiteral("Переименовать");
        s.captions[2] = QStringLiteral("Дублировать имя");
        s.toolTips[2] = QStringLiteral("Создать файл с таким же именем");
        s.captions[3] = QStringLiteral("Отменить");
        s.cancelButton = 4;
        // The preferred answer uses the same codes as the result, which differ from the button
        // numbers: 4 is the third button and 0 the fourth. The second switch below turns buttons
        // back into codes.
        switch (preferred) {
        case 0: s.cmdDefault = 4; break;
        case 1: s.cmdDefault = 1; break;
        case 2: s.cmdDefault = 2; break;
        case 4: s.cmdDefault = 3; break;
        default: s.cmdDefault = 0; break;
        }
        s.heightTwips = 1575;
        switch (DlgFO::cmdNumber(Boxes::Dialog(DlgFO::kName, DlgFO::toArguments(s)))) {
        case 1: return 1;
        case 2: return 2;
        case 3: return 4;
        default: return 0;
        }
    } catch (const Vb::VbError &) {
        return 0;
    }
}

void nnGenerateFSOName(const QString &folder, const QString &name, const QString &extension, QString &diskName,
                       QString &diskExtension)
{
    // The copy is needed because a caller may pass one variable as both name and diskName, as
    // nnCreateFolder() does. Underscores are put in front until neither a file nor a folder has
    // the name: with "a.txt" and "_a.txt" present the result is "__a.txt".
    QString candidate = name;
    while (QFileInfo::exists(WinPath::toNative(joined(folder, candidate, extension))))
        candidate.prepend(QLatin1Char('_'));
    diskName = candidate;
    diskExtension = extension;
}

// Tells whether a file name is in use, on disk first and then as a shown name in the table. A hit
// on disk leaves index as it was, and a hit in the table sets it to the record. Passing that
// positive index back skips the disk test and looks for the next record with the same shown name.
bool nnNameTakenIn(const QString &folder, const QString &name, const QString &extension, const NameTable &table,
                   qint32 pathNumber, QString &diskName, QString &diskExtension, qint32 &index, bool diskTestOff)
{
    const QString path = joined(folder, name, extension);
    const bool isDir = entryExists(path, true);
    const bool isFile = entryExists(path, false);
    if (index <= 0 && !diskTestOff && (isDir || isFile)) {
        // A folder of that name does not count as a file, but it blocks the disk name. The result
        // is false, with diskName set to a free one: for a folder "Report" it becomes "_Report".
        // The table is not searched in this case.
        if (isDir && !isFile) {
            nnGenerateFSOName(folder, name, extension, diskName, diskExtension);
            return false;
        }
        if (folder.isEmpty())
            return false;
        diskName = name;
        diskExtension = extension;
        return true;
    }
    return nnFindWinNameIn(table, diskName, diskExtension, pathNumber, 0, name, extension, index);
}

bool nnNameTaken(const QString &folder, const QString &name, const QString &extension, QString &diskName,
                 QString &diskExtension, qint32 &index, bool diskTestOff)
{
    NameTable t;
    // The table lives only for this call, so an index handed back is a position in the file's
    // records as just read.
    nnReadTable(fileOf(folder), t, 0);
    return nnNameTakenIn(folder, name, extension, t, 0, diskName, diskExtension, index, diskTestOff);
}

// The same test for folder names, with the roles swapped: here a file of that name is what yields
// a free disk name and false, and the table is searched for type 1 records without comparing
// extensions.
bool nnFolderNameTakenIn(const QString &folder, const QString &name, const NameTable &table, qint32 pathNumber,
                         QString &diskName, qint32 &index, bool diskTestOff)
{
    const QString path = joined(folder, name, QString());
    const bool isDir = entryExists(path, true);
    const bool isFile = entryExists(path, false);
    if (index <= 0 && !diskTestOff && (isDir || isFile)) {
        if (isFile && !isDir) {
            QString ext;
            nnGenerateFSOName(folder, name, QString(), diskName, ext);
            return false;
        }
        if (folder.isEmpty())
            return false;
        diskName = name;
        return true;
    }
    QString ext;
    return nnFindWinNameIn(table, diskName, ext, pathNumber, 1, name, QString(), index);
}

bool nnFolderNameTaken(const QString &folder, const QString &name, QString &diskName, qint32 &index, bool diskTestOff)
{
    NameTable t;
    nnReadTable(fileOf(folder), t, 0);
    return nnFolderNameTakenIn(folder, name, t, 0, diskName, index, diskTestOff);
}

qint32 nnFindPairIn(const NameTable &table, const QString &newName, const QString &newExtension, const QString &winName,
                    const QString &winExtension, qint32 pathNumber, qint32 IconType)
{
    qint32 index = 0;
    QString w, e;
    // Several records may share one shown name, so each hit is checked against the disk name
    // before the search goes on. If records 2 and 5 are both shown as "A" and 5 has the wanted
    // disk name, the first round stops at 2, the next starts at 3 and returns 5.
    while (nnFindWinNameIn(table, w, e, pathNumber, IconType, newName, newExtension, index)) {
        if (Vb::TextEquals(w, winName) && Vb::TextEquals(e, winExtension))
            return index;
    }
    return 0;
}

qint32 nnFindPairInFolder(const QString &folder, const QString &newName, const QString &newExtension,
                          const QString &winName, const QString &winExtension, qint32 IconType)
{
    NameTable t;
    nnReadTable(fileOf(folder), t, 0);
    return nnFindPairIn(t, newName, newExtension, winName, winExtension, 0, IconType);
}

// Creates a folder whose shown name may differ from its disk name. displayName is also an output:
// it holds the name typed in when the user chose to rename. diskName is set only on success.
bool nnCreateFolder(const QString &folder, QString &displayName, QString &diskName)
{
    QString candidate = displayName;
    // The disk name is the shown name with characters that are not allowed replaced and outer
    // blanks cut. If nothing remains, no folder can be made.
    candidate = cQuenta::instance().ReplNotAllowedSymb(candidate).trimmed();
    if (candidate.isEmpty())
        return false;
    QString taken;
    qint32 index = 0;
    // The display name itself is looked for: a folder of that name, or a folder record (a file
    // of that name does not take it).
    if (nnFolderNameTaken(folder, displayName, taken, index, false)) {
        switch (nnAskExists(joined(folder, candidate, QString()), 2, displayName)) {
        case 2: {
            const QString answer = Boxes::InputBox(QStringLiteral("Введите имя папки"), QStringLiteral("Создание нового каталога"));
            // The typed name goes through the whole procedure again, as it may be taken too. An
            // empty answer ends the attempt and leaves displayName empty.
            displayName = answer;
            if (answer.isEmpty())
                return false;
            return nnCreateFolder(folder, displayName, diskName);
        }
        case 4: {
            QString ext;
            nnGenerateFSOName(folder, candidate, QString(), candidate, ext);
            break;
        }
        default:
            return false;
        }
    }
    const QString native = WinPath::toNative(joined(folder, candidate, QString()));
    // mkdir makes one level only, so the parent folder must exist.
    if (QFileInfo::exists(native) || !QDir().mkdir(native)) {
        Boxes::MsgBox(QStringLiteral("Ошибка №") + QString::number(75) + QStringLiteral(" в пп nnCreateFolder ") +
                          QStringLiteral("\r\n") + QStringLiteral("Path/File access error"),
                      Boxes::vbCritical);
        return false;
    }
    // A record that cannot be written is reported; the folder stays under its name on disk.
    if (candidate != displayName) {
        try {
            nnAppendRecord(folder, candidate, QString(), displayName, QString(), 1);
        } catch (const Vb::VbError &e) {
            Boxes::MsgBox(QStringLiteral("Ошибка №") + QString::number(e.number()) + QStringLiteral(" в пп nnCreateFolder ") +
                              QStringLiteral("\r\n") + e.description(),
                          Boxes::vbCritical);
        }
    }
    diskName = candidate;
    return true;
}

bool nnDeleteFSOI(const QString &folder, const QString &diskName, const QString &diskExtension, NameTable &table,
                  qint32 index, int flags)
{
    QString name = diskName;
    QString ext = diskExtension;
    // A valid index overrides the names passed in, so the entry deleted is the one the record
    // stands for. With 0 or an index past the end, the passed names are used and the table is left
    // alone.
    if (index > 0 && index <= table.size()) {
        name = table.at(index - 1).WinName;
        ext = table.at(index - 1).WinExtension;
    }
    const QString path = joined(folder, name, ext);
    // Remembered before the deletion, because afterwards the path no longer tells what it was, and
    // the check below must look for the same kind of entry.
    const bool wasFolder = entryExists(path, true);
    if (!wasFolder && !entryExists(path, false))
        return false;
    try {
        (void)FileOperation(FileOperation::FO_DELETE, {path}, {}, flags & 0xFFFF).run();  // judged by what is left below
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка №") + QString::number(e.number()) + QStringLiteral(" в пп nnDeleteFSOI ") +
                          QStringLiteral("\r\n") + e.description(),
                      Boxes::vbCritical);
    }
    if (entryExists(path, wasFolder))
        return false;
    if (index > 0 && index <= table.size()) {
        // Marked first, so that the save leaves the record out. It stays in the table in memory,
        // and the positions of the records after it do not shift.
        table[index - 1].Skipped = true;
        // The object is gone whatever the table's save says; a failed save is reported.
        try {
            nnSaveTable(table, table.at(index - 1).pathNumber, folder);
        } catch (const Vb::VbError &e) {
            Boxes::MsgBox(QStringLiteral("Ошибка №") + QString::number(e.number()) + QStringLiteral(" в пп nnDeleteFSOI ") +
                              QStringLiteral("\r\n") + e.description(),
                          Boxes::vbCritical);
        }
    }
    return true;
}

} // namespace ShellNames
