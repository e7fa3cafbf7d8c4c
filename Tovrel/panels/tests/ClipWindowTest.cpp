// Copy and paste through the clipboard in a real main window: the file list travels as
// text/uri-list with the desktop's cut mark both ways; special folders in the panels.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Forms/DataObject.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Settings/Registry.h"
#include "Tovrel/dialogs/frmBrowse.h"
#include "Tovrel/main/Form1Browse.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelClipboard.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/panels/tests/FileOpFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"
#include "Tovrel/main/panels/ShellClipboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTimer>
#include <QUrl>

namespace {

class ClipWindow : public FileOpFixture {
protected:
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        PanelClipboard::copied().clear();
        FileOpFixture::TearDown();
    }
    static bool exists(const QString &relative) { return QFileInfo::exists(native(relative)); }
    // A file list as another file manager offers it.
    static void offer(const QStringList &relative, bool cut)
    {
        auto *mime = new QMimeData;
        QList<QUrl> urls;
        QByteArray gnome = cut ? "cut" : "copy";
        for (const QString &r : relative) {
            urls << QUrl::fromLocalFile(native(r));
            gnome += '\n' + urls.last().toEncoded();
        }
        mime->setUrls(urls);
        mime->setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
        QGuiApplication::clipboard()->setMimeData(mime);
    }
    void paste(int n)
    {
        m_form->Ind_listview = n;
        panels().clipboard().mnuPopPaste();
    }
    // Ctrl+V in panel n, after a click into it.
    void pasteByKey(int n)
    {
        QWidget *view = lv(n)->widget();
        UserInput::click(view, QPoint(view->width() / 2, view->height() - 4));
        UserInput::key(Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
    }
    static QStringList boxTexts()
    {
        QStringList out;
        for (const auto &s : TestEnv::boxes().shown())
            out << s.prompt;
        return out;
    }
};

} // namespace

// A copy here puts the on-disk paths on the clipboard as a uri list marked "copy", which reads
// back as the same list; the paste copies them into the other panel and leaves the clipboard
// for the next paste.
TEST_F(ClipWindow, ACopyHerePastesThroughTheUriList)
{
    TestEnv::writeFile(QStringLiteral("src/a.txt"), "a");
    TestEnv::writeFile(QStringLiteral("src/sub/x.txt"), "x");
    ShellNames::nnAppendRecord(win(QStringLiteral("src")), QStringLiteral("a"), QStringLiteral("txt"), QStringLiteral("Отчёт"),
                               QStringLiteral("txt"), 0);
    place(1, QStringLiteral("src"));
    row(1, QStringLiteral("Отчёт"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0,
        recordOf(1, QStringLiteral("a"), QStringLiteral("txt")));
    row(1, QStringLiteral("sub"), QStringLiteral("CloseFold"));
    row(1, QStringLiteral("not me"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0, 0, false);
    m_form->Ind_listview = 1;
    panels().clipboard().mnuPopCopy_click();

    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->urls(), (QList<QUrl>{QUrl::fromLocalFile(native(QStringLiteral("src/a.txt"))),
                                         QUrl::fromLocalFile(native(QStringLiteral("src/sub")))}));
    EXPECT_TRUE(mime->data(QStringLiteral("x-special/gnome-copied-files")).startsWith("copy\n"));
    bool cut = true;
    EXPECT_EQ(Forms::FileClipboard::GetFiles(&cut), (QStringList{win(QStringLiteral("src/a.txt")), win(QStringLiteral("src/sub"))}));
    EXPECT_FALSE(cut);

    place(4, QStringLiteral("dst"));
    paste(4);
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("dst/a.txt"))), QByteArray("a"));
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("dst/sub/x.txt"))), QByteArray("x"));
    EXPECT_TRUE(exists(QStringLiteral("src/a.txt")));
    EXPECT_TRUE(exists(QStringLiteral("src/sub/x.txt")));
    EXPECT_FALSE(exists(QStringLiteral("dst/not me.txt")));
    // The copy keeps its display name in the target's table.
    EXPECT_EQ(displayName(QStringLiteral("dst"), QStringLiteral("a"), QStringLiteral("txt")), QStringLiteral("Отчёт"));
    EXPECT_EQ(Forms::FileClipboard::GetFiles().size(), 2);
}

// A list another program marked cut is copied as any other: Ctrl+V leaves the sources and the
// clipboard as they were.
TEST_F(ClipWindow, AnOutsideCutListIsCopied)
{
    TestEnv::writeFile(QStringLiteral("outside/o.txt"), "o");
    TestEnv::writeFile(QStringLiteral("outside/tree/t.txt"), "t");
    place(4, QStringLiteral("dst"));
    offer({QStringLiteral("outside/o.txt"), QStringLiteral("outside/tree")}, true);
    pasteByKey(4);
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("dst/o.txt"))), QByteArray("o"));
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("dst/tree/t.txt"))), QByteArray("t"));
    EXPECT_TRUE(exists(QStringLiteral("outside/o.txt")));
    EXPECT_TRUE(exists(QStringLiteral("outside/tree/t.txt")));
    EXPECT_EQ(Forms::FileClipboard::GetFiles().size(), 2);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// A listed path deleted since the copy is reported and the paths after it are still pasted;
// a paste into a folder that is gone is refused and empties the clipboard.
TEST_F(ClipWindow, AMissingPathIsReportedAndTheRestPasted)
{
    TestEnv::writeFile(QStringLiteral("src/one.txt"), "1");
    TestEnv::writeFile(QStringLiteral("src/three.txt"), "3");
    place(4, QStringLiteral("dst"));
    offer({QStringLiteral("src/one.txt"), QStringLiteral("src/two.txt"), QStringLiteral("src/three.txt")}, false);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("не существует!"));
    paste(4);
    EXPECT_TRUE(exists(QStringLiteral("dst/one.txt")));
    EXPECT_TRUE(exists(QStringLiteral("dst/three.txt")));
    EXPECT_TRUE(boxTexts().join(QLatin1Char('\n')).contains(win(QStringLiteral("src/two.txt"))));
    EXPECT_TRUE(exists(QStringLiteral("src/one.txt")));

    TestEnv::boxes().clear();
    m_form->state().Path4 = win(QStringLiteral("gone"));
    panels().panel[4].altFolders = QStringList();
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("не найден!"));
    paste(4);
    EXPECT_TRUE(boxTexts().join(QLatin1Char('\n')).contains(QStringLiteral("не найден!")));
    EXPECT_TRUE(Forms::FileClipboard::GetFiles().isEmpty());
    EXPECT_FALSE(exists(QStringLiteral("gone")));
}

// The right panel shows the desktop with the all-users desktop merged in, under its title; the
// twin is there once however often the item is chosen.
TEST_F(ClipWindow, TheDesktopItemMergesTheAllUsersDesktop)
{
    const QString key = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    TestEnv::writeFile(QStringLiteral("desk/mine.txt"), "m");
    TestEnv::writeFile(QStringLiteral("common/shared.txt"), "s");
    Registry::setString(Registry::HKEY_CURRENT_USER, key, QStringLiteral("Desktop"), win(QStringLiteral("desk")));
    Registry::setString(Registry::HKEY_LOCAL_MACHINE, key, QStringLiteral("Common Desktop"), win(QStringLiteral("common")));
    m_form->state().WN4 = QStringLiteral("2");
    panels().ShowSpecialFolder(QStringLiteral("mnuRightDesktop"));
    panels().ShowSpecialFolder(QStringLiteral("mnuRightDesktop"));
    EXPECT_EQ(m_form->state().Path4, win(QStringLiteral("desk")));
    EXPECT_EQ(m_form->state().Root_dir4, win(QStringLiteral("desk")));
    EXPECT_EQ(m_form->state().WN4, QStringLiteral("-1"));
    EXPECT_EQ(panels().panel[4].altFolders.value_or(QStringList()), QStringList{win(QStringLiteral("common"))});
    EXPECT_TRUE(texts(4).contains(QStringLiteral("mine")));
    EXPECT_TRUE(texts(4).contains(QStringLiteral("shared")));
    EXPECT_EQ(m_form->Frame2()->Caption(), QStringLiteral("Рабочий стол"));
    EXPECT_EQ(panels().panel[4].statusText, QStringLiteral("Рабочий стол"));

    // Quick Launch without its folder changes nothing.
    Registry::setString(Registry::HKEY_CURRENT_USER, key, QStringLiteral("AppData"), win(QStringLiteral("none")));
    panels().ShowSpecialFolder(QStringLiteral("mnuRightQuickLaunch"));
    EXPECT_EQ(m_form->state().Path4, win(QStringLiteral("desk")));

    // The view window's item leaves the right panel and the active panel alone.
    m_form->Ind_listview = 4;
    panels().ShowSpecialFolder(QStringLiteral("mnuViewDeskTop"));
    EXPECT_EQ(m_form->state().Path1, win(QStringLiteral("desk")));
    EXPECT_EQ(m_form->state().Root_dir, win(QStringLiteral("desk")));
    EXPECT_TRUE(texts(1).contains(QStringLiteral("shared")));
    EXPECT_EQ(panels().panel[1].statusText, QStringLiteral("Рабочий стол"));
    EXPECT_EQ(m_form->Ind_listview, 4);
    EXPECT_EQ(m_form->state().Path4, win(QStringLiteral("desk")));

    // A cancel in the folder browser of Alt+F2 changes nothing.
    if (BrowserBuiltIn()) {
        TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), false}});
        panels().mnuRightOpenFold_Click();
        EXPECT_EQ(m_form->state().Path4, win(QStringLiteral("desk")));
        EXPECT_EQ(m_form->Frame2()->Caption(), QStringLiteral("Рабочий стол"));
    }
}

// Copied works, plans and packages become objects of the view window's project; a plan never
// replaces one that is there, so two pastes give two numbered plans.
TEST_F(ClipWindow, CopiedObjectsJoinTheProject)
{
    TestEnv::writeFile(QStringLiteral("proj/subprj.dat"), "own plan");
    TestEnv::writeFile(QStringLiteral("other/subprj.dat"), "copied plan");
    TestEnv::writeFile(QStringLiteral("other/package.dat"), "copied package");
    place(1, QStringLiteral("proj"));
    m_form->state().DirPath = win(QStringLiteral("proj"));
    PanelClipboard::CopiedObjects &o = PanelClipboard::copied();
    o.CopiedWorks << WorkEntry{QStringLiteral("Чертежи"), {win(QStringLiteral("other"))}, QStringLiteral("*.*")};
    o.CopiedPlans << PanelClipboard::CopiedPlan{win(QStringLiteral("other")), QStringLiteral("subprj.dat")};
    o.CopiedPackages << PanelClipboard::CopiedPackage{win(QStringLiteral("other")), QString()};
    paste(1);
    paste(1);
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("proj/subprj.dat"))), QByteArray("own plan"));
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("proj/subprj1.dat"))), QByteArray("copied plan"));
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("proj/subprj2.dat"))), QByteArray("copied plan"));
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("proj/package.dat"))), QByteArray("copied package"));
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("proj/package1.dat"))), QByteArray("copied package"));
    WorkList works;
    ASSERT_TRUE(Works::Works_read(win(QStringLiteral("proj")), works));
    ASSERT_EQ(works.size(), 2);
    EXPECT_EQ(works.at(0).Name, QStringLiteral("Чертежи"));

    // Lists another run of the shell left on the clipboard paste when this run has none.
    PanelClipboard::CopiedObjects left;
    left.CopiedPackages << PanelClipboard::CopiedPackage{win(QStringLiteral("other")), QString()};
    o.clear();
    auto *mime = new QMimeData;
    mime->setData(PanelClipboard::objectsMimeType(), PanelClipboard::encode(left));
    QGuiApplication::clipboard()->setMimeData(mime);
    paste(1);
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("proj/package2.dat"))), QByteArray("copied package"));
    EXPECT_FALSE(exists(QStringLiteral("proj/subprj3.dat")));

    // The right panel takes none of them.
    place(4, QStringLiteral("right"));
    paste(4);
    EXPECT_EQ(QDir(native(QStringLiteral("right"))).entryList(QDir::Files | QDir::Hidden), QStringList());

    // Without an active panel the paste and the folder view item ask for one.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Выберите окно для вставки!"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Выберите папку для просмотра свойств!"));
    paste(0);
    panels().mnuPopFoldView_Click();
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

// A copied plan or package whose file is gone since the copy gives the paste's error box and
// leaves the first free name to the next one.
TEST_F(ClipWindow, ACopyWhoseFileIsGoneLeavesItsNameToTheNext)
{
    TestEnv::writeFile(QStringLiteral("other/subprj1.dat"), "second plan");
    TestEnv::writeFile(QStringLiteral("other/package1.dat"), "second package");
    place(1, QStringLiteral("proj"));
    m_form->state().DirPath = win(QStringLiteral("proj"));
    PanelClipboard::CopiedObjects &o = PanelClipboard::copied();
    o.CopiedPlans << PanelClipboard::CopiedPlan{win(QStringLiteral("other")), QStringLiteral("subprj.dat")}
                  << PanelClipboard::CopiedPlan{win(QStringLiteral("other")), QStringLiteral("subprj1.dat")};
    o.CopiedPackages << PanelClipboard::CopiedPackage{win(QStringLiteral("other")), QString()}
                     << PanelClipboard::CopiedPackage{win(QStringLiteral("other")), QStringLiteral("1")};
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка №53 в пп. Form1.mnuPopPaste\r\nФайл ") + win(QStringLiteral("other")) + QStringLiteral("\\subprj.dat"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка №53 в пп. Form1.mnuPopPaste\r\nФайл ") + win(QStringLiteral("other")) + QStringLiteral("\\package.dat"));
    pasteByKey(1);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("proj/subprj.dat"))), QByteArray("second plan"));
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("proj/package.dat"))), QByteArray("second package"));
    EXPECT_FALSE(exists(QStringLiteral("proj/subprj1.dat")));
    EXPECT_FALSE(exists(QStringLiteral("proj/package1.dat")));
}

// The Quick Launch panel without its folder: the paste lists nothing and says nothing.
TEST_F(ClipWindow, ThePasteIntoAQuickLaunchPanelWithoutItsFolderListsNothing)
{
    ASSERT_TRUE(lv(2)->widget()->isVisibleTo(m_form.get()));
    // The profile made the folder: it goes while the panel still names it.
    ASSERT_FALSE(panels().Get_Path(2).isEmpty());
    QDir(WinPath::toNative(panels().Get_Path(2))).removeRecursively();
    ASSERT_FALSE(QFileInfo(WinPath::toNative(panels().Get_Path(2))).exists());
    pasteByKey(2);
    EXPECT_EQ(m_form->Ind_listview, 2);
    EXPECT_EQ(boxTexts(), QStringList());
}

// The application-cache panel of a project without its "Cache" folder makes the folder, hidden,
// and takes the clipboard's files into it.
TEST_F(ClipWindow, ThePasteIntoTheCacheMakesItsHiddenFolder)
{
    TestEnv::writeFile(QStringLiteral("src/tool.lnk"), "L");
    TestEnv::makeDir(QStringLiteral("proj"));
    m_form->state().DirPath = win(QStringLiteral("proj"));
    offer({QStringLiteral("src/tool.lnk")}, false);
    paste(3);
    EXPECT_EQ(TestEnv::readFile(native(QStringLiteral("proj/Cache/tool.lnk"))), QByteArray("L"));
    EXPECT_NE(Files::GetAttr(win(QStringLiteral("proj/Cache"))) & Files::vbHidden, 0);
}

// Alt+F2's choice becomes the right panel's root; a path through a zip file shows that folder
// of the archive while the root stays at the archive's folder.
TEST_F(ClipWindow, TheChosenFolderRootsTheRightPanel)
{
    if (!BrowserBuiltIn())
        GTEST_SKIP() << "the folder browser is not configured";
    TestEnv::writeFile(QStringLiteral("P/Z/docs/old/f.txt"), "f");
    TestEnv::makeDir(QStringLiteral("P/sub/inner"));
    QProcess zip;
    zip.setWorkingDirectory(native(QStringLiteral("P/Z")));
    zip.start(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"), native(QStringLiteral("P/box.zip")), QStringLiteral(".")});
    ASSERT_TRUE(zip.waitForFinished(60000));
    ASSERT_EQ(zip.exitCode(), 0);
    auto choose = [this](const QString &path) {
        TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), true},
                                                                    {QStringLiteral("Path"), path},
                                                                    {QStringLiteral("CloseFold"), true},
                                                                    {QStringLiteral("File"), true}});
        m_form->state().WN4 = QStringLiteral("3");
        panels().mnuRightOpenFold_Click();
    };
    choose(win(QStringLiteral("P/sub")));
    EXPECT_EQ(m_form->state().Path4, win(QStringLiteral("P/sub")));
    EXPECT_EQ(m_form->state().Root_dir4, win(QStringLiteral("P/sub")));
    EXPECT_EQ(m_form->state().WN4, QStringLiteral("-1"));
    EXPECT_EQ(m_form->Frame2()->Caption(), win(QStringLiteral("P/sub")));
    EXPECT_TRUE(texts(4).contains(QStringLiteral("inner")));
    EXPECT_EQ(panels().GetArcFlag(4), 0);

    choose(win(QStringLiteral("P/box.zip/docs")));
    EXPECT_EQ(m_form->state().Path4, win(QStringLiteral("P")));
    EXPECT_EQ(panels().panel[4].statusText, win(QStringLiteral("P")));
    EXPECT_NE(panels().GetArcFlag(4), 0);
    EXPECT_TRUE(texts(4).contains(QStringLiteral("old"))) << texts(4).join(u'|').toStdString();
}
