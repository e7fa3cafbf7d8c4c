// The shell's entry: one copy per user, the main window shown maximised, SIGTERM and SIGINT
// taken as a close of the main window (so the layout is saved as on any other close).

#include "Platform/Core/WinPath.h"
#include "Platform/Dialogs/QtBoxes.h"
#include "Platform/Forms/Twips.h"
#include "NewNameTable/frmDlgFO.h"
#include "Quenta/QuentaDialogs.h"
#include "Tovrel/main/ShellDatabases.h"
#include "Quenta/frmSelectOption.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/ShellInstance.h"
#include "Tovrel/main/frmOptions.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovrel"));
    QApplication::setQuitOnLastWindowClosed(false);
    Boxes::installQtBoxes();
    // The common library's settings dialog first: the shell's least one only stands in for it.
    registerQuentaDialogs();
    frmDlgFO::registerWindow();
    frmOptions::registerWindow();
    frmSelectOption::registerWindow();

    ShellInstance instance;
    instance.acquire();

    Form1 form(&instance);
    form.setAppPath(WinPath::fromNative(QCoreApplication::applicationDirPath()));
    ShellDatabases::InstallLibraryHooks(WinPath::fromNative(QCoreApplication::applicationDirPath()));

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) == 0) {
        auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [&form] {
            char c;
            [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &c, 1);
            form.close();
        });
        struct sigaction sa{};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGINT, &sa, nullptr);
    }
    QObject::connect(&instance, &ShellInstance::quitRequested, &form, [&form] { form.close(); });
    QObject::connect(&instance, &ShellInstance::navigateRequested, &form, [](const QString &address) {
        // The built-in browser comes later; the address is noted only.
        QTextStream(stderr) << "Tovrel: webNavigate " << address << '\n';
    });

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
    // Opened maximised; without a window manager the screen's size is taken directly.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        form.setLeft(Forms::Twips::fromPixelsX(r.x()));
        form.setTop(Forms::Twips::fromPixelsY(r.y()));
        form.setWidth(Forms::Twips::fromPixelsX(r.width()));
        form.setHeight(Forms::Twips::fromPixelsY(r.height()));
    }
    form.showMaximized();
    form.activateWindow();
    // Without a window manager no activation may come: the first one is run here then.
    QTimer::singleShot(200, &form, [&form] { form.Form_Activate(); });
    const int rc = app.exec();
    return rc;
}
