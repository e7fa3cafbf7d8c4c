// F8 / Del in a real main window: the panel's selection deleted through the key command, the
// panel listed again from the disk, and members deleted from an archive the panel shows.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Tovrel/archives/windows/PanelArchives.h"
#include "Tovrel/services/ShellState.h"
#include "Tovrel/panels/tests/DeleteFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QFileInfo>


namespace {

// Deletes files through the key command and the menu items, then compares what is left on disk
// with the rows of panel 4. A test writes real files, points the panel at their folder with
// place() and, except for the archive, fills the rows by hand with row(), so the selection is
// known exactly. Answers to message boxes are queued before the command runs, and a pending count
// of zero afterwards shows that the question really came.
class DeleteWindow : public DeleteFixture {};

// The cases share one set of files written before the loop, so their order matters: the three that
// keep everything come first, then a.txt goes, then page.htm. b.txt is never selected and must
// outlive them all.
TEST_F(DeleteWindow, TheSelectionGoesWithItsCompanionFolderAndThePanelShowsWhatIsLeft)
{
    for (const char *f : {"W/a.txt", "W/b.txt", "W/page.htm", "W/page.files/pic.png"})
        TestEnv::writeFile(QString::fromUtf8(f), "1");
    // Lets the listing made after a delete show files and folders; otherwise b could be missing
    // from the rows for the wrong reason.
    m_form->state().Template4 = QStringLiteral("*.*");
    panels().panel[4].filter.ShowFiles = panels().panel[4].filter.ShowFolders = true;
    // The FTP case uses Shift because that deletes without a question, so only the ftpShown flag
    // can keep a.txt there.
    struct Case {
        const char *what;
        int shift;
        QList<int> answers;
        const char *selected;
        bool gone;
    } cases[] = {
        {"No keeps everything", 0, {Boxes::vbNo}, "a", false},
        {"Ctrl is no delete", 2, {}, "a", false},
        {"an FTP site's rows are no local files", 1, {}, "a", false},
        {"into the Trash after one question", 0, {Boxes::vbYes}, "a", true},
        {"Shift: for good, no question", 1, {}, "page", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        place(4, QStringLiteral("W"));
        // Rows are rebuilt for each case. In the last one row a has no file behind it any more,
        // which does no harm because it is not selected.
        lv(4)->ListItems().Clear();
        // The parent row is selected in every case, so the delete has to pass over it.
        row(4, QStringLiteral(".."), QStringLiteral("DirUp"), {}, 0, 0, true);
        // Left unselected, so that its loss in the last case can only come from deleting page.
        row(4, QStringLiteral("page.files"), QStringLiteral("CloseFold"), {}, 0, 0, false);
        const QString sel = QString::fromUtf8(c.selected);
        row(4, QStringLiteral("a"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0, 0, sel == u"a");
        row(4, QStringLiteral("b"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0, 0, false);
        row(4, QStringLiteral("page"), QStringLiteral("Any_File"), QStringLiteral("htm"), 0, 0, sel == u"page");
        for (int a : c.answers)
            TestEnv::boxes().answerMsg(a);
        // Derived from the case's text and set on every pass, so the flag is off again for the two
        // deleting cases.
        panels().panel[4].ftpShown = QString::fromUtf8(c.what).contains(QLatin1String("FTP"));
        press(4, c.shift);
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        const QString file = QStringLiteral("W/") + sel + (sel == u"a" ? QStringLiteral(".txt") : QStringLiteral(".htm"));
        EXPECT_EQ(there(file), !c.gone);
        EXPECT_TRUE(there(QStringLiteral("W/b.txt")));
        if (sel == u"page")
            EXPECT_FALSE(there(QStringLiteral("W/page.files"))) << "the page's folder goes with it";
        if (c.gone) {
            EXPECT_TRUE(texts(4).contains(QStringLiteral("b"))) << texts(4).join(u',').toStdString();
            EXPECT_FALSE(texts(4).contains(sel));
        }
    }
}

TEST_F(DeleteWindow, MembersLeaveTheZipThePanelShows)
{
    const QString zip = makeZip({{QStringLiteral("docs/inner.txt"), "inner"}, {QStringLiteral("top.txt"), "top"},
                                 {QStringLiteral("old/a/b.txt"), "b"}, {QStringLiteral("older/c.txt"), "c"}});
    place(4, QStringLiteral("P"));
    ASSERT_TRUE(panels().OpenArchive(4, zip));
    // Sets or clears every row, so no selection left from opening the archive counts. Rows show
    // names without extension: "top" stands for top.txt.
    for (Forms::ListItem *item : lv(4)->ListItems())
        item->setSelected(item->Text() == QLatin1String("top") || item->Text() == QLatin1String("old") ||
                          item->Text() == QLatin1String(".."));
    press(4, 0);  // nothing is asked inside an archive
    EXPECT_EQ(texts(4), (QStringList{QStringLiteral("."), QStringLiteral(".."), QStringLiteral("docs"), QStringLiteral("older")}));
    // Read from the archive itself, since correct rows alone would not prove that the entries were
    // removed.
    EXPECT_EQ(zipNames(native(QStringLiteral("P/arc.zip"))),
              (QStringList{QStringLiteral("docs/"), QStringLiteral("docs/inner.txt"), QStringLiteral("older/"),
                           QStringLiteral("older/c.txt")}))
        << "the folder with its own entries, not the one whose name begins alike";
}

TEST_F(DeleteWindow, TheMenuItemsSendF8IntoTheTrash)
{
    // The item name also names the file and its row, so mnuProjDel deletes M/mnuProjDel.txt and
    // each pass has its own file.
    for (const char *item : {"mnuProjDel", "mnuPopDel"}) {
        SCOPED_TRACE(item);
        TestEnv::writeFile(QStringLiteral("M/") + QString::fromLatin1(item) + QStringLiteral(".txt"), "1");
        place(4, QStringLiteral("M"));
        lv(4)->ListItems().Clear();
        row(4, QString::fromLatin1(item), QStringLiteral("Any_File"), QStringLiteral("txt"));
        // The command is called without arguments, so the panel is chosen through the form
        // beforehand.
        m_form->Ind_listview = 4;
        TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("Удалить выделенные объекты?"));
        const auto &commands = QString::fromLatin1(item) == u"mnuPopDel" ? panels().PopMenu2Commands : panels().MenuCommands;
        // value() returns a default-constructed entry for an unknown name, so the name is checked
        // before the result is called.
        ASSERT_TRUE(commands.contains(QString::fromLatin1(item)));
        commands.value(QString::fromLatin1(item))();
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        EXPECT_FALSE(there(QStringLiteral("M/") + QString::fromLatin1(item) + QStringLiteral(".txt")));
    }
}

TEST_F(DeleteWindow, F8OfSeveralRowsAsksOnceAndSendsThemAllToTheTrash)
{
    for (const char *f : {"S/a.txt", "S/b.txt", "S/c.txt", "S/d/inner.txt"})
        TestEnv::writeFile(QString::fromUtf8(f), "1");
    m_form->state().Template4 = QStringLiteral("*.*");
    panels().panel[4].filter.ShowFiles = panels().panel[4].filter.ShowFolders = true;
    place(4, QStringLiteral("S"));
    lv(4)->ListItems().Clear();
    // All rows start unselected, leaving the selection entirely to the clicks below.
    row(4, QStringLiteral(".."), QStringLiteral("DirUp"), {}, 0, 0, false);
    row(4, QStringLiteral("a"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0, 0, false);
    row(4, QStringLiteral("b"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0, 0, false);
    row(4, QStringLiteral("c"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0, 0, false);
    row(4, QStringLiteral("d"), QStringLiteral("CloseFold"), {}, 0, 0, false);
    lv(4)->setMultiSelect(true);
    // The key press further down names no target widget, so the form has to be the active window.
    m_form->activateWindow();
    QAbstractItemView *view = lv(4)->currentView();
    // The user picks a, then c and d with Ctrl, and presses F8.
    UserInput::clickRow(view, UserInput::rowWithText(view, QStringLiteral("a")));
    // Ctrl adds to the selection where a plain click would replace it: a, then a and c, then a, c
    // and d.
    UserInput::clickRow(view, UserInput::rowWithText(view, QStringLiteral("c")), Qt::ControlModifier);
    UserInput::clickRow(view, UserInput::rowWithText(view, QStringLiteral("d")), Qt::ControlModifier);
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("Удалить выделенные объекты?"));
    UserInput::key(Qt::Key_F8);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    // The pending count only shows that the queued answer was used; this count rules out a further
    // question per row.
    EXPECT_EQ(TestEnv::boxes().shown().size(), 1u) << "one question for the whole selection";
    EXPECT_FALSE(there(QStringLiteral("S/a.txt")));
    EXPECT_FALSE(there(QStringLiteral("S/c.txt")));
    EXPECT_FALSE(there(QStringLiteral("S/d")));
    EXPECT_TRUE(there(QStringLiteral("S/b.txt")));
    const QString trash = TestEnv::home() + QStringLiteral("/.local/share/Trash/files/");
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("a.txt")));
    // The folder arrives in the Trash with its content, not as an empty directory.
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("d/inner.txt")));
}

} // namespace
