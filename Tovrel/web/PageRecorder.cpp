#include "Tovrel/web/PageRecorder.h"

#include "Platform/Internet/UrlCache.h"
#include "Tovrel/web/WebRules.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace Web {

PageRecorder &PageRecorder::instance()
{
    static PageRecorder *recorder = new PageRecorder;
    return *recorder;
}

PageRecorder::PageRecorder(QObject *parent) : QObject(parent), m_net(new QNetworkAccessManager(this))
{
    m_net->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_net->setTransferTimeout(30000);
}


QString PageRecorder::store(const QString &address, const QByteArray &bytes, const QByteArray &contentType)
{
    return storeAll({{address, bytes, contentType}}).value(0);
}

QStringList PageRecorder::storeAll(const QList<Received> &received)
{
    QList<WinInet::UrlCacheWrite> writes;
    QList<qsizetype> at;  // the write of each one stored, -1 for one that is not
    for (const Received &r : received) {
        const QUrl url(r.address);
        const QString scheme = url.scheme().toLower();
        if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()
            || r.bytes.size() > kMaxBytes) {
            at << -1;
            continue;
        }
        QString headers = QStringLiteral("HTTP/1.1 200 OK\r\n");
        if (!r.contentType.isEmpty() && !r.contentType.contains('\r') && !r.contentType.contains('\n'))
            headers += QStringLiteral("Content-Type: ") + QString::fromLatin1(r.contentType) + QStringLiteral("\r\n");
        at << writes.size();
        writes.append({r.address, r.bytes, headers});
    }
    const QStringList files = writes.isEmpty() ? QStringList() : WinInet::StoreUrlCacheEntries(writes);
    QStringList out;
    for (const qsizetype i : at)
        out << (i < 0 ? QString() : files.value(i));
    return out;
}

void PageRecorder::record(const QUrl &url, std::function<void(const QString &)> done, bool again)
{
    auto answer = [this, done](const QString &file) {
        if (done)
            QTimer::singleShot(0, this, [done, file] { done(file); });
    };
    const QString scheme = url.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        answer({});
        return;
    }
    const QString address = url.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
    if (const QString cached = WebRules::CachedFile(address); !cached.isEmpty()) {
        answer(cached);
        return;
    }
    if (WinInet::InetIsOffline(0) || (!again && m_failed.contains(address))) {
        answer({});
        return;
    }
    ++m_pending;
    QNetworkRequest request{QUrl(address)};
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    QNetworkReply *reply = m_net->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, address, answer] {
        reply->deleteLater();
        --m_pending;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
            m_failed.insert(address);
            answer({});
            return;
        }
        const QString file = store(address, reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
        if (file.isEmpty())
            m_failed.insert(address);
        answer(file);
    });
}

} // namespace Web
