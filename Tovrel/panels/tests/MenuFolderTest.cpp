// The folder menu of a panel row: what its first level lists for a folder, a work and a
// shortcut, the entries of a level, and Shift + right click in a real main window.

#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/cShell.h"
#include "Tovrel/panels/PanelMenuFolder.h"
#include "Tovrel/panels/tests/MenuFixture.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QMenu>

namespace {

// Marks a folder entry with a trailing backslash, so that one list comparison checks order, text
// and whether each entry is a folder or a file.
QStringList labels(const QList<PanelMenuFolder::Entry> &entries)
{
    QStringList out;
    for (const PanelMenuFolder::Entry &e : entries)
        out << (e.folder ? e.text + QLatin1Char('\\') : e.text);
    return out;
}

} // namespace

// Puts a folder of one name, "Проект", under three parents with different contents, so that a test
// can tell from a listed file which of the parents were read and which came first.
class MenuFolder : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        TestEnv::makeDir(QStringLiteral("Стол/Проект/Бета"));
        TestEnv::makeDir(QStringLiteral("Стол/Проект/альфа"));
        TestEnv::writeFile(QStringLiteral("Стол/Проект/смета.txt"), "1");
        TestEnv::writeFile(QStringLiteral("Стол/Проект/схема.doc"), "2");
        // This file and Newname.dat below are bait: one is hidden by its leading dot, the other
        // belongs to the shell, and no listing may show them.
        TestEnv::writeFile(QStringLiteral("Стол/Проект/.скрытый.txt"), "3");
        TestEnv::writeFile(QStringLiteral("Стол/Проект/Newname.dat"), "WELK");
        TestEnv::writeFile(QStringLiteral("Общий/Проект/смета.txt"), "4");
        TestEnv::writeFile(QStringLiteral("Общий/Проект/общий.txt"), "5");
        TestEnv::makeDir(QStringLiteral("Ранний/Проект"));
    }
    // Gives a folder row of the panel that shows "Стол"; alt is the number of the alternative
    // folder the row came from, 0 when there is none.
    PanelMenuFolder::Source folderRow(const char *text, int alt = 0)
    {
        PanelMenuFolder::Source s;
        s.kind = QStringLiteral("CloseFold");
        s.text = QString::fromUtf8(text);
        s.alt = alt;
        s.panelFolder = win(QStringLiteral("Стол"));
        return s;
    }
};

TEST_F(MenuFolder, TheFirstLevelFollowsTheRowsKind)
{
    // A folder, with its twin in a later alternative folder merged in; an earlier one is not.
    PanelMenuFolder::Source s = folderRow("Проект", 1);
    // Alternative folders count from 1, so alt 2, which replaces the 1 given above, picks
    // "Ранний". The level's path becomes Ранний/Проект, "Общий" comes later and is merged, and
    // "Стол" comes earlier and is left out although it has a "Проект" too.
    s.altFolders = {win(QStringLiteral("Стол")), win(QStringLiteral("Ранний")), win(QStringLiteral("Общий"))};
    s.alt = 2;
    s.text = QStringLiteral("Проект");
    std::optional<PanelMenuFolder::Level> L = PanelMenuFolder::firstLevel(s);
    ASSERT_TRUE(L);
    EXPECT_EQ(L->title, QStringLiteral("Проект"));
    EXPECT_EQ(L->path, win(QStringLiteral("Ранний/Проект")));
    EXPECT_EQ(L->merged, QStringList{win(QStringLiteral("Общий/Проект"))});
    EXPECT_EQ(L->masks, QStringLiteral("*.*"));
    EXPECT_TRUE(L->subFolders);

    // A work lists its folders with its template; one that hides its sub-folders lists files.
    WorkEntry w;
    w.Name = QStringLiteral("Сметы");
    w.Paths = {win(QStringLiteral("Стол/Проект")), win(QStringLiteral("Общий/Проект"))};
    w.Template = QStringLiteral("*.txt");
    PanelMenuFolder::Source ws;
    ws.kind = QStringLiteral("Work");
    ws.text = w.Name;
    ws.work = &w;
    ws.workNumber = 2;
    ws.dirPath = win(QStringLiteral("Стол"));
    L = PanelMenuFolder::firstLevel(ws);
    ASSERT_TRUE(L);
    EXPECT_EQ(L->title, QStringLiteral("Сметы"));
    EXPECT_EQ(L->work, 2);
    EXPECT_EQ(L->rootDir, w.Paths.first());
    EXPECT_FALSE(L->subFolders);
    // Both folders of the work are read: смета.txt stands in each but is listed once, схема.doc
    // fails the *.txt template, and the sub-folders are absent because subFolders is false.
    EXPECT_EQ(labels(PanelMenuFolder::entries(*L)), (QStringList{"общий.txt", "смета.txt"}));

    // A shortcut opens its target folder; a file, "..", and other panels open nothing.
    PanelMenuFolder::Source link;
    link.kind = QStringLiteral("lnk");
    link.text = QStringLiteral("Ярлык");
    link.typeText = QStringLiteral("LNK");
    link.shortcutTarget = win(QStringLiteral("Общий/Проект"));
    ASSERT_TRUE(PanelMenuFolder::firstLevel(link));
    EXPECT_EQ(PanelMenuFolder::firstLevel(link)->path, link.shortcutTarget);
    // The same link is now aimed at a file, so the refusal can come only from the target and not
    // from the row's kind or type.
    link.shortcutTarget = win(QStringLiteral("Общий/Проект/смета.txt"));
    EXPECT_FALSE(PanelMenuFolder::firstLevel(link));
    PanelMenuFolder::Source up = folderRow("..");
    EXPECT_FALSE(PanelMenuFolder::firstLevel(up));
    // This row would open a level in the default panel; only the panel number is changed.
    PanelMenuFolder::Source right = folderRow("Проект");
    right.panel = 4;
    EXPECT_FALSE(PanelMenuFolder::firstLevel(right));
}

TEST_F(MenuFolder, ALevelListsSubFoldersThenFilesLeavingOutHiddenAndTheShellsOwn)
{
    PanelMenuFolder::Level L;
    L.path = win(QStringLiteral("Стол/Проект"));
    // Sorting ignores letter case: by character code the capital "Б" would come before the small
    // "а". Folders form a block of their own ahead of the files.
    EXPECT_EQ(labels(PanelMenuFolder::entries(L)), (QStringList{"альфа\\", "Бета\\", "смета.txt", "схема.doc"}));
    // The mask is held against files only, so both sub-folders stay while схема.doc drops out. The
    // merged folder's files are sorted in among the first one's, not appended.
    L.masks = QStringLiteral("*.txt");
    L.merged = {win(QStringLiteral("Общий/Проект"))};
    const QList<PanelMenuFolder::Entry> e = PanelMenuFolder::entries(L);
    EXPECT_EQ(labels(e), (QStringList{"альфа\\", "Бета\\", "общий.txt", "смета.txt"}));
    EXPECT_EQ(e.at(3).path, win(QStringLiteral("Стол/Проект/смета.txt"))) << "the first folder's file wins";
}

TEST_F(MenuFolder, ShiftAndTheRightButtonOpenTheMenuOfTheSelectedRow)
{
    ShellPanels &p = panels();
    place(1, QStringLiteral("Стол"));
    Forms::ListItem *folder = row(1, QStringLiteral("Проект"), QStringLiteral("CloseFold"));
    Forms::ListItem *other = row(1, QStringLiteral("Другой"), QStringLiteral("CloseFold"));
    Forms::ListItem *file = row(1, QStringLiteral("план"), QStringLiteral("txt"), QStringLiteral("txt"));
    // Another row is selected beforehand, so the test can see the click move the selection to the
    // row under the pointer.
    other->setSelected(true);
    double x = 0, y = 0;
    pointOn(1, folder, x, y);
    // Button 2 with shift 1 is a right click with Shift held. The signals are emitted directly
    // because rightClick would close the menu at once, and here it has to stay open to be read.
    emit lv(1)->MouseDown(2, 1, x, y);
    emit lv(1)->MouseUp(2, 1, x, y);
    QMenu *menu = p.FolderMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->property("tovrelBelow").toBool()) << "a click in the upper half opens below";
    // The first text is the level's title; the rest must match what entries gives for the same
    // folder.
    QStringList shown;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            shown << a->text();
    EXPECT_EQ(shown, (QStringList{"Проект", "альфа", "Бета", "смета.txt", "схема.doc"}));
    EXPECT_FALSE(other->Selected());
    EXPECT_TRUE(folder->Selected());

    // A file chosen in the menu opens through the file launcher.
    for (QAction *a : menu->actions())
        if (a->text() == QStringLiteral("смета.txt"))
            a->trigger();
    ASSERT_EQ(m_runner->requests.size(), 1u);
    EXPECT_TRUE(m_runner->requests[0].arguments.join(u' ').endsWith(QStringLiteral("Стол/Проект/смета.txt")))
        << m_runner->requests[0].arguments.join(u' ').toStdString();

    // A left click closes it; a file row opens none.
    emit lv(1)->MouseUp(1, 0, x, y);
    // The menu goes through a deferred delete, which waits for an event loop. None runs here, so
    // the pending deletes are sent by hand before the pointer is expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(p.FolderMenu(), nullptr);
    pointOn(1, file, x, y);
    emit lv(1)->MouseDown(2, 1, x, y);
    emit lv(1)->MouseUp(2, 1, x, y);
    EXPECT_EQ(p.FolderMenu(), nullptr);

    // From the lower half of the panel the menu opens above the pointer.
    lv(1)->setSelectedItem(folder);
    p.OpenFolderMenu(1, x, lv(1)->Height() - 100);
    ASSERT_NE(p.FolderMenu(), nullptr);
    EXPECT_FALSE(p.FolderMenu()->property("tovrelBelow").toBool());
    p.CloseFolderMenu();
}
