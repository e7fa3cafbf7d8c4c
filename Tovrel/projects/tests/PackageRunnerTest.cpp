// The runner: real short programs, the recording runner, questions, jumps, choices, pauses,
// stopping, the run flags and the package command line.

#include "Tovrel/projects/PackageEditor.h"
#include "Tovrel/projects/PackageHost.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Process/Process.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Pkg;

namespace {

// The list fills the values from number 1 on; a step has seven of them.
PackageStep step(const QString &kind, const QString &name, std::initializer_list<QString> values = {})
{
    PackageStep s;
    s.kind = kind;
    s.name = name;
    int k = 1;
    for (const QString &v : values)
        s.v(k++) = v;
    return s;
}

// An application step: program, arguments, folder, show code.
PackageStep app(const QString &name, const QString &program, const QString &args = {}, const QString &folder = {},
                const QString &show = QStringLiteral("1"))
{
    // The show code is value 6. Value 4 stays empty and value 5 is "0" for all these steps.
    return step(QStringLiteral("app.exe"), name, {program, args, folder, {}, QStringLiteral("0"), show});
}

// An editor that records the names of the steps as they begin.
class Runner : public testing::Test {
protected:
    void SetUp() override
    {
        // The editor shows a running step as "Пакет [name]". The prefix is 7 characters long, and
        // mid() also drops the closing bracket: "Пакет [Q]" has 9 characters, which leaves 1. The
        // bare caption after the run does not match and adds nothing.
        QObject::connect(&ed, &PackageEditor::captionChanged, [this] {
            const QString c = ed.caption();
            if (c.startsWith(QStringLiteral("Пакет [")))
                ran << c.mid(7, c.size() - 8);
        });
        QObject::connect(&ed, &PackageEditor::hideRequested, [this] { hides++; });
    }
    void add(const PackageStep &s) { ed.list().append(s); }
    // The run is over when cmdExe_Click() returns, so the tests can check the results directly.
    // Timers started before the call fire while it is still inside.
    void runFrom(int position)
    {
        ed.list().select(position);
        ed.cmdExe_Click();
    }

    PackageEditor ed;
    QStringList ran;
    int hides = 0;
};

class Recording : public Runner {
protected:
    void SetUp() override
    {
        Runner::SetUp();
        auto r = std::make_unique<Proc::RecordingRunner>();
        // The plain pointer has to be taken before the move, which leaves r empty. It is good only
        // until TearDown(), where the recorder is replaced and destroyed.
        rec = r.get();
        previous = Proc::setRunner(std::move(r));
    }
    // The runner is shared by the whole process, so the previous one must go back or later tests
    // would start no real programs.
    void TearDown() override { Proc::setRunner(std::move(previous)); }
    Proc::RecordingRunner *rec = nullptr;
    std::unique_ptr<Proc::Runner> previous;
};

} // namespace

TEST_F(Runner, RealProgramsRunOneAfterAnother)
{
    const QString home = TestEnv::home();
    add(app("touch", "touch", QStringLiteral("\"%1/first\"").arg(home)));
    // A program that ends with an error code does not stop the run, nor does the next one, which
    // cannot be started at all.
    add(app("exit 3", "C:\\bin\\sh", QStringLiteral("-c \"exit 3\"")));
    add(app("missing", "C:\\no\\such\\program.exe"));
    add(app("pwd", "sh", QStringLiteral("-c \"pwd > out.txt\""), WinPath::fromNative(home), "2"));
    add(app("true", "/bin/true"));
    runFrom(1);
    EXPECT_EQ(ran, QStringList({"touch", "exit 3", "missing", "pwd", "true"}));
    EXPECT_TRUE(QFile::exists(home + "/first"));
    // The output file has a relative name, so finding it in the home folder shows that the program
    // was started in the folder of value 3.
    EXPECT_EQ(TestEnv::readFile(home + "/out.txt").trimmed(), QFile::encodeName(home));
    EXPECT_EQ(ed.caption(), "Пакет");
    EXPECT_TRUE(ed.editFlag());
    // Without rFlag the selection stays on the last step that ran.
    EXPECT_EQ(ed.list().selected(), 5);
}

TEST_F(Runner, StopWhileAProgramRunsEndsBeforeTheNextStep)
{
    const QString home = TestEnv::home();
    add(app("sleep", "sleep", "0.4"));
    add(app("touch", "touch", QStringLiteral("\"%1/late\"").arg(home)));
    ed.AutoCloseFlag = true;
    // The timer fires while the first program is still asleep, so the wait for a program has to
    // let events through or the stop would come too late.
    QTimer::singleShot(50, &ed, [this] { ed.cmdStop_Click(); });
    runFrom(1);
    EXPECT_EQ(ran, QStringList({"sleep"}));
    EXPECT_FALSE(QFile::exists(home + "/late"));
    // The running program is left to finish, and the step that would have come next is selected,
    // ready to go on from there.
    EXPECT_EQ(ed.list().selected(), 2);
    EXPECT_EQ(hides, 0);
    // A stop also cancels the automatic closing: the window is not hidden and the flag is cleared.
    EXPECT_FALSE(ed.AutoCloseFlag);
}

TEST_F(Recording, FromTheSelectedStepWithTheFirstSelectedAfterwards)
{
    // The variable holds a Windows path, so it must be expanded before the path is turned into a
    // native one. Only then does the program come out as /bin/true.
    qputenv("PKG_TEST_BIN", "C:\\bin");
    for (int i = 1; i <= 5; ++i)
        add(app(QString::number(i), "%PKG_TEST_BIN%\\true", QStringLiteral("-n %1 \"a b\"").arg(i), {}, "2"));
    // The recorder reports each program as still running for some polls, so the waiting loop is
    // used as well.
    rec->pollsUntilFinished = 3;
    ed.rFlag = true;
    runFrom(3);
    EXPECT_EQ(ran, QStringList({"3", "4", "5"}));
    ASSERT_EQ(rec->requests.size(), 3u);
    EXPECT_EQ(rec->requests[0].program, "/bin/true");
    EXPECT_EQ(rec->requests[0].arguments, QStringList({"-n", "3", "a b"}));
    EXPECT_EQ(rec->requests[0].show, 2);
    // rFlag puts the selection on step 1 after the run, although the run began at 3 and ended at
    // 5.
    EXPECT_EQ(ed.list().selected(), 1);
    // Each of the three started programs is released once the wait for it is over.
    EXPECT_EQ(rec->released.size(), 3);
}

TEST_F(Recording, ADocumentPathReachesTheProgramNative)
{
    // The quotes keep the path with a space as one argument. "C:rel" has a drive but no backslash
    // after it, so it is not a full path and is passed on unchanged.
    add(app("doc", "true", "\"C:\\docs\\a b.txt\" -x C:rel"));
    runFrom(1);
    ASSERT_EQ(rec->requests.size(), 1u);
    EXPECT_EQ(rec->requests[0].arguments, QStringList({WinPath::toNative("C:\\docs\\a b.txt"), "-x", "C:rel"}));
}

TEST_F(Recording, AShowCodeThatIsNoNumberEndsTheRunWithoutTheFlags)
{
    add(app("1", "true"));
    add(app("2", "true", {}, {}, "normal"));
    add(app("3", "true"));
    ed.rFlag = true;
    ed.AutoCloseFlag = true;
    runFrom(1);
    // The second step shows its name before its show code is read, so it is in this list but not
    // among the requests.
    EXPECT_EQ(ran, QStringList({"1", "2"}));
    EXPECT_EQ(rec->requests.size(), 1u);
    EXPECT_EQ(ed.list().selected(), 1);
    // AutoCloseFlag is set but not acted on, because the run broke off and did not come to its
    // end.
    EXPECT_EQ(hides, 0);
    EXPECT_EQ(ed.caption(), "Пакет");
    EXPECT_TRUE(ed.editFlag());
}

TEST_F(Runner, QuestionsJumpByTheAnswer)
{
    // 1 Q (OK/Cancel, question icon, second button default): OK -> 4, Cancel -> 3
    add(step(kMsgbox, "Q", {"4", "3", "", "1", "1", "2", "Дальше?"}));
    add(step(kNop, "A"));
    add(step(kNop, "B"));
    add(step(kNop, "C"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, "Дальше?");
    runFrom(1);
    EXPECT_EQ(ran, QStringList({"Q", "C"}));
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    // 1 is the button pair OK and Cancel, 256 makes the second button the default and 32 is the
    // question icon. Each sits in its own bits, so they can be joined.
    EXPECT_EQ(TestEnv::boxes().shown().back().style, 1 | 256 | 32);
    EXPECT_EQ(TestEnv::boxes().shown().back().title, "Q");
    ran.clear();
    TestEnv::boxes().answerMsg(Boxes::vbCancel, "Дальше?");
    runFrom(1);
    // Cancel leads to step 3, and from there the run goes on in order, so B is followed by C.
    EXPECT_EQ(ran, QStringList({"Q", "B", "C"}));
}

TEST_F(Runner, AnAnswerNamingASelectorLeadsToItsAction)
{
    add(step(kMsgbox, "Q", {"0", "3", "", "0", "4", "0", "m"}));
    add(step(kNop, "next"));
    add(step(kSelector, "No:", {"5", "1"}));
    add(step(kNop, "action"));
    add(step(kEnd, "End q"));
    TestEnv::boxes().answerMsg(Boxes::vbNo, "m");
    runFrom(1);
    // An answer that names a selector goes on at the step behind it, so "No:" itself is not shown
    // as run.
    EXPECT_EQ(ran, QStringList({"Q", "action", "End q"}));
    ran.clear();
    TestEnv::boxes().answerMsg(Boxes::vbYes, "m");   // target 0: the next step
    runFrom(1);
    // Here the run comes to "No:" from the step above. Then the selector acts as a jump to its
    // value 1, which is 5, and the action of the other branch is passed over.
    EXPECT_EQ(ran, QStringList({"Q", "next", "No:", "End q"}));
}

TEST_F(Runner, JumpsToTheFirstStepAndToItself)
{
    add(step(kNop, "N"));
    add(step(kMsgbox, "Q", {"0", "4", "", "0", "4", "0", "again?"}));
    add(step(kGoto, "G", {"1"}));
    add(step(kExit, "X"));
    add(step(kNop, "never"));
    // The answers are used up in order: Yes has target 0 and goes on to the jump back to step 1,
    // No has target 4 and leads to the exit step, which ends the run.
    TestEnv::boxes().answerMsg(Boxes::vbYes, "again?").answerMsg(Boxes::vbNo, "again?");
    runFrom(1);
    EXPECT_EQ(ran, QStringList({"N", "Q", "G", "N", "Q", "X"}));

    ran.clear();
    // A jump to its own position would go round for ever. It is reported in a box and the run ends
    // there.
    ed.list().at(3).v(1) = "3";
    TestEnv::boxes().answerMsg(Boxes::vbYes, "again?");
    TestEnv::boxes().answerMsg(Boxes::vbOK, "Ссылка на себя");
    // The box carries the program's title.
    Boxes::setProgramTitle(QStringLiteral("Товрель"));
    runFrom(2);
    // The title is shared by the whole process and would otherwise show up in later tests.
    Boxes::setProgramTitle({});
    EXPECT_EQ(ran, QStringList({"Q", "G"}));
    EXPECT_EQ(TestEnv::boxes().shown().back().style, Boxes::vbCritical);
    EXPECT_EQ(TestEnv::boxes().shown().back().title, QStringLiteral("Товрель"));

    ran.clear();
    // For a jump the target 0 ends the run, while for a question it means the next step.
    ed.list().at(3).v(1) = "0";
    TestEnv::boxes().answerMsg(Boxes::vbYes, "again?");
    runFrom(2);
    EXPECT_EQ(ran, QStringList({"Q", "G"}));
}

TEST_F(Runner, ChoiceBlock)
{
    // Four steps stand in front of the choice, so positions and ordinals differ: the first
    // selector is option 1 but step 6.
    for (int i = 1; i <= 4; ++i)
        add(step(kNop, QString::number(i)));
    add(step(kSelect, "Select", {"6", "", "", "2", "", "", "Что делать?"}));
    add(step(kSelector, "A", {"8", "5"}));
    add(step(kNop, "act A"));
    // Value 7 is the text of the option when there is one; selector A has none and is offered
    // under its name.
    add(step(kSelector, "B", {"10", "5", "", "", "", "", "Вариант Б"}));
    add(step(kNop, "act B"));
    add(step(kEnd, "End s"));
    add(step(kNop, "further"));
    struct Case {
        QVariantMap answer;
        QStringList ran;
    };
    // After the action of A the run comes to selector B, which jumps to the End step at 10. Cancel
    // goes on behind the End step, so "End s" is not among the steps run.
    const Case cases[] = {
        {{{"Cancel", false}, {"optNumber", 1}}, {"Select", "act A", "B", "End s", "further"}},
        {{{"Cancel", false}, {"optNumber", 2}}, {"Select", "act B", "End s", "further"}},
        {{{"Cancel", true}}, {"Select", "further"}},
    };
    for (const Case &c : cases) {
        ran.clear();
        TestEnv::boxes().answerDialog("frmSelect", c.answer);
        runFrom(5);
        EXPECT_EQ(ran, c.ran);
        const QVariantMap args = TestEnv::boxes().shown().back().arguments;
        EXPECT_EQ(args.value("options").toStringList(), QStringList({"A", "Вариант Б"}));
        EXPECT_EQ(args.value("default").toInt(), 2);
        EXPECT_EQ(args.value("prompt").toString(), "Что делать?");
        EXPECT_EQ(args.value("caption").toString(), "Select");
        // kNop is the kind of the two actions, not of the selectors, so each option shows the
        // picture of the step it leads to.
        EXPECT_EQ(args.value("pictures").toStringList(), QStringList({kNop, kNop}));
    }
    // a choice whose first selector is its End step runs on without a dialog
    ran.clear();
    // With no options to offer the choice is passed over. The run then comes to A, which jumps to
    // B at 8, and B jumps to 10, so neither action runs.
    ed.list().at(5).v(1) = "10";
    runFrom(5);
    EXPECT_EQ(ran, QStringList({"Select", "A", "B", "End s", "further"}));
}

TEST_F(Runner, StopDuringAPauseSelectsThePause)
{
    add(step(kNop, "before"));
    add(step(kPause, "wait", {"600"}));
    add(step(kNop, "after"));
    ed.AutoCloseFlag = true;
    ed.rFlag = true;
    // The pause is longer than the timer, so the run can end here only if the pause lets the stop
    // through.
    QTimer::singleShot(100, &ed, [this] { ed.cmdStop_Click(); });
    runFrom(1);
    EXPECT_EQ(ran, QStringList({"before", "wait"}));
    EXPECT_EQ(ed.list().selected(), 1);  // rFlag still applies after a stop
    EXPECT_EQ(hides, 0);

    ed.rFlag = false;
    QTimer::singleShot(100, &ed, [this] { ed.cmdStop_Click(); });
    runFrom(1);
    // Without rFlag the selection stays on the pause itself, unlike a stop during a program, which
    // selects the step after it.
    EXPECT_EQ(ed.list().selected(), 2);
}

TEST_F(Runner, ACycleOfJumpsCanBeStopped)
{
    // The two jumps start no program and make no pause, so the timer can fire only if the run lets
    // events through between steps. Otherwise runFrom() would not return.
    add(step(kGoto, "there", {"2"}));
    add(step(kGoto, "back", {"1"}));
    add(step(kNop, "never"));
    QTimer::singleShot(100, &ed, [this] { ed.cmdStop_Click(); });
    runFrom(1);
    EXPECT_FALSE(ran.contains("never"));
    EXPECT_TRUE(ed.editFlag());
}

TEST_F(Runner, ShortAndNegativePauses)
{
    add(step(kPause, "zero", {"0"}));
    add(step(kPause, "negative", {"-5"}));
    add(step(kPause, "text", {"x"}));
    add(step(kNop, "never"));
    runFrom(1);
    // A pause of 0 or less simply goes on to the next step, but a text that is no number ends the
    // run.
    EXPECT_EQ(ran, QStringList({"zero", "negative", "text"}));
}

TEST_F(Runner, EmptyPackageWithAutoClose)
{
    ed.AutoCloseFlag = true;
    ed.cmdExe_Click();
    EXPECT_EQ(ed.caption(), "Пакет");
    EXPECT_TRUE(ed.editFlag());
    // A run over no steps still counts as finished, so the automatic closing applies.
    EXPECT_EQ(hides, 1);
    EXPECT_TRUE(ed.hidden());
}

TEST_F(Recording, AutomaticRunThroughPrepare)
{
    add(app("1", "true"));
    add(app("2", "true"));
    ed.folderPath = WinPath::fromNative(TestEnv::home());
    ed.AutoStartFlag = ed.AutoCloseFlag = ed.HideFlag = ed.rFlag = true;
    // The start number wins over the selection made in the next line: the run begins at step 1
    // although step 2 is selected.
    ed.stNumber = 1;
    ed.list().select(2);
    int minimised = 0;
    QObject::connect(&ed, &PackageEditor::minimiseRequested, [&] { minimised++; });
    ed.Prepare();
    // HideFlag asks for a minimised window at the start, while the one hide counted below comes
    // from AutoCloseFlag at the end.
    EXPECT_EQ(minimised, 1);
    EXPECT_EQ(ran, QStringList({"1", "2"}));
    EXPECT_EQ(hides, 1);
    // No file name was given, so Prepare() takes the first free one in the folder, and the package
    // is found written under it.
    EXPECT_EQ(ed.FName, "package.dat");
    EXPECT_TRUE(QFile::exists(TestEnv::home() + "/package.dat"));
}

TEST_F(Recording, WaitEndsWhenTheMainWindowIsGone)
{
    struct Closed : PackageHost {
        bool mainWindowLoaded() override { return false; }
    } closed;
    setPackageHost(&closed);
    // So many polls that the wait can end only because the host says the main window is gone.
    rec->pollsUntilFinished = 1000000;
    add(app("1", "true"));
    add(app("2", "true"));
    runFrom(1);
    // The host is a local object that the package code knows by pointer only, so it must be taken
    // out before the test returns.
    setPackageHost(nullptr);
    // Only the wait is cut short. The run itself goes on, and the second program is started too.
    EXPECT_EQ(rec->requests.size(), 2u);
}

TEST(CommandLine, Switches)
{
    struct Case {
        QString line;
        // An empty path here means that the line names no file; the editor then fills in a path of
        // its own, and the test checks only that there is one.
        QString path;
        int st;
        bool a, x, h, r;
    };
    // Switches count only in capitals, so /a and /x do nothing. They need no space before them, as
    // in "C:\\p.dat/X". The start number is 1 when /A comes without /S, and 0 when neither gives
    // one.
    const Case cases[] = {
        {"\"C:\\P\\package.dat\" /S:3 /A /X", "C:\\P\\package.dat", 3, true, true, false, false},
        {"/A", "", 1, true, false, false, false},
        {"C:\\p.dat /S:5 /A /H /R", "C:\\p.dat", 5, true, false, true, true},
        {"C:\\p.dat /a /x /S", "C:\\p.dat", 0, false, false, false, false},
        {"C:\\p.dat/X", "C:\\p.dat", 0, false, true, false, false},
    };
    for (const Case &c : cases) {
        PackageEditor ed;
        QString path;
        ed.cmdAnalyse(c.line, path);
        if (!c.path.isEmpty()) {
            EXPECT_EQ(path, c.path) << c.line.toStdString();
        } else {
            EXPECT_FALSE(path.isEmpty()) << c.line.toStdString();
        }
        EXPECT_EQ(ed.stNumber, c.st) << c.line.toStdString();
        EXPECT_EQ(ed.AutoStartFlag, c.a) << c.line.toStdString();
        EXPECT_EQ(ed.AutoCloseFlag, c.x) << c.line.toStdString();
        EXPECT_EQ(ed.HideFlag, c.h) << c.line.toStdString();
        EXPECT_EQ(ed.rFlag, c.r) << c.line.toStdString();
    }
}
