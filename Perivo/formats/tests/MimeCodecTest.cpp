// Base64, quoted-printable, encoded words, line splitting, charset names and the mailer text.

#include "Perivo/formats/PerivoMime.h"
#include "Platform/Core/VbError.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <gtest/gtest.h>

TEST(Base64, EncodeDecodeRules)
{
    EXPECT_EQ(PerivoMime::AsciiToBase64("abc"), "YWJj");
    EXPECT_EQ(PerivoMime::AsciiToBase64("ab"), "YWI=");
    EXPECT_EQ(PerivoMime::AsciiToBase64("a"), "YQ==");
    EXPECT_EQ(PerivoMime::AsciiToBase64(""), "");
    EXPECT_EQ(PerivoMime::AsciiToBase64(QStringLiteral("Тест")), "0uXx8g==");
    EXPECT_EQ(PerivoMime::Base64ToAscii("YWJj\r\n"), "abc");
    EXPECT_EQ(PerivoMime::Base64ToAscii("YWJjZA"), "abcd");
    EXPECT_EQ(PerivoMime::Base64ToAscii("YQ=="), "a");
    EXPECT_EQ(PerivoMime::Base64ToAscii("YQ"), "YQ");
    EXPECT_EQ(PerivoMime::Base64ToAscii("YW\tJ j\nZ\r\nA=="), "abcd");
    for (int n : {0, 1, 2, 3, 4})
        EXPECT_EQ(PerivoMime::CalcBase64strSize(n), n == 0 ? 0 : n < 4 ? 4 : 8);
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    EXPECT_EQ(PerivoMime::base64Decode(PerivoMime::base64Encode(all)), all);
    EXPECT_EQ(PerivoMime::base64Encode(all), all.toBase64());
    // Text carried one character per byte survives the trip, the undefined byte 0x98 included.
    const QString text = MailCodePage::fromAnsi(all);
    EXPECT_EQ(PerivoMime::Base64ToAscii(PerivoMime::AsciiToBase64(text)), text);
}

// RFC 2045 6.8, as Python's email package reads it: what is not of the alphabet is skipped,
// the padding that completes a group ends the data, and every whole byte is kept.
TEST(Base64, DecodesWhatIsThereAndStopsAtThePadding)
{
    const struct {
        QByteArray in, out;
    } rows[] = {
        {"YWJjZGU", "abcde"},            // no padding: the last two bytes stay
        {"YWJjZ", "abc"},                // six bits left: no whole byte
        {"YWI=ZGVm", "ab"},              // text after the padding is no data
        {"YQ=\r\n=\r\nZm9v", "a"},      // padding split over lines
        {"Y.W-J\x01j*", "abc"},          // characters outside the alphabet
        {"=YWJj", "abc"},                // a pad where no group stands is skipped
        {"YWJj\r\n-- \r\nfooter", "abc~\x8a-z"},  // no padding: the footer's letters count
    };
    for (const auto &r : rows)
        EXPECT_EQ(PerivoMime::base64Decode(r.in), r.out) << r.in.toStdString();
}

TEST(Base64, DecodesLinesOfEveryLengthAndSpacing)
{
    // Groups of four decode at once where they can and by the character where a line break,
    // a blank or the padding stands among them: both ways give the same bytes.
    QRandomGenerator g(11);
    for (int size = 0; size < 200; ++size) {
        QByteArray data(size, Qt::Uninitialized);
        for (char &c : data)
            c = char(g.bounded(256));
        QByteArray text;
        const QByteArray b64 = data.toBase64();
        const int line = 1 + g.bounded(80);
        for (qsizetype i = 0; i < b64.size(); i += line) {
            text += b64.mid(i, line);
            text += g.bounded(2) ? "\r\n" : (g.bounded(2) ? " " : "\t");
        }
        if (b64.size() >= 4) {
            EXPECT_EQ(PerivoMime::base64Decode(text), data) << size << " " << text.toStdString();
        }
    }
}

TEST(EncodedWords, Decoding)
{
    struct Row {
        QString in, out;
    } rows[] = {
        {"plain value", "plain value"},
        {"=?koi8-r?B?8NLJ18XU?=", "Привет"},
        {"=?KOI8-R?b?8NLJ18XU?=", "Привет"},
        {"=?windows-1251?Q?=CF=F0=E8=E2=E5=F2_=EC=E8=F0?=", "Привет мир"},
        {"=?iso-8859-1?B?z/Do4uXy?=", "Ïðèâåò"},
        {"=?windows-1252?Q?Ren=E9e_=80?=", "Renée €"},
        {"=?x-unknown?B?z/Do4uXy?=", "Привет"},  // a charset nobody knows keeps its bytes
        {"=?utf-8?B?0J/RgNC40LLQtdGC?=", "Привет"},
        {"=?dos-866?B?j+CooqXiIA==?=", "Привет "},
        {"Re: =?koi8-r?B?8NLJ18XU?=", "Re: Привет"},
        {"=?koi8-r?B?8NLJ18XU?= =?koi8-r?B?8NLJ18XU?=", "ПриветПривет"},
        {"a =?utf-8?Q?\?= b", "a  b"},
        // Text that is no whole encoded word stays as written, and a word after it is decoded.
        {"=?koi8-r?B?8NLJ18XU", "=?koi8-r?B?8NLJ18XU"},
        {"x =?koi8-r?", "x =?koi8-r?"},
        {"x =? no more", "x =? no more"},
        {"=?koi8-r?B?", "=?koi8-r?B?"},
        {"=?koi8-r?X?8NLJ18XU?=", "=?koi8-r?X?8NLJ18XU?="},
        {"=??B?8NLJ18XU?=", "=??B?8NLJ18XU?="},
        {"a =?no charset? here ?= b", "a =?no charset? here ?= b"},
        {"=?broken =?koi8-r?B?8NLJ18XU?=", "=?broken Привет"},
        {"=?koi8-r?B?8NLJ18XU?= =?koi8-r?B?8NLJ", "Привет =?koi8-r?B?8NLJ"},
        {"=?utf-8?B?PT91dGYtOD9CP1FRPT0/PQ==?=", "=?utf-8?B?QQ==?="},  // decoded text is not decoded again
    };
    for (const Row &r : rows)
        EXPECT_EQ(PerivoMime::DecodeEncodedWords(r.in), r.out) << r.in.toStdString();
}

TEST(EncodedWords, AValueOfManyOpeningsReadsInOnePass)
{
    // Each "=?" looks for its "?=" once at most: 100,000 openings without one take no time.
    const QString openings = QStringLiteral("=?a?B?x ").repeated(100000);
    QElapsedTimer t;
    t.start();
    const QString decoded = PerivoMime::DecodeEncodedWords(QStringLiteral("=?koi8-r?B?8NLJ18XU?= ") + openings);
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(decoded, QStringLiteral("Привет ") + openings);
}

TEST(EncodedWords, WritingFoldsLongValues)
{
    EXPECT_EQ(PerivoMime::CreateStrField("Subject", QStringLiteral("Тест")), "Subject: =?windows-1251?B?0uXx8g==?=");
    const QString longValue(200, QChar(0x0436));
    const QString field = PerivoMime::CreateStrField("Subject", longValue);
    int words = 0;
    for (const QString &line : field.split("\r\n")) {
        const QString word = line.trimmed().startsWith("Subject: ") ? line.mid(9) : line.trimmed();
        EXPECT_LE(word.size(), 75);
        ++words;
    }
    EXPECT_GT(words, 1);
    EXPECT_EQ(PerivoMime::DecodeEncodedWords(field.mid(9).replace("\r\n", "")), longValue);
    EXPECT_TRUE(PerivoMime::CodeMailer(PerivoMime::GetMailer()).startsWith("X-Mailer: =?windows-1251?B?"));
    EXPECT_TRUE(PerivoMime::GetMailer().startsWith(QStringLiteral("Email для Товрель v.")));
    EXPECT_EQ(PerivoMime::EncodePhrase("Ivan"), "\"Ivan\"");
    EXPECT_EQ(PerivoMime::EncodeAddressList("a@b,  \"Иван\" <i@b>, "), "a@b,\r\n =?windows-1251?B?yOLg7Q==?= <i@b>");
}

TEST(SplitMsg, Lines)
{
    EXPECT_EQ(PerivoMime::SplitMsg(QString(71, 'a')), QString(71, 'a'));
    EXPECT_EQ(PerivoMime::SplitMsg(QString(72, 'a')), QString(72, 'a') + "\n");
    EXPECT_EQ(PerivoMime::SplitMsg(QString(145, 'a')), QString(72, 'a') + "\n" + QString(72, 'a') + "\na");
    EXPECT_EQ(PerivoMime::SplitMsg(QStringLiteral("abcdefghijk"), QStringLiteral("|"), 3, 5), "abcde|fgh|ijk|");
    EXPECT_EQ(PerivoMime::SplitMsg(QStringLiteral("abcdefghi"), QStringLiteral("|"), 3, 5), "abcde|fgh|i");
    EXPECT_EQ(PerivoMime::SplitMsg(QStringLiteral("ab"), QStringLiteral("|"), 3, 0), "|ab");
    EXPECT_EQ(PerivoMime::SplitMsg(QString(144, 'a'), "\r\n").split("\r\n").first().size(), 72);
    EXPECT_EQ(PerivoMime::SplitMsg(QString(), QStringLiteral("|")), "");
}

TEST(QuotedPrintable, DecodeEncode)
{
    EXPECT_EQ(PerivoMime::Decode_quoted_printable(QByteArrayView("ab=\r\ncd=\nef")), "abcdef");
    EXPECT_EQ(PerivoMime::Decode_quoted_printable(QByteArrayView("last=\r\n")), "last");
    EXPECT_EQ(PerivoMime::Decode_quoted_printable(QByteArrayView("end=")), "end=");
    EXPECT_EQ(PerivoMime::Decode_quoted_printable(QByteArrayView("=3D41")), "=41");
    EXPECT_EQ(PerivoMime::Decode_quoted_printable(QByteArrayView("=cf=CF")), "\xcf\xcf");
    EXPECT_EQ(PerivoMime::Decode_quoted_printable(QByteArrayView("a=b c=ZZ")), "a=b c=ZZ");  // not escapes: kept
    EXPECT_EQ(PerivoMime::Decode_quoted_printable(QByteArrayView("line1\r\nline2")), "line1\r\nline2");
    const QString text = QStringLiteral("Привет = мир\r\n\t~");
    EXPECT_EQ(PerivoMime::Decode_quoted_printable(PerivoMime::Code_quoted_printable(text)), text);
    EXPECT_EQ(PerivoMime::Code_quoted_printable("a b=\r\n"), "a=20b=3D=0D=0A");
    EXPECT_EQ(PerivoMime::Code_quoted_printable(""), "");
}

TEST(CharsetNames, Table)
{
    EXPECT_EQ(PerivoMime::GetCPfromStr("KOI8-R"), MailCodePage::Koi);
    EXPECT_EQ(PerivoMime::GetCPfromStr("Windows-1251"), MailCodePage::Win);
    EXPECT_EQ(PerivoMime::GetCPfromStr("windiws-1251"), MailCodePage::Win);
    for (const char *dos : {"dos-866", "ibm866", "cp866", "866", "IBM866"})
        EXPECT_EQ(PerivoMime::GetCPfromStr(dos), MailCodePage::Dos) << dos;
    EXPECT_EQ(PerivoMime::GetCPfromStr("latin1"), MailCodePage::NoCode);
    for (int cp = 1; cp <= 5; ++cp)
        EXPECT_EQ(PerivoMime::GetCPfromStr(PerivoMime::GetStrFromCPcode(cp)), cp);
    EXPECT_EQ(PerivoMime::GetStrFromCPcode(0), "");
}

TEST(CharsetNames, GetCP_CM)
{
    QString cp, method, rest, start;
    PerivoMime::GetCP_CM("plain", cp, method, rest, &start);
    EXPECT_EQ(rest, "plain");
    EXPECT_TRUE(cp.isEmpty());
    PerivoMime::GetCP_CM("Re: =?koi8-r?B?8NLJ18XU?= x", cp, method, rest, &start);
    EXPECT_EQ(start, "Re: ");
    EXPECT_EQ(cp, "koi8-r");
    EXPECT_EQ(method, "B");
    EXPECT_EQ(rest, "8NLJ18XU?= x");
    EXPECT_THROW(PerivoMime::GetCP_CM("a =? b", cp, method, rest, &start), Vb::VbError);
}

TEST(CodePages, EveryPageRoundTripsItsBytes)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    for (auto code : {MailCodePage::Win, MailCodePage::Dos, MailCodePage::Koi, MailCodePage::Iso})
        EXPECT_EQ(MailCodePage::encode(MailCodePage::decode(all, code), code), all) << int(code);
    EXPECT_EQ(MailCodePage::encode(QStringLiteral("Ωж"), MailCodePage::Win), "?\xe6");
}
