#include "Platform/Html/HtmlView.h"

#include "Platform/Core/DoEvents.h"
#include "Platform/Forms/KeyCodes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPrinter>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QPointer>

#include <memory>
#include <utility>

namespace Html {

namespace {

const QByteArray kScheme = QByteArrayLiteral("cid");
// The document's own address: a name no part file can have (part names never start with a dot).
const QString kDocumentPrefix = QStringLiteral(".document-");

QString numericReferences(const QString &s)
{
    QString out;
    for (QChar c : s)
        out += QStringLiteral("&#") + QString::number(c.unicode()) + u';';
    return out;
}

} // namespace

void registerSchemes()
{
    static const bool done = [] {
        QWebEngineUrlScheme scheme(kScheme);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme
                        | QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
        QWebEngineUrlScheme::registerScheme(scheme);
        return true;
    }();
    Q_UNUSED(done);
}

// Serves the document and the parts of the letter on view.
class PartSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    explicit PartSchemeHandler(HtmlView &view) : QWebEngineUrlSchemeHandler(&view), m_view(view) {}

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QString name = job->requestUrl().path();
        if (name == m_view.documentPath()) {
            auto *buffer = new QBuffer(job);
            buffer->setData(m_view.servedHtml().toUtf8());
            job->reply(QByteArrayLiteral("text/html;charset=utf-8"), buffer);
            return;
        }
        const QString file = partFile(name);
        if (file.isEmpty()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto *device = new QFile(file, job);
        if (!device->open(QIODevice::ReadOnly)) {
            delete device;
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        const QByteArray type = QMimeDatabase().mimeTypeForFile(file).name().toLatin1();
        job->reply(type.isEmpty() ? QByteArrayLiteral("application/octet-stream") : type, device);
    }

private:
    // The native path of a part: a Content-ID's file or a plain file name directly in the part
    // folder; "" for anything else (paths, dot names, links leading out, missing files).
    QString partFile(const QString &name) const
    {
        if (m_view.m_partFolder.isEmpty() || name.isEmpty())
            return {};
        QString fileName = m_view.m_contentIds.value(name.toLower(), name);
        if (fileName.contains(u'/') || fileName.contains(u'\\') || fileName.startsWith(u'.'))
            return {};
        const QDir folder(m_view.m_partFolder);
        QFileInfo info(folder.filePath(fileName));
        if (!info.exists()) {
            // Names compare in any letter case, as on the system the letters come from.
            const QStringList entries = folder.entryList(QDir::Files);
            for (const QString &e : entries)
                if (e.compare(fileName, Qt::CaseInsensitive) == 0) {
                    info = QFileInfo(folder.filePath(e));
                    break;
                }
        }
        if (!info.isFile() || info.isSymLink())
            return {};
        if (info.canonicalPath() != QFileInfo(m_view.m_partFolder).canonicalFilePath())
            return {};
        return info.filePath();
    }

    HtmlView &m_view;
};

// Refuses every request but the view's own scheme, data: images and allowed remote images.
class RequestFilter : public QWebEngineUrlRequestInterceptor {
public:
    explicit RequestFilter(HtmlView &view) : QWebEngineUrlRequestInterceptor(&view), m_view(view) {}

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QString scheme = info.requestUrl().scheme().toLower();
        if (scheme == QLatin1String(kScheme))
            return;
        const auto type = info.resourceType();
        if (scheme == QLatin1String("data") && type == QWebEngineUrlRequestInfo::ResourceTypeImage)
            return;
        if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && m_view.m_remoteAllowed
            && type == QWebEngineUrlRequestInfo::ResourceTypeImage)
            return;
        info.block(true);
        if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !m_view.m_remoteRefused) {
            m_view.m_remoteRefused = true;
            QMetaObject::invokeMethod(&m_view, &HtmlView::remoteContentRefused, Qt::QueuedConnection);
        }
    }

private:
    HtmlView &m_view;
};

// The page: follows nothing but its own document and opens no windows.
class HtmlPage : public QWebEnginePage {
public:
    HtmlPage(QWebEngineProfile *profile, HtmlView &view) : QWebEnginePage(profile, &view), m_view(view) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (type == NavigationTypeLinkClicked)
            return false;  // the click is reported from the mouse event
        Q_UNUSED(isMainFrame);
        return url.scheme() == QLatin1String(kScheme) && url.path() == m_view.documentPath();
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &) override {}

private:
    HtmlView &m_view;
};

HtmlView::HtmlView(QWidget *parent) : QWidget(parent)
{
    registerSchemes();
    m_profile = new QWebEngineProfile(this);  // off the record: nothing is stored
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setSpellCheckEnabled(false);
    m_handler = new PartSchemeHandler(*this);
    m_profile->installUrlSchemeHandler(kScheme, m_handler);
    m_filter = new RequestFilter(*this);
    m_profile->setUrlRequestInterceptor(m_filter);

    auto *s = m_profile->settings();
    using S = QWebEngineSettings;
    for (auto a : {S::JavascriptEnabled, S::JavascriptCanOpenWindows, S::JavascriptCanAccessClipboard,
                   S::JavascriptCanPaste, S::PluginsEnabled, S::LocalStorageEnabled,
                   S::LocalContentCanAccessRemoteUrls, S::LocalContentCanAccessFileUrls, S::HyperlinkAuditingEnabled,
                   S::ErrorPageEnabled, S::WebGLEnabled, S::Accelerated2dCanvasEnabled, S::AutoLoadIconsForPage,
                   S::FullScreenSupportEnabled, S::ScreenCaptureEnabled, S::AllowRunningInsecureContent,
                   S::AllowGeolocationOnInsecureOrigins, S::AllowWindowActivationFromJavaScript, S::DnsPrefetchEnabled,
                   S::PdfViewerEnabled, S::NavigateOnDropEnabled, S::WebRTCPublicInterfacesOnly,
                   S::TouchIconsEnabled, S::FocusOnNavigationEnabled})
        s->setAttribute(a, false);
    s->setAttribute(S::WebRTCPublicInterfacesOnly, true);
    s->setAttribute(S::AutoLoadImages, true);
    s->setUnknownUrlSchemePolicy(S::DisallowUnknownUrlSchemes);

    m_view = new QWebEngineView(this);
    m_page = new HtmlPage(m_profile, *this);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { emit contextMenuRequested(m_view->mapTo(this, p)); });
    connect(m_page, &QWebEnginePage::linkHovered, this, [this](const QString &url) {
        m_hovered = url;
        emit mouseMove(ViewEvent{m_last.button, m_last.x, m_last.y, linkOf(url), {}});
    });
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] { m_busy = true; });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool) {
        m_busy = false;
        emit documentComplete();
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    watchChildren(m_view);
}

HtmlView::~HtmlView()
{
    // A request still under way while the page goes must find no handler that points back here,
    // and the page must go before its profile.
    m_profile->setUrlRequestInterceptor(nullptr);
    m_profile->removeAllUrlSchemeHandlers();
    delete m_view;
    m_view = nullptr;
    delete m_page;
    m_page = nullptr;
}

void HtmlView::watchChildren(QObject *o)
{
    o->installEventFilter(this);
    for (QObject *c : o->children())
        if (c->isWidgetType())
            watchChildren(c);
}

QString HtmlView::documentPath() const
{
    return kDocumentPrefix + QString::number(m_generation);
}

QString HtmlView::servedHtml() const
{
    if (m_partFolder.isEmpty())
        return m_html;
    QString html = m_html;
    QString folder = m_partFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString prefix = QString::fromLatin1(QUrl::fromLocalFile(folder).toEncoded());
    const QString cid = QString::fromLatin1(kScheme) + u':';
    html.replace(prefix, cid, Qt::CaseInsensitive);
    html.replace(numericReferences(prefix), cid, Qt::CaseInsensitive);

    return html;
}

void HtmlView::render()
{
    ++m_generation;
    m_remoteRefused = false;
    m_busy = true;
    QUrl url;
    url.setScheme(QString::fromLatin1(kScheme));
    url.setPath(documentPath());
    m_page->load(url);
}

void HtmlView::setDocumentHTML(const QString &html)
{
    m_html = html;
    m_remoteAllowed = false;
    render();
}

bool HtmlView::LoadFile(const QString &nativePath)
{
    QFile f(nativePath);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    QString text;
    if (decoder.isValid() && QStringDecoder::encodingForHtml(bytes)) {
        text = decoder.decode(bytes);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(bytes);
        if (utf8.hasError()) {
            QStringDecoder cp1251("windows-1251");
            text = cp1251.isValid() ? cp1251.decode(bytes) : QString::fromLatin1(bytes);
        }
    }
    setDocumentHTML(text);
    return true;
}

bool HtmlView::waitIdle(int timeoutMs)
{
    return Vb::WaitUntil([this] { return !m_busy; }, timeoutMs);
}

QString HtmlView::title() const
{
    if (m_busy)
        return {};
    const QString t = m_page->title();
    // The engine names an untitled page by its address.
    if (t.isEmpty() || t.startsWith(QString::fromLatin1(kScheme) + u':') || t.startsWith(kDocumentPrefix))
        return {};
    return t;
}

void HtmlView::setPartFolder(const QString &nativeFolder)
{
    m_partFolder = QDir::cleanPath(nativeFolder);
}

void HtmlView::setContentIds(const QHash<QString, QString> &contentIdToFileName)
{
    m_contentIds.clear();
    for (auto it = contentIdToFileName.begin(); it != contentIdToFileName.end(); ++it) {
        QString id = it.key();
        id.remove(u'<');
        id.remove(u'>');
        m_contentIds.insert(id.toLower(), it.value());
    }
}

void HtmlView::allowRemoteImages(bool allow)
{
    if (allow == m_remoteAllowed)
        return;
    m_remoteAllowed = allow;
    render();
}

QString HtmlView::renderedText(int timeoutMs)
{
    if (!waitIdle(timeoutMs))
        return {};
    // The answer may come after the wait gave up: it goes to shared state, never to this frame.
    auto answer = std::make_shared<std::pair<bool, QString>>(false, QString());
    m_page->toPlainText([answer](const QString &t) {
        answer->second = t;
        answer->first = true;
    });
    Vb::WaitUntil([answer] { return answer->first; }, timeoutMs);
    return answer->second;
}

bool HtmlView::print(QPrinter &printer, int timeoutMs)
{
    if (!waitIdle(timeoutMs))
        return false;
    bool done = false;
    bool ok = false;
    auto c = connect(m_view, &QWebEngineView::printFinished, this, [&](bool success) {
        ok = success;
        done = true;
    });
    m_view->print(&printer);
    Vb::WaitUntil([&done] { return done; }, timeoutMs);
    disconnect(c);
    return done && ok;
}

QString HtmlView::linkOf(const QString &href) const
{
    // Parts of the letter are shown through "cid:"; a link to one names its file.
    const QString cid = QString::fromLatin1(kScheme) + u':';
    if (!m_partFolder.isEmpty() && href.startsWith(cid, Qt::CaseInsensitive)) {
        const QString name = QUrl(href).path();
        if (!name.startsWith(kDocumentPrefix) && !name.isEmpty())
            return QString::fromLatin1(
                QUrl::fromLocalFile(m_partFolder + u'/' + m_contentIds.value(name.toLower(), name)).toEncoded());
    }
    return href;
}

void HtmlView::clicked(ViewEvent e)
{
    // The link under the point: the href of the element's parent, else of the element, else of
    // the parent's parent; the text is the element's own. The query runs apart from the page,
    // whose scripts stay off.
    auto answer = std::make_shared<std::pair<bool, QVariantList>>(false, QVariantList());
    m_page->runJavaScript(
        QStringLiteral("(function(x,y){var e=document.elementFromPoint(x,y);if(!e)return['',''];"
                       "function h(n){return n&&n.getAttribute?(n.getAttribute('href')||''):'';}"
                       "var p=e.parentElement,r=h(p)||h(e)||h(p&&p.parentElement);return[r,e.innerText||''];})(%1,%2)")
            .arg(e.x)
            .arg(e.y),
        QWebEngineScript::ApplicationWorld, [answer](const QVariant &v) {
            answer->second = v.toList();
            answer->first = true;
        });
    Vb::WaitUntil([answer] { return answer->first; }, 2000);
    if (answer->second.size() == 2) {
        e.href = answer->second[0].toString();
        e.text = answer->second[1].toString();
    }
    e.href = linkOf(e.href);
    m_last = e;
    emit onclick(e);
}

void HtmlView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}

bool HtmlView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        auto *ce = static_cast<QChildEvent *>(event);
        if (ce->child()->isWidgetType())
            watchChildren(ce->child());
        break;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        const QPoint p = static_cast<QWidget *>(watched)->mapTo(m_view, me->position().toPoint());
        m_last = ViewEvent{Forms::vbButton(me->buttons()), p.x(), p.y(), linkOf(m_hovered), {}};
        emit mouseMove(m_last);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        const QPoint p = static_cast<QWidget *>(watched)->mapTo(m_view, me->position().toPoint());
        m_last = ViewEvent{Forms::vbButton(me->button()), p.x(), p.y(), linkOf(m_hovered), {}};
        if (event->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton && !m_busy)
            QMetaObject::invokeMethod(this, [this, e = m_last] { clicked(e); }, Qt::QueuedConnection);
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *ke = static_cast<QKeyEvent *>(event);
        int code = Forms::vbKeyCode(ke->key(), ke->modifiers());
        if (code == 0)
            break;
        const int shift = Forms::shiftState(ke->modifiers());
        if (event->type() == QEvent::KeyPress)
            emit keyDown(code, shift);
        else
            emit keyUp(code, shift);
        if (code == 0)
            return true;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Html
