#pragma once
// The FTP view as a source of the panels: the start-up installs it, and the panels hand it the
// events and object commands of a panel that shows a site.

#include "Tovrel/ftp/FtpPanels.h"
#include "Tovrel/panels/PanelSource.h"

class FtpPanelSource : public PanelSource, private FtpPanelHost {
public:
    explicit FtpPanelSource(PanelSourceHost &host);

    FtpPanels &view() { return m_view; }
    // The FTP view installed in the panels; the panels must have it.
    static FtpPanels &of(const PanelSources &panels)
    {
        auto *source = dynamic_cast<FtpPanelSource *>(panels.sourceFor(QStringLiteral("ftp://")));
        Q_ASSERT(source);
        return source->view();
    }

    bool opens(const QString &address) const override;
    bool openAddress(int panel, const QString &address) override { return m_view.openAddress(panel, address); }
    bool openFile(int panel, const QString &file) override { return m_view.openWork(panel, file); }
    void enter(int panel) override { m_view.FTPDblClick(panel); }
    bool keyDown(int panel, int &keyCode, int shift) override { return m_view.FTP_KeyDown(panel, keyCode, shift); }
    void refresh(int panel) override;
    void setTemplate(int panel, const QString &filterTemplate) override;
    void leave(int panel) override { m_view.DisConnect1(panel); }
    bool holds(int panel) const override;
    QString folder(int panel) const override;
    void copyIn(int panel, const QStringList &localPaths) override { m_view.uploadFiles(panel, localPaths); }
    void rename(int panel) override { m_view.FTPren(panel); }
    void makeFolder(int panel) override { m_view.FTPCreateDir(panel); }
    bool fileProperties(const QString &file, Forms::ListItem *item, NameTable *names) override;
    bool shortcutProperties(const QString &file) override;
    QString keepAsFile(int panel, const QString &folder, const QString &otherFolder) override;

private:
    // The panel's filter (folders shown, the template for sub-folders, the template) becomes
    // the site's.
    void takeFilter(int panel);

    // FtpPanelHost: the panels' host, under the FTP view's names.
    Forms::ListView *panelList(int panel) const override { return m_host.panelList(panel); }
    QString localFolder(int panel) const override { return m_host.localFolder(panel); }
    void relistLocal(int panel) override { m_host.relistLocal(panel); }
    void relistLocalAlone(int panel) override { m_host.relistLocalAlone(panel); }
    void setFtpShown(int panel, bool shown) override { m_host.setShown(panel, shown); }
    void statusText(const QString &text) override { m_host.statusText(text); }
    void setCaption(const QString &text) override { m_host.setCaption(text); }
    void mainCommand(const QString &key) override { m_host.mainCommand(key); }
    void siteListed(int panel) override { m_host.sourceListed(panel); }
    void plainLook(int panel) override { m_host.plainLook(panel); }
    void showLocalWork(const QString &line) override { m_host.showLocalWork(line); }
    void connectionText(const QString &text) override { m_host.connectionText(text); }
    QString altPath(int panel) const override { return m_host.altPath(panel); }
    QStringList altFolders(int panel) const override { return m_host.altFolders(panel); }
    bool rightPanelShown() const override { return m_host.rightPanelShown(); }
    bool offlineShown() const override { return m_host.offlineShown(); }

    PanelSourceHost &m_host;
    FtpPanels m_view;
};
