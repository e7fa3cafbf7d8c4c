// The letter view over a real Email.mdb with letters stored by the library: the part list and
// the part files, the HTML tab with its virus question and its page text, parts served through
// "cid:", remote pictures refused, scripts not run, attachments opened, saved and deleted, the
// code pages of both views and the sender's photo from the address book.

#include "Lomdex/cAddressbook.h"
#include "Perivo/LetterParts.h"
#include "Perivo/LetterCodePages.h"
#include "Email/MDIForm1.h"
#include "Email/frmText.h"
#include "Glimra/MakeGlimra.h"
#include "Perivo/formats/MailCodePage.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Forms/DataBar.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/TreeView.h"
#include "Platform/Html/HtmlView.h"
#include "Platform/Jet/DataControl.h"
#include "Platform/Process/Process.h"
#include "Quenta/cQuenta.h"
#include "tests/support/UserInput.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QAbstractItemView>

namespace {

// One picture serves as a letter part and as the local server's reply. Pages that show it report a
// natural width of 1, and the stored part is compared with it byte for byte.
const QByteArray kGif = QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");

// Builds a part as the library would hand it over. The Content-ID is given with its angle
// brackets, while a page refers to it without them: "<dot@x>" answers "cid:dot@x".
AttachFile part(const char *type, const char *subtype, const QString &name, const QByteArray &data,
                const char *disposition = "", const char *cid = "")
{
    AttachFile a;
    a.ftype = QLatin1String(type);
    a.fsubtype = QLatin1String(subtype);
    a.fname = name;
    a.fData = data;
    a.ContentDisposition = QLatin1String(disposition);
    a.Content_ID = QLatin1String(cid);
    return a;
}

} // namespace

// The person cards asked for, with the view's pointer at that moment.
struct CardBoxes : TestEnv::DialogBoxes {
    // Not owned, and it has to be set before the first dialog is asked for, since dialog() reads
    // its cursor.
    QWidget *window = nullptr;
    QStringList shown;
    QVariantMap dialog(const QString &name, const QVariantMap &arguments) override
    {
        // The pointer's shape is noted while the request is being made, because the view puts its
        // arrow back afterwards. The empty answer lets the caller go on without a card window.
        shown << name + u' ' + arguments.value(QStringLiteral("Personal_ID")).toString() + u' '
                     + QString::number(window->cursor().shape());
        return {};
    }
};

class ViewLetterTest : public MailDb {
protected:
    void SetUp() override
    {
        MailDb::SetUp();
        form = std::make_unique<Email::MDIForm1>();
        form->runLoad();
        // The view belongs to the main window; this pointer is good only until TearDown destroys
        // the form.
        view = form->Text;
        view->resize(900, 600);
        view->show();
    }
    void TearDown() override
    {
        // The window is destroyed first, while the recording runner, if a test set one, is still
        // in place.
        form.reset();
        Proc::setRunner(nullptr);
    }

    qint32 store(const QString &subject, const QList<AttachFile> &parts, const QString &message = QStringLiteral("text"),
                 const QString &folder = QStringLiteral("Inbox"))
    {
        mailHeader h;
        h.from = QStringLiteral("Иван <ivan@example.ru>");
        h.to = QStringLiteral("me@example.ru");
        h.subject = subject;
        h.Message = message;
        h.attFiles = parts;
        return p.StoreLetter(h, folder, 100);
    }
    // Marks all parts of a letter at once. The value goes into the statement as it is, so "Null"
    // works like "1" and "2": Null makes the view ask, 1 opens without a question, 2 refuses. Call
    // showLetter afterwards, as the tests do, to see the effect.
    void setAvp(qint32 key, const QString &value)
    {
        exec({QStringLiteral("UPDATE Files SET AVPchecked=%1 WHERE N=%2").arg(value).arg(key)});
    }
    // Puts the view on letter key, as the letter list does.
    void showLetter(qint32 key)
    {
        Dao::DataControl &d = *view->Data1;
        d.setDatabaseName(p.GetDatabaseName());
        d.setRecordSource(QStringLiteral("SELECT * FROM Letters WHERE [key]=") + QString::number(key));
        d.Refresh();
        // Called by hand after Refresh, so a test can go straight to its checks. Showing the same
        // letter again also ends permissions given at the earlier showing.
        view->Data1_Reposition();
    }
    QStringList items() const
    {
        QStringList out;
        for (int i = 1; i <= view->ListView1->ListItems().Count(); ++i) {
            const Forms::ListItem *it = view->ListView1->ListItems().Item(i);
            // An entry is the text, the part's row number from the Tag, and "|b" when bold:
            // "dot.gif|2" is an inline picture in row 2, "bashrc|5|b" an attachment in row 5.
            out << it->Text() + u'|' + it->Tag().toString() + (it->Bold() ? QStringLiteral("|b") : QString());
        }
        return out;
    }
    void selectOnly(int index)
    {
        // The selected flags and the selected item are two separate things, so both are set. The
        // index is the place in the list, which runs against the order of the rows.
        for (int i = 1; i <= view->ListView1->ListItems().Count(); ++i)
            view->ListView1->ListItems().Item(i)->setSelected(i == index);
        view->ListView1->setSelectedItem(view->ListView1->ListItems().Item(index));
    }
    void openHtmlTab()
    {
        view->SSTab1->setTab(1);
        view->DHTMLEdit1->waitIdle(20000);
        // An idle page may still have pictures on the way, hence the second wait. A picture that
        // failed or was refused counts as complete too, and a page without pictures passes at
        // once, so neither uses up the ten seconds.
        Vb::WaitUntil([this] {
            return query(QStringLiteral("Array.from(document.images).every(function(i){return i.complete;})")).toBool();
        }, 10000);
    }
    QVariant query(const QString &js) { return view->DHTMLEdit1->query(js); }
    Proc::RecordingRunner &recordRuns()
    {
        // The reference is taken before the runner is given away, and it stays good until TearDown
        // sets another. Without this call, opening a part would go to the ordinary runner.
        auto r = std::make_unique<Proc::RecordingRunner>();
        Proc::RecordingRunner &ref = *r;
        Proc::setRunner(std::move(r));
        return ref;
    }
    QString scratch() const { return view->scratchFolder(); }

    std::unique_ptr<Email::MDIForm1> form;
    Email::frmText *view = nullptr;
};

// The navigator's number (0 over no letter) stands in the middle of its box; the sender's name in
// the middle of the sender panel.
TEST_F(ViewLetterTest, TheNavigatorsNumberAndTheSendersNameAreCentred)
{
    EXPECT_TRUE(view->lblSender->alignment() & Qt::AlignHCenter);
    view->Data1_Reposition();
    EXPECT_EQ(view->Data1Bar->Caption(), QStringLiteral("0"));
    EXPECT_EQ(view->Data1Bar->CaptionAlignment(), Qt::AlignHCenter);
    EXPECT_EQ(view->Data1Bar->parentWidget(), view->Picture1);
}

TEST_F(ViewLetterTest, PartsAreListedLastRowFirstAndWrittenAsStored)
{
    // The bytes are compared later as they are, so a part in another code page must reach its file
    // without being recoded.
    const QByteArray cp1251 = QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2");  // "Привет" in windows-1251
    // Each part tries a different name. "a/b:c?.txt" becomes "a b c&.txt", "../../.bashrc" loses
    // its folders and leading dot, and the tab and line break vanish from "bcd.txt". Where nothing
    // usable remains, as with "///" or a missing name, the file is called "message" with the
    // subtype as its extension.
    const qint32 key = store(QStringLiteral("parts"),
                             {part("text", "plain", QStringLiteral("a/b:c?.txt"), cp1251, "attachment"),
                              part("text", "html", {}, "<p>body</p>"),
                              part("image", "gif", QStringLiteral("dot.gif"), kGif, "inline", "<dot@x>"),
                              part("application", "octet-stream", QStringLiteral("///"), "x", "attachment"),
                              part("application", "octet-stream", QStringLiteral("a\u202Etxt.exe"), "MZ", "attachment"),
                              part("text", "plain", QStringLiteral("../../.bashrc"), "x", "attachment"),
                              part("text", "plain", QStringLiteral("b\tc\r\nd.txt"), "x", "attachment")});
    showLetter(key);
    // The list shows the names the files get: no direction override, controls or folders.
    EXPECT_EQ(items(), QStringList({QStringLiteral("bcd.txt|6|b"), QStringLiteral("bashrc|5|b"),
                                    QStringLiteral("atxt.exe|4|b"), QStringLiteral("message.octet-stream|3|b"),
                                    QStringLiteral("dot.gif|2"), QStringLiteral("message.html|1"),
                                    QStringLiteral("a b c&.txt|0|b")}));
    for (const char *name : {"bcd.txt", "bashrc", "atxt.exe"})
        EXPECT_TRUE(QFileInfo::exists(scratch() + u'/' + QLatin1String(name))) << name;
    EXPECT_EQ(view->htmlMarker, QStringLiteral("2"));
    EXPECT_TRUE(view->SSTab1->TabVisible(1));
    EXPECT_EQ(view->SSTab1->Tab(), 0) << "an HTML body not checked opens on the text";
    EXPECT_EQ(TestEnv::readFile(scratch() + QStringLiteral("/a b c&.txt")), cp1251);
    EXPECT_EQ(TestEnv::readFile(scratch() + QStringLiteral("/dot.gif")), kGif);
    EXPECT_EQ(TestEnv::readFile(scratch() + QStringLiteral("/message.html")), QByteArray("<p>body</p>"));
    EXPECT_EQ(view->Text1->toPlainText(), QStringLiteral("text"));

    // A letter without parts after one with seven: the list has to be emptied and the HTML tab
    // hidden, so nothing of the previous letter stays in view.
    const qint32 plain = store(QStringLiteral("plain"), {});
    showLetter(plain);
    EXPECT_TRUE(items().isEmpty());
    EXPECT_EQ(view->htmlMarker, QStringLiteral("0"));
    EXPECT_FALSE(view->SSTab1->TabVisible(1));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

TEST_F(ViewLetterTest, HtmlTabAsksOncePerLetterShowsThePageAndServesItsParts)
{
    const qint32 key = store(QStringLiteral("html"),
                             {part("text", "html", {},
                                   MailCodePage::toAnsi(QStringLiteral("<html><head><title>Письмо</title></head><body>"
                                                                       "<p>Здравствуйте</p><img id=i src=\"cid:dot@x\">"
                                                                       "</body></html>"))),
                              part("image", "gif", QStringLiteral("dot.gif"), kGif, "inline", "<dot@x>")});
    showLetter(key);
    // Declining sends the view back to the text tab and leaves HTMLUpdate false, so the next
    // switch asks again. Only a Yes is remembered for the letter.
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("Открыть Web-документ"));
    view->SSTab1->setTab(1);
    EXPECT_EQ(view->SSTab1->Tab(), 0) << "declined";
    EXPECT_FALSE(view->HTMLUpdate);

    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("Открыть Web-документ"));
    openHtmlTab();
    EXPECT_TRUE(view->HTMLUpdate);
    EXPECT_TRUE(view->DHTMLEdit1->DocumentHTML().contains(QStringLiteral("Здравствуйте")));
    EXPECT_TRUE(view->DHTMLEdit1->renderedText().contains(QStringLiteral("Здравствуйте")));
    // A width of 1 can only come from the loaded picture, since one that failed to load reports 0.
    EXPECT_EQ(query(QStringLiteral("document.getElementById('i').naturalWidth")).toInt(), 1) << "the part through cid:";
    EXPECT_EQ(form->Caption(), QStringLiteral("Почта [Письмо]"));

    view->SSTab1->setTab(0);
    // No answer is queued for this switch, so a second question would land among the unexpected
    // boxes checked below.
    view->SSTab1->setTab(1);  // no second question
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());

    // Checked clean: shown at once; viruses: refused every time; Null: asked.
    setAvp(key, QStringLiteral("1"));
    showLetter(key);
    EXPECT_EQ(view->SSTab1->Tab(), 1);
    setAvp(key, QStringLiteral("2"));
    showLetter(key);
    // Two rounds, because a refusal must not count as an answered question: with the mark 2 the
    // tab sends the user back each time.
    for (int i = 0; i < 2; ++i) {
        TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("содержит вирусы"));
        view->SSTab1->setTab(1);
        EXPECT_EQ(view->SSTab1->Tab(), 0);
    }
    // The Yes given earlier doesn't carry over. The letter has been shown anew since then, so an
    // unknown mark brings the question back.
    setAvp(key, QStringLiteral("Null"));
    showLetter(key);
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("Открыть Web-документ"));
    view->SSTab1->setTab(1);
    EXPECT_EQ(view->SSTab1->Tab(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

TEST_F(ViewLetterTest, LetterScriptsDoNotRunAndRemotePicturesWaitForTheUser)
{
    QTcpServer peer;
    // Port 0 lets the system pick a free port, and the page is then built with the number it
    // chose.
    peer.listen(QHostAddress::LocalHost, 0);
    int requests = 0;
    QObject::connect(&peer, &QTcpServer::newConnection, [&] {
        // One signal may stand for several waiting connections, so all of them are taken. Each
        // counts as one request, because the reply closes its connection.
        while (QTcpSocket *s = peer.nextPendingConnection()) {
            ++requests;
            QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
                s->readAll();
                s->write("HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\nContent-Length: " + QByteArray::number(kGif.size())
                         + "\r\n\r\n" + kGif);
                s->disconnectFromHost();
            });
        }
    });
    // The page tries to change its title in two ways, by a script in the head and by onload. The
    // caption "Почта [t]" therefore shows that neither has run.
    const QByteArray html = "<html><head><title>t</title><script>document.title='script';</script></head>"
                            "<body onload=\"document.title='onload'\"><img id=r src=\"http://127.0.0.1:"
                            + QByteArray::number(peer.serverPort()) + "/track.gif\"></body></html>";
    const qint32 key = store(QStringLiteral("remote"), {part("text", "html", {}, html)});
    // The mark 1 opens the tab without a question, so the only permission in play is the one for
    // remote pictures.
    setAvp(key, QStringLiteral("1"));
    showLetter(key);
    openHtmlTab();
    // The condition is never true, so this is a plain wait of 300 ms with events still handled. A
    // late request gets time to arrive; counting at once could pass too early.
    Vb::WaitUntil([] { return false; }, 300);
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(form->Caption(), QStringLiteral("Почта [t]"));
    EXPECT_TRUE(view->cmdRemote->isVisibleTo(view));

    view->cmdRemote->click();
    view->DHTMLEdit1->waitIdle(20000);
    Vb::WaitUntil([&] { return requests > 0; }, 5000);
    EXPECT_EQ(requests, 1);
    // Allowing pictures loads the page once more, and the title must survive that: the button
    // permits remote pictures but not scripts.
    EXPECT_EQ(form->Caption(), QStringLiteral("Почта [t]"));

    showLetter(key);  // the permission was for that showing only
    openHtmlTab();
    Vb::WaitUntil([] { return false; }, 300);
    EXPECT_EQ(requests, 1);
}

TEST_F(ViewLetterTest, OpeningAPartAsksUnlessCheckedCleanAndNeverStartsAProgram)
{
    Proc::RecordingRunner &runs = recordRuns();
    // The length is given because the bytes are binary. The name "setup" has no extension, so only
    // the contents show that this is a program, while run.sh is the case of a script.
    const QByteArray elf = QByteArray("\x7f" "ELF\x02\x01\x01", 7) + QByteArray(64, '\0');
    const qint32 key = store(QStringLiteral("att"), {part("application", "pdf", QStringLiteral("doc.pdf"), "%PDF-1.4", "attachment"),
                                                     part("application", "octet-stream", QStringLiteral("setup"), elf, "attachment"),
                                                     part("text", "x-sh", QStringLiteral("run.sh"), "#!/bin/sh\nid\n", "attachment")});
    setAvp(key, QStringLiteral("Null"));
    showLetter(key);
    // The list runs backwards: item 1 is run.sh, item 2 is setup and item 3 is doc.pdf. The size
    // is asserted because selectOnly and the double clicks below need these places to exist.
    ASSERT_EQ(items().size(), 3);
    // Item 3 is the first row: doc.pdf. Null counts as not checked: the question comes.
    selectOnly(3);
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("может содержать вирусы"));
    view->ListView1_DblClick();
    EXPECT_TRUE(runs.requests.empty());
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("может содержать вирусы"));
    view->ListView1_DblClick();
    ASSERT_EQ(runs.requests.size(), 1u);
    EXPECT_TRUE(runs.requests[0].program.endsWith(QStringLiteral("xdg-open")));
    EXPECT_TRUE(runs.requests[0].arguments.join(u' ').endsWith(QStringLiteral("doc.pdf")));

    // Programs are refused even when the scanner passed them.
    setAvp(key, QStringLiteral("1"));
    showLetter(key);
    // Both programs get a message in place of the question, and the count of requests stays at the
    // one made for doc.pdf.
    for (int item : {1, 2}) {
        selectOnly(item);
        TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("является программой"));
        view->ListView1_DblClick();
    }
    EXPECT_EQ(runs.requests.size(), 1u);

    // With the mark 2 even the document is refused outright; no Yes is offered that could open it.
    setAvp(key, QStringLiteral("2"));
    showLetter(key);
    selectOnly(3);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Его открывать нельзя"));
    view->ListView1_DblClick();
    EXPECT_EQ(runs.requests.size(), 1u);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

// The questions about a part that the user double-clicks in the "Files" tab are the mail
// client's boxes: they carry its title, not the mail library's.
TEST_F(ViewLetterTest, APartsQuestionsCarryTheProgramsTitle)
{
    recordRuns();
    const qint32 key = store(QStringLiteral("att"), {part("application", "pdf", QStringLiteral("doc.pdf"), "%PDF-1.4", "attachment")});
    form->Show();
    // The clicks below aim at places drawn on the screen, so the window must be laid out and
    // visible before their coordinates mean anything.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    Boxes::setProgramTitle(QStringLiteral("Почта"));
    // The title is shared by the whole program. The destructor puts it back on every way out,
    // including the early return of a failed ASSERT.
    const struct Reset {
        ~Reset() { Boxes::setProgramTitle({}); }
    } reset;
    QAbstractItemView *list = view->ListView1->currentView();
    // Null brings the question and 2 the refusal. Both texts contain "вирусы", so one scripted
    // answer fits either box, and both must carry the title.
    for (const char *avp : {"Null", "2"}) {
        setAvp(key, QString::fromLatin1(avp));
        showLetter(key);
        UserInput::click(view->SSTab1, MakeGlimra::instance().drawnTabRect(view->SSTab1, 2).center());
        ASSERT_EQ(view->SSTab1->Tab(), 2);
        TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("вирусы"));
        UserInput::doubleClickRow(list, UserInput::rowWithText(list, QStringLiteral("doc.pdf")));
        ASSERT_FALSE(TestEnv::boxes().shown().empty()) << avp;
        EXPECT_EQ(TestEnv::boxes().shown().back().title, QStringLiteral("Почта")) << avp;
    }
}

TEST_F(ViewLetterTest, SaveWritesThePartsBytesAndDeleteRemovesOnlyTheChosenRows)
{
    // The explicit length is needed because the data begins with a zero byte, which would
    // otherwise end the string at once. The saved file must hold the same bytes, line break
    // included.
    const QByteArray bytes = QByteArray("\x00\x01\xFF\xFE binary\r\n", 14);
    const qint32 key = store(QStringLiteral("save"), {part("application", "octet-stream", QStringLiteral("data.bin"), bytes, "attachment"),
                                                      part("text", "plain", QStringLiteral("note.txt"), "note", "attachment")});
    showLetter(key);
    selectOnly(2);  // data.bin
    Boxes::FileDialogAnswer a;
    a.cancelled = false;
    // The dialog's answer is a Windows path, as the program expects from its boxes, while the
    // check reads the same file by its native path.
    a.fileName = WinPath::fromNative(TestEnv::home() + QStringLiteral("/saved.bin"));
    TestEnv::boxes().answerFile(a, QStringLiteral("Сохранение прикреплённого файла"));
    view->mnPopAtt_Click(view->mnPopAtt->IndexForKey(QStringLiteral("Save")));
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + QStringLiteral("/saved.bin")), bytes);

    TestEnv::boxes().answerMsg(Boxes::vbCancel, QStringLiteral("Удалить файл"));
    view->mnuPopAttDelete_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT filename FROM Files WHERE N=%1").arg(key), {QStringLiteral("filename")}),
              QStringLiteral("data.bin;note.txt"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Удалить файл"));
    view->mnuPopAttDelete_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT filename FROM Files WHERE N=%1").arg(key), {QStringLiteral("filename")}),
              QStringLiteral("note.txt"));
    // The remaining part had the number 1 and now has 0: the numbers follow the place among the
    // letter's rows, so the list must be filled anew after a delete.
    EXPECT_EQ(items(), QStringList({QStringLiteral("note.txt|0|b")}));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
}

TEST_F(ViewLetterTest, CodePagesOfTheTextAndTheHtmlView)
{
    // Names are matched without regard to case, and the spelling "windiws-1251" is accepted as
    // well. A name with no entry gives an empty key, as "dos-861" does.
    struct Case {
        const char *name;
        const char *key;
    } names[] = {{"KOI8-r", "koi"},       {"koi8-r", "koi"},   {"ISO-8859-5", "iso"}, {"DOS-866", "dos"},
                 {"windiws-1251", "win"}, {"WINDOWS-1251", "win"}, {"utf-8", "utf-8"},  {"dos-861", ""}};
    for (const auto &c : names)
        EXPECT_EQ(LetterCodePages::htmlCodePageKey(QLatin1String(c.name)), QLatin1String(c.key)) << c.name;

    // A KOI8-R letter whose text was stored undecoded reads right after "КОИ-8", and back.
    const QString koiBytes = cQuenta::instance().Recode(QStringLiteral("Привет"), Code::Win, Code::Koi);
    const qint32 key = store(QStringLiteral("koi"), {}, koiBytes);
    showLetter(key);
    EXPECT_EQ(view->GetTextCP(), 1);
    view->textCodePage(QStringLiteral("koi"));
    EXPECT_EQ(view->Text1->toPlainText(), QStringLiteral("Привет"));
    EXPECT_EQ(view->GetTextCP(), 3);
    // Going back must give exactly the stored text, so changing the code page may not lose
    // characters on the way.
    view->textCodePage(QStringLiteral("win"));
    EXPECT_EQ(view->Text1->toPlainText(), koiBytes);

    // An HTML body that declares koi8-r is decoded by the library; "Windows-1251" shows it undecoded.
    const QByteArray koiHtml = "<html><head><meta http-equiv=Content-Type content=\"text/html; charset=koi8-r\"></head><body>"
                               + QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4") + "</body></html>";
    const qint32 html = store(QStringLiteral("koi html"), {part("text", "html", {}, koiHtml)});
    setAvp(html, QStringLiteral("1"));
    showLetter(html);
    view->DHTMLEdit1->waitIdle(20000);
    // Compared in lower case because the name is spelt as the letter declares it at first, while a
    // choice from the menu sets the program's own "KOI8-r".
    EXPECT_EQ(view->HTMLCodePage.toLower(), QStringLiteral("koi8-r"));
    EXPECT_TRUE(view->DHTMLEdit1->DocumentHTML().contains(QStringLiteral("Привет")));
    view->htmlCodePage(QStringLiteral("win"));
    EXPECT_EQ(view->HTMLCodePage, QStringLiteral("Windows-1251"));
    EXPECT_FALSE(view->DHTMLEdit1->DocumentHTML().contains(QStringLiteral("Привет")));
    view->htmlCodePage(QStringLiteral("koi"));
    EXPECT_EQ(view->HTMLCodePage, QStringLiteral("KOI8-r"));
    EXPECT_TRUE(view->DHTMLEdit1->DocumentHTML().contains(QStringLiteral("Привет")));
}

TEST_F(ViewLetterTest, TheSenderAndTheRecipientsComeFromTheAddressBook)
{
    // The sender is found through four tables: the address in Resources, its owner in
    // ResourcesOwners, the name in PersonalData and the picture in Photo. All the links use the
    // number 1, which holds because each row is the first in its table.
    cAddressbook book;
    const QString abPath = book.GetDatabasename();
    book.CorrectDB(abPath);
    QImage face(40, 60, QImage::Format_RGB32);
    face.fill(Qt::blue);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    face.save(&buffer, "BMP");
    {
        Dao::Database db = Dao::DBEngine::OpenDatabase(abPath);
        db.Execute(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES (\"Иванов Иван\")"));
        // The picture goes in through a recordset, since its bytes can't be written into the text
        // of a statement as the other rows are.
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Photo"), Dao::dbOpenTable);
        rs.AddNew();
        rs.setValue(QStringLiteral("Personal ID"), 1);
        rs.setValue(QStringLiteral("Photo"), bmp);
        rs.Update();
        rs.Close();
        db.Execute(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES (\"ivan@example.ru\", 2)"));
        db.Execute(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID], OwnerType) VALUES (1, 1, 0)"));
        db.Close();
    }
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    showLetter(store(QStringLiteral("known"), {}));
    EXPECT_EQ(view->lblSender->text(), QStringLiteral("Иванов Иван"));
    EXPECT_EQ(view->ScaledPhoto->Tag().toString(), QStringLiteral("1"));
    EXPECT_FALSE(view->ScaledPhoto->Picture().isNull());
    // A double click on the photo, and later on a recipient, opens the person's card with the
    // hourglass over the view meanwhile.
    auto cards = std::make_unique<CardBoxes>();
    // The provider is about to be handed over, so its address and the window are set first. From
    // here until it is swapped out, every box the view asks for is recorded by it.
    CardBoxes *card = cards.get();
    card->window = view;
    std::unique_ptr<Boxes::BoxProvider> before = Boxes::setProvider(std::move(cards));
    UserInput::doubleClick(view->ScaledPhoto, view->ScaledPhoto->rect().center());

    EXPECT_FALSE(view->lvwTo->isVisibleTo(view)) << "an inbox letter has no recipients list";

    mailHeader h;
    h.from = QStringLiteral("stranger@example.ru");
    h.to = QStringLiteral("ivan@example.ru, other@example.ru");
    h.subject = QStringLiteral("unknown");
    const qint32 sent = p.StoreLetter(h, QStringLiteral("Sent"), 10);
    form->TreeView1->setSelectedItem(form->TreeView1->Nodes().Item(QStringLiteral("Sent")));
    showLetter(sent);
    EXPECT_EQ(view->lblSender->text(), QString());
    EXPECT_EQ(view->ScaledPhoto->Tag().toString(), QStringLiteral("0"));
    EXPECT_TRUE(view->ScaledPhoto->Picture().isNull());
    ASSERT_TRUE(view->lvwTo->isVisibleTo(view));
    ASSERT_EQ(view->lvwTo->ListItems().Count(), 2);
    EXPECT_EQ(view->lvwTo->ListItems().Item(1)->Text(), QStringLiteral("Иванов Иван (ivan@example.ru)"));
    EXPECT_EQ(view->lvwTo->ListItems().Item(1)->Tag().toInt(), 1);
    EXPECT_EQ(view->lvwTo->ListItems().Item(2)->Text(), QStringLiteral(" other@example.ru"));
    EXPECT_EQ(view->lvwTo->ListItems().Item(2)->Icon(), QStringLiteral("NoPhoto"));
    QAbstractItemView *recipients = view->lvwTo->currentView();
    // The index is fetched anew on each call, because one kept from before could turn invalid
    // while the list is still being laid out.
    const auto first = [&] { return recipients->model()->index(0, 0, recipients->rootIndex()); };
    // The list just filled lays its cells out a moment later; the user double-clicks what is drawn.
    ASSERT_TRUE(UserInput::waitUntil([&] { return !recipients->visualRect(first()).isEmpty(); }));
    UserInput::doubleClickRow(recipients, first());
    // The earlier provider goes back, and mine takes over the recording one. That keeps it alive,
    // so card can still be read in the checks below.
    const std::unique_ptr<Boxes::BoxProvider> mine = Boxes::setProvider(std::move(before));
    const QString card1 = QStringLiteral("frmMain 1 %1").arg(int(Qt::WaitCursor));
    // Two equal entries, one from the photo and one from the recipient: both double clicks lead to
    // person 1, and both times the hourglass was showing.
    EXPECT_EQ(card->shown, (QStringList{card1, card1}));
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);

    // In the recycle bin the folder the letter came from decides.
    exec({QStringLiteral("UPDATE Letters SET MailFolder='Recycle', OldMailFolder='Sent' WHERE [key]=%1").arg(sent)});
    form->TreeView1->setSelectedItem(form->TreeView1->Nodes().Item(QStringLiteral("RecycleBin")));
    showLetter(sent);
    EXPECT_TRUE(view->lvwTo->isVisibleTo(view));
    EXPECT_EQ(view->cmdDel[1]->ToolTipText(), QStringLiteral("Восстановить Сообщение"));
    // Only OldMailFolder changes between the two showings, from "Sent" to "Inbox", so the
    // recipients list can disappear for no other reason.
    exec({QStringLiteral("UPDATE Letters SET OldMailFolder='Inbox' WHERE [key]=%1").arg(sent)});
    showLetter(sent);
    EXPECT_FALSE(view->lvwTo->isVisibleTo(view));
}

TEST_F(ViewLetterTest, ARealRelatedLetterShowsItsPageInItsCharsetWithItsOwnPicturesOnly)
{
    QImage img(9, 6, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    const QByteArray koi = MailCodePage::encode(QStringLiteral("Привет из КОИ"), MailCodePage::Koi);
    // The whole message is written out to go through the real parser. Its page refers to two
    // pictures: "logo@x" is the second part, while "other.png" matches nothing in the message. The
    // charset stands in the part's header alone, not in the page.
    const QByteArray msg = "From: Ivan <ivan@example.ru>\r\nTo: me@example.ru\r\nSubject: rel\r\nMIME-Version: 1.0\r\n"
                           "Content-Type: multipart/related; boundary=\"b1\"; type=\"text/html\"\r\n\r\n"
                           "--b1\r\nContent-Type: text/html; charset=koi8-r\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
                           "<html><body><p>" + koi + "</p><img id=i src=\"cid:logo@x\"><img id=o src=\"cid:other.png\">"
                           "</body></html>\r\n"
                           "--b1\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\nContent-ID: <logo@x>\r\n\r\n"
                           + png.toBase64() + "\r\n--b1--\r\n";
    mailHeader h;
    // The parser fills h with the parts, and storing it takes the same way as for a received
    // letter; the hand-built parts of the other tests skip this step.
    p.GetSubItems(msg, h);
    const qint32 key = p.StoreLetter(h, QStringLiteral("Inbox"), msg.size());
    setAvp(key, QStringLiteral("1"));
    showLetter(key);
    // A file another program or letter put into the shared part folder meanwhile.
    ASSERT_TRUE(img.save(scratch() + QStringLiteral("/other.png")));
    // The tab opens after other.png is on disk, so its width of 0 means that the view turned it
    // down and not that the file was absent. The letter's own picture is 9 wide.
    openHtmlTab();
    const QString shown = view->DHTMLEdit1->renderedText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Привет из КОИ"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("PNG")));
    EXPECT_EQ(query(QStringLiteral("document.getElementById('i').naturalWidth")).toInt(), 9);
    EXPECT_EQ(query(QStringLiteral("document.getElementById('o').naturalWidth")).toInt(), 0) << "not this letter's part";
    EXPECT_EQ(view->HTMLCodePage, QStringLiteral("koi8-r"));
}

// The letter's date in the system's general form: the date and the time to the second.
TEST_F(ViewLetterTest, TheDateIsShownToTheSecond)
{
    const qint32 key = store(QStringLiteral("dated"), {});
    // A date between # signs is read month first, so 1/2/2024 is the second of January, shown as
    // 02.01.2024. The pattern fixes the date, the minutes and the seconds but accepts any hour of
    // one or two digits.
    exec({QStringLiteral("UPDATE Letters SET DateWrote=#1/2/2024 10:11:12# WHERE [key]=%1").arg(key)});
    showLetter(key);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^02\\.01\\.2024 \\d{1,2}:11:12$")).match(view->lblDataSent->text()).hasMatch())
        << view->lblDataSent->text().toStdString();
}
