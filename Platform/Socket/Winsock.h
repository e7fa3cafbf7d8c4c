#pragma once
// The TCP client socket of the mail dialogues, shaped like the Winsock control: Connect,
// SendData, GetData, Close, State, and the events DataArrival, Error, SendProgress and
// SendComplete, all delivered on the thread that owns the object (the window thread).
//
// Encryption: TlsMode::Implicit starts TLS as soon as the connection stands (SMTP on 465);
// StartTls() upgrades an open plain connection (after the server's answer to STARTTLS). The
// server's certificate is checked against the system's authorities (plus any added with
// addCaCertificates) and its host name; a failed check ends the connection with an Error.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>

class QSslSocket;

class Winsock : public QObject {
    Q_OBJECT
public:
    // The control's StateConstants.
    enum StateConstants {
        sckClosed = 0,
        sckOpen = 1,
        sckListening = 2,
        sckConnectionPending = 3,
        sckResolvingHost = 4,
        sckHostResolved = 5,
        sckConnecting = 6,
        sckConnected = 7,
        sckClosing = 8,
        sckError = 9,
    };
    enum class TlsMode { None, Implicit };

    // The control's error numbers that Error carries.
    enum ErrorConstants {
        sckConnectionRefused = 10061,
        sckHostNotFound = 11001,
        sckTimedout = 10060,
        sckConnectionReset = 10054,
        sckNetworkSubsystemFailed = 10050,
        sckSslFailed = 10100,  // TLS handshake or certificate check failed
        sckNotConnected = 10057,
    };

    explicit Winsock(QObject *parent = nullptr);
    ~Winsock() override;

    // Opens the connection; events report the outcome (State becomes sckConnected, or Error).
    void Connect(const QString &remoteHost, int remotePort);
    // Queues bytes for sending; raises error 40006 (wrong state) when not connected.
    void SendData(const QByteArray &data);
    // Takes every byte received so far (the control's GetData with no length).
    QByteArray GetData();
    // Bytes waiting to be taken by GetData.
    qint64 BytesReceived() const { return m_received.size(); }
    // Closes at once; pending received bytes are dropped. No event follows.
    void Close();
    StateConstants State() const { return m_state; }
    QString RemoteHost() const { return m_host; }
    int RemotePort() const { return m_port; }

    void setTlsMode(TlsMode mode) { m_tlsMode = mode; }
    TlsMode tlsMode() const { return m_tlsMode; }
    // Starts TLS on the open connection; Encrypted or Error follows.
    void StartTls();
    bool isEncrypted() const;
    // Authorities trusted besides the system's (a test authority, a company's own).
    void addCaCertificates(const QList<QSslCertificate> &certificates);
    // Milliseconds a connection attempt may take before Error(sckTimedout); 0 = no limit.
    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }

signals:
    void Connected();
    void DataArrival(qint32 bytesTotal);
    void Error(int number, const QString &description);
    void SendProgress(qint32 bytesSent, qint32 bytesRemaining);
    void SendComplete();
    // The peer closed the connection (the control's Close event).
    void Closed();
    // TLS is in force (after Connect with Implicit, or after StartTls).
    void Encrypted();

private:
    void makeSocket();
    void onReadyRead();
    void onBytesWritten(qint64 bytes);
    void onErrorOccurred();
    void onDisconnected();
    void fail(int number, const QString &description);

    QSslSocket *m_socket = nullptr;
    StateConstants m_state = sckClosed;
    TlsMode m_tlsMode = TlsMode::None;
    QString m_host;
    int m_port = 0;
    QByteArray m_received;
    qint64 m_pendingWrite = 0;
    qint64 m_sentInBatch = 0;
    QList<QSslCertificate> m_extraCa;
    int m_connectTimeoutMs = 30000;
    bool m_failed = false;
};
