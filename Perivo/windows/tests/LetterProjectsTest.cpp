// The projects and packs of a letter in the composer (changed in the window, written when the
// letter is stored) and in the viewer (written at once), and the composer's pictures in the body,
// its Stop while a server keeps silent, its help key and its look.

#include "Perivo/windows/LetterProjects.h"
#include "Perivo/windows/frmLetter.h"
#include "Perivo/windows/frmLetter2.h"
#include "Perivo/windows/frmPack.h"
#include "Perivo/windows/tests/PackListFixture.h"

#include "Glimra/MakeGlimra.h"
#include "Mirvane/Mirvane.h"
#include "Perivo/formats/MailSettings.h"
#include "Platform/Forms/DataBar.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Process/Process.h"
#include "Quenta/QuentaSettings.h"
#include "tests/support/UserInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrl>

using PerivoWindows::frmLetter;
using PerivoWindows::frmLetter2;

namespace {

// Tests the letter windows against a real database, with the answers of folder and pack choosers
// scripted beforehand. In the composer a command changes only the lists on screen, and storeLetter
// later writes them; in the viewer each command rewrites the letter's rows at once. So the tests
// compare items(), the list shown, with links() and packRows(), the rows stored. An answer must be
// prepared before the button that asks for it is pressed. Pictures, the stopped send, F1 and
// themed drawing are tested on the same fixture.
class LetterProjectsTest : public PackListDb {
protected:
    // Columns are separated by a bar, rows by a semicolon, and the flag reads T or F: two active
    // projects give "path|F;path|F".
    QString links(qint32 key) const
    {
        return rows(QStringLiteral("SELECT * FROM Projects WHERE ObjType=0 AND [Obj ID]=%1").arg(key),
                    {"Project", "InsArcPrj"});
    }
    // Sorted by pack number, so the result does not depend on the order of the list. A pack linked
    // twice appears twice, as "n;n".
    QString packRows(qint32 key) const
    {
        return rows(QStringLiteral("SELECT Pack_N FROM PackItems WHERE Msg_N=%1 ORDER BY Pack_N").arg(key), {"Pack_N"});
    }
    // The index counts from 1, as the list's items do.
    static void select(Forms::ListView &list, int index) { list.setSelectedItem(list.ListItems().Item(index)); }
    void TearDown() override
    {
        // Any message box fails the test, even one with a scripted answer. Dialogs are of another
        // kind and are allowed.
        for (const auto &b : TestEnv::boxes().shown())
            if (b.kind == Boxes::ScriptedBoxes::Kind::Msg)
                ADD_FAILURE() << b.prompt.toStdString();
        PackListDb::TearDown();
    }
    // Makes the folder and stores its Windows form as the current project, which is where the
    // folder chooser of the Add button starts.
    void setCurrentProject(const QString &folder)
    {
        QDir().mkpath(folder);
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("CurrentProject"), WinPath::fromNative(folder));
    }
    static void chooseFolder(const QString &path)
    {
        TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"),
                                      {{QStringLiteral("Cancel"), false}, {QStringLiteral("Path"), path}});
    }
    // In this chooser Request true stands for an accepted choice; the number and the name are both
    // handed back to the window.
    static void choosePack(qint32 n, const QString &name)
    {
        TestEnv::boxes().answerDialog(QStringLiteral("frmSelectPack"), {{QStringLiteral("Request"), true},
                                                                        {QStringLiteral("PackNumber"), n},
                                                                        {QStringLiteral("PackName"), name}});
    }
    static void cancelBoth()
    {
        // The two choosers say no in opposite ways: one sets Cancel to true, the other Request to
        // false.
        TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"), {{QStringLiteral("Cancel"), true}});
        TestEnv::boxes().answerDialog(QStringLiteral("frmSelectPack"), {{QStringLiteral("Request"), false}});
    }
    // The arguments of the newest box shown; at least one must have been shown before.
    static QVariantMap lastDialog() { return TestEnv::boxes().shown().back().arguments; }
    // The tip of this button changes with the root of the project it would act on, which makes it
    // a sign of the direction of the next move.
    static QString archiveTip(Forms::Toolbar &bar) { return bar.Buttons().Item(QStringLiteral("InsArcPrj"))->ToolTipText(); }
};

TEST_F(LetterProjectsTest, ComposerChangesTheListsInTheWindowAndTheStoreWritesExactlyThem)
{
    const qint32 a = addPack(QStringLiteral("Альфа")), b = addPack(QStringLiteral("Бета"));
    setCurrentProject(m_projects + QStringLiteral("/Дом"));
    frmLetter w;
    w.open({{QStringLiteral("Project"), prj(QStringLiteral("Клиент"))}});
    w.txtSubject->setText(QStringLiteral("Письмо"));
    // The first store makes the letter and its key. The second store further down must return the
    // same key, so the letter is updated and not doubled.
    const qint32 key = w.storeLetter(frmLetter::cmdSave);
    ASSERT_GT(key, 0);
    ASSERT_EQ(links(key), prj("Клиент") + "|F");

    chooseFolder(prj(QStringLiteral("Дом")));
    // Goes through the real button once, which also checks that the toolbar is connected; the
    // later commands call the handlers directly.
    qobject_cast<QAbstractButton *>(w.tbPrj->Buttons().Item(QStringLiteral("Add"))->widget())->click();
    EXPECT_EQ(lastDialog().value("Title").toString(), QStringLiteral("Выбор Составного проекта"));
    EXPECT_EQ(lastDialog().value("Path").toString(), prj("Дом"));
    // Альфа is chosen twice, with Бета in between. Each answer is prepared just before its own
    // Add.
    for (const auto &[n, name] : {std::pair{a, "Альфа"}, {b, "Бета"}, {a, "Альфа"}}) {
        choosePack(n, QString::fromUtf8(name));
        w.Projects->tbPacks_ButtonClick(QStringLiteral("Add"));
    }
    // The chooser offers every pack, whatever project the composer was opened on.
    const QVariantMap chooser = lastDialog();
    EXPECT_EQ(chooser.value("rProject").toString(), QString());
    EXPECT_FALSE(chooser.value("InsArcPrj").toBool());
    EXPECT_EQ(chooser.value("prjFiltr").toInt(), int(Allmsg));
    EXPECT_TRUE(chooser.value("ShowCancelButton").toBool());
    EXPECT_EQ(chooser.value("PackNumber").toInt(), 0);
    // A chosen pack goes to the top; the same pack twice is listed twice.
    EXPECT_EQ(items(*w.LvwPacks), QStringLiteral("Альфа|Pack|%1;Бета|Pack|%2;Альфа|Pack|%1").arg(a).arg(b));

    // Row 1 is Клиент, with Дом behind it. After the delete Дом is row 1, and that is the project
    // moved to the archive next.
    select(*w.LvwPrj, 1);
    w.Projects->tbPrj_ButtonClick(QStringLiteral("Del"));
    select(*w.LvwPrj, 1);
    w.Projects->tbPrj_ButtonClick(QStringLiteral("InsArcPrj"));
    // The folder under the other root is made at once; the link waits for the store.
    EXPECT_TRUE(QDir(m_archive + QStringLiteral("/Дом")).exists());
    EXPECT_EQ(items(*w.LvwPrj), arc("Дом") + "|ArcProjects|");
    EXPECT_EQ(archiveTip(*w.tbPrj), QStringLiteral("Восстановить из Архива"));
    // Taking Бета out of the middle leaves the two rows of Альфа, both of which must reach the
    // database.
    select(*w.LvwPacks, 2);
    w.Projects->tbPacks_ButtonClick(QStringLiteral("Del"));

    // Cancelled choices change nothing; Prop opens the selected pack's properties.
    const QString prjBefore = items(*w.LvwPrj), packsBefore = items(*w.LvwPacks);
    cancelBoth();
    w.Projects->tbPrj_ButtonClick(QStringLiteral("Add"));
    w.Projects->tbPacks_ButtonClick(QStringLiteral("Add"));
    EXPECT_EQ(items(*w.LvwPrj), prjBefore);
    EXPECT_EQ(items(*w.LvwPacks), packsBefore);
    TestEnv::boxes().answerDialog(QStringLiteral("frmPackProp"), {});
    select(*w.LvwPacks, 1);
    w.Projects->tbPacks_ButtonClick(QStringLiteral("Prop"));
    EXPECT_EQ(lastDialog().value("PackNumber").toInt(), a);

    // Nothing reached the database before the store, and the letter counts as changed.
    EXPECT_EQ(links(key), prj("Клиент") + "|F");
    EXPECT_EQ(packRows(key), QString());
    EXPECT_TRUE(w.isChanged());
    ASSERT_EQ(w.storeLetter(frmLetter::cmdSave), key);
    // The stored link to Клиент is gone and the archived Дом has taken its place, so the store
    // replaces the old rows rather than adding to them.
    EXPECT_EQ(links(key), arc("Дом") + "|T");
    EXPECT_EQ(packRows(key), QStringLiteral("%1;%1").arg(a));

    // The stored letter opened again shows what was stored.
    frmLetter again;
    again.open({{QStringLiteral("Message_key"), QString::number(key)}});
    EXPECT_EQ(items(*again.LvwPrj), arc("Дом") + "|ArcProjects|");
    EXPECT_EQ(items(*again.LvwPacks), QStringLiteral("Альфа|Pack|%1;Альфа|Pack|%1").arg(a));
    // On empty lists every button does nothing.
    frmLetter empty;
    for (const char *k : {"Del", "InsArcPrj"})
        empty.Projects->tbPrj_ButtonClick(QString::fromLatin1(k));
    for (const char *k : {"Del", "Prop"})
        empty.Projects->tbPacks_ButtonClick(QString::fromLatin1(k));
    EXPECT_FALSE(empty.isChanged());
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'\n').toStdString();
}

// Adds the viewer to the fixture. It is a single instance shared by the program, so it is closed
// after each test before the base class checks the boxes and finishes.
class ViewerProjects : public LetterProjectsTest {
protected:
    void TearDown() override
    {
        frmLetter2::closeInstance();
        LetterProjectsTest::TearDown();
    }
    // Opens the letter through the registered dialog, the way a caller by name does, and returns
    // the one instance. The reference is for use within the test, since TearDown closes the
    // window.
    frmLetter2 &show(qint32 key)
    {
        frmLetter2::registerWindow();
        Boxes::registeredDialog(QStringLiteral("ShowLetter2"))(
            {{QStringLiteral("Message_key"), QString::number(key)}, {QStringLiteral("Flags"), Allmsg}});
        return frmLetter2::instance();
    }
};

TEST_F(ViewerProjects, BothWindowsPutTheToolbarsAtTheRightEdgeOfTheTabs)
{
    frmLetter composer;
    frmLetter2 &viewer = show(addLetter(QStringLiteral("письмо")));
    const std::pair<Forms::Form *, PerivoWindows::LetterProjects *> windows[] = {{&composer, composer.Projects},
                                                                               {&viewer, viewer.Projects}};
    for (const auto &[window, v] : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        auto *tabs = window->findChild<Forms::SSTab *>(QStringLiteral("SSTab1"));
        ASSERT_NE(tabs, nullptr);
        // A new size after creation makes the windows lay out their tabs again, so the places
        // measured are not just the initial ones.
        window->resize(900, 600);
        for (int tab : {3, 4}) {
            // The composer has no HTML tab: its project and pack tabs are 2 and 3.
            tabs->setTab(window == &composer ? tab - 1 : tab);
            QApplication::processEvents();
            // Both pairs are measured on each of the two tabs, not only the pair that belongs to
            // the tab in front.
            for (const auto &[list, bar] : {std::pair{v->LvwPrj, v->tbPrj}, std::pair{v->LvwPacks, v->tbPacks}}) {
                EXPECT_EQ(bar->orientation(), Qt::Vertical);
                // The bar ends 60 units before the right edge of the tabs, and the list ends 30
                // before the bar. With tabs 9000 wide and a bar of 400 the bar starts at 8540 and
                // the list ends at 8510, each within 15.
                EXPECT_NEAR(bar->Left(), tabs->Width() - bar->Width() - 60, 15);
                EXPECT_NEAR(list->Left() + list->Width(), bar->Left() - 30, 15);
            }
        }
    }
    // The viewer's load hands its lists and toolbars to the themed drawing.
    if (MakeGlimra::themeActive()) {
        for (QWidget *c : {static_cast<QWidget *>(viewer.Projects->tbPrj), static_cast<QWidget *>(viewer.Projects->LvwPacks)})
            EXPECT_TRUE(MakeGlimra::instance().isRegistered(c)) << c->objectName().toStdString();
    }
}

TEST_F(ViewerProjects, EveryCommandIsWrittenAtOnceAndTheRowsEqualTheList)
{
    const qint32 a = addPack(QStringLiteral("Альфа"));
    const qint32 key = addLetter(QStringLiteral("письмо"), 0, prj(QStringLiteral("Клиент")));
    // A link without a path is not listed: the first rewrite drops it.
    exec({QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (%1, 0, Null, False)").arg(key)});
    setCurrentProject(m_projects + QStringLiteral("/Дом"));
    frmLetter2 &w = show(key);
    PerivoWindows::LetterProjects &v = *w.Projects;
    // In this mode a command writes the letter's rows anew from the list, which is why the checks
    // below read the database straight after each click.
    EXPECT_EQ(v.writing(), PerivoWindows::LetterProjects::RewriteRows);

    // A cancelled folder choice still rewrites the rows from the unchanged list.
    cancelBoth();
    v.tbPrj_ButtonClick(QStringLiteral("Add"));
    // The link without a path has gone from the table, although the choice was cancelled and the
    // list did not change.
    EXPECT_EQ(links(key), prj("Клиент") + "|F");
    v.tbPacks_ButtonClick(QStringLiteral("Add"));
    EXPECT_EQ(packRows(key), QString());

    chooseFolder(prj(QStringLiteral("Дом")));
    v.tbPrj_ButtonClick(QStringLiteral("Add"));
    // A chosen project is added at the end, unlike a chosen pack, which goes to the top.
    EXPECT_EQ(links(key), prj("Клиент") + "|F;" + prj("Дом") + "|F");
    select(*v.LvwPrj, 1);
    v.tbPrj_ButtonClick(QStringLiteral("InsArcPrj"));
    // The move changes the path's root and the flag together, and leaves the other project's row
    // as it was.
    EXPECT_EQ(links(key), arc("Клиент") + "|T;" + prj("Дом") + "|F");
    EXPECT_EQ(archiveTip(*v.tbPrj), QStringLiteral("Восстановить из Архива"));
    select(*v.LvwPrj, 2);
    v.tbPrj_ButtonClick(QStringLiteral("Del"));
    EXPECT_EQ(links(key), arc("Клиент") + "|T");

    // The same pack twice gives two rows at once; Del takes one of them.
    for (int i = 0; i < 2; ++i) {
        choosePack(a, QStringLiteral("Альфа"));
        v.tbPacks_ButtonClick(QStringLiteral("Add"));
    }
    EXPECT_EQ(packRows(key), QStringLiteral("%1;%1").arg(a));
    EXPECT_EQ(v.LvwPacks->ListItems().Count(), 2);
    select(*v.LvwPacks, 2);
    v.tbPacks_ButtonClick(QStringLiteral("Del"));
    // One of two equal rows is left: the delete goes by the selected row and not by the pack
    // number, which would have removed both.
    EXPECT_EQ(packRows(key), QString::number(a));
    EXPECT_EQ(items(*v.LvwPacks), QStringLiteral("Альфа|Pack|%1").arg(a));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'\n').toStdString();
}

// A picture file under the test's home.
QString redPicture(const QString &name)
{
    // 40 by 40 gives 1600 pure red pixels, the number the checks on redPixels are based on.
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString path = TestEnv::home() + u'/' + name;
    img.save(path);
    return path;
}

// Counts the pure red pixels the editor really draws. The shot is converted to RGB32 so that each
// pixel reads as opaque and can equal qRgb(255, 0, 0).
int redPixels(QWidget *editorViewport)
{
    const QImage shot = editorViewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            n += shot.pixel(x, y) == qRgb(255, 0, 0);
    return n;
}

TEST_F(LetterProjectsTest, AnInsertedPictureIsShownAndStoredOnce)
{
    const QString picture = redPicture(QStringLiteral("pic.png"));
    frmLetter w;
    // Sets the letter to HTML, the format whose body can hold pictures.
    w.dType = 1;
    w.resize(700, 500);
    w.show();
    w.DHTMLEdit1->setDocumentHTML(QStringLiteral("<p>Смотри:</p>"));
    w.DHTMLEdit1->moveCursor(QTextCursor::End);
    w.insertPicture(picture);
    // The same file a second time: it must be drawn twice in the body but kept as one attachment.
    w.insertPicture(picture);
    QApplication::processEvents();
    // Two pictures make 3200 red pixels. Nine tenths of that, 2880, is enough, which leaves room
    // for edges, while one picture alone could not reach it.
    EXPECT_GE(redPixels(w.DHTMLEdit1->viewport()), 2 * 40 * 40 * 9 / 10);
    const qint32 key = w.storeLetter(frmLetter::cmdSave);
    ASSERT_GT(key, 0);
    // A picture stored twice would read "pic.png;pic.png" here.
    EXPECT_EQ(rows(QStringLiteral("SELECT filename FROM Files WHERE N=%1 AND [Content-Disposition]=\"inline\"").arg(key),
                   {"filename"}),
              QStringLiteral("pic.png"));

    // Opened again, the body shows the stored picture (now a file of the window's own).
    QFile::remove(picture);
    frmLetter again;
    again.open({{QStringLiteral("Message_key"), QString::number(key)}});
    again.resize(700, 500);
    again.show();
    QApplication::processEvents();
    EXPECT_GE(redPixels(again.DHTMLEdit1->viewport()), 40 * 40 * 9 / 10);
}

TEST_F(LetterProjectsTest, StopEndsASendWhoseServerNeverAnswers)
{
    QTcpServer silent;
    // Port 0 lets the system pick a free one, which the account below is then given. The server
    // accepts the connection and writes nothing, so the sender waits for a greeting that does not
    // come.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    exec({QStringLiteral("INSERT INTO Accounts ([User], [@after], SMTP, SMTPport, SMTPauth) "
                         "VALUES (\"me\", \"example.org\", \"127.0.0.1\", %1, False)")
              .arg(silent.serverPort())});
    frmLetter w;
    // The window is not shown in this test, so its activation is run by hand.
    w.Form_Activate();
    w.txtTO->setText(QStringLiteral("you@example.net"));
    w.txtSubject->setText(QStringLiteral("Тема"));
    // Stop with no connection does nothing.
    w.Toolbar1_ButtonClick(QStringLiteral("Stop"));
    EXPECT_EQ(w.StatusBar1->Panels().Item(1)->Text(), QString());

    QTcpSocket *peer = nullptr;
    QString statusAtStop;
    // Runs while sendLetter() below is still waiting, so the waiting has to let events through.
    // The captured locals are alive for as long as that call lasts.
    QObject::connect(&silent, &QTcpServer::newConnection, &w, [&] {
        peer = silent.nextPendingConnection();
        // The short delay lets the sender settle into waiting for the server before Stop is
        // pressed.
        QTimer::singleShot(200, &w, [&] {
            w.Toolbar1_ButtonClick(QStringLiteral("Stop"));
            // Read at once, because the end of sendLetter() replaces this text with its own, as
            // the checks below show.
            statusAtStop = w.StatusBar1->Panels().Item(1)->Text();
        });
    });
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(w.sendLetter());
    // Stop comes about 200 ms after the connection. The limit is wide enough for a slow machine
    // and still shows that the call did not go on waiting.
    EXPECT_LT(t.elapsed(), 10000);
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(statusAtStop, QStringLiteral("Отправка остановлена пользователем"));
    EXPECT_EQ(w.StatusBar1->Panels().Item(1)->Text(), QStringLiteral("Письмо не отправлено"));
    EXPECT_EQ(w.Winsock1.State(), Winsock::sckClosed);
    // A letter that could not be sent is kept in the Outbox, and the window keeps its key.
    EXPECT_EQ(rows(QStringLiteral("SELECT MailFolder FROM Letters"), {"MailFolder"}), QStringLiteral("Outbox"));
    EXPECT_FALSE(w.Message_key.isEmpty());
}

TEST_F(LetterProjectsTest, F1OpensTheComposersHelpPageAndOtherKeysPassOn)
{
    // Records the programs that would be started instead of starting them. The raw pointer is
    // taken before ownership moves to setRunner, to read the requests later.
    auto recorder = std::make_unique<Proc::RecordingRunner>();
    // Makes xdg-open count as installed, so that a launch can be asked for at all.
    recorder->onPath << QStringLiteral("xdg-open");
    Proc::RecordingRunner *runner = recorder.get();
    auto previous = Proc::setRunner(std::move(recorder));
    const QString appPath = p.AppPath();
    // The help pages are looked for in share beside this bin folder, so the test can first leave
    // them out and then add them.
    p.setAppPath(WinPath::fromNative(TestEnv::home() + QStringLiteral("/bin")));
    frmLetter w;
    w.show();
    // Sends the key straight to the given control, whatever has the focus, and lets it travel on
    // from there.
    const auto press = [&](QWidget *target, Qt::KeyboardModifiers mods) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_F1, mods);
        QApplication::sendEvent(target, &e);
    };
    // Without the help pages the status bar says so.
    press(w.DHTMLEdit1, Qt::NoModifier);
    EXPECT_EQ(w.StatusBar1->Panels().Item(1)->Text(), QStringLiteral("Файл справки не найден"));
    EXPECT_TRUE(runner->requests.empty());
    // The pages in the data folder beside the program folder.
    const QString page = TestEnv::writeFile(QStringLiteral("share/tovrel/help/Perivo/NewLetter.htm"), "<title>x</title>");
    // Outside the editor F1 with Shift, Ctrl or Alt does nothing.
    for (Qt::KeyboardModifiers mods : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
        press(w.txtSubject, mods);
    EXPECT_TRUE(runner->requests.empty());
    // One press opens the file once, from the editor as from any other control.
    for (QWidget *target : {static_cast<QWidget *>(w.DHTMLEdit1), static_cast<QWidget *>(w.txtSubject)}) {
        // Emptied before each press, so a size of 1 shows that the key was not handled both by the
        // control and by its window.
        runner->requests.clear();
        press(target, Qt::NoModifier);
        ASSERT_EQ(runner->requests.size(), 1u) << target->objectName().toStdString();
        EXPECT_EQ(runner->requests[0].arguments, QStringList{QUrl::fromLocalFile(page).toString()});
    }
    // The editor passes F1 on whatever modifier is held.
    runner->requests.clear();
    press(w.DHTMLEdit1, Qt::ShiftModifier);
    EXPECT_EQ(runner->requests.size(), 1u);
    // The program path and the runner are shared by the whole process, so both are put back for
    // the tests that follow.
    p.setAppPath(appPath);
    Proc::setRunner(std::move(previous));
}

// F1 in the letter viewer and in the pack window opens each one's help page.
TEST_F(LetterProjectsTest, F1InTheViewerAndThePackWindowOpensTheirHelpPages)
{
    auto recorder = std::make_unique<Proc::RecordingRunner>();
    recorder->onPath << QStringLiteral("xdg-open");
    Proc::RecordingRunner *runner = recorder.get();
    auto previous = Proc::setRunner(std::move(recorder));
    const QString appPath = p.AppPath();
    p.setAppPath(WinPath::fromNative(TestEnv::home() + QStringLiteral("/bin")));
    const QString viewer = TestEnv::writeFile(QStringLiteral("share/tovrel/help/Perivo/ShowLetter.htm"), "<title>1</title>");
    const QString pack = TestEnv::writeFile(QStringLiteral("share/tovrel/help/Perivo/WhilePack.htm"), "<title>2</title>");
    // Sends a real key press to the active window. It returns the opened address only when exactly
    // one program was asked for, so no launch and a double launch both give an empty string and
    // fail the comparison.
    const auto pressF1 = [&](QWidget &window) {
        window.show();
        window.activateWindow();
        // Not ASSERT_TRUE, which returns without a value and cannot be used in a lambda that
        // returns a string.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        runner->requests.clear();
        UserInput::key(Qt::Key_F1);
        return runner->requests.size() == 1 ? runner->requests.front().arguments.value(0) : QString();
    };
    {
        // The block ends the viewer's life before the pack window is shown and activated.
        frmLetter2 w;
        EXPECT_EQ(pressF1(w), QUrl::fromLocalFile(viewer).toString());
    }
    {
        PerivoWindows::frmPack w;
        EXPECT_EQ(pressF1(w), QUrl::fromLocalFile(pack).toString());
    }
    p.setAppPath(appPath);
    Proc::setRunner(std::move(previous));
}

TEST_F(LetterProjectsTest, TheLoadDrawsTheControlsThemedAndTheCloseReleasesTheLists)
{
    if (!MakeGlimra::themeActive())
        GTEST_SKIP() << "no visual style";
    frmLetter w;
    // The controls are registered for themed drawing by the load, so they are looked up only after
    // the window has been shown.
    w.Show();
    const MakeGlimra &g = MakeGlimra::instance();
    for (QWidget *c : {static_cast<QWidget *>(w.tbPrj), static_cast<QWidget *>(w.tbPacks),
                       static_cast<QWidget *>(w.Toolbar1), static_cast<QWidget *>(w.LvwPrj),
                       static_cast<QWidget *>(w.LvwPacks), static_cast<QWidget *>(w.SSTab1),
                       static_cast<QWidget *>(w.StatusBar1), static_cast<QWidget *>(w.cmdAttach)})
        EXPECT_TRUE(g.isRegistered(c)) << c->objectName().toStdString();
    // The attachment list is drawn item by item while the window is open.
    EXPECT_TRUE(Mirvane().isRegistered(w.LvwAttach));
    // The window object lives on until the end of the test, so the release seen below is the work
    // of close() and not of the destructor.
    w.close();
    EXPECT_FALSE(Mirvane().isRegistered(w.LvwAttach));
}

TEST_F(ViewerProjects, TheViewersLoadDrawsItsControlsThemedAndItsCloseReleasesTheLists)
{
    frmLetter2 &w = show(addLetter(QStringLiteral("письмо")));
    QStringList captions;
    // Tabs are counted from 0 here, while list items and status panels count from 1.
    for (int i = 0; i < 5; ++i)
        captions << w.SSTab1->TabCaption(i);
    // Checked before the skip, so the captions are tested without a visual style too.
    EXPECT_EQ(captions, (QStringList{"Текст", "HTML", "Files", "Проекты", "Пачки"}));
    if (!MakeGlimra::themeActive())
        GTEST_SKIP() << "no visual style";
    const MakeGlimra &g = MakeGlimra::instance();
    // The list type is written out because the controls are of different classes and have no
    // common type to deduce.
    for (QWidget *c : std::initializer_list<QWidget *>{
             w.SSTab1, w.LvwAttach, w.lvwPhoto, w.Projects->LvwPrj, w.Projects->LvwPacks, w.cmdToButtonMenu,
             w.cmdFromButtonMenu, w.StatusBar1, w.DataLetters, w.Projects->tbPrj, w.Projects->tbPacks})
        EXPECT_TRUE(g.isRegistered(c)) << c->objectName().toStdString();
    EXPECT_TRUE(Mirvane().isRegistered(w.LvwAttach));
    w.close();
    EXPECT_FALSE(Mirvane().isRegistered(w.LvwAttach));
}

TEST_F(LetterProjectsTest, TheLoadTakesTheAntivirusProgramsPicture)
{
    QImage green(16, 16, QImage::Format_ARGB32);
    green.fill(Qt::green);
    const QString program = TestEnv::home() + QStringLiteral("/avp.ico");
    // save() returns false when Qt has no writer for the format; there is then no icon to test
    // with.
    if (!green.save(program, "ICO"))
        GTEST_SKIP() << "no ICO writer";
    frmLetter w;  // its library points the settings at this test's home
    // Saved before the window is shown, because the load is what takes the program's picture into
    // the image list.
    MailSettings::SaveGeneralSettings(WinPath::fromNative(program), {}, false, false);
    w.Show();
    auto *small = w.findChild<Forms::ImageList *>(QStringLiteral("ImlPhotoSmall"));
    ASSERT_NE(small, nullptr);
    ASSERT_TRUE(small->Exists(QStringLiteral("AVP")));
    // A point in the middle of the 16 by 16 icon, away from edges that scaling could blend.
    EXPECT_EQ(small->Item(QStringLiteral("AVP"))->Picture().pixmap().toImage().pixel(8, 8), qRgb(0, 255, 0));
}

} // namespace
