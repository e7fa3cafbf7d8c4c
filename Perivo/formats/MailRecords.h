#pragma once
// The records in which the mail library carries a letter, and the protocol states that its
// SMTP dialogue shares with the mail client's POP3 dialogue.
//
// Texts are Unicode; the bytes of a body or a part (msgBody, fData) stay bytes end to end.

#include <QByteArray>
#include <QList>
#include <QString>

// One part handled as a file: an attachment, an inline picture, an HTML body.
struct AttachFile {
    QString ftype;
    QString fsubtype;
    QString fname;
    QByteArray fData;  // the part's content after its transfer decoding
    QString ContentTransferEncoding;
    QString ContentDisposition;
    QString Content_ID;  // as written, angle brackets included
    QString ContentLocation;
    QString charset;  // the charset its Content-Type names ("" for none); not stored
};

// One message or one MIME part with its header fields and its text.
struct mailHeader {
    QString from;
    QString Sender;
    QString to;
    QString return_path;
    QString received;
    QString reply_to;
    QString cc;
    QString bcc;
    QString message_id;
    QString in_reply_to;
    QString references;
    QString keywords;
    QString subject;
    QString comments;
    QString encrypted;
    QString strDate;  // the Date field in GMT, as DateTime::CovertDateTime writes it; empty when unreadable
    qint32 mSize = 0;
    QString Message;     // the readable text
    QByteArray msgBody;  // the body exactly as received
    QString X_Mailer;
    QString X_Spam;
    QString FileName;
    QString Content_Type;
    QString Content_subtype;
    QString Content_Transfer_Encoding;
    QString Content_Disposition;
    QString msgCodePage;
    QString Content_ID;
    QString ContentLocation;
    QString boundary;
    // Parts handled as files; element i of the system's 1-based array is attFiles[i - 1].
    QList<AttachFile> attFiles;
};

// The step of the dialogue whose reply is awaited.
enum WinsockStates {
    MAIL_CONNECT = 0,
    MAIL_USER = 1,
    MAIL_PASS = 2,
    POP3_STAT = 3,
    POP3_RETR = 4,
    POP3_DELE = 5,
    POP3_TOP = 6,
    POP3_MAIL = 7,
    POP3_LIST = 8,
    POP3_GetSize = 9,
    SMTP_HELO = 10,
    SMTP_FROM = 11,
    SMTP_RCPTTO = 12,
    SMTP_DATA = 13,
    SMTP_DOT = 14,
    SMTP_AUTH = 15,
    MAIL_QUIT = 16,
};

// The verdict on the awaited reply.
enum RequestStat { Wait = 0, OK = 1, ErrRq = 2 };
