// The letter manager's panels over a real Email.mdb and project folders: what each place lists
// under the filter, in which order, with which icons and tags, and the captions.

#include "Sorvik/Form1.h"
#include "Sorvik/MDIForm1.h"
#include "Sorvik/SorvikPlaces.h"
#include "Mail/MailDll/tests/MailDbFixture.h"

#include "NewNameTable/NewNameTable.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Quenta/Relatives.h"

#include <QApplication>
#include <QDir>

namespace {

class PanelsTest : public MailDb {
protected:
    void SetUp() override
    {
        MailDb::SetUp();
        const QString client = TestEnv::makeDir(QStringLiteral("Проекты/Клиент"));
        TestEnv::makeDir(QStringLiteral("Проекты/Клиент/Договор"));
        TestEnv::makeDir(QStringLiteral("Проекты/Клиент/a1"));
        TestEnv::makeDir(QStringLiteral("Проекты/Клиент/.скрытая"));
        NewNameTable names;
        const qint32 path = names.AddPath(WinPath::fromNative(client), true);
        names.AddItem(QStringLiteral("a1"), {}, QStringLiteral("Смета"), {}, каталог, path);
        names.Save(path);
        Relatives links;
        links.Read(WinPath::fromNative(client));
        links.AddItem({QStringLiteral("Поставщик"), QStringLiteral("Поставщик")});
        links.Save();

        addLetters(2);                                  // 1, 2: of the project
        addLetters(1, QStringLiteral("Recycle"), 3);    // 3: recycled, was in the inbox
        addLetters(1, QStringLiteral("Inbox"), 4);      // 4: of no project
        addLetters(1, QStringLiteral("Sent"), 5);       // 5: of the project through its pack only
        exec({R"(UPDATE Letters SET OldMailFolder = "Inbox" WHERE key = 3)",
              R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (1, 0, "Проекты\Клиент"))",
              R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (2, 0, "Проекты\Клиент"))",
              R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (3, 0, "Проекты\Клиент"))",
              R"(INSERT INTO Packs (Name) VALUES ("Пачка"))",
              R"(INSERT INTO Packs (Name, Deleted) VALUES ("Старая", True))",
              R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (1, 1, "Проекты\Клиент"))",
              R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (2, 1, "Проекты\Клиент"))",
              R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 5))"});

        m_form = std::make_unique<Sorvik::MDIForm1>(false);
        m_form->Show();
        QApplication::processEvents();
    }

    // The panel's items as "icon:text:tag", in list order.
    static QStringList items(const Sorvik::Form1 &panel)
    {
        QStringList out;
        Forms::ListItemCollection &list = panel.ListView1->ListItems();
        for (int i = 1; i <= list.Count(); ++i) {
            const Forms::ListItem *item = list.Item(i);
            out << item->SmallIcon() + u':' + item->Text() + u':' + item->Tag().toString();
        }
        return out;
    }

    Sorvik::Form1 &go(int root, const QString &project, qint32 pack = 0)
    {
        Sorvik::Form1 &panel = *m_form->frmLeft;
        panel.tRoot = root;
        panel.rProject = project;
        panel.PackNumber = pack;
        panel.Navigate();
        return panel;
    }

    std::unique_ptr<Sorvik::MDIForm1> m_form;
};

TEST_F(PanelsTest, AFolderListsItsFoldersRelativesPacksAndLettersUnderTheFilter)
{
    Sorvik::Form1 &panel = go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"));
    EXPECT_EQ(items(panel), (QStringList{"Root:.:", "PTree:. ..:", "DirUp:..:", "CloseFold:Смета:1", "CloseFold:Договор:",
                                         "Relative:Поставщик:1", "Pack:Пачка:1", "Inbox:s2:2", "Inbox:s1:1"}));
    EXPECT_EQ(m_form->Caption(), QStringLiteral("Сорвик [Проекты\\Клиент]"));
    EXPECT_FALSE(m_form->Toolbar1->Buttons().Item(QStringLiteral("UnDelete"))->Visible());

    // Deleted objects after "Del" and the apply button; packs and letters only after "Folder"
    // and "Inbox" are off.
    m_form->Toolbar2->ClickButton(QStringLiteral("Del"));
    m_form->Toolbar2->ClickButton(QStringLiteral("Folder"));
    m_form->Toolbar2->ClickButton(QStringLiteral("Filtr"));
    EXPECT_EQ(items(panel), (QStringList{"Root:.:", "PTree:. ..:", "DirUp:..:", "Relative:Поставщик:1", "Pack:Пачка:1",
                                         "PackDel:Старая:2", "InboxDel:s1:3", "Inbox:s2:2", "Inbox:s1:1"}));
    EXPECT_TRUE(m_form->Toolbar1->Buttons().Item(QStringLiteral("UnDelete"))->Visible());
}

TEST_F(PanelsTest, TheListOfRootsAndAPack)
{
    Sorvik::Form1 &roots = go(Sorvik::InsRoot, QString());
    EXPECT_EQ(items(roots), (QStringList{"CloseFold:Архив:2", "CloseFold:Проекты:1", "Inbox:s1:4"}));
    EXPECT_EQ(m_form->Caption(), QStringLiteral("Сорвик [Неотсортированные сообщения]"));
    EXPECT_EQ(roots.lblTitle->Caption(), QStringLiteral("Неотсортированные сообщения"));

    Sorvik::Form1 &pack = go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"), 1);
    EXPECT_EQ(items(pack), (QStringList{"ReturnFolder:..:", "Sent:s1:5"}));
    EXPECT_EQ(pack.lblTitle->Caption(), QStringLiteral("Пачка"));

    // A folder that does not exist: the navigation items alone, unsorted, then the database's.
    QDir(QDir(m_projects).filePath(QStringLiteral("Клиент"))).removeRecursively();
    Sorvik::Form1 &gone = go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"));
    EXPECT_EQ(items(gone), (QStringList{"Root:.:", "PTree:. ..:", "DirUp:..:", "Pack:Пачка:1", "Inbox:s2:2", "Inbox:s1:1"}));
}

TEST_F(PanelsTest, PanelsBySideAndProjectKeysByPath)
{
    Sorvik::MDIForm1 &f = *m_form;
    EXPECT_EQ(f.GetPanel(1, false), f.frmLeft);
    EXPECT_EQ(f.GetPanel(0, false), f.frmRight);
    EXPECT_EQ(f.GetPanel(5, false), f.frmLeft);
    EXPECT_EQ(f.GetPanel(5, true), nullptr);

    // The archive lies under the projects root here: it is tested first.
    const QString projects = WinPath::fromNative(m_projects);
    const QString archive = TestEnv::makeDir(QStringLiteral("Проекты/Архив"));
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("ArcProjects"), WinPath::fromNative(archive));
    const struct {
        QString path;
        int root;
        QString key;
    } cases[] = {
        {projects + QStringLiteral("\\Клиент"), Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент")},
        {projects, Sorvik::InsPrj, QStringLiteral("Проекты")},
        {WinPath::fromNative(archive) + QStringLiteral("\\Старый"), Sorvik::InsArc, QStringLiteral("Архив\\Старый")},
        {WinPath::fromNative(TestEnv::home()), Sorvik::InsRoot, QString()},
    };
    for (const auto &c : cases) {
        QString key = QStringLiteral("stale");
        int root = -1;
        Sorvik::GetPrjKeyByPath(c.path, key, root);
        EXPECT_EQ(root, c.root) << c.path.toStdString();
        EXPECT_EQ(key, c.key) << c.path.toStdString();
    }
    EXPECT_TRUE(WinPath::samePath(Sorvik::GetAbsPath(QStringLiteral("Проекты"), Sorvik::InsPrj), projects));
}

} // namespace
