/*
 * Exercises creating, renaming and deleting through NewNameTable, and compares the disk, the
 * entries in memory and the saved Newname.dat after each step. Answers to message boxes and
 * dialogs are queued in TestEnv::boxes() before the call that will ask for them. A second table
 * loaded from the same folder, usually named back, shows what was really saved. Link handling is
 * checked first against FakeServices and at the end against the real cQuenta and Relatives.
 */
#include "NewNameTable/DlgFO.h"
#include "NewNameTable/NewNameTable.h"
#include "Quenta/Relatives.h"
#include "Quenta/cQuenta.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Makes the folder as well as returning its Windows path, so it is no use for checking that a
// folder is absent; N and isDir serve for that.
QString W(const QString &rel)
{
    return WinPath::fromNative(TestEnv::makeDir(rel));
}

// Native path under the test home; it only joins the strings and makes nothing.
QString N(const QString &rel)
{
    return TestEnv::home() + u'/' + rel;
}

bool isDir(const QString &rel)
{
    return QFileInfo(N(rel)).isDir();
}

QStringList names(const QString &rel)
{
    // Hidden entries are listed too, because Newname.dat carries the hidden attribute and would
    // otherwise be missed.
    return QDir(N(rel)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Result map of a confirmed name-input window; the extension stays empty for a folder.
QVariantMap inputAnswer(const QString &name, const QString &ext = {})
{
    return {{"OKFlag", true}, {"FileName", name}, {"FileExtension", ext}};
}

// Projects root and links faked: records which folders' links were read and removed.
class FakeServices : public WelkServices {
public:
    QString root;
    // Holds just the folder each call asked for, not the sub-folders returned with it.
    QStringList read;
    // Holds every folder passed to RemoveBackLinks, in list order.
    QStringList removed;
    QString GetProjectsRoot() override { return root; }
    // Lists the folder and its direct sub-folders from the disk at the moment of the call. A call
    // made after the delete would therefore miss the sub-folders, which lets the tests notice a
    // wrong order.
    QList<FolderLinks> ReadTreeLinks(const QString &folder) override
    {
        read << folder;
        QList<FolderLinks> out{{folder, {{"peer", "Peer"}}}};
        const QString nat = WinPath::toNative(folder);
        for (const QString &sub : QDir(nat).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            out.append({folder + u'\\' + sub, {{"peer", "Peer"}}});
        return out;
    }
    void RemoveBackLinks(const QList<FolderLinks> &gone) override
    {
        for (const FolderLinks &f : gone)
            removed << f.folder;
    }
};

} // namespace

TEST(WelkCreateFolder, DisplayNamesAndDiskNames)
{
    const QString base = W("base");
    NewNameTable t;
    QString win;

    // Nothing valid left after the replacements: the exclamation box and nothing made.
    TestEnv::boxes().answerMsg(Boxes::vbOK, "не содержит ни одного допустимого");
    EXPECT_FALSE(t.CreateFolder(QStringLiteral(" ** "), 0, win, base));
    // In VB numbering vbCritical (16) and vbQuestion (32) each share a bit with vbExclamation
    // (48), so the masked style is compared with the whole constant.
    EXPECT_EQ(TestEnv::boxes().shown().back().style & Boxes::vbExclamation, Boxes::vbExclamation);
    EXPECT_TRUE(names("base").isEmpty());

    // A valid free name: made under it, no entry.
    EXPECT_TRUE(t.CreateFolder(QStringLiteral("plain"), 0, win, base));
    EXPECT_EQ(win, "plain");
    EXPECT_TRUE(isDir("base/plain"));
    // The disk name equals the display name, so there is nothing to record and no table file is
    // written.
    EXPECT_EQ(t.ListCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(N("base/Newname.dat")));

    // a?b beside an existing a&b: stored as _a&b with an entry.
    TestEnv::makeDir("base/a&b");
    EXPECT_TRUE(t.CreateFolder(QStringLiteral("a?b"), 0, win, base));
    // The ? becomes &, which gives a&b; that name is taken, so an underscore goes in front.
    EXPECT_EQ(win, "_a&b");
    EXPECT_TRUE(isDir("base/_a&b"));
    NewNameTable back;
    // Without the Force argument AddPath returns 0 when there is no table file, so the number 1
    // shows that CreateFolder saved the entry.
    const qint32 k = back.AddPath(base);
    ASSERT_EQ(k, 1);
    ASSERT_EQ(back.ListCount(), 1);
    EXPECT_EQ(back.Listitems(1).WinName, "_a&b");
    EXPECT_EQ(back.Listitems(1).NewName, "a?b");
    EXPECT_EQ(back.Listitems(1).IconType, каталог);

    // The same display name again: the clash dialog, then a new name that needs no entry.
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(2));
    TestEnv::boxes().answerDialog("frmInputFileName", inputAnswer("other"));
    // The dialog's button 2 leads to the name-input window. Its answer, other, is free and valid,
    // so the folder is made and the list stays at one entry.
    EXPECT_TRUE(back.CreateFolder(QStringLiteral("a?b"), k, win));
    EXPECT_EQ(win, "other");
    EXPECT_TRUE(isDir("base/other"));
    EXPECT_EQ(back.ListCount(), 1);
    const auto &shown = TestEnv::boxes().shown();
    auto dlg = std::find_if(shown.begin(), shown.end(), [](const auto &s) { return s.prompt == DlgFO::kName; });
    ASSERT_NE(dlg, shown.end());
    // The setup is rebuilt from the arguments the box layer recorded. Its lists count from 0 and
    // the button numbers from 1, so captions[2] belongs to button 3.
    const DlgFO::Setup s = DlgFO::fromArguments(dlg->arguments);
    EXPECT_FALSE(s.enabled[0]);   // "Заменить" disabled for a folder
    EXPECT_EQ(s.captions[0], QStringLiteral("Заменить"));
    EXPECT_EQ(s.captions[2], QStringLiteral("Дублировать имя"));
    EXPECT_EQ(s.toolTips[2], QStringLiteral("Создать файл с таким же именем"));
    EXPECT_EQ(s.captions[3], QStringLiteral("Отменить"));
    EXPECT_EQ(s.cmdDefault, 2);
    EXPECT_EQ(s.cancelButton, 4);
    EXPECT_EQ(s.heightTwips, 1575);
    EXPECT_EQ(s.label, QStringLiteral("Папка\na?b\nУже существует!"));

    // Cancelled: nothing made. Duplicate: a second folder with the same display name.
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(4));
    EXPECT_FALSE(back.CreateFolder(QStringLiteral("a?b"), k, win));
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(3));
    EXPECT_TRUE(back.CreateFolder(QStringLiteral("a?b"), k, win));
    // The generated disk name is taken from win rather than fixed here; it only has to exist and
    // differ from the first folder's name.
    EXPECT_TRUE(isDir("base/" + win));
    EXPECT_EQ(back.ListCount(), 2);
    EXPECT_EQ(back.Listitems(2).NewName, "a?b");
    // Two entries may share a display name, but their disk names must differ.
    EXPECT_NE(back.Listitems(2).WinName, "_a&b");
}

TEST(WelkNames, FreeNamesAndTakenNames)
{
    const QString base = W("n");
    TestEnv::writeFile("n/x.txt", "x");
    TestEnv::writeFile("n/_x.txt", "x");
    NewNameTable t;
    // The folder has no Newname.dat yet, so Force is needed to get a number for it.
    const qint32 k = t.AddPath(base, true);
    QString w, e;
    t.GenerateFSOName(k, "x", "txt", w, e, QString());
    // x.txt and _x.txt both exist, so a second underscore is added to reach a free name.
    EXPECT_EQ(w, "__x");
    EXPECT_EQ(e, "txt");
    // With folder number 0 the folder is taken from the last argument instead.
    t.GenerateFSOName(0, "y", "txt", w, e, base);
    EXPECT_EQ(w, "y");

    // Taken on disk under the very name; a file of the name does not take a folder's name.
    EXPECT_TRUE(t.FileExist("X", "TXT", k, {}, &w, &e));
    // The search ignores letter case and finds x.txt, yet w comes back in the spelling that was
    // asked for.
    EXPECT_EQ(w, "X");
    // Although the answer is False, w receives a disk name that is free for the new folder.
    EXPECT_FALSE(t.FolderExist("x.txt", k, {}, &w));
    EXPECT_EQ(w, "__x.txt");   // x.txt and _x.txt are both taken

    // An FTP work found by its display name with the extension URL.
    t.AddItem("srv", "url", "ftp:srv", "url", FTP_каталог, k);
    EXPECT_TRUE(t.FileExist("ftp:srv", "url", k, {}, &w, &e));
    EXPECT_EQ(w, "srv");
    // The FTP entry answers only to its url extension; the same display name with txt stays free.
    EXPECT_FALSE(t.FileExist("ftp:srv", "txt", k, {}, &w, &e));

    // CreateWinFolder: an existing folder gives False; a chain is made.
    QString msg;
    EXPECT_FALSE(t.CreateWinFolder(base, &msg));
    // Neither a nor b exists beforehand, so the missing parents are made along the way.
    EXPECT_TRUE(t.CreateWinFolder(base + QStringLiteral("\\a\\b\\c"), &msg));
    EXPECT_TRUE(isDir("n/a/b/c"));
    // The earlier False for an existing folder left no message either; a message comes only with a
    // real failure.
    EXPECT_TRUE(msg.isEmpty());
    TestEnv::writeFile("n/file", "f");
    // A plain file stands where a parent folder is needed. The failure is reported through msg and
    // the False result, not thrown.
    EXPECT_FALSE(t.CreateWinFolder(base + QStringLiteral("\\file\\sub"), &msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Ошибка при создании папки ")));
    EXPECT_TRUE(msg.contains(QStringLiteral(" в модуле CreateWinFolder ")));
}

TEST(WelkRename, EntriesFollowTheDisk)
{
    const QString base = W("r");
    TestEnv::writeFile("r/doc.txt", "d");
    NewNameTable t;
    // Item 0 means the file has no entry yet, so path, w and x say which file is meant. Rename
    // writes the entry's number and the new disk name back into these variables.
    qint32 item = 0;
    QString path = base, w = "doc", x = "txt", n = "doc?", e = "txt";

    // A name Windows does not allow: renamed on disk to doc&.txt with an entry.
    ASSERT_TRUE(t.Rename(item, path, w, x, n, e));
    EXPECT_EQ(w, "doc&");
    EXPECT_GE(item, 1);
    EXPECT_EQ(TestEnv::readFile(N("r/doc&.txt")), "d");
    NewNameTable back;
    back.AddPath(base);
    ASSERT_EQ(back.ListCount(), 1);
    EXPECT_EQ(back.Listitems(1).NewName, "doc?");

    // Back to the disk name: the entry is dropped and the disk keeps its name.
    qint32 one = 1;
    // With an entry number given, path may be empty: the folder is known from the entry.
    path.clear();
    n = "doc&";
    e = "txt";
    ASSERT_TRUE(back.Rename(one, path, w, x, n, e));
    // A dropped entry is only marked Skipped and keeps its place, so the numbers of other entries
    // do not shift.
    EXPECT_TRUE(back.Listitems(1).Skipped);
    EXPECT_EQ(TestEnv::readFile(N("r/doc&.txt")), "d");
    // The dropped entry was the folder's only one, so the table file goes too.
    EXPECT_FALSE(QFileInfo::exists(N("r/Newname.dat")));

    // The dropped entry found again by FindNewName and renamed: it comes back.
    QString nn, ne;
    qint32 found = 0;
    // FindNewName also finds Skipped entries, which makes it possible to revive one by its number.
    ASSERT_TRUE(back.FindNewName("doc&", "txt", 1, файл, nn, ne, found));
    n = "doc*";
    e = "txt";
    ASSERT_TRUE(back.Rename(found, path, w, x, n, e));
    EXPECT_FALSE(back.Listitems(found).Skipped);
    // The * is left out without a substitute, so doc* becomes doc, whereas doc? became doc&.
    EXPECT_EQ(w, "doc");
    QString wn, we;
    qint32 start = 0;
    // FindWinName passes over Skipped entries, so finding doc* confirms that the entry is live
    // again.
    EXPECT_TRUE(back.FindWinName(wn, we, 1, файл, "doc*", "txt", start));
    EXPECT_EQ(TestEnv::readFile(N("r/doc.txt")), "d");

    // Only the letter case of the disk name changes: nothing renamed on disk, no question.
    TestEnv::writeFile("r/Case.txt", "c");
    qint32 none = 0;
    path = base;
    w = "Case";
    x = "txt";
    n = "CASE";
    e = "txt";
    ASSERT_TRUE(t.Rename(none, path, w, x, n, e));
    EXPECT_TRUE(QFileInfo::exists(N("r/Case.txt")));
    // This check relies on a disk that tells letter case apart; otherwise CASE.txt would be found
    // as Case.txt.
    EXPECT_FALSE(QFileInfo::exists(N("r/CASE.txt")));
}

TEST(WelkRename, FailedDiskRenameLeavesTheTableAlone)
{
    const QString base = W("f");
    NewNameTable t;
    const qint32 k = t.AddPath(base, true);
    t.AddItem("ghost&", "txt", "ghost?", "txt", файл, k);   // its file is not on disk
    t.Save(k);
    // Taken after Save, so the comparison below covers the whole file as it was before the failed
    // rename.
    const QByteArray before = TestEnv::readFile(N("f/Newname.dat"));
    qint32 item = 1;
    QString path, w, x, n = "spirit?", e = "txt";
    // The source file is missing, so the disk rename fails. The table must be changed only after
    // the disk has been, or it would name a file that does not exist.
    EXPECT_THROW(t.Rename(item, path, w, x, n, e), Vb::VbError);
    EXPECT_EQ(TestEnv::readFile(N("f/Newname.dat")), before);
    EXPECT_EQ(t.Listitems(1).NewName, "ghost?");
    // w started empty: the entry's current disk name was filled in before the failure and was not
    // replaced by the new one.
    EXPECT_EQ(w, "ghost&");
}

TEST(WelkDelete, DeleteFsoForGoodToTrashAndGone)
{
    const QString base = W("del");
    TestEnv::makeDir("del/a&b");
    TestEnv::writeFile("del/a&b/in.txt", "in");
    TestEnv::writeFile("del/f.txt", "f");
    NewNameTable t;
    const qint32 k = t.AddPath(base, true);
    t.AddItem("a&b", "", "a?b", "", каталог, k);
    // No folder named keep is on disk; its entry must survive the delete of another one all the
    // same.
    t.AddItem("keep", "", "keep?", "", каталог, k);
    t.Save(k);

    // An item number above 0 picks the entry and the path stays empty; with 0 the path decides.
    // The last argument 1 deletes without a question, so no answer is queued here.
    EXPECT_TRUE(t.DeleteFSO(1, {}, 1));
    EXPECT_FALSE(QFileInfo::exists(N("del/a&b")));
    // In memory the entry stays as number 1, marked Skipped. A table loaded afresh no longer has
    // it, so keep becomes its number 1.
    EXPECT_TRUE(t.Listitems(1).Skipped);
    NewNameTable back;
    back.AddPath(base);
    EXPECT_EQ(back.ListCount(), 1);
    EXPECT_EQ(back.Listitems(1).WinName, "keep");

    // Shift 0: to the Trash after the question.
    TestEnv::boxes().answerMsg(Boxes::vbYes, "в корзину");
    EXPECT_TRUE(t.DeleteFSO(0, base + QStringLiteral("\\f.txt"), 0));
    const QString trash = TestEnv::home() + "/.local/share/Trash";
    // The freedesktop Trash layout keeps the file under files and its origin in a .trashinfo of
    // the same name under info.
    EXPECT_EQ(TestEnv::readFile(trash + "/files/f.txt"), "f");
    EXPECT_TRUE(TestEnv::readFile(trash + "/info/f.txt.trashinfo").startsWith("[Trash Info]\nPath=/"));

    // Already gone: False, the table untouched.
    const QByteArray table = TestEnv::readFile(N("del/Newname.dat"));
    EXPECT_FALSE(back.DeleteFSO(0, base + QStringLiteral("\\f.txt"), 1));
    EXPECT_EQ(TestEnv::readFile(N("del/Newname.dat")), table);
}

TEST(WelkDelete, LinksChangeOnlyForFoldersReallyGone)
{
    auto fake = std::make_shared<FakeServices>();
    const QString root = W("Projects");
    fake->root = root;
    TestEnv::makeDir("Projects/P1/Sub");
    NewNameTable t(fake);

    // Declined: the folder stays and its links stay.
    TestEnv::boxes().answerMsg(Boxes::vbNo, "P1");
    EXPECT_FALSE(t.DeleteFSO(0, root + QStringLiteral("\\P1"), 0));
    EXPECT_TRUE(isDir("Projects/P1/Sub"));
    // The links are read before the question is answered, since they could not be read after a
    // delete; declining just leaves that list unused.
    EXPECT_EQ(fake->read, QStringList{root + QStringLiteral("\\P1")});
    EXPECT_TRUE(fake->removed.isEmpty());

    // Done: the links of the folder and its sub-folder go.
    EXPECT_TRUE(t.DeleteFSO(0, root + QStringLiteral("\\P1"), 1));
    // The sub-folder is in the list although it went together with its parent, because the list
    // dates from before the delete.
    EXPECT_EQ(fake->removed, (QStringList{root + QStringLiteral("\\P1"), root + QStringLiteral("\\P1\\Sub")}));
}

TEST(WelkDelete, DeleteSelectedListAndMarkedEntries)
{
    auto fake = std::make_shared<FakeServices>();
    const QString root = W("Projects");
    fake->root = root;
    TestEnv::makeDir("Projects/A");
    TestEnv::makeDir("Projects/B");
    TestEnv::makeDir("Projects/T/x&y");
    TestEnv::makeDir("Projects/T/stay");
    NewNameTable t(fake);
    const qint32 k = t.AddPath(root + QStringLiteral("\\T"), true);
    t.AddItem("x&y", "", "x?y", "", каталог, k);
    t.AddItem("stay", "", "stay?", "", каталог, k);
    // Only the first entry is marked; stay is in the same table and must be left on disk and in
    // the file.
    t.SetField(1, Selected_, true);
    t.Save(k);

    // The paths are joined by a zero character, which cannot occur inside a path.
    const QString list = root + QStringLiteral("\\A") + QChar(0) + root + QStringLiteral("\\B");
    // One call removes both the folders named in the list and the entries marked Selected.
    EXPECT_TRUE(t.DeleteSelected(1, list));
    EXPECT_FALSE(isDir("Projects/A"));
    EXPECT_FALSE(isDir("Projects/B"));
    EXPECT_FALSE(isDir("Projects/T/x&y"));
    EXPECT_TRUE(isDir("Projects/T/stay"));
    EXPECT_TRUE(fake->read.contains(root + QStringLiteral("\\A")));
    EXPECT_TRUE(fake->read.contains(root + QStringLiteral("\\B")));
    EXPECT_TRUE(fake->removed.contains(root + QStringLiteral("\\A")));
    EXPECT_TRUE(fake->removed.contains(root + QStringLiteral("\\B")));
    EXPECT_TRUE(t.Listitems(1).Skipped);
    // The mark is cleared along with the delete, so a second call would not meet the entry again
    // as selected.
    EXPECT_FALSE(t.Listitems(1).Selected);
    NewNameTable back;
    back.AddPath(root + QStringLiteral("\\T"));
    ASSERT_EQ(back.ListCount(), 1);
    EXPECT_EQ(back.Listitems(1).WinName, "stay");
}

TEST(WelkDelete, BackLinksOfTheCommonLibraryFollowTheDelete)
{
    // No fake here: the projects root is the one cQuenta reports, and the table uses the standard
    // services.
    const QString root = cQuenta::instance().GetProjectsRoot();
    ASSERT_FALSE(root.isEmpty());
    const QString p1 = root + QStringLiteral("\\P1");
    const QString p2 = root + QStringLiteral("\\P2");
    QDir().mkpath(WinPath::toNative(p1) + "/Sub");
    QDir().mkpath(WinPath::toNative(p2));
    // Adds one link to the folder's Relatives file and saves it; rel is relative to the projects
    // root.
    auto link = [](const QString &from, const QString &name, const QString &rel) {
        Relatives r;
        r.Read(from);
        r.AddItem({name, rel});
        r.Save();
    };
    link(p1, "P2", "P2");
    link(p2, "P1", "P1");
    link(p1 + QStringLiteral("\\Sub"), "P2", "P2");
    // P1 and P1\Sub each link to P2, and P2 links back to both, so P2 holds two links.
    link(p2, "Sub", QStringLiteral("P1\\Sub"));

    NewNameTable t;
    TestEnv::boxes().answerMsg(Boxes::vbNo, "P1");
    EXPECT_FALSE(t.DeleteFSO(0, p1, 0));
    Relatives kept;
    kept.Read(p2);
    // After the declined delete both back links are still there.
    EXPECT_EQ(kept.ListCount(), 2);

    EXPECT_TRUE(t.DeleteFSO(0, p1, 1));
    Relatives after;
    after.Read(p2);
    // Deleting P1 removes the link to P1 and the one to P1\Sub, although only P1 was named.
    EXPECT_EQ(after.ListCount(), 0);
    // The file goes once its last link has been removed.
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(p2) + "/Relatives.dat"));
}
