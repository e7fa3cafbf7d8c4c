#include "Tovrel/web/PageReader.h"

#include "Tovrel/web/BrowserEngine.h"
#include "Tovrel/web/WebRules.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace Web::PageReader {

QString script()
{
    return QStringLiteral(R"((function () {
  var URLS = {src: 1, href: 1, background: 1, data: 1};
  function markupOf(d) {
    var h = d.getElementsByTagName('html')[0], hd = d.getElementsByTagName('head')[0];
    if (h) return '<html>' + h.innerHTML + '</html>';
    if (hd) return '<head>' + hd.innerHTML + '</head>' + (d.body ? d.body.innerHTML : '');
    return '';
  }
  function read(w, d) {
    function abs(u) { try { return new URL(u, d.baseURI).href; } catch (e) { return u; } }
    var els = [], all = d.getElementsByTagName('*');
    for (var i = 0; i < all.length; i++) {
      var e = all[i], a = {}, has = false;
      for (var j = 0; j < e.attributes.length; j++) {
        var n = e.attributes[j].name.toLowerCase(), v = e.attributes[j].value;
        if (URLS[n]) { a[n] = abs(v); has = true; }
        else if (n == 'rel' || n == 'type' || n == 'name' || n == 'media') a[n] = v;
      }
      if (has) els.push([e.tagName.toLowerCase(), a]);
    }
    var frames = [], fe = d.querySelectorAll('frame,iframe');
    for (var k = 0; k < fe.length; k++) {
      var doc = null;
      try { doc = fe[k].contentDocument; if (doc) doc.documentElement; } catch (e) { doc = null; }
      if (doc && doc.documentElement) frames.push(read(fe[k].contentWindow, doc));
      else frames.push({url: abs(fe[k].getAttribute('src') || ''), readable: false});
    }
    return {url: d.URL, title: d.title, markup: markupOf(d),
            elements: els, frames: frames, readable: true};
  }
  return read(window, document);
})())");
}

namespace {

// A page shown from the URL cache names its own address and its files' under the offline
// schemes; the saver takes the addresses they stand for.
QString ownAddress(const QString &address)
{
    const QUrl online = WebRules::OnlineUrl(QUrl(address));
    return online.isEmpty() ? address : online.toString(QUrl::FullyEncoded);
}

} // namespace

std::shared_ptr<WebSave::StaticDocument> fromAnswer(const QVariant &answer)
{
    const QVariantMap m = answer.toMap();
    if (!m.contains(QStringLiteral("url")))
        return nullptr;
    auto doc = std::make_shared<WebSave::StaticDocument>();
    doc->pageUrl = ownAddress(m.value(QStringLiteral("url")).toString());
    doc->pageTitle = m.value(QStringLiteral("title")).toString();
    doc->pageMarkup = m.value(QStringLiteral("markup")).toString();
    doc->canRead = m.value(QStringLiteral("readable"), true).toBool();
    for (const QVariant &v : m.value(QStringLiteral("elements")).toList()) {
        const QVariantList pair = v.toList();
        WebSave::PageElement e;
        e.tag = pair.value(0).toString().toLower();
        const QVariantMap attributes = pair.value(1).toMap();
        for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it) {
            const QString name = it.key().toLower();
            const bool link = name == QLatin1String("src") || name == QLatin1String("href") ||
                              name == QLatin1String("background") || name == QLatin1String("data");
            e.attributes.insert(name, link ? ownAddress(it.value().toString()) : it.value().toString());
        }
        doc->pageElements.append(e);
    }
    for (const QVariant &f : m.value(QStringLiteral("frames")).toList())
        if (auto frame = fromAnswer(f))
            doc->pageFrames.append(frame);
    return doc;
}

std::shared_ptr<WebSave::StaticDocument> read(BrowserPage &page, int timeoutMs)
{
    auto answer = std::make_shared<QVariant>();
    auto done = std::make_shared<bool>(false);
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // A late answer finds the loop gone and is dropped.
    QPointer<QEventLoop> waiting(&loop);
    page.query(script(), [answer, done, waiting](const QVariant &v) {
        *answer = v;
        *done = true;
        if (waiting)
            waiting->quit();
    });
    if (!*done)
        loop.exec();
    return *done ? fromAnswer(*answer) : nullptr;
}

} // namespace Web::PageReader
