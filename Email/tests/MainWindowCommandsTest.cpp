// Commands of the mail client's main window as a user gives them, through the program's own
// start-up: the project filter it opens on, the reply filed where the letter on view is filed,
// the rule editor's pack chooser counting into the main window's status bar, and the letter
// view's restore button in the recycle bin.

#include "Email/EmailStartup.h"
#include "Email/frmRuleProp.h"
#include "Platform/Forms/DataBar.h"
#include "Platform/Forms/MultiLineText.h"
#include "Email/tests/ListFixture.h"
#include "Glimra/MakeGlimra.h"
#include "Lomdex/LomdexDb.h"
#include "Perivo/mmDialog/mmDialog.h"
#include "Perivo/windows/LetterProjects.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/StatusBar.h"
#include "Quenta/cQuenta.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QToolTip>
#include <QtTest/QTest>

class MainWindowCommands : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        Email::installStartup(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    }
    void TearDown() override
    {
        form.reset();
        Perivo::setLetterManager({});
        Perivo::setWebLinkOpener({});
        Lomdex::setShellRequest({});
    }
    // The main window as the program opens it, on the current project of Tovrel.ini.
    void start()
    {
        form = std::make_unique<Email::MDIForm1>();
        form->CurPrjPath = cQuenta::instance().GetCurrentProjectFolder();
        form->runLoad();
        form->setProjectButtons();
        form->prepareFilter();
        form->Show();
        form->resize(1200, 700);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->Form_Activate();
    }
    QAbstractItemView *view() const { return form->ListView1->currentView(); }
    void clickRow(const QString &text) const
    {
        const QModelIndex row = UserInput::rowWithText(view(), text);
        ASSERT_TRUE(row.isValid()) << text.toStdString() << ": " << column(1).join(u'|').toStdString();
        UserInput::clickRow(view(), row);
    }
    void chooseFolder(const QString &text) const
    {
        UserInput::clickRow(form->TreeView1, UserInput::rowWithText(form->TreeView1, text));
        ASSERT_TRUE(UserInput::waitUntil([&] { return form->TreeView1->SelectedItem()->Text() == text; }));
    }
    bool pressed(const char *key) const
    {
        return form->tbPrj->Buttons().Item(QLatin1String(key))->Value() == Forms::Button::tbrPressed;
    }
};

// With no current project the window opens on the projects root itself: its letters listed, its
// name in the project box, "CurPrj" pressed, the status without the suffix of unsorted letters.
TEST_F(MainWindowCommands, WithoutACurrentProjectItOpensOnTheProjectsRoot)
{
    const QString root = Fso::GetFileName(cQuenta::instance().GetProjectsRoot());
    store(plain("В корне"), "Inbox", 1);
    store(plain("Без проекта"), "Inbox", 2);
    exec({QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (1, 0, '%1')").arg(root)});
    start();
    EXPECT_EQ(form->txtPrj->Text(), root);
    EXPECT_EQ(form->prjfiltr, int(CurPrj));
    EXPECT_TRUE(pressed("CurPrj"));
    EXPECT_FALSE(pressed("NoPrj"));
    EXPECT_EQ(column(1), QStringList{QStringLiteral("В корне")});
    EXPECT_EQ(form->statusText(), QStringLiteral("Всего сообщений: 1"));
}

// A letter filed under two projects: the reply goes under the project the list shows it for.
TEST_F(MainWindowCommands, AReplyIsFiledUnderTheProjectOfTheRowInView)
{
    const qint32 key = store(plain("Смета", "Ann <ann@example.org>"), "Inbox", 1);
    for (const char *project : {"Проекты\\A", "Проекты\\B"}) {
        TestEnv::makeDir(QString::fromUtf8(project).replace(u'\\', u'/'));
        exec({QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (%1, 0, '%2')")
                  .arg(key)
                  .arg(QString::fromUtf8(project))});
    }
    start();
    UserInput::click(form->txtPrj, form->txtPrj->rect().center());
    form->txtPrj->selectAll();
    UserInput::type(QStringLiteral("Проекты\\B"));
    UserInput::key(Qt::Key_Return);
    ASSERT_EQ(column(1), QStringList{QStringLiteral("Смета")});
    clickRow(QStringLiteral("Смета"));
    TestEnv::boxes().answerDialog(QStringLiteral("NewLetter2"), {});
    UserInput::press(form->Toolbar1->Buttons().Item(QStringLiteral("Re"))->widget());
    const QVariantMap reply = TestEnv::shownDialog(QStringLiteral("NewLetter2"));
    ASSERT_FALSE(reply.isEmpty()) << "the reply's composer";
    EXPECT_EQ(reply.value(QStringLiteral("Project")).toString(), QStringLiteral("Проекты\\B"));
    EXPECT_EQ(reply.value(QStringLiteral("txtSubject")).toString(), QStringLiteral("Re: Смета"));
}

// "Выбрать Пачку" of the rule editor opened from the Sort button's menu: the pack chooser tells
// the main window's status bar how many packs it offered; the editor is drawn themed.
TEST_F(MainWindowCommands, TheRuleEditorsPackChooserCountsIntoTheMainStatusBar)
{
    exec({R"(INSERT INTO Rules (N, RuleName, Flags, Action) VALUES (1, "Счета", 2, 1))"});
    exec({R"(INSERT INTO Packs (Name, Deleted) VALUES ("Первая", False))",
          R"(INSERT INTO Packs (Name, Deleted) VALUES ("Вторая", False))"});
    start();
    // The count is there while the chooser shows, before the user answers it.
    QString statusWhileChoosing;
    const TestEnv::RealWindow chooser(QStringLiteral("frmSelectPack"), [&](QWidget &) {
        statusWhileChoosing = form->statusText();
        UserInput::key(Qt::Key_Escape);
    });
    bool driven = false;
    QStringList undrawn;
    const TestEnv::RealWindow editor(QStringLiteral("frmRuleProp"), [&](QWidget &w) {
        auto &rules = dynamic_cast<Email::frmRuleProp &>(w);
        // In a visual style its tabs, navigator, buttons, frames and check boxes are drawn themed.
        QList<QWidget *> themed{rules.SSTab1, rules.DataRules, rules.cmdSelectPack, rules.cmdBrowsePrj, rules.cmdNewRule, rules.cmdDelRule,
                                rules.chkAutoSearch};
        for (Forms::CheckBox *c : rules.chk)
            themed << c;
        for (const char *frame : {"Frame1", "Frame2", "Frame3", "Frame4"})
            themed << rules.findChild<QWidget *>(QLatin1String(frame));
        for (QWidget *c : themed)
            if (!c || !MakeGlimra::instance().isRegistered(c))
                undrawn << (c ? c->objectName() : QStringLiteral("?"));
        // A fixed dialog; the comments take several lines, in the tool-tip colours.
        EXPECT_FALSE(rules.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(rules.minimumSize(), rules.maximumSize());
        EXPECT_EQ(rules.txtRuleComments->palette().color(QPalette::Base), QToolTip::palette().color(QPalette::ToolTipBase));
        UserInput::click(rules.txtRuleComments, rules.txtRuleComments->rect().center());
        UserInput::type(QStringLiteral("первая"));
        UserInput::key(Qt::Key_Return);
        UserInput::type(QStringLiteral("вторая"));
        UserInput::press(rules.cmdSelectPack);
        UserInput::press(rules.cmdOK);
        driven = true;
    });
    QWidget *face = form->Toolbar1->Buttons().Item(QStringLiteral("Sort"))->widget();
    const QString why = UserInput::chooseInPopupOpenedBy(
        [face] { UserInput::click(face, QPoint(face->width() - 3, face->height() / 2)); },
        {QStringLiteral("Список Правил")});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    ASSERT_TRUE(UserInput::waitUntil([&] { return driven; }));
    EXPECT_EQ(statusWhileChoosing, QStringLiteral("Всего пачек: 2"));
    EXPECT_EQ(form->statusText(), QStringLiteral("Всего пачек: 2"));
    EXPECT_TRUE(undrawn.isEmpty()) << undrawn.join(u' ').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT Comments FROM Rules"), {QStringLiteral("Comments")}),
              QStringLiteral("первая\r\nвторая"));
}

// The view's restore button on a deleted pack in the recycle bin brings back the letter on view
// and that pack, and no other pack the letter belongs to; a letter that names no folder it
// came from goes back into the inbox, without a question.
TEST_F(MainWindowCommands, TheViewsRestoreButtonRestoresTheLetterAndTheChosenPackOnly)
{
    const qint32 letter = store(plain("Удалённое"), "Recycle", 1);
    const qint32 orphan = store(plain("Без папки"), "Recycle", 2);
    exec({QStringLiteral("UPDATE Letters SET OldMailFolder='Inbox' WHERE [key]=%1").arg(letter),
          R"(INSERT INTO Packs (N, Name, Deleted) VALUES (7, "Старая", True))",
          R"(INSERT INTO Packs (N, Name, Deleted) VALUES (8, "Другая", True))",
          QStringLiteral("INSERT INTO PackItems (Pack_N, Msg_N) VALUES (7, %1)").arg(letter),
          QStringLiteral("INSERT INTO PackItems (Pack_N, Msg_N) VALUES (8, %1)").arg(letter),
          QStringLiteral("INSERT INTO Packs (N, Name, Deleted) VALUES (9, \"Третья\", True)"),
          QStringLiteral("INSERT INTO PackItems (Pack_N, Msg_N) VALUES (9, %1)").arg(orphan)});
    start();
    UserInput::press(form->tbPrj->Buttons().Item(QStringLiteral("AllMsg"))->widget());
    chooseFolder(QStringLiteral("Удалённые"));
    clickRow(QStringLiteral("Старая"));
    ASSERT_EQ(keyOnView(), letter);
    ASSERT_TRUE(form->Text->cmdDel[1]->isVisible());
    UserInput::press(form->Text->cmdDel[1]);
    EXPECT_EQ(rows(QStringLiteral("SELECT MailFolder FROM Letters WHERE [key]=%1").arg(letter), {"MailFolder"}),
              QStringLiteral("Inbox"));
    EXPECT_EQ(rows(QStringLiteral("SELECT N, Deleted FROM Packs ORDER BY N"), {"N", "Deleted"}),
              QStringLiteral("7|F;8|T;9|T")) << "only the pack chosen in the list";

    clickRow(QStringLiteral("Третья"));
    ASSERT_EQ(keyOnView(), orphan);
    UserInput::press(form->Text->cmdDel[1]);
    EXPECT_EQ(rows(QStringLiteral("SELECT MailFolder, OldMailFolder FROM Letters WHERE [key]=%1").arg(orphan),
                   {"MailFolder", "OldMailFolder"}),
              QStringLiteral("Inbox|~"));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

// Keys that move the selection in the letter list show the letter they select, so Delete, the
// key or the folder's delete button, takes the selected letter: into the bin, and there for good.
TEST_F(MainWindowCommands, KeysMoveTheViewWithTheSelectionAndDeleteTakesTheSelectedLetter)
{
    const qint32 a = store(plain("первое"), "Inbox", 1);
    const qint32 b = store(plain("второе"), "Inbox", 2);
    const qint32 c = store(plain("третье"), "Inbox", 3);
    start();
    UserInput::press(form->tbPrj->Buttons().Item(QStringLiteral("AllMsg"))->widget());
    ASSERT_EQ(column(1), (QStringList{QStringLiteral("третье"), QStringLiteral("второе"), QStringLiteral("первое")}));
    clickRow(QStringLiteral("третье"));
    ASSERT_EQ(keyOnView(), c);
    UserInput::key(Qt::Key_Down);
    EXPECT_EQ(keyOnView(), b);
    UserInput::key(Qt::Key_End);
    EXPECT_EQ(keyOnView(), a);
    UserInput::key(Qt::Key_Up);
    EXPECT_EQ(keyOnView(), b);
    UserInput::key(Qt::Key_Delete);
    EXPECT_EQ(rows(QStringLiteral("SELECT [key], MailFolder FROM Letters ORDER BY [key]"), {QStringLiteral("key"), QStringLiteral("MailFolder")}),
              QStringLiteral("%1|Inbox;%2|Recycle;%3|Inbox").arg(a).arg(b).arg(c));
    // The item now at the deleted one's place is selected and on view.
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("третье"), QStringLiteral("первое")}));
    EXPECT_EQ(keyOnView(), a);

    // In the bin, where the button deletes for good: the selected one of two, without a question.
    exec({QStringLiteral("UPDATE Letters SET MailFolder='Recycle', OldMailFolder='Inbox' WHERE [key]=%1").arg(c)});
    chooseFolder(QStringLiteral("Удалённые"));
    ASSERT_EQ(column(1), (QStringList{QStringLiteral("третье"), QStringLiteral("второе")}));
    clickRow(QStringLiteral("третье"));
    UserInput::key(Qt::Key_Down);
    EXPECT_EQ(keyOnView(), b);
    UserInput::press(form->Toolbar1->Buttons().Item(QStringLiteral("Del1"))->widget());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Letters WHERE [key]=%1").arg(b)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Letters WHERE [key]=%1").arg(c)), 1);
    EXPECT_EQ(column(1), QStringList{QStringLiteral("третье")});
}

// "О программе" of the help button's menu: a fixed dialog over the main window, without
// minimise and maximise, its size not to be changed, with the program's icon.
TEST_F(MainWindowCommands, TheAboutWindowIsAFixedDialogWithTheProgramsIcon)
{
    start();
    bool seen = false;
    const TestEnv::RealWindow about(QStringLiteral("frmAbout"), [&](QWidget &w) {
        seen = true;
        const Qt::WindowFlags flags = w.windowFlags();
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "not resizable";
        EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
        auto *icon = w.findChild<Forms::PictureBox *>(QStringLiteral("picIcon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->isVisible());
        EXPECT_FALSE(icon->Picture().isNull());
        UserInput::key(Qt::Key_Escape);
    });
    QWidget *face = form->Toolbar1->Buttons().Item(QStringLiteral("Help"))->widget();
    QApplication::processEvents();  // the toolbar laid out again after the first activation
    const QString why = UserInput::chooseInPopupOpenedBy(
        [face] { UserInput::click(face, QPoint(face->width() - 3, face->height() / 2)); }, {QStringLiteral("О программе")});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_TRUE(UserInput::waitUntil([&] { return seen; }));
}

// The packs node counts its packs in the status bar; the recycle bin's count of its rows follows.
TEST_F(MainWindowCommands, ThePacksNodeCountsItsPacks)
{
    const qint32 a = store(plain("первое"), "Inbox", 1);
    exec({R"(INSERT INTO Packs (N, Name) VALUES (1, "Счета"))", R"(INSERT INTO Packs (N, Name) VALUES (2, "Акты"))"});
    start();
    UserInput::press(form->tbPrj->Buttons().Item(QStringLiteral("AllMsg"))->widget());
    chooseFolder(QStringLiteral("Пачки"));
    ASSERT_EQ(column(1), (QStringList{QStringLiteral("Акты"), QStringLiteral("Счета")}));
    EXPECT_EQ(form->statusText(), QStringLiteral("Всего пачек: 2"));
    exec({QStringLiteral("DELETE FROM Packs")});
    chooseFolder(QStringLiteral("Входящие"));
    chooseFolder(QStringLiteral("Пачки"));
    EXPECT_EQ(form->statusText(), QStringLiteral("Всего пачек: 0"));
    Q_UNUSED(a);
}

// A refill that fails keeps the rows it made and shows its error box alone: no letter is
// shown, the recipients' label is emptied and the count is not written.
TEST_F(MainWindowCommands, AFailedRefillShowsItsErrorAndNoLetter)
{
    store(plain("первое"), "Sent", 1);
    store(plain("второе"), "Inbox", 2);
    start();
    UserInput::press(form->tbPrj->Buttons().Item(QStringLiteral("AllMsg"))->widget());
    chooseFolder(QStringLiteral("Отправленные"));
    ASSERT_FALSE(form->Text->lblTo->Caption().isEmpty());
    const QString before = form->statusText();
    exec({QStringLiteral("DROP TABLE Files")});
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral(" в пп RereadData"));
    chooseFolder(QStringLiteral("Входящие"));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u) << TestEnv::boxes().shown().back().prompt.toStdString();
    EXPECT_EQ(column(1), QStringList{QStringLiteral("второе")});
    EXPECT_TRUE(form->Text->lblTo->Caption().isEmpty());
    EXPECT_EQ(form->statusText(), before);
}

// The letter view's projects tab: its toolbar stands at the right of its list; a link that is
// gone meanwhile is reported under the program's title.
TEST_F(MainWindowCommands, TheProjectsTabHasItsToolbarBesideTheListAndSaysAMissingLinkAsTheProgram)
{
    const qint32 key = store(plain("Смета"), "Inbox", 1);
    exec({QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (%1, 0, 'Проекты\\A')").arg(key)});
    start();
    UserInput::press(form->tbPrj->Buttons().Item(QStringLiteral("AllMsg"))->widget());
    clickRow(QStringLiteral("Смета"));
    Forms::SSTab *tabs = form->Text->SSTab1;
    UserInput::click(tabs, MakeGlimra::instance().drawnTabRect(tabs, 3).center());
    PerivoWindows::LetterProjects &links = *form->Text->Projects;
    ASSERT_TRUE(UserInput::waitUntil([&] { return links.LvwPrj->isVisible(); }));
    const QRect list = links.LvwPrj->geometry(), bar = links.tbPrj->geometry();
    EXPECT_GE(bar.left(), list.right()) << "the toolbar at the list's right";
    EXPECT_LE(bar.right(), links.tbPrj->parentWidget()->width());
    EXPECT_GT(bar.height(), bar.width()) << "standing";

    exec({QStringLiteral("DELETE FROM Projects")});
    QAbstractItemView *rowsView = links.LvwPrj->currentView();
    UserInput::clickRow(rowsView, UserInput::rowWithText(rowsView, QStringLiteral("Проекты\\A")));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не найден путь"));
    UserInput::press(links.tbPrj->Buttons().Item(QStringLiteral("Del"))->widget());
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(TestEnv::boxes().shown().back().title, QString()) << "the program's own";
}

// "Сорвик" of the new-pack button's menu with no letter manager to reach: the letter manager's
// own box says so, and the main window adds nothing of its own.
TEST_F(MainWindowCommands, TheLetterManagerUnreachedSaysSoItselfAndTheStatusStays)
{
    mmDialog::setBusAddress(QStringLiteral("unix:path=") + TestEnv::home() + QStringLiteral("/no-bus"));
    start();
    const QString before = form->statusText();
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Менеджер писем недоступен"));
    QApplication::processEvents();  // the toolbar laid out again after the first activation
    QWidget *face = form->Toolbar1->Buttons().Item(QStringLiteral("NewPack"))->widget();
    const QString why = UserInput::chooseInPopupOpenedBy(
        [face] { UserInput::click(face, QPoint(face->width() - 3, face->height() / 2)); }, {QStringLiteral("Сорвик")});
    mmDialog::setBusAddress({});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(form->statusText(), before);
}
