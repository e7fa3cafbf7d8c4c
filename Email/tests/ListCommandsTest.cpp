// The letter list's context menus and commands on a real Email.mdb: which menu a right click
// shows and in what state, and that each command changes the rows of the selected letter or
// pack only: unsorting, the composite project, the archive root, the pack chooser's gate.

#include "Lomdex/cAddressbook.h"
#include "Email/LetterList.h"
#include "Email/tests/ListFixture.h"
#include "Platform/Jet/JetSql.h"
#include "Quenta/OpenFolderDlg.h"
#include "Quenta/cQuenta.h"

// Three letters, two packs and three project links are laid out so that rows a command must leave
// alone lie beside the ones it changes. The tests select an item, mostly with rightClick, call the
// list's handlers directly and compare the Projects and PackItems tables through links and
// packItems. Answers to dialogs and message boxes are queued before the command, since the handler
// asks for them while it runs. The worked numbers below take a as 1, b as 2 and c as 3.
class ListCommandsTest : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        // The days give the list its order, newest first: c is item 1, b item 2 and a item 3.
        a = store(plain("первое"), "Inbox", 1);
        // Letter b has an HTML part, which the pack command's virus check looks at; the plain
        // letters have none.
        b = store(withAttachment("второе"), "Inbox", 2);
        c = store(plain("третье"), "Inbox", 3);
        // Pack 2 shares its number with letter b: their Projects rows differ only by ObjType.
        exec({R"(INSERT INTO Packs (N, Name) VALUES (1, "Счета"))", R"(INSERT INTO Packs (N, Name) VALUES (2, "Акты"))",
              QStringLiteral("INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, %1)").arg(b),
              QStringLiteral("INSERT INTO PackItems (Pack_N, Msg_N) VALUES (2, %1)").arg(c),
              QStringLiteral(R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (%1, 0, "Проекты\A"))").arg(b),
              QStringLiteral(R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (%1, 0, "Проекты\A"))").arg(c),
              QStringLiteral(R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (%1, 1, "Проекты\P"))").arg(b)});
        // The window opens after the rows are written, so its first listing already works on them.
        openWindow();
        // The letters of packs are listed too.
        form->tbPrj_ButtonClick(QStringLiteral("HidePackItems"));
        // The list hands its menu to this hook; the test keeps the address and reads the menu's
        // state afterwards instead of showing it.
        form->showMenu = [this](Forms::PopupMenu &m) { shown = &m; };
    }

    // Selects the item of letter key and right-clicks it.
    void rightClick(qint32 key)
    {
        // A failed ASSERT leaves this helper but not the test that called it. If no item has the
        // key, the former selection stays and gets the click.
        ASSERT_NE(form->ListView1->ListItems().Count(), 0);
        for (int i = 1; i <= form->ListView1->ListItems().Count(); ++i)
            if (form->List->letterKey(form->ListView1->ListItems().Item(i)) == key)
                click(i);
        Forms::ListItem *sel = form->ListView1->SelectedItem();
        // Cleared just before the click, so that a null pointer afterwards means this click
        // brought no menu.
        shown = nullptr;
        // Button 2 with no shift key, at a point inside the selected row, because the handler
        // shows no menu away from the items.
        form->List->ListView1_MouseUp(2, 0, sel->Left() + 10, sel->Top() + sel->Height() / 2);
    }

    QString links() const
    {
        // Letter links (ObjType 0) sort before pack links (ObjType 1). Fields are joined by | and
        // rows by ; so letter 2 in Проекты\A outside the archive reads 2|0|Проекты\A|F.
        return rows(QStringLiteral("SELECT [Obj ID], ObjType, Project, InsArcPrj FROM Projects ORDER BY ObjType, [Obj ID], Project"),
                    {"Obj ID", "ObjType", "Project", "InsArcPrj"});
    }
    QString packItems() const
    {
        return rows(QStringLiteral("SELECT Pack_N, Msg_N FROM PackItems ORDER BY Pack_N, Msg_N"), {"Pack_N", "Msg_N"});
    }
    bool itemOn(Forms::PopupMenu &m, const char *key, bool visible) const
    {
        // Index 0 stands for a key the menu lacks and gives false, so false means absent as well
        // as hidden or disabled.
        const int n = m.IndexForKey(QLatin1String(key));
        return n && (visible ? m.Visible(n) : m.Enabled(n));
    }

    qint32 a = 0, b = 0, c = 0;
    Forms::PopupMenu *shown = nullptr;
};

TEST_F(ListCommandsTest, RightClickShowsTheMenuOfTheSelectedItemsKind)
{
    rightClick(a);
    ASSERT_EQ(shown, form->List->mnPop);
    // The reference stays on the letter menu, so its captions can still be read below when shown
    // is null again.
    Forms::PopupMenu &m = *shown;
    EXPECT_EQ(m.Count(), 19);
    EXPECT_EQ(m.ParentIndex(m.IndexForKey(QStringLiteral("cpKOI"))), m.IndexForKey(QStringLiteral("cp")));
    // The menu's icon numbers lie one below the image list's indexes, hence the - 1.
    EXPECT_EQ(m.ItemIcon(m.IndexForKey(QStringLiteral("AVP"))), form->List->imlMenu->IndexOf(QStringLiteral("AVP")) - 1);
    EXPECT_FALSE(itemOn(m, "NoSort", false)) << "letter a has no project link";
    EXPECT_FALSE(itemOn(m, "NoPack", false)) << "a folder view";
    rightClick(b);
    EXPECT_TRUE(itemOn(m, "NoSort", false));
    EXPECT_EQ(m.Caption(m.IndexForKey(QStringLiteral("Arc"))), QStringLiteral("Отправить в Архив"));

    // No menu with a shift key held or away from the items; the captions still follow the root.
    form->tbPrj->Buttons().Item(QStringLiteral("Projects"))->setImage(QStringLiteral("ArcProjects"));
    // The next clicks go straight to the handler, past rightClick, so the pointer is cleared by
    // hand.
    shown = nullptr;
    form->List->ListView1_MouseUp(2, 1, 10, 10);
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(m.Caption(m.IndexForKey(QStringLiteral("Arc"))), QStringLiteral("Восстановить из Архива"));
    EXPECT_EQ(m.ItemIcon(m.IndexForKey(QStringLiteral("Arc"))), form->List->imlMenu->IndexOf(QStringLiteral("Prj")) - 1);
    // A y of 100000 lies far below the three rows, so the click hits no item.
    form->List->ListView1_MouseUp(2, 0, 10, 100000);
    EXPECT_EQ(shown, nullptr);

    // This folder lists packs instead of letters. The Projects button still wears the ArcProjects
    // image, so the pack menu must offer the restore caption too.
    selectFolder(QStringLiteral("Пачки"));
    click(1);
    Forms::ListItem *sel = form->ListView1->SelectedItem();
    form->List->ListView1_MouseUp(2, 0, sel->Left() + 10, sel->Top() + 2);
    EXPECT_EQ(shown, form->List->mnPopPack);
    EXPECT_EQ(form->List->mnPopPack->Caption(form->List->mnPopPack->IndexForKey(QStringLiteral("Arc"))),
              QStringLiteral("Восстановить из Архива"));
}

TEST_F(ListCommandsTest, RecycleBinMenuHasNoPackItemAndOneSeparatorThere)
{
    rightClick(a);
    // Letter a goes to the bin through the toolbar and keeps its key, by which rightClick finds it
    // there.
    form->Toolbar1_ButtonClick(QStringLiteral("Del"));
    selectFolder(QStringLiteral("RecycleBin"));
    rightClick(a);
    ASSERT_EQ(shown, form->List->mnPop);
    EXPECT_FALSE(itemOn(*shown, "SelectPack", true));
    // l3 hides along with SelectPack, which leaves l4 as the one separator at that place.
    EXPECT_FALSE(itemOn(*shown, "l3", true));
    EXPECT_TRUE(itemOn(*shown, "l4", true));
    // The same menu object serves the bin and the folders, so what the bin hid has to come back
    // here. Letter b is used because a has left the Inbox.
    selectFolder(QStringLiteral("Inbox"));
    rightClick(b);
    EXPECT_TRUE(itemOn(*shown, "SelectPack", true));
    EXPECT_TRUE(itemOn(*shown, "l3", true));
}

TEST_F(ListCommandsTest, UnsortingTakesOnlyTheSelectedLettersRowsWithoutAQuestion)
{
    rightClick(b);
    // For letter 2 this removes the Projects row with Obj ID 2 and ObjType 0, and the PackItems
    // row 1|2.
    form->List->mnPop_Click(form->List->mnPop->IndexForKey(QStringLiteral("NoSort")));
    EXPECT_TRUE(TestEnv::boxes().shown().empty()) << "no question";
    // With the keys filled in: 3|0|Проекты\A|F;2|1|Проекты\P|F. A delete by Obj ID without ObjType
    // would take pack 2's row as well.
    EXPECT_EQ(links(), QStringLiteral("%1|0|Проекты\\A|F;%2|1|Проекты\\P|F").arg(c).arg(b))
        << "letter c's link and pack 2's own link stay";
    EXPECT_EQ(packItems(), QStringLiteral("2|%1").arg(c));
    EXPECT_EQ(form->List->letterKey(form->ListView1->SelectedItem()), b) << "the list shows the same place again";
}

TEST_F(ListCommandsTest, CompositeProjectRewritesTheCurrentLinkUnderTheProjectsRoot)
{
    // Letter c is linked to a project of the archive whose name holds a double quote.
    const QString quoted = QStringLiteral("Архив\\Q\"1");
    // JetSql::quote supplies the delimiters and handles the inner double quote, so %1 stands bare
    // in the statement.
    exec({QStringLiteral("UPDATE Projects SET Project=%1, InsArcPrj=True WHERE [Obj ID]=%2 AND ObjType=0")
              .arg(JetSql::quote(quoted))
              .arg(c)});
    // The current project's text and the archive image on the button together tell the command
    // which link of the letter to rewrite.
    form->txtPrj->setText(quoted);
    form->tbPrj->Buttons().Item(QStringLiteral("Projects"))->setImage(QStringLiteral("ArcProjects"));
    rightClick(c);
    TestEnv::boxes().answerDialog(OpenFolderDlg::kDialogName,
                                  {{QStringLiteral("Cancel"), false}, {QStringLiteral("Path"), QStringLiteral("Проекты\\B")}});
    form->List->mnuPopSelectFolder_Click();
    EXPECT_EQ(links(), QStringLiteral("%1|0|Проекты\\A|F;%2|0|Проекты\\B|F;%1|1|Проекты\\P|F").arg(b).arg(c))
        << "the found link now names the projects root, flag and path alike";

    // Without a current project a new link is added.
    form->txtPrj->setText({});
    TestEnv::boxes().answerDialog(OpenFolderDlg::kDialogName,
                                  {{QStringLiteral("Cancel"), false}, {QStringLiteral("Path"), QStringLiteral("Проекты\\C")}});
    // Letter a starts without a Projects row, so the count of 1 below shows that a row was
    // inserted.
    rightClick(a);
    form->List->mnuPopSelectFolder_Click();
    EXPECT_EQ(count(QStringLiteral("SELECT [Obj ID] FROM Projects WHERE ObjType=0 AND [Obj ID]=%1").arg(a)), 1);
    TestEnv::boxes().answerDialog(OpenFolderDlg::kDialogName, {{QStringLiteral("Cancel"), true}});
    form->List->mnuPopSelectFolder_Click();
    EXPECT_EQ(count(QStringLiteral("SELECT [Obj ID] FROM Projects WHERE ObjType=0 AND [Obj ID]=%1").arg(a)), 1)
        << "Cancel adds nothing";
}

TEST_F(ListCommandsTest, ArchiveCommandMovesTheOneLinkOfAQuotedPath)
{
    const QString quoted = QStringLiteral("Проекты\\Q\"1");
    exec({QStringLiteral("UPDATE Projects SET Project=%1 WHERE [Obj ID]=%2 AND ObjType=0").arg(JetSql::quote(quoted)).arg(c)});
    TestEnv::makeDir(QStringLiteral("Проекты/Q\"1"));
    form->txtPrj->setText(quoted);
    rightClick(c);
    // The root changes and the rest of the path stays: Проекты\Q"1 becomes Архив\Q"1, and
    // InsArcPrj turns from F to T with it.
    form->List->mnuPopArc_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT Project, InsArcPrj FROM Projects WHERE ObjType=0 AND [Obj ID]=%1").arg(c),
                   {"Project", "InsArcPrj"}),
              QStringLiteral("Архив\\Q\"1|T"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Project, InsArcPrj FROM Projects WHERE ObjType=0 AND [Obj ID]=%1").arg(b),
                   {"Project", "InsArcPrj"}),
              QStringLiteral("Проекты\\A|F")) << "the other letter's link stays";

    // A letter without a link to the current project: the error, nothing changes.
    const QString before = links();
    // txtPrj still names the quoted project, to which letter a has no link, so the command ends at
    // this message.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не найден путь"));
    rightClick(a);
    form->List->mnuPopArc_Click();
    EXPECT_EQ(links(), before);
}

TEST_F(ListCommandsTest, PackCommandAsksForAnUncheckedHtmlBodyAndRefusesAnInfectedOne)
{
    // State 2 marks the part as infected. The command reports it and stops before the pack
    // chooser, for which no answer is queued.
    exec({QStringLiteral("UPDATE Files SET AVPchecked=2 WHERE [N]=%1").arg(b)});
    rightClick(b);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("содержит вирусы"));
    form->List->mnuPopSelectPack_Click();
    EXPECT_EQ(packItems(), QStringLiteral("1|%1;2|%2").arg(b).arg(c));

    exec({QStringLiteral("UPDATE Files SET AVPchecked=Null WHERE [N]=%1").arg(b)});
    EXPECT_EQ(LetterList::htmlPartVirusState(p, b), 0) << "Null counts as not checked";
    // Cancel at this warning must keep the letter out of any pack, so the rows compared below are
    // the same as before.
    TestEnv::boxes().answerMsg(Boxes::vbCancel, QStringLiteral("не проверено на наличие вирусов"));
    form->List->mnuPopSelectPack_Click();
    EXPECT_EQ(packItems(), QStringLiteral("1|%1;2|%2").arg(b).arg(c));

    // A plain letter asks nothing and joins the pack chosen.
    EXPECT_EQ(LetterList::htmlPartVirusState(p, a), -1);
    // A state of -1 means there is no HTML part to ask about, so the chooser is the first thing to
    // open. Request true accepts the choice of pack 2.
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectPack"),
                                  {{QStringLiteral("Request"), true}, {QStringLiteral("PackNumber"), 2}});
    rightClick(a);
    form->List->mnuPopSelectPack_Click();
    // Rows sort by pack and then by letter, so the new row stands in the middle: 1|2;2|1;2|3.
    EXPECT_EQ(packItems(), QStringLiteral("1|%1;2|%2;2|%3").arg(b).arg(a).arg(c));
}

TEST_F(ListCommandsTest, CodePageCommandChangesOnlyTheListTexts)
{
    // The subject is stored recoded from Win to Koi, so the list shows it garbled until the cpKOI
    // command turns it back.
    const QString koi = cQuenta::instance().Recode(QStringLiteral("Привет"), Code::Win, Code::Koi);
    exec({QStringLiteral("UPDATE Letters SET Subject=%1 WHERE [key]=%2").arg(JetSql::quote(koi)).arg(a)});
    form->refreshList();
    rightClick(a);
    form->List->mnPop_Click(form->List->mnPop->IndexForKey(QStringLiteral("cpKOI")));
    EXPECT_EQ(form->ListView1->SelectedItem()->Text(), QStringLiteral("Привет"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Subject FROM Letters WHERE [key]=%1").arg(a), {"Subject"}), koi);
    // Listing again reads the table, which the command left alone, so the garbled subject returns.
    // Letter a is item 3 as the oldest.
    form->refreshList();
    EXPECT_EQ(form->ListView1->ListItems().Item(3)->Text(), koi);
}

TEST_F(ListCommandsTest, ExcludingFromThePackOnShowLinksTheLetterToThePacksProject)
{
    selectFolder(QStringLiteral("Пачки"));
    // Акты is pack 2, so item 1 is the pack that holds letter c.
    ASSERT_EQ(column(1).first(), QStringLiteral("Акты"));
    click(1);
    int enter = 13;
    // Key 13 with shift 1 is Shift+Enter: the list changes from the packs to the letters of the
    // selected one, and PackNumber takes its number.
    form->List->ListView1_KeyDown(enter, 1);
    ASSERT_EQ(form->List->PackNumber, 2);
    rightClick(c);
    ASSERT_EQ(shown, form->List->mnPop);
    EXPECT_TRUE(itemOn(*shown, "NoPack", false)) << "a pack view";
    // The letter leaves pack 2 and gains Проекты\P, taken from the pack's own link (Obj ID 2,
    // ObjType 1). Its earlier link to Проекты\A stays beside the new one.
    form->List->mnuPopNoPack_Click();
    EXPECT_EQ(packItems(), QStringLiteral("1|%1").arg(b)) << "only the shown pack's row goes";
    EXPECT_EQ(rows(QStringLiteral("SELECT Project FROM Projects WHERE ObjType=0 AND [Obj ID]=%1 ORDER BY Project").arg(c),
                   {"Project"}),
              QStringLiteral("Проекты\\A;Проекты\\P")) << "the pack's project";
    EXPECT_EQ(form->List->PackNumber, 0) << "the folder tree's click lists the packs again";
    EXPECT_EQ(column(1).first(), QStringLiteral("Акты"));
}

TEST_F(ListCommandsTest, SenderGoesIntoTheAddressBookOnceForEveryCommand)
{
    cAddressbook book;
    book.setAppPath(p.AppPath());
    const QString bookDb = book.GetDatabasename();
    auto persons = [&] {
        // Each count opens the address book anew, read-only, and closes it before returning, so
        // the test holds no connection while a command writes.
        Dao::Database db = Dao::DBEngine::OpenDatabase(bookDb, false, true);
        // Ann is the display name in the default sender of plain(), from which letter a was made.
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT FullName FROM PersonalData WHERE FullName='Ann'"),
                                             Dao::dbOpenSnapshot);
        int n = 0;
        for (; !rs.eof(); rs.MoveNext())
            ++n;
        rs.Close();
        db.Close();
        return n;
    };
    rightClick(a);
    // The address book shows the new person's card each time.
    TestEnv::boxes().answerDialog(QStringLiteral("frmMain"), {}).answerDialog(QStringLiteral("frmMain"), {});
    // Each run adds a person without looking for an existing one, and each uses up one of the two
    // queued frmMain answers.
    form->List->mnuPopAddAddrBook_Click();
    form->List->mnuPopAddAddrBook_Click();
    EXPECT_EQ(persons(), 2) << "no question, a second person";
    // A question of any kind would appear here with a prompt other than frmMain.
    for (const auto &s : TestEnv::boxes().shown())
        EXPECT_EQ(s.prompt, QStringLiteral("frmMain"));
}
