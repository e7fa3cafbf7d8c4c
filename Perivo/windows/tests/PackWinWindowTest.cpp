// The pack window over a selection of packs of stored letters: the pack asked for shown first,
// the navigator stepping through the selection with caption, report and project list following,
// the recycle bin's selection without navigator, the code pages and the report in print mode.

#include "PackWinFixture.h"

#include "Perivo/formats/PerivoHtml.h"
#include "Perivo/windows/PerivoWindows.h"
#include "Platform/Forms/DataBar.h"
#include "Perivo/windows/frmPack.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Html/HtmlView.h"
#include "Quenta/cQuenta.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTimer>

using PerivoWindows::frmPack;

namespace {

// Runs the pack window over stored packs and operates it through its navigator, toolbars, code
// pages and keys, then compares caption, report, project list and database rows. Most tests pass a
// map of arguments to open and call Form_Activate themselves, which loads the selection and the
// report without showing the window. The tests that go through LoadPack need registerWindows or a
// RealWindow first, so that the request for a dialog reaches the real window. SetUp writes the
// packs and letters that the tests share, and the dialog hooks stand in for other windows, such as
// the one for a new letter.
class PackWinWindow : public PackWin {
protected:
    void SetUp() override
    {
        // The override replaces the base set-up, so that has to be called before the first row is
        // written.
        PackWin::SetUp();
        // Three packs of project Alfa (newest first in the window), one elsewhere.
        a = newPackRow(QStringLiteral("Альфа"), prj(QStringLiteral("Alfa")));
        // Lies in a subfolder of Alfa and still belongs to the selection, since the arguments ask
        // for InsCurPrj. With the newest first, c is at position 1, b at 2 and a at 3.
        b = newPackRow(QStringLiteral("Бета"), prj(QStringLiteral("Alfa\\Sub")));
        c = newPackRow(QStringLiteral("Гамма"), prj(QStringLiteral("Alfa")));
        newPackRow(QStringLiteral("Чужая"), prj(QStringLiteral("Other")));
        plainLetter(a, QStringLiteral("ivan@example.org"), QStringLiteral("текст альфы"));
        plainLetter(b, QStringLiteral("petr@example.org"), QStringLiteral("текст беты <b>"));
        plainLetter(c, QStringLiteral("anna@example.org"), QStringLiteral("текст гаммы"));
    }

    // The number passed only decides which pack is shown first; the selection itself comes from
    // the project and the filter.
    QVariantMap args(qint32 first) const
    {
        return {{QStringLiteral("UseInternalData"), true}, {QStringLiteral("PackNumber"), first},
                {QStringLiteral("rProject"), prj(QStringLiteral("Alfa"))}, {QStringLiteral("prjFiltr"), int(InsCurPrj)},
                {QStringLiteral("InsArcPrj"), false}, {QStringLiteral("ShowDeleted"), false}};
    }
    static QString projects(frmPack &w)
    {
        QStringList out;
        // The items are counted from 1, so the loop includes Count.
        for (int i = 1; i <= w.LvwPrj->ListItems().Count(); ++i)
            out << w.LvwPrj->ListItems().Item(i)->Text();
        return out.join(u';');
    }

    qint32 a = 0, b = 0, c = 0;
};

TEST_F(PackWinWindow, TheNavigatorStepsThroughThePacksOfTheSelection)
{
    frmPack w;
    // b is neither the first nor the last of the selection, so opening on it shows that the number
    // was looked up.
    w.open(args(b));
    w.Form_Activate();
    EXPECT_TRUE(w.isActivated);
    EXPECT_EQ(w.Caption(), QStringLiteral("Просмотр пачки \"Бета\""));
    EXPECT_EQ(w.Data3Bar->Caption(), QStringLiteral("2"));
    // The letter holds a literal <b>, which must arrive escaped and not as markup.
    EXPECT_TRUE(w.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("текст беты &lt;b&gt;")));
    EXPECT_EQ(projects(w), prj(QStringLiteral("Alfa\\Sub")));

    w.Data3Bar->press(Forms::DataBar::Next);
    EXPECT_EQ(w.Caption(), QStringLiteral("Просмотр пачки \"Альфа\""));
    EXPECT_EQ(w.Data3Bar->Caption(), QStringLiteral("3"));
    EXPECT_TRUE(w.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("текст альфы")));
    EXPECT_FALSE(w.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("текст беты")));
    EXPECT_EQ(projects(w), prj(QStringLiteral("Alfa")));
    w.Data3Bar->press(Forms::DataBar::Next);
    // Next on the last pack stays where it is and does not wrap round to 1.
    EXPECT_EQ(w.Data3Bar->Caption(), QStringLiteral("3"));

    w.Data3Bar->press(Forms::DataBar::First);
    EXPECT_EQ(w.Caption(), QStringLiteral("Просмотр пачки \"Гамма\""));
    EXPECT_EQ(w.Data3Bar->Caption(), QStringLiteral("1"));
    EXPECT_TRUE(w.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("текст гаммы")));
    // A second activation changes nothing.
    w.Form_Activate();
    EXPECT_EQ(w.Data3Bar->Caption(), QStringLiteral("1"));
    // The window is not shown in this test. isVisibleTo tells whether the bar would appear
    // together with it, while isVisible would be false in any case.
    EXPECT_TRUE(w.Data3Bar->isVisibleTo(&w));
}

TEST_F(PackWinWindow, TheRecycleBinHasNoNavigatorAndShowsRecycledLetters)
{
    // Pack a now has two letters and only this one goes to the recycle bin, so the report must
    // show it and leave out the other.
    const qint32 key = plainLetter(a, QStringLiteral("old@example.org"), QStringLiteral("в корзине"));
    exec({QStringLiteral("UPDATE Letters SET MailFolder=\"Recycle\" WHERE [key]=%1").arg(key),
          QStringLiteral("UPDATE Packs SET Deleted=True WHERE N=%1").arg(a)});
    frmPack w;
    QVariantMap arguments = args(a);
    arguments.insert(QStringLiteral("ShowDeleted"), true);
    arguments.insert(QStringLiteral("prjFiltr"), int(Allmsg));
    w.open(arguments);
    w.Form_Activate();
    EXPECT_FALSE(w.Data3Bar->isVisibleTo(&w));
    EXPECT_EQ(w.Caption(), QStringLiteral("Просмотр пачки \"Альфа\""));
    EXPECT_TRUE(w.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("в корзине")));
    EXPECT_FALSE(w.DHTMLEdit1->DocumentHTML().contains(QStringLiteral("текст альфы")));
}

TEST_F(PackWinWindow, AnEmptySelectionLoadsNothingAndTriesAgain)
{
    frmPack w;
    QVariantMap arguments = args(a);
    // No pack lies under this project, so the selection is empty although the pack asked for
    // exists.
    arguments.insert(QStringLiteral("rProject"), prj(QStringLiteral("Nowhere")));
    w.open(arguments);
    w.Form_Activate();
    // The flag stays false after a load that found nothing, so a later activation is free to load
    // again.
    EXPECT_FALSE(w.isActivated);
    EXPECT_TRUE(w.DHTMLEdit1->DocumentHTML().isEmpty());
}

TEST_F(PackWinWindow, CodePagesRecodeTheShownTextAndUndoTheLastChoice)
{
    frmPack w;
    w.open(args(c));
    w.Form_Activate();
    // The text is kept as the reference for the comparisons below, so the view must have finished
    // loading first.
    ASSERT_TRUE(w.DHTMLEdit1->waitIdle());
    const QString shown = w.DHTMLEdit1->DocumentHTML();
    w.codePageChosen(QStringLiteral("КОИ-8"));
    EXPECT_EQ(w.viewCharset(), QStringLiteral("KOI8-r"));
    const QString koi = w.DHTMLEdit1->DocumentHTML();
    EXPECT_NE(koi, shown);
    // Choosing the same page twice must not recode the text twice: the previous choice is undone
    // before the new one is applied.
    w.codePageChosen(QStringLiteral("КОИ-8"));
    EXPECT_EQ(w.DHTMLEdit1->DocumentHTML(), koi);
    w.codePageChosen(QStringLiteral("Windows-1251"));
    // Going back to the first page restores the text exactly, so nothing was lost on the way
    // through KOI8-r.
    EXPECT_EQ(w.DHTMLEdit1->DocumentHTML(), shown);
    EXPECT_EQ(w.viewCharset(), QStringLiteral("WINDOWS-1251"));
}

TEST_F(PackWinWindow, ReplyAnswersOnlyALastLetterThatWasReceived)
{
    QVariantMap asked;
    // Stands in for the letter window and keeps the arguments the reply would open with.
    boxes->onDialog = [&](const QString &name, const QVariantMap &arguments) {
        EXPECT_EQ(name, QStringLiteral("NewLetter2"));
        asked = arguments;
        return QVariantMap{};
    };
    frmPack w;
    w.open(args(c));
    w.Form_Activate();
    w.Toolbar1_ButtonClick(QStringLiteral("Re"));
    EXPECT_EQ(asked.value(QStringLiteral("txtSubject")).toString(), QStringLiteral("Re: Тема"));
    EXPECT_EQ(asked.value(QStringLiteral("txtTO")).toString(), QStringLiteral("anna@example.org"));
    EXPECT_EQ(asked.value(QStringLiteral("PackNumber")).toInt(), c);
    EXPECT_EQ(asked.value(QStringLiteral("isModal")).toInt(), 1);

    // Emptied so that arguments left from the first reply cannot pass for a second call.
    asked.clear();
    plainLetter(c, QStringLiteral("me@example.org"), QStringLiteral("ответ"), QStringLiteral("Sent"));
    // The late date makes the sent letter the last one of the pack; the received letter before it
    // must not be answered in its place.
    exec({QStringLiteral("UPDATE Letters SET DateWrote=#1/1/2030# WHERE MailFolder=\"Sent\"")});
    // Brings the window to c again, so that its letters are read with the one just added.
    w.Data3Bar->press(Forms::DataBar::First);
    w.Toolbar1_ButtonClick(QStringLiteral("Re"));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(PackWinWindow, AReplyToAnHtmlLetterQuotesItsTextNotItsMarkup)
{
    const qint32 h = newPackRow(QStringLiteral("Дельта"), prj(QStringLiteral("Alfa")));
    htmlLetter(h, QStringLiteral("Анна Иванова <anna@example.org>"), "<p>\xCF\xE5\xF0\xE2\xE0\xFF" "</p><p><b>\xC2\xF2\xEE\xF0\xE0\xFF" "</b> &lt;\xF1\xF2\xF0\xEE\xEA\xE0" "&gt;</p>");
    QVariantMap asked;
    boxes->onDialog = [&](const QString &, const QVariantMap &arguments) {
        asked = arguments;
        return QVariantMap{};
    };
    frmPack w;
    w.open(args(h));
    w.Form_Activate();
    w.Toolbar1_ButtonClick(QStringLiteral("Re"));
    const QString body = asked.value(QStringLiteral("Body")).toString();
    // Each paragraph becomes a quoted line. The mark is made of the sender's initials, so Анна
    // Иванова gives "А И>". The entities around the last word turn into real angle brackets, which
    // is why the body has to be passed on as text and not as HTML.
    EXPECT_TRUE(body.contains(QStringLiteral("А И>Первая\r\nА И>Вторая <строка>\r\n"))) << body.toStdString();
    EXPECT_FALSE(body.contains(QStringLiteral("<p>"))) << body.toStdString();
    EXPECT_TRUE(asked.value(QStringLiteral("BodyIsText")).toBool());
}

TEST_F(PackWinWindow, TheProjectToolbarRewritesThePacksLinks)
{
    // A fifth link beside the four from SetUp, so four must be left once Del has removed one.
    exec({QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (%1, 1, \"%2\", True)").arg(b).arg(arc("Old"))});
    frmPack w;
    w.open(args(b));
    w.Form_Activate();
    EXPECT_EQ(projects(w), prj(QStringLiteral("Alfa\\Sub")) + u';' + arc(QStringLiteral("Old")));
    // No row is chosen beforehand; Del takes the first one, Alfa\Sub.
    w.tbPrj_ButtonClick(QStringLiteral("Del"));
    const QString links = QStringLiteral("SELECT * FROM Projects WHERE ObjType=1 AND [Obj ID]=%1").arg(b);
    // The remaining link is written back with its archive flag still set.
    EXPECT_EQ(rows(links, {"Project", "InsArcPrj"}), arc(QStringLiteral("Old")) + QStringLiteral("|T"));
    // The other packs keep theirs.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Projects WHERE ObjType=1")), 4);
}

TEST_F(PackWinWindow, PrintModePrintsThePackUnshownThroughTheBoxLayer)
{
    // Has to come before LoadPack, because the callback below looks the window up by name among
    // the registered ones.
    PerivoWindows::registerWindows();
    const QString pdf = TestEnv::home() + QStringLiteral("/pack.pdf");
    boxes->onFile = [&](const Boxes::FileDialogRequest &r) {
        EXPECT_EQ(r.kind, Boxes::FileDialogRequest::Print);
        return TestEnv::printToPdf(pdf);
    };
    // Passes the request on to the real window instead of giving a prepared answer.
    boxes->onDialog = [](const QString &name, const QVariantMap &arguments) {
        return Boxes::registeredDialog(name)(arguments);
    };
    p.LoadPack(b, prj(QStringLiteral("Alfa")), InsCurPrj, false, true, false, PrintMode);
    EXPECT_EQ(boxes->dialogs, QStringList{QStringLiteral("frmPack")});
    // A PDF file starts with these characters, so the pack did reach the printer.
    EXPECT_TRUE(TestEnv::readFile(pdf).startsWith("%PDF"));
}

TEST_F(PackWinWindow, TheShownWindowBelongsToTheFormThatAskedForItAndIsCentredOnIt)
{
    PerivoWindows::registerWindows();
    QWidget *seenOwner = nullptr;
    bool shown = false;
    QRect seenAt;
    boxes->onDialog = [&](const QString &name, const QVariantMap &arguments) {
        // Queued before the window opens, because the call below returns only after the window has
        // closed. The timer fires in the window's own event loop, while there is something to look
        // at.
        QTimer::singleShot(0, [&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *w = qobject_cast<frmPack *>(top); w && w->isVisible()) {
                    shown = true;
                    seenOwner = w->parentWidget();
                    seenAt = w->frameGeometry();
                }
        });
        return Boxes::registeredDialog(name)(arguments);
    };
    // An opener away from the screen's centre.
    QWidget main;
    // Away from the centre of the screen, so that centring on the opener and centring on the
    // screen give different places.
    main.setGeometry(10, 20, 700, 500);
    main.show();
    const QPoint screenCentre = main.screen()->availableGeometry().center();
    struct Case {
        QObject *parent;
        QWidget *owner;
        // With an opener the window belongs to it and takes its centre; without one it has no
        // owner and takes the centre of the screen.
        QPoint centre;
    } cases[] = {{&main, &main, main.frameGeometry().center()}, {nullptr, nullptr, screenCentre}};
    for (const Case &c : cases) {
        shown = false;
        // A marker that is neither null nor the opener. It is only compared, never followed, and
        // shows that the timer really wrote the owner, even when null is expected.
        seenOwner = reinterpret_cast<QWidget *>(this);
        // LoadPack waits for the window to close, so the helper has to close it from within.
        EXPECT_TRUE(UserInput::closeWindowsShownBy(
            [&] { p.LoadPack(b, prj(QStringLiteral("Alfa")), InsCurPrj, false, true, false, ShowMode, c.parent); }));
        EXPECT_TRUE(shown);
        EXPECT_EQ(seenOwner, c.owner);
        // The distance is the sum of both axes, so being off by two pixels each way, 2 + 2 = 4,
        // still passes.
        EXPECT_LE((seenAt.center() - c.centre).manhattanLength(), 4)
            << seenAt.x() << ',' << seenAt.y() << ' ' << seenAt.width() << 'x' << seenAt.height();
    }
}

} // namespace

// The toolbar's "Connection" button, between the pack properties and the exit, shows whether
// the system works online and switches it when pressed.
TEST_F(PackWinWindow, TheConnectionButtonShowsAndSwitchesTheOnlineState)
{
    cQuenta &q = cQuenta::instance();
    // The online state belongs to a shared instance, so the test sets its starting point instead
    // of relying on what ran before.
    ASSERT_TRUE(q.SetGlobalOnline());
    frmPack w;
    w.open(args(b));
    w.Show(Forms::vbModeless);
    Forms::ButtonCollection &buttons = w.Toolbar1->Buttons();
    ASSERT_TRUE(buttons.Exists(QStringLiteral("Connection")));
    // Directly before Exit, whatever number of buttons precedes them.
    EXPECT_EQ(buttons.Item(QStringLiteral("Connection"))->Index(), buttons.Item(QStringLiteral("Exit"))->Index() - 1);
    Forms::Button *connection = buttons.Item(QStringLiteral("Connection"));
    EXPECT_EQ(connection->ToolTipText(), QStringLiteral("Автономный/Подключённый"));
    // The picture names the present state, not the action: Connect while online, Disconnect after
    // the first press.
    EXPECT_EQ(connection->Image(), QStringLiteral("Connect"));
    UserInput::press(connection->widget());
    EXPECT_EQ(connection->Image(), QStringLiteral("Disconnect"));
    EXPECT_EQ(Perivo::GetConnectionStatus(), QStringLiteral("Disconnect"));
    // The second press also leaves the shared instance online again, as the test began.
    UserInput::press(connection->widget());
    EXPECT_EQ(connection->Image(), QStringLiteral("Connect"));
    EXPECT_EQ(Perivo::GetConnectionStatus(), QStringLiteral("Connect"));
    w.close();
}

// Keys pressed in the report after a click in it (the click gives the report the focus): F11
// toggles the window's size, Enter and Esc close the window.
TEST_F(PackWinWindow, EnterEscAndF11PressedInTheReportAfterAClick)
{
    PerivoWindows::registerWindows();
    const struct {
        Qt::Key key;
        bool open;
        // Compared only when the window stays open, so the 0 in the two closing cases is a filler.
        int state;
    } cases[] = {{Qt::Key_F11, true, Forms::vbMaximized}, {Qt::Key_Return, false, 0}, {Qt::Key_Escape, false, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        bool open = false;
        // Differs from the state expected for F11, so a handler that never ran cannot pass that
        // case.
        int state = -1;
        // Must exist before LoadPack is called, since the handler does its work while that call
        // has the window open.
        const TestEnv::RealWindow real(QStringLiteral("frmPack"), [&](QWidget &top) {
            auto &w = static_cast<frmPack &>(top);
            ASSERT_TRUE(UserInput::waitUntil([&] { return w.DC; }));
            UserInput::click(w.DHTMLEdit1, w.DHTMLEdit1->rect().center());
            UserInput::key(c.key);
            // Ends as soon as the key has had either effect, closing or resizing, and after two
            // seconds at the latest. Its result is not used; the checks after LoadPack decide.
            UserInput::waitUntil([&] { return !w.isVisible() || w.WindowState() != Forms::vbNormal; }, 2000);
            open = w.isVisible();
            state = w.WindowState();
            // After F11 the window is still open and would keep LoadPack from returning.
            if (w.isVisible())
                w.close();
        });
        p.LoadPack(b, prj(QStringLiteral("Alfa")), InsCurPrj, false, true, false, ShowMode);
        EXPECT_EQ(open, c.open);
        if (c.open) {
            EXPECT_EQ(state, c.state);
        }
    }
}
