// Copy, move and delete between the panels of a real main window through the shell's file
// operation, the refresh of both panels after a move, new folders, and an archive made by zip
// walked as a folder in a panel.

#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/Trash.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Tovrel/archives/windows/PanelArchives.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelFileOp.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/panels/tests/FileOpFixture.h"
#include "tests/support/TestEnv.h"
#include "Tovrel/main/panels/ShellFileOps.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// Leaves m_installStartUp false, so these tests run without the program's start-up installed.
class FileOpWindow : public FileOpFixture {};

// False for a folder as well as for a missing path, so a false result alone does not prove that
// nothing is there.
bool isFile(const QString &relative)
{
    return QFileInfo(TestEnv::home() + QLatin1Char('/') + relative).isFile();
}

bool isDir(const QString &relative)
{
    return QFileInfo(TestEnv::home() + QLatin1Char('/') + relative).isDir();
}

QByteArray bytes(const QString &relative)
{
    return TestEnv::readFile(TestEnv::home() + QLatin1Char('/') + relative);
}

// File_op changes the disk, and RefreshAfterRemovig then brings rows, tables and Newname.dat files
// into line with it. The test runs a copy first and then a move from the same rows, choosing
// between them by selection.
TEST_F(FileOpWindow, CopyAndMoveTakeTheirDisplayNamesAlong)
{
    TestEnv::writeFile(QStringLiteral("A/a.txt"), "alpha");
    TestEnv::writeFile(QStringLiteral("A/b.dat"), "beta");
    TestEnv::writeFile(QStringLiteral("A/Sub/f.txt"), "f");
    // The records have to be on disk before place, which reads them into the panel's table;
    // recordOf below would otherwise return 0.
    ShellNames::nnAppendRecord(win(QStringLiteral("A")), QStringLiteral("a"), QStringLiteral("txt"), QStringLiteral("Отчёт"),
                               QStringLiteral("txt"), 0);
    // A folder's record has an empty extension and the type 1, where the file above has 0.
    ShellNames::nnAppendRecord(win(QStringLiteral("A")), QStringLiteral("Sub"), {}, QStringLiteral("Папка"), {}, 1);
    place(1, QStringLiteral("A"));
    place(4, QStringLiteral("B"));
    // The ".." row stays selected through both operations to show that it is neither copied nor
    // moved.
    row(1, QStringLiteral(".."), QStringLiteral("DirUp"), {}, 0, 0, true);
    Forms::ListItem *report = row(1, QStringLiteral("Отчёт"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0,
                                  recordOf(1, QStringLiteral("a"), QStringLiteral("txt")), false);
    Forms::ListItem *b = row(1, QStringLiteral("b"), QStringLiteral("Any_File"), QStringLiteral("dat"), 0, 0, true);
    Forms::ListItem *sub = row(1, QStringLiteral("Папка"), QStringLiteral("CloseFold"), {}, 0,
                               recordOf(1, QStringLiteral("Sub"), {}), false);

    // F5's copy: the file is in both folders.
    panels().fileOps().File_op(2, 1, 4);
    // The first argument of File_op chooses the operation: 2 copies, 1 moves and 3 deletes. The
    // panel numbers of source and target follow.
    EXPECT_EQ(bytes(QStringLiteral("B/b.dat")), QByteArray("beta"));
    EXPECT_TRUE(isFile(QStringLiteral("A/b.dat")));

    // F6's move of a file and a folder shown under display names, then the refresh.
    b->setSelected(false);
    // From here "b" is unselected and the two renamed objects are selected, so the move has to
    // leave b.dat in A.
    report->setSelected(true);
    sub->setSelected(true);
    panels().fileOps().File_op(1, 1, 4);
    // Without this call panel 1 would still show rows for objects that have left its folder.
    panels().fileOps().RefreshAfterRemovig(1, 4);
    EXPECT_EQ(bytes(QStringLiteral("B/a.txt")), QByteArray("alpha"));
    EXPECT_EQ(bytes(QStringLiteral("B/Sub/f.txt")), QByteArray("f"));
    EXPECT_FALSE(QFileInfo::exists(native(QStringLiteral("A/a.txt"))));
    EXPECT_FALSE(QFileInfo::exists(native(QStringLiteral("A/Sub"))));
    // The rows moved with their objects, ".." stayed.
    EXPECT_EQ(texts(1), (QStringList{QStringLiteral(".."), QStringLiteral("b")}));
    // The copied "b" is missing here although b.dat lies in B: no refresh followed the copy, and
    // the one after the move handles the selected rows.
    EXPECT_EQ(texts(4), (QStringList{QStringLiteral("Отчёт"), QStringLiteral("Папка")}));
    Forms::ListItem *arrived = find(4, QStringLiteral("Отчёт"));
    ASSERT_NE(arrived, nullptr);
    EXPECT_EQ(arrived->SubItems(1), QStringLiteral("txt"));
    // The content "alpha" is 5 bytes long.
    EXPECT_EQ(arrived->SubItems(2), QStringLiteral("5"));
    // The number 0 stands for the panel's own folder, not an alternative one.
    EXPECT_EQ(arrived->SubItems(5), QStringLiteral("0"));
    const int index = arrived->SubItems(6).toInt();
    // The index counts from 1, so a 0 would make the next line read position -1 of the table.
    ASSERT_GE(index, 1);
    EXPECT_EQ(ShellNames::panelTable(4).at(index - 1).WinName, QStringLiteral("a"));
    // The display names went from the source's Newname.dat into the target's.
    EXPECT_EQ(displayName(QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("txt")), QStringLiteral("Отчёт"));
    EXPECT_EQ(displayName(QStringLiteral("B"), QStringLiteral("Sub"), {}), QStringLiteral("Папка"));
    // The record has to leave the source's file as well, or a later a.txt in A would be shown as
    // "Отчёт".
    EXPECT_EQ(displayName(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("txt")), QString());
    // Nothing in B had the same name as a moved object, so no question was due.
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

// Both sides have a folder Sub and a file x in it, while y exists only in the source. The conflict
// over x is thus asked once, and y shows whether the move went on after the answer.
TEST_F(FileOpWindow, AMergeFollowsTheConflictAnswerAndKeepsWhatDidNotMove)
{
    // With "skip", x stays behind and y still moves. With "cancel" both stay. Only "replace"
    // empties A/Sub, so only there does the source folder go.
    struct Case {
        const char *what;
        int answer;
        bool sourceLeft;  // A/Sub still there (with what did not move)
        QByteArray x;     // B/Sub/x afterwards
        bool yMoved;
    } cases[] = {
        {"replace", Boxes::vbYes, false, "new", true},
        {"skip", Boxes::vbNo, true, "old", true},
        {"cancel", Boxes::vbCancel, true, "old", false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case works in its own folder, c1/ to c3/, so files left by one cannot cause a
        // conflict in the next.
        const QString base = QStringLiteral("c%1/").arg(++n);
        TestEnv::writeFile(base + QStringLiteral("A/Sub/x"), "new");
        TestEnv::writeFile(base + QStringLiteral("A/Sub/y"), "y");
        TestEnv::writeFile(base + QStringLiteral("B/Sub/x"), "old");
        // The window is the same for all cases and place does not remove rows, so both lists are
        // emptied by hand.
        lv(1)->ListItems().Clear();
        lv(4)->ListItems().Clear();
        place(1, base + QStringLiteral("A"));
        place(4, base + QStringLiteral("B"));
        row(1, QStringLiteral("Sub"), QStringLiteral("CloseFold"));
        // The target shows Sub before the move, so the refresh must reuse this row and not add a
        // second one.
        row(4, QStringLiteral("Sub"), QStringLiteral("CloseFold"), {}, 0, 0, false);
        TestEnv::boxes().clear();
        // The second argument is part of the text of the expected message, so this answer belongs
        // to the conflict question alone.
        TestEnv::boxes().answerMsg(c.answer, QStringLiteral("уже содержит файл"));
        if (c.sourceLeft)
            TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не все объекты были перемещены"));

        panels().fileOps().File_op(1, 1, 4);
        panels().fileOps().RefreshAfterRemovig(1, 4);
        // Zero means that each queued answer was used, which proves that the question, and the
        // notice where one is due, really appeared.
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
        EXPECT_EQ(bytes(base + QStringLiteral("B/Sub/x")), c.x);
        EXPECT_EQ(isFile(base + QStringLiteral("B/Sub/y")), c.yMoved);
        EXPECT_EQ(isDir(base + QStringLiteral("A/Sub")), c.sourceLeft);
        if (c.sourceLeft) {
            // Nothing that stayed behind is lost.
            EXPECT_EQ(bytes(base + QStringLiteral("A/Sub/x")), QByteArray("new"));
            // The file y is in A or in B but never lost: it is still in the source exactly when it
            // did not move.
            EXPECT_EQ(isFile(base + QStringLiteral("A/Sub/y")), !c.yMoved);
            EXPECT_EQ(texts(1), QStringList{QStringLiteral("Sub")});
        } else {
            // The emptied folder went to the Trash, as the move allowed undo.
            EXPECT_TRUE(QFileInfo(Trash::homeTrash() + QStringLiteral("/files/Sub")).isDir());
            EXPECT_TRUE(texts(1).isEmpty());
        }
        // One row for the folder in the target, whatever happened.
        EXPECT_EQ(texts(4), QStringList{QStringLiteral("Sub")});
    }
}

// One delete takes a file, a whole folder and a work. The first two go to the Trash, while the
// work is only an entry of the folder's works list and is taken out of it.
TEST_F(FileOpWindow, DeleteSendsToTheTrashAndFindsTheWorkByItsKey)
{
    TestEnv::writeFile(QStringLiteral("P/del.txt"), "gone");
    const QString folder = win(QStringLiteral("P"));
    WorkList works;
    for (const char *name : {"W1", "W2"}) {
        WorkEntry w;
        w.Name = QString::fromLatin1(name);
        // The path differs for each work and serves as the key that still finds it when positions
        // have changed.
        w.Paths = {folder + u'\\' + w.Name};
        w.Template = QStringLiteral("*.*");
        works << w;
    }
    // Writes both works to the folder's own list on disk, which is read back at the end to see
    // which one was removed.
    Works::WorksAppend(folder, works);
    place(1, QStringLiteral("P"));
    // The window's list changed since the listing: its entry 1 is W2 no more.
    panels().Works = {works.at(0)};
    Forms::ListItem *work = row(1, QStringLiteral("W2"), QStringLiteral("Work"), QStringLiteral(" Рабочий каталог"));
    // The position 2 no longer fits the window's list, which now has one entry. The tool tip below
    // carries W2's path, so the right work can still be found.
    work->setTag(2);
    work->setToolTipText(works.at(1).Path());
    row(1, QStringLiteral("del"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    // A folder goes whole, also when the other panel shows a folder of that name.
    TestEnv::writeFile(QStringLiteral("P/Dir/inner.txt"), "inner");
    // A folder of the same name in the other panel, which must still be there after the delete.
    TestEnv::makeDir(QStringLiteral("Q/Dir"));
    place(4, QStringLiteral("Q"));
    row(1, QStringLiteral("Dir"), QStringLiteral("CloseFold"));
    // One answer is queued for all three selected rows, so a second question would find none
    // waiting.
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("в корзину"));

    // A delete has no target, but panel 4 is passed all the same; Q/Dir checks that its folder is
    // left alone.
    panels().fileOps().File_op(3, 1, 4);
    EXPECT_FALSE(isFile(QStringLiteral("P/del.txt")));
    EXPECT_FALSE(QFileInfo::exists(native(QStringLiteral("P/Dir"))));
    EXPECT_TRUE(QFileInfo(Trash::homeTrash() + QStringLiteral("/files/del.txt")).isFile());
    // The Trash keeps the object under files and its record under info; the record holds the
    // original place, which a restore needs.
    EXPECT_TRUE(QFileInfo(Trash::homeTrash() + QStringLiteral("/info/del.txt.trashinfo")).isFile());
    EXPECT_TRUE(QFileInfo(Trash::homeTrash() + QStringLiteral("/files/Dir/inner.txt")).isFile());
    EXPECT_TRUE(isDir(QStringLiteral("Q/Dir")));
    WorkList now;
    // Stops the test when the list cannot be read, since at(0) below needs an entry.
    ASSERT_TRUE(Works::Works_read(folder, now));
    ASSERT_EQ(now.size(), 1);
    EXPECT_EQ(now.at(0).Name, QStringLiteral("W1"));
    // The work's own folder is no object of the delete.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

// The key press runs the move and the refresh together, so the rows are checked with no separate
// refresh call.
TEST_F(FileOpWindow, F6MovesToThePartnerPanelUnlessTheRightPanelIsHidden)
{
    TestEnv::writeFile(QStringLiteral("A/a.txt"), "a");
    // This file has no row in panel 1, so the panel can be empty after the move although A still
    // holds b.txt.
    TestEnv::writeFile(QStringLiteral("A/b.txt"), "b");
    place(1, QStringLiteral("A"));
    place(4, QStringLiteral("B"));
    row(1, QStringLiteral("a"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    // With the right panel hidden the press must change nothing on disk and show no message.
    m_form->Frame2()->hide();
    // Function key codes follow one another, so F1 plus 5 is F6. The variable is set again before
    // each press, so that no press depends on what a handler did to it.
    int key = Forms::vbKeyF1 + 5;
    emit lv(1)->KeyDown(key, 0);
    EXPECT_TRUE(isFile(QStringLiteral("A/a.txt")));
    EXPECT_FALSE(isFile(QStringLiteral("B/a.txt")));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());

    m_form->Frame2()->show();
    key = Forms::vbKeyF1 + 5;
    emit lv(1)->KeyDown(key, 0);
    // The handler leaves the key code as it was, even when it has carried out the move.
    EXPECT_EQ(key, Forms::vbKeyF1 + 5);
    EXPECT_TRUE(isFile(QStringLiteral("B/a.txt")));
    EXPECT_TRUE(texts(1).isEmpty());
    EXPECT_EQ(texts(4), QStringList{QStringLiteral("a")});
    // And back from the right panel.
    find(4, QStringLiteral("a"))->setSelected(true);
    key = Forms::vbKeyF1 + 5;
    // Pressed in panel 4, the same key swaps source and target, and the file returns to panel 1's
    // folder.
    emit lv(4)->KeyDown(key, 0);
    EXPECT_TRUE(isFile(QStringLiteral("A/a.txt")));
    EXPECT_EQ(texts(1), QStringList{QStringLiteral("a")});
    // Shift+F6 is no move.
    key = Forms::vbKeyF1 + 5;
    // The file came back to A just above, so a move started by this press would take it away
    // again.
    emit lv(1)->KeyDown(key, Forms::vbShiftMask);
    EXPECT_TRUE(isFile(QStringLiteral("A/a.txt")));
}

// NewFolderInPanel asks for the name in an input box, so each call is preceded by the typed text
// and a piece of the prompt that it answers.
TEST_F(FileOpWindow, NewFolderUnderATypedNameTheDiskRefuses)
{
    place(1, QStringLiteral("P"));
    TestEnv::boxes().answerInput(QStringLiteral("Отчёт: 2004"), QStringLiteral("Введите имя новой папки"));
    panels().fileOps().NewFolderInPanel(1);
    // The refused colon becomes a space next to the existing one, which gives two; the typed form
    // lives on in Newname.dat.
    EXPECT_TRUE(isDir(QStringLiteral("P/Отчёт  2004")));
    EXPECT_EQ(displayName(QStringLiteral("P"), QStringLiteral("Отчёт  2004"), {}), QStringLiteral("Отчёт: 2004"));

    // The right panel whose own folder is gone makes it in its alternative path.
    m_form->state().Path4 = win(QStringLiteral("gone"));
    TestEnv::makeDir(QStringLiteral("AltPath"));
    // altPath is a single path of its own, apart from the altFolders list that place sets, so it
    // has to be filled here.
    panels().panel[4].altPath = win(QStringLiteral("AltPath"));
    TestEnv::boxes().answerInput(QStringLiteral("new"), QStringLiteral("Введите имя новой папки"));
    panels().fileOps().NewFolderInPanel(4);
    EXPECT_TRUE(isDir(QStringLiteral("AltPath/new")));

    // The quick-launch panel does nothing; a panel that shows an archive says so.
    panels().fileOps().NewFolderInPanel(2);
    // A non-zero flag marks the panel as showing an archive. It is set by hand, with no archive
    // opened, and put back to 0 below because later steps need panel 1 as a plain folder.
    panels().SetArcFlag(1, -1);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("для архивных файлов не реализована"));
    panels().fileOps().NewFolderInPanel(1);
    panels().SetArcFlag(1, 0);
    // A name that is taken, by a file as well.
    TestEnv::writeFile(QStringLiteral("P/taken"), "1");
    TestEnv::boxes().answerInput(QStringLiteral("taken"), QStringLiteral("Введите имя новой папки"));
    // The input box comes first and this message second; the file "taken" blocks the name just as
    // a folder would.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Папка с таким именем уже существует!"));
    panels().fileOps().NewFolderInPanel(1);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    // F7 with a name the file system cannot take (too long): the key's error box reports it.
    TestEnv::boxes().answerInput(QString(300, u'x'), QStringLiteral("Введите имя новой папки"));
    // A name of 300 letters is over the 255 bytes that common Linux file systems allow. The answer
    // is found by the text of the box, so this piece has to match it letter for letter.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка в модуле Listviw1_KeyDown"));
    row(1, QStringLiteral(".."), QStringLiteral("DirUp"));
    // F1 plus 6 is F7. Going through the key event matters here, because the error is reported by
    // the key's handler.
    int key = Forms::vbKeyF1 + 6;
    emit lv(1)->KeyDown(key, 0);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

// Walks a real archive in panel 1, then opens it in panel 4 as well to check that each panel
// cleans up only after itself. The test needs the zip program on the machine.
TEST_F(FileOpWindow, AZipIsWalkedAsAFolderAndDotDotAtItsRootLeavesIt)
{
    TestEnv::writeFile(QStringLiteral("Z/docs/inner.txt"), "inner");
    TestEnv::writeFile(QStringLiteral("Z/docs/sub/deep.txt"), "deep");
    TestEnv::writeFile(QStringLiteral("Z/top.txt"), "top");
    TestEnv::makeDir(QStringLiteral("P"));
    QProcess zip;
    // Zip runs inside Z and packs ".", so the names in the archive start at docs and top.txt and
    // not at the test's home.
    zip.setWorkingDirectory(native(QStringLiteral("Z")));
    zip.start(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"), native(QStringLiteral("P/arc.zip")), QStringLiteral(".")});
    // This fails too when zip could not be started, so the exit code is read only after a real
    // run.
    ASSERT_TRUE(zip.waitForFinished(60000));
    ASSERT_EQ(zip.exitCode(), 0);
    place(1, QStringLiteral("P"));
    place(4, QStringLiteral("P"));
    const QString archive = win(QStringLiteral("P/arc.zip"));

    ASSERT_TRUE(panels().OpenArchive(1, archive));
    EXPECT_NE(panels().GetArcFlag(1), 0);
    EXPECT_TRUE(panels().panel[1].arcMode);
    // Opens a row as a double-click would, but by a direct call. A failed ASSERT inside leaves
    // only this lambda, and the test goes on after it.
    auto open = [&](int n, const QString &text) {
        Forms::ListItem *item = find(n, text);
        ASSERT_NE(item, nullptr) << text.toStdString() << ": " << texts(n).join(u',').toStdString();
        lv(n)->setSelectedItem(item);
        EXPECT_TRUE(panels().ArchiveDblClick(n));
    };
    // At the root the rows are "." and ".." plus the archive's own entries, with top.txt shown
    // without its extension.
    EXPECT_EQ(texts(1), (QStringList{QStringLiteral("."), QStringLiteral(".."), QStringLiteral("docs"), QStringLiteral("top")}));
    // A double-click on a folder row of the archive opens it.
    lv(1)->setSelectedItem(find(1, QStringLiteral("docs")));
    // This one goes through the list's own signal, which also checks that the window passes it on
    // to the archive.
    emit lv(1)->DblClick();
    QApplication::processEvents();
    // aPath is the place inside the archive, without a separator at the end.
    EXPECT_EQ(panels().archives().arcFO(1).aPath(), QStringLiteral("docs"));
    EXPECT_EQ(texts(1), (QStringList{QStringLiteral("."), QStringLiteral(".."), QStringLiteral("inner"), QStringLiteral("sub")}));
    open(1, QStringLiteral("sub"));
    EXPECT_EQ(texts(1), (QStringList{QStringLiteral("."), QStringLiteral(".."), QStringLiteral("deep")}));
    open(1, QStringLiteral(".."));
    // One step up from docs/sub ends in docs, so ".." leaves the archive only from its root,
    // unlike ".".
    EXPECT_EQ(panels().archives().arcFO(1).aPath(), QStringLiteral("docs"));
    // The root row leaves the archive from a folder of it, too.
    open(1, QStringLiteral("."));
    EXPECT_EQ(panels().GetArcFlag(1), 0);
    // The archive was left by ".", so it has to be opened again and starts at its root.
    ASSERT_TRUE(panels().OpenArchive(1, archive));
    open(1, QStringLiteral("docs"));
    open(1, QStringLiteral(".."));
    EXPECT_EQ(texts(1), (QStringList{QStringLiteral("."), QStringLiteral(".."), QStringLiteral("docs"), QStringLiteral("top")}));

    // Both panels extract into scratch folders of their own inside Temp.
    PanelArchives &a = panels().archives();
    ASSERT_TRUE(panels().OpenArchive(4, archive));
    QString first, second;
    lv(1)->setSelectedItem(find(1, QStringLiteral("top")));
    // Extracts the selected row and gives back the path of the result, which is used later to see
    // whether the scratch folder still exists.
    ASSERT_TRUE(a.DeArcSelItem(1, &first));
    lv(4)->setSelectedItem(find(4, QStringLiteral("top")));
    ASSERT_TRUE(a.DeArcSelItem(4, &second));
    // Both panels extract the same entry of the same archive, so equal paths would mean that
    // leaving one archive takes the other panel's file too.
    EXPECT_NE(first, second);
    EXPECT_TRUE(WinPath::isAtOrUnder(first, a.tempFolder()));
    // A file directly in the shared temporary folder stands for something that the panels did not
    // make, so cleaning up must not touch it.
    const QString other = WinPath::toNative(a.tempFolder()) + QStringLiteral("/kept.txt");
    QFile kept(other);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("another program's");
    kept.close();

    // ".." at the root leaves the archive; only panel 1's own scratch folder goes.
    open(1, QStringLiteral(".."));
    EXPECT_EQ(panels().GetArcFlag(1), 0);
    EXPECT_FALSE(panels().panel[1].arcMode);
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(first)));
    // Panel 4 still shows the archive, so its extracted file must be readable after panel 1 has
    // left.
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(second)), QByteArray("top"));
    EXPECT_TRUE(QFileInfo(other).isFile());
    // With no archive open in the panel the call returns false, which tells the caller that the
    // double-click was not handled.
    EXPECT_FALSE(panels().ArchiveDblClick(1));
    // Back out of panel 4's archive as the history does.
    panels().LeaveArchive(4, true);
    // Panel 4's scratch folder goes only now, when that panel leaves its archive.
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(second)));
    EXPECT_TRUE(QFileInfo(other).isFile());
}

// No File_op runs here: the files are laid out as a finished move would leave them, and the
// refresh alone has to work out from the disk which rows move, which stay and which folder took
// the objects.
TEST_F(FileOpWindow, TheRefreshJudgesEveryRowByTheDisk)
{
    // As a move left it: everything arrived in the second alternative folder of panel 4, whose
    // own folder is gone; "stays.txt" could not leave the source.
    for (const char *f : {"T2/readme", "T2/ftp.url", "T2/old.txt", "T2/a.txt", "S/stays.txt"})
        TestEnv::writeFile(QString::fromUtf8(f), "1");
    TestEnv::writeFile(QStringLiteral("T2/.hidden.txt"), "h");
    // The record starts in S while a.txt itself already lies in T2, so the refresh has to carry
    // the display name over.
    ShellNames::nnAppendRecord(win(QStringLiteral("S")), QStringLiteral("a"), QStringLiteral("txt"), QStringLiteral("Имя"),
                               QStringLiteral("txt"), 0);
    TestEnv::writeFile(QStringLiteral("S/placeholder"), "keeps S");
    place(1, QStringLiteral("S"));
    place(4, QStringLiteral("gone"), {QStringLiteral("T1gone"), QStringLiteral("T2")});
    // place has just created this folder, so it is removed again. T1gone was never made, which
    // leaves T2, alternative number 2, as the first that exists.
    QDir(native(QStringLiteral("gone"))).removeRecursively();
    row(1, QStringLiteral("readme"), QStringLiteral("Any_File"), PanelFileOp::kNoExtension);
    row(1, QStringLiteral("ftp"), QStringLiteral("FTP_CloseFold"), QStringLiteral(" Рабочий каталог удалённый"));
    row(1, QStringLiteral("old"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    row(1, QStringLiteral(".hidden"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    // The disk knows this row as a.txt, so it can be found in T2 only through its table record.
    row(1, QStringLiteral("Имя"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0, recordOf(1, QStringLiteral("a"), QStringLiteral("txt")));
    row(1, QStringLiteral("stays"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    // A work and ".." stand for no file of the folder, so their rows have to stay although neither
    // name is found in T2.
    row(1, QStringLiteral("W"), QStringLiteral("Work"), QStringLiteral(" Рабочий каталог"));
    row(1, QStringLiteral(".."), QStringLiteral("DirUp"));
    // The target already shows the file the move replaced.
    row(4, QStringLiteral("old"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0, 0, false);
    // The text ends with the number of the source panel. The message is due because stays.txt is
    // still in S.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не все объекты были перемещены или удалены из панели №\r\n1"));

    panels().fileOps().RefreshAfterRemovig(1, 4);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    // The texts are sorted by character code, so "W" comes before "stays", and Cyrillic names come
    // after Latin ones below.
    EXPECT_EQ(texts(1), (QStringList{QStringLiteral(".."), QStringLiteral("W"), QStringLiteral("stays")}));
    EXPECT_EQ(texts(4), (QStringList{QStringLiteral(".hidden"), QStringLiteral("ftp"), QStringLiteral("old"), QStringLiteral("readme"),
                                     QStringLiteral("Имя")}));
    // The new rows must fit what lies on disk: ".hidden" was put into panel 1 as "Any_File" but
    // arrives with "?h" added, for its leading dot.
    struct Expect {
        const char *text;
        QString kind, type;
    } expected[] = {
        {"readme", QStringLiteral("Any_File"), PanelFileOp::kNoExtension},
        {"ftp", QStringLiteral("FTP_CloseFold"), QStringLiteral(" Рабочий каталог удалённый")},
        {".hidden", QStringLiteral("Any_File?h"), QStringLiteral("txt")},
        {"old", QStringLiteral("Any_File"), QStringLiteral("txt")},
        {"Имя", QStringLiteral("Any_File"), QStringLiteral("txt")},
    };
    for (const Expect &e : expected) {
        Forms::ListItem *item = find(4, QString::fromUtf8(e.text));
        ASSERT_NE(item, nullptr) << e.text;
        EXPECT_EQ(item->Icon(), e.kind) << e.text;
        EXPECT_EQ(item->SubItems(1), e.type) << e.text;
        // The number is T2's place among the target's folders, with "gone" as 0 and T1gone as 1.
        // The row "old" was entered with 0, so this also shows that a kept row is updated.
        EXPECT_EQ(item->SubItems(5), QStringLiteral("2")) << e.text;
    }
    // The row shows "ftp", and its tag keeps the full name of the file on disk.
    EXPECT_EQ(find(4, QStringLiteral("ftp"))->Tag().toString(), QStringLiteral("ftp.url"));
    // The replaced file kept its one row, now selected.
    EXPECT_TRUE(find(4, QStringLiteral("old"))->Selected());
    // The display name went into the Newname.dat of the folder that took the file.
    EXPECT_EQ(displayName(QStringLiteral("T2"), QStringLiteral("a"), QStringLiteral("txt")), QStringLiteral("Имя"));
}

} // namespace
