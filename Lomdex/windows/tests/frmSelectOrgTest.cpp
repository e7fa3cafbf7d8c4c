// The organisation structure window on a real AddressBook.mdb: its levels, rooms, the
// selection it returns through the library, the organisation's address and the projects tab.

#include "Lomdex/tests/AbFixture.h"
#include "Lomdex/windows/frmSelectOrg.h"
#include "Lomdex/windows/LomdexWindows.h"

#include "Lomdex/dbPhoto.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Jet/DataControl.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

namespace {

// The tests build a small address book with SQL inserts, open frmSelectOrg on it and compare its
// lists, fields and buttons, and the tables, with what each step should give. The insert helpers
// return the new ids, which later inserts and the expected strings are built from, so parents are
// made before their children. Some tests set the public ids of the window before openWindow to
// start at a deeper level, others walk there with enter. Dialogs are mostly scripted through
// TestEnv::boxes(); the tests of the library calls and of the person card open real windows
// instead. A null string goes into the SQL as Null, an empty one as ''.
QString quoted(const QString &text) { return text.isNull() ? QStringLiteral("Null") : u'\'' + text + u'\''; }

// SetUp creates the database but puts no rows of the office in it. A test that needs alfa,
// director and the other ids calls office() first, as they are 0 until then.
class SelectOrg : public AbFixture::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        create();
        // The path the library works with is global, so it is pointed at this test's own book
        // before any window opens.
        Lomdex::LibraryAppPath() = book.AppPath();
    }

    // A parent of 0 is written as Null, which makes the row a top-level organisation. A nonzero
    // parent makes it a subdivision, listed inside that organisation.
    qint32 org(const QString &name, qint32 parent = 0)
    {
        return insert(QStringLiteral("INSERT INTO Organizations (Organization, [Parent ID]) VALUES (%1, %2)")
                          .arg(quoted(name), parent ? QString::number(parent) : QStringLiteral("Null")),
                      QStringLiteral("Organizations"), QStringLiteral("Organization ID"));
    }
    qint32 job(const QString &name, qint32 organisation)
    {
        return insert(QStringLiteral("INSERT INTO JobTitles (JobTitle, [Organization ID]) VALUES (%1, %2)")
                          .arg(quoted(name))
                          .arg(organisation),
                      QStringLiteral("JobTitles"), QStringLiteral("Job ID"));
    }
    qint32 person(const QString &name)
    {
        return insert(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES (%1)").arg(quoted(name)),
                      QStringLiteral("PersonalData"), QStringLiteral("Personal ID"));
    }
    // A room of 0 means the position is placed nowhere. A person id of 0 gives a vacant position,
    // which one of the tests uses.
    qint32 employee(qint32 jobId, qint32 personId, qint32 room = 0)
    {
        return insert(QStringLiteral("INSERT INTO Employees ([Job ID], [Personal ID], [Room ID]) VALUES (%1, %2, %3)")
                          .arg(jobId)
                          .arg(personId)
                          .arg(room),
                      QStringLiteral("Employees"), QStringLiteral("Employee ID"));
    }
    // A parent of 0 puts the room at the top of the organisation's premises. Rooms below a
    // container need its id, so the container is inserted first.
    qint32 room(const QString &name, qint32 organisation, qint32 parent, bool container)
    {
        return insert(QStringLiteral("INSERT INTO Rooms (RoomName, [Organization ID], [rParent ID], IsContainer) "
                                     "VALUES (%1, %2, %3, %4)")
                          .arg(quoted(name))
                          .arg(organisation)
                          .arg(parent)
                          .arg(container ? QStringLiteral("True") : QStringLiteral("False")),
                      QStringLiteral("Rooms"), QStringLiteral("Room ID"));
    }
    // Two rows are written: the contact, then its link to the owner, which needs the contact's new
    // id. Types 0, 1 and 2 appear in the lists as phone, web page and mail. Owner types are 1 for
    // an organisation, 2 for a job title, 4 for an employee and 16 for a room. The id returned is
    // the contact's, not the link's.
    qint32 resource(const QString &text, int type, qint32 owner, int ownerType)
    {
        const qint32 id = insert(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES (%1, %2)")
                                     .arg(quoted(text))
                                     .arg(type),
                                 QStringLiteral("Resources"), QStringLiteral("Resource ID"));
        exec(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID], OwnerType) VALUES (%1, %2, %3)")
                 .arg(id)
                 .arg(owner)
                 .arg(ownerType));
        return id;
    }
    // Only the link is written; no folder is made on disk. The path begins with the name of the
    // projects or archive folder, and the flag has to be given to match it.
    void project(qint32 owner, int ownerType, const QString &path, bool archived)
    {
        exec(QStringLiteral("INSERT INTO Projects ([Owner ID], OwnerType, Project, InsArcPrj) VALUES (%1, %2, %3, %4)")
                 .arg(owner)
                 .arg(ownerType)
                 .arg(quoted(path), archived ? QStringLiteral("True") : QStringLiteral("False")));
    }
    // The picture is binary, so it goes in through a recordset instead of an SQL text. The values
    // set after AddNew reach the table only with Update, and both recordset and database are
    // closed before a window reads the photo.
    void photo(qint32 personId)
    {
        QImage picture(40, 60, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        Dao::Database db = open();
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Photo"));
        rs.AddNew();
        rs.setValue(QStringLiteral("Personal ID"), personId);
        rs.setValue(QStringLiteral("Photo"), dbPhoto::toBmp(picture));
        rs.Update();
        rs.Close();
        db.Close();
    }

    // "text:kind:type" of every row in list order.
    static QStringList rowsOf(Forms::ListView *list)
    {
        QStringList out;
        // The list counts its items from 1. The third part is read only when the list has a second
        // column; without one it is empty but its colon stays, as in "Альфа:Org:".
        for (int i = 1; i <= list->ListItems().Count(); ++i) {
            Forms::ListItem *it = list->ListItems().Item(i);
            out << it->Text() + u':' + it->Icon() + u':'
                    + (list->ColumnHeaders().Count() > 1 ? it->SubItems(1) : QString());
        }
        return out;
    }
    // No selection comes back as an empty string, which is also what a selected row with an empty
    // text would give.
    static QString selected(Forms::ListView *list)
    {
        Forms::ListItem *it = list->SelectedItem();
        return it ? it->Text() : QString();
    }
    // Takes the first row with exactly this text, so texts have to be unique within a level. The
    // ASSERT leaves only this helper: the test itself goes on at its old level.
    static void enter(frmSelectOrg &w, const QString &text)
    {
        Forms::ListItem *it = nullptr;
        for (int i = 1; !it && i <= w.LvwJobs->ListItems().Count(); ++i)
            if (w.LvwJobs->ListItems().Item(i)->Text() == text)
                it = w.LvwJobs->ListItems().Item(i);
        ASSERT_NE(it, nullptr) << text.toStdString();
        w.LvwJobs->setSelectedItem(it);
        w.LvwJobs_DblClick();
    }
    // The names come out in the order of this array, whatever the order on the toolbar, so
    // expected strings must follow it too.
    static QString visibleNewButtons(const frmSelectOrg &w)
    {
        QStringList out;
        for (const char *key : {"NewOrg", "NewSubDiv", "NewJobTitle", "NewEmployee", "NewPhone", "NewWeb", "NewEmail"})
            if (w.Toolbar1->Buttons().Item(QLatin1String(key))->Visible())
                out << QLatin1String(key);
        return out.join(u' ');
    }
    // The window is loaded and activated but not shown. Tests that use only this must ask
    // isVisibleTo(&w), since isVisible() stays false for the children of a hidden window.
    static void openWindow(frmSelectOrg &w)
    {
        w.loadWindow();
        w.activateWindow();
    }

    // The office of the tests: two organisations, a subdivision, job titles, an employee with a
    // photo, contacts at each level and premises with a container, a room and a phone.
    void office()
    {
        // The order matters because each row uses ids made above it: the subdivision and job title
        // need alfa, room 101 needs its building, and the employee needs the job title, the person
        // and the room.
        alfa = org(QStringLiteral("Альфа"));
        org(QStringLiteral("Бета"));
        sales = org(QStringLiteral("Отдел продаж"), alfa);
        director = job(QStringLiteral("Директор"), alfa);
        job(QStringLiteral("Менеджер"), sales);
        building = room(QStringLiteral("Корпус 1"), alfa, 0, true);
        office101 = room(QStringLiteral("Комната 101"), alfa, building, false);
        ivanov = person(QStringLiteral("Иванов Иван"));
        photo(ivanov);
        ivanovJob = employee(director, ivanov, office101);
        // One contact for each kind of owner, so that a contact listed at the wrong level shows up
        // as an extra row.
        resource(QStringLiteral("8 800 100"), 0, alfa, 1);
        resource(QStringLiteral("alfa.example.org"), 1, director, 2);
        resource(QStringLiteral("ivanov@alfa.example.org"), 2, ivanovJob, 4);
        resource(QStringLiteral("101-1"), 0, office101, 16);
    }
    qint32 alfa = 0, sales = 0, director = 0, building = 0, office101 = 0, ivanov = 0, ivanovJob = 0;
};

TEST_F(SelectOrg, WalksOrganisationsJobTitlesAndEmployeesWithTheirContactsAndRooms)
{
    office();
    frmSelectOrg w;
    openWindow(w);
    // Top: the organisations only, no "..", only "NewOrg" of the creation buttons.
    EXPECT_EQ(rowsOf(w.LvwJobs), (QStringList{QStringLiteral("Альфа:Org:"), QStringLiteral("Бета:Org:")}));
    EXPECT_EQ(visibleNewButtons(w), QStringLiteral("NewOrg"));
    EXPECT_EQ(w.txtOrg->text(), QString());
    // With no organisation entered there are no premises to list.
    EXPECT_EQ(w.LvwRooms->ListItems().Count(), 0);

    enter(w, QStringLiteral("Альфа"));
    EXPECT_EQ(w.Parent_ID, alfa);
    EXPECT_EQ(w.Organization_ID, alfa);
    EXPECT_EQ(w.txtOrg->text(), QStringLiteral("Альфа"));
    // The order is part of the check: "..", subdivisions, job titles, then the organisation's own
    // contacts. The web page of the director and the mail of the employee must not appear here.
    EXPECT_EQ(rowsOf(w.LvwJobs), (QStringList{QStringLiteral("..:DirUp:"), QStringLiteral("Отдел продаж:SubDiv:"),
                                              QStringLiteral("Директор:JobTitle: Должность"),
                                              QStringLiteral("8 800 100:Phone: Телефон")}));
    EXPECT_EQ(selected(w.LvwJobs), QStringLiteral(".."));
    EXPECT_EQ(visibleNewButtons(w), QStringLiteral("NewSubDiv NewJobTitle NewPhone NewWeb NewEmail"));
    // Only the container at the top of the premises is listed. Room 101 lies inside it and shows
    // up only after it is entered.
    EXPECT_EQ(rowsOf(w.LvwRooms), QStringList{QStringLiteral("Корпус 1:Rooms: Контейнер")});

    enter(w, QStringLiteral("Отдел продаж"));
    EXPECT_EQ(w.txtSubDivision->text(), QStringLiteral("Отдел продаж"));
    EXPECT_EQ(rowsOf(w.LvwJobs), (QStringList{QStringLiteral("..:DirUp:"), QStringLiteral("Менеджер:JobTitle: Должность")}));
    // Going up must do three things: restore the parent, empty the field of the level left, and
    // select the row the user came from.
    enter(w, QStringLiteral(".."));
    EXPECT_EQ(w.Parent_ID, alfa);
    EXPECT_EQ(w.txtSubDivision->text(), QString());
    EXPECT_EQ(selected(w.LvwJobs), QStringLiteral("Отдел продаж"));

    enter(w, QStringLiteral("Директор"));
    // ListLevel is 0 among organisations and subdivisions, 2 inside a job title and 4 inside an
    // employee.
    EXPECT_EQ(w.ListLevel, 2);
    EXPECT_EQ(w.Job_ID, director);
    EXPECT_EQ(w.txtJobTitle->text(), QStringLiteral("Директор"));
    // Inside a job title its contacts come before its employees.
    EXPECT_EQ(rowsOf(w.LvwJobs), (QStringList{QStringLiteral("..:DirUp:"), QStringLiteral("alfa.example.org:IE: Интернет"),
                                              QStringLiteral("Иванов Иван:Person: Сотрудники")}));
    EXPECT_FALSE(w.cmdPersProp->isVisibleTo(&w));

    enter(w, QStringLiteral("Иванов Иван"));
    EXPECT_EQ(w.ListLevel, 4);
    EXPECT_EQ(w.Employee_ID, ivanovJob);
    EXPECT_EQ(w.txtEmployee->text(), QStringLiteral("Иванов Иван"));
    EXPECT_EQ(rowsOf(w.LvwJobs),
              (QStringList{QStringLiteral("..:DirUp:"), QStringLiteral("ivanov@alfa.example.org:Email: Почта")}));
    // The card button and the photo belong to the employee level alone: the button was hidden one
    // level above, and the photo must vanish again on the way up.
    EXPECT_TRUE(w.cmdPersProp->isVisibleTo(&w));
    EXPECT_TRUE(w.ScaledPicture->isVisibleTo(&w));
    // Below an employee there is nothing to create but contacts.
    EXPECT_EQ(visibleNewButtons(w), QStringLiteral("NewPhone NewWeb NewEmail"));

    // Up: the employee, then the job title, then the organisation left is selected again.
    enter(w, QStringLiteral(".."));
    EXPECT_EQ(w.ListLevel, 2);
    EXPECT_EQ(w.Employee_ID, 0);
    EXPECT_EQ(selected(w.LvwJobs), QStringLiteral("Иванов Иван"));
    EXPECT_FALSE(w.ScaledPicture->isVisibleTo(&w));
    EXPECT_EQ(w.txtEmployee->text(), QString());
    enter(w, QStringLiteral(".."));
    // The level is back to 0 but still inside alfa; it takes one more ".." to reach the list of
    // all organisations.
    EXPECT_EQ(w.ListLevel, 0);
    EXPECT_EQ(w.Job_ID, 0);
    EXPECT_EQ(w.txtJobTitle->text(), QString());
    EXPECT_EQ(selected(w.LvwJobs), QStringLiteral("Директор"));
    enter(w, QStringLiteral(".."));
    EXPECT_EQ(w.Parent_ID, 0);
    EXPECT_EQ(w.Organization_ID, alfa);  // kept until ".." is used at the top
    EXPECT_EQ(w.txtOrg->text(), QString());
    EXPECT_EQ(selected(w.LvwJobs), QStringLiteral("Альфа"));
    EXPECT_EQ(w.LvwRooms->ListItems().Count(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'\n').toStdString();
}

TEST_F(SelectOrg, AJobTitleWhoseOrganisationIsMissingStillLeadsUp)
{
    office();
    // This job title is inserted without an organisation, which job() can't do, so its
    // [Organization ID] is left unset.
    const qint32 loose = insert(QStringLiteral("INSERT INTO JobTitles (JobTitle) VALUES ('Сторож')"), QStringLiteral("JobTitles"),
                                QStringLiteral("Job ID"));
    const struct {
        const char *name;
        qint32 job, organisation;
        bool deleteOrganisation;
    } cases[] = {
        {"no organisation", loose, 0, false},
        {"organisation deleted meanwhile", director, alfa, true},
    };
    for (const auto &c : cases) {
        frmSelectOrg w;
        // Setting the ids before the window loads makes it open straight inside the job title,
        // with no walk down that would need the organisation.
        w.Parent_ID = w.Organization_ID = c.organisation;
        w.Job_ID = c.job;
        openWindow(w);
        ASSERT_EQ(w.ListLevel, 2) << c.name;
        // The organisation is deleted only once the window stands inside its job title, so the
        // step up meets an id whose row is gone. It deletes from the database all cases share,
        // which is why this case is the last.
        if (c.deleteOrganisation)
            exec(QStringLiteral("DELETE FROM Organizations WHERE [Organization ID]=%1").arg(alfa));
        enter(w, QStringLiteral(".."));
        // Both cases must end at the organisation level with the job title cleared, instead of
        // leaving the user stuck inside it.
        EXPECT_EQ(w.ListLevel, 0) << c.name;
        EXPECT_EQ(w.Job_ID, 0) << c.name;
        EXPECT_EQ(w.txtJobTitle->text(), QString()) << c.name;
    }
}

TEST_F(SelectOrg, ItemsActByKindAndTheJobTitleTakesChosenPersons)
{
    office();
    resource(QStringLiteral("director@alfa.example.org"), 2, director, 2);
    resource(QStringLiteral("555"), 0, director, 2);
    // An address of nothing but blanks. Its row is found below by an empty text, and opening it
    // must send no request.
    resource(QStringLiteral("  "), 1, director, 2);
    QList<QByteArray> requests;
    // The handler collects each request as "service|topic|data" and answers that it was taken, so
    // nothing leaves the test. It holds a reference to the local list and therefore has to be
    // removed before the test ends.
    Lomdex::setShellRequest([&requests](const QString &service, const QString &topic, const QByteArray &data) {
        requests << (service + u'|' + topic).toUtf8() + '|' + data;
        return true;
    });
    frmSelectOrg w;
    w.Parent_ID = w.Organization_ID = alfa;
    w.Job_ID = director;
    openWindow(w);
    ASSERT_EQ(w.ListLevel, 2);
    const struct {
        const char *item;
        const char *dialog;   // the named window it opens, if any
        const char *request;  // what goes to the shell, if anything
    } cases[] = {
        {"director@alfa.example.org", "NewLetter2", ""},
        {"alfa.example.org", "", "Tovrel.exe|webNavigate|alfa.example.org"},
        {"555", "", ""},
        {"", "", ""},  // a web page without an address
    };
    for (const auto &c : cases) {
        TestEnv::boxes().clear();
        requests.clear();
        // Only the mail address is expected to open a dialog. For the other rows no answer is
        // waiting, and the list of shown boxes must stay empty.
        if (*c.dialog)
            TestEnv::boxes().answerDialog(QString::fromUtf8(c.dialog), {});
        enter(w, QString::fromUtf8(c.item));
        // Contacts are not levels: opening one must leave the window inside the job title.
        EXPECT_EQ(w.ListLevel, 2) << c.item;
        const auto &shown = TestEnv::boxes().shown();
        // An empty expected name stands for no dialog at all, since an empty QString compares
        // equal to a null one.
        EXPECT_EQ(shown.empty() ? QString() : shown.front().prompt, QString::fromUtf8(c.dialog)) << c.item;
        if (!shown.empty()) {
            EXPECT_EQ(shown.front().arguments.value(QStringLiteral("txtTO")).toString(), QString::fromUtf8(c.item));
        }
        // The data sent to the shell ends with a zero byte, so one is added to the expected text.
        // QByteArray counts that byte, and the comparison would fail without it.
        EXPECT_EQ(requests.isEmpty() ? QByteArray() : requests.front(),
                  *c.request ? QByteArray(c.request) + '\0' : QByteArray())
            << c.item;
    }
    // Detaches the handler, which refers to a local variable of this test.
    Lomdex::setShellRequest({});

    // "Выбрать работника": the person chosen in the address book becomes an employee.
    const qint32 petrov = person(QStringLiteral("Петров Пётр"));
    // The first answer is a cancelled choice and must add nobody. The second returns petrov, so
    // the query below finds exactly ivanov and petrov.
    TestEnv::boxes().answerDialog(QStringLiteral("frmMain"), {{QStringLiteral("CancelSelect"), true}});
    w.mnEmp_Click(1);
    TestEnv::boxes().answerDialog(QStringLiteral("frmMain"),
                                  {{QStringLiteral("CancelSelect"), false}, {QStringLiteral("Personal_ID"), petrov}});
    w.mnEmp_Click(1);
    // ivanov was inserted first and has the smaller id, which fixes the order of the two.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Personal ID] FROM Employees WHERE [Job ID]=%1 ORDER BY [Personal ID]").arg(director)),
              QStringLiteral("%1;%2").arg(ivanov).arg(petrov));
    EXPECT_NE(w.LvwJobs->FindItem(QStringLiteral("Петров Пётр")), nullptr);

    // The small icons change size and the selected object stays selected.
    w.LvwJobs->setSelectedItem(w.LvwJobs->FindItem(QStringLiteral("Петров Пётр")));
    w.setJobsIconSize(false);
    EXPECT_EQ(w.LvwJobs->SmallIcons(), w.ImageList1);
    EXPECT_TRUE(w.mnuPopJobViewList->Checked());
    EXPECT_FALSE(w.mnuPopJobViewList2->Checked());
    EXPECT_EQ(selected(w.LvwJobs), QStringLiteral("Петров Пётр"));

    // The person card of the employee on view.
    TestEnv::boxes().clear();
    // The boxes were cleared just above, so the single dialog counted after the click is the one
    // the card button opened.
    enter(w, QStringLiteral("Иванов Иван"));
    TestEnv::boxes().answerDialog(QStringLiteral("frmMain"), {});
    w.cmdPersProp->click();
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    const auto &card = TestEnv::boxes().shown().front();
    EXPECT_EQ(card.prompt, QStringLiteral("frmMain"));
    EXPECT_EQ(card.arguments.value(QStringLiteral("ShowMode")).toInt(), 1);
    // The card takes the id of the person, not that of the employee row the window stands on.
    EXPECT_EQ(card.arguments.value(QStringLiteral("Personal_ID")).toInt(), ivanov);
}

// The employee's person card opens modeless while the organisation window is modeless, and the
// window waits for it; over a modal window it is modal.
TEST_F(SelectOrg, ThePersonCardIsModelessUnlessAModalWindowIsOpen)
{
    office();
    // The real windows are registered because the test needs an actual card: a scripted answer
    // could not tell whether it came up modal.
    LomdexWindows::registerWindows();
    for (const bool modalOwner : {false, true}) {
        SCOPED_TRACE(modalOwner);
        frmSelectOrg w;
        w.Parent_ID = w.Organization_ID = alfa;
        w.Job_ID = director;
        openWindow(w);
        enter(w, QStringLiteral("Иванов Иван"));
        // The modality is set before show(), as Qt does not apply a change to a window that is
        // already visible.
        w.setWindowModality(modalOwner ? Qt::ApplicationModal : Qt::NonModal);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // Starts as the opposite of the expected value, so a card that does not open fails the
        // comparison instead of passing by chance.
        bool cardModal = !modalOwner;
        // Notes the modality and closes the card at once, since the organisation window waits for
        // it.
        const TestEnv::RealWindow card(QStringLiteral("frmMain"), [&](QWidget &top) {
            cardModal = top.isModal();
            top.close();
        });
        UserInput::press(w.cmdPersProp);
        EXPECT_EQ(card.shown(), 1);
        EXPECT_EQ(cardModal, modalOwner);
        // Hidden before the next round, so that a modal window of one round can't affect the
        // other.
        w.hide();
    }
}

// The organisation toolbar is as wide as all its buttons after each fill of the organisation
// level, and no button of any level is cut off.
TEST_F(SelectOrg, TheToolbarFitsItsButtons)
{
    office();
    frmSelectOrg w;
    openWindow(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto check = [&](const char *level) {
        SCOPED_TRACE(level);
        // Lets pending layout and resize events run, as the geometry read below is settled only
        // after them.
        QApplication::processEvents();
        int sum = 0;
        for (int i = 1; i <= w.Toolbar1->Buttons().Count(); ++i) {
            QWidget *b = w.Toolbar1->Buttons().Item(i)->widget();
            // Hidden buttons count as well: the width is meant for all buttons of the bar, not
            // just those of the current level. sizeHint() gives a width for a hidden button too.
            sum += b->sizeHint().width();
            if (w.Toolbar1->Buttons().Item(i)->Visible()) {
                EXPECT_TRUE(b->isVisible()) << w.Toolbar1->Buttons().Item(i)->Key().toStdString();
                EXPECT_LE(b->geometry().right(), w.Toolbar1->width()) << w.Toolbar1->Buttons().Item(i)->Key().toStdString();
            }
        }
        // The tolerance is one pixel per button, for instance 10 pixels for a bar of ten.
        EXPECT_NEAR(w.Toolbar1->width(), sum, w.Toolbar1->Buttons().Count());
    };
    check("top");
    enter(w, QStringLiteral("Альфа"));
    check("organisation");
    // At the job title level only the clipping is checked. The width is fitted when the
    // organisation level is filled, so its exact value is not compared here.
    enter(w, QStringLiteral("Директор"));
    QApplication::processEvents();
    for (int i = 1; i <= w.Toolbar1->Buttons().Count(); ++i)
        if (w.Toolbar1->Buttons().Item(i)->Visible())
            EXPECT_LE(w.Toolbar1->Buttons().Item(i)->widget()->geometry().right(), w.Toolbar1->width());
    w.hide();
}

TEST_F(SelectOrg, RoomsListShowsContainersRoomsTheirPhonesAndEmployees)
{
    office();
    const qint32 vacant = employee(director, 0, office101);  // no person: not listed
    frmSelectOrg w;
    w.Parent_ID = w.Organization_ID = alfa;
    w.rParent_ID = office101;
    openWindow(w);
    // Changing rParent_ID alone does not touch the list; it has to be filled again after each
    // change.
    w.FillRoomsList(w.Parent_ID);
    // Persons come before phones. The vacant position in the same room gives no row, as it has no
    // name to show.
    EXPECT_EQ(rowsOf(w.LvwRooms), (QStringList{QStringLiteral("..:DirUp:"), QStringLiteral("Иванов Иван:Person: Сотрудники"),
                                               QStringLiteral("101-1:Phone: Телефон")}));
    w.rParent_ID = building;
    w.FillRoomsList(w.Parent_ID);
    // The container lists the room directly inside it, but not the person or the phone of that
    // room.
    EXPECT_EQ(rowsOf(w.LvwRooms), (QStringList{QStringLiteral("..:DirUp:"), QStringLiteral("Комната 101:Room:_Комната")}));
    // Another organisation's rooms stay out of the list.
    room(QStringLiteral("Склад"), org(QStringLiteral("Гамма")), 0, true);
    w.rParent_ID = 0;
    w.FillRoomsList(w.Parent_ID);
    EXPECT_EQ(rowsOf(w.LvwRooms), QStringList{QStringLiteral("Корпус 1:Rooms: Контейнер")});
    (void)vacant;
}

// The window shown through the library as the shell's panel and the person card open it.
class WindowBoxes : public TestEnv::DialogBoxes {
public:
    QVariantMap dialog(const QString &name, const QVariantMap &arguments) override
    {
        if (auto f = Boxes::registeredDialog(name))
            return f(arguments);
        return {};
    }
};

TEST_F(SelectOrg, LibraryCallsOpenTheWindowOnTheirIdsAndReadTheSelectionBack)
{
    office();
    frmSelectOrg::registerDialog();
    // The provider is global. The old one is kept here and put back on the last line, so that
    // later tests get their scripted boxes again.
    auto previous = Boxes::setProvider(std::make_unique<WindowBoxes>());
    struct Seen {
        // -1 is no level of the window, so a callback that did not run can't be taken for the
        // organisation level 0.
        int level = -1;
        QString selected, room, jobTitle, employee;
    } seen;
    // The library call blocks until its window closes, so the action is queued before it. The zero
    // timer fires in the event loop of that call, finds the visible window, notes its state and
    // acts on it.
    auto inWindow = [&seen](const std::function<void(frmSelectOrg &)> &act) {
        QTimer::singleShot(0, [&seen, act] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *w = qobject_cast<frmSelectOrg *>(top); w && w->isVisible()) {
                    // The state is copied before act runs, because the action closes the window.
                    seen = {w->ListLevel, selected(w->LvwJobs), w->txtRoom->text(), w->txtJobTitle->text(),
                            w->txtEmployee->text()};
                    act(*w);
                }
        });
    };

    // A job title row of the panel: modeless, positioned on the job title and its room.
    qint32 jobId = director, orgId = alfa, roomId = office101;
    inWindow([](frmSelectOrg &w) { w.cmdOK->click(); });
    // Even with the window modeless the call returns only after OK, with the choice already in the
    // ids.
    EXPECT_TRUE(book.SelectJobRoomOrg(&jobId, &orgId, &roomId, 0));
    EXPECT_EQ(seen.level, 2);
    EXPECT_EQ(seen.selected, QStringLiteral(".."));
    EXPECT_EQ(seen.jobTitle, QStringLiteral("Директор"));
    // The room field shows the whole way from the top, container first, although only the id of
    // the room was passed.
    EXPECT_EQ(seen.room, QStringLiteral("Корпус 1, Комната 101"));
    EXPECT_EQ(jobId, director);
    EXPECT_EQ(orgId, alfa);
    EXPECT_EQ(roomId, office101);

    // An employee row: the employee level; the user goes up to the organisation before OK.
    qint32 emp = ivanovJob;
    jobId = director;
    inWindow([](frmSelectOrg &w) {
        // Two steps up, from the employee to the job title and then to the organisation, so that
        // OK is pressed at level 0.
        w.LvwJobs->setSelectedItem(w.LvwJobs->FindItem(QStringLiteral("..")));
        w.LvwJobs_DblClick();
        w.LvwJobs->setSelectedItem(w.LvwJobs->FindItem(QStringLiteral("..")));
        w.LvwJobs_DblClick();
        w.cmdOK->click();
    });
    EXPECT_TRUE(book.SelectEmpJobRoomOrg(&emp, &jobId, &orgId, &roomId, 1));
    EXPECT_EQ(seen.level, 4);
    EXPECT_EQ(seen.employee, QStringLiteral("Иванов Иван"));
    EXPECT_EQ(jobId, 0);  // OK at the organisation level answers no job title
    EXPECT_EQ(orgId, alfa);

    // A job title of another organisation opens that organisation's level without it.
    jobId = director;
    // director belongs to alfa, so together with sales the two ids contradict each other. The
    // organisation wins and the job title comes back as 0.
    orgId = sales;
    inWindow([](frmSelectOrg &w) { w.cmdOK->click(); });
    EXPECT_TRUE(book.SelectJobRoomOrg(&jobId, &orgId, &roomId, 0));
    EXPECT_EQ(seen.level, 0);
    EXPECT_EQ(jobId, 0);
    EXPECT_EQ(orgId, sales);

    // Asked for modeless while a modal window is open, it comes modal, or it could not be used.
    QDialog outer;
    bool modal = false, chosen = false;
    // The outer timer fires inside the loop of the modal dialog and makes the blocking call there.
    // The inner one is queued before that call, so it fires in the loop of the call and closes the
    // window.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&modal] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *w = qobject_cast<frmSelectOrg *>(top); w && w->isVisible()) {
                    modal = w->isModal();
                    w->cmdOK->click();
                }
        });
        jobId = director;
        orgId = alfa;
        chosen = book.SelectJobRoomOrg(&jobId, &orgId, &roomId, 0);
        // Ends the outer dialog once the call has returned; otherwise exec() below would go on
        // waiting.
        outer.accept();
    });
    outer.exec();
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(modal);

    // Cancel and the close box leave the caller's ids as they were.
    for (bool closeBox : {false, true}) {
        // The ids are set again in each round, because the check is that they come back untouched.
        jobId = director;
        orgId = alfa;
        inWindow([closeBox](frmSelectOrg &w) {
            // The close box and the Cancel button are separate ways out, and both must make the
            // call return false.
            if (closeBox)
                w.close();
            else
                w.cmdCancel->click();
        });
        EXPECT_FALSE(book.SelectJobRoomOrg(&jobId, &orgId, &roomId, 1)) << closeBox;
        EXPECT_EQ(jobId, director);
        EXPECT_EQ(orgId, alfa);
    }
    Boxes::setProvider(std::move(previous));
}

TEST_F(SelectOrg, EveryActivationShowsTheRoomPathOfTheJobTitleLevel)
{
    office();
    frmSelectOrg w;
    w.Parent_ID = w.Organization_ID = alfa;
    w.Job_ID = director;
    // A room set together with the job title: the window must work out the container above it by
    // itself.
    w.rParent_ID = office101;
    openWindow(w);
    EXPECT_EQ(w.txtRoom->text(), QStringLiteral("Корпус 1, Комната 101"));
    // Back from a box or another window: the rooms list now holds only the room's level.
    w.activateWindow();
    EXPECT_EQ(w.txtRoom->text(), QStringLiteral("Корпус 1, Комната 101"));
    // Two entries, the building and room 101. A second activation must rebuild the path, not
    // append to it or cut it down to the last room.
    EXPECT_EQ(w.RoomPath.size(), 2);
}

TEST_F(SelectOrg, UnloadClearsTheIdsAndCancels)
{
    office();
    frmSelectOrg w;
    w.Parent_ID = w.Organization_ID = alfa;
    w.Job_ID = director;
    openWindow(w);
    // OK clears dlgCancel first, so the value found after the unload is really set by the unload.
    w.cmdOK->click();
    EXPECT_FALSE(w.dlgCancel);
    // Unloads as the close box would. A true result means the window did not refuse to close.
    EXPECT_TRUE(Forms::Unload(&w, Forms::vbFormControlMenu));
    EXPECT_TRUE(w.dlgCancel);
    // Every id and the level must be 0 again, or the next opening would start from the old
    // position.
    EXPECT_EQ(QList<qint32>({w.Parent_ID, w.Organization_ID, w.Job_ID, w.Employee_ID, w.rParent_ID, w.ListLevel}),
              QList<qint32>({0, 0, 0, 0, 0, 0}));
}

TEST_F(SelectOrg, AddressIsLinkedOnlyToAnOrganisationOnView)
{
    office();
    // One address to choose from, with no parent. The dialog returns its id as aParent_ID.
    const qint32 city = insert(QStringLiteral("INSERT INTO PostAddresses (Address, aType, [aParent ID]) VALUES ('г. Тверь', 2, 0)"),
                               QStringLiteral("PostAddresses"), QStringLiteral("Address ID"));
    frmSelectOrg w;
    openWindow(w);
    // At the top nothing is on view: no link with an owner of 0 may be written.
    TestEnv::boxes().answerDialog(QStringLiteral("frmAddress"), {{QStringLiteral("dlgCancel"), false},
                                                                 {QStringLiteral("aParent_ID"), city}});
    w.cmdEditAddress_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM AddressesOwners")), QStringLiteral("0"));
    // Clears what the attempt at the top left behind, including an answer it may not have used,
    // before the real cases.
    TestEnv::boxes().clear();

    enter(w, QStringLiteral("Альфа"));
    // A cancelled dialog must write no link, even though an organisation is on view this time.
    TestEnv::boxes().answerDialog(QStringLiteral("frmAddress"), {{QStringLiteral("dlgCancel"), true}});
    w.cmdEditAddress_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM AddressesOwners")), QStringLiteral("0"));
    TestEnv::boxes().answerDialog(QStringLiteral("frmAddress"), {{QStringLiteral("dlgCancel"), false},
                                                                 {QStringLiteral("aParent_ID"), city}});
    w.cmdEditAddress_Click();
    // One link from the chosen address to alfa, where owner type 1 means an organisation.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Address ID], [Owner ID], OwnerType FROM AddressesOwners")),
              QStringLiteral("%1|%2|1").arg(city).arg(alfa));
    EXPECT_EQ(w.txtCity->text(), QStringLiteral("г. Тверь"));
    w.cmdDeleteAddress_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM AddressesOwners")), QStringLiteral("0"));
    EXPECT_EQ(w.txtCity->text(), QString());
    // Deleting unlinks the address from the organisation only. The row in PostAddresses stays.
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM PostAddresses")), QStringLiteral("1"));
}

TEST_F(SelectOrg, ProjectsOfTheObjectOnViewAreListedAddedRemovedAndMovedToTheArchive)
{
    office();
    // The links store paths that start with the bare names of the two root folders, so only the
    // last part of each full path is taken.
    const QString projects = QFileInfo(projectsNative).fileName(), archive = QFileInfo(archiveNative).fileName();
    project(alfa, 1, projects + QStringLiteral("\\Стройка"), false);
    project(alfa, 1, archive + QStringLiteral("\\Старый"), true);
    // The same folder is linked to the job title too, to show later that moving the link of alfa
    // leaves this one alone.
    project(director, 2, projects + QStringLiteral("\\Стройка"), false);
    frmSelectOrg w;
    openWindow(w);
    auto items = [&w] { return rowsOf(w.lvwPrj); };
    // Reads the picture and the hint of the move button together, since both change with the kind
    // of the selected link.
    auto moveButton = [&w] {
        Forms::Button *b = w.tbPrj->Buttons().Item(QStringLiteral("PrjArcPrj"));
        return b->Image() + u'|' + b->ToolTipText();
    };
    EXPECT_TRUE(items().isEmpty());
    w.tbPrj_ButtonClick(QStringLiteral("Add"));  // no owner at the top: nothing asked
    EXPECT_TRUE(TestEnv::boxes().shown().empty());

    enter(w, QStringLiteral("Альфа"));
    EXPECT_EQ(items(), (QStringList{projects + QStringLiteral("\\Стройка:Prj:"), archive + QStringLiteral("\\Старый:ArcPrj:")}));
    w.lvwPrj->setSelectedItem(w.lvwPrj->ListItems().Item(2));
    // The handler is called by hand after the selection is set, so that the button follows the new
    // row: an archived link can be restored, any other one sent to the archive.
    w.lvwPrj_ItemClick(w.lvwPrj->SelectedItem());
    EXPECT_EQ(moveButton(), QStringLiteral("ArcPrj|Восстановить из Архива"));
    // With an archived link selected the browser starts on the archive and the link is archived.
    TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"), {{QStringLiteral("Cancel"), false},
                                                                    {QStringLiteral("Path"), archive + QStringLiteral("\\Новый")}});
    w.tbPrj_ButtonClick(QStringLiteral("Add"));
    // With an archived link selected the folder dialog must start at the archive root, so its Root
    // argument is compared with that full path.
    EXPECT_EQ(TestEnv::boxes().shown().back().arguments.value(QStringLiteral("Root")).toString(),
              AbFixture::winOf(archiveNative));
    EXPECT_EQ(rows(QStringLiteral("SELECT Project, InsArcPrj FROM Projects WHERE [Owner ID]=%1 AND OwnerType=1 ORDER BY Project")
                       .arg(alfa)),
              archive + QStringLiteral("\\Новый|True;") + archive + QStringLiteral("\\Старый|True;") + projects
                  + QStringLiteral("\\Стройка|False"));
    // The cancelled choice must leave the three links listed before.
    TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"), {{QStringLiteral("Cancel"), true}});
    w.tbPrj_ButtonClick(QStringLiteral("Add"));
    EXPECT_EQ(w.lvwPrj->ListItems().Count(), 3);

    // Moving the link to "Стройка" into the archive makes its folder there; the job title's link
    // to the same folder stays as it was.
    w.lvwPrj->setSelectedItem(w.lvwPrj->FindItem(projects + QStringLiteral("\\Стройка")));
    w.lvwPrj_ItemClick(w.lvwPrj->SelectedItem());
    w.tbPrj_ButtonClick(QStringLiteral("PrjArcPrj"));
    // After the move the link has a new path, and the list must select it under that path for the
    // button to show the way back.
    EXPECT_EQ(selected(w.lvwPrj), archive + QStringLiteral("\\Стройка"));
    EXPECT_EQ(w.lvwPrj->SelectedItem()->Icon(), QStringLiteral("ArcPrj"));
    EXPECT_EQ(moveButton(), QStringLiteral("ArcPrj|Восстановить из Архива"));
    // The link was only a row in the table until now. The move has to create the folder inside the
    // archive on disk.
    EXPECT_TRUE(QFileInfo(QDir(archiveNative).filePath(QStringLiteral("Стройка"))).isDir());
    EXPECT_EQ(rows(QStringLiteral("SELECT Project, InsArcPrj FROM Projects WHERE OwnerType=2")),
              projects + QStringLiteral("\\Стройка|False"));

    // Del removes exactly the selected link.
    w.lvwPrj->setSelectedItem(w.lvwPrj->FindItem(archive + QStringLiteral("\\Старый")));
    w.tbPrj_ButtonClick(QStringLiteral("Del"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Project FROM Projects WHERE OwnerType=1 ORDER BY Project")),
              archive + QStringLiteral("\\Новый;") + archive + QStringLiteral("\\Стройка"));

    // The job-title level lists and adds the job title's own links.
    enter(w, QStringLiteral("Директор"));
    EXPECT_EQ(items(), QStringList{projects + QStringLiteral("\\Стройка:Prj:")});
    // The last link handled inside alfa was archived. On the new level the button must follow the
    // job title's own link, which is not.
    EXPECT_EQ(moveButton(), QStringLiteral("Prj|Отправить в Архив"));
    TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"), {{QStringLiteral("Cancel"), false},
                                                                    {QStringLiteral("Path"), projects + QStringLiteral("\\Офис")}});
    w.tbPrj_ButtonClick(QStringLiteral("Add"));
    // %1 and %2 stand twice in the expected text, and each arg() fills both places of its marker.
    // The new link is not archived, as no archived link was selected when it was added.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Owner ID], Project, InsArcPrj FROM Projects WHERE OwnerType=2 ORDER BY Project")),
              QStringLiteral("%1|%2\\Офис|False;%1|%2\\Стройка|False").arg(director).arg(projects));
}

// An employee whose display name was left empty is listed and shown by his names.
TEST_F(SelectOrg, AnEmployeeWithoutADisplayNameShowsHisNames)
{
    const qint32 works = org(QStringLiteral("Завод"));
    const qint32 turner = job(QStringLiteral("Токарь"), works);
    // FullName is written as Null, so the name shown has to be put together from FirstName and
    // MiddleName: "Токарев Пётр".
    const qint32 p = insert(QStringLiteral("INSERT INTO PersonalData (FirstName, MiddleName, FullName) VALUES "
                                           "('Токарев', 'Пётр', Null)"),
                            QStringLiteral("PersonalData"), QStringLiteral("Personal ID"));
    employee(turner, p);
    frmSelectOrg w;
    openWindow(w);
    w.show();
    // The rows below are opened with real mouse events on the view, so the window is shown and
    // active first instead of having its handlers called.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (const char *row : {"Завод", "Токарь"}) {
        const QModelIndex at = UserInput::rowWithText(w.LvwJobs->currentView(), QString::fromUtf8(row));
        ASSERT_TRUE(at.isValid()) << row;
        UserInput::doubleClickRow(w.LvwJobs->currentView(), at);
    }
    EXPECT_TRUE(rowsOf(w.LvwJobs).contains(QStringLiteral("Токарев Пётр:Person: Сотрудники")))
        << rowsOf(w.LvwJobs).join(u'|').toStdString();
    // The row is looked up anew, because entering the job title filled the list again and the
    // index used before no longer applies.
    const QModelIndex employeeRow = UserInput::rowWithText(w.LvwJobs->currentView(), QStringLiteral("Токарев Пётр"));
    ASSERT_TRUE(employeeRow.isValid());
    UserInput::doubleClickRow(w.LvwJobs->currentView(), employeeRow);
    // Trimmed before comparing, so blanks around the joined names do not matter here.
    EXPECT_EQ(w.txtEmployee->text().trimmed(), QStringLiteral("Токарев Пётр"));
    w.hide();
}

} // namespace
