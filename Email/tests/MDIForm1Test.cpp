// The main window offscreen over a real Email.mdb: the first activation lists the inbox through
// the project filter, the filter buttons refill it, delete and restore move a letter through
// the recycle bin, a letter on view is marked read, and the close compacts the database (a failed
// one shows its error once the progress window has gone).

#include "Email/MDIForm1.h"
#include "Email/EmailClose.h"
#include "Email/core/SortRun.h"
#include "Perivo/formats/DateTime.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/TreeView.h"

#include "Platform/Core/Boxes.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QtTest/QTest>

#include <functional>

// Drives the window's handlers directly: each MDIForm1Test case gets a form that is already
// loaded, activated and filtered, then calls click, key, timer or unload handlers and checks the
// widgets against the database rows. The cases share the four letters that SetUp inserts, so
// expected keys, counts and positions all depend on that data. Cases that need their own data or
// environment before the form exists use MailDb directly and build the form themselves. Boxes and
// dialogs go through a replaceable provider, so an answer has to be queued before the call that
// raises the box.
class MDIForm1Test : public MailDb {
protected:
    void SetUp() override
    {
        MailDb::SetUp();
        // The order of the inserts matters: the tests address old, mid and new as keys 1, 2 and 3.
        // Only letter 4 has a Projects row, so it is the one the unsorted filter leaves out.
        exec({R"(INSERT INTO Letters (Subject, MailFolder, DateReceived, [Read]) VALUES ("old", "Inbox", #1/1/2020#, False))",
              R"(INSERT INTO Letters (Subject, MailFolder, DateReceived, [Read]) VALUES ("mid", "Inbox", #1/2/2020#, True))",
              R"(INSERT INTO Letters (Subject, MailFolder, DateReceived, [Read]) VALUES ("new", "Inbox", #1/3/2020#, False))",
              R"(INSERT INTO Letters (Subject, MailFolder, DateReceived) VALUES ("linked", "Inbox", #1/4/2020#))",
              R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (4, 0, "Проекты\A"))"});
        form = std::make_unique<Email::MDIForm1>();
        form->runLoad();
        form->setProjectButtons();
        form->prepareFilter();
        form->Form_Activate();
        // The unsorted letters, as a user who picks them.
        form->tbPrj_ButtonClick(QStringLiteral("NoPrj"));
    }

    // Reads the rows in list order; item indexes start at 1, and an empty list gives an empty
    // result.
    QStringList subjects() const
    {
        QStringList out;
        for (int i = 1; i <= form->ListView1->ListItems().Count(); ++i)
            out << form->ListView1->ListItems().Item(i)->Text();
        return out;
    }

    // The string is used as the node's lookup key. The node is made the selected one before
    // NodeClick is called, so the handler runs with the tree already on that folder.
    void selectFolder(const QString &image)
    {
        Forms::Node *n = form->TreeView1->Nodes().Item(image);
        form->TreeView1->setSelectedItem(n);
        form->NodeClick(n);
    }

    bool buttonVisible(const char *key) const
    {
        return form->Toolbar1->Buttons().Item(QLatin1String(key))->Visible();
    }

    // SetUp creates it after the database is there. It is released with the fixture object, which
    // means after TearDown has run but before the MailDb base is destroyed.
    std::unique_ptr<Email::MDIForm1> form;
};

TEST_F(MDIForm1Test, FirstActivationListsUnsortedInboxLettersNewestFirst)
{
    EXPECT_EQ(form->TreeView1->SelectedItem()->Text(), QStringLiteral("Входящие"));
    // The dates run from 1 to 3 January for old, mid and new, so descending order puts new first;
    // linked, dated 4 January, would lead the list if the filter let it through.
    EXPECT_EQ(subjects(), QStringList({QStringLiteral("new"), QStringLiteral("mid"), QStringLiteral("old")}));
    EXPECT_EQ(form->statusText(), QStringLiteral("Всего сообщений: 3 (Неотсортированные)"));
    EXPECT_TRUE(form->ListView1->ListItems().Item(1)->Bold()) << "unread";
    EXPECT_FALSE(form->ListView1->ListItems().Item(2)->Bold());
    EXPECT_EQ(form->tbPrj->Buttons().Item(QStringLiteral("NoPrj"))->Value(), Forms::Button::tbrPressed);

    // The filter buttons exclude one another: pressing AllMsg brings in the linked letter, making
    // four, and releases NoPrj.
    form->tbPrj_ButtonClick(QStringLiteral("AllMsg"));
    EXPECT_EQ(subjects().size(), 4);
    EXPECT_EQ(form->statusText(), QStringLiteral("Всего сообщений: 4 (Все сообщения)"));
    EXPECT_EQ(form->tbPrj->Buttons().Item(QStringLiteral("NoPrj"))->Value(), Forms::Button::tbrUnpressed);

    form->txtPrj->setText(QStringLiteral("Проекты\\A"));
    // Key code 13 is Enter, which applies the path typed into the box. The filter mode then
    // becomes CurPrj and the status text loses its bracketed suffix.
    form->txtPrj_KeyDown(13);
    EXPECT_EQ(subjects(), QStringList({QStringLiteral("linked")}));
    EXPECT_EQ(form->statusText(), QStringLiteral("Всего сообщений: 1"));
    EXPECT_EQ(form->prjfiltr, int(CurPrj));

    // Leaves the inbox before activating again, because a repeated first activation would
    // otherwise go unnoticed.
    selectFolder(QStringLiteral("Sent"));
    form->Form_Activate();
    EXPECT_EQ(form->TreeView1->SelectedItem()->Image(), QStringLiteral("Sent")) << "a later activation keeps the folder";
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

TEST_F(MDIForm1Test, DeleteAndRestoreThroughTheRecycleBin)
{
    EXPECT_TRUE(buttonVisible("Del"));
    EXPECT_FALSE(buttonVisible("Restore"));
    // Row 2 of new, mid, old is mid, which is key 2. Once it is gone, old moves up to row 2 and
    // should be the selected one.
    form->ListView1->setSelectedItem(form->ListView1->ListItems().Item(2));
    form->ItemClick(form->ListView1->ListItems().Item(2));
    form->Toolbar1_ButtonClick(QStringLiteral("Del"));
    EXPECT_EQ(subjects(), QStringList({QStringLiteral("new"), QStringLiteral("old")}));
    EXPECT_EQ(form->ListView1->SelectedItem()->Text(), QStringLiteral("old")) << "the item now at the old place";
    // The folder the letter came from is kept in OldMailFolder. In the text that rows returns, the
    // columns of a row are joined with a bar.
    EXPECT_EQ(rows("SELECT MailFolder, OldMailFolder FROM Letters WHERE key=2", {"MailFolder", "OldMailFolder"}),
              QStringLiteral("Recycle|Inbox"));

    selectFolder(QStringLiteral("RecycleBin"));
    EXPECT_FALSE(buttonVisible("Del"));
    EXPECT_TRUE(buttonVisible("Restore"));
    ASSERT_EQ(subjects(), QStringList({QStringLiteral("mid")}));
    // The icon is Inbox although the letter's MailFolder is Recycle by now.
    EXPECT_EQ(form->ListView1->ListItems().Item(1)->Icon(), QStringLiteral("Inbox"));
    // The test picks no row first, so Restore has to act on the bin's single letter without a
    // fresh selection.
    form->Toolbar1_ButtonClick(QStringLiteral("Restore"));
    EXPECT_TRUE(subjects().isEmpty());
    EXPECT_EQ(rows("SELECT MailFolder FROM Letters WHERE key=2", {"MailFolder"}), QStringLiteral("Inbox"));

    selectFolder(QStringLiteral("Inbox"));
    // With mid back, the inbox again reads new, mid, old, so row 3 is old, key 1.
    form->ListView1->setSelectedItem(form->ListView1->ListItems().Item(3));
    form->ItemClick(form->ListView1->ListItems().Item(3));
    // A delete for good asks nothing.
    form->Toolbar1_ButtonClick(QStringLiteral("Del1"));
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters WHERE key=1")), 0) << "deleted for good";
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

TEST_F(MDIForm1Test, LetterOnViewIsMarkedReadAfterThreeSeconds)
{
    // The same item is checked before and after the marking, so the row is expected to change in
    // place.
    Forms::ListItem *first = form->ListView1->ListItems().Item(1);
    form->ListView1->setSelectedItem(first);
    form->ItemClick(first);
    EXPECT_TRUE(form->marker.waiting());
    EXPECT_EQ(form->marker.key(), 3);
    // This tick follows the selection at once, so the waiting time has not passed and the row must
    // stay bold.
    form->Timer1_Tick();
    EXPECT_TRUE(first->Bold()) << "not yet three seconds";
    // Starts the wait again with a moment four seconds in the past, so the next tick is beyond the
    // three-second limit without the test sleeping. The time is given in GMT.
    form->marker.shown(3, false, true, DateTime::NowGMT().addSecs(-4));
    form->Timer1_Tick();
    EXPECT_FALSE(first->Bold());
    EXPECT_EQ(rows("SELECT [Read] FROM Letters WHERE key=3", {"Read"}), QStringLiteral("T"));
}

TEST_F(MDIForm1Test, CloseBacksUpAndCompacts)
{
    form->runUnload(Forms::vbFormCode);
    EXPECT_EQ(form->closeOutcome, int(EmailClose::Outcome::Compacted));
    EXPECT_TRUE(QFileInfo::exists(m_projects + QStringLiteral("/Email~.mdb")));
    // Counting after the compaction shows that the database can still be read and that all four
    // letters survived it.
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters")), 4);
}

namespace {

// Passes every box on to the provider before it, running seen first for a message box.
class WatchedBoxes : public Boxes::BoxProvider {
public:
    // The next provider is held by reference and not owned, so it must outlive this object.
    WatchedBoxes(Boxes::BoxProvider &next, std::function<void()> seen) : m_next(next), m_seen(std::move(seen)) {}
    int msgBox(const QString &prompt, int style, const QString &title) override
    {
        // Runs before the call is forwarded, so the callback sees which windows are up at the
        // moment the box is due.
        m_seen();
        return m_next.msgBox(prompt, style, title);
    }
    QString inputBox(const QString &prompt, const QString &title, const QString &text) override
    {
        return m_next.inputBox(prompt, title, text);
    }
    Boxes::FileDialogAnswer fileDialog(const Boxes::FileDialogRequest &request) override
    {
        return m_next.fileDialog(request);
    }
    QVariantMap dialog(const QString &name, const QVariantMap &arguments) override { return m_next.dialog(name, arguments); }

private:
    Boxes::BoxProvider &m_next;
    std::function<void()> m_seen;
};

} // namespace

// A close whose backup fails shows the error once the progress window has gone, and closes.
TEST_F(MDIForm1Test, CloseErrorComesAfterTheProgressWindowHasGone)
{
    // The window is really shown here, and closed later through close(), so that the visibility of
    // the top-level windows means something.
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QStringList progressShown;
    // Keeps the replaced provider alive while the watcher forwards to it by reference.
    std::unique_ptr<Boxes::BoxProvider> before;
    auto watched = std::make_unique<WatchedBoxes>(Boxes::provider(), [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u"frmAbout" && w->isVisible())
                progressShown << w->windowTitle();
    });
    before = Boxes::setProvider(std::move(watched));
    // Overwrites the database with 4096 bytes of x, which is no database at all, so the backup on
    // closing has to fail. It is done only now because the form needed the real file to load.
    TestEnv::writeFile(WinPath::toNative(m_path), QByteArray(4096, 'x'));
    // Queued ahead of the close, since the box is raised and answered inside close().
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("MDIForm1.QueryUnload"));
    form->close();
    // Put back before the locals go out of scope, because the watcher's callback refers to
    // progressShown.
    Boxes::setProvider(std::move(before));
    EXPECT_EQ(form->closeOutcome, int(EmailClose::Outcome::Failed));
    // No answer left over means the error box did come up. Without this check the empty
    // progressShown below would prove nothing, as it also stays empty when no box appears.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(progressShown.isEmpty()) << progressShown.join(u',').toStdString();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MDIForm1Test, DropDownsCarryPicturesAndOneItemPerAccount)
{
    exec({QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], POP, SMTP) VALUES ('Дом', 'me', 'home.org', 'p', 's')"),
          QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], POP, SMTP) VALUES ('Работа', 'me', 'firm.ru', 'p', 's')")});
    // The accounts were added after SetUp had loaded the form, so the menus are filled by hand to
    // pick them up.
    form->fillAccountMenus();
    Forms::PopupMenu *send = form->dropDownMenu(QStringLiteral("Send"));
    ASSERT_NE(send, nullptr);
    ASSERT_EQ(send->Count(), 2);
    EXPECT_EQ(send->Caption(2), QStringLiteral("Отправить почту на Работа"));
    EXPECT_EQ(send->ItemKey(2), QStringLiteral("s:me@firm.ru"));
    // ItemIcon counts from 0 and IndexOf from 1, hence the subtraction: a picture at index 5 would
    // be icon 4.
    EXPECT_EQ(send->ItemIcon(1), form->ImageList2->IndexOf(QStringLiteral("Send")) - 1);
    EXPECT_EQ(form->dropDownMenu(QStringLiteral("Get"))->Caption(1), QStringLiteral("Получить почту с Дом"));
    Forms::PopupMenu *help = form->dropDownMenu(QStringLiteral("Help"));
    ASSERT_EQ(help->Count(), 1);
    EXPECT_EQ(help->Caption(1), QStringLiteral("О программе"));
    EXPECT_EQ(help->ItemIcon(1), form->ImageList2->IndexOf(QStringLiteral("Info")) - 1);
    // Item n of a menu stands for button menu n; the report item asks for the report window
    // over the report's path once a sort run wrote it.
    {
        // The inner block destroys the QFile, which closes and flushes it, before the menu item
        // looks for the report.
        QFile report(WinPath::toNative(SortRun::ReportPath()));
        ASSERT_TRUE(report.open(QIODevice::WriteOnly));
        report.write("<html></html>");
    }
    TestEnv::boxes().answerDialog(QStringLiteral("frmHTMLReport"), {});
    form->dropDownMenu(QStringLiteral("Sort"))->Choose(2);
    const QVariantMap asked = TestEnv::shownDialog(QStringLiteral("frmHTMLReport"));
    EXPECT_EQ(asked.value(QStringLiteral("FileName")).toString(), SortRun::ReportPath());
    EXPECT_TRUE(asked.value(QStringLiteral("isSortReport")).toBool());
}

TEST_F(MailDb, EmailFilterKeepsItsOwnPicturesWithoutTheIconLibrary)
{
    for (const char *style : {"0", "1"}) {
        // Set before the form is constructed, so that each pass builds and loads a form under its
        // own style.
        qputenv("TOVREL_VISUAL_STYLE", style);
        Email::MDIForm1 form;
        // Taken before runLoad and compared afterwards, so any replacement of the picture during
        // loading shows up as a difference.
        const QImage before = form.ImgLBrowse->iconOf(QStringLiteral("NoPrj")).pixmap(16).toImage();
        form.runLoad();
        EXPECT_EQ(form.themed, *style == '1');
        EXPECT_TRUE(form.ImgLBrowse->iconOf(QStringLiteral("NoPrj")).pixmap(16).toImage() == before) << style;
        EXPECT_EQ(form.tbPrj->Buttons().Item(QStringLiteral("AllMsg"))->Image(), QStringLiteral("AllMsg"));
        form.runUnload(Forms::vbFormCode);
    }
    // Environment variables belong to the whole process; left set, this one would carry over into
    // later tests.
    qunsetenv("TOVREL_VISUAL_STYLE");
}

TEST_F(MailDb, EmailPacksFolderDisbandsAndRecyclesPacks)
{
    // Letter a, key 1, is in pack 1 and letter b, key 2, in pack 2. The Projects row has ObjType
    // 1, which ties the project to pack 1; ObjType 0 stands for a letter.
    exec({R"(INSERT INTO Packs (N, Name) VALUES (1, "Счета"))", R"(INSERT INTO Packs (N, Name) VALUES (2, "Акты"))",
          R"(INSERT INTO Letters (Subject, MailFolder, DateReceived) VALUES ("a", "Inbox", #1/1/2024#))",
          R"(INSERT INTO Letters (Subject, MailFolder, DateReceived) VALUES ("b", "Inbox", #1/2/2024#))",
          R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 1))", R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (2, 2))",
          R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (1, 1, "Проекты\A"))"});
    Email::MDIForm1 form;
    form.runLoad();
    form.prepareFilter();
    form.Form_Activate();
    form.tbPrj_ButtonClick(QStringLiteral("AllMsg"));
    Forms::Node *packs = form.TreeView1->Nodes().Item(QStringLiteral("Пачки"));
    form.TreeView1->setSelectedItem(packs);
    form.NodeClick(packs);
    ASSERT_EQ(form.ListView1->ListItems().Count(), 2);
    EXPECT_TRUE(form.Toolbar1->Buttons().Item(QStringLiteral("ReDistrPack"))->Visible());
    Forms::ListItem *first = nullptr;
    // Looks the pack up by its number in Tag, so the test does not depend on the order in which
    // the list shows the packs.
    for (int i = 1; i <= 2; ++i)
        if (form.ListView1->ListItems().Item(i)->Tag().toInt() == 1)
            first = form.ListView1->ListItems().Item(i);
    ASSERT_NE(first, nullptr);
    form.ListView1->setSelectedItem(first);
    form.Toolbar1_ButtonClick(QStringLiteral("ReDistrPack"));
    EXPECT_EQ(count(QStringLiteral("SELECT N FROM Packs WHERE N=1")), 0);
    // The row went from 1|1 to 1|0. The first number is the same only because pack 1 holds letter
    // 1; the changed ObjType shows that the link now belongs to the letter.
    EXPECT_EQ(rows("SELECT [Obj ID], ObjType, Project FROM Projects", {"Obj ID", "ObjType", "Project"}),
              QStringLiteral("1|0|Проекты\\A")) << "the letter goes to the pack's project";
    ASSERT_EQ(form.ListView1->ListItems().Count(), 1);

    form.ListView1->setSelectedItem(form.ListView1->ListItems().Item(1));
    form.Toolbar1_ButtonClick(QStringLiteral("Del"));
    // Deleting a pack keeps its row and sets Deleted, unlike disbanding, which removed the row of
    // pack 1. The letter in the pack goes to the bin with it.
    EXPECT_EQ(rows("SELECT Deleted FROM Packs WHERE N=2", {"Deleted"}), QStringLiteral("T"));
    EXPECT_EQ(rows("SELECT MailFolder FROM Letters WHERE [key]=2", {"MailFolder"}), QStringLiteral("Recycle"));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

TEST_F(MDIForm1Test, ToolbarButtonsStandInTheirOrder)
{
    // Joining the keys lets one comparison cover names, number and order; a button without a key
    // would show up as a doubled space.
    QStringList keys;
    for (int i = 1; i <= form->Toolbar1->Buttons().Count(); ++i)
        keys << form->Toolbar1->Buttons().Item(i)->Key();
    EXPECT_EQ(keys.join(u' '), QStringLiteral("New Re NewPack Send Stop Connection Get Sort Save Print avp Restore "
                                              "ReDistrPack Del Del1 Adjustment Help Exit"));
}
