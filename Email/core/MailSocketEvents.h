#pragma once
// The main window's events of its one socket, shared by the SMTP dialogue of the send run and
// the POP3 window. While the POP3 window is open its session reads the socket itself; at every
// other time the bytes go to the mail library's SMTP reply handler, which judges the greeting,
// every command and the reply to QUIT only on complete replies and against the codes the step
// expects. An error or a close by the server ends any wait with ErrRq; an error is shown in the
// POP3 window's status bar when that window is open (its session does it), else in a box.
// Send progress fills the progress bar the owner names (none: nothing happens).

#include <QList>
#include <QMetaObject>
#include <QString>
#include <functional>

class Perivo;
class Winsock;

class MailSocketEvents {
public:
    // Whether the POP3 window is loaded (its session then owns the socket's replies).
    using WindowOpen = std::function<bool()>;
    // The progress bar named by wsckProgressbar: visible, Max = sent + remaining, Min 0,
    // Value = sent.
    using Progress = std::function<void(qint32 sent, qint32 remaining)>;

    // Connects the socket's events to the members below.
    MailSocketEvents(Perivo &perivo, Winsock &Winsock1);
    ~MailSocketEvents();
    MailSocketEvents(const MailSocketEvents &) = delete;
    MailSocketEvents &operator=(const MailSocketEvents &) = delete;

    void setPop3WindowOpen(WindowOpen open) { m_pop3Open = std::move(open); }
    // wsckProgressbar: an empty function stands for nothing.
    void setProgressBar(Progress bar) { m_progress = std::move(bar); }
    bool hasProgressBar() const { return bool(m_progress); }

    void Winsock1_DataArrival(qint32 bytesTotal);
    void Winsock1_Error(int number, const QString &description);
    void Winsock1_SendProgress(qint32 bytesSent, qint32 bytesRemaining);
    void Winsock1_Closed();

    // The text of the last socket error or close ("" when none since the last reset).
    QString lastError() const { return m_lastError; }
    void clearLastError() { m_lastError.clear(); }

private:
    bool pop3Open() const { return m_pop3Open && m_pop3Open(); }

    Perivo &m_perivo;
    Winsock &m_sock;
    WindowOpen m_pop3Open;
    Progress m_progress;
    QString m_lastError;
    QList<QMetaObject::Connection> m_connections;
};
