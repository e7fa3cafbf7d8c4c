// Icons, sorting and view modes in a real main window built offscreen: the kind images of the
// panels' lists, the icon of one file from real files, the icon pass over the visible rows and
// its continuation after a scroll, the sort with selection and check marks following their
// rows, and the view commands with the panel's settings keys.

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/panels/PanelIcons.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QSet>
#include <gtest/gtest.h>

namespace {

class ViewsWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_form = std::make_unique<Form1>();
        m_form->show();
        m_form->setWidth(12000);
        m_form->setHeight(8000);
        QApplication::processEvents();
        m_form->Form_Resize();
        for (int n = 1; n <= 4; ++n) {
            while (lv(n)->ColumnHeaders().Count() < Panels::ColumnCount)
                lv(n)->ColumnHeaders().Add(0, {}, QStringLiteral("c"), 1000);
            panels().panel[n].largeIconOnly = 0;
            panels().SetPanelImageLists(n);
        }
    }
    void TearDown() override
    {
        m_form.reset();
        QuentaSettings::setAppPath(QString());
    }
    ShellPanels &panels() { return m_form->panels(); }
    Forms::ListView *lv(int n) { return m_form->ListView1(n); }
    QString status(const char *key) { return m_form->StatusBar1()->Panels().Item(QString::fromLatin1(key))->Text(); }
    static QString key(const QString &section, const QString &k)
    {
        return Profile::GetPrivateProfileString(section, k, QStringLiteral("<none>"), ShellSettings::IniPath());
    }
    // A row as a listing gives it: kind in both keys, type, size, date, alternative number.
    static Forms::ListItem *row(Forms::ListView *list, const QString &kind, const QString &text,
                                const QString &type = {}, const QString &size = {}, const QString &date = {},
                                const QString &alt = QStringLiteral("0"))
    {
        Forms::ListItem *it = list->ListItems().Add(0, {}, text, kind, kind);
        it->setSubItems(1, type);
        it->setSubItems(2, size);
        it->setSubItems(3, date);
        it->setSubItems(5, alt);
        return it;
    }
    static QStringList texts(Forms::ListView *list)
    {
        QStringList out;
        for (Forms::ListItem *it : list->ListItems())
            out << it->Text();
        return out;
    }
    // A folder of files under the home; its Windows path.
    static QString folderWith(const QString &relative, const QStringList &names)
    {
        const QString native = TestEnv::makeDir(relative);
        for (const QString &n : names)
            TestEnv::writeFile(relative + QLatin1Char('/') + n, "12345");
        return WinPath::fromNative(native);
    }

    QString m_app;
    std::unique_ptr<Form1> m_form;
};

TEST_F(ViewsWindowTest, ThePanelListsBeginWithTheKindImages)
{
    const QStringList keys = {"CloseFold", "OpenFold", "Prj", "ArcPrj", "Work", "DirUp", "PTree", "Root", "Plans",
                              "Relative", "Package", "Any_File", "Any_File?h", "ComExe", "pif", "url", "lnk",
                              "FTP_CloseFold", "CloseFoldHidden", "OpenFoldHidden", "Pack", "Inbox", "Outbox",
                              "Sent", "Rough copies", "ReturnFolder", "User", "Org", "SubDiv", "JobTitle",
                              "Employee", "lt"};
    for (int n = 1; n <= 4; ++n) {
        Forms::ImageList *large = panels().LargeImages(n);
        Forms::ImageList *small = panels().SmallImages(n);
        QStringList expected = keys;
        if (n == 4)
            for (const char *k : {"Org", "SubDiv", "JobTitle", "Employee"})
                expected.removeAll(QString::fromLatin1(k));
        ASSERT_EQ(large->Count(), expected.size()) << n;
        ASSERT_EQ(small->Count(), expected.size()) << n;
        for (int i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(large->Item(i + 1)->Key(), expected[i]) << n;
            EXPECT_EQ(small->Item(i + 1)->Key(), expected[i]) << n;
        }
        EXPECT_EQ(large->ImageWidth(), 32);
        EXPECT_EQ(small->ImageWidth(), 16);
        EXPECT_EQ(lv(n)->Icons(), large);
        EXPECT_EQ(lv(n)->ColumnHeaderIcons(), panels().ImageList8());
    }
    EXPECT_EQ(panels().kindImageCount(), 32);
    EXPECT_TRUE(panels().ImageList8()->Exists(QStringLiteral("SrtUp1")));
    EXPECT_TRUE(panels().ImageList8()->Exists(QStringLiteral("SrtDown1")));
    EXPECT_NE(cQuenta::instance().Iml16(), nullptr);
}

TEST_F(ViewsWindowTest, TheIconOfOneFileByExtensionAndItsCache)
{
    const QString dir = folderWith(QStringLiteral("docs"), {"report.doc", "notes.doc", "hidden.doc", "tool.exe"});
    Files::SetAttr(dir + QStringLiteral("\\hidden.doc"), Files::vbHidden);
    ShellPanels &p = panels();
    p.panel[4].altPath = dir;
    lv(4)->setView(Forms::ListView::lvwReport);
    const int kinds = p.KindImageCount(4);

    QString first = PanelIcons::AnyFile, second = PanelIcons::AnyFile, hidden, missing = PanelIcons::AnyFile;
    p.LvwExtractIcon(4, QStringLiteral("report"), QStringLiteral("doc"), first, true, 1);
    p.LvwExtractIcon(4, QStringLiteral("notes"), QStringLiteral("doc"), second, true, 1);
    p.LvwExtractIcon(4, QStringLiteral("hidden"), QStringLiteral("doc"), hidden, true, 1);  // hidden read from disk
    p.LvwExtractIcon(4, QStringLiteral("gone"), QStringLiteral("zzz"), missing, true, 1);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(hidden.endsWith(QStringLiteral("?h"))) << hidden.toStdString();
    EXPECT_NE(hidden, first);
    EXPECT_EQ(missing, PanelIcons::AnyFile);
    // The small list got the two extension images, the 16-pixel cache too.
    EXPECT_EQ(p.SmallImages(4)->Count(), kinds + 2);
    EXPECT_TRUE(p.ImageList9()->Exists(first));
    EXPECT_EQ(p.ImageList9()->Item(first)->Picture().size(), QSize(16, 16));
    // A program has its own image, kept out of the cache.
    QString tool = PanelIcons::AnyFile;
    p.LvwExtractIcon(4, QStringLiteral("tool"), QStringLiteral("exe"), tool, true, 1);
    EXPECT_TRUE(PanelIcons::isFileImageKey(tool) || tool == PanelIcons::AnyFile);
    EXPECT_FALSE(p.ImageList9()->Exists(tool));

    // A listing drops the file images; the extension's image comes back from the cache, also for
    // a file that is gone by now.
    p.RemoveFileImages(4);
    EXPECT_EQ(p.SmallImages(4)->Count(), kinds);
    QString gone = PanelIcons::AnyFile;
    p.LvwExtractIcon(4, QStringLiteral("deleted"), QStringLiteral("doc"), gone, true, 1);
    EXPECT_EQ(gone, first);
    // Large icons take the 32-pixel lists.
    p.panel[4].largeIconOnly = 1;
    p.SetPanelImageLists(4);
    QString big = PanelIcons::AnyFile;
    p.LvwExtractIcon(4, QStringLiteral("report"), QStringLiteral("doc"), big, true, 1);
    EXPECT_TRUE(p.LargeImages(4)->Exists(big));
    EXPECT_EQ(p.ImageList10()->Item(big)->Picture().size(), QSize(32, 32));
}

TEST_F(ViewsWindowTest, TheIconPassStopsBeyondTheVisibleRowsAndGoesOnAfterAScroll)
{
    QStringList names;
    for (int i = 0; i < 600; ++i)
        names << QStringLiteral("f%1.txt").arg(i, 4, 10, QLatin1Char('0'));
    const QString dir = folderWith(QStringLiteral("many"), names);
    ShellPanels &p = panels();
    m_form->state().IconExtractFlag = false;
    p.panel[1].altPath = dir;
    Forms::ListView *list = lv(1);
    list->setView(Forms::ListView::lvwReport);
    row(list, QStringLiteral("DirUp"), QStringLiteral(".."));
    for (int i = 0; i < 600; ++i)
        row(list, i == 5 ? PanelIcons::AnyFileHidden : PanelIcons::AnyFile,
            QStringLiteral("f%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("txt"), {}, {}, QStringLiteral("1"));
    QApplication::processEvents();

    p.UpdateIcons2(1, true, false, 1);
    const int stop = p.panel[1].iconStart;
    EXPECT_GT(stop, 10);
    EXPECT_LT(stop, 300);
    EXPECT_FALSE(p.panel[1].iconDone);
    // A pass asked for once makes later listings run one too.
    EXPECT_TRUE(m_form->state().IconExtractFlag);
    auto shownOwn = [&](int i) { return list->ListItems().Item(i)->DisplayedImage() != 0; };
    EXPECT_FALSE(shownOwn(1));  // the ".." row keeps its kind image
    EXPECT_TRUE(shownOwn(2));
    EXPECT_TRUE(shownOwn(stop - 1));
    EXPECT_FALSE(shownOwn(stop));
    // Kind keys stay; the hidden row shows the hidden look.
    EXPECT_EQ(list->ListItems().Item(3)->SmallIcon(), PanelIcons::AnyFile);
    EXPECT_EQ(list->ListItems().Item(7)->SmallIcon(), PanelIcons::AnyFileHidden);
    EXPECT_TRUE(p.SmallImages(1)->Item(list->ListItems().Item(7)->DisplayedImage())->Key().endsWith(QStringLiteral("?h")));

    // A scroll goes on from where the pass stopped, until the end.
    int before = stop;
    for (int k = 0; k < 100 && !p.panel[1].iconDone; ++k) {
        list->ScrollBy(0, list->ClientSizePixels().height());
        QApplication::processEvents();
        ASSERT_GT(p.panel[1].iconStart, before);
        before = p.panel[1].iconStart;
    }
    EXPECT_TRUE(p.panel[1].iconDone);
    EXPECT_EQ(p.panel[1].iconStart, 602);
    EXPECT_TRUE(shownOwn(601));
    // A stop request ends a pass at its first row.
    p.panel[1].iconStop = true;
    p.panel[1].iconDone = false;
    p.UpdateIcons2(1, true, false, 1);
    EXPECT_TRUE(p.panel[1].iconDone);
    // Panels 2 and 3 are not passed over.
    m_form->state().IconExtractFlag = false;
    const int start3 = p.panel[3].iconStart;
    p.UpdateIcons2(3, true, false, 1);
    EXPECT_EQ(p.panel[3].iconStart, start3);
}

// The pass's bar moves for every row, those it passes over too: rows after the last file
// still take it to the end.
TEST_F(ViewsWindowTest, TheIconPassMovesItsBarForTheRowsItPassesOver)
{
    const QString dir = folderWith(QStringLiteral("mixed"), {"a.txt", "b.doc"});
    ShellPanels &p = panels();
    p.panel[1].altPath = dir;
    Forms::ListView *list = lv(1);
    list->setView(Forms::ListView::lvwReport);
    row(list, PanelIcons::AnyFile, QStringLiteral("a"), QStringLiteral("txt"), {}, {}, QStringLiteral("1"));
    row(list, PanelIcons::AnyFile, QStringLiteral("b"), QStringLiteral("doc"), {}, {}, QStringLiteral("1"));
    for (const char *name : {"x", "y"})
        row(list, QStringLiteral("CloseFold"), QString::fromLatin1(name));
    QApplication::processEvents();
    QList<int> values;
    Forms::ProgressBar *bar = m_form->ProgressBar1();
    QObject::connect(bar, &QProgressBar::valueChanged, m_form.get(), [&] { values << int(bar->Value()); });
    p.UpdateIcons2(1, true, false, 1);
    EXPECT_EQ(values.value(values.size() - 1), 100);
    EXPECT_TRUE(values.contains(75));
    EXPECT_TRUE(p.panel[1].iconDone);
}

TEST_F(ViewsWindowTest, SortingKeepsSelectionAndMarksWithTheirRows)
{
    Forms::ListView *list = lv(1);
    list->setView(Forms::ListView::lvwReport);
    list->setCheckboxes(true);
    row(list, PanelIcons::AnyFile, QStringLiteral("b"), QStringLiteral("txt"), QStringLiteral("2 147 483 648"));
    row(list, QStringLiteral("CloseFold"), QStringLiteral("папка"));
    row(list, PanelIcons::AnyFile, QStringLiteral("c"), QStringLiteral("doc"), QStringLiteral("3 000 000 000"));
    row(list, QStringLiteral("DirUp"), QStringLiteral(".."));
    row(list, PanelIcons::AnyFile, QStringLiteral("a"), QStringLiteral("bmp"), QStringLiteral("512"));
    list->ListItems().Item(1)->setSelected(true);   // b
    list->ListItems().Item(5)->setSelected(true);   // a
    list->ListItems().Item(3)->setChecked(true);    // c
    QApplication::processEvents();
    ShellPanels &p = panels();
    m_form->state().IconExtractFlag = false;  // no icon pass after the sort

    auto selected = [&] {
        QSet<QString> s;
        for (Forms::ListItem *it : list->ListItems())
            if (it->Selected())
                s.insert(it->Text());
        return s;
    };
    struct Step {
        int header;
        QStringList order;
    } steps[] = {
        {1, {"..", "папка", "a", "b", "c"}},
        {1, {"..", "папка", "c", "b", "a"}},   // the same header again: descending
        {3, {"..", "папка", "a", "b", "c"}},   // sizes as 64-bit numbers
        {3, {"..", "папка", "c", "b", "a"}},
        // Type ascending: the list's text order, the names of one type (the empty one of the
        // folder rows) in the direction the names' column last had (descending).
        {2, {"папка", "..", "a", "c", "b"}},
    };
    for (const Step &s : steps) {
        p.ListView1_ColumnClick(1, s.header);
        EXPECT_EQ(texts(list), s.order) << s.header;
        EXPECT_EQ(selected(), (QSet<QString>{"a", "b"}));
        for (Forms::ListItem *it : list->ListItems())
            EXPECT_EQ(it->Checked(), it->Text() == QLatin1String("c")) << it->Text().toStdString();
        EXPECT_EQ(status("Status"), QStringLiteral("Сортировка завершена"));
        EXPECT_EQ(list->SortKey(), s.header - 1);
    }
    // One arrow at a time, on the clicked header.
    EXPECT_TRUE(list->ColumnHeaders().Item(2)->HasIcon());
    EXPECT_FALSE(list->ColumnHeaders().Item(3)->HasIcon());
    EXPECT_EQ(list->ColumnHeaders().Item(2)->Icon(), QStringLiteral("SrtUp1"));
    // The kind groups the sort recorded.
    p.StoreKindIconIndexes(1);
    EXPECT_EQ(p.KindSortGroup(p.SmallImages(1)->IndexOf(QStringLiteral("DirUp")), 1), 3);
    EXPECT_EQ(p.KindSortGroup(p.SmallImages(1)->IndexOf(PanelIcons::AnyFile), 1), 100);
}

TEST_F(ViewsWindowTest, EachViewModeSetsTheListAndWritesThePanelKeys)
{
    using PanelViews::Mode;
    ShellPanels &p = panels();
    m_form->Ind_listview = 4;
    // A mode that needs other icons lists the panel's folder again.
    m_form->state().Path4 = folderWith(QStringLiteral("right"), {"a.txt", "b.doc"});
    m_form->state().Template4 = QStringLiteral("*.*");
    Forms::ListView *list = lv(4);
    list->setView(Forms::ListView::lvwIcon);
    row(list, PanelIcons::AnyFile, QStringLiteral("a"), QStringLiteral("txt"));
    row(list, PanelIcons::AnyFile, QStringLiteral("b"), QStringLiteral("doc"));
    struct Case {
        Mode mode;
        int view, largeOnly;
        bool smallIsLarge;
    } cases[] = {
        {Mode::List2, 2, 1, true},      {Mode::Table2, 3, 1, true}, {Mode::LargeIcons, 0, 0, true},
        {Mode::Table2, 3, 1, true},     {Mode::Table, 3, 0, false}, {Mode::List, 2, 0, false},
        {Mode::SmallIcons, 1, 0, false},
    };
    for (const Case &c : cases) {
        p.ViewMode(c.mode);
        const std::string name = PanelViews::menuName(c.mode).toStdString();
        EXPECT_EQ(list->View(), c.view) << name;
        EXPECT_EQ(p.panel[4].largeIconOnly, c.largeOnly) << name;
        if (c.view != 0)
            EXPECT_EQ(list->SmallIcons() == p.LargeImages(4), c.smallIsLarge) << name;
        EXPECT_EQ(key(QStringLiteral("RightWindow"), QStringLiteral("View")), QString::number(c.view)) << name;
        EXPECT_EQ(key(QStringLiteral("RightWindow"), QStringLiteral("LargeIconOnly")), QString::number(c.largeOnly)) << name;
        if (Forms::Menu *m = m_form->Menus(PanelViews::menuName(c.mode)))
            EXPECT_TRUE(m->Checked()) << name;
        // The rows keep their kinds; the files show their own images.
        for (Forms::ListItem *it : list->ListItems()) {
            EXPECT_FALSE(PanelIcons::isFileImageKey(it->SmallIcon())) << name;
            EXPECT_FALSE(PanelIcons::isFileImageKey(it->Icon())) << name;
        }
        EXPECT_GE(list->ListItems().Count(), 2) << name;
    }
    EXPECT_EQ(key(QStringLiteral("RightWindow"), QStringLiteral("Width1")),
              PanelViews::widthText(list->ColumnHeaders().Item(1)->Width()));
    EXPECT_EQ(key(QStringLiteral("RightWindow"), QStringLiteral("textBackground")), QStringLiteral("0"));
    EXPECT_EQ(m_form->state().panels[4].View, 1);

    // Labels and arrangement; the arrangement is not written.
    p.mnuViewOpague_Click();
    EXPECT_EQ(list->TextBackground(), 1);
    EXPECT_EQ(key(QStringLiteral("RightWindow"), QStringLiteral("textBackground")), QStringLiteral("1"));
    p.mnuViewArrTop_Click();
    EXPECT_EQ(list->Arrange(), 2);
    EXPECT_EQ(key(QStringLiteral("RightWindow"), QStringLiteral("Arrange")), QStringLiteral("<none>"));
    // Grid lines toggle and are not written.
    const bool grid = list->GridLines();
    p.mnuViewGridlines_Click();
    EXPECT_NE(list->GridLines(), grid);
    if (Forms::Menu *m = m_form->Menus(QStringLiteral("mnuViewGridlines")))
        EXPECT_EQ(m->Checked(), list->GridLines());

    // Panels 2 and 3 get all nine keys in their sections.
    for (const auto &[n, section] : {std::pair{2, "QuickStWindow"}, std::pair{3, "CacheWindow"}}) {
        m_form->Ind_listview = n;
        p.ViewMode(Mode::List);
        for (const char *k : {"View", "LargeIconOnly", "SortKey", "SortOrder", "textBackground", "Width1", "Width2",
                              "Width3", "Width4"})
            EXPECT_NE(key(QString::fromLatin1(section), QString::fromLatin1(k)), QStringLiteral("<none>")) << section << k;
    }
    // No active panel: nothing.
    m_form->Ind_listview = 0;
    p.ViewMode(Mode::Table);
    EXPECT_EQ(lv(2)->View(), 2);
}

// Every press in a panel marks the menus and writes the panel's keys, each of them every time.
TEST_F(ViewsWindowTest, ThePanelKeysAreWrittenAtEveryPress)
{
    lv(1)->setView(Forms::ListView::lvwList);
    panels().Chk_mnuView(1);
    EXPECT_EQ(key(QStringLiteral("MainWindow"), QStringLiteral("View")), QStringLiteral("2"));
    Profile::WritePrivateProfileString(QStringLiteral("MainWindow"), QStringLiteral("View"), QStringLiteral("9"),
                                       ShellSettings::IniPath());
    panels().Chk_mnuView(1);
    EXPECT_EQ(key(QStringLiteral("MainWindow"), QStringLiteral("View")), QStringLiteral("2"));
    lv(1)->setView(Forms::ListView::lvwReport);
    panels().Chk_mnuView(1);
    EXPECT_EQ(key(QStringLiteral("MainWindow"), QStringLiteral("View")), QStringLiteral("3"));
    panels().Chk_mnuView(0);  // no panel: nothing
}

// The load gives each panel the view state of its section.
TEST_F(ViewsWindowTest, TheLoadReadsThePanelSections)
{
    const QString projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    const QString ini = WinPath::toNative(ShellSettings::IniPath());
    QDir().mkpath(QFileInfo(ini).path());
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + projects +
                             QStringLiteral("\r\n[RightWindow]\r\nView=3\r\nLargeIconOnly=1\r\nSortKey=2\r\nSortOrder=1\r\n"
                                            "[CacheWindow]\r\nView=1\r\nLargeIconOnly=0\r\n")));
    f.close();
    m_form.reset();
    m_form = std::make_unique<Form1>();
    m_form->setAppPath(m_app);
    m_form->unloadWaitMs = 300;
    m_form->quickLaunchNoticeMs = 0;
    m_form->runLoad();
    ShellPanels &p = panels();
    EXPECT_EQ(p.panel[4].largeIconOnly, 1);
    EXPECT_EQ(lv(4)->SmallIcons(), p.LargeImages(4));
    EXPECT_EQ(p.columnSortOrder(0, 4), 1);
    EXPECT_EQ(p.panel[3].largeIconOnly, 0);
    EXPECT_EQ(lv(3)->SmallIcons(), p.SmallImages(3));
}

TEST_F(ViewsWindowTest, TheLoadedViewStateGivesListsAndTheSortDirection)
{
    ShellPanels &p = panels();
    m_form->state().IconExtractFlag = false;
    PanelView &v = m_form->state().panels[1];
    v.LargeIconOnly = 1;
    v.SortKey = 2;
    v.SortOrder = 1;
    lv(1)->setView(Forms::ListView::lvwReport);
    lv(1)->setSortKey(2);
    p.ApplyViewSettings(1);
    EXPECT_EQ(lv(1)->SmallIcons(), p.LargeImages(1));
    bool large = false, small = false;
    p.GetPanelIconSize(1, large, small);
    EXPECT_TRUE(large);
    EXPECT_FALSE(small);
    // The sort after a listing goes on by size, descending, kinds first.
    row(lv(1), PanelIcons::AnyFile, QStringLiteral("tiny"), QStringLiteral("txt"), QStringLiteral("1"));
    row(lv(1), QStringLiteral("DirUp"), QStringLiteral(".."));
    row(lv(1), PanelIcons::AnyFile, QStringLiteral("big"), QStringLiteral("iso"), QStringLiteral("4 700 000 000"));
    p.srt_listview(1);
    EXPECT_EQ(texts(lv(1)), (QStringList{"..", "big", "tiny"}));
    // A header clicked starts ascending.
    p.ListView1_ColumnClick(1, 3);
    EXPECT_EQ(texts(lv(1)), (QStringList{"..", "tiny", "big"}));
    EXPECT_EQ(lv(1)->ColumnHeaders().Item(3)->Icon(), QStringLiteral("SrtUp1"));
}

// A panel showing an archive is shown again through the archive's reader: same folder, no
// folder listing, with the icons of the new mode.
TEST_F(ViewsWindowTest, AModeChangeInAnArchiveShowsTheArchiveFolderAgain)
{
    TestEnv::writeFile(QStringLiteral("Z/docs/inner.txt"), "inner");
    TestEnv::writeFile(QStringLiteral("Z/top.txt"), "top");
    const QString folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("P")));
    QProcess zip;
    zip.setWorkingDirectory(TestEnv::home() + QStringLiteral("/Z"));
    zip.start(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"), TestEnv::home() + QStringLiteral("/P/arc.zip"),
                                      QStringLiteral(".")});
    ASSERT_TRUE(zip.waitForFinished(60000));
    ASSERT_EQ(zip.exitCode(), 0);
    m_form->state().Path4 = folder;
    ShellPanels &p = panels();
    lv(4)->setView(Forms::ListView::lvwList);
    ASSERT_TRUE(p.OpenArchive(4, folder + QStringLiteral("\\arc.zip")));
    m_form->Ind_listview = 4;
    const QStringList shown = texts(lv(4));
    ASSERT_TRUE(shown.contains(QStringLiteral("docs")));
    p.ViewMode(PanelViews::Mode::Table2);  // large icons in a small view: shown again
    EXPECT_EQ(texts(lv(4)), shown);
    EXPECT_EQ(lv(4)->View(), 3);
    EXPECT_EQ(lv(4)->SmallIcons(), p.LargeImages(4));
    EXPECT_TRUE(p.panel[4].arcMode);
    p.ViewMode(PanelViews::Mode::Table);
    EXPECT_EQ(texts(lv(4)), shown);
    EXPECT_EQ(lv(4)->SmallIcons(), p.SmallImages(4));
}

TEST_F(ViewsWindowTest, AnActivatedRowGetsItsNewKind)
{
    Forms::ListView *list = lv(1);
    row(list, QStringLiteral("CloseFold"), QStringLiteral("папка"));
    panels().Listview_NewIcon(1, 1, QStringLiteral("OpenFold"));
    EXPECT_EQ(list->ListItems().Item(1)->Icon(), QStringLiteral("OpenFold"));
    EXPECT_EQ(list->ListItems().Item(1)->SmallIcon(), QStringLiteral("OpenFold"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Form1.Listview_NewIcon"));
    panels().Listview_NewIcon(1, 1, QStringLiteral("NoSuchKind"));
    EXPECT_EQ(list->ListItems().Item(1)->Icon(), QStringLiteral("OpenFold"));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

// Each column keeps its own direction: a click on another header sorts by it the way it went
// the last time; the fifth header (attributes) neither sorts nor moves the arrow.
TEST_F(ViewsWindowTest, HeaderClicksKeepEachColumnsDirection)
{
    Forms::ListView *list = lv(1);
    list->setView(Forms::ListView::lvwReport);
    row(list, PanelIcons::AnyFile, QStringLiteral("b"), QStringLiteral("txt"), QStringLiteral("2 147 483 648"));
    row(list, PanelIcons::AnyFile, QStringLiteral("c"), QStringLiteral("doc"), QStringLiteral("3 000 000 000"));
    row(list, PanelIcons::AnyFile, QStringLiteral("a"), QStringLiteral("bmp"), QStringLiteral("512"));
    m_form->state().IconExtractFlag = false;
    ShellPanels &p = panels();
    struct Step {
        int header;
        int arrowAt;
        const char *arrow;
        QStringList order;
    } steps[] = {
        {3, 3, "SrtUp1", {"a", "b", "c"}},   {3, 3, "SrtDown1", {"c", "b", "a"}},
        {1, 1, "SrtUp1", {"a", "b", "c"}},   {3, 3, "SrtDown1", {"c", "b", "a"}},
        {3, 3, "SrtUp1", {"a", "b", "c"}},   {5, 3, "SrtUp1", {"a", "b", "c"}},
    };
    for (const Step &s : steps) {
        m_form->StatusBar1()->Panels().Item(QStringLiteral("Status"))->setText(QStringLiteral("-"));
        p.ListView1_ColumnClick(1, s.header);
        EXPECT_EQ(texts(list), s.order) << s.header;
        EXPECT_EQ(status("Status"), s.header == 5 ? QStringLiteral("-") : QStringLiteral("Сортировка завершена"));
        for (int h = 1; h <= 4; ++h)
            EXPECT_EQ(list->ColumnHeaders().Item(h)->Icon(), h == s.arrowAt ? QString::fromLatin1(s.arrow) : QString())
                << s.header << " " << h;
    }
    for (int h = 0; h < 5; ++h)
        EXPECT_EQ(p.columnSortOrder(h, 2), 0) << h;  // the other panels keep theirs
}

// The kind is the row's key: a file shown with its own picture sorts with the files and keeps
// its kind key after the sort.
TEST_F(ViewsWindowTest, TheSortGroupsByTheKindKeyAndLeavesTheKeysAlone)
{
    Forms::ListView *list = lv(1);
    list->setView(Forms::ListView::lvwReport);
    Forms::ImageList *small = panels().SmallImages(1);
    Forms::ListItem *file = row(list, PanelIcons::AnyFile, QStringLiteral("b"), QStringLiteral("txt"));
    file->setDisplayedImage(small->IndexOf(QStringLiteral("OpenFold")));
    row(list, PanelIcons::AnyFile, QStringLiteral("a"), QStringLiteral("bmp"));
    row(list, QStringLiteral("CloseFold"), QStringLiteral("папка"));
    m_form->state().IconExtractFlag = false;
    panels().ListView1_ColumnClick(1, 1);
    EXPECT_EQ(texts(list), (QStringList{"папка", "a", "b"}));
    EXPECT_EQ(file->SmallIcon(), PanelIcons::AnyFile);
    EXPECT_EQ(list->ShownImage(file), small->IndexOf(QStringLiteral("OpenFold")));
}

} // namespace
