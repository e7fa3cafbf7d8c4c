// User commands on the members of an archive a panel shows: each selected member extracted
// and passed from where it landed; and no path on a user command's list read as a switch.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Process/Process.h"
#include "Tovrel/services/ShellState.h"
#include "Tovrel/panels/tests/DeleteFixture.h"
#include "tests/support/TestEnv.h"

#include <QFile>

namespace {

// Archivers really run; the started user program is only recorded.
class ExtractingRunner : public Proc::Runner {
public:
    // The runner that was active before the test. Calls other than startDetached go through to it,
    // so unpacking an archive really happens.
    std::unique_ptr<Proc::Runner> real;
    std::vector<Proc::StartRequest> started;
    qint64 start(const Proc::StartRequest &r) override { return real->start(r); }
    // The returned handle is a made-up number that belongs to no process; a test looks at the
    // recorded request instead.
    qint64 startDetached(const Proc::StartRequest &r) override
    {
        started.push_back(r);
        return 4242;
    }
    bool finished(qint64 h) override { return real->finished(h); }
    int exitCode(qint64 h) override { return real->exitCode(h); }
    void release(qint64 h) override { real->release(h); }
    QString findExecutable(const QString &name) override { return real->findExecutable(name); }
};

class DeleteCommand : public DeleteFixture {
protected:
    void SetUp() override
    {
        DeleteFixture::SetUp();
        // setRunner takes ownership of the recorder and hands back the runner it replaces. The raw
        // pointer is taken before the move, because `mine` is empty afterwards.
        auto mine = std::make_unique<ExtractingRunner>();
        m_runner = mine.get();
        m_runner->real = Proc::setRunner(std::move(mine));
    }
    void TearDown() override
    {
        // Puts the former runner back before the base class cleans up. The recorder is destroyed
        // with the discarded return value, so m_runner must not be used after this line.
        Proc::setRunner(std::move(m_runner->real));
        DeleteFixture::TearDown();
    }
    ExtractingRunner *m_runner = nullptr;
};

// An absolute path starts with a slash and passes unchanged. A relative one gets "./" in front, so
// "-rf" arrives as "./-rf" and a program can't take it for an option; backslashes become slashes
// as well.
TEST_F(DeleteCommand, NoPathIsReadAsASwitch)
{
    struct Case {
        QString path, argument;
    } cases[] = {
        {win(QStringLiteral("d/-rf")), native(QStringLiteral("d/-rf"))},
        {QStringLiteral("-rf"), QStringLiteral("./-rf")},
        {QStringLiteral("sub\\-x.txt"), QStringLiteral("./sub/-x.txt")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShellPanels::userCommandArgument(c.path), c.argument) << c.path.toStdString();
}

TEST_F(DeleteCommand, ArchiveMembersAreExtractedAndPassedFromWhereTheyLanded)
{
    // The archive gives the panel one folder row, docs, and two file rows. File rows show the name
    // without its extension, which is why the selections below say "top" and "two".
    const QString zip = makeZip({{QStringLiteral("docs/inner.txt"), "inner"}, {QStringLiteral("top.txt"), "top"},
                                 {QStringLiteral("two.txt"), "two"}});
    const QString viewer = TestEnv::writeFile(QStringLiteral("bin/viewer"), "#!/bin/sh\n");
    QFile::setPermissions(viewer, QFile::permissions(viewer) | QFileDevice::ExeOwner);
    m_form->state().UserCommandList = {{QStringLiteral("Смотреть"), WinPath::fromNative(viewer)}};
    m_form->state().UserCommandTargets = {WinPath::fromNative(viewer)};
    place(1, QStringLiteral("P"));
    ASSERT_TRUE(panels().OpenArchive(1, zip));
    m_form->Ind_listview = 1;
    // Names not listed are deselected, so a selection from the step before can't leak into the
    // next one.
    auto select = [&](const QStringList &names) {
        for (Forms::ListItem *item : lv(1)->ListItems())
            item->setSelected(names.contains(item->Text()));
    };

    // A folder among them: nothing starts, the selection stays.
    select({QStringLiteral("top"), QStringLiteral("docs")});
    panels().RunUserCommand(1);
    EXPECT_TRUE(m_runner->started.empty());

    // The ".." row is selected on purpose: it must be passed over without stopping the command,
    // unlike the folder above.
    select({QStringLiteral("top"), QStringLiteral("two"), QStringLiteral("..")});
    panels().RunUserCommand(1);
    // Both members go to one start of the program, not to one start each. Reading the files by the
    // passed arguments proves that they were extracted before the start.
    ASSERT_EQ(m_runner->started.size(), 1u);
    const QStringList args = m_runner->started.front().arguments;
    ASSERT_EQ(args.size(), 2);
    EXPECT_EQ(TestEnv::readFile(args.at(0)), QByteArray("top"));
    EXPECT_EQ(TestEnv::readFile(args.at(1)), QByteArray("two"));
    // A command that ran clears the selection.
    for (Forms::ListItem *item : lv(1)->ListItems())
        EXPECT_FALSE(item->Selected()) << item->Text().toStdString();
}

} // namespace
