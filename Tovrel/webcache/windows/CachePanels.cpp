#include "Tovrel/webcache/windows/CachePanels.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/Control.h"
#include "Platform/Forms/Form.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Internet/WinInet.h"
#include "Platform/Settings/CodePage.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/newproject/UrlProject.h"
#include "Tovrel/panels/PanelCommandHost.h"
#include "Tovrel/panels/PanelState.h"
#include "Tovrel/webcache/CacheLists.h"
#include "Tovrel/webcache/CacheOps.h"
#include "Tovrel/webcache/CacheView.h"
#include "Tovrel/webcache/windows/CacheIcons.h"
#include "Tovrel/webcache/windows/frmCacheFileProp.h"
#include "Tovrel/websave/windows/frmCDLG.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QUrl>

namespace WebCache {

namespace {

constexpr int kEnter = 13, kDelete = 46, kF5 = 116, kF8 = 119, kF11 = 122;

QList<CacheItem> selectedItems(Forms::ListView *lv)
{
    QList<CacheItem> out;
    if (!lv)
        return out;
    for (Forms::ListItem *it : lv->ListItems())
        if (it->Selected())
            out.append({it->Icon(), it->Tag().toInt()});
    return out;
}

Forms::ListItem *addItem(Forms::ListView *lv, const QString &text, const QString &icon)
{
    Forms::ListItem *it = lv->ListItems().Add(0, QString(), text);
    it->setIcon(icon);
    it->setSmallIcon(icon);
    return it;
}

} // namespace

void registerCacheWindows()
{
    frmCacheFileProp::registerWindow();
}

CachePanels::CachePanels(PanelCommandHost &host) : m_host(host), m_form(host.window()) {}

void CachePanels::status(int panel, const QString &text)
{
    if (!m_form)
        return;
    static const char *keys[] = {"", "Status", "Command", "Size"};
    if (panel >= 1 && panel <= 3)
        m_host.setStatusText(QString::fromLatin1(keys[panel]), text);
}

void CachePanels::load()
{
    CacheLists::shared().LoadIECache([this](int panel, const QString &text) { status(panel, text); });
}

void CachePanels::show(int panel)
{
    if (!m_form || (panel != 1 && panel != 4))
        return;
    PanelCommandHost &p = m_host;
    PanelState &ps = p.panelState(panel);
    // A panel that shows an FTP site leaves it: its keys and clicks are the cache's from now on.
    if (ps.ftpConnected || ps.ftpShown)
        p.leaveSource(panel);
    if (!ps.ieCache)
        m_saved[size_t(panel)] = {ps.statusText, ps.statusToolTip};
    p.dropFolderLook(panel);
    m_form->setCursor(Qt::WaitCursor);
    ps.ieCache = true;
    ps.packNumber = 0;
    m_folder[size_t(panel)] = 0;
    if (!CacheLists::shared().loaded())
        load();
    ShowIECacheFolder(panel, 0);
    p.findTwoDots(panel);
    p.panelClick(panel);
    m_form->unsetCursor();
}

void CachePanels::ShowIECacheFolder(int panel, int folder)
{
    if (!m_form)
        return;
    PanelCommandHost &p = m_host;
    Forms::ListView *lv = p.list(panel);
    if (!lv)
        return;
    const CacheLists &lists = CacheLists::shared();
    if (folder < 0 || folder > lists.folderCount())
        folder = 0;
    PanelState &ps = p.panelState(panel);
    // The view window no longer shows the current project.
    if (panel == 1)
        m_host.setToolbarValue(QStringLiteral("HTML_PRJ"), false);
    ps.busy = true;
    ps.ieCacheFolder = folder;
    m_folder[size_t(panel)] = folder;
    // The system's window text on white, no picture.
    lv->setForeColor(qint32(0x80000008));
    lv->setBackColor(0xFFFFFF);
    lv->setPicture({});
    lv->setSorted(false);
    lv->ListItems().Clear();
    // The pictures of the last listing go; the file panels' icon pass stays off these rows.
    status(1, QStringLiteral("Очистка коллекции значков"));
    status(2, QString());
    p.removeFileImages(panel);
    p.setPanelImageLists(panel);
    ps.iconDone = true;
    addItem(lv, QStringLiteral("."), QStringLiteral("Root"));
    addItem(lv, QStringLiteral(".."), QStringLiteral("DirUp"));
    status(1, QStringLiteral("Папки Кэша IE"));
    int folders = 0, files = 0;
    const QLocale locale;
    const QLocale ru(QLocale::Russian);
    for (const CacheRow &r : folderRows(lists, folder, &folders, &files)) {
        Forms::ListItem *it = addItem(lv, r.text, r.icon);
        it->setTag(r.tag);
        if (r.icon == QLatin1String("CloseFold"))
            continue;
        it->setSubItems(Panels::ColType, r.ext);
        it->setSubItems(Panels::ColSize, locale.toString(r.size));
        it->setSubItems(Panels::ColDate, ru.toString(r.lastAccess.toLocalTime(), QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    }
    AssignExtensionIcons(p, panel, lists);
    m_form->setWindowTitle(QStringLiteral("Товрель [Кэш Intenet Explorer]"));
    ps.statusText = folderStatusText(lists, folder);
    ps.statusToolTip = QStringLiteral("Папок: %1   Файлов: %2").arg(folders).arg(files);
    if (Forms::Panel *s = p.statusPanel(QStringLiteral("Status"))) {
        s->setText(ps.statusText);
        s->setToolTipText(ps.statusToolTip);
    }
    ps.busy = false;
}

void CachePanels::selectFolderItem(int panel, int folder)
{
    Forms::ListView *lv = m_form ? m_host.list(panel) : nullptr;
    if (!lv)
        return;
    for (Forms::ListItem *it : lv->ListItems()) {
        if (it->Icon() == QLatin1String("CloseFold") && it->Tag().toInt() == folder) {
            for (Forms::ListItem *o : lv->ListItems())
                o->setSelected(false);
            it->setSelected(true);
            lv->setSelectedItem(it);
            it->EnsureVisible();
            return;
        }
    }
}

void CachePanels::enter(int panel)
{
    if (!m_form)
        return;
    PanelCommandHost &p = m_host;
    Forms::ListView *lv = p.list(panel);
    Forms::ListItem *sel = lv ? lv->SelectedItem() : nullptr;
    if (p.panelState(panel).busy || !sel)
        return;
    const CacheLists &lists = CacheLists::shared();
    const QString icon = sel->Icon();
    const int shown = m_folder[size_t(panel)];
    if (icon == QLatin1String("CloseFold")) {
        ShowIECacheFolder(panel, sel->Tag().toInt());
        p.findTwoDots(panel);
    } else if (icon == QLatin1String("Root") || icon == QLatin1String("DirUp")) {
        if (shown == 0) {
            LeaveIECacheView(panel);
        } else if (icon == QLatin1String("Root")) {
            ShowIECacheFolder(panel, 0);
            p.findTwoDots(panel);
        } else {
            ShowIECacheFolder(panel, lists.findFolder(UrlFolder(lists.folder(shown).Key)));
            selectFolderItem(panel, shown);
        }
    } else {
        const int n = sel->Tag().toInt();
        if (n >= 1 && n <= lists.entryCount() && openAddress) {
            // What is shown is the cached copy: work goes offline first, through the main
            // window's command, so every indicator follows.
            if (!WinInet::InetIsOffline(0))
                if (const auto offline = p.menuCommand(QStringLiteral("mnuHTMLOffline")))
                    offline();
            openAddress(lists.entry(n).Url);
        }
    }
}

bool CachePanels::keyDown(int panel, int &keyCode, int shift)
{
    switch (keyCode) {
    case kEnter: enter(panel); return true;
    case kDelete:
    case kF8: DeleteIECacheItems(panel); return true;
    case kF5:
        if (shift != 0)
            return false;
        SaveIECachePages(panel);
        return true;
    case kF11:
        if (shift != 0)
            return false;
        CreateLinksFromIECache(panel);
        return true;
    default: return false;
    }
}

void CachePanels::DeleteIECacheItems(int panel)
{
    if (!m_form)
        return;
    PanelCommandHost &p = m_host;
    Forms::ListView *lv = p.list(panel);
    const QStringList urls = addressesToDelete(CacheLists::shared(), selectedItems(lv));
    m_form->setCursor(Qt::WaitCursor);
    const QStringList failed = urls.isEmpty() ? QStringList() : deleteAddresses(urls);
    for (Forms::ListItem *it : lv->ListItems())
        it->setSelected(false);
    m_host.setActivePanel(panel);
    refresh(panel);
    m_form->unsetCursor();
    if (!failed.isEmpty())
        Boxes::MsgBox(QStringLiteral("Удаление файлов сопровождалось ошибками"), Boxes::vbCritical);
}

void CachePanels::SaveIECachePages(int panel)
{
    if (!m_form)
        return;
    const int target = panel == 1 ? 4 : panel == 4 ? 1 : 0;
    if (!target)
        return;
    PanelCommandHost &p = m_host;
    const QString base = WinPath::toNative(p.path(target));
    const SavePlan plan = savePlan(CacheLists::shared(), selectedItems(p.list(panel)), base);
    if (plan.steps.isEmpty() && plan.refused.isEmpty())
        return;
    {
        frmCDLG progress(m_form);
        progress.show();
        runSavePlan(plan, [&progress](int k, int n, const QString &url) {
            progress.status(QStringLiteral("Идёт сохранение страницы"));
            progress.file(shownAddress(url));
            const int pc = roundedPercent(k, n);
            progress.showProgress(QStringLiteral("выполнено ") + QString::number(pc) + QStringLiteral(" %"), pc);
            progress.pump();
        });
    }
    if (!plan.refused.isEmpty())
        Boxes::MsgBox(QStringLiteral("Не сохранены адреса, которые ведут за пределы папки:\n") + plan.refused.join(u'\n'),
                      Boxes::vbExclamation);
    p.selectNavigate(target);
    p.findTwoDots(target);
}

void CachePanels::CreateLinksFromIECache(int panel)
{
    if (!m_form)
        return;
    int target = 0;
    if (panel == 1 && m_host.rightPanelShown())
        target = 4;
    else if (panel == 4)
        target = 1;
    if (!target)
        return;
    PanelCommandHost &p = m_host;
    const CacheLists &lists = CacheLists::shared();
    const QString folder = p.path(target);
    // "Создавать ярлыки автоматически" once makes the remaining links without the window.
    bool automatic = false;
    NewProject::FtpSettings ftp;
    NewProject::UrlOutcome last;
    for (const CacheItem &i : selectedItems(p.list(panel))) {
        QString address;
        if (i.icon == QLatin1String("Root") || i.icon == QLatin1String("DirUp"))
            continue;
        if (i.icon == QLatin1String("CloseFold") && i.tag >= 1 && i.tag <= lists.folderCount())
            address = lists.folder(i.tag).address();
        else if (i.icon != QLatin1String("CloseFold") && i.tag >= 1 && i.tag <= lists.entryCount())
            address = lists.entry(i.tag).Url;
        if (address.isEmpty())
            continue;
        NewProject::UrlOutcome o;
        if (!automatic) {
            // The window's choices (icon, FTP settings) go into the link; "Переименовать" keeps it open.
            QVariantMap a;
            o = NewProject::askUrlLink(folder,
                                       {{QStringLiteral("name"), address}, {QStringLiteral("address"), address},
                                        {QStringLiteral("LvwIndex"), target}, {QStringLiteral("Frame1"), true}},
                                       a);
            if (o.result != NewProject::UrlWrite::Written)
                continue;
            automatic = a.value(QStringLiteral("optAuto")).toBool();
            ftp = NewProject::urlFieldsOf(a).ftp;
        } else {
            // Made without the window: its FTP settings stay, its icon was used once.
            NewProject::UrlFields f;
            f.name = address;
            f.address = address;
            f.ftp = ftp;
            o = NewProject::writeUrlProject(folder, f);
        }
        if (o.result == NewProject::UrlWrite::Written)
            last = o;
    }
    if (last.result != NewProject::UrlWrite::Written)
        return;
    p.selectNavigate(target);
    if (Forms::ListView *lv = p.list(target)) {
        QString icon = last.iconKey;
        for (int n = 1; icon.isEmpty() && n <= lv->ListItems().Count(); ++n)
            if (lv->ListItems().Item(n)->Text() == last.name)
                icon = lv->ListItems().Item(n)->Icon();
        Lvwscroll::instance().FindListitem(lv, icon, last.name);
    }
}

void CachePanels::menuCommand(const QString &key)
{
    if (!m_form)
        return;
    const int panel = m_host.activePanel();
    if (panel < 1 || panel > 4)
        return;
    if (key == QLatin1String("Open"))
        m_host.panelDblClick(panel);
    else if (key == QLatin1String("HTML"))
        showText(panel);
    else if (key == QLatin1String("Properties"))
        properties(panel);
}

void CachePanels::showText(int panel)
{
    Forms::ListView *lv = m_host.list(panel);
    Forms::ListItem *sel = lv ? lv->SelectedItem() : nullptr;
    const CacheLists &lists = CacheLists::shared();
    if (!sel || sel->Icon() == QLatin1String("DirUp") || sel->Icon() == QLatin1String("Root")
        || sel->Icon() == QLatin1String("CloseFold"))
        return;
    const int n = sel->Tag().toInt();
    if (n < 1 || n > lists.entryCount())
        return;
    QFile f(WinPath::toNative(lists.entry(n).LocalFile));
    if (!f.open(QIODevice::ReadOnly))
        return;
    Boxes::Dialog(QStringLiteral("frmMsg"), {{QStringLiteral("Msg"), CodePage::fromAnsi(f.readAll())},
                                             {QStringLiteral("Title"), QStringLiteral("Просмотр HTML кода")},
                                             {QStringLiteral("ReadOnly"), true}});
}

void CachePanels::properties(int panel)
{
    PanelCommandHost &p = m_host;
    Forms::ListView *lv = p.list(panel);
    Forms::ListItem *sel = lv ? lv->SelectedItem() : nullptr;
    const CacheLists &lists = CacheLists::shared();
    if (!sel || sel->Icon() == QLatin1String("DirUp") || sel->Icon() == QLatin1String("Root"))
        return;
    const int n = sel->Tag().toInt();
    QVariantMap a;
    QImage picture;
    if (sel->Icon() == QLatin1String("CloseFold")) {
        if (n < 1 || n > lists.folderCount())
            return;
        const IECacheFolder &f = lists.folder(n);
        a = {{QStringLiteral("URL"), (f.Scheme.isEmpty() ? QStringLiteral("http") : f.Scheme) + QStringLiteral("://") +
                                         shownAddress(f.Key) + u'/'},
             {QStringLiteral("Local"), QString()}, {QStringLiteral("Size"), QString()}};
        // The view window's large folder picture, whichever panel the row is in.
        if (Forms::ImageList *large = p.largeImages(1); large && large->Exists(QStringLiteral("CloseFold")))
            picture = large->Item(QStringLiteral("CloseFold"))->Picture().pixmap().toImage();
    } else {
        if (n < 1 || n > lists.entryCount())
            return;
        const IECacheEntry &e = lists.entry(n);
        a = {{QStringLiteral("URL"), shownAddress(e.Url)}, {QStringLiteral("Local"), e.LocalFile},
             {QStringLiteral("Size"), QLocale().toString(e.Size)}};
        cQuenta &q = cQuenta::instance();
        // An index page takes the pages' icon, whatever its cached copy is called.
        const QString ext = sel->Text() == QLatin1String("/") ? QStringLiteral("htm") : q.Ext_file(e.LocalFile).toLower();
        // A type with no registered icon takes the desktop's icon of its extension, as the rows do.
        if (q.ExtractIconbyFileExtension2(ext, &picture, IconSize::Icon32) != 1
            && !q.Icon_Extract2(QStringLiteral("x.") + ext, picture, IconSize::Icon32))
            picture = QImage();
    }
    a.insert(QStringLiteral("Picture"), picture);
    a.insert(QStringLiteral("Themed"), p.themed());
    Boxes::Dialog(QStringLiteral("frmCacheFileProp"), a);
}

void CachePanels::refresh(int)
{
    if (!m_form)
        return;
    PanelCommandHost &p = m_host;
    m_form->setCursor(Qt::WaitCursor);
    // The shown folders by key, found again in the new lists.
    std::array<QString, 5> keys;
    for (int n : {1, 4})
        keys[size_t(n)] = folder(n);
    load();
    for (int n : {1, 4}) {
        if (!p.panelState(n).ieCache)
            continue;
        const int f = keys[size_t(n)].isEmpty() ? 0 : CacheLists::shared().findFolder(keys[size_t(n)]);
        if (n == 4 && !(m_host.rightPanelShown())) {
            m_folder[size_t(n)] = f;
            continue;
        }
        ShowIECacheFolder(n, f);
        p.findTwoDots(n);
    }
    m_form->unsetCursor();
}

void CachePanels::ClearIECacheMode(int panel)
{
    if (!m_form)
        return;
    PanelCommandHost &p = m_host;
    PanelState &ps = p.panelState(panel);
    ps.ieCache = false;
    ps.ieCacheFolder = 0;
    m_folder[size_t(panel)] = 0;
    bool any = false;
    for (int n = 1; n <= 4; ++n)
        any = any || p.panelState(n).ieCache;
    if (!any) {
        status(1, QStringLiteral("Очистка списка файлов Кэша IE"));
        CacheLists::shared().clear();
    }
    ps.statusText = m_saved[size_t(panel)].text;
    ps.statusToolTip = m_saved[size_t(panel)].toolTip;
}

void CachePanels::viewChanged(int panel)
{
    if (!m_form || (panel != 1 && panel != 4))
        return;
    ShowIECacheFolder(panel, m_folder[size_t(panel)]);
    m_host.findTwoDots(panel);
}

void CachePanels::leave(int panel)
{
    ClearIECacheMode(panel);
}

bool CachePanels::holds(int panel) const
{
    return m_form && panel >= 1 && panel <= 4 && m_host.panelState(panel).ieCache;
}

QString CachePanels::folder(int panel) const
{
    if (panel < 1 || panel > 4)
        return {};
    const int f = m_folder[size_t(panel)];
    return f > 0 && f <= CacheLists::shared().folderCount() ? CacheLists::shared().folder(f).Key : QString();
}

void CachePanels::LeaveIECacheView(int panel)
{
    if (!m_form)
        return;
    ClearIECacheMode(panel);
    PanelCommandHost &p = m_host;
    if (panel == 4 && !(m_host.rightPanelShown()))
        return;
    p.selectNavigate(panel);
    p.findTwoDots(panel);
}

} // namespace WebCache
