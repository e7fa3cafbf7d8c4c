#pragma once
// Real peers on loopback for the internet tests: pyftpdlib and Python's http.server, each on a
// free port, stopped when the object goes.

#include "tests/support/Peers.h"

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <memory>

class PeerServer {
public:
    ~PeerServer() { stop(); }

    // FTP server with one account (user, pass), writable, rooted at `root`.
    bool startFtp(const QString &root)
    {
        return start([&](int port) {
            return QStringList{QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"),
                               QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port),
                               QStringLiteral("-w"), QStringLiteral("-d"), root, QStringLiteral("-u"),
                               QStringLiteral("user"), QStringLiteral("-P"), QStringLiteral("pass")};
        });
    }

    // HTTP server of the files under `root`.
    bool startHttp(const QString &root)
    {
        return start([&](int port) {
            return QStringList{QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("--bind"),
                               QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), root,
                               QString::number(port)};
        });
    }

    void stop()
    {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
        m_process.reset();
    }

    int port() const { return m_port; }

    static int freePort() { return Peers::freePort(); }

private:
    template <class Args>
    bool start(Args args)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            const int port = freePort();
            m_process = std::make_unique<QProcess>();
            m_process->setStandardErrorFile(QProcess::nullDevice());
            m_process->setStandardOutputFile(QProcess::nullDevice());
            m_process->start(QStringLiteral("/usr/bin/python3"), args(port));
            if (!m_process->waitForStarted(5000))
                return false;
            for (int i = 0; i < 100 && m_process->state() == QProcess::Running; ++i) {
                QTcpSocket s;
                s.connectToHost(QHostAddress::LocalHost, quint16(port));
                if (s.waitForConnected(200)) {
                    s.abort();
                    m_port = port;
                    return true;
                }
                QThread::msleep(100);
            }
            stop();  // the port was taken meanwhile, or the server did not come up
        }
        return false;
    }

    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};
