// Photos as BMP images inside the database, their look-up by e-mail and the size helpers.

#include "Lomdex/cImage.h"
#include "Lomdex/dbPhoto.h"
#include "Lomdex/tests/AbFixture.h"

#include "Platform/Jet/DataControl.h"
#include "Platform/Settings/CodePage.h"

#include <QElapsedTimer>
#include <QImage>
#include <QtEndian>

using namespace Dao;
using namespace Lomdex;

namespace {

// The one person stored here gets number 1, which add() and the queries for his photos use
// directly.
class PhotosTest : public AbFixture::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        create();
        exec(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES (\"Иванов\")"));
    }
    // Writes a real image file with Qt and returns its path in the form the program's file dialog
    // hands out.
    QString picture(const QString &name, int w, int h, QRgb color, const char *format)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(color);
        const QString native = TestEnv::home() + u'/' + name;
        // The encoding follows the format argument, not the extension in the name.
        img.save(native, format);
        return AbFixture::winOf(native);
    }
    // Plays the user choosing a file. The data control has to be set on photo before this, as
    // AddPhoto stores the picture through it.
    bool add(dbPhoto &photo, const QString &file)
    {
        Boxes::FileDialogAnswer a;
        // A default answer means "cancelled", so this has to be switched off for the file name to
        // count.
        a.cancelled = false;
        a.fileName = file;
        TestEnv::boxes().answerFile(a);
        return photo.AddPhoto(1);
    }
    DataControl data, other;
    // Tests hand these to dbPhoto by pointer. As members of the fixture they outlive the dbPhoto
    // objects, which are local to a test.
    QImage full, scaled;
};

TEST_F(PhotosTest, PhotosRoundTripAsBitmapsAndTheNewestIsFoundByEmail)
{
    bind(data, dbPhoto::PhotoOfPersonSql(1));
    dbPhoto photo;
    photo.setDataPhoto(&data);
    photo.setPicPhoto(&full);
    // The three pictures differ in format and in size, so that later the size alone tells which
    // one was found.
    ASSERT_TRUE(add(photo, picture(QStringLiteral("red.png"), 320, 240, qRgb(255, 0, 0), "PNG")));
    EXPECT_EQ(full.size(), QSize(320, 240));
    ASSERT_TRUE(add(photo, picture(QStringLiteral("green.bmp"), 40, 30, qRgb(0, 255, 0), "BMP")));
    ASSERT_TRUE(add(photo, picture(QStringLiteral("blue.jpg"), 64, 48, qRgb(0, 0, 255), "JPG")));

    // Every stored picture is a complete bitmap file image.
    Database db = open();
    // Read past dbPhoto, to see the bytes as they are stored: PNG and JPG files must have become
    // bitmaps too.
    Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Photo FROM Photo ORDER BY [Photo ID]"));
    int n = 0;
    while (!rs.eof()) {
        const QByteArray bytes = rs.field(0).Value().toByteArray();
        EXPECT_TRUE(bytes.startsWith("BM"));
        ++n;
        rs.MoveNext();
    }
    rs.Close();
    db.Close();
    EXPECT_EQ(n, 3);

    // Newest first.
    data.Refresh();
    // After the refresh the control stands on its first record, and 64 x 48 is the JPG added last.
    EXPECT_EQ(dbPhoto::fromField(data.recordset().value(QStringLiteral("Photo"))).size(), QSize(64, 48));

    exec(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES (\"iv\"\"an@x.ru\", 2)"));
    exec(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID], OwnerType) VALUES (1, 1, 0)"));
    dbPhoto finder;
    ASSERT_TRUE(finder.FindPhotoByEmail(QStringLiteral("iv\"an@x.ru"), other));
    const QByteArray stored = other.recordset().value(QStringLiteral("Photo")).toByteArray();
    const QImage newest = dbPhoto::fromField(stored);
    EXPECT_EQ(newest.size(), QSize(64, 48));
    EXPECT_EQ(other.recordset().value(QStringLiteral("FullName")).toString(), QStringLiteral("Иванов"));
    double w = 0, h = 0, depth = 0;
    // GetBMPDimensions reads the header out of a text, so the bytes are converted first, cut so
    // that the text begins at "BM".
    dbPhoto::GetBMPDimensions(CodePage::fromAnsi(stored.mid(stored.indexOf("BM"))), w, h, &depth);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    EXPECT_EQ(depth, 24);
    EXPECT_FALSE(finder.FindPhotoByEmail(QStringLiteral("nobody@x.ru"), other));

    // Deleting the current photo leaves the older ones.
    data.Refresh();
    // DeletePhoto removes the record the control stands on; the refresh before it makes that the
    // newest one, and two of three remain.
    EXPECT_TRUE(photo.DeletePhoto());
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Photo")), QStringLiteral("2"));
}

TEST_F(PhotosTest, AddressOfAPositionFindsThePhotoOfItsPerson)
{
    // The row has no picture on purpose: the test asks whether the row is found, not what it
    // shows.
    exec(QStringLiteral("INSERT INTO Photo ([Personal ID], Photo) VALUES (1, Null)"));
    exec(QStringLiteral("INSERT INTO Employees ([Job ID], [Personal ID]) VALUES (1, 1)"));
    exec(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES (\"desk@x.ru\", 2)"));
    // Kind 4 is an employee, so the search has to go from employee 1 through Employees to person 1
    // and his photo.
    exec(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID], OwnerType) VALUES (1, 1, 4)"));
    exec(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES (\"org@x.ru\", 2)"));
    // The owner's number is 1 again, but kind 1 is an organisation. Person 1 has a photo, yet it
    // must not be found by this address.
    exec(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID], OwnerType) VALUES (2, 1, 1)"));
    dbPhoto finder;
    EXPECT_TRUE(finder.FindPhotoByEmail(QStringLiteral("desk@x.ru"), other));
    EXPECT_FALSE(finder.FindPhotoByEmail(QStringLiteral("org@x.ru"), other));
}

TEST_F(PhotosTest, CancelledOrUnreadablePictureAddsNothing)
{
    bind(data, dbPhoto::PhotoOfPersonSql(1));
    dbPhoto photo;
    photo.setDataPhoto(&data);
    TestEnv::boxes().answerFile(Boxes::FileDialogAnswer{});
    EXPECT_FALSE(photo.AddPhoto(1));
    TestEnv::writeFile(QStringLiteral("bad.jpg"), QByteArray("no picture here"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Недопустимый формат изображения"));
    EXPECT_FALSE(add(photo, AbFixture::winOf(TestEnv::home() + QStringLiteral("/bad.jpg"))));
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Photo")), QStringLiteral("0"));
}

namespace {

// A BMP file image: file header, BITMAPINFOHEADER, a grey palette below 16 bits, then
// whatever pixel bytes follow, up to total bytes.
QByteArray bmpFile(qint32 w, qint32 h, int bits, quint32 compression, const QByteArray &pixels, int total = -1)
{
    // Up to 8 bits there is a palette with 4 bytes per colour: 256 colours put the pixels at 14 +
    // 40 + 1024 = 1078. Above that there is none and they start at 54.
    const int colours = bits <= 8 ? 1 << bits : 0;
    const int offset = 14 + 40 + 4 * colours;
    QByteArray b(offset, '\0');
    b[0] = 'B';
    b[1] = 'M';
    // The header speaks of the pixels as given, even when total cuts or stretches the data
    // afterwards.
    qToLittleEndian<quint32>(quint32(offset + pixels.size()), b.data() + 2);
    qToLittleEndian<quint32>(quint32(offset), b.data() + 10);
    qToLittleEndian<quint32>(40, b.data() + 14);
    qToLittleEndian<qint32>(w, b.data() + 18);
    qToLittleEndian<qint32>(h, b.data() + 22);
    qToLittleEndian<quint16>(1, b.data() + 26);
    qToLittleEndian<quint16>(quint16(bits), b.data() + 28);
    qToLittleEndian<quint32>(compression, b.data() + 30);
    // Colour i becomes a grey from 0 to 255: with 8 bits simply i, with 4 bits 17 times i. The
    // fourth byte of an entry stays 0.
    for (int i = 0; i < colours; ++i)
        b[54 + 4 * i] = b[55 + 4 * i] = b[56 + 4 * i] = char(i * 255 / std::max(1, colours - 1));
    b += pixels;
    // Shorter data is filled up with zeros, longer data is cut. With 264 and no pixels, 210 zero
    // bytes follow the 54 bytes of header.
    if (total >= 0)
        b = b.left(total).leftJustified(total, '\0');
    return b;
}

} // namespace

// A header declaring millions of pixels over a few hundred bytes is refused before any
// decoding; files that hold their pictures (our own, Qt's, run-length ones) still read.
TEST_F(PhotosTest, BitmapsThatCannotHoldTheirPictureAreRefusedAtOnce)
{
    QImage qtPicture(7, 5, QImage::Format_RGB32);
    qtPicture.fill(qRgb(10, 200, 30));
    cImage eight;
    // A width of 9 at 8 bits is no multiple of 4, so the rows of this bitmap need padding.
    ASSERT_TRUE(eight.Create(9, 3, 8));
    // The last row without its padding is still the whole picture.
    const QByteArray unpadded = bmpFile(5, 2, 24, 0, QByteArray(16 + 15, '\x40'));
    // RLE8, 4 x 2: runs of 2, end of line, runs of 2, end of bitmap.
    const QByteArray rle = bmpFile(4, 2, 8, 1, QByteArray::fromHex("0201020200000203020400000001"));
    struct Case {
        const char *name;
        QByteArray bytes;
        bool holds;
    };
    // A 5 x 2 picture at 24 bits needs 16 + 15 = 31 bytes, so one byte less is refused. 4000 x
    // 4000 would need 48 million bytes and has 210. A run-length pair yields at most 255 pixels,
    // so 1000 bytes reach 127500 and not 25 million. INT_MIN has no positive counterpart in 32
    // bits, so the height cannot just be negated.
    const Case cases[] = {
        {"own 24-bit", dbPhoto::toBmp(qtPicture), true},
        {"own 8-bit", eight.toBmp(), true},
        {"unpadded last row", unpadded, true},
        {"rle8", rle, true},
        {"264 bytes, 4000 x 4000 x 24", bmpFile(4000, 4000, 24, 0, {}, 264), false},
        {"top-down 5000 x 5000 x 8", bmpFile(5000, -5000, 8, 0, QByteArray(200, '\0')), false},
        {"one byte short", unpadded.chopped(1), false},
        {"5000 x 5000 x 1", bmpFile(5000, 5000, 1, 0, QByteArray(100, '\0')), false},
        {"rle8 of 25 million pixels", bmpFile(5000, 5000, 8, 1, QByteArray(1000, '\0')), false},
        {"rle4 of 25 million pixels", bmpFile(5000, 5000, 4, 2, QByteArray(1000, '\0')), false},
        {"width 0", bmpFile(0, 5, 24, 0, QByteArray(100, '\0')), false},
        {"height INT_MIN", bmpFile(4, std::numeric_limits<qint32>::min(), 24, 0, QByteArray(100, '\0')), false},
        {"width -4", bmpFile(-4, 2, 24, 0, QByteArray(100, '\0')), false},
        {"jpeg inside", bmpFile(4, 2, 24, 4, QByteArray(100, '\0')), false},
        {"header past the end", QByteArray("BM") + QByteArray(12, '\0') + QByteArray("\x7c\0\0\0", 4), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(cImage::bmpHoldsPicture(c.bytes), c.holds);
        // The field may hold other bytes in front of the bitmap; fromField has to find the "BM"
        // behind them.
        const QImage viaField = dbPhoto::fromField(QByteArray("OLE header") + c.bytes);
        cImage image;
        // The check, the loader and the field reader must agree on every case; a loader that took
        // more than the check allows would show up here.
        EXPECT_EQ(image.fromBmp(c.bytes), c.holds);
        EXPECT_EQ(!viaField.isNull(), c.holds);
        // The time limit catches a refusal that comes only after the declared picture was
        // allocated or decoded.
        EXPECT_LT(t.elapsed(), 2000);
    }
    // The first run is two pixels of colour 1, which the palette makes the grey 1. Rows are stored
    // from the bottom, so it lands in row 1 of two.
    EXPECT_EQ(dbPhoto::fromField(rle).pixel(0, 1), qRgb(1, 1, 1));  // the bottom row comes first

    // Offered as a photo file: the warning, and no row.
    bind(data, dbPhoto::PhotoOfPersonSql(1));
    dbPhoto photo;
    photo.setDataPhoto(&data);
    TestEnv::writeFile(QStringLiteral("huge.bmp"), bmpFile(4000, 4000, 24, 0, {}, 264));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Недопустимый формат изображения"));
    EXPECT_FALSE(add(photo, AbFixture::winOf(TestEnv::home() + QStringLiteral("/huge.bmp"))));
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Photo")), QStringLiteral("0"));
}

TEST_F(PhotosTest, ScaledPictureIsFittedAndCentred)
{
    double w = 0, h = 0, dx = -1, dy = -1;
    // The smaller of 120/100 and 160/200 is 0.8, which gives 80 x 160; the 40 left over in width
    // are halved into a margin of 20.
    dbPhoto::GetNewDimensions(100, 200, 120, 160, w, h, &dx, &dy);
    EXPECT_EQ(std::tuple(w, h, dx, dy), std::tuple(80.0, 160.0, 20.0, 0.0));
    // Here the width decides with 0.6: 120 x 60, and 100 left over in height, 50 above and below.
    dbPhoto::GetNewDimensions(200, 100, 120, 160, w, h, &dx, &dy);
    EXPECT_EQ(std::tuple(w, h, dx, dy), std::tuple(120.0, 60.0, 0.0, 50.0));
    // A width of 0 allows no scale, and a text with nothing after "BM" has no sizes to read; both
    // raise an error.
    EXPECT_THROW(dbPhoto::GetNewDimensions(0, 100, 120, 160, w, h), Vb::VbError);
    EXPECT_THROW(dbPhoto::GetBMPDimensions(QStringLiteral("BM"), w, h), Vb::VbError);

    full = QImage(100, 200, QImage::Format_RGB32);
    full.fill(qRgb(255, 0, 0));
    // The target needs its size beforehand, as the picture is fitted into it.
    scaled = QImage(120, 160, QImage::Format_RGB32);
    scaled.fill(qRgb(255, 255, 255));
    dbPhoto photo;
    photo.setPicPhoto(&full);
    photo.setScaledPhoto(&scaled);
    ASSERT_TRUE(photo.ScalingPhoto());
    EXPECT_EQ(scaled.pixel(60, 80), qRgb(255, 0, 0));
    // The picture covers the columns from 20 to 99, so column 5 keeps the white it was filled
    // with.
    EXPECT_EQ(scaled.pixel(5, 80), qRgb(255, 255, 255));
    full = QImage();
    EXPECT_FALSE(photo.ScalingPhoto());
}

TEST_F(PhotosTest, PersonListShowsThumbnailsUnderTheirKeys)
{
    exec(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES (\"Без фото\")"));
    QImage img(30, 40, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 255));
    Database db = open();
    Recordset rs = db.OpenRecordset(QStringLiteral("Photo"));
    rs.AddNew();
    rs.setValue(QStringLiteral("Personal ID"), 1);
    // Stored straight through DAO, so no file dialog is needed.
    rs.setValue(QStringLiteral("Photo"), dbPhoto::toBmp(img));
    rs.Update();
    rs.Close();
    db.Close();

    bind(other, QStringLiteral("PersonalData"));
    AbList list;
    list.setView(0);
    list.icons()->add(QStringLiteral("User"), {});
    dbPhoto loader;
    loader.setPicPhoto(&full);
    // The callback loads the photo of the person on whom other stands into full. FillPersonList
    // walks other and finds the picture in the boxes, so loader must write to the same image that
    // boxes points to.
    PhotoBoxes boxes{&full, &scaled, [&] {
                         bind(data, dbPhoto::PhotoOfPersonSql(fieldLng(other, QStringLiteral("Personal ID"))));
                         loader.loadCurrent(data);
                     }};
    FillPersonList(list, other, nullptr, 1, QStringLiteral("User"), true, &boxes, 1395, 1860);
    ASSERT_EQ(list.count(), 2);
    // The thumbnail's key is "ID_" with the person's number. The small icon stays the general one,
    // and so does the large icon of the person without a photo.
    EXPECT_EQ(list.item(2).icon, QStringLiteral("ID_1"));
    EXPECT_EQ(list.item(2).smallIcon, QStringLiteral("User"));
    EXPECT_EQ(list.item(1).icon, QStringLiteral("User"));
    EXPECT_EQ(list.icons()->keys, QStringList({QStringLiteral("User"), QStringLiteral("ID_1")}));

    // Photos asked for without picture boxes: nothing is listed.
    AbList empty;
    FillPersonList(empty, other, nullptr, 1, QStringLiteral("User"), true, nullptr, 1395, 1860);
    EXPECT_EQ(empty.count(), 0);
}

TEST_F(PhotosTest, EachThumbnailStartsFromAnEmptyBox)
{
    // Person 2 (filled first) has a wide red photo, person 1 a tall blue one: the margins
    // beside the blue picture show the mask colour, not what the red one left there.
    exec(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES (\"Петров\")"));
    Database db = open();
    Recordset rs = db.OpenRecordset(QStringLiteral("Photo"));
    // The two shapes are opposite so that one picture covers what the other leaves free: scaled
    // into the same box, 400 x 100 fills the left edge at half height, where 100 x 400 has its
    // margin.
    const struct {
        qint32 person;
        QSize size;
        QRgb color;
    } photos[] = {{1, {100, 400}, qRgb(0, 0, 255)}, {2, {400, 100}, qRgb(255, 0, 0)}};
    for (const auto &p : photos) {
        QImage img(p.size, QImage::Format_RGB32);
        img.fill(p.color);
        rs.AddNew();
        rs.setValue(QStringLiteral("Personal ID"), p.person);
        rs.setValue(QStringLiteral("Photo"), dbPhoto::toBmp(img));
        rs.Update();
    }
    rs.Close();
    db.Close();

    bind(other, QStringLiteral("PersonalData"));
    AbList list;
    list.setView(0);
    list.icons()->add(QStringLiteral("User"), {});
    dbPhoto loader;
    loader.setPicPhoto(&full);
    PhotoBoxes boxes{&full, &scaled, [&] {
                         bind(data, dbPhoto::PhotoOfPersonSql(fieldLng(other, QStringLiteral("Personal ID"))));
                         loader.loadCurrent(data);
                     }};
    FillPersonList(list, other, nullptr, 1, QStringLiteral("User"), true, &boxes, 1395, 1860);
    // The order of the keys proves that person 2 was drawn first; otherwise the blue picture could
    // not inherit anything from the red one.
    ASSERT_EQ(list.icons()->keys, QStringList({QStringLiteral("User"), QStringLiteral("ID_2"), QStringLiteral("ID_1")}));
    const QImage &red = list.icons()->images.at(1);
    const QImage &blue = list.icons()->images.at(2);
    // At half height, near the left edge, the wide red picture had its own pixels. The corner (2,
    // 2) lies above it, so it shows the mask colour to compare with.
    const QPoint middle(red.width() / 2, red.height() / 2), leftMargin(2, blue.height() / 2);
    EXPECT_EQ(red.pixel(middle), qRgb(255, 0, 0));
    EXPECT_EQ(blue.pixel(middle), qRgb(0, 0, 255));
    EXPECT_EQ(blue.pixel(leftMargin), red.pixel(2, 2)) << "the blue thumbnail's margin keeps the red photo";
}

} // namespace
