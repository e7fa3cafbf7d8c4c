// The window layer at the program's end: nested modal loops (a modal form, a message box, a
// popup menu) end, a modal window shown after the request ends as soon as it is up, a form
// that refuses to unload still leaves its loop, and the main window's close runs once, from
// the outermost loop.

#include "Platform/Core/ProgramEnd.h"
#include "Platform/Forms/Form.h"
#include "Platform/Forms/ProgramEndWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Forms;

namespace {

// Runs the event loop (one level) until done() or the time runs out.
bool spinUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

struct MainClose {
    int calls = 0;
    int mode = -1;
    int loopLevel = -1;
};

void install(MainClose &closed)
{
    installProgramEnd(
        [&closed](int mode) {
            ++closed.calls;
            closed.mode = mode;
            closed.loopLevel = QThread::currentThread()->loopLevel();
        },
        0);
}

} // namespace

TEST(ProgramEndWindowsTest, NestedModalLoopsEndAndTheMainWindowClosesOnceFromTheOutermostLoop)
{
    MainClose closed;
    install(closed);
    Form outer(QStringLiteral("frmOuter"));
    int outerMode = -1;
    QObject::connect(&outer, &Form::QueryUnload, [&outerMode](int &, int mode) { outerMode = mode; });
    bool boxEnded = false, menuEnded = false;
    QTimer::singleShot(0, [&] {
        // Inside the form's loop: a message box, and inside its loop a popup menu.
        QMessageBox box;
        box.setText(QStringLiteral("Сохранить изменения?"));
        box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
        QTimer::singleShot(0, [&] {
            QMenu menu;
            menu.addAction(QStringLiteral("Открыть"));
            QTimer::singleShot(30, [] { ProgramEnd::request(ProgramEnd::Reason::Signal); });
            menu.exec(QPoint(10, 10));
            menuEnded = true;
        });
        box.exec();
        boxEnded = box.clickedButton() == nullptr;
    });
    QElapsedTimer t;
    t.start();
    outer.Show(vbModal);
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_TRUE(menuEnded);
    EXPECT_TRUE(boxEnded);
    EXPECT_EQ(outerMode, vbAppTaskManager);
    EXPECT_FALSE(outer.Loaded());
    EXPECT_TRUE(spinUntil([&closed] { return closed.calls > 0; }, 3000));
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(closed.calls, 1);
    EXPECT_EQ(closed.mode, vbAppTaskManager);
    EXPECT_EQ(closed.loopLevel, 1);
}

TEST(ProgramEndWindowsTest, ModalWindowsShownAfterTheRequestEndAtOnceAndARefusingFormLeavesItsLoop)
{
    MainClose closed;
    install(closed);
    ProgramEnd::request(ProgramEnd::Reason::Session);
    QElapsedTimer t;
    t.start();
    Form stubborn(QStringLiteral("frmStubborn"));
    int mode = -1;
    QObject::connect(&stubborn, &Form::QueryUnload, [&mode](int &cancel, int m) {
        mode = m;
        cancel = 1;
    });
    stubborn.Show(vbModal);
    EXPECT_EQ(mode, vbAppWindows);
    EXPECT_FALSE(stubborn.isVisible());
    QMessageBox box;
    box.setText(QStringLiteral("Продолжить?"));
    box.exec();
    EXPECT_EQ(box.clickedButton(), nullptr);
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_TRUE(spinUntil([&closed] { return closed.calls > 0; }, 3000));
    EXPECT_EQ(closed.mode, vbAppWindows);
}

TEST(ProgramEndWindowsTest, WithoutARequestModalWindowsStayUntilClosed)
{
    MainClose closed;
    install(closed);
    QMessageBox box;
    box.setText(QStringLiteral("Продолжить?"));
    QPushButton *ok = box.addButton(QStringLiteral("ОК"), QMessageBox::AcceptRole);
    bool stillUp = false;
    QTimer::singleShot(200, [&] {
        stillUp = box.isVisible();
        ok->click();
    });
    box.exec();
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(box.clickedButton(), static_cast<QAbstractButton *>(ok));
    EXPECT_EQ(closed.calls, 0);
}

TEST(ProgramEndWindowsTest, TheApplicationAboutToQuitIsTheSessionsEnd)
{
    MainClose closed;
    install(closed);
    ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
    EXPECT_EQ(ProgramEnd::reason(), ProgramEnd::Reason::Session);
    EXPECT_EQ(programEndUnloadMode(), vbAppWindows);
    EXPECT_TRUE(spinUntil([&closed] { return closed.calls > 0; }, 3000));
}
