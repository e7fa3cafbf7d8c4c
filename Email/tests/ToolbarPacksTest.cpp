// The main toolbar's pack, address book and rule commands on a real Email.mdb: the drop-downs
// of "Re", "NewPack" and "Sort", the properties of the selected pack from the toolbar and from
// the letter list, the letters of the selected pack, a new pack prefilled from the selected
// inbox letter, and the rule editor writing every change into Rules at once.

#include "Email/frmList.h"
#include "Email/frmRuleProp.h"
#include "Platform/Forms/DataBar.h"
#include "Email/tests/ListFixture.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/Toolbar.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace {

// Types text into a line edit as the keyboard does.
void typeInto(QWidget *w, const QString &text)
{
    // One KeyPress goes out per character, with key code 0, so the text alone tells the widget
    // what was typed. sendEvent returns after the press is handled, so "Счета" makes five separate
    // edits, all finished when the loop ends. No focus moves here; a test that depends on focus
    // sets it itself.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
    }
}

} // namespace

// Every test starts with one letter in "Inbox" and the packs "Счета", "Акты" and "Письма" under
// the numbers 1, 2 and 3. The tests count on this stock, for instance on three rows in the packs
// folder, so another pack added here changes their expected numbers.
class ToolbarPacksTest : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        letter = store(plain("Счёт за май", "Ann Lee <ann@example.org>"), "Inbox", 1);
        exec({R"(INSERT INTO Packs (N, Name) VALUES (1, "Счета"))", R"(INSERT INTO Packs (N, Name) VALUES (2, "Акты"))",
              R"(INSERT INTO Packs (N, Name) VALUES (3, "Письма"))"});
        // The window opens last, when the letter and the packs are already stored, so whatever it
        // reads on opening includes them.
        openWindow();
    }
    QStringList menu(const char *button) const
    {
        QStringList out;
        Forms::PopupMenu *m = form->dropDownMenu(QLatin1String(button));
        // The condition tests m first: without a menu the result is an empty list, and the
        // caller's comparison fails instead of the test crashing. Entries count from 1, and one
        // reads "PackProp=Свойства Пачки".
        for (int i = 1; m && i <= m->Count(); ++i)
            out << m->ItemKey(i) + u'=' + m->Caption(i);
        return out;
    }
    // Selects only the list item at index (1-based), as a click does.
    void selectOnly(int index)
    {
        // Every item's flag is written, not just the wanted one, so a selection left by an earlier
        // step can't join in. The flags stand before click() runs.
        for (int i = 1; i <= form->ListView1->ListItems().Count(); ++i)
            form->ListView1->ListItems().Item(i)->setSelected(i == index);
        click(index);
    }
    // The key that store() gave the letter; a test puts it into PackItems.Msg_N to make the letter
    // a member of a pack.
    qint32 letter = 0;
};

TEST_F(ToolbarPacksTest, ReNewPackAndSortCarryTheirDropDowns)
{
    Forms::ButtonCollection &buttons = form->Toolbar1->Buttons();
    ASSERT_TRUE(buttons.Exists(QStringLiteral("NewPack")));
    // Only the neighbourhood is fixed: "NewPack" stands directly after "Re", wherever that is, so
    // buttons added before both don't break the check.
    EXPECT_EQ(buttons.Item(QStringLiteral("NewPack"))->Index(), buttons.Item(QStringLiteral("Re"))->Index() + 1);
    EXPECT_EQ(buttons.Item(QStringLiteral("NewPack"))->ToolTipText(), QStringLiteral("Создать Пачку"));
    EXPECT_EQ(buttons.Item(QStringLiteral("NewPack"))->Image(), QStringLiteral("Pack"));
    EXPECT_EQ(menu("Re"), QStringList{QStringLiteral("AddrBook=Адресная книга")});
    // The order counts as well as the texts. The other tests pass these positions to
    // Toolbar1_ButtonMenuClick along with the key: 1 for PackProp, 4 for MailList.
    EXPECT_EQ(menu("NewPack"), QStringList({QStringLiteral("PackProp=Свойства Пачки"), QStringLiteral("PacksList=Список пачек"),
                                            QStringLiteral("Sorvik=Сорвик"),
                                            QStringLiteral("MailList=Список писем в пачке Shift+Enter")}));
    EXPECT_EQ(menu("Sort"), QStringList({QStringLiteral("AllRules=Список Правил"), QStringLiteral("SortReport=Отчёт о Сортировке")}));
}

TEST_F(ToolbarPacksTest, PackPropertiesActOnTheSelectedPackOnlyInThePacksFolder)
{
    // Outside the packs folder nothing opens.
    form->List->mnuPopPackProp_Click();
    EXPECT_TRUE(TestEnv::boxes().shown().empty());

    selectFolder(QStringLiteral("Пачки"));
    ASSERT_EQ(form->ListView1->ListItems().Count(), 3);
    const QString second = form->ListView1->ListItems().Item(2)->Text();
    // The pack's number is copied out before the command, because the checks after the rename must
    // find the same pack again without leaning on this list item. The Tag is the number from
    // Packs.N, not the place in the list.
    const qint32 n = form->ListView1->ListItems().Item(2)->Tag().toInt();
    selectOnly(2);
    // The answer has to be queued before the command asks for the dialog. It stands in for the
    // user: the map names the field and the text typed into it, and the command then saves that
    // text.
    TestEnv::boxes().answerDialog(QStringLiteral("frmPackProp"), {{QStringLiteral("txtName"), QStringLiteral("Договоры")}});
    form->List->mnuPopPackProp_Click();
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(TestEnv::boxes().shown().front().arguments.value(QStringLiteral("PackNumber")).toInt(), n) << second.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT Name FROM Packs WHERE N=%1").arg(n), {"Name"}), QStringLiteral("Договоры"));
    ASSERT_TRUE(form->ListView1->SelectedItem());
    EXPECT_EQ(form->ListView1->SelectedItem()->Tag().toInt(), n) << "the pack stays selected at its place";
    EXPECT_EQ(form->ListView1->SelectedItem()->Text(), QStringLiteral("Договоры"));

    // The toolbar's item does the same.
    TestEnv::boxes().answerDialog(QStringLiteral("frmPackProp"), {{QStringLiteral("txtName"), QStringLiteral("Акты")}});
    // This answer differs from the name written just before, so finding "Акты" in the row proves a
    // second save and not a leftover of the first.
    form->Toolbar1_ButtonMenuClick(QStringLiteral("NewPack"), QStringLiteral("PackProp"), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT Name FROM Packs WHERE N=%1").arg(n), {"Name"}), QStringLiteral("Акты"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
}

TEST_F(ToolbarPacksTest, MailListListsTheLettersOfTheSelectedPackAndNothingWithoutOne)
{
    selectFolder(QStringLiteral("Пачки"));
    qint32 n = 0;
    // The pack is looked up by its text, so the test doesn't depend on how the folder is sorted.
    // Here n is a place in the list, counted from 1, and 0 means not found; the pack's own number
    // is 3.
    for (int i = 1; i <= form->ListView1->ListItems().Count(); ++i)
        if (form->ListView1->ListItems().Item(i)->Text() == u"Письма")
            n = i;
    ASSERT_NE(n, 0);
    exec({QStringLiteral("INSERT INTO PackItems (Pack_N, Msg_N) VALUES (3, %1)").arg(letter)});
    // With no selected item the command must leave the list alone. The counts tell the two states
    // apart: three rows are the packs, while the letters of pack 3 would be one row.
    form->ListView1->setSelectedItem(nullptr);
    form->Toolbar1_ButtonMenuClick(QStringLiteral("NewPack"), QStringLiteral("MailList"), 4);
    EXPECT_EQ(form->ListView1->ListItems().Count(), 3) << "no selected pack: the packs stay";
    selectOnly(n);
    form->Toolbar1_ButtonMenuClick(QStringLiteral("NewPack"), QStringLiteral("MailList"), 4);
    EXPECT_EQ(form->List->PackNumber, 3);
    EXPECT_EQ(column(1), QStringList{QStringLiteral("Счёт за май")});
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
}

TEST_F(ToolbarPacksTest, NewPackTakesItsDefaultsFromTheSelectedInboxLetter)
{
    selectFolder(QStringLiteral("Inbox"));
    ASSERT_EQ(form->ListView1->ListItems().Count(), 1);
    selectOnly(1);
    TestEnv::boxes().answerDialog(QStringLiteral("frmPackProp"), {{QStringLiteral("txtName"), QStringLiteral("Май")}});
    form->Toolbar1_ButtonClick(QStringLiteral("NewPack"));
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    // The prefilled values are read from the recorded request, since the scripted answer takes the
    // dialog's place. They travel as a map of their own under "Defaults", apart from the name
    // "Май" that the answer supplies and the row gets.
    const QVariantMap defaults = TestEnv::boxes().shown().front().arguments.value(QStringLiteral("Defaults")).toMap();
    EXPECT_EQ(defaults.value(QStringLiteral("Subject")).toString(), QStringLiteral("Счёт за май"));
    EXPECT_TRUE(defaults.value(QStringLiteral("From")).toString().contains(QStringLiteral("ann@example.org")));
    EXPECT_EQ(rows(QStringLiteral("SELECT Name FROM Packs WHERE Name='Май'"), {"Name"}), QStringLiteral("Май"));
}

// "О программе" is the start-up's named window: a scripted answer opens no window.
TEST_F(ToolbarPacksTest, AboutAsksTheBoxLayerForItsWindow)
{
    bool windowShown = false;
    QTimer watch;
    // A guard against hanging: a modal window would hold the click in its own event loop, where
    // this timer still fires. It notes the window and closes it, so the test goes on and fails at
    // the last check.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            windowShown = true;
            w->close();
        }
    });
    watch.start(10);
    TestEnv::boxes().answerDialog(QStringLiteral("frmAbout"), {});
    form->Toolbar1_ButtonMenuClick(QStringLiteral("Help"), QStringLiteral("About"), 1);
    // No answer left over means that the command did ask for "frmAbout"; without this check a menu
    // item that does nothing would pass too.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_FALSE(windowShown);
}

// "Все правила" asks the box layer for the main window's rule list: a scripted answer opens no
// window.
TEST_F(ToolbarPacksTest, AllRulesAsksTheBoxLayerForTheRuleList)
{
    TestEnv::boxes().answerDialog(QStringLiteral("frmRuleProp"), {});
    form->Toolbar1_ButtonMenuClick(QStringLiteral("Sort"), QStringLiteral("AllRules"), 1);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

TEST_F(ToolbarPacksTest, TheRuleEditorWritesEveryChangeAtOnce)
{
    Email::frmRuleProp w(p);
    w.showAllRules();
    w.runLoad();
    w.show();
    EXPECT_EQ(w.DataRules->Caption(), QStringLiteral("0"));
    EXPECT_EQ(w.cmbAction->currentIndex(), -1);
    EXPECT_TRUE(w.txtPack->isVisibleTo(&w));
    EXPECT_TRUE(w.txtFolder->isVisibleTo(&w));

    // Typing into the empty table makes the rule first.
    w.txtRuleName->setFocus();
    typeInto(w.txtRuleName, QStringLiteral("Счета"));
    // Reads the named fields of all rules straight from the table, so it shows what is stored and
    // not what the editor displays. Fields are joined by "|", rows by ";", and an empty field
    // reads "~": two rules asked for one field give "a;b".
    const auto rule = [this](const char *fields) {
        return rows(QStringLiteral("SELECT * FROM Rules"), QString::fromLatin1(fields).split(u','));
    };
    EXPECT_EQ(rule("RuleName,Enable,Flags,Action"), QStringLiteral("Счета|T|15|1"));
    EXPECT_EQ(w.DataRules->Caption(), QStringLiteral("1"));
    EXPECT_EQ(w.chk[RuleEditor::chkSubject]->Value(), 1);
    EXPECT_EQ(w.chk[RuleEditor::chkName1]->Value(), 0);

    // The boxes' weights: "Тема писем" off, "Имя:" of "Получатель" on.
    w.chk[RuleEditor::chkSubject]->click();
    w.chk[RuleEditor::chkName1]->click();
    // 15 and 28 differ in the bits 1, 2 and 16: the two clicks together clear the first two and
    // set 16, while 4 and 8 stay.
    EXPECT_EQ(rule("Flags"), QStringLiteral("28"));
    typeInto(w.txtSender[0], QStringLiteral("ann@"));
    EXPECT_EQ(rule("Sender1"), QStringLiteral("ann@"));

    // A folder action empties the pack and shows the folder fields instead.
    exec({QStringLiteral("UPDATE Rules SET Pack_N=2")});
    w.cmbAction->setCurrentIndex(1);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends it itself. Index 1 is stored as Action 2, as index 0 is stored as 1. The pack number 2
    // was put in behind the editor's back to give this step something to empty.
    emit w.cmbAction->activated(1);
    EXPECT_EQ(rule("Action,Pack_N,InsArcPrj"), QStringLiteral("2|~|F"));
    EXPECT_FALSE(w.txtPack->isVisibleTo(&w));
    EXPECT_TRUE(w.txtFolder->isVisibleTo(&w));

    // A new rule, then deleting the last shows the one before.
    w.cmdNewRule->click();
    EXPECT_EQ(w.DataRules->Caption(), QStringLiteral("2"));
    EXPECT_EQ(w.cmbAction->currentIndex(), 0);
    // The navigator's arrows move between the rules; a date typed and not yet left goes into the
    // rule it was typed on.
    const auto arrow = [&w](int button) {
        // The arrow is pressed with a mouse click in the middle of its drawn place, not through a
        // method of the bar, so the focus and the pending text behave as they do for a user.
        const QRect r = Forms::DataBar::buttonRect(w.DataRules->partsRect(), button);
        UserInput::click(w.DataRules, r.center());
    };
    w.txtDate[0]->setFocus();
    typeInto(w.txtDate[0], QStringLiteral("01.02.2026"));
    arrow(Forms::DataBar::First);
    EXPECT_EQ(w.DataRules->Caption(), QStringLiteral("1"));
    EXPECT_EQ(w.txtRuleName->Text(), QStringLiteral("Счета"));
    EXPECT_EQ(w.txtDate[0]->Text(), QString());
    // Both rules come back in one string, so it is split at ";" and the size is asserted before
    // indexing. The first rule must still have no date, and the second must hold the typed one;
    // only the year is compared, which leaves the stored date format open.
    const QStringList dates = rule("DateFrom1").split(u';');
    ASSERT_EQ(dates.size(), 2);
    EXPECT_EQ(dates[0], QStringLiteral("~"));
    EXPECT_TRUE(dates[1].contains(QStringLiteral("2026"))) << dates[1].toStdString();
    arrow(Forms::DataBar::Next);
    EXPECT_EQ(w.DataRules->Caption(), QStringLiteral("2"));
    EXPECT_TRUE(w.txtDate[0]->Text().contains(QStringLiteral("2026"))) << w.txtDate[0]->Text().toStdString();
    w.cmdDelRule->click();
    EXPECT_EQ(w.DataRules->Caption(), QStringLiteral("1"));
    EXPECT_EQ(w.txtRuleName->Text(), QStringLiteral("Счета"));
    EXPECT_EQ(rule("RuleName"), QStringLiteral("Счета"));
    // Each change above was read back from the table before this click, so OK has nothing to save
    // here and only closes the window.
    w.cmdOK->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
}

TEST_F(ToolbarPacksTest, SortsRuleListOpensTheEditorModallyWithItsRuleButtons)
{
    exec({R"(INSERT INTO Rules (RuleName) VALUES ("Первое"))"});
    QString seen;
    // Here the real window is let through and the callback works on it. The callback has to press
    // OK itself, because Choose doesn't return while the modal window is open. What it reads goes
    // into seen, which outlives the window; "Первое|1|+" means the rule's name, its number and
    // both rule buttons visible.
    const TestEnv::RealWindow real(QStringLiteral("frmRuleProp"), [&seen](QWidget &top) {
        auto *w = qobject_cast<Email::frmRuleProp *>(&top);
        ASSERT_NE(w, nullptr);
        seen = w->txtRuleName->Text() + u'|' + w->DataRules->Caption() + u'|'
               + (w->cmdNewRule->isVisibleTo(w) && w->cmdDelRule->isVisibleTo(w) ? u'+' : u'-');
        w->cmdOK->click();
    });
    form->dropDownMenu(QStringLiteral("Sort"))->Choose(1);
    EXPECT_EQ(real.shown(), 1);
    EXPECT_EQ(seen, QStringLiteral("Первое|1|+"));
}
