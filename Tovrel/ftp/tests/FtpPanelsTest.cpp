#include "Tovrel/ftp/FtpPanels.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/ftp/FtpSite.h"
#include "Tovrel/ftp/FtpWorkFile.h"
#include "NewNameTable/DlgFO.h"
#include "Tovrel/ftp/frmProgress.h"
#include "Tovrel/ftp/tests/FtpPeers.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>


namespace {

// Panels 1 and 4 as plain lists; panel 4 shows a local folder.
class Host : public FtpPanelHost {
public:
    Host()
    {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::gray);
        for (const char *k : {"Root", "DirUp", "CloseFold", "OpenFold", "Any_File", "ComExe", "url", "pif", "lnk", "FTP_CloseFold"})
            images.Add(QString::fromLatin1(k), Forms::Picture(pixmap, Forms::Picture::vbPicTypeIcon));
        for (Forms::ListView *lv : {&one, &four}) {
            lv->setIcons(&images);
            lv->setSmallIcons(&images);
            lv->setMultiSelect(true);  // as the shell's panels are
            for (int c = 0; c < 7; ++c)
                lv->ColumnHeaders().Add(0, {}, QString::number(c), 1000);
        }
    }
    Forms::ListView *panelList(int panel) const override { return panel == 1 ? &one : panel == 4 ? &four : nullptr; }
    QString localFolder(int panel) const override { return panel == 4 ? folder4 : QString(); }
    void relistLocal(int panel) override
    {
        relisted << panel;
        events << QStringLiteral("relist");
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmProgress *>(w) && w->isVisible())
                events << QStringLiteral("progress shown");
        fillLocal(panel);
    }
    void relistLocalAlone(int panel) override
    {
        relistedAlone << panel;
        fillLocal(panel);
    }
    // The local folder of panel 1: its "..", a folder and the FTP work's row.
    void fillLocal(int panel)
    {
        if (panel != 1)
            return;
        one.ListItems().Clear();
        one.ListItems().Add(0, {}, QStringLiteral(".."), QStringLiteral("DirUp"), QStringLiteral("DirUp"));
        one.ListItems().Add(0, {}, QStringLiteral("docs"), QStringLiteral("CloseFold"), QStringLiteral("CloseFold"));
        one.ListItems()
            .Add(0, {}, QStringLiteral("сайт"), QStringLiteral("FTP_CloseFold"), QStringLiteral("FTP_CloseFold"))
            ->setTag(QStringLiteral("сайт.url"));
    }
    void setFtpShown(int panel, bool shown) override
    {
        ftp[size_t(panel)] = shown;
        events << (shown ? QStringLiteral("shown") : QStringLiteral("left"));
    }
    void connectionText(const QString &text) override
    {
        if (!text.isEmpty())
            events << QStringLiteral("status ") + text;
    }
    void statusText(const QString &text) override
    {
        status = text;
        statusLog << text;
    }
    void setCaption(const QString &text) override { caption = text; }
    bool offlineShown() const override { return shownOffline; }
    void mainCommand(const QString &key) override { commands << key; }

    Forms::ImageList images;
    mutable Forms::ListView one, four;
    QString folder4, status, caption;
    QStringList statusLog;
    QList<int> relisted, relistedAlone;
    QStringList events;  // what the panels told the host, in order
    bool shownOffline = false;
    QStringList commands;
    std::array<bool, 5> ftp{};
};

QStringList texts(Forms::ListView &lv)
{
    QStringList out;
    for (Forms::ListItem *it : lv.ListItems())
        out << it->Text();
    return out;
}

void select(Forms::ListView &lv, const QStringList &rows)
{
    for (Forms::ListItem *it : lv.ListItems())
        it->setSelected(rows.contains(it->Text()));
}

class FtpPanelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WinPath::reset();
        WinInet::resetForTests();
        root = TestEnv::makeDir(QStringLiteral("srv"));
        TestEnv::writeFile(QStringLiteral("srv/pub/план.txt"), "plan");
        TestEnv::writeFile(QStringLiteral("srv/pub/docs/a.txt"), "a");
        TestEnv::writeFile(QStringLiteral("srv/pub/docs/sub/b.txt"), "b");
        TestEnv::writeFile(QStringLiteral("srv/pub/other.doc"), "o");
        ASSERT_TRUE(peer.startPyftpdlib(root));
        host.folder4 = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("local")));
        work = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("prj/сайт.url"), ""));
        FtpWork::WorkProps p;
        p.user = peer.user;
        p.password = peer.password;
        p.passiveMode = true;
        p.templ = QStringLiteral("*.txt");
        ASSERT_TRUE(FtpWork::WriteFtpWorkProps(work, QStringLiteral("ftp://127.0.0.1:%1/pub").arg(peer.port()), p));
    }
    void TearDown() override { WinInet::resetForTests(); }

    FtpPeer peer;
    QString root, work;
    Host host;
};

} // namespace

TEST_F(FtpPanelsTest, OpensListsEntersAndLeavesTheSite)
{
    FtpPanels view(host);
    ASSERT_TRUE(view.openWork(1, work));
    EXPECT_TRUE(host.ftp[1]);
    EXPECT_EQ(texts(host.one), (QStringList{".", "..", "docs", "план"}));
    EXPECT_EQ(host.one.SelectedItem()->Text(), QStringLiteral(".."));
    EXPECT_TRUE(host.caption.contains(QStringLiteral("127.0.0.1")));
    // Enter on docs goes in; ".." comes back with docs selected; ".." at the start folder leaves.
    select(host.one, {QStringLiteral("docs")});
    for (Forms::ListItem *it : host.one.ListItems())
        if (it->Text() == QLatin1String("docs"))
            host.one.setSelectedItem(it);
    int key = 13;
    EXPECT_TRUE(view.FTP_KeyDown(1, key, 0));
    EXPECT_EQ(view.state(1).CurrentDir, QStringLiteral("pub/docs"));
    EXPECT_EQ(texts(host.one), (QStringList{".", "..", "sub", "a"}));
    view.FTPDblClick(1);  // ".." is selected after a listing
    EXPECT_EQ(view.state(1).CurrentDir, QStringLiteral("pub"));
    EXPECT_EQ(host.one.SelectedItem()->Text(), QStringLiteral("docs"));
    key = 36;
    EXPECT_TRUE(view.FTP_KeyDown(1, key, 0));
    EXPECT_EQ(key, 0);
    view.FTPDblClick(1);
    EXPECT_FALSE(view.isFtpPanel(1));
    EXPECT_FALSE(host.ftp[1]);
    EXPECT_EQ(host.relisted, QList<int>{1});
}

// Leaving the site by ".." lists the local folder with its alternative folders and selects the
// work's row, the rows now shown getting their icons; by "." without the alternative folders.
TEST_F(FtpPanelsTest, LeavingTheSiteSelectsTheWorksRow)
{
    FtpPanels view(host);
    int scrolls = 0;
    QObject::connect(&host.one, &Forms::ListView::Scroll, [&scrolls] { ++scrolls; });
    ASSERT_TRUE(view.openWork(1, work));
    select(host.one, {QStringLiteral("..")});
    scrolls = 0;
    view.FTPDblClick(1);
    EXPECT_EQ(host.relisted, QList<int>{1});
    ASSERT_TRUE(host.one.SelectedItem());
    EXPECT_EQ(host.one.SelectedItem()->Text(), QStringLiteral("сайт"));
    EXPECT_GT(scrolls, 0);

    ASSERT_TRUE(view.openWork(1, work));
    select(host.one, {QStringLiteral(".")});
    view.FTPDblClick(1);
    EXPECT_EQ(host.relisted, QList<int>{1});
    EXPECT_EQ(host.relistedAlone, QList<int>{1});
    EXPECT_FALSE(view.isFtpPanel(1));
}

// The main window shows the hourglass while a panel connects and while it lists, also under the
// boxes those steps show, and the default pointer once they end.
TEST_F(FtpPanelsTest, TheHourglassShowsWhileConnectingAndListing)
{
    struct CursorBoxes : TestEnv::DialogBoxes {
        QWidget *window = nullptr;
        QStringList said;
        QList<bool> busy;
        int msgBox(const QString &prompt, int, const QString &) override
        {
            said << prompt;
            busy << (window->testAttribute(Qt::WA_SetCursor) && window->cursor().shape() == Qt::WaitCursor);
            return Boxes::vbNo;
        }
        QVariantMap dialog(const QString &, const QVariantMap &) override { return {}; }
    };
    auto *boxes = new CursorBoxes;
    boxes->window = &host.one;
    std::unique_ptr<Boxes::BoxProvider> before = Boxes::setProvider(std::unique_ptr<Boxes::BoxProvider>(boxes));
    FtpPanels view(host);
    FtpWork::WorkProps p;
    p.user = peer.user;
    p.password = peer.password;
    p.passiveMode = true;
    const QString noServer = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("prj/без сервера.url"), ""));
    ASSERT_TRUE(FtpWork::WriteFtpWorkProps(noServer, QStringLiteral("ftp:///pub"), p));
    view.openWork(1, noServer);
    const QString missing = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("prj/нет папки.url"), ""));
    ASSERT_TRUE(FtpWork::WriteFtpWorkProps(missing, QStringLiteral("ftp://127.0.0.1:%1/нет").arg(peer.port()), p));
    view.openWork(1, missing);
    const bool busyAfter = host.one.cursor().shape() == Qt::WaitCursor;
    const std::unique_ptr<Boxes::BoxProvider> mine = Boxes::setProvider(std::move(before));
    ASSERT_EQ(boxes->said.size(), 2) << boxes->said.join(u'|').toStdString();
    EXPECT_EQ(boxes->said[0], QStringLiteral("Please enter a server name!"));
    EXPECT_TRUE(boxes->said[1].endsWith(QStringLiteral("Вернуться в локальный каталог?")));
    EXPECT_EQ(boxes->busy, (QList<bool>{true, true}));
    EXPECT_FALSE(busyAfter);
}

// A file whose name begins with its only dot has no name before it and its type after it; the
// server's root shows its folder, the empty one, in the status.
TEST_F(FtpPanelsTest, ADotFileShowsItsTypeAndTheRootShowsNoFolder)
{
    TestEnv::writeFile(QStringLiteral("srv/.bashrc"), "rc");
    FtpPanels view(host);
    ASSERT_TRUE(view.openAddress(1, QStringLiteral("ftp://%1:%2@127.0.0.1:%3/").arg(peer.user, peer.password).arg(peer.port())));
    EXPECT_TRUE(host.status.isEmpty()) << host.status.toStdString();
    Forms::ListItem *rc = nullptr;
    for (Forms::ListItem *it : host.one.ListItems())
        if (it->SubItems(1) == QLatin1String("bashrc"))
            rc = it;
    ASSERT_TRUE(rc) << texts(host.one).join(u'|').toStdString();
    EXPECT_EQ(rc->Text(), QString());
}

// A download whose other panel has no folder says so, also when that panel shows a site too.
TEST_F(FtpPanelsTest, ADownloadWithNoFolderToTakeItSaysSoFirst)
{
    FtpPanels view(host);
    const QString site = QStringLiteral("ftp://%1:%2@127.0.0.1:%3/pub").arg(peer.user, peer.password).arg(peer.port());
    ASSERT_TRUE(view.openAddress(1, site));
    ASSERT_TRUE(view.openAddress(4, site));
    select(host.four, {QStringLiteral("план")});
    TestEnv::boxes().answerMsg(Boxes::vbOK);
    view.FTP_GetFiles(4);
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_TRUE(TestEnv::boxes().shown().back().prompt.startsWith(QStringLiteral("Не найдены пути:")))
        << TestEnv::boxes().shown().back().prompt.toStdString();
}

// The connection's status texts show from its login on: the callback is there before the
// server is asked to log in.
TEST_F(FtpPanelsTest, TheLoginsExchangesShowInTheStatus)
{
    FtpPanels view(host);
    ASSERT_TRUE(view.openWork(1, work));
    const qsizetype shown = host.events.indexOf(QStringLiteral("shown"));
    ASSERT_GE(shown, 0);
    const QStringList before = host.events.mid(0, shown);
    EXPECT_TRUE(std::any_of(before.begin(), before.end(), [](const QString &e) { return e.startsWith(QStringLiteral("status ")); }))
        << host.events.join(u'|').toStdString();
}

// A server's refusal is told as the server sent it, its line break kept; going back to the
// local folder after a refused upload unloads the progress window before the folder is listed.
TEST_F(FtpPanelsTest, ARefusalIsToldAsSentAndLeavingUnloadsTheProgressWindow)
{
    const QString srv = TestEnv::makeDir(QStringLiteral("picky"));
    FtpPeer picky;
    ASSERT_TRUE(picky.startPicky(srv));
    FtpPanels view(host);
    ASSERT_TRUE(view.openAddress(1, QStringLiteral("ftp://user:pass@127.0.0.1:%1/").arg(picky.port())));
    TestEnv::writeFile(QStringLiteral("local/bad.txt"), "x");
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("Вернуться в локальный каталог?"));
    host.events.clear();
    view.uploadFiles(1, {host.folder4 + QStringLiteral("\\bad.txt")});
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    const QString said = TestEnv::boxes().shown().back().prompt;
    EXPECT_TRUE(said.startsWith(QStringLiteral("553 "))) << said.toStdString();
    EXPECT_TRUE(said.endsWith(QStringLiteral("\r\n\r\nВернуться в локальный каталог?"))) << said.toStdString();
    EXPECT_FALSE(view.isFtpPanel(1));
    EXPECT_TRUE(host.events.contains(QStringLiteral("relist"))) << host.events.join(u'|').toStdString();
    EXPECT_FALSE(host.events.contains(QStringLiteral("progress shown"))) << host.events.join(u'|').toStdString();
}

// A shell shown offline is switched by its own command, and the connection goes on whatever
// that did (here nothing: the connection meets offline work and says so); a shell shown online
// leaves offline work itself.
TEST_F(FtpPanelsTest, OfflineWorkIsLeftThroughTheShellsOwnCommand)
{
    FtpPanels view(host);
    ASSERT_TRUE(cQuenta::instance().SetGlobalOffline());
    host.shownOffline = true;
    TestEnv::boxes().answerMsg(Boxes::vbOK);
    view.openWork(1, work);
    EXPECT_EQ(host.commands, QStringList{QStringLiteral("mnuHTMLOffline")});
    EXPECT_NE(WinInet::InetIsOffline(0), 0);
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_TRUE(TestEnv::boxes().shown().back().title.contains(QStringLiteral("[InternetConnect]")))
        << TestEnv::boxes().shown().back().title.toStdString();
    EXPECT_FALSE(view.isFtpPanel(1));

    host.shownOffline = false;
    ASSERT_TRUE(view.openWork(1, work));
    EXPECT_EQ(WinInet::InetIsOffline(0), 0);
    EXPECT_TRUE(view.isFtpPanel(1));
    EXPECT_EQ(host.commands.size(), 1);
}

// Several rows selected and no current row: F5 takes every selected file and folder tree.
TEST_F(FtpPanelsTest, F5DownloadsTheSelectedRowsIntoTheOtherPanel)
{
    FtpPanels view(host);
    ASSERT_TRUE(view.openWork(1, work));
    select(host.one, {QStringLiteral("docs"), QStringLiteral("план"), QStringLiteral("..")});
    int key = 116;
    EXPECT_TRUE(view.FTP_KeyDown(1, key, 0));
    const QString local = WinPath::toNative(host.folder4);
    EXPECT_EQ(TestEnv::readFile(local + QStringLiteral("/план.txt")), QByteArray("plan"));
    EXPECT_EQ(TestEnv::readFile(local + QStringLiteral("/docs/a.txt")), QByteArray("a"));
    EXPECT_EQ(TestEnv::readFile(local + QStringLiteral("/docs/sub/b.txt")), QByteArray("b"));
    EXPECT_EQ(host.relisted, QList<int>{4});
    EXPECT_TRUE(TestEnv::boxes().shown().empty());

    // Up: a file and a folder tree; then the same file again, which asks first.
    TestEnv::writeFile(QStringLiteral("local/новый.txt"), "new");
    TestEnv::writeFile(QStringLiteral("local/папка/вложенная/c.txt"), "c");
    view.uploadFiles(1, {host.folder4 + QStringLiteral("\\новый.txt"), host.folder4 + QStringLiteral("\\папка")});
    EXPECT_EQ(TestEnv::readFile(root + QStringLiteral("/pub/новый.txt")), QByteArray("new"));
    EXPECT_EQ(TestEnv::readFile(root + QStringLiteral("/pub/папка/вложенная/c.txt")), QByteArray("c"));
    EXPECT_TRUE(texts(host.one).contains(QStringLiteral("новый")));
    TestEnv::writeFile(QStringLiteral("local/новый.txt"), "newer");
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(3));  // "Отменить"
    view.uploadFiles(1, {host.folder4 + QStringLiteral("\\новый.txt")});
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    const DlgFO::Setup asked = DlgFO::fromArguments(TestEnv::boxes().shown().back().arguments);
    EXPECT_TRUE(asked.label.contains(QStringLiteral("новый.txt")));
    EXPECT_EQ(asked.captions[2], QStringLiteral("Отменить"));
    EXPECT_EQ(TestEnv::readFile(root + QStringLiteral("/pub/новый.txt")), QByteArray("new"));
}

// F5 of a folder tells what it searches in each folder it lists: the first file, then the others,
// and an empty folder as one with no file (its local folder is made all the same).
TEST_F(FtpPanelsTest, F5OfAFolderTellsTheSearchOfEachFolder)
{
    TestEnv::makeDir(QStringLiteral("srv/pub/docs/пустая"));
    FtpPanels view(host);
    ASSERT_TRUE(view.openWork(1, work));
    select(host.one, {QStringLiteral("docs")});
    int key = 116;
    EXPECT_TRUE(view.FTP_KeyDown(1, key, 0));
    const QString local = WinPath::toNative(host.folder4);
    EXPECT_EQ(TestEnv::readFile(local + QStringLiteral("/docs/sub/b.txt")), QByteArray("b"));
    EXPECT_TRUE(QFileInfo(local + QStringLiteral("/docs/пустая")).isDir());
    for (const char *said : {"Ищем первый файл внутри папки docs", "Ищем другие файлы внутри папки docs",
                             "Ищем первый файл внутри папки docs/sub", "Не найдено ни одного файла внктри папки docs/пустая"})
        EXPECT_TRUE(host.statusLog.contains(QString::fromUtf8(said))) << said << "\n" << host.statusLog.join(u'\n').toStdString();
    // One entry: no other files are looked for.
    EXPECT_FALSE(host.statusLog.contains(QStringLiteral("Ищем другие файлы внутри папки docs/sub")));
}

TEST_F(FtpPanelsTest, DeletingAFolderAsksAndNamesItsContents)
{
    FtpPanels view(host);
    ASSERT_TRUE(view.openWork(1, work));
    select(host.one, {QStringLiteral("docs"), QStringLiteral("план")});
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("вместе со всем содержимым"));
    int key = 119;
    view.FTP_KeyDown(1, key, 0);
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/pub/docs/sub/b.txt")));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/pub/план.txt")));
    select(host.one, {QStringLiteral("docs"), QStringLiteral("план")});
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("вместе со всем содержимым"));
    key = 46;
    view.FTP_KeyDown(1, key, 0);
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/pub/docs")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/pub/план.txt")));
    EXPECT_EQ(texts(host.one), (QStringList{".", ".."}));
}

// A listing stands in the order of the type column: folders first, then files without an
// extension (none after the dot), then by extension; by name within a type, without case. A
// type that begins another comes before it. Each row shows its base name and its type (a name
// whose only dot is its first character has no base name).
TEST_F(FtpPanelsTest, ListingStandsInTheOrderOfTheTypeColumn)
{
    const QString srv = TestEnv::makeDir(QStringLiteral("mixed"));
    for (const char *f : {"Zdir/.keep", "adir/.keep", "b.", ".profile", "x.TXT", "a.txt", "B.txt", "y.tx",
                          "d.zip", "e.Tar.gz", "Я.txt", "ю.txt"})
        TestEnv::writeFile(QStringLiteral("mixed/") + QString::fromUtf8(f), "x");
    FtpPeer mixed;
    ASSERT_TRUE(mixed.startPyftpdlib(srv));
    FtpPanels view(host);
    ASSERT_TRUE(view.openAddress(1, QStringLiteral("ftp://%1:%2@127.0.0.1:%3/").arg(mixed.user, mixed.password).arg(mixed.port())));
    const QString none = QStringLiteral(" ?файл без расширения");
    const QList<QPair<QString, QString>> expected = {
        {"adir", ""}, {"Zdir", ""}, {"b", none}, {"e.Tar", "gz"}, {"", "profile"}, {"y", "tx"},
        {"a", "txt"}, {"B", "txt"}, {"x", "TXT"}, {"ю", "txt"}, {"Я", "txt"}, {"d", "zip"}};
    QList<QPair<QString, QString>> rows;
    for (Forms::ListItem *it : host.one.ListItems())
        if (it->Text() != QLatin1String(".") && it->Text() != QLatin1String(".."))
            rows.append({it->Text(), it->SubItems(1)});
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(texts(host.one).mid(0, 2), (QStringList{".", ".."}));
}

// A folder that comes in many parts stands as one sorted whole: rows of the same type and a
// name equal but for case (case twins, "txt" beside "TXT") keep the order the server lists them in.
TEST_F(FtpPanelsTest, AListingInManyPartsStandsAsOneSortedWhole)
{
    const QString srv = TestEnv::makeDir(QStringLiteral("many"));
    for (int i = 0; i < 1000; ++i) {
        const QString n = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        for (const QString &f : {QStringLiteral("n%1.txt").arg(n), QStringLiteral("N%1.TXT").arg(n), QStringLiteral("n%1.doc").arg(n)})
            TestEnv::writeFile(QStringLiteral("many/") + f, "x");
        if (i % 10 == 0)
            TestEnv::writeFile(QStringLiteral("many/D") + n + QStringLiteral("/.keep"), "x");
    }
    FtpPeer many;
    ASSERT_TRUE(many.startPyftpdlib(srv));
    // The server's order, as the site lists it, sorted whole.
    PanelFtpState site;
    site.Server = QStringLiteral("127.0.0.1");
    site.Port = QString::number(many.port());
    site.User = many.user;
    site.Password = many.password;
    site.PassiveMode = true;
    site.ShowFolders = true;
    site.Template = QStringLiteral("*");
    ASSERT_TRUE(FtpSite::Connect1(site, QStringLiteral("Товрель"), nullptr));
    QList<FtpEntry> listed;
    ASSERT_TRUE(FtpSite::listFolder(site, QString(), &listed, nullptr));
    FtpSite::DisConnect1(site);
    ASSERT_EQ(listed.size(), 3000 + 100);
    struct Row {
        QString key, text, type;
    };
    std::vector<Row> expected;
    for (const FtpEntry &x : listed) {
        const qsizetype dot = x.folder ? -1 : x.name.lastIndexOf(u'.');
        if (dot < 0)
            expected.push_back({QChar(0) + x.name.toCaseFolded(), x.name, QString()});
        else
            expected.push_back({x.name.mid(dot + 1).toCaseFolded() + QChar(0) + x.name.left(dot).toCaseFolded(), x.name.left(dot),
                                x.name.mid(dot + 1)});
    }
    std::stable_sort(expected.begin(), expected.end(), [](const Row &a, const Row &b) { return a.key < b.key; });

    FtpPanels view(host);
    ASSERT_TRUE(view.openAddress(1, QStringLiteral("ftp://%1:%2@127.0.0.1:%3/").arg(many.user, many.password).arg(many.port())));
    QStringList rows, want;
    for (Forms::ListItem *it : host.one.ListItems())
        if (it->Text() != QLatin1String(".") && it->Text() != QLatin1String(".."))
            rows << it->Text() + u'|' + it->SubItems(1);
    for (const Row &r : expected)
        want << r.text + u'|' + r.type;
    EXPECT_EQ(rows, want);
}

// A folder still arriving shows its first rows: the server holds back the rest of its listing
// until the test has seen them in the panel. The whole listing then takes their place, in
// order, with the line cut between two reads whole and an unsafe name left out.
TEST_F(FtpPanelsTest, FirstRowsShowWhileTheListingArrives)
{
    const QString go = TestEnv::home() + QStringLiteral("/go");
    FtpPeer slow;
    ASSERT_TRUE(slow.startHostile(QStringLiteral("slow:") + go));
    QStringList early;
    QTimer::singleShot(0, [&] {
        early = texts(host.one);
        QFile(go).open(QIODevice::WriteOnly);
    });
    FtpPanels view(host);
    ASSERT_TRUE(view.openAddress(1, QStringLiteral("ftp://u:p@127.0.0.1:%1/").arg(slow.port())));
    EXPECT_EQ(early, (QStringList{".", "..", "first1", "first2"}));
    const QStringList all = texts(host.one);
    ASSERT_EQ(all.size(), 2 + 3 + 500);
    EXPECT_EQ(all.mid(0, 5), (QStringList{".", "..", "first1", "first2", "first4"}));
    EXPECT_EQ(all.last(), QStringLiteral("later499"));
    EXPECT_TRUE(host.status.contains(QStringLiteral("недопустимыми именами: 1")));
}

// A panel list emptied while the listing arrives (its rows made meanwhile were made for the
// list as it was) still gets the whole listing, in order, with the extension pictures.
TEST_F(FtpPanelsTest, AListEmptiedWhileTheListingArrivesGetsTheWholeListing)
{
    const QString go = TestEnv::home() + QStringLiteral("/go");
    FtpPeer slow;
    ASSERT_TRUE(slow.startHostile(QStringLiteral("slow:") + go));
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    host.images.Add(QStringLiteral("txt"), Forms::Picture(pixmap, Forms::Picture::vbPicTypeIcon));
    host.one.setView(Forms::ListView::lvwReport);
    // The list is emptied when the rest of the listing comes, the first rows made by then.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] { host.one.ListItems().Clear(); });
        QFile(go).open(QIODevice::WriteOnly);
    });
    FtpPanels view(host);
    ASSERT_TRUE(view.openAddress(1, QStringLiteral("ftp://u:p@127.0.0.1:%1/").arg(slow.port())));
    const QStringList all = texts(host.one);
    ASSERT_EQ(all.size(), 2 + 3 + 500);
    EXPECT_EQ(all.mid(0, 5), (QStringList{".", "..", "first1", "first2", "first4"}));
    EXPECT_EQ(all.last(), QStringLiteral("later499"));
    EXPECT_EQ(host.one.SelectedItem()->Text(), QStringLiteral(".."));
    Forms::ListItem *later = host.one.ListItems().Item(all.size());
    EXPECT_EQ(later->SmallIcon(), QStringLiteral("txt"));
    EXPECT_EQ(later->Icon(), QStringLiteral("Any_File"));
}

// A server that refuses some deletes and stores: the rest of the delete and of the upload
// batch goes on, each object says "Удаляется …" as it goes, and the end names what failed.
TEST_F(FtpPanelsTest, RefusedObjectsDoNotStopTheBatchAndAreNamedAtTheEnd)
{
    const QString srv = TestEnv::makeDir(QStringLiteral("picky"));
    for (const char *f : {"a.txt", "bad.txt", "z.txt", "docs/bad1.txt", "docs/ok.txt", "empty/.keep"})
        TestEnv::writeFile(QStringLiteral("picky/") + QString::fromUtf8(f), "x");
    QFile::remove(srv + QStringLiteral("/empty/.keep"));
    FtpPeer picky;
    ASSERT_TRUE(picky.startPicky(srv));
    FtpPanels view(host);
    ASSERT_TRUE(view.openAddress(1, QStringLiteral("ftp://user:pass@127.0.0.1:%1/").arg(picky.port())));
    ASSERT_EQ(texts(host.one), (QStringList{".", "..", "docs", "empty", "a", "bad", "z"}));
    select(host.one, {QStringLiteral("a"), QStringLiteral("bad"), QStringLiteral("z"), QStringLiteral("docs"), QStringLiteral("empty")});
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("на сервере?"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("bad.txt"));
    int key = 46;
    view.FTP_KeyDown(1, key, 0);
    EXPECT_EQ(texts(host.one), (QStringList{".", "..", "docs", "bad"}));
    EXPECT_TRUE(QFileInfo::exists(srv + QStringLiteral("/docs/bad1.txt")));
    EXPECT_FALSE(QFileInfo::exists(srv + QStringLiteral("/docs/ok.txt")));
    EXPECT_FALSE(QFileInfo::exists(srv + QStringLiteral("/empty")));
    EXPECT_TRUE(host.statusLog.contains(QStringLiteral("Удаляется z.txt")));
    EXPECT_TRUE(host.statusLog.contains(QStringLiteral("Удаляется docs/ok.txt")));
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    const QString said = TestEnv::boxes().shown().back().prompt;
    EXPECT_TRUE(said.contains(QStringLiteral("docs/bad1.txt")) && said.contains(QStringLiteral("\nbad.txt"))) << said.toStdString();
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);

    for (const char *f : {"1.txt", "bad2.txt", "cut.bin", "3.txt"})
        TestEnv::writeFile(QStringLiteral("local/") + QString::fromUtf8(f), QByteArray(f) == "cut.bin" ? QByteArray(8 << 20, 'c') : QByteArray("data"));
    // An upload tells each refused file as it comes and goes on while the site stays ("Нет").
    const size_t before = TestEnv::boxes().shown().size();
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("Вернуться в локальный каталог?"));
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("Вернуться в локальный каталог?"));
    QStringList up;
    for (const char *f : {"1.txt", "bad2.txt", "cut.bin", "3.txt"})
        up << host.folder4 + u'\\' + QString::fromUtf8(f);
    view.uploadFiles(1, up);
    EXPECT_EQ(TestEnv::readFile(srv + QStringLiteral("/1.txt")), QByteArray("data"));
    EXPECT_EQ(TestEnv::readFile(srv + QStringLiteral("/3.txt")), QByteArray("data"));
    EXPECT_FALSE(QFileInfo::exists(srv + QStringLiteral("/bad2.txt")));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(TestEnv::boxes().shown().size(), before + 2);
    EXPECT_EQ(host.status, QString());  // the server's root, the empty folder
    EXPECT_TRUE(view.isFtpPanel(1));
}

namespace {
// The peak of the process's resident memory since the last reset, in bytes.
qint64 peakResident()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

void resetPeakResident()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}
} // namespace

// A server whose listing never ends: the panel gives up with an error long before its memory
// grows far (it peaked near 1.6 GB), and the site stays usable.
TEST_F(FtpPanelsTest, EndlessListingEndsWithinBoundedMemory)
{
    FtpPeer endless;
    ASSERT_TRUE(endless.startHostile(QStringLiteral("endless")));
    resetPeakResident();
    const qint64 before = peakResident();
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("Вернуться в локальный каталог?"));
    FtpPanels view(host);
    ASSERT_TRUE(view.openAddress(1, QStringLiteral("ftp://u:p@127.0.0.1:%1/").arg(endless.port())));
    const qint64 grown = peakResident() - before;
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer holds up to 256 MiB of freed memory back before it reuses any.
    constexpr qint64 bound = (150LL + 256) << 20;
#else
    constexpr qint64 bound = 150LL << 20;
#endif
    EXPECT_LT(grown, bound);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(view.isFtpPanel(1));
}

// A folder the server will not enter: the question leads back to the local folder, and the
// session ends with QUIT on the one connection it had (a refused command does not drop it).
TEST_F(FtpPanelsTest, LeavingAfterARefusedFolderEndsTheSessionWithQuit)
{
    const QString log = TestEnv::home() + QStringLiteral("/commands.log");
    FtpPeer hostile;
    ASSERT_TRUE(hostile.startHostileLogged(QStringLiteral("refusedcwd"), log));
    FtpPanels view(host);
    ASSERT_TRUE(view.openAddress(1, QStringLiteral("ftp://u:p@127.0.0.1:%1/").arg(hostile.port())));
    ASSERT_TRUE(texts(host.one).contains(QStringLiteral("refused")));
    for (Forms::ListItem *it : host.one.ListItems())
        if (it->Text() == QLatin1String("refused"))
            host.one.setSelectedItem(it);
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("Вернуться в локальный каталог?"));
    view.FTPDblClick(1);
    EXPECT_FALSE(view.isFtpPanel(1));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    QByteArray said;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        said = TestEnv::readFile(log);
        return said.count("QUIT") >= 2;  // the code page probe's and the session's
    }, 10000)) << said.toStdString();
    EXPECT_EQ(said.count("USER"), 1) << said.toStdString();
}

// F5 with nothing but ".." selected: nothing moves, the resume probe ("REST 1", then "REST 0")
// still reaches the server, and the other panel is listed again.
TEST_F(FtpPanelsTest, DownloadOfNothingStillProbesResume)
{
    const QString log = TestEnv::home() + QStringLiteral("/probe.log");
    FtpPeer hostile;
    ASSERT_TRUE(hostile.startHostileLogged(QStringLiteral("names"), log));
    FtpPanels view(host);
    ASSERT_TRUE(view.openAddress(1, QStringLiteral("ftp://u:p@127.0.0.1:%1/").arg(hostile.port())));
    select(host.one, {QStringLiteral("..")});
    QFile::remove(log);
    int key = 116;
    view.FTP_KeyDown(1, key, 0);
    EXPECT_EQ(TestEnv::readFile(log).count("REST"), 2) << TestEnv::readFile(log).toStdString();
    EXPECT_EQ(host.relisted, QList<int>{4});
    EXPECT_TRUE(QDir(WinPath::toNative(host.folder4)).isEmpty());
}

// A work with an empty template lists every file, and its panel's template reads "*".
TEST_F(FtpPanelsTest, EmptyTemplateIsEveryFile)
{
    FtpWork::WorkProps p;
    p.user = peer.user;
    p.password = peer.password;
    p.passiveMode = true;
    p.templ = QString();
    ASSERT_TRUE(FtpWork::WriteFtpWorkProps(work, QStringLiteral("ftp://127.0.0.1:%1/pub").arg(peer.port()), p));
    FtpPanels view(host);
    ASSERT_TRUE(view.openWork(1, work));
    EXPECT_EQ(view.state(1).Template, QStringLiteral("*"));
    EXPECT_EQ(texts(host.one), (QStringList{".", "..", "docs", "other", "план"}));
}

// F7 and Shift+F6 ask in their own words and say a refusal in their own words, and leave the
// panel on the site.
TEST_F(FtpPanelsTest, MakeFolderAndRenameSayTheirRefusals)
{
    const QString srv = TestEnv::makeDir(QStringLiteral("picky"));
    TestEnv::writeFile(QStringLiteral("picky/a.txt"), "a");
    TestEnv::writeFile(QStringLiteral("picky/docs/x.txt"), "x");
    FtpPeer picky;
    ASSERT_TRUE(picky.startPicky(srv));
    FtpPanels view(host);
    ASSERT_TRUE(view.openAddress(1, QStringLiteral("ftp://user:pass@127.0.0.1:%1/").arg(picky.port())));
    TestEnv::boxes().answerInput(QStringLiteral("docs"), QStringLiteral("Имя папки:"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Папка не создана"));
    int key = 118;
    view.FTP_KeyDown(1, key, 0);
    EXPECT_EQ(TestEnv::boxes().shown().front().title, QStringLiteral("Создание папки на удалённом компьютере"));
    for (Forms::ListItem *it : host.one.ListItems())
        if (it->Text() == QLatin1String("a"))
            host.one.setSelectedItem(it);
    TestEnv::boxes().answerInput(QStringLiteral("bad.txt"), QStringLiteral("Введите новое имя"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка: Переименование невозможно!"));
    key = 117;
    view.FTP_KeyDown(1, key, 1);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(srv + QStringLiteral("/a.txt")));
    EXPECT_TRUE(view.isFtpPanel(1));
    TestEnv::boxes().answerInput(QStringLiteral("b.txt"), QStringLiteral("Введите новое имя"));
    view.FTP_KeyDown(1, key, 1);
    EXPECT_TRUE(QFileInfo::exists(srv + QStringLiteral("/b.txt")));
    EXPECT_EQ(texts(host.one), (QStringList{".", "..", "docs", "b"}));
}
