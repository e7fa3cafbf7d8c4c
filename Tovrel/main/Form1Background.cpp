/*
 * Puts a picture file behind a list view, either as loaded or redrawn at a computed size through a
 * scratch picture box. A path that is empty or names no file clears the background and leaves the
 * alignment alone. A VbError raised on the way ends in a message box and goes no further, so the
 * caller is not told.
 */
#include "Tovrel/main/Form1Background.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/Twips.h"
#include "Tovrel/services/DesktopIni.h"

#include <QFileInfo>

void StretchPicture(const QString &pictureFile, Forms::PictureBox *scratchBox, Forms::ListView *listView, qint32 method)
{
    try {
        if (pictureFile.isEmpty() || !QFileInfo(WinPath::toNative(pictureFile)).isFile()) {
            listView->setPicture(Forms::Picture());
            return;
        }
        const Forms::Picture picture = Forms::LoadPicture(pictureFile);
        // The low 15 bits choose the sizing and the quotient by 65536 the alignment: 131073 gives
        // sizing 1 and alignment 2, while 131072 gives sizing 0, so the picture goes in as loaded.
        const int sizing = method & 32767;
        const int alignment = method / 65536;
        if (sizing == 0) {
            listView->setPicture(picture);
            listView->setPictureAlignment(alignment);
            return;
        }
        scratchBox->hide();
        scratchBox->setWidth(listView->Width());
        scratchBox->setHeight(listView->Height());
        const QSizeF size = DesktopIni::paintedSize(QSizeF(picture.size()), QSizeF(listView->Width(), listView->Height()), sizing);
        scratchBox->setHeight(size.height());
        scratchBox->setWidth(size.width());
        scratchBox->Cls();
        scratchBox->PaintPicture(picture, 0, 0, size.width(), size.height());
        listView->setPicture(Forms::Picture());
        listView->setPicture(scratchBox->Image());
        scratchBox->setPicture(Forms::Picture());
        scratchBox->Cls();
        scratchBox->setWidth(10);
        scratchBox->setHeight(10);
        listView->setPictureAlignment(alignment);
    } catch (const Vb::VbError &e) {
        Boxes::msgError(e.number(), QStringLiteral("StretchPicture"), e.description());
    }
}
