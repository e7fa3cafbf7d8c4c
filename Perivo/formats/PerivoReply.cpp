#include "Perivo/formats/PerivoReply.h"

#include "Perivo/formats/DateTime.h"
#include "Perivo/formats/PerivoHtml.h"
#include "Platform/Core/Vb.h"

#include <QTimeZone>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QString PerivoReply::GetReplySubject(const QString &S)
{
    const qsizetype p = S.indexOf(QStringLiteral("Re["), 0, Qt::CaseInsensitive);
    if (p >= 0) {
        const qsizetype q = S.indexOf(u']', p + 3);
        if (q < 0)
            return QStringLiteral("Re: ") + Vb::Trim(S);
        const QString inner = S.mid(p + 3, q - p - 3);
        // The leading number of the counter, rounded half to even (error 6 beyond 32 bits).
        qsizetype i = 0;
        while (i < inner.size() && inner[i] == u' ')
            ++i;
        qsizetype j = i;
        while (j < inner.size() && (inner[j].isDigit() || inner[j] == u'.') && inner[j].unicode() < 128)
            ++j;
        const double number = j > i ? inner.mid(i, j - i).toDouble() : 0.0;
        const qint32 counter = Vb::CLng(number);
        QString rest = Vb::Trim(S.mid(q + 1));
        if (rest.startsWith(u':'))
            rest = Vb::Trim(rest.mid(1));
        return QStringLiteral("Re[") + QString::number(qint64(counter) + 1) + QStringLiteral("]: ") + rest;
    }
    const qsizetype r = S.indexOf(QStringLiteral("Re:"), 0, Qt::CaseInsensitive);
    if (r >= 0)
        return QStringLiteral("Re[2]: ") + Vb::Trim(S.mid(r + 3));
    return QStringLiteral("Re: ") + Vb::Trim(S);
}

QString PerivoReply::GetReplyRecipient(const QString &from)
{
    if (from.isEmpty())
        return {};
    const QString name = Vb::Trim(PerivoHtml::GetName(from));
    const QString address = PerivoHtml::GetEmail(from);
    if (!name.isEmpty())
        return u'"' + name + QStringLiteral("\"<") + address + u'>';
    return address;
}

qint32 PerivoReply::GetWordStartPosition(qint32 start, const QString &str)
{
    const QString t = Vb::Trim(str);
    const qsizetype blank = t.indexOf(u' ', qMax(0, start - 1));
    if (blank < 0)
        return 0;
    qsizetype k = blank;
    while (k < t.size() && t[k] == u' ')
        ++k;
    return k < t.size() ? qint32(k + 1) : 0;
}

QString PerivoReply::GetInitials(const QString &strEmail)
{
    QString t = strEmail;
    t.replace(u'"', u' ');
    t = Vb::Trim(t);
    const QString fallback = Vb::Trim(t.left(3));
    if (t.isEmpty())
        return fallback;
    QString initials = t.left(1);
    qint32 pos = 1;
    while (true) {
        const qint32 w = GetWordStartPosition(pos, t);
        if (w == 0)
            break;
        const QChar c = t[w - 1];
        if (c == u'<')
            break;
        initials += u' ';
        initials += c;
        if (initials.size() >= 5)
            break;
        pos = w + 1;
    }
    return initials.size() >= 2 ? initials : fallback;
}

QString PerivoReply::InsertQuoting(const QString &Initials, const QString &strMsg)
{
    const QString prefix = Initials + u'>';
    QString body = strMsg;
    body.replace(kCrLf, kCrLf + prefix);
    return prefix + body;
}

QString PerivoReply::InsBlkQuote()
{
    return QStringLiteral("<BLOCKQUOTE Style = \"BORDER-left: #000000 2px solid; MARGIN-LEFT: 5px; "
                          "MARGIN-RIGHT: 0px; PADDING-LEFT: 5px; PADDING-RIGHT: 0px\">");
}

QString PerivoReply::BuildReplyText(const QString &from, const std::optional<QDateTime> &dateWrote,
                                    const QString &letterText)
{
    const QString name = from.isEmpty() ? QString() : PerivoHtml::GetName(from);
    QString greeting = QStringLiteral("Здравствуйте");
    if (!name.isEmpty())
        greeting += QStringLiteral(", ") + name;
    greeting += u'!' + kCrLf;
    const QDateTime gmt = dateWrote && dateWrote->isValid()
                              ? *dateWrote
                              : QDateTime(QDate(1980, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime local = DateTime::GMTtoLocalTZ(gmt);
    const QString dateLine = QStringLiteral("Вы написали ") + Vb::FormatDate(local, QStringLiteral("General Date"))
                             + u' ' + DateTime::GetTimeDiffStrSerial(gmt) + QStringLiteral(" :") + kCrLf + kCrLf;
    return greeting + dateLine + InsertQuoting(GetInitials(from), letterText) + kCrLf + kCrLf;
}
