#include "Platform/Html/HtmlView.h"

#include "Platform/Core/DoEvents.h"
#include "Platform/Core/InstallLayout.h"
#include "Platform/Forms/KeyCodes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLibrary>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QStringDecoder>
#include <QVBoxLayout>

#include <memory>
#include <utility>

// Qt's global share context (exported by Qt GUI, declared in its private headers).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace Html {

namespace {

const QString kCid = QStringLiteral("cid:");
// The document's own address: a name no part file can have (part names never start with a dot).
const QString kDocumentPrefix = QStringLiteral(".document-");

QString numericReferences(const QString &s)
{
    QString out;
    for (QChar c : s)
        out += QStringLiteral("&#") + QString::number(c.unicode()) + u';';
    return out;
}

// The engine module: beside the program (the build's bin folder) or in the installation's
// modules' folder. Loaded once, never unloaded.
struct EngineModule {
    EngineFactory factory = nullptr;
    bool (*prepare)() = nullptr;
    QString error;
};

// The engines draw through the application's global share context. A program that did not ask
// for it before its QApplication (Qt::AA_ShareOpenGLContexts: a GL context made at every start)
// gets it here, before an engine's libraries load and look for it; it is let go at the
// application's end while the window system is still there.
QOpenGLContext *g_shareContext = nullptr;

void ensureShareContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    g_shareContext = new QOpenGLContext;
    g_shareContext->setFormat(QSurfaceFormat::defaultFormat());
    if (!g_shareContext->create()) {
        delete std::exchange(g_shareContext, nullptr);
        return;
    }
    qt_gl_set_global_share_context(g_shareContext);
    qAddPostRoutine([] {
        qt_gl_set_global_share_context(nullptr);
        delete std::exchange(g_shareContext, nullptr);
    });
}

const EngineModule &engineModule()
{
    static const EngineModule module = [] {
        EngineModule m;
        const QString path = findEngineModule(QLatin1String(kEngineModule), kEngineFactory, &m.error);
        if (path.isEmpty()) {
            qWarning("HTML view: the engine module cannot be loaded: %s", qPrintable(m.error));
            return m;
        }
        QLibrary library(path);
        m.factory = reinterpret_cast<EngineFactory>(library.resolve(kEngineFactory));
        m.prepare = reinterpret_cast<bool (*)()>(library.resolve(kEnginePrepare));
        return m;
    }();
    return module;
}

} // namespace

QString findEngineModule(const QString &name, const char *symbol, QString *error)
{
    // Beside the program in the build tree, in the modules' folder of an installation.
    const QString app = QCoreApplication::applicationDirPath();
    const QStringList dirs{app, InstallLayout::moduleFolder(app)};
    const QString file = QStringLiteral("lib") + name + QStringLiteral(".so");
    QStringList errors;
    ensureShareContext();
    for (const QString &dir : std::as_const(dirs)) {
        const QString path = QDir(dir).absoluteFilePath(file);
        if (!QFileInfo::exists(path))
            continue;
        QLibrary library(path);
        if (library.load() && library.resolve(symbol))
            return path;  // stays loaded: a library is never unloaded here
        errors << path + QStringLiteral(": ") + library.errorString();
    }
    if (error)
        *error = errors.isEmpty() ? file + QStringLiteral(" не найден (") + dirs.join(QStringLiteral(", ")) + u')'
                                  : errors.join(QStringLiteral("; "));
    return {};
}

bool HtmlView::prepareEngine(bool *available)
{
    const EngineModule &m = engineModule();
    if (available)
        *available = m.prepare != nullptr;
    return m.prepare && m.prepare();
}

QString HtmlView::engineError()
{
    return engineModule().error;
}

HtmlView::HtmlView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (const EngineFactory create = engineModule().factory)
        m_engine.reset(create(kEngineVersion, *this, this));
    if (!m_engine) {
        auto *label = new QLabel(QStringLiteral("Просмотр HTML недоступен: ") + engineError(), this);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        return;
    }
    QWidget *page = m_engine->widget();
    page->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(page, &QWidget::customContextMenuRequested, this,
            [this, page](const QPoint &p) { emit contextMenuRequested(page->mapTo(this, p)); });
    layout->addWidget(page);
    // The view's focus is the page's, so that the keys pressed after a click (the window gives
    // the view its focus) reach the page and its key events.
    setFocusProxy(page);
    watchChildren(page);
}

HtmlView::~HtmlView() = default;

QWidget *HtmlView::pageWidget() const
{
    return m_engine ? m_engine->widget() : nullptr;
}

bool HtmlView::isDocument(const QString &path) const
{
    return path == documentPath();
}

QByteArray HtmlView::documentBytes() const
{
    return servedHtml().toUtf8();
}

void HtmlView::refuseRemote()
{
    if (m_remoteRefused)
        return;
    m_remoteRefused = true;
    QMetaObject::invokeMethod(this, &HtmlView::remoteContentRefused, Qt::QueuedConnection);
}

void HtmlView::linkHovered(const QString &url)
{
    m_hovered = url;
    emit mouseMove(ViewEvent{m_last.button, m_last.x, m_last.y, linkOf(url), {}});
}

void HtmlView::loadFinished()
{
    m_busy = false;
    emit documentComplete();
}

// The native path of a part: a Content-ID's file or a plain file name directly in the part
// folder, and among the listed parts when a list was given; "" for anything else (paths, dot
// names, links leading out, missing files).
QString HtmlView::partFile(const QString &name) const
{
    if (m_partFolder.isEmpty() || name.isEmpty())
        return {};
    QString fileName = m_contentIds.value(name.toLower(), name);
    if (fileName.contains(u'/') || fileName.contains(u'\\') || fileName.startsWith(u'.'))
        return {};
    if (m_partsListed) {
        if (!m_partFiles.contains(fileName, Qt::CaseInsensitive))
            return {};
    }
    const QDir folder(m_partFolder);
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
    if (info.canonicalPath() != QFileInfo(m_partFolder).canonicalFilePath())
        return {};
    return info.filePath();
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
    html.replace(prefix, kCid, Qt::CaseInsensitive);
    html.replace(numericReferences(prefix), kCid, Qt::CaseInsensitive);

    return html;
}

void HtmlView::render()
{
    ++m_generation;
    m_remoteRefused = false;
    if (!m_engine) {
        QMetaObject::invokeMethod(this, &HtmlView::documentComplete, Qt::QueuedConnection);
        return;
    }
    m_busy = true;
    m_engine->load(documentPath());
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
    if (m_busy || !m_engine)
        return {};
    const QString t = m_engine->title();
    // The engine names an untitled page by its address.
    if (t.isEmpty() || t.startsWith(kCid) || t.startsWith(kDocumentPrefix))
        return {};
    return t;
}

void HtmlView::setPartFolder(const QString &nativeFolder)
{
    m_partFolder = QDir::cleanPath(nativeFolder);
    m_partsListed = false;
    m_partFiles.clear();
}

void HtmlView::setPartFolder(const QString &nativeFolder, const QStringList &fileNames)
{
    m_partFolder = QDir::cleanPath(nativeFolder);
    m_partsListed = true;
    m_partFiles = fileNames;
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
    if (!m_engine || !waitIdle(timeoutMs))
        return {};
    // The answer may come after the wait gave up: it goes to shared state, never to this frame.
    auto answer = std::make_shared<std::pair<bool, QString>>(false, QString());
    m_engine->plainText([answer](const QString &t) {
        answer->second = t;
        answer->first = true;
    });
    Vb::WaitUntil([answer] { return answer->first; }, timeoutMs);
    return answer->second;
}

QVariant HtmlView::query(const QString &script, int timeoutMs)
{
    if (!m_engine)
        return {};
    auto answer = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    m_engine->query(script, [answer](const QVariant &v) {
        answer->second = v;
        answer->first = true;
    });
    Vb::WaitUntil([answer] { return answer->first; }, timeoutMs);
    return answer->second;
}

bool HtmlView::print(QPrinter &printer, int timeoutMs)
{
    if (!m_engine || !waitIdle(timeoutMs))
        return false;
    auto answer = std::make_shared<std::pair<bool, bool>>(false, false);
    m_engine->print(printer, [answer](bool ok) {
        answer->second = ok;
        answer->first = true;
    });
    Vb::WaitUntil([answer] { return answer->first; }, timeoutMs);
    return answer->first && answer->second;
}

QString HtmlView::linkOf(const QString &href) const
{
    // Parts of the letter are shown through "cid:"; a link to one names its file.
    if (!m_partFolder.isEmpty() && href.startsWith(kCid, Qt::CaseInsensitive)) {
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
    const QVariantList answer = query(
        QStringLiteral("(function(x,y){var e=document.elementFromPoint(x,y);if(!e)return['',''];"
                       "function h(n){return n&&n.getAttribute?(n.getAttribute('href')||''):'';}"
                       "var p=e.parentElement,r=h(p)||h(e)||h(p&&p.parentElement);return[r,e.innerText||''];})(%1,%2)")
            .arg(e.x)
            .arg(e.y),
        2000).toList();
    if (answer.size() == 2) {
        e.href = answer[0].toString();
        e.text = answer[1].toString();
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
        const QPoint p = static_cast<QWidget *>(watched)->mapTo(m_engine->widget(), me->position().toPoint());
        m_last = ViewEvent{Forms::vbButton(me->buttons()), p.x(), p.y(), linkOf(m_hovered), {}};
        emit mouseMove(m_last);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        const QPoint p = static_cast<QWidget *>(watched)->mapTo(m_engine->widget(), me->position().toPoint());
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
