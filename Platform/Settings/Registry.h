#pragma once
// A file-backed registry: keys by path under the four roots, values of the types the system
// reads and writes (REG_SZ, REG_EXPAND_SZ, REG_DWORD). The store is registry.json in the
// layer's own folder (WinPath::platformFolder()), reread when another process changed it and
// replaced atomically on every write. Key paths and value names compare without regard to
// case; "" names a key's default value.
//
// On first use the store is seeded with what a Windows profile holds:
//  - HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders:
//    "Start Menu" = <profile>\Start Menu, "Desktop", "Personal" (the desktop and documents
//    folders), "AppData" = <profile>\Application Data, whose folder "Microsoft\Internet
//    Explorer\Quick Launch" (the user's Quick Launch) is created with the seed;
//  - the same key under HKEY_LOCAL_MACHINE: "Common Start Menu", "Common Desktop",
//    "Common Documents", under <profile>\Application Data\All Users;
//  - HKEY_CLASSES_ROOT\mailto, the link class, with no open command: no default mail client
//    is set until the user sets one.
// Values are never seeded again once the store exists, so the user's changes stay.
// The registration of the system's own classes (HKEY_CLASSES_ROOT\<ProgID>\CLSID and
// CLSID\{...}\InProcServer32 for TovrelMail.Perivo, Lomdex.cAddressbook, Quenta.cQuenta,
// Welk.NewNameTable, Druve.ArcFileTable, GlimraDraw.MakeGlimra, Mirvane.Mirvane) is answered
// without the store: the server file is "<running program's folder>\<name>.dll".

#include <QString>
#include <QStringList>
#include <optional>

namespace Registry {

// Root keys, with the handle values of Windows.
enum Root : quint32 {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
    HKEY_USERS = 0x80000003u,
};

enum Type : int { REG_NONE = 0, REG_SZ = 1, REG_EXPAND_SZ = 2, REG_DWORD = 4 };

struct Value {
    Type type = REG_NONE;
    QString text;       // REG_SZ, REG_EXPAND_SZ (unexpanded)
    quint32 dword = 0;  // REG_DWORD
};

// True when the key exists (RegOpenKeyEx succeeds).
bool keyExists(quint32 root, const QString &subKey);
// The value, or nothing when the key or the value is missing (RegQueryValueEx).
std::optional<Value> queryValue(quint32 root, const QString &subKey, const QString &name);
// A REG_SZ or REG_EXPAND_SZ value's text (unexpanded), "" for anything else or a missing value.
QString readString(quint32 root, const QString &subKey, const QString &name);

// Creates the key and its parents (RegCreateKeyEx); false when the store cannot be written.
bool createKey(quint32 root, const QString &subKey);
// Writes a value, creating the key (RegCreateKeyEx + RegSetValueEx).
bool setString(quint32 root, const QString &subKey, const QString &name, const QString &text, Type type = REG_SZ);
bool setDword(quint32 root, const QString &subKey, const QString &name, quint32 value);
// RegDeleteValue; true when the value is gone afterwards.
bool deleteValue(quint32 root, const QString &subKey, const QString &name);
// Deletes a key with everything under it; true when it is gone afterwards.
bool deleteKey(quint32 root, const QString &subKey);
// The names of a key's sub-keys and values (RegEnumKeyEx, RegEnumValue), in insertion order.
QStringList subKeys(quint32 root, const QString &subKey);
QStringList valueNames(quint32 root, const QString &subKey);

// "HKEY_CURRENT_USER" and the short "HKCU" forms -> root; 0 for anything else.
quint32 rootFromName(const QString &name);

// ExpandEnvironmentStrings: %NAME% replaced by the variable's value; USERPROFILE, APPDATA,
// SystemRoot, windir, TEMP, TMP, HOMEDRIVE and HOMEPATH answer in Windows form; a name
// nobody defines stays as it was, "%" included.
QString ExpandEnvironmentStrings(const QString &text);

// The Windows folder and the system folder of this layer, without a trailing backslash:
// C:\Windows and C:\Windows\System32 (neither lies in the profile).
QString windowsFolder();
QString systemFolder();

// The store's native file name; forget what was loaded (tests change HOME).
QString storeFile();
void reset();

} // namespace Registry
