/*
 * Tries the sorting rules on letters that lack a project or a pack, shows the hits in the letter
 * list and in an HTML report, and links the letters to their targets once the run is accepted.
 * SortMessages walks the letters from the last record backwards and, for each, the rules from the
 * last backwards; matches decides on one pair, and the first hit becomes a SortMark, a changed
 * list item and a report row. The run itself writes nothing to the mail database: AcceptMarks does
 * that later from the returned marks. Both recordsets are moved by the run, and the letters are
 * requeried at its end.
 */
#include "Email/core/SortRun.h"

#include "Perivo/Perivo.h"
#include "Perivo/formats/DateTime.h"
#include "Perivo/formats/MailCodePage.h"
#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Jet/JetSql.h"
#include "Quenta/cQuenta.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <optional>

namespace {

// Takes its argument by value, so the replacements edit a private copy. Neither entity contains an
// angle bracket, so the second replacement cannot damage the first: "a<b>" becomes "a&#60;b&#62;".
QString esc(QString s)
{
    return s.replace(u'<', QStringLiteral("&#60;")).replace(u'>', QStringLiteral("&#62;"));
}

// Brings a column value to a date whether it arrives as a date-time, a serial number or text. Null
// and unreadable text give nullopt, which matches treats as no limit.
std::optional<QDateTime> dateOf(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    // Qt counts a string as convertible to double, so strings are kept out here and go to the date
    // parser below.
    if (v.canConvert<double>() && v.typeId() != QMetaType::QString)
        return Vb::FromVbDate(v.toDouble());
    double vb = 0;
    if (JetSql::parseDate(v.toString(), vb))
        return Vb::FromVbDate(vb);
    return std::nullopt;
}

// The report file, replaced only when the run closes it.
class Report {
public:
    bool isOpen() const { return m_file.has_value(); }
    void open(const QString &path, const QString &head)
    {
        // The folder has to exist before the file in it can be opened.
        QDir().mkpath(QFileInfo(path).absolutePath());
        m_file.emplace(path);
        if (!m_file->open(QIODevice::WriteOnly))
            Vb::raise(75, m_file->errorString());
        line(head);
    }
    void line(const QString &text) { m_file->write(MailCodePage::toAnsi(text) + "\r\n"); }
    // Does nothing when no report was opened, so both the normal end and the error path of
    // SortMessages may call it.
    void close()
    {
        if (!m_file)
            return;
        line(QStringLiteral("</table></body></html>"));
        const bool written = m_file->commit();
        // Composed before the reset, because both the file name and the error text come from the
        // object that the reset destroys.
        const QString why = QDir::toNativeSeparators(m_file->fileName()) + QStringLiteral(": ") + m_file->errorString();
        m_file.reset();
        // Raised only after the reset: the handler in SortMessages calls close again and must find
        // nothing left to close.
        if (!written)
            Vb::raise(75, QStringLiteral("Не удалось записать отчёт ") + why);
    }

private:
    std::optional<AtomicFile::SaveFile> m_file;
};

}  // namespace

// Both halves of the UNION must yield the same columns in the same order, so the folder half
// supplies an empty Name and the pack half an empty Folder and a False InsArcPrj. The ORDER BY
// covers the whole union; since SortMessages reads from the end, the matching rule with the
// highest N wins.
QString SortRun::GetRulesQuery()
{
    const QString common = QStringLiteral(
        "Rules.[N], Rules.Subject, Rules.Sender1, Rules.Name1, Rules.Org1, Rules.Sender2, Rules.Name2, "
        "Rules.Org2, Rules.Flags, Rules.Action, Rules.[Pack_N], ");
    const QString dates = QStringLiteral(", Rules.DateFrom1, Rules.DateTo1, Rules.DateFrom2, Rules.DateTo2");
    return QStringLiteral("SELECT ") + common
           + QStringLiteral("Rules.Folder, Rules.InsArcPrj, Rules.Enable, \"\" AS Name") + dates
           + QStringLiteral(" FROM Rules WHERE Rules.Action=2 UNION SELECT ") + common
           + QStringLiteral("\"\" AS Folder, False AS InsArcPrj, Rules.Enable, Packs.Name") + dates
           + QStringLiteral(" FROM Rules INNER JOIN Packs ON Rules.[Pack_N]=Packs.[N] "
                            "WHERE Rules.Action=1 AND Packs.Deleted=False ORDER BY [N]");
}

QString SortRun::ReportPath()
{
    cQuenta q;
    return q.PathAndSlash(q.GetIniPath()) + QStringLiteral("SortReport.htm");
}

QString SortRun::WriteSortReportHeader() const
{
    // The system's short date and long time (hours, minutes and seconds, no zone name).
    const QDateTime now = QDateTime::currentDateTime();
    // Leaves the body and the table open for the rows; Report::close writes the closing tags. The
    // headings must keep the order of the cells in SortReportRow.
    return m_perivo.DocBlancHeader() + QStringLiteral("<BODY><P align=center><FONT size=5>")
           + QStringLiteral("Результаты сортировки от ") + Vb::FormatDate(now, QStringLiteral("Short Date"))
           + u' ' + Vb::FormatDate(now, QStringLiteral("Long Time")) + u' '
           + DateTime::GetTimeDiffStrSerial(DateTime::NowGMT())
           + QStringLiteral("</FONT></P><table border=1><tr bgcolor=\"#bdc28f\"><td>№</td><TD>Тема</TD>"
                            "<TD>Проект</TD><TD>Пачка</TD><TD>От</TD><TD>Кому</TD><TD>Отправлено</TD>"
                            "<TD>Размер</TD></TR>");
}

QString SortRun::SortReportRow(const SortListItem &item, int row)
{
    // The cells follow the report's headings, not the sub-item numbers: after the subject come 1,
    // 8, 2, 6, 4 and 5. A missing sub-item gives an empty cell.
    auto cell = [](const QString &t) { return QStringLiteral("<TD>") + t + QStringLiteral("</TD>"); };
    return QStringLiteral("<tr><td>") + QString::number(row) + QStringLiteral("</td>") + cell(esc(item.text))
           + cell(esc(item.sub.value(1))) + cell(esc(item.sub.value(8))) + cell(esc(item.sub.value(2)))
           + cell(esc(item.sub.value(6))) + cell(esc(item.sub.value(4))) + cell(item.sub.value(5))
           + QStringLiteral("</TR>");
}

// All criteria whose bits are set must hold; the first that fails ends the test. Flags 6, for
// example, is 2 + 4 and asks for both the subject and Sender1. A rule for which no criterion was
// tested matches nothing.
bool SortRun::matches(Dao::Recordset &l, Dao::Recordset &r) const
{
    const Perivo &p = m_perivo;
    auto text = [&p](Dao::Recordset &rs, const char *f) { return p.NullConvStr(rs.value(QLatin1String(f))); };
    const QVariant fv = r.value(QStringLiteral("Flags"));
    bool okFlags = false;
    const qint64 flags = fv.isNull() ? 0 : fv.toLongLong(&okFlags);
    // Null or non-numeric Flags count as 0, so such a rule never matches.
    const qint64 bits = okFlags ? flags : 0;
    bool tested = false;
    if (bits & 2) {
        tested = true;
        const QString subject = text(l, "Subject");
        // The rule's text may stand anywhere in the subject, while the addresses and names below
        // must agree as a whole. A letter without a subject fails even if the rule's text is
        // empty.
        if (subject.isEmpty() || !subject.contains(text(r, "Subject"), Qt::CaseInsensitive))
            return false;
    }
    auto same = [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    if (bits & 4) {
        tested = true;
        if (!same(p.GetEmail(text(l, "To")), p.GetEmail(text(r, "Sender1"))))
            return false;
    }
    if (bits & 8) {
        tested = true;
        if (!same(p.GetEmail(text(l, "From")), p.GetEmail(text(r, "Sender2"))))
            return false;
    }
    if (bits & 16) {
        tested = true;
        if (!same(p.GetName(text(l, "To")), text(r, "Name1")))
            return false;
    }
    if (bits & 64) {
        tested = true;
        if (!same(p.GetName(text(l, "From")), text(r, "Name2")))
            return false;
    }
    const bool inbox = same(text(l, "MailFolder"), QStringLiteral("Inbox"));
    // Letters in Inbox are held to the second pair of dates, all others to the first. A rule with
    // Flags 1024 alone therefore tests DateFrom2 in Inbox and can match nothing in other folders.
    const qint64 fromBit = inbox ? 1024 : 256, toBit = inbox ? 2048 : 512;
    const auto wrote = dateOf(l.value(QStringLiteral("DateWrote")));
    if (bits & fromBit) {
        tested = true;
        const auto d = dateOf(r.value(inbox ? QStringLiteral("DateFrom2") : QStringLiteral("DateFrom1")));
        // The limits are inclusive, and a date missing on either side lets the criterion pass
        // while still counting as tested.
        if (d && wrote && *wrote < *d)
            return false;
    }
    if (bits & toBit) {
        tested = true;
        const auto d = dateOf(r.value(inbox ? QStringLiteral("DateTo2") : QStringLiteral("DateTo1")));
        if (d && wrote && *wrote > *d)
            return false;
    }
    return tested;
}

QList<SortMark> SortRun::SortMessages(Dao::Recordset &letters, Dao::Recordset &rules, QList<SortListItem> &list)
{
    QList<SortMark> marks;
    Report report;
    try {
        if (rules.eof() && rules.bof())
            return marks;
        // A DAO recordset knows its full count only after its last record has been reached.
        rules.MoveLast();
        if (rules.RecordCount() == 0 || (letters.eof() && letters.bof()))
            return marks;
        letters.MoveLast();
        const qint64 count = letters.RecordCount();
        int rowCount = 0;
        for (int i = 1; i <= count; ++i) {
            try {
                const QString project = m_perivo.NullConvStr(letters.value(QStringLiteral("Project")));
                const qint32 pack = m_perivo.NullConvLng(letters.value(QStringLiteral("Pack_N")));
                // Only a letter that already has both a project and a pack is passed over.
                if (project.isEmpty() || pack == 0) {
                    rules.MoveLast();
                    while (!rules.bof()) {
                        if (m_perivo.NullConvBool(rules.value(QStringLiteral("Enable"))) && matches(letters, rules))
                            break;
                        rules.MovePrevious();
                    }
                    // Standing before the first rule means that none matched. The size check
                    // guards the list access below when there are more letters than items.
                    if (!rules.bof() && i <= list.size()) {
                        SortMark m;
                        m.position = i;
                        // The key column is optional; without it the mark keeps key 0, and
                        // AcceptMarks skips it.
                        if (letters.fieldIndex(QStringLiteral("key")) >= 0)
                            m.letterKey = m_perivo.NullConvLng(letters.value(QStringLiteral("key")));
                        m.ruleN = m_perivo.NullConvLng(rules.value(QStringLiteral("N")));
                        m.action = m_perivo.NullConvLng(rules.value(QStringLiteral("Action")));
                        m.folder = m_perivo.NullConvStr(rules.value(QStringLiteral("Folder")));
                        m.insArcPrj = m_perivo.NullConvBool(rules.value(QStringLiteral("InsArcPrj")));
                        m.packN = m_perivo.NullConvLng(rules.value(QStringLiteral("Pack_N")));
                        m.packName = m_perivo.NullConvStr(rules.value(QStringLiteral("Name")));
                        // Opened at the first match only, so a run without matches leaves the
                        // previous report as it was.
                        if (!report.isOpen()) {
                            report.open(WinPath::toNative(ReportPath()), WriteSortReportHeader());
                            rowCount = 0;
                        }
                        SortListItem &item = list[i - 1];
                        item.sub[1] = m.folder;
                        item.sub[8] = m.packName;
                        item.bold = true;
                        item.tag = m.ruleN;
                        marks << m;
                        // Written after the item was changed, so the row shows the new project and
                        // pack. Rows number the matches, not the list positions.
                        report.line(SortReportRow(item, ++rowCount));
                    }
                }
            } catch (const Vb::VbError &e) {
                // 3021 is DAO's "No current record": that letter is skipped and the run goes on,
                // while other errors end it.
                if (e.number() != 3021)
                    throw;
            }
            // Outside the inner try, so a skipped letter also moves the recordset and i stays in
            // step with the record.
            if (i < count)
                letters.MovePrevious();
        }
        letters.Requery();
        if (!(letters.eof() && letters.bof()))
            letters.MoveLast();
        report.close();
    } catch (const Vb::VbError &e) {
        report.close();
        m_perivo.msgError(e, QStringLiteral("SortMessages"));
    }
    // After an error these are the marks made before it.
    return marks;
}

void SortRun::AcceptMarks(Dao::Database &db, const QList<SortMark> &marks)
{
    for (const SortMark &m : marks) {
        if (m.letterKey == 0)
            continue;
        // A mark with no usable target, pack number 0 or a blank folder, adds no row.
        if (m.action == intoPack && m.packN > 0)
            db.Execute(QStringLiteral("INSERT INTO PackItems ([Msg_N], [Pack_N]) VALUES (")
                       + QString::number(m.letterKey) + u',' + QString::number(m.packN) + u')');
        else if (m.action == intoFolder && !Vb::Trim(m.folder).isEmpty())
            db.Execute(QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (")
                       + QString::number(m.letterKey) + QStringLiteral(", 0, ") + JetSql::quote(m.folder)
                       + QStringLiteral(", ") + JetSql::quoteBool(m.insArcPrj) + u')');
    }
}
