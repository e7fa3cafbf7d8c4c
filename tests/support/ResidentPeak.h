#pragma once
// The resident peak of this process for the benchmarks: VmHWM in bytes, and a reset that starts
// it again from the current size, so one step's peak can be read on its own.

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

namespace ResidentPeak {

inline qint64 bytes()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

inline void reset()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace ResidentPeak
