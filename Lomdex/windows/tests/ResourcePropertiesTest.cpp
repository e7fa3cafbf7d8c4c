// The properties window of a resource: who uses a phone, web page or e-mail address.

#include "Lomdex/tests/AbFixture.h"
#include "Lomdex/windows/frmResProp.h"

#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"

namespace {

// Checks the properties window against a scratch address book. The fixture creates the book and
// points the library at it, the helpers write resources, owners and links by SQL, and the tests
// then load the window by resource id and kind. What is compared is the window's labels and its
// list of owners, flattened to text by owners().
class ResourceProperties : public AbFixture::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        create();
        Lomdex::LibraryAppPath() = book.AppPath();
    }
    qint32 add(const QString &sql, const char *table, const char *key)
    {
        return insert(sql, QLatin1String(table), QLatin1String(key));
    }
    void link(qint32 resource, qint32 owner, int type)
    {
        // OwnerType says which table [Owner ID] refers to. The tests use 0 for a person, 4 for a
        // position, 8 for an address and 16 for a room.
        exec(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID], OwnerType) VALUES (%1, %2, %3)")
                 .arg(resource)
                 .arg(owner)
                 .arg(type));
    }
    static QStringList owners(const frmResProp &w)
    {
        // Gives "text:icon" for an item, such as "Комната 101:Room". ListItems counts from 1, so
        // the loop runs up to and including Count().
        QStringList out;
        for (int i = 1; i <= w.lvwOwners->ListItems().Count(); ++i)
            out << w.lvwOwners->ListItems().Item(i)->Text() + u':' + w.lvwOwners->ListItems().Item(i)->Icon();
        return out;
    }
};

TEST_F(ResourceProperties, ListsEveryKindOfUserInLinkOrder)
{
    const qint32 phone = add(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES ('+7 495 1234567', 0)"),
                             "Resources", "Resource ID");
    const qint32 person = add(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES ('Иванов Иван')"), "PersonalData",
                              "Personal ID");
    const qint32 job = add(QStringLiteral("INSERT INTO JobTitles (JobTitle) VALUES ('Бухгалтер')"), "JobTitles", "Job ID");
    const qint32 vacant = add(QStringLiteral("INSERT INTO Employees ([Job ID], [Personal ID]) VALUES (%1, 0)").arg(job), "Employees",
                              "Employee ID");
    const qint32 nobody = add(QStringLiteral("INSERT INTO Employees ([Job ID], [Personal ID]) VALUES (0, 0)"), "Employees",
                              "Employee ID");
    const qint32 room = add(QStringLiteral("INSERT INTO Rooms (RoomName) VALUES ('Комната 101')"), "Rooms", "Room ID");
    const qint32 street = add(QStringLiteral("INSERT INTO PostAddresses (Address, aType, [aParent ID]) VALUES ('ул. Ленина', 3, 0)"),
                              "PostAddresses", "Address ID");
    // The order of these calls is part of the test: the room (16) is linked before the street (8),
    // so a list sorted by owner type would fail.
    link(phone, person, 0);
    link(phone, vacant, 4);
    link(phone, 999, 0);      // a person who is gone
    link(phone, nobody, 4);   // a position with neither person nor job title
    link(phone, person, 32);  // no such kind of owner
    link(phone, room, 16);
    link(phone, street, 8);

    frmResProp w;
    w.resType = 0;
    w.Res_ID = phone;
    ASSERT_TRUE(w.loadResource());
    EXPECT_EQ(w.txtResName->text(), QStringLiteral("+7 495 1234567"));
    EXPECT_EQ(w.lblResUse->text(), QStringLiteral("Телефон используют:"));
    // Seven links give four rows, as the three that lead to nothing showable are skipped. The
    // vacant position appears under its job title.
    EXPECT_EQ(owners(w), (QStringList{QStringLiteral("Иванов Иван:Person"), QStringLiteral("Бухгалтер:Person"),
                                      QStringLiteral("Комната 101:Room"), QStringLiteral("ул. Ленина:Room")}));
}

TEST_F(ResourceProperties, AResourceOfAnotherKindIsNotFound)
{
    const qint32 page = add(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES ('http://example.org', 1)"),
                            "Resources", "Resource ID");
    frmResProp w;
    w.resType = 1;
    w.Res_ID = page;
    ASSERT_TRUE(w.loadResource());
    EXPECT_EQ(w.lblResType->text(), QStringLiteral("Web-страница"));
    // A resource without users still loads; its list is just empty.
    EXPECT_TRUE(owners(w).isEmpty());

    // The id stays the same and just the kind changes, so the refusal comes from the stored type 1
    // not matching 0.
    w.resType = 0;
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ресурс не найден в базе!"));
    EXPECT_FALSE(w.loadResource());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

} // namespace
