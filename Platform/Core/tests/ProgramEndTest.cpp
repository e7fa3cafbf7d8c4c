// The program's end asked from outside: the hooks run once, the yielding waits give up, the
// box layer answers without showing anything, and SIGTERM arrives through the event loop.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/ProgramEnd.h"
#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

TEST(ProgramEnd, TheFirstRequestRunsTheHooksOnceAndWaitsGiveUp)
{
    QStringList ran;
    ProgramEnd::addHook([&ran] {
        ran << "first";
        // A hook added by a hook runs in the same request.
        ProgramEnd::addHook([&ran] { ran << "added"; });
    });
    ProgramEnd::addHook([&ran] { ran << "second"; });
    EXPECT_FALSE(ProgramEnd::requested());
    ProgramEnd::request(ProgramEnd::Reason::Session);
    ProgramEnd::request(ProgramEnd::Reason::Signal);
    EXPECT_TRUE(ProgramEnd::requested());
    EXPECT_EQ(ProgramEnd::reason(), ProgramEnd::Reason::Session);
    EXPECT_EQ(ran, (QStringList{"first", "second", "added"}));

    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(Vb::WaitUntil([] { return false; }, -1));
    EXPECT_LT(t.elapsed(), 1000);

    ProgramEnd::reset();
    EXPECT_FALSE(ProgramEnd::requested());
    EXPECT_FALSE(Vb::WaitUntil([] { return false; }, 50));
}

TEST(ProgramEnd, BoxesAfterTheRequestAreNotShownAndAnswerAsNobodyAnswered)
{
    ProgramEnd::request(ProgramEnd::Reason::Signal);
    struct Case {
        int style;
        int answer;
    };
    for (const Case c : {Case{Boxes::vbOKOnly, Boxes::vbOK}, Case{Boxes::vbOKCancel, Boxes::vbCancel},
                         Case{Boxes::vbYesNo | Boxes::vbQuestion, Boxes::vbNo},
                         Case{Boxes::vbYesNoCancel, Boxes::vbCancel}, Case{Boxes::vbRetryCancel, Boxes::vbCancel},
                         Case{Boxes::vbAbortRetryIgnore, Boxes::vbAbort}})
        EXPECT_EQ(Boxes::MsgBox("Сохранить изменения?", c.style), c.answer) << c.style;
    EXPECT_EQ(Boxes::InputBox("Имя", {}, "Новая папка"), QString());
    EXPECT_TRUE(Boxes::FileDialog({}).cancelled);
    EXPECT_TRUE(Boxes::Dialog("frmOptions").isEmpty());
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
}

TEST(ProgramEnd, SigtermIsARequestSeenByTheEventLoop)
{
    ProgramEnd::installSignalHandlers(0);
    int hooks = 0;
    ProgramEnd::addHook([&hooks] { ++hooks; });
    QTimer::singleShot(20, [] { ::raise(SIGTERM); });
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(Vb::WaitUntil([] { return ProgramEnd::requested(); }, 5000));
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(ProgramEnd::reason(), ProgramEnd::Reason::Signal);
    EXPECT_EQ(hooks, 1);
}

// A signal seen before the event loop read its note, then a reset: the next run is not ended.
TEST(ProgramEnd, AResetForgetsASignalTheEventLoopHasNotRead)
{
    ProgramEnd::installSignalHandlers(0);
    ::raise(SIGTERM);
    EXPECT_TRUE(ProgramEnd::stopping());
    ProgramEnd::reset();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(ProgramEnd::requested());
}
