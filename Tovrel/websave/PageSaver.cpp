#include "Tovrel/websave/PageSaver.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Internet/CurlSession.h"
#include "Platform/Internet/UrlCache.h"
#include "Platform/Internet/WinInet.h"
#include "Tovrel/websave/MirrorPath.h"
#include "Tovrel/websave/PageRebuild.h"
#include "Tovrel/websave/RefConv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <cstdio>

namespace WebSave {

namespace {

const QStringList &imageExtensions()
{
    static const QStringList e{QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                               QStringLiteral("gif"), QStringLiteral("pcx"), QStringLiteral("tiff"),
                               QStringLiteral("tif"), QStringLiteral("png"), QStringLiteral("tga"),
                               QStringLiteral("dib"), QStringLiteral("jpe"), QStringLiteral("ico"),
                               QStringLiteral("svg"), QStringLiteral("webp")};
    return e;
}

QString lookupKey(const QString &url)
{
    QUrl u(url.trimmed());
    u.setFragment(QString());
    return u.toString(QUrl::FullyEncoded);
}

QString extensionOf(const QString &url)
{
    QString path = QUrl(url).path();
    const int slash = path.lastIndexOf(u'/');
    path = path.mid(slash + 1);
    const int dot = path.lastIndexOf(u'.');
    return dot >= 0 ? path.mid(dot + 1).toLower() : QString();
}

bool isHttp(const QString &url)
{
    return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
           || url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// The finished part takes the file's name in one rename, over an older file of that name.
bool putInPlace(const QString &part, const QString &to)
{
    return ::rename(QFile::encodeName(part).constData(), QFile::encodeName(to).constData()) == 0;
}

// A finished file takes its name in one rename; a download cut short leaves nothing.
bool copyInto(const QString &from, const QString &to)
{
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(from, part))
        return false;
    return putInPlace(part, to);
}

bool download(CurlSession &curl, const QString &url, const QString &to)
{
    AtomicFile::SaveFile f(to);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    bool writeFailed = false;
    curl.prepare();
    CURL *e = curl.easy();
    const QByteArray u = QUrl(url).toEncoded(QUrl::RemoveFragment);
    curl_easy_setopt(e, CURLOPT_URL, u.constData());
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, 15000L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, 30L);
    curl.sink = [&](const char *data, size_t n) {
        if (f.write(data, qint64(n)) != qint64(n))
            writeFailed = true;
        return !writeFailed;
    };
    const CURLcode rc = curl.perform();
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    curl.sink = nullptr;
    curl.finish();
    if (rc != CURLE_OK || writeFailed || status < 200 || status >= 300) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

QString readText(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

bool writeText(const QString &file, const QString &text)
{
    return AtomicFile::writeFile(file, text.toLatin1());
}

} // namespace

QStringList accompanyingUrls(const PageDocument &doc)
{
    QStringList out;
    QSet<QString> seen;
    auto add = [&](const QString &raw) {
        const QString v = raw.trimmed();
        if (v.isEmpty() || isNonFileLink(v))
            return;
        const QString abs = resolveUrl(v, doc.url());
        if (!seen.contains(abs)) {
            seen.insert(abs);
            out << abs;
        }
    };
    for (const PageElement &e : doc.elements()) {
        if (e.tag == QLatin1String("frame") || e.tag == QLatin1String("iframe") || e.tag == QLatin1String("a"))
            continue;
        add(e.attributes.value(QStringLiteral("src")));
        add(e.attributes.value(QStringLiteral("background")));
        if (e.tag == QLatin1String("link"))
            add(e.attributes.value(QStringLiteral("href")));
    }
    return out;
}

PageSaver::PageSaver(SaveProgress *progress) : m_progress(progress ? progress : &m_none) {}

bool PageSaver::isPicture(const QString &url) const
{
    return m_pictures.contains(url) || imageExtensions().contains(extensionOf(url));
}

QString PageSaver::cachedFile(const QString &url) const
{
    const QString f = m_cache.value(lookupKey(url));
    return !f.isEmpty() && QFileInfo(f).isFile() ? f : QString();
}

SaveOutcome PageSaver::save(const PageDocument &doc, const QString &folder)
{
    m_cache.clear();
    for (const WinInet::INTERNET_CACHE_ENTRY_INFO &e : WinInet::urlCacheEntries())
        m_cache.insert(lookupKey(e.lpszSourceUrlName), WinPath::toNative(e.lpszLocalFileName));
    m_offline = WinInet::InetIsOffline() != 0;
    SaveOutcome out;
    QDir().mkpath(folder);
    m_toConvert.clear();
    m_written.clear();
    m_pictures.clear();
    saveDocument(doc, folder, out, 0);
    m_progress->status(QStringLiteral("Преобразование ссылок в файле"));
    for (const auto &[page, url] : m_toConvert) {
        m_progress->file(QUrl::fromPercentEncoding(url.toUtf8()));
        convertSavedPage(page, url, folder);
        m_progress->pump();
    }
    return out;
}

QHash<QString, QString> PageSaver::fetchAll(const QStringList &urls, const QString &folder, SaveOutcome &out)
{
    struct Job {
        QString url, path;
        bool ok = false;
    };
    std::vector<Job> jobs;
    QSet<QString> paths;
    for (const QString &u : urls) {
        if (!isHttp(u)) {
            out.refused << u;
            continue;
        }
        const QString p = mirrorFilePath(folder, u);
        if (p.isEmpty()) {
            out.refused << u;
            continue;
        }
        if (paths.contains(p) || m_written.contains(p))
            continue;
        paths.insert(p);
        QDir().mkpath(QFileInfo(p).absolutePath());
        jobs.push_back({u, p});
    }
    // The cache first, on this thread; the rest is downloaded side by side.
    std::vector<size_t> toFetch;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const QString c = cachedFile(jobs[i].url);
        if (!c.isEmpty() && copyInto(c, jobs[i].path))
            jobs[i].ok = true;
        else if (!m_offline && (fetchPictures || !isPicture(jobs[i].url)))
            toFetch.push_back(i);
    }
    std::atomic<size_t> next{0};
    std::atomic<size_t> finished{0};
    std::mutex m;
    std::condition_variable cv;
    const size_t workers = std::min<size_t>(size_t(qMax(1, parallel)), toFetch.size());
    std::vector<std::thread> threads;
    for (size_t w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            CurlSession curl;
            for (size_t k; (k = next++) < toFetch.size();) {
                Job &j = jobs[toFetch[k]];
                j.ok = download(curl, j.url, j.path);
                {
                    // Counted under the lock: the waiting thread never misses the last one.
                    std::lock_guard<std::mutex> lock(m);
                    ++finished;
                }
                cv.notify_one();
            }
        });
    const size_t total = jobs.size();
    const size_t fromCache = total - toFetch.size();
    for (bool all = toFetch.empty(); !all;) {
        std::unique_lock<std::mutex> lock(m);
        cv.wait_for(lock, std::chrono::milliseconds(50), [&] { return finished >= toFetch.size(); });
        all = finished >= toFetch.size();
        lock.unlock();
        m_progress->percent(int(qRound(100.0 * double(fromCache + finished) / double(qMax<size_t>(1, total)))));
        m_progress->pump();
    }
    for (std::thread &t : threads)
        t.join();
    QHash<QString, QString> written;
    for (const Job &j : jobs) {
        if (j.ok) {
            written.insert(j.url, j.path);
            m_written.insert(j.path);
            ++out.filesSaved;
        } else {
            out.failed << j.url;
        }
    }
    m_progress->percent(100);
    return written;
}

void PageSaver::saveDocument(const PageDocument &doc, const QString &folder, SaveOutcome &out, int depth)
{
    const QString a = doc.url();
    const QString decoded = QUrl::fromPercentEncoding(a.toUtf8());
    const QString page = mirrorFilePath(folder, a);
    if (page.isEmpty()) {
        out.refused << a;
        return;
    }
    if (depth == 0)
        out.savedPath = page;
    QDir().mkpath(QFileInfo(page).absolutePath());
    m_progress->file(decoded);
    m_progress->status(QStringLiteral("Идёт сохранение файла"));
    m_progress->percent(0);

    // The page itself: the copy the browser received, else the document's own markup.
    const QString cached = cachedFile(a);
    if (!(cached.isEmpty() ? false : copyInto(cached, page)) && !RebuildHtmlFromDom(doc, page)) {
        out.stopped = true;
        return;
    }
    ++out.filesSaved;
    m_progress->pump();

    for (const PageElement &e : doc.elements()) {
        const QString background = e.attributes.value(QStringLiteral("background")).trimmed();
        if (!background.isEmpty())
            m_pictures.insert(resolveUrl(background, a));
        if (e.tag == QLatin1String("img") || e.tag == QLatin1String("input") || e.tag == QLatin1String("image"))
            if (const QString src = e.attributes.value(QStringLiteral("src")).trimmed(); !src.isEmpty())
                m_pictures.insert(resolveUrl(src, a));
    }
    QStringList urls = accompanyingUrls(doc);
    for (const QString &l : collectLinks(readText(page), a, QStringLiteral("link"), QStringLiteral("href")))
        if (!urls.contains(l) && !isNonFileLink(l))
            urls << l;
    if (!urls.isEmpty()) {
        m_progress->status(QStringLiteral("Сохранение сопутствующих файлов"));
        m_progress->file(a);
    }
    const QHash<QString, QString> written = fetchAll(urls, folder, out);

    // Style sheets bring what they refer to; their references then lead to the copies.
    QList<QPair<QString, QString>> sheets;
    for (auto it = written.begin(); it != written.end(); ++it)
        if (extensionOf(it.key()) == QLatin1String("css"))
            sheets.append({it.key(), it.value()});
    for (int round = 0; round < 3 && !sheets.isEmpty(); ++round) {
        QStringList refs;
        for (const auto &s : sheets)
            for (const QString &r : cssLinks(readText(s.second), s.first))
                if (!refs.contains(r) && !QFileInfo(mirrorFilePath(folder, r)).isFile())
                    refs << r;
        const QHash<QString, QString> more = fetchAll(refs, folder, out);
        for (const auto &s : sheets)
            writeText(s.second, rewriteCssLinks(readText(s.second), s.first, s.second, folder));
        sheets.clear();
        for (auto it = more.begin(); it != more.end(); ++it)
            if (extensionOf(it.key()) == QLatin1String("css"))
                sheets.append({it.key(), it.value()});
    }
    m_progress->pump();

    if (depth < 8) {
        for (const std::shared_ptr<PageDocument> &frame : doc.frames()) {
            if (!frame || !isHttp(frame->url()))
                continue;
            if (!frame->readable()) {
                out.frameLinks << frame->url();
                continue;
            }
            SaveOutcome inner;
            saveDocument(*frame, folder, inner, depth + 1);
            out.filesSaved += inner.filesSaved;
            out.refused << inner.refused;
            out.failed << inner.failed;
            out.frameLinks << inner.frameLinks;
        }
    }

    if (!imageExtensions().contains(extensionOf(a)))
        m_toConvert.append({page, a});
}

} // namespace WebSave
