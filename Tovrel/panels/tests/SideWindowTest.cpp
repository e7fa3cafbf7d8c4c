// The side panels in a real main window built offscreen: Quick Launch and the application cache
// listed from real folders, the filter strip for each place and its clicks, the progress bar
// over the status panel "Command", and the information columns of real files.

#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/services/DesktopIni.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelSide.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Drives the side panels through a real Form1 and checks what ends up in its list views, toolbar,
// template box, status bar and progress bar. Each test builds its folders under the test home,
// sets the paths and the active panel in the form's state, calls one of the ShellPanels methods or
// clicks a button, and then reads the controls back. Order matters: state, message box answers and
// timers must be in place before the call, because the listing reads or meets them while it runs.
class SideWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_form = std::make_unique<Form1>();
        m_form->show();
        m_form->setWidth(12000);
        m_form->setHeight(8000);
        // Lets the new size reach the child controls before a test measures them.
        QApplication::processEvents();
        for (int n = 1; n <= 4; ++n)
            panels().panel[n].largeIconOnly = 0;
    }
    ShellPanels &panels() { return m_form->panels(); }
    Forms::ListView *lv(int n) { return m_form->ListView1(n); }
    QString status(const char *key) { return m_form->StatusBar1()->Panels().Item(QString::fromLatin1(key))->Text(); }
    // A folder under the home with the named files (5 bytes each); its Windows path.
    static QString folderWith(const QString &relative, std::initializer_list<const char *> names)
    {
        // The native path creates the folder, but callers get the Windows form, to which they
        // append names with a backslash. An empty list of names still makes the folder.
        const QString native = TestEnv::makeDir(relative);
        for (const char *n : names)
            TestEnv::writeFile(relative + QLatin1Char('/') + QString::fromUtf8(n), "12345");
        return WinPath::fromNative(native);
    }
    // Sorted, so a test can compare which rows are present without depending on the order the list
    // shows them in.
    static QStringList texts(Forms::ListView *list)
    {
        QStringList out;
        for (Forms::ListItem *item : list->ListItems())
            out << item->Text();
        out.sort();
        return out;
    }
    // Needed where a test adds rows by hand instead of listing a folder: the sub-items are
    // addressed by column number, so the headers have to reach ColumnCount first. Headers already
    // there are kept.
    static void ensureColumns(Forms::ListView *list)
    {
        while (list->ColumnHeaders().Count() < Panels::ColumnCount)
            list->ColumnHeaders().Add(0, {}, QStringLiteral("c"), 100);
    }

    // gtest makes a new fixture object for each test, so each gets its own form, destroyed
    // together with the fixture.
    std::unique_ptr<Form1> m_form;
};

TEST_F(SideWindowTest, QuickLaunchListsTheFilesOfItsFolderWithItsBackground)
{
    const QString quick = folderWith(QStringLiteral("Quick"), {"Терминал.desktop", "mail.lnk", "noext", "h.txt", "s.cmd"});
    Files::SetAttr(quick + QStringLiteral("\\h.txt"), Files::vbHidden);
    Files::SetAttr(quick + QStringLiteral("\\s.cmd"), Files::vbSystem);
    QDir(WinPath::toNative(quick)).mkdir(QStringLiteral("folder"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(WinPath::toNative(quick) + QStringLiteral("/back.png")));
    // The picture is hidden only after it is saved. It then gives no row of its own, yet the
    // listing must still find it as the background named in the folder's settings.
    Files::SetAttr(quick + QStringLiteral("\\back.png"), Files::vbHidden);
    DesktopIni::Write_desktop_ini(quick, QStringLiteral("back.png"), 0xFF, 0xFFFF00, 0);
    lv(2)->setView(Forms::ListView::lvwReport);

    EXPECT_EQ(panels().Navigate2(quick, QString()), 0);

    // Four rows remain of what the folder holds: h.txt and back.png are hidden and "folder" is a
    // directory, while the system file s.cmd stays, shown as "s".
    EXPECT_EQ(texts(lv(2)), (QStringList{"mail", "noext", "s", "Терминал"}));
    EXPECT_EQ(panels().panel[2].pictureFile, quick + QStringLiteral("\\back.png"));
    EXPECT_FALSE(lv(2)->Picture().isNull());
    EXPECT_EQ(lv(2)->ForeColor(), 0xFF);
    EXPECT_EQ(panels().panel[2].statusText, QStringLiteral("Быстрый запуск"));
    Forms::ListItem *mail = lv(2)->FindItem(QStringLiteral("mail"));
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->Tag().toString(), QStringLiteral("lnk"));
    EXPECT_EQ(mail->ToolTipText(), quick + QStringLiteral("\\mail.lnk"));
    EXPECT_EQ(mail->SubItems(Panels::ColType), QStringLiteral("lnk"));
    EXPECT_EQ(mail->SubItems(Panels::ColSize), QStringLiteral("5"));
    EXPECT_EQ(mail->SubItems(Panels::ColAttr).size(), 4);
    // The report view takes the small pictures, keyed by the file's full name.
    EXPECT_EQ(mail->SmallIcon(), QStringLiteral("mail.lnk"));
    EXPECT_TRUE(mail->Icon().isEmpty());
    // One picture for each of the four rows comes on top of three others in the list. The large
    // list holds just those three, because this view did not ask for large pictures of the files.
    EXPECT_EQ(lv(2)->SmallIcons()->Count(), 3 + 4);
    EXPECT_EQ(lv(2)->Icons()->Count(), 3);
    EXPECT_EQ(lv(2)->FindItem(QStringLiteral("noext"))->SubItems(Panels::ColType), QStringLiteral(" ?файл без расширения"));

    // Listing again keeps one picture a row; with large icons only the report view shows the
    // large pictures in the small pictures' place.
    panels().panel[2].largeIconOnly = 1;
    // The template *.* selects the same files as the empty one, so the row count stays four and
    // only the icon mode differs.
    panels().Navigate2(quick, QStringLiteral("*.*"));
    // Both properties now return the same list, which is why the row's SmallIcon key is found
    // among the large pictures. Its count is 3 + 4 again, so the earlier listing left no file
    // pictures behind.
    EXPECT_EQ(lv(2)->SmallIcons(), lv(2)->Icons());
    EXPECT_EQ(lv(2)->Icons()->Count(), 3 + 4);
    EXPECT_EQ(lv(2)->FindItem(QStringLiteral("mail"))->SmallIcon(), QStringLiteral("mail.lnk"));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

TEST_F(SideWindowTest, AMissingQuickLaunchFolderIsReportedAndTheRowsStay)
{
    const QString quick = folderWith(QStringLiteral("Quick"), {"a.txt"});
    panels().Navigate2(quick, {});
    ASSERT_EQ(lv(2)->ListItems().Count(), 1);
    // The answer has to be queued before the call, since the box comes up inside Navigate2. No
    // pending answer afterwards proves that the box was really shown.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Путь не найден"));
    panels().Navigate2(quick + QStringLiteral("\\нет"), {});
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(lv(2)->ListItems().Count(), 1);
    // A drive root is there (no box) and lists its files.
    panels().Navigate2(QStringLiteral("C:\\"), {});
    // What the drive root holds is not fixed by the test, so the expected count comes from the
    // same listing function that SideTest covers.
    EXPECT_EQ(lv(2)->ListItems().Count(), PanelSide::sideFileNames(2, QStringLiteral("C:"), {}).size());
}

TEST_F(SideWindowTest, NamesTheListRefusesAsKeysGetKeysOfTheirOwn)
{
    // Two names look like numbers and two equal the kind names Work and CloseFold. "work" differs
    // from "Work" in case alone, and both must get their own row.
    const QString quick = folderWith(QStringLiteral("Quick"), {"123", "1.5", "Work", "CloseFold", "work"});
    panels().Navigate2(quick, {});
    ASSERT_EQ(lv(2)->ListItems().Count(), 5);
    QSet<QString> keys;
    for (Forms::ListItem *item : lv(2)->ListItems()) {
        const QString key = item->SmallIcon();
        EXPECT_TRUE(lv(2)->SmallIcons()->Exists(key)) << key.toStdString();
        keys.insert(key);
    }
    // Five different keys mean that no two rows share a picture. The keys themselves are left open
    // except for "work", which keeps its own name although "Work" stands beside it.
    EXPECT_EQ(keys.size(), 5);
    EXPECT_TRUE(keys.contains(QStringLiteral("work")));
}

TEST_F(SideWindowTest, CacheShowsItsProgressOnTheStatusBar)
{
    const QString cache = folderWith(QStringLiteral("Prj/Cache"), {"a.txt", "b.txt", "c.txt", "s.txt"});
    Files::SetAttr(cache + QStringLiteral("\\s.txt"), Files::vbSystem);
    m_form->StatusBar1()->Panels().Item(QStringLiteral("Status"))->setText(QStringLiteral("Проекты"));
    m_form->StatusBar1()->Panels().Item(QStringLiteral("Command"))->setText(QStringLiteral("команда"));
    // The listing lets the window draw its texts once before it reads the folder.
    QString stepStatus, stepCommand;
    bool barShown = false;
    // The zero timer fires as soon as the listing lets events run, so the lambda sees the window
    // in the middle of Navigate3. If no events were processed during the call, the captured texts
    // would still be empty and barShown false when they are checked.
    QTimer::singleShot(0, m_form.get(), [&] {
        stepStatus = status("Status");
        stepCommand = status("Command");
        // isVisibleTo asks whether the bar would show if the form did, so the answer depends on
        // the bar's own state and not on the window's.
        barShown = m_form->ProgressBar1()->isVisibleTo(m_form.get());
    });

    panels().Navigate3(cache, QString());

    EXPECT_EQ(stepStatus, QStringLiteral("Файлы Кэша"));
    EXPECT_EQ(stepCommand, QString());
    EXPECT_TRUE(barShown);
    // s.txt is a system file, which panel 3 leaves out.
    EXPECT_EQ(texts(lv(3)), (QStringList{"a", "b", "c"}));
    EXPECT_FALSE(m_form->ProgressBar1()->isVisibleTo(m_form.get()));
    // The text set before the listing is back in "Command", while "Size" keeps the last
    // percentage.
    EXPECT_EQ(status("Command"), QStringLiteral("команда"));
    EXPECT_EQ(status("Size"), QStringLiteral("100 %"));
    EXPECT_EQ(panels().panel[3].statusText, QStringLiteral("Кэш Приложений"));
}

TEST_F(SideWindowTest, CacheRowsTakeTheDisplayNamesOfTheCacheFolder)
{
    const QString cache = folderWith(QStringLiteral("Prj/Cache"), {"Отчёт.doc", "b.txt"});
    m_form->state().DirPath = WinPath::fromNative(TestEnv::home() + QStringLiteral("/Prj"));
    // The record ties b.txt on disk to a display name and a display type. It must be written
    // before the listing, which picks it up; Отчёт.doc has no record and keeps its own name.
    ShellNames::nnAppendRecord(cache, QStringLiteral("b"), QStringLiteral("txt"), QStringLiteral("Смета"),
                               QStringLiteral("текст"), 0);
    panels().Navigate3(cache, QString());
    EXPECT_EQ(texts(lv(3)), (QStringList{"Отчёт", "Смета"}));
    Forms::ListItem *named = lv(3)->FindItem(QStringLiteral("Смета"));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->SubItems(Panels::ColType), QStringLiteral("текст"));
    // This mark tells that the text shown is not the name on disk. The information columns rely on
    // it to translate the row back, as the test of real files below shows.
    EXPECT_EQ(named->SubItems(Panels::ColNewName), QStringLiteral("1"));
    EXPECT_FALSE(named->Tag().isValid());
    // The tool tip still holds the real path, with b.txt and not the display name.
    EXPECT_EQ(named->ToolTipText(), cache + QStringLiteral("\\b.txt"));
}

// With no rows there is no progress to show: "Command" is not emptied and "Size" keeps its old 7 %
// instead of getting a percentage of nothing. The panel's own status text is set all the same.
TEST_F(SideWindowTest, AnEmptyCacheLeavesTheStatusBarAsItWas)
{
    const QString cache = folderWith(QStringLiteral("Prj/Cache"), {});
    m_form->StatusBar1()->Panels().Item(QStringLiteral("Command"))->setText(QStringLiteral("команда"));
    m_form->StatusBar1()->Panels().Item(QStringLiteral("Size"))->setText(QStringLiteral("7 %"));
    panels().Navigate3(cache, {});
    EXPECT_EQ(lv(3)->ListItems().Count(), 0);
    EXPECT_EQ(status("Command"), QStringLiteral("команда"));
    EXPECT_EQ(status("Size"), QStringLiteral("7 %"));
    EXPECT_FALSE(m_form->ProgressBar1()->isVisibleTo(m_form.get()));
    EXPECT_EQ(panels().panel[3].statusText, QStringLiteral("Кэш Приложений"));
}

TEST_F(SideWindowTest, RefreshCacheListsOnlyACacheFolder)
{
    const QString prj = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Prj")));
    m_form->state().DirPath = prj;
    m_form->state().Path1 = prj;
    // No Cache, then a file named Cache: nothing is listed.
    panels().Refresh_Cache();
    EXPECT_EQ(lv(3)->ListItems().Count(), 0);
    TestEnv::writeFile(QStringLiteral("Prj/Cache"), "x");
    panels().Refresh_Cache();
    EXPECT_EQ(lv(3)->ListItems().Count(), 0);
    // The file has to go first, because a folder cannot be created where a file of the same name
    // stands.
    QFile::remove(WinPath::toNative(prj) + QStringLiteral("/Cache"));
    folderWith(QStringLiteral("Prj/Cache"), {"a.txt", "b.txt"});
    panels().Refresh_Cache();
    EXPECT_EQ(lv(3)->ListItems().Count(), 2);
}

TEST_F(SideWindowTest, FilterStripForEachPlace)
{
    Forms::Toolbar *bar = m_form->Toolbar2();
    // Twelve filter buttons and "ApplyFiltr".
    ASSERT_EQ(bar->Buttons().Count(), 13);
    const double bw = bar->ButtonWidth();
    // With a width of zero the comparisons of the toolbar's width below would hold without proving
    // anything.
    ASSERT_GT(bw, 0);
    ShellState &s = m_form->state();
    s.Path1 = QStringLiteral("C:\\Проекты\\А");
    s.Par_dir.clear();
    m_form->Ind_listview = 1;
    // The box is filled from templateUsed, the template of the last listing, which is kept apart
    // from filter.Template.
    panels().panel[1].templateUsed = QStringLiteral("*.doc");
    panels().panel[1].filter.ShowWorks = true;
    panels().Toolbar2_init(1);
    QApplication::processEvents();
    // The project set shows eleven of the twelve filter buttons and "ApplyFiltr" makes twelve. The
    // folder set has four, so with "ApplyFiltr" its width below is five buttons.
    EXPECT_EQ(panels().Toolbar2_v_width(), Vb::CLng(12 * bw));
    // Every visible button has its room on the bar (none in an overflow menu).
    EXPECT_TRUE(bar->Buttons().Item(QStringLiteral("ApplyFiltr"))->widget()->isVisible());
    EXPECT_FALSE(bar->Buttons().Item(QStringLiteral("UseTemplSubfld"))->Visible());
    EXPECT_EQ(bar->Buttons().Item(QStringLiteral("Work"))->Value(), 1);
    EXPECT_EQ(bar->Buttons().Item(QStringLiteral("Plans"))->Value(), 0);
    EXPECT_EQ(m_form->txtTemplate()->text(), QStringLiteral("*.doc"));
    EXPECT_EQ(m_form->txtTemplate()->Width(), 795);
    EXPECT_EQ(m_form->ImgArr()->ToolTipText(), QStringLiteral("Фильтр для Окна Просмотра"));
    EXPECT_EQ(bar->Buttons().Item(QStringLiteral("Org"))->ToolTipText(), QStringLiteral("Показывать организации"));

    // The right panel active: the folder set, whatever it shows.
    m_form->Ind_listview = 4;
    s.Path4 = QStringLiteral("C:\\Проекты");
    panels().Toolbar2_init(4);
    EXPECT_EQ(panels().Toolbar2_v_width(), Vb::CLng(5 * bw));
    EXPECT_TRUE(bar->Buttons().Item(QStringLiteral("UseTemplSubfld"))->Visible());
    EXPECT_FALSE(bar->Buttons().Item(QStringLiteral("Mail"))->Visible());
    // The box grows by the room of three buttons in the folder set, and the toolbar begins 10
    // further right. The comparison allows a difference of 16 for positions that are not kept
    // exactly.
    EXPECT_NEAR(m_form->txtTemplate()->Width(), 3 * bw + 795, 16);
    EXPECT_NEAR(bar->Left(), 3 * bw + 805, 16);
    EXPECT_EQ(m_form->ImgArr()->ToolTipText(), QStringLiteral("Фильтр для Правой панели"));

    // The project set with an empty path leaves the four mail buttons and "ApplyFiltr".
    panels().SetFilterButtons(3, QString(), QString());
    EXPECT_EQ(panels().Toolbar2_v_width(), Vb::CLng(5 * bw));
    EXPECT_FALSE(m_form->txtTemplate()->isVisibleTo(m_form.get()));
    EXPECT_TRUE(bar->Buttons().Item(QStringLiteral("Org"))->Visible());
    EXPECT_TRUE(bar->Buttons().Item(QStringLiteral("ApplyFiltr"))->Visible());
}

TEST_F(SideWindowTest, KindButtonsToggleAndApplyTakesTheTemplate)
{
    Forms::Toolbar *bar = m_form->Toolbar2();
    ShellState &s = m_form->state();
    s.Par_dir.clear();
    s.Path1 = folderWith(QStringLiteral("View"), {"a.txt", "b.doc"});
    s.Path4 = s.Path1;
    m_form->Ind_listview = 2;  // the quick-launch panel active: the strip serves panel 1
    // A reference into the panel, so the checks below see what the clicks change without fetching
    // the filter again.
    panelFiltr &f = panels().panel[1].filter;
    f.ShowFolders = true;
    f.ShowHidden = true;
    f.ShowFiles = panels().panel[4].filter.ShowFiles = true;
    f.UseTemplate = panels().panel[4].filter.UseTemplate = true;
    // The first click turns the flag off and the second turns it on again. Each time the button's
    // Value has to follow the flag, 0 and then 1.
    bar->ClickButton(QStringLiteral("CloseFold"));
    EXPECT_FALSE(f.ShowFolders);
    EXPECT_EQ(bar->Buttons().Item(QStringLiteral("CloseFold"))->Value(), 0);
    bar->ClickButton(QStringLiteral("CloseFold"));
    EXPECT_TRUE(f.ShowFolders);
    EXPECT_EQ(bar->Buttons().Item(QStringLiteral("CloseFold"))->Value(), 1);

    // Applying on the projects tree takes the typed template and turns hidden files off.
    m_form->txtTemplate()->setText(QStringLiteral("*.txt"));
    bar->ClickButton(QStringLiteral("ApplyFiltr"));
    EXPECT_EQ(f.Template, QStringLiteral("*.txt"));
    // The empty Par_dir makes this the projects tree, and there applying also clears ShowHidden.
    // The button has to show that as well.
    EXPECT_FALSE(f.ShowHidden);
    EXPECT_EQ(bar->Buttons().Item(QStringLiteral("ShowHidden"))->Value(), 0);
    // The view window is listed again.
    EXPECT_NE(lv(1)->FindItem(QStringLiteral("a")), nullptr);

    // On an ordinary folder of the right panel Enter in the box applies the template and keeps
    // hidden files.
    m_form->Ind_listview = 4;
    // A filled Par_dir4 makes the right panel an ordinary folder, the case in which ShowHidden
    // survives applying.
    s.Par_dir4 = QStringLiteral("C:\\P");
    s.Root_dir4 = s.Path4;
    panels().panel[4].filter.ShowHidden = true;
    m_form->txtTemplate()->setText(QStringLiteral("*.doc"));
    // 13 is the key code of Enter.
    int enter = 13;
    emit m_form->txtTemplate()->KeyDown(enter, 1);
    EXPECT_EQ(panels().panel[4].filter.Template, QStringLiteral("*.doc"));
    EXPECT_TRUE(panels().panel[4].filter.ShowHidden);
    EXPECT_NE(lv(4)->FindItem(QStringLiteral("b")), nullptr);
    // b.doc passes the new template and a.txt does not, so the panel was really listed again with
    // it.
    EXPECT_EQ(lv(4)->FindItem(QStringLiteral("a")), nullptr);
    // Panel 1 keeps its own template: applying on the right panel must not touch the other filter.
    EXPECT_EQ(f.Template, QStringLiteral("*.txt"));
}

TEST_F(SideWindowTest, ProgressBarLiesOverTheCommandPanel)
{
    Forms::ProgressBar *bar = m_form->ProgressBar1();
    // Places the bar again and then compares it with the panel's present position, so the same
    // check serves before and after a change of size. The bar starts 2.5 % inside the panel and
    // takes 97 % of its width. Its height is 72 % of the status bar, with 14 % left above and
    // below.
    auto check = [&] {
        panels().Progressbar_Resize();
        Forms::Panel *command = m_form->StatusBar1()->Panels().Item(QStringLiteral("Command"));
        const double h = m_form->StatusBar1()->Height();
        EXPECT_NEAR(bar->Left(), command->Left() + 0.025 * command->Width(), 16);
        EXPECT_NEAR(bar->Width(), 0.97 * command->Width(), 16);
        EXPECT_NEAR(bar->Top(), m_form->ScaleHeight() - h + 0.14 * h, 16);
        EXPECT_NEAR(bar->Height(), 0.72 * h, 16);
    };
    check();
    const double left = bar->Left();
    m_form->setWidth(15000);
    QApplication::processEvents();
    m_form->StatusBar1()->setWidth(m_form->ScaleWidth());
    // Widening the first panel pushes "Command" to the right, so the bar has to move and not
    // merely stretch.
    m_form->StatusBar1()->Panels().Item(1)->setWidth(m_form->StatusBar1()->Panels().Item(1)->Width() + 3000);
    QApplication::processEvents();
    check();
    // Shows that "Command" really moved; otherwise the second check could pass with the bar still
    // in its old place.
    EXPECT_GT(bar->Left(), left + 1000);

    // A step of a long operation: its text, "Command" emptied, the percentage in "Size"; the
    // texts come back at its end.
    m_form->StatusBar1()->Panels().Item(QStringLiteral("Status"))->setText(QStringLiteral("было"));
    m_form->StatusBar1()->Panels().Item(QStringLiteral("Command"))->setText(QStringLiteral("команда"));
    // 1 of 8 is 12.5 %, shown as 12 because halves go to the even number; 3 of 8 below is 37.5 %
    // and gives 38.
    panels().ShowProgress(QStringLiteral("Шаг"), 1, 8);
    EXPECT_TRUE(bar->isVisibleTo(m_form.get()));
    EXPECT_EQ(status("Status"), QStringLiteral("Шаг"));
    EXPECT_EQ(status("Command"), QString());
    EXPECT_EQ(status("Size"), QStringLiteral("12 %"));
    panels().ShowProgress({}, 3, 8);
    EXPECT_EQ(bar->Value(), 3);
    EXPECT_EQ(status("Size"), QStringLiteral("38 %"));
    // Without a range the bar keeps the one it has.
    panels().ShowProgress({}, 5, 0);
    // The maximum of 0 leaves the range at 8, so 5 stands for 62.5 % and is shown as 62.
    EXPECT_EQ(status("Size"), QStringLiteral("62 %"));
    panels().HideProgress();
    EXPECT_FALSE(bar->isVisibleTo(m_form.get()));
    EXPECT_EQ(status("Status"), QStringLiteral("было"));
    EXPECT_EQ(status("Command"), QStringLiteral("команда"));
    // HideProgress gives back "Status" and "Command" but leaves the last percentage standing.
    EXPECT_EQ(status("Size"), QStringLiteral("62 %"));
}

TEST_F(SideWindowTest, InformationColumnsOfRealFiles)
{
    const QString folder = folderWith(QStringLiteral("View"), {"a.txt", "noext"});
    QFile big(WinPath::toNative(folder) + QStringLiteral("/диск.iso"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(3LL << 30));
    big.close();
    TestEnv::writeFile(QStringLiteral("View/Папка/x.bin"), QByteArray(10, 'x'));
    m_form->state().Path1 = folder;
    // Folder sizes are off, so the folder's row must get a date while the text already in its size
    // column stays.
    m_form->state().foldersizeFlag = false;
    Forms::ListView *list = lv(1);
    ensureColumns(list);
    list->setSorted(true);
    // Builds a row as a listing would leave it before the information is read: the kind, the text
    // and the type are set, and the size, date and attributes are empty.
    auto add = [&](const char *kind, const char *text, const char *type) {
        Forms::ListItem *item = list->ListItems().Add(0, {}, QString::fromUtf8(text), QString::fromLatin1(kind));
        item->setSubItems(Panels::ColType, QString::fromUtf8(type));
        return item;
    };
    add("DirUp", "..", "");
    Forms::ListItem *file = add("Any_File", "a", "txt");
    Forms::ListItem *noext = add("Any_File", "noext", " ?файл без расширения");
    // A row with a display name is looked up under its name on disk.
    Forms::ListItem *iso = add("Any_File", "Образ", "образ");
    // The table of panel 1 maps the displayed "Образ" of type "образ" back to диск.iso. It is
    // reached without the form and could outlive it, so the end of the test clears it.
    ShellNames::panelTable(1) = {NameRecord{QStringLiteral("диск"), QStringLiteral("iso"), QStringLiteral("Образ"),
                                            QStringLiteral("образ"), 0, 0}};
    iso->setSubItems(Panels::ColNewName, QStringLiteral("1"));
    Forms::ListItem *sub = add("CloseFold", "Папка", "");
    sub->setSubItems(Panels::ColSize, QStringLiteral("old"));
    // Rows of the alternative folders are looked up there; a number without a folder is not.
    const QString alt = folderWith(QStringLiteral("Alt"), {"c.txt"});
    // Overwrites the five bytes with seven, so the size of this row cannot be confused with that
    // of the other files.
    TestEnv::writeFile(QStringLiteral("Alt/c.txt"), "1234567");
    panels().panel[1].altFolders = QStringList{alt};
    Forms::ListItem *fromAlt = add("Any_File", "c", "txt");
    // The column holds the number of the alternative folder, counted from 1, so "1" is the first
    // entry of altFolders.
    fromAlt->setSubItems(Panels::ColAlt, QStringLiteral("1"));
    Forms::ListItem *noAlt = add("Any_File", "a", "txt");
    // There is no second folder. The row must stay empty even though the view folder has an a.txt,
    // so there is no falling back to Path1.
    noAlt->setSubItems(Panels::ColAlt, QStringLiteral("2"));
    m_form->StatusBar1()->Panels().Item(QStringLiteral("Status"))->setText(QStringLiteral("было"));
    m_form->StatusBar1()->Panels().Item(QStringLiteral("Size"))->setText(QStringLiteral("7 %"));

    // A panel without rows: nothing is read and the status bar stays.
    panels().FileInfoColumns(4);
    EXPECT_EQ(status("Size"), QStringLiteral("7 %"));
    EXPECT_EQ(status("Status"), QStringLiteral("было"));

    panels().FileInfoColumns(1);

    EXPECT_EQ(iso->SubItems(Panels::ColSize), QStringLiteral("3 221 225 472"));
    EXPECT_EQ(file->SubItems(Panels::ColSize), QStringLiteral("5"));
    EXPECT_EQ(noext->SubItems(Panels::ColSize), QStringLiteral("5"));
    EXPECT_FALSE(file->SubItems(Panels::ColDate).isEmpty());
    EXPECT_EQ(file->SubItems(Panels::ColAttr).size(), 4);
    EXPECT_EQ(fromAlt->SubItems(Panels::ColSize), QStringLiteral("7"));
    EXPECT_TRUE(noAlt->SubItems(Panels::ColSize).isEmpty());
    // No folder size was computed, and the old text is left alone rather than blanked.
    EXPECT_EQ(sub->SubItems(Panels::ColSize), QStringLiteral("old"));
    EXPECT_FALSE(sub->SubItems(Panels::ColDate).isEmpty());
    // The first row is "..", a navigation row that is not looked up on disk.
    EXPECT_TRUE(list->ListItems().Item(1)->SubItems(Panels::ColDate).isEmpty());
    // The list was sorted before the call; filling the columns leaves its own sorting switched
    // off.
    EXPECT_FALSE(list->Sorted());
    EXPECT_EQ(status("Status"), QStringLiteral("было"));
    EXPECT_EQ(status("Size"), QStringLiteral("100 %"));
    EXPECT_FALSE(m_form->ProgressBar1()->isVisibleTo(m_form.get()));
    ShellNames::panelTable(1).clear();
}

TEST_F(SideWindowTest, CacheInformationComesFromTheListedCacheFolder)
{
    // The view window shows a sub-folder of the project whose cache panel 3 lists.
    const QString prj = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Prj")));
    folderWith(QStringLiteral("Prj/Cache"), {"a.txt"});
    // The view folder has a cache of its own, which is empty: looking for a.txt there would find
    // nothing.
    folderWith(QStringLiteral("Prj/Подпапка/Cache"), {});
    m_form->state().DirPath = prj;
    m_form->state().Path1 = prj + QStringLiteral("\\Подпапка");
    panels().Refresh_Cache();
    ASSERT_EQ(lv(3)->ListItems().Count(), 1);
    // Written after the listing, so the row still has the old size of 5. The 1 234 below can come
    // only from reading Prj/Cache again, not from the folder in Path1.
    TestEnv::writeFile(QStringLiteral("Prj/Cache/a.txt"), QByteArray(1234, 'a'));
    panels().FileInfoColumns(3);
    EXPECT_EQ(lv(3)->ListItems().Item(1)->SubItems(Panels::ColSize), QStringLiteral("1 234"));
}

} // namespace
