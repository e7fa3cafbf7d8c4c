#pragma once
// Names and paths of FTP sites: the listing's wildcard match, remote path helpers, and the check
// that a name sent by a server may become a local file name, and the time text of a listed entry.

#include "Tovrel/services/NameMask.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace FtpNames {

// True when the name matches one of the comma-separated masks of a template ("" matches all),
// each by the shell's wildcard rule (NameMask::IsMask).
bool matchesTemplate(const QString &name, const QString &templ);
// A template split once, for the names of a whole listing.
class NameTemplate {
public:
    explicit NameTemplate(const QString &templ);
    bool matches(const QString &name) const;

private:
    QList<NameMask::Mask> m_masks;  // none: every name matches
};
// The last component of a path or URL ("/" and "\"; one trailing separator ignored).
QString LastPathSegment(const QString &path);
// The parent of a remote path ("" for a top folder; a drive root and "/" stay).
QString FtpParentPath(const QString &path);
QString StripLeadingSlash(const QString &path);
bool IsURlFTP(const QString &text);
// "/" + folder + "/" + name, with one "/" in front and none doubled.
QString joinRemote(const QString &folder, const QString &name);
// A name a server listed is safe as one local name: not empty, not "." or "..", and without
// "/", "\", NUL or any character the mail parts' names drop (controls, format characters such
// as U+202E and U+200B, line and paragraph separators), so it shows as what it is.
bool isSafeName(const QString &name);
// The same for each "/"-separated part of a relative path.
bool isSafeRelativePath(const QString &path);

// Listed times (100-ns ticks since 1601, UTC) as local "dd.MM.yyyy HH:mm:ss", "" for 0. The
// zone's offset is looked up once for each quarter hour seen, as a listing of many names needs;
// one object serves one listing.
class LocalTimes {
public:
    QString text(quint64 ticks);

private:
    QHash<qint64, int> m_offsets;
    quint64 m_lastTicks = 0;
    QString m_lastText;
};

} // namespace FtpNames
