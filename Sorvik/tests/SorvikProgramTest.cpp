// The program under a virtual X server: started on its own it shows its main window, started
// with any command line it shows none (it waits for a client), its new pack opens the mail
// library's pack properties, a fresh home first gets the settings dialog, and SIGTERM ends it
// within seconds in each case.

#include "Perivo/tests/MailDbFixture.h"
#include "tests/support/ProgramRun.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <csignal>

namespace {

using ProgramRun::waitFor;

class SorvikProgramTest : public MailDb {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
            GTEST_SKIP() << "no xvfb-run";
        if (withSettings())
            MailDb::SetUp();
    }
    // A home with Tovrel.ini and Email.mdb; false: a fresh home.
    virtual bool withSettings() const { return true; }
    // SIGTERM to the program; true when it ended within 10 s.
    bool terminate()
    {
        const qint64 pid = m_run.programPid();
        if (pid <= 0)
            return false;
        ::kill(pid_t(pid), SIGTERM);
        return m_run.process().waitForFinished(10000) && m_run.process().exitCode() == 0;
    }
    ProgramRun::Run m_run;
};

TEST_F(SorvikProgramTest, StartedOnItsOwnItShowsItsWindowAndEndsOnSigterm)
{
    ASSERT_TRUE(m_run.start(QStringLiteral(TOVREL_SORVIK_PROGRAM), {}));
    ASSERT_TRUE(waitFor([this] { return m_run.readyLines().size() >= 2; }, 30000))
        << m_run.output().toStdString();
    // No current project: the left panel, listed last, shows the list of roots.
    const QString caption = QStringLiteral("Сорвик [Неотсортированные сообщения]");
    EXPECT_EQ(m_run.readyLines().at(1), caption);
    EXPECT_TRUE(m_run.windowShown(caption));
    EXPECT_TRUE(terminate());
}

// Any command line, one typed by hand too, starts it without a window: it waits for a client.
TEST_F(SorvikProgramTest, AnyCommandLineStartsItWithoutAWindow)
{
    ASSERT_TRUE(m_run.start(QStringLiteral(TOVREL_SORVIK_PROGRAM), {QStringLiteral("letters.txt")}));
    ASSERT_TRUE(waitFor([this] { return m_run.programPid() > 0; }, 30000)) << m_run.output().toStdString();
    EXPECT_FALSE(waitFor([this] { return !m_run.readyLines().isEmpty(); }, 5000)) << m_run.readyLines().join(u'|').toStdString();
    EXPECT_EQ(m_run.process().state(), QProcess::Running);
    EXPECT_TRUE(terminate());
}

TEST_F(SorvikProgramTest, NewPackButtonOpensThePackPropertiesOfTheMailLibrary)
{
    QProcessEnvironment probe;
    probe.insert(QStringLiteral("TOVREL_TEST_PROBE"), QStringLiteral("1"));
    ASSERT_TRUE(m_run.start(QStringLiteral(TOVREL_SORVIK_PROGRAM), {}, probe));
    QStringList button;
    ASSERT_TRUE(waitFor([&] {
        for (const QString &line : m_run.readyLines())
            if (line.startsWith(QLatin1String("button NewPack ")))
                button = line.split(u' ');
        return button.size() == 4;
    }, 30000)) << m_run.output().toStdString();
    ASSERT_TRUE(m_run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), button.at(2), button.at(3),
                                                          QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(waitFor([this] { return m_run.windowShown(QStringLiteral("Свойства пачки")); }, 10000));
    EXPECT_TRUE(terminate()) << "SIGTERM ends it while the pack properties are open";
}

// F1 in either panel gives the help page to the desktop's browser, as the help button does.
TEST_F(SorvikProgramTest, F1InEitherPanelOpensTheHelpPage)
{
    const QString opened = TestEnv::home() + QStringLiteral("/opened.txt");
    const QString opener = TestEnv::writeFile(QStringLiteral("desktop/xdg-open"),
                                              "#!/bin/sh\nprintf '%s\\n' \"$1\" >>\"$HOME/opened.txt\"\n");
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("PATH"), QFileInfo(opener).path() + u':' + qEnvironmentVariable("PATH"));
    ASSERT_TRUE(m_run.start(QStringLiteral(TOVREL_SORVIK_PROGRAM), {}, extra));
    ASSERT_TRUE(waitFor([&] { return m_run.readyLines().size() >= 2; }, 30000)) << m_run.output().toStdString();
    const QString window = m_run.visibleWindow(m_run.readyLines().at(1));
    ASSERT_FALSE(window.isEmpty()) << m_run.windowTitles().toStdString();
    QByteArray geometry;
    ASSERT_TRUE(m_run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window},
                                &geometry));
    const int width = QString::fromLatin1(geometry).section(QStringLiteral("WIDTH="), 1).section(u'\n', 0, 0).toInt();
    ASSERT_GT(width, 300);
    int pages = 0;
    for (const int x : {width / 4, width * 3 / 4}) {
        // A click into the panel, then F1.
        ASSERT_TRUE(m_run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                                              QString::number(x), QStringLiteral("120"), QStringLiteral("click"),
                                                              QStringLiteral("1")}));
        QThread::msleep(300);
        ASSERT_TRUE(m_run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("F1")}));
        ++pages;
        EXPECT_TRUE(waitFor([&] { return TestEnv::readFile(opened).count('\n') >= pages; }, 10000)) << "panel at x " << x;
    }
    EXPECT_TRUE(TestEnv::readFile(opened).contains("help/Sorvik/")) << TestEnv::readFile(opened).toStdString();
    EXPECT_TRUE(terminate());
}

class SorvikFreshHomeTest : public SorvikProgramTest {
protected:
    bool withSettings() const override { return false; }
};

TEST_F(SorvikFreshHomeTest, SigtermEndsItWhileTheSettingsDialogIsOpen)
{
    ASSERT_TRUE(m_run.start(QStringLiteral(TOVREL_SORVIK_PROGRAM)));
    ASSERT_TRUE(waitFor([this] { return m_run.programPid() > 0; }, 30000)) << m_run.output().toStdString();
    ASSERT_TRUE(waitFor([this] { return m_run.windowShown(QStringLiteral("Параметры")); }, 30000))
        << "windows: " << m_run.windowTitles().toStdString() << "\n" << m_run.output().toStdString();
    EXPECT_TRUE(terminate());
    EXPECT_TRUE(m_run.readyLines().isEmpty()) << "the main window never showed";
}

} // namespace
