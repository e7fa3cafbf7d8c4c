// The program itself under a virtual X server with a fresh home: the main window "Почта" lists
// the inbox of a prepared Email.mdb, a "mailto:" link and New open the composer, whose letter
// typed with the keyboard goes out through aiosmtpd,
// SIGTERM closes the window with the database backed up and compacted, and the toolbar's Send
// and Get, clicked with the mouse, send an Outbox letter through aiosmtpd and receive it back
// from dovecot through the POP3 window, which SIGTERM ends with the program.

#include "Email/tests/EmailProgramFixture.h"
#include "Perivo/formats/cPassw.h"
#include "Email/core/tests/DovecotPeer.h"
#include "Platform/Jet/JetSql.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <unistd.h>

namespace {

using ProgramRun::waitFor;

// Only xvfb-run is asked of the whole fixture, since launch needs it. The other X tools are
// checked inside the tests that use them, so a machine without xdotool still runs the rest.
class EmailProgramTest : public EmailProgram {
protected:
    QStringList xTools() const override { return {QStringLiteral("xvfb-run")}; }
};

// Three letters in the default folder and two in Sent give a status line of 3, so Sent letters
// must stay out of the unsorted count. After the close all 5 must still be in the database.
TEST_F(EmailProgramTest, MainWindowListsTheInboxAndTheCloseCompacts)
{
    addLetters(3);
    addLetters(2, QStringLiteral("Sent"));
    // The probe is off, so the ready file needs just its first two lines, the process id and the
    // status line, which is also what start waits for.
    ASSERT_TRUE(start({}, false));
    EXPECT_EQ(readyLines().at(1), QStringLiteral("Всего сообщений: 3 (Неотсортированные)"));
    // The title check is left out when xwininfo is absent, while the rest of the test still runs.
    if (ProgramRun::missingXTool({QStringLiteral("xwininfo")}).isEmpty()) {
        EXPECT_TRUE(shown(QStringLiteral("Почта"), 10000));
    }
    // The program must have ended before the files are looked at, since the backup and compaction
    // belong to its closing.
    ASSERT_TRUE(endBySigterm());
    EXPECT_TRUE(endedWell());
    EXPECT_TRUE(QFileInfo::exists(m_projects + QStringLiteral("/Email~.mdb")));
    // Email~.mdb stays beside the database after the close, but no Email_.mdb may be left over.
    EXPECT_FALSE(QFileInfo::exists(m_projects + QStringLiteral("/Email_.mdb")));
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters")), 5);
}

// The shell's view window last showed the projects root and no project is current: Email opens on
// the letters of the projects root itself, the root's name in its project box.
TEST_F(EmailProgramTest, WithoutACurrentProjectItOpensOnTheProjectsRoot)
{
    addLetters(3);
    exec({QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (1, 0, 'Проекты')")});
    // Replaces the empty Path1 that SetUp wrote. It has to come before start, because Email
    // chooses its first folder while starting.
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Path1"), WinPath::fromNative(m_projects));
    ASSERT_TRUE(start({}, false));
    // The line counts 1 of the 3 stored letters and has no folder name in brackets. Opening on the
    // unsorted letters would end it with "(Неотсортированные)" instead.
    EXPECT_EQ(readyLines().at(1), QStringLiteral("Всего сообщений: 1"));
    ASSERT_TRUE(endBySigterm());
    EXPECT_TRUE(endedWell());
}

TEST_F(EmailProgramTest, MailtoLinkOpensTheComposerAndAnUntouchedLetterClosesUnstored)
{
    if (const QString tool = ProgramRun::missingXTool({QStringLiteral("xwininfo")}); !tool.isEmpty())
        GTEST_SKIP() << "no " << tool.toStdString();
    ASSERT_TRUE(start({QStringLiteral("mailto:ivan@example.org?subject=Встреча")}, false));
    // start returns once the main window has listed its folder, which says nothing about the
    // composer, so that window gets a wait of its own.
    EXPECT_TRUE(shown(QStringLiteral("Редактирование письма"), 20000));
    ASSERT_TRUE(endBySigterm());
    EXPECT_TRUE(endedWell());
    // The link filled in a recipient and a subject, yet with nothing typed the close must not
    // leave a row behind.
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters")), 0);
}

TEST_F(EmailProgramTest, NewOpensTheComposerWhoseLetterIsTypedAndSent)
{
    if (const QString tool = ProgramRun::missingXTool({QStringLiteral("xdotool"), QStringLiteral("xwininfo")});
        !tool.isEmpty())
        GTEST_SKIP() << "no " << tool.toStdString();
    // The account goes into the database before Email starts, so that the program finds a mailbox
    // to send through.
    ASSERT_TRUE(sendThroughSmtp());
    // Started with the probe, because the click on New and the composer's points depend on the
    // lines it writes.
    ASSERT_TRUE(start());
    Composer composer;
    ASSERT_TRUE(openNewComposer(composer)) << output();
    // The font lists show the body's face and size: a text face at size 3, not the windows'
    // dialog face at size 1.
    const QString font = probeValue(composer.points, QStringLiteral("Font"));
    EXPECT_FALSE(font.startsWith(QStringLiteral("Tahoma|"))) << font.toStdString();
    // Font has the form face|size: "Arial|3" splits into "Arial" and "3". This check also catches
    // a missing probe line, whose empty value would pass the Tahoma check above.
    EXPECT_FALSE(font.section(u'|', 0, 0).isEmpty()) << font.toStdString();
    EXPECT_EQ(font.section(u'|', 1), QStringLiteral("3")) << font.toStdString();
    ASSERT_TRUE(writeLetter(composer, QStringLiteral("ivan@example.net"), QStringLiteral("Report"),
                            QStringLiteral("Hello from the composer")));
    // The main window has a point named Send too; this one is taken from the composer's own
    // points.
    ASSERT_TRUE(click(probePoint(composer.points, QStringLiteral("Send"))));
    ASSERT_TRUE(waitFor([&] { return smtp().received() > 0; }, 30000)) << output();
    const QByteArray letter = smtp().letter(1);
    // The subject goes out as a windows-1251 encoded word even when it is plain ASCII: "Report"
    // becomes =?windows-1251?B?UmVwb3J0?=.
    EXPECT_TRUE(letter.contains("Subject: =?windows-1251?B?" + QByteArray("Report").toBase64() + "?=")) << letter.toStdString();
    EXPECT_TRUE(letter.contains("Hello from the composer")) << letter.toStdString();
    EXPECT_EQ(smtp().envelope(1).value(QStringLiteral("to")).toArray().first().toString(), QStringLiteral("ivan@example.net"));
    // Polled, because the peer can have the letter before Email has moved its row to Sent. The
    // database started without letters, so a single value is expected; a second row would add a
    // semicolon and another folder.
    EXPECT_TRUE(waitFor([&] { return rows(QStringLiteral("SELECT MailFolder FROM Letters"), {"MailFolder"}) == u"Sent"; }, 10000));
    ASSERT_TRUE(endBySigterm());
    EXPECT_TRUE(endedWell());
}

// A reply to a received letter names the letter it answers and its thread, so that other mail
// programs thread it; the composer stays, saying its letter went out.
TEST_F(EmailProgramTest, AReplyCarriesItsThreadAndItsComposerSaysItWent)
{
    if (const QString tool = ProgramRun::missingXTool({QStringLiteral("xdotool"), QStringLiteral("xwininfo")});
        !tool.isEmpty())
        GTEST_SKIP() << "no " << tool.toStdString();
    ASSERT_TRUE(sendThroughSmtp());
    exec({QStringLiteral("INSERT INTO Letters (Subject, [From], [To], MailFolder, Message, DateWrote, DateReceived, [Read]) "
                         "VALUES ('План', 'Иван <ivan@example.net>', 'box@example.org', 'Inbox', 'Текст', #1/2/2024#, "
                         "#1/2/2024#, True)")});
    // The table holds one letter, so the result is its key alone and can be put into the next
    // statement as it is.
    const QString key = rows(QStringLiteral("SELECT key FROM Letters"), {"key"});
    exec({QStringLiteral("INSERT INTO LetterIds (Letter, MsgID, Refs) VALUES (%1, '<plan-2@example.net>', "
                         "'<plan-1@example.net>')")
              .arg(key)});
    ASSERT_TRUE(start());
    ASSERT_TRUE(click(probePoint(readyLines(), QStringLiteral("Letter"))));
    ASSERT_TRUE(click(probePoint(readyLines(), QStringLiteral("Re"))));
    Composer composer;
    ASSERT_TRUE(waitForComposer(composer)) << output();
    // Nothing is typed here: the letter can go out only if the reply took its recipient from the
    // letter it answers.
    ASSERT_TRUE(click(probePoint(composer.points, QStringLiteral("Send"))));
    ASSERT_TRUE(waitFor([&] { return smtp().received() > 0; }, 30000)) << output();
    const QByteArray letter = smtp().letter(1);
    // The line breaks on both sides make this match a whole header line, so an additional id or a
    // folded header would fail.
    EXPECT_TRUE(letter.contains("\r\nIn-Reply-To: <plan-2@example.net>\r\n")) << letter.toStdString();
    // References is the answered letter's Refs followed by its own MsgID: plan-1 from Refs, then
    // plan-2.
    EXPECT_TRUE(letter.contains("\r\nReferences: <plan-1@example.net> <plan-2@example.net>\r\n")) << letter.toStdString();
    // The probe file is read anew on each try, since composer.points is a copy taken before the
    // letter was sent.
    EXPECT_TRUE(waitFor([&] { return probeValue(probeLines(QStringLiteral("frmLetter")), QStringLiteral("Status")) == u"Письмо отправлено"; },
                        30000));
    EXPECT_TRUE(m_run.windowShown(QStringLiteral("Редактирование письма")));
    // The reply keeps the id it went out under, for the letters that answer it.
    const QByteArray id = letter.mid(letter.indexOf("Message-ID: ") + 12).split('\r').first();
    // The id is what follows the 12 characters of "Message-ID: " up to the carriage return.
    // Leaving out the answered letter's key leaves the reply's row, whose ReplyTo must name
    // plan-2.
    EXPECT_EQ(rows(QStringLiteral("SELECT MsgID, ReplyTo FROM LetterIds WHERE Letter<>%1").arg(key), {"MsgID", "ReplyTo"}),
              QString::fromLatin1(id) + QStringLiteral("|<plan-2@example.net>"));
    ASSERT_TRUE(endBySigterm());
    EXPECT_TRUE(endedWell());
}

TEST_F(EmailProgramTest, SendsAnOutboxLetterAndReceivesItBackThroughThePop3Window)
{
    if (const QString tool = ProgramRun::missingXTool({QStringLiteral("xdotool"), QStringLiteral("xwininfo")});
        !tool.isEmpty())
        GTEST_SKIP() << "no " << tool.toStdString();
    if (!DovecotPeer::available())
        GTEST_SKIP() << "dovecot is not installed";
    // This peer runs another server script than the fixture's, and the account needs POP fields as
    // well, so sendThroughSmtp is not used here.
    Peers::SmtpPeer smtp(TestEnv::sourcePath(QStringLiteral("Email/core/tests/server/smtp_outbox.py")));
    ASSERT_TRUE(smtp.ready()) << smtp.stderrText().toStdString();
    DovecotPeer pop;
    pop.setTls(false);
    ASSERT_TRUE(pop.start()) << pop.error().toStdString();
    const QString body = QStringLiteral("Текст письма\r\nвторая строка");
    // The password is stored coded, and Method must hold the same 6 that CodePassword was given.
    // The strings are passed to one arg call, which fills the places in a single pass, so a
    // percent sign in the coded password is not taken for a place.
    exec({QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], [Password], [Method], POP, POPport, SMTP, "
                         "SMTPport) VALUES ('Рабочий', 'box', 'example.org', %1, 6, '127.0.0.1', %2, '127.0.0.1', %3)")
              .arg(JetSql::quote(cPassw::CodePassword(pop.password(), 6)), QString::number(pop.port()),
                   QString::number(smtp.port())),
          QStringLiteral("INSERT INTO Letters (Subject, [From], [To], MailFolder, Message, DateWrote) VALUES "
                         "('Отчёт', 'box@example.org', 'box@example.org', 'Outbox', %1, #1/1/2024#)")
              .arg(JetSql::quote(body))});
    ASSERT_TRUE(start());

    ASSERT_TRUE(click(probePoint(readyLines(), QStringLiteral("Send"))));
    EXPECT_TRUE(waitFor(
        [&] {
            return smtp.received() > 0 && rows(QStringLiteral("SELECT MailFolder FROM Letters"), {"MailFolder"}) == u"Sent";
        },
        30000))
        << output();
    // The wait above is also content with two letters; exactly one may have gone out.
    ASSERT_EQ(smtp.received(), 1);
    const QByteArray letter = smtp.letter(1);
    EXPECT_TRUE(letter.contains("box@example.org"));
    EXPECT_EQ(pop.letterCount(), 0);
    // The test itself carries the letter from the SMTP peer to the mailbox, which was empty until
    // now, so what Email receives is the letter it sent.
    pop.addLetter(letter);

    // The POP3 window lists the mailbox; Enter runs "Выполнить", which stores the letter and
    // closes the window.
    ASSERT_TRUE(click(probePoint(readyLines(), QStringLiteral("Get"))));
    const QString title = QStringLiteral("Список писем в ящике Рабочий");
    ASSERT_TRUE(shown(title, 30000)) << output();
    const QString list = window(title, 10000);
    ASSERT_FALSE(list.isEmpty());
    // A single Enter may come before the window can act on it, so focus and key are repeated, with
    // 2 s each time for the window to go, until 30 s have passed.
    EXPECT_TRUE(waitFor(
        [&] {
            focus(list);
            keys({QStringLiteral("Return")});
            return waitFor([&] { return !m_run.windowShown(title); }, 2000);
        },
        30000))
        << output();
    EXPECT_TRUE(waitFor([&] { return count(QStringLiteral("SELECT key FROM Letters WHERE MailFolder='Inbox'")) == 1; },
                        10000));
    ASSERT_TRUE(endBySigterm());
    EXPECT_TRUE(endedWell());
    // rows joins columns with "|" and rows with ";". Ordered by key, the sent letter comes first
    // and the received copy second.
    EXPECT_EQ(rows(QStringLiteral("SELECT Subject, [From], MailFolder FROM Letters ORDER BY [key]"),
                   {"Subject", "From", "MailFolder"}),
              QStringLiteral("Отчёт|box@example.org|Sent;Отчёт|box@example.org|Inbox"));
    // Only white space at the ends is forgiven; the line break inside the body and its Cyrillic
    // text must survive the way out and back.
    EXPECT_EQ(rows(QStringLiteral("SELECT Message FROM Letters WHERE MailFolder='Inbox'"), {"Message"}).trimmed(), body);
}

TEST_F(EmailProgramTest, SigtermWhileThePop3WindowIsOpenEndsEmailWithTheMailboxAndTheDatabaseKept)
{
    if (const QString tool = ProgramRun::missingXTool({QStringLiteral("xdotool"), QStringLiteral("xwininfo")});
        !tool.isEmpty())
        GTEST_SKIP() << "no " << tool.toStdString();
    if (!DovecotPeer::available())
        GTEST_SKIP() << "dovecot is not installed";
    DovecotPeer pop;
    pop.setTls(false);
    pop.addLetter("From: anna@example.org\r\nTo: box@example.org\r\nSubject: Letter\r\n\r\nText\r\n");
    ASSERT_TRUE(pop.start()) << pop.error().toStdString();
    exec({QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], [Password], [Method], POP, POPport) "
                         "VALUES ('Рабочий', 'box', 'example.org', %1, 6, '127.0.0.1', %2)")
              .arg(JetSql::quote(cPassw::CodePassword(pop.password(), 6)), QString::number(pop.port()))});
    addLetters(2);
    ASSERT_TRUE(start());

    ASSERT_TRUE(click(probePoint(readyLines(), QStringLiteral("Get"))));
    ASSERT_TRUE(shown(QStringLiteral("Список писем в ящике Рабочий"), 30000)) << output();
    // The window's title does not prove that a session is open. Waiting for the login in the
    // server's log makes the signal arrive after Email has logged in.
    ASSERT_TRUE(waitFor([&] { return pop.log().contains("Login: user=<box>"); }, 20000)) << pop.log().toStdString();
    QElapsedTimer ending;
    ending.start();
    ASSERT_TRUE(endBySigterm());
    // endBySigterm allows 30 s; this holds the close to 10 s, so an open POP3 window may not delay
    // it much.
    EXPECT_LT(ending.elapsed(), 10000);
    EXPECT_TRUE(endedWell());
    // The server's session ended and deleted nothing; the letters stored before are kept, and
    // the close backed the database up as on any other close.
    const QRegularExpression ended(QStringLiteral("pop3\\(box\\)[^\n]*Disconnected"));
    // The pattern stays within one log line. It is polled because the server may log the end of
    // the session after Email is gone.
    EXPECT_TRUE(waitFor([&] { return QString::fromUtf8(pop.log()).contains(ended); }, 10000)) << pop.log().toStdString();
    EXPECT_EQ(pop.letterCount(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters")), 2);
    EXPECT_TRUE(QFileInfo::exists(m_projects + QStringLiteral("/Email~.mdb")));
}

// Without the database SetUp also skips writing Path1, so Email starts in a home with no settings.
class EmailFirstStart : public EmailProgramTest {
protected:
    bool withDatabase() const override { return false; }
};

TEST_F(EmailFirstStart, WithoutSettingsTheSettingsDialogComesFirstAndItsEndEndsTheProgram)
{
    if (const QString tool = ProgramRun::missingXTool({QStringLiteral("xwininfo")}); !tool.isEmpty())
        GTEST_SKIP() << "no " << tool.toStdString();
    // launch is used instead of start, which would wait up to 90 s for a ready file that must not
    // appear here.
    ASSERT_TRUE(launch({}, false));
    ASSERT_TRUE(shown(QStringLiteral("Параметры"), 60000)) << output();
    EXPECT_FALSE(m_run.windowShown(QStringLiteral("Почта")));
    qint64 pid = 0;
    // m_pid is set by start alone, so endBySigterm would fail here. The id comes from the run, and
    // the signal goes to the program rather than to m_process, which is xvfb-run.
    ASSERT_TRUE(waitFor([&] { return (pid = m_run.programPid()) > 0; }, 10000));
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
    ASSERT_TRUE(m_process.waitForFinished(15000));
    EXPECT_EQ(m_process.exitCode(), 0) << output();
    // The ready file is written once the main window has listed a folder, so its absence shows
    // that ending the dialog did not lead on to that window.
    EXPECT_FALSE(QFileInfo::exists(m_run.readyFile())) << "no main window was shown";
}

// A plain TEST without the fixture: it reads the desktop entry and needs neither an X server nor a
// database.
TEST(EmailDesktopEntry, RegistersTheMailtoScheme)
{
    const QString text = QString::fromUtf8(TestEnv::readFile(QStringLiteral(TOVREL_EMAIL_DESKTOP)));
    // The newlines on both sides ask for the exact line, so a longer Exec line would not match. %u
    // is where the desktop puts the clicked link, which reaches Email as its argument.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=Email %u\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nMimeType=x-scheme-handler/mailto;\n")));
    if (!QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()) {
        QProcess v;
        v.start(QStringLiteral("desktop-file-validate"), {QStringLiteral(TOVREL_EMAIL_DESKTOP)});
        // False as well when the validator could not be started, so the exit code is read only
        // after a real run.
        ASSERT_TRUE(v.waitForFinished(10000));
        EXPECT_EQ(v.exitCode(), 0) << v.readAll().toStdString();
    }
}

} // namespace
