// A project of 1,000 and 10,000 files (100 files a folder) sent to the archive of finished
// projects and back, beside `mv` there and back in the same run: as a user does it (the main
// window loaded by the program's start-up, on a virtual X server when there is one, the row
// clicked and "Проекты" > "Отправить в архив" / "Восстановить из Архива" chosen, the time from
// the click on the item to the project in its place, the journal gone and the window listing
// again), and through the logic alone; the same with the archive on tmpfs (/dev/shm), beside
// `cp -a` and `rm -r` each way; a backup copy beside `cp -a`. Each menu round is one pair of
// moves beside one pair of `mv`; the counters give the median and the spread of the rounds and
// the load average at the start and the end of the run. In the same rounds, the floors of what
// `mv` does not pay: a bare main window whose menu item only renames the folder, clicked the same
// way (bare_ms, bare_x beside mv), and the flushes a move needs on the same disk (sync_ms: a small
// new file synced, linked and its folder synced, as the journal is, and one database log's page
// written and synced; two moves' worth; journal_ms the journal's part).

#include "Lomdex/cAddressbook.h"
#include "Perivo/Perivo.h"
#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Settings/CodePage.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/finished/FinishedMove.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/services/ShellSettings.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <cstdio>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Trees {
    QString projects, archive;  // native
};

QString diskBase()
{
    static QTemporaryDir dir(QDir::homePath() + QStringLiteral("/finished-bench-XXXXXX"));
    return dir.path();
}

QString shmBase()
{
    static QTemporaryDir dir(QStringLiteral("/dev/shm/finished-bench-XXXXXX"));
    return dir.path();
}

// The projects root with project "Big" of n files; the archive root beside it or on tmpfs.
Trees make(int n, bool crossDevice)
{
    const QString tag = QString::number(n) + (crossDevice ? QStringLiteral("x") : QStringLiteral("s"));
    Trees t{diskBase() + QStringLiteral("/Проекты") + tag,
            (crossDevice ? shmBase() : diskBase()) + QStringLiteral("/Архив") + tag};
    QDir().mkpath(t.archive);
    const QString big = t.projects + QStringLiteral("/Big");
    if (!QDir(big).exists() && !QDir(t.archive + QStringLiteral("/Big")).exists()) {
        const QByteArray body(512, 'x');
        for (int i = 0; i < n; ++i) {
            const QString folder = big + QStringLiteral("/d%1").arg(i / 100);
            if (i % 100 == 0)
                QDir().mkpath(folder);
            QFile f(folder + QStringLiteral("/f%1.txt").arg(i));
            f.open(QIODevice::WriteOnly);
            f.write(body);
        }
    }
    return t;
}

bool run(const QString &program, const QStringList &args)
{
    return QProcess::execute(program, args) == 0;
}

Finished::Context context(const Finished::Roots &roots, const QString &base)
{
    Finished::Context c;
    c.roots = roots;
    c.base = base;
    return c;
}

void sendAndBack(benchmark::State &state, bool crossDevice)
{
    const Trees t = make(int(state.range(0)), crossDevice);
    const Finished::Roots roots{WinPath::fromNative(t.projects), WinPath::fromNative(t.archive)};
    PanelFileOp::Row row;
    row.kind = QStringLiteral("CloseFold");
    row.text = QStringLiteral("Big");
    const NameTable table;
    for (auto _ : state) {
        for (Finished::Direction d : {Finished::Direction::Send, Finished::Direction::Restore}) {
            const QString base = d == Finished::Direction::Send ? roots.projects : roots.archive;
            const Finished::Outcome out = Finished::move(Finished::plan({row}, base, roots, d, table), context(roots, base), d);
            if (out.moved.size() != 1)
                state.SkipWithError("the project did not move");
        }
    }
}

// The program's own run of a command, timed: posix_spawn and wait, as a shell runs mv.
double spawnedMs(const std::vector<QByteArray> &args)
{
    std::vector<QByteArray> a = args;
    std::vector<char *> argv;
    for (QByteArray &x : a)
        argv.push_back(x.data());
    argv.push_back(nullptr);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
}

double firstLoad(const QString &loadavg)
{
    return loadavg.section(u' ', 0, 0).toDouble();
}

// The program folder with the mail database and the address book, as a user's program has them.
QString programFolder()
{
    static const QString app = [] {
        const QString folder = diskBase() + QStringLiteral("/app");
        QDir().mkpath(folder);
        const QString win = WinPath::fromNative(folder);
        QuentaSettings::setAppPath(win);
        cQuenta::instance().setAppPath(win);
        Perivo mail;
        mail.setAppPath(win);
        QDir().mkpath(QFileInfo(WinPath::toNative(mail.GetDatabaseName())).absolutePath());
        mail.CorrectDB(mail.GetDatabaseName());
        cAddressbook &book = cAddressbook::instance();
        book.setAppPath(win);
        book.CorrectDB(book.GetDatabasename());
        return win;
    }();
    return app;
}

// The main window as the program loads it, the view window on current.
std::unique_ptr<Form1> shellOn(const Finished::Roots &roots, const QString &current)
{
    const QString ini = WinPath::toNative(ShellSettings::IniPath());
    QDir().mkpath(QFileInfo(ini).path());
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly))
        return nullptr;
    f.write(CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + roots.projects + QStringLiteral("\r\nArcProjects=") +
                             roots.archive + QStringLiteral("\r\nCurrentProject=") + current +
                             QStringLiteral("\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\n")));
    f.close();
    auto form = std::make_unique<Form1>();
    form->setAppPath(programFolder());
    form->unloadWaitMs = 300;
    form->quickLaunchNoticeMs = 0;
    ShellStartup::install(*form);
    form->runLoad();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    QApplication::processEvents();
    return form;
}

// The item of the open menu clicked; the milliseconds from that click until done holds (the events
// handled meanwhile), or an error.
double clickedUntil(QMenu *menu, QAction *item, const std::function<bool()> &done, std::string &error)
{
    const QPoint at = menu->actionGeometry(item).center();
    QElapsedTimer t;
    t.start();
    UserInput::click(menu, at);
    while (!done() && t.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (!done())
        error = "the project did not arrive";
    return ms;
}

// The row of the project clicked in the view window, then "Проекты" and the archive item (read
// as "caption") clicked; the milliseconds from that click until done holds, or an error.
double fromTheMenu(Form1 &form, const QString &row, const QString &caption, const std::function<bool()> &done,
                   std::string &error)
{
    QAbstractItemView *view = form.ListView1(1)->currentView();
    if (!UserInput::waitUntil([&] { return UserInput::rowWithText(view, row).isValid(); }, 10000)) {
        error = "the view window does not list the project";
        return -1;
    }
    UserInput::clickRow(view, UserInput::rowWithText(view, row));
    if (const QString why = UserInput::chooseMenu(form.menuBar(), {QStringLiteral("Проекты")}); !why.isEmpty()) {
        error = why.toStdString();
        return -1;
    }
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QAction *item = form.Menus(QStringLiteral("mnuProjSendRepostry"))->action();
    if (!menu || UserInput::plainCaption(item->text()) != caption) {
        error = "no item \"" + caption.toStdString() + "\" in the open menu";
        UserInput::closePopups();
        return -1;
    }
    return clickedUntil(menu, item, done, error);
}

// A bare main window of the program's size: a list with the project's row, a menu bar
// "Проекты" whose item only renames the folder from `from` to `to`; the row and the item
// clicked as fromTheMenu clicks them, the milliseconds until done holds, or an error.
double fromABareMenu(QSize size, const QByteArray &from, const QByteArray &to, const std::function<bool()> &done,
                     std::string &error)
{
    QMainWindow window;
    auto *list = new QListWidget;
    list->addItem(QStringLiteral("Big"));
    window.setCentralWidget(list);
    QAction *item = window.menuBar()->addMenu(QStringLiteral("Проекты"))->addAction(QStringLiteral("Переименовать"));
    QObject::connect(item, &QAction::triggered, [&] {
        if (::rename(from.constData(), to.constData()) != 0)
            error = "rename failed";
    });
    window.resize(size);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        error = "the bare window was not shown";
        return -1;
    }
    QApplication::processEvents();
    UserInput::clickRow(list, UserInput::rowWithText(list, QStringLiteral("Big")));
    if (const QString why = UserInput::chooseMenu(window.menuBar(), {QStringLiteral("Проекты")}); !why.isEmpty()) {
        error = why.toStdString();
        return -1;
    }
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu) {
        error = "the bare menu did not open";
        return -1;
    }
    const double ms = clickedUntil(menu, item, done, error);
    return error.empty() ? ms : -1;
}

// The flushes one move needs that mv does not pay, on the disk of folder (native): the journal
// (a small new file's bytes synced, its name linked, its folder synced, by the save routine) and
// one commit's page written into a database log and synced; the milliseconds, or -1. journalMs:
// the journal's part.
double syncMs(const QString &folder, double &journalMs)
{
    const QString journal = folder + QStringLiteral("/sync.journal");
    const QByteArray log = QFile::encodeName(folder + QStringLiteral("/sync.wal"));
    const int fd = ::open(log.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    // A log as a kept connection has it: written from its start again after a checkpoint.
    const QByteArray page(4096 + 24, 'w');
    bool ok = ::pwrite(fd, page.constData(), size_t(page.size()), 0) == page.size() && ::fdatasync(fd) == 0;
    QElapsedTimer t;
    t.start();
    AtomicFile::Group group;
    group.add(journal, QByteArray(160, 'j'));
    ok = group.commit() && ok;
    journalMs = double(t.nsecsElapsed()) / 1e6;
    ok = ok && ::pwrite(fd, page.constData(), size_t(page.size()), 32) == page.size() && ::fdatasync(fd) == 0;
    const double ms = double(t.nsecsElapsed()) / 1e6;
    ::close(fd);
    QFile::remove(journal);
    return ok ? ms : -1;
}

struct Spread {
    std::vector<double> v;
    double median() const
    {
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s.empty() ? 0 : s.size() % 2 ? s[s.size() / 2] : (s[s.size() / 2 - 1] + s[s.size() / 2]) / 2;
    }
    double min() const { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
    double max() const { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
};

// Each round: mv there and back, the bare window's rename there and back, the flushes of two
// moves, then the same project sent and restored from the menu bar.
void BM_MenuArchiveAndBackBesideMv(benchmark::State &state)
{
    const int n = int(state.range(0));
    const Trees t = make(n, false);
    const Finished::Roots roots{WinPath::fromNative(t.projects), WinPath::fromNative(t.archive)};
    const QByteArray here = QFile::encodeName(t.projects + QStringLiteral("/Big"));
    const QByteArray there = QFile::encodeName(t.archive + QStringLiteral("/Big"));
    const QString journal = Finished::journalFile();
    const QString loadBefore = loadAverage();
    Spread menu, mv, ratio, bare, bareRatio, sync, journals;
    // The bare window takes the main window's size.
    QSize windowSize;
    if (std::unique_ptr<Form1> form = shellOn(roots, roots.projects))
        windowSize = form->size();
    const QString syncFolder = diskBase() + QStringLiteral("/sync");
    QDir().mkpath(syncFolder);
    for (auto _ : state) {
        const double mvMs = spawnedMs({"mv", here, there});
        const double mvBackMs = spawnedMs({"mv", there, here});
        if (mvMs < 0 || mvBackMs < 0) {
            state.SkipWithError("mv failed");
            return;
        }
        double bareMs = 0;
        for (const bool send : {true, false}) {
            const QByteArray &from = send ? here : there, &to = send ? there : here;
            std::string error;
            const double ms = fromABareMenu(
                windowSize, from, to, [&] { return QFileInfo::exists(QFile::decodeName(to)) && !QFileInfo::exists(journal); },
                error);
            if (!error.empty()) {
                state.SkipWithError(error.c_str());
                return;
            }
            bareMs += ms;
        }
        double journalMs = 0, journalBackMs = 0;
        const double syncs = syncMs(syncFolder, journalMs) + syncMs(syncFolder, journalBackMs);
        if (syncs < 0) {
            state.SkipWithError("the flushes failed");
            return;
        }
        double menuMs = 0;
        for (const bool send : {true, false}) {
            std::unique_ptr<Form1> form = shellOn(roots, send ? roots.projects : roots.archive);
            if (!form) {
                state.SkipWithError("the main window was not shown");
                return;
            }
            windowSize = form->size();
            const QByteArray arrived = send ? there : here;
            std::string error;
            const double ms = fromTheMenu(
                *form, QStringLiteral("Big"), send ? QStringLiteral("Отправить в Архив") : QStringLiteral("Восстановить из Архива"),
                [&] { return QFileInfo::exists(QFile::decodeName(arrived)) && !QFileInfo::exists(journal); }, error);
            form.reset();
            if (!error.empty()) {
                state.SkipWithError(error.c_str());
                return;
            }
            menuMs += ms;
        }
        state.SetIterationTime(menuMs / 1e3);
        menu.v.push_back(menuMs);
        mv.v.push_back(mvMs + mvBackMs);
        ratio.v.push_back(menuMs / (mvMs + mvBackMs));
        bare.v.push_back(bareMs);
        bareRatio.v.push_back(bareMs / (mvMs + mvBackMs));
        sync.v.push_back(syncs);
        journals.v.push_back(journalMs + journalBackMs);
    }
    const QString loadAfter = loadAverage();
    std::fprintf(stderr, "menu beside mv, %d files: loadavg before %s; after %s\n", n, qPrintable(loadBefore),
                 qPrintable(loadAfter));
    state.counters["menu_ms"] = menu.median();
    state.counters["menu_min"] = menu.min();
    state.counters["menu_max"] = menu.max();
    state.counters["mv_ms"] = mv.median();
    state.counters["mv_min"] = mv.min();
    state.counters["mv_max"] = mv.max();
    state.counters["ratio"] = ratio.median();
    state.counters["ratio_min"] = ratio.min();
    state.counters["ratio_max"] = ratio.max();
    state.counters["bare_ms"] = bare.median();
    state.counters["bare_min"] = bare.min();
    state.counters["bare_max"] = bare.max();
    state.counters["bare_x"] = bareRatio.median();
    state.counters["sync_ms"] = sync.median();
    state.counters["sync_min"] = sync.min();
    state.counters["sync_max"] = sync.max();
    state.counters["journal_ms"] = journals.median();
    state.counters["load1"] = (firstLoad(loadBefore) + firstLoad(loadAfter)) / 2;
}

void BM_ArchiveAndBack(benchmark::State &state)
{
    sendAndBack(state, false);
}

void BM_MvAndBack(benchmark::State &state)
{
    const Trees t = make(int(state.range(0)), false);
    for (auto _ : state)
        if (!run(QStringLiteral("mv"), {t.projects + QStringLiteral("/Big"), t.archive + QStringLiteral("/Big")}) ||
            !run(QStringLiteral("mv"), {t.archive + QStringLiteral("/Big"), t.projects + QStringLiteral("/Big")}))
            state.SkipWithError("mv failed");
}

void BM_ArchiveAndBackTmpfs(benchmark::State &state)
{
    sendAndBack(state, true);
}

void BM_CpRmAndBackTmpfs(benchmark::State &state)
{
    const Trees t = make(int(state.range(0)), true);
    const QString here = t.projects + QStringLiteral("/Big"), there = t.archive + QStringLiteral("/Big");
    for (auto _ : state)
        if (!run(QStringLiteral("cp"), {QStringLiteral("-a"), here, there}) || !run(QStringLiteral("rm"), {QStringLiteral("-r"), here}) ||
            !run(QStringLiteral("cp"), {QStringLiteral("-a"), there, here}) || !run(QStringLiteral("rm"), {QStringLiteral("-r"), there}))
            state.SkipWithError("cp or rm failed");
}

void BM_Backup(benchmark::State &state)
{
    const Trees t = make(int(state.range(0)), false);
    const Finished::Roots roots{WinPath::fromNative(t.projects), WinPath::fromNative(t.archive)};
    PanelFileOp::Row row;
    row.kind = QStringLiteral("CloseFold");
    row.text = QStringLiteral("Big");
    const NameTable table;
    const Finished::Plan plan = Finished::plan({row}, roots.projects, roots, Finished::Direction::Send, table);
    for (auto _ : state) {
        state.PauseTiming();
        QDir(t.archive + QStringLiteral("/Big")).removeRecursively();
        state.ResumeTiming();
        Finished::backup(plan, context(roots, roots.projects));
    }
}

void BM_CpA(benchmark::State &state)
{
    const Trees t = make(int(state.range(0)), false);
    for (auto _ : state) {
        state.PauseTiming();
        QDir(t.archive + QStringLiteral("/Big")).removeRecursively();
        state.ResumeTiming();
        if (!run(QStringLiteral("cp"), {QStringLiteral("-a"), t.projects + QStringLiteral("/Big"), t.archive + QStringLiteral("/Big")}))
            state.SkipWithError("cp failed");
    }
}

BENCHMARK(BM_MenuArchiveAndBackBesideMv)->ArgName("files")->Arg(1000)->Arg(10000)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveAndBack)->ArgName("files")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MvAndBack)->ArgName("files")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveAndBackTmpfs)->ArgName("files")->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CpRmAndBackTmpfs)->ArgName("files")->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Backup)->ArgName("files")->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CpA)->ArgName("files")->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A virtual X server for the main window (its display, empty when none started); the window is
// shown off screen then.
pid_t startXvfb(QByteArray &display)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char *argv[] = {const_cast<char *>("Xvfb"), const_cast<char *>("-displayfd"), const_cast<char *>("3"),
                    const_cast<char *>("-screen"), const_cast<char *>("0"), const_cast<char *>("1280x800x24"),
                    const_cast<char *>("-nolisten"), const_cast<char *>("tcp"), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    char c = 0;
    while (started && ::read(fds[0], &c, 1) == 1 && c != '\n')
        display += c;
    ::close(fds[0]);
    if (!started || display.isEmpty()) {
        if (started) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        return 0;
    }
    display.prepend(':');
    return pid;
}

} // namespace

int main(int argc, char **argv)
{
    // The settings (and the journal) in a home of the run's own.
    static QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home.path() + QStringLiteral("/.run")).toUtf8());
    QDir().mkpath(home.path() + QStringLiteral("/.run"));
    QFile::setPermissions(home.path() + QStringLiteral("/.run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QByteArray display;
    const pid_t xvfb = startXvfb(display);
    if (xvfb) {
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::fprintf(stderr, "FinishedMoveBench: the main window on %s\n", xvfb ? display.constData() : "the offscreen platform");
    {
        QApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    if (xvfb) {
        ::kill(xvfb, SIGTERM);
        ::waitpid(xvfb, nullptr, 0);
    }
    return 0;
}
