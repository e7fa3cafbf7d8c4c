// The chooser in the running main window: its kinds with and without a current project, and
// "Проекты ▸ Новый ▸ Выбрать ..." and Ctrl+N making an Internet link that the view window
// lists and selects.

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Profile.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/dialogs/frmBrowse.h"
#include "Platform/Forms/PlainControls.h"
#include "Tovrel/panels/Works.h"
#include <QMenu>
#include <QTimer>
#include <QLineEdit>
#include "Tovrel/newproject/NewProjectChooser.h"
#include "Tovrel/newproject/windows/FileNameWindow.h"
#include "Tovrel/newproject/windows/NewProjectWindows.h"
#include "Tovrel/newproject/windows/frmAboutPrj.h"
#include "Tovrel/newproject/windows/frmCache.h"
#include "Platform/FileOperation/Trash.h"
#include <QTreeWidget>
#include "Quenta/cShell.h"
#include "NewNameTable/DlgFO.h"
#include <QPlainTextEdit>
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/newproject/tests/ShellWithProject.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"
#include "Platform/Process/Process.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Quenta/cQuenta.h"
#include <QTextBrowser>
#include <QUrl>
#include <QtEndian>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include "Quenta/IconExtract.h"
#include "Tovrel/ftp/FtpWorkFile.h"
#include "Tovrel/ftp/FtpWorkProps.h"
#include "Platform/Forms/PictureBox.h"
#include "Tovrel/panels/PanelShortcut.h"
#include "Tovrel/services/ShellNames.h"
#include <QTabBar>
#include <QTabWidget>
#include "Glimra/MakeGlimra.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace NewProject;

TEST(NewProjectWindow, WithoutAProjectOnlyMailAndAddressBookKindsCanBeChosen)
{
    for (const bool projectSet : {false, true}) {
        frmTypPrj window(projectSet);
        for (int k = LinkExDoc; k <= NewProject::Relative; ++k)
            EXPECT_EQ(window.option(k)->isEnabled(), kindEnabled(Kind(k), projectSet)) << k;
        EXPECT_TRUE(window.option(initialKind(projectSet))->isChecked());
        EXPECT_EQ(window.answer().value("kind").toInt(), 0);  // not confirmed yet
        window.option(Org)->setChecked(true);
        window.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        EXPECT_EQ(window.answer().value("kind").toInt(), int(Org));
    }
}

// The link window offers the choice between automatic and manual links only when asked, with
// the manual one chosen; its browse buttons give way to it.
TEST(LinkWindow, TheAutomaticChoiceIsOfferedWhenAskedAndAnswered)
{
    frmNewURLPrj plain({{"name", "Сайт"}, {"address", "http://example.org/"}});
    EXPECT_EQ(plain.optAuto(), nullptr);
    auto visibleButtons = [](QDialog &w) {
        QStringList out;
        for (QPushButton *b : w.findChildren<QPushButton *>())
            if (b->isVisibleTo(&w))
                out << b->text();
        return out;
    };
    EXPECT_TRUE(visibleButtons(plain).contains(QStringLiteral("Обзор")));
    EXPECT_FALSE(plain.answer().contains("optAuto"));

    frmNewURLPrj choice({{"name", "http://a.test/"}, {"address", "http://a.test/"}, {"Frame1", true}});
    ASSERT_NE(choice.optAuto(), nullptr);
    EXPECT_TRUE(choice.optManual()->isChecked());
    EXPECT_EQ(choice.optManual()->text(), QStringLiteral("Корректировать  параметры вручную"));
    EXPECT_EQ(visibleButtons(choice), (QStringList{"OK", "Cancel"}));
    choice.optAuto()->setChecked(true);
    choice.OKButton()->click();
    const QVariantMap a = choice.answer();
    EXPECT_FALSE(a.value("CancelDlg").toBool());
    EXPECT_TRUE(a.value("optAuto").toBool());
    EXPECT_EQ(a.value("address").toString(), QStringLiteral("http://a.test/"));
}

TEST(FileNameWindow, ShowsThePromptAndTheObjectsPictureAndAnswersWhatWasTyped)
{
    // The name window as the program's start-up registers it.
    Form1 shell;
    shell.setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    ShellStartup::install(shell);
    const auto ask = Boxes::registeredDialog(QStringLiteral("frmNewDoc"));
    ASSERT_TRUE(bool(ask));
    const QString file = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("Дом/план.txt"), "x"));
    const QString folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Дом/Чертежи")));
    setPictures([](const QString &key) {
        QPixmap p(32, 32);
        p.fill(key == QLatin1String("Work") ? Qt::red : Qt::blue);
        return p;
    });
    struct Case {
        const char *what;
        QString path, picture;
        bool extensionShown, ok;
    } const cases[] = {{"a file", file, "", true, true},
                       {"a folder", folder, "", false, true},
                       {"a work's picture", file, "Work", false, true},
                       {"cancelled", file, "", true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bool checked = false;
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<frmNewDocFileName *>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            checked = true;
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Переименование"));
            EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
            EXPECT_EQ(w->Label1()->text(), QStringLiteral("Введите новое имя"));
            EXPECT_EQ(w->Label2()->text(), QString());
            EXPECT_EQ(w->Text1()->text(), QStringLiteral("план"));
            EXPECT_EQ(w->Text1()->selectedText(), QStringLiteral("план"));
            EXPECT_EQ(w->Text2()->isVisible(), c.extensionShown);
            EXPECT_FALSE(w->Picture1()->pixmap().isNull());
            if (!c.picture.isEmpty())
                EXPECT_EQ(w->Picture1()->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
            w->Text1()->setText(QStringLiteral("итог"));
            w->Text2()->setText(QStringLiteral("md"));
            (c.ok ? w->cmdOK() : w->cmdClose())->click();
        });
        const QVariantMap a = ask({{"Mode", 1}, {"Caption", QStringLiteral("Переименование")},
                                   {"Prompt", QStringLiteral("Введите новое имя")}, {"FilePath", c.path},
                                   {"FileName", QStringLiteral("план")}, {"FileExtension", QStringLiteral("txt")},
                                   {"PictureName", c.picture}});
        EXPECT_TRUE(checked);
        EXPECT_EQ(a.value("OKFlag").toBool(), c.ok);
        EXPECT_EQ(a.value("FileName").toString(), c.ok ? QStringLiteral("итог") : QString());
        EXPECT_EQ(a.value("FileExtension").toString(), c.ok ? QStringLiteral("md") : QString());
    }
    setPictures({});
}

TEST(ProjectInformationWindow, CommentsAreStoredWhereTheirKindKeepsThem)
{
    const QString folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты/Дом")));
    const QString dirinfo = folder + QStringLiteral("\\dirinfo");
    const QString lnk = folder + QStringLiteral("\\план.lnk");
    const QString url = folder + QStringLiteral("\\сайт.url");
    cShell shell;
    ASSERT_TRUE(shell.CreateShellLink(lnk, folder, QString(), QString(), QString(), 0, cShell::SHOWNORMAL,
                                      QStringLiteral("Описание ярлыка")));
    Profile::WritePrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), QStringLiteral("http://a/"), url);
    Profile::WritePrivateProfileString(QStringLiteral("Tovrel"), QStringLiteral("Comments"), QStringLiteral("старое"), url);
    auto native = [](const QString &w) { return WinPath::toNative(w); };
    auto edit = [](const QString &path, int type, const QString &text, bool ok) {
        frmAboutPrj w(path, type);
        const QString shown = w.Text1()->toPlainText();
        w.Text1()->setPlainText(text);
        (ok ? w.cmdOK() : w.cmdCancel())->click();
        return shown;
    };

    // A folder without comments: nothing shown, an empty OK makes no file; a comment is
    // written, Закрыть keeps it, an emptied one deletes the file.
    EXPECT_EQ(edit(dirinfo, 0, QString(), true), QString());
    EXPECT_FALSE(QFileInfo::exists(native(dirinfo)));
    edit(dirinfo, 0, QStringLiteral("Дом у реки"), true);
    EXPECT_EQ(TestEnv::readFile(native(dirinfo)), CodePage::toAnsi(QStringLiteral("Дом у реки\r\n")));
    EXPECT_EQ(edit(dirinfo, 0, QStringLiteral("другое"), false), QStringLiteral("Дом у реки"));
    EXPECT_EQ(edit(dirinfo, 2, QString(), true), QStringLiteral("Дом у реки"));
    EXPECT_FALSE(QFileInfo::exists(native(dirinfo)));
    // Lines of the text are parted by CR LF in the file; shown and stored again, the file stays.
    edit(dirinfo, 0, QStringLiteral("Дом\nу реки"), true);
    const QByteArray twoLines = CodePage::toAnsi(QStringLiteral("Дом\r\nу реки\r\n"));
    EXPECT_EQ(TestEnv::readFile(native(dirinfo)), twoLines);
    EXPECT_EQ(edit(dirinfo, 0, QStringLiteral("Дом\nу реки"), true), QStringLiteral("Дом\nу реки"));
    EXPECT_EQ(TestEnv::readFile(native(dirinfo)), twoLines);

    // A shortcut's description is shown and never written.
    const QByteArray link = TestEnv::readFile(native(lnk));
    EXPECT_EQ(edit(lnk, 4, QStringLiteral("новое"), true), QStringLiteral("Описание ярлыка"));
    EXPECT_EQ(TestEnv::readFile(native(lnk)), link);

    // A link's comments stay one value: a line break cannot add a key.
    EXPECT_EQ(edit(url, 6, QStringLiteral("строка 1\nURL=file:///etc/passwd"), true), QStringLiteral("старое"));
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), QString(), url),
              QStringLiteral("http://a/"));
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("Tovrel"), QStringLiteral("Comments"), QString(), url),
              QStringLiteral("строка 1 URL=file:///etc/passwd"));
}

using ChooserInShell = ShellWithProject;

TEST_F(ChooserInShell, TheMenuItemAndCtrlNMakeALinkThatTheViewWindowSelects)
{
    auto form = load();
    ASSERT_EQ(form->state().DirPath, m_home);
    form->panels().UpdateMenuVisibility();
    Forms::Menu *item = form->Menus(QStringLiteral("mnuProjNewSample"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->Visible());

    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmTypPrj"), {{"kind", int(Url)}})
        .answerDialog(QStringLiteral("frmNewURLPrj"),
                      {{"CancelDlg", false}, {"name", "Сайт: дом"}, {"address", "https://example.org/дом"}});
    item->action()->trigger();
    const QString file = WinPath::toNative(m_home + QStringLiteral("\\Сайт  дом.url"));
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), QString(),
                                               WinPath::fromNative(file)),
              QStringLiteral("https://example.org/дом"));
    Forms::ListItem *selected = form->ListView1(1)->SelectedItem();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->Text(), QStringLiteral("Сайт: дом"));

    // Ctrl+N in the view window opens the chooser; Отмена leaves the folder as it was.
    TestEnv::boxes().answerDialog(QStringLiteral("frmTypPrj"), {{"kind", 0}});
    form->ListView1(1)->setFocus();
    QTest::keyClick(form->ListView1(1), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(QDir(WinPath::toNative(m_home)).entryList(QDir::Files).size(), 3);  // план.txt, the link, Newname.dat

    // Alt+C opens the cache window while a current project is set, and does nothing without.
    TestEnv::boxes().answerDialog(QStringLiteral("frmCache"), {{"cacheChanged", false}});
    QTest::keyClick(form->ListView1(1), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    const size_t shown = TestEnv::boxes().shown().size();
    Profile::WritePrivateProfileString(QStringLiteral("Path"), QStringLiteral("CurrentProject"), QString(), ShellSettings::IniPath());
    form->mnuAppAddtoCash_Click();
    EXPECT_EQ(TestEnv::boxes().shown().size(), shown);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

namespace {

// The cache window fails as it opens; every message box is kept.
class FailingCacheWindow : public TestEnv::DialogBoxes {
public:
    QStringList messages;
    int msgBox(const QString &prompt, int style, const QString &) override
    {
        messages << prompt + QStringLiteral(" |") + QString::number(style);
        return Boxes::vbOK;
    }
    QVariantMap dialog(const QString &name, const QVariantMap &) override
    {
        if (name == QLatin1String("frmCache"))
            Vb::raise(76, QStringLiteral("Path not found"));
        return {};
    }
};

} // namespace

// A cache window that fails to open is told in the module error box.
TEST_F(ChooserInShell, AltCReportsACacheWindowThatFailsToOpen)
{
    auto form = load();
    auto provider = std::make_unique<FailingCacheWindow>();
    FailingCacheWindow *boxes = provider.get();
    auto previous = Boxes::setProvider(std::move(provider));
    form->ListView1(1)->setFocus();
    QTest::keyClick(form->ListView1(1), Qt::Key_C, Qt::AltModifier);
    // The messages read before the test's own provider is put back (which frees this one).
    const QStringList messages = boxes->messages;
    Boxes::setProvider(std::move(previous));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Ошибка в модуле Form1.mnuAppAddtoCach_click \n76  Path not found |")
                                    + QString::number(Boxes::vbCritical)});
}

// The view window shows a filter that hides links: a new link or document shortcut is listed
// with every file of its folder all the same, and selected. A shortcut without a program points
// at the quoted document itself, with one blank for its arguments.
TEST_F(ChooserInShell, ANewLinkIsListedAndSelectedThoughTheViewWindowShowsAFilter)
{
    auto form = load();
    const QString docs = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("docs")));
    const struct {
        NewProject::Kind kind;
        const char *dialog;
        QVariantMap answer;
        const char *shown;
    } cases[] = {
        {Url, "frmNewURLPrj", {{"CancelDlg", false}, {"name", "Сайт"}, {"address", "https://example.org/"}}, "Сайт"},
        {LinkNewDoc, "Form3",
         {{"result", 1}, {"projectName", "Смета"}, {"document", "смета"}, {"extension", "ods"}, {"parameters", QString()},
          {"documentFolder", docs}, {"application", -1}},
         "Смета"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        form->state().Template = QStringLiteral("*.txt");
        form->panels().Navigate(m_home, QStringLiteral("*.txt"), 1, 0, QString(), ShellHelpers::PathCollection());
        ASSERT_EQ(form->ListView1(1)->FindItem(QString::fromUtf8(c.shown)), nullptr);
        TestEnv::boxes()
            .answerDialog(QStringLiteral("frmTypPrj"), {{"kind", int(c.kind)}})
            .answerDialog(QString::fromUtf8(c.dialog), c.answer);
        form->ListView1(1)->setFocus();
        QTest::keyClick(form->ListView1(1), Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        Forms::ListItem *selected = form->ListView1(1)->SelectedItem();
        ASSERT_TRUE(selected);
        EXPECT_EQ(selected->Text(), QString::fromUtf8(c.shown));
    }
    cShell shell;
    QString target, work, args, icon;
    qint32 index = 0, show = 0;
    ASSERT_NE(shell.GetShellLinkInfo(m_home + QStringLiteral("\\Смета.lnk"), target, work, args, icon, index, show), 0);
    EXPECT_EQ(target, u'"' + docs + QStringLiteral("\\смета.ods\""));
    EXPECT_EQ(args, QStringLiteral(" "));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// The view window shows a Work of the project: after a new link or document shortcut it still
// shows that Work with its template.
TEST_F(ChooserInShell, AfterANewLinkOrDocumentShortcutTheViewWindowStillShowsItsWork)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Тексты/записка.txt"), "x");
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Тексты/смета.ods"), "x");
    WorkEntry w;
    w.Name = QStringLiteral("Записки");
    w.Paths = {m_home + QStringLiteral("\\Тексты")};
    w.Template = QStringLiteral("*.txt");
    Works::WorksAppend(m_home, {w});
    auto form = load();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QAbstractItemView *view = form->ListView1(1)->currentView();
    const auto rows = [&] {
        QStringList out;
        for (Forms::ListItem *item : form->ListView1(1)->ListItems())
            out << item->Text();
        return out;
    };
    UserInput::doubleClickRow(view, UserInput::rowWithText(view, QStringLiteral("Записки")));
    ASSERT_TRUE(UserInput::waitUntil([&] { return rows().contains(QStringLiteral("записка")); })) << rows().join(u'|').toStdString();
    ASSERT_FALSE(rows().contains(QStringLiteral("смета")));
    const QString docs = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("docs")));
    const struct {
        NewProject::Kind kind;
        const char *dialog;
        QVariantMap answer;
    } cases[] = {
        {Url, "frmNewURLPrj", {{"CancelDlg", false}, {"name", "Сайт"}, {"address", "https://example.org/"}}},
        {LinkNewDoc, "Form3",
         {{"result", 1}, {"projectName", "Смета"}, {"document", "смета"}, {"extension", "ods"}, {"parameters", QString()},
          {"documentFolder", docs}, {"application", -1}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dialog);
        TestEnv::boxes()
            .answerDialog(QStringLiteral("frmTypPrj"), {{"kind", int(c.kind)}})
            .answerDialog(QString::fromUtf8(c.dialog), c.answer);
        view->setFocus();
        UserInput::key(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        EXPECT_EQ(form->state().WN, QStringLiteral("0"));
        EXPECT_TRUE(rows().contains(QStringLiteral("записка"))) << rows().join(u'|').toStdString();
        EXPECT_FALSE(rows().contains(QStringLiteral("смета"))) << rows().join(u'|').toStdString();
    }
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

TEST_F(ChooserInShell, AWorkMadeThroughTheChooserOpensFromTheRightMenu)
{
    auto form = load();
    const QString picked = m_projects + QStringLiteral("\\Сад");
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/план сада.txt"), "x");
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmTypPrj"), {{"kind", int(NewProject::Work)}})
        .answerDialog(QStringLiteral("frmBrowse"), {{"OKFlag", true}, {"Path", picked}})
        .answerDialog(QStringLiteral("frmWorkProp"),
                      {{"oFlag", true}, {"txtName", "Сад"}, {"LvwPath1", QStringList{picked}}, {"LvwTemplates1", "*.*"},
                       {"chkChild", true}, {"chkInChild", true}});
    form->mnuProjNewSample_Click();
    WorkList works;
    ASSERT_TRUE(Works::Works_read(m_home, works));
    ASSERT_EQ(works.size(), 1);
    EXPECT_EQ(works[0].Path(), picked);

    // "Правая" lists it; chosen, the right panel shows the folder.
    emit form->Menus(QStringLiteral("mnuWorks"))->subMenu()->aboutToShow();
    const QList<QAction *> items = form->Menus(QStringLiteral("mnuWork0"))->subMenu()->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Сад"));
    items[0]->trigger();
    QStringList right;
    for (Forms::ListItem *item : form->ListView1(4)->ListItems())
        right << item->Text();
    EXPECT_TRUE(right.contains(QStringLiteral("план сада"))) << right.join(u',').toStdString();
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

namespace {

QString urlKey(const QString &file, const char *section, const char *key)
{
    return Profile::GetPrivateProfileString(QString::fromLatin1(section), QString::fromLatin1(key), QString(), file);
}

} // namespace

// The link window the start-up registered, reached through "Выбрать ...": Cancel makes nothing,
// and a web link keeps the icon chosen through its picture.
TEST_F(ChooserInShell, TheLinkWindowWritesAWebLinkWithItsIconAndCancelWritesNothing)
{
    auto form = load();
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString icon = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("icons/red.ico"), IconExtract::writeIco({red})));
    Boxes::FileDialogAnswer picked;
    picked.cancelled = false;
    picked.fileName = icon;
    const QStringList before = QDir(WinPath::toNative(m_home)).entryList(QDir::Files);

    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        TestEnv::boxes().answerDialog(QStringLiteral("frmTypPrj"), {{"kind", int(Url)}}).answerFile(picked, QString());
        bool driven = false;
        const TestEnv::RealWindow real(QStringLiteral("frmNewURLPrj"), [&](QWidget &top) {
            auto *w = qobject_cast<frmNewURLPrj *>(&top);
            ASSERT_NE(w, nullptr);
            driven = true;
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Создание простого проекта (ссылки на ресурс в Интернете)"));
            EXPECT_EQ(w->Picture1()->ToolTipText(), QStringLiteral("Для смены иконки нажмите правую кнопку мыши"));
            EXPECT_EQ(w->Command1(2)->toolTip(), QStringLiteral("Ввести параметры FTP-соединения"));
            EXPECT_TRUE(w->Command1(2)->isVisible());
            EXPECT_EQ(w->CancelButton()->text(), QStringLiteral("Cancel"));
            w->Text1()->setText(QStringLiteral("Новости: дом"));
            w->Text2()->setText(QStringLiteral("https://example.org/news"));
            QTest::mouseClick(w->Picture1(), Qt::RightButton);
            EXPECT_EQ(w->Picture1()->Picture().pixmap().toImage().pixelColor(16, 16), QColor(Qt::red));
            (ok ? w->OKButton() : w->CancelButton())->click();
        });
        form->mnuProjNewSample_Click();
        EXPECT_TRUE(driven);
        EXPECT_EQ(real.shown(), 1);
        if (!ok) {
            EXPECT_EQ(QDir(WinPath::toNative(m_home)).entryList(QDir::Files), before);
            continue;
        }
        const QString file = m_home + QStringLiteral("\\Новости  дом.url");
        ASSERT_TRUE(QFileInfo::exists(WinPath::toNative(file)));
        EXPECT_EQ(urlKey(file, "InternetShortcut", "URL"), QStringLiteral("https://example.org/news"));
        EXPECT_EQ(urlKey(file, "InternetShortcut", "IconFile"), icon);
        EXPECT_EQ(urlKey(file, "InternetShortcut", "IconIndex"), QStringLiteral("0"));
        EXPECT_FALSE(TestEnv::readFile(WinPath::toNative(file)).contains("[Tovrel]"));
        Forms::ListItem *selected = form->ListView1(1)->SelectedItem();
        ASSERT_TRUE(selected);
        EXPECT_EQ(selected->Text(), QStringLiteral("Новости: дом"));
    }
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// The link window stays open while its OK cannot write: an empty address, and "Переименовать" to
// a name taken, which gives the focus back to the name; the next OK writes the link.
TEST_F(ChooserInShell, TheLinkWindowStaysOpenUntilItsOkWritesTheLink)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Сайт.url"), "[InternetShortcut]\r\nURL=https://old.example.org/\r\n");
    auto form = load();
    QStringList seen;
    const TestEnv::RealWindow real(QStringLiteral("frmNewURLPrj"), [&](QWidget &top) {
        auto *w = qobject_cast<frmNewURLPrj *>(&top);
        ASSERT_NE(w, nullptr);
        UserInput::press(w->Text1());
        UserInput::type(QStringLiteral("Сайт"));
        TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Введите адрес страницы!"));
        UserInput::press(w->OKButton());
        seen << (w->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
        UserInput::press(w->Text2());
        UserInput::type(QStringLiteral("https://example.org/new"));
        TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(2));
        UserInput::press(w->OKButton());
        seen << (w->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
        EXPECT_EQ(QApplication::focusWidget(), w->Text1());
        w->Text1()->selectAll();
        UserInput::type(QStringLiteral("Сайт новый"));
        UserInput::press(w->OKButton());
        seen << (w->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
    });
    TestEnv::boxes().answerDialog(QStringLiteral("frmTypPrj"), {{"kind", int(Url)}});
    ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Проекты"), QStringLiteral("Новый"), QStringLiteral("Выбрать ...")}),
              QString());
    EXPECT_EQ(real.shown(), 1);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("open"), QStringLiteral("open"), QStringLiteral("closed")}));
    EXPECT_EQ(urlKey(m_home + QStringLiteral("\\Сайт новый.url"), "InternetShortcut", "URL"), QStringLiteral("https://example.org/new"));
    EXPECT_EQ(urlKey(m_home + QStringLiteral("\\Сайт.url"), "InternetShortcut", "URL"), QStringLiteral("https://old.example.org/"));
    Forms::ListItem *selected = form->ListView1(1)->SelectedItem();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->Text(), QStringLiteral("Сайт новый"));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// Ctrl+N, "Ссылка на ресурс в Интернете", the address typed into the real window (its three
// buttons themed): an FTP account before the host goes into the link's settings, an "@" in the
// path stays in the address.
TEST_F(ChooserInShell, AnFtpLinkTakesTheAccountBeforeItsHostOnly)
{
    auto form = load();
    const struct {
        const char *name, *typed, *stored, *user;
    } cases[] = {
        {"Счета", "ftp://ivan:pw@ftp.example.org/pub", "ftp://ftp.example.org/pub", "ivan"},
        {"Архив", "ftp://ftp.example.org/pub/files@2024/", "ftp://ftp.example.org/pub/files@2024/", "anonymous"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        QStringList kinds;
        const TestEnv::RealWindow real(QStringLiteral("frmNewURLPrj"), [&](QWidget &top) {
            auto *w = qobject_cast<frmNewURLPrj *>(&top);
            ASSERT_NE(w, nullptr);
            for (int i = 0; i < 3; ++i)
                kinds << MakeGlimra::instance().kindOf(w->Command1(i));
            UserInput::press(w->Text1());
            UserInput::type(QString::fromUtf8(c.name));
            UserInput::press(w->Text2());
            UserInput::type(QString::fromUtf8(c.typed));
            UserInput::press(w->OKButton());
        });
        TestEnv::boxes().answerDialog(QStringLiteral("frmTypPrj"), {{"kind", int(Url)}});
        QTest::keyClick(form->ListView1(1), Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(kinds, (QStringList{"Button", "Button", "Button"}));
        const QString file = m_home + u'\\' + QString::fromUtf8(c.name) + QStringLiteral(".url");
        EXPECT_EQ(urlKey(file, "InternetShortcut", "URL"), QString::fromUtf8(c.stored));
        EXPECT_EQ(urlKey(file, "Tovrel", "User"), QString::fromUtf8(c.user));
    }
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// The FTP button takes the address and the work's settings from the FTP properties window;
// the link made of them is an FTP work file the view window selects.
TEST_F(ChooserInShell, TheLinkWindowMakesAnFtpWorkFromTheFtpPropertiesWindow)
{
    auto form = load();
    const QString local = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты/Дом/Отчёты")));
    struct Case {
        const char *what;
        const char *typedName, *typedAddress;
        const char *server, *folder, *port;
        bool ok;
        const char *address, *name, *user, *password;
    } const cases[] = {
        {"server with a trailing slash, folder without a leading one, a port", "", "", "ftp.example.org/", "pub", "2121", true,
         "ftp://ftp.example.org:2121/pub", "ftp.example.org", "ivan", "секрет"},
        {"no port", "Архив", "", "files.example.org", "/in", "", true, "ftp://files.example.org/in", "Архив", "ivan", "секрет"},
        {"port 0, no folder", "Зеркало", "", "mirror.example.org", "", "0", true, "ftp://mirror.example.org", "Зеркало", "ivan",
         "секрет"},
        {"cancelled: the account is what the button cleared", "Ручной", "ftp://hand.example.org/", "other.example.org", "x", "21", false,
         "ftp://hand.example.org/", "Ручной", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FtpWorkProps::Form answer = FtpWorkProps::Form::design();
        answer.server = QString::fromUtf8(c.server);
        answer.folder = QString::fromUtf8(c.folder);
        answer.port = QString::fromUtf8(c.port);
        answer.login = QStringLiteral("ivan");
        answer.password = QStringLiteral("секрет");
        answer.templ = QStringLiteral("*.txt");
        answer.passive = true;
        answer.showFolders = false;
        answer.comments = QStringLiteral("Отчёты\r\nза год");  // its line breaks are dropped
        answer.localName = QStringLiteral("Отчёты");
        answer.paths = {local, m_home};
        answer.masks = {QStringLiteral("*.doc"), QStringLiteral("*.xls")};
        answer.child = false;
        answer.transp = true;
        answer.okFlag = c.ok;
        answer.cancelFlag = !c.ok;
        TestEnv::boxes()
            .answerDialog(QStringLiteral("frmTypPrj"), {{"kind", int(Url)}})
            .answerDialog(FtpWorkProps::kDialog, FtpWorkProps::toArguments(answer));
        const TestEnv::RealWindow real(QStringLiteral("frmNewURLPrj"), [&](QWidget &top) {
            auto *w = qobject_cast<frmNewURLPrj *>(&top);
            ASSERT_NE(w, nullptr);
            w->Text1()->setText(QString::fromUtf8(c.typedName));
            w->Text2()->setText(QString::fromUtf8(c.typedAddress));
            w->Command1(2)->click();
            EXPECT_EQ(w->Text2()->text(), QString::fromUtf8(c.address));
            EXPECT_EQ(w->Text1()->text(), QString::fromUtf8(c.name));
            EXPECT_EQ(w->FTPurl, c.ok);
            w->OKButton()->click();
        });
        form->mnuProjNewSample_Click();
        ASSERT_EQ(real.shown(), 1);
        // The FTP window starts with one "*.*" mask and both nested-folder flags ticked.
        const FtpWorkProps::Form asked = FtpWorkProps::fromArguments(TestEnv::shownDialog(FtpWorkProps::kDialog));
        EXPECT_EQ(asked.masks, QStringList{"*.*"});
        EXPECT_TRUE(asked.child && asked.inChild);
        EXPECT_FALSE(asked.transp);

        const QString file = m_home + QLatin1Char('\\') + QString::fromUtf8(c.name) + QStringLiteral(".url");
        ASSERT_TRUE(QFileInfo::exists(WinPath::toNative(file)));
        EXPECT_EQ(urlKey(file, "InternetShortcut", "URL"), QString::fromUtf8(c.address));
        EXPECT_EQ(urlKey(file, "Tovrel", "User"), QString::fromUtf8(c.user));
        EXPECT_EQ(urlKey(file, "Tovrel", "Method"), QStringLiteral("1"));
        EXPECT_EQ(urlKey(file, "Tovrel", "Password"), FtpWork::EncodeFtpPassword(QString::fromUtf8(c.password), 1));
        EXPECT_FALSE(QString::fromUtf8(TestEnv::readFile(WinPath::toNative(file))).contains(QStringLiteral("секрет")));
        EXPECT_EQ(urlKey(file, "Tovrel", "ShowFolders"), c.ok ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(urlKey(file, "Tovrel", "UseTemplforSubFolders"), QStringLiteral("1"));
        EXPECT_EQ(urlKey(file, "Tovrel", "PassiveMode"), c.ok ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(urlKey(file, "Tovrel", "Template"), c.ok ? QStringLiteral("*.txt") : QStringLiteral("*.*"));
        EXPECT_EQ(urlKey(file, "Tovrel", "Comments"), c.ok ? QStringLiteral("Отчётыза год") : QString());
        const QString line = urlKey(file, "Tovrel", "LocalPath");
        if (c.ok) {
            const WorkEntry w = Works::ParseWorkLine(line);
            EXPECT_EQ(w.Name, QStringLiteral("Отчёты"));
            EXPECT_EQ(w.Paths, (QStringList{local, m_home}));
            EXPECT_EQ(w.Template, QStringLiteral("*.doc,*.xls"));
            EXPECT_FALSE(w.ShowSubFolders);
            EXPECT_TRUE(w.TemplateInSubFolders);
            EXPECT_TRUE(w.Transparent);
        } else {
            EXPECT_EQ(line, QString());
        }
        Forms::ListItem *selected = form->ListView1(1)->SelectedItem();
        ASSERT_TRUE(selected);
        EXPECT_EQ(selected->Text(), QString::fromUtf8(c.name));
        EXPECT_EQ(selected->Icon(), QStringLiteral("FTP_CloseFold"));
    }
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// The letter, the person and the organisation chosen in the real chooser from the menu: each
// is made for the current project, and the organisation is listed and selected.
TEST_F(ChooserInShell, TheMailAndAddressBookKindsMakeTheirObjectsForTheCurrentProject)
{
    auto form = load();
    form->panels().UpdateMenuVisibility();
    auto chooseKind = [&](const QString &caption) {
        const TestEnv::RealWindow real(QStringLiteral("frmTypPrj"), [caption](QWidget &top) {
            for (QRadioButton *option : top.findChildren<QRadioButton *>())
                if (option->text().trimmed() == caption)
                    UserInput::press(option);
            UserInput::press(top.findChild<QPushButton *>(QStringLiteral("Command1")));
        });
        EXPECT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Проекты"), QStringLiteral("Новый"),
                                                          QStringLiteral("Выбрать ...")}),
                  QString());
        EXPECT_EQ(real.shown(), 1) << caption.toStdString();
    };

    TestEnv::boxes().answerDialog(QStringLiteral("NewLetter2"), {});
    chooseKind(QStringLiteral("Письмо"));
    const QString project = TestEnv::shownDialog(QStringLiteral("NewLetter2")).value(QStringLiteral("Project")).toString();
    EXPECT_TRUE(project.endsWith(QStringLiteral("Дом"))) << project.toStdString();

    TestEnv::boxes().answerDialog(QStringLiteral("frmMain"), {});
    chooseKind(QStringLiteral("Персона Адресной книги"));
    EXPECT_EQ(TestEnv::shownDialog(QStringLiteral("frmMain")).value(QStringLiteral("rProject")).toString(), project);
    EXPECT_TRUE(TestEnv::shownDialog(QStringLiteral("frmMain")).value(QStringLiteral("AddRecord")).toBool());

    // The pack is stored for the project; the letter manager that would show it is not running.
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmPackProp"), {{"txtName", "Счета"}})
        .answerMsg(Boxes::vbOK, QStringLiteral("Менеджер писем недоступен"));
    chooseKind(QStringLiteral("Пачка писем"));
    const QVariantList packProjects = TestEnv::shownDialog(QStringLiteral("frmPackProp")).value(QStringLiteral("LvwPrj")).toList();
    ASSERT_EQ(packProjects.size(), 1);
    EXPECT_EQ(packProjects.first().toMap().value(QStringLiteral("Project")).toString(), project);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);

    TestEnv::boxes().answerInput(QStringLiteral("Рога и копыта"), QStringLiteral("организации"));
    chooseKind(QStringLiteral("Организация"));
    Forms::ListItem *selected = form->ListView1(1)->SelectedItem();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->Text(), QStringLiteral("Рога и копыта"));
    EXPECT_EQ(selected->SubItems(1), QStringLiteral(" Организация"));
    EXPECT_GT(selected->Tag().toInt(), 0);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// The chooser as the shell shows it: its fixed size, the options in "Новый проект" with the
// pictures of the left column in the frame to its left and those of the right column in the
// frame to its right, each kind of object with the panels' own picture, the help button themed.
TEST_F(ChooserInShell, TheChooserShowsEachColumnsPicturesInTheFrameBesideIt)
{
    auto form = load();
    const TestEnv::RealWindow real(QStringLiteral("frmTypPrj"), [&](QWidget &top) {
        // Its designed size, or larger where the font needs it: no option's caption clipped.
        EXPECT_GE(top.width(), Forms::Twips::toPixelsX(6825));
        EXPECT_GE(top.height(), Forms::Twips::toPixelsY(4995));
        for (QRadioButton *option : top.findChildren<QRadioButton *>())
            EXPECT_GE(option->width(), option->sizeHint().width()) << option->text().toStdString();
        auto *options = top.findChild<QWidget *>(QStringLiteral("Frame1"));
        auto *left = top.findChild<QWidget *>(QStringLiteral("Frame2"));
        auto *right = top.findChild<QWidget *>(QStringLiteral("Frame4"));
        ASSERT_TRUE(options && left && right);
        EXPECT_LT(left->geometry().right(), options->geometry().left());
        EXPECT_GT(right->geometry().left(), options->geometry().right());
        for (int kind = LinkExDoc; kind <= NewProject::Relative; ++kind) {
            auto *picture = top.findChild<QLabel *>(QStringLiteral("picture%1").arg(kind));
            ASSERT_TRUE(picture) << kind;
            EXPECT_EQ(picture->parentWidget(), kind <= Mail ? left : right) << kind;
            EXPECT_EQ(options->isAncestorOf(top.findChild<QRadioButton *>(QStringLiteral("kind%1").arg(kind))), true) << kind;
        }
        const QImage pack = top.findChild<QLabel *>(QStringLiteral("picture%1").arg(int(Pack)))->pixmap().toImage();
        const QImage shell = form->panels().LargeImages(1)->Item(QStringLiteral("Pack"))->Picture().pixmap().toImage();
        EXPECT_EQ(pack.convertToFormat(QImage::Format_ARGB32), shell.convertToFormat(QImage::Format_ARGB32));
        EXPECT_EQ(MakeGlimra::instance().kindOf(top.findChild<QPushButton *>(QStringLiteral("cmdHelp"))), QStringLiteral("Button"));
        UserInput::press(top.findChild<QPushButton *>(QStringLiteral("Command2")));
    });
    form->ListView1(1)->widget()->setFocus();
    UserInput::key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(real.shown(), 1);
}

// A step that fails is told in the chooser's box, and the next steps run: a shortcut whose
// display-name record cannot be written is listed all the same.
TEST_F(ChooserInShell, AFailedStepIsToldInTheChoosersBoxAndTheNextStepsRun)
{
    const QString doc = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("Документы/план.odt"), "x"));
    TestEnv::makeDir(QStringLiteral("Проекты/Дом/Newname.dat"));
    auto form = load();
    Boxes::FileDialogAnswer picked;
    picked.cancelled = false;
    picked.fileName = doc;
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmTypPrj"), {{"kind", int(LinkExDoc)}})
        .answerFile(picked)
        .answerDialog(QStringLiteral("InputNameAndComments"), {{"result", 1}, {"name", QStringLiteral("План: год")}, {"comments", QString()}})
        .answerMsg(Boxes::vbOK, QStringLiteral("Ошибка в модуле fmTypPrj"));
    form->ListView1(1)->widget()->setFocus();
    UserInput::key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    const Boxes::ScriptedBoxes::Shown &told = TestEnv::boxes().shown().back();
    EXPECT_TRUE(told.prompt.startsWith(QStringLiteral("Ошибка в модуле fmTypPrj \n70 "))) << told.prompt.toStdString();
    EXPECT_EQ(told.style, Boxes::vbOKOnly);
    EXPECT_TRUE(QFileInfo::exists(WinPath::toNative(m_home + QStringLiteral("\\План  год.lnk"))));
    EXPECT_TRUE(UserInput::rowWithText(form->ListView1(1)->currentView(), QStringLiteral("План  год")).isValid());
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// "Новый документ" chosen by Ctrl+N and the real new-document window: the name typed, the
// cache's application picked from the list (which holds only the applications), and the
// program started with the document's path.
TEST_F(ChooserInShell, ANewDocumentStartsTheApplicationPickedFromTheCache)
{
    const QString said = TestEnv::home() + QStringLiteral("/started.txt");
    const QString program = TestEnv::writeFile(QStringLiteral("bin/editor"),
                                               "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + said.toUtf8() + "'\n");
    QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TestEnv::makeDir(QStringLiteral("Проекты/Дом/Cache"));
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(QColor(220, 0, 0));
    const QString icon = TestEnv::home() + QStringLiteral("/editor.ico");
    ASSERT_TRUE(red.save(icon, "ICO"));
    cShell shell;
    ASSERT_TRUE(shell.CreateShellLink(m_home + QStringLiteral("\\Cache\\editor.lnk"), WinPath::fromNative(program), QString(),
                                      QStringLiteral("--new"), WinPath::fromNative(icon), 0, cShell::SHOWNORMAL));
    auto form = load();
    int applicationRows = -1;
    QSize iconShown;
    QColor iconColour;
    TestEnv::boxes().answerDialog(QStringLiteral("frmTypPrj"), {{"kind", int(NewDoc)}});
    const TestEnv::RealWindow document(QStringLiteral("frmNewDoc"), [&](QWidget &top) {
        auto *apps = top.findChild<QComboBox *>();
        applicationRows = apps->count();
        // The shortcut's own icon, drawn at 32 pixels.
        const QIcon shown = apps->itemIcon(0);
        iconShown = shown.actualSize(apps->iconSize()).boundedTo(apps->iconSize());
        iconColour = shown.pixmap(apps->iconSize()).toImage().pixelColor(iconShown.width() / 2, iconShown.height() / 2);
        const QList<QLineEdit *> boxes = top.findChildren<QLineEdit *>();
        UserInput::press(boxes.value(0));
        UserInput::type(QStringLiteral("Итоги"));
        UserInput::press(boxes.value(1));
        UserInput::type(QStringLiteral("txt"));
        apps->setFocus();
        UserInput::key(Qt::Key_Down);
        for (QPushButton *b : top.findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("OK"))
                UserInput::press(b);
    });
    form->ListView1(1)->setFocus();
    UserInput::key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(document.shown(), 1);
    EXPECT_EQ(applicationRows, 1);
    EXPECT_EQ(iconShown, QSize(32, 32));
    EXPECT_GT(iconColour.red(), 180);
    EXPECT_LT(iconColour.green(), 60);
    ASSERT_TRUE(UserInput::waitUntil([&] { return QFileInfo(said).size() > 0; }, 10000));
    EXPECT_EQ(TestEnv::readFile(said),
              (WinPath::toNative(m_home) + QStringLiteral("/Итоги.txt\n--new\n")).toUtf8());
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// No application chosen: the desktop's default application for the document's type starts with
// the path of the document, which does not exist yet (the user's mimeapps.list names it).
// While the new-document window is up the main window shows the hourglass; a program of the
// cache that cannot be started is told in the command's box, its number, two blanks and the
// description.
TEST_F(ChooserInShell, ANewDocumentWhoseProgramCannotStartIsToldInTheCommandsBox)
{
    TestEnv::makeDir(QStringLiteral("Проекты/Дом/Cache"));
    cShell shell;
    ASSERT_TRUE(shell.CreateShellLink(m_home + QStringLiteral("\\Cache\\editor.lnk"), QStringLiteral("C:\\нет\\editor"), QString(),
                                      QString(), QString(), 0, cShell::SHOWNORMAL));
    auto form = load();
    bool hourglass = false;
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmTypPrj"), {{"kind", int(NewDoc)}})
        .answerMsg(Boxes::vbOK, QStringLiteral("Ошибка в модуле frmNewDoc_click"));
    const TestEnv::RealWindow document(QStringLiteral("frmNewDoc"), [&](QWidget &top) {
        hourglass = form->cursor().shape() == Qt::WaitCursor;
        auto *apps = top.findChild<QComboBox *>();
        const QList<QLineEdit *> boxes = top.findChildren<QLineEdit *>();
        UserInput::press(boxes.value(0));
        UserInput::type(QStringLiteral("Итоги"));
        apps->setFocus();
        UserInput::key(Qt::Key_Down);
        for (QPushButton *b : top.findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("OK"))
                UserInput::press(b);
    });
    form->ListView1(1)->setFocus();
    UserInput::key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(document.shown(), 1);
    EXPECT_TRUE(hourglass);
    EXPECT_NE(form->cursor().shape(), Qt::WaitCursor);
    ASSERT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    const Boxes::ScriptedBoxes::Shown &told = TestEnv::boxes().shown().back();
    EXPECT_EQ(told.prompt, QStringLiteral("Ошибка в модуле frmNewDoc_click \n53  File not found"));
    EXPECT_EQ(told.style, Boxes::vbCritical);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

TEST_F(ChooserInShell, ANewDocumentWithoutAnApplicationStartsTheDesktopsOneForItsType)
{
    const QString said = TestEnv::home() + QStringLiteral("/started.txt");
    const QString editor = TestEnv::writeFile(QStringLiteral("bin/editor"),
                                              "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + said.toUtf8() + "'\n");
    QFile(editor).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TestEnv::writeFile(WinPath::nativeDataHome() + QStringLiteral("/applications/tovrel-test-editor.desktop"),
                       "[Desktop Entry]\nType=Application\nName=Editor\nExec=" + editor.toUtf8() + " --new %f\n");
    TestEnv::writeFile(WinPath::nativeConfigHome() + QStringLiteral("/mimeapps.list"),
                       "[Default Applications]\ntext/plain=tovrel-test-editor.desktop\n");
    const QByteArray path = qgetenv("PATH");
    auto form = load();
    TestEnv::boxes().answerDialog(QStringLiteral("frmTypPrj"), {{"kind", int(NewDoc)}});
    const TestEnv::RealWindow document(QStringLiteral("frmNewDoc"), [&](QWidget &top) {
        const QList<QLineEdit *> boxes = top.findChildren<QLineEdit *>();
        UserInput::press(boxes.value(0));
        UserInput::type(QStringLiteral("Итоги"));
        UserInput::press(boxes.value(1));
        UserInput::type(QStringLiteral("txt"));
        for (QPushButton *b : top.findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("OK"))
                UserInput::press(b);
    });
    form->ListView1(1)->setFocus();
    UserInput::key(Qt::Key_N, Qt::ControlModifier);
    qputenv("PATH", path);
    EXPECT_EQ(document.shown(), 1);
    ASSERT_TRUE(UserInput::waitUntil([&] { return QFileInfo(said).size() > 0; }, 10000));
    EXPECT_EQ(TestEnv::readFile(said), (QStringLiteral("--new\n") + WinPath::toNative(m_home) + QStringLiteral("/Итоги.txt\n")).toUtf8());
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(m_home) + QStringLiteral("/Итоги.txt")));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// The chooser's help: F1 and its help button open the chooser's page of the help pages above it,
// and say "Файл справки не найден!" while the pages are missing.
TEST(NewProjectWindow, F1AndTheHelpButtonOpenTheChoosersPageOrSayItIsMissing)
{
    auto recorder = std::make_unique<Proc::RecordingRunner>();
    recorder->onPath << QStringLiteral("xdg-open");
    Proc::RecordingRunner *runner = recorder.get();
    auto previous = Proc::setRunner(std::move(recorder));
    const QString appPath = cQuenta::instance().AppPath();
    cQuenta::instance().setAppPath(WinPath::fromNative(TestEnv::home() + QStringLiteral("/bin")));

    frmTypPrj window(true);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Файл справки не найден!"));
    UserInput::key(Qt::Key_F1);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(runner->requests.empty());

    const QString page = TestEnv::writeFile(QStringLiteral("share/tovrel/help/Tovrel/Sproject.htm"), "<title>Новый проект</title>");
    // The chooser is modal: the page opens above it, in a window of its own (a browser behind
    // it would show the page to no one).
    ASSERT_TRUE(window.isModal());
    UserInput::key(Qt::Key_F1);
    auto *shown = window.findChild<QTextBrowser *>(QStringLiteral("frmHelpPage"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->source(), QUrl::fromLocalFile(page));
    shown->close();
    UserInput::press(window.findChild<QPushButton *>(QStringLiteral("cmdHelp")));
    shown = window.findChild<QTextBrowser *>(QStringLiteral("frmHelpPage"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->source(), QUrl::fromLocalFile(page));
    EXPECT_TRUE(runner->requests.empty());
    EXPECT_TRUE(window.isVisible());  // help leaves the chooser open

    cQuenta::instance().setAppPath(appPath);
    Proc::setRunner(std::move(previous));
}

namespace {

// What lnkinfo (liblnk-utils, a reader of the format of its own) says of one field of a link;
// "" when it prints no such field.
QString lnkField(const QString &winLink, const QString &field)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("lnkinfo")),
            {QStringLiteral("-c"), QStringLiteral("windows-1251"), WinPath::toNative(winLink)});
    p.waitForFinished(30000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpression re(QStringLiteral("\\n\\s*") + QRegularExpression::escape(field) + QStringLiteral("\\s*: ([^\\n]*)\\n"));
    const QRegularExpressionMatch m = re.match(out);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Ctrl+N in the view window, a document or program shortcut chosen: the written link, read by
// lnkinfo, points where the kind says, with the arguments, icon, description and show command
// it says (no working folder in any case).
TEST_F(ChooserInShell, ShortcutProjectsWriteTheTargetsArgumentsAndIconsOfTheirKind)
{
    if (QStandardPaths::findExecutable(QStringLiteral("lnkinfo")).isEmpty())
        GTEST_SKIP() << "lnkinfo is not installed";
    const QString doc = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("Документы/план на год.odt"), "x"));
    const QString app = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("bin/writer"), "#!/bin/sh\n"));
    const QString icons = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("bin/icons.ico"), "x"));
    const struct {
        const char *name;
        int kind;
        QString picked, application, iconFile;
        int iconIndex;
        QString target, arguments, iconLocation, iconNumber;
    } cases[] = {
        {"Документ", int(LinkExDoc), doc, {}, doc, 0, doc, {}, doc, "0"},
        {"Документ в программе", int(LinkExDoc), doc, app, doc, 0, app, '"' + doc + '"', app, "0"},
        {"Документ со значком", int(LinkExDoc), doc, app, icons, 2, app, '"' + doc + '"', icons, "2"},
        {"Программа", int(LinkApp), app, {}, icons, 3, app, {}, icons, "3"},
    };
    auto form = load();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestEnv::boxes()
            .answerDialog(QStringLiteral("frmTypPrj"), {{"kind", c.kind}})
            .answerFile([&] {
                Boxes::FileDialogAnswer a;
                a.cancelled = false;
                a.fileName = c.picked;
                return a;
            }())
            .answerDialog(QStringLiteral("InputNameAndComments"),
                          {{"result", 1}, {"name", QString::fromUtf8(c.name)}, {"comments", QStringLiteral("Описание")},
                           {"iconFile", c.iconFile}, {"iconIndex", c.iconIndex}, {"application", c.application}});
        form->ListView1(1)->widget()->setFocus();
        UserInput::key(Qt::Key_N, Qt::ControlModifier);
        ASSERT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        const QString lnk = m_home + u'\\' + QString::fromUtf8(c.name) + QStringLiteral(".lnk");
        ASSERT_TRUE(QFileInfo::exists(WinPath::toNative(lnk))) << lnk.toStdString();
        EXPECT_EQ(lnkField(lnk, QStringLiteral("Local path")), c.target);
        EXPECT_EQ(lnkField(lnk, QStringLiteral("Command line arguments")), c.arguments);
        EXPECT_EQ(lnkField(lnk, QStringLiteral("Working directory")), QString());
        EXPECT_EQ(lnkField(lnk, QStringLiteral("Icon location")), c.iconLocation);
        EXPECT_EQ(lnkField(lnk, QStringLiteral("Icon index")), c.iconNumber);
        EXPECT_EQ(lnkField(lnk, QStringLiteral("Description")), QStringLiteral("Описание"));
        // The show command, at its fixed place in the header (this lnkinfo prints another field
        // under that name): 5, shown.
        const QByteArray bytes = TestEnv::readFile(WinPath::toNative(lnk));
        ASSERT_GE(bytes.size(), 0x40);
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 0x3C), 5u);
    }
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// "Ярлык нового документа" (Ctrl+N) in the real window, its help button and tabs themed, the
// main window's hourglass while it loads and the folder text given the focus: the start
// parameters stay empty until a program of the cache is chosen, and the window stays open after
// No to a name a record already shows and still gives each program its own parameters.
TEST_F(ChooserInShell, TheSimpleProjectWindowShowsTheStartParametersOfTheProgramChosen)
{
    TestEnv::makeDir(QStringLiteral("Проекты/Дом/Cache"));
    const auto program = [&](const QString &name, const QString &parameters) {
        return PanelShortcut::writeLink(m_home + QStringLiteral("\\Cache\\") + name + QStringLiteral(".lnk"),
                                        QStringLiteral("C:\\bin\\") + name, QString(), QString(), 0, QString(), false,
                                        parameters) == PanelShortcut::Written::Done;
    };
    ASSERT_TRUE(program(QStringLiteral("alpha"), QStringLiteral("--a")));
    // A file of the cache marked Hidden is no program to offer.
    ASSERT_TRUE(program(QStringLiteral("hidden"), QString()));
    ASSERT_TRUE(Files::setNativeAttributes(WinPath::toNative(m_home + QStringLiteral("\\Cache\\hidden.lnk")), Files::vbHidden));
    ShellNames::nnAppendRecord(m_home, QStringLiteral("Свод"), QStringLiteral("lnk"), QStringLiteral("Свод?"),
                               QStringLiteral("lnk"), 0);
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Свод.lnk"), "x");
    // The document's folder is offered from the user's documents folder of the shell folders.
    const QString documents = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Мои документы")));
    Registry::setString(Registry::HKEY_CURRENT_USER, QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                        QStringLiteral("Personal"), documents);
    auto form = load();

    // The main window's pointer while the window loads.
    struct Pointer : QObject {
        QWidget *watched = nullptr;
        bool hourglass = false;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (o == watched && e->type() == QEvent::CursorChange)
                hourglass |= watched->cursor().shape() == Qt::WaitCursor;
            return false;
        }
    } pointer;
    pointer.watched = form.get();
    form->installEventFilter(&pointer);

    int showing = 0;
    QStringList folders;
    QStringList seen;  // the start parameters box at each showing and after each choice
    QList<int> offered;
    bool stayedOpen = false;
    const TestEnv::RealWindow window(QStringLiteral("Form3"), [&](QWidget &top) {
        ++showing;
        auto *parameters = top.findChild<QLineEdit *>(QStringLiteral("Text2"));
        auto *apps = top.findChild<QComboBox *>(QStringLiteral("ImageCombo1"));
        auto *tabs = top.findChild<QTabBar *>();
        auto *folder = top.findChild<QLineEdit *>(QStringLiteral("Text3"));
        ASSERT_TRUE(parameters && apps && tabs && folder);
        seen << parameters->text();
        offered << apps->count();
        folders << folder->text();
        if (showing == 1) {
            // Drawn as the main window's: the help button and the tabs themed.
            MakeGlimra &g = MakeGlimra::instance();
            EXPECT_EQ(g.kindOf(top.findChild<QPushButton *>(QStringLiteral("cmdHelp"))), QStringLiteral("Button"));
            EXPECT_EQ(g.kindOf(top.findChild<QTabWidget *>(QStringLiteral("SSTab1"))), QStringLiteral("SStab"));
            // The folder text takes the focus with its text selected once its tab (the third)
            // is shown; the window's first box has it meanwhile.
            EXPECT_EQ(QApplication::focusWidget(), top.findChild<QLineEdit *>(QStringLiteral("txtPrjName")));
            UserInput::click(tabs, tabs->tabRect(2).center());
            EXPECT_EQ(QApplication::focusWidget(), folder);
            EXPECT_EQ(folder->selectedText(), folder->text());
            UserInput::press(top.findChild<QPushButton *>(QStringLiteral("Command3")));
            return;
        }
        UserInput::press(top.findChild<QLineEdit *>(QStringLiteral("Text1")));
        UserInput::type(QStringLiteral("План"));
        UserInput::press(top.findChild<QLineEdit *>(QStringLiteral("txtPrjName")));
        UserInput::type(QStringLiteral("Свод?"));
        for (const char *answer : {"no", "yes"}) {
            UserInput::click(tabs, tabs->tabRect(1).center());
            apps->setFocus();
            UserInput::key(Qt::Key_Down);
            seen << parameters->text();
            UserInput::press(top.findChild<QPushButton *>(QStringLiteral("Command1")));
            if (QLatin1String(answer) == QLatin1String("no"))
                stayedOpen = top.isVisible();
        }
    });
    TestEnv::boxes().answerDialog(QStringLiteral("frmTypPrj"), {{"kind", int(LinkNewDoc)}});
    QTest::keyClick(form->ListView1(1), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(showing, 1);
    EXPECT_TRUE(pointer.hourglass);
    EXPECT_NE(form->cursor().shape(), Qt::WaitCursor);

    ASSERT_TRUE(program(QStringLiteral("beta"), QStringLiteral("--b")));
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmTypPrj"), {{"kind", int(LinkNewDoc)}})
        .answerMsg(Boxes::vbNo, QStringLiteral("Дублировать имя?"))
        .answerMsg(Boxes::vbYes, QStringLiteral("Дублировать имя?"));
    QTest::keyClick(form->ListView1(1), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(showing, 2);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(offered, (QList<int>{1, 2}));
    EXPECT_EQ(folders, (QStringList{documents, documents}));
    // Nothing chosen; nothing chosen; alpha; beta (the same window, after No).
    EXPECT_EQ(seen, (QStringList{QString(), QString(), QStringLiteral("--a"), QStringLiteral("--b")}));
    cShell shell;
    QString target, work, args, icon;
    qint32 index = 0, show = 0;
    ASSERT_NE(shell.GetShellLinkInfo(m_home + QStringLiteral("\\_Свод.lnk"), target, work, args, icon, index, show), 0);
    EXPECT_EQ(target, QStringLiteral("C:\\bin\\beta"));
    EXPECT_EQ(args, u'"' + documents + QStringLiteral("\\План\" --b"));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

} // namespace
