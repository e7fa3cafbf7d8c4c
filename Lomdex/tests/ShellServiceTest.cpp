// The other programs' web-page request reaches the shell's service as one line.

#include "Lomdex/ShellService.h"

#include "Platform/Settings/CodePage.h"
#include "Platform/Socket/LocalLineServer.h"
#include "Quenta/wOptions.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QThread>

namespace {

const QString kService = QStringLiteral("Tovrel.exe");
const QString kTopic = QStringLiteral("webNavigate");

QByteArray data(const QString &address)
{
    return CodePage::toAnsi(address) + QByteArray(1, '\0');
}

// The shell's service, on a thread of its own (a request waits for the answer).
class FakeShell {
public:
    FakeShell()
    {
        worker.moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(
            &worker,
            [this] {
                server = new LocalLineServer([this](const QByteArray &line) {
                    QMutexLocker hold(&lock);
                    received << line;
                    return QByteArray("ok");
                });
                server->listen(Lomdex::ShellService::socketName());
            },
            Qt::BlockingQueuedConnection);
    }
    ~FakeShell()
    {
        QMetaObject::invokeMethod(&worker, [this] { delete server; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    QList<QByteArray> lines()
    {
        QMutexLocker hold(&lock);
        return received;
    }

private:
    QThread thread;
    QMutex lock;
    QList<QByteArray> received;
    LocalLineServer *server = nullptr;
    QObject worker;
};

TEST(ShellService, TheAddressGoesToTheRunningShellAsOneLine)
{
    // No shell running: nothing answers.
    EXPECT_FALSE(Lomdex::ShellService::request(kService, kTopic, data(QStringLiteral("https://example.org"))));

    FakeShell shell;
    EXPECT_TRUE(Lomdex::ShellService::request(kService, kTopic, data(QStringLiteral("https://example.org/сад?a=1"))));
    // A line break inside the address cannot start a second request.
    EXPECT_TRUE(Lomdex::ShellService::request(kService, kTopic, data(QStringLiteral("http://a.example\nquit"))));
    // Another service or topic is not the shell's.
    EXPECT_FALSE(Lomdex::ShellService::request(QStringLiteral("Other.exe"), kTopic, data(QStringLiteral("x"))));
    EXPECT_FALSE(Lomdex::ShellService::request(kService, QStringLiteral("quit"), data(QStringLiteral("x"))));

    EXPECT_EQ(shell.lines(), (QList<QByteArray>{QStringLiteral("webNavigate https://example.org/сад?a=1").toUtf8(),
                                                "webNavigate http://a.examplequit"}));
}

TEST(ShellService, OnlyTheBuiltInBrowserSettingSendsALetterLinkToTheShell)
{
    const QString address = QStringLiteral("ftp://files.example.org/a.txt");
    // No shell runs.
    EXPECT_FALSE(Lomdex::ShellService::openInShellBrowser(address));

    FakeShell shell;
    // No setting written: the built-in browser.
    EXPECT_TRUE(Lomdex::ShellService::openInShellBrowser(address));
    const struct {
        BrowserTypes setting;
        bool taken;
    } cases[] = {{BrowserTypes::brIE, false}, {BrowserTypes::brOther, false}, {BrowserTypes::brInternal, true}};
    for (const auto &c : cases) {
        wOptions().setBrowserType(c.setting);
        EXPECT_EQ(Lomdex::ShellService::openInShellBrowser(address), c.taken) << int(c.setting);
    }
    EXPECT_EQ(shell.lines(), QList<QByteArray>(2, "webNavigate " + address.toUtf8()));
}

} // namespace
