#pragma once
// What the program tests share: the program started with its probe on a virtual X server that
// xdotool drives, the settings file it starts on, the probe's answers (the row texts of a panel,
// the open menus, where a control is drawn), clicks, keys and typing through xdotool, and
// waiting until a panel lists some rows and not others.

#include "Perivo/Perivo.h"
#include "Platform/Settings/CodePage.h"
#include "Perivo/formats/PerivoMime.h"
#include "Platform/Jet/Dao.h"
#include "Tovrel/services/ShellInstance.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

namespace ShellProgramFixture {

// The program, or "" when it, xvfb-run or xdotool is missing.
inline QString programWithXdotool()
{
    const QString bin = QStringLiteral(TOVREL_PROGRAM);
    if (bin.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return {};
    return bin;
}

// Starts the program with the probe answering and waits until its window is ready.
inline testing::AssertionResult startWithProbe(ProgramRun::Run &run, const QString &bin)
{
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TOVREL_TEST_PROBE"), QStringLiteral("1"));
    if (!run.start(bin, {}, extra))
        return testing::AssertionFailure() << "the program did not start";
    ProgramRun::waitFor([&] { return QFileInfo::exists(run.readyFile()) || run.process().state() != QProcess::Running; },
                        60000);
    if (!QFileInfo::exists(run.readyFile()))
        return testing::AssertionFailure() << run.output().toStdString();
    return testing::AssertionSuccess();
}

// The settings file of the program's home, as it stands in text (CR LF ended lines).
inline void writeSettings(const QString &text)
{
    TestEnv::writeFile(QStringLiteral(".config/Tovrel/Tovrel.ini"), CodePage::toAnsi(text));
}

// The probe's answer to a question, "" when there is none.
inline QString ask(const QString &question, int timeoutMs = 5000)
{
    QString answer;
    return ShellInstance::ask(question, answer, timeoutMs) ? answer : QString();
}

// Clicks mouse button `button` (1 left, 3 right) `clicks` times at the point the probe answers
// to question, once it answers one, offset by dx, dy pixels; modifier: an xdotool key name held
// meanwhile ("ctrl"), or "".
inline testing::AssertionResult clickAt(const ProgramRun::Run &run, const QString &question, int clicks = 1,
                                        const QString &modifier = {}, int button = 1, int dx = 0, int dy = 0)
{
    QString point;
    if (!ProgramRun::waitFor([&] { return ShellInstance::ask(question, point, 2000) && point.contains(u' '); }, 30000))
        return testing::AssertionFailure() << "no point for " << question.toStdString() << ": " << point.toStdString()
                                           << "; the modal window: " << ask(QStringLiteral("modal")).toStdString();
    const QStringList xy = point.split(u' ');
    if (!run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(xy.value(0).toInt() + dx),
                                                    QString::number(xy.value(1).toInt() + dy)}))
        return testing::AssertionFailure() << "mousemove to " << point.toStdString();
    QThread::msleep(200);
    QStringList click;
    if (!modifier.isEmpty())
        click << QStringLiteral("keydown") << modifier;
    click << QStringLiteral("click") << QStringLiteral("--repeat") << QString::number(clicks) << QStringLiteral("--delay")
          << QStringLiteral("80") << QString::number(button);
    if (!modifier.isEmpty())
        click << QStringLiteral("keyup") << modifier;
    if (!run.onDisplay(QStringLiteral("xdotool"), click))
        return testing::AssertionFailure() << "xdotool click at " << point.toStdString();
    QThread::msleep(300);
    return testing::AssertionSuccess();
}

// A click on the row of panel n with that text (clicks 2: a double-click).
inline testing::AssertionResult clickRow(const ProgramRun::Run &run, int n, const QString &text, int clicks = 1,
                                         const QString &modifier = {})
{
    return clickAt(run, QStringLiteral("rect %1 %2").arg(n).arg(text), clicks, modifier);
}

// Presses each key (xdotool names: "F5", "ctrl+n", "Return") in turn.
inline bool keys(const ProgramRun::Run &run, const QStringList &names)
{
    for (const QString &k : names) {
        if (!run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("key"), k}))
            return false;
        QThread::msleep(150);
    }
    return true;
}

inline bool key(const ProgramRun::Run &run, const QString &name) { return keys(run, {name}); }

inline bool type(const ProgramRun::Run &run, const QString &text)
{
    return run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text});
}

// The open menus as the probe names them, and waiting until they are the wanted ones.
inline QString menus() { return ask(QStringLiteral("menus")); }

inline bool menusAre(const QString &wanted)
{
    return ProgramRun::waitFor([&] { return menus() == wanted; }, 15000);
}

inline QStringList rowsOf(int n)
{
    QString answer;
    if (!ShellInstance::ask(QStringLiteral("panel %1").arg(n), answer, 5000))
        return {QStringLiteral("<no answer>")};
    return answer.split(u'\t', Qt::SkipEmptyParts);
}

inline bool listsAll(int n, const QStringList &wanted, const QStringList &unwanted = {})
{
    return ProgramRun::waitFor(
        [&] {
            const QStringList rows = rowsOf(n);
            if (rows == QStringList{QStringLiteral("<no answer>")})
                return false;  // a shell that does not answer lists nothing
            for (const QString &w : wanted)
                if (!rows.contains(w))
                    return false;
            for (const QString &u : unwanted)
                if (rows.contains(u))
                    return false;
            return true;
        },
        15000);
}

// The memory map of a process ("" when it is gone).
inline QByteArray mapsOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/maps").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A letter pack named name of the project "Проекты\<project>" in the mail database, holding the
// message; false when the letter could not be stored.
inline bool packOfProject(const QString &name, const QString &project, const QByteArray &message)
{
    Perivo p;
    const QString file = p.GetDatabaseName();
    p.CorrectDB(file);
    mailHeader h;
    PerivoMime::GetSubItems(message, h);
    const qint32 letter = p.StoreLetter(h, QStringLiteral("Inbox"), int(message.size()));
    if (letter <= 0)
        return false;
    Dao::Database db = Dao::DBEngine::OpenDatabase(file);
    db.Execute(QStringLiteral(R"(INSERT INTO Packs (Name, Deleted) VALUES ("%1", False))").arg(name));
    db.Execute(QStringLiteral(R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (1, 1, "Проекты\%1", False))")
                   .arg(project));
    db.Execute(QStringLiteral("INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, %1)").arg(letter));
    db.Execute(QStringLiteral("UPDATE Files SET AVPchecked=1"));
    db.Close();
    return true;
}

} // namespace ShellProgramFixture
