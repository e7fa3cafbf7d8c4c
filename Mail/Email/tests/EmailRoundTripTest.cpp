// The main window's "Send" and "Get" against real servers on loopback: an Outbox letter of the
// account goes out through aiosmtpd and moves to "Sent"; the same letter, put into the
// account's mailbox on dovecot, comes back through the POP3 window into the Inbox.

#include "Mail/Email/MDIForm1.h"
#include "Mail/MailDll/Perivo.h"
#include "Mail/MailDll/formats/cPassw.h"
#include "Mail/MailDll/tests/MailDbFixture.h"
#include "Mail/frmHeaderList.h"
#include "Mail/tests/DovecotPeer.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Jet/JetSql.h"
#include "Platform/Socket/Winsock.h"
#include "tests/support/Peers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSslCertificate>

TEST_F(MailDb, EmailSendsAnOutboxLetterAndReceivesItBack)
{
    if (!DovecotPeer::available())
        GTEST_SKIP() << "dovecot is not installed";
    const QString out = TestEnv::makeDir(QStringLiteral("smtp-out"));
    // The port is picked here because both sides need it: the server gets it on its command line
    // and the account row gets it as SMTPport.
    const int smtpPort = Peers::freePort();
    QProcess smtp;
    smtp.start(Peers::python(), {TestEnv::sourcePath(QStringLiteral("Mail/tests/server/smtp_outbox.py")),
                                 QStringLiteral("--port"), QString::number(smtpPort), QStringLiteral("--out"), out});
    QElapsedTimer t;
    t.start();
    bool ready = false;
    // Three things end the loop: the word READY in the output, 20 seconds gone, or the server
    // having exited. Each turn blocks for at most 200 ms, so an exit is noticed quickly.
    while (!ready && t.elapsed() < 20000 && smtp.state() != QProcess::NotRunning) {
        smtp.waitForReadyRead(200);
        ready = smtp.readAllStandardOutput().contains("READY");
    }
    ASSERT_TRUE(ready) << smtp.readAllStandardError().toStdString();
    DovecotPeer pop;
    ASSERT_TRUE(pop.start()) << pop.error().toStdString();

    // The password is stored in coded form, and the 6 given to CodePassword has to match the 6 in
    // the Method column. Both servers' ports go into the same row, so this can run only after both
    // are known.
    exec({QStringLiteral("INSERT INTO Accounts (boxName, [User], [@after], [Password], [Method], POP, POPport, SMTP, "
                         "SMTPport) VALUES ('Рабочий', 'box', 'example.org', %1, 6, '127.0.0.1', %2, '127.0.0.1', %3)")
              .arg(JetSql::quote(cPassw::CodePassword(pop.password(), 6)), QString::number(pop.port()),
                   QString::number(smtpPort)),
          QStringLiteral("INSERT INTO Letters (Subject, [From], [To], MailFolder, Message, DateWrote) VALUES "
                         "('Отчёт', 'box@example.org', 'box@example.org', 'Outbox', 'Текст письма', #1/1/2024#)")});

    Email::MDIForm1 form;
    form.runLoad();
    form.prepareFilter();
    form.Form_Activate();
    form.setReplyTimeout(10000);
    // The certificate of the dovecot peer is added to the form's own socket before Get is used,
    // since a locally made certificate is not among the system's authorities.
    form.socket().addCaCertificates(QSslCertificate::fromPath(pop.certificatePath()));
    ASSERT_EQ(form.Toolbar1->Buttons().Item(QStringLiteral("Send"))->ButtonMenus().Count(), 1);
    form.Toolbar1_ButtonMenuClick(QStringLiteral("Send"), QStringLiteral("s:box@example.org"), 1);
    EXPECT_TRUE(form.statusText().startsWith(QStringLiteral("Отправлено писем: 1"))) << form.statusText().toStdString();
    EXPECT_EQ(rows("SELECT MailFolder FROM Letters", {"MailFolder"}), QStringLiteral("Sent"));
    const QStringList sent = QDir(out).entryList({QStringLiteral("*.eml")});
    ASSERT_EQ(sent.size(), 1);
    // Sending must not have touched the POP mailbox. With zero letters here, the one found later
    // in the Inbox can only be the copy added on the next line.
    EXPECT_EQ(pop.letterCount(), 0);
    pop.addLetter(TestEnv::readFile(out + u'/' + sent.first()));

    // Stands in for the user at the POP3 window and must be set before Get. It loads and activates
    // the window, then presses OK if the window has enabled it.
    form.showPop3Window = [](frmHeaderList &w) {
        w.runLoad();
        w.Form_Activate();
        if (w.cmdOK->isEnabled())
            w.cmdOK->click();
    };
    ASSERT_EQ(form.Toolbar1->Buttons().Item(QStringLiteral("Get"))->ButtonMenus().Count(), 1);
    form.Toolbar1_ButtonMenuClick(QStringLiteral("Get"), QStringLiteral("g:box@example.org"), 1);
    // Ordering by key shows that sending moved the existing row to Sent, while receiving added a
    // second row after it.
    EXPECT_EQ(rows("SELECT Subject, MailFolder FROM Letters ORDER BY [key]", {"Subject", "MailFolder"}),
              QStringLiteral("Отчёт|Sent;Отчёт|Inbox"));
    // Trimmed because the body may come back from the mail servers with an extra line end.
    EXPECT_EQ(rows("SELECT Message FROM Letters WHERE MailFolder='Inbox'", {"Message"}).trimmed(),
              QStringLiteral("Текст письма"));
    EXPECT_FALSE(form.statusText().contains(pop.password()));
    smtp.kill();
    smtp.waitForFinished(5000);
}
