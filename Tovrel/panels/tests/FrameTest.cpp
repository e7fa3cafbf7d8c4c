// The panels' part of the main window built offscreen: the toolbar switch and the frames move the
// panels, the caption, the panel menus prepared by a press, the Exit drop-down, the start-up
// listing all four panels from a settings file, and the settings file left alone by presses.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopMenu.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Profile.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/works/frmWork.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"

#include <QApplication>
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Checks the panels against a live Form1 at two depths. bare() gives a sized window with no
// settings read, so a test can call ShellPanels methods directly and read control positions, menu
// states and captions afterwards. load() writes settings text and goes through the start-up path.
// Both use one application folder made for the test, and the registry is reset on both sides of
// it. FrameStartTest adds a project tree on disk for tests that need real listings. Answers to
// message boxes and dialogs are queued in TestEnv before the call that opens them, because that
// call would otherwise wait for the user.
class FrameTest : public testing::Test {
protected:
    // The registry is emptied first, so values left by another test cannot reach this one. The
    // folder is converted from its native form once, and both bare() and load() hand that same
    // Windows-style path to the window.
    void SetUp() override
    {
        Registry::reset();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
    }
    void TearDown() override
    {
        // The path is set through a static call and so outlives the fixture object; it is cleared
        // here so that the next test does not see this test's folder.
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    // A main window shown offscreen without its load.
    std::unique_ptr<Form1> bare()
    {
        // The size is set after show(), and the event loop then runs once so that pending resize
        // and layout work is done before a test takes coordinates. Sizes are in twips: at 15 to
        // the pixel, a width of 12000 is 800 pixels.
        auto form = std::make_unique<Form1>();
        form->setAppPath(m_app);
        form->show();
        form->setWidth(12000);
        form->setHeight(8000);
        QApplication::processEvents();
        return form;
    }
    // The settings text is written before the window starts, because start-up reads it. Files,
    // works and folders that a listing should show must therefore exist before this is called.
    std::unique_ptr<Form1> load(const QString &ini)
    {
        ShellWindowFixture::writeIniText(ini);
        return ShellWindowFixture::start(m_app);
    }
    static QStringList texts(Forms::ListView *list)
    {
        QStringList out;
        for (Forms::ListItem *item : list->ListItems())
            out << item->Text();
        return out;
    }
    // Indexes in the popup menu start at 1, and an index of 0 or less counts as not shown. A false
    // result thus means either a hidden item or a key the menu does not hold.
    static bool shown(Forms::PopupMenu *menu, const char *key)
    {
        const int i = menu->IndexForKey(QString::fromLatin1(key));
        return i > 0 && menu->Visible(i);
    }

    QString m_app;
};

// A copy of a control's position and size, taken before a change so that the control can be
// compared with it afterwards; the control itself only knows its present place.
struct Place {
    double left, top, width, height;
};

TEST_F(FrameTest, HidingTheToolbarShiftsThePanelsByItsHeightAndShowingItRestoresThem)
{
    auto form = bare();
    ShellPanels &p = form->panels();
    // The order matters: the height checks below address entries by number, 0 and 1 for panels 1
    // and 3, 4 for the right frame and 5 for panel 4. The buttons are appended after these, so
    // adding a button does not move them.
    std::vector<Forms::Control *> moved = {form->ListView1(1), form->ListView1(3), form->Picture2(), form->ImgArr(),
                                           form->Frame2(), form->ListView1(4)};
    for (const char *name : {"cmdAddApp", "cmdAdd1_4", "cmdAdd", "cmdAddMainW"})
        moved.push_back(form->button(QString::fromLatin1(name)));
    std::vector<Place> before;
    for (Forms::Control *c : moved)
        before.push_back({c->Left(), c->Top(), c->Width(), c->Height()});
    const double h = form->Toolbar1()->Height();
    // With a height of 0 the shift checks below would hold even if nothing moved, so the test
    // stops here in that case.
    ASSERT_GT(h, 0);

    Forms::Menu *instr = form->Menus(QStringLiteral("mnuViewInstr"));
    // The click handler toggles, so the starting state has to be known: the first call must switch
    // the bar off and the second on.
    ASSERT_TRUE(instr->Checked());
    p.mnuViewInstr_Click();
    EXPECT_FALSE(instr->Checked());
    EXPECT_FALSE(form->Toolbar1()->isVisibleTo(form.get()));
    EXPECT_FALSE(form->state().Instr);
    // Every control below the bar moves up by its height; the panels grow by it.
    for (size_t i = 0; i < moved.size(); ++i) {
        Forms::Control *c = moved[i];
        // Panel 4 lies inside the right frame and its Top counts from the frame's edge. When the
        // frame moves up by the bar's height the panel travels with it, so its own Top stays the
        // same and only its height grows.
        const bool inFrame = c == form->ListView1(4);
        EXPECT_DOUBLE_EQ(c->Top(), inFrame ? before[i].top : before[i].top - h) << i;
        EXPECT_DOUBLE_EQ(c->Left(), before[i].left) << i;
    }
    EXPECT_DOUBLE_EQ(form->ListView1(1)->Height(), before[0].height + h);
    EXPECT_DOUBLE_EQ(form->ListView1(3)->Height(), before[1].height + h);
    EXPECT_DOUBLE_EQ(form->Frame2()->Height(), before[4].height + h);
    EXPECT_DOUBLE_EQ(form->ListView1(4)->Height(), before[5].height + h);

    // Going back must land on the first positions, not just near them. A handler that added a
    // slightly different amount than it took away would make the panels drift with repeated
    // switching.
    p.mnuViewInstr_Click();
    EXPECT_TRUE(instr->Checked());
    EXPECT_TRUE(form->Toolbar1()->isVisibleTo(form.get()));
    for (size_t i = 0; i < moved.size(); ++i) {
        EXPECT_DOUBLE_EQ(moved[i]->Top(), before[i].top) << i;
        EXPECT_DOUBLE_EQ(moved[i]->Height(), before[i].height) << i;
    }
}

TEST_F(FrameTest, RightFrameAndSideFrameSwitches)
{
    // One row gives the state before View() and the layout expected after it. srv is a QVariant
    // because the rows pass numbers, an empty string and plain text: 0 and the empty string hide
    // the side frame, while 1, 2 and "x" count as shown.
    struct Case {
        bool chkWork;
        int app;
        QVariant srv;
        bool workChecked;
        bool frame2;
        bool shifted;  // panel 1 and the cache panel over the side frame
    };
    const Case cases[] = {
        {false, 1, 1, false, true, false},
        {false, 0, 1, false, false, false},
        {true, 0, 1, false, true, false},   // a work in the right panel keeps the frame
        {false, 0, 1, true, true, false},   // "Рабочий Каталог" checked shows it
        {false, 1, 0, false, true, true},
        {false, 1, QString(), false, true, true},
        {false, 1, 2, false, true, false},  // any other value counts as shown
        {false, 1, QStringLiteral("x"), false, true, false},
    };
    for (const Case &c : cases) {
        // A new window for each row keeps positions, check marks and Chk_work of one row from
        // influencing the next.
        auto form = bare();
        ShellPanels &p = form->panels();
        // Chk_work and the menu's check mark must be set before View(), since together with the
        // app argument they decide whether the right frame stays. With app 0, either one alone is
        // enough to keep it.
        form->Chk_work = c.chkWork;
        form->Menus(QStringLiteral("mnuViewWork"))->setChecked(c.workChecked);
        p.View(c.app, c.srv, 1);
        const std::string what = std::to_string(c.app) + "/" + c.srv.toString().toStdString();
        EXPECT_EQ(form->Frame2()->isVisibleTo(form.get()), c.frame2) << what;
        // ViewLeft0() and Cache0() are the left edges with the side frame in place. For example,
        // with a base of 3000 and a side frame 2000 wide, a shifted panel starts at 1000, and an
        // unshifted one at 3000.
        const double off = c.shifted ? form->Frame1()->Width() : 0;
        EXPECT_DOUBLE_EQ(form->ListView1(1)->Left(), form->ViewLeft0() - off) << what;
        EXPECT_DOUBLE_EQ(form->ListView1(3)->Left(), form->Cache0() - off) << what;
        // The view window ends where the right frame starts, or takes its room.
        Forms::ListView *view = form->ListView1(1);
        // The tolerance of 16 allows one pixel of 15 twips for rounding. The hidden frame still
        // reports its Left, which serves as the mark the view window must pass when it takes over
        // the room.
        if (c.frame2)
            EXPECT_NEAR(view->Left() + view->Width(), form->Frame2()->Left(), 16) << what;
        else
            EXPECT_GT(view->Left() + view->Width(), form->Frame2()->Left()) << what;
    }
}

TEST_F(FrameTest, FolderRowFlagAndHiddenToolbarPlacePanelOne)
{
    // The third argument of View() chooses the top of panel 1: with 1 it starts at ViewTop0(),
    // with 0 at 780. Hiding the toolbar lowers that value by the bar's height, so a bar of 400
    // would give 380. The bar is hidden between the two calls so that the second checks the flag
    // and the bar together.
    auto form = bare();
    ShellPanels &p = form->panels();
    p.View(1, 1, 1);
    EXPECT_DOUBLE_EQ(form->ListView1(1)->Top(), form->ViewTop0());
    p.mnuViewInstr_Click();
    p.View(1, 1, 0);
    EXPECT_DOUBLE_EQ(form->ListView1(1)->Top(), 780 - form->Toolbar1()->Height());
}

TEST_F(FrameTest, CaptionNamesTheViewWindowsFolderOrWork)
{
    auto form = bare();
    ShellPanels &p = form->panels();
    // WN is an index into this list counted from 0 and kept as text. "1" therefore names the
    // second entry, and "-1" means no work, in which case the caption comes from the folder path.
    p.Works = {WorkEntry{QStringLiteral("Отчёты"), {QStringLiteral("C:\\Data")}}, WorkEntry{QStringLiteral("Сметы"), {}}};
    // The caption takes the last part of the path and ignores a closing backslash. A drive root
    // has no last part and is shown whole, as is a name without any backslash.
    const std::pair<const char *, const char *> cases[] = {
        {"C:\\Data\\Reports", "Reports"},
        {"C:\\Data\\Reports\\", "Reports"},
        {"C:\\", "C:\\"},
        {"Data", "Data"},
    };
    form->state().WN = QStringLiteral("-1");
    for (const auto &[path, shown] : cases) {
        p.Me_Caption(QString::fromUtf8(path));
        EXPECT_EQ(form->Caption(), QStringLiteral("Товрель   [ ") + QString::fromUtf8(shown) + QStringLiteral(" ]")) << path;
    }
    form->state().WN = QStringLiteral("1");
    p.Me_Caption(QStringLiteral("C:\\Data\\Reports"));
    EXPECT_EQ(form->Caption(), QStringLiteral("Товрель   [ Сметы ]"));
    // A work number outside the list: the error box, the caption kept.
    form->state().WN = QStringLiteral("7");
    // The answer is queued before the call because the error box opens inside it. No answers
    // pending afterwards shows that the box really appeared; the unchanged caption alone would not
    // tell an error from a call that did nothing.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("form1.Me_Caption"));
    p.Me_Caption(QStringLiteral("C:\\Data"));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(form->Caption(), QStringLiteral("Товрель   [ Сметы ]"));
}

TEST_F(FrameTest, PressInAPanelMakesItActiveAndPreparesTheContextMenu)
{
    auto form = bare();
    ShellPanels &p = form->panels();
    Forms::ListView *lv = form->ListView1(4);
    Forms::PopupMenu *menu = p.popMenu2();
    ASSERT_NE(menu, nullptr);

    // Empty panel: the commands on the folder only.
    p.ListView1_MouseDown(4, 1, 0, 100, 100);
    EXPECT_EQ(form->Ind_listview, 4);
    EXPECT_DOUBLE_EQ(p.pressX(), lv->Left() + 100);
    EXPECT_DOUBLE_EQ(p.pressY(), lv->Top() + 100);
    EXPECT_TRUE(p.pressMissed());
    for (const char *key : {"mnuPopRefresh", "mnuPopPaste", "mnuPopProp", "mnuPopFoldView", "mnuPopCreateLink"})
        EXPECT_TRUE(shown(menu, key)) << key;
    for (const char *key : {"mnuPopView", "mnuPopNavigate", "mnuPopNavigate2", "lineNav2"})
        EXPECT_FALSE(shown(menu, key)) << key;

    // The report view puts the items in rows, and the event loop must run before ItemRect() is
    // asked, so that the rows have been laid out.
    lv->setView(Forms::ListView::lvwReport);
    for (const char *name : {"a.txt", "b.txt", "c.txt"})
        lv->ListItems().Add(0, {}, QString::fromLatin1(name));
    QApplication::processEvents();
    Forms::ListItem *second = lv->ListItems().Item(2);
    const QRect r = lv->ItemRect(second, Forms::ListView::lvirLabel);
    ASSERT_TRUE(r.isValid());
    // The rectangle is in pixels and the press in twips, hence the conversion. The point lies 4
    // pixels inside the label and at mid-height of its row; the HitTest assertion proves that it
    // meets the second item before any selection is judged by it.
    const double x = Forms::Twips::fromPixelsX(r.left() + 4), y = Forms::Twips::fromPixelsY(r.center().y());
    ASSERT_EQ(lv->HitTest(x, y), second);
    lv->setSelectedItem(lv->ListItems().Item(1));

    struct Press {
        int button, shift;
        bool selects;
    };
    // Only button 2 with a shift state of 0 or 1 moves the selection to the pressed item. States 2
    // and 4 leave it alone, and so does button 1, although all five presses count as having hit an
    // item.
    for (const Press &press : {Press{2, 4, false}, Press{2, 2, false}, Press{1, 0, false}, Press{2, 1, true}, Press{2, 0, true}}) {
        // The first item is selected again before every press; otherwise a press that selects the
        // second item would make the following ones look as if they had selected it too.
        lv->setSelectedItem(lv->ListItems().Item(1));
        p.ListView1_MouseDown(4, press.button, press.shift, x, y);
        EXPECT_FALSE(p.pressMissed());
        EXPECT_EQ(lv->SelectedItem() == second, press.selects) << press.button << "/" << press.shift;
    }
    for (const char *key : {"mnuPopRefresh", "mnuPopView", "mnuPopNavigate", "mnuPopNavigate2"})
        EXPECT_TRUE(shown(menu, key)) << key;
    EXPECT_FALSE(shown(menu, "lineNav2"));

    // Panel 1 on the current project itself offers no project link.
    form->state().Par_dir.clear();
    p.ListView1_MouseDown(1, 1, 0, 10, 10);
    EXPECT_FALSE(shown(menu, "mnuPopCreateLink"));
    form->state().Par_dir = QStringLiteral("C:\\x");
    p.ListView1_MouseDown(1, 1, 0, 10, 10);
    EXPECT_TRUE(shown(menu, "mnuPopCreateLink"));

    // A panel showing the browser cache: only the active panel and the point change.
    p.panel[4].ieCache = true;
    // Earlier presses left the second item selected. Both the missed flag and the selection are
    // put to known values here, so the checks below compare with a state the test itself set.
    p.setPressMissed(false);
    lv->setSelectedItem(lv->ListItems().Item(1));
    p.ListView1_MouseDown(4, 2, 0, 50, 60);
    EXPECT_EQ(form->Ind_listview, 4);
    EXPECT_DOUBLE_EQ(p.pressX(), lv->Left() + 50);
    EXPECT_FALSE(p.pressMissed());
    EXPECT_EQ(lv->SelectedItem(), lv->ListItems().Item(1));
}

TEST_F(FrameTest, ContextMenuShowsOnlyItemsWithACommandAndRunsTheChosenOne)
{
    auto form = bare();
    ShellPanels &p = form->panels();
    Forms::ListView *lv = form->ListView1(1);
    lv->ListItems().Add(0, {}, QStringLiteral("a.txt"));
    int refreshed = 0;
    // insert() replaces the command stored under the key, so choosing the item raises the counter
    // instead of refreshing a panel. The two removals leave items that the press marks as visible
    // but that have nothing to run.
    p.PopMenu2Commands.insert(QStringLiteral("mnuPopRefresh"), [&refreshed] { ++refreshed; });
    p.PopMenu2Commands.remove(QStringLiteral("mnuPopProp"));
    p.PopMenu2Commands.remove(QStringLiteral("mnuPopPaste"));
    // The press comes first because ShowPanelMenu() builds on the item states it prepares. It uses
    // button 2 at a point near the panel's corner.
    p.ListView1_MouseDown(1, 2, 0, 5, 5);
    // What the menu shows, read while it is open; then "Обновить" is chosen.
    QStringList shown;
    bool lineAtEdge = false;
    // ShowPanelMenu() does not return until the popup is closed, so the popup has to be read and
    // answered from inside its own event loop. The timer ticks there and does nothing until a
    // popup is active.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // The timer is stopped before the menu is handled, so a later tick cannot collect the
        // items or press the key a second time.
        poll.stop();
        QList<QAction *> visible;
        for (QAction *a : menu->actions())
            if (a->isVisible())
                visible << a;
        // Once items without a command are gone, a separator may be left at the top or bottom with
        // nothing beyond it. The check looks at visible actions only, as hidden ones still stand
        // in the menu's list.
        lineAtEdge = !visible.isEmpty() && (visible.first()->isSeparator() || visible.last()->isSeparator());
        for (QAction *a : visible)
            shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
        for (QAction *a : visible)
            if (a->text() == QStringLiteral("Обновить"))
                menu->setActiveAction(a);
        // Return runs the active action and closes the popup, which lets ShowPanelMenu() return to
        // the test.
        QTest::keyClick(menu, Qt::Key_Return);
    });
    poll.start(20);
    p.ShowPanelMenu();
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(shown.contains(QStringLiteral("Обновить"))) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Вид")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Свойства")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Вставить из буфера      Ctrl+V")));
    EXPECT_FALSE(lineAtEdge);
    // Separators were collected as "-", so two of them side by side would appear in the joined
    // text as "-|-".
    EXPECT_FALSE(shown.join(u'|').contains(QStringLiteral("-|-")));
    // The states the press prepared are kept for the next time.
    EXPECT_TRUE(shown.size() > 0);
    // "Свойства" had no command and was missing on screen, yet its stored state is still visible.
    // Hiding at display time must not write back, or an item would stay lost after its command
    // returned.
    EXPECT_TRUE(p.popMenu2()->Visible(p.popMenu2()->IndexForKey(QStringLiteral("mnuPopProp"))));
}

TEST_F(FrameTest, ExitDropDownHoldsTheButtonsMenusWithPicturesAndRunsThem)
{
    auto form = bare();
    ShellPanels &p = form->panels();
    p.InitExitMenu();
    Forms::PopupMenu *menu = p.exitMenu();
    ASSERT_EQ(menu->Count(), 6);
    const char *captions[] = {"Выход из программы", "-", "Выключение компьютера", "Перезагрузка", "Смена Пользователя", "Усыпить"};
    const char *pictures[] = {"Exit1", nullptr, "Shutdown", "Refresh", "ChangeUser", "Sleep"};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(menu->Caption(i), QString::fromUtf8(captions[i - 1]));
        // IndexOf() counts from 1 and ItemIcon() from 0, so the picture at place 3 is icon 2. An
        // item without a picture has icon -1; the extra check that the expected value is at least
        // 0 keeps a name unknown to the image list from passing as such an item.
        const int expected = pictures[i - 1] ? p.ImageList1()->IndexOf(QString::fromLatin1(pictures[i - 1])) - 1 : -1;
        EXPECT_EQ(menu->ItemIcon(i), expected) << i;
        if (pictures[i - 1])
            EXPECT_GE(expected, 0);
    }
    Forms::Button *exit = form->Toolbar1()->Buttons().Item(QStringLiteral("Exit"));
    // The toolbar button still owns six menu entries, but all stay hidden: the popup menu is what
    // displays them, with pictures.
    ASSERT_EQ(exit->ButtonMenus().Count(), 6);
    for (int i = 1; i <= 6; ++i)
        EXPECT_FALSE(exit->ButtonMenus().Item(i)->Visible());

    // Item k acts as the side buttons; a refused power-off keeps the window.
    int requests = 0;
    // Both power calls are replaced, so no request leaves the test. They share a counter but add 1
    // and 10, which tells them apart: 1 after the power-off and 11 after the suspend. The first
    // returns 0, a refusal that brings up the message box answered below; the second returns 1, so
    // no box is expected.
    form->shutDown = [&requests](bool) { return ++requests, 0; };
    form->suspend = [&requests] { return requests += 10, 1; };
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Выключение компьютера не возможно"));
    // Choose() counts from 1 and includes the separator, so 3 is the power-off and 6 the suspend
    // entry.
    menu->Choose(3);
    EXPECT_EQ(requests, 1);
    menu->Choose(6);
    EXPECT_EQ(requests, 11);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(FrameTest, ToolbarButtonsAndMenusCarryPicturesAndOnlyWorkingItemsShow)
{
    auto form = bare();
    ShellPanels &p = form->panels();
    p.SetToolbarImages();
    EXPECT_EQ(form->Toolbar1()->imageList(), p.ImageList1());
    for (int i = 1; i <= form->Toolbar1()->Buttons().Count(); ++i) {
        Forms::Button *b = form->Toolbar1()->Buttons().Item(i);
        if (b->Style() == Forms::Button::tbrSeparator)
            continue;
        // A picture may be named by a key in the image list or by a number above 0. toInt() gives
        // 0 for ordinary text, so a misspelt key satisfies neither condition.
        EXPECT_FALSE(b->Image().isEmpty()) << b->Key().toStdString();
        EXPECT_TRUE(p.ImageList1()->Exists(b->Image()) || b->Image().toInt() > 0) << b->Key().toStdString();
    }
    // Visibility is worked out from the command table when this is called and does not follow
    // later changes to the table. That is why the call is repeated below after a command has been
    // added.
    p.UpdateMenuVisibility();
    // Items the shell carries out show; the rest, and a drop-down left empty, do not.
    for (const char *name : {"mnuView", "mnuViewInstr", "mnuViewSrv", "mnuViewAppList", "mnuViewWork", "mnuGoBack"})
        EXPECT_TRUE(form->Menus(QString::fromLatin1(name))->Visible()) << name;
    EXPECT_FALSE(form->Menus(QStringLiteral("mnuSrvSubprj"))->Visible());
    // "Новый" shows for its items with a command.
    EXPECT_TRUE(form->Menus(QStringLiteral("mnuProjNewWork"))->Visible());
    EXPECT_TRUE(form->Menus(QStringLiteral("mnuProjNew"))->Visible());
    // A drop-down shows as soon as one of its items has a command (the rename of "Проекты").
    EXPECT_TRUE(form->Menus(QStringLiteral("mnuProjRename"))->Visible());
    EXPECT_TRUE(form->Menus(QStringLiteral("mnuProj"))->Visible());
    // The project commands keep their states by name for the listing.
    ASSERT_TRUE(p.popMenu1()->ItemExists(QStringLiteral("mnuProjNewFolder")));
    // The popup and the main menu share the state of an item by its name: disabling it through
    // popMenu1() must show on the form's own menu object, since the listing code works with the
    // former and the user sees the latter.
    p.popMenu1()->setEnabled(QStringLiteral("mnuProjNewFolder"), false);
    EXPECT_FALSE(form->Menus(QStringLiteral("mnuProjNewFolder"))->Enabled());
    // An empty function is enough, because an entry in the table is what makes the item show. Its
    // drop-down "mnuSrv" must be visible as well, or the item could not be reached.
    p.MenuCommands.insert(QStringLiteral("mnuSrvSubprj"), [] {});
    p.UpdateMenuVisibility();
    EXPECT_TRUE(form->Menus(QStringLiteral("mnuSrv"))->Visible());
    EXPECT_TRUE(form->Menus(QStringLiteral("mnuSrvSubprj"))->Visible());
}

TEST_F(FrameTest, AddressesOfTheServiceMenuOpenThePostalAddressWindow)
{
    auto form = bare();
    ShellPanels &p = form->panels();
    p.UpdateMenuVisibility();
    EXPECT_TRUE(form->Menus(QStringLiteral("mnuSrv"))->Visible());
    ASSERT_TRUE(form->Menus(QStringLiteral("mnuSrvAddrBookAddr"))->Visible());
    EXPECT_EQ(form->Menus(QStringLiteral("mnuSrvAddrBookAddr"))->Caption(), QStringLiteral("Адреса"));
    // The answer closes the address window as if cancelled, so the command returns at once. It is
    // queued under the window's name, which is also what the record of shown boxes holds as its
    // prompt.
    TestEnv::boxes().answerDialog(QStringLiteral("frmAddress"), {{QStringLiteral("dlgCancel"), true}});
    p.MenuCommands.value(QStringLiteral("mnuSrvAddrBookAddr"))();
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    // The last record is taken, since this command's window is the most recent one. The arguments
    // show how it was opened: with no parent record, and with Modality 0.
    const auto &box = TestEnv::boxes().shown().back();
    EXPECT_EQ(box.prompt, QStringLiteral("frmAddress"));
    EXPECT_EQ(box.arguments.value(QStringLiteral("aParent_ID")).toInt(), 0);
    EXPECT_EQ(box.arguments.value(QStringLiteral("Modality")).toInt(), 0);
}

// Adds the folders and files that start-up lists, under names that occur in one panel's source
// only, so a name found in a panel also proves which folder was read. It supplies ini(), whose
// settings text points at this tree.
class FrameStartTest : public FrameTest {
protected:
    // A projects root with a current project holding a folder, a file, an application cache;
    // the settings folder's application list and the desktop's Quick Launch with a file each.
    void SetUp() override
    {
        // The base part must run first: it resets the registry, from which the AppData folder is
        // read further down, and sets the application path.
        FrameTest::SetUp();
        m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        TestEnv::makeDir(QStringLiteral("Проекты/Дом/Чертежи"));
        TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "plan");
        TestEnv::writeFile(QStringLiteral("Проекты/Дом/Cache/редактор.desktop"), "[Desktop Entry]\n");
        // The application list folder stands beside the settings file. It is the one listed when
        // the settings name no Applications folder, as with the text from ini().
        const QString settings = QFileInfo(WinPath::toNative(ShellSettings::IniPath())).path();
        QDir().mkpath(settings + QStringLiteral("/Applications"));
        QFile app(settings + QStringLiteral("/Applications/почта.desktop"));
        // Opening for writing creates an empty file, and that is enough, since the listing needs
        // only its name. The file is closed when the object leaves this function.
        app.open(QIODevice::WriteOnly);
        const QString appData = Registry::readString(Registry::HKEY_CURRENT_USER,
                                                     QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                                                     QStringLiteral("AppData"));
        // Without this value the Quick Launch path would begin at "\Microsoft" instead of the
        // user's folder. A fatal failure in SetUp() also keeps the test body from running.
        ASSERT_FALSE(appData.isEmpty());
        const QString quick = WinPath::toNative(appData + QStringLiteral("\\Microsoft\\Internet Explorer\\Quick Launch"));
        QDir().mkpath(quick);
        QFile q(quick + QStringLiteral("/терминал.desktop"));
        q.open(QIODevice::WriteOnly);
    }
    QString ini(const QString &view) const
    {
        // The caller's text comes last, right after [View]. It can therefore hold keys of that
        // section and then open sections of its own, as the web archive tests do with [Web].
        return QStringLiteral("[Path]\r\nProjects=") + m_projects + QStringLiteral("\r\nCurrentProject=") + m_projects +
               QStringLiteral("\\Дом\r\n[View]\r\n") + view;
    }
    QString m_projects;
};

TEST_F(FrameStartTest, StartUpListsTheFourPanelsFromTheSettingsFile)
{
    auto form = load(ini(QStringLiteral("Srv=1\r\nApp=1\r\n")));
    // Panel 1 shows the current project, 2 the Quick Launch folder, 3 the project's Cache folder
    // and 4 the application list. Panel 1 is compared by whole names, with план.txt listed as
    // "план"; the other panels are searched for part of a name, so the rest of the label is left
    // open.
    EXPECT_TRUE(texts(form->ListView1(1)).contains(QStringLiteral("Чертежи"))) << texts(form->ListView1(1)).join(u',').toStdString();
    EXPECT_TRUE(texts(form->ListView1(1)).contains(QStringLiteral("план"))) << texts(form->ListView1(1)).join(u',').toStdString();
    EXPECT_FALSE(texts(form->ListView1(2)).filter(QStringLiteral("терминал")).isEmpty()) << texts(form->ListView1(2)).join(u',').toStdString();
    EXPECT_FALSE(texts(form->ListView1(3)).filter(QStringLiteral("редактор")).isEmpty()) << texts(form->ListView1(3)).join(u',').toStdString();
    EXPECT_FALSE(texts(form->ListView1(4)).filter(QStringLiteral("почта")).isEmpty()) << texts(form->ListView1(4)).join(u',').toStdString();
    EXPECT_TRUE(form->Menus(QStringLiteral("mnuViewSrv"))->Checked());
    EXPECT_TRUE(form->Menus(QStringLiteral("mnuViewAppList"))->Checked());
    EXPECT_EQ(form->panels().exitMenu()->Count(), 6);
}

TEST_F(FrameStartTest, StartUpWithTheToolbarHiddenAndWithoutTheFrames)
{
    // All three switches are 0, so start-up itself has to apply them; no click handler runs in
    // this test. The right panel must also stay unfilled, not merely hidden.
    auto form = load(ini(QStringLiteral("Srv=0\r\nApp=0\r\nInstr=0\r\n")));
    EXPECT_FALSE(form->Menus(QStringLiteral("mnuViewInstr"))->Checked());
    EXPECT_FALSE(form->Toolbar1()->isVisibleTo(form.get()));
    EXPECT_FALSE(form->Menus(QStringLiteral("mnuViewSrv"))->Checked());
    EXPECT_FALSE(form->Frame2()->isVisibleTo(form.get()));
    // The filter strip sits where the toolbar's height leaves it.
    EXPECT_NEAR(form->Picture2()->Top(), 420 - form->Toolbar1()->Height(), 1);
    EXPECT_TRUE(form->ListView1(4)->ListItems().Count() == 0);
}

// Ctrl+F4 switches the Work mode on: the view window and the right frame share the width in
// halves; Ctrl+A brings the application list back at the frame's standard width, its right edge
// kept; Ctrl+F5 switches the side frame.
TEST_F(FrameStartTest, TheWorkModeSharesTheWidthAndItsKeysSwitchTheFrames)
{
    constexpr double kPixel = 15;  // twips: the layout places in whole pixels
    auto form = load(ini(QStringLiteral("Srv=1\r\nApp=1\r\n")));
    Forms::Frame *frame2 = form->Frame2();
    Forms::ListView *view = form->ListView1(1);
    // The right edge is noted before any switch, because the frame's width and left change below
    // while this edge must not.
    const double right = frame2->Left() + frame2->Width();
    ASSERT_GT(frame2->Width(), 0);
    UserInput::click(view->widget(), QPoint(5, view->widget()->height() - 5));
    // With wFlag set, the switch takes the folder from Path4 and WN4 instead of opening the list
    // editor, which would wait for an answer. The flag is cleared right after the key, so later
    // switches behave as the user's own.
    form->state().Path4 = m_projects + QStringLiteral("\\Дом");
    form->state().WN4 = QStringLiteral("-1");
    form->wFlag = true;
    UserInput::key(Qt::Key_F4, Qt::ControlModifier);
    form->wFlag = false;
    ASSERT_TRUE(form->Menus(QStringLiteral("mnuViewWork"))->Checked());
    // The room from the view window's left edge to the frame's right edge is split in two. With
    // edges at 1000 and 11000 both parts are 5000 wide.
    const double half = (right - view->Left()) * 0.5;
    EXPECT_NEAR(frame2->Width(), half, kPixel);
    EXPECT_NEAR(view->Width(), half, kPixel);
    EXPECT_NEAR(frame2->Left() + frame2->Width(), right, kPixel);
    EXPECT_NEAR(form->ListView1(4)->Width(), frame2->Width(), kPixel);

    // Ctrl+A leaves the Work mode, the frame at its standard width; the application list shown
    // before comes back and the switch takes it away again. Once more, it brings the list back
    // in the narrower frame, the right edge kept.
    UserInput::key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(form->Menus(QStringLiteral("mnuViewWork"))->Checked());
    EXPECT_FALSE(form->Menus(QStringLiteral("mnuViewAppList"))->Checked());
    EXPECT_FALSE(frame2->isVisibleTo(form.get()));
    UserInput::key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(form->Menus(QStringLiteral("mnuViewAppList"))->Checked());
    ASSERT_TRUE(frame2->isVisibleTo(form.get()));
    // The frame must be narrower than half by more than a pixel; a smaller difference could come
    // from rounding alone and would not show that the standard width is back.
    EXPECT_LT(frame2->Width(), half - kPixel);
    EXPECT_NEAR(frame2->Left() + frame2->Width(), right, kPixel);
    EXPECT_NEAR(view->Left() + view->Width(), frame2->Left(), kPixel);

    ASSERT_TRUE(form->Menus(QStringLiteral("mnuViewSrv"))->Checked());
    UserInput::key(Qt::Key_F5, Qt::ControlModifier);
    EXPECT_FALSE(form->Menus(QStringLiteral("mnuViewSrv"))->Checked());
    EXPECT_FALSE(form->Frame1()->isVisibleTo(form.get()));
}

TEST_F(FrameStartTest, RightFrameSwitchesBetweenTheApplicationListAndAWorkChosenInTheListEditor)
{
    const QString home = m_projects + QStringLiteral("\\Дом");
    WorkEntry drawings;
    drawings.Name = QStringLiteral("Чертежи");
    drawings.Paths = {home + QStringLiteral("\\Чертежи")};
    drawings.Template = QStringLiteral("*.*");
    // The work is stored in the project's folder before the window starts, so it is there for the
    // list editor to offer. Its path leads to the subfolder holding "лист", a name that appears in
    // panel 4 only if the work itself was opened.
    Works::WorksAppend(home, {drawings});
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Чертежи/лист.txt"), "sheet");
    auto form = load(ini(QStringLiteral("Srv=1\r\nApp=1\r\n")));
    // Lets the list editor open as a real window instead of being answered from the queue. The
    // callback is empty because the timer below works the window, and the object is named so that
    // it lasts for the whole test.
    const TestEnv::RealWindow editorWindow(QStringLiteral("frmWork"), [](QWidget &) {});
    ShellPanels &p = form->panels();
    Forms::Menu *apps = form->Menus(QStringLiteral("mnuViewAppList"));
    Forms::Menu *work = form->Menus(QStringLiteral("mnuViewWork"));
    ASSERT_TRUE(apps->Checked());
    // The user's switch opens the list editor, which opens the chosen work (or is closed).
    int editors = 0;
    bool choose = true;
    QTimer timer;
    // The switch waits inside the modal editor, so the button is pressed from a timer that ticks
    // there. One editor is counted once, as the click closes it. choose is captured by reference,
    // which lets the test change the button for later openings.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *editor = qobject_cast<frmWork *>(QApplication::activeModalWidget());
        if (!editor || !editor->isVisible())
            return;
        ++editors;
        (choose ? editor->cmdOK : editor->cmdClose)->click();
    });
    timer.start(20);
    p.mnuViewWork_Click();
    // The count separates the two ways into the Work mode: it rises when the user's switch asks
    // for a work and stays the same when wFlag says that the panel is already prepared.
    EXPECT_EQ(editors, 1);
    EXPECT_TRUE(work->Checked());
    EXPECT_FALSE(apps->Checked());
    EXPECT_TRUE(form->Chk_work);
    EXPECT_TRUE(form->Frame2()->isVisibleTo(form.get()));
    EXPECT_EQ(form->Frame2()->Caption(), QStringLiteral("Чертежи"));
    EXPECT_TRUE(texts(form->ListView1(4)).contains(QStringLiteral("лист"))) << texts(form->ListView1(4)).join(u',').toStdString();
    // "Скрыть Правую панель" closes the work's frame; the switch brings it back through the editor.
    p.MenuCommands.value(QStringLiteral("mnuWorksClose"))();
    EXPECT_FALSE(form->Frame2()->isVisibleTo(form.get()));
    EXPECT_FALSE(work->Checked());
    p.mnuViewWork_Click();
    EXPECT_EQ(editors, 2);
    EXPECT_TRUE(form->Frame2()->isVisibleTo(form.get()));
    // A command that prepared the right panel opens no editor.
    p.mnuViewWork_Click();
    EXPECT_FALSE(work->Checked());
    form->state().Path4 = home;
    form->state().WN4 = QStringLiteral("-1");
    form->wFlag = true;
    p.mnuViewWork_Click();
    form->wFlag = false;
    EXPECT_EQ(editors, 2);
    EXPECT_TRUE(texts(form->ListView1(4)).contains(QStringLiteral("план"))) << texts(form->ListView1(4)).join(u',').toStdString();
    // Back to the application list.
    p.mnuViewAppList_Click();
    EXPECT_TRUE(apps->Checked());
    EXPECT_FALSE(work->Checked());
    EXPECT_FALSE(form->Chk_work);
    EXPECT_EQ(form->Frame2()->Caption(), QStringLiteral("Список Приложений"));
    EXPECT_FALSE(texts(form->ListView1(4)).filter(QStringLiteral("почта")).isEmpty());
    // The editor closed by "Закрыть": the work mode took the list's check mark, and the list
    // stays on screen without it.
    choose = false;
    p.mnuViewWork_Click();
    EXPECT_EQ(editors, 3);
    EXPECT_FALSE(work->Checked());
    EXPECT_FALSE(apps->Checked());
    EXPECT_TRUE(form->state().Path4.isEmpty());
    EXPECT_TRUE(form->Frame2()->isVisibleTo(form.get()));
    EXPECT_FALSE(texts(form->ListView1(4)).filter(QStringLiteral("почта")).isEmpty());
    // The list's switch brings its check back; once more, it hides the frame and gives its room
    // to the view window.
    p.mnuViewAppList_Click();
    // The frame is already visible before this click, so the click must restore the check mark and
    // not hide the frame. Only the next one, made with the mark set, hides it.
    EXPECT_TRUE(apps->Checked());
    EXPECT_TRUE(form->Frame2()->isVisibleTo(form.get()));
    p.mnuViewAppList_Click();
    EXPECT_FALSE(form->Frame2()->isVisibleTo(form.get()));
    EXPECT_FALSE(apps->Checked());
    EXPECT_GT(form->ListView1(1)->Left() + form->ListView1(1)->Width(), form->Frame2()->Left());
}

TEST_F(FrameStartTest, PressesInThePanelsLeaveTheSettingsFileAlone)
{
    auto form = load(ini(QStringLiteral("Srv=1\r\nApp=1\r\n")));
    ShellPanels &p = form->panels();
    const QString native = WinPath::toNative(ShellSettings::IniPath());
    // One press in every panel comes before the file is read, so the text compared below is the
    // state after the first presses. The twelve that follow use button 1 in the first and last
    // round and button 2 in the middle one.
    for (int n = 1; n <= 4; ++n)
        p.ListView1_MouseDown(n, 1, 0, 10, 10);
    const QByteArray text = TestEnv::readFile(native);
    for (int round = 0; round < 3; ++round)
        for (int n = 1; n <= 4; ++n)
            p.ListView1_MouseDown(n, round == 1 ? 2 : 1, 0, 10, 10);
    EXPECT_EQ(TestEnv::readFile(native), text);
}


TEST_F(FrameStartTest, WebArchiveItemsShowWhileTheFolderExistsAndListIt)
{
    TestEnv::writeFile(QStringLiteral("web/сайт.mht"), "MIME-Version: 1.0\r\n");
    const QString web = WinPath::fromNative(TestEnv::home() + QStringLiteral("/web"));
    auto form = load(ini(QStringLiteral("Srv=1\r\nApp=1\r\n[Web]\r\nWEBArchive=") + web + QStringLiteral("\r\n")));
    ShellPanels &p = form->panels();
    p.UpdateMenuVisibility();
    for (const char *name : {"mnuLeftWebArc", "mnuRightWebArc"})
        EXPECT_TRUE(form->Menus(QString::fromLatin1(name))->Visible()) << name;
    // Click() goes through the menu item as the user would. The panel then belongs to no work,
    // hence "-1" in WN4, and the frame's caption names the archive instead.
    form->Menus(QStringLiteral("mnuRightWebArc"))->Click();
    EXPECT_TRUE(form->Frame2()->isVisibleTo(form.get()));
    EXPECT_FALSE(texts(form->ListView1(4)).filter(QStringLiteral("сайт")).isEmpty()) << texts(form->ListView1(4)).join(u',').toStdString();
    EXPECT_EQ(form->state().WN4, QStringLiteral("-1"));
    EXPECT_EQ(form->Frame2()->Caption(), QStringLiteral("Архив Web-сайтов"));
    form->Menus(QStringLiteral("mnuLeftWebArc"))->Click();
    EXPECT_FALSE(texts(form->ListView1(1)).filter(QStringLiteral("сайт")).isEmpty()) << texts(form->ListView1(1)).join(u',').toStdString();

    // Removing the folder does not change the menus by itself; the visibility has to be worked out
    // again before the items disappear.
    QDir(TestEnv::home() + QStringLiteral("/web")).removeRecursively();
    p.UpdateMenuVisibility();
    for (const char *name : {"mnuLeftWebArc", "mnuRightWebArc"})
        EXPECT_FALSE(form->Menus(QString::fromLatin1(name))->Visible()) << name;
    // Without its folder the command leaves a hidden right panel hidden. Leaving the archive
    // brings back the application list, which its own switch then hides.
    form->Menus(QStringLiteral("mnuWorksClose"))->Click();
    ASSERT_TRUE(form->Menus(QStringLiteral("mnuViewAppList"))->Checked());
    p.mnuViewAppList_Click();
    ASSERT_FALSE(form->Frame2()->isVisibleTo(form.get()));
    // The menu item is hidden by now, but its command is still in the table and can be run
    // directly. With the folder gone it must do nothing to the hidden frame.
    p.MenuCommands.value(QStringLiteral("mnuRightWebArc"))();
    EXPECT_FALSE(form->Frame2()->isVisibleTo(form.get()));
}

// The archive chosen from the view window's menu: the filter strip shows files and folders and no
// hidden objects, as the archive is listed, whatever the strip showed before.
TEST_F(FrameStartTest, TheWebArchiveFromTheMenuSetsTheFilterStripAsItIsListed)
{
    TestEnv::writeFile(QStringLiteral("web/сайт.mht"), "MIME-Version: 1.0\r\n");
    const QString web = WinPath::fromNative(TestEnv::home() + QStringLiteral("/web"));
    auto form = load(ini(QStringLiteral("Srv=1\r\nApp=1\r\n[Web]\r\nWEBArchive=") + web + QStringLiteral("\r\n")));
    Forms::Toolbar *filter = form->Toolbar2();
    auto pressed = [filter](const char *key) {
        return filter->Buttons().Item(QString::fromLatin1(key))->Value() == Forms::Button::tbrPressed;
    };
    // The strip as another listing left it: files and folders off, hidden objects on.
    for (const auto &[key, value] : {std::pair{"File", false}, std::pair{"CloseFold", false}, std::pair{"ShowHidden", true}})
        filter->Buttons().Item(QString::fromLatin1(key))->setValue(value ? Forms::Button::tbrPressed : Forms::Button::tbrUnpressed);
    ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Окно Просмотра"), QStringLiteral("Показать архив Web - сайтов Ctrl+W")}),
              QString());
    EXPECT_FALSE(texts(form->ListView1(1)).filter(QStringLiteral("сайт")).isEmpty()) << texts(form->ListView1(1)).join(u',').toStdString();
    EXPECT_TRUE(pressed("File"));
    EXPECT_TRUE(pressed("CloseFold"));
    EXPECT_FALSE(pressed("ShowHidden"));
    // The strip's buttons and the panel's own filter are separate states. Both are checked, since
    // a strip that shows one thing while the panel lists by another would mislead the user.
    const auto &f = form->panels().panel[1].filter;
    EXPECT_TRUE(f.ShowFiles && f.ShowFolders && !f.ShowHidden);
}

} // namespace

namespace {

// The frames' switches chosen from the menus "Вид" and "Правая": each is kept in the settings file at once,
// and the application list is the folder the settings name, with its status text.
TEST_F(FrameStartTest, EachSwitchIsKeptAtOnceAndTheListIsTheFolderTheSettingsName)
{
    TestEnv::writeFile(QStringLiteral("Программы/редактор.desktop"), "[Desktop Entry]\n");
    const QString programs = WinPath::fromNative(TestEnv::home() + QStringLiteral("/Программы"));
    // The text is put together here rather than by ini(), because Applications belongs to [Path]
    // and ini() adds the caller's text only after [View].
    auto form = load(QStringLiteral("[Path]\r\nProjects=") + m_projects + QStringLiteral("\r\nCurrentProject=") + m_projects +
                     QStringLiteral("\\Дом\r\nApplications=") + programs + QStringLiteral("\r\n[View]\r\nSrv=1\r\nApp=0\r\n"));
    // Reads the key from the settings file anew on each call, so it sees what has been stored and
    // not what the window remembers. The default "?" keeps a missing key apart from a stored "0".
    auto key = [](const char *name) {
        return Profile::GetPrivateProfileString(QStringLiteral("View"), QString::fromLatin1(name), QStringLiteral("?"),
                                                ShellSettings::IniPath());
    };
    auto choose = [&](const char *menu, const char *item) {
        EXPECT_EQ(UserInput::chooseMenu(form->menuBar(), {QString::fromUtf8(menu), QString::fromUtf8(item)}), QString()) << item;
    };
    // "Сервисная" stands in "Вид" > "Панели"; the submenu "Правая" there, which holds "Рабочий
    // Каталог", is hidden, and nothing of either stands in "Вид" itself.
    const auto shown = [](QMenu *menu) {
        QStringList out;
        for (QAction *a : menu->actions())
            if (a->isVisible() && !a->isSeparator())
                out << UserInput::plainCaption(a->text());
        return out;
    };
    const QStringList view = shown(form->Menus(QStringLiteral("mnuView"))->subMenu());
    EXPECT_TRUE(view.contains(QStringLiteral("Панели"))) << view.join(u',').toStdString();
    EXPECT_FALSE(view.contains(QStringLiteral("Сервисная")) || view.contains(QStringLiteral("Рабочий Каталог")))
        << view.join(u',').toStdString();
    EXPECT_EQ(shown(form->Menus(QStringLiteral("mnuViewPanels"))->subMenu()), QStringList{QStringLiteral("Сервисная")});
    EXPECT_EQ(shown(form->Menus(QStringLiteral("mnuViewRight"))->subMenu()), QStringList{QStringLiteral("Рабочий Каталог")});
    // Srv was 1 at start, so this choice switches the side frame off. The value 0 is read back
    // while the window is still open, which shows that storing does not wait for the program to
    // close.
    EXPECT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Вид"), QStringLiteral("Панели"), QStringLiteral("Сервисная")}),
              QString());
    EXPECT_FALSE(form->Frame1()->isVisibleTo(form.get()));
    EXPECT_EQ(key("Srv"), QStringLiteral("0"));
    // The application list is the first item of "Правая".
    const QList<QAction *> right = form->Menus(QStringLiteral("mnuWorks"))->subMenu()->actions();
    ASSERT_FALSE(right.isEmpty());
    EXPECT_EQ(UserInput::plainCaption(right.first()->text()), QStringLiteral("Список приложений"));
    // App was 0 at start, so the first choice brings the list up and stores 1, and the second one
    // below hides it and stores 0.
    choose("Правая", "Список приложений");
    EXPECT_EQ(key("App"), QStringLiteral("1"));
    EXPECT_TRUE(form->Frame2()->isVisibleTo(form.get()));
    EXPECT_TRUE(form->Menus(QStringLiteral("mnuViewAppList"))->Checked());
    EXPECT_FALSE(texts(form->ListView1(4)).filter(QStringLiteral("редактор")).isEmpty()) << texts(form->ListView1(4)).join(u',').toStdString();
    // "почта" lies in the folder beside the settings file. Its absence shows that the folder named
    // by the settings replaces that one and is not added to it.
    EXPECT_TRUE(texts(form->ListView1(4)).filter(QStringLiteral("почта")).isEmpty());
    EXPECT_EQ(form->panels().panel[4].statusText, QStringLiteral("Список Приложений"));
    choose("Правая", "Список приложений");
    EXPECT_EQ(key("App"), QStringLiteral("0"));
    EXPECT_FALSE(form->Frame2()->isVisibleTo(form.get()));
}

} // namespace
