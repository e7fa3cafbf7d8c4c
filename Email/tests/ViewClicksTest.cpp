// Clicks and status texts of the letter views' HTML views, and the letter view's three delete
// buttons, over a real Email.mdb: links open only through the composer or the desktop, a file
// link never starts a program, and a letter deleted for good takes all its rows with it.

#include "Email/LetterView.h"
#include "Email/MDIForm1.h"
#include "Email/frmText.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Html/HtmlLinks.h"
#include "Platform/Jet/DataControl.h"
#include "Platform/Process/Process.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

// Programs are never really started in these tests: a recording runner takes every request,
// click() feeds a link to the handler as a view would, and opened() tells what would have been
// started.
class ViewClicksTest : public MailDb {
protected:
    void SetUp() override
    {
        MailDb::SetUp();
        auto r = std::make_unique<Proc::RecordingRunner>();
        // The raw pointer is taken before the ownership goes to Proc. It is good until TearDown
        // replaces the runner.
        runs = r.get();
        Proc::setRunner(std::move(r));
        scratch = TestEnv::makeDir(QStringLiteral("scratch"));
    }
    void TearDown() override { Proc::setRunner(nullptr); }

    void click(const QString &href, const QString &text = {}, int button = 1, const QString &project = {})
    {
        // Button 1 is the left one, and the place 10, 10 is the same for all clicks; a test varies
        // only the link, its text, the button and the project.
        p.DHTMLEdit_onclick(Html::ViewEvent{button, 10, 10, href, text}, project, 0, false);
    }
    QString fileUrl(const QString &name, const QByteArray &bytes, bool executable = false)
    {
        const QString path = scratch + u'/' + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        // The executable bit is added after the contents are written and is the only difference
        // from a plain file. The address is returned percent-encoded, so it holds nothing but
        // ASCII and fromLatin1 loses nothing.
        if (executable)
            f.setPermissions(f.permissions() | QFile::ExeUser);
        return QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded());
    }
    QString opened() const
    {
        QStringList out;
        // Programs are cut to their file names, so the folder xdg-open lives in doesn't matter.
        // Since all requests are joined in order, one comparison covers their number, order and
        // arguments, and an empty string means that nothing was started.
        for (const auto &r : runs->requests)
            out << QFileInfo(r.program).fileName() + u' ' + r.arguments.join(u' ');
        return out.join(u';');
    }
    Proc::RecordingRunner *runs = nullptr;
    QString scratch;
};

TEST_F(ViewClicksTest, MailtoKeepsANewLetterForTheComposer)
{
    // A link text that is the address itself, in whatever case, or is empty gives the bare
    // address; another text becomes the quoted name before it. In the last case %D0%F3 can't be
    // UTF-8, because F3 is no continuation byte, so the escapes are read in the code page and give
    // the same "Рус".
    const struct {
        const char *href, *text, *to, *subject;
    } cases[] = {
        {"mailto:ivan@example.ru", "ivan@example.ru", "ivan@example.ru", ""},
        {"mailto:ivan@example.ru", "IVAN@example.ru", "ivan@example.ru", ""},
        {"mailto:ivan@example.ru", "Иван Петров", "\"Иван Петров\"<ivan@example.ru>", ""},
        {"MAILTO:ivan@example.ru?subject=Hi%20there", "", "ivan@example.ru", "Hi there"},
        // The desktop's escapes are UTF-8; others are the Windows code page's.
        {"mailto:ivan@example.ru?subject=%D0%A0%D1%83%D1%81", "", "ivan@example.ru", "Рус"},
        {"mailto:ivan@example.ru?subject=%D0%F3%F1", "", "ivan@example.ru", "Рус"},
    };
    for (const auto &c : cases) {
        // Each case starts with no letters, so the single row read back is the one this click
        // made. An empty subject is expected as "~".
        exec({QStringLiteral("DELETE FROM Letters")});
        click(QString::fromUtf8(c.href), QString::fromUtf8(c.text), 1, QStringLiteral("Проекты\\A"));
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Letters"), {QStringLiteral("To"), QStringLiteral("Subject"),
                                                                   QStringLiteral("MailFolder")}),
                  QString::fromUtf8(c.to) + u'|' + (*c.subject ? QString::fromUtf8(c.subject) : QStringLiteral("~"))
                      + QStringLiteral("|Rough copies"))
            << c.href;
    }
    // Restricting the query to keys still in Letters leaves only the last case's letter, as the
    // loop deleted the earlier ones.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Projects WHERE [Obj ID] IN (SELECT [key] FROM Letters)"),
                   {QStringLiteral("Project")}),
              QStringLiteral("Проекты\\A"));

    // With a composer registered, the composer gets the address, the subject and the project.
    Boxes::registerDialog(QStringLiteral("NewLetter2"), [](const QVariantMap &) { return QVariantMap(); });
    TestEnv::boxes().answerDialog(QStringLiteral("NewLetter2"), {});
    click(QStringLiteral("mailto:a@b.ru?subject=%D0%F3"), QStringLiteral("A"), 1, QStringLiteral("Проекты\\B"));
    // The registration is undone before the ASSERT, so a failure there can't leave a composer
    // behind for the tests that follow.
    Boxes::registerDialog(QStringLiteral("NewLetter2"), nullptr);
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    const QVariantMap args = TestEnv::boxes().shown().back().arguments;
    EXPECT_EQ(args.value(QStringLiteral("txtTO")).toString(), QStringLiteral("\"A\"<a@b.ru>"));
    EXPECT_EQ(args.value(QStringLiteral("txtSubject")).toString(), QStringLiteral("Ру"));
    EXPECT_EQ(args.value(QStringLiteral("Project")).toString(), QStringLiteral("Проекты\\B"));
    EXPECT_EQ(args.value(QStringLiteral("PackNumber")).toInt(), 0);
    EXPECT_EQ(args.value(QStringLiteral("isModal")).toInt(), 0);
    EXPECT_TRUE(runs->requests.empty());
}

TEST_F(ViewClicksTest, WebAndFileLinksGoToTheDesktopAndProgramsNeverStart)
{
    const QString doc = fileUrl(QStringLiteral("report.pdf"), "%PDF-1.4");
    const QString script = fileUrl(QStringLiteral("run.sh"), "#!/bin/sh\nid\n");
    // The literal is split because E is a hex digit and would otherwise be taken into the \x7f
    // escape. This file has neither an extension nor the executable bit, so its first bytes alone
    // must give it away; "notes" below is the reverse, with plain contents and only the bit set.
    const QString elf = fileUrl(QStringLiteral("setup"), QByteArray("\x7f" "ELF", 4));
    const QString modeBit = fileUrl(QStringLiteral("notes"), "plain", true);
    const QString desktop = fileUrl(QStringLiteral("x.desktop"), "[Desktop Entry]\nExec=id\n");
    for (const QString &href : {script, elf, modeBit, desktop, QStringLiteral("file:///bin/sh"),
                                QStringLiteral("file:///no/such/file.pdf"), QStringLiteral("gopher://example.ru/"),
                                QStringLiteral("httpx://example.ru/"), QStringLiteral("javascript:alert(1)"), QString()})
        click(href);
    click(QStringLiteral("http://example.ru/"), {}, 2);  // not the left button
    click(doc, {}, 2);
    EXPECT_EQ(opened(), QString());

    click(QStringLiteral("http://example.ru/a?b=1"));
    click(QStringLiteral("HTTPS://example.ru/s"));
    click(QStringLiteral("ftp://example.ru/f"));
    click(doc);
    // A link with words before the address still opens the file, which is why report.pdf stands
    // twice in the expected text.
    click(QStringLiteral("see ") + doc);
    const QString desktopOpened = QStringLiteral("xdg-open http://example.ru/a?b=1;xdg-open HTTPS://example.ru/s;"
                                                 "xdg-open ftp://example.ru/f;xdg-open ")
                                  + scratch + QStringLiteral("/report.pdf;xdg-open ") + scratch
                                  + QStringLiteral("/report.pdf");
    EXPECT_EQ(opened(), desktopOpened);
    EXPECT_TRUE(TestEnv::boxes().shown().empty());

    // The shell's browser, where it takes them, gets the web links; a link it refuses (another
    // browser in the settings, no shell running) goes to the desktop.
    QStringList browsed;
    // The return value tells whether the opener took the link. The address ending in "/no" is
    // handed to it, refused, and then appears among the desktop's requests; the file link never
    // reaches the opener.
    Perivo::setWebLinkOpener([&browsed](const QString &address) {
        browsed << address;
        return !address.endsWith(QLatin1String("/no"));
    });
    for (const char *href : {"http://example.ru/c", "https://example.ru/d", "ftp://example.ru/e", "https://example.ru/no"})
        click(QString::fromLatin1(href));
    click(doc);
    // The opener holds a reference to the local list browsed, so it is taken out before that list
    // goes away.
    Perivo::setWebLinkOpener(nullptr);
    EXPECT_EQ(browsed, (QStringList{QStringLiteral("http://example.ru/c"), QStringLiteral("https://example.ru/d"),
                                    QStringLiteral("ftp://example.ru/e"), QStringLiteral("https://example.ru/no")}));
    // The runner keeps adding to one list for the whole test, so the earlier requests come first
    // here and just two new ones follow.
    EXPECT_EQ(opened(), desktopOpened + QStringLiteral(";xdg-open https://example.ru/no;xdg-open ") + scratch
                            + QStringLiteral("/report.pdf"));
}

TEST_F(ViewClicksTest, StatusTextIsTheDecodedLinkUnderTheMouse)
{
    // Both kinds of escape occur: %20 is a space, and %E0, not being UTF-8 by itself, is read in
    // the code page as the Cyrillic "а" that ends the expected text.
    EXPECT_EQ(p.DHTMLEdit_GetStatusText(Html::ViewEvent{0, 1, 1, QStringLiteral("http://x.ru/a%20b%E0"), {}}),
              QStringLiteral("http://x.ru/a bа"));
    EXPECT_EQ(p.DHTMLEdit_GetStatusText(Html::ViewEvent{}), QString());
}

class ViewDeleteTest : public MailDb {
protected:
    void SetUp() override
    {
        MailDb::SetUp();
        exec({R"(INSERT INTO Letters ([key], Subject, MailFolder) VALUES (1, "one", "Inbox"))",
              R"(INSERT INTO Letters ([key], Subject, MailFolder) VALUES (2, "two", "Sent"))",
              R"(INSERT INTO Files (N, filename) VALUES (1, "a.txt"))", R"(INSERT INTO Files (N, filename) VALUES (2, "b.txt"))",
              R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (1, 0, "Проекты\A"))",
              R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (2, 0, "Проекты\A"))",
              R"(INSERT INTO Packs (N, Name) VALUES (5, "Счета"))", R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (5, 1))",
              R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (5, 2))"});
        data.setDatabaseName(p.GetDatabaseName());
        // The order by key puts the view on letter 1, and the delete acts on the letter it stands
        // on. Letter 2 has the same set of rows in every table, so a delete that reaches too far
        // shows up at once.
        data.setRecordSource(QStringLiteral("SELECT * FROM Letters ORDER BY [key]"));
        data.Refresh();
    }
    QString count(const char *table, const char *where) const
    {
        return rows(QStringLiteral("SELECT Count(*) AS n FROM %1 WHERE %2").arg(QLatin1String(table), QLatin1String(where)),
                    {QStringLiteral("n")});
    }
    Dao::DataControl data;
};

TEST_F(ViewDeleteTest, DeleteForGoodAsksNothingAndTakesEveryRowOfTheLetter)
{
    // The first field of the request chooses the button: 1 moves to the recycle bin, 2 deletes for
    // good and 3 takes the letter out of a pack.
    EXPECT_TRUE(LetterView::cmdDel(p, data, {2}));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    for (const auto &[table, where] : {std::pair{"Letters", "[key]=1"}, std::pair{"Files", "N=1"},
                                       std::pair{"Projects", "[Obj ID]=1"}, std::pair{"PackItems", "Msg_N=1"}})
        EXPECT_EQ(count(table, where), QStringLiteral("0")) << table;
    for (const auto &[table, where] : {std::pair{"Letters", "[key]=2"}, std::pair{"Files", "N=2"},
                                       std::pair{"Projects", "[Obj ID]=2"}, std::pair{"PackItems", "Msg_N=2"}})
        EXPECT_EQ(count(table, where), QStringLiteral("1")) << table;
    EXPECT_EQ(p.NullConvLng(data.recordset().value(QStringLiteral("key"))), 2) << "the view moves on";
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
}

TEST_F(ViewDeleteTest, RecycleAndRestoreBringTheFolderBack)
{
    EXPECT_TRUE(LetterView::cmdDel(p, data, {1}));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Letters WHERE [key]=1"), {QStringLiteral("MailFolder"), QStringLiteral("OldMailFolder")}),
              QStringLiteral("Recycle|Inbox"));
    // The same kind 1 with the second field set restores instead: OldMailFolder, "Inbox" here,
    // goes back into MailFolder and is then emptied, which reads "Inbox|~".
    LetterView::DeleteRequest restore{1, true};
    EXPECT_TRUE(LetterView::cmdDel(p, data, restore));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Letters WHERE [key]=1"), {QStringLiteral("MailFolder"), QStringLiteral("OldMailFolder")}),
              QStringLiteral("Inbox|~"));
}

TEST_F(ViewDeleteTest, OutOfThePackKeepsThePacksProjectOnce)
{
    // The name carries quotes and a backslash on purpose: it has to arrive in Projects unchanged,
    // whatever statement writes it.
    const QString project = QStringLiteral("Проекты\\Счета \"2024\"");
    LetterView::DeleteRequest r{3, false, 5, project, false};
    EXPECT_TRUE(LetterView::cmdDel(p, data, r));
    EXPECT_EQ(count("PackItems", "Msg_N=1"), QStringLiteral("0"));
    EXPECT_EQ(count("PackItems", "Msg_N=2"), QStringLiteral("1"));
    // The second run finds the letter already out of pack 5. It still succeeds and must not add
    // the project again, so letter 1 ends with its first project and this one, not with three
    // rows.
    EXPECT_TRUE(LetterView::cmdDel(p, data, r));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Projects WHERE [Obj ID]=1 ORDER BY Project"), {QStringLiteral("Project")}),
              QStringLiteral("Проекты\\A;") + project);

    LetterView::DeleteRequest noProject{3, false, 5, {}, false};
    // Taking a letter out of the pack left the view on letter 1, so the test steps on to letter 2
    // itself. With an empty project name its Projects rows stay at one.
    data.recordset().MoveNext();
    EXPECT_TRUE(LetterView::cmdDel(p, data, noProject));
    EXPECT_EQ(count("PackItems", "Pack_N=5"), QStringLiteral("0"));
    EXPECT_EQ(count("Projects", "[Obj ID]=2"), QStringLiteral("1"));
}

TEST_F(ViewDeleteTest, AMissingLetterIsReportedAndNothingChanges)
{
    // The row is removed under the open recordset, so the view still stands on key 1 while the
    // table no longer has it. The delete must notice this before touching the other tables: the
    // letter's row in Files stays.
    exec({QStringLiteral("DELETE FROM Letters WHERE [key]=1")});
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Письмо №1 не найдено в базе!"));
    EXPECT_FALSE(LetterView::cmdDel(p, data, {2}));
    EXPECT_EQ(count("Files", "N=1"), QStringLiteral("1"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
}
