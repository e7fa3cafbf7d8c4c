// The stored-letter viewer's openers over a real Email.mdb: the list a viewer builds from its
// settings, the letter put on view by its key, the folder told back (the former folder of a
// recycled letter), and the main window's double click opening the viewer.

#include "Email/MDIForm1.h"
#include "Glimra/MakeGlimra.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Perivo/windows/LetterViewerLogic.h"
#include "Perivo/windows/frmLetter2.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/DataBar.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Forms/TreeView.h"
#include "Platform/Html/HtmlView.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QtTest/QTest>

class LetterViewerTest : public MailDb {
protected:
    void SetUp() override
    {
        MailDb::SetUp();
        exec({R"(INSERT INTO Letters (Subject, MailFolder, DateReceived) VALUES ("in", "Inbox", #1/1/2020#))",
              R"(INSERT INTO Letters (Subject, MailFolder, OldMailFolder, DateReceived) VALUES ("gone", "Recycle", "Sent", #1/2/2020#))",
              R"(INSERT INTO Letters (Subject, MailFolder, DateReceived, Message) VALUES ("sent", "Sent", #1/3/2020#, "Текст"))"});
    }
    int shown = 0;
    LetterViewer::Viewer viewer() { return {{}, {}, [this] { ++shown; }}; }
};

TEST_F(LetterViewerTest, ShowLetter2TellsTheFolderOfTheLetterOnView)
{
    const struct { const char *key, *folderIn; int flags; const char *folderOut; qint32 onView; } cases[] = {
        {"2", "Recycle", Allmsg, "Sent", 2},      // a recycled letter: the folder it was deleted from
        {"3x", "Sent", Allmsg, "Sent", 3},        // the key's leading number
        {"99", "Sent", Allmsg, "Sent", 3},        // not listed: the first letter of the list
        {"1", "sent", Allmsg, "Inbox", 1},        // names are exact: "sent" lists the Inbox
        {"1", "Outbox", Allmsg, "Outbox", 0},     // an empty list keeps the folder passed in
    };
    for (const auto &c : cases) {
        LetterViewer::Viewer v = viewer();
        QString folder = QString::fromUtf8(c.folderIn);
        LetterViewer::ShowLetter2(p, v, QString::fromUtf8(c.key), {}, false, 0, c.flags, folder);
        EXPECT_EQ(folder, QString::fromUtf8(c.folderOut)) << c.key << " " << c.folderIn;
        EXPECT_EQ(v.list.currentKey(), c.onView) << c.key << " " << c.folderIn;
        EXPECT_EQ(v.settings.msgKey, QString::fromUtf8(c.key));
    }
    EXPECT_EQ(shown, 5);
}

TEST_F(LetterViewerTest, ShowLetterListsEveryFolderButTheRecycleBinAndKeepsItsList)
{
    LetterViewer::Viewer v = viewer();
    LetterViewer::ShowLetter(p, v, QStringLiteral("3"));
    EXPECT_EQ(v.list.count(), 2);
    EXPECT_EQ(v.list.currentKey(), 3);
    EXPECT_EQ(v.settings.dbFlags, AllmFolders | NotDeleted);
    // Open: a further call looks the key up in the list built when it loaded.
    QString folder = QStringLiteral("Recycle");
    LetterViewer::ShowLetter2(p, v, QStringLiteral("2"), {}, false, 0, Allmsg, folder);
    EXPECT_EQ(v.list.count(), 2);
    EXPECT_EQ(v.list.currentKey(), 1) << "not in that list: its first letter";
    EXPECT_TRUE(v.list.move(1));
    EXPECT_FALSE(v.list.move(1));
}

TEST_F(LetterViewerTest, DoubleClickOpensTheViewerOnTheLetter)
{
    Email::MDIForm1 form;
    form.runLoad();
    form.prepareFilter();
    form.Form_Activate();
    form.tbPrj_ButtonClick(QStringLiteral("AllMsg"));
    Forms::Node *sent = form.TreeView1->Nodes().Item(QStringLiteral("Sent"));
    form.TreeView1->setSelectedItem(sent);
    form.NodeClick(sent);
    ASSERT_EQ(form.ListView1->ListItems().Count(), 1);
    form.ListView1->setSelectedItem(form.ListView1->ListItems().Item(1));
    form.openLetter();
    PerivoWindows::frmLetter2 &v = PerivoWindows::frmLetter2::instance();
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.txtMsg->toPlainText(), QStringLiteral("Текст"));
    EXPECT_EQ(v.txtSubject->Text(), QStringLiteral("sent"));
    v.runUnload(Forms::vbFormCode);
}

// The viewer opened by a double click on a sent letter wears the folder's icon, and F11 released
// in it, then in its HTML view, maximises it and gives it back its size.
TEST_F(LetterViewerTest, ViewerWearsTheFoldersIconAndF11TogglesItsSize)
{
    // An HTML body: the viewer shows its HTML view.
    exec({R"(INSERT INTO Files (N, type, subtype, filename, [Content-Disposition]) VALUES (3, "text", "html", "", "inline"))"});
    Email::MDIForm1 form;
    form.runLoad();
    form.prepareFilter();
    form.Show();
    form.resize(1100, 700);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Form_Activate();
    form.tbPrj_ButtonClick(QStringLiteral("AllMsg"));
    UserInput::clickRow(form.TreeView1, UserInput::rowWithText(form.TreeView1, QStringLiteral("Отправленные")));
    QAbstractItemView *list = form.ListView1->currentView();
    ASSERT_TRUE(UserInput::waitUntil([&] { return list->model()->rowCount(list->rootIndex()) == 1; }));
    UserInput::doubleClickRow(list, list->model()->index(0, 0, list->rootIndex()));
    PerivoWindows::frmLetter2 &v = PerivoWindows::frmLetter2::instance();
    ASSERT_TRUE(UserInput::waitUntil([&] { return v.isVisible(); }));
    const QImage sent = v.ImlPhotoSmall->iconOf(QStringLiteral("Sent")).pixmap(16).toImage();
    ASSERT_FALSE(v.windowIcon().isNull());
    EXPECT_EQ(v.windowIcon().pixmap(16).toImage(), sent);

    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    v.txtMsg->setFocus();
    UserInput::key(Qt::Key_F11);
    EXPECT_TRUE(UserInput::waitUntil([&] { return v.WindowState() == Forms::vbMaximized; }));
    ASSERT_TRUE(v.SSTab1->isTabVisible(1));
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("Хотите ли вы открыть его?"));
    // The tab is clicked where it is drawn (the themed strip draws the tabs in its own places).
    QTest::mouseClick(v.SSTab1, Qt::LeftButton, {}, MakeGlimra::instance().drawnTabRect(v.SSTab1, 1).center());
    ASSERT_TRUE(UserInput::waitUntil([&] { return v.DHTMLEdit1->isVisible(); }));
    v.DHTMLEdit1->setFocus();
    ASSERT_TRUE(UserInput::waitUntil([&] {
        QWidget *f = QApplication::focusWidget();
        return f && (f == v.DHTMLEdit1 || v.DHTMLEdit1->isAncestorOf(f));
    }));
    UserInput::key(Qt::Key_F11);
    EXPECT_TRUE(UserInput::waitUntil([&] { return v.WindowState() == Forms::vbNormal; }));
    v.runUnload(Forms::vbFormCode);
}

// The viewer opened with Enter on a received letter: sender and recipients share the header's
// first row, the sender's box keeps its width; the date, then the navigator, stand at the
// bottom right on the row of the tab strip, which runs along the tabs' bottom edge. At every
// size no caption is cut and the date row leaves the tabs uncovered.
TEST_F(LetterViewerTest, DateRowAndNavigatorStandOnTheTabStripsRowAndTheSenderBoxKeepsItsWidth)
{
    // A part and an HTML body: every tab of the viewer is there.
    exec({R"(UPDATE Letters SET [From] = "Иван Петров <ivan@example.org>", [To] = "me@example.org" WHERE Subject = "in")",
          R"(INSERT INTO Files (N, type, subtype, filename, [Content-Disposition]) VALUES (1, "application", "pdf", "schet.pdf", "attachment"))",
          R"(INSERT INTO Files (N, type, subtype, filename, [Content-Disposition]) VALUES (1, "text", "html", "", "inline"))"});
    Email::MDIForm1 form;
    form.runLoad();
    form.prepareFilter();
    form.Show();
    form.resize(1100, 700);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Form_Activate();
    form.tbPrj_ButtonClick(QStringLiteral("AllMsg"));
    UserInput::clickRow(form.TreeView1, UserInput::rowWithText(form.TreeView1, QStringLiteral("Входящие")));
    QAbstractItemView *list = form.ListView1->currentView();
    ASSERT_TRUE(UserInput::waitUntil([&] { return list->model()->rowCount(list->rootIndex()) == 1; }));
    UserInput::clickRow(list, list->model()->index(0, 0, list->rootIndex()));
    UserInput::key(Qt::Key_Return);
    PerivoWindows::frmLetter2 &v = PerivoWindows::frmLetter2::instance();
    ASSERT_TRUE(UserInput::waitUntil([&] { return v.isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    ASSERT_EQ(v.txtSubject->Text(), QStringLiteral("in"));
    for (int tab = 0; tab < 5; ++tab)
        EXPECT_TRUE(v.SSTab1->isTabVisible(tab)) << tab;

    const auto px = [](double twips) { return Forms::Twips::toPixelsX(twips); };
    const auto rectIn = [&v](const QWidget *w) { return QRect(w->mapTo(&v, QPoint(0, 0)), w->size()); };
    for (const QSize size : {QSize(), QSize(900, 560), QSize(560, 420)}) {
        if (size.isValid()) {
            v.resize(size);
            ASSERT_TRUE(UserInput::waitUntil([&] { return v.size() == size; }));
            QCoreApplication::processEvents();
        }
        const QRect client = rectIn(v.SSTab1->parentWidget());
        const QRect sender = rectIn(v.txtSender), to = rectIn(v.txtTO), subject = rectIn(v.txtSubject);
        const QRect date = rectIn(v.txtDate), dateLabel = rectIn(v.lblDate), bar = rectIn(v.DataLetters);
        const QRect tabs = rectIn(v.SSTab1), strip = rectIn(v.SSTab1->tabBar());
        const auto at = [&](const char *what) { return testing::Message() << what << " at " << v.width() << "x" << v.height(); };

        EXPECT_NEAR(sender.width(), px(2415), 1) << at("the sender's box keeps its width");
        EXPECT_EQ(sender.top(), to.top()) << at("sender and recipients share a row");
        EXPECT_GT(subject.top(), sender.bottom()) << at("the subject under them");
        EXPECT_NEAR(to.right(), rectIn(v.txtTO->parentWidget()).right() - px(30), 2) << at("the recipients run to the frame's end");

        EXPECT_GT(strip.top(), tabs.center().y()) << at("the tabs along the bottom edge");
        EXPECT_GT(date.top(), subject.bottom() + px(300)) << at("the date is no header row");
        EXPECT_NEAR(date.bottom(), tabs.bottom() - px(30), 2) << at("the date on the tab strip's row");
        EXPECT_GE(date.top(), strip.top() - 2) << at("the date within the strip's height");
        EXPECT_NEAR(bar.right(), client.right() - px(60), 2) << at("the navigator at the right");
        EXPECT_NEAR(bar.left(), date.right() + px(30), 2) << at("the navigator right of the date");
        EXPECT_NEAR(bar.center().y(), date.center().y(), 1) << at("the navigator centred on the date");
        EXPECT_NEAR(dateLabel.right(), date.left() - px(30), 2) << at("the date's caption before it");

        EXPECT_NEAR(v.picSender->width(), 93, 1) << at("the photo box");
        EXPECT_NEAR(v.picSender->height(), 124, 1) << at("the photo box");
        EXPECT_NEAR(tabs.left(), rectIn(v.picSender).right() + px(30), 2) << at("the tabs beside the photo");

        for (const Forms::Label *l : {v.lblSender, v.lblTO, v.lblSubject, v.lblDate})
            EXPECT_LE(l->sizeHint().width(), l->width()) << at(l->text().toUtf8().constData());
        int lastTab = -1;
        for (int i = 0; i < v.SSTab1->count(); ++i)
            if (v.SSTab1->isTabVisible(i))
                lastTab = i;
        ASSERT_GE(lastTab, 0);
        if (v.width() >= 640)
            EXPECT_LT(tabs.left() + MakeGlimra::instance().drawnTabRect(v.SSTab1, lastTab).right(), dateLabel.left())
                << at("the date row leaves the tabs uncovered");
    }
    v.runUnload(Forms::vbFormCode);
}
