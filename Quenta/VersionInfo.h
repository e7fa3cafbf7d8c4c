#pragma once
// The file-version readers of the common library: the four version numbers, the file
// description and the comments of a file's version information (the platform layer has it
// for the system's own programs and libraries only).

#include "Platform/Files/FileVersion.h"

#include <QList>
#include <QString>

namespace VersionInfo {

// Fills the four numbers from the file version; leaves them unchanged for a missing file, and
// for a file without version information after the message "Информация о версии файла  ".
void GetFileVersion(const QString &FilePath, qint32 &first, qint32 &second, qint32 &third, qint32 &fourth);
// The description, cut at its first NUL; "" when there is none.
QString GetFileDescription(const QString &FilePath);
// The comments with every stored character, a closing NUL included; "" when there are none.
QString GetFileComments(const QString &FilePath);

// The translation key used for the strings: the Russian one, else the US English one, else
// the last of the table; "" for an empty table.
QString TranslationKey(const QList<Files::VersionTranslation> &table);
// A string of a version block by the rules above (wholeValue: keep NULs), "" when missing.
QString StringValue(const Files::VersionInfo &info, const QString &name, bool wholeValue);

} // namespace VersionInfo
