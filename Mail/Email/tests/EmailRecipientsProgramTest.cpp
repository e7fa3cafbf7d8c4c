// The program under a virtual X server: New opens the composer, "Кому" opens the address
// book's recipient picker, the one person of the book is picked with the mouse and OK, and the
// letter sent to aiosmtpd carries him as "\"Name\"<address>".

#include "Lomdex/cAddressbook.h"
#include "Mail/MailDll/tests/MailDbFixture.h"
#include "tests/support/Peers.h"
#include "tests/support/ProgramRun.h"

#include <QJsonArray>
#include <QMap>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace {

using ProgramRun::waitFor;

// Fixture that pairs a seeded address book on disk with the program running on its own X display.
// The test drives the program from outside, through xdotool and the files the program writes, and
// reads results from the mail database and the SMTP peer.
class EmailRecipientsProgramTest : public MailDb {
protected:
    // The address book is filled here, before the program is started, so the picker finds one
    // person with one e-mail address.
    void SetUp() override
    {
        // GTEST_SKIP leaves SetUp at once, so without the X tools neither the mail database nor
        // the address book is prepared.
        if (const QString tool = ProgramRun::missingXTool(); !tool.isEmpty())
            GTEST_SKIP() << "no " << tool.toStdString();
        MailDb::SetUp();
        cAddressbook book;
        const QString path = book.GetDatabasename();
        book.CorrectDB(path);
        Dao::Database db = Dao::DBEngine::OpenDatabase(path);
        db.Execute(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES ('Иванов Иван')"));
        db.Execute(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES ('ivan@example.org', 2)"));
        // Ties the address to the person by literal keys: both inserts above must have received
        // number 1, which holds for tables that were empty before. Another row inserted earlier
        // would make this link point at the wrong record.
        db.Execute(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID], OwnerType) VALUES (1, 1, 0)"));
        db.Close();
    }

    // Keeps failure and silence apart: a null array means the command could not be run
    // successfully, while a command that printed nothing gives an empty array that is not null.
    QByteArray xdotool(const QStringList &arguments)
    {
        QByteArray out;
        if (!m_run.onDisplay(QStringLiteral("xdotool"), arguments, &out))
            return {};
        return out.isNull() ? QByteArray("") : out;
    }
    void click(int x, int y)
    {
        xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
                 QStringLiteral("1")});
    }
    // The newest window of a title, waited for.
    QString window(const QString &title)
    {
        // xdotool search prints one window id per line. Trimming drops the final line break,
        // without which the last element of the split would be empty. On a timeout id stays empty
        // and so does the returned string, which callers have to check.
        QByteArray id;
        waitFor([&] { return !(id = xdotool({QStringLiteral("search"), QStringLiteral("--name"), title}).trimmed()).isEmpty(); },
                20000);
        return QString::fromLatin1(id.split('\n').last());
    }
    // The probe's points by name ("name x y" lines of a ready file).
    static QStringList point(const QString &file, const QString &name)
    {
        // The file is read again on each call, so the function can be polled while the program is
        // still writing. A line "cmdTo 120 45" yields the list 120, 45; an absent name yields an
        // empty list, hence the size checks before the elements are used.
        for (const QString &line : QString::fromUtf8(TestEnv::readFile(file)).split(u'\n', Qt::SkipEmptyParts))
            if (line.section(u' ', 0, 0) == name)
                return line.split(u' ').mid(1);
        return {};
    }

    ProgramRun::Run m_run;
};

TEST_F(EmailRecipientsProgramTest, ToButtonPicksAPersonOfTheAddressBook)
{
    Peers::SmtpPeer smtp(TestEnv::sourcePath(QStringLiteral("Mail/MailDll/formats/tests/server/smtp_server.py")),
                         {QStringLiteral("--mode"), QStringLiteral("plain")});
    ASSERT_TRUE(smtp.ready()) << smtp.stderrText().toStdString();
    // The account row carries the port the SMTP peer is listening on, so it has to be written
    // after the peer is ready and before the program starts.
    exec({QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], SMTP, SMTPport) VALUES "
                         "('Рабочий', 'box', 'example.org', '127.0.0.1', %1)")
              .arg(smtp.port())});
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TOVREL_TEST_PROBE"), QStringLiteral("1"));
    ASSERT_TRUE(m_run.start(QStringLiteral(TOVREL_EMAIL_PROGRAM), {}, extra));
    QProcess &process = m_run.process();
    const QString ready = m_run.readyFile();
    // The wait also ends when the process is no longer running, so an early crash shows up in the
    // button check below and not after a full minute. The first ready line is the process id, used
    // at the end of the test; the button lines come in addition to it.
    ASSERT_TRUE(waitFor([&] { return m_run.readyLines().size() >= 2 || process.state() != QProcess::Running; }, 60000));
    QStringList newButton;
    for (const QString &line : m_run.readyLines())
        if (line.startsWith(QStringLiteral("New ")))
            newButton = line.split(u' ').mid(1);
    ASSERT_EQ(newButton.size(), 2) << m_run.readyLines().join(u'\n').toStdString();
    click(newButton.at(0).toInt(), newButton.at(1).toInt());

    const QString probe = ready + QStringLiteral(".frmLetter");
    ASSERT_TRUE(waitFor([&] { return point(probe, QStringLiteral("cmdTo")).size() == 2; }, 20000))
        << process.readAll().toStdString();
    const QString composer = window(QStringLiteral("Редактирование письма"));
    ASSERT_FALSE(composer.isEmpty());
    // Typed keys go to the window holding the focus, so the composer is focused first; the click
    // on txtSubject then puts the cursor into the field before the text is typed.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), composer});
    const QStringList subject = point(probe, QStringLiteral("txtSubject"));
    ASSERT_EQ(subject.size(), 2);
    click(subject.at(0).toInt(), subject.at(1).toInt());
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("Picked")});
    const QStringList to = point(probe, QStringLiteral("cmdTo"));
    click(to.at(0).toInt(), to.at(1).toInt());

    // The picker: ">>" takes every listed person, then OK. Its places follow its layout from
    // the client size (twips, 15 a pixel on the virtual screen).
    const QString picker = window(QStringLiteral("Выбор получателей"));
    ASSERT_FALSE(picker.isEmpty()) << process.readAll().toStdString();
    QMap<QString, int> geometry;
    // Turns lines such as WIDTH=600 into map entries and skips those without a name before the
    // equals sign. The map is cleared on each attempt so values of a failed query don't survive,
    // and a width above zero ends the wait.
    ASSERT_TRUE(waitFor([&] {
        geometry.clear();
        for (const QByteArray &line :
             xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), picker}).split('\n'))
            if (const int eq = line.indexOf('='); eq > 0)
                geometry.insert(QString::fromLatin1(line.left(eq)), line.mid(eq + 1).toInt());
        return geometry.value(QStringLiteral("WIDTH")) > 0;
    }, 10000));
    const double tw = 15;
    const double sw = geometry.value(QStringLiteral("WIDTH")) * tw, sh = geometry.value(QStringLiteral("HEIGHT")) * tw;
    // The two lists share what remains beside the 555 wide button column. For a client width of
    // 600 pixels sw is 9000, half is 4192.5 and buttonsLeft is 4282.5, so the click below lands
    // 304 pixels from the window's left edge and 178 from its top.
    const double half = (sw - 555 - 60) / 2, buttonsLeft = 60 + half + 30;
    const int x0 = geometry.value(QStringLiteral("X")), y0 = geometry.value(QStringLiteral("Y"));
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), picker});
    QThread::msleep(500);
    click(x0 + int((buttonsLeft + 555 / 2.0) / tw), y0 + int((2490 + 375 / 2.0) / tw));
    // The second list takes the height left over by the fixed rows. For 400 pixels sh is 6000,
    // lv2h is 3840 and okTop is 5625; the terms always reduce to sh minus 375, the height of the
    // button. The click is then 387 pixels down.
    const double lv2h = sh - 1110 - 375 - 120 - 315 - 240;
    const double okTop = 1110 + lv2h + 180 + 315 + 180;
    // Cancel is placed from the right and OK to the left of it. With the 600 pixel width
    // cancelLeft is 7905 and okLeft 6690, which puts the click at 482 pixels.
    const double cancelLeft = buttonsLeft + 555 + half - 1095 - 30, okLeft = cancelLeft - 1095 - 120;
    QThread::msleep(500);
    click(x0 + int((okLeft + 1095 / 2.0) / tw), y0 + int((okTop + 375 / 2.0) / tw));
    // A mouse click reports nothing about what it hit, so the disappearance of the picker's window
    // is the evidence that the computed OK position was right.
    ASSERT_TRUE(waitFor([&] { return !m_run.windowShown(QStringLiteral("Выбор получателей")); }, 10000))
        << "the picker's rows or buttons could not be driven";

    // The focus is handed back to the composer before its Send button is looked up and clicked.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), composer});
    const QStringList send = point(probe, QStringLiteral("Send"));
    ASSERT_EQ(send.size(), 2);
    click(send.at(0).toInt(), send.at(1).toInt());
    ASSERT_TRUE(waitFor([&] { return smtp.received() > 0; }, 30000)) << process.readAll().toStdString();
    // The envelope holds the bare address, whereas the stored letter checked below holds the
    // quoted name together with the address.
    EXPECT_EQ(smtp.envelope(1).value(QStringLiteral("to")).toArray().first().toString(), QStringLiteral("ivan@example.org"));
    // Polled because the server can have the letter before the program has recorded it in Sent.
    EXPECT_TRUE(waitFor([&] { return count(QStringLiteral("SELECT key FROM Letters WHERE MailFolder=\"Sent\"")) == 1; }, 10000));
    EXPECT_EQ(rows(QStringLiteral("SELECT [To] FROM Letters"), {"To"}), QStringLiteral("\"Иванов Иван\"<ivan@example.org>"));
    ::kill(pid_t(m_run.readyLines().at(0).toLongLong()), SIGTERM);
    // The signal went to the process id from the ready file; this waits for the process that m_run
    // started to end as well.
    process.waitForFinished(30000);
}

} // namespace
