// Sending the Outbox by account through the main window's socket events: against aiosmtpd on
// loopback, and against scripted peers for greetings and silences a real server rarely gives.

#include "Perivo/Perivo.h"
#include "Perivo/formats/PerivoSmtp.h"
#include "Perivo/formats/cPassw.h"
#include "Perivo/formats/tests/MimeJudge.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Email/core/MailSendRun.h"
#include "Email/core/MailSocketEvents.h"
#include "Platform/Jet/JetSql.h"
#include "Platform/Socket/Winsock.h"
#include "tests/support/Peers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// aiosmtpd refusing the recipients that begin with "refuse" and holding the reply for those
// that begin with "hold".
class OutboxServer : public Peers::SmtpPeer {
public:
    explicit OutboxServer(const QString &user = {}, const QString &password = {})
        : SmtpPeer(TestEnv::sourcePath(QStringLiteral("Email/core/tests/server/smtp_outbox.py")),
                   user.isEmpty() ? QStringList{} : QStringList{"--user", user, "--password", password})
    {
    }
};

// A peer that says what the test scripts, in pieces, and then nothing.
class ScriptedPeer {
public:
    explicit ScriptedPeer(QList<QByteArray> pieces, int gapMs = 200)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this, pieces, gapMs] {
            QTcpSocket *c = m_server.nextPendingConnection();
            for (int i = 0; i < pieces.size(); ++i)
                QTimer::singleShot(i * gapMs, c, [c, piece = pieces[i]] { c->write(piece); });
        });
    }
    int port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
};

}  // namespace

class SendRun_ : public MailDb {
protected:
    void addAccount(int port, bool auth = false)
    {
        exec({QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], [Password], [Method], SMTP, SMTPport, SMTPauth) "
                             "VALUES ('Рабочий', 'box', 'example.org', %1, 2, '127.0.0.1', %2, %3)")
                  .arg(JetSql::quote(cPassw::CodePassword(kPassword, 2)), QString::number(port),
                       auth ? QStringLiteral("True") : QStringLiteral("False"))});
    }
    // A letter of the Outbox written on a day of December 2026.
    qint32 addOutbox(int day, const QString &from, const QString &to, const QString &subject)
    {
        exec({QStringLiteral("INSERT INTO Letters (Subject, [From], [To], MailFolder, DateWrote, Message) "
                             "VALUES (%1, %2, %3, 'Outbox', #12/%4/2026 10:00:00#, %5)")
                  .arg(JetSql::quote(subject), JetSql::quote(from), JetSql::quote(to), QString::number(day),
                       JetSql::quote(QStringLiteral("Текст: ") + subject))});
        return qint32(rows(QStringLiteral("SELECT max(key) AS k FROM Letters"), {"k"}).toInt());
    }
    void addPart(qint32 key, const QString &name, const QString &type, const QString &subtype,
                 const QString &disposition, const QByteArray &data)
    {
        Dao::Database db = open();
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Files"), Dao::dbOpenTable);
        rs.AddNew();
        rs.setValue(QStringLiteral("N"), key);
        rs.setValue(QStringLiteral("filename"), name);
        rs.setValue(QStringLiteral("type"), type);
        rs.setValue(QStringLiteral("subtype"), subtype);
        rs.setValue(QStringLiteral("Content-Disposition"), disposition);
        rs.setValue(QStringLiteral("Data"), data);
        rs.Update();
        rs.Close();
        db.Close();
    }

    MailSendRun::Hooks recording()
    {
        MailSendRun::Hooks h;
        h.statusText = [this](const QString &t) { texts << t; };
        h.statusPicture = [this](const QString &k) { pictures << k; };
        return h;
    }

    static inline const QString kPassword = QStringLiteral("секрет-42");
    Winsock sock;
    MailSocketEvents events{p, sock};
    QStringList texts, pictures;
};

// A refused letter closes the dialogue, and a run connects once: the account's later letters
// fail at their first command, each with the library's box, and stay in the Outbox.
TEST_F(SendRun_, AFailedLetterClosesTheDialogueAndTheAccountsLaterLettersFail)
{
    OutboxServer server(QStringLiteral("box"), kPassword);
    ASSERT_TRUE(server.ready());
    addAccount(server.port(), true);
    const qint32 first = addOutbox(1, QStringLiteral("box@example.org"), QStringLiteral("anna@example.org"), "one");
    const qint32 refused = addOutbox(2, QStringLiteral("Ящик <box@example.org>"), QStringLiteral("refuse@example.org"), "two");
    addOutbox(3, QStringLiteral("Box@example.org"), QStringLiteral("anna@example.org"), "other case");
    addOutbox(4, QStringLiteral("Ящик box@example.org"), QStringLiteral("anna@example.org"), "no brackets");
    addOutbox(5, QStringLiteral("anna@example.org"), QStringLiteral("box@example.org"), "other account");
    const qint32 third = addOutbox(6, QStringLiteral("box@example.org"), QStringLiteral("ivan@example.org"), "three");
    const qint32 fourth = addOutbox(7, QStringLiteral("box@example.org"), QStringLiteral("petr@example.org"), "four");
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("550"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("SendLetter"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("SendLetter"));

    MailSendRun run(p, sock);
    run.setHooks(recording());
    run.setReplyTimeout(10000);
    run.SendAccountLetters(1);

    EXPECT_EQ(run.SentCount, 1);
    EXPECT_EQ(run.UnsentCount, 3);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    ASSERT_EQ(run.results.size(), 4);
    const qint32 order[] = {first, refused, third, fourth};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(run.results[i].key, order[i]) << "oldest first";
        EXPECT_EQ(run.results[i].sent, i == 0) << i;
    }
    EXPECT_TRUE(run.results[1].error.contains(u"550")) << run.results[1].error.toStdString();
    EXPECT_EQ(texts.last(), QStringLiteral("Отправлено писем: 1.  Не отправлено писем: 3"));
    EXPECT_EQ(pictures.last(), QStringLiteral("No"));

    ASSERT_EQ(server.received(), 1);
    EXPECT_EQ(server.envelope(1)["to"].toArray().first().toString(), QStringLiteral("anna@example.org"));
    EXPECT_EQ(server.envelope(1)["login"].toString(), QStringLiteral("box"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Subject FROM Letters WHERE MailFolder='Sent' ORDER BY key"), {"Subject"}),
              QStringLiteral("one"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Subject FROM Letters WHERE MailFolder='Outbox' ORDER BY key"), {"Subject"}),
              QStringLiteral("two;other case;no brackets;other account;three;four"));
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters WHERE MailFolder='Sent' AND DateWrote < #12/20/2026#")), 0)
        << "the time of sending replaces the time of writing";
    // The password reached the server and nothing else.
    for (const QString &t : texts + QStringList{run.results[1].error, events.lastError()})
        EXPECT_FALSE(t.contains(kPassword)) << t.toStdString();
    for (const auto &shown : TestEnv::boxes().shown())
        EXPECT_FALSE(shown.prompt.contains(kPassword));
}

// The letter is marked sent in the step that reads the server's taking it, before anything else
// is said or done: a kill after that answer resends as few letters as may be.
TEST_F(SendRun_, ALetterTheServerTookIsMarkedSentBeforeAnythingElseHappens)
{
    OutboxServer server;
    ASSERT_TRUE(server.ready());
    addAccount(server.port());
    const qint32 key = addOutbox(1, QStringLiteral("box@example.org"), QStringLiteral("anna@example.org"), "one");
    QString folderWhenTold;
    MailSendRun::Hooks hooks = recording();
    hooks.statusText = [&](const QString &t) {
        texts << t;
        if (t == u"Передача сообщения успешно завершена")
            folderWhenTold = rows(QStringLiteral("SELECT MailFolder FROM Letters WHERE key=%1").arg(key), {"MailFolder"});
    };
    MailSendRun run(p, sock);
    run.setHooks(hooks);
    run.setReplyTimeout(10000);
    run.SendAccountLetters(1);
    EXPECT_EQ(run.SentCount, 1);
    EXPECT_EQ(folderWhenTold, QStringLiteral("Sent")) << texts.join('\n').toStdString();
}

TEST_F(SendRun_, NothingWaitingAndNoLetterOfTheAccount)
{
    addAccount(Peers::freePort());
    MailSendRun run(p, sock);
    run.setHooks(recording());
    run.SendAccountLetters(1);
    EXPECT_EQ(texts.last(), QStringLiteral("Нет писем в ящике Рабочий, готовых к отправке"));
    EXPECT_EQ(pictures.last(), QStringLiteral("Exclamation"));

    addOutbox(1, QStringLiteral("anna@example.org"), QStringLiteral("box@example.org"), "other account");
    run.SendAccountLetters(1);
    EXPECT_EQ(texts.last(), QStringLiteral("Отправлено писем: 0"));
    EXPECT_EQ(pictures.last(), QStringLiteral("OK"));
    EXPECT_EQ(sock.State(), Winsock::sckClosed) << "no connection for letters of other accounts";
}

// Greetings are judged whole, by their codes; a silent server or Stop ends the wait.
TEST_F(SendRun_, GreetingJudgedOnCompleteRepliesAndEveryWaitEnds)
{
    addOutbox(1, QStringLiteral("box@example.org"), QStringLiteral("anna@example.org"), "one");
    const struct {
        const char *name;
        QList<QByteArray> pieces;
        bool stop;          // Stop pressed while the run waits
        const char *box;    // the library's refusal box, if any
        const char *status;
    } cases[] = {
        {"refusing greeting", {"554 no service\r\n"}, false, "554", "Не удалось подключиться к серверу 127.0.0.1"},
        {"silent after a first greeting line", {"220-mx.example.org\r\n"}, false, nullptr,
         "Не удалось подключиться к серверу 127.0.0.1"},
        {"greeting in pieces, then no answer to EHLO", {"22", "0 ready\r\n"}, false, nullptr,
         "Не удалось подключиться к серверу 127.0.0.1"},
        {"stop while waiting", {}, true, nullptr, "Не удалось подключиться к серверу 127.0.0.1"},
    };
    for (const auto &c : cases) {
        ScriptedPeer peer(c.pieces, 100);
        exec({QStringLiteral("DELETE FROM Accounts")});
        addAccount(peer.port());
        if (c.box)
            TestEnv::boxes().answerMsg(Boxes::vbOK, QLatin1String(c.box));
        MailSendRun run(p, sock);
        texts.clear();
        pictures.clear();
        run.setHooks(recording());
        run.setReplyTimeout(c.stop ? 30000 : 700);
        if (c.stop)
            QTimer::singleShot(0, [&run] { run.Stop(); });
        QElapsedTimer t;
        t.start();
        run.SendAccountLetters(1);
        // A refusal is judged as it arrives, not after the silence time-out.
        EXPECT_LT(t.elapsed(), c.box ? 600 : 5000) << c.name;
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0) << c.name;
        EXPECT_EQ(texts.last(), QString::fromUtf8(c.status)) << c.name;
        EXPECT_EQ(run.SentCount, 0) << c.name;
        EXPECT_EQ(rows(QStringLiteral("SELECT MailFolder FROM Letters"), {"MailFolder"}), QStringLiteral("Outbox"))
            << c.name;
    }
}

// The content type follows the parts as the letter view lists them.
TEST_F(SendRun_, HeaderFromTheStoredLetterAndItsParts)
{
    struct Part {
        const char *name, *type, *subtype, *disposition;
    };
    const struct {
        QList<Part> parts;
        const char *contentType;
        int attached;
    } cases[] = {
        {{}, "text/plain", 0},
        {{{"index.html", "text", "html", ""}}, "text/html", 0},
        {{{"data.bin", "application", "octet-stream", "attachment"}}, "multipart/mixed", 1},
        // An attached HTML page is a file of a text letter, not its body.
        {{{"report.html", "text", "html", "attachment"}}, "multipart/mixed", 1},
        {{{"index.html", "text", "html", ""}, {"pic.png", "image", "png", "inline"}}, "multipart/related", 2},
        {{{"index.html", "text", "html", ""}, {"pic.png", "image", "png", "inline"},
          {"a.doc", "application", "msword", "Attachment"}},
         "multipart/mixed", 3},
    };
    for (const auto &c : cases) {
        const qint32 key = addOutbox(1, QStringLiteral("box@example.org"), QStringLiteral("anna@example.org"),
                                     QStringLiteral("  тема  "));
        // A reply the composer kept with its thread goes with none of the other fields.
        exec({QStringLiteral("INSERT INTO LetterIds (Letter, MsgID, ReplyTo, Refs) VALUES (%1, '<a@x>', '<b@x>', '<c@x>')")
                  .arg(key)});
        for (const Part &part : c.parts)
            addPart(key, QLatin1String(part.name), QLatin1String(part.type), QLatin1String(part.subtype),
                    QLatin1String(part.disposition), "<p>html</p>");
        Dao::Database db = open();
        const mailHeader h = MailSendRun::BuildHeader(p, db, key);
        db.Close();
        EXPECT_EQ(h.Content_Type + u'/' + h.Content_subtype, QLatin1String(c.contentType));
        EXPECT_EQ(h.attFiles.size(), c.attached) << c.contentType;
        EXPECT_EQ(h.subject, QStringLiteral("тема"));
        EXPECT_TRUE(h.in_reply_to.isEmpty() && h.references.isEmpty() && h.message_id.isEmpty());
        EXPECT_EQ(h.Message, c.parts.size() == 1 && c.attached == 0 ? QStringLiteral("<p>html</p>")
                                                                    : QStringLiteral("Текст:   тема  "));
        if (c.attached > 1) {
            EXPECT_EQ(h.attFiles.first().fname, QLatin1String(c.parts.last().name)) << "the view lists the last row first";
        }
    }
}

// Stored letters as Python's email package reads them off the server: an HTML body in its own
// characters, an attached HTML page beside the letter's text under its own name.
TEST_F(SendRun_, SentLettersReadAsPythonReadsThem)
{
    OutboxServer server;
    ASSERT_TRUE(server.ready());
    addAccount(server.port());
    const QByteArray page = MailCodePage::toAnsi(QStringLiteral("<html><body><p>Смета на январь</p></body></html>"));
    const qint32 htmlLetter = addOutbox(1, QStringLiteral("box@example.org"), QStringLiteral("anna@example.org"), "html");
    addPart(htmlLetter, {}, QStringLiteral("text"), QStringLiteral("html"), {}, page);
    const qint32 attached = addOutbox(2, QStringLiteral("box@example.org"), QStringLiteral("anna@example.org"), "attached");
    addPart(attached, QStringLiteral("отчёт.html"), QStringLiteral("text"), QStringLiteral("html"),
            QStringLiteral("attachment"), page);
    MailSendRun run(p, sock);
    run.setHooks(recording());
    run.setReplyTimeout(10000);
    run.SendAccountLetters(1);
    ASSERT_EQ(run.SentCount, 2);

    const MimeJudge::Letter first = MimeJudge::read(server.letter(1));
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    ASSERT_EQ(first.parts.size(), 1);
    EXPECT_EQ(first.parts[0].type, QStringLiteral("text/html"));
    EXPECT_EQ(first.parts[0].text, MailCodePage::fromAnsi(page));

    const MimeJudge::Letter second = MimeJudge::read(server.letter(2));
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    ASSERT_EQ(second.parts.size(), 2);
    EXPECT_EQ(second.parts[0].text, QStringLiteral("Текст: attached\r\n"));
    EXPECT_EQ(second.parts[1].filename, QStringLiteral("отчёт.html"));
    EXPECT_EQ(second.parts[1].data, page);
}

// A socket error is shown in a box unless the POP3 window is open (its session shows it); both
// end the wait. Send progress reaches the bar the owner names, and nothing without one.
TEST_F(SendRun_, SocketErrorAndProgressFollowTheWindowAndTheBar)
{
    bool windowOpen = false;
    events.setPop3WindowOpen([&] { return windowOpen; });
    for (const bool open : {false, true}) {
        windowOpen = open;
        p.rqStat = Wait;
        if (!open)
            TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка № 10061\r\nотказано"));
        events.Winsock1_Error(10061, QStringLiteral("отказано"));
        EXPECT_EQ(p.rqStat, ErrRq) << open;
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0) << open;
    }
    EXPECT_EQ(TestEnv::boxes().shown().size(), 1u);

    p.rqStat = Wait;
    events.Winsock1_Closed();
    EXPECT_EQ(p.rqStat, ErrRq) << "a close by the server ends the wait";

    QList<std::pair<qint32, qint32>> bar;
    events.Winsock1_SendProgress(10, 90);  // wsckProgressbar is nothing
    events.setProgressBar([&](qint32 sent, qint32 remaining) { bar.append({sent, remaining}); });
    events.Winsock1_SendProgress(40, 60);
    ASSERT_EQ(bar.size(), 1);
    EXPECT_EQ(bar.first(), std::make_pair(40, 60));
}

// "Send" runs every account in turn and sums them up; with no account it reports 0 sent.
TEST_F(SendRun_, SendKeyRunsEveryAccountAndSumsUp)
{
    MailSendRun run(p, sock);
    run.setHooks(recording());
    run.SendAll();
    EXPECT_EQ(texts.last(), QStringLiteral("Отправлено писем: 0"));
    EXPECT_EQ(pictures.last(), QStringLiteral("OK"));

    OutboxServer server;
    ASSERT_TRUE(server.ready());
    addAccount(server.port());
    exec({QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], SMTP, SMTPport) "
                         "VALUES ('Второй', 'anna', 'example.org', '127.0.0.1', %1)")
              .arg(server.port())});
    addOutbox(1, QStringLiteral("box@example.org"), QStringLiteral("ivan@example.org"), "first account");
    addOutbox(2, QStringLiteral("Анна <anna@example.org>"), QStringLiteral("refuse@example.org"), "second account");
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("550"));
    run.setReplyTimeout(10000);
    run.SendAll();
    EXPECT_EQ(texts.last(), QStringLiteral("Отправлено писем: 1.  Не отправлено писем: 1"));
    EXPECT_EQ(pictures.last(), QStringLiteral("No"));
    ASSERT_EQ(run.results.size(), 2);
    EXPECT_TRUE(run.results[0].sent);
    EXPECT_FALSE(run.results[1].sent);
    EXPECT_EQ(server.received(), 1);
}

// Stop in the middle of a letter: that letter fails, and the account's later one is tried on the
// closed socket, fails with the library's box and no other connection; both stay in the Outbox.
// The server holds its reply to letter 2 until the client goes away, so Stop lands while the
// reply is awaited.
TEST_F(SendRun_, StopDuringALetterFailsItAndTheAccountsLaterLetters)
{
    OutboxServer server;
    ASSERT_TRUE(server.ready());
    addAccount(server.port());
    for (int day = 1; day <= 3; ++day)
        addOutbox(day, QStringLiteral("box@example.org"),
                  day == 2 ? QStringLiteral("hold@example.org") : QStringLiteral("anna@example.org"), QString::number(day));
    MailSendRun run(p, sock);
    MailSendRun::Hooks hooks = recording();
    hooks.statusText = [&](const QString &t) {
        texts << t;
        if (t.startsWith(QStringLiteral("Отправка сообщения \"2\"")))
            QTimer::singleShot(0, [&run] { run.Stop(); });  // pressed while the letter's reply is awaited
    };
    run.setHooks(hooks);
    run.setReplyTimeout(10000);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("SendLetter"));
    run.SendAccountLetters(1);

    EXPECT_EQ(run.SentCount, 1);
    EXPECT_EQ(run.UnsentCount, 2);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0) << "letter 3 was tried";
    ASSERT_EQ(run.results.size(), 3);
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(run.results[i].error, QStringLiteral("Отправка остановлена пользователем")) << i;
    EXPECT_TRUE(texts.contains(QStringLiteral("Отправка остановлена пользователем")));
    EXPECT_EQ(texts.last(), QStringLiteral("Отправлено писем: 1.  Не отправлено писем: 2"));
    EXPECT_TRUE(pictures.contains(QStringLiteral("Stop")));
    EXPECT_EQ(server.received(), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT Subject FROM Letters WHERE MailFolder='Outbox' ORDER BY key"), {"Subject"}),
              QStringLiteral("2;3"));
}
