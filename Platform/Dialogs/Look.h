#pragma once
// The programs' look and language: the faces the windows' twips layouts were drawn for, and
// Qt's Russian texts for the standard dialogs (file and folder pickers, colour, font), and
// ru-RU formats of dates and numbers.
//
// The layouts assume the metrics of the 8-point Windows dialog face. Tahoma 8 pt has them and
// ships with Cyrillic in the Windows font set of the system (/usr/share/wine/fonts, outside
// fontconfig's folders), so the faces are added to the application from there; Windows face
// names the windows ask for ("MS Sans Serif", "MS Shell Dlg") resolve to Tahoma.

#include <QFont>
#include <QString>

namespace Look {

// The folder of the Windows faces: $TOVREL_FONT_DIR, else /usr/share/wine/fonts.
QString fontFolder();

// Adds Tahoma (regular and bold) and "Small Fonts" to the application's fonts and maps the
// Windows dialog face names onto Tahoma. Safe to call again. False when Tahoma is not there
// (the windows then fall back to the desktop's face, and long captions may be clipped).
bool loadFonts();

// The windows' default font: Tahoma 8 pt.
QFont windowFont();

// Installs Qt's Russian translation (qtbase_ru) once. False when the file is missing.
bool loadTranslations();

// Dates, numbers and the names of file types as ru-RU gives them, whatever the machine's
// locale: the default QLocale becomes ru_RU. Code that shows a date or a number formats it
// through QLocale(), never QLocale::system() or the C locale.
void useRussianFormats();

// What every program calls right after creating its QApplication: the faces, the window font
// as the application's default, ru-RU formats and the Russian standard dialogs. Missing files are reported
// on stderr; the program runs on with the desktop's face or English dialogs.
void installLookAndLanguage();

} // namespace Look
