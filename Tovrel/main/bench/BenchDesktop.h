/*
 * Keeps one virtual display for a whole benchmark run: runOnDesktop starts a Desktop, hands its
 * address to the benchmarks through the caller's pointer, runs them and takes it down again.
 * start() has to succeed before a window is waited for, because the waiting uses the connection,
 * root window and atoms stored there. spawn needs only the display name and bus address, which
 * reach the child as environment variables. A pid from spawn is the caller's to reap, through end
 * or a wait of its own.
 */
#pragma once
// The virtual X server and session bus that the whole-process benchmarks of the shell start
// programs on, starting and ending a program there with a home of its own, and the benchmarks'
// main.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace BenchDesktop {

using Clock = std::chrono::steady_clock;

// The virtual X server and the session bus of the whole run (the file manager needs a bus).
struct Desktop {
    QProcess xvfb;
    QProcess bus;
    QByteArray display;
    // Stays empty when the bus does not come up; start() still succeeds then, and spawn leaves the
    // variable out.
    QByteArray busAddress;
    xcb_connection_t *x = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t netWmName = 0;
    xcb_atom_t utf8 = 0;
    std::string error;

    bool start()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
            error = "no Xvfb";
            return false;
        }
        xvfb.setProcessChannelMode(QProcess::SeparateChannels);
        // With -displayfd the server picks a free display number itself and writes it to its
        // standard output once it accepts connections, so the wait for output is also the wait for
        // readiness.
        xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp")});
        if (!xvfb.waitForStarted(10000) || !xvfb.waitForReadyRead(10000)) {
            error = "Xvfb did not start";
            return false;
        }
        // The output is the bare number and a newline: "99\n" becomes ":99".
        display = ':' + xvfb.readLine().trimmed();
        bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--print-address=1")});
        if (bus.waitForStarted(10000) && bus.waitForReadyRead(10000))
            busAddress = bus.readLine().trimmed();
        int screenNumber = 0;
        // xcb_connect returns a connection object even on failure, so the error is asked of the
        // object, and stop() has to release it in either case.
        x = xcb_connect(display.constData(), &screenNumber);
        if (xcb_connection_has_error(x)) {
            error = "no connection to " + display.toStdString();
            return false;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(x));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&it);
        root = it.data->root;
        // Reports the mapping of the root's direct children. No window manager is started here, so
        // top-level windows stay direct children.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
        netWmName = atom("_NET_WM_NAME");
        utf8 = atom("UTF8_STRING");
        xcb_flush(x);
        return true;
    }

    // One round trip to the server, which creates the atom if it does not exist yet; 0 when no
    // reply comes.
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : 0;
        free(r);
        return a;
    }

    QString windowName(xcb_window_t w)
    {
        // The UTF-8 name is preferred and WM_NAME is the fallback. A property that is absent or of
        // another type yields no value, so the loop moves on. The length 1024 counts 32-bit units,
        // that is up to 4096 bytes.
        for (const auto &[property, type] : {std::pair{netWmName, utf8}, std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_STRING)}}) {
            xcb_get_property_reply_t *r =
                xcb_get_property_reply(x, xcb_get_property(x, 0, w, property, type, 0, 1024), nullptr);
            QString name;
            if (r && xcb_get_property_value_length(r) > 0)
                name = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r)),
                                         xcb_get_property_value_length(r));
            free(r);
            if (!name.isEmpty())
                return name;
        }
        return {};
    }

    // Waits until a window whose name contains title is mapped (or its name changes to such a
    // name once mapped); the time of that event, or nothing after timeoutMs.
    bool waitForWindow(const QString &title, int timeoutMs, Clock::time_point &at)
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        const uint32_t watchName = XCB_EVENT_MASK_PROPERTY_CHANGE;
        for (;;) {
            // The queue is emptied before poll below, since events that xcb has already read no
            // longer make the socket readable.
            while (xcb_generic_event_t *e = xcb_poll_for_event(x)) {
                // Taken before the name is asked for, so that the round trip does not count in the
                // measured time.
                const auto now = Clock::now();
                // The top bit only marks events sent by another client.
                const uint8_t type = e->response_type & 0x7f;
                xcb_window_t w = 0;
                if (type == XCB_MAP_NOTIFY) {
                    w = reinterpret_cast<xcb_map_notify_event_t *>(e)->window;
                    // The root's mask does not cover name changes of its children. Selecting them
                    // before windowName reads the name leaves no gap in which a new title could be
                    // missed.
                    xcb_change_window_attributes(x, w, XCB_CW_EVENT_MASK, &watchName);
                } else if (type == XCB_PROPERTY_NOTIFY) {
                    auto *p = reinterpret_cast<xcb_property_notify_event_t *>(e);
                    if (p->atom == netWmName || p->atom == XCB_ATOM_WM_NAME)
                        w = p->window;
                }
                free(e);
                if (w && windowName(w).contains(title)) {
                    at = now;
                    return true;
                }
            }
            // Checked after the queue is drained, so events already waiting are looked at even
            // with a timeout of 0.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0 || xcb_connection_has_error(x))
                return false;
            pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
            ::poll(&fd, 1, int(std::min<long long>(left, 100)));
        }
    }

    void stop()
    {
        if (x)
            xcb_disconnect(x);
        x = nullptr;
        // Each process gets 5 s to end after SIGTERM before it is killed.
        for (QProcess *p : {&bus, &xvfb}) {
            p->terminate();
            if (!p->waitForFinished(5000))
                p->kill();
            p->waitForFinished(5000);
        }
    }
};

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Spawns the program on the desktop with the home's environment (and extra variables); its pid, or 0.
inline pid_t spawn(const Desktop &desktop, const QString &program, const QStringList &arguments, const QString &home,
                   const std::vector<std::string> &extra = {})
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string kv(*e);
        const std::string key = kv.substr(0, kv.find('='));
        // These are set anew below or must not leak in from the caller's session; a ready file
        // reaches the child only through extra.
        if (key == "QT_QPA_PLATFORM" || key == "DISPLAY" || key == "DBUS_SESSION_BUS_ADDRESS" || key.rfind("XDG_", 0) == 0
            || key == "HOME" || key == "SESSION_MANAGER" || key == "TOVREL_READY_FILE")
            continue;
        env.push_back(kv);
    }
    const std::string h = QFile::encodeName(home).toStdString();
    env.push_back("HOME=" + h);
    env.push_back("XDG_CONFIG_HOME=" + h + "/.config");
    env.push_back("XDG_DATA_HOME=" + h + "/.local/share");
    env.push_back("XDG_CACHE_HOME=" + h + "/.cache");
    env.push_back("XDG_RUNTIME_DIR=" + h + "/.run");
    env.push_back("DISPLAY=" + desktop.display.toStdString());
    if (!desktop.busAddress.isEmpty())
        env.push_back("DBUS_SESSION_BUS_ADDRESS=" + desktop.busAddress.toStdString());
    // Appended without replacing anything, so extra should not repeat a name set above.
    env.insert(env.end(), extra.begin(), extra.end());
    // The pointers refer into env, which must not change from here until the spawn; the same holds
    // for args and argv.
    std::vector<char *> envp;
    for (std::string &s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args{QFile::encodeName(program).toStdString()};
    for (const QString &a : arguments)
        args.push_back(QFile::encodeName(a).toStdString());
    std::vector<char *> argv;
    for (std::string &s : args)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // No search of PATH: program has to be a path, such as /usr/bin/time.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // Callers test for 0 before using the pid, as kill with 0 signals the caller's own process
    // group.
    return rc == 0 ? pid : 0;
}

// Ends the program (SIGTERM, then SIGKILL after 10 s) and waits for it.
inline void end(pid_t pid)
{
    ::kill(pid, SIGTERM);
    // 1000 tries 10 ms apart make the 10 s; a child that ends sooner is reaped at the next try.
    for (int i = 0; i < 1000; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// Sorts its own copy, so the caller's samples keep their order.
inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // {30, 10, 20} gives 20; {10, 20, 30, 40} gives (20 + 30) / 2 = 25.
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The benchmarks' main: runs them with *shared pointing at the desktop of the run (nullptr when
// it cannot start, and the benchmarks skip).
inline int runOnDesktop(int argc, char **argv, const char *name, Desktop *&shared)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Desktop desktop;
    if (desktop.start())
        shared = &desktop;
    else
        std::fprintf(stderr, "%s: %s\n", name, desktop.error.c_str());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The desktop lives on this stack, so the pointer is cleared before it goes.
    shared = nullptr;
    // Also needed after a failed start, when Xvfb may be running although the connection failed.
    desktop.stop();
    return 0;
}

} // namespace BenchDesktop
