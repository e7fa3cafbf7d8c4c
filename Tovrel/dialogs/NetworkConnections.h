#pragma once
// The network connections the dialogs ask for: enumerating network resources, connecting a
// remote name without a local device and cancelling it, and the logged-on user's name.
//
// Linux has no browse service of its own. The standard implementation lists the network file
// systems mounted on the machine (cifs, smb3, nfs, nfs4): every server that has a mounted share
// is a "Server" container at the top of the network, its mounted shares are "Disk" shares
// (remote name \\server\share). Connecting a mounted share maps its remote name to the mount
// point in the path map, so the share reads as \\server\share; any other name answers 67
// (ERROR_BAD_NET_NAME). Tests and other programs put their own implementation in place.

#include <QList>
#include <QString>
#include <memory>

namespace Dialogs {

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
    ERROR_BAD_NET_NAME_ = 67,
    ERROR_INVALID_PASSWORD_ = 86,
    ERROR_NO_MORE_ITEMS_ = 259,
    ERROR_NO_NETWORK_ = 1222,
    ERROR_OPEN_FILES_ = 2401,
    ERROR_NOT_CONNECTED_ = 2250,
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

// The network file systems mounted on this machine (see above).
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
    };
    // The mounted network shares.
    static QList<Share> mountedShares();
};

// The implementation in force (MountedNetworkConnections unless replaced).
NetworkConnections &network();
// Replaces it; returns the previous one.
std::unique_ptr<NetworkConnections> setNetwork(std::unique_ptr<NetworkConnections> n);

} // namespace Dialogs
