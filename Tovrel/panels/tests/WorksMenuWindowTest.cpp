// The menu "Правая" > "Рабочие каталоги" of the main window loaded from a settings file on a
// real project: the submenu follows the view window's work.lst, a chosen work fills the right
// panel, "Скрыть Правую панель" leaves it, and object operations rebuild the submenu.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/dialogs/frmBrowse.h"
#include "Tovrel/works/frmWork.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

class WorksMenuWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        for (const char *f : {"Дом/Чертежи/фасад.dwg", "Дом/Чертежи/заметка.txt", "Дом/Тексты/смета.txt",
                              "Дом/Старое/письмо.txt", "Сад/план.txt"})
            TestEnv::writeFile(QStringLiteral("Проекты/") + QString::fromUtf8(f), "x");
        m_home = m_projects + QStringLiteral("\\Дом");
        WorkEntry drawings = work("Чертежи", {m_home + QStringLiteral("\\Чертежи")}, "*.dwg");
        drawings.AddPaths = {m_home + QStringLiteral("\\Тексты")};
        drawings.AddTemplate = QStringLiteral("*.txt");
        Works::WorksAppend(m_home, {drawings,
                                    work("Тексты|Старое", {m_home + QStringLiteral("\\Тексты"), m_home + QStringLiteral("\\Старое")},
                                         "*.txt")});
    }
    void TearDown() override
    {
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    static WorkEntry work(const QString &name, const QStringList &paths, const char *tmpl)
    {
        WorkEntry w;
        w.Name = name;
        w.Paths = paths;
        w.Template = QString::fromLatin1(tmpl);
        return w;
    }
    std::unique_ptr<Form1> load()
    {
        ShellWindowFixture::writeIni(m_projects, m_home, QStringLiteral("[View]\r\nSrv=1\r\nApp=1\r\n"));
        return ShellWindowFixture::start(m_app);
    }
    // The main window with the program's start-up; the works list editor opens for real.
    std::unique_ptr<Form1> started()
    {
        auto form = load();
        m_editor = std::make_unique<TestEnv::RealWindow>(QStringLiteral("frmWork"), [](QWidget &) {});
        return form;
    }
    std::unique_ptr<TestEnv::RealWindow> m_editor;
    // The submenu as the user sees it when "Правая" opens.
    static QList<QAction *> shownWorks(Form1 &form)
    {
        emit form.Menus(QStringLiteral("mnuWorks"))->subMenu()->aboutToShow();
        if (!form.Menus(QStringLiteral("mnuWork0"))->Visible())
            return {};
        return form.Menus(QStringLiteral("mnuWork0"))->subMenu()->actions();
    }
    static QStringList texts(Forms::ListView *list)
    {
        QStringList out;
        for (Forms::ListItem *item : list->ListItems())
            out << item->Text();
        return out;
    }
    QString m_app, m_projects, m_home;
};

TEST_F(WorksMenuWindowTest, AChosenWorkFillsTheRightPanelAndHidingItClearsTheMark)
{
    auto form = load();
    QList<QAction *> items = shownWorks(*form);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Чертежи"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("Тексты!Старое"));
    EXPECT_FALSE(items[0]->icon().isNull());

    // The second work: both of its folders, its template only; its item alone is checked.
    items[1]->trigger();
    const QStringList right = texts(form->ListView1(4));
    EXPECT_TRUE(form->Frame2()->isVisibleTo(form.get()));
    EXPECT_EQ(form->Frame2()->Caption(), QStringLiteral("Тексты|Старое"));
    EXPECT_EQ(form->state().WN4, QStringLiteral("1"));
    EXPECT_EQ(form->state().Par_dir4, m_home);
    for (const char *name : {"смета", "письмо"})
        EXPECT_FALSE(right.filter(QString::fromUtf8(name)).isEmpty()) << name << " in " << right.join(u',').toStdString();
    EXPECT_TRUE(right.filter(QStringLiteral("фасад")).isEmpty()) << right.join(u',').toStdString();
    EXPECT_EQ(form->panels().panel[4].statusText, QStringLiteral("Тексты|Старое"));
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());

    // The first one replaces it.
    items[0]->trigger();
    EXPECT_FALSE(texts(form->ListView1(4)).filter(QStringLiteral("фасад")).isEmpty());
    EXPECT_TRUE(texts(form->ListView1(4)).filter(QStringLiteral("заметка")).isEmpty());
    EXPECT_EQ(form->state().WN4, QStringLiteral("0"));
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());

    // The application list that was on screen before the work comes back.
    form->Menus(QStringLiteral("mnuWorksClose"))->Click();
    EXPECT_TRUE(form->Frame2()->isVisibleTo(form.get()));
    EXPECT_TRUE(form->Menus(QStringLiteral("mnuViewAppList"))->Checked());
    EXPECT_EQ(form->Frame2()->Caption(), QStringLiteral("Список Приложений"));
    EXPECT_FALSE(form->Chk_work);
    for (QAction *a : shownWorks(*form))
        EXPECT_FALSE(a->isChecked());
}

// Files switched off in the right panel's filter stay off when a work is chosen: the work sets
// the sub-folder and template switches only.
TEST_F(WorksMenuWindowTest, AChosenWorkKeepsTheRightPanelsFilesSwitch)
{
    auto form = load();
    const QStringList works{QStringLiteral("Правая"), QStringLiteral("Рабочие каталоги")};
    ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), works + QStringList{QStringLiteral("Чертежи")}), QString());
    Forms::ListView *right = form->ListView1(4);
    ASSERT_FALSE(texts(right).filter(QStringLiteral("фасад")).isEmpty()) << texts(right).join(u',').toStdString();
    QAbstractItemView *view = right->currentView();
    UserInput::clickRow(view, UserInput::rowWithText(view, QStringLiteral("..")));
    ASSERT_EQ(form->Ind_listview, 4);
    UserInput::press(form->Toolbar2()->Buttons().Item(QStringLiteral("File"))->widget());
    ASSERT_FALSE(form->panels().panel[4].filter.ShowFiles);

    ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), works + QStringList{QStringLiteral("Тексты!Старое")}), QString());
    EXPECT_EQ(form->state().WN4, QStringLiteral("1"));
    EXPECT_FALSE(form->panels().panel[4].filter.ShowFiles);
    EXPECT_TRUE(texts(right).filter(QStringLiteral("смета")).isEmpty()) << texts(right).join(u',').toStdString();
    EXPECT_TRUE(texts(right).filter(QStringLiteral("письмо")).isEmpty()) << texts(right).join(u',').toStdString();
}

// The work chosen for the right panel is listed and checked again after a restart.
TEST_F(WorksMenuWindowTest, TheRightPanelsWorkIsCheckedAgainAfterARestart)
{
    ShellWindowFixture::writeIni(m_projects, m_home, QStringLiteral("[View]\r\nSrv=1\r\nApp=1\r\nAuto_s=1\r\n"));
    auto form = ShellWindowFixture::start(m_app);
    EXPECT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Правая"), QStringLiteral("Рабочие каталоги"),
                                                      QStringLiteral("Тексты!Старое")}),
              QString());
    ASSERT_EQ(form->state().WN4, QStringLiteral("1"));
    ASSERT_TRUE(Forms::Unload(form.get()));
    form.reset();

    form = ShellWindowFixture::start(m_app);
    EXPECT_TRUE(form->Chk_work);
    EXPECT_EQ(form->state().WN4, QStringLiteral("1"));
    EXPECT_FALSE(texts(form->ListView1(4)).filter(QStringLiteral("письмо")).isEmpty());
    const QList<QAction *> items = shownWorks(*form);
    ASSERT_EQ(items.size(), 2);
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());
}

// Started on the application list, the right panel holds no work to hide: the item is there but
// refuses the click, and the list stays; also when the start is in a folder without Works and the
// user then opens one with Works.
TEST_F(WorksMenuWindowTest, TheStartOnTheApplicationListLeavesNothingToHide)
{
    for (const char *start : {"Дом", "Сад"}) {
        SCOPED_TRACE(start);
        ShellWindowFixture::writeIni(m_projects, m_projects + u'\\' + QString::fromUtf8(start),
                                     QStringLiteral("[View]\r\nSrv=1\r\nApp=1\r\n"));
        auto form = ShellWindowFixture::start(m_app);
        ASSERT_TRUE(form->Menus(QStringLiteral("mnuViewAppList"))->Checked());
        for (const char *row : {"..", "Дом"}) {
            if (WinPath::samePath(form->state().DirPath, m_home))
                break;
            QAbstractItemView *view = form->ListView1(1)->currentView();
            const QModelIndex at = UserInput::rowWithText(view, QString::fromUtf8(row));
            ASSERT_TRUE(at.isValid()) << row;
            UserInput::doubleClickRow(view, at);
        }
        ASSERT_TRUE(WinPath::samePath(form->state().DirPath, m_home));
        EXPECT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Правая"), QStringLiteral("Скрыть Правую панель")}),
                  QStringLiteral("\"Скрыть Правую панель\" is disabled"));
        UserInput::closePopups();
        EXPECT_TRUE(form->Frame2()->isVisibleTo(form.get()));
        EXPECT_TRUE(form->Menus(QStringLiteral("mnuViewAppList"))->Checked());
        EXPECT_FALSE(form->Menus(QStringLiteral("mnuViewWork"))->Checked());
    }
}

TEST_F(WorksMenuWindowTest, TheSubmenuFollowsTheViewWindowsFolderAndItsWorkLst)
{
    auto form = load();
    ShellPanels &p = form->panels();
    ASSERT_EQ(shownWorks(*form).size(), 2);
    // A folder without work.lst: no submenu, no separator.
    form->setDir1Path(m_projects + QStringLiteral("\\Сад"));
    EXPECT_TRUE(shownWorks(*form).isEmpty());
    for (const char *name : {"mnuWork0", "line5"})
        EXPECT_FALSE(form->Menus(QString::fromLatin1(name))->Visible()) << name;
    form->setDir1Path(m_home);
    ASSERT_EQ(shownWorks(*form).size(), 2);

    // work.lst changed by an operation: the listing of the folder that follows rebuilds it.
    WorkList works;
    ASSERT_TRUE(Works::Works_read(m_home, works));
    works.append(work("Третий", {m_home}, "*.*"));
    Works::WorksWrite(m_home, works);
    p.Navigate(m_home, QStringLiteral("*.*"), 1, 0, QString(), std::nullopt);
    QList<QAction *> items = shownWorks(*form);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[2]->text(), QStringLiteral("Третий"));
    EXPECT_EQ(p.Works.size(), 3);
    // The last work removed, then the file: the submenu goes with it.
    Works::WorksWrite(m_home, {});
    p.Navigate(m_home, QStringLiteral("*.*"), 1, 0, QString(), std::nullopt);
    EXPECT_TRUE(shownWorks(*form).isEmpty());
}

TEST_F(WorksMenuWindowTest, F9ShowsAndHidesTheRightPanelFoldersOfTheViewWindowsWork)
{
    auto form = load();
    ShellPanels &p = form->panels();
    Forms::ListView *view = form->ListView1(1);
    Forms::ListItem *row = nullptr;
    for (Forms::ListItem *item : view->ListItems())
        if (item->Text() == QStringLiteral("Чертежи"))
            row = item;  // the work's row follows the folder of the same name
    ASSERT_NE(row, nullptr) << texts(view).join(u',').toStdString();
    view->setSelectedItem(row);
    row->setSelected(true);
    p.ListView1_DblClick(1);
    ASSERT_EQ(form->state().WN, QStringLiteral("0"));
    ASSERT_TRUE(form->Frame2()->isVisibleTo(form.get()));
    ASSERT_FALSE(texts(form->ListView1(4)).filter(QStringLiteral("смета")).isEmpty());
    // F9 with the ".." row taken and with no row taken at all.
    for (bool noRow : {false, true}) {
        SCOPED_TRACE(noRow ? "no row" : "a row");
        if (noRow)
            view->setSelectedItem(nullptr);
        else if (Forms::ListItem *up = view->FindItem(QStringLiteral("..")))
            view->setSelectedItem(up);
        int key = 120, shift = 0;
        p.ListView1_KeyDown(1, key, shift);
        if (noRow)
            continue;
        // The work's folders give way to the application list that was shown before.
        EXPECT_TRUE(form->Menus(QStringLiteral("mnuViewAppList"))->Checked());
        EXPECT_TRUE(texts(form->ListView1(4)).filter(QStringLiteral("смета")).isEmpty());
        key = 120;
        shift = 0;
        p.ListView1_KeyDown(1, key, shift);
        EXPECT_TRUE(form->Frame2()->isVisibleTo(form.get()));
        EXPECT_FALSE(texts(form->ListView1(4)).filter(QStringLiteral("смета")).isEmpty());
    }
}

// "Рабочий Каталог" switched on leaves the frame's caption as it is: after a work's additional
// folders (which name no folder) and without the application list, it stays empty rather than
// taking the name of the work chosen before.
TEST_F(WorksMenuWindowTest, SwitchingTheWorkModeOnLeavesTheFramesCaption)
{
    ShellWindowFixture::writeIni(m_projects, m_home,
                                 QStringLiteral("Applications=") + m_projects + QStringLiteral("\\нет\r\n[View]\r\nSrv=1\r\nApp=0\r\n"));
    auto form = ShellWindowFixture::start(m_app);
    // The start-up made the list's folder; it goes again.
    ASSERT_TRUE(QDir(WinPath::toNative(form->state().AppList)).removeRecursively());
    const TestEnv::RealWindow editor(QStringLiteral("frmWork"), [](QWidget &w) { w.close(); });
    ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Правая"), QStringLiteral("Рабочие каталоги"),
                                                      QStringLiteral("Тексты!Старое")}),
              QString());
    ASSERT_EQ(form->Frame2()->Caption(), QStringLiteral("Тексты|Старое"));
    // The work's row follows the folder of the same name.
    QAbstractItemView *view = form->ListView1(1)->currentView();
    QModelIndex row;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        if (view->model()->index(r, 0).data().toString() == QStringLiteral("Чертежи"))
            row = view->model()->index(r, 0);
    ASSERT_TRUE(row.isValid());
    UserInput::doubleClickRow(view, row);
    ASSERT_EQ(form->state().WN, QStringLiteral("0"));
    ASSERT_FALSE(texts(form->ListView1(4)).filter(QStringLiteral("смета")).isEmpty());
    ASSERT_TRUE(form->Frame2()->Caption().isEmpty()) << form->Frame2()->Caption().toStdString();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    UserInput::key(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_FALSE(form->Menus(QStringLiteral("mnuViewWork"))->Checked());
    UserInput::key(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_TRUE(form->Menus(QStringLiteral("mnuViewWork"))->Checked());
    EXPECT_EQ(editor.shown(), 1);
    EXPECT_FALSE(texts(form->ListView1(4)).filter(QStringLiteral("смета")).isEmpty());
    EXPECT_TRUE(form->Frame2()->Caption().isEmpty()) << form->Frame2()->Caption().toStdString();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

TEST_F(WorksMenuWindowTest, ShiftCtrlF6OpensTheCompositeProjectChosenInTheBrowser)
{
    auto form = load();
    ShellPanels &p = form->panels();
    const QString garden = m_projects + QStringLiteral("\\Сад");
    // The browser over the projects root answers from the root folder's own name on.
    TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), true},
                                                                {QStringLiteral("Path"), QStringLiteral("Проекты\\Сад")},
                                                                {QStringLiteral("CloseFold"), true},
                                                                {QStringLiteral("File"), true}});
    Forms::ListView *view = form->ListView1(1);
    view->setSelectedItem(view->FindItem(QStringLiteral("..")));
    int key = 117, shift = 3;
    p.ListView1_KeyDown(1, key, shift);
    const QVariantMap asked = TestEnv::shownDialog(QStringLiteral("frmBrowse"));
    EXPECT_EQ(asked.value(QStringLiteral("title")).toString(), QStringLiteral("Выбор Составного проекта"));
    EXPECT_EQ(asked.value(QStringLiteral("Root")).toString(), m_projects);
    EXPECT_EQ(asked.value(QStringLiteral("Path")).toString(), QStringLiteral("Проекты\\Дом"));
    EXPECT_TRUE(WinPath::samePath(form->state().DirPath, garden)) << form->state().DirPath.toStdString();
    EXPECT_FALSE(texts(view).filter(QStringLiteral("план")).isEmpty()) << texts(view).join(u',').toStdString();
    // Moved on to a folder without Works, the submenu goes.
    EXPECT_TRUE(shownWorks(*form).isEmpty());
}

TEST_F(WorksMenuWindowTest, TheRightPanelsViewBecomesAWorkThroughThePropertiesWindow)
{
    auto form = load();
    shownWorks(*form)[1]->trigger();  // "Тексты|Старое": two folders in the right panel
    ASSERT_TRUE(form->ListView1(4)->isVisibleTo(form.get()));
    Boxes::ScriptedBoxes &boxes = TestEnv::boxes();

    // Cancelled: nothing is written.
    const QByteArray before = TestEnv::readFile(WinPath::toNative(Works::fileOf(m_home)));
    boxes.answerDialog(QStringLiteral("frmWorkProp"), {{QStringLiteral("cFlag"), true}});
    form->Menus(QStringLiteral("mnuRighAddCurWork"))->Click();
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(Works::fileOf(m_home))), before);
    ASSERT_FALSE(boxes.shown().empty());
    const QVariantMap offered = boxes.shown().back().arguments;
    EXPECT_EQ(offered.value(QStringLiteral("txtName")).toString(), QStringLiteral("Тексты"));
    EXPECT_EQ(offered.value(QStringLiteral("LvwPath1")).toStringList(),
              (QStringList{m_home + QStringLiteral("\\Тексты"), m_home + QStringLiteral("\\Старое")}));
    EXPECT_EQ(offered.value(QStringLiteral("LvwTemplates1")).toString(), QStringLiteral("*.txt"));

    // Accepted under another name: appended last, in the menu, its row taken in the view window.
    QVariantMap answer = offered;
    answer[QStringLiteral("oFlag")] = true;
    answer[QStringLiteral("txtName")] = QStringLiteral("Тексты 2");
    boxes.answerDialog(QStringLiteral("frmWorkProp"), answer);
    form->Menus(QStringLiteral("mnuRighAddCurWork"))->Click();
    WorkList works;
    ASSERT_TRUE(Works::Works_read(m_home, works));
    ASSERT_EQ(works.size(), 3);
    EXPECT_EQ(works[2].Name, QStringLiteral("Тексты 2"));
    EXPECT_EQ(works[2].Paths, offered.value(QStringLiteral("LvwPath1")).toStringList());
    const QList<QAction *> items = shownWorks(*form);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[2]->text(), QStringLiteral("Тексты 2"));
    ASSERT_NE(form->ListView1(1)->SelectedItem(), nullptr);
    EXPECT_EQ(form->ListView1(1)->SelectedItem()->Text(), QStringLiteral("Тексты 2"));

    // A name the list cannot carry is refused with a message; the file stays.
    const QByteArray three = TestEnv::readFile(WinPath::toNative(Works::fileOf(m_home)));
    answer[QStringLiteral("txtName")] = QStringLiteral("Тексты, черновики");
    boxes.answerDialog(QStringLiteral("frmWorkProp"), answer);
    boxes.answerMsg(Boxes::vbOK, QStringLiteral("не сохранён"));
    form->Menus(QStringLiteral("mnuRighAddCurWork"))->Click();
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(Works::fileOf(m_home))), three);
    EXPECT_TRUE(boxes.unexpected().isEmpty()) << boxes.unexpected().join(u'|').toStdString();
    EXPECT_EQ(boxes.pendingAnswers(), 0);
}

TEST_F(WorksMenuWindowTest, ANewWorkFromAFolderPickedInTheBrowser)
{
    auto form = load();
    ShellPanels &p = form->panels();
    const QString picked = m_projects + QStringLiteral("\\Сад");
    TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), true}, {QStringLiteral("Path"), picked}});
    QVariantMap answer{{QStringLiteral("oFlag"), true},         {QStringLiteral("txtName"), QStringLiteral("Сад")},
                       {QStringLiteral("LvwPath1"), QStringList{picked}}, {QStringLiteral("LvwTemplates1"), QStringLiteral("*.*")},
                       {QStringLiteral("chkChild"), true},      {QStringLiteral("chkInChild"), true}};
    TestEnv::boxes().answerDialog(QStringLiteral("frmWorkProp"), answer);
    form->Menus(QStringLiteral("mnuProjNewWork"))->Click();
    EXPECT_EQ(TestEnv::shownDialog(QStringLiteral("frmBrowse")).value(QStringLiteral("title")).toString(), QStringLiteral("Выбор Рабочего каталога"));
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(TestEnv::boxes().shown().back().arguments.value(QStringLiteral("txtName")).toString(), QStringLiteral("Сад"));
    WorkList works;
    ASSERT_TRUE(Works::Works_read(m_home, works));
    ASSERT_EQ(works.size(), 3);
    EXPECT_EQ(works[2].Path(), picked);
    EXPECT_EQ(shownWorks(*form).size(), 3);
    EXPECT_EQ(form->Frame2()->Caption(), QStringLiteral("Сад"));
    ASSERT_NE(form->ListView1(1)->SelectedItem(), nullptr);
    EXPECT_EQ(form->ListView1(1)->SelectedItem()->Text(), QStringLiteral("Сад"));
    EXPECT_EQ(p.Works.size(), 3);
}

// The browser's path is taken as its path box held it: a blank typed after an existing folder
// names another folder, which does not exist, so the work is offered under the path itself.
TEST_F(WorksMenuWindowTest, ANewWorkTakesTheBrowsersPathAsTyped)
{
    auto form = load();
    const QString typed = m_projects + QStringLiteral("\\Сад ");
    TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), true}, {QStringLiteral("Path"), typed}});
    TestEnv::boxes().answerDialog(QStringLiteral("frmWorkProp"), {{QStringLiteral("oFlag"), false}, {QStringLiteral("cFlag"), true}});
    ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Проекты"), QStringLiteral("Новый"), QStringLiteral("Рабочий каталог")}),
              QString());
    const QVariantMap offered = TestEnv::shownDialog(QStringLiteral("frmWorkProp"));
    EXPECT_EQ(offered.value(QStringLiteral("LvwPath1")).toStringList(), QStringList{typed});
    EXPECT_EQ(offered.value(QStringLiteral("txtName")).toString(), typed);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// "Правая" > "Редактирование списка Рабочих каталогов" in a project without Works asks for a
// first one: the folder browser takes its answer from the box layer (cancelled: nothing asked
// or written further).
TEST_F(WorksMenuWindowTest, TheEditorOfAProjectWithoutWorksAsksTheFolderBrowserForTheFirst)
{
    QFile::remove(WinPath::toNative(m_home) + QStringLiteral("/work.lst"));
    auto form = started();
    const QString picked = m_home + QStringLiteral("\\Тексты");
    Boxes::ScriptedBoxes &boxes = TestEnv::boxes();
    boxes.answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), false}});
    form->Menus(QStringLiteral("mnuWorksEdit"))->Click();
    const QVariantMap asked = TestEnv::shownDialog(QStringLiteral("frmBrowse"));
    EXPECT_EQ(asked.value(QStringLiteral("title")).toString(), QStringLiteral("Выбор Рабочего каталога"));
    EXPECT_TRUE(TestEnv::shownDialog(QStringLiteral("frmWorkProp")).isEmpty());
    WorkList works;
    EXPECT_FALSE(Works::Works_read(m_home, works) && !works.isEmpty());

    boxes.answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), true}, {QStringLiteral("Path"), WinPath::toNative(picked)}});
    boxes.answerDialog(QStringLiteral("frmWorkProp"), {{QStringLiteral("oFlag"), true}, {QStringLiteral("txtName"), QStringLiteral("Тексты")},
                                                       {QStringLiteral("LvwPath1"), QStringList{picked}},
                                                       {QStringLiteral("LvwTemplates1"), QStringLiteral("*.txt")}});
    form->Menus(QStringLiteral("mnuWorksEdit"))->Click();
    EXPECT_TRUE(boxes.unexpected().isEmpty()) << boxes.unexpected().join(u',').toStdString();
    EXPECT_EQ(boxes.pendingAnswers(), 0);
    ASSERT_TRUE(Works::Works_read(m_home, works));
    ASSERT_EQ(works.size(), 1);
    EXPECT_EQ(works[0].Path(), picked);
    EXPECT_EQ(form->state().Path4, picked);
}

TEST_F(WorksMenuWindowTest, TheListEditorMovesRenamesDeletesAndOpensAWork)
{
    auto form = started();
    Works::WorksAppend(m_home, {work("Третий", {m_home + QStringLiteral("\\Старое")}, "*.*")});
    QStringList steps;
    auto *timer = new QTimer(form.get());
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        auto *editor = qobject_cast<frmWork *>(QApplication::activeModalWidget());
        if (!editor || !editor->isVisible())
            return;
        timer->stop();
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Рабочие каталоги"));
        ASSERT_EQ(editor->ListView1->topLevelItemCount(), 3);
        // The third up by one: in the file and in the menu at once.
        editor->selectRow(3);
        editor->cmdUp->click();
        WorkList works;
        Works::Works_read(m_home, works);
        steps << works.value(1).Name;
        steps << QString::number(shownWorks(*form).size());
        // Renamed in place, a comma dropped.
        editor->ListView1->topLevelItem(1)->setText(0, QStringLiteral("Старое, архив"));
        Works::Works_read(m_home, works);
        steps << works.value(1).Name;
        steps << shownWorks(*form).value(1)->text();
        // The first deleted: its follower is taken.
        editor->selectRow(1);
        editor->cmdDel->click();
        steps << QString::number(editor->selectedRow()) + u':' + editor->ListView1->topLevelItem(0)->text(0);
        // OK opens the taken work in the right panel.
        editor->cmdOK->click();
    });
    timer->start(20);
    form->Menus(QStringLiteral("mnuWorksEdit"))->Click();
    EXPECT_EQ(steps, (QStringList{"Третий", "3", "Старое архив", "Старое архив", "1:Старое архив"}));
    EXPECT_EQ(form->Frame2()->Caption(), QStringLiteral("Старое архив"));
    EXPECT_EQ(form->state().WN4, QStringLiteral("0"));
    EXPECT_FALSE(texts(form->ListView1(4)).filter(QStringLiteral("письмо")).isEmpty()) << texts(form->ListView1(4)).join(u',').toStdString();
    EXPECT_EQ(shownWorks(*form).size(), 2);
}

// The editor is the start-up's named window: "Редактирование списка Рабочих каталогов" and
// "Рабочий Каталог" ask the box layer for it with the view window's folder, and an answer
// scripted there opens no window and leaves work.lst alone.
TEST_F(WorksMenuWindowTest, TheListEditorIsAskedForByNameWithTheEditedFolder)
{
    auto form = load();
    WorkList before;
    ASSERT_TRUE(Works::Works_read(m_home, before));
    Boxes::ScriptedBoxes &boxes = TestEnv::boxes();
    bool windowShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            windowShown = true;
            w->close();
        }
    });
    watch.start(10);
    boxes.answerDialog(QStringLiteral("frmWork"), {});
    form->Menus(QStringLiteral("mnuWorksEdit"))->Click();
    EXPECT_EQ(TestEnv::shownDialog(QStringLiteral("frmWork")).value(QStringLiteral("Path")).toString(), m_home);
    boxes.clear();
    boxes.answerDialog(QStringLiteral("frmWork"), {});
    form->wFlag = false;
    form->panels().mnuViewWork_Click();
    EXPECT_EQ(TestEnv::shownDialog(QStringLiteral("frmWork")).value(QStringLiteral("Path")).toString(), m_home);
    EXPECT_EQ(boxes.pendingAnswers(), 0);
    EXPECT_FALSE(windowShown);
    WorkList after;
    ASSERT_TRUE(Works::Works_read(m_home, after));
    EXPECT_EQ(after, before);
}

TEST_F(WorksMenuWindowTest, ShiftF7MakesACompositeProjectAndOpensIt)
{
    auto form = load();
    ShellPanels &p = form->panels();
    Boxes::ScriptedBoxes &boxes = TestEnv::boxes();
    auto press = [&] {
        Forms::ListView *view = form->ListView1(1);
        view->setSelectedItem(view->FindItem(QStringLiteral("..")));
        int key = 118, shift = 1;
        p.ListView1_KeyDown(1, key, shift);
    };
    const QVariantMap answer{{QStringLiteral("result"), 1}, {QStringLiteral("name"), QStringLiteral("Огород: весна")},
                             {QStringLiteral("comments"), QStringLiteral("Грядки")}};
    boxes.answerDialog(QStringLiteral("InputNameAndComments"), answer);
    press();
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown().back().arguments.value(QStringLiteral("caption")).toString(), QStringLiteral("Создание Составного Проекта"));
    const QString native = TestEnv::home() + QStringLiteral("/Проекты/Дом");
    QStringList made = QDir(native).entryList({QStringLiteral("Огород*")}, QDir::Dirs);
    ASSERT_EQ(made.size(), 1);
    const QString project = native + QLatin1Char('/') + made.first();
    EXPECT_TRUE(QFileInfo(project + QStringLiteral("/Cache")).isDir());
    EXPECT_EQ(Files::GetAttr(WinPath::fromNative(project + QStringLiteral("/Cache"))) & Files::vbHidden, Files::vbHidden);
    EXPECT_EQ(TestEnv::readFile(project + QStringLiteral("/dirinfo")), CodePage::toAnsi(QStringLiteral("Грядки\r\n")));
    EXPECT_TRUE(WinPath::samePath(form->state().DirPath, WinPath::fromNative(project))) << form->state().DirPath.toStdString();
    // The typed name, which the disk cannot carry, is the project's display name.
    EXPECT_NE(made.first(), QStringLiteral("Огород: весна"));
    form->setDir1Path(m_home);
    EXPECT_TRUE(texts(form->ListView1(1)).contains(QStringLiteral("Огород: весна"))) << texts(form->ListView1(1)).join(u',').toStdString();

    // The same name again is refused; Отмена makes nothing.
    boxes.answerDialog(QStringLiteral("InputNameAndComments"), answer);
    boxes.answerMsg(Boxes::vbOK, QStringLiteral("уже существует"));
    press();
    boxes.answerDialog(QStringLiteral("InputNameAndComments"), {{QStringLiteral("result"), -1}});
    press();
    EXPECT_EQ(QDir(native).entryList({QStringLiteral("Огород*")}, QDir::Dirs).size(), 1);
    EXPECT_TRUE(boxes.unexpected().isEmpty()) << boxes.unexpected().join(u'|').toStdString();
    EXPECT_EQ(boxes.pendingAnswers(), 0);
}

} // namespace

namespace {

// A work chosen from the menu, the work view switched off ("Рабочий Каталог" by its key Ctrl+F4,
// or "Скрыть Правую панель") and on again (Ctrl+F4 or the toolbar's button "Work"): the
// editor opens, and its OK lists the work selected there (the same or another) with that
// work's folders and template.
TEST_F(WorksMenuWindowTest, SwitchingTheWorkViewOnAgainListsTheWorkWithItsTemplate)
{
    const struct {
        QStringList off;
        bool button;
        int row;
        const char *caption, *tmpl, *shown, *notShown;
    } cases[] = {
        {{}, false, 1, "Чертежи", "*.dwg", "фасад", "заметка"},
        {{"Правая", "Скрыть Правую панель"}, false, 1, "Чертежи", "*.dwg", "фасад", "заметка"},
        {{}, false, 2, "Тексты|Старое", "*.txt", "письмо", "фасад"},
        {{"Правая", "Скрыть Правую панель"}, true, 2, "Тексты|Старое", "*.txt", "письмо", "фасад"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.off.isEmpty() ? std::string("Ctrl+F4") : c.off.join(u'>').toStdString()) + (c.button ? " button" : " key") +
                     " row " + std::to_string(c.row));
        auto form = load();
        int opened = 0;
        const TestEnv::RealWindow editor(QStringLiteral("frmWork"), [&](QWidget &w) {
            auto *window = qobject_cast<frmWork *>(&w);
            ASSERT_NE(window, nullptr);
            ++opened;
            QTreeWidgetItem *item = window->ListView1->topLevelItem(c.row - 1);
            UserInput::click(window->ListView1->viewport(), window->ListView1->visualItemRect(item).center());
            UserInput::press(window->cmdOK);
        });
        QMenuBar *bar = form->menuBar();
        ASSERT_EQ(UserInput::chooseMenu(bar, {QStringLiteral("Правая"), QStringLiteral("Рабочие каталоги"), QStringLiteral("Чертежи")}),
                  QString());
        const auto listsOnly = [&](const char *shown, const char *notShown) {
            const QStringList right = texts(form->ListView1(4));
            return !right.filter(QString::fromUtf8(shown)).isEmpty() && right.filter(QString::fromUtf8(notShown)).isEmpty();
        };
        ASSERT_TRUE(listsOnly("фасад", "заметка")) << texts(form->ListView1(4)).join(u',').toStdString();
        Forms::Menu *viewWork = form->Menus(QStringLiteral("mnuViewWork"));
        ASSERT_TRUE(viewWork->Checked());
        const auto ctrlF4 = [&] {
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            UserInput::key(Qt::Key_F4, Qt::ControlModifier);
        };
        if (c.off.isEmpty())
            ctrlF4();
        else
            ASSERT_EQ(UserInput::chooseMenu(bar, c.off), QString());
        EXPECT_FALSE(viewWork->Checked());
        if (c.button)
            UserInput::press(form->Toolbar1()->Buttons().Item(QStringLiteral("Work"))->widget());
        else
            ctrlF4();
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(viewWork->Checked());
        EXPECT_TRUE(form->Frame2()->isVisibleTo(form.get()));
        EXPECT_EQ(form->state().WN4, QString::number(c.row - 1));
        EXPECT_EQ(form->state().Template4, QString::fromLatin1(c.tmpl));
        EXPECT_EQ(form->panels().panel[4].filter.Template, QString::fromLatin1(c.tmpl));
        EXPECT_TRUE(listsOnly(c.shown, c.notShown)) << texts(form->ListView1(4)).join(u',').toStdString();
        EXPECT_EQ(form->Frame2()->Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(form->panels().panel[4].statusText, QString::fromUtf8(c.caption));
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
    }
}

} // namespace

namespace {

// A double-click where the view window draws its row of that text (and icon, when given).
bool activateRow(Form1 &form, const QString &text, const QString &icon = {})
{
    Forms::ListView *list = form.ListView1(1);
    for (int i = 1; i <= list->ListItems().Count(); ++i) {
        Forms::ListItem *it = list->ListItems().Item(i);
        if (it->Text() == text && (icon.isEmpty() || it->Icon() == icon)) {
            it->EnsureVisible();
            QApplication::processEvents();
            UserInput::doubleClick(list->widget(), list->ItemRect(it, Forms::ListView::lvirLabel).center());
            return true;
        }
    }
    return false;
}

// A work opened in the view window shows its additional folders in the right panel; ".." out
// of it closes that panel again (the application list shown before comes back).
TEST_F(WorksMenuWindowTest, LeavingAWorkClosesItsAdditionalPanel)
{
    auto form = started();
    ASSERT_TRUE(activateRow(*form, QStringLiteral("Чертежи"), QStringLiteral("Work")));
    ASSERT_EQ(form->state().WN, QStringLiteral("0"));
    ASSERT_FALSE(texts(form->ListView1(4)).filter(QStringLiteral("смета")).isEmpty()) << texts(form->ListView1(4)).join(u',').toStdString();
    ASSERT_TRUE(form->Menus(QStringLiteral("mnuViewWork"))->Checked());
    ASSERT_TRUE(activateRow(*form, QStringLiteral("..")));
    EXPECT_TRUE(WinPath::samePath(form->state().DirPath, m_home)) << form->state().DirPath.toStdString();
    EXPECT_EQ(form->state().WN, QStringLiteral("-1"));
    EXPECT_FALSE(form->Menus(QStringLiteral("mnuViewWork"))->Checked());
    EXPECT_FALSE(form->Chk_work);
    EXPECT_TRUE(form->Menus(QStringLiteral("mnuViewAppList"))->Checked());
    EXPECT_EQ(form->Frame2()->Caption(), QStringLiteral("Список Приложений"));
    EXPECT_TRUE(texts(form->ListView1(4)).filter(QStringLiteral("смета")).isEmpty()) << texts(form->ListView1(4)).join(u',').toStdString();
    // The work's row is selected again in the view window.
    ASSERT_NE(form->ListView1(1)->SelectedItem(), nullptr);
    EXPECT_EQ(form->ListView1(1)->SelectedItem()->Icon(), QStringLiteral("Work"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// ".." from the root of the archive of finished projects to the top level (the projects root
// has no ".."; its ". .." chooses a project): the Works menu of the folder left goes too.
TEST_F(WorksMenuWindowTest, TheTopLevelHasNoWorksMenu)
{
    const QString archive = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Архив")));
    Works::WorksWrite(archive, {});
    Works::WorksAppend(archive, {work("Корень", {m_home}, "*.*")});
    ShellWindowFixture::writeIni(m_projects, m_home,
                                 QStringLiteral("ArcProjects=") + archive + QStringLiteral("\r\n[View]\r\nSrv=1\r\nApp=1\r\n"));
    auto form = ShellWindowFixture::start(m_app);
    m_editor = std::make_unique<TestEnv::RealWindow>(QStringLiteral("frmWork"), [](QWidget &) {});
    form->state().DirRoot = archive;
    form->setDir1Path(archive);
    ASSERT_TRUE(WinPath::samePath(form->state().DirPath, archive)) << form->state().DirPath.toStdString();
    ASSERT_EQ(shownWorks(*form).size(), 1);
    ASSERT_TRUE(activateRow(*form, QStringLiteral(".."))) << texts(form->ListView1(1)).join(u',').toStdString();
    ASSERT_TRUE(form->state().Path1.isEmpty()) << form->state().Path1.toStdString();
    EXPECT_TRUE(form->panels().Works.isEmpty());
    EXPECT_TRUE(shownWorks(*form).isEmpty());
    for (const char *name : {"mnuWork0", "line5"})
        EXPECT_FALSE(form->Menus(QString::fromLatin1(name))->Visible()) << name;
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

} // namespace

namespace {

// A transparent work opened in the view window lists the files of its folders' whole sub-folder
// trees, with no sub-folder rows; its further folders are those trees.
TEST_F(WorksMenuWindowTest, ATransparentWorkInTheViewWindowListsItsSubFolderTrees)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Чертежи/Старые/эскиз.dwg"), "x");
    WorkList works;
    ASSERT_TRUE(Works::Works_read(m_home, works));
    WorkEntry all = work("Весь дом", {m_home + QStringLiteral("\\Чертежи")}, "*.*");
    all.Transparent = true;
    all.ShowSubFolders = true;
    works << all;
    Works::WorksWrite(m_home, works);
    auto form = started();
    ASSERT_TRUE(activateRow(*form, QStringLiteral("Весь дом"), QStringLiteral("Work")));
    ASSERT_EQ(form->state().WN, QStringLiteral("2"));
    const QStringList rows = texts(form->ListView1(1));
    for (const char *name : {"фасад", "заметка", "эскиз"})
        EXPECT_FALSE(rows.filter(QString::fromUtf8(name)).isEmpty()) << name << " in " << rows.join(u',').toStdString();
    EXPECT_FALSE(rows.contains(QStringLiteral("Старые"))) << rows.join(u',').toStdString();
    EXPECT_EQ(form->panels().panel[1].altFolders.value_or(QStringList()),
              QStringList{m_home + QStringLiteral("\\Чертежи\\Старые")});
}

} // namespace

namespace {

// Shift+F7 pressed in the view window with names it cannot make: each gets the command's own
// box, and nothing is made.
TEST_F(WorksMenuWindowTest, ShiftF7RefusesANameThatCleansToNothingOrNamesAFile)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Смета"), "a file");
    auto form = load();
    const QString home = TestEnv::home() + QStringLiteral("/Проекты/Дом");
    const QStringList before = QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const struct {
        const char *typed, *box;
    } cases[] = {
        {":", "уже существует! Выберите другое имя"},
        {"Смета", "в пп mnuProjNewFolder \r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        TestEnv::boxes()
            .answerDialog(QStringLiteral("InputNameAndComments"), {{QStringLiteral("result"), 1}, {QStringLiteral("name"), QString::fromUtf8(c.typed)}})
            .answerMsg(Boxes::vbOK, QString::fromUtf8(c.box));
        form->activateWindow();
        form->ListView1(1)->currentView()->setFocus();
        UserInput::key(Qt::Key_F7, Qt::ShiftModifier);
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    }
    EXPECT_EQ(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}

} // namespace

namespace {

// "Скрыть Правую панель" is offered only in a folder with Works; a Work shown in the right panel
// keeps its frame while the view window is in a folder without Works, also when the frames are
// laid out again, and the item, back in the Work's folder, still leaves the Work.
TEST_F(WorksMenuWindowTest, HidingTheRightPanelIsOfferedOnlyInAFolderWithWorks)
{
    auto form = started();
    const auto rightMenu = [&] {
        EXPECT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Правая")}), QString());
        const QStringList items = UserInput::popupCaptions();
        UserInput::closePopups();
        return items;
    };
    const auto open = [&](const QString &row) {
        QAbstractItemView *view = form->ListView1(1)->currentView();
        const QModelIndex at = UserInput::rowWithText(view, row);
        ASSERT_TRUE(at.isValid()) << row.toStdString() << texts(form->ListView1(1)).join(u',').toStdString();
        UserInput::doubleClickRow(view, at);
    };
    const QString hide = QStringLiteral("Скрыть Правую панель");
    ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Правая"), QStringLiteral("Рабочие каталоги"),
                                                      QStringLiteral("Чертежи")}),
              QString());
    ASSERT_TRUE(form->Chk_work);
    EXPECT_TRUE(rightMenu().contains(hide)) << rightMenu().join(u',').toStdString();

    open(QStringLiteral(".."));
    open(QStringLiteral("Сад"));
    ASSERT_TRUE(WinPath::samePath(form->state().DirPath, m_projects + QStringLiteral("\\Сад")));
    const QStringList inGarden = rightMenu();
    EXPECT_FALSE(inGarden.contains(hide)) << inGarden.join(u',').toStdString();
    EXPECT_FALSE(inGarden.contains(QStringLiteral("Рабочие каталоги")));
    EXPECT_NE(inGarden.value(0), QStringLiteral("-"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Вид"), QStringLiteral("Панели"), QStringLiteral("Сервисная")}), QString());
        EXPECT_TRUE(form->Frame2()->isVisibleTo(form.get())) << i;
        EXPECT_EQ(form->Frame2()->Caption(), QStringLiteral("Чертежи")) << i;
    }

    open(QStringLiteral(".."));
    open(QStringLiteral("Дом"));
    ASSERT_TRUE(rightMenu().contains(hide));
    EXPECT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Правая"), hide}), QString());
    EXPECT_FALSE(form->Chk_work);
    EXPECT_EQ(form->Frame2()->Caption(), QStringLiteral("Список Приложений"));
}

} // namespace

namespace {

bool anyChecked(const QList<QAction *> &items)
{
    for (QAction *a : items)
        if (a->isChecked())
            return true;
    return false;
}

// Each right-panel command that shows another place there takes the check mark off the work
// shown before; a drive leaves wFlag set, so "Рабочий Каталог" lists the drive afterwards.
TEST_F(WorksMenuWindowTest, AnotherPlaceInTheRightPanelUnticksTheWork)
{
    const QString other = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Другое")));
    TestEnv::writeFile(QStringLiteral("Другое/лист.txt"), "x");
    WinPath::setMapping(QStringLiteral("D:"), TestEnv::makeDir(QStringLiteral("drive-d")));
    Registry::setString(Registry::HKEY_CURRENT_USER, QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                        QStringLiteral("Desktop"), other);
    const struct {
        const char *name;
        std::function<void(Form1 &)> run;
    } cases[] = {
        {"Alt+F2",
         [&](Form1 &form) {
             TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), true},
                                                                         {QStringLiteral("Path"), other},
                                                                         {QStringLiteral("CloseFold"), true},
                                                                         {QStringLiteral("File"), true}});
             form.activateWindow();
             form.ListView1(4)->currentView()->setFocus();
             form.Ind_listview = 4;
             UserInput::key(Qt::Key_F2, Qt::AltModifier);
         }},
        {"Рабочий стол",
         [](Form1 &form) { ASSERT_EQ(UserInput::chooseMenu(form.menuBar(), {QStringLiteral("Правая"), QStringLiteral("Рабочий стол")}), QString()); }},
        {"the cache",
         [](Form1 &form) {
             ASSERT_EQ(UserInput::chooseMenu(form.menuBar(), {QStringLiteral("Правая"), QStringLiteral("Показать Кэш Internet Explorer Ctrl+E")}),
                       QString());
         }},
        {"the web-site archive",
         [&](Form1 &form) {
             form.state().SaveHTMLPath = other;
             ASSERT_EQ(UserInput::chooseMenu(form.menuBar(), {QStringLiteral("Правая"), QStringLiteral("Показать архив Web - сайтов Ctrl+W")}),
                       QString());
         }},
        {"drive D:",
         [](Form1 &form) {
             form.panels().DrvLst2_Click(form.Toolbar1()->Buttons().Item(QStringLiteral("Work"))->ButtonMenus().Item(QStringLiteral("D:\\ 2"))->Index());
             EXPECT_TRUE(form.wFlag);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto form = load();
        ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Правая"), QStringLiteral("Рабочие каталоги"), QStringLiteral("Чертежи")}),
                  QString());
        ASSERT_TRUE(anyChecked(shownWorks(*form)));
        c.run(*form);
        EXPECT_FALSE(anyChecked(shownWorks(*form)));
        EXPECT_EQ(form->state().WN4 == QStringLiteral("0"), QString::fromLatin1(c.name) == QLatin1String("the cache"));
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
    }
    WinPath::setMapping(QStringLiteral("D:"), QString());
}

// "Рабочий стол" in the right panel titles its frame; over the cache view, whose leaving lists
// the folder, the frame names the folder itself. The status text is the title either way.
TEST_F(WorksMenuWindowTest, TheDesktopItemTitlesTheFrameAndOverTheCacheNamesTheFolder)
{
    const QString desktop = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Стол")));
    TestEnv::writeFile(QStringLiteral("Стол/лист.txt"), "x");
    Registry::setString(Registry::HKEY_CURRENT_USER, QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                        QStringLiteral("Desktop"), desktop);
    for (const bool overCache : {false, true}) {
        SCOPED_TRACE(overCache ? "over the cache view" : "over a folder");
        auto form = load();
        if (overCache) {
            ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Правая"), QStringLiteral("Показать Кэш Internet Explorer Ctrl+E")}),
                      QString());
            ASSERT_TRUE(form->panels().panel[4].ieCache);
        }
        ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Правая"), QStringLiteral("Рабочий стол")}), QString());
        EXPECT_FALSE(form->panels().panel[4].ieCache);
        EXPECT_TRUE(texts(form->ListView1(4)).contains(QStringLiteral("лист")));
        EXPECT_EQ(form->Frame2()->Caption(), overCache ? desktop : QStringLiteral("Рабочий стол"));
        EXPECT_EQ(form->panels().panel[4].statusText, QStringLiteral("Рабочий стол"));
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
    }
}

// Whatever writes the view window's work.lst, the submenu shows the new list: a work renamed in
// the view window, and one appended by another writer.
TEST_F(WorksMenuWindowTest, TheSubmenuFollowsEveryWriterOfTheWorkLst)
{
    auto form = load();
    ASSERT_EQ(shownWorks(*form).size(), 2);
    Forms::ListView *view = form->ListView1(1);
    Forms::ListItem *row = nullptr;
    for (Forms::ListItem *it : view->ListItems())
        if (it->Text() == QStringLiteral("Чертежи") && it->Icon() == QStringLiteral("Work"))
            row = it;
    ASSERT_NE(row, nullptr) << texts(view).join(u',').toStdString();
    for (Forms::ListItem *it : view->ListItems())
        it->setSelected(false);
    row->setSelected(true);
    view->setSelectedItem(row);
    form->activateWindow();
    view->currentView()->setFocus();
    form->Ind_listview = 1;
    // The row's name edited in place and ended with Enter, which stays the editor's: the row
    // is not opened.
    view->StartLabelEdit();
    QApplication::processEvents();
    auto *editor = view->currentView()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    editor->selectAll();
    UserInput::type(QStringLiteral("Планы"));
    UserInput::key(Qt::Key_Return);
    UserInput::waitUntil([&] { return !shownWorks(*form).isEmpty() && shownWorks(*form).first()->text() == QStringLiteral("Планы"); });
    QList<QAction *> items = shownWorks(*form);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Планы"));
    EXPECT_TRUE(texts(view).contains(QStringLiteral("Планы"))) << texts(view).join(u',').toStdString();

    Works::WorksAppend(m_home, {work("Сад", {m_projects + QStringLiteral("\\Сад")}, "*.*")});
    UserInput::waitUntil([&] { return shownWorks(*form).size() == 3; });
    items = shownWorks(*form);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[2]->text(), QStringLiteral("Сад"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// A transparent work's additional folders in the right panel: its folder trees are merged, no
// sub-folder rows, "CloseFold" released, ".." selected, no work ticked and no status text.
TEST_F(WorksMenuWindowTest, ATransparentWorksAdditionalFoldersBringTheirTrees)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Тексты/Главы/глава.txt"), "x");
    WorkList works;
    ASSERT_TRUE(Works::Works_read(m_home, works));
    works[0].Transparent = true;
    works[0].ShowSubFolders = true;
    Works::WorksWrite(m_home, works);
    auto form = started();
    form->Ind_listview = 4;
    ASSERT_TRUE(activateRow(*form, QStringLiteral("Чертежи"), QStringLiteral("Work")));
    const QStringList right = texts(form->ListView1(4));
    EXPECT_TRUE(right.contains(QStringLiteral("смета"))) << right.join(u',').toStdString();
    EXPECT_TRUE(right.contains(QStringLiteral("глава"))) << right.join(u',').toStdString();
    EXPECT_FALSE(right.contains(QStringLiteral("Главы"))) << right.join(u',').toStdString();
    EXPECT_FALSE(form->panels().panel[4].filter.ShowFolders);
    EXPECT_FALSE(anyChecked(shownWorks(*form)));
    EXPECT_EQ(form->state().WN4, QStringLiteral("-1"));
    EXPECT_TRUE(form->panels().panel[4].statusText.isEmpty()) << form->panels().panel[4].statusText.toStdString();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

} // namespace
