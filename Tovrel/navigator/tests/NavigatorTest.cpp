/*
 * Checks what the Navigator lists for each action and what it answers to a choice, on a real
 * folder tree. A test sets action and Path, calls load or navigate, reads the rows with
 * items(list), and ends with ok(list, row). That call either fills the result fields and asks for
 * the window to be hidden, or keeps it open, perhaps with Path moved to another folder. List 1
 * holds the folder's objects and list 2 the files of its Cache. Rows passed to ok or returned by
 * find count from 1, while the items vector counts from 0.
 */
#include "Tovrel/navigator/Navigator.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Core/Vb.h"
#include "Quenta/ByteText.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/projects/PackageFile.h"
#include "Tovrel/projects/plans/PlanFile.h"
#include "Tovrel/projects/plans/PlanModel.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class NavigatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_native = TestEnv::makeDir(QStringLiteral("Projects"));
        m_root = WinPath::fromNative(m_native);
    }
    // The hidden attribute is set after the folder exists. It lets a test tell folders that are
    // left out from those that are listed.
    QString folder(const QString &rel, bool hidden = false)
    {
        QDir().mkpath(m_native + u'/' + QString(rel).replace(u'\\', u'/'));
        const QString p = m_root + u'\\' + rel;
        if (hidden)
            Files::SetAttr(p, Files::vbHidden);
        return p;
    }
    // Takes a Windows path and converts it for the write, while the attribute call gets the path
    // as it stands.
    void file(const QString &path, const QByteArray &bytes, bool hidden = false)
    {
        TestEnv::writeFile(WinPath::toNative(path), bytes);
        if (hidden)
            Files::SetAttr(path, Files::vbHidden);
    }
    // The file is hidden once written, so a Package row in a listing shows that a hidden package
    // still counts. A failed ASSERT here leaves this helper, not the calling test.
    void package(const QString &path, const QString &title)
    {
        ASSERT_TRUE(Pkg::PackageFile::write(WinPath::toNative(path), Pkg::PackageFile::build(title, {}, 0, {})));
        Files::SetAttr(path, Files::vbHidden);
    }
    // The plan itself is empty. The listing tests need its title, shown in the row, and its file
    // name, handed back in sFile.
    void plan(const QString &path, const QString &title)
    {
        PlanModel m;
        PlanFile::write(path, m, title);
    }
    // Does not load, so a test can choose between load and navigate with masks of its own, or
    // queue a box answer first.
    Navigator nav(int action, const QString &path)
    {
        Navigator n({m_root, {}, path, m_root});
        n.action = action;
        n.Path = path;
        return n;
    }
    // Flattens rows to "key:text" so that kind and name are compared together. A plain file has an
    // empty key and gives ":app"; a folder gives "CloseFold:Docs".
    static QStringList texts(const Navigator &n, int list = 1)
    {
        QStringList out;
        for (const NavItem &i : n.items(list))
            out << i.key + u':' + i.text;
        return out;
    }
    // A project with what the object listing shows and what it leaves out.
    QString richProject()
    {
        // Two dot or hidden folders, two hidden service files and a hidden package stand among
        // ordinary objects. The Cache is absent from list 1, yet its app.exe has to appear in list
        // 2.
        const QString p = folder(QStringLiteral("Проект"));
        folder(QStringLiteral("Проект\\Cache"), true);
        folder(QStringLiteral("Проект\\Docs"));
        folder(QStringLiteral("Проект\\.hidden"));
        file(p + QStringLiteral("\\Cache\\app.exe"), "MZ");
        // One file yields two rows: each line of work.lst is a work, and its first field is the
        // text shown.
        file(p + QStringLiteral("\\work.lst"), ByteText::toBytes(QStringLiteral("Первая,C:\\w1,*.*,0,0,0\r\nВторая,C:\\w2,*.*,0,0,0\r\n")), true);
        folder(QStringLiteral("Other"));
        RelFolders(m_root).Relatives_write(p, {{QStringLiteral("Друг"), QStringLiteral("Other")}});
        package(p + QStringLiteral("\\package.dat"), QString());
        // Hidden and not listed, unlike work.lst, which is hidden too but is read for its works.
        file(p + QStringLiteral("\\dirinfo"), "comments", true);
        file(p + QStringLiteral("\\a.txt"), "hello");
        // A name without an extension must still be listed whole.
        file(p + QStringLiteral("\\12345"), "");
        // The name splits at the last dot, giving the text "x.tar" and the extension "gz".
        file(p + QStringLiteral("\\x.tar.gz"), "gz");
        // Gives a.txt the display name "Отчёт". The list must show that, while a choice must
        // answer with the disk name "a".
        ShellNames::nnAppendRecord(p, QStringLiteral("a"), QStringLiteral("txt"), QStringLiteral("Отчёт"), QStringLiteral("txt"), 0);
        Files::SetAttr(p + QStringLiteral("\\Newname.dat"), Files::vbHidden);
        return p;
    }

    QString m_native, m_root;
};

TEST_F(NavigatorTest, ObjectListingShowsWhatAProjectHolds)
{
    const QString p = richProject();
    Navigator n = nav(Navigator::ChooseObject, p + u'\\');
    n.load();
    EXPECT_EQ(n.Path, p);  // the trailing backslash goes
    EXPECT_EQ(n.caption(), QStringLiteral("Выбор Проекта или Приложения"));
    QStringList t = texts(n);
    // Sorted by the name on disk alone, kinds mixed (display names come in afterwards).
    for (size_t i = 1; i < n.items(1).size(); ++i)
        EXPECT_LE(Vb::TextCompare(n.items(1)[i - 1].diskName, n.items(1)[i].diskName), 0);
    // Order was checked above by disk name. Sorting both sides now leaves a comparison of content
    // alone.
    t.sort();
    // The package was written without a title, so its row falls back to "Пакет".
    QStringList expected{QStringLiteral(":12345"), QStringLiteral("CloseFold:Docs"), QStringLiteral("Relative:Друг"),
                              QStringLiteral("Package:Пакет"), QStringLiteral("Work:Вторая"), QStringLiteral(":x.tar"),
                              QStringLiteral(":Отчёт"), QStringLiteral("Work:Первая")};
    expected.sort();
    EXPECT_EQ(t, expected) << t.join(u'|').toStdString();
    EXPECT_EQ(texts(n, 2), QStringList{QStringLiteral(":app")});
    // find counts from 1, hence the minus one before indexing the vector.
    const NavItem &gz = n.items(1)[size_t(n.find(QString(), QStringLiteral("x.tar")) - 1)];
    EXPECT_EQ(gz.sub[1], QStringLiteral("gz"));
    // The size column: the file's content is the two bytes "gz".
    EXPECT_EQ(gz.sub[2], QStringLiteral("2"));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

TEST_F(NavigatorTest, ObjectChoiceResults)
{
    const QString p = richProject();
    struct Case {
        int list;
        QString key, text, fname, ext;
        int type;
    };
    // FName and ExtFile depend on the kind of row. A file answers with its disk name and
    // extension, so "Отчёт" gives "a" and "txt"; a work or relative puts its kind in ExtFile, a
    // package its file name, and a folder leaves it empty.
    const Case cases[] = {
        {1, {}, QStringLiteral("Отчёт"), QStringLiteral("a"), QStringLiteral("txt"), 2},
        {2, {}, QStringLiteral("app"), QStringLiteral("app"), QStringLiteral("exe"), 3},
        {1, QStringLiteral("Work"), QStringLiteral("Первая"), QStringLiteral("Первая"), QString::fromUtf8(NavKinds::Work), 1},
        {1, QStringLiteral("Relative"), QStringLiteral("Друг"), QStringLiteral("Друг"), QString::fromUtf8(NavKinds::Relative), 4},
        {1, QStringLiteral("Package"), QStringLiteral("Пакет"), QStringLiteral("Пакет"), QStringLiteral("package.dat"), 5},
        {1, QStringLiteral("CloseFold"), QStringLiteral("Docs"), QStringLiteral("Docs"), QString(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A new navigator for each case, since ok leaves its results in the fields and the next
        // case must not inherit them.
        Navigator n = nav(Navigator::ChooseObject, p);
        n.load();
        int index = 0;
        // Searches the list named by the case and keeps the position plus one, as ok expects. Zero
        // means the row is missing, which the assertion below catches.
        for (size_t i = 0; i < n.items(c.list).size(); ++i)
            if (n.items(c.list)[i].key == c.key && n.items(c.list)[i].text == c.text)
                index = int(i + 1);
        ASSERT_GT(index, 0);
        EXPECT_EQ(n.ok(c.list, index), Navigator::Outcome::Hide);
        EXPECT_EQ(n.FName, c.fname);
        EXPECT_EQ(n.ExtFile, c.ext);
        EXPECT_EQ(n.prjType, c.type);
    }
    // OK in an empty list chooses nothing and keeps the window open.
    Navigator empty = nav(Navigator::ChooseObject, folder(QStringLiteral("Empty")));
    empty.load();
    // Row 1 lies beyond the end of an empty list, so ok must cope with a row that does not exist.
    EXPECT_EQ(empty.ok(1, 1), Navigator::Outcome::Stay);
    EXPECT_TRUE(empty.FName.isEmpty());
}

TEST_F(NavigatorTest, ObjectListingOfLinksMasksAndFolderTimes)
{
    const QString p = folder(QStringLiteral("Links"));
    const QString native = WinPath::toNative(p);
    folder(QStringLiteral("Links\\Sub"));
    folder(QStringLiteral("Links\\Target"));
    file(p + QStringLiteral("\\a.txt"), "a");
    file(p + QStringLiteral("\\b.doc"), "b");
    file(p + QStringLiteral("\\hidden.txt"), "h", true);
    file(p + QStringLiteral("\\.dot.txt"), "d");
    // Links are judged by their target: ToFolder must list as a folder and ToFile.txt as a file.
    // Dangling.txt points at nothing and is left out even where "*.txt" fits its name.
    ASSERT_TRUE(QFile::link(native + QStringLiteral("/Target"), native + QStringLiteral("/ToFolder")));
    ASSERT_TRUE(QFile::link(native + QStringLiteral("/a.txt"), native + QStringLiteral("/ToFile.txt")));
    ASSERT_TRUE(QFile::link(native + QStringLiteral("/gone"), native + QStringLiteral("/Dangling.txt")));
    // Masks filter files and not folders, so the three folder rows stay in each case. In
    // "*.doc,a.*" one fitting mask is enough: b.doc passes by the first, a.txt by the second.
    // "<x>" fits no file here. The hidden file and the dot file stay out whatever the mask.
    const struct {
        const char *masks;
        QStringList expected;
    } cases[] = {
        {"*.*", {"CloseFold:Sub", "CloseFold:Target", "CloseFold:ToFolder", ":a", ":b", ":ToFile"}},
        {"*.txt", {"CloseFold:Sub", "CloseFold:Target", "CloseFold:ToFolder", ":a", ":ToFile"}},
        {"*.doc,a.*", {"CloseFold:Sub", "CloseFold:Target", "CloseFold:ToFolder", ":a", ":b"}},
        {"<x>", {"CloseFold:Sub", "CloseFold:Target", "CloseFold:ToFolder"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.masks);
        Navigator n = nav(Navigator::ChooseObject, p);
        QString path = p;
        // navigate is called directly because it takes the masks as an argument.
        n.navigate(path, QString::fromUtf8(c.masks), 1);
        QStringList t = texts(n), expected = c.expected;
        t.sort();
        expected.sort();
        EXPECT_EQ(t, expected) << t.join(u'|').toStdString();
        for (const NavItem &it : n.items(1)) {
            if (it.text != u"Sub")
                continue;
            // The folder's time as local time, to the second.
            const QFileInfo info(native + QStringLiteral("/Sub"));
            // Some file systems record no creation time. The expected value then comes from the
            // last change.
            const QDateTime born = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
            EXPECT_EQ(it.sub[3], Vb::FormatDate(born, QStringLiteral("General Date")));
        }
    }
}

TEST_F(NavigatorTest, MissingFolderSaysSo)
{
    // The answer is queued before load, which shows the box while it is listing.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не найдена"));
    Navigator n = nav(Navigator::ChooseObject, m_root + QStringLiteral("\\Нет"));
    n.load();
    EXPECT_TRUE(n.items(1).empty());
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    // The prompt names the full Windows path, not just the last folder.
    EXPECT_EQ(TestEnv::boxes().shown()[0].prompt, QStringLiteral("Папка ") + m_root + QStringLiteral("\\Нет Не найдена"));
}

TEST_F(NavigatorTest, PlanListingWalksFoldersAndRelatives)
{
    const QString p = folder(QStringLiteral("P"));
    folder(QStringLiteral("P\\Sub"));
    // Hidden, and so expected to be missing from the plan listing further down.
    folder(QStringLiteral("P\\Hid"), true);
    const QString other = folder(QStringLiteral("Other"));
    plan(p + QStringLiteral("\\subprj.dat"), QStringLiteral("Главный"));
    plan(p + QStringLiteral("\\subprj1.dat"), QStringLiteral("Ещё"));
    // A plan file too short to hold a title is still listed, under the default "План работы", and
    // being hidden does not exclude it.
    file(p + QStringLiteral("\\subprj2.dat"), "SPRJ", true);  // no title
    plan(other + QStringLiteral("\\subprj.dat"), QStringLiteral("Чужой"));
    // The second link climbs out of the projects root. It must be shown, but opening it must lead
    // nowhere.
    RelFolders(m_root).Relatives_write(p, {{QStringLiteral("Друг"), QStringLiteral("Other")},
                                            {QStringLiteral("Вон"), QStringLiteral("..\\..\\etc")}});

    Navigator n = nav(Navigator::OpenPlan, m_root);
    n.load();
    // The brackets hold the path below the root, so they are empty at the root itself and read "P"
    // one level down.
    EXPECT_EQ(n.caption(), QStringLiteral("Выбор Плана  []"));
    EXPECT_EQ(n.find(QStringLiteral("DirUp"), QStringLiteral("..")), 0);  // none at the root
    // OK on a folder row enters it: the window stays open and the list is replaced, so row numbers
    // from before are no longer valid.
    ASSERT_EQ(n.ok(1, n.find(QStringLiteral("CloseFold"), QStringLiteral("P"))), Navigator::Outcome::Stay);
    EXPECT_EQ(n.Path, p);
    EXPECT_EQ(n.caption(), QStringLiteral("Выбор Плана  [P]"));
    // Compared unsorted, since the order is part of the rule: "..", folders, relatives, then
    // plans. "Вон" precedes "Друг" although the link file has them the other way round.
    EXPECT_EQ(texts(n), (QStringList{QStringLiteral("DirUp:.."), QStringLiteral("CloseFold:Sub"), QStringLiteral("Relative:Вон"),
                                     QStringLiteral("Relative:Друг"), QStringLiteral("Plans:Главный"),
                                     QStringLiteral("Plans:Ещё"), QStringLiteral("Plans:План работы")}));
    // A relative whose path leaves the tree opens nothing.
    EXPECT_EQ(n.ok(1, n.find(QStringLiteral("Relative"), QStringLiteral("Вон"))), Navigator::Outcome::Stay);
    EXPECT_EQ(n.Path, p);
    // Opening a relative moves to the real folder of the linked project. ".." from there therefore
    // leads to that folder's parent, the root, and not back to P.
    ASSERT_EQ(n.ok(1, n.find(QStringLiteral("Relative"), QStringLiteral("Друг"))), Navigator::Outcome::Stay);
    EXPECT_EQ(n.Path, other);
    ASSERT_EQ(n.ok(1, n.find(QStringLiteral("DirUp"), QStringLiteral(".."))), Navigator::Outcome::Stay);
    EXPECT_EQ(n.Path, m_root);
    // After going up, the row to select is the folder just left.
    EXPECT_EQ(n.takeSelectAfter(), n.find(QStringLiteral("CloseFold"), QStringLiteral("Other")));
    ASSERT_EQ(n.ok(1, n.find(QStringLiteral("CloseFold"), QStringLiteral("P"))), Navigator::Outcome::Stay);
    // The row is picked by title, and the answer also carries the file name, which the title does
    // not reveal.
    EXPECT_EQ(n.ok(1, n.find(QStringLiteral("Plans"), QStringLiteral("Ещё"))), Navigator::Outcome::Hide);
    EXPECT_EQ(n.sTitle, QStringLiteral("Ещё"));
    EXPECT_EQ(n.sFile, QStringLiteral("subprj1.dat"));

    // Save as: a typed title wins whatever is selected.
    Navigator s = nav(Navigator::SavePlanAs, p);
    s.load();
    s.typedName = QStringLiteral("Новый");
    // With a folder selected, OK would otherwise enter it. The typed title has to be looked at
    // first.
    EXPECT_EQ(s.ok(1, s.find(QStringLiteral("CloseFold"), QStringLiteral("Sub"))), Navigator::Outcome::Hide);
    EXPECT_EQ(s.sTitle, QStringLiteral("Новый"));
    // Cancelling must drop a title that OK has already stored, so that a caller does not take it
    // for a choice.
    s.cancel();
    EXPECT_TRUE(s.sTitle.isEmpty());
}

TEST_F(NavigatorTest, PackageListingNamesEachPackage)
{
    const QString p = folder(QStringLiteral("P"));
    package(p + QStringLiteral("\\package.dat"), QStringLiteral("Сборка"));
    // The content cannot be read as a package, yet the file keeps its row, with the fallback text
    // "Пакет" in second place among the packages. The unsorted comparison below checks that
    // position.
    file(p + QStringLiteral("\\package1.dat"), "garbage", true);
    package(p + QStringLiteral("\\package2.dat"), QStringLiteral("Выпуск"));
    Navigator n = nav(Navigator::ChoosePackage, p + u'\\');
    n.load();
    EXPECT_EQ(n.Path, p);
    EXPECT_EQ(texts(n), (QStringList{QStringLiteral("DirUp:.."), QStringLiteral("Package:Сборка"),
                                     QStringLiteral("Package:Пакет"), QStringLiteral("Package:Выпуск")}));
}

} // namespace
