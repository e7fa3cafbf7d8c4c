#include "Lomdex/windows/AbWindow.h"

#include "Quenta/IconExtract.h"

#include <QPainter>
#include <QPixmap>

namespace AbWindow {

Forms::Picture picture(const char *names, const QString &fallback, int size)
{
    for (const QString &n : QString::fromLatin1(names).split(u' ', Qt::SkipEmptyParts)) {
        const QImage img = IconExtract::themeIcon(n, size);
        if (!img.isNull())
            return Forms::Picture(QPixmap::fromImage(img));
    }
    QPixmap pm(size, size);
    pm.fill(QColor(0xE0, 0xE8, 0xF0));
    QPainter p(&pm);
    p.setPen(QColor(0x20, 0x40, 0x80));
    p.drawRect(0, 0, size - 1, size - 1);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, fallback.left(1));
    return Forms::Picture(pm);
}

} // namespace AbWindow
