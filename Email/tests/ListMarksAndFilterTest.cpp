// The letter list as a user sees it in the shown main window: which cells are drawn bold before
// and after a letter is read, and the project filter's "Browse" button with the folder browser
// answered, each pressed with real events.

#include "Email/frmSortOk.h"
#include "Email/tests/ListFixture.h"
#include "Glimra/MakeGlimra.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/SSTab.h"
#include "Perivo/windows/LetterProjects.h"
#include "Platform/Forms/Timer.h"
#include "Platform/Html/HtmlView.h"
#include "Quenta/OpenFolderDlg.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFont>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTabBar>
#include <QTimer>
#include <QtTest/QTest>

namespace {

class ListMarksAndFilter : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        store(withAttachment("С вложением"), "Inbox", 1);
        store(plain("Простое"), "Inbox", 2);
        exec({R"(INSERT INTO Packs (N, Name) VALUES (1, "Счета"))", R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 1))",
              R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (2, 0, "Проекты\Дом"))"});
        TestEnv::makeDir(QStringLiteral("Проекты/Дом"));
        form = std::make_unique<Email::MDIForm1>();
        form->runLoad();
        form->setProjectButtons();
        form->prepareFilter();
        form->Show();
        form->resize(1200, 700);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->Form_Activate();
        // The unsorted letters, as a user who picks them.
        form->tbPrj_ButtonClick(QStringLiteral("NoPrj"));
    }
    void press(const char *key) const { UserInput::press(form->tbPrj->Buttons().Item(QLatin1String(key))->widget()); }
    QAbstractItemView *view() const { return form->ListView1->currentView(); }
    // The row of the list showing subject, in the list's own model.
    int rowOf(const QString &subject) const
    {
        const QModelIndex i = UserInput::rowWithText(view(), subject);
        return i.isValid() ? i.row() : -1;
    }
    // Text bold, and the cells of the attachment mark and the pack name, as drawn.
    QString boldCells(const QString &subject) const
    {
        const int row = rowOf(subject);
        const auto bold = [&](int column) {
            return view()->model()->index(row, column, view()->rootIndex()).data(Qt::FontRole).value<QFont>().bold() ? u'B'
                                                                                                                   : u'-';
        };
        return QString(bold(0)) + bold(2) + bold(7) + bold(8);
    }
    double projectColumnWidth() const { return form->ListView1->ColumnHeaders().Item(2)->Width(); }
    void chooseFolder(const QString &text) const
    {
        UserInput::clickRow(form->TreeView1, UserInput::rowWithText(form->TreeView1, text));
        ASSERT_TRUE(UserInput::waitUntil([&] { return form->TreeView1->SelectedItem()->Text() == text; }));
    }
    // The captions of each menu the arrow of a toolbar button opens, each closed again.
    QList<QStringList> dropDownMenus(const char *key) const
    {
        QWidget *face = form->Toolbar1->Buttons().Item(QLatin1String(key))->widget();
        QList<QStringList> menus;
        QPointer<QWidget> last;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            QWidget *popup = QApplication::activePopupWidget();
            if (!popup || popup == last)
                return;
            last = popup;
            menus << UserInput::popupCaptions();
            UserInput::closePopups();
        });
        look.start(20);
        UserInput::click(face, QPoint(face->width() - 3, face->height() / 2));
        UserInput::waitUntil([] { return false; }, 300);  // a second menu would open meanwhile
        return menus;
    }
};

// Marking a letter read takes the bold from its row but for the row's last cell: the pack name
// where the row has one (its attachment mark then loses its bold too), else the attachment mark.
// Listed again, a read letter's attachment mark is bold.
TEST_F(ListMarksAndFilter, ReadMarkingUnboldsTheRowButItsLastCell)
{
    store(withAttachment("Вне пачки"), "Inbox", 3);
    press("AllMsg");
    press("HidePackItems");  // pack names shown
    ASSERT_EQ(column(9).join(u'|').count(QStringLiteral("Счета")), 1);
    EXPECT_EQ(boldCells(QStringLiteral("С вложением")), QStringLiteral("BBB-")) << "unread";
    EXPECT_EQ(column(8).join(u'|'), QStringLiteral("+||+"));

    // On view for three seconds: read.
    for (const auto &[subject, after] : {std::pair{"С вложением", "----"}, std::pair{"Вне пачки", "--B-"}}) {
        const QString s = QString::fromUtf8(subject);
        UserInput::clickRow(view(), UserInput::rowWithText(view(), s));
        ASSERT_TRUE(UserInput::waitUntil([&] { return boldCells(s).startsWith(u'-'); }, 8000)) << subject;
        EXPECT_EQ(boldCells(s), QLatin1String(after)) << subject;
    }
    EXPECT_EQ(rows("SELECT [Read] FROM Letters WHERE key=1", {"Read"}), QStringLiteral("T"));

    // Listed again, the read letter keeps its bold mark; the unread one without attachment is
    // bold but for its pack column.
    press("NoPrj");
    press("AllMsg");
    EXPECT_EQ(boldCells(QStringLiteral("С вложением")), QStringLiteral("--B-"));
    EXPECT_EQ(boldCells(QStringLiteral("Простое")), QStringLiteral("BBB-"));
}

// A pack chosen in the packs folder shows its letter; once that letter has been on view for three
// seconds, the pack's letters listed with Shift+Enter show it read.
TEST_F(ListMarksAndFilter, APacksLetterMarkedReadIsListedReadWhenThePackIsOpened)
{
    press("AllMsg");
    chooseFolder(QStringLiteral("Пачки"));
    UserInput::clickRow(view(), UserInput::rowWithText(view(), QStringLiteral("Счета")));
    ASSERT_TRUE(UserInput::waitUntil([&] { return rows("SELECT [Read] FROM Letters WHERE key=1", {"Read"}) == u"T"; }, 8000));
    QTest::qWait(600);  // a further tick
    EXPECT_EQ(p.NullConvBool(form->Text->Data1->recordset().value(QStringLiteral("Read"))), true)
        << "the view's letters show the new mark";
    view()->setFocus();  // the letter's view may have taken the keyboard
    UserInput::key(Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_EQ(column(1), QStringList{QStringLiteral("С вложением")});
    EXPECT_EQ(boldCells(QStringLiteral("С вложением")), QStringLiteral("--B-"));
    EXPECT_FALSE(form->Timer1->Enabled());
}

TEST_F(ListMarksAndFilter, BrowseChoosesTheProjectShownAndCancelChangesNothing)
{
    press("AllMsg");
    const QStringList all = column(1);

    // Cancelled: the filter and the list stay.
    TestEnv::boxes().answerDialog(OpenFolderDlg::kDialogName, {{QStringLiteral("Cancel"), true}});
    press("Browse");
    const QVariantMap asked = TestEnv::shownDialog(OpenFolderDlg::kDialogName);
    ASSERT_FALSE(asked.isEmpty()) << "the folder browser was asked for";
    EXPECT_EQ(asked.value(QStringLiteral("Title")).toString(), QStringLiteral("Выбор Составного проекта"));
    EXPECT_EQ(column(1), all);
    EXPECT_EQ(form->tbPrj->Buttons().Item(QStringLiteral("AllMsg"))->Value(), Forms::Button::tbrPressed);

    // A project chosen: its letters only, "CurPrj" alone pressed.
    TestEnv::boxes().answerDialog(OpenFolderDlg::kDialogName,
                                  {{QStringLiteral("Cancel"), false}, {QStringLiteral("Path"), QStringLiteral("Проекты\\Дом")}});
    press("Browse");
    EXPECT_EQ(form->txtPrj->Text(), QStringLiteral("Проекты\\Дом"));
    EXPECT_EQ(column(1), QStringList{QStringLiteral("Простое")});
    for (const char *key : {"CurPrj", "NoPrj", "AllMsg"})
        EXPECT_EQ(form->tbPrj->Buttons().Item(QLatin1String(key))->Value() == Forms::Button::tbrPressed,
                  qstrcmp(key, "CurPrj") == 0)
            << key;
    EXPECT_EQ(form->statusText(), QStringLiteral("Всего сообщений: 1"));
    // Back to all letters: the project column at the width it had when the list window loaded.
    press("AllMsg");
    EXPECT_NEAR(projectColumnWidth(), form->List->ColPrjDefwidth, 15);
}

} // namespace

// The pack's properties are offered in the packs folder while it lists a pack, in no mail folder;
// the arrow opens the one drawn menu.
TEST_F(ListMarksAndFilter, NewPacksMenuOffersThePacksPropertiesInThePacksFolderOnly)
{
    press("AllMsg");
    const QString props = QStringLiteral("Свойства Пачки");
    struct Case {
        const char *folder;
        bool offered;
    };
    for (const Case &c : {Case{"Входящие", false}, Case{"Пачки", true}, Case{"Отправленные", false}}) {
        SCOPED_TRACE(c.folder);
        chooseFolder(QString::fromUtf8(c.folder));
        const QList<QStringList> menus = dropDownMenus("NewPack");
        ASSERT_EQ(menus.size(), 1) << "one menu per press of the arrow";
        EXPECT_EQ(menus[0].contains(props), c.offered) << menus[0].join(u'|').toStdString();
    }
    exec({QStringLiteral("DELETE FROM Packs")});
    chooseFolder(QStringLiteral("Пачки"));
    EXPECT_FALSE(dropDownMenus("NewPack").value(0).contains(props)) << "no pack listed";
}

// A folder with no letter, chosen after a pack's letter was on view, shows no letter and no
// longer offers the pack's letter list.
TEST_F(ListMarksAndFilter, AnEmptyFolderClearsTheViewAndTheListOfAPacksLetters)
{
    press("AllMsg");
    const QString packLetters = QStringLiteral("Список писем в пачке Shift+Enter");
    chooseFolder(QStringLiteral("Пачки"));
    ASSERT_TRUE(dropDownMenus("NewPack").value(0).contains(packLetters));
    ASSERT_FALSE(form->Text->lblSubject->text().isEmpty());
    for (const char *folder : {"Отправленные", "Черновики"}) {
        SCOPED_TRACE(folder);
        chooseFolder(QString::fromUtf8(folder));
        EXPECT_EQ(form->ListView1->ListItems().Count(), 0);
        EXPECT_FALSE(dropDownMenus("NewPack").value(0).contains(packLetters));
        EXPECT_EQ(form->Text->lblSubject->text(), QString());
        EXPECT_EQ(form->Text->lblFrom->text(), QString());
        EXPECT_EQ(form->Text->lblSender->text(), QString());
        EXPECT_TRUE(form->Text->lvwTo->isVisible()) << "the recipients' place of a folder of letters sent";
    }
}

// "Отправить в Архив" on a letter in no project does nothing and says nothing; "Составной
// проект ..." chosen while a sort run is under review files the letter and ends the review.
TEST_F(ListMarksAndFilter, ListCommandsOnLettersInNoProjectAndDuringASortReview)
{
    TestEnv::makeDir(QStringLiteral("Проекты/Сад"));
    press("AllMsg");
    press("HidePackItems");  // both letters listed
    UserInput::click(form->txtPrj, form->txtPrj->rect().center());
    UserInput::type(QStringLiteral("Проекты\\Дом"));
    UserInput::key(Qt::Key_Return);
    press("AllMsg");
    form->txtPrj->setText(QStringLiteral("Проекты\\Дом"));  // all letters, the project still named
    const auto rowAt = [&](const QString &subject) {
        const QModelIndex i = UserInput::rowWithText(view(), subject);
        return view()->visualRect(i).center();
    };
    const auto choose = [&](const QString &subject, const QString &item) {
        UserInput::clickRow(view(), UserInput::rowWithText(view(), subject));
        const QPoint at = view()->viewport()->mapTo(form->ListView1, rowAt(subject));
        return UserInput::chooseInPopupOpenedBy([&] { UserInput::click(form->ListView1, at, Qt::RightButton); }, {item});
    };
    EXPECT_EQ(choose(QStringLiteral("С вложением"), QStringLiteral("Отправить в Архив")), QString());
    EXPECT_TRUE(TestEnv::boxes().shown().empty()) << TestEnv::boxes().shown()[0].prompt.toStdString();

    // A rule that files the letter with the attachment into the pack, and the review under way.
    exec({R"(INSERT INTO Rules (N, Subject, Flags, Action, Pack_N) VALUES (1, "вложением", 2, 1, 1))"});
    TestEnv::boxes().answerDialog(OpenFolderDlg::kDialogName,
                                  {{QStringLiteral("Cancel"), false}, {QStringLiteral("Path"), QStringLiteral("Проекты\\Сад")}});
    QString why = QStringLiteral("no review");
    bool reviewEnded = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *panel = form->findChild<Email::frmSortOk *>();
        if (!panel || !panel->isVisible() || why != u"no review")
            return;
        why = choose(QStringLiteral("Простое"), QStringLiteral("Составной проект ..."));
        reviewEnded = !panel->isVisible();
        if (!reviewEnded)
            panel->cmdCancel->click();  // the test goes on
    });
    look.start(20);
    UserInput::press(form->Toolbar1->Buttons().Item(QStringLiteral("Sort"))->widget());
    ASSERT_TRUE(UserInput::waitUntil([&] { return why != u"no review"; }));
    EXPECT_EQ(why, QString());
    EXPECT_TRUE(reviewEnded) << "the review panel stayed";
    EXPECT_TRUE(form->TreeView1->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT [Obj ID] FROM Projects WHERE [Obj ID]=2 AND Project='Проекты\\Сад'")), 1);
}

// A letter of a pack opened from the packs folder (Shift+Enter on the pack): once its HTML body
// has loaded, the caption still names the pack and the list has the keyboard.
TEST_F(ListMarksAndFilter, ALettersHtmlBodyKeepsThePacksCaptionAndGivesTheListTheKeyboard)
{
    exec({QStringLiteral("UPDATE Files SET AVPchecked = 1")});  // found clean: the body opens by itself
    press("AllMsg");
    chooseFolder(QStringLiteral("Пачки"));
    // The pack's first letter loads its body; the key waits for it, as a user's would.
    QSignalSpy packShown(form->Text->DHTMLEdit1, &Html::HtmlView::documentComplete);
    UserInput::clickRow(view(), UserInput::rowWithText(view(), QStringLiteral("Счета")));
    ASSERT_TRUE(packShown.wait(20000) || packShown.size() > 0);
    UserInput::key(Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_EQ(column(1), QStringList{QStringLiteral("С вложением")});
    QSignalSpy complete(form->Text->DHTMLEdit1, &Html::HtmlView::documentComplete);
    form->txtPrj->setFocus();  // the keyboard elsewhere meanwhile
    UserInput::clickRow(view(), UserInput::rowWithText(view(), QStringLiteral("С вложением")));
    form->txtPrj->setFocus();
    ASSERT_TRUE(complete.wait(20000) || complete.size() > 0);
    QApplication::processEvents();
    EXPECT_EQ(form->Caption(), QStringLiteral("Почта [пачка \"Счета\"]"));
    EXPECT_TRUE(view()->hasFocus() || form->ListView1->hasFocus() || form->ListView1->isAncestorOf(QApplication::focusWidget()))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
}

// "Исключить из Пачки" in a pack's letters listed with Shift+Enter: the letter leaves the pack at
// once, and the folder tree's click lists what the packs folder holds now: its packs.
TEST_F(ListMarksAndFilter, ALetterTakenOutOfAPackListingIsRefreshedThroughTheFolderTree)
{
    exec({QStringLiteral("UPDATE Files SET AVPchecked = 1"), R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 2))"});
    press("AllMsg");
    chooseFolder(QStringLiteral("Пачки"));
    UserInput::clickRow(view(), UserInput::rowWithText(view(), QStringLiteral("Счета")));
    view()->setFocus();
    UserInput::key(Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_EQ(form->List->PackNumber, 1);
    ASSERT_EQ(column(1).size(), 2);
    const QString subject = QStringLiteral("Простое");
    UserInput::clickRow(view(), UserInput::rowWithText(view(), subject));
    const QPoint at = view()->viewport()->mapTo(form->ListView1, view()->visualRect(UserInput::rowWithText(view(), subject)).center());
    EXPECT_EQ(UserInput::chooseInPopupOpenedBy([&] { UserInput::click(form->ListView1, at, Qt::RightButton); },
                                               {QStringLiteral("Исключить из Пачки")}),
              QString());
    EXPECT_TRUE(TestEnv::boxes().shown().empty()) << "no question";
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM PackItems WHERE Pack_N=1 AND Msg_N=2")), 0);
    EXPECT_EQ(form->List->PackNumber, 0);
    EXPECT_EQ(form->TreeView1->SelectedItem()->Text(), QStringLiteral("Пачки"));
    EXPECT_EQ(column(1), QStringList{QStringLiteral("Счета")}) << "the packs folder listed again";
    EXPECT_EQ(form->ListView1->ListItems().Item(1)->Icon(), QStringLiteral("Pack"));
}

// A letter being written opens in the composer, by a double-click, with its HTML body as shown
// when it has one, else with its plain text; its parts and project go with it.
TEST_F(ListMarksAndFilter, ALetterBeingWrittenOpensWithTheBodyItShows)
{
    store(withAttachment("Черновик HTML"), "Rough copies", 3);
    store(plain("Черновик текстом"), "Rough copies", 4);
    exec({QStringLiteral("UPDATE Files SET AVPchecked = 1")});
    press("AllMsg");
    chooseFolder(QStringLiteral("Черновики"));
    struct Case {
        const char *subject;
        int dType;
        const char *body;
    };
    for (const Case &c : {Case{"Черновик HTML", 1, "<p>Hi</p>"}, Case{"Черновик текстом", 0, "Text"}}) {
        SCOPED_TRACE(c.subject);
        const QString subject = QString::fromUtf8(c.subject);
        QSignalSpy complete(form->Text->DHTMLEdit1, &Html::HtmlView::documentComplete);
        UserInput::clickRow(view(), UserInput::rowWithText(view(), subject));
        if (c.dType == 1)
            ASSERT_TRUE(complete.wait(20000) || complete.size() > 0);
        TestEnv::boxes().answerDialog(QStringLiteral("EditLetter2"), {});
        const int before = int(TestEnv::boxes().shown().size());
        UserInput::doubleClickRow(view(), UserInput::rowWithText(view(), subject));
        ASSERT_TRUE(UserInput::waitUntil([&] { return int(TestEnv::boxes().shown().size()) > before; }));
        const Boxes::ScriptedBoxes::Shown s = TestEnv::boxes().shown().back();
        ASSERT_EQ(s.prompt, QStringLiteral("EditLetter2"));
        EXPECT_EQ(s.arguments.value(QStringLiteral("dType")).toInt(), c.dType);
        EXPECT_TRUE(s.arguments.value(QStringLiteral("Body")).toString().contains(QString::fromUtf8(c.body)))
            << s.arguments.value(QStringLiteral("Body")).toString().toStdString();
        EXPECT_EQ(s.arguments.value(QStringLiteral("txtSubject")).toString(), subject);
    }
}

// The letter view's restore button in the recycle bin, with a deleted pack chosen: the pack comes
// back with its letter and the list keeps its place.
TEST_F(ListMarksAndFilter, RestoringADeletedPacksLetterKeepsTheRecycleBinsPlace)
{
    // Three deleted packs, each with its letter in the recycle bin (listed as the packs alone).
    store(plain("Третье"), "Inbox", 3);
    exec({R"(INSERT INTO Packs (N, Name) VALUES (2, "Акты"))", R"(INSERT INTO Packs (N, Name) VALUES (3, "Планы"))",
          R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (2, 2))", R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (3, 3))",
          R"(UPDATE Packs SET Deleted = True)", R"(UPDATE Letters SET OldMailFolder = MailFolder, MailFolder = "Recycle")"});
    press("AllMsg");
    chooseFolder(QStringLiteral("Удалённые"));
    ASSERT_EQ(column(1).size(), 3) << column(1).join(u'|').toStdString();
    UserInput::clickRow(view(), view()->model()->index(1, 0, view()->rootIndex()));
    Forms::ListItem *second = form->ListView1->ListItems().Item(2);
    ASSERT_EQ(second->Icon(), QStringLiteral("Pack"));
    const QString pack = second->Text();
    ASSERT_TRUE(form->Text->cmdDel[1]->isVisible());
    UserInput::press(form->Text->cmdDel[1]);
    EXPECT_EQ(count(QStringLiteral("SELECT N FROM Packs WHERE Deleted = False")), 1);
    ASSERT_EQ(column(1).size(), 2) << column(1).join(u'|').toStdString();
    EXPECT_FALSE(column(1).contains(pack));
    ASSERT_TRUE(form->ListView1->SelectedItem());
    EXPECT_EQ(form->ListView1->SelectedItem()->Index(), 2) << "the place kept";
}

// In the recycle bin the recipients show for a letter that was sent and not for one received; a
// deleted pack chosen leaves them as they were, whatever its letters came from.
TEST_F(ListMarksAndFilter, RecycledLettersShowTheirRecipientsByTheFolderTheyCameFrom)
{
    store(plain("В пачке"), "Sent", 3);
    store(plain("Отправленное"), "Sent", 4);
    exec({R"(INSERT INTO Packs (N, Name, Deleted) VALUES (2, "Акты", True))",
          R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (2, 3))",
          R"(UPDATE Letters SET OldMailFolder = MailFolder, MailFolder = "Recycle" WHERE [key] IN (2, 3, 4))"});
    press("AllMsg");
    chooseFolder(QStringLiteral("Отправленные"));
    ASSERT_TRUE(form->Text->lvwTo->isVisible());
    chooseFolder(QStringLiteral("Удалённые"));
    ASSERT_EQ(form->ListView1->SelectedItem()->Icon(), QStringLiteral("Pack"));
    EXPECT_FALSE(form->Text->lvwTo->isVisible()) << "the recycle bin opens without them";
    struct Case {
        const char *row;
        bool shown;
    };
    for (const Case &c : {Case{"Простое", false}, Case{"Акты", false}, Case{"Отправленное", true}, Case{"Акты", true}}) {
        SCOPED_TRACE(c.row);
        const QModelIndex row = UserInput::rowWithText(view(), QString::fromUtf8(c.row));
        ASSERT_TRUE(row.isValid()) << column(1).join(u'|').toStdString();
        UserInput::clickRow(view(), row);
        EXPECT_EQ(form->Text->lvwTo->isVisible(), c.shown);
    }
}

// The letter view's "Проекты" tab, chosen with the mouse, hands the keyboard to the project list.
TEST_F(ListMarksAndFilter, TheProjectsTabGivesTheProjectListTheKeyboard)
{
    press("AllMsg");
    chooseFolder(QStringLiteral("Входящие"));
    UserInput::clickRow(view(), UserInput::rowWithText(view(), QStringLiteral("Простое")));
    UserInput::click(form->Text->SSTab1, MakeGlimra::instance().drawnTabRect(form->Text->SSTab1, 3).center());
    ASSERT_EQ(form->Text->SSTab1->Tab(), 3);
    QWidget *list = form->Text->Projects->LvwPrj;
    EXPECT_TRUE(UserInput::waitUntil([&] {
        QWidget *f = QApplication::focusWidget();
        return f && (f == list || list->isAncestorOf(f));
    }, 2000)) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
}

// "Ответить" answers an inbox letter, and in the packs folder the pack's letter when it was
// received; the reply composer opens modally.
TEST_F(ListMarksAndFilter, ReplyAnswersTheInboxLetterAndThePacksReceivedLetterModally)
{
    press("AllMsg");
    const auto replies = [] {
        QList<QVariantMap> out;
        for (const auto &s : TestEnv::boxes().shown())
            if (s.kind == Boxes::ScriptedBoxes::Kind::Dialog && s.prompt == u"NewLetter2")
                out << s.arguments;
        return out;
    };
    QWidget *re = form->Toolbar1->Buttons().Item(QStringLiteral("Re"))->widget();
    UserInput::clickRow(view(), UserInput::rowWithText(view(), QStringLiteral("Простое")));
    TestEnv::boxes().answerDialog(QStringLiteral("NewLetter2"), {});
    UserInput::press(re);
    ASSERT_EQ(replies().size(), 1);
    EXPECT_EQ(replies().last().value(QStringLiteral("txtSubject")).toString(), QStringLiteral("Re: Простое"));
    EXPECT_EQ(replies().last().value(QStringLiteral("isModal")).toInt(), 1);

    chooseFolder(QStringLiteral("Пачки"));
    UserInput::clickRow(view(), UserInput::rowWithText(view(), QStringLiteral("Счета")));
    TestEnv::boxes().answerDialog(QStringLiteral("NewLetter2"), {});
    UserInput::press(re);
    ASSERT_EQ(replies().size(), 2) << "the pack's letter lies in the inbox";
    EXPECT_EQ(replies().last().value(QStringLiteral("txtSubject")).toString(), QStringLiteral("Re: С вложением"));
    EXPECT_EQ(replies().last().value(QStringLiteral("isModal")).toInt(), 1);

    // A pack whose letter was sent is not answered.
    exec({R"(UPDATE Letters SET MailFolder = "Sent" WHERE key = 1)"});
    chooseFolder(QStringLiteral("Входящие"));
    chooseFolder(QStringLiteral("Пачки"));
    UserInput::clickRow(view(), UserInput::rowWithText(view(), QStringLiteral("Счета")));
    UserInput::press(re);
    EXPECT_EQ(replies().size(), 2);
}

// "Сохранить на диск" and "Напечатать" with a pack chosen: its report saved as a web page
// through "Сохранение Пачки", printed by the pack window unshown; a letter on its HTML tab is
// printed as its page is drawn.
TEST_F(ListMarksAndFilter, SaveAndPrintOfAPackAndOfALettersPage)
{
    exec({QStringLiteral("UPDATE Files SET AVPchecked = 1")});  // the body opens by itself
    press("AllMsg");
    chooseFolder(QStringLiteral("Пачки"));
    UserInput::clickRow(view(), UserInput::rowWithText(view(), QStringLiteral("Счета")));
    const QString page = TestEnv::home() + QStringLiteral("/Счета.htm");
    Boxes::FileDialogAnswer save;
    save.cancelled = false;
    save.fileName = WinPath::fromNative(page);
    TestEnv::boxes().answerFile(save);
    UserInput::press(form->Toolbar1->Buttons().Item(QStringLiteral("Save"))->widget());
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(TestEnv::boxes().shown().back().prompt, QStringLiteral("Сохранение Пачки"));
    const QByteArray saved = TestEnv::readFile(page);
    EXPECT_TRUE(saved.contains("Hi")) << saved.left(400).toStdString();

    TestEnv::boxes().answerDialog(QStringLiteral("frmPack"), {});
    UserInput::press(form->Toolbar1->Buttons().Item(QStringLiteral("Print"))->widget());
    const QVariantMap pack = TestEnv::shownDialog(QStringLiteral("frmPack"));
    ASSERT_FALSE(pack.isEmpty()) << "the pack window asked for";
    EXPECT_EQ(pack.value(QStringLiteral("Mode")).toInt(), int(PrintMode));

    // The letter of the pack, its HTML tab on show: the page is printed, not the text.
    UserInput::key(Qt::Key_Return, Qt::ShiftModifier);
    QSignalSpy complete(form->Text->DHTMLEdit1, &Html::HtmlView::documentComplete);
    UserInput::clickRow(view(), UserInput::rowWithText(view(), QStringLiteral("С вложением")));
    ASSERT_TRUE(complete.size() > 0 || complete.wait(20000));
    ASSERT_EQ(form->Text->SSTab1->Tab(), 1);
    const QString pdf = TestEnv::home() + QStringLiteral("/letter.pdf");
    TestEnv::boxes().answerFile(TestEnv::printToPdf(pdf));
    UserInput::press(form->Toolbar1->Buttons().Item(QStringLiteral("Print"))->widget());
    ASSERT_TRUE(UserInput::waitUntil([&] { return QFileInfo(pdf).size() > 0; }, 30000));
    // The page comes as the view drew it (a picture), the text printout as lines of text.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_FALSE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("Hi")));
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_TRUE(images.waitForFinished(30000));
    EXPECT_GE(QString::fromUtf8(images.readAllStandardOutput()).count(u'\n'), 3) << "a heading, a rule and a picture";
}

// "Отправить в Архив" on the "Проекты" tab leaves a link selected in the refilled list, so that
// the button pressed again takes the link back.
TEST_F(ListMarksAndFilter, TheProjectsTabsArchiveButtonCanBePressedAgain)
{
    press("AllMsg");
    chooseFolder(QStringLiteral("Входящие"));
    UserInput::clickRow(view(), UserInput::rowWithText(view(), QStringLiteral("Простое")));
    UserInput::click(form->Text->SSTab1, MakeGlimra::instance().drawnTabRect(form->Text->SSTab1, 3).center());
    ASSERT_EQ(form->Text->SSTab1->Tab(), 3);
    QAbstractItemView *links = form->Text->Projects->LvwPrj->currentView();
    UserInput::clickRow(links, UserInput::rowWithText(links, QStringLiteral("Проекты\\Дом")));
    QWidget *arc = form->Text->Projects->tbPrj->Buttons().Item(QStringLiteral("InsArcPrj"))->widget();
    const QString link = QStringLiteral("SELECT Project, InsArcPrj FROM Projects WHERE [Obj ID]=2 AND ObjType=0");
    UserInput::press(arc);
    EXPECT_EQ(rows(link, {"Project", "InsArcPrj"}), QStringLiteral("Архив\\Дом|T"));
    ASSERT_NE(form->Text->Projects->LvwPrj->SelectedItem(), nullptr) << "a link stays selected";
    UserInput::press(arc);
    EXPECT_EQ(rows(link, {"Project", "InsArcPrj"}), QStringLiteral("Проекты\\Дом|F"));
}

// Delete in the letter list moves the selected letter into the recycle bin, as the toolbar's
// button does; there it deletes it for good, as that button does, without a question.
TEST_F(ListMarksAndFilter, DeleteInTheListMovesTheLetterToTheRecycleBin)
{
    press("AllMsg");
    chooseFolder(QStringLiteral("Входящие"));
    UserInput::clickRow(view(), UserInput::rowWithText(view(), QStringLiteral("Простое")));
    view()->setFocus();
    UserInput::key(Qt::Key_Delete);
    EXPECT_EQ(rows(QStringLiteral("SELECT MailFolder FROM Letters WHERE [key]=2"), {"MailFolder"}), QStringLiteral("Recycle"));
    EXPECT_FALSE(column(1).contains(QStringLiteral("Простое")));

    chooseFolder(QStringLiteral("Удалённые"));
    UserInput::clickRow(view(), UserInput::rowWithText(view(), QStringLiteral("Простое")));
    view()->setFocus();
    UserInput::key(Qt::Key_Delete);
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters WHERE [key]=2")), 0);
}
