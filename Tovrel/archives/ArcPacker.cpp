/*
 * Packs the rows selected in panel 1 or 4 into a new archive by running an external packer
 * program. Arc catches the errors of run, which settles the source and destination folders, turns
 * the selected rows into names relative to the source, asks for the archive's name and starts the
 * command. When the source panel merges its own folder with alternative ones, the chosen files are
 * first copied to a staging folder and packed from there, under the same relative names.
 * Afterwards the new archive is listed and selected in the panel that received it.
 */
#include "Tovrel/archives/ArcPacker.h"

#include "Tovrel/archives/ArchiverCommand.h"
#include "Tovrel/archives/ArchiverTable.h"
#include "Tovrel/archives/PanelArchives.h"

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

// The type column's text for a file without an extension. It is compared as a whole, leading space
// included, and a text that differs would be appended to the file's name as its extension.
const QString kNoExtension = QStringLiteral(" ?файл без расширения");

bool folderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(WinPath::toNative(path)).isDir();
}

// True for a folder of that name too, so the search for a free archive name in run steps past
// folders as well as files.
bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(WinPath::toNative(path));
}

// The first existing folder of the collection and its 1-based position (0 when none).
QString firstExistingFolder(const QStringList &folders, int &position)
{
    for (int i = 0; i < folders.size(); ++i)
        if (folderExists(folders.at(i))) {
            // Counted from 1, so that 0 stays free for "none": with a missing first folder and an
            // existing second one the position is 2.
            position = i + 1;
            return folders.at(i);
        }
    // The position is left as the caller set it, which is why run starts its array with zeros.
    return {};
}

QString join(const QString &folder, const QString &name)
{
    return cQuenta::instance().PathAndSlash(folder) + name;
}

QString subItem(Forms::ListItem *item, int j)
{
    // A column the row does not have reads as an empty text, instead of the error ending the whole
    // packing.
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
    // A negative value means there are no attributes to judge by, and the program counts as not
    // found.
    return attributes >= 0 && !(attributes & (Files::vbHidden | Files::vbSystem));
}

} // namespace

// Returns 1 when the dialog was confirmed, -1 when it was closed otherwise and 0 after an error,
// which is reported here. The name is cleared in the last two cases, while the two flags change
// only on 1.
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
            // An answer without this key keeps the value that was passed in.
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

// Appends the files below the folder to the list, as paths that start with the folder's name. With
// base C:\Src and folder Doc, holding a.txt and an empty Sub, it adds Doc\a.txt and Doc\Sub: an
// empty subfolder is named itself, since no file would bring it into the archive. A folder that
// does not exist adds nothing, so callers may try several bases in turn.
void ArcPacker::Concat_rel(const QString &folder, const QString &base, QStringList &list)
{
    const QString root = base.isEmpty() || base.endsWith(u'\\') ? base + folder : base + u'\\' + folder;
    // For a base such as C: the names get the drive in front; for other bases they stay relative.
    const bool bareDrive = base.size() == 2 && base.endsWith(u':');
    const QString nativeRoot = WinPath::toNative(root);
    if (!QFileInfo(nativeRoot).isDir())
        return;
    auto relative = [&](const QString &rel) { return bareDrive ? join(base, rel) : rel; };
    // A std::function, because the lambda has to call itself for the subfolders.
    std::function<void(const QString &, const QString &)> walk = [&](const QString &native, const QString &rel) {
        const QDir dir(native);
        // Hidden and system entries are asked for explicitly, since QDir would otherwise leave
        // them out and the archive would lack them without a word. In each folder the files come
        // before the subfolders.
        const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden
                                                            | QDir::System,
                                                        QDir::Name | QDir::DirsLast);
        for (const QFileInfo &fi : entries) {
            const QString childRel = rel + u'\\' + fi.fileName();
            // A link to a folder is not entered, so links that form a loop cannot keep the walk
            // going for ever. It fails the isFile test below as well and is left out, while a link
            // to a file is listed.
            if (fi.isDir() && !fi.isSymLink()) {
                // The filter covers the same hidden and system entries as the listing above;
                // otherwise a folder with nothing but hidden files would be listed as empty and
                // its files missed.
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

// Selects the first row with this name and type, scrolls to it and returns its index, or 0 when
// there is none. The name has to match exactly, the type in any letter case, and an empty type
// stands for a file without an extension.
int ArcPacker::SelectItemByNameAndType(Forms::ListView *list, const QString &name, const QString &type, int index)
{
    if (!list)
        return 0;
    const QString wanted = type.isEmpty() ? kNoExtension : type;
    for (Forms::ListItem *item : list->ListItems()) {
        if (item->Text() != name || subItem(item, 1).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        // Column 6 tells apart rows that show the same name and type; an index of -1 accepts
        // whichever comes first.
        if (index != -1 && int(Vb::Val(subItem(item, 6))) != index)
            continue;
        list->setSelectedItem(item);
        item->setSelected(true);
        item->EnsureVisible();
        return item->Index();
    }
    return 0;
}

// Returns false on an error as well as when run gives up. By the time the error box opens, run has
// been unwound and its wait pointer is gone.
bool ArcPacker::Arc(int kind, bool samePanel)
{
    try {
        return run(kind, samePanel);
    } catch (const Vb::VbError &e) {
        Boxes::moduleError(QStringLiteral("Arc"), e.number(), e.description());
        return false;
    }
}

// True means that the packer succeeded and the archive exists. Later failures, in recording the
// name or refreshing the lists, are reported but do not change the result.
bool ArcPacker::run(int kind, bool samePanel)
{
    cQuenta &q = cQuenta::instance();
    const ArchiverRecord &rec = m_table.record(kind);
    // No packer of the kind installed (the system has none for RAR): the program the settings
    // would take and where it is looked for.
    if (rec.PackPath.trimmed().isEmpty()) {
        Boxes::MsgBox(QStringLiteral("Программа ") + ArchiverTable::packerProgram(kind) +
                          QStringLiteral(", необходимая для создания архива, не найдена ни в папке ") + m_host.programFolder() +
                          QStringLiteral(", ни в папках поиска программ (PATH). Создание архива в формате ") +
                          ArchiverTable::extensionOfKind(kind).toUpper() + QStringLiteral(" невозможно!"),
                      Boxes::vbCritical);
        return false;
    }
    // The settings name a packer, but no program can be found under that name.
    if (Proc::resolveProgram(rec.PackPath).isEmpty()) {
        Boxes::MsgBox(QStringLiteral("Не найден файл ") + u'\n' + rec.PackPath + u',' + u'\n'
                          + QStringLiteral("необходимый для упаковки архива"),
                      Boxes::vbCritical);
        return false;
    }
    WaitPointer pointer(m_host);

    // Indexed by panel number, so only 1 and 4 are used. Each holds the 1-based position of the
    // first existing alternative folder, and is put back to 0 when the archive goes into the
    // panel's own folder; nnFindPair gets it at the end.
    int noted[5] = {0, 0, 0, 0, 0};
    QString firstAlt[5];
    for (int p : {1, 4})
        firstAlt[p] = firstExistingFolder(m_host.panelAltFolders(p), noted[p]);

    const int s = m_host.currentPanel();
    if (s != 1 && s != 4) {
        Boxes::MsgBox(QStringLiteral("Создание архива из файлов в панели №") + QString::number(s)
                          + QStringLiteral(" не реализовано!"),
                      Boxes::vbInformation);
        return false;
    }
    const int o = s == 1 ? 4 : 1;

    // Picks the folder a panel stands for: its own, then its alternative path, then the first
    // existing one of its alternative folders. The flag tells whether it was the panel's own.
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
        // Nothing exists, so the panel's own path is returned all the same and counts as its own.
        own = true;
        return path;
    };
    bool sourceOwn = false;
    const QString source = folderOf(s, sourceOwn);
    if (sourceOwn && samePanel)
        noted[s] = 0;
    const QString altPath = m_host.panelAltPath(s);
    const QStringList altFolders = m_host.panelAltFolders(s);
    // Merged means that the panel's own folder exists and alternatives are there beside it. The
    // selected files may then lie in different places, and one working folder would not reach them
    // all.
    const bool merged = folderExists(m_host.panelFolder(s)) && (folderExists(altPath) || !altFolders.isEmpty());

    QString dest;
    if (samePanel) {
        dest = source;
    } else {
        // Packing from the left panel puts the archive into the right one, so with that one hidden
        // there is no destination.
        if (s == 1 && !m_host.rightPanelShown())
            return false;
        bool destOwn = false;
        dest = folderOf(o, destOwn);
        if (destOwn)
            noted[o] = 0;
    }
    if (dest.size() > 1 && dest.endsWith(u'\\'))
        dest.chop(1);

    const QString temp = PanelArchives::tempFolder();
    const QString staging = join(temp, QStringLiteral("Copy"));
    if (merged) {
        // The early returns further down leave the staging folder in place, so it is cleared
        // before use and files of an earlier attempt cannot mix with this copy.
        if (folderExists(staging))
            q.Del_Folder(staging);
        Vb::DoEvents();
        QDir().mkpath(WinPath::toNative(temp));
        Vb::DoEvents();
        QDir().mkpath(WinPath::toNative(staging));
        Vb::DoEvents();
    }

    Forms::ListView *list = m_host.panelList(s);
    QStringList entries;
    QStringList copyList;
    int packed = 0;
    QString defaultName;
    const int count = list ? list->ListItems().Count() : 0;
    for (int i = 1; i <= count; ++i) {
        Forms::ListItem *item = list->ListItems().Item(i);
        if (!item->Selected())
            continue;
        // Done before the row's kind is looked at, so rows that are then skipped lose their
        // selection too.
        item->setSelected(false);
        // A number above 0 means that the name on disk differs from the one shown; the host then
        // supplies the real name and extension, because the packer has to find the file on disk.
        const int nn = int(Vb::Val(subItem(item, 6)));
        QString diskName = item->Text();
        QString diskExt;
        if (nn > 0) {
            diskName = m_host.nnWinName(s, nn);
            diskExt = m_host.nnWinExtension(s, nn);
        }
        const QString shown = item->Text();
        const int alt = int(Vb::Val(subItem(item, 5)));
        QString itemFolder = source;
        // Column 5 counts the alternative folders from 1, so 2 takes altFolders[1], and 0 means
        // the source folder. An alternative path, when set, goes before the list; value() gives an
        // empty text for a position past its end.
        if (merged && alt > 0)
            itemFolder = !altPath.isEmpty() ? altPath : altFolders.value(alt - 1);
        const QString icon = item->Icon();
        // The icon tells the kind of a row. Rows with these icons are neither packed nor counted.
        static const QStringList skipped = {QStringLiteral("Work"), QStringLiteral("DirUp"), QStringLiteral("Root"),
                                            QStringLiteral("PTree"), QStringLiteral("Relative")};
        if (skipped.contains(icon))
            continue;
        if (icon == QLatin1String("CloseFold") || icon == QLatin1String("CloseFoldHidden")) {
            ++packed;
            defaultName = shown;
            const QString entry = diskName;
            if (!merged) {
                Concat_rel(entry, source, entries);
            } else if (alt > 0) {
                Concat_rel(entry, itemFolder, entries);
                copyList << join(itemFolder, entry) + QStringLiteral("*.*");
            } else {
                // A folder of the source may exist in the alternative places too, so its files are
                // gathered from each of them and from the source. Doc\a.txt present in two places
                // is then listed twice here and reduced to one entry after the loop.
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
            // These rows carry their file name in the tag; the text shown is not used for the
            // entry.
            const QString entry = item->Tag().toString();
            ++packed;
            entries << entry;
            if (merged)
                copyList << join(itemFolder, entry);
        } else {
            QString ext;
            if (nn > 0)
                ext = diskExt;
            else if (icon == QLatin1String("FTP_CloseFold"))
                ext = QStringLiteral(".url");
            else if (subItem(item, 1) != kNoExtension)
                ext = subItem(item, 1);
            // The extension may come with or without its dot: both txt and .txt give name.txt.
            if (!ext.isEmpty() && !ext.startsWith(u'.'))
                ext.prepend(u'.');
            const QString entry = diskName + ext;
            defaultName = shown;
            ++packed;
            entries << entry;
            if (merged)
                copyList << join(itemFolder, entry);
        }
    }
    // Duplicates (a folder merged from several places) are packed once.
    entries.removeDuplicates();

    if (merged && !copyList.isEmpty()) {
        FileOperation copy(FileOperation::FO_COPY, copyList, {staging}, FileOperation::FOF_NOCONFIRMMKDIR);
        // An archive missing some of the files chosen is no archive of them.
        if (!copy.run().ok()) {
            Boxes::MsgBox(QStringLiteral("При создании архива произошла ошибка"), Boxes::vbCritical);
            return false;
        }
    }
    // The count is of rows, not files: one folder with twenty files still suggests its own name,
    // while two rows suggest the title of the source folder.
    if (packed > 1)
        defaultName = q.FileTitle(source);

    const QString kindExt = u'.' + ArchiverTable::extensionOfKind(kind);
    // Only a value of exactly 1 coming back from the dialog makes the archive self-extracting, so
    // neither starting value does so by itself.
    int selfExtracting = rec.SFXKey.trimmed().isEmpty() ? 4 : 0;
    // The packer once more, as a search that passes over hidden and system files finds it, or
    // the kind's packer in the program folder; the command line keeps PackPath.
    if (!visibleProgram(rec.PackPath) && !visibleProgram(join(m_host.programFolder(), ArchiverTable::packerProgram(kind)))) {
        Boxes::MsgBox(QStringLiteral("В папке ") + m_host.programFolder() + QStringLiteral(" отсутствует файл ") +
                          ArchiverTable::packerProgram(kind) + QStringLiteral(", необходимый для создания архива. Создание архива в формате ") +
                          ArchiverTable::extensionOfKind(kind).toUpper() + QStringLiteral(" невозможно!"),
                      Boxes::vbCritical);
        return false;
    }
    // The rows chosen gave no names, so the user is not asked for one.
    if (entries.isEmpty())
        return false;

    QString typed = defaultName;
    int deleteSources = 4;
    const int answer = InputNameAndFlags(typed, selfExtracting, deleteSources, {},
                                         QStringLiteral("Создание ") + kindExt.right(3) + QStringLiteral(" - архива"),
                                         QStringLiteral("Введите имя архива"));
    if (typed.isEmpty() || answer == -1 || answer == 0)
        return false;
    // The typed name is kept beside the one made fit for the disk; if the two end up different,
    // the pair is recorded below so that the panel can show what was typed.
    QString diskName = typed;
    q.ReplNotAllowedSymb(diskName);
    if (diskName.isEmpty())
        return false;
    const bool sfx = selfExtracting == 1;
    const QString ext = sfx ? QStringLiteral(".exe") : kindExt;
    // An existing file is never replaced: with Doc.zip and _Doc.zip present, Doc becomes __Doc.
    // The extension has to be settled before this, as a self-extracting archive competes with
    // other .exe names.
    while (fileExists(join(dest, diskName + ext)))
        diskName.prepend(u'_');

    // The entries are relative, so the packer has to work in the folder that holds them all.
    const QString working = merged ? staging : source;
    m_host.setStatusText(QStringLiteral("Упаковка архива"));
    const QString archive = join(dest, diskName + ext);
    ArchiverCommand command = ArchiverCommand::pack(rec, sfx, archive, entries, working,
                                                          kind == 3 ? Proc::SW_SHOWNORMAL : Proc::SW_SHOWNOACTIVATE);
    command.successCodes = ArchiverCommand::successCodesOf(kind);
    // An accepted exit code is not enough: the archive has to be on disk as well.
    if (!command.run([this] { return m_host.mainWindowGone(); }) || !fileExists(archive)) {
        Boxes::MsgBox(QStringLiteral("При создании архива произошла ошибка"), Boxes::vbCritical);
        return false;
    }
    m_lastArchive = archive;
    // From here each step on its own: a failing one is reported and the next runs.
    auto step = [](const std::function<void()> &run) {
        try {
            run();
        } catch (const Vb::VbError &e) {
            Boxes::moduleError(QStringLiteral("Arc"), e.number(), e.description());
        }
    };
    if (merged)
        step([&] { q.Del_Folder(staging); });

    // The host's name records and the type column take the extension without its dot, so .zip is
    // cut to zip.
    const QString extNoDot = ext.mid(1);
    if (diskName != typed)
        step([&] { m_host.nnAppendRecord(dest, diskName, extNoDot, typed, extNoDot, 0); });

    // Lists the panel anew, drops the old selection and selects the new archive. The number is
    // looked up after the name was recorded, so that a row shown under its typed name can be
    // found.
    auto relist = [&](int p) {
        m_host.relist(p);
        Forms::ListView *l = m_host.panelList(p);
        if (!l)
            return;
        if (Forms::ListItem *sel = l->SelectedItem())
            sel->setSelected(false);
        const int k = m_host.nnFindPair(p, typed, extNoDot, diskName, extNoDot, noted[p]);
        SelectItemByNameAndType(l, typed, extNoDot, k);
    };
    if (samePanel) {
        step([&] { relist(s); });
    } else {
        step([&] { relist(o); });
        // Both panels show the same folder, so the source panel has to list the new archive as
        // well.
        if (m_host.panelFolder(1) == m_host.panelFolder(4))
            step([&] { relist(s); });
        // The source panel's focused row, deselected while it was packed, is selected again.
        if (Forms::ListView *l = m_host.panelList(s))
            if (Forms::ListItem *focused = l->model()->itemOf(l->iconView()->selectionModel()->currentIndex()))
                focused->setSelected(true);
    }
    return true;
}
