// F6 out of and into real zip archives: the sources go only once the copy is seen done, members
// as fresh files of their size in the target folder, objects as members the archive lists.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Tovrel/archives/ArchiverTable.h"
#include "Tovrel/archives/windows/PanelArchives.h"
#include "Tovrel/panels/tests/CopyFixture.h"
#include "tests/support/TestEnv.h"

#include <QFileInfo>

namespace {

class MoveArchive : public CopyFixture {
protected:
    // Puts panel 1 on "left" and panel 4 on "right", the source and target of the moves below. The
    // folders are set before an archive is opened or rows are added.
    void SetUp() override
    {
        CopyFixture::SetUp();
        place(1, QStringLiteral("left"));
        place(4, QStringLiteral("right"));
    }
};

TEST_F(MoveArchive, WhatTheCopyTookLeavesItsOldPlace)
{
    // The archive starts with a member of its own, which must outlive both moves.
    zipArchive(QStringLiteral("right/c.zip"), {{QStringLiteral("old.txt"), "old"}});
    TestEnv::writeFile(QStringLiteral("left/new.txt"), "new");
    TestEnv::writeFile(QStringLiteral("left/Dir/x.txt"), "x");
    openArchive(4, QStringLiteral("right/c.zip"));
    row(1, QStringLiteral("new"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    row(1, QStringLiteral("Dir"), QStringLiteral("CloseFold"));
    panels().KeyMove(context(1, 4));
    // Members are listed with backslashes. The folder arrives as the path of its file, and on disk
    // the emptied "Dir" has to go as well as what was in it.
    EXPECT_EQ(membersOf(QStringLiteral("right/c.zip")),
              (QStringList{QStringLiteral("Dir\\x.txt"), QStringLiteral("new.txt"), QStringLiteral("old.txt")}));
    EXPECT_FALSE(QFileInfo::exists(native(QStringLiteral("left/new.txt"))));
    EXPECT_FALSE(QFileInfo::exists(native(QStringLiteral("left/Dir"))));

    // And back out of it.
    panels().LeaveArchive(4);
    lv(1)->ListItems().Clear();
    lv(4)->ListItems().Clear();
    openArchive(1, QStringLiteral("right/c.zip"));
    place(4, QStringLiteral("left"));
    select(1, {QStringLiteral("new"), QStringLiteral("Dir")});
    panels().KeyMove(context(1, 4));
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("left/new.txt"))), QByteArray("new"));
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("left/Dir/x.txt"))), QByteArray("x"));
    EXPECT_EQ(membersOf(QStringLiteral("right/c.zip")), QStringList{QStringLiteral("old.txt")});
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}

TEST_F(MoveArchive, AFailedPackerLeavesTheSourcesWhereTheyAre)
{
    zipArchive(QStringLiteral("right/c.zip"), {{QStringLiteral("old.txt"), "old"}});
    // The archive's bytes are kept so the test can show that it was not rewritten at all, which a
    // list of members would not prove.
    const QByteArray before = TestEnv::readFile(native(QStringLiteral("right/c.zip")));
    TestEnv::writeFile(QStringLiteral("left/new.txt"), "new");
    // The first archiver's packer becomes a script that does nothing but exit with code 3, so only
    // the exit code and the unchanged archive can tell the move that packing failed.
    panels().archiverTable().record(0).PackPath = script(QStringLiteral("bin/packer"), "exit 3\n");
    openArchive(4, QStringLiteral("right/c.zip"));
    row(1, QStringLiteral("new"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("При обновлении архива произошла ошибка"));

    panels().KeyMove(context(1, 4));
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("left/new.txt"))), QByteArray("new"));
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("right/c.zip"))), before);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}

TEST_F(MoveArchive, AMemberMeetingAFileOfItsNameReplacesItAndLeavesTheArchive)
{
    // The second member is not selected and shows that only the moved one leaves the archive.
    zipArchive(QStringLiteral("left/a.zip"), {{QStringLiteral("keep.txt"), "archived"}, {QStringLiteral("stay.txt"), "s"}});
    TestEnv::writeFile(QStringLiteral("right/keep.txt"), "mine");
    openArchive(1, QStringLiteral("left/a.zip"));
    select(1, {QStringLiteral("keep")});

    panels().KeyMove(context(1, 4));
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("right/keep.txt"))), QByteArray("archived"));
    EXPECT_EQ(membersOf(QStringLiteral("left/a.zip")), QStringList{QStringLiteral("stay.txt")});
    // The replacement happens without a question: shown() covers every box, not only unexpected
    // ones.
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

} // namespace
