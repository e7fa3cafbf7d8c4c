#include "Tovrel/websave/RefConv.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Tovrel/websave/MirrorPath.h"
#include "Tovrel/websave/PageSaver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace WebSave {

namespace {

bool startsWithCi(const QString &s, int at, QLatin1String what)
{
    return QStringView(s).mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':' || c == u'.';
}

// The markup is kept as Latin-1 text, one character a byte; values are read as UTF-8 when
// they are valid UTF-8.
QString valueText(const QString &raw)
{
    const QByteArray b = raw.toLatin1();
    QStringDecoder d(QStringDecoder::Utf8);
    const QString s = d(b);
    return d.hasError() ? raw : s;
}

bool hasScheme(const QString &link)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return re.match(link).hasMatch();
}

bool endsAuthority(QChar c)
{
    return c.isSpace() || QStringLiteral("/?#\"'<>()\\;,").contains(c);
}

bool endsAddress(QChar c)
{
    return c.isSpace() || QStringLiteral("\"'<>()").contains(c);
}

// The host folder an authority ("host", "Host:8080", "user@host") has in the mirror, written
// as a link; "" when it has none.
QString hostFolderLink(const QString &authority)
{
    const QString rel = mirrorRelativePath(QStringLiteral("http://") + authority + u'/');
    const int slash = int(rel.indexOf(u'/'));
    if (slash <= 0)
        return {};
    return QString::fromLatin1(QUrl::toPercentEncoding(rel.left(slash), "!$&'()*+,;=@~"));
}

// Replaces each address that begins at a match of `find` (the host comes next): the scheme
// and host become `lead` + the host's folder; an address whose host has no folder in the
// mirror becomes "about:blank" up to its end. `keep` characters of the match stay in front.
QString replaceHostLinks(const QString &text, const QString &find, Qt::CaseSensitivity cs, int keep,
                         const QString &keepAs, const QString &lead)
{
    QString out;
    out.reserve(text.size());
    int at = 0;
    for (int m = int(text.indexOf(find, 0, cs)); m >= 0; m = int(text.indexOf(find, at, cs))) {
        const int h = m + int(find.size());
        int e = h;
        while (e < text.size() && !endsAuthority(text[e]))
            ++e;
        const QString authority = text.mid(h, e - h);
        out += QStringView(text).mid(at, m - at);
        out += keepAs.isNull() ? text.mid(m, keep) : keepAs;
        if (authority.isEmpty()) {
            out += lead;
        } else if (const QString folder = hostFolderLink(authority); !folder.isEmpty()) {
            out += lead + folder;
        } else {
            while (e < text.size() && !endsAddress(text[e]))
                ++e;
            out += QStringLiteral("about:blank");
        }
        at = e;
    }
    out += QStringView(text).mid(at);
    return out;
}

// Every match of `find` (letter case ignored) replaced by `with`.
QString replaceCi(const QString &text, const QString &find, const QString &with)
{
    QString out;
    int at = 0;
    for (int m = int(text.indexOf(find, 0, Qt::CaseInsensitive)); m >= 0;
         m = int(text.indexOf(find, at, Qt::CaseInsensitive))) {
        out += QStringView(text).mid(at, m - at);
        out += with;
        at = m + int(find.size());
    }
    out += QStringView(text).mid(at);
    return out;
}

QString readBytes(const QString &file, bool *ok)
{
    QFile f(file);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? QString::fromLatin1(f.readAll()) : QString();
}

const QRegularExpression &cssUrlPattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"re(url\(\s*(['"]?)([^'")\s]+)\1\s*\)|@import\s+(['"])([^'"]+)\3)re"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}


} // namespace

QString siteRootOfUrl(const QString &url)
{
    int skip = 0;
    if (url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        skip = 7;
    else if (url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        skip = 8;
    else
        return {};
    const int slash = int(url.indexOf(u'/', skip));
    return slash >= 0 ? url.left(slash + 1) : url + u'/';
}

QString upPathToSiteRoot(const QString &url)
{
    QString u = url;
    if (u.endsWith(u'/'))
        u += QStringLiteral("index.htm");
    const int p = int(u.indexOf(QLatin1String("://")));
    if (p < 0)
        return {};
    const int count = int(u.mid(p + 3).count(u'/'));
    return count > 1 ? QStringLiteral("../").repeated(count - 1) : QString();
}

QString upPathOfSavedFile(const QString &file, const QString &folder)
{
    const QString rel = QDir(folder).relativeFilePath(QFileInfo(file).absolutePath());
    if (rel.isEmpty() || rel == QLatin1String(".") || rel.startsWith(QLatin1String("..")))
        return {};
    const int levels = int(rel.count(u'/'));
    return QStringLiteral("../").repeated(levels);
}

bool isNonFileLink(const QString &link)
{
    const QString l = link.trimmed();
    return l.startsWith(u'#') || l.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive)
           || l.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)
           || l.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)
           || l.startsWith(QLatin1String("about:"), Qt::CaseInsensitive)
           || l.startsWith(QLatin1String("blob:"), Qt::CaseInsensitive);
}

QString resolveUrl(const QString &written, const QString &pageUrl)
{
    const QString link = written.trimmed();
    const QString root = siteRootOfUrl(pageUrl);
    QString folder = pageUrl.left(int(pageUrl.lastIndexOf(u'/')) + 1);
    if (!root.isEmpty() && folder.size() < root.size())
        folder = root;  // "http://host" alone: its folder is the root
    if (link.startsWith(QLatin1String("//")))
        return (pageUrl.startsWith(QLatin1String("https:"), Qt::CaseInsensitive) ? QStringLiteral("https:")
                                                                                 : QStringLiteral("http:"))
               + link;
    if (link.startsWith(u'/'))
        return root + link.mid(1);
    if (link.startsWith(QLatin1String("./")))
        return root + link.mid(2);
    if (link.startsWith(QLatin1String("../"))) {
        QString start = folder;
        QString rest = link;
        do {
            const int cut = int(start.lastIndexOf(u'/', start.size() - 2));
            if (cut >= 0 && cut + 1 >= root.size())
                start = start.left(cut + 1);
            rest = rest.mid(3);
        } while (rest.startsWith(QLatin1String("../")));
        return start + rest;
    }
    if (hasScheme(link))
        return link;
    return folder + link;
}

void forEachTag(const QString &html, const std::function<void(const QString &, const QList<TagAttribute> &)> &onTag)
{
    const int n = int(html.size());
    int i = 0;
    while (i < n) {
        const int lt = int(html.indexOf(u'<', i));
        if (lt < 0 || lt + 1 >= n)
            return;
        if (startsWithCi(html, lt, QLatin1String("<!--"))) {
            const int end = int(html.indexOf(QLatin1String("-->"), lt + 4));
            i = end < 0 ? n : end + 3;
            continue;
        }
        if (!html[lt + 1].isLetter()) {
            // An end tag, a declaration or a bare "<" in the text.
            const int gt = int(html.indexOf(u'>', lt + 1));
            i = html[lt + 1] == u'/' || html[lt + 1] == u'!' || html[lt + 1] == u'?' ? (gt < 0 ? n : gt + 1) : lt + 1;
            continue;
        }
        int p = lt + 1;
        while (p < n && isNameChar(html[p]))
            ++p;
        const QString tag = html.mid(lt + 1, p - lt - 1).toLower();
        QList<TagAttribute> attrs;
        while (p < n && html[p] != u'>') {
            if (html[p].isSpace() || html[p] == u'/') {
                ++p;
                continue;
            }
            const int ns = p;
            while (p < n && !html[p].isSpace() && html[p] != u'=' && html[p] != u'>' && html[p] != u'/')
                ++p;
            if (p == ns) {
                ++p;
                continue;
            }
            TagAttribute a;
            a.name = html.mid(ns, p - ns).toLower();
            int q = p;
            while (q < n && html[q].isSpace())
                ++q;
            if (q < n && html[q] == u'=') {
                ++q;
                while (q < n && html[q].isSpace())
                    ++q;
                if (q < n && (html[q] == u'"' || html[q] == u'\'')) {
                    const QChar quote = html[q];
                    const int end = int(html.indexOf(quote, q + 1));
                    const int stop = end < 0 ? n : end;
                    a.valueStart = q + 1;
                    a.valueLength = stop - q - 1;
                    p = end < 0 ? n : end + 1;
                } else {
                    int e = q;
                    while (e < n && !html[e].isSpace() && html[e] != u'>')
                        ++e;
                    a.valueStart = q;
                    a.valueLength = e - q;
                    p = e;
                }
                a.value = html.mid(a.valueStart, a.valueLength);
            }
            attrs << a;
        }
        onTag(tag, attrs);
        i = p + 1;
        // The content of scripts and style blocks is no markup.
        if (tag == QLatin1String("script") || tag == QLatin1String("style") || tag == QLatin1String("textarea")
            || tag == QLatin1String("title")) {
            const QString close = QStringLiteral("</") + tag;
            const int end = int(html.indexOf(close, i, Qt::CaseInsensitive));
            i = end < 0 ? n : end;
        }
    }
}

QStringList collectLinks(const QString &html, const QString &pageUrl, const QString &tagName, const QString &attribute,
                         SaveProgress *progress)
{
    QStringList out;
    const QString open = u'<' + tagName;
    const int n = int(html.size());
    int position = 0;
    while (position < n) {
        const int lt = int(html.indexOf(open, position, Qt::CaseInsensitive));
        if (lt < 0)
            break;
        const int gt = int(html.indexOf(u'>', lt));
        if (gt < 0)
            break;
        QString tag = html.mid(lt, gt - lt + 1);
        tag.replace(QLatin1String(" = "), QLatin1String("="));
        bool found = false;
        QString value;
        const int a = int(tag.indexOf(attribute, 0, Qt::CaseInsensitive));
        if (a >= 0) {
            const int c = a + int(attribute.size());
            const QChar first = c < tag.size() ? tag[c] : QChar();
            if (first == u'"' || first == u'\'') {
                const int end = int(tag.indexOf(first, c + 1));
                if (end >= 0) {
                    value = tag.mid(c + 1, end - c - 1);
                    found = true;
                }
            } else if (c < tag.size()) {
                // Unquoted: up to the next blank or the tag's end.
                int end = c;
                while (end < tag.size() - 1 && !tag[end].isSpace())
                    ++end;
                value = tag.mid(c, end - c);
                found = !value.isEmpty();
            }
        }
        position = gt + 1;
        if (found) {
            const QString abs = resolveUrl(valueText(value), pageUrl);
            if (!abs.isEmpty() && (out.isEmpty() || out.last() != abs))
                out << abs;
        }
        if (progress)
            progress->percent(qMin(100, int(double(position) / double(n) * 100.0)));
    }
    return out;
}

QStringList refDocLink(const QString &file, const QString &pageUrl, const QString &tagName, const QString &attribute,
                       SaveProgress *progress)
{
    bool ok = false;
    const QString text = readBytes(file, &ok);
    if (!ok || text.isEmpty())
        return {};
    if (progress)
        progress->status(QStringLiteral("Поиск атрибута ") + attribute + QStringLiteral(" в тэгах ") + tagName);
    return collectLinks(text, pageUrl, tagName, attribute, progress);
}

QString RewriteLinks(const QString &text, const QString &prefix, int flags)
{
    QString out = text;
    out.replace(QLatin1String(" = "), QLatin1String("="));
    if (flags & ConvertAttributes) {
        for (const char *attr : {"src=", "href=", "background="}) {
            const QString name = QLatin1String(attr);
            for (const char *q : {"", "\"", "'"}) {
                const QString written = name + QLatin1String(q);
                // Host-relative before site-relative, so "//host" is never read as "/host".
                out = replaceHostLinks(out, written + QStringLiteral("//"), Qt::CaseInsensitive, 0, written,
                                       QStringLiteral("../") + prefix);
            }
            for (const char *q : {"", "\"", "'"})
                out = replaceCi(out, name + QLatin1String(q) + u'/', name + QLatin1String(q) + prefix);
            for (const char *q : {"", "\"", "'"})
                out = replaceCi(out, name + QLatin1String(q) + QStringLiteral("./"), name + QLatin1String(q) + prefix);
        }
    }
    if (flags & ConvertAbsolute) {
        for (const char *scheme : {"http://", "https://"})
            out = replaceHostLinks(out, QLatin1String(scheme), Qt::CaseSensitive, 0, QString(""),
                                   QStringLiteral("../") + prefix);
    }
    return out;
}

QStringList cssLinks(const QString &css, const QString &cssUrl)
{
    QStringList out;
    for (auto it = cssUrlPattern().globalMatch(css); it.hasNext();) {
        const auto m = it.next();
        const QString link = valueText(m.captured(2).isEmpty() ? m.captured(4) : m.captured(2));
        if (!link.isEmpty() && !isNonFileLink(link))
            out << resolveUrl(link, cssUrl);
    }
    return out;
}


bool ConvRef(const QString &file, const QString &folder, int flags, SaveProgress *progress)
{
    const QFileInfo fi(file);
    if (!QFileInfo(folder).isDir() || !fi.isFile() || flags == 0 || fi.size() == 0)
        return true;
    bool ok = false;
    const QString text = readBytes(file, &ok);
    QString error;
    if (ok) {
        const QString out = RewriteLinks(text, upPathOfSavedFile(file, folder), ConvertAttributes | ConvertAbsolute);
        if (progress)
            progress->percent(0);
        if (out == text || AtomicFile::writeFile(file, out.toLatin1(), &error))
            return true;
    } else {
        error = QStringLiteral("Файл не прочитан");
    }
    Boxes::MsgBox(QStringLiteral("Произошла ошибка при конвертировании файла \r\n") + WinPath::fromNative(file)
                  + QStringLiteral(" :\r\nОшибка № 75 в пп modRefConv.ConvRef \r\n") + error);
    return false;
}

bool convertCachedPageFile(const QString &source, const QString &dest, const QString &url, int flags)
{
    if (flags == 0)
        return false;
    bool ok = false;
    const QString text = readBytes(source, &ok);
    if (!ok || text.isEmpty())
        return false;
    return AtomicFile::writeFile(dest, RewriteLinks(text, upPathToSiteRoot(url), flags).toLatin1());
}

} // namespace WebSave
