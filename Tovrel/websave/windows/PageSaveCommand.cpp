/*
 * Saves the page a browser window shows and writes an Internet shortcut that leads to the copy on
 * disk. SaveFile1 runs in one pass: it checks address and mode, asks for name and folder, lets
 * PageSaver write the page, settles the shortcut's file name, writes it and selects it in the
 * panel. The early returns all come before the wait cursor is set, so the cursor is restored on
 * the path that changed it. Paths are Windows paths here and are converted where PageSaver or
 * QFileInfo needs a native one.
 */
#include "Tovrel/websave/windows/PageSaveCommand.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/services/ShellState.h"
#include "Tovrel/panels/PanelCommandHost.h"
#include "Tovrel/panels/PanelState.h"
#include "Tovrel/websave/PageSaver.h"
#include "Tovrel/websave/windows/frmCDLG.h"

#include <QFileInfo>
#include <QWidget>

namespace WebSave {

namespace {

constexpr int kMaxPath = 259;

} // namespace

PageSaveResult SaveFile1(PanelCommandHost &shell, PageSaveHost &host, int mode)
{
    PageSaveResult result;
    if (shell.activePanel() == 2 || shell.activePanel() == 3)
        shell.setActivePanel(1);
    const QString address = host.address();
    if (!address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        && !address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return result;
    if (mode != 0 && mode != 1)
        return result;
    PanelCommandHost &p = shell;
    QString archive = shell.state().SaveHTMLPath;
    if (mode == 1 && archive.isEmpty()) {
        // The settings dialog on its web tab; what the user sets there is read back.
        shell.appProp(3);
        archive = shell.state().SaveHTMLPath;
        if (archive.isEmpty())
            return result;
    }
    const bool rightShown = shell.rightPanelShown();
    const QVariantMap a = Boxes::Dialog(
        QStringLiteral("frmInputURL"),
        {{QStringLiteral("mode"), QStringLiteral("savePage")},
         {QStringLiteral("caption"), mode == 0 ? QStringLiteral("Сохранение страницы в выбранную папку")
                                               : QStringLiteral("Сохранение страницы в Архив Web-сайтов")},
         {QStringLiteral("address"), address},
         {QStringLiteral("LocalName"), host.defaultName()},
         {QStringLiteral("optSave"), 0},
         {QStringLiteral("rightEnabled"), rightShown},
         {QStringLiteral("ArcWebSave"), mode == 1},
         {QStringLiteral("viewFolder"), p.path(1)},
         {QStringLiteral("rightFolder"), p.path(4)},
         {QStringLiteral("viewAltFolders"), p.panelState(1).altFolders.value_or(QStringList())},
         {QStringLiteral("rightAltFolders"), p.panelState(4).altFolders.value_or(QStringList())}});
    cQuenta &q = cQuenta::instance();
    const QString display = a.value(QStringLiteral("LocalName")).toString();
    // The cleaning works on a copy, so display keeps the typed text for the display-name table and
    // the panel's selection. A name with nothing left after cleaning and trimming ends the command
    // like a cancel.
    QString cleaned = display;
    QString disk = q.ReplNotAllowedSymb(cleaned).trimmed();
    if (a.value(QStringLiteral("URL")).toString().isEmpty() || disk.isEmpty())
        return result;
    const QString linkFolder = a.value(QStringLiteral("LocalPath")).toString();
    const int option = a.value(QStringLiteral("optSave")).toInt();
    const bool writeShortcut = !a.value(QStringLiteral("NoURL")).toBool();
    // The answer names the panel to refresh at the end: 0 gives panel 1, 1 gives panel 4, and
    // another value gives 0, which means no panel.
    const int target = option == 0 ? 1 : option == 1 ? 4 : 0;
    const QString pageFolder = mode == 1 ? archive : linkFolder;
    QString ext = QStringLiteral("url");

    // The shortcut's path within the limit: the name is cut at its end.
    const int room = kMaxPath - int(q.PathAndSlash(linkFolder).size()) - int(ext.size()) - 1;
    if (room <= 0) {
        Boxes::MsgBox(QStringLiteral("Создание ярлыка в указанной папке невозможно! Путь к файлу ярлыка содержит более ")
                          + QString::number(260) + QStringLiteral(" символов"),
                      Boxes::vbCritical);
        return result;
    }
    disk = disk.left(room).trimmed();
    QString shortcut = q.PathAndSlash(linkFolder) + disk + u'.' + ext;

    QWidget *owner = host.window();
    if (owner)
        owner->setCursor(Qt::WaitCursor);
    host.statusText(QStringLiteral("Идёт сохранение страницы"));
    const std::shared_ptr<PageDocument> doc = host.document();
    // Without a document savedPath stays empty: no shortcut is written, but the status text and
    // the panel refresh still follow. The saver holds a pointer to progress, so progress is
    // declared first; the end of the block takes the window away.
    if (doc) {
        frmCDLG progress(owner);
        progress.show();
        PageSaver saver(&progress);
        const SaveOutcome out = saver.save(*doc, WinPath::toNative(pageFolder));
        result.savedPath = out.savedPath;
    }
    const QString savedCopy = result.savedPath.isEmpty() ? QString() : WinPath::fromNative(result.savedPath);

    // Every shortcut of that display name (the file of the name, then the display-name table's
    // records) is looked at: one that already leads to this copy is written again; when all of
    // them lead elsewhere the new one takes a free name.
    QString candName, candExt;
    // nnNameTaken moves index on through the table's records. A further call that leaves it where
    // it was has found nothing new, and the loop ends there instead of reading the same record
    // again. The first pass is exempt, since it may be answered by the file of that name without
    // moving index.
    qint32 index = 0;
    bool seen = false, reused = false;
    for (bool further = false; !reused; further = true) {
        const qint32 before = index;
        if (!ShellNames::nnNameTaken(linkFolder, display, ext, candName, candExt, index, further)
            || (further && index == before))
            break;  // no further candidate
        seen = true;
        const QString candPath = q.PathAndSlash(linkFolder) + candName + (candExt.isEmpty() ? QString() : u'.' + candExt);
        if (q.ReadURLfromfile(candPath).compare(savedCopy, Qt::CaseInsensitive) == 0) {
            disk = candName;
            ext = candExt;
            shortcut = candPath;
            reused = true;
        }
    }
    // The name is taken by shortcuts to other pages. When nothing was seen, the path built from
    // the typed name stands as it is.
    if (seen && !reused) {
        QString freeName, freeExt;
        ShellNames::nnGenerateFSOName(linkFolder, disk, ext, freeName, freeExt);
        disk = freeName;
        shortcut = q.PathAndSlash(linkFolder) + disk + u'.' + ext;
    }
    if (writeShortcut && !savedCopy.isEmpty()) {
        Profile::WritePrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), savedCopy, shortcut);
        const QString icon = host.iconFile();
        // "HTML" is the key of a stock picture in the address list, not an icon of the site, so it
        // must not end up in the shortcut.
        if (!icon.isEmpty() && icon.compare(QLatin1String("HTML"), Qt::CaseInsensitive) != 0)
            Profile::WritePrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("IconFile"), icon, shortcut);
        // The file's presence on disk decides whether a shortcut is reported. A table record is
        // added when the disk name differs from the typed one, and not twice for the same pair.
        if (QFileInfo::exists(WinPath::toNative(shortcut))) {
            result.shortcut = shortcut;
            if (disk != display && ShellNames::nnFindPairInFolder(linkFolder, display, ext, disk, ext, 0) == 0)
                ShellNames::nnAppendRecord(linkFolder, disk, ext, display, ext, 0);
        }
    }
    host.statusText(QStringLiteral("Cохранение страницы завершено"));
    // A panel showing the browser cache is left as it is. Otherwise it is listed again first, so
    // that the new file has an item, and old selections are cleared so that the shortcut is
    // selected alone.
    if (target && !p.panelState(target).ieCache) {
        p.selectNavigate(target);
        if (Forms::ListView *lv = p.list(target); lv && !result.shortcut.isEmpty()) {
            for (Forms::ListItem *it : lv->ListItems())
                it->setSelected(false);
            if (p.selectItemByNameAndType(lv, display, ext, -1) == 0)
                p.findTwoDots(target);
        }
    }
    if (owner)
        owner->unsetCursor();
    return result;
}

} // namespace WebSave
