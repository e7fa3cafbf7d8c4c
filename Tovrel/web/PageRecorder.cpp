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


void PageRecorder::record(const QUrl &url, std::function<void(const QString &)> done, bool again)
{
    auto answer = [this, done](const QString &file) {
        if (done)
            QTimer::singleShot(0, this, [done, file] { done(file); });
    };
    const QString scheme = url.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty() ||
        WinInet::InetIsOffline(0)) {
        answer({});
        return;
    }
    const QString address = url.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
    if (!again)
        if (auto it = m_done.constFind(address); it != m_done.constEnd() && !it->isEmpty() &&
                                                  !WebRules::CachedFile(address).isEmpty()) {
            answer(WebRules::CachedFile(address));
            return;
        }
    m_done.insert(address, QString());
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
            answer({});
            return;
        }
        const QByteArray body = reply->readAll();
        QString headers = QStringLiteral("HTTP/1.1 %1 OK\r\n").arg(status);
        const QByteArray type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        if (!type.isEmpty())
            headers += QStringLiteral("Content-Type: ") + QString::fromLatin1(type) + QStringLiteral("\r\n");
        if (!WinInet::StoreUrlCacheEntry(address, body, headers)) {
            answer({});
            return;
        }
        const QString file = WebRules::CachedFile(address);
        m_done.insert(address, file);
        answer(file);
    });
}

} // namespace Web
