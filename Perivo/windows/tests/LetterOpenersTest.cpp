// The library's openers of the composer over a real Email.mdb and the real composer window:
// what each puts into the composer and how it shows it, the one shared composer of new letters
// that a letter being written never loses, a template's pictures (only those of its own folder
// go out), the stored letter opened again, the template chooser and the default format.

#include "PackWinFixture.h"
#include "Perivo/LetterTemplates.h"
#include "Perivo/formats/PerivoHtml.h"
#include "Perivo/windows/frmLetter.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Settings/CodePage.h"
#include "Quenta/cQuenta.h"
#include "Platform/Forms/Toolbar.h"
#include "tests/support/UserInput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <algorithm>

using PerivoWindows::frmLetter;

namespace {

// Runs the library's openers of the composer and inspects the windows they leave open. Each dialog
// request goes through the handler set in SetUp, which records it in calls and then either returns
// the prepared chooser answer or opens the registered window modeless. The tests find the results
// through frmLetter::sharedComposer() and openComposers(), where the window opened later stands
// later in the list. Letters, accounts and projects are put into the database first, because the
// openers read them there. TearDown closes what a test left open, so a composer never passes from
// one test to the next.
class Openers : public PackWin {
protected:
    void SetUp() override
    {
        PackWin::SetUp();
        // The handler below finds a window by its registered name and answers with an empty map
        // when there is none, so the composer is registered before a test opens one.
        frmLetter::registerWindow();
        // The composers open for real, modeless, so that the test can look at them; the
        // modality asked for is recorded.
        boxes->onDialog = [this](const QString &name, const QVariantMap &args) {
            // Recorded before the copy below is changed, so calls keeps the isModal value the
            // opener asked for.
            calls << Call{name, args};
            // The file chooser is never opened: the test's prepared answer is returned in its
            // place.
            if (name == u"frmSelectFile")
                return chooser;
            const Boxes::DialogFactory open = Boxes::registeredDialog(name);
            if (!open)
                return QVariantMap{};
            QVariantMap a = args;
            // insert replaces a value already in the copy, so a request with isModal 1 still opens
            // with 0 and the test goes on while the window is up.
            a.insert(QStringLiteral("isModal"), 0);
            return open(a);
        };
    }
    void TearDown() override
    {
        for (frmLetter *w : PerivoWindows::openComposers()) {
            // A letter counts as being written through two flags, the window's own and the
            // modified state of the editor's document. Both are cleared so that a test that left
            // typed text behind closes its window as an untouched one.
            w->setChanged(false);
            w->DHTMLEdit1->document()->setModified(false);
            w->close();
        }
        // Windows deleted with deleteLater would wait for an event loop that does not run here.
        // Delivering those events now destroys them before the base class takes its part down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PackWin::TearDown();
    }

    // Writes each row as text/icon and joins the rows with semicolons, so one comparison checks
    // order, path and root: a project Дом in the archive ends in "Дом/ArcProjects". An empty list
    // gives an empty string.
    static QString items(Forms::ListView *l)
    {
        QStringList out;
        // Items are counted from 1, so the last index is Count() itself.
        for (int i = 1; i <= l->ListItems().Count(); ++i)
            out << l->ListItems().Item(i)->Text() + u'/' + l->ListItems().Item(i)->Icon();
        return out.join(u';');
    }

    // Writes a 3 by 3 PNG of one colour under the test's home, making the folders on the way, and
    // returns its full path. The colour is in Qt's AARRGGBB form, so the default is opaque red.
    QString picture(const QString &relative, QRgb colour = 0xffff0000) const
    {
        const QString path = TestEnv::home() + u'/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        QImage img(3, 3, QImage::Format_RGB32);
        img.fill(colour);
        img.save(path, "PNG");
        return path;
    }

    // One dialog request as the opener made it, before the handler turns off modality.
    struct Call {
        QString name;
        QVariantMap args;
    };
    // In the order of the requests. A test clears it before a step and then expects exactly one
    // entry, so first() is the request of that step.
    QList<Call> calls;
    // Returned for each frmSelectFile request. Left empty it acts as a cancelled choice; OK
    // together with FilePath acts as an accepted one.
    QVariantMap chooser;
};

TEST_F(Openers, ModalOnlyWhenAskedForIt)
{
    // Replaces the handler of SetUp: nothing opens here, so the modal requests cannot block and
    // only the argument is looked at.
    boxes->onDialog = [this](const QString &name, const QVariantMap &args) {
        calls << Call{name, args};
        return QVariantMap{};
    };
    QObject parent;
    // Without a parent form NewLetter asks for modality, with one it does not. NewLetter2 follows
    // its Modal argument, where 1 alone is modal: -1 is handed on as 0. EditLetter2 called without
    // a Modal argument is modal.
    const struct {
        const char *what;
        std::function<void(Perivo &)> open;
        int modal;
    } cases[] = {
        {"NewLetter without a parent form", [](Perivo &p) { p.NewLetter(); }, 1},
        {"NewLetter with one", [&parent](Perivo &p) { p.NewLetter(Perivo::plain, {}, CurPrj, false, {}, &parent); }, 0},
        {"NewLetter2 Modal 1", [](Perivo &p) { p.NewLetter2(Perivo::plain, {}, CurPrj, false, {}, 1); }, 1},
        {"NewLetter2 Modal 0", [](Perivo &p) { p.NewLetter2(Perivo::plain, {}, CurPrj, false, {}, 0); }, 0},
        {"NewLetter2 Modal -1", [](Perivo &p) { p.NewLetter2(Perivo::plain, {}, CurPrj, false, {}, -1); }, 0},
        {"EditLetter2", [](Perivo &p) { p.EditLetter2(QStringLiteral("1"), {}, 0, {}, {}, {}); }, 1},
    };
    for (const auto &c : cases) {
        calls.clear();
        c.open(p);
        // Fatal, because first() below must not be called on an empty list.
        ASSERT_EQ(calls.size(), 1) << c.what;
        EXPECT_EQ(calls.first().args.value(QStringLiteral("isModal")).toInt(), c.modal) << c.what;
    }
}

// Follows one window through three new letters: filled, refilled while untouched, and left alone
// once its body has text.
TEST_F(Openers, NewLetterFillsTheSharedComposerAndNeverOverwritesALetterBeingWritten)
{
    exec({QStringLiteral("INSERT INTO Accounts ([User], [@after], Personal) VALUES (\"me\", \"example.org\", \"Я\")")});
    // The html format comes out as dType 1. The true after CurPrj comes out twice, as InsArcPrj
    // and as the ArcProjects icon of the listed project.
    p.NewLetter2(Perivo::html, prj(QStringLiteral("Дом")), CurPrj, true, {}, 0, QStringLiteral("a@b.org"),
                 QStringLiteral("Тема"));
    ASSERT_EQ(PerivoWindows::openComposers().size(), 1);
    frmLetter *w = frmLetter::sharedComposer();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->txtTO->Text(), QStringLiteral("a@b.org"));
    EXPECT_EQ(w->txtSubject->Text(), QStringLiteral("Тема"));
    EXPECT_EQ(w->dType, 1);
    EXPECT_TRUE(w->InsArcPrj);
    EXPECT_EQ(w->PackNumber, 0);
    EXPECT_TRUE(w->Message_key.isEmpty());
    EXPECT_EQ(items(w->LvwPrj), prj(QStringLiteral("Дом")) + QStringLiteral("/ArcProjects"));
    // What the opener fills in is not a change by the user. This is what lets the next new letter
    // take the same window.
    EXPECT_FALSE(w->isChanged());

    // Untouched, it is refilled by the next new letter: a plain one without a project.
    p.NewLetter2(Perivo::plain, {}, CurPrj, false, {}, 0, QStringLiteral("c@d.org"));
    ASSERT_EQ(PerivoWindows::openComposers().size(), 1);
    EXPECT_EQ(frmLetter::sharedComposer(), w);
    EXPECT_EQ(w->txtTO->Text(), QStringLiteral("c@d.org"));
    // An argument left out empties its field: the subject Тема, the project and the archive flag
    // of the first letter must not stay in the second.
    EXPECT_EQ(w->txtSubject->Text(), QString());
    EXPECT_EQ(w->dType, 0);
    EXPECT_FALSE(w->InsArcPrj);
    EXPECT_EQ(items(w->LvwPrj), QString());

    // A letter being written keeps its window: the next link opens a composer of its own.
    w->DHTMLEdit1->setPlainText(QStringLiteral("Начатое письмо"));
    p.NewLetter2(Perivo::plain, {}, CurPrj, false, {}, 0, QStringLiteral("x@y.org"), QStringLiteral("S"));
    const QList<frmLetter *> all = PerivoWindows::openComposers();
    // The second window must exist before at(1) is read; the shared composer stays first.
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(w->txtTO->Text(), QStringLiteral("c@d.org"));
    EXPECT_EQ(w->DHTMLEdit1->innerText(), QStringLiteral("Начатое письмо"));
    EXPECT_EQ(all.at(1)->txtTO->Text(), QStringLiteral("x@y.org"));
    EXPECT_EQ(all.at(1)->txtSubject->Text(), QStringLiteral("S"));
}

TEST_F(Openers, AComposerOpensCentredOnTheWindowItIsOpenedFrom)
{
    QWidget opener;
    // Near the top left corner of the screen, so that the centre of this window and the centre of
    // the screen are different places.
    opener.setGeometry(10, 20, 760, 560);
    opener.show();
    opener.activateWindow();
    // NewLetter2 is not told which window opens it; being the active window is all that marks this
    // one. Activation arrives asynchronously, hence the wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    p.NewLetter2(Perivo::plain, {}, CurPrj, false, {}, 0);
    frmLetter *w = frmLetter::sharedComposer();
    ASSERT_TRUE(w);
    // Lets the pending show and move events through, so that frameGeometry() gives the place the
    // window really took.
    QCoreApplication::processEvents();
    const QRect area = opener.screen()->availableGeometry();
    // The opener's centre less half the composer's size is the composer's corner. If the opener
    // had no frame its centre would be 389,299, and a composer of 600 by 400 would belong at
    // 89,99.
    QPoint want = opener.frameGeometry().center() - QPoint(w->frameGeometry().width() / 2, w->frameGeometry().height() / 2);
    // Keeps the window on the screen. right() is one less than the edge, hence the + 1. std::max
    // keeps the upper bound from falling below the lower one, which std::clamp does not allow: on
    // a screen from 0 to 799 a window 900 wide gives -100, raised to 0, so it starts at the left
    // edge.
    want.setX(std::clamp(want.x(), area.left(), std::max(area.left(), area.right() + 1 - w->frameGeometry().width())));
    want.setY(std::clamp(want.y(), area.top(), std::max(area.top(), area.bottom() + 1 - w->frameGeometry().height())));
    // The two pixels, x and y together, allow for rounding when sizes are halved.
    EXPECT_LE((w->frameGeometry().topLeft() - want).manhattanLength(), 2)
        << w->frameGeometry().x() << ',' << w->frameGeometry().y() << " want " << want.x() << ',' << want.y();
    // Fails if the composer was centred on the screen instead of on its opener.
    EXPECT_NE(w->frameGeometry().center(), area.center());
}

// The page names two pictures of its own folder and reaches for one file outside it in four ways.
// The letter must carry the first two and no trace of the other.
TEST_F(Openers, ATemplateBringsOnlyThePicturesOfItsOwnFolder)
{
    const QString root = WinPath::toNative(LetterTemplates::Root());
    // picture() puts the home folder in front of its argument, so the template folder is first
    // made relative to it.
    picture(QDir(TestEnv::home()).relativeFilePath(root + QStringLiteral("/Offer.files/own.png")));
    picture(QDir(TestEnv::home()).relativeFilePath(root + QStringLiteral("/Offer.files/two.png")), 0xff00ff00);
    const QString secret = picture(QStringLiteral("private/secret.png"), 0xff0000ff);
    // The name lies in the template's own folder but the target does not, so judging by the path
    // alone would let it through.
    QFile::link(secret, root + QStringLiteral("/Offer.files/link.png"));
    // In order: an own picture; another with different case and a backslash, which must still be
    // found; the link; the outside file as a URL in Windows form and in native form; and a path
    // that climbs out of the folder with "..".
    const QByteArray page = "<html><body><p>Предложение</p>"
                            "<img src=\"Offer.files/own.png\"><img src=\"OFFER.FILES\\two.png\">"
                            "<img src=\"Offer.files/link.png\">"
                            "<img src=\"file://" + WinPath::fromNative(secret).toUtf8() + "\">"
                            "<img src=\"file://" + secret.toUtf8() + "\">"
                            "<img src=\"Offer.files/../../../private/secret.png\"></body></html>";
    QFile f(root + QStringLiteral("/Offer.htm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The literal is UTF-8, while the template file is written in the ANSI code page.
    f.write(CodePage::toAnsi(QString::fromUtf8(page)));
    f.close();

    // The library takes Windows paths, so the name is joined with a backslash. The test's own file
    // access uses the native form of the same folder.
    p.NewLetter2(Perivo::html, {}, CurPrj, false, LetterTemplates::Root() + QStringLiteral("\\Offer.htm"), 0,
                 QStringLiteral("a@b.org"));
    frmLetter *w = frmLetter::sharedComposer();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->DHTMLEdit1->innerText().contains(QStringLiteral("Предложение")));
    EXPECT_FALSE(w->isChanged()) << "what the template put in is no change of the user's";
    QStringList sent;
    const mailHeader h = w->outgoingRecord();
    // The pictures of the body are the parts marked inline; the page itself is looked at
    // separately below.
    for (const AttachFile &a : h.attFiles)
        if (a.ContentDisposition == u"inline")
            sent << a.fname;
    // The order in which the pictures are attached is not under test.
    sent.sort();
    EXPECT_EQ(sent, (QStringList{QStringLiteral("own.png"), QStringLiteral("two.png")}));
    QString body;
    // fromLatin1 turns each byte into one character, so the ASCII words searched for are found
    // whatever the charset of the part.
    for (const AttachFile &a : h.attFiles)
        if (a.fsubtype == u"html")
            body += QString::fromLatin1(a.fData);
    // Leaving the file out is not enough: its path must not go out in the page either.
    EXPECT_FALSE(body.contains(QStringLiteral("secret"))) << body.toStdString();
    EXPECT_FALSE(body.contains(QStringLiteral("private"))) << body.toStdString();
}

TEST_F(Openers, AStoredLetterOpensInAComposerOfItsOwn)
{
    // A multipart/mixed letter whose unnamed html part is the body, followed by two named files.
    mailHeader h;
    h.from = QStringLiteral("me@example.org");
    h.to = QStringLiteral("you@example.net");
    h.subject = QStringLiteral("Смета");
    h.Content_Type = QStringLiteral("multipart");
    h.Content_subtype = QStringLiteral("mixed");
    h.attFiles << attachment({}, QStringLiteral("text"), QStringLiteral("html"),
                             CodePage::toAnsi(QStringLiteral("<p>Смета во вложении</p>")), {})
               << attachment(QStringLiteral("a.pdf"), QStringLiteral("application"), QStringLiteral("pdf"), "%PDF")
               << attachment(QStringLiteral("b.zip"), QStringLiteral("application"), QStringLiteral("zip"), "PK");
    const qint32 key = p.StoreLetter(h, QStringLiteral("Rough copies"), 100, prj(QStringLiteral("Дом")));
    p.NewLetter2(Perivo::plain);  // the shared composer, untouched by what follows

    p.EditLetter2(QString::number(key), QStringLiteral("<p>Смета во вложении</p>"), Perivo::html,
                  QStringLiteral("boss@example.net"), QStringLiteral("Смета 2"), QStringLiteral("me@example.org"),
                  nullptr, prj(QStringLiteral("Дом")));
    const QList<frmLetter *> all = PerivoWindows::openComposers();
    ASSERT_EQ(all.size(), 2);
    frmLetter *w = all.at(1);
    EXPECT_NE(w, frmLetter::sharedComposer());
    EXPECT_EQ(w->Message_key, QString::number(key));
    EXPECT_EQ(w->txtTO->Text(), QStringLiteral("boss@example.net"));
    EXPECT_EQ(w->txtSubject->Text(), QStringLiteral("Смета 2"));
    // The last values start out equal to what the opener passed in, not to the stored record.
    EXPECT_EQ(w->lastFrom, QStringLiteral("me@example.org"));
    EXPECT_EQ(w->lastTo, QStringLiteral("boss@example.net"));
    EXPECT_EQ(w->lastSubject, QStringLiteral("Смета 2"));
    EXPECT_EQ(w->dType, 1);
    EXPECT_TRUE(w->DHTMLEdit1->innerText().contains(QStringLiteral("Смета во вложении")));
    // Of the three stored parts the html one is the body, so two are listed and the tab's caption
    // counts the same two.
    EXPECT_EQ(w->LvwAttach->ListItems().Count(), 2);
    EXPECT_EQ(w->SSTab1->TabCaption(1), QStringLiteral("Вложения (2)"));
    // Only the path of the first row is compared; its icon is left open.
    EXPECT_TRUE(items(w->LvwPrj).startsWith(prj(QStringLiteral("Дом")))) << items(w->LvwPrj).toStdString();
    EXPECT_FALSE(w->isChanged());
    // The shared composer, opened first, must not receive any of the stored letter's texts.
    EXPECT_TRUE(frmLetter::sharedComposer()->txtTO->Text().isEmpty());

    // A letter that is no longer stored opens as a new letter with the opener's texts.
    p.EditLetter2(QStringLiteral("9999"), QStringLiteral("текст"), Perivo::plain, QStringLiteral("z@z.org"),
                  QStringLiteral("Z"), {});
    ASSERT_EQ(PerivoWindows::openComposers().size(), 3);
    frmLetter *gone = PerivoWindows::openComposers().at(2);
    // The key that was not found is not kept, so the window does not pass for the stored letter
    // 9999.
    EXPECT_TRUE(gone->Message_key.isEmpty());
    EXPECT_EQ(gone->txtTO->Text(), QStringLiteral("z@z.org"));
    EXPECT_EQ(gone->DHTMLEdit1->innerText(), QStringLiteral("текст"));
    // Still the one letter put in by StoreLetter: opening a composer adds no row.
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters")), 1);
}

TEST_F(Openers, AReplyGoesWhereTheCallerShowsTheLetter)
{
    // The letter is linked to the project Проекты\A, while the reply below is opened for another
    // one.
    exec({R"(INSERT INTO Letters (Subject, [From], [To], MailFolder, Message, DateWrote) VALUES ("План", "Иван <ivan@x.org>", "me@h.org", "Inbox", "строка", #1/1/2024#))",
          R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (1, 0, "Проекты\A"))"});
    // The project given by the caller wins: only Другой is listed, and the letter's own link is
    // not added to it.
    p.ReplyLetter(1, 0, prj(QStringLiteral("Другой")));
    frmLetter *w = frmLetter::sharedComposer();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->txtSubject->Text(), QStringLiteral("Re: План"));
    EXPECT_TRUE(w->txtTO->Text().contains(QStringLiteral("ivan@x.org"))) << w->txtTO->Text().toStdString();
    // The reply is sent from the address the answered letter was written to.
    EXPECT_EQ(w->lastFrom, QStringLiteral("me@h.org"));
    EXPECT_TRUE(w->DHTMLEdit1->innerText().contains(QStringLiteral("строка")));
    EXPECT_EQ(items(w->LvwPrj), prj(QStringLiteral("Другой")) + QStringLiteral("/Projects"));
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters")), 1) << "nothing is stored before the user says so";
}

// A reply from a caller's data control: with no pack given, a row that carries its project
// puts the reply into that project and root; a row of a pack puts it into its pack.
TEST_F(Openers, AReplyFromADataControlTakesTheRowsProjectOrPack)
{
    exec({R"(INSERT INTO Letters (Subject, [From], [To], MailFolder, Message, DateWrote) VALUES ("План", "Иван <ivan@x.org>", "me@h.org", "Inbox", "строка", #1/1/2024#))",
          R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (1, 0, "Архив\Б", True))"});
    Dao::DataControl data;
    data.setDatabaseName(p.GetDatabaseName());
    // The join sets Project and InsArcPrj beside the letter's own columns. These two are what the
    // reply reads its project and root from.
    data.setRecordSource(QStringLiteral("SELECT Letters.*, Projects.Project, Projects.InsArcPrj FROM Letters, Projects "
                                        "WHERE Projects.[Obj ID]=Letters.key AND Projects.ObjType=0"));
    data.Refresh();
    // The reply is made from the control's current row, so the query must have found one.
    ASSERT_FALSE(data.recordset().eof());
    p.ReplyLetter(data, 0, {}, 0, 0, false);
    frmLetter *w = frmLetter::sharedComposer();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->txtSubject->Text(), QStringLiteral("Re: План"));
    EXPECT_EQ(items(w->LvwPrj), QStringLiteral("Архив\\Б/ArcProjects"));
    EXPECT_TRUE(w->InsArcPrj);
    EXPECT_EQ(w->PackNumber, 0);
    data.close();

    const qint32 pack = newPackRow(QStringLiteral("Сметы"));
    plainLetter(pack, QStringLiteral("Пётр <petr@x.org>"), QStringLiteral("смета"));
    Dao::DataControl packRows;
    packRows.setDatabaseName(p.GetDatabaseName());
    packRows.setRecordSource(p.GetPacksItemRecordSource(pack));
    packRows.Refresh();
    ASSERT_FALSE(packRows.recordset().eof());
    // The first reply was left untouched, so this one refills the same window and w is still the
    // composer to look at. Its PackNumber goes from 0 to the pack of the row.
    p.ReplyLetter(packRows, 0, {}, 0, 0, false);
    EXPECT_EQ(w->PackNumber, pack);
    EXPECT_TRUE(w->txtTO->Text().contains(QStringLiteral("petr@x.org")));
    packRows.close();
}

TEST_F(Openers, AnHtmlLetterIsQuotedLineByLineFromTheTextItShows)
{
    // An HTML-only letter: no Message text, its body a text/html part.
    // In windows-1251, the code page of a letter that names none.
    const qint32 key = htmlLetter(0, QStringLiteral("Иван Петров <ivan@x.org>"),
                                  "<html><head><style>p{}</style></head><body><p>\xCE\xE4\xE8\xED" "</p><p>\xC4\xE2\xE0" " &amp; \xF2\xF0\xE8" "</p></body></html>");
    p.ReplyLetter(key);
    frmLetter *w = frmLetter::sharedComposer();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->dType, 1) << "an HTML letter is answered in HTML";
    const QStringList lines = w->DHTMLEdit1->innerText().split(u'\n');
    // Lines up to index 4 are read below, so at least five are needed.
    ASSERT_GE(lines.size(), 5) << w->DHTMLEdit1->innerText().toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("Здравствуйте, Иван Петров!"));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("Вы написали ")));
    // Each quoted line begins with the sender's initials: Иван Петров gives "И П>". Each paragraph
    // is a line of its own, and style text quoted by mistake would push these two lines down.
    EXPECT_EQ(lines.at(3), QStringLiteral("И П>Один"));
    EXPECT_EQ(lines.at(4), QStringLiteral("И П>Два & три"));
    // An escaped tag in the page would mean that the markup was quoted in place of the text.
    EXPECT_FALSE(w->DHTMLEdit1->DocumentHTML().contains(QStringLiteral("&lt;p&gt;")));
}

TEST_F(Openers, TemplateChooserAndTheComposersSaveAsTemplate)
{
    const QString root = LetterTemplates::Root();
    // An answer without OK makes SelectFile return an empty string, though a file name was
    // proposed.
    chooser = {};
    EXPECT_EQ(p.SelectFile(Perivo::ActionSave, QStringLiteral("Привет.htm")), QString()) << "cancelled";
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first().args.value(QStringLiteral("Root")).toString(), root);
    EXPECT_EQ(calls.first().args.value(QStringLiteral("Action")).toInt(), 1);
    // The bare name passed in is joined to the template root before the chooser gets it.
    EXPECT_EQ(calls.first().args.value(QStringLiteral("FilePath")).toString(), root + QStringLiteral("\\Привет.htm"));
    chooser = {{QStringLiteral("OK"), true}, {QStringLiteral("FilePath"), root + QStringLiteral("\\a.htm")}};
    calls.clear();
    EXPECT_EQ(p.SelectFile(), root + QStringLiteral("\\a.htm"));
    EXPECT_EQ(calls.first().args.value(QStringLiteral("Action")).toInt(), 0);
    // With no name to propose the argument is left out altogether, not sent empty.
    EXPECT_FALSE(calls.first().args.contains(QStringLiteral("FilePath")));

    // The composer's "Сохранить как шаблон": the chooser proposes the subject, the page is
    // written with its picture beside it, and the letter stays as it was.
    const QString pic = picture(QStringLiteral("pics/logo.png"));
    p.NewLetter2(Perivo::html, {}, CurPrj, false, {}, 0, {}, QStringLiteral(" Отчёт "));
    frmLetter *w = frmLetter::sharedComposer();
    ASSERT_TRUE(w);
    w->insertPicture(pic);
    // The inserted picture counts as a change. Clearing both flags here makes the check after
    // saving speak of the template command alone.
    w->setChanged(false);
    w->DHTMLEdit1->document()->setModified(false);
    chooser = {{QStringLiteral("OK"), true}, {QStringLiteral("FilePath"), root + QStringLiteral("\\Отчёт.htm")}};
    calls.clear();
    auto *mnSave = w->findChild<Forms::PopupMenu *>(QStringLiteral("mnSave"));
    ASSERT_TRUE(mnSave);
    EXPECT_EQ(mnSave->Caption(1), QStringLiteral("Сохранить как шаблон"));
    // Emits the menu's signal directly for entry 1, so no popup has to be opened.
    emit mnSave->Click(1);
    ASSERT_EQ(calls.size(), 1);
    // The subject was given with a space on each side; the proposed file name has none.
    EXPECT_EQ(calls.first().args.value(QStringLiteral("FilePath")).toString(), root + QStringLiteral("\\Отчёт.htm"));
    const QString native = WinPath::toNative(root);
    EXPECT_TRUE(QFileInfo::exists(native + QStringLiteral("/Отчёт.htm")));
    // Pictures go into a folder named after the page, the same layout that the Offer template
    // above is read from.
    EXPECT_TRUE(QFileInfo::exists(native + QStringLiteral("/Отчёт.files/logo.png")));
    EXPECT_FALSE(w->isChanged());
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters")), 0);

    // ...and a new letter from it sends that picture.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    p.NewLetter2(Perivo::html, {}, CurPrj, false, root + QStringLiteral("\\Отчёт.htm"));
    ASSERT_TRUE(frmLetter::sharedComposer());
    QStringList sent;
    for (const AttachFile &a : frmLetter::sharedComposer()->outgoingRecord().attFiles)
        if (a.ContentDisposition == u"inline")
            sent << a.fname;
    EXPECT_EQ(sent, QStringList{QStringLiteral("logo.png")});
}

// A letter typed in Cyrillic and saved as a template through the Save button's drop-down: the
// page is written in windows-1251 and says so (never the UTF-8 the editor's page names).
TEST_F(Openers, ATemplateDeclaresTheCharsetItIsWrittenIn)
{
    const QString root = LetterTemplates::Root();
    p.NewLetter2(Perivo::html, {}, CurPrj, false, {}, 0, {}, QStringLiteral("Привет"));
    frmLetter *w = frmLetter::sharedComposer();
    ASSERT_TRUE(w);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The typed keys go to the widget with the focus, so the editor is clicked first.
    UserInput::click(w->DHTMLEdit1->viewport(), QPoint(20, 20));
    UserInput::type(QStringLiteral("Добрый день"));
    // Prepared before the menu is opened, since the command asks for its file while the popup call
    // is still running.
    chooser = {{QStringLiteral("OK"), true}, {QStringLiteral("FilePath"), root + QStringLiteral("\\Привет.htm")}};
    QWidget *save = w->Toolbar1->Buttons().Item(QStringLiteral("Save"))->widget();
    // Three pixels from the right edge is the arrow part of the button: on a button 40 wide the
    // click falls at 37.
    EXPECT_EQ(UserInput::chooseInPopupOpenedBy([save] { UserInput::click(save, QPoint(save->width() - 3, save->height() / 2)); },
                                               {QStringLiteral("Сохранить как шаблон")}),
              QString());
    const QByteArray page = TestEnv::readFile(WinPath::toNative(root) + QStringLiteral("/Привет.htm"));
    // Compared as bytes, which proves the encoding the text was really written in; the next check
    // is of the charset the page names.
    EXPECT_TRUE(page.contains(CodePage::toAnsi(QStringLiteral("Добрый день")))) << page.toStdString();
    EXPECT_EQ(PerivoHtml::GetHtmlCharset(page), QStringLiteral("windows-1251")) << page.toStdString();
    // Lower-cased first, so the name is caught in either case.
    EXPECT_FALSE(page.toLower().contains("utf-8")) << page.toStdString();
    // Reads the file back through the template code, so the declared charset must also decode the
    // text correctly.
    EXPECT_TRUE(LetterTemplates::Apply(root + QStringLiteral("\\Привет.htm")).html.contains(QStringLiteral("Добрый день")));
    w->setChanged(false);
    w->DHTMLEdit1->document()->setModified(false);
}

TEST_F(Openers, DefaultFormatComesFromTheMailSettings)
{
    cQuenta &q = cQuenta::instance();
    const QString ini = WinPath::toNative(q.PathAndSlash(q.GetIniPath()) + QStringLiteral("cEMail.ini"));
    // A missing file, a missing Format key and Format=0 all give plain. Format=1 gives html, and
    // so does a key that is present but empty, which is therefore not the same as an absent one.
    const struct {
        const char *text;
        int type;
    } cases[] = {{nullptr, Perivo::plain},
                 {"[Send]\r\nFormat=0\r\n", Perivo::plain},
                 {"[Send]\r\nOther=1\r\n", Perivo::plain},
                 {"[Send]\r\nFormat=1\r\n", Perivo::html},
                 {"[Send]\r\nFormat=\r\n", Perivo::html}};
    for (const auto &c : cases) {
        // Removes the file of the case before; the row with a null text then runs with no file at
        // all.
        QFile::remove(ini);
        if (c.text) {
            // The file object ends with this block, which closes the file and flushes it before
            // the format is read.
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.text);
        }
        EXPECT_EQ(p.GetDefaultDocType(), c.type) << (c.text ? c.text : "no file");
    }
}

} // namespace
