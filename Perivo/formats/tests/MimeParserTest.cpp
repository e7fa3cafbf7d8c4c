// The MIME parser on letters in the forms other mailers write (tests/data) and on letters
// written by our own writer.

#include "Perivo/formats/PerivoMime.h"
#include "Perivo/formats/tests/MimeJudge.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

mailHeader parseFile(const char *name)
{
    mailHeader h;
    PerivoMime::GetSubItems(TestEnv::readFile(TestEnv::sourcePath(QStringLiteral("Perivo/formats/tests/data/")
                                                                  + QLatin1String(name))),
                            h);
    return h;
}

mailHeader parse(const QByteArray &text)
{
    mailHeader h;
    PerivoMime::GetSubItems(text, h);
    return h;
}

} // namespace

TEST(MimeCorpus, OutlookAlternativeInWindows1251QuotedPrintable)
{
    const mailHeader h = parseFile("outlook-alternative.eml");
    EXPECT_EQ(h.from, QStringLiteral("Пётр Петров <petrov@example.ru>"));
    EXPECT_EQ(h.to, QStringLiteral("\"Ivan\" <ivan@example.org>"));
    EXPECT_EQ(h.subject, QStringLiteral("Перенос встречи"));
    EXPECT_EQ(h.return_path, QStringLiteral("<petrov@example.ru>"));
    EXPECT_TRUE(h.received.isEmpty());
    EXPECT_EQ(h.strDate, QStringLiteral("02.01.2006 7:11:12"));
    EXPECT_EQ(h.Content_Type, QStringLiteral("multipart"));
    EXPECT_EQ(h.Content_subtype, QStringLiteral("alternative"));
    EXPECT_EQ(h.boundary, QStringLiteral("----=_NextPart_000_0007_01C60F8B.5B4D3A20"));
    EXPECT_EQ(h.Message, QStringLiteral("Здравствуйте, коллеги!\r\nВстреча переносится на пятницу.\r\n"));
    ASSERT_EQ(PerivoMime::GetUboundAttFiles(h), 1);
    EXPECT_EQ(h.attFiles[0].ftype, QStringLiteral("text"));
    EXPECT_EQ(h.attFiles[0].fsubtype, QStringLiteral("html"));
    EXPECT_TRUE(MailCodePage::fromAnsi(h.attFiles[0].fData).contains(QStringLiteral("Встреча переносится")));
}

TEST(MimeCorpus, ThunderbirdNestedUtf8WithRfc2231Name)
{
    const mailHeader h = parseFile("thunderbird-nested-utf8.eml");
    EXPECT_EQ(h.from, QStringLiteral("Анна Сидорова <anna@example.com>"));
    // A word split inside a character joins before it is decoded; the fold adds no blank.
    EXPECT_EQ(h.subject, QStringLiteral("Отчёт за декабрь и план работ"));
    EXPECT_EQ(h.to, QStringLiteral("ivan@example.org, Пётр <petr@example.ru>"));
    EXPECT_EQ(h.cc, QStringLiteral("boss@example.org"));
    EXPECT_EQ(h.strDate, QStringLiteral("03.01.2006 23:00:00"));
    EXPECT_EQ(h.Message, QStringLiteral("Привет!\r\nОтчёт во вложении.\r\n-- \r\nАнна\r\n"));
    // Parts in reverse order of the message: the attachment, then the HTML of the inner part.
    ASSERT_EQ(h.attFiles.size(), 2);
    EXPECT_EQ(h.attFiles[0].fname, QStringLiteral("отчёт №12.pdf"));
    EXPECT_EQ(h.attFiles[0].ContentDisposition, QStringLiteral("attachment"));
    EXPECT_TRUE(h.attFiles[0].fData.startsWith("%PDF-1.4\n"));
    EXPECT_TRUE(h.attFiles[0].fData.endsWith("%%EOF\n"));
    EXPECT_EQ(h.attFiles[0].fData.size(), 9 + 1024 + 7);
    EXPECT_EQ(h.attFiles[1].fsubtype, QStringLiteral("html"));
}

TEST(MimeCorpus, Koi8PlainTextAndZoneComment)
{
    const mailHeader h = parseFile("koi8-plain.eml");
    EXPECT_EQ(h.subject, QStringLiteral("Цены на декабрь"));  // the blank between the words goes; the one inside stays
    EXPECT_EQ(h.from, QStringLiteral("Сергей <sergey@example.su>"));
    EXPECT_EQ(h.msgCodePage, QStringLiteral("koi8-r"));
    EXPECT_EQ(h.strDate, QStringLiteral("30.12.2005 20:30:00"));
    EXPECT_EQ(h.Message, QStringLiteral("Добрый вечер.\r\nЦены на декабрь в таблице ниже.\r\n"));
    EXPECT_TRUE(h.attFiles.isEmpty());
}

TEST(MimeCorpus, WebArchiveRelatedParts)
{
    const mailHeader h = parseFile("related-webarchive.mht");
    EXPECT_TRUE(h.Message.isEmpty());
    ASSERT_EQ(h.attFiles.size(), 3);
    // The HTML page, first in the archive, comes last.
    EXPECT_EQ(h.attFiles[2].fsubtype, QStringLiteral("html"));
    EXPECT_EQ(h.attFiles[2].ContentLocation, QStringLiteral("http://example.org/d/page.htm"));
    EXPECT_TRUE(h.attFiles[2].fData.contains("src=\"cid:pic1@x\""));
    EXPECT_EQ(h.attFiles[1].fname, QStringLiteral("картинка.gif"));
    EXPECT_EQ(h.attFiles[1].Content_ID, QStringLiteral("<pic1@x>"));
    EXPECT_TRUE(h.attFiles[1].fData.startsWith("GIF89a"));
    EXPECT_EQ(h.attFiles[0].fname, QString());
    EXPECT_EQ(h.attFiles[0].ContentLocation, QStringLiteral("http://example.org/d/logo.gif"));
}

TEST(MimeCorpus, DosCodePageUnderItsCommonLabels)
{
    const mailHeader h = parseFile("cp866-qp.eml");
    EXPECT_EQ(h.subject, QStringLiteral("Привет из DOS"));
    EXPECT_EQ(h.Message, QStringLiteral("Привет из DOS\r\n"));
}

TEST(MimeCorpus, Rfc2231ContinuedNameInWindows1251)
{
    const mailHeader h = parseFile("rfc2231-continuation.eml");
    EXPECT_EQ(h.Message, QStringLiteral("see attachment"));
    ASSERT_EQ(h.attFiles.size(), 1);
    EXPECT_EQ(h.attFiles[0].fname, QStringLiteral("Договор поставки №15 от декабря.doc"));
    EXPECT_EQ(h.attFiles[0].fData, "DOCDATA");
}

TEST(MimeCorpus, PythonEmailPackageUtf8)
{
    const mailHeader h = parseFile("python-email-utf8.eml");
    EXPECT_EQ(h.from, QStringLiteral("Мария Иванова <maria@example.net>"));
    // That writer leaves two blanks only between its words, which RFC 2047 readers (Python's
    // own included) drop.
    EXPECT_EQ(h.subject, QStringLiteral("Очень длинная тема письма, которая не помещаетсяв одну строку "
                                        "заголовка ипереносится"));
    EXPECT_EQ(h.strDate, QStringLiteral("04.01.2006 11:00:00"));
    EXPECT_TRUE(h.Message.startsWith(QStringLiteral("Текст письма в кодировке UTF-8.")));
    ASSERT_EQ(h.attFiles.size(), 1);
    EXPECT_EQ(h.attFiles[0].fname, QStringLiteral("смета 2006.xls"));  // only in Content-Disposition
    EXPECT_EQ(h.attFiles[0].fData, QByteArray("\x00\x01" "binary\xff", 9));
}

TEST(MimeCorpus, BrokenLettersKeepWhatTheyHold)
{
    {
        const mailHeader h = parseFile("broken-no-closing-boundary.eml");
        EXPECT_EQ(h.Message, QStringLiteral("first part"));
        ASSERT_EQ(h.attFiles.size(), 1);
        EXPECT_EQ(h.attFiles[0].fname, QStringLiteral("tail.bin"));
        EXPECT_EQ(h.attFiles[0].fData, "ABCDEFGH");  // the last characters are kept
    }
    for (const char *name : {"broken-bad-date.eml", "broken-date-no-time.eml"}) {
        const mailHeader h = parseFile(name);
        EXPECT_TRUE(h.strDate.isEmpty()) << name;
        EXPECT_FALSE(h.subject.isEmpty()) << name;
        EXPECT_FALSE(h.Message.isEmpty()) << name;
    }
    {
        const mailHeader h = parseFile("broken-missing-headers.eml");
        EXPECT_TRUE(h.from.isEmpty());
        EXPECT_EQ(h.Message, QStringLiteral("Just a body without the usual headers.\r\n"));
    }
    {
        const mailHeader h = parseFile("lf-only.eml");
        EXPECT_EQ(h.subject, QStringLiteral("LF only"));
        EXPECT_EQ(h.Message, QStringLiteral("Line one\nСтрока два\n"));
    }
    {
        // A line that begins with a dot after a blank line is text, not the end of the letter.
        const mailHeader h = parseFile("pop3-dot-line.eml");
        EXPECT_EQ(h.Message, QStringLiteral("above\r\n\r\n.below the dot line\r\nend\r\n"));
    }
    {
        const mailHeader h = parseFile("raw8bit-1251-header.eml");
        EXPECT_EQ(h.subject, QStringLiteral("Сырой заголовок"));
        EXPECT_EQ(h.from, QStringLiteral("Василий <vasya@example.ru>"));
    }
}

// Letters other mailers send, read by our parser and by Python's email package: the same
// header texts, the same text and the same files, byte for byte.
TEST(MimeCorpus, ReadAsPythonReadsThem)
{
    const struct {
        const char *file;
        const char *text;  // the letter's text as both read it
        int files;
    } cases[] = {
        // A base64 part without its last padding keeps its last bytes; text after the padding
        // that ends a part is no data of it.
        {"base64-unpadded-and-trailer.eml", "Dobrý den, přílohy jsou v příloze.", 2},
        // A line that is no field where the blank line is missing begins the body.
        {"header-without-blank-line.eml", "Hello, the mailer forgot the blank line.\r\nSecond line: with a colon later on.\r\n", 0},
        // Charsets beyond the Cyrillic ones, in words and texts; one that nobody knows keeps its bytes.
        {"charsets-beyond-cyrillic.eml", "Café € 5", 1},
        // A Content-Type that names no type and subtype is read as text/plain.
        {"invalid-content-type.eml", "Привет\r\n", 0},
        // Blanks after a last delimiter that does not close the body are no part.
        {"blank-part-after-last-boundary.eml", "The text.", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray raw = TestEnv::readFile(
            TestEnv::sourcePath(QStringLiteral("Perivo/formats/tests/data/") + QLatin1String(c.file)));
        const MimeJudge::Letter py = MimeJudge::read(raw);
        ASSERT_TRUE(py.ok) << py.error.toStdString();
        const mailHeader h = parse(raw);
        EXPECT_EQ(h.subject, py.subject);
        EXPECT_EQ(h.from, py.from);
        EXPECT_EQ(h.Message, QString::fromUtf8(c.text));
        // Python's text: the first unnamed text/plain part.
        QList<QPair<QString, QByteArray>> pyFiles, ours;
        bool textSeen = false;
        for (const MimeJudge::Part &part : py.parts) {
            if (!textSeen && part.type == u"text/plain" && part.filename.isEmpty()) {
                textSeen = true;
                EXPECT_EQ(part.text, h.Message);
            } else if (!part.data.isEmpty() || !part.filename.isEmpty()) {
                pyFiles << qMakePair(part.filename, part.data);
            }
        }
        for (const AttachFile &a : h.attFiles)
            ours.prepend(qMakePair(a.fname, a.fData));
        EXPECT_EQ(ours.size(), c.files);
        EXPECT_EQ(ours, pyFiles);
    }
}

// Python's own corpus of real-world letters (Debian's libpython3.11-testsuite): no file that
// Python finds is lost or changed, and the letter's text is the text Python reads first.
TEST(MimeCorpus, PythonsLettersReadAlike)
{
    const QDir dir(QStringLiteral("/usr/lib/python3.11/test/test_email/data"));
    const QStringList letters = dir.entryList({QStringLiteral("msg_*.txt")}, QDir::Files, QDir::Name);
    if (letters.isEmpty())
        GTEST_SKIP() << "libpython3.11-testsuite is not installed";
    // Read otherwise on purpose: a letter without a single header field has no text (its
    // first lines are taken for its header); a base64 body of fewer than four characters is
    // kept as it stands (msg_39, whose parts are judged by PartsUnderTheirParentsBoundary).
    const QStringList otherwise = {QStringLiteral("msg_19.txt"), QStringLiteral("msg_39.txt")};
    for (const QString &name : letters) {
        if (otherwise.contains(name))
            continue;
        SCOPED_TRACE(name.toStdString());
        const QByteArray raw = TestEnv::readFile(dir.filePath(name));
        const MimeJudge::Letter py = MimeJudge::read(raw);
        ASSERT_TRUE(py.ok) << py.error.toStdString();
        const mailHeader h = parse(raw);
        bool textSeen = false;
        for (const MimeJudge::Part &part : py.parts) {
            if (!textSeen && part.type == u"text/plain" && part.filename.isEmpty()) {
                textSeen = true;
                if (part.hasText) {
                    EXPECT_EQ(QString(h.Message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                              QString(part.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
                }
                continue;
            }
            // A multipart leaf is one Python could not take apart; a message part is kept whole.
            if (part.data.isEmpty() || part.type.startsWith(u"text/plain") || part.type.startsWith(u"message/")
                || part.type.startsWith(u"multipart/"))
                continue;
            const bool kept = std::any_of(h.attFiles.cbegin(), h.attFiles.cend(),
                                          [&](const AttachFile &a) { return a.fData == part.data; });
            EXPECT_TRUE(kept) << part.type.toStdString() << " " << part.filename.toStdString();
        }
    }
}

// Python's letter whose inner multiparts reuse their parent's boundary: the first delimiter line
// of a reused boundary belongs to the parent, so the nested part is empty and what stands after
// the parent's closing line is its epilogue. Parts are judged by their Content-ID, in order.
TEST(MimeCorpus, PartsUnderTheirParentsBoundary)
{
    const QString file = QStringLiteral("/usr/lib/python3.11/test/test_email/data/msg_39.txt");
    if (!QFileInfo::exists(file))
        GTEST_SKIP() << "libpython3.11-testsuite is not installed";
    const QByteArray raw = TestEnv::readFile(file);
    const MimeJudge::Letter py = MimeJudge::read(raw);
    ASSERT_TRUE(py.ok) << py.error.toStdString();
    const mailHeader h = parse(raw);
    QStringList pyIds, ours;
    QString pyText;
    for (const MimeJudge::Part &part : py.parts) {
        if (part.type == u"text/plain" && pyText.isEmpty())
            pyText = part.text;
        else if (!part.type.startsWith(u"multipart/"))
            pyIds << part.cid;
    }
    for (const AttachFile &a : h.attFiles) {
        ours.prepend(a.Content_ID);
        EXPECT_EQ(a.fData, "XXX") << a.Content_ID.toStdString();
    }
    ASSERT_EQ(pyIds.size(), 2);
    EXPECT_EQ(ours, pyIds);
    EXPECT_EQ(QString(h.Message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), pyText);
}

TEST(MimeParser, HeaderFieldRules)
{
    struct Row {
        const char *name;
        QByteArray text;
        QString mailHeader::*field;
        QString expected;
    } rows[] = {
        {"name in capitals", "SUBJECT: a\r\n\r\nb", &mailHeader::subject, "a"},
        {"prefix of a known name is ignored", "Subject-Extra: x\r\nSubject: y\r\n\r\n", &mailHeader::subject, "y"},
        {"upper of two To stays", "To: first@x\r\nTo: second@x\r\n\r\n", &mailHeader::to, "first@x"},
        {"two folded lines keep one blank", "Subject: Hello\r\n world\r\n\r\n", &mailHeader::subject, "Hello world"},
        {"three folded lines keep their blanks", "Subject: a\r\n b\r\n c\r\n\r\n", &mailHeader::subject, "a b c"},
        // Unfolding takes out the line break only.
        {"tab fold keeps its tab", "Subject: a\r\n\tb\r\n\r\n", &mailHeader::subject, "a\tb"},
        {"fold keeps both blanks", "Subject: a\r\n  b\r\n\r\n", &mailHeader::subject, "a  b"},
        {"tabs at the ends go", "Subject:\t a \t\r\n\r\n", &mailHeader::subject, "a"},
        {"tab-folded parameters", "Content-Type: text/plain;\r\n\tcharset=koi8-r\r\n\r\n", &mailHeader::msgCodePage, "koi8-r"},
        {"folded line with colons", "To: x@y,\r\n Name: Q <q@y>\r\nSubject: s\r\n\r\n", &mailHeader::to, "x@y, Name: Q <q@y>"},
        {"leading line feed", "\nSubject: s\n\nbody", &mailHeader::subject, "s"},
        {"mbox From line among the fields", "From a@b Mon Dec 28 12:00:00 2026\r\nSubject: s\r\nFrom x y\r\n\r\n",
         &mailHeader::subject, "s"},
        {"no blank line before the body", "Subject: s\r\nthe body begins here\r\nTo: not@a.field\r\n",
         &mailHeader::to, ""},
        {"content id keeps brackets", "Content-ID: <a@b>\r\n\r\n", &mailHeader::Content_ID, "<a@b>"},
        {"disposition type only", "Content-Disposition: inline; filename=x\r\n\r\n", &mailHeader::Content_Disposition, "inline"},
        {"charset after other params", "Content-Type: text/plain; format=flowed; charset=koi8-r; delsp=yes\r\n\r\n", &mailHeader::msgCodePage, "koi8-r"},
        {"quoted charset", "Content-Type: text/plain; charset=\"KOI8-R\"\r\n\r\n", &mailHeader::msgCodePage, "KOI8-R"},
    };
    for (const Row &r : rows) {
        const mailHeader h = parse(r.text);
        EXPECT_EQ(h.*(r.field), r.expected) << r.name;
    }
}

TEST(MimeParser, BodyDecodingByTypeAndEncoding)
{
    // The encoding field above the type field decodes as well; BASE64 in capitals too.
    mailHeader a = parse("Content-Transfer-Encoding: BASE64\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n0J/RgNC40LLQtdGC\r\n");
    EXPECT_EQ(a.Message, QStringLiteral("Привет"));
    EXPECT_EQ(a.msgBody, "0J/RgNC40LLQtdGC\r\n");
    // A blank between subtype and ";" is allowed.
    mailHeader b = parse("Content-Type: text/plain ; charset=koi8-r\r\n\r\n\xf0\xd2\xc9\xd7\xc5\xd4");
    EXPECT_EQ(b.Message, QStringLiteral("Привет"));
    // A single-part HTML letter: the page in attFiles, Message empty.
    mailHeader c = parse("Content-Type: text/html\r\n\r\n<p>x</p>");
    EXPECT_TRUE(c.Message.isEmpty());
    ASSERT_EQ(c.attFiles.size(), 1);
    EXPECT_EQ(c.attFiles[0].fData, "<p>x</p>");
    // A named plain-text part is an attachment whose text is in windows-1251, whatever its
    // charset; a text with characters that page lacks stays whole, in UTF-8.
    struct Named {
        const char *charset;
        QByteArray sent, kept;
    } named[] = {
        {"utf-8", "\xd0\xaf", "\xdf"},
        {"koi8-r", "\xf0\xd2\xc9\xd7\xc5\xd4", "\xcf\xf0\xe8\xe2\xe5\xf2"},
        {"windows-1251", "\xcf\x98", "\xcf\x98"},
        {"iso-8859-5", "\xbf", "\xcf"},
        {"utf-8", "\xe6\x97\xa5 \xd0\xaf", "\xe6\x97\xa5 \xd0\xaf"},
    };
    for (const Named &n : named) {
        const mailHeader d = parse("Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain; charset="
                                   + QByteArray(n.charset) + "; name=\"a.txt\"\r\n\r\n" + n.sent + "\r\n--b--\r\n");
        ASSERT_EQ(d.attFiles.size(), 1) << n.charset;
        EXPECT_EQ(d.attFiles[0].ftype, QStringLiteral("text"));
        EXPECT_EQ(d.attFiles[0].fsubtype, QStringLiteral("plain"));
        EXPECT_EQ(d.attFiles[0].fname, QStringLiteral("a.txt"));
        EXPECT_EQ(d.attFiles[0].fData, n.kept) << n.charset;
        EXPECT_TRUE(d.Message.isEmpty());
    }
    // A text without a blank line is all header; one without a colon leaves only msgBody.
    EXPECT_EQ(parse("Subject: only").subject, QStringLiteral("only"));
    mailHeader e = parse("no fields here\r\n\r\nbody");
    EXPECT_TRUE(e.Message.isEmpty());
    EXPECT_EQ(e.msgBody, "body");
    EXPECT_EQ(PerivoMime::GetUboundAttFiles(mailHeader()), 0);
}

TEST(MimeParser, TheBodyOfALetterIsItsOwn)
{
    // The body shares the letter's storage and stays what it was when the letter changes or goes.
    auto letter = std::make_unique<QByteArray>("Subject: s\r\n\r\nthe body");
    mailHeader h;
    PerivoMime::GetSubItems(*letter, h);
    EXPECT_EQ(h.msgBody, "the body");
    EXPECT_EQ(h.msgBody.constData()[h.msgBody.size()], '\0');
    (*letter)[letter->size() - 1] = 'X';
    EXPECT_EQ(h.msgBody, "the body");
    letter.reset();
    h.msgBody += " and more";
    EXPECT_EQ(h.msgBody, "the body and more");
    // A body that ends before the letter does (the POP3 end line) is a copy of its own.
    const QByteArray pop = "Subject: s\r\n\r\nbody\r\n.\r\n";
    mailHeader p;
    PerivoMime::GetSubItems(pop, p);
    EXPECT_EQ(p.msgBody, "body\r\n");
    EXPECT_EQ(p.msgBody.constData()[p.msgBody.size()], '\0');
}

TEST(MimeParser, TypesOfPartsThatDoNotSayTheirs)
{
    // A part without header lines is text/plain (RFC 2046), so is one whose lines hold no field.
    for (const QByteArray &part : {QByteArray("\r\nno header\r\n"), QByteArray("\nno header\r\n"),
                                  QByteArray("no header\r\n")}) {
        const mailHeader h = parse("Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n" + part + "\r\n--b--\r\n");
        EXPECT_EQ(h.Message, QStringLiteral("no header\r\n")) << part.toStdString();
        EXPECT_TRUE(h.attFiles.isEmpty());
    }
    // A part with a name in its disposition only is a named text.
    const mailHeader n = parse("Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
                               "Content-Disposition: attachment; filename=\"n.txt\"\r\n\r\nnotes\r\n--b--\r\n");
    ASSERT_EQ(n.attFiles.size(), 1);
    EXPECT_EQ(n.attFiles[0].fname, QStringLiteral("n.txt"));
    EXPECT_EQ(n.attFiles[0].fData, "notes");
    EXPECT_EQ(n.attFiles[0].ContentDisposition, QStringLiteral("attachment"));
    // The parts of a digest are messages unless they say otherwise.
    const mailHeader d = parse("Content-Type: multipart/digest; boundary=d\r\n\r\n--d\r\n\r\nFrom: a@b\r\nSubject: one\r\n\r\nfirst\r\n"
                               "--d\r\nContent-Type: text/plain\r\n\r\nsaid plain\r\n--d--\r\n");
    EXPECT_EQ(d.Message, QStringLiteral("said plain"));
    ASSERT_EQ(d.attFiles.size(), 1);
    EXPECT_EQ(d.attFiles[0].ftype, QStringLiteral("message"));
    EXPECT_EQ(d.attFiles[0].fsubtype, QStringLiteral("rfc822"));
    EXPECT_EQ(d.attFiles[0].fData, "From: a@b\r\nSubject: one\r\n\r\nfirst");
    // "text" without a subtype is plain text, in a letter and in a part.
    const mailHeader t = parse("Content-Type: text; charset=koi8-r\r\n\r\n\xf0\xd2\xc9\xd7\xc5\xd4");
    EXPECT_EQ(t.Message, QStringLiteral("Привет"));
    EXPECT_EQ(t.Content_subtype, QStringLiteral("plain"));
    EXPECT_TRUE(t.attFiles.isEmpty());
    const mailHeader tp = parse("Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: TEXT\r\n\r\nx\r\n--b--\r\n");
    EXPECT_EQ(tp.Message, QStringLiteral("x"));
    EXPECT_TRUE(tp.attFiles.isEmpty());
}

TEST(MimeParser, EveryTextOfTheLetterIsKept)
{
    // The first text is the letter's; the others are kept as parts, in the parser's reverse
    // order among the other parts, in windows-1251.
    const mailHeader h = parse("Content-Type: multipart/mixed; boundary=b\r\n\r\n"
                               "--b\r\nContent-Type: multipart/alternative; boundary=a\r\n\r\n"
                               "--a\r\nContent-Type: text/plain\r\n\r\nfirst\r\n"
                               "--a\r\nContent-Type: text/html\r\n\r\n<p>first</p>\r\n--a--\r\n"
                               "--b\r\nContent-Type: image/gif; name=p.gif\r\n\r\nGIF\r\n"
                               "--b\r\nContent-Type: text/plain; charset=koi8-r\r\n\r\n\xf0\xd2\xc9\xd7\xc5\xd4\r\n"
                               "--b\r\n\r\nlast\r\n--b--\r\n");
    EXPECT_EQ(h.Message, QStringLiteral("first"));
    ASSERT_EQ(h.attFiles.size(), 4);
    EXPECT_EQ(h.attFiles[0].fData, "last");
    EXPECT_EQ(h.attFiles[0].fsubtype, QStringLiteral("plain"));
    EXPECT_EQ(h.attFiles[1].fData, "\xcf\xf0\xe8\xe2\xe5\xf2");
    EXPECT_EQ(h.attFiles[1].ftype, QStringLiteral("text"));
    EXPECT_EQ(h.attFiles[2].fname, QStringLiteral("p.gif"));
    EXPECT_EQ(h.attFiles[3].fsubtype, QStringLiteral("html"));
    // An inner text of a later part that is no longer the letter's is kept too.
    const mailHeader g = parse("Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\nfirst\r\n"
                               "--b\r\nContent-Type: multipart/alternative; boundary=a\r\n\r\n"
                               "--a\r\nContent-Type: text/plain\r\n\r\nsecond\r\n--a--\r\n--b--\r\n");
    EXPECT_EQ(g.Message, QStringLiteral("first"));
    ASSERT_EQ(g.attFiles.size(), 1);
    EXPECT_EQ(g.attFiles[0].fData, "second");
}

TEST(MimeParser, ALongerBoundaryIsNoDelimiter)
{
    const mailHeader h = parse("Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
                               "Content-Type: multipart/alternative; boundary=b--in\r\n\r\n"
                               "--b--in\r\nContent-Type: text/plain\r\n\r\ntext\r\n"
                               "--b--in\r\nContent-Type: text/html\r\n\r\n<p>text</p>\r\n--b--in--\r\n"
                               "--b \t\r\nContent-Type: image/gif\r\n\r\nGIF\r\n--b--\r\n");
    EXPECT_EQ(h.Message, QStringLiteral("text"));
    ASSERT_EQ(h.attFiles.size(), 2);
    EXPECT_EQ(h.attFiles[0].fData, "GIF");  // after a delimiter with blanks before its line end
    EXPECT_EQ(h.attFiles[1].fData, "<p>text</p>");
}

TEST(MimeParser, DeepNestingKeepsTheInnerPartsWhole)
{
    QByteArray text;
    for (int i = 0; i < 500; ++i)
        text += "Content-Type: multipart/mixed; boundary=b" + QByteArray::number(i) + "\r\n\r\n--b" + QByteArray::number(i) + "\r\n";
    text += "Content-Type: text/plain\r\n\r\ndeep\r\n";
    mailHeader h;
    PerivoMime::GetSubItems(text, h);  // returns; no stack exhaustion
    // Below the depth the parser takes apart, the rest is one part: a message that reads
    // again the same way, down to the innermost text.
    int rounds = 0;
    while (h.Message.isEmpty() && rounds < 20) {
        ASSERT_EQ(h.attFiles.size(), 1) << rounds;
        const AttachFile kept = h.attFiles[0];
        EXPECT_EQ(kept.ftype, QStringLiteral("message"));
        EXPECT_EQ(kept.fsubtype, QStringLiteral("rfc822"));
        EXPECT_TRUE(kept.fData.startsWith("Content-Type: multipart/mixed; boundary=b"));
        EXPECT_TRUE(kept.fData.endsWith("deep\r\n"));
        h = mailHeader();
        PerivoMime::GetSubItems(kept.fData, h);
        ++rounds;
    }
    EXPECT_GT(rounds, 1);
    EXPECT_EQ(h.Message, QStringLiteral("deep\r\n"));
}

TEST(MimeParser, HeaderParams)
{
    EXPECT_EQ(PerivoMime::GetHeaderParam("text/plain; name=\"a;b.txt\"", "name"), QStringLiteral("a;b.txt"));
    EXPECT_EQ(PerivoMime::GetHeaderParam("attachment; filename=\"x.pdf\"", "name"), QString());
    EXPECT_EQ(PerivoMime::GetHeaderParam("image/gif; name=\"=?koi8-r?B?8NLJ18XU?=.gif\"", "name"), QStringLiteral("Привет.gif"));
    EXPECT_EQ(PerivoMime::GetHeaderParam("multipart/mixed boundary=\"zz\"", "boundary"), QStringLiteral("zz"));
    QString t, s;
    EXPECT_EQ(PerivoMime::ParseContentType("text/plain; charset=x", t, s), QStringLiteral("text/plain"));
    EXPECT_EQ(PerivoMime::ParseContentType("text", t, s), QStringLiteral("text"));
    EXPECT_EQ(PerivoMime::ParseContentType("text;x", t, s), QStringLiteral("text"));
    EXPECT_TRUE(s.isEmpty());
}

TEST(MimeParser, MSplit)
{
    EXPECT_EQ(PerivoMime::mSplit("a\nb", "\n"), QStringList({"a\n", "b"}));
    EXPECT_EQ(PerivoMime::mSplit("a\n", "\n"), QStringList({"a\n", ""}));
    EXPECT_EQ(PerivoMime::mSplit("aXbxc", "x"), QStringList({"aX", "bx", "c"}));
    EXPECT_EQ(PerivoMime::mSplit("abc", ","), QStringList({"abc"}));
}

// Small letters in the forms other mailers write, each read by our parser as Python's email
// package reads it: the subject, the sender, and the files with their names.
TEST(MimeCorpus, OtherMailersReadAlike)
{
    const struct {
        const char *name;
        QByteArray letter;
    } cases[] = {
        // The name ends at its closing quote, whatever parameters follow, folded or not; the
        // disposition's filename is the file's name.
        {"name followed by parameters",
         "From: a@example.org\r\nSubject: x\r\nContent-Type: multipart/mixed; boundary=\"BB\"\r\n\r\n"
         "--BB\r\nContent-Type: text/plain\r\n\r\ntext\r\n"
         "--BB\r\nContent-Type: application/riscos; name=\"clock.bmp,69c\"; type=BMP;\r\n\tload=&fff69c4b; exec=&355dd4d1\r\n"
         "Content-Disposition: attachment; filename=\"clock.bmp\"\r\nContent-Transfer-Encoding: base64\r\n\r\nQUJD\r\n"
         "--BB\r\nContent-Type: image/gif; name=\"dot.gif\"; x-mac-type=\"47494666\"\r\nContent-Transfer-Encoding: base64\r\n\r\nR0lG\r\n"
         "--BB--\r\n"},
        // A Q word right after a colon, and a B word inside a comment.
        {"words without a blank before them",
         "From: a@example.org\r\nSubject: Re:=?utf-8?Q?=D0=9F=D1=80=D0=B8?= and (=?utf-8?B?0J/RgNC40LLQtdGC?=)\r\n\r\nx\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const MimeJudge::Letter py = MimeJudge::read(c.letter);
        ASSERT_TRUE(py.ok) << py.error.toStdString();
        const mailHeader h = parse(c.letter);
        EXPECT_EQ(h.subject, py.subject);
        EXPECT_EQ(h.from, py.from);
        QList<QPair<QString, QByteArray>> pyFiles, ours;
        for (const MimeJudge::Part &part : py.parts)
            if (!part.filename.isEmpty())
                pyFiles << qMakePair(part.filename, part.data);
        for (const AttachFile &a : h.attFiles)
            ours.prepend(qMakePair(a.fname, a.fData));
        EXPECT_EQ(ours, pyFiles);
    }
}

// An encoded word whose decoded text is itself an encoded word (a mailer that encoded the
// subject it was handed once more) reads as the inner text.
TEST(MimeParser, AnEncodedWordInsideAnEncodedWordIsDecoded)
{
    const mailHeader h = parse("Subject: =?utf-8?Q?Re:_=3D=3Futf-8=3FB=3F0J/RgNC40LLQtdGC=3F=3D?=\r\n\r\nx\r\n");
    EXPECT_EQ(h.subject, QStringLiteral("Re: Привет"));
    // Text that only looks like the start of a word stays as it is.
    EXPECT_EQ(parse("Subject: =?utf-8?Q?a_=3D=3F_b?=\r\n\r\n").subject, QStringLiteral("a =? b"));
}

// A multipart whose first delimiter line is missing: the part that stands before the first
// delimiter is read as a part when it begins with its own header fields, a preamble is not.
TEST(MimeParser, AMissingFirstDelimiterLosesNoPart)
{
    const mailHeader h = parse("Content-Type: multipart/mixed; boundary=\"BB\"\r\n\r\n"
                               "Content-Type: text/plain; charset=utf-8\r\n\r\nпервая часть\r\n"
                               "--BB\r\nContent-Type: application/octet-stream; name=\"a.bin\"\r\n"
                               "Content-Transfer-Encoding: base64\r\n\r\nQUJD\r\n--BB--\r\n");
    EXPECT_EQ(h.Message, QStringLiteral("первая часть"));
    ASSERT_EQ(h.attFiles.size(), 1);
    EXPECT_EQ(h.attFiles[0].fname, QStringLiteral("a.bin"));
    EXPECT_EQ(h.attFiles[0].fData, "ABC");

    const mailHeader p = parse("Content-Type: multipart/mixed; boundary=\"BB\"\r\n\r\n"
                               "This is a multi-part message in MIME format.\r\n"
                               "--BB\r\nContent-Type: text/plain\r\n\r\ntext\r\n--BB--\r\n");
    EXPECT_EQ(p.Message, QStringLiteral("text"));
    EXPECT_TRUE(p.attFiles.isEmpty());
}
