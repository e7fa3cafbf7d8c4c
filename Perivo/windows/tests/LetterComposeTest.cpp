// The composer: storing a letter with its parts, sending it to a real SMTP server, reopening a
// stored letter, and closing a changed letter.

#include "PackWinFixture.h"
#include "Perivo/formats/MailCodePage.h"
#include "Perivo/formats/MailSettings.h"
#include "Perivo/windows/frmLetter.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Settings/Profile.h"
#include "tests/support/Peers.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTest>

using PerivoWindows::frmLetter;

namespace {

// Supplies the composer tests with a picture, two attachments and an account, and with short ways
// to fill a letter and read its stored parts. A typical test adds an account, activates a
// frmLetter, fills it, then stores or sends it and compares the database rows, the outgoing record
// or what the SMTP server received. The account has to exist before Form_Activate, because that
// call fills the sender list. Likewise dType is set before activation, which adapts the edit
// toolbars to it.
class Compose : public PackWin {
protected:
    void SetUp() override
    {
        PackWin::SetUp();
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        picture = TestEnv::home() + QStringLiteral("/pic.png");
        img.save(picture);
        attA = TestEnv::writeFile(QStringLiteral("docs/отчёт.pdf"), "%PDF-1.4 report");
        // The length counts the four leading bytes and the seven of "zipdata", 11 in all.
        attB = TestEnv::writeFile(QStringLiteral("docs/data.zip"), QByteArray("PK\x03\x04zipdata", 11));
    }

    void account(int port)
    {
        exec({QStringLiteral("INSERT INTO Accounts ([User], [@after], SMTP, SMTPport, SMTPauth, Personal) "
                             "VALUES (\"me\", \"example.org\", \"127.0.0.1\", %1, False, \"Я Сам\")")
                  .arg(port)});
    }

    // An HTML letter with one inserted picture and two attachments, filled in.
    void compose(frmLetter &w)
    {
        w.dType = 1;
        w.Form_Activate();
        w.txtTO->setText(QStringLiteral("you@example.net"));
        w.txtSubject->setText(QStringLiteral("Отчёт"));
        w.DHTMLEdit1->setDocumentHTML(QStringLiteral("<p>Привет, <b>мир</b></p>"));
        // The cursor goes to the end first, so that the picture comes after the text and not in
        // front of it.
        w.DHTMLEdit1->moveCursor(QTextCursor::End);
        w.insertPicture(picture);
        w.addAttachment(attA);
        w.addAttachment(attB);
    }

    // Lists the stored parts of one letter, fields joined by "|" and rows by ";". A field without
    // a value shows as "~", so an HTML body reads "text|html|~|~". Sorting by filename puts the
    // nameless body first and makes the result independent of the order in which parts were added.
    QString partsOf(qint32 key)
    {
        return rows(QStringLiteral("SELECT * FROM Files WHERE N=%1 ORDER BY filename").arg(key),
                    {"type", "subtype", "filename", "Content-Disposition"});
    }

    QString picture, attA, attB;
};

// Python's email package: the tree of parts as "type[;filename][;disposition]" lines.
QString pythonParts(const QByteArray &eml)
{
    // The message is handed over as a file, so its bytes reach Python unaltered. walk() goes depth
    // first and names a container before its contents, which lets a flat list of lines show the
    // nesting. An inserted picture gives "image/png;pic.png;inline", a container just
    // "multipart/mixed;;".
    const QString file = TestEnv::writeFile(QStringLiteral("got.eml"), eml);
    QProcess py;
    py.start(Peers::python(), {QStringLiteral("-c"),
                               QStringLiteral("import sys,email,email.policy\n"
                                              "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default)\n"
                                              "for p in m.walk():\n"
                                              " n=p.get_filename() or ''\n"
                                              " d=p.get_content_disposition() or ''\n"
                                              " print(p.get_content_type()+';'+n+';'+d)\n"),
                               file});
    py.waitForFinished(20000);
    return QString::fromUtf8(py.readAllStandardOutput()).trimmed();
}

// Follows one letter all the way: stored as a draft, stored again, sent, then parsed by a mail
// reader that shares no code with the composer.
TEST_F(Compose, HtmlLetterWithPictureAndAttachmentsIsStoredThenSentAndParsedBack)
{
    Peers::SmtpPeer server(TestEnv::sourcePath(QStringLiteral("Perivo/formats/tests/server/smtp_server.py")),
                           {QStringLiteral("--mode"), QStringLiteral("plain")});
    // The server is a process of its own; its port is used only after it has reported ready.
    ASSERT_TRUE(server.ready()) << server.stderrText().toStdString();
    account(server.port());
    frmLetter w;
    compose(w);
    // The sender's name was filled in by activation from the account's Personal field.
    EXPECT_EQ(w.txtSender->Text(), QStringLiteral("Я Сам"));

    const qint32 key = w.storeLetter(frmLetter::cmdSave);
    ASSERT_GT(key, 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Letters WHERE key=%1").arg(key), {"MailFolder", "From", "To"}),
              QStringLiteral("Rough copies|\"Я Сам\"<me@example.org>|you@example.net"));
    EXPECT_EQ(partsOf(key), QStringLiteral("text|html|~|~;application|zip|data.zip|attachment;"
                                           "image|png|pic.png|inline;application|pdf|отчёт.pdf|attachment"));
    const QString html = rows(QStringLiteral("SELECT Data FROM Files WHERE N=%1 AND subtype=\"html\"").arg(key), {"Data"});
    // The stored page refers to its picture by content id, which still works on another machine;
    // the local path must not remain in it.
    EXPECT_TRUE(html.contains(QStringLiteral("cid:pic.png"))) << html.toStdString();
    EXPECT_FALSE(html.contains(picture));

    // Storing again rewrites the same rows.
    ASSERT_EQ(w.storeLetter(frmLetter::cmdSave), key);
    // One HTML body, one picture and two attachments make four rows; a second storing that added
    // rows would give eight.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Files WHERE N=%1").arg(key)), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Letters")), 1);

    ASSERT_TRUE(w.sendLetter()) << w.StatusBar1->Panels().Item(1)->Text().toStdString();
    // Sending moves the stored row to "Sent" instead of adding another. The key is then emptied,
    // so that a later storing cannot overwrite the letter that went out.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Letters WHERE key=%1").arg(key), {"MailFolder"}), QStringLiteral("Sent"));
    EXPECT_TRUE(w.Message_key.isEmpty());
    const QByteArray eml = server.letter(1);
    ASSERT_FALSE(eml.isEmpty());
    // Read as a tree, mixed holds related and the two attachments, related holds alternative and
    // the picture, and alternative holds the plain and HTML texts. The attachments come in the
    // order they were added, pdf before zip, unlike the sorted rows above.
    EXPECT_EQ(pythonParts(eml), QStringLiteral("multipart/mixed;;\n"
                                               "multipart/related;;\n"
                                               "multipart/alternative;;\n"
                                               "text/plain;;\n"
                                               "text/html;;\n"
                                               "image/png;pic.png;inline\n"
                                               "application/pdf;отчёт.pdf;attachment\n"
                                               "application/zip;data.zip;attachment"));
}

// An HTML body is stored in windows-1251 where that page holds it, else in UTF-8 with its
// charset declared; either reads back into the composer and reaches the server as it was
// written (Python's email package reads the sent HTML part).
TEST_F(Compose, AnHtmlBodyKeepsEveryCharacterStoredReopenedAndSent)
{
    Peers::SmtpPeer server(TestEnv::sourcePath(QStringLiteral("Perivo/formats/tests/server/smtp_server.py")),
                           {QStringLiteral("--mode"), QStringLiteral("plain")});
    ASSERT_TRUE(server.ready()) << server.stderrText().toStdString();
    account(server.port());
    // The first text stops before "<b>", because the same string is looked for in the raw markup.
    // The second mixes an emoji, German letters and Japanese, which windows-1251 cannot hold
    // together, so the body has to fall back to UTF-8.
    struct Case {
        const char *body;
        const char *text;     // what must come back
        const char *charset;  // the stored bytes' charset
    } cases[] = {
        {"<p>Привет, <b>мир</b></p>", "Привет, ", "windows-1251"},
        {"<p>Привет 😀, Grüße, 日本</p>", "Привет 😀, Grüße, 日本", "utf-8"},
    };
    // One server serves both cases and numbers its letters from 1, so the counter runs on across
    // the loop.
    int sent = 0;
    for (const Case &c : cases) {
        const QString body = QString::fromUtf8(c.body);
        SCOPED_TRACE(c.body);
        qint32 key = 0;
        {
            // This composer is gone before the letter is reopened, so what the second window shows
            // can come only from the database.
            frmLetter w;
            w.dType = 1;
            w.Form_Activate();
            w.txtTO->setText(QStringLiteral("you@example.net"));
            w.txtSubject->setText(QStringLiteral("Знаки"));
            w.DHTMLEdit1->setDocumentHTML(body);
            key = w.storeLetter(frmLetter::cmdSave);
            ASSERT_GT(key, 0);
        }
        // The field is read as bytes and not through rows(), which gives text: the point here is
        // the encoding of what was stored.
        Dao::Database db = open();
        Dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Data FROM Files WHERE N=%1 AND subtype=\"html\"").arg(key), Dao::dbOpenSnapshot);
        ASSERT_FALSE(rs.eof());
        const QByteArray stored = rs.field(QStringLiteral("Data")).Value().toByteArray();
        rs.Close();
        db.Close();
        QString read;
        EXPECT_EQ(p.RecodeHTML(stored, read), QString::fromLatin1(c.charset)) << stored.toStdString();
        const QString text = QString::fromUtf8(c.text);
        // The expected text is encoded in the expected charset and searched for in the stored
        // bytes. "Привет, " takes 8 bytes in windows-1251 but 14 in UTF-8, so a body stored in the
        // wrong charset does not match.
        EXPECT_TRUE(stored.contains(QByteArrayView(c.charset) == "utf-8" ? text.toUtf8() : MailCodePage::toAnsi(text)));

        frmLetter w;
        w.open({{QStringLiteral("Message_key"), QString::number(key)}});
        w.Form_Activate();
        const QString reopened = w.DHTMLEdit1->DocumentHTML();
        EXPECT_TRUE(reopened.contains(text)) << reopened.toStdString();

        ASSERT_TRUE(w.sendLetter()) << w.StatusBar1->Panels().Item(1)->Text().toStdString();
        const QByteArray eml = server.letter(++sent);
        ASSERT_FALSE(eml.isEmpty());
        const QString file = TestEnv::writeFile(QStringLiteral("sent.eml"), eml);
        QProcess py;
        // get_content() undoes the transfer encoding and applies the declared charset, so a wrong
        // declaration shows up as wrong text. The script writes UTF-8 bytes straight to the output
        // buffer, which keeps the console's encoding out of the result.
        py.start(Peers::python(),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys,email,email.policy\n"
                                 "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default)\n"
                                 "sys.stdout.buffer.write(m.get_body(('html',)).get_content().encode())\n"),
                  file});
        ASSERT_TRUE(py.waitForFinished(20000));
        const QString html = QString::fromUtf8(py.readAllStandardOutput());
        EXPECT_TRUE(html.contains(text)) << html.toStdString() << py.readAllStandardError().toStdString();
    }
}

// Checks how the kind of letter and its contents decide the outermost type. Nothing is sent; the
// record made for sending is examined directly.
TEST_F(Compose, OutgoingStructureFollowsTheLetter)
{
    account(25);
    // A lone body is the letter itself. A picture wraps an HTML letter in related, an attachment
    // wraps either kind in mixed. An HTML body then becomes a multipart of its own, while plain
    // text adds no part: with an attachment it gives "application" alone, where HTML gives
    // "multipart,application".
    struct Case {
        int dType;
        bool picture, attachment;
        const char *top;
        const char *parts;  // the types of the top level's parts
    } cases[] = {
        {0, false, false, "text/plain", ""},
        {0, false, true, "multipart/mixed", "application"},
        {1, false, false, "text/html", ""},
        {1, true, false, "multipart/related", "multipart,image"},
        {1, false, true, "multipart/mixed", "multipart,application"},
    };
    for (const Case &c : cases) {
        frmLetter w;
        w.dType = c.dType;
        w.Form_Activate();
        if (c.dType)
            w.DHTMLEdit1->setDocumentHTML(QStringLiteral("<p>текст</p>"));
        else
            w.DHTMLEdit1->setPlainText(QStringLiteral("текст"));
        if (c.picture)
            w.insertPicture(picture);
        if (c.attachment)
            w.addAttachment(attA);
        const mailHeader h = w.outgoingRecord();
        QStringList types;
        // attFiles lists the top level only; parts inside a nested multipart do not appear here.
        for (const AttachFile &a : h.attFiles)
            types << a.ftype;
        EXPECT_EQ(h.Content_Type + u'/' + h.Content_subtype, QString::fromUtf8(c.top)) << c.dType << c.picture << c.attachment;
        EXPECT_EQ(types.join(u','), QString::fromUtf8(c.parts)) << c.top;
        if (c.dType && !c.picture && !c.attachment) {
            // The page itself is the letter, in the charset it declares.
            EXPECT_TRUE(h.Message.contains(QStringLiteral("<p")) && h.Message.contains(QStringLiteral("текст")))
                << h.Message.toStdString();
            EXPECT_TRUE(h.Message.contains(QStringLiteral("windows-1251"))) << h.Message.toStdString();
        } else {
            // Plain text stays in Message even beside an attachment. An HTML letter with parts
            // leaves Message empty, because its text travels inside the nested multipart.
            EXPECT_EQ(h.Message.trimmed(), c.dType ? QString() : QStringLiteral("текст"));
        }
    }
}

TEST_F(Compose, ALocalFileThatWasNotPutIntoTheLetterIsNeverMailed)
{
    account(25);
    const QString secret = TestEnv::writeFile(QStringLiteral("secret.png"), "not for mailing");
    frmLetter w;
    w.dType = 1;
    w.Form_Activate();
    w.DHTMLEdit1->setDocumentHTML(QStringLiteral("<p>x<img src=\"file://%1\"><img src=\"%1\"></p>").arg(secret));
    const qint32 key = w.storeLetter(frmLetter::cmdSave);
    EXPECT_EQ(partsOf(key), QStringLiteral("text|html|~|~")) << boxes->messages.join(u'\n').toStdString();
    const QString html = rows(QStringLiteral("SELECT Data FROM Files WHERE N=%1").arg(key), {"Data"});
    EXPECT_FALSE(html.contains(secret)) << html.toStdString();
    const mailHeader h = w.outgoingRecord();
    // The content is searched for, not the name, so the file would be noticed even if it went out
    // under another name.
    for (const AttachFile &a : h.attFiles)
        EXPECT_FALSE(a.fData.contains("not for mailing"));
}

// A reopened letter works on files in the window's folder, each named by its list item's Tag. The
// test deletes those files and tells apart two cases: an attachment the user took out of the list,
// which loses its row, and one still listed whose file is gone, which keeps the stored copy.
TEST_F(Compose, AReopenedLetterKeepsAPartWhoseFileIsGoneAndSaysSo)
{
    account(25);
    qint32 key = 0;
    {
        frmLetter w;
        compose(w);
        key = w.storeLetter(frmLetter::cmdSave);
    }
    const QString before = partsOf(key);
    frmLetter w;
    w.open({{QStringLiteral("Message_key"), QString::number(key)}});
    w.Form_Activate();
    EXPECT_EQ(w.txtSubject->Text(), QStringLiteral("Отчёт"));
    // The stored page knows its picture only by content id; reopening has to tie that id to a
    // picture in the editor again.
    EXPECT_EQ(w.bodyPictures().size(), 1) << w.DHTMLEdit1->DocumentHTML().toStdString();
    ASSERT_EQ(w.LvwAttach->ListItems().Count(), 2);
    // Listed last row first. Both files are removed from the window's folder; the zip also
    // leaves the letter.
    ASSERT_EQ(w.LvwAttach->ListItems().Item(1)->Text(), QStringLiteral("data.zip"));
    // Both files are deleted before the item is removed, since removing item 1 moves the second
    // item up into its place.
    QFile::remove(w.LvwAttach->ListItems().Item(1)->Tag().toString());
    QFile::remove(w.LvwAttach->ListItems().Item(2)->Tag().toString());
    w.LvwAttach->ListItems().Remove(1);
    ASSERT_EQ(w.storeLetter(frmLetter::cmdSave), key);
    // The zip is not reported: it was removed from the list on purpose. The pdf is still listed,
    // so its absence counts as a loss.
    EXPECT_EQ(w.missingParts(), QStringList{QStringLiteral("отчёт.pdf")});
    EXPECT_EQ(partsOf(key), QStringLiteral("text|html|~|~;image|png|pic.png|inline;application|pdf|отчёт.pdf|attachment"));
    EXPECT_NE(before, partsOf(key));
    // The user must be told that a part could not be read again.
    EXPECT_FALSE(boxes->messages.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Data FROM Files WHERE N=%1 AND filename=\"отчёт.pdf\"").arg(key), {"Data"}),
              QStringLiteral("%PDF-1.4 report"));
    // What goes out is what the box says stays: the kept copy.
    const mailHeader h = w.outgoingRecord();
    QStringList sent;
    // Nested multiparts are left out, and the picture sits inside one of them, so the pdf is the
    // only entry to remain. Its bytes must equal the copy in the database.
    for (const AttachFile &a : h.attFiles)
        if (a.ftype != u"multipart")
            sent << a.fname + u'=' + QString::fromLatin1(a.fData);
    EXPECT_EQ(sent, QStringList{QStringLiteral("отчёт.pdf=%PDF-1.4 report")});
}

// The question has just the buttons Yes and No. Cancel is tried as well and must act like No: the
// window closes and nothing is stored.
TEST_F(Compose, ClosingAChangedLetterAsksYesOrNoAndAlwaysCloses)
{
    account(25);
    struct Case {
        int answer;
        qint64 stored;
    } cases[] = {{Boxes::vbNo, 0}, {Boxes::vbYes, 1}, {Boxes::vbCancel, 0}};
    for (const Case &c : cases) {
        // Emptying the table for each answer lets the count below be 0 or 1 for this round alone.
        exec({QStringLiteral("DELETE FROM Letters")});
        frmLetter w;
        w.Show();
        w.Form_Activate();
        // Real clicks and keys are used, so the letter becomes changed the way it does for a user.
        // The typed "s" is also the subject by which the stored row is found.
        UserInput::click(w.txtSubject, w.txtSubject->rect().center());
        UserInput::type(QStringLiteral("s"));
        boxes->messages.clear();
        boxes->styles.clear();
        boxes->answers = {c.answer};
        EXPECT_TRUE(w.close()) << c.answer;
        EXPECT_EQ(boxes->messages, QStringList{QStringLiteral("Письмо изменено. Сохранить его в Черновиках?")}) << c.answer;
        EXPECT_EQ(boxes->styles, QList<int>{Boxes::vbYesNo | Boxes::vbQuestion}) << c.answer;
        EXPECT_FALSE(w.isVisible()) << c.answer;
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM Letters WHERE MailFolder=\"Rough copies\" AND Subject=\"s\"")),
                  c.stored)
            << c.answer;
    }
    // An unchanged letter closes without a question.
    frmLetter w;
    w.Form_Activate();
    boxes->messages.clear();
    // The window was never shown; the close event alone must pass without a question.
    QCloseEvent e;
    QCoreApplication::sendEvent(&w, &e);
    EXPECT_TRUE(boxes->messages.isEmpty());
}

// The buttons show an icon and no text, so the tooltip is what names the attach button.
TEST_F(Compose, TheAttachAndRecipientsMenuButtonsArePictures)
{
    frmLetter w;
    for (Forms::CommandButton *b : {w.cmdAttach, w.cmdToButtonMenu}) {
        EXPECT_TRUE(b->text().isEmpty()) << b->objectName().toStdString();
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
    }
    EXPECT_EQ(w.cmdAttach->toolTip(), QStringLiteral("Добавить файл"));
}

// With no account the activation ends early: it marks the window as activated but neither looks up
// the pack nor adapts the toolbars. Pack 999 does not exist, and with an account it would have
// been reset to 0.
TEST_F(Compose, WithoutAccountsTheFirstActivationLeavesTheEditToolbarsAndThePack)
{
    frmLetter w;
    w.PackNumber = 999;
    w.dType = 0;
    const bool background = w.tbEdit1->Buttons().Item(7)->Enabled();
    const bool table = w.tbEdit2->Buttons().Item(1)->Enabled();
    // Checked beforehand because the test would prove nothing about buttons that were disabled
    // from the start.
    ASSERT_TRUE(background && table) << "the edit toolbars start enabled";
    w.Form_Activate();
    EXPECT_TRUE(w.Activated);
    EXPECT_EQ(w.cmbFrom->ListCount(), 0);
    EXPECT_EQ(w.txtSender->Text(), QString());
    EXPECT_EQ(w.PackNumber, 999) << "the pack is not looked up";
    EXPECT_TRUE(w.tbEdit1->Buttons().Item(7)->Enabled());
    EXPECT_TRUE(w.tbEdit2->Buttons().Item(1)->Enabled());
}

} // namespace

namespace {

TEST_F(Compose, FirstActivationPreselectsTheSenderAndSetsUpTheWindowOnce)
{
    exec({QStringLiteral("INSERT INTO Accounts ([User], [@after], Personal) VALUES (\"a\", \"x.org\", \"Первый\")"),
          QStringLiteral("INSERT INTO Accounts ([User], [@after]) VALUES (\"b\", \"x.org\")"),
          QStringLiteral("INSERT INTO Accounts ([User], [@after], Personal) VALUES (\"b\", \"x.org\", \"Второй b\")")});
    struct Case {
        const char *lastFrom;
        int index;
        const char *sender;
    } cases[] = {
        {"", 0, "Первый"},
        {"\"Кто-то\"<a@x.org>", 0, "Первый"},
        {"B@X.ORG", 0, "Первый"},        // the case counts
        {"b@x.org", 2, "Второй b"},      // the later of two equal addresses
    };
    for (const Case &c : cases) {
        frmLetter w;
        w.lastFrom = QString::fromUtf8(c.lastFrom);
        w.Form_Activate();
        EXPECT_EQ(w.cmbFrom->currentIndex(), c.index) << c.lastFrom;
        EXPECT_EQ(w.txtSender->Text(), QString::fromUtf8(c.sender)) << c.lastFrom;
        const int fonts = w.cmbFont->ListCount();
        // Clearing the flag makes the next activation count as the first again. The lists must not
        // grow by it: three accounts stay three, not six.
        w.Activated = false;
        w.Form_Activate();
        EXPECT_EQ(w.cmbFont->ListCount(), fonts);
        EXPECT_EQ(w.cmbFrom->ListCount(), 3);
    }
    // A pack that is gone is forgotten; the set-up still counts as done.
    frmLetter w;
    w.PackNumber = 999;
    w.dType = 0;
    w.Form_Activate();
    // Here accounts exist, so the pack is looked up, not found, and its number cleared.
    EXPECT_EQ(w.PackNumber, 0);
    EXPECT_TRUE(w.Activated);
    EXPECT_TRUE(w.tbEdit1->Buttons().Item(1)->Enabled()) << "cut keeps its state";
    // These buttons serve HTML letters, and a letter with dType 0 turns them off.
    EXPECT_FALSE(w.tbEdit1->Buttons().Item(7)->Enabled());
    EXPECT_FALSE(w.tbEdit2->Buttons().Item(1)->Enabled());
}

// Positions are compared in twips. The tolerance of 20 allows for rounding to whole pixels, one of
// which is 15 twips at 96 dpi.
TEST_F(Compose, LayoutFollowsTheWindowAndTheRecipientsList)
{
    frmLetter w;
    w.resize(900, 600);
    w.Show();
    w.Form_Resize();
    const double photo = w.lvwPhoto->Width();
    EXPECT_NEAR(w.SSTab1->Width(), w.ScaleWidth() - photo - 60, 20);
    EXPECT_NEAR(w.lvwPhoto->Left(), w.SSTab1->Width() + 30, 20);
    EXPECT_NEAR(w.txtTO->Left() + w.txtTO->Width(), w.ScaleWidth() - 30, 20);
    // A hidden picture list gives its room back: the tabs then reach to 30 twips from the edge.
    w.lvwPhoto->hide();
    w.Form_Resize();
    EXPECT_NEAR(w.SSTab1->Width(), w.ScaleWidth() - 30, 20);
    // Tab 1 takes the size it has when it is selected.
    w.resize(700, 500);
    // The controls on tab 1 are measured only after it is selected, since that is when they take
    // the new window size.
    w.SSTab1->setTab(1);
    EXPECT_NEAR(w.cmdAttach->Left(), w.LvwAttach->Left() + w.LvwAttach->Width() + 30, 20);
    EXPECT_LT(w.cmdAttach->Left() + w.cmdAttach->Width(), w.SSTab1->Width());
    // Lower than its header: the editor's height is left, its width still follows the window.
    w.SSTab1->setTab(0);
    w.resize(1000, 140);
    // The resize has to be worked off before the height is read, or the comparison would start
    // from an old layout.
    QApplication::processEvents();
    const int editorHeight = w.DHTMLEdit1->height();
    w.resize(1100, 130);
    QApplication::processEvents();
    // The window lost 10 more pixels, yet the editor keeps its height, as there is none left to
    // share out. The width goes on following the window.
    EXPECT_EQ(w.DHTMLEdit1->height(), editorHeight);
    EXPECT_NEAR(Forms::Twips::fromPixelsX(w.DHTMLEdit1->width()), w.SSTab1->Width() - 90, 20);
}

// The user writes a new letter of a project and presses "Send": the letter goes out, and the
// composer stays open saying so, its project list as stored; the next "Save" stores a new letter.
TEST_F(Compose, AfterASendTheComposerStaysOpenAndTheNextSaveStoresANewLetter)
{
    Peers::SmtpPeer server(TestEnv::sourcePath(QStringLiteral("Perivo/formats/tests/server/smtp_server.py")),
                           {QStringLiteral("--mode"), QStringLiteral("plain")});
    ASSERT_TRUE(server.ready()) << server.stderrText().toStdString();
    account(server.port());
    // The library opens the composer by dialog name, so both the registration and the handler
    // below must be in place before NewLetter2 is called.
    frmLetter::registerWindow();
    boxes->onDialog = [](const QString &name, const QVariantMap &args) {
        const Boxes::DialogFactory open = Boxes::registeredDialog(name);
        return open ? open(args) : QVariantMap{};
    };
    p.NewLetter2(Perivo::plain, prj(QStringLiteral("Дом")), CurPrj, false, {}, 0, QStringLiteral("you@example.net"),
                 QStringLiteral("Отчёт"));
    frmLetter *w = frmLetter::sharedComposer();
    ASSERT_TRUE(w && w->isVisible());
    w->activateWindow();
    // Typed keys go to the active window; without this wait they could miss the editor.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    UserInput::click(w->DHTMLEdit1->viewport(), QPoint(20, 20));
    UserInput::type(QStringLiteral("Привет"));
    const auto press = [w](const char *key) {
        UserInput::press(w->Toolbar1->Buttons().Item(QString::fromLatin1(key))->widget());
    };
    press("Send");
    // The letter arrives in another process, so the count is polled instead of read once.
    EXPECT_TRUE(UserInput::waitUntil([&] { return server.received() == 1; }));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->StatusBar1->Panels().Item(1)->Text(), QStringLiteral("Письмо отправлено"));
    // The empty key is what makes the "Save" below add a row instead of turning the sent letter
    // back into a draft.
    EXPECT_TRUE(w->Message_key.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Letters"), {"MailFolder", "Subject"}), QStringLiteral("Sent|Отчёт"));
    ASSERT_EQ(w->LvwPrj->ListItems().Count(), 1);
    EXPECT_EQ(w->LvwPrj->ListItems().Item(1)->Text(), prj(QStringLiteral("Дом")));

    press("Save");
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Letters ORDER BY key"), {"MailFolder", "Subject"}),
              QStringLiteral("Sent|Отчёт;Rough copies|Отчёт"));
    // Both letters carry the project, one row each, so the second storing did not take the link
    // away from the first.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Projects WHERE ObjType=0")), 2);
    w->close();
}

// Files the user attaches through "Добавить файл" are stored with the type their extension
// gives: images, documents and archives by name, anything else as application data.
TEST_F(Compose, AttachedFilesTakeTheTypeOfTheirExtension)
{
    // No account is added here: storing a letter does not need one.
    frmLetter w;
    w.Show();
    w.Form_Activate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.txtTO->setText(QStringLiteral("you@example.net"));
    // The tab is clicked where it is drawn, so the switch goes through the same mouse handling as
    // the user's.
    UserInput::click(w.SSTab1, MakeGlimra::instance().drawnTabRect(w.SSTab1, 1).center());
    ASSERT_EQ(w.SSTab1->Tab(), 1);
    const QStringList names{"A.JPG", "b.doc", "c.txt", "d.bmp", "e.png", "f.xml"};
    for (const QString &name : names) {
        const QString file = TestEnv::writeFile(QStringLiteral("docs/") + name, "data");
        // The handler stays in boxes after this round of the loop, so it keeps its own copy of
        // file. It answers with a Windows path, as a file dialog would.
        boxes->onFile = [file](const Boxes::FileDialogRequest &) {
            Boxes::FileDialogAnswer a;
            a.cancelled = false;
            a.fileName = WinPath::fromNative(file);
            return a;
        };
        UserInput::press(w.cmdAttach);
    }
    ASSERT_EQ(w.LvwAttach->ListItems().Count(), names.size());
    UserInput::press(w.Toolbar1->Buttons().Item(QStringLiteral("Save"))->widget());
    const qint32 key = qint32(w.Message_key.toInt());
    ASSERT_GT(key, 0);
    // The extension's case does not matter: A.JPG gives image/jpeg. Not every image or text has a
    // type of its own: c.txt and d.bmp both fall back to application/octet-stream.
    EXPECT_EQ(partsOf(key), QStringLiteral("image|jpeg|A.JPG|attachment;application|msword|b.doc|attachment;"
                                           "application|octet-stream|c.txt|attachment;"
                                           "application|octet-stream|d.bmp|attachment;image|png|e.png|attachment;"
                                           "application|xml|f.xml|attachment"));
}

// The letter is stored before it is sent, so a failure loses nothing: the row waits in the Outbox
// and the composer keeps its key, whereas a successful send empties it.
TEST_F(Compose, AFailedSendLeavesTheLetterInTheOutboxAndTheNextCommandUpdatesIt)
{
    const int port = Peers::freePort();
    account(port);  // nobody listens there
    frmLetter w;
    w.Form_Activate();
    w.txtTO->setText(QStringLiteral("you@example.net"));
    w.DHTMLEdit1->setPlainText(QStringLiteral("текст"));
    EXPECT_FALSE(w.sendLetter());
    EXPECT_EQ(w.StatusBar1->Panels().Item(1)->Text(), QStringLiteral("Письмо не отправлено"));
    const QString key = w.Message_key;
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT MailFolder FROM Letters"), {"MailFolder"}), QStringLiteral("Outbox"));
    // The same key means the row was moved to the drafts, not copied there.
    EXPECT_EQ(QString::number(w.storeLetter(frmLetter::cmdSave)), key);
    EXPECT_EQ(rows(QStringLiteral("SELECT MailFolder FROM Letters"), {"MailFolder"}), QStringLiteral("Rough copies"));
    // The row deleted elsewhere: SendLater warns and stores the letter anew.
    exec({QStringLiteral("DELETE FROM Letters")});
    boxes->messages.clear();
    // The composer still holds the key of a row that no longer exists. The one warning names that
    // old key in quotes, and the letter gets a new row under another key.
    EXPECT_NE(QString::number(w.storeLetter(frmLetter::cmdSendLater)), key);
    ASSERT_EQ(boxes->messages.size(), 1);
    EXPECT_TRUE(boxes->messages.first().contains(u'"' + key + u'"'));
    EXPECT_EQ(rows(QStringLiteral("SELECT MailFolder FROM Letters"), {"MailFolder"}), QStringLiteral("Outbox"));
}

} // namespace

namespace {

// Calls the registered factory directly, without the library in between. Text in the first
// composer makes it the user's, so the second call must not fill it.
TEST_F(Compose, ASecondNewLetterOpensItsOwnComposerAndLeavesTheFirstAsItWas)
{
    account(25);
    frmLetter::registerWindow();
    const Boxes::DialogFactory open = Boxes::registeredDialog(QStringLiteral("NewLetter2"));
    ASSERT_TRUE(open);
    open({{QStringLiteral("txtTO"), QStringLiteral("first@example.org")}});
    QList<frmLetter *> all = PerivoWindows::openComposers();
    ASSERT_EQ(all.size(), 1);
    // This is what marks the first composer as being written in; left untouched, it would be
    // reused.
    all.first()->DHTMLEdit1->setPlainText(QStringLiteral("начатое письмо"));
    open({{QStringLiteral("txtTO"), QStringLiteral("second@example.org")}});
    all = PerivoWindows::openComposers();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all.at(0)->txtTO->Text(), QStringLiteral("first@example.org"));
    EXPECT_EQ(all.at(0)->DHTMLEdit1->innerText(), QStringLiteral("начатое письмо"));
    EXPECT_EQ(all.at(1)->txtTO->Text(), QStringLiteral("second@example.org"));
    EXPECT_FALSE(all.at(1)->isChanged()) << "what the opener put in is no change of the user's";
    // A single answer is enough, because the second composer was filled only by its opener and
    // closes without asking.
    boxes->answers = {Boxes::vbNo};
    for (frmLetter *w : all)
        w->close();
    // Closed windows are deleted by a posted event, which has to be delivered before the list can
    // be empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(PerivoWindows::openComposers().isEmpty());
    EXPECT_EQ(boxes->messages.size(), 1) << "only the changed letter asks";
}

} // namespace

namespace {

// The stored name is "notes.txt" for both files, so the name cannot tell the rows apart; each
// attachment must stay tied to its own path.
TEST_F(Compose, TwoAttachmentsOfOneNameKeepTheirOwnContentAcrossStorings)
{
    account(25);
    const QString one = TestEnv::writeFile(QStringLiteral("a/notes.txt"), "first");
    const QString two = TestEnv::writeFile(QStringLiteral("b/notes.txt"), "second");
    frmLetter w;
    w.Form_Activate();
    w.txtTO->setText(QStringLiteral("x@y.org"));
    w.addAttachment(one);
    w.addAttachment(two);
    const qint32 key = w.storeLetter(frmLetter::cmdSave);
    // Sorting by Data gives a fixed order, which equal filenames could not.
    const QString sql = QStringLiteral("SELECT Data FROM Files WHERE N=%1 ORDER BY Data").arg(key);
    EXPECT_EQ(rows(sql, {"Data"}), QStringLiteral("first;second"));
    // Storing reads the files again. The edit reaches the row of b/notes.txt alone, while "first"
    // stays as it was.
    TestEnv::writeFile(QStringLiteral("b/notes.txt"), "second, edited");
    ASSERT_EQ(w.storeLetter(frmLetter::cmdSave), key);
    EXPECT_EQ(rows(sql, {"Data"}), QStringLiteral("first;second, edited"));
}

} // namespace

namespace {

// A caller that names no format (the address book does so) gets the mail settings' default one.
TEST_F(Compose, ANewLetterWithoutAFormatTakesTheDefaultOne)
{
    account(25);
    frmLetter::registerWindow();
    const Boxes::DialogFactory open = Boxes::registeredDialog(QStringLiteral("NewLetter2"));
    ASSERT_TRUE(open);
    // An invalid QVariant stands for a caller that passes no dType, and then the setting decides.
    // A passed value wins, zero included: with the setting at 1, a dType of 0 must give 0 and not
    // be taken for a missing one.
    struct Case {
        const char *setting;
        QVariant dType;
        int expected;
    } cases[] = {{"1", QVariant(), 1}, {"0", QVariant(), 0}, {"1", 0, 0}, {"0", 1, 1}};
    Perivo().GetDefaultDocType(); // the settings' folder of this test
    for (const Case &c : cases) {
        Profile::WritePrivateProfileString(QStringLiteral("Send"), QStringLiteral("Format"),
                                           QString::fromLatin1(c.setting), MailSettings::iniPath());
        QVariantMap a{{QStringLiteral("txtTO"), QStringLiteral("x@example.org")}};
        // The key is left out altogether, since a key with an empty value would be a different
        // case.
        if (c.dType.isValid())
            a.insert(QStringLiteral("dType"), c.dType);
        open(a);
        const QList<frmLetter *> all = PerivoWindows::openComposers();
        ASSERT_EQ(all.size(), 1);
        EXPECT_EQ(all.first()->dType, c.expected) << c.setting << " " << c.dType.toInt();
        all.first()->close();
        // The closed composer must really be gone before the next round, which expects exactly one
        // and must not meet an old window with the previous format.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
