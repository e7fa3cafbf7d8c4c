// The letter manager's panels over a real Email.mdb and project folders: what each place lists
// under the filter, in which order, with which icons and tags, and the captions.

#include "Sorvik/tests/SorvikFixture.h"

#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"

#include <QApplication>
#include <QDir>
#include <QImage>

namespace {

TEST_F(SorvikDb, AFolderListsItsFoldersRelativesPacksAndLettersUnderTheFilter)
{
    Sorvik::Form1 &panel = go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"));
    EXPECT_EQ(items(panel), (QStringList{"Root:.:", "PTree:. ..:", "DirUp:..:", "CloseFold:Смета:1", "CloseFold:Договор:",
                                         "Relative:Поставщик:1", "Pack:Пачка:1", "Inbox:s2:2", "Inbox:s1:1"}));
    EXPECT_EQ(m_form->Caption(), QStringLiteral("Сорвик [Проекты\\Клиент]"));
    EXPECT_FALSE(m_form->Toolbar1->Buttons().Item(QStringLiteral("UnDelete"))->Visible());

    // Deleted packs and recycled letters after "Del" and the apply button; no folders once
    // "Folder" is off.
    m_form->Toolbar2->ClickButton(QStringLiteral("Del"));
    m_form->Toolbar2->ClickButton(QStringLiteral("Folder"));
    m_form->Toolbar2->ClickButton(QStringLiteral("Filtr"));
    EXPECT_EQ(items(panel), (QStringList{"Root:.:", "PTree:. ..:", "DirUp:..:", "Relative:Поставщик:1", "Pack:Пачка:1",
                                         "PackDel:Старая:2", "InboxDel:s1:3", "Inbox:s2:2", "Inbox:s1:1"}));
    EXPECT_TRUE(m_form->Toolbar1->Buttons().Item(QStringLiteral("UnDelete"))->Visible());
}

TEST_F(SorvikDb, TheListOfRootsAndAPack)
{
    Sorvik::Form1 &roots = go(Sorvik::InsRoot, QString());
    EXPECT_EQ(items(roots), (QStringList{"CloseFold:Архив:2", "CloseFold:Проекты:1", "Inbox:s1:4"}));
    EXPECT_EQ(m_form->Caption(), QStringLiteral("Сорвик [Неотсортированные сообщения]"));
    EXPECT_EQ(roots.lblTitle->Caption(), QStringLiteral("Неотсортированные сообщения"));
    // No picture there: the title strip shows through where it stands, with no empty box drawn.
    {
        const QImage strip = roots.grab().toImage();
        const QRect place = roots.Image1->geometry();
        const QColor bare = strip.pixelColor(0, place.center().y());
        for (const QPoint &at : {place.topLeft(), place.center(), place.bottomRight()})
            EXPECT_EQ(strip.pixelColor(at), bare) << at.x() << "," << at.y();
    }

    Sorvik::Form1 &pack = go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"), 1);
    EXPECT_EQ(items(pack), (QStringList{"ReturnFolder:..:", "Sent:s1:5"}));
    EXPECT_EQ(pack.lblTitle->Caption(), QStringLiteral("Пачка"));

    // A folder that does not exist: the navigation items alone, unsorted, then the database's.
    QDir(QDir(m_projects).filePath(QStringLiteral("Клиент"))).removeRecursively();
    Sorvik::Form1 &gone = go(Sorvik::InsPrj, QStringLiteral("Проекты\\Клиент"));
    EXPECT_EQ(items(gone), (QStringList{"Root:.:", "PTree:. ..:", "DirUp:..:", "Pack:Пачка:1", "Inbox:s2:2", "Inbox:s1:1"}));
}

TEST_F(SorvikDb, PanelsBySideAndProjectKeysByPath)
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
