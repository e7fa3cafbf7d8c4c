// Renaming of every kind of panel object, their properties, the context menu's states.

#include "Tovrel/main/panels/ShellPanelsProps.h"

#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/panels/PanelListing.h"

#include "Tovrel/panels/PanelSource.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/VbFiles.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PopMenu.h"
#include "Platform/Forms/PopupMenu.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cPath.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/services/ShellState.h"
#include "Tovrel/panels/FileNameInput.h"
#include "Tovrel/panels/PanelMenu.h"
#include "Tovrel/panels/PanelObjectRename.h"
#include "Tovrel/panels/PanelProps.h"
#include "Tovrel/panels/PanelRename.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"

#include "Tovrel/panels/PanelAddressBookHost.h"
#include "Tovrel/panels/PanelMailHost.h"
#ifdef TOVREL_HAS_PACKAGES
#include "Tovrel/projects/PackageFile.h"
#include "Tovrel/projects/PackageHost.h"
#include "Tovrel/projects/windows/PackageWindows.h"
#endif
#ifdef TOVREL_HAS_PLANS
#include "Tovrel/projects/plans/SubPrj.h"
#endif

#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace {

const QString kRenameCaption = QStringLiteral("Переименование проекта, файла или каталога");

// The comparison is exact, letter case included.
bool isKind(const QString &kind, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (kind == QLatin1String(n))
            return true;
    return false;
}

QString nativeOf(const QString &winPath)
{
    return WinPath::toNative(winPath);
}

// Links are followed, so a link whose target is gone counts as no file.
bool fileAt(const QString &winPath)
{
    const QFileInfo fi(nativeOf(winPath));
    return fi.exists() && !fi.isDir();
}

bool folderAt(const QString &winPath)
{
    return QFileInfo(nativeOf(winPath)).isDir();
}

// Compares the resolved paths, so two spellings that lead to one object are equal. An object that
// does not exist has an empty resolved path, and the result is then false, even for two equal
// names.
bool sameObject(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(nativeOf(a)).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(nativeOf(b)).canonicalFilePath();
}

// "plan" and "txt" give "plan.txt"; an empty extension adds no dot.
QString joined(const QString &name, const QString &ext)
{
    return ext.isEmpty() ? name : name + QLatin1Char('.') + ext;
}

QString replaced(QString text)
{
    return cQuenta::instance().ReplNotAllowedSymb(text);
}

// Moves dir + from to dir + to on disk; a change of letter case alone renames the object in
// place. With replace an existing file at the target is replaced in one step.
void moveOnDisk(const QString &dir, const QString &from, const QString &to, bool replace)
{
    const QString source = nativeOf(dir + from);
    // The target is built from the directory the source lies in and the new name, which keeps the
    // move inside one directory.
    const QString target = QFileInfo(source).absolutePath() + QLatin1Char('/') + WinPath::nameToNative(to);
    // On POSIX systems std::rename overwrites an existing target without asking. That way is
    // therefore taken only when replacing was agreed to or when the target is the source itself.
    if (!replace && !sameObject(dir + from, dir + to)) {
        Vb::Name(dir + from, dir + to);
        return;
    }
    // Any failure is raised as permission denied, whatever the system's own reason was.
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
        Vb::raise(Vb::errPermissionDenied);
}

void showRenameError(const Vb::VbError &e)
{
    // Error 5 gets the same refusal text as a name that is turned down before the disk is touched.
    if (e.number() == 5)
        Boxes::MsgBox(PanelRename::kRefused, Boxes::vbCritical);
    else
        Boxes::MsgBox(QStringLiteral("Ошибка в модуле RenamePrj ") + QLatin1Char('\n') + QString::number(e.number()) +
                          QLatin1Char(' ') + e.description(),
                      Boxes::vbCritical);
}

// The name dialog: false when cancelled.
bool askName(const QString &oldPath, QString &name, QString &ext, const QString &picture)
{
    return FileNameInput::InputFileNameAndExt(QStringLiteral("Введите новое имя"), kRenameCaption, oldPath, name, ext,
                                              picture);
}

} // namespace

// The handlers capture this object, so it must live as long as the panels can run these commands.
// The context menu and the main menu share one rename handler.
void ShellPanelsProps::connectProps()
{
    registerObjectPropertiesWindow();
    m_panels.PopMenu2Commands.insert(QStringLiteral("mnuPopRename"), [this] { mnuPopRename_Click(); });
    m_panels.PopMenu2Commands.insert(QStringLiteral("mnuPopProp"), [this] { mnuPopProp_Click(); });
    m_panels.PopMenu2Commands.insert(QStringLiteral("mnuPopAboutSelPrj"), [this] { mnuPopAboutSelPrj_Click(); });
    m_panels.MenuCommands.insert(QStringLiteral("mnuProjRename"), [this] { mnuPopRename_Click(); });
}

// ---- Renaming ---------------------------------------------------------------------------------

void ShellPanelsProps::mnuPopRename_Click()
{
    RenamePrj(m_form.Ind_listview);
}

// Sorts out what cannot be renamed, then hands the selected row to the method for its kind. Those
// methods raise VbError instead of reporting it, and the message is shown here.
void ShellPanelsProps::RenamePrj(int index)
{
    if (index == 0) {
        Boxes::MsgBox(QStringLiteral("Выберите объекты для переименования!"), Boxes::vbOKOnly);
        return;
    }
    // The index is used below to reach into the panel array, so anything outside 1 to 4 has to
    // stop here.
    if (index < 1 || index > 4)
        return;
    const PanelState &ps = m_panels.panel[size_t(index)];
    // The menu's Shift+F6 reaches an FTP site's own rename.
    if (PanelSource *site = m_panels.showsFtpSite(index) ? m_panels.sourceOf(index) : nullptr) {
        site->rename(index);
        return;
    }
    // Letters of a pack, archive contents, FTP sites and the browser cache are not renamed here.
    if (ps.packNumber > 0 || m_panels.GetArcFlag(index) != 0 || ps.arcMode || ps.ftpShown || ps.ieCache)
        return;
    Forms::ListView *lv = m_panels.list(index);
    Forms::ListItem *item = lv ? lv->SelectedItem() : nullptr;
    if (!item)
        return;
    const QString text = item->Text();
    // These rows lead to other folders and are not objects of their own.
    if (text == QLatin1String(". ..") || text == QLatin1String("..") || text == QLatin1String("."))
        return;
    const QString kind = m_panels.GetItemIcon(item, lv);
    try {
        switch (PanelObjectRename::branchOf(kind)) {
        case PanelObjectRename::Branch::Nothing:
            return;
        case PanelObjectRename::Branch::Pack:
            renamePack(item);
            break;
        case PanelObjectRename::Branch::AddressBook:
            renameAddressBookObject(item, kind);
            break;
        case PanelObjectRename::Branch::Plan:
        case PanelObjectRename::Branch::Package:
        case PanelObjectRename::Branch::Work:
        case PanelObjectRename::Branch::Relative:
            renameOwnObject(index, item, kind);
            break;
        case PanelObjectRename::Branch::FtpWork:
        case PanelObjectRename::Branch::DiskObject:
            renameDiskObject(index, item, kind);
            break;
        }
    } catch (const Vb::VbError &e) {
        // Execution goes on after the message, so the database is released and the row texts are
        // fitted after a failed rename as well.
        showRenameError(e);
    }
    m_panels.dbDisconnect();
    m_panels.AntiThreeDots(index);
}

// Renames objects whose name is kept inside a data file, so nothing is moved on disk. The row gets
// its new text last, after the file has been written.
void ShellPanelsProps::renameOwnObject(int index, Forms::ListItem *item, const QString &kind)
{
    Forms::ListView *lv = m_panels.list(index);
    // The row's number of an alternative folder starts at 1: with three folders, 2 means
    // alt.at(1). A number of 0 or beyond the list means the panel's own folder.
    const int p = PanelRows::numberOf(PanelRows::subText(lv, item, Panels::ColAlt));
    const QStringList alt = m_panels.panel[size_t(index)].altFolders.value_or(QStringList{});
    const QString folder = p > 0 && p <= alt.size() ? alt.at(p - 1) : m_panels.Get_Path(index);
    QString name = item->Text(), ext;
    if (!askName(cQuenta::instance().PathAndSlash(folder) + item->Tag().toString(), name, ext, kind))
        return;
    const Forms::Hourglass busy(m_form);
    const QString tag = item->Tag().toString();
    const PanelObjectRename::Branch branch = PanelObjectRename::branchOf(kind);
    if (branch == PanelObjectRename::Branch::Plan || branch == PanelObjectRename::Branch::Package) {
        // Plans and packages are renamed in the view window only.
        if (index != 1)
            return;
        QString file = cQuenta::instance().PathAndSlash(m_panels.state().DirPath) + tag;
        // Stays false when the build lacks the feature for this kind, and the row then keeps its
        // old text.
        bool written = false;
#ifdef TOVREL_HAS_PLANS
        if (branch == PanelObjectRename::Branch::Plan) {
            QString title = name, target;
            written = SubPrj::ChangeSprjTitle(title, file, target);
        }
#endif
#ifdef TOVREL_HAS_PACKAGES
        if (branch == PanelObjectRename::Branch::Package) {
            QString inPlace;
            written = Pkg::WritePackageHeader(name, file, false, inPlace, QString());
        }
#endif
        if (written)
            item->setText(name);
        return;
    }
    if (branch == PanelObjectRename::Branch::Work) {
        const int w = item->Tag().toInt();
        // The tag is the work's place in the list, counted from 1, and may no longer fit if the
        // list has become shorter.
        if (w < 1 || w > m_panels.Works.size())
            return;
        const QString shown = PanelObjectRename::workName(name);
        // A copy is changed and written first. If the writing raises an error, the list in memory
        // and the row still hold the old name.
        WorkList works = m_panels.Works;
        works[w - 1].Name = shown;
        Works::WorksWrite(folder, works);
        m_panels.Works = works;
        item->setText(shown);
        return;
    }
    // A relative: only the alias in this project's Relatives.dat changes.
    const int r = item->Tag().toInt();
    // The file is read again instead of trusting the list in memory, and the row's number must fit
    // what was just read.
    Relatives file;
    file.Read(folder);
    if (file.ReadFailed() || r < 1 || r > file.ListCount())
        return;
    Relative link = file.Listitems(r);
    link.Name = name;
    file.setListitems(r, link);
    file.Save();
    // The list in memory may be shorter than the file, so it has a bounds check of its own.
    if (r <= m_panels.RelativesList.size())
        m_panels.RelativesList[r - 1].Name = name;
    item->setText(name);
}

// The pack's number is in the row's tag. The dialog starts with the name from the row and the
// comments from the database, and both are written back together.
void ShellPanelsProps::renamePack(Forms::ListItem *item)
{
    const qint32 n = item->Tag().toInt();
    const QString db = PanelMail::mailHost().databaseFile(m_form.appPath());
    const std::optional<PanelObjectRename::PackNames> pack = PanelObjectRename::readPack(db, n);
    if (!pack) {
        Boxes::MsgBox(QStringLiteral("Ошибка: Пачка №") + QString::number(n) + QStringLiteral(" не найдена в базе!"),
                      Boxes::vbCritical);
        return;
    }
    QVariantMap args{{QStringLiteral("name"), item->Text()},
                     {QStringLiteral("comments"), pack->comments},
                     {QStringLiteral("caption"), QStringLiteral("Переименование Пачки писем")},
                     {QStringLiteral("nameLabel"), QStringLiteral("Введите имя пачки:")},
                     {QStringLiteral("picture"), QStringLiteral("Pack")}};
    PanelObjectRename::PackNames names;
#ifdef TOVREL_HAS_PACKAGES
    Pkg::NameRequest request{item->Text(), pack->comments, args.value(QStringLiteral("caption")).toString(),
                             args.value(QStringLiteral("nameLabel")).toString(), QStringLiteral("Pack")};
    // The request carries the old texts in and the typed ones out; any result other than 1 leaves
    // the pack as it was.
    if (Pkg::packageHost().inputNameAndComments(request, &m_form) != 1)
        return;
    names = {request.name, request.comments};
#else
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("InputNameAndComments"), args);
    if (answer.value(QStringLiteral("result")).toInt() != 1)
        return;
    names = {answer.value(QStringLiteral("name")).toString(), answer.value(QStringLiteral("comments")).toString()};
#endif
    // The row follows only a successful write, so it does not show a name the database has not
    // got.
    if (PanelObjectRename::writePack(db, n, names))
        item->setText(names.name);
}

void ShellPanelsProps::renameAddressBookObject(Forms::ListItem *item, const QString &kind)
{
    // A negative type means that the kind is not an address book object that can be renamed.
    const int type = PanelObjectRename::addressBookType(kind);
    // The address book keeps no rename of employees: nothing else may change for them.
    if (type < 0 || type == 4)
        return;
    // The address book asks for the name and stores it; an empty result means there is no new name
    // to show.
    const QString name = PanelMail::addressBookHost().renameObject(m_form.appPath(), item->Tag().toInt(), type);
    if (!name.isEmpty())
        item->setText(name);
}

// One rename of a file, folder, root or FTP work on disk: its names before and after, and what
// the answers about a clash decided.
struct ShellPanelsProps::DiskRename {
    using Outcome = PanelObjectRename::Outcome;

    ShellPanelsProps &props;
    ShellPanels &panels;
    // These stay fixed for the whole rename. The row itself is changed only when the outcome is
    // known, apart from its record number, which setRecord and dropRecord keep up to date.
    const int index;
    Forms::ListItem *const item;
    const QString kind;
    ShellState &st;
    cQuenta &q;
    const bool ftp, root, folderKind;
    // 1 for folders and roots, 2 for FTP works, 0 for files. Display-name records carry the same
    // number, and only records of an equal number are compared with this object.
    const qint32 icon;
    // The alternative-folder number of the row and its display-name record (0: none).
    int p = 0, t = 0;
    QStringList alt;
    QString folder, dir;
    // The name and full path before the rename; they are not updated after the move, because the
    // later steps need to know what the object was called.
    QString oldDisk, oldPath;
    // Typed name and extension, their on-disk forms, the new on-disk name and the typed whole.
    QString N, X, W, WX, newDisk, T;
    // needsRecord is set when the typed name cannot stand on disk as typed. replace is set when a
    // different object already at the target is to be overwritten.
    bool needsRecord = false, replace = false;
    Outcome outcome = Outcome::Rename;
    // From the first name on, the hourglass until the rename is over.
    std::optional<Forms::Hourglass> busy;

    // Members are initialised in the order of their declaration, and later ones use earlier ones:
    // st needs panels, folderKind needs root, and icon needs both folderKind and ftp. Moving a
    // declaration can break this.
    DiskRename(ShellPanelsProps &owner, int index_, Forms::ListItem *item_, const QString &kind_)
        : props(owner), panels(owner.m_panels), index(index_), item(item_), kind(kind_), st(panels.state()),
          q(cQuenta::instance()), ftp(kind_ == QLatin1String("FTP_CloseFold")), root(isKind(kind_, {"Prj", "ArcPrj"})),
          folderKind(root || isKind(kind_, {"CloseFold", "CloseFoldHidden"})), icon(folderKind ? 1 : (ftp ? 2 : 0))
    {
    }

    // The folder of the object, its names on disk and as shown. Returns the shown extension.
    QString readNames()
    {
        Forms::ListView *lv = panels.list(index);
        p = PanelRows::numberOf(PanelRows::subText(lv, item, Panels::ColAlt));
        t = PanelRows::numberOf(PanelRows::subText(lv, item, Panels::ColNewName));
        // A record number beyond the table no longer points at anything and is treated as no
        // record.
        if (t > panels.nnCount(index))
            t = 0;
        alt = panels.panel[size_t(index)].altFolders.value_or(QStringList{});
        // The row of a root in panel 1 does not stand for something inside the listed folder, so
        // its folder is the parent of the root itself.
        if (index == 1 && root) {
            QString r = kind == QLatin1String("Prj") ? q.GetProjectsRoot() : q.GetArchiveProjectsRoot();
            folder = q.Dir_parent(r);
        } else {
            folder = p > 0 && p <= alt.size() ? alt.at(p - 1) : panels.Get_Path(index);
        }
        dir = q.PathAndSlash(folder);

        // On-disk and shown extensions.
        const QString typeText = PanelRows::subText(lv, item, Panels::ColType);
        // The type column of a file without an extension holds a marker text, which must not
        // become part of the name.
        const bool noExt = folderKind || typeText.startsWith(Panels::kNoExtension, Qt::CaseInsensitive);
        const QString shownExt = ftp || noExt ? QString() : typeText;
        const QString diskExt =
            ftp ? QStringLiteral("url") : (noExt ? QString() : (t > 0 ? panels.nnWinExtension(index, t) : typeText));
        // With a record the disk name comes from it: WinName "plan" and WinExtension "txt" give
        // "plan.txt", whatever text the row shows. Without a record the shown name is the disk
        // name.
        const QString diskBase = t > 0 ? panels.nnWinName(index, t) : item->Text();
        oldDisk = joined(diskBase, diskExt);
        // The tag of an FTP work holds the whole file name, extension included, so it takes the
        // place of the joined one. showRow keeps it up to date after a rename.
        if (ftp && t < 1 && !item->Tag().toString().isEmpty())
            oldDisk = item->Tag().toString();
        oldPath = dir + oldDisk;
        // The caller puts this into X, the extension first offered in the name dialog.
        return shownExt;
    }

    // The new name asked for until its clash with the folder is settled. False: nothing changes.
    bool askNewName()
    {
        // Goes round again only when the user chooses to type another name; N and X keep the last
        // input, so the dialog opens with it.
        for (;;) {
            QString ext = X;
            // The roots and an FTP work show the picture of their kind; files and folders their own icon.
            if (!askName(oldPath, N, ext, root || ftp ? kind : QString()))
                return false;
            // Created once, on the first pass; later passes keep the same one.
            if (!busy)
                busy.emplace(props.m_form);
            // An extension has no meaning for folders and FTP works, so the one from the dialog is
            // dropped.
            X = ftp || folderKind ? QString() : ext;
            T = joined(N, X);
            W = replaced(N);
            WX = ftp ? QStringLiteral("url") : replaced(X);
            newDisk = joined(W, WX);
            const QString RT = replaced(T);
            // A name made only of blanks and forbidden characters changes nothing (also when an
            // extension would be left of it).
            if (RT.trimmed().isEmpty() || W.trimmed().isEmpty())
                return false;
            // Checked before any question is asked or anything on disk is changed.
            if (PanelRename::refused(T, kind)) {
                Boxes::MsgBox(PanelRename::kRefused, Boxes::vbCritical);
                return false;
            }
            // If "plan.txt" passes the replacement unchanged, the disk can hold the name and no
            // record is needed. If a character had to be replaced, the record keeps the typed form
            // for showing.
            needsRecord = (ftp ? W != N : RT != T);

            const QString target = dir + newDisk;
            // True when the new name leads to the object being renamed, as with a change of letter
            // case where the file system ignores it.
            const bool self = sameObject(oldPath, target);
            outcome = PanelObjectRename::decide(clashAt(target));
            // A change of letter case alone is the object itself: the question is about it, and
            // Заменить renames it in place.
            if (outcome == Outcome::NotRenamed || outcome == Outcome::Rename || outcome == Outcome::KeepDiskName)
                return true;
            const bool askFolder = outcome == Outcome::AskKeepFolder;
            const qint32 answer =
                ShellNames::nnAskExists(target, askFolder ? 4 : 1, outcome == Outcome::AskReplace && !self ? QString() : N);
            // 0 gives up and 2 returns to the name dialog. For an existing file 1 goes on with the
            // rename; for an existing folder only 4 goes on, and it keeps the name on disk. The
            // remaining answers keep the disk name too.
            if (answer == 0)
                return false;
            if (answer == 2)
                continue;
            if (outcome == Outcome::AskReplace && answer == 1) {
                // Overwriting is meant only for a different object. When the target is the object
                // itself the flag stays false, and moveOnDisk recognises the case on its own.
                replace = !self;
                outcome = Outcome::Rename;
            } else if (askFolder && answer != 4) {
                return false;
            } else {
                outcome = Outcome::KeepDiskName;
            }
            return true;
        }
    }

    // The clash of the new on-disk name with what the folder and its display names hold.
    PanelObjectRename::Clash clashAt(const QString &target) const
    {
        // Only collects facts and changes nothing; PanelObjectRename::decide turns them into the
        // outcome.
        PanelObjectRename::Clash c;
        c.fileExists = fileAt(target);
        c.folderExists = !c.fileExists && folderAt(target);
        c.needsRecord = needsRecord;
        c.targetIsOld = Vb::TextEquals(newDisk, oldDisk);
        // The object already has a record that leads to exactly the new disk name.
        c.ownRecordIsTarget = t > 0 && Vb::TextEquals(panels.nnWinName(index, t), W) &&
                              Vb::TextEquals(panels.nnWinExtension(index, t), WX);
        for (qint32 i = 1; i <= panels.nnCount(index); ++i) {
            if (i == t)
                continue;
            const NameRecord rec = panels.nnGetRecord(index, i);
            // Records of another alternative folder or another kind of object cannot clash with
            // this one.
            if (rec.pathNumber != p || rec.IconType != icon)
                continue;
            // Folders compare the whole typed name, files the two parts separately: typed "a" with
            // "b" matches a record of "a" and "b", but not one named "a.b" without an extension. A
            // skipped record is not shown and so does not count here.
            const bool showsTyped =
                !rec.Skipped && (folderKind ? rec.NewName == T : rec.NewName == N && rec.NewExtension == X);
            if (showsTyped) {
                c.otherShowsTyped = true;
                if (Vb::TextEquals(rec.WinName, newDisk))
                    c.otherShowsTypedOnTarget = true;
            }
            // Skipped records do count here, since this is about the name on disk and not the
            // shown one.
            if (Vb::TextEquals(joined(rec.WinName, rec.WinExtension), newDisk))
                c.otherOnTarget = true;
        }
        return c;
    }

    // Ties the name on disk to the typed N and X. Callers run saveTable afterwards, because a
    // panel's table is changed here only in memory.
    void setRecord(const QString &winName, const QString &winExt)
    {
        // A root's record belongs to the folder above it, which is not the folder panel 1 lists,
        // so it does not go through the panel's table.
        if (root && index == 1) {
            ShellNames::nnAppendRecord(folder, winName, winExt, N, X, icon);
            return;
        }
        // An existing record is used again and made valid, in case it was marked as skipped
        // before.
        if (t > 0) {
            panels.nnSetWinName(index, t, winName);
            panels.nnSetWinExtension(index, t, winExt);
            panels.nnSetNewName(index, t, N);
            panels.nnSetNewExtension(index, t, X);
            panels.nnSetSkipped(index, t, false);
        } else {
            t = panels.nnAddItem(index, winName, winExt, N, X, icon, p);
        }
        // The row must carry the number, because readNames and the properties find the disk name
        // through it.
        item->setSubItems(Panels::ColNewName, QString::number(t));
    }

    void dropRecord()
    {
        // Marked as skipped and not removed, so the record numbers held by the other rows still
        // fit.
        if (t > 0)
            panels.nnSetSkipped(index, t, true);
        item->setSubItems(Panels::ColNewName, QStringLiteral("0"));
    }

    void saveTable()
    {
        // The record of a root in panel 1 went straight to its folder through nnAppendRecord, so
        // there is no panel table to save.
        if (!(root && index == 1))
            panels.nnSavePanelTable(index, p);
    }

    // The move on disk and everything that points at the object, then its display-name record.
    void renameOnDisk()
    {
        // Found out before the move, because nothing is left at the old path afterwards.
        const bool isFolder = folderAt(oldPath);
        // RenamePrj catches this error and shows it; the row and its record stay as they were.
        if (!isFolder && !fileAt(oldPath))
            Vb::raise(Vb::errFileNotFound);
        if (isFolder) {
            // Nothing holds the databases while their folder moves.
            panels.dbDisconnect();
        }
        // The move comes first; everything that points at the object follows only when it is done.
        moveOnDisk(dir, oldDisk, newDisk, replace);
        if (isFolder)
            followRenamedFolder(dir + newDisk);
        // An object put in place of another is shown by its name on disk, so any record it had is
        // given up.
        if (replace) {
            dropRecord();
        } else if (needsRecord) {
            setRecord(W, WX);
        } else {
            dropRecord();
        }
        saveTable();
    }

    // A moved folder: the roots it is, the folders of its name in the further alternative
    // folders, the links and keys that name it.
    void followRenamedFolder(const QString &newPath)
    {
        if (kind == QLatin1String("Prj")) {
            // The root is kept in the settings and in the shell state, and both must change
            // together.
            cPath().setProjectsRoot(newPath);
            st.prj = newPath;
            // Both paths are brought to the same ending first, so a trailing backslash on one of
            // them does not hide that they are equal.
            if (Vb::TextEquals(q.PathAndSlash(st.DirRoot), q.PathAndSlash(oldPath)))
                st.DirRoot = newPath;
        } else if (kind == QLatin1String("ArcPrj")) {
            cPath().setArchiveProjectsRoot(newPath);
            st.ArcPrj = newPath;
            if (Vb::TextEquals(q.PathAndSlash(st.DirRoot), q.PathAndSlash(oldPath)))
                st.DirRoot = newPath;
        }
        // Folders of the same name in the further alternative folders.
        for (int k = p + 1; k <= alt.size(); ++k) {
            // With three alternative folders and the object in the first, p is 1 and the folders
            // alt.at(1) and alt.at(2) are gone through. With p at 0 all of them are.
            const QString other = q.PathAndSlash(alt.at(k - 1));
            // A folder whose new name is already taken there is left under its old name; showRow
            // finds it and reports it.
            if (folderAt(other + oldDisk) && !folderAt(other + newDisk) && oldDisk != newDisk)
                moveOnDisk(other, oldDisk, newDisk, false);
        }
        props.followRenamedFolder(index, kind, oldPath, newPath);
    }

    // The object keeps its name on disk and shows the typed one through its record.
    void keepDiskName()
    {
        // The typed name is what the disk already holds, so the object needs no separate name for
        // showing.
        if (Vb::TextEquals(T, oldDisk)) {
            dropRecord();
        } else if (folderKind) {
            setRecord(oldDisk, QString());
        } else {
            // Only the last dot separates the extension: "a.tar.gz" becomes "a.tar" and "gz". A
            // name without a dot is stored whole, and folders above are not split at all.
            const int dot = int(oldDisk.lastIndexOf(QLatin1Char('.')));
            setRecord(dot < 0 ? oldDisk : oldDisk.left(dot), dot < 0 ? QString() : oldDisk.mid(dot + 1));
        }
        saveTable();
    }

    // The row shows what is really on disk; a replaced object is selected in the listing again.
    void showRow(const QString &finalDisk)
    {
        // With an unchanged name there is nothing to look up. Otherwise the new name must exist
        // and the old one be gone, or both must lead to the same object, as after a change of
        // letter case.
        const bool there = Vb::TextEquals(oldDisk, finalDisk)
                               ? true
                               : (!QFileInfo::exists(nativeOf(oldPath)) || sameObject(oldPath, dir + finalDisk)) &&
                                     QFileInfo::exists(nativeOf(dir + finalDisk));
        if (folderKind) {
            // A folder counts as renamed only if no other alternative folder still holds one under
            // the old name.
            bool all = there && outcome != Outcome::NotRenamed;
            if (all && !Vb::TextEquals(oldDisk, finalDisk))
                for (int k = 1; k <= alt.size(); ++k)
                    if (k != p && folderAt(q.PathAndSlash(alt.at(k - 1)) + oldDisk))
                        all = false;
            if (!all) {
                Boxes::MsgBox(QStringLiteral("Часть папок не удалось переименовать"), Boxes::vbCritical);
                // The panel listed again from the disk (its name column fitted), the folder still
                // under the old name selected.
                panels.SelectNavigate(index);
                // The old disk name is looked for, since that is what is still there after a
                // partial rename.
                if (Forms::ListView *l = panels.list(index))
                    Lvwscroll::instance().FindListitem(l, kind, oldDisk);
                return;
            }
            item->setText(T);
        } else if (ftp) {
            if (there) {
                item->setText(N);
                // The next rename reads the disk name of an FTP work from this tag.
                item->setTag(finalDisk);
            }
        } else if (there) {
            item->setText(N);
            item->setSubItems(Panels::ColType, X.isEmpty() ? Panels::kNoExtension : X);
        }
        if (replace) {
            // The listing may build new rows, so item is not used after this call and the object
            // is looked up by name and type.
            panels.SelectNavigate(index);
            if (Forms::ListView *l = panels.list(index)) {
                for (Forms::ListItem *it : l->ListItems())
                    it->setSelected(false);
                panels.SelectItemByNameAndType(l, W, WX, -1);
            }
        }
    }
};

void ShellPanelsProps::renameDiskObject(int index, Forms::ListItem *item, const QString &kind)
{
    // Runs the rename in a fixed order: read the old names, settle the new one with the user,
    // change disk or record, then show the result. Leaving the dialog or a question ends it before
    // anything has changed.
    DiskRename r(*this, index, item, kind);
    r.N = item->Text();
    r.X = r.readNames();
    if (!r.askNewName())
        return;
    // Becomes the new name only if renameOnDisk returns. An error raised there skips showRow, and
    // the row keeps its old text.
    QString finalDisk = r.oldDisk;
    if (r.outcome == PanelObjectRename::Outcome::Rename) {
        r.renameOnDisk();
        finalDisk = r.newDisk;
    } else if (r.outcome == PanelObjectRename::Outcome::KeepDiskName) {
        r.keepDiskName();
    }
    r.showRow(finalDisk);
}

void ShellPanelsProps::followRenamedFolder(int index, const QString &kind, const QString &oldPath, const QString &newPath)
{
    // Links and project keys follow only folders of the view window under its normal root.
    ShellState &st = m_panels.state();
    if (index != 1 || !st.Par_dir.isEmpty())
        return;
    cQuenta &q = cQuenta::instance();
    const bool root = isKind(kind, {"Prj", "ArcPrj"});
    // The roots have been dealt with in DiskRename, which stores their new paths in the settings.
    if (!root)
        PanelObjectRename::followMovedFolder(oldPath, newPath, q.GetProjectsRoot(), q.GetArchiveProjectsRoot());
    QString r = st.DirRoot;
    // Keys are relative to the parent of the root and not to the root itself. DirRoot may already
    // hold the new path of a renamed root, but its parent is the same before and after.
    const QString base = q.Dir_parent(r);
    const QString oldKey = q.Rel_Path(oldPath, base);
    const QString newKey = q.Rel_Path(newPath, base);
    // For a root its kind decides whether it is the archive; for a folder inside, the place where
    // the view window stands does.
    const bool arc = kind == QLatin1String("ArcPrj") ? true : (kind == QLatin1String("Prj") ? false : m_panels.IsInsArcPrj());
    PanelMail::MailHost &mail = PanelMail::mailHost();
    // Without a mail database there are no mail keys to change; the address book is told in either
    // case.
    if (fileAt(mail.databaseFile(m_form.appPath())))
        mail.folderMoved(m_form.appPath(), oldKey, newKey, arc, arc);
    PanelMail::addressBookHost().folderMoved(m_form.appPath(), oldKey, arc, newKey, arc);
}

// ---- Properties -------------------------------------------------------------------------------

void ShellPanelsProps::mnuPopProp_Click()
{
    const int index = m_form.Ind_listview;
    if (index == 0) {
        Boxes::MsgBox(QStringLiteral("Выберите объект для просмотра свойств!"), Boxes::vbOKOnly);
        return;
    }
    if (index < 1 || index > 4)
        return;
    cQuenta &q = cQuenta::instance();
    ShellState &st = m_panels.state();
    const PanelState &ps = m_panels.panel[size_t(index)];
    const QStringList alt = ps.altFolders.value_or(QStringList{});
    QString panelFolder;
    // Each panel has its own source of the folder. Panel 4 falls back to the first alternative
    // folder that exists when it has no path, and the folder stays empty if none does.
    if (index == 1) {
        panelFolder = st.Path1;
    } else if (index == 3) {
        panelFolder = q.PathAndSlash(st.DirPath) + QStringLiteral("Cache");
    } else if (index == 2) {
        panelFolder = m_panels.Get_Path(2);
    } else if (!st.Path4.isEmpty()) {
        panelFolder = st.Path4;
    } else {
        for (const QString &f : alt)
            if (folderAt(f)) {
                panelFolder = f;
                break;
            }
    }
    try {
        // The menu was opened on empty space, so the properties are those of the listed folder and
        // no row is needed.
        if (m_panels.bFlag) {
            if (!panelFolder.isEmpty())
                showObjectProperties(panelFolder);
            return;
        }
        Forms::ListView *lv = m_panels.list(index);
        Forms::ListItem *item = lv ? lv->SelectedItem() : nullptr;
        if (!item)
            return;
        // Only the focused row stays selected.
        for (Forms::ListItem *it : lv->ListItems())
            if (it != item && it->Selected())
                it->setSelected(false);
        lv->setSelectedItem(item);
        item->setSelected(true);
        const QString kind = m_panels.GetItemIcon(item, lv);
        const int p = PanelRows::numberOf(PanelRows::subText(lv, item, Panels::ColAlt));
        // The row's number of an alternative folder can lead to another folder than the one the
        // panel shows.
        const QString folder = PanelProps::itemFolder(panelFolder, p, ps.altPath, alt);
        switch (PanelProps::actionOf(kind)) {
        case PanelProps::Action::Nothing:
            return;
        case PanelProps::Action::FtpWork:
            m_panels.WriteFTPProp(index, item, folder);
            return;
        case PanelProps::Action::Work:
            propsWork(index, item);
            return;
        case PanelProps::Action::Relative:
            propsRelative(item);
            return;
        case PanelProps::Action::Package:
#ifdef TOVREL_HAS_PACKAGES
            Pkg::PackageWindows::editItem(st.DirPath, item->Tag().toString(), &m_form);
#endif
            return;
        case PanelProps::Action::Pack:
            propsPack(index, item);
            return;
        case PanelProps::Action::AddressBook:
            propsAddressBook(index, item, kind);
            return;
        case PanelProps::Action::ProjectsRoot:
            showObjectProperties(q.GetProjectsRoot());
            return;
        case PanelProps::Action::ArchiveRoot:
            showObjectProperties(q.GetArchiveProjectsRoot());
            return;
        case PanelProps::Action::File:
            propsFile(index, item, folder);
            return;
        }
    } catch (const Vb::VbError &e) {
        // Errors from any of the property windows called above end here with a message.
        Boxes::moduleError(QStringLiteral("mnuPopProp_Click "), e.number(), e.description());
    }
}

void ShellPanelsProps::propsWork(int index, Forms::ListItem *item)
{
    const int i = item->Tag().toInt();
    // The tag counts from 1 and must still fit the list.
    if (i < 1 || i > m_panels.Works.size())
        return;
    WorkEntry w = m_panels.Works.at(i - 1);
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmWorkProp"), PanelProps::workDialog(w));
    if (!PanelProps::applyWorkDialog(answer, w))
        return;
    // As with renaming, the changed copy is written to the file before it takes the place of the
    // list in memory.
    WorkList works = m_panels.Works;
    works[i - 1] = w;
    Works::WorksWrite(m_panels.Get_Path(index), works);
    m_panels.Works = works;
    item->setText(w.Name);
}

// Edits the names on both ends of a link between projects. Both ends are worked out before the
// dialog opens, and the paths are only shown in it.
void ShellPanelsProps::propsRelative(Forms::ListItem *item)
{
    ShellState &st = m_panels.state();
    cQuenta &q = cQuenta::instance();
    const int r = item->Tag().toInt();
    Relatives own;
    own.Read(st.DirPath);
    if (own.ReadFailed() || r < 1 || r > own.ListCount())
        return;
    QList<Relative> list;
    // The file's entries count from 1 and the list from 0, so entry r is list.at(r - 1) below.
    for (qint32 k = 1; k <= own.ListCount(); ++k)
        list << own.Listitems(k);
    std::optional<PanelProps::RelativeEnds> ends =
        PanelProps::relativeEnds(list.at(r - 1), st.DirPath, q.GetProjectsRoot(), q.GetArchiveProjectsRoot());
    if (!ends) {
        // A stored path that leads out of the roots is never opened or written.
        Boxes::MsgBox(PanelRename::kRefused, Boxes::vbCritical);
        return;
    }
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmRelativeProp"),
                                             {{QStringLiteral("txtName"), ends->link.Name},
                                              {QStringLiteral("txtPath"), ends->link.Path},
                                              {QStringLiteral("txtDirinfo"), ends->comment},
                                              {QStringLiteral("txtName2"), ends->back.Name},
                                              {QStringLiteral("txtPath2"), ends->back.Path},
                                              {QStringLiteral("PathEnabled"), false}});
    if (!answer.value(QStringLiteral("OKFlag")).toBool())
        return;
    const QString name = answer.value(QStringLiteral("txtName")).toString();
    const QString backName = answer.value(QStringLiteral("txtName2")).toString();
    // Memory and row are changed only if the writing succeeded; list is then what the panel goes
    // on with.
    if (PanelProps::writeRelativeEnds(st.DirPath, list, r, name, *ends, backName)) {
        m_panels.RelativesList = list;
        item->setText(name);
    }
}

void ShellPanelsProps::propsPack(int index, Forms::ListItem *item)
{
    const std::optional<PanelMail::PackChange> change = PanelMail::mailHost().changePack(
        m_form.appPath(), item->Tag().toInt(), m_panels.GetrProject(m_panels.state().DirPath), m_panels.IsInsArcPrj());
    if (!change)
        return;
    // A pack moved to another folder no longer belongs in this listing. The row is removed, and
    // item must not be used after that.
    if (change->folderChanged) {
        if (Forms::ListView *lv = m_panels.list(index))
            lv->ListItems().Remove(item->Index());
    } else {
        item->setText(change->name);
    }
    m_panels.dbDisconnect();
}

void ShellPanelsProps::propsAddressBook(int index, Forms::ListItem *item, const QString &kind)
{
    if (kind == QLatin1String("JobTitle")) {
        // A job title's picker is modal; the others open as the row's activation opens them.
        qint32 org = 0;
        // A tag that cannot be read as a number leaves the organisation at 0 and does not stop the
        // picker from opening.
        try {
            org = qint32(PanelRows::numberOf(item->SubItemTag(1).toString()));
        } catch (const Vb::VbError &) {
        }
        PanelMail::addressBookHost().openObject(m_form.appPath(), kind, item->Tag().toInt(), 0, org, true);
    } else {
        m_panels.openAddressBookItem(item, kind);
    }
    // The row is brought up to date after both ways of opening.
    m_panels.refreshAddressBookItem(index, item, kind);
}

void ShellPanelsProps::propsFile(int index, Forms::ListItem *item, const QString &folder)
{
    Forms::ListView *lv = m_panels.list(index);
    // A record number beyond the table counts as none, as in renaming; the name on disk is then
    // put together from the row's own texts.
    int t = PanelRows::numberOf(PanelRows::subText(lv, item, Panels::ColNewName));
    if (t > m_panels.nnCount(index))
        t = 0;
    const QString name = PanelProps::diskFileName(item->Text(), PanelRows::subText(lv, item, Panels::ColType), t,
                                                  t > 0 ? m_panels.nnWinName(index, t) : QString(),
                                                  t > 0 ? m_panels.nnWinExtension(index, t) : QString());
    // Without a folder there is no full path to show properties for.
    if (folder.isEmpty())
        return;
    const QString file = cQuenta::instance().PathAndSlash(folder) + name;
    // An Internet shortcut to an FTP address opens the FTP properties window.
    if (name.endsWith(QLatin1String(".url"), Qt::CaseInsensitive)) {
        const QString address = PanelListing::ReadUrlFile(file);
        if (address.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive)) {
            // A shortcut to an FTP address stops here even if no source takes it; the ordinary
            // file properties are not opened instead.
            if (PanelSource *source = m_panels.sourceFor(address))
                source->shortcutProperties(file);
            return;
        }
    }
    showObjectProperties(file);
}

void ShellPanelsProps::showObjectProperties(const QString &path)
{
    Boxes::Dialog(QStringLiteral("frmFileProp"), {{QStringLiteral("Path"), path}});
}

// ---- The context menu's states and the project information item -------------------------------

void ShellPanelsProps::EnablePopItems()
{
    // Gathers what the panel in focus shows, lets PanelMenu::enabledStates decide, and then
    // applies the result to the menu items.
    const int index = m_form.Ind_listview;
    Forms::ListView *lv = m_panels.list(index);
    if (!lv || !m_panels.PopMenu2)
        return;
    ShellState &st = m_panels.state();
    PanelMenu::Focus f;
    f.panel = index;
    f.hasRows = lv->ListItems().Count() > 0;
    // Without a selected row the kind keeps its default value.
    if (Forms::ListItem *sel = lv->SelectedItem())
        f.focusedKind = m_panels.GetItemIcon(sel, lv);
    f.emptySpace = m_panels.bFlag;
    f.currentProject = !cQuenta::instance().GetCurrentProjectFolder().isEmpty();
    // The root must not be empty, or two unset paths would pass for the archive.
    f.rootIsArchive = !st.DirRoot.isEmpty() && Vb::TextEquals(st.DirRoot, st.ArcPrj);
    const PanelMenu::Enabled e = PanelMenu::enabledStates(f);
    // IndexForKey gives 0 for a key the menu does not have, and such an item is passed over.
    for (auto it = e.enabled.cbegin(); it != e.enabled.cend(); ++it)
        if (const int i = m_panels.PopMenu2->IndexForKey(it.key()))
            m_panels.PopMenu2->setEnabled(i, it.value());
    if (m_panels.PopMenu1) {
        m_panels.PopMenu1->ReadMenus();
        // The main menu's archive item shows only where its command is carried out.
        try {
            // The caption is set by key here, and an error raised for a menu without that item is
            // ignored.
            m_panels.PopMenu1->setCaption(QStringLiteral("mnuProjSendRepostry"), e.archiveCaption);
        } catch (const Vb::VbError &) {
        }
    }
    if (const int i = m_panels.PopMenu2->IndexForKey(QStringLiteral("mnuPopArc")))
        m_panels.PopMenu2->setCaption(i, e.archiveCaption);
    if (const int i = m_panels.PopMenu2->IndexForKey(QStringLiteral("mnuPopRez")))
        m_panels.PopMenu2->setEnabled(i, e.backup);
}

void ShellPanelsProps::mnuPopAboutSelPrj_Click()
{
    ShellState &st = m_panels.state();
    // Works only in panel 1 on the normal project tree, not while a parent directory is set or
    // archive contents are shown.
    if (m_form.Ind_listview != 1 || !st.Par_dir.isEmpty() || m_panels.GetArcFlag(1) != 0 || m_panels.panel[1].arcMode)
        return;
    Forms::ListView *lv = m_panels.list(1);
    Forms::ListItem *item = lv ? lv->SelectedItem() : nullptr;
    if (!item)
        return;
    const QString kind = m_panels.GetItemIcon(item, lv);
    int t = PanelRows::numberOf(PanelRows::subText(lv, item, Panels::ColNewName));
    if (t > m_panels.nnCount(1))
        t = 0;
    // The information window needs the name on disk, which differs from the shown one when the row
    // has a display-name record.
    const QString diskName = t > 0 ? m_panels.nnWinName(1, t) : item->Text();
    QString relativePath;
    if (kind == QLatin1String("Relative")) {
        Relatives own;
        own.Read(st.DirPath);
        const int r = item->Tag().toInt();
        // The list is read from the project's file each time, so a row number that no longer fits
        // ends the command.
        if (r < 1 || r > own.ListCount())
            return;
        relativePath = own.Listitems(r).Path;
    }
    cQuenta &q = cQuenta::instance();
    const std::optional<PanelProps::About> about =
        PanelProps::aboutTarget(kind, diskName, PanelRows::subText(lv, item, Panels::ColType), item->Tag().toString(),
                                st.DirPath, q.GetProjectsRoot(), q.GetArchiveProjectsRoot(), relativePath);
    // No result means that this kind of row has no information to show.
    if (!about)
        return;
    Boxes::Dialog(QStringLiteral("frmAboutPrj"), {{QStringLiteral("fPath"), about->path},
                                                  {QStringLiteral("typeObject"), about->type}});
}
