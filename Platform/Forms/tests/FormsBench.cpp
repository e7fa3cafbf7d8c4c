// Filling and sorting a list of 100,000 items, as a big folder does.

#include "Platform/Forms/ListView.h"
#include "Platform/Forms/ListViewModel.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace Forms;

namespace {

void fill(ListView &lv, int n)
{
    auto &items = lv.ListItems();
    for (int i = 0; i < n; ++i) {
        // 7919 is a prime that does not divide 100,000, so with that n the products modulo n give
        // every number from 0 to n - 1 once and out of order: 0, 7919, 15838. The names are then
        // distinct and unsorted. The product fits an int up to about 271,000 items.
        ListItem *item = items.Add(0, QStringLiteral("k%1").arg(i), QStringLiteral("Файл %1").arg((i * 7919) % n),
                                   QStringLiteral("Any_File"), QStringLiteral("Any_File"));
        item->setSubItems(1, QStringLiteral("txt"));
        item->setSubItems(2, QString::number(i));
    }
    // Appended items are published in a batch later, from the event loop; this does it at once, so
    // the fill is complete on return.
    lv.model()->flush();
}

void makeColumns(ListView &lv)
{
    for (const char *h : {"Имя", "Тип", "Размер", "Дата", "Атрибуты", "AltFlag", "NewNameList№"})
        lv.ColumnHeaders().Add(0, {}, QString::fromUtf8(h));
}

void BM_Fill(benchmark::State &state)
{
    // The list is made anew inside the timed loop, so its creation, the fill, the layout and the
    // first paint are all measured.
    for (auto _ : state) {
        ListView lv;
        makeColumns(lv);
        lv.setView(int(state.range(1)));
        lv.resize(800, 600);
        lv.show();
        fill(lv, int(state.range(0)));
        QCoreApplication::processEvents();
        lv.grab();  // the first paint lays the items out
        benchmark::DoNotOptimize(lv.ListItems().Count());
    }
}
// Arguments: item count, view (0 icons, 1 small icons, 2 list, 3 report).
BENCHMARK(BM_Fill)->Args({100000, 3})->Args({100000, 2})->Args({100000, 0})->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State &state)
{
    ListView lv;
    makeColumns(lv);
    lv.setView(ListView::lvwReport);
    lv.resize(800, 600);
    lv.show();
    fill(lv, int(state.range(0)));
    bool descending = false;
    for (auto _ : state) {
        // Sorting is off while the key and order change, so the whole sort falls to
        // setSorted(true). The order alternates, so each pass has rows to move.
        lv.setSorted(false);
        lv.setSortKey(0);
        lv.setSortOrder(descending ? ListView::lvwDescending : ListView::lvwAscending);
        lv.setSorted(true);
        QCoreApplication::processEvents();
        descending = !descending;
    }
}
BENCHMARK(BM_Sort)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_KeyLookup(benchmark::State &state)
{
    ListView lv;
    makeColumns(lv);
    fill(lv, 100000);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lv.ListItems().Item(QStringLiteral("k%1").arg(i)));
        // The step shares no factor with 100,000, so every key is looked up once, scattered,
        // before one repeats.
        i = (i + 7919) % 100000;
    }
}
BENCHMARK(BM_KeyLookup);

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the QApplication, which chooses its platform when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
