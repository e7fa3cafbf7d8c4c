// A letter pack opened in a panel of a real main window by Alt+Enter, over a real mail
// database: the pack's letters after a ".." row, the window's caption, and ".." back to the
// folder, where the panel commands run again.


#include "Platform/Forms/DataObject.h"
#include "Perivo/Perivo.h"
#include "Perivo/formats/DateTime.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Jet/Dao.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/panels/tests/FileOpFixture.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Fixture shared by the pack tests. SetUp fills a mail database with one pack and four letters,
// and each test then builds a panel row for a pack by hand and opens it by sending key events
// straight to the list. The rows point at the database only through their tag, so the tests depend
// on the order in which records are inserted.
class PackPanel : public FileOpFixture {
protected:
    void SetUp() override
    {
        // Set before the base SetUp runs; set afterwards, it could not affect anything done there.
        m_installStartUp = true;
        FileOpFixture::SetUp();
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"), win(QStringLiteral("Проекты")));
        TestEnv::makeDir(QStringLiteral("Проекты"));
        Perivo p;
        const QString file = p.GetDatabaseName();
        p.CorrectDB(file);
        Dao::Database db = Dao::DBEngine::OpenDatabase(file);
        // The tests count on keys given in insertion order: the pack is 1 and the letters are 1 to
        // 4. Letters 1, 2 and 3 are put into the pack. Letter 3 lies in "Recycle", and the tests
        // expect it to stay out of the listing; letter 4 belongs to no pack and serves as the
        // outsider.
        for (const char *sql : {
                 R"(INSERT INTO Packs (Name, Deleted) VALUES ("Договоры", False))",
                 R"(INSERT INTO Letters (Subject, MailFolder, DateWrote, DateReceived) VALUES ("Первое", "Inbox", #1/5/2020#, #1/5/2020#))",
                 R"(INSERT INTO Letters (Subject, MailFolder, DateWrote, DateReceived) VALUES ("Второе", "Sent", #1/6/2020#, #1/6/2020#))",
                 R"(INSERT INTO Letters (Subject, MailFolder, DateWrote, DateReceived) VALUES ("Удалённое", "Recycle", #1/7/2020#, #1/7/2020#))",
                 R"(INSERT INTO Letters (Subject, MailFolder, DateWrote, DateReceived) VALUES ("Чужое", "Inbox", #1/8/2020#, #1/8/2020#))",
                 R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 1))",
                 R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 2))",
                 R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 3))",
             })
            db.Execute(QString::fromUtf8(sql));
        // Closed here because the tests open the same file again through their own Database
        // objects.
        db.Close();
    }
    // Emits the list's KeyDown signal directly, so no keyboard focus is needed, then runs the
    // pending events so that work the handler has queued can finish before the caller checks the
    // result.
    int press(int n, int key, int shift = 0)
    {
        emit lv(n)->KeyDown(key, shift);
        QApplication::processEvents();
        return key;
    }
};

// Runs the same round trip in panels 1 and 4 over one database and one folder "P", so whatever a
// pass adds must be gone before the next one starts.
TEST_F(PackPanel, AltEnterShowsThePacksLettersInThePanelAndDotDotLeadsBack)
{
    for (int n : {1, 4}) {
        SCOPED_TRACE(n);
        place(n, QStringLiteral("P"));
        // Panel 1 and panel 4 have separate state fields; both sets are written so that the body
        // is the same for either pass.
        m_form->state().Template = m_form->state().Template4 = QStringLiteral("*.*");
        m_form->state().WN = m_form->state().WN4 = QStringLiteral("-1");
        lv(n)->ListItems().Clear();
        row(n, QStringLiteral(".."), QStringLiteral("DirUp"), {}, 0, 0, false);
        Forms::ListItem *pack = row(n, QStringLiteral("Договоры"), QStringLiteral("Pack"), QStringLiteral(" Стопка писем"));
        // The tag carries the pack's key in Packs, here 1, and is what packNumber is expected to
        // hold once the pack is open.
        pack->setTag(1);
        lv(n)->setSelectedItem(pack);
        m_form->Ind_listview = n;
        press(n, 13, 4);
        EXPECT_EQ(panels().panel[n].packNumber, 1);
        // Letter 3 is linked to the pack but missing here, since its folder is "Recycle".
        EXPECT_EQ(texts(n), (QStringList{QStringLiteral(".."), QStringLiteral("Второе"), QStringLiteral("Первое")}));
        Forms::ListItem *back = find(n, QStringLiteral(".."));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Icon(), QStringLiteral("ReturnFolder"));
        EXPECT_EQ(m_form->Caption(), QStringLiteral("Товрель - пачка писем \"Договоры\""));
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        if (n == 1) {
            // The refresh leaves the view window's pack listing as it stands.
            Perivo p;
            Dao::Database db = Dao::DBEngine::OpenDatabase(p.GetDatabaseName());
            // Letter 4 is in "Inbox", so a listing read again from the database would gain
            // "Чужое". The unchanged texts below therefore show that the refresh did not reread
            // the pack.
            db.Execute(QStringLiteral("INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 4)"));
            db.Close();
            panels().mnuPopRefresh_Click();
            EXPECT_EQ(panels().panel[n].packNumber, 1);
            EXPECT_EQ(texts(n), (QStringList{QStringLiteral(".."), QStringLiteral("Второе"), QStringLiteral("Первое")}));
            db = Dao::DBEngine::OpenDatabase(p.GetDatabaseName());
            // Takes the extra link out again; otherwise the pass for panel 4 would open a pack
            // with three visible letters and fail its comparison.
            db.Execute(QStringLiteral("DELETE FROM PackItems WHERE Msg_N = 4"));
            db.Close();
        }

        // ".." lists the folder again; the panel's own commands are not refused there.
        for (Forms::ListItem *item : lv(n)->ListItems())
            item->setSelected(false);
        // Looked up afresh, because the refresh in between may have replaced the rows.
        back = find(n, QStringLiteral(".."));
        ASSERT_NE(back, nullptr);
        lv(n)->setSelectedItem(back);
        press(n, 13);
        // Zero means that the panel shows no pack.
        EXPECT_EQ(panels().panel[n].packNumber, 0);
        EXPECT_EQ(find(n, QStringLiteral("Первое")), nullptr) << texts(n).join(u',').toStdString();
        // The answer has to be queued before the key is pressed, as the prompt comes up while the
        // key is being handled. The pendingAnswers check below proves that the prompt took it.
        TestEnv::boxes().answerInput(QStringLiteral("Новая"), QStringLiteral("Введите имя новой папки"));
        press(n, 118);
        EXPECT_TRUE(QFileInfo(native(QStringLiteral("P/Новая"))).isDir());
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        // Both passes use folder "P", so a leftover "Новая" would let the isDir check succeed for
        // panel 4 even if nothing had been created.
        QDir(native(QStringLiteral("P/Новая"))).removeRecursively();
    }
}

// A paste while the view window shows a pack's letters: the files go into the folder, and the
// panel lists the pack again, not the folder.
TEST_F(PackPanel, APasteIntoTheViewWindowsPackListsThePackAgain)
{
    place(1, QStringLiteral("P"));
    TestEnv::writeFile(QStringLiteral("src/новый.txt"), "n");
    m_form->state().Template = QStringLiteral("*.*");
    m_form->state().WN = QStringLiteral("-1");
    lv(1)->ListItems().Clear();
    row(1, QStringLiteral(".."), QStringLiteral("DirUp"), {}, 0, 0, false);
    Forms::ListItem *pack = row(1, QStringLiteral("Договоры"), QStringLiteral("Pack"), QStringLiteral(" Стопка писем"));
    pack->setTag(1);
    lv(1)->setSelectedItem(pack);
    m_form->Ind_listview = 1;
    press(1, 13, 4);
    // Fatal on purpose: with no pack open, the paste would only exercise an ordinary folder.
    ASSERT_EQ(panels().panel[1].packNumber, 1);
    Forms::FileClipboard::SetFiles({win(QStringLiteral("src/новый.txt"))});
    press(1, 86, 2);  // Ctrl+V
    EXPECT_TRUE(QFileInfo::exists(native(QStringLiteral("P/новый.txt"))));
    EXPECT_EQ(panels().panel[1].packNumber, 1);
    // "новый.txt" is now in "P" yet absent from these texts, which tells a pack listing from a
    // folder listing.
    EXPECT_EQ(texts(1), (QStringList{QStringLiteral(".."), QStringLiteral("Второе"), QStringLiteral("Первое")}));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// Covers subject, size, date and bold type with two letters that differ in each of them. SetUp has
// already used pack key 1 and letter keys 1 to 4, so the records added here become pack 2 and
// letters 5 and 6.
TEST_F(PackPanel, ALettersRowShowsItsSubjectTrimmedItsSizeAndTheDateItWasWritten)
{
    Perivo p;
    Dao::Database db = Dao::DBEngine::OpenDatabase(p.GetDatabaseName());
    for (const char *sql : {
             R"(INSERT INTO Packs (Name, Deleted) VALUES ("Счета", False))",
             R"(INSERT INTO Letters (Subject, MailFolder, DateWrote, DateReceived) VALUES ("Третье   ", "Inbox", #3/2/2021 12:00:00#, #5/5/2022 12:00:00#))",
             R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (2, 5))",
             R"(INSERT INTO Letters (Subject, MailFolder, DateWrote, DateReceived, [Size]) VALUES ("Большое", "Inbox", #3/1/2021 12:00:00#, #5/5/2022 12:00:00#, 1234567))",
             R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (2, 6))",
         })
        db.Execute(QString::fromUtf8(sql));
    // An explicit Null makes sure the "0" expected below comes from a missing size, whatever the
    // column's default is.
    db.Execute(QStringLiteral("UPDATE Letters SET [Size] = Null, [Read] = True WHERE key = 5"));
    db.Execute(QStringLiteral("UPDATE Letters SET [Read] = False WHERE key = 6"));
    db.Close();

    place(1, QStringLiteral("P"));
    m_form->state().Template = QStringLiteral("*.*");
    m_form->state().WN = QStringLiteral("-1");
    lv(1)->ListItems().Clear();
    row(1, QStringLiteral(".."), QStringLiteral("DirUp"), {}, 0, 0, false);
    Forms::ListItem *pack = row(1, QStringLiteral("Счета"), QStringLiteral("Pack"), QStringLiteral(" Стопка писем"));
    pack->setTag(2);
    lv(1)->setSelectedItem(pack);
    m_form->Ind_listview = 1;
    // Dates are kept in GMT and shown in the local zone (here three hours east).
    DateTime::setZoneRecord(DateTime::ZoneRecord{-180, 0, 0, 0, 0, 0, 0, 0});
    press(1, 13, 4);
    // The zone override is global, so it is dropped right after the listing is built and before
    // any assertion can leave the test early.
    DateTime::setZoneRecord(std::nullopt);
    EXPECT_EQ(texts(1), (QStringList{QStringLiteral(".."), QStringLiteral("Большое"), QStringLiteral("Третье")}));
    Forms::ListItem *letter = find(1, QStringLiteral("Третье"));
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->SubItems(Panels::ColSize), QStringLiteral("0"));
    // 12:00 GMT plus three hours gives 15:00. The day is that of DateWrote, 2 March 2021;
    // DateReceived would have shown 5 May 2022.
    EXPECT_EQ(letter->SubItems(Panels::ColDate), QStringLiteral("02.03.2021 15:00:00"));
    // Sizes are grouped in thousands as the Russian locale writes them.
    ASSERT_NE(find(1, QStringLiteral("Большое")), nullptr);
    EXPECT_EQ(find(1, QStringLiteral("Большое"))->SubItems(Panels::ColSize), QStringLiteral("1 234 567"));
    // An unread letter is bold, a read one is not.
    EXPECT_TRUE(find(1, QStringLiteral("Большое"))->Bold());
    EXPECT_FALSE(letter->Bold());
}

// The archive of finished projects inside the projects root: its folders are projects of the
// projects root, so the view window on one lists the packs of its key under the projects root.
TEST_F(PackPanel, AFolderOfAnArchiveInsideTheProjectsRootListsItsProjectsPacks)
{
    Perivo p;
    Dao::Database db = Dao::DBEngine::OpenDatabase(p.GetDatabaseName());
    // "Итоги" becomes pack 2 after the one from SetUp, and [Obj ID] 2 ties it to the project. The
    // project path starts at "Проекты" and runs through the archive folder, with InsArcPrj False,
    // so the record is keyed under the projects root.
    for (const char *sql : {
             R"(INSERT INTO Packs (Name, Deleted) VALUES ("Итоги", False))",
             R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (2, 1, "Проекты\Архив\Старый", False))",
         })
        db.Execute(QString::fromUtf8(sql));
    db.Close();
    m_form->state().prj = win(QStringLiteral("Проекты"));
    // The archive lies inside prj, so the folder opened below is under both roots, and the lookup
    // has to settle on the projects one to find the record.
    m_form->state().ArcPrj = win(QStringLiteral("Проекты/Архив"));
    m_form->state().DirRoot = m_form->state().prj;
    // Switched on before Navigate, which builds the listing that is checked.
    panels().panel[1].filter.ShowMailPacks = true;
    TestEnv::makeDir(QStringLiteral("Проекты/Архив/Старый"));
    panels().Navigate(win(QStringLiteral("Проекты/Архив/Старый")), QStringLiteral("*.*"), 1, 0, QString(), ShellHelpers::PathCollection());
    // Only the presence of the pack is checked, so other rows of the folder do not matter.
    EXPECT_TRUE(texts(1).contains(QStringLiteral("Итоги"))) << texts(1).join(u',').toStdString();
}

} // namespace

