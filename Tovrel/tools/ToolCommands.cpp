/*
 * Carries out the main window's service commands through PanelCommandHost, which gives access to
 * the lists, panel states and status texts. install binds the commands to menu keys. Once chosen,
 * a command typically settles which panel it works on, leaves early if that panel's mode does not
 * suit it, asks the user, and hands the work to helpers such as FolderCompare, DiskFormat or
 * FtpPanelSource. Panels 1 and 4 are the listing targets, so several commands treat the other
 * panel numbers as 1. The shared ShellState holds the paths and templates that openFolder writes
 * and relist reads.
 */
#include "Tovrel/tools/ToolCommands.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/Form.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Process/Process.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/VersionInfo.h"
#include "Quenta/cQuenta.h"
#include "Quenta/cShell.h"
#include "Tovrel/dialogs/frmFind.h"
#include "Tovrel/dialogs/modLAN.h"
#include "Tovrel/ftp/FtpPanelSource.h"
#include "Tovrel/ftp/FtpPanels.h"
#include "Tovrel/services/ShellLaunchers.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/services/ShellState.h"
#include "Tovrel/tools/AddressEntry.h"
#include "Tovrel/tools/DiskFormat.h"
#include "Tovrel/tools/FileDownload.h"
#include "Tovrel/tools/FolderCompare.h"
#include "Tovrel/tools/frmHistory.h"
#include "Tovrel/tools/frmInputURL.h"
#include "Tovrel/web/WebCommands.h"
#include "Tovrel/web/frmWebBrowser.h"
#include "Tovrel/panels/PanelCommandHost.h"
#include "Tovrel/panels/PanelRows.h"
#include "Tovrel/panels/PanelSource.h"
#include "Tovrel/panels/PanelState.h"

#include <cmath>

#include <QApplication>
#include <QPointer>
#include <QUrl>

namespace ToolCommands {

namespace {

constexpr auto kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Number 0 means that no panel is active yet. Panel 1 is then made active as a side effect, so a
// command from the menu has a panel to act on.
int activePanel(PanelCommandHost &host)
{
    if (host.activePanel() == 0)
        host.setActivePanel(1);
    return host.activePanel();
}

// The panel shows the cache, an archive or an FTP site.
bool specialMode(PanelCommandHost &host, int n)
{
    const PanelState &ps = host.panelState(n);
    // Either FTP flag is enough: a connected site counts even while its listing is not shown.
    return ps.ieCache || host.arcFlag(n) != 0 || ps.ftpShown || ps.ftpConnected;
}

bool rightShown(PanelCommandHost &host)
{
    return host.rightPanelShown();
}

QPointer<Dialogs::frmFind> &findWindow()
{
    // The pointer turns null by itself when the window is deleted on closing, so the next Find
    // builds a new window instead of touching a dead one.
    static QPointer<Dialogs::frmFind> w;
    return w;
}

// The type column holds a marker text for files without an extension. Comparing and naming need
// the empty string instead.
QString noExtension(const QString &type)
{
    return type == Panels::kNoExtension ? QString() : type;
}

} // namespace

void Find(PanelCommandHost &host)
{
    const int n = activePanel(host);
    if (specialMode(host, n))
        return;
    QPointer<Dialogs::frmFind> &w = findWindow();
    if (w) {
        // An open window starts again from the view window.
        w->InitStWindows(1);
        w->activateWindow();
        w->setFocus();
        return;
    }
    w = new Dialogs::frmFind(host.window());
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->Show(Forms::vbModeless, host.window());
}

// Has no search of its own: it replays a key press to the active panel, so the result is whatever
// the panel's key handler does with it. Unlike Find, it does not make panel 1 active.
void QuickSearch(PanelCommandHost &host)
{
    if (host.activePanel() == 0)
        return;  // no panel to search in yet
    int key = 70, shift = 4;
    host.panelKeyDown(host.activePanel(), key, shift);
}

void History(PanelCommandHost &host)
{
    const int n = activePanel(host);
    if (specialMode(host, n))
        return;
    // One window: shown again, it lists the panel asked for now.
    static QPointer<frmHistory> w;
    if (w && w->isVisible()) {
        // The index is set before the refresh so that the list is built for the new panel. Panels
        // 2 and 3 count as 1.
        w->pIndex = n == 4 ? 4 : 1;
        w->List_Refresh();
        w->activateWindow();
        return;
    }
    w = new frmHistory(host, n == 4 ? 4 : 1, host.window());
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->Show(Forms::vbModeless, host.window());
}

// Changes the active panel's list and makes no panel active if there is none. Place rows are told
// by their icon key and keep the selection they had.
void InvertSelection(PanelCommandHost &host)
{
    const int n = host.activePanel();
    Forms::ListView *lv = n == 0 ? nullptr : host.list(n);
    if (!lv)
        return;
    for (Forms::ListItem *item : lv->ListItems())
        if (!FolderCompare::isPlaceRow(item->Icon()))
            item->setSelected(!item->Selected());
}

// Copies both lists into plain rows, lets FolderCompare::compare judge them, and writes its flags
// back as the selection of the two lists. Needs both panels on screen and showing ordinary
// folders.
void CompareFolders(PanelCommandHost &host)
{
    PanelCommandHost &p = host;
    Forms::ListView *left = p.list(1);
    Forms::ListView *right = p.list(4);
    // isVisibleTo tells a list that was itself hidden from one that is unseen just because the
    // window is not shown at the moment.
    if (!rightShown(host) || !left || !left->isVisibleTo(host.window()) || !right)
        return;
    // Tested before the pointer, bar and status texts change, so leaving here has nothing to put
    // back.
    for (int n : {1, 4})
        if (specialMode(host, n))
            return;
    ShellState &st = p.state();
    host.window()->setMousePointer(11);
    p.setStatusText(QStringLiteral("Status"), QStringLiteral("Идёт сравнение папок..."));
    Forms::ProgressBar *bar = host.progressBar();
    if (bar) {
        bar->setVisible(true);
        bar->setMin(0);
        bar->setMax(100);
    }
    p.setStatusText(QStringLiteral("Command"), QString());

    QStringList rightFolders;
    // An absent list and an empty one mean the same: the panel shows the single folder of Path4.
    // Otherwise a right row may come from any of the listed folders, so all of them are handed
    // over.
    if (const ShellHelpers::PathCollection &alt = p.panelState(4).altFolders; alt && !alt->isEmpty())
        rightFolders = *alt;
    else
        rightFolders << st.Path4;
    // Without alternative folders this is empty, no row number passes the range test below, and
    // each left row falls back to Path1.
    const QStringList leftAlt = p.panelState(1).altFolders.value_or(QStringList());

    std::vector<FolderCompare::RightRow> rightRows;
    for (Forms::ListItem *item : right->ListItems())
        rightRows.push_back({item->Text(), item->Icon(), noExtension(PanelRows::subText(right, item, Panels::ColType))});
    std::vector<FolderCompare::LeftRow> leftRows;
    for (Forms::ListItem *item : left->ListItems()) {
        FolderCompare::LeftRow row;
        row.iconKey = item->Icon();
        const int record = PanelRows::numberOf(PanelRows::subText(left, item, Panels::ColNewName));
        const QString type = noExtension(PanelRows::subText(left, item, Panels::ColType));
        const FolderCompare::Kind kind = FolderCompare::kindOf(row.iconKey);
        // A row with a valid record number takes its disk name from the record, since its text may
        // be another name. With three records, number 2 takes the second record's names, while 0
        // or 7 falls back to the row's own text.
        if (record > 0 && record <= p.nnCount(1)) {
            row.diskName = p.nnWinName(1, record);
            row.diskExt = p.nnWinExtension(1, record);
        } else {
            row.diskName = item->Text();
            // The type column counts as an extension for file rows alone; the other kinds get
            // none.
            row.diskExt = kind == FolderCompare::Kind::File ? type : QString();
        }
        const int alt = PanelRows::numberOf(PanelRows::subText(left, item, Panels::ColAlt));
        // Folder numbers count from 1 and the list from 0: number 2 takes leftAlt.at(1). A number
        // outside the list means Path1.
        row.folder = alt >= 1 && alt <= leftAlt.size() ? leftAlt.at(alt - 1) : st.Path1;
        row.displayName = row.diskName;
        row.displayExt = row.diskExt;
        // The right rows are collected by their shown text. The left disk name is therefore looked
        // up among panel 4's names, to get the name that the same item would show there. Without a
        // match the disk name stands.
        if (record > 0 && kind != FolderCompare::Kind::Never) {
            QString newName, newExt;
            qint32 index = 0;
            if (p.nnFindNewName(4, row.diskName, row.diskExt, -1, FolderCompare::kindCode(kind), newName, newExt, index)) {
                row.displayName = newName;
                row.displayExt = noExtension(newExt);
            }
        }
        // Exactly one entry is added for each list row, in list order. Skipping a row here would
        // shift the selection of the rows after it.
        leftRows.push_back(row);
    }

    // The running percentage in the bar and in the status panel "Size" (halves to the even number).
    int shownPercent = -1;
    const FolderCompare::Result r = FolderCompare::compare(leftRows, rightRows, rightFolders, [&](int done, int total) {
        if (total <= 0)
            return;
        // Exact halves go to the even neighbour: 1 of 200 is 0.5 and shows 0, 3 of 200 is 1.5 and
        // shows 2. An unchanged percentage is dropped, which spares the bar and the status text an
        // update for each row. The start value -1 lets the first 0 through.
        const int percent = int(std::nearbyint(100.0 * done / total));
        if (percent == shownPercent)
            return;
        shownPercent = percent;
        if (bar)
            bar->setValue(percent);
        p.setStatusText(QStringLiteral("Size"), QString::number(percent) + QStringLiteral(" %"));
    });
    for (const QString &missing : r.unreadable) {
        const int cut = missing.lastIndexOf(u'\\');
        Boxes::MsgBox(QStringLiteral("Файл \r\n") + missing.left(cut + 1) + missing.mid(cut + 1) + QStringLiteral("\r\nне найден!"),
                      Boxes::vbExclamation, QStringLiteral("Товрель"));
    }
    // Flags and rows are matched by position alone, so the lists must still have the rows and the
    // order they had when they were collected.
    int i = 0;
    for (Forms::ListItem *item : left->ListItems())
        item->setSelected(r.leftSelected[size_t(i++)] != 0);
    i = 0;
    for (Forms::ListItem *item : right->ListItems())
        item->setSelected(r.rightSelected[size_t(i++)] != 0);
    if (bar)
        bar->setValue(0);
    // A side without differences has no row selected by the comparison, so its ".." row is taken
    // instead.
    if (r.leftCount == 0)
        p.findTwoDots(1);
    if (r.rightCount == 0)
        p.findTwoDots(4);
    // Remembered before the message box below can take the focus, and given back near the end.
    QWidget *focused = QApplication::focusWidget();
    if (r.leftCount == 0 && r.rightCount == 0) {
        Boxes::MsgBox(QStringLiteral("Папки в Окне Просмотра и в Правой панели идентичны!"), Boxes::vbInformation,
                      QStringLiteral("Товрель"));
    } else {
        // Scrolls to a row, updates the panel's icons for the new position, then scrolls again so
        // that the row is in view even if the update moved the list.
        auto reveal = [&p](int n, Forms::ListItem *item) {
            item->EnsureVisible();
            bool large = false, small = false;
            p.iconSize(n, large, small);
            p.updateIcons(n, small, large, p.panelState(n).iconStart);
            item->EnsureVisible();
        };
        // firstLeft counts from 0, with a negative value for none, while Item counts from 1: index
        // 0 is Item(1).
        if (r.firstLeft >= 0)
            reveal(1, left->ListItems().Item(r.firstLeft + 1));
        // The first difference on the right is found from the flags, and the loop stops there so
        // that later ones do not scroll it away.
        for (int k = 0; k < int(r.rightSelected.size()); ++k)
            if (r.rightSelected[size_t(k)]) {
                reveal(4, right->ListItems().Item(k + 1));
                break;
            }
        p.setStatusText(QStringLiteral("Size"), QStringLiteral("Отл.:") + QString::number(r.leftCount + r.rightCount));
    }
    if (focused)
        focused->setFocus();
    const int n = activePanel(host);
    p.setStatusText(QStringLiteral("Status"), host.panelStatusText(n));
    host.window()->setMousePointer(0);
}

namespace {

// The removable devices as lsblk reports them now.
QList<DiskFormat::Device> removableNow(PanelCommandHost &host)
{
    // The drives of the system, the program folder and the projects root are never offered.
    const QStringList guarded{QStringLiteral("/"), WinPath::toNative(host.appPath()),
                              WinPath::toNative(host.state().prj)};
    // The query runs anew on each call and nothing is kept, which lets FormatDisk compare the
    // devices before and after its questions. If lsblk is not found, the parser gets empty bytes.
    QByteArray json;
    Proc::StartRequest lsblk;
    lsblk.program = Proc::resolveProgram(QStringLiteral("lsblk"));
    lsblk.arguments = DiskFormat::lsblkArguments();
    lsblk.captureOutput = true;
    int code = 0;
    if (!lsblk.program.isEmpty())
        Proc::RunRequest(lsblk, 10000, &code, &json);
    return DiskFormat::removableDevices(json, guarded);
}

} // namespace

// Nothing is written to a device until the steps at the end. Before that, the choice, the yes/no
// question and a second look at the connected devices can each end the command.
void FormatDisk(PanelCommandHost &host)
{
    const QList<DiskFormat::Device> devices = removableNow(host);
    if (devices.isEmpty()) {
        Boxes::MsgBox(QStringLiteral("Нет съёмных устройств, которые можно форматировать."), Boxes::vbInformation,
                      QStringLiteral("Выбор устройства для форматирования"));
        return;
    }
    QStringList options;
    QVariantList disabled;
    for (const DiskFormat::Device &d : devices) {
        options << DiskFormat::caption(d);
        // The size after the append is the new option's number counted from 1, as optNumber counts
        // too: a guarded second device adds 2.
        if (d.guarded)
            disabled << int(options.size());
    }
    // The first device is on, guarded or not; a guarded device is listed and cannot be chosen,
    // and OK on it formats nothing.
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmSelect"),
                                             {{QStringLiteral("caption"), QStringLiteral("Выбор устройства для форматирования")},
                                              {QStringLiteral("prompt"), QStringLiteral("Выберите диск для форматирования:")},
                                              {QStringLiteral("options"), options},
                                              {QStringLiteral("disabled"), disabled},
                                              {QStringLiteral("default"), 1},
                                              {QStringLiteral("Modal"), true}});
    if (answer.value(QStringLiteral("Cancel")).toBool())
        return;
    const int chosen = answer.value(QStringLiteral("optNumber")).toInt();
    // A missing number reads as 0 and is refused with the other values out of range. The guard is
    // tested again because option 1 is preselected even if guarded. Choice 2 is then
    // devices.at(1).
    if (chosen < 1 || chosen > devices.size() || devices.at(chosen - 1).guarded)
        return;
    const DiskFormat::Device &device = devices.at(chosen - 1);
    // "No" is the default button, so pressing Enter in haste formats nothing.
    if (Boxes::MsgBox(DiskFormat::confirmation(device), Boxes::vbYesNo | Boxes::vbExclamation | Boxes::vbDefaultButton2,
                      QStringLiteral("Форматирование")) != Boxes::vbYes)
        return;
    // The device must still be the one the user saw: same node, size and label.
    bool still = false;
    // The node path alone is not enough: if one stick is pulled out and another put in while the
    // question is open, the new one may get the same path. A device that has become guarded
    // meanwhile does not count either.
    for (const DiskFormat::Device &d : removableNow(host))
        still = still || (d.path == device.path && d.size == device.size && d.label == device.label && !d.guarded);
    if (!still) {
        Boxes::MsgBox(QStringLiteral("Устройство ") + DiskFormat::caption(device) + QStringLiteral(" больше не подключено."),
                      Boxes::vbExclamation);
        return;
    }
    host.window()->setMousePointer(11);
    for (const DiskFormat::Step &step : DiskFormat::formatSteps(device)) {
        int exit = 0;
        // The steps run in order, and the first that cannot be run or ends with a nonzero exit
        // code stops the command. Steps already done are not undone. The pointer is restored
        // before the message, as the function returns right after it.
        if (!Proc::RunAndWait(step.program, step.arguments, {}, Proc::SW_HIDE, {}, -1, &exit) || exit != 0) {
            host.window()->setMousePointer(0);
            Boxes::MsgBox(QStringLiteral("Не удалось отформатировать устройство ") + device.path +
                              QStringLiteral(" (") + step.program + QStringLiteral(")."),
                          Boxes::vbCritical);
            return;
        }
    }
    host.window()->setMousePointer(0);
}

namespace {

// Lists panel 1 or 4 again with its own state and selects its ".." row.
void relist(PanelCommandHost &host, int n)
{
    PanelCommandHost &p = host;
    ShellState &st = p.state();
    const bool right = n == 4;
    // WN is a number kept as text, one lower than the value navigate gets: "-1", as openFolder
    // stores it, becomes 0, and "2" becomes 3.
    p.navigate(right ? st.Path4 : st.Path1, right ? st.Template4 : st.Template, n,
               int(Vb::Val(right ? st.WN4 : st.WN)) + 1, p.panelState(n).altPath, {});
    p.findTwoDots(n);
}

// A main-toolbar button pressed or released, recorded so that the toolbar's next click keeps it.
void setToolbarButton(PanelCommandHost &host, const char *key, bool down)
{
    host.setToolbarValue(QString::fromLatin1(key), down);
}

// Opens a folder as a fresh listing in the active side. The stored path, template and filter are
// reset before navigate, so that a later relist repeats this listing and not the previous one.
void openFolder(PanelCommandHost &host, const QString &folder)
{
    PanelCommandHost &p = host;
    ShellState &st = p.state();
    if (host.progressBar())
        host.progressBar()->setVisible(false);
    const int n = host.activePanel();
    if (n < 1 || n > 4)
        return;
    const bool right = n == 4;
    // Panels 2 and 3 open the folder in panel 1. Without an active panel the function has already
    // left and the panel states stay as they were.
    const int target = right ? 4 : 1;
    PanelState &ps = p.panelState(target);
    (right ? st.Template4 : st.Template) = QStringLiteral("*.*");
    (right ? st.Par_dir4 : st.Par_dir) = st.DirPath;
    (right ? st.Root_dir4 : st.Root_dir) = folder;
    if (right)
        st.Path4 = folder;
    (right ? st.WN4 : st.WN) = QStringLiteral("-1");
    ps.altPath.clear();
    // Set to an empty list, not to an absent one; CompareFolders reads both as a single folder.
    ps.altFolders = QStringList{};
    // The filter is opened wide, so a mask left from the previous folder cannot hide rows of the
    // new one.
    ps.filter.ShowFiles = ps.filter.ShowFolders = ps.filter.UseTemplate = ps.filter.UseTemplateForSubfolders = true;
    ps.filter.Template = QStringLiteral("*.*");
    if (!right)
        p.list(1)->setVisible(true);
    p.navigate(folder, QStringLiteral("*.*"), target, 0, {}, {});
    p.findTwoDots(target);
    // Counterpart of leaveForTheWeb, which releases both buttons: the list is visible again, so
    // its button is pressed and the page's one stays released.
    if (!right) {
        setToolbarButton(host, "HTML_PRJ", false);
        setToolbarButton(host, "Path1Visible", true);
    }
}

// A web address (or a local file's) in the browser of the settings: the shell's own window
// takes every address it can show, mailto: through its filter to the composer; another browser
// program gets it as one argument.
bool openInBrowser(PanelCommandHost &host, const QString &address)
{
    const ShellState &st = host.state();
    // 0 is the shell's own window, 2 the program named in extWebPath, and each other value goes to
    // the desktop's browser.
    switch (st.webViewFlag) {
    case 0: return WebCommands::OpenAddress(0, {}, address);
    case 2: return WebCommands::OpenAddress(2, st.extWebPath, AddressEntry::browserArgument(address));
    default: return ShellLaunchers::OpenWebAddress(address);
    }
}

// The shell's one browser window, with the address dialog's switches for questions (NoQ) and
// pop-up windows (cPopW).
void sharedBrowser(const QVariantMap &answer, const QString &address)
{
    Web::frmWebBrowser *w = Web::frmWebBrowser::defaultWindow();
    // The switches and the emptied starting address are in place before the window is shown and
    // before Navigate, so both steps meet the values of this answer and not those of an earlier
    // one.
    w->NoQ = qint16(answer.value(QStringLiteral("NoQ")).toInt());
    w->cPopW = answer.value(QStringLiteral("cPopW")).toBool();
    w->StartingAddress.clear();
    if (!w->isVisible())
        w->showMaximized();
    w->raise();
    w->activateWindow();
    w->Navigate(address);
    QApplication::processEvents();
}

// Before an address opens in the browser: the "Command" field is cleared and the view window's
// two buttons of what it shows released.
void leaveForTheWeb(PanelCommandHost &host)
{
    host.setStatusText(QStringLiteral("Command"), QString());
    setToolbarButton(host, "HTML_PRJ", false);
    setToolbarButton(host, "Path1Visible", false);
}

// The address goes to the browser as typed. The desktop's browser, standing in for the one of
// the system, gets a bare host name as a web site's address: it would open it as a file.
void openWeb(PanelCommandHost &host, const QString &address)
{
    // The same split as in openInBrowser, where all values but 0 and 2 take the default case. The
    // two places must change together.
    const bool desktop = host.state().webViewFlag != 0 && host.state().webViewFlag != 2;
    if (!openInBrowser(host, desktop ? AddressEntry::webAddress(address) : address))
        Boxes::MsgBox(QStringLiteral("Адрес ") + address + QStringLiteral(" не удалось открыть."), Boxes::vbExclamation);
}

} // namespace

// Asks for one address and sends it by its kind to a panel, the transfer or a browser. Results
// meant for a panel go to 4 if that is active, otherwise to 1.
void EnterAddress(PanelCommandHost &host)
{
    const int n = activePanel(host);
    const int target = n == 4 ? 4 : 1;
    PanelCommandHost &p = host;
    // Less strict than specialMode: while an archive or a site is shown, an address can still be
    // entered.
    if (p.panelState(n).ieCache)
        return;
    const QVariantMap answer = Boxes::Dialog(frmInputURL::kName, {{QStringLiteral("mode"), QStringLiteral("address")}});
    const QString a = answer.value(QStringLiteral("URL")).toString().trimmed();
    // An answer without an address reads as empty text, so it ends here just as a blank entry
    // does.
    if (a.isEmpty())
        return;
    const AddressEntry::Kind kind = AddressEntry::kindOf(a);
    // FTP addresses part here: one that names a folder is opened as a listing, one that names a
    // file goes on to the download case below.
    if (kind == AddressEntry::Kind::Ftp && AddressEntry::namesFolder(a)) {
        // A folder of a site: the target panel shows it.
        if (PanelSource *site = p.sourceFor(a))
            site->openAddress(target, a);
        return;
    }
    switch (kind) {
    case AddressEntry::Kind::Ftp:
    case AddressEntry::Kind::Download: {
        // The file keeps the address's name, made fit for the disk: no escape reaches a path.
        QString name = AddressEntry::decodedLastSegment(a);
        cQuenta &q = cQuenta::instance();
        q.ReplNotAllowedSymb(name);
        // Tested after the replacement, which may change the name. Joined to the panel's path, an
        // empty name, "." or ".." would point to a folder and not to a file.
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
            Boxes::MsgBox(QStringLiteral("Адрес не называет файла:\r\n") + a, Boxes::vbExclamation);
            break;
        }
        // Through the panels' transfer, as the download command; a folder of a site opens in
        // the panel. Otherwise the panel is listed again, also after a failure it reported.
        if (FtpPanelSource::of(p).downloadAddress(target, a, q.PathAndSlash(p.path(target)) + name) !=
            FtpPanels::AddressKind::FolderShown)
            relist(host, target);
        break;
    }
    case AddressEntry::Kind::Archive: break;
    case AddressEntry::Kind::Network:
        // The connection is made first, because the existence tests of the next case need the
        // share within reach. Whether it worked shows in those tests.
        modLAN::Connect(a);
        [[fallthrough]];
    case AddressEntry::Kind::Local:
        if (Fso::FolderExists(a)) {
            openFolder(host, a);
        } else if (Fso::FileExists(a)) {
            // A file opens as a web address does.
            leaveForTheWeb(host);
            const QString file = QUrl::fromLocalFile(WinPath::toNative(a)).toString();
            // The shell's own window also takes the dialog's switches from the answer. In the
            // other branch xdg-open is started just when openInBrowser returned false.
            if (host.state().webViewFlag == 0)
                sharedBrowser(answer, file);
            else
                openInBrowser(host, file) || Proc::StartProgram(QStringLiteral("xdg-open"), {file});
        } else {
            Boxes::MsgBox(QStringLiteral("Каталог или файл \r\n") + a + QStringLiteral("\r\nне найден!"), Boxes::vbCritical);
        }
        break;
    case AddressEntry::Kind::Web:
        leaveForTheWeb(host);
        if (host.state().webViewFlag == 0)
            sharedBrowser(answer, a);
        else
            openWeb(host, a);
        break;
    }
}

// Asks for address, name and folder, fetches the file through the panels' transfer, records the
// shown name if the disk has another, and lists the target panel again with the file selected.
void DownloadFile(PanelCommandHost &host)
{
    const int n = activePanel(host);
    PanelCommandHost &p = host;
    // The right panel is proposed when it is active, on screen and shows an ordinary folder.
    // rightEnabled asks merely whether it is on screen, so it can be offered without being
    // proposed.
    const bool rightUsable = n == 4 && p.arcFlag(4) == 0 && !p.panelState(4).ftpShown && !p.panelState(4).ieCache && rightShown(host);
    const QVariantMap answer = Boxes::Dialog(
        frmInputURL::kName, {{QStringLiteral("mode"), QStringLiteral("download")},
                             {QStringLiteral("URL"), frmInputURL::takeOfferedAddress()},
                             {QStringLiteral("optSave"), rightUsable ? 1 : 0},
                             {QStringLiteral("rightEnabled"), rightShown(host)},
                             {QStringLiteral("viewFolder"), p.path(1)},
                             {QStringLiteral("rightFolder"), p.path(4)},
                             {QStringLiteral("viewAltFolders"), p.panelState(1).altFolders.value_or(QStringList())},
                             {QStringLiteral("rightAltFolders"), p.panelState(4).altFolders.value_or(QStringList())}});
    const QString url = answer.value(QStringLiteral("URL")).toString().trimmed();
    if (url.isEmpty())
        return;
    cQuenta &q = cQuenta::instance();
    const QString typed = answer.value(QStringLiteral("LocalName")).toString();
    // Name and extension are taken from the text as typed, before unfit characters are replaced.
    // They are what the list should show, while disk is what the file is called.
    const QString TN = q.file_name(typed), TE = q.Ext_file(typed);
    QString cleaned = typed;
    const QString disk = q.ReplNotAllowedSymb(cleaned).trimmed();
    if (disk.isEmpty())
        return;
    const int option = answer.value(QStringLiteral("optSave")).toInt();
    const QString folder = answer.value(QStringLiteral("LocalPath")).toString();
    // Option 0 saves for panel 1 and option 1 for panel 4. Any other option gives 0, a folder tied
    // to neither panel, and then no list is touched at the end.
    const int target = option == 0 ? 1 : option == 1 ? 4 : 0;
    QString local = q.PathAndSlash(folder) + disk;
    QString shownName = TN, shownExt = TE;
    FileDownload::Result r = FileDownload::Result::Failed;
    {
        // Through the panels' transfer; an address of a folder of a site, with or without its
        // closing "/", shows the folder over the connection that found it.
        FtpPanels::Downloaded got;
        const FtpPanels::AddressKind kind = FtpPanelSource::of(p).downloadAddress(target, url, local, &got);
        // A site not reached was told of; the panel is listed again as after any failure.
        if (kind == FtpPanels::AddressKind::FolderShown)
            return;
        // Everything that is neither Done nor Failed counts as Cancelled. Further down, Done alone
        // leads to a name record and the closing status text.
        r = got.result == TransferResult::Done     ? FileDownload::Result::Done
            : got.result == TransferResult::Failed ? FileDownload::Result::Failed
                                                   : FileDownload::Result::Cancelled;
        // A rename at the conflict: the file's place and the name typed there.
        local = got.localPath;
        // One filled part replaces both: a new name "notes" without an extension must not keep the
        // old extension.
        if (!got.newName.isEmpty() || !got.newExt.isEmpty()) {
            shownName = got.newName;
            shownExt = got.newExt;
        }
    }
    if (r == FileDownload::Result::Done && Fso::FileExists(local)) {
        const QString placed = local.mid(local.lastIndexOf(u'\\') + 1);
        const QString DN = q.file_name(placed), DE = q.Ext_file(placed);
        // A record is needed only where the two names differ: "report.txt" saved as "report.txt"
        // gets none, while a file shown as "a?.txt" and stored under another name gets one. The
        // lookup comes first so that fetching the same file again adds no second record for the
        // pair.
        if (!(DN == shownName && DE == shownExt) && !(shownName.isEmpty() && shownExt.isEmpty()))
            if (ShellNames::nnFindPairInFolder(folder, shownName, shownExt, DN, DE, 0) == 0)
                ShellNames::nnAppendRecord(folder, DN, DE, shownName, shownExt, 0);
    }
    if (target == 0)
        return;
    // Tests ftpShown but not ftpConnected: a site that is connected but not shown does not keep
    // the folder from being listed again.
    if (p.panelState(target).ieCache || p.arcFlag(target) != 0 || p.panelState(target).ftpShown)
        return;
    relist(host, target);
    Forms::ListView *lv = p.list(target);
    // relist has just selected the ".." row. It is released so that the file ends up selected
    // alone, and taken again if the file is not in the list, for example after a cancelled
    // transfer.
    if (lv && lv->SelectedItem())
        lv->SelectedItem()->setSelected(false);
    if (lv && p.selectItemByNameAndType(lv, shownName, shownExt, -1) == 0)
        p.findTwoDots(target);
    if (r == FileDownload::Result::Done)
        p.setStatusText(QStringLiteral("Status"), QStringLiteral("Загрузка файла завершена"));
}

void AddShortcut(PanelCommandHost &host)
{
    const int n = activePanel(host);
    if (specialMode(host, n))
        return;
    PanelCommandHost &p = host;
    const QString programs = QuentaSettings::RegReadString(Registry::HKEY_CURRENT_USER, QLatin1String(kShellFolders),
                                                           QStringLiteral("Programs"));
    Boxes::FileDialogRequest request;
    request.kind = Boxes::FileDialogRequest::Open;
    request.title = QStringLiteral("Выбор Приложения");
    request.initDir = programs;
    request.filter = QStringLiteral("Программы (*.exe;*.com ;*.bat)|*.exe;*.com;*.bat");
    request.flags = 1048576;
    const Boxes::FileDialogAnswer chosen = Boxes::FileDialog(request);
    if (chosen.cancelled || chosen.fileName.isEmpty())
        return;
    const QString folder = p.path(n);
    // Panel 3's folder is created on first need and hidden. An error ends just this preparation: a
    // folder that was created but could not be hidden still takes the shortcut.
    if (n == 3 && !Fso::FolderExists(folder)) {
        try {
            Fso::CreateFolder(folder);
            Files::SetAttr(folder, Files::vbHidden);
        } catch (const Vb::VbError &) {
        }
    }
    const QString F = chosen.fileName;
    // Existence is tested first, so attributes are asked only of a file that is there. Hidden and
    // system files are refused with the same message.
    if (!Fso::FileExists(F) || (Files::GetAttr(F) & (Files::vbHidden | Files::vbSystem))) {
        Boxes::MsgBox(QStringLiteral("Ресурс, на который указывает ярлык, недоступен"), Boxes::vbCritical);
        return;
    }
    cQuenta &q = cQuenta::instance();
    QString description = VersionInfo::GetFileDescription(F);
    // Proposes the program's own description, made fit for a file name. A program without one is
    // proposed under its file name.
    QString proposal = q.ReplNotAllowedSymb(description);
    if (proposal.isEmpty())
        proposal = q.file_name(F.mid(F.lastIndexOf(u'\\') + 1));
    const QString name = Boxes::InputBox(QStringLiteral("Введите имя ярлыка:"), QString(), proposal);
    if (name.isEmpty())
        return;
    // The typed name stays one file in the target folder.
    const QString link = AddressEntry::shortcutFile(folder, name);
    cShell shell;
    // An empty link path skips the creation, and both failures share one message.
    if (link.isEmpty() || shell.CreateShellLink(link, F, {}, {}, F, 0, cShell::SHOWNORMAL, VersionInfo::GetFileComments(F)) == 0) {
        Boxes::MsgBox(QStringLiteral("При создании ярлыка произошла ошибка"));
        return;
    }
    p.refreshActive();
}

// Binds the commands to their menu keys. The stored closures keep a plain pointer to the host, so
// the host must live at least as long as its window.
void install(PanelCommandHost &host)
{
    QPointer<Forms::Form> window(host.window());
    PanelCommandHost *h = &host;
    // Wraps a command so that it runs only while the window exists. The window is tested before
    // the host is touched, so a call that arrives after the window is gone does nothing.
    auto bind = [window, h](void (*command)(PanelCommandHost &)) {
        return [window, h, command] {
            if (window)
                command(*h);
        };
    };
    auto c = [h](const char *key, std::function<void()> command) { h->setMenuCommand(QString::fromLatin1(key), std::move(command)); };
    c("mnuSrvFind", bind(&Find));
    c("mnuSrvFindLocal", bind(&QuickSearch));
    c("mnuSrvHistory", bind(&History));
    c("mnuSrvFormat", bind(&FormatDisk));
    c("mnuSrvCompDir", bind(&CompareFolders));
    c("mnuSrvInvSel", bind(&InvertSelection));
    c("mnuURL", bind(&EnterAddress));
    c("mnuSrvDownloadFile", bind(&DownloadFile));
    c("mnuAppAdd", bind(&AddShortcut));
    c("mnuExit", [window] {
        if (window)
            Forms::Unload(window.data());
    });
    // The user menu's "Настройка" opens the settings on their user-command page.
    c("mnuUserProp", [window, h] {
        if (!window)
            return;
        h->appProp(1);
        // Built again after appProp returns, whatever was changed there.
        h->createUserMenu();
    });
    host.setHistoryCommand(bind(&History));
    // EnterAddress and DownloadFile ask for this dialog by its name through Boxes::Dialog, so it
    // has to be registered before either of them runs.
    frmInputURL::registerDialog();
}

} // namespace ToolCommands
