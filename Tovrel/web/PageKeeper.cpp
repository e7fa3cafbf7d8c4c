#include "Tovrel/web/PageKeeper.h"

#include "Tovrel/web/BrowserEngine.h"
#include "Tovrel/web/PageArchive.h"
#include "Tovrel/web/PageRecorder.h"
#include "Tovrel/web/WebRules.h"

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

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    const int port = a.scheme().toLower() == QLatin1String("https") ? 443 : 80;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(port) == b.port(port);
}

} // namespace

PageKeeper::PageKeeper(QObject *parent)
    : QObject(parent), m_later(new QTimer(this)), m_settle(new QTimer(this)), m_store(new QTimer(this))
{
    // Files a page asks for after it has loaded (late pictures, scripts' requests) are kept
    // together once their requests have settled.
    m_later->setSingleShot(true);
    m_later->setInterval(kQuietMs);
    connect(m_later, &QTimer::timeout, this, &PageKeeper::keepWaiting);
    // Making the archive cuts the page's loads under way short (a font the text waits for
    // fails), so it waits until the page has asked for nothing for a while and its fonts are in.
    m_settle->setSingleShot(true);
    m_settle->setInterval(kQuietMs);
    connect(m_settle, &QTimer::timeout, this, &PageKeeper::archiveWhenSettled);
    // The engine answers the reads under way together: they are stored once all of those are in.
    m_store->setSingleShot(true);
    m_store->setInterval(0);
    connect(m_store, &QTimer::timeout, this, &PageKeeper::storeHeld);
}

PageKeeper::~PageKeeper()
{
    // What was read is kept as the window goes; nobody waits for the answers any more.
    QList<PageRecorder::Received> reads;
    for (const Held &h : std::exchange(m_held, {}))
        reads << h.read;
    if (!reads.isEmpty())
        PageRecorder::storeAll(reads);
}

void PageKeeper::hold(const PageRecorder::Received &read, std::function<void(const QString &)> answer)
{
    ++m_pending;
    m_held.append({read, std::move(answer)});
    if (!m_store->isActive())
        m_store->start();
}

void PageKeeper::storeHeld()
{
    const QList<Held> held = std::exchange(m_held, {});
    if (held.isEmpty())
        return;
    QList<PageRecorder::Received> reads;
    for (const Held &h : held)
        reads << h.read;
    const QStringList files = PageRecorder::storeAll(reads);
    m_pending -= int(held.size());
    QPointer<PageKeeper> self(this);
    for (qsizetype i = 0; i < held.size() && self; ++i)
        if (held[i].answer)
            held[i].answer(files.value(i));
    if (self)
        settleOthers();
}

void PageKeeper::setPage(BrowserPage *page)
{
    m_page = page;
}

void PageKeeper::started()
{
    keepWaiting();
    // What is left of the page going away is taken now, before the next page replaces it.
    if (m_pending == 0 && !m_others.isEmpty())
        keepOthers(std::exchange(m_others, {}), std::exchange(m_forced, {}));
    m_settle->stop();
    m_kept.clear();
    m_loading = true;
    m_forcing = false;
}

void PageKeeper::shown(const QUrl &url)
{
    // The page shown before was left before it had loaded: it is kept with the next page's files.
    // Read from the next page's document, so only when it is of the same site.
    const QString before = addressOf(m_shown);
    if (!m_shownLoaded && webAddress(m_shown) && sameOrigin(m_shown, url) && before != addressOf(url)
        && !m_kept.contains(before) && !m_waiting.contains(before))
        m_waiting.prepend(before);
    m_shown = url;
    m_shownLoaded = false;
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
    if (m_settle->isActive())
        m_settle->start();
}

void PageKeeper::loaded(const QUrl &pageUrl, bool force)
{
    m_loading = false;
    m_shownLoaded = true;
    m_forcing = force;
    if (webAddress(pageUrl) && !m_waiting.contains(addressOf(pageUrl)))
        m_waiting.prepend(addressOf(pageUrl));
    // A page of many files of its own origin: its pictures come from the page's archive, made in
    // one go, rather than read back one by one.
    const QUrl shown = m_page ? m_page->url() : QUrl();
    QStringList own;
    for (const QString &address : std::as_const(m_waiting))
        if (sameOrigin(QUrl(address), shown))
            own << address;
    if (own.size() >= kArchiveFrom) {
        for (const QString &address : std::as_const(own))
            m_waiting.removeOne(address);
        keepFromArchive(own);
    }
    keepWaiting();
}

void PageKeeper::keepFromArchive(const QStringList &addresses)
{
    for (const QString &address : addresses)
        m_kept.insert(address);
    ++m_pending;
    QPointer<PageKeeper> self(this);
    const QUrl shown = m_page->url();
    auto readEach = [self](const QStringList &rest) {
        for (const QString &address : rest)
            if (self)
                self->keep(QUrl(address));
    };
    // Making the archive cuts the page's loads under way short: only once it has settled.
    m_page->query(QStringLiteral("document.readyState == 'complete' && document.fonts.status == 'loaded'"),
                  [self, shown, addresses, readEach](const QVariant &settled) {
        if (!self)
            return;
        if (!self->m_page || self->m_page->url() != shown || !settled.toBool()) {
            --self->m_pending;
            readEach(addresses);
            self->settleOthers();
            return;
        }
        self->m_page->archive([self, addresses, readEach](const QByteArray &archive) {
            if (!self)
                return;
            --self->m_pending;
            // The pictures as received; the page, its style sheets (which the archive holds as
            // the engine rebuilds them) and what the archive lacks are read back.
            QHash<QString, ArchivePart> pictures;
            for (ArchivePart &part : archiveParts(archive))
                if (part.contentType.startsWith("image/"))
                    pictures.insert(addressOf(QUrl(part.location)), std::move(part));
            QList<PageRecorder::Received> parts;
            QStringList rest;
            for (const QString &address : addresses) {
                const auto found = pictures.constFind(address);
                if (found != pictures.constEnd())
                    parts.append({address, found->bytes, found->contentType});
                else
                    rest << address;
            }
            PageRecorder::storeAll(parts);
            readEach(rest);
            if (self)
                self->settleOthers();
        });
    });
}

void PageKeeper::keepWaiting()
{
    m_later->stop();
    const QStringList waiting = std::exchange(m_waiting, {});
    const QUrl shown = m_page ? m_page->url() : QUrl();
    for (const QString &address : waiting) {
        if (sameOrigin(QUrl(address), shown)) {
            keep(QUrl(address));
        } else {
            m_others.insert(address);
            m_kept.insert(address);
        }
    }
    settleOthers();
}

void PageKeeper::settleOthers()
{
    if (m_pending == 0 && !m_others.isEmpty() && !m_settle->isActive()) {
        m_settleTries = 0;
        m_settle->start();
    }
}

void PageKeeper::archiveWhenSettled()
{
    // The reads go first: making the archive cuts them short as well.
    if (!m_page || m_pending > 0 || m_others.isEmpty())
        return;
    QPointer<PageKeeper> self(this);
    const QUrl shown = m_page->url();
    m_page->query(QStringLiteral("document.readyState == 'complete' && document.fonts.status == 'loaded'"),
                  [self, shown](const QVariant &settled) {
        if (!self || !self->m_page || self->m_page->url() != shown || self->m_pending > 0 || self->m_others.isEmpty())
            return;
        if (!settled.toBool() && ++self->m_settleTries < kSettleTries) {
            self->m_settle->start();
            return;
        }
        self->keepOthers(std::exchange(self->m_others, {}), std::exchange(self->m_forced, {}));
    });
}

void PageKeeper::keepOthers(const QSet<QString> &addresses, const QSet<QString> &pagesOnly)
{
    if (!m_page)
        return;
    ++m_pending;
    QPointer<PageKeeper> self(this);
    m_page->archive([self, addresses, pagesOnly](const QByteArray &archive) {
        if (!self)
            return;
        --self->m_pending;
        // Each part the page asked for, whatever it is (style sheet, picture, frame), with the
        // content type the engine gives it; of the forced ones only the pages. Stored together.
        QList<PageRecorder::Received> parts;
        for (const ArchivePart &part : archiveParts(archive)) {
            const QString address = addressOf(QUrl(part.location));
            if (!addresses.contains(address) || !WebRules::CachedFile(address).isEmpty())
                continue;
            if (pagesOnly.contains(address) && !part.contentType.startsWith("text/html"))
                continue;
            parts.append({address, part.bytes, part.contentType});
        }
        const QStringList stored = PageRecorder::storeAll(parts);
        for (qsizetype i = 0; i < parts.size() && self; ++i)
            if (pagesOnly.contains(parts[i].address) && !stored[i].isEmpty())
                emit self->forcedWrite(parts[i].address, true);
        if (self)
            self->settleOthers();
    });
}

void PageKeeper::keep(const QUrl &url, std::function<void(const QString &)> done, bool force)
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
    m_page->received(QUrl(address), [self, address, answer, force](bool found, const QByteArray &bytes, const QByteArray &type) {
        if (!self)
            return;
        --self->m_pending;
        if (found || !force || !self->m_page) {
            // After a load with the forced write on, a page the engine kept no copy of is
            // taken from the archive with the files of other origins.
            if (!found && self->m_forcing && self->m_page) {
                self->m_others.insert(address);
                self->m_forced.insert(address);
                // The status names the page written, not a file of it the server refused.
                if (address == addressOf(self->m_page->url()))
                    emit self->forcedWrite(address, false);
            }
            if (found)
                self->hold({address, bytes, type}, answer);
            else
                answer({});
            self->settleOthers();
            return;
        }
        // A page the engine kept no copy of (sent as "no-store") comes from its archive: the
        // page and its frames as the engine rebuilds them.
        ++self->m_pending;
        self->m_page->archive([self, address, answer](const QByteArray &archive) {
            if (!self)
                return;
            --self->m_pending;
            QList<PageRecorder::Received> parts;
            for (const ArchivePart &part : archiveParts(archive)) {
                const QUrl location(part.location);
                const QString at = addressOf(location);
                if (at != address && (!webAddress(location) || !part.contentType.startsWith("text/html")))
                    continue;
                if (at != address && !WebRules::CachedFile(at).isEmpty())
                    continue;
                parts.append({at, part.bytes, part.contentType});
            }
            const QStringList stored = PageRecorder::storeAll(parts);
            QString file;
            for (qsizetype i = 0; i < parts.size(); ++i)
                if (parts[i].address == address)
                    file = stored[i];
            answer(file);
            self->settleOthers();
        });
    });
}

} // namespace Web
