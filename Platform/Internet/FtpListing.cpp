#include "Platform/Internet/FtpListing.h"

#include "Platform/Settings/CodePage.h"

#include <cctype>


namespace FtpListing {

using WinInet::WIN32_FIND_DATA;

namespace {

// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr qint64 kEpochDelta = 116444736000000000LL;

void setSize(WIN32_FIND_DATA *e, quint64 size)
{
    e->nFileSizeHigh = quint32(size >> 32);
    e->nFileSizeLow = quint32(size & 0xffffffffu);
}

int monthNumber(const QByteArray &m)
{
    static const char *names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                  "jul", "aug", "sep", "oct", "nov", "dec"};
    const QByteArray l = m.toLower();
    for (int i = 0; i < 12; ++i)
        if (l == names[i])
            return i + 1;
    return 0;
}

// The remainder of a line after `fields` blank-separated fields (the name keeps its blanks).
QByteArray restAfterFields(const QByteArray &line, int fields)
{
    int i = 0;
    const int n = line.size();
    for (int f = 0; f < fields; ++f) {
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        while (i < n && line[i] != ' ' && line[i] != '\t')
            ++i;
    }
    while (i < n && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    return line.mid(i);
}

} // namespace

WinInet::FILETIME toFileTime(const QDateTime &utc)
{
    WinInet::FILETIME ft;
    if (!utc.isValid())
        return ft;
    const quint64 v = quint64(utc.toMSecsSinceEpoch() * 10000LL + kEpochDelta);
    ft.dwLowDateTime = quint32(v & 0xffffffffu);
    ft.dwHighDateTime = quint32(v >> 32);
    return ft;
}

QDateTime fromFileTime(const WinInet::FILETIME &ft)
{
    const qint64 v = qint64((quint64(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
    if (v == 0)
        return {};
    return QDateTime::fromMSecsSinceEpoch((v - kEpochDelta) / 10000LL, Qt::UTC);
}

namespace {

// A fact's name against a lowercase ASCII one, without case.
bool factIs(QByteArrayView key, QByteArrayView lower)
{
    return key.compare(lower, Qt::CaseInsensitive) == 0;
}

// The "modify" fact's time; the lines of one listing mostly repeat the time before.
WinInet::FILETIME modifyTime(QByteArrayView value)
{
    thread_local QByteArray lastValue;
    thread_local WinInet::FILETIME lastTime;
    if (!lastValue.isNull() && value == QByteArrayView(lastValue))
        return lastTime;
    // Read as UTC digits directly: a parse through local time costs a time-zone lookup a line.
    const auto num = [&value](int at, int len) { return value.sliced(at, len).toInt(); };
    lastTime = toFileTime(QDateTime(QDate(num(0, 4), num(4, 2), num(6, 2)), QTime(num(8, 2), num(10, 2), num(12, 2)), Qt::UTC));
    lastValue = value.toByteArray();
    return lastTime;
}

// Calls `each` with every part of `text` between two separators, an empty one too.
template <typename Each>
void forEachPart(QByteArrayView text, char separator, Each each)
{
    for (qsizetype from = 0; from <= text.size();) {
        qsizetype to = text.indexOf(separator, from);
        if (to < 0)
            to = text.size();
        each(text.sliced(from, to - from));
        from = to + 1;
    }
}

// One MLSD line, read in place.
bool parseMlsd(QByteArrayView line, unsigned codePage, WIN32_FIND_DATA *e)
{
    if (line.endsWith('\r'))
        line.chop(1);
    const qsizetype blank = line.indexOf(' ');
    if (blank <= 0 || blank + 1 >= line.size())
        return false;
    *e = WIN32_FIND_DATA();
    const QByteArrayView name = line.sliced(blank + 1);
    QByteArrayView type;
    bool writable = true;
    forEachPart(line.first(blank), ';', [&](QByteArrayView fact) {
        const qsizetype eq = fact.indexOf('=');
        if (eq <= 0)
            return;
        const QByteArrayView key = fact.first(eq);
        const QByteArrayView value = fact.sliced(eq + 1);
        if (factIs(key, "type")) {
            type = value;
        } else if (factIs(key, "size") || factIs(key, "sizd")) {
            bool ok = false;
            const quint64 size = value.toULongLong(&ok);
            if (ok && factIs(key, "size"))
                setSize(e, size);
        } else if (factIs(key, "modify")) {
            if (value.size() >= 14)
                e->ftLastWriteTime = modifyTime(value);
        } else if (factIs(key, "perm")) {
            writable = value.contains('w') || value.contains('a') || value.contains('c');
        }
    });
    if (type.isEmpty())
        return false;
    const bool cdir = factIs(type, "cdir"), pdir = factIs(type, "pdir");
    if (cdir) {
        e->cFileName = QStringLiteral(".");
    } else if (pdir) {
        e->cFileName = QStringLiteral("..");
    } else {
        e->cFileName = CodePage::MultiByteToWideChar(codePage, QByteArray::fromRawData(name.data(), name.size()));
    }
    if (cdir || pdir || factIs(type, "dir")) {
        e->dwFileAttributes = WinInet::FILE_ATTRIBUTE_DIRECTORY;
        setSize(e, 0);
    } else {
        e->dwFileAttributes = writable ? WinInet::FILE_ATTRIBUTE_NORMAL
                                       : WinInet::FILE_ATTRIBUTE_NORMAL | WinInet::FILE_ATTRIBUTE_READONLY;
    }
    e->ftCreationTime = e->ftLastAccessTime = e->ftLastWriteTime;
    return true;
}

} // namespace

bool parseMlsdLine(const QByteArray &raw, unsigned codePage, WIN32_FIND_DATA *e)
{
    return parseMlsd(raw, codePage, e);
}

bool parseListLine(const QByteArray &raw, unsigned codePage, const QDateTime &nowUtc, WIN32_FIND_DATA *e)
{
    const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
    const QList<QByteArray> f = line.simplified().split(' ');
    if (f.size() < 4)
        return false;
    *e = WIN32_FIND_DATA();
    // DOS form: date, time, <DIR> or size, name.
    if (f[0].size() >= 8 && isdigit(uchar(f[0][0])) && f[0][2] == '-' && f[0][5] == '-') {
        const QList<QByteArray> d = f[0].split('-');
        int year = d.value(2).toInt();
        if (year < 100)
            year += year < 70 ? 2000 : 1900;
        QTime t = QTime::fromString(QString::fromLatin1(f[1]), QStringLiteral("hh:mmAP"));
        if (!t.isValid())
            t = QTime::fromString(QString::fromLatin1(f[1]), QStringLiteral("hh:mm"));
        const QDate date(year, d.value(0).toInt(), d.value(1).toInt());
        if (!date.isValid())
            return false;
        e->ftLastWriteTime = toFileTime(QDateTime(date, t.isValid() ? t : QTime(0, 0), Qt::UTC));
        const QByteArray name = restAfterFields(line, 3);
        if (name.isEmpty())
            return false;
        e->cFileName = CodePage::MultiByteToWideChar(codePage, name);
        if (f[2].toUpper() == "<DIR>") {
            e->dwFileAttributes = WinInet::FILE_ATTRIBUTE_DIRECTORY;
        } else {
            bool ok = false;
            const quint64 size = f[2].toULongLong(&ok);
            if (!ok)
                return false;
            setSize(e, size);
            e->dwFileAttributes = WinInet::FILE_ATTRIBUTE_NORMAL;
        }
        e->ftCreationTime = e->ftLastAccessTime = e->ftLastWriteTime;
        return true;
    }
    // Unix form: mode, links, owner, group, size, month, day, year or time, name.
    const char kind = f[0].isEmpty() ? 0 : f[0][0];
    if (f[0].size() < 10 || !QByteArray("-dlcbps").contains(kind) || f.size() < 9)
        return false;
    // Find the month field: the size is the field before it (owner or group may be missing).
    int m = -1;
    for (int i = 3; i + 2 < f.size(); ++i) {
        if (monthNumber(f[i]) && f[i + 1].toInt() > 0 && f[i + 1].toInt() <= 31) {
            bool ok = false;
            f[i - 1].toULongLong(&ok);
            if (ok) {
                m = i;
                break;
            }
        }
    }
    if (m < 0)
        return false;
    QByteArray name = restAfterFields(line, m + 3);
    if (kind == 'l') {
        const int arrow = name.indexOf(" -> ");
        if (arrow > 0)
            name = name.left(arrow);
    }
    if (name.isEmpty())
        return false;
    const int month = monthNumber(f[m]);
    const int day = f[m + 1].toInt();
    QDateTime when;
    if (f[m + 2].contains(':')) {
        const QTime t = QTime::fromString(QString::fromLatin1(f[m + 2]), QStringLiteral("H:mm"));
        int year = nowUtc.date().year();
        // A time instead of a year means within the last six months.
        if (QDate(year, month, day) > nowUtc.date().addDays(1))
            --year;
        when = QDateTime(QDate(year, month, day), t, Qt::UTC);
    } else {
        when = QDateTime(QDate(f[m + 2].toInt(), month, day), QTime(0, 0), Qt::UTC);
    }
    e->ftLastWriteTime = e->ftCreationTime = e->ftLastAccessTime = toFileTime(when);
    e->cFileName = CodePage::MultiByteToWideChar(codePage, name);
    if (kind == 'd') {
        e->dwFileAttributes = WinInet::FILE_ATTRIBUTE_DIRECTORY;
    } else {
        setSize(e, f[m - 1].toULongLong());
        e->dwFileAttributes = WinInet::FILE_ATTRIBUTE_NORMAL;
        if (f[0].size() >= 3 && f[0][2] != 'w')
            e->dwFileAttributes |= WinInet::FILE_ATTRIBUTE_READONLY;
    }
    return true;
}

QList<WIN32_FIND_DATA> parse(const QByteArray &listing, bool mlsd, unsigned codePage)
{
    QList<WIN32_FIND_DATA> out;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    forEachPart(listing, '\n', [&](QByteArrayView line) {
        if (line.trimmed().isEmpty())
            return;
        WIN32_FIND_DATA e;
        const bool ok = mlsd ? parseMlsd(line, codePage, &e)
                             : parseListLine(QByteArray::fromRawData(line.data(), line.size()), codePage, now, &e);
        if (ok && !e.cFileName.isEmpty())
            out.append(e);
    });
    return out;
}

bool wildcardMatch(const QString &pattern, const QString &name)
{
    if (pattern == QLatin1String("*") || pattern == QLatin1String("*.*"))
        return true;
    // Iterative glob with one back-track point.
    int p = 0, n = 0, star = -1, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?'
                                   || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            mark = n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace FtpListing
