// The program under a virtual X server: a copy by F5 that lasts more than a moment shows the file
// operation's own window (what is copied, a bar, "Отмена"); Escape there stops the copy after the
// file in work, the files copied stay whole, no part of a file is left, and the right panel lists
// what was copied.

#include "Platform/Core/WinPath.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using ProgramRun::waitFor;

TEST(FileProgressProgram, EscapeInTheCopysWindowStopsItAndLeavesWholeFilesListed)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    // Sparse files: nothing to read from disk, yet each takes its time to copy.
    constexpr qint64 kSize = 128LL * 1024 * 1024;
    QStringList names;
    for (int i = 1; i <= 16; ++i) {
        const QString name = QStringLiteral("том%1").arg(i, 2, 10, QLatin1Char('0'));
        QFile f(TestEnv::writeFile(QStringLiteral("Проекты/Дом/") + name + QStringLiteral(".bin"), "x"));
        ASSERT_TRUE(f.resize(kSize));
        names << name;
    }
    const QString target = TestEnv::makeDir(QStringLiteral("Приёмка"));
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        root + QStringLiteral("\\Дом\r\nWork=") + WinPath::fromNative(target) +
                                        QStringLiteral("\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\nWork=1\r\n"));
    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    ASSERT_TRUE(ShellProgramFixture::listsAll(1, names)) << ShellProgramFixture::rowsOf(1).join(u'|').toStdString();
    ASSERT_TRUE(ShellProgramFixture::clickRow(run, 1, names.first()));
    ASSERT_TRUE(ShellProgramFixture::clickRow(run, 1, names.last(), 1, QStringLiteral("shift")));
    ASSERT_TRUE(ShellProgramFixture::key(run, QStringLiteral("F5")));

    ASSERT_TRUE(waitFor([&] { return !run.visibleWindow(QStringLiteral("Копирование...")).isEmpty(); }, 20000))
        << run.windowTitles().toStdString();
    // Escape is pressed once the window has the keys, as a user sees it come up.
    ASSERT_TRUE(waitFor([] {
        const QString focus = ShellProgramFixture::ask(QStringLiteral("focus"), 2000);
        return focus == QLatin1String("cmdCancel") || focus == QLatin1String("frmFileProgress");
    }, 20000)) << ShellProgramFixture::ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(ShellProgramFixture::key(run, QStringLiteral("Escape")));
    EXPECT_TRUE(waitFor([&] { return run.visibleWindow(QStringLiteral("Копирование...")).isEmpty(); }, 20000))
        << run.windowTitles().toStdString();

    QStringList copied;
    for (const QFileInfo &fi : QDir(target).entryInfoList(QDir::Files | QDir::Hidden)) {
        EXPECT_FALSE(fi.fileName().endsWith(QStringLiteral(".part"))) << fi.fileName().toStdString();
        EXPECT_EQ(fi.size(), kSize) << fi.fileName().toStdString();
        copied << fi.completeBaseName();
    }
    EXPECT_LT(copied.size(), names.size()) << "the copy was not stopped";
    QStringList left = names;
    for (const QString &c : copied)
        left.removeAll(c);
    EXPECT_TRUE(ShellProgramFixture::listsAll(4, copied, left)) << ShellProgramFixture::rowsOf(4).join(u'|').toStdString();

    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

} // namespace
