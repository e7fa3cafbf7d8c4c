// Network logon over GVfs: shares mounted by "gio mount" with the password on its standard
// input, told apart by what gio printed, and the GVfs mounts read as network shares.

#include "Platform/Core/WinPath.h"
#include "Platform/Process/Process.h"
#include "Quenta/LAN.h"
#include "Quenta/NetworkConnections.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Quenta;

namespace {

// Records the requests; each gio run answers with the next scripted exit code and output, and
// a run that succeeds makes the share's GVfs folder.
class GioRunner : public Proc::RecordingRunner {
public:
    struct Answer {
        int exitCode;
        QByteArray output;
        QString mountFolder;  // made under $XDG_RUNTIME_DIR/gvfs when the run starts
    };
    std::vector<Answer> answers;

    qint64 start(const Proc::StartRequest &request) override
    {
        const qint64 h = RecordingRunner::start(request);
        const Answer &a = answers.at(std::min(requests.size(), answers.size()) - 1);
        if (!a.mountFolder.isEmpty())
            QDir().mkpath(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/gvfs/") + a.mountFolder);
        m_handles.push_back(h);
        return h;
    }
    int exitCode(qint64 handle) override { return answerOf(handle).exitCode; }
    QByteArray output(qint64 handle) override
    {
        // Handed out once, as a pipe would.
        if (m_read.contains(handle))
            return {};
        m_read << handle;
        return answerOf(handle).output;
    }

private:
    const Answer &answerOf(qint64 handle) const
    {
        const size_t i = size_t(std::find(m_handles.begin(), m_handles.end(), handle) - m_handles.begin());
        return answers.at(std::min(i, answers.size() - 1));
    }
    std::vector<qint64> m_handles;
    QList<qint64> m_read;
};

class GvfsLogon : public testing::Test {
protected:
    void SetUp() override
    {
        qputenv("USER", "ivan");
        runner = new GioRunner;
        runner->onPath << QStringLiteral("gio");
        previousRunner = Proc::setRunner(std::unique_ptr<Proc::Runner>(runner));
        previousNetwork = setNetwork(std::make_unique<MountedNetworkConnections>());
    }
    void TearDown() override
    {
        setNetwork(std::move(previousNetwork));
        Proc::setRunner(std::move(previousRunner));
        qputenv("USER", user);
    }
    QByteArray user = qgetenv("USER");
    GioRunner *runner = nullptr;
    std::unique_ptr<Proc::Runner> previousRunner;
    std::unique_ptr<NetworkConnections> previousNetwork;
};

TEST_F(GvfsLogon, ThePasswordGoesToStandardInputOnly)
{
    // The share refuses the empty password and a wrong one, then takes the one typed into the
    // password window (gio's words as it prints them; a wrong password is asked for again and
    // that question finds the end of the input).
    const QByteArray asks = "Authentication Required\nEnter password for share \xe2\x80\x9c" "docs\xe2\x80\x9d on "
                            "\xe2\x80\x9cSRV\xe2\x80\x9d:\nDomain [WORKGROUP]: Password: \n";
    runner->answers = {{2, asks + "gio: smb://ivan@srv/docs/: Failed to mount Windows share: Invalid argument\n", {}},
                       {2, asks + "Authentication Required\nDomain [WORKGROUP]: \n", {}},
                       {0, asks, QStringLiteral("smb-share:server=srv,share=docs,user=ivan")}};
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmLogin"), {{QStringLiteral("LoginSucceeded"), true}, {QStringLiteral("Password"), QStringLiteral("wrong")}})
        .answerDialog(QStringLiteral("frmLogin"), {{QStringLiteral("LoginSucceeded"), true}, {QStringLiteral("Password"), QStringLiteral("s3cret")}});
    EXPECT_EQ(LAN().Connect(QStringLiteral("\\\\SRV\\docs\\Отчёты")), 0);
    ASSERT_EQ(runner->requests.size(), 3u);
    for (const Proc::StartRequest &r : runner->requests) {
        EXPECT_EQ(r.program, QStringLiteral("/usr/bin/gio"));
        EXPECT_EQ(r.arguments, QStringList({QStringLiteral("mount"), QStringLiteral("smb://ivan@srv/docs")}));
        EXPECT_FALSE(r.arguments.join(u' ').contains(QLatin1String("s3cret")));
        EXPECT_TRUE(r.captureOutput);
    }
    // The answers to gio's questions: an empty line takes the domain offered, then the password.
    EXPECT_EQ(runner->requests[0].input, QByteArray("\n\n"));
    EXPECT_EQ(runner->requests[1].input, QByteArray("\nwrong\n"));
    EXPECT_EQ(runner->requests[2].input, QByteArray("\ns3cret\n"));
    // The mounted share reads as \\SRV\docs.
    EXPECT_EQ(WinPath::toNative(QStringLiteral("\\\\SRV\\docs\\a.txt")),
              qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/gvfs/smb-share:server=srv,share=docs,user=ivan/a.txt"));

    // Mounted by us: cancelling unmounts it, without force.
    runner->answers.push_back({0, {}, {}});
    EXPECT_EQ(LAN().Disconnect(QStringLiteral("\\\\SRV\\docs\\Отчёты"), false), 0);
    ASSERT_EQ(runner->requests.size(), 4u);
    EXPECT_EQ(runner->requests[3].arguments,
              QStringList({QStringLiteral("mount"), QStringLiteral("-u"), QStringLiteral("smb://ivan@srv/docs")}));
}

TEST_F(GvfsLogon, FailuresOtherThanThePasswordComeBackAtOnce)
{
    struct Case {
        const char *output;
        int code;
    };
    const Case cases[] = {
        {"Domain [WORKGROUP]: Password: \ngio: smb://srv/docs/: Failed to mount Windows share: Connection refused\n",
         ERROR_BAD_NETPATH_},
        {"gio: smb://srv/none/: Failed to mount Windows share: No such file or directory\n", ERROR_BAD_NET_NAME_},
        {"Domain [WORKGROUP]: Password: \ngio: smb://srv/docs/: Failed to mount Windows share: Permission denied\n",
         ERROR_ACCESS_DENIED_},
    };
    for (const Case &c : cases) {
        runner->requests.clear();
        runner->answers = {{2, c.output, {}}};
        EXPECT_EQ(LAN().Connect(QStringLiteral("\\\\srv\\docs"), QStringLiteral("pw")), c.code) << c.output;
        EXPECT_EQ(runner->requests.size(), 1u);
    }
    EXPECT_TRUE(TestEnv::boxes().shown().empty());  // no password window, no message
    // Neither a name that is no share nor a password gio cannot take starts gio.
    runner->requests.clear();
    EXPECT_EQ(network().addConnection(QStringLiteral("\\\\srv"), {}), ERROR_BAD_NET_NAME_);
    EXPECT_EQ(network().addConnection(QStringLiteral("\\\\srv\\docs"), QStringLiteral("a\nb")), ERROR_INVALID_PASSWORD_);
    EXPECT_TRUE(runner->requests.empty());
}

TEST_F(GvfsLogon, GvfsMountsAreListedAsShares)
{
    struct Case {
        const char *folder;
        const char *remote;  // "" for a folder that is no SMB share
    };
    const Case cases[] = {
        {"smb-share:server=host,share=docs", "\\\\host\\docs"},
        {"smb-share:domain=WG,port=4450,server=127.0.0.1,share=my%20docs,user=ivan", "\\\\127.0.0.1\\my docs"},
        {"sftp:host=host,user=ivan", ""},
        {"smb-share:server=host", ""},
        {"smb-share:server=a%5Cb,share=docs", ""},  // a name no remote name can hold
    };
    for (const Case &c : cases) {
        MountedNetworkConnections::Share s;
        const bool share = MountedNetworkConnections::gvfsShare(QString::fromLatin1(c.folder), s);
        EXPECT_EQ(share, *c.remote != 0) << c.folder;
        if (share)
            EXPECT_EQ(s.remoteName, QString::fromLatin1(c.remote));
    }

    const QString gvfs = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/gvfs/");
    QDir().mkpath(gvfs + QStringLiteral("smb-share:server=host,share=docs,user=ivan"));
    QDir().mkpath(gvfs + QStringLiteral("smb-share:server=host,share=pub"));
    QDir().mkpath(gvfs + QStringLiteral("sftp:host=host"));
    QList<NetResource> top, shares;
    int enumError = -1;
    ASSERT_EQ(network().openEnum({}, top, enumError), 0);
    ASSERT_EQ(top.size(), 1);
    EXPECT_EQ(top[0].lpRemoteName, QStringLiteral("\\\\host"));
    EXPECT_EQ(top[0].dwDisplayType, 2u);
    ASSERT_EQ(network().openEnum(top[0], shares, enumError), 0);
    QStringList names;
    for (const NetResource &r : shares)
        names << r.lpRemoteName;
    EXPECT_EQ(names, QStringList({QStringLiteral("\\\\host\\docs"), QStringLiteral("\\\\host\\pub")}));
    // A share mounted already connects without gio; cancelling leaves a mount of the system's.
    EXPECT_EQ(network().addConnection(QStringLiteral("\\\\host\\pub\\x"), {}), 0);
    EXPECT_EQ(network().cancelConnection(QStringLiteral("\\\\host\\pub"), false), 0);
    EXPECT_TRUE(runner->requests.empty());
    EXPECT_EQ(network().cancelConnection(QStringLiteral("\\\\other\\pub"), false), ERROR_NOT_CONNECTED_);
}

} // namespace
