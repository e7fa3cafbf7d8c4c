#pragma once
// Where the settings folder and Tovrel.ini lie, single-key access to the file, and the program
// helpers of the common library (registry, program paths, the mail client, programs started and
// waited for). Used by the library's public classes; the shell calls RegReadString and
// GetDefaultMailClient too.

#include "Platform/Settings/Profile.h"
#include <QString>

namespace QuentaSettings {

// The library's program folder: one value per thread, empty until a caller sets it.
QString appPath();
void setAppPath(const QString &folder);

// The Windows folder with exactly one trailing backslash.
QString GetWinDir();
// The system folder as the platform gives it (no trailing backslash added).
QString systemFolder();
// The text with a trailing backslash (an empty text stays empty).
QString AddSlash(const QString &text);
// A REG_SZ value without its terminator; an empty text for anything else (root: a
// Registry::Root handle such as HKEY_CURRENT_USER).
QString RegReadString(quint32 root, const QString &subKey, const QString &valueName);
// The user profile folder: the parent of the "Start Menu" shell folder.
QString GetProfileFolder();
// The user profile, or the program folder when the profile is the Windows folder.
QString GetPrivateFolder();
// "<private>\Application Data\Tovrel", or the program folder when the private folder is it.
QString GetIniFolder();
// The full Windows path of Tovrel.ini.
QString IniFile();

// A profile string of any INI file: 1024-character buffer (values cut at 1023), the default's
// trailing blanks removed by the profile reader; failures give what was read so far.
QString profileString(const QString &section, const QString &key, const QString &defaultValue,
                      const QString &file);
// Reads and writes single keys of Tovrel.ini; a refused write is retried a bounded number of times,
// then reported in a message box (once for a run of refused writes) and answered false.
QString IniRead(const QString &section, const QString &key, const QString &defaultValue);
bool IniWrite(const QString &section, const QString &key, const QString &value);
// How many times IniWrite tries a write.
constexpr int kIniWriteAttempts = 10;

// While one lives (on this thread), IniWrite changes Tovrel.ini in memory, and IniRead reads those
// changes; the file is written once as the outermost one ends, a refused write retried and
// reported as IniWrite does. For a run of writes (such as saving the shell's settings).
class WriteBatch {
public:
    WriteBatch();
    ~WriteBatch();
    WriteBatch(const WriteBatch &) = delete;
    WriteBatch &operator=(const WriteBatch &) = delete;
    // Writes the changes now; false when the file could not be written (reported).
    bool commit();

private:
    Profile::WriteScope m_scope;
    bool m_outer;
};

// While one lives (on this thread), IniRead reads each key of Tovrel.ini once and answers
// again from memory; an IniWrite on this thread forgets what was read. For a run of work
// (such as storing a mailbox) that reads the same settings for every item.
class ReadOnce {
public:
    ReadOnce();
    ~ReadOnce();
    ReadOnce(const ReadOnce &) = delete;
    ReadOnce &operator=(const ReadOnce &) = delete;

private:
    bool m_outer;
};

// Conversions of the settings model: the number a text begins with, taken to the nearest whole
// 32-bit number (halves to even; 0 when out of range); a flag true when that number is exactly 1;
// a flag true when the rounded number is not 0.
qint32 iniNumber(const QString &text);
bool iniFlagOne(const QString &text);
bool iniFlagNonZero(const QString &text);

// [Path] Projects and ArcProjects, defaulting under the private folder.
QString ReadProjectsRoot();
QString ReadArchiveRoot();

// Program paths between the shown form and the stored one: mode -1 joins a bare name to the
// folder, mode 0 shortens a file lying directly in the folder to its name.
QString AppRelativePath(const QString &path, const QString &folder, qint16 mode);
// True when the path is shorter than two characters or its second character is ":".
bool HasDriveColon(const QString &path);

// The expected path of Internet Explorer's program file, and whether it is older than 4.72.
QString GetIEPath();
bool IsOldIE();

// The system's default mail client: command, icon file and index, client name; false when the
// system has no mailto command (then nothing is set).
bool GetDefaultMailClient(QString &command, QString &iconFile, qint32 &iconIndex, QString &clientName);

// Starts the command line in the folder with the show state and waits, yielding to the message
// loop, until it ends; a program that cannot start returns at once. Always true.
bool RunAndWait(const QString &commandLine, const QString &currentFolder, qint16 showState);

// The program registered for a file extension (without the dot), or an empty text.
QString GetProgramForExt(const QString &extension);

} // namespace QuentaSettings
