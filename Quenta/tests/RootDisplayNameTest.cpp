// Display names of the root folders kept in the table of the folder that holds them, through
// an installed display-name table (here a small one kept in memory, saved tables recorded).

#include "Quenta/OpenFolderDlg.h"
#include "Quenta/QuentaHooks.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cOptions.h"
#include "Quenta/frmOptionsState.h"
#include "Quenta/tests/MemoryNameTable.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/Registry.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using namespace QuentaTestSupport;

// Each test starts with an emptied registry and its own app and disk folders. The projects root is
// left for the test to set; the archive and application roots are given here.
class RootNames : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        QuentaSettings::setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
        base = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("disk")));
        // A new table is made per request, but all of them work on the one Disk member, so entries
        // outlive the table that saved them. The lambda holds this, which is why TearDown removes
        // the factory before the fixture goes.
        setNameTableFactory([this] { return std::make_unique<MemoryTable>(disk); });
        cPath p;
        p.setArchiveProjectsRoot(mkdir(QStringLiteral("Архив")));
        p.setApplications(mkdir(QStringLiteral("Apps")));
    }
    void TearDown() override
    {
        setNameTableFactory({});
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    QString mkdir(const QString &rel) const
    {
        QDir().mkpath(WinPath::toNative(base + u'\\' + rel));
        return base + u'\\' + rel;
    }
    // Tables are filed under the holder's path in upper case; a holder without one gives an empty
    // list.
    QList<QuentaNameEntry> entries() const { return disk.saved.value(base.toUpper()); }

    QString base;
    Disk disk;
};

TEST_F(RootNames, ANameWindowsRefusesLivesInTheHoldersTable)
{
    cPath().setProjectsRoot(mkdir(QStringLiteral("Проекты")));
    {
        // The block ends this dialog state, so the second one below has to load everything from
        // the settings and the table.
        frmOptionsState s;
        s.load();
        s.fill();
        EXPECT_EQ(s.FolderName(0), QStringLiteral("Проекты"));
        s.setFolderName(0, QStringLiteral("Что?"));
        // Windows does not allow "?" in a file name, so the path takes "&" in its place while the
        // typed name is kept for display.
        EXPECT_EQ(s.txtPath[0], base + QStringLiteral("\\Что&"));
        // Asks apply to move the folder itself, from Проекты to Что&.
        s.chkMove[0] = true;
        s.apply();
    }
    EXPECT_TRUE(QFileInfo(WinPath::toNative(base + QStringLiteral("\\Что&"))).isDir());
    ASSERT_EQ(entries().size(), 1);
    EXPECT_EQ(entries()[0].WinName, QStringLiteral("Что&"));
    EXPECT_EQ(entries()[0].NewName, QStringLiteral("Что?"));

    // The next dialog shows the display name; typing the disk form drops the entry.
    frmOptionsState s;
    s.load();
    s.fill();
    EXPECT_EQ(s.FolderName(0), QStringLiteral("Что?"));
    // The tag is above zero here, where the shown name comes from a table entry.
    EXPECT_GT(s.FolderNameTag[0], 0);
    EXPECT_EQ(s.txtPath[0], base + QStringLiteral("\\Что&"));
    // Display name and disk name are now the same, so no entry is needed; the folder and the
    // stored root stay as they are.
    s.setFolderName(0, QStringLiteral("Что&"));
    s.apply();
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(cPath().ProjectsRoot(), base + QStringLiteral("\\Что&"));
}

TEST_F(RootNames, EntryOfARootThatCouldNotMoveIsKept)
{
    cPath().setProjectsRoot(mkdir(QStringLiteral("Что&")));
    // Seeds the table as if an earlier dialog had saved the display name for this folder.
    disk.saved[base.toUpper()] = {QuentaNameEntry{QStringLiteral("Что&"), {}, QStringLiteral("Что?"), {}, 1, 1, false}};
    frmOptionsState s;
    s.load();
    s.fill();
    ASSERT_EQ(s.FolderName(0), QStringLiteral("Что?"));
    // The parent folders of the target do not exist, so the move fails with a box and the root
    // stays where it was. Its entry still describes a real folder and must survive.
    s.txtPath[0] = base + QStringLiteral("\\missing\\deeper\\Что&");
    s.chkMove[0] = true;
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("не существует!"));
    s.apply();
    ASSERT_EQ(entries().size(), 1);
    EXPECT_EQ(entries()[0].NewName, QStringLiteral("Что?"));
}

TEST(OpenFolderDlgAnswer, CancelKeepsWhatTheCallerSet)
{
    OpenFolderDlg d;
    panelFiltr f;
    f.UseTemplate = true;
    f.Template = QStringLiteral("*.doc");
    d.settbFiltr(f);
    d.Path = QStringLiteral("C:\\x");
    // This answer holds only Cancel and NodeName. NodeName is taken over even on Cancel, while
    // Path and the filter keep the caller's values.
    TestEnv::boxes().answerDialog(OpenFolderDlg::kDialogName,
                                  {{QStringLiteral("Cancel"), true}, {QStringLiteral("NodeName"), QStringLiteral("x")}});
    d.Show();
    EXPECT_TRUE(d.Cancel);
    EXPECT_EQ(d.Path, QStringLiteral("C:\\x"));
    EXPECT_EQ(d.tbFiltr().Template, QStringLiteral("*.doc"));
    EXPECT_EQ(d.NodeName, QStringLiteral("x"));
    // The filter comes as a nested map without UseTemplate; its values are merged into the
    // caller's filter, so the true set at the start is still there afterwards.
    QVariantMap ok{{QStringLiteral("Cancel"), false}, {QStringLiteral("Path"), QStringLiteral("C:\\y")},
                   {QStringLiteral("tbFiltr"), QVariantMap{{QStringLiteral("Template"), QStringLiteral("*.txt")},
                                                           {QStringLiteral("ShowFiles"), true}}}};
    TestEnv::boxes().answerDialog(OpenFolderDlg::kDialogName, ok);
    d.Show();
    EXPECT_FALSE(d.Cancel);
    EXPECT_EQ(d.Path, QStringLiteral("C:\\y"));
    EXPECT_TRUE(d.tbFiltr().UseTemplate);  // no control stands for it
    EXPECT_TRUE(d.tbFiltr().ShowFiles);
    EXPECT_EQ(d.tbFiltr().Template, QStringLiteral("*.txt"));
}

} // namespace
