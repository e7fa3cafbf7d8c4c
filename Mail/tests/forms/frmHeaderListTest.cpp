// The POP3 session window driven through its controls against the POP3 server on loopback.

#include "Mail/frmHeaderList.h"
#include "Mail/MailDll/tests/MailDbFixture.h"
#include "Mail/tests/Pop3TestServer.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Socket/Winsock.h"

// Adds nothing to MailDb; the derived name gives these tests a suite of their own on the base's
// setup.
class frmHeaderList_ : public MailDb {};

TEST_F(frmHeaderList_, ListsMarksAndExecutesThenUnloadsAfterQuit)
{
    // Locals are destroyed in reverse order, so the form goes before the socket it was given, and
    // the server outlives both.
    Pop3Server server({simpleLetter(1), simpleLetter(2), simpleLetter(3)});
    ASSERT_TRUE(server.ready());
    Winsock sock;
    frmHeaderList form(p, sock);
    Pop3Session &s = form.session();
    s.User = QStringLiteral("box");
    s.Password = QStringLiteral("пароль1");
    s.POPserver = QStringLiteral("127.0.0.1");
    s.POPport = server.port();
    s.strEmail = QStringLiteral("box@example.org");
    s.strBoxName = QStringLiteral("Рабочий");
    s.setReplyTimeout(10000);
    form.runLoad();
    ASSERT_TRUE(form.Loaded());
    form.Form_Activate();
    EXPECT_EQ(form.Caption(), QStringLiteral("Список писем в ящике Рабочий"));
    ASSERT_EQ(form.ListView1->ListItems().Count(), 3);
    EXPECT_EQ(form.ListView1->ListItems().Item(2)->Text(), QStringLiteral("letter 2"));
    EXPECT_EQ(form.ListView1->ListItems().Item(2)->SubItems(5), QStringLiteral("2"));
    EXPECT_TRUE(form.cmdOK->isEnabled());
    EXPECT_EQ(form.cmdCancel->Caption(), QStringLiteral("Пропуск"));
    EXPECT_TRUE(form.cmdFirst->isHidden()) << "one page only";
    EXPECT_FALSE(form.statusError);

    form.ToggleMark(2, 5);  // keep message 2 on the server
    form.ToggleMark(3, 4);  // delete message 3 unread
    form.Form_Activate();   // a later activation starts nothing
    form.cmdOK->click();
    // Message 1 was left as listed, so it is stored and deleted; 2 is stored but kept; 3 is
    // deleted without being stored. The server thus loses 1 and 3, while the table gains 1 and 2,
    // with letter 2 under the lower key.
    EXPECT_EQ(server.deleted(), QStringLiteral("1 3"));
    EXPECT_EQ(rows("SELECT Subject FROM Letters ORDER BY key", {"Subject"}), QStringLiteral("letter 2;letter 1"));
    // The click has run the whole exchange by the time it returns. Unloading does not destroy the
    // local form object, so it can still be queried.
    EXPECT_FALSE(form.Loaded());
}

TEST_F(frmHeaderList_, RefusedLoginShowsErrorStatusAndLeavesTheWindowOpen)
{
    Pop3Server server({simpleLetter(1)});
    ASSERT_TRUE(server.ready());
    Winsock sock;
    frmHeaderList form(p, sock);
    Pop3Session &s = form.session();
    s.User = QStringLiteral("nobody");
    s.Password = QStringLiteral("x");
    s.POPserver = QStringLiteral("127.0.0.1");
    s.POPport = server.port();
    // The answer must be in place before activation, because the login is refused while
    // Form_Activate is still running.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("-ERR"));
    form.Form_Activate();
    EXPECT_TRUE(form.statusError);
    EXPECT_EQ(form.StatusBar1->Panels().Item(1)->Text(), QStringLiteral("Ошибка при передаче пароля"));
    EXPECT_FALSE(form.cmdOK->isEnabled());
    // The server does hold one letter, but the refused login ends the exchange before anything is
    // listed.
    EXPECT_EQ(form.ListView1->ListItems().Count(), 0);
}
