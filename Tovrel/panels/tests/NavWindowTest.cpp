// Folder navigation of the view window and the right panel on a main window loaded over real
// project folders: roots and cuts by whole path components.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/PlainControls.h"
#include "Tovrel/panels/tests/HistoryFixture.h"
#include "tests/support/TestEnv.h"

namespace {

class NavWindowTest : public HistoryFixture {};

TEST_F(NavWindowTest, DotInAFolderBesideTheProjectsRootGoesToItsDrive)
{
    // "Projects2" begins like the projects root but lies beside it.
    const QString beside = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Projects2/Sub")));
    load(project({}));
    state().DirRoot = QStringLiteral("C:");
    m_form->setDir1Path(beside);
    ASSERT_TRUE(WinPath::samePath(state().Path1, beside));
    ASSERT_TRUE(activate(1, QStringLiteral("."))) << texts(1).join(u',').toStdString();
    EXPECT_EQ(state().Path1, QStringLiteral("C:"));
    EXPECT_EQ(state().DirPath, QStringLiteral("C:"));
}

TEST_F(NavWindowTest, DotInARightPanelOfAlternativeFoldersTakesThemBackToTheirRoots)
{
    TestEnv::makeDir(QStringLiteral("Projects/Beta/Docs/Old"));
    load(project({}));
    m_form->Frame2()->show();
    PanelState &ps = panels().panel[4];
    const QStringList roots{project(QStringLiteral("Alpha")), project(QStringLiteral("Beta"))};
    ps.altFolders = roots;
    state().Path4.clear();
    state().Root_dir4 = roots.first();
    state().Template4 = QStringLiteral("*.*");
    panels().Navigate(QString(), state().Template4, 4, 0, QString(), ps.altFolders);
    ASSERT_TRUE(activate(4, QStringLiteral("Docs"))) << texts(4).join(u',').toStdString();
    ASSERT_TRUE(activate(4, QStringLiteral("Old"))) << texts(4).join(u',').toStdString();
    ASSERT_EQ(ps.altFolders.value_or(QStringList()),
              (QStringList{project(QStringLiteral("Alpha\\Docs\\Old")), project(QStringLiteral("Beta\\Docs\\Old"))}));
    ASSERT_TRUE(activate(4, QStringLiteral(".")));
    EXPECT_EQ(ps.altFolders.value_or(QStringList()), roots);
    EXPECT_TRUE(texts(4).contains(QStringLiteral("Docs"))) << texts(4).join(u',').toStdString();
    // At the root "." only keeps the row: nothing is listed, no step recorded.
    const int steps = state().history.Occupied(4);
    ASSERT_TRUE(activate(4, QStringLiteral(".")));
    EXPECT_EQ(ps.altFolders.value_or(QStringList()), roots);
    EXPECT_EQ(state().history.Occupied(4), steps);
}

} // namespace
