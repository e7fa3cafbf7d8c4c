// The mail client's letter list of its inbox on generated mailboxes of 100,000 and 1,000,000
// letters (one in ten in the inbox): the main window offscreen, the folder chosen in its tree
// (the list read and filled in every column, drawn, its first letter on view), beside the raw
// SQLite C API running the same SQL: the list's query as the window's data control holds it, in
// the layer's translation, every column read, and for each letter the query of its parts that
// gives the attachment mark.

#include "Email/EmailStartup.h"
#include "Email/MDIForm1.h"
#include "Perivo/tests/BenchMailbox.h"
#include "Platform/Core/Vb.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/TreeView.h"
#include "Platform/Jet/DataControl.h"
#include "Platform/Jet/JetSql.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <cstring>
#include <map>
#include <memory>

namespace {

using namespace BenchMailbox;

// The main window over one generated mailbox, loaded as the program loads it.
struct Window {
    QString folder;
    std::unique_ptr<Email::MDIForm1> form;
    explicit Window(int letters) : folder(cachedMailbox(letters, 0))
    {
        useProjectsRoot(folder);
        form = std::make_unique<Email::MDIForm1>();
        form->runLoad();
        form->setProjectButtons();
        form->prepareFilter();
        form->Form_Activate();
        form->tbPrj_ButtonClick(QStringLiteral("AllMsg"));
        form->show();
    }
    // The inbox chosen in the folder tree; the number of rows listed.
    int listInbox()
    {
        Forms::Node *n = form->TreeView1->Nodes().Item(QStringLiteral("Inbox"));
        form->TreeView1->setSelectedItem(n);
        form->NodeClick(n);
        QCoreApplication::processEvents();
        return form->ListView1->ListItems().Count();
    }
};

// Closed before the application ends.
std::map<int, std::unique_ptr<Window>> windows;

Window &window(int letters)
{
    auto &w = windows[letters];
    if (!w)
        w = std::make_unique<Window>(letters);
    useProjectsRoot(w->folder);
    return *w;
}

int letters(const benchmark::State &state) { return int(state.range(0)); }

void BM_InboxList_Window(benchmark::State &state)
{
    Window &w = window(letters(state));
    int n = 0;
    for (auto _ : state)
        n = w.listInbox();
    state.counters["rows"] = n;
}

// The value of a column as its kind gives it, as a caller of SQLite takes it.
void readColumn(sqlite3_stmt *s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(s, i)); break;
    case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(s, i)); break;
    case SQLITE_TEXT:
        benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i)),
                                                   sqlite3_column_bytes(s, i)));
        break;
    default: break;
    }
}

void BM_InboxList_Direct(benchmark::State &state)
{
    Window &w = window(letters(state));
    w.listInbox();
    const QByteArray list = JetSql::translateSelect(w.form->Data1->RecordSource()).sql.toUtf8();
    const QByteArray parts =
        JetSql::translateSelect(QStringLiteral("SELECT [Content-Disposition] FROM Files WHERE [N]=?")).sql.toUtf8();
    const QByteArray native = QFile::encodeName(WinPath::toNative(Perivo().GetDatabaseName()));
    int n = 0;
    for (auto _ : state) {
        sqlite3 *h = nullptr;
        sqlite3_open_v2(native.constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        JetSql::registerFunctions(h);
        sqlite3_stmt *st = nullptr, *part = nullptr;
        sqlite3_prepare_v2(h, list.constData(), -1, &st, nullptr);
        sqlite3_prepare_v2(h, parts.constData(), -1, &part, nullptr);
        const int columns = sqlite3_column_count(st);
        for (n = 0; sqlite3_step(st) == SQLITE_ROW; ++n) {
            for (int i = 0; i < columns; ++i)
                readColumn(st, i);
            sqlite3_bind_int64(part, 1, sqlite3_column_int64(st, 0));
            bool attachment = false;
            while (!attachment && sqlite3_step(part) == SQLITE_ROW) {
                const char *d = reinterpret_cast<const char *>(sqlite3_column_text(part, 0));
                attachment = d && strcasestr(d, "attachment");
            }
            benchmark::DoNotOptimize(attachment);
            sqlite3_reset(part);
        }
        sqlite3_finalize(part);
        sqlite3_finalize(st);
        sqlite3_close_v2(h);
    }
    state.counters["rows"] = n;
}

#define MAILBOX_SIZES ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_InboxList_Window) MAILBOX_SIZES;
BENCHMARK(BM_InboxList_Direct) MAILBOX_SIZES;

} // namespace

int main(int argc, char **argv)
{
    home();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // the letter view's HTML engine
    QApplication app(argc, argv);
    Email::installStartup(WinPath::fromNative(QCoreApplication::applicationDirPath()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    windows.clear();
    return 0;
}
