// Session end from the side frame and the Exit drop-down of the running window: each refusal
// says what was refused without an icon and leaves a working shell; sleep closes nothing.

#include "CommandsFixture.h"

#include "Platform/Forms/PlainControls.h"
#include "Tovrel/services/PowerSession.h"

namespace {

class SessionEndTest : public CommandsFixture {};

TEST_F(SessionEndTest, ARefusedRequestSaysWhatWasRefusedAndTheShellGoesOn)
{
    struct Case {
        const char *button;
        int exitItem;  // the same command in the Exit drop-down
        const char *message;
    };
    const Case cases[] = {
        {"Command1", 3, "Выключение компьютера не возможно. Одна или несколько задач не отвечают"},
        {"Command4", 4, "Перезагрузка компьютера не возможна. Одна или несколько задач не отвечают"},
        {"Command6", 5, "Завершение сеанса текущего пользователя не возможно. Одна или несколько задач не отвечают"},
    };
    load();
    int requests = 0;
    form->shutDown = [&requests](bool) { return ++requests, 0; };
    form->reboot = [&requests] { return ++requests, 0; };
    form->logOff = [&requests] { return ++requests, 0; };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        for (const bool fromExitMenu : {false, true}) {
            TestEnv::boxes().clear();
            TestEnv::boxes().answerMsg(Boxes::vbOK, QString::fromUtf8(c.message));
            if (fromExitMenu)
                form->panels().mnExit_Click(c.exitItem);
            else
                form->button(QLatin1String(c.button))->click();
            ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
            EXPECT_EQ(TestEnv::boxes().shown()[0].prompt, QString::fromUtf8(c.message));
            EXPECT_EQ(TestEnv::boxes().shown()[0].style, Boxes::vbOKOnly);
            EXPECT_TRUE(form->Loaded());
            EXPECT_FALSE(form->pbFlag);
        }
    }
    EXPECT_EQ(requests, 6);
    // Sleep asks for the suspend and closes nothing.
    int suspends = 0;
    form->suspend = [&suspends] { return ++suspends, 1; };
    form->button(QStringLiteral("Command5"))->click();
    form->panels().mnExit_Click(6);
    EXPECT_EQ(suspends, 2);
    EXPECT_TRUE(form->Loaded());
    // With no program to suspend the system by, the user is told so and nothing is started.
    form->suspend = [] { return PowerSession::SuspendPC(); };
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", TestEnv::makeDir(QStringLiteral("empty-path")).toLocal8Bit());
    TestEnv::boxes().clear();
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Перевод в спящий режим невозможен"));
    form->button(QStringLiteral("Command5"))->click();
    qputenv("PATH", path);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(TestEnv::boxes().shown()[0].style, Boxes::vbCritical);
    EXPECT_TRUE(calls().isEmpty()) << calls().join(u' ').toStdString();
    // An accepted request ends the shell.
    form->logOff = [] { return 1; };
    form->button(QStringLiteral("Command6"))->click();
    EXPECT_FALSE(form->Loaded());
}

} // namespace
