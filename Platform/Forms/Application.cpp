#include "Platform/Forms/Application.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/VbError.h"

#include <QFocusEvent>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>

namespace Forms {

namespace {

std::atomic<bool> installed{false};
std::terminate_handler previousTerminate = nullptr;

void terminateWithReport()
{
    static std::atomic<bool> once{false};
    if (!once.exchange(true)) {
        const std::exception_ptr error = std::current_exception();
        // A box only on the windows' thread; from any other the text goes to stderr alone.
        if (error && QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            reportFailure(error);
        else if (error)
            std::fprintf(stderr, "%s\n", failureText(error).toLocal8Bit().constData());
    }
    if (previousTerminate)
        previousTerminate();
    std::abort();
}

} // namespace

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    // The focus a mouse press gives comes before the press itself: what its handlers let run
    // (a DoEvents) leaves the user's input queued, so that the press's release, already
    // waiting, does not reach the widget before the press.
    std::optional<Vb::UserInputHeld> held;
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
        held.emplace();
    if (!installed)
        return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The one place where anything may be caught: what no handler caught is reported here.
        reportFailure(std::current_exception());
        return false;
    }
}

void installFailureReport()
{
    if (installed.exchange(true))
        return;
    previousTerminate = std::set_terminate(terminateWithReport);
    if (!dynamic_cast<Application *>(QCoreApplication::instance()))
        std::fprintf(stderr, "the application object is no Forms::Application: errors of handlers go unreported\n");
}

bool failureReportInstalled()
{
    return installed;
}

QString failureText(std::exception_ptr error)
{
    const QString head = QStringLiteral("Ошибка выполнения");
    try {
        std::rethrow_exception(error);
    } catch (const Vb::VbError &e) {
        return head + QStringLiteral(" № %1:\r\n%2").arg(e.number()).arg(e.description());
    } catch (const std::bad_alloc &) {
        return head + QStringLiteral(" № %1:\r\n%2").arg(int(Vb::errOutOfMemory)).arg(Vb::errorDescription(Vb::errOutOfMemory));
    } catch (const std::exception &e) {
        return head + QStringLiteral(":\r\n") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        return head + QStringLiteral(": неизвестная ошибка");
    }
}

void reportFailure(std::exception_ptr error)
{
    const QString text = failureText(error);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    try {
        Boxes::MsgBox(text, Boxes::vbCritical);
    } catch (...) {
        // Nothing may escape the report itself: the text is on stderr already.
    }
}

} // namespace Forms
