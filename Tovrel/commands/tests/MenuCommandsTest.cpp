// The commands of the "Проекты", "Сервис" and "Помощь" menus in the running window: up a level,
// to the projects root, listing every panel again; the letter manager, the recycle program, the
// typed command line, the address book's organisations, the project's comment; the help file,
// the about window with its links and the system information, the letter to the maker.

#include "CommandsFixture.h"

#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/ProgressBar.h"
#include "Tovrel/commands/ServiceLaunchers.h"
#include "Tovrel/dialogs/frmBrowse.h"
#include "Tovrel/ftp/FtpPanels.h"
#include "Tovrel/ftp/FtpWorkFile.h"
#include "Tovrel/ftp/FtpWorkProps.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/ftp/tests/FtpPeers.h"
#include "Tovrel/main/Form1Browse.h"
#include "Tovrel/main/frmAbout.h"
#include "Platform/Forms/Toolbar.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/projects/windows/PackageWindows.h"
#include "Tovrel/web/frmWebBrowser.h"
#include "Platform/Forms/StatusBar.h"
#include "Tovrel/navigator/RelFolders.h"
#include "tests/support/Peers.h"
#include "tests/support/UserInput.h"
#include "Tovrel/ftp/FtpPanelSource.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Tests that touch form call load() first, and create the folders and files the first listing must
// show before that. Scripted answers are queued before the command that asks for them, because
// command() and chooseMenu() run the command, boxes included, before the next line of the test.
class MenuCommandsTest : public CommandsFixture {
protected:
    // Double-clicks the view window's row with the text where it is drawn.
    void openViewRow(const QString &text)
    {
        QAbstractItemView *view = form->ListView1(1)->currentView();
        const QModelIndex row = UserInput::rowWithText(view, text);
        // A fatal assertion in a helper leaves only the helper. When the row is missing the double
        // click is skipped and the calling test goes on, so callers check afterwards that the row
        // really opened. The message lists the captions that were there instead.
        ASSERT_TRUE(row.isValid()) << viewRows().join(u',').toStdString();
        UserInput::doubleClickRow(view, row);
    }
    QStringList viewRows() const
    {
        QStringList out;
        // ListItems() counts from 1, so the loop includes Count() itself. An empty list gives an
        // empty result.
        for (int i = 1; i <= form->ListView1(1)->ListItems().Count(); ++i)
            out << form->ListView1(1)->ListItems().Item(i)->Text();
        return out;
    }
    void program(const QString &name)
    {
        // setPermissions replaces the whole set of permissions, so read and write are named next
        // to the execute bit. Without that bit the stub would be an ordinary text file and not a
        // program that can be started. Its text is a bare shell line that does nothing.
        QFile::setPermissions(TestEnv::writeFile(QStringLiteral("app/") + name, "#!/bin/sh\n"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString kShellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
};

TEST_F(MenuCommandsTest, UpGoesToTheParentProjectAndTheRootCommandToTheProjectsRoot)
{
    const QString garden = dir(QStringLiteral("Проекты/Сад"));
    dir(QStringLiteral("Проекты/Сад/Грядки"));
    load();
    form->setDir1Path(garden);
    // Shows that the view window really lists the inside of the project before "Up". Otherwise the
    // later check for "Сад" could pass on a window that had never left the root.
    ASSERT_TRUE(viewRows().contains(QStringLiteral("Грядки")));
    command("Up");
    EXPECT_TRUE(WinPath::samePath(form->state().DirPath, m_projects));
    EXPECT_TRUE(viewRows().contains(QStringLiteral("Сад")));
    // At the root there is no ".." to go up by.
    command("Up");
    EXPECT_TRUE(WinPath::samePath(form->state().DirPath, m_projects));

    // From a project with its own cache, the root command empties the cache panel (the root has
    // none) and lists the root.
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/Cache/Приложение.txt"), "x");
    form->setDir1Path(garden);
    // The cache panel must hold something first. Only then does the count of 0 after the root
    // command prove that the panel was emptied, and not that it had been empty all along.
    ASSERT_GT(form->ListView1(3)->ListItems().Count(), 0);
    command("Projects");
    EXPECT_TRUE(WinPath::samePath(form->state().DirPath, m_projects));
    EXPECT_EQ(form->state().WN, QStringLiteral("-1"));
    EXPECT_EQ(form->ListView1(3)->ListItems().Count(), 0);
    EXPECT_TRUE(viewRows().contains(QStringLiteral("Сад")));
    // While the view window shows the browser's cache, the command is refused.
    form->setDir1Path(garden);
    // The flag is set directly on the panel, so no cache has to be opened. The refused command
    // must leave both the folder and the flag as they were, and the flag is put back by hand at
    // the end.
    form->panels().panel[1].ieCache = true;
    command("Projects");
    EXPECT_TRUE(WinPath::samePath(form->state().DirPath, garden));
    EXPECT_TRUE(form->panels().panel[1].ieCache);
    form->panels().panel[1].ieCache = false;
}

// "Открыть Составной проект...": the project chosen in the folder browser opens in the view
// window with the browser's filter buttons, and the toolbar's "Folders" keeps its state.
TEST_F(MenuCommandsTest, OpenCompositeProjectTakesTheChosenProjectWithTheBrowsersFilter)
{
    const QString garden = dir(QStringLiteral("Проекты/Сад"));
    const QString house = dir(QStringLiteral("Проекты/Дом"));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Смета.txt"), "x");
    dir(QStringLiteral("Проекты/Дом/Этажи"));
    load();
    form->setDir1Path(garden);
    // The answers below are scripted for the folder browser, so without one the test has nothing
    // to check. GTEST_SKIP leaves the test body at once and reports it as skipped, not passed.
    if (!BrowserBuiltIn())
        GTEST_SKIP() << "the folder browser is not configured";
    // Files off: the view window then lists the folders only.
    TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), true},
                                                                {QStringLiteral("Path"), house},
                                                                {QStringLiteral("CloseFold"), true},
                                                                {QStringLiteral("File"), false}});
    // The view window stands on "Сад" and the scripted browser answers "Дом", so the folder
    // checked next can only come from the answer. Its File value of false must arrive as ShowFiles
    // being false in the filter of panel 1.
    command("mnuViewFold");
    EXPECT_TRUE(WinPath::samePath(form->state().DirPath, house));
    EXPECT_EQ(form->state().WN, QStringLiteral("-1"));
    EXPECT_FALSE(form->panels().panel[1].filter.ShowFiles);
    EXPECT_TRUE(viewRows().contains(QStringLiteral("Этажи")));
    // filter() matches part of a caption, so this holds whether the file would be listed as
    // "Смета" or as "Смета.txt". The sub-folder found just before shows that the list is not
    // simply empty.
    EXPECT_TRUE(viewRows().filter(QStringLiteral("Смета")).isEmpty()) << viewRows().join(u',').toStdString();
    // Files on again through the same chooser: the file shows.
    form->setDir1Path(garden);
    // The view window was put back on "Сад", so the project has to be opened again. Only File
    // differs from the first answer, so the file's return is due to the filter and not to another
    // folder.
    TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), true},
                                                                {QStringLiteral("Path"), house},
                                                                {QStringLiteral("CloseFold"), true},
                                                                {QStringLiteral("File"), true}});
    command("mnuViewFold");
    EXPECT_FALSE(viewRows().filter(QStringLiteral("Смета")).isEmpty()) << viewRows().join(u',').toStdString();
}

// Without a current project the chooser asks which tree first; a cancel ends it, the archive's
// tree starts the browser there.
TEST_F(MenuCommandsTest, OpenCompositeProjectWithoutACurrentProjectAsksWhichTreeFirst)
{
    const QString old = dir(QStringLiteral("Архив/Старый"));
    const QString other = dir(QStringLiteral("Проекты/Лес"));
    load();
    if (!BrowserBuiltIn())
        GTEST_SKIP() << "the folder browser is not configured";
    // The entry is emptied after load(), so the command meets an empty current project in a window
    // that is already running and showing a folder. That folder is remembered in before to prove
    // that a cancel moves nothing.
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("CurrentProject"), QString());
    const QString before = form->state().DirPath;
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectOption"), {{QStringLiteral("Cancel"), true}});
    command("mnuViewFold");
    // One box in all means that the cancel ended the command at the question about the tree. Had
    // it gone on, the folder browser would be here as a second box.
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(TestEnv::boxes().shown()[0].arguments.value(QStringLiteral("Prompt")).toString(),
              QStringLiteral("Где находится Составной проект:"));
    EXPECT_EQ(TestEnv::boxes().shown()[0].arguments.value(QStringLiteral("Options")).toStringList(),
              (QStringList{QStringLiteral("Внутри Проектного дерева"), QStringLiteral("В Архиве законченных проектов")}));
    EXPECT_EQ(form->state().DirPath, before);

    // OptionNumber counts from 1 in the order of the Options checked above: 1 is the project tree,
    // 2 the archive. Changing the order of the options therefore changes what this answer means.
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectOption"), {{QStringLiteral("Cancel"), false}, {QStringLiteral("OptionNumber"), 2}});
    // The chosen path is relative and begins with the tree's own name. "Архив\Старый" must end up
    // as the folder "Старый" inside m_archive, not as an "Архив" nested in the archive.
    TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), true},
                                                                {QStringLiteral("Path"), QStringLiteral("Архив\\Старый")},
                                                                {QStringLiteral("CloseFold"), true},
                                                                {QStringLiteral("File"), true}});
    command("mnuViewFold");
    // The browser over the archive's tree, from its own name on; no project to start at.
    const QVariantMap asked = TestEnv::shownDialog(QStringLiteral("frmBrowse"));
    EXPECT_TRUE(WinPath::samePath(asked.value(QStringLiteral("Root")).toString(), m_archive));
    EXPECT_EQ(asked.value(QStringLiteral("Path")).toString(), QString());
    EXPECT_TRUE(WinPath::samePath(form->state().DirPath, old));
}

// The project is chosen as its own relative, so the two ends of the relation are one folder. Both
// names then belong in the one set of links read for "Сад": "Я" and "Тоже я", each pointing to
// "Сад". Neither may overwrite the other.
TEST_F(MenuCommandsTest, ARelativeOfTheProjectItselfPutsBothLinksInItsOwnFile)
{
    const QString garden = dir(QStringLiteral("Проекты/Сад"));
    load();
    form->setDir1Path(garden);
    if (!BrowserBuiltIn())
        GTEST_SKIP() << "the folder browser is not configured";
    // The answers are queued in the order in which the windows come up: first the browser that
    // picks the relative, then the window that names the link in both directions.
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), true}, {QStringLiteral("Path"), garden}})
        .answerDialog(QStringLiteral("frmRelativeProp"), {{QStringLiteral("OKFlag"), true},
                                                         {QStringLiteral("txtName"), QStringLiteral("Я")},
                                                         {QStringLiteral("txtName2"), QStringLiteral("Тоже я")}});
    // chooseMenu() reports a problem as text, so the tests compare its result with an empty
    // string. QString's comparison treats null and empty as equal, so either one passes.
    EXPECT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Проекты"), QStringLiteral("Новый"),
                                                      QStringLiteral("Родственный проект")}),
              QString());
    EXPECT_EQ(RelFolders(m_projects).Relatives_Read(garden),
              (RelLinks{{QStringLiteral("Я"), QStringLiteral("Сад")}, {QStringLiteral("Тоже я"), QStringLiteral("Сад")}}));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

TEST_F(MenuCommandsTest, TheNewProjectChooserIsRefusedInsideAnArchive)
{
    const QString garden = dir(QStringLiteral("Проекты/Сад"));
    TestEnv::writeFile(QStringLiteral("упаковать/внутри.txt"), "x");
    QProcess zip;
    // zip runs inside the folder and is given a bare file name, so the entry is stored without the
    // folders above it. The archive itself is named by its full path, because it belongs in the
    // project and not in this folder.
    zip.setWorkingDirectory(TestEnv::home() + QStringLiteral("/упаковать"));
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), TestEnv::home() + QStringLiteral("/Проекты/Сад/архив.zip"),
                                      QStringLiteral("внутри.txt")});
    // waitForFinished() is also false when the program could not be started, so a system without
    // zip skips the test instead of failing it. A zip that ran but failed is caught by the exit
    // code.
    if (!zip.waitForFinished(30000) || zip.exitCode() != 0)
        GTEST_SKIP() << "no zip";
    load();
    form->setDir1Path(garden);
    openViewRow(QStringLiteral("архив"));
    // The double click may return before the archive is open. Choosing the menu items too early
    // would test them on an ordinary folder, where they are not refused.
    ASSERT_TRUE(UserInput::waitUntil([&] { return form->panels().GetArcFlag(1) != 0; }, 10000));
    // The chooser, a new work and a new package alike: nothing is asked, nothing opens.
    for (const char *item : {"Выбрать ...", "Рабочий каталог", "Пакет"}) {
        // The list of shown boxes grows over the whole test, so each item is compared with the
        // count taken just before it and not with zero.
        const size_t shown = TestEnv::boxes().shown().size();
        EXPECT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Проекты"), QStringLiteral("Новый"), QString::fromUtf8(item)}),
                  QString());
        EXPECT_EQ(TestEnv::boxes().shown().size(), shown) << item;
        EXPECT_TRUE(Pkg::PackageWindows::openWindows().isEmpty()) << item;
    }
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

TEST_F(MenuCommandsTest, ANewRemoteWorkIsRefusedWhileTheViewWindowShowsAWork)
{
    const QString garden = dir(QStringLiteral("Проекты/Сад"));
    WorkEntry w;
    w.Name = QStringLiteral("Поливка");
    w.Paths = {dir(QStringLiteral("Проекты/Сад/Вода"))};
    w.Template = QStringLiteral("*.*");
    // The work is stored before the window loads and goes to the project, so its row is there to
    // be double-clicked.
    Works::WorksAppend(garden, {w});
    load();
    form->setDir1Path(garden);
    openViewRow(QStringLiteral("Поливка"));
    // Par_dir becoming non-empty is the sign that the view window shows the work and no longer the
    // project. Without the wait the menu item could run while the project is still shown, which is
    // not the case under test.
    ASSERT_TRUE(UserInput::waitUntil([&] { return !form->state().Par_dir.isEmpty(); }, 5000));
    UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Проекты"), QStringLiteral("Новый"),
                                            QStringLiteral("Удалённый Рабочий каталог")});
    // shownDialog() gives an empty map when the window was not asked for, so this proves that the
    // command stopped before the FTP window.
    EXPECT_TRUE(TestEnv::shownDialog(QStringLiteral("frmFTPprop")).isEmpty());
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// "Удалённый Рабочий каталог": a name a work of the folder has is asked again in an input box
// (the FTP window is not shown again), a name no file may carry keeps its display name, and the
// new work's row is selected in the view window; an empty answer writes nothing.
TEST_F(MenuCommandsTest, ANewRemoteWorkAsksAgainForATakenNameAndIsSelectedInTheViewWindow)
{
    const QString garden = dir(QStringLiteral("Проекты/Сад"));
    const QByteArray old = "[InternetShortcut]\r\nURL=ftp://old.example/\r\n";
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/Сайт.url"), old);
    load();
    form->setDir1Path(garden);
    FtpWorkProps::Form typed = FtpWorkProps::Form::design();
    typed.name = QStringLiteral("Сайт");
    typed.server = QStringLiteral("ftp.example");
    typed.okFlag = true;
    // One run of the command with one answer for the FTP window and one for the name. That no
    // answer is left over proves that both were asked. The lambda reads typed by reference, so it
    // sends whatever the form holds when it is called.
    auto newWork = [&](const QString &answer) {
        // Clearing first means that shown() holds only the boxes of this run afterwards, so back()
        // below is the last question of the same run.
        TestEnv::boxes().clear();
        TestEnv::boxes().answerDialog(FtpWorkProps::kDialog, FtpWorkProps::toArguments(typed));
        TestEnv::boxes().answerInput(answer, QStringLiteral("уже существует"));
        EXPECT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Проекты"), QStringLiteral("Новый"),
                                                          QStringLiteral("Удалённый Рабочий каталог")}),
                  QString());
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
    };
    const QString folder = TestEnv::home() + QStringLiteral("/Проекты/Сад");
    const auto urls = [&] { return QDir(folder).entryList({QStringLiteral("*.url")}, QDir::Files, QDir::Name); };

    // "Сайт" is taken by the existing Сайт.url, so the name is asked again, and "Сайт?" is free.
    // The question mark may not stand in a file name, so the file is stored under
    // diskName("Сайт?") while the view window goes on showing "Сайт?".
    newWork(QStringLiteral("Сайт?"));
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    const auto &asked = TestEnv::boxes().shown().back();
    EXPECT_EQ(asked.kind, Boxes::ScriptedBoxes::Kind::Input);
    EXPECT_EQ(asked.prompt, QStringLiteral("Проект с именем Сайт уже существует! Введите другое имя:"));
    EXPECT_EQ(asked.title, QStringLiteral("Ввод имени проекта"));
    // The input box offers the taken name as its default, so the user can alter it instead of
    // typing it anew.
    EXPECT_EQ(asked.arguments.value(QStringLiteral("default")).toString(), QStringLiteral("Сайт"));
    const QString disk = FtpWorkProps::diskName(QStringLiteral("Сайт?"));
    // A guard for the checks below: if the disk name equalled the typed name, finding "Сайт?"
    // again would say nothing about a display name kept apart from the file name.
    ASSERT_NE(disk, QStringLiteral("Сайт?"));
    // entryList() sorts by name, so the expected order depends on the disk name sorting before
    // "Сайт". A change to the character that diskName() puts in could swap the two entries.
    EXPECT_EQ(urls(), (QStringList{disk + QStringLiteral(".url"), QStringLiteral("Сайт.url")}));
    // The older work must keep its bytes exactly. This would catch a command that asks for a new
    // name but still writes to the taken file.
    EXPECT_EQ(TestEnv::readFile(folder + QStringLiteral("/Сайт.url")), old);
    EXPECT_TRUE(TestEnv::readFile(folder + u'/' + disk + QStringLiteral(".url")).contains("ftp.example"));
    QString name, extension;
    qint32 kind = 0;
    // The lookup goes from the disk name back to the name shown to the user. It is the link that
    // lets a work have a caption its file cannot carry.
    ASSERT_TRUE(ShellNames::nnLookupInFolder(garden, disk, QStringLiteral("url"), name, extension, kind));
    EXPECT_EQ(name, QStringLiteral("Сайт?"));
    EXPECT_EQ(kind, 2);
    Forms::ListItem *selected = form->ListView1(1)->SelectedItem();
    // A fatal check, because the next lines read through the pointer and would crash if no row
    // were selected.
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->Text(), QStringLiteral("Сайт?"));
    EXPECT_TRUE(selected->Selected());

    newWork(QString());
    // Still the two files of the run before: the empty answer ended the command without adding a
    // third and without removing one.
    EXPECT_EQ(urls().size(), 2);
    // A name of characters no file name may hold writes nothing and asks nothing.
    typed.name = QStringLiteral("*/:");
    TestEnv::boxes().clear();
    // Only the FTP window gets an answer here. The single box counted below is that window, so no
    // further question followed it, and the number of files stays at 2.
    TestEnv::boxes().answerDialog(FtpWorkProps::kDialog, FtpWorkProps::toArguments(typed));
    EXPECT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Проекты"), QStringLiteral("Новый"),
                                                      QStringLiteral("Удалённый Рабочий каталог")}),
              QString());
    EXPECT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(urls().size(), 2);
}

TEST_F(MenuCommandsTest, TheArchiveItemOfTheProjectsMenuFollowsTheViewWindowsTree)
{
    dir(QStringLiteral("Проекты/Сад"));
    dir(QStringLiteral("Архив/Старый"));
    load();
    // Each call opens the menu anew, reads its captions and closes it again, so the result shows
    // the tree of that moment. The popups have to be closed or they would stand in the way of the
    // next press on the toolbar.
    auto projectsMenu = [&] {
        EXPECT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Проекты")}), QString());
        const QStringList items = UserInput::popupCaptions();
        UserInput::closePopups();
        return items;
    };
    UserInput::press(form->Toolbar1()->Buttons().Item(QStringLiteral("Archives"))->widget());
    ASSERT_TRUE(WinPath::samePath(form->state().DirRoot, m_archive));
    // The text after << is evaluated only when the check fails. In a passing run the menu is
    // opened once here; in a failing run it is opened a second time for the message.
    EXPECT_TRUE(projectsMenu().contains(QStringLiteral("Восстановить из Архива"))) << projectsMenu().join(u',').toStdString();
    UserInput::press(form->Toolbar1()->Buttons().Item(QStringLiteral("Projects"))->widget());
    ASSERT_TRUE(WinPath::samePath(form->state().DirRoot, m_projects));
    EXPECT_TRUE(projectsMenu().contains(QStringLiteral("Отправить в Архив"))) << projectsMenu().join(u',').toStdString();
}

TEST_F(MenuCommandsTest, RefreshListsEveryShownPanelAgain)
{
    const QString garden = dir(QStringLiteral("Проекты/Сад"));
    load();
    form->setDir1Path(garden);
    // These folders and the file are created after the project was listed, so the panels cannot
    // know of them yet. The check before the command confirms that the list did not change by
    // itself.
    dir(QStringLiteral("Проекты/Сад/Новая папка"));
    dir(QStringLiteral("Проекты/Сад/Cache"));
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/Cache/Программа.txt"), "x");
    EXPECT_FALSE(viewRows().contains(QStringLiteral("Новая папка")));
    command("mnuProjRefresh");
    EXPECT_TRUE(viewRows().contains(QStringLiteral("Новая папка")));
    // The cache panel had no folder to list when the project was opened. A count above 0 shows
    // that the command reaches panel 3 as well as the view window.
    EXPECT_GT(form->ListView1(3)->ListItems().Count(), 0);
}

// "Обновить" while the view window shows an FTP site connects anew and lists its folder again.
TEST_F(MenuCommandsTest, RefreshConnectsAnFtpSiteAnewAndListsItsFolderAgain)
{
    const QString root = TestEnv::makeDir(QStringLiteral("srv"));
    TestEnv::writeFile(QStringLiteral("srv/pub/план.txt"), "plan");
    FtpPeer peer;
    // The test needs a real FTP server, here one run by pyftpdlib on this machine. Without that
    // module it is skipped, since there is nothing to connect to.
    if (!peer.startPyftpdlib(root))
        GTEST_SKIP() << "pyftpdlib is not there";
    // The file is created empty only to give the work a path. WriteFtpWorkProps() then fills it
    // with the address, the port the server was given, and the user and password it accepts.
    const QString work = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("Проекты/сайт.url"), ""));
    FtpWork::WorkProps props;
    props.user = peer.user;
    props.password = peer.password;
    props.passiveMode = true;
    ASSERT_TRUE(FtpWork::WriteFtpWorkProps(work, QStringLiteral("ftp://127.0.0.1:%1/pub").arg(peer.port()), props));
    load();
    ASSERT_TRUE(FtpPanelSource::of(form->panels()).openWork(1, work));
    ASSERT_TRUE(form->panels().panel[1].ftpConnected);
    // The size is used as a truth value, where 0 means that the file is not listed. The file is
    // put on the server only after this, so it can appear only through a listing made later.
    EXPECT_FALSE(viewRows().filter(QStringLiteral("новый")).size());
    TestEnv::writeFile(QStringLiteral("srv/pub/новый.txt"), "new");
    command("mnuProjRefresh");
    EXPECT_TRUE(form->panels().panel[1].ftpConnected);
    EXPECT_EQ(viewRows().filter(QStringLiteral("новый")).size(), 1) << viewRows().join(u',').toStdString();
    // peer is a local and ends with this body, before the fixture's TearDown(). The session is
    // therefore closed here, while its server still exists.
    FtpPanelSource::of(form->panels()).DisConnect1(1);
}

TEST_F(MenuCommandsTest, TheServiceLaunchersStartTheirProgramsWithArgumentLists)
{
    load();
    // Without the programs in the program folder: nothing starts and nothing is said.
    command("mnuSrvSorvik");
    command("mnuSrvRecycle");
    // The runner notes every start, so an empty list proves that nothing was launched. The stubs
    // are written only after this check, and the same command then finds them without a reload.
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    program(QStringLiteral("Sorvik"));
    program(QStringLiteral("Recycle"));
    command("mnuSrvSorvik");
    // The folder as one argument whatever it holds.
    const QString odd = dir(QStringLiteral("Проекты/a \"b\" ; $(c)"));
    // The name holds quotes, a semicolon and a shell substitution. calls() joins a program and its
    // arguments with "|", so "Recycle|" followed by the unchanged folder means exactly one
    // argument, neither split nor expanded.
    form->setDir1Path(odd);
    command("mnuSrvRecycle");
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("Sorvik"), QStringLiteral("Recycle|") + odd}));
}

// Checks the choice alone, without a window. With panel 4 active its own path wins, then the first
// of its alternatives, then nothing: an empty path with "C:\Другая" and "C:\Третья" gives
// "C:\Другая". With panel 1, 2 or 3 active the view window's folder is taken, even when panel 4
// has a path.
TEST_F(MenuCommandsTest, RecycleTakesTheRightPanelsFolderOnlyWhileItIsActive)
{
    struct Case {
        int active;
        QString path4;
        QStringList alt4;
        QString want;
    };
    const Case cases[] = {
        {4, QStringLiteral("C:\\Правая"), {QStringLiteral("C:\\Другая")}, QStringLiteral("C:\\Правая")},
        {4, QString(), {QStringLiteral("C:\\Другая"), QStringLiteral("C:\\Третья")}, QStringLiteral("C:\\Другая")},
        {4, QString(), {}, QString()},
        {1, QStringLiteral("C:\\Правая"), {}, QStringLiteral("C:\\Вид")},
        {2, QStringLiteral("C:\\Правая"), {}, QStringLiteral("C:\\Вид")},
        {3, QStringLiteral("C:\\Правая"), {}, QStringLiteral("C:\\Вид")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ServiceLaunchers::RecycleFolder(c.active, QStringLiteral("C:\\Вид"), c.path4, c.alt4), c.want) << c.active;
}

TEST_F(MenuCommandsTest, RunSplitsTheTypedLineAndPassesNothingThroughAShell)
{
    load();
    m_runner->onPath << QStringLiteral("gedit");
    TestEnv::boxes().answerInput(QStringLiteral("gedit \"мой файл.txt\" ;rm -rf ~"), QStringLiteral("Введите строку"));
    command("mnuSrvRun");
    // The quotes group "мой файл.txt" into one argument and are dropped; elsewhere blanks
    // separate. The semicolon and the tilde reach gedit as plain text, ";rm" and "~", where a
    // shell would have started a second command and put in the home folder.
    EXPECT_EQ(calls(), QStringList{QStringLiteral("gedit|мой файл.txt|;rm|-rf|~")});
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(TestEnv::boxes().shown()[0].title, QStringLiteral("Запуск программы"));
    // Cancelled: nothing; a program that is not there: said so.
    TestEnv::boxes().answerInput(QString());
    command("mnuSrvRun");
    TestEnv::boxes().answerInput(QStringLiteral("нет-такой-программы -x"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Программа не найдена"));
    command("mnuSrvRun");
    // Still the one start of gedit from above: neither the cancelled box nor the unknown program
    // added a call.
    EXPECT_EQ(calls().size(), 1);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

TEST_F(MenuCommandsTest, ProjectCommentAndOrganisationsOpenTheirWindows)
{
    const QString garden = dir(QStringLiteral("Проекты/Сад"));
    load();
    form->setDir1Path(garden);
    TestEnv::boxes().answerDialog(QStringLiteral("frmAboutPrj"), {});
    command("mnuSrvDirinfo");
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    const auto &shown = TestEnv::boxes().shown().back();
    EXPECT_EQ(shown.prompt, QStringLiteral("frmAboutPrj"));
    // The window is given the path of the comment file itself, "dirinfo" inside the project's
    // folder, and not the folder.
    EXPECT_EQ(shown.arguments.value(QStringLiteral("fPath")).toString(), garden + QStringLiteral("\\dirinfo"));
    EXPECT_EQ(shown.arguments.value(QStringLiteral("typeObject")).toInt(), 0);
}

// In the real "О проекте" Tab leaves the comments for the buttons: no tab is typed into them.
TEST_F(MenuCommandsTest, TabInTheProjectsCommentsMovesTheFocus)
{
    const QString garden = dir(QStringLiteral("Проекты/Сад"));
    load();
    form->setDir1Path(garden);
    const TestEnv::RealWindow about(QStringLiteral("frmAboutPrj"), [](QWidget &w) {
        auto *text = w.findChild<QPlainTextEdit *>();
        ASSERT_TRUE(text);
        text->setFocus();
        // Keys go to whatever has the focus, so typing waits until the text field really has it. A
        // failed assertion leaves only this callback, not the test around it.
        ASSERT_TRUE(UserInput::waitUntil([text] { return text->hasFocus(); }));
        UserInput::type(QStringLiteral("Сад"));
        UserInput::key(Qt::Key_Tab);
        EXPECT_FALSE(text->hasFocus());
        EXPECT_EQ(text->toPlainText(), QStringLiteral("Сад"));
        // The window's OK button is found by its caption. Pressing it ends the window, so that
        // chooseMenu() below can return, and stores the text.
        for (QPushButton *b : w.findChildren<QPushButton *>())
            if (b->text() == QLatin1String("OK"))
                UserInput::press(b);
    });
    ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Сервис"), QStringLiteral("О Проекте")}), QString());
    // The checks on the focus and the text sit in the callback. Without this count the test could
    // pass although the window never came up and none of them ran.
    EXPECT_EQ(about.shown(), 1);
    // The file is written in the ANSI code page with a line end added, so "Сад" is stored as the
    // bytes of "Сад\r\n". A tab typed into the field would show up here too.
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(garden + QStringLiteral("\\dirinfo"))), CodePage::toAnsi(QStringLiteral("Сад\r\n")));
}

// "Люди" opens the address book on the view window's project, with the archive flag of its tree,
// whatever the panels list.
TEST_F(MenuCommandsTest, ThePersonsWindowOpensOnTheViewWindowsProject)
{
    const QString garden = dir(QStringLiteral("Проекты/Сад"));
    const QString old = dir(QStringLiteral("Архив/Старый"));
    const QString other = dir(QStringLiteral("Проекты/Лес"));
    load();
    struct Case {
        QString root;
        QString folder;
        bool inArchive;
    };
    const Case cases[] = {
        {m_projects, garden, false},
        {m_archive, old, true},
        {m_projects, m_projects, false},
    };
    // The view window lists no persons or organisations of its own.
    form->panels().panel[1].filter.ShowUsers = form->panels().panel[1].filter.ShowOrgs = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        // The root is set before the folder, so that each folder is shown under its own tree. The
        // archive flag expected below follows that root: true for "Архив", false for the projects.
        form->setDir1Root(c.root);
        form->setDir1Path(c.folder);
        // The right panel listed after it on a project of its own.
        form->panels().Navigate(other, QStringLiteral("*.*"), 4, 0, {}, std::nullopt);
        // The expected key is worked out from the view window's folder while the right panel
        // stands on "Лес". A command that took the project from the right panel would pass on
        // another key.
        const QString key = form->panels().GetrProject(c.folder);
        TestEnv::boxes().answerDialog(QStringLiteral("frmMain"), {});
        UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Сервис"), QStringLiteral("Адресная книга"), QStringLiteral("Люди")});
        const QVariantMap shown = TestEnv::shownDialog(QStringLiteral("frmMain"));
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.value(QStringLiteral("rProject")).toString(), key);
        EXPECT_EQ(shown.value(QStringLiteral("InsArcPrj")).toBool(), c.inArchive);
        // The projects root is left out because it is not itself a project. For the two real
        // projects an empty key would let the comparison above pass without proving anything.
        if (c.folder != m_projects)
            EXPECT_FALSE(key.isEmpty());
    }
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

// "Новый Пакет" is the start-up's named window "frmPackage" on the view window's folder: an answer
// scripted there opens no window and writes no package.
TEST_F(MenuCommandsTest, NewPackageAsksForThePackageWindowOnTheViewWindowsFolder)
{
    const QString garden = dir(QStringLiteral("Проекты/Сад"));
    load(QStringLiteral("CurrentProject=") + garden + QStringLiteral("\r\n"));
    form->setDir1Path(garden);
    TestEnv::boxes().answerDialog(QStringLiteral("frmPackage"), {});
    command("mnuProjNewPackage");
    EXPECT_EQ(TestEnv::shownDialog(QStringLiteral("frmPackage")).value(QStringLiteral("folder")).toString(), garden);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    // Hidden files are included in the search, so a package file written with the hidden attribute
    // would be found as well.
    EXPECT_TRUE(QDir(WinPath::toNative(garden)).entryList({QStringLiteral("package*.dat")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(MenuCommandsTest, HelpWithoutItsPagesSaysSoAndWithThemOpensEachItemsPage)
{
    load();
    for (const char *item : {"mnuHelpTopics", "mnuHelpShortcut"}) {
        TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Файл справки не найден!"));
        command(item);
    }
    EXPECT_EQ(TestEnv::boxes().shown().size(), 2u);
    EXPECT_TRUE(calls().isEmpty());
    // The pages in the data folder beside the program folder "app", shown by the desktop's browser
    // of the settings.
    form->state().webViewFlag = 1;
    // The pages are created only after both items have reported them missing, so the help file
    // must be looked up at each command and not once at start. The topics item opens Intro_1.htm,
    // the shortcut item Keyboard.htm.
    const QString intro = TestEnv::writeFile(QStringLiteral("share/tovrel/help/Tovrel/Intro_1.htm"), "<title>1</title>");
    const QString keys = TestEnv::writeFile(QStringLiteral("share/tovrel/help/Tovrel/Keyboard.htm"), "<title>2</title>");
    command("mnuHelpTopics");
    command("mnuHelpShortcut");
    EXPECT_EQ(calls(), QStringList({QStringLiteral("xdg-open|") + intro, QStringLiteral("xdg-open|") + keys}));
}

TEST_F(MenuCommandsTest, TheLetterToTheMakerOpensTheComposerOnItsAddress)
{
    load();
    form->setDir1Path(dir(QStringLiteral("Другое")));
    TestEnv::boxes().answerDialog(QStringLiteral("NewLetter2"), {});
    command("mnuHelpLetter");
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    const auto &a = TestEnv::boxes().shown().back().arguments;
    EXPECT_EQ(TestEnv::boxes().shown().back().prompt, QStringLiteral("NewLetter2"));
    EXPECT_EQ(a.value(QStringLiteral("txtTO")).toString(), ServiceLaunchers::AuthorAddress());
    EXPECT_EQ(a.value(QStringLiteral("txtSubject")).toString(), QStringLiteral("Tovrel"));
    EXPECT_EQ(a.value(QStringLiteral("prjFiltr")).toInt(), 2);
    // The view window outside both roots: no project.
    EXPECT_EQ(a.value(QStringLiteral("Project")).toString(), QString());
}

// "Посетить страницу автора": the maker's page (here a page of a loopback server, by the setting)
// in the shell's own browser although the settings choose the desktop's; the command panel
// cleared, the progress bar shown, the view window's page buttons let go.
TEST_F(MenuCommandsTest, TheMakersPageOpensInTheShellsOwnBrowser)
{
    TestEnv::writeFile(QStringLiteral("site/index.html"),
                       "<html><head><meta charset=\"utf-8\"><title>Страница автора</title></head><body>Tovrel</body></html>");
    const int port = Peers::freePort();
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(Peers::python(), {QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port), QStringLiteral("--bind"),
                                   QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), TestEnv::makeDir(QStringLiteral("site"))});
    // Waits up to 30 seconds, long enough for the server and the browser to start. qWait() keeps
    // handling events, without which the page could not load. The condition is asked once more at
    // the end, so success at the very limit still counts.
    auto waitUntil = [](const std::function<bool()> &done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 30000)
            QTest::qWait(20);
        return done();
    };
    // A started process does not listen at once, so connections are tried until one succeeds. Each
    // try uses a new socket and waits at most 200 ms. Opening the page sooner could give an error
    // page instead of the title awaited below.
    ASSERT_TRUE(waitUntil([port] {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        return s.waitForConnected(200);
    }));
    const QString page = QStringLiteral("http://127.0.0.1:%1/index.html").arg(port);
    load(QStringLiteral("[Service]\r\nHomePage=") + page + QStringLiteral("\r\n"));
    form->state().webViewFlag = 1;
    // The panel text, the progress bar and the two buttons are set to the opposite of what the
    // command must leave, so that each check afterwards shows a real change.
    form->StatusBar1()->Panels().Item(QStringLiteral("Command"))->setText(QStringLiteral("команда"));
    form->ProgressBar1()->setVisible(false);
    for (const char *key : {"HTML_PRJ", "Path1Visible"})
        form->Toolbar1()->Buttons().Item(QLatin1String(key))->setValue(Forms::Button::tbrPressed);

    command("mnuHelpHomepage");
    EXPECT_EQ(form->StatusBar1()->Panels().Item(QStringLiteral("Command"))->Text(), QString());
    // isVisibleTo() asks whether the bar would be visible if the form were, so the check does not
    // depend on the form itself being on the screen.
    EXPECT_TRUE(form->ProgressBar1()->isVisibleTo(form.get()));
    for (const char *key : {"HTML_PRJ", "Path1Visible"})
        EXPECT_EQ(form->Toolbar1()->Buttons().Item(QLatin1String(key))->Value(), Forms::Button::tbrUnpressed) << key;
    // webViewFlag 1 sends the help pages to xdg-open. No call here shows that this command goes
    // past that setting.
    EXPECT_TRUE(calls().isEmpty()) << calls().join(u' ').toStdString();
    ASSERT_EQ(Web::frmWebBrowser::windows().size(), 1);
    Web::frmWebBrowser *w = Web::frmWebBrowser::windows().at(0);
    EXPECT_EQ(w, Web::frmWebBrowser::defaultWindow());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->requestedAddress(), page);
    ASSERT_TRUE(Web::frmWebBrowser::engineError().isEmpty()) << Web::frmWebBrowser::engineError().toStdString();
    // The title comes from the page's own markup, so it proves that the page was fetched and read,
    // and not merely that its address was requested.
    EXPECT_TRUE(waitUntil([w] { return w->windowTitle() == QStringLiteral("Страница автора"); })) << w->windowTitle().toStdString();
    // Again: the same window, sent to the page once more.
    command("mnuHelpHomepage");
    EXPECT_EQ(Web::frmWebBrowser::windows().size(), 1);
    // The list of windows belongs to the class and not to the form. A window left open would be
    // counted by the next test that expects a certain number of them.
    qDeleteAll(Web::frmWebBrowser::windows());
    server.kill();
    // Waits for the killed server to end, so that the QProcess is not destroyed while its program
    // is still running.
    server.waitForFinished(5000);
}

TEST_F(MenuCommandsTest, TheAboutWindowOpensThroughItsMenuItemAndItsLinksOpenTheirAddresses)
{
    load();
    TestEnv::boxes().answerDialog(QStringLiteral("frmAbout"), {});
    command("mnuHelpAbout");
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(TestEnv::boxes().shown().back().prompt, QStringLiteral("frmAbout"));

    // The menu item above was answered by script, so no real window came up. The links need real
    // labels, and therefore the window is built and loaded directly here.
    frmAbout about(form.get());
    about.runLoad();
    about.show();
    auto *link = about.Controls<Forms::Label>(QStringLiteral("lblRecl"));
    ASSERT_TRUE(link);
    ASSERT_TRUE(about.Controls<Forms::Label>(QStringLiteral("Label2")));
    // The address is copied from the label's caption before the click, because the click unloads
    // the window. The label's text is thus also the address that must be opened.
    const QString address = link->Caption();
    form->state().webViewFlag = 1;  // the desktop's browser of the settings is not asked
    // Windows are counted as a difference, so the check does not rely on none being open before.
    // The new one is then expected at the end of the list.
    const int before = int(Web::frmWebBrowser::windows().size());
    UserInput::click(link, link->rect().center());
    EXPECT_FALSE(about.Loaded());
    EXPECT_EQ(calls(), QStringList());
    ASSERT_EQ(int(Web::frmWebBrowser::windows().size()), before + 1);
    EXPECT_EQ(Web::frmWebBrowser::windows().last()->requestedAddress(), address);
    qDeleteAll(Web::frmWebBrowser::windows());
}

TEST_F(MenuCommandsTest, GetKeyValueReadsStringsAndNumbersAndNothingElse)
{
    const QString key = QStringLiteral("SOFTWARE\\Проба");
    Registry::setString(Registry::HKEY_LOCAL_MACHINE, key, QStringLiteral("Text"), QStringLiteral("значение"));
    Registry::setString(Registry::HKEY_LOCAL_MACHINE, key, QStringLiteral("Expand"), QStringLiteral("%HOME%"), Registry::REG_EXPAND_SZ);
    // The largest 32-bit value. It must come back as "4294967295"; read as a signed number it
    // would turn into "-1".
    Registry::setDword(Registry::HKEY_LOCAL_MACHINE, key, QStringLiteral("Number"), 4294967295u);
    struct Case {
        const char *name;
        bool found;
        QString value;
    };
    for (const Case &c : {Case{"Text", true, QStringLiteral("значение")}, Case{"Expand", true, QStringLiteral("%HOME%")},
                          Case{"Number", true, QStringLiteral("4294967295")}, Case{"Missing", false, QString()}}) {
        // The variable starts with an old text, so the missing value shows that a failed read
        // empties it and does not leave what was there before. The expandable string comes back as
        // stored, "%HOME%", without the variable being replaced.
        QString value = QStringLiteral("прежнее");
        EXPECT_EQ(ServiceLaunchers::GetKeyValue(Registry::HKEY_LOCAL_MACHINE, key, QLatin1String(c.name), value), c.found) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    QString value;
    EXPECT_FALSE(ServiceLaunchers::GetKeyValue(Registry::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Нет"), QStringLiteral("Text"), value));
}

// The system information tries the registry's program, then MSINFO32.EXE of the shared tools'
// folder, then the system monitor of the settings; with none of them it says so.
TEST_F(MenuCommandsTest, SystemInformationTriesEachRegistryValueThenTheSystemMonitor)
{
    load();
    const QString msinfo = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
    const QString shared = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
    const QString tools = dir(QStringLiteral("tools"));
    QFile::setPermissions(TestEnv::writeFile(QStringLiteral("tools/MSINFO32.EXE"), "#!/bin/sh\n"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_runner->onPath << QStringLiteral("sysinfo-tool");
    Registry::setString(Registry::HKEY_LOCAL_MACHINE, msinfo, QStringLiteral("PATH"), QStringLiteral("sysinfo-tool /report"));
    Registry::setString(Registry::HKEY_LOCAL_MACHINE, shared, QStringLiteral("MSINFO"), tools);
    // Both registry values are valid at this point and the first must win. Its text is a command
    // line, so "sysinfo-tool /report" is started as the program with the one argument "/report".
    StartSysInfo();
    // The first value names no program: the second is tried.
    Registry::setString(Registry::HKEY_LOCAL_MACHINE, msinfo, QStringLiteral("PATH"), QStringLiteral("нет-такой"));
    StartSysInfo();
    // Neither: the system monitor of the settings.
    Registry::deleteValue(Registry::HKEY_LOCAL_MACHINE, shared, QStringLiteral("MSINFO"));
    m_runner->onPath << QStringLiteral("gnome-system-monitor");
    // The first value still names a program that does not exist and the second has been deleted,
    // so only the system monitor is left.
    StartSysInfo();
    // One call for each of the three runs, in order. A run that started its program and then went
    // on to the next choice as well would make the list longer.
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("sysinfo-tool|/report"), QStringLiteral("MSINFO32.EXE"),
                                    QStringLiteral("gnome-system-monitor")}));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    // No system monitor either.
    m_runner->failing << QStringLiteral("gnome-system-monitor");
    // The monitor is still on the path but is now made to fail when started. The message must
    // therefore also come when a program is found and does not start.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("System Information Is Unavailable At This Time"));
    StartSysInfo();
    EXPECT_EQ(TestEnv::boxes().shown().size(), 1u);
}

} // namespace

namespace {

// The keys of the menus' items reach their commands in the running window.
TEST_F(MenuCommandsTest, TheItemsKeysRunTheirCommands)
{
    load();
    QApplication::setActiveWindow(form.get());
    // Menu keys work only in the active window. The events are handled before the first key, so
    // that the activation has taken effect by then.
    form->activateWindow();
    QApplication::processEvents();
    struct Case {
        const char *item;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"mnuHelpTopics", Qt::Key_F1, Qt::NoModifier},
        {"mnuViewFold", Qt::Key_F6, Qt::ControlModifier},
        {"mnuSrvSubprj", Qt::Key_P, Qt::ControlModifier},
        {"mnuSrvDirinfo", Qt::Key_F1, Qt::ShiftModifier},
    };
    QHash<QString, int> ran;
    for (const Case &c : cases) {
        const QString name = QLatin1String(c.item);
        // insert() would quietly add a name that is not there. This check makes sure that a real
        // command is being replaced, so a renamed menu item fails here with its name.
        ASSERT_TRUE(form->panels().MenuCommands.contains(name)) << c.item;
        // The stubs count instead of opening help, browser or comment windows, and all of them are
        // in place before the first key. name is captured by value because it ends with each turn
        // of the loop, ran by reference so that the counts are seen below.
        form->panels().MenuCommands.insert(name, [&ran, name] { ++ran[name]; });
    }
    for (const Case &c : cases) {
        QTest::keyClick(form.get(), c.key, c.modifiers);
        QApplication::processEvents();
        // Exactly one run is wanted: 0 means that the key did not reach its item, which value()
        // also gives for a name never counted, and 2 that it was handled twice.
        EXPECT_EQ(ran.value(QLatin1String(c.item)), 1) << c.item;
    }
}

} // namespace
