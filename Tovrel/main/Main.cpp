// The shell's entry: one copy per user, the main window shown as the full-screen setting says,
// the program's end asked from outside (SIGTERM, SIGINT, SIGHUP, the session's end) taken as a
// close of the main window (so the layout is saved as on any other close).

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/ProgramEnd.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Dialogs/Look.h"
#include "Platform/Dialogs/QtBoxes.h"
#include "Platform/Forms/Application.h"
#include "Platform/Forms/ProgramEndWindows.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellInstance.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/startmenu/frmMenu.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"

#include <QAction>
#include <QApplication>
#include <QWindow>
#include <QMenu>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QTreeWidget>

#include <malloc.h>

namespace {

// The program's end asked from outside: once the main window runs it closes as on any other
// close; during the start-up the load stops instead and the program ends (the window shown
// only when a large folder's first rows showed it).
void installShellEnd(Form1 &form, const bool &running)
{
    Forms::installProgramEnd([&form, &running](int unloadMode) {
        if (running && form.Loaded())
            Forms::Unload(&form, unloadMode);
    });
}

// TOVREL_TEST_PROBE: the service also answers what the panels show, for the program's tests:
// "panel <n>" the texts of the panel's rows separated by tabs; "selected <n>" those of its
// selected rows; "count <n>" the number of its rows; "rect <n> <text>" the screen
// point (pixels) in the middle of the first row with that text, scrolled into view; "caption"
// the window's caption and the status text, separated by a tab; "button <name>" the middle of a
// side button; "tool <key>" the middle of a toolbar button; "menus" the open start-menu levels
// from the first, separated by "|", each its row captions separated by tabs with "*" before the
// highlighted one; "widget <name>" the middle of the shown control of that object name, in the
// modal window first; "rows <name>" the first column of the shown tree list of that name,
// separated by tabs, "*" before the current row; "modal" the class and the caption of the modal
// window, separated by a tab, and a message box's text after another; "menuitem <name>" the
// middle of a main-menu item: of the menu
// bar's title, or of an item of its open menu; "checked <name>" "1" when that item is marked,
// else "0"; "enabled <name>" "1" when that item can be chosen, else "0"; "popupitem <caption>"
// the middle of the item of the open popup menu that reads so; "focus" the object name of the
// control that has the keyboard's focus (of its first named parent), "" when none has it;
// "text <name>" the text of the shown text box of that name (one line or several).
// A window counts as shown once the X server has mapped and exposed it: a click sent before
// that lands on whatever lies beneath.
QWidget *shownWidget(const QString &name)
{
    QList<QWidget *> tops{QApplication::activeModalWidget()};
    tops << QApplication::topLevelWidgets();
    for (QWidget *top : tops)
        if (top && top->isVisible() && top->windowHandle() && top->windowHandle()->isExposed())
            for (QWidget *w : top->findChildren<QWidget *>(name))
                if (w->isVisible())
                    return w;
    return nullptr;
}

QString probeAnswer(Form1 &form, const QString &question)
{
    const QStringList words = question.split(u' ');
    const int n = words.value(1).toInt();
    if (words.value(0) == QLatin1String("caption"))
        return form.Caption() + u'\t' + form.StatusBar1()->Panels().Item(QStringLiteral("Status"))->Text();
    if (words.value(0) == QLatin1String("button")) {
        const QWidget *b = form.button(words.value(1));
        const QPoint p = b->mapToGlobal(b->rect().center());
        return QStringLiteral("%1 %2").arg(p.x()).arg(p.y());
    }
    if (words.value(0) == QLatin1String("tool")) {
        Forms::ButtonCollection &buttons = form.Toolbar1()->Buttons();
        const QString key = words.mid(1).join(u' ');
        const QWidget *b = buttons.Exists(key) ? buttons.Item(key)->widget() : nullptr;
        if (!b || !b->isVisible())
            return {};
        const QPoint p = b->mapToGlobal(b->rect().center());
        return QStringLiteral("%1 %2").arg(p.x()).arg(p.y());
    }
    if (words.value(0) == QLatin1String("widget")) {
        const QWidget *w = shownWidget(words.value(1));
        if (!w)
            return {};
        const QPoint p = w->mapToGlobal(w->rect().center());
        return QStringLiteral("%1 %2").arg(p.x()).arg(p.y());
    }
    if (words.value(0) == QLatin1String("modal")) {
        const QWidget *m = QApplication::activeModalWidget();
        if (const auto *box = qobject_cast<const QMessageBox *>(m))
            return QStringLiteral("QMessageBox\t") + box->windowTitle() + u'\t' + box->text();
        return m ? QString::fromLatin1(m->metaObject()->className()) + u'\t' + m->windowTitle() : QString();
    }
    if (words.value(0) == QLatin1String("rows")) {
        const auto *tree = qobject_cast<const QTreeWidget *>(shownWidget(words.value(1)));
        QStringList rows;
        for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
            rows << (tree->topLevelItem(i) == tree->currentItem() ? QStringLiteral("*") : QString())
                        + tree->topLevelItem(i)->text(0);
        return rows.join(u'\t');
    }
    if (words.value(0) == QLatin1String("menuitem")) {
        Forms::Menu *m = form.Menus(words.value(1));
        QAction *a = m ? m->action() : nullptr;
        if (!a)
            return {};
        for (QObject *o : a->associatedObjects()) {
            auto *w = qobject_cast<QWidget *>(o);
            QRect r;
            if (auto *bar = qobject_cast<QMenuBar *>(w))
                r = bar->actionGeometry(a);
            else if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible())
                r = menu->actionGeometry(a);
            if (r.isValid()) {
                const QPoint p = w->mapToGlobal(r.center());
                return QStringLiteral("%1 %2").arg(p.x()).arg(p.y());
            }
        }
        return {};
    }
    if (words.value(0) == QLatin1String("popupitem")) {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        const QString caption = words.mid(1).join(u' ');
        for (QAction *a : menu ? menu->actions() : QList<QAction *>())
            if (a->isVisible() && a->text().remove(u'&').section(u'\t', 0, 0).trimmed() == caption) {
                const QPoint p = menu->mapToGlobal(menu->actionGeometry(a).center());
                return QStringLiteral("%1 %2").arg(p.x()).arg(p.y());
            }
        return {};
    }
    if (words.value(0) == QLatin1String("text")) {
        QWidget *w = shownWidget(words.value(1));
        if (const auto *line = qobject_cast<const QLineEdit *>(w))
            return line->text();
        if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w))
            return plain->toPlainText();
        return {};
    }
    if (words.value(0) == QLatin1String("focus")) {
        QWidget *w = QApplication::focusWidget();
        while (w && w->objectName().isEmpty())
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    }
    if (words.value(0) == QLatin1String("enabled")) {
        const Forms::Menu *m = form.Menus(words.value(1));
        return m && m->action() ? QString::number(int(m->action()->isEnabled())) : QString();
    }
    if (words.value(0) == QLatin1String("checked")) {
        const Forms::Menu *m = form.Menus(words.value(1));
        return m ? QString::number(int(m->Checked())) : QString();
    }
    if (words.value(0) == QLatin1String("menus")) {
        QStringList levels;
        for (StartMenu::frmMenu *level = StartMenu::StartMenuWindow::current(); level && level->isVisible();
             level = level->frm()) {
            QStringList rows;
            for (int i = 0; i < level->level().rows().size(); ++i)
                rows << (i == level->Ind_tek() ? QStringLiteral("*") : QString()) + level->level().rows().at(i).caption;
            levels << rows.join(u'\t');
        }
        return levels.join(u'|');
    }
    Forms::ListView *lv = n >= 1 && n <= 4 ? form.ListView1(n) : nullptr;
    if (!lv)
        return {};
    if (words.value(0) == QLatin1String("count"))
        return QString::number(lv->ListItems().Count());
    if (words.value(0) == QLatin1String("panel")) {
        QStringList texts;
        for (int i = 1; i <= lv->ListItems().Count(); ++i)
            texts << lv->ListItems().Item(i)->Text();
        return texts.join(u'\t');
    }
    if (words.value(0) == QLatin1String("selected")) {
        QStringList texts;
        for (int i = 1; i <= lv->ListItems().Count(); ++i)
            if (lv->ListItems().Item(i)->Selected())
                texts << lv->ListItems().Item(i)->Text();
        return texts.join(u'\t');
    }
    const QString text = words.mid(2).join(u' ');
    for (int i = 1; i <= lv->ListItems().Count(); ++i) {
        Forms::ListItem *item = lv->ListItems().Item(i);
        if (item->Text() != text)
            continue;
        item->EnsureVisible();
        QApplication::processEvents();
        // The row's rectangle is given in the list control's own coordinates.
        const QPoint p = lv->widget()->mapToGlobal(lv->ItemRect(item, Forms::ListView::lvirLabel).center());
        return QStringLiteral("%1 %2").arg(p.x()).arg(p.y());
    }
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    // Blocks of 128 KiB and more (the rows of a large folder, the keys of its sort) always go
    // back to the system when freed: a threshold that followed the largest block freed would
    // have later ones kept in the heap, which then stays at its highest.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // No GL share context at start: the HTML view makes it when it loads its engine.
    Forms::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovrel"));
    QApplication::setQuitOnLastWindowClosed(false);
    Look::installLookAndLanguage();
    Boxes::installQtBoxes();
    ShellInstance instance;
    instance.acquire();

    Form1 form(&instance);
    form.setAppPath(WinPath::fromNative(QCoreApplication::applicationDirPath()));
    ShellStartup::install(form, &instance);

    bool running = false;
    installShellEnd(form, running);
    // A listing or icon pass that runs when the end is asked for stops at its next wait.
    ProgramEnd::addHook([&form] {
        for (int i = 1; i <= 4; ++i)
            form.panels().panel[i].iconStop = true;
    });
    if (qEnvironmentVariableIsSet("TOVREL_TEST_PROBE"))
        instance.probe = [&form](const QString &question) { return probeAnswer(form, question); };
    QObject::connect(&instance, &ShellInstance::quitRequested, &form, [&form] { form.close(); });

    // TOVREL_READY_FILE: a file written once the main window is shown, holding the process id
    // (for scripts and tests).
    const QString ready = qEnvironmentVariable("TOVREL_READY_FILE");
    form.firstShown = [ready] {
        if (ready.isEmpty())
            return;
        AtomicFile::writeFile(ready, QByteArray::number(QCoreApplication::applicationPid()) + "\n");
    };

    // The program ends when its main window has unloaded.
    QObject::connect(
        &form, &Forms::Form::hidden, &app,
        [&form] {
            if (!form.Loaded())
                QApplication::quit();
        },
        Qt::QueuedConnection);
    // A large folder listed at start shows the window with its first rows while it is read on;
    // they are painted once the window system has exposed it.
    form.showWhileLoading = [&form] {
        form.showMainWindow();
        form.raiseSplash();
        QElapsedTimer waited;
        waited.start();
        while (!(form.windowHandle() && form.windowHandle()->isExposed()) && waited.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    };
    form.runLoad();
    form.showWhileLoading = nullptr;
    if (form.startupEnded || ProgramEnd::requested())
        return 0;
    form.showMainWindow();
    form.activateWindow();
    running = true;
    // Without a window manager no activation may come: the first one is run here then.
    QTimer::singleShot(200, &form, [&form] { form.Form_Activate(); });
    const int rc = app.exec();
    return rc;
}
