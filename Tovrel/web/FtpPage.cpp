/*
 * Opens a direct internet session and an FTP connection for one address, then picks the way by the
 * path's last character: a closing "/" goes straight to a folder listing, anything else is tried
 * as a file first and as a folder second. Listings and failure messages go through the same HTML
 * wrapper, so the caller has something to show in both cases and tells them apart by the found
 * flag. Nothing is kept between calls.
 */
#include "Tovrel/web/FtpPage.h"

#include "Platform/Internet/WinInet.h"

#include <QLocale>
#include <QMimeDatabase>

#include <algorithm>
#include <memory>

namespace WebFtp {

namespace {

using namespace WinInet;

// Closes the handle when it goes.
struct Handle {
    // 0 means nothing was opened, and the destructor then closes nothing. A copy would close the
    // same handle a second time, so instances stay local to one scope.
    HINTERNET h = 0;
    ~Handle()
    {
        if (h)
            InternetCloseHandle(h);
    }
};

// The title is escaped here, so callers pass it raw; the body goes in as markup, so callers escape
// whatever text they put into it.
QByteArray page(const QString &title, const QString &body)
{
    return (QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") + title.toHtmlEscaped()
            + QStringLiteral("</title></head><body>") + body + QStringLiteral("</body></html>"))
        .toUtf8();
}

Answer failed(const QString &address, const QString &why)
{
    const QString title = QStringLiteral("Не удалось открыть ") + address;
    return {false, page(title, QStringLiteral("<h3>") + title.toHtmlEscaped() + QStringLiteral("</h3><p>") + why.toHtmlEscaped() + QStringLiteral("</p>")),
            "text/html;charset=utf-8"};
}

QString lastError()
{
    // The code is read before the other calls, which could replace it. The server's own last reply
    // is preferred, then the system's text for the code, then the bare number.
    const DWORD error = GetLastError();
    QString text = InternetGetLastResponseInfo().trimmed();
    if (text.isEmpty())
        text = InternetErrorText(error).trimmed();
    return text.isEmpty() ? QStringLiteral("Ошибка %1").arg(error) : text;
}

Answer listing(const QUrl &folderUrl, const QList<WIN32_FIND_DATA> &entries, const QString &linkScheme)
{
    // The user name and password are dropped here and from the links below, so they never land in
    // the page.
    const QString address = folderUrl.adjusted(QUrl::RemoveUserInfo).toDisplayString();
    QList<WIN32_FIND_DATA> rows;
    for (const WIN32_FIND_DATA &e : entries)
        if (e.cFileName != QLatin1String(".") && e.cFileName != QLatin1String(".."))
            rows.append(e);
    // Folders first, each kind by name.
    std::stable_sort(rows.begin(), rows.end(), [](const WIN32_FIND_DATA &a, const WIN32_FIND_DATA &b) {
        // Comparing the folder flags first keeps the ordering consistent: names are compared only
        // within one kind, so folder "z" still precedes file "a".
        const bool fa = a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, fb = b.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        if (fa != fb)
            return fa;
        return a.cFileName.compare(b.cFileName, Qt::CaseInsensitive) < 0;
    });
    const QLocale ru(QLocale::Russian);
    QString body = QStringLiteral("<h3>Содержимое папки ") + address.toHtmlEscaped() + QStringLiteral("</h3><table>");
    // Links in full: the folder may have been asked for without its closing "/".
    QUrl linked = folderUrl.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    linked.setScheme(linkScheme);
    const QString base = linked.toString(QUrl::FullyEncoded);
    // ".." resolves against the folder's own path: from /a/b/ it gives /a/. The root has nothing
    // above it and gets no such row.
    if (folderUrl.path() != QLatin1String("/"))
        body += QStringLiteral("<tr><td><a href=\"") + linked.resolved(QUrl(QStringLiteral(".."))).toString(QUrl::FullyEncoded).toHtmlEscaped()
                + QStringLiteral("\">[Вверх]</a></td><td></td></tr>");
    for (const WIN32_FIND_DATA &e : rows) {
        const bool folder = e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        // Encoding keeps characters such as "#", "?" or a space inside the name: "a b#1.txt"
        // becomes "a%20b%231.txt". A folder's closing "/" makes a later fetch list it at once
        // instead of trying it as a file.
        const QString link = base + QString::fromLatin1(QUrl::toPercentEncoding(e.cFileName)) + (folder ? QStringLiteral("/") : QString());
        // The size comes in two 32-bit halves; widening the high one before the shift keeps files
        // of 4 GB and more right: high 1, low 5 gives 4294967301.
        const qint64 size = (qint64(e.nFileSizeHigh) << 32) | e.nFileSizeLow;
        body += QStringLiteral("<tr><td><a href=\"") + link.toHtmlEscaped() + QStringLiteral("\">") + e.cFileName.toHtmlEscaped() +
                (folder ? QStringLiteral("/") : QString()) + QStringLiteral("</a></td><td>") +
                (folder ? QStringLiteral("папка") : ru.toString(size) + QStringLiteral(" байт")) + QStringLiteral("</td></tr>");
    }
    body += QStringLiteral("</table>");
    return {true, page(address, body), "text/html;charset=utf-8"};
}

} // namespace

Answer fetch(const QUrl &url, const QString &linkScheme)
{
    const QString address = url.adjusted(QUrl::RemoveUserInfo).toDisplayString();
    if (url.scheme().compare(QLatin1String("ftp"), Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        return failed(address, QStringLiteral("Это не адрес FTP"));
    // Declared before the connection, so it is destroyed after it: the connection closes first, on
    // each return path.
    Handle session{InternetOpen(QStringLiteral("Tovrel"), INTERNET_OPEN_TYPE_DIRECT)};
    if (!session.h)
        return failed(address, lastError());
    const QString user = url.userName().isEmpty() ? QStringLiteral("anonymous") : url.userName();
    // Tied to the user name, not to the password: a password given without a name is ignored.
    const QString password = url.userName().isEmpty() ? QStringLiteral("guest@") : url.password();
    Handle connection{InternetConnect(session.h, url.host(), url.port(INTERNET_DEFAULT_FTP_PORT), user, password,
                                      INTERNET_SERVICE_FTP, INTERNET_FLAG_PASSIVE, 0)};
    if (!connection.h)
        return failed(address, lastError());
    const QString path = url.path().isEmpty() ? QStringLiteral("/") : url.path();
    const auto listFolder = [&](const QString &folder, QList<WIN32_FIND_DATA> &entries) {
        return FtpListFolder(connection.h, folder, [&entries](const QList<WIN32_FIND_DATA> &batch) {
            entries += batch;
            return true;
        });
    };
    if (!path.endsWith(u'/')) {
        // A file, read whole; failing that, a folder named without its closing "/".
        Handle file{FtpOpenFile(connection.h, path, GENERIC_READ, FTP_TRANSFER_TYPE_BINARY)};
        if (file.h) {
            QByteArray bytes;
            // Reads on until an empty chunk comes back; the whole file is held in memory.
            for (QByteArray part; !(part = InternetReadFile(file.h, 65536)).isEmpty();)
                bytes += part;
            const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
            return {true, bytes, type.isValid() ? type.name().toLatin1() : QByteArray("application/octet-stream")};
        }
        // Taken before the listing attempt, which would overwrite it: if that fails too, the page
        // tells why the file could not be opened.
        const QString why = lastError();
        QList<WIN32_FIND_DATA> entries;
        if (!listFolder(path, entries))
            return failed(address, why);
        QUrl folder = url;
        // The links are built by appending names to this address, so "/pub" must become "/pub/"
        // for an entry "x" to point to /pub/x.
        folder.setPath(path + u'/');
        return listing(folder, entries, linkScheme);
    }
    QList<WIN32_FIND_DATA> entries;
    if (!listFolder(path, entries))
        return failed(address, lastError());
    return listing(url, entries, linkScheme);
}

} // namespace WebFtp
