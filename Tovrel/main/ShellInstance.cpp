/*
 * Lets one copy of the program per user hold a lock file and answer one-line requests from other
 * processes over a local socket. acquire decides which copy is first, and registerService must
 * follow only a successful acquire, since it removes any socket it finds under the service name.
 * Incoming lines go through parseRequest and are answered in onConnection, while ask and send are
 * the client side of the same protocol. A reply is one line, beginning with "ok" on success.
 */
#include "Tovrel/main/ShellInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <cstdio>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

QString runtimeFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

// The peer of a connected local socket runs as this user.
bool sameUser(QLocalSocket *socket)
{
    ucred cred{};
    socklen_t len = sizeof(cred);
    // SO_PEERCRED gives the credentials the kernel recorded for the other end, not something the
    // peer sends. If they can't be read, the peer counts as another user.
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == getuid();
}

} // namespace

ShellInstance::ShellInstance(QObject *parent) : QObject(parent)
{
    log = [](const QString &line) { std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData()); };
}

ShellInstance::Request ShellInstance::parseRequest(const QByteArray &line)
{
    const QString text = QString::fromUtf8(line).trimmed();
    if (text == QLatin1String("quit"))
        return {Request::Quit, {}};
    // Trimming comes first, so "webNavigate" with only blanks after it no longer matches. The 12
    // is the length of the word with its blank: "webNavigate C:\a" gives "C:\a".
    if (text.startsWith(QLatin1String("webNavigate ")))
        return {Request::WebNavigate, text.mid(12)};
    static const QLatin1String questions[] = {QLatin1String("panel "), QLatin1String("rect "), QLatin1String("caption")};
    for (const QLatin1String q : questions)
        if (text.startsWith(q))
            return {Request::Probe, text};
    return {};
}

QString ShellInstance::logText(const QString &text)
{
    // Line breaks and other control or format characters are dropped, so text from a request can't
    // begin a log line of its own: "a", a line break and "b" give "ab".
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            continue;
        default:
            out += c;
        }
    }
    return out;
}

ShellInstance::~ShellInstance()
{
    unregisterService();
}

QString ShellInstance::serviceName()
{
    // In the user's own runtime folder, beside the lock: other users cannot reach it.
    return runtimeFolder() + QStringLiteral("/Tovrel.exe-webNavigate");
}

QString ShellInstance::lockPath()
{
    // The user id keeps the locks of different users apart when runtimeFolder falls back to the
    // temp folder.
    return runtimeFolder() + QStringLiteral("/Tovrel-%1.lock").arg(getuid());
}

bool ShellInstance::acquire()
{
    m_lock = std::make_unique<QLockFile>(lockPath());
    // Zero means a lock never goes stale by age, so a copy that has run for a long time keeps it.
    // One left by a crashed process can still be taken over.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        m_second = false;
        return true;
    }
    m_second = true;
    m_lock.reset();
    return false;
}

bool ShellInstance::registerService()
{
    if (m_server)
        return true;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock says no other copy runs, so a socket left behind is a dead one.
    QLocalServer::removeServer(serviceName());
    // After a failed listen the server is dropped, so a later call starts afresh instead of
    // returning true at the top.
    if (!m_server->listen(serviceName())) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &ShellInstance::onConnection);
    return true;
}

void ShellInstance::unregisterService()
{
    if (!m_server)
        return;
    m_server->close();
    // A close asked for over the service runs inside one of the server's sockets.
    m_server->deleteLater();
    m_server = nullptr;
}

bool ShellInstance::serviceRegistered() const
{
    return m_server && m_server->isListening();
}

void ShellInstance::onConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!sameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // One readyRead can bring several lines or part of one; an unfinished line stays in
            // the buffer until the rest arrives.
            while (socket->canReadLine()) {
                const Request request = parseRequest(socket->readLine());
                if (request.kind == Request::Quit) {
                    socket->write("ok\n");
                    socket->flush();
                    // The signal is queued so that its receivers, which may close the program, run
                    // after the reply has been flushed and this handler has left the socket.
                    QMetaObject::invokeMethod(this, &ShellInstance::quitRequested, Qt::QueuedConnection);
                } else if (request.kind == Request::WebNavigate) {
                    socket->write("ok\n");
                    socket->flush();
                    const QString address = request.address;
                    if (log)
                        log(QStringLiteral("Tovrel: webNavigate ") + logText(address));
                    QMetaObject::invokeMethod(this, [this, address] { emit navigateRequested(address); },
                                              Qt::QueuedConnection);
                } else if (request.kind == Request::Probe && probe) {
                    QString answer = probe(request.address);
                    // A line break inside the answer would end the reply early for a client that
                    // reads one line.
                    answer.replace(u'\n', u' ');
                    socket->write("ok " + answer.toUtf8() + '\n');
                } else {
                    socket->write("unknown\n");
                }
                socket->flush();
            }
            // Over-long lines without an end are not kept.
            if (socket->bytesAvailable() > 65536)
                socket->abort();
        });
    }
}

// The timeout applies to each wait separately, so a call may block for longer than timeoutMs in
// all.
bool ShellInstance::ask(const QString &line, QString &answer, int timeoutMs)
{
    answer.clear();
    QLocalSocket socket;
    socket.connectToServer(serviceName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(line.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    const QByteArray reply = socket.readLine();
    if (!reply.startsWith("ok"))
        return false;
    // The first three bytes are "ok" and a blank, and the closing line break is cut: "ok abc\n"
    // gives "abc". A bare "ok\n" has just three bytes, so nothing is left to cut and the answer is
    // empty.
    answer = QString::fromUtf8(reply.mid(3)).chopped(reply.endsWith('\n') && reply.size() > 3 ? 1 : 0);
    return true;
}

bool ShellInstance::send(const QString &line, int timeoutMs)
{
    QString answer;
    return ask(line, answer, timeoutMs);
}
