#include "Platform/Internet/CurlSession.h"

#include "Platform/Core/ProgramEnd.h"

#include <cctype>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/select.h>
#include <sys/socket.h>

namespace {
struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

thread_local std::function<bool()> t_idle;
} // namespace

std::function<bool()> CurlSession::setIdle(std::function<bool()> idle)
{
    std::swap(t_idle, idle);
    return idle;
}

CurlSession::CurlSession()
{
    static CurlGlobal global;
    m_multi = curl_multi_init();
    m_easy = curl_easy_init();
}

CurlSession::~CurlSession()
{
    finish();
    curl_easy_cleanup(m_easy);
    curl_multi_cleanup(m_multi);
}

void CurlSession::prepare()
{
    finish();
    curl_easy_reset(m_easy);
    m_optionsKept = false;
    clearState();
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &CurlSession::writeCb);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_READFUNCTION, &CurlSession::readCb);
    curl_easy_setopt(m_easy, CURLOPT_READDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &CurlSession::headerCb);
    curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_DEBUGFUNCTION, &CurlSession::debugCb);
    curl_easy_setopt(m_easy, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_VERBOSE, 1L);
}

bool CurlSession::prepareAgain()
{
    if (!m_optionsKept)
        return false;
    finish();
    clearState();
    return true;
}

void CurlSession::clearState()
{
    received.clear();
    sink = nullptr;
    toSend.clear();
    uploadEnd = false;
    readPaused = false;
    replyLines.clear();
    headerLines.clear();
    headersDone = false;
    transferStarted = false;
    sizeReply = -1;
    exchanges.clear();
    m_askedSize = false;
    m_leanData = false;
    m_afterPassiveReply = false;
    m_quiet = false;
    m_inReply = false;
    m_lastFinal = false;
    m_sentSinceFinal = false;
    m_replyCode.clear();
    m_done = false;
    m_result = CURLE_OK;
    whileWaiting = nullptr;
}

void CurlSession::quiet()
{
    m_quiet = true;
    curl_easy_setopt(m_easy, CURLOPT_VERBOSE, 0L);
}

void CurlSession::receivingDataConnection()
{
    m_leanData = true;
    curl_easy_setopt(m_easy, CURLOPT_TCP_NODELAY, 0L);
    curl_easy_setopt(m_easy, CURLOPT_TCP_KEEPALIVE, 0L);
    curl_easy_setopt(m_easy, CURLOPT_SOCKOPTFUNCTION, &CurlSession::sockoptCb);
    curl_easy_setopt(m_easy, CURLOPT_SOCKOPTDATA, this);
}

// The options libcurl would set on a connection it makes (no delay; keep-alive probes after a
// minute, a minute apart), for every one but a receiving data connection.
int CurlSession::sockoptCb(void *p, curl_socket_t fd, curlsocktype purpose)
{
    auto *s = static_cast<CurlSession *>(p);
    if (purpose != CURLSOCKTYPE_IPCXN || s->m_afterPassiveReply)
        return CURL_SOCKOPT_OK;
    const int on = 1, seconds = 60;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &seconds, sizeof seconds);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &seconds, sizeof seconds);
    return CURL_SOCKOPT_OK;
}

void CurlSession::start()
{
    // Quiet, the first command goes out with the operation's first step.
    if (m_quiet)
        commandSent();
    curl_multi_add_handle(m_multi, m_easy);
    m_running = true;
}

bool CurlSession::drive(const std::function<bool()> &until)
{
    int nothingToWaitOn = 0;
    bool lookedAgain = false;
    while (m_running && !m_done) {
        if (until && until())
            return false;
        int still = 0;
        const CURLMcode mc = curl_multi_perform(m_multi, &still);
        int left = 0;
        while (CURLMsg *msg = curl_multi_info_read(m_multi, &left)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == m_easy) {
                m_done = true;
                m_result = msg->data.result;
            }
        }
        if (m_done)
            break;
        if (mc != CURLM_OK) {
            m_done = true;
            m_result = CURLE_FAILED_INIT;
            break;
        }
        if (until && until())
            return false;
        if (ProgramEnd::stopping() || (t_idle && !t_idle())) {
            dropConnections();
            m_done = true;
            m_result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (whileWaiting) {
            const std::function<void()> work = std::move(whileWaiting);
            whileWaiting = nullptr;
            work();
        }
        // libcurl's own time-outs (a connection it is about to make, a retry) may be shorter.
        long wait = -1;
        curl_multi_timeout(m_multi, &wait);
        if (wait == 0)
            continue;
        int limit = wait < 0 || wait > 50 ? 50 : int(wait);
        // libcurl may leave its next step to the next call with neither a socket nor a timer to
        // wake it (after an FTP server's passive-mode reply, before it makes the data
        // connection): then it is called again at once, and while it still shows nothing to
        // wait on, after a millisecond at most.
        fd_set r, w, x;
        FD_ZERO(&r);
        FD_ZERO(&w);
        FD_ZERO(&x);
        int maxFd = -1;
        curl_multi_fdset(m_multi, &r, &w, &x, &maxFd);
        if (maxFd >= 0)
            nothingToWaitOn = 0;
        else if (nothingToWaitOn++ == 0)
            continue;
        else
            limit = qMin(limit, 1);
        // A connection just begun (libcurl waits only to write on it) is looked at once more
        // before any wait: to a near server it is made within the connect call itself.
        bool reading = false;
        for (int fd = 0; fd <= maxFd && !reading; ++fd)
            reading = FD_ISSET(fd, &r);
        if (maxFd >= 0 && !reading && !lookedAgain) {
            lookedAgain = true;
            continue;
        }
        lookedAgain = lookedAgain && !reading;
        curl_multi_poll(m_multi, nullptr, 0, limit, nullptr);
    }
    return true;
}

CURLcode CurlSession::perform()
{
    start();
    drive();
    finish();
    return m_result;
}

void CurlSession::finish()
{
    if (m_running) {
        curl_multi_remove_handle(m_multi, m_easy);
        m_running = false;
    }
}

void CurlSession::dropConnections()
{
    finish();
    m_optionsKept = false;
    curl_multi_cleanup(m_multi);
    m_multi = curl_multi_init();
    // The easy handle may hold a connection of its own after leaving the multi handle.
    CURL *fresh = curl_easy_init();
    curl_easy_cleanup(m_easy);
    m_easy = fresh;
}

size_t CurlSession::writeCb(char *data, size_t size, size_t n, void *p)
{
    auto *s = static_cast<CurlSession *>(p);
    const size_t len = size * n;
    s->transferStarted = true;
    if (s->sink)
        return s->sink(data, len) ? len : 0;
    s->received.append(data, qsizetype(len));
    return len;
}

size_t CurlSession::readCb(char *data, size_t size, size_t n, void *p)
{
    auto *s = static_cast<CurlSession *>(p);
    s->transferStarted = true;
    const size_t room = size * n;
    if (s->toSend.isEmpty()) {
        if (s->uploadEnd)
            return 0;
        s->readPaused = true;
        return CURL_READFUNC_PAUSE;
    }
    const size_t len = qMin(room, size_t(s->toSend.size()));
    memcpy(data, s->toSend.constData(), len);
    s->toSend.remove(0, qsizetype(len));
    return len;
}

size_t CurlSession::headerCb(char *data, size_t size, size_t n, void *p)
{
    auto *s = static_cast<CurlSession *>(p);
    const size_t len = size * n;
    QByteArray line(data, qsizetype(len));
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (s->m_leanData)
        s->m_afterPassiveReply = line.startsWith("227 ") || line.startsWith("229 ");
    if (s->m_quiet) {
        s->quietReplyLine(line);
        return len;
    }
    if (line.startsWith("HTTP/")) {
        s->headerLines.clear();
        s->headersDone = false;
    }
    if (line.isEmpty())
        s->headersDone = true;
    else
        s->headerLines.append(line);
    return len;
}

void CurlSession::commandSent()
{
    m_sentSinceFinal = true;
    if (onStatus) {
        onStatus(30);
        onStatus(31);
    }
}

// A reply line of a quiet operation. A reply that begins after a final one answers a command
// sent since. libcurl sends the next command as soon as a positive reply comes before the
// transfer, so that is when it is told; the reply lines are those of the last command, as
// they are kept when it is seen going out.
void CurlSession::quietReplyLine(const QByteArray &line)
{
    if (!m_inReply) {
        if (m_lastFinal) {
            replyLines.clear();
            if (!m_sentSinceFinal)
                commandSent();
        }
        m_replyCode = line.left(3);
        m_inReply = line.size() > 3 && line[3] == '-';
    } else if (line.size() >= 4 && line.startsWith(m_replyCode) && line[3] == ' ') {
        m_inReply = false;
    }
    replyLines.append(line);
    if (onStatus) {
        onStatus(40);
        onStatus(41);
    }
    if (m_inReply)
        return;
    const char kind = m_replyCode.isEmpty() ? char(0) : m_replyCode[0];
    if (kind == '1')
        transferStarted = true;
    m_lastFinal = kind != '1';
    m_sentSinceFinal = false;
    if ((kind == '2' || kind == '3') && !transferStarted)
        commandSent();
}

int CurlSession::debugCb(CURL *, curl_infotype type, char *data, size_t size, void *p)
{
    auto *s = static_cast<CurlSession *>(p);
    if (type == CURLINFO_HEADER_OUT) {
        // The command itself is not kept: it may hold a password.
        s->replyLines.clear();
        s->m_askedSize = size >= 5 && qstrnicmp(data, "SIZE ", 5) == 0;
        qsizetype verb = 0;
        while (verb < qsizetype(size) && verb < 8 && std::isalpha(uchar(data[verb])))
            ++verb;
        s->exchanges.append({QByteArray(data, verb).toUpper(), {}});
        if (s->onStatus) {
            s->onStatus(30);
            s->onStatus(31);
        }
    } else if (type == CURLINFO_HEADER_IN) {
        QByteArray line(data, qsizetype(size));
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        s->replyLines.append(line);
        if (!s->exchanges.isEmpty())
            s->exchanges.last().reply.append(line);
        if (line.startsWith("150") || line.startsWith("125"))
            s->transferStarted = true;
        if (s->m_askedSize && line.startsWith("213 ")) {
            bool ok = false;
            const qint64 n = line.mid(4).trimmed().toLongLong(&ok);
            if (ok && n >= 0)
                s->sizeReply = n;
        }
        if (s->onStatus) {
            s->onStatus(40);
            s->onStatus(41);
        }
    }
    return 0;
}
