/*
 * Runs the POP3 window for one account or for each in turn. AccountAt turns a table position into
 * connection values, OpenAccountMailbox puts them into a session that lives as long as the dialog,
 * and GetAll repeats this from position 1 until a row is lacking or the disk is full. The main
 * window takes part only through the hooks, where read marking is switched off before the session
 * and on again after the list is refilled.
 */
#include "Email/core/MailReceiveRun.h"

#include "Perivo/Perivo.h"
#include "Perivo/formats/cPassw.h"
#include "Email/core/frmHeaderList.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Jet/Dao.h"

namespace {

// A null or invalid field reads as an empty string.
QString text(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

}  // namespace

MailReceiveRun::MailReceiveRun(Perivo &perivo, Winsock &Winsock1) : m_perivo(perivo), m_sock(Winsock1) {}

// Position 3 means two MoveNext calls from the first row. When the table ends earlier the result
// is false and the caller's struct keeps its old values.
bool MailReceiveRun::AccountAt(int item, Pop3Account &a) const
{
    if (item < 1)
        return false;
    Dao::Database db = Dao::DBEngine::OpenDatabase(m_perivo.GetDatabaseName());
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Accounts"), Dao::dbOpenTable);
    for (int i = 1; i < item && !rs.eof(); ++i)
        rs.MoveNext();
    const bool found = !rs.eof();
    if (found) {
        a.User = text(rs.value(QStringLiteral("User")));
        a.Password = cPassw::DecodePassword(text(rs.value(QStringLiteral("Password"))),
                                            rs.value(QStringLiteral("Method")).toInt());
        a.POPserver = text(rs.value(QStringLiteral("POP")));
        a.POPport = qint16(rs.value(QStringLiteral("POPport")).toInt());
        a.strEmail = a.User + u'@' + text(rs.value(QStringLiteral("@after")));
        a.strBoxName = text(rs.value(QStringLiteral("boxName")));
    }
    rs.Close();
    db.Close();
    return found;
}

// A position without a row returns true before any hook has run, because false is reserved for the
// full disk. A caller that loops over positions must therefore find the end of the table by
// itself.
bool MailReceiveRun::OpenAccountMailbox(int item)
{
    Pop3Account account;
    if (!AccountAt(item, account))
        return true;
    bool diskFull = false;
    if (m_hooks.readMarking)
        m_hooks.readMarking(false);
    call(m_hooks.releaseProgressBar);
    {
        // The block bounds the session's life. The dialog gets a plain pointer to it through live,
        // so the session must outlast the dialog.
        Pop3Session session(m_perivo, m_sock);
        session.User = account.User;
        session.Password = account.Password;
        session.POPserver = account.POPserver;
        session.POPport = account.POPport;
        session.strEmail = account.strEmail;
        session.strBoxName = account.strBoxName;
        session.setReplyTimeout(m_replyTimeoutMs);
        const Pop3WindowSession live{&session, m_hooks.showUnsortedInbox, m_hooks.showTextTab,
                                     m_hooks.clearStatusPicture, m_hooks.showFirstFolder};
        // Brackets the dialog, so that the main window knows when socket events belong to the POP3
        // window.
        if (m_hooks.windowOpen)
            m_hooks.windowOpen(true);
        Boxes::Dialog(frmHeaderList::kName, {{QStringLiteral("Account"), account.strEmail},
                                             {QStringLiteral("strBoxName"), account.strBoxName},
                                             {QStringLiteral("Session"), QVariant::fromValue(live)}});
        if (m_hooks.windowOpen)
            m_hooks.windowOpen(false);
        // Read here because the session is gone after the closing brace.
        diskFull = session.stoppedByFullDisk();
    }
    call(m_hooks.hideProgress);
    call(m_hooks.refillList);
    if (m_hooks.readMarking)
        m_hooks.readMarking(true);
    return !diskFull;
}

// The loop has no upper bound of its own and ends at the first position where AccountAt finds no
// row. With two accounts, positions 1 and 2 are opened and 3 stops it.
void MailReceiveRun::GetAll()
{
    if (m_hooks.readMarking)
        m_hooks.readMarking(false);
    for (int item = 1;; ++item) {
        Pop3Account account;
        // The values read here are not used: the call only tests that the row exists, and
        // OpenAccountMailbox reads them again.
        if (!AccountAt(item, account))
            break;
        if (!OpenAccountMailbox(item))
            break;  // the disk is full: the other accounts would fail the same way
    }
    call(m_hooks.refillList);
    if (m_hooks.readMarking)
        m_hooks.readMarking(true);
}

// The comparison is case-sensitive and the walk doesn't stop at a match, so with equal addresses
// at positions 2 and 4 the result is 4.
qint16 MailReceiveRun::GetAccountNumber(const QString &strEmail) const
{
    try {
        Dao::Database db = Dao::DBEngine::OpenDatabase(m_perivo.GetDatabaseName());
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Accounts"), Dao::dbOpenTable);
        // An empty table is raised as an error so that the handler below reports it. The caller
        // still gets 0, as it does when no address matches.
        if (rs.eof())
            throw Vb::VbError(3021, QStringLiteral("Нет текущей записи."));
        qint16 i = 0, found = 0;
        for (; !rs.eof(); rs.MoveNext()) {
            ++i;
            if (text(rs.value(QStringLiteral("User"))) + u'@' + text(rs.value(QStringLiteral("@after"))) == strEmail)
                found = i;
        }
        rs.Close();
        db.Close();
        return found;
    } catch (const Vb::VbError &e) {
        Boxes::msgError(e.number(), QStringLiteral("MDIForm1.GetAccountNumber"), e.description());
        return 0;
    }
}
