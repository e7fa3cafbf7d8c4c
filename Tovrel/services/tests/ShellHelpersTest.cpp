// Shared helpers of the shell: file lists, folder chains, collections, name cleaning, flags,
// the clock texts, the root of a project, power and session end, and the single-instance
// service.

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Process/Process.h"
#include "Tovrel/services/PowerSession.h"
#include "Tovrel/services/ShellHelpers.h"
#include "Tovrel/services/ShellInstance.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTimer>
#include <QVariant>
#include <QUrl>
#include <gtest/gtest.h>
#include <thread>

#include <pwd.h>
#include <unistd.h>

using namespace ShellHelpers;

namespace {

// Turns a path relative to the test's home, written with forward slashes, into the Windows form
// the helpers take. Checks on the real disk go back through WinPath::toNative.
QString win(const QString &relative)
{
    return WinPath::fromNative(TestEnv::home() + QLatin1Char('/') + relative);
}

TEST(ShellHelpersTest, ListFilesTakesBothFoldersInMaskOrder)
{
    for (const char *f : {"a/1.txt", "a/2.txt", "a/3.doc", "b/4.txt", "b/5.doc"})
        TestEnv::writeFile(QString::fromLatin1(f), "x");
    TestEnv::writeFile(QStringLiteral("a/h.txt"), "x");
    Files::SetAttr(win(QStringLiteral("a/h.txt")), Files::vbHidden);

    QStringList files;
    QString masks = QStringLiteral("*.txt , *.doc");
    // The result is not a count but the index at which the second folder's files begin. Folder a
    // gives three names at 1..3, the hidden h.txt being left out, so b starts at 4; the list has
    // six entries because index 0 is an empty placeholder.
    EXPECT_EQ(List_Files(files, win(QStringLiteral("a")), masks, false, win(QStringLiteral("b"))), 4);
    ASSERT_EQ(files.size(), 6);
    EXPECT_EQ(files[0], QString());
    // The order of the two .txt names is left open; what is fixed is that the first mask's files
    // come before those of the second.
    EXPECT_EQ(QStringList(files.mid(1, 2)).join(QLatin1Char(',')).count(QStringLiteral(".txt")), 2);
    EXPECT_EQ(files[3], QStringLiteral("3.doc"));

    QString empty;
    // With no second folder the result is one past the last name: three plain files and the hidden
    // one fill 1..4, which gives 5. The mask argument is also an output, and an empty one comes
    // back as "*.*".
    EXPECT_EQ(List_Files(files, win(QStringLiteral("a")), empty, true), 5);
    EXPECT_EQ(empty, QStringLiteral("*.*"));
    EXPECT_TRUE(files.contains(QStringLiteral("h.txt")));

    QString twice = QStringLiteral("*.doc,*.doc");
    // Without a first folder the second one starts at 1. A file is listed once for each mask it
    // matches, so a repeated mask repeats the name, and the names from the earlier calls are gone
    // because the list is rebuilt.
    EXPECT_EQ(List_Files(files, QString(), twice, false, win(QStringLiteral("a"))), 1);
    EXPECT_EQ(files, (QStringList{QString(), QStringLiteral("3.doc"), QStringLiteral("3.doc")}));
}

TEST(ShellHelpersTest, SplitCommaListKeepsEmptyItems)
{
    // Blanks around an item are dropped, but an empty item keeps its place, so "a,,b" yields three
    // items and "a," yields two.
    struct Row { const char *text; QStringList items; };
    for (const Row &r : {Row{"a , b", {QStringLiteral("a"), QStringLiteral("b")}},
                         Row{"a,", {QStringLiteral("a"), QString()}},
                         Row{"a,,b", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
                         Row{"", {QString()}}}) {
        QStringList list;
        SplitCommaList(QString::fromLatin1(r.text), list);
        EXPECT_EQ(list, r.items) << r.text;
    }
}

TEST(ShellHelpersTest, CreateFolderMakesTheMissingParents)
{
    const QString path = win(QStringLiteral("X/Y/Z"));
    QString err = QStringLiteral("unchanged");
    EXPECT_TRUE(CreateFolder(path, err));
    EXPECT_TRUE(QFileInfo(WinPath::toNative(path)).isDir());
    // False means that nothing was created, not that something failed: for an existing folder the
    // error text stays as the caller left it. Callers have to look at both.
    EXPECT_FALSE(CreateFolder(path, err));
    EXPECT_EQ(err, QStringLiteral("unchanged"));
}

TEST(ShellHelpersTest, AttrStringShowsTheFourBits)
{
    TestEnv::writeFile(QStringLiteral("f.txt"), "x");
    const QString f = win(QStringLiteral("f.txt"));
    Files::SetAttr(f, Files::vbReadOnly | Files::vbHidden);
    // Each attribute has a fixed column, and an unset one leaves a blank: archive, read-only,
    // hidden, then the fourth. The text is thus four characters long in both checks.
    EXPECT_EQ(AttrString(f), QStringLiteral(" rh "));
    // SetAttr replaces the whole set, so read-only and hidden are gone afterwards and only the
    // first column is filled.
    Files::SetAttr(f, Files::vbArchive);
    EXPECT_EQ(AttrString(f), QStringLiteral("a   "));
}

TEST(ShellHelpersTest, NameCleaningAndFlags)
{
    QString work = QStringLiteral("a,b;c ");
    // The argument is changed in place as well as returned, and the blank at the end is trimmed,
    // so "a,b;c " becomes "a b c" in both.
    EXPECT_EQ(SeparatorsToBlanks(work), QStringLiteral("a b c"));
    EXPECT_EQ(work, QStringLiteral("a b c"));
    // Escapes are matched with their letter case: %3A and %3F are replaced, while the lower-case
    // %3a passes through unchanged.
    EXPECT_EQ(ReplaceUrlEscapes(QStringLiteral("x%3Ay%3Fz%3a")), QStringLiteral("x%20y%26z%3a"));
    EXPECT_EQ(IsOffFlag(QStringLiteral("1")), 0);
    EXPECT_EQ(IsOffFlag(QStringLiteral("0")), 1);
    EXPECT_EQ(IsOffFlag(QString()), 1);
    // A string holding a single null character counts as off, like "0" and a null string. Other
    // text such as "x" counts as on, even though it is not a number.
    EXPECT_EQ(IsOffFlag(QString(QChar(0))), 1);
    EXPECT_EQ(IsOffFlag(0), 1);
    EXPECT_EQ(IsOffFlag(QStringLiteral("x")), 0);
}

TEST(ShellHelpersTest, CollectionsTreatAnAbsentOneAsEmpty)
{
    // A default-constructed collection is absent, which differs from one that exists without
    // items; the helpers have to accept both.
    PathCollection absent;
    ClearCollection(absent);
    EXPECT_EQ(CollectionCount(absent), 0);
    TestEnv::makeDir(QStringLiteral("there"));
    PathCollection c = QStringList{win(QStringLiteral("gone")), win(QStringLiteral("there"))};
    qint32 index = 0;
    // The index starts at 1: the first path does not exist, the second does, so 2 is reported.
    EXPECT_EQ(FirstExistingFolder(c, &index), win(QStringLiteral("there")));
    EXPECT_EQ(index, 2);
    PathCollection copy;
    CopyCollection(copy, c);
    EXPECT_EQ(CollectionCount(copy), 2);
    // Copying from an absent collection empties the target instead of leaving its two old items.
    CopyCollection(copy, absent);
    EXPECT_EQ(CollectionCount(copy), 0);
}

TEST(ShellHelpersTest, ClockTexts)
{
    const ClockTexts sunday = clockTexts(QDateTime(QDate(2026, 12, 20), QTime(23, 59, 59)));
    EXPECT_EQ(sunday.WeekDay, QStringLiteral("Вс"));
    EXPECT_EQ(sunday.Time, QStringLiteral("23:59:59"));
    EXPECT_EQ(sunday.Data, QStringLiteral("20.12.2026"));
    const ClockTexts monday = clockTexts(QDateTime(QDate(2026, 12, 21), QTime(0, 0, 1)));
    EXPECT_EQ(monday.WeekDay, QStringLiteral("Пн"));
    // The hour has no leading zero while minutes and seconds do, so one second past midnight reads
    // "0:00:01".
    EXPECT_EQ(monday.Time, QStringLiteral("0:00:01"));
}

TEST(ShellHelpersTest, TheRootOfAProjectIsFoundOnWholeComponents)
{
    const QString prj = QStringLiteral("C:\\home\\u\\Проекты");
    const QString arc = QStringLiteral("C:\\home\\u\\Архив");
    // The rows cover the edges of the match. The root itself counts, letter case is ignored for
    // Cyrillic too, and the root comes back in its own spelling, not the project's. A longer
    // folder name such as Проекты2 does not count, nor does a root that appears in the middle of a
    // path.
    struct Row { const char *project; QString root; };
    for (const Row &r : {Row{"C:\\home\\u\\Проекты\\A", prj}, Row{"c:\\HOME\\U\\проекты", prj},
                         Row{"C:\\home\\u\\Проекты2\\A", QString()}, Row{"C:\\home\\u\\Архив\\B", arc},
                         Row{"C:\\home\\u\\Архивы\\B", QString()}, Row{"D:\\x\\C:\\home\\u\\Проекты", QString()}})
        EXPECT_EQ(RootOfProject(QString::fromUtf8(r.project), prj, arc), r.root) << r.project;
    // An archive kept inside the projects root still counts as the archive.
    const QString inner = prj + QStringLiteral("\\Архив");
    EXPECT_EQ(RootOfProject(inner + QStringLiteral("\\B"), prj, inner), inner);
}

TEST(ShellHelpersTest, HelpWithoutItsPagesSaysSoAndWithThemTheDesktopOpensTheTopicsPage)
{
    auto recorder = std::make_unique<Proc::RecordingRunner>();
    recorder->onPath << QStringLiteral("xdg-open");
    // The runner takes ownership of the recorder, so this raw pointer is good only until the
    // previous runner is put back.
    Proc::RecordingRunner *runner = recorder.get();
    auto previous = Proc::setRunner(std::move(recorder));
    // The answer is queued before the call because the box opens inside it. No pending answers
    // afterwards proves that the box with this text really appeared.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Файл справки не найден!"));
    EXPECT_FALSE(Help(win(QStringLiteral("bin")), QStringLiteral("Intro_1.htm")));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(runner->requests.empty());

    // The pages lie in the data folder beside the programs' folder.
    const QString book = TestEnv::home() + QStringLiteral("/share/tovrel/help/Tovrel/");
    TestEnv::writeFile(QStringLiteral("share/tovrel/help/Tovrel/index.htm"), "<title>Справка</title>");
    TestEnv::writeFile(QStringLiteral("share/tovrel/help/Tovrel/Work.htm"), "<title>Рабочие каталоги</title>");
    TestEnv::writeFile(QStringLiteral("share/tovrel/help/Tovrel/WebProp.htm"), "<title>Web</title>");
    // The fragment after # survives into the address, and the address carries the page's spelling
    // on disk. The last row names a page that does exist by way of "..", yet the first page is
    // shown: a topic with a folder part is not followed.
    const struct {
        const char *topic;
        QString address;
    } rows[] = {
        {"Work.htm#Work_Prop", QUrl::fromLocalFile(book + QStringLiteral("Work.htm")).toString() + QStringLiteral("#Work_Prop")},
        // The topic's letter case is not the page's.
        {"WebProp.HTM", QUrl::fromLocalFile(book + QStringLiteral("WebProp.htm")).toString()},
        // A topic without its page, or none, shows the book's first page.
        {"History.htm", QUrl::fromLocalFile(book + QStringLiteral("index.htm")).toString()},
        {"", QUrl::fromLocalFile(book + QStringLiteral("index.htm")).toString()},
        {"../Tovrel/Work.htm", QUrl::fromLocalFile(book + QStringLiteral("index.htm")).toString()},
    };
    for (const auto &r : rows) {
        EXPECT_TRUE(Help(win(QStringLiteral("bin")), QString::fromUtf8(r.topic))) << r.topic;
        ASSERT_FALSE(runner->requests.empty());
        EXPECT_TRUE(runner->requests.back().program.endsWith(QStringLiteral("xdg-open")));
        EXPECT_EQ(runner->requests.back().arguments, QStringList{r.address}) << r.topic;
    }
    // One request for each row, so no call opened a second page or tried twice.
    EXPECT_EQ(runner->requests.size(), std::size(rows));
    Proc::setRunner(std::move(previous));

    // No browser takes the page: the box names the caller's procedure ("Help" when none is given).
    auto failing = std::make_unique<Proc::RecordingRunner>();
    failing->failing << QStringLiteral("xdg-open");
    // previous was moved from above and now receives the original runner again, ready for the
    // restore at the end.
    previous = Proc::setRunner(std::move(failing));
    for (const char *context : {"frmWork.cmdHelp_click", ""}) {
        const QString named = QString::fromUtf8(context);
        // The expected text repeats the whole message: the context, or Help when the call passes
        // none, then error number 53.
        TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка в модуле ") + (named.isEmpty() ? QStringLiteral("Help") : named) +
                                                    QStringLiteral(" \n53  "));
        EXPECT_FALSE(named.isEmpty() ? Help(win(QStringLiteral("bin")), QStringLiteral("Work.htm"))
                                     : Help(win(QStringLiteral("bin")), QStringLiteral("Work.htm"), named));
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0) << context;
        ASSERT_FALSE(TestEnv::boxes().shown().empty());
        // The style is masked because it may carry other bits, such as the buttons, beside the
        // critical icon.
        EXPECT_EQ(TestEnv::boxes().shown().back().style & Boxes::vbCritical, Boxes::vbCritical);
    }
    Proc::setRunner(std::move(previous));
}

// --- power and session end ----------------------------------------------------------------

class PowerSessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto r = std::make_unique<Proc::RecordingRunner>();
        r->onPath << QStringLiteral("systemctl") << QStringLiteral("loginctl");
        m_runner = r.get();
        m_previous = Proc::setRunner(std::move(r));
    }
    void TearDown() override { Proc::setRunner(std::move(m_previous)); }
    QStringList lastCall() const
    {
        // Needs at least one recorded request, since back() on an empty list is undefined. The
        // program is cut to its file name because it may be recorded with a full path.
        const Proc::StartRequest &r = m_runner->requests.back();
        return QStringList{QFileInfo(r.program).fileName()} + r.arguments;
    }
    // Not owned: the installed runner owns the recorder, and this pointer is stale once TearDown
    // has run.
    Proc::RecordingRunner *m_runner = nullptr;
    std::unique_ptr<Proc::Runner> m_previous;
};

TEST_F(PowerSessionTest, EachRequestGoesToLogind)
{
    EXPECT_EQ(PowerSession::ShutDownPC(true), 1);
    EXPECT_EQ(lastCall(), (QStringList{QStringLiteral("systemctl"), QStringLiteral("poweroff")}));
    // The flag chooses between switching the power off (true) and only halting the system (false).
    PowerSession::ShutDownPC(false);
    EXPECT_EQ(lastCall(), (QStringList{QStringLiteral("systemctl"), QStringLiteral("halt")}));
    PowerSession::RebootPC();
    EXPECT_EQ(lastCall(), (QStringList{QStringLiteral("systemctl"), QStringLiteral("reboot")}));
    PowerSession::SuspendPC();
    EXPECT_EQ(lastCall(), (QStringList{QStringLiteral("systemctl"), QStringLiteral("suspend")}));
    qputenv("XDG_SESSION_ID", "c7");
    PowerSession::LogOffUser();
    EXPECT_EQ(lastCall(), (QStringList{QStringLiteral("loginctl"), QStringLiteral("terminate-session"), QStringLiteral("c7")}));
    // The environment belongs to the whole process, so a session id left here would change what
    // later tests see.
    qunsetenv("XDG_SESSION_ID");
}

TEST_F(PowerSessionTest, LogOffEndsTheUsersOwnSession)
{
    const QByteArray keptUser = qgetenv("USER");
    const passwd *pw = ::getpwuid(::getuid());
    ASSERT_TRUE(pw);
    // The name is copied at once, because getpwuid returns storage that a later lookup may
    // overwrite.
    const QString me = QString::fromLocal8Bit(pw->pw_name);
    struct Case {
        const char *session;  // nullptr: not set
        const char *user;
        QStringList call;
    };
    // A session id ends just that session. Without one the command names the account, taken from
    // the process's user id and not from USER: with USER set to somebody-else it still names the
    // running user.
    const Case cases[] = {
        {"c7", "", {QStringLiteral("terminate-session"), QStringLiteral("c7")}},
        {nullptr, "", {QStringLiteral("terminate-user"), me}},
        {"", nullptr, {QStringLiteral("terminate-user"), me}},
        {nullptr, "somebody-else", {QStringLiteral("terminate-user"), me}},
    };
    for (const Case &c : cases) {
        c.session ? qputenv("XDG_SESSION_ID", c.session) : qunsetenv("XDG_SESSION_ID");
        c.user ? qputenv("USER", c.user) : qunsetenv("USER");
        PowerSession::LogOffUser();
        EXPECT_EQ(lastCall(), QStringList{QStringLiteral("loginctl")} + c.call) << (c.session ? c.session : "-");
    }
    qunsetenv("XDG_SESSION_ID");
    qputenv("USER", keptUser);
}

TEST_F(PowerSessionTest, ARefusalIsReportedAsZero)
{
    // Two kinds of refusal give the same 0: first a command that runs but ends with code 1, then
    // one that cannot be started.
    m_runner->exitCodeValue = 1;
    EXPECT_EQ(PowerSession::RebootPC(), 0);
    m_runner->failing << QStringLiteral("systemctl");
    EXPECT_EQ(PowerSession::ShutDownPC(true), 0);
}

// --- one copy per user --------------------------------------------------------------------

TEST(ShellInstanceTest, ASecondCopyIsRefusedAndTheServiceAnswersTheFirst)
{
    // The lock and the socket live in the test's own runtime folder, private as a session's.
    const QFileInfo run(QFileInfo(ShellInstance::lockPath()).path());
    EXPECT_TRUE(run.absoluteFilePath().startsWith(TestEnv::home())) << run.absoluteFilePath().toStdString();
    // Masks out the owner's bits and expects none of the group and other bits to be left, so no
    // other account can reach the lock or the socket.
    EXPECT_EQ(run.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                   QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_TRUE(QFileInfo(ShellInstance::serviceName()).path() == run.absoluteFilePath());
    ShellInstance first;
    ASSERT_TRUE(first.acquire());
    ASSERT_TRUE(first.registerService());
    ShellInstance second;
    // Both objects live in one process, so the lock has to hold between objects and not only
    // between processes.
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(second.isSecondCopy());

    QSignalSpy navigate(&first, &ShellInstance::navigateRequested);
    QSignalSpy quit(&first, &ShellInstance::quitRequested);
    bool answered = false;
    // The peer runs on a thread of its own; the service answers from this one's event loop.
    std::thread peer([&] { answered = ShellInstance::send(QStringLiteral("webNavigate http://example.org/a b"), 5000); });
    ASSERT_TRUE(navigate.wait(5000));
    // Joined before answered is read; the peer thread writes that variable, and the join makes its
    // value visible here.
    peer.join();
    EXPECT_TRUE(answered);
    // All text after the command word and its blank is the address, so a blank inside it is kept.
    EXPECT_EQ(navigate.at(0).at(0).toString(), QStringLiteral("http://example.org/a b"));
    std::thread peer2([&] { answered = ShellInstance::send(QStringLiteral("quit"), 5000); });
    ASSERT_TRUE(quit.wait(5000));
    peer2.join();

    first.unregisterService();
    // With the service gone nobody answers, and send reports false. The short limit keeps the test
    // from waiting long.
    EXPECT_FALSE(ShellInstance::send(QStringLiteral("quit"), 500));
}

TEST(ShellInstanceTest, TheLogShowsAReceivedAddressWithoutControlCharacters)
{
    ShellInstance shell;
    ASSERT_TRUE(shell.acquire());
    ASSERT_TRUE(shell.registerService());
    QStringList logged;
    shell.log = [&logged](const QString &line) { logged << line; };
    QSignalSpy navigate(&shell, &ShellInstance::navigateRequested);
    // Terminal escapes, a carriage return that would overwrite the line, a bidirectional
    // override, a line separator and C1 controls.
    const QString address = QStringLiteral("http://a.example/\x1b[2J\x1b]0;title\x07x\ry\u202Ez\u2028w\u0085\u009Bv");
    std::thread peer([&] { ShellInstance::send(QStringLiteral("webNavigate ") + address, 5000); });
    ASSERT_TRUE(navigate.wait(5000));
    peer.join();
    // The signal still carries the address exactly as received; only the logged text is stripped.
    EXPECT_EQ(navigate.at(0).at(0).toString(), address);
    ASSERT_EQ(logged.size(), 1);
    // Just the control characters go, and the printable rest of each escape stays: ESC[2J leaves
    // "[2J", and ESC]0;title leaves "]0;title". The letters x, y, z, w and v then close up because
    // what stood between them is removed.
    EXPECT_EQ(logged.at(0), QStringLiteral("Tovrel: webNavigate http://a.example/[2J]0;titlexyzwv"));
    // A tab is dropped too, without a blank in its place, while Cyrillic letters and the № sign
    // pass through.
    EXPECT_EQ(ShellInstance::logText(QStringLiteral("Проект №1\ta")), QStringLiteral("Проект №1a"));
}

} // namespace
