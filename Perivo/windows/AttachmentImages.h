#pragma once
// The picture of a letter window's part list item: "." + the lower-case extension when the
// image list holds it or the system has an icon for the type (added to the list, so each type is
// looked up once), else "AnyFile".

#include <QString>

namespace Forms {
class ImageList;
}

namespace PerivoWindows {

QString attachmentImage(Forms::ImageList &images, const QString &fileName);

} // namespace PerivoWindows
