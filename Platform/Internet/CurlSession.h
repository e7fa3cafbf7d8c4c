#pragma once
// One libcurl transfer handle in a multi handle of its own, driven synchronously on the
// calling thread. The multi handle keeps the live connection between operations, so an FTP
// control connection stays logged in from one call to the next.

#include <QByteArray>
#include <QList>

#include <curl/curl.h>

#include <functional>

class CurlSession {
public:
    CurlSession();
    ~CurlSession();
    CurlSession(const CurlSession &) = delete;
    CurlSession &operator=(const CurlSession &) = delete;

    CURL *easy() const { return m_easy; }

    // Ends any operation, resets the options and installs the callbacks; then set options.
    void prepare();
    // The options set since the last prepare() are those of an operation that may run again
    // with them, only its address set anew (until the next prepare() or dropConnections()).
    void keepOptions() { m_optionsKept = true; }
    // Ends any operation and clears what it left, keeping the options when they were kept;
    // false (nothing done) when they were not: then prepare().
    bool prepareAgain();
    // For an FTP operation that needs no record of the commands sent: libcurl's texts of each
    // step are left out (it formats them for every command and connection), the reply lines
    // coming from the header function instead. The replies, the status events and
    // `transferStarted` stay as they are; `exchanges` and `sizeReply` stay empty. After
    // prepare(), before start().
    void quiet();
    // For an FTP download in passive mode: its data connection gets none of the options a
    // connection that sends commands needs (no delay on small writes, keep-alive probes), which
    // only it would send; the control connection gets them as always. After prepare().
    void receivingDataConnection();
    // Starts the prepared operation.
    void start();
    // Runs until `until` holds (false) or the operation ends (true). The end of the program,
    // looked at between polls, ends the operation with CURLE_ABORTED_BY_CALLBACK and drops its
    // connection, so no wait on a silent server holds the program up; so does false from the
    // thread's idle function, run between polls (at least every 50 ms) while one is set. A poll
    // waits no longer than libcurl asks, and not at all while libcurl has nothing to wait on.
    bool drive(const std::function<bool()> &until = {});
    // Runs a whole operation: start, drive to its end; the result.
    CURLcode perform();
    // Takes the operation out of the multi handle (aborts it when still running).
    void finish();
    // Closes the live connections (the next operation connects again).
    void dropConnections();

    // The idle function of the calling thread (empty: none); returns the one it replaces.
    static std::function<bool()> setIdle(std::function<bool()> idle);

    bool running() const { return m_running; }
    bool done() const { return m_done; }
    CURLcode result() const { return m_result; }
    // An FTP transfer that libcurl ended as done while the server's last word on it is still
    // its start reply (125/150): the data connection was never taken. libcurl 7.88 does so in
    // active mode when that reply is read together with the command; the server's end reply
    // is still to come, so the connection is out of step.
    bool endedBeforeItsData() const
    {
        return m_done && m_result == CURLE_OK && !replyLines.isEmpty() && replyLines.last().startsWith('1');
    }

    // Received body bytes not yet taken; the sink, when set, gets them instead.
    QByteArray received;
    std::function<bool(const char *, size_t)> sink;
    // Bytes queued for an upload; `uploadEnd` set: no more will come.
    QByteArray toSend;
    bool uploadEnd = false;
    bool readPaused = false;
    // Reply lines of the last command sent (FTP) or header lines of the last answer (HTTP).
    QList<QByteArray> replyLines;
    QList<QByteArray> headerLines;
    bool headersDone = false;
    // Set when the server has accepted a data transfer (a 125/150 reply or the first bytes).
    bool transferStarted = false;
    // Each command sent in the operation: its verb (never its argument, which may be a
    // password) and the lines of its reply.
    struct Exchange {
        QByteArray verb;
        QList<QByteArray> reply;
    };
    QList<Exchange> exchanges;
    // The size a SIZE command of the operation was answered with (213), -1 when none was.
    qint64 sizeReply = -1;
    // Status events: 30/31 when a command goes out, 40/41 when a reply comes in.
    std::function<void(unsigned status)> onStatus;
    // Run once by drive() when the operation first waits on the server (its first command
    // out), then cleared; work of the caller's that the wait may cover.
    std::function<void()> whileWaiting;

private:
    // The members one operation leaves, cleared for the next.
    void clearState();
    static size_t writeCb(char *data, size_t size, size_t n, void *self);
    static size_t readCb(char *data, size_t size, size_t n, void *self);
    static size_t headerCb(char *data, size_t size, size_t n, void *self);
    static int debugCb(CURL *, curl_infotype type, char *data, size_t size, void *self);
    static int sockoptCb(void *self, curl_socket_t fd, curlsocktype purpose);
    void quietReplyLine(const QByteArray &line);
    void commandSent();

    CURLM *m_multi = nullptr;
    CURL *m_easy = nullptr;
    bool m_running = false;
    bool m_done = false;
    CURLcode m_result = CURLE_OK;
    bool m_askedSize = false;
    // Socket options set here, not by libcurl (receivingDataConnection): a socket made right
    // after a passive-mode reply is the data connection.
    bool m_leanData = false;
    bool m_afterPassiveReply = false;
    // The options set since the last prepare() stand for the next operation of their kind.
    bool m_optionsKept = false;
    // Quiet: where the reply being read stands, and whether the last one was final (not 1xx).
    bool m_quiet = false;
    bool m_inReply = false;
    bool m_lastFinal = false;
    bool m_sentSinceFinal = false;
    QByteArray m_replyCode;
};
