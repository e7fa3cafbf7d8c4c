/*
 * Runs an SMTP session step by step over a socket that the caller owns. A step sets m_State, puts
 * rqStat to Wait, sends its bytes and sits in WaitRq while the event loop delivers socket events.
 * Those events reach Receive, which gathers lines into a whole reply and turns its code into OK or
 * ErrRq, and this releases the wait. Connecting, sending the letter and quitting run in that
 * order, and m_inDialogue keeps a second one from starting while the event loop runs inside the
 * first. What EHLO announced is remembered from connecting and decides how the letter is later
 * encoded.
 */
#include "Perivo/formats/PerivoSmtp.h"

#include "Perivo/formats/DateTime.h"
#include "Perivo/formats/MailCodePage.h"
#include "Perivo/formats/PerivoHtml.h"
#include "Perivo/formats/PerivoMime.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Socket/Winsock.h"

#include <QSysInfo>
#include <QUuid>

#include <chrono>

namespace {

// A steady clock, so that a change of the system time can neither cut a wait short nor stretch it.
qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Sets a flag for the length of a dialogue step.
struct DialogueGuard {
    // A reference to the owner's flag: the destructor clears it on every return and when an
    // exception leaves the step.
    bool &flag;
    explicit DialogueGuard(bool &f) : flag(f) { flag = true; }
    ~DialogueGuard() { flag = false; }
};

// Whether the EHLO reply names an extension (its keyword, parameters after it ignored).
bool offers(const QString &ehloReply, QStringView extension)
{
    for (const QString &line : ehloReply.split(QStringLiteral("\r\n"))) {
        // Four characters cover the code and its separator: "250-8BITMIME" gives "8BITMIME", and
        // "250 SIZE 1000" gives "SIZE".
        const QString keyword = line.mid(4).trimmed().section(u' ', 0, 0);
        if (keyword.compare(extension, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool hasEightBit(QByteArrayView data)
{
    // The cast matters where char is signed: a byte such as 0xE0 would be negative there and never
    // reach 128.
    for (char c : data)
        if (static_cast<unsigned char>(c) >= 128)
            return true;
    return false;
}

bool isCode(QByteArrayView line)
{
    // The length is tested first, so a short or empty line is never indexed past its end.
    return line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0]))
           && std::isdigit(static_cast<unsigned char>(line[1]))
           && std::isdigit(static_cast<unsigned char>(line[2]));
}

} // namespace

PerivoSmtp::PerivoSmtp() = default;

PerivoSmtp::~PerivoSmtp()
{
    unwire();
}

// Drops earlier connections first, so wiring twice does not deliver the same bytes twice. The
// socket is the context object of each connection, so they end with it; the lambdas also hold
// this, which is why the destructor has to unwire.
void PerivoSmtp::wire(Winsock &s)
{
    unwire();
    m_wired = &s;
    m_connections << QObject::connect(&s, &Winsock::DataArrival, &s,
                                      [this, &s](qint32 n) { Winsock_DataArrival(n, s); });
    m_connections << QObject::connect(&s, &Winsock::Error, &s, [this](int, const QString &d) {
        // The text is stored before the wait ends, because WaitRq writes its own text only when
        // rqStat is still Wait.
        m_lastError = d;
        abortWait();
    });
    m_connections << QObject::connect(&s, &Winsock::Closed, &s, [this] {
        m_lastError = QStringLiteral("Сервер закрыл соединение");
        abortWait();
    });
    // Outgoing bytes count as activity too, so a large letter on a slow line does not time out
    // while it is still moving.
    m_connections << QObject::connect(&s, &Winsock::SendProgress, &s,
                                      [this](qint32, qint32) { m_lastActivity = nowMs(); });
    m_connections << QObject::connect(&s, &Winsock::Encrypted, &s, [this] { Winsock_Encrypted(); });
}

void PerivoSmtp::unwire()
{
    for (const auto &c : m_connections)
        QObject::disconnect(c);
    m_connections.clear();
    m_wired = nullptr;
}

QString PerivoSmtp::defaultHelloName() const
{
    if (!m_defaultHello.isEmpty())
        return m_defaultHello;
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

void PerivoSmtp::WaitRq()
{
    m_lastActivity = nowMs();
    const auto outcome = m_wait.wait(
        [this] {
            // Silence is measured, not the length of the step: each arrival moves m_lastActivity
            // forward. A negative timeout switches the limit off.
            return rqStat != Wait || (m_replyTimeoutMs >= 0 && nowMs() - m_lastActivity > m_replyTimeoutMs);
        },
        -1);
    if (outcome == ReplyWait::Refused)
        return;  // a wait inside a wait of the same session: the outer one keeps its verdict
    // Still Wait here means that no reply, error or close gave a verdict, so the silence itself
    // becomes the failure.
    if (rqStat == Wait) {
        rqStat = ErrRq;
        m_lastError = QStringLiteral("Сервер не отвечает");
    }
}

void PerivoSmtp::refuse(Winsock &s, const QString &reply)
{
    // The socket is closed and the verdict stored before the box appears, so code that runs while
    // it is open already finds the step failed.
    s.Close();
    rqStat = ErrRq;
    m_lastError = reply;
    Boxes::MsgBox(QStringLiteral("SMTP Error: ") + reply, Boxes::vbInformation, QStringLiteral("SMTP Error"));
}

void PerivoSmtp::Winsock_DataArrival(qint32, Winsock &s)
{
    Receive(s.GetData(), s);
}

void PerivoSmtp::clearReply()
{
    m_lines.clear();
    m_replyLines.clear();
    m_replyBytes = 0;
}

// The outcome depends on who is waiting. With no step waiting only the text is kept and no box is
// shown; during QUIT the session is ending anyway, so it counts as done; in any other step it is a
// refusal.
void PerivoSmtp::tooLong(Winsock &s, const QString &reason)
{
    clearReply();
    if (rqStat != Wait) {
        // Nobody waits for this: the connection is no use any more.
        s.Close();
        m_lastError = reason;
        return;
    }
    if (m_State == MAIL_QUIT) {
        s.Close();
        rqStat = OK;
        return;
    }
    refuse(s, reason);
}

// Bytes may come in any portions, so one call can finish no reply or several. For "250-SIZE"
// followed by "250 OK" the first line is only collected; the second has a blank after the code, so
// both are joined into m_lastReply and judged by 250.
void PerivoSmtp::Receive(QByteArrayView data, Winsock &s)
{
    m_lastActivity = nowMs();
    m_lines.append(data);
    QByteArrayView view;
    while (m_lines.next(view)) {
        const QByteArray line = view.toByteArray();
        // The 2 stands for the line end, which is not part of the line handed back.
        m_replyBytes += line.size() + 2;
        if (m_replyBytes > kMaxReply) {
            tooLong(s, QStringLiteral("Ответ сервера длиннее %1 байт").arg(kMaxReply));
            return;
        }
        m_replyLines << MailCodePage::fromAnsi(line);
        if (isCode(line) && line.size() >= 4 && line[3] == '-')
            continue;  // more lines of the same reply follow
        const QString reply = m_replyLines.join(QStringLiteral("\r\n"));
        m_replyLines.clear();
        m_replyBytes = 0;
        m_lastReply = reply;
        // A line that does not start with three digits also ends a reply; its -1 matches no
        // accepted code, so a waiting step is refused.
        const int code = isCode(line) ? line.left(3).toInt() : -1;
        if (rqStat != Wait)
            continue;  // nothing awaited: an unsolicited line is not a verdict
        // Whatever the server answers to QUIT is good enough, so the code is not looked at.
        if (m_State == MAIL_QUIT) {
            s.Close();
            rqStat = OK;
            return;
        }
        // Any of the five codes satisfies any step; 251 (a recipient taken to be forwarded) is an
        // acceptance too, so a letter the server took is not told as refused.
        static const QList<int> accepting = {250, 220, 354, 334, 235};
        const bool accepted = accepting.contains(code) || (code == 251 && m_State == SMTP_RCPTTO);
        if (accepted) {
            // The comparisons rely on the order of the WinsockStates values. In a state outside
            // both ranges an accepted code leaves rqStat at Wait.
            if (m_State <= MAIL_PASS || (m_State >= SMTP_HELO && m_State <= SMTP_AUTH))
                rqStat = OK;
        } else {
            refuse(s, reply);
            return;
        }
    }
    // Checked after the complete lines are taken out, so only an unfinished remainder or an
    // over-long line is refused here.
    if (m_lines.overflow())
        tooLong(s, QStringLiteral("Строка ответа сервера длиннее %1 байт").arg(kMaxLine));
}

// Has to run before the bytes are sent: called later, it could throw away a reply that had already
// come.
void PerivoSmtp::expectReply()
{
    clearReply();
    rqStat = Wait;
}

// The caller sets m_State first, since Receive judges the reply by it. On a failed reply the
// socket is closed, so callers can simply return false; a line refused for its line break leaves
// the socket as it was.
bool PerivoSmtp::command(Winsock &s, const QByteArray &line)
{
    // A command is one line: a line break inside it would be a second command.
    if (line.contains('\r') || line.contains('\n')) {
        m_lastError = QStringLiteral("Команда сервера содержит перевод строки");
        rqStat = ErrRq;
        return false;
    }
    expectReply();
    s.SendData(line + "\r\n");
    WaitRq();
    if (rqStat != OK) {
        s.Close();
        return false;
    }
    return true;
}

bool PerivoSmtp::waitFor()
{
    WaitRq();
    return rqStat == OK;
}

bool PerivoSmtp::SMTPConnect(const QString &SMTPserver, int SMTPport, Winsock &s, const StatusPanel &Panel1,
                             bool isAuth, const QString &User, const QString &Password, QString strHello)
{
    // Tested before the guard exists: a guard made by the inner call would clear the outer call's
    // flag when it returned.
    if (m_inDialogue || m_wait.busy()) {
        m_lastError = QStringLiteral("Сеанс уже идёт");
        return false;
    }
    DialogueGuard guard(m_inDialogue);
    try {
        s.Close();
        m_State = MAIL_CONNECT;
        // Set before Connect, because the server speaks first and its greeting is the reply this
        // step waits for.
        rqStat = Wait;
        status(Panel1, QStringLiteral("Подключение к серверу ") + SMTPserver + QStringLiteral(", ")
                           + QStringLiteral("порт: ") + QString::number(SMTPport));
        // The mode is chosen before connecting: on 465 TLS comes before any SMTP text, on other
        // ports the session begins in plain text.
        s.setTlsMode(SMTPport == 465 ? Winsock::TlsMode::Implicit : Winsock::TlsMode::None);
        clearReply();
        s.Connect(SMTPserver, SMTPport);
        if (!waitFor()) {
            s.Close();
            return false;
        }
        m_State = SMTP_HELO;
        if (strHello.isEmpty())
            strHello = defaultHelloName();
        const QByteArray ehlo = "EHLO " + MailCodePage::toAnsi(strHello);
        // Forgets what an earlier session's server offered, in case this EHLO fails.
        m_8bitMime = false;
        if (!command(s, ehlo))
            return false;
        m_8bitMime = offers(m_lastReply, u"8BITMIME");
        if (!s.isEncrypted() && offers(m_lastReply, u"STARTTLS")) {
            if (!command(s, "STARTTLS"))
                return false;
            // The reply to STARTTLS left rqStat at OK, so it goes back to Wait for the handshake.
            // m_tlsWait lets Winsock_Encrypted end this wait and no other.
            rqStat = Wait;
            m_tlsWait = true;
            s.StartTls();
            WaitRq();
            m_tlsWait = false;
            if (rqStat != OK) {
                s.Close();
                return false;
            }
            // What was announced before encryption no longer counts, so the extensions are asked
            // for and read again.
            if (!command(s, ehlo))
                return false;
            m_8bitMime = offers(m_lastReply, u"8BITMIME");
        }
        if (!isAuth)
            return true;
        // The server answers the first two lines with 334 and the last with 235; both are among
        // the accepted codes, and the prompts' text is not examined.
        m_State = SMTP_AUTH;
        status(Panel1, QStringLiteral("Авторизация "));
        if (!command(s, "AUTH LOGIN"))
            return false;
        status(Panel1, QStringLiteral("Отправка имени пользователя"));
        if (!command(s, PerivoMime::base64Encode(MailCodePage::toAnsi(User))))
            return false;
        status(Panel1, QStringLiteral("Отправка пароля"));
        if (!command(s, PerivoMime::base64Encode(Password.toUtf8())))
            return false;
        return true;
    } catch (const Vb::VbError &e) {
        Boxes::msgError(e.number(), QStringLiteral("SMTPConnect"), e.description());
        rqStat = ErrRq;
        s.Close();
        return false;
    }
}

// Fills in mHeader.message_id when it is empty, so the caller's record changes, and a repeated
// send of the same record keeps its id.
QByteArray PerivoSmtp::BuildMessage(mailHeader &mHeader, const QString &helloDomain, bool eightBit)
{
    const QString D = QStringLiteral("\r\n");
    QStringList lines;
    lines << QStringLiteral("Date: ") + DateTime::GetMailDateFormat(DateTime::GMTtoLocalTZ(DateTime::NowGMT()));
    const QString s = PerivoMime::OneLine(mHeader.from).trimmed();
    const qsizetype p = s.indexOf(u'<');
    const QString address = PerivoHtml::GetEmail(s);
    if (p > 0) {
        const QString phrase = PerivoMime::EncodePhrase(s.left(p), D);
        lines << QStringLiteral("From: ") + (phrase.isEmpty() ? QString() : phrase + u' ') + u'<' + address + u'>';
    } else if (!address.isEmpty())
        lines << QStringLiteral("From: ") + address;
    if (!mHeader.subject.isEmpty())
        lines << PerivoMime::CreateStrField(QStringLiteral("Subject"), mHeader.subject, D);
    lines << QStringLiteral("To: ") + PerivoMime::EncodeAddressList(mHeader.to, D);
    if (mHeader.message_id.isEmpty()) {
        QString domain = address.mid(address.lastIndexOf(u'@') + 1);
        if (!address.contains(u'@') || domain.isEmpty())
            domain = helloDomain.isEmpty() ? QStringLiteral("localhost") : helloDomain;
        mHeader.message_id = u'<' + QUuid::createUuid().toString(QUuid::Id128) + u'@' + domain + u'>';
    }
    lines << QStringLiteral("Message-ID: ") + PerivoMime::OneLine(mHeader.message_id);
    // A reply names the letter it answers and its thread; ids are ASCII on one line each,
    // a long References folded at its blanks.
    const auto idField = [&](const QString &name, const QString &ids) {
        QString line = name + QStringLiteral(": ");
        qsizetype width = line.size();
        bool first = true;
        for (const QString &id : ids.simplified().split(u' ', Qt::SkipEmptyParts)) {
            bool ascii = true;
            for (QChar c : id)
                ascii = ascii && c.unicode() > 32 && c.unicode() < 127;
            // An id with a character outside printable ASCII is left out; the others are still
            // written.
            if (!ascii)
                continue;
            // "References: " is 12 wide, so a 40-character id brings it to 52. A second one would
            // make 52 + 1 + 40 = 93, over 76, so it goes on a new line that starts with a blank.
            // The first id is never folded, however long.
            if (!first && width + 1 + id.size() > 76) {
                line += D + u' ';
                width = 1;
            } else if (!first) {
                line += u' ';
                ++width;
            }
            line += id;
            width += id.size();
            first = false;
        }
        // With no usable id the whole field is omitted.
        if (!first)
            lines << line;
    };
    idField(QStringLiteral("In-Reply-To"), mHeader.in_reply_to);
    idField(QStringLiteral("References"), mHeader.references);
    lines << QStringLiteral("MIME-Version: 1.0");
    lines << PerivoMime::CodeMailer(PerivoMime::GetMailer());
    // This ends the last header line only; the blank line that closes the headers is not added
    // here, and the body's text follows directly.
    QByteArray out = MailCodePage::toAnsi(lines.join(D) + D);
    out += PerivoMime::CreateMessageBody(mHeader, "\r\n", eightBit);
    return out;
}

// "a", LF, ".b" becomes "a", CR LF, "..b", CR LF, then the line with the single dot. The doubled
// dot keeps a line of the letter from being read as its end. An empty message gives just the end
// line.
QByteArray PerivoSmtp::DotStuff(QByteArrayView m)
{
    QByteArray out;
    out.reserve(m.size() + m.size() / 50 + 8);
    bool lineStart = true;
    for (qsizetype i = 0, n = m.size(); i < n; ++i) {
        const char c = m[i];
        if (c == '\r' || c == '\n') {
            // CR LF is taken as one line end; otherwise it would come out as two.
            if (c == '\r' && i + 1 < n && m[i + 1] == '\n')
                ++i;
            out += "\r\n";
            lineStart = true;
            continue;
        }
        if (lineStart && c == '.')
            out += '.';
        out += c;
        lineStart = false;
    }
    // Added only to an unfinished last line, so a message that ends with a line break gains no
    // empty line.
    if (!lineStart)
        out += "\r\n";
    out += ".\r\n";
    return out;
}

// Needs the session that SMTPConnect opened, and uses the 8BITMIME answer found there. A false
// result after a refused command means that the socket is already closed.
bool PerivoSmtp::SendLetter(mailHeader &mHeader, Winsock &s, const StatusPanel &Panel1,
                            const std::function<void()> &accepted)
{
    if (m_inDialogue || m_wait.busy()) {
        m_lastError = QStringLiteral("Сеанс уже идёт");
        return false;
    }
    DialogueGuard guard(m_inDialogue);
    // An address is one line: one that holds a line break (not only around it, as between the
    // lines of a pasted list) is refused before anything is sent.
    for (const QString *field : {&mHeader.from, &mHeader.to}) {
        for (const QString &piece : PerivoMime::SplitAddressList(*field)) {
            if (PerivoMime::HasLineBreak(piece.trimmed())) {
                m_lastError = QStringLiteral("Адрес содержит перевод строки: ") + PerivoMime::OneLine(piece.trimmed());
                rqStat = ErrRq;
                status(Panel1, m_lastError);
                return false;
            }
        }
    }
    try {
        m_State = SMTP_FROM;
        status(Panel1, QStringLiteral("Отправка имени Отправителя ") + mHeader.from);
        // The letter is written first: 8-bit text goes as such where the server takes it
        // (announced by BODY=8BITMIME), else in quoted-printable.
        m_lastMessage = BuildMessage(mHeader, defaultHelloName(), m_8bitMime);
        const QString from = PerivoHtml::GetEmail(mHeader.from);
        QByteArray mailFrom = "MAIL FROM:<" + MailCodePage::toAnsi(from) + '>';
        // Declared only when the finished message really holds such bytes; a pure ASCII letter
        // goes without it.
        if (m_8bitMime && hasEightBit(m_lastMessage))
            mailFrom += " BODY=8BITMIME";
        if (!command(s, mailFrom))
            return false;
        m_State = SMTP_RCPTTO;
        status(Panel1, QStringLiteral("Отправка списка Получателей ") + mHeader.to);
        for (const QString &piece : PerivoMime::SplitAddressList(mHeader.to)) {
            const QString bare = PerivoHtml::GetEmail(piece);
            if (bare.isEmpty())
                continue;
            // One refused recipient ends the whole attempt before DATA, so the letter goes to none
            // of them.
            if (!command(s, "RCPT TO:<" + MailCodePage::toAnsi(bare) + '>'))
                return false;
        }
        m_State = SMTP_DATA;
        if (!command(s, "DATA"))
            return false;
        status(Panel1, QStringLiteral("Отправка сообщения \"") + mHeader.subject + QStringLiteral("\" к ") + mHeader.to);
        m_State = SMTP_DOT;
        // Done by hand instead of through command(), which rejects line breaks and would add one
        // more line end after the dot.
        expectReply();
        s.SendData(DotStuff(m_lastMessage));
        WaitRq();
        if (rqStat != OK) {
            s.Close();
            return false;
        }
        if (accepted)
            accepted();
        status(Panel1, QStringLiteral("Передача сообщения успешно завершена"));
        return true;
    } catch (const Vb::VbError &e) {
        Boxes::msgError(e.number(), QStringLiteral("SendLetter"), e.description());
        rqStat = ErrRq;
        s.Close();
        return false;
    }
}

bool PerivoSmtp::SMTPDisconnect(Winsock &s, const StatusPanel &Panel1, const QString &SMTPserver)
{
    // Nothing to say goodbye to, for example after a failed step closed the socket; a half-open
    // one is just closed.
    if (s.State() != Winsock::sckConnected) {
        if (s.State() != Winsock::sckClosed)
            s.Close();
        return true;
    }
    if (m_inDialogue || m_wait.busy())
        return false;
    DialogueGuard guard(m_inDialogue);
    try {
        m_State = MAIL_QUIT;
        status(Panel1, QStringLiteral("Отправка команды QUIT"));
        expectReply();
        s.SendData("QUIT\r\n");
        WaitRq();
        const bool ok = rqStat == OK;
        s.Close();
        if (ok)
            status(Panel1, QStringLiteral("Сеанс работы с сервером ") + SMTPserver + QStringLiteral(" завершён"));
        return ok;
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка № ") + QString::number(e.number())
                          + QStringLiteral(" в пп Модуль1.SMTPDisconnect\r\n") + e.description(),
                      Boxes::vbCritical, QStringLiteral("Perivo"));
        s.Close();
        return true;
    }
}

bool PerivoSmtp::SendOneLetter(mailHeader &mHeader, const QString &SMTPserver, int SMTPport, Winsock &s,
                               const StatusPanel &Panel1, bool isAuth, const QString &User,
                               const QString &Password)
{
    QString hello;
    const qsizetype at = mHeader.from.indexOf(u'@');
    if (at >= 0) {
        hello = mHeader.from.left(at).trimmed();
        const qsizetype lt = hello.indexOf(u'<');
        if (lt >= 0)
            hello = hello.mid(lt + 1);
    }
    if (!SMTPConnect(SMTPserver, SMTPport, s, Panel1, isAuth, User, Password, hello))
        return false;
    const bool sent = SendLetter(mHeader, s, Panel1);
    // The result of QUIT is ignored: once the server has accepted the letter, a failed goodbye
    // does not make it unsent.
    SMTPDisconnect(s, Panel1, SMTPserver);
    return sent;
}
