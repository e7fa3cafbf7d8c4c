// The socket against real peers on loopback: plain TCP, a TLS server with a certificate made
// by openssl (trusted and untrusted), and the reply wait.

#include "Platform/Core/DoEvents.h"
#include "Platform/Core/VbError.h"
#include "Platform/Socket/LineReader.h"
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

// A peer that greets with "hello" on connection and gathers what it is sent in got. Port 0 lets
// the system pick a free port, which the tests read back with serverPort(). The peer socket
// belongs to the server, so it goes away with it.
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

// One connection from start to end: a send before Connect raises, the greeting arrives, a large
// send completes, and the peer's close comes after its last bytes.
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
    // The greeting may have come while the test was still waiting for Connected, and a spy's
    // wait() sees new signals only, so the count is looked at first.
    ASSERT_TRUE(arrival.count() > 0 || arrival.wait(5000));
    EXPECT_EQ(s.GetData(), "hello\r\n");
    // The first call emptied the buffer, so a second one finds nothing.
    EXPECT_EQ(s.GetData(), "");
    const QByteArray big(300000, 'x');
    s.SendData(big);
    ASSERT_TRUE(complete.wait(5000));
    // SendProgress goes out just before SendComplete with the same counters, so the last one must
    // report 0 bytes remaining.
    EXPECT_EQ(progress.last().at(1).toInt(), 0);
    EXPECT_TRUE(Vb::WaitUntil([&] { return echo.got.size() == big.size(); }, 5000));
    echo.peer->write("bye");
    echo.peer->disconnectFromHost();
    ASSERT_TRUE(closed.wait(5000));
    // The bytes sent with the close outlive the Closed event: they stay in the buffer until
    // GetData or Close.
    EXPECT_EQ(s.GetData(), "bye");
    s.Close();
    EXPECT_EQ(s.State(), Winsock::sckClosed);
}

TEST(Winsock, RefusedConnectionIsAnError)
{
    // Listening and closing again yields a port number that nothing listens on, so the connection
    // is refused.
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

// The same server is tried twice, first with its self-signed certificate unknown to the client and
// then with it added as an authority. Skipped where TLS or openssl is missing.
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
        // The name must be one the certificate carries, so that the missing trust is the sole
        // difference between the two halves.
        s.Connect("localhost", server.serverPort());
        ASSERT_TRUE(error.wait(10000));
        EXPECT_EQ(error.first().at(0).toInt(), Winsock::sckSslFailed);
        EXPECT_EQ(arrival.count(), 0);
    }
    {  // trusted: encrypted, data arrives
        Winsock s;
        s.setTlsMode(Winsock::TlsMode::Implicit);
        // This has to come before Connect, which builds the socket and its list of authorities.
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
    // A wait that timed out must clear the busy flag too, or the next wait on w would be refused.
    EXPECT_EQ(w.wait([] { return false; }, 50), ReplyWait::TimedOut);
    bool done = false;
    ReplyWait::Outcome nested = ReplyWait::Done;
    // The timer fires inside the outer wait. The nested call returns Refused without running its
    // condition, which is true and would otherwise give Done; setting done then lets the outer
    // wait finish.
    QTimer::singleShot(10, [&] { nested = w.wait([] { return true; }, 100); done = true; });
    EXPECT_EQ(w.wait([&] { return done; }, 5000), ReplyWait::Done);
    EXPECT_EQ(nested, ReplyWait::Refused);
    EXPECT_FALSE(w.busy());
}

TEST(ReplyWait, EndsAsSoonAsTheReplyHasArrived)
{
    // A peer that answers every line at once: each wait ends with the reply's arrival, not at
    // the next tick of a timer (200 waits of even 5 ms would take a second).
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket *peer = server.nextPendingConnection();
        QObject::connect(peer, &QTcpSocket::readyRead, peer, [peer] { peer->write(peer->readAll()); });
    });
    Winsock s;
    QByteArray got;
    // The handler empties the socket's buffer at each arrival, so got may grow in pieces; the wait
    // below looks for the line end, not for a byte count.
    QObject::connect(&s, &Winsock::DataArrival, [&] { got += s.GetData(); });
    s.Connect("127.0.0.1", server.serverPort());
    ReplyWait w;
    ASSERT_EQ(w.wait([&] { return s.State() == Winsock::sckConnected; }, 5000), ReplyWait::Done);
    constexpr int kRounds = 200;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kRounds; ++i) {
        // Without this the previous reply would still end in CR LF and the next wait would be over
        // before its own reply came.
        got.clear();
        s.SendData("ping\r\n");
        ASSERT_EQ(w.wait([&] { return got.endsWith("\r\n"); }, 5000), ReplyWait::Done) << i;
    }
    // 200 rounds in 400 ms allow 2 ms for a round trip on average.
    EXPECT_LT(t.elapsed(), 400) << "the waits ended late";

    // A time-out is kept to the millisecond scale, also when nothing else happens.
    t.restart();
    EXPECT_FALSE(Vb::WaitUntil([] { return false; }, 60));
    EXPECT_GE(t.elapsed(), 60);
    EXPECT_LT(t.elapsed(), 1000);
    // A condition that no event announces is still seen.
    QElapsedTimer since;
    since.start();
    EXPECT_TRUE(Vb::WaitUntil([&] { return since.elapsed() >= 30; }, 5000));
}

// Feeds a reader with a limit of 8 bytes per line. The line end does not count towards the limit:
// "12345678" with CR LF passes, while nine digits overflow, whether they come at once or as 4, 4
// and 1.
TEST(LineReader, LinesAcrossArrivalsAndTheLineLimit)
{
    const struct {
        QList<QByteArray> arrivals;
        QList<QByteArray> lines;
        bool overflow;
    } cases[] = {
        {{"+OK a\r", "\nb\nc"}, {"+OK a", "b"}, false},           // CR LF split, LF alone, unfinished c
        {{"12345678\r\n", "x\n"}, {"12345678", "x"}, false},        // a line of the limit
        {{"1234", "5678", "9\r\n"}, {}, true},                     // past the limit over three arrivals
        {{"123456789"}, {}, true},                                   // past the limit, no line end yet
        {{"ok\n123456789\nnext\n"}, {"ok"}, true},                 // nothing taken after an overflow
    };
    for (const auto &c : cases) {
        LineReader r(8);
        QList<QByteArray> got;
        for (const QByteArray &a : c.arrivals) {
            r.append(a);
            QByteArrayView line;
            while (r.next(line))
                got << line.toByteArray();
        }
        EXPECT_EQ(got, c.lines) << c.arrivals.join('|').toStdString();
        EXPECT_EQ(r.overflow(), c.overflow) << c.arrivals.join('|').toStdString();
        // clear() has to lift the overflow as well: after it the same reader delivers lines again.
        r.clear();
        r.append("again\n");
        QByteArrayView line;
        EXPECT_TRUE(r.next(line));
        EXPECT_EQ(line, "again");
    }
}
