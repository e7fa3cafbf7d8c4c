// What the composer Email's start-up installs offers, opened as its callers open it: its "Пачки"
// tab offers every pack, whatever project it was opened for; its font box lists only fonts a
// letter can name.

#include "Email/EmailStartup.h"
#include "Glimra/MakeGlimra.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Perivo/windows/LetterEditor.h"
#include "Perivo/windows/frmLetter.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/Toolbar.h"
#include "tests/support/UserInput.h"

#include <QFontDatabase>
#include <QTabBar>

using PerivoWindows::frmLetter;

// Opens the real composer through the "NewLetter2" entry and then works on the shared window with
// mouse clicks or by reading its controls. installStartup has to run first, because it puts the
// composer behind that name. isModal is 0 so that the call returns with the window still open and
// sharedComposer can hand it out. Each opening ends with close, so that the next one does not meet
// a window left over from the last.
TEST_F(MailDb, TheComposersPackTabOffersEveryPackWhateverTheCallersProject)
{
    Email::installStartup(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    const struct {
        const char *project;
        int filter;
        bool archive;
    } cases[] = {
        {"Проекты\\Клиент", CurPrj, false},
        {"Архив\\Клиент", InsCurPrj, true},
        {"", CurPrj, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.project);
        // The registered function is called directly, with no scripted answer queued, so the
        // composer itself opens.
        Boxes::registeredDialog(QStringLiteral("NewLetter2"))({{QStringLiteral("Project"), QString::fromUtf8(c.project)},
                                                              {QStringLiteral("prjFiltr"), c.filter},
                                                              {QStringLiteral("InsArcPrj"), c.archive},
                                                              {QStringLiteral("isModal"), 0}});
        frmLetter *w = frmLetter::sharedComposer();
        ASSERT_TRUE(w);
        // The click point comes from the library that draws the tabs. The check after it makes
        // sure that the packs page is in front before its toolbar button is pressed.
        UserInput::click(w->SSTab1, MakeGlimra::instance().drawnTabRect(w->SSTab1, 3).center());
        ASSERT_EQ(w->SSTab1->Tab(), 3);
        // The answer is queued before the press, since the press is what asks for the chooser.
        TestEnv::boxes().answerDialog(QStringLiteral("frmSelectPack"), {{QStringLiteral("Request"), false}});
        UserInput::press(w->tbPacks->Buttons().Item(QStringLiteral("Add"))->widget());
        const QVariantMap asked = TestEnv::shownDialog(QStringLiteral("frmSelectPack"));
        // An empty map would read as an empty project and a false flag, so those checks below
        // would pass even if no chooser had been shown.
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.value(QStringLiteral("rProject")).toString(), QString());
        // The same three values are expected in every case, even for the second one, which opened
        // the composer with InsCurPrj and the archive flag set.
        EXPECT_EQ(asked.value(QStringLiteral("prjFiltr")).toInt(), int(Allmsg));
        EXPECT_FALSE(asked.value(QStringLiteral("InsArcPrj")).toBool());
        w->close();
    }
}

TEST_F(MailDb, TheComposersFontBoxListsOnlyFontsALetterCanName)
{
    Email::installStartup(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    Boxes::registeredDialog(QStringLiteral("NewLetter2"))({{QStringLiteral("dType"), 1}, {QStringLiteral("isModal"), 0}});
    frmLetter *w = frmLetter::sharedComposer();
    ASSERT_TRUE(w);
    // Waits until the box has entries; the loops below would prove nothing on an empty list.
    ASSERT_TRUE(UserInput::waitUntil([w] { return w->cmbFont->ListCount() > 0; }));
    QStringList listed;
    for (int i = 0; i < w->cmbFont->ListCount(); ++i)
        listed << w->cmbFont->List(i);
    for (const QString &family : listed) {
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
        EXPECT_TRUE(systems.contains(QFontDatabase::Latin) || systems.contains(QFontDatabase::Cyrillic))
            << family.toStdString();
        // Qt writes a foundry in square brackets after the family name, and a comma separates
        // families in an HTML font list, so neither can be part of a usable name.
        EXPECT_FALSE(family.contains(u'[') || family.contains(u',')) << family.toStdString();
    }
    // A new letter starts in the font the box shows: the editor's, or the system's ordinary
    // text font, never merely the first of the list.
    const QString body = w->DHTMLEdit1->document()->defaultFont().family();
    // The family must be in the list as well as in the box's text, because a matching text alone
    // would not show that the list offers it.
    EXPECT_TRUE(listed.contains(body)) << body.toStdString();
    EXPECT_EQ(w->cmbFont->Text(), body);
    // Every screen font of letters is there, once.
    for (const QString &family : QFontDatabase::families())
        if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic) && !family.contains(u'['))
            EXPECT_EQ(listed.count(family), 1) << family.toStdString();
    w->close();
}
