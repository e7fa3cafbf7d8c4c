#pragma once
// The network connections the folder browsers and the network logon ask for: enumerating
// network resources, connecting a remote name without a local device and cancelling it, and
// the logged-on user's name.
//
// Linux has no browse service of its own. The standard implementation lists the network file
// systems mounted on the machine: the kernel's (cifs, smb3, nfs, nfs4) and the SMB shares GVfs
// mounted for the user (folders "smb-share:server=…,share=…" under $XDG_RUNTIME_DIR/gvfs).
// Every server that has a mounted share is a "Server" container at the top of the network, its
// mounted shares are "Disk" shares (remote name \\server\share). Connecting a share maps its
// remote name to the mount point in the path map, so the share reads as \\server\share. A share
// that is not mounted yet is mounted through GVfs ("gio mount smb://user@server/share") for the
// logged-on user; the password goes to gio's standard input, never to its command line. Tests
// and other programs put their own implementation in place.

#include <QList>
#include <QString>
#include <memory>

namespace Quenta {

// One network resource (NETRESOURCE).
struct NetResource {
    quint32 dwScope = 0;
    quint32 dwType = 0;         // 0 any, 1 disk, 2 printer
    quint32 dwDisplayType = 0;  // 0 generic, 1 domain, 2 server, 3 share, 4 file, 5 group, 6 network
    quint32 dwUsage = 0;
    QString lpLocalName;
    QString lpRemoteName;
    QString lpComment;
    QString lpProvider;
};

// Windows result codes the dialogs look at.
enum NetResult : int {
    NO_ERROR_ = 0,
    ERROR_ACCESS_DENIED_ = 5,
    ERROR_BAD_NETPATH_ = 53,
    ERROR_BAD_NET_NAME_ = 67,
    ERROR_INVALID_PASSWORD_ = 86,
    ERROR_NO_MORE_ITEMS_ = 259,
    ERROR_NO_NETWORK_ = 1222,
    ERROR_NOT_CONNECTED_ = 2250,
    ERROR_OPEN_FILES_ = 2401,
};

class NetworkConnections {
public:
    virtual ~NetworkConnections() = default;
    // WNetOpenEnum + WNetEnumResource: the resources inside container (the empty description
    // for the top of the network). Returns 0 and fills out, or the code of a failed opening.
    // An enumeration that fails midway returns the code in enumError with the resources read so far.
    virtual int openEnum(const NetResource &container, QList<NetResource> &out, int &enumError) = 0;
    // WNetAddConnection(remote, password, no local device).
    virtual int addConnection(const QString &remoteName, const QString &password) = 0;
    // WNetCancelConnection(name, force).
    virtual int cancelConnection(const QString &name, bool force) = 0;
    // GetUserName; empty when it cannot be read.
    virtual QString userName() = 0;
};

// The network file systems mounted on this machine, SMB shares mounted through GVfs (see above).
class MountedNetworkConnections : public NetworkConnections {
public:
    int openEnum(const NetResource &container, QList<NetResource> &out, int &enumError) override;
    int addConnection(const QString &remoteName, const QString &password) override;
    int cancelConnection(const QString &name, bool force) override;
    QString userName() override;

    struct Share {
        QString server;      // "\\host"
        QString remoteName;  // "\\host\share"
        QString mountPoint;  // native
        bool gvfs = false;   // mounted through GVfs
    };
    // The mounted network shares.
    static QList<Share> mountedShares();
    // The share of a GVfs mount folder's name ("smb-share:server=h,share=s,user=u"); false for
    // a folder of another kind.
    static bool gvfsShare(const QString &folderName, Share &share);
    // The code WNetAddConnection gives for a "gio mount" that failed with this output.
    static int mountFailure(const QByteArray &gioOutput);

    // The port of the SMB servers (0: the standard one); tests point it at their own server.
    int smbPort = 0;
    // Longest wait for one gio run, in milliseconds.
    int timeoutMs = 60000;

private:
    QString smbUri(const QString &remoteName, const QString &user) const;
    QStringList m_mounted;  // remote names this object mounted
};

// The implementation in force (MountedNetworkConnections unless replaced).
NetworkConnections &network();
// Replaces it; returns the previous one.
std::unique_ptr<NetworkConnections> setNetwork(std::unique_ptr<NetworkConnections> n);

} // namespace Quenta
