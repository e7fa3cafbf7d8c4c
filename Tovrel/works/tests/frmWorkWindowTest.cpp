// The works list editor "Рабочие каталоги" as the shell's start-up opens it from "Правая" >
// "Редактирование списка Рабочих каталогов": the flag indicator follows the selected work, the
// list switches between names and table by button, menu and keys, F11 maximises and restores.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/TreeView.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/dialogs/frmSelectFile.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/panels/PanelProps.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/works/frmWork.h"
#include "Tovrel/works/frmWorkProp.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Fixture on a throw-away project with three works in one works file. Tests that need the editor
// go through edit(), which builds a main window, opens the editor by its menu entry and comes back
// after it closed; the others call start() themselves or build a window directly. What passes from
// one edit() call to the next is the works file, so a test that loops over edit() sees the works
// the earlier pass left.
class frmWorkWindowTest : public testing::Test {
protected:
    // The order of the three works is part of the contract with the tests: they address them as
    // rows 1 to 3, or as indexes 0 to 2 after reading the file back.
    void SetUp() override
    {
        // Reset here and again in TearDown, so settings stored by one test cannot steer the next
        // one's start-up.
        Registry::reset();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        // The folder names are the ones the works below point at. "письмо.txt" in "Старое" has a
        // further use: later tests tell by it whether that folder was listed.
        for (const char *f : {"Дом/Чертежи/фасад.dwg", "Дом/Тексты/смета.txt", "Дом/Старое/письмо.txt"})
            TestEnv::writeFile(QStringLiteral("Проекты/") + QString::fromUtf8(f), "x");
        m_home = m_projects + QStringLiteral("\\Дом");
        // The three flag sets are (1,1,1), (0,0,0) and (0,1,0), so each row gives its own set of
        // indicator pictures and a click that failed to change the selection shows up.
        WorkEntry all = work("Все флаги", {QStringLiteral("Чертежи"), QStringLiteral("Тексты")}, true, true, true);
        // A folder in AddPaths and not in Paths: the paths list counts two entries for this work,
        // not three, and column 7 of the table is still expected to be empty.
        all.AddPaths = {m_home + QStringLiteral("\\Старое")};
        Works::WorksAppend(m_home, {all, work("Без флагов", {QStringLiteral("Тексты")}, false, false, false),
                                    work("Шаблон", {QStringLiteral("Старое")}, false, true, false)});
    }
    void TearDown() override
    {
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    // Folders are given relative to "Дом": "Тексты" becomes m_home plus "\Тексты". The template is
    // "*.txt" for every work built here, which is why the tests expect paths ending in that mask.
    // AddPaths is left to the caller.
    WorkEntry work(const QString &name, const QStringList &folders, bool sub, bool inSub, bool transparent) const
    {
        WorkEntry w;
        w.Name = name;
        for (const QString &f : folders)
            w.Paths << m_home + u'\\' + f;
        w.Template = QStringLiteral("*.txt");
        w.ShowSubFolders = sub;
        w.TemplateInSubFolders = inSub;
        w.Transparent = transparent;
        return w;
    }
    // The main window loaded from a settings file on the project, with the program's start-up.
    void start(Form1 &form) const
    {
        // App=1 matters for the right frame: the test that writes its own settings without it
        // expects Frame2 to be hidden.
        ShellWindowFixture::writeIni(m_projects, m_home, QStringLiteral("[View]\r\nSrv=1\r\nApp=1\r\n"));
        ShellWindowFixture::start(form, m_app);
    }
    // The main window with the program's start-up; "Редактирование списка Рабочих каталогов"
    // opens the real editor, drive acts in it, then its close box closes it (or drive does).
    // around sees the main window before the editor opens (true) and after it closed (false).
    void edit(const std::function<void(frmWork &)> &drive, bool closeAfter = true,
              const std::function<void(Form1 &, bool)> &around = {})
    {
        // A new main window for each call, gone when edit() returns. Nothing taken from it by
        // pointer may be used after that; tests that need its state later look at it in around.
        Form1 form;
        start(form);
        bool driven = false;
        // Has to be in place before the menu click, because the click does not come back until the
        // editor has closed. A failed ASSERT inside drive leaves just drive, so the closing below
        // still runs and the test does not hang on an open editor.
        const TestEnv::RealWindow editor(QStringLiteral("frmWork"), [&](QWidget &w) {
            auto *window = qobject_cast<frmWork *>(&w);
            ASSERT_NE(window, nullptr);
            driven = true;
            drive(*window);
            // drive may have closed the window itself, as the "Закрыть" test does, hence the check
            // for visibility. With closeAfter false, drive must see to the closing, at once or by
            // a timer, or the click on the menu entry stays waiting.
            if (closeAfter && window->isVisible())
                window->close();
        });
        // The place to select rows or set paths in the main window: once the editor is open, the
        // menu click below holds this function until it closes.
        if (around)
            around(form, true);
        form.Menus(QStringLiteral("mnuWorksEdit"))->Click();
        if (around)
            around(form, false);
        // Catches the case where the menu entry opened no editor at all; without it, such a run
        // would pass with none of drive's checks made.
        EXPECT_TRUE(driven);
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
    }
    // The pictures come in a fixed order: sub-folders, template for sub-folders, transparent. A
    // work with all flags gives CloseFold, UseTemplateforSubFolders, TransparentFolder, one with
    // none gives NoFolders, NoTemplate, MyDoc.
    static QStringList images(frmWork &w)
    {
        QStringList out;
        for (const char *key : {"ShowFolders", "UseTemplateforSubFolders", "TransparentFolder"})
            out << w.Toolbar1->Buttons().Item(QLatin1String(key))->Image();
        return out;
    }
    // Rows are counted from 1, as selectedRow() does, while topLevelItem counts from 0: row 2 is
    // item 1. Row 0 names no item, so a test that wants no selection has to clear it in the list
    // itself.
    static void click(frmWork &w, int row, Qt::KeyboardModifiers mods = {})
    {
        QTreeWidgetItem *item = w.ListView1->topLevelItem(row - 1);
        QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, mods, w.ListView1->visualItemRect(item).center());
    }
    // Paths in Windows form, with backslashes. They go to the program as they are, but need
    // WinPath::toNative before Qt or the test environment touches the file on disk.
    QString m_app, m_projects, m_home;
};

// Everything runs in one editor session, so each check starts from the selection the one before
// left: the order of the blocks matters.
TEST_F(frmWorkWindowTest, TheFlagIndicatorFollowsTheSelectedWork)
{
    edit([&](frmWork &w) {
        const QStringList tips = {"Показывать вложенные каталоги", "Использовать шаблон для вложенных каталогов",
                                  "\"Прозрачные\" вложенные каталоги"};
        // Toolbar buttons count from 1, the list of tips from 0.
        for (int b = 1; b <= 3; ++b)
            EXPECT_EQ(w.Toolbar1->Buttons().Item(b)->ToolTipText(), tips[b - 1]);
        // Active again, as after the other dialogs: the works list has the focus.
        w.cmdSort->setFocus();
        {
            // Lives in its own block, so this window is destroyed before the editor is activated
            // again.
            QWidget other;
            other.show();
            other.activateWindow();
            (void)QTest::qWaitForWindowActive(&other);  // only takes the focus away
        }
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        // The focus was put on cmdSort before the other window took over, so this holds only if
        // activation moved it to the list, not if it merely returned to where it was.
        EXPECT_TRUE(w.ListView1->hasFocus());
        // The first work is selected on opening.
        EXPECT_EQ(images(w), (QStringList{"CloseFold", "UseTemplateforSubFolders", "TransparentFolder"}));
        const struct {
            int row;
            Qt::KeyboardModifiers mods;
            QStringList images;
        } clicks[] = {
            {2, {}, {"NoFolders", "NoTemplate", "MyDoc"}},
            {3, {}, {"NoFolders", "UseTemplateforSubFolders", "MyDoc"}},
            {1, {}, {"CloseFold", "UseTemplateforSubFolders", "TransparentFolder"}},
            // Ctrl and Shift select no second work: the last one clicked is the selected work.
            {3, Qt::ControlModifier, {"NoFolders", "UseTemplateforSubFolders", "MyDoc"}},
            {2, Qt::ShiftModifier, {"NoFolders", "NoTemplate", "MyDoc"}},
        };
        // The last two clicks carry the point about modifiers: from row 1, Ctrl on row 3 would
        // give two selected rows in a list with multiple selection, and Shift from 3 to 2 a range
        // of two. Both must leave one.
        for (const auto &c : clicks) {
            click(w, c.row, c.mods);
            EXPECT_EQ(w.selectedRow(), c.row);
            EXPECT_EQ(w.ListView1->selectedItems().size(), 1) << c.row;
            EXPECT_EQ(images(w), c.images) << c.row;
        }
        // The indicator is no command.
        w.Toolbar1->ClickButton(QStringLiteral("ShowFolders"));
        // clicks[4] is the last click made, row 2 without flags; pressing the button must not turn
        // its NoFolders into the picture of a set flag.
        EXPECT_EQ(images(w), clicks[4].images);
        // No selected work: what was shown stays.
        w.ListView1->setCurrentItem(nullptr);
        EXPECT_EQ(images(w), clicks[4].images);
        // Row 2 has a single folder, so one entry means the paths list, like the pictures, was
        // left as it stood.
        EXPECT_EQ(w.ListView2->count(), 1);
        // The paths of the first work with its template; the additional panel's column stays empty.
        click(w, 1);
        // ASSERT and not EXPECT, as the next lines dereference item(0) and item(1).
        ASSERT_EQ(w.ListView2->count(), 2);
        EXPECT_EQ(w.ListView2->item(1)->text(), m_home + QStringLiteral("\\Тексты\\*.txt"));
        EXPECT_FALSE(w.ListView2->item(0)->icon().isNull());
        EXPECT_EQ(w.ListView1->headerItem()->text(7), QStringLiteral("Пути в Дополнительной панели"));
        EXPECT_EQ(w.ListView1->topLevelItem(0)->text(7), QString());
        // The table joins the folders with " , " and leaves the template out, whereas the paths
        // list puts "\*.txt" after each folder.
        EXPECT_EQ(w.ListView1->topLevelItem(0)->text(1),
                  m_home + QStringLiteral("\\Чертежи , ") + m_home + QStringLiteral("\\Тексты"));
        EXPECT_FALSE(w.ListView1->topLevelItem(0)->icon(0).isNull());
    });
}

TEST_F(frmWorkWindowTest, TheListSwitchesBetweenNamesAndTable)
{
    edit([&](frmWork &w) {
        // Builds a step that is run later, so target, key and modifiers are captured by value. The
        // focus is set anew for each key, because the steps before may have left it in the other
        // list or on a button.
        auto key = [&w](QWidget *target, Qt::Key k, Qt::KeyboardModifiers mods) {
            return [&w, target, k, mods] {
                target->setFocus();
                QTest::keyClick(target, k, mods);
            };
        };
        const struct {
            const char *step;
            std::function<void()> act;
            bool table;
        } steps[] = {
            {"cmdList", [&w] { w.cmdList->click(); }, true},
            {"cmdList again", [&w] { w.cmdList->click(); }, false},
            {"menu Таблица", [&w] { w.mnuPopViewTable->trigger(); }, true},
            {"menu Список", [&w] { w.mnuPopViewList->trigger(); }, false},
            {"Alt+T", key(w.ListView1, Qt::Key_T, Qt::AltModifier), true},
            {"Ctrl+L", key(w.ListView1, Qt::Key_L, Qt::ControlModifier), false},
            {"Ctrl+T", key(w.ListView1, Qt::Key_T, Qt::ControlModifier), true},
            {"Alt+L", key(w.ListView1, Qt::Key_L, Qt::AltModifier), false},
            {"Ctrl+Alt+T", key(w.ListView1, Qt::Key_T, Qt::AltModifier | Qt::ControlModifier), false},
            {"Alt+Shift+T", key(w.ListView1, Qt::Key_T, Qt::AltModifier | Qt::ShiftModifier), false},
            {"Alt+T in the paths list", key(w.ListView2, Qt::Key_T, Qt::AltModifier), false},
        };
        // Names only on opening.
        EXPECT_TRUE(w.ListView1->isHeaderHidden());
        // The tip names the view the button would switch to, not the present one: "Таблица" while
        // names are shown.
        EXPECT_EQ(w.cmdList->toolTip(), QStringLiteral("Таблица"));
        // The steps form one chain, each starting in the view the last one left. The final three
        // expect no change after Alt+L went back to names, so a key taken by mistake would bring
        // up the table and be noticed.
        for (const auto &s : steps) {
            s.act();
            EXPECT_EQ(!w.ListView1->isHeaderHidden(), s.table) << s.step;
            // Column 0 holds the name and is shown in both views, so the check begins at 1.
            for (int c = 1; c <= 7; ++c)
                EXPECT_EQ(w.ListView1->isColumnHidden(c), !s.table) << s.step << " column " << c;
            EXPECT_EQ(w.mnuPopViewTable->isChecked(), s.table) << s.step;
            EXPECT_EQ(w.mnuPopViewList->isChecked(), !s.table) << s.step;
            EXPECT_EQ(w.cmdList->toolTip(), s.table ? QStringLiteral("Список") : QStringLiteral("Таблица")) << s.step;
        }
        // The button leaves the focus in the works list.
        w.ListView2->setFocus();
        // Puts the focus back from the paths list, where it was just set; the view this click
        // leaves does not matter, as the checks after it concern focus and pictures.
        w.cmdList->click();
        EXPECT_TRUE(w.ListView1->hasFocus());
        // Pictures in place of captions.
        for (QPushButton *b : {w.cmdOK, w.cmdProp, w.cmdList, w.cmdAdd, w.cmdClose, w.cmdHelp}) {
            EXPECT_TRUE(b->text().isEmpty()) << b->objectName().toStdString();
            EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
        }
    });
}

// The menu is checked first and the window state after it, because the caption "Развернуть"
// expected in the menu holds only while the window is not maximised.
TEST_F(frmWorkWindowTest, TheContextMenuAndF11MaximiseAndRestore)
{
    edit([&](frmWork &w) {
        // Released over the paths list: no menu; over the works list: the menu.
        QTest::mouseRelease(w.ListView2->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        EXPECT_FALSE(w.mnuPop->isVisible());
        QTest::mouseRelease(w.ListView1->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        // Asked directly after the release, so the menu has to open without holding the event
        // until something is chosen.
        EXPECT_TRUE(w.mnuPop->isVisible());
        const QList<QAction *> entries = w.mnuPop->actions();
        ASSERT_EQ(entries.size(), 3);
        EXPECT_EQ(entries[0]->text(), QStringLiteral("Вид"));
        EXPECT_TRUE(entries[1]->isSeparator());
        EXPECT_EQ(entries[2]->text(), QStringLiteral("Развернуть"));
        EXPECT_EQ(entries[2]->shortcut(), QKeySequence(Qt::Key_F11));
        QStringList views;
        // The check mark is folded into the text: '*' for a checked entry, a blank for an
        // unchecked one. "Список    Alt+L*" is thus the checked names view; the keys before the
        // mark are part of the caption itself.
        for (QAction *a : w.mnuPopView->actions())
            views << a->text() + (a->isChecked() ? u'*' : u' ');
        EXPECT_EQ(views, (QStringList{"Список    Alt+L*", "Таблица  Alt+T "}));
        // An open popup menu takes over keyboard input in Qt, so it is closed before the F11
        // checks.
        w.mnuPop->hide();

        // Taken before the first maximising, as the size that restoring has to bring back.
        const QSize before = w.size();
        // F11 anywhere in the window; Shift+F11 is no F11.
        QTest::keyClick(w.ListView2, Qt::Key_F11, Qt::ShiftModifier);
        EXPECT_FALSE(w.isMaximized());
        QTest::keyClick(w.ListView2, Qt::Key_F11);
        EXPECT_TRUE(w.isMaximized());
        EXPECT_EQ(w.mnuPopWindowState->text(), QStringLiteral("Восстановить размер"));
        // Sent to the other list than the F11 before it, so the key is shown to work in both
        // directions and from both lists.
        QTest::keyClick(w.ListView1, Qt::Key_F11);
        EXPECT_FALSE(w.isMaximized());
        EXPECT_EQ(w.mnuPopWindowState->text(), QStringLiteral("Развернуть"));
        // Restoring may deliver its resize through the event queue; the size is compared once the
        // waiting events have been handled.
        QApplication::processEvents();
        EXPECT_EQ(w.size(), before);
        // The menu entry is the same switch as the key, so it is triggered twice: once to
        // maximise, once to restore.
        w.mnuPopWindowState->trigger();
        EXPECT_TRUE(w.isMaximized());
        w.mnuPopWindowState->trigger();
        EXPECT_FALSE(w.isMaximized());
    });
}

TEST_F(frmWorkWindowTest, HelpWithoutTheHelpFileSaysSo)
{
    // An answer for an expected box has to be queued before the editor opens, since edit() ends
    // with a check that no unexpected box came up.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Файл справки не найден!"));
    edit([&](frmWork &w) {
        EXPECT_EQ(w.cmdHelp->toolTip(), QStringLiteral("Справка"));
        w.cmdHelp->click();
    });
    // No answer left over means the box was really shown; without this the test would pass with a
    // button that does nothing.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

// Up, Down, Sort and a delete among several leave the focus in the works list, which shows the
// selected work's paths.
TEST_F(frmWorkWindowTest, TheWorksListTakesTheFocusAfterMovingSortingAndDeleting)
{
    edit([&](frmWork &w) {
        const struct {
            const char *what;
            int row;
            QPushButton *button;
            int selected;
        } steps[] = {{"Вверх", 2, w.cmdUp, 1}, {"Вниз", 1, w.cmdDown, 2}, {"Авто", 3, w.cmdSort, 1}, {"X", 1, w.cmdDel, 1}};
        // The steps work on one file and build on each other. Up from row 2 gives B, A, C with row
        // 1 selected, Down from row 1 restores A, B, C with row 2 selected. Sort is pressed on row
        // 3 and must end on row 1; deleting row 1 must select the work that moves up into its
        // place.
        for (const auto &s : steps) {
            SCOPED_TRACE(s.what);
            click(w, s.row);
            UserInput::press(s.button);
            // Waits instead of checking once, as the focus may come back to the list some events
            // after the button was pressed. On failure the message names the widget that holds it.
            EXPECT_TRUE(UserInput::waitUntil([&] { return w.ListView1->hasFocus(); }))
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
            EXPECT_EQ(w.selectedRow(), s.selected);
            WorkList now;
            // Read afresh after every step: the path expected on screen comes from what was just
            // stored, so list and file are checked against each other.
            ASSERT_TRUE(Works::Works_read(m_home, now));
            ASSERT_GT(w.ListView2->count(), 0);
            // Compared by its start, because the entry has the template after the folder. Rows
            // count from 1 and the stored works from 0, hence the minus one.
            EXPECT_TRUE(w.ListView2->item(0)->text().startsWith(now.value(s.selected - 1).Path()))
                << w.ListView2->item(0)->text().toStdString();
        }
    });
}

// A name typed longer than the name column widens it to the text entered.
TEST_F(frmWorkWindowTest, ALongNewNameWidensTheNameColumn)
{
    // The comma is deliberate to keep in mind: the rename drops it, so the stored name is one
    // character shorter than this text.
    const QString typed = QStringLiteral("Очень длинное имя рабочего каталога, набранное целиком");
    edit([&](frmWork &w) {
        // Switches to the table, where the name column stands beside others and its width counts.
        UserInput::press(w.cmdList);
        ASSERT_FALSE(w.ListView1->isHeaderHidden());
        // The starting condition: were the column already this wide, the last check would hold
        // without any widening.
        ASSERT_LT(w.ListView1->columnWidth(0), w.ListView1->fontMetrics().horizontalAdvance(typed) + 48);
        // Model rows count from 0, so this is the second work, the same one read below as
        // topLevelItem(1).
        const QModelIndex name = w.ListView1->model()->index(1, 0);
        UserInput::click(w.ListView1->viewport(), w.ListView1->visualRect(name).center());
        w.ListView1->setFocus();
        UserInput::key(Qt::Key_F2);
        // The keys that follow go to whatever has the focus, so they must wait until the in-place
        // editor, a QLineEdit, has taken it.
        ASSERT_TRUE(UserInput::waitUntil([] { return qobject_cast<QLineEdit *>(QApplication::focusWidget()) != nullptr; }));
        // Selects the old name so that typing replaces it instead of adding to it.
        UserInput::key(Qt::Key_A, Qt::ControlModifier);
        UserInput::type(typed);
        UserInput::key(Qt::Key_Return);
        // Looks at the first word alone, since the full text would not match once the comma has
        // been taken out.
        ASSERT_TRUE(UserInput::waitUntil([&] { return w.ListView1->topLevelItem(1)->text(0).startsWith(QStringLiteral("Очень")); }))
            << w.ListView1->topLevelItem(1)->text(0).toStdString();
        // Measured on the text as typed, comma included, not on the name as it was stored.
        EXPECT_GE(w.ListView1->columnWidth(0), w.ListView1->fontMetrics().horizontalAdvance(typed) + 48);
    });
}

// A failure while the editor loads: its box, and the loading stops with what was filled; one
// that says the window was unloaded already has a box of its own and the loading goes on.
TEST_F(frmWorkWindowTest, AFailureWhileLoadingHasTheEditorsBox)
{
    // Without a works file the editor has nothing to list and turns to host.add while loading,
    // which is where the failure is raised. It also explains the row count of 0 expected below.
    QFile::remove(WinPath::toNative(Works::fileOf(m_home)));
    for (const int number : {Vb::errObjectUnloaded, Vb::errPathFileAccess}) {
        SCOPED_TRACE(number);
        const bool unloaded = number == Vb::errObjectUnloaded;
        frmWork::Host host;
        // The body gives no value back, as it ends in the raise, so the bool result has to be
        // spelled out.
        host.add = [number]() -> bool { Vb::raise(number, QStringLiteral("сбой")); };
        // Built directly and without a main window: prepare() is what is under test, so neither
        // start() nor edit() is involved.
        frmWork editor(m_home, host);
        // Both boxes share one layout: a headline, a line break, the error number, two blanks and
        // the text given to raise. The headline alone tells the two cases apart.
        TestEnv::boxes().answerMsg(Boxes::vbOK, (unloaded ? QStringLiteral("Дурацкая ошибка в модуле frmWork.load \r\n")
                                                          : QStringLiteral("Ошибка в модуле frmWork.load \r\n")) +
                                                    QString::number(number) + QStringLiteral("  сбой"));
        // Gone already, the window closes as after the new-work dialogs; stopped, it shows
        // what it was filled with.
        EXPECT_EQ(editor.prepare(), !unloaded);
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        EXPECT_EQ(editor.ListView1->topLevelItemCount(), 0);
        // Guards the next line, as back() on an empty list is undefined.
        ASSERT_FALSE(TestEnv::boxes().shown().empty());
        // Tests a single bit of the style, so other style values may change without breaking this.
        EXPECT_EQ(TestEnv::boxes().shown().back().style & Boxes::vbCritical, 0);
    }
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

} // namespace

namespace {

// Hidden while the new-work dialogs run, shown again after them, a work added or not.
TEST_F(frmWorkWindowTest, TheEditorStaysOpenAfterTheNewWorkDialogs)
{
    // The cancelled pass has to come first: it leaves three works in the file, on which the second
    // pass counts its fourth. In the other order the cancelled pass would find four.
    for (const bool add : {false, true}) {
        const QString picked = m_home + QStringLiteral("\\Старое");
        // The cancelled pass may leave the answer for frmWorkProp unused; clearing keeps it from
        // meeting the answers of the next pass.
        TestEnv::boxes().clear();
        TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), add}, {QStringLiteral("Path"), picked}});
        // Stands for OK in the properties window. chkTransp is set so that the new work, once
        // selected, shows TransparentFolder on the third button.
        TestEnv::boxes().answerDialog(QStringLiteral("frmWorkProp"),
                                      {{QStringLiteral("oFlag"), true}, {QStringLiteral("txtName"), QStringLiteral("Новый")},
                                       {QStringLiteral("LvwPath1"), QStringList{picked}}, {QStringLiteral("LvwTemplates1"), QStringLiteral("*.*")},
                                       {QStringLiteral("chkTransp"), true}});
        // Gathered as text while the editor lives and compared after edit() returned, when the
        // window can no longer be asked.
        QStringList after;
        edit(
            [&](frmWork &w) {
                w.cmdAdd->click();
                // Looks at the editor from the event loop, 300 ms after the click on "Add" came
                // back, so that it has had time to show itself again. The editor is the timer's
                // context, so nothing runs if it has been destroyed; the list then stays empty and
                // the comparison fails. The timer also closes the window, which is why edit() is
                // told not to.
                QTimer::singleShot(300, &w, [&w, &after] {
                    after << QString::number(w.isVisible()) << QString::number(w.ListView1->topLevelItemCount())
                          << QString::number(w.selectedRow()) << w.Toolbar1->Buttons().Item(3)->Image();
                    w.close();
                });
            },
            false);
        // Visible, number of rows, selected row, third picture. Added: the new work is the last of
        // 4 and selected. Cancelled: 3 rows with row 1 still selected, which is transparent as
        // well, so the picture is the same in both.
        const QStringList expected = add ? QStringList{"1", "4", "4", "TransparentFolder"} : QStringList{"1", "3", "1", "TransparentFolder"};
        EXPECT_EQ(after, expected) << (add ? "added" : "cancelled");
        WorkList works;
        ASSERT_TRUE(Works::Works_read(m_home, works));
        EXPECT_EQ(works.size(), add ? 4 : 3);
    }
}

// "Закрыть" empties the right panel's folder and unchecks "Рабочий Каталог"; the close box
// leaves both as they were.
TEST_F(frmWorkWindowTest, CloseEmptiesTheRightPanelsFolderAndTheCloseBoxDoesNot)
{
    for (const bool button : {true, false}) {
        const QString right = m_home + QStringLiteral("\\Тексты");
        // With button false, drive does nothing and the closing by edit() is the close box under
        // test. With button true, the window is already gone and edit() skips its own close.
        edit(
            [&](frmWork &w) {
                if (button)
                    w.cmdClose->click();
            },
            true,
            [&](Form1 &form, bool before) {
                // around runs twice on the same main window: it sets folder and check mark before
                // the editor opens and compares them after it closed.
                Forms::Menu *viewWork = form.Menus(QStringLiteral("mnuViewWork"));
                if (before) {
                    form.state().Path4 = right;
                    viewWork->setChecked(true);
                    return;
                }
                EXPECT_EQ(form.state().Path4, button ? QString() : right) << button;
                EXPECT_EQ(viewWork->Checked(), !button) << button;
            });
    }
}

// Deleting a work on a full disk: the editor says why, and the file and the list keep every work.
TEST_F(frmWorkWindowTest, DeletingOnAFullDiskSaysSoAndKeepsTheWorks)
{
    // From here on m_home lies on the small disk, so the works file written by SetUp is out of
    // sight and the works have to be written again.
    SmallDisk disk(WinPath::toNative(m_home));
    if (!disk.available())
        GTEST_SKIP() << "no small disk (needs root)";
    WorkList works;
    for (int i = 1; i <= 40; ++i)
        works << work(QStringLiteral("Работа %1").arg(i), {QStringLiteral("Тексты")}, false, false, false);
    Works::WorksAppend(m_home, works);  // the small disk's own folder
    // The snapshot comes after the works are written and before the disk is filled; later the
    // write would have no room, earlier there would be nothing to compare with.
    const QByteArray before = TestEnv::readFile(WinPath::toNative(Works::fileOf(m_home)));
    ASSERT_TRUE(disk.fill());
    // The system's own words for a full disk are expected in the box, so the reason has to reach
    // the user and not just the fact of a failure.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("No space left on device"));
    edit([&](frmWork &w) {
        // Makes sure the editor is showing the small disk's forty works and not the three from
        // SetUp before one is deleted.
        ASSERT_TRUE(UserInput::waitUntil([&] { return w.ListView1->topLevelItemCount() == 40; }));
        click(w, 2);
        UserInput::press(w.cmdDel);
        // The queued answer is used up once the box has been shown, so this waits for the failure
        // to be reported before the rows are counted.
        EXPECT_TRUE(UserInput::waitUntil([] { return TestEnv::boxes().pendingAnswers() == 0; }));
        EXPECT_EQ(w.ListView1->topLevelItemCount(), 40);
    });
    // Compared byte for byte, so a file cut short or partly rewritten by the failed save would be
    // found too.
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(Works::fileOf(m_home))), before);
}

} // namespace


namespace {

// The shell's list items count from 1, so the loop runs up to and including Count().
QStringList rowTexts(Forms::ListView *view)
{
    QStringList out;
    for (int i = 1; i <= view->ListItems().Count(); ++i)
        out << view->ListItems().Item(i)->Text();
    return out;
}

// A work renamed in the list (F2, a name typed with a comma, Enter) takes its new name in the
// view window's row in place: the view is not listed again, so the row the user had selected
// there stays selected.
TEST_F(frmWorkWindowTest, RenamingInTheListRenamesTheViewWindowsRowInPlace)
{
    QString selectedBefore;
    edit(
        [&](frmWork &w) {
            // Row 2 is "Без флагов", while the row selected in the view window is "Старое": the
            // rename must not touch that other selection.
            click(w, 2);
            w.ListView1->setFocus();
            UserInput::key(Qt::Key_F2);
            ASSERT_TRUE(UserInput::waitUntil([] { return QApplication::focusWidget() && qobject_cast<QLineEdit *>(QApplication::focusWidget()); }));
            UserInput::key(Qt::Key_A, Qt::ControlModifier);
            UserInput::type(QStringLiteral("Новое, имя"));
            UserInput::key(Qt::Key_Return);
            // The comma is dropped and nothing put in its place: "Новое, имя" becomes "Новое имя"
            // with one blank. In the properties window the same comma turns into a blank, which
            // gives two.
            EXPECT_TRUE(UserInput::waitUntil([&] { return w.ListView1->topLevelItem(1)->text(0) == QStringLiteral("Новое имя"); }));
        },
        true,
        [&](Form1 &form, bool before) {
            Forms::ListView *view = form.ListView1(1);
            if (before) {
                Forms::ListItem *row = view->FindItem(QStringLiteral("Старое"));
                ASSERT_NE(row, nullptr);
                // Selects by a real click on the label, so the main window handles the selection
                // as it would for a user.
                UserInput::click(view->widget(), view->ItemRect(row, Forms::ListView::lvirLabel).center());
                ASSERT_TRUE(UserInput::waitUntil([&] { return view->SelectedItem() == row; }));
                selectedBefore = rowTexts(view).join(u',');
                return;
            }
            const QStringList rows = rowTexts(view);
            // New name present and old one absent: together they rule out a row added beside the
            // old one.
            EXPECT_TRUE(rows.contains(QStringLiteral("Новое имя"))) << rows.join(u',').toStdString();
            EXPECT_FALSE(rows.contains(QStringLiteral("Без флагов"))) << rows.join(u',').toStdString();
            ASSERT_NE(view->SelectedItem(), nullptr);
            EXPECT_EQ(view->SelectedItem()->Text(), QStringLiteral("Старое"));
            // SelectedItem() gives one row even if several are marked, so the marked rows are
            // counted separately.
            int selected = 0;
            for (int i = 1; i <= view->ListItems().Count(); ++i)
                selected += view->ListItems().Item(i)->Selected() ? 1 : 0;
            EXPECT_EQ(selected, 1);
        });
    WorkList works;
    ASSERT_TRUE(Works::Works_read(m_home, works));
    // Index 1 is the second work: the new name was stored at its old place in the file.
    EXPECT_EQ(works.value(1).Name, QStringLiteral("Новое имя"));
}

// Up on the first row, Down on the last and either with no row selected leave the view window
// as it stands; a move lists it again with its further folders, a sort without them.
TEST_F(frmWorkWindowTest, UpDownAndSortListTheViewWindowOnlyWhenTheyMoveAWork)
{
    // "Старое" serves twice here: as the row selected in the view window and as the further folder
    // whose "письмо" appears when the view is listed with it.
    const QString further = m_home + QStringLiteral("\\Старое");
    const auto selectedTexts = [](Forms::ListView *view) {
        QStringList out;
        for (int i = 1; i <= view->ListItems().Count(); ++i)
            if (view->ListItems().Item(i)->Selected())
                out << view->ListItems().Item(i)->Text();
        return out;
    };
    // Filled by around before the editor opens and used by drive while it is open. The pointer is
    // good for that time, since the main window lives until edit() returns.
    Form1 *main = nullptr;
    edit(
        [&](frmWork &w) {
            Forms::ListView *view = main->ListView1(1);
            // Four presses that cannot move anything: Up on row 1, Down on row 3, then both with
            // no row, written as 0.
            for (auto [row, button] : {std::pair{1, w.cmdUp}, std::pair{3, w.cmdDown}, std::pair{0, w.cmdUp}, std::pair{0, w.cmdDown}}) {
                SCOPED_TRACE(row);
                if (row > 0) {
                    click(w, row);
                } else {
                    // Qt keeps the current item apart from the selection, so both are cleared to
                    // leave no selected work.
                    w.ListView1->clearSelection();
                    w.ListView1->setCurrentItem(nullptr);
                }
                UserInput::press(button);
                QApplication::processEvents();
                // The selection made before the editor opened serves as the witness: "Старое"
                // still being the one marked row shows the view was left alone.
                EXPECT_EQ(selectedTexts(view), QStringList{QStringLiteral("Старое")});
            }
            WorkList works;
            ASSERT_TRUE(Works::Works_read(m_home, works));
            // First and third work in their old places leave no other place for the second, so the
            // order in the file is unchanged.
            EXPECT_EQ(works.value(0).Name, QStringLiteral("Все флаги"));
            EXPECT_EQ(works.value(2).Name, QStringLiteral("Шаблон"));

            click(w, 1);
            UserInput::press(w.cmdDown);
            // A real move lists the view again together with altFolders, so the file from "Старое"
            // turns up, shown without its extension.
            EXPECT_TRUE(UserInput::waitUntil([&] { return rowTexts(view).contains(QStringLiteral("письмо")); }))
                << rowTexts(view).join(u',').toStdString();
            // The opposite case: sorting lists the view without the further folders and "письмо"
            // has to go. It must come after the move, or there would be nothing to disappear.
            UserInput::press(w.cmdSort);
            EXPECT_TRUE(UserInput::waitUntil([&] { return !rowTexts(view).contains(QStringLiteral("письмо")); }))
                << rowTexts(view).join(u',').toStdString();
        },
        true,
        [&](Form1 &form, bool before) {
            if (!before)
                return;
            main = &form;
            Forms::ListView *view = form.ListView1(1);
            // Set without listing the view, so "письмо" is not there until a move brings it in.
            form.panels().panel[1].altFolders = QStringList{further};
            Forms::ListItem *row = view->FindItem(QStringLiteral("Старое"));
            ASSERT_NE(row, nullptr);
            UserInput::click(view->widget(), view->ItemRect(row, Forms::ListView::lvirLabel).center());
            ASSERT_TRUE(UserInput::waitUntil([&] { return view->SelectedItem() == row; }));
        });
}

// OK in the properties window of the editor's selected work selects that work's row in the view
// window, also when the name stayed.
TEST_F(frmWorkWindowTest, PropertiesOkSelectsTheWorksRowInTheViewWindow)
{
    edit(
        [&](frmWork &w) {
            click(w, 2);
            WorkList works;
            ASSERT_TRUE(Works::Works_read(m_home, works));
            // The answer is made from the stored work, so the dialog gives back the same values
            // and the name stays. Just oFlag is changed, to stand for OK.
            QVariantMap answer = PanelProps::workDialog(works.at(1));
            answer[QStringLiteral("oFlag")] = true;
            TestEnv::boxes().answerDialog(QStringLiteral("frmWorkProp"), answer);
            UserInput::press(w.cmdProp);
            EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        },
        true,
        [&](Form1 &form, bool before) {
            Forms::ListView *view = form.ListView1(1);
            if (before) {
                // Selects another row first; otherwise the expected row might have been the
                // selected one all along.
                Forms::ListItem *row = view->FindItem(QStringLiteral("Старое"));
                ASSERT_NE(row, nullptr);
                UserInput::click(view->widget(), view->ItemRect(row, Forms::ListView::lvirLabel).center());
                ASSERT_TRUE(UserInput::waitUntil([&] { return view->SelectedItem() == row; }));
                return;
            }
            ASSERT_NE(view->SelectedItem(), nullptr);
            EXPECT_EQ(view->SelectedItem()->Text(), QStringLiteral("Без флагов"));
            // The icon is checked beside the text because the view shows folders as well as works,
            // and a text alone does not say which kind a row is.
            EXPECT_EQ(view->SelectedItem()->Icon(), QStringLiteral("Work"));
        });
}

} // namespace

namespace {

// "Свойства" of a work's row in the view window opens the real properties window: a name
// typed with a comma, a semicolon and double quotes, a path edited in place with a comma in it.
// work.lst gets the line the list format gives: blanks and doubled apostrophes in the name, the
// path without the comma.
TEST_F(frmWorkWindowTest, ThePropertiesWindowWritesTheCleanedNameAndPath)
{
    // The properties window is reached from the main window's own list here, so start() is enough
    // and the editor plays no part.
    Form1 form;
    start(form);
    bool shown = false;
    // Registered before the popup entry is chosen, as the window is driven from inside that
    // choice.
    const TestEnv::RealWindow properties(QStringLiteral("frmWorkProp"), [&](QWidget &window) {
        auto *w = qobject_cast<frmWorkProp *>(&window);
        ASSERT_NE(w, nullptr);
        shown = true;
        w->txtName->setFocus();
        w->txtName->selectAll();
        UserInput::type(QStringLiteral("Имя, \"кавычки\"; тест"));
        QListWidget *paths = w->LvwPath[0];
        ASSERT_EQ(paths->count(), 1);
        UserInput::click(paths->viewport(), paths->visualItemRect(paths->item(0)).center());
        UserInput::key(Qt::Key_F2);
        ASSERT_TRUE(UserInput::waitUntil([] { return qobject_cast<QLineEdit *>(QApplication::focusWidget()) != nullptr; }));
        UserInput::key(Qt::Key_A, Qt::ControlModifier);
        UserInput::type(m_home + QStringLiteral("\\Ста,рое"));
        UserInput::key(Qt::Key_Return);
        // The comma is gone from the path as soon as the in-place edit ends, before OK: "\Ста,рое"
        // is listed as "\Старое".
        EXPECT_TRUE(UserInput::waitUntil([&] { return paths->item(0)->text() == m_home + QStringLiteral("\\Старое"); }));
        UserInput::press(w->cmdOK);
    });
    Forms::ListView *view = form.ListView1(1);
    Forms::ListItem *row = nullptr;
    // Matches text and icon together, so a folder of the same name would not be taken for the
    // work.
    for (int i = 1; i <= view->ListItems().Count(); ++i)
        if (view->ListItems().Item(i)->Text() == QStringLiteral("Без флагов") && view->ListItems().Item(i)->Icon() == QStringLiteral("Work"))
            row = view->ListItems().Item(i);
    ASSERT_NE(row, nullptr);
    const QPoint at = view->ItemRect(row, Forms::ListView::lvirLabel).center();
    UserInput::click(view->widget(), at);
    // The left click before this selects the row; the right click at the same point then opens the
    // popup from which "Свойства" is taken.
    EXPECT_EQ(UserInput::chooseInPopupOpenedBy([&] { UserInput::click(view->widget(), at, Qt::RightButton); }, {QStringLiteral("Свойства")}),
              QString());
    EXPECT_TRUE(UserInput::waitUntil([&] { return shown; }));
    const QStringList lines = CodePage::fromAnsi(TestEnv::readFile(WinPath::toNative(Works::fileOf(m_home)))).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    // The second line belongs to the second work. In the name the comma and the semicolon each
    // become a blank beside the blank already typed, hence two, and each double quote becomes two
    // apostrophes. In the path the comma is dropped. A comma kept in either would split the field,
    // since it parts the fields of the line.
    EXPECT_EQ(lines[1], QStringLiteral("Имя  ''кавычки''  тест,") + m_home + QStringLiteral("\\Старое,*.txt,0,False,False"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

} // namespace

namespace {

// "Окно Просмотра" > "Добавить текущий каталог в список Рабочих" over a work opened in the view
// window, the right frame hidden: the real properties window offers the work's folder and the
// view's masks for the main panel and no masks for the right one, so the stored line has no
// template of the right panel (it takes the main one).
TEST_F(frmWorkWindowTest, TheViewWindowsWorkWithTheRightFrameHiddenIsStoredWithoutRightPanelMasks)
{
    Form1 form;
    // Written here instead of through start(), because App=1 has to be missing for the right frame
    // to stay hidden.
    ShellWindowFixture::writeIni(m_projects, m_home, QStringLiteral("[View]\r\nSrv=1\r\n"));
    ShellWindowFixture::start(form, m_app);
    ASSERT_FALSE(form.Frame2()->isVisibleTo(&form));
    Forms::ListView *view = form.ListView1(1);
    Forms::ListItem *row = view->FindItem(QStringLiteral("Шаблон"));
    ASSERT_NE(row, nullptr);
    UserInput::doubleClick(view->widget(), view->ItemRect(row, Forms::ListView::lvirLabel).center());
    // The menu entry stores the folder now open, so the test waits until the double click has
    // really led into the work's folder.
    ASSERT_TRUE(UserInput::waitUntil([&] { return form.panels().state().Path1 == m_home + QStringLiteral("\\Старое"); }));

    QStringList offered[2];
    const TestEnv::RealWindow properties(QStringLiteral("frmWorkProp"), [&](QWidget &window) {
        auto *w = qobject_cast<frmWorkProp *>(&window);
        ASSERT_NE(w, nullptr);
        // Index 0 is the main panel and 1 the right one. The masks are copied out as text, since
        // the window is gone when they are compared.
        for (int k = 0; k < 2; ++k)
            for (Forms::ListItem *item : w->LvwTemplates[k]->ListItems())
                offered[k] << item->Text();
        UserInput::press(w->cmdOK);
    });
    ASSERT_EQ(UserInput::chooseMenu(form.menuBar(), {QStringLiteral("Окно Просмотра"),
                                                      QStringLiteral("Добавить текущий каталог в список Рабочих")}),
              QString());
    EXPECT_EQ(offered[0], QStringList{QStringLiteral("*.txt")});
    EXPECT_EQ(offered[1], QStringList());
    const QStringList lines = CodePage::fromAnsi(TestEnv::readFile(WinPath::toNative(Works::fileOf(m_home)))).split(QStringLiteral("\r\n"));
    // Three works and the new one make four lines; the fifth piece is the empty rest after the
    // last line break.
    ASSERT_EQ(lines.size(), 5);
    // The new work is named after its folder and comes last. One mask follows the path and no
    // second one for the right panel.
    EXPECT_EQ(lines[3], QStringLiteral("Старое,") + m_home + QStringLiteral("\\Старое,*.txt,0,False,True"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

} // namespace

namespace {

// "Свойства" of a work's row, then "Добавить файлы" ("..."): the file picker on the work's
// folder. A sub-folder that went meanwhile is named when its node is clicked, and the file list
// keeps the files it showed.
TEST_F(frmWorkWindowTest, TheFilePickerNamesAFolderThatWentAndKeepsItsList)
{
    // Written before the start, so that the picker finds "Главы" as a sub-folder of "Старое" when
    // it builds its tree.
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Старое/Главы/глава.txt"), "x");
    Form1 form;
    start(form);
    QStringList before, after;
    bool childless = false;
    const TestEnv::RealWindow properties(QStringLiteral("frmWorkProp"), [&](QWidget &window) {
        auto *w = qobject_cast<frmWorkProp *>(&window);
        ASSERT_NE(w, nullptr);
        QListWidget *paths = w->LvwPath[0];
        ASSERT_EQ(paths->count(), 1);
        UserInput::click(paths->viewport(), paths->visualItemRect(paths->item(0)).center());
        // Registered from inside the properties handler and before "..." is pressed, because the
        // picker runs while the properties window is still open. Each of the two windows is closed
        // by its own handler.
        const TestEnv::RealWindow picker(
            QStringLiteral("frmSelectWorkFiles"),
            [&](QWidget &p) {
                auto &f = static_cast<Dialogs::frmSelectFile &>(p);
                for (Forms::ListItem *item : f.ListView1->ListItems())
                    before << item->Text();
                // Nodes count from 1 and the sub-folder is expected as the second. The count is
                // checked first, so a tree without it ends in a plain failure on the next line.
                Forms::Node *chapters = f.TreeView1->Nodes().Count() > 1 ? f.TreeView1->Nodes().Item(2) : nullptr;
                ASSERT_NE(chapters, nullptr);
                EXPECT_EQ(chapters->Text(), QStringLiteral("Главы"));
                // Removed after the tree has listed it and before its node is clicked: the node is
                // there, the folder no longer.
                QDir(WinPath::toNative(m_home + QStringLiteral("\\Старое\\Главы"))).removeRecursively();
                TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("не существует!"));
                UserInput::clickRow(f.TreeView1, f.TreeView1->treeModel()->indexOf(chapters));
                for (Forms::ListItem *item : f.ListView1->ListItems())
                    after << item->Text();
                childless = chapters->Children() == 0;
                // Leaves by Cancel, as the properties window does later, so the test adds no files
                // to the work.
                UserInput::press(f.cmdCancel);
            },
            QStringLiteral("frmSelectFile"));
        UserInput::press(w->cmdAddFiles);
        EXPECT_EQ(picker.shown(), 1);
        UserInput::press(w->cmdCancel);
    });
    Forms::ListView *view = form.ListView1(1);
    Forms::ListItem *row = nullptr;
    for (Forms::ListItem *item : view->ListItems())
        if (item->Text() == QStringLiteral("Шаблон") && item->Icon() == QStringLiteral("Work"))
            row = item;
    ASSERT_NE(row, nullptr);
    const QPoint at = view->ItemRect(row, Forms::ListView::lvirLabel).center();
    UserInput::click(view->widget(), at);
    EXPECT_EQ(UserInput::chooseInPopupOpenedBy([&] { UserInput::click(view->widget(), at, Qt::RightButton); }, {QStringLiteral("Свойства")}),
              QString());
    // The file list must not be empty, or the comparison of the lists before and after would hold
    // for two empty ones.
    ASSERT_TRUE(UserInput::waitUntil([&] { return properties.shown() == 1 && !before.isEmpty(); }));
    // The picker shows the file with its extension, unlike the view window, where the same file
    // appears as "письмо".
    EXPECT_EQ(before, QStringList{QStringLiteral("письмо.txt")});
    EXPECT_EQ(after, before);
    EXPECT_TRUE(childless);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    bool named = false;
    // The queued answer gave just the end of the text, so the whole prompt with the folder's full
    // path is looked for here among all the boxes shown.
    for (const auto &s : TestEnv::boxes().shown())
        named |= s.prompt == QStringLiteral("Папка ") + m_home + QStringLiteral("\\Старое\\Главы\r\n не существует!");
    EXPECT_TRUE(named);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

} // namespace
