/*
 * Finds the links in saved pages and style sheets and rewrites them to work inside the mirror
 * folder. scanMarkup reports tags and attributes with their positions, a Converter works out each
 * new value from the page's LinkPlace, and RewriteLinks applies the resulting edits in one pass,
 * leaving the rest of the markup as it was. The text is held as Latin-1 from reading to writing,
 * so a position in the string is a byte position in the file. The collecting functions use
 * resolveUrl to turn written links into absolute addresses.
 */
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

// A text that ends too early gives a shorter view and so no match; callers need no bounds check of
// their own.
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
    // The bytes D0 B0, held as two characters, come back as one Cyrillic letter. The raw text must
    // come from Latin-1 reading, since toLatin1 loses any character above U+00FF.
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

// Wider than endsAuthority: "/", "?", "#", ";" and "," end a host but may stand inside an address.
bool endsAddress(QChar c)
{
    return c.isSpace() || QStringLiteral("\"'<>()").contains(c);
}

// The host folder an authority ("host", "Host:8080", "user@host") has in the mirror, written
// as a link; "" when it has none.
QString hostFolderLink(const QString &authority)
{
    // The folder name is asked of mirrorRelativePath through a made-up root address, so links
    // follow the same naming as the mirror paths. The scheme is fixed, so an "https" host is
    // looked up under "http" as well. Encoding matters because the name goes into a link: a "%" in
    // it is written "%25" and decodes back to the real folder name.
    const QString rel = mirrorRelativePath(QStringLiteral("http://") + authority + u'/');
    const int slash = int(rel.indexOf(u'/'));
    if (slash <= 0)
        return {};
    return QString::fromLatin1(QUrl::toPercentEncoding(rel.left(slash), "!$&'()*+,;=@~"));
}

// An empty file gives "" with ok set, so a failed read can be told from it only by ok.
QString readBytes(const QString &file, bool *ok)
{
    QFile f(file);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? QString::fromLatin1(f.readAll()) : QString();
}

// Group 2 is the address of url(...), group 4 that of an @import with a bare string; only one of
// them takes part in a match. An @import written with url() is caught by the first alternative.
// The back references demand the same quote at both ends, and an address in url() may hold no
// blanks, quotes or closing bracket.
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

// Leads to the first folder below the save folder, not to the save folder itself: a file in
// "host/a" has one slash in its relative path and gives "../", a file in "host" gives "". A file
// outside the folder gives "" too.
QString upPathOfSavedFile(const QString &file, const QString &folder)
{
    const QString rel = QDir(folder).relativeFilePath(QFileInfo(file).absolutePath());
    if (rel.isEmpty() || rel == QLatin1String(".") || rel.startsWith(QLatin1String("..")))
        return {};
    const int levels = int(rel.count(u'/'));
    return QStringLiteral("../").repeated(levels);
}

// An empty link is not counted here; cssLinks tests for that on its own.
bool isNonFileLink(const QString &link)
{
    const QString l = link.trimmed();
    return l.startsWith(u'#') || l.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive)
           || l.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)
           || l.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)
           || l.startsWith(QLatin1String("about:"), Qt::CaseInsensitive)
           || l.startsWith(QLatin1String("blob:"), Qt::CaseInsensitive);
}

// Works on the strings alone, with no normalising by QUrl. The order of the tests matters:
// "//host/x" also begins with "/", so it has to be recognised before the links from the site's
// root. An empty link gives the page's folder.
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

namespace {

// The markup's start tags outside comments, with their attributes; the content of scripts and
// the like is no markup, that of a style block goes to onStyle (its start and end).
void scanMarkup(const QString &html, const std::function<void(const QString &, const QList<TagAttribute> &)> &onTag,
                const std::function<void(int, int)> &onStyle)
{
    // One forward pass in which every round moves i on, so broken markup cannot hang it. The
    // positions handed out index into html itself; RewriteLinks cuts the markup by them.
    const int n = int(html.size());
    int i = 0;
    while (i < n) {
        const int lt = int(html.indexOf(u'<', i));
        if (lt < 0 || lt + 1 >= n)
            return;
        if (startsWithCi(html, lt, QLatin1String("<!--"))) {
            // A comment that is not closed takes the rest of the markup with it.
            const int end = int(html.indexOf(QLatin1String("-->"), lt + 4));
            i = end < 0 ? n : end + 3;
            continue;
        }
        if (!html[lt + 1].isLetter()) {
            // An end tag, a declaration or a bare "<" in the text.
            const int gt = int(html.indexOf(u'>', lt + 1));
            // The first three kinds are skipped up to their ">"; after a bare "<", as in "a < b",
            // the scan goes on at the next character, so a real tag further on is still found.
            i = html[lt + 1] == u'/' || html[lt + 1] == u'!' || html[lt + 1] == u'?' ? (gt < 0 ? n : gt + 1) : lt + 1;
            continue;
        }
        int p = lt + 1;
        while (p < n && isNameChar(html[p]))
            ++p;
        const QString tag = html.mid(lt + 1, p - lt - 1).toLower();
        QList<TagAttribute> attrs;
        // Quoted values are jumped over as a whole, so a ">" inside quotes does not end the tag.
        while (p < n && html[p] != u'>') {
            if (html[p].isSpace() || html[p] == u'/') {
                ++p;
                continue;
            }
            const int ns = p;
            while (p < n && !html[p].isSpace() && html[p] != u'=' && html[p] != u'>' && html[p] != u'/')
                ++p;
            // Only a "=" with no name before it gets here; without this step the loop would stand
            // still on it.
            if (p == ns) {
                ++p;
                continue;
            }
            TagAttribute a;
            a.name = html.mid(ns, p - ns).toLower();
            a.nameStart = ns;
            a.nameEnd = p;
            // q looks ahead over blanks, and p follows only when a "=" is found. In "<input
            // checked name=x>" p thus stays behind "checked", and "name" is read as an attribute
            // of its own.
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
                    // With no closing quote the value runs to the end of the markup.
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
        // The content of scripts, style blocks and the like is no markup.
        if (tag == QLatin1String("script") || tag == QLatin1String("style") || tag == QLatin1String("textarea")
            || tag == QLatin1String("title") || tag == QLatin1String("xmp")) {
            const QString close = QStringLiteral("</") + tag;
            // When the markup ended inside the tag, i is already n + 1, hence the qMin. The
            // content ends at the first matching end tag, even one inside a script's string, and
            // with none it is all the rest. The scan resumes on the end tag, which is then skipped
            // like any other.
            const int end = int(html.indexOf(close, qMin(i, n), Qt::CaseInsensitive));
            const int stop = end < 0 ? n : end;
            if (tag == QLatin1String("style") && onStyle && i < stop)
                onStyle(i, stop);
            i = stop;
        }
    }
}

} // namespace

void forEachTag(const QString &html, const std::function<void(const QString &, const QList<TagAttribute> &)> &onTag)
{
    scanMarkup(html, onTag, {});
}

// A plain text search, not scanMarkup, so tags inside comments and scripts count as well. The
// value is taken from the character right after the attribute text, so that text has to include
// its "=". Each tag gives at most one address, from the first place the attribute is found.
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
        // Lets an attribute written with one blank on each side of "=" be found by the same search
        // text.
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
                // Unquoted: from there up to the ">" that closes the tag, blanks and further
                // attributes included.
                value = tag.mid(c, tag.size() - 1 - c);
                found = true;
            }
        }
        position = gt + 1;
        if (found) {
            const QString abs = resolveUrl(valueText(value), pageUrl);
            // Only a repeat of the address just taken is dropped: A, A, B, A gives A, B, A.
            if (!abs.isEmpty() && (out.isEmpty() || out.last() != abs))
                out << abs;
        }
        if (progress) {
            // Computed in double, since position * 100 would overflow an int beyond some 21
            // million characters. n is above 0 whenever the loop runs.
            const int percent = int(double(position) / double(n) * 100.0);
            progress->shown(QStringLiteral(" Выполнено ") + QString::number(percent) + QStringLiteral(" %"), percent);
        }
    }
    return out;
}

// An empty list may mean no such links, an empty file or one that could not be read; nothing is
// reported in the last case.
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

namespace {

// A segment that is "." or ".." as a server reads it ("%2e" for a dot); "" for any other.
QString dotSegment(QStringView seg)
{
    // The longest spelling of ".." is "%2e%2e", six characters, so anything longer is ruled out
    // without copying it.
    if (seg.size() > 6 || seg.isEmpty())
        return {};
    QString plain = seg.toString();
    plain.replace(QLatin1String("%2e"), QLatin1String("."), Qt::CaseInsensitive);
    return plain == QLatin1String(".") || plain == QLatin1String("..") ? plain : QString();
}

// The path part of a reference (up to its "?" or "#") and the rest.
qsizetype pathEnd(const QString &ref)
{
    // Whichever mark comes first ends the path: in "a.htm#x?y" that is the "#". Dots and slashes
    // behind it are not path segments and must stay untouched.
    const qsizetype q = ref.indexOf(u'?'), h = ref.indexOf(u'#');
    return q < 0 ? (h < 0 ? ref.size() : h) : (h < 0 ? q : qMin(q, h));
}

// A path from a site's root ("/" and what follows) with its "." and ".." segments read as a
// server reads them, never above the root, and "\" taken as "/"; unchanged when it has none.
QString rootedPath(const QString &ref)
{
    const qsizetype end = pathEnd(ref);
    const QString path = ref.left(end);
    bool plain = !path.contains(u'\\');
    const QStringList segs = QString(path).replace(u'\\', u'/').split(u'/');
    for (const QString &seg : segs)
        plain = plain && dotSegment(seg).isEmpty();
    if (plain)
        return ref;
    // "/a/../../b/./c.gif?x=../1" becomes "/b/c.gif?x=../1": the second ".." finds nothing left to
    // remove, and the query is put back as it was. The loop starts at 1 because the piece before
    // the leading slash is empty.
    QStringList kept;
    bool folder = false;
    for (qsizetype i = 1; i < segs.size(); ++i) {
        const QString dot = dotSegment(segs[i]);
        // Remembers whether the last segment was a dot one, for such a path names a folder:
        // "/a/b/.." has to become "/a/", not "/a".
        folder = !dot.isEmpty();
        if (dot == QLatin1String("..")) {
            if (!kept.isEmpty())
                kept.removeLast();
        } else if (dot.isEmpty()) {
            kept << segs[i];
        }
    }
    QString out = u'/' + kept.join(u'/');
    if (folder && !kept.isEmpty())
        out += u'/';
    return out + ref.mid(end);
}

// Whether a relative reference climbs, by its "..", above `floor` from a folder `depth` levels down.
bool climbsBelow(const QString &ref, int depth, int floor)
{
    // Checked at each step, not only at the end, so a path that leaves and comes back counts as
    // climbing. From depth 2 with floor 1, "../x.gif" reaches level 1 and passes, while
    // "../../x.gif" reaches 0 and does not. The last segment is the file and adds no level.
    const QStringList segs = ref.left(pathEnd(ref)).replace(u'\\', u'/').split(u'/');
    int level = depth;
    for (qsizetype i = 0; i < segs.size(); ++i) {
        const QString dot = dotSegment(segs[i]);
        if (dot == QLatin1String("..")) {
            if (--level < floor)
                return true;
        } else if (dot.isEmpty() && i + 1 < segs.size()) {
            ++level;
        }
    }
    return false;
}

// The host of an authority ("user@Host:8080" gives "host:8080"), for comparing sites.
QString hostOf(const QString &authority)
{
    const qsizetype at = authority.lastIndexOf(u'@');
    return authority.mid(at + 1).toLower();
}

// The links of one saved page converted, by its place among the saved copies.
class Converter {
public:
    Converter(const LinkPlace &place, int flags) : m_place(place), m_flags(flags)
    {
        // The page's scheme is needed for links that begin with "//"; an address without one
        // counts as "http".
        const QUrl page(place.pageUrl);
        m_scheme = page.scheme().isEmpty() ? QStringLiteral("http") : page.scheme().toLower();
        m_host = hostOf(page.authority());
        m_root = siteRootOfUrl(place.pageUrl);
    }

    // A value that the rules of "src=", "href=" and "background=" read (siteRules), or any
    // other reference of a style sheet; the value as it is to be written.
    QString link(const QString &v, bool siteRules) const
    {
        // "//" is tested before "/", which would match it too and turn a host name into a folder
        // of this site.
        if ((m_flags & ConvertAttributes) && siteRules) {
            if (v.startsWith(QLatin1String("//")))
                return hostLink(m_scheme + u':', v.mid(2));
            if (v.startsWith(u'/'))
                return siteLink(v.mid(1));
            if (v.startsWith(QLatin1String("./")))
                return siteLink(v.mid(2));
        }
        if (m_flags & ConvertAbsolute) {
            if (v.startsWith(QLatin1String("http://")))
                return hostLink(QStringLiteral("http:"), v.mid(7));
            if (v.startsWith(QLatin1String("https://")))
                return hostLink(QStringLiteral("https:"), v.mid(8));
        }
        return relative(v);
    }

    // Every "http://" and "https://" address in a text (an attribute's value) converted.
    QString addressesIn(const QString &text) const
    {
        if (!(m_flags & ConvertAbsolute))
            return text;
        QString out;
        int at = 0;
        for (;;) {
            const int h1 = int(text.indexOf(QLatin1String("http://"), at));
            const int h2 = int(text.indexOf(QLatin1String("https://"), at));
            const int m = h1 < 0 ? h2 : h2 < 0 ? h1 : qMin(h1, h2);
            if (m < 0)
                break;
            int e = m;
            while (e < text.size() && !endsAddress(text[e]))
                ++e;
            out += QStringView(text).mid(at, m - at);
            out += link(text.mid(m, e - m), false);
            at = e;
        }
        out += QStringView(text).mid(at);
        return out;
    }

    // The url() and @import references of a style sheet converted.
    QString styleSheet(const QString &css) const
    {
        QString out;
        qsizetype at = 0;
        for (auto it = cssUrlPattern().globalMatch(css); it.hasNext();) {
            const auto m = it.next();
            // Only the address group is replaced, so "url(", the quotes and the blanks around it
            // stay as written. A group that took no part in the match starts at -1.
            const int group = m.capturedStart(2) >= 0 ? 2 : 4;
            const QString v = m.captured(group);
            const QString conv = isNonFileLink(v) ? v : link(v, true);
            out += QStringView(css).mid(at, m.capturedStart(group) - at);
            out += conv;
            at = m.capturedEnd(group);
        }
        out += QStringView(css).mid(at);
        return out;
    }

private:
    // "../" once for each level from the page's folder up to the folder of its site's root.
    QString prefix() const { return QStringLiteral("../").repeated(qMax(0, m_place.depth - m_place.hostRootDepth)); }

    // For a page in "host/a/b" depth is 3 and hostRootDepth 1, so "/img/x.gif" becomes
    // "../../img/x.gif". The dot segments are settled first, or they could lead the link above the
    // site's folder.
    QString siteLink(const QString &rest) const
    {
        const QString path = rootedPath(u'/' + rest);
        if (m_place.hostRootDepth >= 0 || m_root.isEmpty())
            return prefix() + path.mid(1);
        return m_root + path.mid(1);  // the site's root is not saved: the address on the web
    }

    QString hostLink(const QString &scheme, const QString &rest) const
    {
        int e = 0;
        while (e < rest.size() && !endsAuthority(rest[e]))
            ++e;
        const QString authority = rest.left(e);
        // An address that goes from the host straight to a query gets the missing slash:
        // "host?x=1" has the path "/?x=1". A bare host keeps an empty path.
        const QString path = rootedPath(rest.mid(e).startsWith(u'/') || e == rest.size() ? rest.mid(e) : u'/' + rest.mid(e));
        if (authority.isEmpty())
            return m_place.hostRootDepth >= 1 ? QStringLiteral("../") + prefix() + path.mid(1) : scheme + QStringLiteral("//") + path;
        const QString folder = hostFolderLink(authority);
        if (folder.isEmpty())
            return QStringLiteral("about:blank");
        // The hosts' folders lie side by side, so the link climbs one level more than to its own
        // site's root: from depth 3 with hostRootDepth 1 that is "../../../", then the other
        // host's folder and the path.
        if (m_place.hostRootDepth >= 1)
            return QStringLiteral("../") + prefix() + folder + path;
        // Here the save folder itself is the site's root, so only links to the same host, port
        // included, can be made local; others stay addresses on the web.
        if (m_place.hostRootDepth == 0 && hostOf(authority) == m_host)
            return prefix() + path.mid(1);
        return scheme + QStringLiteral("//") + authority + path;
    }

    // A relative reference stays as it is, unless it climbs above the site's root (or out of
    // the save folder): then it leads where the server takes it.
    QString relative(const QString &v) const
    {
        if (v.isEmpty() || v.startsWith(u'#') || v.startsWith(u'?') || v.startsWith(u'/') || v.startsWith(u'\\')
            || hasScheme(v))
            return v;
        // A server stops at its root, but a file path would go on into the folders above. From
        // "host/a" (depth 2, root 1) "../../../x.gif" is therefore resolved against the page's
        // address and written as "../../", the host's folder and "/x.gif".
        if (!climbsBelow(v, m_place.depth, qMax(m_place.hostRootDepth, 0)))
            return v;
        const QString abs = resolveUrl(v, m_place.pageUrl);
        if (abs.startsWith(QLatin1String("http://")))
            return hostLink(QStringLiteral("http:"), abs.mid(7));
        if (abs.startsWith(QLatin1String("https://")))
            return hostLink(QStringLiteral("https:"), abs.mid(8));
        // The page has no web address to resolve against, so the link is made to lead nowhere
        // rather than out of the save folder.
        return QStringLiteral("about:blank");
    }

    // Kept by reference: the LinkPlace has to outlive the Converter.
    const LinkPlace &m_place;
    int m_flags;
    QString m_scheme, m_host, m_root;
};

// The attribute names (lower case) whose values the site rules read: "src", "href",
// "background", also at the end of a longer name ("lowsrc").
int siteRuleSuffix(const QString &name)
{
    // The length of the matching ending is returned, since RewriteLinks lowers just that part of
    // the name. "srcset" does not end in any of them and goes through addressesIn instead.
    for (const char *a : {"background", "href", "src"})
        if (name.endsWith(QLatin1String(a)))
            return int(qstrlen(a));
    return 0;
}

} // namespace

// Depth counts the folders from the save folder down to the file: "host/a/p.htm" gives 2. A file
// directly in the folder, or outside it, gives 0. The root depth is 1 because each host has its
// own folder at the top of the mirror.
LinkPlace mirrorPlace(const QString &file, const QString &folder, const QString &pageUrl)
{
    LinkPlace place;
    place.pageUrl = pageUrl;
    const QString rel = QDir(folder).relativeFilePath(QFileInfo(file).absolutePath());
    place.depth = rel.isEmpty() || rel == QLatin1String(".") || rel.startsWith(QLatin1String("..")) ? 0 : int(rel.count(u'/')) + 1;
    place.hostRootDepth = 1;
    return place;
}

QString RewriteLinks(const QString &markup, const LinkPlace &place, int flags)
{
    const Converter conv(place, flags);
    struct Edit {
        int at, length;
        QString text;
    };
    // Changes are gathered first and applied after the scan, because every position refers to the
    // markup as it was read.
    QList<Edit> edits;
    const auto styleEdit = [&](int from, int to) {
        const QString css = markup.mid(from, to - from);
        const QString out = conv.styleSheet(css);
        if (out != css)
            edits.append({from, to - from, out});
    };
    scanMarkup(markup, [&](const QString &, const QList<TagAttribute> &attrs) {
        for (const TagAttribute &a : attrs) {
            if (a.valueStart < 0)
                continue;
            // What stands between the name and the value (the quote left out): "=" or " = ".
            int between = a.valueStart - a.nameEnd;
            // For src="a" the span from the name to the value is two characters; without the quote
            // it is "=", which the comparison below expects.
            if (a.valueStart > 0 && (markup[a.valueStart - 1] == u'"' || markup[a.valueStart - 1] == u'\''))
                --between;
            const QStringView syntax = QStringView(markup).mid(a.nameEnd, between);
            // With any other spacing around "=" the site rules are not used, and only full web
            // addresses in the value are converted.
            const bool plainSyntax = syntax == u"=" || syntax == u" = ";
            const int suffix = plainSyntax ? siteRuleSuffix(a.name) : 0;
            QString value = a.value;
            if (a.name.startsWith(QLatin1String("on")))
                ;  // an event attribute is a script: kept as it is
            else if (a.name == QLatin1String("style"))
                value = conv.styleSheet(a.value);
            else if (suffix > 0)
                value = conv.link(a.value, true);
            else
                value = conv.addressesIn(a.value);
            const bool converted = value != a.value;
            if (converted && suffix > 0) {
                // The rule writes the attribute's name in lower case.
                const QString written = markup.mid(a.nameStart, a.nameEnd - a.nameStart);
                // "SRC" becomes "src", but "LOWSRC" becomes "LOWsrc": the part before the ending
                // keeps its case.
                const QString lower = written.left(written.size() - suffix) + written.right(suffix).toLower();
                if (lower != written)
                    edits.append({a.nameStart, a.nameEnd - a.nameStart, lower});
            }
            // Done even when the value stays the same, so the markup can change with no link
            // converted. The three characters lie between the name and the value or its quote, so
            // this edit overlaps neither of the others.
            if (syntax == u" = ")
                edits.append({a.nameEnd, 3, QStringLiteral("=")});
            if (converted)
                edits.append({a.valueStart, a.valueLength, value});
        }
    }, styleEdit);
    if (edits.isEmpty())
        return markup;
    std::sort(edits.begin(), edits.end(), [](const Edit &x, const Edit &y) { return x.at < y.at; });
    QString out;
    out.reserve(markup.size());
    int at = 0;
    for (const Edit &e : edits) {
        // An edit that begins inside one already applied is left out; using it would copy part of
        // the markup twice.
        if (e.at < at)
            continue;
        out += QStringView(markup).mid(at, e.at - at);
        out += e.text;
        at = e.at + e.length;
    }
    out += QStringView(markup).mid(at);
    return out;
}

// Links are resolved against the style sheet's own address, not that of the page using it. Empty
// ones are skipped because resolveUrl would give the folder for them. Repeated addresses stay in
// the list.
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


bool ConvRef(const QString &file, const QString &folder, int flags, const QString &pageUrl, SaveProgress *progress)
{
    const QFileInfo fi(file);
    // Nothing to convert counts as success; false is returned only after a failed read or write,
    // once the message box has been shown.
    if (!QFileInfo(folder).isDir() || !fi.isFile() || flags == 0 || fi.size() == 0)
        return true;
    bool ok = false;
    const QString text = readBytes(file, &ok);
    QString error;
    if (ok) {
        const QString out = RewriteLinks(text, mirrorPlace(file, folder, pageUrl), ConvertAttributes | ConvertAbsolute);
        if (progress)
            progress->shown(QString(), -1);
        // A page whose text did not change is not written again.
        if (out == text || AtomicFile::writeFile(file, out.toLatin1(), &error))
            return true;
    } else {
        error = QStringLiteral("Файл не прочитан");
    }
    Boxes::MsgBox(QStringLiteral("Произошла ошибка при конвертировании файла \r\n") + WinPath::fromNative(file)
                  + QStringLiteral(" :\r\nОшибка № 75 в пп modRefConv.ConvRef \r\n") + error);
    return false;
}

// Reads the source and writes only dest. False means dest was not written by this call: flags of
// 0, a source that is empty or unreadable, or a failed write. No message is shown, so the caller
// has to act on the result. Unlike ConvRef it writes the file even when no link changed, since
// dest is a separate copy.
bool convertCachedPageFile(const QString &source, const QString &dest, const LinkPlace &place, int flags)
{
    if (flags == 0)
        return false;
    bool ok = false;
    const QString text = readBytes(source, &ok);
    if (!ok || text.isEmpty())
        return false;
    return AtomicFile::writeFile(dest, RewriteLinks(text, place, flags).toLatin1());
}

} // namespace WebSave
