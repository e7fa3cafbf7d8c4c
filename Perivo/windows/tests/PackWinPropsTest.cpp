// Pack properties stored from the window's answer, rules of a pack gone meanwhile, the new pack
// (stored whichever button closed the window), the criterion bits and the two trees' roots.

#include "PackWinFixture.h"

#include "Platform/Core/WinPath.h"

namespace {

// Drives the store, delete and create paths of packs against a test database, with the onDialog
// callback standing in for the window. The callback receives the arguments the window would get
// and returns a values map, usually built by this helper. Whatever it does to the database happens
// while the window counts as open, which is how rules are added or a pack is deleted in mid-edit.
// The rows are then read back and compared with the answer. Two further tests cover the criterion
// bits of rules and the choice of the tree root for a folder.
QVariantMap answer(const QString &name, const QString &comments, const QList<QPair<QString, bool>> &projects,
                   bool request = true)
{
    Perivo::PackWindowValues v;
    v.Name = name;
    v.Comments = comments;
    v.Projects = projects;
    v.Request = request;
    return Perivo::packWindowMap(v);
}

TEST_F(PackWin, PropertiesAreStoredAndTheListFindsThePackAgain)
{
    const qint32 n = newPackRow(QStringLiteral("Старое"), prj(QStringLiteral("Alfa")));
    // A second link of the same pack that holds only blanks. The table now has two rows for the
    // pack, but the window must be given one.
    exec({QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (%1, 1, \"  \")").arg(n)});
    QVariantMap shown;
    boxes->onDialog = [&](const QString &name, const QVariantMap &args) {
        EXPECT_EQ(name, QStringLiteral("frmPackProp"));
        shown = args;
        // The double quotes in the name also delimit SQL literals in this database, so they must
        // survive storing. The project list replaces the old one: Alfa stays, the archived Beta is
        // added and the blank link disappears.
        return answer(QStringLiteral("Новое \"имя\""), QStringLiteral("к"),
                      {{prj(QStringLiteral("Alfa")), false}, {arc(QStringLiteral("Beta")), true}});
    };
    Dao::DataControl packs;
    packs.setDatabaseName(m_path);
    // The control lists the packs of Alfa. ChangePackProperty works on its current record, so the
    // list has to stand on the pack beforehand.
    packs.setRecordSource(p.GetPacksRecordSource(prj(QStringLiteral("Alfa")), CurPrj));
    packs.Refresh();
    // Starts as true so that the false expected below must have been written by the call.
    bool moved = true;
    ASSERT_TRUE(p.ChangePackProperty(packs, nullptr, &moved));
    EXPECT_FALSE(moved);
    EXPECT_EQ(shown.value(QStringLiteral("PackNumber")).toInt(), n);
    EXPECT_EQ(shown.value(QStringLiteral("txtName")).toString(), QStringLiteral("Старое"));
    // The blank project row is not listed.
    EXPECT_EQ(shown.value(QStringLiteral("LvwPrj")).toList().size(), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Packs"), {"Name", "Comments"}), QStringLiteral("Новое \"имя\"|к"));
    const QString stored = QStringLiteral("SELECT * FROM Projects WHERE ObjType=1 ORDER BY Project");
    EXPECT_EQ(rows(stored, {"Project", "InsArcPrj"}), arc(QStringLiteral("Beta")) + "|T;" + prj(QStringLiteral("Alfa")) + "|F");
    // After the change the list stands on the same pack again, found by its number although its
    // name is new.
    EXPECT_EQ(p.NullConvLng(packs.recordset().value(QStringLiteral("N"))), n);

    // Stored twice: the same rows. Then the project the list shows is dropped: it leaves the list.
    ASSERT_TRUE(p.ChangePackProperty(packs, nullptr, &moved));
    // Storing replaces the pack's links instead of adding to them; appending would give four rows
    // here.
    EXPECT_EQ(count(stored), 2);
    // No projects in the answer removes both links. The pack then no longer fits the Alfa
    // selection, so moved becomes true and the list has no record left. The call after that has no
    // pack to edit and returns false without a message.
    boxes->onDialog = [&](const QString &, const QVariantMap &) { return answer(QStringLiteral("Новое"), {}, {}); };
    ASSERT_TRUE(p.ChangePackProperty(packs, nullptr, &moved));
    EXPECT_TRUE(moved);
    EXPECT_EQ(count(stored), 0);
    EXPECT_FALSE(p.ChangePackProperty(packs, nullptr, &moved));
    EXPECT_TRUE(boxes->messages.isEmpty());
}

TEST_F(PackWin, APackDeletedWhileItsWindowIsOpenLeavesNoRules)
{
    const qint32 n = newPackRow(QStringLiteral("Уходит"));
    const qint32 other = newPackRow(QStringLiteral("Остаётся"));
    // A rule of another pack, to show that the clean-up goes by pack number and leaves other rules
    // alone.
    exec({QStringLiteral("INSERT INTO Rules (RuleName, Pack_N) VALUES (\"чужое\", %1)").arg(other)});
    boxes->onDialog = [&](const QString &, const QVariantMap &args) {
        // The window makes a rule for its pack; meanwhile the pack is deleted elsewhere.
        exec({QStringLiteral("INSERT INTO Rules (RuleName, Pack_N) VALUES (\"r\", %1)").arg(args.value("PackNumber").toInt())});
        // Only the pack row goes, so the rule just made would be left pointing at a missing pack.
        // LoadPackRules has to notice this after the window closes.
        exec({QStringLiteral("DELETE FROM Packs WHERE N=%1").arg(n)});
        return answer(QStringLiteral("Уходит"), {}, {});
    };
    // The result is still true for a vanished pack; the loss is reported through the message.
    EXPECT_TRUE(p.LoadPackRules(n));
    ASSERT_EQ(boxes->messages.size(), 1);
    EXPECT_EQ(boxes->messages[0], QStringLiteral("Пачка №%1 не найдена в базе!").arg(n));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Rules"), {"RuleName"}), QStringLiteral("чужое"));
    // Pack number 0 is refused before a window opens, so the count of dialogs stays at one.
    EXPECT_FALSE(p.LoadPackRules(0));
    EXPECT_EQ(boxes->dialogs.size(), 1);
}

TEST_F(PackWin, DeletingAPackTakesItsRulesAlong)
{
    const qint32 n = newPackRow(QStringLiteral("Пачка"), prj(QStringLiteral("Alfa")));
    const qint32 key = plainLetter(n, QStringLiteral("a@b.c"), QStringLiteral("x"));
    exec({QStringLiteral("INSERT INTO Rules (RuleName, Pack_N) VALUES (\"r\", %1)").arg(n)});
    // The result is 0 when the deletion succeeds. Pack, rule and letter had one row each, so the
    // three zero counts below show that every table was reached.
    EXPECT_EQ(p.DeletePack2(n, prj(QStringLiteral("Alfa")), false, 1), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Rules")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Packs")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Letters WHERE [key]=%1").arg(key)), 0);
}

TEST_F(PackWin, ANewPackIsStoredWhicheverButtonClosedItsWindow)
{
    // The letter manager is asked to show each pack beside its project; a pack of no project
    // beside the list of the roots.
    std::vector<std::tuple<QString, int, qint32>> managed;
    Perivo::setLetterManager([&](const QString &project, int root, qint32 pack) { managed.emplace_back(project, root, pack); });
    QVariantMap shown;
    boxes->onDialog = [&](const QString &, const QVariantMap &args) {
        shown = args;
        // The pack's number is already in the arguments, so the window can attach rules to it
        // before NewPack has returned.
        exec({QStringLiteral("INSERT INTO Rules (Subject, Pack_N) VALUES (\"s\", %1)").arg(args.value("PackNumber").toInt())});
        return answer(QStringLiteral("Из архива"), QStringLiteral("c"), {{arc(QStringLiteral("Done")), true}}, false);
    };
    const qint32 n = p.NewPack(nullptr, arc(QStringLiteral("Done")), true);
    ASSERT_GT(n, 0);
    EXPECT_TRUE(shown.value(QStringLiteral("ClicksMakeRules")).toBool());
    EXPECT_FALSE(shown.contains(QStringLiteral("Defaults")));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Packs"), {"N", "Name", "Comments", "Deleted"}),
              QStringLiteral("%1|Из архива|c|F").arg(n));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Projects"), {"Obj ID", "ObjType", "Project", "InsArcPrj"}),
              QStringLiteral("%1|1|%2|T").arg(n).arg(arc(QStringLiteral("Done"))));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Rules"), {"Pack_N"}), QString::number(n));
    ASSERT_EQ(managed.size(), 1u);
    // A pack of the archive is managed under root 2. The pack without a project further down gives
    // an empty name and root 0.
    EXPECT_EQ(managed[0], std::make_tuple(arc(QStringLiteral("Done")), 2, n));

    // From a letter: the defaults reach the window; a second pack gets a new number. A window
    // ended from outside returns no name: nothing of that pack stays behind.
    const Perivo::PackLetterDefaults letter{QStringLiteral("Тема"), QStringLiteral("Анна <anna@x.org>"), QStringLiteral("me@x.org")};
    boxes->onDialog = [&](const QString &, const QVariantMap &args) {
        shown = args;
        exec({QStringLiteral("INSERT INTO Rules (Subject, Pack_N) VALUES (\"s\", %1)").arg(args.value("PackNumber").toInt())});
        return answer(QStringLiteral("Без проекта"), {}, {}, false);
    };
    const qint32 n2 = p.NewPack(nullptr, {}, false, true, &letter);
    EXPECT_GT(n2, n);
    EXPECT_EQ(shown.value(QStringLiteral("Defaults")).toMap().value(QStringLiteral("From")).toString(), letter.From);
    EXPECT_TRUE(shown.value(QStringLiteral("LvwPrj")).toList().isEmpty());
    ASSERT_EQ(managed.size(), 2u);
    EXPECT_EQ(managed[1], std::make_tuple(QString(), 0, n2));
    boxes->onDialog = [&](const QString &, const QVariantMap &args) {
        exec({QStringLiteral("INSERT INTO Rules (Subject, Pack_N) VALUES (\"s\", %1)").arg(args.value("PackNumber").toInt())});
        return QVariantMap{};
    };
    // The empty map carries no name, so NewPack returns 0 and also removes the rule inserted by
    // the callback. The counts stay at two packs, two rules and the single link of the first pack.
    EXPECT_EQ(p.NewPack(nullptr, prj(QStringLiteral("Alfa"))), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Packs")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Rules")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Projects")), 1);
    // The callback refers to the local vector managed and must not outlive it.
    Perivo::setLetterManager({});
}

TEST_F(PackWin, CriterionBitsAndTheRulesOfAPack)
{
    // Evaluates the flags as if exactly the boxes named in the set were ticked.
    const auto flagsOf = [](const QStringList &set) {
        return Perivo::RuleFlags([&](const QString &box) { return set.contains(box) ? 1 : 0; });
    };
    QStringList all;
    for (const auto &[box, weight] : Perivo::RuleFlagBoxes())
        all << box;
    EXPECT_EQ(flagsOf({}), 0);
    // 4094 is 2 + 4 + ... + 2048: bits 1 to 11 are set and bit 0 belongs to no box. In the next
    // check chkOrg2 gives 128 and the other three boxes give 14 together, which makes 142.
    EXPECT_EQ(flagsOf(all), 4094);
    EXPECT_EQ(flagsOf({"chkSubject", "chkSender1", "chkSender2", "chkOrg2"}), 142);

    const qint32 n = newPackRow(QStringLiteral("П"));
    exec({QStringLiteral("INSERT INTO Rules (Pack_N) VALUES (%1)").arg(n),
          QStringLiteral("INSERT INTO Rules (Pack_N, Action) VALUES (%1, 2)").arg(n)});
    Dao::DataControl rules;
    rules.setDatabaseName(m_path);
    rules.setRecordSource(p.GetRulesRecordsource(intoPack, QString::number(n)));
    rules.Refresh();
    // The inserts name no Flags, so 15 is the value a new rule starts with.
    EXPECT_EQ(p.NullConvLng(rules.recordset().value(QStringLiteral("Flags"))), 15);
    p.SetFlags(rules, [](const QString &box) { return box == QStringLiteral("chkOrg2") ? 1 : 0; });
    // The new value replaces the old one; combining 128 with 15 would give 143. Only the current
    // rule is written, so the second keeps 15.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Rules ORDER BY N"), {"Flags"}), QStringLiteral("128;15"));
    // Pack 0 has no rules, so there is no current record to write to and SetFlags must throw.
    rules.setRecordSource(p.GetRulesRecordsource(intoPack, QStringLiteral("0")));
    rules.Refresh();
    EXPECT_THROW(p.SetFlags(rules, [](const QString &) { return 1; }), Vb::VbError);
}

TEST_F(PackWin, TheTreeThatHoldsAFolder)
{
    const QString R = WinPath::fromNative(m_projects), A = WinPath::fromNative(m_archive);
    struct Case {
        QString folder;
        QString root;
        bool arc;
    };
    // A folder in neither tree, such as C:\elsewhere, falls back to the projects root with the
    // flag false.
    for (const Case &c : {Case{R + QStringLiteral("\\x"), R, false}, Case{A + QStringLiteral("\\y"), A, true},
                          Case{R + QStringLiteral("2\\x"), R, false}, Case{QStringLiteral("C:\\elsewhere"), R, false}}) {
        QString cur = c.folder;
        // Starts as the opposite of the expected value, so the call has to set it.
        bool arcFlag = !c.arc;
        EXPECT_EQ(p.GetTovrelRoot(&arcFlag, &cur), c.root) << c.folder.toStdString();
        EXPECT_EQ(arcFlag, c.arc) << c.folder.toStdString();
    }
    QString empty;
    bool arcFlag = true;
    EXPECT_EQ(p.GetTovrelRoot(&arcFlag, &empty), R);
    // An empty folder is replaced by the projects root through the pointer.
    EXPECT_EQ(empty, R);
    EXPECT_FALSE(arcFlag);
}

} // namespace
