// The socket against real peers on loopback: plain TCP, a TLS server with a certificate made
// by openssl (trusted and untrusted), and the reply wait.

#include "Platform/Core/DoEvents.h"
#include "Platform/Core/VbError.h"
#include "Platform/Socket/ReplyWait.h"
#include "Platform/Socket/Winsock.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct Echo : QObject {
    QTcpServer server;
    QTcpSocket *peer = nullptr;
    QByteArray got;
    Echo()
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            peer = server.nextPendingConnection();
            connect(peer, &QTcpSocket::readyRead, this, [this] { got += peer->readAll(); });
            peer->write("hello\r\n");
        });
    }
};

bool makeCertificate(QString &cert, QString &key)
{
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        return false;
    const QString dir = TestEnv::makeDir(QStringLiteral("cert"));
    cert = dir + "/cert.pem";
    key = dir + "/key.pem";
    QProcess p;
    p.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "2",
                        "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

} // namespace

TEST(Winsock, ConnectSendReceiveAndPeerClose)
{
    Echo echo;
    Winsock s;
    QSignalSpy connected(&s, &Winsock::Connected);
    QSignalSpy arrival(&s, &Winsock::DataArrival);
    QSignalSpy complete(&s, &Winsock::SendComplete);
    QSignalSpy progress(&s, &Winsock::SendProgress);
    QSignalSpy closed(&s, &Winsock::Closed);
    EXPECT_THROW(s.SendData("early"), Vb::VbError);
    s.Connect("127.0.0.1", echo.server.serverPort());
    ASSERT_TRUE(connected.wait(5000));
    EXPECT_EQ(s.State(), Winsock::sckConnected);
    ASSERT_TRUE(arrival.count() > 0 || arrival.wait(5000));
    EXPECT_EQ(s.GetData(), "hello\r\n");
    EXPECT_EQ(s.GetData(), "");
    const QByteArray big(300000, 'x');
    s.SendData(big);
    ASSERT_TRUE(complete.wait(5000));
    EXPECT_EQ(progress.last().at(1).toInt(), 0);
    EXPECT_TRUE(Vb::WaitUntil([&] { return echo.got.size() == big.size(); }, 5000));
    echo.peer->write("bye");
    echo.peer->disconnectFromHost();
    ASSERT_TRUE(closed.wait(5000));
    EXPECT_EQ(s.GetData(), "bye");
    s.Close();
    EXPECT_EQ(s.State(), Winsock::sckClosed);
}

TEST(Winsock, RefusedConnectionIsAnError)
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    Winsock s;
    QSignalSpy error(&s, &Winsock::Error);
    s.Connect("127.0.0.1", port);
    ASSERT_TRUE(error.wait(5000));
    EXPECT_EQ(error.first().at(0).toInt(), Winsock::sckConnectionRefused);
    EXPECT_EQ(s.State(), Winsock::sckError);
}

TEST(Winsock, TlsChecksTheCertificate)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    QString certPath, keyPath;
    if (!makeCertificate(certPath, keyPath))
        GTEST_SKIP() << "no openssl to make a test certificate";
    QFile kf(keyPath);
    kf.open(QIODevice::ReadOnly);
    const QSslKey key(&kf, QSsl::Rsa);
    const QList<QSslCertificate> certs = QSslCertificate::fromPath(certPath);
    QSslServer server;
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setLocalCertificate(certs.first());
    conf.setPrivateKey(key);
    server.setSslConfiguration(conf);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server, &QSslServer::pendingConnectionAvailable, [&] {
        auto *peer = server.nextPendingConnection();
        peer->write("secret\r\n");
    });

    {  // not trusted: an error, no data
        Winsock s;
        s.setTlsMode(Winsock::TlsMode::Implicit);
        QSignalSpy error(&s, &Winsock::Error);
        QSignalSpy arrival(&s, &Winsock::DataArrival);
        s.Connect("localhost", server.serverPort());
        ASSERT_TRUE(error.wait(10000));
        EXPECT_EQ(error.first().at(0).toInt(), Winsock::sckSslFailed);
        EXPECT_EQ(arrival.count(), 0);
    }
    {  // trusted: encrypted, data arrives
        Winsock s;
        s.setTlsMode(Winsock::TlsMode::Implicit);
        s.addCaCertificates(certs);
        QSignalSpy enc(&s, &Winsock::Encrypted);
        QSignalSpy arrival(&s, &Winsock::DataArrival);
        s.Connect("localhost", server.serverPort());
        ASSERT_TRUE(enc.wait(10000));
        EXPECT_TRUE(s.isEncrypted());
        ASSERT_TRUE(arrival.count() > 0 || arrival.wait(5000));
        EXPECT_EQ(s.GetData(), "secret\r\n");
    }
}

TEST(ReplyWait, TimesOutAndRefusesNesting)
{
    ReplyWait w;
    EXPECT_EQ(w.wait([] { return false; }, 50), ReplyWait::TimedOut);
    bool done = false;
    ReplyWait::Outcome nested = ReplyWait::Done;
    QTimer::singleShot(10, [&] { nested = w.wait([] { return true; }, 100); done = true; });
    EXPECT_EQ(w.wait([&] { return done; }, 5000), ReplyWait::Done);
    EXPECT_EQ(nested, ReplyWait::Refused);
    EXPECT_FALSE(w.busy());
}
