// The rooms list of the organisation window on a real AddressBook.mdb: walking containers
// and rooms, the rows its toolbar writes, and a delete that asks first and only then takes
// the rooms below along.

#include "Lomdex/windows/tests/frmSelectOrgCommandsFixture.h"

#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"

namespace {

using namespace SelectOrgOffice;

// The tests drive the rooms list of a frmSelectOrg through its toolbar and double-click handlers
// and check both the window and the rows left in the database. The tree of organisations, rooms
// and contacts comes from Office. openRooms puts the window at a level of that tree, enter opens a
// row, and the answers to input boxes and messages are queued in TestEnv::boxes() before the click
// that asks for them. What was shown, rows() and the everything() snapshot then tell whether the
// command asked, wrote or left things alone.
class SelectOrgRooms : public Office {
protected:
    // The window inside alfa with the rooms list at room (0: the top of the premises).
    void openRooms(frmSelectOrg &w, qint32 room = 0)
    {
        w.rParent_ID = room;
        openAt(w, alfa, 0, alfa);
        // At the top there is no path to rebuild, so the list stays as openAt left it. Deeper down
        // RoomPath is read from the Rooms table first and the list is filled again for rParent_ID.
        if (room) {
            Dao::DataControl rooms;
            Lomdex::bind(rooms, QStringLiteral("Rooms"));
            w.RoomPath = Lomdex::RoomPathRecords(rooms, room);
            rooms.close();
            w.FillRoomsList(w.Parent_ID);
        }
    }
    // ASSERT_TRUE returns only from this helper, so after a failed lookup the calling test goes on
    // without the double click having happened.
    static void enter(frmSelectOrg &w, const QString &text, const QString &kind)
    {
        ASSERT_TRUE(select(w.LvwRooms, text, kind)) << text.toStdString();
        w.LvwRooms_DblClick();
    }
};

TEST_F(SelectOrgRooms, RoomsAreMadeWhereTheListStandsAndEnteredAndLeft)
{
    frmSelectOrg w;
    openRooms(w);
    // A phone needs a room to belong to: at the top nothing is asked.
    TestEnv::boxes().clear();
    w.Toolbar2_ButtonClick(QStringLiteral("NewPhone"));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());

    // The answer has blanks around it on purpose: the list and the stored row must both hold the
    // trimmed name.
    TestEnv::boxes().answerInput(QStringLiteral("  Корпус 2 "));
    w.Toolbar2_ButtonClick(QStringLiteral("NewRoomS"));
    EXPECT_TRUE(has(w.LvwRooms, QStringLiteral("Корпус 2"), QStringLiteral("Rooms")));
    enter(w, QStringLiteral("Корпус 2"), QStringLiteral("Rooms"));
    // Entering the new container makes rParent_ID its id. That is how the test learns the id for
    // the queries below.
    const qint32 second = w.rParent_ID;
    EXPECT_EQ(w.txtRoom->text(), QStringLiteral("Корпус 2"));
    EXPECT_EQ(selectedText(w.LvwRooms), QStringLiteral("DirUp:.."));

    TestEnv::boxes().answerInput(QStringLiteral("Комната 5"));
    w.Toolbar2_ButtonClick(QStringLiteral("NewRoom"));
    TestEnv::boxes().answerInput(QStringLiteral(" 555 "));
    w.Toolbar2_ButtonClick(QStringLiteral("NewPhone"));
    EXPECT_EQ(selectedText(w.LvwRooms), QStringLiteral("Phone:555"));
    // The other view keeps the selected item.
    w.setRoomsIconSize(false);
    EXPECT_TRUE(w.mnuPopRoomViewList->Checked());
    EXPECT_EQ(w.LvwRooms->SmallIcons(), w.ImageList1);
    EXPECT_EQ(selectedText(w.LvwRooms), QStringLiteral("Phone:555"));
    // Ids grow with each insert, so starting at the container's id picks just the two rows made
    // here. NewRoomS writes a container at the top (parent 0, True); NewRoom writes a plain room
    // below it (parent second, False).
    EXPECT_EQ(rows(QStringLiteral("SELECT RoomName, [Organization ID], [rParent ID], IsContainer FROM Rooms WHERE [Room ID]>=%1 "
                                  "ORDER BY [Room ID]")
                       .arg(second)),
              QStringLiteral("Корпус 2|%1|0|True;Комната 5|%1|%2|False").arg(alfa).arg(second));
    // The phone belongs to the container the list stood in, not to the room made just before it:
    // resource type 0, owner type 16, owner id second, and the text trimmed from " 555 ".
    EXPECT_EQ(rows(QStringLiteral("SELECT Resources.ResourceString, Resources.ResourceType, ResourcesOwners.OwnerType FROM "
                                  "ResourcesOwners INNER JOIN Resources ON ResourcesOwners.[Resource ID] = "
                                  "Resources.[Resource ID] WHERE ResourcesOwners.[Owner ID]=%1")
                       .arg(second)),
              QStringLiteral("555|0|16"));

    // A room is entered like a container; ".." goes back and selects the one left.
    enter(w, QStringLiteral("Комната 5"), QStringLiteral("Room"));
    EXPECT_EQ(w.txtRoom->text(), QStringLiteral("Корпус 2, Комната 5"));
    // Two steps up are needed: from the room to its container, then from the container to the top,
    // where the path and its text must be empty again.
    enter(w, QStringLiteral(".."), QStringLiteral("DirUp"));
    enter(w, QStringLiteral(".."), QStringLiteral("DirUp"));
    EXPECT_EQ(w.rParent_ID, 0);
    EXPECT_TRUE(w.RoomPath.isEmpty());
    EXPECT_EQ(w.txtRoom->text(), QString());
    EXPECT_EQ(selectedText(w.LvwRooms), QStringLiteral("Rooms:Корпус 2"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
}

TEST_F(SelectOrgRooms, RenameWritesTheRoomThePhoneOrThePersonAndKeepsTheSelection)
{
    // The cases run in this order on one database. The last one looks for "Этаж 2", the name the
    // first one wrote, and its empty answer must leave that name unchanged.
    const struct {
        qint32 level;
        const char *item, *kind, *answer;
        const char *sql;
        qint32 id;
        const char *expected;
    } cases[] = {
        {building, "Этаж 1", "Rooms", " Этаж 2 ", "SELECT RoomName FROM Rooms WHERE [Room ID]=%1", floor, "Этаж 2"},
        {room101, "200", "Phone", "201", "SELECT ResourceString FROM Resources WHERE [Resource ID]=%1", sharedPhone, "201"},
        {room101, "Иванов", "Person", "Иванов И.", "SELECT FullName FROM PersonalData WHERE [Personal ID]=%1", ivanov,
         "Иванов И."},
        {building, "Этаж 2", "Rooms", "", "SELECT RoomName FROM Rooms WHERE [Room ID]=%1", floor, "Этаж 2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        // A fresh window for each case makes the list read what the earlier cases stored.
        frmSelectOrg w;
        openRooms(w, c.level);
        ASSERT_TRUE(select(w.LvwRooms, QString::fromUtf8(c.item), QLatin1String(c.kind)));
        TestEnv::boxes().clear();
        TestEnv::boxes().answerInput(QString::fromUtf8(c.answer));
        w.Toolbar2_ButtonClick(QStringLiteral("Rename"));
        EXPECT_EQ(rows(QString::fromUtf8(c.sql).arg(c.id)), QString::fromUtf8(c.expected));
        EXPECT_EQ(selectedText(w.LvwRooms), QLatin1String(c.kind) + u':' + QString::fromUtf8(c.expected));
    }
}

TEST_F(SelectOrgRooms, DeletingAContainerTakesEveryRoomBelowItUnasked)
{
    frmSelectOrg w;
    openRooms(w);
    ASSERT_TRUE(select(w.LvwRooms, QStringLiteral("Корпус"), QStringLiteral("Rooms")));
    TestEnv::boxes().clear();
    // The click goes through the toolbar control instead of the handler, so this also needs the
    // button to be connected to it.
    w.Toolbar2->ClickButton(QStringLiteral("Delete"));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    EXPECT_FALSE(has(w.LvwRooms, QStringLiteral("Корпус"), QStringLiteral("Rooms")));
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Rooms")), QStringLiteral("0"));
    // The positions placed below stay, in no room; the shared phone keeps its job title.
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Employees WHERE [Room ID]<>0")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Employees")), QStringLiteral("6"));
    // The shared phone had a room and a job title as owners. Only the room's link goes, so the
    // single row left is the director's with owner type 2.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Owner ID], OwnerType FROM ResourcesOwners WHERE [Resource ID]=%1").arg(sharedPhone)),
              QStringLiteral("%1|2").arg(director));
    // The phone '300' must be gone from Resources itself, not just lose its link to a room.
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Resources WHERE ResourceString='300'")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM ResourcesOwners WHERE OwnerType=16")), QStringLiteral("0"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
}

TEST_F(SelectOrgRooms, AContainerGoneMeanwhileKeepsEverythingBelowIt)
{
    frmSelectOrg w;
    openRooms(w);
    ASSERT_TRUE(select(w.LvwRooms, QStringLiteral("Корпус"), QStringLiteral("Rooms")));
    // The row is deleted behind the window's back after it was selected, so the list still offers
    // a container that the table no longer has.
    exec(QStringLiteral("DELETE FROM Rooms WHERE [Room ID]=%1").arg(building));
    // The snapshot is taken after that deletion. Comparing against it shows that the refused
    // command changed nothing more, such as the rooms still lying below.
    const QString all = everything();
    TestEnv::boxes().clear();
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Комната или контейнер не найдены в базе!"));
    w.Toolbar2_ButtonClick(QStringLiteral("Delete"));
    EXPECT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(everything(), all);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
}

TEST_F(SelectOrgRooms, APhoneOfARoomGoesWithoutAQuestionAndOtherKindsStay)
{
    frmSelectOrg w;
    openRooms(w, room101);
    // A person and the ".." row are neither deleted nor opened from this toolbar: both commands
    // must pass without a box and without a change in the database.
    for (const auto &[item, kind] : {std::pair{"Иванов", "Person"}, std::pair{"..", "DirUp"}}) {
        ASSERT_TRUE(select(w.LvwRooms, QString::fromUtf8(item), QLatin1String(kind)));
        const QString all = everything();
        TestEnv::boxes().clear();
        w.Toolbar2_ButtonClick(QStringLiteral("Delete"));
        w.Toolbar2_ButtonClick(QStringLiteral("Property"));
        EXPECT_TRUE(TestEnv::boxes().shown().empty()) << item;
        EXPECT_EQ(everything(), all) << item;
    }
    ASSERT_TRUE(select(w.LvwRooms, QStringLiteral("200"), QStringLiteral("Phone")));
    w.Toolbar2_ButtonClick(QStringLiteral("Delete"));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    EXPECT_FALSE(has(w.LvwRooms, QStringLiteral("200"), QStringLiteral("Phone")));
    // Deleting the phone here removes the room's link only; the resource survives because the
    // director still owns it.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Owner ID], OwnerType FROM ResourcesOwners WHERE [Resource ID]=%1").arg(sharedPhone)),
              QStringLiteral("%1|2").arg(director));
}

TEST_F(SelectOrgRooms, ADamagedTreeWhoseRoomsLoopIsDeletedWithoutHanging)
{
    // Этаж 1 made to lie below its own room: the walk down meets it again.
    exec(QStringLiteral("UPDATE Rooms SET [rParent ID]=%1 WHERE [Room ID]=%2").arg(room101).arg(floor));
    frmSelectOrg w;
    // room101 lies in floor and floor now lies in room101, so working out the path upwards has to
    // end on the same loop as the walk down.
    openRooms(w, room101);
    ASSERT_TRUE(select(w.LvwRooms, QStringLiteral("Этаж 1"), QStringLiteral("Rooms")));
    w.Toolbar2_ButtonClick(QStringLiteral("Delete"));
    // Deleting floor takes floor and room101 once each and stops on meeting floor again, which
    // leaves only "Корпус".
    EXPECT_EQ(rows(QStringLiteral("SELECT RoomName FROM Rooms")), QStringLiteral("Корпус"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
}

TEST_F(SelectOrgRooms, ItemsActByKindAndEnterActsAsADoubleClick)
{
    resource("room@alfa.example.org", 2, {{room101, oRoom_ID}});
    frmSelectOrg w;
    openRooms(w, room101);
    const struct {
        const char *item, *kind, *dialog;
    } cases[] = {
        {"room@alfa.example.org", "Email", "NewLetter2"},
        {"200", "Phone", ""},
        {"Иванов", "Person", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        TestEnv::boxes().clear();
        // An answer is queued only where a dialog is expected, and the count below has to be 0 for
        // the phone and the person.
        if (*c.dialog)
            TestEnv::boxes().answerDialog(QString::fromUtf8(c.dialog), {});
        enter(w, QString::fromUtf8(c.item), QLatin1String(c.kind));
        // None of these kinds is a level of the rooms list, so the double click must leave the
        // list standing in room101.
        EXPECT_EQ(w.rParent_ID, room101);
        const auto &shown = TestEnv::boxes().shown();
        // An ASSERT, because front() on an empty list below would be undefined.
        ASSERT_EQ(shown.size(), *c.dialog ? 1u : 0u);
        if (*c.dialog) {
            EXPECT_EQ(shown.front().prompt, QString::fromUtf8(c.dialog));
            EXPECT_EQ(shown.front().arguments.value(QStringLiteral("txtTO")).toString(), QString::fromUtf8(c.item));
        }
    }
    ASSERT_TRUE(select(w.LvwRooms, QStringLiteral(".."), QStringLiteral("DirUp")));
    // 13 is the Enter key. On the ".." row it must go up from room101 to floor and select the room
    // just left, as a double click does.
    int key = 13;
    emit w.LvwRooms->KeyDown(key, 0);
    EXPECT_EQ(w.rParent_ID, floor);
    EXPECT_EQ(w.txtRoom->text(), QStringLiteral("Корпус, Этаж 1"));
    EXPECT_EQ(selectedText(w.LvwRooms), QStringLiteral("Room:101"));
}

TEST_F(SelectOrgRooms, TheRoomsOfASubdivisionAreLookedForUpItsOrganisations)
{
    frmSelectOrg w;
    openAt(w, north, 0, alfa);
    // Starting from a subdivision or from alfa itself, the search must end at alfa, whose rooms
    // are the ones to list. The query text is compared, with 0 standing for the top of the
    // premises.
    for (qint32 start : {north, sales, alfa}) {
        w.FindParentOrgRooms(start);
        EXPECT_EQ(w.DataRooms->RecordSource(), Lomdex::RoomsOfOrganizationSql(alfa, 0)) << start;
    }
    // An organisation without premises and without parents is the one tried last.
    w.FindParentOrgRooms(beta);
    EXPECT_EQ(w.DataRooms->RecordSource(), Lomdex::RoomsOfOrganizationSql(beta, 0));
}

} // namespace
