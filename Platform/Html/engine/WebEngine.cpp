// The HTML view's engine module over Qt WebEngine: a locked profile per view, the "cid" scheme
// serving the document and its parts, a filter refusing every other request.

#include "Platform/Html/HtmlEngine.h"

#include <QBuffer>
#include <QFile>
#include <QMimeDatabase>
#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Html {
namespace {

const QByteArray kScheme = QByteArrayLiteral("cid");
const char kNoSandbox[] = "QTWEBENGINE_DISABLE_SANDBOX";

// True when a child can enter the namespaces the engine's sandbox needs.
bool namespacesUsable()
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0)
        ::_exit(::unshare(CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET) == 0 ? 0 : 1);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Before the engine starts: the scheme, and the sandbox off where it cannot run (as root, or
// without user namespaces). The view's locks do not depend on the sandbox. Returns whether the
// sandbox switch was set here, to be taken back once the engine has read it.
bool prepareEngine()
{
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    QWebEngineUrlScheme::registerScheme(scheme);
    for (const auto &[name, port] : {std::pair{kOfflineHttpScheme, 80}, std::pair{kOfflineHttpsScheme, 443}}) {
        QWebEngineUrlScheme offline(name);
        offline.setSyntax(QWebEngineUrlScheme::Syntax::HostAndPort);
        offline.setDefaultPort(port);
        QWebEngineUrlScheme::registerScheme(offline);
    }
    QWebEngineUrlScheme ftp(kFtpScheme);
    ftp.setSyntax(QWebEngineUrlScheme::Syntax::HostAndPort);
    ftp.setDefaultPort(21);
    QWebEngineUrlScheme::registerScheme(ftp);
    if (qEnvironmentVariableIsSet(kNoSandbox))
        return false;
    const char *why = ::geteuid() == 0 ? "the program runs as root"
                      : !namespacesUsable() ? "user namespaces are not available"
                                            : nullptr;
    if (!why)
        return false;
    qWarning("HTML view: the engine runs without its sandbox (%s); scripts, plugins, storage and remote "
             "loads stay off",
             why);
    qputenv(kNoSandbox, "1");
    return true;
}

bool preparedOnce()
{
    static const bool switchSet = prepareEngine();
    return switchSet;
}

// Serves the document and the parts of the letter on view.
class PartSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    PartSchemeHandler(EngineHost &host, QObject *parent) : QWebEngineUrlSchemeHandler(parent), m_host(host) {}

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QString name = job->requestUrl().path();
        if (m_host.isDocument(name)) {
            auto *buffer = new QBuffer(job);
            buffer->setData(m_host.documentBytes());
            job->reply(QByteArrayLiteral("text/html;charset=utf-8"), buffer);
            return;
        }
        const QString file = m_host.partFile(name);
        auto *device = file.isEmpty() ? nullptr : new QFile(file, job);
        if (!device || !device->open(QIODevice::ReadOnly)) {
            delete device;
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        const QByteArray type = QMimeDatabase().mimeTypeForFile(file).name().toLatin1();
        job->reply(type.isEmpty() ? QByteArrayLiteral("application/octet-stream") : type, device);
    }

private:
    EngineHost &m_host;
};

// Refuses every request but the view's own scheme, data: images and allowed remote images.
class RequestFilter : public QWebEngineUrlRequestInterceptor {
public:
    RequestFilter(EngineHost &host, QObject *parent) : QWebEngineUrlRequestInterceptor(parent), m_host(host) {}

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QString scheme = info.requestUrl().scheme().toLower();
        if (scheme == QLatin1String(kScheme))
            return;
        const bool image = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeImage;
        if (scheme == QLatin1String("data") && image)
            return;
        const bool remote = scheme == QLatin1String("http") || scheme == QLatin1String("https");
        if (remote && image && m_host.remoteImagesAllowed())
            return;
        info.block(true);
        if (remote)
            m_host.refuseRemote();
    }

private:
    EngineHost &m_host;
};

// The page: follows nothing but its own document and opens no windows.
class LockedPage : public QWebEnginePage {
public:
    LockedPage(QWebEngineProfile *profile, EngineHost &host, QObject *parent)
        : QWebEnginePage(profile, parent), m_host(host)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool) override
    {
        if (type == NavigationTypeLinkClicked)
            return false;  // the view reports the click from the mouse event
        return url.scheme() == QLatin1String(kScheme) && m_host.isDocument(url.path());
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &) override {}

private:
    EngineHost &m_host;
};

class WebEngine final : public Engine {
public:
    WebEngine(EngineHost &host, QWidget *parent)
    {
        const bool switchSet = preparedOnce();
        m_profile = new QWebEngineProfile(parent);  // off the record: nothing is stored
        if (switchSet)
            qunsetenv(kNoSandbox);  // read by now; the programs the user opens from here get their own say
        m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        m_profile->setSpellCheckEnabled(false);
        m_handler = new PartSchemeHandler(host, m_profile);
        m_profile->installUrlSchemeHandler(kScheme, m_handler);
        m_filter = new RequestFilter(host, m_profile);
        m_profile->setUrlRequestInterceptor(m_filter);

        auto *s = m_profile->settings();
        using S = QWebEngineSettings;
        for (auto a : {S::JavascriptEnabled, S::JavascriptCanOpenWindows, S::JavascriptCanAccessClipboard,
                       S::JavascriptCanPaste, S::PluginsEnabled, S::LocalStorageEnabled,
                       S::LocalContentCanAccessRemoteUrls, S::LocalContentCanAccessFileUrls,
                       S::HyperlinkAuditingEnabled, S::ErrorPageEnabled, S::WebGLEnabled,
                       S::Accelerated2dCanvasEnabled, S::AutoLoadIconsForPage, S::FullScreenSupportEnabled,
                       S::ScreenCaptureEnabled, S::AllowRunningInsecureContent, S::AllowGeolocationOnInsecureOrigins,
                       S::AllowWindowActivationFromJavaScript, S::DnsPrefetchEnabled, S::PdfViewerEnabled,
                       S::NavigateOnDropEnabled, S::TouchIconsEnabled, S::FocusOnNavigationEnabled})
            s->setAttribute(a, false);
        s->setAttribute(S::WebRTCPublicInterfacesOnly, true);
        s->setAttribute(S::AutoLoadImages, true);
        s->setUnknownUrlSchemePolicy(S::DisallowUnknownUrlSchemes);

        m_view = new QWebEngineView(parent);
        m_page = new LockedPage(m_profile, host, m_view);
        m_view->setPage(m_page);
        QObject::connect(m_page, &QWebEnginePage::linkHovered, m_view, [&host](const QString &url) { host.linkHovered(url); });
        QObject::connect(m_page, &QWebEnginePage::loadStarted, m_view, [&host] { host.loadStarted(); });
        QObject::connect(m_page, &QWebEnginePage::loadFinished, m_view, [&host](bool) { host.loadFinished(); });
    }

    ~WebEngine() override
    {
        // A request still under way while the page goes must find no handler that points back at
        // the host, and the page must go before its profile.
        m_profile->setUrlRequestInterceptor(nullptr);
        m_profile->removeAllUrlSchemeHandlers();
        delete m_view;
        delete m_profile;
    }

    QWidget *widget() const override { return m_view; }

    void load(const QString &documentPath) override
    {
        QUrl url;
        url.setScheme(QString::fromLatin1(kScheme));
        url.setPath(documentPath);
        m_page->load(url);
    }

    QString title() const override { return m_page->title(); }

    void plainText(std::function<void(const QString &)> done) override { m_page->toPlainText(std::move(done)); }

    void query(const QString &script, std::function<void(const QVariant &)> done) override
    {
        m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, std::move(done));
    }

    void print(QPrinter &printer, std::function<void(bool)> done) override
    {
        auto *once = new QObject(m_view);
        QObject::connect(m_view, &QWebEngineView::printFinished, once, [once, done = std::move(done)](bool ok) {
            done(ok);
            once->deleteLater();
        });
        m_view->print(&printer);
    }

private:
    QWebEngineProfile *m_profile = nullptr;
    QWebEngineView *m_view = nullptr;
    LockedPage *m_page = nullptr;
    PartSchemeHandler *m_handler = nullptr;
    RequestFilter *m_filter = nullptr;
};

} // namespace
} // namespace Html

// The engine's start-up (the scheme, the sandbox switch) for another module of the same process
// that starts the engine first. True when the sandbox switch was set, to be taken back once the
// first profile is made.
extern "C" Q_DECL_EXPORT bool tovrelHtmlEnginePrepare()
{
    return Html::preparedOnce();
}

extern "C" Q_DECL_EXPORT Html::Engine *tovrelHtmlEngineCreate(int version, Html::EngineHost &host, QWidget *parent)
{
    if (version != Html::kEngineVersion)
        return nullptr;
    return new Html::WebEngine(host, parent);
}
