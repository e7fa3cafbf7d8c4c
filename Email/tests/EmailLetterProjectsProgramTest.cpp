// The program under a virtual X server: New, clicked with the mouse, opens the composer whose
// project tab holds the main window's current project.

#include "Email/tests/EmailProgramFixture.h"
#include "Quenta/QuentaSettings.h"

#include <QDir>

namespace {

class EmailLetterProjectsProgramTest : public EmailProgram {
protected:
    QStringList xTools() const override { return {QStringLiteral("xvfb-run"), QStringLiteral("xdotool")}; }
};

TEST_F(EmailLetterProjectsProgramTest, NewOpensTheComposerFiledUnderTheCurrentProject)
{
    QDir(m_projects).mkpath(QStringLiteral("Клиент"));
    // The shell shows its current project.
    for (const char *key : {"CurrentProject", "Path1"})
        QuentaSettings::IniWrite(QStringLiteral("Path"), QLatin1String(key),
                                 WinPath::fromNative(m_projects + QStringLiteral("/Клиент")));
    ASSERT_TRUE(start());
    const QStringList at = probePoint(readyLines(), QStringLiteral("New"));
    ASSERT_EQ(at.size(), 2) << output();
    ASSERT_TRUE(click(at));
    const QStringList lines = waitForProbe(QStringLiteral("frmLetter"), QStringLiteral("Send"));
    ASSERT_FALSE(lines.isEmpty()) << output();
    EXPECT_EQ(probeValue(lines, QStringLiteral("LvwPrj")), prj(QStringLiteral("Клиент")) + QStringLiteral("|Projects"));
    EXPECT_TRUE(endBySigterm());
}

} // namespace
