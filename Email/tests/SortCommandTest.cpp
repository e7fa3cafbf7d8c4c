// The main window's "Sort": the rules mark the listed letters, the review is answered, and an
// accepted run files each marked letter once (no second pack row, one project row with the
// rule's tree), while a cancelled one stores nothing and keeps the selection.

#include "Email/MDIForm1.h"
#include "Email/frmSortOk.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/TreeView.h"
#include "Email/frmFolders.h"
#include "Email/frmList.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFont>
#include <QtTest/QTest>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

class SortCommandTest : public MailDb {
protected:
    void SetUp() override
    {
        MailDb::SetUp();
        exec({R"(INSERT INTO Packs (N, Name) VALUES (1, "Счета"))",
              R"(INSERT INTO Letters (Subject, [From], MailFolder, DateReceived) VALUES ("ab first", "x@x.org", "Inbox", #1/1/2024#))",
              R"(INSERT INTO Letters (Subject, [From], MailFolder, DateReceived) VALUES ("bill", "boss@x.org", "Inbox", #1/2/2024#))",
              R"(INSERT INTO Letters (Subject, [From], MailFolder, DateReceived) VALUES ("other", "y@x.org", "Inbox", #1/3/2024#))",
              R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 2))",
              R"(INSERT INTO Rules (N, Subject, Flags, Action, Folder, InsArcPrj) VALUES (1, "ab", 2, 2, "Проекты\Alpha", True))",
              R"(INSERT INTO Rules (N, Sender2, Flags, Action, Pack_N) VALUES (2, "boss@x.org", 8, 1, 1))"});
        form = std::make_unique<Email::MDIForm1>();
        form->runLoad();
        form->prepareFilter();
        form->Form_Activate();
        form->tbPrj_ButtonClick(QStringLiteral("AllMsg"));
        form->tbPrj_ButtonClick(QStringLiteral("HidePackItems"));
        ASSERT_EQ(form->ListView1->ListItems().Count(), 3);
        form->ListView1->setSelectedItem(form->ListView1->ListItems().Item(2));
    }
    std::unique_ptr<Email::MDIForm1> form;
};

// Presses a button of the result panel once it shows, as a user would; counts the panels.
struct PanelAnswer {
    PanelAnswer(Email::MDIForm1 &form, const QString &button)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, &form, button] {
            auto *panel = form.findChild<Email::frmSortOk *>(QStringLiteral("frmSortOk"));
            if (!panel || panel->isHidden() || panel == last)
                return;
            last = panel;
            ++shown;
            // The panel stands where the folder tree stood, its notice in the tooltip colours.
            EXPECT_TRUE(form.TreeView1->isHidden());
            EXPECT_EQ(panel->Label1->text(), QStringLiteral("Ознакомьтесь с результатами Сортировки"));
            if (button == u"Esc") {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(panel, &esc);
            } else {
                panel->findChild<QPushButton *>(button)->click();
            }
        });
        timer.start(10);
    }
    QTimer timer;
    QPointer<QWidget> last;
    int shown = 0;
};

TEST_F(SortCommandTest, AcceptedRunFilesEachMarkedLetterOnce)
{
    const PanelAnswer accept(*form, QStringLiteral("cmdOK"));
    form->Toolbar1_ButtonClick(QStringLiteral("Sort"));
    form->Toolbar1_ButtonClick(QStringLiteral("Sort"));
    EXPECT_EQ(accept.shown, 2);
    EXPECT_FALSE(form->TreeView1->isHidden());
    EXPECT_EQ(rows("SELECT Pack_N, Msg_N FROM PackItems", {"Pack_N", "Msg_N"}), QStringLiteral("1|2"));
    EXPECT_EQ(rows("SELECT [Obj ID], Project, InsArcPrj FROM Projects", {"Obj ID", "Project", "InsArcPrj"}),
              QStringLiteral("1|Проекты\\Alpha|T"));
    EXPECT_EQ(form->ListView1->SelectedItem()->Index(), 2);
}

TEST_F(SortCommandTest, CancelledRunStoresNothingAndOtherFoldersAreLeftAlone)
{
    // "Отмена", then Esc: neither stores anything.
    for (const char *button : {"cmdCancel", "Esc"}) {
        const PanelAnswer cancel(*form, QString::fromLatin1(button));
        form->Toolbar1_ButtonClick(QStringLiteral("Sort"));
        EXPECT_EQ(cancel.shown, 1) << button;
        EXPECT_EQ(count(QStringLiteral("SELECT Msg_N FROM PackItems")), 1) << button;
        EXPECT_EQ(count(QStringLiteral("SELECT [Obj ID] FROM Projects")), 0) << button;
        EXPECT_EQ(form->ListView1->SelectedItem()->Index(), 2) << button;
    }

    // No run, so no panel, in the recycle bin.
    const PanelAnswer none(*form, QStringLiteral("cmdOK"));
    Forms::Node *bin = form->TreeView1->Nodes().Item(QStringLiteral("RecycleBin"));
    form->TreeView1->setSelectedItem(bin);
    form->NodeClick(bin);
    form->Toolbar1_ButtonClick(QStringLiteral("Sort"));
    QApplication::processEvents();
    EXPECT_EQ(none.shown, 0);
}

// Under review, the planned targets alone are bold (the project and the pack cell of each marked
// letter, one of them empty), and the project and pack columns stand at their own widths, which
// they keep after the run.
TEST_F(SortCommandTest, ReviewShowsTheTargetsBoldInColumnsOfTheirOwnWidth)
{
    exec({QStringLiteral("UPDATE Letters SET [Read] = True")});
    form->tbPrj_ButtonClick(QStringLiteral("AllMsg"));  // listed again, read
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Both columns narrowed by the user.
    Forms::ColumnHeaderCollection &columns = form->ListView1->ColumnHeaders();
    columns.Item(2)->setWidth(300);
    columns.Item(9)->setWidth(300);
    QStringList seen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *panel = form->findChild<Email::frmSortOk *>(QStringLiteral("frmSortOk"));
        if (!panel || panel->isHidden() || !seen.isEmpty())
            return;
        QAbstractItemView *view = form->ListView1->currentView();
        for (int row = 0; row < 3; ++row) {
            QString cells;
            for (int c : {0, 1, 2, 8})
                cells += view->model()->index(row, c, view->rootIndex()).data(Qt::FontRole).value<QFont>().bold() ? u'B' : u'-';
            seen << view->model()->index(row, 0, view->rootIndex()).data().toString() + u':' + cells;
        }
        seen << QString::number(qRound(columns.Item(2)->Width())) << QString::number(qRound(columns.Item(9)->Width()));
        panel->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    });
    look.start(10);
    UserInput::press(form->Toolbar1->Buttons().Item(QStringLiteral("Sort"))->widget());
    ASSERT_TRUE(UserInput::waitUntil([&] { return !seen.isEmpty(); }));
    const QString prj = QString::number(qRound(form->List->ColPrjDefwidth));
    const QString pack = QString::number(qRound(form->List->ColPackDefwidth));
    EXPECT_EQ(seen, QStringList({QStringLiteral("other:----"), QStringLiteral("bill:-B-B"), QStringLiteral("ab first:-B-B"), prj, pack}));
    EXPECT_EQ(qRound(columns.Item(9)->Width()), qRound(form->List->ColPackDefwidth));
}

// The result panel covers the folder tree's window for as long as it shows: when the user drags
// the bar above the view under review, it follows the tree's new size.
TEST_F(SortCommandTest, ResultPanelFollowsTheTreeWhenItsWindowIsResized)
{
    form->Show();
    form->resize(1000, 700);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QWidget *tree = form->Folders;
    QStringList seen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *panel = form->findChild<Email::frmSortOk *>(QStringLiteral("frmSortOk"));
        if (!panel || panel->isHidden() || !seen.isEmpty())
            return;
        look.stop();
        const auto covers = [&] {
            return panel->geometry() == QRect(tree->mapTo(panel->parentWidget(), QPoint(0, 0)), tree->size());
        };
        seen << (covers() ? QStringLiteral("covers") : QStringLiteral("apart"));
        const int before = tree->height();
        QWidget *viewBar = form->findChild<QWidget *>(QStringLiteral("viewBar"));
        UserInput::drag(viewBar, viewBar->rect().center(), QPoint(0, -60));
        UserInput::waitUntil([&] { return tree->height() < before && covers(); }, 2000);
        seen << (tree->height() < before ? QStringLiteral("smaller") : QStringLiteral("same"))
             << (covers() ? QStringLiteral("covers") : QStringLiteral("apart"));
        UserInput::press(panel->cmdCancel);
    });
    look.start(10);
    UserInput::press(form->Toolbar1->Buttons().Item(QStringLiteral("Sort"))->widget());
    ASSERT_TRUE(UserInput::waitUntil([&] { return seen.size() == 3 && !form->TreeView1->isHidden(); }, 5000));
    EXPECT_EQ(seen, QStringList({QStringLiteral("covers"), QStringLiteral("smaller"), QStringLiteral("covers")}));
    EXPECT_EQ(count(QStringLiteral("SELECT [Obj ID] FROM Projects")), 0);
}
