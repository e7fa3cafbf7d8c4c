#pragma once
// Records what the browser loads in the URL cache, so that the cache view lists what was browsed
// and page saving finds the files: each http or https address is fetched once more (the
// engine's own cache answers it) and stored with its content type. Also fetches site icons.

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

namespace Web {

class PageRecorder : public QObject {
    Q_OBJECT
public:
    static PageRecorder &instance();

    // Fetches an http or https address into the URL cache (nothing for other addresses, while
    // offline, or for one recorded before in this run unless again is set). done gets the
    // cached file's Windows path, "" when nothing was stored; it runs later, on this thread.
    void record(const QUrl &url, std::function<void(const QString &localFile)> done = {}, bool again = false);
    // Addresses recorded or under way.
    int pending() const { return m_pending; }

    // Bodies larger than this are not stored.
    static constexpr qint64 kMaxBytes = 32 * 1024 * 1024;

private:
    explicit PageRecorder(QObject *parent = nullptr);
    QNetworkAccessManager *m_net = nullptr;
    QHash<QString, QString> m_done;  // address -> cached file ("" for a failed one)
    int m_pending = 0;
};

} // namespace Web
