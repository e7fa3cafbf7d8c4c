// mmDialog over a session bus of the test's own: a call starts the letter manager (by the bus's
// service file, or without one by starting the program beside the caller) and opens its two
// panels on the places asked, the right one first; under a virtual X server a letter shown that
// way is moved into the pack beside its project with the mouse and F6.

#include "Perivo/mmDialog/SorvikBus.h"
#include "Perivo/mmDialog/mmDialog.h"
#include "Sorvik/tests/SorvikFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/UserInput.h"
#include "Perivo/windows/PerivoWindows.h"
#include "Perivo/windows/frmPackProp.h"
#include "Platform/Forms/PlainControls.h"

#include <QStandardPaths>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>

namespace {

using ProgramRun::waitFor;

class SorvikBusTest : public SorvikDb {
protected:
    void SetUp() override
    {
        SorvikDb::SetUp();
        m_services = TestEnv::makeDir(QStringLiteral("services"));
        const QString config = TestEnv::writeFile(
            QStringLiteral("bus.conf"),
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
            "<servicedir>" + m_services.toUtf8() + "</servicedir>"
            "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
            "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        m_ready = QDir(TestEnv::home()).filePath(QStringLiteral("sorvik.ready"));
        // What the bus hands to the program it starts.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("TOVREL_READY_FILE", m_ready.toUtf8());
        qputenv("TOVREL_TEST_PROBE", "1");
        m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                                    QStringLiteral("--print-address")});
        ASSERT_TRUE(m_bus.waitForStarted(10000) && m_bus.waitForReadyRead(10000)) << "dbus-daemon did not start";
        m_address = m_bus.readLine().trimmed();
        m_connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromUtf8(m_address), QStringLiteral("sorvik-test")));
        ASSERT_TRUE(m_connection->isConnected());
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address);
        mmDialog::setBusAddress(QString::fromUtf8(m_address));
        mmDialog::setProgram(QStringLiteral(TOVREL_SORVIK_PROGRAM));
    }

    void TearDown() override
    {
        if (m_connection) {
            const QDBusReply<uint> pid = m_connection->interface()->servicePid(SorvikBus::service());
            if (pid.isValid())
                ::kill(pid_t(pid.value()), SIGTERM);
            waitFor([this] { return !m_connection->interface()->isServiceRegistered(SorvikBus::service()); }, 10000);
            m_connection.reset();
            QDBusConnection::disconnectFromBus(QStringLiteral("sorvik-test"));
        }
        m_bus.terminate();
        m_bus.waitForFinished(5000);
        for (const char *v : {"TOVREL_READY_FILE", "TOVREL_TEST_PROBE", "DBUS_SESSION_BUS_ADDRESS"})
            qunsetenv(v);
    }

    QStringList readyLines() const
    {
        QFile f(m_ready);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QString m_services, m_ready;
    QByteArray m_address;
    QProcess m_bus;
    std::unique_ptr<QDBusConnection> m_connection;
};

TEST_F(SorvikBusTest, ACallStartsTheLetterManagerAndOpensBothPlaces)
{
    const QString project = QStringLiteral("Проекты\\Клиент");

    // No service file: the client starts the program itself.
    mmDialog d;
    ASSERT_TRUE(d.FromCurPrjtoPack(project, mmDialog::InsPrj, 1)) << d.lastError().toStdString();
    ASSERT_TRUE(waitFor([this] { return readyLines().size() >= 4; }, 20000));
    EXPECT_EQ(readyLines().at(1), QStringLiteral("Сорвик [Проекты\\Клиент]"));
    EXPECT_TRUE(readyLines().contains(QStringLiteral("panel 0 1 0 ") + project));
    EXPECT_TRUE(readyLines().contains(QStringLiteral("panel 1 1 1 ") + project));

    // A second member goes to the same process and replaces both places.
    const qint64 pid = readyLines().at(0).toLongLong();
    QFile::remove(m_ready);
    mmDialog e;
    e.Right_rProject = project;
    e.Right_tRoot = mmDialog::InsPrj;
    ASSERT_TRUE(e.Show()) << e.lastError().toStdString();
    ASSERT_TRUE(waitFor([this] { return readyLines().size() >= 4; }, 20000));
    EXPECT_EQ(readyLines().at(0).toLongLong(), pid);
    EXPECT_TRUE(readyLines().contains(QStringLiteral("panel 0 0 0 ")));
    EXPECT_TRUE(readyLines().contains(QStringLiteral("panel 1 1 0 ") + project));

    // SIGTERM ends it; then the bus's service file starts it for the next call.
    ::kill(pid_t(pid), SIGTERM);
    ASSERT_TRUE(waitFor([this] { return !m_connection->interface()->isServiceRegistered(SorvikBus::service()); }, 10000));
    QFile::copy(QStringLiteral(TOVREL_SORVIK_SERVICE_FILE), QDir(m_services).filePath(QStringLiteral("org.tovrel.Sorvik.service")));
    m_connection->call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReloadConfig")));
    mmDialog::setProgram(QStringLiteral("/nonexistent/Sorvik"));
    QFile::remove(m_ready);
    mmDialog f;
    ASSERT_TRUE(f.FromNotSortedtoPack(project, mmDialog::InsPrj, 2)) << f.lastError().toStdString();
    ASSERT_TRUE(waitFor([this] { return readyLines().size() >= 4; }, 20000));
    EXPECT_NE(readyLines().at(0).toLongLong(), pid);
    EXPECT_TRUE(readyLines().contains(QStringLiteral("panel 0 0 0 ")));
    EXPECT_TRUE(readyLines().contains(QStringLiteral("panel 1 1 2 ") + project));
}

// A place another program names is one of the panels' own roots or under one: any other is
// refused with an error and the panels stay where they are.
TEST_F(SorvikBusTest, APlaceOutsideTheProjectsRootAndTheArchiveIsRefused)
{
    const QString project = QStringLiteral("Проекты\\Клиент");
    mmDialog first;
    ASSERT_TRUE(first.FromCurPrjtoPack(project, mmDialog::InsPrj, 1)) << first.lastError().toStdString();
    ASSERT_TRUE(waitFor([this] { return readyLines().size() >= 4; }, 20000));
    const struct {
        const char *what;
        QString place;
        int root;
    } cases[] = {
        {"up out of the roots", QStringLiteral("..\\.."), mmDialog::InsPrj},
        {"up out from inside", QStringLiteral("Проекты\\..\\..\\etc"), mmDialog::InsPrj},
        {"into another root than named", QStringLiteral("Проекты\\..\\Архив"), mmDialog::InsPrj},
        {"a Windows path", QStringLiteral("C:\\Windows"), mmDialog::InsPrj},
        {"a native path", QStringLiteral("/etc"), mmDialog::InsArc},
        {"no root of that number", project, 7},
        {"a negative root", project, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(m_ready);
        mmDialog d;
        EXPECT_FALSE(d.FromCurPrjtoPack(c.place, mmDialog::RootType(c.root), 1));
        EXPECT_TRUE(d.lastError().contains(QStringLiteral("вне папки проектов"))) << d.lastError().toStdString();
        mmDialog e;
        e.Left_rProject = c.place;
        e.Left_tRoot = mmDialog::RootType(c.root);
        EXPECT_FALSE(e.Show());
        mmDialog f;
        EXPECT_FALSE(f.FromNotSortedtoPack(c.place, mmDialog::RootType(c.root), 1));
        EXPECT_TRUE(readyLines().isEmpty()) << "no panel moved";
    }
    mmDialog again;
    EXPECT_TRUE(again.FromCurPrjtoPack(project, mmDialog::InsPrj, 1)) << again.lastError().toStdString();
}

TEST_F(SorvikBusTest, ALetterShownBesideItsProjectsPackIsMovedIntoIt)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "no xvfb-run";
    ProgramRun::Run run;
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TOVREL_TEST_PROBE"), QStringLiteral("1"));
    ASSERT_TRUE(run.start(QStringLiteral(TOVREL_SORVIK_PROGRAM), {QStringLiteral("--server")}, extra));
    ASSERT_TRUE(waitFor([this] { return m_connection->interface()->isServiceRegistered(SorvikBus::service()); }, 30000));
    const QString project = QStringLiteral("Проекты\\Клиент");
    mmDialog d;
    ASSERT_TRUE(d.FromCurPrjtoPack(project, mmDialog::InsPrj, 1)) << d.lastError().toStdString();
    ASSERT_TRUE(waitFor([&run] { return run.readyLines().contains(QStringLiteral("panel 1 1 1 Проекты\\Клиент")); }, 20000));
    EXPECT_TRUE(run.windowShown(QStringLiteral("Сорвик [Проекты\\Клиент]")));

    // The pack on the right lists its letter; the letter s1 (key 1) of the project on the left.
    QString at;
    for (const QString &line : run.readyLines())
        if (line.startsWith(QStringLiteral("item 0 ")) && line.endsWith(QStringLiteral(" s1")) && at.isEmpty())
            at = line;
    ASSERT_FALSE(at.isEmpty()) << run.readyLines().join(u'\n').toStdString();
    const QStringList words = at.split(u' ');
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), words.at(2), words.at(3),
                                                          QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("F6")}));
    EXPECT_TRUE(waitFor([this] { return count(QStringLiteral("SELECT * FROM PackItems WHERE Pack_N=1 AND Msg_N=1")) == 1; }, 20000));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Projects WHERE ObjType=0 AND [Obj ID]=1")), 0);
    run.stop();
}

// A pack made for a project (as the shell's new-object chooser makes one) shows in the letter
// manager beside that project: the pack on the right, the project's folder on the left.
TEST_F(SorvikBusTest, ANewPackShowsBesideTheProjectItWasMadeFor)
{
    PerivoWindows::registerWindows();
    Perivo::setLetterManager(showPackInLetterManager);
    const TestEnv::RealWindow real(QStringLiteral("frmPackProp"), [](QWidget &top) {
        auto &w = static_cast<PerivoWindows::frmPackProp &>(top);
        UserInput::click(w.txtName, w.txtName->rect().center());
        UserInput::type(QStringLiteral("Новая"));
        UserInput::key(Qt::Key_Return);
    });
    const QString project = QStringLiteral("Проекты\\Клиент");
    const qint32 n = p.NewPack(nullptr, project);
    Perivo::setLetterManager({});
    ASSERT_GT(n, 0);
    const QString right = QStringLiteral("panel 1 1 %1 ").arg(n) + project;
    EXPECT_TRUE(waitFor([&] { return readyLines().contains(right); }, 20000)) << readyLines().join(u'|').toStdString();
    EXPECT_TRUE(readyLines().contains(QStringLiteral("panel 0 1 0 ") + project)) << readyLines().join(u'|').toStdString();
}

// A project renamed elsewhere (the shell renames the folder, the mail database follows and the
// move is announced on the bus):
// the letter manager's panels on it, and on a pack inside it, move to the new name and list its
// letters again.
TEST_F(SorvikBusTest, PanelsFollowAProjectRenamedElsewhere)
{
    const QString project = QStringLiteral("Проекты\\Клиент");
    mmDialog d;
    ASSERT_TRUE(d.FromCurPrjtoPack(project, mmDialog::InsPrj, 1)) << d.lastError().toStdString();
    ASSERT_TRUE(waitFor([&] { return readyLines().contains(QStringLiteral("panel 1 1 1 ") + project); }, 20000));
    QFile::remove(m_ready);

    ASSERT_TRUE(QDir(m_projects).rename(QStringLiteral("Клиент"), QStringLiteral("Сад")));
    p.FolderMoved(project, QStringLiteral("Проекты\\Сад"), false, false);
    // What the shell's start-up has the mail library announce after it followed the move.
    announceFolderMoved(project, QStringLiteral("Проекты\\Сад"), false, false);
    ASSERT_TRUE(waitFor([&] { return readyLines().contains(QStringLiteral("panel 0 1 0 Проекты\\Сад")); }, 20000))
        << readyLines().join(u'|').toStdString();
    const QStringList lines = readyLines();
    EXPECT_EQ(lines.value(1), QStringLiteral("Сорвик [Проекты\\Сад]"));
    EXPECT_TRUE(lines.contains(QStringLiteral("panel 1 1 1 Проекты\\Сад"))) << lines.join(u'|').toStdString();
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const QString &l) {
        return l.startsWith(QStringLiteral("item 0 ")) && l.endsWith(QStringLiteral(" s1"));
    })) << lines.join(u'|').toStdString();
}

} // namespace

TEST_F(SorvikBusTest, EveryCallAnswersWithAnErrorWhileTheMailDatabaseCannotBeOpenedAndTheProgramGoesOn)
{
    const QString project = QStringLiteral("Проекты\\Клиент");
    const struct {
        const char *what;
        QByteArray file;  // what lies at Email.mdb; empty: no file
    } cases[] = {{"missing, as before the first run of Email", {}},
                 {"damaged", QByteArray("SQLite format 3") + QByteArray(4096, '\x7f')}};
    qint64 pid = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(WinPath::toNative(m_path));
        if (!c.file.isEmpty())
            TestEnv::writeFile(WinPath::toNative(m_path), c.file);
        for (int member = 0; member < 3; ++member) {
            mmDialog d;
            const bool answered = member == 0   ? d.Show()
                                  : member == 1 ? d.FromNotSortedtoPack(project, mmDialog::InsPrj, 1)
                                                : d.FromCurPrjtoPack(project, mmDialog::InsPrj, 1);
            EXPECT_FALSE(answered) << member;
            EXPECT_FALSE(d.lastError().isEmpty()) << member;
            const QDBusReply<uint> running = m_connection->interface()->servicePid(SorvikBus::service());
            ASSERT_TRUE(running.isValid()) << "the program ended at call " << member;
            if (pid == 0)
                pid = running.value();
            EXPECT_EQ(running.value(), pid) << "one process answers every call";
        }
    }
}
