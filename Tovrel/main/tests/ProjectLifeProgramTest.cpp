// The program under a virtual X server, as a user goes through a project's life: a link made
// through the new-project chooser (Ctrl+N), a Work added through it and opened from the menu
// "Правая", then the project sent to the archive of finished projects and restored through the
// menu "Проекты", with the disk and the links of both databases checked after each move.

#include "Lomdex/cAddressbook.h"
#include "Perivo/Perivo.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/services/ShellInstance.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "Tovrel/panels/Works.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using ProgramRun::waitFor;
using ShellProgramFixture::clickAt;
using ShellProgramFixture::keys;
using ShellProgramFixture::menus;
using ShellProgramFixture::menusAre;
using ShellProgramFixture::type;
using ShellProgramFixture::listsAll;
using ShellProgramFixture::rowsOf;

// "key:archive flag" of every project row of both databases, which must agree.
QStringList links(const QString &mailFile, const QString &bookFile)
{
    QStringList both[2];
    int k = 0;
    for (const QString &file : {mailFile, bookFile}) {
        Dao::Database db = Dao::DBEngine::OpenDatabase(file);
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Project, InsArcPrj FROM Projects"), Dao::dbOpenSnapshot);
        while (!rs.EOF_()) {
            both[k] << rs.value(QStringLiteral("Project")).toString() + u':' +
                           (rs.value(QStringLiteral("InsArcPrj")).toBool() ? u'A' : u'P');
            rs.MoveNext();
        }
        rs.Close();
        db.Close();
        both[k++].sort();
    }
    EXPECT_EQ(both[0], both[1]);
    return both[0];
}

TEST(ProjectLifeProgram, AProjectMadeThroughTheChooserGetsAWorkAndTravelsToTheArchiveAndBack)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Projects")));
    const QString archive = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Архив законченных проектов")));
    const QString home = root + QStringLiteral("\\Home");
    TestEnv::writeFile(QStringLiteral("Projects/Home/план.txt"), "plan\n");
    TestEnv::writeFile(QStringLiteral("Projects/Home/Texts/смета.txt"), "estimate\n");
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nArcProjects=") +
                                        archive + QStringLiteral("\r\nCurrentProject=") + home +
                                        QStringLiteral("\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\n"));
    // The project's rows in the mail database and the address book.
    Perivo mail;
    const QString mailFile = mail.GetDatabaseName();
    mail.CorrectDB(mailFile);
    cAddressbook book;
    const QString bookFile = book.GetDatabasename();
    book.CorrectDB(bookFile);
    for (const auto &[file, insert] :
         {std::pair{mailFile, "INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (1, 1, 'Projects\\Home', False)"},
          std::pair{bookFile, "INSERT INTO Projects ([Owner ID], OwnerType, Project, InsArcPrj) VALUES (1, 0, 'Projects\\Home', False)"}}) {
        Dao::Database db = Dao::DBEngine::OpenDatabase(file);
        db.Execute(QString::fromUtf8(insert));
        db.Close();
    }
    ASSERT_EQ(links(mailFile, bookFile), QStringList{QStringLiteral("Projects\\Home:P")});

    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    ASSERT_TRUE(listsAll(1, {QStringLiteral("план"), QStringLiteral("Texts")})) << rowsOf(1).join(u'|').toStdString();

    // A link through the chooser: down the left column to "Ссылка на ресурс в Интернете".
    ASSERT_TRUE(keys(run, {QStringLiteral("ctrl+n")}));
    ASSERT_TRUE(waitFor([&] { return run.windowShown(QStringLiteral("Выбор типа проекта")); }, 15000));
    QThread::msleep(300);
    ASSERT_TRUE(keys(run, {QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                           QStringLiteral("Return")}));
    ASSERT_TRUE(waitFor([&] { return run.windowShown(QStringLiteral("Создание простого проекта (ссылки на ресурс в Интернете)")); },
                        15000));
    QThread::msleep(300);
    ASSERT_TRUE(type(run, QStringLiteral("Site")));
    ASSERT_TRUE(keys(run, {QStringLiteral("Tab")}));
    ASSERT_TRUE(type(run, QStringLiteral("https://example.org/")));
    ASSERT_TRUE(keys(run, {QStringLiteral("Return")}));
    const QString link = TestEnv::home() + QStringLiteral("/Projects/Home/Site.url");
    ASSERT_TRUE(waitFor([&] { return QFileInfo(link).isFile(); }, 15000));

    // A Work of "Texts" through the chooser: the same row of the right column.
    ASSERT_TRUE(keys(run, {QStringLiteral("ctrl+n")}));
    ASSERT_TRUE(waitFor([&] { return run.windowShown(QStringLiteral("Выбор типа проекта")); }, 15000));
    QThread::msleep(300);
    ASSERT_TRUE(keys(run, {QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                           QStringLiteral("Right"), QStringLiteral("Return")}));
    ASSERT_TRUE(waitFor([&] { return run.windowShown(QStringLiteral("Выбор Рабочего каталога")); }, 15000));
    QThread::msleep(500);
    // From the folder tree to the path box, the folder typed, Shift+Enter for OK.
    ASSERT_TRUE(keys(run, {QStringLiteral("Tab"), QStringLiteral("ctrl+a")}));
    ASSERT_TRUE(type(run, home + QStringLiteral("\\Texts")));
    ASSERT_TRUE(keys(run, {QStringLiteral("shift+Return")}));
    ASSERT_TRUE(waitFor([&] { return run.windowShown(QStringLiteral("Свойства Рабочего каталога")); }, 15000));
    QThread::msleep(300);
    ASSERT_TRUE(keys(run, {QStringLiteral("Return")}));
    WorkList works;
    ASSERT_TRUE(waitFor([&] { return Works::Works_read(home, works) && works.size() == 1; }, 15000));
    EXPECT_EQ(works[0].Path(), home + QStringLiteral("\\Texts")) << works[0].Path().toStdString();

    // "Правая" > "Рабочие каталоги" > the Work: the right panel lists its folder.
    ASSERT_TRUE(clickAt(run, QStringLiteral("menuitem mnuWorks")));
    ASSERT_TRUE(clickAt(run, QStringLiteral("menuitem mnuWork0")));
    ASSERT_TRUE(keys(run, {QStringLiteral("Down"), QStringLiteral("Return")}));
    ASSERT_TRUE(listsAll(4, {QStringLiteral("смета")})) << rowsOf(4).join(u'|').toStdString();

    // Up to the projects root, the project selected, "Проекты" > "Отправить в архив".
    ASSERT_TRUE(clickAt(run, QStringLiteral("rect 1 .."), 2));
    ASSERT_TRUE(listsAll(1, {QStringLiteral("Home")})) << rowsOf(1).join(u'|').toStdString();
    QThread::msleep(800);  // the listing settles before the row is clicked
    ASSERT_TRUE(clickAt(run, QStringLiteral("rect 1 Home")));
    ASSERT_TRUE(clickAt(run, QStringLiteral("menuitem mnuProj")));
    ASSERT_TRUE(clickAt(run, QStringLiteral("menuitem mnuProjSendRepostry")));
    const QString sent = TestEnv::home() + QStringLiteral("/Архив законченных проектов/Home");
    ASSERT_TRUE(waitFor([&] { return QFileInfo(sent + QStringLiteral("/Site.url")).isFile(); }, 20000));
    EXPECT_TRUE(QFileInfo(sent + QStringLiteral("/Texts/смета.txt")).isFile());
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + QStringLiteral("/Projects/Home")));
    // The move is whole, its links in both databases written, once the panel it left lists again.
    ASSERT_TRUE(listsAll(1, {}, {QStringLiteral("Home")})) << rowsOf(1).join(u'|').toStdString();
    // The Work follows its folder once the links are written after the move.
    EXPECT_TRUE(waitFor(
        [&] {
            return Works::Works_read(archive + QStringLiteral("\\Home"), works) && works.size() == 1 &&
                   works[0].Path() == archive + QStringLiteral("\\Home\\Texts");
        },
        15000))
        << works.value(0).Path().toStdString();
    EXPECT_TRUE(waitFor([&] { return links(mailFile, bookFile) == QStringList{QStringLiteral("Архив законченных проектов\\Home:A")}; },
                        15000))
        << links(mailFile, bookFile).join(u'|').toStdString();

    // The archive's root opened from the side button's folder menu; the same menu item there
    // brings the project back.
    ASSERT_TRUE(clickAt(run, QStringLiteral("button Command3")));
    const QString archiveRow = QStringLiteral("Архив законченных проектов");
    ASSERT_TRUE(menusAre(QStringLiteral("Home\t") + archiveRow)) << menus().toStdString();
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("900"), QStringLiteral("5")}));
    ASSERT_TRUE(keys(run, {QStringLiteral("Down"), QStringLiteral("Down")}));
    ASSERT_TRUE(menusAre(QStringLiteral("Home\t*") + archiveRow)) << menus().toStdString();
    ASSERT_TRUE(keys(run, {QStringLiteral("Return")}));
    ASSERT_TRUE(listsAll(1, {QStringLiteral("Home")})) << rowsOf(1).join(u'|').toStdString();
    QThread::msleep(800);  // the listing settles before the row is clicked
    ASSERT_TRUE(clickAt(run, QStringLiteral("rect 1 Home")));
    ASSERT_TRUE(clickAt(run, QStringLiteral("menuitem mnuProj")));
    ASSERT_TRUE(clickAt(run, QStringLiteral("menuitem mnuProjSendRepostry")));
    ASSERT_TRUE(waitFor([&] { return QFileInfo(link).isFile(); }, 20000));
    EXPECT_TRUE(QFileInfo(TestEnv::home() + QStringLiteral("/Projects/Home/Texts/смета.txt")).isFile());
    EXPECT_FALSE(QFileInfo::exists(sent));
    // Whole once the archive's root lists again.
    ASSERT_TRUE(listsAll(1, {}, {QStringLiteral("Home")})) << rowsOf(1).join(u'|').toStdString();
    EXPECT_TRUE(waitFor(
        [&] { return Works::Works_read(home, works) && works.size() == 1 && works[0].Path() == home + QStringLiteral("\\Texts"); },
        15000))
        << works.value(0).Path().toStdString();
    EXPECT_TRUE(waitFor([&] { return links(mailFile, bookFile) == QStringList{QStringLiteral("Projects\\Home:P")}; }, 15000))
        << links(mailFile, bookFile).join(u'|').toStdString();

    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

} // namespace
