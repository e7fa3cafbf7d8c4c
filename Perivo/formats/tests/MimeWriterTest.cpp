// The MIME writer: the form of its text, a fresh boundary per letter, and round trips
// through the parser.

#include "Perivo/formats/PerivoMime.h"
#include "Perivo/formats/tests/MimeJudge.h"

#include <gtest/gtest.h>

namespace {

// Returned by value so that each test owns its record: CreateMessageBody writes back into the
// record it is given, such as the boundary it chose or, with an LF delimiter, the changed text.
mailHeader plainRecord(const QString &text)
{
    mailHeader h;
    h.Content_Type = QStringLiteral("text");
    h.Content_subtype = QStringLiteral("plain");
    h.Message = text;
    return h;
}

AttachFile attachment(const QString &type, const QString &sub, const QString &name, const QByteArray &data)
{
    AttachFile a;
    a.ftype = type;
    a.fsubtype = sub;
    a.fname = name;
    a.fData = data;
    a.ContentDisposition = QStringLiteral("attachment");
    return a;
}

} // namespace

TEST(MimeWriter, SinglePlainPart)
{
    mailHeader h = plainRecord(QStringLiteral("Привет"));
    const QByteArray out = PerivoMime::CreateMessageBody(h, "\r\n");
    // In windows-1251 each of the six letters is one byte. The writer ends the text with one
    // delimiter of its own, which is why the round trips below read back one CR LF more than was
    // put in.
    EXPECT_EQ(out, "Content-Type: text/plain; charset=\"windows-1251\"\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
                   "\xcf\xf0\xe8\xe2\xe5\xf2\r\n");
}

TEST(MimeWriter, MultipartWithAttachmentLineByLine)
{
    mailHeader h;
    h.Content_Type = QStringLiteral("multipart");
    h.Content_subtype = QStringLiteral("mixed");
    h.Message = QStringLiteral("hi");
    h.attFiles << attachment("application", "octet-stream", "a.txt", "abc");
    const QList<QByteArray> lines = PerivoMime::CreateMessageBody(h, "\n").split('\n');
    // Read after the call, because the writer fills the boundary in while it works.
    const QByteArray b = h.boundary.toLatin1();
    ASSERT_TRUE(h.boundary.startsWith(QStringLiteral("-----NextPart--")));
    ASSERT_TRUE(h.boundary.endsWith(QStringLiteral("--")));
    // The boundary itself ends with two dashes, so a part's delimiter line ends in two and the
    // closing line in four. "abc" is three bytes and becomes the four characters "YWJj". A header
    // that ends in a semicolon goes on in the next line, whose tab marks it as folded. The empty
    // last element comes from the delimiter after the closing line.
    const QList<QByteArray> expected = {
        "Content-Type: multipart/mixed; boundary=\"" + b + "\"", "", "This is a multi-part message in MIME format.", "",
        "--" + b, "Content-Type: text/plain; charset=\"windows-1251\"", "Content-Transfer-Encoding: 8bit", "", "hi", "",
        "--" + b, "Content-Type: application/octet-stream; ", "\tname=\"a.txt\"",
        "Content-Disposition: attachment;", "\tfilename=\"a.txt\"", "Content-Transfer-Encoding: base64", "", "YWJj", "",
        "--" + b + "--", ""};
    EXPECT_EQ(lines, expected);
}

TEST(MimeWriter, BoundaryIsFreshAndAvoidsTheText)
{
    mailHeader a, b;
    // The two records hold the same type and text, so a boundary worked out from the contents
    // alone would come out equal and fail the comparison below.
    a.Content_Type = b.Content_Type = QStringLiteral("multipart");
    a.Content_subtype = b.Content_subtype = QStringLiteral("mixed");
    a.Message = b.Message = QStringLiteral("x");
    PerivoMime::CreateMessageBody(a);
    PerivoMime::CreateMessageBody(b);
    EXPECT_NE(a.boundary, b.boundary);
    // A letter that quotes a previous boundary still parses into the same parts.
    mailHeader c;
    c.Content_Type = QStringLiteral("multipart");
    c.Content_subtype = QStringLiteral("mixed");
    // The text holds both the delimiter line and the closing line of the first letter's boundary.
    // If this letter were written with that boundary again, the parser would end the text at the
    // quote, and the checks below would fail.
    c.Message = QStringLiteral("quoted:\r\n--") + a.boundary + QStringLiteral("\r\n--") + a.boundary + QStringLiteral("--\r\nend");
    c.attFiles << attachment("application", "pdf", "x.pdf", "PDF");
    const QByteArray body = PerivoMime::CreateMessageBody(c, "\r\n");
    mailHeader back;
    PerivoMime::GetSubItems(body, back);
    EXPECT_EQ(back.Message, c.Message + QStringLiteral("\r\n"));
    ASSERT_EQ(back.attFiles.size(), 1);
    EXPECT_EQ(back.attFiles[0].fData, "PDF");
}

TEST(MimeWriter, LfDelimiterStuffsDotsAndStoresTheText)
{
    // Line by line: "." becomes "..", ".x" becomes "..x", ".." becomes "..." and "end" stays,
    // while the CR LF ends become LF. Message then holds the stuffed text and no longer what the
    // caller put in.
    mailHeader h = plainRecord(QStringLiteral(".\r\n.x\r\n..\r\nend"));
    const QByteArray out = PerivoMime::CreateMessageBody(h, "\n");
    EXPECT_TRUE(out.endsWith("\n\n..\n..x\n...\nend\n"));
    EXPECT_EQ(h.Message, QStringLiteral("..\n..x\n...\nend"));
    // With CR LF the leading dot stays single; the SMTP client doubles it later in DotStuff, and
    // doing it here as well would leave the reader an extra dot.
    mailHeader k = plainRecord(QStringLiteral(".x"));
    EXPECT_TRUE(PerivoMime::CreateMessageBody(k, "\r\n").endsWith("\r\n\r\n.x\r\n"));
}

TEST(MimeWriter, HtmlIsBase64WithCharsetAndFullLines)
{
    mailHeader h;
    h.Content_Type = QStringLiteral("text");
    h.Content_subtype = QStringLiteral("html");
    h.Message = QString(54, u'a');  // 72 base64 characters: one full line
    const QByteArray out = PerivoMime::CreateMessageBody(h, "\r\n");
    EXPECT_TRUE(out.startsWith("Content-Type: text/html; charset=\"windows-1251\"\r\nContent-Transfer-Encoding: base64\r\n"));
    // Three "a" bytes encode to "YWFh", so 54 letters make 18 groups. The expected line is made by
    // turning 72 Y's, taken four at a time, into those groups.
    EXPECT_TRUE(out.endsWith("\r\n" + QByteArray(72, 'Y').replace("YYYY", "YWFh") + "\r\n\r\n"));
}

// A body part given as bytes is declared in the charset it carries; a name that could not
// stand in the header as it is gives the default, and never a header line of its own.
TEST(MimeWriter, ABodyPartIsDeclaredInItsOwnCharset)
{
    // A quote inside the name would close the quoted parameter early, and a line break would start
    // a new header line, so both names fall back to windows-1251, as an empty one does.
    struct Case {
        const char *charset, *declared;
    } cases[] = {
        {"utf-8", "utf-8"},
        {"koi8-r", "koi8-r"},
        {"", "windows-1251"},
        {"utf-8\r\nBcc: x@y", "windows-1251"},
        {"a\"b", "windows-1251"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.charset);
        mailHeader h;
        h.Content_Type = QStringLiteral("multipart");
        h.Content_subtype = QStringLiteral("alternative");
        h.Message = QStringLiteral("text");
        AttachFile html;
        html.ftype = QStringLiteral("text");
        html.fsubtype = QStringLiteral("html");
        // The bytes are UTF-8 in every case, whatever the case names: the declaration follows the
        // charset field and is not worked out from the bytes.
        html.fData = QStringLiteral("<p>Привет 😀</p>").toUtf8();
        html.charset = QString::fromUtf8(c.charset);
        h.attFiles = {html};
        const QByteArray out = PerivoMime::CreateMessageBody(h, "\r\n");
        EXPECT_TRUE(out.contains("Content-Type: text/html; charset=\"" + QByteArray(c.declared) + "\"\r\n")) << out.toStdString();
        EXPECT_FALSE(out.contains("Bcc:"));
    }
}

// A file of type text says which charset its bytes are in: its own when known, else the
// letters' windows-1251; a file of another type names none.
TEST(MimeWriter, AFileOfTypeTextCarriesItsCharset)
{
    struct Case {
        const char *type, *charset, *contentType;
    } cases[] = {
        {"plain", "", "text/plain; charset=\"windows-1251\"; "},
        {"plain", "koi8-r", "text/plain; charset=\"koi8-r\"; "},
        {"html", "utf-8", "text/html; charset=\"utf-8\"; "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.contentType);
        mailHeader h;
        h.Content_Type = QStringLiteral("multipart");
        h.Content_subtype = QStringLiteral("mixed");
        AttachFile file = attachment(QStringLiteral("text"), QString::fromLatin1(c.type), QStringLiteral("a.txt"), "abc");
        file.charset = QString::fromLatin1(c.charset);
        h.attFiles = {file, attachment(QStringLiteral("application"), QStringLiteral("pdf"), QStringLiteral("b.pdf"), "P")};
        const QList<QByteArray> lines = PerivoMime::CreateMessageBody(h, "\n").split('\n');
        EXPECT_TRUE(lines.contains("Content-Type: " + QByteArray(c.contentType))) << lines.join('|').toStdString();
        EXPECT_TRUE(lines.contains("Content-Type: application/pdf; ")) << lines.join('|').toStdString();
    }
}

TEST(MimeWriter, EmptyMultipart)
{
    mailHeader h;
    // With a capital M the type must still be taken for a multipart, so the writer may not compare
    // it by exact case.
    h.Content_Type = QStringLiteral("Multipart");
    h.Content_subtype = QStringLiteral("mixed");
    const QByteArray out = PerivoMime::CreateMessageBody(h, "\n");
    // The header gives the boundary without two dashes before it, so it is not counted. One match
    // therefore means the closing line alone: with an empty Message and no files, no part is
    // opened.
    EXPECT_EQ(out.count("--" + h.boundary.toLatin1()), 1);
    EXPECT_TRUE(out.endsWith("--" + h.boundary.toLatin1() + "--\n"));
}

TEST(MimeWriter, RoundTripOfBinaryAndLongNames)
{
    QByteArray binary;
    // 7919 is odd, so 256 successive values of i give every byte value once: 0, 239, 222 and so
    // on. The 5000 bytes thus hold NUL, CR, LF and bytes above 127 many times over.
    for (int i = 0; i < 5000; ++i)
        binary += char((i * 7919) & 255);
    mailHeader h;
    h.Content_Type = QStringLiteral("multipart");
    h.Content_subtype = QStringLiteral("mixed");
    h.Message = QStringLiteral("текст");
    const QString longName = QStringLiteral("Очень длинное имя вложения, которое не помещается в одно слово.dat");
    // The size 10 is passed because the PNG bytes end in a NUL; taken as a C string they would
    // stop at nine.
    h.attFiles << attachment("application", "octet-stream", longName, binary)
               << attachment("image", "png", "p.png", QByteArray("\x89PNG\r\n\x1a\n\x98\x00", 10));
    const QByteArray body = PerivoMime::CreateMessageBody(h, "\r\n");
    // Splitting at LF leaves the CR on each line, so the limit of 90 counts it. Header lines are
    // checked too, so the long name has to be folded.
    for (const QByteArray &line : body.split('\n'))
        EXPECT_LE(line.size(), 90);
    mailHeader back;
    PerivoMime::GetSubItems(body, back);
    // The parser hands the files back last first: the PNG, written second, is at index 0 and the
    // binary at index 1.
    ASSERT_EQ(back.attFiles.size(), 2);
    EXPECT_EQ(back.attFiles[1].fname, longName);
    EXPECT_EQ(back.attFiles[1].fData, binary);
    EXPECT_EQ(back.attFiles[0].fData, QByteArray("\x89PNG\r\n\x1a\n\x98\x00", 10));
    EXPECT_EQ(back.Message, QStringLiteral("текст\r\n"));
}

// Quoted-printable text, as Python's email package decodes it: blanks before line ends, "=",
// lines cut at every length, dots that a soft break puts at a line's start, lone CRs, and a
// line longer than SMTP carries, which goes in quoted-printable even where 8-bit text may.
TEST(MimeWriter, QuotedPrintableTextReadsBackWhole)
{
    // The row with true has 1200 letters in one line, so its length alone must bring about
    // quoted-printable. In the dot row, 74 x's and a dot fill 75 places, which leaves room for the
    // "=" of a soft break; 75 y's fill the next line, and the dot before z then comes first on a
    // line.
    const struct {
        const char *name;
        QString text;
        bool eightBit;
    } cases[] = {
        {"blanks and tabs before line ends", QStringLiteral("конец \nтаб\t\nдва  \n \n"), false},
        {"equals signs and a lone CR", QStringLiteral("ё=b ==\rc\n=3D"), false},
        {"dots at soft breaks", QString(74, u'x') + QStringLiteral(".") + QString(75, u'y') + QStringLiteral(".z\n.начало"), false},
        {"lines of every length near the limit",
         [] {
             // Lengths 70 to 80 pass the limit of 76 from both sides. A q takes one place, while ж
             // is written as escapes of three characters, which a soft break may not cut.
             QString t;
             for (int n = 70; n <= 80; ++n)
                 t += QString(n, u'ж') + u'\n' + QString(n, u'q') + u'\n';
             return t;
         }(),
         false},
        {"a line past 998 octets with 8-bit allowed", QString(1200, u'я') + QStringLiteral("\nкороткая"), true},
        {"characters windows-1251 lacks", QStringLiteral("日本語 😀 ") + QString(100, u'ё'), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        mailHeader h = plainRecord(c.text);
        const QByteArray body = PerivoMime::CreateMessageBody(h, "\r\n", c.eightBit);
        EXPECT_TRUE(body.contains("Content-Transfer-Encoding: quoted-printable\r\n"));
        for (const QByteArray &line : body.split('\n')) {
            EXPECT_LE(line.size(), 77) << line.toStdString();  // 76 and the CR
            for (char b : line)
                EXPECT_LT(static_cast<unsigned char>(b), 128);
        }
        const MimeJudge::Letter py = MimeJudge::read("MIME-Version: 1.0\r\n" + body);
        ASSERT_TRUE(py.ok) << py.error.toStdString();
        ASSERT_EQ(py.parts.size(), 1);
        EXPECT_EQ(py.parts[0].text, QString(c.text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }
}

// A letter that may carry no 8-bit text: the text of a part written earlier (an HTML letter's
// alternatives inside its mixed part) goes in quoted-printable too, and reads back whole.
TEST(MimeWriter, NestedTextWithoutEightBit)
{
    mailHeader alternative;
    alternative.Content_Type = QStringLiteral("multipart");
    alternative.Content_subtype = QStringLiteral("alternative");
    alternative.Message = QStringLiteral("Текст письма\n.и точка");
    AttachFile html;
    html.ftype = QStringLiteral("text");
    html.fsubtype = QStringLiteral("html");
    html.fData = MailCodePage::toAnsi(QStringLiteral("<p>Текст письма</p>"));
    alternative.attFiles << html;
    AttachFile nested;
    nested.ftype = QStringLiteral("multipart");
    nested.fsubtype = QStringLiteral("alternative");
    // The inner letter is written first, with 8-bit text allowed, and its finished bytes, headers
    // included, become the data of a part of the outer one. With eightBit false the outer call has
    // to recode what is inside those bytes.
    nested.fData = PerivoMime::CreateMessageBody(alternative, "\r\n");
    mailHeader h;
    h.Content_Type = QStringLiteral("multipart");
    h.Content_subtype = QStringLiteral("mixed");
    h.attFiles << nested << attachment("application", "pdf", "счёт.pdf", QByteArray("%PDF\x00\xff", 6));
    for (const bool eightBit : {true, false}) {
        SCOPED_TRACE(eightBit);
        // A fresh copy for each round, because the call changes the record.
        mailHeader copy = h;
        const QByteArray body = PerivoMime::CreateMessageBody(copy, "\r\n", eightBit);
        EXPECT_EQ(std::any_of(body.cbegin(), body.cend(), [](char b) { return static_cast<unsigned char>(b) >= 128; }),
                  eightBit);
        const MimeJudge::Letter py = MimeJudge::read("MIME-Version: 1.0\r\n" + body);
        ASSERT_TRUE(py.ok) << py.error.toStdString();
        // The outer letter has no text and so adds no part of its own: the two alternatives and
        // the file make three.
        ASSERT_EQ(py.parts.size(), 3);
        // The line ends are the text's own where it goes 8-bit (SMTP makes them CR LF).
        EXPECT_EQ(QString(py.parts[0].text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                  QStringLiteral("Текст письма\n.и точка\n"));
        EXPECT_EQ(py.parts[1].text, QStringLiteral("<p>Текст письма</p>"));
        EXPECT_EQ(py.parts[2].filename, QStringLiteral("счёт.pdf"));
        EXPECT_EQ(py.parts[2].data, QByteArray("%PDF\x00\xff", 6));
    }
}

// A part's Content-ID never goes as 8-bit bytes: an id of Cyrillic letters, blanks or line
// breaks is written in its cid URL form, and Python finds the part under that id.
TEST(MimeWriter, ContentIdIsSevenBit)
{
    // Letters outside ASCII become the percent escapes of their UTF-8 bytes, ф giving %D1%84; a
    // blank gives %20 and CR LF %0D%0A. The colon, the @ and the enclosing angle brackets stay, so
    // an id that is already plain passes unchanged.
    const struct {
        QString id, written;
    } cases[] = {
        {QStringLiteral("<фото.jpg>"), QStringLiteral("<%D1%84%D0%BE%D1%82%D0%BE.jpg>")},
        {QStringLiteral("<a b\r\nBcc: x@y>"), QStringLiteral("<a%20b%0D%0ABcc:%20x@y>")},
        {QStringLiteral("<pic1@example.org>"), QStringLiteral("<pic1@example.org>")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        mailHeader h;
        h.Content_Type = QStringLiteral("multipart");
        h.Content_subtype = QStringLiteral("related");
        AttachFile pic = attachment("image", "gif", QStringLiteral("фото.gif"), "GIF89a");
        pic.ContentDisposition = QStringLiteral("inline");
        pic.Content_ID = c.id;
        h.attFiles << pic;
        const QByteArray body = PerivoMime::CreateMessageBody(h, "\r\n", false);
        EXPECT_FALSE(std::any_of(body.cbegin(), body.cend(), [](char b) { return static_cast<unsigned char>(b) >= 128; }));
        const MimeJudge::Letter py = MimeJudge::read("MIME-Version: 1.0\r\n" + body);
        ASSERT_TRUE(py.ok) << py.error.toStdString();
        ASSERT_EQ(py.parts.size(), 1);
        EXPECT_EQ(py.parts[0].cid, c.written);
        EXPECT_EQ(py.parts[0].data, "GIF89a");
    }
}
