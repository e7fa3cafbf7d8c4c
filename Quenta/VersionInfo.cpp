/*
 * Reads version numbers and strings from a file's version information. The string readers go
 * through stringOf, which checks the file, loads the block and hands it to StringValue; that picks
 * one translation and queries the string under its key. GetFileVersion takes its numbers from the
 * fixed fields instead and alone shows a message. Both paths swallow Vb::VbError, so the caller
 * gets an empty text or the numbers as they were.
 */
#include "Quenta/VersionInfo.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/ByteText.h"

#include <QFileInfo>

namespace VersionInfo {

namespace {

bool fileExists(const QString &path)
{
    // The system's own libraries are linked into the programs: their version answers without a file.
    return QFileInfo::exists(WinPath::toNative(path)) || Files::GetFileVersionInfoSize(path) > 0;
}

QString stringOf(const QString &path, const QString &name, bool wholeValue)
{
    try {
        if (path.isEmpty() || !fileExists(path) || Files::GetFileVersionInfoSize(path) <= 0)
            return {};
        const auto info = Files::GetFileVersionInfo(path);
        return info ? StringValue(*info, name, wholeValue) : QString();
    } catch (const Vb::VbError &) {
        return {};
    }
}

} // namespace

QString TranslationKey(const QList<Files::VersionTranslation> &table)
{
    // The first 1049 entry ends the search, while of several 1033 entries the last is kept.
    // Languages 1033, 1031 give the key of 1033; 1031, 1036 give that of 1036.
    QString taken, remembered;
    for (const Files::VersionTranslation &t : table) {
        const QString key = Files::translationKey(t);
        if (t.language == 1049) {
            taken = key;
            break;
        }
        if (t.language == 1033)
            remembered = key;
    }
    if (!taken.isEmpty())
        return taken;
    if (!remembered.isEmpty())
        return remembered;
    return table.isEmpty() ? QString() : Files::translationKey(table.last());
}

QString StringValue(const Files::VersionInfo &info, const QString &name, bool wholeValue)
{
    const QString key = TranslationKey(info.translations);
    if (key.isEmpty())
        return {};
    const auto value = Files::VerQueryString(info, QStringLiteral("\\StringFileInfo\\") + key + u'\\' + name);
    if (!value)
        return {};
    QString text = ByteText::fromBytes(*value);
    if (!wholeValue) {
        // Without wholeValue, "abc", NUL, "def" is cut to "abc"; a text with no NUL stays whole.
        const qsizetype k = text.indexOf(QChar(0));
        if (k >= 0)
            text.truncate(k);
    }
    return text;
}

void GetFileVersion(const QString &FilePath, qint32 &first, qint32 &second, qint32 &third, qint32 &fourth)
{
    try {
        if (FilePath.isEmpty() || !fileExists(FilePath))
            return;
        if (Files::GetFileVersionInfoSize(FilePath) <= 0) {
            Boxes::MsgBox(QStringLiteral("Информация о версии файла  ") + u'\n' + FilePath + u'\n'
                              + QStringLiteral("Отсутствует"),
                          Boxes::vbOKOnly);
            return;
        }
        const auto info = Files::GetFileVersionInfo(FilePath);
        if (!info)
            return;
        // Each 32-bit half packs two numbers, high word first: fileVersionMS 0x00060001 gives
        // first 6 and second 1.
        first = qint32(info->fileVersionMS >> 16);
        second = qint32(info->fileVersionMS & 0xFFFF);
        third = qint32(info->fileVersionLS >> 16);
        fourth = qint32(info->fileVersionLS & 0xFFFF);
    } catch (const Vb::VbError &) {
    }
}

QString GetFileDescription(const QString &FilePath)
{
    return stringOf(FilePath, QStringLiteral("fileDescription"), false);
}

QString GetFileComments(const QString &FilePath)
{
    return stringOf(FilePath, QStringLiteral("Comments"), true);
}

} // namespace VersionInfo
