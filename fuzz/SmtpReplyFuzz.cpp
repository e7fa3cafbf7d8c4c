// The SMTP client's reply handler fed the bytes of a server's replies, without a socket. The
// first byte picks the step awaited, the second whether a reply is awaited at all, the third
// how the rest is cut into arrivals.
#include "Perivo/formats/PerivoSmtp.h"
#include "Platform/Socket/Winsock.h"
#include "fuzz/FuzzSupport.h"

namespace {

struct Step {
    WinsockStates step;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    if (size < 3)
        return 0;
    static const Step steps[] = {
        {MAIL_CONNECT}, {SMTP_HELO}, {SMTP_AUTH}, {SMTP_FROM}, {SMTP_RCPTTO}, {SMTP_DATA}, {SMTP_DOT}, {MAIL_QUIT},
    };
    static PerivoSmtp smtp;
    static Winsock sock;
    const Step &step = steps[data[0] % std::size(steps)];
    smtp.m_State = step.step;
    smtp.expectReply();
    if (data[1] & 1)
        smtp.rqStat = OK;  // nothing awaited: the lines are read and judged as unasked ones

    const QByteArray bytes = FuzzSupport::bytes(data + 3, size - 3);
    quint32 cut = data[2] | 1u;
    qsizetype at = 0;
    while (at < bytes.size()) {
        cut = cut * 1103515245u + 12345u;
        const qsizetype n = qMin<qsizetype>(bytes.size() - at, 1 + (cut >> 16) % 512);
        smtp.Receive(QByteArrayView(bytes).sliced(at, n), sock);
        at += n;
    }
    // A reply kept is bounded, whatever was sent.
    if (smtp.lastReply().size() > PerivoSmtp::kMaxReply)
        __builtin_trap();
    return 0;
}
