#pragma once
// A program of the build run for its program tests: under xvfb-run with a virtual X server of
// its own, in a process group of its own (so a test that fails midway ends the server and the
// program too), with the ready file the program writes once its main window is shown and the
// display file that names the server for the X tools (xdotool, xwininfo).

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace ProgramRun {

// Polls done every 50 ms until it holds; false when timeoutMs passed first.
bool waitFor(const std::function<bool()> &done, int timeoutMs);
// Whether a running process catches signal sig (its handler is installed), from /proc.
bool catchesSignal(qint64 pid, int sig);
// Whether a process has ended (gone, or a zombie not yet reaped).
bool processEnded(qint64 pid);
// The first of tools (none given: the X tools the program tests drive, xvfb-run, xdotool and
// xwininfo) that is not installed, "" when all are.
QString missingXTool(const QStringList &tools = {});

class Run {
public:
    Run() = default;
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    // Starts program (with arguments) under xvfb-run on a 1280x800 screen and a keyboard of a US
    // and a Russian group (xdotool types Cyrillic from its keys); the environment is
    // the test's own without QT_QPA_PLATFORM, plus extra, plus TOVREL_READY_FILE and
    // TOVREL_DISPLAY_FILE. False when xvfb-run did not start.
    bool start(const QString &program, const QStringList &arguments = {}, const QProcessEnvironment &extra = {});
    // A window manager (an installed program, "openbox") started on the server before the
    // program, which starts once the manager has taken the screen (at most 5 s later). Set
    // before start.
    void setWindowManager(const QString &program) { m_windowManager = program; }
    // SIGTERM to the group, SIGKILL when it has not ended within 10 s.
    void stop();

    QProcess &process() { return m_process; }
    // Files in the test's home, named when start runs.
    QString readyFile() const { return m_ready; }
    QString displayFile() const { return m_display; }
    // The ready file's lines once its last line is complete, else none.
    QStringList readyLines() const;
    // The program's own process under xvfb-run (0 while there is none).
    qint64 programPid() const;

    // Runs a tool on the program's X server; false when it could not or failed.
    bool onDisplay(const QString &tool, const QStringList &arguments, QByteArray *out = nullptr) const;
    // Whether a window with this title is on the program's X server (xwininfo).
    bool windowShown(const QString &title) const;
    // For failure messages: the titles of the windows on the program's X server, and what the
    // program has printed so far.
    QString windowTitles() const;
    QString output();
    // The id of a mapped window of exactly this title (xdotool), "" when none is on the screen;
    // a window hidden but kept has none.
    QString visibleWindow(const QString &title) const;

private:
    QString m_program, m_ready, m_display, m_windowManager;
    QProcess m_process;
    QByteArray m_printed;
};

} // namespace ProgramRun
