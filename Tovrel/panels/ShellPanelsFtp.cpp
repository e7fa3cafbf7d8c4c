// The panels' side of the FTP view: the host it works through, and its hand-over points.
#include "Tovrel/panels/ShellPanels.h"

#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/StatusBar.h"
#include "Tovrel/ftp/FtpPanels.h"
#include "Tovrel/ftp/FtpWorkWindows.h"
#include "Quenta/Lvwscroll.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelDrop.h"
#include "Tovrel/panels/ShellPanelsRows.h"

// Lets the FTP view act on the panels through the FtpPanelHost interface: lists, local folders,
// shown flags, status text and window caption all lead back to ShellPanels. It is a QObject child
// of the panels, so Qt deletes it with them. Keep p declared before view: members are built in
// that order, and view receives this host while it is being constructed.
class ShellPanels::FtpHost : public QObject, public FtpPanelHost {
public:
    explicit FtpHost(ShellPanels &panels) : QObject(&panels), p(panels), view(*this) {}

    Forms::ListView *panelList(int panel) const override { return p.list(panel); }
    QString localFolder(int panel) const override
    {
        // Only panels 1 and 4 have a local folder here; other numbers give an empty string.
        return panel == 1 ? p.state().Path1 : panel == 4 ? p.state().Path4 : QString();
    }
    void relistLocal(int panel) override
    {
        p.relistPanel(panel, {});
        p.FindTwoDots(panel);
    }
    void setFtpShown(int panel, bool shown) override
    {
        if (panel < 1 || panel > 4)
            return;
        p.panel[size_t(panel)].ftpConnected = shown;
        p.panel[size_t(panel)].ftpShown = shown;
    }
    void statusText(const QString &text) override
    {
        if (Forms::Panel *s = p.StatusPanel(QStringLiteral("Status")))
            s->setText(text);
    }
    void setCaption(const QString &text) override { p.m_form.setWindowTitle(text); }

    ShellPanels &p;
    FtpPanels view;
};

// The host is created on first use. Code that only wants to know whether a session exists must
// test m_ftp first, as leaveFtp does, or it would build a host just to ask.
FtpPanels &ShellPanels::ftp()
{
    if (!m_ftp)
        m_ftp = new FtpHost(*this);
    return m_ftp->view;
}

// A panel taken elsewhere ends the FTP session it showed (with QUIT), not only its flags.
void ShellPanels::leaveFtp(int index)
{
    if (m_ftp && index >= 1 && index <= 4 && ftp().state(index).hOpen)
        ftp().DisConnect1(index);
    panel[size_t(index)].ftpConnected = false;
    panel[size_t(index)].ftpShown = false;
}

// Uploads the selected rows of panel index to the site in ftpPanel. Nothing happens without a
// list, without a site in the target panel, or when no path results from the selection.
void ShellPanels::FTP_PutFiles(int index, int ftpPanel)
{
    Forms::ListView *lv = list(index);
    if (!lv || !showsFtpSite(ftpPanel))
        return;
    QList<PanelDrop::Row> selected;
    for (Forms::ListItem *item : lv->ListItems())
        if (item->Selected())
            selected << PanelRows::rowOf(lv, item);
    const PanelState &ps = panel[size_t(index)];
    const QStringList paths = PanelDrop::dragPaths(selected, Get_Path(index), ps.altPath, ps.altFolders.value_or(QStringList()),
                                                   ShellNames::panelTable(index));
    if (!paths.isEmpty())
        ftp().uploadFiles(ftpPanel, paths);
}

void ShellPanels::WriteFTPProp(int index, Forms::ListItem *item, const QString &folder)
{
    if (!item)
        return;
    // The path is completed from the row's Tag and not its visible text, which the display-name
    // pass may have replaced.
    QString file = cQuenta::instance().PathAndSlash(folder) + item->Tag().toString();
    // Outside panels 1..4 the edit still runs, but with a null name table and without the column
    // width update.
    NameTable *names = index >= 1 && index <= 4 ? &ShellNames::panelTable(index) : nullptr;
    if (FtpWorkWindows::editWork(file, item, names) && index >= 1 && index <= 4)
        Lvwscroll::instance().SetMaxColWidth(list(index));
}

void ShellPanels::SaveFtpPanelAsWork(int n)
{
    if (!showsFtpSite(n))
        return;
    const int other = FtpPanels::otherPanel(n);
    // The other panel supplies a local folder only while Frame2 is visible and that panel shows no
    // site; otherwise an empty string is passed.
    const bool localOther = m_form.Frame2()->isVisibleTo(&m_form) && !showsFtpSite(other);
    const QString made = FtpWorkWindows::SaveFtpPanelAsWork(ftp().state(n), state().DirPath,
                                                            localOther ? Get_Path(other) : QString());
    // The view window shows the new work at once when it shows its folder.
    if (!made.isEmpty() && !showsFtpSite(1))
        relistPanel(1);
}
