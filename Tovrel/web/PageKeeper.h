#pragma once
// Keeps what a browser window shows in the URL cache, so that the cache view lists what was
// browsed and page saving finds the files: the page's document, its frames and the files it
// loaded, from what the engine holds, so nothing is asked of the server a second time. What is
// of the page's own origin is read back from the engine's own cache as received; what is of
// other origins comes from the engine's archive of the page, when the cache has no copy yet:
// pictures as received, style sheets and frames as the engine rebuilds them (the same rules and
// text). The archive waits until the page has settled, as making it cuts loads under way short.
// A page of many files of its own origin that has settled as it loads takes its pictures from
// such an archive too: one archive is made much sooner than so many files are read back.
// Only http and https addresses are kept; what neither holds (fonts and scripts of other
// origins, answers the engine kept no copy of) is not stored.

#include "Tovrel/web/PageRecorder.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <functional>

class QTimer;

namespace Web {

class BrowserPage;

class PageKeeper : public QObject {
    Q_OBJECT
public:
    explicit PageKeeper(QObject *parent = nullptr);
    ~PageKeeper() override;
    void setPage(BrowserPage *page);

    // The page begins to load.
    void started();
    // The window shows a new document (its address committed); a page left before it had
    // loaded is kept with the next one.
    void shown(const QUrl &url);
    // A request of the page (frame, picture, style sheet, script): kept when the page has
    // loaded, or a moment after a later request.
    void requested(const QUrl &url);
    // The page has loaded: its address and what it asked for are kept. Forced, the page and
    // its frames the engine kept no copy of ("no-store") are taken from the page's archive once
    // it has settled, until the next page begins to load.
    void loaded(const QUrl &pageUrl, bool force = false);
    // One address now; done gets the cached file's Windows path, "" when nothing was stored.
    // Forced, a page the engine kept no copy of ("no-store") is taken from the page's archive,
    // with its frames.
    void keep(const QUrl &url, std::function<void(const QString &localFile)> done = {}, bool force = false);
    // Reads under way, and what was read and is not stored yet.
    int pending() const { return m_pending; }

signals:
    // A page the engine kept no copy of goes into the cache from the page's archive after a
    // forced load (done false), and is there (done true).
    void forcedWrite(const QString &address, bool done);

private:
    static constexpr int kQuietMs = 400;
    static constexpr int kSettleTries = 25;  // then the archive is made all the same
    static constexpr int kArchiveFrom = 16;  // files of the page's own origin

    void keepWaiting();
    void keepFromArchive(const QStringList &addresses);
    void settleOthers();
    void archiveWhenSettled();
    void keepOthers(const QSet<QString> &addresses, const QSet<QString> &pagesOnly);
    // What the engine answered is stored together with the answers that came with it.
    void hold(const PageRecorder::Received &read, std::function<void(const QString &)> answer);
    void storeHeld();

    BrowserPage *m_page = nullptr;
    QStringList m_waiting;
    QSet<QString> m_kept;  // since the page began to load
    QSet<QString> m_others;  // of other origins, for the next archive
    QSet<QString> m_forced;  // of them, pages of the own origin kept only when they are pages
    bool m_forcing = false;
    QTimer *m_later = nullptr;
    QTimer *m_settle = nullptr;
    QTimer *m_store = nullptr;
    struct Held {
        PageRecorder::Received read;
        std::function<void(const QString &)> answer;
    };
    QList<Held> m_held;
    int m_settleTries = 0;
    bool m_loading = false;
    int m_pending = 0;
    QUrl m_shown;  // the document shown last
    bool m_shownLoaded = false;  // it has loaded
};

} // namespace Web
