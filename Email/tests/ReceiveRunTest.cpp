// Receiving by account through the POP3 window, the start-up's own driven for real, against a
// real dovecot on loopback.

#include "Perivo/formats/MailSettings.h"
#include "Perivo/formats/cPassw.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Email/EmailStartup.h"
#include "Email/MDIForm1.h"
#include "Email/frmText.h"
#include "Glimra/MakeGlimra.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/TreeView.h"
#include "tests/support/UserInput.h"
#include "Email/core/MailReceiveRun.h"
#include "Email/core/tests/DovecotPeer.h"
#include "Email/tests/HeaderListDrive.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Jet/JetSql.h"
#include "Platform/Socket/Winsock.h"

#include <QAbstractItemModel>
#include <QTreeView>
#include <QApplication>
#include <QRegularExpression>
#include <QSet>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// A letter of some 1 KB (20 lines): a windows-1251 quoted-printable text, a line that begins
// with a dot.
QByteArray letter(int n, int lines = 20)
{
    const QByteArray num = QByteArray::number(n);
    QByteArray body;
    for (int line = 0; line < lines; ++line)
        body += "=D1=F2=F0=EE=EA=E0 " + QByteArray::number(line) + " =EF=E8=F1=FC=EC=E0 " + num + "\r\n";
    body += ".dot " + num + "\r\n=EA=EE=ED=E5=F6 " + num + "\r\n";
    return "From: sender" + num + "@example.org\r\nTo: box@example.org\r\nSubject: letter " + num
           + "\r\nDate: Mon, 21 Dec 2026 10:00:00 +0300\r\nMIME-Version: 1.0\r\n"
             "Content-Type: text/plain; charset=windows-1251\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
           + body;
}

// Forwards one connection to the server and cuts both sides once the server has sent `budget`
// bytes: a connection dropped in the middle of a transfer.
class CuttingProxy : public QObject {
public:
    CuttingProxy(int target, qint64 budget) : m_target(target), m_budget(budget)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            m_client = m_server.nextPendingConnection();
            m_upstream = new QTcpSocket(this);
            connect(m_client, &QTcpSocket::readyRead, this, [this] { m_upstream->write(m_client->readAll()); });
            connect(m_upstream, &QTcpSocket::readyRead, this, [this] {
                QByteArray got = m_upstream->readAll();
                if (m_passed + got.size() >= m_budget) {
                    got.truncate(m_budget - m_passed);
                    m_client->write(got);
                    m_client->flush();
                    cut();
                    return;
                }
                m_passed += got.size();
                m_client->write(got);
            });
            m_upstream->connectToHost(QHostAddress::LocalHost, quint16(m_target));
        });
    }
    int port() const { return m_server.serverPort(); }
    bool cutDone() const { return m_cut; }

private:
    void cut()
    {
        m_cut = true;
        m_client->abort();
        m_upstream->abort();
    }
    QTcpServer m_server;
    QTcpSocket *m_client = nullptr, *m_upstream = nullptr;
    int m_target;
    qint64 m_budget, m_passed = 0;
    bool m_cut = false;
};

}  // namespace

class ReceiveRun_ : public MailDb {
protected:
    void SetUp() override
    {
        MailDb::SetUp();
        if (!DovecotPeer::available())
            GTEST_SKIP() << "dovecot is not installed";
        Email::installStartup(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    }

    // Starts the server; the socket trusts its certificate (the session takes STLS).
    bool startPeer()
    {
        if (!peer.start())
            return false;
        sock.addCaCertificates(QSslCertificate::fromPath(peer.certificatePath()));
        return true;
    }

    void addAccount(int port, const QString &box = QStringLiteral("Рабочий"))
    {
        // Stored scrambled: the window must get it in plain text.
        exec({QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], [Password], [Method], POP, POPport) "
                             "VALUES ('%1', 'box', 'example.org', %2, 1, '127.0.0.1', %3)")
                  .arg(box, JetSql::quote(cPassw::CodePassword(peer.password(), 1)), QString::number(port))});
    }

    DovecotPeer peer;
    Winsock sock;
};

// Before each letter it stores the window has the main window show the unsorted Inbox; the
// list is refilled once more when the window has closed.
TEST_F(ReceiveRun_, ThousandLettersStoredOnceIntactTheInboxShownBeforeEach)
{
    constexpr int kLetters = 1000;
    for (int n = 1; n <= kLetters; ++n)
        peer.addLetter(letter(n));
    ASSERT_TRUE(startPeer()) << peer.error().toStdString();
    addAccount(peer.port());
    MailSettings::SaveMsgListCount(kLetters);

    MailReceiveRun run(p, sock);
    QStringList calls;
    MailReceiveRun::Hooks hooks;
    hooks.readMarking = [&](bool on) { calls << (on ? "timer on" : "timer off"); };
    hooks.releaseProgressBar = [&] { calls << "no bar"; };
    hooks.hideProgress = [&] { calls << "hide bar"; };
    hooks.refillList = [&] { calls << "refill"; };
    hooks.showUnsortedInbox = [&] { calls << "inbox"; };
    hooks.windowOpen = [&](bool open) { calls << (open ? "open" : "closed"); };
    const auto window = HeaderListDrive::realWindow([&](frmHeaderList &w) {
        calls << "shown";
        w.cmdOK->click();
        EXPECT_FALSE(w.Loaded()) << "the session ended with QUIT and the window unloaded";
    });
    run.setHooks(hooks);
    run.setReplyTimeout(30000);
    run.OpenAccountMailbox(1);

    EXPECT_EQ(calls.join(u','), QStringLiteral("timer off,no bar,open,shown,") + QStringLiteral("inbox,").repeated(kLetters)
                                    + QStringLiteral("closed,hide bar,refill,timer on"));
    EXPECT_EQ(peer.letterCount(), 0) << "every stored letter deleted at QUIT";
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters")), kLetters);
    // Every letter once, whole: its text and its size as the server sent it.
    Dao::Database db = open();
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Subject, [From], Message, [Size], MailFolder FROM Letters"),
                                         Dao::dbOpenSnapshot);
    QSet<int> seen;
    for (; !rs.eof(); rs.MoveNext()) {
        const int n = rs.value("Subject").toString().mid(7).toInt();
        EXPECT_FALSE(seen.contains(n)) << n;
        seen.insert(n);
        const QString text = rs.value("Message").toString();
        EXPECT_EQ(rs.value("Size").toInt(), letter(n).size()) << n;
        EXPECT_EQ(rs.value("From").toString(), QStringLiteral("sender%1@example.org").arg(n));
        EXPECT_EQ(rs.value("MailFolder").toString(), QStringLiteral("Inbox"));
        EXPECT_TRUE(text.contains(QStringLiteral("Строка 19 письма %1\r\n").arg(n))) << n;
        EXPECT_TRUE(text.contains(QStringLiteral(".dot %1").arg(n))) << n;
        EXPECT_TRUE(text.contains(QStringLiteral("конец %1").arg(n))) << n;
        if (HasFailure())
            break;
    }
    rs.Close();
    db.Close();
    EXPECT_EQ(seen.size(), kLetters);
}

TEST_F(ReceiveRun_, ConnectionCutMidTransferDeletesNothingOnTheServer)
{
    constexpr int kLetters = 10;  // one page
    for (int n = 1; n <= kLetters; ++n)
        peer.addLetter(letter(n, 200));  // some 10 KB each
    ASSERT_TRUE(startPeer()) << peer.error().toStdString();
    // Enough for the greeting, the log-in, the list and some letters, then the line goes dead.
    CuttingProxy proxy(peer.port(), 45 * 1024);
    addAccount(proxy.port());

    MailReceiveRun run(p, sock);
    const auto window = HeaderListDrive::realWindow([](frmHeaderList &w) {
        w.cmdOK->click();
        EXPECT_TRUE(w.Loaded()) << "the session did not end with QUIT";
        w.runUnload(Forms::vbFormControlMenu);
    });
    run.setReplyTimeout(10000);
    run.OpenAccountMailbox(1);

    ASSERT_TRUE(proxy.cutDone());
    const qint64 stored = count(QStringLiteral("SELECT key FROM Letters"));
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, kLetters);
    EXPECT_EQ(peer.letterCount(), kLetters) << "no QUIT went through: nothing deleted";
    // The letter cut in the middle was not stored in part.
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters WHERE Message NOT LIKE '*конец*'")), 0);
}

TEST_F(ReceiveRun_, ClosingTheWindowEndsTheSessionWithQuit)
{
    for (int n = 1; n <= 25; ++n)
        peer.addLetter(letter(n));
    ASSERT_TRUE(startPeer()) << peer.error().toStdString();
    addAccount(peer.port());
    MailSettings::SaveMsgListCount(10);

    MailReceiveRun run(p, sock);
    const auto window = HeaderListDrive::realWindow([](frmHeaderList &w) {
        w.cmdOK->click();  // the last page, 16 to 25: received and marked deleted
        ASSERT_TRUE(w.Loaded()) << "pages before it remain: the window stays";
        w.runUnload(Forms::vbFormControlMenu);
    });
    run.setReplyTimeout(10000);
    run.OpenAccountMailbox(1);

    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters")), 10);
    EXPECT_EQ(peer.letterCount(), 15) << "QUIT at the close removed the ten received";
}

// Esc is "? x" (without an address book it marks nothing), and the session goes on until
// "Отмена", which leaves every letter on the server; Enter executes the marks.
TEST_F(ReceiveRun_, EscMarksTheUnknownSendersAndEnterExecutes)
{
    for (int n = 1; n <= 3; ++n)
        peer.addLetter(letter(n));
    ASSERT_TRUE(startPeer()) << peer.error().toStdString();
    addAccount(peer.port());

    struct Case {
        Qt::Key key;
        qint64 stored, left;
    } cases[] = {{Qt::Key_Escape, 0, 3}, {Qt::Key_Return, 3, 0}};
    for (const Case &c : cases) {
        MailReceiveRun run(p, sock);
        const auto window = HeaderListDrive::realWindow([&](frmHeaderList &w) {
            ASSERT_TRUE(w.cmdOK->isEnabled());
            w.activateWindow();
            QTest::keyClick(&w, c.key);
            if (c.key == Qt::Key_Escape) {
                ASSERT_TRUE(w.Loaded()) << "the session goes on";
                w.cmdCancel->click();
            }
            EXPECT_FALSE(w.Loaded()) << c.key;
        });
        run.setReplyTimeout(10000);
        run.OpenAccountMailbox(1);
        EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters")), c.stored) << c.key;
        EXPECT_EQ(peer.letterCount(), c.left) << c.key;
    }
}

TEST_F(ReceiveRun_, AccountNumberByAddress)
{
    addAccount(110, QStringLiteral("first"));
    exec({QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after]) VALUES ('second', 'anna', 'example.org')"),
          QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after]) VALUES ('third', 'box', 'example.org')")});
    MailReceiveRun run(p, sock);
    const struct {
        const char *address;
        int number;
    } cases[] = {{"anna@example.org", 2}, {"box@example.org", 3}, {"Box@example.org", 0}, {"nobody@example.org", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(run.GetAccountNumber(QString::fromUtf8(c.address)), c.number) << c.address;
    Pop3Account a;
    ASSERT_TRUE(run.AccountAt(1, a));
    EXPECT_EQ(a.Password, peer.password());
    EXPECT_EQ(a.strEmail, QStringLiteral("box@example.org"));
    EXPECT_FALSE(run.AccountAt(4, a));
}

TEST_F(ReceiveRun_, GetWithoutAccountsOnlyRefillsAndRestartsReadMarking)
{
    MailReceiveRun run(p, sock);
    QStringList calls;
    MailReceiveRun::Hooks hooks;
    hooks.readMarking = [&](bool on) { calls << (on ? "timer on" : "timer off"); };
    hooks.refillList = [&] { calls << "refill"; };
    run.setHooks(hooks);
    run.GetAll();
    EXPECT_EQ(calls.join(u','), QStringLiteral("timer off,refill,timer on"));
    EXPECT_TRUE(TestEnv::shownDialog(frmHeaderList::kName).isEmpty());
}

namespace {

// The main window over the test's database, shown, on its first activation, its socket trusting
// the peer's certificate.
struct MainWindow {
    explicit MainWindow(DovecotPeer &peer)
    {
        form.runLoad();
        form.setProjectButtons();
        form.prepareFilter();
        form.Show();
        form.resize(1200, 800);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.Form_Activate();
        form.socket().addCaCertificates(QSslCertificate::fromPath(peer.certificatePath()));
        form.setReplyTimeout(10000);
        QApplication::processEvents();  // the toolbar laid out again after the first activation
    }
    void chooseFolder(const QString &text)
    {
        UserInput::clickRow(form.TreeView1, UserInput::rowWithText(form.TreeView1, text));
        ASSERT_TRUE(UserInput::waitUntil([&] { return form.TreeView1->SelectedItem()->Text() == text; }));
    }
    // "Get" of the one account, the POP3 window driven by act once listed; what the window showed
    // while it listed is noted.
    void get(const HeaderListDrive::Action &act)
    {
        const TestEnv::RealWindow window(frmHeaderList::kName, [&](QWidget &top) {
            auto *w = dynamic_cast<frmHeaderList *>(&top);
            if (!w)
                return;
            QObject::connect(w->ListView1->reportView()->model(), &QAbstractItemModel::rowsInserted, w, [this, w] {
                rowsBeforeSizes += w->session().MsgSizes.isEmpty() ? 1 : 0;
            });
            HeaderListDrive::whenListed(*w, act);
        });
        UserInput::press(form.Toolbar1->Buttons().Item(QStringLiteral("Get"))->widget());
    }
    Email::MDIForm1 form;
    int rowsBeforeSizes = 0;  // rows listed before the sizes were asked for
};

} // namespace

// "Get" from the main window: the rows come as their headers do, the last one listed selected,
// dates to the second; each letter stored with the letter view on its text tab and the unsorted
// Inbox on show; once done the first folder.
TEST_F(ReceiveRun_, TheMainWindowsGetListsRowByRowAndStoresLetterByLetter)
{
    for (int n = 1; n <= 2; ++n)
        peer.addLetter(letter(n));
    ASSERT_TRUE(startPeer()) << peer.error().toStdString();
    addAccount(peer.port());
    MainWindow main(peer);
    UserInput::press(main.form.tbPrj->Buttons().Item(QStringLiteral("AllMsg"))->widget());
    main.chooseFolder(QStringLiteral("Отправленные"));
    Forms::SSTab *tabs = main.form.Text->SSTab1;
    UserInput::click(tabs, MakeGlimra::instance().drawnTabRect(tabs, 3).center());
    ASSERT_EQ(tabs->Tab(), 3);
    int selected = 0;
    QString date;
    main.get([&](frmHeaderList &w) {
        selected = w.ListView1->SelectedItem() ? w.ListView1->SelectedItem()->Index() : 0;
        date = w.ListView1->ListItems().Item(1)->SubItems(6);
        UserInput::press(w.cmdOK);
    });
    EXPECT_EQ(main.rowsBeforeSizes, 2);
    EXPECT_EQ(selected, 2) << "the last row listed";
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\d:\\d\\d:\\d\\d$")).match(date).hasMatch()) << date.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters")), 2);
    EXPECT_EQ(tabs->Tab(), 0) << "each letter stored with the text tab on show";
    EXPECT_EQ(main.form.prjfiltr, int(NoPrj));
    EXPECT_EQ(main.form.TreeView1->SelectedItem()->Text(), QStringLiteral("Входящие"));
}

// "? x" clears the main window's status picture; "Пропуск" ends the session with QUIT and leaves
// the main window on its first folder.
TEST_F(ReceiveRun_, SkippingTheMailboxLeavesTheMainWindowOnItsFirstFolder)
{
    peer.addLetter(letter(1));
    ASSERT_TRUE(startPeer()) << peer.error().toStdString();
    addAccount(peer.port());
    MainWindow main(peer);
    main.chooseFolder(QStringLiteral("Отправленные"));
    main.form.setStatus(QStringLiteral("Внимание"), QStringLiteral("Exclamation"));
    bool pictureCleared = false;
    main.get([&](frmHeaderList &w) {
        UserInput::press(w.cmdDelUnknown);
        pictureCleared = main.form.StatusBar1->Panels().Item(1)->Picture().isNull();
        UserInput::press(w.cmdCancel);
    });
    EXPECT_TRUE(pictureCleared);
    EXPECT_EQ(peer.letterCount(), 1);
    EXPECT_EQ(main.form.TreeView1->SelectedItem()->Text(), QStringLiteral("Входящие"));
}
