// Hover texts by kind, from real files of a projects root, a real mail database and real
// shortcut files: works, folders with their comments and alternative folders, navigation rows,
// plans, relatives, packages, FTP works, address-book objects, letters, files under display
// names, shortcuts, Internet shortcuts, archive panels; over empty space by view and panel; a
// mail pack's comments and letter count, and a pack whose database is missing or locked.

#include "Perivo/Perivo.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Settings/CodePage.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"
#include "Quenta/cShell.h"
#include "Tovrel/main/tests/StartedShell.h"
#include "Tovrel/panels/PanelHover.h"
#include "Tovrel/panels/PanelListing.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/panels/tests/ListingFixture.h"
#include "tests/support/TestEnv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <optional>

namespace {

using PanelHover::Item;
using PanelHover::Texts;

// Feeds hand-made rows and panel states to PanelHover and compares the texts it returns with the
// expected ones. A test takes the panel prepared in SetUp, changes what its case needs and calls
// overItem for a row or overSpace for empty space. The results are compared as printed lines, so a
// failure shows all six texts at once. A text that is not set differs from an empty one: the first
// leaves the field with its earlier text, the second clears it. The mail tests add a started shell
// and a database with packs and letters.
const std::optional<QString> none;
std::optional<QString> is(const QString &s) { return s; }

// An unset text prints as a bare dash and a set one in quotes, so an expected empty text cannot
// pass for an unset one.
std::string show(const std::optional<QString> &v) { return v ? '"' + v->toStdString() + '"' : std::string("-"); }
// The order is that of the initialiser lists in the cases. The failure is not printed, so a test
// that expects one has to check it separately.
std::string show(const Texts &t)
{
    return show(t.field1) + " | " + show(t.field1Tip) + " | " + show(t.field2) + " | " + show(t.field3) + " | " +
           show(t.listTip) + " | " + show(t.itemTip);
}

// Text files of the system are in its code page.
QByteArray ansi(const char *utf8) { return CodePage::toAnsi(QString::fromUtf8(utf8)); }

// Columns left out of sub are empty. In the cases below sub[1] is a file's extension, sub[2] its
// size or a person's address, and sub[6] the number under which diskName gives the real name of a
// file shown under another one.
Item item(const QString &kind, const QString &text, const QVariant &tag = {}, std::array<QString, 7> sub = {})
{
    Item i;
    i.kind = kind;
    i.text = text;
    i.tag = tag;
    i.sub = sub;
    return i;
}

// Prepares a left panel standing in the project alpha, with comment files for some folders and
// none for others, so that both outcomes can be checked on the same tree.
class HoverTest : public testing::Test {
protected:
    void SetUp() override
    {
        Works::Works_read(fx.alpha, works);
        // The rows refer to this list by a tag that counts from 1: tag 1 is beta and tag 2 is
        // gamma. Only beta gets a comment file below.
        relatives = {{QStringLiteral("Бета"), QStringLiteral("beta")}, {QStringLiteral("Гамма"), QStringLiteral("gamma")}};
        ListingFixture::file(ListingFixture::folder(fx.prj, QStringLiteral("beta")), QStringLiteral("dirinfo"), ansi("Связанный"));
        ListingFixture::file(fx.docs, QStringLiteral("dirinfo"), ansi("Отчёты за год"));
        ListingFixture::file(fx.alpha, QStringLiteral("dirinfo"), ansi("Проект Альфа"));
        panel.number = 1;
        panel.view = 3;
        panel.folder = fx.alpha;
        panel.prj = fx.prj;
        panel.dirPath = fx.alpha;
        panel.dirRoot = fx.prj;
        // The panel keeps pointers to the works and relatives of this object. A test that puts
        // another list there must keep that list alive until its last hover call.
        panel.works = &works;
        panel.relatives = &relatives;
        panel.statusText = QStringLiteral("Объектов: 9");
        panel.statusTip = QStringLiteral("Проекты\\alpha");
        // Only number 1 has a disk name, a.txt; any other number gives false. The case "file under
        // its display name" carries a 1 in its last column and so must show a.txt and not its row
        // text.
        panel.diskName = [](qint32 i, QString &name, QString &ext) {
            if (i != 1)
                return false;
            name = QStringLiteral("a");
            ext = QStringLiteral("txt");
            return true;
        };
    }
    ListingFixture fx;
    WorkList works;
    QList<Relative> relatives;
    PanelHover::Panel panel;
};

TEST_F(HoverTest, TextsByKind)
{
    const QString q = QStringLiteral("\\");
    cShell shell;
    const QString link = fx.alpha + QStringLiteral("\\Блокнот.lnk");
    // CreateShellLink answers -1 for success. The shortcut has no arguments, which is why the
    // expected text below ends with a space after b.doc.
    ASSERT_EQ(shell.CreateShellLink(link, fx.alpha + QStringLiteral("\\b.doc"), fx.alpha, QString(), QString(), 0,
                                    cShell::SHOWNORMAL, QStringLiteral("Заметки")),
              -1);
    // These are 18 characters and a line end of 2, so the expected size below is that of 20 bytes.
    ListingFixture::file(fx.alpha, QStringLiteral("empty.url"), "[InternetShortcut]\r\n");
    ListingFixture::file(fx.alpha, QStringLiteral("web.url"),
                         ansi("[InternetShortcut]\r\nURL=http://example.org/\r\n[Tovrel]\r\nComments=Сайт\r\n"));
    ListingFixture::file(fx.alpha, QStringLiteral("Ftp2.url"),
                         "[InternetShortcut]\r\nURL=ftp://h.example/\r\n[Tovrel]\r\nTemplate=*.zip\r\n");
    const QString one = PanelListing::SizeText(1);
    // Taken from the file on disk, because the system writes the shortcut and its length is not
    // fixed by this test.
    const QString linkSize = PanelListing::SizeText(QFileInfo(WinPath::toNative(link)).size());

    // The same kind can read differently by panel. A work names its folder and template in panel 1
    // but leaves the fields alone in panel 4; a folder is shown from the project down in panel 1,
    // as alpha\docs, and with its full path in panel 4.
    struct Case {
        const char *what;
        int panelNumber;
        Item item;
        Texts want;
    } cases[] = {
        {"work in the view window", 1, item("Work", "Отчёты", 1),
         {is(fx.docs + q + "*.doc"), none, is(""), is(""), is(""), none}},
        {"work in the right panel", 4, item("Work", "Отчёты", 1), {none, none, none, is(""), is(""), none}},
        {"folder of the tree with comments", 1, item("CloseFold", "docs", {}, {"", "", "", "", "", "0", ""}),
         {is("alpha\\docs"), none, is(""), is(""), is("Отчёты за год"), is("Отчёты за год")}},
        {"folder also in a later alternative folder", 4, item("CloseFold", "docs", {}, {"", "", "12", "", "", "0", ""}),
         {is(fx.alpha + "\\docs , " + fx.other + "\\docs"), none, is("12"), is(""), is("Отчёты за год"), is("Отчёты за год")}},
        {"folder without comments", 4, item("CloseFoldHidden", "old"),
         {is(fx.alpha + "\\old"), none, is(""), is(""), is(""), is("")}},
        {"way up", 1, item("DirUp", ".."), {is(""), none, is(""), is(""), is("Выход в Родительский Составной проект"), none}},
        {"root", 1, item("Root", "."), {is(""), none, is(""), is(""), is("Выход в корень Проектного дерева"), none}},
        {"back from a pack", 1, item("ReturnFolder", ".."), {is(""), none, is(""), is(""), is("Возврат в Составной проект"), none}},
        {"unsorted objects", 1, item("PTree", "..."), {is(""), none, is(""), is(""), is("Открыть Составной проект..."), none}},
        {"plan", 1, item("Plans", "План А", "subprj.dat"), {is("subprj.dat"), none, is(""), is(""), is("subprj.dat"), none}},
        {"relative with comments", 1, item("Relative", "Бета", 1), {is("beta"), none, is(""), is(""), is("Связанный"), is("Связанный")}},
        {"relative without comments", 1, item("Relative", "Гамма", 2), {is("gamma"), none, is(""), is(""), is(""), none}},
        {"package", 1, item("Package", "Сборка", "package.dat"),
         {is("package.dat"), none, is(""), is(""), is("Запуск по порядку"), is("Запуск по порядку")}},
        {"FTP work without a template", 1, item("FTP_CloseFold", "Site", "Site.URL"),
         {is("FTP://ftp.example.org/pub/*.*"), none, none, none, is(""), none}},
        {"FTP work whose address ends with a slash", 1, item("FTP_CloseFold", "Ftp2", "Ftp2.url"),
         {is("ftp://h.example/*.zip"), none, none, none, is(""), none}},
        {"person with an address", 1, item("User", "Борис", {}, {"", "", "b@x"}), {is("\"Борис\"<b@x>"), none, none, none, is("b@x"), none}},
        {"office without an address", 1, item("Org", "Рога"), {is("Рога"), none, none, none, is(""), none}},
        {"letter", 1, item("Inbox", "Привет", 3, {"", "", "120", "05.01.2020 9:00:00", "a@x"}),
         {is("Входящее от 05.01.2020 9:00:00 (Отправитель: a@x)"), none, is("120"), is(""), is(""), none}},
        {"rough copy without date and sender", 1, item("Rough copies", "Черновик"), {is("Черновое "), none, is(""), is(""), is(""), none}},
        {"file", 4, item("Any_File", "b", {}, {"", "doc"}), {is(fx.alpha + "\\b.doc"), none, is(one), is(""), is(""), none}},
        {"file under its display name", 4, item("Any_File", "Записка", {}, {"", "текст", "", "", "", "0", "1"}),
         {is(fx.alpha + "\\a.txt"), none, is(one), is(""), is(""), none}},
        {"file without extension", 4, item("Any_File", "README", {}, {"", " ?файл без расширения"}),
         {is(fx.alpha + "\\README"), none, is(one), is(""), is(""), none}},
        {"file no longer on disk", 4, item("Any_File", "gone", {}, {"", "txt"}), {is(fx.alpha + "\\gone.txt"), none, is(""), is(""), is(""), none}},
        {"shortcut without arguments", 4, item("lnk", "Блокнот", {}, {"", "lnk"}),
         {is(fx.alpha + "\\b.doc "), none, is(linkSize), is("Заметки"), is("Заметки"), is("Заметки")}},
        {"Internet shortcut without an address", 4, item("url", "empty", {}, {"", "url"}),
         {is("empty"), none, is(PanelListing::SizeText(20)), is(""), is(""), none}},
        {"Internet shortcut", 4, item("url", "web", {}, {"", "url"}),
         {is("http://example.org/"), none, is(PanelListing::SizeText(QFileInfo(WinPath::toNative(fx.alpha + "\\web.url")).size())),
          is(""), is("Сайт"), none}},
    };
    for (const Case &c : cases) {
        // Each case works on a copy, so the alternative folder of a right-panel case does not
        // reach the next one.
        PanelHover::Panel p = panel;
        p.number = c.panelNumber;
        // With the second folder added, docs exists in both and both paths are shown, joined by "
        // , ". The folder old is expected with its path under alpha alone.
        if (c.panelNumber == 4)
            p.altFolders = {fx.other};
        const Texts got = PanelHover::overItem(p, c.item);
        EXPECT_EQ(show(got), show(c.want)) << c.what;
    }
}

TEST_F(HoverTest, ArchivePanelsAndWorksOfSeveralFolders)
{
    // In an archive the path is put together from the archive's title, the folder inside it and
    // the row: C:\arc.zip, dir and big.txt. No such file is on disk, so the size has to come from
    // the row's own column.
    panel.archive = true;
    panel.arcTitle = QStringLiteral("C:\\arc.zip");
    panel.arcPath = QStringLiteral("dir");
    // View 2 has no size column, so the size goes to field 2.
    panel.view = 2;
    const Item f = item(QStringLiteral("Any_File"), QStringLiteral("big"), {}, {"", "txt", "1234567"});
    Texts t = PanelHover::overItem(panel, f);
    EXPECT_EQ(t.field1, is("C:\\arc.zip\\dir\\big.txt"));
    EXPECT_EQ(t.field2, is(PanelListing::SizeText(1234567)));
    EXPECT_EQ(t.listTip, is(""));
    // In the table the size column says it: field 2 keeps its earlier text.
    panel.view = 3;
    t = PanelHover::overItem(panel, f);
    EXPECT_EQ(t.field2, none);
    t = PanelHover::overItem(panel, item(QStringLiteral("CloseFold"), QStringLiteral("sub")));
    EXPECT_EQ(t.field1, is("C:\\arc.zip\\dir\\sub"));
    EXPECT_EQ(t.field2, none);
    t = PanelHover::overSpace(panel);
    EXPECT_EQ(t.field1, is("C:\\arc.zip\\dir"));
    EXPECT_EQ(t.listTip, is("C:\\arc.zip\\dir"));

    panel.archive = false;
    WorkList two;
    WorkEntry w;
    w.Paths = {QStringLiteral("C:\\a"), QStringLiteral("C:\\b\\")};
    w.Template = QStringLiteral("*.txt");
    two.append(w);
    panel.works = &two;
    t = PanelHover::overItem(panel, item(QStringLiteral("Work"), QStringLiteral("w"), 1));
    EXPECT_EQ(t.field1, is("C:\\a\\ , C:\\b\\*.txt"));
}

TEST_F(HoverTest, EmptySpaceByPanelAndView)
{
    // Field 2 names the view, unless the progress bar is visible, as in the third case. The
    // project's comment shows only in the left panel with an empty parDir, so the last two cases
    // expect an empty tip.
    struct Case {
        int number, view;
        bool largeOnly, progress;
        QString parDir;
        Texts want;
    } cases[] = {
        {1, 0, false, false, {}, {is("Объектов: 9"), is("Проекты\\alpha"), is("LargeIcon"), none, is("Проект Альфа"), none}},
        {1, 3, true, false, {}, {is("Объектов: 9"), is("Проекты\\alpha"), is("Таблица 2"), none, is("Проект Альфа"), none}},
        {1, 2, true, true, {}, {is("Объектов: 9"), is("Проекты\\alpha"), is(""), none, is("Проект Альфа"), none}},
        {1, 2, false, false, QStringLiteral("C:\\"), {is("Объектов: 9"), is("Проекты\\alpha"), is("Список"), none, is(""), none}},
        {4, 1, false, false, {}, {is("Объектов: 9"), is("Проекты\\alpha"), is("SmallIcon"), none, is(""), none}},
    };
    for (const Case &c : cases) {
        PanelHover::Panel p = panel;
        p.number = c.number;
        p.view = c.view;
        p.largeIconOnly = c.largeOnly;
        p.progressVisible = c.progress;
        p.parDir = c.parDir;
        EXPECT_EQ(show(PanelHover::overSpace(p)), show(c.want)) << c.number << ' ' << c.view;
    }
    // The cache view wins over the folder: the status text and the view's name are cleared, and
    // the tip names the cache and not the project. The tip of field 1 stays.
    panel.ieCache = true;
    EXPECT_EQ(show(PanelHover::overSpace(panel)), show({is(""), is("Проекты\\alpha"), is(""), none, is("Кэш IE"), none}));
}

class HoverMailTest : public HoverTest {
protected:
    void SetUp() override
    {
        // The base goes first, since the settings and the panel below use its folders.
        HoverTest::SetUp();
        shell.emplace();
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"), fx.prj);
        Perivo p;
        file = p.GetDatabaseName();
        // Runs before the database is opened for the inserts, which count on its tables being
        // there.
        p.CorrectDB(file);
        Dao::Database db = Dao::DBEngine::OpenDatabase(file);
        // The rows refer to each other by numbers that follow the order of insertion from 1. Pack
        // 1 has three letters, but the third lies in Recycle, so two are counted; pack 2 has none.
        // Both packs belong to alpha.
        for (const char *sql : {
                 R"(INSERT INTO Packs (Name, Deleted, Comments) VALUES ("Договоры", False, "Подписанные"))",
                 R"(INSERT INTO Packs (Name, Deleted) VALUES ("Пустая", False))",
                 R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (1, 1, "Проекты\alpha", False))",
                 R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (2, 1, "Проекты\alpha", False))",
                 R"(INSERT INTO Letters (Subject, MailFolder, DateReceived) VALUES ("Один", "Inbox", #1/5/2020#))",
                 R"(INSERT INTO Letters (Subject, MailFolder, DateReceived) VALUES ("Два", "Inbox", #1/6/2020#))",
                 R"(INSERT INTO Letters (Subject, MailFolder, DateReceived) VALUES ("Удалённое", "Recycle", #1/7/2020#))",
                 R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 1))",
                 R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 2))",
                 R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 3))",
             })
            db.Execute(QString::fromUtf8(sql));
        // Must be closed here, because a later test opens the same file exclusively, and that
        // cannot be had while another connection is open.
        db.Close();
        panel.mailKey = QStringLiteral("Проекты\\alpha");
    }
    void TearDown() override
    {
        // The shell goes before the base is torn down, the reverse of the order in SetUp.
        shell.reset();
        HoverTest::TearDown();
    }
    QString file;
    // The mail database answers as the program's start-up wires it.
    std::optional<StartedShell> shell;
};

TEST_F(HoverMailTest, PackCommentsAndLetterCount)
{
    Texts t = PanelHover::overItem(panel, item(QStringLiteral("Pack"), QStringLiteral("Договоры"), 1));
    EXPECT_EQ(show(t), show({is("Пачка писем \"Договоры\""), none, is("Всего писем:"), is("2"), is("Подписанные"), none}));
    t = PanelHover::overItem(panel, item(QStringLiteral("Pack"), QStringLiteral("Пустая"), 2));
    EXPECT_EQ(show(t), show({is("Пачка писем \"Пустая\""), none, is("Всего писем:"), is("0"), is(""), none}));
    // Over the empty space of a pack's letters: the pack's comments; a pack of another project none.
    panel.packNumber = 1;
    t = PanelHover::overSpace(panel);
    EXPECT_EQ(show(t), show({is("Пачка писем"), is("Пачка писем"), none, none, is("Подписанные"), none}));
    // Pack 1 is tied to alpha only, so the same pack number under beta must give no comment.
    panel.mailKey = QStringLiteral("Проекты\\beta");
    EXPECT_EQ(PanelHover::overSpace(panel).listTip, is(""));
}

TEST_F(HoverMailTest, ALockedDatabaseShowsNothingRawAndAMissingOneFails)
{
    const Item pack = item(QStringLiteral("Pack"), QStringLiteral("Договоры"), 1);
    // What a locked database leaves: fields 2 and 3 and the list tip are cleared, and the rest
    // keeps its earlier text.
    const Texts quiet{none, none, is(""), is(""), is(""), none};
    // Looks for pieces of a query in all six texts, so that neither an SQL statement nor the
    // table's name can reach the user as a hover text.
    const auto clean = [](const Texts &t) {
        for (const auto &v : {t.field1, t.field1Tip, t.field2, t.field3, t.listTip, t.itemTip})
            if (v && (v->contains(QLatin1String("Select"), Qt::CaseInsensitive) || v->contains(QLatin1String("Packs"))))
                return false;
        return true;
    };
    {
        // Another program holds the database alone: the hover does not wait for it.
        Dao::Database holder = Dao::DBEngine::OpenDatabase(file, true);
        QElapsedTimer clock;
        clock.start();
        const Texts t = PanelHover::overItem(panel, pack);
        // The limit catches a hover that keeps retrying until the lock is free, since it would
        // freeze the window under the mouse.
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_EQ(show(t), show(quiet));
        EXPECT_TRUE(clean(t));
        panel.packNumber = 1;
        EXPECT_EQ(PanelHover::overSpace(panel).listTip, is(""));
        // Put back to 0 so that the checks after this block start from the same panel as before.
        panel.packNumber = 0;
        // Closed before the file is removed; Windows does not delete a file that is still held
        // open this way.
        holder.Close();
    }
    // A database that is gone ends the hover with the mail failure, for the pack's error box.
    QFile::remove(WinPath::toNative(file));
    const Texts t = PanelHover::overItem(panel, pack);
    // No text is set at all, unlike with a locked database, where three of them are cleared.
    EXPECT_EQ(show(t), show(Texts{}));
    // Asserted before the failure is read, since reading it when unset would be undefined.
    ASSERT_TRUE(t.failure);
    EXPECT_TRUE(t.failure->mail);
    // 3024 is the number the Jet engine reports for a database file it cannot find.
    EXPECT_EQ(t.failure->number, 3024);
    EXPECT_TRUE(clean(t));
    // A letter's texts come from its row alone.
    EXPECT_EQ(PanelHover::overItem(panel, item(QStringLiteral("Sent"), QStringLiteral("x"), 1)).field1, is("Отосланное "));
    // The failure is only handed back to the caller; the hover itself must not open a message box.
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

} // namespace
