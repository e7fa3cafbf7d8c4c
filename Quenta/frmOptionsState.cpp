/*
 * Keeps the values of an options window as plain fields, fills them from the stored settings and
 * writes them back. load() looks for the mail program and sets the starting mail and browser
 * choices. fill() reads the settings and builds the name table, whose entry numbers it keeps for
 * the two named roots. The click and browse handlers then change fields, and accept() takes over a
 * command still in its box. apply() moves and stores the roots first, then writes the other
 * options, and drops the table at the end, so fill() has to come before it for the entry numbers
 * to match.
 */
#include "Quenta/frmOptionsState.h"

#include "Platform/Settings/Registry.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/FileOperation.h"
#include "Quenta/HelpPages.h"
#include "Quenta/QuentaHooks.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cOptions.h"
#include "Quenta/cQuenta.h"
#include "Quenta/VersionInfo.h"
#include "Quenta/cShell.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace {

// Caption of the third browser option while it has no name of its own. apply() stores an empty
// name in its place, and fill() turns an empty name back into this caption.
const QString kOther = QStringLiteral("Другое");

bool folderExists(const QString &winPath)
{
    return !winPath.isEmpty() && QFileInfo(WinPath::toNative(winPath)).isDir();
}

bool fileExists(const QString &winPath)
{
    return !winPath.isEmpty() && QFileInfo(WinPath::toNative(winPath)).isFile();
}

bool pathExists(const QString &winPath)
{
    return !winPath.isEmpty() && QFileInfo::exists(WinPath::toNative(winPath));
}

QString dirParent(QString path)
{
    return cQuenta::instance().Dir_parent(path);
}

// The folder that holds a folder, keeping the backslash of a drive (C:\ for C:\B).
QString holderOf(const QString &path)
{
    QString p = dirParent(path);
    if (p.size() == 2 && p[1] == u':')
        p += u'\\';
    return p;
}

// A path whose title cannot be taken gives an empty name instead of an error, so callers that need
// a name test for empty.
QString fileTitle(const QString &path)
{
    try {
        return cQuenta::instance().FileTitle(path);
    } catch (const Vb::VbError &) {
        return {};
    }
}

// Works on a copy because ReplNotAllowedSymb edits the string it is given; chooseBrowserProgram()
// uses it for that effect alone.
QString replaced(const QString &text)
{
    QString t = text;
    return cQuenta::instance().ReplNotAllowedSymb(t);
}

// Root numbers used throughout: 0 is the projects root, 1 the archive root, 2 Applications.
// Display names are kept for 0 and 1 only.
void storeRoot(int i, const QString &path)
{
    cPath p;
    if (i == 0)
        p.setProjectsRoot(path);
    else if (i == 1)
        p.setArchiveProjectsRoot(path);
    else
        p.setApplications(path);
}

QString storedRoot(int i)
{
    cPath p;
    return i == 0 ? p.ProjectsRoot() : i == 1 ? p.ArchiveProjectsRoot() : p.Applications();
}

void moduleBox(const QString &context, const Vb::VbError &e)
{
    Boxes::MsgBox(Boxes::moduleErrorText(context, e.number(), e.description()), Boxes::vbOKOnly);
}

} // namespace

frmOptionsState::frmOptionsState() = default;
frmOptionsState::~frmOptionsState() = default;
frmOptionsState::frmOptionsState(frmOptionsState &&) noexcept = default;
frmOptionsState &frmOptionsState::operator=(frmOptionsState &&) noexcept = default;

QString frmOptionsState::defaultRootName(int i)
{
    return i == 0 ? QStringLiteral("Проекты") : i == 1 ? QStringLiteral("Архив законченных проектов")
                                                       : QStringLiteral("Applications");
}

// Keeps the path box in step with the display name by replacing the last part of the path with the
// cleaned name: C:\Base\Old with the new name "New" becomes C:\Base\New. An unchanged name returns
// early and leaves the path alone.
void frmOptionsState::setFolderName(int i, const QString &text)
{
    if (i < 0 || i > 1 || m_folderName[size_t(i)] == text)
        return;
    m_folderName[size_t(i)] = text;
    const QString name = replaced(text);
    // A name with nothing left after cleaning is still kept as the display name, but the path
    // stays, as it would otherwise end at the parent folder.
    if (name.isEmpty())
        return;
    txtPath[size_t(i)] = cQuenta::instance().PathAndSlash(dirParent(txtPath[size_t(i)])) + name;
}

// --- load and fill --------------------------------------------------------------------------

void frmOptionsState::load()
{
    const QString app = QuentaSettings::appPath();
    cQuenta::instance().setAppPath(app);
    OldIE = QuentaSettings::IsOldIE();
    // The suite's mail program in the program folder (any letter case): "email.exe", or "Email"
    // as built and installed.
    bool email = false;
    // Cleared first so that a second load() does not keep a program that has since gone.
    EmailProgram.clear();
    if (!app.isEmpty()) {
        const QDir dir(WinPath::toNative(app));
        // The directory is listed rather than probed for one name, because the file system may
        // tell upper from lower case.
        for (const QString &f : dir.entryList(QDir::Files))
            if (f.compare(QStringLiteral("email.exe"), Qt::CaseInsensitive) == 0 ||
                f.compare(QStringLiteral("email"), Qt::CaseInsensitive) == 0) {
                email = true;
                EmailProgram = cQuenta::instance().PathAndSlash(app) + WinPath::nameFromNative(f);
            }
    }
    OptMail1Enabled = email;
    // The default "1" makes a missing setting mean the internal mail program.
    const double use = Vb::Val(QuentaSettings::IniRead(QStringLiteral("Mail"), QStringLiteral("UseInternal"),
                                                       QStringLiteral("1")));
    // 1 is the suite's own mail program, 2 the system's client. A stored 0 gives 2, and so does a
    // missing program whatever the setting says.
    OptMail = (std::fabs(use) == 0 || !email) ? 2 : 1;
    optMailClick(OptMail);
    if (OldIE) {
        OptWebEnabled[0] = false;
        // webViewFlag is read here before this method has set it, so the choice it already held
        // carries over; only the first option is disabled.
        OptWeb = webViewFlag;
        optWebClick(webViewFlag);
    } else if (webViewFlag < 0 || webViewFlag > 2) {
        // A flag outside 0..2 matches no option button, so the second one is taken.
        OptWeb = 1;
        webViewFlag = 1;
        optWebClick(1);
    } else {
        OptWeb = webViewFlag;
        optWebClick(webViewFlag);
    }
}

// Finds the display name of root 0 or 1 and the number of its table entry. holder0 and number0
// carry the projects root's parent folder from the first call to the second, so root 0 must be
// shown before root 1.
void frmOptionsState::showRoot(int i, QuentaNameTable &table, QString &holder0, qint32 &number0)
{
    // A copy, because setFolderName() below may rewrite txtPath[i] while the name on disk is still
    // needed.
    const QString path = txtPath[size_t(i)];
    if (!folderExists(path)) {
        // 0 means the root has no table entry; renameRootFolder() tests for it.
        FolderNameTag[size_t(i)] = 0;
        setFolderName(i, defaultRootName(i));
        return;
    }
    const QString holder = holderOf(path);
    qint32 number;
    // Both roots often share one parent folder, and then its number is reused instead of adding
    // the path again.
    if (i == 1 && holder.compare(holder0, Qt::CaseInsensitive) == 0)
        number = number0;
    else
        number = table.AddPath(holder, false);
    if (i == 0) {
        holder0 = holder;
        number0 = number;
    }
    const QString onDisk = fileTitle(path);
    QString newName, newExt;
    qint32 item = 0;
    // With an entry, the name from the table is shown and the entry number is kept for apply();
    // otherwise the name on disk serves as the display name.
    if (number > 0 && table.FindNewName(onDisk, QString(), number, 1, newName, newExt, item)) {
        setFolderName(i, newName);
        FolderNameTag[size_t(i)] = item;
    } else {
        setFolderName(i, onDisk);
        FolderNameTag[size_t(i)] = 0;
    }
}

void frmOptionsState::fill()
{
    cOptions options;
    m_table = makeNameTable();
    // Folders tab.
    txtPath[0] = options.Path().ProjectsRoot();
    txtPath[1] = options.Path().ArchiveProjectsRoot();
    QString holder0;
    qint32 number0 = 0;
    showRoot(0, *m_table, holder0, number0);
    showRoot(1, *m_table, holder0, number0);
    txtPath[2] = options.Path().Applications();
    // General tab.
    const cMisc misc = options.MiscOptions();
    Text1 = QString::number(misc.HistoryLen());
    Check1 = misc.FullScreen();
    Check2 = misc.AutoSave();
    chkFolderSize = misc.CalculateFolderSize();
    chkExtractIcon = misc.ExtractAllIcon();
    tbFlat = misc.ToolbarStyle() == 1;
    // Web tab.
    const wOptions web = options.WebOptions();
    setBrowserPath(web.OtherBrowserPath());
    txtHTMLSavePath = web.WebArcPath();
    WriteToIECacheForce = web.WriteToIECacheForce();
    // This also overwrites WriteToIECacheForce, so with OldIE the flag read one line above becomes
    // false as well.
    setIECache(WriteToIECacheForce && !OldIE);
    int type = int(web.BrowserType());
    // A stored type outside 0..2 falls back to 1.
    if (type < 0 || type > 2)
        type = 1;
    if (OptWeb != type) {
        OptWeb = type;
        optWebClick(type);
    }
    if (OptWeb == 2) {
        chkSaveIECacheEnabled = false;
        setIECache(false);
    } else {
        chkSaveIECacheEnabled = !OldIE;
    }
    const QString name = web.OtherBrowserName();
    if (!name.isEmpty()) {
        OptWeb2Caption = name;
        setBrowserPath(web.OtherBrowserPath());
    } else {
        OptWeb2Caption = kOther;
        setBrowserPath(QString());
    }
    // Power supply.
    OptATX = misc.PowerSupplyUnitType() == PowerSupplyUnitTypes::ATX;
    // The click is repeated after the path is final: setBrowserPath() takes a picture file only
    // while webViewFlag is 2, and the earlier calls may have run under another flag.
    webViewFlag = type;
    optWebClick(type);
    // User menu tab.
    Commands.clear();
    // Stored commands count from 1, the list from 0. Reading ends at the first entry with neither
    // caption nor command, so one with just a caption is still listed.
    for (qint32 i = 1;; ++i) {
        const cUserCommand uc = options.UserCommands(i);
        const QString caption = uc.Caption();
        const QString line = uc.Command();
        if (caption.isEmpty() && line.isEmpty())
            break;
        Commands.append({caption, line, fileExists(line) ? line : QString()});
    }
    Selected = Commands.isEmpty() ? -1 : 0;
    if (!Commands.isEmpty())
        itemClick(Selected);
}

// Saves a command typed but not yet confirmed with Enter. An empty box is not taken over, so it
// cannot wipe the selected row.
void frmOptionsState::accept()
{
    DlgCancel = false;
    if (!Commands.isEmpty() && !txtCommand.isEmpty())
        commandEnter();
}

// --- after OK ---------------------------------------------------------------------------------

void frmOptionsState::apply()
{
    // The table is missing when fill() has not run or an earlier apply() has dropped it.
    if (!m_table)
        m_table = makeNameTable();
    for (int i = 0; i < 3; ++i)
        applyRoot(i, *m_table);

    cOptions options;
    cMisc misc = options.MiscOptions();
    misc.setAutoSave(Check2);
    misc.setCalculateFolderSize(chkFolderSize);
    misc.setExtractAllIcon(chkExtractIcon);
    misc.setFullScreen(Check1);
    // The text becomes a whole number of at least 1: "2.5" rounds to the even 2, while "0.4", a
    // negative number or plain text gives 1. The upper limit is tested before the cast, because
    // converting a larger double to qint32 is undefined.
    const double n = Vb::Val(Text1);
    qint32 history = 1;
    if (n > 0) {
        const double r = Vb::RoundHalfEven(n);
        history = r > 2147483647.0 ? 2147483647 : qint32(r);
        if (history < 1)
            history = 1;
    }
    misc.setHistoryLen(history);
    misc.setPowerSupplyUnitType(OptATX ? PowerSupplyUnitTypes::ATX : PowerSupplyUnitTypes::AT);
    misc.setToolbarStyle(tbFlat ? 1 : 0);

    wOptions web = options.WebOptions();
    if (OptWeb >= 0 && OptWeb <= 2)
        web.setBrowserType(BrowserTypes(OptWeb));
    web.setOtherBrowserName(OptWeb2Caption == kOther ? QString() : OptWeb2Caption);
    web.setOtherBrowserPath(txtBrowserPath);
    // Without the mail program the choice was forced to 2, so the stored type is left alone rather
    // than replaced by a choice the user did not make.
    if (OptMail1Enabled)
        web.setMailType(OptMail == 1 ? MailTypes::mInternal : MailTypes::mSystem);
    web.setWebArcPath(txtHTMLSavePath);
    // The path is already set by now; a folder that cannot be created is reported but does not
    // stop the rest of the options from being written.
    if (!txtHTMLSavePath.isEmpty() && !folderExists(txtHTMLSavePath)) {
        QString message;
        if (!m_table->CreateWinFolder(txtHTMLSavePath, &message))
            Boxes::MsgBox(message, Boxes::vbCritical);
    }
    // With option 2 the box was forced off, so its value is not written and the stored setting
    // survives a period with another browser.
    if (OptWeb != 2 && !OldIE)
        web.setWriteToIECacheForce(chkSaveIECache);

    const qint32 count = qint32(Commands.size());
    for (qint32 i = 1; i <= count; ++i) {
        cUserCommand uc = options.UserCommands(i);
        uc.setCaption(Commands[i - 1].Caption);
        uc.setCommand(Commands[i - 1].Line);
    }
    // Blanking the entry after the last one gives fill() its stopping point. When five captioned
    // commands shrink to three, entry 4 is emptied and entry 5, though still stored, is no longer
    // reached.
    cUserCommand after = options.UserCommands(count + 1);
    if (!after.Caption().isEmpty()) {
        after.setCaption(QString());
        after.setCommand(QString());
    }

    // The handlers are optional, hence the tests. They run after the three roots have been dealt
    // with.
    const RootMoveHandlers &hooks = rootMoveHandlers();
    if (hooks.correctAddressBook)
        hooks.correctAddressBook(QuentaSettings::appPath());
    if (hooks.correctMailDatabase)
        hooks.correctMailDatabase(QuentaSettings::appPath());
    m_table.reset();
}

// Checks the new place, adjusts the name entry, moves the folder when asked, and stores the path
// only if nothing failed. A failure keeps the stored root where it was.
void frmOptionsState::applyRoot(int i, QuentaNameTable &table)
{
    const QString newPath = txtPath[size_t(i)];
    const QString parent = dirParent(newPath);
    bool failed = false;
    if (i == 0) {
        // The projects root may lack one level: for C:\A\B, the folder C:\A has to exist.
        if (!pathExists(newPath) && !pathExists(parent)) {
            Boxes::MsgBox(QStringLiteral("Папка ") + parent
                              + QStringLiteral(", которая должна содержать проектное дерево, не существует!"),
                          Boxes::vbCritical);
            failed = true;
        }
    } else {
        // The other two roots may lack two levels: for C:\A\B\C it is enough that C:\A exists.
        const QString grand = dirParent(parent);
        if (!pathExists(parent) && !pathExists(grand)) {
            Boxes::MsgBox(QStringLiteral("Папка ") + grand + QStringLiteral(", не существует!"), Boxes::vbCritical);
            failed = true;
        }
    }
    // Read before storeRoot() below replaces it; the move and the comparison need the old place.
    const QString oldPath = storedRoot(i);
    qint32 dropped = 0;
    if (i < 2)
        renameRootFolder(oldPath, i, table, dropped);

    const bool changed = newPath.compare(oldPath, Qt::CaseInsensitive) != 0;
    bool moved = false;
    // The archive root may not exist yet. Then there is nothing to move, and the new path is
    // simply created and stored further down.
    if (chkMove[size_t(i)] && !failed && changed && (i != 1 || folderExists(oldPath))) {
        // Has to be asked before the move, which may create the folder itself. The way back is
        // taken only for a folder that was not there before, as otherwise moved files would mix
        // with those already in it.
        const bool targetExisted = pathExists(newPath);
        FileOperation op(FileOperation::FO_MOVE, {oldPath}, {newPath},
                         FileOperation::FOF_MULTIDESTFILES | FileOperation::FOF_NOCONFIRMMKDIR);
        const FileOperation::Result r = op.run();
        if (!r.ok() || r.aborted) {
            failed = true;
            // What went over goes back, so the root stands whole where the setting names it.
            if (!targetExisted && folderExists(newPath) && folderExists(oldPath)) {
                (void)FileOperation(FileOperation::FO_MOVE, {QuentaSettings::AddSlash(newPath) + QStringLiteral("*.*")},
                              {oldPath},
                              FileOperation::FOF_NOCONFIRMMKDIR | FileOperation::FOF_NOCONFIRMATION
                                  | FileOperation::FOF_SILENT)
                    .run();  // a best effort: the box below names what the move could not do
                // rmdir removes an empty folder only, so whatever could not be brought back stays
                // on disk.
                QDir().rmdir(WinPath::toNative(newPath));
            }
            // The engine reports nothing itself: say why the root stays where it was.
            QStringList why;
            // A move that was merely aborted has no failed items, so no box appears for it.
            for (const FileOperation::ItemResult &item : r.items)
                if (item.outcome == FileOperation::Outcome::Failed
                    || item.outcome == FileOperation::Outcome::SourceMissing)
                    why << (item.message.isEmpty() ? item.source : item.message);
            if (!why.isEmpty())
                Boxes::MsgBox(why.join(QStringLiteral("\r\n")), Boxes::vbCritical);
        } else if (i < 2) {
            moved = true;
            const QString oldName = fileTitle(oldPath);
            const QString newName = fileTitle(newPath);
            // Stored before the handlers are called, so they run with the new root already in the
            // settings.
            storeRoot(i, newPath);
            if (!oldName.isEmpty() && !newName.isEmpty()) {
                const bool arc = i == 1;
                const RootMoveHandlers &hooks = rootMoveHandlers();
                // The two handlers take the same values in a different order: names first here,
                // each name followed by its archive flag in the next call. The flag is the same on
                // both sides, as a root stays in its own kind.
                if (hooks.mailFolderMoved)
                    hooks.mailFolderMoved(oldName, newName, arc, arc);
                if (hooks.addressFolderMoved)
                    hooks.addressFolderMoved(oldName, arc, newName, arc);
            }
        } else {
            moved = true;
        }
    }
    // The old root's entry was dropped for a move that did not happen: it names the folder still.
    if (dropped > 0 && !moved) {
        QuentaNameEntry e = table.Listitems(dropped);
        e.Skipped = false;
        table.SetListitem(dropped, e);
        table.Save(e.pathNumber);
    }
    // Covers roots that were moved and roots whose path merely changed. The display name comes
    // last because it needs the parent folder to exist.
    if (!failed) {
        table.CreateWinFolder(newPath, nullptr);
        storeRoot(i, newPath);
        if (i < 2 && changed)
            writeNewRootName(i, table);
    }
}

// Brings the table in line before the folder moves. For an unchanged path it edits, adds or skips
// the entry; for a root about to move it skips the entry at the old place and returns its number
// in dropped, so that applyRoot() can restore it if the move fails.
void frmOptionsState::renameRootFolder(const QString &oldPath, int i, QuentaNameTable &table, qint32 &dropped)
{
    const qint32 n = FolderNameTag[size_t(i)];
    const QString newPath = txtPath[size_t(i)];
    const QString onDisk = cQuenta::instance().Rel_Path(newPath, dirParent(newPath));
    const QString name = m_folderName[size_t(i)];
    const bool differs = onDisk != name;
    if (newPath.compare(oldPath, Qt::CaseInsensitive) == 0) {
        if (n > 0) {
            // The entry is a copy: changes count only after SetListitem() puts it back, and Save()
            // then writes the list of its folder.
            QuentaNameEntry e = table.Listitems(n);
            if (differs)
                e.NewName = name;
            else
                e.Skipped = true;
            // A display name equal to the name on disk needs no entry, so the entry is marked as
            // skipped.
            table.SetListitem(n, e);
            table.Save(e.pathNumber);
        } else if (differs) {
            const QString holder = holderOf(newPath);
            qint32 number = table.GetPathNumber(holder);
            // 0 means the parent folder is not in the table yet.
            if (number == 0)
                number = table.AddPath(holder, true);
            table.AddItem(onDisk, QString(), name, QString(), 1, number);
            table.Save(number);
        }
        return;
    }
    // Without a move the old folder stays on disk, and its entry keeps naming it.
    if (n > 0 && chkMove[size_t(i)]) {
        QuentaNameEntry e = table.Listitems(n);
        e.Skipped = true;
        table.SetListitem(n, e);
        table.Save(e.pathNumber);
        dropped = n;
    }
}

// The display name of a root at its new place, once the folder that holds it exists.
void frmOptionsState::writeNewRootName(int i, QuentaNameTable &table)
{
    const QString newPath = txtPath[size_t(i)];
    const QString onDisk = fileTitle(newPath);
    const QString name = m_folderName[size_t(i)];
    // The name on disk already says what the display name would, so no entry is written.
    if (onDisk.isEmpty() || onDisk == name)
        return;
    const QString holder = holderOf(newPath);
    if (!folderExists(holder))
        return;
    qint32 number = table.GetPathNumber(holder);
    if (number == 0)
        number = table.AddPath(holder, false);
    if (number == 0)
        number = table.AddPath(holder, true);
    QString newName, newExt;
    qint32 item = 0;
    // An existing entry is reused, and made active again if it was skipped, so the folder does not
    // get two.
    if (table.FindNewName(onDisk, QString(), number, 1, newName, newExt, item)) {
        QuentaNameEntry e = table.Listitems(item);
        e.NewName = name;
        e.Skipped = false;
        table.SetListitem(item, e);
    } else {
        table.AddItem(onDisk, QString(), name, QString(), 1, number);
    }
    table.Save(number);
}

// Takes the chosen folder as the root itself if it already bears the root's name, otherwise as the
// folder to hold it. For root 2, D:\Base gives D:\Base\Applications, while D:\applications is
// taken as it is because case is ignored.
void frmOptionsState::browsedRoot(int i, const QString &chosen, const QString &nodeName)
{
    if (i < 0 || i > 2)
        return;
    QString rootName;
    if (i < 2) {
        rootName = replaced(m_folderName[size_t(i)]);
        // A node name that differs from the present one but cleans to the same folder name is
        // taken as the new display name. The path that setFolderName() rewrites on the way is
        // replaced below.
        if (nodeName.compare(m_folderName[size_t(i)], Qt::CaseInsensitive) != 0
            && replaced(nodeName).compare(rootName, Qt::CaseInsensitive) == 0)
            setFolderName(i, nodeName);
    } else {
        rootName = QStringLiteral("Applications");
    }
    if (fileTitle(chosen).compare(rootName, Qt::CaseInsensitive) != 0)
        txtPath[size_t(i)] = QuentaSettings::AddSlash(chosen) + rootName;
    else
        txtPath[size_t(i)] = chosen;
}

// --- web tab ----------------------------------------------------------------------------------

void frmOptionsState::optWebClick(int i)
{
    // Set first, because setBrowserPath() reads it to decide on the picture.
    webViewFlag = i;
    if (i == 2) {
        // Passing the box its own text keeps the path and works out the picture again for option
        // 2.
        setBrowserPath(txtBrowserPath);
        chkSaveIECacheEnabled = false;
        setIECache(false);
        return;
    }
    if (OldIE) {
        chkSaveIECacheEnabled = false;
        setIECache(false);
    } else {
        chkSaveIECacheEnabled = true;
        setIECache(WriteToIECacheForce);
    }
    BrowserPictureFile.clear();
    BrowserPictureDefault = true;
}

void frmOptionsState::setBrowserPath(const QString &text)
{
    txtBrowserPath = text;
    BrowserPictureDefault = false;
    BrowserPictureFile.clear();
    if (webViewFlag == 2 && fileExists(text))
        BrowserPictureFile = text;
}

// Sets the box and the remembered flag together; optWebClick() later restores the box from that
// flag.
void frmOptionsState::setIECache(bool checked)
{
    chkSaveIECache = checked;
    WriteToIECacheForce = checked;
}

void frmOptionsState::chooseBrowserProgram(const QString &program)
{
    if (program.isEmpty())
        return;
    // The path is taken before the name is asked for, so a cancelled question still leaves the new
    // program set.
    setBrowserPath(program);
    QString description = VersionInfo::GetFileDescription(program);
    cQuenta::instance().ReplNotAllowedSymb(description);
    const QString answer = Boxes::InputBox(QStringLiteral("Введите имя браузера, который Вы будете использовать"),
                                           QString(), description);
    // An empty answer gives the neutral caption here, whereas renameBrowser() keeps the present
    // one.
    OptWeb2Caption = answer.isEmpty() ? kOther : answer;
}

void frmOptionsState::renameBrowser()
{
    const QString answer =
        Boxes::InputBox(QStringLiteral("Введите имя альтернативного браузера"), QString(), OptWeb2Caption);
    if (!answer.isEmpty())
        OptWeb2Caption = answer;
}

void frmOptionsState::browsedWebArchive(const QString &chosen)
{
    if (chosen.isEmpty())
        return;
    txtHTMLSavePath = chosen;
    // An existing folder is taken as the place for the archive: D:\Pages gives D:\Pages\WEBArc,
    // which apply() creates if it is missing.
    if (folderExists(chosen) && fileTitle(chosen) != QStringLiteral("WEBArc"))
        txtHTMLSavePath = QuentaSettings::AddSlash(chosen) + QStringLiteral("WEBArc");
}

// --- mail frame -----------------------------------------------------------------------------

bool frmOptionsState::RefreshOptMailCaption()
{
    QString command, iconFile, name;
    qint32 index = 0;
    const bool found = QuentaSettings::GetDefaultMailClient(command, iconFile, index, name);
    OptMail2Caption = found && !name.isEmpty() ? name : QStringLiteral("Почтовый клиент по умолчанию из настроек системы");
    OptMail2Tip = found && !name.isEmpty() ? name : QStringLiteral("Клиент по умолчанию не определён");
    m_defaultMailIcon = found ? iconFile : QString();
    return found;
}

// Asks the system again on hover, so the tip follows a client changed outside this window; the
// caption is left as it was.
void frmOptionsState::optMail2MouseMove()
{
    QString command, iconFile, name;
    qint32 index = 0;
    const bool found = QuentaSettings::GetDefaultMailClient(command, iconFile, index, name);
    OptMail2Tip = found && !name.isEmpty() ? name : QStringLiteral("Клиент по умолчанию не определён");
}

void frmOptionsState::optMailClick(int k)
{
    OptMail = k;
    const bool found = RefreshOptMailCaption();
    MailPictureFile = k == 1 ? EmailProgram : found ? m_defaultMailIcon : QString();
}

void frmOptionsState::cmdChangeDefMail()
{
    Boxes::FileDialogRequest r;
    r.kind = Boxes::FileDialogRequest::Open;
    r.title = QStringLiteral("Выбор почтового клиента по умолчанию");
    r.filter = QStringLiteral("Программы|*");
    r.initDir = QStringLiteral("C:\\usr\\bin");
    const Boxes::FileDialogAnswer a = Boxes::FileDialog(r);
    if (!a.cancelled && !a.fileName.isEmpty()) {
        // The system's "mailto" handler, as the mail links of every program find it.
        const QString program = a.fileName;
        const QString native = WinPath::toNative(program);
        // The quotes keep a program path or an address with spaces in one piece; %1 is where the
        // system puts the clicked mailto link.
        Registry::setString(Registry::HKEY_CLASSES_ROOT, QStringLiteral("mailto\\shell\\open\\command"), QString(),
                            u'"' + native + QStringLiteral("\" \"%1\""));
        Registry::setString(Registry::HKEY_CLASSES_ROOT, QStringLiteral("mailto\\DefaultIcon"), QString(), native + QStringLiteral(",0"));
        Registry::setString(Registry::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Clients\\mail"), QString(),
                            QFileInfo(native).completeBaseName());
    }
    // With the system client selected its picture has to change too; otherwise the caption and tip
    // are enough.
    if (OptMail == 2)
        optMailClick(2);
    else
        RefreshOptMailCaption();
}

void frmOptionsState::cmdEmailOpt()
{
    // Tests the path in the box, not the stored root, so a projects folder chosen but not yet
    // created leads to the message.
    const QString root = txtPath[0].trimmed();
    if (folderExists(root)) {
        if (rootMoveHandlers().mailChangeOptions)
            rootMoveHandlers().mailChangeOptions(QuentaSettings::appPath(), 1);
        return;
    }
    Boxes::MsgBox(QStringLiteral("Каталог, в котором будет храниться база писем,\r\n") + txtPath[0]
                      + QStringLiteral("\r\nещё не создан!"),
                  Boxes::vbExclamation);
}

bool frmOptionsState::showHelp() const
{
    static const char *topics[] = {"Intro_1.htm", "User_menu.htm", "Intro_1.htm", "WebProp.HTM"};
    // The tab number is the index into topics; one outside 0..3 passes an empty topic.
    const QString topic = Tab >= 0 && Tab <= 3 ? QLatin1String(topics[Tab]) : QString();
    return HelpPages::Show(QuentaSettings::appPath(), QStringLiteral("Tovrel"), topic, QStringLiteral("frmOptions.cmdHelp_click"));
}

// --- user menu tab ----------------------------------------------------------------------------

bool frmOptionsState::hasSelection(const QString &context)
{
    if (Selected >= 0 && Selected < Commands.size())
        return true;
    moduleBox(context, Vb::VbError(91, QStringLiteral("Object variable or With block variable not set")));
    return false;
}

void frmOptionsState::itemClick(int row)
{
    if (row < 0 || row >= Commands.size()) {
        // The row is refused and the selection kept; the box appears only if Selected is out of
        // range as well.
        hasSelection(QStringLiteral("Form2.Listview1_ItemClick"));
        return;
    }
    // Must come before setCommandText(), which writes to the selected row when the text contains
    // quotes.
    Selected = row;
    txtNameCommand = Commands[row].Caption;
    setCommandText(Commands[row].Line);
    CommandIconFile = fileExists(txtCommand) ? txtCommand : QString();
}

void frmOptionsState::nameEnter()
{
    if (!hasSelection(QStringLiteral("txtNameCommand_KeyDown")))
        return;
    Commands[Selected].Caption = txtNameCommand;
}

void frmOptionsState::commandEnter()
{
    if (!hasSelection(QStringLiteral("txtCommand_KeyDown")))
        return;
    Commands[Selected].Line = txtCommand;
    // A line that is not an existing file, such as one with arguments, leaves the row's earlier
    // icon key in place.
    if (fileExists(txtCommand))
        Commands[Selected].IconKey = txtCommand;
}

void frmOptionsState::setCommandText(const QString &text)
{
    CommandIconFile.clear();
    // The copy matters: itemClick() passes the row's own Line, which commandEnter() may overwrite.
    QString t = text;
    const bool quoted = t.contains(u'"');
    t.remove(u'"');
    txtCommand = t;
    // Quotes are dropped, and the row then gets the bare text at once, so "C:\A\p.exe" /x is
    // stored as C:\A\p.exe /x.
    if (quoted)
        commandEnter();
    if (fileExists(txtCommand))
        CommandIconFile = txtCommand;
}

void frmOptionsState::add()
{
    // The new row goes below the selected one, or to the top when nothing is selected: with row 1
    // selected it becomes row 2.
    const int at = Commands.isEmpty() || Selected < 0 ? 0 : Selected + 1;
    Commands.insert(at, Command{});
    Selected = at;
    txtNameCommand.clear();
    setCommandText(QString());
}

void frmOptionsState::del()
{
    if (Commands.isEmpty() || Selected < 0)
        return;
    Commands.removeAt(Selected);
    if (Commands.isEmpty()) {
        Selected = -1;
        return;
    }
    // The next row moves up into the freed place and becomes selected. After deleting row 2 of
    // rows 0..2 there is none, so row 1 is taken.
    if (Selected >= Commands.size())
        Selected = int(Commands.size()) - 1;
    itemClick(Selected);
}

// up() and down() have checked that both rows exist. Selected keeps its number, so the boxes are
// reloaded with the command that came from the other row.
void frmOptionsState::moveSwap(int other)
{
    Commands.swapItemsAt(Selected, other);
    itemClick(Selected);
}

void frmOptionsState::up()
{
    if (Commands.isEmpty() || Selected <= 0)
        return;
    moveSwap(Selected - 1);
}

void frmOptionsState::down()
{
    if (Commands.isEmpty() || Selected < 0 || Selected >= Commands.size() - 1)
        return;
    moveSwap(Selected + 1);
}

void frmOptionsState::browsedCommand(const QString &file)
{
    if (file.isEmpty())
        return;
    QString line = file;
    const QString ext = cQuenta::instance().Ext_file(file).toLower();
    // A shortcut is replaced by its target and arguments: C:\p.exe with /x gives the line C:\p.exe
    // /x.
    if (ext == QStringLiteral("lnk") || ext == QStringLiteral("pif")) {
        QString exe, work, args, icon;
        qint32 iconIdx = 0, show = 0;
        cShell().GetShellLinkInfo(file, exe, work, args, icon, iconIdx, show);
        line = args.isEmpty() ? exe : exe + u' ' + args;
    }
    // Set as the box's change sets it (its icon box included), then taken as by Enter.
    setCommandText(line);
    commandEnter();
    // A name already typed is kept. Otherwise one is made from the chosen file, so a shortcut
    // lends its own name rather than its target's.
    if (txtNameCommand.isEmpty()) {
        txtNameCommand = cQuenta::instance().file_name(fileTitle(file));
        nameEnter();
    }
}
