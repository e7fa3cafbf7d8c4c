/*
 * Accepts local connections, checks the user id of each peer before listening to its data, and
 * answers its lines in the order they came. A line feed is the only frame, so both directions turn
 * inner ones into spaces. The server object is kept only from a successful listen until close,
 * while ask is a blocking client that needs no event loop.
 */
#include "Platform/Socket/LocalLineServer.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr qint64 kMaxLine = 65536;

// The peer of a connected local socket runs as this user.
bool sameUser(QLocalSocket *socket)
{
    ucred cred{};
    socklen_t len = sizeof(cred);
    // The kernel supplies these credentials, not the peer; if they cannot be had, the peer counts
    // as another user.
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == getuid();
}

QByteArray withoutEnd(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

LocalLineServer::LocalLineServer(Handler handler, QObject *parent) : QObject(parent), m_handler(std::move(handler)) {}

LocalLineServer::~LocalLineServer()
{
    close();
}

QString LocalLineServer::runtimeFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

bool LocalLineServer::listen(const QString &name)
{
    // A second call keeps the running server and ignores the new name.
    if (m_server)
        return m_server->isListening();
    m_server = new QLocalServer(this);
    // The access option must be set before listen, which creates the socket file with it.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name);
    if (!m_server->listen(name)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &LocalLineServer::onConnection);
    return true;
}

void LocalLineServer::close()
{
    if (!m_server)
        return;
    m_server->close();
    // A close asked for over the service runs inside one of the server's sockets.
    m_server->deleteLater();
    // Cleared at once, so isListening turns false and a new listen may start before the old object
    // is deleted.
    m_server = nullptr;
}

bool LocalLineServer::isListening() const
{
    return m_server && m_server->isListening();
}

void LocalLineServer::onConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!sameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                QByteArray answer = m_handler ? m_handler(withoutEnd(socket->readLine())) : QByteArray("unknown");
                // An answer of two lines would be taken by the peer as the answers to two
                // requests.
                answer.replace('\n', ' ');
                socket->write(answer + '\n');
                socket->flush();
            }
            // Complete lines are gone by now, so what is left is one unfinished line; 65536 bytes
            // may still wait, one more drops the peer.
            if (socket->bytesAvailable() > kMaxLine)
                socket->abort();
        });
    }
}

bool LocalLineServer::ask(const QString &name, const QByteArray &line, QByteArray &answer, int timeoutMs)
{
    answer.clear();
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray out = line;
    out.replace('\n', ' ');
    socket.write(out + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The answer may come in pieces, so it waits until a line feed is there.
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    answer = withoutEnd(socket.readLine());
    return true;
}
