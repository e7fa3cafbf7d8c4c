#pragma once
// The large folders the listing benchmarks read: n empty files named file0000000.txt … with
// five extensions in turn and a Newname.dat of 3,000 display names, made once under
// /tmp/tovrel-panel-bench and kept for later runs (a marker file says a folder is complete).

#include "Platform/Core/WinPath.h"
#include "Tovrel/services/ShellNames.h"

#include <QDir>
#include <QFile>
#include <QLatin1Char>
#include <QString>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace BenchFolders {

inline constexpr int kRecords = 3000;

inline QString nameOf(int i)
{
    static const char *const ext[] = {"txt", "doc", "pdf", "xls", "jpg"};
    return QStringLiteral("file%1.%2").arg(i, 7, 10, QLatin1Char('0')).arg(QLatin1String(ext[i % 5]));
}

// The native path of the folder of n entries, made when missing.
inline QString folderOf(int n)
{
    const QString native = QStringLiteral("/tmp/tovrel-panel-bench/names-%1").arg(n);
    if (QFile::exists(native + QStringLiteral("/.complete")))
        return native;
    QDir(native).removeRecursively();
    QDir().mkpath(native);
    const int dfd = ::open(QFile::encodeName(native).constData(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < n; ++i) {
        const int fd = ::openat(dfd, QFile::encodeName(nameOf(i)).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
    ::close(dfd);
    // Display names for every n / kRecords-th file, written by the shell's own writer.
    NameTable t;
    const int step = std::max(1, n / kRecords);
    for (int i = 0; i < n && t.size() < kRecords; i += step) {
        const QString name = nameOf(i);
        ShellNames::nnAddItemTo(t, name.section(QLatin1Char('.'), 0, 0), name.section(QLatin1Char('.'), 1),
                                QStringLiteral("Документ %1").arg(i), QStringLiteral("док"), 0, 0);
    }
    ShellNames::nnSaveTable(t, 0, WinPath::fromNative(native));
    QFile marker(native + QStringLiteral("/.complete"));
    marker.open(QIODevice::WriteOnly);
    return native;
}

} // namespace BenchFolders
