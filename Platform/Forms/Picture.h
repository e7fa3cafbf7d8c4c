#pragma once
// A picture object as VB has it (StdPicture): a bitmap or an icon, or nothing.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace Forms {

class Picture {
public:
    enum Type { vbPicTypeNone = 0, vbPicTypeBitmap = 1, vbPicTypeIcon = 3 };

    Picture() = default;
    explicit Picture(const QPixmap &pixmap, Type type = vbPicTypeBitmap);
    explicit Picture(const QIcon &icon, const QSize &size = QSize(32, 32));

    bool isNull() const { return m_type == vbPicTypeNone; }
    Type type() const { return m_type; }
    // The picture's own size in pixels, and in HiMetric (0.01 mm) as VB reports Width/Height.
    QSize size() const { return m_pixmap.size(); }
    double Width() const;
    double Height() const;
    const QPixmap &pixmap() const { return m_pixmap; }
    QIcon icon() const;

    bool operator==(const Picture &o) const { return m_type == o.m_type && m_pixmap.cacheKey() == o.m_pixmap.cacheKey(); }

private:
    QPixmap m_pixmap;
    QIcon m_icon;
    Type m_type = vbPicTypeNone;
};

// LoadPicture(file): a Windows path of a bitmap, icon, GIF, JPEG or PNG file; an empty name gives
// an empty picture. Raises 53 when the file is missing and 481 (invalid picture) when it cannot
// be read as a picture.
Picture LoadPicture(const QString &windowsPath);

constexpr int errInvalidPicture = 481;

} // namespace Forms
