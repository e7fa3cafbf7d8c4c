// The application cache window as the shell opens it (Alt+C) and a user works it: its menus,
// toolbar buttons, rows and keys, against a Start Menu and its all-users twin on disk.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/Trash.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Process/Process.h"
#include "Platform/Settings/Registry.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/newproject/windows/frmCache.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/newproject/tests/ShellWithProject.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QTextBrowser>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenuBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

using NewProject::frmCache;

namespace {

const QString kShellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

QStringList rows(QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0);
    return out;
}

QStringList selected(QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected())
            out << list->topLevelItem(i)->text(0);
    return out;
}

// The row of that text, the n-th one when several carry it.
QModelIndex row(QTreeWidget *list, const QString &text, int n = 0)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == text && n-- == 0)
            return list->model()->index(i, 0);
    return {};
}

// The keys of the view buttons that are down, and the view items that carry a check mark.
QString downViews(frmCache &w)
{
    QStringList out;
    for (const char *key : {"App", "Start", "Desktop", "QuickLaunch"})
        if (w.Toolbar1()->Buttons().Item(QLatin1String(key))->Value() == Forms::Button::tbrPressed)
            out << QLatin1String(key);
    for (const char *item : {"mnuViewAppAll", "mnuViewAppStart", "mnuViewAppDesktop", "mnuViewAppQuickLaunch"})
        if (auto *a = w.findChild<QAction *>(QLatin1String(item)); a && a->isChecked())
            out << QLatin1String(item);
    return out.join(QLatin1Char(' '));
}

QString frameTitle(frmCache &w)
{
    return w.findChild<QGroupBox *>(QStringLiteral("Frame2"))->title();
}

void pressButton(Forms::Toolbar *bar, const char *key)
{
    UserInput::press(bar->Buttons().Item(QLatin1String(key))->widget());
}

class CacheInShell : public ShellWithProject {
protected:
    void SetUp() override
    {
        ShellWithProject::SetUp();
        own = TestEnv::makeDir(QStringLiteral("menu/own"));
        twin = TestEnv::makeDir(QStringLiteral("menu/common"));
        for (const char *f : {"menu/own/Калькулятор.lnk", "menu/own/заметки.txt", "menu/own/Игры/сапёр.lnk",
                              "menu/common/Калькулятор.lnk", "menu/common/Общий.lnk", "menu/common/Игры/пасьянс.lnk",
                              "menu/common/Служебные/часы.lnk"})
            TestEnv::writeFile(QString::fromUtf8(f), QByteArray("link ") + f);
        Registry::setString(Registry::HKEY_CURRENT_USER, kShellFolders, QStringLiteral("Start Menu"), WinPath::fromNative(own));
        Registry::setString(Registry::HKEY_LOCAL_MACHINE, kShellFolders, QStringLiteral("Common Start Menu"),
                            WinPath::fromNative(twin));
        cache = WinPath::toNative(m_home + QStringLiteral("\\Cache"));
        // Web pages, the help among them, go to the desktop's browser.
        form = ShellWithProject::load(QStringLiteral("[Web]\r\nbrowser=1\r\n"));
    }
    void TearDown() override
    {
        form.reset();
        ShellWithProject::TearDown();
    }
    // Alt+C in the view window, as the user opens the cache window.
    void openCache()
    {
        form->activateWindow();
        EXPECT_TRUE(UserInput::waitUntil([this] { return form->isActiveWindow(); }));
        form->ListView1(1)->setFocus();
        UserInput::key(Qt::Key_C, Qt::AltModifier);
    }
    QString own, twin, cache;
    std::unique_ptr<Form1> form;
};

} // namespace

TEST_F(CacheInShell, EachShowingMakesTheHiddenCacheAndShowsTheStartMenuWithItsButtonDown)
{
    ASSERT_FALSE(QFileInfo::exists(cache));
    int showing = 0;
    const QString quickLaunch = Registry::readString(Registry::HKEY_CURRENT_USER, kShellFolders, QStringLiteral("AppData")) +
                                QStringLiteral("\\Microsoft\\Internet Explorer\\Quick Launch");
    Registry::setString(Registry::HKEY_CURRENT_USER, kShellFolders, QStringLiteral("Desktop"), m_home + QStringLiteral("\\нет"));
    // The Quick Launch folder a new profile gets is gone.
    QDir(WinPath::toNative(quickLaunch)).removeRecursively();
    TestEnv::RealWindow real(QStringLiteral("frmCache"), [&](QWidget &top) {
        auto &w = dynamic_cast<frmCache &>(top);
        ++showing;
        EXPECT_TRUE(QFileInfo(cache).isDir());
        EXPECT_TRUE(Files::nativeAttributes(cache) & Files::vbHidden);
        // The folder of both sides once, the files of both side by side, grouped by extension.
        EXPECT_EQ(frameTitle(w), QStringLiteral("Меню Пуск"));
        const QStringList startMenu{"Игры", "Служебные", "Калькулятор", "Калькулятор", "Общий", "заметки"};
        EXPECT_EQ(rows(w.ListView2()), startMenu);
        EXPECT_EQ(downViews(w), QStringLiteral("Start mnuViewAppStart"));
        EXPECT_EQ(w.statusText(), QStringLiteral("Всего: 0 Выделено: 0 Всего: 6 Выделено: 0"));
        if (showing == 1) {
            // No Quick Launch folder: said on three lines; the list and its view stay.
            TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("не найдена!"));
            EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {"Приложения", "Быстрый Запуск"}), QString());
            ASSERT_FALSE(TestEnv::boxes().shown().empty());
            EXPECT_EQ(TestEnv::boxes().shown().back().prompt,
                      QStringLiteral("Папка \r\n") + quickLaunch + QStringLiteral("\r\nне найдена!"));
            // A Desktop button pressed for a missing folder does not stay down.
            TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("не найдена!"));
            pressButton(w.Toolbar1(), "Desktop");
            EXPECT_EQ(downViews(w), QStringLiteral("Start mnuViewAppStart"));
            EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
            // The shell's browser is a current one: the Quick Launch button is there.
            EXPECT_FALSE(form->isIE3);
            EXPECT_TRUE(w.Toolbar1()->Buttons().Item(QStringLiteral("QuickLaunch"))->Visible());
            EXPECT_EQ(rows(w.ListView2()), startMenu);
            EXPECT_EQ(downViews(w), QStringLiteral("Start mnuViewAppStart"));
            // The shell's own list: made when missing, its button down and its item checked.
            pressButton(w.Toolbar1(), "App");
            EXPECT_EQ(frameTitle(w), QStringLiteral("Приложения"));
            EXPECT_EQ(downViews(w), QStringLiteral("App mnuViewAppAll"));
            EXPECT_TRUE(QFileInfo(WinPath::toNative(form->state().AppList)).isDir());
            EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {"Приложения", "Меню Пуск"}), QString());
            EXPECT_EQ(downViews(w), QStringLiteral("Start mnuViewAppStart"));
            EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {"Приложения", "Общий список Приложений"}), QString());
        }
        EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {"Закрыть"}), QString());
    });
    openCache();
    // Shown again after the shell's list was left on: the Start Menu once more.
    openCache();
    EXPECT_EQ(real.shown(), 2);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

TEST_F(CacheInShell, AShortcutJustAddedOrRenamedStaysSelectedSoTheNextRenameActsOnIt)
{
    const QString program = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("Tools/calc.exe"), "MZ"));
    TestEnv::RealWindow real(QStringLiteral("frmCache"), [&](QWidget &top) {
        auto &w = dynamic_cast<frmCache &>(top);
        Boxes::FileDialogAnswer picked;
        picked.cancelled = false;
        picked.fileName = program;
        TestEnv::boxes().answerFile(picked);
        pressButton(w.Toolbar2(), "Other");
        EXPECT_TRUE(QFileInfo::exists(cache + QStringLiteral("/calc.lnk")));
        EXPECT_EQ(selected(w.ListView1()), QStringList{"calc"});
        EXPECT_EQ(w.statusText(), QStringLiteral("Всего: 1 Выделено: 1 Всего: 6 Выделено: 0"));
        // The main window's cache panel shows it while the window is still open.
        EXPECT_NE(form->ListView1(3)->FindItem(QStringLiteral("calc")), nullptr);

        // Shift+F6 renames the shortcut just made, then again the one just renamed.
        TestEnv::boxes().answerInput(QStringLiteral("Счёт: 1"), QStringLiteral("Введите новое имя ярлыка"));
        UserInput::key(Qt::Key_F6, Qt::ShiftModifier);
        EXPECT_EQ(QDir(cache).entryList(QDir::Files | QDir::Hidden), (QStringList{"Newname.dat", "Счёт  1.lnk"}));
        EXPECT_EQ(selected(w.ListView1()), QStringList{"Счёт: 1"});
        TestEnv::boxes().answerInput(QStringLiteral("Итог"));
        UserInput::key(Qt::Key_F6, Qt::ShiftModifier);
        EXPECT_EQ(QDir(cache).entryList(QDir::Files), (QStringList{"Итог.lnk"}));
        EXPECT_EQ(rows(w.ListView1()), QStringList{"Итог"});
        EXPECT_EQ(selected(w.ListView1()), QStringList{"Итог"});
        EXPECT_NE(form->ListView1(3)->FindItem(QStringLiteral("Итог")), nullptr);

        // In the application list a new folder is selected, and renamed where it is.
        UserInput::clickRow(w.ListView2(), row(w.ListView2(), QStringLiteral("заметки")));
        TestEnv::boxes().answerInput(QStringLiteral("Офис: 2"), QStringLiteral("Введите имя новой папки"));
        EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {"Приложения", "Создать папку"}), QString());
        EXPECT_TRUE(QFileInfo(own + QStringLiteral("/Офис  2")).isDir());
        EXPECT_EQ(selected(w.ListView2()), QStringList{"Офис: 2"});
        TestEnv::boxes().answerInput(QStringLiteral("Офис"));
        UserInput::key(Qt::Key_F6, Qt::ShiftModifier);
        EXPECT_TRUE(QFileInfo(own + QStringLiteral("/Офис")).isDir());
        EXPECT_FALSE(QFileInfo::exists(own + QStringLiteral("/Офис  2")));
        EXPECT_EQ(selected(w.ListView2()), QStringList{"Офис"});
        EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {"Закрыть"}), QString());
    });
    openCache();
    EXPECT_EQ(real.shown(), 1);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

TEST_F(CacheInShell, KeysCopyDeleteForGoodWalkTheFoldersAndOpenTheHelp)
{
    TestEnv::writeFile(QStringLiteral("share/tovrel/help/Tovrel/Cache.htm"), "<title>Кэш</title>");
    auto recorder = std::make_unique<Proc::RecordingRunner>();
    auto previous = Proc::setRunner(std::move(recorder));
    TestEnv::RealWindow real(QStringLiteral("frmCache"), [&](QWidget &top) {
        auto &w = dynamic_cast<frmCache &>(top);
        QTreeWidget *apps = w.ListView2();
        // A folder and two shortcuts selected: F5 copies the shortcuts, the twin's from its side.
        UserInput::clickRow(apps, row(apps, QStringLiteral("Игры")));
        UserInput::clickRow(apps, row(apps, QStringLiteral("Калькулятор"), 1), Qt::ControlModifier);
        UserInput::clickRow(apps, row(apps, QStringLiteral("Общий")), Qt::ControlModifier);
        UserInput::key(Qt::Key_F5);
        EXPECT_EQ(QDir(cache).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                  (QStringList{"Калькулятор.lnk", "Общий.lnk"}));
        EXPECT_EQ(TestEnv::readFile(cache + QStringLiteral("/Калькулятор.lnk")), QByteArray("link menu/common/Калькулятор.lnk"));
        EXPECT_EQ(rows(w.ListView1()), (QStringList{"Калькулятор", "Общий"}));
        EXPECT_EQ(w.statusText(), QStringLiteral("Всего: 2 Выделено: 0 Всего: 6 Выделено: 0"));

        // Delete in the cache list asks nothing and removes the file for good, with the
        // hourglass meanwhile.
        UserInput::clickRow(w.ListView1(), row(w.ListView1(), QStringLiteral("Общий")));
        struct Pointer : QObject {
            QWidget *window = nullptr;
            bool hourglass = false;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (o == window && e->type() == QEvent::CursorChange)
                    hourglass |= window->cursor().shape() == Qt::WaitCursor;
                return false;
            }
        } pointer;
        pointer.window = &top;
        top.installEventFilter(&pointer);
        UserInput::key(Qt::Key_Delete);
        top.removeEventFilter(&pointer);
        EXPECT_TRUE(pointer.hourglass);
        EXPECT_NE(top.cursor().shape(), Qt::WaitCursor);
        EXPECT_EQ(QDir(cache).entryList(QDir::Files), QStringList{"Калькулятор.lnk"});
        EXPECT_FALSE(QFileInfo::exists(Trash::homeTrash() + QStringLiteral("/files/Общий.lnk")));
        EXPECT_EQ(rows(w.ListView1()), QStringList{"Калькулятор"});
        // F5 in the cache list (">") copies the selected rows to the application list and leaves
        // them deselected.
        UserInput::clickRow(w.ListView1(), row(w.ListView1(), QStringLiteral("Калькулятор")));
        ASSERT_EQ(selected(w.ListView1()), QStringList{"Калькулятор"});
        TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("Заменить"));
        UserInput::key(Qt::Key_F5);
        EXPECT_TRUE(selected(w.ListView1()).isEmpty());

        // Enter goes down with the twin and selects ".."; Home selects it again; ".." comes back
        // and selects the folder left.
        UserInput::clickRow(apps, row(apps, QStringLiteral("Игры")));
        UserInput::key(Qt::Key_Return);
        EXPECT_EQ(rows(apps), (QStringList{".", "..", "пасьянс", "сапёр"}));
        EXPECT_EQ(selected(apps), QStringList{".."});
        UserInput::clickRow(apps, row(apps, QStringLiteral("сапёр")));
        UserInput::key(Qt::Key_Home);
        EXPECT_EQ(selected(apps), QStringList{".."});
        UserInput::key(Qt::Key_Return);
        EXPECT_EQ(rows(apps).size(), 6);
        EXPECT_EQ(selected(apps), QStringList{"Игры"});
        // A folder of the twin alone is entered and left the same way.
        UserInput::doubleClickRow(apps, row(apps, QStringLiteral("Служебные")));
        EXPECT_EQ(rows(apps), (QStringList{".", "..", "часы"}));
        UserInput::doubleClickRow(apps, row(apps, QStringLiteral(".")));
        EXPECT_EQ(selected(apps), QStringList{"Служебные"});

        // Keypad minus clears the selection of the list.
        UserInput::clickRow(apps, row(apps, QStringLiteral("Общий")), Qt::ControlModifier);
        EXPECT_EQ(selected(apps).size(), 2);
        UserInput::key(Qt::Key_Minus, Qt::KeypadModifier);
        EXPECT_TRUE(selected(apps).isEmpty());
        EXPECT_TRUE(w.statusText().endsWith(QStringLiteral("Всего: 6 Выделено: 0")));

        // F1 opens the window's help page above the modal window; F11 maximises the window and back.
        UserInput::key(Qt::Key_F1);
        auto *page = w.findChild<QTextBrowser *>(QStringLiteral("frmHelpPage"));
        EXPECT_TRUE(page && page->isVisible());
        EXPECT_TRUE(page && page->source().toString().endsWith(QStringLiteral("/help/Tovrel/Cache.htm")))
            << (page ? page->source().toString().toStdString() : std::string());
        if (page)
            page->close();
        w.activateWindow();
        UserInput::key(Qt::Key_F11);
        EXPECT_TRUE(UserInput::waitUntil([&] { return w.isMaximized(); }));
        UserInput::key(Qt::Key_F11);
        EXPECT_TRUE(UserInput::waitUntil([&] { return !w.isMaximized(); }));
        EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {"Закрыть"}), QString());
    });
    openCache();
    Proc::setRunner(std::move(previous));
    EXPECT_EQ(real.shown(), 1);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// The look of a toolbar button at the edges of its face, where its icon does not reach.
std::string edgeLook(Forms::Button *b)
{
    const QImage img = b->widget()->grab().toImage();
    const int w = img.width(), h = img.height();
    QStringList out{QStringLiteral("%1x%2").arg(w).arg(h)};
    for (const QPoint p : {QPoint(1, h / 2), QPoint(w / 2, 1), QPoint(w - 2, h / 2), QPoint(w / 2, h - 2)})
        out << img.pixelColor(p).name();
    return out.join(u' ').toStdString();
}

TEST_F(CacheInShell, BothToolbarsAreDrawnAsTheMainWindowsWithTheViewButtonDown)
{
    // A button of the main window's lower toolbar shown down, and one shown up.
    Forms::Button *mainDown = nullptr, *mainUp = nullptr;
    Forms::ButtonCollection &mainButtons = form->Toolbar2()->Buttons();
    for (int i = 1; i <= mainButtons.Count(); ++i) {
        Forms::Button *b = mainButtons.Item(i);
        if (!b->widget() || !b->widget()->isVisible() || b->Style() == Forms::Button::tbrSeparator)
            continue;
        (b->Value() == Forms::Button::tbrPressed ? mainDown : mainUp) = b;
    }
    ASSERT_TRUE(mainDown && mainUp);
    int shown = 0;
    TestEnv::RealWindow real(QStringLiteral("frmCache"), [&](QWidget &top) {
        auto &w = dynamic_cast<frmCache &>(top);
        ++shown;
        for (Forms::Toolbar *bar : {w.Toolbar1(), w.Toolbar2()})
            for (int i = 1; i <= bar->Buttons().Count(); ++i) {
                Forms::Button *b = bar->Buttons().Item(i);
                if (!b->widget() || !b->widget()->isVisible() || b->Style() == Forms::Button::tbrSeparator)
                    continue;
                const bool down = bar == w.Toolbar1() && b->Key() == QLatin1String("Start");
                EXPECT_EQ(edgeLook(b), edgeLook(down ? mainDown : mainUp)) << b->Key().toStdString();
            }
        top.close();
    });
    openCache();
    EXPECT_EQ(shown, 1);
}

TEST_F(CacheInShell, EachShowingListsTheApplicationsTheCacheAlreadyHoldsWithTheirDisplayNames)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Cache/Редактор.lnk"), "link");
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Cache/calc 1.lnk"), "link");
    ShellNames::nnAppendRecord(WinPath::fromNative(cache), QStringLiteral("calc 1"), QStringLiteral("lnk"),
                               QStringLiteral("calc: 1"), QStringLiteral("lnk"), 0);
    QStringList seen;
    // The main window's status bar tells the display names going in.
    Forms::Panel *status = form->StatusBar1()->Panels().Item(1);
    TestEnv::RealWindow real(QStringLiteral("frmCache"), [&](QWidget &top) {
        auto &w = dynamic_cast<frmCache &>(top);
        seen << rows(w.ListView1()).join(u'|') + u' ' + w.statusText().section(u' ', 0, 1);
        top.close();
    });
    openCache();
    EXPECT_EQ(status->Text(), QStringLiteral("Замена имён завершена"));
    // Added while the window is closed: the next showing lists it too.
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Cache/Почта.lnk"), "link");
    openCache();
    EXPECT_EQ(seen.join(QStringLiteral(" / ")).toStdString(), "calc: 1|Редактор Всего: 2 / calc: 1|Почта|Редактор Всего: 3");
}

// Objects marked Hidden (folders and files) or System (files) are left out of both lists, in
// the cache as in the Start Menu and its twin.
TEST_F(CacheInShell, HiddenAndSystemObjectsAreLeftOutOfBothLists)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Cache/Редактор.lnk"), "link");
    const struct {
        const char *path;
        int attributes;
    } marked[] = {
        {"Проекты/Дом/Cache/Скрытый.lnk", Files::vbHidden},
        {"Проекты/Дом/Cache/Служебный.lnk", Files::vbSystem},
        {"menu/own/Скрытый.lnk", Files::vbHidden},
        {"menu/common/Служебный.lnk", Files::vbSystem},
        {"menu/own/Скрытая", Files::vbHidden},
        {"menu/common/Скрытая общая", Files::vbHidden},
    };
    for (const auto &m : marked) {
        const QString path = QString::fromUtf8(m.path);
        const QString native = path.contains(u'.') ? TestEnv::writeFile(path, "x") : TestEnv::makeDir(path);
        ASSERT_TRUE(Files::setNativeAttributes(native, m.attributes)) << m.path;
    }
    QString cacheRows, appRows;
    TestEnv::RealWindow real(QStringLiteral("frmCache"), [&](QWidget &top) {
        auto &w = dynamic_cast<frmCache &>(top);
        cacheRows = rows(w.ListView1()).join(u'|');
        appRows = rows(w.ListView2()).join(u'|');
        top.close();
    });
    openCache();
    EXPECT_EQ(cacheRows.toStdString(), "Редактор");
    EXPECT_EQ(appRows.toStdString(), "Игры|Служебные|Калькулятор|Калькулятор|Общий|заметки");
}

// The rows are in the order of their names on disk, whatever names they show; a display name
// without an extension says so in the type column.
TEST_F(CacheInShell, RowsFollowTheirNamesOnDiskAndADisplayNameWithoutExtensionSaysSo)
{
    for (const char *f : {"Проекты/Дом/Cache/a1.lnk", "Проекты/Дом/Cache/zz.lnk"})
        TestEnv::writeFile(QString::fromUtf8(f), "link");
    const QString cacheFolder = WinPath::fromNative(cache);
    ShellNames::nnAppendRecord(cacheFolder, QStringLiteral("a1"), QStringLiteral("lnk"), QStringLiteral("Яндекс"),
                               QStringLiteral("lnk"), 0);
    ShellNames::nnAppendRecord(cacheFolder, QStringLiteral("zz"), QStringLiteral("lnk"), QStringLiteral("Альфа"), QString(), 0);
    QStringList shown;
    TestEnv::RealWindow real(QStringLiteral("frmCache"), [&](QWidget &top) {
        auto &w = dynamic_cast<frmCache &>(top);
        for (int i = 0; i < w.ListView1()->topLevelItemCount(); ++i)
            shown << w.ListView1()->topLevelItem(i)->text(0) + u'/' + w.ListView1()->topLevelItem(i)->text(1);
        top.close();
    });
    openCache();
    EXPECT_EQ(shown.join(u'|').toStdString(), "Яндекс/lnk|Альфа/ ?файл без расширения");
}
