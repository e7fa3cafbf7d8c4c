#pragma once
// A small site on a loopback http.server for the page-saving tests: a frameset, two pictures,
// a style sheet with a picture of its own, a favicon, a script and links.

#include "Platform/Internet/UrlCache.h"
#include "Platform/Internet/tests/PeerServer.h"
#include "Tovrel/websave/PageDocument.h"
#include "Tovrel/websave/RefConv.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <memory>

namespace SiteFixture {

inline QByteArray png()
{
    return QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
}

struct Site {
    PeerServer server;
    QString root;
    QString base;  // http://127.0.0.1:port/

    bool start()
    {
        root = TestEnv::makeDir(QStringLiteral("www"));
        auto put = [](const char *path, const QByteArray &bytes) {
            TestEnv::writeFile(QStringLiteral("www/") + QString::fromLatin1(path), bytes);
        };
        put("index.html", "<html><head><meta charset=\"utf-8\"><title>Рамки</title></head>\n<frameset cols=\"30%,*\">"
                          "<frame name=\"left\" src=\"left.html\"><frame name=\"main\" src=\"sub/main.html\">"
                          "</frameset></html>");
        put("left.html", "<html><body><a href=\"sub/main.html\" target=\"main\">Главная</a>"
                         "<img src=\"img/a.png\"></body></html>");
        put("sub/main.html",
            "<html><head><meta charset=\"utf-8\"><title>Главная</title><link rel=\"stylesheet\" href=\"/css/site.css\">"
            "<link rel=\"icon\" href=\"/favicon.ico\"><script src=\"/js/app.js\"></script></head>\n"
            "<body><p>Text that names http://127.0.0.1/img/a.png stays.</p>"
            "<img src=\"../img/a.png\"><img src=\"/img/b.png\"><img src=\"data:image/png;base64,AAAA\">"
            "<img src=\"http://%2e%2e/escape.png\"><a href=\"../left.html\">left</a>"
            "<a href=\"javascript:void(0)\">js</a></body></html>");
        put("css/site.css", "body { background: url(../img/bg.png) }\n");
        put("js/app.js", "var u = \"/img/a.png\"; var t = '<img src=/img/a.png>';\n");
        put("img/a.png", png());
        put("img/b.png", png() + "b");
        put("img/bg.png", png() + "bg");
        put("favicon.ico", "ICON");
        if (!server.startHttp(root))
            return false;
        base = QStringLiteral("http://127.0.0.1:%1/").arg(server.port());
        return true;
    }

    QString url(const QString &path) const { return base + path; }

    // What the browser loaded of the site goes into the URL cache (the window keeps it there).
    bool cacheAll() const
    {
        for (const char *path : {"index.html", "left.html", "sub/main.html", "css/site.css", "js/app.js", "img/a.png",
                                 "img/b.png", "img/bg.png", "favicon.ico"})
            if (!WinInet::StoreUrlCacheEntry(url(QLatin1String(path)), read(root + u'/' + QLatin1String(path))))
                return false;
        return true;
    }

    static QByteArray read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The document of a page as the browser gives it: its markup and its elements with their
    // addresses resolved.
    std::shared_ptr<WebSave::StaticDocument> document(const QString &path) const
    {
        auto d = std::make_shared<WebSave::StaticDocument>();
        d->pageUrl = url(path);
        d->pageMarkup = QString::fromUtf8(read(root + u'/' + path));
        WebSave::forEachTag(d->pageMarkup, [&](const QString &tag, const QList<WebSave::TagAttribute> &attrs) {
            WebSave::PageElement e;
            e.tag = tag;
            for (const WebSave::TagAttribute &a : attrs) {
                const bool link = a.name == QLatin1String("src") || a.name == QLatin1String("href")
                                  || a.name == QLatin1String("background");
                e.attributes.insert(a.name, link && !WebSave::isNonFileLink(a.value)
                                                ? WebSave::resolveUrl(a.value, d->pageUrl)
                                                : a.value);
            }
            d->pageElements << e;
        });
        return d;
    }

    // The frameset with its two frames, and a third frame of another origin it may not read.
    std::shared_ptr<WebSave::StaticDocument> frameset(bool foreignFrame) const
    {
        auto top = document(QStringLiteral("index.html"));
        top->pageFrames << document(QStringLiteral("left.html")) << document(QStringLiteral("sub/main.html"));
        if (foreignFrame) {
            auto other = std::make_shared<WebSave::StaticDocument>();
            other->pageUrl = QStringLiteral("http://localhost:%1/left.html").arg(server.port());
            other->canRead = false;
            top->pageFrames << other;
        }
        return top;
    }
};

// Every file below folder (relative paths).
inline QStringList filesBelow(const QString &folder)
{
    QStringList out;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// The references of a saved page or style sheet that do not lead to a file beside it.
inline QStringList missingReferences(const QString &file)
{
    const QString text = QString::fromLatin1(Site::read(file));
    const QString self = QUrl::fromLocalFile(file).toString();
    QStringList links;
    if (file.endsWith(QLatin1String(".css")))
        links = WebSave::cssLinks(text, self);
    else
        for (const char *attr : {"src=", "href=", "background="})
            links << WebSave::collectLinks(text, self, QString(), QString::fromLatin1(attr));
    QStringList missing;
    for (const QString &l : links) {
        if (WebSave::isNonFileLink(l))
            continue;
        const QUrl u(l);
        if (!u.isLocalFile() || !QFileInfo(u.toLocalFile()).isFile())
            missing << l;
    }
    return missing;
}

} // namespace SiteFixture
