/*
 * Decides which listed names match a filter, builds and cuts remote paths, vets names and turns
 * listing ticks into local time text. The path helpers work on plain strings and never contact a
 * server, so callers must check a name with isSafeName or isSafeRelativePath themselves.
 * NameTemplate and LocalTimes hold state: the first keeps its masks split for a whole listing, the
 * second caches zone offsets and the last text.
 */
#include "Tovrel/ftp/FtpNames.h"

#include "Perivo/formats/PerivoHtml.h"

#include <QDateTime>
#include <QStringList>

#include <cstdio>

namespace FtpNames {

NameTemplate::NameTemplate(const QString &templ)
{
    // Splitting an empty string would still yield one empty part and so a mask; returning here
    // leaves the list empty, which matches() takes as "all".
    if (templ.trimmed().isEmpty())
        return;
    for (const QString &m : templ.split(u','))
        m_masks.append(NameMask::Mask(m));
}

bool NameTemplate::matches(const QString &name) const
{
    if (m_masks.isEmpty())
        return true;
    for (const NameMask::Mask &m : m_masks)
        if (m.matches(name))
            return true;
    return false;
}

bool matchesTemplate(const QString &name, const QString &templ)
{
    return NameTemplate(templ).matches(name);
}

QString LastPathSegment(const QString &path)
{
    QString p = path;
    if (p.endsWith(u'/') || p.endsWith(u'\\'))
        p.chop(1);
    // "/pub/docs/" gives "docs", and "/" gives an empty string.
    const qsizetype k = qMax(p.lastIndexOf(u'/'), p.lastIndexOf(u'\\'));
    return k < 0 ? p : p.mid(k + 1);
}

QString FtpParentPath(const QString &path)
{
    if (path.isEmpty())
        return path;
    if (path.size() == 3 && path.mid(1, 2) == QLatin1String(":\\"))
        return path;
    QString p = path;
    if (p.endsWith(u'/'))
        p.chop(1);
    // Only "/" gets here empty, and it is its own parent.
    if (p.isEmpty())
        return path;
    const qsizetype k = qMax(p.lastIndexOf(u'/'), p.lastIndexOf(u'\\'));
    // "/pub/docs" gives "/pub"; "/pub" and "pub" both give an empty string.
    return k < 0 ? QString() : p.left(k);
}

QString StripLeadingSlash(const QString &path)
{
    return path.startsWith(u'/') ? path.mid(1) : path;
}

bool IsURlFTP(const QString &text)
{
    return text.toLower().startsWith(QLatin1String("ftp://"));
}

QString joinRemote(const QString &folder, const QString &name)
{
    QString f = folder;
    while (f.endsWith(u'/'))
        f.chop(1);
    if (!f.startsWith(u'/'))
        f.prepend(u'/');
    if (name.isEmpty())
        return f;
    // The root already is "/", so it is dropped before the separator is added: "/" and "a" give
    // "/a", "pub//" and "/a" give "/pub/a".
    return (f == QLatin1String("/") ? QString() : f) + u'/' + StripLeadingSlash(name);
}

bool isSafeName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
        if (c.unicode() < 0x80)
            continue;
        // A character the mail parts' names lose (controls, format characters such as the
        // direction overrides, separators) would make the name show as another.
        const qsizetype n = c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate() ? 2 : 1;
        // The character is tested between two letters: if only "aa" is left, cleaning dropped it.
        if (PerivoHtml::CleanFileName(u'a' + name.mid(i, n) + u'a') == QLatin1String("aa"))
            return false;
        // Steps over the low half of a surrogate pair, which must not be tested alone.
        i += n - 1;
    }
    return true;
}

bool isSafeRelativePath(const QString &path)
{
    // Empty parts are kept, so "/a", "a//b" and an empty path are refused.
    const QStringList parts = path.split(u'/');
    for (const QString &p : parts)
        if (!isSafeName(p))
            return false;
    return true;
}

QString LocalTimes::text(quint64 ticks)
{
    // Zero also marks the unused cache, so it must return before the comparison with m_lastTicks.
    if (ticks == 0)
        return {};
    // A listing's entries mostly share the time of the one before: that text is shared.
    if (ticks == m_lastTicks)
        return m_lastText;
    // Ticks become milliseconds, then move from the 1601 epoch to 1970: 116444736000000000 ticks
    // give 0.
    const qint64 utcMs = qint64(ticks / 10000) - 11644473600000LL;
    // Offsets change only on quarter hours of UTC: one look-up a quarter hour seen.
    constexpr qint64 kQuarter = 15 * 60 * 1000;
    QHash<qint64, int> &offsets = m_offsets;
    // Rounds down before 1970 too: -1 ms falls in quarter -1, where plain division would give 0.
    const qint64 quarter = utcMs >= 0 ? utcMs / kQuarter : (utcMs - kQuarter + 1) / kQuarter;
    auto it = offsets.constFind(quarter);
    if (it == offsets.cend()) {
        if (offsets.size() > 4096)
            offsets.clear();
        it = offsets.insert(quarter, QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC).toLocalTime().offsetFromUtc());
    }
    // The offset is added and the sum read as UTC, so the fields show local time without another
    // zone look-up.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(utcMs + qint64(*it) * 1000, Qt::UTC);
    const QDate d = local.date();
    const QTime t = local.time();
    char text[24];
    int n = 0;
    if (d.year() >= 0 && d.year() <= 9999) {
        // "dd.MM.yyyy HH:mm:ss", written digit by digit.
        const auto put = [&text, &n](int v, int digits) {
            // Fills from the last digit back, so 7 in two digits becomes "07".
            for (int k = digits - 1; k >= 0; --k, v /= 10)
                text[n + k] = char('0' + v % 10);
            n += digits;
        };
        const auto sep = [&text, &n](char c) { text[n++] = c; };
        put(d.day(), 2), sep('.'), put(d.month(), 2), sep('.'), put(d.year(), 4), sep(' ');
        put(t.hour(), 2), sep(':'), put(t.minute(), 2), sep(':'), put(t.second(), 2);
    } else {
        n = std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", d.day(), d.month(), d.year(), t.hour(),
                          t.minute(), t.second());
    }
    m_lastTicks = ticks;
    m_lastText = QString::fromLatin1(text, n);
    return m_lastText;
}

} // namespace FtpNames
