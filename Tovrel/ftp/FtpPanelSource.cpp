#include "Tovrel/ftp/FtpPanelSource.h"

#include "Quenta/panelFiltr.h"
#include "Tovrel/ftp/FtpWorkWindows.h"

FtpPanelSource::FtpPanelSource(PanelSourceHost &host) : m_host(host), m_view(*this) {}

bool FtpPanelSource::opens(const QString &address) const
{
    return address.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive);
}

void FtpPanelSource::takeFilter(int panel)
{
    const panelFiltr *f = m_host.panelFilter(panel);
    if (!f)
        return;
    PanelFtpState &s = m_view.state(panel);
    s.ShowFolders = f->ShowFolders;
    s.UseTemplforSubFolders = f->UseTemplateForSubfolders;
    s.Template = f->Template;
}

// The view window connects anew and then takes the filter; the right panel lists again over
// the connection it has, with the site's own filter.
void FtpPanelSource::refresh(int panel)
{
    if (panel == 4) {
        m_view.relist(panel);
        return;
    }
    m_view.reconnect(panel, [this, panel] { takeFilter(panel); });
}

// A new filter lists the site again over its connection.
void FtpPanelSource::setTemplate(int panel, const QString &filterTemplate)
{
    takeFilter(panel);
    m_view.state(panel).Template = filterTemplate;
    m_view.relist(panel);
}

bool FtpPanelSource::holds(int panel) const
{
    return panel >= 1 && panel <= 4 && m_view.state(panel).hOpen;
}

QString FtpPanelSource::folder(int panel) const
{
    return panel >= 1 && panel <= 4 ? m_view.state(panel).CurrentDir : QString();
}

bool FtpPanelSource::fileProperties(const QString &file, Forms::ListItem *item, NameTable *names)
{
    QString edited = file;
    return FtpWorkWindows::editWork(edited, item, names);
}

bool FtpPanelSource::shortcutProperties(const QString &file)
{
    return FtpWorkWindows::editUrlFile(file);
}

QString FtpPanelSource::keepAsFile(int panel, const QString &folder, const QString &otherFolder)
{
    // The local side from the other panel's places, its template and its folders flag.
    const int other = FtpPanels::otherPanel(panel);
    FtpWorkWindows::LocalSide side;
    if (!otherFolder.isEmpty()) {
        side.folder = otherFolder;
        side.altFolders = m_host.altFolders(other);
        side.templ = m_host.localTemplate(other);
        if (const panelFiltr *f = m_host.panelFilter(other))
            side.showSubFolders = f->ShowFolders;
    }
    return FtpWorkWindows::SaveFtpPanelAsWork(m_view.state(panel), folder, side);
}
