// The folder browser as the shell's commands show it, in the main window the program starts:
// the project choosers (Ctrl+F6, Shift+Ctrl+F6, "Родственный проект") over the projects root,
// and the file search's start folder over the main window. Keys, nodes and buttons are pressed
// as a user presses them.

#include "Platform/Core/WinPath.h"
#include "Platform/Process/Process.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/TreeView.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/dialogs/frmBrowse.h"
#include "Tovrel/dialogs/frmFind.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/Form1Browse.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"
#include "Tovrel/navigator/RelFolders.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QSet>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using Dialogs::frmBrowse;

namespace {

// While it lives, an input box takes the activation from the window it is shown over and gives
// it back when it closes, as the window system does with a real one, and answers a name; every
// other box goes on to the provider installed before.
class ActivatingInputBox {
public:
    // The raw pointer is taken before the provider is moved into Boxes, which owns it from then
    // on. setProvider hands back the provider it replaces, and that one becomes next, so boxes
    // nest: a second ActivatingInputBox would sit on top of the first and must go first.
    explicit ActivatingInputBox(QString answer)
    {
        auto provider = std::make_unique<Provider>(std::move(answer));
        m_provider = provider.get();
        m_provider->next = Boxes::setProvider(std::move(provider));
    }
    // Puts the earlier provider back. setProvider returns the one it replaces, here the Provider
    // itself, and the dropped result destroys it, so m_provider must not be used after this call.
    // The prompts have to be read while the object lives.
    ~ActivatingInputBox() { Boxes::setProvider(std::move(m_provider->next)); }
    QStringList prompts() const { return m_provider->prompts; }

private:
    // Overrides inputBox alone with behaviour of its own; the other three calls pass their
    // arguments unchanged to next, so answers prepared in the provider below still work while this
    // one is installed.
    struct Provider : Boxes::BoxProvider {
        explicit Provider(QString a) : answer(std::move(a)) {}
        int msgBox(const QString &prompt, int style, const QString &title) override { return next->msgBox(prompt, style, title); }
        QString inputBox(const QString &prompt, const QString &, const QString &) override
        {
            prompts << prompt;
            // Read before the box is shown, because showing and activating the box changes the
            // active window.
            QWidget *under = QApplication::activeWindow();
            QWidget box;
            box.setWindowTitle(QStringLiteral("Создание нового каталога"));
            box.show();
            box.activateWindow();
            // Without waiting for the real activation, the window underneath might never get its
            // deactivate event, and the test would pass without the focus change it is there to
            // provoke.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
            box.hide();
            // With no active window beforehand there is nothing to give the activation back to,
            // and the answer is returned just the same.
            if (under) {
                under->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(under));
            }
            return answer;
        }
        Boxes::FileDialogAnswer fileDialog(const Boxes::FileDialogRequest &r) override { return next->fileDialog(r); }
        QVariantMap dialog(const QString &name, const QVariantMap &a) override { return next->dialog(name, a); }
        QString answer;
        QStringList prompts;
        std::unique_ptr<Boxes::BoxProvider> next;
    };
    // Not owning: the object belongs to Boxes as long as it is installed.
    Provider *m_provider;
};

// Each test gets a projects root with two projects, "Дом" (the current one) and "Сад", and one
// relative link from the first to the second. SetUp only prepares the disk and the registry; the
// window is started by the test itself, so a test can add folders or write its own ini first.
class ProjectBrowserWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, but TearDown still runs, with m_form
        // empty.
        if (!BrowserBuiltIn())
            GTEST_SKIP() << "the folder browser is not configured";
        Registry::reset();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        // The comment files are written in the ANSI code page with CRLF line ends. The browser's
        // text box gives the same text back with a plain "\n", while the link dialog is offered it
        // with "\r\n"; the tests expect each form in its place.
        TestEnv::writeFile(QStringLiteral("Проекты/Дом/dirinfo"), CodePage::toAnsi(QStringLiteral("О доме\r\n")));
        TestEnv::writeFile(QStringLiteral("Проекты/Сад/dirinfo"), CodePage::toAnsi(QStringLiteral("О саде\r\n")));
        TestEnv::writeFile(QStringLiteral("Проекты/Сад/план.txt"), "x");
        m_home = m_projects + QStringLiteral("\\Дом");
        // The link's name differs from the folder it leads to, so that node() can tell the two
        // apart in the tree: "Сосед" is the link's node and "Сад" the folder's own. The target is
        // given relative to the projects root. A fatal failure here also keeps the test body from
        // running.
        ASSERT_TRUE(RelFolders(m_projects).Relatives_write(m_home, {{QStringLiteral("Сосед"), QStringLiteral("Сад")}}));
    }
    void TearDown() override
    {
        // The window is destroyed first, while the application path and the registry it ran with
        // are still in place.
        m_form.reset();
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    // Holds fatal assertions, which leave only this function; callers wrap it in
    // ASSERT_NO_FATAL_FAILURE so that a test stops when the window did not come up.
    void start()
    {
        ShellWindowFixture::writeIni(m_projects, m_home, QStringLiteral("[View]\r\nSrv=1\r\nApp=1\r\n"));
        m_form = ShellWindowFixture::start(m_app);
        // A fixed place and size for the main window, since several tests measure how far the
        // browser's centre lies from this window's.
        m_form->setGeometry(100, 80, 600, 450);
        m_form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
        QWidget *rows = m_form->ListView1(1)->currentView()->viewport();
        // Clicks the first panel 4 pixels above the bottom edge of its rows area, as a user would
        // to work in it. It comes after the wait for activation, because the keys the tests press
        // next go to whatever has the focus in the active window.
        UserInput::click(rows, QPoint(rows->width() / 2, rows->height() - 4));
    }
    // Finds the first node with exactly this text, in the order of the Nodes collection, which
    // counts from 1. Gives nullptr when there is none; click() turns that into a test failure, so
    // the result can be passed on unchecked.
    static Forms::Node *node(frmBrowse &b, const QString &text)
    {
        for (int i = 1; i <= b.TreeView1->Nodes().Count(); ++i)
            if (b.TreeView1->Nodes().Item(i)->Text() == text)
                return b.TreeView1->Nodes().Item(i);
        return nullptr;
    }
    // Presses the node's row with the mouse instead of setting the selection, so the browser's own
    // handling of a click runs. Because of the fatal assertion, calls need ASSERT_NO_FATAL_FAILURE
    // around them.
    static void click(frmBrowse &b, Forms::Node *n)
    {
        ASSERT_NE(n, nullptr);
        UserInput::clickRow(b.TreeView1, b.TreeView1->treeModel()->indexOf(n));
    }
    // Gives the keys of the visible buttons in toolbar order, so a comparison with a list checks
    // both which buttons are shown and how they are arranged.
    static QStringList shownButtons(frmBrowse &b)
    {
        QStringList out;
        for (int i = 1; i <= b.Toolbar1->Buttons().Count(); ++i)
            if (b.Toolbar1->Buttons().Item(i)->Visible())
                out << b.Toolbar1->Buttons().Item(i)->Key();
        return out;
    }
    // The distance between the centres of the two windows' frames.
    static int offCentre(QWidget &a, QWidget &b)
    {
        // The sum of the horizontal and vertical distances: centres 4 pixels apart across and 3
        // down give 7, which passes the tests' limit of 10. The slack leaves room for rounding and
        // window frames.
        return (a.frameGeometry().center() - b.frameGeometry().center()).manhattanLength();
    }
    QString m_app, m_projects, m_home;
    std::unique_ptr<Form1> m_form;
};

// Ctrl+F6: the tree holds the projects root alone, opened at the current project, with the
// project and mail filter buttons; a relative project's node shows its path and comment; F7
// makes a folder whose node stays selected after the input box, a filter button pressed before
// it stays pressed; OK opens the chosen folder in the view window.
TEST_F(ProjectBrowserWindowTest, CtrlF6ChoosesAProjectInTheProjectsTree)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // Set inside the browser's callback. An assertion that fails there leaves only the callback,
    // and one that is never called checks nothing, so the test body looks at this flag as well.
    bool driven = false;
    const TestEnv::RealWindow browser(QStringLiteral("frmBrowse"), [&](QWidget &w) {
        auto &b = static_cast<frmBrowse &>(w);
        driven = true;
        EXPECT_LT(offCentre(b, *m_form), 10);
        Forms::Node *top = b.TreeView1->Nodes().Item(1);
        EXPECT_EQ(top->Text(), QStringLiteral("Проекты"));
        // Counts the nodes without a parent; each comparison adds 0 or 1. A second root beside
        // "Проекты" would make it 2.
        int tops = 0;
        for (int i = 1; i <= b.TreeView1->Nodes().Count(); ++i)
            tops += b.TreeView1->Nodes().Item(i)->Parent() == nullptr;
        EXPECT_EQ(tops, 1);
        EXPECT_EQ(shownButtons(b), (QStringList{"CloseFold", "Work", "Relative", "Plans", "Package", "File", "ShowHidden",
                                                "mPack", "Mail", "User", "Org", "ApplyFiltr"}));
        // The path box starts with the root node's own name, not with a drive or the full path on
        // disk.
        EXPECT_EQ(b.txtPath->Text(), QStringLiteral("Проекты\\Дом"));
        EXPECT_EQ(b.lblComments->Caption(), QStringLiteral("О проекте:"));
        EXPECT_EQ(b.txtDirinfo->toPlainText(), QStringLiteral("О доме\n"));

        // The link's node leads to the folder behind it: "Сосед" is clicked, and the path and
        // comment of "Сад" appear.
        ASSERT_NO_FATAL_FAILURE(click(b, node(b, QStringLiteral("Сосед"))));
        EXPECT_EQ(b.txtPath->Text(), QStringLiteral("Проекты\\Сад"));
        EXPECT_EQ(b.lblComments->Caption(), QStringLiteral("О проекте:"));
        EXPECT_EQ(b.txtDirinfo->toPlainText(), QStringLiteral("О саде\n"));

        // Selects the real folder before F7, as the new folder is expected under it, at
        // "Проекты\Сад\Новая".
        ASSERT_NO_FATAL_FAILURE(click(b, node(b, QStringLiteral("Сад"))));
        Forms::Button *works = b.Toolbar1->Buttons().Item(QStringLiteral("Work"));
        // The state before the press is kept and compared with, so the checks hold whether the
        // button starts pressed or not. The second comparison, after F7, shows that making a
        // folder did not reset the filter.
        const int worksShown = works->Value();
        UserInput::press(works->widget());
        EXPECT_NE(works->Value(), worksShown);
        {
            const ActivatingInputBox name(QStringLiteral("Новая"));
            UserInput::key(Qt::Key_F7);
            EXPECT_EQ(name.prompts(), QStringList{QStringLiteral("Введите имя папки")});
        }
        ASSERT_NE(b.TreeView1->SelectedItem(), nullptr);
        EXPECT_EQ(b.TreeView1->SelectedItem()->Text(), QStringLiteral("Новая"));
        EXPECT_EQ(b.txtPath->Text(), QStringLiteral("Проекты\\Сад\\Новая"));
        EXPECT_NE(works->Value(), worksShown);
        UserInput::press(b.cmdOK);
    });
    UserInput::key(Qt::Key_F6, Qt::ControlModifier);
    // driven is tested first, so BrowserWindow() is only dereferenced once the browser has been
    // shown. The window is hidden rather than destroyed on closing, which is why it can still be
    // asked.
    ASSERT_TRUE(UserInput::waitUntil([&] { return driven && !BrowserWindow()->isVisible(); }));
    EXPECT_TRUE(WinPath::samePath(m_form->state().DirPath, m_projects + QStringLiteral("\\Сад\\Новая")))
        << m_form->state().DirPath.toStdString();
    // Choosing a deeper folder moves the current path only; the root stays at the projects folder.
    EXPECT_TRUE(WinPath::samePath(m_form->state().DirRoot, m_projects));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// F7 with the name box cancelled makes nothing and gives the tree the focus.
TEST_F(ProjectBrowserWindowTest, ACancelledNewFolderGivesTheTreeTheFocus)
{
    ASSERT_NO_FATAL_FAILURE(start());
    bool driven = false;
    const TestEnv::RealWindow browser(QStringLiteral("frmBrowse"), [&](QWidget &w) {
        auto &b = static_cast<frmBrowse &>(w);
        driven = true;
        ASSERT_NO_FATAL_FAILURE(click(b, node(b, QStringLiteral("Сад"))));
        const int nodes = b.TreeView1->Nodes().Count();
        // Moves the focus out of the tree into the comment text. The check below makes sure it
        // left; otherwise the final focus check would pass even if F7 did nothing about it.
        UserInput::click(b.txtDirinfo->viewport(), QPoint(4, 4));
        ASSERT_FALSE(b.TreeView1->hasFocus());
        {
            // Braces are needed here: with parentheses, name(QString()) would declare a function
            // instead of making an object.
            const ActivatingInputBox name{QString()};
            UserInput::key(Qt::Key_F7);
            EXPECT_EQ(name.prompts(), QStringList{QStringLiteral("Введите имя папки")});
        }
        EXPECT_EQ(b.TreeView1->Nodes().Count(), nodes);
        // Waits, since the focus may arrive only after pending events are handled; on failure the
        // class of the widget that has it is printed.
        EXPECT_TRUE(UserInput::waitUntil([&] { return b.TreeView1->hasFocus(); }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        UserInput::press(b.cmdCancel);
    });
    UserInput::key(Qt::Key_F6, Qt::ControlModifier);
    ASSERT_TRUE(UserInput::waitUntil([&] { return driven && !BrowserWindow()->isVisible(); }));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// Shift+Ctrl+F6 shows the chooser maximised; the next Ctrl+F6 shows it at its own size again,
// centred on the main window.
TEST_F(ProjectBrowserWindowTest, ShiftCtrlF6ShowsTheChooserMaximised)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // One entry for each time the browser is shown, so its size tells the waits below which
    // showing has ended, and its contents give the order of sizes.
    QList<bool> maximised;
    const TestEnv::RealWindow browser(QStringLiteral("frmBrowse"), [&](QWidget &w) {
        maximised << w.isMaximized();
        // A maximised window is centred on the screen and not on the main window, so only the
        // normal size is measured.
        if (!w.isMaximized())
            EXPECT_LT(offCentre(w, *m_form), 10);
        EXPECT_EQ(static_cast<frmBrowse &>(w).TreeView1->Nodes().Item(1)->Text(), QStringLiteral("Проекты"));
        UserInput::key(Qt::Key_Escape);
    });
    UserInput::key(Qt::Key_F6, Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_TRUE(UserInput::waitUntil([&] { return maximised.size() == 1 && !BrowserWindow()->isVisible(); }));
    // The next shortcut has to reach the main window, so it is made active again after the browser
    // closes.
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    UserInput::key(Qt::Key_F6, Qt::ControlModifier);
    ASSERT_TRUE(UserInput::waitUntil([&] { return maximised.size() == 2 && !BrowserWindow()->isVisible(); }));
    EXPECT_EQ(maximised, (QList<bool>{true, false}));
    // Both showings ended with Escape, so the current project must be unchanged.
    EXPECT_TRUE(WinPath::samePath(m_form->state().DirPath, m_home));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// The unsorted objects row ". .." double-clicked presses "Folders": the chooser at its own size,
// also after Shift+Ctrl+F6 showed it maximised.
TEST_F(ProjectBrowserWindowTest, TheUnsortedObjectsRowShowsTheChooserAtItsOwnSize)
{
    ASSERT_NO_FATAL_FAILURE(start());
    QList<bool> maximised;
    const TestEnv::RealWindow browser(QStringLiteral("frmBrowse"), [&](QWidget &w) {
        maximised << w.isMaximized();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Выбор Составного проекта"));
        UserInput::key(Qt::Key_Escape);
    });
    // Returns nothing, as ASSERT macros require, and is used both before and after the maximised
    // showing. The row is looked up anew each time, so no item pointer is kept across a showing of
    // the browser.
    auto doubleClickTree = [&] {
        m_form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
        Forms::ListView *lv = m_form->ListView1(1);
        Forms::ListItem *tree = nullptr;
        for (Forms::ListItem *it : lv->ListItems())
            if (it->Text() == QStringLiteral(". .."))
                tree = it;
        ASSERT_NE(tree, nullptr);
        // The label's rectangle is taken from the list itself, so the double click lands on the
        // row's text wherever the row is.
        UserInput::doubleClick(lv->widget(), lv->ItemRect(tree, Forms::ListView::lvirLabel).center());
    };
    ASSERT_NO_FATAL_FAILURE(doubleClickTree());
    ASSERT_TRUE(UserInput::waitUntil([&] { return maximised.size() == 1 && !BrowserWindow()->isVisible(); }));
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    UserInput::key(Qt::Key_F6, Qt::ShiftModifier | Qt::ControlModifier);
    // The maximised showing in between is what gives the third one its meaning: it would come up
    // maximised if the state were carried over.
    ASSERT_TRUE(UserInput::waitUntil([&] { return maximised.size() == 2 && !BrowserWindow()->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(doubleClickTree());
    ASSERT_TRUE(UserInput::waitUntil([&] { return maximised.size() == 3 && !BrowserWindow()->isVisible(); }));
    EXPECT_EQ(maximised, (QList<bool>{false, true, false}));
    EXPECT_TRUE(WinPath::samePath(m_form->state().DirPath, m_home));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// "Проекты" > "Новый" > "Родственный проект": a project chosen in the projects tree reaches the
// link dialog relative to the projects root.
TEST_F(ProjectBrowserWindowTest, ANewRelativeIsChosenInTheProjectsTree)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const TestEnv::RealWindow browser(QStringLiteral("frmBrowse"), [&](QWidget &w) {
        auto &b = static_cast<frmBrowse &>(w);
        EXPECT_EQ(b.windowTitle(), QStringLiteral("Выбор Составного проекта"));
        EXPECT_EQ(b.TreeView1->Nodes().Item(1)->Text(), QStringLiteral("Проекты"));
        EXPECT_TRUE(b.Picture2->isHidden());
        ASSERT_NO_FATAL_FAILURE(click(b, node(b, QStringLiteral("Сад"))));
        EXPECT_EQ(b.txtPath->Text(), QStringLiteral("Проекты\\Сад"));
        UserInput::press(b.cmdOK);
    });
    // Queued before the menu is used, because the dialog is answered while the command is still
    // running. OKFlag false closes it as cancelled; only what it was offered matters here.
    TestEnv::boxes().answerDialog(QStringLiteral("frmRelativeProp"), {{QStringLiteral("OKFlag"), false}});
    ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Проекты"), QStringLiteral("Новый"),
                                                         QStringLiteral("Родственный проект")}),
              QString());
    ASSERT_EQ(browser.shown(), 1);
    const QVariantMap offered = TestEnv::shownDialog(QStringLiteral("frmRelativeProp"));
    // The browser showed "Проекты\Сад"; the dialog gets "Сад", without the root's name. txtPath2
    // holds the current project in the same form.
    EXPECT_EQ(offered.value(QStringLiteral("txtPath")).toString(), QStringLiteral("Сад"));
    EXPECT_EQ(offered.value(QStringLiteral("txtPath2")).toString(), QStringLiteral("Дом"));
    EXPECT_EQ(offered.value(QStringLiteral("txtDirinfo")).toString(), QStringLiteral("О саде\r\n"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// The link window's "..." chooses the relative project again under the projects root and gives
// the browser no caption: it keeps the one it was last shown with.
TEST_F(ProjectBrowserWindowTest, TheLinkWindowsBrowserKeepsTheBrowsersCaption)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // Two answers for two showings: the first picks "Сад", so that the link window opens at all,
    // and the second cancels the browser opened by its "..." button.
    TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), true}, {QStringLiteral("Path"), QStringLiteral("Проекты\\Сад")}});
    TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), false}});
    bool driven = false;
    // The roles are swapped compared with the other tests: the link window is the real one and the
    // browser is answered from the queue, so the arguments it was called with can be read.
    const TestEnv::RealWindow link(QStringLiteral("frmRelativeProp"), [&](QWidget &w) {
        driven = true;
        auto *browse = w.findChild<QPushButton *>(QStringLiteral("cmdBrowse"));
        ASSERT_NE(browse, nullptr);
        UserInput::press(browse);
        const QVariantMap asked = TestEnv::shownDialog(QStringLiteral("frmBrowse"));
        EXPECT_FALSE(asked.contains(QStringLiteral("title"))) << asked.value(QStringLiteral("title")).toString().toStdString();
        EXPECT_TRUE(WinPath::samePath(asked.value(QStringLiteral("Root")).toString(), m_projects));
        // Closes the link window so that the menu command can finish.
        w.close();
    });
    ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Проекты"), QStringLiteral("Новый"),
                                                         QStringLiteral("Родственный проект")}),
              QString());
    EXPECT_TRUE(driven);
    // Nothing left in the queue proves that the browser was asked for both times.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// A folder typed into the path box outside the projects tree is no relative: said so, no link
// dialog, nothing written.
TEST_F(ProjectBrowserWindowTest, AFolderTypedOutsideTheProjectsTreeIsNoRelative)
{
    // Made beside "Проекты" and not below it, so the path exists but has no form relative to the
    // projects root.
    const QString outside = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Чужая")));
    ASSERT_NO_FATAL_FAILURE(start());
    const TestEnv::RealWindow browser(QStringLiteral("frmBrowse"), [&](QWidget &w) {
        auto &b = static_cast<frmBrowse &>(w);
        UserInput::click(b.txtPath, QPoint(4, b.txtPath->height() / 2));
        // Selects the path already in the box, so the typed one replaces it instead of being
        // inserted into it.
        UserInput::key(Qt::Key_A, Qt::ControlModifier);
        UserInput::type(outside);
        UserInput::press(b.cmdOK);
    });
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("в дереве проектов"));
    ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Проекты"), QStringLiteral("Новый"),
                                                         QStringLiteral("Родственный проект")}),
              QString());
    ASSERT_EQ(browser.shown(), 1);
    // The queued answer was used up, so the message about the projects tree did appear.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::shownDialog(QStringLiteral("frmRelativeProp")).isEmpty());
    // The one link left is "Сосед" from SetUp.
    EXPECT_EQ(RelFolders(m_projects).Relatives_Read(m_home).size(), 1);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// The file search's "..." hides the search window and shows the browser over the main window.
TEST_F(ProjectBrowserWindowTest, TheSearchsStartFolderIsChosenOverTheMainWindow)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // A distance is never negative, so -1 means the browser was not measured; the check for at
    // least 0 catches that.
    int centre = -1;
    bool driven = false;
    const TestEnv::RealWindow browser(QStringLiteral("frmBrowse"), [&](QWidget &w) {
        driven = true;
        // Measured in the callback, while the browser is on the screen.
        centre = offCentre(w, *m_form);
        UserInput::press(static_cast<frmBrowse &>(w).cmdCancel);
    });
    ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Сервис"), QStringLiteral("Найти...")}), QString());
    Dialogs::frmFind *search = nullptr;
    // The menu command gives no pointer to the search window, so it is looked for among the
    // visible top-level windows until it appears.
    ASSERT_TRUE(UserInput::waitUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<Dialogs::frmFind *>(top); f && f->isVisible())
                search = f;
        return search != nullptr;
    }));
    UserInput::press(search->cmdBrowse);
    // Waits for both halves: the browser was shown and closed, and the search window that had been
    // hidden for it is back.
    ASSERT_TRUE(UserInput::waitUntil([&] { return driven && search->isVisible(); }));
    EXPECT_GE(centre, 0);
    EXPECT_LT(centre, 10);
    search->close();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// The search window's "Справка" with the help pages there but no browser that takes them: the
// search window's own error box.
TEST_F(ProjectBrowserWindowTest, TheSearchsHelpThatNoBrowserShowsIsReported)
{
    // With the pages in place, a missing help file cannot be the reason for the error; what fails
    // is the launch.
    TestEnv::writeFile(QStringLiteral("share/tovrel/help/Tovrel/index.htm"), "<html></html>");
    TestEnv::writeFile(QStringLiteral("share/tovrel/help/Tovrel/Find.htm"), "<html></html>");
    // Does not use start(), as the ini needs the [Web] section before the program reads it.
    ShellWindowFixture::writeIni(m_projects, m_home, QStringLiteral("[View]\r\nSrv=1\r\nApp=1\r\n[Web]\r\nbrowser=1\r\n"));
    m_form = ShellWindowFixture::start(m_app);
    auto r = std::make_unique<Proc::RecordingRunner>();
    // Makes the launch of xdg-open fail without starting any real process. The earlier runner is
    // kept and put back at the end, since the setting outlives this test.
    r->failing = {QStringLiteral("xdg-open")};
    auto previous = Proc::setRunner(std::move(r));
    ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Сервис"), QStringLiteral("Найти...")}), QString());
    Dialogs::frmFind *search = nullptr;
    ASSERT_TRUE(UserInput::waitUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<Dialogs::frmFind *>(top); f && f->isVisible())
                search = f;
        return search != nullptr;
    }));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка в модуле frmFind.cmdHelp_click \n"));
    UserInput::press(search->cmdHelp);
    EXPECT_TRUE(UserInput::waitUntil([] { return TestEnv::boxes().pendingAnswers() == 0; }));
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    // Compares only the critical bits, because the style can carry button flags as well.
    EXPECT_EQ(TestEnv::boxes().shown().back().style & Boxes::vbCritical, Boxes::vbCritical);
    search->close();
    Proc::setRunner(std::move(previous));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// A folder found by the file search shows the picture the panels give a folder.
TEST_F(ProjectBrowserWindowTest, TheSearchsHitsShowThePanelsPictures)
{
    // Created before the window starts, inside the current project, so the search has something to
    // find.
    TestEnv::makeDir(QStringLiteral("Проекты/Дом/Чертежи"));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Сервис"), QStringLiteral("Найти...")}), QString());
    Dialogs::frmFind *search = nullptr;
    ASSERT_TRUE(UserInput::waitUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<Dialogs::frmFind *>(top); f && f->isVisible())
                search = f;
        return search != nullptr;
    }));
    UserInput::click(search->txtTemplate, QPoint(4, search->txtTemplate->height() / 2));
    UserInput::key(Qt::Key_A, Qt::ControlModifier);
    UserInput::type(QStringLiteral("Чертежи"));
    UserInput::press(search->cmdGoSearch);
    Forms::ListItem *hit = nullptr;
    ASSERT_TRUE(UserInput::waitUntil([&] {
        // Asks for text and picture together, so the wait goes on until the hit has its icon.
        for (Forms::ListItem *item : search->ListView1->ListItems())
            if (item->Text() == QStringLiteral("Чертежи") && item->Icon() == QStringLiteral("CloseFold"))
                hit = item;
        return hit != nullptr;
    }));
    const QImage shown = search->ImageList1->Item(QStringLiteral("CloseFold"))->Picture().pixmap().toImage();
    Forms::ImageList *panels = m_form->panels().SmallImages(1);
    ASSERT_NE(panels, nullptr);
    EXPECT_EQ(shown, panels->Item(QStringLiteral("CloseFold"))->Picture().pixmap().toImage());
    // Equal pictures alone would prove little, as two empty ones are equal too. An empty image
    // gives 0 colours and a plain filled one gives 1, so more than 1 means something is drawn.
    QSet<QRgb> colours;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            colours.insert(shown.pixel(x, y));
    EXPECT_GT(colours.size(), 1);
    search->close();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

} // namespace

