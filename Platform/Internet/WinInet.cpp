/*
 * Carries the calls of the Windows Internet API on libcurl: sessions, FTP connections, streamed
 * and whole-file transfers, address downloads with a cached copy for offline use, options and
 * error texts. What a caller holds is a number in g_handles; its entry names a parent, callbacks
 * and timeouts are looked up along that chain, and closing a handle closes its descendants first.
 * An FTP connection owns one CurlSession that its commands, listings and transfers share, so an
 * open streamed transfer is noted in activeData and other work on the connection is refused until
 * it is closed. A restart offset, an expected size or waiting work is left on the connection
 * beforehand and used up by the next openTransfer. Calls report by their return value, with the
 * error number and the last server reply kept per thread.
 */
#include "Platform/Internet/WinInet.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/ProgramEnd.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Internet/CurlSession.h"
#include "Platform/Internet/FtpListing.h"
#include "Platform/Internet/UrlCache.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QUrl>

#include <cctype>
#include <cstring>
#include <map>
#include <memory>

namespace WinInet {

namespace {

// Kept per thread, so an error has to be read on the thread whose call failed, and before its next
// call here: succeed() puts the number back to 0.
thread_local DWORD t_lastError = 0;
// Either the lines of the last server reply joined with CRLF (keepReply) or a message made here in
// UTF-8 (waitForBytes). It is replaced as a whole, never added to.
thread_local QByteArray t_lastResponse;
thread_local DWORD t_lastResponseError = 0;

const QString kInternetSettings =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");
// A nonzero number here means the user works offline. InternetSetOption writes it and userOffline
// reads it anew at each call, so a change holds from the next call on.
const QString kOfflineValue = QStringLiteral("GlobalUserOffline");

// Returns false so that a bool function can end with "return fail(...)". Functions that give a
// handle call it on a line of its own and then return 0.
bool fail(DWORD error)
{
    t_lastError = error;
    return false;
}

bool succeed()
{
    t_lastError = 0;
    return true;
}

// --- Handles ---------------------------------------------------------------------------

struct Handle {
    // The table owns every handle through a pointer to this base and tells the kinds apart with
    // dynamic_cast; both need a virtual member here.
    virtual ~Handle() = default;
    // A number, not a pointer: 0 for a session, which is the top of its tree. A walk up the chain
    // simply stops when a number is no longer in the table.
    HINTERNET parent = 0;
    quintptr context = 0;
    INTERNET_STATUS_CALLBACK callback;
    // Follows whether the callback is non-empty. Setting an empty callback therefore does not
    // silence a handle; it lets the handle inherit its parent's callback again.
    bool hasCallback = false;
    int connectMs = -1;  // -1: inherited
    int receiveMs = -1;
};

struct SessionHandle : Handle {
    QString agent;
};

// Declared ahead because the two types point at each other: a data handle at its connection, and
// the connection at its open data handle.
struct FtpConnection;

// One body being read or written. It is a file or listing on an FTP connection, an address with a
// session of its own, or a cached file held in memory; connection, own and fromCache tell which.
struct DataHandle : Handle {
    // FTP data handles borrow the connection's session; address handles own theirs.
    std::unique_ptr<CurlSession> own;
    // Points at own or at the connection's session, and stays null for a cached body. Code that
    // may meet a cached body has to look at fromCache before using it.
    CurlSession *curl = nullptr;
    // Set for transfers opened on an FTP connection and cleared by closeData. While set, it also
    // means that breaking off the transfer costs the shared control connection.
    FtpConnection *connection = nullptr;
    bool writing = false;
    bool http = false;
    // Once a read has failed, the error found first is kept in failure and given again by later
    // reads, so repeated calls do not overwrite the stored reply text.
    bool failed = false;
    DWORD failure = 0;
    // An FTP download: the bytes its server's SIZE reply promised (-1 unknown) and those read.
    // A size from a listing is asked of the server (SIZE) only once what came differs from it.
    qint64 promised = -1;
    // True while promised rests on the size the caller passed to FtpExpectFileSize. waitForBytes
    // clears it before it asks the server, so that question is put at most once per transfer.
    bool promiseFromListing = false;
    QString remotePath;
    // The offset the download started at. It is taken off a SIZE reply, which counts the whole
    // file: with SIZE 1000 and offset 400, 600 bytes are due.
    qint64 restFrom = 0;
    // Bytes handed to the caller, not bytes received. The two agree only once the receive buffer
    // is empty, which is why the comparison with promised waits for that.
    qint64 delivered = 0;
    // Address read from the cache (offline).
    bool fromCache = false;
    QByteArray cached;
    // Copy of the body kept for the cache.
    bool cacheWrite = false;
    // Grows with each InternetReadFile, so it holds what the caller has read. It is given up when
    // it passes 64 MiB.
    QByteArray cacheCopy;
    QString url;
    // libcurl keeps just the pointer to a header list, so the list belongs to the handle and has
    // to outlive the transfer.
    curl_slist *requestHeaders = nullptr;
    ~DataHandle() override
    {
        // The session goes first because its curl handle still points at the header list. Members
        // are destroyed only after this body, so without the reset the list would be freed before
        // its user.
        own.reset();
        curl_slist_free_all(requestHeaders);
    }
};

// A logged-in FTP server with the state that outlasts a single operation. Its fields are changed
// without a lock, so one connection is to be used by one thread at a time.
struct FtpConnection : Handle {
    QString server;
    int port = 21;
    QString user;
    QString password;
    CurlSession curl;
    // The current folder as kept on this side, absolute and with forward slashes. Relative names
    // are joined to it by resolvePath and reach the server as absolute paths, so they do not
    // depend on the folder the server stands in.
    QString cwd = QStringLiteral("/");
    unsigned codePage = CodePage::CP_UTF8;
    bool codePageSettled = false;  // given by the caller, or found from a listing
    // The offset given with REST, used by the next openTransfer and then reset to 0. FtpGetFile
    // and FtpPutFile move whole files and drop it.
    qint64 pendingRest = 0;
    qint64 expectedSize = -1;  // FtpExpectFileSize for the next download
    std::function<void()> waitWork;  // FtpWhileWaiting for the next transfer
    // The server has been told a restart offset that no transfer is known to have used up. The
    // next transfer then sends its own REST or "REST 0" first, so that the old offset does not
    // shift its data.
    bool serverRestSet = false;
    // Assumed until the server answers MLSD with 500, 502 or 504. After that, listings of this
    // connection go straight to LIST and save the refused command.
    bool mlsd = true;
    bool passive = true;  // INTERNET_FLAG_PASSIVE; active data connections otherwise
    // Not owned: the handle table owns the data handle. It is set when a transfer has opened and
    // cleared by closeData, and busy() refuses other work in between.
    DataHandle *activeData = nullptr;
    // Filled by baseUrl on first use from server and port, so neither of these may change
    // afterwards.
    mutable QByteArray base;  // baseUrl, made once
    // The handle and context whose plain download set the options the session keeps.
    HINTERNET plainHandle = 0;
    quintptr plainContext = 0;
};

struct HttpConnection : Handle {
    QString server;
    int port = 0;
    QString user;
    QString password;
};

// A search result taken as a whole when the search began; later calls only step through it and ask
// the server nothing. That leaves the connection free for other work while the entries are read.
struct FindHandle : Handle {
    QList<WIN32_FIND_DATA> entries;
    int next = 0;
};

// Timeouts in milliseconds that apply when no handle up the chain has its own. InternetSetOption
// with handle 0 changes them.
struct Defaults {
    int connectMs = 30000;
    int receiveMs = 60000;
};

// Guards the table and the number counter, not the handles themselves. A pointer from lookup() is
// good only until its handle is closed, so a handle must not be closed on one thread while another
// uses it.
QMutex g_mutex;
// Holds the handles by pointer so that their addresses stay the same as the table changes;
// DataHandle and FtpConnection keep raw pointers to each other.
std::map<HINTERNET, std::unique_ptr<Handle>> g_handles;
// Numbers go up by 4, the first being 0xCC0004 and the second 0xCC0008. A closed number is not
// given to the next handle, so a stale one is found missing instead of reaching another object. 0
// stands for no handle.
HINTERNET g_nextHandle = 0xCC0004;
Defaults g_defaults;

Handle *lookup(HINTERNET h)
{
    QMutexLocker lock(&g_mutex);
    auto it = g_handles.find(h);
    return it == g_handles.end() ? nullptr : it->second.get();
}

// Finds a handle of one kind and tells two failures apart: a number not in the table gives
// ERROR_INVALID_HANDLE, one of another kind ERROR_INTERNET_INCORRECT_HANDLE_TYPE. Public calls can
// thus just return on null, as the error is already set.
template <class T>
T *lookupAs(HINTERNET h, bool setErrors = true)
{
    Handle *base = lookup(h);
    if (!base) {
        if (setErrors)
            fail(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    T *t = dynamic_cast<T *>(base);
    if (!t && setErrors)
        fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    return t;
}

HINTERNET addHandle(std::unique_ptr<Handle> h)
{
    QMutexLocker lock(&g_mutex);
    const HINTERNET id = g_nextHandle;
    g_nextHandle += 4;
    g_handles.emplace(id, std::move(h));
    return id;
}

// The callback in force for a handle: its own or the nearest ancestor's.
INTERNET_STATUS_CALLBACK callbackOf(HINTERNET h)
{
    // Ends at a session, whose parent is 0, or at a number that is no longer known. The callback
    // is returned as a copy, so replacing it while it runs does not destroy the one running.
    while (h) {
        Handle *p = lookup(h);
        if (!p)
            return {};
        if (p->hasCallback)
            return p->callback;
        h = p->parent;
    }
    return {};
}

// Runs the callback on the calling thread with the table's lock already released, so the callback
// may itself call functions that look up handles.
void notify(HINTERNET h, quintptr context, DWORD status)
{
    if (const INTERNET_STATUS_CALLBACK cb = callbackOf(h))
        cb(h, context, status, nullptr, 0);
}

// The nearest value of 0 or more up the chain wins, then the default. With 5000 set on the session
// and -1 on the connection and its data handle, a transfer gets 5000.
int timeoutOf(HINTERNET h, bool connect)
{
    while (h) {
        Handle *p = lookup(h);
        if (!p)
            break;
        const int v = connect ? p->connectMs : p->receiveMs;
        if (v >= 0)
            return v;
        h = p->parent;
    }
    return connect ? g_defaults.connectMs : g_defaults.receiveMs;
}

// Climbs to the session, the one kind of handle that holds an agent name; empty when the chain
// breaks off first.
QString agentOf(HINTERNET h)
{
    while (h) {
        Handle *p = lookup(h);
        if (!p)
            break;
        if (auto *s = dynamic_cast<SessionHandle *>(p))
            return s->agent;
        h = p->parent;
    }
    return {};
}

// --- Code page of a server ------------------------------------------------------------------

// Whether the server names UTF8 among its features (FEAT, asked before any login on a
// connection of its own): the code page of the login and of every name depends on it.
bool serverSpeaksUtf8(const QString &server, int port, int timeoutMs)
{
    // One clock covers connecting, the greeting and the FEAT reply together, so a silent server
    // costs about timeoutMs and not that much per step. A failure anywhere reads as "no UTF-8",
    // which makes the caller start with the ANSI code page.
    QTcpSocket sock;
    QElapsedTimer clock;
    clock.start();
    // Asks ready() before anything else, so a reply that is already buffered still counts when the
    // server has closed the connection. The waits are cut into 50 ms slices so that the end of the
    // program is noticed soon.
    const auto waitUntil = [&](const std::function<bool()> &ready) {
        while (!ready()) {
            if (clock.elapsed() > timeoutMs || ProgramEnd::stopping() || sock.state() == QAbstractSocket::UnconnectedState)
                return false;
            sock.waitForReadyRead(50);
        }
        return true;
    };
    sock.connectToHost(server, quint16(port));
    while (sock.state() != QAbstractSocket::ConnectedState) {
        if (clock.elapsed() > timeoutMs || ProgramEnd::stopping() || sock.state() == QAbstractSocket::UnconnectedState)
            return false;
        sock.waitForConnected(50);
    }
    // One whole reply: its lines up to the one of the code and a blank.
    const auto reply = [&](QList<QByteArray> &lines) {
        lines.clear();
        for (;;) {
            if (!waitUntil([&] { return sock.canReadLine(); }))
                return false;
            const QByteArray line = sock.readLine(4096).trimmed();
            lines << line;
            // Three digits alone do not end a reply. In "211-Features", " UTF8", "211 End" the
            // first line has a dash after the code and goes on; the third has a blank and ends it.
            if (line.size() >= 4 && std::isdigit(uchar(line[0])) && line[3] == ' ')
                return true;
            // A server that sends lines without ever ending its reply is given up after 500 of
            // them.
            if (lines.size() > 500)
                return false;
        }
    };
    QList<QByteArray> lines;
    if (!reply(lines) || !lines.last().startsWith("220"))
        return false;
    sock.write("FEAT\r\n");
    const bool answered = reply(lines);
    // Sent whether or not FEAT was answered, so the server sees the short connection end in an
    // orderly way.
    sock.write("QUIT\r\n");
    sock.waitForBytesWritten(200);
    sock.disconnectFromHost();
    if (!answered || !lines.last().startsWith("211"))
        return false;
    // Feature lines arrive indented but were trimmed when read, so a plain comparison does. The
    // blank in the second test lets "UTF8 something" through and keeps out longer names that
    // merely begin with UTF8.
    for (const QByteArray &line : lines)
        if (line.toUpper() == "UTF8" || line.toUpper().startsWith("UTF8 "))
            return true;
    return false;
}

// --- Connected state ---------------------------------------------------------------------

bool userOffline()
{
    // A missing value counts as online.
    const auto v = Registry::queryValue(Registry::HKEY_CURRENT_USER, kInternetSettings, kOfflineValue);
    return v && v->dword != 0;
}

// --- Curl helpers --------------------------------------------------------------------------

void applyTimeouts(CURL *e, HINTERNET h)
{
    const int connectMs = timeoutOf(h, true);
    const int receiveMs = timeoutOf(h, false);
    // libcurl takes this limit in whole seconds, so it is rounded up and never 0: 1500 ms gives 2
    // s, and 0 ms gives 1 s.
    const long receiveS = qMax(1L, long((receiveMs + 999) / 1000));
    // At least 1 ms, because libcurl reads 0 as its own built-in limit and not as "at once".
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(1, connectMs)));
    // An active-mode data connection is the server's connection back: it gets the same time
    // as one made here (libcurl's own wait is a minute, whatever the handle says).
    curl_easy_setopt(e, CURLOPT_ACCEPTTIMEOUT_MS, long(qMax(1, connectMs)));
    curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, receiveS);
    // Less than 1 byte a second over receiveS seconds ends the transfer as timed out. The receive
    // timeout is thus a limit on silence, not on the length of a transfer that keeps moving.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, receiveS);
    curl_easy_setopt(e, CURLOPT_TCP_KEEPALIVE, 1L);
}

// The last line carries the code of a reply: 4xx is a passing refusal and 5xx a lasting one. An
// empty reply is no refusal, since the server then said nothing.
bool isFtpReplyError(const QList<QByteArray> &lines)
{
    if (lines.isEmpty())
        return false;
    const QByteArray &last = lines.last();
    return last.size() >= 3 && (last[0] == '4' || last[0] == '5');
}

// Replaces the stored reply as well as its error number. The number stays 0 for an ordinary reply,
// so only a refusal is stored with ERROR_INTERNET_EXTENDED_ERROR.
void keepReply(const QList<QByteArray> &lines, DWORD error = 0)
{
    QByteArray text;
    for (const QByteArray &l : lines)
        text += l + "\r\n";
    t_lastResponse = text;
    t_lastResponseError = error;
}

// Internet error number of a failed operation.
DWORD mapCurlError(CURLcode code, const CurlSession &s, bool ftp)
{
    // Failures of name, connection, time and TLS are settled by the curl code alone, even if an
    // older FTP reply is still at hand. What is left goes on to the server's own words and last to
    // a general "connection lost".
    switch (code) {
    case CURLE_OK:
        return 0;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
        return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        return ERROR_INTERNET_TIMEOUT;
    case CURLE_URL_MALFORMAT:
        return ERROR_INTERNET_INVALID_URL;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_ABORTED_BY_CALLBACK:
        return ERROR_INTERNET_OPERATION_CANCELLED;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
    // A sink that returns false ends the transfer with this code. Callers that stopped it for a
    // reason of their own, such as a full disk, have to check that reason before mapping the code.
    case CURLE_WRITE_ERROR:
        return ERROR_INTERNET_OPERATION_CANCELLED;
    default:
        break;
    }
    // The server's refusal says more than the curl code, so it is stored for
    // InternetGetLastResponseInfo. A refused login with a "530" reply also ends here;
    // ERROR_INTERNET_LOGIN_FAILURE is left for one without a 4xx or 5xx reply.
    if (ftp && isFtpReplyError(s.replyLines)) {
        keepReply(s.replyLines, ERROR_INTERNET_EXTENDED_ERROR);
        return ERROR_INTERNET_EXTENDED_ERROR;
    }
    if (code == CURLE_LOGIN_DENIED)
        return ERROR_INTERNET_LOGIN_FAILURE;
    if (code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING
        || code == CURLE_PARTIAL_FILE || code == CURLE_FTP_WEIRD_SERVER_REPLY)
        return ftp ? ERROR_FTP_DROPPED : ERROR_INTERNET_CONNECTION_ABORTED;
    return ftp ? ERROR_FTP_DROPPED : ERROR_INTERNET_CONNECTION_ABORTED;
}

// --- FTP ------------------------------------------------------------------------------------

bool hasLineBreak(const QString &s)
{
    // Names and commands are sent as lines of text. A line break would end the command and begin
    // another, and a zero character would cut the text where it becomes a C string.
    return s.contains(u'\r') || s.contains(u'\n') || s.contains(QChar(0));
}

// An absolute remote path with "." and ".." resolved.
QString resolvePath(const FtpConnection &c, const QString &name)
{
    // With the current folder "/pub", the name "..\a/./b" becomes "/pub/../a/./b" and then "/a/b".
    // A ".." at the root stays there, doubled slashes collapse, and the result has no slash at its
    // end unless it is "/" itself.
    QString path = name;
    path.replace(u'\\', u'/');
    if (!path.startsWith(u'/'))
        path = c.cwd + u'/' + path;
    QStringList out;
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!out.isEmpty())
                out.removeLast();
            continue;
        }
        out.append(part);
    }
    return u'/' + out.join(u'/');
}

QByteArray encodeName(const FtpConnection &c, const QString &text)
{
    return CodePage::WideCharToMultiByte(c.codePage, text);
}

QByteArray baseUrl(const FtpConnection &c)
{
    if (!c.base.isEmpty())
        return c.base;
    // Names with letters beyond ASCII are turned into their ACE form for the look-up. When that
    // gives nothing, the text goes out as UTF-8 instead of leaving the address without a host.
    QByteArray host = QUrl::toAce(c.server);
    if (host.isEmpty())
        host = c.server.toUtf8();
    if (c.server.contains(u':'))
        host = '[' + c.server.toLatin1() + ']';
    c.base = "ftp://" + host + ':' + QByteArray::number(c.port) + '/';
    return c.base;
}

// URL of an absolute remote path (a folder when `folder`): the first "%2F" makes it absolute.
QByteArray pathUrl(const FtpConnection &c, const QString &absPath, bool folder)
{
    // Each part is put in the connection's code page first and percent-encoded after, so the
    // server gets the bytes of its own code page. The file "/a b/c" gives "...%2Fa%20b/c"; as a
    // folder it ends in "/", which makes libcurl list it instead of fetching a file.
    QByteArray url = baseUrl(c) + "%2F";
    const QStringList parts = absPath.split(u'/', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        if (i)
            url += '/';
        url += encodeName(c, parts[i]).toPercentEncoding();
    }
    if (folder)
        url += '/';
    return url;
}

// Prepares the connection's session for one operation.
void prepareFtp(FtpConnection &c, HINTERNET hc, quintptr context)
{
    // Comes before any option is set, here and in the callers: each operation puts its own options
    // on top of the ones made ready here.
    c.curl.prepare();
    CURL *e = c.curl.easy();
    applyTimeouts(e, hc);
    // The login travels in the connection's code page, as its names do.
    const QByteArray user = encodeName(c, c.user.isEmpty() ? QStringLiteral("anonymous") : c.user);
    const QByteArray pass = encodeName(c, c.password);
    // libcurl copies string options, so these local byte arrays may go at the end of the function.
    // Lists are not copied; SList and the callers take care of those.
    curl_easy_setopt(e, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(e, CURLOPT_PASSWORD, pass.constData());
    // One CWD with the whole folder path instead of one for each level, so a deep folder costs a
    // single exchange.
    curl_easy_setopt(e, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    // Each passive data connection is looked up as the control connection's address with its
    // own port, and libcurl would keep every one for a minute, walking them all at each look-up:
    // a tree of small files would cost time growing with the square of its files. Only a new
    // control connection resolves a name, and it connects at once.
    curl_easy_setopt(e, CURLOPT_DNS_CACHE_TIMEOUT, 0L);
    if (c.passive) {
        // The data connection goes to the address of the control connection and not to the one in
        // the PASV reply, which behind address translation is often out of reach.
        curl_easy_setopt(e, CURLOPT_FTP_SKIP_PASV_IP, 1L);
        curl_easy_setopt(e, CURLOPT_FTP_USE_EPSV, 1L);
    } else {
        // Active: the server connects back to the address of the control connection.
        curl_easy_setopt(e, CURLOPT_FTPPORT, "-");
    }
    // Explicit TLS whenever the server offers it, its certificate checked; plain otherwise.
    curl_easy_setopt(e, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    // Status is reported for the connection's handle, with the context of the operation that set
    // this up.
    c.curl.onStatus = [hc, context](unsigned status) { notify(hc, context, status); };
}

// Owns a list of commands for libcurl, which stores only the pointer. The object therefore has to
// live until the commands have been sent.
struct SList {
    curl_slist *list = nullptr;
    ~SList() { curl_slist_free_all(list); }
    void add(const QByteArray &s) { list = curl_slist_append(list, s.constData()); }
};

// True when a streamed transfer is open, with the error already set; fail() returns false, hence
// the negation. Callers test it before touching the shared session, since a new operation would
// upset the running one.
bool busy(FtpConnection &c)
{
    if (c.activeData)
        return !fail(ERROR_FTP_TRANSFER_IN_PROGRESS);
    return false;
}

// An operation at `url` that transfers nothing: libcurl's own steps to it, with `commands` sent
// before them (`when` CURLOPT_QUOTE) or after them (CURLOPT_POSTQUOTE), each one whose refusal
// libcurl passes over; false when the operation failed.
bool runWithoutTransfer(FtpConnection &c, HINTERNET hc, const QByteArray &url, CURLoption when,
                        const QList<QByteArray> &commands, quintptr context)
{
    prepareFtp(c, hc, context);
    CURL *e = c.curl.easy();
    SList quote;
    // The asterisk tells libcurl to go on when the server refuses the command. Without it, a
    // refusal would end the whole operation with an error.
    for (const QByteArray &cmd : commands)
        quote.add('*' + cmd);
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(e, when, quote.list);
    const CURLcode rc = c.curl.perform();
    // The reply is kept after a success too, so that the caller can read what the server said to
    // the command.
    keepReply(c.curl.replyLines);
    if (rc != CURLE_OK)
        return fail(mapCurlError(rc, c.curl, true));
    return true;
}

// Runs control commands on the logged-in connection; true when every one succeeded. A refused
// command is the server's answer, not a broken session: the connection stays logged in (and
// ends with QUIT when it closes), so each is sent as one whose refusal libcurl passes over and
// its reply is looked at here.
// They run where libcurl stands: at `at` when given (a folder of the connection), else at the
// login folder.
bool runCommands(FtpConnection &c, HINTERNET hc, const QList<QByteArray> &commands, quintptr context = 0,
                 const QByteArray &at = {})
{
    if (!runWithoutTransfer(c, hc, at.isEmpty() ? baseUrl(c) : at, CURLOPT_QUOTE, commands, context))
        return false;
    // The commands' own exchanges: the last run of them in the operation, in order.
    const QList<CurlSession::Exchange> &x = c.curl.exchanges;
    const qsizetype n = commands.size();
    // The record also holds libcurl's own commands, so the given ones are looked for from the end.
    // With RNFR and RNTO after USER, PASS and PWD there are 5 exchanges and n is 2: the search
    // begins at index 3 and matches there.
    for (qsizetype start = x.size() - n; start >= 0; --start) {
        bool match = true;
        // An exchange with an empty verb has to be ruled out by itself, because every command
        // starts with the empty string.
        for (qsizetype i = 0; i < n && match; ++i)
            match = commands[i].toUpper().startsWith(x[start + i].verb) && !x[start + i].verb.isEmpty();
        if (!match)
            continue;
        // The first refusal is the one reported. When RNFR is refused, RNTO fails as a
        // consequence, and its reply would hide the real cause.
        for (qsizetype i = 0; i < n; ++i)
            if (isFtpReplyError(x[start + i].reply)) {
                keepReply(x[start + i].reply, ERROR_INTERNET_EXTENDED_ERROR);
                // Puts the refusal where withNameCodePage looks for the reply to the failed
                // attempt; by now a later exchange may have taken its place.
                c.curl.replyLines = x[start + i].reply;
                return fail(ERROR_INTERNET_EXTENDED_ERROR);
            }
        break;
    }
    return succeed();
}

// Makes an absolute folder the server's current one, its reply to PWD then the last reply. The
// folder is entered by libcurl's own CWD, which it then knows it stands in: a listing of it that
// follows goes there without another. When libcurl took itself for standing there already and
// sent no CWD, the CWD is sent all the same, so the server is asked every time.
bool enterFolder(FtpConnection &c, HINTERNET hc, const QString &folder)
{
    // As an address of a folder, this makes libcurl do the CWD itself. PWD has to follow it, hence
    // the commands sent after libcurl's steps and not before them.
    const QByteArray url = pathUrl(c, folder, true);
    if (!runWithoutTransfer(c, hc, url, CURLOPT_POSTQUOTE, {"PWD"}, 0))
        return false;
    const QList<CurlSession::Exchange> &x = c.curl.exchanges;
    if (std::none_of(x.cbegin(), x.cend(), [](const CurlSession::Exchange &e) { return e.verb == "CWD"; }))
        return runCommands(c, hc, {"CWD " + encodeName(c, folder), "PWD"}, 0, url);
    return succeed();
}

// The quoted path of a 257 reply.
QString quotedPath(const FtpConnection &c, const QList<QByteArray> &reply)
{
    // Inside the quotes a doubled quote stands for one: 257 "/a ""b""" gives /a "b". Without a 257
    // line that has a quote the result is empty, and the caller keeps the path it asked for.
    for (const QByteArray &line : reply) {
        if (!line.startsWith("257"))
            continue;
        const int a = line.indexOf('"');
        if (a < 0)
            continue;
        QByteArray path;
        for (int i = a + 1; i < line.size(); ++i) {
            if (line[i] == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    path += '"';
                    ++i;
                    continue;
                }
                break;
            }
            path += line[i];
        }
        return CodePage::MultiByteToWideChar(c.codePage, path);
    }
    return {};
}

// The first listing with bytes beyond ASCII tells the server's code page: UTF-8 when they
// read as UTF-8, the ANSI code page otherwise (Cyrillic in 1251 is never valid UTF-8).
void settleCodePage(FtpConnection &c, const QByteArray &listing)
{
    if (c.codePageSettled)
        return;
    // Plain ASCII reads the same in both code pages and proves nothing, so the question stays open
    // for a later listing.
    if (std::all_of(listing.cbegin(), listing.cend(), [](char ch) { return (uchar(ch) & 0x80) == 0; }))
        return;
    // The text comes in whole lines, so no character is cut at its end and a decoding error really
    // speaks against UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(listing);
    c.codePage = utf8.hasError() ? CodePage::kAnsi : CodePage::CP_UTF8;
    c.codePageSettled = true;
}

// Lists an absolute folder (MLSD where the server knows it, else LIST).
constexpr qsizetype kMaxListingBytes = 16 * 1024 * 1024;

// Runs an operation on a remote name; while the code page is not settled, a name beyond ASCII
// that the server does not know in the chosen code page is tried in the other one (UTF-8 or the
// ANSI code page), which then holds.
template <typename Run>
bool withNameCodePage(FtpConnection &c, const QString &name, Run run)
{
    if (run())
        return true;
    // A name in ASCII has the same bytes in either code page, so a second attempt could only
    // repeat the first.
    if (c.codePageSettled || std::all_of(name.cbegin(), name.cend(), [](QChar ch) { return ch.unicode() < 0x80; }))
        return false;
    // The first attempt's error and reply are put aside: when the other code page does not help
    // either, the caller is told about the code page that was really in use.
    const DWORD error = t_lastError;
    const QList<QByteArray> reply = c.curl.replyLines;
    const unsigned chosen = c.codePage;
    // The attempt has to encode the name anew each time it is called, since this field is all that
    // changes between the two.
    c.codePage = chosen == CodePage::CP_UTF8 ? CodePage::kAnsi : CodePage::CP_UTF8;
    if (run()) {
        c.codePageSettled = true;
        return true;
    }
    c.codePage = chosen;
    c.curl.replyLines = reply;
    keepReply(reply);
    return fail(error);
}

// Lists a folder as its bytes arrive: each run of complete lines is parsed and handed to
// `batch` at once; false from it cancels the listing.
using ListingBatch = std::function<bool(const QList<WIN32_FIND_DATA> &)>;

bool listFolderOnce(FtpConnection &c, HINTERNET hc, const QString &absFolder, const ListingBatch &batch,
                    quintptr context)
{
    bool askedAgain = false;
    // Two rounds are enough: MLSD, and LIST if MLSD is unknown. A repeat after a lost connection
    // takes its round back with --attempt, so it does not use up the change to LIST; askedAgain
    // limits it to one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool mlsd = c.mlsd;
        prepareFtp(c, hc, context);
        CURL *e = c.curl.easy();
        const QByteArray url = pathUrl(c, absFolder, true);
        curl_easy_setopt(e, CURLOPT_URL, url.constData());
        // Without this the folder address makes libcurl send LIST. The parser is given the same
        // flag, because the two formats differ.
        if (mlsd)
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "MLSD");
        // Only the unfinished last line is held; a server's endless listing ends at the bound.
        bool tooLong = false, cancelled = false;
        qsizetype total = 0;
        QByteArray pending;
        // The code page is settled before the lines are parsed, so that the very listing which
        // reveals it is already read with it.
        const auto hand = [&](const QByteArray &lines) {
            settleCodePage(c, lines);
            const QList<WIN32_FIND_DATA> entries = FtpListing::parse(lines, mlsd, c.codePage);
            if (!entries.isEmpty() && !batch(entries))
                cancelled = true;
            return !cancelled;
        };
        // Returning false makes libcurl break off the transfer. Only whole lines are passed on: of
        // "a\r\nb" the part "a\r\n" is handed over and "b" waits for the next bytes.
        c.curl.sink = [&](const char *d, size_t n) {
            total += qsizetype(n);
            if (total > kMaxListingBytes) {
                tooLong = true;
                return false;
            }
            pending.append(d, qsizetype(n));
            const qsizetype end = pending.lastIndexOf('\n');
            if (end < 0)
                return true;
            const QByteArray lines = pending.left(end + 1);
            pending.remove(0, end + 1);
            return hand(lines);
        };
        const CURLcode rc = c.curl.perform();
        // The sink refers to local variables of this round, so it must not stay in the session
        // beyond it.
        c.curl.sink = nullptr;
        keepReply(c.curl.replyLines);
        if (c.curl.endedBeforeItsData()) {
            // Nothing came: the listing is asked once more on a new connection.
            c.curl.dropConnections();
            if (askedAgain)
                return fail(ERROR_INTERNET_CONNECTION_RESET);
            askedAgain = true;
            --attempt;
            continue;
        }
        if (tooLong || cancelled) {
            // The control connection is left in the middle of a transfer.
            c.curl.dropConnections();
            return fail(tooLong ? ERROR_INSUFFICIENT_BUFFER : ERROR_INTERNET_OPERATION_CANCELLED);
        }
        if (rc == CURLE_OK) {
            // The last line may come without a line break; it is then still waiting here when the
            // transfer ends.
            if (!pending.isEmpty() && !hand(pending))
                return fail(ERROR_INTERNET_OPERATION_CANCELLED);
            return succeed();
        }
        const QByteArray last = c.curl.replyLines.value(c.curl.replyLines.size() - 1);
        // These replies mean that the command itself is unknown or not offered. The test that no
        // bytes came keeps a listing that broke off midway from being repeated as LIST.
        if (total == 0 && mlsd && (last.startsWith("500") || last.startsWith("502") || last.startsWith("504"))) {
            c.mlsd = false;
            continue;
        }
        // A folder the server cannot find or open has no entries to give.
        if (total == 0 && (last.startsWith("550") || last.startsWith("450")))
            return fail(ERROR_NO_MORE_FILES);
        return fail(mapCurlError(rc, c.curl, true));
    }
    return fail(ERROR_INTERNET_EXTENDED_ERROR);
}

bool listFolder(FtpConnection &c, HINTERNET hc, const QString &absFolder, const ListingBatch &batch,
                quintptr context)
{
    // A listing that has handed over entries is not tried again under another code page.
    bool delivered = false;
    // Noted before the batch runs, so entries count as handed over even when the batch cancels.
    // The second attempt then returns false at once and withNameCodePage reports the first error.
    const ListingBatch counted = [&](const QList<WIN32_FIND_DATA> &part) {
        delivered = true;
        return batch(part);
    };
    return withNameCodePage(c, absFolder, [&] {
        return delivered ? false : listFolderOnce(c, hc, absFolder, counted, context);
    });
}

bool listFolder(FtpConnection &c, HINTERNET hc, const QString &absFolder, QList<WIN32_FIND_DATA> *out,
                quintptr context)
{
    out->clear();
    return listFolder(c, hc, absFolder, [out](const QList<WIN32_FIND_DATA> &part) {
        out->append(part);
        return true;
    }, context);
}

bool hasWildcard(const QString &s)
{
    return s.contains(u'*') || s.contains(u'?');
}

// Starts a streaming transfer of an absolute path on the connection.
DataHandle *openTransfer(FtpConnection &c, HINTERNET hc, const QString &absPath, const QByteArray &verb,
                         quintptr context, HINTERNET *id)
{
    // On success the handle is in the table, marked as the connection's active transfer, and *id
    // is set. On failure nothing is registered, *id is left alone and the error is set.
    auto data = std::make_unique<DataHandle>();
    data->parent = hc;
    data->context = context;
    data->connection = &c;
    data->curl = &c.curl;
    data->writing = verb == "STOR" || verb == "APPE";
    const bool listing = verb == "LIST" || verb == "NLST" || verb == "MLSD";
    // A passive download of a known size with nothing to say before it runs with the options of
    // the last such download on the connection, when nothing else ran since: only its address
    // is new.
    const bool plain = !data->writing && !listing && c.passive && c.expectedSize >= 0 && c.pendingRest == 0 &&
                       !c.serverRestSet;
    if (plain && c.plainHandle == hc && c.plainContext == context && c.curl.prepareAgain())
        applyTimeouts(c.curl.easy(), hc);
    else
        prepareFtp(c, hc, context);
    CURL *e = c.curl.easy();
    const QByteArray url = pathUrl(c, absPath, listing);
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    if (listing && verb != "LIST")
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, verb.constData());
    // Commands sent right before the transfer command. A plain download adds none: its size is
    // known and no offset is pending. The options kept for the next one thus never point at this
    // list, which goes when the function returns.
    SList pre;
    if (data->writing) {
        curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
        if (verb == "APPE")
            curl_easy_setopt(e, CURLOPT_APPEND, 1L);
        // An offset named for an upload is said again right before it.
        if (c.pendingRest > 0)
            pre.add("REST " + QByteArray::number(c.pendingRest));
    } else if (!listing) {
        // A download runs to the end of its data connection, never cut at the size the server
        // names; that size is asked (when the server knows SIZE) to check what came against it.
        curl_easy_setopt(e, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
        // Without a size from the caller the server is asked. The asterisk lets the download go on
        // with a server that does not know SIZE; the length is then not checked.
        if (c.expectedSize < 0)
            pre.add("*SIZE " + encodeName(c, absPath));
        if (c.pendingRest > 0)
            pre.add("REST " + QByteArray::number(c.pendingRest));
    }
    // A pending offset above 0 has already been sent for a file and replaces the old one on the
    // server. A listing starts at its beginning in any case, so it needs the reset even with an
    // offset pending.
    if (c.serverRestSet && (listing || c.pendingRest == 0)) {
        // A restart offset left on the server would apply to this transfer.
        pre.add("REST 0");
    }
    if (pre.list)
        curl_easy_setopt(e, CURLOPT_PREQUOTE, pre.list);
    // A download of a known size asks the server nothing whose answer is looked up here.
    if (!data->writing && !listing && c.expectedSize >= 0)
        c.curl.quiet();
    if (!data->writing && c.passive)
        c.curl.receivingDataConnection();
    if (plain) {
        c.plainHandle = hc;
        c.plainContext = context;
        c.curl.keepOptions();
    }
    // The settings for one transfer are copied and cleared before it starts. A failed transfer
    // uses them up as well, and none of them leaks into the one after it.
    const qint64 restFrom = listing ? 0 : c.pendingRest;
    const qint64 expected = listing || data->writing ? -1 : c.expectedSize;
    c.expectedSize = -1;
    c.pendingRest = 0;
    c.serverRestSet = false;
    c.curl.whileWaiting = std::move(c.waitWork);
    c.waitWork = nullptr;
    c.curl.start();
    // Returns when data can flow or the transfer has ended, so a refused file shows up at opening
    // and not at the first read. A very small file may already be complete here.
    c.curl.drive([&c] { return c.curl.transferStarted; });
    c.curl.whileWaiting = nullptr;
    if (c.curl.done() && c.curl.result() != CURLE_OK) {
        keepReply(c.curl.replyLines);
        const DWORD err = mapCurlError(c.curl.result(), c.curl, true);
        c.curl.finish();
        // A refused transfer may leave its restart offset pending on the server.
        c.serverRestSet = c.serverRestSet || restFrom > 0 || pre.list;
        // Runs at most once, since the second call has the verb STOR. The offset was cleared above
        // and has to be set again for it.
        if (verb == "APPE" && restFrom > 0 && isFtpReplyError(c.curl.replyLines)) {
            // A server that takes no APPE after REST resumes the standard way: REST, STOR.
            c.pendingRest = restFrom;
            return openTransfer(c, hc, absPath, "STOR", context, id);
        }
        fail(err);
        return nullptr;
    }
    keepReply(c.curl.replyLines);
    // The server's own size comes before the one the caller expected. The clamp covers an offset
    // beyond the end of the file: nothing is due then.
    if (c.curl.sizeReply >= 0)
        data->promised = qMax<qint64>(0, c.curl.sizeReply - restFrom);
    else if (expected >= 0) {
        data->promised = qMax<qint64>(0, expected - restFrom);
        data->promiseFromListing = true;
        data->remotePath = absPath;
        data->restFrom = restFrom;
    }
    DataHandle *raw = data.get();
    *id = addHandle(std::move(data));
    c.activeData = raw;
    succeed();
    return raw;
}

// Ends a data handle's transfer; false when it failed.
bool closeData(DataHandle &d)
{
    // InternetCloseHandle calls this to learn the outcome, and closeTree calls it again while
    // removing the handle. The second call finds the connection pointer already cleared and leaves
    // the connection alone.
    bool ok = true;
    if (d.fromCache)
        return true;
    CurlSession &s = *d.curl;
    if (d.writing && s.running() && !s.done()) {
        // An upload is finished here, not in InternetWriteFile: the end is announced, the
        // remaining bytes go out, and the server's final reply decides whether the file arrived.
        s.uploadEnd = true;
        // libcurl does not ask a paused transfer for data again by itself. Without waking it, the
        // end of the upload would go unnoticed and the drive below would wait in vain.
        if (s.readPaused) {
            s.readPaused = false;
            curl_easy_pause(s.easy(), CURLPAUSE_CONT);
        }
        s.drive();
        if (s.result() != CURLE_OK) {
            keepReply(s.replyLines);
            ok = fail(mapCurlError(s.result(), s, !d.http));
        }
    } else if (!d.writing && s.running() && !s.done()) {
        // Closing a download before its end aborts it; the control connection is not reused.
        s.finish();
        if (d.connection)
            s.dropConnections();
    }
    s.finish();
    if (d.connection) {
        // Frees the connection for other work as soon as the transfer has ended, also when it
        // ended with an error.
        d.connection->activeData = nullptr;
        d.connection = nullptr;
    }
    return ok;
}

void closeTree(HINTERNET h)
{
    // The numbers are gathered first and closed after the lock is released: each inner call takes
    // the lock, which is not recursive, and removes entries from the table being walked.
    std::vector<HINTERNET> children;
    {
        QMutexLocker lock(&g_mutex);
        for (const auto &[id, p] : g_handles)
            if (p->parent == h)
                children.push_back(id);
    }
    // Children go first because an FTP data handle uses the session inside its connection; removed
    // the other way round, it would point into a destroyed object.
    for (HINTERNET c : children)
        closeTree(c);
    // Taken out under the lock but ended and destroyed outside it. Closing a transfer can wait for
    // the network, and other threads should be able to look up their handles meanwhile.
    std::unique_ptr<Handle> owned;
    {
        QMutexLocker lock(&g_mutex);
        auto it = g_handles.find(h);
        if (it == g_handles.end())
            return;
        owned = std::move(it->second);
        g_handles.erase(it);
    }
    if (auto *d = dynamic_cast<DataHandle *>(owned.get()))
        closeData(*d);
}

// --- Reading -----------------------------------------------------------------------------

// Waits for received bytes; false when the transfer failed (error set).
bool waitForBytes(DataHandle &d)
{
    if (d.fromCache)
        return true;
    CurlSession &s = *d.curl;
    if (s.received.isEmpty() && s.running() && !s.done())
        s.drive([&s] { return !s.received.isEmpty(); });
    // Bytes that came before a failure are still handed out; the error appears once the buffer is
    // empty.
    if (s.received.isEmpty() && s.done() && s.result() != CURLE_OK) {
        if (!d.failed) {
            keepReply(s.replyLines);
            d.failed = true;
            d.failure = mapCurlError(s.result(), s, !d.http);
        }
        return fail(d.failure);
    }
    if (s.received.isEmpty() && s.done() && d.promiseFromListing && d.delivered != d.promised && d.connection) {
        // The listing's size may be older than the file: the server's SIZE now decides (none
        // known: nothing to check; no answer at all: the listing's stands).
        d.promiseFromListing = false;
        FtpConnection &c = *d.connection;
        prepareFtp(c, d.parent, d.context);
        CURL *e = c.curl.easy();
        const QByteArray url = baseUrl(c);
        SList quote;
        quote.add("*SIZE " + encodeName(c, d.remotePath));
        curl_easy_setopt(e, CURLOPT_URL, url.constData());
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(e, CURLOPT_QUOTE, quote.list);
        // If the listing said 500 and 620 bytes came, a SIZE reply of 620 makes the file whole. A
        // server that answers without a size sets -1, which turns the check off.
        if (c.curl.perform() == CURLE_OK)
            d.promised = c.curl.sizeReply >= 0 ? qMax<qint64>(0, c.curl.sizeReply - d.restFrom) : -1;
    }
    if (s.received.isEmpty() && s.done() && d.promised >= 0 && d.delivered != d.promised) {
        // The data ended with another count than the server named: the file is not whole.
        if (!d.failed) {
            const QLocale ru(QLocale::Russian);
            // Shown to the user as the server's reply: it names the promised and the received byte
            // count, with digits grouped in the Russian manner.
            t_lastResponse = QStringLiteral("Сервер назвал размер файла %1 байт, а передал %2 байт")
                                 .arg(ru.toString(d.promised), ru.toString(d.delivered))
                                 .toUtf8();
            t_lastResponseError = ERROR_INTERNET_EXTENDED_ERROR;
            d.failed = true;
            d.failure = ERROR_INTERNET_EXTENDED_ERROR;
        }
        return fail(d.failure);
    }
    // True with an empty buffer means that the body has ended. The reading calls turn this into a
    // result of 0 bytes.
    return true;
}

QByteArray &bufferOf(DataHandle &d)
{
    return d.fromCache ? d.cached : d.curl->received;
}

// Stores a body read to its end in the cache.
void finishCacheCopy(DataHandle &d)
{
    // Called both when a read returns nothing and when the handle closes. Clearing cacheWrite
    // below makes a second call do nothing.
    if (!d.cacheWrite || d.fromCache || !d.curl->done() || d.curl->result() != CURLE_OK)
        return;
    long code = 0;
    curl_easy_getinfo(d.curl->easy(), CURLINFO_RESPONSE_CODE, &code);
    d.cacheWrite = false;
    // Bodies of other statuses, such as an error page or a partial answer, are not kept, so they
    // cannot turn up offline as the content of the address.
    if (code != 200)
        return;
    QString headers;
    for (const QByteArray &l : d.curl->headerLines)
        headers += QString::fromLatin1(l) + QStringLiteral("\r\n");
    StoreUrlCacheEntry(d.url, d.cacheCopy, headers);
    d.cacheCopy.clear();
}

} // namespace

// --- Errors ------------------------------------------------------------------------------------

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD error)
{
    t_lastError = error;
}

bool InternetGetLastResponseInfo(DWORD *error, char *buffer, DWORD *length)
{
    if (!length)
        return fail(ERROR_INVALID_PARAMETER);
    // Filled in even when the buffer turns out too small, so the number can be had without the
    // text.
    if (error)
        *error = t_lastResponseError;
    const DWORD need = DWORD(t_lastResponse.size());
    // The closing zero needs a byte of its own: a reply of 10 bytes fails with *length 10 and fits
    // with 11. On success *length is 10, without the zero.
    if (!buffer || *length <= need) {
        *length = need;
        return fail(ERROR_INSUFFICIENT_BUFFER);
    }
    memcpy(buffer, t_lastResponse.constData(), need);
    buffer[need] = 0;
    *length = need;
    return succeed();
}

// Leaves the thread's last error as it was, so it can be called while a failure is being reported.
QString InternetGetLastResponseInfo(DWORD *error)
{
    if (error)
        *error = t_lastResponseError;
    return QString::fromUtf8(t_lastResponse);
}

QString InternetErrorText(DWORD error)
{
    static const QHash<DWORD, QString> texts = {
        {12001, QStringLiteral("Больше нельзя создать дескрипторов")},
        {12002, QStringLiteral("Превышен интервал ожидания операции")},
        {12003, QStringLiteral("Сервер вернул расширенную информацию об ошибке")},
        {12004, QStringLiteral("Внутренняя ошибка")},
        {12005, QStringLiteral("Недопустимый URL-адрес")},
        {12006, QStringLiteral("Не распознан протокол URL-адреса")},
        {12007, QStringLiteral("Не удаётся разрешить имя или адрес сервера")},
        {12009, QStringLiteral("Неверный параметр")},
        {12010, QStringLiteral("Неверная длина параметра")},
        {12011, QStringLiteral("Этот параметр нельзя установить")},
        {12013, QStringLiteral("Неверное имя пользователя")},
        {12014, QStringLiteral("Неверный пароль")},
        {12015, QStringLiteral("Ошибка входа на сервер")},
        {12017, QStringLiteral("Операция отменена")},
        {12018, QStringLiteral("Неверный тип дескриптора для этой операции")},
        {12019, QStringLiteral("Неверное состояние дескриптора для этой операции")},
        {12029, QStringLiteral("Не удаётся установить соединение с сервером")},
        {12030, QStringLiteral("Соединение с сервером было разорвано")},
        {12031, QStringLiteral("Соединение с сервером было сброшено")},
        {12110, QStringLiteral("Операция не может быть выполнена: идёт передача данных")},
        {12111, QStringLiteral("Сеанс FTP был прерван")},
        {12150, QStringLiteral("Запрошенный заголовок не найден")},
        {12157, QStringLiteral("Ошибка защищённого канала")},
        {12163, QStringLiteral("Подключение к Интернету было потеряно")},
    };
    // An unknown number gives an empty text, which lets the caller choose wording of its own.
    return texts.value(error);
}

QString SystemErrorText(DWORD error)
{
    static const QHash<DWORD, QString> texts = {
        {1, QStringLiteral("Неверная функция.")},
        {2, QStringLiteral("Не удаётся найти указанный файл.")},
        {3, QStringLiteral("Системе не удаётся найти указанный путь.")},
        {5, QStringLiteral("Отказано в доступе.")},
        {6, QStringLiteral("Неверный дескриптор.")},
        {8, QStringLiteral("Недостаточно памяти для обработки команды.")},
        {18, QStringLiteral("Больше файлов нет.")},
        {32, QStringLiteral("Процесс не может получить доступ к файлу, так как этот файл занят другим процессом.")},
        {80, QStringLiteral("Файл существует.")},
        {87, QStringLiteral("Параметр задан неверно.")},
        {112, QStringLiteral("Недостаточно места на диске.")},
        {122, QStringLiteral("Область данных, переданная системному вызову, слишком мала.")},
        {183, QStringLiteral("Невозможно создать файл, так как он уже существует.")},
        {259, QStringLiteral("Больше данных нет.")},
    };
    const auto it = texts.find(error);
    // Ends in a line break, as the messages of Windows do. An unknown number stays entirely empty,
    // without the break, so that it can be told apart.
    return it == texts.end() ? QString() : *it + QStringLiteral("\r\n");
}

// --- Handles --------------------------------------------------------------------------------

HINTERNET InternetOpen(const QString &agent, DWORD accessType, const QString &, const QString &, DWORD flags)
{
    if (accessType != INTERNET_OPEN_TYPE_PRECONFIG && accessType != INTERNET_OPEN_TYPE_DIRECT
        && accessType != INTERNET_OPEN_TYPE_PROXY) {
        fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (flags & INTERNET_FLAG_ASYNC) {
        // Only synchronous use is offered.
        fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto s = std::make_unique<SessionHandle>();
    s->agent = agent;
    const HINTERNET h = addHandle(std::move(s));
    succeed();
    return h;
}

INTERNET_STATUS_CALLBACK InternetSetStatusCallback(HINTERNET handle, INTERNET_STATUS_CALLBACK callback)
{
    Handle *h = lookup(handle);
    if (!h) {
        fail(ERROR_INVALID_HANDLE);
        return {};
    }
    // The previous callback is returned so that the caller can put it back later. An empty result
    // may also mean a bad handle; the last error tells which.
    INTERNET_STATUS_CALLBACK old = h->callback;
    h->callback = std::move(callback);
    h->hasCallback = bool(h->callback);
    succeed();
    return old;
}

HINTERNET InternetConnect(HINTERNET session, const QString &server, int port, const QString &user,
                          const QString &password, DWORD service, DWORD flags, quintptr context)
{
    if (!lookupAs<SessionHandle>(session))
        return 0;
    // The server name is built into an address, where "/" would begin the path and "@" would end a
    // user name; either would change which host is meant.
    if (server.trimmed().isEmpty() || hasLineBreak(server) || server.contains(u'/') || server.contains(u'@')) {
        fail(ERROR_INTERNET_INVALID_URL);
        return 0;
    }
    if (port < 0 || port > 65535 || hasLineBreak(user) || hasLineBreak(password)) {
        fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (service == INTERNET_SERVICE_HTTP) {
        // Connecting for HTTP only records the values and contacts no server, which is why it
        // comes before the offline check and works offline too.
        auto c = std::make_unique<HttpConnection>();
        c->parent = session;
        c->context = context;
        c->server = server.trimmed();
        c->port = port;
        c->user = user;
        c->password = password;
        const HINTERNET h = addHandle(std::move(c));
        succeed();
        return h;
    }
    if (service != INTERNET_SERVICE_FTP) {
        fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (userOffline()) {
        fail(ERROR_INTERNET_DISCONNECTED);
        return 0;
    }
    auto c = std::make_unique<FtpConnection>();
    c->passive = (flags & INTERNET_FLAG_PASSIVE) != 0;
    c->parent = session;
    c->context = context;
    c->server = server.trimmed();
    c->port = port == 0 ? INTERNET_DEFAULT_FTP_PORT : port;
    c->user = user;
    c->password = password;
    // The object is registered before the login so that timeouts and callbacks can be found
    // through its number while logging in. The raw pointer stays good until closeTree below.
    FtpConnection *raw = c.get();
    const HINTERNET h = addHandle(std::move(c));
    notify(h, context, INTERNET_STATUS_HANDLE_CREATED);
    notify(h, context, INTERNET_STATUS_CONNECTING_TO_SERVER);
    // The code page before the login: UTF-8 where the server says it speaks it, the ANSI code
    // page otherwise (a listing may still prove the other).
    const bool utf8 = serverSpeaksUtf8(raw->server, raw->port, timeoutOf(h, true));
    raw->codePage = utf8 ? CodePage::CP_UTF8 : CodePage::kAnsi;
    // Log in now, as the connection promises a logged-in session.
    prepareFtp(*raw, h, context);
    const QByteArray url = baseUrl(*raw);
    curl_easy_setopt(raw->curl.easy(), CURLOPT_URL, url.constData());
    curl_easy_setopt(raw->curl.easy(), CURLOPT_NOBODY, 1L);
    SList opts;
    if (utf8) {
        // Asks a server that speaks UTF-8 to use it. Some have it on already and refuse the
        // command, which does no harm thanks to the asterisk.
        opts.add("*OPTS UTF8 ON");
        curl_easy_setopt(raw->curl.easy(), CURLOPT_QUOTE, opts.list);
    }
    const CURLcode rc = raw->curl.perform();
    keepReply(raw->curl.replyLines);
    if (rc != CURLE_OK) {
        // The error is worked out before closeTree destroys the session it is read from, and set
        // after it, because closing may set an error of its own.
        const DWORD err = mapCurlError(rc, raw->curl, true);
        closeTree(h);
        fail(err);
        return 0;
    }
    char *entry = nullptr;
    // The folder the server puts the user in after login becomes the current one. The text belongs
    // to libcurl and is copied here; without it the current folder stays "/".
    if (curl_easy_getinfo(raw->curl.easy(), CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry && *entry) {
        const QString path = CodePage::MultiByteToWideChar(raw->codePage, QByteArray(entry));
        raw->cwd = path.startsWith(u'/') ? path : u'/' + path;
    }
    notify(h, context, INTERNET_STATUS_CONNECTED_TO_SERVER);
    succeed();
    return h;
}

bool InternetCloseHandle(HINTERNET handle)
{
    Handle *h = lookup(handle);
    if (!h)
        return fail(ERROR_INVALID_HANDLE);
    // Sent while the handle is still in the table, since the search for the callback starts from
    // its number.
    notify(handle, h->context, INTERNET_STATUS_HANDLE_CLOSING);
    bool ok = true;
    if (auto *d = dynamic_cast<DataHandle *>(h)) {
        // Has to come before closeData, which ends the session that the status and the headers for
        // the cache are read from.
        finishCacheCopy(*d);
        ok = closeData(*d);
    }
    // Removing the handle can change the last error, so the outcome of the transfer is kept across
    // it. The handle is gone afterwards even when false is returned.
    const DWORD err = t_lastError;
    closeTree(handle);
    return ok ? succeed() : fail(err);
}

// --- Options --------------------------------------------------------------------------------

bool InternetSetOption(HINTERNET handle, DWORD option, const void *buffer, DWORD length)
{
    if (option == INTERNET_OPTION_CONNECTED_STATE) {
        // The state belongs to the user and not to a session, so it is accepted only without a
        // handle.
        if (handle)
            return fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
        if (!buffer || length != sizeof(INTERNET_CONNECTED_INFO))
            return fail(ERROR_INTERNET_BAD_OPTION_LENGTH);
        INTERNET_CONNECTED_INFO info;
        memcpy(&info, buffer, sizeof info);
        bool offline;
        if (info.dwConnectedState == INTERNET_STATE_CONNECTED)
            offline = false;
        else if (info.dwConnectedState == INTERNET_STATE_DISCONNECTED_BY_USER)
            offline = true;
        else
            return fail(ERROR_INVALID_PARAMETER);
        if (!Registry::setDword(Registry::HKEY_CURRENT_USER, kInternetSettings, kOfflineValue, offline ? 1u : 0u))
            return fail(ERROR_ACCESS_DENIED);
        return succeed();
    }
    if (option == INTERNET_OPTION_CONNECT_TIMEOUT || option == INTERNET_OPTION_RECEIVE_TIMEOUT
        || option == INTERNET_OPTION_SEND_TIMEOUT) {
        if (!buffer || length != sizeof(DWORD))
            return fail(ERROR_INTERNET_BAD_OPTION_LENGTH);
        DWORD ms;
        memcpy(&ms, buffer, sizeof ms);
        // Kept within the positive range of int, because a negative value means "inherited".
        // 0xFFFFFFFF, the usual "no limit", becomes 0x7fffffff ms, about 24 days.
        const int v = int(qMin<DWORD>(ms, 0x7fffffff));
        if (handle == 0) {
            // The send timeout has no value of its own: setting it sets the receive timeout, and
            // the later of the two calls holds.
            if (option == INTERNET_OPTION_CONNECT_TIMEOUT)
                g_defaults.connectMs = v;
            else
                g_defaults.receiveMs = v;
            return succeed();
        }
        Handle *h = lookup(handle);
        if (!h)
            return fail(ERROR_INVALID_HANDLE);
        if (option == INTERNET_OPTION_CONNECT_TIMEOUT)
            h->connectMs = v;
        else
            h->receiveMs = v;
        return succeed();
    }
    return fail(ERROR_INTERNET_INVALID_OPTION);
}

bool InternetQueryOption(HINTERNET handle, DWORD option, void *buffer, DWORD *length)
{
    if (!length)
        return fail(ERROR_INVALID_PARAMETER);
    if (option == INTERNET_OPTION_CONNECTED_STATE) {
        if (!buffer || *length < sizeof(DWORD)) {
            *length = sizeof(DWORD);
            return fail(ERROR_INSUFFICIENT_BUFFER);
        }
        const DWORD state = userOffline() ? INTERNET_STATE_DISCONNECTED_BY_USER : INTERNET_STATE_CONNECTED;
        memcpy(buffer, &state, sizeof state);
        *length = sizeof state;
        return succeed();
    }
    if (option == INTERNET_OPTION_CONNECT_TIMEOUT || option == INTERNET_OPTION_RECEIVE_TIMEOUT
        || option == INTERNET_OPTION_SEND_TIMEOUT) {
        if (!buffer || *length < sizeof(DWORD)) {
            *length = sizeof(DWORD);
            return fail(ERROR_INSUFFICIENT_BUFFER);
        }
        if (handle && !lookup(handle))
            return fail(ERROR_INVALID_HANDLE);
        // With handle 0 the search has nothing to climb and gives the default. For a handle it
        // gives the value in force, which may come from an ancestor.
        const DWORD v = DWORD(timeoutOf(handle, option == INTERNET_OPTION_CONNECT_TIMEOUT));
        memcpy(buffer, &v, sizeof v);
        *length = sizeof v;
        return succeed();
    }
    return fail(ERROR_INTERNET_INVALID_OPTION);
}

bool InternetGetConnectedState(DWORD *flags, DWORD)
{
    // Judged by the user's setting alone; no network is tried. A true result therefore does not
    // promise that a server can be reached.
    const bool offline = userOffline();
    if (flags)
        *flags = offline ? (INTERNET_CONNECTION_OFFLINE | INTERNET_CONNECTION_CONFIGURED)
                         : (INTERNET_CONNECTION_LAN | INTERNET_CONNECTION_CONFIGURED);
    return !offline;
}

int InetIsOffline(DWORD)
{
    return userOffline() ? 1 : 0;
}

// --- FTP ------------------------------------------------------------------------------------

bool FtpSetCurrentDirectory(HINTERNET connection, const QString &directory)
{
    auto *c = lookupAs<FtpConnection>(connection);
    if (!c || busy(*c))
        return false;
    if (hasLineBreak(directory))
        return fail(ERROR_INVALID_PARAMETER);
    const QString target = resolvePath(*c, directory.isEmpty() ? QStringLiteral("/") : directory);
    if (!withNameCodePage(*c, target, [&] { return enterFolder(*c, connection, target); }))
        return false;
    // The server's own name for the folder is preferred, since it may differ from the one asked
    // for, for example behind a link. Without a usable answer the path asked for is kept.
    const QString now = quotedPath(*c, c->curl.replyLines);
    c->cwd = now.startsWith(u'/') ? now : target;
    return succeed();
}

bool FtpGetCurrentDirectory(HINTERNET connection, QString &directory)
{
    auto *c = lookupAs<FtpConnection>(connection);
    if (!c)
        return false;
    directory = c->cwd;
    return succeed();
}

HINTERNET FtpFindFirstFile(HINTERNET connection, const QString &pattern, WIN32_FIND_DATA *data, DWORD,
                           quintptr context)
{
    auto *c = lookupAs<FtpConnection>(connection);
    if (!c || busy(*c))
        return 0;
    if (hasLineBreak(pattern)) {
        fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    QString p = pattern;
    p.replace(u'\\', u'/');
    const int slash = p.lastIndexOf(u'/');
    QString folder = slash >= 0 ? p.left(slash) : QString();
    QString name = slash >= 0 ? p.mid(slash + 1) : p;
    // For "/x" the part before the slash is empty, and an empty folder would mean the current one
    // instead of the root.
    if (slash == 0)
        folder = QStringLiteral("/");
    const QString absFolder = folder.isEmpty() ? c->cwd : resolvePath(*c, folder);
    if (name.isEmpty())
        name = QStringLiteral("*");
    QList<WIN32_FIND_DATA> all;
    if (name == QLatin1String(".") || name == QLatin1String("..")) {
        // The folder itself or its parent: list its parent and pick it.
        const QString target = resolvePath(*c, absFolder + u'/' + name);
        // The root has no parent in whose listing it could be found, so an entry with just the
        // name and the folder attribute is made up.
        if (target == QLatin1String("/")) {
            WIN32_FIND_DATA root;
            root.cFileName = name;
            root.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
            all.append(root);
        } else {
            const QString parent = resolvePath(*c, target + QStringLiteral("/.."));
            const QString leaf = target.mid(target.lastIndexOf(u'/') + 1);
            QList<WIN32_FIND_DATA> up;
            if (!listFolder(*c, connection, parent, &up, context))
                return 0;
            for (WIN32_FIND_DATA e : up)
                if (e.cFileName == leaf) {
                    // The entry is found under its real name but returned under the one asked for,
                    // "." or "..".
                    e.cFileName = name;
                    all.append(e);
                }
        }
    } else {
        QList<WIN32_FIND_DATA> listed;
        if (!listFolder(*c, connection, absFolder, &listed, context))
            return 0;
        // Without a wildcard the name has to match exactly, in case too, as names on many servers
        // differ by case.
        const bool wild = hasWildcard(name);
        for (const WIN32_FIND_DATA &e : listed)
            if (wild ? FtpListing::wildcardMatch(name, e.cFileName) : e.cFileName == name)
                all.append(e);
    }
    if (all.isEmpty()) {
        fail(ERROR_NO_MORE_FILES);
        return 0;
    }
    auto f = std::make_unique<FindHandle>();
    f->parent = connection;
    f->context = context;
    f->entries = all;
    // The first entry is given out right here, so the next call begins at index 1.
    f->next = 1;
    if (data)
        *data = all.first();
    const HINTERNET h = addHandle(std::move(f));
    succeed();
    return h;
}

bool InternetFindNextFile(HINTERNET find, WIN32_FIND_DATA *data)
{
    auto *f = lookupAs<FindHandle>(find);
    if (!f)
        return false;
    // An index at the end stays there, so further calls keep giving ERROR_NO_MORE_FILES.
    if (f->next >= f->entries.size())
        return fail(ERROR_NO_MORE_FILES);
    if (data)
        *data = f->entries[f->next];
    ++f->next;
    return succeed();
}

bool FtpListFolder(HINTERNET connection, const QString &folder,
                   const std::function<bool(const QList<WIN32_FIND_DATA> &entries)> &batch, quintptr context)
{
    auto *c = lookupAs<FtpConnection>(connection);
    if (!c || busy(*c))
        return false;
    if (hasLineBreak(folder) || !batch)
        return fail(ERROR_INVALID_PARAMETER);
    QString f = folder;
    f.replace(u'\\', u'/');
    const QString absFolder = f.isEmpty() ? c->cwd : resolvePath(*c, f);
    // The batch is called from inside the running transfer of this connection and has to leave the
    // connection alone until this call returns. An empty folder succeeds without any batch, unlike
    // FtpFindFirstFile, which reports ERROR_NO_MORE_FILES.
    return listFolder(*c, connection, absFolder, ListingBatch(batch), context);
}

bool FtpGetFile(HINTERNET connection, const QString &remoteFile, const QString &localFile, bool failIfExists,
                DWORD, DWORD, quintptr context)
{
    auto *c = lookupAs<FtpConnection>(connection);
    if (!c || busy(*c))
        return false;
    if (hasLineBreak(remoteFile) || localFile.isEmpty())
        return fail(ERROR_INVALID_PARAMETER);
    const QString native = WinPath::toNative(localFile);
    if (failIfExists && QFileInfo::exists(native))
        return fail(ERROR_FILE_EXISTS);
    AtomicFile::SaveFile out(native);
    // Two causes are told apart: the folder is missing (3, path not found) or the file cannot be
    // written there.
    if (!out.open(QIODevice::WriteOnly))
        return fail(QFileInfo(native).dir().exists() ? ERROR_ACCESS_DENIED : 3);
    prepareFtp(*c, connection, context);
    CURL *e = c->curl.easy();
    const QByteArray url = pathUrl(*c, resolvePath(*c, remoteFile), false);
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    SList pre;
    if (c->serverRestSet) {
        pre.add("REST 0");
        curl_easy_setopt(e, CURLOPT_PREQUOTE, pre.list);
        c->serverRestSet = false;
    }
    c->pendingRest = 0;
    bool writeOk = true;
    c->curl.sink = [&](const char *d, size_t n) {
        // A short write stops the transfer. writeOk remembers that the disk was the cause, because
        // libcurl's code for it would otherwise be mapped to a cancelled operation.
        writeOk = out.write(d, qint64(n)) == qint64(n);
        return writeOk;
    };
    const CURLcode rc = c->curl.perform();
    c->curl.sink = nullptr;
    keepReply(c->curl.replyLines);
    // Looked at before the result code, so that a connection which ended without a file never
    // leads to a commit.
    if (c->curl.endedBeforeItsData()) {
        // No file came: the local file stays as it was.
        out.cancelWriting();
        c->curl.dropConnections();
        return fail(ERROR_INTERNET_CONNECTION_RESET);
    }
    if (rc != CURLE_OK) {
        out.cancelWriting();
        return fail(writeOk ? mapCurlError(rc, c->curl, true) : DWORD(112));
    }
    // Only here does the new content take the place of the local file; a failure on the way leaves
    // the old one standing.
    if (!out.commit())
        return fail(112);
    return succeed();
}

bool FtpPutFile(HINTERNET connection, const QString &localFile, const QString &remoteFile, DWORD,
                quintptr context)
{
    auto *c = lookupAs<FtpConnection>(connection);
    if (!c || busy(*c))
        return false;
    if (hasLineBreak(remoteFile) || remoteFile.isEmpty())
        return fail(ERROR_INVALID_PARAMETER);
    QFile in(WinPath::toNative(localFile));
    if (!in.open(QIODevice::ReadOnly))
        return fail(ERROR_FILE_NOT_FOUND);
    prepareFtp(*c, connection, context);
    CURL *e = c->curl.easy();
    const QByteArray url = pathUrl(*c, resolvePath(*c, remoteFile), false);
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, curl_off_t(in.size()));
    SList pre;
    if (c->serverRestSet) {
        pre.add("REST 0");
        curl_easy_setopt(e, CURLOPT_PREQUOTE, pre.list);
        c->serverRestSet = false;
    }
    c->pendingRest = 0;
    c->curl.start();
    // Feeds the upload in pieces of 64 KiB, so a large file is never held in memory whole. Each
    // drive returns when the piece has been taken or the transfer has ended, for instance by a
    // refusal.
    while (!c->curl.done()) {
        if (c->curl.toSend.isEmpty() && !c->curl.uploadEnd) {
            c->curl.toSend = in.read(65536);
            // An empty read marks the end of the file. For an empty file this happens in the first
            // round, and the upload ends without a byte.
            if (c->curl.toSend.isEmpty())
                c->curl.uploadEnd = true;
            // Needed after new bytes as well as after the end mark: a paused transfer would see
            // neither by itself.
            if (c->curl.readPaused) {
                c->curl.readPaused = false;
                curl_easy_pause(e, CURLPAUSE_CONT);
            }
        }
        CurlSession &s = c->curl;
        s.drive([&s] { return s.toSend.isEmpty() && !s.uploadEnd; });
    }
    c->curl.finish();
    keepReply(c->curl.replyLines);
    if (c->curl.result() != CURLE_OK)
        return fail(mapCurlError(c->curl.result(), c->curl, true));
    return succeed();
}

bool FtpDeleteFile(HINTERNET connection, const QString &fileName)
{
    auto *c = lookupAs<FtpConnection>(connection);
    if (!c || busy(*c))
        return false;
    if (hasLineBreak(fileName) || fileName.isEmpty())
        return fail(ERROR_INVALID_PARAMETER);
    return runCommands(*c, connection, {"DELE " + encodeName(*c, resolvePath(*c, fileName))});
}

bool FtpRenameFile(HINTERNET connection, const QString &existing, const QString &newName)
{
    auto *c = lookupAs<FtpConnection>(connection);
    if (!c || busy(*c))
        return false;
    if (hasLineBreak(existing) || hasLineBreak(newName) || existing.isEmpty() || newName.isEmpty())
        return fail(ERROR_INVALID_PARAMETER);
    // Both go out in one run because RNTO counts only right after a successful RNFR. The new name
    // is resolved against the current folder too, so a bare name does not land in the old file's
    // folder.
    return runCommands(*c, connection,
                       {"RNFR " + encodeName(*c, resolvePath(*c, existing)),
                        "RNTO " + encodeName(*c, resolvePath(*c, newName))});
}

bool FtpCreateDirectory(HINTERNET connection, const QString &directory)
{
    auto *c = lookupAs<FtpConnection>(connection);
    if (!c || busy(*c))
        return false;
    if (hasLineBreak(directory) || directory.isEmpty())
        return fail(ERROR_INVALID_PARAMETER);
    return runCommands(*c, connection, {"MKD " + encodeName(*c, resolvePath(*c, directory))});
}

bool FtpRemoveDirectory(HINTERNET connection, const QString &directory)
{
    auto *c = lookupAs<FtpConnection>(connection);
    if (!c || busy(*c))
        return false;
    if (hasLineBreak(directory) || directory.isEmpty())
        return fail(ERROR_INVALID_PARAMETER);
    return runCommands(*c, connection, {"RMD " + encodeName(*c, resolvePath(*c, directory))});
}

HINTERNET FtpOpenFile(HINTERNET connection, const QString &fileName, DWORD access, DWORD, quintptr context)
{
    auto *c = lookupAs<FtpConnection>(connection);
    if (!c || busy(*c))
        return 0;
    if (hasLineBreak(fileName) || fileName.isEmpty()
        || (access != GENERIC_READ && access != GENERIC_WRITE)) {
        fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Stays 0 when the transfer could not be opened, and openTransfer has then set the error.
    HINTERNET id = 0;
    openTransfer(*c, connection, resolvePath(*c, fileName), access == GENERIC_WRITE ? "STOR" : "RETR",
                 context, &id);
    return id;
}

bool FtpCommand(HINTERNET connection, bool expectData, DWORD, const QString &command, quintptr context,
                HINTERNET *dataHandle)
{
    // Cleared before any check, so that a caller never sees an old number after a failure.
    if (dataHandle)
        *dataHandle = 0;
    auto *c = lookupAs<FtpConnection>(connection);
    if (!c)
        return false;
    if (hasLineBreak(command) || command.trimmed().isEmpty())
        return fail(ERROR_INVALID_PARAMETER);
    const QString text = command.trimmed();
    const int blank = text.indexOf(u' ');
    const QByteArray verb = (blank < 0 ? text : text.left(blank)).toUpper().toLatin1();
    const QString arg = blank < 0 ? QString() : text.mid(blank + 1);
    // ABOR and QUIT come before the busy test since they have to work during a transfer. After
    // ABOR the data handle still exists and counts as active until the caller closes it.
    if (verb == "ABOR") {
        if (c->activeData) {
            c->curl.dropConnections();
            c->activeData->failed = true;
            c->activeData->failure = ERROR_INTERNET_OPERATION_CANCELLED;
        }
        c->pendingRest = 0;
        c->serverRestSet = false;
        keepReply({});
        return succeed();
    }
    if (verb == "QUIT") {
        // Ends the transfer but leaves its handle in the table; the caller still has to close it.
        if (c->activeData)
            closeData(*c->activeData);
        c->curl.dropConnections();
        c->pendingRest = 0;
        c->serverRestSet = false;
        keepReply({});
        return succeed();
    }
    if (busy(*c))
        return false;
    if (expectData) {
        if (verb != "RETR" && verb != "STOR" && verb != "APPE" && verb != "LIST" && verb != "NLST"
            && verb != "MLSD")
            return fail(ERROR_INVALID_PARAMETER);
        const bool listing = verb == "LIST" || verb == "NLST" || verb == "MLSD";
        if (!listing && arg.isEmpty())
            return fail(ERROR_INVALID_PARAMETER);
        HINTERNET id = 0;
        // A listing without a name takes the current folder. A transfer of a file was already
        // refused above when it had no name.
        if (!openTransfer(*c, connection, resolvePath(*c, arg.isEmpty() ? c->cwd : arg), verb, context, &id))
            return false;
        // A caller that gives no place for the handle could never close it, so it is closed at
        // once: a download is broken off and an upload ends without data.
        if (dataHandle)
            *dataHandle = id;
        else
            InternetCloseHandle(id);
        return succeed();
    }
    if (verb == "REST") {
        bool ok = false;
        const qint64 offset = arg.trimmed().toLongLong(&ok);
        if (!ok || offset < 0)
            return fail(ERROR_INVALID_PARAMETER);
        // Offsets count bytes, so they are asked in binary type.
        if (!runCommands(*c, connection, {"TYPE I", "REST " + QByteArray::number(offset)}, context))
            return false;
        // Remembered besides being sent, because libcurl sends commands of its own before the next
        // transfer; openTransfer repeats the offset right before the data. "REST 0" clears both
        // notes.
        c->pendingRest = offset;
        c->serverRestSet = offset != 0;
        return true;
    }
    // The argument goes out as written, only encoded: a relative name is not joined to the current
    // folder here, as it is in the calls for files.
    return runCommands(*c, connection, {verb + (arg.isEmpty() ? QByteArray() : ' ' + encodeName(*c, arg))},
                       context);
}

std::function<bool()> InternetSetIdleCallback(std::function<bool()> idle)
{
    return CurlSession::setIdle(std::move(idle));
}

bool FtpExpectFileSize(HINTERNET connection, qint64 size)
{
    auto *c = lookupAs<FtpConnection>(connection);
    if (!c)
        return false;
    // Holds for one openTransfer, whatever its kind. A size of 0 or more saves the SIZE question
    // and lets equal downloads reuse their options; a negative one means unknown.
    c->expectedSize = size;
    return succeed();
}

bool FtpWhileWaiting(HINTERNET connection, std::function<void()> work)
{
    auto *c = lookupAs<FtpConnection>(connection);
    if (!c)
        return false;
    // Called while the next transfer waits for its data to begin, then dropped. Setting it again
    // before that replaces the earlier work.
    c->waitWork = std::move(work);
    return succeed();
}

bool FtpSetNameCodePage(HINTERNET connection, int codePage)
{
    auto *c = lookupAs<FtpConnection>(connection);
    if (!c)
        return false;
    if (!CodePage::isSupported(unsigned(codePage)))
        return fail(ERROR_INVALID_PARAMETER);
    c->codePage = unsigned(codePage);
    // A code page named by the caller is final: neither a listing nor a name the server does not
    // find changes it afterwards.
    c->codePageSettled = true;
    return succeed();
}

// --- Data of files and addresses ---------------------------------------------------------------

HINTERNET InternetOpenUrl(HINTERNET session, const QString &url, const QString &headers, DWORD flags,
                          quintptr context)
{
    if (!lookupAs<SessionHandle>(session))
        return 0;
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() || hasLineBreak(url)) {
        fail(ERROR_INTERNET_INVALID_URL);
        return 0;
    }
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("ftp")) {
        fail(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
        return 0;
    }
    auto d = std::make_unique<DataHandle>();
    d->parent = session;
    d->context = context;
    d->url = url;
    d->http = scheme != QLatin1String("ftp");
    if (userOffline()) {
        INTERNET_CACHE_ENTRY_INFO info;
        // Merely large enough to pass the size test of the cache call, which would otherwise
        // answer with the size it needs and give no entry.
        DWORD size = 1u << 30;
        if (!GetUrlCacheEntryInfo(url, &info, &size)) {
            fail(ERROR_INTERNET_DISCONNECTED);
            return 0;
        }
        QFile f(WinPath::toNative(info.lpszLocalFileName));
        // The index may list a file that has since gone, which offline is the same as having no
        // copy.
        if (!f.open(QIODevice::ReadOnly)) {
            fail(ERROR_INTERNET_DISCONNECTED);
            return 0;
        }
        d->fromCache = true;
        d->cached = f.readAll();
        const HINTERNET h = addHandle(std::move(d));
        succeed();
        return h;
    }
    d->own = std::make_unique<CurlSession>();
    d->curl = d->own.get();
    d->cacheWrite = d->http && !(flags & INTERNET_FLAG_NO_CACHE_WRITE);
    // Copied out, and the raw pointer taken, because d is emptied when the handle is registered
    // below.
    const bool http = d->http;
    CurlSession &s = *d->curl;
    DataHandle *raw = d.get();
    const HINTERNET h = addHandle(std::move(d));
    s.prepare();
    CURL *e = s.easy();
    applyTimeouts(e, h);
    const QByteArray encoded = parsed.toEncoded();
    curl_easy_setopt(e, CURLOPT_URL, encoded.constData());
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    // Redirects are held to the same three schemes as the first address, so a server cannot lead
    // the request to a local file or another protocol.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp");
    const QByteArray agent = agentOf(session).toUtf8();
    if (!agent.isEmpty())
        curl_easy_setopt(e, CURLOPT_USERAGENT, agent.constData());
    // The list hangs on the handle since libcurl reads it through a pointer after this function
    // has returned. Empty lines, such as the one after a closing CRLF, are left out.
    for (const QString &line : headers.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        raw->requestHeaders = curl_slist_append(raw->requestHeaders, line.toUtf8().constData());
    if (flags & INTERNET_FLAG_RELOAD) {
        raw->requestHeaders = curl_slist_append(raw->requestHeaders, "Cache-Control: no-cache");
        raw->requestHeaders = curl_slist_append(raw->requestHeaders, "Pragma: no-cache");
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, raw->requestHeaders);
    if (!http) {
        curl_easy_setopt(e, CURLOPT_FTP_SKIP_PASV_IP, 1L);
        curl_easy_setopt(e, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    }
    s.onStatus = [h, context](unsigned status) { notify(h, context, status); };
    s.start();
    s.drive([&s] { return s.transferStarted; });
    if (s.done() && s.result() != CURLE_OK) {
        keepReply(s.replyLines);
        const DWORD err = mapCurlError(s.result(), s, !http);
        s.finish();
        closeTree(h);
        fail(err);
        return 0;
    }
    succeed();
    return h;
}

bool InternetReadFile(HINTERNET file, void *buffer, DWORD toRead, DWORD *read)
{
    if (read)
        *read = 0;
    auto *d = lookupAs<DataHandle>(file);
    if (!d)
        return false;
    if (d->writing)
        return fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    if (!buffer && toRead)
        return fail(ERROR_INVALID_PARAMETER);
    // Waits only until something has arrived, so a call may give fewer bytes than asked for.
    // Success with 0 bytes is the end of the body.
    if (!waitForBytes(*d))
        return false;
    QByteArray &buf = bufferOf(*d);
    const DWORD n = DWORD(qMin<qint64>(toRead, buf.size()));
    if (n)
        memcpy(buffer, buf.constData(), n);
    // The copy is made before the bytes leave the buffer.
    if (d->cacheWrite && n)
        d->cacheCopy.append(buf.constData(), n);
    buf.remove(0, n);
    d->delivered += n;
    // 64 << 20 is 67108864 bytes. Beyond that the copy is given up to spare memory; the reading
    // itself goes on.
    if (d->cacheWrite && d->cacheCopy.size() > (64 << 20)) {
        d->cacheWrite = false;
        d->cacheCopy.clear();
    }
    if (n == 0)
        finishCacheCopy(*d);
    if (read)
        *read = n;
    return succeed();
}

QByteArray InternetReadFile(HINTERNET file, DWORD toRead)
{
    QByteArray out(qsizetype(toRead), Qt::Uninitialized);
    DWORD got = 0;
    // An empty result means the end as well as a failure. GetLastError tells them apart: it is 0
    // at the end.
    if (!InternetReadFile(file, out.data(), toRead, &got))
        return {};
    out.truncate(qsizetype(got));
    return out;
}

bool InternetWriteFile(HINTERNET file, const void *buffer, DWORD toWrite, DWORD *written)
{
    if (written)
        *written = 0;
    auto *d = lookupAs<DataHandle>(file);
    if (!d)
        return false;
    if (!d->writing)
        return fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    CurlSession &s = *d->curl;
    // The server ended the upload before the caller did. If it ended without an error, the handle
    // is merely in the wrong state for more data.
    if (s.done()) {
        keepReply(s.replyLines);
        return fail(s.result() == CURLE_OK ? ERROR_INTERNET_INCORRECT_HANDLE_STATE
                                           : mapCurlError(s.result(), s, true));
    }
    s.toSend.append(static_cast<const char *>(buffer), qsizetype(toWrite));
    if (s.readPaused) {
        s.readPaused = false;
        curl_easy_pause(s.easy(), CURLPAUSE_CONT);
    }
    // Returns when libcurl has taken the bytes, not when the server has stored them. Whether the
    // file arrived is known only from InternetCloseHandle.
    s.drive([&s] { return s.toSend.isEmpty(); });
    if (s.done() && s.result() != CURLE_OK) {
        keepReply(s.replyLines);
        return fail(mapCurlError(s.result(), s, true));
    }
    if (written)
        *written = toWrite;
    return succeed();
}

bool InternetQueryDataAvailable(HINTERNET file, DWORD *available, DWORD, quintptr)
{
    if (available)
        *available = 0;
    auto *d = lookupAs<DataHandle>(file);
    if (!d)
        return false;
    if (d->writing)
        return fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    // Waits for data like a read, so 0 available after success means the end and not "nothing
    // yet".
    if (!waitForBytes(*d))
        return false;
    if (available)
        *available = DWORD(bufferOf(*d).size());
    return succeed();
}

bool HttpQueryInfo(HINTERNET request, DWORD infoLevel, void *buffer, DWORD *length, DWORD *)
{
    auto *d = lookupAs<DataHandle>(request);
    if (!d)
        return false;
    if (!d->http || !length)
        return fail(d->http ? ERROR_INVALID_PARAMETER : ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    // The lower 16 bits name the item asked for, the upper ones carry flags such as the one for a
    // number.
    const DWORD level = infoLevel & 0xffff;
    const bool number = infoLevel & HTTP_QUERY_FLAG_NUMBER;
    QByteArray value;
    bool found = false;
    // A body from the cache comes without headers here, so only the status code can be answered
    // for it.
    const QList<QByteArray> lines = d->fromCache ? QList<QByteArray>() : d->curl->headerLines;
    // Goes on after a match, so when a header occurs several times the last one counts. Names are
    // compared in lower case, which the callers below already use.
    auto header = [&](const QByteArray &name) {
        for (const QByteArray &l : lines) {
            const int colon = l.indexOf(':');
            if (colon > 0 && l.left(colon).trimmed().toLower() == name) {
                value = l.mid(colon + 1).trimmed();
                found = true;
            }
        }
    };
    long code = 0;
    if (!d->fromCache)
        curl_easy_getinfo(d->curl->easy(), CURLINFO_RESPONSE_CODE, &code);
    switch (level) {
    case HTTP_QUERY_CONTENT_LENGTH: header("content-length"); break;
    case HTTP_QUERY_CONTENT_TYPE: header("content-type"); break;
    case HTTP_QUERY_LAST_MODIFIED: header("last-modified"); break;
    case HTTP_QUERY_LOCATION: header("location"); break;
    case HTTP_QUERY_STATUS_CODE:
        if (d->fromCache)
            code = 200;
        found = code > 0;
        value = QByteArray::number(qlonglong(code));
        break;
    case HTTP_QUERY_STATUS_TEXT:
        if (!lines.isEmpty() && lines.first().startsWith("HTTP/")) {
            // Cut twice at a blank: "HTTP/1.1 404 Not Found" becomes "404 Not Found" and then "Not
            // Found".
            value = lines.first().mid(lines.first().indexOf(' ') + 1);
            value = value.mid(value.indexOf(' ') + 1);
            found = true;
        }
        break;
    case HTTP_QUERY_RAW_HEADERS_CRLF:
        for (const QByteArray &l : lines)
            value += l + "\r\n";
        value += "\r\n";
        found = !lines.isEmpty();
        break;
    default:
        return fail(ERROR_INVALID_PARAMETER);
    }
    if (!found)
        return fail(ERROR_HTTP_HEADER_NOT_FOUND);
    if (number) {
        bool ok = false;
        const qulonglong v = value.toULongLong(&ok);
        if (!ok)
            return fail(ERROR_HTTP_HEADER_NOT_FOUND);
        if (!buffer || *length < sizeof(DWORD)) {
            *length = sizeof(DWORD);
            return fail(ERROR_INSUFFICIENT_BUFFER);
        }
        // Values too large for a DWORD are capped at 4294967295 instead of wrapping round to a
        // small number.
        const DWORD n = DWORD(qMin<qulonglong>(v, 0xffffffffu));
        memcpy(buffer, &n, sizeof n);
        *length = sizeof n;
        return succeed();
    }
    // For a text of 9 characters the buffer needs 10 bytes, and 10 is what a failed call puts in
    // *length. A successful one puts 9 there, without the closing zero.
    if (!buffer || *length <= DWORD(value.size())) {
        *length = DWORD(value.size()) + 1;
        return fail(ERROR_INSUFFICIENT_BUFFER);
    }
    memcpy(buffer, value.constData(), size_t(value.size()));
    static_cast<char *>(buffer)[value.size()] = 0;
    *length = DWORD(value.size());
    return succeed();
}

QString HttpQueryInfo(HINTERNET request, DWORD infoLevel, bool *ok)
{
    DWORD length = 0;
    // Asks for the size only and is meant to fail. When the item does not exist the length stays
    // 0, and the second call is left out. The number flag is removed because this form returns
    // text.
    HttpQueryInfo(request, infoLevel & ~HTTP_QUERY_FLAG_NUMBER, nullptr, &length);
    QByteArray buf(qsizetype(length) + 1, '\0');
    DWORD size = DWORD(buf.size());
    const bool good = length && HttpQueryInfo(request, infoLevel & ~HTTP_QUERY_FLAG_NUMBER, buf.data(), &size);
    if (ok)
        *ok = good;
    return good ? QString::fromLatin1(buf.constData(), qsizetype(size)) : QString();
}

void resetForTests()
{
    std::vector<HINTERNET> roots;
    {
        QMutexLocker lock(&g_mutex);
        for (const auto &[id, p] : g_handles)
            if (!p->parent)
                roots.push_back(id);
    }
    // Closing the sessions takes their connections, searches and transfers along in the right
    // order, children before parents.
    for (HINTERNET h : roots)
        closeTree(h);
    {
        QMutexLocker lock(&g_mutex);
        g_handles.clear();
    }
    // The handle counter is left where it is, so numbers from before the reset stay unknown. Of
    // the per-thread values, those of the calling thread are cleared.
    g_defaults = Defaults();
    t_lastError = 0;
    t_lastResponse.clear();
}

} // namespace WinInet
