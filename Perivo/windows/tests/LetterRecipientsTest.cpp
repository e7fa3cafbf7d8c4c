// The composer's recipients over a real AddressBook.mdb and a real Email.mdb: "Кому" through
// the picker, the recipients' list as the address book knows each entry, its show/hide and
// view menus, the tooltip and the person card.

#include "RecipientsFixture.h"

#include "Glimra/MakeGlimra.h"
#include "Perivo/windows/frmLetter.h"
#include "Mirvane/Mirvane.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QFile>
#include <QTest>

using PerivoWindows::frmLetter;

namespace {

using LetterRecipients = Recipients;

// One composer serves the whole table, so a row also proves that leaving the field rebuilds the
// list and the images instead of adding to them: the image count falls from 3 to 2 and then to 1
// as the rows go on.
TEST_F(LetterRecipients, RecipientsListShowsEachEntryAsTheAddressBookKnowsIt)
{
    frmLetter w;
    ASSERT_FALSE(w.lvwPhoto->isHidden());
    const struct {
        const char *what, *to;
        QStringList items;  // text|icon|tag
        // The count is 1 plus the distinct entries that have a photo. Entries are told apart by
        // their full text, not by person: Иванов written in two ways gives 1 + 2 = 3, written the
        // same way twice gives 1 + 1 = 2.
        int images;         // images of ImlPhoto, "NoPhoto" included
    } cases[] = {
        {"empty text", "", {}, 1},
        {"a person with a photo under two entries: an image each",
         "\"Иван\"<ivanov@x.ru>,ivanov@x.ru",
         {"Иванов Иван (ivanov@x.ru)|\"Иван\"<ivanov@x.ru>|" + QString::number(ivanov),
          "Иванов Иван (ivanov@x.ru)|ivanov@x.ru|" + QString::number(ivanov)},
         3},
        {"the same entry twice shares its image",
         "ivanov@x.ru,ivanov@x.ru",
         {"Иванов Иван (ivanov@x.ru)|ivanov@x.ru|" + QString::number(ivanov),
          "Иванов Иван (ivanov@x.ru)|ivanov@x.ru|" + QString::number(ivanov)},
         2},
        {"known person without a photo; trailing comma",
         "petrov@x.ru,",
         {"Петров Пётр (petrov@x.ru)|NoPhoto|" + QString::number(petrov), "|NoPhoto|0"},
         1},
        {"an employee's post: his photo and person",
         "sidorov@zavod.ru",
         {"Сидоров Сидор (sidorov@zavod.ru)|sidorov@zavod.ru|" + QString::number(sidorov)},
         2},
        {"an organisation only; an unknown address with its name",
         "office@zavod.ru,\"Чужой\" <who@else.org>",
         {"Завод (office@zavod.ru)|NoPhoto|0", "Чужой (who@else.org)|NoPhoto|0"},
         1},
        {"a comma inside a quoted name splits the entry",
         "\"Петров, П.\"<petrov@x.ru>",
         {" (\"Петров)|NoPhoto|0", "Петров Пётр (petrov@x.ru)|NoPhoto|" + QString::number(petrov)},
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        w.txtTO->setText(QString::fromUtf8(c.to));
        // The handler is called directly, so the window need not be shown or hold the focus for
        // the list to be filled.
        w.txtTO_LostFocus();
        EXPECT_EQ(itemsOf(w.lvwPhoto), c.items);
        EXPECT_EQ(w.ImlPhoto->Count(), c.images);
        for (int i = 1; i <= w.lvwPhoto->ListItems().Count(); ++i) {
            const Forms::ListItem *it = w.lvwPhoto->ListItems().Item(i);
            EXPECT_EQ(it->ToolTipText(), it->Text());
            // The small icon does not depend on the entry: a person with a photo, an unknown
            // address and the empty entry carry the same one.
            EXPECT_EQ(it->SmallIcon(), QStringLiteral("Email"));
        }
    }
    // Two items of one entry show one and the same picture.
    w.txtTO->setText(QStringLiteral("ivanov@x.ru,petrov@x.ru,ivanov@x.ru"));
    w.txtTO_LostFocus();
    ASSERT_EQ(w.lvwPhoto->ListItems().Count(), 3);
    // Image 1 is the "NoPhoto" picture, so the first photo gets 2. Item 3 repeats the entry of
    // item 1 and shares that image, while Петров in between falls back to 1.
    EXPECT_EQ(w.lvwPhoto->ShownImage(w.lvwPhoto->ListItems().Item(1)), 2);
    EXPECT_EQ(w.lvwPhoto->ShownImage(w.lvwPhoto->ListItems().Item(3)), 2);
    EXPECT_EQ(w.lvwPhoto->ShownImage(w.lvwPhoto->ListItems().Item(2)), 1);
    // The photo is fitted into the 93 x 124 image: red in the middle, the margins left as they were.
    const QImage image = w.ImlPhoto->Item(2)->Picture().pixmap().toImage();
    EXPECT_EQ(image.size(), QSize(93, 124));
    EXPECT_EQ(QColor(image.pixel(46, 62)), QColor(Qt::red));
    // Rows run from 0 to 123, so 2 and 121 lie equally far from the top and bottom edges. Matching
    // colours there that are not red show that the photo was centred with a margin above and
    // below, not stretched over the full height.
    EXPECT_EQ(QColor(image.pixel(46, 2)), QColor(image.pixel(46, 121)));
    EXPECT_NE(QColor(image.pixel(46, 2)), QColor(Qt::red));
}

TEST_F(LetterRecipients, WithoutAnAddressBookEveryEntryIsAnUnknownOneAndNothingIsReported)
{
    ASSERT_TRUE(QFile::remove(WinPath::toNative(abPath)));
    frmLetter w;
    w.txtTO->setText(QStringLiteral("\"Чужой\" <who@else.org>,ivanov@x.ru"));
    w.txtTO_LostFocus();
    // The name now comes from the entry itself. A bare address has none, which leaves the text
    // starting with the space before the bracket.
    EXPECT_EQ(itemsOf(w.lvwPhoto), (QStringList{"Чужой (who@else.org)|NoPhoto|0", " (ivanov@x.ru)|NoPhoto|0"}));
    EXPECT_EQ(w.StatusBar1->Panels().Item(1)->Text(), QString());
}

TEST_F(LetterRecipients, PickedRecipientsAreAppendedToTheToField)
{
    const QString picked = QStringLiteral("\"Иванов Иван\"<ivanov@x.ru>,\"Петров Пётр\"<petrov@x.ru>");
    const struct {
        const char *before, *after;
        int items;
    } cases[] = {
        {"", "%1", 2},
        {"   ", "   %1", 2},
        {"a@b.ru", "a@b.ru,%1", 3},
        {"a@b.ru,", "a@b.ru,,%1", 4},  // the empty entry gets an item of its own
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before);
        frmLetter w;
        w.txtTO->setText(QString::fromUtf8(c.before));
        pickerAnswers(picked);
        // The click both appends the answer and refills the list; no LostFocus call follows here.
        w.cmdTo_Click();
        EXPECT_EQ(w.txtTO->Text(), QString::fromUtf8(c.after).arg(picked));
        EXPECT_EQ(pickerArgs.value(QStringLiteral("ShowNames")).toBool(), true);
        EXPECT_EQ(pickerArgs.value(QStringLiteral("ShowDelim")).toBool(), true);
        ASSERT_EQ(w.lvwPhoto->ListItems().Count(), c.items);
        EXPECT_EQ(w.lvwPhoto->ListItems().Item(c.items)->Text(), QStringLiteral("Петров Пётр (petrov@x.ru)"));
        if (c.items == 4) {
            // The QStringList counts from 0 while ListItems counts from 1, so at(1) is the second
            // item, the empty entry between the two commas.
            EXPECT_EQ(itemsOf(w.lvwPhoto).at(1), QStringLiteral("|NoPhoto|0"));
        }
    }
    // A cancelled picker changes nothing; the letter's project goes to the picker.
    frmLetter w;
    w.open({{QStringLiteral("Project"), QStringLiteral("Проекты\\Дом")}});
    w.LvwPrj->setSelectedItem(w.LvwPrj->ListItems().Item(1));
    w.txtTO->setText(QStringLiteral("x@y.ru"));
    pickerAnswers({});
    w.cmdTo_Click();
    EXPECT_EQ(w.txtTO->Text(), QStringLiteral("x@y.ru"));
    EXPECT_EQ(pickerArgs.value(QStringLiteral("rProject")).toString(), QStringLiteral("Проекты\\Дом"));
    // Neither the text set from code nor the cancelled pick marks the letter as changed.
    EXPECT_FALSE(w.isChanged());
}

// A new letter of a project: "Кому" opens the picker on that project, before and after the
// letter is stored (its lists then come from the stored rows).
TEST_F(LetterRecipients, ToOpensThePickerOnTheLettersProject)
{
    // The dialog has to be registered before NewLetter2 runs, because the handler below looks it
    // up by name.
    frmLetter::registerWindow();
    const QString picked = QStringLiteral("\"Иванов Иван\"<ivanov@x.ru>");
    pickerAnswers(picked);
    // The handler is copied before it is replaced. The new one holds the copy by value and passes
    // on every dialog but "NewLetter2", which opens the real composer; calling boxes->onDialog
    // from inside it would recurse without end.
    const auto picker = boxes->onDialog;
    boxes->onDialog = [picker](const QString &name, const QVariantMap &args) {
        if (name == u"NewLetter2")
            return Boxes::registeredDialog(name)(args);
        return picker(name, args);
    };
    p.NewLetter2(Perivo::plain, prj(QStringLiteral("Дом")), CurPrj, false, {}, 0);
    frmLetter *w = frmLetter::sharedComposer();
    ASSERT_TRUE(w && w->isVisible());
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    UserInput::press(w->cmdTo);
    EXPECT_EQ(pickerArgs.value(QStringLiteral("rProject")).toString(), prj(QStringLiteral("Дом")));
    EXPECT_EQ(w->txtTO->Text(), picked);
    // Cleared so that the check after saving cannot pass on the arguments left by the first press.
    pickerArgs.clear();
    UserInput::press(w->Toolbar1->Buttons().Item(QStringLiteral("Save"))->widget());
    // A key shows that the letter really was stored, which the second half of the test depends on.
    ASSERT_FALSE(w->Message_key.isEmpty());
    UserInput::press(w->cmdTo);
    EXPECT_EQ(pickerArgs.value(QStringLiteral("rProject")).toString(), prj(QStringLiteral("Дом")));
    // The second pick altered the letter after it was saved. Dropping the changed mark lets the
    // shared composer close with nothing left to save.
    w->setChanged(false);
    w->close();
}

TEST_F(LetterRecipients, HiddenListStaysAsItWasUntilShownAgain)
{
    frmLetter w;
    w.txtTO->setText(QStringLiteral("ivanov@x.ru"));
    w.txtTO_LostFocus();
    ASSERT_EQ(w.lvwPhoto->ListItems().Count(), 1);
    // The same menu item hides and shows the list. Its caption names the action that comes next,
    // and the setting is written at once.
    w.mnCmdTo->Choose(1);
    EXPECT_TRUE(w.lvwPhoto->isHidden());
    EXPECT_EQ(w.mnCmdTo->Caption(1), QStringLiteral("Показать Список Получателей"));
    EXPECT_EQ(setting("ShowEML"), QStringLiteral("0"));
    w.txtTO->setText(QStringLiteral("petrov@x.ru,office@zavod.ru"));
    w.txtTO_LostFocus();
    // Leaving the field while the list is hidden does not refill it, so Иванов is still there
    // although the text names two others.
    EXPECT_EQ(itemsOf(w.lvwPhoto), QStringList{"Иванов Иван (ivanov@x.ru)|ivanov@x.ru|" + QString::number(ivanov)});
    w.mnCmdTo->Choose(1);
    EXPECT_FALSE(w.lvwPhoto->isHidden());
    EXPECT_EQ(w.mnCmdTo->Caption(1), QStringLiteral("Скрыть Список Получателей"));
    EXPECT_EQ(setting("ShowEML"), QStringLiteral("1"));
    // Showing the list fills it from the current text, hence the two entries typed while it was
    // hidden.
    EXPECT_EQ(w.lvwPhoto->ListItems().Count(), 2);

    // A new composer starts with the list hidden as the setting says.
    w.mnCmdTo->Choose(1);
    // Built after the third choice has stored "0", since the new window takes its starting state
    // from the setting.
    frmLetter next;
    EXPECT_TRUE(next.lvwPhoto->isHidden());
    EXPECT_EQ(next.mnCmdTo->Caption(1), QStringLiteral("Показать Список Получателей"));
}

TEST_F(LetterRecipients, ViewMenuSwitchesListAndPhotosAndStoresTheView)
{
    // Stored before the window is built, so that each step can check that saving the view leaves
    // this other setting alone.
    setSetting("ShowSender", "0");
    frmLetter w;
    EXPECT_TRUE(w.mnLvwPhoto->Checked(1));
    const struct {
        int item;
        int view;
        const char *stored;
    } steps[] = {{2, Forms::ListView::lvwList, "2"}, {1, Forms::ListView::lvwIcon, "0"}, {3, Forms::ListView::lvwIcon, "0"}};
    for (const auto &s : steps) {
        // An item number beyond the end of the menu cannot be chosen, so the handler is called
        // with it directly. Step 3 follows the switch to icons and expects icon view and "0" to
        // stand.
        if (s.item <= w.mnLvwPhoto->Count())
            w.mnLvwPhoto->Choose(s.item);
        else
            w.mnLvwPhoto_Click(s.item);
        EXPECT_EQ(w.lvwPhoto->View(), s.view);
        EXPECT_EQ(setting("EMLView"), QString::fromLatin1(s.stored));
        EXPECT_EQ(w.mnLvwPhoto->Checked(1), s.view == Forms::ListView::lvwIcon);
        EXPECT_EQ(w.mnLvwPhoto->Checked(2), s.view != Forms::ListView::lvwIcon);
        EXPECT_EQ(setting("ShowSender"), QStringLiteral("0")) << "written back as read";
        if (MakeGlimra::themeActive()) {
            // With a theme active, the list is registered in list view and not in icon view, so
            // the registration has to follow each switch.
            EXPECT_EQ(Mirvane().isRegistered(w.lvwPhoto), s.view == Forms::ListView::lvwList);
        }
    }
}

TEST_F(LetterRecipients, DoubleClickOpensTheCardOfAPersonOnly)
{
    pickerAnswers({});
    frmLetter w;
    w.txtTO->setText(QStringLiteral("office@zavod.ru,petrov@x.ru"));
    // The text is set but the list is not yet filled, so this runs the handler with nothing
    // selected.
    w.lvwPhoto_DblClick();  // no item selected
    w.txtTO_LostFocus();
    const struct {
        int item;
        bool card;
    } cases[] = {{1, false}, {2, true}};
    // The item's tag decides: the organisation carries 0 and opens nothing, Петров carries his
    // number, which reaches the card as Personal_ID.
    for (const auto &c : cases) {
        cards.clear();
        w.lvwPhoto->setSelectedItem(w.lvwPhoto->ListItems().Item(c.item));
        w.lvwPhoto_DblClick();
        // Stops the test on a wrong count, so cards[0] is not read from an empty list.
        ASSERT_EQ(cards.size(), c.card ? 1 : 0) << c.item;
        if (c.card) {
            EXPECT_EQ(cards[0].value(QStringLiteral("Personal_ID")).toInt(), petrov);
            EXPECT_EQ(cards[0].value(QStringLiteral("ShowMode")).toInt(), 1);
            EXPECT_EQ(cards[0].value(QStringLiteral("rProject")).toString(), QString());
        }
    }
    // The pointer must be back to its default once the handler has finished.
    EXPECT_EQ(w.MousePointer(), 0);
}

TEST_F(LetterRecipients, TooltipFollowsTheItemUnderThePointer)
{
    frmLetter w;
    w.resize(900, 600);
    // The window is sized, shown and given a turn of the event loop so that the list is laid out
    // and the item has a real rectangle to aim at.
    w.show();
    w.txtTO->setText(QStringLiteral("petrov@x.ru"));
    w.txtTO_LostFocus();
    QApplication::processEvents();
    const QRect r = w.lvwPhoto->ItemRect(w.lvwPhoto->ListItems().Item(1));
    ASSERT_FALSE(r.isEmpty());
    const auto move = [&](QPoint px, int button = 0) {
        // The handler takes its position in twips while ItemRect gives pixels, hence the
        // conversion.
        w.lvwPhoto_MouseMove(button, 0, Forms::Twips::fromPixelsX(px.x()), Forms::Twips::fromPixelsY(px.y()));
        return w.lvwPhoto->ToolTipText();
    };
    EXPECT_EQ(move(r.center()), QStringLiteral("Петров Пётр (petrov@x.ru)"));
    // The order of the moves matters: the item's tooltip set by the first move must survive a move
    // to empty space with a button held. The same point without a button then brings back the
    // list's general text.
    EXPECT_EQ(move(QPoint(r.right() + 40, r.bottom() + 40), 1), QStringLiteral("Петров Пётр (petrov@x.ru)"))
        << "a button held down changes nothing";
    EXPECT_EQ(move(QPoint(r.right() + 40, r.bottom() + 40)), QStringLiteral("Получатели"));
}

} // namespace
