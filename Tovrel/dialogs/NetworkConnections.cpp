/*
 * Presents the network file systems mounted on the machine as servers and shares, and holds the
 * implementation that the dialogs use. Each request reads the mount table anew through
 * mountedShares(), so nothing is cached between calls. network() and setNetwork() work on one
 * shared slot.
 */
#include "Tovrel/dialogs/NetworkConnections.h"

#include "Platform/Core/WinPath.h"

#include <QStorageInfo>
#include <QtGlobal>

namespace Dialogs {

namespace {

// Built at first use, so it is ready whenever network() or setNetwork() is first called.
std::unique_ptr<NetworkConnections> &slot()
{
    static std::unique_ptr<NetworkConnections> s = std::make_unique<MountedNetworkConnections>();
    return s;
}

bool isNetworkFs(const QByteArray &type)
{
    const QByteArray t = type.toLower();
    return t == "cifs" || t == "smb3" || t == "smbfs" || t == "nfs" || t == "nfs4";
}

// "//host/share" or "host:/export" -> {\\host, \\host\share}
bool remoteOf(const QString &device, QString &server, QString &remote)
{
    QString d = device;
    d.replace(u'/', u'\\');
    if (d.startsWith(QLatin1String("\\\\"))) {
        // The search starts behind the two leading separators: in "\\host\share" it finds 6, so
        // the server is "\\host". A device without a share part is refused.
        const int cut = d.indexOf(u'\\', 2);
        if (cut < 0)
            return false;
        server = d.left(cut);
        remote = d;
        while (remote.endsWith(u'\\'))
            remote.chop(1);
        return true;
    }
    const int colon = device.indexOf(u':');
    if (colon <= 0)
        return false;
    QString share = device.mid(colon + 1);
    share.replace(u'/', u'\\');
    // Separators at both ends go, so that joining adds exactly one: "nas:/export/a" becomes
    // "\\nas\export\a".
    while (share.startsWith(u'\\'))
        share.remove(0, 1);
    while (share.endsWith(u'\\'))
        share.chop(1);
    server = QStringLiteral("\\\\") + device.left(colon);
    remote = server + u'\\' + share;
    return true;
}

} // namespace

QList<MountedNetworkConnections::Share> MountedNetworkConnections::mountedShares()
{
    QList<Share> out;
    for (const QStorageInfo &info : QStorageInfo::mountedVolumes()) {
        if (!isNetworkFs(info.fileSystemType()))
            continue;
        Share s;
        if (!remoteOf(QString::fromLocal8Bit(info.device()), s.server, s.remoteName))
            continue;
        s.mountPoint = info.rootPath();
        out << s;
    }
    return out;
}

int MountedNetworkConnections::openEnum(const NetResource &container, QList<NetResource> &out, int &enumError)
{
    enumError = NO_ERROR_;
    const QList<Share> shares = mountedShares();
    if (shares.isEmpty())
        return ERROR_NO_NETWORK_;
    // An empty remote name means the top of the network. Each server is listed once, without
    // regard to case, however many of its shares are mounted.
    if (container.lpRemoteName.isEmpty()) {
        QStringList servers;
        for (const Share &s : shares)
            if (!servers.contains(s.server, Qt::CaseInsensitive))
                servers << s.server;
        for (const QString &server : servers) {
            NetResource r;
            r.dwScope = 2;
            r.dwDisplayType = 2;
            r.dwUsage = 2;
            r.lpRemoteName = server;
            out << r;
        }
        return NO_ERROR_;
    }
    // A server name that matches no share still gives success, with nothing added to out.
    for (const Share &s : shares) {
        if (s.server.compare(container.lpRemoteName, Qt::CaseInsensitive) != 0)
            continue;
        NetResource r;
        r.dwScope = 2;
        r.dwType = 1;
        r.dwDisplayType = 3;
        r.dwUsage = 1;
        r.lpRemoteName = s.remoteName;
        out << r;
    }
    return NO_ERROR_;
}

int MountedNetworkConnections::addConnection(const QString &remoteName, const QString &)
{
    for (const Share &s : mountedShares()) {
        // A folder below a share connects too, but the mapping is made for the share itself, so
        // all its folders become reachable. The password is not used, as the share is already
        // mounted.
        if (WinPath::isAtOrUnder(remoteName, s.remoteName)) {
            WinPath::setMapping(s.remoteName, s.mountPoint);
            return NO_ERROR_;
        }
    }
    return ERROR_BAD_NET_NAME_;
}

int MountedNetworkConnections::cancelConnection(const QString &name, bool)
{
    for (const Share &s : mountedShares())
        if (WinPath::isAtOrUnder(name, s.remoteName))
            return NO_ERROR_;  // the mount itself belongs to the system and stays
    return ERROR_NOT_CONNECTED_;
}

// Empty when the variable is not set.
QString MountedNetworkConnections::userName()
{
    return qEnvironmentVariable("USER");
}

NetworkConnections &network()
{
    return *slot();
}

// Ownership of the previous implementation passes to the caller, who can put it back later.
// References taken from network() before the call still point to that old object and end with it.
// n must not be null, since network() dereferences the slot.
std::unique_ptr<NetworkConnections> setNetwork(std::unique_ptr<NetworkConnections> n)
{
    std::unique_ptr<NetworkConnections> old = std::move(slot());
    slot() = std::move(n);
    return old;
}

} // namespace Dialogs
