#pragma once
// Small pieces the address book's windows share.

#include "Platform/Forms/Picture.h"

#include <QString>

class AbList;
namespace Forms {
class ImageList;
class ListView;
}

namespace AbWindow {

// A picture of the icon theme (the first of the blank-separated names it has), else a framed
// square with the first letter of fallback.
Forms::Picture picture(const char *names, const QString &fallback, int size = 16);

// Puts the items of a filled list into a list view (its items cleared first): texts, picture
// keys, tags, sub-items and the selection. Thumbnails the filler made (keys missing from
// images) are added to images under their keys.
void show(AbList &list, Forms::ListView *view, Forms::ImageList *images = nullptr);

} // namespace AbWindow
