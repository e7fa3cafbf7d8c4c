// Activation in a real main window built offscreen: rows of each kind double-clicked in the
// panels, with the process layer's recording runner in place of every program started (the
// archiver alone runs for real, so members of an archive can be extracted).

#include "Druve/ArcFileTable.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Process/Process.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Quenta/NetworkConnections.h"
#include "Quenta/Relatives.h"
#include "Quenta/cShell.h"
#include "Tovrel/panels/PanelShortcut.h"
#include "Tovrel/services/ShellLaunchers.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/archives/windows/PanelArchives.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/panels/tests/HistoryFixture.h"
#include "Tovrel/panels/tests/ListingFixture.h"
#include "Tovrel/projects/plans/frmSprj.h"
#include "Tovrel/projects/plans/frmTask.h"
#include "tests/support/BusyWatch.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPixmap>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Records every start; the archivers go to the real runner.
class ArchiverPassingRunner : public Proc::RecordingRunner {
public:
    explicit ArchiverPassingRunner(std::unique_ptr<Proc::Runner> real) : m_real(std::move(real)) {}
    std::unique_ptr<Proc::Runner> takeReal() { return std::move(m_real); }
    qint64 start(const Proc::StartRequest &r) override
    {
        if (!isArchiver(r.program))
            return RecordingRunner::start(r);
        const qint64 h = m_real->start(r);
        if (h <= 0)
            return h;
        // Handles of their own, apart from the recorded ones (which count up from 100).
        const qint64 mine = (qint64(1) << 40) + h;
        m_map.insert(mine, h);
        return mine;
    }
    bool finished(qint64 h) override { return m_map.contains(h) ? m_real->finished(m_map[h]) : RecordingRunner::finished(h); }
    int exitCode(qint64 h) override { return m_map.contains(h) ? m_real->exitCode(m_map[h]) : RecordingRunner::exitCode(h); }
    void release(qint64 h) override
    {
        if (m_map.contains(h))
            m_real->release(m_map.take(h));
        else
            RecordingRunner::release(h);
    }
    QString findExecutable(const QString &name) override
    {
        return isArchiver(name) ? m_real->findExecutable(name) : RecordingRunner::findExecutable(name);
    }

private:
    static bool isArchiver(const QString &program)
    {
        const QString name = QFileInfo(program).fileName();
        return name.startsWith(QLatin1String("unzip")) || name.startsWith(QLatin1String("zip"));
    }
    std::unique_ptr<Proc::Runner> m_real;
    QHash<qint64, qint64> m_map;
};

class OpenWindow : public HistoryFixture {
protected:
    void SetUp() override
    {
        HistoryFixture::SetUp();
        m_projects = fx.prj;
        load(fx.alpha, QStringLiteral("ArcProjects=") + fx.arcPrj + QStringLiteral("\r\n"));
        TestEnv::boxes().clear();
        auto r = std::make_unique<ArchiverPassingRunner>(Proc::setRunner(nullptr));
        runner = r.get();
        Proc::setRunner(std::move(r));
    }
    void TearDown() override
    {
        std::unique_ptr<Proc::Runner> real = runner->takeReal();
        Proc::setRunner(std::move(real));
        HistoryFixture::TearDown();
    }
    // "program|arg|..." of each program the activation started.
    QStringList started() const
    {
        QStringList out;
        for (const Proc::StartRequest &r : runner->requests)
            out << (QStringList{r.program} + r.arguments).join(u'|');
        return out;
    }
    Forms::ListItem *row(int n, const QString &text)
    {
        for (Forms::ListItem *it : lv(n)->ListItems())
            if (it->Text() == text)
                return it;
        return nullptr;
    }
    // A row of a given kind appended to a panel (the kinds a mail or address-book listing gives).
    void activateRow(int n, const QString &text, const QString &kind, const QVariant &tag)
    {
        Forms::ListItem *it = lv(n)->ListItems().Add(0, QString(), text, kind, kind);
        it->setTag(tag);
        lv(n)->setSelectedItem(it);
        panels().ListView1_DblClick(n);
        QApplication::processEvents();
    }
    QString nativeOf(const QString &win) const { return WinPath::toNative(win); }

    ListingFixture fx;
    ArchiverPassingRunner *runner = nullptr;
};

TEST_F(OpenWindow, FilesOpenUnderTheirDiskNamesWithTheDesktopsHandler)
{
    ASSERT_TRUE(activate(1, QStringLiteral("Записка")));
    EXPECT_EQ(started(), QStringList{QStringLiteral("/usr/bin/xdg-open|") + nativeOf(fx.alpha + QStringLiteral("\\a.txt"))});
    runner->requests.clear();
    // No extension on disk: the "open" verb on the bare name.
    ASSERT_TRUE(activate(1, QStringLiteral("Прочти")));
    EXPECT_EQ(started(), QStringList{QStringLiteral("/usr/bin/xdg-open|") + nativeOf(fx.alpha + QStringLiteral("\\README"))});
    // A ".." that reaches the file action names its kind.
    runner->requests.clear();
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка: Strange"));
    activateRow(1, QStringLiteral(".."), QStringLiteral("Strange"), QVariant());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(runner->requests.empty());
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'\n').toStdString();
}

// The panels' own opening, without the shell's browser window: a page the settings give to the
// built-in browser falls to the desktop's.
class OpenWindowWithoutTheShellsBrowser : public OpenWindow {
protected:
    void SetUp() override
    {
        m_install = ShellWindowFixture::Install::Never;
        OpenWindow::SetUp();
    }
};

TEST_F(OpenWindowWithoutTheShellsBrowser, WebPagesOpenInTheBrowserTheSettingsChoose)
{
    const QString page = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("web/page.html"), "<p>"));
    const QString browser = TestEnv::writeFile(QStringLiteral("bin/browser"), "#!/bin/sh\n");
    QFile::setPermissions(browser, QFile::permissions(browser) | QFileDevice::ExeOwner);
    const struct {
        int flag;
        QString expected;
    } cases[] = {
        {2, browser + u'|' + nativeOf(page)},
        {0, QStringLiteral("/usr/bin/xdg-open|") + nativeOf(page)},
    };
    for (const auto &c : cases) {
        state().webViewFlag = c.flag;
        state().extWebPath = WinPath::fromNative(browser);
        runner->requests.clear();
        panels().ExecuteEx(page, 1, 1);
        EXPECT_EQ(started(), QStringList{c.expected}) << c.flag;
    }
}

// A page or an Internet shortcut double-clicked empties the status field "Command" before it opens.
TEST_F(OpenWindowWithoutTheShellsBrowser, APageOpenedEmptiesTheCommandField)
{
    QFile page(nativeOf(fx.alpha) + QStringLiteral("/страница.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>");
    page.close();
    PanelShortcut::writeUrlFile(fx.alpha + QStringLiteral("\\сайт.url"), QStringLiteral("http://example.org/"));
    panels().Navigate(fx.alpha, QStringLiteral("*.*"), 1, 0, QString(), std::nullopt);
    Forms::Panel *command = m_form->StatusBar1()->Panels().Item(QStringLiteral("Command"));
    for (const char *name : {"страница", "сайт"}) {
        SCOPED_TRACE(name);
        command->setText(QStringLiteral("Навигация"));
        runner->requests.clear();
        ASSERT_TRUE(activate(1, QString::fromUtf8(name))) << texts(1).join(u'|').toStdString();
        EXPECT_EQ(runner->requests.size(), 1u) << started().join(u'\n').toStdString();
        EXPECT_EQ(command->Text(), QString());
    }
}

// A folder shortcut opened while the view window already shows a folder reached through a shortcut
// shows the folder in the shell's browser; the view window's page buttons keep their state.
TEST_F(OpenWindow, AFolderShownInTheBrowserLeavesTheViewButtonsAsTheyAre)
{
    const QString outer = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Снаружи")));
    const QString inner = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Внутри")));
    ASSERT_TRUE(cShell().CreateShellLink(fx.alpha + QStringLiteral("\\наружу.lnk"), outer, {}, {}, {}, 0, cShell::SHOWNORMAL));
    ASSERT_TRUE(cShell().CreateShellLink(outer + QStringLiteral("\\внутрь.lnk"), inner, {}, {}, {}, 0, cShell::SHOWNORMAL));
    panels().Navigate(fx.alpha, QStringLiteral("*.*"), 1, 0, QString(), std::nullopt);
    ASSERT_TRUE(activate(1, QStringLiteral("наружу"))) << texts(1).join(u'|').toStdString();
    ASSERT_FALSE(state().Par_dir.isEmpty());
    QStringList shown;
    ShellLaunchers::setShellBrowser([&shown](const QString &address) {
        shown << address;
        return true;
    });
    m_form->setToolbarValue(QStringLiteral("HTML_PRJ"), true);
    m_form->setToolbarValue(QStringLiteral("Path1Visible"), true);
    const bool opened = activate(1, QStringLiteral("внутрь"));
    ShellLaunchers::setShellBrowser(nullptr);
    ASSERT_TRUE(opened) << texts(1).join(u'|').toStdString();
    EXPECT_EQ(shown, QStringList{inner});
    for (const char *key : {"HTML_PRJ", "Path1Visible"})
        EXPECT_EQ(m_form->Toolbar1()->Buttons().Item(QString::fromLatin1(key))->Value(), Forms::Button::tbrPressed) << key;
}

TEST_F(OpenWindow, TheUsersFtpWorkConnectsAnFtpAddressFromAnywhereAsksFirst)
{
    // A loopback port where no server listens: the connection is refused at once.
    int closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    const QByteArray address = "ftp://u:pw@127.0.0.1:" + QByteArray::number(closedPort) + "/";
    // The project's own FTP work: no question; it connects in the panel (here it cannot, and
    // says so) instead of going to the desktop.
    Forms::ListItem *site = nullptr;
    for (Forms::ListItem *it : lv(1)->ListItems())
        if (it->Icon() == QLatin1String("FTP_CloseFold"))
            site = it;
    ASSERT_NE(site, nullptr);
    ListingFixture::file(panels().Get_Path(1), site->Tag().toString(), "[InternetShortcut]\r\nURL=" + address + "pub\r\n");
    lv(1)->setSelectedItem(site);
    TestEnv::boxes().answerMsg(Boxes::vbOK);
    panels().ListView1_DblClick(1);
    EXPECT_TRUE(started().isEmpty());
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_TRUE(TestEnv::boxes().shown().front().title.contains(QStringLiteral("[InternetConnect]")));
    EXPECT_TRUE(TestEnv::boxes().shown().front().style & Boxes::vbCritical);
    EXPECT_FALSE(panels().panel[1].ftpShown);

    // An FTP address in a ".url" of Quick Launch: asked, and "No" connects nothing.
    runner->requests.clear();
    const QString quick = panels().Get_Path(2);
    ListingFixture::file(quick, QStringLiteral("srv.url"), "[InternetShortcut]\r\nURL=" + address + "\r\n");
    panels().Navigate2(quick, QStringLiteral("*.*"));
    ASSERT_NE(row(2, QStringLiteral("srv")), nullptr);
    // Quick Launch is in the side frame, which the user shows first.
    if (!lv(2)->isVisible())
        ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Вид"), QStringLiteral("Панели"), QStringLiteral("Сервисная")}), QString());
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("FTP"));
    ASSERT_TRUE(activate(2, QStringLiteral("srv")));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(runner->requests.empty());
    // Enter in Quick Launch activates the row as a double-click does.
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("FTP"));
    TestEnv::boxes().answerMsg(Boxes::vbOK);
    lv(2)->setSelectedItem(row(2, QStringLiteral("srv")));
    int key = Forms::vbKeyReturn;
    emit lv(2)->KeyDown(key, 0);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(started().isEmpty());
    EXPECT_TRUE(TestEnv::boxes().shown().back().title.contains(QStringLiteral("[InternetConnect]")));
}

TEST_F(OpenWindow, RelativesOutsideTheRootsAreNotFollowed)
{
    ListingFixture::folder(fx.home, QStringLiteral("outside"));
    const QString gamma = ListingFixture::folder(fx.prj, QStringLiteral("gamma"));
    Relatives rel;
    rel.Read(fx.alpha);
    rel.AddItem({QStringLiteral("Наружу"), QStringLiteral("..\\outside")});
    rel.AddItem({QStringLiteral("Гамма"), QStringLiteral("gamma")});
    rel.Save();
    panels().Navigate(fx.alpha, QStringLiteral("*.*"), 1, 0, QString(), std::nullopt);
    const QString before = state().DirPath;

    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("не найден!"));
    ASSERT_TRUE(activate(1, QStringLiteral("Наружу")));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(state().DirPath, before);

    ASSERT_TRUE(activate(1, QStringLiteral("Гамма")));
    EXPECT_TRUE(WinPath::samePath(state().DirPath, gamma)) << state().DirPath.toStdString();
}

// The network layer as the shell sees it, keeping the connections asked for.
class RecordingNetwork : public Quenta::NetworkConnections {
public:
    QStringList added;
    int openEnum(const Quenta::NetResource &, QList<Quenta::NetResource> &, int &) override { return 0; }
    int addConnection(const QString &name, const QString &) override
    {
        added << name;
        return 0;
    }
    int cancelConnection(const QString &, bool) override { return 0; }
    QString userName() override { return {}; }
};

// A work whose first folder lies on a network share connects the share without a question and
// is listed.
TEST_F(OpenWindow, AWorkOnANetworkShareIsConnectedWithoutAQuestion)
{
    ASSERT_FALSE(panels().Works.isEmpty());
    panels().Works[0].Paths = QStringList{QStringLiteral("\\\\srv\\share\\reports")};
    auto network = std::make_unique<RecordingNetwork>();
    RecordingNetwork *net = network.get();
    std::unique_ptr<Quenta::NetworkConnections> kept = Quenta::setNetwork(std::move(network));
    const bool opened = activate(1, QStringLiteral("Отчёты за год"));
    const QStringList added = net->added;
    Quenta::setNetwork(std::move(kept));
    ASSERT_TRUE(opened);
    EXPECT_EQ(added, QStringList{QStringLiteral("\\\\srv\\share")});
    EXPECT_EQ(state().Path1, QStringLiteral("\\\\srv\\share\\reports"));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

TEST_F(OpenWindow, APlanOpensInThePlanWindow)
{
    ASSERT_NE(row(1, QStringLiteral("План А")), nullptr) << texts(1).join(u'|').toStdString();
    {
        // The window comes up under the main window's hourglass.
        const BusyWatch watch(m_form.get());
        ASSERT_TRUE(activate(1, QStringLiteral("План А")));
        EXPECT_TRUE(watch.busyAt(QStringLiteral("frmSprj"))) << watch.seen.join(u',').toStdString();
        EXPECT_FALSE(watch.busy());
    }
    frmSprj *plan = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<frmSprj *>(w); f && f->isVisible())
            plan = f;
    ASSERT_NE(plan, nullptr);
    // A window of its own: no owner keeps it over the main window.
    EXPECT_EQ(plan->parentWidget(), nullptr);
    ASSERT_NE(plan->windowHandle(), nullptr);
    EXPECT_EQ(plan->windowHandle()->transientParent(), nullptr);
    EXPECT_EQ(plan->controller().plan().sFileName.toLower(), QStringLiteral("subprj.dat"));
    EXPECT_EQ(plan->controller().plan().sTitle, QStringLiteral("План А"));

    // Its address button asks the address dialog, with the task's own address the second time.
    PlanController &c = plan->controller();
    if (c.grid().Rows() < 2)
        c.mnuSubprjEditNew_Click();
    c.grid().setRow(1);
    Boxes::ScriptedBoxes &boxes = TestEnv::boxes();
    boxes.answerDialog(QStringLiteral("frmInputURL"), {{QStringLiteral("URL"), QStringLiteral("http://example.org/план")}});
    plan->cmdInputUrl->click();
    QVariantMap asked = TestEnv::shownDialog(QStringLiteral("frmInputURL"));
    EXPECT_EQ(asked.value(QStringLiteral("mode")).toString(), QStringLiteral("address"));
    EXPECT_TRUE(asked.contains(QStringLiteral("URL")));
    EXPECT_EQ(c.grid().TextMatrix(1, Plan::colTarget), QStringLiteral("http://example.org/план"));
    boxes.answerDialog(QStringLiteral("frmInputURL"), {{QStringLiteral("URL"), QString()}});
    plan->cmdInputUrl->click();
    asked = TestEnv::shownDialog(QStringLiteral("frmInputURL"));
    EXPECT_EQ(asked.value(QStringLiteral("URL")).toString(), QStringLiteral("http://example.org/план"));
    EXPECT_EQ(c.grid().TextMatrix(1, Plan::colTarget), QStringLiteral("http://example.org/план"));

    // "Запустить" on the web-link task opens the address in the shell's own browser, not the desktop's.
    QStringList opened;
    ShellLaunchers::setShellBrowser([&opened](const QString &address) {
        opened << address;
        return true;
    });
    runner->requests.clear();
    EXPECT_EQ(UserInput::chooseMenu(plan->menuBar(), {QStringLiteral("Задача"), plan->mnuSprjTaskExecute->Caption()}),
              QString());
    EXPECT_EQ(opened, QStringList{QStringLiteral("http://example.org/план")});
    EXPECT_TRUE(started().isEmpty()) << started().join(u' ').toStdString();
    ShellLaunchers::setShellBrowser(nullptr);

    // The task card stands at the screen's right edge on the main window's status bar, and the left
    // button on its own surface drags it.
    frmTask *card = frmTask::current();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->isVisible());
    const QWidget *bar = m_form->StatusBar1();
    EXPECT_EQ(card->frameGeometry().bottom() + 1, bar->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_EQ(card->frameGeometry().right(), card->screen()->geometry().right());
    const QPoint before = card->pos();
    const QPoint surface(card->cmdClose->geometry().center().x(),
                         (card->cmdClose->geometry().bottom() + card->cmdForward->geometry().top()) / 2);
    ASSERT_EQ(card->childAt(surface), card->client());
    QTest::mousePress(card, Qt::LeftButton, {}, surface);
    QTest::mouseMove(card, surface + QPoint(-40, -30));
    QTest::mouseRelease(card, Qt::LeftButton, {}, surface + QPoint(-40, -30));
    EXPECT_EQ(card->pos(), before + QPoint(-40, -30));
    card->close();
    EXPECT_TRUE(boxes.unexpected().isEmpty());
    Forms::Unload(plan);
    QApplication::processEvents();
}

TEST_F(OpenWindow, PacksAndLettersOpenTheMailWindows)
{
    TestEnv::boxes().answerDialog(QStringLiteral("frmPack"), {});
    activateRow(1, QStringLiteral("Пакет"), QStringLiteral("Pack"), 7);
    TestEnv::boxes().answerDialog(QStringLiteral("ShowLetter2"), {});
    activateRow(1, QStringLiteral("Письмо"), QStringLiteral("Inbox"), 12);
    const auto &shown = TestEnv::boxes().shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].prompt, QStringLiteral("frmPack"));
    EXPECT_EQ(shown[0].arguments.value(QStringLiteral("PackNumber")).toInt(), 7);
    EXPECT_EQ(shown[1].prompt, QStringLiteral("ShowLetter2"));
    EXPECT_EQ(shown[1].arguments.value(QStringLiteral("Message_key")).toString(), QStringLiteral("12"));
    // Outside a pack listing the viewer hides pack items (1024) beside 512 and 2048.
    EXPECT_EQ(shown[1].arguments.value(QStringLiteral("Flags")).toInt() & (512 | 1024 | 2048), 512 | 1024 | 2048);
    // A letter being written that the database lacks, double-clicked: the report names the
    // record source it was looked for in.
    TestEnv::boxes().answerDialog(QStringLiteral("frmMsg"), {});
    Forms::ListItem *draft = lv(1)->ListItems().Add(0, QString(), QStringLiteral("Черновик"), QStringLiteral("Outbox"),
                                                    QStringLiteral("Outbox"));
    draft->setTag(99);
    ASSERT_TRUE(activate(1, QStringLiteral("Черновик")));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].prompt, QStringLiteral("frmMsg"));
    const QString msg = shown[2].arguments.value(QStringLiteral("Msg")).toString();
    const QString head = QStringLiteral("Письмо с №99 не найдено!\r\n___________________\r\nОтладочная информация:\r\n\r\n");
    EXPECT_TRUE(msg.startsWith(head)) << msg.toStdString();
    EXPECT_TRUE(msg.mid(head.size()).startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive)) << msg.toStdString();
    EXPECT_TRUE(msg.contains(QStringLiteral("FROM ((Letters"))) << msg.toStdString();
    // ".." of a pack's letters leaves the pack and selects the pack's row again.
    panels().panel[1].packNumber = 7;
    activateRow(1, QStringLiteral(".."), QStringLiteral("ReturnFolder"), QVariant());
    EXPECT_EQ(panels().panel[1].packNumber, 0);
    EXPECT_EQ(row(1, QStringLiteral("..")) == nullptr || row(1, QStringLiteral(".."))->Icon() != QLatin1String("ReturnFolder"), true);
    // In the right panel the same kinds are files.
    runner->requests.clear();
    TestEnv::boxes().clear();
    activateRow(4, QStringLiteral("Пакет"), QStringLiteral("Pack"), 7);
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}


TEST_F(OpenWindow, AddressBookObjectsOpenTheirWindowsWithTheirIds)
{
    auto rowOf = [&](const QString &kind, int tag, const QList<std::pair<int, int>> &subTags) {
        Forms::ListItem *it = lv(1)->ListItems().Add(0, QString(), kind, kind, kind);
        it->setTag(tag);
        for (const auto &[sub, id] : subTags)
            it->setSubItemTag(sub, id);
        lv(1)->setSelectedItem(it);
        panels().ListView1_DblClick(1);
    };
    for (const char *name : {"frmMain", "frmSelectOrg", "frmSelectOrg", "frmSelectOrg", "frmSelectOrg"})
        TestEnv::boxes().answerDialog(QString::fromUtf8(name), {{QStringLiteral("dlgCancel"), true}});
    rowOf(QStringLiteral("User"), 5, {});
    rowOf(QStringLiteral("Org"), 2, {});
    rowOf(QStringLiteral("SubDiv"), 6, {});
    rowOf(QStringLiteral("JobTitle"), 3, {{1, 9}});
    rowOf(QStringLiteral("Employee"), 4, {});
    const auto &shown = TestEnv::boxes().shown();
    ASSERT_EQ(shown.size(), 5u);
    auto arg = [&](size_t i, const char *key) { return shown[i].arguments.value(QString::fromUtf8(key)).toInt(); };
    EXPECT_EQ(shown[0].prompt, QStringLiteral("frmMain"));
    EXPECT_EQ(arg(0, "Personal_ID"), 5);
    EXPECT_EQ(arg(1, "Organization_ID"), 2);
    EXPECT_EQ(arg(1, "Job_ID"), 0);
    EXPECT_EQ(arg(2, "Organization_ID"), 6);
    EXPECT_EQ(arg(3, "Job_ID"), 3);
    EXPECT_EQ(arg(3, "Organization_ID"), 9);
    // An employee without sub-item tags: job title 0 and organisation 0.
    EXPECT_EQ(arg(4, "Employee_ID"), 4);
    EXPECT_EQ(arg(4, "Job_ID"), 0);
    EXPECT_EQ(arg(4, "Organization_ID"), 0);
    for (size_t i = 1; i < 5; ++i)
        EXPECT_EQ(arg(i, "Modality"), 0) << i;
}


TEST_F(OpenWindow, MembersOfAnArchiveOpenAndThoseThatRunCodeAskFirst)
{
    TestEnv::writeFile(QStringLiteral("Z/note.txt"), "note");
    TestEnv::writeFile(QStringLiteral("Z/run.sh"), "#!/bin/sh\necho hi\n");
    const QString zipFile = nativeOf(fx.alpha) + QStringLiteral("/arc.zip");
    QProcess zip;
    zip.setWorkingDirectory(TestEnv::home() + QStringLiteral("/Z"));
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), zipFile, QStringLiteral("note.txt"), QStringLiteral("run.sh")});
    ASSERT_TRUE(zip.waitForFinished(60000));
    ASSERT_EQ(zip.exitCode(), 0);
    ShellNames::nnAppendRecord(fx.alpha, QStringLiteral("arc"), QStringLiteral("zip"), QStringLiteral("Договоры"),
                               QStringLiteral("zip"), 0);
    panels().Navigate(fx.alpha, QStringLiteral("*.*"), 1, 0, QString(), std::nullopt);
    // The folder's picture stays with the folder: the archive shows without it.
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    lv(1)->setPicture(Forms::Picture(picture));
    // The row double-clicked opens, titled as the panel shows it.
    ASSERT_TRUE(activate(1, QStringLiteral("Договоры"))) << texts(1).join(u'|').toStdString();
    ASSERT_NE(panels().GetArcFlag(1), 0);
    ASSERT_NE(row(1, QStringLiteral("note")), nullptr) << texts(1).join(u'|').toStdString();
    EXPECT_EQ(panels().archives().arcFO(1).Ftitle(), QStringLiteral("Договоры.zip"));
    EXPECT_TRUE(lv(1)->Picture().isNull());

    lv(1)->setSelectedItem(row(1, QStringLiteral("note")));
    panels().Dir_Dblclick(1);
    ASSERT_EQ(runner->requests.size(), 1u) << started().join(u'\n').toStdString();
    EXPECT_EQ(runner->requests[0].program, QStringLiteral("/usr/bin/xdg-open"));
    EXPECT_TRUE(runner->requests[0].arguments.value(0).endsWith(QStringLiteral("/note.txt")));

    runner->requests.clear();
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("run.sh"));
    lv(1)->setSelectedItem(row(1, QStringLiteral("run")));
    panels().Dir_Dblclick(1);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(runner->requests.empty()) << started().join(u'\n').toStdString();
    panels().LeaveArchive(1, true);
}

} // namespace

namespace {

// Shortcuts and pages that cannot open say why, double-clicked in the view window: an Internet
// shortcut without an address, a shortcut whose folder is gone, a page for another browser
// that cannot start. Nothing is started for any of them.
TEST_F(OpenWindow, ShortcutsAndPagesThatCannotOpenSayWhy)
{
    ListingFixture::file(fx.alpha, QStringLiteral("пусто.url"), "[InternetShortcut]\r\n");
    const QString gone = TestEnv::makeDir(QStringLiteral("gone"));
    cShell shell;
    ASSERT_TRUE(shell.CreateShellLink(fx.alpha + QStringLiteral("\\к папке.lnk"), WinPath::fromNative(gone), QString(),
                                      QString(), QString(), 0, cShell::SHOWNORMAL));
    ASSERT_TRUE(QDir(gone).removeRecursively());
    ListingFixture::file(fx.alpha, QStringLiteral("стр.html"), "<p>");
    state().webViewFlag = 2;
    state().extWebPath = WinPath::fromNative(TestEnv::home() + QStringLiteral("/bin/нет-такого"));
    panels().Navigate(fx.alpha, QStringLiteral("*.*"), 1, 0, QString(), std::nullopt);
    const struct {
        const char *row, *box;
    } cases[] = {
        {"пусто", "Ошибка чтения URL - файла"},
        {"к папке", "не найден"},
        {"стр", "Не удалось запустить браузер"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        TestEnv::boxes().answerMsg(Boxes::vbOK, QString::fromUtf8(c.box));
        ASSERT_TRUE(activate(1, QString::fromUtf8(c.row)));
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        EXPECT_TRUE(started().isEmpty()) << started().join(u' ').toStdString();
    }
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'\n').toStdString();
}

// With another browser chosen, a page goes to it as one argument; a shortcut to a page opens in
// the shell's own window whatever the setting, and the view window's page buttons let go.
TEST_F(OpenWindow, AnotherBrowserGetsThePageAndAWebShortcutOpensTheShellsWindow)
{
    const QString browser = TestEnv::writeFile(QStringLiteral("bin/browser"), "#!/bin/sh\n");
    QFile::setPermissions(browser, QFile::permissions(browser) | QFileDevice::ExeOwner);
    const QString page = ListingFixture::file(fx.alpha, QStringLiteral("с пробелом.html"), "<p>");
    QStringList opened;
    ShellLaunchers::setShellBrowser([&opened](const QString &address) {
        opened << address;
        return true;
    });
    cShell shell;
    ASSERT_TRUE(shell.CreateShellLink(fx.alpha + QStringLiteral("\\страница.lnk"), page, QString(), QString(), QString(), 0,
                                      cShell::SHOWNORMAL));
    state().webViewFlag = 2;
    state().extWebPath = WinPath::fromNative(browser);
    panels().Navigate(fx.alpha, QStringLiteral("*.*"), 1, 0, QString(), std::nullopt);
    ASSERT_TRUE(activate(1, QStringLiteral("с пробелом")));
    EXPECT_EQ(started(), QStringList{browser + u'|' + nativeOf(page)});
    runner->requests.clear();
    ASSERT_TRUE(activate(1, QStringLiteral("страница")));
    EXPECT_TRUE(started().isEmpty()) << started().join(u' ').toStdString();
    EXPECT_EQ(opened, QStringList{page});
    for (const char *key : {"HTML_PRJ", "Path1Visible"})
        EXPECT_EQ(m_form->Toolbar1()->Buttons().Item(QLatin1String(key))->Value(), Forms::Button::tbrUnpressed) << key;
    ShellLaunchers::setShellBrowser(nullptr);
}

} // namespace

namespace {

// Alt+Enter on a row chosen with the mouse: with the built-in browser chosen the page and the
// address of an Internet shortcut open in the shell's own window; with another browser the
// shortcut's address goes to it as one argument.
TEST_F(OpenWindow, AltEnterOpensThePageInTheBrowserTheSettingsChoose)
{
    const QString page = ListingFixture::file(fx.alpha, QStringLiteral("стр.html"), "<p>");
    ListingFixture::file(fx.alpha, QStringLiteral("сайт.url"), "[InternetShortcut]\r\nURL=http://127.0.0.1:9/a b\r\n");
    QStringList opened;
    ShellLaunchers::setShellBrowser([&opened](const QString &address) {
        opened << address;
        return true;
    });
    const QString browser = TestEnv::writeFile(QStringLiteral("bin/browser"), "#!/bin/sh\n");
    QFile::setPermissions(browser, QFile::permissions(browser) | QFileDevice::ExeOwner);
    state().extWebPath = WinPath::fromNative(browser);
    panels().Navigate(fx.alpha, QStringLiteral("*.*"), 1, 0, QString(), std::nullopt);
    auto altEnter = [&](const QString &text) {
        Forms::ListItem *it = row(1, text);
        ASSERT_NE(it, nullptr) << text.toStdString();
        it->EnsureVisible();
        UserInput::click(lv(1)->widget(), lv(1)->ItemRect(it, Forms::ListView::lvirLabel).center());
        UserInput::key(Qt::Key_Return, Qt::AltModifier);
    };
    state().webViewFlag = 0;
    altEnter(QStringLiteral("стр"));
    altEnter(QStringLiteral("сайт"));
    EXPECT_EQ(opened, (QStringList{page, QStringLiteral("http://127.0.0.1:9/a b")}));
    EXPECT_TRUE(started().isEmpty()) << started().join(u' ').toStdString();
    state().webViewFlag = 2;
    altEnter(QStringLiteral("сайт"));
    EXPECT_EQ(started(), QStringList{browser + QStringLiteral("|http://127.0.0.1:9/a b")});
    EXPECT_EQ(opened.size(), 2);
    ShellLaunchers::setShellBrowser(nullptr);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'\n').toStdString();
}

} // namespace

namespace {

// A page and an Internet shortcut inside an archive, double-clicked: both show in the shell's
// own browser window although another browser is chosen.
TEST_F(OpenWindow, APageAndAShortcutOfAnArchiveOpenInTheShellsOwnWindow)
{
    TestEnv::writeFile(QStringLiteral("Z/стр.html"), "<p>");
    TestEnv::writeFile(QStringLiteral("Z/сайт.url"), "[InternetShortcut]\r\nURL=http://127.0.0.1:9/\r\n");
    const QString zipFile = nativeOf(fx.alpha) + QStringLiteral("/arc.zip");
    QProcess zip;
    zip.setWorkingDirectory(TestEnv::home() + QStringLiteral("/Z"));
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), zipFile, QStringLiteral("стр.html"), QStringLiteral("сайт.url")});
    ASSERT_TRUE(zip.waitForFinished(60000));
    ASSERT_EQ(zip.exitCode(), 0);
    const QString browser = TestEnv::writeFile(QStringLiteral("bin/browser"), "#!/bin/sh\n");
    QFile::setPermissions(browser, QFile::permissions(browser) | QFileDevice::ExeOwner);
    state().webViewFlag = 2;
    state().extWebPath = WinPath::fromNative(browser);
    QStringList opened;
    // Each opens under the main window's hourglass.
    QList<bool> busy;
    ShellLaunchers::setShellBrowser([&](const QString &address) {
        opened << address;
        busy << (m_form->testAttribute(Qt::WA_SetCursor) && m_form->cursor().shape() == Qt::WaitCursor);
        return true;
    });
    panels().Navigate(fx.alpha, QStringLiteral("*.*"), 1, 0, QString(), std::nullopt);
    ASSERT_TRUE(activate(1, QStringLiteral("arc"))) << texts(1).join(u'|').toStdString();
    ASSERT_TRUE(activate(1, QStringLiteral("стр"))) << texts(1).join(u'|').toStdString();
    ASSERT_TRUE(activate(1, QStringLiteral("сайт")));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(busy, (QList<bool>{true, true}));
    EXPECT_FALSE(m_form->testAttribute(Qt::WA_SetCursor) && m_form->cursor().shape() == Qt::WaitCursor);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("\\стр.html"))) << opened[0].toStdString();
    EXPECT_EQ(opened[1], QStringLiteral("http://127.0.0.1:9/"));
    EXPECT_TRUE(started().isEmpty()) << started().join(u'\n').toStdString();
    ShellLaunchers::setShellBrowser(nullptr);
    panels().LeaveArchive(1, true);
}

} // namespace

namespace {

// A launcher file that is not executable asks first, naming the program it would start; No
// starts nothing, Yes starts it. An executable launcher, the user's own mark of trust, starts at
// once.
TEST_F(OpenWindow, ALauncherThatIsNotExecutableAsksBeforeItRunsItsProgram)
{
    const QString tool = TestEnv::writeFile(QStringLiteral("bin/tool"), "#!/bin/sh\n");
    QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner);
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Tool\nExec=" + tool.toUtf8() + " --go\n";
    ListingFixture::file(fx.alpha, QStringLiteral("пришёл.desktop"), entry);
    const QString mine = ListingFixture::file(fx.alpha, QStringLiteral("мой.desktop"), entry);
    const QString mineNative = WinPath::toNative(mine);
    QFile::setPermissions(mineNative, QFile::permissions(mineNative) | QFile::ExeOwner);
    panels().Navigate(fx.alpha, QStringLiteral("*.*"), 1, 0, QString(), std::nullopt);
    const QString run = tool + QStringLiteral("|--go");

    TestEnv::boxes().answerMsg(Boxes::vbNo, tool + QStringLiteral(" --go"));
    ASSERT_TRUE(activate(1, QStringLiteral("пришёл"))) << texts(1).join(u'|').toStdString();
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(started().isEmpty()) << started().join(u' ').toStdString();
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("пришёл.desktop"));
    ASSERT_TRUE(activate(1, QStringLiteral("пришёл")));
    EXPECT_EQ(started(), QStringList{run});

    runner->requests.clear();
    ASSERT_TRUE(activate(1, QStringLiteral("мой")));
    EXPECT_EQ(started(), QStringList{run});
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'\n').toStdString();
}

} // namespace
