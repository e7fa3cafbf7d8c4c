/*
 * Turns a file name into an image-list key made of its last extension; the list itself is the
 * cache of icons already fetched.
 */
#include "Perivo/windows/AttachmentImages.h"

#include "Platform/Forms/ImageList.h"
#include "Quenta/IconExtract.h"

#include <QPixmap>

namespace PerivoWindows {

QString attachmentImage(Forms::ImageList &images, const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString ext = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    if (ext.isEmpty())
        return QStringLiteral("AnyFile");
    const QString key = u'.' + ext;
    if (images.Exists(key))
        return key;
    // The lookup gets a made-up name holding just the extension: "Report.PDF" asks for
    // "C:\file.pdf".
    const QImage icon = IconExtract::fileTypeIcon(QStringLiteral("C:\\file") + key, images.ImageWidth(), false);
    if (icon.isNull())
        return QStringLiteral("AnyFile");
    images.Add(key, Forms::Picture(QPixmap::fromImage(icon)));
    return key;
}

} // namespace PerivoWindows
