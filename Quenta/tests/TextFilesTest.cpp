// Text files, folder deletion, the connection state and the name input of cQuenta.

#include "Quenta/cQuenta.h"
#include "Quenta/windows/frmInputFileName.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Settings/Registry.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Turns a native path into the Windows form that the cQuenta and Files calls take. The tests keep
// the native form as well, because Qt and TestEnv look at the disk with it.
QString win(const QString &native)
{
    return WinPath::fromNative(native);
}

// googletest builds a new fixture for each test, so no test sees another's cQuenta. The registry
// is reset on both sides of a test: before it, so that old values cannot satisfy a check, and
// after it, so that values written here don't reach other suites.
class TextFiles : public testing::Test {
protected:
    void SetUp() override { Registry::reset(); }
    void TearDown() override { Registry::reset(); }
    cQuenta qu;
};

TEST_F(TextFiles, SavedTextReadsBackByteForByteAndHidden)
{
    const QString native = TestEnv::home() + QStringLiteral("/p/dirinfo");
    QDir().mkpath(TestEnv::home() + QStringLiteral("/p"));
    // Cyrillic, a CRLF inside and no line end after the last line: the saved bytes must show one
    // byte per letter (К is CA, as in Windows-1251), the CRLF unchanged and nothing appended.
    const QString text = QStringLiteral("Комментарий\r\nвторая строка без конца");
    qu.SaveTextFile(win(native), text);
    EXPECT_EQ(TestEnv::readFile(native),
              QByteArray("\xca\xee\xec\xec\xe5\xed\xf2\xe0\xf0\xe8\xe9\r\n\xe2\xf2\xee\xf0\xe0\xff "
                         "\xf1\xf2\xf0\xee\xea\xe0 \xe1\xe5\xe7 \xea\xee\xed\xf6\xe0"));
    // Nothing in the test sets an attribute, so the hidden bit comes from SaveTextFile itself. The
    // mask limits the comparison to the stored bits.
    EXPECT_EQ(Files::GetAttr(win(native)) & Files::kStoredBits, int(Files::vbHidden));
    EXPECT_EQ(qu.ReadTextFile(win(native)), text);
}

TEST_F(TextFiles, SavingOverAReadOnlyHiddenFileSucceeds)
{
    const QString native = TestEnv::writeFile(QStringLiteral("p/work.lst"), "old");
    // Read-only must not stop the save, and it is not put back afterwards: the file starts as
    // read-only plus hidden and ends as hidden alone.
    Files::SetAttr(win(native), Files::vbReadOnly | Files::vbHidden);
    qu.SaveTextFile(win(native), QStringLiteral("new"));
    EXPECT_EQ(TestEnv::readFile(native), QByteArray("new"));
    EXPECT_EQ(Files::GetAttr(win(native)) & Files::kStoredBits, int(Files::vbHidden));
}

TEST_F(TextFiles, EmptyTextDeletesTheFileButNotAReadOnlyOne)
{
    // Empty text for a file that isn't there must neither create it nor complain. The single box
    // counted at the end of the test belongs to the read-only case, so this call and the next one
    // have to stay silent.
    const QString missing = TestEnv::home() + QStringLiteral("/none");
    qu.SaveTextFile(win(missing), QString());
    EXPECT_FALSE(QFile::exists(missing));

    const QString native = TestEnv::writeFile(QStringLiteral("p/f"), "x");
    qu.SaveTextFile(win(native), QString());
    EXPECT_FALSE(QFile::exists(native));

    const QString ro = TestEnv::writeFile(QStringLiteral("p/ro"), "x");
    Files::SetAttr(win(ro), Files::vbReadOnly);
    // The answer is queued before the call because the message comes up inside SaveTextFile. The
    // text given here is a fragment of the full prompt compared below.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("в пп SaveTextFile"));
    qu.SaveTextFile(win(ro), QString());
    EXPECT_TRUE(QFile::exists(ro));
    // Stops the test when no box was recorded, since the next lines index element 0.
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(TestEnv::boxes().shown()[0].prompt,
              QStringLiteral("Ошибка № 70в пп SaveTextFile \nPermission denied"));
    EXPECT_EQ(TestEnv::boxes().shown()[0].style, int(Boxes::vbOKOnly));
    // Takes the read-only mark off again, so the file isn't left protected after the test.
    Files::SetAttr(win(ro), Files::vbNormal);
}

TEST_F(TextFiles, ReadingMissingEmptyAndUnreadableFiles)
{
    // A missing file, an empty file and a folder all read as an empty string without a message. A
    // caller can't tell them apart by the result.
    EXPECT_EQ(qu.ReadTextFile(win(TestEnv::home() + QStringLiteral("/none"))), QString());
    EXPECT_EQ(qu.ReadTextFile(win(TestEnv::writeFile(QStringLiteral("e"), QByteArray()))), QString());
    EXPECT_EQ(qu.ReadTextFile(win(TestEnv::home())), QString());
    // Root can read a file whatever its permission bits say, so the unreadable case exists only
    // for an ordinary user and is skipped otherwise.
    if (::geteuid() != 0) {
        const QString native = TestEnv::writeFile(QStringLiteral("locked"), "x");
        // setPermissions replaces the whole set, so write permission alone means the owner can no
        // longer read the file.
        QFile::setPermissions(native, QFileDevice::WriteOwner);
        TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("в пп ReadTextFile"));
        EXPECT_EQ(qu.ReadTextFile(win(native)), QString());
        // One box in total: the failed read reports itself, and the three reads above added none.
        EXPECT_EQ(TestEnv::boxes().shown().size(), 1u);
    }
}

// --- Folder deletion -----------------------------------------------------------------------

TEST_F(TextFiles, DelFolderRemovesTheWholeTree)
{
    // The tree holds what a simple delete loop tends to miss: a dot file, a nested folder, an
    // empty folder and entries with protective attributes.
    const QString root = TestEnv::makeDir(QStringLiteral("tree"));
    TestEnv::writeFile(QStringLiteral("tree/a.txt"), "a");
    TestEnv::writeFile(QStringLiteral("tree/.hidden"), "h");
    TestEnv::writeFile(QStringLiteral("tree/sub/b.txt"), "b");
    TestEnv::makeDir(QStringLiteral("tree/sub/empty"));
    const QString ro = TestEnv::writeFile(QStringLiteral("tree/sub/ro.txt"), "r");
    Files::SetAttr(win(ro), Files::vbReadOnly | Files::vbHidden | Files::vbSystem);
    // Marked only after its contents are in place, because creating files in a read-only folder
    // could fail.
    Files::SetAttr(win(TestEnv::home() + QStringLiteral("/tree/sub")), Files::vbReadOnly);
    qu.Del_Folder(win(root));
    EXPECT_FALSE(QFileInfo::exists(root));
}

TEST_F(TextFiles, DelFolderRemovesLinksAndNeverWhatTheyPointTo)
{
    // The folder and its file lie beside the tree and are reachable only through links in it, so
    // their loss would mean that the deletion followed a link.
    const QString outside = TestEnv::makeDir(QStringLiteral("outside"));
    TestEnv::writeFile(QStringLiteral("outside/keep.txt"), "k");
    const QString root = TestEnv::makeDir(QStringLiteral("tree"));
    TestEnv::makeDir(QStringLiteral("tree/sub"));
    // The links are asserted: if one could not be made, the test would pass without having tried
    // that case.
    ASSERT_TRUE(QFile::link(outside, root + QStringLiteral("/sub/dirlink")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/keep.txt"), root + QStringLiteral("/filelink")));
    // The target does not exist. QFileInfo::exists follows links and reports such a link as
    // absent, so deletion code relying on it would leave the link behind and the folder not empty.
    ASSERT_TRUE(QFile::link(TestEnv::home() + QStringLiteral("/gone"), root + QStringLiteral("/dangling")));
    qu.Del_Folder(win(root));
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));

    // A link given as the folder itself goes as a link.
    const QString link = TestEnv::home() + QStringLiteral("/toplink");
    ASSERT_TRUE(QFile::link(outside, link));
    qu.Del_Folder(win(link));
    // Asks about the link itself; exists() would answer for the folder it points to.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));
}

TEST_F(TextFiles, DelFolderOfAMissingFolderSaysSo)
{
    // Kept in Windows form because the prompt must quote the path just as it was passed in.
    const QString path = win(TestEnv::home() + QStringLiteral("/none"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("не существует"));
    qu.Del_Folder(path);
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(TestEnv::boxes().shown()[0].prompt, QStringLiteral("Папка ") + path + QStringLiteral(" не существует!"));
    EXPECT_EQ(TestEnv::boxes().shown()[0].style, int(Boxes::vbCritical));
}

// --- Connection state ----------------------------------------------------------------------

TEST_F(TextFiles, ConnectionStateIsKeptForEveryProgram)
{
    const QString key = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");
    EXPECT_TRUE(qu.SetGlobalOffline());
    // Reads the registry directly instead of asking cQuenta, so the test proves that the state is
    // stored outside the object.
    auto v = Registry::queryValue(Registry::HKEY_CURRENT_USER, key, QStringLiteral("GlobalUserOffline"));
    // Must be an assertion: reading through an empty optional on the next line would be undefined
    // behaviour.
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->dword, 1u);
    EXPECT_TRUE(qu.SetGlobalOnline());
    v = Registry::queryValue(Registry::HKEY_CURRENT_USER, key, QStringLiteral("GlobalUserOffline"));
    ASSERT_TRUE(v.has_value());
    // Going online stores 0 over the earlier 1; the value itself stays in the registry.
    EXPECT_EQ(v->dword, 0u);
}

// --- Name input ----------------------------------------------------------------------------

TEST_F(TextFiles, InputFileNameTakesTheAnswerOnOkOnly)
{
    // Both variables go in as the proposed name and extension and come back as the answer, so they
    // start with values that differ from the scripted ones.
    QString name = QStringLiteral("Отчёт");
    QString ext = QStringLiteral("doc");
    TestEnv::boxes().answerDialog(QStringLiteral("frmInputFileName"),
                                  {{QStringLiteral("OKFlag"), true},
                                   {QStringLiteral("FileName"), QStringLiteral("Итог")},
                                   {QStringLiteral("FileExtension"), QStringLiteral("txt")}});
    EXPECT_TRUE(qu.InputFileName(name, ext, QStringLiteral("C:\\a\\Отчёт.doc")));
    EXPECT_EQ(name, QStringLiteral("Итог"));
    EXPECT_EQ(ext, QStringLiteral("txt"));
    const auto &shown = TestEnv::boxes().shown().back();
    EXPECT_EQ(shown.arguments.value(QStringLiteral("Caption")).toString(),
              QStringLiteral("Переименование файла или папки"));
    // The recorded arguments are those the window was opened with, hence the old name here
    // although the variable already holds the new one.
    EXPECT_EQ(shown.arguments.value(QStringLiteral("FileName")).toString(), QStringLiteral("Отчёт"));
    EXPECT_EQ(shown.arguments.value(QStringLiteral("FilePath")).toString(), QStringLiteral("C:\\a\\Отчёт.doc"));

    // With OKFlag false both variables must keep what the first round left in them.
    TestEnv::boxes().answerDialog(QStringLiteral("frmInputFileName"), {{QStringLiteral("OKFlag"), false}});
    EXPECT_FALSE(qu.InputFileName(name, ext, QString()));
    EXPECT_EQ(name, QStringLiteral("Итог"));
    EXPECT_EQ(ext, QStringLiteral("txt"));
}

// The name window belongs to the window active when it opens and comes up centred on it;
// Escape answers Cancel.
TEST(InputFileNameWindow, ShowsOverItsOwnerCentred)
{
    QWidget owner;
    owner.setGeometry(40, 40, 900, 700);
    owner.show();
    QApplication::setActiveWindow(&owner);
    // The owner is the window active at the moment of opening, and activation arrives through the
    // event loop. Without this wait the name window could open with no owner.
    ASSERT_TRUE(UserInput::waitUntil([&] { return QApplication::activeWindow() == &owner; }));
    QWidget *ownerSeen = nullptr;
    QPoint offCentre;
    // Set up before InputFileName, which returns only once the window is closed. The callback
    // works on the open window, so it copies the parent and the offset out first and sends Escape
    // last.
    const TestEnv::RealWindow input(QStringLiteral("frmInputFileName"), [&](QWidget &window) {
        ownerSeen = window.parentWidget();
        offCentre = window.frameGeometry().center() - owner.frameGeometry().center();
        UserInput::key(Qt::Key_Escape);
    });
    QString name = QStringLiteral("Отчёт"), ext = QStringLiteral("doc");
    cQuenta q;
    EXPECT_FALSE(q.InputFileName(name, ext, QStringLiteral("C:\\a\\Отчёт.doc")));
    EXPECT_EQ(input.shown(), 1);
    EXPECT_EQ(ownerSeen, &owner);
    // Allows a few pixels for rounding and window frames: 2 across and 2 down passes, 3 and 2 does
    // not.
    EXPECT_LE(offCentre.manhattanLength(), 4) << offCentre.x() << "," << offCentre.y();
    EXPECT_EQ(name, QStringLiteral("Отчёт"));
}

// Exercises the window's logic without a window: activate() derives what to display from the
// fields, ok() and cancel() write the answer back.
TEST(InputFileNameWindow, FolderHidesTheExtensionAndKeepsIt)
{
    InputFileNameState s;
    s.FileName = QStringLiteral("Папка");
    s.FileExtension = QStringLiteral("old");
    // The folder really has to exist, because the path is classified by what is on disk.
    s.FilePath = win(TestEnv::makeDir(QStringLiteral("Папка")));
    const InputFileNameState::View v = s.activate();
    EXPECT_TRUE(v.folder);
    EXPECT_EQ(v.label1, QStringLiteral("Имя папки:"));
    EXPECT_EQ(v.nameWidthTwips, 6555);
    // Passes back the extension that activate() put in the view. The box is hidden for a folder,
    // so this is how the old value survives OK.
    s.ok(QStringLiteral("Новая"), v.extension);
    EXPECT_TRUE(s.OKFlag);
    EXPECT_EQ(s.FileExtension, QStringLiteral("old"));

    // Nothing exists at this path, and that counts as a document, not as a folder.
    s.FilePath = QStringLiteral("C:\\none\\f.txt");
    EXPECT_FALSE(s.activate().folder);
    EXPECT_EQ(s.activate().label1, QStringLiteral("Имя документа:"));
    // Called after a successful ok() on purpose: cancel must take back OKFlag and empty the name
    // that was accepted.
    s.cancel();
    EXPECT_TRUE(s.cFlag);
    EXPECT_FALSE(s.OKFlag);
    EXPECT_TRUE(s.FileName.isEmpty());
}

// The form is never shown here; calling refresh() directly does the work of an activation.
TEST(InputFileNameWindow, TheFormRefillsOnActivationAndAnswersOkAndCancel)
{
    frmInputFileName w;
    w.state().FileName = QStringLiteral("a");
    w.state().FileExtension = QStringLiteral("txt");
    w.state().FilePath = QStringLiteral("C:\\none\\a.txt");
    w.refresh();
    EXPECT_EQ(w.txtName()->text(), QStringLiteral("a"));
    EXPECT_EQ(w.txtExt()->text(), QStringLiteral("txt"));
    w.txtName()->setText(QStringLiteral("typed"));
    w.refresh();  // leaving and coming back discards what was typed
    EXPECT_EQ(w.txtName()->text(), QStringLiteral("a"));
    EXPECT_TRUE(w.cmdOK()->isDefault());
    w.txtName()->setText(QStringLiteral("b"));
    // No refresh() between typing and the click, since it would put the stored name back over the
    // typed one.
    w.cmdOK()->click();
    EXPECT_TRUE(w.state().OKFlag);
    EXPECT_EQ(w.state().FileName, QStringLiteral("b"));
    EXPECT_EQ(w.state().FileExtension, QStringLiteral("txt"));
    // The same form is answered again, so Cancel has to undo the OK flag left by the first click.
    w.cmdClose()->click();
    EXPECT_TRUE(w.state().cFlag);
    EXPECT_FALSE(w.state().OKFlag);

    // A folder: the folder icon, no extension box.
    w.state().FilePath = win(TestEnv::makeDir(QStringLiteral("dir")));
    w.refresh();
    EXPECT_FALSE(w.Picture1()->pixmap().isNull());
    // isVisibleTo tells whether the box would show if the form did; isVisible would be false for
    // every child of an unshown form.
    EXPECT_FALSE(w.txtExt()->isVisibleTo(&w));
    // 15 twips to the pixel: 6555 / 15 = 437.
    EXPECT_EQ(w.txtName()->width(), 6555 / 15);
}

} // namespace
