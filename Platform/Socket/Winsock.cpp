/*
 * Wraps one QSslSocket at a time and turns its signals into the control's states and events.
 * Connect drops the socket that was there, makes a new one and leaves the rest to the event loop.
 * Received bytes gather in m_received until GetData takes them, and written bytes are counted off
 * m_pendingWrite. Socket errors, certificate errors and the connect timer meet in fail(), which
 * lets one Error through per Connect. Close() and fail() cut the signal connections before they
 * abort, so the old socket reports nothing more.
 */
#include "Platform/Socket/Winsock.h"

#include "Platform/Core/VbError.h"

#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

Winsock::Winsock(QObject *parent) : QObject(parent) {}

Winsock::~Winsock()
{
    Close();
}

void Winsock::makeSocket()
{
    m_socket = new QSslSocket(this);
    m_socket->setPeerVerifyMode(QSslSocket::VerifyPeer);
    // The added authorities are copied into this socket's configuration here, so one added later
    // takes effect with the next Connect.
    if (!m_extraCa.isEmpty()) {
        QSslConfiguration conf = m_socket->sslConfiguration();
        conf.addCaCertificates(m_extraCa);
        m_socket->setSslConfiguration(conf);
    }
    connect(m_socket, &QSslSocket::connected, this, [this] {
        if (m_tlsMode == TlsMode::Implicit)
            return;  // Connected follows the handshake
        m_state = sckConnected;
        emit Connected();
    });
    connect(m_socket, &QSslSocket::encrypted, this, [this] {
        // With Implicit this is the first news of the connection, so Connected goes out before
        // Encrypted. After StartTls the state is already sckConnected, and Encrypted goes out
        // alone.
        if (m_state != sckConnected) {
            m_state = sckConnected;
            emit Connected();
        }
        emit Encrypted();
    });
    connect(m_socket, &QSslSocket::hostFound, this, [this] { m_state = sckConnecting; });
    connect(m_socket, &QSslSocket::readyRead, this, &Winsock::onReadyRead);
    // isEncrypted() picks one of the two write signals, so the same bytes are not counted through
    // both.
    connect(m_socket, &QSslSocket::encryptedBytesWritten, this, [this](qint64 n) {
        if (m_socket && m_socket->isEncrypted())
            onBytesWritten(n);
    });
    connect(m_socket, &QSslSocket::bytesWritten, this, [this](qint64 n) {
        if (m_socket && !m_socket->isEncrypted())
            onBytesWritten(n);
    });
    connect(m_socket, &QSslSocket::errorOccurred, this, &Winsock::onErrorOccurred);
    connect(m_socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
        QStringList texts;
        for (const QSslError &e : errors)
            texts << e.errorString();
        fail(sckSslFailed, texts.join(QStringLiteral("; ")));
    });
    connect(m_socket, &QSslSocket::disconnected, this, &Winsock::onDisconnected);
}

void Winsock::Connect(const QString &remoteHost, int remotePort)
{
    Close();
    m_host = remoteHost;
    m_port = remotePort;
    m_failed = false;
    makeSocket();
    m_state = sckResolvingHost;
    if (m_tlsMode == TlsMode::Implicit)
        m_socket->connectToHostEncrypted(remoteHost, quint16(remotePort));
    else
        m_socket->connectToHost(remoteHost, quint16(remotePort));
    if (m_connectTimeoutMs > 0) {
        // The timer is not cancelled, so it compares sockets: after another Connect, s is null or
        // differs from m_socket, and the old timer does nothing.
        QPointer<QSslSocket> s = m_socket;
        QTimer::singleShot(m_connectTimeoutMs, this, [this, s] {
            if (s && s == m_socket && m_state != sckConnected && m_state != sckClosed
                && m_state != sckError)
                fail(sckTimedout, QStringLiteral("Connection timed out"));
        });
    }
}

void Winsock::SendData(const QByteArray &data)
{
    if (!m_socket || m_state != sckConnected)
        Vb::raise(40006, QStringLiteral("Wrong protocol or connection state for the requested "
                                        "transaction or request"),
                  QStringLiteral("Winsock"));
    m_pendingWrite += data.size();
    m_socket->write(data);
}

QByteArray Winsock::GetData()
{
    QByteArray out;
    out.swap(m_received);
    return out;
}

void Winsock::Close()
{
    if (m_socket) {
        // The connections are dropped first because abort() on an open socket emits disconnected.
        // The object goes through deleteLater because Close may be called from a handler of one of
        // its own signals.
        QSslSocket *s = m_socket;
        m_socket = nullptr;
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
    m_state = sckClosed;
    m_received.clear();
    m_pendingWrite = 0;
    m_sentInBatch = 0;
}

void Winsock::StartTls()
{
    if (!m_socket || m_state != sckConnected)
        Vb::raise(40006, QStringLiteral("Wrong protocol or connection state for the requested "
                                        "transaction or request"),
                  QStringLiteral("Winsock"));
    m_socket->startClientEncryption();
}

bool Winsock::isEncrypted() const
{
    return m_socket && m_socket->isEncrypted();
}

void Winsock::addCaCertificates(const QList<QSslCertificate> &certificates)
{
    m_extraCa += certificates;
}

void Winsock::onReadyRead()
{
    if (!m_socket)
        return;
    const QByteArray chunk = m_socket->readAll();
    if (chunk.isEmpty())
        return;
    m_received += chunk;
    // The total covers everything not yet taken: 5 bytes left over plus 3 new ones announce 8.
    emit DataArrival(qint32(m_received.size()));
}

void Winsock::onBytesWritten(qint64 bytes)
{
    // With 300000 bytes queued and 100000 written, SendProgress carries 100000 and 200000. The
    // batch total starts again from 0 once nothing is left to write.
    m_pendingWrite = qMax<qint64>(0, m_pendingWrite - bytes);
    m_sentInBatch += bytes;
    emit SendProgress(qint32(qMin<qint64>(m_sentInBatch, INT32_MAX)),
                      qint32(qMin<qint64>(m_pendingWrite, INT32_MAX)));
    if (m_pendingWrite == 0) {
        m_sentInBatch = 0;
        emit SendComplete();
    }
}

void Winsock::onErrorOccurred()
{
    if (!m_socket)
        return;
    const auto e = m_socket->error();
    if (e == QAbstractSocket::RemoteHostClosedError)
        return;  // reported through disconnected as Closed
    int number = sckNetworkSubsystemFailed;
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError: number = sckConnectionRefused; break;
    case QAbstractSocket::HostNotFoundError: number = sckHostNotFound; break;
    case QAbstractSocket::SocketTimeoutError: number = sckTimedout; break;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError: number = sckSslFailed; break;
    default: break;
    }
    fail(number, m_socket->errorString());
}

void Winsock::onDisconnected()
{
    if (!m_socket || m_failed)
        return;
    // Bytes that came with the close are still delivered before Closed.
    onReadyRead();
    m_state = sckClosing;
    emit Closed();
}

// m_failed is set before the socket is torn down, so a second cause is dropped. Error is emitted
// last, with the state set and m_socket null, so a handler may call Connect at once. Bytes
// received earlier stay for GetData.
void Winsock::fail(int number, const QString &description)
{
    if (m_failed)
        return;
    m_failed = true;
    m_state = sckError;
    if (m_socket) {
        QSslSocket *s = m_socket;
        s->disconnect(this);
        s->abort();
        s->deleteLater();
        m_socket = nullptr;
    }
    emit Error(number, description);
}
