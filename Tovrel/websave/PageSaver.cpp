#include "Tovrel/websave/PageSaver.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/WinPath.h"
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

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WebSave {

namespace {

const QStringList &imageExtensions()
{
    static const QStringList e{QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                               QStringLiteral("gif"), QStringLiteral("pcx"), QStringLiteral("tiff"),
                               QStringLiteral("tif"), QStringLiteral("png"), QStringLiteral("tga"),
                               QStringLiteral("dib"), QStringLiteral("jpe")};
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

// How a copy from the cache went.
enum class Copy { Done, NoSource, WriteFailed };

// The copy is written once, to "<name>.part" made anew (never through a link found there),
// synced, and takes the file's name in one rename over an older file of that name; a copy cut
// short leaves nothing. A cached file that is gone or is no file is no source.
Copy copyInto(const QString &from, const QString &to)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (in >= 0)
            ::close(in);
        return Copy::NoSource;
    }
    const QByteArray part = QFile::encodeName(to + QStringLiteral(".part"));
    ::unlink(part.constData());
    const int out = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0) {
        ::close(in);
        return Copy::WriteFailed;
    }
    bool ok = true, kernelCopy = true;
    for (;;) {
        ssize_t n = kernelCopy ? ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0) : 0;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && kernelCopy && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
            kernelCopy = false;  // this file system pair copies through the buffer below
            continue;
        }
        if (!kernelCopy) {
            char buf[65536];
            n = ::read(in, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            for (ssize_t done = 0; n > 0 && done < n;) {
                const ssize_t w = ::write(out, buf + done, size_t(n - done));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0) {
                    n = -1;
                    break;
                }
                done += w;
            }
        }
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
    }
    ok = ::fdatasync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    if (!ok || ::rename(part.constData(), QFile::encodeName(to).constData()) != 0) {
        ::unlink(part.constData());
        return Copy::WriteFailed;
    }
    return Copy::Done;
}

QString readText(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace

QStringList accompanyingUrls(const PageDocument &doc)
{
    QStringList out;
    QString lastSrc, lastBackground;
    auto add = [&](const QString &raw, QString &last) {
        const QString v = raw.trimmed();
        if (v.isEmpty() || v == last)
            return;
        last = v;
        if (!isNonFileLink(v))
            out << resolveUrl(v, doc.url());
    };
    for (const PageElement &e : doc.elements()) {
        add(e.attributes.value(QStringLiteral("src")), lastSrc);
        add(e.attributes.value(QStringLiteral("background")), lastBackground);
    }
    return out;
}

PageSaver::PageSaver(SaveProgress *progress) : m_progress(progress ? progress : &m_none) {}

QString PageSaver::cachedFile(const QString &url) const
{
    return m_cache.value(lookupKey(url));
}

void PageSaver::makeFolderOf(const QString &file)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (!m_folders.contains(folder) && QDir().mkpath(folder))
        m_folders.insert(folder);
}

SaveOutcome PageSaver::save(const PageDocument &doc, const QString &folder)
{
    // The index keeps each address in the form lookupKey gives; a file gone since is found out
    // when it is opened.
    m_cache = WinInet::urlCacheFiles();
    SaveOutcome out;
    QDir().mkpath(folder);
    m_written.clear();
    m_folders.clear();
    saveDocument(doc, folder, out, 0);
    return out;
}

QHash<QString, QString> PageSaver::copyAll(const QStringList &urls, const QString &folder, SaveOutcome &out,
                                           bool percent)
{
    QHash<QString, QString> written;
    const int n = int(urls.size());
    for (int i = 0; i < n; ++i) {
        const QString &u = urls[i];
        const QString p = isHttp(u) ? mirrorFilePath(folder, u) : QString();
        const QString c = p.isEmpty() || m_written.contains(p) ? QString() : cachedFile(u);
        Copy copied = Copy::NoSource;
        if (!c.isEmpty()) {
            makeFolderOf(p);
            copied = copyInto(c, p);
        }
        if (p.isEmpty()) {
            if (isHttp(u))
                out.refused << u;
        } else if (m_written.contains(p)) {
            written.insert(u, p);
        } else if (copied == Copy::Done) {
            written.insert(u, p);
            m_written.insert(p);
            ++out.filesSaved;
            // A script's links lead into the mirror as a page's do.
            if (extensionOf(u) == QLatin1String("js")) {
                m_progress->status(QStringLiteral("Преобразование ссылок в файле"));
                m_progress->file(QUrl::fromPercentEncoding(u.toUtf8()));
                ConvRef(p, folder, ConvertAttributes | ConvertAbsolute, m_progress);
            }
        } else if (copied == Copy::NoSource && !out.failed.contains(u)) {
            out.failed << u;
        }
        if (percent)
            m_progress->percent(int(qRound(100.0 * double(i + 1) / double(n))));
    }
    m_progress->pump();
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
    makeFolderOf(page);
    m_progress->file(decoded);
    m_progress->status(QStringLiteral("Идёт сохранение файла"));
    m_progress->percent(0);

    // The page itself: the copy the browser received, else the document's own markup.
    const QString cached = cachedFile(a);
    if (!(!cached.isEmpty() && copyInto(cached, page) == Copy::Done) && !RebuildHtmlFromDom(doc, page)) {
        out.stopped = true;
        return;
    }
    m_written.insert(page);
    ++out.filesSaved;
    m_progress->pump();

    m_progress->file(decoded);
    m_progress->status(QStringLiteral("Поиск ссылок в"));
    const QStringList urls = accompanyingUrls(doc);
    if (!urls.isEmpty()) {
        m_progress->status(QStringLiteral("Сохранение сопутствующих файлов"));
        m_progress->file(a);
    }
    copyAll(urls, folder, out, true);

    // The files of the saved page's link tags, and what saved style sheets refer to.
    m_progress->file(decoded);
    m_progress->status(QStringLiteral("Поиск ссылок типа link в файле"));
    const QStringList linked = refDocLink(page, a, QStringLiteral("link"), QStringLiteral("href="), m_progress);
    if (!linked.isEmpty())
        m_progress->status(QStringLiteral("Идёт сохранение файла"));
    QHash<QString, QString> sheets;
    for (auto [u, p] : copyAll(linked, folder, out, false).asKeyValueRange())
        if (extensionOf(u) == QLatin1String("css"))
            sheets.insert(u, p);
    for (int round = 0; round < 3 && !sheets.isEmpty(); ++round) {
        QStringList refs;
        for (auto [u, p] : sheets.asKeyValueRange())
            for (const QString &r : cssLinks(readText(p), u))
                if (!refs.contains(r))
                    refs << r;
        sheets.clear();
        for (auto [u, p] : copyAll(refs, folder, out, false).asKeyValueRange())
            if (extensionOf(u) == QLatin1String("css"))
                sheets.insert(u, p);
    }

    if (!imageExtensions().contains(extensionOf(a))) {
        m_progress->file(decoded);
        m_progress->status(QStringLiteral("Преобразование ссылок в файле"));
        ConvRef(page, folder, ConvertAttributes | ConvertAbsolute, m_progress);
        m_progress->pump();
    }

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
            for (const QString &u : inner.failed)
                if (!out.failed.contains(u))
                    out.failed << u;
            out.frameLinks << inner.frameLinks;
        }
    }
}

} // namespace WebSave
