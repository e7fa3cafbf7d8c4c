// The HTML view on real documents: its page text, the parts served through "cid:", scripts
// that must not run and remote loads that must not happen until allowed.

#include "Platform/Html/HtmlView.h"
#include "tests/support/TestEnv.h"

#include "Platform/Core/DoEvents.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A loopback HTTP peer that counts the requests it gets and answers each with a 1x1 GIF.
class CountingPeer {
public:
    CountingPeer()
    {
        // Port 0 lets the system pick a free port; url() reads it back, so listening must come
        // before any url() call.
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    if (!s->readAll().contains("\r\n\r\n"))
                        return;
                    // The path is not looked at: a request for s.css, r.gif or f.html adds to the
                    // same count and gets the same picture.
                    ++requests;
                    static const QByteArray gif = QByteArray::fromBase64(
                        "R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");
                    s->write("HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\nContent-Length: "
                             + QByteArray::number(gif.size()) + "\r\n\r\n" + gif);
                    // Closing happens once the pending reply is written. With one connection for
                    // each answer, a later load has to connect again and is counted too.
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(server.serverPort()).arg(path);
    }
    QTcpServer server;
    // Changes only while this thread's events are processed, so a test must let events run before
    // it reads the count.
    int requests = 0;
};

QVariant query(Html::HtmlView &view, const QString &js)
{
    return view.query(js);
}

// The picture's own width, whatever its layout size: 7 for the fixture's photo, 1 for the GIF, and
// 0 for one that was refused, missing or is still loading. That last case is why show() waits for
// the images first.
int imageWidth(Html::HtmlView &view, const QString &id)
{
    return query(view, QStringLiteral("document.getElementById('%1').naturalWidth").arg(id)).toInt();
}

class HtmlViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parts = TestEnv::makeDir(QStringLiteral("parts"));
        // An unusual size, so that a width of 7 can only come from this picture having been
        // decoded. The space in its name makes the URLs below carry it as %20.
        QImage img(7, 5, QImage::Format_RGB32);
        img.fill(Qt::red);
        img.save(parts + QStringLiteral("/photo 1.png"));
        view.resize(600, 400);
        view.show();
    }
    // The ASSERT in here returns from show() only; the calling test goes on after a failure.
    void show(const QString &html)
    {
        view.setDocumentHTML(html);
        ASSERT_TRUE(view.waitIdle(20000));
        // Images may still be arriving when the document reports complete.
        Vb::WaitUntil([this] {
            // A broken or refused image also counts as complete, and a page without images passes
            // at once, so neither holds up the wait. The outcome is not checked: if time runs out,
            // the test's own expectations decide.
            return query(view, QStringLiteral("Array.from(document.images).every(function(i){return i.complete;})"))
                .toBool();
        }, 10000);
    }
    QString parts;
    Html::HtmlView view;
};

TEST_F(HtmlViewTest, KeepsThePageTextItWasGivenAndShowsIt)
{
    const QString html = QStringLiteral("<html><head><title>Привет</title></head><body><p>Текст письма</p></body></html>");
    show(html);
    EXPECT_EQ(view.DocumentHTML(), html);
    EXPECT_EQ(view.title(), QStringLiteral("Привет"));
    EXPECT_TRUE(view.renderedText().contains(QStringLiteral("Текст письма")));

    // A second document without a title must yield an empty one, not the title left from the
    // first.
    show(QStringLiteral("<p>no title</p>"));
    EXPECT_EQ(view.title(), QString());
}

TEST_F(HtmlViewTest, ServesTheLettersOwnPartsThroughCid)
{
    view.setPartFolder(parts);
    // The id is given in angle brackets and lower case while the page asks for IMG01@host, so the
    // match has to ignore both differences.
    view.setContentIds({{QStringLiteral("<img01@host>"), QStringLiteral("photo 1.png")}});
    const QString fileUrl = QString::fromLatin1(QUrl::fromLocalFile(parts + QStringLiteral("/photo 1.png")).toEncoded());
    QString numeric;
    // Writes each character as a decimal reference, "f" becoming &#102; for instance. The HTML
    // parser turns them back into the same file URL, but a plain text search of the source for
    // that URL would not find it.
    for (QChar c : fileUrl)
        numeric += QStringLiteral("&#%1;").arg(c.unicode());
    // The six images try the content id, the file name, the file URL, that URL as character
    // references, a name that decodes to ../parts/photo 1.png, and a name that no part has.
    show(QStringLiteral("<img id=a src=\"cid:IMG01@host\"><img id=b src=\"cid:photo%201.png\"><img id=c src=\"")
         + fileUrl + QStringLiteral("\"><img id=d src=\"") + numeric
         + QStringLiteral("\"><img id=e src=\"cid:..%2Fparts%2Fphoto%201.png\"><img id=f src=\"cid:missing.png\">"));
    EXPECT_EQ(imageWidth(view, QStringLiteral("a")), 7);
    EXPECT_EQ(imageWidth(view, QStringLiteral("b")), 7);
    EXPECT_EQ(imageWidth(view, QStringLiteral("c")), 7);
    EXPECT_EQ(imageWidth(view, QStringLiteral("d")), 7);
    EXPECT_EQ(imageWidth(view, QStringLiteral("e")), 0);  // nothing outside the part folder
    EXPECT_EQ(imageWidth(view, QStringLiteral("f")), 0);

    // With the letter's parts named, no other file of the shared folder is served.
    QImage(3, 3, QImage::Format_RGB32).save(parts + QStringLiteral("/other.png"));
    // The name differs from the file's in its capital P, so names are matched without regard to
    // case. The content ids are not set again and must outlast this call. As other.png does exist,
    // its width of 0 means a refusal, not a missing file.
    view.setPartFolder(parts, {QStringLiteral("Photo 1.png")});
    show(QStringLiteral("<img id=a src=\"cid:img01@host\"><img id=b src=\"cid:other.png\"><img id=c src=\"")
         + QString::fromLatin1(QUrl::fromLocalFile(parts + QStringLiteral("/other.png")).toEncoded()) + QStringLiteral("\">"));
    EXPECT_EQ(imageWidth(view, QStringLiteral("a")), 7);
    EXPECT_EQ(imageWidth(view, QStringLiteral("b")), 0);
    EXPECT_EQ(imageWidth(view, QStringLiteral("c")), 0);
}

TEST_F(HtmlViewTest, RunsNoScriptOfTheLetter)
{
    // Four ways to run script: a head script, onload, a body script, and onerror on an image that
    // cannot load. Three would change the title and the fourth the paragraph's text, so the two
    // checks below cover them all.
    show(QStringLiteral("<html><head><title>t</title><script>document.title='ran';</script></head>"
                        "<body onload=\"document.title='onload'\"><p id=p>x</p>"
                        "<script>document.getElementById('p').innerText='script';</script>"
                        "<img src=x onerror=\"document.title='onerror'\"></body></html>"));
    EXPECT_EQ(view.title(), QStringLiteral("t"));
    // The view's own query still has to work on a page whose scripts are held back.
    EXPECT_EQ(query(view, QStringLiteral("document.getElementById('p').innerText")).toString(), QStringLiteral("x"));
}

TEST_F(HtmlViewTest, RefusesRemoteLoadsUntilTheUserAllowsImages)
{
    CountingPeer peer;
    int refusedSignals = 0;
    QObject::connect(&view, &Html::HtmlView::remoteContentRefused, [&] { ++refusedSignals; });
    const QString html = QStringLiteral("<link rel=stylesheet href=\"%1\"><img id=r src=\"%2\">"
                                        "<iframe src=\"%3\"></iframe><img id=d src=\"data:image/gif;base64,"
                                        "R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==\">")
                             .arg(peer.url(QStringLiteral("s.css")), peer.url(QStringLiteral("r.gif")),
                                  peer.url(QStringLiteral("f.html")));
    show(html);
    // The condition never turns true, so the wait runs to its limit and gives a late request time
    // to show up before the count is read.
    Vb::WaitUntil([] { return false; }, 300);
    EXPECT_EQ(peer.requests, 0);
    EXPECT_TRUE(view.remoteRefused());
    // One signal for the document, although the style sheet, the image and the frame were all
    // refused.
    EXPECT_EQ(refusedSignals, 1);
    EXPECT_EQ(imageWidth(view, QStringLiteral("r")), 0);
    EXPECT_EQ(imageWidth(view, QStringLiteral("d")), 1);  // data: images are the letter's own

    // The document is not set again: allowing images must itself bring the refused one in.
    view.allowRemoteImages(true);
    ASSERT_TRUE(view.waitIdle(20000));
    Vb::WaitUntil([&] { return peer.requests > 0; }, 5000);
    EXPECT_EQ(peer.requests, 1);  // the image only, never the style sheet or the frame
    EXPECT_EQ(imageWidth(view, QStringLiteral("r")), 1);

    // A new document starts refused again.
    show(html);
    Vb::WaitUntil([] { return false; }, 300);
    // The count runs on from before, so 1 means that the new document added none. A late request
    // for the style sheet or the frame would show here as well.
    EXPECT_EQ(peer.requests, 1);
}

// The centre of an element in the view's pixels.
QPoint centreOf(Html::HtmlView &view, const QString &id)
{
    // The rectangle is relative to the visible area, not to the start of the document, so the
    // point is right only for an element that is in view.
    const QVariantList r = query(view, QStringLiteral("(function(){var r=document.getElementById('%1')"
                                                      ".getBoundingClientRect();return [r.left+r.width/2,r.top+r.height/2];})()")
                                           .arg(id))
                               .toList();
    // Fractions are cut off: left 10 and width 25 give 22.5, hence 22. Any result other than a
    // pair gives the point (0, 0).
    return r.size() == 2 ? QPoint(int(r[0].toDouble()), int(r[1].toDouble())) : QPoint();
}

void clickAt(Html::HtmlView &view, QPoint p, Qt::MouseButton button = Qt::LeftButton)
{
    // The mouse events go to the focus proxy, the inner widget that takes the page's input, not to
    // the page widget itself.
    QWidget *target = view.pageWidget() ? view.pageWidget()->focusProxy() : nullptr;
    ASSERT_NE(target, nullptr);
    QTest::mouseMove(target, p);
    QTest::mouseClick(target, button, {}, p);
    // Lets the click be reported before the next one is sent; the test relies on the order of the
    // reports.
    Vb::WaitUntil([] { return false; }, 300);
}

TEST_F(HtmlViewTest, ReportsClicksWithTheLinkUnderThePointAndNeverFollowsThem)
{
    view.setPartFolder(parts);
    std::vector<Html::ViewEvent> clicks;
    QObject::connect(&view, &Html::HtmlView::onclick, [&](const Html::ViewEvent &e) { clicks.push_back(e); });
    const QString partUrl = QString::fromLatin1(QUrl::fromLocalFile(parts + QStringLiteral("/photo 1.png")).toEncoded());
    show(QStringLiteral("<title>keep</title><p><a href=\"mailto:ivan@example.ru?subject=Hi%20there\"><b id=m>Иван</b></a></p>"
                        "<p><a id=f href=\"file:///bin/sh\">sh</a></p><p><a id=h href=\"http://example.invalid/\">web</a></p>"
                        "<p><a id=p href=\"") + partUrl + QStringLiteral("\">part</a></p><p id=n>no link</p>"));
    // The order fixes the indices checked below: m is 0, f is 1, h is 2, p is 3 and n is 4.
    for (const char *id : {"m", "f", "h", "p", "n"})
        clickAt(view, centreOf(view, QLatin1String(id)));
    // The right click is on a link, yet must add no sixth entry.
    clickAt(view, centreOf(view, QStringLiteral("h")), Qt::RightButton);
    // An ASSERT, because the lines below index the vector and must not run with fewer entries.
    ASSERT_EQ(clicks.size(), 5u);
    EXPECT_EQ(clicks[0].href, QStringLiteral("mailto:ivan@example.ru?subject=Hi%20there"));  // the bold text's parent
    EXPECT_EQ(clicks[0].text, QStringLiteral("Иван"));
    EXPECT_EQ(clicks[0].button, 1);
    EXPECT_EQ(clicks[1].href, QStringLiteral("file:///bin/sh"));
    EXPECT_EQ(clicks[2].href, QStringLiteral("http://example.invalid/"));
    EXPECT_EQ(clicks[3].href, partUrl);  // a part is named by its file
    // A click away from any link is still reported, with an empty address.
    EXPECT_EQ(clicks[4].href, QString());
    EXPECT_FALSE(view.Busy());
    EXPECT_EQ(view.title(), QStringLiteral("keep"));  // nothing was followed
    EXPECT_EQ(view.renderedText().count(QStringLiteral("no link")), 1);
}

} // namespace
