// The text of a reply: subject counting, initials, quoting, greeting and date line.

#include "Perivo/formats/DateTime.h"
#include "Perivo/formats/PerivoReply.h"

#include <gtest/gtest.h>

TEST(Reply, Subjects)
{
    // The counter is looked for anywhere in the subject, in either case, and what stands before it
    // is dropped. "Re:" counts as one and gives Re[2]; brackets without a number count as nought
    // and give Re[1]; a bracket that is not closed is no counter, so the whole subject gets a
    // plain "Re: ".
    struct Row {
        const char *in, *out;
    } rows[] = {{"Hello", "Re: Hello"},        {"", "Re: "},
                {"Re: Hello", "Re[2]: Hello"}, {"RE: Hello", "Re[2]: Hello"},
                {"Fwd: Re: Hello", "Re[2]: Hello"}, {"Re[2]: Hello", "Re[3]: Hello"},
                {"re[9] Hello", "Re[10]: Hello"},   {"Re[]: Hello", "Re[1]: Hello"},
                {"Re[x]: Hello", "Re[1]: Hello"},   {"[list] Re[4]: Hello", "Re[5]: Hello"},
                {"Re[2 Hello", "Re: Re[2 Hello"},   {"Are: you", "Re[2]: you"}};
    for (const Row &r : rows)
        EXPECT_EQ(PerivoReply::GetReplySubject(QString::fromUtf8(r.in)), QString::fromUtf8(r.out)) << r.in;
}

TEST(Reply, InitialsAndQuoting)
{
    // Up to three words give their first letter; a single word gives its first three characters,
    // and so does an address without a name.
    struct Row {
        const char *from, *initials;
    } rows[] = {{"Alpha Beta <a@b.c>", "A B"},
                {"Alpha Beta Gamma Delta <a@b.c>", "A B G"},
                {"\"Alpha Beta\" <a@b.c>", "A B"},
                {"Alpha <a@b.c>", "Alp"},
                {"<a@b.c>", "<a@"},
                {"", ""}};
    for (const Row &r : rows)
        EXPECT_EQ(PerivoReply::GetInitials(r.from), r.initials) << r.from;
    // The prefix goes before the text and after each CR LF, so a lone LF starts no quoted line and
    // an empty text still gives ">".
    EXPECT_EQ(PerivoReply::InsertQuoting("A B", "one\r\ntwo"), "A B>one\r\nA B>two");
    EXPECT_EQ(PerivoReply::InsertQuoting("", ""), ">");
    EXPECT_EQ(PerivoReply::InsertQuoting("X", "a\nb"), "X>a\nb");
    // b stands fifth, counted from 1, once the two leading blanks are gone; 0 says that no further
    // word follows.
    EXPECT_EQ(PerivoReply::GetWordStartPosition(1, "  a   b "), 5);
    EXPECT_EQ(PerivoReply::GetWordStartPosition(1, "ab"), 0);
    EXPECT_TRUE(PerivoReply::InsBlkQuote().startsWith("<BLOCKQUOTE Style = \"BORDER-left: #000000 2px solid; "));
}

TEST(Reply, RecipientGreetingAndDateLine)
{
    EXPECT_EQ(PerivoReply::GetReplyRecipient(" \"Иван\" <i@x.ru> "), QStringLiteral("\"Иван\"<i@x.ru>"));
    EXPECT_EQ(PerivoReply::GetReplyRecipient("i@x.ru"), "i@x.ru");
    EXPECT_EQ(PerivoReply::GetReplyRecipient("\"Иван\r\nBcc: e@x.ru\" <i@x.ru>"), QStringLiteral("\"Иван Bcc: e@x.ru\"<i@x.ru>"));
    EXPECT_EQ(PerivoReply::GetReplyRecipient(""), "");
    DateTime::setZoneRecord(DateTime::ZoneRecord{});  // a zone at GMT
    const QString text = PerivoReply::BuildReplyText(QStringLiteral("Иван Петров <i@x.ru>"),
                                                     QDateTime(QDate(2006, 1, 2), QTime(10, 0), Qt::UTC),
                                                     QStringLiteral("строка 1\r\nстрока 2"));
    EXPECT_EQ(text, QStringLiteral("Здравствуйте, Иван Петров!\r\nВы написали 02.01.2006 10:00:00  :\r\n\r\n"
                                   "И П>строка 1\r\nИ П>строка 2\r\n\r\n"));
    // Without a sender the greeting drops the name and its comma, and without a date the line
    // shows 01.01.1980 with no time.
    const QString none = PerivoReply::BuildReplyText("", std::nullopt, "");
    EXPECT_EQ(none, QStringLiteral("Здравствуйте!\r\nВы написали 01.01.1980  :\r\n\r\n>\r\n\r\n"));
    // The zone record outlives this test, so it is cleared here for those that run later.
    DateTime::setZoneRecord(std::nullopt);
}

TEST(Reply, HtmlLettersAreQuotedFromTheTextTheyShow)
{
    // Both number references are Я, as hexadecimal 42F is 1071. An unknown entity and a lone "<"
    // stay as text, source line breaks count as blanks except inside pre, and the cells of a row
    // are joined by a blank.
    struct Row {
        const char *html, *text;
    } rows[] = {
        {"<html><head><title>T</title><style>p{color:red}</style></head><body><p>Один</p><p>Два</p></body></html>",
         "Один\r\nДва"},
        {"a<br>b<BR/>\n<br>c", "a\r\nb\r\n\r\nc"},
        {"<div>  many \n  blanks\t here </div>", "many blanks here"},
        {"&lt;b&gt; &amp;&nbsp;&#1071;&#x42F; &quot;q&quot; &unknown; a < b", "<b> & ЯЯ \"q\" &unknown; a < b"},
        {"<script>alert('<p>x</p>')</script><!-- <p>hidden</p> -->shown", "shown"},
        {"<table><tr><td>1</td><td>2</td></tr><tr><td>3</td></tr></table>", "1 2\r\n3"},
        {"<pre>line 1\r\n  line 2</pre>after", "line 1\r\n  line 2\r\nafter"},
        {"", ""},
    };
    for (const Row &r : rows)
        EXPECT_EQ(PerivoReply::HtmlToText(QString::fromUtf8(r.html)), QString::fromUtf8(r.text)) << r.html;
}
