#pragma once
// Sending the letters that wait in the Outbox, account by account, over the main window's one
// socket. A run takes the account at a position of the Accounts table (table order, 1-based),
// walks the Outbox list from its last row to its first (oldest first), and sends every letter
// whose From is the account address or holds it in angle brackets (letter case counts), in one
// SMTP dialogue opened at the first such letter. A sent letter moves to "Sent" with the time of
// sending; a letter that fails stays in the Outbox, is counted and reported, and the run goes on
// with the next one on the same dialogue: a run never connects twice, so after a failure that
// closed the socket (or Stop) the account's later letters fail at their first command. Every wait
// ends on a reply, a socket error, Stop or a silence time-out. The password goes to the socket
// only.

#include "Perivo/formats/MailRecords.h"

#include <QList>
#include <QString>
#include <functional>

class Perivo;
class Winsock;
namespace Dao { class Database; }

// One row of the Outbox list: the letter's key and its From column.
struct OutboxRow {
    qint32 key = 0;
    QString from;
};

class MailSendRun {
public:
    // What the main window lends a run. Every member may stay empty.
    struct Hooks {
        // Panel 1 of the status bar: its text, and its picture by key of ImageList2 ("OK",
        // "No", "Exclamation", "Stop"; "" clears it).
        std::function<void(const QString &text)> statusText;
        std::function<void(const QString &key)> statusPicture;
        // Progressbar1: shown while a dialogue runs (wsckProgressbar), hidden at the end.
        std::function<void(bool visible)> progressVisible;
        // The Outbox list as the project filter lets it through, row 1 first (newest first),
        // after the folder tree selected "Исходящие". Empty: every letter of the Outbox by
        // DateWrote, newest first.
        std::function<QList<OutboxRow>()> outboxRows;
        // The tree's node-click action on the selected node (the list is refilled).
        std::function<void()> refillList;
        // The letter list's item click on the letter being sent (the view shows it).
        std::function<void(qint32 key)> showLetter;
    };

    // What became of one letter of the last run.
    struct LetterResult {
        qint32 key = 0;
        QString subject;
        QString to;
        bool sent = false;
        QString error;  // the server's reply or the socket's reason when not sent
    };

    MailSendRun(Perivo &perivo, Winsock &Winsock1);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // Milliseconds without a byte from the server before a wait fails (default 60 s).
    void setReplyTimeout(int ms) { m_replyTimeoutMs = ms; }
    // The greeting name; empty: the account's User, as the mail client sends it.
    void setHelloName(const QString &name) { m_hello = name; }

    // Sends the waiting letters of the account at position item (1-based, table order).
    void SendAccountLetters(int item);
    // The toolbar's "Send": every account in turn, then the summed result in the status panel.
    void SendAll();
    // The toolbar's "Stop": ends the wait in progress and closes the socket; the letter in
    // progress and the account's later ones fail.
    void Stop();

    qint32 SentCount = 0;
    qint32 UnsentCount = 0;
    // The letters of the last SendAccountLetters (of every account for SendAll), in sending order.
    QList<LetterResult> results;
    bool running() const { return m_running; }

    // Whether a letter's From belongs to the account address.
    static bool BelongsToAccount(const QString &from, const QString &address);
    // The outgoing record of a stored letter: text, subject, sender, recipients and its parts
    // (in the order the letter view lists them) with the content type they call for. A part
    // named as an HTML page is the letter's HTML body unless it is marked as an attachment.
    static mailHeader BuildHeader(Perivo &perivo, Dao::Database &db, qint32 key);
    // Every letter of the Outbox, newest first (the list without a filter).
    static QList<OutboxRow> OutboxLetters(Dao::Database &db);
    // The number of rows of the Accounts table.
    static int AccountCount(Perivo &perivo);
    // The status text of a finished run.
    static QString SummaryText(qint32 sent, qint32 unsent);

private:
    void status(const QString &text) const { if (m_hooks.statusText) m_hooks.statusText(text); }
    void picture(const QString &key) const { if (m_hooks.statusPicture) m_hooks.statusPicture(key); }
    void progress(bool visible) const { if (m_hooks.progressVisible) m_hooks.progressVisible(visible); }
    void refill() const { if (m_hooks.refillList) m_hooks.refillList(); }

    Perivo &m_perivo;
    Winsock &m_sock;
    Hooks m_hooks;
    int m_replyTimeoutMs = 60000;
    QString m_hello;
    bool m_running = false;
    bool m_stopped = false;
};
