#pragma once
// The FTP view of the main window's panels 1 and 4: the opener of FTP works, the listing of a
// remote folder into a panel, its double-click and keys, the transfers between an FTP panel and
// the local folder of the other panel of the pair, and the remote folder commands. The panels
// reach it through a narrow host.

#include "Tovrel/ftp/FtpSite.h"

#include <QString>
#include <QStringList>

#include <QPointer>

#include <array>
#include <functional>

class frmProgress;

namespace Forms {
class ListView;
class ListItem;
}

// What the FTP view needs of the main window's panels.
class FtpPanelHost {
public:
    virtual ~FtpPanelHost() = default;
    virtual Forms::ListView *panelList(int panel) const = 0;
    // The local folder a panel shows (Windows path), "" when none.
    virtual QString localFolder(int panel) const = 0;
    // Lists the panel's local folder again (after the site is left, or after a download).
    virtual void relistLocal(int panel) = 0;
    // The same without the panel's alternative folders (the site left by its ".").
    virtual void relistLocalAlone(int panel) { relistLocal(panel); }
    // The panel's flags that other panel commands test.
    virtual void setFtpShown(int panel, bool shown) = 0;
    virtual void statusText(const QString &text) = 0;
    virtual void setCaption(const QString &text) = 0;
    // A main-window command by its key ("Work", "mnuHTMLPrj", "mnuLeftOpenFolder", "mnuRightOpenFold").
    virtual void mainCommand(const QString &) {}
    // The panel shows a listing of the site now.
    virtual void siteListed(int) {}
    // The panel shows the site without its folder's look: no picture, the system's colours.
    virtual void plainLook(int) {}
    // A work's local folders (one line of a works list) shown in the right panel.
    virtual void showLocalWork(const QString &) {}
    // The other local places of a panel: its alternative path and folders.
    virtual QString altPath(int) const { return {}; }
    virtual QStringList altFolders(int) const { return {}; }
    virtual bool rightPanelShown() const { return false; }
    // Whether the main window shows the shell offline (its toolbar's "Offline" button); its
    // command "mnuHTMLOffline" then switches it.
    virtual bool offlineShown() const { return false; }
    // The connection's state as it changes ("Передача данных", "Приём завершён", "" between).
    virtual void connectionText(const QString &) {}
};

class FtpPanels {
public:
    explicit FtpPanels(FtpPanelHost &host);
    ~FtpPanels();

    PanelFtpState &state(int panel);
    const PanelFtpState &state(int panel) const;
    bool isFtpPanel(int panel) const;
    // Opens an FTP work (".url" file) in panel 1 or 4 (2 and 3 go to panel 1).
    bool openWork(int panel, const QString &urlFile);
    // Opens an ftp:// address (a folder of a site) in panel 1 or 4 the same way, with the
    // settings of a new work.
    bool openAddress(int panel, const QString &address);
    // The download of an address into localPath (a Windows path) over handles of its own,
    // offline mode left first: a file comes through the transfer of the panels, with its
    // conflict question (no resume) and its progress window. An ftp:// address connects in
    // active mode, and a folder is shown in the panel, the connection that found it becoming
    // the panel's, every file listed; any other is fetched from its server, never the cache,
    // and an answer of 400 or above is a failure, not a file.
    enum class AddressKind { File, FolderShown, Unreachable };
    // Unreachable: the site could not be reached (reported, "DownloadFile"). `done`, when given,
    // gets the file's transfer, where it was written and the display name typed at a rename.
    struct Downloaded {
        TransferResult result = TransferResult::Failed;
        QString localPath, newName, newExt;
    };
    AddressKind downloadAddress(int panel, const QString &address, const QString &localPath, Downloaded *done = nullptr);
    // Connects the panel again and lists its current folder (the view window's refresh).
    // `connected` runs once the connection is open again, before the listing.
    void reconnect(int panel, const std::function<void()> &connected = {});
    // Lists the panel's current folder again over the connection it has (the right panel's
    // refresh, a new filter); nothing when it has none.
    void relist(int panel);
    void DisConnect1(int panel);
    void disconnectAll();

    void FtpNavigate(const QString &folder, int panel);
    void FTPDblClick(int panel);
    // The keys of a panel that shows an FTP site; true when the key was taken.
    bool FTP_KeyDown(int panel, int &keyCode, int shift);

    // Downloads the selection of the FTP panel into the other panel's folder.
    void FTP_GetFiles(int panel);
    // Uploads local files and folders (Windows paths) into the remote folder of the FTP panel.
    void uploadFiles(int ftpPanel, const QStringList &localPaths);
    void FTPCreateDir(int panel);
    void FTPren(int panel);
    void FTPdel(int panel);

    // Reports a failure; for an FTP panel asks whether to go back to the local folder.
    void ErrorOut(const FtpError &error, int panel);

    static int otherPanel(int panel) { return panel == 4 ? 1 : 4; }

private:
    struct Picked {
        QString name;  // the remote name
        bool folder = false;
        qint64 size = 0;
    };
    QList<Picked> selection(int panel) const;
    bool openSite(int panel, const QString &address, const QString &urlFile);
    // Connect1 of the panel from its record: offline mode left first; a missing server name or
    // a failure told (the failure by ErrorOut).
    bool connectPanel(int panel);
    // downloadAddress for an address other than ftp:// (http, https).
    AddressKind downloadWebAddress(int panel, const QString &address, const QString &localPath, Downloaded *done);
    // Offline mode left; false (told) when it cannot be.
    bool leaveOffline();
    // Back to the panel's local folder, with its alternative folders or (after ".") without.
    void leaveSite(int panel, bool altFolders = true);
    // The progress window of a batch (owned by the main window) and the hooks that drive it.
    frmProgress *loadProgress(int panel);
    TransferHooks hooks(frmProgress *window, qint64 total, qint64 &doneBefore, qint64 &fileSize);
    void unloadProgress();
    // Names the objects of a batch that failed, under `head`, in one box.
    void reportFailures(const QString &head, const QStringList &failed);

    FtpPanelHost &m_host;
    std::array<PanelFtpState, 5> m_state;
    std::array<bool, 5> m_busy{};
    QPointer<frmProgress> m_progress;
};
