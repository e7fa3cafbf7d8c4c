// The folder browser over a real folder tree, and the network logon over a fake network.

#include "NewNameTable/NewNameTable.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/TreeView.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"
#include "Quenta/NetworkConnections.h"
#include "Quenta/tests/FakeNetwork.h"
#include "Druve/BrowseArchivesReader.h"
#include "Tovrel/dialogs/ShellLink.h"
#include "Tovrel/dialogs/frmBrowse.h"
#include "Quenta/windows/frmLogin.h"
#include "Quenta/cQuenta.h"
#include "Quenta/IconExtract.h"
#include "Tovrel/dialogs/frmSelectFile.h"
#include "Tovrel/dialogs/modLAN.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/ShellStartup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Dialogs;
using namespace Quenta;

namespace {

// The dialogs are given Windows paths, while QFile, QFileInfo and QProcess need native ones; test
// folders pass through here before they reach a dialog.
QString win(const QString &native)
{
    return WinPath::fromNative(native);
}

// Проекты/A/B, Проекты/Z, Проекты/.hidden
QString makeProjects()
{
    const QString root = TestEnv::makeDir(QStringLiteral("Data/Проекты"));
    TestEnv::makeDir(QStringLiteral("Data/Проекты/A/B"));
    TestEnv::makeDir(QStringLiteral("Data/Проекты/Z"));
    TestEnv::makeDir(QStringLiteral("Data/Проекты/.hidden"));
    // One byte per Cyrillic letter and a CR LF at the end, as the comment files are stored. The
    // space before the A is needed: a hex escape takes in every hex digit after it, so an A
    // directly behind \xe5 would become part of that escape.
    TestEnv::writeFile(QStringLiteral("Data/Проекты/A/dirinfo"), QByteArray("\xce \xef\xf0\xee\xe5\xea\xf2\xe5 A\r\n"));
    return win(root);
}

// Direct children only, in tree order, so a comparison also checks the sorting. The node must not
// be null.
QStringList childTexts(Forms::Node *n)
{
    QStringList out;
    for (Forms::Node *c : n->children())
        out << c->Text();
    return out;
}

} // namespace

// Calls the handlers directly on a loaded window that is never shown. Each step builds on the
// selection and the nodes left by the one before, so the order of the blocks matters.
TEST(frmBrowse, OpensTheTreeDownToAPathAndReturnsTheChoice)
{
    const QString root = makeProjects();
    frmBrowse b;
    b.Root = root;
    b.ShowHidden = false;
    Forms::Load(&b);
    b.TreeView1_DblClick();  // the first fill: the root node, filled
    // Nodes() counts the whole tree: the root, A and Z make 3. B is not there yet, because a
    // folder's children are added only when it is opened.
    ASSERT_EQ(b.TreeView1->Nodes().Count(), 3);
    Forms::Node *top = b.TreeView1->Nodes().Item(1);
    EXPECT_EQ(top->Text(), QStringLiteral("Проекты"));
    EXPECT_EQ(childTexts(top), QStringList({QStringLiteral("A"), QStringLiteral("Z")}));  // hidden left out
    EXPECT_EQ(top->Image(), QStringLiteral("OpenFold"));

    // The path starts with the root's own name, not with a drive. B was not in the tree before, so
    // FindPath has to fill A on its way down.
    b.FindPath(QStringLiteral("Проекты\\A\\B"));
    Forms::Node *sel = b.TreeView1->SelectedItem();
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->Text(), QStringLiteral("B"));
    // Two forms of the same place: GetNodePath gives the full disk path, while txtPath below shows
    // the path from the root's name on.
    EXPECT_TRUE(WinPath::samePath(b.GetNodePath(sel), root + QStringLiteral("\\A\\B")));
    b.showDetails(sel);
    EXPECT_EQ(b.txtPath->Text(), QStringLiteral("Проекты\\A\\B"));
    EXPECT_TRUE(b.cmdOK->isEnabled());
    // Opening a node that has children adds nothing.
    Forms::Node *a = sel->Parent();
    // A already holds B since FindPath, so this count must survive the double-click; a second
    // filling would put B in twice.
    const int count = b.TreeView1->Nodes().Count();
    b.TreeView1->setSelectedItem(a);
    b.TreeView1_DblClick();
    EXPECT_EQ(b.TreeView1->Nodes().Count(), count);
    b.showDetails(a);
    // The CR LF of the file arrives in the box as a single line feed.
    EXPECT_EQ(b.txtDirinfo->toPlainText(), QStringLiteral("О проекте A\n"));

    // Both flags start false, so the true OKFlag can only come from the click, and cFlag must stay
    // false through the click and the unloading.
    b.OKFlag = false;
    b.cFlag = false;
    b.cmdOK_Click();
    EXPECT_TRUE(b.OKFlag);
    EXPECT_FALSE(b.cFlag);
    // Path follows the node whose details were shown last, A, and not B, which FindPath had
    // selected.
    EXPECT_EQ(b.Path, QStringLiteral("Проекты\\A"));
    // Values other than the ones expected after unloading, so that the reset can be seen: 2 goes
    // back to 0 and true to false. A caller therefore has to set them again before each use.
    b.panelNumber = 2;
    b.ShowArchives = true;
    Forms::Unload(&b);
    EXPECT_EQ(b.panelNumber, 0);
    EXPECT_FALSE(b.ShowArchives);
    EXPECT_FALSE(b.cFlag);  // OK was pressed
}

// Follows one new folder from its making to its deletion. The nodes z and made and the name in
// disk are used to the end, so neither node may leave the tree before the last step.
TEST(frmBrowse, NewFolderCommentAndDelete)
{
    const QString root = makeProjects();
    frmBrowse b;
    b.Root = root;
    Forms::Load(&b);
    b.TreeView1_DblClick();
    b.FindPath(QStringLiteral("Проекты\\Z"));
    Forms::Node *z = b.TreeView1->SelectedItem();
    ASSERT_EQ(z->Text(), QStringLiteral("Z"));

    // A name Windows does not allow is made under a valid disk name and keeps its display name.
    TestEnv::boxes().answerInput(QStringLiteral("Отчёт: итог"), QStringLiteral("Введите имя папки"));
    // The answer is queued beforehand because newFolder asks for the name while it runs. The
    // folder is made under the selected node, Z, and its own node becomes the selection.
    b.newFolder();
    Forms::Node *made = b.TreeView1->SelectedItem();
    ASSERT_NE(made, z);
    EXPECT_EQ(made->Text(), QStringLiteral("Отчёт: итог"));
    // Text keeps the name as typed and Tag the name on disk. Paths have to be built from Tag, as
    // the checks below do; the two differ here because of the colon.
    const QString disk = made->Tag().toString();
    EXPECT_FALSE(disk.isEmpty());
    EXPECT_FALSE(disk.contains(u':'));
    EXPECT_TRUE(QFileInfo(WinPath::toNative(root + QStringLiteral("\\Z\\") + disk)).isDir());
    // With its first child Z shows the same open folder as a filled root.
    EXPECT_EQ(z->Image(), QStringLiteral("OpenFold"));

    // Cancel in the input box makes nothing.
    TestEnv::boxes().answerInput(QString(), QStringLiteral("Введите имя папки"));
    b.TreeView1->setSelectedItem(z);
    // Counted with the new folder in the tree. The cancelled input and the refused deletion must
    // both leave this number, and the real deletion one less.
    const int count = b.TreeView1->Nodes().Count();
    b.newFolder();
    EXPECT_EQ(b.TreeView1->Nodes().Count(), count);

    // A comment typed for Z is saved when the box loses the focus; an empty one deletes the file.
    b.showDetails(z);
    b.txtDirinfo->setPlainText(QStringLiteral("Новый"));
    // Called directly in place of the loss of focus. Z is both selected and shown at this point,
    // so the text goes into Z's dirinfo.
    b.saveComment();
    const QString dirinfo = WinPath::toNative(root + QStringLiteral("\\Z\\dirinfo"));
    // Saving adds a line break of its own: five letters without a break become five bytes and one
    // CR LF.
    EXPECT_EQ(TestEnv::readFile(dirinfo), QByteArray("\xcd\xee\xe2\xfb\xe9\r\n"));
    b.showDetails(z);
    EXPECT_EQ(b.txtDirinfo->toPlainText(), QStringLiteral("Новый\n"));
    // Saved again with the break it was loaded with: the file ends with two breaks.
    b.txtDirinfo->setPlainText(QStringLiteral("Новый!\n"));
    b.saveComment();
    // The break inside the text is written as CR LF and the added one follows it, which makes the
    // two at the end.
    EXPECT_EQ(TestEnv::readFile(dirinfo), QByteArray("\xcd\xee\xe2\xfb\xe9!\r\n\r\n"));
    b.txtDirinfo->setPlainText(QString());
    b.saveComment();
    EXPECT_FALSE(QFile::exists(dirinfo));

    // Delete without Shift asks first; No keeps the folder and its node.
    TestEnv::boxes().answerMsg(Boxes::vbNo);
    b.TreeView1->setSelectedItem(made);
    b.showDetails(made);
    // The function keys have consecutive codes, so F1 plus 7 is F8.
    int key = Forms::vbKeyF1 + 7;  // F8
    emit b.KeyDown(key, 0);
    // No answer left over proves that the question was really asked; without this check a key that
    // did nothing would pass the two checks that follow.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(QFileInfo(WinPath::toNative(root + QStringLiteral("\\Z\\") + disk)).isDir());
    EXPECT_EQ(b.TreeView1->Nodes().Count(), count);
    // Shift+Delete deletes the new folder at once; Path becomes its parent folder.
    b.TreeView1->setSelectedItem(made);
    b.showDetails(made);
    // The argument is the Shift state, 1 for Shift held down. No answer is queued for this call,
    // since no question is expected.
    b.DeleteSelectedObject(1);
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(root + QStringLiteral("\\Z\\") + disk)));
    EXPECT_EQ(b.TreeView1->Nodes().Count(), count - 1);
    EXPECT_TRUE(WinPath::samePath(b.Path, root + QStringLiteral("\\Z")));
}

// Compares with the state found at the start instead of assuming a default, so the test holds
// whichever way the Work filter is set at first.
TEST(frmBrowse, FilterButtonsToggleTheirFlags)
{
    frmBrowse b;
    Forms::Load(&b);
    const bool works = b.BrowseFiltr().ShowWorks;
    b.Toolbar1_ButtonClick(QStringLiteral("Work"));
    EXPECT_NE(b.BrowseFiltr().ShowWorks, works);
    // The button's value has to follow the flag: if works was true, the click turns the flag off
    // and the button shows 0, otherwise 1.
    EXPECT_EQ(b.Toolbar1->Buttons().Item(QStringLiteral("Work"))->Value(), works ? 0 : 1);
    b.Toolbar1_ButtonClick(QStringLiteral("Work"));
    EXPECT_EQ(b.BrowseFiltr().ShowWorks, works);
    // A copy, not a reference, so that the check after the click compares with the earlier state
    // and not with itself.
    const panelFiltr before = b.BrowseFiltr();
    b.Toolbar1_ButtonClick(QStringLiteral("ApplyFiltr"));
    EXPECT_EQ(b.BrowseFiltr().ShowFiles, before.ShowFiles);
    // For a first argument of 3 the second one chooses the picture, 1 for the disk and 2 for the
    // printer. A kind without a picture, here 7, gives an empty string.
    EXPECT_EQ(frmBrowse::strImage(3, 1), QStringLiteral("Disk"));
    EXPECT_EQ(frmBrowse::strImage(3, 2), QStringLiteral("Printer"));
    EXPECT_EQ(frmBrowse::strImage(2, 0), QStringLiteral("Server"));
    EXPECT_EQ(frmBrowse::strImage(7, 0), QString());
}

namespace {

using QuentaTestSupport::NetworkScope;

} // namespace

TEST(modLAN, AsksForAPasswordUntilItIsTakenOrCancelled)
{
    // Replaces the network for the length of this test; net.fake records the passwords tried and
    // the connections cancelled.
    NetworkScope net;
    // An unknown share is reported at once: only a password error leads to the password window, so
    // no box may have been shown.
    EXPECT_EQ(modLAN::Connect(QStringLiteral("\\\\OTHER\\x")), ERROR_BAD_NET_NAME_);
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    // Emptied so that the list compared below holds nothing but the tries for the docs share.
    net.fake->attempts.clear();

    // Answers are used up in the order queued: the first window gives a wrong password and the
    // second the right one, so the loop has to come round exactly once more.
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmLogin"), {{QStringLiteral("LoginSucceeded"), true},
                                                   {QStringLiteral("Password"), QStringLiteral("wrong")}})
        .answerDialog(QStringLiteral("frmLogin"), {{QStringLiteral("LoginSucceeded"), true},
                                                   {QStringLiteral("Password"), QStringLiteral("secret")}});
    EXPECT_EQ(modLAN::Connect(QStringLiteral("\\\\SERVER\\docs")), 0);
    // The first try goes out without a password, before any window. Two windows then add one try
    // each, which makes three.
    EXPECT_EQ(net.fake->attempts, QStringList({QString(), QStringLiteral("wrong"), QStringLiteral("secret")}));
    const auto &shown = TestEnv::boxes().shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.front().arguments.value(QStringLiteral("Comments")).toString(),
              QStringLiteral("Введите пароль для доступа к ресурсу \r\n\\\\SERVER\\docs"));
    EXPECT_EQ(shown.front().arguments.value(QStringLiteral("UserName")).toString(), QStringLiteral("ivan"));

    TestEnv::boxes().answerDialog(QStringLiteral("frmLogin"), {{QStringLiteral("LoginSucceeded"), false}});
    // Cancelling ends the loop and returns the error of the refused try, so a caller cannot
    // mistake it for the 0 of success.
    EXPECT_EQ(modLAN::Connect(QStringLiteral("\\\\SERVER\\docs")), ERROR_INVALID_PASSWORD_);

    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("Отсоединиться от ресурса "));
    // With Request set the user is asked first; No gives -1 and leaves the connection alone. With
    // false the same call disconnects without asking and returns 0.
    EXPECT_EQ(modLAN::Disconnect(QStringLiteral("\\\\SERVER\\docs"), true), -1);
    EXPECT_TRUE(net.fake->cancelled.isEmpty());
    EXPECT_EQ(modLAN::Disconnect(QStringLiteral("\\\\SERVER\\docs"), false), 0);
    EXPECT_EQ(net.fake->cancelled, QStringList({QStringLiteral("\\\\SERVER\\docs")}));
}

// Goes down the fake network level by level, from the whole network to a server and then to a
// share. Each double-click acts on the selected node, which is why the selection is set before
// every one.
TEST(frmBrowse, BrowsesTheNetworkAndReportsARefusedShare)
{
    NetworkScope net;
    frmBrowse b;
    Forms::Load(&b);
    b.TreeView1_DblClick();
    // No Root is given here, and the first filling then offers the node of the whole network.
    Forms::Node *all = b.TreeView1->Nodes().Find(QStringLiteral("Вся сеть"));
    ASSERT_NE(all, nullptr);
    b.TreeView1->setSelectedItem(all);
    b.TreeView1_DblClick();
    ASSERT_EQ(all->Children(), 1);
    Forms::Node *server = all->Child();
    b.showDetails(server);
    // For a server the comment box shows its network remark instead of a dirinfo file. OK stays
    // off, as a server by itself is not a folder that could be chosen.
    EXPECT_EQ(b.txtDirinfo->toPlainText(), QStringLiteral("Сервер"));
    EXPECT_FALSE(b.cmdOK->isEnabled());
    b.TreeView1->setSelectedItem(server);
    b.TreeView1_DblClick();
    // The printer is not shown, yet it counts in the Tag of the share after it.
    ASSERT_EQ(server->Children(), 1);
    Forms::Node *docs = server->Child();
    EXPECT_EQ(docs->Text(), QStringLiteral("docs"));
    EXPECT_EQ(docs->Tag().toInt(), 2);
    EXPECT_EQ(b.GetNodePath(docs), QStringLiteral("\\\\SERVER\\docs"));

    b.TreeView1->setSelectedItem(docs);
    // Both answers must be queued before the double-click: the password window is cancelled first,
    // and that refusal then brings up the message.
    TestEnv::boxes().answerDialog(QStringLiteral("frmLogin"), {{QStringLiteral("LoginSucceeded"), false}});
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не удалось подключиться к ресурсу"));
    b.TreeView1_DblClick();
    // A refused share stays in the tree without children.
    EXPECT_EQ(docs->Children(), 0);
    EXPECT_EQ(TestEnv::boxes().shown().back().prompt,
              QStringLiteral("Не удалось подключиться к ресурсу\r\n\\\\SERVER\\docs"));
}

// Works on a loaded picker that is never shown, and checks what a caller gets: the bare names in
// order, Cancel and an unchanged Path.
TEST(frmSelectFile, GathersNamesFromTheFolderTree)
{
    const QString root = TestEnv::makeDir(QStringLiteral("W"));
    TestEnv::writeFile(QStringLiteral("W/b.txt"), "x");
    TestEnv::writeFile(QStringLiteral("W/a.doc"), "x");
    TestEnv::writeFile(QStringLiteral("W/.secret"), "x");  // hidden: never listed
    TestEnv::writeFile(QStringLiteral("W/Sub/c.txt"), "x");
    frmSelectFile p;
    // Path has to be set before loading, because loading fills the tree and the list from it.
    p.Path = win(root);
    Forms::Load(&p);
    EXPECT_TRUE(p.Cancel);
    // Four entries lie in the folder, but only two are listed: the hidden file is left out and Sub
    // belongs to the tree. The order is by name, since b.txt was written first and a.doc comes
    // first.
    ASSERT_EQ(p.ListView1->ListItems().Count(), 2);
    EXPECT_EQ(p.ListView1->ListItems().Item(1)->Text(), QStringLiteral("a.doc"));
    Forms::Node *top = p.TreeView1->Nodes().Item(QStringLiteral("N1"));
    ASSERT_EQ(childTexts(top), QStringList({QStringLiteral("Sub")}));

    // The list starts with its first file selected; the second one is chosen instead.
    EXPECT_TRUE(p.ListView1->ListItems().Item(1)->Selected());
    // Deselected by hand so that b.txt alone goes over to the right.
    p.ListView1->ListItems().Item(1)->setSelected(false);
    p.ListView1->ListItems().Item(2)->setSelected(true);
    p.moveRight();
    // Selected anew because moving a name clears its selection, while the file itself stays in the
    // left list.
    p.ListView1->ListItems().Item(2)->setSelected(true);
    p.moveRight();  // the same name twice stands twice
    // Lists the files of Sub instead. The names already chosen stay, so one choice can be gathered
    // from several folders.
    p.TreeView1_NodeClick(top->Child());
    ASSERT_EQ(p.ListView1->ListItems().Count(), 1);
    EXPECT_TRUE(p.ListView1->ListItems().Item(1)->Selected());
    p.moveRight();
    p.moveRight();  // nothing selected: nothing added
    // Only bare names are kept: nothing in the result tells that c.txt came from Sub and the other
    // two from the top folder.
    EXPECT_EQ(p.chosen(), QStringList({QStringLiteral("b.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")}));
    p.ListView2->ListItems().Item(1)->setSelected(true);
    // Takes out the selected entry and not every entry of that name, so one of the two b.txt
    // remains.
    p.moveLeft();
    p.cmdOK_Click();
    // Has to be read before unloading, which sets Cancel back to true.
    EXPECT_FALSE(p.Cancel);
    EXPECT_EQ(p.chosen(), QStringList({QStringLiteral("b.txt"), QStringLiteral("c.txt")}));
    // Picking in a subfolder does not move Path; it is still the folder the caller gave.
    EXPECT_EQ(p.Path, win(root));
    Forms::Unload(&p);
    EXPECT_TRUE(p.Cancel);  // any closing counts as Cancel
}

TEST(frmBrowse, FilterRowShowsOnlyForAPanel)
{
    frmBrowse b;
    // One fixed size for both showings, so that the two heights of the tree can be compared.
    b.resize(600, 400);
    b.Show();
    QCoreApplication::processEvents();
    b.panelNumber = 0;
    // Emitted by hand so that the layout done on activation does not depend on the window system
    // giving the window the focus.
    emit b.Activate();
    EXPECT_TRUE(b.Picture2->isHidden());
    // The height without the filter row, kept as the measure for the second showing.
    const double tree = b.TreeView1->Height();
    // The next showing, for a panel.
    b.Hide();
    // Changed while the window is hidden, so that the next showing lays itself out for the panel.
    b.panelNumber = 2;
    b.Show();
    QCoreApplication::processEvents();
    emit b.Activate();
    EXPECT_FALSE(b.Picture2->isHidden());
    EXPECT_FALSE(b.lblFiltr->isHidden());
    // The tree gives up about the height of the row; the tolerance of 30 leaves room for margins.
    EXPECT_NEAR(b.TreeView1->Height(), tree - b.Picture2->Height(), 30);
    b.Hide();
}

TEST(frmBrowse, TheWindowAndItsBoxesLookAsADialogOfTheShell)
{
    // Declared before the dialog and so destroyed after it. In the opposite order an owner that is
    // the dialog's Qt parent would delete an object living on the stack.
    QWidget owner;
    frmBrowse b(&owner);
    b.Show();
    QCoreApplication::processEvents();
    // A sizable window that can be maximised, not minimised.
    EXPECT_TRUE(b.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(b.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(b.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The comment box on the tool-tip background; the template box in both tool-tip colours.
    const QPalette tip = QApplication::palette();
    // One colour to compare: the role read from the box and the role wanted from the application's
    // palette. The name goes into the failure message, as txtTemplate stands in the table twice.
    struct Case {
        const char *box;
        QWidget *widget;
        QPalette::ColorRole role;
        QPalette::ColorRole want;
    };
    for (const Case &c : {Case{"txtDirinfo", b.txtDirinfo, QPalette::Base, QPalette::ToolTipBase},
                          Case{"txtTemplate", b.txtTemplate, QPalette::Base, QPalette::ToolTipBase},
                          Case{"txtTemplate", b.txtTemplate, QPalette::Text, QPalette::ToolTipText}})
        EXPECT_EQ(c.widget->palette().color(c.role), tip.color(c.want)) << c.box << ' ' << int(c.role);
    b.Hide();
}

TEST(frmLogin, AsksForThePasswordOfTheLoggedOnUser)
{
    // The password window as the program's start-up registers it.
    Form1 shell;
    shell.setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    ShellStartup::install(shell);
    // The factory takes the window's arguments as a map and returns its answers as another, the
    // same names that the tests with queued answers use.
    const Boxes::DialogFactory factory = Boxes::registeredDialog(QStringLiteral("frmLogin"));
    ASSERT_TRUE(factory);
    // The factory does not return while the modal window is open, so the checks are queued first.
    // The timer fires in the window's own event loop, when the window is already visible.
    QTimer::singleShot(0, [] {
        // The factory hands out no pointer to its window, so it is looked for among the top-level
        // windows, which also include the shell.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dlg = qobject_cast<Quenta::frmLogin *>(w);
            if (!dlg || !dlg->isVisible())
                continue;
            EXPECT_EQ(dlg->lblComments->Caption(), modLAN::requestText(QStringLiteral("\\\\S\\d")));
            EXPECT_TRUE(dlg->txtUserName->Locked());
            EXPECT_EQ(dlg->txtUserName->Text(), QStringLiteral("ivan"));
            EXPECT_EQ(dlg->txtPassword->echoMode(), QLineEdit::Password);
            // A fixed dialog frame: no system menu, no minimise or maximise button, one size;
            // centred on the screen.
            const Qt::WindowFlags flags = dlg->windowFlags();
            for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                        Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
                EXPECT_FALSE(flags.testFlag(hint)) << int(hint);
            EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
            // Equal limits are how a Qt window gets a fixed size.
            EXPECT_EQ(dlg->minimumSize(), dlg->maximumSize());
            const QPoint centre = dlg->screen()->availableGeometry().center();
            // Manhattan length adds both offsets: 2 across and 2 down still pass, 3 and 2 do not.
            // The slack covers the rounding of the centres.
            EXPECT_LE((dlg->frameGeometry().center() - centre).manhattanLength(), 4);
            EXPECT_DOUBLE_EQ(dlg->lblComments->font().pointSizeF(), 9.75);
            dlg->txtPassword->setText(QStringLiteral("pw"));
            // Ends the modal loop; without the click the factory call below would never return.
            dlg->cmdOK->click();
        }
    });
    const QVariantMap answer = factory({{QStringLiteral("Comments"), modLAN::requestText(QStringLiteral("\\\\S\\d"))},
                                        {QStringLiteral("UserName"), QStringLiteral("ivan")}});
    EXPECT_TRUE(answer.value(QStringLiteral("LoginSucceeded")).toBool());
    EXPECT_EQ(answer.value(QStringLiteral("Password")).toString(), QStringLiteral("pw"));
}

// The password window's picture: icon 22 of the program's icon library in the themed look, the
// built-in one otherwise.
TEST(frmLogin, ShowsTheLibraryPictureInTheThemedLook)
{
    Form1 shell;
    const QString app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
    shell.setAppPath(app);
    // Set besides the shell's path because the picture is fetched through this shared instance,
    // which needs to know the folder of the icon library.
    cQuenta::instance().setAppPath(app);
    QList<IconExtract::LibraryIcon> icons;
    // Icons 0 to 22, which makes 23, all blue but the last. An index that is off by one would
    // therefore show blue and fail.
    for (int i = 0; i <= 22; ++i) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(i == 22 ? QColor(Qt::red) : QColor(Qt::blue));
        icons << IconExtract::LibraryIcon{i, IconExtract::writeIco({image})};
    }
    // The library has to be on disk before the first window asks for its picture.
    TestEnv::writeFile(QStringLiteral("app/Tovrel.icl"), IconExtract::writeLibrary(icons));
    ShellStartup::install(shell);
    const Boxes::DialogFactory factory = Boxes::registeredDialog(QStringLiteral("frmLogin"));
    ASSERT_TRUE(factory);
    for (const bool themed : {true, false}) {
        // Changed after the installation and between two openings, so the look has to be asked for
        // at each opening and not remembered.
        shell.themed = themed;
        QColor shown;
        // Capturing by reference is sound here, as the timer runs inside the factory call of the
        // same pass, while shown still exists.
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dlg = qobject_cast<Quenta::frmLogin *>(w); dlg && dlg->isVisible()) {
                    // The middle of the 32 x 32 picture, away from its edges.
                    shown = dlg->Picture1->Picture().pixmap().toImage().pixelColor(16, 16);
                    dlg->cmdCancel->click();
                }
        });
        factory({{QStringLiteral("Comments"), modLAN::requestText(QStringLiteral("\\\\S\\d"))}});
        // One comparison serves both passes: red is required when themed and must not appear
        // otherwise.
        EXPECT_EQ(shown == QColor(Qt::red), themed) << themed;
    }
}

TEST(frmBrowse, OpensTheFoldersOfAZipArchive)
{
    const QString root = TestEnv::makeDir(QStringLiteral("Arc"));
    TestEnv::writeFile(QStringLiteral("src/top/inner/x.txt"), "x");
    TestEnv::writeFile(QStringLiteral("src/other/y.txt"), "y");
    TestEnv::writeFile(QStringLiteral("Arc/plain.txt"), "z");
    QProcess zip;
    zip.setWorkingDirectory(TestEnv::home() + QStringLiteral("/src"));
    // Run inside src with a dot as the source, so the entries begin with top/ and other/ and not
    // with a folder src. The test needs the zip program on the machine.
    zip.start(QStringLiteral("zip"), {QStringLiteral("-qr"), root + QStringLiteral("/Box.ZIP"), QStringLiteral(".")});
    ASSERT_TRUE(zip.waitForFinished(30000));
    ASSERT_EQ(zip.exitCode(), 0);

    // Registers the archive reader with the folder browser; this comes before the window is made
    // and an archive opened.
    Druve::installBrowseArchives();
    frmBrowse b;
    b.Root = win(root);
    b.ShowFiles = false;
    b.ShowArchives = true;  // archives only: the text file is left out, the capital ZIP is taken
    Forms::Load(&b);
    b.TreeView1_DblClick();
    Forms::Node *top = b.TreeView1->Nodes().Item(QStringLiteral("Root"));
    ASSERT_EQ(childTexts(top), QStringList({QStringLiteral("Box.ZIP")}));
    Forms::Node *box = top->Child();
    b.TreeView1->setSelectedItem(box);
    b.TreeView1_DblClick();
    QStringList folders = childTexts(box);
    // Sorted because the order of the folders in an archive depends on how it was packed, and the
    // check is about the names only.
    folders.sort();
    ASSERT_EQ(folders, QStringList({QStringLiteral("other"), QStringLiteral("top")}));
    // For the same reason top may be the first or the second child; with exactly two children, the
    // one that is not first must be Next.
    Forms::Node *topFolder = box->Child()->Text() == QLatin1String("top") ? box->Child() : box->Child()->Next();
    b.TreeView1->setSelectedItem(topFolder);
    b.TreeView1_DblClick();
    EXPECT_EQ(childTexts(topFolder), QStringList({QStringLiteral("inner")}));
    b.showDetails(topFolder);
    EXPECT_TRUE(b.Toolbar2->isHidden());  // no command inside an archive
    EXPECT_TRUE(b.cmdOK->isEnabled());
    // The path runs on through the archive as if it were a folder.
    EXPECT_EQ(b.txtPath->Text(), QStringLiteral("Arc\\Box.ZIP\\top"));
    // A second double-click on the opened archive adds nothing.
    const int count = b.TreeView1->Nodes().Count();
    b.TreeView1->setSelectedItem(box);
    b.TreeView1_DblClick();
    EXPECT_EQ(b.TreeView1->Nodes().Count(), count);
}

namespace {

// The picker opens with its full list focused on the first file, selected; a folder chosen in
// the tree is listed the same way.
TEST(frmSelectFile, TheFullListStartsAtItsFirstFileSelectedAndFocused)
{
    const QString root = TestEnv::makeDir(QStringLiteral("W"));
    TestEnv::writeFile(QStringLiteral("W/b.txt"), "x");
    TestEnv::writeFile(QStringLiteral("W/a.doc"), "x");
    TestEnv::writeFile(QStringLiteral("W/Sub/d.txt"), "x");
    TestEnv::writeFile(QStringLiteral("W/Sub/c-with-a-rather-long-name-for-its-column.txt"), "x");
    frmSelectFile p;
    p.Path = win(root);
    // Really shown and activated, unlike in the other picker test, because keyboard focus exists
    // only in the active window.
    p.Show();
    p.activateWindow();
    ASSERT_TRUE(UserInput::waitUntil([&] { return QApplication::activeWindow() == &p; }));
    // Lets the work queued by the activation finish before the selection is read.
    QApplication::processEvents();
    // Collects every selected name and not just the first, so a comparison also proves that
    // nothing else is selected.
    auto selected = [](Forms::ListView *lv) {
        QStringList out;
        for (Forms::ListItem *item : lv->ListItems())
            if (item->Selected())
                out << item->Text();
        return out;
    };
    EXPECT_EQ(selected(p.ListView1), QStringList{QStringLiteral("a.doc")});
    ASSERT_NE(p.ListView1->SelectedItem(), nullptr);
    EXPECT_EQ(p.ListView1->SelectedItem()->Text(), QStringLiteral("a.doc"));
    // The view inside the list control must hold the focus, since that is what receives the keys.
    EXPECT_TRUE(p.ListView1->currentView()->hasFocus());
    // A key goes to the list: Down moves to the second file.
    UserInput::key(Qt::Key_Down);
    // The selection moves and does not grow: a.doc must be gone from it.
    EXPECT_EQ(selected(p.ListView1), QStringList{QStringLiteral("b.txt")});

    // Taken as a plain Qt item view so that the row can be found and clicked with the mouse, the
    // way a user would do it.
    auto *tree = qobject_cast<QAbstractItemView *>(p.TreeView1);
    ASSERT_NE(tree, nullptr);
    const QModelIndex sub = UserInput::rowWithText(tree, QStringLiteral("Sub"));
    ASSERT_TRUE(sub.isValid());
    UserInput::clickRow(tree, sub);
    ASSERT_TRUE(UserInput::waitUntil([&] { return p.ListView1->ListItems().Count() == 2; }));
    const QString longName = QStringLiteral("c-with-a-rather-long-name-for-its-column.txt");
    // By name the long one comes before d.txt, so it is the first file and the one selected.
    EXPECT_EQ(selected(p.ListView1), QStringList{longName});
    // The column fits the long name.
    const int textWidth = p.ListView1->fontMetrics().horizontalAdvance(longName);
    EXPECT_GE(p.ListView1->ColumnWidthPixels(0), textWidth);
    p.close();
}

} // namespace
