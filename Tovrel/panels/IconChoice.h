#pragma once
// Choosing the icon of a link or a project: an icon file (.png, .svg, .ico, .xpm, ...) picked in
// the open-file dialog of the box layer, starting beside the current icon file or in the
// theme's icon folders.

#include <QString>

namespace IconChoice {

// Where the dialog starts: the folder of current when it exists, else the first icon folder of
// the data folders (the user's, then the system's), else "/usr/share/icons". Windows path.
QString startFolder(const QString &current);
// Asks for an icon file; false when cancelled. file takes the chosen file with environment
// references expanded, index 0.
bool pick(QString &file, int &index);

} // namespace IconChoice
