// The copy buttons beside "Кэш:" in the main window the program starts, pressed while the panel
// they copy from has no selected row: nothing is copied and no box comes.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds a home with one project, its Cache folder and a single .desktop file, starts the main
// window over it and presses the ">>" button while ListView1(3) has no selected item. The row
// texts of ListView1(4) are taken before and after the press and must be equal, with no box shown.
// The registry and application path are set before the window starts and put back only after it is
// gone.
TEST(CopyButtonsWindowTest, ACopyButtonWithNothingSelectedDoesNothing)
{
    Registry::reset();
    const QString app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
    QuentaSettings::setAppPath(app);
    const QString projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::makeDir(QStringLiteral("Проекты/Дом/Cache"));
    TestEnv::writeFile(QStringLiteral("Приложения/редактор.desktop"), "[Desktop Entry]\n");
    // The last argument runs past its own section: it gives the Applications folder, then opens
    // [View] with Srv=1 and App=1.
    ShellWindowFixture::writeIni(projects, projects + QStringLiteral("\\Дом"),
                                 QStringLiteral("Applications=") + WinPath::fromNative(TestEnv::home() + QStringLiteral("/Приложения")) +
                                     QStringLiteral("\r\n[View]\r\nSrv=1\r\nApp=1\r\n"));
    {
        // The form lives in this inner scope, so it is destroyed before the application path is
        // cleared below.
        auto form = ShellWindowFixture::start(app);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(form->Frame2()->isVisibleTo(form.get()));
        // The case depends on this: with a selected item the press would have something to copy.
        ASSERT_EQ(form->ListView1(3)->SelectedItem(), nullptr);
        // Texts are kept rather than item pointers, so the comparison holds even if the press
        // rebuilds the rows.
        const QStringList right = [&] {
            QStringList out;
            for (Forms::ListItem *item : form->ListView1(4)->ListItems())
                out << item->Text();
            return out;
        }();
        Forms::CommandButton *toList = form->button(QStringLiteral("cmdAddApp"));
        ASSERT_NE(toList, nullptr);
        ASSERT_EQ(toList->text(), QStringLiteral(">>"));
        UserInput::press(toList);
        QStringList after;
        for (Forms::ListItem *item : form->ListView1(4)->ListItems())
            after << item->Text();
        EXPECT_EQ(after, right);
        EXPECT_TRUE(TestEnv::boxes().shown().empty());
    }
    QuentaSettings::setAppPath(QString());
    Registry::reset();
}

} // namespace
