/*
 * Opens what the user activates in a panel. ListView1_DblClick first offers the event to the
 * source the panel shows, then reads the selected row, lets PanelOpen::actionFor turn its icon key
 * into an action, and hands over to one opener per kind: file, folder, work, letter, address-book
 * object and so on. Files go through ExecuteEx or ExecuteLnk, where a short-lived LaunchAdapter
 * lets the PanelLaunch code call back into the panels for navigation, archives, questions and
 * browsers. The openers share the per-panel state in panel[] and the paths in ShellState, so the
 * order in which those are saved and changed matters.
 */
#include "Tovrel/panels/PanelProps.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/panels/PanelSource.h"
#include "Tovrel/services/ShellLaunchers.h"
#include "Tovrel/panels/PanelSource.h"

// Activation of a panel's items by their kind, and the launchers.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/StatusBar.h"
#include "Quenta/LAN.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"
#include "Platform/Forms/Toolbar.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/DesktopIni.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/services/ShellState.h"
#include "Tovrel/panels/PanelLaunch.h"
#include "Tovrel/panels/PanelListing.h"
#include "Tovrel/panels/PanelMail.h"
#include "Tovrel/panels/PanelOpen.h"
#include "Tovrel/panels/PanelSpecial.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"
#include "Tovrel/panels/PanelAddressBookHost.h"
#include "Tovrel/panels/PanelMailHost.h"
#ifdef TOVREL_HAS_PACKAGES
#include "Tovrel/projects/windows/PackageWindows.h"
#endif

#include <QApplication>
#include <QDebug>
#include <QFileInfo>

using namespace PanelRows;
using PanelOpen::Action;

// A panel that shows a site or a view of its own: no folder picture, the system's colours.
void ShellPanels::dropFolderLook(int n)
{
    // Callers may pass a number that is no panel, such as the 0 openArchiveMember gives to
    // ExecuteEx; the test keeps it from indexing the arrays.
    if (n < 1 || n > 4)
        return;
    // The file name and the loaded background are cleared along with the list's picture, so that
    // no stored copy of the old look stays behind in either place.
    panel[size_t(n)].pictureFile.clear();
    m_form.PanelBackground[n].picture.clear();
    if (Forms::ListView *lv = list(n)) {
        lv->setPicture(Forms::Picture());
        lv->setForeColor(DesktopIni::DefaultTextColor());
        lv->setBackColor(DesktopIni::DefaultTextBackground());
    }
}

// What the launchers need of the main window.
class ShellPanels::LaunchAdapter : public PanelLaunch::LaunchHost {
public:
    explicit LaunchAdapter(ShellPanels &panels) : p(panels) {}
    bool openArchive(int panel, const QString &file) override
    {
        Q_UNUSED(file);  // the file only chose the branch: the panel's selected row opens
        return p.openSelectedArchive(panel);
    }
    bool openLinkFolder(int panel, const QString &folder) override
    {
        ShellState &st = p.state();
        if (panel == 1) {
            // Panel 1 takes a linked folder only while Par_dir is empty. With a parent already
            // recorded it answers false and changes nothing, so the first way back is not
            // overwritten.
            if (!st.Par_dir.isEmpty())
                return false;
            // The current folder is stored before Navigate is called with the new one. For
            // example, going from A to B leaves Par_dir as A and Root_dir as B.
            st.Par_dir = st.DirPath;
            st.Root_dir = folder;
            st.Template = QStringLiteral("*.*");
            st.WN = QStringLiteral("-1");
        } else {
            st.Par_dir4 = st.DirPath;
            st.Root_dir4 = st.Path4;
            st.Template4 = QStringLiteral("*.*");
            st.WN4 = QStringLiteral("-1");
        }
        // altFolders is optional: this sets an empty list, which is not the same as no list.
        // Folder numbers of the previous listing stop being valid here.
        p.panel[size_t(panel)].altFolders = QStringList();
        p.Navigate(folder, QStringLiteral("*.*"), panel, 0, QString(), std::nullopt);
        p.FindTwoDots(panel);
        return true;
    }
    bool confirm(const QString &question) override
    {
        return Boxes::MsgBox(question, Boxes::vbYesNo | Boxes::vbQuestion) == Boxes::vbYes;
    }
    void inform(const QString &text) override { Boxes::MsgBox(text, Boxes::vbInformation); }
    bool openFtpSite(int panel, const QString &file) override
    {
        // The source that opens the site shows it without the folder's look once connected.
        PanelSource *source = p.sourceFor(PanelListing::ReadUrlFile(file));
        // No source for the address read from the file means false, which tells the launcher that
        // the site was not opened here.
        return source && source->openFile(panel, file);
    }
    QStringList trustedLauncherFolders() const override
    {
        // Besides the two Start Menu folders the list holds the folder of panel 2, the same base
        // that openSideRow uses for that panel's rows.
        return {PanelSpecial::registryValue(false, QStringLiteral("Start Menu")),
                PanelSpecial::registryValue(true, QStringLiteral("Common Start Menu")), p.Get_Path(2)};
    }
    QString otherBrowser() const override
    {
        // The external browser path is given out only for webViewFlag 2, while openInBrowser acts
        // only for 0. With another value this gives an empty string and openInBrowser gives false.
        return p.state().webViewFlag == 2 ? p.state().extWebPath : QString();
    }
    bool openInBrowser(const QString &address) override
    {
        return p.state().webViewFlag == 0 && openInShellBrowser(address);
    }
    bool openInShellBrowser(const QString &address) override
    {
        // The toolbar buttons are released only after the browser has taken the address; a failure
        // leaves them as they were.
        if (!ShellLaunchers::OpenInShellBrowser(address))
            return false;
        // The view window's page buttons let go: the page shows in the browser.
        for (const char *key : {"HTML_PRJ", "Path1Visible"})
            p.form().setToolbarValue(QLatin1String(key), false);
        return true;
    }
    // Unlike openInShellBrowser, showing a folder leaves the page buttons alone.
    bool showFolderInShellBrowser(const QString &folder) override { return ShellLaunchers::OpenInShellBrowser(folder); }
    void clearCommand() override { p.SetStatusText(QStringLiteral("Command"), QString()); }

private:
    ShellPanels &p;
};

// Builds the path of the selected archive from three sources: the panel's folder or a numbered
// alternative one, the name as shown or as kept in the name table, and the extension. The result
// true means the request was handled, not that the archive could be read; false is given only for
// panels other than 1 and 4.
bool ShellPanels::openSelectedArchive(int index)
{
    if (index != 1 && index != 4)
        return false;
    Forms::ListView *lv = list(index);
    Forms::ListItem *item = lv ? lv->SelectedItem() : nullptr;
    // No selected row raises error 91 here instead of returning false, so the caller's error
    // handling decides what is shown.
    if (!item)
        throw Vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    PanelState &ps = panel[size_t(index)];
    const int altNumber = numberOf(subText(lv, item, Panels::ColAlt));
    const int record = numberOf(subText(lv, item, Panels::ColNewName));
    QString folder = index == 1 ? state().Path1 : state().Path4;
    // Alternative folders are numbered from 1 and 0 means the panel's own folder. With three
    // folders, number 2 takes at(1), while number 4 raises error 5 before the list is read.
    if (altNumber > 0) {
        if (!ps.altFolders)
            ps.altFolders = QStringList();
        if (altNumber > ps.altFolders->size())
            throw Vb::VbError(5, QStringLiteral("Нет папки номер ") + QString::number(altNumber));
        folder = ps.altFolders->at(altNumber - 1);
    }
    QString name = item->Text();
    QString ext = subText(lv, item, Panels::ColType);
    // A row may show another name than the one on disk. A record number from 1 to nnCount picks
    // the disk name and extension; outside that range the texts of the row are used.
    if (record > 0 && record <= nnCount(index)) {
        name = nnWinName(index, record);
        ext = nnWinExtension(index, record);
    }
    if (ext == Panels::kNoExtension)
        ext.clear();
    // The dot is added only to a real extension: "zip" becomes ".zip", while a file with none
    // keeps its bare name and gets no trailing dot.
    if (!ext.isEmpty())
        ext.prepend(u'.');
    // The inside of an archive shows without the folder's look, titled as the row is shown.
    dropFolderLook(index);
    m_form.setCursor(Qt::WaitCursor);
    // The path uses the disk name, but the title uses the row's text, so the two can differ for
    // one archive.
    const bool read = OpenArchive(index, cQuenta::instance().PathAndSlash(folder) + name + ext, item->Text() + ext);
    if (read)
        dropFolderLook(index);
    m_form.unsetCursor();
    return true;
}

// The unnamed second number is not used; callers here pass 1. The adapter lives for this one call.
bool ShellPanels::ExecuteEx(const QString &file, int, int panel, bool ownFtpWork)
{
    LaunchAdapter host(*this);
    return PanelLaunch::ExecuteEx(host, file, panel, ownFtpWork);
}

bool ShellPanels::ExecuteLnk(const QString &lnkFile, int panel)
{
    LaunchAdapter host(*this);
    // An error is shown and then becomes false, the same answer as a shortcut that was not opened.
    // openSideRow reacts to either by passing the file to the shell.
    try {
        return PanelLaunch::ExecuteLnk(host, lnkFile, panel);
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка в модуле ExecuteLnk \r\n") + QString::number(e.number()) + u' ' +
                      e.description());
        return false;
    }
}

// Only panels 1 and 4 can list an archive's rows; another number is reported and goes no further.
void ShellPanels::Dir_Dblclick(int index)
{
    if (index != 1 && index != 4) {
        Boxes::MsgBox(QStringLiteral("Неверный номер панели ") + QString::number(index));
        return;
    }
    ArchiveDblClick(index);
}

void ShellPanels::ListView1_DblClick(int index)
{
    Progressbar_Resize();
    Forms::ListView *lv = list(index);
    if (!lv || lv->ListItems().Count() == 0)
        return;
    m_form.Ind_listview = index;
    // A source that shows its own content in the panel takes the whole event. This comes before
    // the selected row is looked at, so a source also gets double clicks when no row is selected.
    if (PanelSource *source = shownSource(index)) {
        source->enter(index);
        return;
    }
    Forms::ListItem *item = lv->SelectedItem();
    if (!item)
        return;
    const int altNumber = numberOf(subText(lv, item, Panels::ColAlt));
    const int nameIndex = numberOf(subText(lv, item, Panels::ColNewName));
    QString diskName = item->Text();
    QString diskExt = subText(lv, item, Panels::ColType);
    bool hasExt = !diskExt.isEmpty();
    const NameTable &names = ShellNames::panelTable(index);
    // The name table counts from 1: index 3 reads at(2). A row with 0 or a number past the end
    // keeps its displayed name and type.
    if (nameIndex > 0 && nameIndex <= names.size()) {
        diskName = names.at(nameIndex - 1).WinName;
        diskExt = names.at(nameIndex - 1).WinExtension;
        hasExt = !diskExt.isEmpty();
    }
    // hasExt was set before the marker is cleared, so a row that carries the marker goes on with
    // hasExt true and an empty extension. openFileRow relies on hasExt, not on the text, to choose
    // its way.
    if (diskExt == Panels::kNoExtension)
        diskExt.clear();
    try {
        const QString kind = lv->View() == Forms::ListView::lvwIcon ? item->Icon() : item->SmallIcon();
        PanelState &ps = panel[index];
        // Rows that are open folders, and panels showing an FTP site or the browser cache or still
        // busy, do nothing on this path.
        if (kind == QLatin1String("OpenFold") || ps.ftpShown || ps.ieCache || ps.busy)
            return;
        if (!ps.altFolders)
            ps.altFolders = QStringList();
        // This test reads Icon in every view, whereas kind depends on the view. It must come
        // before the switch, because the way back from a pack is not one of the actions there.
        if (item->Icon() == QLatin1String("ReturnFolder")) {
            // ".." of a pack's letters: the folder refreshed, with the pack's row selected (none
            // when the pack is no longer one of the project's).
            const qint32 pack = ps.packNumber;
            QString name;
            // The lookup both checks that the pack exists and fills in its name. If another number
            // comes back the name is emptied, and it must run before dbDisconnect.
            if (DataPacksSetPointer(pack, &name) != pack)
                name.clear();
            dbDisconnect();
            ps.packNumber = 0;
            mnuPopRefresh_Click();
            // The search uses the local copy of the number, since packNumber has been reset by
            // now. The tag lets the row be matched by number along with its name.
            const QVariant tag(pack);
            Lvwscroll::instance().FindListitem(lv, QStringLiteral("Pack"), name, &tag);
            ps.packNumber = 0;
            return;
        }
        // The archive flag is reduced to yes or no here, so each non-zero value counts as an
        // archive.
        switch (PanelOpen::actionFor(index, kind, GetArcFlag(index) != 0)) {
        case Action::None: break;
        case Action::ArchiveRow: Dir_Dblclick(index); break;
        case Action::ProjectsRoot: openRoot(false); break;
        case Action::ArchiveRoot: openRoot(true); break;
        case Action::Folder:
            if (index == 1)
                folderNavigate1(lv, item, diskName);
            else
                folderNavigate4(lv, item, diskName);
            break;
        case Action::FolderTree: clickFoldersButton(); break;
        case Action::Work: openWork(item->Tag().toInt()); break;
        case Action::Plan: openPlan(item->Tag().toString(), item->Text()); break;
        case Action::Relative: openRelative(item->Tag().toInt()); break;
        case Action::Package: openPackage(item->Tag().toString()); break;
        case Action::FtpWork: openFtpWork(index, item, altNumber); break;
        case Action::Pack: openPack(item->Tag().toInt()); break;
        case Action::ShowLetter: openLetter(index, item, false); break;
        case Action::EditLetter: openLetter(index, item, true); break;
        case Action::Person:
        case Action::Organisation:
        case Action::JobTitle:
        case Action::Employee:
            // The order matters: the object is opened first, and the row is then brought into line
            // with what the database holds afterwards. The refresh may remove the row, so item is
            // not used after it.
            openAddressBookItem(item, kind);
            refreshAddressBookItem(index, item, kind);
            break;
        case Action::File: openFileRow(index, item, kind, altNumber, diskName, diskExt, hasExt); break;
        case Action::SideFile: openSideRow(index, diskName, diskExt); break;
        }
    } catch (const Vb::VbError &e) {
        // Only negative error numbers bring up a box. An error such as 5 or 91 that arrives here
        // ends the double click without a message.
        if (e.number() < 0)
            Boxes::MsgBox(QStringLiteral("Ошибка в модуле Listviw1_dblclick ") + QStringLiteral("\r\n") + QString::number(e.number()) +
                          QLatin1Char(' ') + e.description());
    }
}

// ---- Files, FTP works, Quick Launch and the application cache ----------------------------------

void ShellPanels::openFileRow(int index, Forms::ListItem *item, const QString &kind, int altNumber,
                              const QString &diskName, const QString &diskExt, bool hasExt)
{
    const PanelState &ps = panel[size_t(index)];
    const QString folder = PanelOpen::rowFolder(altNumber, ps.altPath, ps.altFolders, index == 1 ? state().Path1 : state().Path4);
    const PanelOpen::FileRow row{diskName, diskExt, hasExt};
    // A row with an extension goes through ExecuteEx, which can call back into the panel for
    // archives, links and sites. One without goes straight to the shell, after the dot rows have
    // been turned away.
    if (hasExt) {
        ExecuteEx(PanelOpen::filePath(folder, row), 1, index);
        return;
    }
    if (item->Text() == QLatin1String("..") || item->Text() == QLatin1String(".")) {
        Boxes::MsgBox(QStringLiteral("Ошибка: ") + (index == 4 ? item->Icon() : kind), Boxes::vbInformation);
        return;
    }
    PanelLaunch::ShellOpenFile(PanelOpen::filePath(folder, row));
}

void ShellPanels::openSideRow(int index, const QString &diskName, const QString &diskExt)
{
    // Rows of panels 2 and 3 lie directly in the panel's folder, so no alternative folder number
    // is looked at.
    const QString base = cQuenta::instance().PathAndSlash(Get_Path(index));
    const QString file = PanelOpen::filePath(base, {diskName, diskExt, !diskExt.isEmpty()});
    // Lower case makes the comparison independent of how the file is spelled: "LNK" and "lnk" take
    // the same branch.
    const QString ext = diskExt.toLower();
    if (ext == QLatin1String("lnk") || ext == QLatin1String("pif")) {
        // A shortcut the launcher could not handle gets a second try through the shell.
        if (!ExecuteLnk(file, index))
            PanelLaunch::ShellOpenFile(file);
    } else if (ext == QLatin1String("url") || ext == QLatin1String("desktop")) {
        ExecuteEx(file, 1, index);
    } else {
        PanelLaunch::ShellOpenFile(file);
    }
}

void ShellPanels::openFtpWork(int index, Forms::ListItem *item, int altNumber)
{
    PanelState &ps = panel[size_t(index)];
    QString folder;
    if (index == 1) {
        // Panel 1 passes no alternative path and relies on the folder number; panel 4 also passes
        // its altPath.
        folder = PanelOpen::rowFolder(altNumber, QString(), ps.altFolders, state().Path1);
    } else {
        folder = PanelOpen::rowFolder(altNumber, ps.altPath, ps.altFolders, state().Path4);
    }
    // The file name comes from the row's tag, not its text, and is joined as it is: rowFolder must
    // already end in a separator. The last argument marks the file as one of the program's own FTP
    // works.
    ExecuteEx(folder + item->Tag().toString(), 1, index, true);
}

// ---- Works, relatives, plans and packages -------------------------------------------------------

void ShellPanels::openRelative(int r)
{
    // Relatives are numbered from 1, so r is valid up to and including size(), and r - 1 is the
    // list position.
    if (r < 1 || r > RelativesList.size())
        return;
    ShellState &st = state();
    const std::optional<QString> target = PanelOpen::relativeTarget(st.prj, st.ArcPrj, RelativesList.at(r - 1).Path);
    // With no target, the message still needs a path, so one is put together from the project
    // folder and the stored relative path.
    const QString shown = target ? *target : cQuenta::instance().PathAndSlash(st.prj) + RelativesList.at(r - 1).Path;
    if (!target || !QFileInfo(WinPath::toNative(*target)).isDir()) {
        Boxes::MsgBox(QStringLiteral("Путь \r\n") + shown + QStringLiteral("\r\nне найден!"), Boxes::vbInformation);
        return;
    }
    // History is cleared from one past the current step: at step 3 the clearing starts with 4, and
    // step 3 stays. This happens before the folder changes.
    History_clear(st.history.HistoryStep(1) + 1, 1);
    // The old folder must be kept before dirSetPath, because the search below needs it to find the
    // way back.
    const QString old = st.DirPath;
    dirSetPath(*target);
    AntiThreeDots(1);
    const QString back = cQuenta::instance().Rel_Path(old, st.prj);
    for (int k = 1; k <= RelativesList.size(); ++k) {
        // If the folder just left is itself a relative of the new project, its row is selected.
        // The comparison ignores case, as Windows paths do, and the first match ends the search.
        if (RelativesList.at(k - 1).Path.compare(back, Qt::CaseInsensitive) == 0) {
            Lvwscroll::instance().FindListitem(list(1), QStringLiteral("Relative"), RelativesList.at(k - 1).Name);
            break;
        }
    }
}

// A build without TOVREL_HAS_PACKAGES accepts the call and does nothing.
void ShellPanels::openPackage(const QString &fileName)
{
#ifdef TOVREL_HAS_PACKAGES
    Pkg::PackageWindows::runItem(state().DirPath, fileName, &m_form);
#else
    Q_UNUSED(fileName);
#endif
}

// ---- Mail packs and letters ---------------------------------------------------------------------

void ShellPanels::openPack(int n)
{
    const Forms::Hourglass busy(m_form);
    // The project key comes from Path1 here, while openLetter takes it from DirPath.
    const QString key = GetrProject(state().Path1);
    PanelMail::mailHost().openPack(m_form.appPath(), n, key, IsInsArcPrj());
}

void ShellPanels::openLetter(int index, Forms::ListItem *item, bool edit)
{
    const int n = item->Tag().toInt();
    const QString key = GetrProject(state().DirPath);
    const int pack = panel[size_t(index)].packNumber;
    if (!edit) {
        const Forms::Hourglass busy(m_form);
        // The flags are added up as bits. With an empty Path1 and no pack they are 1 + 512 + 2048
        // + 1024 = 3585; with a path and a pack they are 2 + 512 + 2048 = 2562.
        int flags = (state().Path1.isEmpty() ? 1 : 2) | 512 | 2048;
        if (pack == 0)
            flags |= 1024;
        Boxes::Dialog(QStringLiteral("ShowLetter2"), {{QStringLiteral("Message_key"), QString::number(n)},
                                                     {QStringLiteral("rProject"), key},
                                                     {QStringLiteral("InsArcPrj"), IsInsArcPrj()},
                                                     {QStringLiteral("PackNumber"), pack},
                                                     {QStringLiteral("Flags"), flags},
                                                     {QStringLiteral("mFolder"), QString()}});
        // The bold type goes only when the letter was really marked as read in the database, so
        // the row and the record stay in step.
        if (PanelOpen::markLetterRead(PanelMail::mailHost().databaseFile(m_form.appPath()), n))
            item->setBold(false);
        dbDisconnect();
        return;
    }
    PanelMail::MailHost &mail = PanelMail::mailHost();
    // The letter is looked up among the letters being written of its folder (or of the pack the
    // panel lists); one that is not there is reported with the record source it was looked for in.
    const QString source = PanelMail::WrittenLetterSource(m_form.appPath(), item->Icon(), key, pack,
                                                          !cQuenta::instance().GetCurrentProjectFolder().isEmpty(), IsInsArcPrj());
    std::optional<PanelMail::LetterHeads> header;
    bool found = false;
    try {
        // The header is read only if the source holds the letter, and found is true only if both
        // succeed. If either call throws, found stays false, so the header is never used empty
        // below.
        found = PanelMail::SourceHoldsLetter(m_form.appPath(), source, n) &&
                (header = mail.readLetter(m_form.appPath(), n)).has_value();
    } catch (const Vb::VbError &e) {
        qWarning().noquote() << "letter" << n << "look-up failed:" << e.number() << e.description();
    }
    if (!found) {
        QString msg = QStringLiteral("Письмо с №") + QString::number(n) + QStringLiteral(" не найдено!\r\n___________________\r\n"
                                                                                        "Отладочная информация:\r\n\r\n") +
                      source;
        mail.message(m_form.appPath(), msg);
        dbDisconnect();
        return;
    }
    // A letter whose parts hold an HTML body opens as HTML, built from its parts in mFiles.
    bool isHtml = false;
    // The plain message is the fallback: it remains the body when the letter has no HTML or when
    // its parts cannot be read, and isHtml changes only together with body.
    QString body = header->message;
    try {
        const QString html = mail.letterHtml(m_form.appPath(), n);
        if (!html.isEmpty()) {
            isHtml = true;
            body = html;
        }
    } catch (const Vb::VbError &e) {
        qWarning().noquote() << "letter" << n << "parts not read:" << e.number() << e.description();
    }
    {
        const Forms::Hourglass busy(m_form);
        mail.editLetter(m_form.appPath(), n, body, isHtml, *header, key, IsInsArcPrj());
        // The row shows the subject the letter was left with.
        try {
            // The letter is read again because the editor may have changed its subject. If it can
            // no longer be read, the row keeps its old text.
            if (const std::optional<PanelMail::LetterHeads> after = mail.readLetter(m_form.appPath(), n))
                item->setText(after->subject);
        } catch (const Vb::VbError &) {
            // the row keeps its text
        }
    }
    dbDisconnect();
}

// ---- Address-book objects -----------------------------------------------------------------------

void ShellPanels::openAddressBookItem(Forms::ListItem *item, const QString &kind)
{
    // A missing sub-item tag counts as 0, so a row with fewer columns still opens with no job or
    // organisation given.
    auto tagOf = [item](int sub) -> qint32 {
        try {
            return qint32(numberOf(item->SubItemTag(sub).toString()));
        } catch (const Vb::VbError &) {
            return 0;
        }
    };
    qint32 job = 0, org = 0;
    // The parent numbers sit in different columns by kind: a job title has its organisation in 1,
    // an employee has the job in 2 and the organisation in 3. People and organisations pass 0 for
    // both.
    if (kind == QLatin1String("JobTitle")) {
        org = tagOf(1);
    } else if (kind == QLatin1String("Employee")) {
        job = tagOf(2);
        org = tagOf(3);
    }
    PanelMail::addressBookHost().openObject(m_form.appPath(), kind, item->Tag().toInt(), job, org, false);
}

void ShellPanels::refreshAddressBookItem(int index, Forms::ListItem *item, const QString &kind)
{
    Forms::ListView *lv = list(index);
    if (!lv || !item)
        return;
    const std::optional<QString> name = PanelProps::addressBookName(
        PanelMail::addressBookHost().databaseFile(m_form.appPath()), kind, item->Tag().toInt(), item->Text());
    // No name means the object is not there any more, so its row goes. The return follows at once
    // because item must not be touched after the removal.
    if (!name) {
        lv->ListItems().Remove(item->Index());
        return;
    }
    item->setText(*name);
    // Other rows are deselected first, so the refreshed row ends up as the only selected one as
    // well as the current one.
    for (Forms::ListItem *other : lv->ListItems())
        if (other != item && other->Selected())
            other->setSelected(false);
    item->setSelected(true);
    lv->setSelectedItem(item);
}

// ---- Members of an archive --------------------------------------------------------------------

bool ShellPanels::openArchiveMember(int index, const QString &extracted)
{
    Q_UNUSED(index);
    // What came out of an archive runs only when the user says so.
    if (PanelLaunch::memberRunsCode(extracted) &&
        Boxes::MsgBox(QStringLiteral("Файл ") + extracted.section(u'\\', -1) +
                          QStringLiteral(" из архива запускает программу. Запустить?"),
                      Boxes::vbYesNo | Boxes::vbQuestion) != Boxes::vbYes)
        return false;
    const PanelLaunch::Kind k = PanelLaunch::kindOf(extracted);
    // A nested archive is passed to the shell instead of opening in the panel, since
    // openSelectedArchive works from the selected row and not from an extracted file.
    if (k == PanelLaunch::Kind::Archive || k == PanelLaunch::Kind::Other)
        return PanelLaunch::ShellOpenFile(extracted);
    // A page or an Internet shortcut of an archive shows in the shell's own browser window,
    // whatever browser the settings choose.
    if (k == PanelLaunch::Kind::WebPage || k == PanelLaunch::Kind::InternetShortcut) {
        LaunchAdapter host(*this);
        QString address = extracted;
        if (k == PanelLaunch::Kind::InternetShortcut) {
            address = PanelListing::ReadUrlFile(extracted);
            // ReadUrlFile reports failure through a special text in place of an address. It has to
            // be caught here, or that text would be sent to the browser as if it were one.
            if (address == PanelListing::kUrlReadError) {
                host.inform(address + QStringLiteral(":\r\n") + extracted);
                return false;
            }
        }
        SetStatusText(QStringLiteral("Command"), QString());
        if (ShellLaunchers::OpenInShellBrowser(address))
            return true;
    }
    // Other kinds end here, and so does a page the shell browser did not take. Panel number 0
    // stands for no panel, so openSelectedArchive answers false for it.
    return ExecuteEx(extracted, 1, 0);
}

// Call this once, after the list views exist: a missing one is skipped for good, and a second
// connection would open each row twice.
void ShellPanels::connectActivation()
{
    // Panels 1 and 4 get theirs from the window and the navigation; Quick Launch and the
    // application cache open their rows here.
    for (int n : {2, 3}) {
        Forms::ListView *lv = list(n);
        if (!lv)
            continue;
        connect(lv, &Forms::ListView::DblClick, this, [this, n] { ListView1_DblClick(n); });
    }
}
