#pragma once
// Shows a page from the network or a local file that names no charset in the one its bytes are
// in, where the engine's own guess took another (a short Russian text read as a western, Arabic
// or Chinese code page):
// once the page has loaded, the bytes the engine received are decoded in that charset and the
// document is written anew with them, in place, so its address, origin and history step stay.
// Pages with scripts (handlers in their tags included: they would run again) and pages the
// engine kept no copy of are left as shown. A local file's bytes are read from the file.

#include <QObject>
#include <QUrl>

namespace Web {

class BrowserPage;

class PageCharset : public QObject {
    Q_OBJECT
public:
    explicit PageCharset(QObject *parent = nullptr);
    void setPage(BrowserPage *page);
    // The page begins to load: a document written anew meanwhile would cut that load short.
    void started();
    // The page has loaded the document of url.
    void loaded(const QUrl &url);

private:
    BrowserPage *m_page = nullptr;
    quint64 m_loads = 0;
};

} // namespace Web
