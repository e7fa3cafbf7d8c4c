/*
 * Checks on real widgets that list views given to Mirvane are painted through an item painter, and
 * that they are tied to the containers they stand in. The ItemPainter fixture builds a shown
 * report view with one item and registers it last. Its tests then change the list's state, grab
 * the viewport into an image and compare single pixels at places worked out from visualRect. Other
 * tests call MirvaneDraw directly, for the error box and for the shortening of labels. The
 * registry is shared by the Mirvane objects of a thread, so the fixture releases its window after
 * each test.
 */
#include "Glimra/GlimraDraw.h"
#include "Mirvane/Mirvane.h"
#include "Mirvane/MirvaneDraw.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/ListViewModel.h"
#include "Platform/Forms/OleColor.h"
#include "Platform/Forms/PlainControls.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// One registry is led through its whole life, so each step expects the state the one before it
// left. The window holds a and b, the frame holds c.
TEST(MirvaneRegistry, ContainersAreHookedOnceAndReleasedWithTheirListViews)
{
    // Declared before the Mirvane objects and therefore destroyed after them; as the parent it
    // also deletes the widgets made below.
    QWidget window;
    auto *frame = new Forms::Frame(&window, QStringLiteral("Frame1"));
    auto *a = new Forms::ListView(&window, QStringLiteral("ListView1"));
    auto *b = new Forms::ListView(&window, QStringLiteral("ListView2"));
    auto *c = new Forms::ListView(frame, QStringLiteral("ListView3"));
    auto *label = new Forms::Label(&window, QStringLiteral("Label1"));
    Mirvane m;
    m.AddListview(a);
    m.AddListview(a);  // a second registration does nothing
    m.AddListview(b);
    m.AddListview(c);
    // Neither a control that is no list view nor a null pointer may be registered or raise the
    // container count.
    m.AddListview(label);
    m.AddListview(nullptr);
    EXPECT_TRUE(m.isRegistered(a) && m.isRegistered(b) && m.isRegistered(c));
    EXPECT_FALSE(m.isRegistered(label));
    EXPECT_TRUE(m.isHooked(&window));
    EXPECT_TRUE(m.isHooked(frame));
    // Three list views but two containers: a and b share the window, c has the frame.
    EXPECT_EQ(m.containerCount(), 2);
    EXPECT_TRUE(bool(a->itemPainter()));

    // Another object of the same thread sees the same registry.
    Mirvane other;
    EXPECT_TRUE(other.isRegistered(c));

    // One list view back to its own drawing; its container stays hooked.
    m.SetLvwStandard(b);
    EXPECT_FALSE(m.isRegistered(b));
    EXPECT_FALSE(bool(b->itemPainter()));
    EXPECT_TRUE(m.isHooked(&window));
    m.SetLvwStandard(b);  // not registered: nothing

    m.UnSubClassContainer(&window);
    EXPECT_FALSE(m.isRegistered(a));
    EXPECT_FALSE(bool(a->itemPainter()));
    EXPECT_TRUE(m.isRegistered(c));  // another container's list view stays
    m.UnSubClassContainer(&window);  // the second call finds nothing
    EXPECT_EQ(m.containerCount(), 1);

    // Registered again after the release: hooked anew.
    m.AddListview(a);
    EXPECT_TRUE(m.isRegistered(a));
    // The frame was never released, so hooking the window anew brings the count from 1 back to 2.
    EXPECT_EQ(m.containerCount(), 2);

    // A container destroyed while hooked drops out with its list views.
    delete frame;
    // The frame takes its child c with it, so c must not be touched from here on.
    EXPECT_EQ(m.containerCount(), 1);
    m.UnSubClassContainer(&window);
    EXPECT_EQ(m.containerCount(), 0);
}

// A report view with one item whose small icon is a 32-bit icon: an opaque blue square at
// (2, 2)..(5, 5) and a half-transparent red square at (10, 10)..(13, 13).
class ItemPainter : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the list exists, so the style does not depend on the environment the tests
        // are started from.
        qputenv("TOVREL_VISUAL_STYLE", "off");
        QImage icon(16, 16, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels. The fill also leaves (8, 8) transparent between the
        // two squares, which the tests use to see what lies behind the icon.
        icon.fill(Qt::transparent);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                icon.setPixelColor(2 + x, 2 + y, QColor(0, 0, 255));
                icon.setPixelColor(10 + x, 10 + y, QColor(255, 0, 0, 128));
            }
        images.Add(0, QStringLiteral("file"), Forms::Picture(QPixmap::fromImage(icon), Forms::Picture::vbPicTypeIcon));
        list = new Forms::ListView(&window, QStringLiteral("ListView1"));
        list->setGeometry(0, 0, 300, 120);
        list->setView(Forms::ListView::lvwReport);
        list->setSmallIcons(&images);
        // White ground and black text are what the pixel checks count on: dark() finds the text
        // and nothing of the ground.
        list->setBackColor(Forms::RGB(255, 255, 255));
        list->setForeColor(0);
        list->ColumnHeaders().Add(0, {}, QStringLiteral("Имя"), 2250);
        list->ColumnHeaders().Add(0, {}, QStringLiteral("Размер"), 1500);
        // The last argument is the key of the picture added above. The large icon stays unset
        // here; the icon view tests give the item one themselves.
        item = list->ListItems().Add(0, QStringLiteral("k1"), QStringLiteral("Отчёт"), {}, QStringLiteral("file"));
        item->setSubItems(1, QStringLiteral("12 КБ"));
        window.show();
        // Lets the window be shown and laid out before visualRect is asked for positions.
        QApplication::processEvents();
        mirvane.AddListview(list);
    }
    void TearDown() override
    {
        // Releases the list while the window still lives. A test that has released it already is
        // no problem, since a second call finds nothing.
        mirvane.UnSubClassContainer(&window);
        // The check box test leaves the variable at its last case, "on"; removing it keeps that
        // from reaching later tests.
        qunsetenv("TOVREL_VISUAL_STYLE");
    }
    // Counts in the coordinates of the report view's viewport. Tests that switch to another view
    // must ask that view for the rectangle instead.
    QRect cell(int column) const { return list->reportView()->visualRect(list->model()->indexOf(item, column)); }
    // grab() paints the viewport at the time of the call, so a property set just before already
    // shows. RGB32 makes the pixels opaque and comparable with plain colours. Positions from
    // cell() fit the image directly at a device pixel ratio of 1.
    QImage shot() const { return list->reportView()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The icon's top left corner in the viewport: at the top of its cell.
    QPoint iconAt(int checkColumn = 0) const
    {
        const QRect r = cell(0);
        return {r.left() + checkColumn, r.top()};
    }
    static bool near(const QColor &a, const QColor &b)
    {
        // Allows 4 steps in each channel: (4, 4, 251) is still near (0, 0, 255), while a single
        // channel 5 off is not.
        return std::abs(a.red() - b.red()) <= 4 && std::abs(a.green() - b.green()) <= 4 && std::abs(a.blue() - b.blue()) <= 4;
    }
    // All three channels must be low, so neither the blue square (0, 0, 255) nor the green picture
    // (0, 160, 0) passes for text.
    static bool dark(const QColor &c) { return c.red() < 110 && c.green() < 110 && c.blue() < 110; }
    static bool anyDark(const QImage &img, const QRect &r)
    {
        // QRect::right() and bottom() are the last pixels inside, hence <=. The rectangle must lie
        // within the image: outside it pixelColor gives an invalid colour whose channels read 0,
        // which dark() would take for text.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (dark(img.pixelColor(x, y)))
                    return true;
        return false;
    }

    QWidget window;
    Forms::ImageList images;
    Forms::ListView *list = nullptr;
    Forms::ListItem *item = nullptr;
    Mirvane mirvane;
};

TEST_F(ItemPainter, DrawsTheIconWithItsAlphaAndTheTextsBesideIt)
{
    const QImage img = shot();
    const QPoint icon = iconAt();
    // (3, 3) lies inside the opaque blue square, so the colour must come through exactly.
    EXPECT_EQ(img.pixelColor(icon + QPoint(3, 3)), QColor(0, 0, 255));
    // Alpha 128 of 255 leaves about half of the white: green and blue end near 127 while red stays
    // 255. The bounds 100 and 160 leave room for rounding.
    const QColor half = img.pixelColor(icon + QPoint(11, 11));  // red at half strength over white
    EXPECT_EQ(half.red(), 255);
    EXPECT_GT(half.green(), 100);
    EXPECT_LT(half.green(), 160);
    EXPECT_EQ(img.pixelColor(icon + QPoint(8, 8)), QColor(Qt::white));  // transparent: the ground
    // Skips the 16 pixels of the icon and a gap of 3, where the label's text begins.
    const QRect label = cell(0).adjusted(16 + 3, 0, 0, 0);
    EXPECT_TRUE(anyDark(img, label));
    EXPECT_TRUE(anyDark(img, cell(1).adjusted(3, 0, 0, 0)));
    // No text may run into the icon's own 16 pixels; the blue and the pale red of the icon are not
    // dark.
    EXPECT_FALSE(anyDark(img, QRect(cell(0).left(), cell(0).top(), 16, cell(0).height())));
}

// Goes through three states of a selected row: list focused, focus elsewhere with the selection
// hidden, and focus elsewhere with it shown.
TEST_F(ItemPainter, SelectionFollowsFocusAndHideSelection)
{
    // Exists to take the focus away. It starts at y = 130, below the list's 120 pixels, so it
    // covers nothing that is measured.
    auto *other = new Forms::TextBox(&window, QStringLiteral("Text1"));
    other->setGeometry(0, 130, 100, 20);
    other->show();
    item->setSelected(true);
    list->setFullRowSelect(true);
    const QColor inactive = Forms::oleColor(0x8000000B);
    // One pixel past the icon, inside the gap before the text at 19, so no letter can fall on it.
    // The point in the second column sits near its right end, past the short text.
    const QPoint fillPoint(cell(0).left() + 16 + 1, cell(0).center().y());
    const QPoint subPoint(cell(1).right() - 2, cell(1).center().y());

    // Focused: the highlight colour under label and sub-items.
    list->reportView()->setFocus();
    QApplication::processEvents();
    // Without the focus the colours below would be those of another state, so the test stops here
    // instead of comparing them.
    ASSERT_TRUE(list->HasFocus());
    QImage img = shot();
    // (the view's own focus frame may tint the row slightly)
    EXPECT_TRUE(near(img.pixelColor(fillPoint), Forms::oleColor(Forms::vbHighlight)));
    EXPECT_TRUE(near(img.pixelColor(subPoint), Forms::oleColor(Forms::vbHighlight)));

    other->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(list->HasFocus());
    list->setHideSelection(true);
    img = shot();
    EXPECT_EQ(img.pixelColor(fillPoint), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(subPoint), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(iconAt() + QPoint(3, 3)), QColor(0, 0, 255));  // the selection hidden: not blended

    // Only this property changes between the two shots, so the inactive colour and the blended
    // icon are due to it alone.
    list->setHideSelection(false);
    img = shot();
    EXPECT_EQ(img.pixelColor(fillPoint).rgb(), inactive.rgb());
    EXPECT_EQ(img.pixelColor(subPoint).rgb(), inactive.rgb());
    const QColor blended = img.pixelColor(iconAt() + QPoint(3, 3));
    EXPECT_NE(blended, QColor(0, 0, 255));  // blended with the highlight colour
    EXPECT_TRUE(anyDark(img, cell(0).adjusted(16 + 3, 0, 0, 0)));  // text in COLOR_WINDOWTEXT
}

TEST_F(ItemPainter, ABackgroundPictureShowsThroughUnlessTheLabelsAreOpaque)
{
    // As large as the list and of one colour, so the tiling shows the same green wherever a tile
    // begins.
    QPixmap green(300, 120);
    green.fill(QColor(0, 160, 0));
    list->setPictureAlignment(Forms::ListView::lvwTile);
    list->setPicture(Forms::Picture(green, Forms::Picture::vbPicTypeBitmap));
    const QColor picture(0, 160, 0);
    const QPoint behindIcon = iconAt() + QPoint(8, 8);  // a transparent pixel of the icon
    // Right end and second pixel row of the cell, away from the letters, so only the ground is
    // read.
    const QPoint behindLabel(cell(0).right() - 2, cell(0).top() + 1);
    const QPoint behindSub(cell(1).right() - 2, cell(1).top() + 1);
    QImage img = shot();
    EXPECT_EQ(img.pixelColor(behindIcon), picture);
    EXPECT_EQ(img.pixelColor(behindLabel), picture);
    EXPECT_EQ(img.pixelColor(behindSub), picture);
    // Opaque labels: the back colour behind the label only.
    list->setTextBackground(1);
    img = shot();
    EXPECT_EQ(img.pixelColor(behindIcon), picture);
    // Offset 18 falls in the gap between the icon and the text at 19: the opaque ground must
    // already begin there, while the icon and the sub-item keep the picture.
    EXPECT_EQ(img.pixelColor(cell(0).left() + 16 + 2, cell(0).top() + 1), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(behindSub), picture);
}

TEST_F(ItemPainter, CheckBoxesFollowTheVisualStyleAndStandTwoPixelsInBesideTheNameColumn)
{
    // Each style is tried in the report view and in one other view; the edge colour tells which of
    // the two boxes was drawn.
    struct Case {
        const char *style;
        int view;
        QColor edge;
    } cases[] = {{"off", Forms::ListView::lvwReport, QColor(0x80, 0x80, 0x80)},
                 {"on", Forms::ListView::lvwReport, GlimraDraw::Look::glyphBorder},
                 {"off", Forms::ListView::lvwList, QColor(0x80, 0x80, 0x80)},
                 {"on", Forms::ListView::lvwSmallIcon, GlimraDraw::Look::glyphBorder}};
    list->setCheckboxes(true);
    for (const Case &c : cases) {
        // The style changes while the list is alive, so the painter has to heed the new value at
        // the next painting for the edge colours to match.
        qputenv("TOVREL_VISUAL_STYLE", c.style);
        list->setView(c.view);
        QApplication::processEvents();
        // cell() and shot() know only the report view, so rectangle and image are taken from the
        // view now in use.
        QAbstractItemView *v = list->currentView();
        const QRect r = v->visualRect(list->model()->indexOf(item, 0));
        const QImage img = v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The box is 13 pixels high and centred in the row: a row of 17 puts it 2 pixels down, and
        // top + 6 is its middle line.
        const int top = r.top() + (r.height() - 13) / 2;
        // The 18 pixels before the icon: 3 of ground, then the 13 of the box.
        EXPECT_EQ(img.pixelColor(r.left() + 2, top + 6), QColor(Qt::white)) << c.style << c.view;
        EXPECT_EQ(img.pixelColor(r.left() + 4, top + 6), c.edge) << c.style << c.view;
        // The check box moves the icon 18 pixels in, so its blue pixel (3, 3) is now expected at
        // 21 from the left.
        EXPECT_EQ(img.pixelColor(r.left() + 18 + 3, r.top() + 3), QColor(0, 0, 255)) << c.style << c.view;
    }
}

// A step that fails shows the painter's error box: the number and the description, under the
// title that names the painter's module; the cell is still taken from the list view's drawing.
TEST_F(ItemPainter, AFailingStepShowsThePaintersErrorBox)
{
    // The painter function is called directly on a canvas of its own, with no view in between. The
    // canvas is not filled, as none of its pixels are read.
    QImage canvas(300, 40, QImage::Format_RGB32);
    QPainter p(&canvas);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 100, 20);
    // The answer has to be waiting before the drawing starts, because the box comes up inside the
    // call below.
    TestEnv::boxes().answerMsg(1, QStringLiteral("Ошибка №380"));
    // The list has columns 0 and 1, so 5 makes the step fail.
    EXPECT_TRUE(MirvaneDraw::plTovrelDraw(&p, option, item, 5, list));  // a column the list has not
    // Stops the test when no box was shown; back() on an empty list would be undefined.
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    const auto &box = TestEnv::boxes().shown().back();
    EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("Ошибка №380\r\n"))) << box.prompt.toStdString();
    EXPECT_EQ(box.title, QStringLiteral("Ошибка в модуле modMirvane\\plTovrelDraw"));
    // Masked, so that other flags in the style do not matter.
    EXPECT_EQ(box.style & Boxes::vbCritical, Boxes::vbCritical);
}

TEST_F(ItemPainter, ReleasedListViewsDrawThemselves)
{
    // Taken while the painter is still at work. The shot after the release must differ, which
    // shows that the painter and not the list view drew this one.
    const QImage drawn = shot();
    mirvane.UnSubClassContainer(&window);
    EXPECT_FALSE(bool(list->itemPainter()));
    EXPECT_NE(shot(), drawn);
}

TEST_F(ItemPainter, IconViewCentresTheIconOverItsLabel)
{
    Forms::ImageList large;
    QPixmap blue(32, 32);
    blue.fill(Qt::blue);
    large.Add(0, QStringLiteral("file"), Forms::Picture(blue, Forms::Picture::vbPicTypeIcon));
    list->setIcons(&large);
    item->setIcon(QStringLiteral("file"));
    item->setText(QStringLiteral("Очень длинное имя файла, которое не помещается под значком"));
    list->setView(Forms::ListView::lvwIcon);
    QApplication::processEvents();
    const QRect r = list->iconView()->visualRect(list->model()->indexOf(item));
    // Leaves ground on both sides of the 32-pixel icon, so that left - 1 below is still inside the
    // cell.
    ASSERT_GT(r.width(), 34);
    const QImage img = list->iconView()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The icon's left rounded as a whole, halves to even.
    const int left = int(std::nearbyint(r.left() + (r.width() - 32) / 2.0));
    // Two opposite corners in blue and the pixel left of the icon in another colour pin its place
    // and its size.
    EXPECT_EQ(img.pixelColor(left, r.top()), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(left + 31, r.top() + 31), QColor(Qt::blue));
    EXPECT_NE(img.pixelColor(left - 1, r.top() + 10), QColor(Qt::blue));
    EXPECT_TRUE(anyDark(img, QRect(r.left(), r.top() + 32, r.width(), r.height() - 32)));
}

// A part's name without blanks wider than its cell ("message.html" of a letter's parts) breaks
// within the word onto a second line, as the list control draws it: nothing cut at the sides.
TEST_F(ItemPainter, IconViewBreaksANameWiderThanItsCellWithinTheWord)
{
    Forms::ImageList large;
    QPixmap blue(32, 32);
    blue.fill(Qt::blue);
    large.Add(0, QStringLiteral("file"), Forms::Picture(blue, Forms::Picture::vbPicTypeIcon));
    list->setIcons(&large);
    item->setIcon(QStringLiteral("file"));
    const QString name = QStringLiteral("attachmentfile.html");
    item->setText(name);
    list->setView(Forms::ListView::lvwIcon);
    QApplication::processEvents();
    const QRect r = list->iconView()->visualRect(list->model()->indexOf(item));
    const QFontMetrics fm(list->font());
    // If the name fitted on one line, the checks below would say nothing about breaking it.
    ASSERT_GT(fm.horizontalAdvance(name), r.width()) << "a name wider than its cell";
    const QImage img = list->iconView()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Grows to the smallest rectangle holding the dark pixels below the icon; uniting an empty
    // rectangle with the first pixel gives just that pixel.
    QRect ink;
    for (int y = r.top() + 33; y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (dark(img.pixelColor(x, y)))
                ink = ink.united(QRect(x, y, 1, 1));
    ASSERT_FALSE(ink.isEmpty());
    // At least 2 pixels must stay free on either side. A name cut off by the cell would have ink
    // right up to its edges.
    EXPECT_GT(ink.left(), r.left() + 1) << "cut at the left";
    EXPECT_LT(ink.right(), r.right() - 1) << "cut at the right";
    // The ink of a single line is no taller than the font height, so more than that means a second
    // line.
    EXPECT_GT(ink.height(), fm.height()) << "on two lines";
    EXPECT_EQ(MirvaneDraw::FitTextWithEllipsis(fm, name, QRect(0, 0, r.width(), 2 * fm.height())), name)
        << "two lines hold it whole";
}

// A selected ".." clicked in the icon view and in a list of 32-pixel icons: its highlight is a
// small box round its text, with the text in it, not a bar across the cell or the row.
TEST_F(ItemPainter, ASelectedShortNameShowsInASmallBoxRoundItsText)
{
    Forms::ImageList large;
    QPixmap grey(32, 32);
    grey.fill(QColor(128, 128, 128));
    // Plain mid grey has a lightness of 128, well under the 200 that counts as light text below.
    large.Add(0, QStringLiteral("DirUp"), Forms::Picture(grey, Forms::Picture::vbPicTypeIcon));
    // Removes the item the fixture made, so this test works with up and leaves item alone.
    list->ListItems().Clear();
    list->setIcons(&large);
    list->setSmallIcons(&large);
    Forms::ListItem *up = list->ListItems().Add(0, QStringLiteral("up"), QStringLiteral(".."), QStringLiteral("DirUp"),
                                                QStringLiteral("DirUp"));
    list->ListItems().Add(0, QStringLiteral("k2"), QStringLiteral("Другое"), QStringLiteral("DirUp"), QStringLiteral("DirUp"));
    const QFontMetrics fm(list->font());
    for (const int view : {int(Forms::ListView::lvwIcon), int(Forms::ListView::lvwList)}) {
        SCOPED_TRACE(view);
        list->setView(view);
        QApplication::processEvents();
        QAbstractItemView *v = list->currentView();
        const QModelIndex at = list->model()->indexOf(up);
        const QRect r = v->visualRect(at);
        // Aims at the icon and not at the text: in the icon view it is centred at the top of the
        // cell, in the list it stands at the left.
        const QPoint press = view == Forms::ListView::lvwIcon ? QPoint(r.center().x(), r.top() + 10) : QPoint(r.left() + 10, r.center().y());
        UserInput::click(v->viewport(), press);
        QApplication::processEvents();
        ASSERT_TRUE(up->Selected());
        ASSERT_TRUE(list->HasFocus());
        const QImage img = v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor fill = Forms::oleColor(Forms::vbHighlight);
        QRect box;
        bool text = false;
        // Pixels near the highlight colour grow the box, and a light pixel counts as text only
        // inside the box found so far. That works because the dots stand low, under rows of
        // highlight already scanned.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (near(c, fill))
                    box = box.united(QRect(x, y, 1, 1));
                else if (box.contains(x, y) && c.lightness() > 200)
                    text = true;
            }
        ASSERT_FALSE(box.isEmpty());
        // With a font 13 pixels high the box may be 17, while a bar along a row of 32-pixel icons
        // would be 32 or more.
        EXPECT_LE(box.width(), fm.horizontalAdvance(QStringLiteral("..")) + 12) << box.width();
        EXPECT_LE(box.height(), fm.height() + 4) << box.height();
        EXPECT_TRUE(text);
    }
}

TEST(FitTextWithEllipsis, ShortensToWholeCharactersThatFit)
{
    const QFontMetrics fm(QApplication::font());
    // Room for two lines, 60 pixels wide: a short word and an empty text come back unchanged, the
    // long one has to lose its end.
    const QRect bounds(0, 0, 60, fm.height() * 2);
    EXPECT_EQ(MirvaneDraw::FitTextWithEllipsis(fm, QStringLiteral("Дом"), bounds), QStringLiteral("Дом"));
    EXPECT_EQ(MirvaneDraw::FitTextWithEllipsis(fm, QString(), bounds), QString());
    const QString longText = QStringLiteral("Очень длинное имя файла для значка");
    const QString fitted = MirvaneDraw::FitTextWithEllipsis(fm, longText, bounds);
    ASSERT_TRUE(fitted.endsWith(QStringLiteral("...")));
    // Without its three dots the result must be the beginning of the text, so characters are
    // dropped only at the end.
    EXPECT_TRUE(longText.startsWith(fitted.chopped(3)));
    // Measured with word wrap in a frame 1000 pixels high, so the height shows every line the
    // result really takes.
    EXPECT_LE(fm.boundingRect(QRect(0, 0, 60, 1000), Qt::TextWordWrap | Qt::AlignHCenter, fitted).height(), bounds.height());
    // One pixel of height holds no line at all; the dots alone still come back, not an empty text.
    EXPECT_EQ(MirvaneDraw::FitTextWithEllipsis(fm, longText, QRect(0, 0, 60, 1)), QStringLiteral("..."));
}

} // namespace
