/*
 * Turns the bytes of a business card into fields and back. Load reads a file and hands it to
 * parse, which joins physical lines into logical ones, decodes each into a VCardProperty in
 * m_props and, once END is met, lets interpret fill the public fields from that list. toBytes goes
 * the other way from the public fields alone, through escape and CardWriter, so a property that
 * interpret does not map is absent from a saved card. Failures leave a text in m_error, which Load
 * and Save empty first, and a cancelled dialog leaves it empty.
 */
#include "Lomdex/VCard.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// A card file larger than this is no business card.
constexpr qint64 kMaxFile = 16 * 1024 * 1024;

const QString kFilter = QStringLiteral("Визитная карточка (*.vcf)|*.vcf|Все файлы (*.*)|*.*");

bool validUtf8(const QByteArray &bytes)
{
    QStringDecoder d(QStringDecoder::Utf8);
    // Turning the result into a QString is what makes the decoder run; before that hasError has
    // nothing to report.
    const QString s = d(bytes);
    (void)s;
    return !d.hasError();
}

// Accepts the CHARSET name in any letter case and with blanks around it. An absent or unlisted
// name gives the fallback that parse chose for the whole file.
unsigned codePageOf(const QString &charset, unsigned fallback)
{
    const QString c = charset.trimmed().toLower();
    if (c == u"utf-8" || c == u"utf8")
        return CodePage::CP_UTF8;
    if (c == u"windows-1251" || c == u"cp1251" || c == u"win-1251")
        return 1251;
    if (c == u"koi8-r")
        return 20866;
    if (c == u"koi8-u")
        return 21866;
    if (c == u"iso-8859-5")
        return 28595;
    if (c == u"ibm866" || c == u"cp866")
        return 866;
    if (c == u"windows-1252" || c == u"cp1252")
        return 1252;
    if (c == u"iso-8859-1" || c == u"latin1")
        return 28591;
    if (c == u"us-ascii" || c == u"ascii")
        return 20127;
    return fallback;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Replaces =XX by its byte: "=D0=9F" gives the two bytes D0 and 9F. An "=" not followed by two hex
// digits is copied as it stands, except as the last byte, where it is dropped.
QByteArray decodeQuotedPrintable(const QByteArray &in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c == '=' && i + 2 < in.size()) {
            const int h = hexValue(in.at(i + 1)), l = hexValue(in.at(i + 2));
            if (h >= 0 && l >= 0) {
                out.append(char(h * 16 + l));
                i += 2;
                continue;
            }
        }
        if (c == '=' && i == in.size() - 1)
            break;  // a soft line break left at the end
        out.append(c);
    }
    return out;
}

// Blanks and line ends are removed first because the strict decoding below refuses them. Bad data
// gives an empty array, which parse tells from an empty value by looking at the undecoded text.
QByteArray decodeBase64(const QByteArray &in)
{
    QByteArray clean;
    clean.reserve(in.size());
    for (char c : in)
        if (!(c == ' ' || c == '\t' || c == '\r' || c == '\n'))
            clean.append(c);
    auto r = QByteArray::fromBase64Encoding(clean, QByteArray::AbortOnBase64DecodingErrors);
    if (!r)
        return {};
    return *r;
}

// The index of the first ':' outside double quotes; -1 when none.
qsizetype valueColon(const QByteArray &line)
{
    // A quoted parameter may hold a colon: in X;P="a:b":v the index returned is that of the colon
    // before v.
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == '"')
            quoted = !quoted;
        else if (line.at(i) == ':' && !quoted)
            return i;
    }
    return -1;
}

// The quotes stay in the parts; parse strips them from parameter values. Even empty text gives one
// part, so parse can take headParts.first() for a line that begins with a colon.
QList<QByteArray> splitOutsideQuotes(const QByteArray &text, char sep)
{
    QList<QByteArray> parts;
    QByteArray cur;
    bool quoted = false;
    for (char c : text) {
        if (c == '"')
            quoted = !quoted;
        if (c == sep && !quoted) {
            parts << cur;
            cur.clear();
        } else {
            cur.append(c);
        }
    }
    parts << cur;
    return parts;
}

bool headerHas(const QByteArray &head, const char *word)
{
    return head.toUpper().contains(word);
}

// Writes one content line with its CR LF. Later pieces hold 74 octets, as the blank that opens
// them counts too: 200 ASCII octets go out as 75, 74 and 51.
void foldInto(QByteArray &out, const QByteArray &line)
{
    // Lines of at most 75 octets, never cutting a UTF-8 sequence.
    qsizetype start = 0, limit = 75;
    while (line.size() - start > limit) {
        qsizetype cut = start + limit;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so stepping back over them puts
        // the cut before its first byte. The bound start + 1 keeps each piece non-empty, so the
        // loop moves on even through malformed bytes.
        while (cut > start + 1 && (uchar(line.at(cut)) & 0xC0) == 0x80)
            --cut;
        out += line.mid(start, cut - start);
        out += "\r\n ";
        start = cut;
        limit = 74;
    }
    out += line.mid(start);
    out += "\r\n";
}

} // namespace

QStringList VCardProperty::param(const QString &name) const
{
    QStringList out;
    // QMultiMap lists the values of one key newest first, so the reverse walk below gives them in
    // file order. The name is looked up in upper case because parse stores it so.
    const QList<QString> values = params.values(name.toUpper());
    for (auto it = values.crbegin(); it != values.crend(); ++it)
        for (const QString &v : it->split(u',', Qt::SkipEmptyParts))
            out << (name.compare(u"TYPE", Qt::CaseInsensitive) == 0 ? v.trimmed().toUpper() : v.trimmed());
    return out;
}

bool VCardProperty::hasType(const QString &type) const { return param(QStringLiteral("TYPE")).contains(type.toUpper()); }

void VCard::clear()
{
    m_props.clear();
    FamilyName.clear();
    GivenName.clear();
    AdditionalNames.clear();
    FormattedName.clear();
    Title.clear();
    Organization.clear();
    Addresses.clear();
    Emails.clear();
    Phones.clear();
    Urls.clear();
    PhotoData.clear();
    PhotoType.clear();
}

bool VCard::Load(const QString &filePath)
{
    m_error.clear();
    QString path = filePath;
    if (path.isEmpty()) {
        Boxes::FileDialogRequest req;
        req.kind = Boxes::FileDialogRequest::Open;
        req.title = QStringLiteral("Импорт из файла Визитной карточки");
        req.filter = kFilter;
        const Boxes::FileDialogAnswer answer = Boxes::FileDialog(req);
        // m_error is still empty here, which is how a caller tells a cancelled dialog from a
        // failure.
        if (answer.cancelled || answer.fileName.isEmpty())
            return false;
        path = answer.fileName;
    }
    QFile file(WinPath::toNative(path));
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Не удалось открыть файл ") + path;
        return false;
    }
    if (file.size() > kMaxFile) {
        m_error = QStringLiteral("Файл ") + path + QStringLiteral(" слишком велик для визитной карточки");
        return false;
    }
    if (!parse(file.readAll())) {
        m_error = QStringLiteral("Файл ") + path + QStringLiteral(" не является визитной карточкой или повреждён: ") +
                  m_error;
        return false;
    }
    return true;
}

// clear comes first, so the fields of an earlier card are lost even when this one fails. interpret
// runs last, so after a failure the public fields are empty while m_props may hold the properties
// read so far.
bool VCard::parse(const QByteArray &input)
{
    clear();
    m_error.clear();
    QByteArray bytes = input;
    // UTF-16 files (some programs write them) are read as UTF-8.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        bytes = QString(d(bytes.mid(2))).toUtf8();
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.mid(3);
    }
    // Serves the values whose CHARSET is absent or unknown. It is judged on the whole file: one
    // sequence that is not UTF-8 puts all of them in the ANSI code page.
    const unsigned fallback = validUtf8(bytes) ? CodePage::CP_UTF8 : CodePage::kAnsi;

    // Physical lines.
    QList<QByteArray> lines;
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const char c = bytes.at(i);
            if (c == '\r' || c == '\n') {
                lines << bytes.mid(start, i - start);
                if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
                    ++i;
                start = i + 1;
            }
        }
        if (start < bytes.size())
            lines << bytes.mid(start);
    }

    // Logical lines: folding, quoted-printable soft breaks, unindented 2.1 base64 blocks.
    QList<QByteArray> logical;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        // Skipping empty lines drops the one that closes a 2.1 base64 block and makes line.at(0)
        // valid below.
        if (line.trimmed().isEmpty())
            continue;
        // Folding: one leading blank or tab goes and the rest joins the line before. The photo
        // lines CardWriter makes for 2.1 begin with two blanks, and the one left over is removed
        // by decodeBase64.
        if ((line.at(0) == ' ' || line.at(0) == '\t') && !logical.isEmpty()) {
            logical.last() += line.mid(1);
            continue;
        }
        const qsizetype colon = valueColon(line);
        const QByteArray head = colon >= 0 ? line.left(colon) : line;
        if (colon >= 0 && headerHas(head, "QUOTED-PRINTABLE")) {
            // A final "=" means the value goes on: "ab=" and "cd" become "abcd". The next line is
            // consumed here, so it is not tested for folding and a blank at its start stays part
            // of the text.
            while (line.endsWith('=') && i + 1 < lines.size()) {
                line.chop(1);
                line += lines.at(++i);
            }
        } else if (colon >= 0 && (headerHas(head, "BASE64") || headerHas(head, "ENCODING=B"))) {
            // Base64 holds no colon, so a line without one is more data. An empty line, a line
            // with a colon or an indented line ends the run, and an indented one is then appended
            // by the folding step above.
            while (i + 1 < lines.size() && !lines.at(i + 1).trimmed().isEmpty() && valueColon(lines.at(i + 1)) < 0 &&
                   lines.at(i + 1).at(0) != ' ' && lines.at(i + 1).at(0) != '\t')
                line += lines.at(++i);
        }
        logical << line;
    }

    bool begun = false, ended = false;
    int depth = 0;
    for (const QByteArray &line : logical) {
        const qsizetype colon = valueColon(line);
        if (colon < 0) {
            // Before BEGIN a line without a colon is skipped as foreign text; inside the card it
            // makes the card invalid.
            if (begun) {
                m_error = QStringLiteral("строка без значения: ") + QString::fromLatin1(line.left(40));
                return false;
            }
            continue;
        }
        const QList<QByteArray> headParts = splitOutsideQuotes(line.left(colon), ';');
        QByteArray name = headParts.first().trimmed();
        VCardProperty p;
        const qsizetype dot = name.lastIndexOf('.');
        if (dot >= 0) {
            p.group = QString::fromLatin1(name.left(dot));
            name = name.mid(dot + 1);
        }
        p.name = QString::fromLatin1(name).toUpper();
        const QByteArray rawValue = line.mid(colon + 1);
        if (p.name == u"BEGIN" && rawValue.trimmed().toUpper() == "VCARD") {
            if (begun)
                ++depth;
            begun = true;
            continue;
        }
        if (!begun)
            continue;
        if (p.name == u"END" && rawValue.trimmed().toUpper() == "VCARD") {
            if (depth == 0) {
                // Stopping at the outer END keeps whatever follows the first card from failing the
                // parse.
                ended = true;
                break;
            }
            --depth;
            continue;
        }
        if (depth > 0)
            continue;  // a card inside the card (AGENT)
        for (qsizetype k = 1; k < headParts.size(); ++k) {
            const QByteArray part = headParts.at(k).trimmed();
            if (part.isEmpty())
                continue;
            const qsizetype eq = part.indexOf('=');
            QString key, val;
            if (eq < 0) {
                val = QString::fromLatin1(part);
                const QString up = val.toUpper();
                // A 2.1 parameter may be a bare value. The four encoding names go under ENCODING
                // and the rest under TYPE, so TEL;WORK;VOICE has the types WORK and VOICE.
                key = (up == u"QUOTED-PRINTABLE" || up == u"BASE64" || up == u"8BIT" || up == u"7BIT")
                          ? QStringLiteral("ENCODING")
                          : QStringLiteral("TYPE");
            } else {
                key = QString::fromLatin1(part.left(eq)).trimmed().toUpper();
                val = QString::fromUtf8(part.mid(eq + 1)).trimmed();
                if (val.size() >= 2 && val.startsWith(u'"') && val.endsWith(u'"'))
                    val = val.mid(1, val.size() - 2);
            }
            p.params.insert(key, val);
        }
        const QString encoding = p.param(QStringLiteral("ENCODING")).value(0).toUpper();
        const unsigned cp = codePageOf(p.param(QStringLiteral("CHARSET")).value(0), fallback);
        if (encoding == u"QUOTED-PRINTABLE") {
            p.raw = decodeQuotedPrintable(rawValue);
            // A line break of the text (CR LF in quoted-printable) reads as LF, as "\n" does.
            p.value = CodePage::MultiByteToWideChar(cp, p.raw).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        } else if (encoding == u"BASE64" || encoding == u"B") {
            p.raw = decodeBase64(rawValue);
            if (p.raw.isEmpty() && !rawValue.trimmed().isEmpty()) {
                m_error = QStringLiteral("неверные данные base64 в ") + p.name;
                return false;
            }
        } else {
            p.raw = rawValue;
            p.value = CodePage::MultiByteToWideChar(cp, rawValue);
        }
        m_props << p;
    }
    if (!begun) {
        m_error = QStringLiteral("нет строки BEGIN:VCARD");
        return false;
    }
    // A card cut short is refused as a whole, before interpret could fill fields from a part of
    // it.
    if (!ended) {
        m_error = QStringLiteral("нет строки END:VCARD");
        return false;
    }
    interpret();
    return true;
}

QList<VCardProperty> VCard::propertiesNamed(const QString &name) const
{
    QList<VCardProperty> out;
    for (const VCardProperty &p : m_props)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            out << p;
    return out;
}

// "a\,b" gives "a,b", and "\n" or "\N" a line break. A backslash at the very end has nothing to
// escape and stays.
QString VCard::unescape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar n = text.at(++i);
            if (n == u'n' || n == u'N')
                out += u'\n';
            else
                out += n;
        } else {
            out += c;
        }
    }
    return out;
}

// "a;b,c" gives "a\;b\,c" for 3.0 and "a\;b,c" for 2.1. A line break becomes a backslash and an n
// in 3.0 but a real CR LF in 2.1, where those control bytes later make CardWriter choose
// quoted-printable.
QString VCard::escape(const QString &text, Version version)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' || c == u';' || (c == u',' && version == Version::V30)) {
            out += u'\\';
            out += c;
        } else if (c == u'\r' || c == u'\n') {
            // CR LF, CR or LF: one line break.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += version == Version::V30 ? QStringLiteral("\\n") : QStringLiteral("\r\n");
        } else if (c.unicode() < 0x20 && c != u'\t' && version == Version::V30) {
            // No other control character has a place in a 3.0 value.
        } else {
            out += c;
        }
    }
    return out;
}

// Escape pairs are copied whole at first and undone when a part is complete, so an escaped
// semicolon does not split: "a\;b;c" gives "a;b" and "c".
QStringList VCard::components(const QString &value)
{
    QStringList parts;
    QString cur;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\' && i + 1 < value.size()) {
            cur += c;
            cur += value.at(++i);
        } else if (c == u';') {
            parts << unescape(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts << unescape(cur);
    return parts;
}

// Walks m_props in file order: for N, FN, TITLE and ORG a later property replaces an earlier one,
// the lists grow, and PHOTO is tried until one has given data. Missing components read as empty
// text.
void VCard::interpret()
{
    // A property without the type WORK counts as home, also when it has no type at all.
    auto kindOf = [](const VCardProperty &p) { return p.hasType(QStringLiteral("WORK")) ? 2 : 1; };
    for (const VCardProperty &p : m_props) {
        if (p.name == u"N") {
            const QStringList c = components(p.value);
            FamilyName = c.value(0);
            GivenName = c.value(1);
            AdditionalNames = c.value(2);
        } else if (p.name == u"FN") {
            FormattedName = unescape(p.value);
        } else if (p.name == u"TITLE") {
            Title = unescape(p.value);
        } else if (p.name == u"ORG") {
            Organization = components(p.value);
            // Empty units at the end go, those in the middle keep their place: "A;;B;;" gives A,
            // an empty unit and B. A lone empty name leaves no organisation, so toBytes writes no
            // ORG line.
            while (Organization.size() > 1 && Organization.last().isEmpty())
                Organization.removeLast();
            if (Organization.size() == 1 && Organization.first().isEmpty())
                Organization.clear();
        } else if (p.name == u"ADR") {
            const QStringList c = components(p.value);
            VCardAddress a;
            a.poBox = c.value(0);
            a.extended = c.value(1);
            a.street = c.value(2);
            a.locality = c.value(3);
            a.region = c.value(4);
            a.postalCode = c.value(5);
            a.country = c.value(6);
            a.kind = kindOf(p);
            Addresses << a;
        } else if (p.name == u"EMAIL") {
            const QString v = unescape(p.value).trimmed();
            if (!v.isEmpty())
                Emails << v;
        } else if (p.name == u"TEL") {
            const QString v = unescape(p.value).trimmed();
            if (!v.isEmpty())
                Phones << VCardPhone{v, kindOf(p)};
        } else if (p.name == u"URL") {
            const QString v = unescape(p.value).trimmed();
            if (!v.isEmpty())
                Urls << VCardUrl{v, kindOf(p)};
        } else if (p.name == u"PHOTO" && PhotoData.isEmpty()) {
            const QStringList types = p.param(QStringLiteral("TYPE"));
            // Bytes without text are what parse leaves for a base64 value, so this is a picture
            // held in the card itself. A plain link has text and matches neither branch.
            if (!p.raw.isEmpty() && p.value.isEmpty()) {
                PhotoData = p.raw;
                PhotoType = types.value(0);
            } else if (p.value.startsWith(u"data:", Qt::CaseInsensitive)) {
                // data:image/jpeg;base64,....
                const qsizetype comma = p.value.indexOf(u',');
                // 5 is the length of "data:". For "data:image/jpeg;base64,..." the head is
                // "image/jpeg;base64", from which the two section calls below take "jpeg" for the
                // type JPEG.
                const QString head = p.value.mid(5, comma - 5);
                if (comma > 0 && head.endsWith(u";base64", Qt::CaseInsensitive)) {
                    PhotoData = decodeBase64(p.value.mid(comma + 1).toLatin1());
                    PhotoType = head.section(u'/', 1).section(u';', 0, 0).toUpper();
                }
            }
        }
    }
}

namespace {

// Content lines of one version, each folded as that version folds.
class CardWriter {
public:
    explicit CardWriter(VCard::Version version) : m_v(version) {}

    // head: the name with its parameters; value: escaped text.
    void line(const QString &head, const QString &value)
    {
        const QByteArray h = head.toUtf8(), v = value.toUtf8();
        if (m_v == VCard::Version::V30) {
            foldInto(m_out, h + ':' + v);
            return;
        }
        // A 2.1 line stays plain when header, colon and value fit in 75 octets and the value is
        // printable ASCII; otherwise it is written as quoted-printable.
        bool plain = h.size() + 1 + v.size() <= 75;
        for (char c : v)
            plain = plain && c >= 0x20 && c < 0x7F;
        if (plain) {
            m_out += h + ':' + v + "\r\n";
            return;
        }
        bool ascii = true;
        for (char c : v)
            ascii = ascii && uchar(c) < 0x80;
        // CHARSET is added just for bytes beyond ASCII; a value that is merely long or holds a
        // line break does not need it.
        quotedPrintable(h + (ascii ? "" : ";CHARSET=UTF-8") + ";ENCODING=QUOTED-PRINTABLE", v);
    }
    void photo(const QByteArray &type, const QByteArray &data)
    {
        const QByteArray b64 = data.toBase64();
        if (m_v == VCard::Version::V30) {
            foldInto(m_out, "PHOTO;ENCODING=b;TYPE=" + type + ':' + b64);
            return;
        }
        m_out += "PHOTO;TYPE=" + type + ";ENCODING=BASE64:\r\n";
        // The blanks mark each line as a continuation and the empty line after the last one closes
        // the block. 72 characters are 18 whole base64 groups.
        for (qsizetype i = 0; i < b64.size(); i += 72)
            m_out += "  " + b64.mid(i, 72) + "\r\n";
        m_out += "\r\n";
    }
    QByteArray bytes() const { return m_out; }

private:
    // Physical lines of at most 76 octets: 75 and the "=" of a soft line break.
    void quotedPrintable(const QByteArray &head, const QByteArray &value)
    {
        static const char hex[] = "0123456789ABCDEF";
        QByteArray lineText = head + ':';
        for (qsizetype i = 0; i < value.size(); ++i) {
            const uchar c = uchar(value.at(i));
            // A blank that ends the value is written as =20, since quoted-printable readers may
            // drop blanks at a line end.
            const bool last = i + 1 == value.size();
            QByteArray token;
            if (c > 0x20 && c < 0x7F && c != '=')
                token = QByteArray(1, char(c));
            else if (c == ' ' && !last)
                token = " ";
            else
                token = QByteArray("=") + hex[c >> 4] + hex[c & 15];
            // 75 leaves room for the "=" of the soft break. A token moves to the next line whole,
            // as an escape such as =D0 cut in two could not be decoded.
            if (lineText.size() + token.size() > 75) {
                m_out += lineText + "=\r\n";
                lineText.clear();
                if (token == " ")
                    token = "=20";  // a line never begins with a blank, which readers could take as folding
            }
            lineText += token;
        }
        m_out += lineText + "\r\n";
    }

    VCard::Version m_v;
    QByteArray m_out;
};

// A parameter value made of letters, digits and dashes only.
QByteArray paramToken(const QString &text, const char *fallback)
{
    // The result goes into the PHOTO header unescaped, where a semicolon, colon or line break
    // would change its meaning, so such characters are dropped: "x/png" gives XPNG. When nothing
    // is left the fallback stands.
    QByteArray out;
    for (QChar c : text)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-')
            out += char(c.toUpper().unicode());
    return out.isEmpty() ? QByteArray(fallback) : out;
}

} // namespace

// The parts follow the order of the N value, family name first, and blank ones are left out so
// that no double blank appears.
QString VCard::shownName() const
{
    if (!FormattedName.trimmed().isEmpty())
        return FormattedName;
    QStringList parts;
    for (const QString &part : {FamilyName, GivenName, AdditionalNames})
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    return parts.join(u' ');
}

QByteArray VCard::toBytes(Version version) const
{
    const bool v30 = version == Version::V30;
    CardWriter w(version);
    auto esc = [&](const QString &text) { return escape(text, version); };
    // 3.0 types as TYPE=A,B; 2.1 types bare: ;A;B.
    auto types = [&](const QString &name, QStringList list) {
        return v30 ? name + QStringLiteral(";TYPE=") + list.join(u',') : name + u';' + list.join(u';');
    };
    auto kind = [](qint32 k) { return k == 2 ? QStringLiteral("WORK") : QStringLiteral("HOME"); };
    w.line(QStringLiteral("BEGIN"), QStringLiteral("VCARD"));
    w.line(QStringLiteral("VERSION"), v30 ? QStringLiteral("3.0") : QStringLiteral("2.1"));
    // The separators are added after escaping, so a semicolon inside a name stays text. The last
    // two leave the prefix and suffix components of N empty.
    w.line(QStringLiteral("N"), esc(FamilyName) + u';' + esc(GivenName) + u';' + esc(AdditionalNames) + QStringLiteral(";;"));
    w.line(QStringLiteral("FN"), esc(shownName()));
    for (const VCardAddress &a : Addresses)
        w.line(types(QStringLiteral("ADR"), {kind(a.kind)}),
               QStringList{esc(a.poBox), esc(a.extended), esc(a.street), esc(a.locality), esc(a.region),
                           esc(a.postalCode), esc(a.country)}
                   .join(u';'));
    for (const QString &e : Emails)
        w.line(types(QStringLiteral("EMAIL"), {QStringLiteral("INTERNET")}), esc(e));
    for (const VCardPhone &t : Phones)
        w.line(types(QStringLiteral("TEL"), {kind(t.kind), QStringLiteral("VOICE")}), esc(t.number));
    if (!Organization.isEmpty()) {
        QStringList parts;
        for (const QString &o : Organization)
            parts << esc(o);
        w.line(QStringLiteral("ORG"), parts.join(u';'));
    }
    if (!Title.isEmpty())
        w.line(QStringLiteral("TITLE"), esc(Title));
    for (const VCardUrl &u : Urls)
        w.line(types(QStringLiteral("URL"), {kind(u.kind)}), esc(u.address));
    if (!PhotoData.isEmpty())
        w.photo(paramToken(PhotoType, "JPEG"), PhotoData);
    w.line(QStringLiteral("END"), QStringLiteral("VCARD"));
    return w.bytes();
}

bool VCard::Save(const QString &filePath, Version version)
{
    m_error.clear();
    QString path = filePath;
    if (path.isEmpty()) {
        Boxes::FileDialogRequest req;
        req.kind = Boxes::FileDialogRequest::Save;
        req.title = QStringLiteral("Экспорт в файл Визитной карточки");
        req.filter = kFilter;
        const QString name = shownName();
        req.fileName = name.isEmpty() ? QString() : name + QStringLiteral(".vcf");
        const Boxes::FileDialogAnswer answer = Boxes::FileDialog(req);
        if (answer.cancelled || answer.fileName.isEmpty())
            return false;
        path = answer.fileName;
    }
    AtomicFile::SaveFile file(WinPath::toNative(path));
    const QByteArray bytes = toBytes(version);
    // The steps run in this order and stop at the first failure, so commit is not reached after a
    // short write.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_error = QStringLiteral("Не удалось записать файл ") + path;
        return false;
    }
    return true;
}

void VCardValueList::Parse(const QString &text, const QString &delimiter)
{
    // Replaces the earlier items. "a, b" split at a comma gives "a" and " b", and empty text still
    // gives one empty item, so Count is 1.
    m_items = delimiter.isEmpty() ? QStringList{text} : text.split(delimiter);
}
