// The main window's ways into the composer, over a real Email.mdb: New, Re, a new letter from
// a template chosen in the chooser, and a letter being written opened again from the list.
// Each reaches the mail library's openers; nothing is stored on the user's behalf.

#include "ListFixture.h"

#include "Perivo/LetterTemplates.h"
#include "Platform/Core/WinPath.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QFile>
#include <QTest>

namespace {

// Runs the main window's commands and inspects the arguments of the dialogs they ask for, while
// scripted answers stand in for the composer and the chooser. Each step queues its answer, runs
// the command and reads the newest recorded dialog. The record grows throughout a test, so the
// sizes checked are running totals, not counts for one step. Letters are stored before the window
// opens, and a folder and a row are picked before a command that works on a letter.
class ComposerOpeners : public ListFixture {
protected:
    // The named dialogs asked for so far, with their arguments.
    QList<Boxes::ScriptedBoxes::Shown> dialogs(const QString &name) const
    {
        // The matches keep the order in which they were shown, so last() is the newest. The kind
        // is compared too, because a message box could carry the same text as a dialog's name.
        QList<Boxes::ScriptedBoxes::Shown> out;
        for (const auto &s : TestEnv::boxes().shown())
            if (s.kind == Boxes::ScriptedBoxes::Kind::Dialog && s.prompt == name)
                out << s;
        return out;
    }
};

TEST_F(ComposerOpeners, NewReAndATemplateOpenTheSharedComposer)
{
    store(plain("План", "Иван <ivan@example.org>"), "Inbox", 1);
    openWindow();
    Forms::PopupMenu *menu = form->dropDownMenu(QStringLiteral("New"));
    ASSERT_TRUE(menu);
    // Items are numbered from 1 and the separator counts as one, hence three entries for two
    // commands.
    ASSERT_EQ(menu->Count(), 3);
    EXPECT_EQ(menu->Caption(1), QStringLiteral("Выбрать шаблон"));
    EXPECT_EQ(menu->Caption(2), QStringLiteral("-"));
    EXPECT_EQ(menu->Caption(3), QStringLiteral("Импорт писем ..."));

    // An empty answer is enough here: only the arguments passed to the composer are looked at.
    TestEnv::boxes().answerDialog(QStringLiteral("NewLetter2"), {});
    form->Toolbar1_ButtonClick(QStringLiteral("New"));
    ASSERT_EQ(dialogs(QStringLiteral("NewLetter2")).size(), 1);
    QVariantMap a = dialogs(QStringLiteral("NewLetter2")).last().arguments;
    EXPECT_EQ(a.value(QStringLiteral("isModal")).toInt(), 0) << "the main window is the parent: modeless";
    EXPECT_EQ(a.value(QStringLiteral("Project")).toString(), form->txtPrj->Text());
    EXPECT_EQ(a.value(QStringLiteral("txtTO")).toString(), QString());

    // "Re" answers the letter on view, so the folder is selected and its first row clicked
    // beforehand.
    selectFolder(QStringLiteral("Inbox"));
    click(1);
    TestEnv::boxes().answerDialog(QStringLiteral("NewLetter2"), {});
    form->Toolbar1_ButtonClick(QStringLiteral("Re"));
    ASSERT_EQ(dialogs(QStringLiteral("NewLetter2")).size(), 2);
    a = dialogs(QStringLiteral("NewLetter2")).last().arguments;
    EXPECT_EQ(a.value(QStringLiteral("txtSubject")).toString(), QStringLiteral("Re: План"));
    EXPECT_TRUE(a.value(QStringLiteral("txtTO")).toString().contains(QStringLiteral("ivan@example.org")));

    // "Выбрать шаблон": the chooser in open mode, then an HTML letter from the chosen page;
    // cancelling the chooser opens nothing.
    const QString page = LetterTemplates::Root() + QStringLiteral("\\Привет.htm");
    // The path is kept in its Windows form for the chooser's answer and converted only to create
    // the file. The page must really exist, since its text is expected in the new letter's body.
    QFile f(WinPath::toNative(page));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><p>Template body</p></body></html>\r\n");
    f.close();
    // An answer without "OK" counts as cancelling. No composer answer is queued, and the total
    // below stays at the two openings made by New and Re.
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectFile"), {});
    form->Toolbar1_ButtonMenuClick(QStringLiteral("New"), QStringLiteral("SelectTemplate"), 1);
    EXPECT_EQ(dialogs(QStringLiteral("NewLetter2")).size(), 2);
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectFile"),
                                  {{QStringLiteral("OK"), true}, {QStringLiteral("FilePath"), page}});
    TestEnv::boxes().answerDialog(QStringLiteral("NewLetter2"), {});
    form->Toolbar1_ButtonMenuClick(QStringLiteral("New"), QStringLiteral("SelectTemplate"), 1);
    EXPECT_EQ(dialogs(QStringLiteral("frmSelectFile")).last().arguments.value(QStringLiteral("Action")).toInt(), 0);
    ASSERT_EQ(dialogs(QStringLiteral("NewLetter2")).size(), 3);
    a = dialogs(QStringLiteral("NewLetter2")).last().arguments;
    // The template letter is asked for with dType 1 and its page in Body.
    EXPECT_EQ(a.value(QStringLiteral("dType")).toInt(), 1);
    EXPECT_EQ(a.value(QStringLiteral("isModal")).toInt(), 0);
    EXPECT_TRUE(a.value(QStringLiteral("Body")).toString().contains(QStringLiteral("Template body")));
    // Only the letter stored at the start is there: none of the openings has added one.
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters")), 1);
}

// A letter of two projects listed under the second one: "Re" files the reply under the project
// the list shows it in, not under the letter's first link.
TEST_F(ComposerOpeners, ReFilesTheReplyUnderTheProjectTheListShows)
{
    const qint32 key = store(plain("План", "Иван <ivan@example.org>"), "Inbox", 1);
    // The link to "Проекты\A" is inserted first, so a reply filed by the letter's first link would
    // name A and fail the last check.
    exec({QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (%1, 0, \"Проекты\\A\")").arg(key),
          QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (%1, 0, \"Проекты\\B\")").arg(key)});
    // The window is set up step by step here because CurPrjPath has to be in place before runLoad.
    form = std::make_unique<Email::MDIForm1>();
    form->CurPrjPath = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты/B")));
    form->runLoad();
    form->setProjectButtons();
    form->prepareFilter();
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->Form_Activate();
    // The folder "Проекты/B" must have become the current project, otherwise the check on the
    // reply would say nothing about the list's project.
    ASSERT_EQ(form->txtPrj->Text(), QStringLiteral("Проекты\\B"));
    selectFolder(QStringLiteral("Inbox"));
    QAbstractItemView *list = form->ListView1->currentView();
    UserInput::clickRow(list, UserInput::rowWithText(list, QStringLiteral("План")));
    TestEnv::boxes().answerDialog(QStringLiteral("NewLetter2"), {});
    // The row and the button are used with real mouse input, so the selection that "Re" works from
    // is the one a user would make.
    UserInput::press(form->Toolbar1->Buttons().Item(QStringLiteral("Re"))->widget());
    ASSERT_EQ(dialogs(QStringLiteral("NewLetter2")).size(), 1);
    EXPECT_EQ(dialogs(QStringLiteral("NewLetter2")).last().arguments.value(QStringLiteral("Project")).toString(),
              QStringLiteral("Проекты\\B"));
}

TEST_F(ComposerOpeners, ALetterBeingWrittenOpensForEditing)
{
    // The letter is stored under the folder name "Rough copies", while the tree is searched by the
    // caption "Черновики".
    const qint32 draft = store(plain("Черновик"), "Rough copies", 2);
    openWindow();
    selectFolder(QStringLiteral("Черновики"));
    ASSERT_EQ(form->ListView1->ListItems().Count(), 1);
    click(1);
    TestEnv::boxes().answerDialog(QStringLiteral("EditLetter2"), {});
    // A double click on a draft asks for "EditLetter2" rather than "NewLetter2" and passes the
    // letter's key, so the stored letter is the one opened.
    form->List->ListView1_DblClick();
    ASSERT_EQ(dialogs(QStringLiteral("EditLetter2")).size(), 1);
    const QVariantMap a = dialogs(QStringLiteral("EditLetter2")).last().arguments;
    EXPECT_EQ(a.value(QStringLiteral("Message_key")).toString(), QString::number(draft));
    EXPECT_EQ(a.value(QStringLiteral("txtSubject")).toString(), QStringLiteral("Черновик"));
    // Unlike New and Re, this opening is modal, so the command goes on only once the composer is
    // done.
    EXPECT_EQ(a.value(QStringLiteral("isModal")).toInt(), 1);
    EXPECT_EQ(form->ListView1->ListItems().Count(), 1) << "the list is read again";
}

} // namespace
