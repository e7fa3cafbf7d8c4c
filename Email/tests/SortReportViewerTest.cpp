// The sort report viewer through the mail client's start-up: the Sort button's menu opens the
// report a sort run wrote (Windows-1251) with its angle brackets shown as text and no context
// menu; another document (KOI8-R) gets the code-page menu, which shows the file again under
// each page and marks it; "Закрыть", Esc and Enter close the viewer, F11 maximises it, and
// before any sort run (no report) the item does nothing.

#include "Email/EmailStartup.h"
#include "Email/MDIForm1.h"
#include "Email/core/SortRun.h"
#include "Email/frmHTMLReport.h"
#include "Email/frmSortOk.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Html/HtmlView.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QMenu>
#include <QTest>
#include <QTimer>

using Email::frmHTMLReport;

namespace {

// "Привет, мир" in KOI8-R, the page its head declares.
const QByteArray kKoiDocument = QByteArray("<html><head><meta http-equiv=Content-Type content=\"text/html; charset=koi8-r\">"
                                           "<title>koi</title></head><body><p>") +
                                "\xF0\xD2\xC9\xD7\xC5\xD4, \xCD\xC9\xD2" + "</p></body></html>";

} // namespace

class SortReportViewerTest : public MailDb {
protected:
    void SetUp() override
    {
        MailDb::SetUp();
        Email::installStartup(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
        exec({R"(INSERT INTO Letters (Subject, [From], [To], MailFolder, DateReceived) VALUES ("Счёт <срочно>", "Иван <ivan@x.org>", "me@x.org", "Inbox", #1/1/2024#))",
              R"(INSERT INTO Letters (Subject, [From], MailFolder, DateReceived) VALUES ("другое", "y@x.org", "Inbox", #1/2/2024#))",
              R"(INSERT INTO Rules (N, Subject, Flags, Action, Folder, InsArcPrj) VALUES (1, "Счёт", 2, 2, "Проекты\Alpha", True))"});
        form = std::make_unique<Email::MDIForm1>();
        form->runLoad();
        form->prepareFilter();
        form->Form_Activate();
        form->tbPrj_ButtonClick(QStringLiteral("AllMsg"));
        form->show();
    }
    void TearDown() override
    {
        if (frmHTMLReport *w = frmHTMLReport::openViewer())
            delete w;
        form.reset();
        MailDb::TearDown();
    }

    // The report item of the Sort button's menu, the real viewer behind the box layer.
    frmHTMLReport *openReport()
    {
        const TestEnv::RealWindow real(QString::fromLatin1(frmHTMLReport::kName), [](QWidget &) {});
        form->Toolbar1_ButtonMenuClick(QStringLiteral("Sort"), QStringLiteral("SortReport"), 2);
        return shownViewer(real);
    }
    frmHTMLReport *openDocument(const QString &nativePath)
    {
        const TestEnv::RealWindow real(QString::fromLatin1(frmHTMLReport::kName), [](QWidget &) {});
        Boxes::Dialog(QString::fromLatin1(frmHTMLReport::kName),
                      {{QStringLiteral("FileName"), WinPath::fromNative(nativePath)}, {QStringLiteral("isSortReport"), false}});
        return shownViewer(real);
    }
    static frmHTMLReport *shownViewer(const TestEnv::RealWindow &real)
    {
        EXPECT_EQ(real.shown(), 1);
        frmHTMLReport *w = frmHTMLReport::openViewer();
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
            EXPECT_TRUE(w->DHTMLEdit1->waitIdle());
        }
        return w;
    }
    // The keys of the marked code-page items.
    static QStringList marks(const frmHTMLReport &w)
    {
        QStringList out;
        for (Forms::Menu *m : w.mnuPopCPItem)
            if (m->Checked())
                out << m->Name();
        return out;
    }
    // Whether the view's context-menu request pops a menu up, and its captions ("Кодировка: ...").
    static QString popupOf(frmHTMLReport &w)
    {
        QString seen;
        QTimer::singleShot(200, [&seen] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *a : menu->actions()) {
                    seen += a->text() + u':';
                    if (a->menu())
                        for (QAction *sub : a->menu()->actions())
                            seen += u' ' + sub->text();
                }
                menu->close();
            }
        });
        emit w.DHTMLEdit1->contextMenuRequested(QPoint(20, 20));
        QTest::qWait(300);
        return seen;
    }
    static void closedBy(const char *how)
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return frmHTMLReport::openViewer() == nullptr; })) << how;
    }

    std::unique_ptr<Email::MDIForm1> form;
};

TEST_F(SortReportViewerTest, SortMenuShowsTheReportOfTheLastRunWithoutAContextMenu)
{
    // The run's result panel accepted as a user does.
    QTimer accept;
    QObject::connect(&accept, &QTimer::timeout, [this] {
        if (auto *panel = form->findChild<Email::frmSortOk *>(QStringLiteral("frmSortOk")); panel && panel->isVisible())
            panel->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    accept.start(10);
    form->Toolbar1_ButtonClick(QStringLiteral("Sort"));
    accept.stop();
    ASSERT_TRUE(QFile::exists(WinPath::toNative(SortRun::ReportPath())));

    frmHTMLReport *w = openReport();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Отчёт о последней Сортировке"));
    EXPECT_EQ(w->parentWidget(), form.get()) << "owned by the main window";
    EXPECT_TRUE(w->isSortReport);
    EXPECT_FALSE(w->isModal());
    const QString shown = w->DHTMLEdit1->renderedText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Результаты сортировки от "))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Счёт <срочно>"))) << "brackets shown as text";
    EXPECT_TRUE(shown.contains(QStringLiteral("Иван <ivan@x.org>")));
    EXPECT_FALSE(shown.contains(QStringLiteral("другое"))) << "unmatched letters stay out";
    EXPECT_EQ(popupOf(*w), QString());
    EXPECT_EQ(w->cmdOK->text(), QStringLiteral("Закрыть"));
    EXPECT_TRUE(w->cmdOK->Default());
    // The buttons and the status bar stay inside the window, below the view.
    EXPECT_LE(w->cmdOK->geometry().bottom(), w->client()->height());
    EXPECT_LE(w->DHTMLEdit1->geometry().bottom(), w->cmdOK->geometry().top());
    EXPECT_GT(w->StatusBar1->width(), 0);

    // A second opening reads the file afresh into the one viewer.
    {
        QFile report(WinPath::toNative(SortRun::ReportPath()));
        ASSERT_TRUE(report.open(QIODevice::WriteOnly | QIODevice::Truncate));
        report.write("<html><body><p>\xD0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2 2</p></body></html>");
    }
    const QPointer<frmHTMLReport> first(w);
    w = openReport();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DHTMLEdit1->renderedText(), QStringLiteral("Результат 2"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }));

    w->cmdOK->click();
    closedBy("Закрыть");
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

TEST_F(SortReportViewerTest, CodePageMenuShowsTheFileAgainUnderThePickedPage)
{
    const QString file = TestEnv::writeFile(QStringLiteral("koi.htm"), kKoiDocument);
    frmHTMLReport *w = openDocument(file);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isSortReport);
    EXPECT_EQ(w->DHTMLEdit1->renderedText(), QStringLiteral("Привет, мир")) << "read as its head declares";
    EXPECT_EQ(w->CP, 0);
    EXPECT_EQ(popupOf(*w), QStringLiteral("Кодировка: Windows-1251 Koi-8r ISO-8859-5 DOS-866 UTF-8"));
    EXPECT_TRUE(marks(*w).isEmpty()) << "no page picked yet";

    const struct {
        int item;  // in menu order
        const char *mark;
        int cp;
        QString text;
    } steps[] = {
        {0, "mnuPopCPWin", 1, QStringLiteral("рТЙЧЕФ, НЙТ")},
        {1, "mnuPopCPKoi", 3, QStringLiteral("Привет, мир")},
        {1, "mnuPopCPKoi", 3, QStringLiteral("Привет, мир")},  // the page in effect again: nothing changes
        {2, "mnuPopCPIso", 4, QStringLiteral("№вЩзХд, ЭЩв")},
        {3, "mnuPopCPDos", 2, QStringLiteral("Ё╥╔╫┼╘, ═╔╥")},
        {0, "mnuPopCPWin", 1, QStringLiteral("рТЙЧЕФ, НЙТ")},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.mark);
        w->mnuPopCPItem[s.item]->action()->trigger();
        EXPECT_EQ(marks(*w), QStringList{QLatin1String(s.mark)});
        EXPECT_EQ(w->CP, s.cp);
        EXPECT_EQ(w->DHTMLEdit1->renderedText(), s.text);
    }
    EXPECT_EQ(TestEnv::readFile(file), kKoiDocument) << "the file is left as it was";
}

TEST_F(SortReportViewerTest, EscEnterAndF11FromTheKeyboard)
{
    const QString file = TestEnv::writeFile(QStringLiteral("koi.htm"), kKoiDocument);
    // Keys of the view, as it reports them on release.
    for (int key : {27, 13}) {
        frmHTMLReport *w = openDocument(file);
        ASSERT_NE(w, nullptr);
        int code = 122;
        emit w->DHTMLEdit1->keyUp(code, 0);
        EXPECT_EQ(code, 0) << "F11 taken";
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->isMaximized(); }));
        code = 122;
        emit w->DHTMLEdit1->keyUp(code, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isMaximized(); }));
        code = key;
        emit w->DHTMLEdit1->keyUp(code, 0);
        EXPECT_EQ(code, 0);
        closedBy(key == 27 ? "Esc in the view" : "Enter in the view");
    }
    // Esc on the window's button.
    frmHTMLReport *w = openDocument(file);
    ASSERT_NE(w, nullptr);
    w->cmdOK->setFocus();
    QTest::keyClick(w->cmdOK, Qt::Key_Escape);
    closedBy("Esc on the window");
}

TEST_F(SortReportViewerTest, MissingReportOpensNothingAndSaysNothing)
{
    const TestEnv::RealWindow real(QString::fromLatin1(frmHTMLReport::kName), [](QWidget &) {});
    form->Toolbar1_ButtonMenuClick(QStringLiteral("Sort"), QStringLiteral("SortReport"), 2);
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(frmHTMLReport::openViewer(), nullptr);
    EXPECT_TRUE(form->isVisible());
}

// The mouse over a document still being laid out shows the hourglass on the viewer, and the
// pointer over a document shown is the window's own again.
TEST_F(SortReportViewerTest, TheMouseOverADocumentBeingLaidOutShowsTheHourglass)
{
    const QString file = TestEnv::writeFile(QStringLiteral("koi.htm"), kKoiDocument);
    frmHTMLReport *w = openDocument(file);
    ASSERT_NE(w, nullptr);
    if (!w->DHTMLEdit1->pageWidget())
        GTEST_SKIP() << "no HTML engine: " << Html::HtmlView::engineError().toStdString();
    // The page's surface as it stands now (the engine may make it anew for a document).
    const auto page = [w] { return w->DHTMLEdit1->pageWidget()->focusProxy(); };
    ASSERT_TRUE(w->LoadReport(file));
    ASSERT_TRUE(w->DHTMLEdit1->Busy());
    ASSERT_NE(page(), nullptr);
    UserInput::move(page(), QPoint(30, 30));
    EXPECT_EQ(w->cursor().shape(), Qt::WaitCursor);
    ASSERT_TRUE(w->DHTMLEdit1->waitIdle());
    UserInput::move(page(), QPoint(40, 40));
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
}
