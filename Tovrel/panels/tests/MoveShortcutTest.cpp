// Shortcuts of panel objects: what a row becomes, the names they are stored under, and shell
// links that are never written over an existing file without asking; then F11, the link
// project and the copy into the cache or the list in a real main window.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Form.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Settings/Profile.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/cShell.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/panels/PanelShortcut.h"
#include "Tovrel/main/panels/ShellPanelsMoveLinkDialog.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/panels/tests/MoveFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using PanelShortcut::Make;
using PanelShortcut::Written;

// Gives the Windows form of a path below the test home. Tests create files through TestEnv under
// the relative name and hand the same name, passed through here, to the code under test, so both
// sides mean one file.
QString win(const QString &relative)
{
    return WinPath::fromNative(TestEnv::home() + QLatin1Char('/') + relative);
}

// Reads a link back from disk and gives its target. A file that cannot be read as a link gives
// "<unreadable>", which cannot equal a real path since Windows allows no angle brackets in names,
// so a failed read shows up as a mismatch in the caller's comparison.
QString linkTarget(const QString &lnk)
{
    QString exe, dir, args, icon;
    qint32 index = 0, show = 0;
    cShell shell;
    if (!shell.GetShellLinkInfo(lnk, exe, dir, args, icon, index, show))
        return QStringLiteral("<unreadable>");
    return exe;
}

// The kind decides first: in this table the extension counts for Any_File only. It is compared
// without regard to case and as a whole, so "ASP" and "HTML" are web documents, while "aspx" and
// "php3" do not match by their beginnings and stay plain files.
TEST(MoveShortcut, RowsBecomeLinksInternetShortcutsOrNothing)
{
    struct Case {
        const char *kind, *ext;
        Make make;
    } cases[] = {
        {"CloseFold", "", Make::Folder},       {"CloseFoldHidden", "", Make::Folder}, {"Work", "", Make::Skip},
        {"Plans", "", Make::Skip},             {"Relative", "", Make::Skip},          {"DirUp", "", Make::Skip},
        {"Root", "", Make::Skip},              {"Any_File", "htm", Make::WebDocument}, {"Any_File", "HTML", Make::WebDocument},
        {"Any_File", "shtml", Make::WebDocument}, {"Any_File", "php", Make::WebDocument}, {"Any_File", "ASP", Make::WebDocument},
        {"Any_File", "php3", Make::File},      {"Any_File", "aspx", Make::File},      {"Any_File", "", Make::File},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PanelShortcut::makeOf(QString::fromLatin1(c.kind), QString::fromLatin1(c.ext)), c.make)
            << c.kind << " " << c.ext;

    // A forbidden character becomes a space and is not dropped, so the colon in "Отчёт: итог" plus
    // the space already there leave two spaces. Outer spaces are trimmed and ".." leaves nothing,
    // so a caller can get an empty name. The lone question mark is the exception: it turns into
    // "&".
    const struct {
        const char *typed, *safe;
    } names[] = {{"Отчёт: итог", "Отчёт  итог"}, {" край ", "край"}, {"a/b|c", "a b c"}, {"..", ""}, {"?", "&"}};
    for (const auto &n : names)
        EXPECT_EQ(PanelShortcut::safeName(QString::fromUtf8(n.typed)), QString::fromUtf8(n.safe)) << n.typed;
}

// The answers are queued before each call because placeLink puts its question while it runs. The
// same link is placed twice, first refused and then allowed, so only the answer differs between
// the two results.
TEST(MoveShortcut, AnExistingLinkIsReplacedOnlyWhenTheUserSaysSo)
{
    // The existing file is no valid link, which shows that the question depends on a file being
    // there and not on what it holds. Its odd text also makes an overwrite visible.
    TestEnv::writeFile(QStringLiteral("T/keep.lnk"), "not a link, but mine");
    TestEnv::writeFile(QStringLiteral("S/doc.txt"), "doc");
    const QString lnk = win(QStringLiteral("T/keep.lnk"));
    const QString target = win(QStringLiteral("S/doc.txt"));

    // After No the result is Exists and not Done, and the bytes on disk must be the old ones: the
    // file may not be emptied or opened for writing before the answer is known.
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("уже существует"));
    EXPECT_EQ(PanelShortcut::placeLink(lnk, target, {}, {}, 0, {}), Written::Exists);
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + QStringLiteral("/T/keep.lnk")), QByteArray("not a link, but mine"));

    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("уже существует"));
    EXPECT_EQ(PanelShortcut::placeLink(lnk, target, {}, {}, 0, {}), Written::Done);
    EXPECT_EQ(linkTarget(lnk), target);

    // A new name asks nothing.
    EXPECT_EQ(PanelShortcut::placeLink(win(QStringLiteral("T/new.lnk")), target, {}, {}, 0, {}), Written::Done);
    // Two answers were queued and three links placed. No answer left over means that the question
    // came for both calls on keep.lnk; no unexpected box means that new.lnk raised none.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());

    // The URL key holds the target just as it was passed, a Windows path here, without being
    // turned into a file: address. The profile call below reads it back as an ini value.
    ASSERT_TRUE(PanelShortcut::writeUrlFile(win(QStringLiteral("T/page.url")), target));
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), {},
                                               win(QStringLiteral("T/page.url"))),
              target);
}

TEST(MoveShortcut, TheNameWindowGivesWhatWasChosen)
{
    // The name window as the program's start-up registers it.
    Form1 shell;
    shell.setAppPath(win(QStringLiteral("app")));
    ShellStartup::install(shell);
    // The window is fetched by the name it was registered under, so this must follow install. The
    // result is a callable that takes and returns a map of control names and values; an empty one
    // ends the test before it is called.
    const auto ask = Boxes::registeredDialog(QStringLiteral("frmCreateLnkMode"));
    ASSERT_TRUE(bool(ask));
    // The path carries an environment reference on purpose: the icon case has to show that the
    // window hands back the expanded path and not the text the picker gave.
    const QString picked = QStringLiteral("%USERPROFILE%\\Иконки\\папка.png");
    struct Case {
        // Each case sets what the caller passes in (worksOffered) and what the user does
        // (automatic, icon, ok). With ok false the Cancel button is pressed after the same typing,
        // so the cancelled case differs in the last step only.
        const char *what;
        bool worksOffered, automatic, ok;
        int icon;  // 0 the picture not clicked, 1 an icon file picked, 2 the picker cancelled
    } cases[] = {{"the view window offers no works", false, true, true, 0},
                 {"the right panel proposes works", true, false, true, 0},
                 {"cancelled", true, false, false, 0},
                 {"an icon file picked", false, false, true, 1},
                 {"the icon picker cancelled", false, false, true, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The picker opens from inside the name window, so its answer has to be waiting before
        // that window is shown. An answer without a file stands for a cancelled picker; with icon
        // 0 nothing is queued, as the picture is not clicked.
        if (c.icon == 1)
            TestEnv::boxes().answerFile({false, picked}, QString());
        else if (c.icon == 2)
            TestEnv::boxes().answerFile({}, QString());
        // These locals outlive the timer's lambda, which fills them while the window is open. The
        // window can be looked at only during that time, but the checks on them come after ask has
        // returned.
        QString commentsLabel, cancelCaption;
        Qt::WindowFlags flags;
        QSize size, minimum, maximum;
        QWidget *focused = nullptr;
        // The call to ask blocks in the window's own event loop. The zero timer fires once that
        // loop runs, so the lambda plays the user inside the open window; started later, it would
        // never be reached.
        QTimer::singleShot(0, [&] {
            QWidget *w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            flags = w->windowFlags();
            size = w->frameGeometry().size();
            minimum = w->minimumSize();
            maximum = w->maximumSize();
            auto *name = w->findChild<Forms::TextBox *>(QStringLiteral("Text1"));
            // Focus reaches the text box through events after the window is shown, so the test
            // waits for it. Text1 must have it without a click, so that the user can type the name
            // at once.
            UserInput::waitUntil([&] { return QApplication::focusWidget() == name; });
            focused = QApplication::focusWidget();
            commentsLabel = w->findChild<Forms::Label *>(QStringLiteral("lblPrompt2"))->Caption();
            cancelCaption = w->findChild<Forms::CommandButton *>(QStringLiteral("CancelButton"))->text();
            auto *text1 = w->findChild<Forms::TextBox *>(QStringLiteral("Text1"));
            EXPECT_EQ(focused, text1);
            text1->setText(QStringLiteral("Новое имя"));
            // The comments take several lines.
            auto *comments = w->findChild<QPlainTextEdit *>(QStringLiteral("txtComments"));
            ASSERT_NE(comments, nullptr);
            // The click moves the focus from the name to the comments, since the keys below go
            // where the focus is. Return must then break the line and not press OK, which the
            // expected text with its line feed confirms.
            UserInput::click(comments, comments->rect().center());
            UserInput::type(QStringLiteral("раз"));
            UserInput::key(Qt::Key_Return);
            UserInput::type(QStringLiteral("два"));
            // The option is only ever switched on here. In the other cases it keeps its starting
            // state, and the check of OptAuto below then proves that this state is off.
            if (c.automatic)
                w->findChild<Forms::OptionButton *>(QStringLiteral("OptAuto"))->setValue(true);
            if (c.icon)
                QTest::mouseClick(w->findChild<Forms::PictureBox *>(QStringLiteral("Picture1")), Qt::LeftButton);
            // Either button ends the window's event loop, and only then does ask return with its
            // answers.
            UserInput::press(w->findChild<Forms::CommandButton *>(c.ok ? QStringLiteral("OKButton") : QStringLiteral("CancelButton")));
        });
        // The optWork value goes in as true in each case, also where OptionsEnabled is false, so
        // that the answer shows whether the window honours a proposal it was told not to offer.
        const QVariantMap a = ask({{QStringLiteral("Text1"), QStringLiteral("Имя")},
                                   {QStringLiteral("OptionsEnabled"), c.worksOffered},
                                   {QStringLiteral("optWork"), true},
                                   {QStringLiteral("IcFile"), QStringLiteral("C:\\x.exe")},
                                   {QStringLiteral("IconIndex"), 3}});
        EXPECT_EQ(commentsLabel, QStringLiteral("Комментарии:"));
        EXPECT_EQ(cancelCaption, QStringLiteral("Cancel"));
        // A fixed dialog without control box, minimise or maximise, of its own size.
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
        // Equal minimum and maximum sizes keep the window from being resized. The height below is
        // measured with the frame: 4050 twips are 270 pixels at 96 dots per inch, at 15 twips a
        // pixel.
        EXPECT_EQ(minimum, maximum);
        EXPECT_EQ(size.height(), Forms::Twips::toPixelsY(4050));
        EXPECT_EQ(a.value(QStringLiteral("txtComments")).toString(), QStringLiteral("раз\nдва"));
        // The fields come back filled even after Cancel: the cancelled case still returns the new
        // name and the comments. A caller therefore has to look at CancelFlag before it uses
        // anything else.
        EXPECT_EQ(a.value(QStringLiteral("CancelFlag")).toBool(), !c.ok);
        EXPECT_EQ(a.value(QStringLiteral("Text1")).toString(), QStringLiteral("Новое имя"));
        EXPECT_EQ(a.value(QStringLiteral("OptAuto")).toBool(), c.automatic);
        // A work is chosen only if works were offered: passed in as true with OptionsEnabled
        // false, optWork comes back false.
        EXPECT_EQ(a.value(QStringLiteral("optWork")).toBool(), c.worksOffered);
        // A picked file comes with its environment references expanded and icon number 0.
        EXPECT_EQ(a.value(QStringLiteral("IcFile")).toString(),
                  c.icon == 1 ? Registry::ExpandEnvironmentStrings(picked) : QStringLiteral("C:\\x.exe"));
        // Number 3 belongs to C:\x.exe, the file passed in. A picked file starts again at 0, while
        // a cancelled picker leaves both file and number as they were.
        EXPECT_EQ(a.value(QStringLiteral("IconIndex")).toInt(), c.icon == 1 ? 0 : 3);
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    }
    // Guards the icon check above: if the variable were not set, expansion could leave the text as
    // it is and the comparison would hold without proving anything.
    EXPECT_FALSE(Registry::ExpandEnvironmentStrings(picked).contains(u'%'));
}

class MoveShortcutWindow : public MoveFixture {
protected:
    // Builds the answer of a name window closed with OK, under the keys the real window uses. It
    // has no optWork and no icon; tests that need those insert them into the returned map.
    static QVariantMap name(const QString &text, bool automatic = false)
    {
        return {{QStringLiteral("CancelFlag"), false},
                {QStringLiteral("Text1"), text},
                {QStringLiteral("txtComments"), QString()},
                {QStringLiteral("OptAuto"), automatic}};
    }
};

TEST_F(MoveShortcutWindow, F11MakesLinksUnderSafeNamesReplacesALinkAndKeepsAnInternetShortcut)
{
    TestEnv::makeDir(QStringLiteral("A/Sub"));
    TestEnv::writeFile(QStringLiteral("A/page.htm"), "<p>");
    TestEnv::writeFile(QStringLiteral("A/tool.bin"), "bin");
    TestEnv::writeFile(QStringLiteral("B/page.url"), "[InternetShortcut]\r\nURL=old\r\n");
    TestEnv::writeFile(QStringLiteral("B/tool.lnk"), "mine");
    // Gives the folder Sub a display name with a colon, which no file of that name could have. The
    // row made below refers to this record, so the shown name and the folder's real name differ.
    ShellNames::nnAppendRecord(win(QStringLiteral("A")), QStringLiteral("Sub"), {}, QStringLiteral("Итог: 2024"), {}, 1);
    place(1, QStringLiteral("A"));
    place(4, QStringLiteral("B"));
    // A work gives no shortcut and must use up no dialog answer. It comes first in the list, so an
    // answer wrongly spent on it would shift the ones meant for the rows after it.
    Forms::ListItem *work = row(1, QStringLiteral("W"), QStringLiteral("Work"));
    row(1, QStringLiteral("Итог: 2024"), QStringLiteral("CloseFold"), {}, 0, recordOf(1, QStringLiteral("Sub"), {}));
    row(1, QStringLiteral("page"), QStringLiteral("Any_File"), QStringLiteral("htm"));
    row(1, QStringLiteral("tool"), QStringLiteral("Any_File"), QStringLiteral("bin"));
    // Two name answers serve three rows. The first goes to the folder and the second to page,
    // where the automatic option is on; tool after it is named without a window. The order of the
    // rows and of these answers has to agree.
    TestEnv::boxes().answerDialog(QStringLiteral("frmCreateLnkMode"), name(QStringLiteral("Итог: 2024")));
    TestEnv::boxes().answerDialog(QStringLiteral("frmCreateLnkMode"), name(QStringLiteral("page"), true));
    // B/page.url is taken, so a further box asks for another name. The reply here is a full path;
    // a bare file name is covered by the next test.
    TestEnv::boxes().answerInput(win(QStringLiteral("B/page2.url")), QStringLiteral("уже существует"));
    KeyCommandContext c;
    c.index = 1;
    c.targetPanel = 4;

    panels().KeyShortcuts(c);
    expectNoStrayBoxes();
    // The file name has two spaces, one from the colon and one that was there before. The colon
    // survives only as the display name in the table of folder B, which the next check reads.
    EXPECT_EQ(linkTarget(win(QStringLiteral("B/Итог  2024.lnk"))), win(QStringLiteral("A/Sub")));
    EXPECT_EQ(displayName(QStringLiteral("B"), QStringLiteral("Итог  2024"), QStringLiteral("lnk")),
              QStringLiteral("Итог: 2024"));
    // The Internet shortcut went under the name given, the old one is untouched.
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), {},
                                               win(QStringLiteral("B/page2.url"))),
              win(QStringLiteral("A/page.htm")));
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), {},
                                               win(QStringLiteral("B/page.url"))),
              QStringLiteral("old"));
    // A shell link of the name there is replaced without a question.
    EXPECT_EQ(linkTarget(win(QStringLiteral("B/tool.lnk"))), win(QStringLiteral("A/tool.bin")));
    // Every selected row is deselected; the target panel is listed again from its folder.
    EXPECT_FALSE(work->Selected());
    // The row is looked up with its colon. Since the file on disk has none, finding it means that
    // the new listing took the name from the display-name table.
    EXPECT_NE(find(4, QStringLiteral("Итог: 2024")), nullptr);
}

// A name without a folder would resolve against the process's current folder if used as it stands.
// The test moves that folder away from both panels, so a file written to the wrong place can be
// told from one in B.
TEST_F(MoveShortcutWindow, ANewNameForAnInternetShortcutWithoutAFolderStaysInTheTargetFolder)
{
    TestEnv::writeFile(QStringLiteral("A/page.htm"), "<p>");
    TestEnv::writeFile(QStringLiteral("B/Страница.url"), "[InternetShortcut]\r\nURL=old\r\n");
    place(1, QStringLiteral("A"));
    place(4, QStringLiteral("B"));
    lv(1)->setMultiSelect(true);
    // The row starts unselected and is picked by a real click below. F11 is pressed in the window
    // as well, so the source and target panels come from the program and not from a context filled
    // by the test.
    row(1, QStringLiteral("page"), QStringLiteral("Any_File"), QStringLiteral("htm"), 0, 0, false);
    // The name typed here meets the existing B/Страница.url, which brings up the question for
    // another name. That reply decides the file name only, while the row keeps the name typed in
    // this window.
    TestEnv::boxes().answerDialog(QStringLiteral("frmCreateLnkMode"), name(QStringLiteral("Страница")));
    TestEnv::boxes().answerInput(QStringLiteral("Страница 2.url"), QStringLiteral("уже существует"));
    // The program's current folder is not where the name lands.
    const QString before = QDir::currentPath();
    QDir::setCurrent(TestEnv::makeDir(QStringLiteral("cwd")));
    m_form->activateWindow();
    QAbstractItemView *view = lv(1)->currentView();
    UserInput::clickRow(view, UserInput::rowWithText(view, QStringLiteral("page")));
    UserInput::key(Qt::Key_F11);
    // The current folder belongs to the whole process, so it is put back before the checks and
    // does not reach later tests.
    QDir::setCurrent(before);
    expectNoStrayBoxes();
    EXPECT_FALSE(exists(QStringLiteral("cwd/Страница 2.url")));
    // Both sides are converted to std::string so that a failed comparison prints readable text.
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), {},
                                               win(QStringLiteral("B/Страница 2.url")))
                  .toStdString(),
              win(QStringLiteral("A/page.htm")).toStdString());
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), {},
                                               win(QStringLiteral("B/Страница.url"))),
              QStringLiteral("old"));
    // It shows under the name typed, through the target folder's display-name table.
    EXPECT_EQ(displayName(QStringLiteral("B"), QStringLiteral("Страница 2"), QStringLiteral("url")), QStringLiteral("Страница"));
}

TEST_F(MoveShortcutWindow, CancelInALaterDialogKeepsTheEarlierLinks)
{
    TestEnv::makeDir(QStringLiteral("A/One"));
    TestEnv::makeDir(QStringLiteral("A/Two"));
    place(1, QStringLiteral("A"));
    place(4, QStringLiteral("B"));
    Forms::ListItem *one = row(1, QStringLiteral("One"), QStringLiteral("CloseFold"));
    Forms::ListItem *two = row(1, QStringLiteral("Two"), QStringLiteral("CloseFold"));
    Forms::ListItem *three = row(1, QStringLiteral("Three"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0, 0, false);
    // The user's focus is on the first row of the two selected.
    lv(1)->setSelectedItem(one);
    // Setting the focused row must not have dropped the second one from the selection. With only
    // one row selected the second dialog would never open and Cancel would not be tested.
    ASSERT_TRUE(two->Selected());
    // This row has no file in B behind it, so listing the folder again would remove it. The check
    // below compares the pointer, which shows that the very same item is still there.
    Forms::ListItem *shown = row(4, QStringLiteral("listed before"), QStringLiteral("Any_File"), {}, 0, 0, false);
    TestEnv::boxes().answerDialog(QStringLiteral("frmCreateLnkMode"), name(QStringLiteral("One")));
    // The flag alone is enough, as a cancelled window's other values are not used.
    TestEnv::boxes().answerDialog(QStringLiteral("frmCreateLnkMode"), {{QStringLiteral("CancelFlag"), true}});
    KeyCommandContext c;
    c.index = 1;

    panels().KeyShortcuts(c);
    expectNoStrayBoxes();
    // Links are written one by one as the windows are answered, not collected until the end.
    // Cancel stops at Two and takes nothing back, so One.lnk stays.
    EXPECT_TRUE(exists(QStringLiteral("B/One.lnk")));
    EXPECT_FALSE(exists(QStringLiteral("B/Two.lnk")));
    // Not listed again; of the rows only the focused one is selected again.
    EXPECT_EQ(find(4, QStringLiteral("listed before")), shown);
    EXPECT_TRUE(one->Selected());
    EXPECT_FALSE(two->Selected());
    EXPECT_FALSE(three->Selected());
}

// Here the panels change roles: the source is panel 4 and the result goes to the view window's
// folder. With optWork chosen, a folder is entered in that folder's list of works and no link file
// is made.
TEST_F(MoveShortcutWindow, FoldersOfTheRightPanelBecomeWorksOfTheViewWindowsFolder)
{
    TestEnv::makeDir(QStringLiteral("R/Data"));
    TestEnv::makeDir(QStringLiteral("R2/Data"));
    TestEnv::makeDir(QStringLiteral("V"));
    place(1, QStringLiteral("V"));
    place(4, QStringLiteral("R"), {QStringLiteral("R2")});
    // The state's folder is set to match what panel 1 shows, since the works are expected there.
    m_form->state().DirPath = win(QStringLiteral("V"));
    row(4, QStringLiteral("Data"), QStringLiteral("CloseFold"));
    // With automatic naming no work window opens. The work takes the row's name, and its folders
    // are the row's own one and the folder of that name under the alternative: R/Data, then
    // R2/Data.
    QVariantMap first = name(QStringLiteral("Data"), true);
    first.insert(QStringLiteral("optWork"), true);
    TestEnv::boxes().answerDialog(QStringLiteral("frmCreateLnkMode"), first);
    KeyCommandContext c;
    c.index = 4;

    panels().KeyShortcuts(c);
    expectNoStrayBoxes();
    WorkList works;
    ASSERT_TRUE(Works::Works_read(win(QStringLiteral("V")), works));
    ASSERT_EQ(works.size(), 1);
    EXPECT_EQ(works.at(0).Name, QStringLiteral("Data"));
    EXPECT_EQ(works.at(0).Paths, (QStringList{win(QStringLiteral("R/Data")), win(QStringLiteral("R2/Data"))}));
    EXPECT_FALSE(exists(QStringLiteral("V/Data.lnk")));

    // Named by hand: the work dialog's answer is the work, its second panel's masks too.
    TestEnv::makeDir(QStringLiteral("R/Docs"));
    row(4, QStringLiteral("Docs"), QStringLiteral("CloseFold"));
    QVariantMap second = name(QStringLiteral("Docs"));
    second.insert(QStringLiteral("optWork"), true);
    // The windows come one after the other, first the name and then the work's properties, so the
    // answers are queued in that order. The name from the second window wins: the work is called
    // Тексты, not Docs.
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmCreateLnkMode"), second)
        .answerDialog(QStringLiteral("frmWorkProp"), {{QStringLiteral("oFlag"), true},
                                                      {QStringLiteral("cFlag"), false},
                                                      {QStringLiteral("txtName"), QStringLiteral("Тексты")},
                                                      {QStringLiteral("LvwPath"), QStringList{win(QStringLiteral("R/Docs"))}},
                                                      {QStringLiteral("Template"), QStringLiteral("*.doc")},
                                                      {QStringLiteral("LvwTemplates2"), QStringLiteral("*.txt,*.md")},
                                                      {QStringLiteral("chkChild"), true},
                                                      {QStringLiteral("chkInChild"), false}});
    panels().KeyShortcuts(c);
    expectNoStrayBoxes();
    ASSERT_TRUE(Works::Works_read(win(QStringLiteral("V")), works));
    // The new work is added behind the first. Two entries also show that reading replaces the list
    // passed in, which still held one: appending would have given three.
    ASSERT_EQ(works.size(), 2);
    EXPECT_EQ(works.at(1).Name, QStringLiteral("Тексты"));
    EXPECT_EQ(works.at(1).Template, QStringLiteral("*.doc"));
    EXPECT_EQ(works.at(1).AddTemplate, QStringLiteral("*.txt,*.md"));
    // The two check boxes are given opposite values so that a mix-up would show:
    // TemplateInSubFolders has to follow chkInChild, which is off, and not chkChild.
    EXPECT_FALSE(works.at(1).TemplateInSubFolders);
}

TEST_F(MoveShortcutWindow, AWorkOfAFolderFromAnAlternativeFolderTakesInTheFoldersThatFollowIt)
{
    // The right panel shows R with the alternative folders R2 and R3; each holds a folder Data.
    for (const char *f : {"R/Data", "R2/Data", "R3/Data", "V"})
        TestEnv::makeDir(QString::fromLatin1(f));
    place(1, QStringLiteral("V"));
    place(4, QStringLiteral("R"), {QStringLiteral("R2"), QStringLiteral("R3")});
    m_form->state().DirPath = win(QStringLiteral("V"));
    lv(4)->setMultiSelect(true);
    const QString r2 = win(QStringLiteral("R2/Data")), r3 = win(QStringLiteral("R3/Data"));
    struct Case {
        const char *what;
        // Counts from 0 for the panel's main folder, so 1 is R2 and 2 is R3.
        int alt;          // the row's alternative folder
        bool automatic;   // "Давать имена ярлыкам автоматически " in the name window
        // The work window offers the row's folder and those after it: R3 alone for a row of R3.
        // Automatic naming also starts with the row's folder but then adds the other alternative,
        // even an earlier one, giving R3 and R2. The main folder R is in none of these lists.
        QStringList paths;  // offered in the work window, or the work's folders without it
    } cases[] = {
        {"the work window, a row of R2", 1, false, {r2, r3}},
        {"the work window, a row of R3", 2, false, {r3}},
        {"named automatically, a row of R2", 1, true, {r2, r3}},
        {"named automatically, a row of R3", 2, true, {r3, r2}},
    };
    // The works pile up in V over the four cases, so the count goes from 1 to 4 and the last entry
    // is the one just made. Data is answered each time, and a name already in the list does not
    // stop a new work.
    int made = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestEnv::boxes().clear();
        lv(4)->ListItems().Clear();
        row(4, QStringLiteral("Data"), QStringLiteral("CloseFold"), {}, c.alt, 0, false);
        QVariantMap answer = name(QStringLiteral("Data"), c.automatic);
        answer.insert(QStringLiteral("optWork"), true);
        TestEnv::boxes().answerDialog(QStringLiteral("frmCreateLnkMode"), answer);
        // Only the case named by hand opens the work window; an answer queued for an automatic
        // case would be left unused.
        if (!c.automatic)
            TestEnv::boxes().answerDialog(QStringLiteral("frmWorkProp"),
                                          {{QStringLiteral("cFlag"), false},
                                           {QStringLiteral("txtName"), QStringLiteral("Data")},
                                           {QStringLiteral("LvwPath"), c.paths},
                                           {QStringLiteral("Template"), QStringLiteral("*.*")}});
        m_form->activateWindow();
        QAbstractItemView *view = lv(4)->currentView();
        UserInput::clickRow(view, UserInput::rowWithText(view, QStringLiteral("Data")));
        UserInput::key(Qt::Key_F11);
        expectNoStrayBoxes();
        if (!c.automatic) {
            // The saved folders come from the queued answer, so they cannot tell what the program
            // had proposed. That is read from the arguments the work window was opened with.
            QStringList offered;
            for (const auto &b : TestEnv::boxes().shown())
                if (b.prompt == QLatin1String("frmWorkProp"))
                    offered = b.arguments.value(QStringLiteral("LvwPath")).toStringList();
            EXPECT_EQ(offered.join(u'|').toStdString(), c.paths.join(u'|').toStdString());
        }
        WorkList works;
        ASSERT_TRUE(Works::Works_read(win(QStringLiteral("V")), works));
        ASSERT_EQ(works.size(), ++made);
        EXPECT_EQ(works.last().Paths.join(u'|').toStdString(), c.paths.join(u'|').toStdString());
    }
}

TEST_F(MoveShortcutWindow, LinkProjectAndCopiesIntoTheCacheAndTheList)
{
    TestEnv::makeDir(QStringLiteral("Prj/Cache"));
    TestEnv::makeDir(QStringLiteral("R/Folder"));
    TestEnv::writeFile(QStringLiteral("R/app.lnk"), "app");
    TestEnv::writeFile(QStringLiteral("Prj/Cache/tool"), "tool");
    place(1, QStringLiteral("Prj"));
    place(4, QStringLiteral("R"));
    ShellState &s = m_form->state();
    s.DirPath = win(QStringLiteral("Prj"));
    s.Par_dir.clear();

    // A link project from the right panel into the current project, replacing one of its name.
    TestEnv::writeFile(QStringLiteral("Prj/Папка 1.lnk"), "old");
    m_form->Ind_listview = 4;
    row(4, QStringLiteral("Folder"), QStringLiteral("CloseFold"));
    TestEnv::boxes().answerInput(QStringLiteral("Папка:1"), QStringLiteral("Ведите имя проекта"));
    panels().mnuPopCreateLink_Click();
    expectNoStrayBoxes();
    EXPECT_EQ(linkTarget(win(QStringLiteral("Prj/Папка 1.lnk"))), win(QStringLiteral("R/Folder")));

    // The view window showing its own project makes none.
    m_form->Ind_listview = 1;
    row(1, QStringLiteral("x"), QStringLiteral("CloseFold"));
    panels().mnuPopCreateLink_Click();
    expectNoStrayBoxes();

    // Panel 4 adds into the cache of the view window's folder, panel 3 into the right panel's.
    lv(4)->ListItems().Clear();
    row(4, QStringLiteral("app"), QStringLiteral("Any_File"), QStringLiteral("lnk"));
    m_form->Ind_listview = 4;
    panels().mnuPopCopyCacheApp_Click();
    // The shortcut file itself is copied with its content; no new link pointing at it is made.
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("Prj/Cache/app.lnk"))), QByteArray("app"));
    panels().panel[3].altFolders = QStringList();
    m_form->Ind_listview = 3;
    lv(3)->ListItems().Clear();
    // The file has no extension, and the row says so with a marker of its own. The copy must end
    // up as "tool", with neither the marker nor a dot added to its name.
    Forms::ListItem *tool = row(3, QStringLiteral("tool"), QStringLiteral("Any_File"), Panels::kNoExtension);
    lv(3)->setSelectedItem(tool);
    panels().mnuPopCopyCacheApp_Click();
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("R/tool"))), QByteArray("tool"));
    expectNoStrayBoxes();
}

// Unlike a link placed over an existing file, a copy into the cache asks nothing: no answer is
// queued, and the content changes from "mine" to "new".
TEST_F(MoveShortcutWindow, ACopyIntoTheCacheReplacesAShortcutThere)
{
    TestEnv::writeFile(QStringLiteral("R/app.lnk"), "new");
    place(1, QStringLiteral("Prj"));
    place(4, QStringLiteral("R"));
    TestEnv::writeFile(QStringLiteral("Prj/Cache/app.lnk"), "mine");
    lv(4)->ListItems().Clear();
    row(4, QStringLiteral("app"), QStringLiteral("Any_File"), QStringLiteral("lnk"));
    m_form->Ind_listview = 4;
    panels().mnuPopCopyCacheApp_Click();
    expectNoStrayBoxes();
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("Prj/Cache/app.lnk"))), QByteArray("new"));
}

} // namespace

namespace {

// "Давать имена ярлыкам автоматически" in the first file's dialog: the next file's shortcut,
// made without a dialog, takes the icon that dialog left (the first file's own); a folder's takes
// none.
TEST_F(MoveShortcutWindow, AFileNamedAutomaticallyTakesTheIconTheLastDialogLeft)
{
    TestEnv::writeFile(QStringLiteral("A/one.bin"), "1");
    TestEnv::writeFile(QStringLiteral("A/two.bin"), "2");
    TestEnv::makeDir(QStringLiteral("A/Sub"));
    TestEnv::makeDir(QStringLiteral("B"));
    place(1, QStringLiteral("A"));
    place(4, QStringLiteral("B"));
    lv(1)->setMultiSelect(true);
    row(1, QStringLiteral("one"), QStringLiteral("Any_File"), QStringLiteral("bin"), 0, 0, false);
    row(1, QStringLiteral("two"), QStringLiteral("Any_File"), QStringLiteral("bin"), 0, 0, false);
    row(1, QStringLiteral("Sub"), QStringLiteral("CloseFold"), {}, 0, 0, false);
    // One answer serves three rows, because the automatic option in it names the other two without
    // a window. The icon entries stand for what the real window would return, here the first
    // file's own path.
    QVariantMap first = name(QStringLiteral("one"), true);
    first.insert(QStringLiteral("IcFile"), win(QStringLiteral("A/one.bin")));
    first.insert(QStringLiteral("IconIndex"), 0);
    TestEnv::boxes().answerDialog(QStringLiteral("frmCreateLnkMode"), first);
    m_form->activateWindow();
    QAbstractItemView *view = lv(1)->currentView();
    // The plain click selects one and the Ctrl clicks add the others. The file one has to be
    // handled first, since the single dialog answer carries its name and icon.
    UserInput::clickRow(view, UserInput::rowWithText(view, QStringLiteral("one")));
    UserInput::clickRow(view, UserInput::rowWithText(view, QStringLiteral("two")), Qt::ControlModifier);
    UserInput::clickRow(view, UserInput::rowWithText(view, QStringLiteral("Sub")), Qt::ControlModifier);
    UserInput::key(Qt::Key_F11);
    expectNoStrayBoxes();
    // Gives only the icon path of a link and does not look at whether the read succeeded, so an
    // unreadable link would also come out with an empty icon. The target is therefore checked
    // before each use.
    auto iconOf = [](const QString &lnk) {
        QString exe, dir, args, icon;
        qint32 index = -1, show = 0;
        cShell shell;
        shell.GetShellLinkInfo(lnk, exe, dir, args, icon, index, show);
        return icon;
    };
    EXPECT_EQ(linkTarget(win(QStringLiteral("B/two.lnk"))), win(QStringLiteral("A/two.bin")));
    // Target and icon differ here: the link opens two.bin but shows the icon of one.bin, carried
    // over from the only dialog.
    EXPECT_EQ(iconOf(win(QStringLiteral("B/two.lnk"))), win(QStringLiteral("A/one.bin")));
    EXPECT_EQ(linkTarget(win(QStringLiteral("B/Sub.lnk"))), win(QStringLiteral("A/Sub")));
    // The folder comes after both files, so the carried-over icon was at hand; an empty path shows
    // that it was not applied to a folder.
    EXPECT_EQ(iconOf(win(QStringLiteral("B/Sub.lnk"))), QString());
}

} // namespace
