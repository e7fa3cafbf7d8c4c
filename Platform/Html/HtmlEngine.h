#pragma once
// The seam between the HTML view and the engine module that renders it. The view (HtmlView) and
// everything that links it see only these two interfaces; the module (libTovrelHtmlEngine.so,
// the one place that links Qt WebEngine) is loaded when the first view is made.
//
// The module exports one C function, kEngineFactory, of type EngineFactory. It answers nullptr
// when its interface version differs from kEngineVersion.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>

class QPrinter;
class QWidget;

namespace Html {

inline constexpr int kEngineVersion = 1;
inline constexpr const char kEngineFactory[] = "tovrelHtmlEngineCreate";
inline constexpr const char kEngineModule[] = "TovrelHtmlEngine";
// bool(): the engine's start-up for another module that makes the first profile (see
// HtmlView::prepareEngine).
inline constexpr const char kEnginePrepare[] = "tovrelHtmlEnginePrepare";
// The schemes under which the shell's browser shows pages of its URL cache while offline: the
// address of an http page (then of an https one) with only the scheme changed. Registered by the
// engine's start-up, since schemes must be known before the first profile of the process.
inline constexpr const char kOfflineHttpScheme[] = "tovrel-cache";
inline constexpr const char kOfflineHttpsScheme[] = "tovrel-caches";
// The scheme under which the shell's browser loads ftp addresses, which the engine has no
// support for: the address with only the scheme changed.
inline constexpr const char kFtpScheme[] = "tovrel-ftp";

// What the engine asks of its view; called on the GUI thread.
class EngineHost {
public:
    // True when path (of a "cid:" address) names the document on view.
    virtual bool isDocument(const QString &path) const = 0;
    // The document on view as UTF-8 HTML.
    virtual QByteArray documentBytes() const = 0;
    // The native path of the part a "cid:" path names; "" when it names none of the view's parts.
    virtual QString partFile(const QString &path) const = 0;
    virtual bool remoteImagesAllowed() const = 0;
    // A remote load was refused.
    virtual void refuseRemote() = 0;
    virtual void linkHovered(const QString &url) = 0;
    virtual void loadStarted() = 0;
    virtual void loadFinished() = 0;

protected:
    ~EngineHost() = default;
};

// One rendered page with its locked profile: no scripts of the page, no plugins, no storage, no
// request but the document, its parts, "data:" images and allowed remote images.
class Engine {
public:
    virtual ~Engine() = default;
    // The widget showing the page; owned by the engine, a child of the parent it was made with.
    virtual QWidget *widget() const = 0;
    // Loads the document the host serves under path.
    virtual void load(const QString &documentPath) = 0;
    virtual QString title() const = 0;
    // Answers come later, on the GUI thread; they may come after the asker stopped waiting.
    virtual void plainText(std::function<void(const QString &)> done) = 0;
    // Runs a query apart from the page's own scripts (which stay off).
    virtual void query(const QString &script, std::function<void(const QVariant &)> done) = 0;
    virtual void print(QPrinter &printer, std::function<void(bool)> done) = 0;
};

using EngineFactory = Engine *(*)(int version, EngineHost &host, QWidget *parent);

} // namespace Html
