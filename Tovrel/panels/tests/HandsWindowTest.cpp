// The panels under a user's hands in a main window loaded over real project folders: rows
// clicked where they are drawn, keys pressed through the window system's queue.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Tovrel/panels/PanelListing.h"
#include "Tovrel/panels/tests/HistoryFixture.h"
#include "Tovrel/web/frmWebBrowser.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

namespace {

class HandsWindow : public HistoryFixture {
protected:
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        HistoryFixture::TearDown();
    }
    // The right panel shown on a folder of the projects root, as its root.
    void showRight(const QString &relative)
    {
        m_form->Frame2()->show();
        state().Path4 = state().Root_dir4 = project(relative);
        state().Template4 = QStringLiteral("*.*");
        panels().panel[4].altFolders = QStringList();
        panels().Navigate(state().Path4, state().Template4, 4, 0, QString(), std::nullopt);
        QApplication::processEvents();
    }
    Forms::ListItem *row(int n, const QString &text)
    {
        for (Forms::ListItem *it : lv(n)->ListItems())
            if (it->Text() == text)
                return it;
        return nullptr;
    }
    // A click on the row's label where it is drawn; false when the panel has no such row.
    bool clickRow(int n, const QString &text)
    {
        Forms::ListItem *it = row(n, text);
        if (!it)
            return false;
        it->EnsureVisible();
        QApplication::processEvents();
        UserInput::click(lv(n)->widget(), lv(n)->ItemRect(it, Forms::ListView::lvirLabel).center());
        return true;
    }
    // The line editor of a label edit open in the panel, or nullptr.
    QLineEdit *labelEditor(int n)
    {
        QAbstractItemView *view = lv(n)->currentView();
        for (QLineEdit *e : view->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    }
    // The user's slow second click on a selected row's label opens its label edit.
    QLineEdit *startLabelEdit(int n, const QString &text)
    {
        if (!clickRow(n, text))
            return nullptr;
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        clickRow(n, text);
        UserInput::waitUntil([&] { return labelEditor(n) != nullptr; }, 3000);
        return labelEditor(n);
    }
    // The left edge of the first dark (text) pixel in the band of rows, right of x.
    static int firstInk(const QImage &image, const QRect &band, int fromX)
    {
        for (int x = std::max(fromX, band.left()); x <= band.right(); ++x)
            for (int y = band.top() + 2; y <= band.bottom() - 2; ++y)
                if (qGray(image.pixel(x, y)) < 100)
                    return x;
        return -1;
    }
    // A click into the panel's empty space below its rows.
    void clickSpace(int n)
    {
        QWidget *view = lv(n)->widget();
        UserInput::click(view, QPoint(view->width() / 2, view->height() - 4));
    }
};

} // namespace

// Ctrl+C on a row puts the file on the clipboard for the shell's own paste, and Ctrl+V in the
// other panel copies it there; the list's own copy of the row's text does not replace it.
TEST_F(HandsWindow, CtrlCOnARowThenCtrlVInTheOtherPanelCopiesTheFile)
{
    load(project(QStringLiteral("Alpha")));
    showRight(QStringLiteral("Beta"));
    ASSERT_TRUE(clickRow(1, QStringLiteral("plan"))) << texts(1).join(u',').toStdString();
    UserInput::key(Qt::Key_C, Qt::ControlModifier);
    clickSpace(4);
    UserInput::key(Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + QStringLiteral("/Projects/Beta/plan.txt")), QByteArray("alpha"));
    EXPECT_TRUE(QFileInfo::exists(TestEnv::home() + QStringLiteral("/Projects/Alpha/plan.txt")));
    EXPECT_TRUE(texts(4).contains(QStringLiteral("plan"))) << texts(4).join(u',').toStdString();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'\n').toStdString();
}

// The label editor stands over the name it edits: its text begins where the old name was drawn.
TEST_F(HandsWindow, TheLabelEditorsTextStandsWhereTheNameWasDrawn)
{
    load(project(QStringLiteral("Alpha")));
    Forms::ListItem *it = row(1, QStringLiteral("Notes"));
    ASSERT_NE(it, nullptr) << texts(1).join(u',').toStdString();
    QAbstractItemView *view = lv(1)->currentView();
    const QRect drawn = view->visualRect(view->model()->index(it->Index() - 1, 0));
    const int iconRight = drawn.left() + lv(1)->ItemRect(it, Forms::ListView::lvirIcon).width();
    const int before = firstInk(view->viewport()->grab().toImage(), drawn, iconRight);
    ASSERT_GE(before, 0);
    QLineEdit *editor = startLabelEdit(1, QStringLiteral("Notes"));
    ASSERT_NE(editor, nullptr);
    editor->deselect();
    QApplication::processEvents();
    // Right of the editor's left edge every pixel is the editor's: its text, not the old name.
    const int during = firstInk(view->viewport()->grab().toImage(), drawn, std::max(iconRight, editor->x()));
    EXPECT_LE(editor->x(), before);
    EXPECT_NEAR(during, before, 1);
    UserInput::key(Qt::Key_Escape);
}

// Ctrl+A in the label editor selects its text; the right panel keeps what it shows.
TEST_F(HandsWindow, CtrlAInTheLabelEditorSelectsItsTextOnly)
{
    load(project(QStringLiteral("Alpha")));
    showRight(QStringLiteral("Beta"));
    const QString shown = state().Path4;
    QLineEdit *editor = startLabelEdit(1, QStringLiteral("Notes"));
    ASSERT_NE(editor, nullptr);
    editor->deselect();
    UserInput::key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(editor->selectedText(), QStringLiteral("Notes"));
    EXPECT_EQ(state().Path4, shown);
    EXPECT_TRUE(texts(4).contains(QStringLiteral("b"))) << texts(4).join(u',').toStdString();
    UserInput::key(Qt::Key_Escape);
}


// A label typed in place renames the file on disk, its extension kept; a name Windows does not
// allow, or one another file of the folder has, renames nothing and says so, asking nothing.
TEST_F(HandsWindow, ALabelTypedInPlaceRenamesTheFileOrSaysWhyNot)
{
    TestEnv::writeFile(QStringLiteral("Projects/Alpha/other.txt"), "other");
    load(project(QStringLiteral("Alpha")));
    const QString folder = TestEnv::home() + QStringLiteral("/Projects/Alpha/");
    auto rename = [&](const QString &from, const QString &typed) {
        QLineEdit *editor = startLabelEdit(1, from);
        ASSERT_NE(editor, nullptr) << from.toStdString();
        UserInput::key(Qt::Key_A, Qt::ControlModifier);
        UserInput::type(typed);
        UserInput::key(Qt::Key_Return);
        QApplication::processEvents();
    };
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("недопустимое имя"));
    ASSERT_NO_FATAL_FAILURE(rename(QStringLiteral("plan"), QStringLiteral("plan:2")));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка в модуле ListView1_AfterLabelEdit"));
    ASSERT_NO_FATAL_FAILURE(rename(QStringLiteral("plan"), QStringLiteral("other")));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(TestEnv::readFile(folder + QStringLiteral("plan.txt")), QByteArray("alpha"));
    EXPECT_EQ(TestEnv::readFile(folder + QStringLiteral("other.txt")), QByteArray("other"));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Newname.dat")));
    ASSERT_NE(row(1, QStringLiteral("plan")), nullptr) << texts(1).join(u',').toStdString();

    ASSERT_NO_FATAL_FAILURE(rename(QStringLiteral("plan"), QStringLiteral("итог")));
    EXPECT_EQ(TestEnv::readFile(folder + QStringLiteral("итог.txt")), QByteArray("alpha"));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("plan.txt")));
    EXPECT_NE(row(1, QStringLiteral("итог")), nullptr) << texts(1).join(u',').toStdString();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'\n').toStdString();
}

// The unsorted objects row ". .." chooses a composite project, as the toolbar's "Folders" does:
// the folder browser "Выбор Составного проекта", and the project chosen in the view window.
TEST_F(HandsWindow, TheUnsortedObjectsRowChoosesACompositeProject)
{
    load(project({}));
    ASSERT_TRUE(texts(1).contains(QStringLiteral(". .."))) << texts(1).join(u',').toStdString();
    TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"),
                                  {{QStringLiteral("OKFlag"), true},
                                   {QStringLiteral("Path"), project(QStringLiteral("Beta"))},
                                   {QStringLiteral("File"), true},
                                   {QStringLiteral("CloseFold"), true},
                                   {QStringLiteral("Template"), QStringLiteral("*.*")}});
    ASSERT_TRUE(activate(1, QStringLiteral(". ..")));
    ASSERT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(TestEnv::boxes().shown().back().arguments.value(QStringLiteral("title")).toString(),
              QStringLiteral("Выбор Составного проекта"));
    EXPECT_TRUE(WinPath::samePath(state().Path1, project(QStringLiteral("Beta")))) << state().Path1.toStdString();
    EXPECT_TRUE(texts(1).contains(QStringLiteral("b"))) << texts(1).join(u',').toStdString();
}

// With the built-in browser, Alt+Enter shows a page in the browser's one main window, the same
// window each time; Shift+Enter opens a window of its own.
TEST_F(HandsWindow, AltEnterReusesTheBrowsersMainWindowAndShiftEnterAddsOne)
{
    TestEnv::writeFile(QStringLiteral("Projects/Alpha/page.htm"), "<p>page</p>");
    load(project(QStringLiteral("Alpha")));
    state().webViewFlag = 0;
    qDeleteAll(Web::frmWebBrowser::windows());
    ASSERT_TRUE(clickRow(1, QStringLiteral("page"))) << texts(1).join(u',').toStdString();
    // The keys go to the panel again once the main window is the active one.
    auto backToThePanel = [&] {
        m_form->activateWindow();
        UserInput::waitUntil([&] { return m_form->isActiveWindow(); });
        lv(1)->currentView()->setFocus();
    };
    for (int i = 0; i < 3; ++i) {
        backToThePanel();
        UserInput::key(Qt::Key_Return, Qt::AltModifier);
    }
    ASSERT_EQ(Web::frmWebBrowser::windows().size(), 1);
    EXPECT_TRUE(Web::frmWebBrowser::windows().first()->requestedAddress().endsWith(QStringLiteral("page.htm")))
        << Web::frmWebBrowser::windows().first()->requestedAddress().toStdString();
    backToThePanel();
    UserInput::key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Web::frmWebBrowser::windows().size(), 2);
    qDeleteAll(Web::frmWebBrowser::windows());
}

// "Свойства" of an Internet shortcut to an FTP address in the Quick Launch panel opens the FTP
// properties window, named by the file; what it gives is stored, the file's local work kept.
TEST_F(HandsWindow, PropertiesOfAnFtpShortcutInQuickLaunchOpenTheFtpWindow)
{
    load(project(QStringLiteral("Alpha")), QStringLiteral("[View]\r\nSrv=1\r\n"));
    const QString quick = panels().Get_Path(2);
    QDir().mkpath(WinPath::toNative(quick));
    const QString url = quick + QStringLiteral("\\Сервер.url");
    TestEnv::writeFile(WinPath::toNative(url).mid(TestEnv::home().size() + 1),
                       "[InternetShortcut]\r\nURL=ftp://files.example.org/pub\r\n[Tovrel]\r\nLocalPath=Приёмка,C:\\Temp\r\n");
    panels().Navigate2(quick, QString());
    QAbstractItemView *view = lv(2)->currentView();
    const QModelIndex shortcut = UserInput::rowWithText(view, QStringLiteral("Сервер"));
    ASSERT_TRUE(shortcut.isValid()) << texts(2).join(u',').toStdString();
    ASSERT_TRUE(view->isVisible());
    QVariantMap answer{{QStringLiteral("OKFlag"), true}, {QStringLiteral("name"), QStringLiteral("Сервер")},
                       {QStringLiteral("server"), QStringLiteral("files.example.org")},
                       {QStringLiteral("folder"), QStringLiteral("/incoming")},
                       {QStringLiteral("port"), QStringLiteral("21")}};
    TestEnv::boxes().answerDialog(QStringLiteral("frmFTPprop"), answer);
    const QString why = UserInput::chooseInPopupOpenedBy(
        [&] { UserInput::clickRow(view, shortcut, Qt::NoModifier, Qt::RightButton); }, {QStringLiteral("Свойства")});
    ASSERT_EQ(why.toStdString(), std::string());
    ASSERT_EQ(TestEnv::boxes().pendingAnswers(), 0) << TestEnv::boxes().unexpected().join(u'\n').toStdString();
    const QVariantMap asked = TestEnv::boxes().shown().back().arguments;
    EXPECT_EQ(asked.value(QStringLiteral("name")).toString(), QStringLiteral("Сервер"));
    EXPECT_EQ(asked.value(QStringLiteral("server")).toString(), QStringLiteral("files.example.org"));
    EXPECT_TRUE(asked.value(QStringLiteral("localName")).toString().isEmpty());
    EXPECT_EQ(PanelListing::ReadUrlFile(url), QStringLiteral("ftp://files.example.org:21/incoming"));
    EXPECT_TRUE(TestEnv::readFile(WinPath::toNative(url)).contains("LocalPath=Приёмка,C:\\Temp"));
}

// "Правая ▸ Быстрый Запуск" in the active right panel: files and folders shown, hidden ones not,
// and the filter toolbar shows it.
TEST_F(HandsWindow, QuickLaunchInTheRightPanelShowsFilesAndFoldersButNoHiddenOnes)
{
    load(project(QStringLiteral("Alpha")));
    const QString quick = panels().Get_Path(2);
    const QString native = WinPath::toNative(quick);
    QDir().mkpath(native + QStringLiteral("/Папка"));
    TestEnv::writeFile(native.mid(TestEnv::home().size() + 1) + QStringLiteral("/видно.txt"), "v");
    TestEnv::writeFile(native.mid(TestEnv::home().size() + 1) + QStringLiteral("/.скрыто.txt"), "h");
    showRight(QStringLiteral("Beta"));
    clickSpace(4);
    ASSERT_EQ(m_form->Ind_listview, 4);
    Forms::Toolbar *filter = m_form->Toolbar2();
    Forms::Button *hidden = filter->Buttons().Item(QStringLiteral("ShowHidden"));
    ASSERT_NE(hidden, nullptr);
    if (hidden->Value() != Forms::Button::tbrPressed)
        UserInput::press(hidden->widget());
    ASSERT_TRUE(panels().panel[4].filter.ShowHidden);
    ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Правая"), QStringLiteral("Быстрый Запуск")}), QString());
    EXPECT_TRUE(WinPath::samePath(state().Path4, quick)) << state().Path4.toStdString();
    EXPECT_TRUE(texts(4).contains(QStringLiteral("видно"))) << texts(4).join(u',').toStdString();
    EXPECT_TRUE(texts(4).contains(QStringLiteral("Папка"))) << texts(4).join(u',').toStdString();
    EXPECT_FALSE(texts(4).contains(QStringLiteral(".скрыто"))) << texts(4).join(u',').toStdString();
    EXPECT_FALSE(panels().panel[4].filter.ShowHidden);
    EXPECT_NE(hidden->Value(), Forms::Button::tbrPressed);
    EXPECT_EQ(filter->Buttons().Item(QStringLiteral("File"))->Value(), Forms::Button::tbrPressed);
    EXPECT_EQ(filter->Buttons().Item(QStringLiteral("CloseFold"))->Value(), Forms::Button::tbrPressed);
}
