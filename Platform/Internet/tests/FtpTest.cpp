#include "Platform/Internet/WinInet.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Internet/CurlSession.h"
#include "Platform/Internet/tests/PeerServer.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

using namespace WinInet;

namespace {

QByteArray randomBytes(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(QRandomGenerator::global()->bounded(256));
    return b;
}

// This process's TCP connections to 127.0.0.1, by the server's port: whether each writes
// without delay and sends keep-alive probes.
struct SocketOptions {
    int port = 0;
    bool noDelay = false;
    bool keepAlive = false;
};
QList<SocketOptions> loopbackConnections()
{
    QList<SocketOptions> out;
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
        const int n = fd.fileName().toInt();
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        if (::getpeername(n, reinterpret_cast<sockaddr *>(&peer), &len) != 0 || peer.sin_family != AF_INET ||
            peer.sin_addr.s_addr != htonl(INADDR_LOOPBACK))
            continue;
        int noDelay = 0, keepAlive = 0;
        socklen_t size = sizeof(int);
        ::getsockopt(n, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size);
        size = sizeof(int);
        ::getsockopt(n, SOL_SOCKET, SO_KEEPALIVE, &keepAlive, &size);
        out.append({ntohs(peer.sin_port), noDelay != 0, keepAlive != 0});
    }
    return out;
}

class FtpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WinPath::reset();
        resetForTests();
        m_root = TestEnv::makeDir(QStringLiteral("ftproot"));
        TestEnv::writeFile(QStringLiteral("ftproot/a.txt"), "hello");
        TestEnv::writeFile(QStringLiteral("ftproot/sub/b.bin"), "0123456789");
        ASSERT_TRUE(m_server.startFtp(m_root));
        // Short time-outs: a test that hangs fails instead.
        const DWORD ms = 5000;
        InternetSetOption(0, INTERNET_OPTION_CONNECT_TIMEOUT, &ms, sizeof ms);
        InternetSetOption(0, INTERNET_OPTION_RECEIVE_TIMEOUT, &ms, sizeof ms);
        m_open = InternetOpen(QStringLiteral("Товрель"), INTERNET_OPEN_TYPE_PRECONFIG);
        ASSERT_NE(m_open, 0u);
    }

    void TearDown() override
    {
        resetForTests();
        m_server.stop();
    }

    HINTERNET connect(const QString &password = QStringLiteral("pass"))
    {
        return InternetConnect(m_open, QStringLiteral("127.0.0.1"), m_server.port(), QStringLiteral("user"),
                               password, INTERNET_SERVICE_FTP, INTERNET_FLAG_PASSIVE, 0);
    }

    QStringList names(HINTERNET c, const QString &pattern, DWORD *endError = nullptr)
    {
        QStringList out;
        WIN32_FIND_DATA d;
        HINTERNET f = FtpFindFirstFile(c, pattern, &d);
        if (!f) {
            if (endError)
                *endError = GetLastError();
            return out;
        }
        do
            out << d.cFileName + (d.dwFileAttributes == FILE_ATTRIBUTE_DIRECTORY ? QStringLiteral("/") : QString());
        while (InternetFindNextFile(f, &d));
        if (endError)
            *endError = GetLastError();
        InternetCloseHandle(f);
        out.sort();
        return out;
    }

    QString local(const QString &relative) { return WinPath::fromNative(TestEnv::home() + u'/' + relative); }

    PeerServer m_server;
    QString m_root;
    HINTERNET m_open = 0;
};

} // namespace

TEST_F(FtpTest, ListsGetsAndPutsWithStatusOnTheCallingThread)
{
    QList<DWORD> statuses;
    const auto thread = QThread::currentThread();
    bool sameThread = true;
    InternetSetStatusCallback(m_open, [&](HINTERNET, quintptr, DWORD status, const void *, DWORD) {
        statuses << status;
        sameThread = sameThread && QThread::currentThread() == thread;
    });
    const HINTERNET c = connect();
    ASSERT_NE(c, 0u) << GetLastError();
    QString cwd;
    ASSERT_TRUE(FtpGetCurrentDirectory(c, cwd));
    EXPECT_EQ(cwd, QStringLiteral("/"));

    DWORD end = 0;
    EXPECT_EQ(names(c, QStringLiteral("*"), &end), (QStringList{"a.txt", "sub/"}));
    EXPECT_EQ(end, ERROR_NO_MORE_FILES);
    WIN32_FIND_DATA d;
    HINTERNET f = FtpFindFirstFile(c, QStringLiteral("sub/b.bin"), &d);
    ASSERT_NE(f, 0u);
    EXPECT_EQ(d.nFileSizeLow, 10u);
    EXPECT_NE(d.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_NE(d.ftLastWriteTime.dwHighDateTime, 0u);
    InternetCloseHandle(f);
    // A folder named without wildcards gives its own entry.
    EXPECT_EQ(names(c, QStringLiteral("sub")), QStringList{"sub/"});
    for (const char *missing : {"missing.txt", "nodir/missing.txt", "nodir/*"}) {
        end = 0;
        EXPECT_EQ(names(c, QString::fromLatin1(missing), &end), QStringList());
        EXPECT_EQ(end, ERROR_NO_MORE_FILES) << missing;
    }

    ASSERT_TRUE(FtpGetFile(c, QStringLiteral("sub/b.bin"), local(QStringLiteral("got.bin")), false));
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + QStringLiteral("/got.bin")), QByteArray("0123456789"));
    EXPECT_FALSE(FtpGetFile(c, QStringLiteral("sub/b.bin"), local(QStringLiteral("got.bin")), true));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    // A failed download leaves the existing local file as it was.
    EXPECT_FALSE(FtpGetFile(c, QStringLiteral("nothere.bin"), local(QStringLiteral("got.bin")), false));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_EXTENDED_ERROR);
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + QStringLiteral("/got.bin")), QByteArray("0123456789"));

    const QByteArray big = randomBytes(300000);
    TestEnv::writeFile(QStringLiteral("up.bin"), big);
    ASSERT_TRUE(FtpPutFile(c, local(QStringLiteral("up.bin")), QStringLiteral("/sub/up.bin")));
    EXPECT_EQ(TestEnv::readFile(m_root + QStringLiteral("/sub/up.bin")), big);

    EXPECT_TRUE(sameThread);
    for (DWORD s : {INTERNET_STATUS_SENDING_REQUEST, INTERNET_STATUS_REQUEST_SENT,
                    INTERNET_STATUS_RECEIVING_RESPONSE, INTERNET_STATUS_RESPONSE_RECEIVED})
        EXPECT_TRUE(statuses.contains(s)) << s;
    EXPECT_TRUE(InternetCloseHandle(c));
    EXPECT_FALSE(InternetCloseHandle(c));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(FtpTest, RemoteFolderAndFileOperations)
{
    const HINTERNET c = connect();
    ASSERT_NE(c, 0u);
    ASSERT_TRUE(FtpCreateDirectory(c, QStringLiteral("Новая папка")));
    EXPECT_TRUE(QFileInfo(m_root + QStringLiteral("/Новая папка")).isDir());
    ASSERT_TRUE(FtpSetCurrentDirectory(c, QStringLiteral("/Новая папка")));
    QString cwd;
    FtpGetCurrentDirectory(c, cwd);
    EXPECT_EQ(cwd, QStringLiteral("/Новая папка"));

    // Names relative to the current folder.
    TestEnv::writeFile(QStringLiteral("x.txt"), "x");
    ASSERT_TRUE(FtpPutFile(c, local(QStringLiteral("x.txt")), QStringLiteral("x.txt")));
    EXPECT_TRUE(QFileInfo::exists(m_root + QStringLiteral("/Новая папка/x.txt")));
    ASSERT_TRUE(FtpRenameFile(c, QStringLiteral("x.txt"), QStringLiteral("y.txt")));
    EXPECT_EQ(names(c, QStringLiteral("*")), QStringList{"y.txt"});
    ASSERT_TRUE(FtpDeleteFile(c, QStringLiteral("y.txt")));
    EXPECT_FALSE(QFileInfo::exists(m_root + QStringLiteral("/Новая папка/y.txt")));

    // Refusals carry the server's reply.
    EXPECT_FALSE(FtpDeleteFile(c, QStringLiteral("y.txt")));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_EXTENDED_ERROR);
    DWORD length = 0;
    EXPECT_FALSE(InternetGetLastResponseInfo(nullptr, nullptr, &length));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    QByteArray reply(int(length) + 1, '\0');
    DWORD size = length + 1;
    DWORD error = 0;
    ASSERT_TRUE(InternetGetLastResponseInfo(&error, reply.data(), &size));
    EXPECT_EQ(size, length);
    EXPECT_TRUE(reply.startsWith("550")) << reply.constData();
    EXPECT_FALSE(FtpSetCurrentDirectory(c, QStringLiteral("/nowhere")));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_EXTENDED_ERROR);
    FtpGetCurrentDirectory(c, cwd);
    EXPECT_EQ(cwd, QStringLiteral("/Новая папка"));
    // A name cannot smuggle a second command.
    EXPECT_FALSE(FtpDeleteFile(c, QStringLiteral("a\r\nDELE /a.txt")));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(QFileInfo::exists(m_root + QStringLiteral("/a.txt")));

    ASSERT_TRUE(FtpSetCurrentDirectory(c, QStringLiteral("..")));
    FtpGetCurrentDirectory(c, cwd);
    EXPECT_EQ(cwd, QStringLiteral("/"));
    ASSERT_TRUE(FtpRemoveDirectory(c, QStringLiteral("Новая папка")));
    EXPECT_FALSE(QFileInfo::exists(m_root + QStringLiteral("/Новая папка")));
    EXPECT_FALSE(FtpRemoveDirectory(c, QStringLiteral("sub")));  // not empty
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_EXTENDED_ERROR);
}

TEST_F(FtpTest, RefusedLoginGivesTheServersReply)
{
    EXPECT_EQ(connect(QStringLiteral("wrong")), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_EXTENDED_ERROR);
    const QString reply = InternetGetLastResponseInfo();
    EXPECT_TRUE(reply.startsWith(QStringLiteral("530"))) << reply.toStdString();
    EXPECT_FALSE(reply.contains(QStringLiteral("wrong")));
    // Nobody listens on a fresh port.
    const int port = PeerServer::freePort();
    EXPECT_EQ(InternetConnect(m_open, QStringLiteral("127.0.0.1"), port, QStringLiteral("user"),
                              QStringLiteral("pass"), INTERNET_SERVICE_FTP, 0, 0),
              0u);
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_CANNOT_CONNECT);
}

TEST_F(FtpTest, StreamedTransfersRawCommandsAndResume)
{
    const HINTERNET c = connect();
    ASSERT_NE(c, 0u);
    const QByteArray data = randomBytes(200000);
    TestEnv::writeFile(QStringLiteral("ftproot/data.bin"), data);

    // Download through a data handle, as much as is available each time.
    HINTERNET h = FtpOpenFile(c, QStringLiteral("/data.bin"), GENERIC_READ, FTP_TRANSFER_TYPE_BINARY);
    ASSERT_NE(h, 0u) << GetLastError();
    EXPECT_FALSE(FtpDeleteFile(c, QStringLiteral("a.txt")));
    EXPECT_EQ(GetLastError(), ERROR_FTP_TRANSFER_IN_PROGRESS);
    QByteArray got;
    for (;;) {
        DWORD avail = 0;
        ASSERT_TRUE(InternetQueryDataAvailable(h, &avail));
        QByteArray buf(int(avail < 1 ? 2048 : avail), '\0');
        DWORD n = 0;
        ASSERT_TRUE(InternetReadFile(h, buf.data(), DWORD(buf.size()), &n));
        if (n == 0)
            break;
        got += buf.left(int(n));
    }
    EXPECT_TRUE(InternetCloseHandle(h));
    EXPECT_EQ(got, data);

    // Upload through "STOR" in 4096-byte blocks.
    HINTERNET up = 0;
    ASSERT_TRUE(FtpCommand(c, true, FTP_TRANSFER_TYPE_BINARY, QStringLiteral("STOR /copy.bin"), 0, &up));
    ASSERT_NE(up, 0u);
    for (int pos = 0; pos < data.size(); pos += 4096) {
        DWORD written = 0;
        const QByteArray block = data.mid(pos, 4096);
        ASSERT_TRUE(InternetWriteFile(up, block.constData(), DWORD(block.size()), &written));
        EXPECT_EQ(written, DWORD(block.size()));
    }
    EXPECT_TRUE(InternetCloseHandle(up));
    EXPECT_EQ(TestEnv::readFile(m_root + QStringLiteral("/copy.bin")), data);

    // An upload the server refuses fails when it is opened.
    EXPECT_EQ(FtpOpenFile(c, QStringLiteral("/nodir/x.bin"), GENERIC_WRITE, FTP_TRANSFER_TYPE_BINARY), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_EXTENDED_ERROR);
    EXPECT_TRUE(InternetGetLastResponseInfo().startsWith(u'5'));

    // Resumed upload: the server holds 400 of 1000 bytes; "REST 400", then "APPE".
    const QByteArray thousand = randomBytes(1000);
    TestEnv::writeFile(QStringLiteral("ftproot/part.bin"), thousand.left(400));
    ASSERT_TRUE(FtpCommand(c, false, FTP_TRANSFER_TYPE_ASCII, QStringLiteral("REST 400")));
    ASSERT_TRUE(FtpCommand(c, true, FTP_TRANSFER_TYPE_BINARY, QStringLiteral("APPE /part.bin"), 0, &up));
    DWORD written = 0;
    ASSERT_TRUE(InternetWriteFile(up, thousand.constData() + 400, 600, &written));
    EXPECT_TRUE(InternetCloseHandle(up));
    EXPECT_EQ(TestEnv::readFile(m_root + QStringLiteral("/part.bin")), thousand);

    // Resumed download: "REST 300", then "RETR" gives the bytes from 300 on.
    ASSERT_TRUE(FtpCommand(c, false, FTP_TRANSFER_TYPE_ASCII, QStringLiteral("REST 300")));
    ASSERT_TRUE(FtpCommand(c, true, FTP_TRANSFER_TYPE_BINARY, QStringLiteral("RETR /part.bin"), 0, &h));
    got.clear();
    for (QByteArray b; !(b = InternetReadFile(h, 2048)).isEmpty();)
        got += b;
    InternetCloseHandle(h);
    EXPECT_EQ(got, thousand.mid(300));

    // The resume probe ("REST 1", then "REST 0") leaves the next download whole.
    ASSERT_TRUE(FtpCommand(c, false, FTP_TRANSFER_TYPE_ASCII, QStringLiteral("REST 1")));
    FtpCommand(c, false, FTP_TRANSFER_TYPE_ASCII, QStringLiteral("REST 0"));
    h = FtpOpenFile(c, QStringLiteral("part.bin"), GENERIC_READ, FTP_TRANSFER_TYPE_BINARY);
    ASSERT_NE(h, 0u);
    got.clear();
    for (QByteArray b; !(b = InternetReadFile(h, 4096)).isEmpty();)
        got += b;
    InternetCloseHandle(h);
    EXPECT_EQ(got, thousand);
    // An offset left on the server does not cut a whole-file download.
    ASSERT_TRUE(FtpCommand(c, false, FTP_TRANSFER_TYPE_ASCII, QStringLiteral("REST 5")));
    ASSERT_TRUE(FtpGetFile(c, QStringLiteral("part.bin"), local(QStringLiteral("part.bin")), false));
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + QStringLiteral("/part.bin")), thousand);

    // A refused raw transfer, then "QUIT": the connection logs in again for the next call.
    EXPECT_FALSE(FtpCommand(c, true, FTP_TRANSFER_TYPE_BINARY, QStringLiteral("RETR /none.bin"), 0, &h));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_EXTENDED_ERROR);
    EXPECT_EQ(h, 0u);
    EXPECT_TRUE(FtpCommand(c, false, FTP_TRANSFER_TYPE_BINARY, QStringLiteral("QUIT")));
    h = FtpOpenFile(c, QStringLiteral("/a.txt"), GENERIC_READ, FTP_TRANSFER_TYPE_BINARY);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(InternetReadFile(h, 100), QByteArray("hello"));
    InternetCloseHandle(h);
    // Closing the connection closes its handles.
    h = FtpOpenFile(c, QStringLiteral("/data.bin"), GENERIC_READ, FTP_TRANSFER_TYPE_BINARY);
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(InternetCloseHandle(c));
    EXPECT_FALSE(InternetReadFile(h, nullptr, 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// A download whose size the listing gave asks no SIZE; it still tells each exchange to the
// status callback and keeps the server's last reply, as one that asks does: for a file that
// comes whole, one the listing gave an older size for, and one the server does not have.
TEST_F(FtpTest, DownloadOfAKnownSizeTellsItsExchangesAndReplies)
{
    TestEnv::writeFile(QStringLiteral("ftproot/data.bin"), randomBytes(5000));
    QList<DWORD> statuses;
    InternetSetStatusCallback(m_open, [&](HINTERNET, quintptr, DWORD status, const void *, DWORD) { statuses << status; });
    const HINTERNET c = connect();
    ASSERT_NE(c, 0u);
    struct Case {
        const char *path;
        qint64 listed;  // -1: not known, the server is asked
        bool whole;
        int sizeAsked;  // 1: only the one not given a size asks SIZE
    };
    struct Outcome {
        bool opened = false, read = false;
        QByteArray body;
        DWORD error = 0;
        QString reply;
        QList<DWORD> statuses;
    };
    const auto take = [&](const Case &k) {
        Outcome o;
        statuses.clear();
        if (k.listed >= 0)
            EXPECT_TRUE(FtpExpectFileSize(c, k.listed));
        const HINTERNET h = FtpOpenFile(c, QString::fromLatin1(k.path), GENERIC_READ, FTP_TRANSFER_TYPE_BINARY);
        o.opened = h != 0;
        o.reply = InternetGetLastResponseInfo(&o.error);
        if (h) {
            o.read = true;
            for (;;) {
                char buf[4096];
                DWORD n = 0;
                if (!InternetReadFile(h, buf, sizeof buf, &n)) {
                    o.read = false;
                    o.error = GetLastError();
                    break;
                }
                if (n == 0)
                    break;
                o.body.append(buf, int(n));
            }
            InternetCloseHandle(h);
        }
        o.statuses = statuses;
        o.statuses.removeAll(INTERNET_STATUS_HANDLE_CLOSING);
        return o;
    };
    // The first transfer also sets the folder and the transfer type; the others start alike.
    take({"/a.txt", -1, true, 1});
    // A size that differs from what came is asked of the server after the data.
    const Case cases[] = {{"/data.bin", 5000, true, 1}, {"/data.bin", 6000, true, 0}, {"/nothere.bin", 10, false, 1}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.path);
        const Outcome known = take(k);
        const Outcome asked = take({k.path, -1, k.whole, 1});
        EXPECT_EQ(known.opened, asked.opened);
        EXPECT_EQ(known.read, k.whole);
        EXPECT_EQ(known.body.size(), asked.body.size());
        if (!known.opened) {
            EXPECT_EQ(known.error, ERROR_INTERNET_EXTENDED_ERROR);
            EXPECT_TRUE(known.reply.startsWith(QStringLiteral("550"))) << known.reply.toStdString();
        }
        // The server opens the data either as "125" (connection already open) or as "150"
        // (about to open), as its timing falls: both are its answer to RETR. A small file's
        // "226" may have come by the time the open returns, after that first line.
        if (k.whole) {
            const auto opening = [](const QString &r) {
                return r.startsWith(QStringLiteral("125 ")) || r.startsWith(QStringLiteral("150 "));
            };
            const auto firstLine = [](const QString &r) { return r.section(QStringLiteral("\r\n"), 0, 0).toStdString(); };
            EXPECT_TRUE(opening(known.reply)) << known.reply.toStdString();
            EXPECT_TRUE(opening(asked.reply)) << asked.reply.toStdString();
            if (known.reply.left(3) == asked.reply.left(3))
                EXPECT_EQ(firstLine(known.reply), firstLine(asked.reply));
        }
        // Each command goes out told (30, 31) and each reply line comes told (40, 41); the
        // server's answer is the last word. The one that asks may have one more exchange: SIZE.
        ASSERT_FALSE(known.statuses.isEmpty());
        EXPECT_EQ(known.statuses.first(), DWORD(INTERNET_STATUS_SENDING_REQUEST));
        EXPECT_EQ(known.statuses.last(), DWORD(INTERNET_STATUS_RESPONSE_RECEIVED));
        for (qsizetype i = 0; i + 1 < known.statuses.size(); i += 2) {
            const DWORD first = known.statuses[i], second = known.statuses[i + 1];
            EXPECT_TRUE((first == INTERNET_STATUS_SENDING_REQUEST && second == INTERNET_STATUS_REQUEST_SENT) ||
                        (first == INTERNET_STATUS_RECEIVING_RESPONSE && second == INTERNET_STATUS_RESPONSE_RECEIVED))
                << i;
        }
        EXPECT_EQ(known.statuses.count(INTERNET_STATUS_SENDING_REQUEST) + k.sizeAsked,
                  asked.statuses.count(INTERNET_STATUS_SENDING_REQUEST));
        // Each command's reply is told; the transfer's "226" is told too when it comes while the
        // handle is open, as its timing falls.
        for (const Outcome *o : {&known, &asked}) {
            const qsizetype sent = o->statuses.count(INTERNET_STATUS_SENDING_REQUEST);
            const qsizetype replies = o->statuses.count(INTERNET_STATUS_RESPONSE_RECEIVED);
            EXPECT_GE(replies, sent);
            EXPECT_LE(replies, sent + 1);
        }
    }
    EXPECT_TRUE(InternetCloseHandle(c));
}

// A download whose data connection only receives: that connection goes without the options of
// one that sends commands, while the control connection, made in the same operation and kept
// for the next, writes without delay and sends keep-alive probes; both files come whole.
// Downloads of a known size in a row keep their options between them; every other operation
// in between (an upload, a listing, a resumed download, a failed one, one broken off, which
// drops the connection) leaves the next download as whole as the first.
TEST_F(FtpTest, DownloadsOfAKnownSizeInARowBetweenOtherOperations)
{
    const HINTERNET c = connect();
    ASSERT_NE(c, 0u);
    TestEnv::writeFile(QStringLiteral("up.txt"), "uploaded");
    enum Step { Known, Missing, BrokenOff, Upload, Listing, Resumed };
    struct Case {
        Step step;
        const char *path;
        QByteArray body;  // what comes (Known, Resumed)
    };
    const Case steps[] = {
        {Known, "/a.txt", "hello"},      {Known, "/sub/b.bin", "0123456789"}, {Missing, "/nothere.bin", {}},
        {Known, "/a.txt", "hello"},      {Upload, "/up.txt", {}},             {Known, "/up.txt", "uploaded"},
        {Listing, "/sub", {}},           {Known, "/sub/b.bin", "0123456789"}, {BrokenOff, "/sub/b.bin", {}},
        {Known, "/a.txt", "hello"},      {Resumed, "/sub/b.bin", "3456789"},  {Known, "/sub/b.bin", "0123456789"},
        {Known, "/up.txt", "uploaded"},
    };
    const auto read = [](HINTERNET h, DWORD most) {
        QByteArray body;
        char buf[4096];
        DWORD n = 0;
        while (DWORD(body.size()) < most && InternetReadFile(h, buf, qMin<DWORD>(sizeof buf, most - DWORD(body.size())), &n) && n)
            body.append(buf, int(n));
        return body;
    };
    int i = 0;
    for (const Case &k : steps) {
        SCOPED_TRACE(std::to_string(i++) + ' ' + k.path);
        const QString path = QString::fromLatin1(k.path);
        switch (k.step) {
        case Known:
        case Missing:
        case BrokenOff: {
            EXPECT_TRUE(FtpExpectFileSize(c, k.step == Known ? k.body.size() : 10));
            const HINTERNET h = FtpOpenFile(c, path, GENERIC_READ, FTP_TRANSFER_TYPE_BINARY);
            ASSERT_EQ(h != 0, k.step != Missing);
            if (h) {
                EXPECT_EQ(read(h, k.step == BrokenOff ? 1 : 1u << 20), k.step == BrokenOff ? QByteArray("0") : k.body);
                EXPECT_EQ(InternetCloseHandle(h), true);
            }
            break;
        }
        case Upload:
            ASSERT_TRUE(FtpPutFile(c, local(QStringLiteral("up.txt")), path));
            break;
        case Listing:
            EXPECT_EQ(names(c, path + QStringLiteral("/*")), QStringList{"b.bin"});
            break;
        case Resumed: {
            ASSERT_TRUE(FtpCommand(c, false, FTP_TRANSFER_TYPE_BINARY, QStringLiteral("REST 3")));
            EXPECT_TRUE(FtpExpectFileSize(c, 10));
            const HINTERNET h = FtpOpenFile(c, path, GENERIC_READ, FTP_TRANSFER_TYPE_BINARY);
            ASSERT_NE(h, 0u);
            EXPECT_EQ(read(h, 1u << 20), k.body);
            EXPECT_TRUE(InternetCloseHandle(h));
            break;
        }
        }
    }
    EXPECT_TRUE(InternetCloseHandle(c));
}

TEST_F(FtpTest, AReceivingDataConnectionLeavesTheControlConnectionsOptions)
{
    CurlSession s;
    QList<SocketOptions> during;
    for (const char *path : {"a.txt", "sub/b.bin"}) {
        SCOPED_TRACE(path);
        s.prepare();
        const QByteArray url = "ftp://user:pass@127.0.0.1:" + QByteArray::number(m_server.port()) + '/' + path;
        curl_easy_setopt(s.easy(), CURLOPT_URL, url.constData());
        s.receivingDataConnection();
        during.clear();
        s.sink = [&](const char *, size_t) {
            if (during.isEmpty())
                during = loopbackConnections();
            return true;
        };
        ASSERT_EQ(s.perform(), CURLE_OK);
        ASSERT_EQ(during.size(), 2);
        for (const SocketOptions &o : during) {
            const bool control = o.port == m_server.port();
            EXPECT_EQ(o.noDelay, control) << o.port;
            EXPECT_EQ(o.keepAlive, control) << o.port;
        }
    }
    const QList<SocketOptions> kept = loopbackConnections();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].port, m_server.port());
    EXPECT_TRUE(kept[0].noDelay && kept[0].keepAlive);
}

TEST_F(FtpTest, DroppedConnectionEndsWithAnError)
{
    const HINTERNET c = connect();
    ASSERT_NE(c, 0u);
    const QByteArray data = randomBytes(20 << 20);
    TestEnv::writeFile(QStringLiteral("ftproot/huge.bin"), data);
    HINTERNET h = FtpOpenFile(c, QStringLiteral("/huge.bin"), GENERIC_READ, FTP_TRANSFER_TYPE_BINARY);
    ASSERT_NE(h, 0u);
    EXPECT_FALSE(InternetReadFile(h, 4096).isEmpty());
    m_server.stop();
    qint64 total = 0;
    bool failed = false;
    for (;;) {
        char buf[65536];
        DWORD n = 0;
        if (!InternetReadFile(h, buf, sizeof buf, &n)) {
            failed = true;
            break;
        }
        if (n == 0)
            break;
        total += n;
    }
    EXPECT_TRUE(failed) << total;
    EXPECT_NE(GetLastError(), 0u);
    InternetCloseHandle(h);
    // The next command meets the dead server and fails too.
    WIN32_FIND_DATA d;
    EXPECT_EQ(FtpFindFirstFile(c, QStringLiteral("*"), &d), 0u);
    const DWORD e = GetLastError();
    EXPECT_TRUE(e == ERROR_INTERNET_CANNOT_CONNECT || e == ERROR_FTP_DROPPED) << e;
}

TEST_F(FtpTest, SilentServerTimesOut)
{
    QTcpServer silent;  // accepts connections into its backlog and never greets
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const DWORD ms = 1000;
    ASSERT_TRUE(InternetSetOption(m_open, INTERNET_OPTION_RECEIVE_TIMEOUT, &ms, sizeof ms));
    EXPECT_EQ(InternetConnect(m_open, QStringLiteral("127.0.0.1"), silent.serverPort(), QStringLiteral("user"),
                              QStringLiteral("pass"), INTERNET_SERVICE_FTP, 0, 0),
              0u);
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);
}
