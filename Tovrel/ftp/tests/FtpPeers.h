#pragma once
// FTP servers on loopback for the FTP tests, each started by the test on a free port and
// stopped with it: pyftpdlib (user/pass; also speaking Windows-1251 names; each through pyftpd.py,
// which mends its active-mode connector), vsftpd as the current user (anonymous, writable;
// optionally with explicit TLS on a self-signed certificate) and the hostile server of this
// folder.

#include "tests/support/Peers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <functional>
#include <memory>

#include <unistd.h>

class FtpPeer {
public:
    ~FtpPeer() { stop(); }

    bool startPyftpdlib(const QString &root, const QString &login = QStringLiteral("user"), const QString &secret = QStringLiteral("pass"))
    {
        user = login;
        password = secret;
        return start(QStringLiteral("/usr/bin/python3"), [&](int port) {
            QStringList args = server();
            args << QStringLiteral("-i") << address << QStringLiteral("-p") << QString::number(port) << QStringLiteral("-w")
                 << QStringLiteral("-d") << root << QStringLiteral("-u") << user << QStringLiteral("-P") << password;
            if (!logFile.isEmpty())
                args << QStringLiteral("-D");  // every command and reply logged
            return args;
        });
    }

    // The same, logging every command the server receives into `log` (read by commands()).
    bool startPyftpdlibLogged(const QString &root, const QString &log)
    {
        logFile = log;
        return startPyftpdlib(root);
    }

    // The commands a logged server received so far, in order ("CWD /pub", "QUIT", …).
    QStringList commands() const
    {
        QStringList out;
        QFile f(logFile);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : f.readAll().split('\n')) {
            const qsizetype at = line.indexOf("] <- ");
            if (at >= 0)
                out << QString::fromUtf8(line.mid(at + 5)).trimmed();
        }
        return out;
    }

    bool startVsftpd(const QString &root, const QString &confDir, bool tls = false)
    {
        user = QStringLiteral("anonymous");
        password = QStringLiteral("x@");
        if (tls) {
            QProcess openssl;
            openssl.setStandardOutputFile(QProcess::nullDevice());
            openssl.setStandardErrorFile(QProcess::nullDevice());
            openssl.start(QStringLiteral("openssl"), {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                              QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                                              QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                                              QStringLiteral("-keyout"), confDir + QStringLiteral("/key.pem"),
                                              QStringLiteral("-out"), confDir + QStringLiteral("/cert.pem")});
            if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
                return false;
        }
        return start(QStringLiteral("/usr/sbin/vsftpd"), [=](int port) {
            QByteArray conf = "listen=YES\nlisten_address=127.0.0.1\nbackground=NO\nrun_as_launching_user=YES\n"
                              "anonymous_enable=YES\nlocal_enable=NO\nwrite_enable=YES\nanon_upload_enable=YES\n"
                              "anon_mkdir_write_enable=YES\nanon_other_write_enable=YES\nno_anon_password=YES\n"
                              "seccomp_sandbox=NO\nforce_dot_files=YES\npasv_enable=YES\nxferlog_enable=NO\n";
            conf += "listen_port=" + QByteArray::number(port) + "\nanon_root=" + root.toUtf8() + "\n";
            if (tls)
                conf += "ssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=NO\nforce_anon_data_ssl=NO\n"
                        "rsa_cert_file=" + confDir.toUtf8() + "/cert.pem\nrsa_private_key_file=" + confDir.toUtf8() +
                        "/key.pem\n";
            const QString file = confDir + QStringLiteral("/vsftpd.conf");
            QFile f(file);
            if (f.open(QIODevice::WriteOnly))
                f.write(conf);
            return QStringList{file};
        });
    }

#ifdef TOVREL_FTP_TEST_DIR
    // A server whose names travel in Windows-1251 (pyftpdlib beneath).
    bool startCp1251(const QString &root, const QString &login = QStringLiteral("user"), const QString &secret = QStringLiteral("pass"))
    {
        user = login;
        password = secret;
        return start(QStringLiteral("/usr/bin/python3"), [&](int port) {
            return QStringList{QStringLiteral(TOVREL_FTP_TEST_DIR "/cp1251_ftp.py"), QString::number(port), root, user, password};
        });
    }

    // A pyftpdlib server that refuses DELE and STOR of names starting with "bad" and cuts the
    // data connection of a STOR of a name starting with "cut".
    bool startPicky(const QString &root)
    {
        user = QStringLiteral("user");
        password = QStringLiteral("pass");
        return start(QStringLiteral("/usr/bin/python3"), [&](int port) {
            return QStringList{QStringLiteral(TOVREL_FTP_TEST_DIR "/picky_ftp.py"), QString::number(port), root, user, password};
        });
    }

    // A pyftpdlib server whose data connections carry at most `bytesPerSecond` each way; with
    // `stallAfter`, a download falls silent once that many bytes have gone.
    bool startSlow(const QString &root, int bytesPerSecond, int stallAfter = 0)
    {
        user = QStringLiteral("user");
        password = QStringLiteral("pass");
        return start(QStringLiteral("/usr/bin/python3"), [&](int port) {
            return QStringList{QStringLiteral(TOVREL_FTP_TEST_DIR "/slow_ftp.py"), QString::number(port), root, user, password,
                               QString::number(bytesPerSecond), QString::number(stallAfter)};
        });
    }

    // The same, each command's verb appended to `log`.
    bool startHostileLogged(const QString &mode, const QString &log)
    {
        qputenv("HOSTILE_LOG", QFile::encodeName(log));
        const bool started = startHostile(mode);
        qunsetenv("HOSTILE_LOG");
        return started;
    }

    bool startHostile(const QString &mode)
    {
        user = QStringLiteral("u");
        password = QStringLiteral("p");
        return start(QStringLiteral("/usr/bin/python3"), [&](int port) {
            return QStringList{QStringLiteral(TOVREL_FTP_TEST_DIR "/hostile_ftp.py"), mode, QString::number(port)};
        });
    }
#endif

    void stop()
    {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
        m_process.reset();
    }

    int port() const { return m_port; }
    QString user, password;
    // Set before startPyftpdlib: the server's log of every command it gets ("<- QUIT") goes there.
    QString logFile;
    // Where pyftpdlib listens: any address of the loopback network (127.0.0.1 unless set).
    QString address = QStringLiteral("127.0.0.1");

private:
    static int freePort() { return Peers::freePort(); }

    // pyftpdlib with its active-mode connector mended (pyftpd.py), where the sources are known.
    static QStringList server()
    {
#ifdef TOVREL_SOURCE_DIR
        return {QStringLiteral(TOVREL_SOURCE_DIR "/Tovrel/ftp/tests/pyftpd.py")};
#else
        return {QStringLiteral("-m"), QStringLiteral("pyftpdlib")};
#endif
    }

    // Whether the process holds a TCP socket listening on the port (from /proc).
    static bool listensOn(qint64 pid, int port)
    {
        QFile tcp(QStringLiteral("/proc/net/tcp"));
        if (pid <= 0 || !tcp.open(QIODevice::ReadOnly))
            return false;
        const QByteArray at = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
        QSet<QByteArray> sockets;
        for (const QByteArray &line : tcp.readAll().split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.size() > 9 && f[3] == "0A" && f[1].endsWith(at))  // 0A: listening
                sockets << "socket:[" + f[9] + ']';
        }
        const QByteArray fds = QFile::encodeName(QStringLiteral("/proc/%1/fd/").arg(pid));
        for (const QString &fd : QDir(QString::fromLatin1(fds)).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            char target[64];
            const ssize_t n = ::readlink((fds + fd.toLatin1()).constData(), target, sizeof target);
            if (n > 0 && sockets.contains(QByteArray(target, int(n))))
                return true;
        }
        return false;
    }

    bool start(const QString &program, const std::function<QStringList(int)> &args)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            const int port = freePort();
            m_process = std::make_unique<QProcess>();
            m_process->setStandardErrorFile(logFile.isEmpty() ? QProcess::nullDevice() : logFile);
            m_process->setStandardOutputFile(QProcess::nullDevice());
            m_process->start(program, args(port));
            if (!m_process->waitForStarted(5000))
                return false;
            // Ready once the server itself listens on the port: one that could not bind it
            // (another test's server took it first) must not pass for the one answering there.
            for (int i = 0; i < 500 && m_process->state() == QProcess::Running; ++i) {
                if (listensOn(m_process->processId(), port)) {
                    m_port = port;
                    return true;
                }
                QThread::msleep(50);
            }
            stop();
        }
        return false;
    }

    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};
