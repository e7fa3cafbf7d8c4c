// Display names of the root folders kept in the table of the folder that holds them, through
// an installed display-name table (here a small one kept in memory, saved tables recorded).

#include "Quenta/OpenFolderDlg.h"
#include "Quenta/QuentaHooks.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cOptions.h"
#include "Quenta/frmOptionsState.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/Registry.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// What every table object of a test shares: the saved entries per folder.
struct Disk {
    QMap<QString, QList<QuentaNameEntry>> saved;  // folder (upper case) -> entries not skipped
    QStringList saves;
};

class MemoryTable : public QuentaNameTable {
public:
    explicit MemoryTable(Disk &disk) : m_disk(disk) {}
    qint32 AddPath(const QString &path, bool force) override
    {
        const QString key = path.toUpper();
        if (!m_disk.saved.contains(key) && !force)
            return 0;
        m_paths << path;
        const qint32 n = qint32(m_paths.size());
        for (QuentaNameEntry e : m_disk.saved.value(key)) {
            e.pathNumber = n;
            m_items << e;
        }
        return n;
    }
    qint32 GetPathNumber(const QString &path) const override
    {
        for (int i = 0; i < m_paths.size(); ++i)
            if (m_paths[i].compare(path, Qt::CaseInsensitive) == 0)
                return i + 1;
        return 0;
    }
    qint32 ListCount() const override { return qint32(m_items.size()); }
    QuentaNameEntry Listitems(qint32 i) const override { return m_items.value(i - 1); }
    void SetListitem(qint32 i, const QuentaNameEntry &e) override { m_items[i - 1] = e; }
    qint32 AddItem(const QString &w, const QString &we, const QString &n, const QString &ne, qint32 icon,
                   qint32 pn) override
    {
        m_items << QuentaNameEntry{w, we, n, ne, icon, pn, false};
        return qint32(m_items.size());
    }
    bool FindNewName(const QString &w, const QString &we, qint32 pn, qint32 icon, QString &n, QString &ne,
                     qint32 &item) const override
    {
        for (int i = item; i < m_items.size(); ++i) {
            const QuentaNameEntry &e = m_items[i];
            if (e.pathNumber == pn && e.IconType == icon && e.WinName.compare(w, Qt::CaseInsensitive) == 0
                && (icon == 1 || e.WinExtension.compare(we, Qt::CaseInsensitive) == 0)) {
                n = e.NewName;
                ne = e.NewExtension;
                item = i + 1;
                return true;
            }
        }
        return false;
    }
    qint32 FindItemNumber(const QString &, const QString &, const QString &, const QString &, qint32,
                          qint32) const override
    {
        return 0;
    }
    void Save(qint32 pn) override
    {
        QList<QuentaNameEntry> kept;
        for (const QuentaNameEntry &e : m_items)
            if (e.pathNumber == pn && !e.Skipped)
                kept << e;
        m_disk.saved[m_paths[pn - 1].toUpper()] = kept;
        m_disk.saves << m_paths[pn - 1];
    }
    bool CreateWinFolder(const QString &path, QString *) override
    {
        return QDir().mkpath(WinPath::toNative(path));
    }
    bool CreateFolder(const QString &, qint32, QString &, const QString &) override { return false; }
    bool DeleteFSO(qint32, const QString &, qint32) override { return false; }

private:
    Disk &m_disk;
    QStringList m_paths;
    QList<QuentaNameEntry> m_items;
};

class RootNames : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        QuentaSettings::setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
        base = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("disk")));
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
    QList<QuentaNameEntry> entries() const { return disk.saved.value(base.toUpper()); }

    QString base;
    Disk disk;
};

TEST_F(RootNames, ANameWindowsRefusesLivesInTheHoldersTable)
{
    cPath().setProjectsRoot(mkdir(QStringLiteral("Проекты")));
    {
        frmOptionsState s;
        s.load();
        s.fill();
        EXPECT_EQ(s.FolderName(0), QStringLiteral("Проекты"));
        s.setFolderName(0, QStringLiteral("Что?"));
        EXPECT_EQ(s.txtPath[0], base + QStringLiteral("\\Что&"));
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
    EXPECT_GT(s.FolderNameTag[0], 0);
    EXPECT_EQ(s.txtPath[0], base + QStringLiteral("\\Что&"));
    s.setFolderName(0, QStringLiteral("Что&"));
    s.apply();
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(cPath().ProjectsRoot(), base + QStringLiteral("\\Что&"));
}

TEST_F(RootNames, EntryOfARootThatCouldNotMoveIsKept)
{
    cPath().setProjectsRoot(mkdir(QStringLiteral("Что&")));
    disk.saved[base.toUpper()] = {QuentaNameEntry{QStringLiteral("Что&"), {}, QStringLiteral("Что?"), {}, 1, 1, false}};
    frmOptionsState s;
    s.load();
    s.fill();
    ASSERT_EQ(s.FolderName(0), QStringLiteral("Что?"));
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
    TestEnv::boxes().answerDialog(OpenFolderDlg::kDialogName,
                                  {{QStringLiteral("Cancel"), true}, {QStringLiteral("NodeName"), QStringLiteral("x")}});
    d.Show();
    EXPECT_TRUE(d.Cancel);
    EXPECT_EQ(d.Path, QStringLiteral("C:\\x"));
    EXPECT_EQ(d.tbFiltr().Template, QStringLiteral("*.doc"));
    EXPECT_EQ(d.NodeName, QStringLiteral("x"));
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
