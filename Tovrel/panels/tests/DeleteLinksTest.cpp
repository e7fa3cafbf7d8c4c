// The address book's project links after a deletion through the libraries themselves: a
// folder deleted for good loses its links, one still on disk keeps them.


#include "Lomdex/tests/AbFixture.h"
#include "Platform/Jet/JetSql.h"
#include "Tovrel/main/tests/StartedShell.h"
#include "Tovrel/panels/PanelDelete.h"

#include <optional>

using namespace PanelDelete;

namespace {

// Two address-book links lie ready before the test: owner 1 belongs to the folder А, owner 2 to
// АБ. The second key starts with the first, which would expose a deletion that compares only the
// beginning of the key.
class DeleteLinks : public AbFixture::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        shell.emplace();
        create();
        exec(QStringLiteral("INSERT INTO Projects ([Owner ID], OwnerType, Project, InsArcPrj) VALUES (1, 0, %1, False)")
                 .arg(JetSql::quote(QStringLiteral("Проекты\\А"))));
        exec(QStringLiteral("INSERT INTO Projects ([Owner ID], OwnerType, Project, InsArcPrj) VALUES (2, 0, %1, False)")
                 .arg(JetSql::quote(QStringLiteral("Проекты\\АБ"))));
    }
    void TearDown() override
    {
        // The replaced disk deletion outlives a test, so it is taken back here even when the test
        // ended early.
        setDiskDelete({});
        shell.reset();
    }
    // The address book answers as the program's start-up wires it.
    std::optional<StartedShell> shell;
};

TEST_F(DeleteLinks, TheAddressBookFollowsOnlyAFolderThatIsGone)
{
    TestEnv::writeFile(QStringLiteral("Проекты/А/x.txt"), "x");
    TestEnv::makeDir(QStringLiteral("Проекты/АБ"));
    Request r;
    // Shift 1 deletes for good, so no question has to be answered.
    r.shift = 1;
    r.inProjectTree = true;
    r.place = {AbFixture::winOf(projectsNative), {}};
    r.projectsRoot = AbFixture::winOf(projectsNative);
    r.archiveRoot = AbFixture::winOf(archiveNative);
    Selected s;
    s.number = 1;
    s.row.kind = QStringLiteral("CloseFold");
    s.row.text = QStringLiteral("А");
    r.rows = {s};
    const std::unique_ptr<Databases> db = libraryDatabases(QString());

    // The disk refuses: every link stays.
    setDiskDelete([](const QStringList &paths, bool) {
        // Reports a failure for each path and touches nothing, so the folder is still on disk when
        // the run checks what is gone.
        FileOperation::Result res;
        for (const QString &p : paths)
            res.items << FileOperation::ItemResult{p, {}, FileOperation::Outcome::Failed, QStringLiteral("EACCES")};
        return res;
    });
    run(r, *db);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Owner ID] FROM Projects ORDER BY [Owner ID]")), QStringLiteral("1;2"));

    // An empty function brings the real deletion back. The same request runs again, so only the
    // result on disk can account for the different outcome.
    setDiskDelete({});
    run(r, *db);
    EXPECT_FALSE(QFileInfo::exists(projectsNative + QStringLiteral("/А")));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Owner ID] FROM Projects ORDER BY [Owner ID]")), QStringLiteral("2"))
        << "the sibling whose name begins alike keeps its link";
}

} // namespace

