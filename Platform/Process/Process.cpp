#include "Platform/Process/Process.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Process/CommandLine.h"
#include "Platform/Process/DesktopEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <map>
#include <vector>

extern char **environ;

namespace Proc {

namespace {

// The real runner. An attached process is a child of ours, started with posix_spawn and
// waited for with waitpid: no object stands for it, so one whose wait was cut short is left to
// run on its own (it outlives the program, as a program started by VB's Shell does) and is
// reaped by the next call of any real runner once it has ended. Its input, when the request
// has one, is written through a socket (a reader that is gone raises no SIGPIPE here); its
// output, when kept, is read from a pipe as the caller asks for it. Detached processes go
// through QProcess::startDetached.
class SystemRunner : public Runner {
public:
    ~SystemRunner() override
    {
        for (auto &hc : m_children)
            leave(hc.second);
    }

    qint64 start(const StartRequest &request) override
    {
        reapLeft();
        if (refusedHeadless(request))
            return 0;
        Child c;
        if (!spawn(request, c))
            return 0;
        const qint64 h = m_next++;
        m_children[h] = std::move(c);
        feed(m_children[h]);
        return h;
    }

    qint64 startDetached(const StartRequest &request) override
    {
        if (refusedHeadless(request))
            return 0;
        QProcess p;
        p.setProgram(request.program);
        p.setArguments(request.arguments);
        if (!request.workingFolder.isEmpty())
            p.setWorkingDirectory(request.workingFolder);
        p.setStandardInputFile(QProcess::nullDevice());
        qint64 pid = 0;
        return p.startDetached(&pid) && pid > 0 ? pid : 0;
    }

    bool finished(qint64 handle) override
    {
        reapLeft();
        const auto it = m_children.find(handle);
        if (it == m_children.end())
            return true;
        feed(it->second);
        return poll(it->second);
    }

    int exitCode(qint64 handle) override
    {
        const auto it = m_children.find(handle);
        if (it == m_children.end() || !poll(it->second))
            return -1;
        return WIFEXITED(it->second.status) ? WEXITSTATUS(it->second.status) : -1;
    }

    void release(qint64 handle) override
    {
        const auto it = m_children.find(handle);
        if (it == m_children.end())
            return;
        leave(it->second);
        m_children.erase(it);
        reapLeft();
    }

    QString findExecutable(const QString &name) override
    {
        return QStandardPaths::findExecutable(name);
    }

    QByteArray output(qint64 handle) override
    {
        const auto it = m_children.find(handle);
        if (it == m_children.end() || it->second.out < 0)
            return {};
        // What is in the pipe now (a program that has ended has written all it will; one of
        // its own children may still hold the pipe, so its end is not waited for).
        QByteArray got;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(it->second.out, buffer, sizeof buffer);
            if (n > 0)
                got.append(buffer, n);
            else if (!(n < 0 && errno == EINTR))
                break;
        }
        return got;
    }

private:
    struct Child {
        pid_t pid = 0;
        bool ended = false;
        int status = 0;
        int in = -1;      // our end of its standard input, while input is left to write
        QByteArray input;
        int out = -1;     // our end of its output, when kept
    };

    // A headless run (the test suites) never opens desktop programs or switches the machine
    // off, even when a test forgot to install the recording runner.
    static bool refusedHeadless(const StartRequest &r)
    {
        if (qEnvironmentVariable("QT_QPA_PLATFORM") != u"offscreen")
            return false;
        static const QStringList refused = {
            QStringLiteral("xdg-open"), QStringLiteral("xdg-email"), QStringLiteral("systemctl"),
            QStringLiteral("shutdown"), QStringLiteral("poweroff"), QStringLiteral("reboot"),
            QStringLiteral("halt"), QStringLiteral("loginctl"), QStringLiteral("gnome-session-quit"),
            QStringLiteral("xfce4-session-logout"), QStringLiteral("qdbus"), QStringLiteral("dbus-send"),
        };
        if (!refused.contains(QFileInfo(r.program).fileName()))
            return false;
        qWarning("Not started in a headless run: %s", qPrintable(r.program));
        return true;
    }

    static void closeFd(int &fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    // The program with its arguments in its working folder: its input from /dev/null or from
    // the request's bytes, its output and errors ours or kept; the signals the program catches
    // or blocks are back to their defaults.
    static bool spawn(const StartRequest &r, Child &c)
    {
        std::vector<QByteArray> args{QFile::encodeName(r.program)};
        for (const QString &a : r.arguments)
            args.push_back(QFile::encodeName(a));
        std::vector<char *> argv;
        for (QByteArray &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int in[2] = {-1, -1}, out[2] = {-1, -1};
        if (!r.input.isEmpty() && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0)
            return false;
        if (r.captureOutput && ::pipe2(out, O_CLOEXEC) != 0) {
            closeFd(in[0]);
            closeFd(in[1]);
            return false;
        }
        const QByteArray folder = QFile::encodeName(r.workingFolder);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (in[0] >= 0)
            posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        else
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (out[1] >= 0) {
            posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
            posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        }
        if (!folder.isEmpty())
            posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGCHLD, SIGALRM})
            sigaddset(&defaults, sig);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        closeFd(in[0]);
        closeFd(out[1]);
        if (rc != 0) {
            closeFd(in[1]);
            closeFd(out[0]);
            return false;
        }
        c.pid = pid;
        c.in = in[1];
        c.input = r.input;
        c.out = out[0];
        if (c.in >= 0)
            ::fcntl(c.in, F_SETFL, ::fcntl(c.in, F_GETFL) | O_NONBLOCK);
        if (c.out >= 0)
            ::fcntl(c.out, F_SETFL, ::fcntl(c.out, F_GETFL) | O_NONBLOCK);
        return true;
    }

    // Writes what the input pipe takes now; the input ends (EOF) once all is written or the
    // reader is gone.
    static void feed(Child &c)
    {
        while (c.in >= 0 && !c.input.isEmpty()) {
            const ssize_t n = ::send(c.in, c.input.constData(), size_t(c.input.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0)
                c.input.remove(0, n);
            else if (n < 0 && errno == EINTR)
                continue;
            else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            else
                break;
        }
        closeFd(c.in);
    }

    // True once the child has ended (also when it was reaped elsewhere).
    static bool poll(Child &c)
    {
        if (c.ended)
            return true;
        int status = 0;
        const pid_t got = ::waitpid(c.pid, &status, WNOHANG);
        if (got == c.pid || (got < 0 && errno == ECHILD)) {
            c.ended = true;
            c.status = got == c.pid ? status : -1;
        }
        return c.ended;
    }

    // A child nobody waits for any more keeps running on its own; its pipes are ours no more.
    static void leave(Child &c)
    {
        closeFd(c.in);
        closeFd(c.out);
        if (!poll(c))
            left().push_back(c.pid);
    }

    // Children left to run, of every real runner the program had.
    static std::vector<pid_t> &left()
    {
        static std::vector<pid_t> pids;
        return pids;
    }

    // Children left to run are reaped once they have ended.
    static void reapLeft()
    {
        std::erase_if(left(), [](pid_t pid) {
            const pid_t got = ::waitpid(pid, nullptr, WNOHANG);
            return got == pid || (got < 0 && errno == ECHILD);
        });
    }

    std::map<qint64, Child> m_children;
    qint64 m_next = 1;
};

std::unique_ptr<Runner> &installed()
{
    static std::unique_ptr<Runner> r = std::make_unique<SystemRunner>();
    return r;
}

// Counts the runners installed: a watch of a process started by an earlier runner stops.
int &runnerGeneration()
{
    static int generation = 0;
    return generation;
}

bool hasProgramExtension(const QString &name)
{
    for (const char *ext : {".exe", ".com", ".bat", ".cmd"}) {
        if (name.endsWith(QLatin1String(ext), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString withoutExtension(const QString &name)
{
    return hasProgramExtension(name) ? name.left(name.size() - 4) : name;
}

bool isExecutableFile(const QString &native)
{
    const QFileInfo info(native);
    return info.isFile() && info.isExecutable();
}

QString appDir()
{
    return QCoreApplication::instance() ? QDir::cleanPath(QCoreApplication::applicationDirPath()) : QString();
}

QString onPath(const QString &name)
{
    if (name.isEmpty())
        return {};
    QString found = runner().findExecutable(name);
    if (found.isEmpty() && hasProgramExtension(name))
        found = runner().findExecutable(withoutExtension(name));
    return found;
}

bool isAddress(const QString &file)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(file).hasMatch();
}

QString nativeFolder(const QString &windowsFolder, bool &ok)
{
    ok = true;
    if (windowsFolder.isEmpty())
        return {};
    const QString n = WinPath::toNative(windowsFolder);
    ok = QFileInfo(n).isDir();
    return n;
}

// How long the desktop's opener is watched for a failure: finding no program, or a program
// that does not start, ends it at once; a program that opened the target keeps it running.
constexpr int kOpenerWatchMs = 5000;

// Watches the opener started as handle: when it ends with a failure within the watch, the user
// is told what it could not open and why, as the system tells of a file it has no program for.
void watchOpener(qint64 handle, const QString &target)
{
    if (!QCoreApplication::instance()) {
        runner().release(handle);
        return;
    }
    auto *timer = new QTimer(QCoreApplication::instance());
    auto *elapsed = new QElapsedTimer;
    elapsed->start();
    const int generation = runnerGeneration();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, elapsed, handle, target, generation] {
        auto done = [&] {
            timer->stop();
            timer->deleteLater();
            delete elapsed;
        };
        if (generation != runnerGeneration())
            return done();
        if (runner().finished(handle)) {
            const int code = runner().exitCode(handle);
            runner().release(handle);
            done();
            if (code != 0)
                Boxes::MsgBox(QStringLiteral("Не удалось открыть\r\n") + target + QStringLiteral("\r\n") +
                                  openFailureReason(target),
                              Boxes::vbCritical);
            return;
        }
        if (elapsed->elapsed() > kOpenerWatchMs) {
            runner().release(handle);
            done();
        }
    });
    timer->start(50);
}

int openWithDesktop(const QString &target, const QString &workingNative, int show)
{
    const QString opener = runner().findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return SE_ERR_NOASSOC;
    StartRequest r{opener, {target}, workingNative, show, false};
    const qint64 handle = runner().start(r);
    if (handle <= 0)
        return SE_ERR_ACCESSDENIED;
    watchOpener(handle, target);
    return SE_OK;
}

} // namespace

Runner &runner()
{
    return *installed();
}

std::unique_ptr<Runner> setRunner(std::unique_ptr<Runner> r)
{
    std::unique_ptr<Runner> previous = std::move(installed());
    installed() = r ? std::move(r) : std::make_unique<SystemRunner>();
    ++runnerGeneration();
    return previous;
}

// --- RecordingRunner -----------------------------------------------------------------------

qint64 RecordingRunner::start(const StartRequest &request)
{
    StartRequest r = request;
    r.detached = false;
    requests.push_back(r);
    if (failing.contains(QFileInfo(request.program).fileName()))
        return 0;
    const qint64 h = m_next++;
    m_polls.emplace_back(h, pollsUntilFinished);
    return h;
}

qint64 RecordingRunner::startDetached(const StartRequest &request)
{
    StartRequest r = request;
    r.detached = true;
    requests.push_back(r);
    if (failing.contains(QFileInfo(request.program).fileName()))
        return 0;
    return m_next++;
}

bool RecordingRunner::finished(qint64 handle)
{
    for (auto &hp : m_polls) {
        if (hp.first == handle) {
            if (hp.second <= 0)
                return true;
            --hp.second;
            return false;
        }
    }
    return true;
}

int RecordingRunner::exitCode(qint64)
{
    return exitCodeValue;
}

void RecordingRunner::release(qint64 handle)
{
    released << QString::number(handle);
}

QString RecordingRunner::findExecutable(const QString &name)
{
    if (onPath.contains(name))
        return QStringLiteral("/usr/bin/") + name;
    return QStandardPaths::findExecutable(name);
}

bool isProgramFile(const QString &native)
{
    if (!isExecutableFile(native))
        return false;
    QFile f(native);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4);
    return head == QByteArray("\x7f" "ELF", 4) || head.startsWith("#!");
}

// --- Starting ------------------------------------------------------------------------------

QString resolveProgram(const QString &program)
{
    const QString p = program.trimmed();
    if (p.isEmpty())
        return {};
    const bool isPath = p.contains(u'\\') || p.contains(u'/') || p.contains(u':');
    if (isPath) {
        const QString native = WinPath::toNative(p);
        if (isExecutableFile(native))
            return native;
        if (hasProgramExtension(p)) {
            const QString bare = WinPath::toNative(withoutExtension(p));
            if (isExecutableFile(bare))
                return bare;
        }
        // A program expected in our own folder may be a system program (the archivers).
        const QFileInfo info(native);
        if (!appDir().isEmpty() && QDir::cleanPath(info.absolutePath()) == appDir())
            return onPath(info.fileName());
        return {};
    }
    const QString dir = appDir();
    if (!dir.isEmpty()) {
        const QString local = dir + u'/' + WinPath::nameToNative(p);
        if (isExecutableFile(local))
            return local;
        if (hasProgramExtension(local) && isExecutableFile(withoutExtension(local)))
            return withoutExtension(local);
    }
    return onPath(p);
}

bool SplitCommandLine(const QString &commandLine, QString &program, QStringList &arguments)
{
    const QString line = commandLine.trimmed();
    if (line.isEmpty())
        return false;
    const QStringList argv = CommandLineToArgv(line);
    if (line.startsWith(u'"') || !resolveProgram(argv.value(0)).isEmpty()) {
        program = argv.value(0);
        arguments = argv.mid(1);
        return true;
    }
    for (int i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line.at(i) != u' ' && line.at(i) != u'\t')
            continue;
        const QString prefix = line.left(i);
        if (!resolveProgram(prefix).isEmpty()) {
            program = prefix;
            arguments = SplitParameters(line.mid(i));
            return true;
        }
    }
    program = argv.value(0);
    arguments = argv.mid(1);
    return true;
}

qint64 StartProgram(const QString &program, const QStringList &arguments, const QString &workingFolder, int show)
{
    const QString native = resolveProgram(program);
    bool folderOk = true;
    const QString wd = nativeFolder(workingFolder, folderOk);
    if (native.isEmpty() || !folderOk)
        return 0;
    return runner().startDetached(StartRequest{native, arguments, wd, show, true});
}

qint64 StartCommandLine(const QString &commandLine, const QString &workingFolder, int show)
{
    QString program;
    QStringList arguments;
    if (!SplitCommandLine(commandLine, program, arguments))
        return 0;
    return StartProgram(program, arguments, workingFolder, show);
}

qint64 Shell(const QString &commandLine, int windowStyle)
{
    if (commandLine.trimmed().isEmpty())
        Vb::raise(Vb::errInvalidProcedureCall);
    const qint64 id = StartCommandLine(commandLine, {}, windowStyle);
    if (id <= 0)
        Vb::raise(Vb::errFileNotFound);
    return id;
}

bool RunAndWait(const QString &program, const QStringList &arguments, const QString &workingFolder, int show,
                const std::function<bool()> &stop, int timeoutMs, int *exitCode)
{
    const QString native = resolveProgram(program);
    bool folderOk = true;
    const QString wd = nativeFolder(workingFolder, folderOk);
    if (native.isEmpty() || !folderOk)
        return false;
    Runner &r = runner();
    const qint64 h = r.start(StartRequest{native, arguments, wd, show, false});
    if (h <= 0)
        return false;
    bool ended = false;
    Vb::WaitUntil(
        [&] {
            ended = r.finished(h);
            return ended || (stop && stop());
        },
        timeoutMs);
    if (ended && exitCode)
        *exitCode = r.exitCode(h);
    r.release(h);
    return ended;
}

bool RunRequest(const StartRequest &request, int timeoutMs, int *exitCode, QByteArray *output)
{
    Runner &r = runner();
    const qint64 h = r.start(request);
    if (h <= 0)
        return false;
    QByteArray gathered;
    bool ended = false;
    Vb::WaitUntil(
        [&] {
            ended = r.finished(h);
            if (request.captureOutput)
                gathered += r.output(h);  // read as it comes, so a full pipe never stalls the process
            return ended;
        },
        timeoutMs);
    if (ended && exitCode)
        *exitCode = r.exitCode(h);
    if (output)
        *output = gathered;
    r.release(h);
    return ended;
}

bool RunAndWaitCommandLine(const QString &commandLine, const QString &workingFolder, int show,
                           const std::function<bool()> &stop, int timeoutMs, int *exitCode)
{
    QString program;
    QStringList arguments;
    if (!SplitCommandLine(commandLine, program, arguments))
        return false;
    return RunAndWait(program, arguments, workingFolder, show, stop, timeoutMs, exitCode);
}

int ShellExecute(const QString &verb, const QString &file, const QString &parameters, const QString &directory,
                 int show)
{
    const QString v = verb.trimmed().toLower();
    const bool explore = v == u"explore";
    if (!v.isEmpty() && v != u"open" && !explore)
        return SE_ERR_NOASSOC;
    const QString target = file.trimmed();
    if (target.isEmpty())
        return SE_ERR_FNF;
    bool folderOk = true;
    QString wd = nativeFolder(directory, folderOk);
    if (!folderOk)
        return SE_ERR_PNF;
    const bool drivePath = target.size() >= 2 && target.at(1) == u':' && target.at(0).isLetter();
    if (!drivePath && isAddress(target))
        return explore ? int(SE_ERR_NOASSOC) : openWithDesktop(target, wd, show);
    const QString native = WinPath::toNative(target);
    const QFileInfo info(native);
    if (info.isDir())
        return openWithDesktop(native, wd, show);
    if (info.exists()) {
        if (explore)
            return SE_ERR_NOASSOC;
        if (isProgramFile(native)) {
            const StartRequest r{native, SplitParameters(parameters), wd, show, true};
            return runner().startDetached(r) > 0 ? int(SE_OK) : int(SE_ERR_ACCESSDENIED);
        }
        return openWithDesktop(native, wd.isEmpty() ? info.absolutePath() : wd, show);
    }
    if (!explore) {
        const QString program = resolveProgram(target);
        if (!program.isEmpty()) {
            const StartRequest r{program, SplitParameters(parameters), wd, show, true};
            return runner().startDetached(r) > 0 ? int(SE_OK) : int(SE_ERR_ACCESSDENIED);
        }
    }
    return QFileInfo(info.absolutePath()).isDir() ? int(SE_ERR_FNF) : int(SE_ERR_PNF);
}

} // namespace Proc
