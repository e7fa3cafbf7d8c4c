#pragma once
// The shell's side of Tovrel.ini: GetOptions copies the settings model into the main window's
// state, Save_ini writes the state back key by key, New_ini makes a first settings file, and
// EnsureSettings runs the start-up's settings loop until the projects root exists.

#include "Tovrel/services/ShellState.h"

#include <functional>

namespace ShellSettings {

// The full Windows path of Tovrel.ini.
QString IniPath();
// A key read directly with a read buffer of the given size (the start-up's own reads).
QString ReadKey(const QString &section, const QString &key, const QString &defaultValue, int buffer = 1024);

// Copies the settings model into the state (the web-archive, mail and user-command menus are
// the window's part). isIE3: the installed browser is too old for the cache switch.
void GetOptions(ShellState &state, bool isIE3);
// Writes every key the shell owns or mirrors, the user commands with their end marker, then the
// archiver table through state.Save_Arc_ini, and marks the file hidden; a key that fails is
// reported ("Ошибка в модуле Save_ini") and the save goes on. busy is -1 while it runs and 0 at
// the end.
void Save_ini(const ShellState &state, int &busy);
void Save_ini(ShellState &state, int &busy, bool rememberWritten);
// Default state for a new file, the Applications folder made, then Save_ini. notice shows
// "Создаётся новый файл инициализации" (in the splash when one is up).
void New_ini(ShellState &state, const std::function<void(const QString &)> &notice = {});
// Reads the layout keys of the four panel sections into the state (the start-up's reads).
void ReadLayout(ShellState &state);

struct StartupHooks {
    std::function<void(const QString &)> caption;  // splash caption
    std::function<qint32()> openSettings;          // the settings dialog on its first tab; 1 for OK
    std::function<bool()> splashShown;             // false once the splash is closed: notices in a box
};
// The settings loop of the start-up: copies a program folder's Tovrel.ini into an empty
// settings folder, reads the file, and while the file or its projects root is missing writes
// the built-in archivers and a default file and opens the settings dialog, whatever its answer,
// until the file names an existing projects root. Returns the number of passes; 0 when the end of
// the program (ProgramEnd) was asked meanwhile: the start-up then ends.
int EnsureSettings(ShellState &state, const QString &appPath, bool isIE3, const StartupHooks &hooks);

} // namespace ShellSettings
