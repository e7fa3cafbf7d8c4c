// Moving panel objects into another project: refusals, the plan of a run, relatives' links,
// and a run in a real main window where only what really moved takes its names and links.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/QuentaHooks.h"
#include "Quenta/Relatives.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/panels/PanelMoveProject.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/panels/tests/MoveFixture.h"
#include "tests/support/TestEnv.h"
#include "Platform/Core/Boxes.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/panels/PanelMail.h"
#include "Perivo/Perivo.h"
#include "Platform/Jet/Dao.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using PanelMoveProject::Refusal;

// Turns a path relative to the test home into the Windows form that the project code works with.
QString win(const QString &relative)
{
    return WinPath::fromNative(TestEnv::home() + QLatin1Char('/') + relative);
}

// Reads a folder's links fresh from disk and gives each as name=path in stored order; link numbers
// count from 1.
QStringList linksOf(const QString &folder)
{
    Relatives r;
    r.Read(folder);
    QStringList out;
    for (int i = 1; i <= r.ListCount(); ++i)
        out << r.Listitems(i).Name + u'=' + r.Listitems(i).Path;
    return out;
}

void addLinks(const QString &folder, const QList<Relative> &links)
{
    Relatives r;
    // The existing links are read first, so that Save writes them back together with the new ones.
    r.Read(folder);
    for (const Relative &l : links)
        r.AddItem(l);
    r.Save();
}

TEST(MoveProject, RefusesItsOwnFolderAndAFolderIntoItself)
{
    const QString p = QStringLiteral("C:\\R\\P");
    // The own folder is recognised despite small letters and a trailing backslash. "Subway" starts
    // with the moved folder's name "Sub" but is a different folder, so the test for being inside
    // must end at a path separator and not at a bare prefix.
    const struct {
        const char *target;
        Refusal refusal;
    } cases[] = {
        {"C:\\R\\P", Refusal::SameProject},       {"c:\\r\\p\\", Refusal::SameProject},
        {"C:\\R\\P\\Sub", Refusal::IntoItself},   {"C:\\R\\P\\Sub\\Deeper", Refusal::IntoItself},
        {"C:\\R\\P\\Subway", Refusal::None},      {"C:\\R\\Q", Refusal::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PanelMoveProject::refusal(QString::fromLatin1(c.target), {p, QString()}, {p + QStringLiteral("\\Sub")}),
                  c.refusal)
            << c.target;
}

TEST(MoveProject, PlanNamesEachRowsMove)
{
    // "Sub" exists in the project and in its alternative folder, so its single row has to give two
    // disk moves.
    TestEnv::makeDir(QStringLiteral("P/Sub"));
    TestEnv::makeDir(QStringLiteral("Alt/Sub"));
    const PanelFileOp::Place source{win(QStringLiteral("P")), {win(QStringLiteral("Alt"))}};
    // Builds a row whose two kinds agree. The tag carries what identifies the object: a file name
    // for a package, a number for a work, link, letter, pack or person.
    auto row = [](const char *kind, const QString &text, const QVariant &tag = {}, const QString &type = {}) {
        PanelFileOp::Row r;
        r.kind = r.smallKind = QString::fromLatin1(kind);
        r.text = text;
        r.tag = tag;
        r.type = type;
        return r;
    };
    int packages = 0;
    // One row of each kind goes in, two for packages. ".." must leave no trace in any of the
    // plan's lists.
    const PanelMoveProject::Plan plan = PanelMoveProject::plan(
        {row("Package", QStringLiteral("A"), QStringLiteral("package.dat")),
         row("Package", QStringLiteral("B"), QStringLiteral("package3.dat")), row("Work", QStringLiteral("W"), 2),
         row("Relative", QStringLiteral("L"), 1), row("Inbox", QStringLiteral("m"), 7), row("Pack", QStringLiteral("k"), 4),
         row("Employee", QStringLiteral("e"), 9), row("DirUp", QStringLiteral("..")),
         row("CloseFold", QStringLiteral("Sub")), row("FTP_CloseFold", QStringLiteral("site")),
         row("Any_File", QStringLiteral("bare"), {}, PanelFileOp::kNoExtension)},
        source, QStringLiteral("C:\\T"), {},
        [&](const QString &kind) { return kind + QString::number(++packages) + QStringLiteral(".dat"); });
    QStringList disk;
    for (const PanelMoveProject::DiskMove &d : plan.disk)
        disk << QString(d.source).remove(win(QString()) + u'\\') + QStringLiteral(" > ") + d.target;
    // A package takes its new name from the callback, so package3.dat becomes Package2.dat as the
    // second one asked for. "Sub" goes from both places to the same target, the FTP folder moves
    // as its .url file, and a row without an extension keeps its bare name.
    EXPECT_EQ(disk, (QStringList{QStringLiteral("P\\package.dat > C:\\T\\Package1.dat"),
                                 QStringLiteral("P\\package3.dat > C:\\T\\Package2.dat"),
                                 QStringLiteral("P\\Sub > C:\\T\\Sub"), QStringLiteral("Alt\\Sub > C:\\T\\Sub"),
                                 QStringLiteral("P\\site.url > C:\\T\\site.url"), QStringLiteral("P\\bare > C:\\T\\bare")}));
    // Objects that are not files go by their tag numbers into a list for each kind and cause no
    // disk move.
    EXPECT_EQ(plan.works, QList<int>{2});
    EXPECT_EQ(plan.relatives, QList<int>{1});
    EXPECT_EQ(plan.letters, QList<qint32>{7});
    EXPECT_EQ(plan.packs, QList<qint32>{4});
    EXPECT_EQ(plan.persons, (QList<std::pair<qint32, int>>{{9, 4}}));
    // Both places of "Sub" are reported, since each is a folder that will have moved; the FTP
    // folder is a file on disk and is not among them.
    EXPECT_EQ(plan.movedFolders, (QStringList{win(QStringLiteral("P/Sub")), win(QStringLiteral("Alt/Sub"))}));
}

TEST(MoveProject, RelativesMoveWithTheirMirrors)
{
    const QString root = win(QStringLiteral("R"));
    for (const char *dir : {"R/P", "R/T", "R/X", "R/Y"})
        TestEnv::makeDir(QString::fromLatin1(dir));
    // P links to X and Y, which link back to it below, and to a third place outside the root, for
    // which no mirror can be checked.
    addLinks(root + QStringLiteral("\\P"), {{QStringLiteral("x"), QStringLiteral("X")},
                                            {QStringLiteral("y"), QStringLiteral("Y")},
                                            {QStringLiteral("out"), QStringLiteral("..\\Far")}});
    addLinks(root + QStringLiteral("\\X"), {{QStringLiteral("p"), QStringLiteral("P")}});
    addLinks(root + QStringLiteral("\\Y"), {{QStringLiteral("p"), QStringLiteral("P")}});

    // Links 1 and 3 are chosen, "x" and "out". "x" goes to T, and its mirror in X keeps the name
    // "p" while its path changes from P to T. "out" leads out of the root and stays although it
    // was chosen; "y" stays because it was not.
    PanelMoveProject::moveRelatives(root + QStringLiteral("\\P"), root + QStringLiteral("\\T"), {1, 3}, root);
    EXPECT_EQ(linksOf(root + QStringLiteral("\\T")), QStringList{QStringLiteral("x=X")});
    EXPECT_EQ(linksOf(root + QStringLiteral("\\X")), QStringList{QStringLiteral("p=T")});
    // The unselected link and the one out of the root stay.
    EXPECT_EQ(linksOf(root + QStringLiteral("\\P")), (QStringList{QStringLiteral("y=Y"), QStringLiteral("out=..\\Far")}));
    EXPECT_EQ(linksOf(root + QStringLiteral("\\Y")), QStringList{QStringLiteral("p=P")});
}

// Sets up a project R/P with one object of each sort that leaves a trace beyond the disk: a file
// with a display name, a folder, and a work pointing into that folder. R/T is the empty project
// they can move to.
class MoveProjectWindow : public MoveFixture {
protected:
    void SetUp() override
    {
        // Set ahead of the base set-up, which runs on the next line and is where the flag can
        // still take effect.
        m_installStartUp = true;
        MoveFixture::SetUp();
        ShellState &s = m_form->state();
        s.prj = s.DirRoot = win(QStringLiteral("R"));
        s.DirPath = win(QStringLiteral("R/P"));
        // The view window's project, as its folder change records it.
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("CurrentProject"), s.DirPath);
        m_form->Ind_listview = 1;
        TestEnv::writeFile(QStringLiteral("R/P/a.txt"), "alpha");
        TestEnv::writeFile(QStringLiteral("R/P/Sub/f"), "f");
        TestEnv::makeDir(QStringLiteral("R/T"));
        // The name record is written before the rows are built, because the file's row below
        // refers to it by its number.
        ShellNames::nnAppendRecord(win(QStringLiteral("R/P")), QStringLiteral("a"), QStringLiteral("txt"),
                                   QStringLiteral("Отчёт"), QStringLiteral("txt"), 0);
        WorkEntry w;
        w.Name = QStringLiteral("Черновики");
        w.Paths = {win(QStringLiteral("R/P/Sub"))};
        w.Template = QStringLiteral("*.*");
        Works::WorksAppend(win(QStringLiteral("R/P")), {w});
        // The panel's list of works is loaded from disk after the work was appended; the row's tag
        // 1 is the work's number in that list, counted from 1.
        Works::Works_read(win(QStringLiteral("R/P")), panels().Works);
        place(1, QStringLiteral("R/P"));
        // Rows added here come selected, so a test that changes nothing moves all three.
        row(1, QStringLiteral("Отчёт"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0,
            recordOf(1, QStringLiteral("a"), QStringLiteral("txt")));
        row(1, QStringLiteral("Sub"), QStringLiteral("CloseFold"));
        row(1, QStringLiteral("Черновики"), QStringLiteral("Work"))->setTag(1);
    }
    // Queues the folder browser's answer. The key is the project's path below the root, such as
    // R\T, not a full path.
    void chooseTarget(const QString &key)
    {
        TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"),
                                      {{QStringLiteral("Cancel"), false}, {QStringLiteral("Path"), key}});
    }
    // Reads the works from disk instead of taking the panel's own list, so it shows what was
    // saved.
    static WorkList worksOf(const QString &relative)
    {
        WorkList works;
        Works::Works_read(win(relative), works);
        return works;
    }
};

TEST_F(MoveProjectWindow, ObjectsMoveWithTheirNamesWorksAndLinks)
{
    QStringList calls;
    RootMoveHandlers hooks;
    // Records each call as old>new. The handler refers to the local list, which is why it must not
    // outlive the test.
    hooks.mailFolderMoved = [&](const QString &o, const QString &n, bool, bool) { calls << o + u'>' + n; };
    setRootMoveHandlers(hooks);
    chooseTarget(QStringLiteral("R\\T"));

    panels().mnuPopRemove_Click();
    expectNoStrayBoxes();
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("R/T/a.txt"))), QByteArray("alpha"));
    EXPECT_TRUE(exists(QStringLiteral("R/T/Sub/f")));
    EXPECT_FALSE(exists(QStringLiteral("R/P/a.txt")));
    // The display name follows the file: the record is found in the target folder and no longer in
    // the old one.
    EXPECT_EQ(displayName(QStringLiteral("R/T"), QStringLiteral("a"), QStringLiteral("txt")), QStringLiteral("Отчёт"));
    EXPECT_EQ(displayName(QStringLiteral("R/P"), QStringLiteral("a"), QStringLiteral("txt")), QString());
    ASSERT_EQ(worksOf(QStringLiteral("R/T")).size(), 1);
    EXPECT_EQ(worksOf(QStringLiteral("R/T")).at(0).Name, QStringLiteral("Черновики"));
    EXPECT_TRUE(worksOf(QStringLiteral("R/P")).isEmpty());
    // Only the folder is announced, with both paths written as keys below the root; the file and
    // the work cause no call.
    EXPECT_EQ(calls, QStringList{QStringLiteral("R\\P\\Sub>R\\T\\Sub")});
}

// While the view window shows both roots there is no current project, though its folder model
// keeps its last folder: the tree is asked for first, and the browser opens at that tree's root
// with no folder chosen; a file of the right panel then moves into the project picked there.
TEST_F(MoveProjectWindow, WithoutACurrentProjectTheTreeIsAskedFirst)
{
    // Only the stored setting is emptied. DirPath still names R/P from the set-up, so a move that
    // went by it would skip the question.
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("CurrentProject"), QString());
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"), win(QStringLiteral("R")));
    TestEnv::writeFile(QStringLiteral("side/b.txt"), "beta");
    place(4, QStringLiteral("side"));
    row(4, QStringLiteral("b"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    m_form->Ind_listview = 4;
    // Option 1 is the project tree, the first of the two offered. Its answer is queued along with
    // the folder browser's, since both dialogs come up within the one call below.
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectOption"),
                                  {{QStringLiteral("Cancel"), false}, {QStringLiteral("OptionNumber"), 1}});
    chooseTarget(QStringLiteral("R\\T"));
    panels().mnuPopRemove_Click();
    expectNoStrayBoxes();
    const QVariantMap asked = TestEnv::shownDialog(QStringLiteral("frmSelectOption"));
    EXPECT_EQ(asked.value(QStringLiteral("Prompt")).toString(), QStringLiteral("Куда переместить выделенные объекты?"));
    EXPECT_EQ(asked.value(QStringLiteral("Options")).toStringList(),
              (QStringList{QStringLiteral("В Проектное дерево"), QStringLiteral("В Архива законченных проектов")}));
    const QVariantMap browsed = TestEnv::shownDialog(QStringLiteral("OpenFolderDlg"));
    // The browser starts at the chosen tree's root, and its empty path shows that the leftover
    // folder R/P was not offered as a preselection.
    EXPECT_EQ(browsed.value(QStringLiteral("Root")).toString(), win(QStringLiteral("R")));
    EXPECT_TRUE(browsed.value(QStringLiteral("Path")).toString().isEmpty());
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("R/T/b.txt"))), QByteArray("beta"));
    EXPECT_FALSE(exists(QStringLiteral("side/b.txt")));
    // The view window's last folder kept its works.
    EXPECT_EQ(worksOf(QStringLiteral("R/P")).size(), 1);
}

TEST_F(MoveProjectWindow, TheOwnProjectIsRefusedAndTheWorksStay)
{
    chooseTarget(QStringLiteral("R\\P"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("уже находятся"));
    panels().mnuPopRemove_Click();
    // The second target is inside the project and is also one of the rows being moved, so it draws
    // the other message. Each run needs its own folder answer and its own box answer.
    chooseTarget(QStringLiteral("R\\P\\Sub"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("в саму себя"));
    panels().mnuPopRemove_Click();
    expectNoStrayBoxes();
    EXPECT_EQ(worksOf(QStringLiteral("R/P")).size(), 1);
    EXPECT_TRUE(exists(QStringLiteral("R/P/a.txt")));
    EXPECT_EQ(displayName(QStringLiteral("R/P"), QStringLiteral("a"), QStringLiteral("txt")), QStringLiteral("Отчёт"));
}

TEST_F(MoveProjectWindow, ACancelledDiskMoveKeepsNamesAndLinksWhereTheObjectsStayed)
{
    QStringList calls;
    RootMoveHandlers hooks;
    hooks.mailFolderMoved = [&](const QString &o, const QString &n, bool, bool) { calls << o + u'>' + n; };
    setRootMoveHandlers(hooks);
    // The target already has a file of this name, so the move has to ask before it touches
    // anything.
    TestEnv::writeFile(QStringLiteral("R/T/a.txt"), "theirs");
    chooseTarget(QStringLiteral("R\\T"));
    // Cancel ends the whole run. "Sub" meets no conflict of its own but comes after the file, so
    // it must stay as well.
    TestEnv::boxes().answerMsg(Boxes::vbCancel, QStringLiteral("уже содержит файл"));
    panels().mnuPopRemove_Click();
    expectNoStrayBoxes();
    EXPECT_EQ(bytes(QStringLiteral("R/P/a.txt")), QByteArray("alpha"));
    EXPECT_EQ(bytes(QStringLiteral("R/T/a.txt")), QByteArray("theirs"));
    EXPECT_TRUE(exists(QStringLiteral("R/P/Sub/f")));
    // Names and links are carried over only for what really moved. Nothing did, so the name stays
    // in R/P, none appears in R/T, and the mail handler is not called.
    EXPECT_EQ(displayName(QStringLiteral("R/P"), QStringLiteral("a"), QStringLiteral("txt")), QStringLiteral("Отчёт"));
    EXPECT_EQ(displayName(QStringLiteral("R/T"), QStringLiteral("a"), QStringLiteral("txt")), QString());
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u'|').toStdString();
}

} // namespace

// A pack row whose pack is not among the current project's packs is reported and stays; the
// project's own pack and the other rows still move.
TEST_F(MoveProjectWindow, APackNotAmongTheProjectsPacksIsReportedAndLeft)
{
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"), win(QStringLiteral("R")));
    Perivo mail;
    const QString file = mail.GetDatabaseName();
    mail.CorrectDB(file);
    Dao::Database db = Dao::DBEngine::OpenDatabase(file);
    // The new pack is expected to get number 1: the call that assigns it to the project and the
    // tag of its row below both use that number.
    db.Execute(QStringLiteral(R"(INSERT INTO Packs (Name, Deleted) VALUES ("Договоры", False))"));
    db.Close();
    const QString key = panels().GetrProject(win(QStringLiteral("R/P")));
    // Puts pack 1 into project R/P. The row count after it is asserted because the rest of the
    // test means nothing unless the project owns the pack.
    mail.RemovePack2(1, QString(), false, key, false);
    std::vector<PanelRow> own;
    PanelMail::PackRows(m_form->appPath(), key, false, own);
    ASSERT_EQ(own.size(), 1u);
    // Only the file stays selected among the old rows. The two pack rows are added afterwards and
    // come selected, so the run covers the file, pack 1 and pack 2.
    for (Forms::ListItem *item : lv(1)->ListItems())
        item->setSelected(item->Text() == QStringLiteral("Отчёт"));
    row(1, QStringLiteral("Договоры"), QStringLiteral("Pack"))->setTag(1);
    // No pack with number 2 was put into the project, so this is the row that brings up the error
    // box.
    row(1, QStringLiteral("Чужая"), QStringLiteral("Pack"))->setTag(2);

    chooseTarget(QStringLiteral("R\\T"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка: Пачка не найдена в базе"));
    panels().mnuPopRemove_Click();
    expectNoStrayBoxes();
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("R/T/a.txt"))), QByteArray("alpha"));
    // The project's own pack went with the objects.
    std::vector<PanelRow> moved;
    // The pack is now listed under the target project's key and still has its number 1: it was
    // reassigned, not copied under a new one.
    PanelMail::PackRows(m_form->appPath(), panels().GetrProject(win(QStringLiteral("R/T"))), false, moved);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved.front().tag.toInt(), 1);
}
