/*
 * Carries a live page from the browser into C++ as a tree of StaticDocument objects. The script
 * gathers address, title, markup and a few attributes of each element into one JSON text, going
 * down into the frames it may read, and fromObject rebuilds the same shape. The two halves agree
 * only through the key names in that text, so a key renamed on one side has to be renamed on the
 * other.
 */
#include "Tovrel/websave/PageSnapshot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace WebSave {

namespace {

// A frame without "readable" counts as unreadable and keeps its address alone, so malformed input
// does not pass for an empty page.
std::shared_ptr<StaticDocument> fromObject(const QJsonObject &o, int depth)
{
    auto d = std::make_shared<StaticDocument>();
    d->pageUrl = o.value(QStringLiteral("url")).toString();
    d->canRead = o.value(QStringLiteral("readable")).toBool(false);
    if (!d->canRead)
        return d;
    d->pageTitle = o.value(QStringLiteral("title")).toString();
    d->pageMarkup = o.value(QStringLiteral("markup")).toString();
    for (const QJsonValue &v : o.value(QStringLiteral("elements")).toArray()) {
        const QJsonObject e = v.toObject();
        PageElement pe;
        pe.tag = e.value(QStringLiteral("tag")).toString().toLower();
        const QJsonObject attrs = e.value(QStringLiteral("attributes")).toObject();
        for (auto it = attrs.begin(); it != attrs.end(); ++it)
            pe.attributes.insert(it.key().toLower(), it.value().toString());
        d->pageElements.append(pe);
    }
    // The page itself is depth 0, and a document at depth 8 gets no frames; the bound keeps the
    // recursion finite whatever the JSON holds.
    if (depth < 8)
        for (const QJsonValue &v : o.value(QStringLiteral("frames")).toArray())
            d->pageFrames.append(fromObject(v.toObject(), depth + 1));
    return d;
}

} // namespace

QString snapshotScript()
{
    // Addresses are made absolute against baseURI, so a base tag in the page is honoured; one that
    // URL() cannot parse stays as written. Touching a foreign frame's document may throw, hence
    // the try around it.
    return QStringLiteral(R"js((function () {
  var names = ['src', 'href', 'background', 'rel', 'name', 'cols', 'rows'];
  function absolute(v, d) { try { return new URL(v, d.baseURI).href; } catch (x) { return v; } }
  function markupOf(d) {
    var h = d.getElementsByTagName('html')[0], hd = d.getElementsByTagName('head')[0];
    if (h) return '<html>' + h.innerHTML + '</html>';
    if (hd) return '<head>' + hd.innerHTML + '</head>' + (d.body ? d.body.innerHTML : '');
    return '';
  }
  function one(d, depth) {
    var out = { url: d.URL, title: d.title, readable: true, elements: [], frames: [],
                markup: markupOf(d) };
    var all = d.getElementsByTagName('*');
    for (var i = 0; i < all.length; ++i) {
      var e = all[i], a = {}, any = false;
      for (var k = 0; k < names.length; ++k) {
        var n = names[k];
        if (!e.hasAttribute(n)) continue;
        var v = e.getAttribute(n);
        a[n] = (n === 'src' || n === 'href' || n === 'background') ? absolute(v, d) : v;
        any = true;
      }
      if (any) out.elements.push({ tag: e.tagName.toLowerCase(), attributes: a });
    }
    var frames = d.querySelectorAll('frame, iframe');
    for (var j = 0; j < frames.length; ++j) {
      var f = frames[j], cd = null;
      try { cd = f.contentDocument; } catch (x) { cd = null; }
      if (cd && cd.documentElement && depth < 8) out.frames.push(one(cd, depth + 1));
      else out.frames.push({ url: f.src, readable: false });
    }
    return out;
  }
  return JSON.stringify(one(document, 0));
})())js");
}

std::shared_ptr<StaticDocument> documentFromSnapshot(const QString &json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    // Text that fails to parse gives a null document and ends here too.
    if (!doc.isObject())
        return nullptr;
    return fromObject(doc.object(), 0);
}

} // namespace WebSave
