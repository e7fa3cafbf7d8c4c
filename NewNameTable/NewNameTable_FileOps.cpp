// NewNameTable: the file operations under display names (new folders, renames, deletions,
// name clashes, free disk names, folder chains).

#include "NewNameTable/DlgFO.h"
#include "NewNameTable/NewNameTable.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/FileOperation.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <functional>
#include <sys/stat.h>

namespace {

const QString kTitle = QStringLiteral("Товрель");

// None stands both for an empty place and for a name that cannot exist, so callers take either as
// "nothing is there".
enum class Kind { None, File, Folder };

// What lies at a Windows path. A name with characters Windows does not allow names nothing.
Kind kindAt(const QString &winPath)
{
    // The whole path is checked, not just its last part. A colon passes only at index 1, after the
    // drive letter: "C:\a" goes on to the disk test, "C:\a:b" is None.
    for (int i = 0; i < winPath.size(); ++i) {
        const QChar c = winPath.at(i);
        if (c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|' || (c == u':' && i != 1))
            return Kind::None;
    }
    // QFileInfo follows symbolic links, so a link whose target is missing counts as None and a
    // link to a folder counts as a Folder.
    const QFileInfo fi(WinPath::toNative(winPath));
    if (!fi.exists())
        return Kind::None;
    return fi.isDir() ? Kind::Folder : Kind::File;
}

// "Ошибка №<n> в пп NewNameTable.<member> " + line break + description, critical.
void welkError(const QString &member, const Vb::VbError &e)
{
    // The error's own description wins; the general text for its number is used only when it
    // carries none.
    Boxes::MsgBox(QStringLiteral("Ошибка №") + QString::number(e.number()) + QStringLiteral(" в пп NewNameTable.")
                      + member + u' ' + u'\n' + (e.description().isEmpty() ? Vb::errorDescription(e.number()) : e.description()),
                  Boxes::vbCritical, kTitle);
}

// Runs one step; an error shows the member's box and the procedure goes on.
void guarded(const QString &member, const std::function<void()> &step)
{
    // Only Vb::VbError is caught. Whatever the step had assigned before the error stays, so
    // callers give their variables a "failed" value first and test it afterwards.
    try {
        step();
    } catch (const Vb::VbError &e) {
        welkError(member, e);
    }
}

} // namespace

// Path numbers start at 1. With 0 or less the folder is not taken from the table and the caller's
// ParentFolderPath stands in for it.
QString NewNameTable::folderOf(qint32 pathNumber, const QString &ParentFolderPath) const
{
    return pathNumber > 0 ? Path(pathNumber) : ParentFolderPath;
}

// Builds the path from the disk name alone; the display name plays no part. The dot is added only
// with an extension: folder C:\W with "a" and "txt" gives C:\W\a.txt, with an empty extension
// C:\W\a.
QString NewNameTable::objectPath(const NewNames &e) const
{
    QString p = m_services->PathAndSlash(Path(e.pathNumber)) + e.WinName;
    if (!e.WinExtension.isEmpty())
        p += u'.' + e.WinExtension;
    return p;
}

// Finds the folder's number in three steps: the number it already has, then a load of its
// Newname.dat, then a bare registration without entries. Asking for the existing number first
// keeps one folder from being listed twice. After an append the number equals the new count, since
// numbers start at 1.
qint32 NewNameTable::registerFolder(const QString &Path)
{
    qint32 n = FindNumberbyPath(Path);
    if (n == 0)
        n = AddPath(Path, false);
    if (n == 0) {
        m_paths.append(Path);
        n = PathCount();
    }
    return n;
}

// Tells whether a path is a folder whose links need care on deletion; files answer false. An empty
// root is refused because an empty prefix would match every path.
bool NewNameTable::underProjectsRoot(const QString &path)
{
    if (kindAt(path) != Kind::Folder)
        return false;
    const QString root = m_services->GetProjectsRoot();
    return !root.isEmpty() && Vb::TextStartsWith(path, root);
}

// Only Shift 1 deletes for good; any other value allows undo. DeleteFSO and DeleteSelected do not
// use the returned result, they look at the disk afterwards.
bool NewNameTable::shellDelete(const QStringList &paths, qint16 Shift)
{
    const int flags = Shift == 1 ? FileOperation::FOF_NOCONFIRMATION : FileOperation::FOF_ALLOWUNDO;
    return FileOperation(FileOperation::FO_DELETE, paths, {}, flags).run().ok();
}

// Fills the dialog from what lies on the disk at existing and turns the pressed button back into
// an answer. An entry can outlive its object: the kind is then None, the first label line stays
// empty and no picture is set.
FO_DLG_result NewNameTable::AskNameClash(const QString &existing, const QString &displayName,
                                         FO_DLG_result defaultAnswer)
{
    DlgFO::Setup s = DlgFO::Setup::design();
    const Kind kind = kindAt(existing);
    QString name = displayName;
    // Without a display name the title of the existing object is shown. An error there is
    // swallowed, as a missing title is no reason to withhold the question.
    if (name.isEmpty()) {
        try {
            name = m_services->FileTitle(existing);
        } catch (const Vb::VbError &) {
        }
    }
    QString kindText;
    if (kind == Kind::File) {
        kindText = QStringLiteral("Файл");
        s.picture = QStringLiteral("file");
        s.picturePath = existing;
    } else if (kind == Kind::Folder) {
        kindText = QStringLiteral("Папка");
        s.picture = QStringLiteral("folder");
    }
    s.label = kindText + u'\n' + name + u'\n' + QStringLiteral("Уже существует!");
    s.captions[0] = QStringLiteral("Заменить");
    // A folder cannot be replaced, so the first button works only when the clash is not with a
    // folder.
    s.enabled[0] = kind != Kind::Folder;
    s.captions[1] = QStringLiteral("Переименовать");
    s.captions[2] = QStringLiteral("Дублировать имя");
    s.toolTips[2] = QStringLiteral("Создать файл с таким же именем");
    s.captions[3] = QStringLiteral("Отменить");
    s.cancelButton = 4;
    // Buttons count from 1 while the caption arrays count from 0: captions[1], "Переименовать", is
    // button 2.
    switch (defaultAnswer) {
    case FO_DLG_result::Заменить: s.cmdDefault = 1; break;
    case FO_DLG_result::Переименовать: s.cmdDefault = 2; break;
    case FO_DLG_result::Дублировать_имя: s.cmdDefault = 3; break;
    default: s.cmdDefault = 4; break;
    }
    s.heightTwips = 1575;   // the first row of buttons only
    const int n = DlgFO::cmdNumber(Boxes::Dialog(DlgFO::kName, DlgFO::toArguments(s)));
    switch (n) {
    case 1: return FO_DLG_result::Заменить;
    case 2: return FO_DLG_result::Переименовать;
    case 3: return FO_DLG_result::Дублировать_имя;
    // Button 4 and any number outside 1..3 count as a cancel.
    default: return FO_DLG_result::Cancel;
    }
}

// An ItemNumber above 0 takes precedence over FilePath. The order matters: read the links, delete,
// look at the disk, then clear links and the table entry. With FilePath alone the table is not
// touched.
bool NewNameTable::DeleteFSO(qint32 ItemNumber, const QString &FilePath, qint16 Shift)
{
    QString P;
    // If the entry cannot be resolved, the box is shown, P stays empty and the next test ends the
    // call with false.
    guarded(QStringLiteral("DeleteFSO"), [&] { P = ItemNumber > 0 ? objectPath(Listitems(ItemNumber)) : FilePath; });
    if (P.isEmpty() || kindAt(P) == Kind::None)
        return false;
    // The links are read now and changed only for folders that are really gone.
    QList<WelkServices::FolderLinks> links;
    guarded(QStringLiteral("DeleteFSO"), [&] {
        if (underProjectsRoot(P))
            links = m_services->ReadTreeLinks(P);
    });
    guarded(QStringLiteral("DeleteFSO"), [&] { shellDelete({P}, Shift); });
    Vb::DoEvents();
    // The disk decides, not the result of the operation: an object that is still there, for
    // instance after a refused confirmation, gives false and keeps its entry.
    const bool gone = kindAt(P) == Kind::None;
    guarded(QStringLiteral("DeleteFSO"), [&] {
        QList<WelkServices::FolderLinks> goneLinks;
        for (const auto &fl : links) {
            if (kindAt(fl.folder) == Kind::None)
                goneLinks << fl;
        }
        if (!goneLinks.isEmpty())
            m_services->RemoveBackLinks(goneLinks);
    });
    if (gone && ItemNumber >= 1) {
        guarded(QStringLiteral("DeleteFSO"), [&] {
            // The entry is marked rather than removed, because removing it would shift the item
            // numbers of all entries behind it.
            m_list[ItemNumber - 1].Skipped = true;
            touch(m_list.at(ItemNumber - 1).pathNumber);
            Save(m_list.at(ItemNumber - 1).pathNumber);
        });
    }
    return gone;
}

// Gathers the paths of strFiles and of the marked entries into one list, so the user faces a
// single delete operation. The return value reflects the marked entries only; a path from strFiles
// that survives does not change it.
bool NewNameTable::DeleteSelected(qint16 Shift, const QString &strFiles)
{
    const QString member = QStringLiteral("DeleteSelected");
    QStringList deleteList;
    QList<WelkServices::FolderLinks> links;
    // It has its own guard, so a failed reading of links shows a box but does not keep the path
    // off the delete list.
    auto noteLinks = [&](const QString &p) {
        guarded(member, [&] {
            if (underProjectsRoot(p))
                links += m_services->ReadTreeLinks(p);
        });
    };
    if (!strFiles.isEmpty()) {
        for (const QString &p : strFiles.split(QChar(0))) {
            // A closing NUL yields an empty last piece: "C:\a", NUL, "C:\b", NUL splits into
            // three, and the third is dropped here.
            if (p.isEmpty())
                continue;
            noteLinks(p);
            deleteList << p;
        }
    }
    for (qint32 i = 1; i <= ListCount(); ++i) {
        const NewNames &e = m_list.at(i - 1);
        if (!e.Selected || e.Skipped)
            continue;
        guarded(member, [&] {
            const QString p = objectPath(e);
            noteLinks(p);
            deleteList << p;
        });
    }
    if (!deleteList.isEmpty())
        guarded(member, [&] { shellDelete(deleteList, Shift); });
    Vb::DoEvents();
    guarded(member, [&] {
        QList<WelkServices::FolderLinks> goneLinks;
        // After a partly successful deletion only the folders that vanished lose their back links;
        // those still on the disk keep them.
        for (const auto &fl : links) {
            if (kindAt(fl.folder) == Kind::None)
                goneLinks << fl;
        }
        if (!goneLinks.isEmpty())
            m_services->RemoveBackLinks(goneLinks);
    });
    bool result = true;
    // Second pass over the same entries, now against the disk. Entries whose object is gone are
    // unmarked and dropped. The others keep Selected, so a later call tries them again.
    for (qint32 i = 1; i <= ListCount(); ++i) {
        NewNames &e = m_list[i - 1];
        if (!e.Selected || e.Skipped)
            continue;
        guarded(member, [&] {
            if (kindAt(objectPath(e)) != Kind::None) {
                result = false;
            } else {
                e.Selected = false;
                e.Skipped = true;
                touch(e.pathNumber);
            }
        });
    }
    // One guard for each path: a folder that cannot be saved shows its box and the remaining
    // folders still get their turn.
    for (qint32 k = 1; k <= PathCount(); ++k)
        guarded(member, [&] { Save(k); });
    return result;
}

// Derives a disk name from the display name, settles clashes, makes the folder and records an
// entry only if the two names differ. Its steps are guarded, so a Vb::VbError raised in them ends
// in a box and not at the caller.
bool NewNameTable::CreateFolder(const QString &FolderName, qint32 pathNumber, QString &WinName,
                                const QString &ParentFolderPath)
{
    const QString member = QStringLiteral("CreateFolder");
    QString N = FolderName;
    QString w = N;
    // The replacement works on its argument in place, hence the copy: N must keep the display name
    // as given.
    m_services->ReplNotAllowedSymb(w);
    WinName = Vb::Trim(w);
    if (WinName.isEmpty()) {
        Boxes::MsgBox(QStringLiteral("Имя папки не содержит ни одного допустимого в MS-DOS Символа"),
                      Boxes::vbExclamation, kTitle);
        return false;
    }
    QString F;
    guarded(member, [&] { F = folderOf(pathNumber, ParentFolderPath); });
    bool go = false;
    // go stays false when CorrectNames raises, so an error ends the call like a cancel. Both N and
    // WinName may come back changed, which is why the target is built only after this step.
    guarded(member, [&] {
        QString ext;
        QString wext;
        go = CorrectNames(N, ext, WinName, wext, каталог, pathNumber, ParentFolderPath);
    });
    if (!go)
        return false;
    const QString target = m_services->PathAndSlash(F) + WinName;
    guarded(member, [&] {
        // mkdir makes one level only, so a missing parent shows up as ENOENT. errno is copied at
        // once, before another call can overwrite it.
        if (::mkdir(QFile::encodeName(WinPath::toNative(target)).constData(), 0777) != 0) {
            const int e = errno;
            Vb::raise(e == ENOENT ? Vb::errPathNotFound : e == EEXIST ? Vb::errFileAlreadyExists
                                                                      : Vb::errPathFileAccess);
        }
    });
    if (kindAt(target) != Kind::Folder)
        return false;
    // Equal names need no entry, since the disk already shows the display name. Example: a file
    // "Docs" exists and a folder "Docs" is wanted. FSOExist hands out "_Docs", that folder is
    // made, and the entry maps "_Docs" to "Docs".
    if (WinName != N) {
        guarded(member, [&] {
            qint32 pn = pathNumber;
            if (pathNumber <= 0) {
                pn = AddPath(ParentFolderPath, false);
                if (pn == 0) {
                    m_paths.append(ParentFolderPath);
                    pn = PathCount();
                }
            }
            AddItem(WinName, QString(), N, QString(), каталог, pn);
            // If this fails the box is shown, yet the folder exists by now and the answer remains
            // true.
            Save(pn);
        });
    }
    return true;
}

// With a.txt and _a.txt present, "a" and "txt" give "__a" and "txt"; the extension is never
// altered. CorrectNames passes the same variables as input and output, so the inputs must be fully
// read before the outputs are written. Nothing is reserved: the name is free only until somebody
// uses it.
void NewNameTable::GenerateFSOName(qint32 pathNumber, const QString &FileName, const QString &FileExt,
                                   QString &newFileName, QString &newFileExt, const QString &ParentFolderPath)
{
    const QString folder = m_services->PathAndSlash(pathNumber != 0 ? Path(pathNumber) : ParentFolderPath);
    const QString suffix = FileExt.isEmpty() ? QString() : u'.' + FileExt;
    QString candidate = FileName;
    while (kindAt(folder + candidate + suffix) != Kind::None)
        candidate.prepend(u'_');
    newFileName = candidate;
    newFileExt = FileExt;
}

// Asks the disk first, then the display names in the table. On true WinName and WinExt name the
// object holding the name. On false they are set only if an object of another kind is in the way,
// and then hold a free disk name; otherwise they stay as passed. NewNamesOnly or a startItemNumber
// above 0 leaves the disk out.
bool NewNameTable::FSOExist(const QString &FileName, const QString &FileExt, qint32 pathNumber,
                            const QString &ParentFolderPath, QString *WinName, QString *WinExt,
                            qint32 startItemNumber, bool NewNamesOnly, NewNameIcon IconType)
{
    QString folder;
    NewNameTable temp(m_services);
    const NewNameTable *table = this;
    qint32 tablePath = pathNumber;
    if (pathNumber > 0) {
        folder = Path(pathNumber);
    } else {
        folder = ParentFolderPath;
        // Without a path number the folder's table is loaded into a temporary one, so a mere
        // question does not register the folder here. A result of 0 means no table was loaded and
        // only the disk can answer.
        tablePath = temp.AddPath(ParentFolderPath, false);
        table = &temp;
    }
    QString P = m_services->PathAndSlash(folder) + FileName;
    if (!FileExt.isEmpty())
        P += u'.' + FileExt;
    const Kind k = kindAt(P);
    if (!NewNamesOnly && startItemNumber <= 0 && k != Kind::None) {
        bool taken = false;
        // An FTP folder is a ".url" file on the disk, so it clashes with files and not with
        // folders.
        if (IconType == файл || IconType == FTP_каталог)
            taken = k == Kind::File;
        else if (IconType == каталог)
            taken = k == Kind::Folder;
        if (taken) {
            if (WinName)
                *WinName = FileName;
            if (WinExt)
                *WinExt = FileExt;
            return true;
        }
        // An object of the other kind does not take the display name, but it does occupy the disk
        // name. The caller therefore gets a free one: a folder "a" in the way of a file "a" gives
        // "_a".
        QString w;
        QString x;
        GenerateFSOName(pathNumber, FileName, FileExt, w, x, ParentFolderPath);
        if (WinName)
            *WinName = w;
        if (WinExt)
            *WinExt = x;
        return false;
    }
    if (tablePath == 0)
        return false;
    // The caller's item numbers mean nothing in the temporary table, so there the search starts at
    // the first entry.
    qint32 start = pathNumber > 0 ? startItemNumber : 0;
    QString w;
    QString x;
    if (!table->FindWinName(w, x, qint16(tablePath), qint16(IconType), FileName, FileExt, start))
        return false;
    if (WinName)
        *WinName = w;
    if (WinExt)
        *WinExt = x;
    return true;
}

// A folder has no separate extension; a dot belongs to FolderName, as in "Docs.old".
bool NewNameTable::FolderExist(const QString &FolderName, qint32 pathNumber, const QString &ParentFolderPath,
                               QString *WinName, qint32 startItemNumber, bool NewNamesOnly)
{
    QString ext;
    return FSOExist(FolderName, QString(), pathNumber, ParentFolderPath, WinName, &ext, startItemNumber,
                    NewNamesOnly, каталог);
}

// Entries are matched by kind, so a ".url" name needs a second search among the FTP folders; the
// first one would miss an entry stored under that kind.
bool NewNameTable::FileExist(const QString &FileName, const QString &FileExt, qint32 pathNumber,
                             const QString &ParentFolderPath, QString *WinName, QString *WinExt,
                             qint32 startItemNumber, bool NewNamesOnly)
{
    if (FSOExist(FileName, FileExt, pathNumber, ParentFolderPath, WinName, WinExt, startItemNumber, NewNamesOnly, файл))
        return true;
    return Vb::TextEquals(FileExt, QStringLiteral("url"))
           && FSOExist(FileName, FileExt, pathNumber, ParentFolderPath, WinName, WinExt, startItemNumber,
                       NewNamesOnly, FTP_каталог);
}

// Each round looks the name up, makes sure the disk name is free and, on a clash, asks the user. A
// newly typed name goes through the same checks, so the loop ends only with an accepted answer or
// a cancel.
bool NewNameTable::CorrectNames(QString &FileName, QString &FileExtension, QString &WinName, QString &WinExtension,
                                NewNameIcon IconType, qint32 pathNumber, const QString &ParentFolderPath)
{
    for (;;) {
        const bool taken = IconType == каталог
                               ? FolderExist(FileName, pathNumber, ParentFolderPath, &WinName, 0, false)
                               : FileExist(FileName, FileExtension, pathNumber, ParentFolderPath, &WinName,
                                           &WinExtension, 0, false);
        const QString folder = m_services->PathAndSlash(folderOf(pathNumber, ParentFolderPath));
        QString E = folder + WinName;
        if (IconType != каталог && !WinExtension.isEmpty())
            E += u'.' + WinExtension;
        // E was built before this call and keeps pointing at the existing object, which the dialog
        // has to show, while WinName moves on to a free name. For an existing a.txt, E ends in
        // "a.txt" and WinName becomes "_a".
        if (kindAt(E) != Kind::None)
            GenerateFSOName(pathNumber, WinName, WinExtension, WinName, WinExtension, ParentFolderPath);
        if (!taken)
            return true;
        switch (AskNameClash(E, FileName, FO_DLG_result::Переименовать)) {
        case FO_DLG_result::Заменить:
            return true;
        case FO_DLG_result::Дублировать_имя:
            GenerateFSOName(pathNumber, WinName, WinExtension, WinName, WinExtension, ParentFolderPath);
            return true;
        case FO_DLG_result::Переименовать: {
            QString name = FileName;
            QString ext = IconType == каталог ? QString() : FileExtension;
            QString icon = folder + WinName;
            if (IconType != каталог && !WinExtension.isEmpty())
                icon += u'.' + WinExtension;
            // The dialog edits copies, so giving up here leaves FileName and FileExtension as they
            // were.
            if (!m_services->InputFileName(name, ext, icon))
                return false;
            FileName = name;
            QString w = name;
            WinName = m_services->ReplNotAllowedSymb(w);
            if (IconType != каталог) {
                FileExtension = ext;
                QString x = ext;
                WinExtension = m_services->ReplNotAllowedSymb(x);
            }
            // This continues the outer loop, so the new name is tested before it is accepted.
            continue;
        }
        default:
            return false;
        }
    }
}

// Works on an entry (ItemNumber 1 or more) or on a bare object given by Path, WinName and WinExt.
// The names are settled first, then the disk is changed, then the table. The parameters carry
// results back; an entry's own path and disk name replace what was passed. A failed disk rename is
// raised to the caller, not returned as false.
bool NewNameTable::Rename(qint32 &ItemNumber, QString &Path, QString &WinName, QString &WinExt, QString &NewName,
                          QString &NewExt)
{
    qint32 kind = файл;
    qint32 pn = 0;
    NewNames entry;
    if (ItemNumber < 1) {
        QString O = m_services->PathAndSlash(Path) + WinName;
        if (!WinExt.isEmpty())
            O += u'.' + WinExt;
        const Kind k = kindAt(O);
        if (k == Kind::None)
            return false;
        // With no entry the kind is read from the disk: folder, FTP folder or plain file.
        kind = k == Kind::Folder ? каталог : (m_services->isFTPCloseFold(O) ? FTP_каталог : файл);
    } else {
        entry = Listitems(ItemNumber);
        WinName = entry.WinName;
        WinExt = entry.WinExtension;
        kind = entry.IconType;
        pn = entry.pathNumber;
        // The parameter Path hides the member function, hence this->.
        Path = this->Path(pn);
    }
    const QString oldName = WinName;
    const QString oldExt = WinExt;

    // The wanted name is already the disk name, letter case included, so nothing is renamed. An
    // entry has become superfluous: if a.txt was displayed as b.txt and is now to be called a.txt,
    // the entry is dropped.
    if (NewName == WinName && NewExt == WinExt) {
        if (ItemNumber >= 1) {
            m_list[ItemNumber - 1].Skipped = true;
            touch(pn);
            Save(pn);
        }
        return true;
    }
    QString w = NewName;
    WinName = Vb::Trim(m_services->ReplNotAllowedSymb(w));
    QString x = NewExt;
    WinExt = Vb::Trim(m_services->ReplNotAllowedSymb(x));

    // A new disk name that differs only in letter case names the object itself: no clash.
    const bool sameObject = Vb::TextEquals(WinName, oldName) && Vb::TextEquals(WinExt, oldExt);
    if (!sameObject && !CorrectNames(NewName, NewExt, WinName, WinExt, NewNameIcon(kind), pn, Path)) {
        // CorrectNames may have changed these names before the user gave up, so each is put back:
        // the display name from the entry or, without one, from the disk name.
        WinName = oldName;
        WinExt = oldExt;
        if (ItemNumber >= 1) {
            NewName = entry.NewName;
            NewExt = entry.NewExtension;
        } else {
            NewName = oldName;
            NewExt = oldExt;
        }
        return false;
    }
    QString n1 = NewName;
    QString e1 = NewExt;
    // An entry is needed when the display name holds characters the disk does not allow or differs
    // from the disk name. A file renamed to a free "b.txt" needs none; one stored as "_b.txt"
    // because "b.txt" was taken does.
    const bool needed = m_services->ReplNotAllowedSymb(n1) != NewName || m_services->ReplNotAllowedSymb(e1) != NewExt
                        || WinName != NewName || WinExt != NewExt;

    // The object gets its new disk name first; the table follows only when that succeeded.
    if (!sameObject) {
        QString from = m_services->PathAndSlash(Path) + oldName;
        if (!oldExt.isEmpty())
            from += u'.' + oldExt;
        // The source is a full path, the target a bare name: the object stays in its folder.
        QString to = WinName;
        if (!WinExt.isEmpty())
            to += u'.' + WinExt;
        const FileOperation::Result r = FileOperation(FileOperation::FO_RENAME, {from}, {to}).run();
        if (!r.ok()) {
            WinName = oldName;
            WinExt = oldExt;
            // value(0) yields a default item when the list is empty, so this works even without
            // item results. A missing source has its own error; any other failure is reported as
            // an existing file.
            const FileOperation::ItemResult item = r.items.value(0);
            Vb::raise(item.outcome == FileOperation::Outcome::SourceMissing ? Vb::errFileNotFound
                                                                              : Vb::errFileAlreadyExists,
                      item.message, QStringLiteral("NewNameTable.Rename"));
        }
    }

    if (ItemNumber >= 1) {
        NewNames &e = m_list[ItemNumber - 1];
        if (needed) {
            e.WinName = WinName;
            e.WinExtension = WinExt;
            e.NewName = NewName;
            e.NewExtension = NewExt;
            // An entry dropped earlier comes back into use once it has a name to record.
            e.Skipped = false;
        } else {
            e.Skipped = true;
        }
        touch(pn);
        Save(pn);
    } else if (needed) {
        const qint32 folder = registerFolder(Path);
        // ItemNumber returns the number of the new entry, so the caller can go on with it.
        ItemNumber = AddItem(WinName, WinExt, NewName, NewExt, qint16(kind), folder);
        Save(folder);
    }
    return true;
}

bool NewNameTable::CreateWinFolder(const QString &Path, QString *msgErr)
{
    const QString p = Vb::Trim(Path);
    if (kindAt(p) == Kind::Folder)
        return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QByteArray native = QFile::encodeName(WinPath::toNative(p));
        if (::mkdir(native.constData(), 0777) == 0)
            return true;
        const int e = errno;
        if (e == ENOENT && attempt == 0) {
            QString copy = p;
            const QString parent = m_services->Dir_parent(copy);
            // A parent that is empty or equal to the path ends the climb; without this test the
            // recursion would have no end at the root.
            if (parent.isEmpty() || parent == copy)
                return false;
            // The parent is created with nullptr, so msgErr is filled only for an error at this
            // level.
            if (!CreateWinFolder(parent, nullptr))
                return false;
            continue;
        }
        const int n = e == ENOENT ? Vb::errPathNotFound
                      : e == EACCES || e == EPERM || e == EROFS ? Vb::errPermissionDenied
                      : e == EEXIST ? Vb::errFileAlreadyExists
                                    : Vb::errPathFileAccess;
        if (msgErr)
            *msgErr = QStringLiteral("Ошибка при создании папки ") + p + u'\n' + QStringLiteral("Ошибка № ")
                      + QString::number(n) + QStringLiteral(" в модуле CreateWinFolder ") + u'\n'
                      + Vb::errorDescription(n);
        return false;
    }
    return false;
}
