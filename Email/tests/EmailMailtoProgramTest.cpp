// A "mailto:" link for a running Email: the link's handover over the user's local socket, and
// the program itself under a virtual X server, where xdg-email (with the test's own desktop
// file as the link handler) starts a second Email that hands the link over and ends, and the
// running Email opens a composer on it; a composer holding typed text keeps it when the next
// link comes. An Email started on a link shows its composers and never its main window, and
// ends when the last of them closes.

#include "Email/EmailInstance.h"
#include "Perivo/mmDialog/mmDialog.h"
#include "Email/tests/EmailProgramFixture.h"
#include "tests/support/SessionBus.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QStandardPaths>
#include <QThread>

#include <future>

namespace {

using ProgramRun::waitFor;

TEST(EmailInstance, RequestLines)
{
    const struct {
        QByteArray line;
        const char *commandLine;  // nullptr: not understood
    } cases[] = {
        {"mailto mailto:a@b?subject=S\n", "mailto:a@b?subject=S"},
        {"mailto mailto:Иван <i@x.org>\r\n", "mailto:Иван <i@x.org>"},
        {"mailto \n", ""},
        {"quit\n", nullptr},
        {"mailto:a@b\n", nullptr},
        {"moved C:\\P\\a\tC:\\P\\b\n", nullptr},  // a rename comes on the bus
    };
    for (const auto &c : cases) {
        QString got;
        EXPECT_EQ(EmailInstance::parseRequest(c.line, got), c.commandLine != nullptr) << c.line.constData();
        EXPECT_EQ(got, QString::fromUtf8(c.commandLine ? c.commandLine : "")) << c.line.constData();
    }
}

TEST(EmailInstance, TheRunningCopyTakesTheLinkAndASecondCannotListen)
{
    EXPECT_FALSE(EmailInstance::handOver(QStringLiteral("mailto:a@b"), 500)) << "nobody runs";
    // A socket left behind by an Email that ended does not keep the next one from listening.
    {
        QLocalServer dead;
        ASSERT_TRUE(dead.listen(EmailInstance::serviceName()));
        dead.close();
        QFile(EmailInstance::serviceName()).open(QIODevice::WriteOnly);
    }
    EmailInstance running;
    ASSERT_TRUE(running.listen());
    EmailInstance second;
    EXPECT_FALSE(second.listen());
    QStringList got;
    QObject::connect(&running, &EmailInstance::commandLineReceived, [&got](const QString &line) { got << line; });
    auto sent = std::async(std::launch::async, [] {
        return EmailInstance::handOver(QStringLiteral("mailto:a@b?subject=Тема\nquit"), 5000);
    });
    QElapsedTimer t;
    t.start();
    while (sent.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready && t.elapsed() < 10000)
        QCoreApplication::processEvents();
    ASSERT_TRUE(sent.get());
    waitFor([&got] {
        QCoreApplication::processEvents();
        return !got.isEmpty();
    }, 5000);
    QCoreApplication::processEvents();
    ASSERT_EQ(got.size(), 1) << "a line break in the link does not make a second request";
    EXPECT_EQ(got.first(), QStringLiteral("mailto:a@b?subject=Тема quit"));
}

class EmailMailtoProgram : public EmailProgram {
protected:
    void SetUp() override
    {
        EmailProgram::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The test's own handler of "mailto:" links, as the installed desktop file names it.
        const QString data = qEnvironmentVariable("XDG_DATA_HOME");
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        QDir().mkpath(data + QStringLiteral("/applications"));
        QFile desktop(data + QStringLiteral("/applications/tovrel-email-test.desktop"));
        ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
        desktop.write("[Desktop Entry]\nType=Application\nName=Email\nExec=" + program().toUtf8() +
                      " %u\nMimeType=x-scheme-handler/mailto;\n");
        desktop.close();
        QFile mimeapps(config + QStringLiteral("/mimeapps.list"));
        ASSERT_TRUE(mimeapps.open(QIODevice::WriteOnly));
        mimeapps.write("[Default Applications]\nx-scheme-handler/mailto=tovrel-email-test.desktop\n");
    }

    // A link followed as the desktop follows it; true when the handler ended well in time.
    bool follow(const QString &link)
    {
        QElapsedTimer t;
        t.start();
        const bool ok = QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty()
                            ? m_run.onDisplay(program(), {link})
                            : m_run.onDisplay(QStringLiteral("xdg-email"), {link});
        EXPECT_LT(t.elapsed(), 8000) << "the second Email ends at once";
        return ok;
    }

    // The composers the running Email shows: "To<tab>Subject<tab>text" each.
    QStringList composers() const
    {
        return QString::fromUtf8(TestEnv::readFile(m_run.readyFile() + QStringLiteral(".composers")))
            .split(u'\n', Qt::SkipEmptyParts);
    }
};

TEST_F(EmailMailtoProgram, ALinkGoesToTheRunningEmailAndNeverOverwritesTheLetterBeingWritten)
{
    // The main window's ready line comes once it listens.
    ASSERT_TRUE(start());
    ASSERT_TRUE(follow(QStringLiteral("mailto:a@b?subject=S")));
    ASSERT_TRUE(waitFor([this] { return composers().size() == 1; }, 20000)) << output();
    EXPECT_EQ(composers().first(), QStringLiteral("a@b\tS\t"));
    EXPECT_TRUE(m_run.programPid() > 0);

    // The user writes in it.
    Composer composer;
    ASSERT_TRUE(waitForComposer(composer));
    const QStringList body = probePoint(composer.points, QStringLiteral("DHTMLEdit1"));
    ASSERT_EQ(body.size(), 2);
    typeInto(body, QStringLiteral("Draft text"));

    // The next link opens a composer of its own; the first keeps its letter.
    ASSERT_TRUE(follow(QStringLiteral("mailto:c@d")));
    ASSERT_TRUE(waitFor([this] { return composers().size() == 2; }, 20000)) << composers().join(u'|').toStdString();
    EXPECT_EQ(composers().at(0), QStringLiteral("a@b\tS\tDraft text"));
    EXPECT_EQ(composers().at(1), QStringLiteral("c@d\t\t"));
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters")), 0) << "nothing is stored on the user's behalf";
}

TEST_F(EmailMailtoProgram, AnEmailStartedOnALinkShowsOnlyItsComposersAndEndsOnSigterm)
{
    ASSERT_TRUE(start({QStringLiteral("mailto:a@b?subject=S")}));
    Composer composer;
    ASSERT_TRUE(waitForComposer(composer)) << output();
    EXPECT_TRUE(m_run.visibleWindow(QStringLiteral("Почта")).isEmpty()) << m_run.windowTitles().toStdString();

    // A second Email on a link hands it over and ends; the first shows one more composer only.
    ASSERT_TRUE(typeInto(probePoint(composer.points, QStringLiteral("DHTMLEdit1")), QStringLiteral("Draft")));
    ASSERT_TRUE(follow(QStringLiteral("mailto:c@d")));
    ASSERT_TRUE(waitFor([this] { return composers().size() == 2; }, 20000)) << composers().join(u'|').toStdString();
    EXPECT_EQ(composers().at(1), QStringLiteral("c@d\t\t"));
    QThread::msleep(500);
    EXPECT_TRUE(m_run.visibleWindow(QStringLiteral("Почта")).isEmpty()) << m_run.windowTitles().toStdString();
    EXPECT_FALSE(m_run.visibleWindow(QStringLiteral("Редактирование письма")).isEmpty());

    ASSERT_TRUE(endBySigterm());
    EXPECT_TRUE(endedWell());
    EXPECT_TRUE(QFileInfo::exists(m_projects + QStringLiteral("/Email~.mdb"))) << "the main window's close ran";
}

// Email started again without a link (the shell's Alt+E) while one runs on the same home hands
// over to the running one and ends: the running Email shows its main window, and no second one
// opens the database.
TEST_F(EmailMailtoProgram, ASecondEmailWithoutALinkShowsTheRunningOnesMainWindowAndEnds)
{
    ASSERT_TRUE(start({QStringLiteral("mailto:a@b?subject=S")}));
    Composer composer;
    ASSERT_TRUE(waitForComposer(composer)) << output();
    ASSERT_TRUE(m_run.visibleWindow(QStringLiteral("Почта")).isEmpty()) << m_run.windowTitles().toStdString();
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(m_run.onDisplay(program(), {})) << "the second Email ends well";
    EXPECT_LT(t.elapsed(), 8000) << "the second Email ends at once";
    EXPECT_TRUE(waitFor([this] { return !m_run.visibleWindow(QStringLiteral("Почта")).isEmpty(); }, 20000))
        << m_run.windowTitles().toStdString();
    EXPECT_FALSE(m_run.visibleWindow(QStringLiteral("Редактирование письма")).isEmpty()) << "its composer stays";
    ASSERT_TRUE(endBySigterm());
    EXPECT_TRUE(endedWell());
}

// A project the shell renamed while Email shows it: told over Email's socket, the window takes the
// new name into its project box and lists the project's letters under it.
TEST_F(EmailMailtoProgram, TheMainWindowFollowsAProjectTheShellRenamed)
{
    QDir(m_projects).mkpath(QStringLiteral("Сад"));
    const QString garden = WinPath::fromNative(m_projects + QStringLiteral("/Сад"));
    for (const char *key : {"CurrentProject", "Path1"})
        QuentaSettings::IniWrite(QStringLiteral("Path"), QLatin1String(key), garden);
    addLetters(2);
    exec({QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (1, 0, 'Проекты\\Сад')")});
    SessionBus bus;
    if (!bus.start())
        GTEST_SKIP() << "no dbus-daemon";
    mmDialog::setBusAddress(bus.address());
    ASSERT_TRUE(start());
    ASSERT_EQ(readyLines().at(1), QStringLiteral("Всего сообщений: 1"));
    ASSERT_EQ(probeValue(readyLines(), QStringLiteral("txtPrj")), QStringLiteral("Проекты\\Сад"));

    // The shell's rename: the folder, the links, then the word on the bus.
    ASSERT_TRUE(QDir(m_projects).rename(QStringLiteral("Сад"), QStringLiteral("Огород")));
    exec({QStringLiteral("UPDATE Projects SET Project='Проекты\\Огород'")});
    announceFolderMoved(QStringLiteral("Проекты\\Сад"), QStringLiteral("Проекты\\Огород"), false, false);
    EXPECT_TRUE(waitFor([this] { return probeValue(readyLines(), QStringLiteral("txtPrj")) == QStringLiteral("Проекты\\Огород"); },
                        20000))
        << readyLines().join(u'|').toStdString();
    EXPECT_EQ(readyLines().value(1), QStringLiteral("Всего сообщений: 1"));
    ASSERT_TRUE(endBySigterm());
    EXPECT_TRUE(endedWell());
    mmDialog::setBusAddress({});
}

TEST_F(EmailMailtoProgram, AnEmailStartedOnALinkKeepsItsComposerAfterTheSendAndEndsWhenItCloses)
{
    ASSERT_TRUE(sendThroughSmtp());
    m_run.setWindowManager(QStringLiteral("openbox"));
    ASSERT_TRUE(start({QStringLiteral("mailto:ivan@example.net?subject=Report")}));
    Composer composer;
    ASSERT_TRUE(waitForComposer(composer)) << output();
    EXPECT_TRUE(m_run.visibleWindow(QStringLiteral("Почта")).isEmpty()) << m_run.windowTitles().toStdString();
    // The points where the window manager has placed the window.
    QThread::msleep(500);
    composer.points = probeLines(QStringLiteral("frmLetter"));
    ASSERT_TRUE(typeInto(probePoint(composer.points, QStringLiteral("DHTMLEdit1")), QStringLiteral("Hello")));
    ASSERT_TRUE(click(probePoint(composer.points, QStringLiteral("Send"))));
    ASSERT_TRUE(waitFor([&] { return smtp().received() > 0; }, 30000)) << output();
    // The composer stays, saying the letter went out; the letter is in "Sent".
    EXPECT_TRUE(waitFor([&] { return probeValue(probeLines(QStringLiteral("frmLetter")), QStringLiteral("Status")) == u"Письмо отправлено"; },
                        20000))
        << probeLines(QStringLiteral("frmLetter")).join(u'|').toStdString();
    EXPECT_EQ(m_process.state(), QProcess::Running);
    EXPECT_FALSE(m_run.visibleWindow(QStringLiteral("Редактирование письма")).isEmpty()) << m_run.windowTitles().toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT MailFolder FROM Letters"), {"MailFolder"}), u"Sent");
    // Its close ends the program.
    ASSERT_TRUE(keys({QStringLiteral("alt+F4")}));
    ASSERT_TRUE(m_process.waitForFinished(30000)) << "Email stays after its composer: " << m_run.windowTitles().toStdString();
    EXPECT_TRUE(endedWell());
    EXPECT_TRUE(QFileInfo::exists(m_projects + QStringLiteral("/Email~.mdb"))) << "the main window's close ran";
}

} // namespace
