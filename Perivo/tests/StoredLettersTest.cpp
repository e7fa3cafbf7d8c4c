// Stored letters: letters written by the writer or by other mailers, stored and read back byte
// for byte; their parts on disk in mFiles; their HTML form; a reply; and the Outbox sent
// through the library's SMTP members to a real server on loopback.

#include "MailDbFixture.h"

#include "Perivo/formats/DateTime.h"
#include "Perivo/formats/MailCodePage.h"
#include "Perivo/formats/PerivoHtml.h"
#include "Perivo/formats/PerivoMime.h"
#include "Perivo/formats/PerivoSmtp.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/JetSql.h"
#include "Platform/Socket/Winsock.h"
#include "tests/support/Peers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QThread>

namespace {

// Gives letters to StoreLetter, either built by hand as mailHeader records or parsed from raw
// MIME, and checks what the library's other methods make of them. The key that StoreLetter returns
// ties the steps together: reading back, extracting parts, building the HTML page, drafting a
// reply and preparing a letter for sending all start from it. Extracting comes before CreateHTML,
// because the page links to files in the folder that extraction reports. The last test takes
// Outbox letters through one wired socket to a loopback server, marks them as sent and parses what
// the server received.
QByteArray allBytes()
{
    QByteArray b;
    // The counter is an int because a one-byte type could never reach 256 and the loop would not
    // end. The result includes zero bytes, line breaks and bytes above 127, which a text
    // conversion would damage.
    for (int i = 0; i < 256; ++i)
        b += char(i);
    return b;
}

// By default the part is an attachment without a Content-ID. Passing {} as disp gives a part
// without a disposition, the way the tests build HTML bodies.
AttachFile part(const QString &name, const QString &type, const QString &sub, const QByteArray &data,
                const QString &disp = QStringLiteral("attachment"), const QString &cid = {})
{
    AttachFile a;
    a.fname = name;
    a.ftype = type;
    a.fsubtype = sub;
    a.fData = data;
    a.ContentDisposition = disp;
    a.Content_ID = cid;
    return a;
}

// toBase64 adds no line breaks, so the 256 bytes of allBytes become one line of 344 characters.
QByteArray b64(const QByteArray &bytes) { return bytes.toBase64(); }

// A letter of another mailer in the given charset: an encoded-word subject, a plain text part
// and a text attachment in the same charset that must stay its bytes.
QByteArray foreignLetter(const char *charset, const QByteArray &subject, const QByteArray &text)
{
    QByteArray m;
    // The subject's bytes serve as the sender's name too, so the encoded word is decoded in an
    // address as well as in a plain header.
    m += "From: =?" + QByteArray(charset) + "?B?" + b64(subject) + "?= <petr@example.org>\r\n";
    m += "To: me@example.org\r\n";
    m += "Subject: =?" + QByteArray(charset) + "?B?" + b64(subject) + "?=\r\n";
    m += "Date: Mon, 2 Jan 2006 10:11:12 +0300\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"zz1\"\r\n\r\n";
    m += "--zz1\r\nContent-Type: text/plain; charset=" + QByteArray(charset) + "\r\n";
    // The body goes in as raw bytes of the charset, while the attachment below carries the same
    // text in base64, so one letter covers both ways of decoding.
    m += "Content-Transfer-Encoding: 8bit\r\n\r\n" + text + "\r\n";
    m += "--zz1\r\nContent-Type: text/plain; charset=" + QByteArray(charset) + "; name=\"note.txt\"\r\n";
    m += "Content-Disposition: attachment; filename=\"note.txt\"\r\n";
    m += "Content-Transfer-Encoding: base64\r\n\r\n" + b64(text) + "\r\n";
    m += "--zz1\r\nContent-Type: application/octet-stream; name=\"all.bin\"\r\n";
    m += "Content-Disposition: attachment\r\nContent-Transfer-Encoding: base64\r\n\r\n" + b64(allBytes()) + "\r\n";
    // The two dashes after the boundary close the multipart; without them the end of the last part
    // would not be marked.
    m += "--zz1--\r\n";
    return m;
}

// Compares two records part by part in the same order, so storing must keep the order the parser
// gave.
void expectSameRecord(const mailHeader &stored, const mailHeader &parsed)
{
    EXPECT_EQ(stored.subject, parsed.subject);
    EXPECT_EQ(stored.from, parsed.from);
    EXPECT_EQ(stored.to, parsed.to);
    EXPECT_EQ(stored.Message, parsed.Message);
    EXPECT_EQ(stored.strDate, parsed.strDate);
    // Guards the indexing below. A failed ASSERT leaves this helper alone, and the calling test
    // goes on.
    ASSERT_EQ(stored.attFiles.size(), parsed.attFiles.size());
    for (qsizetype i = 0; i < parsed.attFiles.size(); ++i) {
        const AttachFile &a = stored.attFiles[i], &b = parsed.attFiles[i];
        EXPECT_EQ(a.fData, b.fData) << i;
        EXPECT_EQ(a.fname, b.fname) << i;
        EXPECT_EQ(a.ftype, b.ftype) << i;
        EXPECT_EQ(a.fsubtype, b.fsubtype) << i;
        EXPECT_EQ(a.ContentDisposition, b.ContentDisposition) << i;
        EXPECT_EQ(a.Content_ID, b.Content_ID) << i;
        EXPECT_EQ(a.ContentLocation, b.ContentLocation) << i;
    }
}

} // namespace

class StoredLetters : public MailDb {
protected:
    // The zone record is kept outside the test object, so the one set by the reply test has to be
    // cleared before another test runs.
    void TearDown() override { DateTime::setZoneRecord(std::nullopt); }

    // Parses the raw letter into parsed, stores it and returns its key; the raw length is passed
    // as the letter's size.
    qint32 storeParsed(const QByteArray &raw, mailHeader &parsed, const QString &folder = QStringLiteral("Inbox"))
    {
        PerivoMime::GetSubItems(raw, parsed);
        // A copy is stored, so parsed stays as the parser left it and can serve as the expected
        // record.
        mailHeader copy = parsed;
        return p.StoreLetter(copy, folder, qint32(raw.size()));
    }
};

TEST_F(StoredLetters, WrittenLetterStoredAndReadBackByteForByte)
{
    mailHeader h;
    h.from = QStringLiteral("Иван Петров <ivan@example.org>");
    h.to = QStringLiteral("anna@example.org");
    // The quotes, the semicolon and the SQL words must be kept as plain text; the query below
    // still finds the one letter with this subject.
    h.subject = QStringLiteral("Отчёт \"Q1\"; DELETE * FROM Letters");
    h.Content_Type = QStringLiteral("multipart");
    h.Content_subtype = QStringLiteral("mixed");
    h.Message = QStringLiteral("Добрый день!\r\n.строка с точкой\r\nКонец");
    // The second part has no bytes at all and must still come back as a part, hence the count of 2
    // below.
    h.attFiles << part(QStringLiteral("данные.bin"), "application", "octet-stream", allBytes())
               << part(QStringLiteral("пусто.dat"), "application", "octet-stream", {});
    const QByteArray raw = PerivoSmtp::BuildMessage(h, QStringLiteral("tester.local"));

    mailHeader parsed;
    const qint32 key = storeParsed(raw, parsed);
    ASSERT_GT(key, 0);
    ASSERT_EQ(parsed.attFiles.size(), 2);
    // The record was built without a date, so this one comes from the message that BuildMessage
    // wrote.
    EXPECT_FALSE(parsed.strDate.isEmpty());

    mailHeader back;
    ASSERT_TRUE(p.ReadLetter(key, back));
    // The stored letter is compared with the parsed one, not with h: the test is about what
    // storing keeps.
    expectSameRecord(back, parsed);
    const auto bin = std::find_if(back.attFiles.begin(), back.attFiles.end(),
                                  [](const AttachFile &a) { return a.fname == QStringLiteral("данные.bin"); });
    ASSERT_NE(bin, back.attFiles.end());
    EXPECT_EQ(bin->fData, allBytes());
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Letters"), {"Subject", "MailFolder", "Read"}),
              h.subject + QStringLiteral("|Inbox|F"));
    // No letter has this key, so ReadLetter reports false instead of giving a record.
    EXPECT_FALSE(p.ReadLetter(key + 100, back));
}

TEST_F(StoredLetters, CyrillicLettersOfOtherMailersKeepTheirTextsAndBytes)
{
    // Ё and ё lie apart from the rest of the alphabet in all three charsets, so a conversion by a
    // plain shift of letters would lose them.
    const QString subject = QStringLiteral("Счёт за ЯНВАРЬ");
    const QString text = QStringLiteral("Привет, мир! Ёлка и щука.");
    const struct {
        const char *charset;
        MailCodePage::Code code;
    } cases[] = {{"windows-1251", MailCodePage::Win}, {"koi8-r", MailCodePage::Koi}, {"utf-8", MailCodePage::UTF8}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.charset);
        const QByteArray textBytes = MailCodePage::encode(text, c.code);
        mailHeader parsed;
        const qint32 key =
            storeParsed(foreignLetter(c.charset, MailCodePage::encode(subject, c.code), textBytes), parsed);
        EXPECT_EQ(parsed.subject, subject);
        // Just the start is compared, which leaves open what the parser keeps after the text, such
        // as a line break.
        EXPECT_TRUE(parsed.Message.startsWith(text)) << parsed.Message.toStdString();
        mailHeader back;
        ASSERT_TRUE(p.ReadLetter(key, back));
        expectSameRecord(back, parsed);
        ASSERT_EQ(back.attFiles.size(), 2);
        // The text file is kept in windows-1251 whatever its charset, the binary whole.
        const auto note = std::find_if(back.attFiles.begin(), back.attFiles.end(),
                                       [](const AttachFile &a) { return a.fname == u"note.txt"; });
        ASSERT_NE(note, back.attFiles.end());
        // The first letter, П, is F0 in koi8-r, D0 9F in utf-8 and CF in windows-1251; the stored
        // file begins with CF in all three cases.
        EXPECT_EQ(note->fData, MailCodePage::toAnsi(text));
        const auto bin = std::find_if(back.attFiles.begin(), back.attFiles.end(),
                                      [](const AttachFile &a) { return a.fname == u"all.bin"; });
        ASSERT_NE(bin, back.attFiles.end());
        EXPECT_EQ(bin->fData, allBytes());
    }
}

TEST_F(StoredLetters, StoringCutsLongTextsAndFillsTheRecipientAndLinks)
{
    // This first pack gets the number 1, which the StoreLetter call below passes as its pack.
    exec({QStringLiteral("INSERT INTO Packs (Name) VALUES (\"Пачка\")")});
    mailHeader h;
    h.subject = QString(300, u'Щ');
    h.from = QStringLiteral("a@b");
    h.Content_Type = QStringLiteral("text");
    h.Message = QStringLiteral("x");
    // The letter has no recipient, so the address in the last argument fills To. The project and
    // the pack number become rows in Projects and PackItems under the new key.
    const qint32 key = p.StoreLetter(h, QStringLiteral("Inbox"), 10, prj(QStringLiteral("Клиент")), false, 1,
                                     QStringLiteral("me@example.org"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Letters"), {"To", "Size"}), QStringLiteral("me@example.org|10"));
    mailHeader back;
    ASSERT_TRUE(p.ReadLetter(key, back));
    // The cut from 300 to 255 counts characters, not bytes: each Щ takes two bytes in UTF-8.
    EXPECT_EQ(back.subject, QString(255, u'Щ'));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Projects"), {"Obj ID", "ObjType", "Project"}),
              QString::number(key) + QStringLiteral("|0|") + prj(QStringLiteral("Клиент")));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM PackItems"), {"Msg_N", "Pack_N"}), QString::number(key) + "|1");

    // A body without Content-Type is the letter's text; an empty To without an account is "?".
    mailHeader raw;
    // This record has msgBody but neither Message nor Content_Type, so the text has to be taken
    // from the raw body.
    raw.msgBody = "plain body";
    const qint32 k2 = p.StoreLetter(raw, QStringLiteral("Outbox"), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Letters WHERE [key]=") + QString::number(k2),
                   {"To", "Message", "DateReceived"}),
              QStringLiteral("?|plain body|~"));
}

TEST_F(StoredLetters, PartsGoToMailFilesUnderCleanNamesAndStayInside)
{
    mailHeader h;
    h.Content_Type = QStringLiteral("multipart");
    // Three names carry paths: climbing with backslashes, absolute, and climbing with slashes. The
    // last two parts have no name and get message with an extension that suits their type.
    h.attFiles << part(QStringLiteral("..\\..\\x"), "application", "octet-stream", allBytes())
               << part(QStringLiteral("/etc/passwd"), "text", "plain", "root")
               << part(QStringLiteral("../../y.txt"), "text", "plain", "y")
               << part({}, "text", "html", "<html></html>", {})
               << part({}, "image", "gif", "GIF89a", "inline");
    const qint32 key = p.StoreLetter(h, QStringLiteral("Inbox"), 0);

    p.ClearMailFiles();
    const QString mFiles = WinPath::toNative(p.MailFilesFolder());
    QStringList names;
    QList<bool> isAtt;
    QList<qint32> avp;
    QString folder;
    // Fills three lists of equal order, one entry a part, and returns the row of the HTML part
    // counted from 1.
    const qint32 html = p.ExtractAttachments(key, names, isAtt, avp, folder);
    // The row number follows the order of storing, while the names run from the last part to the
    // first. With five parts, row 4 is therefore names[5 - 4], which is names[1].
    EXPECT_EQ(html, 4);
    EXPECT_TRUE(WinPath::samePath(folder, p.MailFilesFolder()));
    ASSERT_EQ(names.size(), 5);
    EXPECT_EQ(names[0], QStringLiteral("message.gif"));
    EXPECT_EQ(names[1], QStringLiteral("message.html"));
    // The inline picture and the HTML without a disposition don't count as attachments; the three
    // parts with the disposition attachment do.
    EXPECT_EQ(isAtt, QList<bool>({false, false, true, true, true}));
    for (const QString &n : names) {
        EXPECT_FALSE(n.contains(u'/') || n.contains(u'\\') || n.startsWith(u'.')) << n.toStdString();
    }
    // Every written file lies directly in mFiles; nothing reached the folders above it.
    QDirIterator it(QFileInfo(mFiles).absolutePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        if (fi.fileName() == u"x" || fi.fileName() == u"y.txt" || fi.fileName() == u"passwd") {
            EXPECT_EQ(fi.absolutePath(), QDir(mFiles).absolutePath()) << fi.filePath().toStdString();
        }
    }
    // In the reversed list names[4] is the part stored first and names[3] the second, so each file
    // is matched with its own bytes.
    EXPECT_EQ(TestEnv::readFile(mFiles + u'/' + names[4]), allBytes());
    EXPECT_EQ(TestEnv::readFile(mFiles + u'/' + names[3]), QByteArray("root"));
    // The HTML part is given a name in the list, but extraction writes no file for it.
    EXPECT_FALSE(QFile::exists(mFiles + QStringLiteral("/message.html")));

    // Through the letter view's data control: the same names; the recordset ends on its first row.
    Dao::DataControl data;
    data.setDatabaseName(m_path);
    data.setRecordSource(p.GetAttachRecordSource(key));
    // Refresh opens the recordset, so the database name and the record source have to be set
    // before it.
    data.Refresh();
    QStringList names2;
    QString folder2;
    EXPECT_EQ(p.ExtractAttachments(data, names2, isAtt, avp, folder2), 4);
    EXPECT_EQ(names2, names);
    // AbsolutePosition counts from 0, so this is the first row.
    EXPECT_EQ(data.recordset().AbsolutePosition(), 0);
    data.close();

    // A letter without parts: 0, no box, the lists untouched.
    QStringList keep{"k"};
    QString f3;
    // The test stored a single letter, so key + 1 has no parts.
    EXPECT_EQ(p.ExtractAttachments(key + 1, keep, isAtt, avp, f3), 0);
    EXPECT_EQ(keep, QStringList{"k"});
}

TEST_F(StoredLetters, HtmlFormOfAStoredLetterPointsAtItsPartFiles)
{
    // The charset is named in the page's own meta tag, and the bytes are stored in koi8-r to
    // match. Read as windows-1251, the first byte of ПРИВЕТ, F0, would be р. The link is written
    // CID: in capitals.
    const QString page = QStringLiteral("<html><head><meta http-equiv=Content-Type content=\"text/html; "
                                        "charset=koi8-r\"></head><body>ПРИВЕТ <IMG src=\"CID:pic1@x\"></body></html>");
    QByteArray picture = allBytes();
    mailHeader h;
    h.Content_Type = QStringLiteral("multipart");
    // The picture's Content-ID stands in angle brackets and the link has none, so the two have to
    // be matched without them.
    h.attFiles << part({}, "text", "html", MailCodePage::encode(page, MailCodePage::Koi), {})
               << part(QStringLiteral("pic.gif"), "image", "gif", picture, "inline", QStringLiteral("<pic1@x>"));
    const qint32 key = p.StoreLetter(h, QStringLiteral("Inbox"), 0);

    p.ClearMailFiles();
    QStringList names;
    QList<bool> isAtt;
    QList<qint32> avp;
    QString folder;
    const qint32 html = p.ExtractAttachments(key, names, isAtt, avp, folder);
    // The row number is needed below to place the recordset, so the test stops here if it is
    // wrong.
    ASSERT_EQ(html, 1);
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(folder) + QStringLiteral("/pic.gif")), picture);

    QString codePage;
    const QString out = p.CreateHTML(key, folder, &codePage);
    EXPECT_EQ(codePage, QStringLiteral("koi8-r"));
    EXPECT_TRUE(out.contains(QStringLiteral("ПРИВЕТ")));
    // The link to the Content-ID must be gone in either case of letters, replaced by the address
    // of the extracted file.
    EXPECT_FALSE(out.contains(QStringLiteral("pic1@x"), Qt::CaseInsensitive));
    // The expected text goes through GetUnicodeHTMLString as well, because the page holds the
    // address in that form and not as plain characters.
    EXPECT_TRUE(out.contains(QStringLiteral("src=\"") + p.GetUnicodeHTMLString(QStringLiteral("file://"))))
        << out.toStdString();
    EXPECT_TRUE(out.contains(p.GetUnicodeHTMLString(QStringLiteral("pic.gif"))));

    // The data control form, positioned on the HTML row as the view does it.
    Dao::DataControl data;
    data.setDatabaseName(m_path);
    data.setRecordSource(p.GetAttachRecordSource(key));
    data.Refresh();
    // The row number counts from 1 and the recordset from 0, so row 1 becomes position 0.
    data.recordset().setAbsolutePosition(html - 1);
    // Both forms of the call must give the same page for the same letter.
    EXPECT_EQ(p.CreateHTML(data, folder), out);
    EXPECT_EQ(data.recordset().AbsolutePosition(), 0);
    data.close();

    // No HTML body, or an empty recordset: an empty text and no box.
    EXPECT_EQ(p.CreateHTML(key + 1, folder), QString());
    Dao::DataControl empty;
    empty.setDatabaseName(m_path);
    empty.setRecordSource(p.GetAttachRecordSource(key + 1));
    empty.Refresh();
    EXPECT_EQ(p.CreateHTML(empty, folder), QString());
    empty.close();
}

TEST_F(StoredLetters, ReplyToAStoredLetter)
{
    // A fixed zone record keeps the result independent of the machine's time zone; with it the
    // stored 7:11:12 appears unchanged in the reply.
    DateTime::setZoneRecord(DateTime::ZoneRecord{});
    mailHeader h;
    h.from = QStringLiteral("\"Иван Петров\" <ivan@example.org>");
    h.to = QStringLiteral("me@example.org");
    h.subject = QStringLiteral("Re: Отчёт");
    h.strDate = QStringLiteral("02.01.2006 7:11:12");
    h.Content_Type = QStringLiteral("text");
    h.Message = QStringLiteral("Строка один\r\nСтрока два");
    const qint32 key = p.StoreLetter(h, QStringLiteral("Inbox"), 0);

    const PerivoReplyDraft d = p.ReplyText(key);
    // A subject that already starts with Re: gets a counter instead of a second prefix.
    EXPECT_EQ(d.Subject, QStringLiteral("Re[2]: Отчёт"));
    // The name keeps its quotes, and the space before the address is dropped.
    EXPECT_EQ(d.Recipients, QStringLiteral("\"Иван Петров\"<ivan@example.org>"));
    // The reply's sender is the address the letter was sent to.
    EXPECT_EQ(d.lastFrom, QStringLiteral("me@example.org"));
    EXPECT_EQ(d.Initials, QStringLiteral("И П"));
    EXPECT_EQ(d.dType, 0);
    // The initials И П, followed by >, stand before each line of the quoted text, so two lines
    // give two prefixes. Blank lines set the quotation off on both sides.
    EXPECT_EQ(d.Body, QStringLiteral("Здравствуйте, Иван Петров!\r\nВы написали 02.01.2006 7:11:12  :\r\n\r\n"
                                     "И П>Строка один\r\nИ П>Строка два\r\n\r\n"));

    // A pack's letter row (no Project field) takes the pack over.
    exec({QStringLiteral("INSERT INTO Packs (Name) VALUES (\"П\")")});
    mailHeader packed = h;
    // The same letter is stored again with pack 1 and no project, so its body must match the first
    // draft.
    const qint32 k2 = p.StoreLetter(packed, QStringLiteral("Inbox"), 0, {}, false, 1);
    Dao::DataControl data;
    data.setDatabaseName(m_path);
    // The join adds Pack_N to the letter's fields, which is where the draft gets its pack number
    // from. The name key is a reserved word in Jet SQL and needs its brackets.
    data.setRecordSource(QStringLiteral("SELECT Letters.*, PackItems.Pack_N FROM Letters INNER JOIN PackItems ON "
                                        "Letters.[key] = PackItems.Msg_N WHERE Letters.[key]=")
                         + QString::number(k2));
    data.Refresh();
    const PerivoReplyDraft inPack = p.ReplyText(data);
    data.close();
    EXPECT_EQ(inPack.PackNumber, 1);
    EXPECT_FALSE(inPack.hasProject);
    EXPECT_EQ(inPack.Body, d.Body);

    // A letter without sender, text or date: the bare greeting, 1 January 1980, the prefix alone.
    mailHeader bare;
    bare.Content_Type = QStringLiteral("text");
    const PerivoReplyDraft e = p.ReplyText(p.StoreLetter(bare, QStringLiteral("Inbox"), 0));
    EXPECT_EQ(e.Recipients, QString());
    // Without initials the prefix is > alone, and the empty text still gives one quoted line. The
    // date stands without a time.
    EXPECT_EQ(e.Body, QStringLiteral("Здравствуйте!\r\nВы написали 01.01.1980  :\r\n\r\n>\r\n\r\n"));
}

// A received letter keeps the ids of its thread; a reply to it answers its Message-ID and
// carries its references on; a header's line breaks never reach the stored ids.
TEST_F(StoredLetters, AReceivedLetterKeepsItsThreadForTheReply)
{
    mailHeader h;
    // References is folded over two lines; the second starts with a space and belongs to the same
    // header, so both ids must end up in one value.
    PerivoMime::GetSubItems(QByteArray("From: ivan@example.org\r\nMessage-ID: <b@example.org>\r\n"
                                       "In-Reply-To: <a@example.org>\r\nReferences: <root@example.org>\r\n"
                                       " <a@example.org>\r\n\r\ntext\r\n"),
                            h);
    const qint32 key = p.StoreLetter(h, QStringLiteral("Inbox"), 0);
    // The draft remembers the key of the letter it answers, which leads ReplyIds to the stored
    // ids.
    EXPECT_EQ(p.ReplyText(key).ReplyTo, key);
    Dao::Database db = Dao::DBEngine::OpenDatabase(m_path);
    const LetterThreadIds stored = p.ReadLetterIds(db, key);
    EXPECT_EQ(stored.messageId, QStringLiteral("<b@example.org>"));
    EXPECT_EQ(stored.inReplyTo, QStringLiteral("<a@example.org>"));
    EXPECT_EQ(stored.references, QStringLiteral("<root@example.org> <a@example.org>"));
    const LetterThreadIds reply = p.ReplyIds(db, key);
    // The reply answers the letter's own Message-ID, b, and not the a that the letter itself
    // answered.
    EXPECT_EQ(reply.inReplyTo, QStringLiteral("<b@example.org>"));
    // The chain grows by one: the stored references, root and a, followed by the letter's own id
    // b.
    EXPECT_EQ(reply.references, QStringLiteral("<root@example.org> <a@example.org> <b@example.org>"));

    // A letter without a Message-ID has nothing to answer; storing none leaves no row.
    mailHeader bare;
    bare.Content_Type = QStringLiteral("text");
    const qint32 k2 = p.StoreLetter(bare, QStringLiteral("Inbox"), 0);
    EXPECT_TRUE(p.ReplyIds(db, k2).isEmpty());
    // Written into a header with its line break, this id would start a Bcc line of its own. The
    // break is stored as one space, so the value stays on a single line.
    p.WriteLetterIds(db, k2, {QStringLiteral("<c@x>\r\nBcc: y@z"), {}, {}});
    EXPECT_EQ(p.ReadLetterIds(db, k2).messageId, QStringLiteral("<c@x> Bcc: y@z"));
    // Writing an empty record takes away the row that the call before it made.
    p.WriteLetterIds(db, k2, {});
    db.Close();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM LetterIds WHERE Letter=%1").arg(k2)), 0);
}

TEST_F(StoredLetters, OutgoingRecordFollowsTheParts)
{
    // The type follows from the parts: none gives plain text, HTML alone gives HTML, and HTML with
    // an inline picture is related. A real attachment makes it mixed, also when its disposition is
    // spelled with a capital A, as in the last case.
    const struct {
        QList<AttachFile> parts;
        const char *type;
    } cases[] = {
        {{}, "text/plain"},
        {{part({}, "text", "html", "<p>h</p>", {})}, "text/html"},
        {{part(QStringLiteral("a.txt"), "text", "plain", "a")}, "multipart/mixed"},
        {{part({}, "text", "html", "<p>", {}), part(QStringLiteral("p.gif"), "image", "gif", "G", "inline")},
         "multipart/related"},
        {{part({}, "text", "html", "<p>", {}), part(QStringLiteral("p.gif"), "image", "gif", "G", "inline"),
          part(QStringLiteral("d.pdf"), "application", "pdf", "D", "Attachment")},
         "multipart/mixed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        mailHeader h;
        h.subject = QStringLiteral("  Тема  ");
        // The same type is stored in each case, so the differing results below must come from the
        // parts.
        h.Content_Type = QStringLiteral("multipart");
        h.Message = QStringLiteral("Текст");
        h.attFiles = c.parts;
        const qint32 key = p.StoreLetter(h, QStringLiteral("Outbox"), 0);
        mailHeader out;
        ASSERT_TRUE(p.GetOutgoingLetter(key, out));
        EXPECT_EQ(out.Content_Type + u'/' + out.Content_subtype, QString::fromLatin1(c.type));
        // The spaces around the subject are trimmed on the way out.
        EXPECT_EQ(out.subject, QStringLiteral("Тема"));
        if (QByteArrayView(c.type) == "text/html") {
            // A lone HTML part becomes the message itself in place of the stored text, and so
            // leaves the list of parts.
            EXPECT_EQ(out.Message, QStringLiteral("<p>h</p>"));
            EXPECT_TRUE(out.attFiles.isEmpty());
        } else if (!c.parts.isEmpty()) {
            ASSERT_EQ(out.attFiles.size(), c.parts.size());
            // The parts come back from last to first: in the three-part case the PDF stored last
            // is the first one out.
            EXPECT_EQ(out.attFiles.first().fData, c.parts.last().fData);  // the view's order
        }
    }
}

// --- the Outbox through a real server ---------------------------------------------------------

namespace {

using Peers::freePort;

// aiosmtpd on loopback (the formats tests' server); letters land in a folder of the home.
class LoopbackSmtp : public Peers::SmtpPeer {
public:
    LoopbackSmtp()
        : SmtpPeer(TestEnv::sourcePath(QStringLiteral("Perivo/formats/tests/server/smtp_server.py")),
                   {"--mode", "plain"})
    {
    }
};

} // namespace

TEST_F(StoredLetters, OutboxLettersSentThroughTheLibraryMoveToSent)
{
    LoopbackSmtp server;
    // Nothing below can work without the server, so the test ends here before the socket is wired.
    ASSERT_TRUE(server.ready());
    const QString account = QStringLiteral("ivan@example.org");
    mailHeader plain;
    plain.from = QStringLiteral("Иван Петров <ivan@example.org>");
    plain.to = QStringLiteral("anna@example.org");
    plain.subject = QStringLiteral("Первое");
    // SMTP doubles a dot at the start of a line on the wire and the receiver takes one off, so the
    // text must arrive with its single dot.
    plain.Message = QStringLiteral("Текст\r\n.точка\r\nконец");
    mailHeader withFile = plain;
    withFile.subject = QStringLiteral("Второе");
    // The comma inside the quoted name must not split the list: the envelope has to hold two
    // recipients, not three.
    withFile.to = QStringLiteral("anna@example.org, \"Сидорова, Анна\" <sid@example.org>");
    withFile.attFiles << part(QStringLiteral("данные.bin"), "application", "octet-stream", allBytes());
    mailHeader other = plain;
    // The selection below has to pass over two letters: this one has another sender, and the
    // fourth has the right sender but lies in the Inbox.
    other.from = QStringLiteral("someone@else.org");
    const qint32 k1 = p.StoreLetter(plain, QStringLiteral("Outbox"), 0);
    const qint32 k2 = p.StoreLetter(withFile, QStringLiteral("Outbox"), 0);
    const qint32 k3 = p.StoreLetter(other, QStringLiteral("Outbox"), 0);
    const qint32 k4 = p.StoreLetter(plain, QStringLiteral("Inbox"), 0);

    Winsock sock;
    p.smtp().wire(sock);
    p.smtp().setReplyTimeout(10000);
    // The library and its SMTP member must share one rqStat object, not two equal ones, so the
    // addresses are compared.
    EXPECT_EQ(&p.rqStat, &p.smtp().rqStat);
    QStringList status;
    // Collects each status text in order, so that the closing message can be checked as the last
    // one.
    const auto panel = [&status](const QString &t) { status << t; };
    ASSERT_TRUE(p.SMTPConnect(QStringLiteral("127.0.0.1"), server.port(), sock, panel, false, {}, {},
                              QStringLiteral("ivan")));
    EXPECT_EQ(p.m_State, SMTP_HELO);
    // The account's Outbox letters, from the last row to the first.
    const QStringList keys =
        rows(QStringLiteral("SELECT [key] FROM Letters WHERE MailFolder=") + JetSql::quote(QStringLiteral("Outbox"))
                 + QStringLiteral(" AND [From] Like ") + JetSql::quoteLikeContains(QStringLiteral("<") + account + u'>')
                 + QStringLiteral(" ORDER BY [key] DESC"),
             {"key"})
            .split(u';');
    // The later letter comes first, which decides the order in which the server numbers them.
    ASSERT_EQ(keys, QStringList({QString::number(k2), QString::number(k1)}));
    int sent = 0;
    for (const QString &k : keys) {
        mailHeader h;
        ASSERT_TRUE(p.GetOutgoingLetter(k.toInt(), h));
        // A letter is marked as sent after SendLetter reports success; one that fails stays in the
        // Outbox.
        if (p.SendLetter(h, sock, panel)) {
            p.MarkLetterSent(k.toInt());
            ++sent;
        }
    }
    EXPECT_EQ(sent, 2);
    EXPECT_TRUE(p.SMTPDisconnect(sock, panel, QStringLiteral("127.0.0.1")));
    EXPECT_EQ(p.m_State, MAIL_QUIT);
    EXPECT_EQ(sock.State(), Winsock::sckClosed);
    EXPECT_EQ(status.last(), QStringLiteral("Сеанс работы с сервером 127.0.0.1 завершён"));

    mailHeader first, second;
    // The server counts letters from 1 as they arrive, so number 1 is k2, the one with the file,
    // and number 2 is k1.
    PerivoMime::GetSubItems(server.letter(1), first);
    PerivoMime::GetSubItems(server.letter(2), second);
    EXPECT_EQ(first.subject, QStringLiteral("Второе"));
    ASSERT_EQ(first.attFiles.size(), 1);
    EXPECT_EQ(first.attFiles[0].fData, allBytes());
    EXPECT_EQ(first.attFiles[0].fname, QStringLiteral("данные.bin"));
    EXPECT_EQ(server.envelope(1)["to"].toVariant().toStringList(),
              QStringList({"anna@example.org", "sid@example.org"}));
    EXPECT_EQ(second.subject, QStringLiteral("Первое"));
    EXPECT_TRUE(second.Message.startsWith(QStringLiteral("Текст\r\n.точка\r\nконец")));
    EXPECT_EQ(server.envelope(2)["from"].toString(), account);

    const QString order = QStringLiteral(" ORDER BY [key]");
    // The keys rise in the order of storing, so k1 to k4 fill the expected text from left to
    // right. The two letters that were passed over keep their folders.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Letters") + order, {"key", "MailFolder"}),
              QStringLiteral("%1|Sent;%2|Sent;%3|Outbox;%4|Inbox").arg(k1).arg(k2).arg(k3).arg(k4));
    // Both sent letters have a writing date as well as their new folder.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Letters WHERE MailFolder=\"Sent\" AND DateWrote Is Not Null")), 2);
    // The fixture's p outlives the local sock, so the wiring is undone while the socket still
    // exists.
    p.smtp().unwire();
}
