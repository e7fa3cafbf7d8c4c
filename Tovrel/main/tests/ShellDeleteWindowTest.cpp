// "Отправить в Корзину" in the shell's window as the program starts it: the command of the
// "Проекты" menu and of the panels' context menu, the question before anything changes, and the
// status bar through the run.

#include "Platform/Forms/Menu.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"
#include "Tovrel/panels/PanelDelete.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/services/ShellNames.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>

#include <QKeySequence>
#include <gtest/gtest.h>

namespace {

class ShellDeleteWindow : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Projects")));
        for (const char *f : {"Projects/Alpha/a.txt", "Projects/Alpha/page.htm", "Projects/Alpha/page.files/pic.png"})
            TestEnv::writeFile(QString::fromUtf8(f), "1");
        ShellWindowFixture::writeIni(m_projects, m_projects + QStringLiteral("\\Alpha"));
        m_form = ShellWindowFixture::start(m_app);
        m_form->setWidth(12000);
        m_form->setHeight(8000);
        QApplication::processEvents();
        m_form->activateWindow();
    }
    void TearDown() override
    {
        PanelDelete::setDiskDelete({});
        m_form.reset();
        for (int n = 1; n <= 4; ++n)
            ShellNames::panelTable(n).clear();
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }

    static bool there(const char *relative)
    {
        return QFileInfo::exists(TestEnv::home() + QStringLiteral("/Projects/Alpha/") + QString::fromUtf8(relative));
    }
    QAbstractItemView *view() { return m_form->ListView1(1)->currentView(); }
    Forms::ListItem *item(const QString &text)
    {
        for (Forms::ListItem *it : m_form->ListView1(1)->ListItems())
            if (it->Text() == text)
                return it;
        return nullptr;
    }
    QString status(const char *key) { return m_form->StatusBar1()->Panels().Item(QString::fromLatin1(key))->Text(); }
    // "Отправить в Корзину" from the context menu of the view window's row.
    void deleteFromRowMenu(const QString &text)
    {
        const QModelIndex row = UserInput::rowWithText(view(), text);
        ASSERT_TRUE(row.isValid()) << text.toStdString();
        QAbstractItemView *v = view();
        EXPECT_EQ(UserInput::chooseInPopupOpenedBy([v, row] { UserInput::clickRow(v, row, Qt::NoModifier, Qt::RightButton); },
                                                   {QStringLiteral("Отправить в Корзину")}),
                  QString());
    }

    QString m_app, m_projects;
    std::unique_ptr<Form1> m_form;
};

} // namespace

// A saved page goes with its companion folder, but only after Yes: a No leaves the panel, its
// selection and the status bar as they were. During the disk deletion the status bar says so,
// and at the end "Удаление завершено".
TEST_F(ShellDeleteWindow, TheRowsMenuDeletesThePageWithItsFolderOnlyAfterYes)
{
    ASSERT_TRUE(item(QStringLiteral("page"))) << "the view window lists the current project";
    UserInput::clickRow(view(), UserInput::rowWithText(view(), QStringLiteral("page")));
    const QString before = status("Status");

    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("Удалить выделенные объекты?"));
    deleteFromRowMenu(QStringLiteral("page"));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(there("page.htm"));
    EXPECT_TRUE(there("page.files/pic.png"));
    EXPECT_EQ(status("Status"), before);
    ASSERT_TRUE(item(QStringLiteral("page.files")));
    EXPECT_FALSE(item(QStringLiteral("page.files"))->Selected()) << "nothing changes before Yes";

    QString atDisk;
    PanelDelete::setDiskDelete([&](const QStringList &paths, bool toTrash) {
        atDisk = status("Status");
        return PanelDelete::engineDelete(paths, toTrash);
    });
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("Удалить выделенные объекты?"));
    deleteFromRowMenu(QStringLiteral("page"));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
    EXPECT_FALSE(there("page.htm"));
    EXPECT_FALSE(there("page.files"));
    EXPECT_TRUE(there("a.txt"));
    EXPECT_EQ(atDisk, QStringLiteral("Удаление файлов и папок ..."));
    EXPECT_EQ(status("Status"), QStringLiteral("Удаление завершено"));
    EXPECT_FALSE(item(QStringLiteral("page")));
}

// The menu's command in a panel with no row selected still asks, and after Yes runs through to
// "Удаление завершено" deleting nothing (the view window's files stay).
TEST_F(ShellDeleteWindow, TheMenuCommandWithNoRowSelectedAsksAndDeletesNothing)
{
    const QStringList command{QStringLiteral("Проекты"), QStringLiteral("Отправить в Корзину")};
    // A click into the project's empty application cache: that panel is active, with no row.
    QAbstractItemView *cache = m_form->ListView1(3)->currentView();
    ASSERT_TRUE(cache->isVisible());
    UserInput::click(cache->viewport(), cache->viewport()->rect().center());
    ASSERT_EQ(m_form->Ind_listview, 3);
    ASSERT_EQ(m_form->ListView1(3)->SelectedItem(), nullptr);
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("Удалить выделенные объекты?"));
    EXPECT_EQ(UserInput::chooseMenu(m_form->menuBar(), command), QString());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
    EXPECT_TRUE(there("a.txt"));
    EXPECT_TRUE(there("page.htm"));
    EXPECT_EQ(status("Status"), QStringLiteral("Удаление завершено"));
}

// A work deleted in the project tree leaves work.lst at once; the works are listed again, and the
// status bar ends as the run's last steps leave it: "Удаление завершено", "Command" empty and
// "Size" at the works' "100 %".
TEST_F(ShellDeleteWindow, AWorkDeletedInTheProjectTreeLeavesWorkLstAndTheWorksAreListedAgain)
{
    TestEnv::makeDir(QStringLiteral("Projects/Beta"));
    TestEnv::makeDir(QStringLiteral("Projects/Gamma"));
    WorkEntry build, release;
    build.Name = QStringLiteral("Сборка");
    build.Paths = {m_projects + QStringLiteral("\\Beta")};
    release.Name = QStringLiteral("Выпуск");
    release.Paths = {m_projects + QStringLiteral("\\Gamma")};
    Works::WorksAppend(m_projects + QStringLiteral("\\Alpha"), {build, release});
    EXPECT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Проекты"), QStringLiteral("Обновить")}), QString());
    ASSERT_TRUE(item(QStringLiteral("Сборка")));
    UserInput::clickRow(view(), UserInput::rowWithText(view(), QStringLiteral("Сборка")));
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("Удалить выделенные объекты?"));
    deleteFromRowMenu(QStringLiteral("Сборка"));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
    WorkList left;
    ASSERT_TRUE(Works::Works_read(m_projects + QStringLiteral("\\Alpha"), left));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.at(0).Name, QStringLiteral("Выпуск"));
    EXPECT_FALSE(item(QStringLiteral("Сборка")));
    ASSERT_TRUE(item(QStringLiteral("Выпуск")));
    EXPECT_EQ(item(QStringLiteral("Выпуск"))->Icon(), QStringLiteral("Work"));
    EXPECT_TRUE(there("a.txt"));
    EXPECT_EQ(status("Status"), QStringLiteral("Удаление завершено"));
    EXPECT_EQ(status("Command"), QString());
    EXPECT_EQ(status("Size"), QStringLiteral("100 %"));
}

// A protected plan stops the run before the disk is touched: the box says why, the panel is
// listed again, and the status bar does not report the delete as done.
TEST_F(ShellDeleteWindow, AProtectedPlanStopsTheRunAndIsNotReportedAsDone)
{
    const QString plan = TestEnv::writeFile(QStringLiteral("Projects/Alpha/subprj1.dat"), "SPRJ");
    QFile::setPermissions(plan, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Проекты"), QStringLiteral("Обновить")}), QString());
    ASSERT_TRUE(item(QStringLiteral("План работы")));
    UserInput::clickRow(view(), UserInput::rowWithText(view(), QStringLiteral("План работы")));
    UserInput::clickRow(view(), UserInput::rowWithText(view(), QStringLiteral("a")), Qt::ControlModifier);
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("Удалить выделенные объекты?"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Снимите защиту с удаляемого файла или каталога!"));
    deleteFromRowMenu(QStringLiteral("a"));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(plan));
    EXPECT_TRUE(there("a.txt")) << "nothing of the deletion list goes";
    EXPECT_TRUE(item(QStringLiteral("План работы")));
    EXPECT_TRUE(item(QStringLiteral("a")));
    EXPECT_NE(status("Status"), QStringLiteral("Удаление завершено"));
    EXPECT_NE(status("Status"), QStringLiteral("Рабочие каталоги - обновление"));
}

namespace {

// "Проекты ▸ Отправить в Корзину" shows its key, Del, beside the caption.
TEST_F(ShellDeleteWindow, TheMenuItemShowsItsDelKey)
{
    Forms::Menu *item = m_form->Menus(QStringLiteral("mnuProjDel"));
    ASSERT_NE(item, nullptr);
    const QString shown = item->action()->text();
    EXPECT_EQ(shown.section(u'\t', 0, 0), QStringLiteral("Отправить в Корзину"));
    EXPECT_EQ(QKeySequence(shown.section(u'\t', 1)), QKeySequence(Qt::Key_Delete)) << shown.toStdString();
}

} // namespace
