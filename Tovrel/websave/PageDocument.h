#pragma once
// What the page saver reads of a shown page: its address, title, markup, the elements that
// name files, and its frames. The browser gives it over its engine; tests give it directly.

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace WebSave {

struct PageElement {
    QString tag;                         // lower case
    QHash<QString, QString> attributes;  // lower-case names; URL attributes absolute where read
};

class PageDocument {
public:
    virtual ~PageDocument() = default;
    virtual QString url() const = 0;
    virtual QString title() const = 0;
    // The markup of the whole document as the engine holds it; "" when it cannot be read.
    virtual QString markup() const = 0;
    virtual QList<PageElement> elements() const = 0;
    // The documents of the frames, in document order. A frame the page may not read (another
    // origin) is given with readable() false and only its address.
    virtual QList<std::shared_ptr<PageDocument>> frames() const = 0;
    virtual bool readable() const { return true; }
};

// A document held in memory (the engine's reader fills one; tests build them).
class StaticDocument : public PageDocument {
public:
    QString pageUrl, pageTitle, pageMarkup;
    QList<PageElement> pageElements;
    QList<std::shared_ptr<PageDocument>> pageFrames;
    bool canRead = true;

    QString url() const override { return pageUrl; }
    QString title() const override { return pageTitle; }
    QString markup() const override { return pageMarkup; }
    QList<PageElement> elements() const override { return pageElements; }
    QList<std::shared_ptr<PageDocument>> frames() const override { return pageFrames; }
    bool readable() const override { return canRead; }
};

} // namespace WebSave
