#pragma once
// Windows paths inside the system, native paths at the file-system boundary.
//
// The system keeps every path in Windows form (drive letters, backslashes, case-insensitive).
// A drive map sends drive letters to native folders (C: is "/" by default) and a prefix map
// sends chosen Windows folders elsewhere (the settings folder "<profile>\Application Data\Tovrel"
// lands in $XDG_CONFIG_HOME/Tovrel). The maps live in drives.ini of the layer's own folder
// ($XDG_CONFIG_HOME/TovrelPlatform), written with the defaults on first use.
//
// Native names that cannot be Windows names (a backslash, ":", "*", "?", '"', "<", ">", "|",
// control characters) show as the private-use character U+F000 + code and map back exactly.

#include <QString>
#include <QStringList>

#include <string>

namespace WinPath {

struct Mapping {
    QString windowsPrefix;  // "C:" or "C:\home\user\Application Data\Tovrel"
    QString nativePrefix;   // "/" or "/home/user/.config/Tovrel"
};

// Windows path -> native path. Existing components found in another letter case are
// used as they are on disk; missing components are kept as given.
QString toNative(const QString &windowsPath);
// Native path -> Windows path (absolute native paths only; relative ones just swap separators).
QString fromNative(const QString &nativePath);

// One name component each way (no separators involved).
QString nameToNative(const QString &windowsName);
QString nameFromNative(const QString &nativeName);

// The user's profile folder in Windows form (the home folder).
QString profileFolder();
// The folder of the layer's own files (drive map, registry), native.
QString platformFolder();
// The desktop's base folders, native: $XDG_CONFIG_HOME or ~/.config; the folders of
// $XDG_CONFIG_DIRS, or /etc/xdg; $XDG_DATA_HOME or ~/.local/share; the folders of
// $XDG_DATA_DIRS, or /usr/local/share and /usr/share.
QString nativeConfigHome();
QStringList nativeConfigDirs();
QString nativeDataHome();
QStringList nativeDataDirs();
// What the layer's own folder is made of (the home and the configuration variable), cheap to ask
// at every value: a key that changes when platformFolder() would.
std::string platformFolderKey();

// The maps in force, longest prefixes first.
QList<Mapping> mappings();
// Adds or replaces a mapping and stores the map.
void setMapping(const QString &windowsPrefix, const QString &nativePrefix);
// Forgets the loaded maps and the environment read so far (tests change HOME).
void reset();
// A number that changes whenever the maps may change (setMapping, reset): a translation kept
// by a caller holds while it is the same.
quint64 mapGeneration();

// Case-insensitive comparison of two Windows paths ("/" and "\" alike, one trailing
// separator ignored).
bool samePath(const QString &a, const QString &b);
// True when path is base or lies under it, on whole components.
bool isAtOrUnder(const QString &path, const QString &base);

} // namespace WinPath
