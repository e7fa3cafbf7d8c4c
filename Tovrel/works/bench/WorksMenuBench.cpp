// Opening the Works menu of a project with 1,000 Works: reading its work.lst, making the
// submenu's items and filling the submenu's actions, beside reading the same file with "cat"
// (output to /dev/null) in the same run; once more with the submenu shown. Target: under 50 ms.

#include "Platform/Core/WinPath.h"
#include "Tovrel/panels/WorksMenu.h"
#include "Tovrel/works/WorksMenuView.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kWorks = 1000;

QString projectFolder()
{
    const QString native = QDir::tempPath() + QStringLiteral("/tovrel-works-bench");
    QDir().mkpath(native);
    const QString folder = WinPath::fromNative(native);
    WorkList works;
    for (int i = 0; i < kWorks; ++i) {
        WorkEntry w;
        w.Name = QStringLiteral("Рабочий каталог %1").arg(i);
        w.Paths = {QStringLiteral("C:\\Проекты\\Отчёты\\%1").arg(i), QStringLiteral("D:\\Старые\\%1").arg(i)};
        w.Template = QStringLiteral("*.doc,*.xls");
        w.AddPaths = {QStringLiteral("C:\\Проекты\\Бланки\\%1").arg(i)};
        w.AddTemplate = QStringLiteral("*.dot");
        w.ShowSubFolders = true;
        works << w;
    }
    Works::WorksAppend(folder, works);
    return folder;
}

void BM_WorksMenu1000(benchmark::State &state)
{
    const QString folder = projectFolder();
    QMenu menu;
    WorksMenuView view(&menu, [](int) {});
    for (auto _ : state) {
        WorkList works;
        Works::Works_read(folder, works);
        view.fill(WorksMenu::items(works));
        benchmark::DoNotOptimize(view.count());
    }
    if (view.count() != kWorks)
        state.SkipWithError("the menu lacks works");
}
BENCHMARK(BM_WorksMenu1000)->Unit(benchmark::kMillisecond);

// The same, with the submenu then shown on the (offscreen) screen and closed.
void BM_WorksMenu1000Shown(benchmark::State &state)
{
    const QString folder = projectFolder();
    QMenu menu;
    WorksMenuView view(&menu, [](int) {});
    for (auto _ : state) {
        WorkList works;
        Works::Works_read(folder, works);
        view.fill(WorksMenu::items(works));
        menu.popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        menu.hide();
    }
}
BENCHMARK(BM_WorksMenu1000Shown)->Unit(benchmark::kMillisecond);

void BM_CatWorkLst(benchmark::State &state)
{
    const QString file = WinPath::toNative(Works::fileOf(projectFolder()));
    const std::string command = "cat '" + file.toStdString() + "' > /dev/null";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_CatWorkLst)->Unit(benchmark::kMillisecond);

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
