/*
 * Runs packing and extraction end to end on files in the test home, mostly with real archivers.
 * ArchiveWork stands in for the main window: it holds the panels' lists and folders, the archiver
 * table, and a log of relisted panels and written records. ArcPacker reads the selection from it
 * and makes an archive, which PanelArchives then lists into a panel and extracts from into that
 * panel's scratch folder. Message boxes and the name window take their answers from a queue, so a
 * test has to queue them before the call that opens them.
 */
#include "ArchiveWork.h"

#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnv.h"
#include "Quenta/cQuenta.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Core/VbError.h"
#include "Tovrel/archives/ArchiverCommand.h"
#include "Tovrel/archives/windows/FormsArcViews.h"
#include "Platform/Forms/TreeView.h"
#include "Platform/Process/Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Kept without ".txt" because a list row holds the name and the extension in separate columns.
const QString kReport = QStringLiteral("Отчёт за год");

// A source folder: a file with blanks and Cyrillic in its name, a folder with a sub-folder and
// an empty sub-folder.
void makeSource()
{
    TestEnv::writeFile(QStringLiteral("src/Отчёт за год.txt"), "report");
    TestEnv::writeFile(QStringLiteral("src/data/a.txt"), "alpha");
    TestEnv::writeFile(QStringLiteral("src/data/sub/b.txt"), "beta");
    TestEnv::makeDir(QStringLiteral("src/data/empty"));
    TestEnv::writeFile(QStringLiteral("src/left out.txt"), "not selected");
    // A name with a leading dash looks like a switch on a command line, so it shows whether the
    // archiver still takes it as a file.
    TestEnv::writeFile(QStringLiteral("src/-d.txt"), "dash");
}

// Sets up panel 1 as the source and panel 4 as the destination. Rows are selected unless the last
// argument is false, so "left out" is on disk and in the list but must not reach the archive.
void selectSource(ArchiveWork &w)
{
    w.folder[1] = ArchiveWork::win(QStringLiteral("src"));
    w.folder[4] = ArchiveWork::win(QStringLiteral("out"));
    TestEnv::makeDir(QStringLiteral("out"));
    w.addItem(1, QStringLiteral(".."), QStringLiteral("DirUp"), {});
    w.addItem(1, QStringLiteral("data"), QStringLiteral("CloseFold"), {});
    w.addItem(1, kReport, QStringLiteral("Any_File"), QStringLiteral("txt"));
    w.addItem(1, QStringLiteral("left out"), QStringLiteral("Any_File"), QStringLiteral("txt"), false);
    w.addItem(1, QStringLiteral("-d"), QStringLiteral("Any_File"), QStringLiteral("txt"));
}

// Queues an accepted name window. Boxes left out of the answer, such as self-extracting, count as
// not ticked.
void answerName(const QString &name)
{
    TestEnv::boxes().answerDialog(QStringLiteral("frmInputNameAndFlags"),
                                  {{QStringLiteral("OKFlag"), true}, {QStringLiteral("name"), name}});
}

QString native(const QString &relative)
{
    return QDir(TestEnv::home()).filePath(relative);
}

QStringList membersIn(ArchiveWork &w, int panel)
{
    QStringList out;
    for (Forms::ListItem *item : w.list[panel]->ListItems())
        out << item->Text() + u'|' + item->SubItems(1);
    return out;
}

// Compares the name column only and returns the first match, so a folder and a file with the same
// base name are not told apart. Gives null when no row matches.
Forms::ListItem *itemNamed(ArchiveWork &w, int panel, const QString &text)
{
    for (Forms::ListItem *item : w.list[panel]->ListItems())
        if (item->Text() == text)
            return item;
    return nullptr;
}

} // namespace

// The parameter is the archiver kind, which is also the record number in the archiver table.
class PackAndList : public ::testing::TestWithParam<int> {};

// Packs the selection with the real archiver, lists the archive back into the real list of
// the other panel and extracts a member with its folders.
TEST_P(PackAndList, SelectionPackedListedAndExtracted)
{
    const int kind = GetParam();
    makeSource();
    ArchiveWork w;
    selectSource(w);
    if (kind == 3)
        w.table.record(3).UnpackKeysFullPath = QStringLiteral("-x");
    ArcPacker packer(w.table, w);
    answerName(QStringLiteral("Новый: архив"));
    // The second argument picks the destination: false packs into the other panel's folder, here
    // panel 4, and true packs into the folder of the source panel.
    ASSERT_TRUE(packer.Arc(kind, false));

    const QString ext = ArchiverTable::extensionOfKind(kind);
    // ":" is not allowed in a Windows name: the disk name has a blank, the display name stays.
    const QString diskName = QStringLiteral("Новый  архив.") + ext;
    EXPECT_TRUE(QFileInfo::exists(native(QStringLiteral("out/") + diskName)));
    ASSERT_EQ(w.appended.size(), 1);
    // A record reads folder, disk name, display name. The colon turns into a blank next to the
    // blank already typed, which is why the disk name has two blanks in a row while the display
    // name keeps the colon.
    EXPECT_EQ(w.appended.first(), w.folder[4] + u'|' + diskName + u'|' + QStringLiteral("Новый: архив.") + ext);
    EXPECT_EQ(w.relisted, QList<int>{4});
    // Each wait begun during packing has to be ended again, on failure paths as well, so the depth
    // returns to zero.
    EXPECT_EQ(w.waitDepth, 0);
    for (Forms::ListItem *item : w.list[1]->ListItems())
        EXPECT_FALSE(item->Selected());

    PanelArchives panels(w.table, w);
    panels.setPanelList(4, w.list[4].get());
    ASSERT_TRUE(panels.OpenArchiveFile(4, w.folder[4] + u'\\' + diskName, diskName));
    // -1 marks a panel that shows an archive; 0 is the value for an ordinary folder.
    EXPECT_EQ(panels.GetArcFlag(4), -1);
    const QStringList root = membersIn(w, 4);
    EXPECT_TRUE(root.contains(QStringLiteral("data|"))) << root.join(u',').toStdString();
    EXPECT_FALSE(root.contains(QStringLiteral("left out|txt")));
    EXPECT_TRUE(root.contains(QStringLiteral("-d|txt"))) << root.join(u',').toStdString();
    // Every kind keeps the Cyrillic name (the Linux archivers store UTF-8 and mark it).
    EXPECT_TRUE(root.contains(kReport + QStringLiteral("|txt"))) << root.join(u',').toStdString();

    // Into data\sub and extract b.txt with its folders.
    QString sub = QStringLiteral("data\\sub");
    // Changing the folder fills the list again, so the row is looked up only after this call.
    panels.arcFO(4).CurrentDir(sub);
    Forms::ListItem *b = itemNamed(w, 4, QStringLiteral("b"));
    ASSERT_NE(b, nullptr) << membersIn(w, 4).join(u',').toStdString();
    w.list[4]->setSelectedItem(b);
    QString extracted;
    ASSERT_TRUE(panels.DeArcSelItem(4, &extracted));
    // The member's folders are rebuilt under the scratch folder, so data\sub\b.txt ends up two
    // levels down.
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(panels.scratchFolder(4)) + QStringLiteral("/data/sub/b.txt")), QByteArray("beta"));
    // For kind 3 the file on disk is checked above, but the reported path is not compared.
    if (kind != 3) {
        EXPECT_EQ(extracted, panels.scratchFolder(4) + QStringLiteral("\\data\\sub\\b.txt"));
    }
}

// Kind 1 is not run here. The extension becomes the last part of the test name, so the kinds can
// be told apart and filtered, for example by "zip".
INSTANTIATE_TEST_SUITE_P(Archivers, PackAndList, ::testing::Values(0, 2, 3),
                         [](const auto &info) { return ArchiverTable::extensionOfKind(info.param).toStdString(); });

TEST(Packing, NameTakenGetsLeadingUnderscoresAndOneFileOffersItsName)
{
    makeSource();
    // Both the plain name and the name with one underscore are taken. The packer adds underscores
    // until a name is free, so the result starts with two.
    TestEnv::writeFile(QStringLiteral("src/Отчёт за год.zip"), "old");
    TestEnv::writeFile(QStringLiteral("src/_Отчёт за год.zip"), "old");
    ArchiveWork w;
    w.folder[1] = ArchiveWork::win(QStringLiteral("src"));
    w.addItem(1, kReport, QStringLiteral("Any_File"), QStringLiteral("txt"));
    ArcPacker packer(w.table, w);
    answerName(kReport);
    ASSERT_TRUE(packer.Arc(0, true));
    const auto &shown = TestEnv::boxes().shown();
    ASSERT_FALSE(shown.empty());
    // A single selected file offers its own name without the extension.
    EXPECT_EQ(shown.back().arguments.value(QStringLiteral("name")).toString(), kReport);
    EXPECT_EQ(shown.back().arguments.value(QStringLiteral("caption")).toString(), QStringLiteral("Создание zip - архива"));
    // The delete-sources box is offered with 4, the value that the name window shows as disabled.
    EXPECT_EQ(shown.back().arguments.value(QStringLiteral("deleteSources")).toInt(), 4);
    EXPECT_EQ(packer.lastArchive(), w.folder[1] + QStringLiteral("\\__Отчёт за год.zip"));
    // The older archive must keep its content, which proves that the new one went to another file.
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("src/Отчёт за год.zip"))), QByteArray("old"));
    // A display-name record shows the new file under the typed name.
    ASSERT_EQ(w.appended.size(), 1);
    EXPECT_EQ(w.appended.first(), w.folder[1] + QStringLiteral("|__Отчёт за год.zip|Отчёт за год.zip"));
    // After relisting, the new archive is the selected row, and it shows the typed name rather
    // than the one with underscores.
    Forms::ListItem *sel = w.list[1]->SelectedItem();
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->Text() + u'.' + sel->SubItems(1), QStringLiteral("Отчёт за год.zip"));
}

TEST(Packing, FailedArchiverRunIsReportedAndNothingIsRelisted)
{
    makeSource();
    ArchiveWork w;
    selectSource(w);
    // An unknown switch makes the real zip exit with an error, so the failure comes from the run
    // itself and not from a check before it.
    w.table.record(0).PackKeys = QStringLiteral("--no-such-switch");
    ArcPacker packer(w.table, w);
    answerName(QStringLiteral("x"));
    TestEnv::boxes().answerMsg(1, QStringLiteral("При создании архива произошла ошибка"));
    EXPECT_FALSE(packer.Arc(0, false));
    EXPECT_TRUE(w.relisted.isEmpty());
    // The display-name record and the relisting come after a successful run, so neither may be
    // seen here.
    EXPECT_TRUE(w.appended.isEmpty());
    EXPECT_EQ(w.waitDepth, 0);
}

TEST(Packing, MissingProgramOtherPanelAndHiddenRightPanel)
{
    makeSource();
    ArchiveWork w;
    selectSource(w);
    ArcPacker packer(w.table, w);
    // The packer was built before this change and still sees it, because the record is read when
    // Arc is called. The path is filled in but no such file exists, which gives a different box
    // from the empty path tried next.
    w.table.record(1).PackPath = ArchiveWork::win(QStringLiteral("app/rar.exe"));
    TestEnv::boxes().answerMsg(1, QStringLiteral("необходимый для упаковки архива"));
    EXPECT_FALSE(packer.Arc(1, true));
    // No RAR packer installed: the box of a missing packer, nothing started.
    w.table.record(1).PackPath.clear();
    // The recording runner only notes start requests, so an empty list proves that no program was
    // launched. The former runner is kept to be put back.
    auto previous = Proc::setRunner(std::make_unique<Proc::RecordingRunner>());
    TestEnv::boxes().answerMsg(1, QStringLiteral("Программа rar, необходимая для создания архива, не найдена ни в папке ") + w.program
                                      + QStringLiteral(", ни в папках поиска программ (PATH). "
                                                       "Создание архива в формате RAR невозможно!"));
    EXPECT_FALSE(packer.Arc(1, true));
    EXPECT_EQ(TestEnv::boxes().shown().back().style, Boxes::vbCritical);
    // Putting the former runner back hands over the recording one, and holding it here keeps its
    // requests alive for the next check.
    auto recording = Proc::setRunner(std::move(previous));
    EXPECT_TRUE(static_cast<Proc::RecordingRunner *>(recording.get())->requests.empty());
    // Only the source panel changes here; packing from panel 2 is refused with a box of its own.
    w.current = 2;
    TestEnv::boxes().answerMsg(1, QStringLiteral("Создание архива из файлов в панели №2 не реализовано!"));
    EXPECT_FALSE(packer.Arc(0, true));
    // Alt from the view window while the right panel is hidden: nothing, no box.
    w.current = 1;
    w.rightShown = false;
    EXPECT_FALSE(packer.Arc(0, false));
    // Cancelled name window: nothing is made.
    w.rightShown = true;
    TestEnv::boxes().answerDialog(QStringLiteral("frmInputNameAndFlags"), {{QStringLiteral("OKFlag"), false}});
    EXPECT_FALSE(packer.Arc(0, true));
    // None of the refused or cancelled calls may leave a file in the destination.
    EXPECT_TRUE(QDir(native(QStringLiteral("out"))).isEmpty());
    EXPECT_EQ(w.waitDepth, 0);
}

// A packer that only a search over hidden files finds, with no packer of the kind in the
// program folder either: the second check names what is missing, and nothing runs.
TEST(Packing, AHiddenPackerWithoutOneInTheProgramFolderIsReported)
{
    makeSource();
    ArchiveWork w;
    selectSource(w);
    // On Unix a leading dot hides a file, so an ordinary directory search passes over this one.
    const QString hidden = TestEnv::writeFile(QStringLiteral("bin/.packer"), "#!/bin/sh\nexit 0\n");
    // Without the execute bit the script could not be started as a program.
    QFile::setPermissions(hidden, QFile::permissions(hidden) | QFileDevice::ExeOwner);
    w.table.record(0).PackPath = WinPath::fromNative(hidden);
    ArcPacker packer(w.table, w);
    TestEnv::boxes().answerMsg(1, QStringLiteral("В папке ") + w.program +
                                      QStringLiteral(" отсутствует файл zip, необходимый для создания архива. "
                                                     "Создание архива в формате ZIP невозможно!"));
    EXPECT_FALSE(packer.Arc(0, true));
    // The queue is empty only if the expected box was really shown, since showing it uses up the
    // answer.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(TestEnv::boxes().shown().back().style, Boxes::vbCritical);
    EXPECT_TRUE(w.relisted.isEmpty());
    // With the kind's packer in the program folder the hidden one still makes the archive.
    const QString zip = TestEnv::writeFile(QStringLiteral("app/zip"), "#!/bin/sh\nexit 1\n");
    // This zip exits with 1, so packing would fail if it were run. It only has to exist to satisfy
    // the check of the program folder.
    QFile::setPermissions(zip, QFile::permissions(zip) | QFileDevice::ExeOwner);
    // The path has to match what Arc derives from the name typed below, because the script ignores
    // its arguments and writes exactly this file.
    const QString made = native(QStringLiteral("src/Отчёт.zip"));
    QFile::remove(hidden);
    TestEnv::writeFile(QStringLiteral("bin/.packer"), QStringLiteral("#!/bin/sh\necho made > \"%1\"\n").arg(made).toUtf8());
    // The script was removed and written anew, so it needs its execute bit again.
    QFile::setPermissions(hidden, QFile::permissions(hidden) | QFileDevice::ExeOwner);
    for (Forms::ListItem *item : w.list[1]->ListItems())
        item->setSelected(item->Text() == kReport);
    answerName(QStringLiteral("Отчёт"));
    EXPECT_TRUE(packer.Arc(0, true));
    EXPECT_TRUE(QFileInfo::exists(made));
}

// The archive is made but its display-name record cannot be written: the failure is reported
// and the panel is listed again with the new archive all the same.
TEST(Packing, AFailingStepAfterThePackingIsReportedAndTheRestRuns)
{
    makeSource();
    ArchiveWork w;
    w.folder[1] = ArchiveWork::win(QStringLiteral("src"));
    w.addItem(1, kReport, QStringLiteral("Any_File"), QStringLiteral("txt"));
    // Makes writing the record fail. The typed "a:b" differs from its disk name, so a record is
    // needed in the first place.
    w.failRecords = true;
    ArcPacker packer(w.table, w);
    answerName(QStringLiteral("a:b"));
    TestEnv::boxes().answerMsg(1, QStringLiteral("Ошибка в модуле Arc"));
    // The result is still true, because the archive itself was made.
    EXPECT_TRUE(packer.Arc(0, true));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    // Source and destination are the same panel here, so panel 1 alone is listed again.
    EXPECT_EQ(w.relisted, QList<int>{1});
    EXPECT_EQ(w.waitDepth, 0);
}

TEST(Extracting, WithAndWithoutFoldersFromTheRealArchiver)
{
    makeSource();
    ArchiveWork w;
    const QString archive = native(QStringLiteral("m.zip"));
    ASSERT_TRUE(ArchiveWork::pythonZip(archive, {QStringLiteral("dir one/Отчёт за год.txt"), QStringLiteral("top")}));
    const QString win = WinPath::fromNative(archive);
    TestEnv::makeDir(QStringLiteral("flat"));
    TestEnv::makeDir(QStringLiteral("tree"));
    // With false the member's folder is dropped: "dir one\Отчёт за год.txt" lands directly in
    // flat.
    ArchiverCommand flat = ArchiverCommand::extract(w.table.record(0), false, win, {QStringLiteral("dir one\\Отчёт за год.txt")},
                                                    ArchiveWork::win(QStringLiteral("flat")), 4);
    ASSERT_TRUE(flat.run());
    EXPECT_TRUE(QFileInfo::exists(native(QStringLiteral("flat/Отчёт за год.txt"))));
    // An empty member list extracts the whole archive, and true keeps the folders, so both "dir
    // one" and "top" appear under tree.
    ArchiverCommand tree = ArchiverCommand::extract(w.table.record(0), true, win, {}, ArchiveWork::win(QStringLiteral("tree")), 4);
    ASSERT_TRUE(tree.run());
    EXPECT_TRUE(QFileInfo::exists(native(QStringLiteral("tree/dir one/Отчёт за год.txt"))));
    EXPECT_TRUE(QFileInfo::exists(native(QStringLiteral("tree/top"))));

    // A member at the root without extension: its path is the bare name.
    PanelArchives panels(w.table, w);
    panels.setPanelList(1, w.list[1].get());
    ASSERT_TRUE(panels.OpenArchiveFile(1, win, QStringLiteral("m.zip")));
    Forms::ListItem *top = itemNamed(w, 1, QStringLiteral("top"));
    ASSERT_NE(top, nullptr);
    w.list[1]->setSelectedItem(top);
    EXPECT_EQ(panels.SelectedMemberPath(1), QStringLiteral("top"));
    QString extracted;
    ASSERT_TRUE(panels.DeArcSelItem(1, &extracted));
    // pythonZip fills a member with text made from its name, so the content shows that the right
    // member came out.
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(extracted)), QByteArray("member top"));
    // A member the archive does not hold is a failed run, not a success.
    top->setText(QStringLiteral("missing"));
    // The member path is built from the row's text, so renaming the row is enough to ask the
    // archiver for a member that does not exist.
    EXPECT_FALSE(panels.DeArcSelItem(1));
    EXPECT_EQ(w.waitDepth, 0);
    // Leaving through the history empties the object and removes the panel's own scratch
    // folder; Temp and what others keep there stay.
    const QString scratch = WinPath::toNative(panels.scratchFolder(1));
    // Placed directly in Temp, beside the panel's scratch folder, to show that leaving the archive
    // clears only the latter.
    const QString other = WinPath::toNative(PanelArchives::tempFolder()) + QStringLiteral("/other.txt");
    QFile kept(other);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    panels.LeaveArchive(1, true);
    EXPECT_EQ(panels.GetArcFlag(1), 0);
    EXPECT_FALSE(QFileInfo::exists(scratch));
    EXPECT_TRUE(QFileInfo::exists(other));
    // Panel 5 does not exist, and asking for it throws instead of returning 0.
    EXPECT_THROW(panels.GetArcFlag(5), Vb::VbError);
    // A file that is no archive leaves the panel out of archive mode.
    const QString bad = TestEnv::writeFile(QStringLiteral("bad.zip"), "not an archive at all");
    // Opening can put up two boxes in a row, so two answers are queued in that order.
    TestEnv::boxes().answerMsg(1, QStringLiteral("Формат архива не соответствует")).answerMsg(1, QStringLiteral("Формат архива"));
    EXPECT_FALSE(panels.OpenArchiveFile(1, WinPath::fromNative(bad), QStringLiteral("bad.zip")));
    // The flag was 0 before the failed opening and has to stay so, or the panel would act as if it
    // showed an archive.
    EXPECT_EQ(panels.GetArcFlag(1), 0);
}

TEST(Extracting, HostileMemberNamesNeverLeaveTemp)
{
    ArchiveWork w;
    const QString archive = native(QStringLiteral("evil.zip"));
    ASSERT_TRUE(ArchiveWork::pythonZip(archive, {QStringLiteral("../../escaped.txt"), QStringLiteral("ok.txt")}));
    PanelArchives panels(w.table, w);
    panels.setPanelList(1, w.list[1].get());
    ASSERT_TRUE(panels.OpenArchiveFile(1, WinPath::fromNative(archive), QStringLiteral("evil.zip")));

    // Whatever folder the reader makes of "..", a member path through it is refused.
    panels.arcFO(1).setAPath(QStringLiteral("..\\.."));
    // The row is added by hand, as the reader may not list such a member under this folder.
    // Together with the folder set above, its path becomes "..\..\escaped.txt".
    w.addItem(1, QStringLiteral("escaped"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    // Rows count from 1, so the item at Count is the one just added.
    w.list[1]->setSelectedItem(w.list[1]->ListItems().Item(w.list[1]->ListItems().Count()));
    EXPECT_FALSE(panels.DeArcSelItem(1));
    // The two places checked are the test home and the app folder in it, where climbing out of a
    // scratch folder could put the file.
    EXPECT_FALSE(QFileInfo::exists(native(QStringLiteral("escaped.txt"))));
    EXPECT_FALSE(QFileInfo::exists(native(QStringLiteral("app/escaped.txt"))));

    // A cabinet is extracted whole, its members checked first.
    TestEnv::writeFile(QStringLiteral("cab/ok.txt"), "ok");
    ArchiverCommand make = ArchiverCommand::pack(w.table.record(3), false, ArchiveWork::win(QStringLiteral("c.cab")),
                                                 {QStringLiteral("ok.txt")}, ArchiveWork::win(QStringLiteral("cab")), 1);
    ASSERT_TRUE(make.run());
    // The record needs this switch before the extraction, as in the parameterised test above.
    w.table.record(3).UnpackKeysFullPath = QStringLiteral("-x");
    ASSERT_TRUE(panels.OpenArchiveFile(1, ArchiveWork::win(QStringLiteral("c.cab")), QStringLiteral("c.cab")));
    w.list[1]->setSelectedItem(itemNamed(w, 1, QStringLiteral("ok")));
    ASSERT_TRUE(panels.DeArcSelItem(1));
    EXPECT_TRUE(QFileInfo::exists(WinPath::toNative(panels.scratchFolder(1)) + QStringLiteral("/ok.txt")));
}

TEST(Extracting, LinkMembersNeverLeadOutOfTemp)
{
    ArchiveWork w;
    // A link to a folder outside, and a member stored through that link.
    TestEnv::writeFile(QStringLiteral("outside/evil.txt"), "evil");
    TestEnv::makeDir(QStringLiteral("linksrc"));
    // The link is called "link" and points to the folder outside, so "link/evil.txt" can be
    // reached through it when zip collects its files.
    ASSERT_TRUE(QFile::link(native(QStringLiteral("outside")), native(QStringLiteral("linksrc/link"))));
    QProcess zip;
    zip.setWorkingDirectory(native(QStringLiteral("linksrc")));
    // With --symlinks zip stores the link itself instead of what it points to. The archive then
    // holds "link" as a link and "link/evil.txt" as a file below the same name.
    zip.start(QStringLiteral("zip"), {QStringLiteral("--symlinks"), native(QStringLiteral("links.zip")), QStringLiteral("link"),
                                      QStringLiteral("link/evil.txt")});
    ASSERT_TRUE(zip.waitForFinished(60000));
    ASSERT_EQ(zip.exitCode(), 0);
    // With the original gone, a file found there later can only have been written by the
    // extraction.
    ASSERT_TRUE(QFile::remove(native(QStringLiteral("outside/evil.txt"))));

    PanelArchives panels(w.table, w);
    panels.setPanelList(1, w.list[1].get());
    ASSERT_TRUE(panels.OpenArchiveFile(1, ArchiveWork::win(QStringLiteral("links.zip")), QStringLiteral("links.zip")));
    Forms::ListItem *link = nullptr;
    // Two rows are called "link": the folder implied by "link/evil.txt" and the link entry itself.
    // The second is listed as a file without extension, and its type text tells them apart.
    for (Forms::ListItem *item : w.list[1]->ListItems())
        if (item->Text() == QLatin1String("link") && item->SubItems(1) == QStringLiteral(" ?файл без расширения"))
            link = item;
    ASSERT_NE(link, nullptr) << membersIn(w, 1).join(u',').toStdString();
    w.list[1]->setSelectedItem(link);
    // Extracting the link entry counts as a failure and must leave no link behind, or the next
    // member would be written through it.
    EXPECT_FALSE(panels.DeArcSelItem(1));
    EXPECT_FALSE(QFileInfo(WinPath::toNative(panels.scratchFolder(1)) + QStringLiteral("/link")).isSymLink());

    panels.arcFO(1).CurrentDir(QStringLiteral("link"));
    w.list[1]->setSelectedItem(itemNamed(w, 1, QStringLiteral("evil")));
    QString extracted;
    // The member itself is a plain file, so it is extracted, with "link" made as a real folder
    // inside the scratch folder.
    EXPECT_TRUE(panels.DeArcSelItem(1, &extracted));
    EXPECT_FALSE(QFileInfo::exists(native(QStringLiteral("outside/evil.txt"))));
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(panels.scratchFolder(1)) + QStringLiteral("/link/evil.txt")), QByteArray("evil"));
    EXPECT_EQ(extracted, panels.scratchFolder(1) + QStringLiteral("\\link\\evil.txt"));
    // Hidden entries are included, so leftovers of the refused link would show up here too.
    EXPECT_EQ(QDir(WinPath::toNative(panels.scratchFolder(1))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("link")});
}

// An installed program folder that cannot be written takes no scratch work: a merged packing
// stages and an extraction unpacks in the settings folder's Temp.
TEST(Packing, AProgramFolderThatCannotBeWrittenStillPacksAndExtracts)
{
    makeSource();
    TestEnv::writeFile(QStringLiteral("alt/from alt.txt"), "alt file");
    ArchiveWork w;
    // Declared after w, so it is destroyed before w when the test ends.
    SmallDisk disk(WinPath::toNative(w.program), 64);
    // Not every machine can provide such a disk; the test is then skipped instead of failing.
    if (!disk.available())
        GTEST_SKIP() << "no small file system here";
    ASSERT_TRUE(disk.fill());
    w.folder[1] = ArchiveWork::win(QStringLiteral("src"));
    w.folder[4] = ArchiveWork::win(QStringLiteral("out"));
    TestEnv::makeDir(QStringLiteral("out"));
    w.altFolders[1] = {ArchiveWork::win(QStringLiteral("alt"))};
    w.addItem(1, kReport, QStringLiteral("Any_File"), QStringLiteral("txt"));
    Forms::ListItem *fromAlt = w.addItem(1, QStringLiteral("from alt"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    // Column 5 tells which of the panel's alternative folders a row comes from, counting from 1.
    // Here "1" means alt, the only one.
    fromAlt->setSubItems(5, QStringLiteral("1"));
    ArcPacker packer(w.table, w);
    answerName(QStringLiteral("merged"));
    ASSERT_TRUE(packer.Arc(0, true));
    // GetIniPath gives the settings folder, so this proves that Temp has moved away from the
    // program folder.
    EXPECT_TRUE(WinPath::isAtOrUnder(PanelArchives::tempFolder(), cQuenta::instance().GetIniPath()));
    // The staging folder Copy has to be gone once the archive is made.
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(PanelArchives::tempFolder()) + QStringLiteral("/Copy")));

    PanelArchives panels(w.table, w);
    panels.setPanelList(4, w.list[4].get());
    ASSERT_TRUE(panels.OpenArchiveFile(4, packer.lastArchive(), QStringLiteral("merged.zip")));
    ASSERT_TRUE(membersIn(w, 4).contains(QStringLiteral("from alt|txt"))) << membersIn(w, 4).join(u',').toStdString();
    w.list[4]->setSelectedItem(itemNamed(w, 4, QStringLiteral("from alt")));
    QString extracted;
    ASSERT_TRUE(panels.DeArcSelItem(4, &extracted));
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(extracted)), QByteArray("alt file"));
    EXPECT_TRUE(WinPath::isAtOrUnder(extracted, PanelArchives::tempFolder()));
}

TEST(Packing, MergedPanelCopiesEveryPlaceIntoStagingFirst)
{
    makeSource();
    TestEnv::writeFile(QStringLiteral("alt/data/c.txt"), "gamma");
    TestEnv::writeFile(QStringLiteral("alt/from alt.txt"), "alt file");
    ArchiveWork w;
    w.folder[1] = ArchiveWork::win(QStringLiteral("src"));
    // The first folder does not exist and is passed over, but it still counts in the numbering, so
    // rows from alt carry "2".
    w.altFolders[1] = {ArchiveWork::win(QStringLiteral("missing")), ArchiveWork::win(QStringLiteral("alt"))};
    w.addItem(1, QStringLiteral("data"), QStringLiteral("CloseFold"), {});
    Forms::ListItem *fromAlt = w.addItem(1, QStringLiteral("from alt"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    fromAlt->setSubItems(5, QStringLiteral("2"));
    ArcPacker packer(w.table, w);
    answerName(QStringLiteral("merged"));
    // The second copy of "data" merges into the first in the staging folder.
    TestEnv::boxes().answerMsg(6, QStringLiteral("уже содержит папку \"data\""));
    // The folder "data" exists in src and in alt. Both are copied to staging, and the queued
    // answer lets the second copy join the first instead of stopping the packing.
    ASSERT_TRUE(packer.Arc(0, true));
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(PanelArchives::tempFolder()) + QStringLiteral("/Copy")));

    PanelArchives panels(w.table, w);
    panels.setPanelList(4, w.list[4].get());
    ASSERT_TRUE(panels.OpenArchiveFile(4, packer.lastArchive(), QStringLiteral("merged.zip")));
    EXPECT_TRUE(membersIn(w, 4).contains(QStringLiteral("from alt|txt"))) << membersIn(w, 4).join(u',').toStdString();
    panels.arcFO(4).CurrentDir(QStringLiteral("data"));
    const QStringList data = membersIn(w, 4);
    // "a" and "sub" come from src and "c" from alt, so all of them together prove the merge. The
    // empty folder has to survive both the staging and the archive.
    EXPECT_TRUE(data.contains(QStringLiteral("a|txt")) && data.contains(QStringLiteral("c|txt"))
                && data.contains(QStringLiteral("sub|")) && data.contains(QStringLiteral("empty|")))
        << data.join(u',').toStdString();
}

TEST(ArchiveViews, TreeViewGetsTheFoldersUnderItsSelectedNode)
{
    makeSource();
    ArchiveWork w;
    const QString archive = native(QStringLiteral("t.zip"));
    ASSERT_TRUE(ArchiveWork::pythonZip(archive, {QStringLiteral("one/x.txt"), QStringLiteral("two/three/y.txt")}));
    Forms::TreeView tree;
    Forms::Node *root = tree.Nodes().Add(nullptr, Forms::NodeCollection::tvwLast, QStringLiteral("r"), QStringLiteral("t.zip"));
    // The view adds folders below the selected node, so the selection has to be made before the
    // list is read.
    tree.setSelectedItem(root);
    FormsArcTreeView view(&tree);
    ArcFileTable table;
    ASSERT_TRUE(table.ReadList(WinPath::fromNative(archive), &view));
    QStringList children;
    // Child and Next walk one level only, so "three", which lies below "two", does not appear, and
    // neither do the files.
    for (Forms::Node *n = root->Child(); n; n = n->Next())
        children << n->Text();
    EXPECT_EQ(children, (QStringList{"one", "two"}));
}

TEST(Packing, ArchiverStartsInTheSourceFolderWithItsShowState)
{
    makeSource();
    ArchiveWork w;
    w.folder[1] = ArchiveWork::win(QStringLiteral("src"));
    w.addItem(1, kReport, QStringLiteral("Any_File"), QStringLiteral("txt"));
    // The switches are split at blanks and lose their quotes, so this text becomes the two
    // arguments -c and -z.
    w.table.record(3).PackKeys = QStringLiteral("-c \"-z\"");
    auto recorder = std::make_unique<Proc::RecordingRunner>();
    // The runner's ownership moves to setRunner below, so a plain pointer is kept to read the
    // requests.
    Proc::RecordingRunner *rec = recorder.get();
    auto previous = Proc::setRunner(std::move(recorder));
    ArcPacker packer(w.table, w);
    answerName(QStringLiteral("a b"));
    // The recording runner makes no archive: that is a failed run.
    TestEnv::boxes().answerMsg(1, QStringLiteral("При создании архива произошла ошибка"));
    EXPECT_FALSE(packer.Arc(3, true));
    // Holding the returned runner keeps rec valid until the end of the test.
    auto kept = Proc::setRunner(std::move(previous));
    ASSERT_EQ(rec->requests.size(), 1u);
    const Proc::StartRequest &r = rec->requests.front();
    // The archive is given by its full path, but the source file by its bare name, which works
    // only because the archiver starts in the source folder.
    EXPECT_EQ(r.arguments, (QStringList{"-c", "-z", native(QStringLiteral("src/a b.cab")), kReport + QStringLiteral(".txt")}));
    // Both sides are resolved first, so a link somewhere in the home path cannot make equal
    // folders look different.
    EXPECT_EQ(QDir(r.workingFolder).canonicalPath(), QDir(native(QStringLiteral("src"))).canonicalPath());
    EXPECT_EQ(r.show, int(Proc::SW_SHOWNORMAL));
}

TEST(Packing, TypedNameNeverLeavesTheDestinationAndSelfExtractingEndsInExe)
{
    makeSource();
    ArchiveWork w;
    w.folder[1] = ArchiveWork::win(QStringLiteral("src"));
    w.addItem(1, kReport, QStringLiteral("Any_File"), QStringLiteral("txt"));
    ArcPacker packer(w.table, w);
    TestEnv::boxes().answerDialog(QStringLiteral("frmInputNameAndFlags"), {{QStringLiteral("OKFlag"), true},
                                                                         {QStringLiteral("name"), QStringLiteral("../../выход")},
                                                                         {QStringLiteral("selfExtracting"), 1}});
    ASSERT_TRUE(packer.Arc(0, true));
    // The window was offered with the box enabled and unticked; the 1 comes from the queued
    // answer.
    EXPECT_EQ(TestEnv::boxes().shown().back().arguments.value(QStringLiteral("selfExtracting")).toInt(), 0);
    // Each slash turns into a blank, so "../../выход" is a single file name in the source folder.
    // Ticking self-extracting replaces the zip ending with exe.
    EXPECT_EQ(packer.lastArchive(), w.folder[1] + QStringLiteral("\\.. .. выход.exe"));
    EXPECT_TRUE(QFileInfo::exists(WinPath::toNative(packer.lastArchive())));
    ASSERT_EQ(w.appended.size(), 1);
    // The record keeps the typed text, slashes included, because it is only shown and does not
    // serve as a path.
    EXPECT_TRUE(w.appended.first().endsWith(QStringLiteral("|../../выход.exe")));
}
