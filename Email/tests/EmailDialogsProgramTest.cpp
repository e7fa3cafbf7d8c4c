// The program under a virtual X server: the settings, the list of sorting rules and the about
// window reached from the main window's toolbar, a button or the drop-down of one, as a user
// reaches them; each shows by its caption and closes by Escape, and SIGTERM ends the program
// while the last is open.

#include "Email/tests/EmailProgramFixture.h"

#include <QThread>

#include <vector>

namespace {

class EmailDialogsProgramTest : public EmailProgram {
protected:
    // The id of the shown window of exactly this title, waited for up to timeoutMs.
    QString visible(const QString &title, int timeoutMs) const
    {
        QString id;
        ProgramRun::waitFor([&] { return !(id = m_run.visibleWindow(title)).isEmpty(); }, timeoutMs);
        return id;
    }
};

TEST_F(EmailDialogsProgramTest, ToolbarWindowsShowAndCloseAndSigtermEndsTheProgramOverOne)
{
    ASSERT_TRUE(start());
    ASSERT_FALSE(visible(QStringLiteral("Почта"), 15000).isEmpty());
    // The probe point clicked, then the keys pressed in the menu it may open.
    const struct {
        const char *point;
        QStringList keys;
        QString caption;
    } windows[] = {
        {"Adjustment", {}, QStringLiteral("Настройка")},
        {"HelpMenu", {QStringLiteral("Down"), QStringLiteral("Return")}, QStringLiteral("О программе")},
        // The rule list has OK alone, no Cancel for Escape: it stays for SIGTERM.
        {"SortMenu", {QStringLiteral("Down"), QStringLiteral("Return")}, QStringLiteral("Свойства Правила Сортировки")},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.caption.toStdString());
        ASSERT_TRUE(click(probePoint(readyLines(), QLatin1String(w.point))));
        if (!w.keys.isEmpty()) {
            QThread::msleep(500);
            ASSERT_TRUE(keys(w.keys));
        }
        ASSERT_TRUE(shown(w.caption, 15000));
        const QString id = visible(w.caption, 5000);
        ASSERT_FALSE(id.isEmpty()) << "made but not on the screen";
        if (&w == &windows[std::size(windows) - 1])
            break;
        focus(id);
        ASSERT_TRUE(keys({QStringLiteral("Escape")}));
        EXPECT_TRUE(ProgramRun::waitFor([&] { return m_run.visibleWindow(w.caption).isEmpty(); }, 10000)) << "Escape left it open";
    }
    EXPECT_TRUE(endBySigterm());
}

} // namespace
