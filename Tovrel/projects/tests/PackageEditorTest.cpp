// The package window's commands: adding steps, the package menu, new packages, switching,
// folders, properties, the save command and the view panel.

#include "Tovrel/projects/PackageEditor.h"
#include "Tovrel/projects/PackageHost.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/Registry.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Pkg;

namespace {

// Fills the numbered values from 1 upward in the order given, so {"3", "1"} sets v(1) to "3" and
// v(2) to "1". Values not given keep their defaults, and since a step holds seven values, no more
// than seven may be passed.
PackageStep step(const QString &kind, const QString &name, std::initializer_list<QString> values = {})
{
    PackageStep s;
    s.kind = kind;
    s.name = name;
    int k = 1;
    for (const QString &v : values)
        s.v(k++) = v;
    return s;
}

// Builds what the name prompt hands back. In these tests 1 and 0 both add a step under the
// returned name, while -1 declines it.
QVariantMap nameAnswer(int result, const QString &name = {}, const QString &comments = {})
{
    return {{"result", result}, {"name", name}, {"comments", comments}};
}

// A host that shows a folder in its view panel and records what the panel is told.
struct PanelHost : PackageHost {
    // The editor reports a save to the panel only while this matches its own folderPath; a test
    // changes it to cut the panel off.
    QString folder;
    QStringList calls;
    // Left empty, it stands for a folder picker that was cancelled.
    QString chosenFolder;
    QString viewFolder() override { return folder; }
    void showPackageItem(const QString &f, const QString &t, const QString &c) override
    {
        // Fields are joined by single blanks, so an item with empty comments is recorded with a
        // trailing blank, which expected strings have to include.
        calls << "show " + f + " " + t + " " + c;
    }
    void removePackageItem(const QString &f) override { calls << "remove " + f; }
    QString browseFolder(const QString &, const QString &, QWidget *) override { return chosenFolder; }
};

class Editor : public testing::Test {
protected:
    void SetUp() override
    {
        // The editor works on Windows-style paths, so tests append "\\name" to home, while direct
        // disk checks go through TestEnv::home() with a forward slash.
        home = WinPath::fromNative(TestEnv::home());
        host.folder = home;
        // Installs a pointer to a member of the fixture, so it must be withdrawn before the
        // fixture is destroyed.
        setPackageHost(&host);
        ed.folderPath = home;
    }
    // Runs before the fixture's members are destroyed, so the global host pointer is not left
    // pointing at a dead object.
    void TearDown() override { setPackageHost(nullptr); }
    // Gives the names in row order, so one comparison checks which steps exist and where each was
    // inserted.
    QStringList names() const
    {
        QStringList r;
        for (const PackageStep &s : ed.list().steps())
            r << s.name;
        return r;
    }
    // Writes a readable package under the test home, with steps named after the title: "Первый"
    // with 2 steps gives "Первый 1" and "Первый 2".
    void writePackage(const QString &file, const QString &title, int steps)
    {
        std::vector<PackageStep> list;
        for (int i = 0; i < steps; ++i)
            list.push_back(step(kNop, QStringLiteral("%1 %2").arg(title).arg(i + 1)));
        TestEnv::writeFile(file, PackageFile::build(title, {}, 1, list));
    }

    // Declared before the editor, so it is destroyed after it.
    PanelHost host;
    PackageEditor ed;
    QString home;
};

} // namespace

TEST_F(Editor, ChoiceDialogWorkedExample)
{
    ed.list().append(step("a.exe", "A"));
    // This jump points at row 3, step C, and shows whether targets follow their steps when rows
    // are inserted in front of them.
    ed.list().append(step(kGoto, "B", {"3"}));
    ed.list().append(step("c.exe", "C"));
    ed.list().select(1);
    // Answers are used up in the order queued: the choice itself, two selectors, then a refusal
    // that ends the row of selectors.
    TestEnv::boxes()
        .answerDialog("InputNameAndComments", nameAnswer(1, "Выбор действия", "Выберите действие:"))
        .answerDialog("InputNameAndComments", nameAnswer(1, "Действие 1"))
        .answerDialog("InputNameAndComments", nameAnswer(1, "Действие 2"))
        .answerDialog("InputNameAndComments", nameAnswer(-1));
    ed.cmdAdd_Click(6);
    // The new block goes in after the selected row 1: choice at 2, selectors at 3 and 4, End at 5.
    // B and C move down four rows, to 6 and 7.
    EXPECT_EQ(names(), QStringList({"A", "Выбор действия", "Действие 1", "Действие 2", "End s", "B", "C"}));
    const PackageList &l = ed.list();
    EXPECT_EQ(l.at(2).kind, kSelect);
    EXPECT_EQ(l.at(2).values, (std::array<QString, 7>{"3", "", "", "1", "", "", "Выберите действие:"}));
    // Value 1 of a selector is the row of the next selector, or of the End step after the last
    // one; value 2 is the row of the choice it belongs to. Here that gives 3 -> 4 -> 5, both
    // belonging to row 2.
    EXPECT_EQ(l.at(3).v(1), "4");
    EXPECT_EQ(l.at(3).v(2), "2");
    EXPECT_EQ(l.at(4).v(1), "5");
    EXPECT_EQ(l.at(4).v(2), "2");
    EXPECT_EQ(l.at(5).kind, kEnd);
    // B still leads to C: its target went from 3 to 7 with the four inserted rows.
    EXPECT_EQ(l.at(6).v(1), "7");
    EXPECT_EQ(l.selected(), 1);
    const auto &shown = TestEnv::boxes().shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[1].arguments.value("name").toString(), "Действие 1");
    EXPECT_EQ(shown[1].arguments.value("caption").toString(), "Добавление Селектора к  Диалогу Выбора");
    // The offered number rises with each selector added, so the prompt that gets declined had
    // already proposed the third name.
    EXPECT_EQ(shown[3].arguments.value("name").toString(), "Действие 3");
    // The comments typed for the choice went into value 7 of its step and must not end up as the
    // comments of the package.
    EXPECT_TRUE(ed.Comments.isEmpty());
}

TEST_F(Editor, AChoiceDialogsSelectorPromptClosedAddsTheOfferedSelector)
{
    // The selector's window closed with its close box (0) gives back the offered name, which is
    // added, and the next is asked; a prompt no window answers (an empty answer) ends the row.
    TestEnv::boxes()
        .answerDialog("InputNameAndComments", nameAnswer(1, "Выбор действия", "Выберите действие:"))
        .answerDialog("InputNameAndComments", nameAnswer(1, "Действие 1"))
        .answerDialog("InputNameAndComments", nameAnswer(0, "Действие 2"))
        .answerDialog("InputNameAndComments", QVariantMap());
    ed.cmdAdd_Click(6);
    EXPECT_EQ(names(), QStringList({"Выбор действия", "Действие 1", "Действие 2", "End s"}));
    EXPECT_EQ(TestEnv::boxes().shown().size(), 4u);
    // Even when the row ends with an empty answer the End step is added, and the last selector, at
    // row 3, points to it at row 4.
    EXPECT_EQ(ed.list().at(3).v(1), "4");
}

TEST_F(Editor, AddingSelectors)
{
    // 1 C -> 2; 2 S1 -> 3; 3 End
    ed.list().append(step(kSelect, "C", {"2"}));
    ed.list().append(step(kSelector, "S1", {"3", "1"}));
    ed.list().append(step(kEnd, "End s"));
    ed.list().select(2);   // on the last selector: the new one goes in front of the End step
    TestEnv::boxes().answerDialog("InputNameAndComments", nameAnswer(1, "S2", "c"));
    ed.cmdAdd_Click(7);
    EXPECT_EQ(names(), QStringList({"C", "S1", "S2", "End s"}));
    // S1 pointed at End in row 3. S2 now occupies that row, so S1 must keep 3 rather than be
    // shifted along with End, while S2 takes over the link to End at row 4.
    EXPECT_EQ(ed.list().at(2).v(1), "3");
    EXPECT_EQ(ed.list().at(3).v(1), "4");
    EXPECT_EQ(ed.list().at(3).v(2), "1");
    EXPECT_EQ(ed.list().selected(), 2);

    ed.list().select(1);   // on the choice: the new one becomes its first
    TestEnv::boxes().answerDialog("InputNameAndComments", nameAnswer(1, "S0"));
    ed.cmdAdd_Click(7);
    EXPECT_EQ(names(), QStringList({"C", "S0", "S1", "S2", "End s"}));
    // The choice keeps 2, which is now S0. The later links each move by one: S1 from 3 to 4, S2
    // from 4 to 5.
    EXPECT_EQ(ed.list().at(1).v(1), "2");
    EXPECT_EQ(ed.list().at(2).v(1), "3");
    EXPECT_EQ(ed.list().at(3).v(1), "4");
    EXPECT_EQ(ed.list().at(4).v(1), "5");

    // a selected step whose value 1 names no selector or End: nothing is asked or added
    ed.list().select(5);
    // Row 5 is the End step, whose value 1 is empty. No answer is queued because no prompt is
    // expected.
    ed.cmdAdd_Click(7);
    EXPECT_EQ(ed.list().count(), 5);
}

TEST_F(Editor, AddingTheSimpleKinds)
{
    // the add-selector command finds no selected step in an empty list: a box for each read
    // of it that fails (its position, its first target, its kind), and nothing added
    for (int i = 0; i < 3; ++i)
        TestEnv::boxes().answerMsg(Boxes::vbOK, "frmPackage.cmdAdd_Click");
    ed.cmdAdd_Click(7);
    EXPECT_EQ(ed.list().count(), 0);
    ASSERT_EQ(TestEnv::boxes().shown().size(), 3u);
    QStringList numbers;
    for (const auto &b : TestEnv::boxes().shown()) {
        // section counts from zero, so this picks the third blank-separated word of the prompt,
        // which holds the error number.
        numbers << b.prompt.section(u' ', 2, 2);
        EXPECT_EQ(b.style, Boxes::vbOKOnly);
    }
    EXPECT_EQ(numbers, QStringList({"91", "35600", "35600"}));
    // Confirms that all three queued answers were consumed, one box per failed read.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);

    int props = 0;
    // Adds 10 for a request with isNew set and 1 for one without, so the sum tells both apart: 10
    // after the question, then 11 once the jump has asked with isNew false.
    QObject::connect(&ed, &PackageEditor::stepPropertiesRequested, [&](bool isNew) { props += isNew ? 10 : 1; });
    ed.cmdAdd_Click(1);               // empty list: the question becomes row 1, its End row 2
    EXPECT_EQ(names(), QStringList({"Вопрос", "End q"}));
    EXPECT_EQ(ed.list().at(1).values, (std::array<QString, 7>{"", "", "", "0", "0", "2", ""}));
    EXPECT_EQ(props, 10);
    ed.cmdAdd_Click(2);               // after the selected question
    EXPECT_EQ(names(), QStringList({"Вопрос", "Переход", "End q"}));
    EXPECT_EQ(props, 11);
    TestEnv::boxes().answerDialog("InputNameAndComments", nameAnswer(0, "Выход", "Выгрузка пакета"));
    ed.cmdAdd_Click(3);
    // The exit step lands in row 3 because the selection had moved to the jump just added in row
    // 2; the question's End is pushed to row 4.
    EXPECT_EQ(ed.list().at(3).kind, kExit);
    EXPECT_EQ(ed.list().at(3).v(7), "Выгрузка пакета");
    TestEnv::boxes().answerDialog("InputNameAndComments", nameAnswer(-1));
    ed.cmdAdd_Click(5);               // declined: nothing added
    EXPECT_EQ(ed.list().count(), 4);
    ed.cmdAdd_Click(9);               // any other index only refreshes
    EXPECT_EQ(ed.list().count(), 4);
}

TEST_F(Editor, AddingAProgramAndADocument)
{
    TestEnv::writeFile("bin/tool.exe", "MZ");
    Boxes::FileDialogAnswer a;
    // A default answer counts as a cancelled picker, so a chosen file needs this cleared as well
    // as a name.
    a.cancelled = false;
    a.fileName = home + "\\bin\\tool.exe";
    // The jump points at N in row 2, exactly where the program will be inserted, so its target has
    // to become 3.
    ed.list().append(step(kGoto, "G", {"2"}));
    ed.list().append(step(kNop, "N"));
    ed.list().select(1);
    TestEnv::boxes().answerFile(a);
    ed.cmdAdd_Click(0);
    ASSERT_EQ(ed.list().count(), 3);
    const PackageStep &s = ed.list().at(2);
    // The step's name drops the extension, while its kind keeps the full file name.
    EXPECT_EQ(s.name, "tool");
    EXPECT_EQ(s.kind, "tool.exe");
    EXPECT_EQ(s.values, (std::array<QString, 7>{a.fileName, "", home + "\\bin", a.fileName, "0", "1", ""}));
    EXPECT_EQ(ed.list().at(1).v(1), "3");
    EXPECT_EQ(ed.list().selected(), 2);

    // a document whose type has no registered program: nothing is added, nothing shown
    a.fileName = home + "\\notes.txt";
    TestEnv::boxes().answerFile(a);
    ed.cmdAdd_Click(0);
    EXPECT_EQ(ed.list().count(), 3);
    // a document with a program: the document in quotes as the arguments
    struct Opener : PanelHost {
        QString findExecutable(const QString &, const QString &) override { return QStringLiteral("C:\\bin\\cat"); }
    } opener;
    // This host replaces the fixture's, so its panel folder has to be set again.
    opener.folder = home;
    setPackageHost(&opener);
    TestEnv::boxes().answerFile(a);
    ed.cmdAdd_Click(0);
    ASSERT_EQ(ed.list().count(), 4);
    EXPECT_EQ(ed.list().at(3).v(1), "C:\\bin\\cat");
    EXPECT_EQ(ed.list().at(3).v(2), "\"" + a.fileName + "\"");
    // The kind comes from the document, not from the program that opens it.
    EXPECT_EQ(ed.list().at(3).kind, "notes.txt");
    // cancelled picker
    TestEnv::boxes().answerFile(Boxes::FileDialogAnswer{});
    ed.cmdAdd_Click(0);
    EXPECT_EQ(ed.list().count(), 4);
}

TEST_F(Editor, PackageMenuAndSwitching)
{
    writePackage("package.dat", "Первый", 2);
    writePackage("package2.dat", "Второй", 1);
    TestEnv::writeFile("package7.dat", "garbage");
    ASSERT_EQ(ed.ReadPackage(home + "\\package2.dat"), PackageFile::Ok);
    ed.PackMenu();
    // The number in brackets comes from the file name and is empty for package.dat. A file that
    // cannot be read is still listed, with an empty title.
    EXPECT_EQ(ed.menuCaptions, QStringList({"Первый ()", "Второй (2)", " (7)"}));
    // Counts positions in the list from 1, not file numbers: package7.dat would be position 3.
    EXPECT_EQ(ed.menuChecked, 2);
    EXPECT_EQ(ed.upDownValue, 2);
    EXPECT_EQ(ed.upDownMax, 3);
    EXPECT_EQ(ed.numberLabel(), "2");

    ed.list().at(1).name = "changed";
    // The handler reads the wanted position from upDownValue, so it must be set before the call.
    ed.upDownValue = 1;
    ed.UpDown1_Change(false);          // saves the package left, then opens the first
    EXPECT_EQ(ed.FName, "package.dat");
    EXPECT_EQ(ed.list().count(), 2);
    EXPECT_EQ(ed.menuChecked, 1);
    PackageData d;
    ASSERT_EQ(PackageFile::read(home + "\\package2.dat", d), PackageFile::Ok);
    // Records read from a file are indexed from 0, while rows of the editor's list start at 1.
    EXPECT_EQ(d.records[0].step.name, "changed");

    // all steps deleted: the next switch deletes the file and its panel item
    ed.list().select(1);
    ed.cmdDel_Click();
    // Works without selecting again, since the first deletion leaves the remaining step selected.
    ed.cmdDel_Click();
    ed.upDownValue = 2;
    // Drops calls recorded by earlier switches, so the removal found below can only come from this
    // one.
    host.calls.clear();
    ed.UpDown1_Change(true);
    EXPECT_FALSE(QFile::exists(TestEnv::home() + "/package.dat"));
    EXPECT_TRUE(host.calls.contains("remove package.dat"));
    // Position 2 is still taken from the list as it stood before package.dat was deleted, so
    // package2.dat opens.
    EXPECT_EQ(ed.FName, "package2.dat");
}

TEST_F(Editor, NewPackage)
{
    writePackage("package.dat", "Первый", 1);
    ed.PackMenu();
    TestEnv::boxes().answerInput("Новый пакет", "Введите имя Пакета");
    ed.mnuNew_Click();
    // package.dat is already taken, so the new package gets the next name, package1.dat.
    EXPECT_EQ(ed.FName, "package1.dat");
    EXPECT_EQ(ed.caption(), "Новый пакет");
    // The new package counts as a listed position although it has no file yet.
    EXPECT_EQ(ed.upDownMax, 2);
    EXPECT_EQ(ed.FileNames.size(), 2);
    // the up arrow past the listed packages goes back and opens nothing
    ed.upDownValue = 2;
    ed.UpDown1_Change(true);
    EXPECT_EQ(ed.upDownValue, 1);
    EXPECT_EQ(ed.FName, "package1.dat");
    // nothing is written until a save with steps
    ed.cmdSave_Click();
    EXPECT_FALSE(QFile::exists(TestEnv::home() + "/package1.dat"));
    ed.list().append(step(kNop, "n"));
    ed.cmdSave_Click();
    EXPECT_TRUE(QFile::exists(TestEnv::home() + "/package1.dat"));
    EXPECT_TRUE(host.calls.contains("show package1.dat Новый пакет "));

    // Cancel in the name prompt: nothing changes, and an unnamed window closes on activation
    PackageEditor fresh;
    // SetUp prepares only the fixture's editor, so a second one needs its folder set by hand.
    fresh.folderPath = home;
    TestEnv::boxes().answerInput("", "Введите имя Пакета");
    fresh.mnuNew_Click();
    EXPECT_TRUE(fresh.FName.isEmpty());
    EXPECT_FALSE(fresh.Form_Activate());
}

TEST_F(Editor, SaveLeavesThePanelAloneElsewhere)
{
    ed.list().append(step(kNop, "n"));
    host.folder = "C:\\elsewhere";
    ed.cmdSave_Click();
    EXPECT_TRUE(host.calls.isEmpty());
    // The file is written whatever the panel shows; an editor without a file name takes
    // package.dat when that name is free.
    EXPECT_TRUE(QFile::exists(TestEnv::home() + "/package.dat"));
    // a folder that does not exist: nothing written
    ed.folderPath = home + "\\missing";
    // With the name cleared, a name that is still empty afterwards shows that the failed save did
    // not assign one.
    ed.FName.clear();
    ed.cmdSave_Click();
    EXPECT_TRUE(ed.FName.isEmpty());
}

TEST_F(Editor, AnotherFolder)
{
    TestEnv::makeDir("other");
    host.chosenFolder = home + "\\other";
    ed.mnuFolder_Click();
    EXPECT_EQ(ed.folderPath, home + "\\other");
    // A folder without packages starts an empty one under the default file name and title, with
    // the open menu hidden.
    EXPECT_EQ(ed.FName, "package.dat");
    EXPECT_EQ(ed.caption(), "Пакет");
    EXPECT_FALSE(ed.openMenuVisible);
    writePackage("other/package3.dat", "Третий", 1);
    host.chosenFolder = home + "\\other";
    ed.mnuFolder_Click();
    // The package found is opened whatever its number; package.dat is not required to exist.
    EXPECT_EQ(ed.FName, "package3.dat");
    EXPECT_EQ(ed.PackTitle, "Третий");
    host.chosenFolder.clear();
    ed.mnuFolder_Click();
    EXPECT_EQ(ed.FName, "package3.dat");
}

TEST_F(Editor, PackageProperties)
{
    writePackage("package.dat", "Первый", 1);
    ed.ReadPackage(home + "\\package.dat");
    TestEnv::boxes().answerDialog("frmPackageProp", {{"OKFlag", true}, {"txtTitle", "Иначе"}, {"txtComments", "c"}});
    ed.mnuProp_Click();
    EXPECT_EQ(TestEnv::boxes().shown().back().arguments.value("txtVersion").toString(), "0.0.0.1");
    EXPECT_EQ(ed.caption(), "Иначе");
    EXPECT_EQ(ed.Comments, "c");
    // A title is supplied together with the refusal to show that OKFlag alone decides whether the
    // fields are taken over.
    TestEnv::boxes().answerDialog("frmPackageProp", {{"OKFlag", false}, {"txtTitle", "Нет"}});
    ed.mnuProp_Click();
    EXPECT_EQ(ed.PackTitle, "Иначе");
    // no file written until the next save
    QString t, c;
    int n = 0;
    // Reads the header straight from disk, where the old title must remain although the editor
    // already shows the new one.
    ReadPackageHeader(home + "\\package.dat", t, c, n);
    EXPECT_EQ(t, "Первый");
}

TEST_F(Editor, CloseBoxSavesAndHides)
{
    ed.list().append(step(kNop, "n"));
    // A true result keeps the window from unloading: the close box saves and hides it instead.
    // With false, as below, the unload goes ahead.
    EXPECT_TRUE(ed.Form_QueryUnload(true));
    EXPECT_TRUE(ed.hidden());
    EXPECT_TRUE(ed.UnloadFlag);
    EXPECT_TRUE(QFile::exists(TestEnv::home() + "/package.dat"));
    EXPECT_FALSE(ed.Form_QueryUnload(false));
}

TEST_F(Editor, HelpWithoutItsFile)
{
    TestEnv::boxes().answerMsg(Boxes::vbOK, "Файл справки не найден!");
    ed.mnuHelp_Click();
    EXPECT_EQ(TestEnv::boxes().shown().back().style, Boxes::vbInformation);
}

// Uses the base PackageHost directly, without the fixture, so the real registry lookups run
// instead of the panel host's overrides.
TEST(Host, RegisteredOpenCommandAndProgramsFolder)
{
    // The lookup takes two steps: the extension leads to a class name, and the open command is
    // stored under that class.
    Registry::setString(Registry::HKEY_CLASSES_ROOT, ".pkgdoc", {}, "pkgdocfile");
    Registry::setString(Registry::HKEY_CLASSES_ROOT, "pkgdocfile\\shell\\open\\command", {},
                        "\"C:\\Program Files\\Viewer\\view.exe\" \"%1\"");
    PackageHost host;
    // Only the quoted program is returned, without its quotes and the "%1" argument. Cutting at
    // the first blank would break the path after "C:\Program".
    EXPECT_EQ(host.findExecutable("C:\\docs\\a.pkgdoc", "C:\\docs"), "C:\\Program Files\\Viewer\\view.exe");
    EXPECT_EQ(host.findExecutable("C:\\docs\\a.none", "C:\\docs"), "");
    // The only dot is in the folder name, and it must not be taken for the start of an extension.
    EXPECT_EQ(host.findExecutable("C:\\docs.d\\noext", "C:\\docs"), "");
    Registry::setString(Registry::HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                        "Programs", "C:\\Programs");
    EXPECT_EQ(host.programsFolder(), "C:\\Programs");
}
