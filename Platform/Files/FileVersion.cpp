/*
 * Answers version queries for a fixed table of the system's own programs and libraries, using
 * numbers set at build time instead of reading the file. A path is first reduced to a bare name
 * and matched against the table; a match yields a filled VersionInfo, and other paths yield
 * nothing. Callers then pass that VersionInfo to VerQueryString to fetch single texts, which are
 * held as 1251 bytes.
 */
#include "Platform/Files/FileVersion.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Files/BuildVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Files {

namespace {

// The name is what a path is matched against and is also given out as OriginalFilename;
// internalName may differ from it, as with Perivo and TovrelMail.
struct OwnFile {
    const char *name;
    const char *description;  // UTF-8, stored as 1251
    const char *internalName;
};

// The programs and libraries of the system.
constexpr OwnFile kOwnFiles[] = {
    {"Tovrel", "Оболочка Tovrel", "Tovrel"},
    {"Email", "Почтовый клиент", "Email"},
    {"Sorvik", "Менеджер писем", "Sorvik"},
    {"Quenta", "Общая библиотека", "Quenta"},
    {"Welk", "Таблица отображаемых имён", "Welk"},
    {"Druve", "Чтение каталогов архивов", "Druve"},
    {"Perivo", "Почтовая библиотека", "TovrelMail"},
    {"Lomdex", "Адресная книга", "Lomdex"},
    {"Glimra", "Отрисовка элементов управления", "GlimraDraw"},
    {"Mirvane", "Отрисовка списков с 32-битными значками", "Mirvane"},
};

constexpr VersionTranslation kRussian{1049, 1251};

// 1251 bytes of a text; the table holds Cyrillic and ASCII only.
QByteArray ansi(const QString &text)
{
    // The letters from U+0410 to U+044F are contiguous in both encodings, so an offset suffices:
    // U+0410 becomes 0xC0 and U+044F becomes 0xFF. The two forms of Ё lie outside that run and are
    // mapped singly.
    QByteArray out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            out.append(char(u));
        else if (u >= 0x0410 && u <= 0x044F)
            out.append(char(0xC0 + (u - 0x0410)));
        else if (u == 0x0401)
            out.append(char(0xA8));
        else if (u == 0x0451)
            out.append(char(0xB8));
        else
            out.append('?');
    }
    return out;
}

QString baseName(const QString &fileName)
{
    QString n = fileName;
    // At most one extension is removed, whatever its case: "libquenta.so" becomes "libquenta" and
    // then "quenta". A name such as "libquenta.so.1" keeps its ending and so finds no match in the
    // table.
    for (const char *ext : {".exe", ".dll", ".so", ".ocx"}) {
        if (n.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) {
            n.chop(int(qstrlen(ext)));
            break;
        }
    }
    // The prefix is matched in lower case only, and a file called just "lib" keeps its name.
    if (n.startsWith(QLatin1String("lib")) && n.size() > 3)
        n = n.mid(3);
    return n;
}

// Returns a pointer into the static table, or null. "Email.exe" counts if it exists, because
// stripping changed its name; a plain "Email" must be executable or lie in the application's
// folder.
const OwnFile *ownFile(const QString &windowsPath)
{
    if (windowsPath.isEmpty())
        return nullptr;
    const QString native = WinPath::toNative(windowsPath);
    const QFileInfo info(native);
    const QString name = baseName(info.fileName());
    const OwnFile *found = nullptr;
    for (const OwnFile &f : kOwnFiles) {
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            found = &f;
    }
    if (!found)
        return nullptr;
    // An existing file counts when it looks like a program or library file, not a document.
    if (info.isFile() && (info.fileName() != name || info.isExecutable()))
        return found;
    // Here the file need not exist: a known name in the application's own folder is enough. The
    // folder can only be asked for once an application object exists.
    if (QCoreApplication::instance()) {
        const QString appDir = QDir::cleanPath(QCoreApplication::applicationDirPath());
        if (QDir::cleanPath(info.absolutePath()) == appDir)
            return found;
    }
    return nullptr;
}

} // namespace

// Hands out singly the same four numbers that GetFileVersionInfo packs in pairs.
void buildVersion(int &major, int &minor, int &patch, int &tweak)
{
    major = TOVREL_VERSION_MAJOR;
    minor = TOVREL_VERSION_MINOR;
    patch = TOVREL_VERSION_PATCH;
    tweak = TOVREL_VERSION_TWEAK;
}

QString translationKey(const VersionTranslation &t)
{
    // Each number becomes four hex digits padded with zeros: 1049 is 0419 and 1251 is 04E3, giving
    // "041904E3".
    return QStringLiteral("%1%2")
        .arg(t.language, 4, 16, QLatin1Char('0'))
        .arg(t.codePage, 4, 16, QLatin1Char('0'))
        .toUpper();
}

std::optional<VersionInfo> GetFileVersionInfo(const QString &windowsPath)
{
    const OwnFile *f = ownFile(windowsPath);
    if (!f)
        return std::nullopt;
    VersionInfo v;
    // Two numbers share 32 bits, the first in the upper half: 2 and 5 give 2 * 65536 + 5 = 131077.
    // Each must stay below 65536, or it would spill out of its half.
    v.fileVersionMS = quint32(TOVREL_VERSION_MAJOR) << 16 | quint32(TOVREL_VERSION_MINOR);
    v.fileVersionLS = quint32(TOVREL_VERSION_PATCH) << 16 | quint32(TOVREL_VERSION_TWEAK);
    v.productVersionMS = v.fileVersionMS;
    v.productVersionLS = v.fileVersionLS;
    v.translations = {kRussian};
    const QString key = translationKey(kRussian);
    const QString version = QStringLiteral(TOVREL_VERSION_TEXT);
    const QString fileName = QLatin1String(f->name);
    // Every text is filed under the single Russian key, so a query with another language or code
    // page finds nothing.
    auto add = [&](const char *name, const QString &value) {
        v.strings.append({key, QLatin1String(name), ansi(value)});
    };
    add("CompanyName", QStringLiteral("Tovrel"));
    add("FileDescription", QString::fromUtf8(f->description));
    add("FileVersion", version);
    add("InternalName", QLatin1String(f->internalName));
    add("LegalCopyright", QString());
    add("OriginalFilename", fileName);
    add("ProductName", QStringLiteral("Tovrel"));
    add("ProductVersion", version);
    add("Comments", QString::fromUtf8(f->description));
    return v;
}

// Zero means there is no version information. Otherwise the result is computed from the texts, not
// taken from a real block.
int GetFileVersionInfoSize(const QString &windowsPath)
{
    const std::optional<VersionInfo> v = GetFileVersionInfo(windowsPath);
    if (!v)
        return 0;
    int size = 92;  // the fixed part and the block headers
    // Two bytes per character plus 8 per entry: the name "FileVersion" (11) with a 7-byte value
    // adds 18 * 2 + 8 = 44.
    for (const VersionInfo::StringValue &s : v->strings)
        size += int(s.name.size() + s.value.size()) * 2 + 8;
    return size;
}

std::optional<QByteArray> VerQueryString(const VersionInfo &info, const QString &subBlock)
{
    // "\StringFileInfo\041904E3\FileVersion" splits into three parts, the leading backslash adding
    // none. Other shapes, such as "\" or "\VarFileInfo\Translation", return nothing; translations
    // are read from the VersionInfo itself.
    QStringList parts = QString(subBlock).split(u'\\', Qt::SkipEmptyParts);
    if (parts.size() != 3 || parts.at(0).compare(QLatin1String("StringFileInfo"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // Key and name are compared without regard to case, so "041904e3" also matches. The value
    // comes back as 1251 bytes, which the caller must decode.
    for (const VersionInfo::StringValue &s : info.strings) {
        if (s.key.compare(parts.at(1), Qt::CaseInsensitive) == 0
            && s.name.compare(parts.at(2), Qt::CaseInsensitive) == 0)
            return s.value;
    }
    return std::nullopt;
}

} // namespace Files
