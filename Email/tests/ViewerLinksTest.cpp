// The stored-letter viewer the mail client opens, driven by the mouse: the link under the mouse
// shows in its status bar, and a clicked "mailto:" link asks for the composer on that address
// with the viewer's project, as in every letter view.

#include "Email/EmailStartup.h"
#include "Perivo/formats/MailCodePage.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Perivo/windows/frmLetter2.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Html/HtmlView.h"
#include "tests/support/UserInput.h"

using PerivoWindows::frmLetter2;

// Stores one letter with an HTML alternative in the test database, opens it through the dialog
// registered as "ShowLetter2" and clicks the link in it. The project passed to that dialog and the
// parts of the link are then looked for in the arguments recorded for "NewLetter2", which the test
// boxes answer in place of a composer window. The viewer is reached through
// frmLetter2::instance(), so teardown closes that instance before the base fixture's own teardown.
class ViewerLinks : public MailDb {
protected:
    void TearDown() override
    {
        frmLetter2::closeInstance();
        MailDb::TearDown();
    }
};

TEST_F(ViewerLinks, TheLinkUnderTheMouseShowsAndAClickedMailtoOpensTheComposer)
{
    Email::installStartup(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    mailHeader h;
    h.from = QStringLiteral("Иван <ivan@example.org>");
    h.to = QStringLiteral("box@example.org");
    h.subject = QStringLiteral("Ссылка");
    h.Content_Type = QStringLiteral("multipart");
    h.Content_subtype = QStringLiteral("alternative");
    h.Message = QStringLiteral("текст");
    AttachFile html;
    html.ftype = QStringLiteral("text");
    html.fsubtype = QStringLiteral("html");
    // With no margin and a block 400 pixels high, the link covers the point (60, 40), so the click
    // below needs no search for the link's position. The %20 is there to show that the subject is
    // decoded.
    html.fData = MailCodePage::toAnsi(QStringLiteral(
        "<html><body style=\"margin:0\"><a href=\"mailto:petr@example.org?subject=Hi%20there\" "
        "style=\"display:block;height:400px\">Пётр</a></body></html>"));
    h.attFiles << html;
    const qint32 key = p.StoreLetter(h, QStringLiteral("Inbox"), 0);
    exec({QStringLiteral("UPDATE Files SET AVPchecked=1 WHERE N=%1").arg(key)});

    Boxes::registeredDialog(QStringLiteral("ShowLetter2"))({{QStringLiteral("Message_key"), QString::number(key)},
                                                             {QStringLiteral("rProject"), QStringLiteral("Проекты\\A")},
                                                             {QStringLiteral("Flags"), 0},
                                                             {QStringLiteral("mFolder"), QStringLiteral("Inbox")}});
    frmLetter2 &w = frmLetter2::instance();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.SSTab1->TabCaption(2), QStringLiteral("Files"));
    ASSERT_EQ(w.SSTab1->Tab(), 1);
    ASSERT_TRUE(w.DHTMLEdit1->waitIdle(20000));
    // The click has to go to the page's focus proxy, not to pageWidget() itself; with no page the
    // pointer is null and the test stops at the next assertion.
    QWidget *page = w.DHTMLEdit1->pageWidget() ? w.DHTMLEdit1->pageWidget()->focusProxy() : nullptr;
    ASSERT_TRUE(page);
    // Queued before the click, because the click is what asks for the composer.
    TestEnv::boxes().answerDialog(QStringLiteral("NewLetter2"), {});
    UserInput::click(page, QPoint(60, 40));
    EXPECT_TRUE(UserInput::waitUntil([&] { return w.StatusBar1->SimpleText() == u"mailto:petr@example.org?subject=Hi there"; }, 20000))
        << w.StatusBar1->SimpleText().toStdString();
    ASSERT_TRUE(UserInput::waitUntil([] { return !TestEnv::shownDialog(QStringLiteral("NewLetter2")).isEmpty(); }, 20000));
    const QVariantMap a = TestEnv::shownDialog(QStringLiteral("NewLetter2"));
    EXPECT_EQ(a.value(QStringLiteral("txtTO")).toString(), QStringLiteral("\"Пётр\"<petr@example.org>"));
    EXPECT_EQ(a.value(QStringLiteral("txtSubject")).toString(), QStringLiteral("Hi there"));
    EXPECT_EQ(a.value(QStringLiteral("Project")).toString(), QStringLiteral("Проекты\\A"));
}
