// Network logon against a real Samba server on loopback, through a session bus of the test's
// own and GVfs: the password typed into the password window mounts the share, which then reads
// as \\127.0.0.1\docs, and the logon cancels the mount again.

#include "Platform/Core/WinPath.h"
#include "Quenta/LAN.h"
#include "Quenta/NetworkConnections.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Quenta;

namespace {

// Connects to a port on loopback (bind: takes a free one instead and gives its number).
int loopback(int port, bool bind)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int result = -1;
    if (bind) {
        if (::bind(fd, reinterpret_cast<sockaddr *>(&a), len) == 0
            && ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
            result = ntohs(a.sin_port);
    } else {
        result = ::connect(fd, reinterpret_cast<sockaddr *>(&a), len);
    }
    ::close(fd);
    return result;
}

// Whether the process pid holds the socket that listens on 127.0.0.1:port (another test's server
// may take a port between its choice and smbd's bind; connecting to it then proves nothing).
bool listensOn(qint64 pid, int port)
{
    QFile tcp(QStringLiteral("/proc/net/tcp"));
    if (!tcp.open(QIODevice::ReadOnly))
        return false;
    const QByteArray local = "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    QByteArray inode;
    for (const QByteArray &line : tcp.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() > 9 && f[1] == local && f[3] == "0A")
            inode = f[9];
    }
    if (inode.isEmpty())
        return false;
    const QByteArray socket = "socket:[" + inode + ']';
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString &fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const ssize_t n = ::readlink(QFile::encodeName(fds + u'/' + fd).constData(), target, sizeof target - 1);
        if (n > 0 && QByteArray(target, int(n)) == socket)
            return true;
    }
    return false;
}

// smbd serving the share "docs" to the user running the test, and a session bus on which GVfs
// starts with its folder view under the test's runtime folder.
struct SambaPeer {
    QString dir, user, why;
    int port = 0;
    QProcess smbd, bus;
    QByteArray previousBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");

    explicit SambaPeer(const QByteArray &password)
    {
        for (const char *tool : {"/usr/sbin/smbd", "/usr/bin/smbpasswd", "/usr/bin/dbus-daemon", "/usr/bin/gio",
                                 "/usr/libexec/gvfsd-smb", "/usr/libexec/gvfsd-fuse", "/dev/fuse"})
            if (!QFileInfo::exists(QString::fromLatin1(tool))) {
                why = QStringLiteral("missing ") + QString::fromLatin1(tool);
                return;
            }
        if (::geteuid() != 0) {
            why = QStringLiteral("smbd needs root");
            return;
        }
        user = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
        dir = TestEnv::makeDir(QStringLiteral("samba"));
        for (const char *sub : {"private", "lock", "state", "cache", "pid", "ncalrpc", "docs/Планы"})
            QDir().mkpath(dir + u'/' + QString::fromUtf8(sub));
        TestEnv::writeFile(QStringLiteral("samba/docs/Отчёт.txt"), "итог");
        bus.start(QStringLiteral("/usr/bin/dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!bus.waitForStarted(10000) || !bus.waitForReadyRead(10000)) {
            why = QStringLiteral("dbus-daemon did not start");
            return;
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.readLine().trimmed());
        // A port another server took first is left for a new one.
        for (int attempt = 0; attempt < 5; ++attempt) {
            why.clear();
            if (startSmbd(password))
                return;
            smbd.kill();
            smbd.waitForFinished(5000);
        }
    }
    bool startSmbd(const QByteArray &password)
    {
        port = loopback(0, true);
        QString conf = QStringLiteral("[global]\n  server role = standalone server\n  workgroup = WORKGROUP\n"
                                      "  smb ports = %2\n  interfaces = 127.0.0.1\n  bind interfaces only = yes\n"
                                      "  private dir = %1/private\n  lock directory = %1/lock\n"
                                      "  state directory = %1/state\n  cache directory = %1/cache\n"
                                      "  pid directory = %1/pid\n  ncalrpc dir = %1/ncalrpc\n  log file = %1/log.%m\n"
                                      "  passdb backend = tdbsam:%1/private/passdb.tdb\n  load printers = no\n"
                                      "  printcap name = /dev/null\n  disable spoolss = yes\n  map to guest = never\n"
                                      "[docs]\n  path = %1/docs\n  read only = no\n")
                           .arg(dir)
                           .arg(port);
        TestEnv::writeFile(QStringLiteral("samba/smb.conf"), conf.toUtf8());
        QProcess add;
        add.start(QStringLiteral("/usr/bin/smbpasswd"),
                  {QStringLiteral("-c"), dir + QStringLiteral("/smb.conf"), QStringLiteral("-a"), QStringLiteral("-s"), user});
        add.write(password + '\n' + password + '\n');
        add.closeWriteChannel();
        if (!add.waitForFinished(30000) || add.exitCode() != 0) {
            why = QStringLiteral("smbpasswd failed: ") + QString::fromLocal8Bit(add.readAllStandardError());
            return true;
        }
        smbd.setProcessChannelMode(QProcess::MergedChannels);
        smbd.start(QStringLiteral("/usr/sbin/smbd"), {QStringLiteral("--foreground"),
                                                      QStringLiteral("--configfile=") + dir + QStringLiteral("/smb.conf")});
        if (!smbd.waitForStarted(10000)) {
            why = QStringLiteral("smbd did not start");
            return true;
        }
        // smbd listens once it has set up; the first mount waits for nothing else.
        for (int i = 0; i < 100 && !listening(); ++i)
            QThread::msleep(100);
        if (!listening()) {
            why = QStringLiteral("smbd does not listen: ") + QString::fromLocal8Bit(smbd.readAll());
            return false;
        }
        return true;
    }
    bool listening() const { return smbd.state() == QProcess::Running && listensOn(smbd.processId(), port); }
    ~SambaPeer()
    {
        // GVfs leaves with its bus; its folder view is unmounted after it.
        for (QProcess *p : {&bus, &smbd}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(10000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        const QString view = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/gvfs");
        for (int i = 0; i < 50 && QFileInfo(view).isDir() && !QDir(view).isEmpty(); ++i)
            QThread::msleep(100);
        QFile mounts(QStringLiteral("/proc/mounts"));
        if (mounts.open(QIODevice::ReadOnly) && mounts.readAll().contains(' ' + QFile::encodeName(view) + ' '))
            QProcess::execute(QStringLiteral("fusermount3"), {QStringLiteral("-u"), QStringLiteral("-z"), view});
        qputenv("DBUS_SESSION_BUS_ADDRESS", previousBus);
    }
};

TEST(SambaLogon, ThePasswordWindowMountsTheShareAndTheLogonCancelsIt)
{
    SambaPeer peer("Пароль-1");
    if (!peer.why.isEmpty())
        GTEST_SKIP() << qPrintable(peer.why);
    qputenv("USER", peer.user.toLocal8Bit());
    auto *connections = new MountedNetworkConnections;
    connections->smbPort = peer.port;
    connections->timeoutMs = 60000;
    auto previous = setNetwork(std::unique_ptr<NetworkConnections>(connections));

    const QString share = QStringLiteral("\\\\127.0.0.1\\docs");
    // The empty password first, then a wrong one, then the right one: the window asks twice.
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmLogin"), {{QStringLiteral("LoginSucceeded"), true}, {QStringLiteral("Password"), QStringLiteral("wrong")}})
        .answerDialog(QStringLiteral("frmLogin"), {{QStringLiteral("LoginSucceeded"), true}, {QStringLiteral("Password"), QStringLiteral("Пароль-1")}});
    EXPECT_EQ(LAN().Connect(share + QStringLiteral("\\Планы")), 0);
    EXPECT_EQ(TestEnv::boxes().shown().size(), 2u);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(QFileInfo(WinPath::toNative(share + QStringLiteral("\\Планы"))).isDir());
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(share + QStringLiteral("\\Отчёт.txt"))), QByteArray("итог"));
    // Connected already: no gio, no window.
    EXPECT_EQ(LAN().Connect(share), 0);
    EXPECT_EQ(TestEnv::boxes().shown().size(), 2u);

    EXPECT_EQ(LAN().Disconnect(share, false), 0);
    EXPECT_TRUE(MountedNetworkConnections::mountedShares().isEmpty());
    // Cancel in the password window: the server's refusal comes back.
    TestEnv::boxes().answerDialog(QStringLiteral("frmLogin"), {{QStringLiteral("LoginSucceeded"), false}});
    EXPECT_EQ(LAN().Connect(share), ERROR_INVALID_PASSWORD_);
    setNetwork(std::move(previous));
}

} // namespace
