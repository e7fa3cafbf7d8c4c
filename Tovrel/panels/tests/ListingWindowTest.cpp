// Navigate on a real main window: the rows in the list view with their keys and display names,
// the caption, the settings keys, the history step, and which panel is frozen while it lists.

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/ListViewModel.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Settings/Profile.h"
#include "Tovrel/services/DesktopIni.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/panels/tests/HistoryFixture.h"
#include "Tovrel/panels/tests/ListingFixture.h"
#include "tests/support/TestEnv.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Sets a panel's filter and the shell state on a started main window, calls Navigate, and compares
// what comes out: the rows and look of the list view, the fields of the state, and the keys read
// back from the settings file. SetUp builds the window over the folders of fx through the history
// fixture, and form only borrows it. Panel 1 is the left list and panel 4 the right one, each with
// its own state fields and keys, so the numbers passed to Navigate decide which of them a test
// must look at. State has to be set before Navigate, because the listing writes it out.
class ListingWindowTest : public HistoryFixture {
protected:
    void SetUp() override
    {
        HistoryFixture::SetUp();
        m_projects = fx.prj;
        load(fx.alpha, QStringLiteral("ArcProjects=") + fx.arcPrj + QStringLiteral("\r\n"));
        // Taken after load, so that it points to the window the tests will use; the base fixture
        // keeps the ownership.
        form = m_form.get();
        // Boxes shown while the window was being set up must not be counted in a test.
        TestEnv::boxes().clear();
    }
    static QString key(const QString &section, const QString &k)
    {
        return Profile::GetPrivateProfileString(section, k, QStringLiteral("<none>"), ShellSettings::IniPath());
    }
    // Finds the first row whose text is exactly this one, or gives null. The text is the display
    // name, so the folder "docs" is found as "Документы". Callers that go on to read the row
    // assert it first; others use null to show that a row is absent.
    Forms::ListItem *item(int panel, const QString &text) const
    {
        for (Forms::ListItem *it : form->ListView1(panel)->ListItems())
            if (it->Text() == text)
                return it;
        return nullptr;
    }

    ListingFixture fx;
    Form1 *form = nullptr;
};

TEST_F(ListingWindowTest, NavigateFillsTheViewWindowAndWritesItsPlace)
{
    ShellPanels &p = form->panels();
    ShellState &st = form->state();
    // The parent and the root are not arguments of Navigate. They are set here to known values
    // because the listing writes them to the settings, where they are read back below as "Par_dir"
    // and "Root".
    st.Par_dir.clear();
    st.Root_dir = fx.alpha;
    panelFiltr &f = p.panel[1].filter;
    f.ShowFolders = f.ShowWorks = f.ShowRelatives = f.ShowPlans = f.ShowPackages = f.ShowFiles = true;
    // In this view the rows show their small icons, so it is the small key that may carry more
    // than the kind. That is why the check below compares only its first 8 characters, the length
    // of "Any_File".
    form->ListView1(1)->setView(Forms::ListView::lvwList);
    p.panel[1].largeIconOnly = 0;
    // Starts the history empty, so that step 1 checked below can only come from the Navigate that
    // follows.
    st.history.Create(10);

    // The path ends in a backslash, the template is empty and the panel is given as 0. The results
    // are still those of panel 1: Path1 comes back without the backslash and the template as
    // "*.*".
    p.Navigate(fx.alpha + QLatin1Char('\\'), QString(), 0, 0, QString(), std::nullopt);

    Forms::ListView *lv = form->ListView1(1);
    // The total covers more than the 7 objects of the status tool tip (1 folder, 2 works, 4
    // files): relatives, packages and the dot rows are rows too.
    EXPECT_EQ(lv->ListItems().Count(), 14);
    // Display names from the project's Newname.dat, with their record index.
    Forms::ListItem *docs = item(1, QStringLiteral("Документы"));
    ASSERT_TRUE(docs);
    EXPECT_EQ(docs->SmallIcon(), QStringLiteral("CloseFold"));
    EXPECT_EQ(docs->SubItems(Panels::ColNewName), QStringLiteral("1"));
    Forms::ListItem *note = item(1, QStringLiteral("Записка"));
    ASSERT_TRUE(note);
    // The type column shows the extension of the name record, not "txt" from the disk, while the
    // tool tip keeps the real path.
    EXPECT_EQ(note->SubItems(Panels::ColType), QStringLiteral("текст"));
    EXPECT_EQ(note->ToolTipText(), fx.alpha + QStringLiteral("\\a.txt"));
    // The kind in the key of the list the panel shows, the plain kind in the other.
    EXPECT_EQ(note->SmallIcon().left(8), QStringLiteral("Any_File"));
    EXPECT_EQ(note->Icon(), QStringLiteral("Any_File"));
    Forms::ListItem *work = item(1, QStringLiteral("Отчёты за год"));
    ASSERT_TRUE(work);
    EXPECT_EQ(work->Tag().toInt(), 1);
    EXPECT_EQ(p.Works.size(), 2);
    EXPECT_EQ(p.relatives().size(), 1);
    ASSERT_TRUE(item(1, QStringLiteral("Сборка")));
    EXPECT_EQ(item(1, QStringLiteral("Сборка"))->SmallIcon(), QStringLiteral("Package"));

    // The place, the caption and the settings keys.
    EXPECT_EQ(st.Path1, fx.alpha);
    EXPECT_EQ(form->Caption(), QStringLiteral("Товрель   [ Альфа ]"));
    EXPECT_EQ(key("Path", "Path1"), fx.alpha);
    EXPECT_EQ(key("Path", "altPath1"), QString());
    EXPECT_EQ(key("Path", "Template"), QStringLiteral("*.*"));
    // The key holds the work number less one: 0, which is no work, gives -1 here, and work 2 gives
    // 1 in the right panel's test.
    EXPECT_EQ(key("View", "WorkNumber"), QStringLiteral("-1"));
    EXPECT_EQ(key("Path", "Par_dir"), QString());
    EXPECT_EQ(key("Path", "Root"), fx.alpha);
    EXPECT_EQ(form->txtTemplate()->Text(), QStringLiteral("*.*"));
    ASSERT_EQ(st.history.HistoryStep(1), 1);
    EXPECT_EQ(st.history.Entry(1, 1).Path, fx.alpha);
    EXPECT_EQ(st.history.Entry(1, 1).Kind, HistoryEntry::Folder);
    // Both marks of a running listing must be gone afterwards; a list left with its updates off
    // would not repaint.
    EXPECT_FALSE(p.panel[1].busy);
    EXPECT_TRUE(lv->updatesEnabled());
    // The folder's desktop.ini: its colours and method; a picture that is missing gives none, tiled.
    EXPECT_EQ(lv->ForeColor(), 0xFF);
    EXPECT_EQ(lv->BackColor(), 0xFFFFFF);
    EXPECT_EQ(lv->PictureAlignment(), Forms::ListView::lvwTile);
    EXPECT_EQ(p.panel[1].pictureMethod, 196608);
    EXPECT_TRUE(p.panel[1].pictureFile.isEmpty());
    EXPECT_EQ(p.panel[1].statusToolTip, QStringLiteral("Папок: 1   Рабочих каталогов: 2   Файлов: 4"));

    // The unsorted-objects root.
    p.Navigate(QString(), QString(), 1, 0, QString(), std::nullopt);
    EXPECT_EQ(form->Caption(), QStringLiteral("Товрель   [ Неотсортированные объекты ]"));
    EXPECT_EQ(key("Path", "CurrentProject"), QString());
    ASSERT_TRUE(lv->ListItems().Exists(QStringLiteral("PTree")));
    EXPECT_TRUE(item(1, QStringLiteral("Мои проекты")));
}

TEST_F(ListingWindowTest, TheRightPanelWritesItsKeysAndAWorkItsNumber)
{
    ShellPanels &p = form->panels();
    ShellState &st = form->state();
    st.Par_dir4 = fx.alpha;
    st.Root_dir4 = fx.docs;
    panelFiltr &f = p.panel[4].filter;
    f.ShowFolders = f.ShowFiles = true;
    // Two blank entries, so that the work number 2 passed below has an entry behind it. The
    // folder, the template and the alternative folders come from the arguments.
    p.Works = {WorkEntry{}, WorkEntry{}};
    p.Navigate(fx.docs, QStringLiteral("*.doc"), 4, 2, QString(), QStringList{fx.other, fx.home + QStringLiteral("\\gone")});
    EXPECT_EQ(st.Path4, fx.docs);
    EXPECT_EQ(st.Template4, QStringLiteral("*.doc"));
    EXPECT_EQ(key("Path", "Work"), fx.docs);
    // Both alternative folders are written, joined by a comma, although the second does not exist
    // on disk.
    EXPECT_EQ(key("Path", "altPath4"), fx.other + QStringLiteral(",") + fx.home + QStringLiteral("\\gone"));
    EXPECT_EQ(key("Path", "Template4"), QStringLiteral("*.doc"));
    EXPECT_EQ(key("View", "WorkNumber4"), QStringLiteral("1"));
    EXPECT_EQ(key("Path", "Par_dir4"), fx.alpha);
    EXPECT_EQ(key("Path", "Root4"), fx.docs);
    // The alternative folder's own sub-folder joins; its "docs" does not (the place has none).
    ASSERT_TRUE(item(4, QStringLiteral("extra")));
    // The column holds the number of the alternative folder the row came from, counted from 1.
    EXPECT_EQ(item(4, QStringLiteral("extra"))->SubItems(Panels::ColAlt), QStringLiteral("1"));
    EXPECT_TRUE(item(4, QStringLiteral("r1")));
    EXPECT_FALSE(item(4, QStringLiteral("r2")));
    // Listing the right panel must leave the caption alone.
    EXPECT_NE(form->Caption(), QStringLiteral("Товрель   [ docs ]"));
}

// A folder of more files than one batch of rows (4096) goes into the list batch by batch while
// it is made: the first rows make way once, and each row is there once.
TEST_F(ListingWindowTest, ALargeFolderShowsItsFirstRowsEarlyAndEndsWithEachRowOnce)
{
    ShellPanels &p = form->panels();
    p.panel[4].filter.ShowFiles = true;
    QAbstractItemModel *model = form->ListView1(4)->model();
    // One size stays below a batch of 4096 rows, the other needs more than two (2 x 4096 = 8192),
    // so both the early rows and the joining of batches are covered.
    for (const int files : {2500, 9000}) {
        const QString big = ListingFixture::folder(fx.home, QStringLiteral("big%1").arg(files));
        const QString native = WinPath::toNative(big);
        // Opening for writing is enough to create an empty file, and the temporary QFile closes it
        // at once.
        for (int i = 0; i < files; ++i)
            QFile(native + QStringLiteral("/f%1.txt").arg(i)).open(QIODevice::WriteOnly);
        // What the view saw while the panel was busy: rows shown, then taken away again.
        QStringList seen;
        // Connected before Navigate and limited to the busy time, so each entry is the size of one
        // insertion made during the listing.
        const auto inserted = QObject::connect(model, &QAbstractItemModel::rowsInserted, form,
                                               [&](const QModelIndex &, int first, int last) {
                                                   if (p.panel[4].busy)
                                                       seen << QString::number(last - first + 1);
                                               });
        // A clearing may reach the view as removed rows or as a model reset, so both signals lead
        // here. It is noted only once rows have been seen, which keeps the removal of the previous
        // listing at the start out of the record.
        auto cleared = [&] {
            if (p.panel[4].busy && !seen.isEmpty())
                seen << QStringLiteral("-");
        };
        const auto removed = QObject::connect(model, &QAbstractItemModel::rowsRemoved, form, cleared);
        const auto reset = QObject::connect(model, &QAbstractItemModel::modelReset, form, cleared);
        p.Navigate(big, QString(), 4, 0, QString(), std::nullopt);
        // The slots hold references to locals of this loop pass, while their context object, the
        // form, lives on. They must be cut off before the pass ends.
        QObject::disconnect(inserted);
        QObject::disconnect(removed);
        QObject::disconnect(reset);
        ASSERT_GE(seen.size(), 2) << files << ": " << seen.join(' ').toStdString();
        EXPECT_GE(seen.first().toInt(), 2000) << files;
        // The smaller folder ends with 2502 rows, so a first insertion below that is a partial
        // list and not the finished one.
        EXPECT_LT(seen.first().toInt(), 2502) << files;
        EXPECT_EQ(seen.at(1), QStringLiteral("-")) << files;
        EXPECT_EQ(seen.count(QStringLiteral("-")), 1) << files << ": " << seen.join(' ').toStdString();
        Forms::ListItemCollection &items = form->ListView1(4)->ListItems();
        EXPECT_EQ(items.Count(), files + 2) << files;
        QSet<QString> texts;
        for (Forms::ListItem *item : items)
            texts.insert(item->Text());
        // Equal numbers of rows and of different texts mean that no row went in twice when the
        // batches followed the early rows.
        EXPECT_EQ(texts.size(), files + 2) << files;
    }
}

TEST_F(ListingWindowTest, ALargeFolderLooksAsItsDesktopIniSaysInAnyLetterCase)
{
    ShellPanels &p = form->panels();
    p.panel[1].filter.ShowFiles = true;
    Forms::ListView *lv = form->ListView1(1);
    const struct {
        const char *folder, *ini;  // ini: the name on disk, none when null
        qint32 fore, back, method;
    } cases[] = {
        {"lookExact", "desktop.ini", 0xFF, 0xFFFFFF, 196608},
        {"lookUpper", "Desktop.INI", 0xFF00, 0xFF, 65536},
        {"lookNone", nullptr, DesktopIni::DefaultTextColor(), DesktopIni::DefaultTextBackground(), DesktopIni::kDefaultMethod},
    };
    // The folder without an ini comes last on purpose of order: the panel still has the colours of
    // the case before, and the defaults must replace them.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = ListingFixture::folder(fx.home, QString::fromUtf8(c.folder));
        const QString native = WinPath::toNative(folder);
        for (int i = 0; i < 2500; ++i)  // first rows shown while the folder is read on
            QFile(native + QStringLiteral("/f%1.txt").arg(i)).open(QIODevice::WriteOnly);
        if (c.ini) {
            DesktopIni::Write_desktop_ini(folder, QString(), c.fore, c.back, c.method);
            // The file is written as "desktop.ini" and then gets the letter case of the row, which
            // matters where the file system tells cases apart. For "lookExact" both names are the
            // same and the file stays as it is.
            QFile::rename(native + QStringLiteral("/desktop.ini"), native + u'/' + QString::fromUtf8(c.ini));
        }
        p.Navigate(folder, QString(), 1, 0, QString(), std::nullopt);
        EXPECT_EQ(lv->ForeColor(), c.fore);
        EXPECT_EQ(lv->BackColor(), c.back);
        EXPECT_EQ(p.panel[1].pictureMethod, c.method);
        EXPECT_EQ(lv->ListItems().Count(), 2500 + 3);  // with ". ..", "." and ".."; desktop.ini is hidden
    }
}

TEST_F(ListingWindowTest, TheAccessorsAndTheRowsOfTheDots)
{
    ShellPanels &p = form->panels();
    ShellState &st = form->state();
    st.Path1 = QStringLiteral("C:\\one");
    st.Path4 = QStringLiteral("C:\\four");
    st.Template = QStringLiteral("*.doc");
    st.Template4 = QStringLiteral("*.txt");
    st.DirPath = QStringLiteral("C:\\Work\\A\\");
    // Panels 1 and 4 have their own path and template. Panel 3 is derived from DirPath, whose
    // closing backslash must not be doubled: "C:\Work\A\" gives "C:\Work\A\Cache". Numbers outside
    // the panels give an empty path and "*.*".
    const struct {
        int panel;
        const char *path, *tmpl;
    } cases[] = {{1, "C:\\one", "*.doc"}, {4, "C:\\four", "*.txt"}, {3, "C:\\Work\\A\\Cache", "*.*"}, {0, "", "*.*"}, {5, "", "*.*"}};
    for (const auto &c : cases) {
        EXPECT_EQ(p.Get_Path(c.panel), QString::fromUtf8(c.path)) << c.panel;
        EXPECT_EQ(p.Get_Template(c.panel), QString::fromUtf8(c.tmpl)) << c.panel;
    }
    // Only the end is compared, since the beginning depends on the user's profile folder.
    EXPECT_TRUE(p.Get_Path(2).endsWith(QStringLiteral("Microsoft\\Internet Explorer\\Quick Launch")));
    // The work number as Val reads it, rounded; -1 for the side panels.
    const struct {
        const char *wn;
        int number;
    } numbers[] = {{"2", 2}, {"-1", -1}, {"2.6", 3}, {"x", 0}, {"", 0}};
    for (const auto &n : numbers) {
        st.WN = QString::fromUtf8(n.wn);
        EXPECT_EQ(p.Get_WorkNumber(1), n.number) << n.wn;
    }
    // WN is empty after the loop, which would read as 0, so -1 shows that the side panel does not
    // look at it.
    EXPECT_EQ(p.Get_WorkNumber(2), -1);
    // Get_Path2: the first existing alternative folder when the panel has no folder.
    st.Path1.clear();
    EXPECT_EQ(p.Get_Path2(1), QString());
    // The first folder does not exist and is passed over, so the answer is the second.
    p.panel[1].altFolders = QStringList{fx.home + QStringLiteral("\\gone"), fx.other};
    EXPECT_EQ(p.Get_Path2(1), fx.other);

    // After a listing the ".." row can be selected; the view stays as it was.
    p.panel[4].filter.ShowFolders = true;
    p.Navigate(fx.alpha, QString(), 4, 0, QString(), std::nullopt);
    Forms::ListView *lv = form->ListView1(4);
    const int view = lv->View();
    p.FindTwoDots(4);
    ASSERT_TRUE(lv->SelectedItem());
    EXPECT_EQ(lv->SelectedItem()->Text(), QStringLiteral(".."));
    p.AntiThreeDots(4);
    EXPECT_EQ(lv->View(), view);
}

TEST_F(ListingWindowTest, ThePanelsDisplayNameTableIsSetSavedAndPurged)
{
    ShellPanels &p = form->panels();
    p.panel[1].filter.ShowFolders = p.panel[1].filter.ShowFiles = true;
    form->state().Par_dir.clear();
    p.Navigate(fx.alpha, QString(), 1, 0, QString(), std::nullopt);
    ASSERT_EQ(p.nnCount(1), 4);
    EXPECT_EQ(p.nnWinName(1, 1), QStringLiteral("docs"));
    EXPECT_EQ(p.nnGetRecord(1, 2).NewExtension, QStringLiteral("текст"));
    // There are four records, counted from 1, so 5 is out of range. Reading beyond the table
    // throws, whereas nnSetNewName with 9 below is ignored.
    EXPECT_THROW(p.nnGetRecord(1, 5), Vb::VbError);
    QString name, ext;
    // The search ignores letter case: "A" and "TXT" find record 2, the file a.txt. The display
    // name comes back through the name argument; a result of 0 means that nothing was found.
    EXPECT_EQ(p.nnFindNewNameIndex(1, QStringLiteral("A"), QStringLiteral("TXT"), name, ext, 0, 0), 2);
    EXPECT_EQ(name, QStringLiteral("Записка"));
    EXPECT_EQ(p.nnFindNewNameIndex(1, QStringLiteral("a"), QStringLiteral("txt"), name, ext, 0, 1), 0);

    // A new name saved into the folder's file shows at the next listing.
    EXPECT_EQ(p.nnSetNames(1, 0, QStringLiteral("b"), QStringLiteral("doc"), QStringLiteral("Бэ"), QStringLiteral("doc"), 0), 5);
    p.nnSetNewName(1, 2, QStringLiteral("Заметка"));
    p.nnSetNewName(1, 9, QStringLiteral("ничего"));  // beyond the table: nothing
    // The changes above are in the panel's table only. They have to be saved before Navigate,
    // which takes the names from the folder's file.
    p.nnSavePanelTable(1, 0);
    p.Navigate(fx.alpha, QString(), 1, 0, QString(), std::nullopt);
    EXPECT_TRUE(item(1, QStringLiteral("Бэ")));
    EXPECT_TRUE(item(1, QStringLiteral("Заметка")));

    // A file deleted outside the shell loses its record in the file.
    QFile::remove(WinPath::toNative(fx.alpha + QStringLiteral("\\b.doc")));
    p.nnPurgePanel(1);
    NameTable onDisk;
    ShellNames::nnReadTable(fx.alpha + QStringLiteral("\\Newname.dat"), onDisk, 0);
    QStringList names;
    for (const NameRecord &r : onDisk)
        names << r.WinName;
    // Only the record of the deleted b.doc goes. The others keep their order, and the one renamed
    // to "Заметка" is still held under its disk name "a".
    EXPECT_EQ(names, (QStringList{"docs", "a", "README", "Отчёты"}));
}

// Records, while a box of the listing is up, which lists take screen updates.
class UpdatesAtBox : public TestEnv::DialogBoxes {
public:
    explicit UpdatesAtBox(Form1 &form) : m_form(form) {}
    int msgBox(const QString &prompt, int, const QString &) override
    {
        prompts << prompt;
        // The state is read inside the box call because the list is frozen only while Navigate
        // runs; by the time it returns, the updates are on again.
        for (int i = 1; i <= 4; ++i)
            enabled[i] = m_form.ListView1(i)->updatesEnabled();
        return Boxes::vbOK;
    }
    QVariantMap dialog(const QString &, const QVariantMap &) override { return {}; }
    QStringList prompts;
    // Five places, so that the panel numbers 1 to 4 serve as indexes; place 0 is not used.
    bool enabled[5] = {};

private:
    Form1 &m_form;
};

TEST_F(ListingWindowTest, OnlyTheListedPanelIsFrozenAndAMissingFolderSaysSo)
{
    const QString gone = fx.home + QStringLiteral("\\gone");
    for (int n : {1, 4}) {
        auto boxes = std::make_unique<UpdatesAtBox>(*form);
        // The provider is handed over on the next line, so a plain pointer is kept to read its
        // record afterwards.
        UpdatesAtBox *seen = boxes.get();
        auto previous = Boxes::setProvider(std::move(boxes));
        form->panels().Navigate(gone, QString(), n, 0, QString(), std::nullopt);
        const QStringList prompts = seen->prompts;
        // Copied out before the former provider is put back, because that call returns the
        // recorder in a temporary that destroys it at once.
        bool enabled[5];
        std::copy(std::begin(seen->enabled), std::end(seen->enabled), enabled);
        Boxes::setProvider(std::move(previous));
        ASSERT_EQ(prompts, (QStringList{QStringLiteral("Папка ") + gone + QStringLiteral(" Не найдена")})) << n;
        // For n = 4 the lists 1 to 3 must take updates and list 4 must not.
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(enabled[i], i != n) << n << " " << i;
        // A missing folder must not leave the panel frozen or busy, and the list still gets its
        // dot rows.
        EXPECT_TRUE(form->ListView1(n)->updatesEnabled());
        EXPECT_FALSE(form->panels().panel[n].busy);
        EXPECT_EQ(form->ListView1(n)->ListItems().Item(1)->Text(), QStringLiteral("."));
    }
}

} // namespace
