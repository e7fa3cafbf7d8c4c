// The POP3 session's reply handler fed the bytes of a server's reply, without a socket. The
// first byte picks the command whose reply is awaited, the second the mailbox's count, the
// third how the rest is cut into arrivals.
#include "Perivo/Perivo.h"
#include "Email/core/Pop3Session.h"
#include "Platform/Socket/Winsock.h"
#include "fuzz/FuzzSupport.h"

namespace {

struct Step {
    WinsockStates step;
    Pop3Session::Reply kind;
};

constexpr Step kSteps[] = {
    {MAIL_CONNECT, Pop3Session::Reply::Single}, {MAIL_CONNECT, Pop3Session::Reply::Multi},  // greeting, CAPA
    {MAIL_USER, Pop3Session::Reply::Single},    {MAIL_PASS, Pop3Session::Reply::Single},
    {POP3_STAT, Pop3Session::Reply::Single},    {POP3_TOP, Pop3Session::Reply::Multi},
    {POP3_RETR, Pop3Session::Reply::Multi},     {POP3_LIST, Pop3Session::Reply::Multi},
    {POP3_DELE, Pop3Session::Reply::Single},    {MAIL_QUIT, Pop3Session::Reply::Single},
};

constexpr qint64 kMaxLetter = 64 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    if (size < 3)
        return 0;
    static Perivo perivo;
    static Winsock sock;
    static Pop3Session session(perivo, sock);
    session.setMaxLetterSize(kMaxLetter);
    const Step &step = kSteps[data[0] % std::size(kSteps)];
    session.ServerMsgCount = data[1];
    session.FirstMsg = 1 + data[1] / 2;
    session.MsgListCount = 10;
    session.MsgSizes.clear();
    session.beginReply(step.step, step.kind);

    const QByteArray bytes = FuzzSupport::bytes(data + 3, size - 3);
    quint32 cut = data[2] | 1u;
    qsizetype at = 0;
    while (at < bytes.size() && perivo.rqStat == Wait) {
        cut = cut * 1103515245u + 12345u;
        const qsizetype n = qMin<qsizetype>(bytes.size() - at, 1 + (cut >> 16) % 512);
        session.Receive(QByteArrayView(bytes).sliced(at, n));
        at += n;
    }
    // What is kept is bounded by the limits, whatever was sent.
    if (session.strMessage.size() > kMaxLetter || session.MsgSizes.size() > session.MsgListCount
        || session.ServerMsgCount < 0)
        __builtin_trap();
    for (auto it = session.MsgSizes.cbegin(); it != session.MsgSizes.cend(); ++it)
        if (it.key() < session.FirstMsg || it.key() > session.ServerMsgCount || it.value() < 0)
            __builtin_trap();
    return 0;
}
