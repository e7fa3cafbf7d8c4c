/*
 * Sends the Outbox letters of one account, or of all accounts in turn, over a single shared
 * socket. SendAccountLetters picks the rows whose From belongs to the account, has BuildHeader
 * assemble each letter from its database rows, and passes it to the SMTP object, which gets a
 * callback that moves the letter to "Sent". Counts and results describe one account's run until
 * SendAll replaces the results with the collected list. m_running keeps a second run from starting
 * during the first, and Stop leaves its mark in m_stopped, which the failing letter's error text
 * is chosen by.
 */
#include "Email/core/MailSendRun.h"

#include "Perivo/Perivo.h"
#include "Perivo/formats/DateTime.h"
#include "Perivo/formats/MailCodePage.h"
#include "Perivo/formats/PerivoSmtp.h"
#include "Perivo/formats/cPassw.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Socket/Winsock.h"

namespace {

QString text(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// The account row at a 1-based position of the table order.
struct Account {
    QString user, domain, smtp, boxName, password;
    int port = 25;
    bool auth = false;
    QString address() const { return user + u'@' + domain; }
};

// Uses the database the caller has open. On false the account keeps its defaults, so its address
// is just "@" and must not be used for matching.
bool readAccount(Dao::Database &db, int item, Account &a)
{
    if (item < 1)
        return false;
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Accounts"), Dao::dbOpenTable);
    for (int i = 1; i < item && !rs.eof(); ++i)
        rs.MoveNext();
    if (rs.eof()) {
        rs.Close();
        return false;
    }
    a.user = text(rs.value(QStringLiteral("User")));
    a.domain = text(rs.value(QStringLiteral("@after")));
    a.smtp = text(rs.value(QStringLiteral("SMTP")));
    a.boxName = text(rs.value(QStringLiteral("boxName")));
    a.port = rs.value(QStringLiteral("SMTPport")).toInt();
    a.auth = rs.value(QStringLiteral("SMTPauth")).toBool();
    a.password = cPassw::DecodePassword(text(rs.value(QStringLiteral("Password"))),
                                        rs.value(QStringLiteral("Method")).toInt());
    rs.Close();
    return true;
}

// A search within the text, so a disposition followed by parameters, such as "Attachment;
// filename=x", counts too.
bool isAttachment(const AttachFile &part)
{
    return part.ContentDisposition.contains(u"attachment", Qt::CaseInsensitive);
}

// The letter's HTML body: a part named as an HTML page (an unnamed one as "message." + its
// subtype) that is not an attached file.
bool isHtmlBody(const AttachFile &part)
{
    // An unnamed part of subtype "html" becomes "message.html" and qualifies. "page.htm" does not,
    // since the extension must be exactly "html" apart from case.
    const QString name = part.fname.isEmpty() ? QStringLiteral("message.") + part.fsubtype : part.fname;
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && name.mid(dot + 1).compare(u"html", Qt::CaseInsensitive) == 0 && !isAttachment(part);
}

}  // namespace

MailSendRun::MailSendRun(Perivo &perivo, Winsock &Winsock1) : m_perivo(perivo), m_sock(Winsock1) {}

// Matches a bare address or one in angle brackets, with case significant. The brackets keep an
// address that is merely the tail of a longer one from matching.
bool MailSendRun::BelongsToAccount(const QString &from, const QString &address)
{
    return from == address || from.contains(u'<' + address + u'>');
}

// The unsent part appears only when there is something to report, so 3 and 0 give just the first
// sentence.
QString MailSendRun::SummaryText(qint32 sent, qint32 unsent)
{
    QString s = QStringLiteral("Отправлено писем: ") + QString::number(sent);
    if (unsent != 0)
        s += QStringLiteral(".  Не отправлено писем: ") + QString::number(unsent);
    return s;
}

int MailSendRun::AccountCount(Perivo &perivo)
{
    Dao::Database db = Dao::DBEngine::OpenDatabase(perivo.GetDatabaseName());
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Accounts"), Dao::dbOpenTable);
    int n = 0;
    for (; !rs.eof(); rs.MoveNext())
        ++n;
    rs.Close();
    db.Close();
    return n;
}

// Newest first, with the higher key first among equal dates. The send loop walks the list from its
// end, so the oldest letter goes out first.
QList<OutboxRow> MailSendRun::OutboxLetters(Dao::Database &db)
{
    QList<OutboxRow> rows;
    Dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT [key], [From] FROM Letters WHERE MailFolder='Outbox' ORDER BY DateWrote DESC, [key] DESC"),
        Dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.MoveNext())
        rows.append({rs.value(QStringLiteral("key")).toInt(), text(rs.value(QStringLiteral("From")))});
    rs.Close();
    return rows;
}

// The parts decide the content type: none gives text/plain, a single HTML body gives text/html,
// anything else multipart. A key without a row returns an empty header.
mailHeader MailSendRun::BuildHeader(Perivo &perivo, Dao::Database &db, qint32 key)
{
    mailHeader h;
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Letters WHERE [key]=") + QString::number(key),
                                         Dao::dbOpenSnapshot);
    if (rs.eof()) {
        rs.Close();
        return h;
    }
    h.Message = text(rs.value(QStringLiteral("Message")));
    h.subject = text(rs.value(QStringLiteral("Subject"))).trimmed();
    h.from = text(rs.value(QStringLiteral("From")));
    h.to = text(rs.value(QStringLiteral("To")));
    rs.Close();

    // The letter view lists the parts in the reverse order of their rows.
    QList<AttachFile> parts;
    bool attachment = false;
    Dao::Recordset files = db.OpenRecordset(perivo.GetAttachRecordSource(key), Dao::dbOpenSnapshot);
    for (; !files.eof(); files.MoveNext()) {
        AttachFile a;
        a.fname = text(files.value(QStringLiteral("filename")));
        a.fData = files.value(QStringLiteral("Data")).toByteArray();
        a.ftype = text(files.value(QStringLiteral("type")));
        a.fsubtype = text(files.value(QStringLiteral("subtype")));
        a.Content_ID = text(files.value(QStringLiteral("Content-ID")));
        a.ContentDisposition = text(files.value(QStringLiteral("Content-Disposition")));
        attachment = attachment || isAttachment(a);
        // Prepending does the reversal: rows 1, 2, 3 end up as 3, 2, 1.
        parts.prepend(a);
    }
    files.Close();

    // Searched only once the list is complete, as the iterator points into parts and a later
    // insertion would invalidate it.
    const auto html = std::find_if(parts.cbegin(), parts.cend(), isHtmlBody);
    if (parts.isEmpty()) {
        h.Content_Type = QStringLiteral("text");
        h.Content_subtype = QStringLiteral("plain");
    } else if (parts.size() == 1 && html != parts.cend()) {
        h.Content_Type = QStringLiteral("text");
        h.Content_subtype = QStringLiteral("html");
        h.Message = MailCodePage::fromAnsi(html->fData);  // its bytes, one character each
    } else {
        h.Content_Type = QStringLiteral("multipart");
        // Two parts without an attachment, say a page and its picture, give "related". One
        // attached file among them, or a single part that is no HTML body, gives "mixed".
        h.Content_subtype = parts.size() >= 2 && !attachment ? QStringLiteral("related") : QStringLiteral("mixed");
        h.attFiles = parts;
    }
    return h;
}

// Outcomes are left in results, SentCount and UnsentCount, which are reset on entry. A letter the
// server has taken is marked as sent before the next one is tried, so a later failure doesn't put
// it back in the Outbox.
void MailSendRun::SendAccountLetters(int item)
{
    // One dialogue at a time on the one socket; the running one keeps its counts.
    if (m_running)
        return;
    results.clear();
    SentCount = 0;
    UnsentCount = 0;
    m_running = true;
    m_stopped = false;
    // Clears m_running on every way out, early returns and exceptions included. Without it one
    // failed run would block all later ones.
    struct Running {
        bool &flag;
        ~Running() { flag = false; }
    } running{m_running};

    picture({});
    refill();
    Dao::Database db = Dao::DBEngine::OpenDatabase(m_perivo.GetDatabaseName());
    Account account;
    const bool haveAccount = readAccount(db, item, account);
    // The hook, when set, supplies the rows in place of the query. They must have the same order,
    // newest first, because the loop below runs backwards.
    const QList<OutboxRow> rows = m_hooks.outboxRows ? m_hooks.outboxRows() : OutboxLetters(db);
    if (rows.isEmpty()) {
        progress(false);
        refill();
        picture(QStringLiteral("Exclamation"));
        status(QStringLiteral("Нет писем в ящике ") + account.boxName + QStringLiteral(", готовых к отправке"));
        db.Close();
        return;
    }
    PerivoSmtp &smtp = m_perivo.smtp();
    smtp.setReplyTimeout(m_replyTimeoutMs);
    const PerivoSmtp::StatusPanel panel = [this](const QString &t) { status(t); };
    const QString address = account.address();
    // One dialogue per run, opened at the account's first letter: a letter that fails (or Stop)
    // leaves the socket closed, and the account's later letters fail at their first command.
    bool connected = false;
    // Without an account row the loop is skipped, and the run ends with the summary for 0 letters.
    for (qsizetype i = rows.size() - 1; i >= 0 && haveAccount; --i) {
        const OutboxRow &row = rows[i];
        if (!BelongsToAccount(row.from, address))
            continue;
        if (m_hooks.showLetter)
            m_hooks.showLetter(row.key);
        mailHeader h = BuildHeader(m_perivo, db, row.key);
        LetterResult result{row.key, h.subject, h.to, false, {}};
        if (!connected) {
            progress(true);
            // The name given in the greeting falls back to the account's user name when none was
            // set.
            const QString hello = m_hello.isEmpty() ? account.user : m_hello;
            connected = smtp.SMTPConnect(account.smtp, account.port, m_sock, panel, account.auth, account.user,
                                         account.password, hello);
            // This can only happen at the account's first letter, as connected stays true
            // afterwards. Both counts are then still 0 and results is empty.
            if (!connected) {
                picture(QStringLiteral("No"));
                status(QStringLiteral("Не удалось подключиться к серверу ") + account.smtp);
                progress(false);
                db.Close();
                return;
            }
        }
        // Marked sent in one transaction at once when the server has taken it.
        const auto markSent = [&] {
            Dao::Transaction tx(db);
            Dao::Recordset rs = db.OpenRecordset(
                QStringLiteral("SELECT * FROM Letters WHERE [key]=") + QString::number(row.key), Dao::dbOpenDynaset);
            if (!rs.eof()) {
                // DAO accepts field changes only between Edit and Update.
                rs.Edit();
                rs.setValue(QStringLiteral("MailFolder"), QStringLiteral("Sent"));
                rs.setValue(QStringLiteral("DateWrote"), DateTime::NowGMT());
                rs.Update();
            }
            rs.Close();
            tx.commit();
        };
        if (smtp.SendLetter(h, m_sock, panel, markSent)) {
            ++SentCount;
            result.sent = true;
        } else {
            ++UnsentCount;
            // The user's stop outranks whatever error the broken dialogue left behind. Otherwise
            // the SMTP object's own error is taken, and the server's last reply if that is empty.
            result.error = m_stopped ? QStringLiteral("Отправка остановлена пользователем")
                                     : (smtp.lastError().isEmpty() ? smtp.lastReply() : smtp.lastError());
        }
        results << result;
    }
    // QUIT only on the dialogue still standing.
    if (connected && m_sock.State() == Winsock::sckConnected)
        smtp.SMTPDisconnect(m_sock, panel, account.smtp);
    progress(false);
    refill();
    picture(UnsentCount != 0 ? QStringLiteral("No") : QStringLiteral("OK"));
    status(SummaryText(SentCount, UnsentCount));
    db.Close();
}

// Each account's run resets the counts and results, so they are added up here after every call: 2
// sent and 1 unsent, then 3 sent, gives 5 and 1. The final status replaces the last account's
// summary. Returning early during a run keeps that run's figures from being counted again.
void MailSendRun::SendAll()
{
    if (m_running)
        return;
    qint32 sent = 0, unsent = 0;
    QList<LetterResult> all;
    const int n = AccountCount(m_perivo);
    for (int item = 1; item <= n; ++item) {
        SendAccountLetters(item);
        sent += SentCount;
        unsent += UnsentCount;
        all << results;
    }
    // Afterwards results covers all accounts, while SentCount and UnsentCount still hold those of
    // the last one.
    results = all;
    picture(unsent != 0 ? QStringLiteral("No") : QStringLiteral("OK"));
    status(SummaryText(sent, unsent));
}

// Does nothing on a closed socket, so the status and picture of a finished run stay as they are.
void MailSendRun::Stop()
{
    if (m_sock.State() == Winsock::sckClosed)
        return;
    // Set before the wait is aborted and the socket closed, so that a letter failing through
    // either already finds the flag and reports the stop.
    m_stopped = true;
    m_perivo.smtp().abortWait();
    m_sock.Close();
    Vb::DoEvents();
    status(QStringLiteral("Отправка остановлена пользователем"));
    picture(QStringLiteral("Stop"));
}
