#include "Tovrel/websave/RefConv.h"

#include "Platform/Core/AtomicFile.h"

#include "Tovrel/websave/MirrorPath.h"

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

QString attrDecode(QString v)
{
    v.replace(QLatin1String("&amp;"), QLatin1String("&"), Qt::CaseInsensitive);
    return v.trimmed();
}

// Where links lead: the saved copy of an address, and, for a save into the site's mirror, the
// place an address has there whether it was saved or not ("" for one refused).
struct Targets {
    LocalCopy saved;
    LocalCopy place;
};

// The value written for a link: the saved file relative to the page's folder, or the absolute
// address; "" keeps the link as it was. A page link (`pageLink`) leads to its place in the
// mirror even when that page was not saved, so the mirror links up as more of it is saved; an
// address refused a place leads nowhere rather than out to the network.
QString newLink(const QString &written, const QString &pageUrl, const QString &pageFile, const Targets &targets,
                bool pageLink)
{
    const QString link = attrDecode(valueText(written));
    if (link.isEmpty() || isNonFileLink(link))
        return {};
    const QString abs = resolveUrl(link, pageUrl);
    if (!abs.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        && !abs.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return {};
    const int hash = abs.indexOf(u'#');
    const QString fragment = hash >= 0 ? abs.mid(hash) : QString();
    QString local = targets.saved(abs);
    if (local.isEmpty() && targets.place) {
        const QString place = targets.place(abs);
        if (place.isEmpty())
            return QStringLiteral("about:blank");
        if (pageLink)
            local = place;
    }
    if (!local.isEmpty()) {
        const QString rel = QFileInfo(pageFile).absoluteDir().relativeFilePath(local);
        return QString::fromLatin1(QUrl::toPercentEncoding(rel, "/-._~!$'()*+,;=@")) + fragment;
    }
    if (abs == link)
        return {};
    return QString::fromLatin1(QUrl(abs).toEncoded());
}

Targets mirrorTargets(const QString &folder)
{
    return {mirrorCopies(folder), [folder](const QString &url) { return mirrorFilePath(folder, url); }};
}

QString rewriteTags(const QString &html, const QString &pageUrl, const QString &pageFile, const Targets &targets)
{
    struct Change {
        int start, length;
        QString text;
    };
    QList<Change> changes;
    forEachTag(html, [&](const QString &tag, const QList<TagAttribute> &attrs) {
        const bool pageLinks = tag == QLatin1String("a") || tag == QLatin1String("area");
        for (const TagAttribute &a : attrs) {
            const bool href = a.name == QLatin1String("href");
            if (a.name != QLatin1String("src") && !href && a.name != QLatin1String("background"))
                continue;
            const QString v = newLink(a.value, pageUrl, pageFile, targets, pageLinks && href);
            if (!v.isEmpty())
                changes.append({a.valueStart, a.valueLength, v});
        }
    });
    QString out;
    out.reserve(html.size() + changes.size() * 16);
    int at = 0;
    for (const Change &c : changes) {
        out += QStringView(html).mid(at, c.start - at);
        out += c.text;
        at = c.start + c.length;
    }
    out += QStringView(html).mid(at);
    return out;
}

QString readBytes(const QString &file, bool *ok)
{
    QFile f(file);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? QString::fromLatin1(f.readAll()) : QString();
}

bool writeBytes(const QString &file, const QString &text)
{
    return AtomicFile::writeFile(file, text.toLatin1());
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
    const int slash = url.indexOf(u'/', skip);
    return slash >= 0 ? url.left(slash + 1) : url + u'/';
}

QString upPathToSiteRoot(const QString &url)
{
    QString u = url;
    if (u.endsWith(u'/'))
        u += QStringLiteral("index.htm");
    const int p = u.indexOf(QLatin1String("://"));
    if (p < 0)
        return {};
    const int count = int(u.mid(p + 3).count(u'/'));
    return count > 1 ? QStringLiteral("../").repeated(count - 1) : QString();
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

QString resolveUrl(const QString &link, const QString &pageUrl)
{
    const QUrl base(pageUrl);
    const QUrl rel(link.trimmed());
    if (!rel.isValid())
        return link;
    if (!base.isValid() || base.isRelative())
        return rel.toString();
    return base.resolved(rel).toString();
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

QStringList collectLinks(const QString &html, const QString &pageUrl, const QString &tagName, const QString &attribute)
{
    QStringList out;
    const QString want = attribute.toLower().remove(u'=');
    forEachTag(html, [&](const QString &tag, const QList<TagAttribute> &attrs) {
        if (!tagName.isEmpty() && tag != tagName.toLower())
            return;
        for (const TagAttribute &a : attrs) {
            if (a.name != want)
                continue;
            const QString v = attrDecode(valueText(a.value));
            if (v.isEmpty() || isNonFileLink(v))
                continue;
            const QString abs = resolveUrl(v, pageUrl);
            if (out.isEmpty() || out.last() != abs)
                out << abs;
        }
    });
    return out;
}

LocalCopy mirrorCopies(const QString &folder)
{
    return [folder](const QString &url) {
        const QString local = mirrorFilePath(folder, url);
        return !local.isEmpty() && QFileInfo(local).isFile() ? local : QString();
    };
}

QString rewriteLinks(const QString &html, const QString &pageUrl, const QString &pageFile, const QString &folder)
{
    return rewriteTags(html, pageUrl, pageFile, mirrorTargets(folder));
}

QString rewriteLinks(const QString &html, const QString &pageUrl, const QString &pageFile, const LocalCopy &copies)
{
    return rewriteTags(html, pageUrl, pageFile, {copies, {}});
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

QString rewriteCssLinks(const QString &css, const QString &cssUrl, const QString &cssFile, const QString &folder)
{
    const Targets targets = mirrorTargets(folder);
    QString out;
    int at = 0;
    for (auto it = cssUrlPattern().globalMatch(css); it.hasNext();) {
        const auto m = it.next();
        const int g = m.captured(2).isEmpty() ? 4 : 2;
        const QString v = newLink(m.captured(g), cssUrl, cssFile, targets, false);
        if (v.isEmpty())
            continue;
        out += QStringView(css).mid(at, m.capturedStart(g) - at);
        out += v;
        at = int(m.capturedEnd(g));
    }
    out += QStringView(css).mid(at);
    return out;
}

bool convertSavedPage(const QString &pageFile, const QString &pageUrl, const QString &folder)
{
    bool ok = false;
    const QString text = readBytes(pageFile, &ok);
    if (!ok)
        return false;
    const QString out = rewriteLinks(text, pageUrl, pageFile, folder);
    return out == text || writeBytes(pageFile, out);
}

bool convertCachedPageFile(const QString &source, const QString &dest, const QString &url, const LocalCopy &copies)
{
    bool ok = false;
    const QString text = readBytes(source, &ok);
    if (!ok || text.isEmpty())
        return false;
    return writeBytes(dest, rewriteLinks(text, url, dest, copies));
}

} // namespace WebSave
