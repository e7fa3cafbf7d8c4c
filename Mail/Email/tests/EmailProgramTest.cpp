// The program itself under a virtual X server with a fresh home: the main window "Почта" lists
// the inbox of a prepared Email.mdb, a "mailto:" link leaves a letter in the rough copies,
// SIGTERM closes the window with the database backed up and compacted, and the toolbar's Send
// and Get, clicked with the mouse, send an Outbox letter through aiosmtpd and receive it back
// from dovecot through the POP3 window.

#include "Mail/MailDll/formats/cPassw.h"
#include "Mail/MailDll/tests/MailDbFixture.h"
#include "Mail/tests/DovecotPeer.h"
#include "Platform/Jet/JetSql.h"
#include "tests/support/Peers.h"

#include <QDir>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <functional>
#include <unistd.h>

namespace {

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

class EmailProgramTest : public MailDb {
protected:
    void SetUp() override
    {
        m_bin = QStringLiteral(TOVREL_EMAIL_PROGRAM);
        if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
            GTEST_SKIP() << "no xvfb-run";
        if (withSettings())
            MailDb::SetUp();
        m_ready = TestEnv::home() + QStringLiteral("/ready");
        m_display = TestEnv::home() + QStringLiteral("/display");
    }

    void TearDown() override
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        const pid_t group = pid_t(m_process.processId());
        ::kill(-group, SIGTERM);
        if (!m_process.waitForFinished(10000)) {
            ::kill(-group, SIGKILL);
            m_process.waitForFinished(5000);
        }
    }

    // A home with Tovrel.ini and a prepared Email.mdb; false: a fresh home.
    virtual bool withSettings() const { return true; }

    // Starts the program under its own X server.
    void launch(const QStringList &arguments = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (m_probe)
            env.insert(QStringLiteral("TOVREL_TEST_PROBE"), QStringLiteral("1"));
        env.insert(QStringLiteral("TOVREL_READY_FILE"), m_ready);
        env.insert(QStringLiteral("TOVREL_PROGRAM_FILE"), m_bin);
        env.insert(QStringLiteral("TOVREL_DISPLAY_FILE"), m_display);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
        m_process.start(QStringLiteral("xvfb-run"),
                        QStringList{QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x800x24"),
                                    QStringLiteral("sh"), QStringLiteral("-c"),
                                    QStringLiteral("printf '%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" > \"$TOVREL_DISPLAY_FILE\"; "
                                                   "exec \"$TOVREL_PROGRAM_FILE\" \"$@\""),
                                    QStringLiteral("sh")} +
                            arguments);
        ASSERT_TRUE(m_process.waitForStarted(10000));
    }

    // Starts the program and waits for its first listing.
    void start(const QStringList &arguments = {})
    {
        launch(arguments);
        if (HasFatalFailure())
            return;
        waitFor([this] { return readyLines().size() >= 2 || m_process.state() != QProcess::Running; }, 60000);
        ASSERT_GE(readyLines().size(), 2) << m_process.readAll().toStdString();
        m_pid = readyLines().at(0).toLongLong();
        ASSERT_GT(m_pid, 0);
    }

    QStringList readyLines() const
    {
        const QString text = QString::fromUtf8(TestEnv::readFile(m_ready));
        if (!text.endsWith(u'\n'))
            return {};
        QStringList lines = text.split(u'\n');
        lines.removeLast();
        return lines;
    }

    // Runs xdotool on the program's X server; its output, or a null array when it failed.
    QByteArray xdotool(const QStringList &arguments)
    {
        const QStringList server = QString::fromLocal8Bit(TestEnv::readFile(m_display)).split(u'\n');
        if (server.size() < 2 || server.at(0).isEmpty())
            return {};
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), server.at(0));
        env.insert(QStringLiteral("XAUTHORITY"), server.at(1));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), arguments);
        if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
            return {};
        const QByteArray out = tool.readAllStandardOutput();
        return out.isNull() ? QByteArray("") : out;
    }

    // A left click in the middle of a toolbar button, at the point the program's probe wrote.
    void clickButton(const QString &key)
    {
        for (const QString &line : readyLines()) {
            const QStringList words = line.split(u' ');
            if (words.size() == 3 && words.at(0) == key) {
                ASSERT_FALSE(xdotool({QStringLiteral("mousemove"), words.at(1), words.at(2), QStringLiteral("click"),
                                      QStringLiteral("1")})
                                 .isNull());
                return;
            }
        }
        FAIL() << "no point for " << key.toStdString();
    }

    bool windowShown(const QString &title)
    {
        const QStringList server = QString::fromLocal8Bit(TestEnv::readFile(m_display)).split(u'\n');
        if (server.size() < 2 || server.at(0).isEmpty())
            return false;
        QProcess info;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XAUTHORITY"), server.at(1));
        info.setProcessEnvironment(env);
        info.start(QStringLiteral("xwininfo"),
                   {QStringLiteral("-display"), server.at(0), QStringLiteral("-root"), QStringLiteral("-tree")});
        if (!info.waitForFinished(5000))
            return false;
        return QString::fromUtf8(info.readAllStandardOutput()).contains(u'"' + title + u'"');
    }

    void endBySigterm()
    {
        ASSERT_EQ(::kill(pid_t(m_pid), SIGTERM), 0);
        ASSERT_TRUE(m_process.waitForFinished(30000));
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_process.exitCode(), 0) << m_process.readAll().toStdString();
    }

    QString m_bin, m_ready, m_display;
    bool m_probe = false;
    qint64 m_pid = 0;
    QProcess m_process;
};

TEST_F(EmailProgramTest, MainWindowListsTheInboxAndTheCloseCompacts)
{
    addLetters(3);
    addLetters(2, QStringLiteral("Sent"));
    start();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(readyLines().at(1), QStringLiteral("Всего сообщений: 3 (Неотсортированные)"));
    if (!QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty()) {
        EXPECT_TRUE(waitFor([this] { return windowShown(QStringLiteral("Почта")); }, 10000));
    }
    endBySigterm();
    EXPECT_TRUE(QFileInfo::exists(m_projects + QStringLiteral("/Email~.mdb")));
    EXPECT_FALSE(QFileInfo::exists(m_projects + QStringLiteral("/Email_.mdb")));
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters")), 5);
}

TEST_F(EmailProgramTest, MailtoLinkLeavesALetterInTheRoughCopies)
{
    start({QStringLiteral("mailto:ivan@example.org?subject=Встреча")});
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(readyLines().at(1).contains(QStringLiteral("ivan@example.org"))) << readyLines().at(1).toStdString();
    endBySigterm();
    EXPECT_EQ(rows("SELECT [To], Subject, MailFolder FROM Letters", {"To", "Subject", "MailFolder"}),
              QStringLiteral("ivan@example.org|Встреча|Rough copies"));
}

TEST_F(EmailProgramTest, SendsAnOutboxLetterAndReceivesItBackThroughThePop3Window)
{
    for (const char *tool : {"xdotool", "xwininfo"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            GTEST_SKIP() << "no " << tool;
    if (!DovecotPeer::available())
        GTEST_SKIP() << "dovecot is not installed";
    const QString out = TestEnv::makeDir(QStringLiteral("smtp-out"));
    const int smtpPort = Peers::freePort();
    QProcess smtp;
    ASSERT_TRUE(Peers::startPythonServer(smtp, TestEnv::sourcePath(QStringLiteral("Mail/tests/server/smtp_outbox.py")),
                                         {QStringLiteral("--port"), QString::number(smtpPort), QStringLiteral("--out"), out}))
        << smtp.readAllStandardError().toStdString();
    DovecotPeer pop;
    pop.setTls(false);
    ASSERT_TRUE(pop.start()) << pop.error().toStdString();
    const QString body = QStringLiteral("Текст письма\r\nвторая строка");
    exec({QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], [Password], [Method], POP, POPport, SMTP, "
                         "SMTPport) VALUES ('Рабочий', 'box', 'example.org', %1, 6, '127.0.0.1', %2, '127.0.0.1', %3)")
              .arg(JetSql::quote(cPassw::CodePassword(pop.password(), 6)), QString::number(pop.port()),
                   QString::number(smtpPort)),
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
    QStringList sent;
    EXPECT_TRUE(waitFor(
        [&] {
            sent = QDir(out).entryList({QStringLiteral("*.eml")});
            return !sent.isEmpty() && rows(QStringLiteral("SELECT MailFolder FROM Letters"), {"MailFolder"}) == u"Sent";
        },
        30000))
        << m_process.readAll().toStdString();
    ASSERT_EQ(sent.size(), 1);
    const QByteArray letter = TestEnv::readFile(out + u'/' + sent.first());
    EXPECT_TRUE(letter.contains("box@example.org"));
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
    EXPECT_TRUE(waitFor(
        [&] {
            xdotool({"windowfocus", "--sync", QString::fromLatin1(window)});
            xdotool({"key", "Return"});
            return waitFor([&] { return !windowShown(title); }, 2000);
        },
        30000))
        << m_process.readAll().toStdString();
    EXPECT_TRUE(waitFor([&] { return count(QStringLiteral("SELECT key FROM Letters WHERE MailFolder='Inbox'")) == 1; },
                        10000));
    endBySigterm();
    EXPECT_EQ(rows(QStringLiteral("SELECT Subject, [From], MailFolder FROM Letters ORDER BY [key]"),
                   {"Subject", "From", "MailFolder"}),
              QStringLiteral("Отчёт|box@example.org|Sent;Отчёт|box@example.org|Inbox"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Message FROM Letters WHERE MailFolder='Inbox'"), {"Message"}).trimmed(), body);
    smtp.kill();
    smtp.waitForFinished(5000);
}

class EmailFirstStart : public EmailProgramTest {
protected:
    bool withSettings() const override { return false; }
};

TEST_F(EmailFirstStart, WithoutSettingsTheSettingsDialogComesFirstAndItsEndEndsTheProgram)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        GTEST_SKIP() << "no xwininfo";
    launch();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitFor([this] { return windowShown(QStringLiteral("Параметры")); }, 60000))
        << m_process.readAll().toStdString();
    EXPECT_FALSE(windowShown(QStringLiteral("Почта")));
    QProcess pgrep;
    pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-f"), QStringLiteral("^") + m_bin});
    ASSERT_TRUE(pgrep.waitForFinished(5000));
    qint64 pid = 0;
    for (const QByteArray &line : pgrep.readAllStandardOutput().split('\n'))
        if (line.trimmed().toLongLong() > 0 && QFileInfo(QStringLiteral("/proc/%1/environ").arg(QString::fromLatin1(line.trimmed()))).exists()) {
            QFile env(QStringLiteral("/proc/%1/environ").arg(QString::fromLatin1(line.trimmed())));
            if (env.open(QIODevice::ReadOnly) && env.readAll().contains(m_ready.toLocal8Bit()))
                pid = line.trimmed().toLongLong();
        }
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
    ASSERT_TRUE(m_process.waitForFinished(15000));
    EXPECT_EQ(m_process.exitCode(), 0) << m_process.readAll().toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_ready)) << "no main window was shown";
}

TEST(EmailDesktopEntry, RegistersTheMailtoScheme)
{
    const QString text = QString::fromUtf8(TestEnv::readFile(QStringLiteral(TOVREL_EMAIL_DESKTOP)));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=Email %u\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nMimeType=x-scheme-handler/mailto;\n")));
    if (!QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()) {
        QProcess v;
        v.start(QStringLiteral("desktop-file-validate"), {QStringLiteral(TOVREL_EMAIL_DESKTOP)});
        ASSERT_TRUE(v.waitForFinished(10000));
        EXPECT_EQ(v.exitCode(), 0) << v.readAll().toStdString();
    }
}

} // namespace
