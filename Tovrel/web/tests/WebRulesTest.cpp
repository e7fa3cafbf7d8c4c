// The browser's rules without windows: the service's addresses, the address list, the site
// icon's address, progress and status texts, the search engines, the current project's documents,
// the parts of page archives and what of them the URL cache takes.

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/Registry.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/web/PageArchive.h"
#include "Tovrel/web/PageRecorder.h"
#include "Tovrel/web/WebOptions.h"
#include "Tovrel/web/WebRules.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// An address passes on its scheme and its form. A web or FTP scheme alone is not enough: the rows
// with no host, with a blank or with an escape character are refused too, while the Cyrillic path
// and query of the second row pass.
TEST(WebRules, TheServiceOpensOnlyWebAndFtpAddresses)
{
    struct Case {
        const char *address;
        bool opened;
    };
    const Case cases[] = {
        {"http://example.org/a", true},
        {"HTTPS://example.org/сад?x=1", true},
        {"ftp://files.example.org/pub/", true},
        {"file:///etc/passwd", false},
        {"/etc/passwd", false},
        {"C:\\Windows\\calc.exe", false},
        {"\\\\server\\share\\x.exe", false},
        {"mailto:a@example.org", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<b>x</b>", false},
        {"--version", false},
        {"http://", false},
        {"http:///etc/passwd", false},
        {"http://example.org/a b", false},
        {"http://example.org/\x1b[2J", false},
        {"", false},
    };
    // The table holds UTF-8 text with Cyrillic letters, so the address is decoded as UTF-8; a
    // Latin-1 reading would test a different string. The address streamed after the check names
    // the failing row.
    for (const Case &c : cases)
        EXPECT_EQ(WebRules::IsServiceAddress(QString::fromUtf8(c.address)), c.opened) << c.address;
}

TEST(WebRules, ACompletedAddressMovesToTheTopOnce)
{
    WebRules::AddressList list;
    // A plain append gives the row no icon, whereas a completed address gets the icon text "HTML".
    list.append(QStringLiteral("x"));
    list.completed(QStringLiteral("http://a/1 b"));
    list.completed(QStringLiteral("http://a/2"));
    list.setFirstIcon(QStringLiteral("http://a/favicon.ico"));
    list.completed(QStringLiteral("http://a/1 b"));
    // Letter case counts: another address.
    list.completed(QStringLiteral("HTTP://A/2"));
    QStringList texts, icons;
    for (const auto &i : list.items()) {
        texts << i.text;
        icons << i.icon;
    }
    EXPECT_EQ(texts, (QStringList{"HTTP://A/2", "http://a/1 b", "http://a/2", "x"}));
    // The icon set earlier has travelled down with its row to the third place, and the row that
    // moved back up still shows "HTML".
    EXPECT_EQ(icons, (QStringList{"HTML", "HTML", "http://a/favicon.ico", ""}));
}

// A link counts when its relation is "icon" or "shortcut icon" in any letter case;
// "apple-touch-icon" and "stylesheet" do not count. Its target is resolved against the page, so
// "p.png" on /x/y.html becomes /x/p.png while "/i/s.ico" starts at the host's root.
TEST(WebRules, TheSiteIconComesFromTheFirstIconLinkOrTheSiteRoot)
{
    using Links = QList<QPair<QString, QString>>;
    struct Case {
        const char *address;
        Links links;
        const char *icon;
    };
    // The second row has no path after the host, not even a slash, and yields no candidate at all,
    // so a caller must be ready for an empty address.
    const Case cases[] = {
        {"http://a.example/x/y.html", {}, "http://a.example/favicon.ico"},
        {"http://a.example", {}, ""},
        {"http://a.example/x/y.html", {{"Shortcut Icon", "/i/s.ico"}, {"icon", "/i/second.png"}}, "http://a.example/i/s.ico"},
        {"http://a.example/x/y.html", {{"stylesheet", "a.css"}, {"ICON", "p.png"}}, "http://a.example/x/p.png"},
        {"https://a.example/x/", {{"icon", "https://cdn.example/f.ico"}}, "https://cdn.example/f.ico"},
        {"http://a.example/x/", {{"apple-touch-icon", "t.png"}}, "http://a.example/favicon.ico"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WebRules::IconCandidate(QString::fromUtf8(c.address), c.links), QString::fromUtf8(c.icon)) << c.address;
    // Icons come only over http and https.
    for (const char *refused : {"file:///etc/passwd", "data:image/png;base64,AAAA", "javascript:x", "ftp://a/f.ico", ""})
        EXPECT_FALSE(WebRules::IconAddressAllowed(QString::fromUtf8(refused))) << refused;
    EXPECT_TRUE(WebRules::IconAddressAllowed(QStringLiteral("https://a.example/favicon.ico")));
    // The kind follows from the file's extension whatever its letter case. A cursor file and a
    // name without an extension both give None.
    EXPECT_EQ(WebRules::IconFileKind(QStringLiteral("C:\\c\\f.ICO")), WebRules::IconFile::Icon);
    EXPECT_EQ(WebRules::IconFileKind(QStringLiteral("C:\\c\\f.jpeg")), WebRules::IconFile::Picture);
    EXPECT_EQ(WebRules::IconFileKind(QStringLiteral("C:\\c\\f.cur")), WebRules::IconFile::None);
    EXPECT_EQ(WebRules::IconFileKind(QStringLiteral("C:\\c\\favicon")), WebRules::IconFile::None);
}

TEST(WebRules, ProgressShowsTheFullQuotientAndHidesAtTheEnd)
{
    // The expected text has a decimal comma, which the Russian locale supplies. The default locale
    // belongs to the whole process, so it is set before the first call and put back at the end of
    // the test.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    struct Case {
        qint64 progress, max;
        bool visible;
        int value;
        bool sizeChanged;
        const char *size;
    };
    // In the last two rows, a negative progress and a maximum of zero, sizeChanged is false: the
    // empty size there means "leave the text as it is" and not "show an empty text".
    const Case cases[] = {
        {50, 200, true, 25, true, "25 %"},
        {1, 3, true, 33, true, "33,3333333333333 %"},
        {201, 200, false, 100, true, "100 %"},
        {200, 200, false, 100, true, "100 %"},
        {-1, 200, false, 0, false, ""},
        {5, 0, false, 0, false, ""},
    };
    // The checks in this loop are non-fatal on purpose of order: a fatal one would return from the
    // test before the locale is put back and change number texts in later tests.
    for (const Case &c : cases) {
        const WebRules::Progress p = WebRules::ProgressOf(c.progress, c.max);
        EXPECT_EQ(p.visible, c.visible) << c.progress;
        EXPECT_EQ(p.value, c.value) << c.progress;
        EXPECT_EQ(p.sizeChanged, c.sizeChanged) << c.progress;
        EXPECT_EQ(p.size, QString::fromUtf8(c.size)) << c.progress;
    }
    QLocale::setDefault(QLocale::c());
}

TEST(WebRules, LinksIntoTheWebArchiveShowAsWebArchive)
{
    const QString archive = QStringLiteral("C:\\Data\\WebArc");
    // The second form of link is built from the folder's path on the running system, which differs
    // from the Windows path, so both spellings of the same folder must be recognised.
    const QString native = QDir::cleanPath(WinPath::toNative(archive));
    // The link says c:/data/webarc and the folder C:\Data\WebArc, so the match has to ignore both
    // letter case and the direction of the slashes.
    EXPECT_EQ(WebRules::StatusText(QStringLiteral("file:///c:/data/webarc/site/index.htm"), archive),
              QStringLiteral("WebArchive://site/index.htm"));
    EXPECT_EQ(WebRules::StatusText(QStringLiteral("file://") + native + QStringLiteral("/h/p.htm"), archive),
              QStringLiteral("WebArchive://h/p.htm"));
    EXPECT_EQ(WebRules::StatusText(QStringLiteral("http://a.example/"), archive), QStringLiteral("http://a.example/"));
    // With no archive folder set the text must come back unchanged. An empty string is a prefix of
    // every text, so it needs a case of its own.
    EXPECT_EQ(WebRules::StatusText(QStringLiteral("http://a.example/"), QString()), QStringLiteral("http://a.example/"));
}

// Comparing the whole list of keys fixes the number of engines as well as their order; adding or
// moving one means changing the list here too.
TEST(WebRules, TheSearchEnginesStandInMenuOrder)
{
    QStringList keys;
    for (const WebRules::SearchEngine &e : WebRules::SearchEngines()) {
        keys << QLatin1String(e.key);
        EXPECT_TRUE(QString::fromLatin1(e.favicon).endsWith(QLatin1String("/favicon.ico"))) << e.key;
        EXPECT_TRUE(QString::fromLatin1(e.status).endsWith(u'/')) << e.key;
    }
    EXPECT_EQ(keys, (QStringList{"Rambler", "Yandex", "Aport", "Yahoo", "FTP", "Alltheweb", "Google"}));
    // The lookup returns a pointer that is null for an unknown key, as the next check shows. The
    // picture has a name of its own and cannot be derived from the key: "FTP" uses "Filesearch".
    EXPECT_EQ(QLatin1String(WebRules::SearchEngineByKey(QStringLiteral("FTP"))->picture), QLatin1String("Filesearch"));
    EXPECT_EQ(WebRules::SearchEngineByKey(QStringLiteral("Nope")), nullptr);
}

// Nine files give seven rows: two shortcuts, two HTML pages, two PHP matches and one ASPX page.
// The page page.php.htm fits two masks and is listed twice; the FTP shortcut, the hidden page and
// the text file are left out.
TEST(WebRules, TheProjectsWebDocumentsInMaskOrderWithoutFtpWorks)
{
    const QString dir = TestEnv::makeDir(QStringLiteral("prj"));
    TestEnv::writeFile(QStringLiteral("prj/a.url"), "[InternetShortcut]\r\nURL=http://a.example/\r\n");
    TestEnv::writeFile(QStringLiteral("prj/b.url"), "[InternetShortcut]\r\nURL=ftp://f.example/\r\n");
    // This shortcut has no URL line. It is still listed, since only an FTP address excludes a
    // shortcut, and the error shows up when its target is asked for.
    TestEnv::writeFile(QStringLiteral("prj/c.url"), "[InternetShortcut]\r\n");
    TestEnv::writeFile(QStringLiteral("prj/index.html"), "<html></html>");
    TestEnv::writeFile(QStringLiteral("prj/x.php"), "");
    TestEnv::writeFile(QStringLiteral("prj/y.aspx"), "");
    TestEnv::writeFile(QStringLiteral("prj/page.php.htm"), "");
    TestEnv::writeFile(QStringLiteral("prj/.hidden.htm"), "");
    TestEnv::writeFile(QStringLiteral("prj/notes.txt"), "");
    const QString folder = WinPath::fromNative(dir);
    // The record gives x.php a caption of its own. It must exist before the documents are listed,
    // because the captions are collected in that pass; a file without a record, such as
    // index.html, is captioned by its name without the extension.
    ShellNames::nnAppendRecord(folder, QStringLiteral("x"), QStringLiteral("php"), QStringLiteral("Страница: вход"),
                               QStringLiteral("php"), 0);
    QStringList captions, names;
    for (const WebRules::ProjectDocument &d : WebRules::ProjectDocuments(folder)) {
        captions << d.caption;
        names << d.name;
    }
    // Within a mask the file system's order: compare as sets per mask.
    ASSERT_EQ(names.size(), 7) << names.join(u' ').toStdString();
    // The fatal size check just before makes these iterator ranges and the access to element 6
    // valid. With fewer than seven names they would run past the end.
    EXPECT_EQ(QSet<QString>(names.begin(), names.begin() + 2), (QSet<QString>{"a.url", "c.url"}));
    EXPECT_EQ(QSet<QString>(names.begin() + 2, names.begin() + 4), (QSet<QString>{"index.html", "page.php.htm"}));
    EXPECT_EQ(QSet<QString>(names.begin() + 4, names.begin() + 6), (QSet<QString>{"x.php", "page.php.htm"}));
    EXPECT_EQ(names.at(6), QStringLiteral("y.aspx"));
    EXPECT_TRUE(captions.contains(QStringLiteral("Страница: вход")));
    EXPECT_TRUE(captions.contains(QStringLiteral("index")));
    // A shortcut opens its address; one without an address the error text; a page itself.
    EXPECT_EQ(WebRules::DocumentTarget(folder + QStringLiteral("\\a.url")), QStringLiteral("http://a.example/"));
    EXPECT_EQ(WebRules::DocumentTarget(folder + QStringLiteral("\\c.url")), QStringLiteral("Ошибка чтения URL - файла"));
    EXPECT_EQ(WebRules::DocumentTarget(folder + QStringLiteral("\\x.php")), folder + QStringLiteral("\\x.php"));
    EXPECT_TRUE(WebRules::ProjectDocuments(folder + QStringLiteral("\\missing")).isEmpty());
    EXPECT_TRUE(WebRules::ProjectDocuments(QString()).isEmpty());
}

// Only the scheme changes: http and https map to two separate cache schemes so that the way back
// can restore the right one. Port, path, query and fragment are carried over as they are.
TEST(WebRules, OnlyWebPagesHaveAnOfflineAddressAndItLeadsBack)
{
    const struct {
        const char *online, *offline;
    } cases[] = {
        {"http://127.0.0.1:8000/a/b.html?x=1#top", "tovrel-cache://127.0.0.1:8000/a/b.html?x=1#top"},
        {"HTTPS://example.org/", "tovrel-caches://example.org/"},
        {"ftp://example.org/a.txt", ""},
        {"file:///etc/hostname", ""},
        {"about:blank", ""},
    };
    for (const auto &c : cases) {
        const QUrl offline = WebRules::OfflineUrl(QUrl(QString::fromLatin1(c.online)));
        EXPECT_EQ(offline.toString(QUrl::FullyEncoded), QString::fromLatin1(c.offline)) << c.online;
        if (!offline.isEmpty())
            EXPECT_EQ(WebRules::OnlineUrl(offline), QUrl(QString::fromLatin1(c.online))) << c.online;
    }
    // An ordinary web address is not an offline one and gives an empty result, so the conversion
    // back also tells the two kinds apart.
    EXPECT_TRUE(WebRules::OnlineUrl(QUrl(QStringLiteral("http://example.org/"))).isEmpty());
}

// A cached page that names no charset is labelled with the code page its text is in, and only
// then: a few Russian words in windows-1251 (capitals alone too) or KOI8-R, UTF-8; western text, a named charset, a
// byte order mark, pictures and plain ASCII keep their type.
TEST(WebRules, ACachedPageWithoutACharsetIsLabelledByItsText)
{
    // Encodes the text at run time, because the literals in this source are UTF-8 and cannot hold
    // the bytes of another code page directly.
    auto in = [](const char *codec, const QString &text) { return QByteArray(QStringEncoder(codec)(text)); };
    // The same words are prepared in both code pages. Their letters share the byte range C0 to FF
    // with the capital and small halves swapped, so "М" is CC in windows-1251 and ED in KOI8-R;
    // text in capitals alone is therefore the harder case in the table.
    const QByteArray cp = in("windows-1251", QStringLiteral("Мой дом"));
    const QByteArray koi = in("KOI8-R", QStringLiteral("Мой дом"));
    // "Дом" takes six bytes in UTF-8 and five are left, the last one a lead byte without its
    // follower. Such an ending must not make the whole text count as invalid UTF-8.
    const QByteArray cut = QStringLiteral("Дом").toUtf8().chopped(1);  // ends inside its last letter
    // In the rows that must stay as they are, the third column repeats the type. A charset named
    // in a meta tag also leaves the type bare: it is not copied into the label.
    const struct {
        QByteArray type, bytes, labelled;
    } cases[] = {
        {"text/html", "<html><head><title>" + cp + "</title></head><body></body></html>", "text/html; charset=windows-1251"},
        {"text/html", "<html><body>" + in("windows-1251", QStringLiteral("Дом")) + "</body></html>", "text/html; charset=windows-1251"},
        {"text/html", "<html><body>" + in("windows-1251", QStringLiteral("Ёлка ёжик")) + "</body></html>", "text/html; charset=windows-1251"},
        {"text/plain", cp, "text/plain; charset=windows-1251"},
        {"text/html", "<html><title>" + koi + "</title></html>", "text/html; charset=koi8-r"},
        {"text/html", "<title>" + in("windows-1251", QStringLiteral("НОВОСТИ ДНЯ")) + "</title>", "text/html; charset=windows-1251"},
        {"text/html", "<html><body>" + QStringLiteral("Мой дом").toUtf8() + "</body></html>", "text/html; charset=utf-8"},
        {"text/html", "<b>" + cut, "text/html; charset=utf-8"},
        // Left as they are.
        {"text/html", "<html><body>" + in("windows-1252", QStringLiteral("Un café crème à côté")) + "</body></html>", "text/html"},
        {"text/html; charset=koi8-r", "<title>" + cp + "</title>", "text/html; charset=koi8-r"},
        {"text/html", "<meta charset=\"windows-1252\"><title>" + cp + "</title>", "text/html"},
        {"text/html", "\xEF\xBB\xBF<title>" + cp + "</title>", "text/html"},
        {"text/html", "<html><body>Home</body></html>", "text/html"},
        {"image/png", cp, "image/png"},
        // Cyrillic bytes inside a tag only are no text.
        {"text/html", "<a title=\"" + cp + "\">Link text</a>", "text/html"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WebRules::LabelledContentType(c.type, c.bytes).toStdString(), c.labelled.toStdString()) << c.bytes.toStdString();
}

// A page from the network is shown again only in the charset its text tells, and only where doing
// so repeats nothing and the engine read it in no Cyrillic code page: an HTML page that names no
// charset and has no scripts or handlers.
TEST(WebRules, ANetworkPageIsShownAgainOnlyWhenItNamesNoCharsetAndHasNoScripts)
{
    const QByteArray cp = QStringEncoder("windows-1251")(QStringLiteral("Мой дом"));
    const QByteArray title = "<title>" + cp + "</title>";
    const QByteArray utf8 = "<p>" + QStringLiteral("Мой дом").toUtf8() + "</p>";
    // The third column is the charset the page was shown in and the fourth the one to show it in
    // again, empty for no repeat. UTF-8 text shown as windows-1251 is repeated, but a windows-1251
    // title shown as KOI8-R is not. In the second row "on.html", "onward" and the text "on=" only
    // resemble handlers and must not prevent the repeat; a line break before "onerror" and blanks
    // around its equals sign do not hide a real one.
    const struct {
        QByteArray type, bytes, shown, charset;
    } cases[] = {
        {"text/html", "<html><head>" + title + "</head><body></body></html>", "windows-1252", "windows-1251"},
        {"Text/HTML", title + "<a href=\"on.html\" title=\"onward\">on=</a>", "windows-1256", "windows-1251"},
        {"text/html", utf8, "windows-1252", "utf-8"},
        {"text/html", utf8, "windows-1251", "utf-8"},
        // Left as shown.
        {"text/html", title, "windows-1251", ""},
        {"text/html", title, "KOI8-R", ""},
        {"text/html", utf8, "UTF-8", ""},
        {"text/html", title + "<script>n++</script>", "windows-1252", ""},
        {"text/html", title + "<SCRIPT src=\"c.js\"></SCRIPT>", "windows-1252", ""},
        {"text/html", title + "<body onload=\"n++\">", "windows-1252", ""},
        {"text/html", title + "<img src=\"x.png\"\nonerror = \"n++\">", "windows-1252", ""},
        {"text/html; charset=windows-1252", title, "windows-1252", ""},
        {"text/html", "<meta charset=\"windows-1252\">" + title, "windows-1252", ""},
        {"text/plain", cp, "windows-1252", ""},
        {"", title, "windows-1252", ""},
        {"text/html", "<title>Home</title>", "windows-1252", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WebRules::ShownCharset(c.type, c.bytes, c.shown).toStdString(), c.charset.toStdString())
            << c.bytes.toStdString() << " shown in " << c.shown.toStdString();
}

// What the keeper hands over (an archive's part among them) is stored only for web addresses,
// and a content type that would break the entry's header lines is left out.
TEST(PageRecorder, OnlyWebAddressesAreStoredAndOnlySafeContentTypes)
{
    struct Case {
        const char *address;
        QByteArray type;
        bool stored;
        QByteArray keptType;
    };
    // A type with a carriage return or a line feed, alone or together, is dropped as a whole and
    // not cut at the break. The body is still stored, under an empty type.
    const Case cases[] = {
        {"http://a.test/s.css", "text/css", true, "text/css"},
        {"https://b.test:8443/f/far.woff2", "font/woff2", true, "font/woff2"},
        {"http://a.test/frame.html", "text/html\r\nSet-Cookie: a=1", true, ""},
        {"http://a.test/lone.html", "text/html\rX-Other: 1", true, ""},
        {"http://a.test/line.css", "text/css\nX-Other: 1", true, ""},
        {"ftp://a.test/pub/s.css", "text/css", false, ""},
        {"file:///etc/hostname", "text/plain", false, ""},
        {"cid:frame-1@mhtml.blink", "text/html", false, ""},
        {"http:///s.css", "text/css", false, ""},
    };
    for (const Case &c : cases) {
        // The return value is the stored file's path, and an empty one is the only sign of a
        // refusal.
        const QString file = Web::PageRecorder::store(QLatin1String(c.address), "body", c.type);
        EXPECT_EQ(!file.isEmpty(), c.stored) << c.address;
        if (!c.stored)
            continue;
        // Starts from a value that no row expects, so an empty type afterwards proves that the
        // lookup wrote it.
        QByteArray type = "unset";
        EXPECT_EQ(WebRules::CachedFile(QLatin1String(c.address), &type), file) << c.address;
        EXPECT_EQ(type, c.keptType) << c.address;
        // The cache answers with a Windows path, which has to be converted before QFile can open
        // it.
        QFile kept(WinPath::toNative(file));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << c.address;
        EXPECT_EQ(kept.readAll(), QByteArray("body")) << c.address;
    }
}

} // namespace

// The engine's page archive gives each part with its address, type and decoded bytes; an
// archive cut short gives what came before the cut.
TEST(PageArchive, PartsAreDecodedByTheirTransferEncoding)
{
    // The length is given because the data holds a zero byte; without it the array would end
    // there, after eight of the eleven bytes.
    const QByteArray png("\x89PNG\r\n\x1a\n\x00\x01\xff", 11);
    // A delimiter is two dashes and the boundary, and the closing one has two more dashes at its
    // end. This boundary itself contains and ends in dashes, so a parser must compare the whole
    // text and not look for dashes. The base64 text of 16 characters is broken after the eighth to
    // check that line breaks inside it are skipped.
    const QByteArray archive =
        "From: <Saved by the engine>\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: multipart/related;\r\n"
        "\ttype=\"text/html\";\r\n"
        "\tboundary=\"----Boundary--x----\"\r\n"
        "\r\n"
        "------Boundary--x----\r\n"
        "Content-Type: text/html\r\n"
        "Content-Transfer-Encoding: quoted-printable\r\n"
        "Content-Location: http://a.test/index.html\r\n"
        "\r\n"
        "<p class=3D\"x\">long=\r\n line</p>\r\n"
        "------Boundary--x----\r\n"
        "Content-Type: image/png\r\n"
        "Content-Transfer-Encoding: base64\r\n"
        "Content-Location: http://b.test:81/p%20q.png\r\n"
        "\r\n"
        + png.toBase64().insert(8, "\r\n") + "\r\n"
        "------Boundary--x----\r\n"
        "Content-Type: text/css\r\n"
        "Content-Transfer-Encoding: binary\r\n"
        "Content-Location: http://a.test/s.css\r\n"
        "\r\n"
        "p { }\r\n"
        "------Boundary--x------\r\n";
    const QList<Web::ArchivePart> parts = Web::archiveParts(archive);
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].location, QStringLiteral("http://a.test/index.html"));
    // "=3D" has become "=", and the "=" at the line's end has joined the two lines. The line break
    // before the next delimiter belongs to the delimiter, so it is not in the bytes.
    EXPECT_EQ(parts[0].bytes, QByteArray("<p class=\"x\">long line</p>"));
    // The address keeps its "%20": it serves as a key and is not decoded.
    EXPECT_EQ(parts[1].location, QStringLiteral("http://b.test:81/p%20q.png"));
    EXPECT_EQ(parts[1].contentType, QByteArray("image/png"));
    EXPECT_EQ(parts[1].bytes, png);
    EXPECT_EQ(parts[2].bytes, QByteArray("p { }"));

    // The cut falls just after the third delimiter, so that part has neither headers nor a body
    // and is not reported, while the second is still whole.
    const QList<Web::ArchivePart> cut = Web::archiveParts(archive.left(archive.indexOf("Content-Type: text/css")));
    ASSERT_EQ(cut.size(), 2);
    EXPECT_EQ(cut[1].bytes, png);
    EXPECT_TRUE(Web::archiveParts("no archive at all").isEmpty());
}

// The picture option is on only for "yes" (letter case and blanks aside); a new registry holds
// it on, and a missing value is off.
TEST(WebOptions, PicturesAreOnOnlyForYes)
{
    // Starts from a fresh registry, so that values left by other tests cannot decide the first
    // check.
    Registry::reset();
    EXPECT_TRUE(WebOptions::IsInlineImagesOn());
    const QString key = QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main");
    const QString name = QStringLiteral("Display Inline Images");
    const struct {
        const char *value;
        bool on;
    } rows[] = {{"yes", true}, {" YES ", true}, {" no ", false}, {"no", false}, {"", false}, {"1", false}};
    for (const auto &r : rows) {
        ASSERT_TRUE(Registry::setString(Registry::HKEY_CURRENT_USER, key, name, QString::fromLatin1(r.value)));
        EXPECT_EQ(WebOptions::IsInlineImagesOn(), r.on) << '"' << r.value << '"';
    }
    // A deleted value reads as off although a fresh registry reads as on: the default is a stored
    // value and not a fallback in the reading code.
    ASSERT_TRUE(Registry::deleteValue(Registry::HKEY_CURRENT_USER, key, name));
    EXPECT_FALSE(WebOptions::IsInlineImagesOn());
    // The toggle returns the new state. Starting from the missing value, which counts as off, it
    // switches on and writes "yes" back.
    EXPECT_TRUE(WebOptions::TogglePictureMode());
    EXPECT_EQ(Registry::readString(Registry::HKEY_CURRENT_USER, key, name), QStringLiteral("yes"));
    Registry::reset();
}
