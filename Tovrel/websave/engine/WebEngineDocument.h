#pragma once
// The document of a page shown by Qt WebEngine, read with one script run and a bounded wait.

#include "Tovrel/websave/PageDocument.h"

#include <memory>

class QWebEnginePage;

namespace WebSave {

// nullptr when the page gave no answer within timeoutMs (the wait lets window events run).
std::shared_ptr<PageDocument> readWebEngineDocument(QWebEnginePage *page, int timeoutMs = 10000);

} // namespace WebSave
