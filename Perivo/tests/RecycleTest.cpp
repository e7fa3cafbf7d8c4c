// Recycling, restoring and deleting letters and packs, and disbanding a pack.

#include "MailDbFixture.h"

#include "Platform/Jet/DataControl.h"

// Follows letters and packs on their way to the bin, back out of it and out of the database, and
// checks what happens to the rows that hang on them. A letter is held by project links and by
// packs; it is deleted with its files when the last holder lets go, while the move to the bin
// changes folders and flags and keeps the links. The tests set up a starting state by SQL, call
// the library with a key or with a data control standing on a row, and then count or list what is
// left. Answers to message boxes and questions are queued before the call that shows them.
class RecycleTest : public MailDb {
protected:
    void SetUp() override
    {
        MailDb::SetUp();
        // Letter 1: in project A and pack 1. Letter 2: only in pack 1. Letter 3: in projects A and B.
        // Letter 4: in packs 1 and 2. Every letter has two stored parts.
        addLetters(4);
        // Letter 1 and pack 1 share Obj ID 1 in Projects, so a deletion that did not look at
        // ObjType would take the other one's link too. Each pack has one rule, which shows whether
        // removing pack 1 spares the rule of pack 2.
        QStringList sql = {
            R"(INSERT INTO Packs (Name, Deleted) VALUES ("p1", False))",
            R"(INSERT INTO Packs (Name, Deleted) VALUES ("p2", False))",
            R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 1))",
            R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 2))",
            R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 4))",
            R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (2, 4))",
            R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (1, 0, "Проекты\A"))",
            R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (3, 0, "Проекты\A"))",
            R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (3, 0, "Проекты\B"))",
            R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (1, 1, "Проекты\A"))",
            R"(INSERT INTO Rules (Action, Pack_N) VALUES (1, 1))",
            R"(INSERT INTO Rules (Action, Pack_N) VALUES (1, 2))",
        };
        for (int k = 1; k <= 4; ++k)
            for (int i = 0; i < 2; ++i)
                sql << QStringLiteral("INSERT INTO Files (N, filename) VALUES (%1, \"f%2\")").arg(k).arg(i);
        exec(sql);
    }

    // Sums up a letter over the four tables, so rows left behind without their letter are seen: a
    // letter wholly gone reads "files 0 projects 0 packs 0 letter 0".
    QString letterRows(int key) const
    {
        return QStringLiteral("files %1 projects %2 packs %3 letter %4")
            .arg(count(QStringLiteral("SELECT * FROM Files WHERE N=%1").arg(key)))
            .arg(count(QStringLiteral("SELECT * FROM Projects WHERE ObjType=0 AND [Obj ID]=%1").arg(key)))
            .arg(count(QStringLiteral("SELECT * FROM PackItems WHERE Msg_N=%1").arg(key)))
            .arg(count(QStringLiteral("SELECT * FROM Letters WHERE [key]=%1").arg(key)));
    }

    // Shows the present folder and the one to go back to, as in "Recycle|Inbox"; "~" means that no
    // old folder is stored.
    QString folders(int key) const
    {
        return rows(QStringLiteral("SELECT * FROM Letters WHERE [key]=%1").arg(key), {"MailFolder", "OldMailFolder"});
    }

    // Hands over a control that is ready for use: Refresh comes last, after the database and the
    // source are set. The caller owns it and has to keep it alive during the library call.
    std::unique_ptr<Dao::DataControl> control(const QString &source) const
    {
        auto dc = std::make_unique<Dao::DataControl>();
        dc->setDatabaseName(m_path);
        dc->setRecordSource(source);
        dc->Refresh();
        return dc;
    }
};

TEST_F(RecycleTest, RemovingALetterFromOneHolder)
{
    // The column left is the number of holders that remain after the call. Letter 1 is in pack 1
    // and project A: out of the pack it has 1 left and keeps both files, out of A it has 0 left
    // and is deleted. The second case depends on the first.
    const struct {
        const char *name;
        int key;
        const char *project;
        int pack;
        int left;
        const char *rowsAfter;
    } cases[] = {
        {"seen from its pack", 1, "", 1, 1, "files 2 projects 1 packs 0 letter 1"},
        {"then from its project", 1, "Проекты\\A", 0, 0, "files 0 projects 0 packs 0 letter 0"},
        {"held by its pack alone", 2, "", 1, 0, "files 0 projects 0 packs 0 letter 0"},
        {"blank project removes nothing", 3, "  ", 0, 2, "files 2 projects 2 packs 0 letter 1"},
        {"project in other letter case", 3, "ПРОЕКТЫ\\a", 0, 1, "files 2 projects 1 packs 0 letter 1"},
        {"Ctrl acts like Shift", 4, "", 2, 1, "files 2 projects 0 packs 1 letter 1"},
    };
    for (const auto &c : cases) {
        // The last argument is 1, for Shift, except in the case with pack 2, which passes 2 for
        // Ctrl.
        EXPECT_EQ(p.DeleteLetter2(c.key, QString::fromUtf8(c.project), false, c.pack, c.pack == 2 ? 2 : 1), c.left) << c.name;
        EXPECT_EQ(letterRows(c.key), QString::fromUtf8(c.rowsAfter)) << c.name;
    }
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("не найдено"));
    // An unknown letter brings up a message and returns 0, the same value as a letter that has
    // just lost its last holder.
    EXPECT_EQ(p.DeleteLetter2(99, {}, false, 0, 1), 0);
}

TEST_F(RecycleTest, FullRemovalTakesEveryRowOfTheLetter)
{
    auto dc = control(QStringLiteral("SELECT * FROM Letters WHERE [key]=4"));
    // Letter 4 is in two packs, yet one call takes it out of both, because here no single holder
    // is named.
    p.DeleteLetter(*dc, nullptr, 1);
    EXPECT_EQ(letterRows(4), QStringLiteral("files 0 projects 0 packs 0 letter 0"));
    EXPECT_EQ(letterRows(3), QStringLiteral("files 2 projects 2 packs 0 letter 1"));
    // The control passed in must show the deletion too, without another Refresh.
    EXPECT_TRUE(dc->recordset().eof());
}

TEST_F(RecycleTest, RecycleAndRestoreALetter)
{
    // With the key alone the letter goes to the bin. Its files and links stay, as the row counts
    // below show, and that is what makes restoring possible.
    EXPECT_EQ(p.DeleteLetter2(1), 0);
    EXPECT_EQ(folders(1), QStringLiteral("Recycle|Inbox"));
    // Recycled again, it keeps the folder it came from.
    EXPECT_EQ(p.DeleteLetter2(1), 0);
    EXPECT_EQ(folders(1), QStringLiteral("Recycle|Inbox"));
    EXPECT_EQ(letterRows(1), QStringLiteral("files 2 projects 1 packs 1 letter 1"));
    // Both packs are marked deleted so that the restore has one to bring back, pack 1, and one to
    // leave alone, pack 2.
    exec({QStringLiteral("UPDATE Packs SET Deleted=True")});
    p.RestoreLetter2(1);
    EXPECT_EQ(folders(1), QStringLiteral("Inbox|~"));
    // Only the packs that hold the letter leave the bin.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Packs ORDER BY N"), {"Deleted"}), QStringLiteral("F;T"));
}

TEST_F(RecycleTest, RestoreWithoutAnOldFolderAsks)
{
    // The folder is set by SQL and not by DeleteLetter2, so OldMailFolder stays Null and the
    // restore has nowhere to go.
    exec({QStringLiteral("UPDATE Letters SET MailFolder=\"Recycle\" WHERE [key]<=2")});
    // An empty reply leaves the letter in the bin.
    TestEnv::boxes().answerInput(QString(), QStringLiteral("почтовой папки"));
    p.RestoreLetter2(1);
    EXPECT_EQ(folders(1), QStringLiteral("Recycle|~"));
    TestEnv::boxes().answerInput(QStringLiteral("Sent"), QStringLiteral("почтовой папки"));
    p.RestoreLetter2(2);
    EXPECT_EQ(folders(2), QStringLiteral("Sent|~"));
    ASSERT_EQ(TestEnv::boxes().shown().size(), 2u);
    EXPECT_EQ(TestEnv::boxes().shown()[1].prompt,
              QStringLiteral("Введите имя почтовой папки, в которую нужно восстановить сообщение"));
    // An old folder "Recycle" is a folder to go back to: the letter stays in the bin, unasked.
    exec({QStringLiteral("UPDATE Letters SET MailFolder=\"Recycle\", OldMailFolder=\"Recycle\" WHERE [key]=3")});
    p.RestoreLetter2(3);
    EXPECT_EQ(folders(3), QStringLiteral("Recycle|~"));
    // Still two boxes, so letter 3 raised no question.
    EXPECT_EQ(TestEnv::boxes().shown().size(), 2u);
}

TEST_F(RecycleTest, PackToTheBinAndBack)
{
    // Letter 2 gets a folder of its own, so that the restore has to bring back each letter's old
    // folder and cannot pass by putting them all into Inbox.
    exec({QStringLiteral("UPDATE Letters SET MailFolder=\"Sent\" WHERE [key]=2")});
    EXPECT_EQ(p.DeletePack2(1, {}, false, 0), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Letters ORDER BY [key]"), {"MailFolder"}),
              QStringLiteral("Recycle;Recycle;Inbox;Recycle"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Packs WHERE N=1"), {"Deleted"}), QStringLiteral("T"));
    // The pack keeps its three items in the bin; RestorePack2 needs them to find the letters.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM PackItems WHERE Pack_N=1")), 3);
    EXPECT_EQ(p.DeletedMsgCount(1), 3);
    // Letter 4 is restored by hand first; the pack gives back the others.
    p.RestoreLetter2(4);
    // Restoring letter 4 has already taken its packs out of the bin, so this must bring back
    // letters 1 and 2 even though pack 1 is no longer marked deleted.
    p.RestorePack2(1);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Letters ORDER BY [key]"), {"MailFolder"}),
              QStringLiteral("Inbox;Sent;Inbox;Inbox"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Packs WHERE N=1"), {"Deleted"}), QStringLiteral("F"));
}

TEST_F(RecycleTest, PackOutOfItsLastProjectLeavesTheDatabase)
{
    // The pack now has two projects, A and B, so the first removal leaves one and the pack
    // survives.
    exec({R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (1, 1, "Проекты\B"))"});
    EXPECT_EQ(p.DeletePack2(1, prj(QStringLiteral("B")), false, 1), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Packs WHERE N=1")), 1);
    // A blank project takes the pack out of nothing; the answer is still 1.
    EXPECT_EQ(p.DeletePack2(1, QStringLiteral(" "), false, 1), 1);
    // Leaving A removes the last link, and with it the pack, its items and its rule. Letter 2 had
    // no other holder and is deleted with its files; letter 1 lives on through its own link to A
    // and letter 4 through pack 2.
    EXPECT_EQ(p.DeletePack2(1, prj(QStringLiteral("A")), false, 1), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Packs WHERE N=1")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM PackItems WHERE Pack_N=1")), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Rules"), {"Pack_N"}), QStringLiteral("2"));
    EXPECT_EQ(letterRows(1), QStringLiteral("files 2 projects 1 packs 0 letter 1"));
    EXPECT_EQ(letterRows(2), QStringLiteral("files 0 projects 0 packs 0 letter 0"));
    EXPECT_EQ(letterRows(4), QStringLiteral("files 2 projects 0 packs 1 letter 1"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Пачка №1 не найдена в базе!"));
    EXPECT_EQ(p.DeletePack2(1, {}, false, 1), 0);
}

TEST_F(RecycleTest, WrappersOnAPacksList)
{
    // No pack is in Z, so both wrappers get a control without a current row and must return
    // without an error or a box.
    auto empty = control(p.GetPacksRecordSource(prj(QStringLiteral("Z")), CurPrj));
    p.DelPackIntoRecycleBin(*empty);
    p.DeletePack(*empty);
    auto packs = control(p.GetPacksRecordSource(prj(QStringLiteral("A")), CurPrj));
    // A is the only project of pack 1, so removing the listed row deletes the pack itself.
    p.DeletePack(*packs);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Packs WHERE N=1")), 0);
}

TEST_F(RecycleTest, DisbandingAPackGivesItsLettersItsProject)
{
    // With links to both A and C, the letters are given C alone: letter 2 ends with one row and
    // not two. Letter 1 keeps the link to A that it had for itself.
    exec({R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (1, 1, "Проекты\C"))"});
    auto packs = control(QStringLiteral("SELECT * FROM Packs WHERE N=1"));
    auto rules = control(QStringLiteral("SELECT * FROM Rules"));
    // The rules control covers the whole table, so the call has to pick out the rules of pack 1;
    // the one of pack 2 is still there at the end.
    p.ReDistrPack(*packs, nullptr, rules.get());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Packs WHERE N=1")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM PackItems WHERE Pack_N=1")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Projects WHERE ObjType=1")), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Projects WHERE ObjType=0 ORDER BY [Obj ID], Project"), {"Obj ID", "Project"}),
              QStringLiteral("1|Проекты\\A;1|Проекты\\C;2|Проекты\\C;3|Проекты\\A;3|Проекты\\B;4|Проекты\\C"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Rules"), {"Pack_N"}), QStringLiteral("2"));
}

TEST_F(RecycleTest, DisbandingAMissingPackStillEmptiesItBeforeItSaysSo)
{
    // The control is opened while the pack still exists, and the row is deleted afterwards through
    // another connection, so ReDistrPack starts from a pack number that is no longer in the table.
    auto packs = control(QStringLiteral("SELECT * FROM Packs WHERE N=1"));
    exec({QStringLiteral("DELETE FROM Packs WHERE N=1")});
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Пачка №1 не найдена в базе!"));
    p.ReDistrPack(*packs, nullptr, nullptr);
    // No answer left over means that the message really was shown.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    // The letters have left the pack for its project and its rules are gone; its project row stays.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM PackItems WHERE Pack_N=1")), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Rules"), {"Pack_N"}), QStringLiteral("2"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Projects WHERE ObjType=0 AND [Obj ID]=2")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Projects WHERE ObjType=1 AND [Obj ID]=1")), 1);
}

TEST_F(RecycleTest, RulesOfAPack)
{
    // The pack number is passed as text, since the same parameter takes a folder path for other
    // actions.
    EXPECT_EQ(rows(p.GetRulesRecordsource2(intoPack, QStringLiteral("2")), {"Pack_N", "Action"}), QStringLiteral("2|1"));
    auto rules = control(QStringLiteral("SELECT * FROM Rules"));
    p.DeletePackRules(rules.get(), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Rules"), {"Pack_N"}), QStringLiteral("2"));
    // The control must end on a row that still exists: with the rule of pack 1 gone, it stands on
    // the rule of pack 2.
    EXPECT_EQ(p.NullConvLng(rules->recordset().value(QStringLiteral("Pack_N"))), 2);
}
