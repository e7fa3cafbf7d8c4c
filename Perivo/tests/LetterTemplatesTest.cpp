// Letter templates: the file and picture folder a save writes, the page a new letter gets back,
// and which local files a template may bring into a letter.

#include "Perivo/LetterTemplates.h"

#include "Perivo/formats/PerivoHtml.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Runs LetterTemplates against real files: a page goes through Save or Apply, and the test then
// compares the lists returned, the HTML and the bytes on disk. The code under test takes and
// returns Windows-style paths, so fixtures are converted on the way in and results are converted
// back to native paths before the disk is read. Save answers with the source pictures it copied,
// while Apply answers with the page and the pictures that go along with it. Tests that list the
// whole templates folder expect only their own files there, so nothing may carry over from one
// test to the next.
QString win(const QString &native)
{
    return WinPath::fromNative(native);
}

QString nativeRoot()
{
    return WinPath::toNative(LetterTemplates::Root());
}

} // namespace

TEST(LetterTemplates, ProposedNameKeepsTheTrimmedSubject)
{
    // Only the outer blanks go: "  Привет, мир " loses them but keeps its inner space, and a
    // subject of blanks alone counts as empty. Characters that a Windows file name cannot hold
    // stay in the proposal, as in "a:b?.htm"; refusing them is left to the save.
    const struct {
        const char *subject, *name;
    } cases[] = {
        {"", "Noname.htm"},
        {"   ", "Noname.htm"},
        {"  Привет, мир ", "Привет, мир.htm"},
        {"a:b?", "a:b?.htm"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LetterTemplates::ProposedName(QString::fromUtf8(c.subject)), QString::fromUtf8(c.name)) << c.subject;
}

TEST(LetterTemplates, SaveCopiesLocalPicturesAndApplyPointsAtTheCopies)
{
    const QString bg = win(TestEnv::writeFile(QStringLiteral("pics/фон.jpg"), "background"));
    const QString pic = win(TestEnv::writeFile(QStringLiteral("pics/cat.png"), "cat"));
    // Four kinds of reference in one page: a background and an image that exist, a web address,
    // and a local path with no file behind it. Both paths go into a single arg() call, so a
    // percent sign inside the first could not be taken for a placeholder.
    const QString html = QStringLiteral("<html><body background=\"file://%1\"><p>Ёж</p>"
                                        "<img src=\"file://%2\"><img src=\"http://example.org/x.gif\">"
                                        "<img src=\"C:\\nowhere\\gone.png\"></body></html>")
                             .arg(bg, pic);
    const QString path = LetterTemplates::Root() + QStringLiteral("\\Привет.htm");

    const QStringList copied = LetterTemplates::Save(path, html);
    // The list holds the source paths, not the copies, in the order in which the page mentions
    // them.
    EXPECT_EQ(copied, (QStringList{bg, pic}));

    const QByteArray bytes = TestEnv::readFile(WinPath::toNative(path));
    // The file has a line end that the letter did not. This must be an ASSERT, because chopped(2)
    // below needs at least two bytes.
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    const QString text = CodePage::fromAnsi(bytes.chopped(2));
    // Copied pictures become relative to the page, in a folder named after it: "Привет.htm" gives
    // "Привет.files". The web address and the missing file keep their text unchanged.
    EXPECT_EQ(text, QStringLiteral("<html><body background=\"Привет.files\\фон.jpg\"><p>Ёж</p>"
                                   "<img src=\"Привет.files\\cat.png\"><img src=\"http://example.org/x.gif\">"
                                   "<img src=\"C:\\nowhere\\gone.png\"></body></html>"));
    EXPECT_EQ(TestEnv::readFile(nativeRoot() + QStringLiteral("/Привет.files/cat.png")), "cat");
    EXPECT_EQ(TestEnv::readFile(nativeRoot() + QStringLiteral("/Привет.files/фон.jpg")), "background");

    const LetterTemplates::Applied a = LetterTemplates::Apply(path);
    const QString folder = LetterTemplates::Root() + QStringLiteral("\\Привет.files");
    EXPECT_TRUE(a.html.contains(QStringLiteral("src=\"file://") + folder + QStringLiteral("\\cat.png\""))) << a.html.toStdString();
    EXPECT_TRUE(a.html.contains(QStringLiteral("background=\"file://") + folder + QStringLiteral("\\фон.jpg\"")));
    EXPECT_EQ(a.pictures, (QStringList{folder + QStringLiteral("\\фон.jpg"), folder + QStringLiteral("\\cat.png")}));
}

// A letter with characters windows-1251 lacks is written in UTF-8 and comes back whole; a page
// that declares its charset is read in it, one that declares none as windows-1251.
TEST(LetterTemplates, EveryCharacterOfTheLetterComesBack)
{
    const QString polish = QStringLiteral("<html><head></head><body><p>Zażółć gęślą jaźń, Ёж</p></body></html>");
    const QString path = LetterTemplates::Root() + QStringLiteral("\\Польский.htm");
    LetterTemplates::Save(path, polish);
    EXPECT_TRUE(LetterTemplates::Apply(path).html.contains(QStringLiteral("Zażółć gęślą jaźń, Ёж")));

    // All three pages must yield the same word from different bytes, so reading any of them in
    // another's charset fails. The contents are kept as bytes because no single encoding fits the
    // whole table.
    const struct {
        const char *name;
        QByteArray bytes;
    } pages[] = {
        {"utf8.htm", QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>Привет</body></html>").toUtf8()},
        {"koi.htm", "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\"></head><body>"
                    "\xf0\xd2\xc9\xd7\xc5\xd4</body></html>"},
        {"ansi.htm", CodePage::toAnsi(QStringLiteral("<html><body>Привет</body></html>"))},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(p.name);
        const QString file = TestEnv::writeFile(QStringLiteral("tpl/") + QLatin1String(p.name), p.bytes);
        const LetterTemplates::Applied a = LetterTemplates::Apply(win(file));
        EXPECT_TRUE(a.html.contains(QStringLiteral("Привет"))) << a.html.toStdString();
    }
}

TEST(LetterTemplates, LetterWithoutLocalPicturesWritesNoPictureFolder)
{
    const QString path = LetterTemplates::Root() + QStringLiteral("\\plain.htm");
    EXPECT_TRUE(LetterTemplates::Save(path, QStringLiteral("<p>x</p>")).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(WinPath::toNative(path)));
    EXPECT_FALSE(QFileInfo::exists(nativeRoot() + QStringLiteral("/plain.files")));
}

TEST(LetterTemplates, RefusedNamesAndMissingFoldersRaiseAndWriteNothing)
{
    const QString pic = win(TestEnv::writeFile(QStringLiteral("pics/p.png"), "p"));
    // The picture really exists, so a save that copied pictures before checking the page's name or
    // folder would leave something behind for the listing below to find.
    const QString html = QStringLiteral("<img src=\"%1\">").arg(pic);
    // In turn: a character Windows forbids in names, a folder that does not exist, and a name that
    // is blank before its extension.
    for (const QString &name : {QStringLiteral("\\a?b.htm"), QStringLiteral("\\нет\\x.htm"), QStringLiteral("\\ .htm")}) {
        EXPECT_THROW(LetterTemplates::Save(LetterTemplates::Root() + name, html), Vb::VbError)
            << name.toStdString();
    }
    EXPECT_TRUE(QDir(nativeRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// A template may refer to any file of the user's; only pictures in its own folder go along.
TEST(LetterTemplates, ApplyListsOnlyPicturesInsideTheTemplatesFolder)
{
    const QString secret = TestEnv::writeFile(QStringLiteral("secret/key.txt"), "private");
    const QString root = nativeRoot();
    QDir().mkpath(root + QStringLiteral("/t.files"));
    QFile(root + QStringLiteral("/t.files/own.png")).open(QIODevice::WriteOnly);
    // The link's own path lies inside the template's folder while its target lies outside, so
    // comparing path prefixes alone would let it through.
    QFile::link(secret, root + QStringLiteral("/t.files/link.png"));
    // Only the first reference may be listed. The last one begins with the template's folder too,
    // but its first ".." cancels "t.files" and the other two climb above the root.
    const QByteArray page = "<img src=\"t.files\\own.png\"><img src=\"t.files\\link.png\">"
                            "<img src=\"file://" + win(secret).toUtf8() + "\">"
                            "<img src=\"t.files\\..\\..\\..\\secret\\key.txt\">";
    QFile f(root + QStringLiteral("/t.htm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(page);
    // Closing flushes the buffered page to disk, which Apply needs because it opens the file by
    // path.
    f.close();

    const LetterTemplates::Applied a = LetterTemplates::Apply(LetterTemplates::Root() + QStringLiteral("\\t.htm"));
    EXPECT_EQ(a.pictures, QStringList{LetterTemplates::Root() + QStringLiteral("\\t.files\\own.png")});
}

TEST(LetterTemplates, WebArchiveStaysInsideItsScratchFolder)
{
    const QString secret = TestEnv::writeFile(QStringLiteral("secret/key.txt"), "private");
    // The page names its picture by Content-ID, while the picture's part suggests a file name that
    // climbs two folders up. The base64 text "UE5H" decodes to "PNG", which is checked below.
    QByteArray mht = "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"b\"\r\n\r\n"
                     "--b\r\nContent-Type: text/html; charset=windows-1251\r\n\r\n"
                     "<html><body><img src=\"cid:p1\"><img src=\"file://"
                     + win(secret).toUtf8() + "\"></body></html>\r\n"
                     "--b\r\nContent-Type: image/png; name=\"../../escape.png\"\r\n"
                     "Content-ID: <p1>\r\nContent-Transfer-Encoding: base64\r\n\r\nUE5H\r\n--b--\r\n";
    const QString path = win(TestEnv::writeFile(QStringLiteral("t/a.MHT"), mht));

    const LetterTemplates::Applied a = LetterTemplates::Apply(path);
    ASSERT_EQ(a.pictures.size(), 1) << a.html.toStdString();
    EXPECT_TRUE(LetterTemplates::IsInside(a.pictures[0], PerivoHtml::tmpFilesFolder()));
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(a.pictures[0])), "PNG");
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(PerivoHtml::tmpFilesFolder()) + QStringLiteral("/../../escape.png")));
}

TEST(LetterTemplates, SaveLetterAsTemplateReportsWhatCannotBeWritten)
{
    const QString root = LetterTemplates::Root();
    // Queues the answer for the next file dialog, so it has to run before the call that opens it.
    // An empty path stands for a cancelled dialog, since OK is then false.
    auto chosen = [&](const QString &path) {
        TestEnv::boxes().answerDialog(QStringLiteral("frmSelectFile"),
                                      {{QStringLiteral("OK"), !path.isEmpty()}, {QStringLiteral("FilePath"), path}});
    };
    chosen(root + QStringLiteral("\\Отчёт.htm"));
    EXPECT_EQ(LetterTemplates::SaveLetterAsTemplate(QStringLiteral(" Отчёт "), QStringLiteral("<p>o</p>")),
              root + QStringLiteral("\\Отчёт.htm"));
    // This is the path the dialog was opened with: the root plus the name proposed from the
    // trimmed subject.
    EXPECT_EQ(TestEnv::boxes().shown().back().arguments.value(QStringLiteral("FilePath")).toString(),
              root + QStringLiteral("\\Отчёт.htm"));

    chosen({});
    EXPECT_EQ(LetterTemplates::SaveLetterAsTemplate({}, QStringLiteral("<p>o</p>")), QString());

    chosen(root + QStringLiteral("\\Re: вопрос?.htm"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Недопустимое имя"));
    EXPECT_EQ(LetterTemplates::SaveLetterAsTemplate(QStringLiteral("Re: вопрос?"), QStringLiteral("<p>o</p>")), QString());
    // Nothing left in the queue proves that the refusal message was really shown.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    // Only the first letter left a file; neither the cancelled nor the refused one wrote any.
    EXPECT_EQ(QDir(nativeRoot()).entryList(QDir::Files), QStringList{QStringLiteral("Отчёт.htm")});
}

// A template saved over an existing one on a full disk: the save raises and the old one stays.
TEST(LetterTemplates, SaveOnAFullDiskRaisesAndKeepsTheOldTemplate)
{
    SmallDisk disk(nativeRoot());
    if (!disk.available())
        GTEST_SKIP() << "no tmpfs";
    const QString path = LetterTemplates::Root() + QStringLiteral("\\full.htm");
    LetterTemplates::Save(path, QStringLiteral("<p>old</p>"));
    const QByteArray old = TestEnv::readFile(WinPath::toNative(path));
    // Without this, an empty old file would let the final comparison pass without proving
    // anything.
    ASSERT_FALSE(old.isEmpty());
    ASSERT_TRUE(disk.leaveRoom(0));
    EXPECT_THROW(LetterTemplates::Save(path, QStringLiteral("<p>%1</p>").arg(QString(2000, u'n'))), Vb::VbError);
    // Equal bytes rule out a save that empties or partly overwrites the old template before it
    // fails.
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(path)), old);
}
