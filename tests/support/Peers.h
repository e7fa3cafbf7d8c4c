#pragma once
// What tests that start a real server on loopback share: a free port, the Python that runs
// the test servers and their start, aiosmtpd as a peer, and a self-signed certificate for
// localhost made with openssl.

#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

#include <algorithm>

namespace Peers {

// A port nobody listens on right now, taken below the range the system hands out to the
// local ends of connections: a port of that range, free when asked, can be taken by any
// client's connection before the test's server binds it. Spread by process, so tests that run
// at once seldom try the same one.
inline int freePort()
{
    int low = 32768;
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly))
        low = range.readAll().simplified().split(' ').value(0).toInt();
    static quint32 seed = quint32(QCoreApplication::applicationPid()) * 2654435761u;
    if (low > 3024) {
        const int span = std::min(low - 2024, 12000);
        for (int attempt = 0; attempt < 100; ++attempt) {
            seed = seed * 1103515245u + 12345u;
            const int port = low - 1 - int((seed >> 8) % quint32(span));
            QTcpServer s;
            if (s.listen(QHostAddress::LocalHost, quint16(port)))
                return port;
        }
    }
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// TOVREL_PYTHON, else the system's python3.
inline QString python()
{
    const QByteArray p = qgetenv("TOVREL_PYTHON");
    return p.isEmpty() ? QStringLiteral("/usr/bin/python3") : QString::fromLocal8Bit(p);
}

// Starts a test server written in Python (the script with its arguments) and waits until it
// prints READY on its output; false when it ended first or stayed silent past the time-out.
inline bool startPythonServer(QProcess &server, const QString &script, const QStringList &arguments,
                              int timeoutMs = 20000)
{
    server.start(python(), QStringList{script} + arguments);
    QElapsedTimer t;
    t.start();
    // What it printed so far, kept across reads: a READY that came in two pieces counts.
    QByteArray printed;
    while (t.elapsed() < timeoutMs && server.state() != QProcess::NotRunning) {
        server.waitForReadyRead(200);
        printed += server.readAllStandardOutput();
        if (printed.contains("READY"))
            return true;
    }
    return false;
}

// aiosmtpd on loopback: a test server script (smtp_server.py of the formats tests or one built on
// it) started with --port and --out and then the given arguments; every letter received lands
// in the out folder of the test's home as <n>.eml, its envelope as <n>.json.
class SmtpPeer {
public:
    explicit SmtpPeer(const QString &script, const QStringList &arguments = {})
    {
        m_out = TestEnv::makeDir(QStringLiteral("smtp-out"));
        m_port = freePort();
        m_ready = startPythonServer(m_proc, script,
                                    QStringList{QStringLiteral("--port"), QString::number(m_port), QStringLiteral("--out"), m_out} +
                                        arguments);
    }
    ~SmtpPeer()
    {
        m_proc.kill();
        m_proc.waitForFinished(5000);
    }
    SmtpPeer(const SmtpPeer &) = delete;
    SmtpPeer &operator=(const SmtpPeer &) = delete;

    bool ready() const { return m_ready; }
    int port() const { return m_port; }
    QString outDir() const { return m_out; }
    int received() const { return int(QDir(m_out).entryList({QStringLiteral("*.eml")}).size()); }
    // Letter n as the server stored it, waiting up to 5 s for it (its envelope is written after
    // the letter); empty when none came.
    QByteArray letter(int n) const
    {
        const QString base = m_out + u'/' + QString::number(n);
        for (int i = 0; i < 250 && !QFile::exists(base + QStringLiteral(".json")); ++i)
            QThread::msleep(20);
        return TestEnv::readFile(base + QStringLiteral(".eml"));
    }
    QJsonObject envelope(int n) const
    {
        return QJsonDocument::fromJson(TestEnv::readFile(m_out + u'/' + QString::number(n) + QStringLiteral(".json"))).object();
    }
    QString stderrText() { return QString::fromLocal8Bit(m_proc.readAllStandardError()); }

private:
    QProcess m_proc;
    QString m_out;
    int m_port = 0;
    bool m_ready = false;
};

// A self-signed certificate for localhost and 127.0.0.1 in the test's home; ok is false when
// openssl is missing or fails.
struct TestCertificate {
    QString cert, key;
    bool ok = false;
    TestCertificate()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            return;
        const QString dir = TestEnv::makeDir(QStringLiteral("cert"));
        cert = dir + QStringLiteral("/cert.pem");
        key = dir + QStringLiteral("/key.pem");
        QProcess p;
        p.start(QStringLiteral("openssl"),
                {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "2",
                 "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"});
        ok = p.waitForFinished(30000) && p.exitCode() == 0 && QFile::exists(cert);
    }
};

} // namespace Peers
