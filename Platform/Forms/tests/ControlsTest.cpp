// The other controls, driven as a user would: toolbar, status bar, progress bar, tree view,
// image combo, timer, tabs, up-down, pictures, plain controls, and the common dialog through
// the box layer.

#include "Platform/Core/VbError.h"
#include "Platform/Forms/Animation.h"
#include "Platform/Forms/CommonDialog.h"
#include "Platform/Forms/ImageCombo.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/OleColor.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/Screen.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/TabStrip.h"
#include "Platform/Forms/Timer.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/TreeView.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Forms/UpDown.h"
#include "tests/support/TestEnv.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace Forms;

namespace {

// Drives the controls through real mouse and key events where a window is needed, and through
// their methods elsewhere, then compares state and raised signals with what VB code expects.
// Errors are checked by number: this helper runs a callable and returns the number of the VbError
// it throws, or 0 when it throws none. Handlers connected in a test record what was raised, so the
// point at which they are connected decides what is counted. Tests that click or type first wait
// until the window is exposed.
int vbErrorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Vb::VbError &e) {
        return e.number();
    }
    return 0;
}

// One flat colour, so a test can find the picture again by looking at pixels.
Picture swatch(Qt::GlobalColor c)
{
    QPixmap p(16, 16);
    p.fill(c);
    return Picture(p);
}

} // namespace

TEST(ControlsTest, ToolbarButtonsByKeyAndTheirEvents)
{
    ImageList images;
    images.Add(QStringLiteral("Up"), swatch(Qt::red));
    Toolbar bar(nullptr, QStringLiteral("Toolbar1"));
    bar.setImageList(&images);
    auto &buttons = bar.Buttons();
    // Position 0 appends. Positions count from 1, and the later Add at 2 pushes the rest along:
    // Grid is made third, after Up and the separator, and becomes 4 once Back goes in at 2.
    buttons.Add(0, QStringLiteral("Up"), {}, Button::tbrDefault, QStringLiteral("Up"));
    buttons.Add(0, {}, {}, Button::tbrSeparator);
    buttons.Add(0, QStringLiteral("Grid"), QStringLiteral("Сетка"), Button::tbrCheck);
    buttons.Add(0, QStringLiteral("Large"), {}, Button::tbrButtonGroup);
    buttons.Add(0, QStringLiteral("Small"), {}, Button::tbrButtonGroup);
    buttons.Add(0, QStringLiteral("Path1Visible"), {}, Button::tbrDropdown);
    buttons.Add(2, QStringLiteral("Back"), QStringLiteral("Назад"));
    EXPECT_EQ(buttons.Item(QStringLiteral("Grid"))->Index(), 4);
    // A key already in the collection gives 35602, and a key that is not there gives 35601.
    EXPECT_EQ(vbErrorOf([&] { buttons.Add(0, QStringLiteral("Up")); }), 35602);
    EXPECT_EQ(vbErrorOf([&] { buttons.Item(QStringLiteral("None")); }), 35601);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));

    QStringList clicks;
    QObject::connect(&bar, &Toolbar::ButtonClick, [&](Button *b) { clicks << b->Key(); });
    QTest::mouseClick(buttons.Item(QStringLiteral("Up"))->widget(), Qt::LeftButton);
    // A check button flips on each click, so two clicks bring it back to unpressed, and each of
    // them raises ButtonClick.
    bar.ClickButton(QStringLiteral("Grid"));
    EXPECT_EQ(buttons.Item(QStringLiteral("Grid"))->Value(), Button::tbrPressed);
    bar.ClickButton(QStringLiteral("Grid"));
    EXPECT_EQ(buttons.Item(QStringLiteral("Grid"))->Value(), Button::tbrUnpressed);
    // Neighbouring group buttons exclude each other: pressing Small releases Large without a click
    // being raised for Large.
    bar.ClickButton(QStringLiteral("Large"));
    bar.ClickButton(QStringLiteral("Small"));
    EXPECT_EQ(buttons.Item(QStringLiteral("Small"))->Value(), Button::tbrPressed);
    EXPECT_EQ(buttons.Item(QStringLiteral("Large"))->Value(), Button::tbrUnpressed);
    // A disabled button ignores ClickButton, so the list below still holds one Up, from the mouse
    // click, and five entries in all.
    buttons.Item(QStringLiteral("Up"))->setEnabled(false);
    bar.ClickButton(QStringLiteral("Up"));
    EXPECT_EQ(clicks, (QStringList{QStringLiteral("Up"), QStringLiteral("Grid"), QStringLiteral("Grid"),
                                   QStringLiteral("Large"), QStringLiteral("Small")}));

    // The drop-down arrow raises ButtonDropDown; hidden button menus show no menu of their own.
    Button *drives = buttons.Item(QStringLiteral("Path1Visible"));
    drives->ButtonMenus().Add(0, QStringLiteral("C:\\ 1"), QStringLiteral("C:\\ "))->setVisible(false);
    EXPECT_EQ(drives->ButtonMenus().Item(QStringLiteral("C:\\ 1"))->Index(), 1);
    Button *dropped = nullptr;
    QObject::connect(&bar, &Toolbar::ButtonDropDown, [&](Button *b) { dropped = b; });
    QWidget *w = drives->widget();
    // Three pixels in from the right edge lands on the arrow part of the split button, not on its
    // face.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() - 3, w->height() / 2));
    EXPECT_EQ(dropped, drives);
    EXPECT_EQ(clicks.size(), 5);  // the arrow is not a click on the button
    ButtonMenu *chosen = nullptr;
    QObject::connect(&bar, &Toolbar::ButtonMenuClick, [&](ButtonMenu *m) { chosen = m; });
    // The one menu entry is hidden and no menu opens, so the choice is made by a direct call.
    bar.chooseButtonMenu(drives, drives->ButtonMenus().Item(1));
    EXPECT_EQ(chosen->Key(), QStringLiteral("C:\\ 1"));
    EXPECT_GT(drives->Left(), buttons.Item(QStringLiteral("Up"))->Left());
}

TEST(ControlsTest, ToolbarButtonStyleChangesAfterTheButtonIsMade)
{
    Toolbar bar(nullptr, QStringLiteral("Toolbar1"));
    auto &buttons = bar.Buttons();
    Button *send = buttons.Add(0, QStringLiteral("Send"), QStringLiteral("Отправить"), Button::tbrDropdown);
    Button *gap = buttons.Add(0, QStringLiteral("Gap"), {}, Button::tbrSeparator);
    buttons.Add(0, QStringLiteral("Exit"), QStringLiteral("Выход"));
    send->setToolTipText(QStringLiteral("Отправить"));
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // False as well when the button has no widget or one that is not a QToolButton, so a separator
    // can be passed without a crash.
    const auto arrow = [](Button *b) {
        auto *t = qobject_cast<QToolButton *>(b->widget());
        return t && t->popupMode() == QToolButton::MenuButtonPopup;
    };
    int drops = 0;
    QStringList clicks;
    QObject::connect(&bar, &Toolbar::ButtonDropDown, [&](Button *) { ++drops; });
    QObject::connect(&bar, &Toolbar::ButtonClick, [&](Button *b) { clicks << b->Key(); });

    // The style changes while the bar is on screen, so the arrow has to go from a live button, and
    // DropDownButton must then raise nothing.
    send->setStyle(Button::tbrDefault);
    EXPECT_EQ(send->Style(), Button::tbrDefault);
    EXPECT_FALSE(arrow(send));
    bar.DropDownButton(QStringLiteral("Send"));  // no arrow to press
    // The widget is asked for again after setStyle, so the click goes to the one the button has
    // now. The point is where the arrow stood before.
    QWidget *w = send->widget();
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() - 3, w->height() / 2));
    EXPECT_EQ(drops, 0);
    EXPECT_EQ(clicks, QStringList{QStringLiteral("Send")});  // the whole button is the button

    send->setStyle(Button::tbrDropdown);
    EXPECT_TRUE(arrow(send));
    bar.DropDownButton(QStringLiteral("Send"));
    EXPECT_EQ(drops, 1);
    // The tooltip was set before both style changes and has to outlast them.
    EXPECT_EQ(send->ToolTipText(), QStringLiteral("Отправить"));

    // A separator turned into a button and back keeps its place among the others.
    gap->setStyle(Button::tbrCheck);
    ASSERT_NE(gap->widget(), nullptr);
    bar.ClickButton(QStringLiteral("Gap"));
    EXPECT_EQ(gap->Value(), Button::tbrPressed);
    // The count stays at three through both changes: the action at position 1 is replaced or
    // altered in place, never added beside the old one.
    ASSERT_EQ(bar.actions().size(), 3);
    EXPECT_EQ(bar.widgetForAction(bar.actions().at(1)), gap->widget());
    gap->setStyle(Button::tbrSeparator);
    // A separator has no widget of its own, so code that uses widget() must allow for null.
    EXPECT_EQ(gap->widget(), nullptr);
    EXPECT_EQ(bar.actions().size(), 3);
    EXPECT_TRUE(bar.actions().at(1)->isSeparator());
}

// A band as a form lays it out: buttons of 23×22 pixels for 16-pixel pictures fill a band of
// 22 pixels without spilling into its overflow menu; a band one button wide and three high
// holds its buttons in a column.
TEST(ControlsTest, ToolbarBandsHoldTheirButtonsAsWindowsDoes)
{
    ImageList images;
    images.Add(QStringLiteral("Up"), swatch(Qt::red));
    QWidget form;
    form.resize(400, 200);
    struct Case {
        const char *what;
        QRect band;
        Qt::Orientation orientation;
    } cases[] = {{"row", QRect(0, 0, 5 * 23, 22), Qt::Horizontal}, {"column", QRect(0, 30, 25, 3 * 22), Qt::Vertical}};
    for (const Case &c : cases) {
        // The bar is a child of the form but lives on the stack. It is destroyed at the end of
        // each round, before the form, so the form never tries to delete it.
        Toolbar bar(&form, QStringLiteral("Toolbar1"));
        bar.setImageList(&images);
        const int count = c.orientation == Qt::Horizontal ? 5 : 3;
        for (int i = 1; i <= count; ++i)
            bar.Buttons().Add(0, QStringLiteral("B%1").arg(i), {}, Button::tbrDefault, QStringLiteral("Up"));
        bar.setGeometry(c.band);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QApplication::processEvents();
        // The test never sets an orientation; the bar has to work it out from the shape of its
        // band.
        EXPECT_EQ(bar.orientation(), c.orientation) << c.what;
        for (int i = 1; i <= count; ++i) {
            const QWidget *b = bar.widgetForAction(bar.actions().at(i - 1));
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->isVisible()) << c.what << " button " << i << " went into the overflow menu";
            EXPECT_EQ(b->size(), QSize(23, 22)) << c.what << " button " << i;
            // Visible and of full size is not enough, since a button could still stick out over
            // the edge of the band.
            EXPECT_TRUE(bar.rect().contains(b->geometry())) << c.what << " button " << i;
        }
        form.hide();
    }
}

// A status bar keeps to the bottom edge of its form across the whole width, as the form resizes.
TEST(ControlsTest, StatusBarDocksAtTheBottomOfItsForm)
{
    QWidget form;
    form.resize(300, 200);
    StatusBar bar(&form, QStringLiteral("StatusBar1"));
    // Already docked before the form is shown: for a bar of height h in a form 200 high, the top
    // is at 200 - h.
    EXPECT_EQ(bar.geometry(), QRect(0, 200 - bar.height(), 300, bar.height()));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.resize(420, 260);
    // Checked right after the resize with no event loop in between, so the bar has to follow the
    // form's resize at once.
    EXPECT_EQ(bar.geometry(), QRect(0, 260 - bar.height(), 420, bar.height()));
}

TEST(ControlsTest, StatusBarPanelsByKeyWithSpringAndClicks)
{
    StatusBar bar(nullptr, QStringLiteral("StatusBar1"));
    // Form layouts give sizes in twips while Qt wants pixels; at 15 twips to the pixel 11775 twips
    // are 785 pixels.
    bar.resize(Twips::toPixelsX(11775), Twips::toPixelsY(270));
    auto &panels = bar.Panels();
    Panel *status = panels.Add(0, QStringLiteral("Status"), QStringLiteral("Готово"));
    // The spring panel takes what the fixed ones leave, here about 11775 - 1500 - 900 = 9375
    // twips.
    status->setAutoSize(Panel::sbrSpring);
    Panel *command = panels.Add(0, QStringLiteral("Command"));
    command->setWidth(1500);
    Panel *time = panels.Add(0, QStringLiteral("Time"), {}, Panel::sbrTime);
    time->setWidth(900);
    EXPECT_EQ(vbErrorOf([&] { panels.Add(0, QStringLiteral("Time")); }), 35602);
    EXPECT_EQ(vbErrorOf([&] { panels.Item(QStringLiteral("Clock")); }), 35601);
    // Widths pass through whole pixels, so the sum may be off by a little; 30 twips are two pixels
    // at 15 twips each.
    EXPECT_NEAR(status->Width() + command->Width() + time->Width(), 11775, 30);
    EXPECT_NEAR(command->Left(), status->Width(), 1);
    // No text was given for this panel, so whatever the label shows was put there by its sbrTime
    // style.
    EXPECT_FALSE(time->label()->text().isEmpty());
    status->setToolTipText(QStringLiteral("подсказка"));
    EXPECT_EQ(panels.Item(QStringLiteral("Status"))->ToolTipText(), QStringLiteral("подсказка"));
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    Panel *clicked = nullptr;
    QObject::connect(&bar, &StatusBar::PanelClick, [&](Panel *p) { clicked = p; });
    // Left is in twips from the bar's edge and the mouse wants pixels; 5 more pixels keep the
    // click clear of the border between panels.
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(Twips::toPixelsX(command->Left()) + 5, 5));
    EXPECT_EQ(clicked, command);
}

// A panel's picture is drawn at its left edge and its text after it, without any themed look;
// clearing the picture gives the room back to the text.
TEST(ControlsTest, StatusBarPanelDrawsItsPictureBeforeItsText)
{
    StatusBar bar(nullptr, QStringLiteral("StatusBar1"));
    bar.resize(300, Twips::toPixelsY(270));
    Panel *panel = bar.Panels().Add(0, {}, QStringLiteral("Отправлено писем: 1"));
    panel->setWidth(Twips::fromPixelsX(300));
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // Grabs the label anew on each call and counts the pixels that are exactly red, so dark text
    // and its smoothed edges add nothing.
    const auto redPixels = [&] {
        const QImage face = panel->label()->grab().toImage();
        int red = 0;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x)
                red += face.pixelColor(x, y) == QColor(Qt::red);
        return red;
    };
    EXPECT_EQ(redPixels(), 0);
    QPixmap red(16, 16);
    red.fill(Qt::red);
    panel->setPicture(Picture(red));
    // The whole swatch would give 16 × 16 = 256 red pixels; the low bar leaves room for a picture
    // that is partly cut off by the panel.
    EXPECT_GT(redPixels(), 60) << "the picture is drawn";
    EXPECT_GE(panel->label()->indent(), 16) << "the text after it";
    panel->setPicture(Picture());
    EXPECT_EQ(redPixels(), 0);
    // -1 is QLabel's own default indent, so clearing the picture must put back that value and not
    // 0.
    EXPECT_EQ(panel->label()->indent(), -1);
}

TEST(ControlsTest, ProgressBarRefusesValuesOutsideItsRange)
{
    ProgressBar bar(nullptr, QStringLiteral("ProgressBar1"));
    bar.setMax(200);
    bar.setValue(50);
    // The lower-case value() is the Qt bar's own position, not the VB Value: 50 of 200 is a
    // quarter and reads 2500, which fits an inner scale of 10000.
    EXPECT_EQ(bar.value(), 2500);
    EXPECT_EQ(vbErrorOf([&] { bar.setValue(201); }), 380);
    // A Min above the current Max of 200 is refused like a value past the end, and neither refusal
    // disturbs the Value of 50.
    EXPECT_EQ(vbErrorOf([&] { bar.setMin(300); }), 380);
    EXPECT_EQ(bar.Value(), 50);
}

TEST(ControlsTest, TreeViewNodesByKeyAndRelationship)
{
    TreeView tree(nullptr, QStringLiteral("TreeView1"));
    // Watches the model's signals during every change below and aborts on the first inconsistency,
    // so it has to be made before any node is added.
    QAbstractItemModelTester tester(tree.treeModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto &nodes = tree.Nodes();
    Node *root = nodes.Add(nullptr, NodeCollection::tvwLast, QStringLiteral("root"), QStringLiteral("C:"));
    // The relative may be a node or its key. The children of root grow as b; then a, b; then a, b,
    // c; then first, a, b, c, because tvwFirst goes to the head of the siblings and not just
    // before b.
    Node *b = nodes.Add(root, NodeCollection::tvwChild, QStringLiteral("b"), QStringLiteral("Проекты"));
    nodes.Add(QStringLiteral("b"), NodeCollection::tvwPrevious, QStringLiteral("a"), QStringLiteral("Архив"));
    nodes.Add(b, NodeCollection::tvwNext, QStringLiteral("c"), QStringLiteral("Почта"));
    nodes.Add(b, NodeCollection::tvwFirst, QStringLiteral("first"), QStringLiteral("Первый"));
    Node *deep = nodes.Add(b, NodeCollection::tvwChild, QStringLiteral("deep"), QStringLiteral("2004"));
    deep->setTag(QStringLiteral("work 7"));
    QStringList order;
    // Next() stays among siblings and ends in null, so deep, a child of b, does not turn up in the
    // list.
    for (Node *n = root->Child(); n; n = n->Next())
        order << n->Key();
    EXPECT_EQ(order, (QStringList{QStringLiteral("first"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // The path is built from the texts of the nodes, not from their keys.
    EXPECT_EQ(deep->FullPath(), QStringLiteral("C:\\Проекты\\2004"));
    EXPECT_EQ(nodes.Item(QStringLiteral("deep"))->Tag().toString(), QStringLiteral("work 7"));
    EXPECT_EQ(b->LastSibling()->Key(), QStringLiteral("c"));
    EXPECT_EQ(vbErrorOf([&] { nodes.Add(root, NodeCollection::tvwChild, QStringLiteral("a")); }), 35602);
    // A key that reads as a number is refused with 35603, an error of its own, apart from the one
    // for a duplicate.
    EXPECT_EQ(vbErrorOf([&] { nodes.Add(root, NodeCollection::tvwChild, QStringLiteral("5")); }), 35603);
    EXPECT_EQ(vbErrorOf([&] { nodes.Item(QStringLiteral("zzz")); }), 35601);
    // Removing a node takes its subtree and its keys with it.
    nodes.Remove(QStringLiteral("b"));
    EXPECT_EQ(nodes.Find(QStringLiteral("deep")), nullptr);
    // Of six nodes b and its child deep are gone, which leaves four. Indexes close up behind them,
    // so the last node answers to 4.
    EXPECT_EQ(nodes.Count(), 4);
    EXPECT_EQ(nodes.Item(4)->Index(), 4);

    tree.resize(300, 200);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    Node *clicked = nullptr;
    QObject::connect(&tree, &TreeView::NodeClick, [&](Node *n) { clicked = n; });
    // A child of a collapsed node has an empty visualRect, and the click below would miss it.
    root->setExpanded(true);
    Node *a = nodes.Item(QStringLiteral("a"));
    const QRect r = tree.visualRect(tree.treeModel()->indexOf(a));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_EQ(clicked, a);
    EXPECT_EQ(tree.SelectedItem(), a);
    // visualRect counts from the viewport while HitTest counts from the corner of the tree itself,
    // in twips, so the point is moved across the frame before it is converted.
    const QPoint inA = tree.viewport()->mapTo(&tree, r.center());
    EXPECT_EQ(tree.HitTest(Twips::fromPixelsX(inA.x()), Twips::fromPixelsY(inA.y())), a);
}

TEST(ControlsTest, ImageComboTabsAndSSTab)
{
    ImageList images;
    images.Add(QStringLiteral("Disk"), swatch(Qt::gray));
    ImageCombo combo(nullptr, QStringLiteral("ImageCombo1"));
    combo.setImageList(&images);
    combo.ComboItems().Add(0, QStringLiteral("C"), QStringLiteral("C:\\"), QStringLiteral("Disk"));
    combo.ComboItems().Add(0, QStringLiteral("D"), QStringLiteral("D:\\"), QStringLiteral("Disk"), {}, 1);
    combo.setSelectedItem(combo.ComboItems().Item(QStringLiteral("D")));
    EXPECT_EQ(combo.SelectedItem()->Key(), QStringLiteral("D"));
    EXPECT_TRUE(combo.ComboItems().Item(2)->Selected());
    EXPECT_FALSE(combo.itemIcon(0).isNull());

    TabStrip tabs(nullptr, QStringLiteral("TabStrip1"));
    tabs.Tabs().Add(0, QStringLiteral("general"), QStringLiteral("Общие"));
    tabs.Tabs().Add(0, QStringLiteral("view"), QStringLiteral("Вид"));
    int refuse = 1, clicks = 0;
    // The handler refuses by writing a nonzero value through the reference. The first try
    // therefore leaves general selected, as it was after the tabs were added, and raises no Click.
    QObject::connect(&tabs, &TabStrip::BeforeClick, [&](int &cancel) { cancel = refuse; });
    QObject::connect(&tabs, &TabStrip::Click, [&] { ++clicks; });
    tabs.setSelectedItem(tabs.Tabs().Item(QStringLiteral("view")));
    EXPECT_EQ(tabs.SelectedItem()->Key(), QStringLiteral("general"));
    refuse = 0;
    tabs.setSelectedItem(tabs.Tabs().Item(QStringLiteral("view")));
    EXPECT_EQ(tabs.SelectedItem()->Key(), QStringLiteral("view"));
    // Only the selection that went through is counted, not the refused one.
    EXPECT_EQ(clicks, 1);

    SSTab sstab(nullptr, QStringLiteral("SSTab1"), -1, 3);
    int previous = -1;
    QObject::connect(&sstab, &SSTab::Click, [&](int p) { previous = p; });
    sstab.setTabCaption(2, QStringLiteral("Архиваторы"));
    // Tabs count from 0, and Click carries the tab being left, not the one just reached; starting
    // previous at -1 shows that the handler ran.
    sstab.setTab(2);
    EXPECT_EQ(previous, 0);
    EXPECT_EQ(sstab.TabCaption(2), QStringLiteral("Архиваторы"));
    // Made with new because the page owns it and deletes it along with itself.
    auto *inPage = new Label(sstab.page(2), QStringLiteral("Label1"));
    EXPECT_EQ(inPage->parentWidget(), sstab.page(2));
}

TEST(ControlsTest, TimerFiresAtItsIntervalAndStopsAtZero)
{
    Timer timer(nullptr, QStringLiteral("Timer1"));
    QSignalSpy ticks(&timer, &Timer::Tick);
    timer.setInterval(10);
    // The wait ends as soon as a tick comes, so 2000 ms is just the limit for a slow machine.
    EXPECT_TRUE(ticks.wait(2000));
    // Zero stops the timer as in VB, whereas a plain QTimer with interval 0 would fire on each
    // pass of the event loop.
    timer.setInterval(0);
    ticks.clear();
    EXPECT_FALSE(ticks.wait(50));
    timer.setInterval(10);
    // A valid interval does not make the timer run while Enabled is off.
    timer.setEnabled(false);
    EXPECT_FALSE(ticks.wait(50));
}

TEST(ControlsTest, UpDownStepsWrapsAndKeepsItsBuddy)
{
    TextBox buddy(nullptr, QStringLiteral("Text1"));
    UpDown updown(nullptr, QStringLiteral("UpDown1"));
    // setMin and setMax only store the bounds and leave Value alone, so it would still be 0, below
    // Min, without the setValue that follows them.
    updown.setMin(1);
    updown.setMax(3);
    updown.setValue(1);
    updown.setBuddyControl(&buddy);
    // Wrap is off by default, so the three steps go 1 to 2, 2 to 3, and then stay held at 3.
    updown.StepUp();
    updown.StepUp();
    updown.StepUp();
    EXPECT_EQ(updown.Value(), 3);
    updown.setWrap(true);
    // With Wrap on, a step past Max lands on Min, and the buddy follows because SyncBuddy is on by
    // default. StepDown then goes from 1 round to 3.
    updown.StepUp();
    EXPECT_EQ(updown.Value(), 1);
    EXPECT_EQ(buddy.Text(), QStringLiteral("1"));
    updown.StepDown();
    EXPECT_EQ(updown.Value(), 3);
    EXPECT_EQ(vbErrorOf([&] { updown.setValue(9); }), 380);
}

TEST(ControlsTest, LoadPicturePictureBoxAndAnimation)
{
    const QString png = TestEnv::home() + QStringLiteral("/red.png");
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png));
    // The copy is there because replace changes a string in place, and png has to keep its Unix
    // form.
    const QString winPng = QStringLiteral("C:") + QString(png).replace(QLatin1Char('/'), QLatin1Char('\\'));
    const Picture picture = LoadPicture(winPng);
    EXPECT_EQ(picture.type(), Picture::vbPicTypeBitmap);
    EXPECT_EQ(picture.size(), QSize(8, 4));
    // An empty name means no picture and is not an error.
    EXPECT_TRUE(LoadPicture({}).isNull());
    // A file that is not there gives 53; one that is there but does not decode gives
    // errInvalidPicture.
    EXPECT_EQ(vbErrorOf([&] { LoadPicture(winPng + QStringLiteral(".missing")); }), 53);
    TestEnv::writeFile(QStringLiteral("bad.bmp"), "not a picture");
    const QString winBad = QStringLiteral("C:") + QString(TestEnv::home() + QStringLiteral("/bad.bmp")).replace(QLatin1Char('/'), QLatin1Char('\\'));
    EXPECT_EQ(vbErrorOf([&] { LoadPicture(winBad); }), errInvalidPicture);

    PictureBox box(nullptr, QStringLiteral("Picture1"));
    box.resize(20, 20);
    box.setBackColor(RGB(255, 255, 255));
    // Painted at 10, 10, the 8 × 4 picture covers columns 10 to 17 and rows 10 to 13, so pixel 12,
    // 12 is red and 2, 2 keeps the back colour.
    box.PaintPicture(picture, Twips::fromPixelsX(10), Twips::fromPixelsY(10));
    const QImage shown = box.Image().pixmap().toImage();
    EXPECT_EQ(shown.pixelColor(12, 12), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::white));
    // Clearing fills with BackColor, so the painted spot turns white again.
    box.Cls();
    EXPECT_EQ(box.Image().pixmap().toImage().pixelColor(12, 12), QColor(Qt::white));
    // With AutoSize already on, setting the picture shrinks the box from 20 × 20 to the picture's
    // size.
    box.setAutoSize(true);
    box.setPicture(picture);
    EXPECT_EQ(box.size(), QSize(8, 4));

    Animation anim(nullptr, QStringLiteral("Animation1"));
    EXPECT_EQ(vbErrorOf([&] { anim.Open(winBad); }), errInvalidPicture);
    EXPECT_FALSE(anim.isPlaying());
}

TEST(ControlsTest, PlainControlsRaiseTheirEvents)
{
    QWidget window;
    // The two share a name and differ by index, as in a VB control array. The window owns them, as
    // it does the other controls made with new here.
    auto *option1 = new OptionButton(&window, QStringLiteral("Options"), 1);
    auto *option2 = new OptionButton(&window, QStringLiteral("Options"), 2);
    int clicks = 0;
    QObject::connect(option2, &OptionButton::Click, [&] { ++clicks; });
    option1->setValue(true);
    option2->setValue(true);
    EXPECT_FALSE(option1->Value());
    EXPECT_EQ(clicks, 1);  // selecting from code fires Click, as VB does

    auto *check = new CheckBox(&window, QStringLiteral("Check1"));
    QSignalSpy checkClicks(check, &CheckBox::Click);
    // Each change of state raises one Click, so going to checked and then to grayed makes two.
    check->setValue(CheckBox::vbChecked);
    check->setValue(CheckBox::vbGrayed);
    EXPECT_EQ(check->Value(), CheckBox::vbGrayed);
    EXPECT_EQ(checkClicks.count(), 2);

    auto *text = new TextBox(&window, QStringLiteral("Text1"));
    QList<int> keys;
    // KeyPress passes the code by reference, and a handler that sets it to 0 swallows the key: the
    // 1 is recorded in keys but never reaches the text.
    QObject::connect(text, &TextBox::KeyPress, [&](int &ascii) {
        keys << ascii;
        if (ascii == '1')
            ascii = 0;
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("a1b"));
    EXPECT_EQ(text->Text(), QStringLiteral("ab"));
    EXPECT_EQ(keys, (QList<int>{'a', '1', 'b'}));
    // SelStart counts from 0, so start 1 and length 1 in "ab" select the b.
    text->setSelStart(1);
    text->setSelLength(1);
    EXPECT_EQ(text->SelText(), QStringLiteral("b"));

    auto *combo = new ComboBox(&window, QStringLiteral("Combo1"), -1, 2);
    combo->AddItem(QStringLiteral("один"));
    combo->AddItem(QStringLiteral("два"));
    // List positions count from 0 as well, so 1 is the second item, and its number is found again
    // through ListIndex.
    combo->setItemData(1, 77);
    combo->setListIndex(1);
    EXPECT_EQ(combo->Text(), QStringLiteral("два"));
    EXPECT_EQ(combo->ItemData(combo->ListIndex()), 77);

    auto *ok = new CommandButton(&window, QStringLiteral("cmdOK"));
    auto *cancel = new CommandButton(&window, QStringLiteral("cmdCancel"));
    ok->setDefaultButton(true);
    cancel->setCancel(true);
    QSignalSpy okClicks(ok, &CommandButton::Click), cancelClicks(cancel, &CommandButton::Click);
    window.activateWindow();
    // The key goes to the window and not to a button, so the window has to pass Escape on to the
    // button marked Cancel and leave the default one alone.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(cancelClicks.count(), 1);
    EXPECT_EQ(okClicks.count(), 0);
}

TEST(ControlsTest, CommonDialogGoesThroughTheBoxLayer)
{
    Boxes::FileDialogAnswer answer;
    answer.cancelled = false;
    answer.fileName = QStringLiteral("C:\\home\\user\\отчёт.txt");
    answer.filterIndex = 2;
    // The answer has to be queued before ShowOpen asks for it, as no user is there to close a real
    // dialog.
    TestEnv::boxes().answerFile(answer, QStringLiteral("Открыть"));
    CommonDialog dlg;
    dlg.DialogTitle = QStringLiteral("Открыть файл");
    dlg.Filter = QStringLiteral("Текст|*.txt|Все|*.*");
    dlg.ShowOpen();
    EXPECT_EQ(dlg.FileName, answer.fileName);
    EXPECT_EQ(dlg.FileTitle, QStringLiteral("отчёт.txt"));
    EXPECT_EQ(dlg.FilterIndex, 2);

    // An answer left at its defaults counts as cancelled, which is why the first one had to clear
    // that flag. CancelError turns the cancel into an error.
    TestEnv::boxes().answerFile(Boxes::FileDialogAnswer{}, QStringLiteral("Сохранить"));
    dlg.DialogTitle = QStringLiteral("Сохранить");
    dlg.CancelError = true;
    EXPECT_EQ(vbErrorOf([&] { dlg.ShowSave(); }), cdlCancel);
    EXPECT_EQ(dlg.FileName, answer.fileName);  // a cancelled dialog changes nothing
}

TEST(ControlsTest, VbKeyCodesBothWays)
{
    // The modifiers are part of the input because the keypad has codes of its own: 5 is 53 on the
    // main row and 101 on the keypad. Enter gives 13 in both places, and an unknown key gives 0.
    struct Case {
        int qt;
        Qt::KeyboardModifiers mods;
        int vb;
    } cases[] = {
        {Qt::Key_A, {}, 65}, {Qt::Key_Z, {}, 90}, {Qt::Key_5, {}, 53}, {Qt::Key_5, Qt::KeypadModifier, 101},
        {Qt::Key_Return, {}, 13}, {Qt::Key_Enter, Qt::KeypadModifier, 13}, {Qt::Key_Escape, {}, 27},
        {Qt::Key_Delete, {}, 46}, {Qt::Key_F12, {}, 123}, {Qt::Key_Minus, Qt::KeypadModifier, 109},
        {Qt::Key_PageDown, {}, 34}, {0x0424, {}, 'A'} /* Ф sits on A */, {Qt::Key_unknown, {}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vbKeyCode(c.qt, c.mods), c.vb) << c.qt;
    bool keypad = false;
    EXPECT_EQ(qtKey(107, &keypad), int(Qt::Key_Plus));
    EXPECT_TRUE(keypad);
    // The flag is still true from the call before, so this one also shows that qtKey clears it for
    // an ordinary key.
    EXPECT_EQ(qtKey(70, &keypad), int(Qt::Key_F));
    EXPECT_FALSE(keypad);
    // Shift is 1, Ctrl 2 and Alt 4, so Shift with Alt makes 5, and 6 turns back into Ctrl with
    // Alt.
    EXPECT_EQ(shiftState(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(modifiers(6), Qt::ControlModifier | Qt::AltModifier);
}

TEST(ControlsTest, ScreenPointerAndWindowLock)
{
    EXPECT_GT(Screen::Width(), 0);
    EXPECT_DOUBLE_EQ(Screen::TwipsPerPixelX(), Twips::perPixelX());
    Screen::setMousePointer(11);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Zero takes the override away altogether instead of putting an arrow on top, so no cursor is
    // left on Qt's stack.
    Screen::setMousePointer(0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QWidget a, b;
    LockWindowUpdate(&a);
    EXPECT_FALSE(a.updatesEnabled());
    LockWindowUpdate(&b);  // one window at a time
    EXPECT_TRUE(a.updatesEnabled());
    // Null names no window; it releases the one that holds the lock, here b.
    LockWindowUpdate(nullptr);
    EXPECT_TRUE(b.updatesEnabled());
}
