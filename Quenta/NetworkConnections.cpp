/*
 * Presents mounted network file systems as Windows network resources and mounts or unmounts SMB
 * shares by running gio. mountedShares reads the state of the system afresh on each call;
 * enumeration, connecting and cancelling all start from it or fall back on it. m_mounted remembers
 * which shares this object mounted, and cancelConnection unmounts only those. Failures come back
 * as Windows codes, where ERROR_INVALID_PASSWORD_ makes LAN::Connect ask again. The implementation
 * in force sits in one slot, which setNetwork can exchange.
 */
#include "Quenta/NetworkConnections.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Process/Process.h"

#include <QDir>
#include <algorithm>
#include <QStorageInfo>
#include <QUrl>
#include <QtGlobal>

#include <pwd.h>
#include <unistd.h>

namespace Quenta {

namespace {

std::unique_ptr<NetworkConnections> &slot()
{
    // Created on first use, so network() also works during static initialisation.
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
        const int cut = int(d.indexOf(u'\\', 2));
        // A device that names only a host has no share and is refused.
        if (cut < 0)
            return false;
        server = d.left(cut);
        remote = d;
        while (remote.endsWith(u'\\'))
            remote.chop(1);
        return true;
    }
    // The form with a colon: "host:/export/data" gives server "\\host" and remote name
    // "\\host\export\data".
    const int colon = int(device.indexOf(u':'));
    if (colon <= 0)
        return false;
    QString share = device.mid(colon + 1);
    share.replace(u'/', u'\\');
    while (share.startsWith(u'\\'))
        share.remove(0, 1);
    while (share.endsWith(u'\\'))
        share.chop(1);
    server = QStringLiteral("\\\\") + device.left(colon);
    remote = server + u'\\' + share;
    return true;
}

// \\server\share\folder -> server, share
bool splitRemote(const QString &remoteName, QString &server, QString &share)
{
    if (!remoteName.startsWith(QLatin1String("\\\\")))
        return false;
    // Folders below the share are dropped: "\\srv\docs\a\b" splits into srv, docs, a, b, and the
    // first two are taken.
    const QStringList parts = remoteName.mid(2).split(u'\\');
    if (parts.size() < 2 || parts.at(0).isEmpty() || parts.at(1).isEmpty())
        return false;
    server = parts.at(0);
    share = parts.at(1);
    return true;
}

// The result points into the list passed in, so callers keep that list in a variable for as long
// as they use the share. The first match wins.
const MountedNetworkConnections::Share *shareOf(const QList<MountedNetworkConnections::Share> &shares,
                                                const QString &name)
{
    for (const auto &s : shares)
        if (WinPath::isAtOrUnder(name, s.remoteName))
            return &s;
    return nullptr;
}

} // namespace

int MountedNetworkConnections::mountFailure(const QByteArray &output)
{
    // Each time the server asks for a password gio prints its questions on one line, the
    // domain among them (the address names none). A refused password is asked for again and
    // that question finds the end of the input: the mount ends as cancelled, without a
    // message. An empty password fails as an invalid argument.
    int rounds = 0;
    // Counts the rounds of questions. Two rounds mean that the first password was refused. One
    // round counts as a refusal if no "failed to mount" follows, or if the output has "invalid
    // argument".
    for (const QByteArray &line : output.split('\n'))
        if (line.startsWith("User") || line.startsWith("Domain"))
            ++rounds;
    const QByteArray text = output.toLower();
    const bool message = text.contains("failed to mount");
    if (rounds >= 2 || (rounds == 1 && (!message || text.contains("invalid argument"))))
        return ERROR_INVALID_PASSWORD_;
    // Tested after the password case, so a second question outweighs a "permission denied" in the
    // same output.
    if (text.contains("permission denied") || text.contains("access denied"))
        return ERROR_ACCESS_DENIED_;
    for (const char *unreachable : {"connection refused", "host is down", "unreachable", "not known",
                                    "timed out", "no route"})
        if (text.contains(unreachable))
            return ERROR_BAD_NETPATH_;
    // Any other output, an empty one included, is reported as a bad share name.
    return ERROR_BAD_NET_NAME_;
}

// Leaves share untouched when it returns false. "smb-share:server=h,share=s,user=u" gives server
// "\\h" and remote name "\\h\s"; the user is passed over.
bool MountedNetworkConnections::gvfsShare(const QString &folderName, Share &share)
{
    static const QString prefix = QStringLiteral("smb-share:");
    if (!folderName.startsWith(prefix))
        return false;
    QString server, name;
    for (const QString &pair : folderName.mid(prefix.size()).split(u',')) {
        const int eq = int(pair.indexOf(u'='));
        if (eq <= 0)
            continue;
        // Decoded only after the split at commas and equals signs, so an encoded comma inside a
        // name does not cut it in two.
        const QString value = QUrl::fromPercentEncoding(pair.mid(eq + 1).toUtf8());
        if (pair.left(eq) == u"server")
            server = value;
        else if (pair.left(eq) == u"share")
            name = value;
    }
    // A name that cannot stand in a remote name (\\server\share) is no share of ours.
    for (const QString &part : {server, name})
        if (part.isEmpty() || part.contains(u'\\') || part.contains(u'/')
            || std::any_of(part.begin(), part.end(), [](QChar c) { return c.unicode() < 32; }))
            return false;
    share.server = QStringLiteral("\\\\") + server;
    share.remoteName = share.server + u'\\' + name;
    share.gvfs = true;
    return true;
}

// Kernel mounts come before GVfs ones, so shareOf prefers the kernel mount when a share is mounted
// both ways.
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
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QDir gvfs(runtime + QStringLiteral("/gvfs"));
        // GVfs's folder view reports its entries without a type: the names tell.
        for (const QString &folder : gvfs.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
            Share s;
            if (!gvfsShare(folder, s))
                continue;
            s.mountPoint = gvfs.filePath(folder);
            out << s;
        }
    }
    return out;
}

// An empty remote name lists the servers, any other name the shares of that server. A server
// without mounted shares gives an empty list and still NO_ERROR_; only a machine with no network
// mounts at all gives ERROR_NO_NETWORK_. out is appended to, not cleared.
int MountedNetworkConnections::openEnum(const NetResource &container, QList<NetResource> &out, int &enumError)
{
    enumError = NO_ERROR_;
    const QList<Share> shares = mountedShares();
    if (shares.isEmpty())
        return ERROR_NO_NETWORK_;
    if (container.lpRemoteName.isEmpty()) {
        QStringList servers;
        // Names differing only in case are one server, so two shares on "\\SRV" and "\\srv" give
        // one entry, spelled as first met.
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
    QStringList listed;
    for (const Share &s : shares) {
        // A share mounted twice, say by the kernel and by GVfs, is listed once.
        if (s.server.compare(container.lpRemoteName, Qt::CaseInsensitive) != 0
            || listed.contains(s.remoteName, Qt::CaseInsensitive))
            continue;
        listed << s.remoteName;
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

QString MountedNetworkConnections::smbUri(const QString &remoteName, const QString &user) const
{
    QString server, share;
    splitRemote(remoteName, server, share);
    QUrl url;
    url.setScheme(QStringLiteral("smb"));
    url.setHost(server);
    if (smbPort > 0)
        url.setPort(smbPort);
    url.setUserName(user);
    url.setPath(u'/' + share);
    return url.toString(QUrl::FullyEncoded);
}

int MountedNetworkConnections::addConnection(const QString &remoteName, const QString &password)
{
    const QList<Share> before = mountedShares();
    // A share that is already mounted, by whomever, only needs its mapping. It does not enter
    // m_mounted, so cancelConnection will not unmount it.
    if (const Share *s = shareOf(before, remoteName)) {
        WinPath::setMapping(s->remoteName, s->mountPoint);
        return NO_ERROR_;
    }
    QString server, share;
    if (!splitRemote(remoteName, server, share))
        return ERROR_BAD_NET_NAME_;
    // gio reads one line of at most 255 bytes per answer.
    const QByteArray secret = password.toUtf8();
    // A line break would end the answer early and push the rest into the next one. The limit
    // counts UTF-8 bytes, not characters: 254 plus the closing line feed make 255. The password
    // code lets LAN::Connect ask for another one.
    if (secret.contains('\n') || secret.contains('\r') || secret.size() > 254)
        return ERROR_INVALID_PASSWORD_;
    const QString gio = Proc::runner().findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        return ERROR_NO_NETWORK_;
    const QString user = userName();
    Proc::StartRequest request;
    request.program = gio;
    request.arguments = {QStringLiteral("mount"), smbUri(remoteName, user)};
    // The answers to gio's questions: the user (asked only when the address names none), the
    // domain (an empty line takes the one offered) and the password.
    request.input = (user.isEmpty() ? QByteArray("\n") : QByteArray()) + "\n" + secret + "\n";
    request.captureOutput = true;
    request.show = Proc::SW_HIDE;
    int exitCode = -1;
    QByteArray output;
    // A run that could not be completed counts as an unreachable server. An exit code other than 0
    // is judged by gio's output instead.
    if (!Proc::RunRequest(request, timeoutMs, &exitCode, &output))
        return ERROR_BAD_NETPATH_;
    if (exitCode != 0)
        return mountFailure(output);
    // Built anew from its two parts because remoteName may name a folder below the share, while
    // m_mounted holds whole shares.
    const QString remote = QStringLiteral("\\\\") + server + u'\\' + share;
    if (!m_mounted.contains(remote, Qt::CaseInsensitive))
        m_mounted << remote;
    // The list from before the mount lacks the new share, and its mount point is known only from a
    // fresh reading.
    const QList<Share> after = mountedShares();
    if (const Share *s = shareOf(after, remoteName)) {
        WinPath::setMapping(s->remoteName, s->mountPoint);
        return NO_ERROR_;
    }
    // Mounted, but without GVfs's folder view the share cannot be read as files.
    return ERROR_BAD_NET_NAME_;
}

int MountedNetworkConnections::cancelConnection(const QString &name, bool force)
{
    // Any name at or below a share mounted here selects that whole share: "\\srv\docs\a" unmounts
    // "\\srv\docs".
    for (const QString &remote : std::as_const(m_mounted)) {
        if (!WinPath::isAtOrUnder(name, remote))
            continue;
        Proc::StartRequest request;
        request.program = Proc::runner().findExecutable(QStringLiteral("gio"));
        request.arguments = {QStringLiteral("mount"), QStringLiteral("-u")};
        if (force)
            request.arguments << QStringLiteral("-f");
        request.arguments << smbUri(remote, userName());
        request.captureOutput = true;
        request.show = Proc::SW_HIDE;
        int exitCode = -1;
        // Without force a share whose files are open stays mounted: gio's question finds no answer.
        if (request.program.isEmpty() || !Proc::RunRequest(request, timeoutMs, &exitCode, nullptr) || exitCode != 0)
            return ERROR_OPEN_FILES_;
        // Forgotten only after gio has succeeded. After a failed unmount the entry stays, so a
        // later call can try again.
        m_mounted.removeAll(remote);
        // The loop must end here, as its iterators do not survive the change to m_mounted.
        return NO_ERROR_;
    }
    const QList<Share> shares = mountedShares();
    if (shareOf(shares, name))
        return NO_ERROR_;  // a mount of the system's own belongs to the system and stays
    return ERROR_NOT_CONNECTED_;
}

// Falls back on the account of the effective user id when USER is unset or empty. An empty result
// makes addConnection send one more answer line, since gio then asks for the user too.
QString MountedNetworkConnections::userName()
{
    const QString user = qEnvironmentVariable("USER");
    if (!user.isEmpty())
        return user;
    const passwd *pw = ::getpwuid(::geteuid());
    return pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

NetworkConnections &network()
{
    return *slot();
}

// Hands the old implementation to the caller, who can put it back later. If it is destroyed
// instead, references obtained from network() before the exchange dangle. n must not be null,
// because network() dereferences the slot without a check.
std::unique_ptr<NetworkConnections> setNetwork(std::unique_ptr<NetworkConnections> n)
{
    std::unique_ptr<NetworkConnections> old = std::move(slot());
    slot() = std::move(n);
    return old;
}

} // namespace Quenta
