/*
 * Packs the selected rows of file panel 1 or 4 into a new archive by running an external program.
 * Arc is the entry and turns a raised VbError into a message; run takes the passes in a fixed
 * order, and a pass that fails ends the command. Places, Objects and Archive carry the results
 * forward, so a later pass relies on fields filled by an earlier one. When the source is merged
 * from several folders, its objects are first copied to a staging folder, which then becomes the
 * packer's working folder. Only after the packer has succeeded is the archive's path kept and its
 * panel listed again.
 */
#include "Tovrel/archives/windows/ArcPacker.h"

#include "Tovrel/archives/ArchiverCommand.h"
#include "Tovrel/archives/ArchiverTable.h"
#include "Tovrel/archives/ArcPanelObjects.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/FileOperation.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/ListViewModel.h"
#include "Platform/Process/Process.h"
#include "Quenta/cQuenta.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QListView>
#include <QFileInfo>

namespace {

// The leading space belongs to the text. collectObjects compares the type column with it exactly,
// and on a mismatch the whole text would be joined to the file name as an extension.
const QString kNoExtension = QStringLiteral(" ?файл без расширения");

bool folderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(WinPath::toNative(path)).isDir();
}

bool fileExists(const QString &path)
{
    // True for a folder as well as a file, so a folder bearing the archive's name also makes
    // askArchiveName pick another one.
    return !path.isEmpty() && QFileInfo::exists(WinPath::toNative(path));
}

// The first existing folder of the collection and its 1-based position (0 when none).
QString firstExistingFolder(const QStringList &folders, int &position)
{
    // With a missing first folder and an existing second one, position becomes 2. When nothing is
    // found position is left as passed, so the caller must start it at 0.
    for (int i = 0; i < folders.size(); ++i)
        if (folderExists(folders.at(i))) {
            position = i + 1;
            return folders.at(i);
        }
    return {};
}

QString join(const QString &folder, const QString &name)
{
    return cQuenta::instance().PathAndSlash(folder) + name;
}

// A row that lacks the sub-item reads as empty text, which Vb::Val turns into 0: no display-name
// record, no alternative folder.
QString subItem(Forms::ListItem *item, int j)
{
    try {
        return item->SubItems(j);
    } catch (const Vb::VbError &) {
        return {};
    }
}

// Restores the normal pointer on every way out.
struct WaitPointer {
    ArcPackHost &host;
    explicit WaitPointer(ArcPackHost &h) : host(h) { host.setWaitPointer(true); }
    ~WaitPointer() { host.setWaitPointer(false); }
};

// A program file that a search passing over hidden and system files finds.
bool visibleProgram(const QString &program)
{
    const QString native = Proc::resolveProgram(program);
    if (native.isEmpty())
        return false;
    const int attributes = Files::nativeAttributes(native);
    // A negative value means the attributes could not be read, and the program then counts as not
    // found.
    return attributes >= 0 && !(attributes & (Files::vbHidden | Files::vbSystem));
}

} // namespace

// The name and the flags go in as the dialog's starting values and come back through the same
// references. The flags change only after OK; the name is cleared on Cancel and on failure, so an
// empty name also tells the caller to stop.
int InputNameAndFlags(QString &name, int &selfExtracting, int &deleteSources, const QString &iconFile,
                      const QString &caption, const QString &prompt)
{
    try {
        const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmInputNameAndFlags"),
                                                 {{QStringLiteral("name"), name},
                                                  {QStringLiteral("selfExtracting"), selfExtracting},
                                                  {QStringLiteral("deleteSources"), deleteSources},
                                                  {QStringLiteral("iconFile"), iconFile},
                                                  {QStringLiteral("caption"), caption},
                                                  {QStringLiteral("prompt"), prompt}});
        if (answer.value(QStringLiteral("OKFlag")).toBool()) {
            name = answer.value(QStringLiteral("name")).toString();
            // The value passed in is the default, so an answer without this flag leaves it as it
            // was.
            selfExtracting = answer.value(QStringLiteral("selfExtracting"), selfExtracting).toInt();
            deleteSources = answer.value(QStringLiteral("deleteSources"), deleteSources).toInt();
            return 1;
        }
        name.clear();
        return -1;
    } catch (const Vb::VbError &e) {
        Boxes::msgError(e.number(), QStringLiteral("InputNameAndFlags "), e.description());
        name.clear();
        return 0;
    }
}

// Walks the tree depth first and appends to list without clearing it, so several calls can build
// one list. For base C:\Docs and folder Sub, the file C:\Docs\Sub\In\a.txt is appended as
// Sub\In\a.txt. A root that is not a folder adds nothing, which lets collectObjects try places
// where the folder may be absent.
void ArcPacker::Concat_rel(const QString &folder, const QString &base, QStringList &list)
{
    const QString root = base.isEmpty() || base.endsWith(u'\\') ? base + folder : base + u'\\' + folder;
    // Matches "D:" but not "D:\", which has three characters and keeps relative entries.
    const bool bareDrive = base.size() == 2 && base.endsWith(u':');
    const QString nativeRoot = WinPath::toNative(root);
    if (!QFileInfo(nativeRoot).isDir())
        return;
    auto relative = [&](const QString &rel) { return bareDrive ? join(base, rel) : rel; };
    std::function<void(const QString &, const QString &)> walk = [&](const QString &native, const QString &rel) {
        const QDir dir(native);
        // Hidden and System must be asked for, as QDir otherwise leaves such entries out. The
        // emptiness test below uses the same flags, so a folder holding only hidden files is
        // walked and not listed as empty.
        const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden
                                                            | QDir::System,
                                                        QDir::Name | QDir::DirsLast);
        for (const QFileInfo &fi : entries) {
            const QString childRel = rel + u'\\' + fi.fileName();
            // A link to a folder is not entered, which keeps the walk from circling through a link
            // to a parent. It is no file either, so it is left out of the list.
            if (fi.isDir() && !fi.isSymLink()) {
                // An empty sub-folder is listed by its own path, since no file path would bring it
                // into the archive. The test is made on children only: an empty top folder appends
                // nothing.
                if (QDir(fi.filePath()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
                    list << relative(childRel);
                else
                    walk(fi.filePath(), childRel);
            } else if (fi.isFile()) {
                list << relative(childRel);
            }
        }
    };
    walk(nativeRoot, folder);
}

int ArcPacker::SelectItemByNameAndType(Forms::ListView *list, const QString &name, const QString &type, int index)
{
    if (!list)
        return 0;
    const QString wanted = type.isEmpty() ? kNoExtension : type;
    for (Forms::ListItem *item : list->ListItems()) {
        // The name must match in case, the type need not.
        if (item->Text() != name || subItem(item, 1).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        // Rows can share a name and type, and the index tells them apart. A row without a record
        // reads as 0 here, which agrees with the 0 nnFindPair gives when it finds none.
        if (index != -1 && int(Vb::Val(subItem(item, 6))) != index)
            continue;
        list->setSelectedItem(item);
        item->setSelected(true);
        item->EnsureVisible();
        return item->Index();
    }
    return 0;
}

bool ArcPacker::Arc(int kind, bool samePanel)
{
    try {
        return run(kind, samePanel);
    } catch (const Vb::VbError &e) {
        // The unwinding of run has already destroyed its WaitPointer, so this box appears with the
        // normal pointer.
        Boxes::moduleError(QStringLiteral("Arc"), e.number(), e.description());
        return false;
    }
}

bool ArcPacker::run(int kind, bool samePanel)
{
    const ArchiverRecord &rec = m_table.record(kind);
    if (!packerInstalled(rec, kind))
        return false;
    WaitPointer pointer(m_host);
    Places pl;
    if (!choosePlaces(samePanel, pl))
        return false;
    const QString temp = ArcPanelObjects::tempFolder();
    const QString staging = join(temp, QStringLiteral("Copy"));
    // The staging folder has to be emptied and created before the copy below writes into it.
    if (pl.merged)
        prepareStaging(temp, staging);
    // Collecting deselects the rows, so it can be done only once per command; everything later
    // passes need from the selection must be in obj.
    Objects obj = collectObjects(pl);
    if (pl.merged && !obj.copyList.isEmpty()) {
        // The flag lets the copy create needed folders without asking. An unmerged source leaves
        // copyList empty and is packed in place.
        FileOperation copy(FileOperation::FO_COPY, obj.copyList, {staging}, FileOperation::FOF_NOCONFIRMMKDIR);
        // An archive missing some of the files chosen is no archive of them.
        if (!copy.run().ok()) {
            Boxes::MsgBox(QStringLiteral("При создании архива произошла ошибка"), Boxes::vbCritical);
            return false;
        }
    }
    // collectObjects leaves the name of the last file or folder row, which suits a single object
    // only. For several, the name offered comes from the source folder.
    if (obj.packed > 1)
        obj.defaultName = cQuenta::instance().FileTitle(pl.source);

    // Without a self-extracting key the box is shown disabled (4). As askArchiveName accepts only
    // 1 as checked, the result is then an ordinary archive.
    int selfExtracting = rec.SFXKey.trimmed().isEmpty() ? 4 : 0;
    if (!packerVisible(rec, kind))
        return false;
    // Reached with nothing to pack when no row was selected or all of them were of the skipped
    // kinds; the user is not asked for a name.
    if (obj.entries.isEmpty())
        return false;
    Archive a;
    if (!askArchiveName(kind, pl.dest, obj.defaultName, selfExtracting, a))
        return false;
    // The entries are relative to the working folder, so it must be the folder that really holds
    // them: the staging folder for a merged source, the source folder otherwise.
    if (!pack(rec, kind, pl.merged ? staging : pl.source, obj.entries, a))
        return false;
    // Set only after success, so a failed command leaves the path of the previous archive.
    m_lastArchive = a.path;
    showArchive(samePanel, pl, staging, a);
    return true;
}

// No packer of the kind installed (the system has none for RAR): the program the settings would
// take and where it is looked for.
bool ArcPacker::packerInstalled(const ArchiverRecord &rec, int kind) const
{
    if (rec.PackPath.trimmed().isEmpty()) {
        Boxes::MsgBox(QStringLiteral("Программа ") + ArchiverTable::packerProgram(kind) +
                          QStringLiteral(", необходимая для создания архива, не найдена ни в папке ") + m_host.programFolder() +
                          QStringLiteral(", ни в папках поиска программ (PATH). Создание архива в формате ") +
                          ArchiverTable::extensionOfKind(kind).toUpper() + QStringLiteral(" невозможно!"),
                      Boxes::vbCritical);
        return false;
    }
    // Here a path is set but leads to no program, so the message names that path and not the
    // kind's default program.
    if (Proc::resolveProgram(rec.PackPath).isEmpty()) {
        Boxes::MsgBox(QStringLiteral("Не найден файл ") + u'\n' + rec.PackPath + u',' + u'\n'
                          + QStringLiteral("необходимый для упаковки архива"),
                      Boxes::vbCritical);
        return false;
    }
    return true;
}

bool ArcPacker::choosePlaces(bool samePanel, Places &pl) const
{
    QString firstAlt[5];
    // Fills pl.noted for both panels as a side effect: the 1-based position of the first
    // alternative folder that exists. The resets below put it back to 0 where the panel's own
    // folder is used.
    for (int p : {1, 4})
        firstAlt[p] = firstExistingFolder(m_host.panelAltFolders(p), pl.noted[p]);

    const int s = m_host.currentPanel();
    if (s != 1 && s != 4) {
        Boxes::MsgBox(QStringLiteral("Создание архива из файлов в панели №") + QString::number(s)
                          + QStringLiteral(" не реализовано!"),
                      Boxes::vbInformation);
        return false;
    }
    pl.s = s;
    pl.o = s == 1 ? 4 : 1;

    // Tries the panel's own folder, then its alternative path, then its first existing alternative
    // folder. If none exists the own path is returned all the same, and own is then true as well.
    auto folderOf = [&](int p, bool &own) {
        own = false;
        const QString path = m_host.panelFolder(p);
        if (folderExists(path)) {
            own = true;
            return path;
        }
        if (folderExists(m_host.panelAltPath(p)))
            return m_host.panelAltPath(p);
        if (!firstAlt[p].isEmpty())
            return firstAlt[p];
        own = true;
        return path;
    };
    bool sourceOwn = false;
    pl.source = folderOf(s, sourceOwn);
    // The archive will lie in the panel's own folder, so its new row must be looked for under
    // number 0 and not under an alternative folder's.
    if (sourceOwn && samePanel)
        pl.noted[s] = 0;
    pl.altPath = m_host.panelAltPath(s);
    pl.altFolders = m_host.panelAltFolders(s);
    // Merging needs the panel's own folder on disk together with an alternative path that exists
    // or a non-empty list of alternative folders.
    pl.merged = folderExists(m_host.panelFolder(s)) && (folderExists(pl.altPath) || !pl.altFolders.isEmpty());

    if (samePanel) {
        pl.dest = pl.source;
    } else {
        // With the right panel hidden there is no destination to show, and the command ends
        // without a message.
        if (s == 1 && !m_host.rightPanelShown())
            return false;
        bool destOwn = false;
        pl.dest = folderOf(pl.o, destOwn);
        if (destOwn)
            pl.noted[pl.o] = 0;
    }
    // "C:\Docs\" becomes "C:\Docs". The size test keeps a lone backslash from turning into an
    // empty path.
    if (pl.dest.size() > 1 && pl.dest.endsWith(u'\\'))
        pl.dest.chop(1);
    return true;
}

// A merged source is copied together into the staging folder first.
void ArcPacker::prepareStaging(const QString &temp, const QString &staging)
{
    // Removes what a command that ended before showArchive left behind.
    if (folderExists(staging))
        cQuenta::instance().Del_Folder(staging);
    Vb::DoEvents();
    // mkpath also succeeds for a folder that already exists, so neither call needs a check first.
    QDir().mkpath(WinPath::toNative(temp));
    Vb::DoEvents();
    QDir().mkpath(WinPath::toNative(staging));
    Vb::DoEvents();
}

// The selected rows of the source panel, each deselected: what the packer lists and, for a
// merged source, what is copied to the staging folder.
ArcPacker::Objects ArcPacker::collectObjects(const Places &pl)
{
    const int s = pl.s;
    const QString &source = pl.source, &altPath = pl.altPath;
    const QStringList &altFolders = pl.altFolders;
    const bool merged = pl.merged;
    Objects obj;
    QStringList &entries = obj.entries, &copyList = obj.copyList;
    Forms::ListView *list = m_host.panelList(s);
    // A panel without a list counts as empty, and run then ends on the empty entries.
    const int count = list ? list->ListItems().Count() : 0;
    for (int i = 1; i <= count; ++i) {
        Forms::ListItem *item = list->ListItems().Item(i);
        if (!item->Selected())
            continue;
        // Done before the icon is looked at, so rows that are skipped below lose their selection
        // too.
        item->setSelected(false);
        const int nn = int(Vb::Val(subItem(item, 6)));
        QString diskName = item->Text();
        QString diskExt;
        // A row with a display-name record shows a text that may differ from the name on disk, and
        // the packer needs the latter. The shown text is kept for the suggested archive name.
        if (nn > 0) {
            diskName = m_host.nnWinName(s, nn);
            diskExt = m_host.nnWinExtension(s, nn);
        }
        const QString shown = item->Text();
        // Sub-item 5 is a 1-based position among the alternative folders: 2 reads
        // altFolders.value(1), and 0 means the source folder. value gives an empty string past the
        // end, and a non-empty alternative path takes precedence over the list.
        const int alt = int(Vb::Val(subItem(item, 5)));
        QString itemFolder = source;
        if (merged && alt > 0)
            itemFolder = !altPath.isEmpty() ? altPath : altFolders.value(alt - 1);
        const QString icon = item->Icon();
        static const QStringList skipped = {QStringLiteral("Work"), QStringLiteral("DirUp"), QStringLiteral("Root"),
                                            QStringLiteral("PTree"), QStringLiteral("Relative")};
        if (skipped.contains(icon))
            continue;
        if (icon == QLatin1String("CloseFold") || icon == QLatin1String("CloseFoldHidden")) {
            // Counts rows, not files: one folder with fifty files is still 1, so the folder's own
            // name stays the suggestion.
            ++obj.packed;
            obj.defaultName = shown;
            const QString entry = diskName;
            // A folder becomes the list of its files, found in one place here. The merged cases
            // below also note what has to be copied.
            if (!merged) {
                Concat_rel(entry, source, entries);
            } else if (alt > 0) {
                Concat_rel(entry, itemFolder, entries);
                copyList << join(itemFolder, entry) + QStringLiteral("*.*");
            } else {
                // A row with number 0 in a merged panel may stand for a folder present in several
                // places, so each of them is searched, the source last. An existing alternative
                // path is used in place of the list. The same relative path can turn up more than
                // once, hence the removal of duplicates at the end.
                if (folderExists(altPath)) {
                    Concat_rel(entry, altPath, entries);
                    copyList << join(altPath, entry) + QStringLiteral("*.*");
                } else {
                    for (const QString &f : altFolders)
                        if (folderExists(f)) {
                            Concat_rel(entry, f, entries);
                            copyList << join(f, entry) + QStringLiteral("*.*");
                        }
                }
                Concat_rel(entry, source, entries);
                copyList << join(source, entry) + QStringLiteral("*.*");
            }
        } else if (icon == QLatin1String("Package") || icon == QLatin1String("Plans")) {
            // The row's tag, not its text, is the path handed to the packer.
            const QString entry = item->Tag().toString();
            ++obj.packed;
            entries << entry;
            if (merged)
                copyList << join(itemFolder, entry);
        } else {
            QString ext;
            // The record's extension comes first, then the fixed one for FTP folder rows, then the
            // type column. The no-extension text leaves ext empty.
            if (nn > 0)
                ext = diskExt;
            else if (icon == QLatin1String("FTP_CloseFold"))
                ext = QStringLiteral(".url");
            else if (subItem(item, 1) != kNoExtension)
                ext = subItem(item, 1);
            // Gives both spellings one form: "txt" and ".txt" each turn the name "a" into "a.txt".
            if (!ext.isEmpty() && !ext.startsWith(u'.'))
                ext.prepend(u'.');
            const QString entry = diskName + ext;
            obj.defaultName = shown;
            ++obj.packed;
            entries << entry;
            if (merged)
                copyList << join(itemFolder, entry);
        }
    }
    // Duplicates (a folder merged from several places) are packed once.
    entries.removeDuplicates();
    return obj;
}

// The packer once more, as a search that passes over hidden and system files finds it, or the
// kind's packer in the program folder; the command line keeps PackPath.
bool ArcPacker::packerVisible(const ArchiverRecord &rec, int kind) const
{
    if (visibleProgram(rec.PackPath) || visibleProgram(join(m_host.programFolder(), ArchiverTable::packerProgram(kind))))
        return true;
    Boxes::MsgBox(QStringLiteral("В папке ") + m_host.programFolder() + QStringLiteral(" отсутствует файл ") +
                      ArchiverTable::packerProgram(kind) + QStringLiteral(", необходимый для создания архива. Создание архива в формате ") +
                      ArchiverTable::extensionOfKind(kind).toUpper() + QStringLiteral(" невозможно!"),
                  Boxes::vbCritical);
    return false;
}

// The name the user types, and the name on disk that no file of the destination has yet.
bool ArcPacker::askArchiveName(int kind, const QString &dest, const QString &defaultName, int selfExtracting, Archive &a)
{
    const QString kindExt = u'.' + ArchiverTable::extensionOfKind(kind);
    a.typed = defaultName;
    // Shows the box for deleting the sources unchecked and disabled.
    int deleteSources = 4;
    const int answer = InputNameAndFlags(a.typed, selfExtracting, deleteSources, {},
                                         QStringLiteral("Создание ") + kindExt.right(3) + QStringLiteral(" - архива"),
                                         QStringLiteral("Введите имя архива"));
    // An OK with an empty name stops the command just as Cancel does.
    if (a.typed.isEmpty() || answer == -1 || answer == 0)
        return false;
    // typed stays as the user wrote it, for display; only diskName is altered from here on.
    // showArchive compares the two to decide whether a display-name record is needed.
    a.diskName = a.typed;
    cQuenta::instance().ReplNotAllowedSymb(a.diskName);
    if (a.diskName.isEmpty())
        return false;
    a.sfx = selfExtracting == 1;
    a.ext = a.sfx ? QStringLiteral(".exe") : kindExt;
    // If Docs.zip and _Docs.zip exist, the new file becomes __Docs.zip while typed remains Docs.
    // Each turn lengthens the name, so a free one is reached.
    while (fileExists(join(dest, a.diskName + a.ext)))
        a.diskName.prepend(u'_');
    a.dest = dest;
    a.path = join(dest, a.diskName + a.ext);
    return true;
}

bool ArcPacker::pack(const ArchiverRecord &rec, int kind, const QString &working, const QStringList &entries,
                     const Archive &a)
{
    m_host.setStatusText(QStringLiteral("Упаковка архива"));
    // For kind 3 the packer's window opens normally; for the others it is shown without taking the
    // focus.
    ArchiverCommand command = ArchiverCommand::pack(rec, a.sfx, a.path, entries, working,
                                                          kind == 3 ? Proc::SW_SHOWNORMAL : Proc::SW_SHOWNOACTIVATE);
    // Must be set before run, as the exit codes that count as success depend on the kind.
    command.successCodes = ArchiverCommand::successCodesOf(kind);
    // An accepted exit code is not enough: the archive must also be on disk. The callback tells
    // the command whether the main window has gone.
    if (!command.run([this] { return m_host.mainWindowGone(); }) || !fileExists(a.path)) {
        Boxes::MsgBox(QStringLiteral("При создании архива произошла ошибка"), Boxes::vbCritical);
        return false;
    }
    return true;
}

// The staging folder goes, the archive gets its typed name, and the panel that shows it is
// listed again with the archive selected.
void ArcPacker::showArchive(bool samePanel, const Places &pl, const QString &staging, const Archive &a)
{
    // Each step on its own: a failing one is reported and the next runs.
    auto step = [](const std::function<void()> &run) {
        // The archive exists by now, so a VbError in a step is shown but Arc still returns true.
        try {
            run();
        } catch (const Vb::VbError &e) {
            Boxes::moduleError(QStringLiteral("Arc"), e.number(), e.description());
        }
    };
    if (pl.merged)
        step([&] { cQuenta::instance().Del_Folder(staging); });

    // The record functions and the type column take the extension without its dot: ".zip" becomes
    // "zip".
    const QString extNoDot = a.ext.mid(1);
    // Comes before the relisting, because relist looks this record up to tell the new row from
    // others of the same name.
    if (a.diskName != a.typed)
        step([&] { m_host.nnAppendRecord(a.dest, a.diskName, extNoDot, a.typed, extNoDot, 0); });

    // The panel is listed first, since the archive has no row before that. The old selected row is
    // then cleared, so that the archive's row takes its place.
    auto relist = [&](int p) {
        m_host.relist(p);
        Forms::ListView *l = m_host.panelList(p);
        if (!l)
            return;
        if (Forms::ListItem *sel = l->SelectedItem())
            sel->setSelected(false);
        const int k = m_host.nnFindPair(p, a.typed, extNoDot, a.diskName, extNoDot, pl.noted[p]);
        SelectItemByNameAndType(l, a.typed, extNoDot, k);
    };
    if (samePanel) {
        step([&] { relist(pl.s); });
    } else {
        step([&] { relist(pl.o); });
        // Both panels show the same folder, so the source panel would lack the new archive unless
        // listed again too.
        if (m_host.panelFolder(1) == m_host.panelFolder(4))
            step([&] { relist(pl.s); });
        // The source panel's focused row, deselected while it was packed, is selected again.
        if (Forms::ListView *l = m_host.panelList(pl.s))
            if (Forms::ListItem *focused = l->model()->itemOf(l->iconView()->selectionModel()->currentIndex()))
                focused->setSelected(true);
    }
}
