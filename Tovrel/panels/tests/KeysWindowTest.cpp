// The panels' one key handler on a real main window: Home, the keys of a panel without a
// current row, the selection keys, F4, Space, Alt+F5, Ctrl+PgDn and Enter in an archive, the
// menu items that send keys, and the refresh of the active panel.

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Process/Process.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/archives/windows/PanelArchives.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/tests/FileOpFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// The tests share one pattern: place a folder in a panel, add rows by hand, send a key, then
// compare the selection, the key code, the boxes shown or the programs started. A row is added
// selected unless the last argument of row() is false, so many tests begin with a selection that
// the key has to change.
class KeysWindow : public FileOpFixture {
protected:
    // Sends a key to panel n as the list does; gives the key code as the handler left it.
    int press(int n, int code, int shift = 0)
    {
        // The handler writes its answer back into code, so it has to run before emit returns. A
        // result of 0 means the key was used up, the same number means it is left to the list, and
        // another number means it was turned into a different key, as 34 becomes 13 on a folder in
        // an archive.
        emit lv(n)->KeyDown(code, shift);
        return code;
    }
    QStringList selected(int n)
    {
        // The texts come in row order, not in the order of selection, so expected lists must
        // follow the order in which the rows were added.
        QStringList out;
        for (Forms::ListItem *item : lv(n)->ListItems())
            if (item->Selected())
                out << item->Text();
        return out;
    }
};

TEST_F(KeysWindow, HomeSelectsDotDotAloneWhateverTheShift)
{
    place(1, QStringLiteral("A"));
    // The shift values are a bit mask: 1 is Shift, 2 is Ctrl and 4 is Alt.
    for (int shift : {0, 1, 2}) {
        // Each pass needs fresh rows, since the pass before left ".." selected and the others not.
        // With "a" and "b" selected again, the check also proves that Home takes their selection
        // away.
        lv(1)->ListItems().Clear();
        row(1, QStringLiteral("."), QStringLiteral("DirUp"), {}, 0, 0, false);
        row(1, QStringLiteral(".."), QStringLiteral("DirUp"), {}, 0, 0, false);
        row(1, QStringLiteral("a"), QStringLiteral("Any_File"), QStringLiteral("txt"));
        row(1, QStringLiteral("b"), QStringLiteral("Any_File"), QStringLiteral("txt"));
        EXPECT_EQ(press(1, 36, shift), 0) << shift;
        EXPECT_EQ(selected(1), QStringList{QStringLiteral("..")}) << shift;
        EXPECT_EQ(lv(1)->SelectedItem()->Text(), QStringLiteral(".."));
    }
    // Without a ".." row nothing changes and the list keeps the key.
    lv(4)->ListItems().Clear();
    row(4, QStringLiteral("a"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    // An unchanged 36 lets the list carry out its own Home.
    EXPECT_EQ(press(4, 36), 36);
    EXPECT_EQ(selected(4), QStringList{QStringLiteral("a")});
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

TEST_F(KeysWindow, KeysOfARowDoNothingWithoutACurrentRow)
{
    place(1, QStringLiteral("A"));
    // Another panel is made the active one first, so the value 1 below can only come from the key.
    // The panel that sends a key becomes active even when the key then finds no row to work on.
    m_form->Ind_listview = 4;
    EXPECT_EQ(press(1, 115), 115);
    EXPECT_EQ(m_form->Ind_listview, 1);
    EXPECT_EQ(panels().lastKeyCode(), 115);

    // A listed panel whose rows are none of them current: Enter, Delete, F5, F6, F8 and the
    // keys of no row or of the panel itself, pressed by the user, show nothing and change nothing.
    TestEnv::writeFile(QStringLiteral("A/a.txt"), "a");
    row(1, QStringLiteral(".."), QStringLiteral("DirUp"), {}, 0, 0, false);
    row(1, QStringLiteral("a"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0, 0, false);
    // Adding rows may leave one of them current, so the current row is taken away explicitly once
    // both are in.
    lv(1)->setSelectedItem(nullptr);
    // UserInput::key names no widget, so the window must be active and the list's view must hold
    // the focus before the loop, or the keys would not test this panel.
    m_form->activateWindow();
    lv(1)->currentView()->setFocus();
    ASSERT_TRUE(UserInput::waitUntil([this] { return lv(1)->currentView()->hasFocus(); }));
    for (const auto &[key, mods] : {std::pair{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier},
                                    {Qt::Key_F5, Qt::NoModifier}, {Qt::Key_F6, Qt::NoModifier},
                                    {Qt::Key_F8, Qt::NoModifier}, {Qt::Key_Return, Qt::ControlModifier},
                                    {Qt::Key_A, Qt::NoModifier}, {Qt::Key_Minus, Qt::KeypadModifier}}) {
        // These keys take the whole path from the keyboard, unlike press(), which starts at the
        // list's signal.
        UserInput::key(key, mods);
        EXPECT_TRUE(TestEnv::boxes().shown().empty()) << key;
    }
    // The file on disk and both rows must outlast Delete and F8, which without a current row have
    // nothing to delete.
    EXPECT_TRUE(QFileInfo::exists(native(QStringLiteral("A/a.txt"))));
    EXPECT_EQ(lv(1)->ListItems().Count(), 2);
}

// With the program's start-up, which installs the FTP view.
class KeysWindowStarted : public KeysWindow {
protected:
    void SetUp() override
    {
        // The flag must be set before the base set-up runs, so that it is already in place while
        // the fixture is being prepared.
        m_installStartUp = true;
        KeysWindow::SetUp();
    }
};

TEST_F(KeysWindowStarted, APanelShowingAnFtpSiteHandsItsKeysToTheFtpKeys)
{
    place(1, QStringLiteral("A"));
    row(1, QStringLiteral(".."), QStringLiteral("DirUp"), {}, 0, 0, false);
    row(1, QStringLiteral("a"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    // Only the flag makes this an FTP panel; the test itself connects to no server, and the rows
    // are ordinary ones.
    panels().panel[1].ftpConnected = true;
    m_form->Ind_listview = 4;
    // Keys of no FTP row do nothing, not even the panel's own (quick search, select by mask).
    for (const auto &[code, shift] : {std::pair{107, 1}, {70, 4}, {36, 2}})
        EXPECT_EQ(press(1, code, shift), code);
    EXPECT_EQ(m_form->Ind_listview, 1);
    // Ctrl+Home selects ".." in an ordinary panel, and Shift+Num + selects every row but the
    // navigation ones. That "a" alone is still selected shows that neither action ran here.
    EXPECT_EQ(selected(1), QStringList{QStringLiteral("a")});
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    // Home selects ".." and is not passed on; F7 asks for the new folder's name.
    EXPECT_EQ(press(1, 36, 0), 0);
    EXPECT_EQ(selected(1), QStringList{QStringLiteral("..")});
    // The answer is queued before the key, because the prompt is answered while press() is still
    // running. No answers pending afterwards proves that F7 did ask.
    TestEnv::boxes().answerInput(QString(), QStringLiteral("папки"));
    press(1, 118, 0);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    // The flag is cleared before the fixture is torn down, so that nothing run at the end still
    // takes panel 1 for an FTP site.
    panels().panel[1].ftpConnected = false;
}

TEST_F(KeysWindow, NumPlusAndNumMinusSelectByKind)
{
    place(1, QStringLiteral("A"));
    const char *rows[][2] = {{"..", "DirUp"}, {"f", "Any_File"}, {"d", "CloseFold"}, {"h", "CloseFoldHidden"},
                             {"w", "Work"},   {"r", "Relative"}, {"p", "Plans"}};
    // All the rows start selected, ".." included, so the first case also shows that plain Num +
    // drops the rows of other kinds and does not merely add files.
    for (const auto &r : rows)
        row(1, QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), {}, 0, 0, true);
    struct Case {
        int code, shift;
        QStringList expected;
    };
    // The cases run on one list without a reset, so their order matters. The third expects f, d
    // and h only because the second left them selected, and the last one clears what the fourth
    // selected.
    const Case cases[] = {
        {107, 0, {QStringLiteral("f")}},
        {107, 4, {QStringLiteral("f"), QStringLiteral("d"), QStringLiteral("h")}},
        {109, 1, {QStringLiteral("f"), QStringLiteral("d"), QStringLiteral("h")}},  // Shift+Num - is no key
        {107, 1, {QStringLiteral("f"), QStringLiteral("d"), QStringLiteral("h"), QStringLiteral("w"), QStringLiteral("r"),
                  QStringLiteral("p")}},
        {109, 0, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(press(1, c.code, c.shift), c.code);
        EXPECT_EQ(selected(1), c.expected) << c.code << " " << c.shift;
        // An empty expectation ends the loop, so {109, 0} has to stay the last case: one placed
        // after it would not run.
        if (c.expected.isEmpty())
            break;
    }
    // Ctrl+Num + only deselects the navigation rows.
    lv(1)->ListItems().Item(1)->setSelected(true);
    // Items count from 1, so Item(1) is ".." and Item(5) is "w". Both are selected before the key,
    // and only "w" may remain.
    lv(1)->ListItems().Item(5)->setSelected(true);
    press(1, 107, 2);
    EXPECT_EQ(selected(1), QStringList{QStringLiteral("w")});
}

// F4 opens the file in the desktop's text editor: the default application of text/plain.
TEST_F(KeysWindow, F4EditsTheStoredFileInTheEditor)
{
    auto *runner = new Proc::RecordingRunner;
    // setRunner takes ownership of the recorder and gives back the runner used so far. The raw
    // pointer is kept only to read the requests, and it is valid until the real runner is put back
    // at the end.
    std::unique_ptr<Proc::Runner> real = Proc::setRunner(std::unique_ptr<Proc::Runner>(runner));
    const QString editor = TestEnv::writeFile(QStringLiteral("bin/editor"), "#!/bin/sh\n");
    QFile::setPermissions(editor, QFile::permissions(editor) | QFile::ExeOwner);
    // Writes a desktop entry with the given command line and makes it the default for text/plain.
    // A second call overwrites the same entry, so the next F4 must pick up the new command. In
    // Exec, %f stands for the path of the one file to open.
    auto editorIs = [](const QString &exec) {
        TestEnv::writeFile(QStringLiteral(".local/share/applications/tovrel-test-editor.desktop"),
                           (QStringLiteral("[Desktop Entry]\nType=Application\nName=Editor\nExec=") + exec + u'\n').toUtf8());
        TestEnv::writeFile(QStringLiteral(".config/mimeapps.list"), "[Default Applications]\ntext/plain=tovrel-test-editor.desktop\n");
    };
    editorIs(editor + QStringLiteral(" %f"));
    TestEnv::writeFile(QStringLiteral("A/r1.doc"), "r");
    TestEnv::writeFile(QStringLiteral("A/.secret.txt"), "s");
    // The record ties the stored name r1.doc to the shown name "Отчёт.txt". The editor must
    // receive the stored one, since no file of the shown name exists on disk.
    ShellNames::nnAppendRecord(win(QStringLiteral("A")), QStringLiteral("r1"), QStringLiteral("doc"), QStringLiteral("Отчёт"),
                               QStringLiteral("txt"), 0);
    place(1, QStringLiteral("A"));
    row(1, QStringLiteral("Отчёт"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0,
        recordOf(1, QStringLiteral("r1"), QStringLiteral("doc")));
    EXPECT_EQ(press(1, 115), 115);
    ASSERT_EQ(runner->requests.size(), 1u);
    EXPECT_EQ(runner->requests.front().program, editor);
    EXPECT_EQ(runner->requests.front().arguments, QStringList{native(QStringLiteral("A/r1.doc"))});

    // A hidden file counts as missing; a folder row is no file to edit.
    lv(1)->ListItems().Clear();
    row(1, QStringLiteral(".secret"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Файл ") + win(QStringLiteral("A/.secret.txt")) +
                                                QStringLiteral("не найден!"));
    press(1, 115);
    lv(1)->ListItems().Clear();
    // No answer is queued for the folder row, and the box count at the end leaves no room for a
    // box from it.
    row(1, QStringLiteral("Sub"), QStringLiteral("CloseFold"));
    press(1, 115);
    // The editor of the desktop is not there: the box names the program tried.
    editorIs(QStringLiteral("/nonexistent/editor %f"));
    lv(1)->ListItems().Clear();
    row(1, QStringLiteral("r1"), QStringLiteral("Any_File"), QStringLiteral("doc"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Файл /nonexistent/editor не найден!"));
    press(1, 115);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    // The two boxes are for the hidden file and for the absent editor. The request count is still
    // 1, so none of the three later presses started a program.
    EXPECT_EQ(TestEnv::boxes().shown().size(), 2u);
    EXPECT_EQ(runner->requests.size(), 1u);
    // This destroys the recorder, so runner must not be used after it.
    Proc::setRunner(std::move(real));
}

TEST_F(KeysWindow, AltEnterOpensTheFileOnDiskOrTheAddressItHolds)
{
    auto *runner = new Proc::RecordingRunner;
    std::unique_ptr<Proc::Runner> real = Proc::setRunner(std::unique_ptr<Proc::Runner>(runner));
    TestEnv::writeFile(QStringLiteral("A/site.url"), "[InternetShortcut]\r\nURL=http://example.org/page\r\n");
    TestEnv::writeFile(QStringLiteral("A2/r1.htm"), "<p>");
    ShellNames::nnAppendRecord(win(QStringLiteral("A2")), QStringLiteral("r1"), QStringLiteral("htm"), QStringLiteral("Отчёт"),
                               QStringLiteral("html"), 0);
    place(1, QStringLiteral("A"), {QStringLiteral("A1"), QStringLiteral("A2")});
    // Gives the first argument of each start since the last call and then empties the record, so
    // every check sees only the presses made after the previous one.
    auto opened = [&] {
        QStringList out;
        for (const Proc::StartRequest &r : runner->requests)
            out << r.arguments.value(0);
        runner->requests.clear();
        return out;
    };
    row(1, QStringLiteral("site"), QStringLiteral("Any_File"), QStringLiteral("url"));
    EXPECT_EQ(press(1, 13, 4), 13);
    EXPECT_EQ(opened(), QStringList{QStringLiteral("http://example.org/page")});
    // The file of the second alternative folder, by its name on disk; Shift+Enter the same.
    lv(1)->ListItems().Clear();
    // The 2 is the folder number: 0 is the panel's main folder A, 1 is A1 and 2 is A2. The path
    // opened therefore has to be A2/r1.htm, although the row shows "Отчёт".
    row(1, QStringLiteral("Отчёт"), QStringLiteral("Any_File"), QStringLiteral("html"), 2, recordOf(1, QStringLiteral("r1"), QStringLiteral("htm")));
    press(1, 13, 1);
    EXPECT_EQ(opened(), QStringList{native(QStringLiteral("A2/r1.htm"))});
    // Folders open nothing; nor does anything inside an archive.
    lv(1)->ListItems().Clear();
    row(1, QStringLiteral("Sub"), QStringLiteral("CloseFold"));
    press(1, 13, 4);
    lv(1)->ListItems().Clear();
    row(1, QStringLiteral("site"), QStringLiteral("Any_File"), QStringLiteral("url"));
    // The flag alone marks the panel as being inside an archive; no archive is opened. The row is
    // the same "site.url" that opened its address above, so only the flag can make the difference.
    // It goes back to 0 before the test ends.
    panels().SetArcFlag(1, -1);
    press(1, 13, 4);
    panels().SetArcFlag(1, 0);
    // One check covers both presses, the folder's and the one under the archive flag, as the
    // record was last emptied before them.
    EXPECT_EQ(opened(), QStringList{});
    Proc::setRunner(std::move(real));
}

TEST_F(KeysWindow, SpaceSumsAFolderFromItsFolderNumberOnInTheTableView)
{
    // The sizes 3, 4 and 2 bytes tell the folders apart in a sum. From folder number 0 on it is 3
    // + 4 + 2 = 9; from number 2 on only B2 counts, which gives 2.
    TestEnv::writeFile(QStringLiteral("A/d/x"), "123");
    TestEnv::writeFile(QStringLiteral("B1/d/y"), "4567");
    TestEnv::writeFile(QStringLiteral("B2/d/z"), "89");
    place(1, QStringLiteral("A"), {QStringLiteral("B1"), QStringLiteral("B2")});
    Forms::ListItem *own = row(1, QStringLiteral("d"), QStringLiteral("CloseFold"), {}, 0, 0, true);
    lv(1)->setView(Forms::ListView::lvwList);
    press(1, 32);
    // In the list view Space leaves the size column empty; the same key on the same row fills it
    // once the table view is on.
    EXPECT_EQ(own->SubItems(2), QString());
    lv(1)->setView(Forms::ListView::lvwReport);
    press(1, 32);
    EXPECT_EQ(own->SubItems(2), QStringLiteral("9"));
    // The first row is deselected and the second made current, so that the next Space works on the
    // row with folder number 2.
    own->setSelected(false);
    Forms::ListItem *second = row(1, QStringLiteral("d"), QStringLiteral("CloseFold"), {}, 2, 0, true);
    lv(1)->setSelectedItem(second);
    press(1, 32);
    EXPECT_EQ(second->SubItems(2), QStringLiteral("2"));
}

TEST_F(KeysWindow, AltF5InTheViewWindowOnlyDeselectsTheNavigationRows)
{
    place(1, QStringLiteral("A"));
    place(4, QStringLiteral("B"));
    row(1, QStringLiteral("."), QStringLiteral("DirUp"));
    row(1, QStringLiteral(".."), QStringLiteral("DirUp"));
    row(1, QStringLiteral("a"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    EXPECT_EQ(press(1, 116, 4), 116);
    // All three rows were selected before the key, and the file must keep its selection while "."
    // and ".." lose theirs.
    EXPECT_EQ(selected(1), QStringList{QStringLiteral("a")});
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

TEST_F(KeysWindow, CtrlPgDnOpensAnyFileAsAnArchiveAndAFolderAsEnterDoes)
{
    TestEnv::writeFile(QStringLiteral("Z/docs/inner.txt"), "inner");
    TestEnv::writeFile(QStringLiteral("Z/top.txt"), "top");
    TestEnv::writeFile(QStringLiteral("P/plain.txt"), "no archive");
    QProcess zip;
    zip.setWorkingDirectory(native(QStringLiteral("Z")));
    // Packing "." from inside Z keeps the folder Z out of the entry names, so the archive's top
    // level holds docs and top.txt. The target already has an extension, so zip adds none and the
    // file stays setup.dat. The test needs the zip program on the machine.
    zip.start(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"), native(QStringLiteral("P/setup.dat")), QStringLiteral(".")});
    ASSERT_TRUE(zip.waitForFinished(60000));
    ASSERT_EQ(zip.exitCode(), 0);
    ShellNames::nnAppendRecord(win(QStringLiteral("P")), QStringLiteral("setup"), QStringLiteral("dat"), QStringLiteral("Установка"),
                               QStringLiteral("exe"), 0);
    place(1, QStringLiteral("P"));

    row(1, QStringLiteral("plain"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    // A file that is no archive still uses up the key, but the panel stays where it was, with its
    // archive flag at 0.
    EXPECT_EQ(press(1, 34, 2), 0);
    EXPECT_EQ(panels().GetArcFlag(1), 0);

    lv(1)->ListItems().Clear();
    // The file stored under another name than the one shown opens; the title is the shown one.
    row(1, QStringLiteral("Установка"), QStringLiteral("Any_File"), QStringLiteral("exe"), 0,
        recordOf(1, QStringLiteral("setup"), QStringLiteral("dat")));
    EXPECT_EQ(press(1, 34, 2), 0);
    EXPECT_NE(panels().GetArcFlag(1), 0);
    EXPECT_EQ(panels().archives().arcFO(1).Ftitle(), QStringLiteral("Установка.exe"));
    EXPECT_EQ(texts(1), (QStringList{QStringLiteral("."), QStringLiteral(".."), QStringLiteral("docs"), QStringLiteral("top")}));
    EXPECT_EQ(lv(1)->SelectedItem()->Text(), QStringLiteral(".."));

    // Ctrl+PgDn on a folder of the archive is Enter: it opens once, one level down.
    lv(1)->setSelectedItem(find(1, QStringLiteral("docs")));
    EXPECT_EQ(press(1, 34, 2), 13);
    EXPECT_EQ(panels().lastKeyCode(), 13);
    EXPECT_EQ(panels().archives().arcFO(1).aPath(), QStringLiteral("docs"));
    EXPECT_EQ(texts(1), (QStringList{QStringLiteral("."), QStringLiteral(".."), QStringLiteral("inner")}));
    // Enter on ".." goes up once.
    lv(1)->setSelectedItem(find(1, QStringLiteral("..")));
    EXPECT_EQ(press(1, 13), 13);
    // Work the key may have left in the event queue runs first, so a second step up would show in
    // the checks below. An empty path with the flag still set means the top level of the archive:
    // one level up, not out of it.
    QApplication::processEvents();
    EXPECT_EQ(panels().archives().arcFO(1).aPath(), QString());
    EXPECT_NE(panels().GetArcFlag(1), 0);
    // The archive is still open in panel 1, so the panel leaves it before the fixture is torn
    // down.
    panels().LeaveArchive(1, true);
}

TEST_F(KeysWindow, MenuItemsAndButtonsSendTheirKeysToTheirPanel)
{
    place(1, QStringLiteral("A"));
    place(4, QStringLiteral("B"));
    row(4, QStringLiteral("x"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    // The left panel is active at first, so the new folder can only land in B if the menu item
    // switches to panel 4 before its key is handled.
    m_form->Ind_listview = 1;
    TestEnv::boxes().answerInput(QStringLiteral("Новая"), QStringLiteral("Введите имя новой папки"));
    // value() on a missing name would give an empty handler, and calling that would not fail
    // cleanly, so the name is checked first.
    ASSERT_TRUE(panels().MenuCommands.contains(QStringLiteral("mnuRightMkDir")));
    panels().MenuCommands.value(QStringLiteral("mnuRightMkDir"))();
    EXPECT_EQ(m_form->Ind_listview, 4);
    EXPECT_TRUE(QFileInfo(native(QStringLiteral("B/Новая"))).isDir());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);

    // The view window's items that pack into the right panel do nothing while its list is hidden.
    m_form->Frame2()->hide();
    panels().MenuCommands.value(QStringLiteral("mnuLeftArcZipInRight"))();
    // The item belongs to the left panel, so a 1 here would mean that its key had been sent in
    // spite of the hidden list.
    EXPECT_EQ(m_form->Ind_listview, 4);
    TestEnv::writeFile(QStringLiteral("A/y.txt"), "y");
    row(1, QStringLiteral("y"), QStringLiteral("Any_File"), QStringLiteral("txt"));
    m_form->button(QStringLiteral("cmdAdd1_4"))->click();
    EXPECT_EQ(m_form->Ind_listview, 1);
    EXPECT_EQ(panels().lastKeyCode(), 116);
}

TEST_F(KeysWindow, TheRefreshHidesTheLockFileAndListsTheActivePanel)
{
    cQuenta &q = cQuenta::instance();
    const QString lock = q.PathAndSlash(q.GetProjectsRoot()) + QStringLiteral("Addressbook.ldb");
    QDir().mkpath(QFileInfo(WinPath::toNative(lock)).path());
    QFile f(WinPath::toNative(lock));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The file starts with other attributes, so the exact comparison below shows that the refresh
    // replaces them with hidden and does not just add it.
    Files::SetAttr(lock, Files::vbReadOnly | Files::vbArchive);
    place(4, QStringLiteral("B"));
    // With 0 no panel is active: the refresh still deals with the lock file but lists nothing in
    // panel 4.
    m_form->Ind_listview = 0;
    panels().mnuPopRefresh_Click();
    EXPECT_EQ(Files::GetAttr(lock), int(Files::vbHidden));
    EXPECT_TRUE(lv(4)->ListItems().Count() == 0);

    TestEnv::writeFile(QStringLiteral("B/new.txt"), "n");
    // The file mask and the ShowFiles filter must let new.txt through before the refresh, or its
    // absence would say nothing about the active panel.
    m_form->state().Template4 = QStringLiteral("*.*");
    panels().panel[4].filter.ShowFiles = true;
    m_form->state().WN4 = QStringLiteral("-1");
    m_form->Ind_listview = 4;
    panels().mnuPopRefresh_Click();
    EXPECT_NE(find(4, QStringLiteral("new")), nullptr) << texts(4).join(u',').toStdString();
}

} // namespace
