#pragma once
// cImage: one picture held as a device-independent bitmap (bottom-up scan lines padded to
// 4 bytes, 1, 4, 8 or 24 bits per pixel, a colour table below 24 bits). The image itself
// stands in for its memory device context: hDC() is what other code draws into, reads
// from or copies to. Operations that fail report False or return an empty image.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

#include <memory>

class cImage {
public:
    // Raster operations of PaintHDC.
    enum RasterOp : qint32 {
        SRCCOPY = 0x00CC0020,
        SRCPAINT = 0x00EE0086,
        SRCAND = 0x008800C6,
        SRCINVERT = 0x00660046,
    };

    cImage() = default;
    cImage(const cImage &) = delete;
    cImage &operator=(const cImage &) = delete;

    qint32 Width() const { return m_width; }
    qint32 Height() const { return m_height; }
    qint16 BitCount() const { return m_bitCount; }
    // The drawing surface; null when there is no image.
    cImage *hDC() { return m_valid ? this : nullptr; }
    const cImage *hDC() const { return m_valid ? this : nullptr; }
    // The first byte of the pixel memory (the bottom scan line); null when there is no image.
    uchar *DIBitsPtr() { return m_valid ? reinterpret_cast<uchar *>(m_bits.data()) : nullptr; }
    qint32 BytesPerScanLine() const { return bytesPerScanLine(m_width, m_bitCount); }
    static qint32 bytesPerScanLine(qint32 width, qint16 bitCount);

    // Releases the current image and makes an empty one (grey colour table below 24 bits).
    bool Create(qint32 lWidth, qint32 lHeight, qint16 iBitCount);
    // An image of the picture's size and depth; iBitCount 0 takes the picture's depth (16
    // becomes 24) and is written back.
    bool CopyStdPicture(const QImage &TheStdPicture, qint16 &iBitCount);
    // lWidth x lHeight from (lSrcLeft, lSrcTop) of a surface; iBitCount 0 takes the depth
    // from the size of the source's colour table (none: 24 bits).
    bool CopyHDC(const cImage *lHDC, qint32 lWidth, qint32 lHeight, qint16 iBitCount, qint32 lSrcLeft,
                 qint32 lSrcTop);
    // Copies the colour table of a surface into this image.
    bool CopyPalletHDC(const cImage *lHDC);
    // Copies the whole image to (lDestLeft, lDestTop) of a surface.
    void PaintHDC(cImage *lHDC, qint32 lDestLeft, qint32 lDestTop, qint32 eRop = SRCCOPY) const;
    std::unique_ptr<cImage> Greyscale() const;
    // An area-averaged resize (a plain copy at the same size).
    std::unique_ptr<cImage> Resample(qint32 lWidth, qint32 lHeight) const;
    std::unique_ptr<cImage> Mirror(bool Vertical) const;
    // Quarter turns (90 anticlockwise, 270 clockwise); null for any other angle.
    std::unique_ptr<cImage> Rotate(qint32 Degrees) const;

    // Pixels, y counted downwards from the top row; outside the image: black / nothing.
    QRgb pixel(qint32 x, qint32 y) const;
    // n pixels of row y from column x on, as red, green and blue bytes into three arrays;
    // pixels outside the image are black. 24-bit rows are copied straight from the bits.
    void rgbRow(qint32 x, qint32 y, qint32 n, uchar *red, uchar *green, uchar *blue) const;
    void setPixel(qint32 x, qint32 y, QRgb color);
    // The colour table (2, 16 or 256 entries below 24 bits, empty for 24 bits).
    const QList<QRgb> &colorTable() const { return m_table; }
    // Writes entries from the first one on; the number written.
    int setColorTable(const QList<QRgb> &entries);

    // A complete BMP file image of the picture; empty when there is no image.
    QByteArray toBmp() const;
    // Whether a BMP file image can hold the picture its header declares (uncompressed rows,
    // or at most 128 pixels a byte of run-length data), told from the headers alone. Not a BMP
    // (no "BM"): true, other readers judge it.
    static bool bmpHoldsPicture(const QByteArray &bytes);
    // Any picture Qt reads (the format guessed from the bytes unless given), refused before
    // decoding when it is a BMP that cannot hold its picture or declares more pixels than an
    // image may have. Null when refused or unreadable.
    static QImage readPicture(const QByteArray &bytes, const char *format = nullptr);
    // Reads a BMP (or any picture Qt reads) at its own depth; False for a damaged file.
    bool fromBmp(const QByteArray &bytes);
    // The picture as a Qt image (RGB32); null when there is no image.
    QImage toQImage() const;

private:
    void release();
    int nearestIndex(QRgb color) const;
    // A new image of this depth with this colour table.
    std::unique_ptr<cImage> derived(qint32 w, qint32 h) const;
    void blitFrom(const cImage &src, qint32 sx, qint32 sy, qint32 w, qint32 h, qint32 dx, qint32 dy, qint32 rop);

    qint32 m_width = 0;
    qint32 m_height = 0;
    qint16 m_bitCount = 0;
    bool m_valid = false;
    QByteArray m_bits;
    QList<QRgb> m_table;
};
