/*
 * Pairs a pixmap with an optional icon as one picture value and loads such values from Windows
 * paths. A null pixmap or icon gives the type none, so isNull and type agree.
 */
#include "Platform/Forms/Picture.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"

#include <QFileInfo>
#include <QImageReader>

namespace Forms {

Picture::Picture(const QPixmap &pixmap, Type type)
    : m_pixmap(pixmap)
    , m_type(pixmap.isNull() ? vbPicTypeNone : type)
{
}

Picture::Picture(const QIcon &icon, const QSize &size)
    : m_pixmap(icon.pixmap(size))
    , m_icon(icon)
    , m_type(icon.isNull() ? vbPicTypeNone : vbPicTypeIcon)
{
}

// There are 96 pixels and 2540 HiMetric units to the inch, so a picture 48 pixels wide reports
// 1270.
double Picture::Width() const { return m_pixmap.width() * 2540.0 / 96.0; }
double Picture::Height() const { return m_pixmap.height() * 2540.0 / 96.0; }

QIcon Picture::icon() const
{
    if (!m_icon.isNull())
        return m_icon;
    return m_pixmap.isNull() ? QIcon() : QIcon(m_pixmap);
}

Picture LoadPicture(const QString &windowsPath)
{
    if (windowsPath.isEmpty())
        return {};
    const QString native = WinPath::toNative(windowsPath);
    if (!QFileInfo(native).isFile())
        Vb::raise(Vb::errFileNotFound, {}, QStringLiteral("LoadPicture"));
    QImageReader reader(native);
    // The content picks the decoder, so a PNG file named .bmp still loads.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        Vb::raise(errInvalidPicture, QStringLiteral("Invalid picture"), QStringLiteral("LoadPicture"));
    // The name alone makes it an icon; the decoded image then only supplies the size.
    const bool icon = native.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive)
        || native.endsWith(QLatin1String(".cur"), Qt::CaseInsensitive);
    if (icon)
        return Picture(QIcon(native), image.size());
    return Picture(QPixmap::fromImage(image), Picture::vbPicTypeBitmap);
}

} // namespace Forms
