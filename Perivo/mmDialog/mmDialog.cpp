/*
 * Sends requests for the letter manager's window as blocking D-Bus method calls, and spreads
 * folder moves as a D-Bus signal that the watcher turns back into a Qt signal. Requests, signal
 * and watcher take their connection from the same helper, so one address set for the process
 * redirects all three, provided it is set before they run. A request leaves its outcome in m_error
 * and m_reached, and Show reads the latter to decide whether the user has to be told.
 */
#include "Perivo/mmDialog/mmDialog.h"
#include "Perivo/mmDialog/SorvikBus.h"

#include "Platform/Core/Boxes.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace {

// A static inside a function is built on first use, so the setter works however early it is
// called. The returned reference lets setProgram write the very string that program() reads; empty
// means the default.
QString &programOverride()
{
    static QString path;
    return path;
}

QString &busAddress()
{
    static QString address;
    return address;
}

QDBusConnection bus()
{
    if (busAddress().isEmpty())
        return QDBusConnection::sessionBus();
    // The connection name carries the address: a later call with the same address finds the open
    // connection again, and another address gets one of its own. Constructing a QDBusConnection
    // from a name only looks it up and opens nothing.
    const QString name = QStringLiteral("mmDialog ") + busAddress();
    QDBusConnection c(name);
    return c.isConnected() ? c : QDBusConnection::connectToBus(busAddress(), name);
}

QString program()
{
    if (!programOverride().isEmpty())
        return programOverride();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Sorvik"));
}

// Starts the program as a server and waits until it owns its name on the bus.
bool startServer(QDBusConnection &bus, QString *error)
{
    const QString exe = program();
    // Checked before the start so that a missing program and one that fails to start give
    // different messages.
    if (!QFileInfo(exe).isExecutable()) {
        *error = QStringLiteral("Не найдена программа ") + QDir::toNativeSeparators(exe);
        return false;
    }
    if (!QProcess::startDetached(exe, {QStringLiteral("--server")})) {
        *error = QStringLiteral("Не удалось запустить ") + QDir::toNativeSeparators(exe);
        return false;
    }
    // A process just started does not own its bus name yet, and a call sent too early would meet
    // ServiceUnknown again. The name is polled every 50 ms, about 300 times at most in the 15
    // seconds, and the calling thread sleeps in between.
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        if (bus.interface()->isServiceRegistered(SorvikBus::service()))
            return true;
        QThread::msleep(50);
    }
    *error = QStringLiteral("Менеджер писем не ответил");
    return false;
}

} // namespace

void mmDialog::setProgram(const QString &path)
{
    programOverride() = path;
}

void mmDialog::setBusAddress(const QString &address)
{
    busAddress() = address;
}

bool mmDialog::call(const QString &member, const QList<QVariant> &arguments)
{
    m_error.clear();
    m_reached = false;
    // The :: is needed, because the new local variable already hides the function of the same name
    // in its own initialiser.
    QDBusConnection bus = ::bus();
    if (!bus.isConnected()) {
        m_error = QStringLiteral("Нет соединения с шиной сеанса");
        return false;
    }
    QDBusMessage m = QDBusMessage::createMethodCall(SorvikBus::service(), SorvikBus::path(),
                                                    SorvikBus::interfaceName(), member);
    m.setArguments(arguments);
    // The bus starts the program through its service file; where it has none, the program is
    // started here and asked again.
    QDBusMessage reply = bus.call(m, QDBus::Block, 60000);
    // Only ServiceUnknown leads to a start and a second call, as nobody took the request then.
    // After a timeout it may still have been carried out, so it is not repeated.
    if (reply.type() == QDBusMessage::ErrorMessage &&
        reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")) {
        // m_reached is still false on this way out, and m_error holds the text startServer put
        // there.
        if (!startServer(bus, &m_error))
            return false;
        reply = bus.call(m, QDBus::Block, 60000);
    }
    // An error the letter manager answered is its own; no answer at all is none.
    m_reached = reply.type() != QDBusMessage::ErrorMessage
                || (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
                    && reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.NoReply")
                    && reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.Disconnected"));
    if (reply.type() == QDBusMessage::ErrorMessage) {
        m_error = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        return false;
    }
    return true;
}

bool mmDialog::Show()
{
    // The values go by position, left before right in each pair: packs, projects, roots. The roots
    // are cast because Qt D-Bus sends an int as it is, but not an enum it has no registration for.
    if (call(QStringLiteral("Show"), {Left_PackNumber, Right_PackNumber, Left_rProject, Right_rProject,
                                      int(Left_tRoot), int(Right_tRoot)}))
        return true;
    // A letter manager that could not be reached at all is said so, as a program that cannot be
    // started is; what it answers itself it reports on its own side.
    if (!m_reached)
        Boxes::MsgBox(QStringLiteral("Менеджер писем недоступен: ") + m_error, Boxes::vbExclamation);
    return false;
}

bool mmDialog::FromNotSortedtoPack(const QString &rProject, RootType tRoot, qint32 PackNumber)
{
    return call(QStringLiteral("FromNotSortedtoPack"), {rProject, int(tRoot), PackNumber});
}

bool mmDialog::FromCurPrjtoPack(const QString &rProject, RootType tRoot, qint32 PackNumber)
{
    return call(QStringLiteral("FromCurPrjtoPack"), {rProject, int(tRoot), PackNumber});
}

void showPackInLetterManager(const QString &project, int rootKind, qint32 pack)
{
    mmDialog d;
    // Any number is accepted: 2 gives InsArc, 1 gives InsPrj, and everything else, 0 or 7 alike,
    // falls to InsRoot.
    const auto root = rootKind == mmDialog::InsArc ? mmDialog::InsArc : rootKind == mmDialog::InsPrj ? mmDialog::InsPrj
                                                                                                     : mmDialog::InsRoot;
    // Unlike Show, this box appears for every failure, errors the letter manager itself answered
    // included.
    if (!d.FromCurPrjtoPack(project, root, pack))
        Boxes::MsgBox(QStringLiteral("Менеджер писем недоступен: ") + d.lastError(), Boxes::vbExclamation, QStringLiteral("Perivo"));
}

void announceFolderMoved(const QString &oldrProject, const QString &newrProject, bool InsArcPrj1, bool InsArcPrj2)
{
    QDBusConnection bus = ::bus();
    if (!bus.isConnected())
        return;
    QDBusMessage m = QDBusMessage::createSignal(SorvikBus::path(), SorvikBus::interfaceName(), SorvikBus::folderMoved());
    // Order and types here must stay in step with the slot signature in FolderMoveWatcher::listen
    // (two strings, two booleans), or the signal is not delivered to it.
    m << oldrProject << newrProject << InsArcPrj1 << InsArcPrj2;
    bus.send(m);
}

FolderMoveWatcher::FolderMoveWatcher(QObject *parent) : QObject(parent) {}

bool FolderMoveWatcher::listen()
{
    QDBusConnection bus = ::bus();
    // The empty service name accepts the signal from any sender. The subscription stays on the bus
    // chosen at this moment; a later setBusAddress does not move it.
    return bus.isConnected()
           && bus.connect(QString(), SorvikBus::path(), SorvikBus::interfaceName(), SorvikBus::folderMoved(), this,
                          SLOT(folderMoved(QString, QString, bool, bool)));
}

void FolderMoveWatcher::folderMoved(const QString &oldrProject, const QString &newrProject, bool InsArcPrj1,
                                    bool InsArcPrj2)
{
    emit moved(oldrProject, newrProject, InsArcPrj1, InsArcPrj2);
}
