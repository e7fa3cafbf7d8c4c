// A stored letter saved to a file: the web archive with its header lines and its parts in the
// letter view's order, the web page with its companion folder, the plain text, and the main
// window's "Save" with the dialog answered by script.

#include "Email/LetterSaveLogic.h"
#include "Email/MDIForm1.h"
#include "Perivo/formats/DateTime.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Settings/CodePage.h"

#include <QDir>
#include <QFileInfo>

// Stores letters in a test database and saves them through LetterSave, first by direct calls and
// then from the main window. The extension of the target path picks the format: content() builds
// the bytes for it and write() puts them on disk. Targets are handed over as Windows paths, while
// the results are read back through native paths under the test home.
class LetterSaveTest : public MailDb {
protected:
    // Stores a letter in the Inbox and returns the key that LetterSave needs to find it. With
    // parts, a text attachment is stored first and an HTML page second, an order the archive test
    // relies on. Without a date, strDate stays unset.
    qint32 store(bool withParts, bool dated = true)
    {
        mailHeader h;
        h.subject = QStringLiteral("Отчёт: итоги?");
        h.from = QStringLiteral("a@x.org");
        h.to = QStringLiteral("b@y.org");
        h.Message = QStringLiteral("Строка 1\r\nСтрока 2");
        if (dated)
            h.strDate = DateTime::CovertDateTime(QStringLiteral("Mon, 1 Jan 2024 10:00:00 +0000"));
        if (withParts) {
            AttachFile first;
            first.fname = QStringLiteral("first.txt");
            first.ftype = QStringLiteral("text");
            first.fsubtype = QStringLiteral("plain");
            first.fData = "one";
            first.ContentDisposition = QStringLiteral("attachment");
            // The page starts as a copy and keeps the type "text". Clearing its name and
            // disposition makes it a body instead of an attachment.
            AttachFile page = first;
            page.fname.clear();
            page.fsubtype = QStringLiteral("html");
            page.fData = "<html><body><p>Body</p><img src=\"cid:x\"></body></html>";
            page.ContentDisposition.clear();
            h.attFiles = {first, page};
        }
        return p.StoreLetter(h, QStringLiteral("Inbox"), 100);
    }
    QString target(const char *name) const { return WinPath::fromNative(TestEnv::home() + u'/' + QString::fromUtf8(name)); }
};

TEST_F(LetterSaveTest, NamesAndKinds)
{
    // The colon becomes a space, which gives two spaces together with the one already there, and
    // the question mark becomes "&". The flag picks the extension: true gives .mht, false .txt.
    EXPECT_EQ(LetterSave::proposedName(QStringLiteral("Отчёт: итоги?"), true), QStringLiteral("Отчёт  итоги&.mht"));
    EXPECT_EQ(LetterSave::proposedName(QStringLiteral("x"), false), QStringLiteral("x.txt"));
    EXPECT_TRUE(LetterSave::filterFor(false).startsWith(QStringLiteral("Только текст (*.txt)|*.txt|Web-архив (*.mht)")));
    // The kind is the lower-cased extension of the last path component. The dot in the folder
    // "a.b" does not count, so "C:\a.b\letter" has no kind.
    const struct { const char *path, *kind; } kinds[] = {
        {"C:\\a.b\\letter.MHT", "mht"}, {"C:\\a.b\\letter", ""}, {"C:\\x\\y.shtml", "shtml"}};
    for (const auto &k : kinds)
        EXPECT_EQ(LetterSave::kindOf(QString::fromUtf8(k.path)), QString::fromUtf8(k.kind)) << k.path;
}

TEST_F(LetterSaveTest, WebArchiveCarriesHeaderLinesAndThePartsInViewOrder)
{
    const qint32 key = store(true);
    EXPECT_TRUE(LetterSave::hasHtmlBody(p, key));
    const QByteArray mht = LetterSave::content(p, key, target("l.mht"));
    EXPECT_TRUE(mht.startsWith("Subject: ")) << mht.left(200).toStdString();
    EXPECT_TRUE(mht.contains("\r\nDate: Mon, 1 Jan 2024 "));
    EXPECT_TRUE(mht.contains("\r\nFrom: "));
    EXPECT_TRUE(mht.contains("\r\nTo: "));
    EXPECT_TRUE(mht.contains("\r\nX-Mailer: "));
    EXPECT_TRUE(mht.contains("multipart/mixed"));
    // The page has no disposition, so the attachment line can stand for first.txt. indexOf gives
    // -1 for missing text, which the two assertions rule out before the positions are compared.
    const qsizetype html = mht.indexOf("Content-Type: text/html"), text = mht.indexOf("Content-Disposition: attachment");
    ASSERT_GT(html, 0);
    ASSERT_GT(text, 0);
    EXPECT_LT(html, text) << "the last stored part comes first, as the letter view lists it";

    // Parsing the archive with the program's own reader shows that the address survives the header
    // encoding.
    mailHeader back;
    p.GetSubItems(mht, back);
    EXPECT_EQ(back.to, QStringLiteral("b@y.org"));

    // A letter with neither date nor parts gets no Date line at all, and its message goes out as
    // plain text.
    const qint32 plain = store(false, false);
    const QByteArray simple = LetterSave::content(p, plain, target("p.eml"));
    EXPECT_FALSE(simple.contains("Date: "));
    EXPECT_TRUE(simple.contains("text/plain"));
    EXPECT_FALSE(LetterSave::hasHtmlBody(p, plain));
}

TEST_F(LetterSaveTest, TextAndWebPageAndUnknownKinds)
{
    const qint32 key = store(true);
    EXPECT_EQ(LetterSave::content(p, key, target("l.txt")), CodePage::toAnsi(QStringLiteral("Строка 1\r\nСтрока 2")));
    // An unknown extension yields empty content instead of falling back to some other format.
    EXPECT_TRUE(LetterSave::content(p, key, target("l.doc")).isEmpty());

    // For a web page, content() also writes the parts to disk: "Письмо.files" is checked before
    // write() is called. The folder takes its name from the target without the extension.
    const QByteArray page = LetterSave::content(p, key, target("Письмо.htm"));
    EXPECT_TRUE(page.contains("<p>Body</p>")) << page.toStdString();
    EXPECT_TRUE(QFileInfo::exists(TestEnv::home() + QStringLiteral("/Письмо.files/first.txt")));
    ASSERT_TRUE(LetterSave::write(target("Письмо.htm"), page));
    // write() adds a line end after the content, which is why the text saved by the button further
    // down also ends in one.
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + QStringLiteral("/Письмо.htm")), page + "\r\n");
}

TEST_F(LetterSaveTest, SaveButtonWritesTheChosenFileAndRefusesAMissingExtension)
{
    store(false);
    Email::MDIForm1 form;
    form.runLoad();
    form.prepareFilter();
    form.Form_Activate();
    // The unsorted letters, as a user who picks them.
    form.tbPrj_ButtonClick(QStringLiteral("NoPrj"));
    ASSERT_EQ(form.ListView1->ListItems().Count(), 1);
    Boxes::FileDialogAnswer a;
    a.cancelled = false;
    // The first target has no extension, so its kind is empty. The save has to end in the error
    // box and leave no file behind.
    a.fileName = target("saved");
    TestEnv::boxes().answerFile(a);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка при сохранении сообщения"));
    form.Toolbar1_ButtonClick(QStringLiteral("Save"));
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + QStringLiteral("/saved")));

    // The same answer is reused with just the name changed. The upper-case extension still selects
    // plain text, and the file keeps the name as typed.
    a.fileName = target("saved.TXT");
    TestEnv::boxes().answerFile(a);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Сохранение завершено"));
    form.Toolbar1_ButtonClick(QStringLiteral("Save"));
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + QStringLiteral("/saved.TXT")),
              CodePage::toAnsi(QStringLiteral("Строка 1\r\nСтрока 2\r\n")));
    EXPECT_EQ(form.statusText(), QStringLiteral("Сохранение завершено"));
    // Two file answers and two message answers were queued. None left over means that both boxes,
    // the error and the success, were really shown.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}
