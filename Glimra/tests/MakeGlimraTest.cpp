#include "Glimra/GlimraDraw.h"
#include "Glimra/MakeGlimra.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/OleColor.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/UpDown.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QHeaderView>
#include <QToolButton>
#include <QTreeView>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each test chooses the visual style through the setting; the window is white so that what a
// painter leaves unpainted is easy to tell.
class Themed : public ::testing::Test {
protected:
    void SetUp() override
    {
        style(true);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, Qt::white);
        window.setPalette(pal);
        window.resize(400, 300);
    }
    void TearDown() override { qunsetenv("TOVREL_VISUAL_STYLE"); }
    static void style(bool on) { qputenv("TOVREL_VISUAL_STYLE", on ? "on" : "off"); }
    static QImage shot(QWidget *w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // What the screen shows of the widget once the paints asked for are done.
    static QImage onScreen(QWidget *w)
    {
        QApplication::processEvents();
        const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
        return w->screen()->grabWindow(w->window()->winId(), at.x(), at.y(), w->width(), w->height()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    static QPixmap solid(int w, int h, const QColor &c)
    {
        QPixmap p(w, h);
        p.fill(c);
        return p;
    }
    QWidget window;
};

TEST_F(Themed, WithoutAVisualStyleNoControlIsTouched)
{
    style(false);
    auto *button = new Forms::CommandButton(&window, QStringLiteral("Command1"));
    button->setCaption(QStringLiteral("Пуск"));
    button->setGeometry(10, 10, 90, 30);
    auto *frame = new Forms::Frame(&window, QStringLiteral("Frame1"));
    frame->setCaption(QStringLiteral("Рамка"));
    frame->setGeometry(10, 50, 150, 60);
    auto *progress = new Forms::ProgressBar(&window, QStringLiteral("ProgressBar1"));
    progress->setGeometry(10, 120, 150, 20);
    progress->setValue(40);
    auto *status = new Forms::StatusBar(&window, QStringLiteral("StatusBar1"));
    status->setGeometry(0, 270, 400, 24);
    status->Panels().Add(0, QStringLiteral("a"), QStringLiteral("Готово"));
    auto *tabs = new Forms::SSTab(&window, QStringLiteral("SSTab1"));
    tabs->setGeometry(200, 10, 180, 120);
    auto *list = new Forms::ListView(&window, QStringLiteral("ListView1"));
    list->setGeometry(200, 140, 180, 100);
    auto *bar = new Forms::Toolbar(&window, QStringLiteral("Toolbar1"));
    auto *upDown = new Forms::UpDown(&window, QStringLiteral("UpDown1"));
    window.show();
    const QList<QWidget *> all{button, frame, progress, status, tabs, list, bar, upDown};
    QList<QImage> before;
    for (QWidget *w : all)
        before << shot(w);

    MakeGlimra &g = MakeGlimra::instance();
    g.MakeXPButton(button);
    g.MakeXPButtonEx(button, MakeGlimra::TopLeft, MakeGlimra::BottomRight, nullptr);
    g.MakeXPFrame(frame);
    g.MakeXPProgressbar(progress);
    g.MakeXPStatusBar(status);
    g.MakeXPSStab(tabs);
    g.MakeXPListview(list);
    g.MakeXPToolbar(bar);
    g.MakeXPUpDown(upDown);
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_FALSE(g.isRegistered(all[i])) << i;
        EXPECT_EQ(shot(all[i]), before[i]) << i;
    }
}

TEST_F(Themed, OnlyTheThreeButtonKindsAreTakenAsButtons)
{
    auto *label = new Forms::Label(&window, QStringLiteral("Label1"));
    auto *frame = new Forms::Frame(&window, QStringLiteral("Frame1"));
    auto *check = new Forms::CheckBox(&window, QStringLiteral("Check1"));
    auto *option = new Forms::OptionButton(&window, QStringLiteral("Option1"));
    MakeGlimra &g = MakeGlimra::instance();
    g.MakeXPButton(label);
    g.MakeXPButton(frame);
    g.MakeXPButton(check);
    g.MakeXPButtonEx(option);
    g.MakeXPButton(nullptr);
    EXPECT_FALSE(g.isRegistered(label));
    EXPECT_FALSE(g.isRegistered(frame));
    EXPECT_EQ(g.kindOf(check), QStringLiteral("Button"));
    EXPECT_EQ(g.kindOf(option), QStringLiteral("Button"));
    EXPECT_EQ(option->property("ImageAlign").toInt(), 0);
    EXPECT_EQ(option->property("TextAlign").toInt(), 0);
}

// The picture of a themed button stands where its image alignment puts it (button 100 by 40,
// picture 16 by 16); the stand-in picture box is hidden.
TEST_F(Themed, ButtonPictureFollowsItsAlignment)
{
    struct Case {
        int align;
        QPoint topLeft;
    } cases[] = {
        {MakeGlimra::TopLeft, {5, 5}},
        {MakeGlimra::TopRight, {79, 5}},
        {MakeGlimra::MiddleCenter, {42, 12}},
        {MakeGlimra::BottomLeft, {5, 19}},
        {MakeGlimra::BottomRight, {79, 19}},
        {MakeGlimra::vbDefaultAlign, {42, 12}},
    };
    for (const Case &c : cases) {
        QWidget form;
        auto *button = new Forms::CommandButton(&form, QStringLiteral("Command1"));
        button->setGeometry(0, 0, 100, 40);
        auto *box = new Forms::PictureBox(&form, QStringLiteral("Picture1"));
        box->setPicture(Forms::Picture(solid(16, 16, Qt::red)));
        form.show();
        MakeGlimra::instance().MakeXPButtonEx(button, c.align, MakeGlimra::MiddleLeft, box);
        EXPECT_TRUE(box->isHidden());
        const QImage img = shot(button);
        const QPoint p = c.topLeft;
        EXPECT_EQ(img.pixelColor(p), QColor(Qt::red)) << c.align;
        EXPECT_EQ(img.pixelColor(p + QPoint(15, 15)), QColor(Qt::red)) << c.align;
        EXPECT_NE(img.pixelColor(p - QPoint(1, 1)), QColor(Qt::red)) << c.align;
        EXPECT_NE(img.pixelColor(p + QPoint(16, 16)), QColor(Qt::red)) << c.align;
    }
}

// A caption alignment of the table places the caption by it; one outside the table leaves the
// caption where it was measured: at the caption area's top left, on one line.
TEST_F(Themed, ButtonCaptionFollowsItsAlignment)
{
    const auto inkTopLeft = [](const QImage &img) {
        QPoint first(img.width(), img.height());
        for (int y = 1; y < img.height() - 1; ++y)
            for (int x = 3; x < img.width() - 3; ++x)
                if (img.pixelColor(x, y) == GlimraDraw::Look::text) {
                    first.setX(std::min(first.x(), x));
                    first.setY(std::min(first.y(), y));
                }
        return first;
    };
    QPoint at[3];
    const int aligns[3] = {MakeGlimra::TopLeft, MakeGlimra::BottomLeft, 3};
    for (int i = 0; i < 3; ++i) {
        QWidget form;
        auto *button = new Forms::CommandButton(&form, QStringLiteral("Command1"));
        button->setGeometry(0, 0, 120, 60);
        button->setCaption(QStringLiteral("ЖЖЖ"));
        form.show();
        MakeGlimra::instance().MakeXPButtonEx(button, 0, aligns[i]);
        at[i] = inkTopLeft(shot(button));
        ASSERT_LT(at[i].y(), 60) << aligns[i];
    }
    EXPECT_GT(at[1].y(), at[0].y() + 10);           // bottom below top
    EXPECT_EQ(at[2].y(), at[0].y() - 5);            // measured: at the top, not 5 below it
    EXPECT_EQ(at[2].x(), at[0].x() - 5);            // and at the left edge, not 5 right of it
}

// A button of the ordinary height with a picture and a caption in their default places: the
// picture stands left of the caption, not over it.
TEST_F(Themed, ALowButtonShowsItsPictureBesideItsCaption)
{
    QWidget form;
    auto *button = new Forms::CommandButton(&form, QStringLiteral("cmdHelp"));
    button->setGeometry(0, 0, 80, 25);
    button->setCaption(QStringLiteral("Справка"));
    button->setIcon(QIcon(solid(16, 16, Qt::red)));
    form.show();
    MakeGlimra::instance().MakeXPButton(button);
    const QImage img = shot(button);
    QRect red, ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (img.pixelColor(x, y) == QColor(Qt::red))
                red |= QRect(x, y, 1, 1);
            else if (img.pixelColor(x, y) == GlimraDraw::Look::text && x > 3 && x < 76 && y > 3 && y < 21)
                ink |= QRect(x, y, 1, 1);
        }
    ASSERT_EQ(red.size(), QSize(16, 16));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.left(), red.right()) << "caption ink from x " << ink.left() << ", picture " << red.left() << ".." << red.right();
    EXPECT_LE(ink.right(), 76);
}

TEST_F(Themed, ButtonStatesAndStyleSwitchedOff)
{
    auto *button = new Forms::CommandButton(&window, QStringLiteral("Command1"));
    button->setGeometry(0, 0, 90, 30);
    auto *twin = new Forms::CommandButton(&window, QStringLiteral("Command2"));
    twin->setGeometry(0, 40, 90, 30);
    window.show();
    const QImage own = shot(twin);
    MakeGlimra::instance().MakeXPButton(button);
    const QImage normal = shot(button);
    EXPECT_NE(normal, own);
    EXPECT_EQ(normal.pixelColor(45, 0), GlimraDraw::Look::border);  // the themed face's edge

    // Hot: the pointer over the button gives the hot rim.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(button->property("Hot").toInt(), 1);
    const QImage hot = shot(button);
    EXPECT_NE(hot, normal);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->property("Hot").isValid());
    EXPECT_EQ(shot(button), normal);

    // Disabled: the caption is greyed, not drawn in the window's colour.
    button->setCaption(QStringLiteral("ЖЖЖЖ"));
    button->setEnabled(false);
    const QImage disabled = shot(button);
    bool grey = false;
    for (int x = 0; x < disabled.width() && !grey; ++x)
        for (int y = 0; y < disabled.height() && !grey; ++y)
            grey = disabled.pixelColor(x, y) == GlimraDraw::Look::disabledText;
    EXPECT_TRUE(grey);

    // The style switched off: the button paints itself again.
    button->setCaption({});
    button->setEnabled(true);
    style(false);
    EXPECT_EQ(shot(button), own);
}

TEST_F(Themed, FrameCaptionInterruptsTheBoxLine)
{
    auto *frame = new Forms::Frame(&window, QStringLiteral("Frame1"));
    frame->setCaption(QStringLiteral("Параметры"));
    frame->setGeometry(10, 10, 200, 80);
    window.show();
    MakeGlimra::instance().MakeXPFrame(frame);
    EXPECT_EQ(MakeGlimra::instance().kindOf(frame), QStringLiteral("Frame"));
    const QImage img = shot(frame);
    const double size = frame->font().pointSizeF();
    const int top = int(std::nearbyint(size * 0.5 * 2540 / 1440));
    const int width = QFontMetrics(frame->font()).boundingRect(frame->Caption()).width();
    const QColor white(Qt::white);
    EXPECT_NE(img.pixelColor(5, top), white);                // the line left of the caption
    EXPECT_EQ(img.pixelColor(9, top), white);                // 2 pixels of gap before it
    EXPECT_EQ(img.pixelColor(10 + width + 1, top), white);   // and after it
    EXPECT_NE(img.pixelColor(10 + width + 8, top), white);   // the line goes on
    EXPECT_NE(img.pixelColor(0, 40), white);                 // the box's left side
}

TEST_F(Themed, ProgressFillFollowsValue)
{
    struct Case {
        double min, max, value;
        bool vertical;
        QPoint filled;    // a point that shows the fill, or (-1, -1) for none
        QPoint empty;
    } cases[] = {
        {0, 100, 50, false, {50, 10}, {150, 10}},
        {0, 100, 0, false, {-1, -1}, {10, 10}},
        {0, 100, 100, false, {196, 10}, {198, 10}},
        {0, 100, 50, true, {10, 150}, {10, 50}},
    };
    for (const Case &c : cases) {
        QWidget form;
        auto *bar = new Forms::ProgressBar(&form, QStringLiteral("ProgressBar1"));
        bar->setMax(c.max);
        bar->setValue(c.value);
        bar->setMin(c.min);
        bar->setScrolling(1);
        if (c.vertical) {
            bar->setOrientation(Qt::Vertical);
            bar->setGeometry(0, 0, 20, 200);
        } else {
            bar->setGeometry(0, 0, 200, 20);
        }
        form.show();
        MakeGlimra::instance().MakeXPProgressbar(bar);
        const QImage img = shot(bar);
        if (c.filled.x() >= 0)
            EXPECT_EQ(img.pixelColor(c.filled), GlimraDraw::Look::chunk) << c.value;
        EXPECT_NE(img.pixelColor(c.empty), GlimraDraw::Look::chunk) << c.value;
    }
}

// A progress bar asks for its trough by "Appearance" 0 (flat, also when unset); a
// three-dimensional one shows only its container's colour around the fill.
TEST_F(Themed, ProgressTroughOnlyForAFlatBar)
{
    const QColor white(Qt::white);
    for (const QVariant &appearance : {QVariant(), QVariant(0), QVariant(1)}) {
        auto *bar = new Forms::ProgressBar(&window, QStringLiteral("ProgressBar1"));
        if (appearance.isValid())
            bar->setProperty("Appearance", appearance);
        bar->setGeometry(0, 0, 200, 20);
        bar->setValue(50);
        window.show();
        MakeGlimra::instance().MakeXPProgressbar(bar);
        const QImage img = shot(bar);
        const bool trough = appearance.toInt() == 0;
        EXPECT_EQ(img.pixelColor(0, 10) != white, trough) << appearance.toInt();
        EXPECT_EQ(img.pixelColor(150, 10) != white, trough) << appearance.toInt();
        EXPECT_EQ(img.pixelColor(50, 10), GlimraDraw::Look::chunk) << appearance.toInt();
        delete bar;
    }
}

TEST_F(Themed, StatusBarDrawsSeparatorsBetweenPanelsOnly)
{
    auto separators = [](const QImage &img) {
        int runs = 0;
        bool in = false;
        const int y = img.height() / 2;
        for (int x = 0; x < img.width() - 16; ++x) {
            const bool line = img.pixelColor(x, y) == GlimraDraw::Look::statusLine;
            runs += line && !in;
            in = line;
        }
        return runs;
    };
    auto *bar = new Forms::StatusBar(&window, QStringLiteral("StatusBar1"));
    bar->setGeometry(0, 0, 400, 24);
    for (int i = 0; i < 3; ++i)
        bar->Panels().Add(0, {}, QStringLiteral("П%1").arg(i))->setWidth(1500);
    window.show();
    MakeGlimra::instance().MakeXPStatusBar(bar);
    EXPECT_EQ(separators(shot(bar)), 2);
    bar->setStyle(Forms::StatusBar::sbrSimple);
    bar->setSimpleText(QStringLiteral("Готово"));
    EXPECT_EQ(separators(shot(bar)), 0);
    // The texts are the painter's: the panels' own labels draw nothing over them.
    EXPECT_EQ(MakeGlimra::instance().kindOf(bar->Panels().Item(1)->label()), QStringLiteral("StatusText"));
}

// The pointer moved to a point of a widget through its window, as a user moves it.
void moveTo(QWidget *w, QPoint at)
{
    QTest::mouseMove(w->window()->windowHandle(), w->mapTo(w->window(), at));
    QApplication::processEvents();
}

// The middle row of the strip of Qt's tab bar, whose height the themed strip keeps.
int stripRow(const QTabWidget *tabs) { return tabs->tabBar()->geometry().center().y(); }

// The tab under the pointer is drawn hot (its top edge coloured), never the current tab, and
// only while the pointer is over a tab of the strip.
TEST_F(Themed, TabUnderThePointerIsHotUnlessCurrent)
{
    auto *tabs = new Forms::SSTab(&window, QStringLiteral("SSTab1"), -1, 3);
    for (int i = 0; i < 3; ++i)
        tabs->setTabCaption(i, QStringLiteral("Вкладка %1").arg(i));
    tabs->setProperty("TabsPerRow", 4);
    tabs->setGeometry(0, 0, 400, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    MakeGlimra::instance().MakeXPSStab(tabs);
    const int y = stripRow(tabs);
    const auto hotEdge = [&](int slot) { return shot(tabs).pixelColor(slot * 100 + 50, 3) == GlimraDraw::Look::tabHot; };
    moveTo(tabs, QPoint(150, y));
    EXPECT_TRUE(hotEdge(1));
    moveTo(tabs, QPoint(250, y));
    EXPECT_FALSE(hotEdge(1));
    EXPECT_TRUE(hotEdge(2));
    moveTo(tabs, QPoint(50, y));  // the current tab is never hot
    EXPECT_FALSE(hotEdge(0));
    EXPECT_FALSE(hotEdge(1));
    moveTo(tabs, QPoint(150, y));
    moveTo(tabs, QPoint(350, y));  // right of the last tab: off the strip
    EXPECT_FALSE(hotEdge(1));
    moveTo(tabs, QPoint(150, y));
    moveTo(tabs, QPoint(150, 150));  // down into the page
    EXPECT_FALSE(hotEdge(1));
}

// Tabs stand where the dialog's properties put them, and a click where a tab is drawn makes it
// current: equal slots by tab index over TabsPerRow (a hidden tab leaves its slot empty, tabs
// beyond TabsPerRow lie right of the dialog), or in property-page style each tab as wide as its
// caption, one after the other; tabs above or below the pages.
TEST_F(Themed, TabsAreDrawnAndClickedInTheirSlots)
{
    const QStringList captions = {QStringLiteral("Адрес"), QStringLiteral("Сохранить как"), QStringLiteral("Проекты"),
                                  QStringLiteral("Пачки")};
    struct Case {
        const char *name;
        int tabs, perRow, style, hidden;
        QTabWidget::TabPosition position;
        int clickX;           // a click at this x of the strip...
        int current;          // ...leaves this tab current
        int borderX;          // the tab border colour stands at this x of the strip
    } cases[] = {
        {"equal slots", 3, 3, 0, -1, QTabWidget::North, 300, 2, 133},
        {"two slots over a wide row", 2, 2, 0, -1, QTabWidget::North, 210, 1, 200},
        {"a hidden tab leaves its slot empty", 3, 3, 0, 1, QTabWidget::North, 200, 0, 267},
        {"tabs beyond TabsPerRow lie right of the dialog", 4, 2, 0, -1, QTabWidget::North, 390, 1, 200},
        {"tabs below the pages", 3, 3, 0, -1, QTabWidget::South, 150, 1, 133},
        {"property-page style", 3, 3, 1, -1, QTabWidget::North, -1, 1, -1},
        {"property-page style skips a hidden tab", 3, 3, 1, 0, QTabWidget::North, -1, 1, -1},
    };
    for (const Case &c : cases) {
        auto *tabs = new Forms::SSTab(&window, QStringLiteral("SSTab1"), -1, c.tabs);
        for (int i = 0; i < c.tabs; ++i)
            tabs->setTabCaption(i, captions[i]);
        tabs->setTabPosition(c.position);
        tabs->setProperty("TabsPerRow", c.perRow);
        tabs->setProperty("Style", c.style);
        if (c.hidden >= 0)
            tabs->setTabVisible(c.hidden, false);
        tabs->setGeometry(0, 0, 400, 200);
        tabs->show();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        MakeGlimra::instance().MakeXPSStab(tabs);
        tabs->setTab(c.hidden == 0 ? 2 : 0);
        QApplication::processEvents();
        const int y = stripRow(tabs);
        int clickX = c.clickX, borderX = c.borderX;
        if (c.style == 1) {
            // Tab 0 ends 5 pixels right of its caption (which begins 12 in); the next visible
            // tab begins one free pixel further, and its caption 10 pixels in.
            const QFontMetrics fm(tabs->font());
            const int firstRight = c.hidden == 0 ? 0 : 12 + fm.size(Qt::TextShowMnemonic, captions[0]).width() + 5;
            borderX = firstRight + (c.hidden == 0 ? 0 : 1);
            clickX = borderX + 10 + fm.size(Qt::TextShowMnemonic, captions[1]).width() + 3;
        }
        EXPECT_EQ(shot(tabs).pixelColor(borderX, y), GlimraDraw::Look::tabBorder) << c.name;
        if (c.hidden > 0)
            EXPECT_EQ(shot(tabs).pixelColor(c.hidden * 400 / c.perRow + 50, y), QColor(Qt::white)) << c.name;
        UserInput::click(tabs, QPoint(clickX, y));
        EXPECT_EQ(tabs->Tab(), c.current) << c.name;
        if (c.position == QTabWidget::South) {
            // Each tab's lower half mirrors its upper half: the current one ends on the bottom row
            // with its coloured edge, the others two rows higher.
            const QImage img = shot(tabs);
            EXPECT_EQ(img.pixelColor(150, tabs->height() - 1), GlimraDraw::Look::tabSelected) << c.name;
            EXPECT_EQ(img.pixelColor(300, tabs->height() - 3), GlimraDraw::Look::tabBorder) << c.name;
            EXPECT_EQ(img.pixelColor(300, tabs->height() - 1), QColor(Qt::white)) << c.name;
        }
        delete tabs;
    }
}

// Keys step from tab to tab in the drawn order, over a hidden tab.
TEST_F(Themed, KeysStepOverAHiddenTab)
{
    auto *tabs = new Forms::SSTab(&window, QStringLiteral("SSTab1"), -1, 3);
    tabs->setTabVisible(1, false);
    tabs->setGeometry(0, 0, 400, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    MakeGlimra::instance().MakeXPSStab(tabs);
    window.activateWindow();
    tabs->tabBar()->setFocus();
    UserInput::key(Qt::Key_Right);
    EXPECT_EQ(tabs->Tab(), 2);
    UserInput::key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->Tab(), 0);
    UserInput::key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->Tab(), 2);
}

// The first tab starts on the dialog's left edge, tabs above or below the pages.
TEST_F(Themed, TheFirstCurrentTabKeepsItsLeftEdge)
{
    for (const auto position : {QTabWidget::North, QTabWidget::South}) {
        auto *tabs = new Forms::SSTab(&window, QStringLiteral("SSTab1"), -1, 3);
        tabs->setTabPosition(position);
        tabs->setGeometry(0, 0, 280, 140);
        tabs->show();
        window.show();
        MakeGlimra::instance().MakeXPSStab(tabs);
        EXPECT_EQ(shot(tabs).pixelColor(0, stripRow(tabs)), GlimraDraw::Look::tabBorder) << int(position);
        delete tabs;
    }
}

TEST_F(Themed, TransparentPictureShowsTheContainerThroughItsBackColour)
{
    for (bool themed : {false, true}) {
        style(themed);
        QWidget form;
        QPalette pal = form.palette();
        pal.setColor(QPalette::Window, QColor(0, 160, 0));
        form.setPalette(pal);
        auto *box = new Forms::PictureBox(&form, QStringLiteral("Picture1"));
        box->setBorderStyle(0);
        box->setGeometry(0, 0, 20, 20);
        box->setBackColor(Forms::RGB(255, 0, 255));
        QPixmap bitmap = solid(20, 20, QColor(255, 0, 255));
        {
            QPainter p(&bitmap);
            p.fillRect(5, 5, 10, 10, Qt::blue);
        }
        box->setPicture(Forms::Picture(bitmap));
        form.show();
        MakeGlimra::instance().MakeTransparentPicture(box);
        ASSERT_EQ(box->Picture().type(), Forms::Picture::vbPicTypeIcon);
        const QImage icon = box->Picture().pixmap().toImage();
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
        EXPECT_EQ(icon.pixelColor(10, 10), QColor(Qt::blue));
        const Forms::Picture converted = box->Picture();
        MakeGlimra::instance().MakeTransparentPicture(box);  // an icon is not converted again
        EXPECT_TRUE(box->Picture() == converted);
        const QImage shown = shot(box);
        EXPECT_EQ(shown.pixelColor(1, 1), QColor(0, 160, 0)) << themed;
        EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::blue)) << themed;
        // What is no picture box fails, and the caller gets the error.
        auto *label = new Forms::Label(&form, QStringLiteral("Label1"));
        for (const auto &[control, number] : {std::pair<QWidget *, int>{label, 438}, std::pair<QWidget *, int>{nullptr, 91}}) {
            try {
                MakeGlimra::instance().MakeTransparentPicture(control);
                ADD_FAILURE() << "no error for " << number;
            } catch (const Vb::VbError &e) {
                EXPECT_EQ(e.number(), number);
            }
        }
    }
}

TEST_F(Themed, OtherKindsAreRegisteredAndPainted)
{
    auto *list = new Forms::ListView(&window, QStringLiteral("ListView1"));
    list->setGeometry(0, 0, 200, 100);
    list->setView(Forms::ListView::lvwReport);
    list->ColumnHeaders().Add(0, {}, QStringLiteral("Имя"));
    auto *bar = new Forms::Toolbar(&window, QStringLiteral("Toolbar1"));
    bar->Buttons().Add(0, QStringLiteral("k"), QStringLiteral("Кнопка"));
    auto *upDown = new Forms::UpDown(&window, QStringLiteral("UpDown1"));
    upDown->setGeometry(250, 0, 20, 40);
    window.show();
    const QImage listBefore = shot(list), barBefore = shot(bar), upBefore = shot(upDown);
    MakeGlimra &g = MakeGlimra::instance();
    g.MakeXPListview(list);
    g.MakeXPToolbar(bar);
    g.MakeXPUpDown(upDown);
    EXPECT_EQ(g.kindOf(list), QStringLiteral("Listview"));
    EXPECT_EQ(g.kindOf(bar), QStringLiteral("Toolbar"));
    EXPECT_EQ(g.kindOf(upDown), QStringLiteral("UpDown"));
    EXPECT_NE(shot(list), listBefore);
    EXPECT_NE(shot(bar), barBefore);
    EXPECT_NE(shot(upDown), upBefore);
    EXPECT_EQ(shot(list).pixelColor(0, 50), GlimraDraw::Look::listBorder);
}

// What lies under a control: the tab page's body, through a frame to what lies under the frame,
// or the colour and the picture of a picture box.
TEST_F(Themed, BackgroundUnderAControlIsWhatItsContainerShows)
{
    auto under = [](QWidget *control) {
        QImage img(control->size(), QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        GlimraDraw::FillParentBackground(p, control);
        p.end();
        return img;
    };
    auto *tabs = new Forms::SSTab(&window, QStringLiteral("SSTab1"));
    tabs->setGeometry(0, 0, 200, 150);
    auto *onPage = new Forms::CommandButton(tabs->page(0), QStringLiteral("Command1"));
    onPage->setGeometry(5, 5, 40, 20);
    auto *pageFrame = new Forms::Frame(tabs->page(0), QStringLiteral("Frame1"));
    pageFrame->setGeometry(50, 5, 100, 80);
    auto *inPageFrame = new Forms::CommandButton(pageFrame, QStringLiteral("Command2"));
    inPageFrame->setGeometry(10, 20, 40, 20);
    auto *frame = new Forms::Frame(&window, QStringLiteral("Frame2"));
    QPalette red = frame->palette();
    red.setColor(QPalette::Window, Qt::red);
    frame->setPalette(red);
    frame->setAutoFillBackground(true);
    frame->setGeometry(210, 0, 150, 80);
    auto *inFrame = new Forms::CommandButton(frame, QStringLiteral("Command3"));
    inFrame->setGeometry(10, 20, 40, 20);
    auto *box = new Forms::PictureBox(&window, QStringLiteral("Picture1"));
    box->setGeometry(210, 100, 60, 60);
    QPixmap picture = solid(60, 60, Qt::yellow);
    {
        QPainter p(&picture);
        p.fillRect(20, 20, 10, 10, Qt::blue);
    }
    box->setPicture(Forms::Picture(picture));
    auto *inBox = new Forms::CommandButton(box, QStringLiteral("Command4"));
    inBox->setGeometry(20, 20, 30, 30);
    window.show();

    const QColor body = under(onPage).pixelColor(0, 0);
    EXPECT_LT(std::abs(body.red() - GlimraDraw::Look::tabBody.red()), 12);
    EXPECT_NE(body, QColor(Qt::white));
    EXPECT_LT(std::abs(under(inPageFrame).pixelColor(0, 0).blue() - GlimraDraw::Look::tabBody.blue()), 12);
    EXPECT_EQ(under(inFrame).pixelColor(5, 5), QColor(Qt::white));  // the window's colour, not the frame's
    const QImage inPicture = under(inBox);
    EXPECT_EQ(inPicture.pixelColor(5, 5), QColor(Qt::blue));   // the piece of the picture under it
    EXPECT_EQ(inPicture.pixelColor(15, 15), QColor(Qt::yellow));

    // Without a visual style a tab page has no body to show: nothing is painted.
    style(false);
    EXPECT_EQ(under(onPage).pixelColor(0, 0), QColor(Qt::black));
}

// The two arrows of an up-down control are parted by one row in the container's colour: row
// H / 2 - 1 of an even height H, row (H + 1) / 2 - 1 of an odd one.
TEST_F(Themed, UpDownArrowsArePartedByOneRow)
{
    const QColor white(Qt::white);
    for (const int height : {16, 17, 40}) {
        auto *upDown = new Forms::UpDown(&window, QStringLiteral("UpDown1"));
        upDown->setGeometry(0, 0, 16, height);
        window.show();
        MakeGlimra::instance().MakeXPUpDown(upDown);
        const QImage img = shot(upDown);
        const int gap = (height % 2 == 0 ? height : height + 1) / 2 - 1;
        for (int y = 0; y < height; ++y)
            EXPECT_EQ(img.pixelColor(8, y) == white, y == gap) << height << " row " << y;
        delete upDown;
    }
}

// The pointer over an up-down control: the first move tracks it, the second shows the half under
// it hot, and a paint that no move asks for none; a press shows the half pressed until the second move, from which on the hot look is
// shown over it; after the release the hot look comes back with the moves, the pointer staying.
TEST_F(Themed, TheHotHalfFollowsTheSecondMoveAlsoOverAPressedArrow)
{
    auto *upDown = new Forms::UpDown(&window, QStringLiteral("UpDown1"));
    upDown->setGeometry(10, 10, 20, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    MakeGlimra::instance().MakeXPUpDown(upDown);
    QToolButton *up = nullptr;
    for (QToolButton *a : upDown->findChildren<QToolButton *>())
        if (a->arrowType() == Qt::UpArrow)
            up = a;
    ASSERT_TRUE(up);
    QApplication::processEvents();
    const QImage normal = onScreen(up);
    const QPoint at(up->width() / 2, up->height() / 2), near = at + QPoint(1, 0);
    QTest::mouseMove(up, at);
    EXPECT_EQ(onScreen(up), normal);  // the first move only tracks the pointer
    QTest::mouseMove(up, near);
    const QImage hot = onScreen(up);
    EXPECT_NE(hot, normal);
    // A paint of its own (the value stepped, a part uncovered) shows no half hot.
    up->repaint();
    EXPECT_EQ(onScreen(up), normal);
    QTest::mouseMove(up, at);
    EXPECT_EQ(onScreen(up), hot);
    QTest::mousePress(up, Qt::LeftButton, Qt::NoModifier, at);
    const QImage pressed = onScreen(up);
    EXPECT_NE(pressed, normal);
    EXPECT_NE(pressed, hot);
    QTest::mouseMove(up, near);
    EXPECT_EQ(onScreen(up), pressed);
    QTest::mouseMove(up, at);
    EXPECT_EQ(onScreen(up), hot);  // hot over the pressed arrow
    QTest::mouseRelease(up, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(onScreen(up), normal);
    // (The test's first move after a release may not reach the arrow: a third one is made.)
    for (const QPoint &p : {near, at, near})
        QTest::mouseMove(up, p);
    EXPECT_EQ(onScreen(up), hot);  // back without the pointer leaving the control
}

// Under a control on a tab page lies exactly the piece of the body that the dialog draws around
// it, with the tabs above or below the pages.
TEST_F(Themed, TabPageBodyUnderAControlMatchesTheDialog)
{
    window.resize(400, 500);
    for (const auto position : {QTabWidget::North, QTabWidget::South}) {
        auto *tabs = new Forms::SSTab(&window, QStringLiteral("SSTab1"));
        tabs->setTabPosition(position);
        tabs->setGeometry(0, 0, 300, 480);
        auto *onPage = new Forms::CommandButton(tabs->page(0), QStringLiteral("Command1"));
        onPage->setGeometry(5, 5, 40, 400);
        window.show();
        tabs->show();
        MakeGlimra::instance().MakeXPSStab(tabs);
        QImage under(onPage->size(), QImage::Format_RGB32);
        under.fill(Qt::black);
        {
            QPainter p(&under);
            GlimraDraw::FillParentBackground(p, onPage);
        }
        const QImage dialog = shot(tabs);
        for (const int y : {0, 200, 399}) {
            const QPoint at = onPage->mapTo(tabs, QPoint(0, y));
            EXPECT_EQ(under.pixelColor(0, y), dialog.pixelColor(tabs->width() - 3, at.y())) << int(position) << " y " << y;
        }
        delete tabs;
    }
}

TEST_F(Themed, HotAndPressedLooksFollowThePointer)
{
    auto *upDown = new Forms::UpDown(&window, QStringLiteral("UpDown1"));
    upDown->setGeometry(0, 0, 20, 40);
    auto *bar = new Forms::Toolbar(&window, QStringLiteral("Toolbar1"));
    bar->setGeometry(0, 50, 300, 30);
    bar->Buttons().Add(0, QStringLiteral("open"), QStringLiteral("Открыть"));
    auto *list = new Forms::ListView(&window, QStringLiteral("ListView1"));
    list->setGeometry(0, 100, 300, 100);
    list->setView(Forms::ListView::lvwReport);
    list->ColumnHeaders().Add(0, {}, QStringLiteral("Имя"), 1500);
    list->ColumnHeaders().Add(0, {}, QStringLiteral("Размер"), 1500);
    window.show();
    MakeGlimra &g = MakeGlimra::instance();
    g.MakeXPUpDown(upDown);
    g.MakeXPToolbar(bar);
    g.MakeXPListview(list);
    auto send = [](QWidget *w, QEvent::Type type, QPointF at = {2, 2}) {
        if (type == QEvent::Enter || type == QEvent::Leave) {
            QEvent e(type);
            QApplication::sendEvent(w, &e);
            return;
        }
        const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, w->mapToGlobal(at), b, type == QEvent::MouseButtonPress ? b : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };

    // Up-down: the arrow held down is drawn pressed until it is released.
    auto *up = upDown->findChildren<QToolButton *>().first();
    const QImage upNormal = shot(up);
    send(up, QEvent::MouseButtonPress);
    EXPECT_EQ(upDown->property("UPushed").toInt(), 1);
    EXPECT_NE(shot(up), upNormal);
    send(up, QEvent::MouseButtonRelease);
    EXPECT_EQ(upDown->property("UPushed").toInt(), 0);  // written with 0 as a press ends

    // Toolbar: the button under the pointer is hot; leaving it clears the look.
    QToolButton *button = nullptr;
    for (QToolButton *b : bar->findChildren<QToolButton *>())
        if (b->text() == QStringLiteral("Открыть"))
            button = b;
    ASSERT_TRUE(button);
    EXPECT_EQ(g.kindOf(button), QStringLiteral("ToolbarButton"));
    const QImage buttonNormal = shot(button);
    send(button, QEvent::Enter);
    EXPECT_NE(shot(button), buttonNormal);
    send(button, QEvent::Leave);
    EXPECT_EQ(shot(button), buttonNormal);

    // Column header: the column under the pointer is hot (1-based), none after leaving.
    QHeaderView *header = list->reportView()->header();
    const int second = header->sectionViewportPosition(1) + 10;
    send(header->viewport(), QEvent::MouseMove, QPointF(second, 5));
    EXPECT_EQ(header->property("hHotNumber").toInt(), 2);
    send(header->viewport(), QEvent::Leave);
    EXPECT_EQ(header->property("hHotNumber").toInt(), 0);

    // The pointer exactly on a column's edge (between two columns, at the header's left edge or
    // at the last column's right edge) lies inside no column: the recorded hot column stays.
    const int last = header->sectionViewportPosition(1) + header->sectionSize(1);
    struct Place { int x; int expected; };
    for (const Place &c : {Place{5, 1}, Place{header->sectionViewportPosition(1), 1}, Place{second, 2},
                           Place{header->sectionViewportPosition(1), 2}, Place{last, 2},
                           Place{last + 5, 0}, Place{second, 2}, Place{0, 2}}) {
        send(header->viewport(), QEvent::MouseMove, QPointF(c.x, 5));
        EXPECT_EQ(header->property("hHotNumber").toInt(), c.expected) << "x " << c.x;
    }
}

// The drop-down button's menu opened from its arrow: while it shows, the arrow is drawn pressed
// and the button part hot; once it closes the button is no longer drawn so.
TEST_F(Themed, DropDownArrowShowsPressedWhileItsMenuIsOpen)
{
    auto *bar = new Forms::Toolbar(&window, QStringLiteral("Toolbar1"));
    bar->setGeometry(0, 0, 300, 40);
    Forms::Button *drop = bar->Buttons().Add(0, QStringLiteral("send"), QStringLiteral("Отправить"),
                                            Forms::Button::tbrDropdown);
    drop->ButtonMenus().Add(0, QStringLiteral("later"), QStringLiteral("Отправить позже"));
    window.show();
    MakeGlimra::instance().MakeXPToolbar(bar);
    QToolButton *button = nullptr;
    for (QToolButton *b : bar->findChildren<QToolButton *>())
        if (b->text() == QStringLiteral("Отправить"))
            button = b;
    ASSERT_TRUE(button);
    ASSERT_GT(button->width(), 30);
    const QRect part(0, 0, button->width() - 14, button->height());
    const QRect arrow(button->width() - 14, 0, 14, button->height());
    const QImage normal = shot(button);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    const QImage hot = shot(button);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    ASSERT_NE(hot.copy(part), normal.copy(part));

    QImage open;
    bool menuShown = false;
    QTimer::singleShot(100, [&] {
        menuShown = !UserInput::popupCaptions().isEmpty();
        open = shot(button);
        UserInput::closePopups();
    });
    UserInput::click(button, QPoint(button->width() - 5, button->height() / 2));
    ASSERT_TRUE(menuShown);
    EXPECT_EQ(open.copy(part), hot.copy(part));
    EXPECT_NE(open.copy(arrow), hot.copy(arrow));
    EXPECT_NE(open.copy(arrow), normal.copy(arrow));
    EXPECT_NE(shot(button).copy(arrow), open.copy(arrow));
}

// A default button held down keeps its face (a button of the toolbar looks pressed only by its
// value); with the captions beside the images a caption stands at the button's right.
TEST_F(Themed, AHeldButtonKeepsItsFaceAndACaptionBesideStandsRight)
{
    Forms::ImageList images;
    images.Add(QStringLiteral("open"), Forms::Picture(solid(16, 16, Qt::blue), Forms::Picture::vbPicTypeIcon));
    auto *bar = new Forms::Toolbar(&window, QStringLiteral("Toolbar1"));
    bar->setGeometry(0, 0, 380, 40);
    bar->setImageList(&images);
    bar->setTextAlignment(1);
    Forms::Button *open = bar->Buttons().Add(0, QStringLiteral("open"), QStringLiteral("Ок"), Forms::Button::tbrDefault,
                                             QStringLiteral("open"));
    open->setWidth(3000);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    MakeGlimra::instance().MakeXPToolbar(bar);
    QApplication::processEvents();
    auto *button = qobject_cast<QToolButton *>(open->widget());
    ASSERT_TRUE(button);
    ASSERT_GT(button->width(), 150);
    QTest::mouseMove(&window, QPoint(390, 290));  // the pointer away from the button
    QApplication::processEvents();
    ASSERT_FALSE(button->property("Hot").toBool());
    const QImage normal = shot(button);
    // The caption's dark pixels lie in the right part of the button, none just after the image.
    int leftmost = button->width();
    for (int y = 0; y < normal.height(); ++y)
        for (int x = 22; x < normal.width(); ++x) {
            const QColor c = normal.pixelColor(x, y);
            if (c.red() < 90 && c.green() < 90 && c.blue() < 90)
                leftmost = std::min(leftmost, x);
        }
    EXPECT_GT(leftmost, button->width() / 2) << leftmost;
    EXPECT_LT(leftmost, button->width());

    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, button->height() / 2));
    QApplication::processEvents();
    ASSERT_TRUE(button->isDown());
    EXPECT_EQ(shot(button), normal);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, button->height() / 2));
}

// A window of every themed kind closed while it is shown: the events its controls still get
// while they are destroyed find them no longer of their classes and draw nothing (the
// sanitizer build fails on a cast to a class the widget has already left).
TEST_F(Themed, ControlsDestroyedWhileShownAreNotDrawnOnTheWay)
{
    auto *w = new QWidget;
    w->resize(400, 300);
    auto *button = new Forms::CommandButton(w, QStringLiteral("Command1"));
    auto *frame = new Forms::Frame(w, QStringLiteral("Frame1"));
    auto *progress = new Forms::ProgressBar(w, QStringLiteral("ProgressBar1"));
    auto *tabs = new Forms::SSTab(w, QStringLiteral("SSTab1"), -1, 3);
    tabs->setGeometry(200, 10, 180, 120);
    auto *list = new Forms::ListView(w, QStringLiteral("ListView1"));
    list->setView(Forms::ListView::lvwReport);
    list->ColumnHeaders().Add(0, {}, QStringLiteral("Имя"));
    auto *bar = new Forms::Toolbar(w, QStringLiteral("Toolbar1"));
    bar->Buttons().Add(0, QStringLiteral("k"), QStringLiteral("Кнопка"));
    auto *upDown = new Forms::UpDown(w, QStringLiteral("UpDown1"));
    MakeGlimra &g = MakeGlimra::instance();
    g.MakeXPButton(button);
    g.MakeXPFrame(frame);
    g.MakeXPProgressbar(progress);
    g.MakeXPSStab(tabs);
    g.MakeXPListview(list);
    g.MakeXPToolbar(bar);
    g.MakeXPUpDown(upDown);
    w->show();
    QApplication::processEvents();
    ASSERT_TRUE(g.isRegistered(bar));
    delete w;
    QApplication::processEvents();
}

TEST(GlimraHelpers, ColoursAndPackedPositions)
{
    EXPECT_EQ(GlimraDraw::TranslateColor(0x00FF0000), QColor(0, 0, 255));
    EXPECT_EQ(GlimraDraw::TranslateColor(0x8000000F), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(GlimraDraw::LoWord(20 * 65536 + 5), 5);
    EXPECT_EQ(GlimraDraw::HiWord(20 * 65536 + 5), 20);
    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixelColor(0, 0, QColor(192, 192, 192));
    img.setPixelColor(1, 0, QColor(1, 2, 3));
    const QImage masked = GlimraDraw::MaskedImage(img, QColor(192, 192, 192));
    EXPECT_EQ(qAlpha(masked.pixel(0, 0)), 0);
    EXPECT_EQ(masked.pixelColor(1, 0), QColor(1, 2, 3));
}

} // namespace

namespace {

// The themed border follows the list's BorderStyle and Appearance.
TEST_F(Themed, TheListBorderFollowsItsStyleAndAppearance)
{
    struct Case {
        int border, appearance;
        bool outline;       // the one-pixel outline in the border colour
        bool litTopLeft;    // the outer ring white at the top left (a bump)
        bool darkTopLeft;   // the outer ring dark at the top left, white at the bottom right (sunken)
    } cases[] = {
        {0, 0, false, false, false},
        {1, 0, true, false, false},
        {1, 1, false, true, false},
        {0, 1, false, false, true},
    };
    for (const Case &c : cases) {
        auto *list = new Forms::ListView(&window, QStringLiteral("ListView1"));
        list->setGeometry(0, 0, 200, 100);
        list->setView(Forms::ListView::lvwReport);
        list->setProperty("BorderStyle", c.border);
        list->setProperty("Appearance", c.appearance);
        window.show();
        MakeGlimra::instance().MakeXPListview(list);
        const QImage view = shot(list->reportView());
        const QColor corner = view.pixelColor(0, 0), far = view.pixelColor(view.width() - 1, view.height() - 1);
        EXPECT_EQ(corner == GlimraDraw::Look::listBorder && far == GlimraDraw::Look::listBorder, c.outline) << c.border << c.appearance;
        EXPECT_EQ(corner == QColor(Qt::white) && far == GlimraDraw::Look::listBorder, c.litTopLeft) << c.border << c.appearance;
        EXPECT_EQ(corner == GlimraDraw::Look::listBorder && far == QColor(Qt::white), c.darkTopLeft) << c.border << c.appearance;
        delete list;
    }
}

// A column's icon stands by its caption as the column's alignment puts it.
TEST_F(Themed, TheColumnIconStandsWhereTheAlignmentPutsTheCaption)
{
    auto *icons = new Forms::ImageList(QStringLiteral("ImageList1"), &window);
    icons->Add(QStringLiteral("red"), Forms::Picture(solid(16, 16, Qt::red)));
    struct Case {
        int alignment;
        const char *name;
    } cases[] = {{0, "left"}, {1, "right"}, {2, "centre"}};
    for (const Case &c : cases) {
        auto *list = new Forms::ListView(&window, QStringLiteral("ListView1"));
        list->setGeometry(0, 0, 300, 100);
        list->setView(Forms::ListView::lvwReport);
        list->setColumnHeaderIcons(icons);
        list->ColumnHeaders().Add(0, {}, QStringLiteral("Имя"), 3000, c.alignment, QStringLiteral("red"));
        window.show();
        MakeGlimra::instance().MakeXPListview(list);
        QHeaderView *header = list->reportView()->header();
        const QImage shown = shot(header->viewport());
        int firstRed = -1;
        for (int x = 0; x < shown.width() && firstRed < 0; ++x)
            for (int y = 0; y < shown.height(); ++y)
                if (shown.pixelColor(x, y) == QColor(Qt::red)) {
                    firstRed = x;
                    break;
                }
        const int w = header->sectionSize(0);
        const int tw = header->fontMetrics().horizontalAdvance(QStringLiteral("Имя"));
        const int expected = c.alignment == 0 ? 3 : c.alignment == 1 ? w - 6 - tw - 16 : (w - 6 - 16 - tw) / 2;
        EXPECT_NEAR(firstRed - header->sectionViewportPosition(0), expected, 1) << c.name;
        delete list;
    }
}

} // namespace
