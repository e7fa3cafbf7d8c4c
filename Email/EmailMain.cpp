// The mail client's entry: the program folder handed to the libraries, the settings file made
// by the settings dialog when it is missing, the main window loaded and shown on the current
// project, and for a command line ("mailto:" link) the composer on the link's address alone: the
// main window is loaded but not shown, and the program ends when its last composer closes. A
// user whose Email runs already has his command line handed over to it (a link opens its
// composer there, none shows its main window), and this copy ends.

#include "Email/EmailInstance.h"
#include "Email/EmailLogic.h"
#include "Email/EmailStartup.h"
#include "Email/MDIForm1.h"
#include "Email/frmText.h"
#include "Perivo/Perivo.h"
#include "Perivo/mmDialog/mmDialog.h"
#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/ProgramEnd.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Dialogs/Look.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Dialogs/QtBoxes.h"
#include "Platform/Forms/Application.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/ProgramEndWindows.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Quenta/cOptions.h"
#include "Quenta/cQuenta.h"


#include <QApplication>
#include <QFile>
#include <QTimer>

#include <functional>

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // the HTML view's engine, loaded later
    Forms::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Email"));
    QApplication::setQuitOnLastWindowClosed(false);
    const QString commandLine = EmailLogic::joinArguments(QCoreApplication::arguments().mid(1));
    const EmailLogic::CommandLine line = EmailLogic::parseCommandLine(commandLine);
    // One Email per user on its database: a later copy hands its command line over (a link opens
    // a composer there, an empty line shows the running main window) and ends.
    if (EmailInstance::handOver(commandLine))
        return 0;
    Look::installLookAndLanguage();
    Boxes::installQtBoxes();
    const QString appPath = WinPath::fromNative(QCoreApplication::applicationDirPath());
    Email::installStartup(appPath);

    // The program's end asked from outside: the main window closes as on any other close once
    // it runs; before that (the settings dialog of a first start) the start-up stops.
    Email::MDIForm1 *mainWindow = nullptr;
    bool running = false;
    Forms::installProgramEnd([&mainWindow, &running](int unloadMode) {
        if (running && mainWindow && mainWindow->Loaded())
            Forms::Unload(mainWindow, unloadMode);
    });

    cQuenta &q = cQuenta::instance();
    q.setAppPath(appPath);
    cOptions options;
    options.setAppPath(appPath);
    if (!Fso::FileExists(q.PathAndSlash(q.GetIniPath()) + QStringLiteral("Tovrel.ini"))) {
        if (options.ChangeDlg(0, cOptions::vbModal) == -1 || ProgramEnd::requested())
            return 0;
    }

    Email::MDIForm1 form;
    form.CurPrjPath = q.GetCurrentProjectFolder();
    mainWindow = &form;
    // The program ends when its main window has unloaded (its close hides it first).
    auto endWhenUnloaded = [&form] {
        QTimer::singleShot(0, &form, [&form] {
            if (!form.Loaded())
                QApplication::quit();
        });
    };
    QObject::connect(&form, &Forms::Form::hidden, &app, endWhenUnloaded);
    QObject::connect(&form, &Forms::Form::Unload, &app, [endWhenUnloaded](int &) { endWhenUnloaded(); });
    form.runLoad();
    if (ProgramEnd::requested())
        return 0;
    form.setProjectButtons();

    // A new letter on a link, filed under the current project below the projects root.
    const auto newLetter = [&form, &q](const EmailLogic::CommandLine &link) {
        QString project;
        QString root = q.GetProjectsRoot();
        if (Fso::FolderExists(root) && !form.CurPrjPath.isEmpty())
            project = q.Rel_Path(form.CurPrjPath, q.Dir_parent(root));
        try {
            Perivo &perivo = form.perivo();
            perivo.NewLetter2(perivo.GetDefaultDocType(), project, CurPrj, false, {}, 0, link.address, link.subject);
        } catch (const Vb::VbError &e) {
            form.perivo().msgError(e, QStringLiteral("EmailMain"));
        }
    };
    // Without the main window on the screen the program lasts as long as its composers: when the
    // last window closes (or none opened), the main window closes as on any other close.
    bool mainWindowShown = !line.composer;
    const auto endWithoutMainWindow = [&form, &mainWindowShown] {
        QTimer::singleShot(0, &form, [&form, &mainWindowShown] {
            if (mainWindowShown || !form.Loaded())
                return;
            for (const QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    return;
            Forms::Unload(&form, Forms::vbFormCode);
        });
    };
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &form, endWithoutMainWindow);
    // Links handed over by later copies.
    EmailInstance instance;
    instance.listen();
    // The main window on the screen, filtered on the current project the first time.
    const auto showMainWindow = [&form, &mainWindowShown] {
        if (!mainWindowShown) {
            mainWindowShown = true;
            form.prepareFilter();
            form.Show(Forms::vbModeless);
            form.Form_Activate();
        }
        if (form.WindowState() == Forms::vbMinimized)
            form.setWindowStateValue(Forms::vbNormal);
        form.raise();
        form.activateWindow();
    };
    // A project folder another program renamed (the mail library says so on the bus): the
    // window follows what it shows (the ready file says so again).
    std::function<void()> readyAgain;
    FolderMoveWatcher moves;
    moves.listen();
    QObject::connect(&moves, &FolderMoveWatcher::moved, &form,
                     [&form, &readyAgain](const QString &o, const QString &n, bool oldArc, bool newArc) {
                         form.followMovedProject(o, n, oldArc, newArc);
                         if (readyAgain)
                             readyAgain();
                     });
    QObject::connect(&instance, &EmailInstance::commandLineReceived, &form, [newLetter, showMainWindow](const QString &text) {
        const EmailLogic::CommandLine link = EmailLogic::parseCommandLine(text);
        if (link.composer)
            newLetter(link);
        else
            showMainWindow();
    });

    // TOVREL_READY_FILE: a file written once the main window is shown and its first folder
    // listed (on a link: once its composer is shown), and again after the window followed a
    // renamed folder, holding the process id and the status line (for scripts and tests). With
    // TOVREL_TEST_PROBE set, lines "<button key> <x> <y>" follow: the screen point in the middle
    // of the toolbar's Send, Get, New, Re, Sort, Adjustment and Help buttons, for tests that drive the
    // program with the mouse; "<key>Menu <x> <y>" the drop-down arrow of a button that has one;
    // "txtPrj <key>" the project box.
    const QString ready = qEnvironmentVariable("TOVREL_READY_FILE");
    const bool probe = qEnvironmentVariableIsSet("TOVREL_TEST_PROBE");
    const auto writeReady = [&form, ready, probe] {
        if (ready.isEmpty())
            return;
        QByteArray text = QByteArray::number(QCoreApplication::applicationPid()) + "\n" + form.statusText().toUtf8() + "\n";
        for (const char *key : {"Send", "Get", "New", "Re", "Sort", "Adjustment", "Help"}) {
            if (!probe || !form.Toolbar1->Buttons().Exists(QLatin1String(key)))
                continue;
            const Forms::Button *b = form.Toolbar1->Buttons().Item(QLatin1String(key));
            const QWidget *w = b->widget();
            const QPoint p = w->mapToGlobal(w->rect().center());
            text += QByteArray(key) + ' ' + QByteArray::number(p.x()) + ' ' + QByteArray::number(p.y()) + '\n';
            if (b->Style() == Forms::Button::tbrDropdown) {
                const QPoint arrow = w->mapToGlobal(QPoint(w->width() - 4, w->height() / 2));
                text += QByteArray(key) + "Menu " + QByteArray::number(arrow.x()) + ' ' + QByteArray::number(arrow.y()) + '\n';
            }
        }
        if (probe) {
            text += "txtPrj " + form.txtPrj->Text().toUtf8() + '\n';
            text += form.Text->probeLines();
        }
        AtomicFile::writeFile(ready, text);
    };
    readyAgain = writeReady;
    running = true;
    if (line.composer) {
        newLetter(line);
        writeReady();
        endWithoutMainWindow();
    } else {
        form.prepareFilter();
        form.Show(Forms::vbModeless);
        form.activateWindow();
        QTimer::singleShot(200, &form, [&form, writeReady] {
            form.Form_Activate();
            writeReady();
        });
    }
    const int rc = app.exec();
    mainWindow = nullptr;
    return rc;
}
