// The letter manager's entry: started on its own it opens its main window on the shell's current
// project and the list of roots; started with any command line ("--server" by the bus, for a
// client) it shows nothing and waits for a client of mmDialog on the session bus, whose call
// opens the window on the places asked. Either way the process serves mmDialog while it runs,
// and ends when its main window closes.

#include "Sorvik/Form1.h"
#include "Sorvik/MDIForm1.h"
#include "Sorvik/SorvikStartup.h"
#include "Sorvik/mmDialogServer.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/ProgramEnd.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Dialogs/Look.h"
#include "Platform/Dialogs/QtBoxes.h"
#include "Platform/Forms/Application.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/ProgramEndWindows.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <memory>

namespace {

// TOVREL_READY_FILE: written each time the main window has been shown and its panels listed:
// the process id and the caption; with TOVREL_TEST_PROBE the operations buttons, then each
// panel's place as "panel <side> <root> <pack> <project>" followed by its rows.
void writeReadyFile(Sorvik::MDIForm1 &form)
{
    const QString ready = qEnvironmentVariable("TOVREL_READY_FILE");
    if (ready.isEmpty())
        return;
    QByteArray text = QByteArray::number(QCoreApplication::applicationPid()) + '\n' + form.Caption().toUtf8() + '\n';
    if (qEnvironmentVariableIsSet("TOVREL_TEST_PROBE")) {
        // "button <key> <x> <y>": the screen point in the middle of each operations button.
        Forms::ButtonCollection &buttons = form.Toolbar1->Buttons();
        for (int i = 1; i <= buttons.Count(); ++i) {
            const QWidget *w = buttons.Item(i)->widget();
            if (!w || !w->isVisible())
                continue;
            const QPoint at = w->mapToGlobal(w->rect().center());
            text += "button " + buttons.Item(i)->Key().toUtf8() + ' ' + QByteArray::number(at.x()) + ' ' +
                    QByteArray::number(at.y()) + '\n';
        }
        for (Sorvik::Form1 *p : {form.frmLeft, form.frmRight}) {
            if (!p)
                continue;
            text += "panel " + QByteArray::number(p->mySide) + ' ' + QByteArray::number(p->tRoot) + ' ' +
                    QByteArray::number(p->PackNumber) + ' ' + p->rProject.toUtf8() + '\n';
            // "item <side> <x> <y> <text>": the screen point in the middle of each row.
            Forms::ListItemCollection &items = p->ListView1->ListItems();
            for (int i = 1; i <= items.Count(); ++i) {
                const QRect r = p->ListView1->ItemRect(items.Item(i));
                const QPoint at = p->ListView1->mapToGlobal(r.center());
                text += "item " + QByteArray::number(p->mySide) + ' ' + QByteArray::number(at.x()) + ' ' +
                        QByteArray::number(at.y()) + ' ' + items.Item(i)->Text().toUtf8() + '\n';
            }
        }
    }
    AtomicFile::writeFile(ready, text);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // the HTML view's engine, loaded later
    Forms::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvik"));
    QApplication::setQuitOnLastWindowClosed(false);
    Look::installLookAndLanguage();
    Boxes::installQtBoxes();

    // Started with an empty command line it is a program of its own; any command line (the bus's
    // "--server" among others) makes it wait for a client.
    const bool standAlone = QCoreApplication::arguments().mid(1).isEmpty();
    std::unique_ptr<Sorvik::MDIForm1> form;
    bool shown = false;

    auto endWhenClosed = [&form, &shown] {
        QTimer::singleShot(0, qApp, [&form, &shown] {
            if (shown && form && (!form->Loaded() || !form->isVisible()))
                QApplication::quit();
        });
    };
    // The main window, made, loaded and shown on first use.
    auto window = [&]() -> Sorvik::MDIForm1 * {
        if (!form) {
            form = std::make_unique<Sorvik::MDIForm1>(standAlone);
            QObject::connect(form.get(), &Forms::Form::hidden, &app, endWhenClosed);
            QObject::connect(form.get(), &Forms::Form::Unload, &app, [endWhenClosed](int &) { endWhenClosed(); });
        }
        if (!form->isVisible()) {
            form->Show(Forms::vbModeless);
            form->activateWindow();
        }
        shown = true;
        QTimer::singleShot(200, form.get(), [&form] {
            if (form)
                writeReadyFile(*form);
        });
        return form.get();
    };

    Forms::installProgramEnd([&form](int unloadMode) {
        if (form && form->Loaded())
            Forms::Unload(form.get(), unloadMode);
        else
            QApplication::quit();
    });

    Sorvik::mmDialogServer server(window);
    server.setOpenWindow([&form]() -> Sorvik::MDIForm1 * { return form && form->isVisible() ? form.get() : nullptr; });
    QObject::connect(&server, &Sorvik::mmDialogServer::placesFollowed, &app, [&form] {
        if (form)
            writeReadyFile(*form);
    });
    Sorvik::installStartup(WinPath::fromNative(QCoreApplication::applicationDirPath()), server);
    server.registerOnBus();

    if (standAlone) {
        window();
    } else {
        // A server no client calls within a minute ends: nobody could see it otherwise.
        QTimer::singleShot(60000, &app, [&shown] {
            if (!shown)
                QApplication::quit();
        });
    }
    if (ProgramEnd::requested())
        return 0;
    return app.exec();
}
