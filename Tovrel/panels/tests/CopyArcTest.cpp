// F5 out of and into real archives from the panels of a real main window: the members land in
// the other panel's folder, objects go into the archive under the folder it shows, and a failed
// or incomplete update leaves the archive and the sources as they were.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Tovrel/archives/ArchiverTable.h"
#include "Tovrel/archives/windows/PanelArchives.h"
#include "Tovrel/panels/PanelCopy.h"
#include "Tovrel/panels/tests/CopyFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// Each test runs F5 between panel 1, placed on left, and panel 4, placed on right. A test first
// builds its archive or source files, then shows them with openArchive or lists them with row,
// queues the answers to the boxes it expects, and only then presses F5. Results are read back from
// the disk, from the archive's own member list and from the copiedMembers and copiedSources of the
// panels, so a copy that merely looks right in a list does not pass.
class CopyArc : public CopyFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first because place works on the panels of the fixture's window.
        CopyFixture::SetUp();
        place(1, QStringLiteral("left"));
        place(4, QStringLiteral("right"));
    }
    // The scratch folders left in the settings folder's Temp.
    QStringList leftInTemp()
    {
        // Hidden entries count too, so a scratch folder with a dotted name is still noticed. An
        // empty list also comes back when Temp does not exist, which the tests take as nothing
        // left.
        return QDir(WinPath::toNative(panels().archives().tempFolder()))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    QStringList shownBoxes()
    {
        QStringList out;
        for (const auto &b : TestEnv::boxes().shown())
            out << b.prompt;
        return out;
    }
};

TEST_F(CopyArc, MembersOutOfAnArchiveLandInTheOtherPanel)
{
    // Three of the four top-level files and folders are picked below; other.txt stays unpicked to
    // show that the copy is limited to the selection.
    zipArchive(QStringLiteral("left/a.zip"), {{QStringLiteral("docs/a.txt"), "alpha"},
                                              {QStringLiteral("docs/sub/b.txt"), "beta"},
                                              {QStringLiteral("top.txt"), "top"},
                                              {QStringLiteral("-rf.txt"), "dash"},
                                              {QStringLiteral("other.txt"), "no"}});
    openArchive(1, QStringLiteral("left/a.zip"));
    // Rows are picked by the text they show, which leaves the extension out: "top" stands for
    // top.txt.
    select(1, {QStringLiteral("docs"), QStringLiteral("top"), QStringLiteral("-rf")});
    f5(1, 4);
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("right/docs/a.txt"))), "alpha");
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("right/docs/sub/b.txt"))), "beta");
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("right/top.txt"))), "top");
    // A name that begins with "-" is a member like any other, never a switch.
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("right/-rf.txt"))), "dash");
    // A picked name with a leading dash can make planOut choose to extract the whole archive, as
    // CopyCoreTest shows. Even then a member nobody picked must not reach the target folder.
    EXPECT_FALSE(QFileInfo::exists(native(QStringLiteral("right/other.txt"))));
    // A folder is reported once under its own name, so docs stands for both a.txt and b.txt. The
    // list is sorted because the order of the report is not part of what is tested.
    QStringList copied = panels().copiedMembers();
    copied.sort();
    EXPECT_EQ(copied, (QStringList{QStringLiteral("-rf.txt"), QStringLiteral("docs"), QStringLiteral("top.txt")}));
    // The right panel is listed again; the scratch folder of the run is gone.
    EXPECT_TRUE(texts(4).contains(QStringLiteral("docs")));
    EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(u',').toStdString();
}

TEST_F(CopyArc, F5OutOfAnArchiveSelectsTheRowTheUserWasOnAgain)
{
    zipArchive(QStringLiteral("left/a.zip"), {{QStringLiteral("docs/a.txt"), "alpha"}, {QStringLiteral("top.txt"), "top"}});
    struct Case {
        const char *row;     // the row the user clicks
        const char *landed;  // what the copy puts into the right panel's folder
    } cases[] = {{"top", "right/top.txt"}, {"docs", "right/docs/a.txt"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        // The archive is opened anew in each pass, so the second click does not depend on the rows
        // or the selection the first copy left.
        openArchive(1, QStringLiteral("left/a.zip"));
        // The click and the key stand for a user's input, so the window is made active before they
        // are sent.
        m_form->activateWindow();
        QAbstractItemView *view = lv(1)->currentView();
        UserInput::clickRow(view, UserInput::rowWithText(view, QString::fromLatin1(c.row)));
        UserInput::key(Qt::Key_F5);
        // For the docs row this looks for the file inside the folder; an empty docs folder in the
        // target would not be enough.
        EXPECT_TRUE(QFileInfo(native(QString::fromLatin1(c.landed))).isFile());
        // Every selected row is gathered, not just SelectedItem. A second selected row would give
        // "docs,top" and a lost selection an empty string, and both fail the comparison.
        QStringList selected;
        for (Forms::ListItem *item : lv(1)->ListItems())
            if (item->Selected())
                selected << item->Text();
        EXPECT_EQ(selected.join(u',').toStdString(), c.row);
        // The right panel is listed again with its ".." row selected.
        ASSERT_NE(lv(4)->SelectedItem(), nullptr);
        EXPECT_EQ(lv(4)->SelectedItem()->Text(), QStringLiteral(".."));
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
    }
}

TEST_F(CopyArc, AMemberThatClimbsOutOfTheTargetIsRefused)
{
    // Both members begin with docs, so picking that one folder takes in the good path and the
    // climbing one together.
    zipArchive(QStringLiteral("left/evil.zip"), {{QStringLiteral("docs/ok.txt"), "ok"},
                                                 {QStringLiteral("docs/../../../escaped.txt"), "evil"}});
    openArchive(1, QStringLiteral("left/evil.zip"));
    select(1, {QStringLiteral("docs")});
    // The answer is queued before F5 because the box comes up while the copy runs. The text is the
    // part of the message that speaks of invalid paths.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("недопустимыми путями"));
    f5(1, 4);
    // One refused member does not stop the rest: ok.txt is still extracted.
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("right/docs/ok.txt"))), "ok");
    EXPECT_FALSE(QFileInfo::exists(native(QStringLiteral("escaped.txt"))));
    EXPECT_FALSE(QFileInfo::exists(native(QStringLiteral("right/escaped.txt"))));
}

TEST_F(CopyArc, AMemberMeetingAFileOfItsNameReplacesItWithoutAQuestion)
{
    zipArchive(QStringLiteral("left/a.zip"), {{QStringLiteral("top.txt"), "from the archive"}, {QStringLiteral("b.txt"), "b"}});
    // The file in the target has other content than the member, so the read below tells a
    // replacement from a skipped member.
    TestEnv::writeFile(QStringLiteral("right/top.txt"), "mine");
    openArchive(1, QStringLiteral("left/a.zip"));
    select(1, {QStringLiteral("top"), QStringLiteral("b")});
    f5(1, 4);
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("right/top.txt"))), "from the archive");
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("right/b.txt"))), "b");
    QStringList copied = panels().copiedMembers();
    copied.sort();
    // The replaced file is reported as copied just like the new one.
    EXPECT_EQ(copied, (QStringList{QStringLiteral("b.txt"), QStringLiteral("top.txt")}));
    // This looks at all boxes shown, not only the unexpected ones, so a question that found an
    // answer would fail here too.
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

TEST_F(CopyArc, ObjectsGoIntoTheFolderTheArchiveShows)
{
    zipArchive(QStringLiteral("right/b.zip"), {{QStringLiteral("in/old.txt"), "old"}});
    TestEnv::writeFile(QStringLiteral("left/new.txt"), "new");
    TestEnv::writeFile(QStringLiteral("left/tree/deep/d.txt"), "d");
    // The panel shows the inner folder "in", and that folder has to become the prefix of each
    // packed object.
    openArchive(4, QStringLiteral("right/b.zip"), QStringLiteral("in"));
    row(1, QStringLiteral("new"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    row(1, QStringLiteral("tree"), QStringLiteral("CloseFold"));
    // A Work row is selected along with the others but is nothing to pack: neither the member list
    // nor copiedSources below may contain it.
    row(1, QStringLiteral("w"), QStringLiteral("Work"));
    f5(1, 4);
    // left/tree/deep/d.txt becomes in\tree\deep\d.txt: the path below the picked folder is kept,
    // the part above it is replaced by the shown folder. The old member has to survive the update.
    EXPECT_EQ(membersOf(QStringLiteral("right/b.zip")).join(u',').toStdString(), "in\\new.txt,in\\old.txt,in\\tree\\deep\\d.txt");
    // The sources stay; the panel shows the archive's folder again, the new objects in it.
    EXPECT_TRUE(QFileInfo::exists(native(QStringLiteral("left/new.txt"))));
    EXPECT_EQ(panels().archives().arcFO(4).aPath(), QStringLiteral("in"));
    EXPECT_TRUE(texts(4).contains(QStringLiteral("new")));
    QStringList sources = panels().copiedSources();
    sources.sort();
    // Sources are reported as the picked objects, so the folder tree appears and not the d.txt
    // within it.
    EXPECT_EQ(sources, (QStringList{win(QStringLiteral("left/new.txt")), win(QStringLiteral("left/tree"))}));
    EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(u',').toStdString();
}

TEST_F(CopyArc, AFolderThatHoldsNoFileGivesTheArchiveOnlyItsEmptySubFolders)
{
    zipArchive(QStringLiteral("right/b.zip"), {{QStringLiteral("old.txt"), "old"}});
    TestEnv::makeDir(QStringLiteral("left/empty"));
    TestEnv::makeDir(QStringLiteral("left/tree/sub/deeper"));
    // The order of the cases matters, since both update the same b.zip. The first adds nothing, so
    // the second still starts from old.txt alone.
    struct Case {
        const char *row;
        const char *members;  // what the archive's directory lists afterwards, folders on the way included
    } cases[] = {{"empty", "old.txt"}, {"tree", "old.txt,tree,tree\\sub,tree\\sub\\deeper"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        // Boxes from the pass before are dropped, so each case answers only for its own.
        TestEnv::boxes().clear();
        openArchive(4, QStringLiteral("right/b.zip"));
        lv(1)->ListItems().Clear();
        row(1, QString::fromLatin1(c.row), QStringLiteral("CloseFold"), {}, 0, 0, false);
        m_form->activateWindow();
        QAbstractItemView *view = lv(1)->currentView();
        UserInput::clickRow(view, UserInput::rowWithText(view, QString::fromLatin1(c.row)));
        UserInput::key(Qt::Key_F5);
        // Nothing to pack is no failure: no box, the row selected again.
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
        QStringList all;
        QList<PanelCopy::Member> directory;
        // The directory is read from the archive on disk, because folder entries are what this
        // test is about. The picked folder "empty" gets no entry, while tree appears because its
        // subfolder sub, with deeper inside, is empty of files.
        ASSERT_TRUE(PanelCopy::readDirectory(win(QStringLiteral("right/b.zip")), directory));
        for (const PanelCopy::Member &m : directory)
            all << m.path;
        all.sort();
        EXPECT_EQ(all.join(u',').toStdString(), c.members);
        // The assertion stops the test before the next line would use a null item.
        ASSERT_NE(lv(1)->SelectedItem(), nullptr);
        EXPECT_EQ(lv(1)->SelectedItem()->Text(), QString::fromLatin1(c.row));
        EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(u',').toStdString();
    }
}

TEST_F(CopyArc, AFailedOrIncompleteUpdateLeavesTheArchiveAsItWas)
{
    zipArchive(QStringLiteral("right/c.zip"), {{QStringLiteral("keep.txt"), "keep"}});
    // The whole file is kept, not its member list, so even a rewrite with the same members counts
    // as a change.
    const QByteArray before = TestEnv::readFile(native(QStringLiteral("right/c.zip")));
    TestEnv::writeFile(QStringLiteral("left/new.txt"), "new");
    struct Case {
        const char *what;
        QByteArray body;
    };
    // The first packer damages the archive it is given and fails; the second ends well
    // without adding anything; the third makes a new archive of the new objects alone.
    const Case cases[] = {
        {"a packer that fails", "for a; do case \"$a\" in *.zip) : > \"$a\";; esac; done\nexit 3\n"},
        {"a packer that adds nothing", "exit 0\n"},
        {"a packer that drops the old members", "a=\"$2\"; shift 2; rm -f \"$a\"; exec zip -q \"$a\" \"$@\"\n"},
    };
    for (const Case &c : cases) {
        // The archiver table is pointed at this case's script before the archive is opened and F5
        // pressed, so the update runs it instead of the real packer.
        panels().archiverTable().record(0).PackPath = script(QStringLiteral("bin/packer"), c.body);
        openArchive(4, QStringLiteral("right/c.zip"));
        // Rows of the previous pass are removed; otherwise new would be listed twice from the
        // second case on.
        lv(1)->ListItems().Clear();
        row(1, QStringLiteral("new"), QStringLiteral("Any_File"), QStringLiteral("txt"));
        // Each of the three cases must end in the same message, that an error occurred while
        // updating the archive, even the two whose packer reports success.
        TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("При обновлении архива произошла ошибка"));
        f5(1, 4);
        EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("right/c.zip"))), before) << c.what;
        EXPECT_TRUE(QFileInfo::exists(native(QStringLiteral("left/new.txt")))) << c.what;
        // A failed update reports no source as copied, so whatever follows a copy cannot take
        // left/new.txt for one already stored.
        EXPECT_TRUE(panels().copiedSources().isEmpty()) << c.what;
        // The queued answer was used up, which proves that the error box really came.
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0) << c.what;
        // Nothing of the run is left beside the archive.
        EXPECT_EQ(QDir(native(QStringLiteral("right"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("c.zip")})
            << c.what;
    }
}

TEST_F(CopyArc, TheArchiveIsItsOwnFileNotTheNameItIsShownUnder)
{
    // a.zip is shown as "b.zip", and a real b.zip lies beside it.
    zipArchive(QStringLiteral("right/a.zip"), {{QStringLiteral("x.txt"), "x"}});
    zipArchive(QStringLiteral("right/b.zip"), {{QStringLiteral("y.txt"), "y"}});
    // The neighbour's bytes are kept to show that it is not touched at all.
    const QByteArray other = TestEnv::readFile(native(QStringLiteral("right/b.zip")));
    // The archive is opened directly here because its path and the name it is shown under have to
    // differ.
    ASSERT_TRUE(panels().archives().OpenArchiveFile(4, win(QStringLiteral("right/a.zip")), QStringLiteral("b.zip")));
    panels().SetArcFlag(4, -1);
    TestEnv::writeFile(QStringLiteral("left/new.txt"), "new");
    row(1, QStringLiteral("new"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    f5(1, 4);
    // The update goes by the path. Had it gone by the shown name, new.txt would be in b.zip and
    // the byte comparison below would fail.
    EXPECT_EQ(membersOf(QStringLiteral("right/a.zip")), (QStringList{QStringLiteral("new.txt"), QStringLiteral("x.txt")}));
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("right/b.zip"))), other);
}

TEST_F(CopyArc, ACabinetIsRebuiltFromItsOwnScratchFolder)
{
    // old.txt is written to src, outside both panels' folders, so it can come back only out of the
    // cabinet itself.
    TestEnv::writeFile(QStringLiteral("src/old.txt"), "old");
    QProcess gcab;
    // gcab runs inside src so that it is given the bare name old.txt without a folder.
    gcab.setWorkingDirectory(native(QStringLiteral("src")));
    gcab.start(QStringLiteral("gcab"), {QStringLiteral("-c"), native(QStringLiteral("right/d.cab")), QStringLiteral("old.txt")});
    // This is false as well when gcab cannot be started, so a machine without it stops here and
    // not at a puzzling later check.
    ASSERT_TRUE(gcab.waitForFinished());
    ASSERT_EQ(gcab.exitCode(), 0);
    // Something another command left in the shared Temp folder never goes into the cabinet.
    QDir().mkpath(WinPath::toNative(PanelArchives::tempFolder()));
    QFile stale(WinPath::toNative(PanelArchives::tempFolder()) + QStringLiteral("/stale.txt"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
    // Closing writes the content out, so the file is complete on disk before F5 runs.
    stale.close();
    TestEnv::writeFile(QStringLiteral("left/new.txt"), "new");
    openArchive(4, QStringLiteral("right/d.cab"));
    row(1, QStringLiteral("new"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    f5(1, 4);
    // The old member has to be carried over into the rebuilt cabinet, and stale.txt must not come
    // with it.
    EXPECT_EQ(membersOf(QStringLiteral("right/d.cab")), (QStringList{QStringLiteral("new.txt"), QStringLiteral("old.txt")}));
    // Cleaning up removes only what the run itself made: the foreign file is still there and
    // nothing else is.
    EXPECT_EQ(leftInTemp(), QStringList{QStringLiteral("stale.txt")});
}

TEST_F(CopyArc, PlainFoldersCopyThroughTheObjectOperations)
{
    TestEnv::writeFile(QStringLiteral("left/a.txt"), "a");
    row(1, QStringLiteral("."), QStringLiteral("Root"));
    row(1, QStringLiteral(".."), QStringLiteral("DirUp"));
    // The item is used again after F5, so the copy must leave panel 1's rows in place and not list
    // them anew.
    Forms::ListItem *a = row(1, QStringLiteral("a"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    lv(1)->setSelectedItem(a);
    f5(1, 4);
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("right/a.txt"))), "a");
    // The source is read again because this is a copy: a move would satisfy the check before it.
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("left/a.txt"))), "a");
    // "." and ".." are no part of the copy; the row noted before is selected again.
    EXPECT_FALSE(find(1, QStringLiteral("."))->Selected());
    EXPECT_FALSE(find(1, QStringLiteral(".."))->Selected());
    EXPECT_TRUE(a->Selected());
}

TEST_F(CopyArc, BothPanelsInsideArchivesIsRefused)
{
    zipArchive(QStringLiteral("left/a.zip"), {{QStringLiteral("x.txt"), "x"}});
    zipArchive(QStringLiteral("right/b.zip"), {{QStringLiteral("y.txt"), "y"}});
    openArchive(1, QStringLiteral("left/a.zip"));
    openArchive(4, QStringLiteral("right/b.zip"));
    // With a member picked, the refusal can only come from both panels showing archives, not from
    // an empty selection.
    select(1, {QStringLiteral("x")});
    // The expected text says that the operation is not implemented.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Операция не реализована!"));
    f5(1, 4);
    EXPECT_EQ(membersOf(QStringLiteral("right/b.zip")), QStringList{QStringLiteral("y.txt")});
    // No answer is left over, so the refusal was shown and F5 did not just do nothing.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

} // namespace
