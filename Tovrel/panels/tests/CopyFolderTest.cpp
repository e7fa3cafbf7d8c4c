// Shift+F5 in a real main window on real folders: the copy under the typed name, the name-clash
// answers and display names, the links of a copied project folder written only once the copy
// is on disk, and the copies of a work, a plan and a package.

#include "NewNameTable/DlgFO.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/Relatives.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/panels/tests/CopyFixture.h"
#include "Tovrel/projects/PackageFile.h"
#include "Tovrel/projects/plans/PlanFile.h"
#include "Tovrel/projects/plans/PlanModel.h"
#include "Tovrel/projects/plans/SubPrj.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFileInfo>

namespace {

class CopyFolder : public CopyFixture {
protected:
    // Queues the answer to the name dialog, so it has to be called before the command that opens
    // the dialog. The extension is a field of its own: "report2" and "txt" together give
    // report2.txt.
    void answerName(const QString &name, const QString &ext = {})
    {
        TestEnv::boxes().answerDialog(QStringLiteral("frmNewDoc"), {{QStringLiteral("OKFlag"), true},
                                                                          {QStringLiteral("FileName"), name},
                                                                          {QStringLiteral("FileExtension"), ext}});
    }
    // Panel 1 lists the folder (relative to the home) and selects the row with that text.
    void listAndSelect(const QString &folder, const QString &text)
    {
        place(1, folder);
        // Navigate has to run before select, because select only walks the rows that are already
        // in the list.
        panels().Navigate(win(folder), QStringLiteral("*.*"), 1, 0, QString(), panels().panel[1].altFolders);
        select(1, {text});
        ASSERT_TRUE(find(1, text)) << text.toStdString();
        // The selected flag and the list's current item are set separately. context() reads the
        // kind and the alternative number from the current item, so setting the flag alone would
        // leave those fields unfilled.
        lv(1)->setSelectedItem(find(1, text));
    }
    // Panel 4 is handed over as the target, yet the copy is expected beside its source: the tests
    // look for it in the folder that panel n shows.
    void shiftF5(int n = 1)
    {
        m_form->Ind_listview = n;
        panels().KeyCopyInFolder(context(n, 4));
    }
    QString selectedText(int n)
    {
        Forms::ListItem *item = lv(n)->SelectedItem();
        return item ? item->Text() : QString();
    }
};

TEST_F(CopyFolder, AFileCopiedUnderANewOrADuplicatedName)
{
    // The first half types a free name, so one dialog answer is enough. The second half types the
    // source's own name and needs a second answer for the clash window.
    TestEnv::writeFile(QStringLiteral("p/report.txt"), "r");
    listAndSelect(QStringLiteral("p"), QStringLiteral("report"));
    answerName(QStringLiteral("report2"), QStringLiteral("txt"));
    shiftF5();
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("p/report2.txt"))), "r");
    EXPECT_EQ(selectedText(1), QStringLiteral("report2"));

    // The source's own name: the clash window, "Дублировать имя", a second "report" shown.
    listAndSelect(QStringLiteral("p"), QStringLiteral("report"));
    answerName(QStringLiteral("report"), QStringLiteral("txt"));
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(3));
    shiftF5();
    // Two files can't share one name on disk, so the duplicate is stored as _report.txt and the
    // name table maps it back to "report". That is why the list then shows the text "report"
    // twice.
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("p/_report.txt"))), "r");
    EXPECT_EQ(displayName(QStringLiteral("p"), QStringLiteral("_report"), QStringLiteral("txt")), QStringLiteral("report"));
    EXPECT_EQ(texts(1).count(QStringLiteral("report")), 2);
    EXPECT_EQ(selectedText(1), QStringLiteral("report"));
}

// A and B are linked to each other before A is copied. A successful copy must add itself to B's
// links and to the display names; a failed copy must leave neither entry behind.
TEST_F(CopyFolder, LinksOfAProjectFolderFollowOnlyACopyThatIsOnDisk)
{
    cQuenta &q = cQuenta::instance();
    const QString root = q.GetProjectsRoot();
    QDir().mkpath(WinPath::toNative(root));
    // writeFile and listAndSelect take paths relative to the home, while the projects root comes
    // as a full Windows path, so it is turned into a relative one here.
    const QString rel = QDir(TestEnv::home()).relativeFilePath(WinPath::toNative(root));
    QDir().mkpath(WinPath::toNative(root + QStringLiteral("\\A")));
    QDir().mkpath(WinPath::toNative(root + QStringLiteral("\\B")));
    TestEnv::writeFile(rel + QStringLiteral("/A/plan.txt"), "a");
    // The first pass gives A a link to B, the second gives B a link to A. Both folders have to
    // exist by then, because the links are saved inside them.
    for (const auto &[from, to] : {std::pair{QStringLiteral("A"), QStringLiteral("B")}, std::pair{QStringLiteral("B"), QStringLiteral("A")}}) {
        Relatives r;
        r.Read(root + u'\\' + from);
        r.AddItem({to, to});
        r.Save();
    }
    struct Case {
        const char *what;
        QString typed;
        bool copied;
        QString disk;  // the copy's name on disk
    };
    // A name past what the file system takes makes the copy fail.
    const Case cases[] = {
        {"a copy under a display name", QStringLiteral("A:2"), true, QStringLiteral("A 2")},
        {"a copy that fails", QString(300, u'x') + QStringLiteral(":y"), false, QString(300, u'x') + QStringLiteral(" y")},
    };
    // The typed colon can't stay in the name on disk and becomes a space: "A:2" is stored as "A
    // 2". The second name comes to 302 characters, more than the 255 bytes common file systems
    // allow for one name, so creating the folder fails.
    for (const Case &c : cases) {
        listAndSelect(rel, QStringLiteral("A"));
        answerName(c.typed);
        // Only the failing case queues an answer to the message. The pendingAnswers check at the
        // end of the loop then proves that the message really appeared.
        if (!c.copied)
            TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Копия объекта не создана"));
        shiftF5();
        EXPECT_EQ(QFileInfo(WinPath::toNative(root + u'\\' + c.disk + QStringLiteral("\\plan.txt"))).isFile(), c.copied) << c.what;
        Relatives back;
        back.Read(root + QStringLiteral("\\B"));
        // Relatives are counted from 1, so a result above 0 means found. B still holds the link to
        // "A 2" from the first case, but the second case looks for another name and isn't misled
        // by it.
        EXPECT_EQ(back.FindRelativeByPath(c.disk) > 0, c.copied) << c.what;
        EXPECT_EQ(displayName(rel, c.disk, QString()).isEmpty(), !c.copied) << c.what;
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0) << c.what;
    }
}

TEST_F(CopyFolder, AWorkCopiedIntoTheViewWindowsWorkList)
{
    place(1, QStringLiteral("w"));
    m_form->state().DirPath = win(QStringLiteral("w"));
    WorkEntry docs;
    docs.Name = QStringLiteral("Docs");
    docs.Paths = {win(QStringLiteral("w/docs"))};
    docs.Template = QStringLiteral("*.txt");
    // The work goes to disk first and is then read into the panels' own list, so both hold the
    // same single entry before the copy.
    Works::WorksAppend(win(QStringLiteral("w")), {docs});
    Works::Works_read(win(QStringLiteral("w")), panels().Works);
    Forms::ListItem *item = row(1, QStringLiteral("Docs"), QStringLiteral("Work"));
    item->setTag(1);
    lv(1)->setSelectedItem(item);
    answerName(QStringLiteral("Docs 2"));
    shiftF5();
    WorkList now;
    ASSERT_TRUE(Works::Works_read(win(QStringLiteral("w")), now));
    ASSERT_EQ(now.size(), 2);
    // Apart from the name, the copied entry must equal the original, paths and template included.
    WorkEntry expected = docs;
    expected.Name = QStringLiteral("Docs 2");
    EXPECT_EQ(now.at(1), expected);
    // The list in memory has to grow along with the one on disk; `now` was read from disk
    // separately and proves nothing about it.
    EXPECT_EQ(panels().Works.size(), 2);
}

TEST_F(CopyFolder, APlanOrAPackageCopiedIntoAFreeFileUnderTheTypedName)
{
    place(1, QStringLiteral("k"));
    const QString k = win(QStringLiteral("k"));
    m_form->state().DirPath = k;
    PlanModel plan;
    // These files decide which names are free. subprj.dat and subprj1.dat are taken, so the plan's
    // copy goes to subprj2.dat. Of the packages only package2.dat exists, so that copy takes the
    // unnumbered package.dat.
    ASSERT_TRUE(PlanFile::write(k + QStringLiteral("\\subprj.dat"), plan, QStringLiteral("План А")));
    ASSERT_TRUE(PlanFile::write(k + QStringLiteral("\\subprj1.dat"), plan, QStringLiteral("План Б")));
    ASSERT_TRUE(Pkg::PackageFile::write(k + QStringLiteral("\\package2.dat"),
                                        Pkg::PackageFile::build(QStringLiteral("Сборка"), QStringLiteral("по порядку"), 0, {})));
    struct Case {
        const char *kind;
        QString text, tag, typed, written, type;
    };
    const Case cases[] = {
        {"Plans", QStringLiteral("План А"), QStringLiteral("subprj.dat"), QStringLiteral("План В"), QStringLiteral("subprj2.dat"),
         QStringLiteral(" Список задач")},
        {"Package", QStringLiteral("Сборка"), QStringLiteral("package2.dat"), QStringLiteral("Сборка 2"),
         QStringLiteral("package.dat"), QStringLiteral(" Список Приложений для последовательного запуска")},
    };
    for (const Case &c : cases) {
        // Each case starts with one row, so the current row found after the command can be told
        // from the source by its text and Tag.
        lv(1)->ListItems().Clear();
        Forms::ListItem *item = row(1, c.text, QString::fromLatin1(c.kind));
        item->setTag(c.tag);
        item->setToolTipText(QStringLiteral("tip"));
        lv(1)->setSelectedItem(item);
        answerName(c.typed);
        shiftF5();
        const QString file = k + u'\\' + c.written;
        // A plan keeps its title in its own format, while a package header also carries comments,
        // which must come through the copy unchanged although the name is replaced.
        if (QString::fromLatin1(c.kind) == QLatin1String("Plans")) {
            EXPECT_EQ(SubPrj::ReadPlanTitle(file), c.typed);
        } else {
            QString name, comments;
            int length = 0;
            Pkg::ReadPackageHeader(file, name, comments, length);
            EXPECT_EQ(name, c.typed);
            EXPECT_EQ(comments, QStringLiteral("по порядку"));
        }
        Forms::ListItem *added = lv(1)->SelectedItem();
        ASSERT_TRUE(added) << c.kind;
        EXPECT_EQ(added->Text(), c.typed);
        // The new row's Tag has to name the file just written, not the source's file; the type
        // text and the tooltip are checked as well.
        EXPECT_EQ(added->Tag().toString(), c.written);
        EXPECT_EQ(added->SubItems(1), c.type);
        EXPECT_EQ(added->ToolTipText(), QStringLiteral("tip"));
    }
}

TEST_F(CopyFolder, RowsThatAreNoObjectOnDiskCopyNothing)
{
    place(1, QStringLiteral("n"));
    // These kinds stand for rows without a file or folder to copy. No name dialog is answered
    // here, since the command has to stop before asking for a name.
    for (const char *kind : {"DirUp", "Root", "Inbox", "User", "Relative"}) {
        lv(1)->ListItems().Clear();
        lv(1)->setSelectedItem(row(1, QStringLiteral("x"), QString::fromLatin1(kind)));
        if (QLatin1String(kind) == QLatin1String("Relative"))
            TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Операция не реализована!"));
        shiftF5();
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0) << kind;
    }
    // One check after the loop covers all the kinds, because nothing in the loop removes files
    // from the folder.
    EXPECT_TRUE(QDir(native(QStringLiteral("n"))).isEmpty());
}

} // namespace
