// The data control's navigator bar: where its parts stand, its arrows, and clicks on the arrows
// moving the recordset of a real database, held at either end.

#include "Platform/Forms/DataBar.h"
#include "Platform/Jet/DataControl.h"
#include "Platform/Jet/tests/JetFixture.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks the navigator bar at three levels: the rectangles it computes, the pixels it draws, and
// the moves it makes on a recordset. Buttons are numbered 1 to 4 from left to right (first,
// previous, next, last), and the same numbers serve buttonRect, buttonAt, arrowImage and press.
// Clicks are aimed through buttonRect, so the moving test depends on the layout the first test
// pins down. This helper counts the columns of an image that have at least one pixel not fully
// transparent.
int opaqueColumns(const QImage &img)
{
    int n = 0;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qAlpha(img.pixel(x, y)) > 0) {
                ++n;
                break;
            }
    return n;
}

} // namespace

TEST(DataBar, PartsStandNineteenPixelsWideAroundTheCaptionBox)
{
    Forms::DataBar bar;
    bar.resize(200, 23);
    // The default look has a frame one pixel wide on each side; Appearance 0 drops it, and the
    // parts then fill the whole bar.
    EXPECT_EQ(bar.partsRect(), QRect(1, 1, 198, 21)) << "inside the frame";
    bar.setAppearance(0);
    const QRect R = bar.partsRect();
    EXPECT_EQ(R, QRect(0, 0, 200, 23));
    EXPECT_EQ(Forms::DataBar::buttonRect(R, 1), QRect(0, 0, 19, 23));
    EXPECT_EQ(Forms::DataBar::buttonRect(R, 2), QRect(19, 0, 19, 23));
    // The right pair is measured from the right edge, 200 - 38 = 162 and 200 - 19 = 181, and the
    // caption gets the 200 - 4 × 19 = 124 pixels between the pairs.
    EXPECT_EQ(Forms::DataBar::buttonRect(R, 3), QRect(162, 0, 19, 23));
    EXPECT_EQ(Forms::DataBar::buttonRect(R, 4), QRect(181, 0, 19, 23));
    EXPECT_EQ(Forms::DataBar::captionRect(R), QRect(38, 0, 124, 23));
    // The first pixel column of the bar and of the second button hits nothing: 0 and 19 give 0,
    // while 1 and 20 hit buttons 1 and 2. The last column, 199, still belongs to button 4.
    struct Case { int x, part; };
    for (const Case &c : {Case{1, 1}, Case{0, 0}, Case{19, 0}, Case{20, 2}, Case{100, 0}, Case{170, 3}, Case{199, 4},
                          Case{200, 0}})
        EXPECT_EQ(bar.buttonAt(c.x), c.part) << c.x;
}

TEST(DataBar, ArrowsAreMirrorPairsOfFiveByNineTriangles)
{
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(Forms::DataBar::arrowImage(i).size(), QSize(16, 16));
    EXPECT_EQ(Forms::DataBar::arrowImage(1).mirrored(true, false), Forms::DataBar::arrowImage(4));
    EXPECT_EQ(Forms::DataBar::arrowImage(2).mirrored(true, false), Forms::DataBar::arrowImage(3));
    EXPECT_EQ(opaqueColumns(Forms::DataBar::arrowImage(2)), 5);
    EXPECT_EQ(opaqueColumns(Forms::DataBar::arrowImage(1)), 7) << "a bar two wide beside the triangle";
    const QImage prev = Forms::DataBar::arrowImage(2);
    // Counts rows as opaqueColumns counts columns, each once, however many pixels it holds.
    int rows = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (qAlpha(prev.pixel(x, y)) > 0) {
                ++rows;
                break;
            }
    EXPECT_EQ(rows, 9);
    EXPECT_EQ(QColor(prev.pixel(6, 7)).rgb() & 0xFFFFFF, 0u) << "black";
}

TEST(DataBar, ArrowClicksMoveTheRecordsetAndStopAtEitherEnd)
{
    {
        // The block ends the writer's life before the data control opens the same file.
        Dao::Database db = Dao::DBEngine::CreateDatabase(JetFixture::path(QStringLiteral("Bar.mdb")));
        JetFixture::table(db, QStringLiteral("T"), {{"N", Dao::dbLong}});
        for (int i = 1; i <= 3; ++i)
            db.Execute(QStringLiteral("INSERT INTO T (N) VALUES (%1)").arg(i));
        db.Close();
    }
    Dao::DataControl data;
    data.setDatabaseName(JetFixture::path(QStringLiteral("Bar.mdb")));
    data.setRecordSource(QStringLiteral("SELECT N FROM T ORDER BY N"));
    data.Refresh();
    int moves = 0;
    // Connected after Refresh, so what the opening itself raises is not counted.
    QObject::connect(&data, &Dao::DataControl::reposition, [&] { ++moves; });
    Forms::DataBar bar;
    bar.resize(200, 23);
    bar.setDataControl(&data);
    bar.show();
    // Sends a real click to the middle of a button and returns the N of the record that is current
    // afterwards.
    auto clickOn = [&](int button) {
        const QRect b = Forms::DataBar::buttonRect(bar.partsRect(), button);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, b.center());
        return data.recordset().value(QStringLiteral("N")).toInt();
    };
    // Validate comes on the record the arrow leaves, Click on the one it reaches.
    QList<int> seen;
    // Validate stores N with a minus and Click without, so one list shows both the order and the
    // record: going from 1 to 2 adds -1 and then 2.
    QObject::connect(&bar, &Forms::DataBar::Validate, [&] { seen << -data.recordset().value(QStringLiteral("N")).toInt(); });
    QObject::connect(&bar, &Forms::DataBar::Click, [&] { seen << data.recordset().value(QStringLiteral("N")).toInt(); });
    struct Step { int button, n; };
    // From record 1, next gives 2, then 3, and is held at 3; previous gives 2, first 1, previous
    // is held at 1, and last gives 3.
    for (const Step &s : {Step{3, 2}, Step{3, 3}, Step{3, 3}, Step{2, 2}, Step{1, 1}, Step{2, 1}, Step{4, 3}})
        EXPECT_EQ(clickOn(s.button), s.n) << "button " << s.button;
    EXPECT_EQ(seen.mid(0, 4), QList<int>({-1, 2, -2, 3}));
    // Seven clicks were made, and the two held at an end count as well.
    EXPECT_GE(moves, 7) << "every move tells the data control's listeners";

    // A press that leaves its button before the release moves nothing.
    data.recordset().MoveFirst();
    const QRect next = Forms::DataBar::buttonRect(bar.partsRect(), 3);
    QTest::mousePress(&bar, Qt::LeftButton, {}, next.center());
    // The release falls in the caption box, outside the button that was pressed.
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(data.recordset().value(QStringLiteral("N")).toInt(), 1);
    data.close();
    bar.press(3);  // without an open recordset: nothing
}

// The caption stands 3 pixels in from the left of its box, or in its middle when centred.
TEST(DataBar, TheCaptionStandsAtTheLeftOrCentred)
{
    for (const Qt::Alignment a : {Qt::AlignLeft, Qt::AlignHCenter}) {
        Forms::DataBar bar;
        bar.resize(136, 17);
        bar.setCaption(QStringLiteral("12"));
        bar.setCaptionAlignment(a);
        const QImage shot = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect K = Forms::DataBar::captionRect(bar.partsRect());
        // Sampled one pixel into the box, left of where the text begins, to serve as the
        // background colour.
        const QRgb ground = shot.pixel(K.left() + 1, 1);
        int first = -1, last = -1;
        for (int x = K.left(); x <= K.right(); ++x)
            for (int y = K.top(); y <= K.bottom(); ++y)
                if (shot.pixel(x, y) != ground) {
                    // Columns are scanned from left to right, so first keeps the earliest one with
                    // ink and last ends on the latest; both stay -1 if nothing was drawn.
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
        ASSERT_GE(first, 0) << a;
        // The slack allows for the empty space fonts leave beside a glyph: up to 5 pixels for a
        // caption set 3 in, and a difference of up to 2 between the left and right gaps when
        // centred.
        if (a == Qt::AlignLeft)
            EXPECT_LE(first - K.left(), 5) << first;
        else
            EXPECT_LE(std::abs((first - K.left()) - (K.right() - last)), 2) << first << ".." << last;
    }
}
