// Hover in a real main window built offscreen: pointer moves over the rows of the right panel put
// their texts into the status bar and the tips, a move with a button held shows nothing, every
// move reads afresh (a comments file changed meanwhile shows at once), a pack whose mail
// database is in use shows no box and nothing raw, and other failures show the hover's boxes.

#include "Perivo/Perivo.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/ListViewModel.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Internet/UrlCache.h"
#include "Platform/Internet/WinInet.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Registry.h"
#include "Tovrel/services/ShellSettings.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/panels/tests/ListingFixture.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/ftp/FtpPanelSource.h"
#include "Tovrel/ftp/FtpWorkFile.h"
#include "Tovrel/ftp/tests/FtpPeers.h"
#include "Tovrel/webcache/CacheLists.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/UserInput.h"
#include "tests/support/TestEnv.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QMouseEvent>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

class HoverWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        fx = std::make_unique<ListingFixture>();
        QuentaSettings::setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"), fx->prj);
        m_form = std::make_unique<Form1>();
        ShellStartup::install(*m_form);
        m_form->show();
        m_form->setWidth(12000);
        m_form->setHeight(8000);
        QApplication::processEvents();
        m_form->Form_Resize();
        m_form->state().prj = fx->prj;
        m_form->state().ArcPrj = fx->arcPrj;
        m_form->state().Path4 = fx->alpha;
        list = m_form->ListView1(4);
        while (list->ColumnHeaders().Count() < Panels::ColumnCount)
            list->ColumnHeaders().Add(0, {}, QStringLiteral("c"), 1000);
        list->setView(Forms::ListView::lvwReport);
    }
    void TearDown() override
    {
        m_form.reset();
        QuentaSettings::setAppPath(QString());
    }
    Forms::ListItem *row(const QString &kind, const QString &text, const QString &type, const QVariant &tag = {})
    {
        Forms::ListItem *it = list->ListItems().Add(0, {}, text, kind, kind);
        it->setSubItems(1, type);
        it->setTag(tag);
        QApplication::processEvents();
        return it;
    }
    QString status(const char *key) const { return m_form->StatusBar1()->Panels().Item(QString::fromLatin1(key))->Text(); }
    // A real pointer move over a point of the list's report view, with the buttons given.
    void moveTo(const QPoint &inViewport, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QWidget *vp = list->reportView()->viewport();
        QMouseEvent e(QEvent::MouseMove, QPointF(inViewport), vp->mapToGlobal(QPointF(inViewport)), Qt::NoButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
    QPoint over(Forms::ListItem *item) const
    {
        return list->reportView()->visualRect(list->model()->indexOf(item, 0)).center();
    }

    std::unique_ptr<ListingFixture> fx;
    std::unique_ptr<Form1> m_form;
    Forms::ListView *list = nullptr;
};

TEST_F(HoverWindowTest, PointerMovesShowTheRowsTextsReadAfreshAndNothingWithAButton)
{
    EXPECT_TRUE(list->reportView()->viewport()->hasMouseTracking());
    EXPECT_TRUE(list->iconView()->viewport()->hasMouseTracking());
    Forms::ListItem *b = row(QStringLiteral("Any_File"), QStringLiteral("b"), QStringLiteral("doc"));
    Forms::ListItem *docs = row(QStringLiteral("CloseFold"), QStringLiteral("docs"), QString());
    ListingFixture::file(fx->docs, QStringLiteral("dirinfo"), CodePage::toAnsi(QStringLiteral("Отчёты за год")));

    moveTo(over(b));
    EXPECT_EQ(status("Status"), fx->alpha + QStringLiteral("\\b.doc"));
    EXPECT_EQ(status("Command"), QStringLiteral("1"));
    moveTo(over(docs));
    EXPECT_EQ(status("Status"), fx->alpha + QStringLiteral("\\docs"));
    EXPECT_EQ(docs->ToolTipText(), QStringLiteral("Отчёты за год"));
    EXPECT_EQ(list->ToolTipText(), QStringLiteral("Отчёты за год"));

    // With a button held the texts stay.
    moveTo(over(b), Qt::RightButton);
    EXPECT_EQ(status("Status"), fx->alpha + QStringLiteral("\\docs"));

    // Every move reads afresh: comments changed while the pointer rests on the row, then gone.
    ListingFixture::file(fx->docs, QStringLiteral("dirinfo"), CodePage::toAnsi(QStringLiteral("Отчёты за два года")));
    moveTo(over(docs) + QPoint(1, 0));
    EXPECT_EQ(list->ToolTipText(), QStringLiteral("Отчёты за два года"));
    QFile::remove(WinPath::toNative(fx->docs + QStringLiteral("\\dirinfo")));
    moveTo(over(b));
    moveTo(over(docs));
    EXPECT_EQ(list->ToolTipText(), QString());
    EXPECT_EQ(docs->ToolTipText(), QString());

    // An Internet shortcut's comments show whole, however long.
    const QString longComments = QString(3000, u'к');
    ListingFixture::file(fx->alpha, QStringLiteral("сайт.url"),
                         CodePage::toAnsi(QStringLiteral("[InternetShortcut]\r\nURL=http://site.test/\r\n[Tovrel]\r\nComments=") +
                                          longComments + QStringLiteral("\r\n")));
    Forms::ListItem *site = row(QStringLiteral("Any_File"), QStringLiteral("сайт"), QStringLiteral("url"));
    moveTo(over(site));
    EXPECT_EQ(status("Status"), QStringLiteral("http://site.test/"));
    EXPECT_EQ(list->ToolTipText(), longComments);

    // Over empty space: the panel's status line and its view.
    m_form->panels().panel[4].statusText = QStringLiteral("Объектов: 1");
    m_form->panels().panel[4].largeIconOnly = 0;
    moveTo(QPoint(5, list->reportView()->viewport()->height() - 5));
    EXPECT_EQ(status("Status"), QStringLiteral("Объектов: 1"));
    EXPECT_EQ(status("Command"), QStringLiteral("Таблица"));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

TEST_F(HoverWindowTest, APackWhoseDatabaseIsInUseShowsNoBoxAndNothingRawAndABrokenOneItsMailBox)
{
    Perivo p;
    const QString file = p.GetDatabaseName();
    p.CorrectDB(file);
    {
        Dao::Database db = Dao::DBEngine::OpenDatabase(file);
        db.Execute(QStringLiteral("INSERT INTO Packs (Name, Deleted, Comments) VALUES (\"Договоры\", False, \"Подписанные\")"));
        db.Close();
    }
    m_form->state().Path4 = fx->home;
    Forms::ListItem *pack = row(QStringLiteral("Pack"), QStringLiteral("Договоры"), QStringLiteral(" Стопка писем"), 1);
    Forms::ListItem *letter = row(QStringLiteral("Inbox"), QStringLiteral("Привет"), QStringLiteral(" только Письмо"), 1);
    const auto raw = [&] {
        for (const QString &t : {status("Status"), status("Command"), status("Size"), list->ToolTipText(), pack->ToolTipText()})
            if (t.contains(QLatin1String("select"), Qt::CaseInsensitive) || t.contains(QLatin1String("Packs")))
                return true;
        return false;
    };

    moveTo(over(pack));
    EXPECT_EQ(status("Status"), QStringLiteral("Пачка писем \"Договоры\""));
    EXPECT_EQ(status("Size"), QStringLiteral("0"));
    EXPECT_EQ(list->ToolTipText(), QStringLiteral("Подписанные"));

    Dao::Database holder = Dao::DBEngine::OpenDatabase(file, true);
    list->ListItems().Clear();
    pack = row(QStringLiteral("Pack"), QStringLiteral("Договоры"), QStringLiteral(" Стопка писем"), 1);
    letter = row(QStringLiteral("Inbox"), QStringLiteral("Привет"), QStringLiteral(" только Письмо"), 1);
    moveTo(over(pack));
    EXPECT_EQ(status("Command"), QString());
    EXPECT_EQ(status("Size"), QString());
    EXPECT_EQ(list->ToolTipText(), QString());
    EXPECT_FALSE(raw());
    moveTo(over(letter));
    EXPECT_EQ(status("Status"), QStringLiteral("Входящее "));
    holder.Close();

    EXPECT_TRUE(TestEnv::boxes().shown().empty());

    // A database that is gone or no database at all: the mail error box of the hover, once a move.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("not a database at all, just text")}) {
        SCOPED_TRACE(bytes.isEmpty() ? "gone" : "no database");
        QFile::remove(WinPath::toNative(file));
        if (!bytes.isEmpty())
            TestEnv::writeFile(WinPath::toNative(file).mid(TestEnv::home().size() + 1), bytes);
        list->ListItems().Clear();
        pack = row(QStringLiteral("Pack"), QStringLiteral("Договоры"), QStringLiteral(" Стопка писем"), 1);
        TestEnv::boxes().clear();
        TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("ListView1_MouseMove"));
        moveTo(over(pack));
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
        EXPECT_TRUE(TestEnv::boxes().shown().front().prompt.startsWith(QStringLiteral("Ошибка № ")))
            << TestEnv::boxes().shown().front().prompt.toStdString();
        EXPECT_EQ(TestEnv::boxes().shown().front().style & Boxes::vbCritical, Boxes::vbCritical);
    }
}

// A comments file that is there but cannot be read ends the hover with the panel's error box;
// the outputs written before stay.
TEST_F(HoverWindowTest, ACommentsFileThatCannotBeReadShowsTheHoversErrorBox)
{
    QString why;
    switch (OrdinaryUser::asNobody(&why)) {
    case OrdinaryUser::Run::RanInChild: return;
    case OrdinaryUser::Run::Impossible: GTEST_SKIP() << why.toStdString();
    case OrdinaryUser::Run::Here: break;
    }
    Forms::ListItem *docs = row(QStringLiteral("CloseFold"), QStringLiteral("docs"), QString());
    const QString comments = ListingFixture::file(fx->docs, QStringLiteral("dirinfo"), "secret");
    QFile::setPermissions(WinPath::toNative(comments), QFileDevice::Permissions());
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка в модуле ListView1_MouseMove \r\n"));
    moveTo(over(docs));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(status("Status"), fx->alpha + QStringLiteral("\\docs"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'\n').toStdString();
}

} // namespace

namespace {

// The main window as the program starts it, on a projects root whose current project is "Дом".
class HoverStartTest : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        TestEnv::makeDir(QStringLiteral("Проекты/Дом"));
    }
    void TearDown() override
    {
        form.reset();
        QCursor::setPos(0, 0);  // where the pointer starts, out of the way of later windows
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    // Loaded, not yet shown.
    void load(bool installed)
    {
        ShellWindowFixture::writeIni(m_projects, m_projects + QStringLiteral("\\Дом"), QStringLiteral("[View]\r\nSrv=1\r\nApp=0\r\n"));
        form = std::make_unique<Form1>();
        ShellWindowFixture::load(*form, m_app, installed ? ShellWindowFixture::Install::BeforeLoad : ShellWindowFixture::Install::Never);
    }
    QString text(const char *key) const { return form->StatusBar1()->Panels().Item(QString::fromLatin1(key))->Text(); }
    // A real pointer move to a point of the view window's shown view.
    void moveTo(const QPoint &at)
    {
        QWidget *vp = form->ListView1(1)->currentView()->viewport();
        QMouseEvent e(QEvent::MouseMove, QPointF(at), vp->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
    QPoint overRow(const QString &row) const
    {
        QAbstractItemView *v = form->ListView1(1)->currentView();
        return v->visualRect(UserInput::rowWithText(v, row)).center();
    }

    QString m_app, m_projects;
    std::unique_ptr<Form1> form;
};

// Started with the pointer over the view window's empty space: once the window shows, the status
// bar names the current project with its counts, and the tips its comments and the view.
TEST_F(HoverStartTest, RightAfterStartThePointerOverTheViewWindowNamesTheProjectAndItsCounts)
{
    TestEnv::makeDir(QStringLiteral("Проекты/Дом/Чертежи"));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "plan");
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/dirinfo"), CodePage::toAnsi(QStringLiteral("Дача у реки")));
    load(false);
    Forms::ListView *one = form->ListView1(1);
    // Below the last row of the list.
    QCursor::setPos(one->mapToGlobal(QPoint(one->width() - 30, one->height() - 30)));
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(text("Status"), QStringLiteral("Дом"));
    EXPECT_EQ(form->StatusBar1()->Panels().Item(QStringLiteral("Status"))->ToolTipText(),
              QStringLiteral("Папок: 1   Рабочих каталогов: 0   Файлов: 2"));
    EXPECT_EQ(text("Command"), QStringLiteral("Список 2"));
    EXPECT_EQ(one->ToolTipText(), QStringLiteral("Дача у реки"));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

// An FTP work opened from the view window at the server's root, then one of its folders: the
// status bar shows the folder listed, and the pointer over a row or the empty space names the
// remote folder.
TEST_F(HoverStartTest, TheRowsOfAnFtpSiteNameItsRemoteFolders)
{
    const QString root = TestEnv::makeDir(QStringLiteral("srv"));
    TestEnv::makeDir(QStringLiteral("srv/pub/docs"));
    FtpPeer peer;
    if (!peer.startPyftpdlib(root))
        GTEST_SKIP() << "pyftpdlib is not there";
    const QString work = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("Проекты/Дом/сайт.url"), ""));
    FtpWork::WorkProps props;
    props.user = peer.user;
    props.password = peer.password;
    props.passiveMode = true;
    ASSERT_TRUE(FtpWork::WriteFtpWorkProps(work, QStringLiteral("ftp://127.0.0.1:%1/").arg(peer.port()), props));
    load(true);
    form->show();
    QApplication::processEvents();
    Forms::ListView *one = form->ListView1(1);
    const QString up = QStringLiteral("Выход в Родительский Составной проект");
    struct Case {
        const char *open;  // the row double-clicked first
        const char *over;  // the row under the pointer; empty: the space below the rows
        QString status, listTip;
    } cases[] = {
        {"сайт", "..", QString(), up},
        {nullptr, "pub", QStringLiteral("/pub"), up},  // a remote folder's row leaves the tip
        {"pub", "..", QString(), up},
        {nullptr, "docs", QStringLiteral("/pub/docs"), up},
        {nullptr, "", QStringLiteral("/pub"), QString()},
    };
    for (const Case &c : cases) {
        if (c.open) {
            QAbstractItemView *v = one->currentView();
            const QModelIndex row = UserInput::rowWithText(v, QString::fromUtf8(c.open));
            ASSERT_TRUE(row.isValid()) << c.open;
            UserInput::doubleClickRow(v, row);
            const QString in = QString::fromUtf8(c.open) == QLatin1String("pub") ? QStringLiteral("/pub") : QString();
            ASSERT_TRUE(UserInput::waitUntil([&] {
                return form->panels().panel[1].ftpConnected && FtpPanelSource::of(form->panels()).state(1).CurrentDir == in &&
                       UserInput::rowWithText(one->currentView(), QStringLiteral("..")).isValid();
            })) << c.open;
            // The folder listed stays in the status bar (the site's root as its empty folder): the
            // double-click's last release is no click.
            EXPECT_EQ(text("Status"), in) << c.open;
        }
        QAbstractItemView *v = one->currentView();
        moveTo(*c.over ? overRow(QString::fromUtf8(c.over)) : QPoint(v->viewport()->width() - 5, v->viewport()->height() - 5));
        EXPECT_EQ(text("Status"), c.status) << c.over;
        EXPECT_EQ(one->ToolTipText(), c.listTip) << c.over;
    }
    FtpPanelSource::of(form->panels()).DisConnect1(1);
}

// The cache view of the view window (Ctrl+E): the pointer over a host's or a folder's row names
// its address, over a page its own address, and over a host's index page the tips say so.
TEST_F(HoverStartTest, TheRowsOfTheCacheViewNameTheirAddresses)
{
    WinInet::resetForTests();
    for (const char *u : {"http://site.test/", "http://site.test/docs/a.htm", "https://safe.test/x%20y.css"})
        ASSERT_TRUE(WinInet::StoreUrlCacheEntry(QString::fromLatin1(u), QByteArray("<p>") + u + "</p>"));
    load(true);
    form->show();
    QApplication::processEvents();
    Forms::ListView *one = form->ListView1(1);
    one->setFocus();
    QTest::keyClick(one, Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(form->panels().panel[1].ieCache);
    struct Case {
        const char *open;  // the row double-clicked first
        const char *over;  // the row under the pointer
        QString status, tip;
    } cases[] = {
        {nullptr, "site.test", QStringLiteral("http://site.test"), QString()},
        {nullptr, "safe.test", QStringLiteral("https://safe.test"), QString()},
        {"site.test", "docs", QStringLiteral("http://site.test/docs"), QString()},
        {nullptr, "/", QStringLiteral("http://site.test/"), QStringLiteral("Индексный файл сайта")},
        {"docs", "a", QStringLiteral("http://site.test/docs/a.htm"), QString()},
        {"..", "..", QString(), QStringLiteral("Выход в Родительский Составной проект")},
        {"..", "..", QString(), QStringLiteral("Выход в Родительский Составной проект")},
        {"safe.test", "x y", QStringLiteral("https://safe.test/x y.css"), QString()},
    };
    for (const Case &c : cases) {
        if (c.open) {
            QAbstractItemView *v = one->currentView();
            const QModelIndex row = UserInput::rowWithText(v, QString::fromUtf8(c.open));
            ASSERT_TRUE(row.isValid()) << c.open;
            UserInput::doubleClickRow(v, row);
            QApplication::processEvents();
        }
        moveTo(overRow(QString::fromUtf8(c.over)));
        EXPECT_EQ(text("Status"), c.status) << c.over;
        EXPECT_EQ(one->ToolTipText(), c.tip) << c.over;
    }
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    WebCache::CacheLists::shared().clear();
    WinInet::resetForTests();
}

} // namespace
