// The viewer's people over a real AddressBook.mdb and a real Email.mdb: the sender panel of a
// received letter as the address book knows the sender, the recipients' list of the user's own
// letters with its show/hide and view menus and its settings, and the person card.

#include "RecipientsFixture.h"

#include "Perivo/formats/PerivoHtml.h"
#include "Perivo/windows/frmLetter2.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/SSTab.h"

using PerivoWindows::frmLetter2;

namespace {

class ViewerPhotos : public Recipients {
protected:
    void TearDown() override
    {
        frmLetter2::closeInstance();
        Recipients::TearDown();
    }

    qint32 letter(const QString &from, const QString &to, const QString &folder)
    {
        mailHeader h;
        h.from = from;
        h.to = to;
        h.subject = QStringLiteral("Тема");
        h.Content_Type = QStringLiteral("text");
        h.Content_subtype = QStringLiteral("plain");
        h.Message = QStringLiteral("текст");
        return p.StoreLetter(h, folder, 100, {}, false, 0);
    }

    frmLetter2 &view(qint32 key, const QString &folder)
    {
        frmLetter2::closeInstance();
        frmLetter2::registerWindow();
        Boxes::registeredDialog(QStringLiteral("ShowLetter2"))({{QStringLiteral("Message_key"), QString::number(key)},
                                                               {QStringLiteral("Flags"), Allmsg},
                                                               {QStringLiteral("mFolder"), folder}});
        return frmLetter2::instance();
    }
};

TEST_F(ViewerPhotos, SenderPanelShowsWhatTheAddressBookKnows)
{
    const struct {
        const char *what, *from, *name, *org, *job;
        bool line, noPhoto, border, picture;
        const qint32 *person;
    } cases[] = {
        {"employee with a photo", "Сидоров <sidorov@zavod.ru>", "Сидоров Сидор", "Завод", "Инженер", true, false, false,
         true, &sidorov},
        {"person with a photo", "ivanov@x.ru", "Иванов Иван", "", "", false, false, false, true, &ivanov},
        {"known person without a photo", "\"П\" <petrov@x.ru>", "Петров Пётр", "", "", false, true, true, false, nullptr},
        {"organisation only", "office@zavod.ru", "", "Завод", "", false, false, false, false, nullptr},
        {"unknown sender", "Чужой <who@else.org>", "", "", "", false, false, false, false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        frmLetter2 &w = view(letter(QString::fromUtf8(c.from), QStringLiteral("me@example.org"), QStringLiteral("Inbox")),
                             QStringLiteral("Inbox"));
        EXPECT_FALSE(w.picSender->isHidden());
        EXPECT_EQ(w.lblName->text(), QString::fromUtf8(c.name));
        EXPECT_EQ(w.lblOrg->text(), QString::fromUtf8(c.org));
        EXPECT_EQ(w.lblJobTitle->text(), QString::fromUtf8(c.job));
        EXPECT_EQ(!w.LineOrg->isHidden(), c.line);
        EXPECT_EQ(!w.lblNoPhoto->isHidden(), c.noPhoto);
        EXPECT_EQ(w.picSender->BorderStyle(), c.border ? 1 : 0);
        EXPECT_EQ(!w.picSender->Picture().isNull(), c.picture);
        EXPECT_EQ(w.picSender->Tag().toString(), c.person ? QString::number(*c.person) : QStringLiteral("0"));
        EXPECT_TRUE(w.lvwPhoto->isHidden());
        EXPECT_EQ(w.picSender->width(), 93);
        EXPECT_GT(w.SSTab1->x(), w.picSender->x() + w.picSender->width());

        // The photo opens the person's card; no person, no card.
        pickerAnswers({});
        cards.clear();
        w.picSender_DblClick();
        EXPECT_EQ(cards.size(), c.person ? 1 : 0);
        if (c.person && !cards.isEmpty()) {
            EXPECT_EQ(cards[0].value(QStringLiteral("Personal_ID")).toInt(), *c.person);
        }
        frmLetter2::closeInstance();
    }
}

TEST_F(ViewerPhotos, ViewerListsTheRecipientsOfTheUsersOwnLetters)
{
    const qint32 sent = letter(QStringLiteral("me@example.org"), QStringLiteral("ivanov@x.ru,petrov@x.ru"), QStringLiteral("Sent"));
    frmLetter2 &w = view(sent, QStringLiteral("Sent"));
    ASSERT_FALSE(w.lvwPhoto->isHidden());
    EXPECT_TRUE(w.picSender->isHidden());
    EXPECT_EQ(itemsOf(w.lvwPhoto), (QStringList{"Иванов Иван (ivanov@x.ru)|ivanov@x.ru|" + QString::number(ivanov),
                                                "Петров Пётр (petrov@x.ru)|NoPhoto|" + QString::number(petrov)}));
    EXPECT_EQ(w.mnCmdTo->Caption(1), QStringLiteral("Скрыть Список Получателей"));
    // The list keeps its width and ends 60 before the right edge; the tabs end 30 before it.
    const double right = w.ScaleWidth();
    EXPECT_NEAR(w.lvwPhoto->Left() + w.lvwPhoto->Width(), right - 60, 30);
    EXPECT_NEAR(w.lvwPhoto->Width(), 2355, 30);
    EXPECT_NEAR(w.SSTab1->Left() + w.SSTab1->Width(), w.lvwPhoto->Left() - 30, 30);

    // Hidden by the To menu: the tabs take the room, the setting follows.
    w.mnCmdTo->Choose(1);
    EXPECT_TRUE(w.lvwPhoto->isHidden());
    EXPECT_EQ(setting("ShowEML"), QStringLiteral("0"));
    EXPECT_NEAR(w.SSTab1->Left() + w.SSTab1->Width(), right - 30, 30);
    w.mnCmdTo->Choose(1);
    EXPECT_FALSE(w.lvwPhoto->isHidden());
    EXPECT_EQ(setting("ShowEML"), QStringLiteral("1"));

    // The view menu; a card only for a person.
    w.mnLvwPhoto->Choose(2);
    EXPECT_EQ(w.lvwPhoto->View(), Forms::ListView::lvwList);
    EXPECT_EQ(setting("EMLView"), QStringLiteral("2"));
    pickerAnswers({});
    w.lvwPhoto->setSelectedItem(w.lvwPhoto->ListItems().Item(2));
    w.lvwPhoto_DblClick();
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0].value(QStringLiteral("Personal_ID")).toInt(), petrov);

    // The next own letter with the list stored hidden; a received one hides it whatever the setting.
    setSetting("ShowEML", "0");
    frmLetter2 &v = view(letter(QStringLiteral("me@example.org"), QStringLiteral("office@zavod.ru"), QStringLiteral("Outbox")),
                         QStringLiteral("Outbox"));
    EXPECT_TRUE(v.lvwPhoto->isHidden());
    EXPECT_EQ(v.mnCmdTo->Caption(1), QStringLiteral("Показать Список Получателей"));
    EXPECT_EQ(itemsOf(v.lvwPhoto), QStringList{"Завод (office@zavod.ru)|NoPhoto|0"}) << "filled while hidden";
    EXPECT_EQ(v.lvwPhoto->View(), Forms::ListView::lvwList);
    EXPECT_TRUE(v.mnLvwPhoto->Checked(2));
    setSetting("ShowEML", "1");
    frmLetter2 &u = view(letter(QStringLiteral("ivanov@x.ru"), QStringLiteral("me@example.org"), QStringLiteral("Inbox")),
                         QStringLiteral("Inbox"));
    EXPECT_TRUE(u.lvwPhoto->isHidden());
    EXPECT_EQ(u.mnCmdTo->Caption(1), QStringLiteral("Показать Список Получателей"));
}

// The recipients' list shown or hidden when cEMail.ini cannot be written (its folder gone): the
// user is told which file kept the old setting.
TEST_F(ViewerPhotos, AListSettingThatCannotBeWrittenIsTold)
{
    const qint32 sent = letter(QStringLiteral("me@example.org"), QStringLiteral("ivanov@x.ru"), QStringLiteral("Sent"));
    frmLetter2 &w = view(sent, QStringLiteral("Sent"));
    ASSERT_FALSE(w.lvwPhoto->isHidden());
    const QString folder = PerivoHtml::settingsFolder();
    PerivoHtml::setSettingsFolder(folder + QStringLiteral("\\нет"));
    boxes->messages.clear();
    w.mnCmdTo->Choose(1);
    EXPECT_TRUE(w.lvwPhoto->isHidden());
    EXPECT_EQ(boxes->messages, QStringList{QStringLiteral("Не удалось записать настройки в файл ") + MailSettings::iniPath()});
    PerivoHtml::setSettingsFolder(folder);
}

} // namespace
