#pragma once
// The POP3 dialogue of the mail client with one mailbox: connect, log in (STLS first when the
// server offers it, TLS from the start on port 995), count, list a page of letters by their
// headers and sizes, receive the marked letters into Email.mdb and delete the marked ones.
//
// The protocol step and the verdict live in Perivo's m_State and rqStat (one dialogue at a time
// over the main window's one socket). The reply handler Winsock_DataArrival judges a reply only
// on complete lines, against what its step expects; a multi-line reply ends with the lone "."
// line and is dot-unstuffed. A socket error, a dropped connection, a silent server or Close()
// end every wait with ErrRq. A letter is deleted on the server only after it has been stored
// (or when it was not marked for receiving). The password goes to the socket (in UTF-8) and
// nowhere else. A refused command with the dialogue still in step ends the session with QUIT, so
// that the server applies the deletions made so far; pages list no letter deleted in the session.
// Where the server gives ids (UIDL), a letter already received from the account is listed
// unmarked for receiving and never stored again.
//
// What a server sends is bounded: a status line or a line of CAPA and LIST by kMaxLine, a
// single-line reply with what may precede it by kMaxShortReply, CAPA, LIST and UIDL by
// kMaxListReply, a header (TOP n 0) by kMaxHeader, a letter (RETR) by the letter limit. A reply past its bound closes the socket and
// fails its wait with the reason in strReply. Memory follows what has arrived, never what the
// server announces (the STAT count, the sizes of LIST or "+OK n octets").

#include "Email/core/Pop3SeenIds.h"
#include "Perivo/formats/MailRecords.h"
#include "Platform/Socket/LineReader.h"
#include "Platform/Socket/ReplyWait.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
#include <QMetaObject>
#include <QString>
#include <functional>

class Perivo;
class Winsock;

// One letter of the server's list as the window shows it.
struct Pop3Item {
    qint32 n = 0;          // message number on the server
    QString subject;
    QString from;
    QString date;          // the sending time in local time, as text; empty without a Date
    qint32 size = 0;       // from LIST
    bool sizeKnown = false;  // LIST has given the page's sizes
    bool receive = true;   // "Получить"
    bool remove = true;    // "Удалить"
    qint32 storedKey = 0;  // the Letters key once stored
    QByteArray uid;        // the server's id (UIDL); empty when the server gives none
    bool seen = false;     // received from this account before: never stored again
    bool unknownSender = false;  // set by the window when the address book does not know the sender
};

class Pop3Session {
public:
    using StatusPanel = std::function<void(const QString &text, bool error)>;
    // Stores one received letter; returns its key. The default stores it into "Inbox" through
    // Perivo::StoreLetter with strEmail as the account; alsoStore writes the letter's server id
    // in the same transaction. A failure raises.
    using Store = std::function<qint32(mailHeader &mHeader, qint32 size,
                                       const std::function<void(Dao::Database &)> &alsoStore)>;

    Pop3Session(Perivo &perivo, Winsock &Winsock1);
    ~Pop3Session();
    Pop3Session(const Pop3Session &) = delete;
    Pop3Session &operator=(const Pop3Session &) = delete;

    // Set by the opener before Start.
    QString User;
    QString Password;
    QString POPserver;
    int POPport = 110;
    QString strEmail;
    QString strBoxName;

    // Session variables shared with the reply handler.
    qint32 ServerMsgCount = 0;
    qint32 MsgListCount = 10;
    QHash<qint32, qint32> MsgSizes;  // message number -> size, as LIST gave it for the page shown
    QHash<qint32, QByteArray> MsgUids;  // message number -> id as kept (Pop3SeenIds::key), for the page shown
    QString strReply;         // the last complete reply line
    QByteArray strMessage;    // the body of the last multi-line reply, unstuffed, CR LF line ends
    qint64 MarkedSize = 0;
    qint64 ReceivedSize = 0;

    qint32 FirstMsg = 1;
    QList<Pop3Item> items;    // the page shown, item 0 = message FirstMsg

    void setStatusPanel(StatusPanel p) { m_status = std::move(p); }
    void setStore(Store s) { m_store = std::move(s); }
    // Progress of TOP and RETR replies: ReceivedSize of MarkedSize, after every arrival.
    void setProgress(std::function<void(qint64 value, qint64 maximum)> p) { m_progress = std::move(p); }
    // What the window shows as the session goes, each hook may stay empty: the page emptied
    // before it is listed, and each letter as soon as its header is in (index into items).
    struct ListHooks {
        std::function<void()> cleared;
        std::function<void(int index)> listed;
        // Executing the marks: the letter about to be received or deleted is made the selected
        // one; just before a received letter is stored; each letter once it is done with (stored
        // or not), before its deletion.
        std::function<void(int index)> current;
        std::function<void()> beforeStore;
        std::function<void(int index)> processed;
    };
    void setListHooks(ListHooks hooks) { m_list = std::move(hooks); }
    // Whether the dialogue stands (the socket connected and not closed by the session).
    bool connected() const;
    // Milliseconds without a byte from the server before a wait fails; negative: no limit.
    void setReplyTimeout(int ms) { m_replyTimeoutMs = ms; }
    // Whether a plain login is allowed when the server offers no STLS (true: as the mail client).
    void setAllowPlainLogin(bool allow) { m_allowPlain = allow; }

    static constexpr qsizetype kMaxLine = 8 * 1024;                // RFC 1939: 512 with the line end
    static constexpr qint64 kMaxShortReply = 64 * 1024;
    static constexpr qint64 kMaxListReply = 64 * 1024 * 1024;      // LIST of some millions of letters
    static constexpr qint64 kDefaultMaxLetter = 256 * 1024 * 1024;
    static constexpr qint64 kMaxHeader = 1024 * 1024;              // the header of TOP n 0
    // The largest letter (TOP or RETR reply) taken; a larger one fails its command.
    void setMaxLetterSize(qint64 bytes) { m_maxLetter = bytes; }
    qint64 maxLetterSize() const { return m_maxLetter; }

    // Connects, logs in, counts and lists the first page (the highest message numbers).
    // False when connecting or logging in failed; the socket is then closed.
    bool Start();
    // Lists the page that begins at FirstMsg. False when TOP or LIST failed (socket closed).
    bool ReceiveList();
    // Receives the marked letters of the page from the highest number down, stores each one
    // and deletes the marked ones; on the page holding message 1 ends the session with QUIT.
    // False when a RETR failed (the socket is closed and nothing after it is done).
    bool Execute();
    enum PageButton { cmdFirst, cmdPrev, cmdNext, cmdLast };
    // Moves FirstMsg by a paging button and lists that page; false when the page did not change
    // (nothing is sent) or listing failed.
    bool Page(PageButton button);
    // "? x": every letter from an unknown sender is not received and is deleted.
    void MarkUnknownForDeletion();
    // Ends the session: QUIT when connected, otherwise closes the socket.
    void Cancel();
    // The window closes: ends any wait, closes the socket, sends nothing.
    void Close();
    // True once the session ended with QUIT (the window unloads).
    bool finished() const { return m_finished; }
    // The last Execute stopped at a letter that found the disk full (one message said so).
    bool stoppedByFullDisk() const { return m_diskFull; }

    // The socket's events (wired by the constructor).
    void Winsock_DataArrival();
    // The reply handler over bytes already read from the socket.
    void Receive(QByteArrayView data);
    enum class Reply { Single, Multi };
    // What a command does before it is sent: the step whose reply is awaited, the reply's kind,
    // rqStat Wait and nothing collected yet (LIST keeps the sizes of the page at FirstMsg).
    void beginReply(WinsockStates step, Reply kind);
    void Winsock_Error(int number, const QString &description);
    // The path of Email.mht, the raw text of the letter last received.
    static QString MhtPath();
    // The error box of a step of the window that failed: "Ошибка № n в пп <procedure>" and the
    // description on the next line; the caller goes on with its next step.
    static void reportError(const std::exception &e, const char *procedure);
    static void guarded(const char *procedure, const std::function<void()> &step);

private:
    bool command(const QByteArray &line, WinsockStates step, Reply kind);
    void WaitRq();
    void judgeLine(QByteArrayView line);
    void bodyLine(QByteArrayView text);
    void tooLong(const QString &reason);
    qint64 replyLimit() const;
    qint64 letterLimit() const;
    void endAfterFailure();
    // QUIT, then the ids of letters gone from the server are forgotten.
    void quit();
    QString failure(const QString &text) const;
    void status(const QString &text, bool error = false) const { if (m_status) m_status(text, error); }
    bool login();
    void fillSizes();
    void fillIds();

    Perivo &m_perivo;
    Winsock &m_sock;
    StatusPanel m_status;
    Store m_store;
    std::function<void(qint64, qint64)> m_progress;
    ListHooks m_list;
    ReplyWait m_wait;
    Reply m_kind = Reply::Single;
    bool m_inBody = false;      // a multi-line reply's status line was +OK; lines follow
    bool m_tlsWait = false;
    bool m_closed = false;
    bool m_finished = false;
    bool m_diskFull = false;    // the last run stopped because a letter found the disk full
    bool m_allowPlain = true;
    LineReader m_lines{kMaxLine};
    qint64 m_replyBytes = 0;    // bytes of the awaited reply so far
    qint64 m_maxLetter = kDefaultMaxLetter;
    bool m_overLimit = false;   // the last reply failed by its bound (strReply says which)
    bool m_offersStls = false;  // CAPA listed STLS
    bool m_offersUidl = false;  // CAPA listed UIDL
    bool m_tryUidl = true;      // UIDL is asked for (CAPA listed it or told nothing)
    bool m_listIds = false;     // the LIST step collects ids (UIDL), not sizes
    bool m_refused = false;     // the last reply was a "-" status line: the dialogue is in step
    QSet<qint32> m_deleted;     // messages deleted in this session
    QSet<QByteArray> m_deletedUids;  // and their server ids
    Pop3SeenIds m_seen;
    qint64 m_listFirst = 0, m_listLast = -1;  // the page whose LIST sizes are kept
    int m_replyTimeoutMs = 60000;
    qint64 m_lastActivity = 0;
    QList<QMetaObject::Connection> m_connections;
};
