// The POP3 session against a real POP3 server on loopback (tests/server/pop3_server.py), received
// into a real Email.mdb made by the mail library.

#include "Email/core/Pop3Session.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Platform/Socket/Winsock.h"
#include "Email/core/tests/DovecotPeer.h"
#include "Email/core/tests/Pop3TestServer.h"
#include "tests/support/SmallDisk.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A forked child armed here kills itself just after its n-th write into a database file (the
// engine writes its pages with pwrite64), so a test can end a receive at every point of a store.
std::atomic<int> g_writesLeft{0};

} // namespace

// Defined under the C library's own name, so that the engine's calls bind to it first. The
// descriptor is not looked at: while armed, each pwrite64 call of the process counts, whatever
// file it goes to.
extern "C" ssize_t pwrite64(int fd, const void *buf, size_t n, off64_t offset)
{
    using Pwrite = ssize_t (*)(int, const void *, size_t, off64_t);
    // RTLD_NEXT finds the definition after this one; looking the name up in the ordinary way could
    // give this function again and recurse without end. The static keeps the lookup to the first
    // call.
    static const Pwrite real = reinterpret_cast<Pwrite>(::dlsym(RTLD_NEXT, "pwrite64"));
    const ssize_t rc = real(fd, buf, n, offset);
    // fetch_sub gives the value before the decrement, so the call that takes the counter from 1 to
    // 0 is the one that kills. Armed with 2, the first write leaves 1 and the second raises
    // SIGKILL, after its data has reached the kernel. At 0 the hook is off and writes just pass
    // through.
    if (g_writesLeft.load() > 0 && g_writesLeft.fetch_sub(1) == 1)
        ::raise(SIGKILL);
    return rc;
}

namespace {

// The most memory this process has held so far, in MiB.
long peakMiB()
{
    // Linux gives ru_maxrss in KiB, hence the division. It is a high-water mark that does not fall
    // when memory is freed, so a difference of two readings shows only growth beyond the earlier
    // peak.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// Each body line is 98 letters and CRLF, 100 bytes, so the body is lines * 100 bytes: 400 lines
// make 40,000. No line begins with a dot, so POP3 adds no bytes to it in transfer.
QByteArray letterOfLines(const QByteArray &subject, int lines)
{
    QByteArray out = "Subject: " + subject + "\r\n\r\n";
    for (int i = 0; i < lines; ++i)
        out += QByteArray(98, char('a' + i % 26)) + "\r\n";
    return out;
}

}  // namespace


class Pop3Session_ : public MailDb {
protected:
    void SetUp() override
    {
        MailDb::SetUp();
        s = std::make_unique<Pop3Session>(p, m_sock);
        setUpSession();
    }
    // Kept apart from SetUp so that a test which replaces s can give the new session the same
    // settings. The port is not among them: start() or the test sets it once the server is up.
    // Errors enter statuses with a leading "!", which the tests look for.
    void setUpSession()
    {
        s->User = QStringLiteral("box");
        s->Password = QStringLiteral("пароль1");
        s->POPserver = QStringLiteral("127.0.0.1");
        s->strEmail = QStringLiteral("box@example.org");
        s->setReplyTimeout(10000);
        s->setStatusPanel([this](const QString &t, bool error) { statuses << (error ? QStringLiteral("!") : QString()) + t; });
    }
    bool start(const Pop3Server &server)
    {
        s->POPport = server.port();
        return s->Start();
    }
    // Leaves out the login and the bare UIDL. After listing a page of three letters the result is
    // STAT, three TOPs and LIST, five entries, so the tests use mid(5) to see what Execute sent.
    QStringList sentCommands(const Pop3Server &server) const
    {
        QStringList out;
        for (const QString &c : server.commands())
            if (!c.startsWith(u"CAPA") && !c.startsWith(u"USER") && !c.startsWith(u"PASS") && c != u"UIDL")
                out << c;
        return out;
    }

    // Declared before s, which holds on to it: members are destroyed in reverse order, so the
    // session goes while its socket still exists.
    Winsock m_sock;
    std::unique_ptr<Pop3Session> s;
    QStringList statuses;
};

TEST_F(Pop3Session_, ReceivesEveryLetterExactlyDeletesEachAfterStoringAndEndsWithQuit)
{
    Pop3Server server({kPlain, multipartLetter(), simpleLetter(3)});
    ASSERT_TRUE(server.ready()) << server.stderrText().toStdString();
    ASSERT_TRUE(start(server)) << statuses.join('\n').toStdString();
    EXPECT_EQ(s->ServerMsgCount, 3);
    ASSERT_EQ(s->items.size(), 3);
    EXPECT_EQ(s->items[0].subject, QStringLiteral("first"));
    EXPECT_EQ(s->items[0].from, QStringLiteral("Иван Петров <ivan@example.org>"));
    EXPECT_FALSE(s->items[0].date.isEmpty());
    EXPECT_TRUE(s->items[1].date.isEmpty());
    EXPECT_EQ(s->items[1].size, multipartLetter().size());
    EXPECT_EQ(sentCommands(server), (QStringList{"STAT", "TOP 1 0", "TOP 2 0", "TOP 3 0", "LIST"}));

    ASSERT_TRUE(s->Execute()) << statuses.join('\n').toStdString();
    EXPECT_TRUE(s->finished());
    // Letters are fetched from the highest number down, and each DELE follows its own RETR and
    // storing. items runs the other way, with items[0] being message 1. QUIT comes by itself
    // because this page reaches message 1.
    EXPECT_EQ(sentCommands(server).mid(5),
              (QStringList{"RETR 3", "DELE 3", "RETR 2", "DELE 2", "RETR 1", "DELE 1", "QUIT"}));
    EXPECT_EQ(server.deleted(), QStringLiteral("1 2 3"));

    mailHeader first;
    ASSERT_TRUE(p.ReadLetter(s->items[0].storedKey, first));
    // POP3 doubles a dot at the start of a line in transfer and ends the letter with a lone dot.
    // The body must come back with its own dots intact, and its line holding a single dot must not
    // be taken for the end.
    EXPECT_EQ(first.Message, QStringLiteral("Line one\r\n.hidden line\r\n..two dots\r\n.\r\nend\r\n"));
    EXPECT_EQ(first.to, QStringLiteral("box@example.org"));
    mailHeader second;
    ASSERT_TRUE(p.ReadLetter(s->items[1].storedKey, second));
    EXPECT_EQ(second.to, QStringLiteral("box@example.org")) << "a letter not naming the account is stored to it";
    ASSERT_FALSE(second.attFiles.isEmpty());
    // Without this flag the loop would pass silently if no attachment were called data.bin.
    bool found = false;
    for (const AttachFile &a : second.attFiles)
        if (a.fname == u"data.bin") {
            found = true;
            EXPECT_EQ(a.fData, attachmentBytes());
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(rows("SELECT [MailFolder] FROM [Letters] ORDER BY [key]", {"MailFolder"}),
              QStringLiteral("Inbox;Inbox;Inbox"));
    // Email.mht holds the last letter received (message 1), as the server holds it.
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(Pop3Session::MhtPath())), kPlain + "\r\n");
    for (const QString &t : statuses)
        EXPECT_FALSE(t.contains(u"пароль1")) << t.toStdString();
}

TEST_F(Pop3Session_, FirstPageHoldsHighestNumbersAndLeavesSessionOpen)
{
    QList<QByteArray> letters;
    for (int i = 1; i <= 7; ++i)
        letters << simpleLetter(i);
    Pop3Server server(letters);
    ASSERT_TRUE(server.ready());
    s->MsgListCount = 3;
    ASSERT_TRUE(start(server));
    // Seven letters in pages of three: 7 - 3 + 1 = 5, so items 0, 1 and 2 are messages 5, 6 and 7.
    EXPECT_EQ(s->FirstMsg, 5);
    EXPECT_EQ(sentCommands(server), (QStringList{"STAT", "TOP 5 0", "TOP 6 0", "TOP 7 0", "LIST"}));
    s->items[1].receive = false;  // delete message 6 unread
    s->items[2].remove = false;   // keep message 7 on the server
    ASSERT_TRUE(s->Execute());
    EXPECT_FALSE(s->finished());
    // The two marks work apart: 7 is fetched but not deleted, 6 is deleted without a fetch, and 5
    // gets both. The page starts at 5, above message 1, so Execute succeeds but the session is not
    // finished.
    EXPECT_EQ(sentCommands(server).mid(5), (QStringList{"RETR 7", "DELE 6", "RETR 5", "DELE 5"}));
    EXPECT_EQ(rows("SELECT [Subject] FROM [Letters] ORDER BY [key]", {"Subject"}), QStringLiteral("letter 7;letter 5"));
    // Cancel still sends QUIT, which makes the server carry out the DELEs of 5 and 6 already
    // given.
    s->Cancel();
    EXPECT_EQ(server.commands().last(), QStringLiteral("QUIT"));
    EXPECT_EQ(server.deleted(), QStringLiteral("5 6"));
}

TEST_F(Pop3Session_, LetterWhoseStoringFailsStaysOnServer)
{
    Pop3Server server({simpleLetter(1), simpleLetter(2), simpleLetter(3)});
    ASSERT_TRUE(server.ready());
    // Stands in for the normal storing and fails for letter 2 alone. alsoStore has to be handed on
    // to StoreLetter, or what the session wants written along with the letter would be lost.
    s->setStore([this](mailHeader &h, qint32 size, const std::function<void(Dao::Database &)> &alsoStore) {
        if (h.subject == u"letter 2")
            Vb::raise(3022, QStringLiteral("disk full"));
        return p.StoreLetter(h, QStringLiteral("Inbox"), size, {}, false, 0, s->strEmail, alsoStore);
    });
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("frmHeaderList.cmdOK_click"));
    ASSERT_TRUE(start(server));
    // A failed store costs one message box and that letter's DELE, not the whole receive: Execute
    // goes on to letter 1 and still returns true.
    ASSERT_TRUE(s->Execute());
    EXPECT_EQ(sentCommands(server).mid(5),
              (QStringList{"RETR 3", "DELE 3", "RETR 2", "RETR 1", "DELE 1", "QUIT"}));
    EXPECT_EQ(server.deleted(), QStringLiteral("1 3"));
    EXPECT_EQ(rows("SELECT [Subject] FROM [Letters] ORDER BY [key]", {"Subject"}), QStringLiteral("letter 3;letter 1"));
}

TEST_F(Pop3Session_, DroppedOrSilentServerDuringRetrEndsTheWaitAndDeletesNothingFurther)
{
    // Both rounds fail at message 2, the second one fetched, so letter 3 is already stored and its
    // DELE sent. One server closes the connection, the other says nothing more and leaves it to
    // the reply timeout.
    for (const QString &mode : {QStringLiteral("--drop-retr"), QStringLiteral("--silent-retr")}) {
        SCOPED_TRACE(mode.toStdString());
        exec({"DELETE FROM [Files]", "DELETE FROM [Letters]", "DELETE FROM [ReceivedIds]"});  // a fresh mailbox
        const QByteArray big = "Subject: big\r\n\r\n" + QByteArray(20000, 'x') + "\r\n";
        Pop3Server server({simpleLetter(1), big, simpleLetter(3)}, {mode, "2"});
        ASSERT_TRUE(server.ready());
        // The silent round ends only through this timeout, so it has to stay well below the 8000
        // ms allowed for Execute.
        s->setReplyTimeout(1500);
        ASSERT_TRUE(start(server));
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(s->Execute());
        EXPECT_LT(t.elapsed(), 8000);
        EXPECT_EQ(sentCommands(server).mid(5), (QStringList{"RETR 3", "DELE 3", "RETR 2"}));
        EXPECT_EQ(server.deleted(), QStringLiteral("-")) << "no QUIT: the server applies no DELE";
        EXPECT_EQ(rows("SELECT [Subject] FROM [Letters]", {"Subject"}), QStringLiteral("letter 3"));
        // Pressing "Выполнить" again over the closed socket fails at once.
        t.restart();
        EXPECT_FALSE(s->Execute());
        EXPECT_LT(t.elapsed(), 1000);
        s->Close();
        QFile::remove(TestEnv::home() + QStringLiteral("/pop3.log"));
    }
}

TEST_F(Pop3Session_, RefusedPasswordShowsServerReplyAndListsNothing)
{
    Pop3Server server({simpleLetter(1)});
    ASSERT_TRUE(server.ready());
    s->Password = QStringLiteral("wrong");
    // The message box carries the server's own reply, while the status panel names the step that
    // failed. The socket must be closed afterwards, with no listing tried.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("-ERR invalid login"));
    EXPECT_FALSE(start(server));
    EXPECT_TRUE(statuses.contains(QStringLiteral("!Ошибка при передаче пароля")));
    EXPECT_TRUE(s->items.isEmpty());
    EXPECT_EQ(m_sock.State(), Winsock::sckClosed);
}

TEST_F(Pop3Session_, UpgradesWithStlsWhenOfferedBeforeSendingTheName)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS";
    TestCertificate cert;
    if (!cert.ok)
        GTEST_SKIP() << "no openssl to make a test certificate";
    Pop3Server server({simpleLetter(1)}, {"--cert", cert.cert, "--key", cert.key, "--require-tls"});
    ASSERT_TRUE(server.ready());
    // Makes the socket accept the test certificate, and must come before start(), where the
    // handshake takes place. The host is set to localhost because the handshake also compares the
    // host name with the certificate.
    m_sock.addCaCertificates(QSslCertificate::fromPath(cert.cert));
    s->POPserver = QStringLiteral("localhost");
    ASSERT_TRUE(start(server)) << statuses.join('\n').toStdString();
    EXPECT_TRUE(m_sock.isEncrypted());
    // The order is the point: USER goes out only after STLS, so the account name and the password
    // travel encrypted.
    EXPECT_EQ(server.commands().mid(0, 3), (QStringList{"CAPA", "STLS", "USER box"}));
    ASSERT_TRUE(s->Execute());
    EXPECT_EQ(server.deleted(), QStringLiteral("1"));
}

TEST_F(Pop3Session_, UntrustedCertificateSendsNoName)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS";
    TestCertificate cert;
    if (!cert.ok)
        GTEST_SKIP() << "no openssl to make a test certificate";
    // The certificate is not added to the socket's CA list here, so its check fails. Start must
    // then give up rather than go on in plain text, which would show as USER or PASS among the
    // commands.
    Pop3Server server({simpleLetter(1)}, {"--cert", cert.cert, "--key", cert.key});
    ASSERT_TRUE(server.ready());
    s->POPserver = QStringLiteral("localhost");
    TestEnv::boxes().answerMsg(Boxes::vbOK);
    EXPECT_FALSE(start(server));
    for (const QString &c : server.commands())
        EXPECT_FALSE(c.startsWith(u"USER") || c.startsWith(u"PASS")) << c.toStdString();
}

TEST_F(Pop3Session_, PagingListsOtherPagesAndThePageOfMessageOneEndsWithQuit)
{
    QList<QByteArray> letters;
    for (int i = 1; i <= 7; ++i)
        letters << simpleLetter(i);
    Pop3Server server(letters);
    ASSERT_TRUE(server.ready());
    s->MsgListCount = 3;
    ASSERT_TRUE(start(server));
    // Seven letters in pages of three begin at 5, already the last page, so Next and Last change
    // nothing. Prev goes 5 - 3 = 2, then 2 - 3 = -1, which is held at 1, and a further Prev has
    // nowhere to go. The page at 1 is still full and lists 2 and 3 again.
    const struct {
        Pop3Session::PageButton button;
        bool changes;
        qint32 first;
    } steps[] = {{Pop3Session::cmdNext, false, 5}, {Pop3Session::cmdLast, false, 5}, {Pop3Session::cmdPrev, true, 2},
                 {Pop3Session::cmdPrev, true, 1}, {Pop3Session::cmdPrev, false, 1}};
    for (const auto &step : steps) {
        EXPECT_EQ(s->Page(step.button), step.changes);
        EXPECT_EQ(s->FirstMsg, step.first);
    }
    ASSERT_EQ(s->items.size(), 3);
    EXPECT_EQ(s->items[0].subject, QStringLiteral("letter 1"));
    // The mark is set by hand here. MarkUnknownForDeletion then clears receive but leaves remove,
    // so message 3 is deleted without being stored: the server loses 1, 2 and 3, while the
    // database gains only 2 and 1.
    s->items[2].unknownSender = true;
    s->MarkUnknownForDeletion();
    EXPECT_FALSE(s->items[2].receive);
    ASSERT_TRUE(s->Execute());
    EXPECT_TRUE(s->finished());
    EXPECT_EQ(server.deleted(), QStringLiteral("1 2 3"));
    EXPECT_EQ(rows("SELECT [Subject] FROM [Letters] ORDER BY [key]", {"Subject"}), QStringLiteral("letter 2;letter 1"));
}

TEST_F(Pop3Session_, CommandDuringAWaitIsRefusedAndClosingTheWindowEndsTheWait)
{
    Pop3Server server({simpleLetter(1), simpleLetter(2)}, {"--silent-retr", "2"});
    ASSERT_TRUE(server.ready());
    s->setReplyTimeout(20000);
    ASSERT_TRUE(start(server));
    // Starts as true so that the test fails if the timer never fires.
    bool nested = true;
    qsizetype sentBefore = 0, sentAfter = 0;
    // Execute waits in an event loop, so these timers run inside it. Execute has to return false
    // for Page to be called at all, so one false in nested means that both were refused. The
    // command counts before and after show that neither sent anything.
    QTimer::singleShot(300, [&] {
        sentBefore = server.commands().size();
        nested = s->Execute() || s->Page(Pop3Session::cmdFirst);
        sentAfter = server.commands().size();
    });
    QTimer::singleShot(600, [&] { s->Close(); });
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(s->Execute());
    // Far below the 20000 ms timeout, so it was Close that ended the wait.
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_FALSE(nested);
    EXPECT_EQ(sentAfter, sentBefore);
    EXPECT_EQ(m_sock.State(), Winsock::sckClosed);
    EXPECT_FALSE(server.commands().contains(QStringLiteral("QUIT")));
    EXPECT_EQ(rows("SELECT key FROM Letters", {"key"}), QString());
}

TEST_F(Pop3Session_, HostileRepliesFailTheirStepClearlyAndHoldOnlyWhatArrived)
{
    struct Case {
        const char *name;
        QStringList server;  // options of the test server
        bool started;        // what Start gives
        QString status;      // the last status shown begins with it
        QString reply;       // strReply holds it
    };
    // In the last two cases Start returns true although the listing fails: login and STAT went
    // well, and the failure shows in the status, the empty items and the closed socket. The number
    // in the last case is the first of a default page of ten: 200000000 - 10 + 1 = 199999991,
    // which a server with one letter refuses.
    const Case cases[] = {
        {"a greeting that never ends its line", {"--endless", "greeting"}, false,
         "!Не удалось подключиться к серверу", "Строка ответа сервера длиннее 8192 байт"},
        {"a TOP header that never ends, under the default letter limit", {"--endless", "top"}, true,
         "!Не удалось получить сообщение №1: Заголовок письма длиннее 1048576 байт",
         "Заголовок письма длиннее 1048576 байт"},
        {"STAT announcing 200 million letters", {"--stat-count", "200000000"}, true,
         "!Не удалось получить сообщение №199999991", "-ERR no such message"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        statuses.clear();
        Pop3Server server({simpleLetter(1)}, c.server);
        ASSERT_TRUE(server.ready());
        // A box is expected only where Start itself fails; a failed listing reports through the
        // status panel.
        if (!c.started)
            TestEnv::boxes().answerMsg(Boxes::vbOK, c.reply);
        // Read anew for each case because the peak carries over from earlier ones. An endless
        // reply read without a bound would push it past the 32 MiB allowed.
        const long before = peakMiB();
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(start(server), c.started);
        EXPECT_LT(t.elapsed(), 10000);
        EXPECT_LT(peakMiB() - before, 32) << "more memory than the bounds allow";
        ASSERT_FALSE(statuses.isEmpty());
        EXPECT_TRUE(statuses.last().startsWith(c.status)) << statuses.last().toStdString();
        EXPECT_TRUE(s->strReply.contains(c.reply)) << s->strReply.toStdString();
        EXPECT_LE(s->strMessage.size(), s->maxLetterSize());
        EXPECT_TRUE(s->items.isEmpty());
        EXPECT_EQ(m_sock.State(), Winsock::sckClosed);
        s->Close();
    }
}

TEST_F(Pop3Session_, LetterOverTheLimitIsNeitherStoredNorDeletedAndOneUnderItArrivesWhole)
{
    const QByteArray under = letterOfLines("under", 10000);  // 1,000,000 bytes
    Pop3Server server({simpleLetter(1), letterOfLines("over", 12000), under});
    ASSERT_TRUE(server.ready());
    // The limit is 1,048,576 bytes. Message 3 has 18 bytes of header and 1,000,000 of body and
    // fits; message 2, with 1,200,000 of body, does not.
    s->setMaxLetterSize(1024 * 1024);
    ASSERT_TRUE(start(server));
    EXPECT_FALSE(s->Execute());
    // Message 3 comes first and is stored. Message 2 breaks the limit while arriving, so the
    // connection is closed in the middle of the reply and message 1 is never asked for.
    EXPECT_EQ(sentCommands(server).mid(5), (QStringList{"RETR 3", "DELE 3", "RETR 2"}));
    EXPECT_EQ(statuses.last(), QStringLiteral("!Не удалось получить сообщение №2: Письмо длиннее 1048576 байт"));
    EXPECT_EQ(m_sock.State(), Winsock::sckClosed);
    EXPECT_EQ(server.deleted(), QStringLiteral("-")) << "no QUIT: the server applies no DELE";
    EXPECT_EQ(rows("SELECT [Subject] FROM [Letters]", {"Subject"}), QStringLiteral("under"));
    mailHeader back;
    ASSERT_TRUE(p.ReadLetter(s->items[2].storedKey, back));
    EXPECT_EQ(back.Message.size(), 10000 * 100);
}

TEST_F(Pop3Session_, CountAtTheEndOfTheIntegerRangePagesWithoutWrappingAround)
{
    // The largest qint32. The page starts at 2147483647 - 10 + 1 = 2147483638, and adding ten for
    // Next would give 2147483648, which does not fit and could turn negative.
    Pop3Server server({simpleLetter(1)}, {"--stat-count", "2147483647"});
    ASSERT_TRUE(server.ready());
    ASSERT_TRUE(start(server));
    EXPECT_EQ(s->ServerMsgCount, 2147483647);
    EXPECT_EQ(s->FirstMsg, 2147483638);
    for (auto button : {Pop3Session::cmdNext, Pop3Session::cmdLast}) {
        EXPECT_FALSE(s->Page(button));
        EXPECT_EQ(s->FirstMsg, 2147483638);
    }
    // A number that had wrapped round would appear in a command with a minus sign.
    for (const QString &c : server.commands())
        EXPECT_FALSE(c.contains(u'-')) << c.toStdString();
}

// Server ids holding a NUL byte or quotes, or longer than the id column (two of 300 bytes that
// differ only in their last byte), are kept: a letter left on the server is stored once, and its
// id goes when the letter is deleted.
TEST_F(Pop3Session_, IdsWithNulOrQuotesOrOverlongAreKeptAndTheLetterStoredOnce)
{
    // 299 bytes written in hex; the 31 or 32 added below makes 300. Two ids cut to the same prefix
    // would be taken for one letter.
    const QString overlong = QStringLiteral("78").repeated(299);
    const QStringList ids{"--uid", "1=610062", "--uid", "2=6974277322782022", "--uid", "3=4f5227206f7220313d31",
                          "--uid", "4=" + overlong + "31", "--uid", "5=" + overlong + "32"};
    const QString seen = QStringLiteral("SELECT [UID] FROM [ReceivedIds]");
    // The first round leaves the letters on the server, the second deletes them. So remove also
    // tells whether the ids should be known already, which is why seen is compared with it.
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "second session, deleting" : "first session, leaving on the server");
        Pop3Server server({simpleLetter(1), simpleLetter(2), simpleLetter(3), simpleLetter(4), simpleLetter(5)}, ids);
        ASSERT_TRUE(server.ready());
        // A new session in each round, so what it knows of earlier letters can come only from the
        // database.
        s = std::make_unique<Pop3Session>(p, m_sock);
        setUpSession();
        ASSERT_TRUE(start(server)) << statuses.join('\n').toStdString();
        ASSERT_EQ(s->items.size(), 5);
        for (Pop3Item &item : s->items) {
            EXPECT_TRUE(item.receive) << item.n;
            EXPECT_EQ(item.seen, remove) << item.n;
            item.remove = remove;
        }
        ASSERT_TRUE(s->Execute()) << statuses.join('\n').toStdString();
        EXPECT_EQ(rows("SELECT [Subject] FROM [Letters] ORDER BY [Subject]", {"Subject"}),
                  QStringLiteral("letter 1;letter 2;letter 3;letter 4;letter 5"));
        // Five ids are kept while the letters stay on the server, and none once the second round
        // has deleted them.
        EXPECT_EQ(count(seen), remove ? 0 : 5);
    }
}

// Against dovecot: what a real server applies at QUIT and the ids it gives.
class Pop3Dovecot : public Pop3Session_ {
protected:
    // A skip in SetUp keeps the test body from running. setTls has to come before peer.start(),
    // which writes the configuration.
    void SetUp() override
    {
        Pop3Session_::SetUp();
        if (!DovecotPeer::available())
            GTEST_SKIP() << "dovecot is not installed";
        peer.setTls(false);
    }
    // Each call makes a new session, so only the database carries knowledge from one to the next.
    // The account matters because received ids are kept per account. False can mean either that
    // dovecot did not come up or that Start failed, so tests print both peer.error() and the
    // statuses.
    bool begin(const QString &account = QStringLiteral("box@example.org"))
    {
        if (!peer.start())
            return false;
        s = std::make_unique<Pop3Session>(p, m_sock);
        s->User = peer.user();
        s->Password = peer.password();
        s->POPserver = QStringLiteral("127.0.0.1");
        s->POPport = peer.port();
        s->strEmail = account;
        s->setReplyTimeout(10000);
        s->setStatusPanel([this](const QString &t, bool error) { statuses << (error ? QStringLiteral("!") : QString()) + t; });
        return s->Start();
    }
    // Sorted by subject, not by arrival, since letters are stored from the highest number down. A
    // letter stored twice would show as a repeated subject.
    QString subjects() const { return rows("SELECT [Subject] FROM [Letters] ORDER BY [Subject]", {"Subject"}); }

    DovecotPeer peer{QStringLiteral("box"), QStringLiteral("пароль-Ёж")};
};

TEST_F(Pop3Dovecot, PagesBackwardsNeverListDeletedLettersAndTheLastPageEndsWithQuit)
{
    for (int n = 1; n <= 25; ++n)
        peer.addLetter(simpleLetter(n));
    // Drops the session made in SetUp before begin() puts another on the same socket.
    s.reset();
    ASSERT_TRUE(begin()) << peer.error().toStdString() << statuses.join('\n').toStdString();
    // Pages of ten over 25 letters. Once 16 to 25 and then 6 to 15 are deleted, the last page has
    // only 1 to 5: unlike paging without deletions, it is not filled up with numbers from the page
    // before, which the server would now refuse.
    const struct {
        qint32 first, from, to;  // FirstMsg and the messages listed
    } pages[] = {{16, 16, 25}, {6, 6, 15}, {1, 1, 5}};
    for (const auto &page : pages) {
        SCOPED_TRACE(page.first);
        // The first page was already listed by begin().
        if (page.first != 16)
            ASSERT_TRUE(s->Page(Pop3Session::cmdPrev)) << statuses.join('\n').toStdString();
        EXPECT_EQ(s->FirstMsg, page.first);
        ASSERT_EQ(s->items.size(), page.to - page.from + 1);
        EXPECT_EQ(s->items.first().n, page.from);
        EXPECT_EQ(s->items.last().n, page.to);
        ASSERT_TRUE(s->Execute()) << statuses.join('\n').toStdString();
    }
    EXPECT_TRUE(s->finished());
    // 25 distinct subjects mean that no letter is missing, and 25 rows in all mean that none was
    // stored twice.
    EXPECT_EQ(count(QStringLiteral("SELECT DISTINCT [Subject] FROM [Letters]")), 25);
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM [Letters]")), 25);
    EXPECT_EQ(peer.letterCount(), 0) << "the session ended with QUIT";
}

TEST_F(Pop3Dovecot, RefusedTopStillEndsWithQuitSoTheDeletionsApply)
{
    for (int n = 1; n <= 5; ++n)
        peer.addLetter(simpleLetter(n));
    s.reset();
    ASSERT_TRUE(begin());
    // begin() has listed all five letters as one page. These two values narrow the window to 4 and
    // 5, so that Execute deletes them and leaves the session open above message 1.
    s->MsgListCount = 2;
    s->FirstMsg = 4;
    ASSERT_TRUE(s->ReceiveList());
    ASSERT_TRUE(s->Execute());  // 4 and 5 stored and deleted; the window stays on the page
    s->ServerMsgCount = 6;      // a count the server does not hold: TOP 6 is refused
    s->FirstMsg = 6;
    // A refused TOP is a complete reply, so the connection can still carry QUIT, unlike a RETR
    // broken off halfway. Without QUIT the server would drop the two deletions and still hold 5
    // letters instead of 3.
    EXPECT_FALSE(s->ReceiveList());
    EXPECT_TRUE(statuses.last().startsWith(QStringLiteral("!Не удалось получить сообщение №6"))) << statuses.last().toStdString();
    EXPECT_EQ(m_sock.State(), Winsock::sckClosed);
    EXPECT_EQ(peer.letterCount(), 3) << "QUIT went out: the server applied both deletions";
}

TEST_F(Pop3Dovecot, LettersLeftOnTheServerAreStoredOnceAcrossSessions)
{
    for (int n = 1; n <= 3; ++n)
        peer.addLetter(simpleLetter(n));
    s.reset();
    ASSERT_TRUE(begin()) << peer.error().toStdString() << statuses.join('\n').toStdString();
    // Reads s when called, so the same lambda serves each new session that begin() makes.
    const auto leaveAll = [this] {
        for (Pop3Item &item : s->items)
            item.remove = false;
    };
    leaveAll();
    ASSERT_TRUE(s->Execute());
    EXPECT_TRUE(s->finished());
    EXPECT_EQ(subjects(), QStringLiteral("letter 1;letter 2;letter 3"));

    // The next session: the same letters are listed with both marks, as every letter is, and
    // nothing is stored again; a new letter is.
    peer.addLetter(simpleLetter(4));
    ASSERT_TRUE(begin());
    ASSERT_EQ(s->items.size(), 4);
    for (const Pop3Item &item : s->items) {
        EXPECT_FALSE(item.uid.isEmpty());
        EXPECT_TRUE(item.receive) << item.n;
        EXPECT_TRUE(item.remove) << item.n;
        // seen is what tells the letters apart: 1 to 3 are known from the first session, 4 is new.
        // receive stays set on all of them, and Execute itself passes over the storing of those
        // seen.
        EXPECT_EQ(item.seen, item.n != 4) << item.n;
    }
    leaveAll();
    ASSERT_TRUE(s->Execute());
    EXPECT_EQ(subjects(), QStringLiteral("letter 1;letter 2;letter 3;letter 4"));
    EXPECT_EQ(peer.letterCount(), 4);

    // Another account on the same server has received nothing yet.
    ASSERT_TRUE(begin(QStringLiteral("other@example.org")));
    for (const Pop3Item &item : s->items)
        EXPECT_TRUE(item.receive) << item.n;
    // Ends the session without Execute, so nothing is stored or deleted for this account.
    s->Cancel();
    // Deleting letters received before takes no fetch.
    ASSERT_TRUE(begin());
    ASSERT_TRUE(s->Execute());
    EXPECT_EQ(peer.letterCount(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM [Letters]")), 4);
}

TEST_F(Pop3Dovecot, IdsOfLettersGoneFromTheServerAreForgotten)
{
    QStringList names;
    for (int n = 1; n <= 3; ++n)
        names << peer.addLetter(simpleLetter(n));
    exec({"INSERT INTO [ReceivedIds] ([Account], [UID]) VALUES ('other@example.org', 'kept')"});
    const QString ids = QStringLiteral("SELECT [UID] FROM [ReceivedIds] WHERE [Account]='box@example.org'");
    s.reset();
    ASSERT_TRUE(begin()) << peer.error().toStdString() << statuses.join('\n').toStdString();
    for (Pop3Item &item : s->items)
        item.remove = false;
    ASSERT_TRUE(s->Execute());
    ASSERT_EQ(count(ids), 3);

    // Another client takes letter 2: the next session's listing lacks its id.
    ASSERT_TRUE(peer.removeLetter(names[1]));
    ASSERT_TRUE(begin());
    ASSERT_EQ(s->items.size(), 2);
    // Nothing is executed in this session, so the listing is enough for the missing letter's id to
    // be dropped: 3 become 2.
    s->Cancel();
    EXPECT_EQ(count(ids), 2);

    // Letters deleted at an accepted QUIT take their ids along; another account keeps its own.
    ASSERT_TRUE(begin());
    ASSERT_TRUE(s->Execute());
    EXPECT_EQ(peer.letterCount(), 0);
    EXPECT_EQ(count(ids), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT [UID] FROM [ReceivedIds]")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM [Letters]")), 3) << "nothing was stored again";
}

// A receive that deletes on the server, killed after each write of the database in turn: the
// next receive leaves every letter in Email.mdb exactly once and none lost, and the server empty.
TEST_F(Pop3Dovecot, AReceiveKilledAtAnyWriteStoresEachLetterOnceAtTheNextReceive)
{
    ASSERT_TRUE(peer.start()) << peer.error().toStdString();
    const QString subjectsTwice =
        QStringLiteral("SELECT [Subject] FROM [Letters] GROUP BY [Subject] HAVING count(*) > 1");
    // Used both by the child that gets killed and by the parent's repair run. An empty mailbox
    // counts as success because the kill may come after the server has already applied the
    // deletions.
    const auto receive = [this] {
        s = std::make_unique<Pop3Session>(p, m_sock);
        setUpSession();
        s->User = peer.user();
        s->Password = peer.password();
        s->POPport = peer.port();
        if (!s->Start())
            return false;
        return s->items.isEmpty() || (s->Execute() && s->finished());  // an empty mailbox: nothing to do
    };
    int kills = 0;
    // Has no upper limit of its own; it ends when a child gets through the whole receive with
    // fewer than killAt writes.
    for (int killAt = 1;; ++killAt) {
        exec({"DELETE FROM [Files]", "DELETE FROM [LetterIds]", "DELETE FROM [Letters]", "DELETE FROM [ReceivedIds]"});
        peer.clear();
        for (int n = 1; n <= 3; ++n)
            peer.addLetter(simpleLetter(n));
        // Done before fork, which duplicates open descriptors: otherwise the child would share the
        // connection of the previous round with the parent.
        s.reset();
        const pid_t pid = ::fork();
        // The counter is set in the child's copy of memory only, so the parent's later receive
        // runs unharmed. The child leaves by _exit, which runs no destructors; the fixture's would
        // otherwise act on the server and folders that the parent still uses.
        if (pid == 0) {
            g_writesLeft = killAt;
            receive();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        if (!WIFSIGNALED(status))
            break;  // the receive ended before its killAt-th write: every point has been tried
        ++kills;
        // Checked before the repair run: a killed receive may leave letters missing, but none
        // twice.
        ASSERT_EQ(count(subjectsTwice), 0) << "killed at write " << killAt;
        ASSERT_TRUE(receive()) << "killed at write " << killAt << ": " << statuses.join('\n').toStdString();
        EXPECT_EQ(subjects(), QStringLiteral("letter 1;letter 2;letter 3")) << "killed at write " << killAt;
        EXPECT_EQ(peer.letterCount(), 0) << "killed at write " << killAt;
    }
    // Guards the hook itself. If the engine's writes did not pass through pwrite64 above, the
    // first child would end normally and the loop would stop with no kills and nothing tested.
    EXPECT_GT(kills, 6);
}

// The disk fills while letters arrive: one message says how many were stored, the receive stops
// there, and every letter not stored stays on the server for the next receive.
TEST_F(Pop3Dovecot, AFullDiskStopsTheReceiveWithOneMessageAndLeavesTheRestOnTheServer)
{
    const QString folder = TestEnv::makeDir(QStringLiteral("Малый диск"));
    SmallDisk disk(folder, 4096);
    if (!disk.available())
        GTEST_SKIP() << "mounting a small disk needs root";
    const QString small = folder + QStringLiteral("/Email.mdb");
    // The library is copied before leaveRoom takes up the space, and p is pointed at the copy, so
    // that storing runs out of room there.
    ASSERT_TRUE(QFile::copy(WinPath::toNative(m_path), small));
    p.setDatabaseName(WinPath::fromNative(small));
    for (int n = 1; n <= 8; ++n)
        peer.addLetter(letterOfLines("letter " + QByteArray::number(n), 400));  // about 40 KB each
    // Eight letters of about 40 KB need some 320 KB, so with 150 KB some fit and the rest cannot.
    ASSERT_TRUE(disk.leaveRoom(150 * 1024));
    s.reset();
    // One answer is queued for one box. A second box would appear in unexpected(), and no box at
    // all would leave the answer pending.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("На диске нет места"));
    ASSERT_TRUE(begin()) << peer.error().toStdString();
    EXPECT_FALSE(s->Execute());
    EXPECT_TRUE(s->stoppedByFullDisk());
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);

    // Opens the copy on the small disk directly and closes it again before the next receive.
    Dao::Database db = Dao::DBEngine::OpenDatabase(WinPath::fromNative(small));
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT count(*) AS n FROM Letters"), Dao::dbOpenSnapshot);
    const int stored = rs.value(QStringLiteral("n")).toInt();
    rs.Close();
    db.Close();
    // Both bounds are needed: 0 or 8 stored would mean that the disk did not fill partway, and the
    // checks below would prove little.
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, 8);
    const QString box = TestEnv::boxes().shown().back().prompt;
    EXPECT_TRUE(box.contains(QStringLiteral("Принято писем: ") + QString::number(stored))) << box.toStdString();
    // With 3 stored, for example, the box must say 3 and the server must hold 5. The deletions
    // count only after QUIT, so a receive stopped by the disk still has to end its session
    // properly.
    EXPECT_EQ(peer.letterCount(), 8 - stored) << "the letters not stored stay on the server";

    // With room again the next receive takes the rest, each once.
    disk.release();
    ASSERT_TRUE(begin());
    ASSERT_TRUE(s->Execute());
    EXPECT_EQ(peer.letterCount(), 0);
    db = Dao::DBEngine::OpenDatabase(WinPath::fromNative(small));
    // n counts rows and d distinct subjects; both at 8 means that each letter is there exactly
    // once.
    rs = db.OpenRecordset(QStringLiteral("SELECT count(*) AS n, count(DISTINCT Subject) AS d FROM Letters"), Dao::dbOpenSnapshot);
    EXPECT_EQ(rs.value(QStringLiteral("n")).toInt(), 8);
    EXPECT_EQ(rs.value(QStringLiteral("d")).toInt(), 8);
    rs.Close();
    db.Close();
}

// The peer's password lies outside ASCII, so the session must send it in the same bytes that
// dovecot compares with. The one listed letter shows that the login went through.
TEST_F(Pop3Dovecot, CyrillicPasswordLogsIn)
{
    peer.addLetter(simpleLetter(1));
    s.reset();
    ASSERT_TRUE(begin()) << peer.error().toStdString() << statuses.join('\n').toStdString();
    EXPECT_EQ(s->items.size(), 1);
    s->Cancel();
}
