#pragma once
// Starting programs: with an argument list, never through a shell; waiting while the event
// loop runs; opening documents, folders and addresses through the desktop (xdg-open).
//
// Programs are named by Windows paths or bare names. A name is looked for as given, then
// without ".exe", then on PATH (again with and without ".exe"), so "zip.exe" finds /usr/bin/zip.
// The show state is kept with the request; a Linux desktop gives a started program no
// portable way to start minimised or maximised, so only the runner sees it.
//
// Everything goes through the installed Runner. Tests install a RecordingRunner, which starts
// nothing and records every request. In a headless run (QT_QPA_PLATFORM=offscreen, as the
// test suites run) the real runner refuses the desktop openers and the power and session
// programs (xdg-open, xdg-email, systemctl, shutdown, loginctl ...), as a safety net.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace Proc {

// ShowWindow states.
enum ShowState : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_SHOWNOACTIVATE = 4,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_SHOWMINNOACTIVE = 7,
    SW_SHOWNA = 8,
    SW_RESTORE = 9,
    SW_SHOWDEFAULT = 10,
};

// VB's Shell window styles.
enum VbAppWinStyle : int { vbHide = 0, vbNormalFocus = 1, vbMinimizedFocus = 2, vbMaximizedFocus = 3,
                           vbNormalNoFocus = 4, vbMinimizedNoFocus = 6 };

struct StartRequest {
    QString program;        // native path of the program
    QStringList arguments;
    QString workingFolder;  // native; empty: the caller's own
    int show = SW_SHOWNORMAL;
    bool detached = false;  // started to run on its own (no wait possible)
    QByteArray input;       // written to the standard input, which is then closed (empty: none)
    bool captureOutput = false;  // standard output and error kept for Runner::output
};

// What starts processes.
class Runner {
public:
    virtual ~Runner() = default;
    // Starts an attached process; a handle > 0, or 0 when it could not start.
    virtual qint64 start(const StartRequest &request) = 0;
    // Starts a process that outlives the caller; its process id > 0, or 0.
    virtual qint64 startDetached(const StartRequest &request) = 0;
    // True once the attached process has ended (also for an unknown handle).
    virtual bool finished(qint64 handle) = 0;
    virtual int exitCode(qint64 handle) = 0;
    // Forgets the handle; a process still running goes on.
    virtual void release(qint64 handle) = 0;
    // The native path of an executable found on PATH, or "".
    virtual QString findExecutable(const QString &name) = 0;
    // What an attached process that captures its output wrote (standard output and error).
    virtual QByteArray output(qint64 handle) { Q_UNUSED(handle); return {}; }
};

// The installed runner (the real one unless a test installed another).
Runner &runner();
// Installs a runner (nullptr: the real one); returns the previous one.
std::unique_ptr<Runner> setRunner(std::unique_ptr<Runner> r);

// Test runner: starts nothing, records every request.
class RecordingRunner : public Runner {
public:
    std::vector<StartRequest> requests;
    QStringList failing;        // program file names that fail to start
    QStringList onPath = {QStringLiteral("xdg-open"), QStringLiteral("xdg-email")};  // found as /usr/bin/<name>
    int pollsUntilFinished = 0; // finished() answers false this many times per process
    int exitCodeValue = 0;
    QStringList released;       // handles released, as text

    qint64 start(const StartRequest &request) override;
    qint64 startDetached(const StartRequest &request) override;
    bool finished(qint64 handle) override;
    int exitCode(qint64 handle) override;
    void release(qint64 handle) override;
    QString findExecutable(const QString &name) override;

private:
    std::vector<std::pair<qint64, int>> m_polls;  // handle, polls left
    qint64 m_next = 100;
};

// The native path of a program (see above), or "" when there is none.
QString resolveProgram(const QString &program);
// An executable file (native path) that is a program, not a document with the execute bit (as
// files on FAT and NTFS disks have): a binary or a script with its interpreter line.
bool isProgramFile(const QString &nativePath);

// A command line's program and arguments, as CreateProcess reads it without an application
// name: a quoted first token is the program; an unquoted one containing blanks is tried
// at each blank in turn ("C:\Program Files\x.exe -a" finds "C:\Program Files\x.exe"), and the
// first prefix naming a program wins, as Windows tries them. False for an empty command line.
bool SplitCommandLine(const QString &commandLine, QString &program, QStringList &arguments);

// Starts a program (Windows path or name) with its arguments in a working folder (Windows
// path; empty for ours). Detached: the process outlives the caller. Returns the process id
// (or handle) > 0, 0 when the program is missing, the folder is missing or the start failed.
qint64 StartProgram(const QString &program, const QStringList &arguments, const QString &workingFolder = {},
                    int show = SW_SHOWNORMAL);
// The same from a Windows command line.
qint64 StartCommandLine(const QString &commandLine, const QString &workingFolder = {}, int show = SW_SHOWNORMAL);
// VB's Shell(pathname, windowstyle): the task id; raises 53 when the program cannot start,
// 5 for an empty command line.
qint64 Shell(const QString &commandLine, int windowStyle = vbMinimizedFocus);

// Starts the program and waits, yielding to the event loop (Vb::WaitUntil), until it ends,
// stop() answers true or timeoutMs passes (negative: no bound). True when the process ended;
// false when it could not start or the wait was cut short (the process then goes on).
bool RunAndWait(const QString &program, const QStringList &arguments, const QString &workingFolder = {},
                int show = SW_SHOWNORMAL, const std::function<bool()> &stop = {}, int timeoutMs = -1,
                int *exitCode = nullptr);
// Starts an attached request and waits as RunAndWait does; the exit code and, for a request that
// captures it, the output come back. False when it could not start or the wait ran out.
bool RunRequest(const StartRequest &request, int timeoutMs, int *exitCode, QByteArray *output);
bool RunAndWaitCommandLine(const QString &commandLine, const QString &workingFolder = {}, int show = SW_SHOWNORMAL,
                           const std::function<bool()> &stop = {}, int timeoutMs = -1, int *exitCode = nullptr);

// ShellExecute(verb, file, parameters, directory, show). Verbs:
//  "" or "open": an address (http:, https:, ftp:, mailto:, file:, news:) or a document or folder
//               goes to xdg-open; a program (an ELF file or a script with "#!" that may run,
//               or a name found on PATH) starts with the parameters split by the Windows rules;
//  "explore":   a folder goes to xdg-open.
// Returns a value > 32 on success, else SE_ERR_FNF (2) for a missing file, SE_ERR_PNF (3) for
// a missing folder, SE_ERR_ACCESSDENIED (5), SE_ERR_NOASSOC (31) for a verb or file nothing
// handles. xdg-open runs as our child and is watched for a few seconds: when it fails (no
// program for the type, a program that cannot start), a box tells the user what could not be
// opened and why, as the system tells of a file it has no program for.
enum ShellExecuteResult : int { SE_ERR_FNF = 2, SE_ERR_PNF = 3, SE_ERR_ACCESSDENIED = 5, SE_ERR_NOASSOC = 31,
                                SE_OK = 42 };
int ShellExecute(const QString &verb, const QString &file, const QString &parameters = {},
                 const QString &directory = {}, int show = SW_SHOWNORMAL);
// ShellExecuteEx with the default verb: true when it started.
inline bool ShellOpen(const QString &file, const QString &directory = {}, int show = SW_SHOWNORMAL)
{
    return ShellExecute({}, file, {}, directory, show) > 32;
}

} // namespace Proc
