#pragma once
// The browser's entries of the URL cache: what the engine received, stored with its content
// type (PageKeeper hands it over), and the site icons, which the browser fetches itself when the
// cache has none.

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

namespace Web {

class PageRecorder : public QObject {
    Q_OBJECT
public:
    static PageRecorder &instance();

    // Stores bytes received for an http or https address with their content type; the cached
    // file's Windows path, "" when nothing was stored (another scheme, too large, a write error).
    static QString store(const QString &address, const QByteArray &bytes, const QByteArray &contentType);
    // What was received for one address, for storeAll.
    struct Received {
        QString address;
        QByteArray bytes;
        QByteArray contentType;
    };
    // Stores several at once, with one durable point for them all (WinInet::StoreUrlCacheEntries);
    // each one's cached file as store gives it, in order.
    static QStringList storeAll(const QList<Received> &received);

    // The URL cache's copy of an http or https address, fetched into it when it has none
    // (nothing for other addresses, while offline, or for one that failed before in this run
    // unless again is set). done gets the cached file's Windows path, "" when there is none; it
    // runs later, on this thread.
    void record(const QUrl &url, std::function<void(const QString &localFile)> done = {}, bool again = false);
    // Fetches under way.
    int pending() const { return m_pending; }

    // Bodies larger than this are not stored.
    static constexpr qint64 kMaxBytes = 32 * 1024 * 1024;

private:
    explicit PageRecorder(QObject *parent = nullptr);
    QNetworkAccessManager *m_net = nullptr;
    QSet<QString> m_failed;  // addresses that gave nothing in this run
    int m_pending = 0;
};

} // namespace Web
