/*
 * Seeds a fresh address book before a test runs and gives the test the means to drive the
 * organisation window and compare the database afterwards. SetUp writes the rows from owner to
 * owned, because the key returned for one row is stored as the parent or owner of later ones, and
 * keeps the keys in fields that tests use in their expected values. A test then calls openAt on a
 * window, picks an item with select, runs a toolbar command, and reads the result through rows,
 * everything, has or selectedText.
 */
#pragma once
// An office in a real AddressBook.mdb for the commands of the organisation window: a top
// organisation with a subdivision that has one of its own, job titles with employees (one
// person holds two positions, one position is vacant), resources at each level (one phone
// shared by a job title and a room), premises two containers deep, and rows a delete must
// leave alone (another organisation, projects, an address link).

#include "Lomdex/tests/AbFixture.h"
#include "Lomdex/windows/frmSelectOrg.h"

#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Jet/DataControl.h"

#include <initializer_list>
#include <utility>

namespace SelectOrgOffice {

using Field = std::pair<const char *, QVariant>;

// GoogleTest builds a new object of this class for each test, so the keys below and the rows
// behind them do not carry over between tests. Within one test they do: cases looped over there
// work on the same database.
class Office : public AbFixture::Base {
protected:
    void SetUp() override
    {
        // The base part comes first, then the database, then the rows. LibraryAppPath returns a
        // reference, so the assignment below redirects whatever reads that path later to this
        // test's book.
        Base::SetUp();
        create();
        Lomdex::LibraryAppPath() = book.AppPath();
        alfa = add("Organizations", {{"Organization", QStringLiteral("Альфа")}});
        beta = add("Organizations", {{"Organization", QStringLiteral("Бета")}});
        sales = add("Organizations", {{"Organization", QStringLiteral("Продажи")}, {"Parent ID", alfa}});
        north = add("Organizations", {{"Organization", QStringLiteral("Север")}, {"Parent ID", sales}});
        director = add("JobTitles", {{"JobTitle", QStringLiteral("Директор")}, {"Organization ID", alfa}});
        manager = add("JobTitles", {{"JobTitle", QStringLiteral("Менеджер")}, {"Organization ID", sales}});
        clerk = add("JobTitles", {{"JobTitle", QStringLiteral("Клерк")}, {"Organization ID", north}});
        betaBoss = add("JobTitles", {{"JobTitle", QStringLiteral("Глава")}, {"Organization ID", beta}});
        building = add("Rooms", {{"RoomName", QStringLiteral("Корпус")}, {"Organization ID", alfa}, {"rParent ID", 0},
                                 {"IsContainer", true}});
        floor = add("Rooms", {{"RoomName", QStringLiteral("Этаж 1")}, {"Organization ID", alfa}, {"rParent ID", building},
                              {"IsContainer", true}});
        room101 = add("Rooms", {{"RoomName", QStringLiteral("101")}, {"Organization ID", alfa}, {"rParent ID", floor}});
        ivanov = add("PersonalData", {{"FullName", QStringLiteral("Иванов")}, {"SurName", QStringLiteral("Иванов")}});
        // Petrov gets no SurName, unlike Ivanov. The rename test relies on this when it expects a
        // null surname next to the changed FullName.
        petrov = add("PersonalData", {{"FullName", QStringLiteral("Петров")}});
        ivanovAtDirector = add("Employees", {{"Job ID", director}, {"Personal ID", ivanov}, {"Room ID", room101}});
        petrovAtDirector = add("Employees", {{"Job ID", director}, {"Personal ID", petrov}, {"Room ID", floor}});
        // A vacant position is an employee row whose Personal ID is 0, not a missing row, so it
        // shows up as 0 in queries over the positions of a job title.
        vacantAtDirector = add("Employees", {{"Job ID", director}, {"Personal ID", 0}, {"Room ID", 0}});
        petrovAtManager = add("Employees", {{"Job ID", manager}, {"Personal ID", petrov}, {"Room ID", 0}});
        // The keys of this row and the next are not kept. A test derives them as petrovAtManager +
        // 1 and + 2, so no other employee may be inserted between these three lines, nor may their
        // order change.
        add("Employees", {{"Job ID", clerk}, {"Personal ID", ivanov}, {"Room ID", 0}});
        add("Employees", {{"Job ID", betaBoss}, {"Personal ID", ivanov}, {"Room ID", 0}});
        alfaPhone = resource("100", 0, {{alfa, oOrganization_ID}});
        sharedPhone = resource("200", 0, {{director, oJob_ID}, {room101, oRoom_ID}});
        salesWeb = resource("sales.example.org", 1, {{sales, oOrganization_ID}});
        resource("clerk@north.example.org", 2, {{clerk, oJob_ID}});
        ivanovEmail = resource("ivanov@alfa.example.org", 2, {{ivanovAtDirector, oEmployees_ID}});
        resource("300", 0, {{floor, oRoom_ID}});
        resource("beta.example.org", 1, {{beta, oOrganization_ID}});
        // Both rows name owners inside the Альфа tree. They must survive its deletion with their
        // Owner ID unchanged, which is how the tests see that a delete does not reach these
        // tables.
        add("Projects", {{"Owner ID", alfa}, {"OwnerType", 1}, {"Project", QStringLiteral("Проекты\\Стройка")}});
        add("AddressesOwners", {{"Address ID", 1}, {"Owner ID", sales}, {"OwnerType", 1}});
    }

    // Adds a row through a recordset and returns the table's newest key (0 for a link table).
    qint32 add(const char *table, std::initializer_list<Field> fields)
    {
        // Maps a table to its key column. A table not listed here, such as ResourcesOwners or
        // Projects, makes add return 0, so a new table whose key a test needs has to be entered
        // here.
        static const std::pair<const char *, const char *> keys[] = {
            {"Organizations", "Organization ID"}, {"JobTitles", "Job ID"},       {"Rooms", "Room ID"},
            {"PersonalData", "Personal ID"},     {"Employees", "Employee ID"}, {"Resources", "Resource ID"}};
        Dao::Database db = open();
        Dao::Recordset rs = db.OpenRecordset(QLatin1String(table));
        // AddNew only starts a row in the edit buffer; Update stores it, and closing the recordset
        // without it would drop the row. Columns not named in fields keep what the table gives a
        // new row.
        rs.AddNew();
        for (const Field &f : fields)
            rs.setValue(QLatin1String(f.first), f.second);
        rs.Update();
        rs.Close();
        db.Close();
        for (const auto &[name, key] : keys)
            if (qstrcmp(name, table) == 0)
                return rows(QStringLiteral("SELECT Max([%1]) FROM %2").arg(QLatin1String(key), QLatin1String(table))).toInt();
        return 0;
    }
    qint32 resource(const char *text, int type, std::initializer_list<std::pair<qint32, int>> owners)
    {
        // The resource row comes first because its key goes into each link. The phone "200" with
        // two owners therefore becomes one Resources row and two ResourcesOwners rows.
        const qint32 id = add("Resources", {{"ResourceString", QString::fromUtf8(text)}, {"ResourceType", type}});
        for (const auto &[owner, kind] : owners)
            add("ResourcesOwners", {{"Resource ID", id}, {"Owner ID", owner}, {"OwnerType", kind}});
        return id;
    }

    // Every row the commands may touch, table by table.
    QString everything()
    {
        // Tests compare two of these snapshots as text, so the ORDER BY clauses keep the result
        // independent of the order in which the engine returns rows. The last two tables get one
        // row each from SetUp and need no order.
        QStringList out;
        for (const char *sql : {"SELECT * FROM Organizations ORDER BY [Organization ID]",
                                "SELECT * FROM JobTitles ORDER BY [Job ID]",
                                "SELECT * FROM Employees ORDER BY [Employee ID]",
                                "SELECT * FROM PersonalData ORDER BY [Personal ID]",
                                "SELECT * FROM Resources ORDER BY [Resource ID]",
                                "SELECT * FROM ResourcesOwners ORDER BY [Resource ID], [Owner ID], OwnerType",
                                "SELECT * FROM Rooms ORDER BY [Room ID]", "SELECT * FROM Projects",
                                "SELECT * FROM AddressesOwners"})
            out << rows(QString::fromLatin1(sql));
        return out.join(QStringLiteral("\n"));
    }

    // The window opened on the organisation parent (0: the top), the job title job.
    void openAt(frmSelectOrg &w, qint32 parent, qint32 job = 0, qint32 top = 0)
    {
        // The keys have to be set before loadWindow. Employee_ID is not touched here, so a test
        // that wants an employee on view sets it before calling. Without top, the organisation is
        // the parent itself: openAt(w, alfa, director) sets both to alfa.
        w.Parent_ID = parent;
        w.Organization_ID = top ? top : parent;
        w.Job_ID = job;
        w.loadWindow();
        w.activateWindow();
    }
    // Selects the first item with that text and kind; false when there is none.
    static bool select(Forms::ListView *list, const QString &text, const QString &kind)
    {
        // ListItems counts from 1. Text and icon must both match exactly, since the icon key is
        // what tells a job title from a person or a subdivision of the same name.
        for (int i = 1; i <= list->ListItems().Count(); ++i) {
            Forms::ListItem *it = list->ListItems().Item(i);
            if (it->Text() == text && it->Icon() == kind) {
                list->setSelectedItem(it);
                return true;
            }
        }
        return false;
    }
    static bool has(Forms::ListView *list, const QString &text, const QString &kind)
    {
        // Same match as in select, but the selection stays as it is, so this can be asked after a
        // command without disturbing what the command selected.
        for (int i = 1; i <= list->ListItems().Count(); ++i)
            if (list->ListItems().Item(i)->Text() == text && list->ListItems().Item(i)->Icon() == kind)
                return true;
        return false;
    }
    static QString selectedText(Forms::ListView *list)
    {
        Forms::ListItem *it = list->SelectedItem();
        // Gives for example "SubDiv:Юг". An item without text still yields its kind and the colon,
        // as in "Org:", while an empty string means that nothing is selected.
        return it ? it->Icon() + u':' + it->Text() : QString();
    }
    // The boxes shown so far as "kind:prompt".
    static QStringList boxesShown()
    {
        QStringList out;
        for (const auto &b : TestEnv::boxes().shown())
            out << QString::number(int(b.kind)) + u':' + b.prompt;
        return out;
    }

    // All are 0 until SetUp has stored the rows. The case tables in the tests read them inside the
    // test body, after SetUp has run.
    qint32 alfa = 0, beta = 0, sales = 0, north = 0;
    qint32 director = 0, manager = 0, clerk = 0, betaBoss = 0;
    qint32 building = 0, floor = 0, room101 = 0;
    qint32 ivanov = 0, petrov = 0;
    qint32 ivanovAtDirector = 0, petrovAtDirector = 0, vacantAtDirector = 0, petrovAtManager = 0;
    qint32 alfaPhone = 0, sharedPhone = 0, salesWeb = 0, ivanovEmail = 0;
};

} // namespace SelectOrgOffice
