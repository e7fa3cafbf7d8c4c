#include "Tovrel/web/PageCharset.h"

#include "Tovrel/web/BrowserEngine.h"
#include "Tovrel/web/WebRules.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QStringDecoder>

namespace Web {

namespace {

constexpr qsizetype kMaxPage = 8 * 1024 * 1024;

// Marks the document with the load's key (in the script world of the window, which the page
// does not see) and gives the charset the engine read it in; "" once it was written anew.
const char kMarkScript[] = R"((function (k) {
    if (window.__tovrelCharsetDone)
        return '';
    window.__tovrelCharsetKey = k;
    return document.characterSet;
})(%1))";

// Writes the document anew with the text, unless another document is shown meanwhile; its forms
// send what is typed in the charset it is read in (the document keeps the engine's), and the
// place the address's anchor names is shown again.
const char kWriteScript[] = R"((function (k, t, c) {
    if (window.__tovrelCharsetKey !== k)
        return;
    window.__tovrelCharsetDone = true;
    document.open();
    document.write(t);
    document.close();
    for (var i = 0; i < document.forms.length; ++i)
        if (!document.forms[i].hasAttribute('accept-charset'))
            document.forms[i].acceptCharset = c;
    var id = '';
    try { id = decodeURIComponent(location.hash.slice(1)); } catch (e) {}
    var target = id && (document.getElementById(id) || document.getElementsByName(id)[0]);
    if (target)
        target.scrollIntoView();
})(%1, %2[0], '%3'))";

} // namespace

PageCharset::PageCharset(QObject *parent) : QObject(parent) {}

void PageCharset::setPage(BrowserPage *page)
{
    m_page = page;
    ++m_loads;
}

void PageCharset::started()
{
    ++m_loads;
}

void PageCharset::loaded(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const bool local = scheme == QLatin1String("file");
    if (!m_page || (scheme != QLatin1String("http") && scheme != QLatin1String("https") && !local))
        return;
    const quint64 key = ++m_loads;
    QPointer<PageCharset> self(this);
    // The document written anew in the charset its bytes are in, where the engine read another.
    auto rewrite = [self, key](const QString &shown, const QByteArray &bytes, const QByteArray &type) {
        if (!self || !self->m_page || key != self->m_loads || bytes.size() > kMaxPage)
            return;
        const QByteArray charset = WebRules::ShownCharset(type, bytes, shown.toLatin1());
        if (charset.isEmpty())
            return;
        QStringDecoder decode(charset.constData());
        if (!decode.isValid())
            return;
        const QString text = decode(bytes);
        const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
        const QString script = QString::fromLatin1(kWriteScript).arg(QString::number(key), literal, QString::fromLatin1(charset));
        self->m_page->query(script, [](const QVariant &) {});
    };
    m_page->query(QString::fromLatin1(kMarkScript).arg(key), [self, key, url, local, rewrite](const QVariant &shown) {
        if (!self || !self->m_page || key != self->m_loads || shown.toString().isEmpty())
            return;
        if (local) {
            // A local page: its bytes as they stand in the file, a page or a text by its name.
            const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
            const QByteArray type = suffix.startsWith(QLatin1String("htm")) || suffix == QLatin1String("shtml")
                                        ? QByteArray("text/html")
                                        : suffix == QLatin1String("txt") ? QByteArray("text/plain") : QByteArray();
            QFile file(url.toLocalFile());
            if (type.isEmpty() || file.size() > kMaxPage || !file.open(QIODevice::ReadOnly))
                return;
            rewrite(shown.toString(), file.readAll(), type);
            return;
        }
        self->m_page->received(url, [rewrite, shown = shown.toString()](bool found, const QByteArray &bytes,
                                                                       const QByteArray &type) {
            if (found)
                rewrite(shown, bytes, type);
        });
    });
}

} // namespace Web
