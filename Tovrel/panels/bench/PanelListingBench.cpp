// The listing of a folder of 100,000 files and of one of 1,000,000 names, with a Newname.dat of
// 3,000 records: the time to the first rows, to the complete rows with display names, and the
// memory the rows take, beside "ls -l" of the same folder (output to /dev/null) in the same run.
// The folders are made once under /tmp/tovrel-panel-bench and kept for later runs.
//
// The same listing put into a list view as the main window's panel does (report view, the
// panel's seven columns, the first rows shown and painted while the rest is read, the rows taken
// into the list as they are made): the time to
// the first painted rows, to the whole list shown, and the memory the process grew by, beside
// "ls -l" with its own peak memory. As in the main window, the folder's desktop.ini (which these
// folders lack) is looked for by its name first, and in any letter case in the listing's read.

#include "Platform/Core/WinPath.h"
#include "Tovrel/services/DesktopIni.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelListing.h"
#include "Tovrel/panels/PanelNames.h"
#include "Tovrel/panels/bench/BenchFolders.h"

#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using BenchFolders::folderOf;

double residentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

double peakMb(int who)
{
    rusage u{};
    ::getrusage(who, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void BM_Listing(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString folder = WinPath::fromNative(folderOf(n));
    PanelListing::Request r;
    r.panel = 4;
    r.path = folder;
    r.filter.ShowFolders = r.filter.ShowFiles = true;
    double firstMs = 0, listMs = 0, namesMs = 0, rowsMb = 0;
    qint64 rows = 0, named = 0;
    for (auto _ : state) {
        const double before = residentMb();
        QElapsedTimer timer;
        timer.start();
        r.firstRows = [&](const std::vector<PanelRow> &, bool) { firstMs += double(timer.nsecsElapsed()) / 1e6; };
        PanelListing::Listing l = PanelListing::List(r);
        const double thisList = double(timer.nsecsElapsed()) / 1e6;
        listMs += thisList;
        NameTable table;
        PanelNames::LoadTable(table, {4, folder, std::nullopt, {}, {}, {}});
        PanelNames::ReplaceNames(l.rows, table);
        const double total = double(timer.nsecsElapsed()) / 1e9;
        namesMs += total * 1e3 - thisList;
        state.SetIterationTime(total);
        rows = qint64(l.rows.size());
        named = 0;
        for (const PanelRow &row : l.rows)
            named += !row.sub[Panels::ColNewName].isEmpty();
        rowsMb = residentMb() - before;
        benchmark::DoNotOptimize(l.rows.data());
    }
    const double it = double(state.iterations());
    state.counters["first_rows_ms"] = firstMs / it;
    state.counters["rows_ms"] = listMs / it;
    state.counters["rows"] = double(rows);
    state.counters["named"] = double(named);
    state.counters["names_ms"] = namesMs / it;
    state.counters["rows_mb"] = rowsMb;
    state.counters["peak_rss_mb"] = peakMb(RUSAGE_SELF);
}

// "ls -l" through GNU time when it is there: a process started from this one would count this
// one's size as its own peak, GNU time reports its child's alone.
void BM_LsL(benchmark::State &state)
{
    const int n = int(state.range(0));
    QByteArray folder = QFile::encodeName(folderOf(n));
    const bool timed = QFile::exists(QStringLiteral("/usr/bin/time"));
    QByteArray report = QFile::encodeName(QDir::tempPath()) + "/tovrel-ls-peak-" + QByteArray::number(::getpid());
    double peak = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        std::vector<char *> argv;
        if (timed)
            argv = {const_cast<char *>("/usr/bin/time"), const_cast<char *>("-f"), const_cast<char *>("%M"),
                    const_cast<char *>("-o"), report.data()};
        for (char *a : {const_cast<char *>("ls"), const_cast<char *>("-l"), folder.data()})
            argv.push_back(a);
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (rc != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("ls -l failed");
            break;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        QFile f(QFile::decodeName(report));
        if (timed && f.open(QIODevice::ReadOnly))
            peak = f.readAll().trimmed().toDouble() / 1024.0;
    }
    QFile::remove(QFile::decodeName(report));
    state.counters["peak_rss_mb"] = timed ? peak : peakMb(RUSAGE_CHILDREN);
}

// Rows at the end of the list, as the panel adds them.
void addRows(Forms::ListView &lv, const std::vector<PanelRow> &rows)
{
    auto &items = lv.ListItems();
    for (const PanelRow &row : rows) {
        const QString &other = row.otherKind.isEmpty() ? row.kind : row.otherKind;
        Forms::ListItem *it = items.Add(0, row.key, row.text, other, row.kind);
        if (row.tag.isValid())
            it->setTag(row.tag);
        if (!row.toolTip.isEmpty())
            it->setToolTipText(row.toolTip);
        for (int j = 1; j < Panels::ColumnCount; ++j)
            if (!row.sub[size_t(j)].isEmpty())
                it->setSubItems(j, row.sub[size_t(j)]);
    }
}

void BM_ListingInView(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString folder = WinPath::fromNative(folderOf(n));
    double firstMs = 0, grownMb = 0;
    for (auto _ : state) {
        Forms::ListView lv;
        lv.resize(800, 600);
        for (const char *caption : {"Имя", "Тип", "Размер", "Дата", "Атрибуты", "№", "Описание"})
            lv.ColumnHeaders().Add(0, {}, QString::fromUtf8(caption), 1440);
        lv.setView(Forms::ListView::lvwReport);
        lv.show();
        QCoreApplication::processEvents();
        const double before = residentMb();
        QElapsedTimer timer;
        timer.start();
        QString picture;
        qint32 fore = 0, back = 0, method = 0;
        const bool lookAfterRows = !QFileInfo::exists(WinPath::toNative(folder) + QStringLiteral("/desktop.ini"));
        if (!lookAfterRows)
            DesktopIni::Read_desktop_ini(folder, picture, fore, back, method);
        PanelListing::Request r;
        r.panel = 4;
        r.path = folder;
        r.view = 3;
        r.filter.ShowFolders = r.filter.ShowFiles = true;
        r.firstRowsCount = 2000;
        bool partial = false;
        r.firstRows = [&](const std::vector<PanelRow> &rows, bool isPartial) {
            if (!isPartial)
                return;
            addRows(lv, rows);
            lv.repaint();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            firstMs += double(timer.nsecsElapsed()) / 1e6;
            partial = true;
        };
        size_t listed = 0;
        r.takeRows = [&](std::vector<PanelRow> &rows, size_t) {
            if (partial)
                lv.ListItems().Clear();
            partial = false;
            addRows(lv, rows);
            listed += rows.size();
        };
        PanelListing::Listing l = PanelListing::List(r);
        if (lookAfterRows && !l.desktopIni.isEmpty())
            DesktopIni::Read_desktop_ini(folder, picture, fore, back, method);
        if (partial)
            lv.ListItems().Clear();
        addRows(lv, l.rows);
        listed += l.rows.size();
        std::vector<PanelRow>().swap(l.rows);  // as the panel does once the list holds them
        lv.repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        grownMb = residentMb() - before;
        if (lv.ListItems().Count() != int(listed)) {
            state.SkipWithError("the list does not hold every row");
            break;
        }
    }
    state.counters["first_rows_ms"] = firstMs / double(state.iterations());
    state.counters["grown_mb"] = grownMb;
    state.counters["peak_rss_mb"] = peakMb(RUSAGE_SELF);
}

BENCHMARK(BM_ListingInView)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Listing)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LsL)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
