/*
 * Passes a command line from one process to another over a local socket and re-emits it there as a
 * signal. handOver builds the request that parseRequest takes apart on the listening side, so both
 * rest on kMailto and on the answer "ok".
 */
#include "Email/EmailInstance.h"

#include "Platform/Socket/LocalLineServer.h"

#include <QLocalSocket>

namespace {

const QByteArray kMailto = "mailto ";

} // namespace

EmailInstance::EmailInstance(QObject *parent) : QObject(parent) {}

EmailInstance::~EmailInstance() = default;

QString EmailInstance::serviceName()
{
    return LocalLineServer::runtimeFolder() + QStringLiteral("/Email-mailto");
}

bool EmailInstance::parseRequest(const QByteArray &line, QString &commandLine)
{
    QByteArray l = line;
    while (l.endsWith('\n') || l.endsWith('\r'))
        l.chop(1);
    commandLine.clear();
    // The prefix is matched with its blank and in lower case: "mailto " gives an empty command
    // line and true, "mailto" alone gives false.
    if (!l.startsWith(kMailto))
        return false;
    commandLine = QString::fromUtf8(l.mid(kMailto.size()));
    return true;
}

bool EmailInstance::handOver(const QString &commandLine, int timeoutMs)
{
    QByteArray answer;
    return LocalLineServer::ask(serviceName(), kMailto + commandLine.toUtf8(), answer, timeoutMs) && answer == "ok";
}

bool EmailInstance::listen()
{
    // A repeated call must stop here, or the probe below would reach this object's own socket and
    // report another Email.
    if (m_server)
        return m_server->isListening();
    // A socket that answers belongs to a running Email; one that does not was left behind.
    {
        QLocalSocket probe;
        probe.connectToServer(serviceName());
        if (probe.waitForConnected(500))
            return false;
    }
    m_server = new LocalLineServer(
        [this](const QByteArray &line) {
            QString commandLine;
            if (!parseRequest(line, commandLine))
                return QByteArray("unknown");
            // The composer opens after the answer has gone, outside the socket's handler.
            QMetaObject::invokeMethod(this, [this, commandLine] { emit commandLineReceived(commandLine); },
                                      Qt::QueuedConnection);
            return QByteArray("ok");
        },
        this);
    // Clearing the pointer lets a later listen() start afresh and keeps listening() false.
    if (!m_server->listen(serviceName())) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    return true;
}

bool EmailInstance::listening() const
{
    return m_server && m_server->isListening();
}
