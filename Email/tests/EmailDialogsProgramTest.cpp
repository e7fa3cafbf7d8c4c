// The program under a virtual X server: the settings, the list of sorting rules and the about
// window reached from the main window's toolbar, a button or the drop-down of one, as a user
// reaches them; each shows by its caption and closes by Escape, and SIGTERM ends the program
// while the last is open. The sort report from the Sort button's menu: a missing one says so,
// a written one shows in its viewer beside the main window.

#include "Email/core/SortRun.h"
#include "Email/tests/EmailProgramFixture.h"

#include <QFile>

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

TEST_F(EmailDialogsProgramTest, SortReportFromTheSortMenuDoesNothingBeforeASortAndShowsWhenWritten)
{
    ASSERT_TRUE(start());
    ASSERT_FALSE(visible(QStringLiteral("Почта"), 15000).isEmpty());
    const auto chooseReport = [this] {
        ASSERT_TRUE(click(probePoint(readyLines(), QStringLiteral("SortMenu"))));
        QThread::msleep(500);
        ASSERT_TRUE(keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")}));
    };
    // No sort run yet: no report, no box.
    chooseReport();
    EXPECT_TRUE(visible(QStringLiteral("Отчёт о Сортировке"), 3000).isEmpty()) << "a box over a report never written";

    {
        QFile report(WinPath::toNative(SortRun::ReportPath()));
        ASSERT_TRUE(report.open(QIODevice::WriteOnly));
        report.write("<html><head><meta http-equiv=Content-Type content=\"text/html; charset=windows-1251\"></head>"
                     "<body><p>\xCE\xF2\xF7\xB8\xF2</p></body></html>");
    }
    const QString caption = QStringLiteral("Отчёт о последней Сортировке");
    chooseReport();
    const QString viewer = visible(caption, 15000);
    ASSERT_FALSE(viewer.isEmpty()) << output();
    focus(viewer);
    ASSERT_TRUE(keys({QStringLiteral("Escape")}));
    EXPECT_TRUE(ProgramRun::waitFor([&] { return m_run.visibleWindow(caption).isEmpty(); }, 10000)) << "Escape left it open";
    // Open again, and the program ends over it.
    chooseReport();
    ASSERT_FALSE(visible(caption, 15000).isEmpty());
    EXPECT_TRUE(endBySigterm());
}

// "Sort" with a rule that files the boss's letter into a pack: the result panel takes the folder
// tree's place, and its "Принять", reached from the keyboard, files the letter.
TEST_F(EmailDialogsProgramTest, TheSortButtonsResultPanelIsAcceptedFromTheKeyboard)
{
    exec({QStringLiteral("INSERT INTO Packs (N, Name) VALUES (1, \"Счета\")"),
          QStringLiteral("INSERT INTO Letters (Subject, [From], MailFolder, DateReceived) VALUES (\"bill\", \"boss@x.org\", "
                         "\"Inbox\", #1/2/2024#)"),
          QStringLiteral("INSERT INTO Letters (Subject, [From], MailFolder, DateReceived) VALUES (\"other\", \"y@x.org\", "
                         "\"Inbox\", #1/3/2024#)"),
          QStringLiteral("INSERT INTO Rules (N, Sender2, Flags, Action, Pack_N) VALUES (1, \"boss@x.org\", 8, 1, 1)")});
    ASSERT_TRUE(start());
    ASSERT_FALSE(visible(QStringLiteral("Почта"), 15000).isEmpty());
    ASSERT_TRUE(click(probePoint(readyLines(), QStringLiteral("Sort"))));
    QThread::msleep(1000);
    // The panel has the keyboard: Tab to "Принять", then Space.
    ASSERT_TRUE(keys({QStringLiteral("Tab"), QStringLiteral("space")}));
    EXPECT_TRUE(ProgramRun::waitFor([&] { return count(QStringLiteral("SELECT Msg_N FROM PackItems")) == 1; }, 15000))
        << output();
    EXPECT_EQ(rows(QStringLiteral("SELECT Pack_N FROM PackItems"), {"Pack_N"}), QStringLiteral("1"));
    EXPECT_TRUE(endBySigterm());
}

} // namespace
