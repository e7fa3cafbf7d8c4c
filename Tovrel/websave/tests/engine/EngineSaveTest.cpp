// Pages shown by the engine itself: the document read from the page, saved with its frames and
// files, then opened from the folder with the site gone: every picture, style sheet and frame
// comes from the saved copies.

#include "Platform/Core/WinPath.h"
#include "Platform/Internet/WinInet.h"
#include "Tovrel/websave/PageSaver.h"
#include "Tovrel/websave/engine/WebEngineDocument.h"
#include "Tovrel/websave/tests/SiteSaveTest.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

bool loadAndWait(QWebEnginePage &page, const QUrl &url, int ms = 30000)
{
    bool ok = false, done = false;
    QEventLoop loop;
    QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, [&](bool r) {
        ok = r;
        done = true;
        loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    page.load(url);
    if (!done)
        loop.exec();
    return done && ok;
}

QVariant run(QWebEnginePage &page, const QString &script)
{
    QVariant out;
    bool done = false;
    QEventLoop loop;
    page.runJavaScript(script, [&](const QVariant &v) {
        out = v;
        done = true;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!done)
        loop.exec();
    return out;
}

// Waits until every picture of the page has finished, loaded or not; the number loaded.
QString pictures(QWebEnginePage &page)
{
    QElapsedTimer t;
    t.start();
    const QString script = QStringLiteral(
        "(function(){var im=Array.from(document.images).filter(function(i){return !i.src.startsWith('data:');});"
        "if(!im.every(function(i){return i.complete;})) return 'busy';"
        "return im.filter(function(i){return i.naturalWidth>0 && i.src.startsWith('file:');}).length+'/'+im.length;})()");
    QString r;
    while (t.elapsed() < 20000 && (r = run(page, script).toString()) == QLatin1String("busy")) {
        QEventLoop l;
        QTimer::singleShot(50, &l, &QEventLoop::quit);
        l.exec();
    }
    return r;
}

} // namespace

TEST(EngineSave, TheShownFramesetSavesAndOpensFromTheFolderWithTheSiteGone)
{
    // The engine's sandbox cannot start as root, as CI runs.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    WinPath::reset();
    WinInet::resetForTests();
    SiteFixture::Site site;
    ASSERT_TRUE(site.start());
    const QString folder = TestEnv::makeDir(QStringLiteral("saved"));
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    ASSERT_TRUE(loadAndWait(page, QUrl(site.url(QStringLiteral("index.html")))));

    // The frames' documents come with the frameset; a bounded wait gives up on a page that
    // does not answer.
    std::shared_ptr<WebSave::PageDocument> doc;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000) {
        doc = WebSave::readWebEngineDocument(&page, 5000);
        if (doc && doc->frames().size() == 2 && !doc->frames()[1]->elements().isEmpty())
            break;
        QEventLoop l;
        QTimer::singleShot(100, &l, &QEventLoop::quit);
        l.exec();
    }
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->frames().size(), 2);
    EXPECT_EQ(doc->title(), QStringLiteral("Рамки"));
    EXPECT_EQ(doc->frames()[1]->title(), QStringLiteral("Главная"));

    // What the browser window loaded is in the URL cache (the window keeps it there).
    ASSERT_TRUE(site.cacheAll());
    const WebSave::SaveOutcome out = WebSave::PageSaver().save(*doc, folder);
    const QString host = QStringLiteral("127.0.0.1 %1").arg(site.server.port());
    EXPECT_EQ(out.savedPath, folder + u'/' + host + QStringLiteral("/index.html"));
    EXPECT_TRUE(out.failed.isEmpty()) << out.failed.join(u' ').toStdString();
    site.server.stop();

    QWebEngineProfile offline;
    QWebEnginePage main(&offline);
    ASSERT_TRUE(loadAndWait(main, QUrl::fromLocalFile(folder + u'/' + host + QStringLiteral("/sub/main.html"))));
    EXPECT_EQ(pictures(main), QStringLiteral("2/3"));  // the refused address stays a link out
    EXPECT_TRUE(run(main, QStringLiteral("getComputedStyle(document.body).backgroundImage")).toString().contains(
        QLatin1String("file:")));
    QWebEnginePage left(&offline);
    ASSERT_TRUE(loadAndWait(left, QUrl::fromLocalFile(folder + u'/' + host + QStringLiteral("/left.html"))));
    EXPECT_EQ(pictures(left), QStringLiteral("1/1"));
    QWebEnginePage top(&offline);
    ASSERT_TRUE(loadAndWait(top, QUrl::fromLocalFile(out.savedPath)));
    EXPECT_EQ(run(top, QStringLiteral("Array.from(document.querySelectorAll('frame')).every(function(f){return f.src.startsWith('file:');})"))
                  .toBool(),
              true);
    WinInet::resetForTests();
}
