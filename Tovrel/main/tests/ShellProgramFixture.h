#pragma once
// What the program tests share: the program started with its probe on a virtual X server that
// xdotool drives, the row texts of a panel, and waiting until a panel lists some rows and not
// others.

#include "Tovrel/main/ShellInstance.h"
#include "tests/support/ProgramRun.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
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
        return testing::AssertionFailure() << run.process().readAll().toStdString();
    return testing::AssertionSuccess();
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

} // namespace ShellProgramFixture
