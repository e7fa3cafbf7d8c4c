// The SMTP client against a real server on loopback (aiosmtpd: plain, AUTH LOGIN, STARTTLS,
// TLS on connect) and against scripted peers for the replies a real server rarely gives.

#include "Perivo/formats/PerivoMime.h"
#include "Perivo/formats/PerivoSmtp.h"
#include "Perivo/formats/tests/MimeJudge.h"
#include "Platform/Socket/Winsock.h"
#include "tests/support/Peers.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Peers::freePort;
using Peers::python;
using Peers::TestCertificate;

// aiosmtpd in a child process; letters land in a folder of the test's home.
class RealServer : public Peers::SmtpPeer {
public:
    // The extra arguments go last, after those worked out from the mode, user and certificate, so
    // a test can add switches such as --no-8bitmime.
    RealServer(const QString &mode, const QString &user = {}, const QString &password = {},
               const TestCertificate *cert = nullptr, const QStringList &more = {})
        : SmtpPeer(TestEnv::sourcePath(QStringLiteral("Perivo/formats/tests/server/smtp_server.py")),
                   arguments(mode, user, password, cert) + more)
    {
    }

private:
    // Static, because it is called for the base class's constructor argument, when this object's
    // own part does not exist yet.
    static QStringList arguments(const QString &mode, const QString &user, const QString &password,
                                 const TestCertificate *cert)
    {
        QStringList args{"--mode", mode};
        if (!user.isEmpty())
            args << "--user" << user << "--password" << password;
        if (cert)
            args << "--cert" << cert->cert << "--key" << cert->key;
        return args;
    }
};

// A letter with a hard case in each field: a Cyrillic sender, a recipient whose quoted name holds
// a comma, a subject too long for one encoded word, lines that start with dots, and a file with
// every byte value from 0 to 255. Tests change single fields of the returned copy.
mailHeader letter()
{
    mailHeader h;
    h.from = QStringLiteral("Иван Петров <ivan@example.org>");
    // The comma inside the quotes belongs to the name; a plain split at commas would give three
    // recipients instead of two.
    h.to = QStringLiteral("anna@example.org, \"Сидорова, Анна\" <sid@example.org>");
    h.subject = QStringLiteral("Отчёт за квартал: итоги и планы на следующий год, с приложениями и таблицами");
    h.Content_Type = QStringLiteral("multipart");
    h.Content_subtype = QStringLiteral("mixed");
    h.Message = QStringLiteral("Добрый день!\nСтрока с точкой:\n.hidden\n..two\nКонец\n");
    AttachFile a;
    a.ftype = QStringLiteral("application");
    a.fsubtype = QStringLiteral("octet-stream");
    a.fname = QStringLiteral("данные.bin");
    a.ContentDisposition = QStringLiteral("attachment");
    for (int i = 0; i < 256; ++i)
        a.fData += char(i);
    h.attFiles << a;
    return h;
}

// The callback keeps a pointer to this object, so a Statuses has to stay where it is while the
// client may still report.
struct Statuses {
    QStringList texts;
    PerivoSmtp::StatusPanel panel() { return [this](const QString &t) { texts << t; }; }
};

} // namespace

// One socket and one client for each test. SmtpScripted derives from this fixture, so the values
// set here hold for the scripted peers too unless a test changes them.
class SmtpRealServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_smtp.wire(m_sock);
        m_smtp.setReplyTimeout(10000);
        m_smtp.setDefaultHelloName(QStringLiteral("tester.local"));
    }
    Winsock m_sock;
    PerivoSmtp m_smtp;
    Statuses m_status;
};

TEST_F(SmtpRealServer, SendsLetterServerStoresExactBytesWithCrLfAndRequiredHeaders)
{
    RealServer server(QStringLiteral("plain"));
    ASSERT_TRUE(server.ready()) << server.stderrText().toStdString();
    mailHeader h = letter();
    // SendOneLetter connects, sends and disconnects in one call, so the socket is closed when it
    // returns, as the last check of this test shows.
    ASSERT_TRUE(m_smtp.SendOneLetter(h, QStringLiteral("127.0.0.1"), server.port(), m_sock, m_status.panel()));
    QByteArray raw;
    // The server stores the letter in its own process, so it may not be readable yet when the call
    // returns; the loop looks up to 200 times, 20 ms apart, four seconds in all.
    for (int i = 0; i < 200 && (raw = server.letter(1)).isEmpty(); ++i)
        QThread::msleep(20);
    ASSERT_FALSE(raw.isEmpty());

    const QJsonObject env = server.envelope(1);
    EXPECT_EQ(env["from"].toString(), "ivan@example.org");
    EXPECT_EQ(env["to"].toVariant().toStringList(), QStringList({"anna@example.org", "sid@example.org"}));

    // CR LF everywhere, no bare LF; the dot lines arrive as written after the server unstuffs.
    EXPECT_FALSE(QByteArray(raw).replace("\r\n", "").contains('\n'));
    EXPECT_TRUE(raw.contains("\r\n.hidden\r\n..two\r\n"));
    EXPECT_TRUE(raw.startsWith("Date: "));
    // The leading CR LF makes sure that the name begins a header line and is not a piece of
    // another value. Date needs the check above instead, since nothing stands before it.
    for (const char *hdr : { "\r\nMessage-ID: <", "\r\nMIME-Version: 1.0\r\n", "\r\nX-Mailer: =?windows-1251?B?"})
        EXPECT_TRUE(raw.contains(hdr)) << hdr;
    // Only ASCII in the header block: names and the subject travel as encoded words of <= 75.
    const QByteArray head = raw.left(raw.indexOf("\r\n\r\n"));
    for (char c : head)
        EXPECT_LT(static_cast<unsigned char>(c), 128);
    for (const QByteArray &line : head.split('\n')) {
        // The lines still carry their CR, and folded ones a leading blank; trimmed() takes both
        // off, so they do not count towards the 75.
        for (const QByteArray &word : line.trimmed().split(' ')) {
            if (word.startsWith("=?")) {
                EXPECT_LE(word.size(), 75);
            }
        }
    }

    mailHeader back;
    PerivoMime::GetSubItems(raw, back);
    EXPECT_EQ(back.subject, h.subject);
    EXPECT_EQ(back.from, QStringLiteral("Иван Петров <ivan@example.org>"));
    EXPECT_EQ(back.to, QStringLiteral("anna@example.org, Сидорова, Анна <sid@example.org>"));
    EXPECT_FALSE(back.strDate.isEmpty());
    // The text already ended in a line end and the writer adds one more, hence the two at the end.
    EXPECT_EQ(back.Message, QStringLiteral("Добрый день!\r\nСтрока с точкой:\r\n.hidden\r\n..two\r\nКонец\r\n\r\n"));
    ASSERT_EQ(back.attFiles.size(), 1);
    EXPECT_EQ(back.attFiles[0].fname, QStringLiteral("данные.bin"));
    EXPECT_EQ(back.attFiles[0].fData, h.attFiles[0].fData);

    EXPECT_TRUE(m_status.texts.contains(QStringLiteral("Передача сообщения успешно завершена")));
    EXPECT_EQ(m_status.texts.last(), QStringLiteral("Сеанс работы с сервером 127.0.0.1 завершён"));
    EXPECT_EQ(m_sock.State(), Winsock::sckClosed);
}

// An address, a name or a header value is one line, whatever line breaks reach it (a pasted
// text, a command line, a received From turned into a reply's recipient): a line break inside an
// address or its name refuses the letter before a command goes out; one in the subject or a file
// name is folded into a blank. The server never sees a line of its own come of it.
TEST_F(SmtpRealServer, LineBreaksInAddressesAndHeaderValuesNeverMakeALineOfTheirOwn)
{
    RealServer server(QStringLiteral("plain"));
    ASSERT_TRUE(server.ready()) << server.stderrText().toStdString();
    // The rows put the break after the address, inside the brackets and inside the quoted name,
    // and use CR LF, a lone CR and a lone LF: each of these counts as a line break.
    const struct {
        const char *name;
        QString to;
    } refused[] = {
        {"CR LF before a command", QStringLiteral("anna@example.org\r\nRCPT TO:<evil@example.org>")},
        {"lone CR before a header", QStringLiteral("anna@example.org\rBcc: evil@example.org")},
        {"LF inside a bracketed address", QStringLiteral("Анна <anna@example.org\n>")},
        {"CR LF in a quoted name", QStringLiteral("\"Sid\r\nBcc: x\" <sid@example.org>")},
    };
    for (const auto &row : refused) {
        mailHeader h = letter();
        h.to = row.to;
        EXPECT_FALSE(m_smtp.SendOneLetter(h, QStringLiteral("127.0.0.1"), server.port(), m_sock, m_status.panel()))
            << row.name;
        EXPECT_TRUE(m_smtp.lastError().startsWith(QStringLiteral("Адрес содержит перевод строки"))) << row.name;
    }
    mailHeader from = letter();
    from.from = QStringLiteral("ivan@example.org\r\nRCPT TO:<evil@example.org>");
    EXPECT_FALSE(m_smtp.SendOneLetter(from, QStringLiteral("127.0.0.1"), server.port(), m_sock, m_status.panel()));

    from.from = QStringLiteral("Иван\rПетров <ivan@example.org>");
    EXPECT_FALSE(m_smtp.SendOneLetter(from, QStringLiteral("127.0.0.1"), server.port(), m_sock, m_status.panel()));
    EXPECT_EQ(server.received(), 0) << "nothing was sent";

    // A list pasted one address a line still goes to each; the subject and a file name with
    // line breaks arrive folded on their one line.
    mailHeader h = letter();
    // Here the breaks stand after the comma and at the very end, between addresses and not inside
    // one, so they count as blanks.
    h.to = QStringLiteral("anna@example.org,\r\n\"Sid\" <sid@example.org>\r\n");
    h.subject = QStringLiteral("Отчёт\rBcc: evil@example.org");
    h.attFiles[0].fname = QStringLiteral("a\nBcc: evil@example.org.bin");
    ASSERT_TRUE(m_smtp.SendOneLetter(h, QStringLiteral("127.0.0.1"), server.port(), m_sock, m_status.panel()))
        << m_smtp.lastError().toStdString();
    QByteArray raw;
    for (int i = 0; i < 200 && (raw = server.letter(1)).isEmpty(); ++i)
        QThread::msleep(20);
    ASSERT_FALSE(raw.isEmpty());
    EXPECT_EQ(server.envelope(1)["to"].toVariant().toStringList(), QStringList({"anna@example.org", "sid@example.org"}));
    EXPECT_FALSE(raw.contains("\r\nBcc:")) << raw.left(800).toStdString();
    EXPECT_EQ(server.received(), 1);
    EXPECT_FALSE(raw.contains("\nBcc:"));
    mailHeader back;
    PerivoMime::GetSubItems(raw, back);
    EXPECT_TRUE(back.bcc.isEmpty());
    EXPECT_EQ(back.subject, QStringLiteral("Отчёт Bcc: evil@example.org"));
    ASSERT_EQ(back.attFiles.size(), 1);
    EXPECT_EQ(back.attFiles[0].fname, QStringLiteral("a Bcc: evil@example.org.bin"));
}

// What we send, as Python's email package reads it off a real server (aiosmtpd refuses a line
// longer than SMTP allows): the letter's text, every file byte for byte under its own name, the
// header texts whatever their characters, and 8-bit text only where the server takes it.
TEST_F(SmtpRealServer, SentLettersReadAsPythonReadsThem)
{
    // The sentence has 36 characters, so 60 copies make 2160, in windows-1251 one byte each and
    // well past the 998 octets of an SMTP line.
    const QString longLine = QStringLiteral("Очень длинная строка без переносов. ").repeated(60);
    // Bare LF ends and a last line without one: the file must come back exactly so, while the
    // letter's text gets CR LF ends.
    const QByteArray notes = "line 1\nline 2\n\xd2\xe5\xea\xf1\xf2 no end";  // windows-1251
    const struct {
        const char *name;
        QString subject, from, text;
        QList<AttachFile> files;
        bool server8bit;
    } cases[] = {
        {"a line longer than 998 octets", QStringLiteral("Длинная строка"), QStringLiteral("ivan@example.org"),
         longLine + QStringLiteral("\nи короткая"), {}, true},
        {"a text file and a long Cyrillic name", QStringLiteral("Файлы"), QStringLiteral("Иван <ivan@example.org>"),
         QStringLiteral("Во вложении."),
         {[&] {
              // charset stays empty, so this file has to arrive declared as windows-1251.
              AttachFile a;
              a.ftype = QStringLiteral("text");
              a.fsubtype = QStringLiteral("plain");
              a.fname = QStringLiteral("заметки.txt");
              a.ContentDisposition = QStringLiteral("attachment");
              a.fData = notes;
              return a;
          }(),
          [&] {
              AttachFile a;
              a.ftype = QStringLiteral("application");
              a.fsubtype = QStringLiteral("pdf");
              a.fname = QStringLiteral("Договор поставки оборудования №15 от 28 декабря 2026 года (окончательный).pdf");
              a.ContentDisposition = QStringLiteral("attachment");
              // The array's own size is used, because the data holds a NUL at which a C string
              // would end; the 1 taken off is the literal's closing NUL.
              static const char pdf[] = "%PDF-1.4\n\x00\xff%%EOF";
              a.fData = QByteArray(pdf, sizeof pdf - 1);
              return a;
          }()},
         true},
        {"characters windows-1251 lacks", QStringLiteral("Отчёт 📎 für Jürgen"), QStringLiteral("Иван 😀 <ivan@example.org>"),
         QStringLiteral("Привет 👋, 日本語 и ё"), {}, true},
        {"a server without 8BITMIME", QStringLiteral("Семь бит"), QStringLiteral("ivan@example.org"),
         QStringLiteral("Текст в кодировке windows-1251.\n.строка с точкой"), {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a server of its own, so number 1 is its letter and its envelope.
        RealServer server(QStringLiteral("plain"), {}, {}, nullptr,
                          c.server8bit ? QStringList{} : QStringList{QStringLiteral("--no-8bitmime")});
        ASSERT_TRUE(server.ready()) << server.stderrText().toStdString();
        mailHeader h;
        h.from = c.from;
        h.to = QStringLiteral("anna@example.org");
        h.subject = c.subject;
        h.Message = c.text;
        h.Content_Type = c.files.isEmpty() ? QStringLiteral("text") : QStringLiteral("multipart");
        h.Content_subtype = c.files.isEmpty() ? QStringLiteral("plain") : QStringLiteral("mixed");
        h.attFiles = c.files;
        ASSERT_TRUE(m_smtp.SendOneLetter(h, QStringLiteral("127.0.0.1"), server.port(), m_sock)) << m_smtp.lastError().toStdString();
        const QByteArray raw = server.letter(1);
        ASSERT_FALSE(raw.isEmpty());
        const bool eight = std::any_of(raw.cbegin(), raw.cend(), [](char b) { return static_cast<unsigned char>(b) >= 128; });
        const QStringList options = server.envelope(1)["mail_options"].toVariant().toStringList();
        // The announcement must match the bytes. The long line goes in quoted-printable, so it is
        // sent without BODY=8BITMIME although that server offers it.
        EXPECT_EQ(options.contains(QStringLiteral("BODY=8BITMIME")), eight);
        if (!c.server8bit) {
            EXPECT_FALSE(eight) << "8-bit bytes to a server that did not offer 8BITMIME";
        }

        const MimeJudge::Letter py = MimeJudge::read(raw);
        ASSERT_TRUE(py.ok) << py.error.toStdString();
        EXPECT_EQ(py.subject, c.subject);
        EXPECT_EQ(py.from, c.from);
        // An attached text file is text/plain too; the letter's own text is written before the
        // files, so first() is that text.
        const QList<MimeJudge::Part> texts = py.ofType(QStringLiteral("text/plain"));
        ASSERT_FALSE(texts.isEmpty());
        // The text gains one line end; its own line ends arrive as CR LF.
        EXPECT_EQ(texts.first().text, QString(c.text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        ASSERT_EQ(py.parts.size(), 1 + c.files.size());
        for (qsizetype i = 0; i < c.files.size(); ++i) {
            const MimeJudge::Part &got = py.parts[1 + i];
            EXPECT_EQ(got.filename, c.files[i].fname);
            EXPECT_EQ(got.data, c.files[i].fData) << "sent as its bytes";
            // A file of type text says its charset, the letters' own when it has none.
            EXPECT_EQ(got.charset, c.files[i].ftype == u"text" ? QStringLiteral("windows-1251") : QString());
        }
    }
}

TEST_F(SmtpRealServer, LargeLetterArrivesWhole)
{
    RealServer server(QStringLiteral("plain"));
    ASSERT_TRUE(server.ready()) << server.stderrText().toStdString();
    mailHeader h = letter();
    h.attFiles[0].fData = QByteArray(3 * 1024 * 1024, '.');
    // Every seventh byte becomes the low byte of its index, so a lost or doubled block can show,
    // which a run of equal bytes would hide. In base64 the 3 MiB grow to 4 MiB before line ends.
    for (qsizetype i = 0; i < h.attFiles[0].fData.size(); i += 7)
        h.attFiles[0].fData[i] = char(i & 255);
    m_smtp.setReplyTimeout(20000);
    ASSERT_TRUE(m_smtp.SendOneLetter(h, QStringLiteral("127.0.0.1"), server.port(), m_sock));
    QByteArray raw;
    for (int i = 0; i < 500 && (raw = server.letter(1)).isEmpty(); ++i)
        QThread::msleep(20);
    mailHeader back;
    PerivoMime::GetSubItems(raw, back);
    ASSERT_EQ(back.attFiles.size(), 1);
    EXPECT_EQ(back.attFiles[0].fData, h.attFiles[0].fData);
}

TEST_F(SmtpRealServer, AuthLoginAcceptedAndRefused)
{
    RealServer server(QStringLiteral("plain"), QStringLiteral("ivan"), QStringLiteral("секрет1"));
    ASSERT_TRUE(server.ready()) << server.stderrText().toStdString();
    // The three calls that SendOneLetter joins are made one by one here, with true to ask for a
    // login. The password is not ASCII, so client and server also have to agree on its bytes.
    ASSERT_TRUE(m_smtp.SMTPConnect(QStringLiteral("127.0.0.1"), server.port(), m_sock, m_status.panel(), true,
                                   QStringLiteral("ivan"), QStringLiteral("секрет1")));
    mailHeader h = letter();
    ASSERT_TRUE(m_smtp.SendLetter(h, m_sock));
    m_smtp.SMTPDisconnect(m_sock, {}, QStringLiteral("127.0.0.1"));
    QThread::msleep(100);
    EXPECT_EQ(server.envelope(1)["login"].toString(), "ivan");
    EXPECT_TRUE(m_status.texts.contains(QStringLiteral("Отправка пароля")));
    for (const QString &t : m_status.texts)
        EXPECT_FALSE(t.contains(QStringLiteral("секрет1")));

    // The answer to the error box is queued before the connection is tried, since the box comes up
    // inside that call.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("SMTP Error: 535"));
    EXPECT_FALSE(m_smtp.SMTPConnect(QStringLiteral("127.0.0.1"), server.port(), m_sock, {}, true,
                                    QStringLiteral("ivan"), QStringLiteral("wrong")));
    EXPECT_EQ(m_sock.State(), Winsock::sckClosed);
    EXPECT_EQ(m_smtp.rqStat, ErrRq);
}

TEST_F(SmtpRealServer, StartTlsWhenOfferedAndTlsOn465StyleConnect)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    TestCertificate cert;
    if (!cert.ok)
        GTEST_SKIP() << "no openssl to make a test certificate";
    RealServer server(QStringLiteral("starttls"), QStringLiteral("ivan"), QStringLiteral("pw"), &cert);
    ASSERT_TRUE(server.ready()) << server.stderrText().toStdString();
    // The test's certificate is not among the trusted ones, so it is added before the connection
    // is made; otherwise the handshake fails, as in the next test.
    m_sock.addCaCertificates(QSslCertificate::fromPath(cert.cert));
    mailHeader h = letter();
    // The host is given by name, because TLS also checks the certificate against the name that was
    // connected to.
    ASSERT_TRUE(m_smtp.SendOneLetter(h, QStringLiteral("localhost"), server.port(), m_sock, {}, true,
                                     QStringLiteral("ivan"), QStringLiteral("pw")));
    QThread::msleep(100);
    EXPECT_TRUE(server.envelope(1)["tls"].toBool());
    EXPECT_EQ(server.envelope(1)["login"].toString(), "ivan");
}

TEST_F(SmtpRealServer, StartTlsWithUntrustedCertificateFailsBeforeCredentials)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    TestCertificate cert;
    if (!cert.ok)
        GTEST_SKIP() << "no openssl to make a test certificate";
    RealServer server(QStringLiteral("starttls"), QStringLiteral("ivan"), QStringLiteral("pw"), &cert);
    ASSERT_TRUE(server.ready());
    // No certificate was added to the socket here. The user and password are passed all the same,
    // so the missing "Отправка пароля" shows that the client stopped before the login.
    EXPECT_FALSE(m_smtp.SMTPConnect(QStringLiteral("localhost"), server.port(), m_sock, m_status.panel(), true,
                                    QStringLiteral("ivan"), QStringLiteral("pw")));
    EXPECT_FALSE(m_status.texts.contains(QStringLiteral("Отправка пароля")));
    EXPECT_EQ(m_sock.State(), Winsock::sckClosed);
}

TEST_F(SmtpRealServer, ImplicitTlsFromTheStart)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    TestCertificate cert;
    if (!cert.ok)
        GTEST_SKIP() << "no openssl to make a test certificate";
    RealServer server(QStringLiteral("tls"), {}, {}, &cert);
    ASSERT_TRUE(server.ready()) << server.stderrText().toStdString();
    m_sock.addCaCertificates(QSslCertificate::fromPath(cert.cert));
    // Set before Connect: in this mode the handshake comes first, with no plain greeting or EHLO.
    m_sock.setTlsMode(Winsock::TlsMode::Implicit);
    // Port 465 turns implicit TLS on; the test server listens elsewhere, so connect by hand.
    m_sock.Connect(QStringLiteral("localhost"), server.port());
    // A spy records the signals that come after it is made, so it must stand before wait() runs
    // the event loop.
    QSignalSpy enc(&m_sock, &Winsock::Encrypted);
    ASSERT_TRUE(enc.wait(10000));
    EXPECT_TRUE(m_sock.isEncrypted());
}

// --- scripted peers: the bytes a server sends, the bytes the client must write --------------

class ScriptedPeer : public QObject {
public:
    // Each step: what the peer sends once a line arrives (the first step on connect). "DROP"
    // ends the connection; "FLOOD:<text>" sends the text again and again, up to 64 MiB.
    explicit ScriptedPeer(QList<QList<QByteArray>> steps) : m_steps(std::move(steps))
    {
        // Port 0 lets the system pick a free one, which port() then reports. The peer lives in the
        // test's own thread: it accepts, reads and answers while the client's wait runs the event
        // loop.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // A newer connection takes the place of the one before, and the script goes on from
            // the step it had reached.
            m_peer = m_server.nextPendingConnection();
            QObject::connect(m_peer, &QTcpSocket::readyRead, this, [this] {
                m_got += m_peer->readAll();
                // TCP may cut or join lines, so bytes collect in m_got until an LF. Each whole
                // line, command or letter text alike, moves the script one step; with a step after
                // the reply to DATA, the first line of the letter sets it off, not the final dot.
                while (m_got.contains('\n')) {
                    const int nl = m_got.indexOf('\n');
                    m_lines << m_got.left(nl + 1);
                    m_got.remove(0, nl + 1);
                    next();
                }
            });
            next();
        });
    }
    int port() const { return m_server.serverPort(); }
    QList<QByteArray> lines() const { return m_lines; }

private:
    void next()
    {
        // Past the end of the script the peer stays silent; the tests of the time-out rely on it.
        if (m_step >= m_steps.size())
            return;
        // Pieces go out 40 ms apart, so the client sees them as separate arrivals.
        int delay = 0;
        // The timers hold a guarded pointer, which turns null if the socket is deleted before a
        // piece is due.
        QPointer<QTcpSocket> peer = m_peer;
        for (const QByteArray &piece : m_steps[m_step++]) {
            QTimer::singleShot(delay, this, [this, peer, piece] {
                if (!peer)
                    return;
                // abort() drops the connection at once, without sending what is still queued. For
                // a flood the text is repeated to about 64 KiB: "220 xxxxxxxx" has 12 bytes, and
                // 65536 / 12 gives 5461 copies. The text after "FLOOD:" may not be empty, as its
                // length is the divisor.
                if (piece == "DROP")
                    peer->abort();
                else if (piece.startsWith("FLOOD:"))
                    flood(peer, piece.mid(6).repeated(qMax(1, 65536 / int(piece.size() - 6))));
                else
                    peer->write(piece);
            });
            delay += 40;
        }
    }
    void flood(QPointer<QTcpSocket> peer, const QByteArray &chunk)
    {
        // The connected lambda and the one called below are two copies; the shared counter lets
        // them add to the same total.
        auto sent = std::make_shared<qint64>(0);
        auto more = [peer, chunk, sent] {
            // A new chunk is written when less than one is still waiting, so a client that stops
            // reading does not make the queue grow, and the total ends the flood at about 64 MiB.
            if (peer && peer->bytesToWrite() < chunk.size() && *sent < 64 * 1024 * 1024) {
                peer->write(chunk);
                *sent += chunk.size();
            }
        };
        QObject::connect(peer, &QTcpSocket::bytesWritten, peer, more);
        // The first chunk has to be sent by hand; after it each bytesWritten asks for the next.
        more();
    }
    QTcpServer m_server;
    // Owned by m_server, which makes each accepted socket its child.
    QTcpSocket *m_peer = nullptr;
    QList<QList<QByteArray>> m_steps;
    int m_step = 0;
    QByteArray m_got;
    QList<QByteArray> m_lines;
};

class SmtpScripted : public SmtpRealServer {};

TEST_F(SmtpScripted, RefusedGreetingFails)
{
    for (const QByteArray &code : {QByteArray("421"), QByteArray("554")}) {
        ScriptedPeer peer({{code + " busy, try later\r\n"}});
        TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("SMTP Error: ") + code);
        EXPECT_FALSE(m_smtp.SMTPConnect(QStringLiteral("127.0.0.1"), peer.port(), m_sock));
        EXPECT_EQ(m_sock.State(), Winsock::sckClosed);
    }
}

TEST_F(SmtpScripted, RepliesSplitOverSegmentsAndMultiLineRepliesStayInStep)
{
    // The pieces of a step come apart in time, so "22" and "0 hello" have to be joined before the
    // code can be read. In the second step the dash after 250 says that more lines follow, and the
    // client may not send MAIL FROM until the line with a blank there.
    ScriptedPeer peer({{"22", "0 hello\r\n"},
                       {"250-peer\r\n", "250-SIZE 100\r\n", "250 HELP\r\n"},
                       {"25", "0 ok\r\n"},
                       {"250 ok\r\n"},
                       {"354 go\r\n"}});
    ASSERT_TRUE(m_smtp.SMTPConnect(QStringLiteral("127.0.0.1"), peer.port(), m_sock, {}, false, {}, {},
                                   QStringLiteral("me")));
    EXPECT_TRUE(m_smtp.lastReply().startsWith("250-peer"));
    mailHeader h;
    h.from = QStringLiteral("a@b.c");
    h.to = QStringLiteral("d@e.f");
    h.Content_Type = QStringLiteral("text");
    h.Content_subtype = QStringLiteral("plain");
    h.Message = QStringLiteral("x");
    // The letter's end gets no reply in this script: the wait ends by the time-out.
    m_smtp.setReplyTimeout(500);
    EXPECT_FALSE(m_smtp.SendLetter(h, m_sock));
    const QList<QByteArray> lines = peer.lines();
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "EHLO me\r\n");
    EXPECT_EQ(lines[1], "MAIL FROM:<a@b.c>\r\n");
    EXPECT_EQ(lines[2], "RCPT TO:<d@e.f>\r\n");
    EXPECT_EQ(lines[3], "DATA\r\n");
    // The dot is the last line: the letter was sent whole, and the failure comes from the missing
    // reply.
    EXPECT_EQ(lines.last(), ".\r\n");
    EXPECT_EQ(m_smtp.lastError(), QStringLiteral("Сервер не отвечает"));
}

TEST_F(SmtpScripted, AnyOfTheFiveCodesSatisfiesAnyStep)
{
    {
        // 354 to EHLO, 235 to MAIL FROM, 251 to RCPT TO, 334 to DATA: each step goes on.
        ScriptedPeer peer({{"220 hi\r\n"}, {"354 what\r\n"}, {"235 from\r\n"}, {"251 forwarded\r\n"},
                           {"334 data\r\n"}, {"250 queued\r\n"}});
        ASSERT_TRUE(m_smtp.SMTPConnect(QStringLiteral("127.0.0.1"), peer.port(), m_sock));
        mailHeader h;
        h.from = QStringLiteral("a@b.c");
        h.to = QStringLiteral("d@e.f");
        h.Content_Type = QStringLiteral("text");
        h.Content_subtype = QStringLiteral("plain");
        h.Message = QStringLiteral("x");
        EXPECT_TRUE(m_smtp.SendLetter(h, m_sock));
        EXPECT_TRUE(TestEnv::boxes().shown().empty());
    }
    // Another code is refused at any step, a success code of another kind too.
    ScriptedPeer peer({{"220 hi\r\n"}, {"221 bye\r\n"}});
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("SMTP Error: 221"));
    EXPECT_FALSE(m_smtp.SMTPConnect(QStringLiteral("127.0.0.1"), peer.port(), m_sock));
    // Nothing pending means that the queued answer was used, so the box did come up.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

TEST_F(SmtpScripted, RefusedFirstRecipientStopsBeforeTheSecond)
{
    ScriptedPeer peer({{"220 hi\r\n"}, {"250 ok\r\n"}, {"250 ok\r\n"}, {"550 no such user\r\n"}});
    ASSERT_TRUE(m_smtp.SMTPConnect(QStringLiteral("127.0.0.1"), peer.port(), m_sock));
    mailHeader h;
    h.from = QStringLiteral("a@b.c");
    // The refusal comes at the first RCPT TO, before any letter text, so the record needs no
    // message or type.
    h.to = QStringLiteral("x@y.z, Second <s@y.z>");
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("SMTP Error: 550 no such user"));
    EXPECT_FALSE(m_smtp.SendLetter(h, m_sock));
    for (const QByteArray &l : peer.lines())
        EXPECT_FALSE(l.contains("s@y.z"));
}

TEST_F(SmtpScripted, DroppedConnectionAndSilentServerEndTheWait)
{
    {
        ScriptedPeer peer({{"220 hi\r\n"}, {"DROP"}});
        EXPECT_FALSE(m_smtp.SMTPConnect(QStringLiteral("127.0.0.1"), peer.port(), m_sock));
        EXPECT_EQ(m_smtp.rqStat, ErrRq);
    }
    {
        // With an empty script the peer accepts and never greets. The client's own limit of 300 ms
        // has to end the wait; 5000 ms leaves room for a slow machine.
        ScriptedPeer peer({});
        m_smtp.setReplyTimeout(300);
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(m_smtp.SMTPConnect(QStringLiteral("127.0.0.1"), peer.port(), m_sock));
        EXPECT_LT(t.elapsed(), 5000);
    }
    {
        // Nobody listens: the connection is refused.
        EXPECT_FALSE(m_smtp.SMTPConnect(QStringLiteral("127.0.0.1"), freePort(), m_sock));
    }
}

TEST_F(SmtpScripted, NoSecondDialogueFromAnEventDuringAWait)
{
    // Empty pieces send nothing but take 40 ms each, so the greeting leaves after 160 ms. The
    // timer at 50 ms thus fires while the first SMTPConnect is still waiting for it.
    ScriptedPeer peer({{"", "", "", "", "220 hi\r\n"}, {"250 ok\r\n"}, {"221 bye\r\n"}});
    // Starts as true, so that the check below also fails if the timer never ran.
    bool nested = true;
    QTimer::singleShot(50, [&] {
        Winsock other;
        nested = m_smtp.SMTPConnect(QStringLiteral("127.0.0.1"), peer.port(), other);
    });
    m_smtp.setReplyTimeout(3000);
    // The greeting arrives only after the timer has fired.
    ASSERT_TRUE(m_smtp.SMTPConnect(QStringLiteral("127.0.0.1"), peer.port(), m_sock));
    EXPECT_FALSE(nested);
    EXPECT_TRUE(m_smtp.SMTPDisconnect(m_sock));
    EXPECT_TRUE(m_smtp.SMTPDisconnect(m_sock));  // closed now: nothing happens
}

TEST(SmtpMessage, DotStuffingAndLineEnds)
{
    // Line by line: ".a" gets a second dot and "..b" a third; the LF and the lone CR become CR LF;
    // the last "." is doubled, ended, and followed by the line with the single dot that ends the
    // letter.
    EXPECT_EQ(PerivoSmtp::DotStuff(".a\n..b\rc\r\n."), "..a\r\n...b\r\nc\r\n..\r\n.\r\n");
    // A text that already ends in CR LF gets no blank line before the final dot.
    EXPECT_EQ(PerivoSmtp::DotStuff("x\r\n"), "x\r\n.\r\n");
}

TEST_F(SmtpScripted, EndlessRepliesAreRefusedAtTheirBound)
{
    // The first flood is made of whole short lines, so it is the total of 65536 bytes that has to
    // stop it; the second has no line end, so the limit of 8192 bytes for one line does.
    const struct {
        const char *name;
        QByteArray flood;
        QString error;
    } cases[] = {
        {"a greeting of endless 220- lines", "FLOOD:220-still greeting you\r\n",
         QStringLiteral("SMTP Error: Ответ сервера длиннее 65536 байт")},
        {"a greeting line that never ends", "FLOOD:220 xxxxxxxx",
         QStringLiteral("SMTP Error: Строка ответа сервера длиннее 8192 байт")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer({{c.flood}});
        TestEnv::boxes().answerMsg(Boxes::vbOK, c.error);
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(m_smtp.SMTPConnect(QStringLiteral("127.0.0.1"), peer.port(), m_sock));
        // The fixture's reply time-out is 10 s, so an end within 5 s shows that the limit stopped
        // the wait and not the clock.
        EXPECT_LT(t.elapsed(), 5000);
        EXPECT_EQ(m_smtp.rqStat, ErrRq);
        EXPECT_EQ(m_sock.State(), Winsock::sckClosed);
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        EXPECT_TRUE(peer.lines().isEmpty()) << "no EHLO after a refused greeting";
    }
}
