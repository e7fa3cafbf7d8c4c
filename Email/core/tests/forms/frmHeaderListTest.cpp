// The POP3 session window driven through its controls against the POP3 server on loopback.

#include "Glimra/MakeGlimra.h"
#include "Lomdex/cAddressbook.h"
#include "Email/core/frmHeaderList.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Email/core/tests/Pop3TestServer.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Core/WinPath.h"

#include "tests/support/UserInput.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QtTest/QTest>
#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeView>
#include "Platform/Socket/Winsock.h"

class frmHeaderList_ : public MailDb {
protected:
    // The session of the window pointed at the test server's box.
    static void pointAt(frmHeaderList &form, const Pop3Server &server)
    {
        Pop3Session &s = form.session();
        s.User = QStringLiteral("box");
        s.Password = QStringLiteral("пароль1");
        s.POPserver = QStringLiteral("127.0.0.1");
        s.POPport = server.port();
        s.setReplyTimeout(10000);
    }
};

TEST_F(frmHeaderList_, ListsMarksAndExecutesThenUnloadsAfterQuit)
{
    Pop3Server server({simpleLetter(1), simpleLetter(2), simpleLetter(3)});
    ASSERT_TRUE(server.ready());
    Winsock sock;
    frmHeaderList form(p, sock);
    Pop3Session &s = form.session();
    s.User = QStringLiteral("box");
    s.Password = QStringLiteral("пароль1");
    s.POPserver = QStringLiteral("127.0.0.1");
    s.POPport = server.port();
    s.strEmail = QStringLiteral("box@example.org");
    s.strBoxName = QStringLiteral("Рабочий");
    s.setReplyTimeout(10000);
    form.runLoad();
    ASSERT_TRUE(form.Loaded());
    form.Form_Activate();
    EXPECT_EQ(form.Caption(), QStringLiteral("Список писем в ящике Рабочий"));
    ASSERT_EQ(form.ListView1->ListItems().Count(), 3);
    EXPECT_EQ(form.ListView1->ListItems().Item(2)->Text(), QStringLiteral("letter 2"));
    EXPECT_EQ(form.ListView1->ListItems().Item(2)->SubItems(5), QStringLiteral("2"));
    EXPECT_TRUE(form.cmdOK->isEnabled());
    EXPECT_EQ(form.cmdCancel->Caption(), QStringLiteral("Пропуск"));
    EXPECT_TRUE(form.cmdFirst->isHidden()) << "one page only";
    EXPECT_FALSE(form.statusError);

    form.ToggleMark(2, 5);  // keep message 2 on the server
    form.ToggleMark(3, 4);  // delete message 3 unread
    form.Form_Activate();   // a later activation starts nothing
    form.cmdOK->click();
    EXPECT_EQ(server.deleted(), QStringLiteral("1 3"));
    EXPECT_EQ(rows("SELECT Subject FROM Letters ORDER BY key", {"Subject"}), QStringLiteral("letter 2;letter 1"));
    EXPECT_FALSE(form.Loaded());
}

TEST_F(frmHeaderList_, RefusedLoginShowsErrorStatusAndLeavesTheWindowOpen)
{
    Pop3Server server({simpleLetter(1)});
    ASSERT_TRUE(server.ready());
    Winsock sock;
    frmHeaderList form(p, sock);
    Pop3Session &s = form.session();
    s.User = QStringLiteral("nobody");
    s.Password = QStringLiteral("x");
    s.POPserver = QStringLiteral("127.0.0.1");
    s.POPport = server.port();
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("-ERR"));
    form.Form_Activate();
    EXPECT_TRUE(form.statusError);
    EXPECT_FALSE(form.StatusBar1->Panels().Item(1)->Picture().isNull()) << "the \"Error\" picture";
    EXPECT_EQ(form.StatusBar1->Panels().Item(1)->Text(), QStringLiteral("Ошибка при передаче пароля"));
    EXPECT_FALSE(form.cmdOK->isEnabled());
    EXPECT_EQ(form.ListView1->ListItems().Count(), 0);
}

// A row reads number, marks, subject; a left click on a mark toggles it, a click elsewhere or
// below the last row changes nothing; the code-page menu reads the row again from its raw text;
// F11 toggles the window's size.
TEST_F(frmHeaderList_, ColumnsMarksByMouseCodePagesAndF11)
{
    // "Привет" in KOI8-R, read as windows-1251 by the parser.
    const QByteArray koi = "\xf0\xd2\xc9\xd7\xc5\xd4";
    Pop3Server server({"From: a@example.org\r\nSubject: " + koi + "\r\n\r\nx\r\n", simpleLetter(2)});
    ASSERT_TRUE(server.ready());
    Winsock sock;
    frmHeaderList form(p, sock);
    pointAt(form, server);
    form.Show();
    form.Form_Activate();
    ASSERT_EQ(form.ListView1->ListItems().Count(), 2);

    QHeaderView *header = form.ListView1->reportView()->header();
    QStringList order;
    for (int visual = 0; visual < header->count(); ++visual)
        order << form.ListView1->ColumnHeaders().Item(header->logicalIndex(visual) + 1)->Text();
    EXPECT_EQ(order.join(u','), QStringLiteral("№,Получить,Удалить,Тема,От,Размер,Oтправлено"));
    EXPECT_EQ(form.cmdFirst->toolTip(), QStringLiteral("Первая страница"));
    EXPECT_EQ(form.cmdLast->toolTip(), QStringLiteral("Последняя страница"));
    // The paging buttons show pictures, and no header is cut.
    for (Forms::CommandButton *b : {form.cmdFirst, form.cmdPrev, form.cmdNext, form.cmdLast}) {
        EXPECT_TRUE(b->text().isEmpty()) << b->objectName().toStdString();
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
    }
    for (int logical = 0; logical < header->count(); ++logical)
        EXPECT_GE(header->sectionSize(logical), header->sectionSizeHint(logical))
            << form.ListView1->ColumnHeaders().Item(logical + 1)->Text().toStdString();

    Forms::ListItem *row2 = form.ListView1->ListItems().Item(2);
    auto clickAt = [&](int subItem, int row, int dy = 0) {
        const QRect r = form.ListView1->SubItemRect(form.ListView1->ListItems().Item(row), subItem);
        form.ListView1_MouseUp(1, 0, Forms::Twips::fromPixelsX(r.center().x()), Forms::Twips::fromPixelsY(r.center().y() + dy));
    };
    const struct {
        int subItem, row, dy;
        const char *receive, *remove;
    } clicks[] = {
        {3, 2, 0, "UnCheck", "Check"},              // "Получить"
        {4, 2, 0, "UnCheck", "UnCheck"},            // "Удалить"
        {0, 2, 0, "UnCheck", "UnCheck"},            // the subject: no mark
        {3, 2, 400, "UnCheck", "UnCheck"},          // below the last row
    };
    for (const auto &c : clicks) {
        clickAt(c.subItem, c.row, c.dy);
        EXPECT_EQ(row2->SubItemReportIcon(3), QLatin1String(c.receive)) << c.subItem << c.dy;
        EXPECT_EQ(row2->SubItemReportIcon(4), QLatin1String(c.remove)) << c.subItem << c.dy;
    }

    Forms::ListItem *row1 = form.ListView1->ListItems().Item(1);
    form.ListView1->setSelectedItem(row1);
    const QString raw = row1->Text();
    form.mnuPopCPKoi->action()->trigger();
    EXPECT_EQ(row1->Text(), QStringLiteral("Привет"));
    form.mnuPopCPWin->action()->trigger();
    EXPECT_EQ(row1->Text(), raw);

    const int before = form.WindowState();
    for (int i = 0; i < 2; ++i) {
        int key = 122;
        form.Form_KeyDown(key, 0);
        EXPECT_EQ(key, 0) << "F11 is consumed";
        EXPECT_EQ(form.WindowState(), i == 0 ? Forms::vbMaximized : before);
    }
    form.runUnload(Forms::vbFormControlMenu);
}

// The card shows the sender as the address book knows him; an unknown sender's row is red and
// is the only one "? x" marks for deletion.
TEST_F(frmHeaderList_, SenderCardAndUnknownSendersForDeletion)
{
    cAddressbook book;
    const QString abPath = book.GetDatabasename();
    book.CorrectDB(abPath);
    {
        Dao::Database ab = Dao::DBEngine::OpenDatabase(abPath);
        ab.Execute(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES ('Иван Петров')"));
        ab.Execute(QStringLiteral("INSERT INTO Organizations (Organization, [Parent ID]) VALUES ('Рога', 0)"));
        ab.Execute(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES ('sender1@example.org', 2)"));
        ab.Execute(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES ('sender3@example.org', 2)"));
        ab.Execute(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID], OwnerType) VALUES (1, 1, 0)"));
        ab.Execute(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID], OwnerType) VALUES (2, 1, 1)"));
        ab.Close();
    }
    Pop3Server server({simpleLetter(1), simpleLetter(2), simpleLetter(3)});
    ASSERT_TRUE(server.ready());
    Winsock sock;
    frmHeaderList form(p, sock);
    pointAt(form, server);
    form.runLoad();
    form.Form_Activate();
    ASSERT_EQ(form.ListView1->ListItems().Count(), 3);
    for (int row = 1; row <= 3; ++row) {
        Forms::ListItem *it = form.ListView1->ListItems().Item(row);
        EXPECT_EQ(it->SubItemTag(5).toInt(), row == 2 ? -1 : 0) << row;
        EXPECT_EQ(it->ForeColor(), row == 2 ? 255 : -1) << row;
        form.ToggleMark(row, 5);  // keep every letter on the server
    }

    // Esc in the window is "? x": the session goes on.
    int cleared = 0;
    form.clearMainStatusPicture = [&] { ++cleared; };
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    UserInput::key(Qt::Key_Escape);
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(form.Loaded());
    EXPECT_EQ(form.cmdCancel->Caption(), QStringLiteral("Пропуск"));
    for (int row = 1; row <= 3; ++row) {
        Forms::ListItem *it = form.ListView1->ListItems().Item(row);
        EXPECT_EQ(it->SubItemReportIcon(3), row == 2 ? QStringLiteral("UnCheck") : QStringLiteral("Check")) << row;
        EXPECT_EQ(it->SubItemReportIcon(4), row == 2 ? QStringLiteral("Check") : QStringLiteral("UnCheck")) << row;
    }

    const struct {
        int row;
        const char *name, *org;
        bool noPhoto;
    } cards[] = {{1, "Иван Петров", "", true}, {3, "", "Рога", false}, {2, "", "", false}};
    for (const auto &c : cards) {
        form.ListView1_ItemClick(form.ListView1->ListItems().Item(c.row));
        EXPECT_EQ(form.lblName->Caption(), QString::fromUtf8(c.name)) << c.row;
        EXPECT_EQ(form.lblOrg->Caption(), QString::fromUtf8(c.org)) << c.row;
        EXPECT_EQ(!form.lblNoPhoto->isHidden(), c.noPhoto) << c.row;
    }
}

// A sender known as an employee with a photo: the card shows the photo, the name, the job title
// and the organisation under its line.
TEST_F(frmHeaderList_, AnEmployeesCardShowsThePhotoTheJobAndTheOrganisation)
{
    cAddressbook book;
    const QString abPath = book.GetDatabasename();
    book.CorrectDB(abPath);
    QImage face(40, 50, QImage::Format_RGB32);
    face.fill(Qt::darkGreen);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    face.save(&buffer, "BMP");
    {
        Dao::Database ab = Dao::DBEngine::OpenDatabase(abPath);
        ab.Execute(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES ('Анна Сидорова')"));
        ab.Execute(QStringLiteral("INSERT INTO Organizations (Organization, [Parent ID]) VALUES ('Рога', 0)"));
        ab.Execute(QStringLiteral("INSERT INTO Organizations (Organization, [Parent ID]) VALUES ('Отдел', 1)"));
        ab.Execute(QStringLiteral("INSERT INTO JobTitles (JobTitle, [Organization ID]) VALUES ('Инженер', 2)"));
        ab.Execute(QStringLiteral("INSERT INTO Employees ([Job ID], [Personal ID]) VALUES (1, 1)"));
        Dao::Recordset rs = ab.OpenRecordset(QStringLiteral("Photo"), Dao::dbOpenTable);
        rs.AddNew();
        rs.setValue(QStringLiteral("Personal ID"), 1);
        rs.setValue(QStringLiteral("Photo"), bmp);
        rs.Update();
        rs.Close();
        ab.Execute(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES ('sender1@example.org', 2)"));
        ab.Execute(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID], OwnerType) VALUES (1, 1, 4)"));
        ab.Close();
    }
    Pop3Server server({simpleLetter(1), simpleLetter(2)});
    ASSERT_TRUE(server.ready());
    Winsock sock;
    frmHeaderList form(p, sock);
    pointAt(form, server);
    form.runLoad();
    form.Form_Activate();
    ASSERT_EQ(form.ListView1->ListItems().Count(), 2);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTreeView *rows = form.ListView1->reportView();
    UserInput::clickRow(rows, UserInput::rowWithText(rows, QStringLiteral("letter 1")));
    EXPECT_FALSE(form.ScaledPhoto->Picture().isNull());
    EXPECT_EQ(form.lblName->Caption(), QStringLiteral("Анна Сидорова"));
    EXPECT_EQ(form.lblJobTitle->Caption(), QStringLiteral("Инженер"));
    EXPECT_EQ(form.lblOrg->Caption(), QStringLiteral("Рога"));
    EXPECT_TRUE(form.LineOrg->isVisible());
    // A double click on the photo opens the person's card, the hourglass over the window meanwhile.
    struct CardBoxes : TestEnv::DialogBoxes {
        QWidget *window = nullptr;
        QStringList shown;
        QVariantMap dialog(const QString &name, const QVariantMap &arguments) override
        {
            shown << name + u' ' + arguments.value(QStringLiteral("Personal_ID")).toString() + u' '
                         + QString::number(window->cursor().shape());
            return {};
        }
    };
    auto cards = std::make_unique<CardBoxes>();
    CardBoxes *card = cards.get();
    card->window = &form;
    std::unique_ptr<Boxes::BoxProvider> before = Boxes::setProvider(std::move(cards));
    UserInput::doubleClick(form.ScaledPhoto, form.ScaledPhoto->rect().center());
    const std::unique_ptr<Boxes::BoxProvider> mine = Boxes::setProvider(std::move(before));
    EXPECT_EQ(card->shown, QStringList{QStringLiteral("frmMain 1 %1").arg(int(Qt::WaitCursor))});
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
    UserInput::clickRow(rows, UserInput::rowWithText(rows, QStringLiteral("letter 2")));
    EXPECT_EQ(form.lblJobTitle->Caption(), QString());
    EXPECT_EQ(form.lblOrg->Caption(), QString());
    EXPECT_FALSE(form.LineOrg->isVisible()) << "an unknown sender";
}

// The list takes the room of a larger window; the buttons end where the list ends, below it,
// the progress bar ends left of them and the status strip stays inside the window, right of the
// sender card, its panel across the whole bar.
TEST_F(frmHeaderList_, LayoutFollowsTheWindowsSize)
{
    Winsock sock;
    frmHeaderList form(p, sock);
    form.isActivated = true;  // the layout alone: no session
    form.Show();
    for (const auto &[width, height] : {std::pair{14000.0, 8000.0}, {10245.0, 4875.0}}) {
        form.setWidth(width);
        form.setHeight(height);
        QCoreApplication::processEvents();
        form.Form_Resize();
        const double listRight = form.ListView1->Left() + form.ListView1->Width();
        const double listBottom = form.ListView1->Top() + form.ListView1->Height();
        EXPECT_NEAR(listRight, form.ScaleWidth() - 60, 30) << width;
        EXPECT_NEAR(form.cmdCancel->Left() + form.cmdCancel->Width(), listRight, 30) << width;
        EXPECT_NEAR(form.cmdOK->Top(), listBottom + 60, 30) << width;
        EXPECT_LT(form.Progressbar1->Left() + form.Progressbar1->Width(), form.cmdFirst->Left()) << width;
        EXPECT_LE(form.Picture1->Top() + form.Picture1->Height(), form.ScaleHeight()) << width;
        EXPECT_GT(form.Picture1->Top(), form.cmdOK->Top() + form.cmdOK->Height()) << width;
        // The status strip lies right of the sender card, to the window's right edge, and its
        // one panel is as wide as the bar, so that no text is cut at a default width.
        EXPECT_GE(form.Picture1->Left(), form.Picture2->Left() + form.Picture2->Width()) << width;
        EXPECT_NEAR(form.Picture1->Left() + form.Picture1->Width(), form.ScaleWidth(), 30) << width;
        EXPECT_NEAR(form.StatusBar1->Width(), form.Picture1->Width() - 100, 30) << width;
        EXPECT_NEAR(form.StatusBar1->Panels().Item(1)->Width(), form.StatusBar1->Width(), 30) << width;
    }
    form.runUnload(Forms::vbFormControlMenu);
}

TEST_F(frmHeaderList_, AWindowOverItsOpenersSessionShowsItsReportsWhileItLives)
{
    Winsock sock;
    Pop3Session session(p, sock);
    {
        frmHeaderList form(session);
        EXPECT_EQ(&form.session(), &session);
        session.Winsock_Error(10061, QStringLiteral("Connection refused"));
        EXPECT_EQ(form.StatusBar1->Panels().Item(1)->Text(), QStringLiteral("Ошибка № 10061: Connection refused"));
        EXPECT_TRUE(form.statusError);
    }
    // The session outlives the window and reports to nobody.
    session.Winsock_Error(10054, QStringLiteral("Connection reset"));
}

// The marks are pictures the user sees and toggles with the mouse; the subjects' column fits
// its longest subject; in a visual style the list, the paging buttons and the status bar are
// drawn themed; a page done that does not hold message 1 starts its progress again from 0.
TEST_F(frmHeaderList_, MarksShowAndToggleUnderTheMouseAndAPageDoneResetsTheProgress)
{
    const QByteArray longSubject = "From: a@example.org\r\nSubject: " + QByteArray(90, 'w') + "\r\n\r\nbody\r\n";
    Pop3Server server({simpleLetter(1), simpleLetter(2), longSubject});
    ASSERT_TRUE(server.ready());
    Winsock sock;
    frmHeaderList form(p, sock);
    pointAt(form, server);
    form.session().strEmail = QStringLiteral("box@example.org");
    form.session().MsgListCount = 2;  // the first page holds 2 and 3
    form.runLoad();
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Form_Activate();
    ASSERT_EQ(form.ListView1->ListItems().Count(), 2);

    MakeGlimra &g = MakeGlimra::instance();
    for (QWidget *w : std::initializer_list<QWidget *>{form.ListView1, form.cmdNext, form.cmdLast, form.StatusBar1})
        EXPECT_TRUE(g.isRegistered(w)) << w->objectName().toStdString();

    QTreeView *view = form.ListView1->reportView();
    const QString subject = form.ListView1->ListItems().Item(2)->Text();
    EXPECT_GE(view->header()->sectionSize(0), view->fontMetrics().horizontalAdvance(subject)) << "the subject is not cut";

    // What a row's "Получить" cell shows, and a click on it.
    Forms::ListItem *row = form.ListView1->ListItems().Item(1);
    const QRect cell = form.ListView1->SubItemRect(row, 3);
    const QRect inViewport(view->viewport()->mapFrom(form.ListView1, cell.topLeft()), cell.size());
    const auto cellImage = [&] {
        view->viewport()->repaint();
        return view->viewport()->grab(inViewport).toImage();
    };
    // A mark is a picture: the cell is not blank.
    const QImage checked = cellImage();
    int inked = 0;
    for (int y = 0; y < checked.height(); ++y)
        for (int x = 0; x < checked.width(); ++x)
            inked += checked.pixelColor(x, y) != checked.pixelColor(checked.width() - 1, y);
    EXPECT_GT(inked, 20) << "a mark shows as a picture";
    UserInput::click(view->viewport(), inViewport.center());
    EXPECT_EQ(row->SubItemReportIcon(3), QStringLiteral("UnCheck"));
    EXPECT_NE(cellImage(), checked) << "the user sees the mark change";

    // "Выполнить" on a page that does not hold message 1: the window stays, its progress at 0.
    UserInput::press(form.cmdOK);
    ASSERT_TRUE(UserInput::waitUntil([&] { return form.cmdOK->isEnabled(); }, 20000));
    EXPECT_TRUE(form.Loaded());
    EXPECT_EQ(rows("SELECT Subject FROM Letters", {"Subject"}), QString::fromLatin1(QByteArray(90, 'w')));
    EXPECT_EQ(form.Progressbar1->Value(), 0);
    form.runUnload(Forms::vbFormControlMenu);
}

// An address book that cannot be read fails the card of each row with the listing's own error
// box, and the listing goes on to the end.
TEST_F(frmHeaderList_, AnUnreadableAddressBookFailsEachCardWithTheListingsBox)
{
    cAddressbook book;
    TestEnv::writeFile(WinPath::toNative(book.GetDatabasename()).mid(TestEnv::home().size() + 1), "not a database");
    Pop3Server server({simpleLetter(1), simpleLetter(2)});
    ASSERT_TRUE(server.ready());
    Winsock sock;
    frmHeaderList form(p, sock);
    pointAt(form, server);
    form.runLoad();
    for (int i = 0; i < 4; ++i)
        TestEnv::boxes().answerMsg(Boxes::vbOK, QString());
    form.Form_Activate();
    ASSERT_EQ(form.ListView1->ListItems().Count(), 2);
    EXPECT_TRUE(form.cmdOK->isEnabled());
    QStringList prompts;
    for (const auto &b : TestEnv::boxes().shown())
        prompts << b.prompt;
    EXPECT_TRUE(prompts.join(u'|').contains(QStringLiteral(" в пп frmHeaderList.ReceiveList"))) << prompts.join(u'|').toStdString();
    form.runUnload(Forms::vbFormControlMenu);
}
