#include "Tovrel/tools/FileDownload.h"
#include "Platform/Core/AtomicFile.h"

#include "Platform/Internet/CurlSession.h"

#include <QFile>
#include <QFileInfo>

namespace FileDownload {

Result fetch(const QString &url, const QString &nativeTarget, const std::function<bool(qint64, qint64)> &keepGoing,
             QString *error, const QString &anonymousPassword)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return Result::Failed;
    };
    const QString scheme = url.section(u':', 0, 0).toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("ftp"))
        return fail(QStringLiteral("Адрес не поддерживается: ") + url);
    AtomicFile::SaveFile out(nativeTarget);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    CurlSession s;
    s.prepare();
    CURL *h = s.easy();
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp");
    const QByteArray anonymous = anonymousPassword.toUtf8();
    if (scheme == QLatin1String("ftp") && !anonymous.isEmpty() && !url.section(u'/', 2, 2).contains(u'@')) {
        curl_easy_setopt(h, CURLOPT_USERNAME, "anonymous");
        curl_easy_setopt(h, CURLOPT_PASSWORD, anonymous.constData());
    }
    qint64 got = 0;
    bool writeFailed = false;
    s.sink = [&](const char *data, size_t size) {
        if (out.write(data, qint64(size)) != qint64(size)) {
            writeFailed = true;
            return false;
        }
        got += qint64(size);
        return true;
    };
    bool cancelled = false;
    s.start();
    s.drive([&] {
        curl_off_t total = -1;
        curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        if (keepGoing && !keepGoing(got, total < 0 ? -1 : qint64(total)))
            cancelled = true;
        return cancelled;
    });
    const CURLcode code = s.result();
    s.finish();
    if (cancelled) {
        out.cancelWriting();
        return Result::Cancelled;
    }
    if (writeFailed) {
        out.cancelWriting();
        return fail(out.errorString());
    }
    if (code != CURLE_OK) {
        out.cancelWriting();
        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        if (code == CURLE_HTTP_RETURNED_ERROR && status > 0)
            return fail(QStringLiteral("сервер ответил кодом %1").arg(status));
        return fail(QString::fromUtf8(curl_easy_strerror(code)));
    }
    // A buffered write meets a full disk only at the last flush, which commit() does not heed.
    if (!out.flush()) {
        const QString why = out.errorString();
        out.cancelWriting();
        return fail(why);
    }
    if (!out.commit())
        return fail(out.errorString());
    return Result::Done;
}

} // namespace FileDownload
