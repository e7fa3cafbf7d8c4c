// The program under a virtual X server: double-clicks delivered by the X server open a folder
// of the current project in the view window and ".." brings the project back; a zip opens as a
// folder and a member double-clicked there is extracted and handed to the desktop's opener.

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/services/ShellInstance.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using ProgramRun::waitFor;
using ShellProgramFixture::clickRow;
using ShellProgramFixture::listsAll;
using ShellProgramFixture::rowsOf;

// Settings whose current project is Проекты/Дом, shown in the view window as a table.
void writeSettings(const QString &root)
{
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        root + QStringLiteral("\\Дом\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\n"
                                                              "[MainWindow]\r\nView=3\r\n"));
}

TEST(ShellOpenProgram, DoubleClickOpensAFolderAndDotDotComesBack)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "plan\n");
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Чертежи/фасад.txt"), "front\n");
    writeSettings(root);
    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    ASSERT_TRUE(listsAll(1, {QStringLiteral("Чертежи"), QStringLiteral("план")})) << rowsOf(1).join(u'|').toStdString();

    ASSERT_TRUE(clickRow(run, 1, QStringLiteral("Чертежи"), 2));
    EXPECT_TRUE(listsAll(1, {QStringLiteral(".."), QStringLiteral("фасад")}, {QStringLiteral("план")}))
        << rowsOf(1).join(u'|').toStdString();

    ASSERT_TRUE(clickRow(run, 1, QStringLiteral(".."), 2));
    EXPECT_TRUE(listsAll(1, {QStringLiteral("Чертежи"), QStringLiteral("план")}, {QStringLiteral("фасад")}))
        << rowsOf(1).join(u'|').toStdString();

    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

TEST(ShellOpenProgram, AMemberDoubleClickedInAZipIsExtractedAndOpened)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("zip")).isEmpty())
        GTEST_SKIP() << "no program, xvfb-run, xdotool or zip";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::writeFile(QStringLiteral("Z/docs/inner.txt"), "inner\n");
    TestEnv::writeFile(QStringLiteral("Z/top.txt"), "top\n");
    const QString project = TestEnv::makeDir(QStringLiteral("Проекты/Дом"));
    QProcess zip;
    zip.setWorkingDirectory(TestEnv::home() + QStringLiteral("/Z"));
    zip.start(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"), project + QStringLiteral("/arc.zip"), QStringLiteral(".")});
    ASSERT_TRUE(zip.waitForFinished(60000));
    ASSERT_EQ(zip.exitCode(), 0);
    writeSettings(root);
    // The desktop's opener: a script that notes the file it was given and what it holds.
    const QString opened = TestEnv::home() + QStringLiteral("/opened.txt");
    const QString tool = TestEnv::writeFile(QStringLiteral("bin/xdg-open"),
                                            "#!/bin/sh\ncat \"$1\" >> \"" + opened.toUtf8() + "\"\n");
    QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("PATH"), TestEnv::home() + QStringLiteral("/bin:") + qEnvironmentVariable("PATH"));
    extra.insert(QStringLiteral("TOVREL_TEST_PROBE"), QStringLiteral("1"));
    ProgramRun::Run run;
    ASSERT_TRUE(run.start(bin, {}, extra));
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(run.readyFile()); }, 60000)) << run.output().toStdString();
    ASSERT_TRUE(listsAll(1, {QStringLiteral("arc")})) << rowsOf(1).join(u'|').toStdString();

    ASSERT_TRUE(clickRow(run, 1, QStringLiteral("arc"), 2));
    ASSERT_TRUE(listsAll(1, {QStringLiteral(".."), QStringLiteral("docs"), QStringLiteral("top")}))
        << rowsOf(1).join(u'|').toStdString();
    ASSERT_TRUE(clickRow(run, 1, QStringLiteral("top"), 2));
    EXPECT_TRUE(waitFor([&] { return TestEnv::readFile(opened) == QByteArray("top\n"); }, 15000))
        << TestEnv::readFile(opened).toStdString();
    ASSERT_TRUE(clickRow(run, 1, QStringLiteral("docs"), 2));
    ASSERT_TRUE(listsAll(1, {QStringLiteral(".."), QStringLiteral("inner")}, {QStringLiteral("top")}))
        << rowsOf(1).join(u'|').toStdString();
    ASSERT_TRUE(clickRow(run, 1, QStringLiteral("inner"), 2));
    EXPECT_TRUE(waitFor([&] { return TestEnv::readFile(opened) == QByteArray("top\ninner\n"); }, 15000))
        << TestEnv::readFile(opened).toStdString();

    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

} // namespace

// Enter and F4 on a text file hand it to the desktop: Enter to its opener, which starts the
// default application of the type, F4 to that application as the text editor. An opener that
// finds no program to start is told, with the program it looked for.
TEST(ShellOpenProgram, EnterAndF4OnATextFileReachTheDesktopsProgramOrSayWhyNot)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        GTEST_SKIP() << "no program, xvfb-run, xdotool or xdg-open";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    const QString plan = TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "plan\n");
    writeSettings(root);
    // The default application of text files: a script that notes the file it was given.
    const QString opened = TestEnv::home() + QStringLiteral("/opened.txt");
    const QString viewer = TestEnv::writeFile(QStringLiteral("bin/viewer"),
                                              "#!/bin/sh\necho \"$1\" >> \"" + opened.toUtf8() + "\"\n");
    QFile::setPermissions(viewer, QFile::permissions(viewer) | QFileDevice::ExeOwner);
    auto viewerIs = [](const QString &program) {
        TestEnv::writeFile(QStringLiteral(".local/share/applications/tovrel-test-viewer.desktop"),
                           (QStringLiteral("[Desktop Entry]\nType=Application\nName=Viewer\nExec=") + program +
                            QStringLiteral(" %f\n")).toUtf8());
    };
    viewerIs(viewer);
    TestEnv::writeFile(QStringLiteral(".config/mimeapps.list"), "[Default Applications]\ntext/plain=tovrel-test-viewer.desktop\n");
    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    ASSERT_TRUE(listsAll(1, {QStringLiteral("план")})) << rowsOf(1).join(u'|').toStdString();

    ASSERT_TRUE(clickRow(run, 1, QStringLiteral("план")));
    ASSERT_TRUE(ShellProgramFixture::key(run, QStringLiteral("Return")));
    EXPECT_TRUE(waitFor([&] { return TestEnv::readFile(opened) == plan.toUtf8() + '\n'; }, 15000)) << TestEnv::readFile(opened).constData();
    ASSERT_TRUE(ShellProgramFixture::key(run, QStringLiteral("F4")));
    EXPECT_TRUE(waitFor([&] { return TestEnv::readFile(opened) == (plan + u'\n' + plan + u'\n').toUtf8(); }, 15000))
        << TestEnv::readFile(opened).constData();

    // The application of the type is gone: the opener fails, and the shell says so.
    viewerIs(QStringLiteral("/nonexistent/viewer"));
    ASSERT_TRUE(ShellProgramFixture::key(run, QStringLiteral("Return")));
    QString modal;
    EXPECT_TRUE(waitFor([&] { return (modal = ShellProgramFixture::ask(QStringLiteral("modal"))).startsWith(QStringLiteral("QMessageBox")); },
                        15000));
    EXPECT_TRUE(modal.contains(QStringLiteral("Не удалось открыть"))) << modal.toStdString();
    EXPECT_TRUE(modal.contains(QStringLiteral("(/nonexistent/viewer) не найдена"))) << modal.toStdString();
    ASSERT_TRUE(ShellProgramFixture::key(run, QStringLiteral("Return")));
    EXPECT_TRUE(waitFor([] { return ShellProgramFixture::ask(QStringLiteral("modal")).isEmpty(); }, 10000));
    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    EXPECT_TRUE(run.process().waitForFinished(30000));
}
