/*
 * Turns a received letter into the pieces of a reply: its HTML as plain text, the next subject,
 * the recipient and the quoted body. BuildReplyText joins a greeting, a date line and the letter's
 * text, each line of which InsertQuoting marks with the initials that GetInitials takes from the
 * sender. It expects plain text with CR LF line ends, the form HtmlToText returns. The methods
 * keep no state between calls, so subject and recipient can be built on their own.
 */
#include "Perivo/formats/PerivoReply.h"

#include "Perivo/formats/DateTime.h"
#include "Perivo/formats/PerivoHtml.h"
#include "Perivo/formats/PerivoMime.h"
#include "Platform/Core/Vb.h"

#include <QHash>
#include <QSet>
#include <QTimeZone>

namespace {

// HtmlToText joins its lines with this and InsertQuoting looks for it to find line starts, so the
// two must agree; a bare LF starts no quoted line.
const QString kCrLf = QStringLiteral("\r\n");

// The character of a reference "&name;" or "&#n;" (name without '&' and ';'); none when unknown.
std::optional<char32_t> entity(const QString &name)
{
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint n = name.size() > 1 && (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                               : name.mid(1).toUInt(&ok, 10);
        // Zero, values past the last Unicode code point and lone surrogates are no characters, so
        // such a reference stays in the text as written.
        if (!ok || n == 0 || n > 0x10FFFF || (n >= 0xD800 && n < 0xE000))
            return std::nullopt;
        return char32_t(n);
    }
    // Lookup is case-sensitive: "amp" is found, "AMP" is not.
    static const QHash<QString, char32_t> named{
        {QStringLiteral("amp"), u'&'},     {QStringLiteral("lt"), u'<'},      {QStringLiteral("gt"), u'>'},
        {QStringLiteral("quot"), u'"'},    {QStringLiteral("apos"), u'\''},   {QStringLiteral("nbsp"), 0xA0},
        {QStringLiteral("laquo"), 0xAB},   {QStringLiteral("raquo"), 0xBB},   {QStringLiteral("mdash"), 0x2014},
        {QStringLiteral("ndash"), 0x2013}, {QStringLiteral("hellip"), 0x2026}, {QStringLiteral("copy"), 0xA9},
        {QStringLiteral("reg"), 0xAE},     {QStringLiteral("bull"), 0x2022},  {QStringLiteral("ldquo"), 0x201C},
        {QStringLiteral("rdquo"), 0x201D}, {QStringLiteral("lsquo"), 0x2018}, {QStringLiteral("rsquo"), 0x2019},
        {QStringLiteral("euro"), 0x20AC},  {QStringLiteral("shy"), 0xAD}};
    const auto it = named.constFind(name);
    if (it == named.constEnd())
        return std::nullopt;
    return *it;
}

// Expects the name in lower case. The tags br, td and th are missing here because HtmlToText
// treats them by rules of their own.
bool isBlockTag(const QString &tag)
{
    static const QSet<QString> blocks{
        QStringLiteral("p"),     QStringLiteral("div"),   QStringLiteral("tr"),   QStringLiteral("li"),
        QStringLiteral("h1"),    QStringLiteral("h2"),    QStringLiteral("h3"),   QStringLiteral("h4"),
        QStringLiteral("h5"),    QStringLiteral("h6"),    QStringLiteral("table"), QStringLiteral("ul"),
        QStringLiteral("ol"),    QStringLiteral("pre"),   QStringLiteral("blockquote"), QStringLiteral("hr"),
        QStringLiteral("dl"),    QStringLiteral("dt"),    QStringLiteral("dd"),   QStringLiteral("address"),
        QStringLiteral("center"), QStringLiteral("body"), QStringLiteral("form")};
    return blocks.contains(tag);
}

} // namespace

// One pass over the markup: tags become line breaks or blanks, and every character of text goes
// through put, which collapses white space outside pre. An unclosed comment, tag or skipped
// element ends the text there.
QString PerivoReply::HtmlToText(const QString &html)
{
    // Starts with one empty line, so lines.last() is valid from the first character on.
    QStringList lines{QString()};
    bool pendingBlank = false;  // white space seen since the last character of the line
    // Depth of open pre elements; above 0, blanks and line breaks are kept as they stand.
    int pre = 0;
    // Without always, an empty last line is reused, so "a</p><p>b" gives two lines although both
    // tags break; "a<br><br>b" keeps its empty line in the middle.
    auto breakLine = [&](bool always) {
        if (always || !lines.last().isEmpty())
            lines << QString();
        pendingBlank = false;
    };
    auto put = [&](char32_t c) {
        // Must come before the white space test, so that no-break spaces collapse like ordinary
        // blanks.
        if (c == 0xA0)
            c = u' ';
        if (pre == 0 && (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f')) {
            pendingBlank = true;
            return;
        }
        // Inside pre, CR is dropped and LF breaks the line, so CR LF counts as one break.
        if (pre > 0 && c == u'\r')
            return;
        if (pre > 0 && c == u'\n') {
            breakLine(true);
            return;
        }
        // The blank is written only once another character follows on a line that has text, which
        // keeps collapsed blanks away from both line ends.
        if (pendingBlank && !lines.last().isEmpty())
            lines.last() += u' ';
        pendingBlank = false;
        lines.last() += QString::fromUcs4(&c, 1);
    };
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = html[i];
        if (ch == u'<') {
            if (html.mid(i, 4) == QLatin1String("<!--")) {
                const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
                i = end < 0 ? n : end + 3;
                continue;
            }
            const QChar next = i + 1 < n ? html[i + 1] : QChar();
            if (!next.isLetter() && next != u'/' && next != u'!' && next != u'?') {
                // Not a tag: a "<" of the text.
                put(u'<');
                ++i;
                continue;
            }
            const qsizetype close = html.indexOf(u'>', i + 1);
            if (close < 0)
                break;
            const QString inner = html.mid(i + 1, close - i - 1).trimmed();
            const bool ending = inner.startsWith(u'/');
            qsizetype k = ending ? 1 : 0;
            qsizetype e = k;
            // The name ends at the first character that is no letter or digit, so "br/" reads as
            // "br"; "!DOCTYPE" gives an empty name and has no effect.
            while (e < inner.size() && (inner[e].isLetterOrNumber()))
                ++e;
            const QString tag = inner.mid(k, e - k).toLower();
            i = close + 1;
            // The content of these elements is not text of the letter, so everything through their
            // end tag is skipped unread.
            if (!ending && (tag == u"script" || tag == u"style" || tag == u"head" || tag == u"title")) {
                const qsizetype end = html.indexOf(QStringLiteral("</") + tag, i, Qt::CaseInsensitive);
                if (end < 0) {
                    i = n;
                } else {
                    const qsizetype gt = html.indexOf(u'>', end);
                    i = gt < 0 ? n : gt + 1;
                }
                continue;
            }
            if (tag == u"br") {
                breakLine(true);
            } else if (tag == u"td" || tag == u"th") {
                // Cells of a row stay on one line, parted by a blank: "<td>a</td><td>b</td>" reads
                // "a b".
                if (!ending)
                    pendingBlank = true;
            } else if (isBlockTag(tag)) {
                breakLine(false);
                // Clamped at 0, so a stray "</pre>" cannot cancel a later "<pre>".
                if (tag == u"pre")
                    pre = qMax(0, pre + (ending ? -1 : 1));
            }
            continue;
        }
        if (ch == u'&') {
            const qsizetype semi = html.indexOf(u';', i + 1);
            // A name has 1 to 9 characters, so a distant ";" does not make a reference out of a
            // plain "&". A decoded character goes straight to put and is not scanned again:
            // "&lt;b&gt;" yields the text "<b>".
            if (semi > i + 1 && semi - i <= 10) {
                if (const std::optional<char32_t> c = entity(html.mid(i + 1, semi - i - 1))) {
                    put(*c);
                    i = semi + 1;
                    continue;
                }
            }
        }
        char32_t c = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < n && html[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(ch, html[i + 1]);
            ++i;
        }
        put(c);
        ++i;
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    // Only pre text can leave blanks at a line's end.
    for (QString &line : lines)
        while (line.endsWith(u' '))
            line.chop(1);
    return lines.join(kCrLf);
}

// "Hi" becomes "Re: Hi", "Re: Hi" becomes "Re[2]: Hi" and "Re[2]: Hi" becomes "Re[3]: Hi". The
// mark is found anywhere and what precedes it is dropped: "Fwd: Re: Hi" also gives "Re[2]: Hi".
QString PerivoReply::GetReplySubject(const QString &S)
{
    const qsizetype p = S.indexOf(QStringLiteral("Re["), 0, Qt::CaseInsensitive);
    if (p >= 0) {
        const qsizetype q = S.indexOf(u']', p + 3);
        if (q < 0)
            return QStringLiteral("Re: ") + Vb::Trim(S);
        const QString inner = S.mid(p + 3, q - p - 3);
        // The leading number of the counter, rounded half to even (error 6 beyond 32 bits).
        qsizetype i = 0;
        while (i < inner.size() && inner[i] == u' ')
            ++i;
        qsizetype j = i;
        // isDigit accepts digits of other scripts, hence the ASCII limit. Without a leading number
        // the counter is 0, so "Re[]" goes on as "Re[1]".
        while (j < inner.size() && (inner[j].isDigit() || inner[j] == u'.') && inner[j].unicode() < 128)
            ++j;
        const double number = j > i ? inner.mid(i, j - i).toDouble() : 0.0;
        const qint32 counter = Vb::CLng(number);
        QString rest = Vb::Trim(S.mid(q + 1));
        if (rest.startsWith(u':'))
            rest = Vb::Trim(rest.mid(1));
        // Widened to 64 bits before adding, so a counter of 2147483647 does not overflow.
        return QStringLiteral("Re[") + QString::number(qint64(counter) + 1) + QStringLiteral("]: ") + rest;
    }
    const qsizetype r = S.indexOf(QStringLiteral("Re:"), 0, Qt::CaseInsensitive);
    if (r >= 0)
        return QStringLiteral("Re[2]: ") + Vb::Trim(S.mid(r + 3));
    return QStringLiteral("Re: ") + Vb::Trim(S);
}

QString PerivoReply::GetReplyRecipient(const QString &from)
{
    if (from.isEmpty())
        return {};
    // A received name may decode to several lines: the recipient's name is kept on one.
    const QString name = Vb::Trim(PerivoMime::OneLine(PerivoHtml::GetName(from)));
    const QString address = PerivoHtml::GetEmail(from);
    if (!name.isEmpty())
        return u'"' + name + QStringLiteral("\"<") + address + u'>';
    return address;
}

// Takes and returns positions counted from 1: "Ivan Petrov" from 1 gives 6, and 0 means no further
// word. Positions refer to the trimmed text, so the caller should pass it trimmed already, as
// GetInitials does.
qint32 PerivoReply::GetWordStartPosition(qint32 start, const QString &str)
{
    const QString t = Vb::Trim(str);
    const qsizetype blank = t.indexOf(u' ', qMax(0, start - 1));
    if (blank < 0)
        return 0;
    qsizetype k = blank;
    while (k < t.size() && t[k] == u' ')
        ++k;
    return k < t.size() ? qint32(k + 1) : 0;
}

// "Ivan Petrov <i@x>" gives "I P": the "<" of the address ends the search. A single word yields
// one initial only, so its first three characters serve instead.
QString PerivoReply::GetInitials(const QString &strEmail)
{
    QString t = strEmail;
    t.replace(u'"', u' ');
    t = Vb::Trim(t);
    const QString fallback = Vb::Trim(t.left(3));
    if (t.isEmpty())
        return fallback;
    QString initials = t.left(1);
    qint32 pos = 1;
    while (true) {
        const qint32 w = GetWordStartPosition(pos, t);
        if (w == 0)
            break;
        const QChar c = t[w - 1];
        if (c == u'<')
            break;
        initials += u' ';
        initials += c;
        // Five characters are three initials with blanks between them.
        if (initials.size() >= 5)
            break;
        pos = w + 1;
    }
    return initials.size() >= 2 ? initials : fallback;
}

// "a" and "b" on two lines with the initials "I P" become "I P>a" and "I P>b". An empty message
// still gets one prefix.
QString PerivoReply::InsertQuoting(const QString &Initials, const QString &strMsg)
{
    const QString prefix = Initials + u'>';
    QString body = strMsg;
    body.replace(kCrLf, kCrLf + prefix);
    return prefix + body;
}

// Only the opening tag; the closing one has to follow the quoted text.
QString PerivoReply::InsBlkQuote()
{
    return QStringLiteral("<BLOCKQUOTE Style = \"BORDER-left: #000000 2px solid; MARGIN-LEFT: 5px; "
                          "MARGIN-RIGHT: 0px; PADDING-LEFT: 5px; PADDING-RIGHT: 0px\">");
}

QString PerivoReply::BuildReplyText(const QString &from, const std::optional<QDateTime> &dateWrote,
                                    const QString &letterText)
{
    const QString name = from.isEmpty() ? QString() : PerivoHtml::GetName(from);
    QString greeting = QStringLiteral("Здравствуйте");
    if (!name.isEmpty())
        greeting += QStringLiteral(", ") + name;
    greeting += u'!' + kCrLf;
    // A missing or invalid date falls back to the start of 1980 in UTC, so the date line is always
    // written. Local time and offset both derive from this one value.
    const QDateTime gmt = dateWrote && dateWrote->isValid()
                              ? *dateWrote
                              : QDateTime(QDate(1980, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime local = DateTime::GMTtoLocalTZ(gmt);
    const QString dateLine = QStringLiteral("Вы написали ") + Vb::FormatDate(local, QStringLiteral("General Date"))
                             + u' ' + DateTime::GetTimeDiffStrSerial(gmt) + QStringLiteral(" :") + kCrLf + kCrLf;
    return greeting + dateLine + InsertQuoting(GetInitials(from), letterText) + kCrLf + kCrLf;
}
