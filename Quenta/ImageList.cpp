/*
 * Keeps pictures and their keys in two parallel lists and draws one picture over another. Numbers
 * are list positions plus one, which leaves 0 to mean no picture: an unknown key gives 0, and 0
 * gives a null image or removes nothing. Add, Remove and Clear must change both lists together, or
 * keys would name the wrong pictures.
 */
#include "Quenta/ImageList.h"

#include <QPainter>

int ImageList::Add(const QImage &picture, const QString &key)
{
    m_images.append(picture);
    m_keys.append(key);
    return int(m_images.size());
}

QImage ImageList::Image(int index) const
{
    if (index < 1 || index > m_images.size())
        return {};
    return m_images[index - 1];
}

int ImageList::IndexOf(const QString &key) const
{
    if (key.isEmpty())
        return 0;
    // Of several equal keys the first in the list wins.
    const qsizetype k = m_keys.indexOf(key);
    return k < 0 ? 0 : int(k + 1);
}

void ImageList::Remove(int index)
{
    if (index < 1 || index > m_images.size())
        return;
    // Later pictures move down by one, so numbers kept by a caller go stale.
    m_images.removeAt(index - 1);
    m_keys.removeAt(index - 1);
}

void ImageList::Remove(const QString &key)
{
    Remove(IndexOf(key));
}

void ImageList::Clear()
{
    m_images.clear();
    m_keys.clear();
}

QImage ImageList::masked(const QImage &img) const
{
    QImage out = img.convertToFormat(QImage::Format_ARGB32);
    if (!m_useMaskColor || !m_maskColor.isValid())
        return out;
    const QRgb mask = m_maskColor.rgb() & 0xFFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Half-transparent pixels of the mask colour stay as they are.
            if ((line[x] & 0xFFFFFF) == mask && qAlpha(line[x]) == 255)
                line[x] = 0;
        }
    }
    return out;
}

QImage ImageList::Overlay(const QString &key, int overlayIndex) const
{
    const QImage base = Image(IndexOf(key));
    if (base.isNull())
        return {};
    QImage out = base.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage over = masked(Image(overlayIndex));
    if (!over.isNull()) {
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The overlay is stretched to the base picture's size.
        p.drawImage(QRect(QPoint(0, 0), out.size()), over);
    }
    return out.convertToFormat(QImage::Format_ARGB32);
}
