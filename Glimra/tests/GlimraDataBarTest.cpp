// The themed navigator bar: the hot and pressed buttons as the pointer and the left button
// move, the registration through MakeXPData, and the themed drawing.

#include "Glimra/GlimraDataBar.h"
#include "Glimra/MakeGlimra.h"
#include "Platform/Forms/DataBar.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

// Feeds track() one run of events and checks after each step which button is hot, which is pressed
// and whether anything changed. Buttons are numbered from 1, and 0 stands for none.
TEST(GlimraDataBar, HotFollowsThePointerAndPressedTheLeftButton)
{
    Forms::DataBar bar;
    bar.resize(200, 23);
    const QRect R = bar.partsRect();
    auto x = [&](int button) { return Forms::DataBar::buttonRect(R, button).center().x(); };
    const int caption = Forms::DataBar::captionRect(R).center().x();
    struct Step { QEvent::Type type; int x, hot, pressed; bool changed; };
    // The order of the rows matters, as each starts from the state the one before has left: in the
    // fifth row button 2 is still pressed only because of the press in the third.
    const Step steps[] = {
        {QEvent::MouseMove, x(2), 2, 0, true},
        {QEvent::MouseMove, x(2), 2, 0, false},          // no change: nothing to draw
        {QEvent::MouseButtonPress, x(2), 0, 2, true},
        {QEvent::MouseMove, x(3), 3, 2, true},           // pressed stays over buttons 2..4
        {QEvent::MouseMove, x(4), 4, 2, true},
        {QEvent::MouseMove, x(1), 1, 0, true},           // over the first it goes
        {QEvent::MouseButtonPress, x(4), 0, 4, true},
        {QEvent::MouseMove, caption, 0, 0, true},        // over the caption box both go
        {QEvent::MouseMove, x(3), 3, 0, true},
        {QEvent::Leave, -1, 0, 0, true},
        {QEvent::MouseButtonPress, x(1), 0, 1, true},
        {QEvent::MouseButtonRelease, 500, 0, 0, true},   // a release anywhere
    };
    for (const Step &s : steps) {
        EXPECT_EQ(GlimraDataBar::track(&bar, s.type, s.x), s.changed) << s.type << " at " << s.x;
        EXPECT_EQ(GlimraDataBar::hotIndex(&bar), s.hot) << s.type << " at " << s.x;
        EXPECT_EQ(GlimraDataBar::pressedIndex(&bar), s.pressed) << s.type << " at " << s.x;
    }
    // The release in the last step has brought both indexes to 0, so the property must be gone
    // rather than hold a 0.
    EXPECT_FALSE(bar.property("hNumber").isValid()) << "a cleared index leaves no property";
    // The press alone leaves button 3 pressed but not hot; the move over it makes it hot as well,
    // so both hold when the state is read.
    GlimraDataBar::track(&bar, QEvent::MouseButtonPress, x(3));
    GlimraDataBar::track(&bar, QEvent::MouseMove, x(3));
    EXPECT_EQ(GlimraDataBar::buttonState(&bar, 3), 2) << "hot wins over pressed";
    GlimraDataBar::track(&bar, QEvent::MouseMove, x(4));
    EXPECT_EQ(GlimraDataBar::buttonState(&bar, 3), 3);
    EXPECT_EQ(GlimraDataBar::buttonState(&bar, 1), 1);
}

TEST(GlimraDataBar, MakeXPDataPaintsTheBarOnlyInAVisualStyle)
{
    qputenv("TOVREL_VISUAL_STYLE", "off");
    Forms::DataBar plain;
    MakeGlimra::instance().MakeXPData(&plain);
    EXPECT_FALSE(MakeGlimra::instance().isRegistered(&plain));
    // Any value but the three that mean off leaves the decision to the application's Qt style, so
    // this part also needs a style other than the classic one.
    qputenv("TOVREL_VISUAL_STYLE", "on");
    Forms::DataBar bar;
    bar.resize(200, 23);
    bar.setCaption(QStringLiteral("Письмо 1 из 3"));
    MakeGlimra::instance().MakeXPData(&bar);
    EXPECT_EQ(MakeGlimra::instance().kindOf(&bar), QStringLiteral("Data"));
    QObject notABar;
    MakeGlimra::instance().MakeXPData(&notABar);  // takes the call, does nothing

    const QImage shot = bar.grab().toImage();
    const QRect K = Forms::DataBar::captionRect(bar.partsRect());
    EXPECT_EQ(QColor(shot.pixel(K.right() - 3, K.center().y())), QColor(Qt::white)) << "the caption box is an edit field";
    EXPECT_NE(QColor(shot.pixel(Forms::DataBar::buttonRect(bar.partsRect(), 1).center())), QColor(Qt::white));
    // The environment belongs to the whole process, so later tests would still see the value.
    qunsetenv("TOVREL_VISUAL_STYLE");
}

// Each arrow is centred on its 19-pixel button, a half pixel going to the even neighbour.
TEST(GlimraDataBar, ArrowsStandCentredOnTheirButtons)
{
    qputenv("TOVREL_VISUAL_STYLE", "on");
    Forms::DataBar bar;
    bar.resize(200, 24);
    bar.setAppearance(0);
    MakeGlimra::instance().MakeXPData(&bar);
    const QImage shot = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Gives the least x and the least y among the black pixels, each taken on its own, so the
    // point itself need not be black. With no black pixel it lies just outside the rectangle.
    // opaque leaves out transparent pixels, whose colour may also read as black.
    const auto firstBlack = [](const QImage &img, const QRect &within, bool opaque) {
        QPoint first(within.right() + 1, within.bottom() + 1);
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if ((opaque ? c.alpha() == 255 : true) && c.red() == 0 && c.green() == 0 && c.blue() == 0) {
                    first.setX(std::min(first.x(), x));
                    first.setY(std::min(first.y(), y));
                }
            }
        return first;
    };
    const QRect R = bar.partsRect();
    ASSERT_EQ(R, QRect(0, 0, 200, 24));
    // These left edges fit arrows 16 pixels wide on buttons that start at 0, 19, 162 and 181: 1.5
    // gives 2, 20.5 gives 20, 163.5 gives 164 and 182.5 gives 182. The top, 4, is (24 - 16) / 2.
    const int left[] = {2, 20, 164, 182};
    for (int i = 1; i <= 4; ++i) {
        const QImage arrow = Forms::DataBar::arrowImage(i).convertToFormat(QImage::Format_ARGB32);
        const QPoint inArrow = firstBlack(arrow, arrow.rect(), true);
        ASSERT_LT(inArrow.x(), 16) << i;
        EXPECT_EQ(firstBlack(shot, Forms::DataBar::buttonRect(R, i), false), QPoint(left[i - 1], 4) + inArrow) << i;
    }
    qunsetenv("TOVREL_VISUAL_STYLE");
}

// A centred caption stands in the middle of the themed caption box, as in the plain one.
TEST(GlimraDataBar, ACentredCaptionStandsInTheMiddleOfItsBox)
{
    qputenv("TOVREL_VISUAL_STYLE", "on");
    Forms::DataBar bar;
    bar.resize(136, 17);
    bar.setCaption(QStringLiteral("12"));
    bar.setCaptionAlignment(Qt::AlignHCenter);
    MakeGlimra::instance().MakeXPData(&bar);
    const QImage shot = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect K = Forms::DataBar::captionRect(bar.partsRect()).adjusted(1, 1, -1, -1);  // inside its outline
    // These become the outermost columns holding a pixel that is not white; -1 means none has been
    // found yet.
    int first = -1, last = -1;
    for (int x = K.left(); x <= K.right(); ++x)
        for (int y = K.top(); y <= K.bottom(); ++y)
            if (QColor(shot.pixel(x, y)) != QColor(Qt::white)) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    ASSERT_GE(first, 0);
    // The margins may differ by up to 2, which leaves room for an odd pixel and uneven space
    // around the digits: text in columns 24 to 35 of a box from 10 to 50 has margins of 14 and 15.
    EXPECT_LE(std::abs((first - K.left()) - (K.right() - last)), 2) << first << ".." << last;
    qunsetenv("TOVREL_VISUAL_STYLE");
}
