// Form menus under a user's hands: items chosen from the menu bar, from a popup and by their
// keys, with real mouse and key events. A check mark is the program's: a click runs the
// handler once and the mark shows what the handler left.

#include "Platform/Forms/Form.h"
#include "Platform/Forms/Menu.h"
#include "tests/support/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>

#include <functional>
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

// The menu bar draws each title's look once and copies it afterwards: what it shows must be what
// the application's style draws for the same state, after each change a title can go through.
struct TitlesForm {
    Form form{QStringLiteral("Form1")};
    Menu *projects = form.AddMenu(QStringLiteral("mnuProj"), QStringLiteral("&Проекты"));
    Menu *service = form.AddMenu(QStringLiteral("mnuSrv"), QStringLiteral("&Сервис"));
    Menu *help = form.AddMenu(QStringLiteral("mnuHelp"), QStringLiteral("Помо&щь"));

    explicit TitlesForm(bool applicationStyle)
    {
        for (Menu *title : {projects, service, help})
            form.AddMenu(title->objectName() + QStringLiteral("Item"), QStringLiteral("Пункт"), title);
        if (applicationStyle)
            form.menuBar()->setStyle(QApplication::style());
        form.resize(600, 200);
        form.Show();
    }
    QPoint titleAt(Menu *title) { return form.menuBar()->mapTo(&form, form.menuBar()->actionGeometry(title->action()).center()); }
};

// The bar's look after each step, the bar drawn by the forms' style or by the application's.
QList<QImage> barAfterEachStep(bool applicationStyle)
{
    TitlesForm t(applicationStyle);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&t.form));
    const std::function<void()> steps[] = {
        [] {},
        [&] { QTest::mouseMove(t.form.windowHandle(), t.titleAt(t.service)); },
        [&] { EXPECT_EQ(UserInput::chooseMenu(t.form.menuBar(), {QStringLiteral("Проекты")}), QString()); },
        [&] { UserInput::closePopups(); },
        [&] { t.service->setCaption(QStringLiteral("&Свреис")); },
        [&] { t.help->setEnabled(false); },
        [&] { EXPECT_EQ(UserInput::chooseMenu(t.form.menuBar(), {QStringLiteral("Свреис")}), QString()); },
        [&] { UserInput::closePopups(); t.service->setCaption(QStringLiteral("&Сервис")); t.help->setEnabled(true); },
        [&] {
            QPalette colours = t.form.menuBar()->palette();
            colours.setColor(QPalette::Window, QColor(255, 255, 200));
            colours.setColor(QPalette::WindowText, QColor(0, 0, 160));
            t.form.menuBar()->setPalette(colours);
        },
        [&] { QTest::mouseMove(t.form.windowHandle(), QPoint(300, 150)); },
    };
    QList<QImage> looks;
    for (const auto &step : steps) {
        step();
        QApplication::processEvents();
        looks << t.form.menuBar()->grab().toImage();
    }
    UserInput::closePopups();
    return looks;
}

TEST(MenuBarTitles, EachStateAndChangeShowsWhatTheApplicationsStyleDraws)
{
    const char *names[] = {"at rest",           "a title hovered", "a menu open",         "the menu closed",
                           "a caption changed", "a title disabled", "the changed one open", "both back",
                           "other colours",     "the pointer away"};
    const QList<QImage> drawn = barAfterEachStep(true);
    const QList<QImage> shown = barAfterEachStep(false);
    ASSERT_EQ(shown.size(), drawn.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_FALSE(shown[i].isNull());
        EXPECT_TRUE(shown[i] == drawn[i]);
    }
    // The steps change what the bar shows: a comparison of equal pictures proves nothing.
    EXPECT_FALSE(drawn[0] == drawn[2]);
    EXPECT_FALSE(drawn[3] == drawn[4]);
    EXPECT_FALSE(drawn[4] == drawn[5]);
    EXPECT_FALSE(drawn[7] == drawn[8]);
}

} // namespace
