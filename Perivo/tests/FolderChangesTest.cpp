// Links of letters, packs and rules following project folders that are moved, copied and
// deleted; a sibling whose name begins alike is never taken along.

#include "MailDbFixture.h"

#include "Platform/Jet/DataControl.h"

// Checks how the links in Projects and the folders in Rules follow a project folder that is moved,
// copied or deleted. Each test starts from the same small mailbox, makes the change through the
// library, and compares whole tables written out as one line of text, so a row changed by mistake
// shows up as well as one left behind. The last two tests split a move into prepare and commit or
// abandon, and watch what the commit reports and when the listener hears of it.
class FolderChangesTest : public MailDb {
protected:
    // The base class prepares the database first; the letters come next, since the links below
    // name them by the numbers 1 to 5.
    void SetUp() override
    {
        MailDb::SetUp();
        addLetters(5);
        // ObjType 0 links a letter, 1 a pack. Letter 2 is linked to "proj\Sub" in small letters,
        // so a match that minds letter case would miss it. Letter 1 has the same path twice, once
        // with InsArcPrj set, which makes the flag part of what identifies a folder. The nine
        // links are the count the delete test relies on.
        exec({
            R"(INSERT INTO Packs (Name) VALUES ("p1"))",
            R"(INSERT INTO Packs (Name) VALUES ("p2"))",
            // Project "Proj" and its sibling "Project2", each with a sub-folder.
            R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (1, 0, "Проекты\Proj"))",
            R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (2, 0, "Проекты\proj\Sub"))",
            R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (3, 0, "Проекты\Project2"))",
            R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (4, 0, "Проекты\Project2\Sub"))",
            R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (5, 0, "Проекты\Proj"))",
            R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (5, 0, "Проекты\Other"))",
            R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (1, 1, "Проекты\Proj\Sub"))",
            R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (2, 1, "Проекты\Project2"))",
            R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (1, 0, "Проекты\Proj", True))",
            R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 3))",
            R"(INSERT INTO Rules (Action, Folder) VALUES (2, "Проекты\Proj\Sub"))",
            R"(INSERT INTO Rules (Action, Folder) VALUES (2, "Проекты\Project2"))",
            R"(INSERT INTO Rules (Action, Pack_N, Folder) VALUES (1, 1, "Проекты\Proj"))",
        });
    }

    // Fields are joined by "|" and rows by ";", with T or F for a boolean. True is stored as -1
    // and sorts before False, so the archive link of letter 1 comes ahead of its other link. The
    // full sort order keeps the expected text independent of the order in which rows were written.
    QString links() const
    {
        return rows(QStringLiteral("SELECT * FROM Projects ORDER BY ObjType, [Obj ID], InsArcPrj, Project"),
                    {"ObjType", "Obj ID", "Project", "InsArcPrj"});
    }
    // Ordered by N, the rules keep the order of their insertion, so a rule added by a test comes
    // last.
    QString rules() const
    {
        return rows(QStringLiteral("SELECT * FROM Rules ORDER BY N"), {"Folder", "InsArcPrj"});
    }
};

TEST_F(FolderChangesTest, MoveTakesTheFolderAndItsSubFoldersOnly)
{
    Dao::DataControl letters;
    letters.setRecordSource(QStringLiteral("Letters"));
    p.FolderMoved(prj(QStringLiteral("Proj")), prj(QStringLiteral("New")), false, false, &letters);
    // Four of the nine links change: letters 1, 2 and 5 and pack 1. Letter 1 keeps its archive
    // link, although the path in it reads the same as the moved one.
    EXPECT_EQ(links(), QStringLiteral("0|1|Проекты\\Proj|T;0|1|Проекты\\New|F;0|2|Проекты\\New\\Sub|F;0|3|Проекты\\Project2|F;"
                                      "0|4|Проекты\\Project2\\Sub|F;0|5|Проекты\\New|F;0|5|Проекты\\Other|F;"
                                      "1|1|Проекты\\New\\Sub|F;1|2|Проекты\\Project2|F"));
    // The first rule follows the folder. The third, with action 1 and a pack, keeps its old folder
    // through a move.
    EXPECT_EQ(rules(), QStringLiteral("Проекты\\New\\Sub|F;Проекты\\Project2|F;Проекты\\Proj|F"));
    // The caller's control has its own record source again, on the mail database.
    EXPECT_EQ(letters.RecordSource(), QStringLiteral("Letters"));
    // The control was given no database name before the call; the move leaves it set to the mail
    // database.
    EXPECT_EQ(letters.DatabaseName(), m_path);
}

TEST_F(FolderChangesTest, MoveIntoTheArchiveAndOntoExistingHoldings)
{
    exec({R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (5, 0, "Архив\Proj", True))"});
    p.FolderMoved(prj(QStringLiteral("Proj")), arc(QStringLiteral("Proj")), false, true);
    // Letter 5 had three links: Proj, Other and the archive's Proj added above. The moved link
    // falls together with the archive one, so two remain and not a duplicate.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Projects WHERE [Obj ID]=5 AND ObjType=0")), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Projects WHERE [Obj ID]=2 AND ObjType=0"), {"Project", "InsArcPrj"}),
              QStringLiteral("Архив\\Proj\\Sub|T"));
    EXPECT_EQ(rules(), QStringLiteral("Архив\\Proj\\Sub|T;Проекты\\Project2|F;Проекты\\Proj|F"));
    // A rename in letter case only changes nothing.
    const QString before = links();
    // The two names differ as text but mean the same folder, so even the stored spelling has to
    // stay.
    p.FolderMoved(prj(QStringLiteral("Project2")), prj(QStringLiteral("PROJECT2")), false, false);
    EXPECT_EQ(links(), before);
}

// A folder only a rule sorts into, or only a link names, still takes it along.
TEST_F(FolderChangesTest, AFolderOfOnlyARuleOrOnlyALinkMovesIt)
{
    exec({R"(INSERT INTO Rules (Action, Folder) VALUES (2, "Проекты\Ruled\Deep"))"});
    p.FolderMoved(prj(QStringLiteral("Ruled")), arc(QStringLiteral("Ruled")), false, true);
    EXPECT_EQ(rules(), QStringLiteral("Проекты\\Proj\\Sub|F;Проекты\\Project2|F;Проекты\\Proj|F;Архив\\Ruled\\Deep|T"));
    // No rule names this sub-folder. The rule on its parent Project2 must stay as it is, which the
    // last check confirms.
    p.FolderMoved(prj(QStringLiteral("Project2\\Sub")), prj(QStringLiteral("Moved")), false, false);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Projects WHERE [Obj ID]=4 AND ObjType=0"), {"Project", "InsArcPrj"}),
              QStringLiteral("Проекты\\Moved|F"));
    EXPECT_EQ(rules(), QStringLiteral("Проекты\\Proj\\Sub|F;Проекты\\Project2|F;Проекты\\Proj|F;Архив\\Ruled\\Deep|T"));
}

TEST_F(FolderChangesTest, CopyAddsHoldingsInTheCopy)
{
    // Letter 2 is already in the copy's sub-folder, so copying must not link it there a second
    // time.
    exec({R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (2, 0, "Проекты\Copy\Sub"))"});
    p.FolderCopied(prj(QStringLiteral("Proj")), prj(QStringLiteral("Copy")));
    // In Jet's LIKE the star stands for any run of characters, so this takes in the copy and its
    // sub-folders. The four holdings of Proj appear once each.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Projects WHERE Project LIKE \"Проекты\\Copy*\" ORDER BY ObjType, [Obj ID]"),
                   {"ObjType", "Obj ID", "Project"}),
              QStringLiteral("0|1|Проекты\\Copy;0|2|Проекты\\Copy\\Sub;0|5|Проекты\\Copy;1|1|Проекты\\Copy\\Sub"));
    const QString before = links();
    // A blank source and a source without any links both add nothing.
    p.FolderCopied(QStringLiteral(" "), prj(QStringLiteral("X")));
    p.FolderCopied(prj(QStringLiteral("Empty")), prj(QStringLiteral("X")));
    EXPECT_EQ(links(), before);
}

TEST_F(FolderChangesTest, DeleteForGoodRemovesWhatNoOtherHolderKeeps)
{
    // With null pointers and a final 0 the longer call leaves all nine links in place; the short
    // call after it is the one that deletes.
    p.FolderDeleted(prj(QStringLiteral("Proj")), false, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Projects")), 9);
    p.FolderDeleted(prj(QStringLiteral("Proj")), false);
    // Letters 1 (archive link) and 5 (Other) stay; letter 2 goes; pack 1 goes, letter 3 stays in Project2.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Letters ORDER BY [key]"), {"key"}), QStringLiteral("1;3;4;5"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Packs ORDER BY N"), {"N"}), QStringLiteral("2"));
    // The only pack item tied letter 3 to pack 1, so it goes with the pack while the letter stays.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM PackItems")), 0);
    EXPECT_EQ(links(), QStringLiteral("0|1|Проекты\\Proj|T;0|3|Проекты\\Project2|F;0|4|Проекты\\Project2\\Sub|F;"
                                      "0|5|Проекты\\Other|F;1|2|Проекты\\Project2|F"));
    // The rule that sorts into pack 1 is removed here, though a move leaves it untouched.
    EXPECT_EQ(rules(), QStringLiteral("Проекты\\Project2|F"));
}

// A move held around the folder's own rename tells whether its commit changed a row: only then
// does the log hold something the mover must have on disk before it forgets the move.
TEST_F(FolderChangesTest, AHeldMoveTellsWhetherItsCommitWroteAnything)
{
    exec({R"(INSERT INTO Rules (Action, Folder) VALUES (2, "Проекты\Ruled"))"});
    // The cases run one after another on the same database: a folder with links, one with only a
    // rule, one that nothing names, and a rename in letter case only.
    const struct {
        QString from, to;
        bool toArc, wrote;
    } cases[] = {
        {prj(QStringLiteral("Proj")), prj(QStringLiteral("New")), false, true},
        {prj(QStringLiteral("Ruled")), arc(QStringLiteral("Ruled")), true, true},
        {prj(QStringLiteral("Nowhere")), arc(QStringLiteral("Nowhere")), true, false},
        {prj(QStringLiteral("Project2")), prj(QStringLiteral("PROJECT2")), false, false},
    };
    for (const auto &c : cases) {
        p.setDatabaseName(m_path);
        ASSERT_TRUE(p.PrepareFolderMove(c.from, c.to, false, c.toArc)) << c.from.toStdString();
        // Starts as the opposite of the expected value, so a commit that never sets it fails the
        // check.
        bool wrote = !c.wrote;
        Dao::Database db = p.CommitFolderMove(&wrote);
        EXPECT_EQ(wrote, c.wrote) << c.from.toStdString();
        // The database handed back need not be open, so it is closed only when it is.
        if (db.isOpen())
            db.Close();
    }
    // Letters 1 and 5 were linked to Proj itself; links to its sub-folder have a longer path and
    // are not counted.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Projects WHERE Project = \"Проекты\\New\"")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Rules WHERE Folder = \"Архив\\Ruled\" AND InsArcPrj")), 1);
}

// Other programs hear of a folder the database followed, once it is done: a move in one step,
// a held move once committed; nothing for a move taken back or one that changes no key.
TEST_F(FolderChangesTest, AFollowedMoveIsToldOnceItIsDone)
{
    QStringList told;
    Perivo::setFolderMoveListener([&told](const QString &from, const QString &to, bool fromArc, bool toArc) {
        // One entry reads "from>to" and two letters, P for projects and A for the archive: a move
        // from projects into the archive ends in "PA".
        told << from + u'>' + to + (fromArc ? u'A' : u'P') + (toArc ? u'A' : u'P');
    });
    p.FolderMoved(prj(QStringLiteral("Proj")), prj(QStringLiteral("New")), false, false);
    p.FolderMoved(prj(QStringLiteral("Other")), prj(QStringLiteral("OTHER")), false, false);
    p.setDatabaseName(m_path);
    ASSERT_TRUE(p.PrepareFolderMove(prj(QStringLiteral("Project2")), arc(QStringLiteral("Project2")), false, true));
    // The single entry is the move of Proj. The letter case rename and the move that is only
    // prepared have added none.
    EXPECT_EQ(told.size(), 1) << "told before the commit";
    Dao::Database db = p.CommitFolderMove();
    db.Close();
    // This move is prepared and then abandoned, so it must not appear in the list.
    ASSERT_TRUE(p.PrepareFolderMove(prj(QStringLiteral("New")), prj(QStringLiteral("Back")), false, false));
    p.AbandonFolderMove();
    // The listener writes to a local list by reference and is set for the whole class, so it is
    // taken away before that list goes out of scope.
    Perivo::setFolderMoveListener({});
    EXPECT_EQ(told, (QStringList{prj(QStringLiteral("Proj")) + u'>' + prj(QStringLiteral("New")) + QStringLiteral("PP"),
                                 prj(QStringLiteral("Project2")) + u'>' + arc(QStringLiteral("Project2")) + QStringLiteral("PA")}));
}
