// The application cache of a project against a Start Menu and its all-users twin on disk:
// the merged listing and its navigation, the copies both ways, delete for good from the
// folder an item was listed from, rename under display names and programs added as shortcuts.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/Trash.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/cShell.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/newproject/AppCache.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using NewProject::AppCache;

namespace {

const QString kShellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

class AppCacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        project = TestEnv::makeDir(QStringLiteral("Проекты/Дом"));
        own = TestEnv::makeDir(QStringLiteral("menu/own"));
        twin = TestEnv::makeDir(QStringLiteral("menu/common"));
        for (const char *f : {"menu/own/Калькулятор.lnk", "menu/own/заметки.txt", "menu/own/Игры/сапёр.lnk",
                              "menu/common/Калькулятор.lnk", "menu/common/Общий.lnk", "menu/common/Игры/пасьянс.lnk",
                              "menu/common/Служебные/часы.lnk"})
            TestEnv::writeFile(QString::fromUtf8(f), QByteArray("link ") + f);
        Registry::setString(Registry::HKEY_CURRENT_USER, kShellFolders, QStringLiteral("Start Menu"), w(own));
        Registry::setString(Registry::HKEY_LOCAL_MACHINE, kShellFolders, QStringLiteral("Common Start Menu"), w(twin));
        ShellNames::nnAppendRecord(w(own), QStringLiteral("Калькулятор"), QStringLiteral("lnk"),
                                   QStringLiteral("Калькулятор: простой"), QStringLiteral("lnk"), 0);
    }
    void TearDown() override { Registry::reset(); }
    static QString w(const QString &native) { return WinPath::fromNative(native); }
    static QStringList texts(const QList<AppCache::Item> &items)
    {
        QStringList out;
        for (const AppCache::Item &i : items)
            out << i.text + (i.twin ? QStringLiteral("*") : QString());
        return out;
    }
    static int find(const QList<AppCache::Item> &items, const QString &text)
    {
        for (int i = 0; i < items.size(); ++i)
            if (items[i].text + (items[i].twin ? QStringLiteral("*") : QString()) == text)
                return i;
        return -1;
    }
    AppCache cache()
    {
        AppCache c(w(project), w(TestEnv::makeDir(QStringLiteral("app/Applications"))));
        c.setView(AppCache::StartMenu);
        c.listApps();
        c.listCache();
        return c;
    }
    QString project, own, twin;
};

} // namespace

TEST_F(AppCacheTest, TheStartMenuListsBothSidesAndItsFoldersOpenAndCloseWithinTheView)
{
    AppCache c = cache();
    // In the order of the names on disk: the user's "Калькулятор" before the twin's.
    EXPECT_EQ(texts(c.appItems()), (QStringList{"Игры", "Служебные*", "Калькулятор: простой", "Калькулятор*",
                                                "Общий*", "заметки"}));
    ASSERT_TRUE(c.open(find(c.appItems(), QStringLiteral("Игры"))));
    EXPECT_EQ(texts(c.appItems()), (QStringList{".", "..", "пасьянс*", "сапёр"}));
    ASSERT_TRUE(c.open(find(c.appItems(), QStringLiteral(".."))));
    EXPECT_EQ(c.CurPath(), w(own));
    EXPECT_EQ(c.AltPath(), w(twin));
    ASSERT_TRUE(c.open(find(c.appItems(), QStringLiteral("Служебные*"))));
    EXPECT_EQ(texts(c.appItems()), (QStringList{".", "..", "часы*"}));
    // ".." out of a folder of the twin alone comes back to the top, never above it.
    ASSERT_TRUE(c.open(find(c.appItems(), QStringLiteral(".."))));
    EXPECT_EQ(c.CurPath(), w(own));
    EXPECT_EQ(find(c.appItems(), QStringLiteral("..")), -1);
    EXPECT_FALSE(c.open(find(c.appItems(), QStringLiteral("заметки"))));
}

TEST_F(AppCacheTest, BothSidesMoveInStepAndTheFolderLeftIsSelectedUnderItsDisplayName)
{
    for (const char *f : {"menu/own/Игры/Логика/Шахматы/шахматы.lnk", "menu/common/Игры/Логика/судоку.lnk",
                          "menu/own/Игры/README"})
        TestEnv::writeFile(QString::fromUtf8(f), "x");
    ShellNames::nnAppendRecord(w(own), QStringLiteral("Игры"), QString(), QStringLiteral("Игры: все"), QString(), 1);
    AppCache c = cache();
    auto open = [&](const char *text) {
        const int at = find(c.appItems(), QString::fromUtf8(text));
        EXPECT_NE(at, -1) << text;
        EXPECT_TRUE(c.open(at)) << text;
        const AppCache::Pick pick = c.takePick();
        return pick.icon + QLatin1Char('/') + pick.text;
    };
    // Down three levels, the last on the own side alone: ".." each time.
    EXPECT_EQ(open("Игры: все"), QStringLiteral("DirUp/.."));
    // A file without an extension sorts among the folders.
    EXPECT_EQ(texts(c.appItems()), (QStringList{".", "..", "README", "Логика", "пасьянс*", "сапёр"}));
    EXPECT_EQ(open("Логика"), QStringLiteral("DirUp/.."));
    EXPECT_EQ(texts(c.appItems()), (QStringList{".", "..", "Шахматы", "судоку*"}));
    EXPECT_EQ(open("Шахматы"), QStringLiteral("DirUp/.."));
    EXPECT_EQ(c.AltPath(), w(twin) + QStringLiteral("\\Игры\\Логика\\Шахматы"));
    EXPECT_EQ(open(".."), QStringLiteral("CloseFold/Шахматы"));
    EXPECT_EQ(c.CurPath(), w(own) + QStringLiteral("\\Игры\\Логика"));
    EXPECT_EQ(c.AltPath(), w(twin) + QStringLiteral("\\Игры\\Логика"));
    // "." goes to the top and selects the first folder passed, by its display name.
    EXPECT_EQ(open("."), QStringLiteral("CloseFold/Игры: все"));
    EXPECT_EQ(c.CurPath(), w(own));
    EXPECT_EQ(c.AltPath(), w(twin));
    open("Игры: все");
    EXPECT_EQ(open(".."), QStringLiteral("CloseFold/Игры: все"));
    // A folder of the twin alone is left on its side; both sides are the view's tops again,
    // though their names differ.
    open("Служебные*");
    EXPECT_EQ(open(".."), QStringLiteral("CloseFold/Служебные"));
    EXPECT_EQ(c.CurPath(), w(own));
    EXPECT_EQ(c.AltPath(), w(twin));
}

TEST_F(AppCacheTest, CopiesIntoTheCacheTakeFilesOnlyKeepTheirNamesAndAskBeforeReplacing)
{
    AppCache c = cache();
    const QString cacheNative = WinPath::toNative(c.cacheFolder());
    ASSERT_TRUE(c.open(find(c.appItems(), QStringLiteral("Игры"))));
    ASSERT_TRUE(c.open(find(c.appItems(), QStringLiteral(".."))));
    // A folder, the own shortcut with a display name and the twin's "Общий".
    const QList<int> rows{find(c.appItems(), QStringLiteral("Игры")), find(c.appItems(), QStringLiteral("Калькулятор: простой")),
                          find(c.appItems(), QStringLiteral("Общий*"))};
    EXPECT_EQ(c.copyToCache(rows), 2);
    EXPECT_TRUE(Files::nativeAttributes(cacheNative) & Files::vbHidden);
    EXPECT_EQ(QDir(cacheNative).entryList(QDir::Files), (QStringList{"Newname.dat", "Калькулятор.lnk", "Общий.lnk"}));
    EXPECT_EQ(TestEnv::readFile(cacheNative + QStringLiteral("/Общий.lnk")), QByteArray("link menu/common/Общий.lnk"));
    EXPECT_EQ(texts(c.cacheItems()), (QStringList{"Калькулятор: простой", "Общий"}));

    // The twin's "Калькулятор" over the cached one: kept on no, replaced on yes, one record.
    const int twinCalc = find(c.appItems(), QStringLiteral("Калькулятор*"));
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("Заменить"));
    EXPECT_EQ(c.copyToCache({twinCalc}), 0);
    EXPECT_EQ(TestEnv::readFile(cacheNative + QStringLiteral("/Калькулятор.lnk")), QByteArray("link menu/own/Калькулятор.lnk"));
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("Заменить"));
    EXPECT_EQ(c.copyToCache({find(c.appItems(), QStringLiteral("Калькулятор: простой"))}), 1);
    NameTable table;
    ShellNames::nnReadTable(c.cacheFolder() + QStringLiteral("\\Newname.dat"), table, 0);
    EXPECT_EQ(table.size(), 1);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

TEST_F(AppCacheTest, CopiesIntoAFolderOfTheTwinAloneGoThereWithTheirDisplayNames)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Cache/Почта.lnk"), "mail");
    ShellNames::nnAppendRecord(w(project) + QStringLiteral("\\Cache"), QStringLiteral("Почта"), QStringLiteral("lnk"),
                               QStringLiteral("Почта: дом"), QStringLiteral("lnk"), 0);
    const QString tools = w(twin) + QStringLiteral("\\Служебные");
    ShellNames::nnAppendRecord(tools, QStringLiteral("часы"), QStringLiteral("lnk"), QStringLiteral("Часы: точные"),
                               QStringLiteral("lnk"), 0);
    AppCache c = cache();
    ASSERT_TRUE(c.open(find(c.appItems(), QStringLiteral("Служебные*"))));
    EXPECT_EQ(c.copyToApps({find(c.cacheItems(), QStringLiteral("Почта: дом"))}), 1);
    EXPECT_EQ(TestEnv::readFile(twin + QStringLiteral("/Служебные/Почта.lnk")), QByteArray("mail"));
    EXPECT_FALSE(QFileInfo::exists(own + QStringLiteral("/Служебные")));
    EXPECT_EQ(texts(c.appItems()), (QStringList{".", "..", "Почта: дом*", "Часы: точные*"}));
    NameTable table;
    ShellNames::nnReadTable(tools + QStringLiteral("\\Newname.dat"), table, 1);
    EXPECT_EQ(table.size(), 2);
}

TEST_F(AppCacheTest, DeleteAsksNothingAndRemovesEachItemFromItsOwnFolderForGood)
{
    AppCache c = cache();
    ShellNames::nnAppendRecord(w(twin), QStringLiteral("Служебные"), QString(), QStringLiteral("Служебные: всё"), QString(), 1);
    c.listApps();
    const QList<int> rows{find(c.appItems(), QStringLiteral("Калькулятор*")), find(c.appItems(), QStringLiteral("Служебные: всё*"))};
    EXPECT_EQ(c.remove(false, rows), 2);
    // The twin's shortcut and folder are gone for good, not into the Trash; the own shortcut of
    // the same name stays, and the folder's display name went with it.
    EXPECT_FALSE(QFileInfo::exists(twin + QStringLiteral("/Калькулятор.lnk")));
    EXPECT_FALSE(QFileInfo::exists(twin + QStringLiteral("/Служебные")));
    EXPECT_TRUE(QFileInfo::exists(own + QStringLiteral("/Калькулятор.lnk")));
    EXPECT_FALSE(QFileInfo::exists(Trash::homeTrash() + QStringLiteral("/files/Калькулятор.lnk")));
    EXPECT_FALSE(QFileInfo::exists(Trash::homeTrash() + QStringLiteral("/files/Служебные")));
    NameTable table;
    ShellNames::nnReadTable(w(twin) + QStringLiteral("\\Newname.dat"), table, 1);
    EXPECT_TRUE(table.isEmpty());
    EXPECT_NE(find(c.appItems(), QStringLiteral("Калькулятор: простой")), -1);

    // A read-only file of the cache goes too; navigation rows are passed over.
    const QString cached = TestEnv::writeFile(QStringLiteral("Проекты/Дом/Cache/Новый.lnk"), "x");
    Files::setNativeAttributes(cached, Files::vbReadOnly);
    c.listCache();
    ASSERT_EQ(texts(c.cacheItems()), QStringList{"Новый"});
    ASSERT_TRUE(c.open(find(c.appItems(), QStringLiteral("Игры"))));
    EXPECT_EQ(c.remove(false, {0, 1}), 0);
    EXPECT_EQ(c.remove(true, {0}), 1);
    EXPECT_FALSE(QFileInfo::exists(cached));
    EXPECT_FALSE(QFileInfo::exists(Trash::homeTrash() + QStringLiteral("/files/Новый.lnk")));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

TEST_F(AppCacheTest, RenameShowsTheTypedNameAndProgramsBecomeShortcutsReplacingOneOfTheirName)
{
    AppCache c = cache();
    const QString program = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("Tools/calc.exe"), "MZ"));
    Boxes::FileDialogAnswer picked;
    picked.cancelled = false;
    picked.fileName = program;
    TestEnv::boxes().answerFile(picked);
    ASSERT_TRUE(c.addProgram(true));
    const QString lnk = c.cacheFolder() + QStringLiteral("\\calc.lnk");
    QString exe, dir, args, icon;
    qint32 index = -1, show = 0;
    cShell shell;
    ASSERT_TRUE(shell.GetShellLinkInfo(lnk, exe, dir, args, icon, index, show));
    EXPECT_EQ(exe, program);
    EXPECT_EQ(icon, program);
    EXPECT_EQ(index, 0);
    // The same program again: the shortcut of its name is replaced, without a question.
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Cache/calc.lnk"), "old");
    TestEnv::boxes().answerFile(picked);
    EXPECT_TRUE(c.addProgram(true));
    EXPECT_NE(TestEnv::readFile(WinPath::toNative(lnk)), QByteArray("old"));
    ASSERT_TRUE(shell.GetShellLinkInfo(lnk, exe, dir, args, icon, index, show));
    EXPECT_EQ(exe, program);

    // A colon on disk becomes a blank and the typed text is shown; a plain name drops the record.
    TestEnv::boxes().answerInput(QStringLiteral("Счёт: 1"));
    ASSERT_TRUE(c.rename(true, find(c.cacheItems(), QStringLiteral("calc"))));
    EXPECT_TRUE(QFileInfo::exists(WinPath::toNative(c.cacheFolder() + QStringLiteral("\\Счёт  1.lnk"))));
    EXPECT_EQ(texts(c.cacheItems()), QStringList{"Счёт: 1"});
    TestEnv::boxes().answerInput(QStringLiteral("Счёт"));
    ASSERT_TRUE(c.rename(true, 0));
    EXPECT_EQ(texts(c.cacheItems()), QStringList{"Счёт"});
    // A name taken by a folder: said, nothing renamed.
    TestEnv::boxes().answerInput(QStringLiteral("Игры")).answerMsg(Boxes::vbOK, QStringLiteral("уже существует"));
    EXPECT_FALSE(c.makeFolder());
    TestEnv::boxes().answerInput(QStringLiteral("Офис: 2"));
    EXPECT_TRUE(c.makeFolder());
    EXPECT_TRUE(QFileInfo(own + QStringLiteral("/Офис  2")).isDir());
    EXPECT_NE(find(c.appItems(), QStringLiteral("Офис: 2")), -1);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}
