#include "Platform/Process/Process.h"

#include "Platform/Core/DoEvents.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Process/CommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <map>

namespace Proc {

namespace {

// The real runner: QProcess for attached processes, startDetached for the others.
class QtRunner : public Runner {
public:
    ~QtRunner() override
    {
        for (auto &hp : m_processes)
            leave(hp.second);
    }

    qint64 start(const StartRequest &request) override
    {
        if (refusedHeadless(request))
            return 0;
        auto *p = new QProcess;
        configure(*p, request);
        p->setProcessChannelMode(request.captureOutput ? QProcess::MergedChannels : QProcess::ForwardedChannels);
        p->start();
        if (!p->waitForStarted(10000)) {
            delete p;
            return 0;
        }
        if (!request.input.isEmpty()) {
            p->write(request.input);
            p->closeWriteChannel();
        }
        const qint64 h = m_next++;
        m_processes[h] = p;
        return h;
    }

    qint64 startDetached(const StartRequest &request) override
    {
        if (refusedHeadless(request))
            return 0;
        QProcess p;
        configure(p, request);
        qint64 pid = 0;
        return p.startDetached(&pid) && pid > 0 ? pid : 0;
    }

    bool finished(qint64 handle) override
    {
        const auto it = m_processes.find(handle);
        if (it == m_processes.end())
            return true;
        QProcess *p = it->second;
        if (p->state() != QProcess::NotRunning)
            p->waitForFinished(0);
        return p->state() == QProcess::NotRunning;
    }

    int exitCode(qint64 handle) override
    {
        const auto it = m_processes.find(handle);
        if (it == m_processes.end())
            return -1;
        return it->second->exitStatus() == QProcess::NormalExit ? it->second->exitCode() : -1;
    }

    void release(qint64 handle) override
    {
        const auto it = m_processes.find(handle);
        if (it == m_processes.end())
            return;
        leave(it->second);
        m_processes.erase(it);
    }

    QString findExecutable(const QString &name) override
    {
        return QStandardPaths::findExecutable(name);
    }

    QByteArray output(qint64 handle) override
    {
        const auto it = m_processes.find(handle);
        return it == m_processes.end() ? QByteArray() : it->second->readAll();
    }

private:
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

    static void configure(QProcess &p, const StartRequest &r)
    {
        p.setProgram(r.program);
        p.setArguments(r.arguments);
        if (!r.workingFolder.isEmpty())
            p.setWorkingDirectory(r.workingFolder);
        if (r.input.isEmpty())
            p.setStandardInputFile(QProcess::nullDevice());
    }

    // A QProcess kills its process when destroyed: one still running is left to end first.
    static void leave(QProcess *p)
    {
        if (p->state() == QProcess::NotRunning) {
            delete p;
            return;
        }
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    }

    std::map<qint64, QProcess *> m_processes;
    qint64 m_next = 1;
};

std::unique_ptr<Runner> &installed()
{
    static std::unique_ptr<Runner> r = std::make_unique<QtRunner>();
    return r;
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

// An executable file that is a program, not a document with the execute bit (as files on
// FAT and NTFS disks have).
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

int openWithDesktop(const QString &target, const QString &workingNative, int show)
{
    const QString opener = runner().findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return SE_ERR_NOASSOC;
    StartRequest r{opener, {target}, workingNative, show, true};
    return runner().startDetached(r) > 0 ? int(SE_OK) : int(SE_ERR_ACCESSDENIED);
}

} // namespace

Runner &runner()
{
    return *installed();
}

std::unique_ptr<Runner> setRunner(std::unique_ptr<Runner> r)
{
    std::unique_ptr<Runner> previous = std::move(installed());
    installed() = r ? std::move(r) : std::make_unique<QtRunner>();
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
