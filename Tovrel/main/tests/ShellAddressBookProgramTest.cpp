// The program under a virtual X server: a person linked to the shown project is listed in the
// panel, and a double-click on his row opens his card of the address book window.

#include "Platform/Core/WinPath.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "tests/support/TestEnv.h"

#ifdef TOVREL_HAS_LOMDEX_WINDOWS
#include "Lomdex/cAddressbook.h"
#endif

#include <QThread>

namespace {

using ProgramRun::waitFor;
using namespace ShellProgramFixture;

// Seeds an address book database with one person linked to the current project, then starts the
// real program on it and drives it from outside. Questions such as where a row lies go through the
// ShellInstance channel, while mouse and keyboard input goes through xdotool on the run's own
// display. The settings and the database have to be complete before the start, because the first
// check already expects the person in panel 1.
TEST(ShellAddressBookProgram, DoubleClickOnAPersonRowOpensHisCard)
{
#ifndef TOVREL_HAS_LOMDEX_WINDOWS
    GTEST_SKIP() << "built without the address book's windows";
#else
    const QString bin = programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "plan\n");
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        root + QStringLiteral("\\Дом\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\n"
                                                              "[MainWindow]\r\nView=3\r\n"));
    // The address book in the projects root, with a person of the project.
    cAddressbook book;
    const QString db = book.GetDatabasename();
    book.CorrectDB(db);
    {
        Dao::Database d = Dao::DBEngine::OpenDatabase(db);
        d.Execute(QStringLiteral("INSERT INTO PersonalData (FullName, FirstName) VALUES ('Сидоров Семён', 'Сидоров')"));
        Dao::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Max([Personal ID]) FROM PersonalData"));
        // The id is not known in advance, so the highest one is read back after the insert; the
        // link below needs it as its owner.
        const int id = rs.field(0).Value().toInt();
        rs.Close();
        // The link names the project by the root's own folder name plus the project folder,
        // 'Проекты\Дом', not by the full path that CurrentProject holds in the settings.
        d.Execute(QStringLiteral("INSERT INTO Projects ([Owner ID], OwnerType, Project, InsArcPrj) VALUES (%1, 0, "
                                 "'Проекты\\Дом', False)")
                      .arg(id));
        d.Close();
    }

    ProgramRun::Run run;
    ASSERT_TRUE(startWithProbe(run, bin));

    const QString person = QStringLiteral("Сидоров Семён");
    ASSERT_TRUE(listsAll(1, {person})) << rowsOf(1).join(u'|').toStdString();
    QString point;
    ASSERT_TRUE(ShellInstance::ask(QStringLiteral("rect 1 ") + person, point, 5000));
    const QStringList xy = point.split(u' ');
    // The reply must be two parts, so "120 48" gives x and y. An empty reply splits into one empty
    // part and stops here, before at(1) would read past the end.
    ASSERT_EQ(xy.size(), 2) << point.toStdString();
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), xy.at(0), xy.at(1)}));
    QThread::msleep(200);
    // Two presses of button 1, 80 ms apart, make the double-click.
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"),
                                                          QStringLiteral("2"), QStringLiteral("--delay"),
                                                          QStringLiteral("80"), QStringLiteral("1")}));
    const QString card = person + QStringLiteral(" - Справочные данные");
    // A failed expectation lets the test go on, so the program is still asked to quit below.
    EXPECT_TRUE(waitFor([&] { return run.windowShown(card); }, 20000)) << card.toStdString();

    // Esc closes the card ("Отмена"); the program then ends as asked.
    QByteArray found;
    if (run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), card}, &found)) {
        const QString window = QString::fromLatin1(found).split(u'\n', Qt::SkipEmptyParts).value(0);
        // The key command names no window and goes to whichever has the focus, so the card is
        // focused first.
        run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), window});
        run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    }
    EXPECT_TRUE(waitFor([&] { return !run.windowShown(card); }, 15000));
    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    EXPECT_TRUE(run.process().waitForFinished(30000));
#endif
}

} // namespace
