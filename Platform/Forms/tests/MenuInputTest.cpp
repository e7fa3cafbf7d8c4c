// Form menus under a user's hands: items chosen from the menu bar, from a popup and by their
// keys, with real mouse and key events. A check mark is the program's: a click runs the
// handler once and the mark shows what the handler left.

#include "Platform/Forms/Form.h"
#include "Platform/Forms/Menu.h"
#include "tests/support/UserInput.h"

#include <QAction>
#include <QMenuBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace Forms;

namespace {

struct CheckedMenus : ::testing::Test {
    Form form{QStringLiteral("Form1")};
    Menu *view = form.AddMenu(QStringLiteral("mnuView"), QStringLiteral("&Вид"));
    Menu *service = form.AddMenu(QStringLiteral("mnuViewService"), QStringLiteral("Сервисная"), view);
    Menu *fixed = form.AddMenu(QStringLiteral("mnuViewFixed"), QStringLiteral("Закреплённая"), view);
    int clicks = 0;

    void SetUp() override
    {
        // The handler turns the mark over, as the main window's view items do.
        QObject::connect(service, &Menu::Click, [this] {
            ++clicks;
            service->setChecked(!service->Checked());
        });
        // This one keeps its mark whatever is chosen.
        fixed->setChecked(true);
        QObject::connect(fixed, &Menu::Click, [this] { ++clicks; });
        service->setChecked(false);
        service->setShortcut(QStringLiteral("Alt+S"));
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
};

TEST_F(CheckedMenus, AHandlerThatTurnsTheMarkOverIsSeenFromTheMenuBar)
{
    EXPECT_EQ(UserInput::chooseMenu(form.menuBar(), {QStringLiteral("Вид"), QStringLiteral("Сервисная")}), QString());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(service->Checked());
    EXPECT_EQ(UserInput::chooseMenu(form.menuBar(), {QStringLiteral("Вид"), QStringLiteral("Сервисная")}), QString());
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(service->Checked());
}

TEST_F(CheckedMenus, AMarkTheHandlerKeepsStaysFromTheMenuAndFromAPopup)
{
    EXPECT_EQ(UserInput::chooseMenu(form.menuBar(), {QStringLiteral("Вид"), QStringLiteral("Закреплённая")}), QString());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(fixed->Checked());
    const QString why = UserInput::chooseInPopupOpenedBy([this] { form.PopupMenu(view, 300, 300); },
                                                         {QStringLiteral("Закреплённая")});
    EXPECT_EQ(why, QString());
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(fixed->Checked());
}

TEST_F(CheckedMenus, TheItemsKeyActsOnceAndADisabledItemIsRefused)
{
    form.activateWindow();
    UserInput::key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(service->Checked());
    service->setEnabled(false);
    EXPECT_NE(UserInput::chooseMenu(form.menuBar(), {QStringLiteral("Вид"), QStringLiteral("Сервисная")}), QString());
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(QApplication::activePopupWidget());
}

} // namespace
