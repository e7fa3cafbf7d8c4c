/*
 * Runs a POP3 session over an event-driven socket as if it were synchronous. command() sends one
 * line and sits in WaitRq() until a socket handler changes rqStat from Wait to OK or ErrRq; rqStat
 * and the current step m_State live in the shared Perivo object. Start() connects, logs in and
 * lists the newest page of letters, Page() moves to another page, and Execute() receives and
 * deletes what is marked. Events keep arriving during a wait, so the public operations check
 * m_wait.busy() before they touch the session.
 */
#include "Mail/Pop3Session.h"

#include "Mail/LetterImport.h"

#include "Mail/MailDll/Perivo.h"
#include "Mail/MailDll/formats/DateTime.h"
#include "Mail/MailDll/formats/MailCodePage.h"
#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/JetSql.h"
#include "Platform/Socket/Winsock.h"
#include "Quenta/cQuenta.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLocale>

namespace {

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// Any line that starts with a minus counts as a refusal, whatever word follows it.
bool isErr(const QByteArray &line) { return line.startsWith('-'); }
bool isOk(const QByteArray &line) { return line.startsWith("+OK") || line.startsWith("+ok"); }

// Gives the text of an exception and sets its number. Exceptions other than VbError carry no
// number and are reported as 5.
QString errorText(const std::exception &e, int &number)
{
    if (auto *vb = dynamic_cast<const Vb::VbError *>(&e)) {
        number = vb->number();
        return vb->description();
    }
    number = 5;
    return QString::fromLocal8Bit(e.what());
}

QString sizeText(qint32 size) { return QLocale::system().toString(size); }

}  // namespace

Pop3Session::Pop3Session(Perivo &perivo, Winsock &Winsock1) : m_perivo(perivo), m_sock(Winsock1)
{
    // The socket is the context object of these connections, but the lambdas capture the session.
    // Qt would not drop them when the session dies, so they are collected here and the destructor
    // disconnects them.
    m_connections << QObject::connect(&m_sock, &Winsock::DataArrival, &m_sock, [this](qint32) { Winsock_DataArrival(); });
    m_connections << QObject::connect(&m_sock, &Winsock::Error, &m_sock,
                                      [this](int n, const QString &d) { Winsock_Error(n, d); });
    m_connections << QObject::connect(&m_sock, &Winsock::Closed, &m_sock, [this] {
        strReply = QStringLiteral("Сервер закрыл соединение");
        if (m_perivo.rqStat == Wait)
            m_perivo.rqStat = ErrRq;
    });
    m_connections << QObject::connect(&m_sock, &Winsock::Connected, &m_sock, [this] { m_lastActivity = nowMs(); });
    m_connections << QObject::connect(&m_sock, &Winsock::Encrypted, &m_sock, [this] {
        // Counts only while login() waits for the STLS handshake. With TLS from the first byte,
        // the wait under way is for the greeting, and encryption alone must not end it.
        if (m_tlsWait && m_perivo.rqStat == Wait)
            m_perivo.rqStat = OK;
    });
    // The default way to store a letter. It returns the new key, which Execute() keeps in
    // storedKey.
    m_store = [this](mailHeader &h, qint32 size) {
        LetterImport::WarnLongTo(m_perivo, h.to, strEmail);
        return m_perivo.StoreLetter(h, QStringLiteral("Inbox"), size, {}, false, 0, strEmail);
    };
    // At least one letter a page; with 0 the paging arithmetic would never advance.
    MsgListCount = qMax(1, m_perivo.GetMsgListCount());
}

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

void Pop3Session::Winsock_Error(int number, const QString &description)
{
    status(QStringLiteral("Ошибка № ") + QString::number(number) + QStringLiteral(": ") + description, true);
    strReply = description;
    if (m_perivo.rqStat == Wait)
        m_perivo.rqStat = ErrRq;
}

// Returns with rqStat at OK or ErrRq unless the wait itself is refused. The time limit is on
// silence, not on the whole reply: each arrival renews m_lastActivity, so with a limit of 60
// seconds a letter that takes five minutes passes as long as data keeps coming. A negative
// m_replyTimeoutMs turns the limit off.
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
    // Still Wait here means the server went silent. After Close() the outcome is an error even if
    // a reply came in, and strReply is left empty so that Start() shows no message box.
    if (m_perivo.rqStat == Wait || m_closed) {
        if (m_perivo.rqStat == Wait && !m_closed)
            strReply = QStringLiteral("Сервер не отвечает");
        m_perivo.rqStat = ErrRq;
    }
}

// Sends one line and returns true only if the server accepted it. The reply is left in strReply,
// and a body in strMessage for TOP and RETR or in m_lastMulti for the rest. The next command
// clears both bodies, so a caller copies what it needs to keep.
bool Pop3Session::command(const QByteArray &line, WinsockStates step, Reply kind)
{
    if (m_wait.busy())
        return false;  // another command of this session waits: it keeps the socket and the state
    if (m_closed || m_sock.State() != Winsock::sckConnected) {
        m_perivo.rqStat = ErrRq;  // a closed socket cannot answer
        return false;
    }
    // Keeps its value after a failure; Start() reads it to tell which login step was refused.
    m_perivo.m_State = step;
    m_kind = kind;
    m_inBody = false;
    m_buffer.clear();
    strMessage.clear();
    m_lastMulti.clear();
    // Set before sending, because Winsock_DataArrival() drops whatever arrives while nothing is
    // awaited.
    m_perivo.rqStat = Wait;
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
    m_lastActivity = nowMs();
    // Read even when no reply is awaited, so that stale bytes leave the socket and are not taken
    // for the answer to the next command.
    const QByteArray data = m_sock.GetData();
    if (m_perivo.rqStat != Wait)
        return;  // nothing is awaited: a late or unasked reply is dropped
    m_buffer += data;
    if (m_perivo.m_State == POP3_TOP || m_perivo.m_State == POP3_RETR) {
        ReceivedSize += data.size();
        // The second number can be 0: Start() fetches the headers before anything is marked.
        if (m_progress)
            m_progress(ReceivedSize, MarkedSize);
    }
    // Data arrives cut at arbitrary places. If "+OK 3 1" comes first, it waits in m_buffer until
    // "20" and the line end follow, and only then is the line judged. The loop stops as soon as a
    // line settles the reply.
    while (m_perivo.rqStat == Wait) {
        const qsizetype nl = m_buffer.indexOf('\n');
        if (nl < 0)
            return;
        QByteArray line = m_buffer.left(nl);
        m_buffer.remove(0, nl + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        judgeLine(line);
    }
}

// Takes one line without its line end. Before the body it looks for a status line; within the body
// it collects text up to the line with a single dot.
void Pop3Session::judgeLine(const QByteArray &line)
{
    if (m_inBody) {
        if (line == ".") {
            m_perivo.rqStat = OK;
            return;
        }
        // POP3 doubles a dot at the start of a body line, so "..end" becomes ".end" again. The
        // test for the closing dot has to come first.
        const QByteArray text = line.startsWith('.') ? line.mid(1) : line;
        if (m_perivo.m_State == POP3_TOP || m_perivo.m_State == POP3_RETR)
            strMessage += text + "\r\n";
        else
            m_lastMulti += text + "\n";
        return;
    }
    strReply = MailCodePage::fromAnsi(line);
    if (isErr(line)) {
        m_perivo.rqStat = ErrRq;
        return;
    }
    if (!isOk(line))
        return;  // not a status line: keep waiting for one
    // For "+OK 3 120" the count is 3, and MsgSizes gets three zeros for LIST to fill in later. A
    // count that cannot be read leaves the previous values alone.
    if (m_perivo.m_State == POP3_STAT) {
        const QList<QByteArray> words = line.simplified().split(' ');
        bool ok = false;
        const qint32 count = words.size() > 1 ? words[1].toInt(&ok) : 0;
        if (ok && count >= 0) {
            ServerMsgCount = count;
            MsgSizes = QList<qint32>(count, 0);
        }
        m_perivo.rqStat = OK;
        return;
    }
    // For a multi-line reply the status line only opens the body; the closing dot is what sets OK.
    if (m_kind == Reply::Multi) {
        m_inBody = true;
        return;
    }
    m_perivo.rqStat = OK;
}

bool Pop3Session::login()
{
    // Capabilities: STLS upgrades the connection before any name or password goes out.
    const bool encrypted = m_sock.isEncrypted();
    bool offersStls = false;
    // A refused CAPA is no failure: the server just counts as not offering STLS. Some close the
    // connection instead, hence the check of the socket state after this block.
    if (!encrypted && command("CAPA", MAIL_CONNECT, Reply::Multi)) {
        for (const QByteArray &l : m_lastMulti.split('\n'))
            if (l.trimmed().toUpper() == "STLS")
                offersStls = true;
    }
    if (m_sock.State() != Winsock::sckConnected)
        return false;
    if (offersStls) {
        if (!command("STLS", MAIL_CONNECT, Reply::Single))
            return false;
        // Both are set before StartTls(), since the Encrypted handler ignores the event unless a
        // wait and m_tlsWait are on.
        m_perivo.rqStat = Wait;
        m_tlsWait = true;
        m_sock.StartTls();
        WaitRq();
        m_tlsWait = false;
        if (m_perivo.rqStat != OK)
            return false;
    } else if (!encrypted && !m_allowPlain) {
        // Stops before USER is sent. m_State is still MAIL_CONNECT, so Start() reports a failed
        // connection and shows this text in its box.
        strReply = QStringLiteral("Сервер не предлагает шифрование");
        return false;
    }
    status(QStringLiteral("Отправка имени пользователя..."));
    if (!command("USER " + MailCodePage::toAnsi(User), MAIL_USER, Reply::Single)) {
        status(QStringLiteral("Имя пользователя не принято"), true);
        return false;
    }
    status(QStringLiteral("Отправка пароля..."));
    if (!command("PASS " + MailCodePage::toAnsi(Password), MAIL_PASS, Reply::Single)) {
        status(QStringLiteral("Ошибка при передаче пароля"), true);
        return false;
    }
    return true;
}

bool Pop3Session::Start()
{
    if (m_wait.busy())
        return false;
    MarkedSize = 0;
    m_closed = false;
    m_finished = false;
    items.clear();
    ServerMsgCount = 0;
    MsgSizes.clear();
    status(QStringLiteral("Получение списка сообщений..."));
    // Closed before rqStat becomes Wait and strReply is cleared. A Closed event from the old
    // connection would otherwise fail the new wait or leave its text behind.
    m_sock.Close();
    // Port 995 speaks TLS from the first byte. On other ports the connection starts plain and
    // login() may upgrade it.
    m_sock.setTlsMode(POPport == 995 ? Winsock::TlsMode::Implicit : Winsock::TlsMode::None);
    m_perivo.m_State = MAIL_CONNECT;
    m_perivo.rqStat = Wait;
    m_kind = Reply::Single;
    m_inBody = false;
    m_buffer.clear();
    strReply.clear();
    status(QStringLiteral("Подключение к ") + POPserver + QStringLiteral("..."));
    m_sock.Connect(POPserver, POPport);
    WaitRq();  // the server's greeting
    auto fail = [this](const QString &text) {
        status(text, true);
        if (!Vb::Trim(strReply).isEmpty())
            Boxes::MsgBox(strReply, Boxes::vbCritical);
        m_sock.Close();
        return false;
    };
    if (m_perivo.rqStat != OK)
        return fail(QStringLiteral("Не удалось подключиться к серверу"));
    if (!login()) {
        const QString text = m_perivo.m_State == MAIL_PASS ? QStringLiteral("Ошибка при передаче пароля")
                             : m_perivo.m_State == MAIL_USER ? QStringLiteral("Имя пользователя не принято")
                                                             : QStringLiteral("Не удалось подключиться к серверу");
        return fail(text);
    }
    status(QStringLiteral("Запрос количества сообщений..."));
    command("STAT", POP3_STAT, Reply::Single);  // refused: the count held so far stays
    if (ServerMsgCount < 1)
        status(QStringLiteral("Нет сообщений на сервере"));
    else
        status(QStringLiteral("Получение списка сообщений. Всего на сервере: ") + QString::number(ServerMsgCount)
               + QStringLiteral("..."));
    // The newest page comes first: with 95 letters and 20 a page it starts at 76 and ends at 95.
    // With only 5 letters it starts at 1.
    FirstMsg = qMax(1, ServerMsgCount - MsgListCount + 1);
    ReceiveList();
    return true;
}

bool Pop3Session::ReceiveList()
{
    if (m_wait.busy())
        return false;
    items.clear();
    // The last page may be short. An empty mailbox gives 0, so the loop below does not run.
    const qint32 last = qMin(FirstMsg + MsgListCount - 1, ServerMsgCount);
    const QString total = QStringLiteral(" [Всего: ") + QString::number(ServerMsgCount) + QStringLiteral("]");
    const QString range = QString::number(FirstMsg) + QStringLiteral(" до ") + QString::number(last);
    if (last > 0)
        status(QStringLiteral("Получение списка сообщений c ") + range + QStringLiteral(".") + total);
    for (qint32 n = FirstMsg; n <= last; ++n) {
        // TOP with 0 lines brings the headers without the text. A failure closes the connection,
        // as the rest of the page cannot be relied on.
        if (!command("TOP " + QByteArray::number(n) + " 0", POP3_TOP, Reply::Multi)) {
            status(QStringLiteral("Не удалось получить сообщение №") + QString::number(n), true);
            m_sock.Close();
            return false;
        }
        mailHeader h;
        m_perivo.GetSubItems(strMessage, h);
        Pop3Item item;
        item.n = n;
        item.subject = h.subject;
        item.from = h.from;
        double vb = 0;
        // A date that is missing or does not parse leaves item.date empty; the letter is listed
        // all the same.
        if (!Vb::Trim(h.strDate).isEmpty() && JetSql::parseDate(Vb::Trim(h.strDate), vb))
            item.date = QLocale::system().toString(DateTime::GMTtoLocalTZ(Vb::FromVbDate(vb)), QLocale::ShortFormat);
        items << item;
        const QString rest = last - n >= 1 ? QStringLiteral(" Осталось принять:") + QString::number(last - n) : QString();
        status(QStringLiteral("Получение списка сообщений. Принято c ") + QString::number(FirstMsg) + QStringLiteral(" по ")
               + QString::number(n) + QStringLiteral(".") + rest + total);
    }
    if (ServerMsgCount > 0) {
        status(QStringLiteral("Получение размера сообщений c ") + range + QStringLiteral(".") + total);
        if (!command("LIST", POP3_LIST, Reply::Multi)) {
            status(QStringLiteral("Не удалось получить размер сообщений"), true);
            m_sock.Close();
            return false;
        }
        fillSizes();
        status(QStringLiteral("Размер сообщений c ") + range + QStringLiteral(" получен.") + total);
        status(QStringLiteral("Получение списка сообщений c ") + range + QStringLiteral(" завершено.") + total);
    }
    return true;
}

// Reads lines such as "3 1200" into MsgSizes[2]. Numbers outside 1 to ServerMsgCount are ignored,
// as the list has no place for them, and the empty piece after the last line end has too few
// words. Letters the server gave no size for show 0.
void Pop3Session::fillSizes()
{
    for (const QByteArray &l : m_lastMulti.split('\n')) {
        const QList<QByteArray> w = l.simplified().split(' ');
        if (w.size() < 2)
            continue;
        bool okN = false, okS = false;
        const qint32 n = w[0].toInt(&okN);
        const qint32 size = w[1].toInt(&okS);
        if (okN && okS && n >= 1 && n <= ServerMsgCount)
            MsgSizes[n - 1] = size;
    }
    for (Pop3Item &item : items)
        item.size = item.n >= 1 && item.n <= MsgSizes.size() ? MsgSizes[item.n - 1] : 0;
}

bool Pop3Session::Execute()
{
    if (m_wait.busy())
        return false;
    if (items.isEmpty())
        return ReceiveList();
    MarkedSize = 0;
    for (const Pop3Item &item : items)
        if (item.receive)
            MarkedSize += item.size;
    ReceivedSize = 0;
    // Goes from the newest letter to the oldest. DELE does not renumber letters within a session,
    // so the remaining numbers stay valid.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        Pop3Item &item = items[i];
        const QByteArray n = QByteArray::number(item.n);
        bool mayDelete = true;
        // A letter stored in an earlier run has its key and is not fetched again, but it can still
        // be deleted below.
        if (item.receive && item.storedKey == 0) {
            status(QStringLiteral("Приём сообщения № ") + QString::number(item.n) + QStringLiteral(" от ") + item.from
                   + QStringLiteral("..."));
            if (!command("RETR " + n, POP3_RETR, Reply::Multi)) {
                m_sock.Close();
                return false;
            }
            // Copied because the next command clears strMessage.
            const QByteArray letter = strMessage;
            {
                const QString mht = WinPath::toNative(MhtPath());
                QDir().mkpath(QFileInfo(mht).absolutePath());
                AtomicFile::SaveFile f(mht);
                if (f.open(QIODevice::WriteOnly)) {
                    f.write(letter + "\r\n");
                    f.commit();
                }
            }
            status(QStringLiteral("Обработка сообщения № ") + QString::number(item.n) + QStringLiteral(" от ") + item.from
                   + QStringLiteral("..."));
            try {
                mailHeader h;
                m_perivo.GetSubItems(letter, h);
                item.storedKey = m_store(h, qint32(letter.size()));
            } catch (const std::exception &e) {
                int number = 0;
                const QString d = errorText(e, number);
                Boxes::MsgBox(QStringLiteral("Ошибка № ") + QString::number(number)
                              + QStringLiteral(" в пп frmHeaderList.cmdOK_click\r\n") + d);
                mayDelete = false;  // not stored: it stays on the server
            }
        }
        // A letter marked only for removal is deleted without being fetched. One that was to be
        // stored and failed is kept.
        if (item.remove && mayDelete) {
            status(QStringLiteral("Удаление сообщения № ") + QString::number(item.n) + QStringLiteral(" от ") + item.from);
            command("DELE " + n, POP3_DELE, Reply::Single);
            // A refused DELE does not stop the run; a lost connection does.
            if (m_sock.State() != Winsock::sckConnected)
                return false;
        }
    }
    status(QStringLiteral("Обработка сообщений с ") + QString::number(FirstMsg) + QStringLiteral(" по ")
           + QString::number(FirstMsg + items.size() - 1) + QStringLiteral(" выполнена!"));
    // Older pages remain, so the session stays open for Page(), with the totals reset.
    if (FirstMsg > 1) {
        MarkedSize = 0;
        ReceivedSize = 0;
        return true;
    }
    // POP3 carries out the deletions only at QUIT; merely closing the socket would leave the
    // letters on the server.
    command("QUIT", MAIL_QUIT, Reply::Single);
    status({});
    m_sock.Close();
    m_finished = true;
    return true;
}

// Returns false if the page does not change or a command is waiting. With 95 letters and 20 a
// page, cmdPrev goes from 76 to 56, 36, 16 and then 1, while cmdNext from 1 reaches 81 and stops
// there.
bool Pop3Session::Page(PageButton button)
{
    qint32 first = FirstMsg;
    switch (button) {
    case cmdFirst: first = 1; break;
    case cmdPrev: if (FirstMsg > 1) first = qMax(1, FirstMsg - MsgListCount); break;
    case cmdNext: if (FirstMsg + MsgListCount <= ServerMsgCount) first = FirstMsg + MsgListCount; break;
    case cmdLast: first = qMax(1, ServerMsgCount - MsgListCount + 1); break;
    }
    // Tested before FirstMsg changes, so that it still matches the letters in items when the move
    // is refused.
    if (first == FirstMsg || m_wait.busy())
        return false;
    FirstMsg = first;
    return ReceiveList();
}

// Only sets the marks; the letters are deleted by the next Execute().
void Pop3Session::MarkUnknownForDeletion()
{
    for (Pop3Item &item : items)
        if (item.unknownSender) {
            item.receive = false;
            item.remove = true;
        }
}

void Pop3Session::Cancel()
{
    if (m_wait.busy()) {
        // command() would refuse a QUIT here, as the wait holds the session. Closing makes that
        // wait end with an error.
        Close();  // pressed during a wait: end it, send nothing more
        m_finished = true;
        return;
    }
    if (m_sock.State() == Winsock::sckConnected && !m_closed) {
        status(QStringLiteral("Завершение работы с сервером..."));
        command("QUIT", MAIL_QUIT, Reply::Single);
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

// Ends any wait and keeps further commands from starting until Start() clears m_closed. strReply
// is emptied last, since closing the socket can make the Closed handler fill it.
void Pop3Session::Close()
{
    m_closed = true;
    m_perivo.rqStat = ErrRq;
    m_sock.Close();
    m_perivo.rqStat = ErrRq;
    strReply.clear();
}
