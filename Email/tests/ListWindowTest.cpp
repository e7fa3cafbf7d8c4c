// The folder tree and the letter list over letters the library stored: the six nodes, a
// folder's letters newest first with their columns and read marks, the item-to-record contract
// of the letter view, the recycle bin's packs before its letters, the packs node and one
// pack's letters.

#include "Email/tests/ListFixture.h"
#include "Email/EmailClose.h"
#include "Platform/Forms/Animation.h"
#include "tests/support/UserInput.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Twips.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMovie>
#include <QtTest/QTest>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

// Runs the main mail window against four stored letters and checks what the tree, the letter list
// and the letter view show after a click or key press. The fixture's SetUp stores the letters
// first; a test then adds any packs or deletions it needs and calls openWindow, and tests that
// change rows afterwards select the folder again to reload the list. The letter keys a, b, c and s
// link the stored rows to keyOnView, which tells which letter the view holds. Rows, nodes and
// columns count from 1 in the Forms collections, but from 0 in Qt's own views and lists.
class ListWindowTest : public ListFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since store and exec below need what it prepares.
        ListFixture::SetUp();
        // The last argument orders the letters: the higher it is, the nearer the top of a folder's
        // list, so the inbox reads c, b, a.
        a = store(plain("первое"), "Inbox", 1);
        b = store(withAttachment("второе"), "Inbox", 2);
        c = store(plain("третье", "Carl <carl@example.org>"), "Inbox", 3);
        s = store(plain("отправлено"), "Sent", 4);
        // Only b is marked read, which makes it the one row expected without bold type. It is also
        // the one with an attachment, so a single row differs in both respects.
        exec({QStringLiteral("UPDATE Letters SET [Read]=True WHERE [key]=%1").arg(b)});
    }
    qint32 a = 0, b = 0, c = 0, s = 0;
};

TEST_F(ListWindowTest, TreeHasSixFixedNodesAndItsClickSetsTheDateColumn)
{
    openWindow();
    Forms::NodeCollection &nodes = form->Folders->TreeView1->Nodes();
    ASSERT_EQ(nodes.Count(), 6);
    const QStringList texts = {QStringLiteral("Входящие"), QStringLiteral("Исходящие"), QStringLiteral("Отправленные"),
                               QStringLiteral("Удалённые"), QStringLiteral("Черновики"), QStringLiteral("Пачки")};
    const QStringList images = {QStringLiteral("Inbox"), QStringLiteral("Outbox"), QStringLiteral("Sent"),
                                QStringLiteral("RecycleBin"), QStringLiteral("Черновики"), QStringLiteral("Пачки")};
    // Nodes count from 1 and the expected lists from 0, hence i - 1. The images double as lookup
    // keys: the loop below picks folders by image name, not by caption.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(nodes.Item(i)->Text(), texts[i - 1]);
        EXPECT_EQ(nodes.Item(i)->Image(), images[i - 1]);
        EXPECT_EQ(nodes.Item(i)->SelectedImage(), images[i - 1]);
        EXPECT_TRUE(form->Folders->ImageList1->Exists(images[i - 1]));
    }
    EXPECT_EQ(form->TreeView1->SelectedItem(), nodes.Item(1)) << "the first activation shows the inbox";
    Forms::ColumnHeaderCollection &cols = form->ListView1->ColumnHeaders();
    struct Case { const char *image, *title; };
    // The fifth column is a date whose title depends on the folder: sent date for Inbox and Sent,
    // written date for the others. The strings are UTF-8 literals because some image names are
    // Cyrillic, so they go through fromUtf8.
    for (const Case &k : {Case{"Inbox", "Отправлено"}, Case{"Outbox", "Написано"}, Case{"Sent", "Отправлено"},
                          Case{"RecycleBin", "Написано"}, Case{"Черновики", "Написано"}}) {
        selectFolder(QString::fromUtf8(k.image));
        EXPECT_EQ(cols.Item(5)->Text(), QString::fromUtf8(k.title)) << k.image;
    }
    // The title expected here is the one the last case, the drafts node, left behind. If the cases
    // ended on Inbox, the kept title would be the sent date instead.
    selectFolder(QStringLiteral("Пачки"));
    EXPECT_EQ(cols.Item(5)->Text(), QStringLiteral("Написано")) << "the packs node keeps the title";
    EXPECT_EQ(cols.Item(1)->Text(), QStringLiteral("Имя пачки"));
}

TEST_F(ListWindowTest, FolderListsItsLettersNewestFirstAndItemIOfNIsRecordNMinusI)
{
    openWindow();
    EXPECT_EQ(column(1), QStringList({QStringLiteral("третье"), QStringLiteral("второе"), QStringLiteral("первое")}));
    EXPECT_EQ(column(3), QStringList({QStringLiteral("Carl <carl@example.org>"), QStringLiteral("bob@example.org"),
                                      QStringLiteral("Ann <ann@example.org>")}));
    EXPECT_EQ(column(8), QStringList({QString(), QStringLiteral("+"), QString()})) << "attachment mark";
    // Column 8 of the Forms collection is section 7 of the Qt header. Its place on screen differs
    // from its number, so code that addresses columns by number still uses 8 for it.
    EXPECT_EQ(form->ListView1->reportView()->header()->visualIndex(7), 0) << "shown leftmost";
    EXPECT_EQ(column(7), QStringList(3, QStringLiteral("me@example.org")));
    Forms::ListItemCollection &items = form->ListView1->ListItems();
    EXPECT_TRUE(items.Item(1)->Bold());
    EXPECT_FALSE(items.Item(2)->Bold()) << "read";
    EXPECT_TRUE(items.Item(3)->Bold());
    EXPECT_EQ(items.Item(1)->Icon(), QStringLiteral("Inbox"));
    // The list's Tag holds the number of pack rows, as text; an ordinary folder has none.
    EXPECT_EQ(form->ListView1->Tag().toString(), QStringLiteral("0"));
    EXPECT_EQ(form->statusText(), QStringLiteral("Всего сообщений: 3 (Все сообщения)"));
    // Keys in row order: row 1 must bring up c, row 2 b and row 3 a, both in the view and through
    // letterKey.
    const qint32 keys[] = {c, b, a};
    for (int i = 1; i <= 3; ++i) {
        click(i);
        EXPECT_EQ(keyOnView(), keys[i - 1]) << i;
        EXPECT_EQ(form->List->letterKey(items.Item(i)), keys[i - 1]);
    }
    // The loop's last click was on row 3, so the marker holds a and not one of the letters passed
    // on the way.
    EXPECT_EQ(form->marker.key(), a) << "the letter on view waits to be marked read";
    // isVisibleTo asks whether the button would show if its window did, so the check holds even
    // when the main window is not on screen.
    EXPECT_FALSE(form->Text->cmdDel[1]->isVisibleTo(form->Text)) << "one letter: no navigator";
    EXPECT_EQ(form->Text->lblDataSent->ToolTipText(), QStringLiteral("Дата отправки"));
    selectFolder(QStringLiteral("Sent"));
    EXPECT_EQ(column(1), QStringList({QStringLiteral("отправлено")}));
    EXPECT_EQ(keyOnView(), s);
    // No message box or dialog may have come up during the whole walk.
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

TEST_F(ListWindowTest, RecycleBinListsItsPacksFirstAndAClickOnALetterUndoesThePacksSource)
{
    // Pack 7 is deleted and pack 8 is live, so only pack 7 may appear in the bin.
    exec({R"(INSERT INTO Packs (N, Name, Deleted) VALUES (7, "Старая", True))",
          R"(INSERT INTO Packs (N, Name) VALUES (8, "Живая"))"});
    ASSERT_GT(p.DeleteLetter2(a, {}, false, 0, 0), -1);
    p.DeleteLetter2(c, {}, false, 0, 0);
    // Letter a is now reachable twice: through pack 7 in row 1, and as a deleted letter in its own
    // row 3.
    exec({QStringLiteral("INSERT INTO PackItems (Pack_N, Msg_N) VALUES (7, %1)").arg(a)});
    openWindow();
    form->tbPrj_ButtonClick(QStringLiteral("HidePackItems"));
    selectFolder(QStringLiteral("RecycleBin"));
    ASSERT_EQ(column(1), QStringList({QStringLiteral("Старая"), QStringLiteral("третье"), QStringLiteral("первое")}));
    // Tag counts one pack here, while the status text below counts all three rows: one pack and
    // two letters.
    EXPECT_EQ(form->ListView1->Tag().toString(), QStringLiteral("1")) << "only the packs are counted";
    Forms::ListItemCollection &items = form->ListView1->ListItems();
    EXPECT_EQ(items.Item(1)->Icon(), QStringLiteral("Pack"));
    // A pack row carries the pack's number in its Tag.
    EXPECT_EQ(items.Item(1)->Tag().toInt(), 7);
    EXPECT_EQ(items.Item(2)->Icon(), QStringLiteral("Inbox")) << "the folder the letter came from";
    EXPECT_EQ(form->ListView1->SelectedItem(), items.Item(1));
    EXPECT_EQ(keyOnView(), a) << "the pack's deleted letter is on view";
    // The pack row put the pack's letters behind the view; a click on a letter row has to switch
    // back to the folder's letters. Row 2 is c, which is not in the pack, so this step fails if
    // the pack's source is still in use.
    click(2);
    EXPECT_EQ(keyOnView(), c);
    click(3);
    EXPECT_EQ(keyOnView(), a);
    // A pack row has no letter key of its own, and letterKey reports that as 0.
    EXPECT_EQ(form->List->letterKey(items.Item(1)), 0);
    EXPECT_EQ(form->statusText(), QStringLiteral("Всего сообщений: 3 (Все сообщения)")) << "every row, the pack's too";
}

TEST_F(ListWindowTest, PacksNodeNumbersItsPacksAndShiftEnterListsOnePacksLetters)
{
    openWindow();
    selectFolder(QStringLiteral("Пачки"));
    EXPECT_EQ(form->ListView1->ListItems().Count(), 0);
    EXPECT_EQ(form->ListView1->Tag().toString(), QStringLiteral("0"));
    EXPECT_EQ(keyOnView(), 0) << "no pack: the view holds no letter";

    // The packs are added while the node is already selected, so the node is selected again below
    // to reload the list. Pack 1 gets b and then c; pack 2 stays empty.
    exec({R"(INSERT INTO Packs (N, Name) VALUES (1, "Счета"))", R"(INSERT INTO Packs (N, Name) VALUES (2, "Акты"))",
          QStringLiteral("INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, %1)").arg(b),
          QStringLiteral("INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, %1)").arg(c)});
    selectFolder(QStringLiteral("Пачки"));
    ASSERT_EQ(column(1), QStringList({QStringLiteral("Акты"), QStringLiteral("Счета")})) << "newest pack first";
    // These are row numbers, not pack numbers: row 1 shows "1" although it is pack 2. The column
    // that marks attachments in a letter folder serves as the number column here.
    EXPECT_EQ(column(8), QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(form->ListView1->ColumnHeaders().Item(8)->Text(), QStringLiteral("№"));
    EXPECT_EQ(form->ListView1->Tag().toString(), QStringLiteral("2"));
    // Row 2 is pack 1. The view opens on b, whereas the list of the same pack's letters further
    // down starts with c, the newest.
    click(2);
    EXPECT_EQ(keyOnView(), b) << "the pack's first letter";
    EXPECT_TRUE(form->Text->cmdDel[1]->isVisibleTo(form->Text)) << "a pack's letters are stepped through";
    int enter = 13;
    // Key code 13 is Enter and the second argument holds the modifier bits: 1 for Shift, 2 for
    // Ctrl, 3 for both.
    form->List->ListView1_KeyDown(enter, 1);
    EXPECT_EQ(form->List->PackNumber, 1);
    ASSERT_EQ(column(1), QStringList({QStringLiteral("третье"), QStringLiteral("второе")}));
    click(2);
    EXPECT_EQ(keyOnView(), b);
    EXPECT_EQ(form->Caption(), QStringLiteral("Почта [пачка \"Счета\"]"));
    // Listing a pack's letters leaves the first column's heading as it was for the packs.
    EXPECT_EQ(form->ListView1->ColumnHeaders().Item(1)->Text(), QStringLiteral("Имя пачки"));

    // Refreshing leaves the single pack and returns to the list of packs, with row 2, the pack
    // just left, selected again.
    form->refreshList();
    EXPECT_EQ(form->List->PackNumber, 0) << "a tree click leaves the pack";
    EXPECT_EQ(form->ListView1->SelectedItem()->Index(), 2) << "the remembered pack";
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

// A second, slow click on the letter already selected opens no editor over its subject: the list
// stores no subject typed there.
TEST_F(ListWindowTest, ASecondClickOnTheSelectedLetterEditsNothing)
{
    openWindow();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTreeView *view = form->ListView1->reportView();
    const QPoint row = view->visualRect(view->model()->index(0, 0)).center();
    UserInput::click(view->viewport(), row);
    // Waiting longer than the double-click interval keeps the two clicks separate, since a double
    // click would test something else.
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    UserInput::click(view->viewport(), row);
    // Qt delays editing on a click in a selected item by the double-click interval, so an editor
    // that was going to open would be there after this wait.
    QTest::qWait(QApplication::doubleClickInterval() + 300);
    const QLineEdit *editor = view->findChild<QLineEdit *>();
    // Passes both when no editor was ever created and when one exists but is hidden.
    EXPECT_FALSE(editor && editor->isVisible());
    EXPECT_EQ(column(1).value(0), QStringLiteral("третье"));
}

TEST_F(ListWindowTest, RenumberingWritesRunningNumbersIntoOneColumn)
{
    openWindow();
    // The second argument is the column to fill, counted from 1. Column 6 is overwritten from top
    // to bottom, and the checks below guard the row count and a neighbouring column.
    Email::frmList::RenumLvwItems(*form->ListView1, 6);
    EXPECT_EQ(column(6), QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(column(1).size(), 3);
    EXPECT_EQ(column(8), QStringList({QString(), QStringLiteral("+"), QString()})) << "other columns stay";
}

TEST_F(ListWindowTest, ChildWindowsStandTreeLeftListRightViewBelow)
{
    openWindow();
    form->resize(900, 700);
    form->show();
    QCoreApplication::processEvents();
    const QRect tree = form->Folders->geometry(), list = form->List->geometry(), view = form->Text->geometry();
    EXPECT_EQ(tree.left(), 0);
    // QRect::right() is the last pixel inside the rectangle, so + 1 means the list starts directly
    // beside the tree, with neither gap nor overlap. The same holds for bottom() below.
    EXPECT_EQ(list.left(), tree.right() + 1);
    EXPECT_EQ(list.top(), tree.top());
    EXPECT_EQ(list.height(), tree.height());
    EXPECT_EQ(view.top(), tree.bottom() + 1);
    EXPECT_EQ(view.width(), form->client()->width());
    EXPECT_GT(view.height(), 0);
    form->hide();
}

// The tree and the upper row start 2000 twips wide and high; the user drags the bar between
// tree and list and the bar above the view, and resizes of the window keep what the user set:
// the list takes the width the tree leaves, the view the height below the upper row.
TEST_F(ListWindowTest, TheSplitTheUserDragsIsKeptAcrossResizes)
{
    openWindow();
    form->resize(900, 700);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QWidget *client = form->client();
    // Reads the geometry afresh on each call, so it can run after every drag or resize. The tree's
    // width and the upper row's height are given; the other sizes must follow from them and the
    // client area.
    const auto check = [&](int treeWidth, int upper, const char *when) {
        const QRect tree = form->Folders->geometry(), list = form->List->geometry(), view = form->Text->geometry();
        EXPECT_EQ(tree.width(), treeWidth) << when;
        EXPECT_EQ(tree.height(), upper) << when;
        EXPECT_EQ(list.height(), upper) << when;
        EXPECT_EQ(list.left(), tree.right() + 1) << when;
        EXPECT_EQ(list.right(), client->width() - 1) << when;
        EXPECT_EQ(view.top(), tree.bottom() + 1) << when;
        EXPECT_EQ(view.width(), client->width()) << when;
        EXPECT_EQ(view.bottom() + 1, form->StatusBar1->geometry().top()) << when;
        EXPECT_EQ(form->ListView1->height(), form->List->height()) << when << ": the list fills its window";
    };
    // A twip is 1/1440 inch, so 2000 twips come to about 133 pixels at 96 dpi.
    const int upper = Forms::Twips::toPixelsY(2000);
    // The tree may load wider than 2000 twips, so later widths are measured from the actual
    // starting width.
    const int treeWidth = form->Folders->width();
    EXPECT_GE(treeWidth, Forms::Twips::toPixelsX(2000));
    check(treeWidth, upper, "loaded");

    QWidget *treeBar = client->findChild<QWidget *>(QStringLiteral("treeBar"));
    QWidget *viewBar = client->findChild<QWidget *>(QStringLiteral("viewBar"));
    // Both bars are looked up by object name and used without further checks, so the test stops
    // here if either is absent.
    ASSERT_TRUE(treeBar && viewBar);
    EXPECT_EQ(treeBar->cursor().shape(), Qt::SplitHCursor);
    UserInput::drag(treeBar, treeBar->rect().center(), QPoint(70, 0));
    check(treeWidth + 70, upper, "the tree widened");
    UserInput::drag(viewBar, QPoint(viewBar->width() / 2, viewBar->height() / 2), QPoint(0, 90));
    check(treeWidth + 70, upper + 90, "the upper row heightened");

    // The sizes both grow and shrink the window. Even the smallest, 760 by 600, has room for the
    // dragged split: at 96 dpi the upper row is about 133 + 90 = 223 pixels high.
    for (const QSize size : {QSize(1000, 760), QSize(760, 600), QSize(900, 700)}) {
        form->resize(size);
        QCoreApplication::processEvents();
        check(treeWidth + 70, upper + 90, "resized");
    }
    // A bar dragged beyond the window's edge leaves the other side some room.
    UserInput::drag(viewBar, QPoint(viewBar->width() / 2, viewBar->height() / 2), QPoint(0, 2000));
    // The 2000-pixel drag is longer than the window is high, so the bar has to stop early with
    // both parts still on screen.
    EXPECT_GT(form->Text->height(), 0);
    EXPECT_LT(form->Folders->height(), client->height());
    form->hide();
}

// Closing the main window: while the about window says "Сжатие базы...", the clip of the
// program folder plays in it.
TEST_F(ListWindowTest, TheCloseShowsTheProgramFoldersClipWhileItCompacts)
{
    // The clip has to lie beside the test executable; without it the playback checks below could
    // not pass.
    ASSERT_TRUE(QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Compress.avi")));
    openWindow();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Samples the about window at the moment its title changes, because that state is passing and
    // cannot be read once close() has returned.
    struct Watch : QObject {
        bool seen = false, shown = false, playing = false;
        int frames = 0;
        // Installed on the application, the filter sees events of all its widgets, so it matches
        // both object name and title. Returning false lets each event continue to its receiver.
        bool eventFilter(QObject *o, QEvent *e) override
        {
            auto *w = qobject_cast<QWidget *>(o);
            if (e->type() == QEvent::WindowTitleChange && w && w->objectName() == u"frmAbout" &&
                w->windowTitle() == u"Сжатие базы...") {
                seen = true;
                if (auto *clip = w->findChild<Forms::Animation *>(QStringLiteral("Animation1"))) {
                    shown = clip->isVisible();
                    playing = clip->isPlaying();
                    // A clip with no movie counts as 0 frames, which fails the later check for
                    // more than one.
                    frames = clip->movie() ? clip->movie()->frameCount() : 0;
                }
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    // The filter is removed right after this call, so the title change has to happen while close()
    // is still running.
    form->close();
    qApp->removeEventFilter(&watch);
    EXPECT_TRUE(watch.seen);
    EXPECT_TRUE(watch.shown);
    EXPECT_TRUE(watch.playing);
    EXPECT_GT(watch.frames, 1);
    EXPECT_NE(form->closeOutcome, int(EmailClose::Outcome::Failed));
}

TEST_F(ListWindowTest, EnterOnAPackOpensThePackWindowOnThatPack)
{
    exec({R"(INSERT INTO Packs (N, Name) VALUES (4, "Счета"))", R"(INSERT INTO Packs (N, Name) VALUES (9, "Акты"))"});
    openWindow();
    selectFolder(QStringLiteral("Пачки"));
    // With the newest pack first, row 1 is pack 9 and row 2 is pack 4, the number expected in the
    // dialog's arguments.
    click(2);
    // The answer is set up before the key press, so that it is ready when the pack window is asked
    // for.
    TestEnv::boxes().answerDialog(QStringLiteral("frmPack"), {});
    int enter = 13;
    form->List->ListView1_KeyDown(enter, 0);
    // A reference to the live record of shown boxes: dialogs opened later would appear in it,
    // which is why its size is saved before the remaining key presses.
    const auto &shown = TestEnv::boxes().shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().prompt, QStringLiteral("frmPack"));
    EXPECT_EQ(shown.back().arguments.value(QStringLiteral("PackNumber")).toInt(), 4);
    EXPECT_FALSE(shown.back().arguments.value(QStringLiteral("ShowDeleted")).toBool());
    // Shown over the main window, centred on it.
    EXPECT_EQ(shown.back().arguments.value(QStringLiteral("ParentForm")).value<QObject *>(), form.get());
    // Ctrl+Shift+Enter and Shift+Enter on a letter do nothing.
    const size_t before = shown.size();
    // A pack is still selected here; the next press, with Shift alone, happens on a letter in the
    // inbox. Neither may open a dialog or enter a pack.
    form->List->ListView1_KeyDown(enter, 3);
    selectFolder(QStringLiteral("Inbox"));
    form->List->ListView1_KeyDown(enter, 1);
    EXPECT_EQ(TestEnv::boxes().shown().size(), before);
    EXPECT_EQ(form->List->PackNumber, 0);
}

TEST_F(ListWindowTest, F11InTheTreeOrTheListTogglesTheMainWindowAndGoesNoFurther)
{
    openWindow();
    form->show();
    // The list type is spelled out because the two windows have different classes and are handled
    // through their common base.
    for (Forms::Form *child : std::initializer_list<Forms::Form *>{form->Folders, form->List}) {
        const int before = form->WindowState();
        // Key code 122 is F11. The handler takes the key by reference and sets it to 0 to stop
        // further handling, so it has to be set again before the second press.
        int key = 122;
        emit child->KeyUp(key, 0);
        EXPECT_EQ(key, 0) << "consumed";
        EXPECT_NE(form->WindowState(), before);
        key = 122;
        emit child->KeyUp(key, 0);
        // The second press restores the state, so the next child window starts from the same one.
        EXPECT_EQ(form->WindowState(), before);
    }
    form->hide();
}
