// The panels' operations on a real Email.mdb: copy links, move relinks, recycling, deleting for
// good and disbanding with no question, a recycled letter keeps the
// folder it came from, folders and their mail go only once the folder is gone, relatives,
// restore, new packs and composite projects.

#include "Sorvik/tests/SorvikFixture.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Core/WinPath.h"
#include "Sorvik/SorvikStartup.h"
#include "Sorvik/mmDialogServer.h"
#include "tests/support/UserInput.h"

#include <QDir>
#include <QFileInfo>

namespace {

class OperationsTest : public SorvikDb {
protected:
    void SetUp() override
    {
        SorvikDb::SetUp();
        auto b = std::make_unique<Boxes::ScriptedBoxes>();
        boxes = b.get();
        m_previous = Boxes::setProvider(std::move(b));
    }
    void TearDown() override { Boxes::setProvider(std::move(m_previous)); }

    // Selects the items with these texts alone.
    void pick(Sorvik::Form1 &p, const QStringList &texts)
    {
        Forms::ListItemCollection &list = p.ListView1->ListItems();
        for (int i = 1; i <= list.Count(); ++i)
            list.Item(i)->setSelected(texts.contains(list.Item(i)->Text()));
    }
    void press(Sorvik::Form1 &p, int key, int shift = 0) { p.ListView1_KeyDown(key, shift); }
    Sorvik::Form1 &right(int root, const QString &project, qint32 pack = 0)
    {
        Sorvik::Form1 &r = *m_form->frmRight;
        r.tRoot = root;
        r.rProject = project;
        r.PackNumber = pack;
        r.Navigate();
        return r;
    }
    QString links(int objType) const
    {
        return rows(QStringLiteral("SELECT * FROM Projects WHERE ObjType=%1 ORDER BY [Obj ID], Project").arg(objType),
                    {"Obj ID", "Project"});
    }

    Boxes::ScriptedBoxes *boxes = nullptr;
    std::unique_ptr<Boxes::BoxProvider> m_previous;
};

TEST_F(OperationsTest, CopyAddsAHolderAndMoveReplacesIt)
{
    const QString client = QStringLiteral("Проекты\\Клиент");
    Sorvik::Form1 &l = go(Sorvik::InsPrj, client);
    right(Sorvik::InsPrj, client, 1);  // inside the pack "Пачка"
    pick(l, {QStringLiteral("s1")});   // letter 1
    press(l, 116);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM PackItems ORDER BY Msg_N"), {"Pack_N", "Msg_N"}), QStringLiteral("1|1;1|5"));
    EXPECT_EQ(links(0), QStringLiteral("1|Проекты\\Клиент;2|Проекты\\Клиент;3|Проекты\\Клиент"));

    // A pack is neither copied nor moved into a pack.
    go(Sorvik::InsPrj, client);
    pick(l, {QStringLiteral("Пачка")});
    press(l, 116);
    press(l, 117);
    EXPECT_EQ(links(1), QStringLiteral("1|Проекты\\Клиент;2|Проекты\\Клиент"));

    // Copied to the list of roots: nothing; moved there: the letter belongs to no project.
    right(Sorvik::InsRoot, QString());
    go(Sorvik::InsPrj, client);
    pick(l, {QStringLiteral("s2")});  // letter 2
    press(l, 116);
    EXPECT_EQ(links(0), QStringLiteral("1|Проекты\\Клиент;2|Проекты\\Клиент;3|Проекты\\Клиент"));
    go(Sorvik::InsPrj, client);
    pick(l, {QStringLiteral("s2")});
    press(l, 117);
    EXPECT_EQ(links(0), QStringLiteral("1|Проекты\\Клиент;3|Проекты\\Клиент"));
    EXPECT_TRUE(SorvikDb::items(*m_form->frmRight).contains(QStringLiteral("Inbox:s2:2")));
}

TEST_F(OperationsTest, RecyclingAsksNothingDeletingForGoodAsksFirstAndARecycledLetterIsNotRecycledAgain)
{
    Sorvik::Form1 &l = go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"));
    pick(l, {QStringLiteral("s2")});
    press(l, 46);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Letters WHERE key=2"), {"MailFolder", "OldMailFolder"}), QStringLiteral("Recycle|Inbox"));

    // Shown as recycled, deleted into the recycle folder once more: it stays as it is.
    m_form->Toolbar2->ClickButton(QStringLiteral("Del"));
    m_form->Toolbar2->ClickButton(QStringLiteral("Filtr"));
    pick(l, {QStringLiteral("s2")});
    press(l, 119);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Letters WHERE key=2"), {"MailFolder", "OldMailFolder"}), QStringLiteral("Recycle|Inbox"));

    // Restored to its folder.
    pick(l, {QStringLiteral("s2")});
    l.Toolbar1_ButtonClick(QStringLiteral("UnDelete"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Letters WHERE key=2"), {"MailFolder"}), QStringLiteral("Inbox"));

    // For good at once, with no question.
    pick(l, {QStringLiteral("s2")});
    press(l, 119, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Letters WHERE key=2")), 0);
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_TRUE(boxes->unexpected().isEmpty()) << boxes->unexpected().join(u'\n').toStdString();
}

TEST_F(OperationsTest, AFolderAndItsMailGoOnlyOnceTheFolderIsGone)
{
    const QString contract = QDir(m_projects).filePath(QStringLiteral("Клиент/Договор"));
    exec({R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (4, 0, "Проекты\Клиент\Договор"))"});
    Sorvik::Form1 &l = go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"));
    pick(l, {QStringLiteral("Договор")});
    press(l, 119, 1);
    EXPECT_TRUE(boxes->unexpected().isEmpty()) << boxes->unexpected().join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(contract));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Letters WHERE key=4")), 0);

    // A display-name entry whose disk name leaves the folder is refused; nothing is deleted.
    const QString outside = TestEnv::makeDir(QStringLiteral("Проекты/Чужой"));
    NewNameTable names;
    const qint32 path = names.AddPath(WinPath::fromNative(QDir(m_projects).filePath(QStringLiteral("Клиент"))));
    names.AddItem(QStringLiteral("..\\Чужой"), {}, QStringLiteral("Ловушка"), {}, каталог, path);
    names.Save(path);
    TestEnv::makeDir(QStringLiteral("Проекты/Клиент/..Чужой"));
    go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"));
    Forms::ListItem *trap = l.ListView1->ListItems().Add(0, {}, QStringLiteral("Ловушка"), QStringLiteral("CloseFold"),
                                                          QStringLiteral("CloseFold"));
    trap->setTag(names.ListCount());
    EXPECT_FALSE(l.DeleteFolderItem(trap, 1));
    EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST_F(OperationsTest, RelativesPacksAndNewProjects)
{
    // Three links; the first two deleted, the third stays.
    const QString clientPath = WinPath::fromNative(QDir(m_projects).filePath(QStringLiteral("Клиент")));
    Relatives r;
    r.Read(clientPath);
    r.AddItem({QStringLiteral("Второй"), QStringLiteral("Второй")});
    r.AddItem({QStringLiteral("Третий"), QStringLiteral("Третий")});
    r.Save();
    Sorvik::Form1 &l = go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"));
    pick(l, {QStringLiteral("Поставщик"), QStringLiteral("Второй")});
    press(l, 119, 1);
    r.Read(clientPath);
    ASSERT_EQ(r.ListCount(), 1);
    EXPECT_EQ(r.Listitems(1).Name, QStringLiteral("Третий"));

    // Disbanding asks nothing; its letters then belong to the project.
    pick(l, {QStringLiteral("Пачка")});
    l.Toolbar1_ButtonClick(QStringLiteral("Redistr"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Packs WHERE N=1")), 0);
    EXPECT_TRUE(boxes->unexpected().isEmpty()) << boxes->unexpected().join(u'\n').toStdString();
    EXPECT_TRUE(links(0).contains(QStringLiteral("5|Проекты\\Клиент")));

    // A new composite project: forbidden characters replaced on disk, the typed name shown.
    boxes->answerInput(QStringLiteral("План: 2027?"));
    int key = 118, shift = 1;
    l.ListView1_KeyDown(key, shift);
    EXPECT_TRUE(l.rProject.startsWith(QStringLiteral("Проекты\\Клиент\\План")));
    EXPECT_FALSE(l.rProject.contains(u':'));
    EXPECT_TRUE(QFileInfo::exists(WinPath::toNative(Sorvik::GetAbsPath(l.rProject, l.tRoot))));
    EXPECT_EQ(l.lblTitle->Caption(), QStringLiteral("План: 2027?"));
    // Not in the list of roots, not inside a pack.
    go(Sorvik::InsRoot, QString());
    l.ListView1_KeyDown(key, shift);
    EXPECT_EQ(l.tRoot, Sorvik::InsRoot);
}

// A new pack made in a panel, through the program's start-up and its toolbar: the panel ends
// inside the new pack and the other shows the project beside it; neither is left empty.
TEST_F(OperationsTest, ANewPackShowsInThePanelAndTheProjectBesideIt)
{
    Sorvik::mmDialogServer server([this] { return m_form.get(); });
    Sorvik::installStartup(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))), server);
    Sorvik::Form1 &l = go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"));
    l.ListView1->setFocus();
    boxes->answerDialog(QStringLiteral("frmPackProp"),
                        {{QStringLiteral("txtName"), QStringLiteral("Новая")},
                         {QStringLiteral("LvwPrj"), QVariantList{QVariantMap{{QStringLiteral("Project"), QStringLiteral("Проекты\\Клиент")},
                                                                             {QStringLiteral("InsArcPrj"), false}}}}});
    Forms::Button *button = m_form->Toolbar1->Buttons().Item(QStringLiteral("NewPack"));
    UserInput::press(button->widget());
    const QString n = rows(QStringLiteral("SELECT N FROM Packs WHERE Name=\"Новая\""), {"N"});
    ASSERT_FALSE(n.isEmpty());
    Sorvik::Form1 &packSide = l, &projectSide = *m_form->GetPanel(l.mySide, false);
    ASSERT_NE(&packSide, &projectSide);
    EXPECT_EQ(QString::number(packSide.PackNumber), n);
    EXPECT_EQ(packSide.rProject, QStringLiteral("Проекты\\Клиент"));
    EXPECT_EQ(projectSide.rProject, QStringLiteral("Проекты\\Клиент"));
    EXPECT_FALSE(items(packSide).isEmpty());
    EXPECT_TRUE(items(projectSide).join(u'|').contains(QStringLiteral(":Новая:") + n)) << items(projectSide).join(u'|').toStdString();
}

} // namespace
