/*
 * Lets a second start of the program pass its command line to the one already running, over a
 * local socket. The sender calls handOver, which writes one "mailto " line and waits for an "ok"
 * line. The receiver calls listen once, and onConnection then answers each line and emits
 * commandLineReceived. Both sides meet at the path from serviceName, and the request format is
 * shared through kMailto, so a change to either must suit both.
 */
#include "Mail/Email/EmailInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

const QByteArray kMailto = "mailto ";
// Longer lines are not links a desktop hands over.
constexpr qint64 kMaxLine = 65536;

// Asks the kernel for the user id of the process at the other end; a failed query counts as a
// different user.
bool sameUser(QLocalSocket *socket)
{
    ucred cred{};
    socklen_t len = sizeof(cred);
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == getuid();
}

} // namespace

EmailInstance::EmailInstance(QObject *parent) : QObject(parent) {}

EmailInstance::~EmailInstance()
{
    if (m_server)
        m_server->close();
}

QString EmailInstance::serviceName()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime folder, the user id keeps users apart in the shared temp folder: id 1000
    // gets Email-1000/Email-mailto there.
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/Email-%1").arg(getuid());
    return dir + QStringLiteral("/Email-mailto");
}

// Strips the line ending and the prefix, so "mailto abc\n" gives "abc". commandLine is emptied
// first and stays empty when the prefix is missing; a bare prefix is accepted with an empty
// command line.
bool EmailInstance::parseRequest(const QByteArray &line, QString &commandLine)
{
    QByteArray l = line;
    while (l.endsWith('\n') || l.endsWith('\r'))
        l.chop(1);
    commandLine.clear();
    if (!l.startsWith(kMailto))
        return false;
    commandLine = QString::fromUtf8(l.mid(kMailto.size()));
    return true;
}

// Returns true only after the other side confirms. timeoutMs limits each wait separately, so the
// whole call can take longer than that.
bool EmailInstance::handOver(const QString &commandLine, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serviceName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QString line = commandLine;
    // A line break inside the text would end the request early, since the receiver reads line by
    // line.
    line.replace(u'\n', u' ').replace(u'\r', u' ');
    socket.write(kMailto + line.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    return socket.readLine().startsWith("ok");
}

bool EmailInstance::listen()
{
    if (m_server)
        return m_server->isListening();
    // A socket that answers belongs to a running Email; one that does not was left behind.
    {
        // This probe must come before removeServer below, which would otherwise take the socket
        // path away from a running instance.
        QLocalSocket probe;
        probe.connectToServer(serviceName());
        if (probe.waitForConnected(500))
            return false;
    }
    QDir().mkpath(QFileInfo(serviceName()).absolutePath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(serviceName());
    if (!m_server->listen(serviceName())) {
        // Resetting the pointer lets a later call try again, as the check at the top returns early
        // once m_server is set.
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &EmailInstance::onConnection);
    return true;
}

bool EmailInstance::listening() const
{
    return m_server && m_server->isListening();
}

void EmailInstance::onConnection()
{
    // One signal may stand for several waiting connections, so the queue is drained.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!sameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // One readyRead can bring several lines or part of one; an unfinished line stays
            // buffered until the rest arrives.
            while (socket->canReadLine()) {
                QString line;
                if (!parseRequest(socket->readLine(), line)) {
                    socket->write("unknown\n");
                    socket->flush();
                    continue;
                }
                socket->write("ok\n");
                socket->flush();
                // The composer opens after the answer has gone, outside the socket's handler.
                QMetaObject::invokeMethod(this, [this, line] { emit commandLineReceived(line); }, Qt::QueuedConnection);
            }
            // What is left here has no line end yet, so a peer that keeps sending without one is
            // cut off past the limit.
            if (socket->bytesAvailable() > kMaxLine)
                socket->abort();
        });
    }
}
