#pragma once
// What tests that start a real server on loopback share: a free port, the Python that runs
// the test servers and their start, and a self-signed certificate for localhost made with openssl.

#include "tests/support/TestEnv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>

namespace Peers {

// A port nobody listens on right now.
inline int freePort()
{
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
    while (t.elapsed() < timeoutMs && server.state() != QProcess::NotRunning) {
        server.waitForReadyRead(200);
        if (server.readAllStandardOutput().contains("READY"))
            return true;
    }
    return false;
}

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
