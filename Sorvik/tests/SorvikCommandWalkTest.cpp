// The letter manager's toolbars under a user's hands, with the program's own start-up: every
// operation button pressed where it is drawn acts on the letter or pack clicked in the left
// panel (a question, a change of the panels or of the mail database), and each filter button
// turns its own filter over once per click, shown in its pressed state, the panels listed again
// only by "Применить фильтр".

#include "Sorvik/SorvikStartup.h"
#include "Sorvik/mmDialogServer.h"
#include "Sorvik/tests/SorvikFixture.h"

#include "Lomdex/LomdexDb.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/Toolbar.h"
#include "tests/support/UserInput.h"

#include <QSet>
#include <QtTest/QTest>

namespace {

// Every box answered as a user who cancels, its prompt (or the dialog's name) kept.
class CancellingBoxes : public TestEnv::DialogBoxes {
public:
    QStringList shown;
    int msgBox(const QString &prompt, int, const QString &) override { return shown << prompt, Boxes::vbCancel; }
    QString inputBox(const QString &prompt, const QString &, const QString &) override { return shown << prompt, QString(); }
    Boxes::FileDialogAnswer fileDialog(const Boxes::FileDialogRequest &r) override { return shown << r.title, Boxes::FileDialogAnswer(); }
    QVariantMap dialog(const QString &name, const QVariantMap &) override { return shown << name, QVariantMap(); }
};

class SorvikCommandWalk : public SorvikDb {
protected:
    void SetUp() override
    {
        // As the program starts: its bus service and the start-up's wiring before the window.
        m_server = std::make_unique<Sorvik::mmDialogServer>([this] { return m_form.get(); });
        Sorvik::installStartup(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))), *m_server);
        SorvikDb::SetUp();
        auto boxes = std::make_unique<CancellingBoxes>();
        m_boxes = boxes.get();
        m_previousBoxes = Boxes::setProvider(std::move(boxes));
        m_form->resize(1200, 800);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
    }
    void TearDown() override
    {
        m_form.reset();
        Boxes::setProvider(std::move(m_previousBoxes));
        // The start-up's links to the mail library and the shell, which no other test expects.
        Perivo::setLetterManager({});
        Perivo::setWebLinkOpener({});
        Lomdex::setShellRequest({});
    }

    // The item of the panel with that tag (a letter's or a pack's number) clicked where it is drawn.
    void clickItem(Sorvik::Form1 &panel, const QString &icon, const QString &tag)
    {
        Forms::ListItemCollection &list = panel.ListView1->ListItems();
        for (int i = 1; i <= list.Count(); ++i) {
            Forms::ListItem *item = list.Item(i);
            if (item->SmallIcon() == icon && item->Tag().toString() == tag) {
                item->EnsureVisible();
                QApplication::processEvents();
                UserInput::click(panel.ListView1, panel.ListView1->ItemRect(item, Forms::ListView::lvirLabel).center());
                return;
            }
        }
        ADD_FAILURE() << "no item " << icon.toStdString() << ':' << tag.toStdString() << " in " << items(panel).join(u' ').toStdString();
    }
    // What an operation may change that the user sees, the mail database's links included.
    QString fingerprint() const
    {
        return QStringList{items(*m_form->frmLeft).join(u','), items(*m_form->frmRight).join(u','),
                           rows(QStringLiteral("SELECT * FROM Letters ORDER BY [key]"), {"key", "MailFolder"}),
                           rows(QStringLiteral("SELECT * FROM Packs ORDER BY N"), {"N", "Deleted"}),
                           rows(QStringLiteral("SELECT * FROM PackItems ORDER BY Msg_N"), {"Pack_N", "Msg_N"}),
                           rows(QStringLiteral("SELECT * FROM Projects ORDER BY ObjType, [Obj ID], Project"),
                                {"ObjType", "Obj ID", "Project"})}
            .join(u'\n');
    }
    Forms::Button *button(Forms::Toolbar *bar, const QString &key) const { return bar->Buttons().Item(key); }

    std::unique_ptr<Sorvik::mmDialogServer> m_server;
    CancellingBoxes *m_boxes = nullptr;
    std::unique_ptr<Boxes::BoxProvider> m_previousBoxes;
};

TEST_F(SorvikCommandWalk, EveryOperationButtonActsOnTheClickedItem)
{
    const QString client = QStringLiteral("Проекты\\Клиент");
    // The item each button acts on: a letter of the project, the recycled letter (shown once
    // the filter shows deleted letters), the pack (disbanded with no question); the recycling,
    // which asks nothing either, last.
    const struct {
        const char *key;
        const char *icon;
        const char *tag;
    } walk[] = {
        {"Copy", "Inbox", "1"},        {"Move", "Inbox", "2"},  {"Del", "Inbox", "1"},     {"UnDelete", "InboxDel", "3"},
        {"Redistr", "Pack", "1"},      {"NewPack", "Inbox", "1"}, {"NewDir", "Inbox", "1"}, {"Recycle", "Inbox", "1"},
    };
    const int deleted = button(m_form->Toolbar2, QStringLiteral("Del"))->Index();
    QStringList idle;
    QString packItems;
    for (const auto &step : walk) {
        const QString key = QLatin1String(step.key);
        SCOPED_TRACE(step.key);
        m_form->tbFilter[deleted] = key == QLatin1String("UnDelete") ? 1 : 0;
        Sorvik::Form1 &right = *m_form->frmRight;
        right.tRoot = Sorvik::InsPrj;
        right.rProject = client;
        right.PackNumber = 1;  // inside the pack "Пачка"
        right.Navigate();
        clickItem(go(Sorvik::InsPrj, client), QString::fromUtf8(step.icon), QLatin1String(step.tag));
        const qsizetype boxes = m_boxes->shown.size();
        const QString before = fingerprint();
        if (key == QLatin1String("Redistr"))
            packItems = rows(QStringLiteral("SELECT * FROM PackItems ORDER BY Msg_N"), {"Pack_N", "Msg_N"});
        QWidget *face = button(m_form->Toolbar1, key)->widget();
        ASSERT_TRUE(face && face->isVisible()) << "not drawn";
        UserInput::press(face);
        if (m_boxes->shown.size() == boxes && fingerprint() == before)
            idle << key;
    }
    EXPECT_TRUE(idle.isEmpty()) << "did nothing: " << idle.join(u' ').toStdString();
    // The copy and the move reached the pack of the right panel; the disbanding emptied it.
    EXPECT_EQ(packItems, QStringLiteral("1|1;1|2;1|5"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Packs WHERE N=1"), {"N"}), QString());
    for (const QString &prompt : m_boxes->shown)
        EXPECT_FALSE(prompt.startsWith(QStringLiteral("Ошибка"))) << prompt.toStdString();
}

TEST_F(SorvikCommandWalk, EachFilterButtonTurnsItsFilterOverOnceAndApplyListsThePanels)
{
    Sorvik::Form1 &left = go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"));
    const QStringList shown = items(left);
    Forms::ButtonCollection &filters = m_form->Toolbar2->Buttons();
    for (int i = 1; i < filters.Count(); ++i) {
        Forms::Button *b = filters.Item(i);
        SCOPED_TRACE(b->Key().toStdString());
        const int before = m_form->tbFilter[i];
        for (const int expected : {1 - before, before}) {
            UserInput::press(b->widget());
            EXPECT_EQ(m_form->tbFilter[i], expected);
            EXPECT_EQ(b->Value(), expected == 1 ? Forms::Button::tbrPressed : Forms::Button::tbrUnpressed);
        }
    }
    EXPECT_EQ(items(left), shown) << "listed again before the filter was applied";

    // Deleted letters shown, the inbox hidden: applied, the panel lists the recycled letter and
    // none of the inbox.
    UserInput::press(button(m_form->Toolbar2, QStringLiteral("Del"))->widget());
    UserInput::press(button(m_form->Toolbar2, QStringLiteral("Inbox"))->widget());
    EXPECT_EQ(items(left), shown);
    UserInput::press(button(m_form->Toolbar2, QStringLiteral("Filtr"))->widget());
    EXPECT_EQ(button(m_form->Toolbar2, QStringLiteral("Filtr"))->Value(), Forms::Button::tbrUnpressed);
    const QStringList filtered = items(left);
    EXPECT_TRUE(filtered.contains(QStringLiteral("InboxDel:s1:3"))) << filtered.join(u' ').toStdString();
    for (const QString &item : filtered)
        EXPECT_FALSE(item.startsWith(QStringLiteral("Inbox:"))) << item.toStdString();
}

} // namespace
