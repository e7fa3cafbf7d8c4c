// Every item of the main window's menus and every button of its toolbar, walked in the running
// window as the program wires it: none is hidden for want of a command, and each one acts (a
// start recorded by the process runner, a box or a window shown, or a change of the window's
// state).

#include "CommandsFixture.h"

#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Tovrel/main/ShellStartupCommands.h"
#include "Tovrel/panels/ShellPanels.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/startmenu/frmMenu.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>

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
        bool windowShown = false;
        // A window that runs its own modal loop is seen and closed from inside it.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                windowShown = true;
                modal->close();
            }
        });
        watch.start(50);
        const QSet<QWidget *> shownBefore = others();
        try {
            activation();
        } catch (const std::exception &e) {
            ADD_FAILURE() << "raised " << e.what();
        }
        QApplication::processEvents();
        watch.stop();
        windowShown = windowShown || !(others() - shownBefore).isEmpty();
        closeOthers();
        return windowShown || m_boxes->shown != boxes || m_runner->requests.size() != starts || fingerprint() != before;
    }

    CountingBoxes *m_boxes = nullptr;
    std::unique_ptr<Boxes::BoxProvider> m_previousBoxes;
};

TEST_F(CommandWalkTest, EveryMenuItemAndToolbarButtonHasACommandThatActs)
{
    const QString project = dir(QStringLiteral("Проекты/Сад"));
    dir(QStringLiteral("Проекты/Сад/Грядки"));
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/План посадок.txt"), "x");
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
        // The toolbar's pressed states as its record has them, so that putting them back after
        // a click does not count as the click's effect.
        ShellStartup::ToolbarClick(*form, QString());
    };
    // Where an item needs more than the start to act on: the view window inside a folder of
    // the project (a view to store as a work), the labels opaque (to be made transparent).
    const QString beds = project + QStringLiteral("\\Грядки");
    const QHash<QString, std::function<void()>> more = {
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
        start();
        if (more.contains(name))
            more.value(name)();
        SCOPED_TRACE(name.toStdString());
        m_boxes->current = name;
        if (!acts([this, m] { emit m->Click(); }))
            idle << name;
    }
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
        if (!acts([this, b] { emit form->Toolbar1()->ButtonClick(b); }) && !(exit && !form->Loaded()))
            idle << key;
        if (StartMenu::frmMenu *level = StartMenu::StartMenuWindow::current())
            level->close();
    }
    EXPECT_TRUE(hidden.isEmpty()) << "hidden for want of a command: " << hidden.join(u' ').toStdString();
    EXPECT_TRUE(idle.isEmpty()) << "did nothing: " << idle.join(u' ').toStdString();
    EXPECT_FALSE(form->Loaded());
    // "Выход" of the menu closes a window made afresh.
    ASSERT_TRUE(exitItem);
    load();
    ASSERT_TRUE(form->Loaded());
    emit form->Menus(QStringLiteral("mnuExit"))->Click();
    EXPECT_FALSE(form->Loaded());
    EXPECT_TRUE(m_boxes->errors.isEmpty()) << m_boxes->errors.join(u'\n').toStdString();
}

} // namespace
