// The panels' side of the sources a panel shows besides local places (an FTP site, the browser
// cache): the host each source works through, and the hand-over points of the panel commands.
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellHistory.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelDrop.h"
#include "Tovrel/panels/PanelListing.h"
#include "Tovrel/panels/PanelSource.h"
#include "Platform/Forms/Menu.h"
#include "Tovrel/panels/PanelWorksMenu.h"
#include "Tovrel/panels/WorksMenu.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"

#include <QFileInfo>

class ShellPanels::SourceHost : public QObject, public PanelSourceHost {
public:
    explicit SourceHost(ShellPanels &panels) : QObject(&panels), p(panels) {}

    Forms::ListView *panelList(int panel) const override { return p.list(panel); }
    QString localFolder(int panel) const override
    {
        return panel == 1 ? p.state().Path1 : panel == 4 ? p.state().Path4 : QString();
    }
    void relistLocal(int panel) override
    {
        p.relistPanel(panel, {});
        p.FindTwoDots(panel);
    }
    void relistLocalAlone(int panel) override
    {
        ShellState &s = p.state();
        // Listed without the panel's other folders, which stay the panel's.
        if (panel == 1 || panel == 4) {
            if (panel == 1)
                p.Navigate(s.Path1, s.Template, 1, int(Vb::Val(s.WN)) + 1, QString(), QStringList());
            else
                p.Navigate(s.Path4, s.Template4, 4, int(Vb::Val(s.WN4)) + 1, QString(), QStringList());
        }
        p.FindTwoDots(panel);
    }
    void setShown(int panel, bool shown) override
    {
        if (panel < 1 || panel > 4)
            return;
        p.panel[size_t(panel)].ftpConnected = shown;
        p.panel[size_t(panel)].ftpShown = shown;
        if (shown)
            p.m_shownBy[size_t(panel)] = source.get();
    }
    void statusText(const QString &text) override
    {
        if (Forms::Panel *s = p.StatusPanel(QStringLiteral("Status")))
            s->setText(text);
    }
    void setCaption(const QString &text) override { p.m_form.setWindowTitle(text); }
    const panelFiltr *panelFilter(int panel) const override
    {
        return panel >= 1 && panel <= 4 ? &p.panel[size_t(panel)].filter : nullptr;
    }
    void mainCommand(const QString &key) override
    {
        if (key == QLatin1String("Work"))
            p.keyWorkButton();
        else if (const auto run = p.MenuCommands.value(key))
            run();
    }
    bool showLocalWork(const QString &line) override;
    QString altPath(int panel) const override { return panel >= 1 && panel <= 4 ? p.panel[size_t(panel)].altPath : QString(); }
    QStringList altFolders(int panel) const override
    {
        return panel >= 1 && panel <= 4 ? p.panel[size_t(panel)].altFolders.value_or(QStringList()) : QStringList();
    }
    QString localTemplate(int panel) const override
    {
        return panel == 1 ? p.state().Template : panel == 4 ? p.state().Template4 : QString();
    }
    bool rightPanelShown() const override { return p.m_form.Frame2()->isVisibleTo(&p.m_form); }
    bool offlineShown() const override
    {
        Forms::Toolbar *tb = p.m_form.Toolbar1();
        const Forms::Button *b = tb ? tb->Buttons().Item(QStringLiteral("Offline")) : nullptr;
        return b && b->Image() == QLatin1String("Disconnect");
    }
    void connectionText(const QString &text) override
    {
        if (Forms::Panel *s = p.StatusPanel(QStringLiteral("Command")))
            s->setText(text);
    }
    void plainLook(int panel) override { p.dropFolderLook(panel); }
    void sourceListed(int panel) override
    {
        if (panel == 1)
            if (Forms::Toolbar *tb = p.m_form.Toolbar1())
                for (const auto &[key, down] : {std::pair{"HTML_PRJ", false}, std::pair{"Path1Visible", true}, std::pair{"WebVisible", false}})
                    if (Forms::Button *b = tb->Buttons().Item(QString::fromLatin1(key)))
                        b->setValue(down ? Forms::Button::tbrPressed : Forms::Button::tbrUnpressed);
        if (Forms::ListView *lv = p.list(panel))
            Lvwscroll::instance().SetMaxColWidth(lv);
    }

    ShellPanels &p;
    std::unique_ptr<PanelSource> source;
};

// The work's main folders in the right panel, as the view window's work shows them there.
bool ShellPanels::SourceHost::showLocalWork(const QString &line)
{
    const WorkEntry W = Works::ParseWorkLine(line);
    if (W.Path().isEmpty() && W.MorePaths().isEmpty())
        return true;
    if (p.showsFtpSite(4))
        return false;
    ShellState &st = p.state();
    PanelState &ps = p.panel[4];
    p.leaveSource(4);
    ps.ieCache = false;
    ps.filter.ShowFiles = true;
    ps.filter.UseTemplateForSubfolders = W.TemplateInSubFolders;
    ps.filter.Template = W.Template;
    p.history().History_clear(st.history.HistoryStep(4) + 1, 4);
    ps.altFolders = WorksMenu::BuildWorkPathList(W, false);
    p.SetPanelFoldersFromWork(W, 4);
    st.Path4 = W.Path();
    st.Root_dir4 = W.Path();
    st.Par_dir4 = st.DirPath;
    p.setWorksCloseEnabled(true);
    p.m_form.Chk_work = true;
    p.m_form.wFlag = true;
    st.WN4 = QStringLiteral("-1");
    st.Template4 = W.Template;
    Forms::Menu *work = p.m_form.Menus(QStringLiteral("mnuViewWork"));
    if (!work || work->Checked())
        p.Navigate(st.Path4, st.Template4, 4, 0, QString(), ps.altFolders);
    else
        p.mnuViewWork_Click();
    p.m_form.Frame2()->setCaption(W.Name.isEmpty() ? st.Path4 : W.Name);
    ps.statusToolTip.clear();
    ps.statusText = W.Name;
    ps.rootStatusText = W.Name;
    p.m_form.wFlag = false;
    if (p.mnuWorksList)
        p.mnuWorksList->checkOnly(-1);
    if (Forms::ListView *lv = p.list(4))
        Lvwscroll::instance().SetMaxColWidth(lv);
    p.FindTwoDots(4);
    return true;
}

void ShellPanels::installSource(const std::function<std::unique_ptr<PanelSource>(PanelSourceHost &)> &make)
{
    auto *host = new SourceHost(*this);
    host->source = make(*host);
    m_sources.push_back(host);
}

PanelSource *ShellPanels::sourceOf(int n) const
{
    if (n < 1 || n > 4)
        return nullptr;
    if (m_shownBy[size_t(n)])
        return m_shownBy[size_t(n)];
    // A panel marked as showing a site that no source has shown yet: the first source installed.
    return m_sources.empty() ? nullptr : m_sources.front()->source.get();
}

PanelSource *ShellPanels::shownSource(int n) const
{
    if (showsFtpSite(n))
        return sourceOf(n);
    return n >= 1 && n <= 4 && panel[size_t(n)].ieCache ? cacheView : nullptr;
}

PanelSource *ShellPanels::sourceFor(const QString &address) const
{
    for (SourceHost *host : m_sources)
        if (host->source && host->source->opens(address))
            return host->source.get();
    return nullptr;
}

// The one way out of what a panel shows besides a local folder: the session of an FTP site
// ends (QUIT), the cache view and an archive are left, and only then do the panel's flags
// change. Every source is asked whether it holds the panel, so a flag cleared too early cannot
// leave a session open.
bool ShellPanels::leaveSource(int index)
{
    if (index < 1 || index > 4)
        return false;
    PanelState &ps = panel[size_t(index)];
    const bool cache = ps.ieCache;
    const bool site = ps.ftpShown || ps.ftpConnected;
    for (SourceHost *host : m_sources)
        if (host->source && host->source->holds(index))
            host->source->leave(index);
    if (cacheView && cacheView->holds(index))
        cacheView->leave(index);
    if (GetArcFlag(index) != 0 || ps.arcMode)
        LeaveArchive(index);
    ps.ftpConnected = false;
    ps.ftpShown = false;
    ps.ieCache = false;
    // The window's caption named the site; it names the view window's folder again, unless the
    // view window shows a place that titles the window itself.
    const PanelState &view = panel[1];
    if (site && index != 1 && !view.ftpShown && !view.ftpConnected && !view.ieCache && view.packNumber <= 0)
        Me_Caption(state().Path1);
    return cache;
}

void ShellPanels::FTP_PutFiles(int index, int ftpPanel)
{
    Forms::ListView *lv = list(index);
    if (!lv || !showsFtpSite(ftpPanel))
        return;
    const int noted = lv->SelectedItem() ? lv->SelectedItem()->Index() : 0;
    const PanelState &ps = panel[size_t(index)];
    const QString base = Get_Path(index);
    const QStringList alt = ps.altFolders.value_or(QStringList());
    const NameTable &names = ShellNames::panelTable(index);
    QStringList paths;
    for (Forms::ListItem *item : lv->ListItems()) {
        if (!item->Selected())
            continue;
        const PanelDrop::Row row = PanelRows::rowOf(lv, item);
        if (row.kind != QLatin1String("CloseFold") && row.kind != QLatin1String("CloseFoldHidden")) {
            paths << PanelDrop::dragPaths({row}, base, QString(), alt, names);
            continue;
        }
        // A folder goes up from the panel's own folder and from the alternative folders of its
        // name, from the one that shows it on (the first when it is the panel's own).
        const QString name = row.tableIndex >= 1 && row.tableIndex <= names.size() ? names.at(row.tableIndex - 1).WinName : row.text;
        const auto isDir = [](const QString &f) { return QFileInfo(WinPath::toNative(f)).isDir(); };
        const QString own = cQuenta::instance().PathAndSlash(base) + name;
        if (!base.isEmpty() && isDir(own))
            paths << own;
        for (int k = std::max(row.altNumber, 1); k <= alt.size(); ++k) {
            const QString there = cQuenta::instance().PathAndSlash(alt.at(k - 1)) + name;
            if (isDir(there) && !paths.contains(there, Qt::CaseInsensitive))
                paths << there;
        }
    }
    if (PanelSource *site = sourceOf(ftpPanel); site && !paths.isEmpty())
        site->copyIn(ftpPanel, paths);
    // The panel's selection is the row noted before, alone.
    for (Forms::ListItem *item : lv->ListItems())
        item->setSelected(false);
    if (noted >= 1 && noted <= lv->ListItems().Count()) {
        Forms::ListItem *again = lv->ListItems().Item(noted);
        again->setSelected(true);
        lv->setSelectedItem(again);
    }
}

void ShellPanels::WriteFTPProp(int index, Forms::ListItem *item, const QString &folder)
{
    if (!item)
        return;
    const QString file = cQuenta::instance().PathAndSlash(folder) + item->Tag().toString();
    PanelSource *source = sourceFor(PanelListing::ReadUrlFile(file));
    NameTable *names = index >= 1 && index <= 4 ? &ShellNames::panelTable(index) : nullptr;
    if (source && source->fileProperties(file, item, names) && index >= 1 && index <= 4)
        Lvwscroll::instance().SetMaxColWidth(list(index));
}

void ShellPanels::SaveFtpPanelAsWork(int n)
{
    if (!showsFtpSite(n))
        return;
    PanelSource *site = sourceOf(n);
    if (!site)
        return;
    const int other = n == 4 ? 1 : 4;
    const bool localOther = m_form.Frame2()->isVisibleTo(&m_form) && !showsFtpSite(other) && !panel[size_t(other)].ieCache;
    const QString made = site->keepAsFile(n, state().DirPath, localOther ? Get_Path(other) : QString());
    // The view window shows the new work at once when it shows its folder.
    if (!made.isEmpty() && !showsFtpSite(1))
        relistPanel(1);
}
