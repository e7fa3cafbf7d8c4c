// The commands of the organisation list's toolbar on a real AddressBook.mdb: the rows each
// creation, rename and delete writes, the question before a delete that takes rows along,
// and the rows such a delete leaves.

#include "Lomdex/windows/tests/frmSelectOrgCommandsFixture.h"

#include "Lomdex/windows/frmResProp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace {

using namespace SelectOrgOffice;

// Adds lookups for rows created since a known key, and a delete that reports whether a Yes/No
// question came up.
class SelectOrgCommands : public Office {
protected:
    QString newest(const char *table, const char *key, qint32 after, const char *fields)
    {
        // The brackets are needed because key names such as "Job ID" contain a space. The number
        // goes in through a second arg call because the form with several arguments takes strings
        // only. With after = 7, the job titles from key 8 upwards come back in the order they were
        // made.
        return rows(QStringLiteral("SELECT %1 FROM %2 WHERE [%3]>%4 ORDER BY [%3]")
                        .arg(QLatin1String(fields), QLatin1String(table), QLatin1String(key))
                        .arg(after));
    }
    qint32 maxOf(const char *table, const char *key)
    {
        // Taken before a command, this is the mark above which rows count as new. Text that is no
        // number, such as the one for the null that Max gives on an empty table, converts to 0.
        return rows(QStringLiteral("SELECT Max([%1]) FROM %2").arg(QLatin1String(key), QLatin1String(table))).toInt();
    }
    // Deletes the item after answering the question with answer (and OK to a warning that
    // follows, when given); whether the question came first.
    // Deletes the selected item through the toolbar; whether no question was asked first.
    bool deleteUnasked(frmSelectOrg &w, const QString &warning = {})
    {
        // Boxes from earlier steps must go first, since the loop below looks through all that have
        // been shown. The answer to an expected warning has to be queued before the click, because
        // the box comes up while the click is being handled.
        TestEnv::boxes().clear();
        if (!warning.isEmpty())
            TestEnv::boxes().answerMsg(Boxes::vbOK, warning);
        // Through the button: a failure inside would show the error box.
        w.Toolbar1->ClickButton(QStringLiteral("Delete"));
        // The low three bits of a message box style hold the button set, and icon flags lie above
        // them. A Yes/No box with a question icon has style 32 + 4 = 36, and 36 & 7 = 4 = vbYesNo;
        // a plain OK warning with style 48 gives 0 and does not count as a question.
        for (const auto &b : TestEnv::boxes().shown())
            if (b.kind == Boxes::ScriptedBoxes::Kind::Msg && (b.style & 7) == Boxes::vbYesNo)
                return false;
        return true;
    }
};

// Runs each "New…" command against the level on view and checks three things: the stored row, its
// owner, and the item selected afterwards.
TEST_F(SelectOrgCommands, NewItemsAreStoredForTheOwnerOnViewAndSelected)
{
    // Starts after the word SELECT, which the loop puts in front along with the WHERE part behind.
    // The inner join makes a resource stored without its owner link come back as no row, so a
    // missing link fails the comparison as well.
    const QString links = QStringLiteral(
        "Resources.ResourceString, Resources.ResourceType, ResourcesOwners.[Owner ID], ResourcesOwners.OwnerType FROM "
        "ResourcesOwners INNER JOIN Resources ON ResourcesOwners.[Resource ID] = Resources.[Resource ID]");
    // An empty expected value means that the command must store nothing, as for an empty or blank
    // answer. Blanks around a name are cut off, and "?" for an organisation or job title stores a
    // null name and selects an item without text. For resources the four parts are text, type,
    // owner and owner kind, so "400|0|%1|1" is a phone of an organisation.
    const struct {
        const char *key, *answer;
        qint32 parent, job, employee;
        const char *table, *keyField;
        QString expected, selected;
    } cases[] = {
        {"NewOrg", "Гамма", 0, 0, 0, "Organizations", "Organization ID", QStringLiteral("Гамма|<null>"),
         QStringLiteral("Org:Гамма")},
        {"NewOrg", "?", 0, 0, 0, "Organizations", "Organization ID", QStringLiteral("<null>|<null>"), QStringLiteral("Org:")},
        {"NewSubDiv", "Юг", alfa, 0, 0, "Organizations", "Organization ID", QStringLiteral("Юг|%1").arg(alfa),
         QStringLiteral("SubDiv:Юг")},
        {"NewJobTitle", "  Бухгалтер  ", alfa, 0, 0, "JobTitles", "Job ID", QStringLiteral("Бухгалтер|%1").arg(alfa),
         QStringLiteral("JobTitle:Бухгалтер")},
        {"NewJobTitle", "?", alfa, 0, 0, "JobTitles", "Job ID", QStringLiteral("<null>|%1").arg(alfa),
         QStringLiteral("JobTitle:")},
        {"NewPhone", " 400 ", alfa, 0, 0, "Resources", "Resource ID", QStringLiteral("400|0|%1|1").arg(alfa),
         QStringLiteral("Phone:400")},
        // The same number again is a row of its own.
        {"NewPhone", "400", alfa, 0, 0, "Resources", "Resource ID", QStringLiteral("400|0|%1|1").arg(alfa),
         QStringLiteral("Phone:400")},
        {"NewWeb", "w.example.org", alfa, director, 0, "Resources", "Resource ID",
         QStringLiteral("w.example.org|1|%1|2").arg(director), QStringLiteral("IE:w.example.org")},
        {"NewEmail", "i@alfa.example.org", alfa, director, ivanovAtDirector, "Resources", "Resource ID",
         QStringLiteral("i@alfa.example.org|2|%1|4").arg(ivanovAtDirector), QStringLiteral("Email:i@alfa.example.org")},
        {"NewPhone", "  ", alfa, 0, 0, "Resources", "Resource ID", QString(), QString()},
        {"NewJobTitle", "", alfa, 0, 0, "JobTitles", "Job ID", QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.answer);
        frmSelectOrg w;
        // The owner is the deepest level on view. With an employee set the link gets kind 4, with
        // a job title alone kind 2, and with neither kind 1.
        w.Employee_ID = c.employee;
        openAt(w, c.parent, c.job);
        // Cases share one database, so rows from earlier cases are still there. Only the keys
        // above this mark belong to the command about to run, which is what lets the second "400"
        // be told from the first.
        const qint32 before = maxOf(c.table, c.keyField);
        const QString all = everything();
        TestEnv::boxes().clear();
        TestEnv::boxes().answerInput(QString::fromUtf8(c.answer));
        w.Toolbar1_ButtonClick(QLatin1String(c.key));
        const bool resource = QLatin1String(c.table) == u"Resources";
        const QString found = resource
            ? rows(QStringLiteral("SELECT ") + links + QStringLiteral(" WHERE Resources.[Resource ID]>%1").arg(before))
            : newest(c.table, c.keyField, before,
                     QLatin1String(c.table) == u"JobTitles" ? "JobTitle, [Organization ID]" : "Organization, [Parent ID]");
        EXPECT_EQ(found, c.expected);
        // With nothing to be stored, the whole snapshot must be unchanged, which also catches a
        // stray link or an owner row. Otherwise the new item has to be the selected one.
        if (c.expected.isEmpty())
            EXPECT_EQ(everything(), all);
        else
            EXPECT_EQ(selectedText(w.LvwJobs), c.selected);
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
    }
}

// Covers both ways to fill a position: the card opened to add a person, and the menu entry that
// picks an existing one.
TEST_F(SelectOrgCommands, NewEmployeeIsThePersonMadeInTheCard)
{
    // Sidorov exists as a person without a position, so he stands for someone the card has just
    // created when its scripted answer returns his key.
    const qint32 sidorov = add("PersonalData", {{"FullName", QStringLiteral("Сидоров")}});
    frmSelectOrg w;
    openAt(w, alfa, director);
    // First the card comes back with 0, meaning no person was made, and no position may be added.
    // Then it returns Sidorov. An extra row from the first round would show in the query at the
    // end of the test.
    for (qint32 made : {0, sidorov}) {
        TestEnv::boxes().clear();
        TestEnv::boxes().answerDialog(QStringLiteral("frmMain"), {{QStringLiteral("Personal_ID"), made}});
        w.Toolbar1_ButtonClick(QStringLiteral("NewEmployee"));
        // This has to stop the test on failure, because the next line takes the first box from the
        // list. AddRecord tells the card to start on a new person.
        ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
        EXPECT_TRUE(TestEnv::boxes().shown().front().arguments.value(QStringLiteral("AddRecord")).toBool());
    }
    // The button's arrow: "Выбрать работника" takes a person of the address book.
    QTimer::singleShot(0, [] {
        // Queued before DropDownButton is called and run from the event loop once the menu is
        // open. That makes the menu the active popup, which is how it is found here.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction *a : menu->actions())
            if (a->text() == u"Выбрать работника") {
                // Activating the entry and sending Return triggers it and closes the menu as a
                // user would. Should the entry be absent, the menu is closed below so that the
                // test goes on to fail its checks and does not wait for a choice.
                menu->setActiveAction(a);
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(menu, &press);
                return;
            }
        menu->close();
    });
    TestEnv::boxes().answerDialog(QStringLiteral("frmMain"),
                                  {{QStringLiteral("CancelSelect"), false}, {QStringLiteral("Personal_ID"), ivanov}});
    w.Show();
    w.Toolbar1->DropDownButton(QStringLiteral("NewEmployee"));
    w.Hide();
    // In key order: Ivanov, Petrov and the vacant position from SetUp, then Sidorov from the card
    // and Ivanov from the menu. Ivanov appears twice, so holding a position already does not keep
    // a person from being given another in the same job title.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Personal ID] FROM Employees WHERE [Job ID]=%1 ORDER BY [Employee ID]").arg(director)),
              QStringLiteral("%1;%2;0;%3;%1").arg(ivanov).arg(petrov).arg(sidorov));
    EXPECT_TRUE(has(w.LvwJobs, QStringLiteral("Сидоров"), QStringLiteral("Person")));
}

TEST_F(SelectOrgCommands, RenameChangesTheOneRecordBehindTheItem)
{
    // The order matters for "Директор": the empty answer leaves the title as it was, so the next
    // case still finds the item by that name before "?" turns it into null. The item shows "?"
    // although null is stored. For a resource the same answer is stored as the text itself, and
    // for a person FullName changes while SurName stays null.
    const struct {
        qint32 parent, job;
        const char *item, *kind, *answer;
        const char *sql;
        qint32 id;
        QString expected;
        const char *shown;  // the item's text afterwards
    } cases[] = {
        {alfa, 0, "Продажи", "SubDiv", "Сбыт", "SELECT Organization FROM Organizations WHERE [Organization ID]=%1", sales,
         QStringLiteral("Сбыт"), "Сбыт"},
        {alfa, 0, "Директор", "JobTitle", "", "SELECT JobTitle FROM JobTitles WHERE [Job ID]=%1", director,
         QStringLiteral("Директор"), "Директор"},
        {alfa, 0, "Директор", "JobTitle", "?", "SELECT JobTitle FROM JobTitles WHERE [Job ID]=%1", director,
         QStringLiteral("<null>"), "?"},
        {sales, 0, "sales.example.org", "IE", "?", "SELECT ResourceString FROM Resources WHERE [Resource ID]=%1", salesWeb,
         QStringLiteral("?"), "?"},
        {alfa, director, "Петров", "Person", "Петров П.", "SELECT FullName, SurName FROM PersonalData WHERE [Personal ID]=%1",
         petrov, QStringLiteral("Петров П.|<null>"), "Петров П."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.item) + " -> " + c.answer);
        frmSelectOrg w;
        openAt(w, c.parent, c.job);
        ASSERT_TRUE(select(w.LvwJobs, QString::fromUtf8(c.item), QLatin1String(c.kind)));
        TestEnv::boxes().clear();
        TestEnv::boxes().answerInput(QString::fromUtf8(c.answer));
        w.Toolbar1_ButtonClick(QStringLiteral("Rename"));
        EXPECT_EQ(rows(QString::fromUtf8(c.sql).arg(c.id)), c.expected);
        EXPECT_EQ(w.LvwJobs->SelectedItem()->Text(), QString::fromUtf8(c.shown));
        // The prompt comes up once for each case, including the one whose empty answer changes
        // nothing.
        ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
        EXPECT_EQ(TestEnv::boxes().shown().front().prompt, QStringLiteral("Введите новое имя выделенного объекта"));
    }
    // ".." has nothing to rename or delete.
    frmSelectOrg w;
    // Opened inside an organisation, the list has the ".." item. No answer is queued here, since
    // neither command may show a box or change a row.
    openAt(w, alfa);
    ASSERT_TRUE(select(w.LvwJobs, QStringLiteral(".."), QStringLiteral("DirUp")));
    TestEnv::boxes().clear();
    const QString all = everything();
    w.Toolbar1_ButtonClick(QStringLiteral("Rename"));
    w.Toolbar1_ButtonClick(QStringLiteral("Delete"));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(everything(), all);
}

// A delete takes its rows along at once: an employee, a job title, a subdivision, an organisation.
TEST_F(SelectOrgCommands, NoDeleteAsksAQuestion)
{
    // Goes from the inside out on one database: a position, its job title, a subdivision, then the
    // organisation holding them all. With Альфа deleted earlier, the other items would no longer
    // be there to select.
    const struct {
        qint32 parent, job;
        const char *item, *kind;
    } cases[] = {
        {alfa, director, "Петров", "Person"},
        {alfa, 0, "Директор", "JobTitle"},
        {alfa, 0, "Продажи", "SubDiv"},
        {0, 0, "Альфа", "Org"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        frmSelectOrg w;
        openAt(w, c.parent, c.job);
        ASSERT_TRUE(select(w.LvwJobs, QString::fromUtf8(c.item), QLatin1String(c.kind)));
        EXPECT_TRUE(deleteUnasked(w));
        EXPECT_FALSE(has(w.LvwJobs, QString::fromUtf8(c.item), QLatin1String(c.kind)));
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
    }
}

// Checks table by table what is left after the top organisation goes, down to Север two levels
// below it.
TEST_F(SelectOrgCommands, DeletingAnOrganisationTakesItsWholeTreeAndNothingElse)
{
    frmSelectOrg w;
    openAt(w, 0);
    ASSERT_TRUE(select(w.LvwJobs, QStringLiteral("Альфа"), QStringLiteral("Org")));
    EXPECT_TRUE(deleteUnasked(w));
    EXPECT_FALSE(has(w.LvwJobs, QStringLiteral("Альфа"), QStringLiteral("Org")));
    EXPECT_EQ(rows(QStringLiteral("SELECT Organization FROM Organizations")), QStringLiteral("Бета"));
    EXPECT_EQ(rows(QStringLiteral("SELECT JobTitle FROM JobTitles")), QStringLiteral("Глава"));
    // One position is left, the one in Бета. Both people remain in PersonalData even though Petrov
    // has lost his two positions, since a delete removes positions and not persons.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Job ID] FROM Employees")), QString::number(betaBoss));
    EXPECT_EQ(rows(QStringLiteral("SELECT FullName FROM PersonalData ORDER BY FullName")), QStringLiteral("Иванов;Петров"));
    // The shared phone stays with its room; resources of nobody else are gone.
    EXPECT_EQ(rows(QStringLiteral("SELECT ResourceString FROM Resources ORDER BY ResourceString")),
              QStringLiteral("200;300;beta.example.org"));
    // Sorted by owner kind first, which puts the organisation link (1) before the room links (16).
    // Among the rooms, floor was stored before room101 and so has the lower key.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Owner ID], OwnerType FROM ResourcesOwners ORDER BY OwnerType, [Owner ID]")),
              QStringLiteral("%1|1;%2|16;%3|16").arg(beta).arg(floor).arg(room101));
    // The three rooms stay although the organisation they belong to is gone, and that is why the
    // phones "200" and "300" still have an owner.
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Rooms")), QStringLiteral("3"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Owner ID] FROM Projects")), QString::number(alfa));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Owner ID] FROM AddressesOwners")), QString::number(sales));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
}

// Deletes a single position and then the job title around it, checking the remaining positions and
// the links of two resources after each step.
TEST_F(SelectOrgCommands, DeletingAPositionOrAJobTitleTakesItsOwnRowsOnly)
{
    // These two positions were stored right after petrovAtManager, so their keys are the next two
    // numbers.
    const qint32 clerkPosition = petrovAtManager + 1, betaPosition = petrovAtManager + 2;
    // One after the other on the same database.
    const struct {
        // The second case builds on the first. Of six positions, five remain once Petrov's is
        // gone, and three once the job title has taken Ivanov's and the vacant one. The links
        // shrink from three to the room's link on the shared phone.
        qint32 job;
        const char *item, *kind;
        QString employees, links;
    } cases[] = {
        // Petrov's position as director only: his other position and the others' stay.
        {director, "Петров", "Person",
         QStringLiteral("%1;%2;%3;%4;%5").arg(ivanovAtDirector).arg(vacantAtDirector).arg(petrovAtManager).arg(clerkPosition).arg(betaPosition),
         QStringLiteral("200|%1|2;200|%2|16;ivanov@alfa.example.org|%3|4").arg(director).arg(room101).arg(ivanovAtDirector)},
        // The job title: its positions left (the vacant one too), their links and its own.
        {0, "Директор", "JobTitle", QStringLiteral("%1;%2;%3").arg(petrovAtManager).arg(clerkPosition).arg(betaPosition),
         QStringLiteral("200|%1|16").arg(room101)},
    };
    // Looks at two resources only: the phone shared by a job title and a room, and Ivanov's
    // address. A resource with no link left drops out through the inner join, as the address does
    // in the second case.
    const QString linkRows = QStringLiteral(
        "SELECT Resources.ResourceString, ResourcesOwners.[Owner ID], ResourcesOwners.OwnerType FROM ResourcesOwners "
        "INNER JOIN Resources ON ResourcesOwners.[Resource ID] = Resources.[Resource ID] WHERE Resources.[Resource ID]=%1 "
        "OR Resources.[Resource ID]=%2 ORDER BY Resources.ResourceString, ResourcesOwners.OwnerType");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        frmSelectOrg w;
        openAt(w, alfa, c.job);
        ASSERT_TRUE(select(w.LvwJobs, QString::fromUtf8(c.item), QLatin1String(c.kind)));
        EXPECT_TRUE(deleteUnasked(w));
        EXPECT_FALSE(has(w.LvwJobs, QString::fromUtf8(c.item), QLatin1String(c.kind)));
        EXPECT_EQ(rows(QStringLiteral("SELECT [Employee ID] FROM Employees ORDER BY [Employee ID]")), c.employees);
        EXPECT_EQ(rows(linkRows.arg(sharedPhone).arg(ivanovEmail)), c.links);
        EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM PersonalData")), QStringLiteral("2"));
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
    }
}

// Removes the record behind a listed item while the window is open, then deletes the item. The
// command must warn and stop before it touches dependent rows.
TEST_F(SelectOrgCommands, ARowGoneMeanwhileIsWarnedAboutAndNothingBelowItGoes)
{
    const struct {
        qint32 parent, job;
        const char *item, *kind, *removeSql;
        qint32 id;
        const char *warning;
    } cases[] = {
        // In this order: each case removes a row the next one does not need.
        {alfa, director, "Петров", "Person", "DELETE FROM Employees WHERE [Employee ID]=%1", petrovAtDirector,
         "Работник не найден в базе!"},
        {alfa, 0, "Директор", "JobTitle", "DELETE FROM JobTitles WHERE [Job ID]=%1", director, "Должность не найдена в базе!"},
        {alfa, 0, "Продажи", "SubDiv", "DELETE FROM Organizations WHERE [Organization ID]=%1", sales,
         "Организация или подразделение не найдены в базе!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        frmSelectOrg w;
        openAt(w, c.parent, c.job);
        ASSERT_TRUE(select(w.LvwJobs, QString::fromUtf8(c.item), QLatin1String(c.kind)));
        // Done after the window has loaded, so the list still shows the item. The snapshot is
        // taken after this removal and therefore covers just what the command itself does: with
        // the job title row gone, the positions that refer to it must still be there afterwards.
        exec(QString::fromUtf8(c.removeSql).arg(c.id));
        const QString all = everything();
        EXPECT_TRUE(deleteUnasked(w, QString::fromUtf8(c.warning)));
        EXPECT_EQ(everything(), all);
        // The item also stays in the list, because the delete did not go through.
        EXPECT_TRUE(has(w.LvwJobs, QString::fromUtf8(c.item), QLatin1String(c.kind)));
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'\n').toStdString();
    }
}

// A resource goes from the owner on view, and its row is dropped only when no other owner is left.
TEST_F(SelectOrgCommands, DeletingAResourceRemovesTheOwnersLinkWithoutAQuestion)
{
    // In the first case the job title is on view, so its link (kind 2) goes and the room's (16)
    // remains. An empty left means no links, and then the Resources row must be gone too, which
    // the last check turns into a count of 0.
    const struct {
        qint32 parent, job;
        const char *item, *kind;
        const char *left;  // the resource's links afterwards
    } cases[] = {
        {alfa, director, "200", "Phone", "16"},      // shared: the room keeps it
        {sales, 0, "sales.example.org", "IE", ""},  // its only owner: the row goes too
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        frmSelectOrg w;
        openAt(w, c.parent, c.job);
        ASSERT_TRUE(select(w.LvwJobs, QString::fromUtf8(c.item), QLatin1String(c.kind)));
        TestEnv::boxes().clear();
        w.Toolbar1_ButtonClick(QStringLiteral("Delete"));
        // Stricter than deleteUnasked, which looks for Yes/No questions: here no box of any sort
        // may appear.
        EXPECT_TRUE(TestEnv::boxes().shown().empty());
        EXPECT_FALSE(has(w.LvwJobs, QString::fromUtf8(c.item), QLatin1String(c.kind)));
        const QString where = QStringLiteral(" WHERE ResourceString='%1'").arg(QString::fromUtf8(c.item));
        EXPECT_EQ(rows(QStringLiteral("SELECT ResourcesOwners.OwnerType FROM ResourcesOwners INNER JOIN Resources ON "
                                      "ResourcesOwners.[Resource ID] = Resources.[Resource ID]")
                       + where),
                  QString::fromUtf8(c.left));
        EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Resources") + where), *c.left ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// "Свойства" asks the box layer for the resource window of a phone; a job title opens nothing.
TEST_F(SelectOrgCommands, PropertiesOpenOnResourcesOnly)
{
    // One answer is queued for two clicks. The phone comes first and uses it up, so none is
    // pending at the end.
    frmSelectOrg w;
    openAt(w, alfa);
    TestEnv::boxes().answerDialog(QStringLiteral("frmResProp"), {});
    for (const auto &[item, kind] : {std::pair{"100", "Phone"}, std::pair{"Директор", "JobTitle"}}) {
        ASSERT_TRUE(select(w.LvwJobs, QString::fromUtf8(item), QLatin1String(kind)));
        w.Toolbar1_ButtonClick(QStringLiteral("Property"));
    }
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    // These are the values the dialog was opened with: type 0 for a phone, and the key of the
    // "100" that belongs to Альфа.
    const QVariantMap asked = TestEnv::shownDialog(QStringLiteral("frmResProp"));
    EXPECT_EQ(asked.value(QStringLiteral("resType")).toInt(), 0);
    EXPECT_EQ(asked.value(QStringLiteral("Res_ID")).toInt(), alfaPhone);
}

} // namespace
