// The common library's folder browser over archives opened as folders and over a network,
// with an archive reader and a network of the test's own.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/TreeView.h"
#include "Quenta/BrowseArchives.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/windows/frmBrowse.h"
#include "Quenta/tests/FakeNetwork.h"
#include "Platform/Settings/Registry.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Takes the captions of the direct children alone, in tree order, so a comparison with a list
// checks the order as well as the names.
QStringList childTexts(Forms::Node *n)
{
    QStringList out;
    for (Forms::Node *c : n->children())
        out << c->Text();
    return out;
}

// An archive reader that knows the archives by their contents: a file that begins with "ARC"
// holds the folders named on its first line ("top/inner,other"); a program that begins with
// "MZRAR" holds a RAR archive; anything else is no archive.
class FakeArchive : public BrowseArchive {
public:
    // The counter belongs to the fixture, so it sums the reads of every reader that the open hook
    // creates and outlives them.
    explicit FakeArchive(int &reads) : m_reads(reads) {}
    bool ReadList(const QString &arcFilePath, Forms::TreeView *tree, Forms::Form *) override
    {
        // Counted before the file is opened, so a failed read counts too; the expected total of 3
        // depends on that.
        ++m_reads;
        // Kept because CurrentDir gets no tree of its own and adds its nodes to this one.
        m_tree = tree;
        QFile f(WinPath::toNative(arcFilePath));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = f.readAll();
        // Leaving here keeps m_path empty, so IsArchive stays false for a file such as Bad.zip.
        if (!bytes.startsWith("ARC"))
            return false;
        // Past the three marker bytes, "ARC top/inner,other" is trimmed and split into "top/inner"
        // and "other".
        for (const QByteArray &folder : bytes.mid(3).trimmed().split(','))
            m_folders << QString::fromUtf8(folder);
        m_path = arcFilePath;
        // The top level is listed at once, as part of the read.
        CurrentDir(QString());
        return true;
    }
    // Adds one level of folders under the tree's selected node, so the node being opened must be
    // selected before the call.
    void CurrentDir(const QString &inner) override
    {
        // The closing slash makes "top" match "top/inner" but not a sibling such as "topmost/x";
        // an empty inner path gives an empty prefix, which matches every folder.
        const QString prefix = inner.isEmpty() ? QString() : QString(inner).replace(u'\\', u'/') + u'/';
        QStringList added;
        for (const QString &f : std::as_const(m_folders)) {
            if (!f.startsWith(prefix))
                continue;
            // The first segment after the prefix: "top/inner" gives "top" at the top level and
            // "inner" below "top/".
            const QString name = f.mid(prefix.size()).section(u'/', 0, 0);
            // Folders that share a first segment would otherwise add the same node twice.
            if (!name.isEmpty() && !added.contains(name)) {
                added << name;
                m_tree->Nodes().Add(m_tree->SelectedItem(), Forms::NodeCollection::tvwChild, {}, name,
                                    QStringLiteral("CloseFold"), QStringLiteral("CloseFold"));
            }
        }
    }
    bool IsArchive() const override { return !m_path.isEmpty(); }
    QString ArcFilePath() const override { return m_path; }
    QString kindExtension() const override { return QStringLiteral("zip"); }

private:
    int &m_reads;
    Forms::TreeView *m_tree = nullptr;
    QStringList m_folders;
    QString m_path;
};

class CommonBrowser : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        QuentaSettings::setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
        BrowseArchives a;
        // A new reader for each call, all counting into this fixture through the captured pointer;
        // TearDown has to drop the hook before the fixture goes.
        a.open = [this](const QString &) { return std::make_unique<FakeArchive>(reads); };
        a.splitPath = [](const QString &path, QString &arcFile, QString &inner) {
            // The backslash is part of the match, so a path that ends at the archive itself is not
            // split. "C:\Arc\Box.zip\top" gives the archive "C:\Arc\Box.zip" (at + 4 keeps the
            // extension) and the inner path "top" (at + 5 skips the backslash).
            const int at = int(path.indexOf(QLatin1String(".zip\\"), 0, Qt::CaseInsensitive));
            if (at < 0)
                return false;
            arcFile = path.left(at + 4);
            inner = path.mid(at + 5);
            return true;
        };
        a.embeddedKind = [](const QString &file) {
            QFile f(WinPath::toNative(file));
            // setup.exe, which begins with "MZRAR", gives "rar"; tool.exe holds just "MZ", so the
            // comparison fails and the kind is empty.
            return f.open(QIODevice::ReadOnly) && f.read(5) == "MZRAR" ? QStringLiteral("rar") : QString();
        };
        setBrowseArchives(a);
    }
    void TearDown() override
    {
        // The hooks, the program folder and the registry are shared by the whole process, so they
        // are put back for the next test.
        setBrowseArchives({});
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    // The test framework builds a new fixture for each test, so the count starts at 0 every time.
    int reads = 0;
};

TEST_F(CommonBrowser, OpensArchivesAsFolders)
{
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Arc")));
    TestEnv::writeFile(QStringLiteral("Arc/Box.zip"), "ARC top/inner,other");
    TestEnv::writeFile(QStringLiteral("Arc/Bad.zip"), "not an archive");
    TestEnv::writeFile(QStringLiteral("Arc/setup.exe"), "MZRAR...");
    TestEnv::writeFile(QStringLiteral("Arc/tool.exe"), "MZ");
    TestEnv::writeFile(QStringLiteral("Arc/plain.txt"), "z");
    Quenta::frmBrowse w;
    w.Root = root;
    w.ShowArchives = true;  // archives only: the text file and the plain program are left out
    w.activate();
    Forms::Node *top = w.TreeView1()->Nodes().Item(QStringLiteral("Root"));
    // Bad.zip is listed although its contents are no archive: the reader is not asked while
    // listing, as the read counts further down confirm. Stopping here on a mismatch protects the
    // child indexes used below.
    ASSERT_EQ(childTexts(top), QStringList({QStringLiteral("Bad.zip"), QStringLiteral("Box.zip"), QStringLiteral("setup.exe")}));

    Forms::Node *box = top->children()[1];
    // The double click works on the selected node, and the fake reader adds its folders under that
    // same node.
    w.TreeView1()->setSelectedItem(box);
    w.TreeView1_DblClick();
    ASSERT_EQ(childTexts(box), QStringList({QStringLiteral("top"), QStringLiteral("other")}));
    EXPECT_TRUE(box->Expanded());
    Forms::Node *folder = box->Child();
    w.TreeView1()->setSelectedItem(folder);
    w.TreeView1_DblClick();
    // "inner" comes from the list already read, through CurrentDir, without a second ReadList.
    EXPECT_EQ(childTexts(folder), QStringList({QStringLiteral("inner")}));
    w.TreeView1_NodeClick(folder);
    EXPECT_TRUE(w.Toolbar2()->isHidden());  // no folder command inside an archive
    EXPECT_EQ(w.txtPath()->Text(), QStringLiteral("Arc\\Box.zip\\top"));
    EXPECT_TRUE(w.cmdOK()->isEnabled());
    // An archive is read once per window.
    const int count = w.TreeView1()->Nodes().Count();
    w.TreeView1()->setSelectedItem(box);
    w.TreeView1_DblClick();
    // Opening the box again must neither read it nor add its folders a second time.
    EXPECT_EQ(w.TreeView1()->Nodes().Count(), count);
    EXPECT_EQ(reads, 1);
    // One whose reading failed is read again.
    w.TreeView1()->setSelectedItem(top->children()[0]);
    w.TreeView1_DblClick();
    w.TreeView1_DblClick();
    // One read of Box.zip plus one for each of the two double clicks on Bad.zip.
    EXPECT_EQ(reads, 3);

    // A program with an archive inside hands back its path; one without is refused.
    Forms::Node *sfx = top->children()[2];
    w.TreeView1_NodeClick(sfx);
    EXPECT_EQ(w.txtDirinfo()->Text(), QStringLiteral("rar - SFX архив"));
    EXPECT_EQ(w.txtPath()->Text(), QStringLiteral("Arc\\setup.exe"));
    // The listing left tool.exe out, so its node is added by hand to reach the refusal.
    w.TreeView1_NodeClick(w.TreeView1()->Nodes().Add(top, Forms::NodeCollection::tvwChild, {}, QStringLiteral("tool.exe"),
                                                     QStringLiteral("tool.exe"), QStringLiteral("tool.exe")));
    EXPECT_EQ(w.txtDirinfo()->Text(), QStringLiteral("Файл не является SFX-архивом"));
    EXPECT_FALSE(w.cmdOK()->isEnabled());
}

TEST_F(CommonBrowser, ListsTheNetworkAndLogsOnToAShare)
{
    // Declared before the window, so it is destroyed after it and the fake network stays in place
    // for the window's whole life.
    QuentaTestSupport::NetworkScope net;
    // The fake maps the share to share/docs when the logon succeeds, so this folder is what the
    // share will list.
    TestEnv::makeDir(QStringLiteral("share/docs/Отчёты"));
    Quenta::frmBrowse w;
    w.activate();
    Forms::Node *all = w.TreeView1()->Nodes().Find(QStringLiteral("Вся сеть"));
    ASSERT_NE(all, nullptr);
    w.TreeView1()->setSelectedItem(all);
    w.TreeView1_DblClick();
    // An enumeration without a remote name yields the one server; one that names the server yields
    // its printer and share.
    ASSERT_EQ(all->Children(), 1);
    Forms::Node *server = all->Child();
    EXPECT_EQ(server->Text(), QStringLiteral("\\\\SERVER"));
    w.TreeView1_NodeClick(server);
    EXPECT_EQ(w.txtDirinfo()->Text(), QStringLiteral("Сервер"));
    // A server by itself is no folder to choose, so OK stays disabled.
    EXPECT_FALSE(w.cmdOK()->isEnabled());
    // Set before the server is opened, because that double click is what lists the printer and the
    // share.
    w.ShowPrinters = true;
    w.TreeView1()->setSelectedItem(server);
    w.TreeView1_DblClick();
    ASSERT_EQ(childTexts(server), QStringList({QStringLiteral("lp"), QStringLiteral("docs")}));
    Forms::Node *docs = server->children()[1];
    EXPECT_EQ(docs->Tag().toInt(), 2);
    EXPECT_EQ(w.GetNodePath(docs), QStringLiteral("\\\\SERVER\\docs"));

    // The share asks for the password, takes it, lists its folders and is disconnected again.
    TestEnv::boxes().answerDialog(QStringLiteral("frmLogin"), {{QStringLiteral("LoginSucceeded"), true},
                                                               {QStringLiteral("Password"), QStringLiteral("secret")}});
    w.TreeView1()->setSelectedItem(docs);
    w.TreeView1_DblClick();
    // The first attempt goes without a password and is turned down; the login dialog's answer then
    // supplies the second.
    EXPECT_EQ(net.fake->attempts, QStringList({QString(), QStringLiteral("secret")}));
    EXPECT_EQ(childTexts(docs), QStringList({QStringLiteral("Отчёты")}));
    EXPECT_EQ(w.txtPath()->Text(), QStringLiteral("\\\\SERVER\\docs"));
    // One disconnection for the one connection made; the fake also checks that it is not forced.
    EXPECT_EQ(net.fake->cancelled, QStringList({QStringLiteral("\\\\SERVER\\docs")}));
}

} // namespace
