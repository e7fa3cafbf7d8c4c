#include "Tovrel/ftp/FtpPanelSource.h"

#include "Tovrel/ftp/FtpWorkWindows.h"

FtpPanelSource::FtpPanelSource(PanelSourceHost &host) : m_host(host), m_view(*this) {}

bool FtpPanelSource::opens(const QString &address) const
{
    return address.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive);
}

void FtpPanelSource::setTemplate(int panel, const QString &filterTemplate)
{
    m_view.state(panel).Template = filterTemplate;
    m_view.reconnect(panel);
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

QString FtpPanelSource::keepAsFile(int panel, const QString &folder, const QString &otherFolder)
{
    return FtpWorkWindows::SaveFtpPanelAsWork(m_view.state(panel), folder, otherFolder);
}
