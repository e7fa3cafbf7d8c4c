// The postal address directory and the full address of one element, on a real AddressBook.mdb.

#include "Lomdex/tests/AbFixture.h"
#include "Lomdex/windows/frmAddress.h"
#include "Lomdex/windows/LomdexWindows.h"

#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Jet/DataControl.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QTimer>

namespace {

// Runs the address directory window against a real database: each test inserts its elements,
// persons and phones by SQL, opens the window, drives it, and reads the result back from the
// window or the tables. The elements form a tree through the parent ID, with 0 above the
// countries, and the tests walk it, edit it, delete from it and take its current element as the
// answer. Rows must be inserted before the window loads or enters their level. Tests of modal
// calls queue their actions first, because the call returns only once the window is closed.
class AddressDirectory : public AbFixture::Base {
protected:
    // The base goes first, then the database is created, and only then does the library get the
    // path of the book. The library path is shared by the process, so each test sets it again for
    // its own database.
    void SetUp() override
    {
        Base::SetUp();
        create();
        Lomdex::LibraryAppPath() = book.AppPath();
    }

    // A null text is written as SQL Null and an empty one as '', which is how a test makes an
    // element without a name. The text goes between apostrophes as it is, so it must contain none
    // itself. Returns the new Address ID, ready to be the parent of the next element.
    qint32 element(const QString &text, int aType, qint32 parent)
    {
        return insert(QStringLiteral("INSERT INTO PostAddresses (Address, aType, [aParent ID]) VALUES (%1, %2, %3)")
                          .arg(text.isNull() ? QStringLiteral("Null") : QLatin1Char('\'') + text + QLatin1Char('\''))
                          .arg(aType)
                          .arg(parent),
                      QStringLiteral("PostAddresses"), QStringLiteral("Address ID"));
    }
    // With resource 0 a new number is stored and linked to the owner. With the ID of an earlier
    // call only the link is added and the number is ignored, so two owners share one Resources
    // row. The tests pass owner type 8 together with the ID of an address element.
    qint32 phone(const QString &number, qint32 owner, int ownerType, qint32 resource = 0)
    {
        if (resource == 0)
            resource = insert(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES ('%1', 0)").arg(number),
                              QStringLiteral("Resources"), QStringLiteral("Resource ID"));
        exec(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID], OwnerType) VALUES (%1, %2, %3)")
                 .arg(resource)
                 .arg(owner)
                 .arg(ownerType));
        // The caller needs this ID to link the same number to a second owner.
        return resource;
    }
    qint32 person(const QString &name)
    {
        return insert(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES ('%1')").arg(name), QStringLiteral("PersonalData"),
                      QStringLiteral("Personal ID"));
    }
    // Adds only the link row, so one person can live at several addresses. The tests pass owner
    // type 0 with the ID of a person.
    void livesAt(qint32 owner, int ownerType, qint32 address)
    {
        exec(QStringLiteral("INSERT INTO AddressesOwners ([Address ID], [Owner ID], OwnerType) VALUES (%1, %2, %3)")
                 .arg(address)
                 .arg(owner)
                 .arg(ownerType));
    }

    // "text:key:type" of every row in list order.
    static QStringList rowsOf(const frmAddress &w)
    {
        QStringList out;
        // The items of the list are numbered from 1, so the loop includes Count().
        for (int i = 1; i <= w.ListView1->ListItems().Count(); ++i) {
            Forms::ListItem *it = w.ListView1->ListItems().Item(i);
            // The type text keeps its leading spaces, since they decide the sort order: a country
            // reads "Россия:Country:  Country" with two of them.
            out << it->Text() + u':' + it->Icon() + u':' + it->SubItems(1);
        }
        return out;
    }
    // Joins street part, city, region, country and post index in this order. Empty boxes keep
    // their separators, so an address with nothing in it reads "||||" and a value in the wrong box
    // shows up as a shifted one.
    static QString boxes(const frmAddress &w)
    {
        return QStringList{w.txtAddrHome->text(), w.txtCity->text(), w.txtRegion->text(), w.txtCountry->text(),
                           w.txtPostIndex->text()}
            .join(u'|');
    }
    static void select(frmAddress &w, const QString &text)
    {
        Forms::ListItem *it = w.ListView1->FindItem(text);
        // The assertion needs a void function and leaves only this helper, not the test that
        // called it.
        ASSERT_NE(it, nullptr) << text.toStdString();
        w.ListView1->setSelectedItem(it);
    }
    // Answers a null string when nothing is selected, which differs from every name the tests
    // expect.
    static QString selected(const frmAddress &w)
    {
        Forms::ListItem *it = w.ListView1->SelectedItem();
        return it ? it->Text() : QString();
    }
    // Reads the button's own visible flag by its key, so it can be asked before the window has
    // been shown.
    static bool shown(const frmAddress &w, const char *key)
    {
        return w.Toolbar1->Buttons().Item(QLatin1String(key))->Visible();
    }
};

TEST_F(AddressDirectory, FullAddressGroupsTheWayUpByLevel)
{
    const qint32 ru = element(QStringLiteral("Россия"), 0, 0);
    const qint32 obl = element(QStringLiteral("Московская обл."), 1, ru);
    const qint32 rayon = element(QStringLiteral("Одинцовский р-н"), 1, obl);
    const qint32 city = element(QStringLiteral("г. Звенигород"), 2, rayon);
    // The post index stands between the city and the street here, so it lies on the way up from
    // the flat but not on the way up from the city. That is why the second case expects an empty
    // index box.
    const qint32 index = element(QStringLiteral("143180"), 10, city);
    const qint32 street = element(QStringLiteral("ул. Ленина"), 3, index);
    const qint32 house = element(QStringLiteral("д. 5"), 4, street);
    // An element without text between the house and the flat: it must be walked through, yet add
    // neither text nor a spare comma, so the first box reads "ул. Ленина, д. 5, кв. 7".
    const qint32 blank = element(QString(), 4, house);
    const qint32 flat = element(QStringLiteral("кв. 7"), 5, blank);
    // No element has the ID 999999, so this flat has a parent ID but no parent row.
    const qint32 orphan = element(QStringLiteral("кв. 9"), 5, 999999);

    frmAddress w;
    w.loadWindow();
    const struct {
        qint32 id;
        const char *boxes;
    } cases[] = {
        {flat, "ул. Ленина, д. 5, кв. 7|г. Звенигород|Московская обл., Одинцовский р-н|Россия|143180"},
        {city, "|г. Звенигород|Московская обл., Одинцовский р-н|Россия|"},
        {orphan, "кв. 9||||"},  // the walk ends at a parent that is not there
        {0, "||||"},
        {424242, "||||"},
    };
    // One window serves all the cases in turn, so the last two, 0 and an ID that is not there,
    // also show that the text of the case before is cleared from the boxes.
    for (const auto &c : cases) {
        w.address.setAddress_ID(c.id);
        EXPECT_EQ(boxes(w), QString::fromUtf8(c.boxes)) << c.id;
    }
    // A chain that comes back to itself ends instead of walking for ever.
    exec(QStringLiteral("UPDATE PostAddresses SET [aParent ID]=%1 WHERE [Address ID]=%2").arg(flat).arg(ru));
    // The parent was changed by SQL outside the window, so its data control is refreshed before
    // the walk starts again.
    w.DataAddressFull->Refresh();
    w.address.setAddress_ID(flat);
    // Nine elements, each taken once: flat, blank, house, street, index, city, district, region,
    // country. The country now points back to the flat, where the walk stops. The blank element
    // counts as a part although it gives no text.
    EXPECT_EQ(w.address.AddressParts().size(), 9);
}

TEST_F(AddressDirectory, WalksDownAndUpWithTheListAndButtonsOfEachLevel)
{
    const qint32 ru = element(QStringLiteral("Россия"), 0, 0);
    element(QStringLiteral("Беларусь"), 0, 0);
    const qint32 obl = element(QStringLiteral("Тверская обл."), 1, ru);
    const qint32 city = element(QStringLiteral("г. Тверь"), 2, obl);
    element(QStringLiteral("ул. Советская"), 3, city);
    element(QStringLiteral("170000"), 10, city);
    // The phone and the person hang on the city itself, so they are listed beside its street and
    // index once the city is entered.
    phone(QStringLiteral("+7 4822 000000"), city, 8);
    livesAt(person(QStringLiteral("Иванов Иван")), 0, city);

    frmAddress w;
    w.loadWindow();
    QStringList top = rowsOf(w);
    top.sort();  // one type text: their order is the list's own
    EXPECT_EQ(top, (QStringList{QStringLiteral("Беларусь:Country:  Country"), QStringLiteral("Россия:Country:  Country")}));

    select(w, QStringLiteral("Россия"));
    w.activateSelected();
    // Entering an element makes it the parent of the rows listed, and ".." becomes the selected
    // row.
    EXPECT_EQ(w.aParent_ID, ru);
    EXPECT_EQ(selected(w), QStringLiteral(".."));
    EXPECT_FALSE(shown(w, "NewCountry"));
    select(w, QStringLiteral("Тверская обл."));
    w.activateSelected();
    select(w, QStringLiteral("г. Тверь"));
    w.activateSelected();
    // Inside a city neither a region nor another city can be added, while a street can.
    EXPECT_FALSE(shown(w, "NewRegion"));
    EXPECT_FALSE(shown(w, "NewCity"));
    EXPECT_TRUE(shown(w, "NewStreet"));
    // Sorted by the type text: "..", then one-space kinds, phones last.
    EXPECT_EQ(rowsOf(w), (QStringList{QStringLiteral("..:DirUp:    "), QStringLiteral("170000:Index: Index"),
                                      QStringLiteral("ул. Советская:Street: Street"),
                                      QStringLiteral("Иванов Иван:Person: Сотрудники"),
                                      QStringLiteral("+7 4822 000000:Phone:Телефон")}));
    // The index box stays empty although 170000 is listed: it is a child of the city, and the
    // boxes are filled from the way up only.
    EXPECT_EQ(boxes(w), QStringLiteral("|г. Тверь|Тверская обл.|Россия|"));
    // A person, an organisation or a phone opens nothing.
    select(w, QStringLiteral("Иванов Иван"));
    w.activateSelected();
    // The current element is still the city, so the ".." below leads from the city to its region.
    EXPECT_EQ(w.aParent_ID, city);

    // Up: the element just left is selected and the buttons of the region's level come back.
    select(w, QStringLiteral(".."));
    w.activateSelected();
    // One step up from the city is the region, not the top of the tree.
    EXPECT_EQ(w.aParent_ID, obl);
    EXPECT_EQ(selected(w), QStringLiteral("г. Тверь"));
    EXPECT_TRUE(shown(w, "NewRegion"));
    EXPECT_FALSE(shown(w, "NewCountry"));
    // Two more steps: the first goes from the region to Россия, the second from there to the top,
    // where the parent ID is 0 and countries can be added again.
    select(w, QStringLiteral(".."));
    w.activateSelected();
    select(w, QStringLiteral(".."));
    w.activateSelected();
    EXPECT_EQ(w.aParent_ID, 0);
    EXPECT_TRUE(shown(w, "NewCountry"));
    EXPECT_EQ(selected(w), QStringLiteral("Россия"));
}

TEST_F(AddressDirectory, AddsRenamesAndUnlinksOnTheCurrentLevel)
{
    const qint32 ru = element(QStringLiteral("Россия"), 0, 0);
    const qint32 ivanov = person(QStringLiteral("Иванов Иван"));
    livesAt(ivanov, 0, ru);

    frmAddress w;
    // The parent is set before the load, so the window opens inside Россия and the new elements
    // get it as their parent.
    w.aParent_ID = ru;
    w.loadWindow();
    // Each answer is queued before its click, because the input box is answered while the click is
    // still running. The spaces around the name check that it is trimmed before it is stored.
    TestEnv::boxes().answerInput(QStringLiteral("  г. Псков  "), QStringLiteral("Введите город"));
    w.Toolbar1_ButtonClick(QStringLiteral("NewCity"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Address, aType, [aParent ID] FROM PostAddresses WHERE aType=2")),
              QStringLiteral("г. Псков|2|%1").arg(ru));
    // A null answer plays the cancelled input box.
    TestEnv::boxes().answerInput(QString(), QStringLiteral("Введите улицу"));
    w.Toolbar1_ButtonClick(QStringLiteral("NewStreet"));  // cancelled: nothing added
    // The two rows are Россия and г. Псков.
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM PostAddresses")), QStringLiteral("2"));

    TestEnv::boxes().answerInput(QStringLiteral("8 800 100"), QStringLiteral("номер телефона"));
    w.Toolbar1_ButtonClick(QStringLiteral("NewPhone"));
    EXPECT_TRUE(rowsOf(w).contains(QStringLiteral("8 800 100:Phone:Телефон")));
    // The join finds a row only if the number was stored and also linked, here to Россия with
    // owner type 8.
    EXPECT_EQ(rows(QStringLiteral("SELECT r.ResourceString, o.OwnerType, o.[Owner ID] FROM Resources r INNER JOIN "
                                  "ResourcesOwners o ON r.[Resource ID]=o.[Resource ID]")),
              QStringLiteral("8 800 100|8|%1").arg(ru));

    select(w, QStringLiteral("г. Псков"));
    TestEnv::boxes().answerInput(QStringLiteral("г. Великие Луки"), QStringLiteral("Введите область"));
    w.Toolbar1_ButtonClick(QStringLiteral("Edit"));
    // The list is filled with the new name and the renamed element is still the selected one.
    EXPECT_EQ(selected(w), QStringLiteral("г. Великие Луки"));
    select(w, QStringLiteral("Иванов Иван"));
    TestEnv::boxes().answerInput(QStringLiteral("Иванов Иван Петрович"), QStringLiteral("Введите имя"));
    w.Toolbar1_ButtonClick(QStringLiteral("Edit"));
    // Editing a person item from the address list changes the person's own record, not just the
    // text shown here.
    EXPECT_EQ(rows(QStringLiteral("SELECT FullName FROM PersonalData")), QStringLiteral("Иванов Иван Петрович"));

    // Deleting a person item takes away only the link to this element.
    select(w, QStringLiteral("Иванов Иван Петрович"));
    w.Toolbar1_ButtonClick(QStringLiteral("Delete"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM AddressesOwners")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM PersonalData")), QStringLiteral("1"));
    // Every box the window opened had an answer waiting, so none of the steps asked something
    // extra.
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'\n').toStdString();
}

TEST_F(AddressDirectory, DeletingAnElementTakesItsWholeTreeUnasked)
{
    const qint32 ru = element(QStringLiteral("Россия"), 0, 0);
    const qint32 by = element(QStringLiteral("Беларусь"), 0, 0);
    const qint32 obl = element(QStringLiteral("Тверская обл."), 1, ru);
    const qint32 city = element(QStringLiteral("г. Тверь"), 2, obl);
    // The house is created by the inner call, whose ID is the parent of the flat. The branch is
    // thus five levels deep: country, region, city, house, flat.
    const qint32 flat = element(QStringLiteral("кв. 1"), 5, element(QStringLiteral("д. 2"), 4, city));
    const qint32 shared = phone(QStringLiteral("111"), flat, 8);
    // A non-zero resource adds a second owner for 111, so the number belongs both to a flat that
    // will go and to a country that stays.
    phone(QString(), by, 8, shared);  // the same number at another address
    // This number has no other owner, so it has to disappear together with the city.
    phone(QStringLiteral("222"), city, 8);
    const qint32 ivanov = person(QStringLiteral("Иванов"));
    livesAt(ivanov, 0, flat);
    // Ivanov has one address inside the deleted tree and one outside, so exactly one of his two
    // links may survive.
    livesAt(ivanov, 0, by);

    frmAddress w;
    w.loadWindow();
    select(w, QStringLiteral("Россия"));
    // Forgets the boxes recorded so far, so that the check after the click covers the deletion
    // alone.
    TestEnv::boxes().clear();
    w.Toolbar1->ClickButton(QStringLiteral("Delete"));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Address FROM PostAddresses")), QStringLiteral("Беларусь"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Address ID] FROM AddressesOwners")), QString::number(by));
    // 222 lost its only owner and is gone. 111 lost the flat but is still owned by Беларусь, so
    // its row stays.
    EXPECT_EQ(rows(QStringLiteral("SELECT ResourceString FROM Resources")), QStringLiteral("111"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Owner ID] FROM ResourcesOwners")), QString::number(by));
    // Persons are kept even when an address of theirs is deleted.
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM PersonalData")), QStringLiteral("1"));
    EXPECT_EQ(rowsOf(w), QStringList{QStringLiteral("Беларусь:Country:  Country")});
    (void)city;
}

TEST_F(AddressDirectory, AnswersTheCurrentElementOnOkAndNothingOnTheCloseBox)
{
    const qint32 ru = element(QStringLiteral("Россия"), 0, 0);
    const qint32 obl = element(QStringLiteral("Тверская обл."), 1, ru);
    // The call starts inside Россия, so the region is a row of the list and not the element on
    // view.
    const QVariantMap args{{QStringLiteral("aParent_ID"), ru}, {QStringLiteral("AppPath"), book.AppPath()}};

    // OK answers the element on view, not the selected item.
    QTimer::singleShot(0, [] {
        // The call creates its own window, so the queued step looks for it among the visible
        // top-level windows. The step runs in the event loop of the call, after the window is
        // shown.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<frmAddress *>(top); w && w->isVisible()) {
                w->ListView1->setSelectedItem(w->ListView1->FindItem(QStringLiteral("Тверская обл.")));
                w->cmdOK->click();
            }
    });
    QVariantMap a = frmAddress::ask(args);
    EXPECT_FALSE(a.value(QStringLiteral("dlgCancel")).toBool());
    // The region was selected but not entered, so the answer is still Россия.
    EXPECT_EQ(a.value(QStringLiteral("aParent_ID")).toInt(), ru);

    QTimer::singleShot(0, [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<frmAddress *>(top); w && w->isVisible()) {
                w->ListView1->setSelectedItem(w->ListView1->FindItem(QStringLiteral("Тверская обл.")));
                // The region is entered before the close, so the 0 expected below is neither the
                // start element nor the one reached.
                w->activateSelected();
                w->close();
            }
    });
    a = frmAddress::ask(args);
    EXPECT_TRUE(a.value(QStringLiteral("dlgCancel")).toBool());
    EXPECT_EQ(a.value(QStringLiteral("aParent_ID")).toInt(), 0);  // the window unloaded forgets where it was
    (void)obl;
}

// The directory opens as the caller asks: modeless for Modality 0 (as the shell's "Сервис" >
// "Адреса" opens it), modal for 1; the call returns once it is closed, with the element on view.
TEST_F(AddressDirectory, OpensModelessOrModalAsAskedAndAnswersOnClose)
{
    const qint32 ru = element(QStringLiteral("Россия"), 0, 0);
    LomdexWindows::registerWindows();
    for (const int modality : {0, 1}) {
        SCOPED_TRACE(modality);
        // Starts as the opposite of what is expected, true for modality 0 and false for 1, so the
        // check below fails if the handler did not run.
        bool modal = modality == 0;
        const TestEnv::RealWindow directory(QStringLiteral("frmAddress"), [&](QWidget &top) {
            modal = top.isModal();
            // The press ends the call in both modes, since SelectAddress waits for the window to
            // close even when it is modeless.
            UserInput::press(static_cast<frmAddress &>(top).cmdOK);
        });
        // Goes in as the element to open at and comes back as the answer. OK without any move
        // gives the same element.
        qint32 address = ru;
        EXPECT_TRUE(book.SelectAddress(&address, modality));
        EXPECT_EQ(directory.shown(), 1);
        EXPECT_EQ(modal, modality == 1);
        EXPECT_EQ(address, ru);
    }
}

// A phone is added to the element on view; at the top level, with no element, the button
// asks nothing and writes nothing.
TEST_F(AddressDirectory, NewPhoneNeedsAnElementOnView)
{
    const qint32 ru = element(QStringLiteral("Россия"), 0, 0);
    const QVariantMap args{{QStringLiteral("AppPath"), book.AppPath()}};
    // The start value -1 cannot be a number of waiting answers, so the later check for 1 also
    // proves that the queued step ran.
    int pendingAtTop = -1;
    QStringList shownInside;
    QTimer::singleShot(0, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<frmAddress *>(top); w && w->isVisible()) {
                QWidget *newPhone = w->Toolbar1->Buttons().Item(QStringLiteral("NewPhone"))->widget();
                TestEnv::boxes().answerInput(QStringLiteral("8 800 100"), QStringLiteral("номер телефона"));
                UserInput::press(newPhone);
                // The answer is still waiting after the press, which shows that the button opened
                // no input box at the top level.
                pendingAtTop = TestEnv::boxes().pendingAnswers();
                // Removes the unused answer, or the next phone prompt could take 8 800 100 instead
                // of 8 800 200.
                TestEnv::boxes().clear();
                const QModelIndex country = UserInput::rowWithText(w->ListView1->currentView(), QStringLiteral("Россия"));
                // The double click enters Россия, which gives the same button an element to add
                // the phone to.
                UserInput::doubleClickRow(w->ListView1->currentView(), country);
                TestEnv::boxes().answerInput(QStringLiteral("8 800 200"), QStringLiteral("номер телефона"));
                UserInput::press(newPhone);
                // The rows are copied while the window is still open.
                shownInside = rowsOf(*w);
                UserInput::press(w->cmdOK);
            }
    });
    const QVariantMap answer = frmAddress::ask(args);
    EXPECT_EQ(pendingAtTop, 1);
    EXPECT_EQ(answer.value(QStringLiteral("aParent_ID")).toInt(), ru);
    EXPECT_TRUE(shownInside.contains(QStringLiteral("8 800 200:Phone:Телефон"))) << shownInside.join(u',').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT r.ResourceString, o.OwnerType, o.[Owner ID] FROM Resources r INNER JOIN "
                                  "ResourcesOwners o ON r.[Resource ID]=o.[Resource ID]")),
              QStringLiteral("8 800 200|8|%1").arg(ru));
    // The join above would miss a number stored without an owner, so the plain count shows that
    // the press at the top level left nothing behind.
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Resources")), QStringLiteral("1"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'\n').toStdString();
}

} // namespace
