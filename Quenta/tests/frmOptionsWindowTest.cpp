// The settings window, the archiver settings window and the folder browser built headless and
// driven through their controls.

#include "Glimra/MakeGlimra.h"
#include "Mirvane/Mirvane.h"
#include "Quenta/IconExtract.h"
#include "Quenta/QuentaHooks.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/Relatives.h"
#include "Quenta/cArcInfo.h"
#include "Quenta/cOptions.h"
#include "Quenta/cUserCommand.h"
#include "Platform/Forms/ImageList.h"
#include "Quenta/windows/frmArcProp.h"
#include "Quenta/windows/frmBrowse.h"
#include "Quenta/windows/frmOptions.h"
#include "Quenta/windows/QuentaDialogs.h"
#include "Platform/Forms/SSTab.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/TreeView.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/tests/MemoryNameTable.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the real windows on a fresh registry, application folder and disk folder. The windows block
// in their own event loop, so a test queues the function that drives them beforehand and reads the
// result once the window has closed.
class Windows : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(app);
        base = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("disk")));
    }
    void TearDown() override
    {
        // Some tests install handlers that capture their local variables by reference; clearing
        // them here keeps a later test from calling into variables that are gone.
        setRootMoveHandlers({});
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    QString win(const QString &rel) const { return base + u'\\' + rel; }
    QString mkdir(const QString &rel) const
    {
        QDir().mkpath(WinPath::toNative(win(rel)));
        return win(rel);
    }
    // The settings path in the native form that Qt's file functions need. It relies on SetUp
    // having set the application path.
    static QString iniNative() { return WinPath::toNative(QuentaSettings::IniFile()); }
    static QByteArray iniBytes() { return TestEnv::readFile(iniNative()); }
    // Creates the three root folders before storing them, so the dialog opens with roots that
    // exist on the disk.
    void setRoots()
    {
        cPath p;
        p.setProjectsRoot(mkdir(QStringLiteral("Проекты")));
        p.setArchiveProjectsRoot(mkdir(QStringLiteral("Архив")));
        p.setApplications(mkdir(QStringLiteral("Applications")));
    }
    // Runs the settings dialog; drive is called once the window is shown.
    static int runOptions(int tab, std::function<void(Quenta::frmOptions *)> drive)
    {
        // run() blocks until the window closes, so the driver has to be queued first; the zero
        // timer fires once the dialog's event loop is running. A driver must close the window
        // itself, or run() does not return.
        QTimer::singleShot(0, [drive] {
            Quenta::frmOptions *w = Quenta::frmOptions::current();
            // ASSERT_NE leaves just this lambda, not the test, so the driver is skipped when there
            // is no window.
            ASSERT_NE(w, nullptr);
            drive(w);
        });
        // The result is 1 after OK and -1 after closing without it.
        return Quenta::frmOptions::run({{QStringLiteral("Tab"), tab}, {QStringLiteral("Modal"), 1}})
            .value(QStringLiteral("Result"))
            .toInt();
    }

    QString app, base;
};

TEST_F(Windows, SettingsOkWritesWhatTheSettingsModelWrites)
{
    setRoots();
    const QString prj = cPath().ProjectsRoot(), arc = cPath().ArchiveProjectsRoot(), apps = cPath().Applications();
    // The file is started again with just the roots, so its first keys come in the same order as
    // in the comparison file built after the dialog.
    QFile::remove(iniNative());
    cPath p;
    p.setProjectsRoot(prj);
    p.setArchiveProjectsRoot(arc);
    p.setApplications(apps);
    const QString browsed = mkdir(QStringLiteral("Other"));
    // The folder browser is answered from the script and does not open. Its folder is called
    // "Other", unlike the archive root's name, so the dialog must append "Архив" to it.
    TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"),
                                  {{QStringLiteral("Cancel"), false},
                                   {QStringLiteral("Path"), browsed},
                                   {QStringLiteral("NodeName"), QStringLiteral("Other")}});
    // The archiver window is scripted as cancelled, so pressing its button must add nothing to the
    // settings file.
    TestEnv::boxes().answerDialog(QStringLiteral("frmArcProp"), {{QStringLiteral("Result"), -1}});

    const int result = runOptions(1, [&](Quenta::frmOptions *w) {
        w->txtFolderName(0)->setText(QStringLiteral("Мои проекты"));
        // Changing the name box rewrites the last component of the path at once, before any OK.
        EXPECT_EQ(w->txtPath(0)->Text(), base + QStringLiteral("\\Мои проекты"));
        w->cmdBrowsePrj(1)->click();
        EXPECT_EQ(w->txtPath(1)->Text(), browsed + QStringLiteral("\\Архив"));
        w->cmdAdd()->click();
        w->txtNameCommand()->setText(QStringLiteral("Редактор"));
        // The key is passed by reference so that a handler can change it, which is why it needs a
        // variable and not a plain 13.
        int enter = 13;
        emit w->txtNameCommand()->KeyDown(enter, 0);
        // Setting the quoted text triggers the box's change handling: the quotes vanish from the
        // box itself, and the first row of the list takes the new command in the same step.
        w->txtCommand()->setText(QStringLiteral("\"C:\\bin\\edit\""));
        EXPECT_EQ(w->txtCommand()->Text(), QStringLiteral("C:\\bin\\edit"));
        EXPECT_EQ(w->ListView1()->ListItems().Item(1)->SubItems(1), QStringLiteral("C:\\bin\\edit"));
        w->optWeb(2)->click();
        w->txtBrowserPath()->setText(QStringLiteral("C:\\bin\\links"));
        w->tbFlat()->click();
        w->Text1()->setText(QStringLiteral("3.5"));
        // The box starts checked, so one click turns the folder size calculation off.
        w->chkFolderSize()->click();
        w->cmdArcProp()->click();
        w->cmdOk()->click();
    });
    EXPECT_EQ(result, 1);
    const QByteArray written = iniBytes();

    QFile::remove(iniNative());
    // The same cPath object goes on writing after its file was removed, so this builds a new file
    // with the changed roots.
    p.setProjectsRoot(base + QStringLiteral("\\Мои проекты"));
    p.setArchiveProjectsRoot(browsed + QStringLiteral("\\Архив"));
    p.setApplications(apps);
    cMisc m;
    m.setAutoSave(true);
    m.setCalculateFolderSize(false);
    m.setExtractAllIcon(true);
    m.setFullScreen(true);
    // The text "3.5" is rounded to the even neighbour, 4.
    m.setHistoryLen(4);
    // The settings that were not touched are written too, with the values the window showed:
    // automatic saving, full screen and the AT supply.
    m.setPowerSupplyUnitType(PowerSupplyUnitTypes::AT);
    m.setToolbarStyle(1);
    wOptions o;
    o.setBrowserType(BrowserTypes::brOther);
    o.setOtherBrowserName(QString());
    o.setOtherBrowserPath(QStringLiteral("C:\\bin\\links"));
    o.setWebArcPath(QString());
    cUserCommand c(1);
    c.setCaption(QStringLiteral("Редактор"));
    c.setCommand(QStringLiteral("C:\\bin\\edit"));
    EXPECT_EQ(written, iniBytes());
    // The move box was left alone, so OK creates the renamed projects folder and does not move the
    // old one.
    EXPECT_TRUE(QFileInfo(WinPath::toNative(base + QStringLiteral("\\Мои проекты"))).isDir());
}

// A user who once chose another browser can come back to the shell's own: it is a current one.
TEST_F(Windows, TheBuiltInBrowserCanBeChosenAgainAfterAnotherOne)
{
    setRoots();
    wOptions o;
    // Stores the other browser before the window opens, so that the window has to start from
    // option 2 and still leave option 0 enabled.
    o.setBrowserType(BrowserTypes::brOther);
    o.setOtherBrowserPath(QStringLiteral("C:\\bin\\links"));
    const int result = runOptions(3, [&](Quenta::frmOptions *w) {
        EXPECT_TRUE(w->optWeb(2)->Value());
        EXPECT_TRUE(w->optWeb(0)->isEnabled());
        w->optWeb(0)->click();
        EXPECT_TRUE(w->optWeb(0)->Value());
        w->cmdOk()->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(wOptions().BrowserType(), BrowserTypes::brInternal);
}

TEST_F(Windows, SettingsCloseWritesNothing)
{
    setRoots();
    // The bytes are taken before the window opens; after closing they must be equal, so not even a
    // rewrite in another order passes.
    const QByteArray before = iniBytes();
    const int result = runOptions(0, [&](Quenta::frmOptions *w) {
        w->txtFolderName(0)->setText(QStringLiteral("Другие"));
        // Checking the move box together with a new name would move the projects folder on OK. The
        // last check of the test shows that closing leaves the folder where it was.
        w->chkMove(0)->click();
        w->Check1()->click();
        w->optMail(2)->click();
        w->cmdCancel()->click();
    });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(iniBytes(), before);
    EXPECT_TRUE(QFileInfo(WinPath::toNative(win(QStringLiteral("Проекты")))).isDir());
}

TEST_F(Windows, ArchiverSettingsWriteOnOkOnly)
{
    // Puts a program named rar into the application folder, so that the second run can find it
    // there.
    TestEnv::writeFile(QStringLiteral("app/rar"), "#!");
    // Works like runOptions for the archiver window: the driver is queued first and run() returns
    // when the driver has closed the window. This test stores no roots, so the settings file can
    // be expected not to exist at all after a cancel.
    auto run = [](std::function<void(Quenta::frmArcProp *)> drive) {
        QTimer::singleShot(0, [drive] { drive(Quenta::frmArcProp::current()); });
        return Quenta::frmArcProp::run({}).value(QStringLiteral("Result")).toInt();
    };
    EXPECT_EQ(run([](Quenta::frmArcProp *w) {
                  // A fixed dialog: no close, maximise or minimise box.
                  const Qt::WindowFlags flags = w->windowFlags();
                  // The mask joins the three button flags, so the check fails if even one of them
                  // is set.
                  EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint
                                        | Qt::WindowMinimizeButtonHint));
                  // With a visual style the tabs and every tab's buttons are drawn themed.
                  const MakeGlimra &g = MakeGlimra::instance();
                  EXPECT_TRUE(g.isRegistered(w->SSTab1()));
                  for (int i = 0; i < 4; ++i)
                      for (QWidget *b : {static_cast<QWidget *>(w->tab(i).cmdWinRar), static_cast<QWidget *>(w->tab(i).cmdDefault),
                                         static_cast<QWidget *>(w->tab(i).BrowswePack), static_cast<QWidget *>(w->tab(i).BrowseUnpack)})
                          EXPECT_TRUE(g.isRegistered(b)) << i << ' ' << b->objectName().toStdString();
                  // Takes the defaults on the last tab and then cancels. The missing settings file
                  // afterwards shows that the change stayed in the window.
                  w->tab(3).cmdDefault->click();
                  w->Command1()->click();
              }),
              -1);
    EXPECT_FALSE(QFileInfo::exists(iniNative()));
    EXPECT_EQ(run([](Quenta::frmArcProp *w) {
                  EXPECT_EQ(w->tab(1).txtPackPath->Text(), QStringLiteral("rar"));  // in the program folder
                  // No WinRAR is registered in the fresh registry, so its button is not shown.
                  EXPECT_FALSE(w->tab(0).cmdWinRar->isVisible());
                  w->tab(3).cmdDefault->click();
                  EXPECT_EQ(w->tab(3).txtSFXKey->Text(), QString());
                  // Changes values on three different tabs before one OK, so the test also shows
                  // that OK stores tabs other than the one in front.
                  w->tab(0).txtPackDelim->setText(QStringLiteral(";"));
                  w->tab(2).txtPackPath->setText(QStringLiteral("C:\\tools\\arj.exe"));
                  w->cmdOK()->click();
              }),
              1);
    // Reads the values back through a new cArcInfo. Tabs 0 to 3 answer to zip, rar, arj and cab in
    // this order, and setArcType has to be called before each group of reads.
    cArcInfo a;
    a.setAppPath(app);
    a.setArcType(Archive::zip);
    EXPECT_EQ(a.ListDelimPack(), QStringLiteral(";"));
    a.setArcType(Archive::rar);
    // The window showed the bare name "rar", while the settings model gives the full path in the
    // application folder.
    EXPECT_EQ(a.packPath(), app + QStringLiteral("\\rar"));
    a.setArcType(Archive::arj);
    EXPECT_EQ(a.packPath(), QStringLiteral("C:\\tools\\arj.exe"));
    a.setArcType(Archive::cab);
    EXPECT_EQ(a.sfxKey(), QString());
    EXPECT_EQ(a.delKey(), QString());
    EXPECT_EQ(a.UnpackKeysFullPath(), QStringLiteral("-x"));
}

// Adds a small project tree to the Windows fixture: Дом with the subfolder Крыша, a comments file
// and a link to the related project, and Сад beside it. The tests depend on these names and on the
// number of children, so a new folder here changes their counts.
class Browser : public Windows {
protected:
    void SetUp() override
    {
        // The base class has to run first, since mkdir and the settings need the folders it
        // creates.
        Windows::SetUp();
        root = mkdir(QStringLiteral("Проекты"));
        mkdir(QStringLiteral("Проекты\\Дом\\Крыша"));
        mkdir(QStringLiteral("Проекты\\Сад"));
        TestEnv::writeFile(QStringLiteral("disk/Проекты/Дом/dirinfo"), "Comments\r\n");
        cPath().setProjectsRoot(root);
        cPath().setArchiveProjectsRoot(mkdir(QStringLiteral("Архив")));
        Relatives r;
        r.setAppPath(app);
        // Read is the call that names the project folder; AddItem and Save take no path. It
        // therefore has to come first, or the link would not belong to Дом.
        r.Read(root + QStringLiteral("\\Дом"));
        r.AddItem({QStringLiteral("Сосед"), QStringLiteral("Сад")});
        r.Save();
    }
    // Queues the driver and then blocks in the browser, like runOptions. The driver gets the
    // window after activate() has run, so it sees the tree and boxes as activation leaves them. It
    // must end with OK or Cancel, or the call does not return.
    QVariantMap runBrowser(const QVariantMap &args, std::function<void(Quenta::frmBrowse *)> drive)
    {
        QTimer::singleShot(0, [drive] {
            Quenta::frmBrowse *w = Quenta::frmBrowse::current();
            ASSERT_NE(w, nullptr);
            w->activate();
            drive(w);
        });
        return Quenta::frmBrowse::run(args);
    }
    static Forms::Node *child(Forms::Node *n, const QString &text)
    {
        for (Forms::Node *c : n->children())
            if (c->Text() == text)
                return c;
        return nullptr;
    }
    QString root;
};

TEST_F(Browser, ProjectTreeOpensDownToThePathAndHandsItBack)
{
    // With a root given, the path starts at the root folder's own name, not at a drive; the path
    // box shows the same short form and the answer returns it.
    const QVariantMap answer = runBrowser(
        {{QStringLiteral("Root"), root}, {QStringLiteral("Path"), QStringLiteral("Проекты\\Дом")},
         {QStringLiteral("AppPath"), app}, {QStringLiteral("Title"), QStringLiteral("Выбор")}},
        [&](Quenta::frmBrowse *w) {
            Forms::Node *sel = w->TreeView1()->SelectedItem();
            ASSERT_NE(sel, nullptr);
            EXPECT_EQ(sel->Text(), QStringLiteral("Дом"));
            EXPECT_EQ(w->txtPath()->Text(), QStringLiteral("Проекты\\Дом"));
            // The file holds "Comments" and a line end; the box shows the text without that final
            // line end.
            EXPECT_EQ(w->txtDirinfo()->Text(), QStringLiteral("Comments"));
            EXPECT_EQ(w->lblComments()->Caption(), QStringLiteral("О проекте:"));
            // Children: the sub-folder, then the relative-project link.
            ASSERT_EQ(sel->Children(), 2);
            EXPECT_EQ(sel->children()[0]->Text(), QStringLiteral("Крыша"));
            EXPECT_EQ(sel->children()[1]->Image(), QStringLiteral("Relative"));
            EXPECT_TRUE(w->Toolbar1()->Buttons().Item(QStringLiteral("Work"))->Visible()
                        || !w->Toolbar1()->isVisible());
            // Selecting from code and handling the click are separate steps, so the test does
            // both, as a user's click would.
            w->TreeView1()->setSelectedItem(sel->children()[1]);
            w->TreeView1_NodeClick(sel->children()[1]);
            // The link is shown below Дом, but its path is that of the project it points to, not a
            // path through Дом.
            EXPECT_EQ(w->txtPath()->Text(), QStringLiteral("Проекты\\Сад"));
            // A double click on a link selects the real project node elsewhere in the tree. The
            // node name handed back is therefore Сад and not the link's own label, Сосед.
            w->TreeView1_DblClick();  // goes to the related project
            EXPECT_EQ(w->TreeView1()->SelectedItem()->Text(), QStringLiteral("Сад"));
            w->TreeView1_NodeClick(w->TreeView1()->SelectedItem());
            w->cmdOK()->click();
        });
    EXPECT_FALSE(answer.value(QStringLiteral("Cancel")).toBool());
    EXPECT_EQ(answer.value(QStringLiteral("Path")).toString(), QStringLiteral("Проекты\\Сад"));
    EXPECT_EQ(answer.value(QStringLiteral("NodeName")).toString(), QStringLiteral("Сад"));
}

TEST_F(Browser, WholeComputerTreeFindsAFullPath)
{
    const QString target = win(QStringLiteral("Проекты\\Дом\\Крыша"));
    // With no root in the arguments the tree covers the whole computer, and the path is a full
    // one.
    const QVariantMap answer = runBrowser({{QStringLiteral("Path"), target}, {QStringLiteral("AppPath"), app}},
                                          [&](Quenta::frmBrowse *w) {
                                              EXPECT_EQ(w->txtPath()->Text(), target);
                                              EXPECT_EQ(w->lblComments()->Caption(), QStringLiteral("Комментарии:"));
                                              // Sizable with a maximise box and no minimise box;
                                              // both toolbars in the themed drawing.
                                              const Qt::WindowFlags flags = w->windowFlags();
                                              // A sizable window needs its minimum and maximum
                                              // size to differ; the fixed dialogs in this file are
                                              // checked for the opposite.
                                              EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
                                              EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
                                              EXPECT_NE(w->minimumSize(), w->maximumSize());
                                              EXPECT_TRUE(MakeGlimra::instance().isRegistered(w->Toolbar1()));
                                              EXPECT_TRUE(MakeGlimra::instance().isRegistered(w->Toolbar2()));
                                              w->cmdCancel()->click();
                                          });
    EXPECT_TRUE(answer.value(QStringLiteral("Cancel")).toBool());
    // After a cancel the answer carries no path, but it still names the selected node. A caller
    // has to look at Cancel and not at the presence of a node name.
    EXPECT_FALSE(answer.contains(QStringLiteral("Path")));
    EXPECT_EQ(answer.value(QStringLiteral("NodeName")).toString(), QStringLiteral("Крыша"));
}

TEST_F(Browser, FolderOperationsAndCommentsReachTheDiskAndTheMailLibrary)
{
    QStringList deleted;
    RootMoveHandlers h;
    // Records the folder key, whether it belongs to the archive, and whether the deletion is
    // permanent. The list is captured by reference, which holds because the browser closes before
    // the test ends.
    h.mailFolderDeleted = [&](const QString &key, bool arc, int permanent) {
        deleted << QStringLiteral("%1 %2 %3").arg(key).arg(arc).arg(permanent);
    };
    setRootMoveHandlers(h);
    // The name typed into the input box is queued before the window opens, because creating the
    // folder asks for it.
    TestEnv::boxes().answerInput(QStringLiteral("Новая"), QStringLiteral("Введите имя папки"));
    runBrowser({{QStringLiteral("Root"), root}, {QStringLiteral("Path"), QStringLiteral("Проекты\\Сад")},
                {QStringLiteral("AppPath"), app}},
               [&](Quenta::frmBrowse *w) {
                   w->CreateFolderInSelected();
                   // The new folder becomes the selected node, and the comment and the deletion
                   // that follow both act on the selection.
                   Forms::Node *made = w->TreeView1()->SelectedItem();
                   ASSERT_EQ(made->Text(), QStringLiteral("Новая"));
                   EXPECT_TRUE(made->Tag().toString().isEmpty());
                   EXPECT_TRUE(QFileInfo(WinPath::toNative(win(QStringLiteral("Проекты\\Сад\\Новая")))).isDir());
                   // Setting the text does not write it here; saveComments is called to put the
                   // dirinfo file into the new folder.
                   w->txtDirinfo()->setText(QStringLiteral("Заметка"));
                   w->saveComments();
                   EXPECT_TRUE(QFileInfo::exists(WinPath::toNative(win(QStringLiteral("Проекты\\Сад\\Новая\\dirinfo")))));
                   // The argument 1 reaches the mail library as the permanent flag. The folder
                   // goes although it holds the comments file just written.
                   w->DeleteSelectedNode(1);
                   EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(win(QStringLiteral("Проекты\\Сад\\Новая")))));
                   w->cmdCancel()->click();
               });
    // The key begins with the root's name and not with a drive. The 0 says that the folder is not
    // in the archive, the 1 that the deletion is permanent.
    EXPECT_EQ(deleted, QStringList{QStringLiteral("Проекты\\Сад\\Новая 0 1")});
}

// The comments box holds several lines: a comments file of two lines shows both, a line the
// user adds with Enter is kept, and leaving the box writes all of them, each ended by CR LF.
TEST_F(Browser, CommentsOfSeveralLinesAreShownAndWrittenBack)
{
    TestEnv::writeFile(QStringLiteral("disk/Проекты/Сад/dirinfo"), "Grapes\r\nApples\r\n");
    runBrowser({{QStringLiteral("Root"), root}, {QStringLiteral("Path"), QStringLiteral("Проекты\\Сад")},
                {QStringLiteral("AppPath"), app}},
               [&](Quenta::frmBrowse *w) {
                   ASSERT_EQ(w->TreeView1()->SelectedItem()->Text(), QStringLiteral("Сад"));
                   // The box separates lines with a plain line feed, while the file uses CR LF, so
                   // both loading and saving have to convert.
                   EXPECT_EQ(w->txtDirinfo()->Text(), QStringLiteral("Grapes\nApples"));
                   QWidget *box = w->txtDirinfo();
                   // Mouse events of a scrolling text box go to its viewport, so the click must be
                   // sent there and not to the outer widget.
                   if (auto *area = qobject_cast<QAbstractScrollArea *>(box))
                       box = area->viewport();
                   UserInput::click(box, QPoint(box->width() - 2, box->height() - 2));
                   // Ctrl+End puts the cursor after the last character wherever the click landed,
                   // so the new line goes to the end.
                   UserInput::key(Qt::Key_End, Qt::ControlModifier);
                   UserInput::key(Qt::Key_Return);
                   UserInput::type(QStringLiteral("Pears"));
                   // The click moves the focus to the path box, and leaving the comments box is
                   // what writes the file. There is no call to saveComments in this test.
                   UserInput::click(w->txtPath(), QPoint(5, 5));
                   EXPECT_EQ(TestEnv::readFile(WinPath::toNative(win(QStringLiteral("Проекты\\Сад\\dirinfo")))),
                             QByteArray("Grapes\r\nApples\r\nPears\r\n"));
                   w->cmdCancel()->click();
               });
}

TEST_F(Browser, FilterButtonsStartFromTheCallersFilterAndComeBackOnOk)
{
    // The template has a blank on both sides, so the test can tell where the text is kept as given
    // and where it is trimmed.
    QVariantMap filter{{QStringLiteral("ShowFiles"), true}, {QStringLiteral("Template"), QStringLiteral(" *.doc ")}};
    const QVariantMap answer = runBrowser(
        {{QStringLiteral("Root"), root}, {QStringLiteral("AppPath"), app}, {QStringLiteral("ShowPanelFiltr"), true},
         {QStringLiteral("tbFiltr"), filter}},
        [&](Quenta::frmBrowse *w) {
            EXPECT_EQ(w->Toolbar1()->Buttons().Item(QStringLiteral("File"))->Value(), 1);
            EXPECT_FALSE(w->Toolbar1()->Buttons().Item(QStringLiteral("UseTemplSubfld"))->Visible());
            w->txtTemplate()->setText(QStringLiteral("*.txt"));
            // Pressing ApplyFiltr here puts the caller's template back in place of the typed
            // "*.txt", with its blanks.
            w->filterButtonClick(QStringLiteral("ApplyFiltr"));
            EXPECT_EQ(w->txtTemplate()->Text(), QStringLiteral(" *.doc "));
            // The caller's filter did not mention hidden files, so this press switches them on and
            // the answer has to carry the new value.
            w->filterButtonClick(QStringLiteral("ShowHidden"));
            w->txtTemplate()->setText(QStringLiteral(" *.txt"));
            w->ok();
        });
    const QVariantMap f = answer.value(QStringLiteral("tbFiltr")).toMap();
    EXPECT_TRUE(f.value(QStringLiteral("ShowFiles")).toBool());
    EXPECT_TRUE(f.value(QStringLiteral("ShowHidden")).toBool());
    // The template typed last, " *.txt", comes back trimmed; the blank in front of it is gone.
    EXPECT_EQ(f.value(QStringLiteral("Template")).toString(), QStringLiteral("*.txt"));
}

} // namespace

namespace {

using namespace QuentaTestSupport;

TEST_F(Browser, ListingShowsDisplayNamesAndFilesWithTheirIconKeys)
{
    // Stands in for the stored display names of the folder Сад. The key is the folder's path in
    // upper case, so the lookup must fold the case the same way.
    Disk disk;
    disk.saved[(root + QStringLiteral("\\Сад")).toUpper()] = {
        QuentaNameEntry{QStringLiteral("Grusha"), {}, QStringLiteral("Груша?"), {}, 1, 1, false},
        QuentaNameEntry{QStringLiteral("plan"), QStringLiteral("txt"), QStringLiteral("План:"), QStringLiteral("txt"), 0, 1, false}};
    // Each table made by the factory works on the same disk object, captured by reference. The
    // factory is therefore reset at the end of the test, before that object goes out of scope.
    setNameTableFactory([&disk] { return std::make_unique<MemoryTable>(disk); });
    mkdir(QStringLiteral("Проекты\\Сад\\Grusha"));
    mkdir(QStringLiteral("Проекты\\Сад\\.secret"));
    TestEnv::writeFile(QStringLiteral("disk/Проекты/Сад/plan.txt"), "p");
    TestEnv::writeFile(QStringLiteral("disk/Проекты/Сад/b.txt"), "b");
    TestEnv::writeFile(QStringLiteral("disk/Проекты/Сад/.c.txt"), "c");
    TestEnv::writeFile(QStringLiteral("disk/Проекты/Сад/tool"), "t");
    runBrowser({{QStringLiteral("Root"), root}, {QStringLiteral("Path"), QStringLiteral("Проекты\\Сад")},
                {QStringLiteral("AppPath"), app}, {QStringLiteral("ShowFiles"), true}},
               [&](Quenta::frmBrowse *w) {
                   Forms::Node *sad = w->TreeView1()->SelectedItem();
                   ASSERT_EQ(sad->Text(), QStringLiteral("Сад"));
                   QStringList shown, images, tags;
                   for (Forms::Node *c : sad->children()) {
                       shown << c->Text();
                       images << c->Image();
                       tags << c->Tag().toString();
                   }
                   // The hidden folder is left out; hidden files are listed with the hidden mark.
                   EXPECT_EQ(shown, (QStringList{QStringLiteral("Груша?"), QStringLiteral(".c.txt"), QStringLiteral("b.txt"),
                                                 QStringLiteral("План:.txt"), QStringLiteral("tool")}));
                   // The tag keeps the name on the disk while the text shows the display name.
                   // Paths are built from the former, since a name like "Груша?" exists just for
                   // display.
                   EXPECT_EQ(tags[0], QStringLiteral("Grusha"));
                   EXPECT_EQ(tags[3], QStringLiteral("plan.txt"));
                   EXPECT_EQ(images[1].endsWith(QStringLiteral("?h")), true);
                   EXPECT_EQ(images[2], images[3]);  // two text files share one icon
                   // The icon key of a file without an extension may be its own name or the
                   // general "File", and either is accepted.
                   EXPECT_TRUE(images[4] == QStringLiteral("tool") || images[4] == QStringLiteral("File"));
                   // A file node hands back its path; the path of a display-named folder uses the disk name.
                   w->TreeView1()->setSelectedItem(sad->children()[2]);
                   w->TreeView1_NodeClick(sad->children()[2]);
                   EXPECT_EQ(w->txtPath()->Text(), QStringLiteral("Проекты\\Сад\\b.txt"));
                   EXPECT_TRUE(w->cmdOK()->isEnabled());
                   EXPECT_EQ(w->GetNodePath(sad->children()[0]), root + QStringLiteral("\\Сад\\Grusha"));
                   w->cmdCancel()->click();
               });
    // The captured disk dies with this test, so the factory must not stay installed.
    setNameTableFactory({});
}

TEST_F(Browser, WholeComputerFilterShowsTheTemplateButtonNotTheProjectOnes)
{
    // With no root given the project buttons are hidden and the button for templates in subfolders
    // is shown, the reverse of the filter test on a projects root.
    runBrowser({{QStringLiteral("AppPath"), app}, {QStringLiteral("ShowPanelFiltr"), true}}, [&](Quenta::frmBrowse *w) {
        Forms::ButtonCollection &b = w->Toolbar1()->Buttons();
        EXPECT_FALSE(b.Item(QStringLiteral("Work"))->Visible());
        EXPECT_FALSE(b.Item(QStringLiteral("Package"))->Visible());
        EXPECT_TRUE(b.Item(QStringLiteral("UseTemplSubfld"))->Visible());
        EXPECT_EQ(w->txtTemplate()->Text(), QString());  // the caller passed no filter
        EXPECT_GT(w->TreeView1()->Nodes().Count(), 0);    // the drives
        w->cmdCancel()->click();
    });
}

} // namespace

namespace {

// Answers the named windows with the windows registered for them, every other box from the script.
class RegisteredWindows : public Boxes::BoxProvider {
public:
    int msgBox(const QString &p, int s, const QString &t) override { return TestEnv::boxes().msgBox(p, s, t); }
    QString inputBox(const QString &p, const QString &t, const QString &d) override
    {
        return TestEnv::boxes().inputBox(p, t, d);
    }
    Boxes::FileDialogAnswer fileDialog(const Boxes::FileDialogRequest &r) override
    {
        return TestEnv::boxes().fileDialog(r);
    }
    QVariantMap dialog(const QString &name, const QVariantMap &args) override
    {
        // A name that nobody registered gives an empty answer and not a crash, so a test that
        // forgets the registration sees no window and no result.
        auto f = Boxes::registeredDialog(name);
        return f ? f(args) : QVariantMap{};
    }
};

TEST_F(Windows, ChangeDlgOpensTheRegisteredSettingsWindow)
{
    setRoots();
    // The registration has to come before ChangeDlg, since the provider below looks windows up by
    // name.
    registerQuentaDialogs();
    // setProvider hands back the provider that was active. It is kept so that the scripted boxes
    // can be put back before the next test.
    auto previous = Boxes::setProvider(std::make_unique<RegisteredWindows>());
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Файл справки не найден!"));
    QTimer::singleShot(0, [] {
        Quenta::frmOptions *w = Quenta::frmOptions::current();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->SSTab1()->Tab(), 2);
        // The handler sets the key to 0 to mark it as used, so the variable shows whether F1 was
        // taken. The one queued answer is for the help message of this press.
        int f1 = 112;
        emit w->KeyDown(f1, 0);
        EXPECT_EQ(f1, 0);
        int shiftF1 = 112;
        emit w->KeyDown(shiftF1, 1);  // with Shift: nothing
        w->Check2()->click();
        w->cmdOk()->click();
    });
    // Blocks until the queued driver presses OK. The 2 is the tab to open, which the driver
    // checks, and the window's result comes back as the return value.
    const qint32 result = cOptions().ChangeDlg(2, cOptions::vbModal);
    Boxes::setProvider(std::move(previous));
    EXPECT_EQ(result, 1);
    // Check2 starts checked; the single click turned automatic saving off and OK stored it.
    EXPECT_FALSE(cMisc().AutoSave());
}

} // namespace

namespace {

TEST_F(Browser, ShiftEnterNeedsAnEnabledOk)
{
    const QVariantMap answer = runBrowser(
        {{QStringLiteral("Root"), root}, {QStringLiteral("AppPath"), app}}, [&](Quenta::frmBrowse *w) {
            w->txtPath()->setText(QString());
            // Shift+Enter must respect the state of the OK button, so with the button disabled the
            // window has to stay open.
            w->cmdOK()->setEnabled(false);
            int enter = 13;
            emit w->KeyDown(enter, 1);
            EXPECT_TRUE(w->isVisible());
            // Clicking a node fills the path and enables OK again, so the same key now closes the
            // window.
            w->TreeView1_NodeClick(w->TreeView1()->SelectedItem());
            EXPECT_TRUE(w->cmdOK()->isEnabled());
            // The key variable is set again because a handler may have changed it during the first
            // press.
            enter = 13;
            emit w->KeyDown(enter, 1);
            EXPECT_FALSE(w->isVisible());
        });
    EXPECT_FALSE(answer.value(QStringLiteral("Cancel")).toBool());
    // No path was passed, so the selection starts at the root and the answer is the root's name
    // alone.
    EXPECT_EQ(answer.value(QStringLiteral("Path")).toString(), QStringLiteral("Проекты"));
}

} // namespace

namespace {

// The mail frame of the " Web" tab: with no system mail client option 2 says so in its tip;
// "..." picks a program that becomes the system's mail client, named by option 2 with its icon;
// the suite's own client shows its program's icon.
TEST_F(Windows, TheMailFrameChoosesTheSystemsMailClientAndShowsTheChosenOnesIcon)
{
    setRoots();
    // With the suite's mail program in the application folder option 1 is available, and the frame
    // starts with that client's icon.
    TestEnv::writeFile(QStringLiteral("app/Email"), "#!/bin/sh\n");
    const QString mailer = TestEnv::writeFile(QStringLiteral("bin/почтарь"), "#!/bin/sh\n");
    // The chosen file is given the right to be executed, as an installed mail program would have.
    QFile::setPermissions(mailer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Registry::setString(Registry::HKEY_CLASSES_ROOT, QStringLiteral("mailto\\shell\\open\\command"), QString(), QString());
    Boxes::FileDialogAnswer picked;
    picked.cancelled = false;
    picked.fileName = WinPath::fromNative(mailer);
    // The file dialog is scripted before the window opens; the second argument is expected in the
    // dialog's title.
    TestEnv::boxes().answerFile(picked, QStringLiteral("Выбор почтового клиента"));
    runOptions(3, [](Quenta::frmOptions *w) {
        Forms::OptionButton *system = w->optMail(2);
        EXPECT_EQ(system->ToolTipText(), QStringLiteral("Клиент по умолчанию не определён"));
        // The picture has no accessor on the window, so it is found by its object name. Renaming
        // the widget would break this lookup without a compile error.
        auto *picture = w->findChild<QLabel *>(QStringLiteral("picMail"));
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->pixmap().isNull());  // the suite's own client, chosen
        // The mail settings button has no caption: its picture says what it is.
        EXPECT_TRUE(w->cmdEmailOpt()->text().isEmpty());
        EXPECT_FALSE(w->cmdEmailOpt()->icon().isNull());
        UserInput::press(system);
        EXPECT_TRUE(picture->pixmap().isNull());   // no system client yet
        auto *change = w->findChild<QPushButton *>(QStringLiteral("cmdChangeDefMail"));
        ASSERT_NE(change, nullptr);
        EXPECT_EQ(change->toolTip(), QStringLiteral("Выбрать системный почтовый клиент по умолчанию"));
        // The press opens the scripted dialog, and caption, tool tip and picture then change
        // together. The name shown is that of the chosen file.
        UserInput::press(change);
        EXPECT_EQ(system->Caption(), QStringLiteral("почтарь"));
        EXPECT_EQ(system->ToolTipText(), QStringLiteral("почтарь"));
        EXPECT_FALSE(picture->pixmap().isNull());
        w->cmdCancel()->click();
    });
    QString command, icon, name;
    qint32 index = 0;
    // The window was closed with Cancel, yet the chosen client is the system's default. The choice
    // is stored when it is made and does not wait for OK.
    ASSERT_TRUE(QuentaSettings::GetDefaultMailClient(command, icon, index, name));
    // The command must begin with the program in quotes and in its native path form, although the
    // dialog answer held the Windows form.
    EXPECT_TRUE(command.startsWith(u'"' + mailer + u'"')) << command.toStdString();
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

} // namespace

namespace {

// The web tab shows the default web picture for the shell's browser and Internet Explorer, and
// the other browser's picture (none for a path that names no file) for "Другое".
TEST_F(Windows, TheWebTabShowsTheDefaultWebPictureForTheBuiltInBrowsers)
{
    setRoots();
    runOptions(3, [](Quenta::frmOptions *w) {
        auto *picture = w->findChild<QLabel *>(QStringLiteral("picWeb"));
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->pixmap().isNull());  // the shell's own browser, stored
        // No path for another browser is stored in this test, so the picture is cleared; going on
        // to option 1 has to bring the default picture back.
        UserInput::press(w->optWeb(2));
        EXPECT_TRUE(picture->pixmap().isNull());
        UserInput::press(w->optWeb(1));
        EXPECT_FALSE(picture->pixmap().isNull());
        w->cmdCancel()->click();
    });
}

} // namespace

namespace {

// The user commands' list shows each program's icon and fits its names; Down and Delete leave
// the focus on the list.
TEST_F(Windows, TheUserCommandsShowTheirIconsAndKeepTheFocusOnTheList)
{
    setRoots();
    const QString program = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("bin/редактор"), "#!/bin/sh\n"));
    const QString longName = QStringLiteral("Редактор текстов с очень длинным названием команды");
    // Commands are numbered from 1, and the list is filled from the settings when the window
    // opens, so both must be stored first.
    cUserCommand first = cOptions().UserCommands(1);
    first.setCaption(longName);
    first.setCommand(program);
    cUserCommand second = cOptions().UserCommands(2);
    second.setCaption(QStringLiteral("Нет такой"));
    second.setCommand(QStringLiteral("C:\\нет\\такой.exe"));
    runOptions(1, [&](Quenta::frmOptions *w) {
        Forms::ListView *list = w->ListView1();
        ASSERT_EQ(list->ListItems().Count(), 2);
        // The icon's key in the image list is the command's path, so two commands for one program
        // would share a picture. A command whose file is missing has no key.
        EXPECT_EQ(list->ListItems().Item(1)->SmallIcon(), program);
        // The pointer is tested before its use, so a missing image list fails the check and does
        // not crash the test.
        EXPECT_TRUE(w->ImageList1 && w->ImageList1->Exists(program));
        EXPECT_TRUE(list->ListItems().Item(2)->SmallIcon().isEmpty());
        // The caption is longer than the others so that a column of the usual width could cut it;
        // the width is measured in the list's own font.
        EXPECT_GE(list->ColumnWidthPixels(0), list->fontMetrics().horizontalAdvance(longName));
        // The first command is selected when the window opens, so Down moves it to the second row.
        // Its icon key has to travel with it.
        UserInput::press(w->cmdDown());
        // The keyboard focus belongs to the view inside the list control, so the check asks that
        // view and not the control around it.
        EXPECT_TRUE(list->currentView()->hasFocus());
        EXPECT_EQ(list->ListItems().Item(2)->SmallIcon(), program);
        UserInput::press(w->cmdDel());
        EXPECT_TRUE(list->currentView()->hasFocus());
        w->cmdCancel()->click();
    });
}

} // namespace

namespace {

// The path row reads left to right: "Путь:", the folder buttons, the path box, none over another.
TEST_F(Browser, ThePathRowsLabelButtonsAndBoxStandSideBySide)
{
    runBrowser({{QStringLiteral("AppPath"), app}, {QStringLiteral("Root"), root}}, [&](Quenta::frmBrowse *w) {
        // Pending layout and show events have to be handled before positions are read, or the
        // geometry could still be that of an unfinished layout.
        QApplication::processEvents();
        auto *label = w->findChild<QLabel *>(QStringLiteral("Label1"));
        auto *path = w->findChild<QLineEdit *>(QStringLiteral("txtPath"));
        ASSERT_NE(label, nullptr);
        ASSERT_NE(path, nullptr);
        QWidget *buttons = w->Toolbar2();
        ASSERT_TRUE(buttons->isVisible());
        EXPECT_GT(buttons->geometry().left(), label->geometry().right());
        // QRect::right() is the last pixel inside the rectangle, so two widgets that just touch
        // have a right edge one less than the next left edge and pass.
        EXPECT_LE(buttons->geometry().right(), path->geometry().left());
        w->cmdCancel()->click();
    });
}

// The filter row spans the comments box: the band as wide as its shown buttons (project
// buttons for a projects root, the template button for the whole computer), the template box
// the rest.
TEST_F(Browser, TheFilterRowGivesTheTemplateBoxWhatTheButtonsLeave)
{
    // The second pass leaves the root out of the arguments, which turns the project tree into the
    // whole computer and changes the set of buttons shown.
    for (const bool projects : {true, false}) {
        QVariantMap args{{QStringLiteral("AppPath"), app}, {QStringLiteral("ShowPanelFiltr"), true}};
        if (projects)
            args.insert(QStringLiteral("Root"), root);
        runBrowser(args, [&](Quenta::frmBrowse *w) {
            QApplication::processEvents();
            Forms::Toolbar *band = w->Toolbar1();
            Forms::TextBox *templ = w->txtTemplate();
            auto *comments = w->txtDirinfo();
            int shown = 0;
            // The collection counts from 1. Hidden buttons are skipped, since they take no room
            // and could have positions outside the band.
            for (int i = 1; i <= band->Buttons().Count(); ++i) {
                Forms::Button *b = band->Buttons().Item(i);
                if (!b->Visible())
                    continue;
                ++shown;
                EXPECT_LE(b->Left() + b->Width(), band->Width() + 15) << b->Key().toStdString();
            }
            // A projects root shows eight buttons and the whole computer five. A button added to
            // the toolbar needs these numbers changed along with it.
            EXPECT_EQ(shown, projects ? 8 : 5);
            // The band has to be exactly as wide as its shown buttons. The tolerance of 15 lets
            // through small rounding differences between stored and drawn sizes.
            EXPECT_NEAR(band->Width(), shown * band->ButtonWidth(), 15);
            EXPECT_NEAR(templ->Left(), comments->Left(), 15);
            // The template box ends 45 units before the band. Together with the checks on both
            // outer edges this fixes its width as the rest of the row.
            EXPECT_NEAR(templ->Left() + templ->Width() + 45, band->Left(), 15);
            EXPECT_NEAR(band->Left() + band->Width(), comments->Left() + comments->Width(), 15) << projects;
            w->cmdCancel()->click();
        });
    }
}

} // namespace

namespace {

// The right button on "Другое" opens the context menu; its "Изменить имя" renames the browser.
TEST_F(Windows, TheOtherBrowserIsRenamedFromItsContextMenu)
{
    setRoots();
    // The new name is queued first, because choosing the menu entry opens the input box at once.
    TestEnv::boxes().answerInput(QStringLiteral("Мой браузер"), QStringLiteral("альтернативного"));
    runOptions(3, [](Quenta::frmOptions *w) {
        Forms::OptionButton *other = w->optWeb(2);
        // The right click is handed over as a function, since an open popup holds the control flow
        // and the helper must be ready to choose in it. The returned text tells what went wrong,
        // so a failure prints its reason.
        const QString why = UserInput::chooseInPopupOpenedBy(
            [other] { UserInput::click(other, QPoint(10, other->height() / 2), Qt::RightButton); },
            {QStringLiteral("Изменить имя")});
        EXPECT_EQ(why, QString());
        EXPECT_EQ(other->Caption(), QStringLiteral("Мой браузер"));
        w->cmdCancel()->click();
    });
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

} // namespace

namespace {

// A program chosen with "Обзор ..." becomes the new command's line and name, and its icon shows
// beside the command box at once; the name taken as by Enter leaves the focus in the command box.
TEST_F(Windows, AProgramChosenByBrowsingShowsItsIconBesideTheCommand)
{
    setRoots();
    const QString program = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("bin/калькулятор"), "#!/bin/sh\n"));
    Boxes::FileDialogAnswer picked;
    picked.cancelled = false;
    picked.fileName = program;
    TestEnv::boxes().answerFile(picked);
    runOptions(1, [&](Quenta::frmOptions *w) {
        auto *icon = w->findChild<QLabel *>(QStringLiteral("Picture1"));
        ASSERT_NE(icon, nullptr);
        // A new command starts without a program, so the picture beside the command box is empty
        // until one is chosen.
        UserInput::press(w->cmdAdd());
        EXPECT_TRUE(icon->pixmap().isNull());
        UserInput::press(w->cmdBrowse());
        EXPECT_EQ(w->txtCommand()->Text(), program);
        // The name is proposed from the program's file name without its folder, and one browse
        // fills both boxes.
        EXPECT_EQ(w->txtNameCommand()->Text(), QStringLiteral("калькулятор"));
        EXPECT_FALSE(icon->pixmap().isNull());
        // Focus can arrive a little after the press, so the check waits for it and does not test
        // it once.
        EXPECT_TRUE(UserInput::waitUntil([&] { return w->txtCommand()->hasFocus(); }));
        w->cmdCancel()->click();
    });
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

} // namespace

namespace {

// Opened on the user menu tab, or going back to it, the command list has the keyboard focus.
TEST_F(Windows, TheUserMenuTabGivesTheFocusToTheCommandList)
{
    setRoots();
    // The list gets one entry whose program does not exist; the focus must go to the list all the
    // same.
    cUserCommand first = cOptions().UserCommands(1);
    first.setCaption(QStringLiteral("Блокнот"));
    first.setCommand(QStringLiteral("C:\\нет\\блокнот.exe"));
    runOptions(1, [](Quenta::frmOptions *w) {
        Forms::ListView *list = w->ListView1();
        // On opening, the focus arrives once the window is active, which may take a few events, so
        // this check waits. After the tab clicks below it is tested directly.
        EXPECT_TRUE(UserInput::waitUntil([&] { return list->currentView()->hasFocus(); }));
        // The tabs are drawn by the themed drawing, so the place to click is asked from it and not
        // from the tab bar's own geometry.
        UserInput::click(w->SSTab1(), MakeGlimra::instance().drawnTabRect(w->SSTab1(), 2).center());
        EXPECT_EQ(w->SSTab1()->Tab(), 2);
        EXPECT_FALSE(list->currentView()->hasFocus());
        UserInput::click(w->SSTab1(), MakeGlimra::instance().drawnTabRect(w->SSTab1(), 1).center());
        EXPECT_EQ(w->SSTab1()->Tab(), 1);
        EXPECT_TRUE(list->currentView()->hasFocus());
        w->cmdCancel()->click();
    });
}

} // namespace

namespace {

// A fixed dialog of 7890 x 4500 twips inside its frame: no minimise, maximise or close
// button, and the user cannot resize it.
TEST_F(Windows, TheSettingsWindowIsAFixedDialogWithNoTitleButtons)
{
    setRoots();
    runOptions(0, [](Quenta::frmOptions *w) {
        const Qt::WindowFlags flags = w->windowFlags();
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        // The size is converted from twips in each direction separately, so the check holds for
        // the resolution in use and not for one fixed number of pixels.
        EXPECT_EQ(w->size(), QSize(Forms::Twips::toPixelsX(7890), Forms::Twips::toPixelsY(4500)));
        w->cmdCancel()->click();
    });
}

} // namespace

namespace {

// Where a button draws its picture: just left of its caption.
QPoint pictureOf(QPushButton *button)
{
    const int text = button->fontMetrics().horizontalAdvance(button->text().trimmed());
    return {(button->width() - text) / 2 - button->iconSize().width() / 2, button->height() / 2};
}

// "Добавить" and "Удалить" of the user menu carry their pictures; a press on the picture adds
// an empty command, and deletes it again.
TEST_F(Windows, TheCommandButtonsPicturesAddAndDelete)
{
    setRoots();
    runOptions(1, [](Quenta::frmOptions *w) {
        // The list starts empty, so the counts 1 and 0 show exactly one command added and the same
        // one removed.
        Forms::ListView *list = w->ListView1();
        ASSERT_EQ(list->ListItems().Count(), 0);
        for (Forms::CommandButton *button : {w->cmdAdd(), w->cmdDel()})
            EXPECT_FALSE(button->icon().isNull()) << button->text().toStdString();
        UserInput::click(w->cmdAdd(), pictureOf(w->cmdAdd()));
        EXPECT_EQ(list->ListItems().Count(), 1);
        UserInput::click(w->cmdDel(), pictureOf(w->cmdDel()));
        EXPECT_EQ(list->ListItems().Count(), 0);
        w->cmdCancel()->click();
    });
}

// "OK", "Закрыть" and "Справка" carry their pictures; a press on the picture is a press of
// the button.
TEST_F(Windows, TheButtonPicturesActAsTheirButtons)
{
    setRoots();
    struct Case {
        const char *name;
        // A pointer to the accessor lets one loop serve three buttons; the button itself can be
        // fetched only once a window exists.
        Forms::CommandButton *(Quenta::frmOptions::*button)() const;
        int result;
    };
    // Help does not close the window, so its result of -1 comes from the Cancel that the driver
    // presses afterwards.
    const Case cases[] = {{"OK", &Quenta::frmOptions::cmdOk, 1},
                          {"Закрыть", &Quenta::frmOptions::cmdCancel, -1},
                          {"Справка", &Quenta::frmOptions::cmdHelp, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bool help = c.button == &Quenta::frmOptions::cmdHelp;
        // The message is queued just for the help button. In the other passes it would stay unused
        // and make the final count of pending answers wrong.
        if (help)
            TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Файл справки не найден!"));
        const int result = runOptions(0, [&](Quenta::frmOptions *w) {
            Forms::CommandButton *button = (w->*c.button)();
            EXPECT_FALSE(button->icon().isNull());
            // The press lands on the picture and not on the caption, so an icon placed as a
            // separate widget over the button would be found out here.
            UserInput::click(button, pictureOf(button));
            if (help) {
                EXPECT_TRUE(w->isVisible());
                w->cmdCancel()->click();
            }
        });
        EXPECT_EQ(result, c.result);
    }
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

} // namespace

namespace {

// A mail client made the system's default while the window is open: the mouse over option 2
// names it in the tool tip; the caption waits for the next click.
TEST_F(Windows, TheMouseOverTheSystemMailOptionLooksTheClientUpAgain)
{
    setRoots();
    const QString mailer = TestEnv::writeFile(QStringLiteral("bin/почтарь"), "#!/bin/sh\n");
    runOptions(3, [&](Quenta::frmOptions *w) {
        Forms::OptionButton *system = w->optMail(2);
        EXPECT_EQ(system->ToolTipText(), QStringLiteral("Клиент по умолчанию не определён"));
        // The registry changes while the window is already open, so the tool tip can be right only
        // if the client is looked up again. The command holds the quoted program followed by a
        // quoted placeholder for the address.
        Registry::setString(Registry::HKEY_CLASSES_ROOT, QStringLiteral("mailto\\shell\\open\\command"), QString(),
                            u'"' + mailer + QStringLiteral("\" \"%1\""));
        Registry::setString(Registry::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Clients\\mail"), QString(),
                            QStringLiteral("почтарь"));
        // Two moves to different points bring the pointer onto the option and then move it inside,
        // so the option gets a mouse move over itself.
        QTest::mouseMove(system, QPoint(5, system->height() / 2));
        QTest::mouseMove(system, QPoint(15, system->height() / 2));
        EXPECT_EQ(system->ToolTipText(), QStringLiteral("почтарь"));
        // The tool tip is renewed by the mouse alone; the caption keeps its general text until the
        // option is clicked.
        EXPECT_EQ(system->Caption(), QStringLiteral("Почтовый клиент по умолчанию из настроек системы"));
        w->cmdCancel()->click();
    });
}

} // namespace

namespace {

// WinRAR registered for ".rar": its button shows on every tab with the WinRAR icon; each tab
// caption carries its icon.
TEST_F(Windows, TheWinRarButtonCarriesTheWinRarIcon)
{
    const QString winrar = TestEnv::writeFile(QStringLiteral("bin/WinRAR.exe"), "#!");
    // The lookup goes in two steps: the extension names the class "WinRAR", and the open command
    // of that class names the program. Without either entry the button stays hidden, as the test
    // of the archiver settings expects.
    Registry::setString(Registry::HKEY_CLASSES_ROOT, QStringLiteral(".rar"), QString(), QStringLiteral("WinRAR"));
    Registry::setString(Registry::HKEY_CLASSES_ROOT, QStringLiteral("WinRAR\\shell\\open\\command"), QString(),
                        u'"' + WinPath::fromNative(winrar) + QStringLiteral("\" \"%1\""));
    QTimer::singleShot(0, [] {
        Quenta::frmArcProp *w = Quenta::frmArcProp::current();
        ASSERT_NE(w, nullptr);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // isHidden() tells whether the button itself was hidden. isVisible() would be false on
            // the tabs that are not in front, even where the button is meant to be shown.
            EXPECT_FALSE(w->tab(i).cmdWinRar->isHidden());
            EXPECT_FALSE(w->tab(i).cmdWinRar->icon().isNull());
            // The tab widget is searched from the button's window, since the icons of the captions
            // belong to it and not to the pages.
            EXPECT_FALSE(w->tab(i).cmdWinRar->window()->findChild<QTabWidget *>()->tabIcon(i).isNull());
        }
        w->Command1()->click();
    });
    EXPECT_EQ(Quenta::frmArcProp::run({}).value(QStringLiteral("Result")).toInt(), -1);
}

} // namespace

namespace {

// Makes a square of one colour, so that a single pixel is enough to tell which icon was drawn.
QImage filled(int size, QRgb colour)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// With a visual style the window carries the product icon on its web tab and hands its tabs,
// buttons, option and check boxes and frames to the themed drawing, its command list to the
// list drawing.
TEST_F(Windows, TheThemedSettingsWindowShowsTheProductIconAndDrawsItsControls)
{
    setRoots();
    const QRgb product = qRgba(0, 160, 0, 255);
    // The library has to exist before the window opens. Icon 101 is red and 102 green, so a green
    // pixel proves that 102 was taken and not simply the first icon. The green one comes in 16 and
    // 32 pixels, both of the same colour.
    TestEnv::writeFile(QStringLiteral("app/Tovrel.icl"),
                       IconExtract::writeLibrary({{101, IconExtract::writeIco({filled(16, qRgba(200, 0, 0, 255))})},
                                                  {102, IconExtract::writeIco({filled(16, product), filled(32, product)})}}));
    runOptions(3, [&](Quenta::frmOptions *w) {
        auto *picWeb = w->findChild<QLabel *>(QStringLiteral("picWeb"));
        // The pointer and the pixmap are tested first, so a missing picture fails the check and
        // does not crash it. The pixel at 5, 5 lies well inside even a 16 pixel icon.
        EXPECT_TRUE(picWeb && !picWeb->pixmap().isNull() && picWeb->pixmap().toImage().pixel(5, 5) == product);
        const QIcon tabIcon = w->SSTab1()->tabIcon(3);
        EXPECT_TRUE(!tabIcon.isNull() && tabIcon.pixmap(16, 16).toImage().pixel(5, 5) == product);

        const MakeGlimra &g = MakeGlimra::instance();
        EXPECT_TRUE(g.isRegistered(w->SSTab1()));
        const QList<Forms::Frame *> frames = w->findChildren<Forms::Frame *>();
        // The search covers the frames of all the tabs, not just the one in front. A frame added
        // to the window changes this number.
        EXPECT_EQ(frames.size(), 8);
        // The frames must share one kind of drawing. With the first one registered, as checked
        // next, the others are then registered as well.
        for (Forms::Frame *f : frames)
            EXPECT_EQ(g.kindOf(f), g.kindOf(frames.first())) << f->Caption().toStdString();
        EXPECT_TRUE(g.isRegistered(frames.first()));
        // Goes through the buttons by their common base class, so push buttons, options and check
        // boxes are covered and a newly added one has to be registered too.
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
            // Qt's own buttons (tab scrolling, the menu bar's extension) and the arrows stay plain.
            if (b->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<QTabBar *>(b->parentWidget())
                || b->objectName() == QLatin1String("cmdUp")
                || b->objectName() == QLatin1String("cmdDown"))
                continue;
            EXPECT_TRUE(g.isRegistered(b)) << b->objectName().toStdString();
        }
        // A newly made Mirvane object sees the list that the window registered, so the
        // registrations are shared between its instances.
        EXPECT_TRUE(Mirvane().isRegistered(w->ListView1()));
        w->cmdCancel()->click();
    });
}

} // namespace
