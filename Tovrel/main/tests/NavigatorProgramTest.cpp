// The program under a virtual X server on a fresh home: "Родственный проект" links the current
// project to another chosen in the folder browser, the project navigator ("План Работы" on a
// folder of two plans) renames that other project, and both Relatives.dat follow; then a
// package of the project runs, and its step opens an address through the desktop's opener.

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/services/ShellInstance.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "Tovrel/navigator/RelFolders.h"
#include "Tovrel/projects/PackageFile.h"
#include "Tovrel/projects/plans/PlanFile.h"
#include "Tovrel/projects/plans/PlanModel.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using ProgramRun::waitFor;
using ShellProgramFixture::ask;
using ShellProgramFixture::clickAt;
using ShellProgramFixture::key;
using ShellProgramFixture::listsAll;
using ShellProgramFixture::rowsOf;

TEST(NavigatorProgram, ALinkFollowsARenameInTheNavigatorAndAPackageOpensItsAddress)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString native = TestEnv::makeDir(QStringLiteral("Проекты"));
    const QString root = WinPath::fromNative(native);
    TestEnv::makeDir(QStringLiteral("Проекты/Dom"));
    TestEnv::makeDir(QStringLiteral("Проекты/Sad"));
    const QString sad = root + QStringLiteral("\\Sad");
    PlanModel plan;
    PlanFile::write(sad + QStringLiteral("\\subprj.dat"), plan, QStringLiteral("Посадки"));
    PlanFile::write(sad + QStringLiteral("\\subprj1.dat"), plan, QStringLiteral("Полив"));
    Pkg::PackageStep open;
    open.name = QStringLiteral("Сайт");
    open.v(1) = QStringLiteral("https://example.org/сад");
    open.v(6) = QStringLiteral("1");
    ASSERT_TRUE(Pkg::PackageFile::write(native + QStringLiteral("/Sad/package.dat"),
                                        Pkg::PackageFile::build(QStringLiteral("Сборка"), QString(), 0, {open})));
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nRoot=") + root +
                                        QStringLiteral("\r\nCurrentProject=") + sad +
                                        QStringLiteral("\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\n[MainWindow]\r\nView=3\r\n"
                                                       "[Web]\r\nbrowser=1\r\n"));
    // The desktop's browser (the setting above) opens the addresses; its opener notes each one.
    const QString opened = TestEnv::home() + QStringLiteral("/opened.txt");
    const QString tool = TestEnv::writeFile(QStringLiteral("bin/xdg-open"),
                                            "#!/bin/sh\necho \"$1\" >> \"" + opened.toUtf8() + "\"\n");
    QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("PATH"), TestEnv::home() + QStringLiteral("/bin:") + qEnvironmentVariable("PATH"));
    extra.insert(QStringLiteral("TOVREL_TEST_PROBE"), QStringLiteral("1"));
    ProgramRun::Run run;
    ASSERT_TRUE(run.start(bin, {}, extra));
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(run.readyFile()); }, 60000)) << run.output().toStdString();
    ASSERT_TRUE(listsAll(1, {QStringLiteral("Сборка")})) << rowsOf(1).join(u'|').toStdString();
    ASSERT_TRUE(clickAt(run, QStringLiteral("rect 1 Сборка")));

    // "Родственный проект": Dom typed into the browser's path, OK, then OK in the relative's window.
    ASSERT_TRUE(key(run, QStringLiteral("shift+F11")));
    ASSERT_TRUE(clickAt(run, QStringLiteral("widget txtPath")));
    ASSERT_TRUE(key(run, QStringLiteral("ctrl+a")));
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                                                          native + QStringLiteral("/Dom")}));
    ASSERT_TRUE(waitFor([&] { return ask(QStringLiteral("text txtPath")) == native + QStringLiteral("/Dom"); }, 15000))
        << ask(QStringLiteral("text txtPath")).toStdString();
    ASSERT_TRUE(clickAt(run, QStringLiteral("widget cmdOK")));
    ASSERT_TRUE(clickAt(run, QStringLiteral("widget txtName2")));
    ASSERT_TRUE(key(run, QStringLiteral("Return")));
    const RelFolders rel(root);
    ASSERT_TRUE(waitFor([&] { return rel.Relatives_Read(root + QStringLiteral("\\Dom")).size() == 1; }, 15000));
    EXPECT_EQ(rel.Relatives_Read(sad), (RelLinks{{QStringLiteral("Dom"), QStringLiteral("Dom")}}));
    EXPECT_EQ(rel.Relatives_Read(root + QStringLiteral("\\Dom")), (RelLinks{{QStringLiteral("Sad"), QStringLiteral("Sad")}}));

    // The navigator as the plan chooser: ".." up to the projects root, Dom, "ReN" to Dacha.
    ASSERT_TRUE(clickAt(run, QStringLiteral("rect 1 Сборка")));
    ASSERT_TRUE(key(run, QStringLiteral("ctrl+p")));
    ASSERT_TRUE(waitFor([] { return ask(QStringLiteral("rows ListView1_1")).startsWith(u'*'); }, 15000));
    ASSERT_TRUE(key(run, QStringLiteral("Return")));
    ASSERT_TRUE(waitFor([] { return ask(QStringLiteral("rows ListView1_1")).split(u'\t').contains(QStringLiteral("*Sad")); }, 15000))
        << ask(QStringLiteral("rows ListView1_1")).toStdString();
    ASSERT_TRUE(key(run, QStringLiteral("Home")));
    ASSERT_TRUE(waitFor([] { return ask(QStringLiteral("rows ListView1_1")).split(u'\t').contains(QStringLiteral("*Dom")); }, 15000));
    ASSERT_TRUE(clickAt(run, QStringLiteral("widget cmdRen")));
    ASSERT_TRUE(waitFor([] { return ask(QStringLiteral("modal")).startsWith(QLatin1String("QInputDialog")); }, 15000))
        << ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(key(run, QStringLiteral("ctrl+a")));
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                                                          QStringLiteral("Dacha")}));
    ASSERT_TRUE(key(run, QStringLiteral("Return")));
    ASSERT_TRUE(waitFor([&] { return QFileInfo(native + QStringLiteral("/Dacha")).isDir(); }, 15000));
    // The other project's link follows; the renamed one's own file went with its folder.
    EXPECT_TRUE(waitFor([&] { return rel.Relatives_Read(sad) == RelLinks{{QStringLiteral("Dom"), QStringLiteral("Dacha")}}; }, 15000))
        << rel.Relatives_Read(sad).value(0).Path.toStdString();
    EXPECT_EQ(rel.Relatives_Read(root + QStringLiteral("\\Dacha")), (RelLinks{{QStringLiteral("Sad"), QStringLiteral("Sad")}}));
    EXPECT_FALSE(QFileInfo::exists(native + QStringLiteral("/Dom")));
    ASSERT_TRUE(key(run, QStringLiteral("Escape")));
    ASSERT_TRUE(waitFor([] { return ask(QStringLiteral("widget cmdRen")).isEmpty(); }, 15000));

    // The package runs from its row; its step opens the address through the shell.
    ASSERT_TRUE(listsAll(1, {QStringLiteral("Сборка")})) << rowsOf(1).join(u'|').toStdString();
    ASSERT_TRUE(clickAt(run, QStringLiteral("rect 1 Сборка"), 2));
    EXPECT_TRUE(waitFor([&] { return TestEnv::readFile(opened) == QStringLiteral("https://example.org/сад\n").toUtf8(); }, 20000))
        << TestEnv::readFile(opened).toStdString();

    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

} // namespace
