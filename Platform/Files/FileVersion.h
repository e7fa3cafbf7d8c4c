#pragma once
// Version information in the shape of GetFileVersionInfoSize / GetFileVersionInfo /
// VerQueryValue. It answers for the system's own programs and libraries (Tovrel, Email,
// Sorvik, Quenta, Welk, Druve, Perivo, Lomdex, Glimra, Mirvane) from version data the build
// embeds (the project version), and gives nothing for any other file. A file is ours when its
// name, without ".exe", ".dll", ".so" and a "lib" prefix, is one of those names (case
// ignored) and it exists, or it names one of them in the running program's folder (the
// libraries are linked into the programs, so no file of theirs need exist there).

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace Files {

struct VersionTranslation {
    quint16 language = 0;  // 1049 Russian, 1033 English (US)
    quint16 codePage = 0;  // 1251, 1252, 1200
};

struct VersionInfo {
    // The fixed part: file version a.b.c.d as (a << 16 | b, c << 16 | d).
    quint32 fileVersionMS = 0;
    quint32 fileVersionLS = 0;
    quint32 productVersionMS = 0;
    quint32 productVersionLS = 0;
    // "\VarFileInfo\Translation", in table order.
    QList<VersionTranslation> translations;
    // "\StringFileInfo\<key>\<name>" values as stored (ANSI bytes, stored length).
    struct StringValue {
        QString key;   // translation key, "041904E3"
        QString name;  // "FileDescription", "Comments", "ProductName", ...
        QByteArray value;
    };
    QList<StringValue> strings;
};

// Eight upper-case hexadecimal digits: language, then code page (1049/1251 -> "041904E3").
QString translationKey(const VersionTranslation &t);

// The size of the version block (> 0), or 0 when the file has none (GetFileVersionInfoSize).
int GetFileVersionInfoSize(const QString &windowsPath);
// The version block; nothing when the file has none (GetFileVersionInfo).
std::optional<VersionInfo> GetFileVersionInfo(const QString &windowsPath);
// VerQueryValue for "\StringFileInfo\<key>\<name>" (names compared without regard to case);
// nothing when the block lacks it.
std::optional<QByteArray> VerQueryString(const VersionInfo &info, const QString &subBlock);

// The version numbers of this build: major, minor, patch, tweak.
void buildVersion(int &major, int &minor, int &patch, int &tweak);

} // namespace Files
