#pragma once
// A folder's view in the panels, kept in its desktop.ini: background picture, text and
// background colours, and the picture method (alignment x 65536 + sizing).

#include <QSizeF>
#include <QString>

namespace DesktopIni {

constexpr qint32 kDefaultMethod = 327680;  // tiled, at the picture's own size

// The system colours of window text and window backgrounds.
qint32 DefaultTextColor();
qint32 DefaultTextBackground();

// The four settings of a folder, with the defaults for a folder that has none. A picture file
// that does not exist gives "".
void Read_desktop_ini(const QString &folder, QString &picture, qint32 &textColour, qint32 &backColour, qint32 &method);
// Writes them and leaves desktop.ini Hidden alone. activePanel: the main window's active panel
// (the application cache, 3, makes a missing folder first).
void Write_desktop_ini(const QString &folder, const QString &picture, qint32 textColour, qint32 backColour,
                       qint32 method, int activePanel = 1);

// "0x" + upper-case hexadecimal without leading zeros, and back (the first two characters are
// dropped, whatever they are); a value that is no number reads as fallback.
QString colourText(qint32 colour);
qint32 colourValue(const QString &text, qint32 fallback);

// The size a stretched picture is painted at in a box of the list view's size: sizing 2 keeps
// the picture's proportions, any other sizing fills the box.
QSizeF paintedSize(const QSizeF &picture, const QSizeF &box, int sizing);

} // namespace DesktopIni
