// Persons, organisations, positions and rooms with their owners: adding, look-ups by id and
// e-mail, lists, renaming and deleting.

#include "Lomdex/tests/AbFixture.h"

#include "Platform/Jet/DataControl.h"
#include "Platform/Jet/JetSql.h"

using namespace Dao;
using namespace Lomdex;

namespace {

// Rows go in through plain SQL and not through the book under test, so a test can also store what
// the library would not, such as a missing parent or a link without a kind. The insert helpers
// return the number the database gave the new row.
class PersonsTest : public AbFixture::Base {
protected:
    // The tests count on starting with empty tables: in a fresh database the first row of a table
    // gets number 1, and several expected texts, such as "1|Иван Петров", contain that number.
    void SetUp() override
    {
        Base::SetUp();
        create();
    }
    // Mind the columns: the family name goes into FirstName and the given name into MiddleName.
    // With full left empty, the name shown in a list has to be put together from these two.
    qint32 person(const QString &full, const QString &family = {}, const QString &given = {})
    {
        // Empty texts are stored as Null, as the library writes them.
        auto q = [](const QString &t) { return t.isEmpty() ? QStringLiteral("Null") : JetSql::quote(t); };
        // The three texts are filled in by one arg call, so a percent sign with a digit inside a
        // name is not taken for the next placeholder.
        return insert(QStringLiteral("INSERT INTO PersonalData (FullName, FirstName, MiddleName) VALUES (%1, %2, %3)")
                          .arg(q(full), q(family), q(given)),
                      QStringLiteral("PersonalData"), QStringLiteral("Personal ID"));
    }
    // A parent of 0 makes a top organisation. The number is stored unchecked, which lets a test
    // hang an organisation under number 99 that no row has.
    qint32 org(const QString &name, qint32 parent)
    {
        return insert(QStringLiteral("INSERT INTO Organizations (Organization, [Parent ID]) VALUES (%1, %2)")
                          .arg(JetSql::quote(name)).arg(parent),
                      QStringLiteral("Organizations"), QStringLiteral("Organization ID"));
    }
    // Stores the resource together with its first owner. Further owners of the same resource are
    // added with link(), using the number returned here.
    qint32 resource(const QString &text, int type, qint32 owner, int kind)
    {
        const qint32 id = insert(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES (%1, %2)")
                                     .arg(JetSql::quote(text)).arg(type),
                                 QStringLiteral("Resources"), QStringLiteral("Resource ID"));
        link(id, owner, kind);
        return id;
    }
    // An owner is the pair of number and kind. Persons, organisations and rooms are numbered
    // separately, so the number alone may fit several of them at once.
    void link(qint32 res, qint32 owner, int kind)
    {
        exec(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID], OwnerType) VALUES (%1, %2, %3)")
                 .arg(res).arg(owner).arg(kind));
    }
    // The kind matters as much as the number: a project link for organisation 3 says nothing about
    // person 3, and several tests store such a pair on purpose.
    void projectLink(qint32 owner, int kind, const QString &project, bool arc = false)
    {
        // The project name and the flag share one arg call after the two numbers, so a percent
        // sign in the name cannot swallow the flag's placeholder.
        exec(QStringLiteral("INSERT INTO Projects ([Owner ID], OwnerType, Project, InsArcPrj) VALUES (%1, %2, %3, %4)")
                 .arg(owner).arg(kind).arg(JetSql::quote(project), BoolText(arc)));
    }
    // The book and the free functions work on controls handed in by the caller. Within a test the
    // same controls go from call to call, hence the checks that a call unbinds them or puts their
    // RecordSource back.
    DataControl c1, c2, c3, c4, c5;
};

TEST_F(PersonsTest, SenderTextBecomesPersonWithAddressAndProject)
{
    book.setRProject(QStringLiteral("Проекты\\Клиент"));
    book.setInsArcPrj(true);
    // The answer has to be queued before the call, because the call itself opens the form for the
    // new person. The form gets the person's number as its Personal_ID argument, which is checked
    // further down.
    TestEnv::boxes().answerDialog(QStringLiteral("frmMain"), {});
    book.AddPersonbyStrMail(QStringLiteral("\"Иван Петров\" <ivan@x.ru>"), c1, c2, c3);
    // The quotes round the sender's name are not part of the stored FullName.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Personal ID], FullName FROM PersonalData")), QStringLiteral("1|Иван Петров"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ResourceString, ResourceType FROM Resources")), QStringLiteral("ivan@x.ru|2"));
    // Owner 1 of kind 0 is the new person; resource 1 is the address stored with him.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Owner ID], OwnerType, [Resource ID] FROM ResourcesOwners")), QStringLiteral("1|0|1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Owner ID], OwnerType, Project, InsArcPrj FROM Projects")),
              QStringLiteral("1|0|Проекты\\Клиент|True"));
    const auto &shown = TestEnv::boxes().shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].arguments.value(QStringLiteral("Personal_ID")).toInt(), 1);
    // The control comes back unbound, so the next call can start from a closed one.
    EXPECT_TRUE(c1.DatabaseName().isEmpty());

    // A bare address names the person too; empty brackets add no e-mail; no project, no link.
    book.setRProject(QString());
    // Two answers for two calls: both of the next senders create a person and so open the form
    // once each.
    TestEnv::boxes().answerDialog(QStringLiteral("frmMain"), {}).answerDialog(QStringLiteral("frmMain"), {});
    book.AddPersonbyStrMail(QStringLiteral("ann@y.org"), c1, c2, c3);
    book.AddPersonbyStrMail(QStringLiteral("Пётр <>"), c1, c2, c3);
    EXPECT_EQ(rows(QStringLiteral("SELECT FullName FROM PersonalData ORDER BY [Personal ID]")),
              QStringLiteral("Иван Петров;ann@y.org;Пётр"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Resources")), QStringLiteral("2"));
    // The one row is still that of the first call, made while a project was set.
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Projects")), QStringLiteral("1"));
    // A blank text does nothing.
    book.AddPersonbyStrMail(QStringLiteral("   "), c1, c2, c3);
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM PersonalData")), QStringLiteral("3"));
}

// Builds the chain employee, position, subdivision, top organisation, gives an address to a link
// of each kind, and checks which names the look-up can collect from where it enters the chain.
TEST_F(PersonsTest, LookUpsByEmailAnswerByTheOwnerKind)
{
    const qint32 p = person(QStringLiteral("Иванов"));
    const qint32 top = org(QStringLiteral("Рога"), 0);
    // The subdivision has a parent so that the look-up must climb: the cases below expect the name
    // of the top organisation "Рога", not "Отдел".
    const qint32 sub = org(QStringLiteral("Отдел"), top);
    const qint32 job = insert(QStringLiteral("INSERT INTO JobTitles ([Organization ID], JobTitle) VALUES (%1, \"Директор\")").arg(sub),
                              QStringLiteral("JobTitles"), QStringLiteral("Job ID"));
    const qint32 emp = insert(QStringLiteral("INSERT INTO Employees ([Job ID], [Personal ID]) VALUES (%1, %2)").arg(job).arg(p),
                              QStringLiteral("Employees"), QStringLiteral("Employee ID"));
    resource(QStringLiteral("ivan@x.ru"), rsEmail, p, oPersonal_ID);
    resource(QStringLiteral("sub@x.ru"), rsEmail, sub, oOrganization_ID);
    resource(QStringLiteral("boss@x.ru"), rsEmail, job, oJob_ID);
    resource(QStringLiteral("desk@x.ru"), rsEmail, emp, oEmployees_ID);
    // No room 7 exists; the look-up still reports the kind from the link. The double quotes in the
    // address would end a Jet string early if the look-up did not quote its text.
    resource(QStringLiteral("room\"1\"@x.ru"), rsEmail, 7, oRoom_ID);

    // The texts are UTF-8 and are converted before comparing. For a sender that is not found, type
    // has no meaning and is not compared.
    struct Case {
        const char *sender;
        bool found;
        int type;
        const char *full, *org, *job, *info;
    };
    // The types are the owner kinds: 0 person, 1 organisation, 2 position, 4 employee, 16 room. A
    // room fills in no names and leaves info as it was. For an unknown address the name is taken
    // from the sender's text, so a bare address gives an empty name and an info that starts with a
    // space.
    const Case cases[] = {
        {"Ваня <ivan@x.ru>", true, 0, "Иванов", "", "", "Иванов (ivan@x.ru)"},
        {"sub@x.ru", true, 1, "", "Рога", "", "Рога (sub@x.ru)"},
        {"boss@x.ru", true, 2, "", "Рога", "Директор", "Директор (boss@x.ru)"},
        {"desk@x.ru", true, 4, "Иванов", "Рога", "Директор", "Иванов (desk@x.ru)"},
        {"room\"1\"@x.ru", true, 16, "", "", "", "было (room\"1\"@x.ru)"},
        {"Кто-то <nobody@x.ru>", false, 0, "Кто-то", "", "", "Кто-то (nobody@x.ru)"},
        {"nobody@x.ru", false, 0, "", "", "", " (nobody@x.ru)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sender);
        // Fresh variables for each sender, so nothing carries over from the case before. The
        // marker text in info tells "left alone", as for the room, from "cleared".
        QString full, orgName, jobTitle, info = QStringLiteral("было");
        int type = -1;
        const bool found = book.FindInfoByStrEmail(QString::fromUtf8(c.sender), c1, c2, c3, c4, c5, &full, &orgName,
                                                   &jobTitle, &info, &type);
        EXPECT_EQ(found, c.found);
        if (c.found)
            EXPECT_EQ(type, c.type);
        EXPECT_EQ(full, QString::fromUtf8(c.full));
        EXPECT_EQ(orgName, QString::fromUtf8(c.org));
        EXPECT_EQ(jobTitle, QString::fromUtf8(c.job));
        EXPECT_EQ(info, QString::fromUtf8(c.info));
    }
    // A blank sender text changes nothing.
    QString full = QStringLiteral("x");
    EXPECT_FALSE(book.FindInfoByStrEmail(QStringLiteral("  "), c1, c2, c3, c4, c5, &full));
    EXPECT_EQ(full, QStringLiteral("x"));

    QString name;
    EXPECT_TRUE(book.SelectPersonByID(c2, p, &name));
    EXPECT_EQ(name, QStringLiteral("Иванов"));
    // Number 99 belongs to nobody, and the look-up answers false without needing a message.
    EXPECT_FALSE(book.SelectPersonByID(c2, 99, &name));
    qint32 j = 0, o = 0;
    EXPECT_TRUE(book.FindJobByEmployee(c5, emp, j));
    EXPECT_EQ(j, job);
    // Unlike the look-up by e-mail this one does not climb: it returns the subdivision the
    // position belongs to, not the organisation on top.
    EXPECT_TRUE(book.FindOrgByJob(c4, job, o));
    EXPECT_EQ(o, sub);
}

TEST_F(PersonsTest, OrganisationChainsStopOnABreakOrACycle)
{
    const qint32 a = org(QStringLiteral("А"), 0);
    // "Б" starts as a top organisation because "В" needs its number first; the UPDATE then closes
    // the ring "Б" to "В" to "Б".
    const qint32 b = org(QStringLiteral("Б"), 0);
    const qint32 c = org(QStringLiteral("В"), b);
    exec(QStringLiteral("UPDATE Organizations SET [Parent ID] = %1 WHERE [Organization ID] = %2").arg(c).arg(b));
    const qint32 broken = org(QStringLiteral("Г"), 99);
    // The inner call runs first, so the chain upwards is "Д", "Е", "А".
    const qint32 deep = org(QStringLiteral("Д"), org(QStringLiteral("Е"), a));

    QString top;
    EXPECT_TRUE(book.FindOrgBySubDiv(c1, deep, &top));
    EXPECT_EQ(top, QStringLiteral("А"));

    // Both failures answer false after a message. A break names the number that is missing, here
    // 99; the ring ends with a message of its own and does not go round for ever.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("№99"));
    EXPECT_FALSE(book.FindOrgBySubDiv(c1, broken, &top));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не найдена организация"));
    EXPECT_FALSE(book.FindOrgBySubDiv(c1, c, &top));

    bind(c1, QStringLiteral("Organizations"));
    QString subs, name;
    qint32 number = 0;
    // The parts below the top are joined from the upper to the lower one, the start included: "Е,
    // Д". The top itself is left out of them and comes back as name and number.
    ResolveOrganizationChain(deep, c1, subs, name, number);
    EXPECT_EQ(name, QStringLiteral("А"));
    EXPECT_EQ(number, a);
    EXPECT_EQ(subs, QStringLiteral("Е, Д"));
    // The results are passed by reference, so they are emptied first; otherwise the "А" of the
    // call before could pass for an answer.
    subs.clear();
    name.clear();
    ResolveOrganizationChain(c, c1, subs, name, number);  // ends on the cycle
    EXPECT_TRUE(name.isEmpty());
}

TEST_F(PersonsTest, RoomPathsStopOnARepeat)
{
    // The rooms are inserted from the outside in, since each one needs the number of the one that
    // contains it.
    const qint32 house = insert(QStringLiteral("INSERT INTO Rooms ([Organization ID], RoomName, IsContainer) VALUES (1, \"Корпус\", True)"),
                                QStringLiteral("Rooms"), QStringLiteral("Room ID"));
    const qint32 floor = insert(QStringLiteral("INSERT INTO Rooms ([Organization ID], RoomName, [rParent ID]) VALUES (1, \"Этаж\", %1)").arg(house),
                                QStringLiteral("Rooms"), QStringLiteral("Room ID"));
    const qint32 room = insert(QStringLiteral("INSERT INTO Rooms ([Organization ID], RoomName, [rParent ID]) VALUES (1, \"101\", %1)").arg(floor),
                               QStringLiteral("Rooms"), QStringLiteral("Room ID"));
    bind(c1, QStringLiteral("Rooms"));
    // The walk goes from the room up to the building, but the text reads from the building down
    // and ends with the room itself.
    EXPECT_EQ(RoomPathText(c1, room), QStringLiteral("Корпус, Этаж, 101"));
    EXPECT_EQ(RoomPathRecords(c1, house).size(), 1);
    // Now the building lies in room 101, and the parents form a ring of three.
    exec(QStringLiteral("UPDATE Rooms SET [rParent ID] = %1 WHERE [Room ID] = %2").arg(room).arg(house));
    // The parent was changed by SQL past the control, so the control has to read its records
    // again.
    c1.Refresh();
    // From 101 the walk takes the floor, then the building, then meets 101 again and stops. The
    // path stays the same as without the ring and has three records.
    EXPECT_EQ(RoomPathText(c1, room), QStringLiteral("Корпус, Этаж, 101"));
    EXPECT_EQ(RoomPathRecords(c1, room).size(), 3);
    EXPECT_EQ(RoomPathText(c1, 55), QString());
}

// The numbers of persons and organisations overlap here on purpose: a filter that compared the
// owner's number without the kind would list wrong rows.
TEST_F(PersonsTest, NavigateListsPersonsAndOfficeObjectsOfTheProject)
{
    const QString prj = QStringLiteral("Проекты\\А");
    // Without a full name the list has to build "Иванов Иван " from the parts, with a space left
    // at the end.
    const qint32 a = person(QStringLiteral(""), QStringLiteral("Иванов"), QStringLiteral("Иван"));
    const qint32 b = person(QStringLiteral("Борис"));
    const qint32 unsorted = person(QStringLiteral("Без проекта"));
    projectLink(a, oPersonal_ID, prj);
    projectLink(b, oPersonal_ID, prj);
    resource(QStringLiteral("ivan@x.ru"), rsEmail, a, oPersonal_ID);
    const qint32 o = org(QStringLiteral("Рога"), 0);
    const qint32 s = org(QStringLiteral("Отдел"), o);
    projectLink(o, oOrganization_ID, prj);
    projectLink(s, oOrganization_ID, prj);
    // An organisation linked under the same number as the unsorted person.
    projectLink(unsorted, oOrganization_ID, QStringLiteral("Проекты\\Другой"));

    AbList list;
    list.setColumnHeaders(3);
    list.smallIcons()->add(QStringLiteral("Org"), {});
    list.smallIcons()->add(QStringLiteral("SubDiv"), {});
    book.setRProject(prj);
    // The project filter and the kinds to show are kept in the book between calls. Later steps
    // change just the part they need, so their order matters.
    book.setFlags(AddrFiltr::CurPrj);
    book.setFlags2(ShowPersons | ShowOrg);
    // The second control serves for the e-mail column; where no addresses are wanted the tests
    // pass nullptr instead.
    bind(c2, QString());
    book.Navigate(list, c1, &c2);
    ASSERT_EQ(list.count(), 3);
    // "Борис" stands before "Иванов" although he was added later, so the rows do not simply follow
    // the numbers.
    EXPECT_EQ(list.item(1).text, QStringLiteral("Борис"));
    EXPECT_EQ(list.item(2).text, QStringLiteral("Иванов Иван "));
    // The tag carries the person's number, which leads from a row back to its record.
    EXPECT_EQ(list.item(2).tag.toInt(), a);
    EXPECT_EQ(list.item(2).subItem(2), QStringLiteral("ivan@x.ru"));
    EXPECT_EQ(list.item(2).subItem(1), QStringLiteral(" Человек"));
    EXPECT_EQ(list.item(3).text, QStringLiteral("Рога"));
    EXPECT_EQ(list.item(3).icon, QStringLiteral("Org"));  // the subdivision needs ShowSubDiv

    AbList none;
    // The third person does have his number in Projects, but with the kind of an organisation, so
    // he still counts as having no project.
    book.setFlags(AddrFiltr::NoPrj);
    book.setFlags2(ShowPersons);
    book.Navigate(none, c1, nullptr);
    ASSERT_EQ(none.count(), 1);
    EXPECT_EQ(none.item(1).tag.toInt(), unsorted);

    // Organisations without a project: a person's link of the same number does not count.
    const qint32 free = org(QStringLiteral("Свободная"), 0);
    // This is the third organisation, so its number is 3, the same as that of the third person,
    // "Без проекта". The link stored above under that number would give it a project and has to go
    // first.
    exec(QStringLiteral("DELETE FROM Projects WHERE OwnerType=1 AND [Owner ID]=%1").arg(free));
    projectLink(free, oPersonal_ID, prj);
    AbList orgs;
    orgs.smallIcons()->add(QStringLiteral("Org"), {});
    orgs.smallIcons()->add(QStringLiteral("SubDiv"), {});
    book.setRProject(QString());
    // The NoPrj filter set above still applies. Of the three organisations the first two are
    // linked to the project, which leaves the new one.
    book.setFlags2(ShowOrg | ShowJobTitles);
    book.Navigate(orgs, c1, nullptr);
    ASSERT_EQ(orgs.count(), 1);
    EXPECT_EQ(orgs.item(1).tag.toInt(), free);
}

TEST_F(PersonsTest, NavigateListsJobTitlesAndEmployeesWithTheirNumbers)
{
    const QString prj = QStringLiteral("Проекты\\А");
    const qint32 p = person(QStringLiteral("Петров"));
    const qint32 o = org(QStringLiteral("Рога"), 0);
    const qint32 job = insert(QStringLiteral("INSERT INTO JobTitles ([Organization ID], JobTitle) VALUES (%1, \"Бухгалтер\")").arg(o),
                              QStringLiteral("JobTitles"), QStringLiteral("Job ID"));
    const qint32 emp = insert(QStringLiteral("INSERT INTO Employees ([Job ID], [Personal ID]) VALUES (%1, %2)").arg(job).arg(p),
                              QStringLiteral("Employees"), QStringLiteral("Employee ID"));
    projectLink(job, oJob_ID, prj);
    projectLink(emp, oEmployees_ID, prj);
    resource(QStringLiteral("desk@x.ru"), rsEmail, emp, oEmployees_ID);
    AbList list;
    list.setColumnHeaders(4);
    // The keys have to be in the picture list before Navigate runs, as the empty list at the end
    // of this test shows.
    for (const char *k : {"Org", "SubDiv", "JobTitle", "Employee"})
        list.smallIcons()->add(QString::fromUtf8(k), {});
    book.setRProject(prj);
    book.setFlags(AddrFiltr::CurPrj);
    book.setFlags2(ShowJobTitles | ShowEmployees);
    bind(c2, QString());
    book.Navigate(list, c1, &c2);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1).text, QStringLiteral("Бухгалтер"));
    EXPECT_EQ(list.item(1).tag.toInt(), job);
    // A position keeps its organisation in the tag of the first column.
    EXPECT_EQ(list.item(1).subItemTag(1).toInt(), o);
    // An employee is shown under the person's name, yet the row's tag is the employee's number.
    // The person, the position and the organisation sit in the tags of columns 1, 2 and 3.
    EXPECT_EQ(list.item(2).text, QStringLiteral("Петров"));
    EXPECT_EQ(list.item(2).icon, QStringLiteral("Employee"));
    EXPECT_EQ(list.item(2).tag.toInt(), emp);
    EXPECT_EQ(list.item(2).subItem(1), QStringLiteral(" Организация - Работник"));
    EXPECT_EQ(list.item(2).subItemTag(1).toInt(), p);
    EXPECT_EQ(list.item(2).subItem(2), QStringLiteral("desk@x.ru"));
    EXPECT_EQ(list.item(2).subItemTag(2).toInt(), job);
    EXPECT_EQ(list.item(2).subItemTag(3).toInt(), o);

    // Without the picture keys the kind is silently left out.
    AbList bare;
    book.Navigate(bare, c1, &c2);
    EXPECT_EQ(bare.count(), 0);
}

// Stores rows that belong to the person next to rows that only look like it, by a shared resource
// or by an equal number of another kind, and checks what remains.
TEST_F(PersonsTest, DeletingAPersonTakesWhatHangsOnHim)
{
    const qint32 p = person(QStringLiteral("Уходящий"));
    const qint32 other = person(QStringLiteral("Остающийся"));
    const qint32 o = org(QStringLiteral("Рога"), 0);
    const qint32 own = resource(QStringLiteral("own@x.ru"), rsEmail, p, oPersonal_ID);
    const qint32 shared = resource(QStringLiteral("+7 495 000"), rsPhone, p, oPersonal_ID);
    link(shared, o, oOrganization_ID);
    // The inner call runs first and stores an address of the other person; the outer INSERT links
    // it to the leaving one without an OwnerType. Such a link is deleted like a person's link,
    // while the address stays with its owner.
    exec(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID]) VALUES (%1, %2)")
             .arg(resource(QStringLiteral("null@x.ru"), rsEmail, other, oPersonal_ID)).arg(p));
    exec(QStringLiteral("INSERT INTO Employees ([Job ID], [Personal ID]) VALUES (1, %1)").arg(p));
    exec(QStringLiteral("INSERT INTO Employees ([Job ID], [Personal ID]) VALUES (2, %1)").arg(p));
    projectLink(p, oPersonal_ID, QStringLiteral("Проекты\\А"));
    projectLink(p, oOrganization_ID, QStringLiteral("Проекты\\Б"));  // an organisation of that number
    exec(QStringLiteral("INSERT INTO Photo ([Personal ID]) VALUES (%1)").arg(p));
    exec(QStringLiteral("INSERT INTO AddressesOwners ([Address ID], [Owner ID], OwnerType) VALUES (5, %1, 0)").arg(p));
    exec(QStringLiteral("INSERT INTO AddressesOwners ([Address ID], [Owner ID], OwnerType) VALUES (5, %1, 0)").arg(other));

    // A source set beforehand, to check at the end that DeletePerson puts it back although it uses
    // this control.
    c2.setRecordSource(QStringLiteral("Resources"));
    book.DeletePerson(p, c1, c2, c3);
    EXPECT_EQ(rows(QStringLiteral("SELECT FullName FROM PersonalData")), QStringLiteral("Остающийся"));
    // The resources are numbered 1 to 3 in the order they were stored. Number 1 had no other owner
    // and goes; 2 still belongs to the organisation and 3 to the other person, which gives "2;3".
    EXPECT_EQ(rows(QStringLiteral("SELECT [Resource ID] FROM Resources ORDER BY 1")),
              QStringLiteral("%1;%2").arg(shared).arg(shared + 1));
    EXPECT_NE(own, shared);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Owner ID], OwnerType FROM ResourcesOwners ORDER BY 1")),
              QStringLiteral("%1|1;%2|0").arg(o).arg(other));
    // The employments survive their person: both rows stay and their person's number becomes 0,
    // leaving the position vacant.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Job ID], [Personal ID] FROM Employees ORDER BY 1")), QStringLiteral("1|0;2|0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT OwnerType, Project FROM Projects")), QStringLiteral("1|Проекты\\Б"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Photo")), QStringLiteral("0"));
    // Both persons were linked to address 5, and just the link of the deleted one is gone.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Owner ID] FROM AddressesOwners")), QString::number(other));
    EXPECT_EQ(c2.RecordSource(), QStringLiteral("Resources"));

    // The number of a deleted person is never handed out again, also after compaction.
    const qint32 last = person(QStringLiteral("Последний"));
    // The controls are closed before and after the deletion because Jet compacts only a database
    // that nobody has open.
    c1.close();
    c2.close();
    c3.close();
    book.DeletePerson(last, c1, c2, c3);
    c1.close();
    c2.close();
    c3.close();
    book.CompressDB();
    // Persons 1 to 3 have existed and 1 and 3 are deleted. The next one must become 4, not 3, or
    // old references to number 3 would point to a stranger.
    EXPECT_EQ(person(QStringLiteral("Новый")), last + 1);

    // A missing person is reported and nothing is deleted.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Персона с номером 99 не найдена"));
    book.DeletePerson(99, c1, c2, c3);
}

TEST_F(PersonsTest, SharedResourcesGoWithTheirLastLinkAndBrokenLinksEndTheWalk)
{
    const qint32 phone = resource(QStringLiteral("+7 1"), rsPhone, 5, oOrganization_ID);
    link(phone, 6, oRoom_ID);
    // A link of organisation 5 that names no resource; it has to be there before the walk over
    // this owner below.
    exec(QStringLiteral("INSERT INTO ResourcesOwners ([Owner ID], OwnerType) VALUES (5, 1)"));
    bind(c1, QStringLiteral("Resources"));
    bind(c2, QStringLiteral("ResourcesOwners"));
    // The result counts the removed links. The phone itself stays, as organisation 5 still has it.
    EXPECT_EQ(DeleteResourceLink(c1, c2, phone, 6, oRoom_ID), 1);
    EXPECT_EQ(c2.RecordSource(), QStringLiteral("ResourcesOwners"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ресурс не найден в базе!"));
    // The same link a second time: a message and 0, with nothing more removed.
    EXPECT_EQ(DeleteResourceLink(c1, c2, phone, 6, oRoom_ID), 0);

    // The owner's walk removes his links, the resource with its last link, and a link
    // without a resource number without going round it for ever.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ресурс не найден в базе!"));
    EXPECT_TRUE(DeleteResourceLinksOfOwner(5, oOrganization_ID, c1, c2));
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM ResourcesOwners")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Resources")), QStringLiteral("0"));
    EXPECT_EQ(c2.RecordSource(), QStringLiteral("ResourcesOwners"));
    // Owner 0 has no links, and an owner without links counts as success.
    EXPECT_TRUE(DeleteResourceLinksOfOwner(0, oOrganization_ID, c1, c2));

    // An empty link set has no first row: the database's error goes to the caller, with no box.
    TestEnv::boxes().clear();
    // Caught by hand and not with EXPECT_THROW, because the error's number is checked too. 3021 is
    // DAO's "No current record".
    try {
        DeleteResourceLink(c1, c2, phone, 6, oRoom_ID);
        ADD_FAILURE() << "no error";
    } catch (const Vb::VbError &e) {
        EXPECT_EQ(e.number(), 3021);
    }
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

TEST_F(PersonsTest, RenameAsksForTheNewNameAndEmployeesCannotBeRenamed)
{
    const qint32 o = org(QStringLiteral("Рога"), 0);
    TestEnv::boxes().answerInput(QStringLiteral("Рога и копыта"), QStringLiteral("Введите новое имя"));
    EXPECT_EQ(book.RenameABObject(o, oOrganization_ID, c1), QStringLiteral("Рога и копыта"));
    EXPECT_EQ(TestEnv::boxes().shown().back().title, QStringLiteral("Переименование организации"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Organization FROM Organizations")), QStringLiteral("Рога и копыта"));
    EXPECT_TRUE(c1.DatabaseName().isEmpty());

    // An empty input is what cancelling the box gives; the rename then returns an empty text.
    TestEnv::boxes().answerInput(QString());
    EXPECT_EQ(book.RenameABObject(o, oOrganization_ID, c1), QString());
    // An employee's row has no name of its own, just a position and a person, so there is nothing
    // to rename.
    EXPECT_THROW(book.RenameABObject(1, oEmployees_ID, c1), Vb::VbError);
    // This test stores no persons, so the rename ends at the empty table, before it asks for a
    // name.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Таблица пуста"));
    EXPECT_EQ(book.RenamePerson(1, c1), QString());
}

TEST_F(PersonsTest, NewOrganisationFromTheInputBox)
{
    // A parent other than 0 goes in, to show that a new organisation resets it and becomes a top
    // one.
    qint32 parent = 7, id = 0;
    QString icon;
    TestEnv::boxes().answerInput(QStringLiteral("?"), QStringLiteral("Введите имя организации"));
    EXPECT_EQ(book.AddNewOfficeObject(c1, Org, &parent, &icon, &id, &c2, QStringLiteral("Проекты\\А"), true),
              QStringLiteral("?"));
    EXPECT_EQ(parent, 0);
    EXPECT_EQ(icon, QStringLiteral("Org"));
    // The question mark is returned as typed but stored as Null, and so is the parent, although
    // the caller's variable says 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Organization ID], Organization, [Parent ID] FROM Organizations")),
              QStringLiteral("%1|<null>|<null>").arg(id));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Owner ID], OwnerType, Project, InsArcPrj FROM Projects")),
              QStringLiteral("%1|1|Проекты\\А|True").arg(id));
    EXPECT_EQ(book.AddNewOfficeObject(c1, JobTitle, &parent, &icon, &id, &c2), QString());
    EXPECT_TRUE(c1.DatabaseName().isEmpty());
}

TEST_F(PersonsTest, ContactListsAndDisplayNames)
{
    const qint32 p = person(QStringLiteral("Иванов"));
    resource(QStringLiteral("+7 1"), rsPhone, p, oPersonal_ID);
    resource(QStringLiteral("  "), rsWebPage, p, oPersonal_ID);
    // This phone belongs to address 3, not to the person. BindPersonPhones gets both numbers and
    // has to list both phones.
    resource(QStringLiteral("home phone"), rsPhone, 3, oAddress_ID);
    AbList phones;
    phones.setColumnHeaders(2);
    BindPersonPhones(c1, p, 3, phones);
    ASSERT_EQ(phones.count(), 2);
    EXPECT_EQ(phones.item(1).text, QStringLiteral("+7 1"));
    EXPECT_EQ(phones.item(1).subItem(1), QStringLiteral("Телефон"));
    AbList pages;
    bind(c1, PersonWebPagesSql(p));
    FillWebPageList(c1, pages);
    ASSERT_EQ(pages.count(), 1);
    // A web page whose address is blank is still listed, with a placeholder as its text.
    EXPECT_EQ(pages.item(1).text, QStringLiteral("<Адрес не указан>"));

    // The full name equals the first variant built from the parts and is listed once; the blank
    // last argument adds no entry.
    EXPECT_EQ(FillDisplayNameVariants(QStringLiteral("Иванов"), QStringLiteral("Иван"), QStringLiteral("Петрович"),
                                      QStringLiteral("Иванов Иван Петрович"), QStringLiteral("  ")),
              QStringList({QStringLiteral("Иванов Иван Петрович"), QStringLiteral("Иван Петрович Иванов"),
                           QStringLiteral("Иванов И. П."), QStringLiteral("И. П. Иванов")}));
    EXPECT_EQ(FillDisplayNameVariants(QStringLiteral("Иванов"), {}, {}, {}, {}).size(), 5);
    // The text is cut before the second comma and trimmed. Without a separator it comes back
    // untouched, outer spaces included, as the next check shows.
    EXPECT_EQ(TextUpToSecondSeparator(QStringLiteral(" Ленина, 5, кв. 7"), QStringLiteral(",")), QStringLiteral("Ленина, 5"));
    EXPECT_EQ(TextUpToSecondSeparator(QStringLiteral(" нет "), QStringLiteral(",")), QStringLiteral(" нет "));
}

} // namespace
