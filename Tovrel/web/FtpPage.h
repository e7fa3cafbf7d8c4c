#pragma once
// What the browser shows for an ftp address, which its engine cannot load: a folder as a page
// listing its sub-folders and files (each a link), a file as its bytes with the content type of
// its name. Fetched over the internet functions (anonymous unless the address names a user);
// blocking, so the window runs it off its own thread.

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace WebFtp {

struct Answer {
    bool found = false;
    QByteArray bytes;        // the file, the listing page, or a page telling why it failed
    QByteArray contentType;
};

// linkScheme: the scheme of the listing's links (the engine's own for ftp).
Answer fetch(const QUrl &url, const QString &linkScheme = QStringLiteral("ftp"));

} // namespace WebFtp
