// The program under a virtual X server: New, clicked with the mouse, opens the composer whose
// project tab holds the main window's current project.

#include "Mail/MailDll/tests/MailDbFixture.h"
#include "Quenta/QuentaSettings.h"
#include "tests/support/ProgramRun.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>

namespace {

using ProgramRun::waitFor;

// Fixture with the mail database and one program run; the test reads the program's state from its
// ready file and probe files.
class EmailLetterProjectsProgramTest : public MailDb {
protected:
    void SetUp() override
    {
        for (const char *tool : {"xvfb-run", "xdotool"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << "no " << tool;
        MailDb::SetUp();
    }
    // Returns all that follows the first space, so values containing spaces stay whole: "New 40
    // 60" gives "40 60". An absent name gives an empty string.
    QString lineOf(const QStringList &lines, const QString &name) const
    {
        for (const QString &line : lines)
            if (line.section(u' ', 0, 0) == name)
                return line.section(u' ', 1);
        return {};
    }
    ProgramRun::Run m_run;
};

TEST_F(EmailLetterProjectsProgramTest, NewOpensTheComposerFiledUnderTheCurrentProject)
{
    // The folder and the setting are made before the start, so the program finds its current
    // project already set.
    QDir(m_projects).mkpath(QStringLiteral("Клиент"));
    // The setting holds the path in the program's Windows form, hence fromNative.
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("CurrentProject"),
                             WinPath::fromNative(m_projects + QStringLiteral("/Клиент")));
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TOVREL_TEST_PROBE"), QStringLiteral("1"));
    ASSERT_TRUE(m_run.start(QStringLiteral(TOVREL_EMAIL_PROGRAM), {}, extra));
    QProcess &program = m_run.process();
    ASSERT_TRUE(waitFor([&] { return !lineOf(m_run.readyLines(), QStringLiteral("New")).isEmpty(); }, 60000))
        << program.readAll().toStdString();
    // An absent or malformed point would not split into exactly two coordinates, so the click is
    // guarded by the size.
    const QStringList at = lineOf(m_run.readyLines(), QStringLiteral("New")).split(u' ');
    ASSERT_EQ(at.size(), 2);
    ASSERT_TRUE(m_run.onDisplay(QStringLiteral("xdotool"),
                                {QStringLiteral("mousemove"), at.at(0), at.at(1), QStringLiteral("click"), QStringLiteral("1")}));
    const QString probe = m_run.readyFile() + QStringLiteral(".frmLetter");
    QStringList lines;
    // The composer's file is polled until it has a Send entry; the project line is then taken from
    // that same snapshot.
    ASSERT_TRUE(waitFor([&] {
        lines = QString::fromUtf8(TestEnv::readFile(probe)).split(u'\n', Qt::SkipEmptyParts);
        return !lineOf(lines, QStringLiteral("Send")).isEmpty();
    }, 20000)) << program.readAll().toStdString();
    EXPECT_EQ(lineOf(lines, QStringLiteral("LvwPrj")), prj(QStringLiteral("Клиент")) + QStringLiteral("|Projects"));
    const qint64 pid = m_run.readyLines().value(0).toLongLong();
    // toLongLong gives 0 for a missing or unreadable id, and kill with 0 would signal the test's
    // own process group.
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGTERM);
    program.waitForFinished(30000);
}

} // namespace
