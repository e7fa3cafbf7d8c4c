// The view window's folder model and the whole-component path rules of the panels'
// navigation, on real folders.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Tovrel/panels/PanelNav.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using PanelNav::FolderModel;

QString win(const QString &relative)
{
    return WinPath::fromNative(TestEnv::makeDir(relative));
}

TEST(NavPathTest, RootsAndCutsGoByWholeComponents)
{
    struct Under { const char *path, *root; bool under; };
    for (const Under &c : {Under{"C:\\Projects\\A", "C:\\Projects", true}, Under{"C:\\Projects2", "C:\\Projects", false},
                           Under{"C:\\Projects2\\A", "C:\\Projects", false}, Under{"c:\\projects\\a", "C:\\Projects\\", true},
                           Under{"C:\\Projects", "C:\\Projects", true}, Under{"D:\\x", "", true}})
        EXPECT_EQ(PanelNav::underRoot(QString::fromUtf8(c.path), QString::fromUtf8(c.root)), c.under) << c.path << " " << c.root;

    struct Cut { const char *folder; int count; const char *out; };
    for (const Cut &c : {Cut{"C:\\Other\\Docs\\Old", 2, "C:\\Other"}, Cut{"C:\\Other\\Docs\\", 1, "C:\\Other"},
                         Cut{"D:\\x", 1, "D:"}, Cut{"D:\\x", 5, "D:"}, Cut{"\\\\srv\\share\\a", 3, "\\\\srv\\share"},
                         Cut{"C:\\A", 0, "C:\\A"}})
        EXPECT_EQ(PanelNav::cutComponents(QString::fromUtf8(c.folder), c.count), QString::fromUtf8(c.out)) << c.folder;

    EXPECT_EQ(PanelNav::relativeTo(QStringLiteral("C:\\W\\a\\b"), QStringLiteral("c:\\w\\")), QStringLiteral("a\\b"));
    EXPECT_EQ(PanelNav::relativeTo(QStringLiteral("C:\\W2\\a"), QStringLiteral("C:\\W")), QString());
    EXPECT_EQ(PanelNav::componentCount(QStringLiteral("\\a\\b\\")), 2);
}

TEST(NavPathTest, DotGoesToTheTopOfTheTreeThePathIsIn)
{
    const QString prj = QStringLiteral("C:\\Projects");
    const QString arc = QStringLiteral("C:\\Projects\\Archive");
    struct Case { const char *from, *to, *status; bool projects; };
    for (const Case &c : {Case{"C:\\Projects\\Alpha\\Docs", "C:\\Projects", "Проекты", true},
                          // The archive inside the projects root is tested first.
                          Case{"C:\\Projects\\Archive\\Done", "C:\\Projects\\Archive", "Архив законченных проектов", false},
                          // A folder whose name only begins like the root is outside it.
                          Case{"C:\\Projects2\\Beta", "C:", "C:", false}, Case{"D:\\Data", "D:", "D:", false}}) {
        const PanelNav::TreeTop t = PanelNav::treeTop(QString::fromUtf8(c.from), prj, arc);
        EXPECT_EQ(t.path, QString::fromUtf8(c.to)) << c.from;
        EXPECT_EQ(t.status, QString::fromUtf8(c.status)) << c.from;
        EXPECT_EQ(t.projects, c.projects) << c.from;
    }
}

class NavFolderModelTest : public testing::Test {
protected:
    QString root, path;
    int changes = 0;
    FolderModel model{root, path, [this] { ++changes; }};
};

TEST_F(NavFolderModelTest, PathIsHeldNormalisedAndOnlyAChangeRaisesTheEvent)
{
    const QString projects = win(QStringLiteral("Projects"));
    const QString alpha = win(QStringLiteral("Projects/Alpha"));
    // Before a root is set the folder is stored without an event.
    EXPECT_TRUE(model.setPath(alpha));
    EXPECT_EQ(path, alpha);
    EXPECT_EQ(changes, 0);
    // A new root becomes the folder too and raises the event once.
    EXPECT_TRUE(model.setRoot(projects + QLatin1Char('\\')));
    EXPECT_EQ(root, projects);
    EXPECT_EQ(path, projects);
    EXPECT_EQ(changes, 1);
    // A trailing separator is dropped; the same folder in another case changes nothing.
    EXPECT_TRUE(model.setPath(alpha + QLatin1Char('\\')));
    EXPECT_EQ(path, alpha);
    EXPECT_FALSE(model.setPath(alpha.toUpper()));
    EXPECT_EQ(changes, 2);
    // An empty folder does nothing and shows nothing; the same root changes nothing.
    EXPECT_FALSE(model.setPath(QString()));
    EXPECT_FALSE(model.setRoot(projects));
    EXPECT_EQ(path, alpha);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

TEST_F(NavFolderModelTest, ADriveIsHeldAsItsTwoCharacters)
{
    for (const char *drive : {"C:", "C:\\"}) {
        root.clear();
        path.clear();
        EXPECT_TRUE(model.setRoot(QString::fromLatin1(drive))) << drive;
        EXPECT_EQ(root, QStringLiteral("C:"));
        EXPECT_EQ(path, QStringLiteral("C:"));
    }
    // The same drive as root again, in either form, leaves the folder where it is.
    const QString alpha = win(QStringLiteral("Alpha"));
    ASSERT_TRUE(model.setPath(alpha));
    EXPECT_FALSE(model.setRoot(QStringLiteral("C:\\")));
    EXPECT_FALSE(model.setRoot(QStringLiteral("C:")));
    EXPECT_EQ(path, alpha);
}

TEST_F(NavFolderModelTest, MissingFoldersAreReportedAndChangeNothing)
{
    const QString projects = win(QStringLiteral("Projects"));
    ASSERT_TRUE(model.setRoot(projects));
    const QString gone = projects + QStringLiteral("\\Gone");
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("не существует")).answerMsg(Boxes::vbOK, QStringLiteral("не существует"));
    EXPECT_FALSE(model.setPath(gone));
    EXPECT_FALSE(model.setRoot(QString()));
    const auto &shown = TestEnv::boxes().shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].prompt, QStringLiteral("Папка ") + gone + QStringLiteral("\r\n не существует!"));
    EXPECT_EQ(shown[0].style & Boxes::vbCritical, Boxes::vbCritical);
    EXPECT_EQ(shown[1].prompt, QStringLiteral("Папка \r\n не существует!"));
    EXPECT_EQ(root, projects);
    EXPECT_EQ(path, projects);
}

TEST_F(NavFolderModelTest, AFolderOutsideTheRootAsksToBecomeTheRoot)
{
    const QString projects = win(QStringLiteral("Projects"));
    // Its name begins like the root's, but it lies beside it.
    const QString beside = win(QStringLiteral("Projects2/Beta"));
    ASSERT_TRUE(model.setRoot(projects));
    changes = 0;
    TestEnv::boxes().answerMsg(Boxes::vbCancel, QStringLiteral("не соответствует корню"));
    EXPECT_FALSE(model.setPath(beside));
    EXPECT_EQ(path, projects);
    EXPECT_EQ(changes, 0);
    const Boxes::ScriptedBoxes::Shown &asked = TestEnv::boxes().shown().back();
    EXPECT_EQ(asked.title, QStringLiteral("NDirListBox"));
    EXPECT_EQ(asked.prompt, QStringLiteral("Путь\r\n") + beside + QStringLiteral("\r\n не соответствует корню\r\n") + projects +
                                QStringLiteral("\r\nСделать указанный путь корнем?"));
    EXPECT_EQ(asked.style & (Boxes::vbOKCancel | Boxes::vbExclamation), Boxes::vbOKCancel | Boxes::vbExclamation);
    // OK makes it the root and the folder, with one change.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("не соответствует корню"));
    EXPECT_TRUE(model.setPath(beside + QLatin1Char('\\')));
    EXPECT_EQ(root, beside);
    EXPECT_EQ(path, beside);
    EXPECT_EQ(changes, 1);
}

} // namespace
