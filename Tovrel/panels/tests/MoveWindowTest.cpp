// F6 and the panel-to-panel copy in a real main window on real folders: display names and
// links go only with what really arrived.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Tovrel/main/Form1.h"
#include "Quenta/QuentaHooks.h"
#include "Quenta/Relatives.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/tests/MoveFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"
#include "Tovrel/main/ShellStartup.h"

#include <QAbstractItemView>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class MoveWindow : public MoveFixture {
protected:
    // Builds the context the F6 command receives, with the active panel and the target panel, so a
    // test can call KeyMove() without sending a key.
    static KeyCommandContext f6(int index, int target)
    {
        KeyCommandContext c;
        c.index = index;
        c.targetPanel = target;
        return c;
    }
};

TEST_F(MoveWindow, CopyCarriesDisplayNamesOnlyWithWhatArrived)
{
    // c.txt lies in both folders with different contents, so the bytes found afterwards tell which
    // of the two survived.
    TestEnv::writeFile(QStringLiteral("A/a.txt"), "alpha");
    TestEnv::writeFile(QStringLiteral("A/c.txt"), "new");
    TestEnv::writeFile(QStringLiteral("B/c.txt"), "old");
    // The third record has no file behind it. Its row passes for an ordinary one until the copy
    // looks for the file on disk.
    for (const auto &[disk, shown] : {std::pair{"a", "Отчёт"}, std::pair{"c", "Копия"}, std::pair{"gone", "Пропавший"}})
        ShellNames::nnAppendRecord(win(QStringLiteral("A")), QString::fromLatin1(disk), QStringLiteral("txt"),
                                   QString::fromUtf8(shown), QStringLiteral("txt"), 0);
    place(1, QStringLiteral("A"));
    place(4, QStringLiteral("B"));
    // A row whose file is gone comes first: the rows after it are copied all the same.
    row(1, QStringLiteral("Пропавший"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0,
        recordOf(1, QStringLiteral("gone"), QStringLiteral("txt")));
    row(1, QStringLiteral("Отчёт"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0,
        recordOf(1, QStringLiteral("a"), QStringLiteral("txt")));
    row(1, QStringLiteral("Копия"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0,
        recordOf(1, QStringLiteral("c"), QStringLiteral("txt")));
    Forms::ListItem *work = row(1, QStringLiteral("W"), QStringLiteral("Work"));
    // The answers must be queued before Copy(), which raises its boxes while it runs. OK closes
    // the report about the missing file, and No declines to replace c.txt.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не найдены объекты"));
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("уже содержит файл"));

    // The arguments are the source panel, the target panel and whether to multiply into the
    // alternative folders.
    panels().Copy(1, 4, false);
    expectNoStrayBoxes();
    EXPECT_EQ(bytes(QStringLiteral("B/a.txt")), QByteArray("alpha"));
    // The record has to be written for the target folder too, under the disk name a.txt, or the
    // copy would show there under its disk name.
    EXPECT_EQ(displayName(QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("txt")), QStringLiteral("Отчёт"));
    // The declined copy left the old file, which keeps its own (no) display name.
    EXPECT_EQ(bytes(QStringLiteral("B/c.txt")), QByteArray("old"));
    EXPECT_EQ(displayName(QStringLiteral("B"), QStringLiteral("c"), QStringLiteral("txt")), QString());
    // The file never arrived, so no record for it may appear in B, even though A has one.
    EXPECT_EQ(displayName(QStringLiteral("B"), QStringLiteral("gone"), QStringLiteral("txt")), QString());
    // The work row is no object to copy and stays selected; the copied rows do not.
    EXPECT_TRUE(work->Selected());
    EXPECT_FALSE(find(1, QStringLiteral("Отчёт"))->Selected());
    // The target panel is listed from its folder.
    EXPECT_NE(find(4, QStringLiteral("Отчёт")), nullptr);
}

TEST_F(MoveWindow, CopyMultipliesIntoTheExistingFoldersOfTheSet)
{
    TestEnv::writeFile(QStringLiteral("A/a.txt"), "alpha");
    ShellNames::nnAppendRecord(win(QStringLiteral("A")), QStringLiteral("a"), QStringLiteral("txt"),
                               QStringLiteral("Отчёт"), QStringLiteral("txt"), 0);
    TestEnv::makeDir(QStringLiteral("T2"));
    place(1, QStringLiteral("A"));
    place(4, QStringLiteral("B"), {QStringLiteral("T1"), QStringLiteral("T2")});
    // T1 is removed after place(), so the panel still has it in its set while it is missing from
    // the disk when the copy starts.
    QDir(native(QStringLiteral("T1"))).removeRecursively();
    row(1, QStringLiteral("Отчёт"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0,
        recordOf(1, QStringLiteral("a"), QStringLiteral("txt")));

    panels().Copy(1, 4, true);
    expectNoStrayBoxes();
    // The panel's own folder and the existing alternative must both end up with the file and with
    // its display name record.
    for (const char *folder : {"B", "T2"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(bytes(QString::fromLatin1(folder) + QStringLiteral("/a.txt")), QByteArray("alpha"));
        EXPECT_EQ(displayName(QString::fromLatin1(folder), QStringLiteral("a"), QStringLiteral("txt")),
                  QStringLiteral("Отчёт"));
    }
    // Multiplying must not create a missing folder of the set.
    EXPECT_FALSE(exists(QStringLiteral("T1")));
}

TEST_F(MoveWindow, LinksFollowAMovedProjectOnlyWhenItMoved)
{
    const QString root = win(QStringLiteral("R"));
    // Links are stored relative to this root, so moving R\P1 to R\New\P1 turns "P1" into "New\P1".
    m_form->state().prj = root;
    QStringList calls;
    RootMoveHandlers hooks;
    // Both handlers log old path, '>' and new path into one list, so their order can be checked as
    // well. Their parameters differ: the mail handler gets the two paths side by side, the address
    // handler has a flag between them.
    hooks.mailFolderMoved = [&](const QString &o, const QString &n, bool, bool) { calls << QStringLiteral("mail ") + o + u'>' + n; };
    hooks.addressFolderMoved = [&](const QString &o, bool, const QString &n, bool) {
        calls << QStringLiteral("address ") + o + u'>' + n;
    };
    setRootMoveHandlers(hooks);
    auto linkTo = [](const QString &folder, const QString &path) {
        Relatives r;
        r.Read(folder);
        r.AddItem({QStringLiteral("l"), path});
        r.Save();
    };
    // Gives an empty string for a folder without links, as Listitems(1) needs at least one entry.
    auto linkOf = [](const QString &folder) {
        Relatives r;
        r.Read(folder);
        return r.ListCount() ? r.Listitems(1).Path : QString();
    };
    TestEnv::writeFile(QStringLiteral("R/P1/A.txt"), "doc");
    TestEnv::makeDir(QStringLiteral("R/P2"));
    // The two projects name each other, so P2 holds a link that has to change when P1 moves.
    linkTo(root + QStringLiteral("\\P1"), QStringLiteral("P2"));
    linkTo(root + QStringLiteral("\\P2"), QStringLiteral("P1"));

    // A move the user cancels at its first name clash: nothing moves, nothing follows.
    TestEnv::writeFile(QStringLiteral("R/New/P1/A.txt"), "other");
    place(1, QStringLiteral("R"));
    place(4, QStringLiteral("R/New"));
    row(1, QStringLiteral("P1"), QStringLiteral("CloseFold"));
    // Cancel at the name clash ends the move, and the program then reports that not everything was
    // moved. The second answer closes that report.
    TestEnv::boxes().answerMsg(Boxes::vbCancel, QStringLiteral("уже содержит файл"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не все объекты были перемещены"));
    panels().KeyMove(f6(1, 4));
    expectNoStrayBoxes();
    EXPECT_EQ(bytes(QStringLiteral("R/P1/A.txt")), QByteArray("doc"));
    EXPECT_EQ(bytes(QStringLiteral("R/New/P1/A.txt")), QByteArray("other"));
    // The link and both handlers depend on the folder's arrival, not on F6 having been pressed.
    EXPECT_EQ(linkOf(root + QStringLiteral("\\P2")), QStringLiteral("P1"));
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u'|').toStdString();
    // The clashing folder goes away, so the second attempt runs without a question and needs no
    // queued answers.
    QDir(native(QStringLiteral("R/New/P1"))).removeRecursively();

    // Into a writable folder: the folder moves, then its links follow it.
    lv(1)->ListItems().Clear();
    // Both lists are emptied so that the rows of the cancelled attempt take no part in the next
    // one.
    lv(4)->ListItems().Clear();
    row(1, QStringLiteral("P1"), QStringLiteral("CloseFold"));
    panels().KeyMove(f6(1, 4));
    expectNoStrayBoxes();
    EXPECT_EQ(bytes(QStringLiteral("R/New/P1/A.txt")), QByteArray("doc"));
    // A move leaves nothing behind: the file is in the new place and the old folder is gone.
    EXPECT_FALSE(exists(QStringLiteral("R/P1")));
    EXPECT_EQ(linkOf(root + QStringLiteral("\\P2")), QStringLiteral("New\\P1"));
    // Each handler runs once, mail before address. The paths they get start with the root folder's
    // own name, as in R\P1, and are not full paths.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("mail R\\P1>R\\New\\P1"), QStringLiteral("address R\\P1>R\\New\\P1")}));
}

TEST_F(MoveWindow, TheCacheButtonsCopyWhileTheRightPanelShowsItsFolder)
{
    TestEnv::writeFile(QStringLiteral("B/b.txt"), "b");
    TestEnv::writeFile(QStringLiteral("B/d.txt"), "d");
    TestEnv::writeFile(QStringLiteral("V/Cache/c.lnk"), "c");
    TestEnv::makeDir(QStringLiteral("B/Folder"));
    // The cache is the Cache folder below DirPath.
    m_form->state().DirPath = win(QStringLiteral("V"));
    // With the folder gone, the "<<" button has to create it before it can copy anything.
    QDir(native(QStringLiteral("V/Cache"))).removeRecursively();
    place(4, QStringLiteral("B"));
    row(4, QStringLiteral("b"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    Forms::ListItem *folder = row(4, QStringLiteral("Folder"), QStringLiteral("CloseFold"));
    // "<<" makes the cache folder and copies the file; the folder is no application.
    m_form->button(QStringLiteral("cmdAdd"))->click();
    EXPECT_EQ(bytes(QStringLiteral("V/Cache/b.txt")), QByteArray("b"));
    EXPECT_FALSE(exists(QStringLiteral("V/Cache/Folder")));
    // The refused folder stays selected, so the user can see what was left out.
    EXPECT_TRUE(folder->Selected());

    // ">>" from the cache into the right panel's folder.
    TestEnv::writeFile(QStringLiteral("V/Cache/c.lnk"), "c");
    // Panel 3 shows the cache. Its list is cleared so that the row for c.lnk is the only one to
    // copy.
    lv(3)->ListItems().Clear();
    row(3, QStringLiteral("c"), QStringLiteral("Any_File"), QStringLiteral("lnk"));
    m_form->button(QStringLiteral("cmdAddApp"))->click();
    EXPECT_EQ(bytes(QStringLiteral("B/c.lnk")), QByteArray("c"));

    // Nothing while the right panel shows an FTP site.
    lv(4)->ListItems().Clear();
    row(4, QStringLiteral("d"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    // The flag alone stands for an FTP connection here. It is reset right after the click, so
    // nothing later runs with it set.
    panels().panel[4].ftpConnected = true;
    m_form->button(QStringLiteral("cmdAdd"))->click();
    panels().panel[4].ftpConnected = false;
    // d.txt does exist in B, so its absence from the cache is due to the connection and not to a
    // missing source.
    EXPECT_FALSE(exists(QStringLiteral("V/Cache/d.txt")));
    expectNoStrayBoxes();
}

TEST_F(MoveWindow, F6RefusesCachesPacksAndTwoArchives)
{
    TestEnv::writeFile(QStringLiteral("A/a.txt"), "a");
    // Each case sets one condition and leaves the other two off, so every refusal is proved by
    // itself.
    struct Case {
        const char *what;
        bool ieCache;
        int activePack, targetPack;
    } cases[] = {
        {"the cache of the web browser", true, 0, 0},
        {"a letter pack in the active panel", false, 2, 0},
        {"a letter pack in the target panel", false, 0, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        lv(1)->ListItems().Clear();
        place(1, QStringLiteral("A"));
        place(4, QStringLiteral("B"));
        row(1, QStringLiteral("a"), QStringLiteral("Any_File"), QStringLiteral("txt"));
        // All three values are written in every run, after place(), so nothing is carried over
        // from the case before.
        panels().panel[1].ieCache = c.ieCache;
        panels().panel[1].packNumber = c.activePack;
        panels().panel[4].packNumber = c.targetPack;
        panels().KeyMove(f6(1, 4));
        // Both ends are checked: the file must be neither moved nor copied.
        EXPECT_TRUE(exists(QStringLiteral("A/a.txt")));
        EXPECT_FALSE(exists(QStringLiteral("B/a.txt")));
    }
    // The refusals are silent: no box may have come up in any of the cases.
    expectNoStrayBoxes();
}

} // namespace
namespace {

// F6 of a file the other panel's folder already holds, kept by the user: the report that not
// everything moved carries the program's title, as every box of the shell without one of its own.
TEST_F(MoveWindow, TheNameClashOfF6SpeaksAsTheProgram)
{
    // This test reads box titles and sends a real key, so it installs the shell's startup first,
    // which the other tests here do without.
    ShellStartup::install(*m_form);
    TestEnv::writeFile(QStringLiteral("S/a.txt"), "1");
    TestEnv::writeFile(QStringLiteral("T/a.txt"), "2");
    place(1, QStringLiteral("S"));
    place(4, QStringLiteral("T"));
    row(1, QStringLiteral("a"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0, 0, false);
    m_form->activateWindow();
    QAbstractItemView *view = lv(1)->currentView();
    // The click selects the row and puts the focus in the list. The key below names no receiver,
    // so it depends on this and on the window being active.
    UserInput::clickRow(view, UserInput::rowWithText(view, QStringLiteral("a")));
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("уже содержит файл"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не все объекты были перемещены"));
    // The boxes come up while the key is handled, so their answers are queued above.
    UserInput::key(Qt::Key_F6);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    // Asserted, because front() and back() below need a list that is not empty.
    ASSERT_EQ(TestEnv::boxes().shown().size(), 2u);
    // The clash question comes first and has a title of its own; the closing report comes second
    // and has none, so it must show the program's.
    EXPECT_EQ(TestEnv::boxes().shown().front().title, QStringLiteral("Подтверждение замены файла"));
    EXPECT_EQ(TestEnv::boxes().shown().back().title, QStringLiteral("Товрель"));
    EXPECT_EQ(bytes(QStringLiteral("T/a.txt")), QByteArray("2"));
    // Different contents on the two sides show that the declined move changed neither file.
    EXPECT_EQ(bytes(QStringLiteral("S/a.txt")), QByteArray("1"));
}

} // namespace
