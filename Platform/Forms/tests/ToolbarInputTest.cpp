// Toolbar buttons under a user's hands: a real click on a check button turns its pressed state
// over before the program hears of it; the pressed state of a plain or drop-down button is the
// program's, so a click leaves it as the handler set it.

#include "Platform/Forms/Form.h"
#include "Platform/Forms/Toolbar.h"
#include "tests/support/UserInput.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace Forms;

namespace {

struct ToolbarClicks : ::testing::Test {
    Form form{QStringLiteral("Form1")};
    Toolbar *bar = form.AddControl<Toolbar>(QStringLiteral("Toolbar1"));
    Button *grid = bar->Buttons().Add(0, QStringLiteral("Grid"), QStringLiteral("Сетка"), Button::tbrCheck);
    Button *web = bar->Buttons().Add(0, QStringLiteral("Web"), QStringLiteral("Веб"));
    Button *exit = bar->Buttons().Add(0, QStringLiteral("Exit"), QStringLiteral("Выход"), Button::tbrDropdown);
    QStringList clicks;  // key and the pressed state the handler saw

    void SetUp() override
    {
        bar->setGeometry(0, 0, 300, 30);
        QObject::connect(bar, &Toolbar::ButtonClick, [this](Button *b) {
            clicks << b->Key() + u'=' + QString::number(b->Value());
        });
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
};

TEST_F(ToolbarClicks, ACheckButtonTurnsOverOnceAndTheHandlerSeesTheNewState)
{
    UserInput::press(grid->widget());
    EXPECT_EQ(grid->Value(), Button::tbrPressed);
    UserInput::press(grid->widget());
    EXPECT_EQ(grid->Value(), Button::tbrUnpressed);
    EXPECT_EQ(clicks, (QStringList{QStringLiteral("Grid=1"), QStringLiteral("Grid=0")}));
}

TEST_F(ToolbarClicks, APlainButtonKeepsThePressedStateTheProgramGaveIt)
{
    // Pressed by the program: a click neither releases it nor, released, presses it.
    web->setValue(Button::tbrPressed);
    exit->setValue(Button::tbrUnpressed);
    UserInput::press(web->widget());
    UserInput::press(exit->widget());
    EXPECT_EQ(web->Value(), Button::tbrPressed);
    EXPECT_EQ(exit->Value(), Button::tbrUnpressed);
    EXPECT_EQ(clicks, (QStringList{QStringLiteral("Web=1"), QStringLiteral("Exit=0")}));

    // A handler that turns the state over is seen once.
    QObject::connect(bar, &Toolbar::ButtonClick, [](Button *b) {
        b->setValue(b->Value() == Button::tbrPressed ? Button::tbrUnpressed : Button::tbrPressed);
    });
    UserInput::press(web->widget());
    EXPECT_EQ(web->Value(), Button::tbrUnpressed);
    UserInput::press(web->widget());
    EXPECT_EQ(web->Value(), Button::tbrPressed);
}

} // namespace
