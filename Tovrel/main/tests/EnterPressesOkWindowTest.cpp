// Enter presses "OK" where a new user types a path and presses it: the path box of the folder
// browser of Alt+F1, and the settings window "Параметры" of the first start.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"
#include "Quenta/frmOptions.h"
#include "Tovrel/dialogs/frmBrowse.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/Form1Browse.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives two windows with real key presses and checks that Enter in a path box closes the window
// and that the main form takes the typed folder. Each test sets up a RealWindow handler first and
// then causes the window to appear; the handler types, presses Enter and notes whether the window
// closed. The main form's state is checked after that. Registry and application path are shared by
// the whole process, so they are set before and restored after each test.
class EnterPressesOkWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
    }
    void TearDown() override
    {
        // The form goes first, while the application path and registry it was started with are
        // still in place. After a skipped test it is null and the reset does nothing.
        m_form.reset();
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    // Into the focused text box, all its text replaced.
    static void retype(const QString &text)
    {
        // Keys go to whatever has the focus, so the caller must click the text box first. Ctrl+A
        // selects the old text and the typing replaces it.
        UserInput::key(Qt::Key_A, Qt::ControlModifier);
        UserInput::type(text);
    }
    QString m_app;
    std::unique_ptr<Form1> m_form;
};

// Alt+F1: a folder typed into the browser's path box and Enter open it in the view window.
TEST_F(EnterPressesOkWindowTest, EnterInTheBrowsersPathBoxOpensTheTypedFolder)
{
    if (!BrowserBuiltIn())
        GTEST_SKIP() << "the folder browser is not configured";
    const QString projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    const QString other = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Другая")));
    TestEnv::writeFile(QStringLiteral("Другая/отчёт.txt"), "x");
    ShellWindowFixture::writeIni(projects, projects);
    m_form = ShellWindowFixture::start(m_app);
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    QWidget *rows = m_form->ListView1(1)->currentView()->viewport();
    // The click makes panel 1 the active one before Alt+F1 is sent, as the checks below look at
    // Path1 and ListView1(1).
    UserInput::click(rows, QPoint(rows->width() / 2, rows->height() - 4));
    bool closed = false;
    // Must exist before the key press below, since the handler does its work while the browser is
    // up.
    const TestEnv::RealWindow browser(QStringLiteral("frmBrowse"), [&](QWidget &w) {
        auto &b = static_cast<Dialogs::frmBrowse &>(w);
        UserInput::click(b.txtPath, QPoint(4, b.txtPath->height() / 2));
        retype(other);
        UserInput::key(Qt::Key_Return);
        // Read straight after Enter, before the fallback can close the window and hide a failure.
        closed = !b.isVisible();
        // If Enter did not close the browser, Cancel does, so the test goes on to fail at the
        // check of closed instead of waiting on an open window.
        if (!closed)
            UserInput::press(b.cmdCancel);
    });
    UserInput::key(Qt::Key_F1, Qt::AltModifier);
    ASSERT_EQ(browser.shown(), 1);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(WinPath::samePath(m_form->state().Path1, other)) << m_form->state().Path1.toStdString();
    // The state alone would not show that the panel was refilled; a row for the file in the typed
    // folder does.
    EXPECT_TRUE(UserInput::rowWithText(m_form->ListView1(1)->currentView(), QStringLiteral("отчёт")).isValid());
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// The first start on a fresh home: the projects folder typed and Enter go on with it.
TEST_F(EnterPressesOkWindowTest, EnterInTheFirstStartsSettingsAcceptsThem)
{
    const QString projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Мои проекты")));
    // With no settings file yet, loading counts as a first start, which is what brings up the
    // settings window.
    ASSERT_FALSE(QFileInfo::exists(WinPath::toNative(ShellSettings::IniPath())));
    bool closed = false;
    const TestEnv::RealWindow options(QStringLiteral("frmOptions"), [&](QWidget &w) {
        auto &o = static_cast<Quenta::frmOptions &>(w);
        // Box 0 is the one for the projects folder: what is typed here is expected in state().prj.
        Forms::TextBox *path = o.txtPath(0);
        UserInput::click(path, QPoint(4, path->height() / 2));
        retype(projects);
        UserInput::key(Qt::Key_Return);
        closed = !o.isVisible();
        if (!closed)
            UserInput::press(o.cmdCancel());
    });
    m_form = std::make_unique<Form1>();
    // The settings window comes up during this call, so the handler above is already in place, and
    // its results can be checked as soon as the call returns.
    ShellWindowFixture::load(*m_form, m_app);
    ASSERT_EQ(options.shown(), 1);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(WinPath::samePath(m_form->state().prj, projects)) << m_form->state().prj.toStdString();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

} // namespace
