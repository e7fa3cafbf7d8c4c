// Pictures of the main window's menus and toolbars, and the user commands in the user menu and
// the context menu: built from the settings' command list, with their programs' icons, and run
// on the active panel's selection through the process layer.

#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PopMenu.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/services/ShellState.h"
#include "Tovrel/panels/PanelMenu.h"
#include "Tovrel/panels/tests/MenuFixture.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenu>

namespace {

// Brings an icon to one size and one pixel format, so that two images can be compared with == even
// when their sources were stored differently.
QImage imageOf(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class MenuPictures : public MenuFixture {
protected:
    // The expected image for a picture key, drawn from the same list the menus take theirs from.
    QImage picture(const QString &key)
    {
        Forms::ImageList *list = panels().ImageList1();
        return imageOf(list->iconAt(list->IndexOf(key)));
    }
    // The context menu's item keys in their order, from "mnuPopFoldView" to the end.
    QStringList tail()
    {
        Forms::PopupMenu *menu = panels().popMenu2();
        QStringList out;
        // Menu positions count from 1, so the last one equals Count and the loop includes it. User
        // commands are inserted behind "mnuPopFoldView", which makes this stretch the part that
        // changes.
        for (int i = menu->IndexForKey(QStringLiteral("mnuPopFoldView")); i <= menu->Count(); ++i)
            out << menu->ItemKey(i);
        return out;
    }
};

TEST_F(MenuPictures, EveryButtonEntryAndItemCarriesThePictureItsTableGives)
{
    ShellPanels &p = panels();
    Forms::ImageList *list = p.ImageList1();
    // The list holds its 77 pictures under their keys, in order.
    ASSERT_EQ(PanelMenu::pictureKeys().size(), 77);
    // The key table counts from 0 and the image list from 1, so the key at position 0 must be
    // found at index 1 and the last one, at 76, at index 77.
    for (int i = 1; i <= 77; ++i)
        EXPECT_EQ(list->IndexOf(PanelMenu::pictureKeys().at(i - 1)), i);
    // This count is the mark that separates the fixed pictures from those added at run time for
    // user commands; the rebuild test compares against it.
    EXPECT_EQ(p.startPictureCount(), 77);

    p.SetToolbarImages();
    Forms::Toolbar *tb = m_form->Toolbar1();
    // Every button of the toolbar (30, between 9 separators) has its picture.
    int buttons = 0;
    for (int i = 1; i <= tb->Buttons().Count(); ++i) {
        Forms::Button *b = tb->Buttons().Item(i);
        if (b->Style() == Forms::Button::tbrSeparator)
            continue;
        ++buttons;
        const QString want = PanelMenu::buttonPicture(b->Key());
        // The table's answer is checked for being empty first; otherwise a button missing from the
        // table and without an image would compare as equal.
        ASSERT_FALSE(want.isEmpty()) << b->Key().toStdString();
        EXPECT_EQ(b->Image(), want) << b->Key().toStdString();
    }
    EXPECT_EQ(buttons, 30);
    // 39 is the 30 buttons counted by the loop plus the 9 separators it skipped.
    EXPECT_EQ(tb->Buttons().Count(), 39);
    // The filter strip's buttons by their own keys, "ShowHidden" by "hidden".
    Forms::Toolbar *filter = m_form->Toolbar2();
    // The strip draws from a list of its own, so its image keys are looked up there and not in
    // ImageList1.
    ASSERT_EQ(filter->imageList(), p.ImageListFiltr());
    for (int i = 1; i <= filter->Buttons().Count(); ++i) {
        Forms::Button *b = filter->Buttons().Item(i);
        if (b->Key().isEmpty())
            continue;
        EXPECT_EQ(b->Image(), PanelMenu::filterButtonPicture(b->Key())) << b->Key().toStdString();
        EXPECT_TRUE(p.ImageListFiltr()->Exists(b->Image())) << b->Key().toStdString();
    }
    int entries = 0;
    for (const QString &entry : PanelMenu::picturedMenus()) {
        // The table may name entries this menu does not have. They are passed over, and the lower
        // bound after the loop keeps the test from succeeding with next to nothing compared.
        if (!p.popMenu1()->ItemExists(entry))
            continue;
        ++entries;
        QAction *a = p.popMenu1()->action(entry);
        ASSERT_NE(a, nullptr) << entry.toStdString();
        EXPECT_EQ(imageOf(a->icon()), picture(PanelMenu::menuPicture(entry))) << entry.toStdString();
    }
    EXPECT_GE(entries, 10);
    // Entries outside the table carry no picture, the cache views and the history's included.
    for (const char *entry : {"mnuLeftIECache", "mnuRightIECache", "mnuGoBack", "mnuGoForward"}) {
        QAction *a = p.popMenu1()->action(QLatin1String(entry));
        ASSERT_NE(a, nullptr) << entry;
        EXPECT_TRUE(a->icon().isNull()) << entry;
    }
    Forms::PopupMenu *menu = p.popMenu2();
    for (const PanelMenu::Item &item : PanelMenu::contextItems()) {
        // An item without a key cannot be looked up by key, so it is passed over.
        if (!*item.key)
            continue;
        const int i = menu->IndexForKey(QString::fromLatin1(item.key));
        ASSERT_GT(i, 0) << item.key;
        // ItemIcon counts from 0 while the image list counts from 1, hence the - 1: a picture at
        // list index 5 must show as icon 4. An item whose table row has no picture must give -1.
        EXPECT_EQ(menu->ItemIcon(i), *item.picture ? list->IndexOf(QString::fromLatin1(item.picture)) - 1 : -1) << item.key;
    }
}

TEST_F(MenuPictures, UserCommandsAreRebuiltWholeWithTheirProgramsIcons)
{
    ShellPanels &p = panels();
    ShellState &st = m_form->state();
    // Replaces the whole command list. UserCommandList and UserCommandTargets run in parallel,
    // entry for entry, so both are cleared and filled together before UpdateMenuVisibility
    // rebuilds the menus from them.
    auto set = [&](const QList<std::pair<QString, QString>> &commands) {
        st.UserCommandList.clear();
        st.UserCommandTargets.clear();
        for (const auto &[caption, program] : commands) {
            st.UserCommandList.append({caption, program});
            st.UserCommandTargets.append(program);
        }
        p.UpdateMenuVisibility();
    };
    // The starting state without commands: neither a command nor the separator "lineUc" is
    // present.
    EXPECT_EQ(tail(), (QStringList{"mnuPopFoldView", "lineNav2", "mnuPopNavigate2"}));
    set({{QStringLiteral("Первая"), QStringLiteral("C:\\bin\\one")},
         {QStringLiteral("Вторая"), QString()},
         {QStringLiteral("Третья"), QStringLiteral("C:\\bin\\three")}});
    p.CreateUserMenu();  // a second build duplicates nothing
    EXPECT_EQ(tail(), (QStringList{"mnuPopFoldView", "lineUc", "mnuPopUserCommand(1)", "mnuPopUserCommand(2)",
                                   "mnuPopUserCommand(3)", "lineNav2", "mnuPopNavigate2"}));
    Forms::PopupMenu *menu = p.popMenu2();
    // Items are addressed by key here, since their positions shift with the number of commands.
    EXPECT_EQ(menu->Caption(menu->IndexForKey(QStringLiteral("mnuPopUserCommand(2)"))), QStringLiteral("Вторая"));
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(p.popMenu1()->ItemExists(PanelMenu::menuKey(i))) << i;
    EXPECT_EQ(p.popMenu1()->action(PanelMenu::menuKey(3))->text(), QStringLiteral("Третья"));
    // The user menu as it opens: its separator on the first line, the commands, "Настройка".
    QMenu *user = m_form->Menus(QStringLiteral("mnuUser"))->subMenu();
    // Lists the lines the menu really draws. It has to be popped up first so that its layout is
    // computed; an action that is not drawn then has an empty rectangle and is left out. popup
    // returns at once, so the menu can be measured and hidden again without an event loop.
    auto drawn = [user] {
        user->popup(QPoint(0, 0));
        QStringList lines;
        for (QAction *a : user->actions())
            if (!user->actionGeometry(a).isEmpty())
                lines << (a->isSeparator() ? QStringLiteral("-") : a->text());
        user->hide();
        return lines;
    };
    EXPECT_EQ(drawn(), (QStringList{"-", "Первая", "Вторая", "Третья", "Настройка"}));

    set({{QStringLiteral("Одна"), QString()}});
    // Going from three commands to one must take the surplus items out of both menus, not just
    // rename the first.
    EXPECT_EQ(tail(), (QStringList{"mnuPopFoldView", "lineUc", "mnuPopUserCommand(1)", "lineNav2", "mnuPopNavigate2"}));
    EXPECT_FALSE(p.popMenu1()->ItemExists(PanelMenu::menuKey(2)));
    // Whatever pictures the three-command build added have to be gone again, which brings the list
    // back to its fixed pictures.
    EXPECT_EQ(p.ImageList1()->Count(), p.startPictureCount()) << "no run-time picture without a program";
    set({});
    EXPECT_EQ(tail(), (QStringList{"mnuPopFoldView", "lineNav2", "mnuPopNavigate2"}));
    // With no commands left the user menu still draws its separator and "Настройка", while the
    // context menu drops "lineUc" along with the commands.
    EXPECT_EQ(drawn(), (QStringList{"-", "Настройка"}));
    EXPECT_FALSE(p.popMenu1()->ItemExists(PanelMenu::menuKey(1)));
}

TEST_F(MenuPictures, AUserCommandRunsItsProgramOnTheSelectedObjects)
{
    ShellPanels &p = panels();
    ShellState &st = m_form->state();
    const QString viewer = TestEnv::writeFile(QStringLiteral("bin/viewer"), "#!/bin/sh\n");
    QFile::setPermissions(viewer, QFile::permissions(viewer) | QFileDevice::ExeOwner);
    // Programs are stored as Windows paths, while the recorded request is compared with the native
    // path, so the run has to convert it back.
    st.UserCommandList = {{QStringLiteral("Смотреть"), WinPath::fromNative(viewer)}, {QStringLiteral("Пусто"), QString()}};
    st.UserCommandTargets = {WinPath::fromNative(viewer), QString()};
    p.UpdateMenuVisibility();
    place(1, QStringLiteral("Мой дом"));
    Forms::ListItem *folder = row(1, QStringLiteral("Чертежи"), QStringLiteral("CloseFold"));
    Forms::ListItem *file = row(1, QStringLiteral("план работ"), QStringLiteral("txt"), QStringLiteral("txt"));
    // The leading space and question mark in the type column mark a description rather than an
    // extension, so this row must be passed as plain "README" with nothing appended.
    Forms::ListItem *bare = row(1, QStringLiteral("README"), QStringLiteral("Any_File"), QStringLiteral(" ?файл без расширения"));
    Forms::ListItem *up = row(1, QStringLiteral(".."), QStringLiteral("DirUp"));
    // A row shown under its display name is passed by its name on disk.
    const int rec = p.nnAddItem(1, QStringLiteral("a1"), QStringLiteral("doc"), QStringLiteral("Отчёт?"), QStringLiteral("doc"), 0, 0);
    Forms::ListItem *shownAs = row(1, QStringLiteral("Отчёт?"), QStringLiteral("doc"), QStringLiteral("doc"), rec);
    // Commands work on the active panel, which has to be set because rows put in by the test do
    // not activate one.
    m_form->Ind_listview = 1;

    // Nothing selected but "..": nothing starts, no box.
    for (Forms::ListItem *item : lv(1)->ListItems())
        item->setSelected(item == up);
    p.RunUserCommand(1);
    EXPECT_TRUE(m_runner->requests.empty());
    EXPECT_TRUE(up->Selected());

    // ".." is selected along with the real objects: five rows are chosen and four arguments are
    // expected.
    for (Forms::ListItem *item : {folder, file, bare, shownAs, up})
        item->setSelected(true);
    // Started through the context menu's command table this time; the last part of the test goes
    // through the main menu's click, so both ways in are covered.
    p.PopMenu2Commands.value(PanelMenu::contextKey(1))();
    ASSERT_EQ(m_runner->requests.size(), 1u);
    const Proc::StartRequest &r = m_runner->requests.front();
    EXPECT_EQ(r.program, viewer);
    // Arguments follow the order of the rows: the folder by its bare name, план работ with its
    // type as extension, README without one, and the renamed row as a1.doc. A name with a space
    // stays one argument.
    EXPECT_EQ(r.arguments, (QStringList{native(QStringLiteral("Мой дом/Чертежи")), native(QStringLiteral("Мой дом/план работ.txt")),
                                        native(QStringLiteral("Мой дом/README")), native(QStringLiteral("Мой дом/a1.doc"))}));
    // A run that started clears the selection, whereas the one above that started nothing left
    // ".." selected.
    for (Forms::ListItem *item : lv(1)->ListItems())
        EXPECT_FALSE(item->Selected()) << item->Text().toStdString();

    // A command without a program is refused with the command's error box; nothing starts.
    file->setSelected(true);
    // The answer is queued before the click, since the box comes up while the click is being
    // handled.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка в модуле mnuPopUserCommand_click"));
    p.popMenu1()->Click(PanelMenu::menuKey(2));
    // The one request is still that of the first command.
    EXPECT_EQ(m_runner->requests.size(), 1u);
}

TEST_F(MenuPictures, MainMenuEntriesAreFoundByCaptionAndShownByName)
{
    ShellPanels &p = panels();
    // Two entries of one caption: the later one; letter case does not count.
    const QString webArc = QStringLiteral("Показать архив Web - сайтов Ctrl+W");
    const int later = p.popMenu1()->IndexOf(QStringLiteral("mnuRightWebArc"));
    // The expectations below rest on the right panel's entry standing after the left one's, so
    // that order is asserted first.
    ASSERT_GT(later, p.popMenu1()->IndexOf(QStringLiteral("mnuLeftWebArc")));
    EXPECT_EQ(p.PopMenuIndexOfCaption(webArc), later);
    EXPECT_EQ(p.PopMenuIndexOfCaption(webArc.toUpper()), later);
    // Positions count from 1, which leaves 0 free to mean that no entry has the caption.
    EXPECT_EQ(p.PopMenuIndexOfCaption(QStringLiteral("нет такого")), 0);
    // A hidden entry shown again keeps its name as its key.
    Forms::Menu *entry = m_form->Menus(QStringLiteral("mnuSrvSubprj"));
    entry->setVisible(false);
    p.ShowPopMenuItem(entry);
    EXPECT_TRUE(entry->Visible());
    EXPECT_TRUE(p.popMenu1()->ItemExists(QStringLiteral("mnuSrvSubprj")));
    const int count = p.popMenu1()->Count();
    // Showing an entry that is already visible must not add it a second time, so the count is
    // taken before and compared after.
    p.ShowPopMenuItem(entry);
    EXPECT_EQ(p.popMenu1()->Count(), count);
}

TEST_F(MenuPictures, TheMailEntryFollowsTheMailSettings)
{
    ShellPanels &p = panels();
    const QString key = QStringLiteral("mnuSrvMail");
    // The caption and its key hint are one string held apart by 32 spaces, so the number of blanks
    // is part of what is compared.
    const QString blanks(32, QLatin1Char(' '));
    ASSERT_TRUE(p.popMenu1()->ItemExists(key));
    // The entry shows once the window has a command behind it.
    p.UpdateMenuVisibility();
    EXPECT_FALSE(m_form->Menus(key)->Visible());
    // An empty function is enough: visibility depends on a handler being set, not on what it does.
    m_form->mnuSrvMail_Click = [] {};
    p.UpdateMenuVisibility();
    EXPECT_TRUE(m_form->Menus(key)->Visible());
    const QImage mail = picture(QStringLiteral("Email"));
    auto entryImage = [&] { return imageOf(p.popMenu1()->action(key)->icon()); };
    // The shell's own client, UseInternal missing (1): its program is in the program folder.
    const QString program = TestEnv::writeFile(QStringLiteral("app/email.exe"), "");
    p.SetMailMenuItem();
    EXPECT_TRUE(p.popMenu1()->Enabled(key));
    EXPECT_EQ(p.popMenu1()->action(key)->text(), QStringLiteral("Почта") + blanks + QStringLiteral("Alt+E"));
    EXPECT_EQ(entryImage(), mail);
    // "1.0" counts as 1; "yes" or a missing program select the system's client, which the
    // platform's registry names.
    for (const char *value : {"1.0", " 1"}) {
        QuentaSettings::IniWrite(QStringLiteral("Mail"), QStringLiteral("UseInternal"), QString::fromLatin1(value));
        // The caption is spoilt before each call, so a match proves that the call wrote it and not
        // that it was left over from the last round.
        p.popMenu1()->setCaption(key, QStringLiteral("x"));
        p.SetMailMenuItem();
        EXPECT_EQ(p.popMenu1()->action(key)->text(), QStringLiteral("Почта") + blanks + QStringLiteral("Alt+E")) << value;
    }
    QString command, iconFile, name;
    qint32 index = 0;
    // What the system names as mail client differs between machines, so the test asks the same
    // source as the shell and expects the entry to be enabled exactly when a named client is
    // found.
    const bool client = QuentaSettings::GetDefaultMailClient(command, iconFile, index, name) && !name.isEmpty();
    for (const char *value : {"yes", "0", "2"}) {
        QuentaSettings::IniWrite(QStringLiteral("Mail"), QStringLiteral("UseInternal"), QString::fromLatin1(value));
        p.popMenu1()->setCaption(key, QStringLiteral("Почта"));
        p.SetMailMenuItem();
        EXPECT_EQ(p.popMenu1()->Enabled(key), client) << value;
        // Without a client, or with one that names no icon file, the caption set just before the
        // call must survive it.
        if (!client || iconFile.isEmpty())
            EXPECT_EQ(p.popMenu1()->action(key)->text(), QStringLiteral("Почта")) << value;
    }
    QuentaSettings::IniWrite(QStringLiteral("Mail"), QStringLiteral("UseInternal"), QStringLiteral("1"));
    // The setting asks for the shell's own client but its program is gone, so the entry falls back
    // on the system's client and is enabled only if there is one.
    QFile::remove(program);
    p.SetMailMenuItem();
    EXPECT_EQ(p.popMenu1()->Enabled(key), client);
    // The program as built and installed, "Email", is the shell's own client too.
    TestEnv::writeFile(QStringLiteral("app/Email"), "");
    p.popMenu1()->setCaption(key, QStringLiteral("x"));
    p.SetMailMenuItem();
    EXPECT_TRUE(p.popMenu1()->Enabled(key));
    EXPECT_EQ(p.popMenu1()->action(key)->text(), QStringLiteral("Почта") + blanks + QStringLiteral("Alt+E"));
}
