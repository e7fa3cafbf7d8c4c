#pragma once
// A picture file as a list view's background, laid out by the picture method.

#include <QString>

namespace Forms {
class ListView;
class PictureBox;
}

// scratchBox: a hidden picture box of the window that keeps what is drawn into it.
void StretchPicture(const QString &pictureFile, Forms::PictureBox *scratchBox, Forms::ListView *listView, qint32 method);
