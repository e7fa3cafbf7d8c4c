#pragma once
// The seam between the shell's browser window and the engine module that shows its pages. The
// window sees only these interfaces; the module (libTovrelBrowserEngine.so, the one place of the
// browser that links Qt WebEngine) is loaded when the first browser window opens.
//
// The module exports one C function, kBrowserEngineFactory, of type BrowserEngineFactory. It
// answers nullptr when its interface version differs from kBrowserEngineVersion.

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QPrinter;
class QWidget;

namespace Web {

inline constexpr int kBrowserEngineVersion = 4;
inline constexpr const char kBrowserEngineFactory[] = "tovrelBrowserEngineCreate";
inline constexpr const char kBrowserEngineModule[] = "TovrelBrowserEngine";

class BrowserPage;

// What a page asks of its window; called on the GUI thread.
class BrowserHost {
public:
    // Before every navigation of the page or of one of its frames: true lets it go. typed is
    // set for an address the window itself asked for (the address bar, a menu, the service).
    virtual bool acceptNavigation(const QUrl &url, bool typed, bool mainFrame) = 0;
    // A page asks for a new window: the new window's page, or nullptr to refuse it.
    virtual BrowserPage *createWindow() = 0;
    // A request of the page (document, frame, picture, style sheet, script) is about to go out;
    // false refuses it. image is set for pictures. A refused request is answered from *cached
    // instead when the window sets it (offline, the URL cache's copy); for the page itself the
    // copy takes the place of the address in the page's history, so Back and Forward keep theirs.
    virtual bool allowRequest(const QUrl &url, bool image, QUrl *cached) = 0;
    // The native path of the URL cache's copy of an http or https address and its content type,
    // "" when none is to be shown (the pages of the offline schemes come from here).
    virtual QString offlineFile(const QUrl &url, QByteArray *contentType) = 0;
    // An ftp address, which the engine loads under Html::kFtpScheme: done gets the folder's listing as a
    // page or the file's bytes with their content type (found false: the address failed, with
    // the page telling why in bytes); later, on the GUI thread.
    using FtpAnswer = std::function<void(bool found, const QByteArray &bytes, const QByteArray &contentType)>;
    virtual void ftpRequested(const QUrl &url, FtpAnswer done) = 0;
    // A sub-resource the page loaded (picture, style sheet, script, frame).
    virtual void resourceRequested(const QUrl &url) = 0;
    virtual void urlChanged(const QUrl &url) = 0;
    virtual void loadStarted() = 0;
    virtual void loadProgress(int percent) = 0;
    virtual void loadFinished(bool ok) = 0;
    virtual void titleChanged(const QString &title) = 0;
    virtual void linkHovered(const QString &url) = 0;
    // A script closes the window it opened (only windows a page opened are closed).
    virtual void windowCloseRequested() = 0;
    // A script moves or sizes its window (the outer rectangle of the page area).
    virtual void geometryChangeRequested(const QRect &geometry) = 0;
    virtual void fullScreenRequested(bool on) = 0;

protected:
    ~BrowserHost() = default;
};

// One page of a browser window with the browser's own profile (shared by every window).
class BrowserPage {
public:
    virtual ~BrowserPage() = default;
    // The widget showing the page; a child of the parent it was made with.
    virtual QWidget *widget() const = 0;
    // Binds the page to its window; a page made for a pop-up gets its host here.
    virtual void setHost(BrowserHost *host) = 0;
    virtual void load(const QUrl &url) = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;
    virtual bool loading() const = 0;
    // Silent: the page shows no dialog boxes of its own (alerts, confirmations, prompts).
    virtual void setSilent(bool on) = 0;
    // Pictures shown or not; applied to the next load.
    virtual void setImagesShown(bool on) = 0;
    // Runs a script apart from the page's own ones; the answer comes later on the GUI thread.
    virtual void query(const QString &script, std::function<void(const QVariant &)> done) = 0;
    // The page's document as HTML; later, on the GUI thread.
    virtual void html(std::function<void(const QString &)> done) = 0;
    // What the engine received for an address this page loaded (its document, a frame, a file of
    // the page's own origin): the bytes as the server sent them and their content type, read
    // from the engine's own cache with no new request; later, on the GUI thread. found is false
    // when the engine kept no copy (another origin, a response not to be stored, a form's answer).
    using Received = std::function<void(bool found, const QByteArray &bytes, const QByteArray &contentType)>;
    virtual void received(const QUrl &url, Received done) = 0;
    // The shown page as the engine archives it (MIME multipart/related, Web::archiveParts): its
    // pictures of every origin as received, documents and style sheets as the engine rebuilds
    // them; later, on the GUI thread; empty when it could not be made.
    virtual void archive(std::function<void(const QByteArray &archive)> done) = 0;
    // Prints the page on the printer and returns once it is printed.
    virtual void print(QPrinter &printer) = 0;
};

using BrowserEngineFactory = BrowserPage *(*)(int version, BrowserHost *host, QWidget *parent);

} // namespace Web
