// The pack properties window on a real mail database: rules made and edited while it is open,
// criterion bits, dates in GMT, deleting a rule, the name check at OK, the
// defaults of a new pack made from a letter, and the whole new pack through the box layer.

#include "PackWinFixture.h"

#include "Perivo/formats/DateTime.h"
#include "Perivo/windows/PerivoWindows.h"
#include "Platform/Forms/DataBar.h"
#include "Perivo/windows/frmPackProp.h"
#include "tests/support/UserInput.h"
#include "Platform/Forms/PlainControls.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using PerivoWindows::frmPackProp;

namespace {

// Exercises the pack properties window in two ways: opened directly with an argument map, or
// reached through NewPack and the box layer as in the program. Input goes to the controls, and the
// results are read back from the Rules, Packs and Projects tables, because edits reach the rule's
// row while the window is still open. The fixture stores one pack beforehand, and its number also
// serves as the lower bound for packs made later.
class PackWinPropWindow : public PackWin {
protected:
    void SetUp() override
    {
        PackWin::SetUp();
        pack = newPackRow(QStringLiteral("Пачка"));
    }

    // ClicksMakeRules decides what a criterion click does while the pack has no rule; by default
    // such a click stores nothing.
    QVariantMap args(bool clicksMakeRules = false) const
    {
        return {{QStringLiteral("PackNumber"), pack},
                {QStringLiteral("DatabaseName"), m_path},
                {QStringLiteral("txtName"), QStringLiteral("Пачка")},
                {QStringLiteral("ClicksMakeRules"), clicksMakeRules}};
    }
    // Sorted by N, so rules come in the order they were added and the results can be compared by
    // position.
    QString rules(const QStringList &fields) const { return rows(QStringLiteral("SELECT * FROM Rules ORDER BY N"), fields); }
    static void click(Forms::CheckBox *box) { box->click(); }
    // The text arrives as one change and not key by key; focus goes to the box first, as it would
    // with a user.
    static void type(Forms::TextBox *box, const QString &text)
    {
        box->setFocus();
        box->setText(text);
    }

    qint32 pack = 0;
};

TEST_F(PackWinPropWindow, WithoutRulesClicksStoreNothingAndTypingMakesARule)
{
    frmPackProp w;
    w.open(args());
    EXPECT_EQ(w.navRules->Caption(), QStringLiteral("0"));
    // With no rule to show, CancelAction is set; deleting the last rule brings the window back to
    // this state.
    EXPECT_TRUE(w.CancelAction);
    click(w.criterion(QStringLiteral("chkOrg2")));
    click(w.chkAutoSearch);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Rules")), 0);

    type(w.txtRuleName, QStringLiteral("Счета"));
    EXPECT_EQ(w.navRules->Caption(), QStringLiteral("1"));
    EXPECT_EQ(w.txtRuleName->text(), QStringLiteral("Счета"));
    // The earlier clicks left no trace: Flags is the default 15, without the 128 of chkOrg2, and
    // the rule is enabled although chkAutoSearch was clicked.
    EXPECT_EQ(rules({"RuleName", "Pack_N", "Action", "Flags", "Enable"}), QStringLiteral("Счета|%1|1|15|T").arg(pack));
}

TEST_F(PackWinPropWindow, ANewPacksFirstClickShowsTheNewRuleFromItsDefaultsAndEnterPressesOk)
{
    // Registers the real windows with the box layer, so that NewPack opens frmPackProp itself.
    PerivoWindows::registerWindows();
    QStringList seen;
    const auto boxesOf = [](frmPackProp &w) {
        // Gives the rule number, a colon and one digit per box in the order of the loop, for
        // example "0:1111111" when no rule exists and the seven boxes are ticked.
        QString out = w.navRules->Caption() + u':';
        for (const char *box : {"chkSubject", "chkSender1", "chkSender2", "chkName1", "chkOrg1", "chkName2", "chkOrg2"})
            out += QString::number(w.criterion(QString::fromLatin1(box))->Value());
        return out;
    };
    {
        const TestEnv::RealWindow real(QStringLiteral("frmPackProp"), [&](QWidget &top) {
            auto &w = static_cast<frmPackProp &>(top);
            seen << boxesOf(w);
            // This press makes the rule and does not untick the box: chkSubject is 1 before and
            // after, while the four name and organisation boxes fall to 0.
            UserInput::press(w.criterion(QStringLiteral("chkSubject")));
            seen << boxesOf(w);
            UserInput::click(w.txtName, w.txtName->rect().center());
            UserInput::type(QStringLiteral("Счета"));
            UserInput::key(Qt::Key_Return);
            // If Enter did not close the window, OK is clicked so that NewPack returns and the
            // test fails instead of hanging.
            if (w.isVisible()) {
                ADD_FAILURE() << "Enter left the window open";
                w.cmdOK->click();
            }
        });
        // The callback above runs while this call is waiting on the window; the number comes back
        // once it is closed.
        const qint32 n = p.NewPack(nullptr, {});
        ASSERT_GT(n, pack);
        // The rule made by the click is the new rule as its defaults show it: subject and both
        // addresses (Flags 15 without the bit no box stands for).
        EXPECT_EQ(seen, (QStringList{QStringLiteral("0:1111111"), QStringLiteral("1:1110000")}));
        EXPECT_EQ(rules({"Pack_N", "Flags", "Enable"}), QStringLiteral("%1|14|T").arg(n));
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Packs WHERE N=%1").arg(n), {"Name"}), QStringLiteral("Счета"));
    }
    // "Отмена" is not shown: the window is left through OK.
    {
        frmPackProp w;
        EXPECT_FALSE(w.cmdCancel->isVisibleTo(&w));
        EXPECT_TRUE(w.cmdOK->isVisibleTo(&w));
    }
}

TEST_F(PackWinPropWindow, RulesShowTheirBitsAndAClickRewritesThemAll)
{
    exec({QStringLiteral("INSERT INTO Rules (Pack_N, Flags, Subject) VALUES (%1, 15, \"a\")").arg(pack),
          QStringLiteral("INSERT INTO Rules (Pack_N, Flags, Subject, Enable) VALUES (%1, 47, \"b\", False)").arg(pack)});
    frmPackProp w;
    w.open(args());
    EXPECT_EQ(w.navRules->Caption(), QStringLiteral("1"));
    // chkOrg1 stands for bit 32: 15 is 8+4+2+1 and lacks it, 47 is 32+15 and has it.
    EXPECT_EQ(w.criterion(QStringLiteral("chkOrg1"))->Value(), 0);
    w.navRules->press(Forms::DataBar::Next);
    EXPECT_EQ(w.navRules->Caption(), QStringLiteral("2"));
    EXPECT_EQ(w.criterion(QStringLiteral("chkOrg1"))->Value(), 1);
    EXPECT_EQ(w.chkAutoSearch->Value(), 0);
    EXPECT_EQ(w.txtSubject->text(), QStringLiteral("b"));
    EXPECT_EQ(rules({"Flags"}), QStringLiteral("15;47"));  // moving wrote nothing

    w.navRules->press(Forms::DataBar::First);
    click(w.criterion(QStringLiteral("chkOrg2")));
    // A click rebuilds Flags from the boxes: subject and the two senders give 14, chkOrg2 adds
    // 128, together 142. The lowest bit of the old 15 has no box and is lost. The second rule
    // keeps its 47.
    EXPECT_EQ(rules({"Flags"}), QStringLiteral("142;47"));
    click(w.chkAutoSearch);
    // Only the first rule changed here; the second was inserted as disabled.
    EXPECT_EQ(rules({"Enable"}), QStringLiteral("F;F"));

    // A bound box is stored as it changes; moving on keeps it.
    w.txtSubject->setText(QStringLiteral("новая тема"));
    w.navRules->press(Forms::DataBar::Last);
    EXPECT_EQ(w.txtSubject->text(), QStringLiteral("b"));
    EXPECT_EQ(rules({"Subject"}), QStringLiteral("новая тема;b"));
}

TEST_F(PackWinPropWindow, DatesAreTypedInLocalTimeAndStoredInGmt)
{
    DateTime::ZoneRecord moscow;
    // The bias is in minutes and is added to local time to get GMT, so -180 turns 12:00 into
    // 09:00.
    moscow.standardBias = -180;
    DateTime::setZoneRecord(moscow);
    exec({QStringLiteral("INSERT INTO Rules (Pack_N) VALUES (%1)").arg(pack)});
    frmPackProp w;
    w.open(args());
    w.txtDateFrom2->setText(QStringLiteral("05.03.2024 12:00:00"));
    // Setting the text moves no focus, so the signal is sent by hand; leaving the box is what
    // converts and stores the date.
    emit w.txtDateFrom2->LostFocus();
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Rules"), {"DateFrom2"}).left(16), QStringLiteral("2024-03-05T09:00"));
    EXPECT_FALSE(w.txtDateFrom2Change);
    // Reloads the rule from its row, so the text below has made the whole way back from 09:00 GMT
    // to 12:00 local time.
    w.DataRules.Refresh();
    EXPECT_EQ(w.txtDateFrom2->text(), QStringLiteral("05.03.2024 12:00:00"));
    w.txtDateFrom2->clear();
    emit w.txtDateFrom2->LostFocus();
    // An emptied box clears the stored date instead of keeping the old one; the tilde stands for a
    // field without a value.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Rules"), {"DateFrom2"}), QStringLiteral("~"));
    // The zone record is shared state outside the window, so it is reset for the tests that
    // follow.
    DateTime::setZoneRecord(std::nullopt);
}

TEST_F(PackWinPropWindow, DeletingARuleShowsTheOneInItsPlace)
{
    for (const char *name : {"a", "b", "c"})
        exec({QStringLiteral("INSERT INTO Rules (Pack_N, RuleName) VALUES (%1, \"%2\")").arg(pack).arg(QLatin1String(name))});
    frmPackProp w;
    w.open(args());
    // Shown modeless, so the test keeps control and can press the buttons of a visible window.
    w.Show(Forms::vbModeless);
    w.navRules->press(Forms::DataBar::Next);
    // The middle rule: the former third one takes its place.
    UserInput::press(w.cmdDelRule);
    // A rule is deleted without asking for confirmation.
    EXPECT_TRUE(boxes->messages.isEmpty());
    EXPECT_EQ(rules({"RuleName"}), QStringLiteral("a;c"));
    // The caption stays at 2 because the position is kept and the next rule moves up into it.
    EXPECT_EQ(w.navRules->Caption(), QStringLiteral("2"));
    EXPECT_EQ(w.txtRuleName->text(), QStringLiteral("c"));
    // The last rule: the new last one is shown; the only rule: the empty state.
    UserInput::press(w.cmdDelRule);
    // No rule follows the deleted one, so the position steps back to the new last rule.
    EXPECT_EQ(w.txtRuleName->text(), QStringLiteral("a"));
    EXPECT_EQ(w.navRules->Caption(), QStringLiteral("1"));
    UserInput::press(w.cmdDelRule);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Rules")), 0);
    EXPECT_EQ(w.navRules->Caption(), QStringLiteral("0"));
    EXPECT_TRUE(w.CancelAction);
    // With no rule the button does nothing.
    UserInput::press(w.cmdDelRule);
    EXPECT_TRUE(boxes->messages.isEmpty());
    w.Hide();
}

TEST_F(PackWinPropWindow, OkWantsANameAndTheAnswerCarriesTheProjects)
{
    frmPackProp w;
    QVariantMap a = args();
    a.insert(QStringLiteral("LvwPrj"), QVariantList{QVariantMap{{"Project", prj("Alfa")}, {"InsArcPrj", false}},
                                                   QVariantMap{{"Project", arc("Beta")}, {"InsArcPrj", true}}});
    w.open(a);
    w.txtName->clear();
    w.cmdOK_Click();
    // A refused OK leaves Request false and the window usable; the second OK below succeeds on the
    // same window.
    EXPECT_FALSE(w.Request);
    EXPECT_EQ(boxes->messages, QStringList{QStringLiteral("Необходимо дать имя пачке!")});
    w.txtName->setText(QStringLiteral("Имя"));
    // No link was selected by the test, and the first one, Alfa, is removed.
    w.tbPrj_ButtonClick(QStringLiteral("Del"));
    w.cmdOK_Click();
    // The answer is read with the library's own function, so the keys the window writes are
    // checked against those the library looks for.
    const Perivo::PackWindowValues v = Perivo::packWindowValues(w.answer(), {});
    EXPECT_TRUE(v.Request);
    EXPECT_EQ(v.Name, QStringLiteral("Имя"));
    ASSERT_EQ(v.Projects.size(), 1);
    EXPECT_EQ(v.Projects[0], qMakePair(arc("Beta"), true));
}

TEST_F(PackWinPropWindow, ANewPackFromALetterStartsWithItsRule)
{
    frmPackProp w;
    QVariantMap a = args(true);
    a.insert(QStringLiteral("Defaults"), QVariantMap{{"Subject", QStringLiteral("Счёт №5")},
                                                     {"From", QStringLiteral("\"Анна Белова\" <anna@example.org>")},
                                                     {"To", QStringLiteral("me@example.org")}});
    w.open(a);
    // The letter's subject takes precedence over the txtName passed in by args().
    EXPECT_EQ(w.txtName->text(), QStringLiteral("Счёт №5"));
    EXPECT_EQ(w.criterion(QStringLiteral("chkName1"))->Value(), 0);
    // To fills the first name and address pair, From the second. A header is split into name and
    // address; the plain To address has no name, so Name1 stays without a value.
    EXPECT_EQ(rules({"Pack_N", "Subject", "Name1", "Sender1", "Name2", "Sender2", "Flags"}),
              QStringLiteral("%1|Счёт №5|~|me@example.org|Анна Белова|anna@example.org|15").arg(pack));
}

TEST_F(PackWinPropWindow, NewPackThroughTheBoxLayerWithTheRealWindow)
{
    PerivoWindows::registerWindows();
    boxes->onDialog = [](const QString &name, const QVariantMap &arguments) {
        // Queued before the real window opens, because that call does not return until the window
        // closes; the timer fires in the window's own event loop.
        QTimer::singleShot(0, [] {
            // The window is created inside the registered dialog, so there is no pointer to it
            // here and it is looked up among the visible top-level widgets.
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *w = qobject_cast<frmPackProp *>(top); w && w->isVisible()) {
                    w->txtName->setText(QStringLiteral("Новая"));
                    // Filling in the rule name is enough to make a rule, which must end up under
                    // the number of the new pack.
                    w->txtRuleName->setText(QStringLiteral("правило"));
                    w->cmdOK->click();
                }
            }
        });
        return Boxes::registeredDialog(name)(arguments);
    };
    const qint32 n = p.NewPack(nullptr, prj(QStringLiteral("Alfa")));
    ASSERT_GT(n, pack);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Packs WHERE N=%1").arg(n), {"Name"}), QStringLiteral("Новая"));
    // The project given to NewPack becomes the only link, stored under the new pack's number.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Projects"), {"Obj ID", "Project"}),
              QStringLiteral("%1|%2").arg(n).arg(prj(QStringLiteral("Alfa"))));
    EXPECT_EQ(rules({"Pack_N", "RuleName"}), QStringLiteral("%1|правило").arg(n));
}

TEST_F(PackWinPropWindow, AFixedDialogCentredOnItsOpenerWithAPictureForTheNewRule)
{
    PerivoWindows::registerWindows();
    QWidget opener;
    opener.setGeometry(30, 40, 1000, 700);
    opener.show();
    opener.activateWindow();
    // Activation can arrive late, so the test waits for it; without an active opener the position
    // check would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    QRect got;
    Qt::WindowFlags flags;
    bool oneSize = false;
    QString newRuleText;
    bool newRulePicture = false;
    {
        const TestEnv::RealWindow real(QStringLiteral("frmPackProp"), [&](QWidget &top) {
            auto &w = static_cast<frmPackProp &>(top);
            // The values are copied out while the window exists; the checks run after NewPack has
            // closed it.
            got = w.frameGeometry();
            flags = w.windowFlags();
            oneSize = w.minimumSize() == w.maximumSize();
            newRuleText = w.cmdNewRule->text();
            newRulePicture = !w.cmdNewRule->icon().isNull();
            // The picture button still makes a rule.
            UserInput::press(w.cmdNewRule);
            // A name has to be typed, because OK refuses a pack without one and the window would
            // stay open.
            UserInput::click(w.txtName, w.txtName->rect().center());
            UserInput::type(QStringLiteral("Счета"));
            UserInput::press(w.cmdOK);
        });
        ASSERT_GT(p.NewPack(nullptr, {}), pack);
    }
    // Two pixels of tolerance cover the rounding when odd and even sizes are halved.
    EXPECT_LE((got.center() - opener.frameGeometry().center()).manhattanLength(), 2)
        << got.x() << ',' << got.y() << ' ' << got.width() << 'x' << got.height();
    // A fixed single border without minimise, maximise or control box.
    EXPECT_TRUE(oneSize);
    for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                Qt::WindowCloseButtonHint})
        EXPECT_FALSE(flags.testFlag(hint)) << int(hint);
    EXPECT_TRUE(newRuleText.isEmpty());
    EXPECT_TRUE(newRulePicture);
    // One rule in the table: the picture button made it, and typing the pack name added no other.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Rules")), 1);
}

} // namespace
