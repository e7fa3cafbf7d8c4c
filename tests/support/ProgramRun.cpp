#include "tests/support/ProgramRun.h"

#include "tests/support/TestEnv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace ProgramRun {

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

bool catchesSignal(qint64 pid, int sig)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const quint64 mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask & (quint64(1) << (sig - 1))) != 0;
        }
    }
    return false;
}

bool processEnded(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return true;
    // pid (comm) state ...: the state follows the last ')'.
    const QByteArray stat = f.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 || stat.mid(close + 2, 1) == "Z";
}

QString missingXTool(const QStringList &tools)
{
    const QStringList all{QStringLiteral("xvfb-run"), QStringLiteral("xdotool"), QStringLiteral("xwininfo")};
    for (const QString &tool : tools.isEmpty() ? all : tools)
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return tool;
    return {};
}

Run::~Run()
{
    stop();
}

bool Run::start(const QString &program, const QStringList &arguments, const QProcessEnvironment &extra)
{
    m_program = program;
    m_ready = TestEnv::home() + QStringLiteral("/ready");
    m_display = TestEnv::home() + QStringLiteral("/display");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // The programs decide about the HTML engine's sandbox themselves, as for a user.
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    env.insert(extra);
    env.insert(QStringLiteral("TOVREL_READY_FILE"), m_ready);
    env.insert(QStringLiteral("TOVREL_PROGRAM_FILE"), program);
    env.insert(QStringLiteral("TOVREL_DISPLAY_FILE"), m_display);
    env.insert(QStringLiteral("TOVREL_WINDOW_MANAGER"), m_windowManager);
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
    // xvfb-run -a takes the first display number without a lock file, which two runs started at
    // once can both take: each test process starts its search at a number of its own.
    const QString firstDisplay = QString::number(100 + ::getpid() % 4000);
    // The keyboard has a Russian group beside the US one, as a Russian user's has. xdotool types
    // a character that no key carries by binding it to a spare key for the one press; a program
    // that reads the changed map late (on a loaded machine) gets the next character's binding or
    // none, and Cyrillic typed so came out garbled. A character on a key of its own comes out
    // whole. -noreset: the server keeps the map until the program connects (it resets when its
    // last client leaves).
    m_process.start(QStringLiteral("xvfb-run"),
                    QStringList{QStringLiteral("-a"), QStringLiteral("-n"), firstDisplay, QStringLiteral("-s"),
                                QStringLiteral("-noreset -screen 0 1280x800x24"), QStringLiteral("sh"), QStringLiteral("-c"),
                                QStringLiteral("printf '%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" > \"$TOVREL_DISPLAY_FILE\"; "
                                               "setxkbmap -layout us,ru || echo 'setxkbmap failed: Cyrillic typed by xdotool may come out garbled'; "
                                               "if [ -n \"$TOVREL_WINDOW_MANAGER\" ]; then "
                                               "\"$TOVREL_WINDOW_MANAGER\" >/dev/null 2>&1 & i=0; "
                                               "while [ $i -lt 50 ] && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q '#'; "
                                               "do sleep 0.1; i=$((i+1)); done; fi; "
                                               "exec \"$TOVREL_PROGRAM_FILE\" \"$@\""),
                                QStringLiteral("sh")} +
                        arguments);
    return m_process.waitForStarted(10000);
}

void Run::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    const pid_t group = pid_t(m_process.processId());
    ::kill(-group, SIGTERM);
    if (!m_process.waitForFinished(10000)) {
        ::kill(-group, SIGKILL);
        m_process.waitForFinished(5000);
    }
}

QStringList Run::readyLines() const
{
    const QString text = QString::fromUtf8(TestEnv::readFile(m_ready));
    if (!text.endsWith(u'\n'))
        return {};
    QStringList lines = text.split(u'\n');
    lines.removeLast();
    return lines;
}

qint64 Run::programPid() const
{
    QProcess pgrep;
    pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-P"), QString::number(m_process.processId())});
    if (!pgrep.waitForFinished(5000))
        return 0;
    const QString program = QFileInfo(m_program).canonicalFilePath();
    for (const QByteArray &line : pgrep.readAllStandardOutput().split('\n')) {
        const qint64 child = line.trimmed().toLongLong();
        if (child > 0 && QFileInfo(QStringLiteral("/proc/%1/exe").arg(child)).symLinkTarget() == program)
            return child;
    }
    return 0;
}

bool Run::onDisplay(const QString &tool, const QStringList &arguments, QByteArray *out) const
{
    const QStringList server = QString::fromLocal8Bit(TestEnv::readFile(m_display)).split(u'\n');
    if (server.size() < 2 || server.at(0).isEmpty())
        return false;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.at(0));
    env.insert(QStringLiteral("XAUTHORITY"), server.at(1));
    p.setProcessEnvironment(env);
    p.start(tool, arguments);
    if (!p.waitForFinished(30000))  // an X tool on a loaded machine may take seconds
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool Run::windowShown(const QString &title) const
{
    QByteArray tree;
    if (!onDisplay(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}, &tree))
        return false;
    return QString::fromUtf8(tree).contains(u'"' + title + u'"');
}

QString Run::windowTitles() const
{
    QByteArray tree;
    if (!onDisplay(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}, &tree))
        return QStringLiteral("(xwininfo failed)");
    QStringList titles;
    for (const QString &line : QString::fromUtf8(tree).split(u'\n')) {
        const qsizetype open = line.indexOf(u'"');
        const qsizetype close = line.indexOf(u'"', open + 1);
        if (open >= 0 && close > open + 1)
            titles << line.mid(open + 1, close - open - 1);
    }
    return titles.join(QStringLiteral(" | "));
}

QString Run::output()
{
    while (m_process.state() != QProcess::NotRunning && m_process.waitForReadyRead(200)) {
    }
    m_printed += m_process.readAll();
    return QString::fromLocal8Bit(m_printed);
}

QString Run::visibleWindow(const QString &title) const
{
    // xdotool matches a regular expression: every sign of the title stands for itself.
    QString pattern = QStringLiteral("^");
    for (const QChar c : title) {
        if (c.unicode() < 128 && !c.isLetterOrNumber() && c != u' ')
            pattern += u'\\';
        pattern += c;
    }
    pattern += u'$';
    QByteArray ids;
    if (!onDisplay(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern},
                   &ids))
        return {};
    return QString::fromLatin1(ids).split(u'\n', Qt::SkipEmptyParts).value(0);
}

} // namespace ProgramRun
