/*
 * Turns a termination signal or a direct call into one recorded request that runs the hooks once.
 * The signal handler only sets a flag and writes a byte to a pipe; a socket notifier reads it in
 * the event loop and calls request() there, where ordinary code may run. request() also arms a
 * real-time timer whose SIGALRM handler ends the process if the ordered end takes too long.
 */
#include "Platform/Core/ProgramEnd.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

namespace ProgramEnd {

namespace {

struct State {
    Reason reason = Reason::None;
    std::vector<std::function<void()>> hooks;
    int graceMs = 0;
    bool signalsTaken = false;
};

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

State &state()
{
    static State s;
    return s;
}

int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_signalled = 0;
char g_graceText[160];
size_t g_graceTextSize = 0;

void onSignal(int)
{
    // write() may change errno, and the interrupted code may be about to read it.
    const int saved = errno;
    g_signalled = 1;
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &c, 1);
    errno = saved;
}

void onGraceOver(int)
{
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, g_graceText, g_graceTextSize);
    ::_exit(128 + SIGTERM);
}

void setTimer(int ms)
{
    itimerval t{};
    t.it_value.tv_sec = ms / 1000;
    t.it_value.tv_usec = (ms % 1000) * 1000;
    ::setitimer(ITIMER_REAL, &t, nullptr);
}

void armGrace(int ms)
{
    if (ms <= 0)
        return;
    // The text is made now because formatting is not allowed in a signal handler. snprintf returns
    // the full length even when it truncates, so the size is capped at 159.
    const int len = std::snprintf(g_graceText, sizeof g_graceText,
                                  "%s: not ended %d ms after the request to end; ending now\n",
                                  qPrintable(QCoreApplication::applicationName()), ms);
    g_graceTextSize = len > 0 ? std::min(size_t(len), sizeof g_graceText - 1) : 0;
    struct sigaction sa{};
    sa.sa_handler = onGraceOver;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGALRM, &sa, nullptr);
    setTimer(ms);
}

} // namespace

void installSignalHandlers(int graceMs)
{
    state().graceMs = graceMs;
    if (g_pipe[0] < 0) {
        // Non-blocking, so a full pipe cannot stall the signal handler and the draining loops end
        // once it is empty.
        if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            g_pipe[0] = g_pipe[1] = -1;
            return;
        }
        auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            char buffer[16];
            while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
            }
            request(Reason::Signal);
        });
    }
    struct sigaction sa{};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : kSignals)
        ::sigaction(sig, &sa, nullptr);
    state().signalsTaken = true;
}

void request(Reason reason)
{
    State &s = state();
    if (s.reason != Reason::None || reason == Reason::None)
        return;
    // Set before the hooks run, so a request made inside a hook returns at once.
    s.reason = reason;
    armGrace(s.graceMs);
    // A hook may add another; those added now run too, after the present ones.
    for (size_t i = 0; i < s.hooks.size(); ++i) {
        // A copy, since a hook that calls addHook may reallocate the vector while it runs.
        const std::function<void()> hook = s.hooks[i];
        hook();
    }
}

bool requested()
{
    return state().reason != Reason::None;
}

bool stopping()
{
    return g_signalled != 0 || requested();
}

Reason reason()
{
    return state().reason;
}

void addHook(std::function<void()> hook)
{
    state().hooks.push_back(std::move(hook));
}

void reset()
{
    State &s = state();
    g_signalled = 0;
    // A signal whose note the event loop has not read yet would end the next run too.
    if (g_pipe[0] >= 0) {
        char buffer[16];
        while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
        }
    }
    if (s.graceMs > 0)
        setTimer(0);
    // The signals end the process again, as they do before the handlers were installed.
    if (s.signalsTaken) {
        for (int sig : kSignals)
            ::signal(sig, SIG_DFL);
    }
    s = State{};
}

} // namespace ProgramEnd
