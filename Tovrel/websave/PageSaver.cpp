/*
 * Saves a shown page and the files it needs below a folder, taking the bytes from the browser's
 * cache. save resets the state and calls saveDocument, which writes the page, copies the files it
 * refers to, follows its style sheets, converts its links and then calls itself for the frames. A
 * copy is first written to a part file kept open in m_unsettled; settle syncs these and gives them
 * their final names, so a copy must be settled before it is read back. m_written holds the paths
 * saved in this run and keeps copyAll from copying one twice.
 */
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

// Files shown as they are, no markup: scripts, style sheets, texts and data.
const QStringList &plainTextExtensions()
{
    static const QStringList e{QStringLiteral("js"),  QStringLiteral("css"), QStringLiteral("txt"), QStringLiteral("text"),
                               QStringLiteral("log"), QStringLiteral("csv"), QStringLiteral("json"), QStringLiteral("ini")};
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

// The copy is written once, to "<name>.part" made anew (never through a link found there), and
// left open unsynced in *out for PageSaver::settle; a copy cut short leaves nothing. A cached
// file that is gone or is no file is no source.
PageSaver::Copy copyInto(const QString &from, const QString &to, int *outFd, QByteArray *outPart)
{
    using Copy = PageSaver::Copy;
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    // The test is made on the open descriptor, so it describes the very file that will be read.
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (in >= 0)
            ::close(in);
        return Copy::NoSource;
    }
    // The part file stands beside its target, which keeps the later rename within one folder.
    const QByteArray part = QFile::encodeName(to + QStringLiteral(".part"));
    constexpr int kNew = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int out = ::open(part.constData(), kNew, 0666);
    // unlink removes a link itself, not what it points to. There is one retry; if the name is
    // taken again, the copy fails.
    if (out < 0 && errno == EEXIST && ::unlink(part.constData()) == 0)
        out = ::open(part.constData(), kNew, 0666);  // one left by an earlier save, or a link
    if (out < 0) {
        ::close(in);
        return Copy::WriteFailed;
    }
    bool ok = true, kernelCopy = true;
    for (;;) {
        // The null offsets make the kernel advance both file positions, so if the buffer has to
        // take over, it goes on where this call stopped. A result of 0 is the end of the file.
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
            // write may take less than it was given: of 65536 bytes read and 40000 written, the
            // next turn writes the remaining 25536 from offset 40000.
            for (ssize_t done = 0; n > 0 && done < n;) {
                const ssize_t w = ::write(out, buf + done, size_t(n - done));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0) {
                    // Marks a failed write the way a failed read shows, so one test below handles
                    // both; the break leaves only the inner loop.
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
    ::close(in);
    if (!ok) {
        ::close(out);
        ::unlink(part.constData());
        return Copy::WriteFailed;
    }
    *outFd = out;
    *outPart = part;
    // From here the caller owns the open descriptor and must close it and rename or remove the
    // part file.
    return Copy::Done;
}

// Latin-1 maps every byte to one character, so no input fails to decode. A file that cannot be
// opened reads as empty.
QString readText(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace

// Only a value equal to the one before it in the same attribute is skipped: a, a, b, a gives a, b,
// a. Other repeats are caught in copyAll through m_written.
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

// Without a progress object m_none stands in, so m_progress needs no null test. A passed object is
// not deleted here and must outlive the saver.
PageSaver::PageSaver(SaveProgress *progress) : m_progress(progress ? progress : &m_none) {}

// save settles everything before it returns, so parts remain here only when it was left early.
PageSaver::~PageSaver()
{
    for (const Unsettled &u : m_unsettled) {
        ::close(u.fd);
        ::unlink(u.part.constData());
    }
}

// Done means that the part file is complete; the name in "to" gets its new content only when
// settle runs.
PageSaver::Copy PageSaver::copy(const QString &from, const QString &to)
{
    // Open parts are bounded: past that many the ones written are settled first.
    if (m_unsettled.size() >= kMaxUnsettled)
        settle();
    Unsettled u;
    u.to = to;
    const Copy done = copyInto(from, to, &u.fd, &u.part);
    if (done == Copy::Done)
        m_unsettled.push_back(std::move(u));
    return done;
}

QSet<QString> PageSaver::settle()
{
    // The list is emptied first, so no descriptor is closed twice.
    const std::vector<Unsettled> parts = std::exchange(m_unsettled, {});
    QList<int> fds;
    for (const Unsettled &u : parts)
        fds << u.fd;
    // One result for each descriptor, in the same order; 0 stands for success.
    const QList<int> synced = AtomicFile::syncAll(fds);
    QSet<QString> failed;
    QHash<QString, QString> folders;  // folder -> a file named in it
    for (qsizetype i = 0; i < qsizetype(parts.size()); ++i) {
        const Unsettled &u = parts[size_t(i)];
        const bool closed = ::close(u.fd) == 0;
        // The rename comes after the sync and replaces an older file in one step, so the final
        // name never shows a half-written copy.
        if (synced[i] == 0 && closed && ::rename(u.part.constData(), QFile::encodeName(u.to).constData()) == 0) {
            // Syncing a folder once covers all names in it, so one file for each folder is enough.
            folders.insert(QFileInfo(u.to).path(), u.to);
        } else {
            ::unlink(u.part.constData());
            failed.insert(u.to);
        }
    }
    // A name whose folder could not be synced may not survive a crash: not saved either.
    for (auto [folder, file] : folders.asKeyValueRange())
        if (!AtomicFile::syncFolderOf(file))
            for (const Unsettled &u : parts)
                if (QFileInfo(u.to).path() == folder)
                    failed.insert(u.to);
    // Only files already counted are taken off again. m_out is the outermost outcome, even while a
    // frame is being saved: with 3 files counted there and 2 in the frame, one failure gives 2,
    // and adding the frame's 2 later gives the right total of 4.
    for (const QString &f : failed)
        if (m_written.remove(f) && m_out)
            --m_out->filesSaved;
    return failed;
}

QString PageSaver::cachedFile(const QString &url) const
{
    return m_cache.value(lookupKey(url));
}

void PageSaver::makeFolderOf(const QString &file)
{
    const QString folder = QFileInfo(file).absolutePath();
    // Only a folder that was made is remembered, so after a failure the next file in it tries
    // again.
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
    m_out = &out;
    saveDocument(doc, folder, out, 0);
    // The copies not read back are synced and named last, together.
    settle();
    // out is a local, so the pointer must not outlive this call.
    m_out = nullptr;
    return out;
}

QHash<QString, QString> PageSaver::copyAll(const QStringList &urls, const QString &folder, SaveOutcome &out,
                                           bool percent)
{
    QHash<QString, QString> written;
    QStringList readBack;  // style sheets: later steps read them by their names
    const int n = int(urls.size());
    for (int i = 0; i < n; ++i) {
        const QString &u = urls[i];
        // Addresses other than http and https get an empty path and are passed over without being
        // listed as refused.
        const QString p = isHttp(u) ? mirrorFilePath(folder, u) : QString();
        const QString c = p.isEmpty() || m_written.contains(p) ? QString() : cachedFile(u);
        Copy copied = Copy::NoSource;
        if (!c.isEmpty()) {
            makeFolderOf(p);
            copied = copy(c, p);
        }
        if (p.isEmpty()) {
            if (isHttp(u))
                out.refused << u;
        } else if (m_written.contains(p)) {
            // Has to come before the test for NoSource: a file written earlier was not looked up,
            // so copied still holds NoSource.
            written.insert(u, p);
        } else if (copied == Copy::Done) {
            written.insert(u, p);
            // Entered before the copy is settled. Two addresses that share a path, such as one
            // with and one without a fragment, would otherwise meet at the same part file, and the
            // second would delete the first.
            m_written.insert(p);
            ++out.filesSaved;
            if (extensionOf(u) == QLatin1String("css"))
                readBack << u;
        } else if (copied == Copy::NoSource && !out.failed.contains(u)) {
            out.failed << u;
        }
        // Counts every address handled, copied or not: four addresses give 25, 50, 75 and 100.
        if (percent)
            m_progress->percent(int(qRound(100.0 * double(i + 1) / double(n))));
    }
    if (!readBack.isEmpty()) {
        settle();
        // settle has taken failed files out of m_written, so their entries go too and no caller
        // reads a sheet that was not saved.
        written.removeIf([this](const QHash<QString, QString>::iterator &it) { return !m_written.contains(it.value()); });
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
        // A refused page ends here, with its accompanying files and frames left alone.
        return;
    }
    if (depth == 0)
        out.savedPath = page;
    makeFolderOf(page);
    m_progress->file(decoded);
    m_progress->status(QStringLiteral("Идёт сохранение файла"));
    m_progress->percent(0);

    // The page itself: the copy the browser received, else the document's own markup.
    // Read back at once, so synced and named now.
    const QString cached = cachedFile(a);
    // settle runs only after a complete copy, and it also settles the copies still waiting from
    // earlier documents. When any step fails, the page is rebuilt from the document instead.
    const bool copied = !cached.isEmpty() && copy(cached, page) == Copy::Done && !settle().contains(page);
    if (!copied && !RebuildHtmlFromDom(doc, page)) {
        out.stopped = true;
        return;
    }
    // A reference back to this page now counts as written, so copyAll does not put the cached copy
    // over it.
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
    // Works on the saved file, so it comes after the page has its final name and before ConvRef
    // changes the links in it.
    const QStringList linked = refDocLink(page, a, QStringLiteral("link"), QStringLiteral("href="), m_progress);
    if (!linked.isEmpty())
        m_progress->status(QStringLiteral("Идёт сохранение файла"));
    QHash<QString, QString> sheets;
    // The hash returned here is a temporary; called on one, asKeyValueRange takes the hash over,
    // so it lives as long as the loop.
    for (auto [u, p] : copyAll(linked, folder, out, false).asKeyValueRange())
        if (extensionOf(u) == QLatin1String("css"))
            sheets.insert(u, p);
    // Three rounds bound sheets that import each other. If the page links a, a imports b, b
    // imports c and c imports d, the rounds read a, b and c; d is copied but not read.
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

    // A page's markup has its links converted; a picture, a script or a text shown as the
    // page is kept as it came.
    if (!imageExtensions().contains(extensionOf(a)) && !plainTextExtensions().contains(extensionOf(a))) {
        m_progress->file(decoded);
        m_progress->status(QStringLiteral("Преобразование ссылок в файле"));
        ConvRef(page, folder, ConvertAttributes | ConvertAbsolute, a, m_progress);
        m_progress->pump();
    }

    // The page is depth 0, so frames are saved down to depth 8; this also ends a page that frames
    // itself.
    if (depth < 8) {
        for (const std::shared_ptr<PageDocument> &frame : doc.frames()) {
            if (!frame || !isHttp(frame->url()))
                continue;
            if (!frame->readable()) {
                // The content cannot be read, so only the address is handed to the caller.
                out.frameLinks << frame->url();
                continue;
            }
            SaveOutcome inner;
            saveDocument(*frame, folder, inner, depth + 1);
            out.filesSaved += inner.filesSaved;
            out.refused << inner.refused;
            // copyAll avoids repeats only within the outcome it is given, so the lists are
            // compared again when merged.
            for (const QString &u : inner.failed)
                if (!out.failed.contains(u))
                    out.failed << u;
            out.frameLinks << inner.frameLinks;
        }
    }
}

} // namespace WebSave
