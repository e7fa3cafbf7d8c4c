// The JPEG encoder's tables and JFIF layout, its pictures as Qt's JPEG reader decodes them,
// and the device-independent image it samples.

#include "Lomdex/cImage.h"
#include "Lomdex/cJpeg.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"

#include "tests/support/TestEnv.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>
#include <gtest/gtest.h>

namespace {

QImage pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 255) / std::max(1, w - 1), (y * 255) / std::max(1, h - 1),
                                    int(128 + 60 * std::sin((x + 2 * y) / 3.0))));
    return img;
}

QImage decode(const QByteArray &bytes)
{
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    QImageReader reader(&b, "jpeg");
    QImage out;
    if (!reader.read(&out))
        ADD_FAILURE() << reader.errorString().toStdString();
    return out.convertToFormat(QImage::Format_RGB888);
}

double psnr(const QImage &a, const QImage &b, bool grey = false)
{
    double se = 0;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (grey) {
                const double d = qGray(p) - qGray(q);
                se += d * d;
                ++n;
                continue;
            }
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                se += double(d) * d;
                ++n;
            }
        }
    if (se == 0)
        return 99;
    return 10 * std::log10(255.0 * 255.0 / (se / n));
}

QByteArray encode(const QImage &img, cJpeg &jpeg)
{
    cImage image;
    qint16 bits = 24;
    EXPECT_TRUE(image.CopyStdPicture(img, bits));
    EXPECT_EQ(jpeg.SampleHDC(image.hDC(), image.Width(), image.Height(), 0, 0), 0);
    QByteArray out;
    jpeg.CreateArray(out);
    return out;
}

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// Inside the scans every FF is followed by 00.
void expectStuffed(const QByteArray &f)
{
    const int scan = int(f.indexOf(QByteArray::fromHex("FFDA")));
    ASSERT_GT(scan, 0);
    for (int i = scan + 14; i < f.size() - 2; ++i) {
        if (uchar(f[i]) == 0xFF) {
            ASSERT_TRUE(f[i + 1] == '\0' || uchar(f[i + 1]) == 0xDA) << i;
        }
    }
}

// Offset of a byte string; -1 when it is not there.
int find(const QByteArray &bytes, const QByteArray &what) { return int(bytes.indexOf(what)); }

} // namespace

TEST(JpegTables, QualityScalesTheBaseTables)
{
    cJpeg j;
    EXPECT_EQ(j.Quality(), 75);
    const std::array<quint16, 16> lum75 = {8, 6, 6, 8, 6, 6, 8, 8, 7, 8, 10, 9, 8, 10, 12, 20};
    const std::array<quint16, 6> chr75 = {9, 10, 10, 12, 11, 12};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(j.quantTable(0)[i], lum75[i]) << i;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(j.quantTable(1)[i], chr75[i]) << i;

    j.setQuality(50);
    EXPECT_EQ(j.quantTable(0)[0], 16);  // 16 stays
    EXPECT_EQ(j.quantTable(0)[1], 12);  // 11 -> 12
    EXPECT_EQ(j.quantTable(0)[8], 14);  // 13 -> 14
    EXPECT_EQ(j.quantTable(1)[0], 18);  // 17 -> 18
    j.setQuality(100);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(j.quantTable(0)[i], 1);
    j.setQuality(1);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(j.quantTable(1)[i], 255);
    for (int q : {0, -5, 101}) {
        j.setQuality(q);
        EXPECT_EQ(j.Quality(), 1);
        EXPECT_EQ(j.quantTable(0)[0], 255);
    }
}

TEST(JpegTables, SamplingAndCommentChecks)
{
    cJpeg j;
    j.SetSamplingFrequencies(3, 1, 0, 0, 0, 0);
    EXPECT_EQ(j.componentCount(), 1);
    for (auto args : {std::array<int, 6>{1, 1, 1, 0, 1, 1}, std::array<int, 6>{5, 1, 1, 1, 1, 1}}) {
        try {
            j.SetSamplingFrequencies(args[0], args[1], args[2], args[3], args[4], args[5]);
            ADD_FAILURE() << "no error";
        } catch (const Vb::VbError &e) {
            EXPECT_EQ(e.number(), 1);
            EXPECT_EQ(e.description(), QStringLiteral("Invalid Sampling Value"));
        }
    }
    EXPECT_EQ(j.componentCount(), 1);  // unchanged after the error
    j.setComment(QString(65535, u'a'));
    EXPECT_THROW(j.setComment(QString(65536, u'a')), Vb::VbError);
    EXPECT_EQ(j.Comment().size(), 65535);

    cJpeg fresh;
    QByteArray out;
    EXPECT_THROW(fresh.CreateArray(out), Vb::VbError);  // nothing sampled
    EXPECT_EQ(fresh.SampleHDC(nullptr, 0, 5), 1);
    EXPECT_EQ(fresh.SampleHDC(nullptr, 70000, 5), 1);
}

TEST(JpegFile, InitialSettingsWriteTheJfifLayout)
{
    cJpeg j;
    const QByteArray f = encode(pattern(17, 9), j);
    ASSERT_GT(f.size(), 200);
    EXPECT_EQ(f.left(20), hex("FFD8FFE000104A46494600010100000100010000"));
    EXPECT_EQ(f.mid(20, 5), hex("FFDB004300"));
    EXPECT_EQ(f.mid(20 + 69, 5), hex("FFDB004301"));
    const int sof = 20 + 2 * 69;
    EXPECT_EQ(f.mid(sof, 19), hex("FFC0001108000900110301220002110103110100") .left(19));
    EXPECT_EQ(f.count(hex("FFC4")), 4);
    EXPECT_EQ(find(f, hex("FFDA000C03010002110311003F00")) > sof, true);
    EXPECT_EQ(f.right(2), hex("FFD9"));
    expectStuffed(f);
    // The same bytes on every call.
    QByteArray again;
    j.CreateArray(again);
    EXPECT_EQ(again, f);
}

TEST(JpegFile, GreyPictureHasOneComponentAndOneScan)
{
    cJpeg j;
    j.SetSamplingFrequencies(1, 1, 0, 0, 0, 0);
    QImage grey = pattern(20, 12);
    const QByteArray f = encode(grey, j);
    EXPECT_EQ(f.count(hex("FFDB")), 1);
    EXPECT_EQ(f.count(hex("FFC4")), 2);
    EXPECT_NE(find(f, hex("FFC0000B08000C0014010111 00").left(12) + hex("00")), -1);
    EXPECT_NE(find(f, hex("FFDA000801010000 3F00")), -1);
    const QImage back = decode(f);
    ASSERT_EQ(back.size(), grey.size());
    EXPECT_GT(psnr(grey, back, true), 28);
}

TEST(JpegFile, UniformGreyGivesZeroCoefficients)
{
    QImage img(19, 11, QImage::Format_RGB888);
    img.fill(qRgb(128, 128, 128));
    cJpeg j;
    const QByteArray f = encode(img, j);
    for (int c = 0; c < 3; ++c)
        for (qint16 v : j.coefficients(c))
            ASSERT_EQ(v, 0);
    // Each DC table holds category 0 alone, each AC table end-of-block alone.
    int at = 0;
    for (int t = 0; t < 4; ++t) {
        at = int(f.indexOf(hex("FFC4"), at)) + 2;
        EXPECT_EQ(f.mid(at, 2), hex("0014"));
        EXPECT_EQ(f[at + 3], '\1');  // one code of length 1
        EXPECT_EQ(f[at + 19], '\0');
    }
    const QImage back = decode(f);
    EXPECT_EQ(QColor(back.pixel(5, 5)).red(), 128);
}

// Qt's own writer at the same quality, as the yardstick (its chrominance is averaged over
// whole pixel pairs, ours over the exact stretched area, so small odd sizes differ a little).
double qtPsnr(const QImage &src, int quality)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    src.save(&b, "JPG", quality);
    return psnr(src, decode(bytes));
}

// Sizes that exercise padding, dummy blocks and the single pixel.
TEST(JpegFile, PicturesDecodeCloseToTheSource)
{
    struct Case {
        int w, h, quality;
    };
    for (const Case c : {Case{1, 1, 75}, Case{17, 9, 75}, Case{5, 5, 75}, Case{8, 8, 75}, Case{64, 48, 75},
                         Case{33, 70, 95}, Case{100, 3, 50}}) {
        cJpeg j;
        j.setQuality(c.quality);
        const QImage src = pattern(c.w, c.h);
        const QImage back = decode(encode(src, j));
        ASSERT_EQ(back.size(), src.size()) << c.w << "x" << c.h;
        const double ours = psnr(src, back), theirs = qtPsnr(src, c.quality);
        EXPECT_GT(ours, 16) << c.w << "x" << c.h;
        EXPECT_GT(ours, theirs - 3) << c.w << "x" << c.h << " " << ours << " vs " << theirs;
    }
    // Noise at full quality: many distinct symbols, long codes, stuffed bytes.
    QImage noise(40, 40, QImage::Format_RGB888);
    quint32 seed = 7;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            seed = seed * 1103515245u + 12345u;
            noise.setPixel(x, y, qRgb(seed >> 24, (seed >> 16) & 255, (seed >> 8) & 255));
        }
    cJpeg j;
    j.setQuality(100);
    j.SetSamplingFrequencies(1, 1, 1, 1, 1, 1);
    const QByteArray noisy = encode(noise, j);
    EXPECT_GT(noisy.count(hex("FF00")), 0);
    expectStuffed(noisy);
    EXPECT_GT(psnr(noise, decode(noisy)), 35);
    // Luminance 4 x 4 goes into a scan of its own.
    cJpeg k;
    k.SetSamplingFrequencies(4, 4, 1, 1, 1, 1);
    const QByteArray f = encode(pattern(40, 40), k);
    EXPECT_EQ(f.count(hex("FFDA")), 2);
    EXPECT_NE(find(f, hex("FFDA0008010100003F00")), -1);
    EXPECT_GT(psnr(pattern(40, 40), decode(f)), 20);  // chrominance at a quarter in each direction
}

// Every real block ends with a nonzero last coefficient while the MCU still needs dummy
// blocks coded with end-of-block: the luminance table must have that symbol all the same.
TEST(JpegFile, DummyBlocksAlwaysHaveAnEndOfBlockCode)
{
    QImage board(8, 8, QImage::Format_RGB888);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            board.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    cJpeg j;
    j.setQuality(100);
    const QByteArray f = encode(board, j);
    ASSERT_EQ(j.coefficients(0).size(), 64u);
    EXPECT_NE(j.coefficients(0)[63], 0);
    const QImage back = decode(f);
    ASSERT_EQ(back.size(), QSize(8, 8));
    EXPECT_GT(psnr(board, back, true), 20);
}

TEST(JpegFile, SaveFileNeverWritesOverAFile)
{
    cJpeg j;
    encode(pattern(9, 9), j);
    EXPECT_EQ(j.SaveFile(QString()), 1);
    const QString hidden = TestEnv::writeFile(QStringLiteral(".photo.jpg"), "keep");
    EXPECT_EQ(j.SaveFile(WinPath::fromNative(hidden)), 2);
    EXPECT_EQ(TestEnv::readFile(hidden), QByteArray("keep"));
    const QString fresh = TestEnv::home() + QStringLiteral("/photo.jpg");
    EXPECT_EQ(j.SaveFile(WinPath::fromNative(fresh)), 0);
    EXPECT_EQ(decode(TestEnv::readFile(fresh)).size(), QSize(9, 9));
    try {
        j.SaveFile(WinPath::fromNative(TestEnv::home() + QStringLiteral("/no/such/x.jpg")));
        ADD_FAILURE() << "no error";
    } catch (const Vb::VbError &e) {
        EXPECT_EQ(e.number(), Vb::errPathNotFound);
    }
}

namespace {

QImage noise(int w, int h, quint32 seed)
{
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            img.setPixel(x, y, qRgb(seed >> 24, (seed >> 16) & 255, (seed >> 8) & 255));
        }
    return img;
}

} // namespace

// The encoder's bytes for fixed inputs (SHA-1 of each file): any change to the sampling, the
// transform, the rounding or the Huffman tables shows here. Sizes cover whole and fractional
// chroma stretches, padding and dummy blocks; sources cover 24-bit and palette images and
// rectangles reaching past the source.
TEST(JpegFile, OutputBytesStayTheSame)
{
    struct Case {
        const char *name;
        QImage picture;
        qint16 bits;
        std::array<int, 6> sampling;
        int quality;
        QRect rect;  // from the source; null: the whole picture
        const char *sha1;
    };
    const Case cases[] = {
        {"640x480", pattern(640, 480), 24, {2, 2, 1, 1, 1, 1}, 75, {}, "45413a6afdeda1d0ad208ddd938b48f48d9adbc4"},
        {"333x251 noise", noise(333, 251, 3), 24, {2, 2, 1, 1, 1, 1}, 75, {}, "1a121d7e8f13dbbfd31025d1adc5cf4da6e53a61"},
        {"17x9", pattern(17, 9), 24, {2, 2, 1, 1, 1, 1}, 75, {}, "685f2b635594e61d3e0ab97c1c54dd0824d1e959"},
        {"5x5", pattern(5, 5), 24, {2, 2, 1, 1, 1, 1}, 75, {}, "603e885f68cc1786fe8e545042ee4a6f27dbdd7a"},
        {"1x1", pattern(1, 1), 24, {2, 2, 1, 1, 1, 1}, 75, {}, "ed5fc3558b8c561d05ed7985740c842ea11cbe06"},
        {"100x3 q50", pattern(100, 3), 24, {2, 2, 1, 1, 1, 1}, 50, {}, "bf18c9780053ea7215f46cb7cb2358234308e4ab"},
        {"33x70 q95 4:2:2", pattern(33, 70), 24, {2, 1, 1, 1, 1, 1}, 95, {}, "489cd08b82ba4fda9433a4068319f31411389b06"},
        {"40x40 noise q100 4:4:4", noise(40, 40, 7), 24, {1, 1, 1, 1, 1, 1}, 100, {}, "0653cd5ccd4cfe1967d4e6974843d3be023dc69b"},
        {"40x40 4x4", pattern(40, 40), 24, {4, 4, 1, 1, 1, 1}, 75, {}, "6b1c677d9c567eb5de473e37554c42959b8f198b"},
        {"29x31 3x2 1x1 2x1", pattern(29, 31), 24, {3, 2, 1, 1, 2, 1}, 60, {}, "8d4c27f4eea1813777089879e8e66e23491e64f9"},
        {"20x12 grey", pattern(20, 12), 24, {1, 1, 0, 0, 0, 0}, 75, {}, "7c8f7d563b57cafe30b26907650888211d36edf3"},
        {"30x20 palette", pattern(30, 20), 8, {2, 2, 1, 1, 1, 1}, 75, {}, "259d670d293401f54c9d757ad64909be241697ed"},
        {"rect inside", pattern(50, 40), 24, {2, 2, 1, 1, 1, 1}, 75, QRect(3, 2, 27, 21), "a7fc12602c3775bfc530b98a3d1becce6bd04bd7"},
        {"rect past the edge", pattern(50, 40), 24, {2, 2, 1, 1, 1, 1}, 75, QRect(30, 25, 37, 23), "d14c02c365246d950ed69b8ece7162995a1ea083"},
        // Large enough to be worked on several threads, in groups of bands.
        {"1001x777 noise", noise(1001, 777, 5), 24, {2, 2, 1, 1, 1, 1}, 75, {}, "2d0cece3fd2cab31bd868b77aed91c71f3669410"},
        {"1003x611 3x2 1x1 2x1", pattern(1003, 611), 24, {3, 2, 1, 1, 2, 1}, 60, {}, "e05616883614ecd9471e5e3c65608840f8d5aa8a"},
        {"1500x1100 4:2:2 rect", noise(1600, 1200, 9), 24, {2, 1, 1, 1, 1, 1}, 90, QRect(50, 70, 1500, 1100), "ab7e8cc64d8c4099d6c7ccdbd15750a12ee4fafe"},
        // Scans of one component coded in parts: the grey picture's, and the luminance alone
        // when the three do not fit one scan.
        {"1201x899 grey", noise(1201, 899, 13), 24, {1, 1, 0, 0, 0, 0}, 75, {}, "7c7b5b5c2e03d69d22fe7fe8ff68298321a55ad3"},
        {"1109x703 4x4", pattern(1109, 703), 24, {4, 4, 1, 1, 1, 1}, 80, {}, "bc223acd27fb1eabb2ae6420c10fc9db33ef1cbc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cImage image;
        qint16 bits = c.bits;
        ASSERT_TRUE(image.CopyStdPicture(c.picture, bits));
        cJpeg j;
        j.SetSamplingFrequencies(c.sampling[0], c.sampling[1], c.sampling[2], c.sampling[3], c.sampling[4],
                                 c.sampling[5]);
        j.setQuality(c.quality);
        const QRect r = c.rect.isNull() ? QRect(0, 0, image.Width(), image.Height()) : c.rect;
        ASSERT_EQ(j.SampleHDC(image.hDC(), r.width(), r.height(), r.left(), r.top()), 0);
        QByteArray out;
        j.CreateArray(out);
        EXPECT_EQ(QCryptographicHash::hash(out, QCryptographicHash::Sha1).toHex().toStdString(), std::string(c.sha1));
    }
}

namespace {

// A picture whose alpha runs from clear at the left to opaque at the right.
QImage translucent(int w, int h)
{
    QImage img = noise(w, h, 11).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = img.pixel(x, y);
            img.setPixel(x, y, qRgba(qRed(c), qGreen(c), qBlue(c), x * 255 / std::max(1, w - 1)));
        }
    return img;
}

} // namespace

// encode reads the picture's rows itself: the same file as through a working bitmap, for a
// picture of any format (translucent and palette ones converted a strip of rows at a time) and
// sizes that pad in either direction.
TEST(JpegFile, EncodeGivesTheFileOfTheWorkingBitmap)
{
    const QImage pictures[] = {pattern(640, 480),
                               noise(333, 251, 3).convertToFormat(QImage::Format_ARGB32),
                               pattern(17, 9).convertToFormat(QImage::Format_RGB32),
                               pattern(1, 1),
                               translucent(45, 37),
                               translucent(45, 37).convertToFormat(QImage::Format_ARGB32_Premultiplied),
                               pattern(29, 35).convertToFormat(QImage::Format_Indexed8)};
    for (const QImage &picture : pictures) {
        SCOPED_TRACE(testing::Message() << picture.width() << 'x' << picture.height());
        for (const int quality : {75, 30}) {
            cImage image;
            qint16 bits = 24;
            ASSERT_TRUE(image.CopyStdPicture(picture.convertToFormat(QImage::Format_RGB888), bits));
            cJpeg j;
            j.setQuality(quality);
            ASSERT_EQ(j.SampleHDC(image.hDC(), image.Width(), image.Height()), 0);
            QByteArray viaBitmap;
            j.CreateArray(viaBitmap);
            EXPECT_EQ(cJpeg::encode(picture, quality), viaBitmap) << quality;
        }
    }
    EXPECT_TRUE(cJpeg::encode(QImage()).isEmpty());
}

namespace {

// A program's output on a file, run to its end; empty when it fails.
bool run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

// libjpeg's djpeg decodes what we write, as close to the source as cjpeg's own file at the
// same quality and sampling where the chroma is whole pixel pairs. At odd sizes the chroma
// is the whole picture stretched to half its size rounded up, so its samples drift by up to a
// pixel from where decoders put them: there only a looser bound holds.
TEST(JpegFile, DjpegDecodesOurFilesAsWellAsCjpegs)
{
    const QString cjpeg = QStandardPaths::findExecutable(QStringLiteral("cjpeg"));
    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    if (cjpeg.isEmpty() || djpeg.isEmpty())
        GTEST_SKIP() << "cjpeg and djpeg (libjpeg-turbo-progs) are not installed";
    const QString dir = TestEnv::makeDir(QStringLiteral("jpeg"));
    for (const QImage &src : {pattern(640, 480), noise(96, 64, 5), pattern(333, 251)}) {
        SCOPED_TRACE(std::to_string(src.width()) + "x" + std::to_string(src.height()));
        const QString ppm = dir + QStringLiteral("/src.ppm"), ours = dir + QStringLiteral("/ours.jpg"),
                      theirs = dir + QStringLiteral("/theirs.jpg");
        ASSERT_TRUE(src.save(ppm, "PPM"));
        QFile f(ours);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cJpeg::encode(src, 75));
        f.close();
        ASSERT_TRUE(run(cjpeg, {QStringLiteral("-optimize"), QStringLiteral("-quality"), QStringLiteral("75"),
                                QStringLiteral("-sample"), QStringLiteral("2x2,1x1,1x1"), QStringLiteral("-outfile"),
                                theirs, ppm}));
        for (const QString &jpg : {ours, theirs})
            ASSERT_TRUE(run(djpeg, {QStringLiteral("-outfile"), jpg + QStringLiteral(".ppm"), jpg})) << jpg.toStdString();
        const QImage a(ours + QStringLiteral(".ppm")), b(theirs + QStringLiteral(".ppm"));
        ASSERT_EQ(a.size(), src.size());
        const double mine = psnr(src, a.convertToFormat(QImage::Format_RGB888)),
                     ref = psnr(src, b.convertToFormat(QImage::Format_RGB888));
        const bool pairs = src.width() % 2 == 0 && src.height() % 2 == 0;
        EXPECT_GT(mine, ref - (pairs ? 0.5 : 5)) << mine << " dB against cjpeg's " << ref;
    }
}

TEST(DibImage, ScanLinesAndGreyTables)
{
    EXPECT_EQ(cImage::bytesPerScanLine(1, 1), 4);
    EXPECT_EQ(cImage::bytesPerScanLine(1, 4), 4);
    EXPECT_EQ(cImage::bytesPerScanLine(1, 8), 4);
    EXPECT_EQ(cImage::bytesPerScanLine(1, 24), 4);
    EXPECT_EQ(cImage::bytesPerScanLine(33, 1), 8);
    EXPECT_EQ(cImage::bytesPerScanLine(33, 4), 20);
    EXPECT_EQ(cImage::bytesPerScanLine(33, 8), 36);
    EXPECT_EQ(cImage::bytesPerScanLine(33, 24), 100);
    cImage img;
    ASSERT_TRUE(img.Create(3, 3, 4));
    ASSERT_EQ(img.colorTable().size(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(qRed(img.colorTable()[i]), 17 * i);
    ASSERT_TRUE(img.Create(3, 3, 1));
    EXPECT_EQ(img.colorTable(), (QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    EXPECT_FALSE(img.Create(3, 3, 16));
    EXPECT_EQ(img.hDC(), nullptr);
    EXPECT_EQ(img.BitCount(), 1);  // the header keeps its values
    EXPECT_FALSE(img.Create(0, 3, 24));
    EXPECT_FALSE(img.Create(100000, 100000, 24));
}

TEST(DibImage, CopiesTakeTheirDepthFromTheSource)
{
    cImage img;
    qint16 bits = 0;
    QImage p16(4, 4, QImage::Format_RGB16);
    p16.fill(Qt::red);
    ASSERT_TRUE(img.CopyStdPicture(p16, bits));
    EXPECT_EQ(bits, 24);
    EXPECT_EQ(img.pixel(2, 2), qRgb(255, 0, 0));
    bits = 0;
    EXPECT_FALSE(img.CopyStdPicture(QImage(4, 4, QImage::Format_RGB32), bits));
    // Into 24 bits the colour of every pixel, its alpha dropped, whatever the picture's format.
    for (QImage::Format f : {QImage::Format_RGB888, QImage::Format_RGB32, QImage::Format_ARGB32,
                             QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB16}) {
        QImage src(3, 2, QImage::Format_ARGB32);
        src.fill(qRgba(10, 20, 30, 255));
        src.setPixel(2, 1, qRgba(200, 100, 50, 128));
        src = src.convertToFormat(f);
        bits = 24;
        ASSERT_TRUE(img.CopyStdPicture(src, bits));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(img.pixel(x, y), src.pixel(x, y) | 0xFF000000u) << f << " " << x << "," << y;
    }

    QImage pal(4, 2, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 16; ++i)
        colours << qRgb(i * 10, 255 - i * 10, 7);
    pal.setColorTable(colours);
    pal.fill(3);
    cImage src;
    bits = 8;
    ASSERT_TRUE(src.CopyStdPicture(pal, bits));
    src.setColorTable(colours);
    cImage copy;
    ASSERT_TRUE(copy.CopyHDC(src.hDC(), 4, 2, 0, 0, 0));
    EXPECT_EQ(copy.BitCount(), 8);  // 256 entries in the source's table
    cImage four;
    ASSERT_TRUE(four.Create(4, 2, 4));
    four.setColorTable(colours);
    four.setPixel(1, 1, colours[5]);
    ASSERT_TRUE(copy.CopyHDC(four.hDC(), 4, 2, 0, 0, 0));
    EXPECT_EQ(copy.BitCount(), 4);
    EXPECT_EQ(copy.colorTable(), colours);
    EXPECT_EQ(copy.pixel(1, 1), colours[5]);
    cImage rgb;
    ASSERT_TRUE(rgb.Create(2, 2, 24));
    ASSERT_TRUE(copy.CopyHDC(rgb.hDC(), 2, 2, 0, 0, 0));
    EXPECT_EQ(copy.BitCount(), 24);
}

TEST(DibImage, TurnsMirrorsAndResamples)
{
    cImage img;
    ASSERT_TRUE(img.Create(3, 2, 24));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            img.setPixel(x, y, qRgb(x * 100, y * 100, 50));
    auto r90 = img.Rotate(90);
    ASSERT_TRUE(r90);
    EXPECT_EQ(r90->Width(), 2);
    EXPECT_EQ(r90->Height(), 3);
    EXPECT_EQ(r90->pixel(0, 2), img.pixel(0, 0));  // bottom-left is the source's top-left
    for (auto [a, b] : {std::pair{-90, 270}, std::pair{450, 90}}) {
        auto x = img.Rotate(a), y = img.Rotate(b);
        ASSERT_TRUE(x && y);
        EXPECT_EQ(x->toBmp(), y->toBmp());
    }
    EXPECT_FALSE(img.Rotate(0));
    EXPECT_FALSE(img.Rotate(45));
    auto r180 = img.Rotate(180);
    EXPECT_EQ(r180->pixel(2, 1), img.pixel(0, 0));
    auto r270 = img.Rotate(270);
    EXPECT_EQ(r270->pixel(1, 0), img.pixel(0, 0));
    EXPECT_EQ(img.Mirror(true)->pixel(0, 1), img.pixel(0, 0));
    EXPECT_EQ(img.Mirror(false)->pixel(2, 0), img.pixel(0, 0));
    EXPECT_EQ(img.Resample(3, 2)->toBmp(), img.toBmp());
    auto half = img.Resample(1, 1);
    EXPECT_EQ(qGreen(half->pixel(0, 0)), 50);  // the mean of the rows
    auto grey = img.Greyscale();
    EXPECT_EQ(grey->BitCount(), 8);
    EXPECT_EQ(qRed(grey->pixel(1, 1)), qGreen(grey->pixel(1, 1)));
}

TEST(DibImage, BitmapFilesInAndOut)
{
    cImage img;
    ASSERT_TRUE(img.Create(5, 3, 24));
    img.setPixel(4, 0, qRgb(1, 2, 3));
    const QByteArray bmp = img.toBmp();
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    EXPECT_EQ(bmp.size(), 54 + 16 * 3);
    const QImage viaQt = QImage::fromData(bmp, "BMP");
    EXPECT_EQ(viaQt.pixel(4, 0), qRgb(1, 2, 3));
    cImage back;
    ASSERT_TRUE(back.fromBmp(bmp));
    EXPECT_EQ(back.pixel(4, 0), qRgb(1, 2, 3));
    EXPECT_FALSE(back.fromBmp(bmp.left(30)));
    EXPECT_FALSE(back.fromBmp(QByteArray("BM") + QByteArray(60, '\xff')));
    EXPECT_EQ(back.hDC(), nullptr);
}
