// The encoder's pictures of this system: a device-independent bitmap and a Qt image (apart from
// the encoder itself, which a program reading other pictures can use without the GUI library).

#include "Lomdex/cJpeg.h"

#include <algorithm>

qint32 cJpeg::SampleHDC(const cImage *lHDC, qint32 lWidth, qint32 lHeight, qint32 lSrcLeft, qint32 lSrcTop)
{
    if (!lHDC)
        return SampleRows(lWidth, lHeight, {});
    return SampleRows(lWidth, lHeight, [&](qint32 y, quint8 *red, quint8 *green, quint8 *blue) {
        lHDC->rgbRow(lSrcLeft, qint32(qint64(lSrcTop) + y), lWidth, red, green, blue);
    });
}

QByteArray cJpeg::encode(const QImage &picture, qint32 quality)
{
    if (picture.isNull())
        return {};
    // Rows are read straight from the picture: 24-bit and opaque 32-bit rows as they are, rows
    // of other formats converted sixteen at a time (never the whole picture at once).
    const QImage::Format format = picture.format();
    const bool bytes = format == QImage::Format_RGB888, words = format == QImage::Format_RGB32;
    constexpr int kStrip = 16;
    QImage strip;
    int stripTop = -1;
    cJpeg jpeg;
    jpeg.setQuality(quality);
    const qint32 w = picture.width(), h = picture.height();
    if (jpeg.SampleRows(w, h, [&](qint32 y, quint8 *red, quint8 *green, quint8 *blue) {
            if (words) {
                const QRgb *p = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
                for (qint32 x = 0; x < w; ++x) {
                    red[x] = quint8(qRed(p[x]));
                    green[x] = quint8(qGreen(p[x]));
                    blue[x] = quint8(qBlue(p[x]));
                }
                return;
            }
            const uchar *p = nullptr;
            if (bytes) {
                p = picture.constScanLine(y);
            } else {
                if (stripTop < 0 || y >= stripTop + kStrip) {
                    stripTop = y - y % kStrip;
                    strip = picture.copy(0, stripTop, w, std::min(kStrip, h - stripTop)).convertToFormat(QImage::Format_RGB888);
                }
                p = strip.constScanLine(y - stripTop);
            }
            for (qint32 x = 0; x < w; ++x, p += 3) {
                red[x] = p[0];
                green[x] = p[1];
                blue[x] = p[2];
            }
        }) != 0)
        return {};
    QByteArray out;
    jpeg.CreateArray(out);
    return out;
}
