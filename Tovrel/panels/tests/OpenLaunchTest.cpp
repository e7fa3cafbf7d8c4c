// The launchers without a window: each kind of file against what the process layer was asked
// to start, the desktop file's Exec line, the question before an FTP address from anywhere,
// the archive branch with the file it was given, and members of archives that run code.

#include "Platform/Core/WinPath.h"
#include "Platform/Process/Process.h"
#include "Quenta/cShell.h"
#include "Tovrel/panels/PanelLaunch.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct FakeHost : PanelLaunch::LaunchHost {
    QStringList log;
    bool answer = false;
    bool takeFolder = true;
    bool openArchive(int panel, const QString &file) override
    {
        log << QStringLiteral("archive %1 %2").arg(panel).arg(file);
        return true;
    }
    bool openLinkFolder(int panel, const QString &folder) override
    {
        log << QStringLiteral("folder %1 %2").arg(panel).arg(folder);
        return takeFolder;
    }
    bool confirm(const QString &q) override
    {
        log << QStringLiteral("ask ") + q;
        return answer;
    }
    void inform(const QString &t) override { log << QStringLiteral("tell ") + t; }
    QString browser;
    QString otherBrowser() const override { return browser; }
    bool ownBrowser = false;
    bool openInBrowser(const QString &address) override
    {
        if (ownBrowser)
            log << QStringLiteral("browser ") + address;
        return ownBrowser;
    }
};

class OpenLaunch : public testing::Test {
protected:
    void SetUp() override
    {
        auto r = std::make_unique<Proc::RecordingRunner>();
        r->onPath << QStringLiteral("tool") << QStringLiteral("x-terminal-emulator");
        runner = r.get();
        previous = Proc::setRunner(std::move(r));
        dir = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("launch")));
    }
    void TearDown() override { Proc::setRunner(std::move(previous)); }

    QString write(const QString &name, const QByteArray &bytes, bool executable = false)
    {
        const QString native = TestEnv::writeFile(QStringLiteral("launch/") + name, bytes);
        if (executable)
            QFile::setPermissions(native, QFile::permissions(native) | QFileDevice::ExeOwner);
        return WinPath::fromNative(native);
    }
    // "program|arg|arg" of every request.
    QStringList started() const
    {
        QStringList out;
        for (const Proc::StartRequest &r : runner->requests)
            out << (QStringList{r.program} + r.arguments).join(u'|');
        return out;
    }

    Proc::RecordingRunner *runner = nullptr;
    std::unique_ptr<Proc::Runner> previous;
    QString dir;
    FakeHost host;
};

TEST_F(OpenLaunch, EachKindStartsWhatItsExtensionSays)
{
    const QString doc = write(QStringLiteral("note.TXT"), "text");
    const QString page = write(QStringLiteral("page.HTML"), "<p>");
    const QString web = write(QStringLiteral("site.url"), "[InternetShortcut]\r\nURL=https://example.org/a\r\n");
    const QString elf = write(QStringLiteral("prog"), QByteArray("\x7f" "ELF", 4) + QByteArray(60, '\0'), true);
    const QString script = write(QStringLiteral("run.sh"), "#!/bin/sh\necho hi\n", true);
    const QString desktop = write(QStringLiteral("app.desktop"),
                                  "[Desktop Entry]\nType=Application\nName=App\nIcon=app-icon\n"
                                  "Exec=tool --open %f \"two words\" %i %%x\n", true);
    const QString console = write(QStringLiteral("top.desktop"),
                                  "[Desktop Entry]\nType=Application\nName=Top\nTerminal=true\nExec=tool -d 1\n", true);
    const QString link = WinPath::fromNative(TestEnv::home()) + QStringLiteral("\\launch\\doc.lnk");
    cShell sh;
    ASSERT_EQ(sh.CreateShellLink(link, doc, dir, QString(), QString(), 0, cShell::SHOWNORMAL), -1);
    const QString toolLink = WinPath::fromNative(TestEnv::home()) + QStringLiteral("\\launch\\prog.lnk");
    ASSERT_EQ(sh.CreateShellLink(toolLink, elf, dir, QStringLiteral("-a \"b c\""), QString(), 0, cShell::SHOWNORMAL), -1);

    struct Case {
        QString file;
        QString expected;
    } cases[] = {
        {doc, QStringLiteral("/usr/bin/xdg-open|") + WinPath::toNative(doc)},
        {page, QStringLiteral("/usr/bin/xdg-open|") + WinPath::toNative(page)},
        {web, QStringLiteral("/usr/bin/xdg-open|https://example.org/a")},
        {elf, WinPath::toNative(elf)},
        {script, WinPath::toNative(script)},
        {desktop, QStringLiteral("/usr/bin/tool|--open|two words|--icon|app-icon|%x")},
        {console, QStringLiteral("/usr/bin/x-terminal-emulator|-e|tool|-d|1")},
        {link, QStringLiteral("/usr/bin/xdg-open|") + WinPath::toNative(doc)},
        {toolLink, WinPath::toNative(elf) + QStringLiteral("|-a|b c")},
    };
    for (const Case &c : cases) {
        runner->requests.clear();
        EXPECT_TRUE(PanelLaunch::ExecuteEx(host, c.file, 1)) << c.file.toStdString();
        EXPECT_EQ(started(), QStringList{c.expected}) << c.file.toStdString();
    }
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(u'\n').toStdString();
}

TEST_F(OpenLaunch, ControlPanelItemsAreReportedAndStartNothing)
{
    const QString cpl = write(QStringLiteral("desk.CPL"), "MZ");
    EXPECT_FALSE(PanelLaunch::ExecuteEx(host, cpl, 1));
    EXPECT_TRUE(runner->requests.empty());
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_TRUE(host.log.first().startsWith(QStringLiteral("tell "))) << host.log.first().toStdString();
    EXPECT_TRUE(host.log.first().contains(QStringLiteral(".cpl")));
}

TEST_F(OpenLaunch, ArchiveOpensTheFileGivenAndOnlyInPanelsOneAndFour)
{
    const QString zip = write(QStringLiteral("given.zip"), "PK");
    EXPECT_TRUE(PanelLaunch::ExecuteEx(host, zip, 4));
    EXPECT_EQ(host.log, QStringList{QStringLiteral("archive 4 ") + zip});
    host.log.clear();
    EXPECT_FALSE(PanelLaunch::ExecuteEx(host, zip, 2));
    EXPECT_FALSE(PanelLaunch::ExecuteEx(host, zip, 3));
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_TRUE(runner->requests.empty());
}

TEST_F(OpenLaunch, FtpAddressFromAnywhereAsksFirstTheUsersOwnWorkDoesNot)
{
    const QString ftp = write(QStringLiteral("site.url"),
                              "[InternetShortcut]\r\nURL=ftp://user:secret@ftp.example.org/pub\r\n");
    host.answer = false;
    EXPECT_FALSE(PanelLaunch::ExecuteEx(host, ftp, 1));
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_TRUE(host.log.first().startsWith(QStringLiteral("ask ")));
    EXPECT_TRUE(host.log.first().contains(QStringLiteral("ftp://user@ftp.example.org/pub")));
    EXPECT_FALSE(host.log.first().contains(QStringLiteral("secret")));
    EXPECT_TRUE(runner->requests.empty());

    host.log.clear();
    host.answer = true;
    EXPECT_TRUE(PanelLaunch::ExecuteEx(host, ftp, 1));
    EXPECT_EQ(host.log.size(), 1);
    EXPECT_EQ(started(), QStringList{QStringLiteral("/usr/bin/xdg-open|ftp://user:secret@ftp.example.org/pub")});

    host.log.clear();
    runner->requests.clear();
    EXPECT_TRUE(PanelLaunch::ExecuteEx(host, ftp, 1, true));
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_EQ(runner->requests.size(), 1u);
}

TEST_F(OpenLaunch, FolderLinkListsInThePanelOrGoesToTheDesktop)
{
    const QString folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("launch/target")));
    const QString link = dir + QStringLiteral("\\folder.lnk");
    cShell sh;
    ASSERT_EQ(sh.CreateShellLink(link, folder, QString(), QString(), QString(), 0, cShell::SHOWNORMAL), -1);
    EXPECT_TRUE(PanelLaunch::ExecuteLnk(host, link, 4));
    EXPECT_EQ(host.log, QStringList{QStringLiteral("folder 4 ") + folder});
    EXPECT_TRUE(runner->requests.empty());
    // Panel 1 during an excursion, and the side panels, hand the folder to the desktop.
    host.takeFolder = false;
    for (int panel : {1, 2}) {
        runner->requests.clear();
        EXPECT_TRUE(PanelLaunch::ExecuteLnk(host, link, panel));
        EXPECT_EQ(started(), QStringList{QStringLiteral("/usr/bin/xdg-open|") + WinPath::toNative(folder)});
    }
    // No readable link: false, nothing started.
    runner->requests.clear();
    EXPECT_FALSE(PanelLaunch::ExecuteLnk(host, write(QStringLiteral("bad.lnk"), "not a link"), 1));
    EXPECT_TRUE(runner->requests.empty());
}

TEST(OpenDesktopEntry, ExecLineSplitsAsTheFormatSays)
{
    PanelLaunch::DesktopEntry e;
    e.name = QStringLiteral("Имя");
    e.icon = QStringLiteral("ic");
    struct Case {
        const char *exec;
        bool ok;
        const char *joined;  // program|args
    } cases[] = {
        {"prog", true, "prog"},
        {"prog %U", true, "prog"},
        {"\"/opt/my app/bin\" -x %F", true, "/opt/my app/bin|-x"},
        {"prog \"a \\\"q\\\" \\\\ \\$HOME\"", true, "prog|a \"q\" \\ $HOME"},
        {"prog --name=%c --desk %k", true, "prog|--name=Имя|--desk|/d.desktop"},
        {"prog \"%f\" 100%%", true, "prog|%f|100%"},
        {"prog \"unclosed", false, ""},
        {"%f", false, ""},
        {"", false, ""},
    };
    for (const Case &c : cases) {
        QString program;
        QStringList args;
        const bool ok = PanelLaunch::splitExec(QString::fromUtf8(c.exec), e, QStringLiteral("/d.desktop"), program, args);
        EXPECT_EQ(ok, c.ok) << c.exec;
        if (ok) {
            EXPECT_EQ((QStringList{program} + args).join(u'|'), QString::fromUtf8(c.joined)) << c.exec;
        }
    }
    const PanelLaunch::DesktopEntry read = PanelLaunch::parseDesktopEntry(
        "# c\n[Other]\nExec=wrong\n[Desktop Entry]\nType=Link\nURL=https://x.org/a\\sb\nPath=/tmp\n[Desktop Action n]\nURL=no\n");
    EXPECT_TRUE(read.valid);
    EXPECT_EQ(read.type, QStringLiteral("Link"));
    EXPECT_EQ(read.url, QStringLiteral("https://x.org/a b"));
    EXPECT_TRUE(read.exec.isEmpty());
    EXPECT_FALSE(PanelLaunch::parseDesktopEntry("Exec=x\n").valid);
}

TEST_F(OpenLaunch, ArchiveMembersThatRunCodeAreKnown)
{
    EXPECT_TRUE(PanelLaunch::memberRunsCode(write(QStringLiteral("m.sh"), "#!/bin/sh\n")));
    EXPECT_TRUE(PanelLaunch::memberRunsCode(write(QStringLiteral("m"), QByteArray("\x7f" "ELF", 4))));
    EXPECT_TRUE(PanelLaunch::memberRunsCode(write(QStringLiteral("m.Cpl"), "MZ")));
    EXPECT_TRUE(PanelLaunch::memberRunsCode(write(QStringLiteral("m.desktop"), "[Desktop Entry]\n")));
    EXPECT_FALSE(PanelLaunch::memberRunsCode(write(QStringLiteral("m.txt"), "text")));
    EXPECT_FALSE(PanelLaunch::memberRunsCode(write(QStringLiteral("m.pdf"), "%PDF")));
    // An address file: the launcher asks itself where an FTP address would connect.
    EXPECT_FALSE(PanelLaunch::memberRunsCode(write(QStringLiteral("m.url"), "[InternetShortcut]\r\n")));
}

TEST(OpenLaunchKinds, ExtensionsCompareInLowerCase)
{
    using K = PanelLaunch::Kind;
    const std::pair<const char *, K> cases[] = {
        {"C:\\a\\b.PHP", K::WebPage},  {"C:\\a\\b.url", K::InternetShortcut}, {"C:\\a\\b.cpl", K::ControlPanel},
        {"C:\\a\\b.CAB", K::Archive},  {"C:\\a\\b.pif", K::Shortcut},         {"C:\\a\\b.desktop", K::DesktopEntry},
        {"C:\\a.zip\\b", K::Other},    {"C:\\a\\b", K::Other},                {"C:\\a\\b.tar", K::Other},
    };
    for (const auto &[file, kind] : cases)
        EXPECT_EQ(PanelLaunch::kindOf(QString::fromUtf8(file)), kind) << file;
    EXPECT_TRUE(PanelLaunch::isWebTarget(QStringLiteral("C:\\w\\index.SHTML")));
    EXPECT_TRUE(PanelLaunch::isWebTarget(QStringLiteral("C:\\w\\a.asp")));
    EXPECT_FALSE(PanelLaunch::isWebTarget(QStringLiteral("C:\\html\\a.txt")));
    // The shell's one wildcard rule: the run after "*" is taken at its first occurrence only.
    EXPECT_FALSE(PanelLaunch::isWebTarget(QStringLiteral("C:\\w\\a.asp.asp")));
}

} // namespace

namespace {

TEST_F(OpenLaunch, AShortcutStartsInTheWindowStateItNames)
{
    const QString doc = write(QStringLiteral("plan.txt"), "plan");
    const QString elf = write(QStringLiteral("tool2"), QByteArray("\x7f" "ELF", 4) + QByteArray(60, '\0'), true);
    cShell sh;
    int k = 0;
    for (const QString &target : {doc, elf}) {
        for (cShell::SHOWCMDFLAGS show : {cShell::SHOWMAXIMIZE, cShell::SHOWMINIMIZE, cShell::SHOWNORMAL}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(target).arg(int(show)).toStdString());
            const QString link = dir + QStringLiteral("\\state%1.lnk").arg(++k);
            ASSERT_EQ(sh.CreateShellLink(link, target, dir, QString(), QString(), 0, show), -1);
            runner->requests.clear();
            EXPECT_TRUE(PanelLaunch::ExecuteLnk(host, link, 1));
            ASSERT_EQ(runner->requests.size(), 1u);
            EXPECT_EQ(runner->requests.front().show, int(show));
            EXPECT_EQ(runner->requests.front().workingFolder, WinPath::toNative(dir));
        }
    }
    // A target that is gone: nothing starts and the launcher says so.
    const QString broken = dir + QStringLiteral("\\broken.lnk");
    ASSERT_EQ(sh.CreateShellLink(broken, dir + QStringLiteral("\\gone\\plan.txt"), dir, QString(), QString(), 0,
                                 cShell::SHOWMAXIMIZE), -1);
    runner->requests.clear();
    EXPECT_FALSE(PanelLaunch::ExecuteLnk(host, broken, 1));
    EXPECT_TRUE(runner->requests.empty());
}

TEST_F(OpenLaunch, WebPagesGoToTheOtherBrowserOfTheSettings)
{
    const QString browser = write(QStringLiteral("browser"), "#!/bin/sh\n", true);
    host.browser = browser;
    const QString page = write(QStringLiteral("page.HTM"), "<p>");
    const QString web = write(QStringLiteral("site.url"), "[InternetShortcut]\r\nURL=https://example.org/a?q=\"x\"\r\n");
    const QString doc = write(QStringLiteral("note.txt"), "text");
    const struct {
        QString file;
        QString expected;
    } cases[] = {
        {page, WinPath::toNative(browser) + u'|' + WinPath::toNative(page)},
        {web, WinPath::toNative(browser) + QStringLiteral("|https://example.org/a?q=%22x%22")},
        {doc, QStringLiteral("/usr/bin/xdg-open|") + WinPath::toNative(doc)},
    };
    for (const auto &c : cases) {
        runner->requests.clear();
        EXPECT_TRUE(PanelLaunch::ExecuteEx(host, c.file, 1)) << c.file.toStdString();
        EXPECT_EQ(started(), QStringList{c.expected});
    }
    // The shell's own browser of the settings takes pages and shortcuts; nothing is started.
    host.ownBrowser = true;
    runner->requests.clear();
    for (const QString &file : {page, web})
        EXPECT_TRUE(PanelLaunch::ExecuteEx(host, file, 1)) << file.toStdString();
    EXPECT_EQ(started(), QStringList());
    EXPECT_EQ(host.log, (QStringList{QStringLiteral("browser ") + page, QStringLiteral("browser https://example.org/a?q=\"x\"")}));
}

} // namespace
