// The right frame's work mode in the main window the program starts: "Рабочий Каталог"
// (Ctrl+F4) opens the works editor of the view window's folder also without a current project,
// and after the list's only work was deleted it lists nothing of that work's folder.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/works/frmWork.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class RightFrameWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        TestEnv::writeFile(QStringLiteral("Проекты/Дом/Тексты/смета.txt"), "x");
        m_home = m_projects + QStringLiteral("\\Дом");
    }
    void TearDown() override
    {
        m_form.reset();
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    static WorkEntry work(const QString &name, const QString &path)
    {
        WorkEntry w;
        w.Name = name;
        w.Paths = {path};
        w.Template = QStringLiteral("*.*");
        w.ShowSubFolders = w.TemplateInSubFolders = true;
        return w;
    }
    void start(const QString &current)
    {
        ShellWindowFixture::writeIni(m_projects, current, QStringLiteral("[View]\r\nSrv=1\r\nApp=0\r\nWork=0\r\n"));
        m_form = ShellWindowFixture::start(m_app);
        activate();
    }
    // The main window active, as the window system makes it when a window over it closes.
    void activate()
    {
        m_form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }
    QStringList rightRows() const
    {
        QStringList out;
        for (Forms::ListItem *item : m_form->ListView1(4)->ListItems())
            out << item->Text();
        return out;
    }
    void deleteTheOnlyWorkAndSwitchTheWorkModeOffAndOn(bool further);
    QString m_app, m_projects, m_home;
    std::unique_ptr<Form1> m_form;
};

// Ctrl+F4 with no current project: the editor opens on the works of the projects root.
TEST_F(RightFrameWindowTest, CtrlF4OpensTheEditorWithoutACurrentProject)
{
    Works::WorksAppend(m_projects, {work(QStringLiteral("Корень"), m_home + QStringLiteral("\\Тексты"))});
    ASSERT_NO_FATAL_FAILURE(start(QString()));
    ASSERT_TRUE(cQuenta::instance().GetCurrentProjectFolder().isEmpty());
    QString folder;
    const TestEnv::RealWindow editor(QStringLiteral("frmWork"), [&](QWidget &w) {
        auto &e = static_cast<frmWork &>(w);
        folder = m_form->state().DirPath;
        ASSERT_EQ(e.ListView1->topLevelItemCount(), 1);
        EXPECT_EQ(e.ListView1->topLevelItem(0)->text(0), QStringLiteral("Корень"));
        UserInput::press(e.cmdClose);
    });
    // The editor closed with no work chosen: the new work asks for its folder (cancelled here).
    TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), false}});
    UserInput::key(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_EQ(editor.shown(), 1);
    // The start without a current project shows the top level: the view window is in no folder.
    EXPECT_TRUE(folder.isEmpty());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// The list's only work deleted in the editor: neither its folder nor its further folders are
// the right panel's any more, so "Рабочий Каталог" (the new-work dialogs cancelled) lists
// nothing of them.
TEST_F(RightFrameWindowTest, DeletingTheOnlyWorkLeavesTheRightPanelNoFolder)
{
    for (const bool further : {false, true}) {
        SCOPED_TRACE(further ? "with a further folder" : "one folder");
        m_form.reset();
        TestEnv::boxes().clear();
        deleteTheOnlyWorkAndSwitchTheWorkModeOffAndOn(further);
    }
}

void RightFrameWindowTest::deleteTheOnlyWorkAndSwitchTheWorkModeOffAndOn(bool further)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Старое/письмо.txt"), "x");
    WorkEntry texts = work(QStringLiteral("Тексты"), m_home + QStringLiteral("\\Тексты"));
    if (further)
        texts.Paths << m_home + QStringLiteral("\\Старое");
    Works::WorksAppend(m_home, {texts});
    ASSERT_NO_FATAL_FAILURE(start(m_home));
    ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Правая"), QStringLiteral("Рабочие каталоги"),
                                                         QStringLiteral("Тексты")}),
              QString());
    ASSERT_TRUE(rightRows().contains(QStringLiteral("смета"))) << rightRows().join(u',').toStdString();
    ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Правая"), QStringLiteral("Скрыть Правую панель")}),
              QString());
    {
        const TestEnv::RealWindow editor(QStringLiteral("frmWork"), [](QWidget &w) {
            auto &e = static_cast<frmWork &>(w);
            QTreeWidgetItem *row = e.ListView1->topLevelItem(0);
            UserInput::click(e.ListView1->viewport(), e.ListView1->visualItemRect(row).center());
            UserInput::press(e.cmdDel);
        });
        ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Правая"),
                                                             QStringLiteral("Редактирование списка Рабочих каталогов")}),
                  QString());
        ASSERT_EQ(editor.shown(), 1);
    }
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(Works::fileOf(m_home))));
    EXPECT_TRUE(m_form->state().Path4.isEmpty()) << m_form->state().Path4.toStdString();

    ASSERT_NO_FATAL_FAILURE(activate());
    if (m_form->Menus(QStringLiteral("mnuViewWork"))->Checked())
        UserInput::key(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_FALSE(m_form->Menus(QStringLiteral("mnuViewWork"))->Checked());
    // No works list any more: the editor's new-work dialogs come, and are cancelled.
    TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), false}});
    {
        const TestEnv::RealWindow editor(QStringLiteral("frmWork"), [](QWidget &w) { w.close(); });
        UserInput::key(Qt::Key_F4, Qt::ControlModifier);
        EXPECT_EQ(editor.shown(), 1);
    }
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    const bool shown = m_form->Frame2()->isVisibleTo(m_form.get());
    EXPECT_FALSE(shown && (rightRows().contains(QStringLiteral("смета")) || rightRows().contains(QStringLiteral("письмо"))))
        << m_form->Frame2()->Caption().toStdString() << ": " << rightRows().join(u',').toStdString();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

} // namespace
