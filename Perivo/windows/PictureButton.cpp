#include "Perivo/windows/PictureButton.h"

#include "Platform/Forms/Picture.h"
#include "Platform/Forms/PlainControls.h"
#include "Quenta/IconExtract.h"

namespace PerivoWindows {

void setButtonPicture(Forms::CommandButton *button, const QString &names, const QString &fallback)
{
    // Sized to the button's face, which the form's layout gives in twips.
    const int side = qBound(12, qMin(button->width(), button->height()) - 6, 32);
    button->setCaption(QString());
    button->setPicture(Forms::Picture(QPixmap::fromImage(IconExtract::themeIconOrLetter(names, fallback, side))));
    button->setIconSize(QSize(side, side));
}

} // namespace PerivoWindows
