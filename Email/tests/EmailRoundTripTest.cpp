// The main window's "Send" and "Get" against real servers on loopback: an Outbox letter of the
// account goes out through aiosmtpd and moves to "Sent"; the same letter, put into the
// account's mailbox on dovecot, comes back through the POP3 window (the start-up's own, driven
// for real) into the Inbox.

#include "Email/EmailStartup.h"
#include "Email/MDIForm1.h"
#include "Email/tests/HeaderListDrive.h"
#include "Perivo/Perivo.h"
#include "Perivo/formats/cPassw.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Email/core/tests/DovecotPeer.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/JetSql.h"
#include "Platform/Socket/Winsock.h"
#include "tests/support/Peers.h"

#include <QDir>
#include <QProcess>
#include <QSslCertificate>

// Runs one letter through a send and a receive with a single account row, whose ports and password
// come from the two servers started first. The form is loaded after the rows are inserted, so its
// "Send" and "Get" menus have the account to list. The database then shows the outcome: the sent
// row changes folder, and the received copy is a second row. The test is skipped where dovecot is
// missing.
TEST_F(MailDb, EmailSendsAnOutboxLetterAndReceivesItBack)
{
    if (!DovecotPeer::available())
        GTEST_SKIP() << "dovecot is not installed";
    Peers::SmtpPeer smtp(TestEnv::sourcePath(QStringLiteral("Email/core/tests/server/smtp_outbox.py")));
    ASSERT_TRUE(smtp.ready()) << smtp.stderrText().toStdString();
    DovecotPeer pop;
    ASSERT_TRUE(pop.start()) << pop.error().toStdString();

    // The number 6 given to CodePassword is also the value stored in [Method], so the two have to
    // change together. The ports are the ones the servers report for this run.
    exec({QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], [Password], [Method], POP, POPport, SMTP, "
                         "SMTPport) VALUES ('Рабочий', 'box', 'example.org', %1, 6, '127.0.0.1', %2, '127.0.0.1', %3)")
              .arg(JetSql::quote(cPassw::CodePassword(pop.password(), 6)), QString::number(pop.port()),
                   QString::number(smtp.port())),
          QStringLiteral("INSERT INTO Letters (Subject, [From], [To], MailFolder, Message, DateWrote) VALUES "
                         "('Отчёт', 'box@example.org', 'box@example.org', 'Outbox', 'Текст письма', #1/1/2024#)")});

    Email::installStartup(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    Email::MDIForm1 form;
    form.runLoad();
    form.prepareFilter();
    form.Form_Activate();
    // The unsorted letters, as a user who picks them.
    form.tbPrj_ButtonClick(QStringLiteral("NoPrj"));
    form.setReplyTimeout(10000);
    // The mail server's own certificate is made a trusted CA on the form's socket before "Get"
    // connects to it.
    form.socket().addCaCertificates(QSslCertificate::fromPath(pop.certificatePath()));
    ASSERT_EQ(form.Toolbar1->Buttons().Item(QStringLiteral("Send"))->ButtonMenus().Count(), 1);
    form.Toolbar1_ButtonMenuClick(QStringLiteral("Send"), QStringLiteral("s:box@example.org"), 1);
    EXPECT_TRUE(form.statusText().startsWith(QStringLiteral("Отправлено писем: 1"))) << form.statusText().toStdString();
    EXPECT_EQ(rows("SELECT MailFolder FROM Letters", {"MailFolder"}), QStringLiteral("Sent"));
    ASSERT_EQ(smtp.received(), 1);
    // Sending puts nothing into the dovecot mailbox, so the test carries letter 1 across itself. A
    // letter found there now would spoil the receive half.
    EXPECT_EQ(pop.letterCount(), 0);
    pop.addLetter(smtp.letter(1));

    QString caption;
    // The drive has to be in place before the "Get" click, which opens the window. The caption is
    // declared first because the lambda writes to it by reference.
    const auto window = HeaderListDrive::realWindow([&caption](frmHeaderList &w) {
        caption = w.Caption();
        w.cmdOK->click();
    });
    ASSERT_EQ(form.Toolbar1->Buttons().Item(QStringLiteral("Get"))->ButtonMenus().Count(), 1);
    form.Toolbar1_ButtonMenuClick(QStringLiteral("Get"), QStringLiteral("g:box@example.org"), 1);
    EXPECT_EQ(caption, QStringLiteral("Список писем в ящике Рабочий"));
    // Ordering by key puts the older, sent row first and the newly received one after it.
    EXPECT_EQ(rows("SELECT Subject, MailFolder FROM Letters ORDER BY [key]", {"Subject", "MailFolder"}),
              QStringLiteral("Отчёт|Sent;Отчёт|Inbox"));
    EXPECT_EQ(rows("SELECT Message FROM Letters WHERE MailFolder='Inbox'", {"Message"}).trimmed(),
              QStringLiteral("Текст письма"));
    EXPECT_FALSE(form.statusText().contains(pop.password()));
}
