// Letter parts on disk, the HTML form of a stored letter, web archives and reference rewriting.

#include "Perivo/formats/PerivoHtml.h"
#include "Perivo/formats/PerivoMime.h"
#include "Platform/Core/WinPath.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The arguments left out are empty strings, as for a part whose header lacked those fields. Only
// the subtype is given, never the main type.
FilesRow row(const QString &name, const QString &sub, const QByteArray &data, const QString &disp = {},
             const QString &cid = {}, const QString &loc = {})
{
    FilesRow r;
    r.filename = name;
    r.subtype = sub;
    r.Data = data;
    r.ContentDisposition = disp;
    r.ContentID = cid;
    r.ContentLocation = loc;
    return r;
}

// PerivoHtml returns folders in the Windows form with backslashes; QFile, QDir and
// TestEnv::readFile need the native one.
QString nativeOf(const QString &win) { return WinPath::toNative(win); }

} // namespace

class HtmlParts : public ::testing::Test {
protected:
    // Both calls set state that outlives a test, so it is put back before each one. The tests
    // further down that only handle strings do without this fixture.
    void SetUp() override
    {
        WinPath::reset();
        PerivoHtml::setSettingsFolder({});
    }
};

TEST_F(HtmlParts, ExtractAttachmentsNamesWritesAndFindsTheHtmlRow)
{
    // All 256 byte values, so that any conversion to text on the way to the disk would change the
    // file.
    QByteArray binary;
    for (int i = 0; i < 256; ++i)
        binary += char(i);
    // The subtype "HTML" is recognised in any case, while "Plain" is not taken for "plain" and
    // becomes the extension as it stands. The colon and the asterisk in the given name turn into
    // blanks.
    const QList<FilesRow> rows = {row("", "plain", "text"), row("", "HTML", "<p>"), row("a:b*c.bin", "octet-stream", binary, "Attachment"),
                                  row("", "Plain", "x"), row("", "", {})};
    QStringList names;
    QList<bool> isAtt;
    QList<qint32> avp;
    QString folder;
    // The result counts rows from one, with 0 for no HTML row, but the lists run from the last row
    // to the first. So rows[1] is reported as 2 and has its name at names[3]. The empty folder
    // argument is filled with the default folder.
    const qint32 html = PerivoHtml::ExtractAttachments(rows, names, isAtt, avp, folder);
    EXPECT_EQ(html, 2);
    EXPECT_EQ(folder, PerivoHtml::mFilesFolder());
    EXPECT_EQ(names, QStringList({"message", "message.Plain", "a b c.bin", "message.html", "message.txt"}));
    EXPECT_EQ(isAtt, QList<bool>({false, false, true, false, false}));
    const QString dir = nativeOf(folder);
    EXPECT_EQ(TestEnv::readFile(dir + "/a b c.bin"), binary);  // bytes, not a code page
    EXPECT_EQ(TestEnv::readFile(dir + "/message.txt"), "text");
    // A part without data still gets a file. The HTML row gets a name but no file.
    EXPECT_TRUE(QFile::exists(dir + "/message"));
    EXPECT_FALSE(QFile::exists(dir + "/message.html"));

    // With no rows the call returns before touching the lists, so a caller that reuses them still
    // finds the old contents.
    QStringList untouched{"keep"};
    EXPECT_EQ(PerivoHtml::ExtractAttachments({}, untouched, isAtt, avp, folder), 0);
    EXPECT_EQ(untouched, QStringList({"keep"}));
}

TEST_F(HtmlParts, AWriteFailureShowsTheErrorBoxAndStops)
{
    // A regular file stands where the folder should be, so no file can be created below that path.
    const QString blocker = TestEnv::writeFile("blocker", "a file where the folder should be");
    QString folder = WinPath::fromNative(blocker);
    QStringList names;
    QList<bool> a;
    QList<qint32> v;
    // The answer has to be registered before the call that shows the box.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("ExtractAttachments"));
    // Even after the failed write the HTML row is reported and both names are filled in, so the
    // lists still match the rows.
    EXPECT_EQ(PerivoHtml::ExtractAttachments({row("x.bin", "octet-stream", "1"), row("", "html", "<p>")}, names, a, v, folder), 2);
    EXPECT_EQ(names.size(), 2);
}

TEST_F(HtmlParts, NamesCannotLeaveTheFolder)
{
    const QString base = TestEnv::makeDir("scratch");
    // A folder that is not empty is used as given, in contrast to the default filled in above.
    QString folder = WinPath::fromNative(base + "/parts");
    // Climbing with backslashes, climbing with slashes, a name that is only "..", and an absolute
    // path.
    const QList<FilesRow> rows = {row("..\\..\\evil.txt", "plain", "1"), row("../../evil2", "plain", "2"),
                                  row("..", "gif", "3"), row("/etc/passwd", "plain", "4")};
    QStringList names;
    QList<bool> a;
    QList<qint32> v;
    PerivoHtml::ExtractAttachments(rows, names, a, v, folder);
    EXPECT_FALSE(QFile::exists(base + "/evil.txt"));
    EXPECT_FALSE(QFile::exists(base + "/evil2"));
    for (const QString &n : names) {
        EXPECT_FALSE(n.contains('/')) << n.toStdString();
        EXPECT_FALSE(n.contains('\\')) << n.toStdString();
        EXPECT_NE(n, "..");
    }
    // Four rows give four files in the folder itself: an unusable name is changed, and its part is
    // not dropped.
    EXPECT_EQ(QDir(base + "/parts").entryList(QDir::Files).size(), 4);
    EXPECT_EQ(PerivoHtml::CleanFileName(QStringLiteral("«Отчёт» – 1?.doc")), QStringLiteral("''Отчёт'' - 1&.doc"));
}

TEST_F(HtmlParts, PartNamesFitTheFileSystemAndAreUnique)
{
    const QString longStem(300, QChar(0x0416));  // 600 bytes in UTF-8
    // Two names differ only in case, a third repeats the first, two unnamed texts share the
    // default name, and two long names differ only after their 300th character, which the cut
    // removes.
    const QList<FilesRow> rows = {row("Отчёт.doc", "msword", "first"), row("", "plain", "t1"),
                                  row("отчёт.DOC", "msword", "second"), row(longStem + ".pdf", "pdf", "long"),
                                  row("", "plain", "t2"), row(longStem + "x.pdf", "pdf", "long2"),
                                  row("Отчёт.doc", "msword", "third")};
    QStringList names;
    QList<bool> a;
    QList<qint32> v;
    QString folder;
    EXPECT_EQ(PerivoHtml::ExtractAttachments(rows, names, a, v, folder), 0);
    ASSERT_EQ(names.size(), rows.size());
    // Element 1 is the last row: it keeps its name, the earlier rows that clash get numbers.
    EXPECT_EQ(names[0], QStringLiteral("Отчёт.doc"));
    // Names are compared without regard to case, and the number goes before the extension. The
    // last row keeps "Отчёт.doc", rows[2] becomes number 2 and rows[0] number 3, each in its own
    // spelling.
    EXPECT_EQ(names[4], QStringLiteral("отчёт (2).DOC"));
    EXPECT_EQ(names[6], QStringLiteral("Отчёт (3).doc"));
    EXPECT_EQ(names[2], QStringLiteral("message.txt"));
    EXPECT_EQ(names[5], QStringLiteral("message (2).txt"));
    // A name too long for the file system is cut before its extension; the loop goes on.
    for (int i : {1, 3}) {
        // The limit is 255 bytes, not characters. A hundred of these letters take 200 bytes, so
        // the check also makes sure that the cut does not remove much more than it must.
        EXPECT_TRUE(names[i].endsWith(QStringLiteral(".pdf"))) << i;
        EXPECT_LE(QFile::encodeName(names[i]).size(), 255) << i;
        EXPECT_TRUE(names[i].startsWith(QString(100, QChar(0x0416)))) << i;
    }
    // Both long names are cut to the same stem, so they too need a number to stay apart, even on a
    // file system that ignores case.
    EXPECT_NE(names[1].toLower(), names[3].toLower());
    const QString dir = nativeOf(folder);
    // Listed like names, from the last row to the first, so each file is checked to hold the data
    // of its own row.
    const QByteArray expected[] = {"third", "long2", "t2", "long", "second", "t1", "first"};
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_EQ(TestEnv::readFile(dir + u'/' + names[i]), expected[i]) << i;
    // As many files as rows means that no part overwrote another.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), rows.size());
}

TEST_F(HtmlParts, PartNamesShowWhatTheyAre)
{
    // Direction marks, zero-width characters and line separators are removed, as are dots and
    // blanks at the end. The emoji and the tag character are both surrogate pairs, yet one stays
    // and the other goes, so a pair has to be judged as one code point.
    struct Row {
        QString stored, written;
    } table[] = {
        {QStringLiteral("a\u202Etxt.exe"), QStringLiteral("atxt.exe")},  // shown as "aexe.txt" when kept
        {QStringLiteral("\u200Bcv\u2066\u200F.pdf\u2069"), QStringLiteral("cv.pdf")},
        {QStringLiteral("n\u0085\u2028ame\uFEFF.txt"), QStringLiteral("name.txt")},
        {QStringLiteral("emoji \U0001F600.png"), QStringLiteral("emoji \U0001F600.png")},
        {QStringLiteral("x\U000E0041.txt"), QStringLiteral("x.txt")},  // a tag character
        {QStringLiteral("report.txt. . "), QStringLiteral("report.txt")},
    };
    for (const Row &r : table)
        EXPECT_EQ(PerivoHtml::CleanFileName(r.stored), r.written) << r.written.toStdString();
    // The private-use characters that native names use for forbidden ones are those characters.
    const QString slash = WinPath::nameFromNative(QStringLiteral("\\"));
    // Checks the premise: if the conversion returned a plain backslash, the rest would only repeat
    // the case tested earlier.
    ASSERT_NE(slash, QStringLiteral("\\"));
    const QString base = TestEnv::makeDir("pu");
    QString folder = WinPath::fromNative(base + "/parts");
    QStringList names;
    QList<bool> a;
    QList<qint32> v;
    PerivoHtml::ExtractAttachments({row(slash + ".." + slash + ".." + slash + "evil.txt", "plain", "x")}, names, a, v, folder);
    ASSERT_EQ(names.size(), 1);
    // Once the substitutes count as backslashes, only the last component of the path is left as
    // the name.
    EXPECT_EQ(names[0], QStringLiteral("evil.txt"));
    EXPECT_EQ(QDir(base + "/parts").entryList(QDir::Files), QStringList({names[0]}));
}

TEST_F(HtmlParts, CreateHtmlPointsReferencesAtTheFiles)
{
    // The picture is referred to with an upper-case scheme and by its bare identifier, the logo
    // relative to the base and by a detour through "..". The six high bytes are "Привет" in
    // KOI8-R, readable only if the charset in the page is followed.
    const QByteArray page = "<html><head><base href=\"http://example.org/d/p.htm\"><meta content=\"text/html; charset=koi8-r\"></head>"
                            "<body>\xf0\xd2\xc9\xd7\xc5\xd4<img src=\"CID:pic@x\"><img src=\"pic@x\"><img src=\"logo.gif\">"
                            "<img src=\"../d/logo.gif\"></body></html>";
    // The Content-ID is stored in angle brackets while the page refers to it without them. The
    // logo has no Content-ID and is found through its Content-Location.
    const QList<FilesRow> rows = {row("", "html", page), row("pic.gif", "gif", "G1", "inline", "<pic@x>"),
                                  row("logo.gif", "gif", "G2", {}, {}, "http://example.org/d/logo.gif")};
    const QString folder = PerivoHtml::mFilesFolder();
    QString cp;
    // The row index counts from zero here, unlike the result of ExtractAttachments.
    const QString html = PerivoHtml::CreateHTML(rows, 0, folder, &cp);
    EXPECT_EQ(cp, "koi8-r");
    EXPECT_TRUE(html.contains(QStringLiteral("Привет")));
    const QString picUrl = "file://" + nativeOf(folder + "\\pic.gif");
    const QString target = PerivoHtml::GetUnicodeHTMLString(picUrl);
    EXPECT_EQ(html.count(target), 2);
    EXPECT_EQ(html.count(PerivoHtml::GetUnicodeHTMLString("file://" + nativeOf(folder + "\\logo.gif"))), 2);
    // The new addresses are written as numeric character references, so the plain text "logo.gif"
    // is gone only when both of its references were replaced.
    EXPECT_FALSE(html.contains("logo.gif"));

    // Two parts of one name point at the two files they were written to.
    const QList<FilesRow> twins = {row("", "html", "<img src=\"cid:a@x\"><img src=\"cid:b@x\">"),
                                   row("p.gif", "gif", "A", {}, "<a@x>"), row("p.gif", "gif", "B", {}, "<b@x>")};
    const QString both = PerivoHtml::CreateHTML(twins, 0, folder);
    // PartFileNames answers in the order of the rows, not from the last one back. The later
    // "p.gif" still keeps its name and the earlier one gets the number.
    const QStringList twinNames = PerivoHtml::PartFileNames(twins);
    EXPECT_EQ(twinNames, QStringList({"message.html", "p (2).gif", "p.gif"}));
    // The blank in the file name becomes %20 before the address is turned into character
    // references.
    EXPECT_EQ(both, "<img src=\"" + PerivoHtml::GetUnicodeHTMLString("file://" + nativeOf(folder + "\\p (2).gif").replace(" ", "%20"))
                        + "\"><img src=\"" + PerivoHtml::GetUnicodeHTMLString("file://" + nativeOf(folder + "\\p.gif")) + "\">");

    // With the last argument true the references are relative to the saved page: only the last
    // folder name and the file name are left. The base tag has to go, since it would redirect such
    // references to the old site.
    const QString saved = PerivoHtml::CreateHTML(rows, 0, "C:\\out\\Letter.files", &cp, true);
    EXPECT_FALSE(saved.contains("<base", Qt::CaseInsensitive));
    EXPECT_TRUE(saved.contains(PerivoHtml::GetUnicodeHTMLString("Letter.files/pic.gif")));
    EXPECT_FALSE(saved.contains("file://"));
    EXPECT_EQ(PerivoHtml::CreateHTML({}, 0, folder), "");
}

TEST_F(HtmlParts, CharsetOfPages)
{
    QString text;
    // The bytes D0 AF are one letter in UTF-8. The charset comes back in lower case whatever the
    // page's spelling.
    EXPECT_EQ(PerivoHtml::RecodeHTML("<meta charset=\"UTF-8\">\xd0\xaf", text), "utf-8");
    EXPECT_TRUE(text.endsWith(QStringLiteral("Я")));
    // A page that declares nothing and is not valid UTF-8 is read as windows-1251, where DF is
    // "Я".
    EXPECT_EQ(PerivoHtml::RecodeHTML("<p>\xdf</p>", text), "windows-1251");
    EXPECT_EQ(text, QStringLiteral("<p>Я</p>"));
    // Windows-1251 under a UTF-8 declaration, as the composer stored its pages before.
    EXPECT_EQ(PerivoHtml::RecodeHTML("<meta charset=\"utf-8\" /><p>\xcf\xf0\xe8\xe2\xe5\xf2</p>", text), "windows-1251");
    // In UTF-8 the byte CF must be followed by a continuation byte, and F0 is not one. The bytes
    // therefore contradict the declaration, and windows-1251 is used instead.
    EXPECT_TRUE(text.endsWith(QStringLiteral("<p>Привет</p>")));
}

// A page is stored in windows-1251 where that holds it, else in UTF-8, and declares which.
TEST_F(HtmlParts, PagesAreEncodedInACharsetTheyDeclare)
{
    // The text decides and not the old declaration: the second page moves from UTF-8 to
    // windows-1251, the third the other way, because the emoji, "ü" and "ß" are not in
    // windows-1251.
    struct Case {
        const char *html, *charset;
    } cases[] = {
        {"<p>Привет</p>", "windows-1251"},
        {"<html><head><meta charset=\"utf-8\" /></head><body><p>Привет</p></body></html>", "windows-1251"},
        {"<html><head><meta charset=\"windows-1251\"></head><body><p>Привет 😀 Grüße</p></body></html>", "utf-8"},
        {"<p>日本</p>", "utf-8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.html);
        QString charset, text;
        const QByteArray bytes = PerivoHtml::EncodeHTML(QString::fromUtf8(c.html), charset);
        EXPECT_EQ(charset, QLatin1String(c.charset));
        // The charset returned, the one declared in the bytes and the one used for reading back
        // have to agree.
        EXPECT_EQ(PerivoHtml::GetHtmlCharset(bytes), QLatin1String(c.charset));
        EXPECT_EQ(PerivoHtml::RecodeHTML(bytes, text), QLatin1String(c.charset));
        // Only the paragraph is compared, since encoding may add or change the declaration in the
        // head.
        const QString body = QString::fromUtf8(c.html).section(QStringLiteral("<p>"), 1).section(QStringLiteral("</p>"), 0, 0);
        EXPECT_TRUE(text.contains(QStringLiteral("<p>") + body + QStringLiteral("</p>"))) << text.toStdString();
    }
}

TEST_F(HtmlParts, AnHtmlPartIsReadInTheCharsetItsContentTypeNames)
{
    // Letters as they come: the HTML part's charset named only in its Content-Type, or also (or
    // differently) in the page itself, or not at all.
    const QByteArray koi = "\xf0\xd2\xc9\xd7\xc5\xd4";  // "Привет" in KOI8-R
    const QByteArray utf8 = QStringLiteral("Привет").toUtf8();
    const QByteArray cp1251 = "\xcf\xf0\xe8\xe2\xe5\xf2";
    // The page's own declaration wins over the Content-Type, as the fourth case shows. With
    // neither, windows-1251 is used. In the last case the charset value contains a quote and
    // markup; it is not taken as a charset, and none of it appears in the page.
    struct Case {
        const char *contentType;
        QByteArray page;
        const char *charset;
    } cases[] = {
        {"text/html; charset=koi8-r", "<html><head><title>t</title></head><body>" + koi + "</body></html>", "koi8-r"},
        {"text/html; charset=\"UTF-8\"", "<!DOCTYPE html><p>" + utf8 + "</p>", "utf-8"},
        {"text/html; charset=koi8-r", "<p>" + koi + "</p>", "koi8-r"},
        {"text/html; charset=utf-8", "<meta charset=\"windows-1251\"><p>" + cp1251 + "</p>", "windows-1251"},
        {"text/html", "<p>" + cp1251 + "</p>", "windows-1251"},
        {"text/html; charset=\"koi8-r\\\"><script>\"", "<p>" + cp1251 + "</p>", "windows-1251"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.contentType);
        const QByteArray msg = QByteArray("From: a@x\r\nSubject: s\r\nContent-Type: multipart/related; boundary=\"b\"\r\n\r\n"
                                          "--b\r\nContent-Type: ") + c.contentType + "\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
                               + c.page + "\r\n--b\r\nContent-Type: image/gif\r\nContent-ID: <p@x>\r\n\r\nGIF89a\r\n--b--\r\n";
        mailHeader h;
        PerivoMime::GetSubItems(msg, h);
        ASSERT_EQ(h.attFiles.size(), 2);
        // The HTML part comes first in the letter but last in attFiles.
        const AttachFile &html = h.attFiles.last();
        ASSERT_EQ(html.fsubtype, QStringLiteral("html"));
        QByteArray stored = html.fData;  // as the letter store keeps it
        // The rows built below carry no charset, so it has to be written into the stored bytes for
        // CreateHTML to find it.
        PerivoHtml::DeclareCharset(stored, html.charset);
        QString cp;
        // The rows keep the order of attFiles, which puts the HTML row at index 1, counted from
        // zero.
        const QString shown = PerivoHtml::CreateHTML({row("p.gif", "gif", "G", "inline", "<p@x>"), row("", "html", stored)}, 1,
                                                     PerivoHtml::mFilesFolder(), &cp);
        EXPECT_EQ(cp, QLatin1String(c.charset));
        EXPECT_TRUE(shown.contains(QStringLiteral("Привет"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("<script>")));
    }
}

TEST_F(HtmlParts, LoadMhtWritesNamedPartsAndShowsPlainText)
{
    const PerivoHtml::MhtPage page = PerivoHtml::LoadMHT(WinPath::fromNative(
        TestEnv::sourcePath("Perivo/formats/tests/data/related-webarchive.mht")));
    ASSERT_EQ(page.kind, PerivoHtml::MhtPage::Html);
    const QString dir = nativeOf(PerivoHtml::tmpFilesFolder());
    EXPECT_TRUE(TestEnv::readFile(dir + QStringLiteral("/картинка.gif")).startsWith("GIF89a"));
    // The Cyrillic file name is percent-encoded as UTF-8 first, and the whole address then becomes
    // character references.
    EXPECT_TRUE(page.text.contains(PerivoHtml::GetUnicodeHTMLString("file://" + dir + "/%D0%BA%D0%B0%D1%80%D1%82%D0%B8%D0%BD%D0%BA%D0%B0.gif")));
    EXPECT_TRUE(page.text.contains("http://example.org/d/logo.gif"));  // no name: not written, not changed
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 1);

    // Parts of one name are written to files of their own.
    const QString twins = TestEnv::writeFile("twins.mht", "Content-Type: multipart/related; boundary=b\r\n\r\n"
                                                          "--b\r\nContent-Type: text/html\r\n\r\n<img src=\"cid:1\"><img src=\"cid:2\">\r\n"
                                                          "--b\r\nContent-Type: image/gif; name=p.gif\r\nContent-ID: <1>\r\n\r\nONE\r\n"
                                                          "--b\r\nContent-Type: image/gif; name=P.GIF\r\nContent-ID: <2>\r\n\r\nTWO\r\n--b--\r\n");
    const PerivoHtml::MhtPage t = PerivoHtml::LoadMHT(WinPath::fromNative(twins));
    ASSERT_EQ(t.kind, PerivoHtml::MhtPage::Html);
    // Exactly two files: the picture from the archive loaded before is no longer there, so the
    // folder holds the parts of one page at a time.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(TestEnv::readFile(dir + "/P.GIF"), "TWO");
    // As with attachments, the comparison ignores case, the last part keeps its name and the
    // earlier one gets the number.
    EXPECT_EQ(TestEnv::readFile(dir + "/p (2).gif"), "ONE");
    EXPECT_TRUE(t.text.contains(PerivoHtml::GetUnicodeHTMLString("file://" + dir + "/p%20(2).gif")));

    const QString plain = TestEnv::writeFile("p.mht", "Subject: x\r\nContent-Type: text/plain\r\n\r\nJust text");
    const PerivoHtml::MhtPage p = PerivoHtml::LoadMHT(WinPath::fromNative(plain));
    // A letter that is only plain text returns its body without the header and without any HTML
    // around it.
    EXPECT_EQ(p.kind, PerivoHtml::MhtPage::PlainText);
    EXPECT_EQ(p.text, "Just text");
}

TEST_F(HtmlParts, ClearMailFilesEmptiesTheFolder)
{
    const QString dir = nativeOf(PerivoHtml::mFilesFolder());
    PerivoHtml::ClearMailFiles();
    // The folder itself has to exist after clearing, whether or not it did before.
    EXPECT_TRUE(QDir(dir).exists());
    // The helper takes paths below the test's home, hence the conversion to a relative one.
    TestEnv::writeFile(QDir(TestEnv::home()).relativeFilePath(dir + "/a.txt"), "a");
    TestEnv::writeFile(QDir(TestEnv::home()).relativeFilePath(dir + "/sub/b.txt"), "b");
    // A read-only file and a file in a subfolder must both go; the last check also finds a
    // subfolder left behind empty.
    QFile::setPermissions(dir + "/a.txt", QFileDevice::ReadOwner);
    PerivoHtml::ClearMailFiles();
    EXPECT_TRUE(QDir(dir).exists());
    EXPECT_TRUE(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST(HtmlText, SmallRoutines)
{
    // Every character is written as its decimal code, plain ASCII included: "A" is 65 and "Я" is
    // 1071.
    EXPECT_EQ(PerivoHtml::GetUnicodeHTMLString(QStringLiteral("AЯ")), "&#65;&#1071;");
    EXPECT_EQ(PerivoHtml::GetUnicodeHTMLString(""), "");
    EXPECT_EQ(PerivoHtml::GetName(" \"Иван Петров\" <i@x.ru> "), QStringLiteral("Иван Петров"));
    EXPECT_EQ(PerivoHtml::GetName("i@x.ru"), "");
    EXPECT_EQ(PerivoHtml::GetEmail(" \"Иван\" < i@x.ru > "), "i@x.ru");
    EXPECT_EQ(PerivoHtml::GetEmail(" i@x.ru "), "i@x.ru");
    // The ">" stands before the "<", so there is no address in brackets, and the trimmed text is
    // returned whole.
    EXPECT_EQ(PerivoHtml::GetEmail(" a> b <c "), "a> b <c");
    // A From of two mailboxes: the first one's name and address, never both run together.
    EXPECT_EQ(PerivoHtml::GetName("Анна <anna@x.ru>, Борис <boris@x.ru>"), QStringLiteral("Анна"));
    EXPECT_EQ(PerivoHtml::GetEmail("Анна <anna@x.ru>, Борис <boris@x.ru>"), "anna@x.ru");
    // The first mailbox has no name, so the result is empty; the second one's name must not be
    // paired with the first one's address.
    EXPECT_EQ(PerivoHtml::GetName("anna@x.ru, Борис <boris@x.ru>"), "");
    EXPECT_EQ(PerivoHtml::GetEmail("anna@x.ru, Борис <boris@x.ru>"), "anna@x.ru");
    // A comma inside quotes belongs to the name and does not end the first mailbox.
    EXPECT_EQ(PerivoHtml::GetName("\"Петров, Иван\" <i@x.ru>"), QStringLiteral("Петров, Иван"));
    EXPECT_TRUE(PerivoHtml::docBlanc().endsWith("</head><BODY></BODY></html>"));
    EXPECT_TRUE(PerivoHtml::docBlanc().startsWith(PerivoHtml::DocBlancHeader()));
}

TEST(HtmlReferences, BaseUrl)
{
    QString doc = "<html><HEAD><BASE HREF=\"http://h/d/p.htm\"></HEAD></html>";
    EXPECT_EQ(PerivoHtml::GetBaseUrl(doc), "http://h/d/p.htm");
    EXPECT_TRUE(doc.contains("<BASE"));
    // Passing 1 also removes the tag from the document; without it the document stays as it was.
    EXPECT_EQ(PerivoHtml::GetBaseUrl(doc, 1), "http://h/d/p.htm");
    EXPECT_FALSE(doc.contains("<BASE"));
    // A base tag without an address gives an empty result and is not removed, and the address of
    // the link after it is not taken in its place.
    QString none = "<base target=x><a href=\"y\">";
    EXPECT_EQ(PerivoHtml::GetBaseUrl(none, 1), "");
    EXPECT_EQ(none, "<base target=x><a href=\"y\">");
}

TEST(HtmlReferences, ResolvingAgainstTheBase)
{
    struct Row {
        const char *href, *base, *out;
    } rows[] = {
        {"a.gif", "http://h/d/p.htm", "http://h/d/a.gif"},
        {"img/a.gif", "http://h/d/p.htm", "http://h/d/img/a.gif"},
        {"./a.gif", "http://h/d/p.htm", "http://h/d/p.htm"},
        {"../a.gif", "http://h/d/e/p.htm", "http://h/d/a.gif"},
        {"../../a.gif", "http://h/d/e/p.htm", "http://h/a.gif"},
        {"a.gif", "http://h/d/", "http://h/d/a.gif"},
        {"MAILTO:x@y", "http://h/d/p.htm", "MAILTO:x@y"},
        {"   ", "http://h/d/p.htm", ""},
        {"https://o/x.gif", "http://h/d/p.htm", "https://o/x.gif"},
        {"cid:abc", "http://h/d/p.htm", "cid:abc"},
        {"/img/a.gif", "http://h/d/p.htm", "http://h/img/a.gif"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(PerivoHtml::ConvertReftoAbs(r.href, r.base), r.out) << r.href;
    struct Short {
        const char *loc, *out;
    } shorts[] = {{"http://h/d/a.gif", "a.gif"}, {"http://h/e/a.gif", "../e/a.gif"}, {"http://h/a.gif", "a.gif"},
                  {"http://h/d/e/a.gif", ""}, {"http://other/d/a.gif", ""}};
    for (const Short &s : shorts)
        EXPECT_EQ(PerivoHtml::GetShortLocation(s.loc, "http://h/d/p.htm"), s.out) << s.loc;
    // A base that has no path after the host gives no short form.
    EXPECT_EQ(PerivoHtml::GetShortLocation("http://h/a.gif", "http://h"), "");
}

TEST(HtmlReferences, ConvertAllReferences)
{
    // Double quotes, single quotes and no quotes are each kept as found, and a reference that is
    // already absolute does not change. The base tag is removed, since the references no longer
    // depend on it.
    QString doc = "<base href=\"http://h/d/p.htm\"><img src=\"a.gif\"><img src='b.gif'><img src=c.gif>"
                  "<body background=\"bg.jpg\"><a href=\"http://x/y\">";
    PerivoHtml::ConvertAllReftoLocal(doc);
    EXPECT_EQ(doc, "<img src=\"http://h/d/a.gif\"><img src='http://h/d/b.gif'><img src=http://h/d/c.gif>"
                   "<body background=\"http://h/d/bg.jpg\"><a href=\"http://x/y\">");
    // A base that points to a local file is only removed; the references stay relative.
    QString local = "<base href=\"file://C:/x/\"><img src=\"a.gif\">";
    PerivoHtml::ConvertAllReftoLocal(local);
    EXPECT_EQ(local, "<img src=\"a.gif\">");
}
