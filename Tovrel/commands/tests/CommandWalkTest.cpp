// Every item of the main window's menus and every button of its toolbar, chosen in the running
// window as a user does (the item by mouse from the menu bar, the button pressed where it is
// drawn), with the program's own wiring: none is hidden for want of a command, each one acts (a
// start recorded by the process runner, a box or a window shown, or a change of the window's
// state), and a check mark ends showing what it stands for.

#include "CommandsFixture.h"

#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Tovrel/main/ShellStartupCommands.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/startmenu/frmMenu.h"
#include "tests/support/UserInput.h"

#include <QAction>
#include <QDir>
#include <QHash>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QtTest/QTest>

namespace {

// Every box answered as a user who cancels, and counted.
class CountingBoxes : public TestEnv::DialogBoxes {
public:
    int shown = 0;
    QStringList errors;  // the error boxes of untrapped run-time errors, by item
    QString current;
    int msgBox(const QString &prompt, int, const QString &) override
    {
        if (prompt.startsWith(QStringLiteral("Ошибка")))
            errors << current + QStringLiteral(": ") + QString(prompt).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        return ++shown, Boxes::vbCancel;
    }
    QString inputBox(const QString &, const QString &, const QString &) override { return ++shown, QString(); }
    Boxes::FileDialogAnswer fileDialog(const Boxes::FileDialogRequest &) override { return ++shown, Boxes::FileDialogAnswer(); }
    QVariantMap dialog(const QString &, const QVariantMap &) override { return ++shown, QVariantMap(); }
};

// The captions from the menu bar's title down to the item.
// The captions as the menus draw them (an item may change its caption while its menu opens).
QStringList captionPath(const Forms::Menu *m)
{
    QStringList path;
    for (; m; m = m->ParentMenu())
        path.prepend(m->action()->text());
    return path;
}

class CommandWalkTest : public CommandsFixture {
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        auto boxes = std::make_unique<CountingBoxes>();
        m_boxes = boxes.get();
        m_previousBoxes = Boxes::setProvider(std::move(boxes));
    }
    void TearDown() override
    {
        closeOthers();
        CommandsFixture::TearDown();
        Boxes::setProvider(std::move(m_previousBoxes));
    }
    // The windows shown besides the main window, closed (a modal one closes itself meanwhile).
    QSet<QWidget *> others() const
    {
        QSet<QWidget *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != form.get() && w->isVisible() && !w->inherits("QMenu"))
                out << w;
        return out;
    }
    void closeOthers()
    {
        for (QWidget *w : others())
            w->close();
        QApplication::processEvents();
    }
    // What a command may change that the user sees.
    QString fingerprint() const
    {
        QStringList f;
        const ShellState &st = form->state();
        f << st.DirPath << st.DirRoot << st.Path1 << st.Path4 << st.WN << st.WN4 << st.Template << st.Template4
          << QString::number(form->Ind_listview);
        for (int n = 1; n <= 4; ++n) {
            Forms::ListView *lv = form->ListView1(n);
            QStringList rows;
            for (int i = 1; i <= lv->ListItems().Count(); ++i)
                rows << lv->ListItems().Item(i)->Text() + (lv->ListItems().Item(i)->Selected() ? u'*' : u' ');
            f << rows.join(u',') << QString::number(lv->View()) << QString::number(lv->isVisibleTo(form.get()))
              << QString::number(lv->TextBackground()) << QString::number(lv->Arrange()) << QString::number(lv->GridLines());
        }
        for (Forms::Menu *m : form->MenuList())
            f << QString::number(m->Checked());
        Forms::ButtonCollection &b = form->Toolbar1()->Buttons();
        for (int i = 1; i <= b.Count(); ++i)
            f << QString::number(b.Item(i)->Value()) + QString::number(b.Item(i)->Visible());
        // A bar or box shown inside the window.
        int shown = 0;
        for (const QWidget *w : form->findChildren<QWidget *>())
            shown += w->isVisible() ? 1 : 0;
        f << QString::number(shown);
        f << QString::number(form->Frame1()->isVisibleTo(form.get())) << QString::number(form->Frame2()->isVisibleTo(form.get()))
          << form->Frame2()->Caption() << form->Caption();
        for (int i = 1; i <= form->StatusBar1()->Panels().Count(); ++i)
            if (i != 6)  // the clock
                f << form->StatusBar1()->Panels().Item(i)->Text();
        return f.join(u'\n');
    }
    // Runs an activation; true when it showed or started something or changed the window.
    bool acts(const std::function<void()> &activation)
    {
        const int boxes = m_boxes->shown;
        const size_t starts = m_runner->requests.size();
        const QString before = fingerprint();
        const bool windowShown = UserInput::closeWindowsShownBy([&] {
            try {
                activation();
            } catch (const std::exception &e) {
                ADD_FAILURE() << "raised " << e.what();
            }
        });
        closeOthers();
        // One choice starts its program once.
        EXPECT_LE(m_runner->requests.size(), starts + 1) << calls().join(u' ').toStdString();
        return windowShown || m_boxes->shown != boxes || m_runner->requests.size() != starts || fingerprint() != before;
    }

    // Wide enough for every menu title and toolbar button to be drawn, none in an overflow.
    void wide()
    {
        form->setWidth(22000);
        QApplication::processEvents();
        form->Form_Resize();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    CountingBoxes *m_boxes = nullptr;
    std::unique_ptr<Boxes::BoxProvider> m_previousBoxes;
};

TEST_F(CommandWalkTest, EveryMenuItemAndToolbarButtonHasACommandThatActs)
{
    const QString project = dir(QStringLiteral("Проекты/Сад"));
    dir(QStringLiteral("Проекты/Сад/Грядки"));
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/План посадок.txt"), "x");
    dir(QStringLiteral("Проекты/Сад/Старое"));
    dir(QStringLiteral("Архив/Старый"));
    // A work of the project: the works menu and "Скрыть Правую панель" show for it.
    WorkEntry bedsWork;
    bedsWork.Name = QStringLiteral("Грядки");
    bedsWork.Paths = {project + QStringLiteral("\\Грядки")};
    bedsWork.Template = QStringLiteral("*.*");
    Works::WorksAppend(project, {bedsWork});
    const QString right = dir(QStringLiteral("Правая"));
    TestEnv::writeFile(QStringLiteral("Правая/Записка.txt"), "x");
    // The programs the service menu starts, the web-site archive, the quick-launch folder.
    for (const char *program : {"Sorvik", "Recycle"})
        QFile::setPermissions(TestEnv::writeFile(QStringLiteral("app/") + QLatin1String(program), "#!/bin/sh\n"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString appData = dir(QStringLiteral("AppData"));
    dir(QStringLiteral("AppData/Microsoft/Internet Explorer/Quick Launch"));
    Registry::setString(Registry::HKEY_CURRENT_USER, QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                        QStringLiteral("AppData"), appData);
    // The maker's page on loopback, where nothing listens: the walk reaches no outside page.
    load(QStringLiteral("CurrentProject=") + project + QStringLiteral("\r\n[Service]\r\nHomePage=http://127.0.0.1:9/\r\n"));
    wide();
    form->state().SaveHTMLPath = dir(QStringLiteral("Архив Web-сайтов"));
    m_runner->onPath << QStringLiteral("nm-connection-editor");
    form->setDir1Path(project);
    form->panels().UpdateMenuVisibility();
    // Each item from the same start: the project in the view window with its file chosen, a
    // folder in the right panel.
    auto start = [&] {
        // The rows the items act on, back where a move took them.
        for (const char *file : {"Проекты/Сад/План посадок.txt", "Правая/Записка.txt"})
            if (!QFileInfo::exists(TestEnv::home() + u'/' + QString::fromUtf8(file)))
                TestEnv::writeFile(QString::fromUtf8(file), "x");
        QDir().mkpath(TestEnv::home() + QStringLiteral("/Проекты/Сад/Старое"));
        form->Ind_listview = 1;
        form->setDir1Path(project);
        Forms::ListView *view = form->ListView1(1);
        for (int i = 1; i <= view->ListItems().Count(); ++i)
            if (view->ListItems().Item(i)->Text().startsWith(QStringLiteral("План посадок")))
                view->setSelectedItem(view->ListItems().Item(i));
        form->state().Path4 = right;
        form->Frame2()->setVisible(true);
        form->panels().Navigate(right, QStringLiteral("*.*"), 4, 0, QString(), std::nullopt);
        Forms::ListView *rightList = form->ListView1(4);
        for (int i = 1; i <= rightList->ListItems().Count(); ++i)
            if (rightList->ListItems().Item(i)->Text().startsWith(QStringLiteral("Записка")))
                rightList->setSelectedItem(rightList->ListItems().Item(i));
        // The toolbar shown, the window active.
        form->activateWindow();
        if (!form->Menus(QStringLiteral("mnuViewInstr"))->Checked())
            ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), captionPath(form->Menus(QStringLiteral("mnuViewInstr")))), QString());
        // The toolbar's pressed states as its record has them, so that putting them back after
        // a click does not count as the click's effect.
        ShellStartup::ToolbarClick(*form, QString());
    };
    // Where an item needs more than the start to act on: the view window inside a folder of
    // the project (a view to store as a work), the labels opaque (to be made transparent).
    const QString beds = project + QStringLiteral("\\Грядки");
    const QHash<QString, std::function<void()>> more = {
        // A project of the view window to send to the archive.
        {QStringLiteral("mnuProjSendRepostry"),
         [&] {
             Forms::ListView *view = form->ListView1(1);
             for (int i = 1; i <= view->ListItems().Count(); ++i)
                 view->ListItems().Item(i)->setSelected(view->ListItems().Item(i)->Text() == QStringLiteral("Старое"));
         }},
        {QStringLiteral("mnuLeftAddCurWork"),
         [&] {
             form->state().Path1 = beds;
             form->panels().Navigate(beds, QStringLiteral("*.*"), 1, 0, QString(), std::nullopt);
         }},
        {QStringLiteral("mnuViewTransp"), [&] { form->ListView1(1)->setTextBackground(1); }},
        // The folder list after the current project was shown.
        {QStringLiteral("mnuLeftPath1"), [&] { form->panels().MenuCommands.value(QStringLiteral("mnuHTMLPrj"))(); }},
    };
    const QHash<QString, std::function<void()>> moreForButtons = {
        {QStringLiteral("AddCurDirToWorkLst"), more.value(QStringLiteral("mnuLeftAddCurWork"))},
        // The current project after the folder list was shown.
        {QStringLiteral("HTML_PRJ"), [&] { form->panels().MenuCommands.value(QStringLiteral("mnuLeftPath1"))(); }},
    };

    // What the check marks stand for after their item is chosen: a toggle turns over, an item of
    // a group of modes ends marked.
    struct Mark {
        enum Kind { Toggle, Radio, Either } kind;
        // Each of them shown when the mark is on, hidden when it is off.
        std::vector<std::function<bool()>> shows;
    };
    const auto active = [&] { return form->ListView1(form->Ind_listview); };
    const auto button = [&](const char *key) {
        return form->Toolbar1()->Buttons().Item(QLatin1String(key))->Value() == Forms::Button::tbrPressed;
    };
    const QHash<QString, Mark> marks = {
        {QStringLiteral("mnuViewInstr"), {Mark::Toggle, {[&] { return form->Toolbar1()->isVisibleTo(form.get()); }}}},
        {QStringLiteral("mnuHTMLOffline"),
         {Mark::Toggle,
          {[&] { return form->Toolbar1()->Buttons().Item(QStringLiteral("Offline"))->Image() == QStringLiteral("Disconnect"); },
           [&] { return form->StatusBar1()->Panels().Item(QStringLiteral("Size"))->Text() == QStringLiteral("OffLine"); }}}},
        {QStringLiteral("mnuViewSrv"),
         {Mark::Toggle,
          {[&] { return form->Frame1()->isVisibleTo(form.get()); }, [&] { return button("Service"); },
           [&] { return form->state().View_Srv == 1; }}}},
        {QStringLiteral("mnuViewAppList"),
         {Mark::Toggle, {[&] { return form->state().View_App == 1; }, [&] { return button("App"); }}}},
        // Without a work chosen in the works editor (cancelled here) the right panel shows none.
        {QStringLiteral("mnuViewWork"), {Mark::Either, {[&] { return form->state().ViewWork; }}}},
        {QStringLiteral("mnuViewGridlines"), {Mark::Toggle, {[&] { return active()->GridLines(); }}}},
        {QStringLiteral("mnuViewLarge"), {Mark::Radio, {[&] { return active()->View() == 0; }}}},
        {QStringLiteral("mnuViewSmall"), {Mark::Radio, {[&] { return active()->View() == 1; }}}},
        {QStringLiteral("mnuViewList"), {Mark::Radio, {[&] { return active()->View() == 2; }}}},
        {QStringLiteral("mnuViewList2"), {Mark::Radio, {[&] { return active()->View() == 2; }}}},
        {QStringLiteral("mnuViewTable"), {Mark::Radio, {[&] { return active()->View() == 3; }}}},
        {QStringLiteral("mnuViewTable2"), {Mark::Radio, {[&] { return active()->View() == 3; }}}},
        {QStringLiteral("mnuViewArrLeft"), {Mark::Radio, {[&] { return active()->Arrange() == 1; }}}},
        {QStringLiteral("mnuViewArrTop"), {Mark::Radio, {[&] { return active()->Arrange() == 2; }}}},
        {QStringLiteral("mnuViewTransp"), {Mark::Radio, {[&] { return active()->TextBackground() == 0; }}}},
        {QStringLiteral("mnuViewOpague"), {Mark::Radio, {[&] { return active()->TextBackground() == 1; }}}},
    };
    QSet<QString> marked(marks.keyBegin(), marks.keyEnd());

    // Every leaf of the menus (the works list and the user commands are lists of their own).
    QHash<Forms::Menu *, int> children;
    for (Forms::Menu *m : form->MenuList())
        if (m->ParentMenu())
            ++children[m->ParentMenu()];
    QStringList hidden, idle;
    Forms::Menu *exitItem = nullptr;
    for (Forms::Menu *m : form->MenuList()) {
        ASSERT_TRUE(form->Loaded()) << "closed before " << m->Name().toStdString();
        const QString name = m->Name();
        if (children.value(m) || m->Caption() == QLatin1String("-") || name == QLatin1String("mnuWork0"))
            continue;
        if (name == QLatin1String("mnuExit")) {
            exitItem = m;  // last of all: it closes the window
            continue;
        }
        if (!m->Visible()) {
            hidden << name;
            continue;
        }
        if (!m->Enabled())
            continue;  // the user cannot choose it in this state
        if (name == QLatin1String("mnuHTMLShortcut"))
            continue;  // "Запомнить адрес FTP каталога": offered with no command attached
        start();
        if (more.contains(name))
            more.value(name)();
        SCOPED_TRACE(name.toStdString());
        m_boxes->current = name;
        const bool markBefore = m->Checked();
        QString why;
        // An item of a menu that is never shown is reached by its key.
        bool underHidden = false;
        for (const Forms::Menu *p = m->ParentMenu(); p; p = p->ParentMenu())
            underHidden = underHidden || !p->Visible();
        const QKeyCombination keys = m->action()->shortcut().isEmpty() ? QKeyCombination() : m->action()->shortcut()[0];
        if (underHidden)
            EXPECT_NE(keys.key(), Qt::Key_unknown) << name.toStdString() << ": neither shown nor keyed";
        if (!acts([&] {
                if (underHidden)
                    UserInput::key(keys.key(), keys.keyboardModifiers());
                else
                    why = UserInput::chooseMenu(form->menuBar(), captionPath(m));
            }))
            idle << name;
        EXPECT_TRUE(why.isEmpty()) << name.toStdString() << ": " << why.toStdString();
        if (marks.contains(name)) {
            const Mark &mark = marks.value(name);
            for (size_t i = 0; i < mark.shows.size(); ++i)
                EXPECT_EQ(m->Checked(), mark.shows[i]()) << name.toStdString() << ": the mark is not what it stands for (" << i << ")";
            if (mark.kind == Mark::Toggle)
                EXPECT_NE(m->Checked(), markBefore) << name.toStdString() << ": the mark did not turn over";
            else if (mark.kind == Mark::Radio)
                EXPECT_TRUE(m->Checked()) << name.toStdString();
        } else {
            EXPECT_FALSE(m->action()->isCheckable() && m->Checked() != markBefore)
                << name.toStdString() << ": a mark turned over that stands for nothing";
        }
        marked.remove(name);
    }
    EXPECT_TRUE(marked.isEmpty()) << "marks never chosen: " << QStringList(marked.begin(), marked.end()).join(u' ').toStdString();
    EXPECT_TRUE(hidden.isEmpty()) << "hidden for want of a command: " << hidden.join(u' ').toStdString();
    EXPECT_TRUE(idle.isEmpty()) << "did nothing: " << idle.join(u' ').toStdString();

    // Every button of the toolbar.
    hidden.clear();
    idle.clear();
    Forms::ButtonCollection &buttons = form->Toolbar1()->Buttons();
    QStringList keys;
    for (int i = 1; i <= buttons.Count(); ++i)
        if (buttons.Item(i)->Style() != Forms::Button::tbrSeparator)
            keys << buttons.Item(i)->Key();
    keys.removeAll(QStringLiteral("Exit"));
    keys << QStringLiteral("Exit");  // last: it closes the window
    for (const QString &key : keys) {
        ASSERT_TRUE(form->Loaded()) << "closed before " << key.toStdString();
        Forms::Button *b = form->Toolbar1()->Buttons().Item(key);
        if (!b->Visible()) {
            hidden << key;
            continue;
        }
        start();
        if (moreForButtons.contains(key))
            moreForButtons.value(key)();
        const bool exit = key == QLatin1String("Exit");
        SCOPED_TRACE(key.toStdString());
        m_boxes->current = key;
        QWidget *face = b->widget();
        if (!face || !face->isVisible()) {
            ADD_FAILURE() << key.toStdString() << " is not drawn on the toolbar";
            continue;
        }
        const bool service = form->Frame1()->isVisibleTo(form.get());
        const int apps = form->state().View_App;
        if (!acts([face] { UserInput::press(face); }) && !(exit && !form->Loaded()))
            idle << key;
        // The check buttons of the frames turn their frame over, the menu's marks with them.
        if (key == QLatin1String("Service")) {
            EXPECT_NE(form->Frame1()->isVisibleTo(form.get()), service);
            EXPECT_EQ(b->Value() == Forms::Button::tbrPressed, !service);
            EXPECT_EQ(form->Menus(QStringLiteral("mnuViewSrv"))->Checked(), !service);
        } else if (key == QLatin1String("App")) {
            EXPECT_NE(form->state().View_App, apps);
            EXPECT_EQ(b->Value() == Forms::Button::tbrPressed, apps == 0);
            EXPECT_EQ(form->Menus(QStringLiteral("mnuViewAppList"))->Checked(), apps == 0);
        }
        if (StartMenu::frmMenu *level = StartMenu::StartMenuWindow::current())
            level->close();
    }
    EXPECT_TRUE(hidden.isEmpty()) << "hidden for want of a command: " << hidden.join(u' ').toStdString();
    EXPECT_TRUE(idle.isEmpty()) << "did nothing: " << idle.join(u' ').toStdString();
    EXPECT_FALSE(form->Loaded());
    // "Выход" of the menu closes a window made afresh.
    ASSERT_TRUE(exitItem);
    const QStringList exitPath = captionPath(exitItem);
    load();
    wide();
    ASSERT_TRUE(form->Loaded());
    const QString why = UserInput::chooseMenu(form->menuBar(), exitPath);
    EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_TRUE(UserInput::waitUntil([&] { return !form->Loaded(); }));
    EXPECT_TRUE(m_boxes->errors.isEmpty()) << m_boxes->errors.join(u'\n').toStdString();
}

} // namespace

namespace {

// A work of the project chosen from "Правая ▸ Рабочие каталоги" by mouse: the right panel lists
// its folder and only its item is marked; chosen again it stays marked; "Скрыть Правую панель"
// hides the panel and takes the mark off.
TEST_F(CommandWalkTest, AWorkChosenFromTheMenuBarKeepsItsMarkUntilThePanelIsHidden)
{
    const QString project = dir(QStringLiteral("Проекты/Дом"));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Тексты/смета.txt"), "x");
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Чертежи/фасад.txt"), "x");
    WorkList works;
    for (const char *name : {"Тексты", "Чертежи"}) {
        WorkEntry w;
        w.Name = QString::fromUtf8(name);
        w.Paths = {project + u'\\' + w.Name};
        w.Template = QStringLiteral("*.*");
        works.push_back(w);
    }
    Works::WorksAppend(project, works);
    load(QStringLiteral("CurrentProject=") + project + QStringLiteral("\r\n"));
    wide();
    const auto marks = [&] {
        QStringList out;
        for (QAction *a : form->Menus(QStringLiteral("mnuWork0"))->subMenu()->actions())
            if (a->isChecked())
                out << a->text();
        return out;
    };
    const auto rightRows = [&] {
        QStringList out;
        for (int i = 1; i <= form->ListView1(4)->ListItems().Count(); ++i)
            out << form->ListView1(4)->ListItems().Item(i)->Text();
        return out.join(u'|');
    };
    for (const char *name : {"Чертежи", "Чертежи", "Тексты"}) {
        SCOPED_TRACE(name);
        const QString why = UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Правая"), QStringLiteral("Рабочие каталоги"),
                                                                    QString::fromUtf8(name)});
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        EXPECT_EQ(marks(), QStringList{QString::fromUtf8(name)});
        EXPECT_TRUE(form->Frame2()->isVisibleTo(form.get()));
        EXPECT_TRUE(rightRows().contains(QString::fromUtf8(qstrcmp(name, "Тексты") == 0 ? "смета" : "фасад")))
            << rightRows().toStdString();
    }
    const QString why = UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Правая"), QStringLiteral("Скрыть Правую панель")});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_FALSE(form->Frame2()->isVisibleTo(form.get()));
    EXPECT_TRUE(marks().isEmpty());
    EXPECT_TRUE(m_boxes->errors.isEmpty()) << m_boxes->errors.join(u'\n').toStdString();
}

} // namespace
