/*
 * Keeps the program to one running copy per user and lets a later copy pass text lines to the
 * first. acquire() takes the lock, and registerService() counts on that lock being held when it
 * opens the socket in the same folder. Each line that arrives goes through answer(), which sorts
 * it with parseRequest() and hands navigation and quitting on as queued signals. The static ask()
 * and send() are the calling side and need no instance.
 */
#include "Tovrel/services/ShellInstance.h"

#include "Platform/Socket/LocalLineServer.h"

#include <QLockFile>

#include <cstdio>

#include <unistd.h>

namespace {

QString runtimeFolder()
{
    return LocalLineServer::runtimeFolder();
}

} // namespace

ShellInstance::ShellInstance(QObject *parent) : QObject(parent)
{
    log = [](const QString &line) { std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData()); };
}

ShellInstance::Request ShellInstance::parseRequest(const QByteArray &line)
{
    // Trimming comes before the tests, so "webNavigate " with no address loses its blank, misses
    // the prefix below and ends as Unknown.
    const QString text = QString::fromUtf8(line).trimmed();
    if (text == QLatin1String("quit"))
        return {Request::Quit, {}};
    if (text.startsWith(QLatin1String("webNavigate ")))
        return {Request::WebNavigate, text.mid(12)};
    // An entry ending in a blank needs an argument after it; the others match by their opening
    // letters alone. The whole text, keyword included, is kept as the question for the probe.
    static const QLatin1String questions[] = {QLatin1String("panel "), QLatin1String("count "), QLatin1String("rect "), QLatin1String("caption"),
                                               QLatin1String("button "), QLatin1String("tool "), QLatin1String("menus"),
                                               QLatin1String("widget "), QLatin1String("rows "), QLatin1String("modal"),
                                               QLatin1String("menuitem "), QLatin1String("checked "), QLatin1String("enabled "),
                                               QLatin1String("popupitem "), QLatin1String("focus"), QLatin1String("text "),
                                               QLatin1String("selected ")};
    for (const QLatin1String q : questions)
        if (text.startsWith(q))
            return {Request::Probe, text};
    return {};
}

QString ShellInstance::logText(const QString &text)
{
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
    return runtimeFolder() + QStringLiteral("/Tovrel-%1.lock").arg(getuid());
}

bool ShellInstance::acquire()
{
    m_lock = std::make_unique<QLockFile>(lockPath());
    // Zero means that age alone never makes the lock stale, so a copy that has run for days still
    // holds it.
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
    m_server = new LocalLineServer([this](const QByteArray &line) { return answer(line); }, this);
    // The lock says no other copy runs, so a socket left behind is a dead one.
    if (!m_server->listen(serviceName())) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    return true;
}

void ShellInstance::unregisterService()
{
    if (!m_server)
        return;
    m_server->close();
    m_server->deleteLater();
    m_server = nullptr;
}

bool ShellInstance::serviceRegistered() const
{
    return m_server && m_server->isListening();
}

QByteArray ShellInstance::answer(const QByteArray &line)
{
    const Request request = parseRequest(line);
    if (request.kind == Request::Quit) {
        // Queued, so the "ok" is returned before any slot runs; a direct emit could start the
        // shutdown while the request is still being answered.
        QMetaObject::invokeMethod(this, &ShellInstance::quitRequested, Qt::QueuedConnection);
        return "ok";
    }
    if (request.kind == Request::WebNavigate) {
        const QString address = request.address;
        // Noted before the check below, so a refused address is logged too.
        if (log)
            log(QStringLiteral("Tovrel: webNavigate ") + logText(address));
        if (acceptsAddress && !acceptsAddress(address))
            return "error refused";
        QMetaObject::invokeMethod(this, [this, address] { emit navigateRequested(address); }, Qt::QueuedConnection);
        return "ok";
    }
    if (request.kind == Request::Probe && probe)
        return "ok " + probe(request.address).toUtf8();
    return "unknown";
}

bool ShellInstance::ask(const QString &line, QString &answer, int timeoutMs)
{
    answer.clear();
    QByteArray reply;
    if (!LocalLineServer::ask(serviceName(), line.toUtf8(), reply, timeoutMs) || !reply.startsWith("ok"))
        return false;
    // The answer starts after "ok" and its blank, three bytes: "ok 5" gives "5", and a bare "ok"
    // gives an empty answer with true.
    answer = QString::fromUtf8(reply.mid(3));
    return true;
}

bool ShellInstance::send(const QString &line, int timeoutMs)
{
    QString answer;
    return ask(line, answer, timeoutMs);
}
