#include "Tovrel/tools/AddressEntry.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace AddressEntry {

Kind kindOf(const QString &a)
{
    if (a.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive))
        return Kind::Ftp;
    const bool network = a.startsWith(QLatin1String("\\\\"));
    const bool drive = a.indexOf(u':') == 1;
    const int dot = a.lastIndexOf(u'.');
    static const QStringList files{QStringLiteral("zip"), QStringLiteral("rar"), QStringLiteral("arj"),
                                   QStringLiteral("cab"), QStringLiteral("exe")};
    if (dot >= 0 && files.contains(a.mid(dot + 1).toLower()))
        return network || drive ? Kind::Archive : Kind::Download;
    if (network)
        return Kind::Network;
    if (drive)
        return Kind::Local;
    return Kind::Web;
}

QString lastSegment(const QString &address)
{
    QString a = address;
    if (a.endsWith(u'/') || a.endsWith(u'\\'))
        a.chop(1);
    const int cut = std::max(a.lastIndexOf(u'/'), a.lastIndexOf(u'\\'));
    return cut < 0 ? a : a.mid(cut + 1);
}

QString decodedLastSegment(const QString &address)
{
    return QUrl::fromPercentEncoding(lastSegment(address).toUtf8());
}

bool namesFolder(const QString &address)
{
    const QString a = address.trimmed();
    return a.endsWith(u'/') || a.endsWith(u'\\');
}

QString webAddress(const QString &address)
{
    const QString a = address.trimmed();
    // "host:port" names no scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
    static const QRegularExpression host(QStringLiteral("^(localhost|[\\w-]+(\\.[\\w-]+)+)(:\\d+)?(/.*)?$"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    if (!scheme.match(a).hasMatch() && host.match(a).hasMatch())
        return QStringLiteral("http://") + a;
    return a;
}

QString browserArgument(const QString &address)
{
    QString out;
    for (const QChar c : address) {
        if (out.isEmpty() && c == u'-')
            out += QStringLiteral("%2D");
        else if (c.isSpace() || c == u'"' || c.category() == QChar::Other_Control)
            out += QString::fromLatin1(QUrl::toPercentEncoding(QString(c)));
        else
            out += c;
    }
    return out;
}

QString withoutPassword(const QString &address)
{
    if (kindOf(address) != Kind::Ftp)
        return address;
    const int start = 6;
    int end = address.indexOf(u'/', start);
    if (end < 0)
        end = int(address.size());
    const int at = address.lastIndexOf(u'@', end - 1);
    if (at < start)
        return address;
    const int colon = address.indexOf(u':', start);
    if (colon < 0 || colon > at)
        return address;
    return address.left(colon) + address.mid(at);
}

QString shortcutFile(const QString &folder, const QString &typedName)
{
    const QString name = typedName;
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    if (name.contains(forbidden))
        return {};
    QString f = folder;
    if (!f.endsWith(u'\\'))
        f += u'\\';
    return f + name + QStringLiteral(".lnk");
}

} // namespace AddressEntry
