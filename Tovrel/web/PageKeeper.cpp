#include "Tovrel/web/PageKeeper.h"

#include "Tovrel/web/BrowserEngine.h"
#include "Tovrel/web/PageRecorder.h"

#include <QPointer>
#include <QTimer>

namespace Web {

namespace {

bool webAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

QString addressOf(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

} // namespace

PageKeeper::PageKeeper(QObject *parent) : QObject(parent), m_later(new QTimer(this))
{
    // Files a page asks for after it has loaded (late pictures, scripts' requests) are kept
    // together once their requests have settled.
    m_later->setSingleShot(true);
    m_later->setInterval(400);
    connect(m_later, &QTimer::timeout, this, &PageKeeper::keepWaiting);
}

void PageKeeper::setPage(BrowserPage *page)
{
    m_page = page;
}

void PageKeeper::started()
{
    keepWaiting();
    m_kept.clear();
    m_loading = true;
}

void PageKeeper::requested(const QUrl &url)
{
    if (!webAddress(url))
        return;
    const QString address = addressOf(url);
    if (m_kept.contains(address) || m_waiting.contains(address))
        return;
    m_waiting.append(address);
    if (!m_loading)
        m_later->start();
}

void PageKeeper::loaded(const QUrl &pageUrl)
{
    m_loading = false;
    if (webAddress(pageUrl) && !m_waiting.contains(addressOf(pageUrl)))
        m_waiting.prepend(addressOf(pageUrl));
    keepWaiting();
}

void PageKeeper::keepWaiting()
{
    m_later->stop();
    const QStringList waiting = std::exchange(m_waiting, {});
    for (const QString &address : waiting)
        keep(QUrl(address));
}

void PageKeeper::keep(const QUrl &url, std::function<void(const QString &)> done)
{
    auto answer = [done](const QString &file) {
        if (done)
            done(file);
    };
    if (!m_page || !webAddress(url)) {
        answer({});
        return;
    }
    const QString address = addressOf(url);
    m_kept.insert(address);
    ++m_pending;
    QPointer<PageKeeper> self(this);
    m_page->received(QUrl(address), [self, address, answer](bool found, const QByteArray &bytes, const QByteArray &type) {
        if (!self)
            return;
        --self->m_pending;
        answer(found ? PageRecorder::store(address, bytes, type) : QString());
    });
}

} // namespace Web
