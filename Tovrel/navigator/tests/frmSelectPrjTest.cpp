/*
 * Exercises the selection dialog as a window, with clicks, keys, buttons and focus, on a small
 * project tree. Some tests call the static run, which blocks in a modal loop and returns a map; a
 * zero timer queued beforehand then finds the active modal dialog and operates it. Others build
 * the dialog directly, set the navigator's action and Path, and call Form_Load before show. Those
 * read the outcome from confirmed and from the navigator's fields. Answers for boxes and nested
 * dialogs must be queued before the action that opens them.
 */
#include "Tovrel/navigator/frmSelectPrj.h"
#include "Glimra/MakeGlimra.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Quenta/cShell.h"
#include "Tovrel/projects/plans/PlanFile.h"
#include "Tovrel/projects/plans/PlanModel.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class frmSelectPrjTest : public testing::Test {
protected:
    // Both plans have the file name subprj.dat, in P and in P\Sub. The file name alone cannot tell
    // them apart, so the tests also check the title and the folder in the answer.
    void SetUp() override
    {
        m_native = TestEnv::makeDir(QStringLiteral("Projects"));
        m_root = WinPath::fromNative(m_native);
        QDir().mkpath(m_native + QStringLiteral("/P/Sub"));
        PlanModel m;
        PlanFile::write(m_root + QStringLiteral("\\P\\subprj.dat"), m, QStringLiteral("Главный"));
        PlanFile::write(m_root + QStringLiteral("\\P\\Sub\\subprj.dat"), m, QStringLiteral("Вложенный"));
    }
    // Gives the row's index counted from 0, or -1 when no row has that text. These are tree
    // positions, not the navigator's row numbers, which start at 1.
    static int row(QTreeWidget *l, const QString &text)
    {
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->text(0) == text)
                return i;
        return -1;
    }
    // Builds the request that run takes. Both the requested path and the view window's folder,
    // Dir1Path, are set to path; a test that needs them to differ overrides one afterwards.
    QVariantMap args(int action, const QString &path) const
    {
        return {{QStringLiteral("Action"), action}, {QStringLiteral("Path"), path}, {QStringLiteral("prj"), m_root},
                {QStringLiteral("Dir1Path"), path}, {QStringLiteral("Dir1Root"), m_root}};
    }

    QString m_native, m_root;
};

// The dialog as the plan window's "Открыть..." uses it: the user double-clicks a folder,
// then a plan; the answer names the plan and its folder.
TEST_F(frmSelectPrjTest, OpenPlanByDoubleClicks)
{
    QVariantMap answer;
    // Must be queued before run, which does not return until the dialog closes. The timer fires
    // inside its event loop, when the dialog is already the active modal widget.
    QTimer::singleShot(0, [this] {
        auto *w = qobject_cast<frmSelectPrj *>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        // A failed check below still ends the modal showing.
        struct Closer {
            frmSelectPrj *w;
            // Rejects when the dialog is still visible at the end of the lambda, for example after
            // a failed ASSERT, which leaves the lambda early. A dialog already accepted is hidden
            // by then and keeps its answer.
            ~Closer() { if (w->isVisible()) w->reject(); }
        } closer{w};
        QTreeWidget *l = w->list(1);
        EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Выбор Плана")));
        // ".." is selected on entry.
        ASSERT_EQ(l->currentItem()->text(0), QStringLiteral(".."));
        QTreeWidgetItem *sub = l->topLevelItem(row(l, QStringLiteral("Sub")));
        // The signal stands in for the double click. Entering the folder replaces the rows, so sub
        // must not be used after this line.
        emit l->itemDoubleClicked(sub, 0);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(l->currentItem()->text(0), QStringLiteral(".."));
        // Looked up after the list was refilled, because the plan is in P\Sub and has no row
        // before that.
        const int plan = row(l, QStringLiteral("Вложенный"));
        ASSERT_GE(plan, 0);
        l->setCurrentItem(l->topLevelItem(plan));
        // Space on the OK button presses it, so the plan is confirmed through the same path as a
        // user's click on OK.
        QTest::keyClick(w->okButton(), Qt::Key_Space);
    });
    answer = frmSelectPrj::run(args(1, m_root + QStringLiteral("\\P")));
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool());
    // The answer names the folder reached inside the dialog, not the P that run was started with.
    EXPECT_EQ(answer.value(QStringLiteral("Path")).toString(), m_root + QStringLiteral("\\P\\Sub"));
    EXPECT_EQ(answer.value(QStringLiteral("sFile")).toString(), QStringLiteral("subprj.dat"));
    EXPECT_EQ(answer.value(QStringLiteral("sTitle")).toString(), QStringLiteral("Вложенный"));
}

// "Открыть..." of a plan window whose folder the main window has left: the main window's folder
// is listed, and the plan chosen there is answered with that folder.
TEST_F(frmSelectPrjTest, OpenPlanListsTheViewWindowsFolderAndAnswersWithIt)
{
    QTimer::singleShot(0, [this] {
        auto *w = qobject_cast<frmSelectPrj *>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        struct Closer {
            frmSelectPrj *w;
            ~Closer() { if (w->isVisible()) w->reject(); }
        } closer{w};
        QTreeWidget *l = w->list(1);
        // "Главный" lies in P, so its absence proves that the requested Path was not the folder
        // listed.
        EXPECT_EQ(row(l, QStringLiteral("Главный")), -1);
        const int plan = row(l, QStringLiteral("Вложенный"));
        ASSERT_GE(plan, 0);
        UserInput::clickRow(l, l->model()->index(plan, 0));
        // Return confirms the row just clicked, with no need to reach for the OK button.
        UserInput::key(Qt::Key_Return);
    });
    QVariantMap a = args(1, m_root + QStringLiteral("\\P"));
    // insert replaces the value args has set. Path goes on saying P while the view window's folder
    // is P\Sub, and the latter has to win.
    a.insert(QStringLiteral("Dir1Path"), m_root + QStringLiteral("\\P\\Sub"));
    const QVariantMap answer = frmSelectPrj::run(a);
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(answer.value(QStringLiteral("Path")).toString(), m_root + QStringLiteral("\\P\\Sub"));
    EXPECT_EQ(answer.value(QStringLiteral("sFile")).toString(), QStringLiteral("subprj.dat"));
    EXPECT_EQ(answer.value(QStringLiteral("sTitle")).toString(), QStringLiteral("Вложенный"));
}

TEST_F(frmSelectPrjTest, SaveAsTitleAndCancelAndViewKeys)
{
    // The view window shows the plan's folder, as when the plan window saves it under a new title.
    Navigator::Shell shell{m_root, {}, m_root + QStringLiteral("\\P"), m_root};
    {
        frmSelectPrj w(shell);
        w.navigator().action = Navigator::SavePlanAs;
        w.navigator().Path = m_root + QStringLiteral("\\P");
        w.Form_Load();
        w.show();
        // When saving, the name field takes a typed title, so it must be editable.
        EXPECT_FALSE(w.labelName()->isReadOnly());
        // No current row: OK with a typed title still saves.
        w.list(1)->setCurrentItem(nullptr);
        w.list(1)->clearSelection();
        // Two rows selected, Shift+Delete, no question: both plans go.
        PlanModel m;
        PlanFile::write(m_root + QStringLiteral("\\P\\subprj1.dat"), m, QStringLiteral("Лишний"));
        // The second plan was written after the first listing. Loading again brings it into the
        // rows, and the list has to be filled before the two are selected.
        w.Form_Load();
        QTreeWidget *l = w.list(1);
        l->topLevelItem(row(l, QStringLiteral("Главный")))->setSelected(true);
        l->topLevelItem(row(l, QStringLiteral("Лишний")))->setSelected(true);
        // The key goes to the window itself, not to the list, so the dialog must pass it on to the
        // selected rows. No box answer is queued.
        QTest::keyClick(&w, Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_EQ(row(l, QStringLiteral("Главный")), -1);
        EXPECT_EQ(row(l, QStringLiteral("Лишний")), -1);
        EXPECT_FALSE(QFileInfo::exists(m_native + QStringLiteral("/P/subprj.dat")));
        w.labelName()->setText(QStringLiteral("Копия"));
        // Called after the deletions, with a title typed by hand and neither plan left in the
        // list. The typed title alone must be enough to confirm.
        w.Command1_Click();
        EXPECT_TRUE(w.confirmed());
        EXPECT_EQ(w.navigator().sTitle, QStringLiteral("Копия"));
    }
    {
        frmSelectPrj w(shell);
        w.navigator().action = Navigator::ChooseObject;
        w.navigator().Path = m_root + QStringLiteral("\\P");
        w.Form_Load();
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Выбор Проекта или Приложения"));
        QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
        // The tool tip names the view a press would switch to: in the table view it offers
        // "Список", and in the list view "Таблица".
        EXPECT_EQ(w.viewButton()->toolTip(), QStringLiteral("Список"));
        EXPECT_FALSE(w.list(1)->isHeaderHidden());
        QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
        EXPECT_EQ(w.viewButton()->toolTip(), QStringLiteral("Таблица"));
        // Rename from the window: the question is asked, the list shows the new name.
        const int sub = row(w.list(1), QStringLiteral("Sub"));
        ASSERT_GE(sub, 0);
        w.list(1)->setCurrentItem(w.list(1)->topLevelItem(sub));
        // Setting the current item does not emit itemClicked, so the signal is sent by hand to let
        // the dialog take note of the row.
        emit w.list(1)->itemClicked(w.list(1)->topLevelItem(sub), 0);
        // Queued before the rename. The prompt is the one for a folder, and the first argument is
        // the name the user would type.
        TestEnv::boxes().answerInput(QStringLiteral("Раздел"), QStringLiteral("Введите новое имя для проекта"));
        w.cmdRen_Click();
        EXPECT_GE(row(w.list(1), QStringLiteral("Раздел")), 0);
        EXPECT_TRUE(QFileInfo(m_native + QStringLiteral("/P/Раздел")).isDir());
        // OK in the empty cache list chooses nothing and leaves the window open.
        emit w.list(2)->itemClicked(nullptr, 0);
        w.Command1_Click();
        EXPECT_FALSE(w.confirmed());
        EXPECT_TRUE(w.isVisible());
        // Cancelling after a refused OK must leave both the confirmation and the chosen name
        // empty.
        w.Command2_Click();
        EXPECT_FALSE(w.confirmed());
        EXPECT_TRUE(w.navigator().FName.isEmpty());
    }
}

// The plan window's "Сохранить как ..." twice: the second showing is the same window, in the view
// the user switched to, listing the folder as it is now; a later object task gets both lists.
TEST_F(frmSelectPrjTest, SavingAsAgainShowsTheSameWindowListedAfresh)
{
    // An ordinary window is shown and made active first, so the dialog opens over it as it would
    // over a plan window.
    QWidget planWindow;
    planWindow.show();
    planWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&planWindow));
    QWidget *first = nullptr;
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<frmSelectPrj *>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        // Kept to compare addresses at the next showing. The lambda captures by reference, which
        // holds because run returns before these locals go out of scope.
        first = w;
        UserInput::clickRow(w->list(1), w->list(1)->model()->index(row(w->list(1), QStringLiteral("Главный")), 0));
        UserInput::key(Qt::Key_T, Qt::ControlModifier);
        EXPECT_EQ(w->viewButton()->toolTip(), QStringLiteral("Список"));
        UserInput::click(w->labelName(), w->labelName()->rect().center());
        // Clicking the plan has put its title in the field. Selecting all makes the typing replace
        // "Главный" instead of adding to it.
        w->labelName()->selectAll();
        UserInput::type(QStringLiteral("Копия"));
        UserInput::key(Qt::Key_Return);
    });
    QVariantMap answer = frmSelectPrj::run(args(4, m_root + QStringLiteral("\\P")));
    EXPECT_EQ(answer.value(QStringLiteral("sTitle")).toString(), QStringLiteral("Копия"));
    PlanModel m;
    // Written between the two showings, so the plan can appear in the second only if the folder is
    // listed again.
    PlanFile::write(m_root + QStringLiteral("\\P\\subprj1.dat"), m, QStringLiteral("Второй"));
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<frmSelectPrj *>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        struct Closer {
            frmSelectPrj *w;
            ~Closer() { if (w->isVisible()) w->reject(); }
        } closer{w};
        // The same address shows that the window was kept. The view chosen before must therefore
        // persist, while the rows and the typed title must not.
        EXPECT_EQ(w, first);
        EXPECT_EQ(w->viewButton()->toolTip(), QStringLiteral("Список"));
        EXPECT_FALSE(w->list(1)->isHeaderHidden());
        EXPECT_GE(row(w->list(1), QStringLiteral("Второй")), 0);
        // "Копия" from the first showing has to be gone, or it would be saved again by a plain OK.
        EXPECT_TRUE(w->labelName()->text().isEmpty());
        UserInput::key(Qt::Key_Escape);
    });
    frmSelectPrj::run(args(4, m_root + QStringLiteral("\\P")));
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<frmSelectPrj *>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        struct Closer {
            frmSelectPrj *w;
            ~Closer() { if (w->isVisible()) w->reject(); }
        } closer{w};
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Выбор Проекта или Приложения"));
        // The reused window last served a plan task. For an object task it must bring the second
        // list back and fill the first with objects.
        EXPECT_TRUE(w->list(2)->isVisible());
        EXPECT_GE(row(w->list(1), QStringLiteral("Sub")), 0);
        UserInput::key(Qt::Key_Escape);
    });
    frmSelectPrj::run(args(0, m_root + QStringLiteral("\\P")));
}

// The list that gets the keyboard focus is the active one: Ctrl+T switches its view, and the
// name field shows its selected item. Saving a plan, a click on what is not a plan empties the
// typed title.
TEST_F(frmSelectPrjTest, TheFocusedListIsTheActiveOneAndAClickOnANonPlanEmptiesTheTitle)
{
    // The content is no real shortcut. The file is there to give the cache list a row.
    TestEnv::writeFile(QStringLiteral("Projects/P/Cache/Редактор.lnk"), "x");
    Navigator::Shell shell{m_root, {}, m_root + QStringLiteral("\\P"), m_root};
    {
        frmSelectPrj w(shell);
        w.navigator().action = Navigator::ChooseObject;
        w.navigator().Path = m_root + QStringLiteral("\\P");
        w.Form_Load();
        w.show();
        QTreeWidget *folders = w.list(1), *cache = w.list(2);
        ASSERT_GT(cache->topLevelItemCount(), 0);
        UserInput::clickRow(folders, folders->model()->index(row(folders, QStringLiteral("Sub")), 0));
        EXPECT_EQ(w.labelName()->text(), QStringLiteral("Sub"));
        // The row is made current and selected in code, without a click, so the focus change below
        // is all that can make this list the active one.
        cache->setCurrentItem(cache->topLevelItem(0));
        cache->topLevelItem(0)->setSelected(true);
        cache->setFocus(Qt::TabFocusReason);
        // Focus arrives through the event loop, so the test waits for it instead of checking at
        // once.
        ASSERT_TRUE(UserInput::waitUntil([&] { return cache->hasFocus(); }));
        EXPECT_EQ(w.labelName()->text(), cache->topLevelItem(0)->text(0));
        // Remembered so that Ctrl+T can be shown to switch the focused list and leave the other
        // one's view alone.
        const bool folderHeader = folders->isHeaderHidden();
        UserInput::key(Qt::Key_T, Qt::ControlModifier);
        EXPECT_FALSE(cache->isHeaderHidden());
        EXPECT_EQ(folders->isHeaderHidden(), folderHeader);
        w.Command2_Click();
    }
    {
        frmSelectPrj w(shell);
        w.navigator().action = Navigator::SavePlanAs;
        w.navigator().Path = m_root + QStringLiteral("\\P");
        w.Form_Load();
        w.show();
        QTreeWidget *l = w.list(1);
        UserInput::clickRow(l, l->model()->index(row(l, QStringLiteral("Главный")), 0));
        EXPECT_EQ(w.labelName()->text(), QStringLiteral("Главный"));
        // A title typed over the plan's name. The click on a folder that follows has to empty the
        // field, leaving no title behind for OK to use.
        w.labelName()->setText(QStringLiteral("Копия"));
        UserInput::clickRow(l, l->model()->index(row(l, QStringLiteral("Sub")), 0));
        EXPECT_EQ(w.labelName()->text(), QString());
        w.Command2_Click();
    }
}

// A file of either list shows its own icon, a shortcut of the cache its icon file's picture,
// in the row and beside the name field once clicked; folders keep the folder picture.
TEST_F(frmSelectPrjTest, FilesShowTheirOwnIconsInTheRowsAndBesideTheName)
{
    // A solid colour makes the icon recognisable by a single pixel, whatever size it is scaled to.
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(QColor(220, 0, 0));
    ASSERT_TRUE(red.save(m_native + QStringLiteral("/P/Значок.ico"), "ICO"));
    QDir().mkpath(m_native + QStringLiteral("/P/Cache"));
    const QString ico = m_root + QStringLiteral("\\P\\Значок.ico");
    // The call returns -1 on success. The shortcut points at a folder but names the red icon file,
    // so a red picture can come from the icon setting and not from the target.
    ASSERT_EQ(cShell().CreateShellLink(m_root + QStringLiteral("\\P\\Cache\\Редактор.lnk"), m_root + QStringLiteral("\\P\\Sub"),
                                       {}, {}, ico, 0, cShell::SHOWNORMAL),
              -1);
    Navigator::Shell shell{m_root, {}, m_root, m_root};
    frmSelectPrj w(shell);
    w.navigator().action = Navigator::ChooseObject;
    w.navigator().Path = m_root + QStringLiteral("\\P");
    w.Form_Load();
    w.show();
    // Tests the centre pixel with some tolerance: the fill of 220, 0, 0 passes the limits of above
    // 180 and below 60 even if scaling shifts it a little.
    auto isRed = [](const QPixmap &p) {
        const QColor c = p.toImage().pixelColor(p.width() / 2, p.height() / 2);
        return c.red() > 180 && c.green() < 60 && c.blue() < 60;
    };
    // A file with its own icon, a shortcut with an icon file, and a folder as the counterexample
    // that must not turn red.
    const struct {
        int list;
        const char *text;
        bool red;
    } cases[] = {{1, "Значок", true}, {2, "Редактор", true}, {1, "Sub", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        QTreeWidget *l = w.list(c.list);
        const int r = row(l, QString::fromUtf8(c.text));
        ASSERT_GE(r, 0);
        EXPECT_EQ(isRed(l->topLevelItem(r)->icon(0).pixmap(16, 16)), c.red);
        // The picture beside the name follows the click, so it is read after it. The icon in the
        // row must be right before any click.
        UserInput::clickRow(l, l->model()->index(r, 0));
        const auto *picture = w.findChild<QLabel *>(QStringLiteral("Picture1"));
        ASSERT_TRUE(picture);
        EXPECT_EQ(isRed(picture->pixmap()), c.red);
    }
    w.Command2_Click();
}

// "Таблица" switches the active list between its two views and gives it the keyboard focus;
// pressed twice it is back in the first view under the first tool tip.
TEST_F(frmSelectPrjTest, TheViewButtonSwitchesTheActiveListAndGivesItTheFocus)
{
    TestEnv::writeFile(QStringLiteral("Projects/P/Cache/Редактор.lnk"), "x");
    Navigator::Shell shell{m_root, {}, m_root + QStringLiteral("\\P"), m_root};
    frmSelectPrj w(shell);
    w.navigator().action = Navigator::ChooseObject;
    w.navigator().Path = m_root + QStringLiteral("\\P");
    w.Form_Load();
    w.show();
    QTreeWidget *cache = w.list(2);
    // Clicking a row in the cache list makes it active, and the button is expected to act on that
    // list.
    UserInput::clickRow(cache, cache->model()->index(0, 0));
    ASSERT_EQ(w.activeList(), 2);
    const bool folderHeader = w.list(1)->isHeaderHidden();
    // The first press must show the header and offer "Список". The second must hide it again and
    // offer "Таблица".
    for (const bool table : {true, false}) {
        UserInput::press(w.viewButton());
        EXPECT_EQ(cache->isHeaderHidden(), !table);
        EXPECT_EQ(w.viewButton()->toolTip(), table ? QStringLiteral("Список") : QStringLiteral("Таблица"));
        // The button was just pressed, so the list has to be given the focus back. That is waited
        // for, as it comes through the event loop.
        EXPECT_TRUE(UserInput::waitUntil([&] { return cache->hasFocus(); }));
        EXPECT_EQ(w.list(1)->isHeaderHidden(), folderHeader);
    }
    w.Command2_Click();
}

// The databases' side files in the projects root are no objects of a project: the navigator
// lists them as the panels do (not at all), and a file of the same name elsewhere is listed.
TEST_F(frmSelectPrjTest, TheProjectsRootListsNoDatabaseSideFiles)
{
    // Four database files lie in the root beside a plain document, and one with a side file's name
    // lies in P. The document shows that the root still lists files, and the one in P that the
    // rule holds for the root alone.
    for (const char *f : {"Projects/Email.mdb", "Projects/Email.mdb-wal", "Projects/Email.mdb-shm",
                          "Projects/Email~.mdb", "Projects/Смета.xls", "Projects/P/Email.mdb-wal"})
        TestEnv::writeFile(QString::fromUtf8(f), "x");
    // The database itself is hidden, but its side files are not, so they have to be recognised by
    // name.
    Files::SetAttr(m_root + QStringLiteral("\\Email.mdb"), Files::vbHidden);
    Navigator::Shell shell{m_root, {}, m_root, m_root};
    frmSelectPrj w(shell);
    w.navigator().action = Navigator::ChooseObject;
    w.navigator().Path = m_root;
    w.Form_Load();
    w.show();
    QStringList texts;
    for (int i = 0; i < w.list(1)->topLevelItemCount(); ++i)
        texts << w.list(1)->topLevelItem(i)->text(0);
    EXPECT_TRUE(texts.contains(QStringLiteral("Смета"))) << texts.join(u',').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("P")));
    // Rows show names without the extension, so this one text covers Email.mdb, Email.mdb-wal and
    // Email.mdb-shm.
    EXPECT_FALSE(texts.contains(QStringLiteral("Email"))) << texts.join(u',').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Email~")));
    w.navigator().Path = m_root + QStringLiteral("\\P");
    // The same window is loaded again for another folder. The exclusion must not carry over from
    // the root.
    w.Form_Load();
    texts.clear();
    for (int i = 0; i < w.list(1)->topLevelItemCount(); ++i)
        texts << w.list(1)->topLevelItem(i)->text(0);
    // Counted, not just searched for: P holds one such file and must show it once.
    EXPECT_EQ(texts.count(QStringLiteral("Email")), 1) << texts.join(u',').toStdString();
}

// The object task's buttons as a user presses them: a new compound project through the name
// dialog, the properties of a folder, and two rows deleted with one question; the answer tells
// the main window what changed, also after Cancel.
TEST_F(frmSelectPrjTest, ObjectTaskButtonsAndTheChangesHandedBack)
{
    const QString p = m_root + QStringLiteral("\\P");
    TestEnv::writeFile(QStringLiteral("Projects/P/notes.txt"), "n");
    QVariantMap answer;
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<frmSelectPrj *>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        struct Closer {
            frmSelectPrj *w;
            ~Closer() { if (w->isVisible()) w->reject(); }
        } closer{w};
        // The command buttons are drawn themed.
        for (const char *name : {"cmdDel", "cmdHelp", "cmdList", "cmdNew", "cmdNewFolder", "cmdProp", "cmdRefresh", "cmdRen"})
            EXPECT_EQ(MakeGlimra::instance().kindOf(w->findChild<QPushButton *>(QLatin1String(name))), QStringLiteral("Button"))
                << name;
        QTreeWidget *l = w->list(1);
        // Presses the first button with the given tool tip. If none has it, the failure is
        // recorded and the test goes on, so the message names the tip that was missing.
        auto press = [w](const char *tip) {
            for (QPushButton *b : w->findChildren<QPushButton *>())
                if (b->toolTip() == QString::fromUtf8(tip)) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            ADD_FAILURE() << tip;
        };
        // Stands in for the name dialog, which the button opens. The values are what a user would
        // have entered, and result 1 reports that the dialog was accepted.
        TestEnv::boxes().answerDialog(QStringLiteral("InputNameAndComments"),
                                      {{QStringLiteral("result"), 1}, {QStringLiteral("name"), QStringLiteral("Новый")},
                                       {QStringLiteral("comments"), QStringLiteral("О нём")}});
        press("Новый Составной Проект");
        // The folder alone would not do: a new compound project must come with its Cache.
        EXPECT_TRUE(QFileInfo(m_native + QStringLiteral("/P/Новый/Cache")).isDir());
        ASSERT_GE(row(l, QStringLiteral("Новый")), 0);

        l->setCurrentItem(l->topLevelItem(row(l, QStringLiteral("Новый"))));
        // Makes "Новый" the dialog's chosen object, since the properties button acts on the row
        // last clicked.
        emit l->itemClicked(l->currentItem(), 0);
        TestEnv::boxes().answerDialog(QStringLiteral("frmFileProp"), {{QStringLiteral("OKFlag"), true}});
        press("Свойства");
        const auto &shown = TestEnv::boxes().shown();
        // back on an empty container is undefined, so the test stops here if no dialog was shown.
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().prompt, QStringLiteral("frmFileProp"));
        // The properties dialog must be opened for the full path of the selected folder, not for
        // the folder being listed.
        EXPECT_EQ(shown.back().arguments.value(QStringLiteral("Path")).toString(), p + QStringLiteral("\\Новый"));

        // Two rows selected, "X": one question, both into the Trash.
        l->clearSelection();
        // The selection was emptied first. "Новый" was still selected and would otherwise be
        // deleted along with these two.
        l->topLevelItem(row(l, QStringLiteral("Sub")))->setSelected(true);
        l->topLevelItem(row(l, QStringLiteral("notes")))->setSelected(true);
        // One answer for two rows: a second question would find no answer waiting.
        TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("Удалить выделенные объекты?"));
        press("Удалить");
        EXPECT_EQ(row(l, QStringLiteral("Sub")), -1);
        EXPECT_EQ(row(l, QStringLiteral("notes")), -1);
        EXPECT_GE(row(l, QStringLiteral("Новый")), 0);
        EXPECT_FALSE(QFileInfo::exists(m_native + QStringLiteral("/P/Sub")));
        EXPECT_FALSE(QFileInfo::exists(m_native + QStringLiteral("/P/notes.txt")));
        // Cancel closes the dialog, but what was created and deleted has already happened on disk,
        // so the answer must report it although ok is false.
        w->Command2_Click();
    });
    answer = frmSelectPrj::run(args(0, p));
    EXPECT_FALSE(answer.value(QStringLiteral("ok")).toBool());
    const PanelFollow::Changes c = PanelFollow::Changes::fromMap(answer);
    EXPECT_TRUE(c.affects(p));
    // A panel that stood somewhere below the deleted folder is led to the nearest folder left:
    // P\Sub\Deep gives P. Deep was not created on disk, so the answer follows from the path.
    EXPECT_EQ(c.follow(p + QStringLiteral("\\Sub\\Deep")), p);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}

// "ReN" on a file that was removed since the list was made asks for no name and changes
// nothing; on one still there it asks and renames it.
TEST_F(frmSelectPrjTest, RenameAsksNothingForAFileThatIsGone)
{
    TestEnv::writeFile(QStringLiteral("Projects/P/заметки.txt"), "x");
    TestEnv::writeFile(QStringLiteral("Projects/P/план.txt"), "x");
    Navigator::Shell shell{m_root, {}, m_root, m_root};
    frmSelectPrj w(shell);
    w.navigator().action = Navigator::ChooseObject;
    w.navigator().Path = m_root + QStringLiteral("\\P");
    w.Form_Load();
    w.show();
    QTreeWidget *l = w.list(1);
    auto *ren = w.findChild<QPushButton *>(QStringLiteral("cmdRen"));
    ASSERT_TRUE(ren);
    ASSERT_GE(row(l, QStringLiteral("заметки")), 0);
    // The row is clicked while its file exists. The removal after it happens behind the list's
    // back, so the row is still there and still chosen.
    UserInput::clickRow(l, l->model()->index(row(l, QStringLiteral("заметки")), 0));
    ASSERT_TRUE(QFile::remove(m_native + QStringLiteral("/P/заметки.txt")));
    // Clears the record of boxes so that the check below counts what the rename button shows and
    // nothing earlier.
    TestEnv::boxes().clear();
    UserInput::press(ren);
    EXPECT_TRUE(TestEnv::boxes().shown().empty()) << TestEnv::boxes().unexpected().join(u'\n').toStdString();

    UserInput::clickRow(l, l->model()->index(row(l, QStringLiteral("план")), 0));
    // The answer includes the extension, since a file is renamed by its full name. The prompt also
    // differs from the one used for folders.
    TestEnv::boxes().answerInput(QStringLiteral("смета.txt"), QStringLiteral("Введите новое имя"));
    UserInput::press(ren);
    // No answer left over means that the question was really asked this time, unlike for the file
    // that was gone.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(QFileInfo::exists(m_native + QStringLiteral("/P/смета.txt")));
    w.Command2_Click();
}

} // namespace
