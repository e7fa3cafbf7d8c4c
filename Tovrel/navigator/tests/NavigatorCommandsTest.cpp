// The navigator's new compound project, new plan and properties on real project folders.

#include "Tovrel/navigator/NavigatorCommands.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/projects/plans/PlanFile.h"
#include "Tovrel/projects/plans/PlanModel.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The fixture makes an empty project folder P below Projects in the test home. The same folder is
// held twice: m_native is its path with slashes, for Qt's file calls, and m_p its Windows form,
// for the navigator and the services.
class NavigatorCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_native = TestEnv::makeDir(QStringLiteral("Projects/P"));
        m_root = WinPath::fromNative(TestEnv::home() + QStringLiteral("/Projects"));
        m_p = m_root + QStringLiteral("\\P");
    }
    // Gives a navigator already loaded on P. A test writes its files first and calls this after,
    // or the lists would not hold them. Commands built on the result change that same object, so
    // their effects are read from it.
    Navigator nav(int action)
    {
        Navigator n({m_root, {}, m_p, m_root});
        n.action = action;
        n.Path = m_p;
        n.load();
        return n;
    }
    QString m_native, m_root, m_p;
};

TEST_F(NavigatorCommandsTest, NewCompoundProjectWithItsCacheCommentsAndDisplayName)
{
    struct Case {
        const char *typed, *disk, *comments;
        bool record;   // Newname.dat of the folder gains a record for it
    };
    // The colon turns into a space, which with the space already there makes two, and the question
    // mark turns into "&". The second name is the same on disk as typed, so it needs no record.
    const Case cases[] = {
        {"Сад: весна?", "Сад  весна&", "", true},
        {"Огород", "Огород", "Грядки\r\nТеплица", false},
    };
    Navigator n = nav(Navigator::ChooseObject);
    NavigatorCommands cmd(n);
    for (const Case &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(cmd.newCompoundProject(typed, QString::fromUtf8(c.comments)), NavigatorCommands::NewProject::Made) << c.typed;
        const QString project = m_native + u'/' + QString::fromUtf8(c.disk);
        ASSERT_TRUE(QFileInfo(project).isDir()) << c.disk;
        // The attributes are compared whole here, so nothing but hidden and directory may be set;
        // for dirinfo below only the hidden bit is tested.
        EXPECT_EQ(Files::GetAttr(WinPath::fromNative(project + QStringLiteral("/Cache"))), Files::vbHidden | Files::vbDirectory);
        const QString info = project + QStringLiteral("/dirinfo");
        EXPECT_EQ(QFileInfo::exists(info), *c.comments != 0) << c.typed;
        if (*c.comments) {
            // The comments and one CR LF after them.
            EXPECT_EQ(TestEnv::readFile(info), CodePage::toAnsi(QString::fromUtf8(c.comments) + QStringLiteral("\r\n")));
            EXPECT_EQ(Files::GetAttr(WinPath::fromNative(info)) & Files::vbHidden, Files::vbHidden);
        }
        NameTable names;
        ShellNames::nnReadTable(m_p + QStringLiteral("\\Newname.dat"), names, 0);
        bool recorded = false;
        // One record has to match in all three fields; its place in the table does not matter.
        for (const NameRecord &r : names)
            recorded = recorded || (r.WinName == QString::fromUtf8(c.disk) && r.NewName == typed && r.IconType == 1);
        EXPECT_EQ(recorded, c.record) << c.typed;
        // The list shows it under the typed name; the main window learns the folder changed.
        EXPECT_GT(n.find(QStringLiteral("CloseFold"), typed), 0) << c.typed;
        EXPECT_TRUE(n.changes.affects(m_p));
    }
    // A taken disk name is refused, though the typed names differ; nothing is made.
    QString message;
    EXPECT_EQ(cmd.newCompoundProject(QStringLiteral("Сад  весна&"), QStringLiteral("x"), &message),
              NavigatorCommands::NewProject::Exists);
    EXPECT_EQ(message, QStringLiteral("Составной проект Сад  весна& уже существует. Выберите другое имя!"));
    // The first case had no comments, so a dirinfo here could come only from the refused call and
    // its "x".
    EXPECT_FALSE(QFileInfo::exists(m_native + QStringLiteral("/Сад  весна&/dirinfo")));
    EXPECT_EQ(cmd.newCompoundProject(QString(), QStringLiteral("x")), NavigatorCommands::NewProject::NoName);
    // One folder for each case: neither the taken name nor the empty one left a third.
    EXPECT_EQ(QDir(m_native).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
}

TEST_F(NavigatorCommandsTest, NewPlanTakesTheTitleAndTheFirstFreeFile)
{
    PlanModel m;
    // With subprj.dat taken, the first free name is subprj1.dat, as expected below.
    PlanFile::write(m_p + QStringLiteral("\\subprj.dat"), m, QStringLiteral("Первый"));
    Navigator n = nav(Navigator::OpenPlan);
    NavigatorCommands cmd(n);
    // A marker value: a call with an empty title has to fail and leave the chosen file as it was.
    n.sFile = QStringLiteral("old.dat");
    EXPECT_FALSE(cmd.newPlan(QString()));
    EXPECT_EQ(n.sFile, QStringLiteral("old.dat"));
    EXPECT_TRUE(cmd.newPlan(QStringLiteral("План Работы")));
    EXPECT_EQ(n.sTitle, QStringLiteral("План Работы"));
    EXPECT_EQ(n.sFile.toLower(), QStringLiteral("subprj1.dat"));
    // The title is good this time; the action alone makes newPlan refuse.
    Navigator other = nav(Navigator::SavePlanAs);
    EXPECT_FALSE(NavigatorCommands(other).newPlan(QStringLiteral("x")));
}

TEST_F(NavigatorCommandsTest, PropertiesByKind)
{
    TestEnv::makeDir(QStringLiteral("Projects/P/Сад  весна&"));
    TestEnv::writeFile(QStringLiteral("Projects/P/notes.txt"), "n");
    TestEnv::writeFile(QStringLiteral("Projects/P/Cache/app.lnk"), "l");
    // The bytes contain zeros, so the size is given; without it QByteArray would stop at the first
    // zero.
    TestEnv::writeFile(QStringLiteral("Projects/P/package.dat"), QByteArray("SPKG\x01\0\0\0Pack\0\x0c\0\x0c", 16));
    NameTable t;
    // The record gives the folder the name it is listed under. The first case below looks it up by
    // that name and expects the path with the disk name.
    ShellNames::nnAddItemTo(t, QStringLiteral("Сад  весна&"), {}, QStringLiteral("Сад: весна?"), {}, 1, 0);
    ShellNames::nnSaveTable(t, 0, m_p);
    WorkEntry w;
    w.Name = QStringLiteral("Сборка");
    w.Paths = QStringList{m_p};
    w.Template = QStringLiteral("*.txt");
    // Set only to show later that the dialog leaves these paths alone.
    w.AddPaths = QStringList{QStringLiteral("C:\\Правая")};
    Works::WorksAppend(m_p, {w});
    Navigator n = nav(Navigator::ChooseObject);
    NavigatorCommands cmd(n);
    using P = NavigatorCommands::Properties;
    struct Case {
        int list;
        const char *key, *text;
        P::Kind kind;
        const char *path;   // below P
    };
    // Files are listed without their extension, so notes.txt is looked up as "notes". A package
    // row has no properties, and a work has a kind but no path.
    const Case cases[] = {
        {1, "CloseFold", "Сад: весна?", P::Object, "\\Сад  весна&"},
        {1, "", "notes", P::Object, "\\notes.txt"},
        {2, "", "app", P::Object, "\\Cache\\app.lnk"},
        {1, "Package", "Pack", P::Nothing, ""},
        {1, "Work", "Сборка", P::Work, ""},
    };
    for (const Case &c : cases) {
        int index = 0;
        // Rows are numbered from 1 while items() counts from 0, hence i + 1: the third item is row
        // 4 - 1 = 3. Zero stays for a text that was not found.
        for (size_t i = 0; i < n.items(c.list).size(); ++i)
            if (n.items(c.list)[i].key == QLatin1String(c.key) && n.items(c.list)[i].text == QString::fromUtf8(c.text))
                index = int(i + 1);
        ASSERT_GT(index, 0) << c.text;
        const P p = cmd.properties(c.list, index);
        EXPECT_EQ(p.kind, c.kind) << c.text;
        EXPECT_EQ(p.path, *c.path ? m_p + QString::fromUtf8(c.path) : QString()) << c.text;
    }
    // Row 0 is no row at all and has to give Nothing.
    EXPECT_EQ(cmd.properties(1, 0).kind, P::Nothing);

    // The work dialog: Cancel writes nothing, OK stores the work in work.lst and the list.
    const int work = cmd.properties(1, n.find(QStringLiteral("Work"), QStringLiteral("Сборка"))).work;
    // The map starts as what the dialog would show; the test then edits it as a user would and
    // hands it back.
    QVariantMap answer = cmd.workDialog(work);
    EXPECT_EQ(answer.value(QStringLiteral("txtName")).toString(), QStringLiteral("Сборка"));
    // The additional panel's paths are neither shown nor changed here.
    EXPECT_TRUE(answer.value(QStringLiteral("LvwPath2")).toStringList().isEmpty());
    answer[QStringLiteral("txtName")] = QStringLiteral("Выпуск");
    // The new name is already in the map, so a false oFlag alone has to stop it from being stored.
    answer[QStringLiteral("oFlag")] = false;
    EXPECT_FALSE(cmd.applyWorkDialog(work, answer));
    answer[QStringLiteral("oFlag")] = true;
    EXPECT_TRUE(cmd.applyWorkDialog(work, answer));
    WorkList works;
    Works::Works_read(m_p, works);
    // Still one work: the edited entry replaced the old one and was not added after it.
    ASSERT_EQ(works.size(), 1);
    EXPECT_EQ(works[0].Name, QStringLiteral("Выпуск"));
    EXPECT_EQ(works[0].Template, QStringLiteral("*.txt"));
    // The map came back with LvwPath2 empty, yet the stored paths survive: an empty list there
    // does not clear them.
    EXPECT_EQ(works[0].AddPaths, QStringList{QStringLiteral("C:\\Правая")});
    EXPECT_GT(n.find(QStringLiteral("Work"), QStringLiteral("Выпуск")), 0);
    EXPECT_TRUE(n.changes.affects(m_p));
}

} // namespace
