/*
 * Runs the snapshot script in the page and waits in a nested event loop for its answer.
 */
#include "Tovrel/websave/engine/WebEngineDocument.h"

#include "Tovrel/websave/PageSnapshot.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace WebSave {

std::shared_ptr<PageDocument> readWebEngineDocument(QWebEnginePage *page, int timeoutMs)
{
    if (!page)
        return nullptr;
    // Shared with the callback, which may still run after a timeout has ended this call.
    auto answer = std::make_shared<QString>();
    auto done = std::make_shared<bool>(false);
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    page->runJavaScript(snapshotScript(), QWebEngineScript::ApplicationWorld, [answer, done, waiting](const QVariant &v) {
        *answer = v.toString();
        *done = true;
        if (waiting)
            waiting->quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // A quit() before exec() is lost, so an answer already in must skip the loop.
    if (!*done)
        loop.exec();
    if (!*done)
        return nullptr;
    return documentFromSnapshot(*answer);
}

} // namespace WebSave
