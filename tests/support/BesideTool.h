#pragma once
// Rounds of a benchmark beside an outside tool doing the same work on the same server: each
// round runs both (the tool first in every other round), timing the wall clock of each and its
// CPU (getrusage of this process for ours, of the waited-for child for the tool). Each round is
// printed with the load average at its start; the counters give the ratios' spread.

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/resource.h>

class BesideTool {
public:
    explicit BesideTool(const char *name) : m_name(name) {}

    struct Sample {
        double wallMs = 0;
        double cpuMs = 0;
    };

    static double cpuMs(int who)
    {
        rusage r{};
        getrusage(who, &r);
        return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
    }

    static Sample ours(const std::function<void()> &work)
    {
        const double cpu = cpuMs(RUSAGE_SELF);
        QElapsedTimer clock;
        clock.start();
        work();
        return {double(clock.nsecsElapsed()) / 1e6, cpuMs(RUSAGE_SELF) - cpu};
    }

    // The tool run to its end; false in `ok` when it failed.
    static Sample tool(const QString &program, const QStringList &args, bool *ok = nullptr)
    {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        const double cpu = cpuMs(RUSAGE_CHILDREN);
        QElapsedTimer clock;
        clock.start();
        p.start(program, args);
        const bool finished = p.waitForFinished(-1);
        const Sample s{double(clock.nsecsElapsed()) / 1e6, cpuMs(RUSAGE_CHILDREN) - cpu};
        if (ok)
            *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        return s;
    }

    static QByteArray loadAverage()
    {
        QFile f(QStringLiteral("/proc/loadavg"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
    }

    // One round: `runOurs` and `runTool` in turns first; the round's wall time is ours.
    void round(benchmark::State &state, const std::function<Sample()> &runOurs, const std::function<Sample()> &runTool)
    {
        const QByteArray load = loadAverage();
        Sample a, b;
        if (m_rounds.size() % 2) {
            b = runTool();
            a = runOurs();
        } else {
            a = runOurs();
            b = runTool();
        }
        m_rounds.push_back({a, b});
        std::fprintf(stderr, "  %s round %zu: ours %.0f ms (CPU %.0f ms), tool %.0f ms (CPU %.0f ms): wall %.2fx, CPU %.2fx; load %s\n",
                     m_name, m_rounds.size(), a.wallMs, a.cpuMs, b.wallMs, b.cpuMs, a.wallMs / b.wallMs,
                     a.cpuMs / qMax(b.cpuMs, 1.0), load.constData());
        state.SetIterationTime(a.wallMs / 1e3);
    }

    void report(benchmark::State &state) const
    {
        if (m_rounds.empty())
            return;
        std::vector<double> wall, cpu;
        for (const auto &[a, b] : m_rounds) {
            wall.push_back(a.wallMs / b.wallMs);
            cpu.push_back(a.cpuMs / qMax(b.cpuMs, 1.0));
        }
        std::sort(wall.begin(), wall.end());
        std::sort(cpu.begin(), cpu.end());
        state.counters["wall_x_min"] = wall.front();
        state.counters["wall_x_max"] = wall.back();
        state.counters["cpu_x_min"] = cpu.front();
        state.counters["cpu_x_max"] = cpu.back();
        double toolWall = 0;
        for (const auto &r : m_rounds)
            toolWall += r.second.wallMs;
        state.counters["tool_ms"] = toolWall / double(m_rounds.size());
    }

private:
    const char *m_name;
    std::vector<std::pair<Sample, Sample>> m_rounds;
};
