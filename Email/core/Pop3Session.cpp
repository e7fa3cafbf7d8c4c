/*
 * Runs a POP3 dialogue as a series of blocking steps: command sends a line and WaitRq waits, while
 * socket events feed Receive, whose lines judgeLine turns into OK or ErrRq in m_perivo.rqStat.
 * That shared status and m_State, the current step, decide what arriving bytes mean. Start
 * connects, logs in and lists the last page of the mailbox; Execute stores and deletes the marked
 * letters of a page; Page moves to another. Deletions take effect when the server accepts QUIT, so
 * they depend on the session ending through quit. A command started during a wait is turned away,
 * while Cancel and Close end the wait.
 */
#include "Email/core/Pop3Session.h"

#include "Email/core/LetterImport.h"

#include "Perivo/Perivo.h"
#include "Perivo/formats/DateTime.h"
#include "Perivo/formats/MailCodePage.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/DaoErrors.h"
#include "Platform/Jet/JetSql.h"
#include "Platform/Socket/Winsock.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLocale>

#include <limits>

namespace {

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// The first character decides: whatever follows the minus, the line is taken as a refusal.
bool isErr(QByteArrayView line) { return line.startsWith('-'); }
bool isOk(QByteArrayView line) { return line.startsWith("+OK") || line.startsWith("+ok"); }

// A decimal number that a signed 32-bit integer holds, or -1.
qint32 number(QByteArrayView word)
{
    // Ten digits at most keep the sum far inside 64 bits, so the loop cannot overflow. 2147483647
    // is accepted; 2147483648 passes the loop and becomes -1 at the end. A sign or any other
    // character gives -1 too.
    if (word.isEmpty() || word.size() > 10)
        return -1;
    qint64 n = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n <= std::numeric_limits<qint32>::max() ? qint32(n) : -1;
}

// The words of a line separated by blanks or tabs.
QList<QByteArrayView> words(QByteArrayView line)
{
    QList<QByteArrayView> out;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            out << line.sliced(start, i - start);
    }
    return out;
}

// Errors that carry no number of their own are reported as number 5 with the text of what().
QString errorText(const std::exception &e, int &number)
{
    if (auto *vb = dynamic_cast<const Vb::VbError *>(&e)) {
        number = vb->number();
        return vb->description();
    }
    number = 5;
    return QString::fromLocal8Bit(e.what());
}

// Email.mht, the scratch copy of the letter just received, rewritten for every letter: in place
// and without the syncs to disk that a data file gets. The old bytes are overwritten and the file
// then cut to its new length (not emptied first, which makes the file system write it out at
// once).
void writeScratchCopy(const QString &nativePath, const QByteArray &letter)
{
    QFile f(nativePath);
    // A copy that cannot be opened is skipped silently: the letter itself is stored from memory,
    // so reception does not depend on this file.
    if (!f.open(QIODevice::ReadWrite))
        return;
    // After a letter of 5000 bytes, one of 3000 leaves old text behind it until the file is cut to
    // 3002, the letter and its closing line break.
    if (f.write(letter) == letter.size() && f.write("\r\n", 2) == 2)
        f.resize(letter.size() + 2);
}

}  // namespace

void Pop3Session::reportError(const std::exception &e, const char *procedure)
{
    int number = 0;
    const QString description = errorText(e, number);
    Boxes::MsgBox(QStringLiteral("Ошибка № ") + QString::number(number) + QStringLiteral(" в пп ")
                  + QLatin1String(procedure) + QStringLiteral("\r\n") + description);
}

// Keeps a failing callback of the window from breaking off the mail dialogue: the exception ends
// in a message box and the caller goes on with its next step. An unset callback counts as done.
void Pop3Session::guarded(const char *procedure, const std::function<void()> &step)
{
    if (!step)
        return;
    try {
        step();
    } catch (const std::exception &e) {
        reportError(e, procedure);
    }
}

Pop3Session::Pop3Session(Perivo &perivo, Winsock &Winsock1) : m_perivo(perivo), m_sock(Winsock1), m_seen(perivo)
{
    m_connections << QObject::connect(&m_sock, &Winsock::DataArrival, &m_sock, [this](qint32) { Winsock_DataArrival(); });
    m_connections << QObject::connect(&m_sock, &Winsock::Error, &m_sock,
                                      [this](int n, const QString &d) { Winsock_Error(n, d); });
    // A close matters only to a reply still awaited. If the reply to QUIT was already judged OK,
    // the server hanging up afterwards does not turn it into a failure.
    m_connections << QObject::connect(&m_sock, &Winsock::Closed, &m_sock, [this] {
        strReply = QStringLiteral("Сервер закрыл соединение");
        if (m_perivo.rqStat == Wait)
            m_perivo.rqStat = ErrRq;
    });
    m_connections << QObject::connect(&m_sock, &Winsock::Connected, &m_sock, [this] { m_lastActivity = nowMs(); });
    // Without m_tlsWait, an Encrypted event that came while the greeting is awaited would pass for
    // the greeting itself. Only the handshake that login asked for may end a wait here.
    m_connections << QObject::connect(&m_sock, &Winsock::Encrypted, &m_sock, [this] {
        if (m_tlsWait && m_perivo.rqStat == Wait)
            m_perivo.rqStat = OK;
    });
    // The address is read from strEmail when a letter is stored, not when this function is made,
    // so the account can be set after construction. alsoStore is handed on so that the id's row
    // joins the letter's transaction.
    m_store = [this](mailHeader &h, qint32 size, const std::function<void(Dao::Database &)> &alsoStore) {
        LetterImport::WarnLongTo(m_perivo, h.to, strEmail);
        return m_perivo.StoreLetter(h, QStringLiteral("Inbox"), size, {}, false, 0, strEmail, alsoStore);
    };
    // A page holds at least one letter; with zero or less, the paging arithmetic would yield empty
    // pages and never advance.
    MsgListCount = qMax(1, m_perivo.GetMsgListCount());
}

// The handlers capture this, but their connections hang on the socket, which can outlive the
// session; left connected, they would call into a destroyed object.
Pop3Session::~Pop3Session()
{
    for (const auto &c : m_connections)
        QObject::disconnect(c);
}

QString Pop3Session::MhtPath()
{
    cQuenta q;
    return q.PathAndSlash(q.GetIniPath()) + QStringLiteral("Email.mht");
}

// Shows the error in the status line and keeps its text as the reason of the failed step. rqStat
// changes only during a wait, so a result already reached stands.
void Pop3Session::Winsock_Error(int number, const QString &description)
{
    status(QStringLiteral("Ошибка № ") + QString::number(number) + QStringLiteral(": ") + description, true);
    strReply = description;
    if (m_perivo.rqStat == Wait)
        m_perivo.rqStat = ErrRq;
}

// Returns with rqStat no longer Wait: either the reply was judged, or silence or Close has made it
// ErrRq. The limit measures silence, not the length of the whole reply, because Receive renews
// m_lastActivity with each piece of data. With a limit of 60000 ms a letter may take ten minutes,
// as long as no gap exceeds one minute. A negative limit switches the check off.
void Pop3Session::WaitRq()
{
    m_lastActivity = nowMs();
    const auto outcome = m_wait.wait(
        [this] {
            return m_perivo.rqStat != Wait || m_closed
                   || (m_replyTimeoutMs >= 0 && nowMs() - m_lastActivity > m_replyTimeoutMs);
        },
        -1);
    if (outcome == ReplyWait::Refused)
        return;  // never reached: commands refuse to start inside a wait
    if (m_perivo.rqStat == Wait || m_closed) {
        if (m_perivo.rqStat == Wait && !m_closed)
            strReply = QStringLiteral("Сервер не отвечает");
        m_perivo.rqStat = ErrRq;
    }
}

// Has to run before the bytes that provoke the reply go out: Receive drops whatever arrives while
// rqStat is not Wait. It also throws away remains of the previous reply, which would otherwise be
// read as the start of this one.
void Pop3Session::beginReply(WinsockStates step, Reply kind)
{
    m_perivo.m_State = step;
    m_kind = kind;
    m_inBody = false;
    m_lines.clear();
    m_lines.setMaxLine(kMaxLine);
    m_replyBytes = 0;
    m_overLimit = false;
    m_refused = false;
    strMessage.clear();
    // Of the steps under MAIL_CONNECT only CAPA asks for a multi-line reply, so the greeting and
    // STLS leave the offers found so far alone.
    if (step == MAIL_CONNECT && kind == Reply::Multi)
        m_offersStls = m_offersUidl = false;
    // The page is fixed here for bodyLine to filter by. FirstMsg 41 with 20 letters a page and 55
    // on the server gives 41 to 55. The sum is made in 64 bits so that it cannot overflow.
    if (step == POP3_LIST) {
        m_listFirst = FirstMsg;
        m_listLast = qMin<qint64>(qint64(FirstMsg) + MsgListCount - 1, ServerMsgCount);
    }
    m_perivo.rqStat = Wait;
}

// Sends one line and blocks until its reply is judged. False covers a refusal, a lost connection,
// silence and an overlong reply alike; m_refused and m_overLimit tell them apart afterwards. On a
// busy wait nothing is touched, since rqStat and m_State belong to the command in progress.
bool Pop3Session::command(const QByteArray &line, WinsockStates step, Reply kind)
{
    if (m_wait.busy())
        return false;  // another command of this session waits: it keeps the socket and the state
    if (m_closed || m_sock.State() != Winsock::sckConnected) {
        m_perivo.rqStat = ErrRq;  // a closed socket cannot answer
        return false;
    }
    beginReply(step, kind);
    try {
        m_sock.SendData(line + "\r\n");
    } catch (const std::exception &) {
        m_perivo.rqStat = ErrRq;
        return false;
    }
    WaitRq();
    return m_perivo.rqStat == OK;
}

void Pop3Session::Winsock_DataArrival()
{
    Receive(m_sock.GetData());
}

// Bounds the bytes of a whole reply, so that a server that never sends the closing dot cannot fill
// the memory. The bound follows the kind of reply and the step.
qint64 Pop3Session::replyLimit() const
{
    if (m_kind == Reply::Single)
        return kMaxShortReply;
    if (m_perivo.m_State == POP3_TOP || m_perivo.m_State == POP3_RETR)
        return letterLimit() + kMaxLine;  // the letter, its status line and its dot-stuffing
    return kMaxListReply;
}

qint64 Pop3Session::letterLimit() const
{
    // TOP asks for headers alone and so gets the smaller of the two limits.
    return m_perivo.m_State == POP3_TOP ? qMin(m_maxLetter, kMaxHeader) : m_maxLetter;
}

// Ends a reply that outgrew a limit. m_overLimit makes failure add the reason to the status text
// and keeps endAfterFailure from sending QUIT; ErrRq stops the line loop in Receive and releases
// WaitRq.
void Pop3Session::tooLong(const QString &reason)
{
    strReply = reason;
    m_overLimit = true;
    m_lines.clear();
    // The rest of the reply cannot be told from what follows it: the session ends here.
    m_sock.Close();
    m_perivo.rqStat = ErrRq;
}

// Pieces may break anywhere, in the middle of a line or of several lines; m_lines holds an
// unfinished line until the rest comes. The loop stops as soon as a line settles the reply. Both
// limits are checked after the lines, so a reply completed by this piece is not judged by them.
void Pop3Session::Receive(QByteArrayView data)
{
    m_lastActivity = nowMs();
    if (m_perivo.rqStat != Wait)
        return;  // nothing is awaited: a late or unasked reply is dropped
    m_replyBytes += data.size();
    if (m_perivo.m_State == POP3_TOP || m_perivo.m_State == POP3_RETR) {
        // Raw bytes are counted, status line and doubled dots included, so the sum can end
        // somewhat above MarkedSize, which adds up the sizes given by LIST.
        ReceivedSize += data.size();
        if (m_progress)
            m_progress(ReceivedSize, MarkedSize);
    }
    m_lines.append(data);
    QByteArrayView line;
    while (m_perivo.rqStat == Wait && m_lines.next(line))
        judgeLine(line);
    if (m_perivo.rqStat != Wait)
        return;
    if (m_lines.overflow())
        tooLong(QStringLiteral("Строка ответа сервера длиннее %1 байт").arg(m_lines.maxLine()));
    else if (m_replyBytes > replyLimit())
        tooLong(QStringLiteral("Ответ сервера длиннее %1 байт").arg(replyLimit()));
}

void Pop3Session::bodyLine(QByteArrayView text)
{
    switch (m_perivo.m_State) {
    case POP3_TOP:
    case POP3_RETR:
        // The 2 stands for the line break put back below: a line of 10 characters takes 12 bytes
        // of the limit. The test comes before the append, so strMessage never exceeds the limit.
        if (strMessage.size() + text.size() + 2 > letterLimit()) {
            tooLong((m_perivo.m_State == POP3_TOP ? QStringLiteral("Заголовок письма длиннее %1 байт")
                                                  : QStringLiteral("Письмо длиннее %1 байт"))
                        .arg(letterLimit()));
            break;
        }
        strMessage += text;
        strMessage += "\r\n";
        break;
    // LIST and UIDL share this step and the form "number value"; m_listIds tells whether the
    // second word is an id or a size.
    case POP3_LIST:
    case POP3_GetSize: {
        const QList<QByteArrayView> w = words(text);
        if (w.size() < 2)
            break;
        const qint32 n = number(w[0]);
        // Done before the page filter on purpose: prune forgets known ids that were not listed, so
        // the ids of the whole mailbox must be marked. Were only letters 41 to 55 marked, the ids
        // of 1 to 40 would be lost and those letters would count as new.
        if (m_listIds && n >= 1 && n <= ServerMsgCount)
            m_seen.listed(Pop3SeenIds::key(w[1]));
        // Only the page's sizes and ids are kept: what the server lists beyond it costs nothing.
        if (n < 1 || n > ServerMsgCount || n < m_listFirst || n > m_listLast)
            break;
        if (m_listIds) {
            MsgUids.insert(n, Pop3SeenIds::key(w[1]));
            break;
        }
        // A size that cannot be read is left out of the table, and fillSizes then shows 0 for that
        // letter.
        const qint32 size = number(w[1]);
        if (size >= 0)
            MsgSizes.insert(n, size);
        break;
    }
    default: {
        const QByteArrayView capability = text.trimmed();
        if (capability.compare("STLS", Qt::CaseInsensitive) == 0)
            m_offersStls = true;
        else if (capability.compare("UIDL", Qt::CaseInsensitive) == 0)
            m_offersUidl = true;
        break;
    }
    }
}

// Takes the status line first and, for a multi-line reply, the body up to the single dot. Lines
// starting neither with a minus nor with +OK are passed over, and the wait continues.
void Pop3Session::judgeLine(QByteArrayView line)
{
    if (m_inBody) {
        if (line == ".") {
            m_perivo.rqStat = OK;
            return;
        }
        // A sender doubles a leading dot so that text cannot look like the end: "..note" in the
        // reply is ".note" in the letter.
        bodyLine(line.startsWith('.') ? line.sliced(1) : line);
        return;
    }
    // Kept for refusals as well as successes, because Start shows this text when a step fails.
    strReply = MailCodePage::fromAnsi(line.toByteArray());
    if (isErr(line)) {
        m_refused = true;
        m_perivo.rqStat = ErrRq;
        return;
    }
    if (!isOk(line))
        return;  // not a status line: keep waiting for one
    if (m_perivo.m_State == POP3_STAT) {
        // "+OK 3 5120" gives a count of 3. If the second word is no number, the step still
        // succeeds and the earlier count stays.
        const QList<QByteArrayView> w = words(line);
        const qint32 count = w.size() > 1 ? number(w[1]) : -1;
        if (count >= 0) {
            ServerMsgCount = count;
            MsgSizes.clear();
        }
        m_perivo.rqStat = OK;
        return;
    }
    if (m_kind == Reply::Multi) {
        // The status line was held to kMaxLine; from here on, a letter may consist of one very
        // long line, up to the limit of the letter itself.
        m_inBody = true;
        if (m_perivo.m_State == POP3_TOP || m_perivo.m_State == POP3_RETR)
            m_lines.setMaxLine(letterLimit());  // a letter's lines are bounded by the letter
        return;
    }
    m_perivo.rqStat = OK;
}

QString Pop3Session::failure(const QString &text) const
{
    return m_overLimit ? text + QStringLiteral(": ") + strReply : text;
}

// Leaves m_State at the step that failed, from which Start chooses its message. A refused CAPA is
// no failure: login goes on as long as the connection stands, treating STLS as not offered.
bool Pop3Session::login()
{
    // Capabilities: STLS upgrades the connection before any name or password goes out.
    const bool encrypted = m_sock.isEncrypted();
    bool offersStls = false;
    m_tryUidl = true;  // a server that tells nothing is asked
    if (!encrypted && command("CAPA", MAIL_CONNECT, Reply::Multi)) {
        offersStls = m_offersStls;
        m_tryUidl = m_offersUidl;
    }
    if (m_sock.State() != Winsock::sckConnected)
        return false;
    if (offersStls) {
        if (!command("STLS", MAIL_CONNECT, Reply::Single))
            return false;
        // No line is sent and no reply line will come, so the wait is set up by hand. Both flags
        // must be set before StartTls, or the Encrypted event could come unheeded and the wait
        // would run into its time-out.
        m_perivo.rqStat = Wait;
        m_tlsWait = true;
        m_sock.StartTls();
        WaitRq();
        m_tlsWait = false;
        if (m_perivo.rqStat != OK)
            return false;
    } else if (!encrypted && !m_allowPlain) {
        // The connection is plain, STLS is not offered and plain login is not allowed, so the
        // session stops before USER is sent. m_State is still MAIL_CONNECT, and Start reports a
        // failed connection.
        strReply = QStringLiteral("Сервер не предлагает шифрование");
        return false;
    }
    status(QStringLiteral("Отправка имени пользователя..."));
    if (!command("USER " + MailCodePage::toAnsi(User), MAIL_USER, Reply::Single)) {
        status(QStringLiteral("Имя пользователя не принято"), true);
        return false;
    }
    status(QStringLiteral("Отправка пароля..."));
    if (!command("PASS " + Password.toUtf8(), MAIL_PASS, Reply::Single)) {
        status(QStringLiteral("Ошибка при передаче пароля"), true);
        return false;
    }
    return true;
}

// Begins a fresh session: everything held from an earlier mailbox is dropped, since message
// numbers are valid for one connection only. False means busy or not logged in; after a login the
// result is true, and the listing reports its own failures in the status line.
bool Pop3Session::Start()
{
    if (m_wait.busy())
        return false;
    const QuentaSettings::ReadOnce settings;
    MarkedSize = 0;
    m_closed = false;
    m_finished = false;
    items.clear();
    ServerMsgCount = 0;
    MsgSizes.clear();
    MsgUids.clear();
    m_deleted.clear();
    m_deletedUids.clear();
    // Must precede the listing, because an id is marked as listed only if it is already known.
    m_seen.load(strEmail);
    status(QStringLiteral("Получение списка сообщений..."));
    m_sock.Close();
    // Port 995 speaks TLS from the first byte; on other ports the connection starts plain and
    // login may upgrade it.
    m_sock.setTlsMode(POPport == 995 ? Winsock::TlsMode::Implicit : Winsock::TlsMode::None);
    // Prepared before Connect, because the server speaks first and a greeting that arrived outside
    // a wait would be dropped.
    beginReply(MAIL_CONNECT, Reply::Single);
    strReply.clear();
    status(QStringLiteral("Подключение к ") + POPserver + QStringLiteral("..."));
    m_sock.Connect(POPserver, POPport);
    WaitRq();  // the server's greeting
    auto fail = [this](const QString &text) {
        status(text, true);
        // An empty reason shows no box. Close empties strReply, so a connection the user broke off
        // ends without one.
        if (!Vb::Trim(strReply).isEmpty())
            Boxes::MsgBox(strReply, Boxes::vbCritical);
        m_sock.Close();
        return false;
    };
    if (m_perivo.rqStat != OK)
        return fail(QStringLiteral("Не удалось подключиться к серверу"));
    if (!login()) {
        // m_State still names the last step tried, which picks the text.
        const QString text = m_perivo.m_State == MAIL_PASS ? QStringLiteral("Ошибка при передаче пароля")
                             : m_perivo.m_State == MAIL_USER ? QStringLiteral("Имя пользователя не принято")
                                                             : QStringLiteral("Не удалось подключиться к серверу");
        return fail(text);
    }
    status(QStringLiteral("Запрос количества сообщений..."));
    const bool counted = command("STAT", POP3_STAT, Reply::Single);  // refused: the count held so far stays
    if (counted && ServerMsgCount == 0)
        m_seen.setListingComplete();  // an empty mailbox holds none of the letters received before
    if (ServerMsgCount < 1)
        status(QStringLiteral("Нет сообщений на сервере"));
    else
        status(QStringLiteral("Получение списка сообщений. Всего на сервере: ") + QString::number(ServerMsgCount)
               + QStringLiteral("..."));
    // Opens on the newest letters: 55 letters with 20 a page start at 36, and 5 letters start at
    // 1.
    FirstMsg = qint32(qMax<qint64>(1, qint64(ServerMsgCount) - MsgListCount + 1));
    ReceiveList();
    return true;
}

// Lists one page: the headers by a TOP for each letter, then sizes by LIST and ids by UIDL for the
// page together. A failed TOP or LIST ends the session, as does a connection lost at UIDL; a mere
// refusal of UIDL does not.
bool Pop3Session::ReceiveList()
{
    if (m_wait.busy())
        return false;
    items.clear();
    guarded("frmHeaderList.ReceiveList", m_list.cleared);
    const qint32 last = qint32(qMin<qint64>(qint64(FirstMsg) + MsgListCount - 1, ServerMsgCount));
    const QString total = QStringLiteral(" [Всего: ") + QString::number(ServerMsgCount) + QStringLiteral("]");
    const QString range = QString::number(FirstMsg) + QStringLiteral(" до ") + QString::number(last);
    if (last > 0)
        status(QStringLiteral("Получение списка сообщений c ") + range + QStringLiteral(".") + total);
    for (qint64 n = FirstMsg; n <= last; ++n) {
        if (m_deleted.contains(qint32(n)))
            continue;  // gone from the server at QUIT; the server refuses it already
        if (!command("TOP " + QByteArray::number(n) + " 0", POP3_TOP, Reply::Multi)) {
            status(failure(QStringLiteral("Не удалось получить сообщение №") + QString::number(n)), true);
            endAfterFailure();
            return false;
        }
        mailHeader h;
        m_perivo.GetSubItems(strMessage, h);
        Pop3Item item;
        item.n = qint32(n);
        item.subject = h.subject;
        item.from = h.from;
        double vb = 0;
        // The header's date is taken as GMT and shown in local time; if it is missing or cannot be
        // read, the item's date stays empty.
        if (!Vb::Trim(h.strDate).isEmpty() && JetSql::parseDate(Vb::Trim(h.strDate), vb))
            item.date = Vb::FormatDate(DateTime::GMTtoLocalTZ(Vb::FromVbDate(vb)), QStringLiteral("General Date"));
        items << item;
        // A failing step (the card of an address book that cannot be read) says so; the
        // listing goes on.
        if (m_list.listed)
            guarded("frmHeaderList.ReceiveList", [&] { m_list.listed(int(items.size() - 1)); });
        const QString rest = last - n >= 1 ? QStringLiteral(" Осталось принять:") + QString::number(last - n) : QString();
        status(QStringLiteral("Получение списка сообщений. Принято c ") + QString::number(FirstMsg) + QStringLiteral(" по ")
               + QString::number(n) + QStringLiteral(".") + rest + total);
    }
    if (ServerMsgCount > 0) {
        status(QStringLiteral("Получение размера сообщений c ") + range + QStringLiteral(".") + total);
        m_listIds = false;
        if (!command("LIST", POP3_LIST, Reply::Multi)) {
            status(failure(QStringLiteral("Не удалось получить размер сообщений")), true);
            endAfterFailure();
            return false;
        }
        fillSizes();
        if (m_tryUidl) {
            m_listIds = true;
            // The listing counts as complete only when UIDL succeeds. Set after a broken listing,
            // the mark would make prune forget ids of letters that are still on the server.
            if (!command("UIDL", POP3_LIST, Reply::Multi)) {
                m_tryUidl = false;  // refused: no ids, every letter counts as new
                if (m_sock.State() != Winsock::sckConnected) {
                    status(failure(QStringLiteral("Не удалось получить размер сообщений")), true);
                    return false;
                }
            }
            else
                m_seen.setListingComplete();
            m_listIds = false;
            fillIds();
        }
        status(QStringLiteral("Размер сообщений c ") + range + QStringLiteral(" получен.") + total);
        status(QStringLiteral("Получение списка сообщений c ") + range + QStringLiteral(" завершено.") + total);
    }
    return true;
}

// A letter LIST did not mention gets size 0, yet is marked as known, since the listing is over.
void Pop3Session::fillSizes()
{
    for (Pop3Item &item : items) {
        item.size = MsgSizes.value(item.n, 0);
        item.sizeKnown = true;
    }
}

// Runs after a refused UIDL too: a letter without an entry gets an empty id, which never counts as
// seen.
void Pop3Session::fillIds()
{
    for (Pop3Item &item : items) {
        item.uid = MsgUids.value(item.n);
        item.seen = m_seen.contains(item.uid);  // received before: marked as every letter, never stored again
    }
}

void Pop3Session::endAfterFailure()
{
    // A refusal leaves the dialogue in step: QUIT makes the server apply the deletions so far.
    // After a lost, silent or overlong reply nothing more can be said.
    if (m_refused && !m_closed && !m_overLimit && m_sock.State() == Winsock::sckConnected) {
        // The reply to QUIT overwrites strReply, so the reason is put aside first.
        const QString refusal = strReply;  // the reason stays on show
        quit();
        strReply = refusal;
    }
    m_sock.Close();
}

// Handles the marked letters of the page from the last to the first: receive, store, flush to
// disk, delete. With no list yet it only fetches one. True with m_finished unset means that
// earlier pages remain and the connection stays open.
bool Pop3Session::Execute()
{
    if (m_wait.busy())
        return false;
    // The settings (the database's place among them) are read once for the whole mailbox.
    const QuentaSettings::ReadOnce settings;
    if (items.isEmpty())
        return ReceiveList();
    MarkedSize = 0;
    m_diskFull = false;
    // The total for the progress bar uses the same condition as the receiving step below, so
    // letters that are skipped do not count.
    for (const Pop3Item &item : items)
        if (item.receive && item.storedKey == 0 && !item.seen)
            MarkedSize += item.size;
    ReceivedSize = 0;
    const QString mht = WinPath::toNative(MhtPath());
    QDir().mkpath(QFileInfo(mht).absolutePath());
    int storedNow = 0;       // letters stored by this run
    bool unsynced = false;   // stored since the last flush to disk
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        Pop3Item &item = items[i];
        const QByteArray n = QByteArray::number(item.n);
        // Holds for letters that are not received at all, so one marked only for removal is
        // deleted without being stored.
        bool mayDelete = true;
        if (item.receive && item.storedKey == 0 && !item.seen) {
            if (m_list.current)
                guarded("frmHeaderList.cmdOK_click", [&] { m_list.current(int(i)); });
            status(QStringLiteral("Приём сообщения № ") + QString::number(item.n) + QStringLiteral(" от ") + item.from
                   + QStringLiteral("..."));
            if (!command("RETR " + n, POP3_RETR, Reply::Multi)) {
                if (m_overLimit)
                    status(failure(QStringLiteral("Не удалось получить сообщение №") + QString::number(item.n)), true);
                endAfterFailure();
                return false;
            }
            const QByteArray letter = strMessage;
            writeScratchCopy(mht, letter);
            status(QStringLiteral("Обработка сообщения № ") + QString::number(item.n) + QStringLiteral(" от ") + item.from
                   + QStringLiteral("..."));
            try {
                mailHeader h;
                m_perivo.GetSubItems(letter, h);
                guarded("frmHeaderList.cmdOK_click", m_list.beforeStore);
                // The letter and its server id are committed together: after a kill either both
                // are kept or neither, so no letter is stored twice and none is lost.
                item.storedKey = m_store(h, qint32(letter.size()),
                                         [this, &item](Dao::Database &db) { m_seen.write(db, item.uid); });
                // Follows the committed store: a repeated run then skips this letter, and prune
                // finds its id among those present on the server.
                item.seen = !item.uid.isEmpty();
                m_seen.stored(item.uid);
                ++storedNow;
                unsynced = true;
            } catch (const std::exception &e) {
                int number = 0;
                const QString d = errorText(e, number);
                QString text = QStringLiteral("Ошибка № ") + QString::number(number)
                               + QStringLiteral(" в пп frmHeaderList.cmdOK_click\r\n") + d;
                if (number == Dao::errDiskFull) {
                    // Every later letter would fail the same way: one message, and the rest stays
                    // on the server. QUIT applies the deletions of the letters stored so far.
                    text += QStringLiteral("\r\nНа диске нет места: приём остановлен. Принято писем: ")
                            + QString::number(storedNow) + QStringLiteral(", остальные остались на сервере.");
                    status(QStringLiteral("На диске нет места. Принято писем: ") + QString::number(storedNow), true);
                    Boxes::MsgBox(text, Boxes::vbCritical);
                    quit();  // each letter deleted so far was on disk before its DELE
                    m_sock.Close();
                    m_finished = true;
                    m_diskFull = true;
                    return false;
                }
                Boxes::MsgBox(text);
                mayDelete = item.storedKey != 0;  // not stored: it stays on the server
            }
        }
        if (m_list.processed)
            guarded("frmHeaderList.cmdOK_click", [&] { m_list.processed(int(i)); });
        // One flush serves all letters stored since the last: if three are stored and only the
        // third is to be removed, there is one flush. When it fails, unsynced stays set and the
        // next removal tries again.
        if (item.remove && mayDelete && unsynced) {
            // Deleted on the server only once the letters stored are on disk.
            if (!m_perivo.SyncStoredLetters())
                mayDelete = false;
            else
                unsynced = false;
        }
        if (item.remove && mayDelete) {
            if (m_list.current)
                guarded("frmHeaderList.cmdOK_click", [&] { m_list.current(int(i)); });
            status(QStringLiteral("Удаление сообщения № ") + QString::number(item.n) + QStringLiteral(" от ") + item.from);
            // A refused DELE leaves the letter and the loop goes on. The number is kept for
            // ReceiveList to skip, the id for prune to forget after QUIT.
            if (!m_deleted.contains(item.n) && command("DELE " + n, POP3_DELE, Reply::Single)) {
                m_deleted.insert(item.n);
                if (!item.uid.isEmpty())
                    m_deletedUids.insert(item.uid);
            }
            if (m_sock.State() != Winsock::sckConnected)
                return false;
        }
    }
    status(QStringLiteral("Обработка сообщений с ") + QString::number(FirstMsg) + QStringLiteral(" по ")
           + QString::number(items.last().n) + QStringLiteral(" выполнена!"));
    // With FirstMsg at 36, letters 1 to 35 are still to be looked at, so no QUIT is sent and the
    // deletions made so far remain pending on the server.
    if (FirstMsg > 1) {
        MarkedSize = 0;
        ReceivedSize = 0;
        return true;
    }
    quit();
    status({});
    m_sock.Close();
    m_finished = true;
    return true;
}

void Pop3Session::quit()
{
    // Accepted, the server has applied the deletions: their ids are forgotten with those of
    // letters it no longer lists. Otherwise the deleted letters are still there.
    const bool applied = command("QUIT", MAIL_QUIT, Reply::Single);
    // Called even when QUIT failed: the empty set protects the deleted letters' ids, while ids
    // missing from a complete listing can still go.
    m_seen.prune(applied ? m_deletedUids : QSet<QByteArray>());
}

// With 55 letters and 20 a page, cmdPrev goes from 36 to 16 and then to 1; cmdNext from 16 goes to
// 36 and stops there, since 56 is beyond the last letter.
bool Pop3Session::Page(PageButton button)
{
    qint32 first = FirstMsg;
    switch (button) {
    case cmdFirst: first = 1; break;
    case cmdPrev: if (FirstMsg > 1) first = qint32(qMax<qint64>(1, qint64(FirstMsg) - MsgListCount)); break;
    case cmdNext:
        if (qint64(FirstMsg) + MsgListCount <= ServerMsgCount)
            first = FirstMsg + MsgListCount;
        break;
    case cmdLast: first = qint32(qMax<qint64>(1, qint64(ServerMsgCount) - MsgListCount + 1)); break;
    }
    // Checked before FirstMsg changes, so a listing in progress keeps its range. False also means
    // that the page is already shown.
    if (first == FirstMsg || m_wait.busy())
        return false;
    FirstMsg = first;
    return ReceiveList();
}

void Pop3Session::MarkUnknownForDeletion()
{
    // Execute deletes these letters without fetching them, because receive is off; the other items
    // keep their marks.
    for (Pop3Item &item : items)
        if (item.unknownSender) {
            item.receive = false;
            item.remove = true;
        }
}

// Ends the session in the way its state permits: during a wait by breaking it off, when connected
// by QUIT, which applies the deletions, and otherwise by dropping the socket. m_finished is set in
// each case.
void Pop3Session::Cancel()
{
    if (m_wait.busy()) {
        Close();  // pressed during a wait: end it, send nothing more
        m_finished = true;
        return;
    }
    if (m_sock.State() == Winsock::sckConnected && !m_closed) {
        status(QStringLiteral("Завершение работы с сервером..."));
        quit();
        status({});
        m_sock.Close();
        status(QStringLiteral("Отсоединение от сервера завершено"));
    } else if (m_sock.State() == Winsock::sckClosed) {
        m_perivo.rqStat = ErrRq;
    } else {
        m_perivo.rqStat = ErrRq;
        status(QStringLiteral("Принудительное отключение"));
        m_sock.Close();
    }
    m_finished = true;
}

bool Pop3Session::connected() const
{
    return !m_closed && m_sock.State() == Winsock::sckConnected;
}

// Breaks off whatever runs, without QUIT, so pending deletions are not confirmed. m_closed goes
// first: it releases WaitRq and makes command refuse further lines until Start clears it.
void Pop3Session::Close()
{
    m_closed = true;
    m_perivo.rqStat = ErrRq;
    m_sock.Close();
    m_perivo.rqStat = ErrRq;
    strReply.clear();
}
