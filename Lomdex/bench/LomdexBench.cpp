// The shell's project panel: Navigate over 2,000 persons of one project, each with an e-mail
// address, and the e-mail look-up of a letter's sender in that book.

#include "Lomdex/LomdexDb.h"
#include "Lomdex/cAddressbook.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/cQuenta.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPersons = 2000;

// The member order matters: book is destroyed before home, so the temporary directory goes away
// after the address book that has its database below it.
struct Fixture {
    QTemporaryDir home;
    cAddressbook book;

    Fixture()
    {
        // The environment is redirected before cQuenta and the address book are first used, which
        // keeps the user's own settings out of the run.
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
        const QString root = home.path() + QStringLiteral("/Проекты");
        QDir().mkpath(root);
        cQuenta &q = cQuenta::instance();
        QDir().mkpath(WinPath::toNative(q.GetIniPath()));
        Profile::WritePrivateProfileString(QStringLiteral("Path"), QStringLiteral("Projects"), WinPath::fromNative(root),
                                           q.PathAndSlash(q.GetIniPath()) + QStringLiteral("Tovrel.ini"));
        const QString path = book.GetDatabasename();
        book.CorrectDB(path);
        Dao::Database db = Dao::DBEngine::OpenDatabase(path);
        db.BeginTrans();
        for (int i = 1; i <= kPersons; ++i) {
            db.Execute(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES (\"Персона %1\")").arg(i));
            db.Execute(QStringLiteral("INSERT INTO Resources (ResourceString, ResourceType) VALUES (\"p%1@x.ru\", 2)").arg(i));
            db.Execute(QStringLiteral("INSERT INTO ResourcesOwners ([Resource ID], [Owner ID], OwnerType) VALUES (%1, %1, 0)").arg(i));
            db.Execute(QStringLiteral("INSERT INTO Projects ([Owner ID], OwnerType, Project, InsArcPrj) VALUES (%1, 0, \"Проекты\\А\", False)").arg(i));
        }
        db.CommitTrans();
        db.Close();
        book.setRProject(QStringLiteral("Проекты\\А"));
        book.setFlags(AddrFiltr::CurPrj);
        book.setFlags2(ShowPersons);
    }
};

// Both benchmarks share one fixture, built on the first call. They call this ahead of their timed
// loops, so filling the database is not measured.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_NavigateProjectPanel(benchmark::State &state)
{
    Fixture &f = fixture();
    // The list and both controls are made afresh in each pass, so their construction and binding
    // count towards the time.
    for (auto _ : state) {
        AbList list;
        list.setColumnHeaders(3);
        Dao::DataControl persons, emails;
        emails.setDatabaseName(f.book.GetDatabasename());
        f.book.Navigate(list, persons, &emails);
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BM_NavigateProjectPanel)->Unit(benchmark::kMillisecond);

void BM_FindInfoByStrEmail(benchmark::State &state)
{
    Fixture &f = fixture();
    // These controls outlive the passes, so the look-up is measured with controls that have been
    // bound before.
    Dao::DataControl owners, persons, orgs, jobs, emps;
    for (auto _ : state) {
        QString full;
        benchmark::DoNotOptimize(f.book.FindInfoByStrEmail(QStringLiteral("Кто <p1500@x.ru>"), owners, persons, orgs, jobs,
                                                          emps, &full));
    }
}
BENCHMARK(BM_FindInfoByStrEmail)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
