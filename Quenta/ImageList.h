#pragma once
// ImageList: a minimal image list of pictures with optional keys (1-based, as the common
// controls number them) and a mask colour that reads as transparent when images are drawn.

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

class ImageList {
public:
    int ListImagesCount() const { return int(m_images.size()); }
    // Appends a picture under a key (may be empty); returns its number.
    int Add(const QImage &picture, const QString &key = {});
    // The picture with number index (1-based), or a null image.
    QImage Image(int index) const;
    // The number of the picture with this key (case-sensitive), 0 when there is none.
    int IndexOf(const QString &key) const;
    void Remove(int index);
    void Remove(const QString &key);
    void Clear();

    QColor MaskColor() const { return m_maskColor; }
    void setMaskColor(const QColor &c) { m_maskColor = c; }
    bool UseMaskColor() const { return m_useMaskColor; }
    void setUseMaskColor(bool on) { m_useMaskColor = on; }

    // The picture with this key with picture overlayIndex drawn over it (the overlay's mask
    // colour transparent), at the base picture's size.
    QImage Overlay(const QString &key, int overlayIndex) const;

private:
    // A picture with the mask colour made transparent (when the list uses one).
    QImage masked(const QImage &img) const;

    QList<QImage> m_images;
    QList<QString> m_keys;
    QColor m_maskColor = QColor(192, 192, 192);
    bool m_useMaskColor = true;
};
