// The rename command: what a clash decides, the branch of each kind, and renames in a real main
// window: folders whose related projects follow them only after the move, the projects root with
// the mail and address-book databases in it, works, relatives and packs.

#include "NewNameTable/DlgFO.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cPath.h"
#include "Tovrel/services/ShellState.h"
#include "Tovrel/panels/PanelObjectRename.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/panels/tests/PropsFixture.h"
#include "Tovrel/projects/PackageFile.h"
#include "Tovrel/projects/plans/PlanFile.h"
#include "Tovrel/projects/plans/PlanModel.h"
#include "Tovrel/projects/plans/SubPrj.h"
#include "tests/support/TestEnv.h"

#include "Perivo/Perivo.h"
#include "Perivo/mmDialog/mmDialog.h"
#include "tests/support/SessionBus.h"
#include <QSignalSpy>

#include <memory>
#include "Platform/Jet/Dao.h"
#include "Lomdex/cAddressbook.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>

using PanelObjectRename::Outcome;

// The table fixes the order of the rules. Rows with the same three basic flags reach different
// outcomes only through the extra flags set after the table, so a row is complete only together
// with its line there.
TEST(PropsRenameRules, AClashWithAnExistingObjectDecidesByTheFirstRuleThatApplies)
{
    struct Case {
        const char *what;
        PanelObjectRename::Clash c;
        Outcome outcome;
    };
    // Only the flags that every row needs are arguments; the remaining fields of Clash keep their
    // defaults until the indexed assignments below.
    auto clash = [](bool file, bool folder, bool record) {
        PanelObjectRename::Clash c;
        c.fileExists = file;
        c.folderExists = folder;
        c.needsRecord = record;
        return c;
    };
    Case cases[] = {
        {"free name", clash(false, false, true), Outcome::Rename},
        {"file, display name needed", clash(true, false, true), Outcome::KeepDiskName},
        {"file, another row shows the name", clash(true, false, true), Outcome::AskKeepFile},
        {"file, own record already there", clash(true, false, false), Outcome::KeepDiskName},
        {"file", clash(true, false, false), Outcome::AskReplace},
        {"folder, display name needed", clash(false, true, true), Outcome::KeepDiskName},
        {"folder, another shows it on the target", clash(false, true, true), Outcome::AskKeepFolder},
        {"folder, another shows it elsewhere", clash(false, true, true), Outcome::NotRenamed},
        {"folder, its own name", clash(false, true, false), Outcome::KeepDiskName},
        {"folder shown under another name", clash(false, true, false), Outcome::KeepDiskName},
        {"folder", clash(false, true, false), Outcome::AskKeepFolder},
    };
    // The indices follow the table from 0, so a row inserted higher up shifts them all. Row 2
    // starts out equal to row 1 (file exists, record needed); this flag alone turns KeepDiskName
    // into AskKeepFile.
    cases[2].c.otherShowsTyped = true;
    cases[3].c.ownRecordIsTarget = true;
    // Rows 6 and 7 differ only in otherShowsTypedOnTarget: with it the user is asked whether to
    // keep the folder, without it the rename is refused.
    cases[6].c.otherShowsTyped = cases[6].c.otherShowsTypedOnTarget = true;
    cases[7].c.otherShowsTyped = true;
    // Rows 8 and 9 share their basic flags with row 10, which asks. Either of these two flags is
    // enough on its own to keep the disk name without a question.
    cases[8].c.targetIsOld = true;
    cases[9].c.otherOnTarget = true;
    for (const Case &k : cases)
        EXPECT_EQ(PanelObjectRename::decide(k.c), k.outcome) << k.what;
}

TEST(PropsRenameRules, EachKindTakesItsBranch)
{
    using B = PanelObjectRename::Branch;
    // The kind is the row's icon key. "FTP_CloseFold" must not be taken for the plain folder kind
    // "CloseFold", and a file kind such as "txt" ends in the disk branch. Inbox and Rough copies
    // map to Nothing, so the command leaves them alone.
    const QList<QPair<const char *, B>> cases{
        {"Pack", B::Pack},          {"Inbox", B::Nothing},       {"Rough copies", B::Nothing},
        {"User", B::AddressBook},   {"SubDiv", B::AddressBook},  {"Employee", B::AddressBook},
        {"Plans", B::Plan},         {"Package", B::Package},     {"Work", B::Work},
        {"Relative", B::Relative},  {"FTP_CloseFold", B::FtpWork}, {"CloseFold", B::DiskObject},
        {"Prj", B::DiskObject},     {"txt", B::DiskObject},
    };
    for (const auto &[kind, branch] : cases)
        EXPECT_EQ(PanelObjectRename::branchOf(QString::fromLatin1(kind)), branch) << kind;
    EXPECT_EQ(PanelObjectRename::addressBookType(QStringLiteral("SubDiv")), 1);
    EXPECT_EQ(PanelObjectRename::addressBookType(QStringLiteral("JobTitle")), 2);
    EXPECT_EQ(PanelObjectRename::addressBookType(QStringLiteral("Employee")), 4);
    // The comma and the semicolon each become one blank and the outer blanks go. The blank typed
    // after the comma stays, hence two blanks after the first word but one after the second.
    EXPECT_EQ(PanelObjectRename::workName(QStringLiteral(" Сметы, планы;итоги ")), QStringLiteral("Сметы  планы итоги"));
}

class PropsRename : public PropsFixture {
protected:
    void SetUp() override
    {
        PropsFixture::SetUp();
        // alpha and its sub-project are linked with beta both ways.
        TestEnv::makeDir(QStringLiteral("Проекты/alpha/sub"));
        // Link paths are relative to the projects root, so the sub-project is written as
        // alpha\sub. The sub-project's second entry points back into the tree that is about to
        // move, which covers links inside the renamed folder as well as links from outside it.
        writeLinks(QStringLiteral("Проекты/alpha"), {{QStringLiteral("Бета"), QStringLiteral("beta")}});
        writeLinks(QStringLiteral("Проекты/alpha/sub"), {{QStringLiteral("Бета"), QStringLiteral("beta")},
                                                         {QStringLiteral("Родитель"), QStringLiteral("alpha")}});
        writeLinks(QStringLiteral("Проекты/beta"), {{QStringLiteral("Альфа"), QStringLiteral("alpha")},
                                                    {QStringLiteral("Саб"), QStringLiteral("alpha\\sub")}});
        alpha = row(1, QStringLiteral("alpha"), QStringLiteral("CloseFold"));
        select(1, alpha);
    }
    // A name the file system refuses (longer than a name may be): the move fails.
    static QString tooLong() { return QString(300, QChar(0x044F)); }

    Forms::ListItem *alpha = nullptr;
};

TEST_F(PropsRename, RelatedProjectsFollowARenamedFolderOnlyAfterItMoved)
{
    // The move fails: nothing that points at alpha changes.
    const QList<Relative> before = links(QStringLiteral("Проекты/beta"));
    // Both answers are queued before the call because the name dialog and the error message open
    // inside RenamePrj.
    answerName(tooLong());
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("RenamePrj"));
    panels().RenamePrj(1);
    EXPECT_TRUE(onDisk(QStringLiteral("Проекты/alpha/sub")));
    EXPECT_EQ(links(QStringLiteral("Проекты/beta")), before);
    EXPECT_EQ(alpha->Text(), QStringLiteral("alpha"));

    // The second attempt uses the same row, so it also shows that the failed move left the row and
    // the folder fit for another rename.
    answerName(QStringLiteral("gamma"));
    panels().RenamePrj(1);
    EXPECT_FALSE(onDisk(QStringLiteral("Проекты/alpha")));
    EXPECT_TRUE(onDisk(QStringLiteral("Проекты/gamma/sub")));
    EXPECT_EQ(alpha->Text(), QStringLiteral("gamma"));
    // beta holds one link to the folder itself and one to a folder below it. Both paths change,
    // alpha to gamma and alpha\sub to gamma\sub, while the names the links are shown under stay.
    EXPECT_EQ(links(QStringLiteral("Проекты/beta")),
              (QList<Relative>{{QStringLiteral("Альфа"), QStringLiteral("gamma")},
                               {QStringLiteral("Саб"), QStringLiteral("gamma\\sub")}}));
    // A link inside the moved tree moves with it.
    EXPECT_EQ(links(QStringLiteral("Проекты/gamma/sub")).value(1).Path, QStringLiteral("gamma"));
}

// alpha links to a folder beside the projects root, and that folder links back to alpha. Following
// the link would therefore find something to rewrite there; without the back link the file would
// stay the same in any case and the test would prove nothing.
TEST_F(PropsRename, ALinkLeavingTheRootsIsNeitherFollowedNorWritten)
{
    TestEnv::makeDir(QStringLiteral("чужой"));
    writeLinks(QStringLiteral("чужой"), {{QStringLiteral("Альфа"), QStringLiteral("alpha")}});
    writeLinks(QStringLiteral("Проекты/alpha"), {{QStringLiteral("Вон"), QStringLiteral("..\\чужой")}});
    // The raw bytes are compared, so even writing the same links back in another form would count
    // as a change.
    const QByteArray outside = TestEnv::readFile(native(QStringLiteral("чужой/Relatives.dat")));
    answerName(QStringLiteral("gamma"));
    panels().RenamePrj(1);
    ASSERT_TRUE(onDisk(QStringLiteral("Проекты/gamma")));
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("чужой/Relatives.dat"))), outside);
}

// Takes one name through its two forms. "why?" cannot be a Windows file name, so the disk gets
// "why&" and the typed text is kept as the display name, which is also what the row shows.
TEST_F(PropsRename, AFileGetsTheDiskFormOfATypedNameAndItsDisplayName)
{
    TestEnv::writeFile(QStringLiteral("Проекты/план.txt"), "plan");
    Forms::ListItem *file = row(1, QStringLiteral("план"), QStringLiteral("txt"), QStringLiteral("txt"));
    select(1, file);
    answerName(QStringLiteral("why?"), QStringLiteral("txt"));
    panels().RenamePrj(1);
    EXPECT_TRUE(onDisk(QStringLiteral("Проекты/why&.txt"))) << QDir(native(QStringLiteral("Проекты"))).entryList().join(u' ').toStdString();
    EXPECT_EQ(displayName(QStringLiteral("Проекты"), QStringLiteral("why&"), QStringLiteral("txt")), QStringLiteral("why?"));
    EXPECT_EQ(file->Text(), QStringLiteral("why?"));

    // Only blanks and forbidden characters: nothing changes.
    answerName(QStringLiteral(" * | "), QStringLiteral("txt"));
    panels().RenamePrj(1);
    EXPECT_TRUE(onDisk(QStringLiteral("Проекты/why&.txt")));

    // An FTP work keeps its ".url" file under the new name.
    TestEnv::writeFile(QStringLiteral("Проекты/Сайт.url"), "[InternetShortcut]\r\nURL=ftp://example.org/\r\n");
    Forms::ListItem *ftp = row(1, QStringLiteral("Сайт"), QStringLiteral("FTP_CloseFold"));
    // The row shows the name without its extension and the Tag holds the real file name. The
    // scripted answer has no extension either, so the rename must add ".url" again and update the
    // text and the Tag separately.
    ftp->setTag(QStringLiteral("Сайт.url"));
    select(1, ftp);
    answerName(QStringLiteral("Сайт 2"));
    panels().RenamePrj(1);
    EXPECT_TRUE(onDisk(QStringLiteral("Проекты/Сайт 2.url")));
    EXPECT_FALSE(onDisk(QStringLiteral("Проекты/Сайт.url")));
    EXPECT_EQ(ftp->Text(), QStringLiteral("Сайт 2"));
    EXPECT_EQ(ftp->Tag().toString(), QStringLiteral("Сайт 2.url"));

    // Another letter case of its own name: the question is about the file itself, and
    // Заменить renames it in place without losing it.
    TestEnv::writeFile(QStringLiteral("Проекты/Итог.txt"), "total");
    Forms::ListItem *total = row(1, QStringLiteral("Итог"), QStringLiteral("txt"), QStringLiteral("txt"));
    select(1, total);
    answerName(QStringLiteral("ИТОГ"), QStringLiteral("txt"));
    // With letter case ignored, the file found in the way is the one being renamed. Deleting the
    // target before the move would destroy the only copy, which is why the content is read back at
    // the end.
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(1));  // Заменить
    panels().RenamePrj(1);
    // The directory is listed because the listing gives the stored spelling. A plain existence
    // check can ignore letter case and would then accept the old name too.
    const QStringList names = QDir(native(QStringLiteral("Проекты"))).entryList({QStringLiteral("*.txt")}, QDir::Files);
    EXPECT_TRUE(names.contains(QStringLiteral("ИТОГ.txt"))) << names.join(u' ').toStdString();
    EXPECT_FALSE(names.contains(QStringLiteral("Итог.txt")));
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("Проекты/ИТОГ.txt"))), "total");
}

TEST_F(PropsRename, WorksAndRelativesKeepTheirNamesInTheirOwnFiles)
{
    // No active panel: the message alone; a mail folder: nothing at all.
    m_form->Ind_listview = 0;
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Выберите объекты для переименования!"));
    panels().props().mnuPopRename_Click();
    select(1, row(1, QStringLiteral("Входящие"), QStringLiteral("Inbox")));
    panels().props().mnuPopRename_Click();

    WorkEntry w;
    w.Name = QStringLiteral("Сметы");
    w.Paths = {win(QStringLiteral("Проекты/beta"))};
    Works::WorksAppend(prj, {w});
    ASSERT_TRUE(Works::Works_read(prj, panels().Works));
    Forms::ListItem *work = row(1, QStringLiteral("Сметы"), QStringLiteral("Work"));
    // The Tag numbers the works from 1, while the WorkList read back below is indexed from 0: Tag
    // 1 is read.value(0).
    work->setTag(1);
    select(1, work);
    // The comma turns into a blank next to the one already typed, so the stored name has two
    // blanks between its words.
    answerName(QStringLiteral("Сметы, итоги"));
    // Once the name is given the work is renamed under the main window's hourglass.
    struct Pointers : QObject {
        QWidget *window = nullptr;
        QList<Qt::CursorShape> shapes;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            // WA_SetCursor is set only while the widget has a cursor of its own. Once the cursor
            // is unset the window has merely an inherited one, which is noted as the arrow.
            if (o == window && e->type() == QEvent::CursorChange)
                shapes << (window->testAttribute(Qt::WA_SetCursor) ? window->cursor().shape() : Qt::ArrowCursor);
            // Returning false lets the event go on to the window; the filter only watches.
            return false;
        }
    } pointers;
    pointers.window = m_form.get();
    m_form->installEventFilter(&pointers);
    panels().RenamePrj(1);
    m_form->removeEventFilter(&pointers);
    EXPECT_TRUE(pointers.shapes.contains(Qt::WaitCursor));
    // On an empty list value(-1) would give the enum's zero, which is ArrowCursor, and this check
    // would pass. The check for the hourglass above rules that out.
    EXPECT_EQ(pointers.shapes.value(pointers.shapes.size() - 1), Qt::ArrowCursor);
    WorkList read;
    ASSERT_TRUE(Works::Works_read(prj, read));
    EXPECT_EQ(read.value(0).Name, QStringLiteral("Сметы  итоги"));
    EXPECT_EQ(work->Text(), QStringLiteral("Сметы  итоги"));

    // The alias changes in this project's file only; beta's link back keeps its name.
    place(1, QStringLiteral("Проекты/alpha"));
    lv(1)->ListItems().Clear();
    Forms::ListItem *rel = row(1, QStringLiteral("Бета"), QStringLiteral("Relative"));
    // Tag 1 is the first link in alpha's file, again counted from 1.
    rel->setTag(1);
    select(1, rel);
    answerName(QStringLiteral("Сосед"));
    panels().RenamePrj(1);
    EXPECT_EQ(links(QStringLiteral("Проекты/alpha")), (QList<Relative>{{QStringLiteral("Сосед"), QStringLiteral("beta")}}));
    // beta's file has its own name for the link back to alpha. An alias belongs to the project
    // that shows it, so renaming it in alpha must not reach into beta.
    EXPECT_EQ(links(QStringLiteral("Проекты/beta")).value(0).Name, QStringLiteral("Альфа"));
    EXPECT_EQ(rel->Text(), QStringLiteral("Сосед"));
}

TEST_F(PropsRename, PlansAndPackagesTakeTheirTitlesInTheViewWindowOnly)
{
    place(1, QStringLiteral("Проекты/alpha"));
    // The rows carry bare file names in their Tags, so the panel and the state are both set to the
    // folder that holds the files.
    m_form->state().DirPath = win(QStringLiteral("Проекты/alpha"));
    const QString package = win(QStringLiteral("Проекты/alpha/package1.dat"));
    const QString plan = win(QStringLiteral("Проекты/alpha/plan1.spj"));
    // The package gets a comment so that the checks below can tell a changed title from a header
    // written anew without its other text.
    ASSERT_TRUE(Pkg::PackageFile::write(package, Pkg::PackageFile::build(QStringLiteral("Сборка"), QStringLiteral("комм"), 0, {})));
    ASSERT_TRUE(PlanFile::write(plan, PlanModel(), QStringLiteral("План")));
    lv(1)->ListItems().Clear();
    Forms::ListItem *pkg = row(1, QStringLiteral("Сборка"), QStringLiteral("Package"));
    pkg->setTag(QStringLiteral("package1.dat"));
    Forms::ListItem *pln = row(1, QStringLiteral("План"), QStringLiteral("Plans"));
    pln->setTag(QStringLiteral("plan1.spj"));

    // Reads the header from the file on each call, so the checks see what was stored and not what
    // the row shows.
    auto header = [&] {
        QString name, comments;
        int length = 0;
        Pkg::ReadPackageHeader(package, name, comments, length);
        return name + u'|' + comments;
    };
    select(1, pkg);
    answerName(QStringLiteral("Сборка 2"));
    panels().RenamePrj(1);
    EXPECT_EQ(header(), QStringLiteral("Сборка 2|комм"));
    EXPECT_EQ(pkg->Text(), QStringLiteral("Сборка 2"));
    select(1, pln);
    answerName(QStringLiteral("План 2026"));
    panels().RenamePrj(1);
    EXPECT_EQ(SubPrj::ReadPlanTitle(plan), QStringLiteral("План 2026"));

    // The same rows in the right panel change nothing.
    Forms::ListItem *right = lv(4)->ListItems().Add(0, {}, QStringLiteral("Сборка 2"), QStringLiteral("Package"),
                                                   QStringLiteral("Package"));
    right->setTag(QStringLiteral("package1.dat"));
    // This row has the same kind, text and Tag as the one renamed in panel 1. Only the panel
    // number differs, so it alone must stop the rename.
    select(4, right);
    answerName(QStringLiteral("Другое"));
    panels().RenamePrj(4);
    EXPECT_EQ(header(), QStringLiteral("Сборка 2|комм"));
    EXPECT_EQ(right->Text(), QStringLiteral("Сборка 2"));
}

TEST_F(PropsRename, AFolderIsRenamedInTheAlternativeFoldersTooOrTheListShowsWhatHappened)
{
    TestEnv::makeDir(QStringLiteral("Стол/Папка"));
    TestEnv::makeDir(QStringLiteral("Общий/Папка"));
    // The second half of the test has panel 4 listed again from the disk. The mask and the two
    // filter flags let that listing show the folders it then looks for.
    m_form->state().Template4 = QStringLiteral("*.*");
    panels().panel[4].filter.ShowFiles = panels().panel[4].filter.ShowFolders = true;
    // The panel shows one folder with a second one as its alternative. Both hold a folder of the
    // same name, so one row stands for two folders on disk and a rename has to move both.
    place(4, QStringLiteral("Стол"), {QStringLiteral("Общий")});
    Forms::ListItem *folder = lv(4)->ListItems().Add(0, {}, QStringLiteral("Папка"), QStringLiteral("CloseFold"),
                                                    QStringLiteral("CloseFold"));
    folder->setSubItems(5, QStringLiteral("0"));
    select(4, folder);
    answerName(QStringLiteral("Папка 2"));
    panels().RenamePrj(4);
    EXPECT_TRUE(onDisk(QStringLiteral("Стол/Папка 2")));
    EXPECT_TRUE(onDisk(QStringLiteral("Общий/Папка 2")));
    EXPECT_FALSE(onDisk(QStringLiteral("Общий/Папка")));
    EXPECT_EQ(folder->Text(), QStringLiteral("Папка 2"));

    // The twin cannot take the name (it is taken there): the message, and the panel is listed
    // again from the disk.
    TestEnv::makeDir(QStringLiteral("Общий/Папка 3"));
    // The first rename left "Папка 2" in both places. Now the main folder can become "Папка 3" but
    // its twin cannot, and the move already made is not taken back: the two end up under different
    // names.
    select(4, folder);
    answerName(QStringLiteral("Папка 3"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Часть папок не удалось переименовать"));
    panels().RenamePrj(4);
    EXPECT_TRUE(onDisk(QStringLiteral("Стол/Папка 3")));
    EXPECT_TRUE(onDisk(QStringLiteral("Общий/Папка 2")));
    // The listing selects the folder still under the old name.
    QStringList selected;
    // The rows are collected from the list again because the panel was listed anew; the folder
    // pointer from before is not used past this point.
    for (Forms::ListItem *it : lv(4)->ListItems())
        if (it->Selected())
            selected << it->Text() + u'/' + it->Icon();
    QStringList rows;
    for (Forms::ListItem *it : lv(4)->ListItems())
        rows << it->Text() + u'/' + it->Icon();
    // The full list of rows serves only as the failure message. The icon is part of the compared
    // text so that the row must be a folder as well as have the right name.
    EXPECT_EQ(selected, QStringList{QStringLiteral("Папка 2/CloseFold")}) << rows.join(u',').toStdString();
}

// Takes the other way into a rename, by editing the label in the list. No name dialog is scripted,
// since the typed text arrives with the signal.
TEST_F(PropsRename, AFolderRenamedInPlaceTakesItsRelativesAlong)
{
    lv(1)->setSelectedItem(alpha);
    int cancel = 0;
    // The two signals are raised by hand in the order an edit gives them. Each can refuse through
    // cancel, so it is checked after both: a non-zero value would mean that the edit was not let
    // in or the new name not accepted.
    emit lv(1)->BeforeLabelEdit(cancel);
    ASSERT_EQ(cancel, 0);
    QString typed = QStringLiteral("delta");
    emit lv(1)->AfterLabelEdit(cancel, typed);
    ASSERT_EQ(cancel, 0);
    ASSERT_TRUE(onDisk(QStringLiteral("Проекты/delta/sub")));
    EXPECT_EQ(links(QStringLiteral("Проекты/beta")),
              (QList<Relative>{{QStringLiteral("Альфа"), QStringLiteral("delta")},
                               {QStringLiteral("Саб"), QStringLiteral("delta\\sub")}}));
}

// Each file holds its own letter, so the content shows which file stands under a name after every
// step. The three answers used are 3 to keep the file and duplicate the name, 4 to cancel and 1 to
// replace.
TEST_F(PropsRename, ANameTakenByAnotherFileIsReplacedOrKeptAsADisplayNameAsTheUserSays)
{
    TestEnv::writeFile(QStringLiteral("Проекты/a.txt"), "a");
    TestEnv::writeFile(QStringLiteral("Проекты/b.txt"), "b");
    TestEnv::writeFile(QStringLiteral("Проекты/c.txt"), "c");
    Forms::ListItem *a = row(1, QStringLiteral("a"), QStringLiteral("txt"), QStringLiteral("txt"));
    Forms::ListItem *c = row(1, QStringLiteral("c"), QStringLiteral("txt"), QStringLiteral("txt"));
    // Дублировать имя: c keeps its file and shows the taken name.
    select(1, c);
    answerName(QStringLiteral("b"), QStringLiteral("txt"));
    // c.txt stays where it is and only its display name becomes "b". The disk name c and the shown
    // name b then differ, which is why the display name is looked up by "c".
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(3));
    panels().RenamePrj(1);
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("Проекты/c.txt"))), "c");
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("Проекты/b.txt"))), "b");
    EXPECT_EQ(displayName(QStringLiteral("Проекты"), QStringLiteral("c"), QStringLiteral("txt")), QStringLiteral("b"));
    // Cancel changes nothing; Заменить puts a in b's place.
    select(1, a);
    answerName(QStringLiteral("b"), QStringLiteral("txt"));
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(4));
    panels().RenamePrj(1);
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("Проекты/b.txt"))), "b");
    select(1, a);
    answerName(QStringLiteral("b"), QStringLiteral("txt"));
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(1));
    panels().RenamePrj(1);
    // After the replacement a.txt is gone and b.txt holds "a". c.txt, which only shows the name b,
    // must not be touched.
    EXPECT_FALSE(onDisk(QStringLiteral("Проекты/a.txt")));
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("Проекты/b.txt"))), "a");
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("Проекты/c.txt"))), "c");
}


namespace {

// Returns the first field of all records as text. The database is opened shared and read-only and
// closed before returning, so no handle is left on a file that a later step may move.
QStringList column(const QString &file, const QString &sql)
{
    Dao::Database db = Dao::DBEngine::OpenDatabase(file, false, true);
    Dao::Recordset rs = db.OpenRecordset(sql, Dao::dbOpenSnapshot);
    QStringList out;
    while (!rs.eof()) {
        const QVariant v = rs.field(0).Value();
        // Null gets a text of its own so that a test can tell it from an empty string.
        out << (v.isNull() ? QStringLiteral("<Null>") : v.toString());
        rs.MoveNext();
    }
    rs.Close();
    db.Close();
    // A query without ORDER BY promises no order. The lists the tests compare with must therefore
    // be written in sorted order.
    out.sort();
    return out;
}

// Runs the statements in the order given on one connection. It is closed at the end, before the
// shell works on the same file.
void execute(const QString &file, std::initializer_list<const char *> sql)
{
    Dao::Database db = Dao::DBEngine::OpenDatabase(file);
    for (const char *s : sql)
        db.Execute(QString::fromUtf8(s));
    db.Close();
}

} // namespace

class PropsRenameDatabases : public PropsRename {
protected:
    void SetUp() override
    {
        // The flag has to be set before the base set-up runs, since that is where the window is
        // prepared.
        m_installStartUp = true;
        PropsRename::SetUp();
        Perivo p;
        mail = p.GetDatabaseName();
        // The inserts below need the tables, so CorrectDB comes first for each database.
        p.CorrectDB(mail);
        cAddressbook &book = cAddressbook::instance();
        book.setAppPath(QString());
        book_ = book.GetDatabasename();
        book.CorrectDB(book_);
        // "a_c" and "abc": a wildcard in a key would take both.
        execute(mail, {R"(INSERT INTO Packs (Name, Deleted) VALUES ("Договоры", False))",
                       R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (1, 1, "Проекты\a_c", False))",
                       R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (2, 1, "Проекты\abc", False))",
                       R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (3, 1, "Проекты\alpha\sub", False))"});
        // Project keys begin with the name of the root folder, unlike the links in Relatives.dat,
        // which start below it. Renaming the root therefore changes every key here and none of
        // those links.
        execute(book_, {R"(INSERT INTO PersonalData (FullName) VALUES ("Борис"))",
                        R"(INSERT INTO Projects ([Owner ID], OwnerType, Project, InsArcPrj) VALUES (1, 0, "Проекты\a_c", False))",
                        R"(INSERT INTO Projects ([Owner ID], OwnerType, Project, InsArcPrj) VALUES (1, 0, "Проекты\abc", False))"});
        TestEnv::makeDir(QStringLiteral("Проекты/a_c"));
        TestEnv::makeDir(QStringLiteral("Проекты/abc"));
    }
    // Both helpers read through the paths kept in mail and book_, so a test that moves the
    // databases must refresh these members first.
    QStringList mailKeys() { return column(mail, QStringLiteral("Select Project From Projects")); }
    QStringList bookKeys() { return column(book_, QStringLiteral("Select Project From Projects")); }

    QString mail, book_;
};

TEST_F(PropsRenameDatabases, ProjectLinksFollowTheFolderByItsOwnKeyQuotedThroughTheLayer)
{
    Forms::ListItem *ac = row(1, QStringLiteral("a_c"), QStringLiteral("CloseFold"));
    select(1, ac);
    // The guillemets become apostrophes on disk; the key reaches the databases as it is.
    answerName(QStringLiteral("«a_d»"));
    panels().RenamePrj(1);
    ASSERT_TRUE(onDisk(QStringLiteral("Проекты/''a_d''")));
    // Each guillemet becomes two apostrophes. Pasted into a quoted SQL text, such a pair would
    // shrink to one, so finding both in the key shows that it was passed on unchanged. abc, which
    // a_c would match as a pattern, keeps its key.
    EXPECT_EQ(mailKeys(), (QStringList{"Проекты\\''a_d''", "Проекты\\abc", "Проекты\\alpha\\sub"}));
    EXPECT_EQ(bookKeys(), (QStringList{"Проекты\\''a_d''", "Проекты\\abc"}));
}

// The shell as its start-up wires it.
class PropsRenameStarted : public PropsRenameDatabases {
protected:
    void SetUp() override
    {
        m_installStartUp = true;
        PropsRenameDatabases::SetUp();
    }
};

// The running programs (Email, Sorvik) are told on the bus of the renamed project, by its two
// keys, once the links followed.
TEST_F(PropsRenameStarted, TheRenameIsAnnouncedOnTheBusForTheRunningPrograms)
{
    SessionBus bus;
    // The test needs a private bus; where none can be started it is skipped and does not count as
    // failed.
    if (!bus.start())
        GTEST_SKIP() << "no dbus-daemon";
    // The address is set before the watcher listens and before the rename sends, so both ends meet
    // on the same bus.
    mmDialog::setBusAddress(bus.address());
    FolderMoveWatcher watcher;
    ASSERT_TRUE(watcher.listen());
    QSignalSpy told(&watcher, &FolderMoveWatcher::moved);
    Forms::ListItem *ac = row(1, QStringLiteral("a_c"), QStringLiteral("CloseFold"));
    select(1, ac);
    answerName(QStringLiteral("a_d"));
    panels().RenamePrj(1);
    // The signal may already have come while RenamePrj ran. wait() looks only for a further one,
    // so it is called just when nothing was recorded; otherwise it would sit out the 15 seconds.
    const bool heard = !told.isEmpty() || told.wait(15000);
    // The address is reset before the checks below, because a failed ASSERT leaves the function at
    // once and would carry the address into later tests.
    mmDialog::setBusAddress({});
    ASSERT_TRUE(heard);
    ASSERT_TRUE(onDisk(QStringLiteral("Проекты/a_d")));
    EXPECT_EQ(told.first(), (QList<QVariant>{QStringLiteral("Проекты\\a_c"), QStringLiteral("Проекты\\a_d"), false, false}));
    EXPECT_TRUE(mailKeys().contains(QStringLiteral("Проекты\\a_d")));
}

TEST_F(PropsRenameDatabases, TheProjectsRootMovesWithItsDatabasesAndTheSettingsFollowOnlyOnSuccess)
{
    // The panel goes one level above the projects root, so that the root itself can be a row and
    // be renamed.
    place(1, QString());
    lv(1)->ListItems().Clear();
    Forms::ListItem *root = row(1, QStringLiteral("Проекты"), QStringLiteral("Prj"));
    select(1, root);
    // The keys are noted before the failing attempt, to be compared after it.
    const QStringList keys = mailKeys();

    answerName(tooLong());
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("RenamePrj"));
    panels().RenamePrj(1);
    EXPECT_EQ(cPath().ProjectsRoot(), prj);
    EXPECT_EQ(mailKeys(), keys);

    answerName(QStringLiteral("Работы"));
    panels().RenamePrj(1);
    const QString moved = win(QStringLiteral("Работы"));
    EXPECT_FALSE(onDisk(QStringLiteral("Проекты")));
    // The databases lie inside the renamed root, so the old paths no longer lead anywhere. Asking
    // both libraries again also shows that they find their files through the new root.
    mail = Perivo().GetDatabaseName();
    book_ = cAddressbook::instance().GetDatabasename();
    EXPECT_EQ(mail, moved + QStringLiteral("\\Email.mdb"));
    ASSERT_TRUE(onDisk(QStringLiteral("Работы/Email.mdb")));
    ASSERT_TRUE(onDisk(QStringLiteral("Работы/AddressBook.mdb")));
    EXPECT_EQ(cPath().ProjectsRoot(), moved);
    EXPECT_EQ(m_form->state().prj, moved);
    // Only the first component of each key changes: Проекты\alpha\sub becomes Работы\alpha\sub.
    // All the keys are listed, so one left behind would be noticed.
    EXPECT_EQ(mailKeys(), (QStringList{"Работы\\a_c", "Работы\\abc", "Работы\\alpha\\sub"}));
    EXPECT_EQ(bookKeys(), (QStringList{"Работы\\a_c", "Работы\\abc"}));
    // Links between projects are kept relative to the root: they stay as they are.
    EXPECT_EQ(links(QStringLiteral("Работы/beta")).value(0).Path, QStringLiteral("alpha"));
}

TEST_F(PropsRenameDatabases, APackIsRenamedByItsNumberWithItsTextsAsValues)
{
    place(1, QStringLiteral("Проекты/alpha"));
    lv(1)->ListItems().Clear();
    Forms::ListItem *pack = row(1, QStringLiteral("Договоры"), QStringLiteral("Pack"));
    // The Tag is the pack's number in the database. The rename goes by this number and not by the
    // name shown.
    pack->setTag(1);
    select(1, pack);
    // Packs have a dialog of their own, where result 1 accepts and -1 cancels. The name mixes an
    // apostrophe, double quotes, an underscore and an asterisk, which would break or widen a
    // statement built from plain text.
    TestEnv::boxes().answerDialog(QStringLiteral("InputNameAndComments"),
                                  {{QStringLiteral("result"), 1},
                                   {QStringLiteral("name"), QStringLiteral("O'Brien_1 \"*\"")},
                                   {QStringLiteral("comments"), QString()}});
    panels().RenamePrj(1);
    EXPECT_EQ(column(mail, QStringLiteral("Select Name From Packs")), (QStringList{"O'Brien_1 \"*\""}));
    // The comment was answered as an empty text but is stored as Null.
    EXPECT_EQ(column(mail, QStringLiteral("Select Comments From Packs")), (QStringList{"<Null>"}));
    EXPECT_EQ(pack->Text(), QStringLiteral("O'Brien_1 \"*\""));

    // Cancel changes nothing; a pack that is gone is reported.
    TestEnv::boxes().answerDialog(QStringLiteral("InputNameAndComments"), {{QStringLiteral("result"), -1}});
    panels().RenamePrj(1);
    EXPECT_EQ(column(mail, QStringLiteral("Select Name From Packs")), (QStringList{"O'Brien_1 \"*\""}));
    // Only pack 1 was inserted, so number 7 finds no record and the message must name the number
    // it looked for.
    pack->setTag(7);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Пачка №7 не найдена"));
    panels().RenamePrj(1);
}


TEST_F(PropsRenameDatabases, APackTakesItsNewNameOrLeavesTheProjectItWasMovedOutOf)
{
    // The fixture ties pack 1 only to a_c. This record ties it to alpha as well, the project the
    // panel shows, so that there is a membership to lose later.
    execute(mail, {R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (1, 1, "Проекты\alpha", False))"});
    place(1, QStringLiteral("Проекты/alpha"));
    m_form->state().DirPath = win(QStringLiteral("Проекты/alpha"));
    lv(1)->ListItems().Clear();
    Forms::ListItem *pack = row(1, QStringLiteral("Договоры"), QStringLiteral("Pack"));
    pack->setTag(1);
    select(1, pack);
    TestEnv::boxes().answerDialog(QStringLiteral("frmPackProp"), {{QStringLiteral("txtName"), QStringLiteral("Договоры 2")}});
    panels().mnuPopProp_Click();
    EXPECT_EQ(pack->Text(), QStringLiteral("Договоры 2"));
    EXPECT_EQ(column(mail, QStringLiteral("Select Name From Packs")), (QStringList{"Договоры 2"}));

    // The answer replaces the pack's project list with beta alone. alpha is no longer in it, so
    // the row has to leave the panel that shows alpha; the pack pointer is not used after this.
    QVariantList projects{QVariantMap{{QStringLiteral("Project"), QStringLiteral("Проекты\\beta")},
                                      {QStringLiteral("InsArcPrj"), false}}};
    TestEnv::boxes().answerDialog(QStringLiteral("frmPackProp"), {{QStringLiteral("LvwPrj"), projects}});
    panels().mnuPopProp_Click();
    EXPECT_EQ(lv(1)->ListItems().Count(), 0);
}

