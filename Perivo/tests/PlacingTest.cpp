// Placing letters and packs into projects and packs, moving them between holders, and
// sending single links to the archive of finished projects.

#include "MailDbFixture.h"

#include "NewNameTable/NewNameTable.h"
#include "Platform/Jet/DataControl.h"

#include <QDir>
#include <QFileInfo>

// Checks that link rows and folders on disk change together when letters and packs are put under
// projects, moved between holders or sent to the archive tree. The tests call the library on a
// fresh database and read the tables back as text, so an unwanted extra row shows up as well as a
// missing one. A link is a Projects row, whose ObjType tells a letter from a pack, or a PackItems
// row for a letter in a pack. Several tests go on from the state their own earlier calls left, so
// the order of those calls matters.
class PlacingTest : public MailDb {
protected:
    void SetUp() override
    {
        MailDb::SetUp();
        addLetters(3);
        // In a new database the letters get keys 1 to 3 and the packs N 1 and 2, in order of
        // insertion. Obj ID 1 is letter 1 in the row with ObjType 0 and pack 1 in the row with
        // ObjType 1.
        exec({R"(INSERT INTO Packs (Name) VALUES ("p1"))", R"(INSERT INTO Packs (Name) VALUES ("p2"))",
              R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (1, 0, "Проекты\A"))",
              R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (1, 1, "Проекты\Alfa\Beta"))",
              R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 2))"});
    }
    // Gives project links, a slash, then pack numbers: a letter in project A and pack 2 reads
    // "Проекты\A|F/2", and one with no holder at all reads "/".
    QString holders(int key) const
    {
        return rows(QStringLiteral("SELECT * FROM Projects WHERE ObjType=0 AND [Obj ID]=%1 ORDER BY Project").arg(key),
                    {"Project", "InsArcPrj"})
            + u'/' + rows(QStringLiteral("SELECT * FROM PackItems WHERE Msg_N=%1 ORDER BY Pack_N").arg(key), {"Pack_N"});
    }
};

TEST_F(PlacingTest, PlacingMakesTheFolderAndAddsOneRow)
{
    p.pCopyLetter(1, prj(QStringLiteral("B\\C")), false);
    EXPECT_TRUE(QFileInfo(m_projects + QStringLiteral("/B/C")).isDir());
    // The same path in other letter case counts as the same project, so no second row joins
    // Проекты\B\C. The repeated pack link below is likewise stored once.
    p.pCopyLetter(1, QStringLiteral("ПРОЕКТЫ\\b\\c"), false);
    p.pCopyLetter(1, {}, false, 2);
    p.pCopyLetter(1, {}, false, 2);
    EXPECT_EQ(holders(1), QStringLiteral("Проекты\\A|F;Проекты\\B\\C|F/2"));
    p.pCopyObj(1, objPack, prj(QStringLiteral("D")), false, 0);
    // From here on nothing may be stored for E: not for a pack with this last argument, not for a
    // rule, not for pack number 0. The folder must not appear either, so the refusal has to come
    // before the folder is made.
    p.pCopyObj(1, objPack, prj(QStringLiteral("E")), false, 3);
    p.pCopyObj(1, objRule, prj(QStringLiteral("E")), false, 0);
    p.pCopyPack(0, prj(QStringLiteral("E")), false);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Projects WHERE ObjType=1 ORDER BY Project"), {"Project"}),
              QStringLiteral("Проекты\\Alfa\\Beta;Проекты\\D"));
    EXPECT_FALSE(QFileInfo::exists(m_projects + QStringLiteral("/E")));
}

TEST_F(PlacingTest, MovingALetterBetweenHolders)
{
    const QString A = prj(QStringLiteral("A")), B = prj(QStringLiteral("B"));
    const struct {
        const char *name;
        int key;
        QString from;
        int fromPack;
        QString to;
        int toPack;
        const char *after;
    } cases[] = {
        {"project to pack", 1, A, 0, {}, 2, "/2"},
        {"pack to pack", 1, {}, 2, {}, 1, "/1"},
        {"pack to project", 1, {}, 1, B, 0, "Проекты\\B|F/"},
        {"project to project", 1, B, 0, A, 0, "Проекты\\A|F/"},
        {"same project in other case", 1, A, 0, QStringLiteral("проекты\\a"), 0, "Проекты\\A|F/"},
        {"from a project that does not hold it", 1, B, 0, prj(QStringLiteral("C")), 0, "Проекты\\A|F/"},
        {"from no project", 1, {}, 0, B, 0, "Проекты\\A|F;Проекты\\B|F/"},
        {"pack to nowhere", 2, {}, 1, {}, 0, "/"},
    };
    // The cases share one database and start where the one before ended. Letter 1 goes from A to
    // pack 2, to pack 1, to B and back to A; a source that does not hold it (B to C) changes
    // nothing, while no source at all adds B beside A.
    for (const auto &c : cases) {
        p.RemoveLetter(c.key, c.from, false, c.fromPack, c.to, false, c.toPack);
        EXPECT_EQ(holders(c.key), QString::fromUtf8(c.after)) << c.name;
    }
    // Letter 99 does not exist; the answer to the resulting message box has to be queued before
    // the call.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("не найдено"));
    p.RemoveLetter(99, A, false, 0, B, false, 0);
}

TEST_F(PlacingTest, PackSentToTheArchiveAndBack)
{
    p.ArcPrjOp2(1, objPack, prj(QStringLiteral("Alfa\\Beta")), false);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Projects WHERE ObjType=1"), {"Project", "InsArcPrj"}),
              QStringLiteral("Архив\\Alfa\\Beta|T"));
    EXPECT_TRUE(QFileInfo(m_archive + QStringLiteral("/Alfa/Beta")).isDir());
    // The last argument tells which tree the link is in now: false swaps the root Проекты for
    // Архив and sets InsArcPrj, true does the reverse. The rest of the path, Alfa\Beta, is kept.
    p.ArcPrjOp2(1, objPack, arc(QStringLiteral("Alfa\\Beta")), true);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Projects WHERE ObjType=1"), {"Project", "InsArcPrj"}),
              QStringLiteral("Проекты\\Alfa\\Beta|F"));
    EXPECT_TRUE(QFileInfo(m_projects + QStringLiteral("/Alfa/Beta")).isDir());
    // A rule moves nothing but gets its folder.
    p.ArcPrjOp2(1, objRule, prj(QStringLiteral("R")), false);
    EXPECT_TRUE(QFileInfo(m_archive + QStringLiteral("/R")).isDir());
}

TEST_F(PlacingTest, LetterRowOfAProjectListSentToTheArchive)
{
    Dao::DataControl dc;
    dc.setDatabaseName(m_path);
    dc.setRecordSource(p.GetDataPrjRS(1, objLetter));
    dc.Refresh();
    p.ArcPrjOp(dc, QStringLiteral("Project"));
    EXPECT_EQ(holders(1), QStringLiteral("Архив\\A|T/"));
    EXPECT_TRUE(QFileInfo(m_archive + QStringLiteral("/A")).isDir());
    // With no current row the letter version raises an error, but the pack version returns
    // quietly.
    Dao::DataControl empty;
    empty.setDatabaseName(m_path);
    empty.setRecordSource(p.GetDataPrjRS(99, objLetter));
    empty.Refresh();
    EXPECT_THROW(p.ArcPrjOp(empty, QStringLiteral("Project")), Vb::VbError);
    p.ArcPrjOpPack(empty);
}

TEST_F(PlacingTest, TheCounterpartFolderTakesTheDisplayNameOnlyWhenItIsMade)
{
    // Проекты\Alfa\Beta is shown as "Бета: итог" (a name the disk cannot hold).
    ASSERT_TRUE(QDir().mkpath(m_projects + QStringLiteral("/Alfa/Beta")));
    {
        NewNameTable nt;
        // The display name belongs to the parent's table, so the path added is Alfa and the item
        // under it is Beta.
        const qint32 pn = nt.AddPath(WinPath::fromNative(m_projects + QStringLiteral("/Alfa")), true);
        nt.AddItem(QStringLiteral("Beta"), {}, QStringLiteral("Бета: итог"), {}, 1, pn);
        nt.Save(pn);
    }
    // Each call builds a new table, so the name has to come from what was saved and not from an
    // instance used earlier.
    const auto shownAs = [](const QString &folder) {
        QString win = WinPath::fromNative(folder);
        return NewNameTable().GetFolderName(win);
    };
    p.ArcPrjOp2(1, objPack, prj(QStringLiteral("Alfa\\Beta")), false);
    EXPECT_TRUE(QFileInfo(m_archive + QStringLiteral("/Alfa/Beta")).isDir());
    EXPECT_EQ(shownAs(m_archive + QStringLiteral("/Alfa/Beta")), QStringLiteral("Бета: итог"));

    // Back into a folder that exists: only the link moves, no name is written there.
    ASSERT_TRUE(QDir().mkpath(m_projects + QStringLiteral("/Gamma")));
    exec({R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (2, 1, "Архив\Gamma", True))"});
    ASSERT_TRUE(QDir().mkpath(m_archive + QStringLiteral("/Gamma")));
    {
        NewNameTable nt;
        const qint32 pn = nt.AddPath(WinPath::fromNative(m_archive), true);
        nt.AddItem(QStringLiteral("Gamma"), {}, QStringLiteral("Гамма?"), {}, 1, pn);
        nt.Save(pn);
    }
    p.ArcPrjOp2(2, objPack, arc(QStringLiteral("Gamma")), true);
    // Gamma has a display name in the archive, but its project folder was there before the move,
    // so no name table may appear in the projects root.
    EXPECT_FALSE(QFileInfo::exists(m_projects + QStringLiteral("/Newname.dat")));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Projects WHERE ObjType=1 ORDER BY [Obj ID]"), {"Project", "InsArcPrj"}),
              QStringLiteral("Архив\\Alfa\\Beta|T;Проекты\\Gamma|F"));
}
