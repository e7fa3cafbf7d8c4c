#include "Email/core/tests/DovecotPeer.h"

#include "tests/support/Peers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace {

// Searches PATH first, then /usr/sbin, which an ordinary user's PATH often omits. Empty when
// neither has it.
QString dovecotBinary()
{
    QString p = QStandardPaths::findExecutable(QStringLiteral("dovecot"));
    if (p.isEmpty())
        p = QStandardPaths::findExecutable(QStringLiteral("dovecot"), {QStringLiteral("/usr/sbin")});
    return p;
}

// Replaces any existing content. The file is closed, and so flushed, on return, which lets another
// process read it at once.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Takes connections on the port; with greeting, also answers "+OK" (a login process is up).
bool listens(int port, bool greeting)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!s.waitForConnected(500))
        return false;
    if (!greeting)
        return true;
    QByteArray got;
    QElapsedTimer t;
    t.start();
    // The greeting may arrive in pieces, so reading goes on up to the first line end. It gives up
    // after about 3 s in total, or as soon as 500 ms pass without data.
    while (!got.contains('\n') && t.elapsed() < 3000 && s.waitForReadyRead(500))
        got += s.readAll();
    return got.startsWith("+OK");
}

// Under root the server's own users must reach the folder, so it lies in /tmp itself rather
// than in a test's private temporary folder.
QString folderTemplate()
{
    return (geteuid() == 0 ? QStringLiteral("/tmp") : QDir::tempPath()) + QStringLiteral("/tovrel-dovecot-XXXXXX");
}

}  // namespace

DovecotPeer::DovecotPeer(QString user, QString password)
    : m_user(std::move(user)), m_password(std::move(password)), m_dir(folderTemplate())
{
    // Gives the folder mode 0755, so that the server's users can enter it and read from it without
    // owning it.
    if (geteuid() == 0)
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    for (const char *sub : {"Maildir/new", "Maildir/cur", "Maildir/tmp", "home", "run", "state"})
        QDir().mkpath(path(QLatin1String(sub)));
}

// The body runs before the members are destroyed, so the server is stopped while its process
// object and folder still exist.
DovecotPeer::~DovecotPeer()
{
    stop();
}

// openssl is required even without TLS, because start() makes the certificate in both cases.
bool DovecotPeer::available()
{
    return !dovecotBinary().isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty();
}

QString DovecotPeer::addLetter(const QByteArray &letter)
{
    // The counter is padded to seven digits, so 12 gives "0000012.tovrel". Sorting by name
    // therefore follows the order of adding, which letters() relies on.
    const QString name = QStringLiteral("%1.tovrel").arg(++m_next, 7, 10, QLatin1Char('0'));
    writeFile(path(QStringLiteral("Maildir/new/") + name), letter);
    if (m_ready)
        giveToMailUser();
    return name;
}

// Makes the dovecot user the owner of Maildir and home with all they contain, since the mail
// process must move and delete letters there. Only root can hand files over; for another user the
// server runs under the same account and nothing is needed.
void DovecotPeer::giveToMailUser() const
{
    if (geteuid() != 0)
        return;
    const passwd *pw = getpwnam("dovecot");
    if (!pw)
        return;
    std::error_code ec;
    const std::filesystem::path root = path(QStringLiteral("Maildir")).toStdString();
    const std::filesystem::path home = path(QStringLiteral("home")).toStdString();
    for (const auto &top : {root, home}) {
        if (::chown(top.c_str(), pw->pw_uid, pw->pw_gid) != 0)
            continue;
        for (const auto &e : std::filesystem::recursive_directory_iterator(top, ec))
            if (::chown(e.path().c_str(), pw->pw_uid, pw->pw_gid) != 0)
                break;
    }
}

QString DovecotPeer::certificatePath() const
{
    return path(QStringLiteral("cert.pem"));
}

bool DovecotPeer::start()
{
    // A repeated call keeps the running server and its ports.
    if (m_ready)
        return true;
    if (!available()) {
        m_error = QStringLiteral("dovecot or openssl is not installed");
        return false;
    }
    QProcess ssl;
    ssl.start(QStringLiteral("openssl"),
              {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", path("key.pem"), "-out", certificatePath(),
               "-days", "2", "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"});
    if (!ssl.waitForFinished(30000) || ssl.exitCode() != 0) {
        m_error = QStringLiteral("openssl made no certificate");
        return false;
    }
    // One line per user, as in "anna:{PLAIN}pw1"; the passdb section below reads this file.
    writeFile(path("passwd"), (m_user + QStringLiteral(":{PLAIN}") + m_password + u'\n').toUtf8());

    QString internalUser, internalGroup, loginUser;
    // The ids under which mail is handled: the current user's, unless root replaces them below.
    uid_t mailUid = getuid();
    gid_t mailGid = getgid();
    if (geteuid() == 0) {
        // Dovecot runs no login or mail process as root.
        const passwd *dv = getpwnam("dovecot");
        if (!dv) {
            m_error = QStringLiteral("the user dovecot is missing");
            return false;
        }
        mailUid = dv->pw_uid;  // copied before the next look-up reuses the record
        mailGid = dv->pw_gid;
        if (!getpwnam("dovenull")) {
            m_error = QStringLiteral("the user dovenull is missing");
            return false;
        }
        internalUser = internalGroup = QStringLiteral("dovecot");
        loginUser = QStringLiteral("dovenull");
        giveToMailUser();
    } else {
        // An ordinary user can't switch accounts, so the login and internal processes all run
        // under the current one.
        const passwd *pw = getpwuid(getuid());
        const group *gr = getgrgid(getgid());
        internalUser = loginUser = QString::fromLocal8Bit(pw ? pw->pw_name : "nobody");
        internalGroup = QString::fromLocal8Bit(gr ? gr->gr_name : "nogroup");
    }
    m_port = Peers::freePort();
    m_tlsPort = Peers::freePort();
    // A port found free isn't reserved yet, so the second search may return the same number, and
    // the two listeners can't share it.
    while (m_tlsPort == m_port)
        m_tlsPort = Peers::freePort();
    const QString d = m_dir.path();
    // The first arg() call fills %1 to %9 and leaves %10 for the second, which puts in the ssl
    // lines; %u is no Qt marker and reaches Dovecot as it is. first_valid_uid and first_valid_gid
    // repeat the mail ids, so that a low system id isn't refused. The empty chroot settings matter
    // to an ordinary user, who may not call chroot.
    QString conf = QStringLiteral(
                             "base_dir = %1/run\n"
                             "state_dir = %1/state\n"
                             "instance_name = tovrel-%2\n"
                             "protocols = pop3\n"
                             "listen = 127.0.0.1\n"
                             "log_path = %1/dovecot.log\n"
                             "%10"
                             "disable_plaintext_auth = no\n"
                             "auth_mechanisms = plain\n"
                             "default_internal_user = %3\n"
                             "default_internal_group = %4\n"
                             "default_login_user = %5\n"
                             "first_valid_uid = %6\n"
                             "first_valid_gid = %7\n"
                             "mail_location = maildir:%1/Maildir\n"
                             "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN username_format=%u %1/passwd\n}\n"
                             "userdb {\n  driver = static\n  args = uid=%6 gid=%7 home=%1/home\n}\n"
                             "service pop3-login {\n  chroot =\n"
                             "  inet_listener pop3 {\n    address = 127.0.0.1\n    port = %8\n  }\n"
                             "  inet_listener pop3s {\n    address = 127.0.0.1\n    port = %9\n    ssl = yes\n  }\n}\n"
                             "service anvil {\n  chroot =\n}\n")
                             .arg(d, QString::number(m_port), internalUser, internalGroup, loginUser,
                                  QString::number(mailUid), QString::number(mailGid), QString::number(m_port),
                                  QString::number(m_tlsPort))
                             .arg(m_tls ? QStringLiteral("ssl = yes\nssl_cert = <%1/cert.pem\nssl_key = <%1/key.pem\n").arg(d)
                                        : QStringLiteral("ssl = no\n"));
    // Without TLS the pop3s listener is cut out. The text must match the block above character for
    // character, port included, or nothing is removed.
    if (!m_tls)
        conf.replace(QStringLiteral("  inet_listener pop3s {\n    address = 127.0.0.1\n    port = %1\n    ssl = yes\n  }\n")
                         .arg(m_tlsPort),
                     QString());
    writeFile(path("dovecot.conf"), conf.toUtf8());
    m_proc.setProcessChannelMode(QProcess::MergedChannels);
    // -F keeps Dovecot in the foreground, so m_proc is the master process itself and stop() can
    // end it.
    m_proc.start(dovecotBinary(), {"-F", "-c", path("dovecot.conf")});
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000 && m_proc.state() != QProcess::NotRunning) {
        // The TLS port is only tested for a connection: it sends no plain "+OK" before the
        // handshake.
        if (listens(m_port, true) && (!m_tls || listens(m_tlsPort, false))) {
            m_ready = true;
            return true;
        }
        QThread::msleep(100);
    }
    // Joins the process's own output, with stderr merged in, and the last 2000 bytes of the log,
    // as an early failure may appear in just one of them.
    m_error = QStringLiteral("dovecot did not start: ") + QString::fromLocal8Bit(m_proc.readAll())
              + QString::fromLocal8Bit(log().right(2000));
    stop();
    return false;
}

// Asks politely first and waits up to 10 s, then kills. The letters stay, and a later start()
// picks new ports and makes a new certificate.
void DovecotPeer::stop()
{
    m_ready = false;
    if (m_proc.state() == QProcess::NotRunning)
        return;
    m_proc.terminate();
    if (!m_proc.waitForFinished(10000)) {
        m_proc.kill();
        m_proc.waitForFinished(5000);
    }
}

QByteArray DovecotPeer::log() const
{
    QFile f(path("dovecot.log"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<QByteArray> DovecotPeer::letters() const
{
    QStringList files;
    for (const char *sub : {"Maildir/new", "Maildir/cur"}) {
        const QDir dir(path(QLatin1String(sub)));
        for (const QString &name : dir.entryList(QDir::Files))
            files << dir.filePath(name);
    }
    // Compares names without folders, so letters from new/ and cur/ are merged in the order they
    // were added; whole paths would put all of cur/ first.
    std::sort(files.begin(), files.end(),
              [](const QString &a, const QString &b) { return QFileInfo(a).fileName() < QFileInfo(b).fileName(); });
    QList<QByteArray> out;
    for (const QString &f : files) {
        QFile file(f);
        // A file that can't be opened, for instance because the server has just moved it, is left
        // out.
        if (file.open(QIODevice::ReadOnly))
            out << file.readAll();
    }
    return out;
}

qsizetype DovecotPeer::letterCount() const
{
    qsizetype n = 0;
    for (const char *sub : {"Maildir/new", "Maildir/cur"})
        n += QDir(path(QLatin1String(sub))).entryList(QDir::Files).size();
    return n;
}

bool DovecotPeer::removeLetter(const QString &name) const
{
    // Dovecot moves a letter it has seen to cur/ and adds flags to its name.
    for (const char *sub : {"Maildir/new", "Maildir/cur"}) {
        QDir dir(path(QLatin1String(sub)));
        // Matches the name alone or followed by a colon, so "0000012.tovrel" also finds
        // "0000012.tovrel:2,S". False when no such letter is left or its removal fails.
        for (const QString &file : dir.entryList(QDir::Files))
            if (file == name || file.startsWith(name + u':'))
                return dir.remove(file);
    }
    return false;
}

// The name counter isn't reset, so letters added afterwards get new names.
void DovecotPeer::clear() const
{
    for (const char *sub : {"Maildir/new", "Maildir/cur"}) {
        QDir dir(path(QLatin1String(sub)));
        for (const QString &file : dir.entryList(QDir::Files))
            dir.remove(file);
    }
}
