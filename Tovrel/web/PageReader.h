#pragma once
// Reads the shown page for page saving: its address, title, markup, the elements that name
// files (their addresses made absolute) and its frames, through one query of the page. A frame
// of another origin is given by its address alone, as not readable.

#include "Tovrel/websave/PageDocument.h"

#include <QVariant>

#include <functional>
#include <memory>

namespace Web {

class BrowserPage;

namespace PageReader {

// The query run in the page.
QString script();
// The document the query's answer describes; nullptr for an answer that is not one.
std::shared_ptr<WebSave::StaticDocument> fromAnswer(const QVariant &answer);
// Reads the page; done gets nullptr when the page gave no answer within timeoutMs.
std::shared_ptr<WebSave::StaticDocument> read(BrowserPage &page, int timeoutMs = 15000);

} // namespace PageReader
} // namespace Web
