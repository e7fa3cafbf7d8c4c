// The recipient picker and its person list controller, on a real AddressBook.mdb.

#include "Lomdex/tests/AbFixture.h"
#include "Lomdex/windows/frmSelectUsers.h"

#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

namespace {

// Fills an address book with persons, e-mail addresses and projects and drives the recipient
// picker over it. A person clicked gets his addresses listed, the chosen address goes with him
// into the second list, and the recipients text is built from that list. Some tests call the
// handlers on a window they own, others go through the modal call and queue their actions
// beforehand, since it returns only after the picker is left. The project filter is shared by the
// whole library, so it is reset before each test.
class RecipientPicker : public AbFixture::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        create();
        Lomdex::LibraryAppPath() = book.AppPath();
        // Mode and project are library-wide values that outlive a window. Without the reset, a
        // filter left by an earlier test would change which persons are listed.
        Lomdex::AbFilterMode() = 0;
        Lomdex::AbFilterProject().clear();
    }

    // Names left out are stored as empty strings, not as Null. The three values are put in by one
    // arg call, so a percent sign inside a name is not taken for a placeholder. An apostrophe
    // would end the SQL text and must not occur.
    qint32 person(const QString &full, const QString &first = {}, const QString &surname = {})
    {
        return insert(QStringLiteral("INSERT INTO PersonalData (FullName, FirstName, Surname) VALUES ('%1', '%2', '%3')")
                          .arg(full, first, surname),
                      QStringLiteral("PersonalData"), QStringLiteral("Personal ID"));
    }
    // Stores the address as a resource of type 2 and links it to its owner. The tests pass owner
    // type 0 with the ID of a person and 2 with the ID of a job title, so an address can reach a
    // person through his job.
    void email(const QString &address, qint32 owner, int ownerType)
    {
        const qint32 r = insert(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES ('%1', 2)").arg(address),
                                QStringLiteral("Resources"), QStringLiteral("Resource ID"));
        exec(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID], OwnerType) VALUES (%1, %2, %3)")
                 .arg(r)
                 .arg(owner)
                 .arg(ownerType));
    }
    // The owner type is fixed to 0, so only persons can be put into a project here. The archive
    // flag is stored beside the key and has to agree with the tree the key begins with.
    void inProject(qint32 owner, const QString &key, bool archive = false)
    {
        exec(QStringLiteral("INSERT INTO Projects ([Owner ID], OwnerType, Project, InsArcPrj) VALUES (%1, 0, '%2', %3)")
                 .arg(owner)
                 .arg(key, archive ? QStringLiteral("True") : QStringLiteral("False")));
    }

    // Column 0 is the item's own text, and higher numbers are its sub-items. Items are counted
    // from 1.
    static QStringList texts(Forms::ListView *l, int column = 0)
    {
        QStringList out;
        for (int i = 1; i <= l->ListItems().Count(); ++i)
            out << (column ? l->ListItems().Item(i)->SubItems(column) : l->ListItems().Item(i)->Text());
        return out;
    }
    static void click(frmSelectUsers &w, const QString &name)
    {
        Forms::ListItem *it = w.ListView1->FindItem(name);
        ASSERT_NE(it, nullptr) << name.toStdString();
        // The list can hold several selected items, so those of earlier clicks are cleared first.
        // Otherwise a following ">" could add them as well.
        for (int i = 1; i <= w.ListView1->ListItems().Count(); ++i)
            w.ListView1->ListItems().Item(i)->setSelected(false);
        w.ListView1->setSelectedItem(it);
        it->setSelected(true);
        // The handler is called directly, because selecting an item from code is not a click by
        // the user.
        w.ListView1_ItemClick(it);
    }
    // The path and the project are set before the load, which needs them. The activation is called
    // by hand, as a window that is not shown gets none, and it is the step that fills the lists.
    void open(frmSelectUsers &w, const QString &project = {})
    {
        w.AppPath = book.AppPath();
        w.rProject = project;
        w.loadWindow();
        w.activateWindow();
    }
};

TEST_F(RecipientPicker, RecipientsTextTakesNamesAndBracketsByTheFlags)
{
    // The window is not loaded: the text is built from the rows of the second list alone, so no
    // database is involved.
    frmSelectUsers w;
    const struct {
        // A blank address drops the whole entry, a blank name drops only the quoted name, and the
        // same person twice stays twice.
        const char *text, *address;
    } chosen[] = {{"Без адреса", " "}, {"Иван", "ivan@example.org"}, {"  ", "anon@example.org"}, {"Иван", "ivan@example.org"}};
    // The address of a chosen person is kept in sub-item 1, from where the text is built.
    for (const auto &c : chosen)
        w.ListView2->ListItems().Add(0, {}, QString::fromUtf8(c.text))->setSubItems(1, QString::fromUtf8(c.address));
    const struct {
        bool names, delim;
        const char *text;
    } cases[] = {
        {true, true, "\"Иван\"<ivan@example.org>,<anon@example.org>,\"Иван\"<ivan@example.org>"},
        {true, false, "\"Иван\"ivan@example.org,anon@example.org,\"Иван\"ivan@example.org"},
        {false, true, "<ivan@example.org>,<anon@example.org>,<ivan@example.org>"},
        {false, false, "ivan@example.org,anon@example.org,ivan@example.org"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(w.BuildRecipientsText(c.names, c.delim), QString::fromUtf8(c.text)) << c.names << c.delim;
    w.cmdDel_Click(2);
    // An empty and a null string compare equal in Qt, so this holds for either form of the emptied
    // box.
    EXPECT_EQ(w.txtEmail->text(), QString());
}

TEST_F(RecipientPicker, SearchFindsAWholeFirstWordElseAnyCommonWord)
{
    frmSelectUsers w;
    // Иванова stands before Иванов on purpose: a search by leading letters alone would stop at her
    // for "иванов".
    for (const char *name : {"Петров Пётр", "Иванова Мария", "Иванов Иван", "Сидоров Иван"})
        w.ListView1->ListItems().Add(0, {}, QString::fromUtf8(name));
    const struct {
        // "иван" begins no item as a whole word, so the second rule applies and takes Иванов Иван,
        // who comes before Сидоров Иван. Blank text and an unknown name select nothing.
        const char *search, *found;
    } cases[] = {{"иванов", "Иванов Иван"},           // a whole first word, not "Иванова"
                 {"  ИВАНОВА  ", "Иванова Мария"},
                 {"Мария Петровна", "Иванова Мария"},  // no item starts so: the first with a common word
                 {"иван", "Иванов Иван"},
                 {"Николай", ""},
                 {"   ", ""}};
    for (const auto &c : cases) {
        for (int i = 1; i <= w.ListView1->ListItems().Count(); ++i)
            w.ListView1->ListItems().Item(i)->setSelected(false);
        // Both the selected flags and the current item are cleared, so a search that finds nothing
        // cannot pass or fail on the result of the case before.
        w.ListView1->setSelectedItem(nullptr);
        frmSelectUsers::SearchPartOfString(w.ListView1, QString::fromUtf8(c.search));
        Forms::ListItem *it = w.ListView1->SelectedItem();
        EXPECT_EQ(it ? it->Text() : QString(), QString::fromUtf8(c.found)) << c.search;
    }
}

TEST_F(RecipientPicker, ListsTheProjectsPersonsWithTheirAddressesAndBuildsTheRecipients)
{
    const qint32 ivanov = person(QStringLiteral("Иванов Иван"));
    // Without a full name the list shows first name and surname instead, with two spaces between
    // them, as the expected text below has it.
    const qint32 petrov = person(QString(), QStringLiteral("Пётр"), QStringLiteral("Петров"));
    const qint32 noMail = person(QStringLiteral("Сидоров"));
    person(QStringLiteral("Вне проекта"));
    email(QStringLiteral("ivanov@example.org"), ivanov, 0);
    email(QStringLiteral("ivan.work@example.org"), ivanov, 0);
    // Petrov has no address of his own, only one through his job title.
    const qint32 job = insert(QStringLiteral("INSERT INTO JobTitles (JobTitle) VALUES ('Инженер')"), QStringLiteral("JobTitles"),
                              QStringLiteral("Job ID"));
    // The employee row ties the job title to Petrov. The address is then given to the job, so
    // finding it takes the way from person to job to address.
    exec(QStringLiteral("INSERT INTO Employees ([Job ID], [Personal ID]) VALUES (%1, %2)").arg(job).arg(petrov));
    email(QStringLiteral("engineer@example.org"), job, 2);
    const QString key = QStringLiteral("Проекты\\Стройка");
    for (qint32 p : {ivanov, petrov, noMail})
        inProject(p, key);

    frmSelectUsers w;
    open(w, key);
    QStringList names = texts(w.ListView1);
    // Sorted because the test checks who is listed, not in which order.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Иванов Иван"), QStringLiteral("Пётр  Петров"), QStringLiteral("Сидоров")}));
    EXPECT_EQ(w.txtPrj->text(), key);
    // Opening with a project presses the button of the current project filter.
    EXPECT_EQ(w.tbPrj->Buttons().Item(QStringLiteral("CurPrj"))->Value(), Forms::Button::tbrPressed);

    click(w, QStringLiteral("Пётр  Петров"));
    EXPECT_EQ(texts(w.LvwEmail), QStringList{QStringLiteral("engineer@example.org")});
    click(w, QStringLiteral("Иванов Иван"));
    QStringList mails = texts(w.LvwEmail);
    mails.sort();
    EXPECT_EQ(mails, (QStringList{QStringLiteral("ivan.work@example.org"), QStringLiteral("ivanov@example.org")}));
    // His second address chosen, then he is added twice and Sidorov (no address) once.
    Forms::ListItem *second = w.LvwEmail->FindItem(QStringLiteral("ivan.work@example.org"));
    w.LvwEmail->setSelectedItem(second);
    // Replaces the address that the click on the person chose for him, which is the first one
    // listed.
    w.LvwEmail_ItemClick(second);
    w.cmdAdd_Click(1);
    // Clicking the person again goes back to his first address, so the second one has to be chosen
    // again before he is added.
    click(w, QStringLiteral("Иванов Иван"));
    w.LvwEmail_ItemClick(w.LvwEmail->FindItem(QStringLiteral("ivan.work@example.org")));
    w.cmdAdd_Click(1);
    click(w, QStringLiteral("Сидоров"));
    w.cmdAdd_Click(1);
    // Sidorov was added too, but has no address and leaves no trace in the text, not even a comma.
    // Ivanov appears once for each time he was added.
    EXPECT_EQ(w.txtEmail->text(), QStringLiteral("\"Иванов Иван\"<ivan.work@example.org>,\"Иванов Иван\"<ivan.work@example.org>"));

    // "AllMsg" lists every person of a project, "NoPrj" those of none.
    w.tbPrj_ButtonClick(QStringLiteral("NoPrj"));
    EXPECT_EQ(texts(w.ListView1), QStringList{QStringLiteral("Вне проекта")});
    // Another filter releases the button of the current project.
    EXPECT_EQ(w.tbPrj->Buttons().Item(QStringLiteral("CurPrj"))->Value(), Forms::Button::tbrUnpressed);
    w.tbPrj_ButtonClick(QStringLiteral("AllMsg"));
    // The three persons of the project, without the one outside it.
    EXPECT_EQ(w.ListView1->ListItems().Count(), 3);
    // The library's filter mode still reads 0, as set before the test, after the picker has gone
    // through two other filters.
    EXPECT_EQ(Lomdex::AbFilterMode(), 0);
}

TEST_F(RecipientPicker, TreeSwitchNeedsTheArchiveAndMovesTheProjectToIt)
{
    const qint32 p = person(QStringLiteral("Архивный"));
    // The person belongs to the archived project only, so he is not listed while the picker shows
    // the live one of the same name.
    inProject(p, QStringLiteral("Архив\\Стройка"), true);
    frmSelectUsers w;
    open(w, QStringLiteral("Проекты\\Стройка"));
    EXPECT_EQ(w.ListView1->ListItems().Count(), 0);

    // Without the archive folder the switch must be refused, with a message and with the picker
    // left in the projects tree.
    QDir(archiveNative).removeRecursively();
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Архив пуст!"));
    w.tbPrj_ButtonClick(QStringLiteral("Projects"));
    EXPECT_FALSE(w.dlg.IsInsArcPrj());
    // Nothing left waiting means that the message really was shown and took its answer.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);

    // An empty folder is enough for the switch to succeed.
    QDir().mkpath(archiveNative);
    w.tbPrj_ButtonClick(QStringLiteral("Projects"));
    EXPECT_TRUE(w.dlg.IsInsArcPrj());
    // The switch swaps the first part of the key and keeps the rest, so "Проекты\Стройка" becomes
    // "Архив\Стройка" and its person appears.
    EXPECT_EQ(w.txtPrj->text(), QStringLiteral("Архив\\Стройка"));
    EXPECT_EQ(texts(w.ListView1), QStringList{QStringLiteral("Архивный")});
}

TEST_F(RecipientPicker, AnswersTheTextOnOkAndNothingOnCancel)
{
    const qint32 p = person(QStringLiteral("Иванов Иван"));
    email(QStringLiteral("ivanov@example.org"), p, 0);
    const QVariantMap args{{QStringLiteral("AppPath"), book.AppPath()}, {QStringLiteral("ShowNames"), false},
                           {QStringLiteral("ShowDelim"), true}};
    auto inPicker = [](const std::function<void(frmSelectUsers &)> &act) {
        // The action is copied into the timer's function, because the timer fires only inside the
        // modal call, after this helper has returned.
        QTimer::singleShot(0, [act] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *w = qobject_cast<frmSelectUsers *>(top); w && w->isVisible()) {
                    w->activateWindow();  // offscreen windows are not activated
                    act(*w);
                }
        });
    };
    inPicker([](frmSelectUsers &w) {
        // The ">>" button takes every listed person, so no click on a person is needed first.
        w.cmdAdd_Click(2);
        w.cmdOK->click();
    });
    QVariantMap a = frmSelectUsers::ask(args);
    EXPECT_FALSE(a.value(QStringLiteral("Cancel")).toBool());
    // Names are off and brackets on in the arguments, so the entry has no quoted name although the
    // person has one.
    EXPECT_EQ(a.value(QStringLiteral("txtEmail")).toString(), QStringLiteral("<ivanov@example.org>"));

    inPicker([](frmSelectUsers &w) {
        // Somebody is chosen before leaving, so the answer is a cancel even with a recipients text
        // ready.
        w.cmdAdd_Click(2);
        w.cmdCancel->click();
    });
    EXPECT_TRUE(frmSelectUsers::ask(args).value(QStringLiteral("Cancel")).toBool());
    inPicker([](frmSelectUsers &w) {
        w.cmdAdd_Click(2);
        // The close box counts as a cancel, the same as the button.
        w.close();
    });
    EXPECT_TRUE(frmSelectUsers::ask(args).value(QStringLiteral("Cancel")).toBool());
}

// Esc cancels and Enter answers "OK" from the person list; F11 alone toggles the maximised state.
TEST_F(RecipientPicker, IsLeftByItsKeysAndF11TogglesMaximised)
{
    const QVariantMap args{{QStringLiteral("AppPath"), book.AppPath()}};
    QList<int> states;
    QTimer::singleShot(0, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<frmSelectUsers *>(top); w && w->isVisible()) {
                w->activateWindow();  // offscreen windows are not activated
                // Keys go to the active window, so the test waits for the activation before it
                // sends the first one.
                UserInput::waitUntil([w] { return w->isActiveWindow(); });
                w->ListView1->setFocus();
                UserInput::key(Qt::Key_F11);
                states << w->WindowState();
                // With Shift the key must do nothing, so the second recorded state is still
                // maximised. The plain F11 after it brings the normal state back.
                UserInput::key(Qt::Key_F11, Qt::ShiftModifier);
                states << w->WindowState();
                UserInput::key(Qt::Key_F11);
                states << w->WindowState();
                // Leaves the picker, which lets the modal call below return.
                UserInput::key(Qt::Key_Escape);
            }
    });
    const QVariantMap answer = frmSelectUsers::ask(args);
    EXPECT_TRUE(answer.value(QStringLiteral("Cancel")).toBool());
    // Enter in the person list is "OK".
    QTimer::singleShot(0, [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<frmSelectUsers *>(top); w && w->isVisible()) {
                w->activateWindow();
                UserInput::waitUntil([w] { return w->isActiveWindow(); });
                w->ListView1->setFocus();
                UserInput::key(Qt::Key_Return);
            }
    });
    EXPECT_FALSE(frmSelectUsers::ask(args).value(QStringLiteral("Cancel")).toBool());
    // Checked after the call, as the states are recorded while it runs.
    EXPECT_EQ(states, (QList<int>{Forms::vbMaximized, Forms::vbMaximized, Forms::vbNormal}));
}

// Widened, the picker gives each list half of what the buttons between them leave; "Отмена"
// follows the chosen list's right edge while "OK" keeps its place.
TEST_F(RecipientPicker, ListsShareTheWidthAndOkKeepsItsPlace)
{
    frmSelectUsers w;
    open(w);
    // Shown modeless, so the test goes on and can resize the window itself.
    w.Show(Forms::vbModeless);
    // Taken before the resize, to be compared with the place afterwards.
    const double ok = w.cmdOK->Left();
    w.setClientSize(12000, 7000);
    // Lets the resize reach the layout before anything is measured.
    QApplication::processEvents();
    const double sw = w.ScaleWidth();
    // What remains beside the button and a gap of 60 is halved. For example, a scale width of
    // 12000 and a button of 540 give (12000 - 540 - 60) / 2 = 5700. The tolerance of 15 allows for
    // rounding to whole pixels.
    EXPECT_NEAR(w.ListView1->Width(), (sw - w.cmdAdd[1]->Width() - 60) / 2, 15);
    EXPECT_NEAR(w.ListView2->Width(), w.ListView1->Width(), 15);
    EXPECT_NEAR(w.cmdCancel->Left(), w.ListView2->Left() + w.ListView2->Width() - w.cmdCancel->Width() - 30, 15);
    // Compared exactly, since the button is not to move at all.
    EXPECT_EQ(w.cmdOK->Left(), ok);
    w.Hide();
}

// Every label shows its whole caption, and the recipients box starts after its label.
TEST_F(RecipientPicker, LabelsShowTheirWholeCaptions)
{
    frmSelectUsers w;
    open(w);
    // The window is shown first, so that the labels have their final font and size when they are
    // measured.
    w.Show(Forms::vbModeless);
    // Both sides are in pixels: the width of the label and the width its caption takes in the
    // label's own font.
    for (Forms::Label *l : {w.Label2, w.Label3, w.Label4, w.lblSelected, w.lblRes})
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->Caption())) << l->Caption().toStdString();
    EXPECT_GE(w.txtEmail->x(), w.lblRes->x() + w.lblRes->width());
    w.Hide();
}

} // namespace
