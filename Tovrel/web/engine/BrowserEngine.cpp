// The browser's engine module over Qt WebEngine: one profile of the browser's own (stored below
// the user's data folder, apart from the letters' locked profile), a request filter that asks the
// window (offline work, the picture option, what the page loads), and pages that pass every
// navigation and every new window to their window.

#include "Platform/Html/HtmlEngine.h"
#include "Tovrel/web/BrowserEngine.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWebEngineDownloadRequest>
#include <QEventLoop>
#include <QPrinter>
#include <QStandardPaths>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <QBuffer>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <unistd.h>

namespace Web {
namespace {

class EnginePage;

// Asks the window of its page about each request (offline work, the picture option) and tells
// it what the page loads.
class RequestFilter : public QWebEngineUrlRequestInterceptor {
public:
    explicit RequestFilter(EnginePage *page);
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    EnginePage *m_page;
};

// The hosts of the live pages; any of them answers for the URL cache.
QList<BrowserHost *> &liveHosts()
{
    static QList<BrowserHost *> hosts;
    return hosts;
}

// Serves the offline schemes from the URL cache: the address with its http or https scheme.
class OfflineSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        QUrl online = job->requestUrl();
        online.setScheme(online.scheme() == QLatin1String(Html::kOfflineHttpsScheme) ? QStringLiteral("https")
                                                                                      : QStringLiteral("http"));
        QByteArray type;
        const QString file = liveHosts().isEmpty() ? QString() : liveHosts().first()->offlineFile(online, &type);
        auto *device = file.isEmpty() ? nullptr : new QFile(file, job);
        if (!device || !device->open(QIODevice::ReadOnly)) {
            delete device;
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        job->reply(type.isEmpty() ? QByteArrayLiteral("application/octet-stream") : type, device);
    }
};

// Serves ftp addresses through the window, which fetches them (folders as a listing page).
class FtpSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        if (liveHosts().isEmpty()) {
            job->fail(QWebEngineUrlRequestJob::RequestFailed);
            return;
        }
        QPointer<QWebEngineUrlRequestJob> guard(job);
        QUrl ftp = job->requestUrl();
        ftp.setScheme(QStringLiteral("ftp"));
        liveHosts().first()->ftpRequested(ftp, [guard](bool found, const QByteArray &bytes,
                                                                     const QByteArray &type) {
            if (!guard)
                return;
            if (!found && bytes.isEmpty()) {
                guard->fail(QWebEngineUrlRequestJob::UrlNotFound);
                return;
            }
            auto *buffer = new QBuffer(guard);
            buffer->setData(bytes);
            buffer->open(QIODevice::ReadOnly);
            guard->reply(type.isEmpty() ? QByteArrayLiteral("application/octet-stream") : type, buffer);
        });
    }
};

// An archive of a page asked for and not yet written.
struct PendingArchive {
    std::shared_ptr<QTemporaryDir> folder;
    std::function<void(const QByteArray &)> done;
};

void archiveRequested(QWebEngineDownloadRequest *download);

QWebEngineProfile *browserProfile()
{
    static QWebEngineProfile *profile = [] {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                             QStringLiteral("/Tovrel/browser");
        QDir().mkpath(base);
        auto *p = new QWebEngineProfile(QStringLiteral("TovrelBrowser"));
        p->setPersistentStoragePath(base + QStringLiteral("/storage"));
        p->setCachePath(base + QStringLiteral("/cache"));
        p->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        p->setSpellCheckEnabled(false);
        auto *s = p->settings();
        s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);  // the window takes the icon itself
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
        // A saved page or a local file shows its pictures, style sheets and frames; what its
        // scripts may read the request filter decides (its own folder only).
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
        // A page that names no charset, from a local file or the cache, is read in the
        // system's code page, as the network path's PageCharset reads one.
        s->setDefaultTextEncoding(QStringLiteral("windows-1251"));
        // Other schemes only from a click of the user (mail links reach the window's filter).
        s->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);
        auto *offline = new OfflineSchemeHandler(p);
        p->installUrlSchemeHandler(Html::kOfflineHttpScheme, offline);
        p->installUrlSchemeHandler(Html::kOfflineHttpsScheme, offline);
        p->installUrlSchemeHandler(Html::kFtpScheme, new FtpSchemeHandler(p));
        // Only the page archives the window asks for are written; other downloads are not taken.
        QObject::connect(p, &QWebEngineProfile::downloadRequested, p, &archiveRequested);
        return p;
    }();
    return profile;
}

class EnginePage final : public QWebEnginePage {
public:
    explicit EnginePage(QObject *parent) : QWebEnginePage(browserProfile(), parent)
    {
        setUrlRequestInterceptor(new RequestFilter(this));
    }

    BrowserHost *host = nullptr;
    // Addresses the engine reads back from its own cache for the window: not the page's requests.
    QSet<QString> ownReads;
    QList<PendingArchive> archives;
    bool silent = false;
    bool typed = false;  // the next navigation is the window's own
    QUrl navigating;  // the main frame's navigation let go last, until an address is shown
    QPointer<QWebEngineView> view;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        const bool own = typed && isMainFrame;
        if (isMainFrame)
            typed = false;
        const bool accepted = !host || host->acceptNavigation(url, own || type == NavigationTypeTyped, isMainFrame);
        if (accepted && isMainFrame)
            navigating = url;
        return accepted;
    }

    QWebEnginePage *createWindow(WebWindowType) override;

    bool javaScriptConfirm(const QUrl &origin, const QString &msg) override
    {
        return !silent && QWebEnginePage::javaScriptConfirm(origin, msg);
    }
    void javaScriptAlert(const QUrl &origin, const QString &msg) override
    {
        if (!silent)
            QWebEnginePage::javaScriptAlert(origin, msg);
    }
    bool javaScriptPrompt(const QUrl &origin, const QString &msg, const QString &value, QString *result) override
    {
        return !silent && QWebEnginePage::javaScriptPrompt(origin, msg, value, result);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &) override {}
};

void archiveRequested(QWebEngineDownloadRequest *download)
{
    auto *page = dynamic_cast<EnginePage *>(download->page());
    if (!download->isSavePageDownload() || !page || page->archives.isEmpty())
        return;
    auto pending = std::make_shared<PendingArchive>(page->archives.takeFirst());
    QObject::connect(download, &QWebEngineDownloadRequest::isFinishedChanged, download, [download, pending] {
        if (!download->isFinished() || !pending->done)
            return;
        QByteArray bytes;
        QFile file(QDir(download->downloadDirectory()).filePath(download->downloadFileName()));
        if (download->state() == QWebEngineDownloadRequest::DownloadCompleted && file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        file.close();
        const auto done = std::exchange(pending->done, nullptr);
        pending->folder.reset();  // the archive's file goes with its folder
        done(bytes);
    });
    download->accept();
}

RequestFilter::RequestFilter(EnginePage *page) : QWebEngineUrlRequestInterceptor(page), m_page(page) {}

namespace {

// A script's read of a local file (not a picture, a style sheet or a frame the page shows): only
// below the folder of the page that reads.
bool localReadAllowed(const QWebEngineUrlRequestInfo &info)
{
    using Info = QWebEngineUrlRequestInfo;
    const QUrl target = info.requestUrl();
    if (!target.isLocalFile())
        return true;
    switch (info.resourceType()) {
    case Info::ResourceTypeXhr:
    case Info::ResourceTypePing:
    case Info::ResourceTypeCspReport:
    case Info::ResourceTypePrefetch:
    case Info::ResourceTypeWorker:
    case Info::ResourceTypeSharedWorker:
    case Info::ResourceTypeServiceWorker:
    case Info::ResourceTypePluginResource:
    case Info::ResourceTypeUnknown:
        break;
    default:
        return true;
    }
    const QUrl page = info.firstPartyUrl();
    if (!page.isLocalFile())
        return false;
    const QString folder = QFileInfo(page.toLocalFile()).absolutePath();
    const QString file = QDir::cleanPath(QFileInfo(target.toLocalFile()).absoluteFilePath());
    return file.startsWith(QDir::cleanPath(folder) + u'/');
}

} // namespace

void RequestFilter::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!localReadAllowed(info)) {
        info.block(true);
        return;
    }
    BrowserHost *host = m_page->host;
    if (!host)
        return;
    const auto type = info.resourceType();
    if (type == QWebEngineUrlRequestInfo::ResourceTypeXhr &&
        m_page->ownReads.contains(info.requestUrl().adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded)))
        return;
    const bool image = type == QWebEngineUrlRequestInfo::ResourceTypeImage ||
                       type == QWebEngineUrlRequestInfo::ResourceTypeFavicon;
    QUrl cached;
    if (!host->allowRequest(info.requestUrl(), image, &cached)) {
        if (!cached.isEmpty())
            info.redirect(cached);
        else
            info.block(true);
        return;
    }
    if (type != QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
        host->resourceRequested(info.requestUrl());
}

// Reads an address back from the engine's cache (never from the network) in the page's own
// origin; the answer (its bytes as an ArrayBuffer, which reaches the window as bytes) waits in
// the script world of the window until it is taken.
const char kReadScript[] = R"(
(function (u, k, max) {
    var kept = window.__tovrelKept = window.__tovrelKept || {};
    kept[k] = 0;
    fetch(u, {cache: 'only-if-cached', mode: 'same-origin', credentials: 'include'}).then(function (r) {
        if (!r.ok)
            throw 0;
        var type = r.headers.get('content-type') || '';
        return r.arrayBuffer().then(function (b) {
            if (b.byteLength > max)
                throw 0;
            kept[k] = {type: type, data: b};
        });
    }).catch(function () { kept[k] = {type: '', data: null}; });
})('%1', '%2', %3))";

// The answers of the reads named that are there (an answer, or "lost" when the document that
// read went away); the others are still under way.
const char kTakeScript[] = R"(
(function (keys) {
    var kept = window.__tovrelKept, out = {};
    for (var i = 0; i < keys.length; ++i) {
        var k = keys[i];
        if (!kept || !(k in kept)) {
            out[k] = 'lost';
            continue;
        }
        var r = kept[k];
        if (r === 0)
            continue;
        delete kept[k];
        out[k] = r;
    }
    return out;
})([%1]))";

constexpr qint64 kMaxRead = 32 * 1024 * 1024;
// The answers of every read under way are asked for together after 20 ms, then less often (a
// page of many files reads them all at once); each read waits 30 s at most.
constexpr int kReadPollMs = 20;
constexpr int kReadPollMaxMs = 250;
constexpr int kReadWaitMs = 30000;

int pollDelay(int polls)
{
    return std::min(kReadPollMs * (1 + polls / 5), kReadPollMaxMs);
}

QString jsQuoted(QString text)
{
    return text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
}

class EngineView final : public BrowserPage {
public:
    EngineView(BrowserHost *host, QWidget *parent)
    {
        m_view = new QWebEngineView(parent);
        m_page = new EnginePage(m_view);
        m_page->view = m_view;
        m_view->setPage(m_page);
        m_takeTimer = new QTimer(m_view);
        m_takeTimer->setSingleShot(true);
        QObject::connect(m_takeTimer, &QTimer::timeout, m_view, [this] { take(); });
        setHost(host);
        m_loadTimer = new QTimer(m_view);
        m_loadTimer->setSingleShot(true);
        m_loadTimer->setInterval(kLoadPollMs);
        QObject::connect(m_loadTimer, &QTimer::timeout, m_view, [this] { watchLoad(); });
        QObject::connect(m_page, &QWebEnginePage::urlChanged, m_view, [this](const QUrl &u) {
            // A navigation asked for as the page before ends its load is shown with no load of
            // its own from the engine: its start and end are told here, the end once its
            // document is complete.
            const bool unreported = !m_loading && sameDocument(m_page->navigating, u);
            m_page->navigating.clear();
            if (unreported) {
                m_loading = true;
                m_watching = true;
                if (m_host)
                    m_host->loadStarted();
                m_loadTimer->start();
            }
            if (m_host)
                m_host->urlChanged(u);
        });
        QObject::connect(m_page, &QWebEnginePage::loadStarted, m_view, [this] {
            m_loading = true;
            stopWatching();
            if (m_host)
                m_host->loadStarted();
        });
        QObject::connect(m_page, &QWebEnginePage::loadProgress, m_view, [this](int p) {
            if (m_host)
                m_host->loadProgress(p);
        });
        // A server's redirect to a local file is refused by the engine, which then shows its
        // error page: the window goes back to the page it was on instead.
        QObject::connect(m_page, &QWebEnginePage::loadingChanged, m_view, [this](const QWebEngineLoadingInfo &info) {
            constexpr int kUnsafeRedirect = -311;
            if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && info.errorCode() == kUnsafeRedirect &&
                m_page->history()->canGoBack())
                QTimer::singleShot(0, m_page, [page = QPointer<QWebEnginePage>(m_page)] {
                    if (page)
                        page->triggerAction(QWebEnginePage::Back);
                });
        });
        QObject::connect(m_page, &QWebEnginePage::loadFinished, m_view, [this](bool ok) {
            m_loading = false;
            stopWatching();
            if (m_host)
                m_host->loadFinished(ok);
        });
        QObject::connect(m_page, &QWebEnginePage::titleChanged, m_view, [this](const QString &t) {
            if (m_host)
                m_host->titleChanged(t);
        });
        QObject::connect(m_page, &QWebEnginePage::linkHovered, m_view, [this](const QString &u) {
            if (m_host)
                m_host->linkHovered(u);
        });
        QObject::connect(m_page, &QWebEnginePage::windowCloseRequested, m_view, [this] {
            if (m_host)
                m_host->windowCloseRequested();
        });
        QObject::connect(m_page, &QWebEnginePage::geometryChangeRequested, m_view, [this](const QRect &g) {
            if (m_host)
                m_host->geometryChangeRequested(g);
        });
        QObject::connect(m_page, &QWebEnginePage::fullScreenRequested, m_view, [this](QWebEngineFullScreenRequest r) {
            r.accept();
            if (m_host)
                m_host->fullScreenRequested(r.toggleOn());
        });
    }
    ~EngineView() override
    {
        liveHosts().removeAll(m_host);
        m_page->host = nullptr;
        m_host = nullptr;
        delete m_view;  // the page with it
    }

    QWidget *widget() const override { return m_view; }
    void setHost(BrowserHost *host) override
    {
        liveHosts().removeAll(m_host);
        if (host)
            liveHosts().append(host);
        m_host = host;
        m_page->host = host;
    }
    void load(const QUrl &url) override
    {
        m_page->typed = true;
        m_page->load(url);
    }
    QUrl url() const override { return m_page->url(); }
    QString title() const override { return m_page->title(); }
    void back() override { m_page->triggerAction(QWebEnginePage::Back); }
    void forward() override { m_page->triggerAction(QWebEnginePage::Forward); }
    void stop() override { m_page->triggerAction(QWebEnginePage::Stop); }
    void reload() override { m_page->triggerAction(QWebEnginePage::Reload); }
    bool loading() const override { return m_loading; }
    void setSilent(bool on) override { m_page->silent = on; }
    void setImagesShown(bool on) override
    {
        m_page->settings()->setAttribute(QWebEngineSettings::AutoLoadImages, on);
    }
    void query(const QString &script, std::function<void(const QVariant &)> done) override
    {
        m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, std::move(done));
    }
    void html(std::function<void(const QString &)> done) override { m_page->toHtml(std::move(done)); }

    void received(const QUrl &url, Received done) override
    {
        const QString address = url.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
        const QString key = QString::number(++m_reads);
        m_page->ownReads.insert(address);
        m_page->runJavaScript(QString::fromLatin1(kReadScript).arg(jsQuoted(address), key, QString::number(kMaxRead)),
                              QWebEngineScript::ApplicationWorld);
        m_underWay.insert(key, {address, std::move(done), QDeadlineTimer(kReadWaitMs)});
        // A new read is asked for soon, as the first ones were.
        m_polls = 0;
        if (!m_takeTimer->isActive())
            m_takeTimer->start(pollDelay(m_polls));
    }

    void archive(std::function<void(const QByteArray &)> done) override
    {
        auto folder = std::make_shared<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tovrel-page-XXXXXX"));
        if (!folder->isValid()) {
            QTimer::singleShot(0, m_view, [done] { done({}); });
            return;
        }
        m_page->archives.append({folder, std::move(done)});
        m_page->save(folder->filePath(QStringLiteral("page.mhtml")), QWebEngineDownloadRequest::MimeHtmlSaveFormat);
    }

    void print(QPrinter &printer) override
    {
        // The engine prints later; the printer lives on the caller's frame, so wait for it.
        QEventLoop loop;
        QObject::connect(m_view, &QWebEngineView::printFinished, &loop, [&loop](bool) { loop.quit(); });
        m_view->print(&printer);
        loop.exec();
    }

    EnginePage *page() const { return m_page; }

private:
    static bool sameDocument(const QUrl &a, const QUrl &b)
    {
        // The offline schemes stand for http and https.
        constexpr auto bare = QUrl::RemoveFragment | QUrl::RemoveScheme;
        return !a.isEmpty() && a.adjusted(bare) == b.adjusted(bare);
    }

    void stopWatching()
    {
        m_watching = false;
        ++m_watch;
        m_loadTimer->stop();
    }

    // The load the engine did not tell of ends when its document is complete. One that failed
    // gets no signal of its own either (no loadingChanged): the engine shows its error page, a
    // document under "chrome-error:" that is complete at once.
    void watchLoad()
    {
        if (!m_watching)
            return;
        QPointer<EnginePage> page(m_page);
        const quint64 watch = m_watch;
        m_page->runJavaScript(QStringLiteral("location.protocol == 'chrome-error:' ? 'failed' : document.readyState"),
                              QWebEngineScript::ApplicationWorld, [this, page, watch](const QVariant &state) {
            if (!page || watch != m_watch || !m_watching)
                return;
            const QString s = state.toString();
            if (s != QLatin1String("complete") && s != QLatin1String("failed")) {
                m_loadTimer->start();
                return;
            }
            m_watching = false;
            m_loading = false;
            if (m_host)
                m_host->loadFinished(s == QLatin1String("complete"));
        });
    }

    // Asks for the answers of the reads under way, in one script, until each is there, its
    // document is gone, or its time runs out.
    void take()
    {
        if (m_underWay.isEmpty())
            return;
        QStringList keys;
        for (auto it = m_underWay.cbegin(); it != m_underWay.cend(); ++it)
            keys << u'\'' + it.key() + u'\'';
        QPointer<EnginePage> page(m_page);
        page->runJavaScript(QString::fromLatin1(kTakeScript).arg(keys.join(u',')), QWebEngineScript::ApplicationWorld,
                            [this, page](const QVariant &answer) {
            // Without an answer the page is going away (or the script did not run): the answer
            // is looked at first, as a page being destroyed is no EnginePage any more.
            if (!answer.isValid() || !page)
                return;
            const QVariantMap answers = answer.toMap();
            QList<std::pair<Read, QVariant>> finished;
            for (auto it = m_underWay.begin(); it != m_underWay.end();) {
                const auto found = answers.constFind(it.key());
                if (found == answers.constEnd() && !it->deadline.hasExpired()) {
                    ++it;
                    continue;
                }
                finished.append({std::move(*it), found == answers.constEnd() ? QVariant() : *found});
                it = m_underWay.erase(it);
            }
            if (!m_underWay.isEmpty())
                m_takeTimer->start(pollDelay(++m_polls));
            for (auto &[read, r] : finished) {
                page->ownReads.remove(read.address);
                const QVariantMap map = r.toMap();
                const QVariant data = map.value(QStringLiteral("data"));
                if (r.typeId() == QMetaType::QString || data.typeId() != QMetaType::QByteArray)
                    read.done(false, {}, {});
                else
                    read.done(true, data.toByteArray(), map.value(QStringLiteral("type")).toString().toLatin1());
                if (!page)
                    return;
            }
        });
    }

    struct Read {
        QString address;
        Received done;
        QDeadlineTimer deadline;
    };
    QHash<QString, Read> m_underWay;  // key -> read whose answer is not taken yet
    QTimer *m_takeTimer = nullptr;
    int m_polls = 0;

    QWebEngineView *m_view = nullptr;
    EnginePage *m_page = nullptr;
    BrowserHost *m_host = nullptr;
    quint64 m_reads = 0;
    bool m_loading = false;
    // A load the engine did not tell of: its document is asked whether it is complete.
    static constexpr int kLoadPollMs = 50;
    QTimer *m_loadTimer = nullptr;
    bool m_watching = false;
    quint64 m_watch = 0;  // the load watched; a newer one drops the answers of the one before
};

QWebEnginePage *EnginePage::createWindow(WebWindowType)
{
    if (!host)
        return nullptr;
    BrowserPage *made = host->createWindow();
    auto *other = dynamic_cast<EngineView *>(made);
    return other ? other->page() : nullptr;
}

} // namespace
} // namespace Web

extern "C" Q_DECL_EXPORT Web::BrowserPage *tovrelBrowserEngineCreate(int version, Web::BrowserHost *host, QWidget *parent)
{
    if (version != Web::kBrowserEngineVersion)
        return nullptr;
    return new Web::EngineView(host, parent);
}
