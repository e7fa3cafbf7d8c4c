// The program under a virtual X server with a window manager: a package made from the main menu,
// a question added by its button, its properties window wholly on the screen, its message typed
// and applied, and the run showing the question with that message under the step's name.

#include "Platform/Core/WinPath.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QMap>
#include <QRect>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using ProgramRun::waitFor;
using ShellProgramFixture::ask;
using ShellProgramFixture::clickAt;

// The window's frame on the screen (x, y, width, height), the window manager's decorations
// included; empty when the tools cannot tell.
QRect frameOf(const ProgramRun::Run &run, const QString &id)
{
    QByteArray geometry, extents;
    if (!run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}, &geometry))
        return {};
    run.onDisplay(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}, &extents);
    QMap<QString, int> g;
    for (const QString &line : QString::fromLatin1(geometry).split(u'\n'))
        if (line.contains(u'='))
            g.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QStringList e = QString::fromLatin1(extents).section(u'=', 1).split(u',');
    const int left = e.value(0).trimmed().toInt(), right = e.value(1).trimmed().toInt();
    const int top = e.value(2).trimmed().toInt(), bottom = e.value(3).trimmed().toInt();
    return QRect(g.value(QStringLiteral("X")) - left, g.value(QStringLiteral("Y")) - top,
                 g.value(QStringLiteral("WIDTH")) + left + right, g.value(QStringLiteral("HEIGHT")) + top + bottom);
}

testing::AssertionResult typeText(const ProgramRun::Run &run, const QString &text)
{
    QThread::msleep(300);
    return run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text})
               ? testing::AssertionSuccess()
               : testing::AssertionFailure() << "xdotool type";
}

testing::AssertionResult keys(const ProgramRun::Run &run, const QStringList &names)
{
    QThread::msleep(300);
    return run.onDisplay(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150")} + names)
               ? testing::AssertionSuccess()
               : testing::AssertionFailure() << "xdotool key";
}

} // namespace

TEST(PackageProgram, AQuestionAddedByItsButtonRunsWithItsMessageAndName)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty() || !ProgramRun::missingXTool({QStringLiteral("xvfb-run"), QStringLiteral("xdotool"), QStringLiteral("xprop"),
                                                    QStringLiteral("openbox")})
                              .isEmpty())
        GTEST_SKIP() << "no program or X tools";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "plan\n");
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") + root +
                                        QStringLiteral("\\Дом\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\n"));
    ProgramRun::Run run;
    run.setWindowManager(QStringLiteral("openbox"));
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));

    for (const char *item : {"menuitem mnuProj", "menuitem mnuProjNew", "menuitem mnuProjNewPackage"})
        ASSERT_TRUE(clickAt(run, QString::fromLatin1(item)));
    ASSERT_TRUE(waitFor([&] { return ask(QStringLiteral("modal")).contains(QStringLiteral("Ввод имени нового Пакета")); }, 15000))
        << run.windowTitles().toStdString();
    ASSERT_TRUE(typeText(run, QStringLiteral("Сборка")));
    ASSERT_TRUE(keys(run, {QStringLiteral("Return")}));
    ASSERT_TRUE(waitFor([&] { return !run.visibleWindow(QStringLiteral("Сборка")).isEmpty(); }, 15000)) << run.windowTitles().toStdString();

    // The question's add button, the second of the frame.
    ASSERT_TRUE(clickAt(run, QStringLiteral("widget cmdAdd"), 1, {}, 1, 0, 24));
    const QString properties = QStringLiteral("Свойства пункта Пакета");
    ASSERT_TRUE(waitFor([&] { return !run.visibleWindow(properties).isEmpty(); }, 15000)) << run.windowTitles().toStdString();
    QThread::msleep(500);
    const QRect frame = frameOf(run, run.visibleWindow(properties));
    ASSERT_TRUE(frame.isValid());
    EXPECT_TRUE(QRect(0, 0, 1280, 800).contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                                         << frame.height();

    // The message typed once the keyboard is the comments box's (the window manager gives the new
    // window the focus in its own time).
    ASSERT_TRUE(waitFor(
        [&] {
            clickAt(run, QStringLiteral("widget txtComments"));
            return ask(QStringLiteral("focus")) == QLatin1String("txtComments");
        },
        15000));
    ASSERT_TRUE(typeText(run, QStringLiteral("Продолжить?")));
    ASSERT_TRUE(waitFor([&] { return ask(QStringLiteral("text txtComments")) == QStringLiteral("Продолжить?"); }, 10000))
        << "typed: [" << ask(QStringLiteral("text txtComments")).toStdString() << "]";
    // The typed letters are on keys of their own (ProgramRun's keyboard): no keymap is put back
    // under the click.
    ASSERT_TRUE(clickAt(run, QStringLiteral("widget cmdOK")));
    ASSERT_TRUE(waitFor([&] { return ask(QStringLiteral("focus")) == QLatin1String("cmdOK"); }, 15000));
    QThread::msleep(300);
    ASSERT_TRUE(clickAt(run, QStringLiteral("widget cmdClose")));
    ASSERT_TRUE(waitFor([&] { return run.visibleWindow(properties).isEmpty(); }, 10000));

    // The run from the question: its message box.
    ASSERT_TRUE(clickAt(run, QStringLiteral("widget cmdExe")));
    QString modal;
    EXPECT_TRUE(waitFor([&] { return (modal = ask(QStringLiteral("modal"))).startsWith(QStringLiteral("QMessageBox")); }, 15000))
        << modal.toStdString();
    EXPECT_EQ(modal, QStringLiteral("QMessageBox\tВопрос\tПродолжить?"));
    keys(run, {QStringLiteral("Return")});
}

