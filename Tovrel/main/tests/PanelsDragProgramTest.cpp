// The program under a virtual X server: a file dragged with the X server's mouse (press, move,
// release) from the left panel onto the right one is copied into the right panel's folder and
// listed there, and stays in its own folder; dropped onto another program's window it reaches
// that program as its path.

#include "Platform/Core/WinPath.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QFileInfo>
#include <QProcess>
#include <QPoint>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using ProgramRun::waitFor;

// Repeats the question to the running program until an answer holds a space, for up to 30 seconds,
// because a row may not be laid out yet. "412 230" becomes QPoint(412, 230). The wait's own result
// is dropped: after a timeout the last answer is split as it stands, and anything but two parts
// gives the null point, which callers must check with isNull() before they move the mouse there.
QPoint pointOf(const QString &question)
{
    QString point;
    ProgramRun::waitFor([&] { return ShellInstance::ask(question, point, 2000) && point.contains(u' '); }, 30000);
    const QStringList xy = point.split(u' ');
    return xy.size() == 2 ? QPoint(xy.at(0).toInt(), xy.at(1).toInt()) : QPoint();
}

// Each xdotool call is a separate process that sends one mouse event. The pause after it gives the
// program time to handle that event before the next one comes, so a drag is seen as a series of
// moves and not as one jump.
bool mouse(const ProgramRun::Run &run, const QStringList &arguments)
{
    const bool ok = run.onDisplay(QStringLiteral("xdotool"), arguments);
    QThread::msleep(60);
    return ok;
}

TEST(PanelsDragProgram, AFileDraggedOntoTheRightPanelIsCopiedThere)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "план");
    // A second file that is not dragged: its absence from the target folder later shows that the
    // drop copied the pressed row and not the whole panel.
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/смета.txt"), "смета");
    // Kept in native form for the checks on disk; the settings below get it through
    // WinPath::fromNative.
    const QString target = TestEnv::makeDir(QStringLiteral("Приёмка"));
    // The right panel needs a row of its own, since the drop point is asked for by that row's
    // name.
    TestEnv::writeFile(QStringLiteral("Приёмка/акт.txt"), "акт");
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        root + QStringLiteral("\\Дом\r\nWork=") + WinPath::fromNative(target) +
                                        QStringLiteral("\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\nWork=1\r\n"));
    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    // Both panels must have listed their rows before the rectangles are asked for.
    ASSERT_TRUE(ShellProgramFixture::listsAll(1, {QStringLiteral("план"), QStringLiteral("смета")}))
        << ShellProgramFixture::rowsOf(1).join(u'|').toStdString();
    ASSERT_TRUE(ShellProgramFixture::listsAll(4, {QStringLiteral("акт")})) << ShellProgramFixture::rowsOf(4).join(u'|').toStdString();

    const QPoint from = pointOf(QStringLiteral("rect 1 план"));
    const QPoint to = pointOf(QStringLiteral("rect 4 акт"));
    ASSERT_FALSE(from.isNull());
    ASSERT_FALSE(to.isNull());
    ASSERT_TRUE(mouse(run, {QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())}));
    QThread::msleep(200);
    ASSERT_TRUE(mouse(run, {QStringLiteral("mousedown"), QStringLiteral("1")}));
    // A drag starts only when the pointer moves far enough with the button held, so the way is
    // walked in twelve steps. From (100, 200) to (700, 260) the first step is (150, 205), sent as
    // (150, 217). The last one ends 12 pixels below the target, so the move after the loop is
    // still a real motion onto it.
    for (int i = 1; i <= 12; ++i) {
        const QPoint p = from + (to - from) * i / 12;
        ASSERT_TRUE(mouse(run, {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y() + 12)}));
    }
    ASSERT_TRUE(mouse(run, {QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())}));
    // The drop target must have handled the last move before the release ends the drag.
    QThread::msleep(200);
    ASSERT_TRUE(mouse(run, {QStringLiteral("mouseup"), QStringLiteral("1")}));

    // The mouse call returns before the program has dealt with the drop, so the copy is waited
    // for.
    EXPECT_TRUE(waitFor([&] { return QFileInfo(target + QStringLiteral("/план.txt")).isFile(); }, 15000))
        << run.windowTitles().toStdString();
    EXPECT_EQ(TestEnv::readFile(target + QStringLiteral("/план.txt")), "план");
    // The file still in its own folder tells a copy from a move.
    EXPECT_TRUE(QFileInfo(TestEnv::home() + QStringLiteral("/Проекты/Дом/план.txt")).isFile());
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/смета.txt")));
    EXPECT_TRUE(ShellProgramFixture::listsAll(4, {QStringLiteral("акт"), QStringLiteral("план")}, {QStringLiteral("смета")}))
        << ShellProgramFixture::rowsOf(4).join(u'|').toStdString();

    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

// The same drag ending over another program's window: that program takes the file as a
// text/uri-list of its path, and nothing is copied or moved in the panels' folders.
TEST(PanelsDragProgram, AFileDraggedOntoAnotherProgramReachesItAsItsPath)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    const QString plan = TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "план");
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        root + QStringLiteral("\\Дом\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\n"));
    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    ASSERT_TRUE(ShellProgramFixture::listsAll(1, {QStringLiteral("план")})) << ShellProgramFixture::rowsOf(1).join(u'|').toStdString();
    const QPoint from = pointOf(QStringLiteral("rect 1 план"));
    ASSERT_FALSE(from.isNull());

    // The other program's window beside the row, on the same display.
    const QStringList server = QString::fromLocal8Bit(TestEnv::readFile(run.displayFile())).split(u'\n');
    ASSERT_GE(server.size(), 2);
    const QString got = TestEnv::home() + QStringLiteral("/dropped.txt");
    // The window's corner is 260 to the right of the row and 40 above it. The drop point, set
    // further down, lies (120, 100) inside that corner, which makes it (380, 60) from the row.
    const QPoint at = from + QPoint(260, -40);
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.at(0));
    env.insert(QStringLiteral("XAUTHORITY"), server.at(1));
    // The environment is copied from the test's own, which may name another Qt platform; without
    // xcb the program would have no X window to drop on.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    other.setProcessEnvironment(env);
    other.start(QStringLiteral(TOVREL_DROP_TARGET),
                {QStringLiteral("Приём"), QString::number(at.x()), QString::number(at.y()), got});
    // The wait also ends when the process is gone, so a failed start does not cost the full 30
    // seconds; the next check tells the two cases apart. waitForReadyRead is what takes in the
    // output here, as no event loop runs.
    ASSERT_TRUE(waitFor([&] { other.waitForReadyRead(100); return other.readAllStandardOutput().contains("READY") || other.state() != QProcess::Running; }, 30000));
    ASSERT_EQ(other.state(), QProcess::Running);
    // The window must be on the display before the pointer arrives, or the drop would land on
    // whatever lies there.
    ASSERT_TRUE(waitFor([&] { return !run.visibleWindow(QStringLiteral("Приём")).isEmpty(); }, 10000));
    const QPoint to = at + QPoint(120, 100);

    ASSERT_TRUE(mouse(run, {QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())}));
    QThread::msleep(200);
    ASSERT_TRUE(mouse(run, {QStringLiteral("mousedown"), QStringLiteral("1")}));
    for (int i = 1; i <= 12; ++i) {
        const QPoint p = from + (to - from) * i / 12;
        ASSERT_TRUE(mouse(run, {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y() + 12)}));
    }
    ASSERT_TRUE(mouse(run, {QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())}));
    QThread::msleep(200);
    ASSERT_TRUE(mouse(run, {QStringLiteral("mouseup"), QStringLiteral("1")}));

    // The receiving program writes this file, so its appearance marks the end of the drop.
    EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(got); }, 15000)) << run.windowTitles().toStdString();
    const QStringList lines = QString::fromUtf8(TestEnv::readFile(got)).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("format text/uri-list"))) << lines.join(u'|').toStdString();
    // The path is compared in native form, as another program would open it, not in the shell's
    // drive-letter form.
    EXPECT_TRUE(lines.contains(QStringLiteral("path ") + QFileInfo(plan).absoluteFilePath())) << lines.join(u'|').toStdString();
    // File and row are both still there, so the drop was not carried out as a move.
    EXPECT_EQ(TestEnv::readFile(plan), "план");
    EXPECT_TRUE(ShellProgramFixture::listsAll(1, {QStringLiteral("план")})) << ShellProgramFixture::rowsOf(1).join(u'|').toStdString();

    other.kill();
    other.waitForFinished(5000);
    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

} // namespace
