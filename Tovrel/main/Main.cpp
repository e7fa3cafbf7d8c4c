// The shell's entry: one copy per user, the main window shown as the full-screen setting says,
// the program's end asked from outside (SIGTERM, SIGINT, SIGHUP, the session's end) taken as a
// close of the main window (so the layout is saved as on any other close).

#include "Platform/Core/ProgramEnd.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Dialogs/Look.h"
#include "Platform/Dialogs/QtBoxes.h"
#include "Platform/Forms/ProgramEndWindows.h"
#include "NewNameTable/frmDlgFO.h"
#include "Quenta/QuentaDialogs.h"
#include "Tovrel/main/ShellDatabases.h"
#include "Quenta/frmSelectOption.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/Form1Browse.h"
#include "Tovrel/main/ShellInstance.h"
#include "Tovrel/main/frmOptions.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

namespace {

// The program's end asked from outside: once the main window runs it closes as on any other
// close; during the start-up the load stops instead and the program ends without showing it.
void installShellEnd(Form1 &form, const bool &running)
{
    Forms::installProgramEnd([&form, &running](int unloadMode) {
        if (running && form.Loaded())
            Forms::Unload(&form, unloadMode);
    });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovrel"));
    QApplication::setQuitOnLastWindowClosed(false);
    Look::installLookAndLanguage();
    Boxes::installQtBoxes();
    // The common library's settings dialog first: the shell's least one only stands in for it.
    registerQuentaDialogs();
    frmDlgFO::registerWindow();
    frmOptions::registerWindow();
    frmSelectOption::registerWindow();
    InstallBrowserServices();

    ShellInstance instance;
    instance.acquire();

    Form1 form(&instance);
    form.setAppPath(WinPath::fromNative(QCoreApplication::applicationDirPath()));
    ShellDatabases::InstallLibraryHooks(WinPath::fromNative(QCoreApplication::applicationDirPath()));

    bool running = false;
    installShellEnd(form, running);
    QObject::connect(&instance, &ShellInstance::quitRequested, &form, [&form] { form.close(); });
    // The built-in browser comes later; the service notes the address in the log only.

    // TOVREL_READY_FILE: a file written once the main window is shown, holding the process id
    // (for scripts and tests).
    const QString ready = qEnvironmentVariable("TOVREL_READY_FILE");
    form.firstShown = [ready] {
        if (ready.isEmpty())
            return;
        QFile f(ready);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray::number(QCoreApplication::applicationPid()) + "\n");
    };

    // The program ends when its main window has unloaded.
    QObject::connect(
        &form, &Forms::Form::hidden, &app,
        [&form] {
            if (!form.Loaded())
                QApplication::quit();
        },
        Qt::QueuedConnection);
    form.runLoad();
    if (ProgramEnd::requested())
        return 0;
    form.showMainWindow();
    form.activateWindow();
    running = true;
    // Without a window manager no activation may come: the first one is run here then.
    QTimer::singleShot(200, &form, [&form] { form.Form_Activate(); });
    const int rc = app.exec();
    return rc;
}
