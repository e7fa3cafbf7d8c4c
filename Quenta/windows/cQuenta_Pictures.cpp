// The members of cQuenta that paint icons into picture boxes (labels), and the height of the
// menu check mark, which the window style gives.

#include "Quenta/cQuenta.h"

#include "Platform/Core/VbError.h"
#include "Quenta/IconErrors.h"
#include "Quenta/IconExtract.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

using QuentaIcons::iconError;
using QuentaIcons::silentError;

namespace {

int paintSize(IconSize size)
{
    switch (size) {
    case IconSize::Icon16: return 16;
    case IconSize::Icon32: return 32;
    case IconSize::IconMenu: return IconExtract::menuCheckHeight();
    }
    // Reached only by a value outside the enumerators.
    return 16;
}

// What the box shows after the icon is painted at 0,0 at px pixels: the box keeps the icon's
// own size (AutoSize).
void paintInto(QLabel *box, const QImage &icon, int px)
{
    if (!box)
        Vb::raise(Vb::errObjectNotSet);
    // The canvas takes the icon's size, not px: a 32-pixel icon painted at 16 fills the top left
    // quarter and leaves the rest transparent.
    QImage canvas(icon.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The inner block ends the painter before the canvas is turned into a pixmap.
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(0, 0, px, px), icon);
    }
    box->setPixmap(QPixmap::fromImage(canvas));
    box->resize(canvas.size());
}

} // namespace

int IconExtract::menuCheckHeight()
{
    // Widget styles need a QApplication; under another application object, or none, the height is
    // 13.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        const int h = QApplication::style()->pixelMetric(QStyle::PM_IndicatorHeight);
        if (h > 0)
            return h;
    }
    return 13;
}

bool cQuenta::Icon_Extract(const QString &Path_F, QLabel *Pic, IconSize Size_icon, qint32 IconNUmber, bool blended,
                           bool extrbyNum)
{
    try {
        const int px = paintSize(Size_icon);
        QImage icon;
        // On failure the box keeps its previous picture.
        if (!Icon_Extract2(Path_F, icon, Size_icon, IconNUmber, blended, extrbyNum))
            return false;
        paintInto(Pic, icon, px);
        return true;
    } catch (const Vb::VbError &e) {
        // No VbError leaves this method: silent numbers just give false, others are reported
        // first.
        if (!silentError(e.number()))
            iconError("Icon_Extract", e.number(), e.description());
        return false;
    }
}

qint16 cQuenta::ExtractIconbyFileExtension(const QString &FileExtension, QLabel *box, IconSize SizeIcon,
                                           QString *IconLocation, qint32 *IconIndex)
{
    QImage pic;
    const qint16 r = ExtractIconbyFileExtension2(FileExtension, &pic, SizeIcon, IconLocation, IconIndex);
    // A null box merely skips the painting here, whereas Icon_Extract raises on it; a result other
    // than 1 is passed on with the box untouched.
    if (!box || r != 1)
        return r;
    // A size not listed below is drawn unscaled, at the picture's own width.
    int px = pic.width();
    switch (SizeIcon) {
    case IconSize::Icon32: px = 32; break;
    case IconSize::Icon16: px = 16; break;
    // Fixed at 13, while paintSize takes the height from the style.
    case IconSize::IconMenu: px = 13; break;
    }
    paintInto(box, pic, px);
    return r;
}
