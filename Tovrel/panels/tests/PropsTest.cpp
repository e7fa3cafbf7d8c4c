// The properties command, the project information item and the context menu's enabled states:
// what each kind opens, the file the information window reads, both ends of a relative link in
// a real main window (never outside the roots), and the states a right click leaves.

#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/Form1Browse.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/services/ShellState.h"
#include "Tovrel/panels/PanelMenu.h"
#include "Tovrel/panels/PanelProps.h"
#include "Tovrel/panels/PanelRename.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/panels/tests/PropsFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include "Lomdex/cAddressbook.h"
#include "Platform/Jet/Dao.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

namespace {

// Runs the window of that name that the program's start-up registers on the arguments; act
// works on it once it is open.
QVariantMap runWindow(const char *name, const QVariantMap &arguments, const std::function<void(QDialog *)> &act)
{
    // The form must exist and ShellStartup::install must have run before Boxes::Dialog is called,
    // since the call finds the real window by name only. The form stays alive until the answer has
    // been returned.
    Form1 form;
    form.setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    ShellStartup::install(form);
    const QString dialog = QString::fromLatin1(name);
    // ASSERT_NE returns from this lambda only, so a window that is not a QDialog fails the test
    // but does not stop the helper. The object has to stay in scope during the Boxes::Dialog call
    // below, which is what triggers the callback.
    const TestEnv::RealWindow real(dialog, [&act](QWidget &w) {
        auto *d = qobject_cast<QDialog *>(&w);
        ASSERT_NE(d, nullptr);
        act(d);
    });
    // The answer comes back once the window has closed, so act has to end by closing it: the
    // callers below click an OK button or call reject().
    const QVariantMap answer = Boxes::Dialog(dialog, arguments);
    // Checks that the window really opened, and opened once. Without it an act that never ran
    // would pass unnoticed, because the expectations inside it would not run either.
    EXPECT_EQ(real.shown(), 1) << name;
    return answer;
}

void clickOk(QDialog *w)
{
    // Fits windows whose button is named OKButton, such as frmRelativeProp. The work window names
    // its button cmdOK, so its test clicks that one directly.
    w->findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
}

} // namespace

// Works on plain arguments with no form or panel, so a failure here points at the rules in
// PanelProps and not at the window code that calls them.
TEST(PropsRules, EachKindOpensItsOwnProperties)
{
    using A = PanelProps::Action;
    // Kinds are matched with their case: "Work" opens the work's properties, while "work" is taken
    // for an ordinary file type and falls to File, as does the folder kind "CloseFold". Plans and
    // Sent open nothing.
    const QList<QPair<const char *, A>> cases{
        {"Work", A::Work},       {"Relative", A::Relative},  {"Plans", A::Nothing},       {"Package", A::Package},
        {"FTP_CloseFold", A::FtpWork}, {"Pack", A::Pack},    {"Sent", A::Nothing},        {"Employee", A::AddressBook},
        {"Prj", A::ProjectsRoot}, {"ArcPrj", A::ArchiveRoot}, {"CloseFold", A::File},     {"work", A::File},
    };
    for (const auto &[kind, action] : cases)
        EXPECT_EQ(PanelProps::actionOf(QString::fromLatin1(kind)), action) << kind;

    // The folder of a row and its name on disk.
    const QStringList alt{QStringLiteral("C:\\a1"), QStringLiteral("C:\\a2")};
    // Index 0 means the panel's own folder. Other indexes count from 1 in the list of alternative
    // folders, so 2 gives C:\a2, unless the row has a folder of its own, which wins. Index 3 is
    // past the end of the two entries and gives an empty string, not the panel's folder.
    EXPECT_EQ(PanelProps::itemFolder(QStringLiteral("C:\\p"), 0, {}, alt), QStringLiteral("C:\\p"));
    EXPECT_EQ(PanelProps::itemFolder(QStringLiteral("C:\\p"), 2, {}, alt), QStringLiteral("C:\\a2"));
    EXPECT_EQ(PanelProps::itemFolder(QStringLiteral("C:\\p"), 2, QStringLiteral("C:\\alt"), alt), QStringLiteral("C:\\alt"));
    EXPECT_EQ(PanelProps::itemFolder(QStringLiteral("C:\\p"), 3, {}, alt), QString());
    // With index 0 the shown name is also the name on disk, and a type text that stands for "no
    // extension" adds no dot. With a non-zero index the stored pair replaces the shown one:
    // "Итог?" becomes "Итог&" + "." + "txt".
    EXPECT_EQ(PanelProps::diskFileName(QStringLiteral("README"), QStringLiteral(" ?файл без расширения"), 0, {}, {}),
              QStringLiteral("README"));
    EXPECT_EQ(PanelProps::diskFileName(QStringLiteral("Итог?"), QStringLiteral("txt"), 2, QStringLiteral("Итог&"),
                                       QStringLiteral("txt")),
              QStringLiteral("Итог&.txt"));
}

TEST(PropsRules, TheInformationWindowReadsTheCommentOfTheRowOnDisk)
{
    // Three different folders, so the expected path tells which base was used: the view folder for
    // ordinary rows, the projects root for Prj and Relative, the archive root for ArcPrj.
    const QString view = QStringLiteral("C:\\P\\alpha"), prj = QStringLiteral("C:\\P"), arc = QStringLiteral("C:\\A");
    struct Case {
        // An empty path means that no target is expected. type2 is compared only when a target was
        // returned, so its 0 in those rows has no meaning.
        const char *kind, *disk, *type, *tag, *rel;
        const char *path;  // "" nothing
        int type2;
    };
    // A relative is resolved from the projects root, not from the view folder: "beta" gives
    // C:\P\beta, a sibling of alpha. A relative that climbs out with ".." gives no target. For
    // Package and FTP_CloseFold the tag holds the file name, while shortcuts build it from the
    // disk name and the type, where "LNK" is matched without regard to case and written as ".lnk".
    const Case cases[] = {
        {"CloseFold", "Чертежи 2", "", "", "", "C:\\P\\alpha\\Чертежи 2\\dirinfo", 0},
        {"Prj", "Проекты", "", "", "", "C:\\P\\dirinfo", 0},
        {"ArcPrj", "Архив", "", "", "", "C:\\A\\dirinfo", 0},
        {"Relative", "Бета", "", "1", "beta", "C:\\P\\beta\\dirinfo", 2},
        {"Relative", "Вон", "", "2", "..\\..\\etc", "", 0},
        {"Package", "Сборка", "", "package3.dat", "", "C:\\P\\alpha\\package3.dat", 5},
        {"FTP_CloseFold", "Сайт", "", "Сайт.url", "", "C:\\P\\alpha\\Сайт.url", 6},
        {"Any_File", "Ярлык", "LNK", "", "", "C:\\P\\alpha\\Ярлык.lnk", 4},
        {"Any_File", "Страница", "url", "", "", "C:\\P\\alpha\\Страница.url", 6},
        {"Work", "Сметы", "", "1", "", "", 0},
        {"Plans", "План", "", "plan1.spj", "", "", 0},
        {"txt", "Итог", "txt", "", "", "", 0},
    };
    for (const Case &c : cases) {
        const auto about = PanelProps::aboutTarget(QString::fromUtf8(c.kind), QString::fromUtf8(c.disk),
                                                   QString::fromUtf8(c.type), QString::fromUtf8(c.tag), view, prj, arc,
                                                   QString::fromUtf8(c.rel));
        // No target is turned into an empty path, so one comparison covers both a file that should
        // not have been offered and one that is expected but absent. The type may be read only
        // after the check below.
        EXPECT_EQ(about ? about->path : QString(), QString::fromUtf8(c.path)) << c.kind << " " << c.disk;
        if (about) {
            EXPECT_EQ(about->type, c.type2) << c.kind;
        }
    }
}

TEST(PropsRules, TheWorkDialogShowsTheMainMasksUntilTheWorkHasItsOwn)
{
    // AddTemplate is left empty on purpose: the dialog then has to fall back to Template for its
    // list of masks.
    WorkEntry w;
    w.Name = QStringLiteral("Сметы");
    w.Paths = {QStringLiteral("C:\\a"), QStringLiteral("C:\\b"), QStringLiteral("C:\\c")};
    w.Template = QStringLiteral("*.doc,*.xls");
    const QVariantMap shown = PanelProps::workDialog(w);
    EXPECT_EQ(shown.value(QStringLiteral("LvwTemplates2")).toString(), w.Template);
    EXPECT_EQ(shown.value(QStringLiteral("LvwPath1")).toStringList(), w.Paths);

    // The arguments for opening the dialog carry no oFlag, and applyWorkDialog takes that as a
    // cancel: it returns false and must leave every field of the entry as it was.
    WorkEntry cancelled = w;
    EXPECT_FALSE(PanelProps::applyWorkDialog(shown, cancelled));
    EXPECT_EQ(cancelled, w);
    QVariantMap ok = shown;
    ok[QStringLiteral("oFlag")] = true;
    // The sort order arrives as the combo box's text with a leading space, and " 3" has to be read
    // as the number 3.
    ok[QStringLiteral("cmbSort")] = QStringLiteral(" 3");
    ASSERT_TRUE(PanelProps::applyWorkDialog(ok, w));
    // After OK the masks that were shown become the work's own, even though nobody edited them.
    // From then on the work no longer depends on the main masks.
    EXPECT_EQ(w.AddTemplate, w.Template);
    // The first folder is the main one and the rest are extra: {a, b, c} splits into Path() = a
    // and MorePaths() = {b, c}.
    EXPECT_EQ(w.Path(), QStringLiteral("C:\\a"));
    EXPECT_EQ(w.MorePaths(), (QStringList{"C:\\b", "C:\\c"}));
    EXPECT_EQ(w.Sort, 3);
}

TEST(PropsRules, TheObjectItemsFollowTheFocusedRowAndTheArchiveItemTheRoot)
{
    // Starts with the focus on the ".." row, which is no object of its own, while a current
    // project exists.
    PanelMenu::Focus f;
    f.hasRows = true;
    f.focusedKind = QStringLiteral("DirUp");
    f.currentProject = true;
    PanelMenu::Enabled e = PanelMenu::enabledStates(f);
    // The default of true makes a key that is absent from the map fail the check too: these items
    // must be listed and disabled, not just left out.
    for (const char *k : {"mnuPopCopy", "mnuPopArc", "mnuPopProp", "mnuPopRename", "mnuPopRemove"})
        EXPECT_FALSE(e.enabled.value(QString::fromLatin1(k), true)) << k;
    // An item that is absent from the map keeps the state it has in the menu, which differs from
    // being disabled.
    EXPECT_FALSE(e.enabled.contains(QStringLiteral("mnuPopDel")));
    EXPECT_EQ(e.archiveCaption, QStringLiteral("Отправить в Архив"));
    EXPECT_TRUE(e.backup);

    // A folder of the right panel in the archive; a press over empty space.
    f.panel = 4;
    // The press over empty space does not switch properties off, because they then describe the
    // folder. With the root in the archive and a project current, the caption turns to restoring
    // and backup is disabled.
    f.focusedKind = QStringLiteral("CloseFold");
    f.rootIsArchive = true;
    f.emptySpace = true;
    e = PanelMenu::enabledStates(f);
    EXPECT_FALSE(e.enabled.value(QStringLiteral("mnuPopArc"), true));
    EXPECT_TRUE(e.enabled.value(QStringLiteral("mnuPopDel")));
    EXPECT_TRUE(e.enabled.value(QStringLiteral("mnuPopProp")));
    EXPECT_EQ(e.archiveCaption, QStringLiteral("Восстановить из Архива"));
    EXPECT_FALSE(e.backup);

    // No current project; an empty panel changes none of the object items.
    f = {};
    // The reset focus has no rows, so the map is empty and the menu items stay as they were. With
    // no current project the caption names both directions, and backup is allowed again.
    e = PanelMenu::enabledStates(f);
    EXPECT_TRUE(e.enabled.isEmpty());
    EXPECT_EQ(e.archiveCaption, QStringLiteral("Отправить в Архив/Восстановить из Архива"));
    EXPECT_TRUE(e.backup);
}

// Runs the menu commands on a form with the program's start-up installed, while the windows are
// answered from a script. A test queues the answer first, then calls the command, then reads the
// recorded arguments.
class PropsWindow : public PropsFixture {
protected:
    void SetUp() override
    {
        // Has to be set before the base SetUp, which does the work that depends on it.
        m_installStartUp = true;
        PropsFixture::SetUp();
    }
    // The one dialog the command showed, by name, with its arguments.
    QVariantMap shownDialog(const QString &name)
    {
        // The record keeps every window shown since the last clear(), and the first match is
        // returned. A test that opens the same window twice has to clear the record in between, or
        // it would read the arguments of the first one.
        for (const auto &s : TestEnv::boxes().shown())
            if (s.kind == Boxes::ScriptedBoxes::Kind::Dialog && s.prompt == name)
                return s.arguments;
        // The failure is recorded and an empty map is returned, so the checks of the caller go on
        // and fail on empty values instead of crashing.
        ADD_FAILURE() << "no dialog " << name.toStdString();
        return {};
    }
};

TEST_F(PropsWindow, FilesAndPlacesShowTheObjectOnDisk)
{
    // With index 0 no list is the active one, so the command has no object to describe and asks
    // for one in a message box instead of opening a window.
    m_form->Ind_listview = 0;
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Выберите объект для просмотра свойств!"));
    panels().mnuPopProp_Click();

    // Empty space of the application cache: its folder in the view window's project.
    m_form->state().DirPath = win(QStringLiteral("Проекты/alpha"));
    // The press has to be marked as missed, otherwise the command would look for a row. The folder
    // then comes from DirPath with "\Cache" added, not from any selected item.
    m_form->Ind_listview = 3;
    panels().setPressMissed(true);
    TestEnv::boxes().answerDialog(QStringLiteral("frmFileProp"), {});
    panels().mnuPopProp_Click();
    EXPECT_EQ(shownDialog(QStringLiteral("frmFileProp")).value(QStringLiteral("Path")).toString(),
              win(QStringLiteral("Проекты/alpha")) + QStringLiteral("\\Cache"));
    // The mark would otherwise stay on and the next command would describe empty space again. The
    // record is cleared so that the second frmFileProp is the one found below.
    panels().setPressMissed(false);
    TestEnv::boxes().clear();

    // A file shown under its display name, among several selected rows: the file on disk, and
    // only the focused row stays selected.
    TestEnv::writeFile(QStringLiteral("Проекты/Итог&.txt"), "x");
    // The table entry ties the disk name "Итог&" to the shown name "Итог?", since Windows does not
    // allow "?" in a file name. The returned index is stored in the row, and the command uses it
    // to get back to the real file.
    const int t = panels().nnAddItem(1, QStringLiteral("Итог&"), QStringLiteral("txt"), QStringLiteral("Итог?"),
                                     QStringLiteral("txt"), 0, 0);
    Forms::ListItem *other = row(1, QStringLiteral("beta"), QStringLiteral("CloseFold"));
    Forms::ListItem *file = row(1, QStringLiteral("Итог?"), QStringLiteral("txt"), QStringLiteral("txt"), t);
    select(1, file);
    // The second row is added to the selection after the file was selected, so the file stays the
    // focused row while two rows are selected.
    other->setSelected(true);
    TestEnv::boxes().answerDialog(QStringLiteral("frmFileProp"), {});
    panels().mnuPopProp_Click();
    EXPECT_EQ(shownDialog(QStringLiteral("frmFileProp")).value(QStringLiteral("Path")).toString(),
              win(QStringLiteral("Проекты")) + QStringLiteral("\\Итог&.txt"));
    EXPECT_FALSE(other->Selected());
    EXPECT_TRUE(file->Selected());

    // What the window shows of that file.
    const auto facts = PanelProps::facts(win(QStringLiteral("Проекты/Итог&.txt")));
    // The first pair holds the name, taken from the disk and not from the panel. A path with no
    // file behind it gives an empty list, and that is why the list is asserted before first() is
    // called.
    ASSERT_FALSE(facts.isEmpty());
    EXPECT_EQ(facts.first().second, QStringLiteral("Итог&.txt"));
    EXPECT_TRUE(PanelProps::facts(win(QStringLiteral("Проекты/нет.txt"))).isEmpty());
}

TEST_F(PropsWindow, ARelativeLinkWritesBothEndsAndCreatesAMissingBackLink)
{
    // Beta links to gamma but not to alpha, so the command has to cope with a back link that does
    // not exist yet and must keep the link that does.
    writeLinks(QStringLiteral("Проекты/alpha"), {{QStringLiteral("Бета"), QStringLiteral("beta")}});
    writeLinks(QStringLiteral("Проекты/beta"), {{QStringLiteral("Гамма"), QStringLiteral("gamma")}});
    cQuenta::instance().SaveTextFile(win(QStringLiteral("Проекты/beta/dirinfo")), QStringLiteral("О бете"));
    place(1, QStringLiteral("Проекты/alpha"));
    m_form->state().DirPath = win(QStringLiteral("Проекты/alpha"));
    Forms::ListItem *rel = row(1, QStringLiteral("Бета"), QStringLiteral("Relative"));
    // The tag is the link's position counted from 1, so 1 stands for the first entry in alpha's
    // list.
    rel->setTag(1);
    select(1, rel);

    TestEnv::boxes().answerDialog(QStringLiteral("frmRelativeProp"), {{QStringLiteral("OKFlag"), true},
                                                                      {QStringLiteral("txtName"), QStringLiteral("Бета 2")},
                                                                      {QStringLiteral("txtName2"), QStringLiteral("Альфа")}});
    panels().mnuPopProp_Click();
    const QVariantMap shown = shownDialog(QStringLiteral("frmRelativeProp"));
    // With no back link to take a name from, the window proposes alpha's own path as the name, so
    // both fields hold "alpha". The comment text comes from the other end, beta's dirinfo.
    EXPECT_EQ(shown.value(QStringLiteral("txtName2")).toString(), QStringLiteral("alpha"));
    EXPECT_EQ(shown.value(QStringLiteral("txtPath2")).toString(), QStringLiteral("alpha"));
    EXPECT_EQ(shown.value(QStringLiteral("txtDirinfo")).toString(), QStringLiteral("О бете"));
    // Only the name of alpha's link changes, its path stays "beta". The new back link goes after
    // the existing Гамма entry, and the row in the panel takes the new name without being
    // reloaded.
    EXPECT_EQ(links(QStringLiteral("Проекты/alpha")), (QList<Relative>{{QStringLiteral("Бета 2"), QStringLiteral("beta")}}));
    EXPECT_EQ(links(QStringLiteral("Проекты/beta")), (QList<Relative>{{QStringLiteral("Гамма"), QStringLiteral("gamma")},
                                                                      {QStringLiteral("Альфа"), QStringLiteral("alpha")}}));
    EXPECT_EQ(rel->Text(), QStringLiteral("Бета 2"));

    // The back link is there now: renamed in place; Cancel writes nothing.
    TestEnv::boxes().answerDialog(QStringLiteral("frmRelativeProp"), {{QStringLiteral("OKFlag"), true},
                                                                      {QStringLiteral("txtName"), QStringLiteral("Бета 2")},
                                                                      {QStringLiteral("txtName2"), QStringLiteral("Альфа 2")}});
    panels().mnuPopProp_Click();
    // Index 1 is the back link added by the first run. A size that is still 2 proves that it was
    // found by its path and renamed, not added a second time.
    EXPECT_EQ(links(QStringLiteral("Проекты/beta")).value(1).Name, QStringLiteral("Альфа 2"));
    EXPECT_EQ(links(QStringLiteral("Проекты/beta")).size(), 2);
    // The cancelled answer still carries changed names, so the check below proves that OKFlag
    // decides and not a comparison of the fields.
    TestEnv::boxes().answerDialog(QStringLiteral("frmRelativeProp"), {{QStringLiteral("OKFlag"), false},
                                                                      {QStringLiteral("txtName"), QStringLiteral("x")},
                                                                      {QStringLiteral("txtName2"), QStringLiteral("y")}});
    panels().mnuPopProp_Click();
    EXPECT_EQ(links(QStringLiteral("Проекты/alpha")).value(0).Name, QStringLiteral("Бета 2"));
}

TEST_F(PropsWindow, ARelativeLinkLeavingTheRootsIsRefusedAndNothingOutsideIsWritten)
{
    // The folder really exists beside the projects root, so the refusal comes from the place the
    // link leads to and not from a folder that cannot be found.
    TestEnv::makeDir(QStringLiteral("чужой"));
    writeLinks(QStringLiteral("Проекты/alpha"), {{QStringLiteral("Вон"), QStringLiteral("..\\чужой")}});
    place(1, QStringLiteral("Проекты/alpha"));
    m_form->state().DirPath = win(QStringLiteral("Проекты/alpha"));
    Forms::ListItem *rel = row(1, QStringLiteral("Вон"), QStringLiteral("Relative"));
    rel->setTag(1);
    select(1, rel);
    // The refusal has to come before any window opens, and no answer is queued for
    // frmRelativeProp.
    TestEnv::boxes().answerMsg(Boxes::vbOK, PanelRename::kRefused);
    panels().mnuPopProp_Click();
    // This is the file that would receive the back link, so its absence shows that the other end
    // was not written.
    EXPECT_FALSE(onDisk(QStringLiteral("чужой/Relatives.dat")));
    // The information item reads nothing there either.
    panels().props().mnuPopAboutSelPrj_Click();
}

TEST(PropsWindows, TheWorkDialogCleansTheNameAndKeepsAMainFolder)
{
    WorkEntry w;
    w.Name = QStringLiteral("Сметы");
    w.Paths = {QStringLiteral("C:\\a"), QStringLiteral("C:\\b")};
    w.Template = QStringLiteral("*.doc");
    // Drives the real window from the arguments that the command would pass, then feeds its answer
    // to applyWorkDialog, so both sides have to agree on the key names.
    const QVariantMap answer = runWindow("frmWorkProp", PanelProps::workDialog(w), [](QDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("txtName"))->setText(QStringLiteral("Сметы, \"итоги\";"));
        // Every folder is selected for deletion, yet the first one has to stay, because a work
        // needs a main folder: {a, b} ends as {a}.
        d->findChild<QListWidget *>(QStringLiteral("LvwPath1"))->selectAll();
        d->findChild<QPushButton *>(QStringLiteral("cmdDel"))->click();
        d->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    ASSERT_TRUE(PanelProps::applyWorkDialog(answer, w));
    // Commas and semicolons each turn into a space and a double quote into two apostrophes. The
    // comma's space joins the one already there, hence two spaces after the first word, and the
    // space left by the semicolon at the end is not trimmed.
    EXPECT_EQ(w.Name, QStringLiteral("Сметы  ''итоги'' "));
    EXPECT_EQ(w.Paths, QStringList{QStringLiteral("C:\\a")});
    EXPECT_EQ(w.AddTemplate, QStringLiteral("*.doc"));
}

TEST(PropsWindows, TheRelativeWindowInsistsOnBothNames)
{
    // The window is clicked twice: the first OK has an empty name and must be turned down, the
    // second closes it. If the first click closed it, the answer would lack the name typed
    // afterwards.
    const QVariantMap answer = runWindow("frmRelativeProp",
                                         {{QStringLiteral("txtName"), QStringLiteral("Бета")},
                                          {QStringLiteral("txtName2"), QStringLiteral("Альфа")}},
                                         [](QDialog *d) {
                                             // "OK" at the bottom left, "Cancel" at the bottom right.
                                             auto *ok = d->findChild<QPushButton *>(QStringLiteral("OKButton"));
                                             auto *cancel = d->findChild<QPushButton *>(QStringLiteral("CancelButton"));
                                             EXPECT_EQ(ok->text(), QStringLiteral("OK"));
                                             EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
                                             EXPECT_LT(ok->geometry().right(), cancel->geometry().left());
                                             auto *back = d->findChild<QLineEdit *>(QStringLiteral("txtName2"));
                                             back->clear();
                                             // The message box opens inside the click, so its
                                             // answer has to be queued before clickOk is called.
                                             TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Заполните поля!"));
                                             clickOk(d);
                                             EXPECT_TRUE(d->isVisible());
                                             // The path of the back link is shown but cannot be
                                             // edited; only its name can.
                                             EXPECT_FALSE(d->findChild<QLineEdit *>(QStringLiteral("txtPath2"))->isEnabled());
                                             back->setText(QStringLiteral("Альфа 2"));
                                             clickOk(d);
                                         });
    EXPECT_TRUE(answer.value(QStringLiteral("OKFlag")).toBool());
    EXPECT_EQ(answer.value(QStringLiteral("txtName2")).toString(), QStringLiteral("Альфа 2"));
}

// The relative's window is the main window's own: shown over it, as its modal child.
TEST(PropsWindows, TheRelativeWindowBelongsToTheMainWindow)
{
    // runWindow keeps its form to itself, and this test has to compare the window's parent with
    // the form, so it builds its own.
    Form1 form;
    form.setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    ShellStartup::install(form);
    form.show();
    // The form is shown and activated, and the events are processed, before the window opens, so
    // that the form is already in place as a possible owner.
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    QWidget *owner = nullptr;
    const TestEnv::RealWindow real(QStringLiteral("frmRelativeProp"), [&owner](QWidget &w) {
        // The parent is read while the window is open, since the window may be gone after
        // Boxes::Dialog returns. The form outlives the call, so the pointer can be compared below.
        owner = w.parentWidget();
        if (auto *d = qobject_cast<QDialog *>(&w))
            d->reject();
    });
    Boxes::Dialog(QStringLiteral("frmRelativeProp"),
                  {{QStringLiteral("txtName"), QStringLiteral("Бета")}, {QStringLiteral("txtName2"), QStringLiteral("Альфа")}});
    EXPECT_EQ(real.shown(), 1);
    EXPECT_EQ(owner, &form);
}

// "..." of the relative's window chooses the project again in the folder browser: a cancel
// keeps every field, a project with a display name gives its name on disk, its key and its
// comments; a folder outside the projects tree changes nothing. A link being edited has none.
TEST(PropsWindows, TheRelativeWindowChoosesTheProjectAgain)
{
    // The test depends on a browser that a build may leave out, and without it there is nothing to
    // open from the button.
    if (!BrowserBuiltIn())
        GTEST_SKIP() << "the folder browser is not configured";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::makeDir(QStringLiteral("Проекты/Сад/Dom 1"));
    TestEnv::makeDir(QStringLiteral("Чужая"));
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/Dom 1/dirinfo"), CodePage::toAnsi(QStringLiteral("Крыша")));
    // The display name "Дом: 1" is kept in the table of the parent folder Сад, not in the project
    // itself. The disk name has to differ from it, or the test could not tell which of the two the
    // window puts into the field.
    NameTable t;
    ShellNames::nnAddItemTo(t, QStringLiteral("Dom 1"), {}, QStringLiteral("Дом: 1"), {}, 1, 0);
    ShellNames::nnSaveTable(t, 0, root + QStringLiteral("\\Сад"));
    // The window measures the chosen folder against this setting, so it has to be written before
    // the window opens.
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"), root);
    struct Case {
        QString typed;   // the browser's path, "" cancelled
        const char *name, *path, *comments;
        bool refused;
    };
    // Choosing Проекты\Сад\Dom 1 gives the key "Сад\Dom 1", the path below the root, and the name
    // "Dom 1" from its last part. The cancelled and the refused case both expect the starting
    // values "Бета", and differ in the message.
    const Case cases[] = {
        {QString(), "Бета", "Бета", "", false},
        {QStringLiteral("Проекты\\Сад\\Dom 1"), "Dom 1", "Сад\\Dom 1", "Крыша", false},
        {WinPath::fromNative(TestEnv::home() + QStringLiteral("/Чужая")), "Бета", "Бета", "", true},
    };
    for (const Case &c : cases) {
        QString name, path, comments;
        runWindow("frmRelativeProp",
                  {{QStringLiteral("txtName"), QStringLiteral("Бета")}, {QStringLiteral("txtPath"), QStringLiteral("Бета")},
                   {QStringLiteral("txtName2"), QStringLiteral("Альфа")}, {QStringLiteral("PathEnabled"), true}},
                  [&](QDialog *d) {
                      // Only frmRelativeProp is a real window here; the browser is answered from
                      // the script. It opens inside the click on cmdBrowse, so the answer is
                      // queued first.
                      TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"),
                                                    {{QStringLiteral("OKFlag"), !c.typed.isEmpty()}, {QStringLiteral("Path"), c.typed}});
                      if (c.refused)
                          TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("в дереве проектов"));
                      d->findChild<QPushButton *>(QStringLiteral("cmdBrowse"))->click();
                      // The browser opens under the projects root with its own caption.
                      for (const Boxes::ScriptedBoxes::Shown &shown : TestEnv::boxes().shown())
                          if (shown.prompt == QLatin1String("frmBrowse")) {
                              EXPECT_EQ(shown.arguments.value(QStringLiteral("title")).toString(), QString());
                              EXPECT_EQ(shown.arguments.value(QStringLiteral("Root")).toString(), root);
                          }
                      // The fields are copied into strings outside the lambda because the widgets
                      // are out of reach once the window has been rejected.
                      name = d->findChild<QLineEdit *>(QStringLiteral("txtName"))->text();
                      path = d->findChild<QLineEdit *>(QStringLiteral("txtPath"))->text();
                      comments = d->findChild<QPlainTextEdit *>()->toPlainText();
                      d->reject();
                  });
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.typed.toStdString();
        EXPECT_EQ(path, QString::fromUtf8(c.path)) << c.typed.toStdString();
        EXPECT_EQ(comments, QString::fromUtf8(c.comments)) << c.typed.toStdString();
        // A message in a case that should have none would show up here. The clear() that follows
        // keeps the browser of this round out of the next round's search.
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
        TestEnv::boxes().clear();
    }
    runWindow("frmRelativeProp", {{QStringLiteral("PathEnabled"), false}}, [](QDialog *d) {
        EXPECT_FALSE(d->findChild<QPushButton *>(QStringLiteral("cmdBrowse"))->isEnabled());
        d->reject();
    });
}

TEST_F(PropsWindow, AWorkIsWrittenBackToWorkLst)
{
    WorkEntry w;
    w.Name = QStringLiteral("Сметы");
    w.Paths = {win(QStringLiteral("Проекты/beta"))};
    w.Template = QStringLiteral("*.doc");
    // The work is written to disk and read back into the panel's list, because the command takes
    // the entry from that list: the row's tag of 1 means Works[0].
    Works::WorksAppend(prj, {w});
    ASSERT_TRUE(Works::Works_read(prj, panels().Works));
    Forms::ListItem *work = row(1, QStringLiteral("Сметы"), QStringLiteral("Work"));
    work->setTag(1);
    select(1, work);
    // The answer starts from the arguments of the dialog, so the masks come back as they were
    // shown and end up in AddTemplate.
    QVariantMap answer = PanelProps::workDialog(w);
    answer[QStringLiteral("oFlag")] = true;
    answer[QStringLiteral("txtName")] = QStringLiteral("Сметы 2026");
    answer[QStringLiteral("LvwPath1")] = QStringList{win(QStringLiteral("Проекты/beta")), win(QStringLiteral("Проекты/alpha"))};
    TestEnv::boxes().answerDialog(QStringLiteral("frmWorkProp"), answer);
    panels().mnuPopProp_Click();
    // A fresh list is read from disk, so the check does not rely on the panel's memory. One entry
    // shows that the work was replaced under its new name and not appended; the panel's copy and
    // the row text are checked separately.
    WorkList read;
    ASSERT_TRUE(Works::Works_read(prj, read));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].Name, QStringLiteral("Сметы 2026"));
    EXPECT_EQ(read[0].Paths.size(), 2);
    EXPECT_EQ(panels().Works.value(0).AddTemplate, QStringLiteral("*.doc"));
    EXPECT_EQ(work->Text(), QStringLiteral("Сметы 2026"));
}

TEST_F(PropsWindow, TheInformationItemOpensOnTheFolderOnDiskOnlyInTheViewWindowsOwnTree)
{
    TestEnv::makeDir(QStringLiteral("Проекты/Чертежи 2"));
    // The row shows "Чертежи:2", which Windows would not accept as a folder name, while the disk
    // has "Чертежи 2". The path checked below therefore has to come from the name table.
    const int t = panels().nnAddItem(1, QStringLiteral("Чертежи 2"), QString(), QStringLiteral("Чертежи:2"), QString(), 1, 0);
    Forms::ListItem *folder = row(1, QStringLiteral("Чертежи:2"), QStringLiteral("CloseFold"), QString(), t);
    select(1, folder);
    TestEnv::boxes().answerDialog(QStringLiteral("frmAboutPrj"), {});
    panels().props().mnuPopAboutSelPrj_Click();
    const QVariantMap shown = shownDialog(QStringLiteral("frmAboutPrj"));
    EXPECT_EQ(shown.value(QStringLiteral("fPath")).toString(), prj + QStringLiteral("\\Чертежи 2\\dirinfo"));
    EXPECT_EQ(shown.value(QStringLiteral("typeObject")).toInt(), 0);

    // Under a root of its own, or from the right panel: nothing opens.
    m_form->state().Par_dir = prj;
    panels().props().mnuPopAboutSelPrj_Click();
    m_form->state().Par_dir.clear();
    m_form->Ind_listview = 4;
    panels().props().mnuPopAboutSelPrj_Click();
}

TEST_F(PropsWindow, ARightClickSetsTheObjectItemsAndTheArchiveCaption)
{
    Forms::ListItem *up = row(1, QStringLiteral(".."), QStringLiteral("DirUp"));
    row(1, QStringLiteral("alpha"), QStringLiteral("CloseFold"));
    Forms::PopupMenu *menu = panels().popMenu2();
    // Items are looked up by key, so the checks do not depend on their order in the menu.
    auto enabled = [menu](const char *key) { return menu->Enabled(menu->IndexForKey(QString::fromLatin1(key))); };
    auto caption = [menu](const char *key) { return menu->Caption(menu->IndexForKey(QString::fromLatin1(key))); };
    select(1, up);
    double x = 0, y = 0;
    pointOn(1, up, x, y);
    // The states are set by a real click on the row, at the point that pointOn worked out, and not
    // by calling enabledStates directly.
    ASSERT_TRUE(rightClick(1, x, y));
    for (const char *k : {"mnuPopCopy", "mnuPopProp", "mnuPopRename", "mnuPopRemove"})
        EXPECT_FALSE(enabled(k)) << k;
    EXPECT_EQ(caption("mnuPopArc"), QStringLiteral("Отправить в Архив/Восстановить из Архива"));
    EXPECT_TRUE(enabled("mnuPopRez"));

    // The view window in the archive with a current project: restore, and no backup.
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("CurrentProject"), win(QStringLiteral("Проекты/alpha")));
    m_form->state().DirRoot = arc;
    // Rows count from 1, and the ".." row is the first, so 2 is alpha.
    Forms::ListItem *alpha = lv(1)->ListItems().Item(2);
    select(1, alpha);
    pointOn(1, alpha, x, y);
    ASSERT_TRUE(rightClick(1, x, y));
    for (const char *k : {"mnuPopCopy", "mnuPopProp", "mnuPopRename", "mnuPopRemove", "mnuPopArc"})
        EXPECT_TRUE(enabled(k)) << k;
    EXPECT_EQ(caption("mnuPopArc"), QStringLiteral("Восстановить из Архива"));
    EXPECT_FALSE(enabled("mnuPopRez"));
}

TEST_F(PropsWindow, AnAddressBookRowIsReadAgainAfterItsCard)
{
    cAddressbook &book = cAddressbook::instance();
    book.setAppPath(QString());
    const QString file = book.GetDatabasename();
    // The database has to be put in order before it can be opened. The block below closes its own
    // connection before the panel's commands use the same file.
    book.CorrectDB(file);
    {
        Dao::Database db = Dao::DBEngine::OpenDatabase(file);
        db.Execute(QStringLiteral(R"(INSERT INTO PersonalData (FullName) VALUES ("Борис"))"));
        db.Execute(QStringLiteral(R"(INSERT INTO Organizations (Organization, [Parent ID]) VALUES ("Рога", 0))"));
        db.Close();
    }
    // The row says "Боря" while the book has "Борис", so the changed text proves that the name was
    // read again. The organisation's tag 9 matches no record, and the last step relies on that.
    Forms::ListItem *person = row(1, QStringLiteral("Боря"), QStringLiteral("User"));
    person->setTag(1);
    Forms::ListItem *org = row(1, QStringLiteral("Рога"), QStringLiteral("Org"));
    org->setTag(9);
    select(1, person);
    TestEnv::boxes().answerDialog(QStringLiteral("frmMain"), {});
    panels().mnuPopProp_Click();
    EXPECT_EQ(person->Text(), QStringLiteral("Борис"));
    // Renamed through the address book's own question; the name goes in as a value.
    TestEnv::boxes().answerInput(QStringLiteral("O'Нил_1"), QStringLiteral("Введите новое имя"));
    panels().props().mnuPopRename_Click();
    EXPECT_EQ(person->Text(), QStringLiteral("O'Нил_1"));
    {
        Dao::Database db = Dao::DBEngine::OpenDatabase(file, false, true);
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Select FullName From PersonalData"), Dao::dbOpenSnapshot);
        EXPECT_EQ(rs.field(0).Value().toString(), QStringLiteral("O'Нил_1"));
        rs.Close();
        db.Close();
    }
    // A job title's picker is modal and opens on the job's organisation.
    Forms::ListItem *job = row(1, QStringLiteral("Бухгалтер"), QStringLiteral("JobTitle"));
    job->setTag(3);
    // The job's own number is in the row's tag and its organisation's number in the tag of the
    // first sub-item. The picker must receive them as 3 and 7.
    job->setSubItemTag(1, QStringLiteral("7"));
    select(1, job);
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectOrg"), {});
    panels().mnuPopProp_Click();
    const QVariantMap picker = shownDialog(QStringLiteral("frmSelectOrg"));
    EXPECT_EQ(picker.value(QStringLiteral("Modality")).toInt(), 1);
    EXPECT_EQ(picker.value(QStringLiteral("Job_ID")).toInt(), 3);
    EXPECT_EQ(picker.value(QStringLiteral("Organization_ID")).toInt(), 7);
    // There is no such job in the book: the row has gone.
    EXPECT_EQ(lv(1)->ListItems().Count(), 2);
    // An organisation that is gone leaves the panel.
    select(1, org);
    // No record has number 9, so the row is removed after the window closes, and of the three rows
    // only the person is left.
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectOrg"), {});
    panels().mnuPopProp_Click();
    EXPECT_EQ(lv(1)->ListItems().Count(), 1);
}

namespace {

// The address book of the program folder, made afresh, with these rows put in.
void addressBookWith(const QStringList &inserts)
{
    // The book is a single shared object, so it is pointed at the program folder again before its
    // file name is asked for. The rows go in by list order, and the tests use that order as record
    // numbers.
    cAddressbook &book = cAddressbook::instance();
    book.setAppPath(QString());
    const QString file = book.GetDatabasename();
    book.CorrectDB(file);
    Dao::Database db = Dao::DBEngine::OpenDatabase(file);
    for (const QString &sql : inserts)
        db.Execute(sql);
    // Closed here so that the panel's commands open the file with the new rows already written.
    db.Close();
}

// A double-click on an address-book row opens its window; once it closed the row is read again
// from the book: the new name, selected, or the row gone with its object (an employee whose
// post is vacant shows nobody's name and goes too).
TEST_F(PropsWindow, AnAddressBookRowDoubleClickedIsReadAgainWhenItsWindowCloses)
{
    // Employee 1 points at person 1, Борис. Employee 2 points at person 77, who does not exist,
    // and so stands for a vacant post. User 5 in the table below has no record either.
    addressBookWith({QStringLiteral(R"(INSERT INTO PersonalData (FullName) VALUES ("Борис"))"),
                     QStringLiteral(R"(INSERT INTO Employees ([Personal ID], [Job ID]) VALUES (1, 0))"),
                     QStringLiteral(R"(INSERT INTO Employees ([Personal ID], [Job ID]) VALUES (77, 0))")});
    const struct {
        const char *text, *kind;
        int tag;
        const char *window;
        const char *after;  // nullptr: the row is gone
    } cases[] = {
        {"Боря", "User", 1, "frmMain", "Борис"},
        {"Штатный", "Employee", 1, "frmSelectOrg", "Борис"},
        {"Вакансия", "Employee", 2, "frmSelectOrg", nullptr},
        {"Никто", "User", 5, "frmMain", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Another row is selected first, so the double-click has to move the selection, and the
        // check that this row is no longer selected means something.
        Forms::ListItem *other = row(1, QStringLiteral("другой"), QStringLiteral("User"));
        other->setTag(1);
        Forms::ListItem *item = row(1, QString::fromUtf8(c.text), QString::fromLatin1(c.kind));
        item->setTag(c.tag);
        select(1, other);
        const int before = lv(1)->ListItems().Count();
        TestEnv::boxes().answerDialog(QString::fromLatin1(c.window), {});
        // The row is scrolled into view and the events are processed before its rectangle is
        // taken, or the double-click could land beside it.
        item->EnsureVisible();
        QApplication::processEvents();
        UserInput::doubleClick(lv(1)->widget(), lv(1)->ItemRect(item, Forms::ListView::lvirLabel).center());
        // No answer left over means that the expected window was opened by the double-click.
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        if (c.after) {
            EXPECT_EQ(lv(1)->ListItems().Count(), before);
            EXPECT_EQ(item->Text(), QString::fromUtf8(c.after));
            EXPECT_EQ(lv(1)->SelectedItem(), item);
            EXPECT_FALSE(other->Selected());
        } else {
            // The row has been removed here, so its pointer must not be used any more; only the
            // count is compared.
            EXPECT_EQ(lv(1)->ListItems().Count(), before - 1);
        }
        // Empties the panel so that each case starts with its own two rows and the count taken
        // before the click stays right.
        lv(1)->ListItems().Clear();
    }
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

} // namespace
