#include "Tovrel/web/WebCommands.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Process/Process.h"
#include "Tovrel/web/BrowserShell.h"
#include "Tovrel/web/PageReader.h"
#include "Tovrel/web/WebOptions.h"
#include "Tovrel/websave/windows/frmCDLG.h"
#include "Tovrel/web/WebRules.h"
#include "Tovrel/web/frmWebBrowser.h"
#include "Tovrel/works/NavigationFilter.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QDir>

namespace WebCommands {

namespace {

void showDefault(const QString &address)
{
    Web::frmWebBrowser *w = Web::frmWebBrowser::defaultWindow();
    w->StartingAddress.clear();
    if (!w->isVisible())
        w->showMaximized();
    w->raise();
    w->activateWindow();
    if (!address.isEmpty())
        w->Navigate(address);
}

bool external(const QString &address)
{
    if (address.isEmpty())
        return Proc::StartProgram(QStringLiteral("x-www-browser"), {}) > 0;
    // The address passes the filter as each navigation of the shell's own window does; what the
    // filter hands to the shell (a mail link, an archive or a program to download) is done here.
    NavigationFilter::Environment env;
    env.internalMail = [] { return Web::browserShell().internalMail(); };
    const NavigationFilter::Decision d = NavigationFilter::Filter(address, env);
    QString target = address;
    switch (d.action) {
    case NavigationFilter::Action::Go:
    case NavigationFilter::Action::Navigate:
        target = d.url;
        break;
    case NavigationFilter::Action::Compose:
        Web::browserShell().compose(d.address, d.subject);
        return true;
    case NavigationFilter::Action::MailDesktop:
        Web::browserShell().mailDesktop(d.url);
        return true;
    case NavigationFilter::Action::Download:
        Web::browserShell().download(d.url);
        return true;
    case NavigationFilter::Action::Cancel:
        return false;
    }
    const QString local = NavigationFilter::localPath(target);
    return Proc::StartProgram(QStringLiteral("xdg-open"), {local.isEmpty() ? target : WinPath::toNative(local)}) > 0;
}

} // namespace

void ShowWebWindow(int webViewFlag, const QString &otherBrowser)
{
    switch (webViewFlag) {
    case 0: {
        const QList<Web::frmWebBrowser *> open = Web::frmWebBrowser::windows();
        if (!open.isEmpty()) {
            // Brought up as it stands (a maximised window stays maximised); only a minimised one
            // comes back.
            Web::frmWebBrowser *w = open.first();
            if (w->isMinimized())
                w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            w->show();
            w->raise();
            w->activateWindow();
            return;
        }
        showDefault({});
        return;
    }
    case 1:
        external({});
        return;
    case 2:
        if (!otherBrowser.trimmed().isEmpty())
            Proc::StartProgram(otherBrowser, {}, {}, Proc::SW_SHOWNORMAL);
        return;
    default:
        return;
    }
}

void ShowInDefaultWindow(const QString &address)
{
    showDefault(address);
}

void OpenInNewWindow(const QString &address)
{
    // A new window takes the question and pop-up switches of a window already open.
    const QList<Web::frmWebBrowser *> open = Web::frmWebBrowser::windows();
    const bool popups = open.isEmpty() ? false : open.first()->cPopW;
    const qint16 noQ = open.isEmpty() ? 0 : open.first()->NoQ;
    Web::frmWebBrowser::open({}, popups, noQ)->Navigate(address);
}

bool OpenAddress(int webViewFlag, const QString &otherBrowser, const QString &address)
{
    switch (webViewFlag) {
    case 0:
        // The browser's one main window, brought up and sent to the address.
        showDefault(address);
        return true;
    case 1:
        return external(address);
    case 2:
        return !otherBrowser.trimmed().isEmpty() &&
               Proc::StartProgram(otherBrowser, {QString(address).replace(u'"', QStringLiteral("%22"))}, {},
                                  Proc::SW_SHOWNORMAL) > 0;
    default:
        return false;
    }
}

bool ServiceNavigate(const QString &address)
{
    if (!WebRules::IsServiceAddress(address))
        return false;
    // While a modal window of the shell is open, a modeless one would take no input: the new
    // window is shown modal over it, already loading the address, and the request waits for it.
    if (QApplication::activeModalWidget()) {
        QPointer<Web::frmWebBrowser> w(new Web::frmWebBrowser);
        w->setWindowModality(Qt::ApplicationModal);
        w->showMaximized();
        w->Navigate(address);
        QEventLoop wait;
        QObject::connect(w.data(), &QObject::destroyed, &wait, &QEventLoop::quit);
        if (w && w->isVisible())
            wait.exec();
        return true;
    }
    Web::frmWebBrowser::open()->Navigate(address);
    return true;
}

void OpenHtmlFile()
{
    Boxes::FileDialogRequest request;
    request.kind = Boxes::FileDialogRequest::Open;
    request.initDir = WinPath::fromNative(QDir::currentPath());
    request.filter = QStringLiteral("HTML-страницы (*.htm)|*.htm;*.html;*.shtml;*.phtml|Все файлы|*.*");
    const Boxes::FileDialogAnswer answer = Boxes::FileDialog(request);
    if (answer.cancelled || answer.fileName.isEmpty())
        return;
    showDefault(answer.fileName);
}

bool ToggleOffline(QString *sizeText)
{
    WebOptions::ToggleOfflineMode();
    const bool offline = WebOptions::IsOffline();
    if (sizeText)
        *sizeText = offline ? QStringLiteral("OffLine") : QStringLiteral("OnLine");
    return offline;
}

WebSave::SaveOutcome SavePage(Web::frmWebBrowser &window, const QString &folder)
{
    WebSave::SaveOutcome none;
    if (!window.page() || folder.isEmpty())
        return none;
    // Stopping cuts short the reads of the page's files into the URL cache: those under way
    // finish first.
    window.finishKeeping();
    window.page()->stop();
    window.finishKeeping();
    const std::shared_ptr<WebSave::StaticDocument> doc = Web::PageReader::read(*window.page());
    if (!doc)
        return none;
    frmCDLG progress(&window);
    progress.show();
    WebSave::PageSaver saver(&progress);
    return saver.save(*doc, WinPath::toNative(folder));
}

} // namespace WebCommands
