#pragma once
// The SMTP client of the mail library: one command at a time over the caller's Winsock, each
// reply awaited while the event loop runs. A reply is judged when its last line is complete,
// against the codes its step expects. STARTTLS is used whenever the server offers it, and TLS
// from the start on port 465; the server's certificate is checked against the system's
// authorities. The letter goes with CR LF line ends, dot-stuffed, with Date, Message-ID and
// MIME-Version; 8-bit text with BODY=8BITMIME where the server offers it, else in
// quoted-printable. A silent server, a dropped connection or a refused TLS ends every wait with
// an error. No password is written anywhere but to the socket.
//
// What the server sends is bounded: a reply line by kMaxLine, a reply of many lines by
// kMaxReply; a longer one is refused like a bad reply (the socket is closed), so an endless
// greeting or a line that never ends cannot fill the memory.
//
// m_State and rqStat are shared with the mail client's POP3 dialogue (one dialogue at a time).

#include "Perivo/formats/MailRecords.h"
#include "Platform/Socket/LineReader.h"
#include "Platform/Socket/ReplyWait.h"

#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <functional>

class Winsock;

class PerivoSmtp {
public:
    // Progress texts for the caller's status panel.
    using StatusPanel = std::function<void(const QString &)>;

    PerivoSmtp();
    ~PerivoSmtp();
    PerivoSmtp(const PerivoSmtp &) = delete;
    PerivoSmtp &operator=(const PerivoSmtp &) = delete;

    WinsockStates m_State = MAIL_CONNECT;
    RequestStat rqStat = OK;

    // Hands the socket's DataArrival to Winsock_DataArrival, its Encrypted to Winsock_Encrypted,
    // and ends the wait on its Error and Closed events. A window that routes the socket's events
    // itself (the mail client) forwards them to the same members and calls abortWait instead.
    void wire(Winsock &Winsock1);
    void unwire();

    bool SMTPConnect(const QString &SMTPserver, int SMTPport, Winsock &Winsock1,
                     const StatusPanel &Panel1 = {}, bool isAuth = false, const QString &User = {},
                     const QString &Password = {}, QString strHello = {});
    // accepted runs as soon as the server's answer to the letter's end has been read as taken,
    // before anything else (the letter marked sent in the same step, so that a kill between the
    // two resends as few letters as may be).
    bool SendLetter(mailHeader &mHeader, Winsock &Winsock1, const StatusPanel &Panel1 = {},
                    const std::function<void()> &accepted = {});
    // False when QUIT failed, else True (also for a closed socket, where it does nothing).
    bool SMTPDisconnect(Winsock &Winsock1, const StatusPanel &Panel1 = {}, const QString &SMTPserver = {});
    bool SendOneLetter(mailHeader &mHeader, const QString &SMTPserver, int SMTPport, Winsock &Winsock1,
                       const StatusPanel &Panel1 = {}, bool isAuth = false, const QString &User = {},
                       const QString &Password = {});
    // Yields to the event loop while rqStat is Wait; a silent server (no bytes either way for
    // replyTimeout) ends it with ErrRq.
    void WaitRq();
    void Winsock_DataArrival(qint32 bytesTotal, Winsock &Winsock1);
    // The reply handler over bytes already read from Winsock1.
    void Receive(QByteArrayView data, Winsock &Winsock1);
    // What a command does before it is sent: nothing collected yet, rqStat Wait. A reply
    // beginning 250, 220, 354, 334 or 235 satisfies any step, and 251 a recipient.
    void expectReply();
    static constexpr qsizetype kMaxLine = 8 * 1024;   // RFC 5321: 512 with the line end
    static constexpr qint64 kMaxReply = 64 * 1024;    // all lines of one reply
    // The socket's Encrypted event: ends the wait of STARTTLS.
    void Winsock_Encrypted() { if (m_tlsWait && rqStat == Wait) rqStat = OK; }
    // The owner's verdict on a socket error, a close, a stop or its own closing.
    void abortWait() { if (rqStat == Wait) rqStat = ErrRq; }

    void setReplyTimeout(int ms) { m_replyTimeoutMs = ms; }
    void setDefaultHelloName(const QString &name) { m_defaultHello = name; }
    QString defaultHelloName() const;
    // The last complete reply (all its lines joined by CR LF) and the last failure text.
    QString lastReply() const { return m_lastReply; }
    QString lastError() const { return m_lastError; }
    // The whole text sent after DATA for the last letter (headers and body, before stuffing).
    QByteArray lastMessage() const { return m_lastMessage; }

    // The letter's header lines and MIME text, CR LF line ends, as sent after DATA (unstuffed);
    // without eightBit the letter's text goes in quoted-printable when it holds 8-bit bytes.
    static QByteArray BuildMessage(mailHeader &mHeader, const QString &helloDomain = {}, bool eightBit = true);
    // Whether the server's EHLO reply offered 8BITMIME.
    bool offers8BitMime() const { return m_8bitMime; }
    // Lone CR or LF made CR LF, lines beginning with "." given one more, and the end line.
    static QByteArray DotStuff(QByteArrayView message);

private:
    bool command(Winsock &s, const QByteArray &line);
    bool waitFor();
    void status(const StatusPanel &p, const QString &text) const { if (p) p(text); }
    void refuse(Winsock &s, const QString &reply);
    void tooLong(Winsock &s, const QString &reason);
    void clearReply();
    bool inDialogue() const { return m_inDialogue; }

    ReplyWait m_wait;
    LineReader m_lines{kMaxLine};
    QStringList m_replyLines;
    qint64 m_replyBytes = 0;
    QString m_lastReply;
    QString m_lastError;
    QByteArray m_lastMessage;
    QString m_defaultHello;
    int m_replyTimeoutMs = 60000;
    qint64 m_lastActivity = 0;
    bool m_inDialogue = false;
    bool m_tlsWait = false;
    bool m_8bitMime = false;
    Winsock *m_wired = nullptr;
    QList<QMetaObject::Connection> m_connections;
};
