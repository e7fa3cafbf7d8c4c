// The view window's web modes on a main window loaded over real project folders: going back to
// the current composite project from a work leaves the work's additional folders.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellHistory.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/services/NavigationHistory.h"
#include "Tovrel/services/ShellNames.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

// Every test starts from three projects with one file each, Alpha being the current one. The
// window belongs to the fixture, but the registry, the application path and the panels' name
// tables belong to the whole process, so they are put back by hand around each test.
class WebModesWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Projects")));
        TestEnv::writeFile(QStringLiteral("Projects/Alpha/plan.txt"), "alpha");
        TestEnv::writeFile(QStringLiteral("Projects/Beta/b.txt"), "beta");
        TestEnv::writeFile(QStringLiteral("Projects/Gamma/g.txt"), "gamma");
        // The settings name Alpha as the current project and have to be on disk before the window
        // starts.
        ShellWindowFixture::writeIni(m_projects, m_projects + QStringLiteral("\\Alpha"));
        m_form = ShellWindowFixture::start(m_app);
        m_form->setWidth(12000);
        m_form->setHeight(8000);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, while the settings and name tables it was started with still
        // stand.
        m_form.reset();
        for (int n = 1; n <= 4; ++n)
            ShellNames::panelTable(n).clear();
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    QString m_app, m_projects;
    std::unique_ptr<Form1> m_form;
};

} // namespace

// The view window is put on a work by replaying a history entry, then brought back through the
// menu; the checks look for traces of the work in the state, the right panel and the list.
TEST_F(WebModesWindowTest, TheCurrentProjectLeavesTheWorksAdditionalFolders)
{
    ShellPanels &p = m_form->panels();
    ShellState &st = m_form->state();
    WorkEntry work;
    work.Name = QStringLiteral("Черновики");
    work.Paths = {m_projects + QStringLiteral("\\Beta")};
    work.Template = QStringLiteral("*.*");
    work.AddPaths = {m_projects + QStringLiteral("\\Gamma")};
    // The entry below names the work by its place in this list, counted from 0, so the list is
    // filled before the entry is replayed.
    p.Works = {work};
    // The view window on the work, its additional folders in the right panel.
    HistoryEntry onWork;
    onWork.Kind = HistoryEntry::Work;
    onWork.Path = work.Paths.first();
    onWork.ParDir = m_projects + QStringLiteral("\\Alpha");
    onWork.RootDir = work.Paths.first();
    onWork.Template = work.Template;
    onWork.WorkNumber = 0;
    onWork.WorkName = work.Name;
    onWork.ViewRoot = m_projects;
    st.history.Create(4);
    st.history.setEntry(1, 1, onWork);
    st.history.setHistoryStep(1, 1);
    p.history().ExecuteHistory(1);
    // Without these three checks the expectations after the menu choice could pass on a window
    // that never showed the work.
    ASSERT_EQ(st.WN, QStringLiteral("0"));
    ASSERT_TRUE(m_form->Frame2()->isVisibleTo(m_form.get()));
    ASSERT_EQ(p.panel[4].altFolders.value_or(QStringList()), work.AddPaths);

    m_form->activateWindow();
    ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Окно Просмотра"),
                                                         QStringLiteral("Показать текущий составной проект")}),
              QString());
    // WN holds the work's number as text; "-1" means that no work is shown.
    EXPECT_EQ(st.WN, QStringLiteral("-1"));
    // isVisibleTo asks whether the frame would show if the form did, so the result does not depend
    // on the form being on the screen.
    EXPECT_FALSE(m_form->Frame2()->isVisibleTo(m_form.get()));
    EXPECT_TRUE(WinPath::samePath(st.Path1, m_projects + QStringLiteral("\\Alpha")));
    EXPECT_EQ(p.panel[1].statusText, QStringLiteral("Alpha"));
    EXPECT_EQ(p.panel[1].rootStatusText, QStringLiteral("Alpha"));
    QStringList rows;
    for (Forms::ListItem *it : m_form->ListView1(1)->ListItems())
        rows << it->Text();
    // The list shows file names without their extension: plan.txt is the row "plan".
    EXPECT_TRUE(rows.contains(QStringLiteral("plan"))) << rows.join(u',').toStdString();
}

// "Окно Просмотра" offers "Запомнить адрес FTP каталога" after "Ввод Адреса"; it has no command:
// choosing it changes nothing.
TEST_F(WebModesWindowTest, TheViewMenuOffersToKeepAnFtpFoldersAddress)
{
    m_form->show();
    m_form->activateWindow();
    QStringList captions;
    // Hidden actions and separators are skipped, so the next caption is the one the user sees
    // directly below.
    for (QAction *a : m_form->Menus(QStringLiteral("mnuLeft"))->subMenu()->actions())
        if (a->isVisible() && !a->isSeparator())
            captions << UserInput::plainCaption(a->text());
    const qsizetype at = captions.indexOf(QStringLiteral("Ввод Адреса"));
    // A missing caption gives -1; the two checks stop the test before at + 1 is used as an index.
    ASSERT_GE(at, 0) << captions.join(u'|').toStdString();
    ASSERT_LT(at + 1, captions.size());
    EXPECT_EQ(captions.at(at + 1), QStringLiteral("Запомнить адрес FTP каталога"));
    const QStringList rows = [&] {
        QStringList out;
        for (Forms::ListItem *it : m_form->ListView1(1)->ListItems())
            out << it->Text();
        return out;
    }();
    EXPECT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Окно Просмотра"), QStringLiteral("Запомнить адрес FTP каталога")}),
              QString());
    QStringList after;
    for (Forms::ListItem *it : m_form->ListView1(1)->ListItems())
        after << it->Text();
    EXPECT_EQ(after, rows);
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

// Back to the current project from a folder chosen for the view window: the panel's place is
// the project's again, its text and its kind both the project's path below the projects root.
TEST_F(WebModesWindowTest, TheCurrentProjectAfterAChosenFolderIsThePanelsPlaceAgain)
{
    ShellPanels &p = m_form->panels();
    const QString gamma = m_projects + QStringLiteral("\\Gamma");
    // The answer is laid down before the menu is chosen, since the folder dialog needs it while
    // the command runs.
    TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), true}, {QStringLiteral("Path"), gamma}});
    m_form->activateWindow();
    ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Окно Просмотра"), QStringLiteral("Открыть папку                          Alt+F1")}),
              QString());
    // A chosen folder is shown by its full path, a project by its path below the projects root.
    // This check proves that the panel has left Alpha, so "Alpha" below can only come from the
    // second command.
    ASSERT_EQ(p.panel[1].rootStatusText, gamma);
    ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Окно Просмотра"),
                                                         QStringLiteral("Показать текущий составной проект")}),
              QString());
    EXPECT_EQ(p.panel[1].statusText, QStringLiteral("Alpha"));
    EXPECT_EQ(p.panel[1].rootStatusText, QStringLiteral("Alpha"));
}
