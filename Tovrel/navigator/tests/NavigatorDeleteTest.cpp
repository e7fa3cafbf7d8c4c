#include "Tovrel/navigator/NavigatorDelete.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Tovrel/projects/plans/PlanFile.h"
#include "Tovrel/projects/plans/PlanModel.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class NavigatorDeleteTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_native = TestEnv::makeDir(QStringLiteral("Projects"));
        m_root = WinPath::fromNative(m_native);
        m_p = folder(QStringLiteral("P"));
        PlanModel m;
        PlanFile::write(m_p + QStringLiteral("\\subprj.dat"), m, QStringLiteral("Первый"));
        PlanFile::write(m_p + QStringLiteral("\\subprj1.dat"), m, QStringLiteral("Второй"));
        PlanFile::write(m_p + QStringLiteral("\\subprj2.dat"), m, QStringLiteral("Третий"));
    }
    QString folder(const QString &rel)
    {
        QDir().mkpath(m_native + u'/' + QString(rel).replace(u'\\', u'/'));
        return m_root + u'\\' + rel;
    }
    Navigator nav()
    {
        Navigator n({m_root, {}, m_p, m_root});
        n.action = Navigator::OpenPlan;
        n.Path = m_p;
        n.load();
        return n;
    }
    RelLinks links(const QString &f) const { return RelFolders(m_root).Relatives_Read(f); }

    QString m_native, m_root, m_p;
};

// Several rows at once, ".." among them: one question, the objects go to the Trash, ".." stays.
TEST_F(NavigatorDeleteTest, SeveralRowsAfterOneQuestion)
{
    const QString sub = folder(QStringLiteral("P\\Sub"));
    const QString other = folder(QStringLiteral("Other"));
    RelFolders r(m_root);
    ASSERT_TRUE(r.Relatives_write(sub, {{QStringLiteral("o"), QStringLiteral("Other")}}));
    ASSERT_TRUE(r.Relatives_write(other, {{QStringLiteral("s"), QStringLiteral("P\\Sub")}, {QStringLiteral("x"), QStringLiteral("P\\Subway")}}));
    Navigator n = nav();
    NavigatorDelete del(n);
    const QList<int> rows = {n.find(QStringLiteral("DirUp"), QStringLiteral("..")), n.find(QStringLiteral("Plans"), QStringLiteral("Первый")),
                             n.find(QStringLiteral("Plans"), QStringLiteral("Третий")), n.find(QStringLiteral("CloseFold"), QStringLiteral("Sub"))};

    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("Удалить выбранные объекты (3)"));
    EXPECT_EQ(del.remove(rows), 0);
    EXPECT_TRUE(QFileInfo::exists(m_native + QStringLiteral("/P/subprj.dat")));

    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("Удалить выбранные объекты (3)"));
    EXPECT_EQ(del.remove(rows), 3);
    EXPECT_FALSE(QFileInfo::exists(m_native + QStringLiteral("/P/subprj.dat")));
    EXPECT_FALSE(QFileInfo::exists(m_native + QStringLiteral("/P/subprj2.dat")));
    EXPECT_TRUE(QFileInfo::exists(m_native + QStringLiteral("/P/subprj1.dat")));
    EXPECT_FALSE(QFileInfo::exists(m_native + QStringLiteral("/P/Sub")));
    // In the Trash, not gone for good.
    const QString trash = TestEnv::home() + QStringLiteral("/.local/share/Trash/files");
    EXPECT_TRUE(QFileInfo(trash + QStringLiteral("/Sub")).isDir()) << trash.toStdString();
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/subprj.dat")));
    // The mirror of the deleted folder goes; the link to a folder whose name begins the same stays.
    EXPECT_EQ(links(other), (RelLinks{{QStringLiteral("x"), QStringLiteral("P\\Subway")}}));
    EXPECT_EQ(n.find(QStringLiteral("Plans"), QStringLiteral("Первый")), 0);
    EXPECT_GT(n.find(QStringLiteral("Plans"), QStringLiteral("Второй")), 0);
    EXPECT_GT(n.find(QStringLiteral("DirUp"), QStringLiteral("..")), 0);
}

TEST_F(NavigatorDeleteTest, RelativeLeavesBothSides)
{
    const QString other = folder(QStringLiteral("Other"));
    RelFolders r(m_root);
    ASSERT_TRUE(r.Relatives_write(m_p, {{QStringLiteral("o"), QStringLiteral("Other")}}));
    ASSERT_TRUE(r.Relatives_write(other, {{QStringLiteral("p"), QStringLiteral("P")}}));
    Navigator n = nav();
    NavigatorDelete del(n);
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("Удалить \"o\"?"));
    EXPECT_EQ(del.remove({n.find(QStringLiteral("Relative"), QStringLiteral("o"))}), 1);
    EXPECT_FALSE(QFileInfo::exists(m_native + QStringLiteral("/P/Relatives.dat")));
    EXPECT_FALSE(QFileInfo::exists(m_native + QStringLiteral("/Other/Relatives.dat")));
    EXPECT_EQ(n.find(QStringLiteral("Relative"), QStringLiteral("o")), 0);
}

} // namespace
