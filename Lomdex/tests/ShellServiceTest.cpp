// The other programs' web-page request reaches the shell's service as one line.

#include "Lomdex/ShellService.h"

#include "Platform/Settings/CodePage.h"
#include "Platform/Socket/LocalLineServer.h"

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

TEST(ShellService, TheAddressGoesToTheRunningShellAsOneLine)
{
    // No shell running: nothing answers.
    EXPECT_FALSE(Lomdex::ShellService::request(kService, kTopic, data(QStringLiteral("https://example.org"))));

    // The shell's service, on a thread of its own (the request waits for the answer).
    QThread thread;
    QMutex lock;
    QList<QByteArray> lines;
    LocalLineServer *server = nullptr;
    QObject worker;
    worker.moveToThread(&thread);
    thread.start();
    QMetaObject::invokeMethod(
        &worker,
        [&] {
            server = new LocalLineServer([&](const QByteArray &line) {
                QMutexLocker hold(&lock);
                lines << line;
                return QByteArray("ok");
            });
            server->listen(Lomdex::ShellService::socketName());
        },
        Qt::BlockingQueuedConnection);

    EXPECT_TRUE(Lomdex::ShellService::request(kService, kTopic, data(QStringLiteral("https://example.org/сад?a=1"))));
    // A line break inside the address cannot start a second request.
    EXPECT_TRUE(Lomdex::ShellService::request(kService, kTopic, data(QStringLiteral("http://a.example\nquit"))));
    // Another service or topic is not the shell's.
    EXPECT_FALSE(Lomdex::ShellService::request(QStringLiteral("Other.exe"), kTopic, data(QStringLiteral("x"))));
    EXPECT_FALSE(Lomdex::ShellService::request(kService, QStringLiteral("quit"), data(QStringLiteral("x"))));

    QMetaObject::invokeMethod(&worker, [&] { delete server; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    QMutexLocker hold(&lock);
    EXPECT_EQ(lines, (QList<QByteArray>{QStringLiteral("webNavigate https://example.org/сад?a=1").toUtf8(),
                                        "webNavigate http://a.examplequit"}));
}

} // namespace
