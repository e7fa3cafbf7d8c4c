// The composer Email's start-up installs, opened as its callers open it: the packs its "Пачки"
// tab offers are those of the caller's project and filter, every pack without a project.

#include "Email/EmailStartup.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Perivo/windows/frmLetter.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/Toolbar.h"
#include "tests/support/UserInput.h"

#include <QTabBar>

using PerivoWindows::frmLetter;

// Opens the shared composer through the dialog registered as "NewLetter2", then reads back the
// arguments its pack picker was asked with. Each round passes a project and a filter, clicks to
// the packs tab, queues the picker's answer, presses "Add" and compares the recorded request with
// the table row. The start-up must run before the loop, because the lookup by name depends on its
// registration. The composer is shared between rounds, so each one closes it before the next
// project and filter arrive.
TEST_F(MailDb, TheComposersPackTabOffersThePacksOfTheCallersProject)
{
    Email::installStartup(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    const struct {
        const char *project;
        int filter, offeredFilter;
    } cases[] = {
        {"Проекты\\Клиент", CurPrj, CurPrj},
        {"Проекты\\Клиент", InsCurPrj, InsCurPrj},
        {"", CurPrj, Allmsg},  // no project: every pack
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.project);
        Boxes::registeredDialog(QStringLiteral("NewLetter2"))({{QStringLiteral("Project"), QString::fromUtf8(c.project)},
                                                              {QStringLiteral("prjFiltr"), c.filter},
                                                              {QStringLiteral("InsArcPrj"), false},
                                                              {QStringLiteral("isModal"), 0}});
        frmLetter *w = frmLetter::sharedComposer();
        ASSERT_TRUE(w);
        // Tab indexes count from zero in both the tab bar and Tab(), so 3 is the fourth tab.
        UserInput::click(w->SSTab1->tabBar(), w->SSTab1->tabBar()->tabRect(3).center());
        ASSERT_EQ(w->SSTab1->Tab(), 3);
        // Queued before the press, because pressing "Add" is what opens the picker.
        TestEnv::boxes().answerDialog(QStringLiteral("frmSelectPack"), {{QStringLiteral("Request"), false}});
        UserInput::press(w->tbPacks->Buttons().Item(QStringLiteral("Add"))->widget());
        const QVariantMap asked = TestEnv::shownDialog(QStringLiteral("frmSelectPack"));
        // In the row without a project both branches give an empty string, so the expected project
        // is the caller's own in all three rows.
        EXPECT_EQ(asked.value(QStringLiteral("rProject")).toString(), QString::fromUtf8(c.offeredFilter ? c.project : ""));
        EXPECT_EQ(asked.value(QStringLiteral("prjFiltr")).toInt(), c.offeredFilter);
        w->close();
    }
}
