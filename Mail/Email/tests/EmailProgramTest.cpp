// The program itself under a virtual X server with a fresh home: the main window "Почта" lists
// the inbox of a prepared Email.mdb, a "mailto:" link and New open the composer, whose letter
// typed with the keyboard goes out through aiosmtpd,
// SIGTERM closes the window with the database backed up and compacted, and the toolbar's Send
// and Get, clicked with the mouse, send an Outbox letter through aiosmtpd and receive it back
// from dovecot through the POP3 window.

#include "Mail/MailDll/formats/cPassw.h"
#include "Mail/MailDll/tests/MailDbFixture.h"
#include "Mail/tests/DovecotPeer.h"
#include "Platform/Jet/JetSql.h"
#include "tests/support/Peers.h"
#include "tests/support/ProgramRun.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <unistd.h>

namespace {

using ProgramRun::waitFor;

// Base for the program tests: launch starts the process, start also waits for the first listing
// and takes the process id, and endBySigterm checks an orderly end. Tests that click set m_probe
// before starting, so that the program writes its button positions.
class EmailProgramTest : public MailDb {
protected:
    void SetUp() override
    {
        m_bin = QStringLiteral(TOVREL_EMAIL_PROGRAM);
        if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
            GTEST_SKIP() << "no xvfb-run";
        // The derived fixture overrides withSettings to leave out the prepared settings and
        // database.
        if (withSettings())
            MailDb::SetUp();
    }

    // A home with Tovrel.ini and a prepared Email.mdb; false: a fresh home.
    virtual bool withSettings() const { return true; }

    // Starts the program under its own X server.
    void launch(const QStringList &arguments = {})
    {
        QProcessEnvironment extra;
        // Read at launch, so setting m_probe later has no effect on a running program.
        if (m_probe)
            extra.insert(QStringLiteral("TOVREL_TEST_PROBE"), QStringLiteral("1"));
        ASSERT_TRUE(m_run.start(m_bin, arguments, extra));
        m_ready = m_run.readyFile();
    }

    // Starts the program and waits for its first listing.
    void start(const QStringList &arguments = {})
    {
        launch(arguments);
        // A failed ASSERT in launch returns from launch alone, so it has to be checked here, as
        // after the other helpers that assert.
        if (HasFatalFailure())
            return;
        // The result is ignored on purpose: the next assertion fails in the same case and adds the
        // program's output.
        waitFor([this] { return readyLines().size() >= 2 || m_process.state() != QProcess::Running; }, 60000);
        ASSERT_GE(readyLines().size(), 2) << m_process.readAll().toStdString();
        m_pid = readyLines().at(0).toLongLong();
        // An unreadable id becomes 0, and kill with 0 would reach the test's own process group.
        ASSERT_GT(m_pid, 0);
    }

    QStringList readyLines() const { return m_run.readyLines(); }
    bool windowShown(const QString &title) const { return m_run.windowShown(title); }

    // Runs xdotool on the program's X server; its output, or a null array when it failed.
    QByteArray xdotool(const QStringList &arguments)
    {
        QByteArray out;
        if (!m_run.onDisplay(QStringLiteral("xdotool"), arguments, &out))
            return {};
        // Keeps success without output apart from failure: mousemove prints nothing, and
        // clickButton takes a null array for an error.
        return out.isNull() ? QByteArray("") : out;
    }

    // A left click in the middle of a toolbar button, at the point the program's probe wrote.
    void clickButton(const QString &key)
    {
        for (const QString &line : readyLines()) {
            const QStringList words = line.split(u' ');
            // Asking for exactly three words, such as "Send 412 60", passes over the process id
            // and the message count line, which has four.
            if (words.size() == 3 && words.at(0) == key) {
                ASSERT_FALSE(xdotool({QStringLiteral("mousemove"), words.at(1), words.at(2), QStringLiteral("click"),
                                      QStringLiteral("1")})
                                 .isNull());
                return;
            }
        }
        FAIL() << "no point for " << key.toStdString();
    }

    void endBySigterm()
    {
        ASSERT_EQ(::kill(pid_t(m_pid), SIGTERM), 0);
        ASSERT_TRUE(m_process.waitForFinished(30000));
        // NormalExit shows that the program handled the signal and ended by itself, since a
        // process killed by SIGTERM would count as crashed.
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_process.exitCode(), 0) << m_process.readAll().toStdString();
    }

    QString m_bin, m_ready;
    bool m_probe = false;
    qint64 m_pid = 0;
    ProgramRun::Run m_run;
    // Refers to the process inside m_run, so m_run has to be declared before it.
    QProcess &m_process = m_run.process();
};

// Checks the first listing, then what the close leaves on disk.
TEST_F(EmailProgramTest, MainWindowListsTheInboxAndTheCloseCompacts)
{
    addLetters(3);
    addLetters(2, QStringLiteral("Sent"));
    start();
    if (HasFatalFailure())
        return;
    // Three, not five: the two letters put into Sent don't count in the inbox listing.
    EXPECT_EQ(readyLines().at(1), QStringLiteral("Всего сообщений: 3 (Неотсортированные)"));
    if (!QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty()) {
        EXPECT_TRUE(waitFor([this] { return windowShown(QStringLiteral("Почта")); }, 10000));
    }
    endBySigterm();
    // After the close the copy Email~.mdb has to remain and Email_.mdb must be gone, while all
    // five letters of both folders are still in the database.
    EXPECT_TRUE(QFileInfo::exists(m_projects + QStringLiteral("/Email~.mdb")));
    EXPECT_FALSE(QFileInfo::exists(m_projects + QStringLiteral("/Email_.mdb")));
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters")), 5);
}

// The link is given as a program argument. The signal arrives while the composer is open with its
// preset fields, and the empty table shows that such a letter isn't kept as a draft.
TEST_F(EmailProgramTest, MailtoLinkOpensTheComposerAndAnUntouchedLetterClosesUnstored)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        GTEST_SKIP() << "no xwininfo";
    start({QStringLiteral("mailto:ivan@example.org?subject=Встреча")});
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(waitFor([this] { return windowShown(QStringLiteral("Редактирование письма")); }, 20000));
    endBySigterm();
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters")), 0);
}

// Types a letter with real key events and follows it to the SMTP server, then to its folder in the
// database.
TEST_F(EmailProgramTest, NewOpensTheComposerWhoseLetterIsTypedAndSent)
{
    for (const char *tool : {"xdotool", "xwininfo"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            GTEST_SKIP() << "no " << tool;
    // The server picks the port that the account row needs, so it has to be up before the row is
    // inserted.
    Peers::SmtpPeer smtp(TestEnv::sourcePath(QStringLiteral("Mail/MailDll/formats/tests/server/smtp_server.py")),
                         {QStringLiteral("--mode"), QStringLiteral("plain")});
    ASSERT_TRUE(smtp.ready()) << smtp.stderrText().toStdString();
    exec({QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], SMTP, SMTPport) VALUES "
                         "('Рабочий', 'box', 'example.org', '127.0.0.1', %1)")
              .arg(smtp.port())});
    // Has to come before start; otherwise there would be no button positions to click.
    m_probe = true;
    start();
    if (HasFatalFailure())
        return;
    clickButton(QStringLiteral("New"));
    if (HasFatalFailure())
        return;
    QStringList points;
    // Four lines are the least that can cover the three fields and the Send button used below;
    // points keeps the snapshot that passed.
    ASSERT_TRUE(waitFor([&] { return (points = QString::fromUtf8(TestEnv::readFile(m_ready + QStringLiteral(".frmLetter")))
                                                    .split(u'\n', Qt::SkipEmptyParts))
                                                   .size() >= 4; }, 20000))
        << m_process.readAll().toStdString();
    const auto at = [&points](const QString &name) {
        for (const QString &line : points)
            if (line.section(u' ', 0, 0) == name)
                return line.split(u' ').mid(1);
        return QStringList();
    };
    const QString title = QStringLiteral("Редактирование письма");
    QByteArray window;
    ASSERT_TRUE(waitFor([&] { return !(window = xdotool({"search", "--name", title}).trimmed()).isEmpty(); }, 10000));
    // The search may list several ids, and the last one is focused, because xdotool types into
    // whichever window has the focus.
    window = window.split('\n').last();
    xdotool({"windowfocus", "--sync", QString::fromLatin1(window)});
    const auto typeInto = [&](const QString &field, const QString &text) {
        const QStringList p = at(field);
        // This leaves just the lambda, so the test checks HasFatalFailure once after the three
        // fields.
        ASSERT_EQ(p.size(), 2) << field.toStdString();
        xdotool({QStringLiteral("mousemove"), p.at(0), p.at(1), QStringLiteral("click"), QStringLiteral("1")});
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    };
    typeInto(QStringLiteral("txtTO"), QStringLiteral("ivan@example.net"));
    typeInto(QStringLiteral("txtSubject"), QStringLiteral("Report"));
    typeInto(QStringLiteral("DHTMLEdit1"), QStringLiteral("Hello from the composer"));
    if (HasFatalFailure())
        return;
    const QStringList send = at(QStringLiteral("Send"));
    ASSERT_EQ(send.size(), 2);
    xdotool({QStringLiteral("mousemove"), send.at(0), send.at(1), QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(waitFor([&] { return smtp.received() > 0; }, 30000)) << m_process.readAll().toStdString();
    const QByteArray letter = smtp.letter(1);
    // The subject is encoded even when it is plain ASCII: "Report" becomes
    // =?windows-1251?B?UmVwb3J0?=.
    EXPECT_TRUE(letter.contains("Subject: =?windows-1251?B?" + QByteArray("Report").toBase64() + "?=")) << letter.toStdString();
    EXPECT_TRUE(letter.contains("Hello from the composer")) << letter.toStdString();
    // The envelope recipient is what the client told the server, separate from the To header, so
    // it gets its own check.
    EXPECT_EQ(smtp.envelope(1).value(QStringLiteral("to")).toArray().first().toString(), QStringLiteral("ivan@example.net"));
    // The server can have the letter before the program has updated its row, hence the wait.
    EXPECT_TRUE(waitFor([&] { return rows(QStringLiteral("SELECT MailFolder FROM Letters"), {"MailFolder"}) == u"Sent"; }, 10000));
    endBySigterm();
}

// Runs one letter through a full circle: from the Outbox over SMTP, by the test's own hand into
// the POP3 mailbox, and back into the Inbox. Both servers are up before the account row is
// written, since it holds their ports.
TEST_F(EmailProgramTest, SendsAnOutboxLetterAndReceivesItBackThroughThePop3Window)
{
    for (const char *tool : {"xdotool", "xwininfo"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            GTEST_SKIP() << "no " << tool;
    if (!DovecotPeer::available())
        GTEST_SKIP() << "dovecot is not installed";
    Peers::SmtpPeer smtp(TestEnv::sourcePath(QStringLiteral("Mail/tests/server/smtp_outbox.py")));
    ASSERT_TRUE(smtp.ready()) << smtp.stderrText().toStdString();
    DovecotPeer pop;
    // The account below is a plain connection to a local port, so the POP3 server runs without
    // TLS.
    pop.setTls(false);
    ASSERT_TRUE(pop.start()) << pop.error().toStdString();
    const QString body = QStringLiteral("Текст письма\r\nвторая строка");
    // The password goes in as CodePassword encodes it with 6, and the same 6 is stored in the
    // Method column. The letter has the mailbox's own address as both sender and recipient.
    exec({QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], [Password], [Method], POP, POPport, SMTP, "
                         "SMTPport) VALUES ('Рабочий', 'box', 'example.org', %1, 6, '127.0.0.1', %2, '127.0.0.1', %3)")
              .arg(JetSql::quote(cPassw::CodePassword(pop.password(), 6)), QString::number(pop.port()),
                   QString::number(smtp.port())),
          QStringLiteral("INSERT INTO Letters (Subject, [From], [To], MailFolder, Message, DateWrote) VALUES "
                         "('Отчёт', 'box@example.org', 'box@example.org', 'Outbox', %1, #1/1/2024#)")
              .arg(JetSql::quote(body))});
    m_probe = true;
    start();
    if (HasFatalFailure())
        return;

    clickButton(QStringLiteral("Send"));
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(waitFor(
        [&] {
            // Both conditions are needed, as the row moves to Sent separately from the server's
            // receipt. The comparison with a single "Sent" also means that there is exactly one
            // letter.
            return smtp.received() > 0 && rows(QStringLiteral("SELECT MailFolder FROM Letters"), {"MailFolder"}) == u"Sent";
        },
        30000))
        << m_process.readAll().toStdString();
    ASSERT_EQ(smtp.received(), 1);
    const QByteArray letter = smtp.letter(1);
    EXPECT_TRUE(letter.contains("box@example.org"));
    // The SMTP peer doesn't deliver to dovecot, so the mailbox is still empty and the test adds
    // the received letter itself.
    EXPECT_EQ(pop.letterCount(), 0);
    pop.addLetter(letter);

    // The POP3 window lists the mailbox; Enter runs "Выполнить", which stores the letter and
    // closes the window.
    clickButton(QStringLiteral("Get"));
    if (HasFatalFailure())
        return;
    const QString title = QStringLiteral("Список писем в ящике Рабочий");
    ASSERT_TRUE(waitFor([&] { return windowShown(title); }, 30000)) << m_process.readAll().toStdString();
    QByteArray window;
    ASSERT_TRUE(waitFor([&] { return !(window = xdotool({"search", "--name", title}).trimmed()).isEmpty(); }, 10000));
    window = window.split('\n').last();
    // Enter may come before the window is ready to act on it, so focus and key are repeated, with
    // up to 2 seconds each time for the window to close.
    EXPECT_TRUE(waitFor(
        [&] {
            xdotool({"windowfocus", "--sync", QString::fromLatin1(window)});
            xdotool({"key", "Return"});
            return waitFor([&] { return !windowShown(title); }, 2000);
        },
        30000))
        << m_process.readAll().toStdString();
    // Waits for the stored row itself, because the window's closing alone doesn't prove that the
    // letter is in the database.
    EXPECT_TRUE(waitFor([&] { return count(QStringLiteral("SELECT key FROM Letters WHERE MailFolder='Inbox'")) == 1; },
                        10000));
    endBySigterm();
    // Ordered by key, the original comes first and the received copy second. The Cyrillic subject
    // has to survive the encoding in both directions.
    EXPECT_EQ(rows(QStringLiteral("SELECT Subject, [From], MailFolder FROM Letters ORDER BY [key]"),
                   {"Subject", "From", "MailFolder"}),
              QStringLiteral("Отчёт|box@example.org|Sent;Отчёт|box@example.org|Inbox"));
    // trimmed drops line ends that transport may add around the text, while the CRLF between the
    // two lines still has to match.
    EXPECT_EQ(rows(QStringLiteral("SELECT Message FROM Letters WHERE MailFolder='Inbox'"), {"Message"}).trimmed(), body);
}

// Reuses the launch helpers but skips MailDb::SetUp, so the program meets a home without settings
// or database.
class EmailFirstStart : public EmailProgramTest {
protected:
    bool withSettings() const override { return false; }
};

TEST_F(EmailFirstStart, WithoutSettingsTheSettingsDialogComesFirstAndItsEndEndsTheProgram)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        GTEST_SKIP() << "no xwininfo";
    // launch is used instead of start, which would wait for the main window's listing and fail
    // without it.
    launch();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitFor([this] { return windowShown(QStringLiteral("Параметры")); }, 60000))
        << m_process.readAll().toStdString();
    EXPECT_FALSE(windowShown(QStringLiteral("Почта")));
    qint64 pid = 0;
    // The ready file isn't written in this case, so the process id comes from the run's programPid
    // instead of the first ready line.
    ASSERT_TRUE(waitFor([&] { return (pid = m_run.programPid()) > 0; }, 10000));
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
    ASSERT_TRUE(m_process.waitForFinished(15000));
    EXPECT_EQ(m_process.exitCode(), 0) << m_process.readAll().toStdString();
    // The ready file belongs to the main window's listing, so its absence after the exit shows
    // that ending the dialog didn't lead on to that window.
    EXPECT_FALSE(QFileInfo::exists(m_ready)) << "no main window was shown";
}

// A plain TEST, since reading the desktop entry needs neither a display nor a database.
TEST(EmailDesktopEntry, RegistersTheMailtoScheme)
{
    const QString text = QString::fromUtf8(TestEnv::readFile(QStringLiteral(TOVREL_EMAIL_DESKTOP)));
    // In a desktop entry %u stands for a single URL, which is how the clicked mailto link reaches
    // the program as an argument.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=Email %u\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nMimeType=x-scheme-handler/mailto;\n")));
    // The validator is optional: without it the two text checks above still count and the test
    // isn't skipped.
    if (!QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()) {
        QProcess v;
        v.start(QStringLiteral("desktop-file-validate"), {QStringLiteral(TOVREL_EMAIL_DESKTOP)});
        ASSERT_TRUE(v.waitForFinished(10000));
        EXPECT_EQ(v.exitCode(), 0) << v.readAll().toStdString();
    }
}

} // namespace
