#include "Tovrel/works/NavigationFilter.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/cQuenta.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

namespace NavigationFilter {

namespace {

bool beginsWith(const QString &text, const char *start)
{
    return text.startsWith(QLatin1String(start), Qt::CaseInsensitive);
}

bool remote(const QString &address)
{
    for (const char *scheme : {"http:", "https:", "ftp:"})
        if (beginsWith(address, scheme))
            return true;
    return false;
}

QString extensionOf(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype sep = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return dot > sep ? path.mid(dot + 1).toLower() : QString();
}

// The first file of the folder matching a pattern, in the order the folder lists them.
QString firstMatch(const QDir &dir, const char *pattern)
{
    const QStringList found = dir.entryList({QString::fromLatin1(pattern)}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    return found.value(0);
}

Decision go(const QString &url)
{
    return {Action::Go, url, {}, {}};
}

} // namespace

QString localPath(const QString &url)
{
    if (beginsWith(url, "file:")) {
        const QUrl u(url);
        return u.isLocalFile() ? WinPath::fromNative(u.toLocalFile()) : QString();
    }
    if (url.size() >= 2 && url.at(0).isLetter() && url.at(1) == QLatin1Char(':'))
        return url;
    if (url.startsWith(QLatin1String("\\\\")))
        return url;
    return {};
}

Decision Filter(const QString &url, const Environment &env)
{
    // 1. Mail links.
    if (beginsWith(url, "mailto:")) {
        if (!env.internalMail || !env.internalMail())
            return {Action::MailDesktop, url, {}, {}};
        const QString rest = url.mid(7);
        const qsizetype at = rest.indexOf(QLatin1String("?subject="));
        if (at < 0)
            return {Action::Compose, url, rest, {}};
        QString subject = rest.mid(at + 9);
        // Pages encode the subject in UTF-8; one that is no UTF-8 is read in the ANSI code page.
        const QByteArray bytes = QByteArray::fromPercentEncoding(subject.toUtf8());
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString asUtf8 = utf8(bytes);
        if (!utf8.hasError() && bytes != subject.toUtf8()) {
            subject = asUtf8;
        } else {
            try {
                subject = cQuenta::instance().DecodeUrl(subject);
            } catch (const Vb::VbError &) {
                // A "%" without its two digits: the subject as written.
            }
        }
        return {Action::Compose, url, rest.left(at), subject};
    }

    const QString local = localPath(url);
    // A page from the network leads nowhere on this machine.
    if (!local.isEmpty() && remote(env.fromPage))
        return {Action::Cancel, url, {}, {}};

    if (!local.isEmpty()) {
        const QString native = WinPath::toNative(local);
        const QFileInfo info(native);
        // 2. A folder: its index page, its only page, or the folder itself; an empty one not at all.
        if (info.isDir()) {
            const QDir dir(native);
            const QString folder = cQuenta::instance().PathAndSlash(local);
            QString page = firstMatch(dir, "index.*htm*");
            if (page.isEmpty())
                page = firstMatch(dir, "default.asp");
            if (!page.isEmpty())
                return {Action::Navigate, folder + WinPath::nameFromNative(page), {}, {}};
            page = firstMatch(dir, "*.*htm*");
            if (page.isEmpty())
                page = firstMatch(dir, "*.asp");
            const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
            if (!page.isEmpty()) {
                if (files.size() == 1)
                    return {Action::Navigate, folder + WinPath::nameFromNative(page), {}, {}};
                return go(url);
            }
            const bool empty = files.isEmpty() && dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty();
            return empty ? Decision{Action::Cancel, url, {}, {}} : go(url);
        }
        // 3. A file: a page keeps its anchor, any other file loses it; a missing one is not opened.
        QString path = local, anchorless = url;
        if (beginsWith(url, "file:")) {
            anchorless = QUrl(url).adjusted(QUrl::RemoveFragment).toString();
        } else if (const qsizetype hash = local.lastIndexOf(QLatin1Char('#')); hash >= 0) {
            path = local.left(hash);
            anchorless = path;
        }
        const QString ext = extensionOf(path);
        const bool page = ext == QLatin1String("html") || ext == QLatin1String("htm");
        if (QFileInfo(WinPath::toNative(path)).isFile())
            return go(page ? url : anchorless);
        if (!info.isFile())
            return {Action::Cancel, url, {}, {}};
        return go(url);
    }

    // 4. Archives and programs on web and FTP servers go to the download window.
    if (url.contains(QLatin1Char('?')))
        return go(url);
    if (beginsWith(url, "ftp://") || beginsWith(url, "http://")) {
        const QString ext = extensionOf(url);
        for (const char *e : {"zip", "rar", "arj", "cab", "exe"})
            if (ext == QLatin1String(e))
                return {Action::Download, url, {}, {}};
    }
    return go(url);
}

} // namespace NavigationFilter
