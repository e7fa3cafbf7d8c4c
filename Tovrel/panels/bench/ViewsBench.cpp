// The panel order of 100,000 rows (a folder's kinds and files with grouped sizes and dates):
// by name, by size and by date, ascending and descending. The list's own cost of moving its
// rows is FormsBench's.

#include "Tovrel/panels/PanelSort.h"

#include <QLocale>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

// Builds the rows for a given n once and keeps them in a static hash, so repeated benchmark runs
// sort the same data. The reference points into that hash; a later call with another n inserts
// there and may move it.
const QList<PanelSort::Row> &rows(int n)
{
    static QHash<int, QList<PanelSort::Row>> made;
    auto it = made.find(n);
    if (it != made.end())
        return *it;
    // The fixed seed gives the same rows in every run, which keeps timings comparable.
    QRandomGenerator rng(12);
    const QLocale ru(QLocale::Russian);
    const char *const kinds[] = {"CloseFold", "Work", "Relative", "Plans", "Package"};
    QList<PanelSort::Row> out;
    out.reserve(n);
    // The ".." row counts as row 0, so the loop starts at 1 and the list ends with n rows.
    out.append({QStringLiteral("DirUp"), QStringLiteral(".."), {}, {}, {}});
    for (int i = 1; i < n; ++i) {
        PanelSort::Row r;
        // Every twentieth row is a folder kind with an empty size; the others are files.
        const bool file = i % 20 != 0;
        r.kind = file ? QStringLiteral("Any_File") : QString::fromLatin1(kinds[i % 5]);
        r.text = (i % 3 ? QStringLiteral("Отчёт %1") : QStringLiteral("report_%1")).arg(rng.bounded(1000000));
        r.type = file ? QStringLiteral("txt") : QStringLiteral(" Рабочий каталог");
        // The cast to qint64 comes before the multiplication: the product can reach nearly 2^33,
        // beyond 32 bits.
        r.size = file ? ru.toString(qint64(rng.bounded(1u << 31)) * (1 + i % 4)) : QString();
        // Days stop at 28, so each date exists in its month. The hour is not padded: "05.03.2012
        // 7:04:09".
        r.date = QStringLiteral("%1.%2.20%3 %4:%5:%6")
                     .arg(1 + rng.bounded(28), 2, 10, QLatin1Char('0'))
                     .arg(1 + rng.bounded(12), 2, 10, QLatin1Char('0'))
                     .arg(10 + rng.bounded(15))
                     .arg(rng.bounded(24))
                     .arg(rng.bounded(60), 2, 10, QLatin1Char('0'))
                     .arg(rng.bounded(60), 2, 10, QLatin1Char('0'));
        out.append(r);
    }
    return *made.insert(n, out);
}

void BM_PanelOrder(benchmark::State &state)
{
    const int n = int(state.range(0));
    const int column = int(state.range(1));
    const int order = int(state.range(2));
    // Fetched before the timed loop, so making the rows is not measured.
    const QList<PanelSort::Row> &r = rows(n);
    for (auto _ : state) {
        std::vector<int> idx = PanelSort::order(r, column, order);
        benchmark::DoNotOptimize(idx.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_PanelOrder)
    ->ArgNames({"rows", "column", "desc"})
    ->Args({100000, PanelSort::ByName, 0})
    ->Args({100000, PanelSort::ByName, 1})
    ->Args({100000, PanelSort::ByType, 0})
    ->Args({100000, PanelSort::BySize, 0})
    ->Args({100000, PanelSort::BySize, 1})
    ->Args({100000, PanelSort::ByDate, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
