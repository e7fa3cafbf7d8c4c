// The person card's tabs on a real AddressBook.mdb: positions and office contacts, home e-mails,
// the vCard buttons against Python's vobject, and the projects of a person.

#include "Lomdex/VCard.h"
#include "Lomdex/cImage.h"
#include "Lomdex/dbPhoto.h"
#include "Lomdex/tests/AbFixture.h"
#include "Lomdex/windows/frmMain.h"
#include "Lomdex/windows/LomdexWindows.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Jet/JetSql.h"
#include "Quenta/windows/frmSelectOption.h"
#include "Platform/Forms/SSTab.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QProcess>
#include <QTest>
#include <sqlite3.h>

namespace {

// Tests the person card by filling a scratch address book through SQL helpers, opening the window
// on it, driving the window by its handlers or by simulated presses, and reading the tables back
// as text. Answers to questions and dialogs are queued in TestEnv::boxes() before the action that
// raises them, and expectNoStrayBoxes() then checks that script and window agreed. rows() joins
// fields with "|" and rows with ";". Two of the vCard tests exchange files with a Python process
// that uses vobject, and skip where that module is missing.
QString python()
{
    const QByteArray p = qgetenv("TOVREL_PYTHON");
    return p.isEmpty() ? QStringLiteral("/usr/bin/python3") : QString::fromLocal8Bit(p);
}

// Runs a script of Python with vobject; its standard output, or a failure of the test.
QByteArray runPython(const char *script, const QStringList &args)
{
    QProcess p;
    // The script goes to "-c" as one argument without a shell, so its quotes and line breaks need
    // no escaping. The args arrive as sys.argv[1] and onwards.
    p.start(python(), QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + args);
    // waitForFinished() is also false when the interpreter could not start. The failure is
    // recorded without ending the test, and the caller goes on with an empty result.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

bool haveVobject()
{
    QProcess p;
    p.start(python(), {QStringLiteral("-c"), QStringLiteral("import vobject")});
    // The exit status is looked at before the code, because the exit code means nothing for a
    // process that crashed.
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A picture with 0x98 in every channel of its top half: a photo read as code-page text loses it.
QImage picture98()
{
    QImage image(48, 64, QImage::Format_RGB32);
    // The lower half varies with both coordinates, so a shifted or cut picture would differ. For
    // x=1, y=32 red is (37 + 2912) % 256 = 133, green 0x98 and blue 32.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, y < 32 ? qRgb(0x98, 0x98, 0x98) : qRgb((x * 37 + y * 91) % 256, 0x98, (x * y) % 256));
    return image;
}

// The fixture of the card's tests. It adds writers for persons, positions, addresses and contacts
// to the base, plus helpers that open the window and read its lists. The writers return the new
// row's key, which the tests use to find list items and to build the expected text.
class PersonCard : public AbFixture::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        create();
        // These library settings outlive a single test, so they are set again for each one. A
        // filter left over from an earlier test could hide the persons a test adds.
        Lomdex::LibraryAppPath() = book.AppPath();
        Lomdex::AbFilterMode() = 0;
        Lomdex::AbFilterProject().clear();
        // The folders on disk behind "Проекты\Дом" and "Архив\Дом", the project paths most persons
        // here are linked to.
        QDir().mkpath(projectsNative + QStringLiteral("/Дом"));
        QDir().mkpath(archiveNative + QStringLiteral("/Дом"));
    }

    qint32 add(const QString &sql, const QString &table, const QString &key) { return insert(sql, table, key); }
    qint32 person(const QString &full, const QString &project = QStringLiteral("Проекты\\Дом"), bool archive = false)
    {
        // One arg() fills both %1 places, so the full name and FirstName get the same text.
        // FirstName is the column that holds the family name, as the typed names and the imported
        // cards show further down.
        const qint32 id = add(QStringLiteral("INSERT INTO PersonalData (FullName, FirstName) VALUES (%1, %1)")
                                  .arg(JetSql::quote(full)),
                              QStringLiteral("PersonalData"), QStringLiteral("Personal ID"));
        // Ties the person to a project, which is what open() shows by default. OwnerType 0 marks a
        // person. The last two values go in through one arg() call, so text in the project path
        // cannot be mistaken for a later place marker.
        exec(QStringLiteral("INSERT INTO Projects ([Owner ID], OwnerType, Project, InsArcPrj) VALUES (%1, 0, %2, %3)")
                 .arg(id)
                 .arg(JetSql::quote(project), archive ? QStringLiteral("True") : QStringLiteral("False")));
        return id;
    }
    // A factory with a workshop and a job title in it, and a room.
    void organisation()
    {
        // [Parent ID] builds the tree: the factory is a root with parent 0 and the workshop hangs
        // under it. The job title belongs to the workshop but the room to the factory, so the card
        // has to climb from the job to name the organisation.
        factory = add(QStringLiteral("INSERT INTO Organizations (Organization, [Parent ID]) VALUES ('Завод', 0)"),
                      QStringLiteral("Organizations"), QStringLiteral("Organization ID"));
        shop = add(QStringLiteral("INSERT INTO Organizations (Organization, [Parent ID]) VALUES ('Цех', %1)").arg(factory),
                   QStringLiteral("Organizations"), QStringLiteral("Organization ID"));
        job = add(QStringLiteral("INSERT INTO JobTitles ([Organization ID], JobTitle) VALUES (%1, 'Токарь')").arg(shop),
                  QStringLiteral("JobTitles"), QStringLiteral("Job ID"));
        room = add(QStringLiteral("INSERT INTO Rooms ([Organization ID], RoomName) VALUES (%1, '101')").arg(factory),
                   QStringLiteral("Rooms"), QStringLiteral("Room ID"));
    }
    // Needs organisation() to have run, since it takes the job title from there. Zero for atRoom
    // means a position without a room, and zero for who would mean a vacant one.
    qint32 position(qint32 who, qint32 atRoom)
    {
        return add(QStringLiteral("INSERT INTO Employees ([Job ID], [Personal ID], [Room ID]) VALUES (%1, %2, %3)")
                       .arg(job)
                       .arg(who)
                       .arg(atRoom),
                   QStringLiteral("Employees"), QStringLiteral("Employee ID"));
    }
    // A postal address of one part, linked to the person as a home address.
    qint32 homeAddress(qint32 who, const QString &text, int type)
    {
        const qint32 id = add(QStringLiteral("INSERT INTO PostAddresses (Address, aType, [aParent ID]) VALUES (%1, %2, 0)")
                                  .arg(JetSql::quote(text))
                                  .arg(type),
                              QStringLiteral("PostAddresses"), QStringLiteral("Address ID"));
        // The address row itself names no owner. This link does, and OwnerType 0 makes it a
        // person's.
        exec(QStringLiteral("INSERT INTO AddressesOwners ([Address ID], [Owner ID], OwnerType) VALUES (%1, %2, 0)").arg(id).arg(who));
        return id;
    }
    // A phone, web page or e-mail (kind 0, 1, 2) of an owner.
    qint32 resource(const QString &text, int kind, qint32 owner, int ownerType)
    {
        // The two arg() calls run one after the other, so the text must not contain "%2", or the
        // kind would be put into it.
        const qint32 id = add(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES (%1, %2)")
                                  .arg(JetSql::quote(text))
                                  .arg(kind),
                              QStringLiteral("Resources"), QStringLiteral("Resource ID"));
        // ownerType takes the same codes as elsewhere in the book: 0 person, 2 job title, 4
        // position, 8 address, 16 room.
        exec(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID], OwnerType) VALUES (%1, %2, %3)")
                 .arg(id)
                 .arg(owner)
                 .arg(ownerType));
        return id;
    }
    void showActive(frmMain &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        // Qt reports a focus widget just for an active window, so tests that check the keyboard
        // focus need this wait. A failed assertion here leaves the helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Sets what loadWindow() works from, then activates the card as the window system would.
    // ShowMode and Personal_ID are not touched, so a test that wants them sets them before this
    // call. The name hides the base's open(), which is why tests that need the database itself
    // write Base::open().
    void open(frmMain &w, const QString &project = QStringLiteral("Проекты\\Дом"), bool archive = false)
    {
        w.AppPath = book.AppPath();
        w.rProject = project;
        w.InsArcPrj = archive;
        w.loadWindow();
        w.activateWindow();
    }
    // Finds an item by the database key in its Tag. Texts can repeat, as two positions with the
    // same job title do, and the key cannot. Gives null when the list has no such item.
    static Forms::ListItem *itemTagged(Forms::ListView *l, qint32 tag)
    {
        for (int i = 1; i <= l->ListItems().Count(); ++i)
            if (l->ListItems().Item(i)->Tag().toInt() == tag)
                return l->ListItems().Item(i);
        return nullptr;
    }
    static QStringList texts(Forms::ListView *l)
    {
        QStringList out;
        for (int i = 1; i <= l->ListItems().Count(); ++i)
            out << l->ListItems().Item(i)->Text();
        return out;
    }
    static Boxes::FileDialogAnswer pick(const QString &native)
    {
        // The answer carries a Windows path, because that is the form in which the program's file
        // dialogs hand back a choice.
        Boxes::FileDialogAnswer a;
        a.cancelled = false;
        a.fileName = AbFixture::winOf(native);
        return a;
    }
    // Where the file dialog of that title last started.
    static QString fileDialogStart(const QString &title)
    {
        // Later boxes overwrite earlier ones, so the last matching dialog wins. The result stays
        // empty if no file dialog with that title was shown.
        QString start;
        for (const Boxes::ScriptedBoxes::Shown &b : TestEnv::boxes().shown())
            if (b.kind == Boxes::ScriptedBoxes::Kind::File && b.title.startsWith(title))
                start = b.arguments.value(QStringLiteral("initDir")).toString();
        return start;
    }
    void expectNoStrayBoxes()
    {
        // The two checks look from opposite sides: the first is for boxes the script did not
        // expect, the second for queued answers that no box took.
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    }
    // Keys of the rows made by organisation(), zero until it has run.
    qint32 factory = 0, shop = 0, job = 0, room = 0;
};

TEST_F(PersonCard, PositionsShowTheirDetailsAndTheSelectedOneIsReleased)
{
    organisation();
    const qint32 p = person(QStringLiteral("Токарев"));
    // The same job title twice: the release must find the selected position, not the first.
    const qint32 first = position(p, 0);
    const qint32 second = position(p, room);
    frmMain w;
    open(w);
    ASSERT_EQ(w.LvwOrg->ListItems().Count(), 2);
    // Picked by key, since both items read "Токарь". This one has the room, so its details also
    // show that the right row was read.
    w.LvwOrg_ItemClick(itemTagged(w.LvwOrg, second));
    EXPECT_EQ(w.txtOrg->Text(), QStringLiteral("Завод"));
    EXPECT_EQ(w.txtOrg->Tag().toString(), QString::number(factory));
    EXPECT_EQ(w.txtSubDivision->Text(), QStringLiteral("Цех"));
    EXPECT_EQ(w.txtTitle->Text(), QStringLiteral("Токарь"));
    EXPECT_EQ(w.txtRoom->Text(), QStringLiteral("101"));
    EXPECT_EQ(w.txtRoom->Tag().toString(), QString::number(room));

    w.cmdDeleteJobTitle_Click();
    // Releasing keeps the position and empties its holder: the second row now has person 0 but
    // still its job and room, while the first is unchanged.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Employee ID], [Personal ID], [Job ID], [Room ID] FROM Employees ORDER BY [Employee ID]")),
              QStringLiteral("%1|%2|%3|0;%4|0|%3|%5").arg(first).arg(p).arg(job).arg(second).arg(room));
    ASSERT_EQ(w.LvwOrg->ListItems().Count(), 1);
    EXPECT_EQ(w.LvwOrg->ListItems().Item(1)->Tag().toInt(), first);

    // A new position through the organisation picker; a cancelled picker adds none.
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectOrg"), {{QStringLiteral("dlgCancel"), true}});
    w.cmdAddJobTitle_Click();
    // The picker hands the room back in rParent_ID, and it ends up in [Room ID], as the next query
    // shows.
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectOrg"), {{QStringLiteral("dlgCancel"), false},
                                                                   {QStringLiteral("Job_ID"), job},
                                                                   {QStringLiteral("rParent_ID"), room}});
    w.cmdAddJobTitle_Click();
    // The filter singles out the new row: the first position has room 0, and the released one has
    // this room but person 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Employees WHERE [Personal ID]=%1 AND [Room ID]=%2").arg(p).arg(room)),
              QStringLiteral("1"));
    EXPECT_EQ(w.LvwOrg->ListItems().Count(), 2);

    // Changed to no job title, the position leaves the list.
    Forms::ListItem *kept = itemTagged(w.LvwOrg, first);
    ASSERT_NE(kept, nullptr);
    // The edit works on the selected position, so the first one is selected again after the new
    // one came into the list.
    w.LvwOrg_ItemClick(kept);
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectOrg"), {{QStringLiteral("dlgCancel"), false},
                                                                   {QStringLiteral("Job_ID"), 0},
                                                                   {QStringLiteral("rParent_ID"), 0}});
    w.cmdEditJobTitle_Click();
    // The row stays in Employees with job 0. Just the card's list drops it, going from two items
    // to one.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Job ID] FROM Employees WHERE [Employee ID]=%1").arg(first)), QStringLiteral("0"));
    EXPECT_EQ(w.LvwOrg->ListItems().Count(), 1);
    expectNoStrayBoxes();
}

TEST_F(PersonCard, TheCardAloneShowsItsPersonsPosition)
{
    organisation();
    // Another person comes first, so a card that ignored Personal_ID and took the first row would
    // show someone without a position.
    person(QStringLiteral("Первый"));
    const qint32 p = person(QStringLiteral("Токарев"));
    position(p, room);
    frmMain w;
    // Both values must be in place before open(), because loading the window uses them to choose
    // the person. No item is clicked afterwards: the position's details have to appear by
    // themselves.
    w.ShowMode = 1;
    w.Personal_ID = p;
    open(w);
    EXPECT_EQ(w.txtOrg->Text(), QStringLiteral("Завод"));
    EXPECT_EQ(w.txtRoom->Text(), QStringLiteral("101"));
    expectNoStrayBoxes();
}

TEST_F(PersonCard, OfficeContactsGoToTheChosenOwner)
{
    organisation();
    const qint32 p = person(QStringLiteral("Токарев"));
    const qint32 employee = position(p, room);
    frmMain w;
    open(w);
    w.LvwOrg_ItemClick(w.LvwOrg->ListItems().Item(1));

    // Each case picks a different option, so the three owners are covered once: option 1 is the
    // position (type 4), option 2 the job title (type 2) and option 3 the room (type 16). Option
    // numbers count from 1.
    const struct {
        int kind;
        const char *text;
        int option;
        const char *captions;
        qint32 owner;
        int ownerType;
        Forms::ListView *list;
    } cases[] = {
        {0, "+7 111", 3, "Телефон работника|Телефон должностного лица|Телефон в комнате", room, 16, w.lvwOrgPhones},
        {1, "http://zavod.example/", 2, "Страница работника|Страница должностного лица|Страница комнаты", job, 2,
         w.LvwOrgWeb},
        {2, " tokarev@zavod.example", 1, "Ящик работника|Ящик должностного лица|Ящик комнаты", employee, 4,
         w.lvwEmailOrg},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Empties the record of shown boxes, so that the count of two and the index 1 below refer
        // to this case alone.
        TestEnv::boxes().clear();
        // The text is asked for first and its owner second; the answers are queued in that order.
        TestEnv::boxes().answerInput(QString::fromUtf8(c.text));
        TestEnv::boxes().answerDialog(frmSelectOption::kName,
                                      {{QStringLiteral("Cancel"), false}, {QStringLiteral("OptionNumber"), c.option}});
        w.AddOfficeContact(c.kind);
        expectNoStrayBoxes();
        ASSERT_EQ(TestEnv::boxes().shown().size(), 2u);
        // The wording of the choices depends on the kind of contact, while their order of worker,
        // job title and room does not.
        EXPECT_EQ(TestEnv::boxes().shown()[1].arguments.value(QStringLiteral("Options")).toStringList().join(u'|'),
                  QString::fromUtf8(c.captions));
        // Stored as typed, untrimmed.
        EXPECT_EQ(rows(QStringLiteral("SELECT r.ResourceType, o.[Owner ID], o.OwnerType FROM Resources r INNER JOIN "
                                      "ResourcesOwners o ON r.[Resource ID]=o.[Resource ID] WHERE r.ResourceString=%1")
                           .arg(JetSql::quote(QString::fromUtf8(c.text)))),
                  QStringLiteral("%1|%2|%3").arg(c.kind).arg(c.owner).arg(c.ownerType));
        // The contact shows in the card's office list whichever of the three owns it, because the
        // selected position leads to all of them.
        EXPECT_EQ(texts(c.list), QStringList{QString::fromUtf8(c.text)});
    }

    // A blank answer and a cancelled owner leave nothing behind.
    const QString before = rows(QStringLiteral("SELECT count(*) FROM Resources"));
    // Three spaces count as no input, so the owner must not be asked. No dialog answer is queued
    // for it, and a question would be caught by the check at the end.
    TestEnv::boxes().answerInput(QStringLiteral("   "));
    w.AddOfficeContact(0);
    // Here the text is good and the owner question is cancelled. The unchanged count shows that
    // the resource is not written until the owner is known.
    TestEnv::boxes().answerInput(QStringLiteral("+7 222"));
    TestEnv::boxes().answerDialog(frmSelectOption::kName, {{QStringLiteral("Cancel"), true}});
    w.AddOfficeContact(0);
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Resources")), before);

    // Deleting the office e-mail takes its link and the address nobody else owns.
    w.lvwEmailOrg->setSelectedItem(w.lvwEmailOrg->ListItems().Item(1));
    w.cmdDeleteOrgEmail_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Resources WHERE ResourceType=2")), QStringLiteral("0"));
    EXPECT_EQ(w.lvwEmailOrg->ListItems().Count(), 0);
    expectNoStrayBoxes();
}

TEST_F(PersonCard, HomeEmailsAreCheckedAndStoredAsTyped)
{
    const qint32 p = person(QStringLiteral("Домов"));
    frmMain w;
    open(w);
    // This text has no "@" and is refused with a message, after which nothing is stored.
    TestEnv::boxes().answerInput(QStringLiteral("без собаки"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("не является адресом"));
    w.AddHomeEmail();
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(TestEnv::boxes().shown().back().title, QStringLiteral("Ошибка ввода"));
    // The check asks for little more than an "@": the sign alone passes, and so does an address
    // with spaces around it.
    for (const char *typed : {"@", " domov@home.example "}) {
        TestEnv::boxes().answerInput(QString::fromUtf8(typed));
        w.AddHomeEmail();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT r.ResourceString FROM Resources r INNER JOIN ResourcesOwners o ON "
                                  "r.[Resource ID]=o.[Resource ID] WHERE o.[Owner ID]=%1 AND o.OwnerType=0 AND "
                                  "r.ResourceType=2 ORDER BY r.[Resource ID]")
                       .arg(p)),
              QStringLiteral("@; domov@home.example "));
    EXPECT_EQ(w.LvwEmail->ListItems().Count(), 2);
    // The letter button opens the composer on the selected address, html, without a subject.
    w.LvwEmail->setSelectedItem(w.LvwEmail->ListItems().Item(2));
    TestEnv::boxes().answerDialog(QStringLiteral("NewLetter2"), {});
    // Setting a command button's Value to true runs its click, which here opens the composer.
    w.Controls<Forms::CommandButton>(QStringLiteral("cmdLetter"))->setValue(true);
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    // The arguments recorded for the last box are the values the composer was opened with.
    const QVariantMap letter = TestEnv::boxes().shown().back().arguments;
    EXPECT_EQ(letter.value(QStringLiteral("txtTO")).toString(), w.LvwEmail->ListItems().Item(2)->Text());
    EXPECT_EQ(letter.value(QStringLiteral("dType")).toInt(), 1);
    EXPECT_TRUE(letter.value(QStringLiteral("txtSubject")).toString().isEmpty());
    EXPECT_EQ(letter.value(QStringLiteral("PackNumber")).toInt(), 0);
    EXPECT_EQ(letter.value(QStringLiteral("prjFiltr")).toInt(), 2);
    EXPECT_EQ(letter.value(QStringLiteral("isModal")).toInt(), 0);
    w.LvwEmail->setSelectedItem(w.LvwEmail->ListItems().Item(1));
    w.cmdDelete_Click();
    EXPECT_EQ(w.LvwEmail->ListItems().Count(), 1);
    expectNoStrayBoxes();
}

TEST_F(PersonCard, ExportedCardIsReadByVobject)
{
    // Skipping returns from the function it stands in, so it has to be in the test body and not in
    // haveVobject().
    if (!haveVobject())
        GTEST_SKIP() << "python3-vobject is not installed";
    organisation();
    const qint32 p = person(QStringLiteral("Токарев"));
    position(p, 0);
    homeAddress(p, QStringLiteral("ул. Ленина, д. 1"), 3);
    frmMain w;
    open(w);
    // Two addresses, so that a card carrying just one e-mail would be noticed.
    for (const char *mail : {"tokarev@home.example", "t2@home.example"}) {
        TestEnv::boxes().answerInput(QString::fromUtf8(mail));
        w.AddHomeEmail();
    }
    // The photo takes the user's way into the card: it is written to a file and then chosen in the
    // file dialog.
    const QString photo = TestEnv::writeFile(QStringLiteral("photo.jpg"), Lomdex::PictureToJpegBytes(picture98()));
    TestEnv::boxes().answerFile(pick(photo));
    w.cmdAddPhoto_Click();
    w.LvwOrg_ItemClick(w.LvwOrg->ListItems().Item(1));

    const QString vcf = TestEnv::makeDir(QStringLiteral("out")) + QStringLiteral("/Токарев.vcf");
    TestEnv::boxes().answerFile(pick(vcf));
    w.cmdExportToVCF_Click();
    expectNoStrayBoxes();
    // The dialog opened in the home, not in the program's working folder.
    EXPECT_EQ(fileDialogStart(QStringLiteral("Экспорт в файл Визитной карточки")), WinPath::fromNative(QDir::homePath()));
    // newline='' keeps the CRLF line ends as they are in the file. json.dumps writes non-ASCII
    // letters as escapes, so the output does not depend on the locale of the process. The photo
    // travels as hex because JSON cannot hold bytes, and photo[:2] is compared with the two bytes
    // a JPEG begins with.
    static const char script[] = R"PY(
import json, sys, vobject
card = vobject.readOne(open(sys.argv[1], encoding='utf-8', newline='').read())
photo = card.photo.value
print(json.dumps({'fn': card.fn.value, 'family': card.n.value.family,
                  'email': sorted(e.value for e in card.contents['email']),
                  'org': list(card.org.value), 'title': card.title.value, 'street': card.adr.value.street,
                  'jpeg': photo[:2] == b'\xff\xd8', 'photo': photo.hex()}))
)PY";
    // If the script failed, the output is empty and so is this object, and the comparisons below
    // fail too.
    const QJsonObject got = QJsonDocument::fromJson(runPython(script, {vcf})).object();
    EXPECT_EQ(got.value(QStringLiteral("fn")).toString(), QStringLiteral("Токарев"));
    EXPECT_EQ(got.value(QStringLiteral("family")).toString(), QStringLiteral("Токарев"));
    // The script sorts the addresses, so "t2" comes before "tokarev" whatever their order in the
    // card.
    EXPECT_EQ(got.value(QStringLiteral("email")).toVariant().toStringList(),
              (QStringList{QStringLiteral("t2@home.example"), QStringLiteral("tokarev@home.example")}));
    // The organisation is written from the top down, the factory first and then the workshop,
    // although the position refers to the workshop's job title.
    EXPECT_EQ(got.value(QStringLiteral("org")).toVariant().toStringList(),
              (QStringList{QStringLiteral("Завод"), QStringLiteral("Цех")}));
    EXPECT_EQ(got.value(QStringLiteral("title")).toString(), QStringLiteral("Токарь"));
    EXPECT_EQ(got.value(QStringLiteral("street")).toString(), QStringLiteral("ул. Ленина, д. 1"));
    EXPECT_TRUE(got.value(QStringLiteral("jpeg")).toBool());
    // The photo vobject reads is the card's picture.
    const QImage read = cImage::readPicture(QByteArray::fromHex(got.value(QStringLiteral("photo")).toString().toLatin1()));
    ASSERT_FALSE(read.isNull());
    // The size compared is that of the card's picture box, not the 48 by 64 of the file that was
    // chosen.
    EXPECT_EQ(read.size(), w.picPhoto.size());
}

TEST_F(PersonCard, VobjectCardImportsWithItsPhotoBytes)
{
    if (!haveVobject())
        GTEST_SKIP() << "python3-vobject is not installed";
    person(QStringLiteral("Домов"));
    const QByteArray jpeg = Lomdex::PictureToJpegBytes(picture98());
    // The test proves something just when the byte 0x98 really occurs in the encoded file, so that
    // is made sure of first.
    ASSERT_TRUE(jpeg.contains('\x98'));
    const QString jpegFile = TestEnv::writeFile(QStringLiteral("in.jpg"), jpeg);
    const QString vcf = TestEnv::makeDir(QStringLiteral("in")) + QStringLiteral("/card.vcf");
    // The names are set as separate parts, so the import can be checked by family name.
    // encoding_param 'b' has vobject write the photo as base64, and newline='' keeps the line ends
    // that serialize() produced.
    static const char script[] = R"PY(
import sys, vobject
c = vobject.vCard()
c.add('n').value = vobject.vcard.Name(family='Фотов', given='Пётр')
c.add('fn').value = 'Фотов Пётр'
c.add('email').value = 'fotov@example.org'
p = c.add('photo'); p.value = open(sys.argv[1], 'rb').read(); p.encoding_param = 'b'; p.type_param = 'JPEG'
open(sys.argv[2], 'w', encoding='utf-8', newline='').write(c.serialize())
)PY";
    // The output is not needed. If the script fails, runPython has already recorded that against
    // the test.
    runPython(script, {jpegFile, vcf});
    frmMain w;
    open(w);
    TestEnv::boxes().answerFile(pick(vcf));
    w.cmdAddFromVCF_Click();
    expectNoStrayBoxes();
    EXPECT_EQ(fileDialogStart(QStringLiteral("Импорт из файла Визитной карточки")), WinPath::fromNative(QDir::homePath()));
    // The family name of the card lands in FirstName. The key comes back as text and is used that
    // way in the queries below.
    const QString id = rows(QStringLiteral("SELECT [Personal ID] FROM PersonalData WHERE FirstName='Фотов'"));
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT r.ResourceString FROM Resources r INNER JOIN ResourcesOwners o ON "
                                  "r.[Resource ID]=o.[Resource ID] WHERE o.[Owner ID]=%1 AND o.OwnerType=0")
                       .arg(id)),
              QStringLiteral("fotov@example.org"));
    // The stored photo is the picture of the card's very bytes.
    Dao::Database db = Base::open();
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Photo FROM Photo WHERE [Personal ID]=") + id);
    ASSERT_FALSE(rs.eof());
    const QImage stored = cImage::readPicture(rs.field(0).Value().toByteArray());
    rs.Close();
    db.Close();
    // Both pictures go through the same reader and are brought to one format, since QImage also
    // compares the format. Exact equality then shows that no pixel changed on the way into the
    // book.
    const QImage expected = cImage::readPicture(jpeg).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(stored.isNull());
    // A photo scaled or encoded again during the import would differ here, as JPEG loses detail.
    EXPECT_EQ(stored.convertToFormat(QImage::Format_RGB32), expected);
}

// An import that fails on the way keeps what it stored before the failure, and says so.
TEST_F(PersonCard, ImportThatFailsKeepsTheRowsStoredBeforeTheFailure)
{
    // Someone who is in the book beforehand, to show that the failure leaves older rows alone.
    person(QStringLiteral("Домов"));
    VCard card;
    card.FamilyName = QStringLiteral("Сбоев");
    card.FormattedName = QStringLiteral("Сбоев");
    card.Emails.append(QStringLiteral("sboev@example.org"));
    const QString vcf = TestEnv::writeFile(QStringLiteral("fail.vcf"), card.toBytes());
    {
        // The links' table refuses writes, as a full disk would, after the person is in.
        Dao::Database db = Base::open();
        // The trigger is part of the database file, so it also holds for the window's own
        // connection after this one is closed. RAISE(ABORT) undoes just the refused insert;
        // statements that ran before it stand unless the program rolls them back.
        ASSERT_EQ(sqlite3_exec(db.handle(),
                               "CREATE TRIGGER refuse BEFORE INSERT ON ResourcesOwners BEGIN SELECT RAISE(ABORT, 'disk full'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        db.Close();
    }
    frmMain w;
    open(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Two answers are queued, the file to import and then the error message the failing insert
    // must lead to.
    TestEnv::boxes().answerFile(pick(vcf));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка"));
    UserInput::press(w.cmdAddFromVCF);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    // The rows tell how far the import came: the person is stored, then the e-mail, and the link
    // between them was refused. The address therefore stays in Resources without an owner.
    EXPECT_EQ(rows(QStringLiteral("SELECT FirstName FROM PersonalData ORDER BY [Personal ID]")), QStringLiteral("Домов;Сбоев"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ResourceString FROM Resources")), QStringLiteral("sboev@example.org"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM ResourcesOwners")), QStringLiteral("0"));
    w.hide();
}

// A person shown in the card has the first item of each of its lists selected: the commands on
// the selected item act on it without a click.
TEST_F(PersonCard, TheCardsListsActOnTheirFirstItemUnclicked)
{
    organisation();
    const qint32 p = person(QStringLiteral("Токарев"));
    const qint32 employee = position(p, room);
    // One contact of each kind, all owned by the person (type 0), so each of the home lists has a
    // first item to act on.
    resource(QStringLiteral("tokarev@home.example"), 2, p, 0);
    resource(QStringLiteral("+7 495 123"), 0, p, 0);
    resource(QStringLiteral("http://tokarev.example/"), 1, p, 0);
    frmMain w;
    open(w);
    showActive(w);
    // Presses the real button by its name, so the whole way from the input to the handler is
    // covered.
    auto press = [&](const char *button) {
        UserInput::press(w.Controls<Forms::CommandButton>(QString::fromLatin1(button)));
    };

    // "Изменить должность" opens the picker on the position; "Освободить от должности" releases it.
    w.SSTab1->setTab(0);
    // Cancelled, so that the position is still there for the release below.
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectOrg"), {{QStringLiteral("dlgCancel"), true}});
    press("cmdEditJobTitle");
    // The picker was given the position's job title, which is possible just when a position was
    // selected without a click.
    EXPECT_EQ(TestEnv::shownDialog(QStringLiteral("frmSelectOrg")).value(QStringLiteral("Job_ID")).toInt(), job);
    press("cmdDeleteJobTitle");
    EXPECT_EQ(rows(QStringLiteral("SELECT [Personal ID] FROM Employees WHERE [Employee ID]=%1").arg(employee)),
              QStringLiteral("0"));

    // The home e-mail, phone and web page go by their delete buttons.
    w.SSTab1->setTab(1);
    // The order of the tabs is not that of the kinds: tab 0 holds e-mails (kind 2), tab 1 phones
    // (kind 0) and tab 2 web pages (kind 1).
    const struct {
        int tab;
        const char *button;
        int kind;
    } deletes[] = {{0, "cmdDelete", 2}, {1, "cmdDeleteHomePhone", 0}, {2, "cmdDeleteHomeWeb", 1}};
    for (const auto &d : deletes) {
        SCOPED_TRACE(d.button);
        w.SSTab2->setTab(d.tab);
        press(d.button);
        // Counts the resources and not the links: with its last owner gone, the contact itself is
        // removed as well.
        EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Resources WHERE ResourceType=%1").arg(d.kind)),
                  QStringLiteral("0"));
    }
    expectNoStrayBoxes();
    w.hide();
}

// Boxes of the address book that give no title carry the library's title, not the program's.
TEST_F(PersonCard, BoxesWithoutATitleOfTheirOwnCarryTheLibrarysTitle)
{
    // The title is shared by the whole process. The Reset object puts it back at the end of the
    // test, also when an assertion returns early.
    Boxes::setProgramTitle(QStringLiteral("Почта"));
    struct Reset {
        ~Reset() { Boxes::setProgramTitle({}); }
    } reset;
    person(QStringLiteral("Токарев"));
    frmMain w;
    open(w);
    // Help without its pages warns in a box of its own.
    w.AppPath = AbFixture::winOf(TestEnv::makeDir(QStringLiteral("prog")));
    showActive(w);
    w.SSTab1->setTab(1);
    w.SSTab2->setTab(1);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Файл справки"));
    UserInput::press(w.cmdHelp);
    // An empty string answers the question like a cancel, so no phone is added.
    TestEnv::boxes().answerInput(QString());
    UserInput::press(w.Controls<Forms::CommandButton>(QStringLiteral("cmdAddHomePhone")));
    // One box is the help warning and the other the question for the phone number. Both kinds of
    // box must carry the title.
    ASSERT_EQ(TestEnv::boxes().shown().size(), 2u);
    for (const auto &b : TestEnv::boxes().shown())
        EXPECT_EQ(b.title, QStringLiteral("Адресная книга Tovrel")) << b.prompt.toStdString();
    expectNoStrayBoxes();
    w.hide();
}

TEST_F(PersonCard, ProjectLinksNameTheirRoot)
{
    // The stored flag is compared as text, since that is how rows() writes a Boolean.
    const struct {
        bool archive;
        const char *shown, *chosen, *stored;
    } cases[] = {{false, "Проекты\\Дом", "Проекты\\Сад", "False"}, {true, "Архив\\Дом", "Архив\\Сад", "True"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        // Both cases use the same name, so the item is looked up by key and not by its text.
        const qint32 p = person(QStringLiteral("Садов"), QString::fromUtf8(c.shown), c.archive);
        frmMain w;
        open(w, QString::fromUtf8(c.shown), c.archive);
        ASSERT_EQ(w.IsInsArcPrj(), c.archive);
        Forms::ListItem *item = itemTagged(w.LvwUser, p);
        ASSERT_NE(item, nullptr);
        // Brings the list to the state a user's click leaves it in: the item is highlighted, it is
        // the selected one, and the click has been handled.
        item->setSelected(true);
        w.LvwUser->setSelectedItem(item);
        w.LvwUser_ItemClick(item);
        TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"), {{QStringLiteral("Cancel"), false},
                                                                        {QStringLiteral("Path"), QString::fromUtf8(c.chosen)}});
        w.mnuPopAddPrj_Click();
        // The flag stored with a link agrees with the root of the chosen path: False for
        // "Проекты\Сад", True for "Архив\Сад".
        EXPECT_EQ(rows(QStringLiteral("SELECT InsArcPrj FROM Projects WHERE [Owner ID]=%1 AND Project=%2")
                           .arg(p)
                           .arg(JetSql::quote(QString::fromUtf8(c.chosen)))),
                  QString::fromUtf8(c.stored));
        expectNoStrayBoxes();
        // This command drops the person's project links, so the count goes from two, the one made
        // by person() and the one just added, to zero.
        w.mnuPopNoSort_Click();
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Projects WHERE [Owner ID]=%1").arg(p)), QStringLiteral("0"));
    }
}

TEST_F(PersonCard, ProjectItemClickFollowsItsRoot)
{
    const qint32 p = person(QStringLiteral("Садов"));
    // Together with the link made by person() this gives one link in each root.
    exec(QStringLiteral("INSERT INTO Projects ([Owner ID], OwnerType, Project, InsArcPrj) VALUES (%1, 0, 'Архив\\Сад', True)").arg(p));
    frmMain w;
    open(w);
    // The list of projects is filled for the person who is clicked.
    w.LvwUser_ItemClick(itemTagged(w.LvwUser, p));
    ASSERT_EQ(w.LvwProjects->ListItems().Count(), 2);
    for (int i = 1; i <= 2; ++i) {
        Forms::ListItem *item = w.LvwProjects->ListItems().Item(i);
        w.LvwProjects_ItemClick(item);
        // The order of the two links is not taken for granted: what is expected follows from the
        // text of the item.
        const bool archive = item->Text().startsWith(QStringLiteral("Архив"));
        EXPECT_EQ(w.InsArcPrj, archive) << item->Text().toStdString();
        Forms::Button *b = w.Toolbar1->Buttons().Item(QStringLiteral("InsArcPrj"));
        // The button offers the opposite of the current state: a link in the archive can be
        // restored, another one can be archived.
        EXPECT_EQ(b->ToolTipText(), archive ? QStringLiteral("Восстановить из Архива") : QStringLiteral("Отправить в Архив"));
    }
    // Each link wears the picture of its root.
    QAbstractItemView *view = w.LvwProjects->currentView();
    QApplication::processEvents();  // the view takes the rows from the event loop
    // Rows of the model count from 0, unlike ListItems, which counts from 1.
    for (int row = 0; row < 2; ++row) {
        const QIcon icon = view->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
        EXPECT_FALSE(icon.isNull()) << row;
        EXPECT_FALSE(icon.pixmap(16, 16).isNull()) << row;
    }
    // Compared as images, because QIcon and QPixmap offer no comparison of their content.
    const QImage first = view->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
    const QImage second = view->model()->index(1, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
    EXPECT_NE(first, second) << "the projects root and the archive look alike";
}

// The toolbar of the projects tab works on the links the list shows: "Del" removes the rows of
// the items the user selected, the archive button moves the link clicked; the list keeps the keyboard.
TEST_F(PersonCard, TheProjectToolbarActsOnTheLinksTheUserSelected)
{
    const qint32 p = person(QStringLiteral("Садов"));
    // With the "Дом" link made by person() the list has three, of which two get deleted and one is
    // archived.
    for (const char *link : {"Проекты\\Сад", "Проекты\\Лес"})
        exec(QStringLiteral("INSERT INTO Projects ([Owner ID], OwnerType, Project, InsArcPrj) VALUES (%1, 0, %2, False)")
                 .arg(p)
                 .arg(JetSql::quote(QString::fromUtf8(link))));
    // Archiving moves a project's folder along with its link, so "Сад" must exist on disk. "Лес"
    // loses just its link and needs no folder.
    QDir().mkpath(projectsNative + QStringLiteral("/Сад"));
    frmMain w;
    open(w);
    showActive(w);
    w.SSTab1->setTab(2);
    QApplication::processEvents();
    ASSERT_EQ(w.LvwProjects->ListItems().Count(), 3);
    QAbstractItemView *view = w.LvwProjects->currentView();
    // The first click selects one row and the click with Ctrl adds another, which leaves "Сад"
    // unselected. Rows are found by text, so their order does not matter.
    UserInput::clickRow(view, UserInput::rowWithText(view, QStringLiteral("Проекты\\Дом")));
    UserInput::clickRow(view, UserInput::rowWithText(view, QStringLiteral("Проекты\\Лес")), Qt::ControlModifier);
    UserInput::press(w.Toolbar1->Buttons().Item(QStringLiteral("Del"))->widget());
    const QString links = QStringLiteral("SELECT Project, InsArcPrj FROM Projects WHERE [Owner ID]=%1 ORDER BY Project").arg(p);
    EXPECT_EQ(rows(links), QStringLiteral("Проекты\\Сад|False"));
    EXPECT_EQ(texts(w.LvwProjects), QStringList{QStringLiteral("Проекты\\Сад")});
    QWidget *focus = QApplication::focusWidget();
    // The focus may sit on the list or on the view inside it, so both are accepted.
    EXPECT_TRUE(focus && (focus == w.LvwProjects || w.LvwProjects->isAncestorOf(focus)));

    // The selected rows are gone after the deletion, so the remaining link is clicked before the
    // next command.
    UserInput::clickRow(view, UserInput::rowWithText(view, QStringLiteral("Проекты\\Сад")));
    UserInput::press(w.Toolbar1->Buttons().Item(QStringLiteral("InsArcPrj"))->widget());
    // Archiving rewrites both parts of the link, the root in the path and the flag.
    EXPECT_EQ(rows(links), QStringLiteral("Архив\\Сад|True"));
    EXPECT_TRUE(QDir(archiveNative + QStringLiteral("/Сад")).exists());
    expectNoStrayBoxes();
    w.hide();
}

TEST_F(PersonCard, HomeAddressesListTheirStreetsAndHoldStationaryPhones)
{
    const qint32 p = person(QStringLiteral("Домов"));
    const qint32 flat = homeAddress(p, QStringLiteral("ул. Ленина, д. 1, кв. 2"), 3);
    // An address of this type has no street to show, so the list gives it a label with its place
    // number.
    homeAddress(p, QStringLiteral("101000"), 10);
    frmMain w;
    open(w);
    EXPECT_EQ(texts(w.lvwHome), (QStringList{QStringLiteral("ул. Ленина, д. 1, кв. 2"), QStringLiteral("<Адрес 2 >")}));
    // The first address is shown in the boxes without a click.
    EXPECT_EQ(w.txtAddrHome->Text(), QStringLiteral("ул. Ленина, д. 1, кв. 2"));
    // The list is as wide as its longest street.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.SSTab1->setTab(1);
    QApplication::processEvents();
    QAbstractItemView *addresses = w.lvwHome->currentView();
    const int street = QFontMetrics(addresses->font()).horizontalAdvance(w.lvwHome->ListItems().Item(1)->Text());
    // The row must be at least 16 pixels wider than its text, so the street is not cut off.
    EXPECT_GE(addresses->visualRect(addresses->model()->index(0, 0)).width(), street + 16);
    // The street box, narrower than its street, shows the street from its start.
    ASSERT_GT(QFontMetrics(w.txtAddrHome->font()).horizontalAdvance(w.txtAddrHome->Text()), w.txtAddrHome->width());
    EXPECT_EQ(w.txtAddrHome->cursorPosition(), 0);
    w.hide();
    // The click rewrites the entry in the list, which from then on reads without its "кв. 2" part.
    w.lvwHome_ItemClick(w.lvwHome->ListItems().Item(1));
    EXPECT_EQ(w.lvwHome->ListItems().Item(1)->Text(), QStringLiteral("ул. Ленина, д. 1"));

    // With a home address the kind of phone is asked; the stationary one belongs to the address.
    TestEnv::boxes().answerInput(QStringLiteral("+7 495 000"));
    // Option 1 is "Стационарный", the first of the two captions checked below.
    TestEnv::boxes().answerDialog(frmSelectOption::kName,
                                  {{QStringLiteral("Cancel"), false}, {QStringLiteral("OptionNumber"), 1}});
    w.cmdAddHomePhone_Click();
    expectNoStrayBoxes();
    ASSERT_EQ(TestEnv::boxes().shown().size(), 2u);
    EXPECT_EQ(TestEnv::boxes().shown()[1].arguments.value(QStringLiteral("Options")).toStringList(),
              (QStringList{QStringLiteral("Стационарный"), QStringLiteral("Переносной или Личный")}));
    // A cancelled question stores nothing.
    TestEnv::boxes().answerInput(QStringLiteral("+7 495 111"));
    TestEnv::boxes().answerDialog(frmSelectOption::kName, {{QStringLiteral("Cancel"), true}});
    w.cmdAddHomePhone_Click();
    // One row of type 8 with the key of the flat: the phone hangs on the address and not on the
    // person, and the cancelled second phone left no row.
    EXPECT_EQ(rows(QStringLiteral("SELECT o.[Owner ID], o.OwnerType FROM Resources r INNER JOIN ResourcesOwners o ON "
                                  "r.[Resource ID]=o.[Resource ID] WHERE r.ResourceType=0")),
              QStringLiteral("%1|8").arg(flat));
    EXPECT_EQ(texts(w.lvwHomePhones), QStringList{QStringLiteral("+7 495 000")});

    w.cmdDeleteHomeAddress_Click();
    // The labels count places in the list: with the first address gone, "<Адрес 2 >" becomes
    // "<Адрес 1 >".
    EXPECT_EQ(texts(w.lvwHome), QStringList{QStringLiteral("<Адрес 1 >")});
    // Deleting in the card cuts the address off from the person but keeps its row in
    // PostAddresses.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM PostAddresses WHERE [Address ID]=%1").arg(flat)), QStringLiteral("1"));
}

TEST_F(PersonCard, InPlaceEditChangesTheEditedPageOnly)
{
    const qint32 p = person(QStringLiteral("Домов"));
    frmMain w;
    open(w);
    for (const char *page : {"http://one.example/", "http://two.example/", "http://three.example/"}) {
        TestEnv::boxes().answerInput(QString::fromUtf8(page));
        w.cmdAddHomeWeb_Click();
    }
    ASSERT_EQ(w.lvwHomeWeb->ListItems().Count(), 3);
    Forms::ListItem *third = w.lvwHomeWeb->ListItems().Item(3);
    // The text is read from the item, since the order of the list need not be the order in which
    // the pages were added.
    const QString old = third->Text();
    w.lvwHomeWeb->setSelectedItem(third);
    // Cancel is the answer expected from the handler: 1 refuses the blank text, 0 accepts the
    // other one together with its leading space.
    const struct {
        const char *typed;
        int cancel;
    } edits[] = {{"   ", 1}, {" http://new.example/", 0}};
    for (const auto &e : edits) {
        int cancel = 0;
        QString text = QString::fromUtf8(e.typed);
        // The signal is sent directly, as the list does at the end of an edit in place. The
        // handler gives its verdict by changing cancel.
        emit w.lvwHomeWeb->AfterLabelEdit(cancel, text);
        EXPECT_EQ(cancel, e.cancel) << e.typed;
    }
    QStringList expected{QStringLiteral("http://one.example/"), QStringLiteral("http://two.example/"),
                         QStringLiteral("http://three.example/")};
    // Takes the edited page out of the three. It must have been among them, or the comparison
    // would rest on a wrong text.
    ASSERT_TRUE(expected.removeOne(old));
    expected << QStringLiteral(" http://new.example/");
    QStringList stored = rows(QStringLiteral("SELECT r.ResourceString FROM Resources r INNER JOIN ResourcesOwners o ON "
                                             "r.[Resource ID]=o.[Resource ID] WHERE o.[Owner ID]=%1")
                                  .arg(p))
                             .split(u';');
    // Both lists are sorted, so just their content counts. The page with the leading space moves
    // to the front.
    stored.sort();
    expected.sort();
    EXPECT_EQ(stored, expected);
    expectNoStrayBoxes();
}

TEST_F(PersonCard, ArchiveEntryMovesOnlyTheLinksOfTheShownRoot)
{
    const qint32 p = person(QStringLiteral("Домов"));
    exec(QStringLiteral("INSERT INTO Projects ([Owner ID], OwnerType, Project, InsArcPrj) VALUES (%1, 0, 'Архив\\Старый', True)").arg(p));
    frmMain w;
    open(w);
    Forms::ListItem *item = itemTagged(w.LvwUser, p);
    ASSERT_NE(item, nullptr);
    item->setSelected(true);
    w.LvwUser->setSelectedItem(item);
    w.mnuPopArc_Click();
    // The window shows the projects root, so "Дом" moves to the archive. "Старый" was there
    // already and keeps its path and flag.
    EXPECT_EQ(rows(QStringLiteral("SELECT Project, InsArcPrj FROM Projects WHERE [Owner ID]=%1 ORDER BY Project").arg(p)),
              QStringLiteral("Архив\\Дом|True;Архив\\Старый|True"));
    EXPECT_TRUE(QDir(archiveNative + QStringLiteral("/Дом")).exists());
}


// What the card's tabs tell a user who rests the pointer on a button, and the names of the address boxes.
TEST_F(PersonCard, TabButtonsAndBoxesSayWhatTheyAre)
{
    frmMain w;
    open(w);
    const struct {
        const char *button, *tip;
    } tips[] = {{"cmdEditJobTitle", "Изменить должность"},
                {"cmdAddJobTitle", "Добавить Должность"},
                {"cmdDeleteJobTitle", "Освободить от должности"},
                {"cmdOrgLetter", "Написать письмо"},
                {"cmdAddOrgPhone", "Добавить персональный служебный телефон"},
                {"cmdDeleteOrgPhone", "Удалить персональный служебный телефон"},
                {"cmdAddOrgWeb", "Добавить web-страницу"},
                {"cmdDeleteOrgWeb", "Удалить web-страницу"},
                {"cmdGoOrgWeb", "Посетить страницу"},
                {"cmdEditHomeAddress", "Изменить адрес"},
                {"cmdBrowseAddress", "Выбрать Адрес"},
                {"cmdDeleteHomeAddress", "Удалить Адрес"},
                {"cmdLetter", "Написать письмо"},
                {"cmdAddHomePhone", "Добавить телефон"},
                {"cmdDeleteHomePhone", "Удалить телефон"},
                {"cmdAddHomeWeb", "Добавить web-страницу"},
                {"cmdDeleteHomeWeb", "Удалить web-страницу"},
                {"cmdGoHomeWeb", "Посетить страницу"},
                {"cmdAddFromVCF", "Импорт из файла Визитной карточки *.vcf"},
                {"cmdExportToVCF", "Экспорт в файл Визитной карточки *.vcf"}};
    for (const auto &t : tips) {
        // Looked up as a plain widget by object name, because a tooltip is common to widgets of
        // any type.
        auto *b = w.findChild<QWidget *>(QLatin1String(t.button));
        ASSERT_NE(b, nullptr) << t.button;
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(t.tip)) << t.button;
    }
    // Choosing and removing a home address are a "+" and an "x" like the other add and delete buttons.
    auto face = [&w](const char *name) {
        return w.Controls<Forms::CommandButton>(QLatin1String(name))->icon().pixmap(16, 16).toImage();
    };
    EXPECT_EQ(face("cmdBrowseAddress"), face("cmdAdd"));
    EXPECT_EQ(face("cmdDeleteHomeAddress"), face("cmdDelete"));
    const struct {
        const char *label, *caption;
    } labels[] = {{"txtAddrHomeLabel", "ул, дом, кв. :"},
                  {"txtCityLabel", "нас. пункт:"},
                  {"txtRegionLabel", "Область, край, респ., АО:"},
                  {"txtCountryLabel", "Страна:"},
                  {"txtPostIndexLabel", "Индекс:"}};
    for (const auto &l : labels) {
        auto *label = w.findChild<Forms::Label *>(QLatin1String(l.label));
        ASSERT_NE(label, nullptr) << l.label;
        EXPECT_EQ(label->Caption(), QString::fromUtf8(l.caption)) << l.label;
    }
    // "Средства связи:" heads the contact tabs of both pages, above them.
    for (auto [label, tab] : {std::pair{"lblOrgContacts", "SSTab3"}, std::pair{"lblHomeContacts", "SSTab2"}}) {
        auto *l = w.findChild<Forms::Label *>(QLatin1String(label));
        auto *t = w.findChild<QWidget *>(QLatin1String(tab));
        ASSERT_TRUE(l && t) << label;
        EXPECT_EQ(l->Caption(), QStringLiteral("Средства связи:"));
        // geometry() is relative to the parent, so the next comparison of edges makes sense just
        // when label and tabs have the same one.
        EXPECT_EQ(l->parentWidget(), t->parentWidget());
        EXPECT_LE(l->geometry().bottom(), t->geometry().top()) << label;
    }
}

// The card alone on a person whose only project lies in the archive: the projects tab's button offers
// the way back, as the full window does for the same person.
TEST_F(PersonCard, TheCardAloneOffersTheArchiveActionOfItsPersonsProject)
{
    const qint32 p = person(QStringLiteral("Архивов"), QStringLiteral("Архив\\Дом"), true);
    frmMain w;
    w.ShowMode = 1;
    w.Personal_ID = p;
    // Opened with no project and archive set to false, so the InsArcPrj value of true below must
    // come from the person's own link.
    open(w, QString(), false);
    ASSERT_EQ(w.LvwProjects->ListItems().Count(), 1);
    Forms::Button *b = w.Toolbar1->Buttons().Item(QStringLiteral("InsArcPrj"));
    EXPECT_EQ(b->Image(), QStringLiteral("ArcProjects"));
    EXPECT_EQ(b->ToolTipText(), QStringLiteral("Восстановить из Архива"));
    EXPECT_TRUE(w.InsArcPrj);
    expectNoStrayBoxes();
}

TEST_F(PersonCard, HomeWebPagesAndEmailsAddedByTheirButtons)
{
    const qint32 p = person(QStringLiteral("Домов"));
    frmMain w;
    open(w);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.SSTab1->setTab(1);
    const QString pages = QStringLiteral("SELECT r.ResourceString FROM Resources r INNER JOIN ResourcesOwners o ON "
                                         "r.[Resource ID]=o.[Resource ID] WHERE o.[Owner ID]=%1 AND o.OwnerType=0 AND "
                                         "r.ResourceType=1 ORDER BY r.[Resource ID]")
                              .arg(p);
    w.SSTab2->setTab(2);
    // The blank entry comes first and is asked for like the other, but just the second is stored,
    // with the spaces around it.
    for (const char *typed : {"   ", " www.example.ru "}) {
        TestEnv::boxes().answerInput(QString::fromUtf8(typed));
        UserInput::press(w.Controls<Forms::CommandButton>(QStringLiteral("cmdAddHomeWeb")));
        ASSERT_FALSE(TestEnv::boxes().shown().empty());
        EXPECT_EQ(TestEnv::boxes().shown().back().prompt, QStringLiteral("Введите адрес страницы"));
    }
    EXPECT_EQ(rows(pages), QStringLiteral(" www.example.ru "));
    EXPECT_EQ(w.lvwHomeWeb->ListItems().Count(), 1);

    // A new e-mail is listed and its list takes the keyboard.
    w.SSTab2->setTab(0);
    TestEnv::boxes().answerInput(QStringLiteral("domov@home.example"));
    UserInput::press(w.Controls<Forms::CommandButton>(QStringLiteral("cmdAdd")));
    EXPECT_EQ(texts(w.LvwEmail), QStringList{QStringLiteral("domov@home.example")});
    QWidget *focus = QApplication::focusWidget();
    // The focus can be on the list or on the view inside it. If the check fails, the message names
    // the widget that has it.
    EXPECT_TRUE(focus && (focus == w.LvwEmail || w.LvwEmail->isAncestorOf(focus)))
        << (focus ? focus->objectName().toStdString() : std::string("none"));
    expectNoStrayBoxes();
    w.hide();
}

// Every question of the card opens at the card's place for it: right of the tab strip's left edge
// and level with the positions frame, not centred on the screen.
TEST_F(PersonCard, QuestionsOpenAtTheCardsPlace)
{
    organisation();
    position(person(QStringLiteral("Токарев")), room);
    frmMain w;
    open(w);
    w.show();
    // Moved away from the corner of the screen, so a place worked out without the window's
    // position would not match.
    w.move(230, 170);
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const auto *frame2 = w.Controls<Forms::Frame>(QStringLiteral("Frame2"));
    // Offsets of the nested containers are added in twips and turned into pixels once, which
    // avoids rounding each of them. There are 1440 twips to an inch, so at 96 dots per inch the
    // extra 120 are 8 pixels.
    const QPoint place(w.frameGeometry().x() + Forms::Twips::toPixelsX(w.FrameProp->Left() + w.SSTab1->Left() + 120),
                       w.frameGeometry().y()
                           + Forms::Twips::toPixelsY(w.FrameProp->Top() + w.SSTab1->Top() + frame2->Top()));
    // A case names the page of the card, the strip of contact tabs on it and the contact page
    // within that strip. All three must be set before the button can be pressed.
    const struct {
        int tab;
        Forms::SSTab *strip;
        int contacts;
        const char *button, *prompt;
    } cases[] = {
        {0, w.SSTab3, 0, "cmdAddOrgEmail", "Введите Email"},
        {0, w.SSTab3, 1, "cmdAddOrgPhone", "Введите номер телефона"},
        {0, w.SSTab3, 2, "cmdAddOrgWeb", "Введите адрес Web-страницы"},
        {1, w.SSTab2, 0, "cmdAdd", "Введите E-mail"},
        {1, w.SSTab2, 1, "cmdAddHomePhone", "Введите номер телефона"},
        {1, w.SSTab2, 2, "cmdAddHomeWeb", "Введите адрес страницы"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        w.SSTab1->setTab(c.tab);
        c.strip->setTab(c.contacts);
        TestEnv::boxes().clear();
        TestEnv::boxes().answerInput(QString());
        UserInput::press(w.Controls<Forms::CommandButton>(QString::fromLatin1(c.button)));
        ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
        const auto &asked = TestEnv::boxes().shown().front();
        EXPECT_EQ(asked.prompt, QString::fromUtf8(c.prompt));
        EXPECT_EQ(asked.arguments.value(QStringLiteral("at")).toPoint(), place);
        // The question opens with an empty field. Qt treats a null string and an empty one as
        // equal.
        EXPECT_EQ(asked.arguments.value(QStringLiteral("default")).toString(), QString());
    }
    expectNoStrayBoxes();
    w.hide();
}

// Names typed into the card alone stay when a window opened from it closes and the card is active
// again, and OK stores them.
TEST_F(PersonCard, TypedNamesOutliveTheWindowsOpenedFromTheCard)
{
    // Makes the address book's windows known by name, so that the real picker can open here in
    // place of a scripted answer.
    LomdexWindows::registerWindows();
    // The person has no names and no project link, so the card finds him by Personal_ID alone.
    const qint32 p = add(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES (Null)"), QStringLiteral("PersonalData"),
                         QStringLiteral("Personal ID"));
    frmMain w;
    w.ShowMode = 1;
    w.Personal_ID = p;
    open(w);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (const auto &[box, text] : {std::pair{w.txtFamily, "Петров"}, std::pair{w.txtName, "Пётр"}}) {
        UserInput::press(box);
        UserInput::type(QString::fromUtf8(text));
    }
    w.SSTab1->setTab(0);
    // While this object lives, the picker opens as a real window, and the function given here
    // closes it by its Cancel button. It must therefore exist before the press below and stay in
    // scope.
    const TestEnv::RealWindow organisations(QStringLiteral("frmSelectOrg"), [](QWidget &top) {
        UserInput::press(static_cast<Forms::Form &>(top).Controls<Forms::CommandButton>(QStringLiteral("cmdCancel")));
    });
    UserInput::press(w.Controls<Forms::CommandButton>(QStringLiteral("cmdAddJobTitle")));
    EXPECT_EQ(organisations.shown(), 1);
    // The window system hands the activation back to the card.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.txtFamily->text(), QStringLiteral("Петров"));
    EXPECT_EQ(w.txtName->text(), QStringLiteral("Пётр"));
    UserInput::press(w.cmdOK);
    // The box for the family name is stored in FirstName and the box for the name in MiddleName.
    EXPECT_EQ(rows(QStringLiteral("SELECT FirstName, MiddleName FROM PersonalData WHERE [Personal ID]=%1").arg(p)),
              QStringLiteral("Петров|Пётр"));
}

// A card whose organisation begins with an empty level makes a new organisation without asking,
// even where the book holds a nameless one.
TEST_F(PersonCard, ACardWithAnEmptyFirstOrganisationLevelMakesANewOneUnasked)
{
    // A root without a name that could be mistaken for the card's empty first level.
    add(QStringLiteral("INSERT INTO Organizations (Organization, [Parent ID]) VALUES (Null, Null)"),
        QStringLiteral("Organizations"), QStringLiteral("Organization ID"));
    person(QStringLiteral("Домов"));
    // In "ORG:;Цех" the part before the semicolon is empty, so the workshop has a parent without a
    // name.
    const QString vcf =
        TestEnv::writeFile(QStringLiteral("cards/shop.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Цехов;Иван\r\nFN:Цехов Иван\r\n"
                                                          "ORG:;Цех\r\nEND:VCARD\r\n");
    frmMain w;
    open(w);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    TestEnv::boxes().answerFile(pick(vcf));
    UserInput::press(w.Controls<Forms::CommandButton>(QStringLiteral("cmdAddFromVCF")));
    expectNoStrayBoxes();
    // Row 1 is the old nameless organisation, row 2 the new one made for the empty level. The
    // workshop's parent is 2, so the old row was not reused.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Organization ID], Organization, [Parent ID] FROM Organizations "
                                  "ORDER BY [Organization ID]")),
              QStringLiteral("1|<null>|<null>;2|<null>|<null>;3|Цех|2"));
    w.hide();
}

// A person whose display name was left empty is exported under his names, not with an empty FN.
TEST_F(PersonCard, AnExportedCardWithoutADisplayNameCarriesTheNames)
{
    add(QStringLiteral("INSERT INTO PersonalData (FirstName, MiddleName, FullName) VALUES ('Токарев', 'Пётр', Null)"),
        QStringLiteral("PersonalData"), QStringLiteral("Personal ID"));
    frmMain w;
    // The person has no project link, so the card is opened without a project to find him.
    open(w, QString());
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The display name must really be empty in the card, or the export would not need the names.
    ASSERT_EQ(w.Combo1->Text(), QString());
    const QString vcf = TestEnv::makeDir(QStringLiteral("out")) + QStringLiteral("/card.vcf");
    TestEnv::boxes().answerFile(pick(vcf));
    UserInput::press(w.Controls<Forms::CommandButton>(QStringLiteral("cmdExportToVCF")));
    expectNoStrayBoxes();
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    EXPECT_TRUE(TestEnv::boxes().shown().back().kind == Boxes::ScriptedBoxes::Kind::File);
    const QByteArray written = TestEnv::readFile(vcf);
    // The line ends on both sides make this match a whole line: FN is built from family name and
    // name with a space between.
    EXPECT_TRUE(written.contains("\r\nFN:Токарев Пётр\r\n")) << written.constData();
    // N has five parts, and the three without a value are still written as empty ones.
    EXPECT_TRUE(written.contains("\r\nN:Токарев;Пётр;;;\r\n")) << written.constData();
    w.hide();
}

} // namespace
