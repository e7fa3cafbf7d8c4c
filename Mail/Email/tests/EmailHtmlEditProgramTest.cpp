// The program under a virtual X server: New opens the composer of an HTML letter, the text
// typed into the body is selected with the keyboard and made bold with the mouse on the bold
// button, and the letter sent to aiosmtpd carries it bold in its HTML part.

#include "Mail/MailDll/formats/MailSettings.h"
#include "Mail/MailDll/formats/PerivoHtml.h"
#include "Mail/MailDll/tests/MailDbFixture.h"
#include "Platform/Core/WinPath.h"
#include "tests/support/Peers.h"
#include "tests/support/ProgramRun.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <unistd.h>

namespace {

using ProgramRun::waitFor;

// The decoded text/html part of a letter (Python's email package does the decoding).
QString htmlPart(const QByteArray &eml)
{
    // The letter goes through a file because the script opens its argument in binary mode, which
    // leaves the decoding to the parser.
    const QString file = TestEnv::writeFile(QStringLiteral("bold.eml"), eml);
    QProcess py;
    // walk also reaches parts nested in multiparts, and get_content undoes both the transfer
    // encoding and the charset. A letter without an HTML part prints nothing, so the result is
    // empty and the test's match fails.
    py.start(Peers::python(), {QStringLiteral("-c"),
                               QStringLiteral("import sys,email,email.policy\n"
                                              "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default)\n"
                                              "for p in m.walk():\n"
                                              " if p.get_content_type()=='text/html': sys.stdout.write(p.get_content())\n"),
                               file});
    py.waitForFinished(20000);
    return QString::fromUtf8(py.readAllStandardOutput());
}

class EmailHtmlEditProgramTest : public MailDb {
protected:
    void SetUp() override
    {
        // A missing tool skips the test before MailDb::SetUp creates anything.
        for (const char *tool : {"xvfb-run", "xdotool", "xwininfo"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << "no " << tool;
        MailDb::SetUp();
    }

    // A null array means that xdotool failed; success without output gives an empty array that
    // isn't null.
    QByteArray xdotool(const QStringList &arguments)
    {
        QByteArray out;
        if (!m_run.onDisplay(QStringLiteral("xdotool"), arguments, &out))
            return {};
        return out.isNull() ? QByteArray("") : out;
    }
    // A missing point arrives as an empty list and fails here. ASSERT leaves just this helper, so
    // the test has to look at HasFatalFailure afterwards.
    void clickAt(const QStringList &point)
    {
        ASSERT_EQ(point.size(), 2);
        xdotool({QStringLiteral("mousemove"), point.at(0), point.at(1), QStringLiteral("click"), QStringLiteral("1")});
    }

    ProgramRun::Run m_run;
};

// Drives the whole path from New to the SMTP server. The account and the settings have to be in
// place before the program starts, and each later step relies on screen points that the program
// writes to its probe files.
TEST_F(EmailHtmlEditProgramTest, SelectedTextMadeBoldGoesOutBold)
{
    // Started first because its port goes into the account row below.
    Peers::SmtpPeer smtp(TestEnv::sourcePath(QStringLiteral("Mail/MailDll/formats/tests/server/smtp_server.py")),
                         {QStringLiteral("--mode"), QStringLiteral("plain")});
    ASSERT_TRUE(smtp.ready()) << smtp.stderrText().toStdString();
    exec({QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], SMTP, SMTPport) VALUES "
                         "('Рабочий', 'box', 'example.org', '127.0.0.1', %1)")
              .arg(smtp.port())});
    // New letters are HTML letters: the settings file where the program finds it.
    PerivoHtml::setSettingsFolder({});
    // The folder is created first, since the settings file may lie in one that doesn't exist yet;
    // writeFile is given the path relative to the test's home.
    const QString ini = WinPath::toNative(MailSettings::iniPath());
    QDir().mkpath(QFileInfo(ini).path());
    TestEnv::writeFile(QDir(TestEnv::home()).relativeFilePath(ini), "[Send]\r\nFormat=1\r\n");

    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TOVREL_TEST_PROBE"), QStringLiteral("1"));
    ASSERT_TRUE(m_run.start(QStringLiteral(TOVREL_EMAIL_PROGRAM), {}, extra));
    const QString ready = m_run.readyFile();
    // Ends early if the process dies, and the size check that follows then prints the program's
    // output.
    ASSERT_TRUE(waitFor([&] { return m_run.readyLines().size() >= 2 || m_run.process().state() != QProcess::Running; },
                        60000));
    ASSERT_GE(m_run.readyLines().size(), 2) << m_run.process().readAll().toStdString();
    const qint64 pid = m_run.readyLines().at(0).toLongLong();
    // Compares the whole first word, so "New" can't match a longer name. "Bold 300 120" gives
    // {"300", "120"}, and a name not found gives an empty list.
    const auto pointIn = [](const QStringList &lines, const QString &name) {
        for (const QString &line : lines)
            if (line.section(u' ', 0, 0) == name)
                return line.split(u' ').mid(1);
        return QStringList();
    };
    clickAt(pointIn(m_run.readyLines(), QStringLiteral("New")));
    if (HasFatalFailure())
        return;

    QStringList points;
    // points keeps the last snapshot of the composer's probe file and is used for all the clicks
    // below; the Bold entry shows that the toolbar's points are there.
    ASSERT_TRUE(waitFor([&] {
        points = QString::fromUtf8(TestEnv::readFile(ready + QStringLiteral(".frmLetter"))).split(u'\n', Qt::SkipEmptyParts);
        return !pointIn(points, QStringLiteral("Bold")).isEmpty();
    }, 20000)) << m_run.process().readAll().toStdString();
    QByteArray window;
    ASSERT_TRUE(waitFor([&] {
        // The search can print several window ids, one per line; it is repeated until there is at
        // least one, and the last is used.
        return !(window = xdotool({"search", "--name", QStringLiteral("Редактирование письма")}).trimmed()).isEmpty();
    }, 10000));
    // xdotool sends its keystrokes to the focused window, so the composer needs the focus before
    // anything is typed; --sync waits until it has it.
    xdotool({"windowfocus", "--sync", QString::fromLatin1(window.split('\n').last())});
    // The click puts the caret into the field, and the 20 ms delay spaces out the keystrokes.
    const auto typeInto = [&](const QString &field, const QString &text) {
        clickAt(pointIn(points, field));
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    };
    typeInto(QStringLiteral("txtTO"), QStringLiteral("ivan@example.net"));
    typeInto(QStringLiteral("txtSubject"), QStringLiteral("Bold"));
    // The body is filled last, so the focus is still there and ctrl+a selects its text rather than
    // the subject. Bold then applies to that selection.
    typeInto(QStringLiteral("DHTMLEdit1"), QStringLiteral("Strong words"));
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    clickAt(pointIn(points, QStringLiteral("Bold")));
    clickAt(pointIn(points, QStringLiteral("Send")));
    // Stops here if a click inside one of the helpers had no point, rather than waiting 30 seconds
    // for a letter that wasn't sent.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitFor([&] { return smtp.received() > 0; }, 30000)) << m_run.process().readAll().toStdString();

    const QByteArray letter = smtp.letter(1);
    const QString html = htmlPart(letter);
    // Accepts a b tag or a font-weight of bold or 600 to 900, followed by further opening tags but
    // no closing tag before the words. So "<span style="font-weight:700;">Strong words" matches,
    // while "<b></b>Strong words" doesn't.
    static const QRegularExpression bold(
        QStringLiteral("(<b>|font-weight:\\s*(700|bold|[6-9]00))[^<]*(<[^/][^>]*>)*Strong words"),
        QRegularExpression::CaseInsensitiveOption);
    EXPECT_TRUE(html.contains(bold)) << letter.toStdString();
    ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
    EXPECT_TRUE(m_run.process().waitForFinished(30000));
}

} // namespace
