#pragma once
// The Windows INI profile functions over files in Windows-1251 with CRLF line ends.
//
// Files are named by Windows paths. Sections and keys compare without regard to case (the
// first section of a name counts); a value has its surrounding blanks and one pair of
// enclosing quotes removed when read. A missing file, section or key gives the default.
// A write changes only the lines it must: every other byte of the file stays as it was, new
// lines end with CRLF, and the file is replaced atomically (a new file renamed over the old
// one, keeping the old file's attributes and permissions). Writing creates the file and the
// section but not the folder; a ReadOnly file is refused. Unlike the Windows functions, a
// null value never deletes anything: deleting a key or a section has its own call.

#include <QString>
#include <QStringList>

namespace Profile {

// GetPrivateProfileString(section, key, default, size, file): the value cut to size - 1
// characters (nothing when size < 1); the default loses its trailing blanks.
QString GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue,
                                int size, const QString &fileName);
// The same with the system's usual read buffer of 1024 characters.
inline QString GetPrivateProfileString(const QString &section, const QString &key,
                                       const QString &defaultValue, const QString &fileName)
{
    return GetPrivateProfileString(section, key, defaultValue, 1024, fileName);
}

// GetPrivateProfileInt: the integer the value begins with (blanks and a sign allowed),
// 0 for a value without digits, the default for a missing or empty value.
int GetPrivateProfileInt(const QString &section, const QString &key, int defaultValue, const QString &fileName);

// WritePrivateProfileString(section, key, value, file): sets key=value (an empty value keeps
// the key with nothing after "="). False when the file cannot be written.
bool WritePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &fileName);
// Removes a key (WritePrivateProfileString with a null value). True when the key is gone.
bool DeletePrivateProfileKey(const QString &section, const QString &key, const QString &fileName);
// Removes a section with its lines (WritePrivateProfileString with a null key).
bool DeletePrivateProfileSection(const QString &section, const QString &fileName);

// The section names of the file, in file order (GetPrivateProfileSectionNames).
QStringList GetPrivateProfileSectionNames(const QString &fileName);
// The key names of a section, in file order (GetPrivateProfileString with a null key).
QStringList GetPrivateProfileKeys(const QString &section, const QString &fileName);
// The "key=value" lines of a section as they stand, comments left out (GetPrivateProfileSection).
QStringList GetPrivateProfileSection(const QString &section, const QString &fileName);
// Replaces the lines of a section, creating it when missing (WritePrivateProfileSection).
bool WritePrivateProfileSection(const QString &section, const QStringList &lines, const QString &fileName);

// While one lives (on this thread), the writes above load each file once and change it in
// memory, and reads of a file so changed answer from that copy; the outermost scope writes each
// changed file once, when it ends or at commit(), making its edits again over the file as it is
// then. A write in a scope fails only when its file cannot be read.
class WriteScope {
public:
    WriteScope();
    ~WriteScope();
    WriteScope(const WriteScope &) = delete;
    WriteScope &operator=(const WriteScope &) = delete;
    // Writes the changed files now (nothing in an inner scope). False when one could not be
    // written; its edits are kept for the next commit.
    [[nodiscard]] bool commit();
};

// How many writes of any profile file this process has begun: a reader that keeps values may
// keep them while this stays the same.
quint64 writeCount();

} // namespace Profile
