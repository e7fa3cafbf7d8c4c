// The running shell opens an address another program sends through its service in its own
// browser: the page of a loopback server shows with its title, an ftp folder as its listing; a
// local file is refused; SIGTERM
// still ends the program with the browser open. The browser opens over the whole screen.

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/ftp/tests/FtpPeers.h"
#include "Tovrel/services/ShellInstance.h"
#include "tests/support/Peers.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using ProgramRun::waitFor;

// Drives the built program from outside, as another process would: requests go in as text through
// ShellInstance, and the outcome is read from its answer and from the X display, by window titles
// and the output of X tools. Each test first starts a loopback web server and writes the settings
// file, then starts the program and waits for its ready file before sending the first request.
// Page loads and window placement finish some time after a request returns, so they are polled
// with waitFor and a time limit. The first test checks size without a window manager, the second
// adds one and checks the frame as well.
TEST(BrowserProgram, WebNavigateShowsTheLoopbackPageInTheShellsBrowser)
{
    const QString bin = QStringLiteral(TOVREL_PROGRAM);
    if (!ProgramRun::missingXTool().isEmpty())
        GTEST_SKIP() << "missing " << ProgramRun::missingXTool().toStdString();
    // Each page's title is what the test later looks for among the windows, so the two titles have
    // to differ to tell which page was shown.
    TestEnv::writeFile(QStringLiteral("site/index.html"),
                       "<html><head><meta charset=\"utf-8\"><title>Tovrel loopback page</title></head>"
                       "<body><p>Страница</p></body></html>");
    // Lies beside the served "site" folder, not in it, so the web server cannot hand it out and a
    // window with its title could come only from the file address.
    TestEnv::writeFile(QStringLiteral("secret.html"), "<html><head><title>Tovrel local file</title></head></html>");
    const int port = Peers::freePort();
    // A failed ASSERT returns at once, past the kill at the end of the test; QProcess's destructor
    // then kills the server.
    QProcess server;
    server.start(Peers::python(), {QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port),
                                   QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"),
                                   TestEnv::makeDir(QStringLiteral("site"))});
    // A started process is not yet a listening one. Each try uses a fresh socket, since a refused
    // connection is normal until Python has bound the port.
    ASSERT_TRUE(waitFor([port] {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        return s.waitForConnected(200);
    }, 20000));

    // An ftp server of a folder.
    TestEnv::writeFile(QStringLiteral("ftproot/pub/Отчёт.txt"), "x");
    FtpPeer ftp;
    ASSERT_TRUE(ftp.startPyftpdlib(TestEnv::makeDir(QStringLiteral("ftproot"))));

    TestEnv::makeDir(QStringLiteral("Проекты"));
    // Has to be on disk before the program starts. The project path contains Russian letters, so
    // it is written in Windows form and in the ANSI code page.
    TestEnv::writeFile(QStringLiteral(".config/Tovrel/Tovrel.ini"),
                       CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") +
                                        WinPath::fromNative(TestEnv::home() + QStringLiteral("/Проекты")) +
                                        QStringLiteral("\r\n[View]\r\nAuto_s=1\r\n")));
    ProgramRun::Run run;
    ASSERT_TRUE(run.start(bin));
    // Ends on either outcome, so a program that dies while starting fails the test at once, not
    // after 60 seconds; the next check tells the two apart.
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(run.readyFile()) || run.process().state() != QProcess::Running; },
                        60000));
    ASSERT_TRUE(QFileInfo::exists(run.readyFile())) << run.output().toStdString();

    // A local file is refused and answered as refused; the loopback page opens.
    QString answer;
    EXPECT_FALSE(ShellInstance::ask(QStringLiteral("webNavigate file://") + TestEnv::home() + QStringLiteral("/secret.html"),
                                    answer, 10000));
    EXPECT_TRUE(ShellInstance::send(QStringLiteral("webNavigate http://127.0.0.1:%1/index.html").arg(port), 10000));
    EXPECT_TRUE(waitFor([&] { return run.windowShown(QStringLiteral("Tovrel loopback page")); }, 90000))
        << run.output().toStdString();
    // Checked once the page asked for later is on the screen: straight after the refusal, a
    // missing window could merely be one not opened yet.
    EXPECT_FALSE(run.windowShown(QStringLiteral("Tovrel local file")));
    // An ftp folder opens in the browser as a page of its own.
    const QString folder = QStringLiteral("ftp://127.0.0.1:%1/pub/").arg(ftp.port());
    // The address carries the login while the title waited for does not. The two-string arg()
    // fills %1 and %2 in one pass, leaving %3 for the port.
    EXPECT_TRUE(ShellInstance::send(QStringLiteral("webNavigate ftp://%1:%2@127.0.0.1:%3/pub/").arg(ftp.user, ftp.password).arg(ftp.port()),
                                    10000));
    EXPECT_TRUE(waitFor([&] { return run.windowShown(folder); }, 90000)) << run.windowTitles().toStdString();
    // The browser fills the screen (1280x800), also where no window manager maximises it.
    const QString id = run.visibleWindow(QStringLiteral("Tovrel loopback page"));
    ASSERT_FALSE(id.isEmpty()) << run.windowTitles().toStdString();
    QByteArray geometry;
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id},
                              &geometry));
    QMap<QString, int> g;
    // With "--shell" xdotool prints NAME=value lines: "WIDTH=1280" has its "=" at 5 and gives
    // WIDTH -> 1280. The empty piece after the last line break has none (-1) and is passed over.
    for (const QByteArray &line : geometry.split('\n'))
        if (const int eq = line.indexOf('='); eq > 0)
            g.insert(QString::fromLatin1(line.left(eq)), line.mid(eq + 1).toInt());
    // The limits leave some slack against the 1280x800 screen. A name missing from the output
    // reads as 0, which fails the width and height checks.
    EXPECT_GE(g.value(QStringLiteral("WIDTH")), 1200) << geometry.toStdString();
    EXPECT_GE(g.value(QStringLiteral("HEIGHT")), 700) << geometry.toStdString();
    EXPECT_LE(g.value(QStringLiteral("X")), 40) << geometry.toStdString();

    ::kill(pid_t(run.programPid()), SIGTERM);
    EXPECT_TRUE(run.process().waitForFinished(30000)) << "the program did not end";
    server.kill();
    server.waitForFinished(5000);
}

// Under a window manager the browser opens maximised, its title bar on the screen and its status
// bar above the screen's bottom edge.
TEST(BrowserProgram, UnderAWindowManagerTheBrowserOpensMaximisedOnTheScreen)
{
    const QString bin = QStringLiteral(TOVREL_PROGRAM);
    if (!ProgramRun::missingXTool().isEmpty())
        GTEST_SKIP() << "missing " << ProgramRun::missingXTool().toStdString();
    if (!ProgramRun::missingXTool({QStringLiteral("openbox"), QStringLiteral("xprop")}).isEmpty())
        GTEST_SKIP() << "missing " << ProgramRun::missingXTool({QStringLiteral("openbox"), QStringLiteral("xprop")}).toStdString();
    TestEnv::writeFile(QStringLiteral("site/index.html"),
                       "<html><head><meta charset=\"utf-8\"><title>Tovrel framed page</title></head><body>x</body></html>");
    const int port = Peers::freePort();
    QProcess server;
    server.start(Peers::python(), {QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port),
                                   QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"),
                                   TestEnv::makeDir(QStringLiteral("site"))});
    ASSERT_TRUE(waitFor([port] {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        return s.waitForConnected(200);
    }, 20000));
    TestEnv::makeDir(QStringLiteral("Проекты"));
    TestEnv::writeFile(QStringLiteral(".config/Tovrel/Tovrel.ini"),
                       CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") +
                                        WinPath::fromNative(TestEnv::home() + QStringLiteral("/Проекты")) +
                                        QStringLiteral("\r\n[View]\r\nAuto_s=1\r\n")));
    ProgramRun::Run run;
    ASSERT_TRUE(run.start(bin));
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(run.readyFile()) || run.process().state() != QProcess::Running; },
                        60000));
    ASSERT_TRUE(QFileInfo::exists(run.readyFile())) << run.output().toStdString();
    // The window manager on the program's display.
    const QStringList display = QString::fromLocal8Bit(TestEnv::readFile(run.displayFile())).split(u'\n');
    // The first line is the display's name, the second its authority file. A closing line break
    // adds an empty third piece, hence "at least 2".
    ASSERT_GE(display.size(), 2);
    QProcess wm;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display.at(0));
    env.insert(QStringLiteral("XAUTHORITY"), display.at(1));
    wm.setProcessEnvironment(env);
    wm.start(QStringLiteral("openbox"), {});
    ASSERT_TRUE(wm.waitForStarted(10000));
    // A started openbox may not manage windows yet. This root property is set by a running
    // manager, and xprop prints "window id" only when it is there; the browser must be opened
    // after that to be managed from the start.
    ASSERT_TRUE(waitFor([&] {
        QByteArray root;
        return run.onDisplay(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, &root) &&
               root.contains("window id");
    }, 20000));

    EXPECT_TRUE(ShellInstance::send(QStringLiteral("webNavigate http://127.0.0.1:%1/index.html").arg(port), 10000));
    ASSERT_TRUE(waitFor([&] { return !run.visibleWindow(QStringLiteral("Tovrel framed page")).isEmpty(); }, 90000))
        << run.windowTitles().toStdString();
    const QString id = run.visibleWindow(QStringLiteral("Tovrel framed page"));
    // The frame's top (the title bar's height) and the window's place once the manager is done.
    QByteArray props, info;
    // Both properties come from one xprop call, so the last poll leaves in props the frame sizes
    // that belong to the maximised state.
    const bool placed = waitFor([&] {
        return run.onDisplay(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE"),
                                                       QStringLiteral("_NET_FRAME_EXTENTS")}, &props) &&
               props.contains("_NET_WM_STATE_MAXIMIZED_VERT");
    }, 20000);
    EXPECT_TRUE(placed) << props.toStdString();
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, &info));
    // The number after a label, up to the line's end: "Height: 778" gives 778. A label not found
    // gives -1.
    auto number = [](const QByteArray &text, const QByteArray &label) {
        const int at = text.indexOf(label);
        return at < 0 ? -1 : text.mid(at + label.size()).trimmed().split('\n').first().toInt();
    };
    const int y = number(info, "Absolute upper-left Y:"), height = number(info, "Height:");
    // The property lists left, right, top, bottom: "= 1, 1, 22, 5" splits into four, and the top
    // is 22. Without the property there are no four parts and the size check stops the test.
    const QByteArray extents = props.mid(props.indexOf("_NET_FRAME_EXTENTS"));
    const QList<QByteArray> sides = extents.mid(extents.indexOf('=') + 1).trimmed().split(',');
    ASSERT_EQ(sides.size(), 4) << props.toStdString();
    const int top = sides.at(2).trimmed().toInt();
    // y is the top of the window's contents, below the title bar. With a bar of 22, y = 22 puts
    // the bar's edge at 0, while y = 0 would put it at -22, off the screen.
    EXPECT_GE(y - top, 0) << info.toStdString() << props.toStdString();
    // The contents may end exactly at the edge: 22 + 778 = 800 still passes.
    EXPECT_LE(y + height, 800) << info.toStdString();

    run.stop();
    wm.kill();
    wm.waitForFinished(5000);
    server.kill();
    server.waitForFinished(5000);
}

} // namespace
