/*
 * Does the mail client's work that needs no window, from reading the command line to filing sorted
 * letters and marking one read. The longest path is readLetterRows: it walks a recordset
 * backwards, has ListDates, RepeatedText and sizeText make the texts, then asks
 * lettersWithAttachments about the keys it gathered. Database errors travel as Vb::VbError;
 * readLetterRows catches them and returns the rows it has, while the other functions let them
 * pass. ReadMarker keeps the letter on view and its start time between calls, and its caller
 * supplies the clock.
 */
#include "Email/EmailLogic.h"

#include "Perivo/Perivo.h"
#include "Email/core/SortRun.h"
#include "Platform/Jet/JetSql.h"
#include "Perivo/formats/DateTime.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Internet/WinInet.h"
#include "Quenta/cQuenta.h"

#include <QHash>
#include <QLocale>

#include <sqlite3.h>

#include <algorithm>

#include <cmath>
#include <cstring>
#include <limits>

namespace EmailLogic {

namespace {

const QString kMailto = QStringLiteral("mailto:");
const QString kSubject = QStringLiteral("?subject=");


} // namespace

CommandLine parseCommandLine(const QString &line)
{
    CommandLine out;
    const QString trimmed = Vb::Trim(line);
    if (trimmed.isEmpty())
        return out;
    out.composer = true;
    const qsizetype at = trimmed.indexOf(kSubject, 0, Qt::CaseInsensitive);
    if (at >= 0)
        out.subject = trimmed.mid(at + kSubject.size());
    if (trimmed.startsWith(kMailto, Qt::CaseInsensitive)) {
        const QString head = Vb::Trim(at >= 0 ? trimmed.left(at) : trimmed);
        out.address = head.mid(kMailto.size());
    }
    return out;
}

QString joinArguments(const QStringList &arguments)
{
    return arguments.join(u' ');
}

const QList<MailFolderNode> &folderNodes()
{
    static const QList<MailFolderNode> nodes = {
        {QStringLiteral("Входящие"), QStringLiteral("Inbox"), QStringLiteral("Inbox")},
        {QStringLiteral("Исходящие"), QStringLiteral("Outbox"), QStringLiteral("Outbox")},
        {QStringLiteral("Отправленные"), QStringLiteral("Sent"), QStringLiteral("Sent")},
        {QStringLiteral("Удалённые"), QStringLiteral("RecycleBin"), QStringLiteral("Recycle")},
        {QStringLiteral("Черновики"), QStringLiteral("Черновики"), QStringLiteral("Rough copies")},
        {QStringLiteral("Пачки"), QStringLiteral("Пачки"), QString()},
    };
    return nodes;
}

// A mode other than 0 or 1 gives an empty suffix, so countText then ends with the number.
QString GetFiltrText(int prjfiltr)
{
    switch (prjfiltr) {
    case 0:
        return QStringLiteral(" (Все сообщения)");
    case 1:
        return QStringLiteral(" (Неотсортированные)");
    default:
        return {};
    }
}

QString countText(int count, int prjfiltr)
{
    return QStringLiteral("Всего сообщений: ") + QString::number(count) + GetFiltrText(prjfiltr);
}

QString CurrentProjectRelPath(QString &CurPrjPath)
{
    cQuenta &q = cQuenta::instance();
    if (CurPrjPath.isEmpty())
        CurPrjPath = q.GetProjectsRoot();
    QString root = q.GetProjectsRoot();
    const QString parent = q.Dir_parent(root);
    return q.Rel_Path(CurPrjPath, parent);
}

// The reverse of CurrentProjectRelPath: both measure from the parent of the projects root, so a
// change of base in one must be made in the other.
QString projectPathOfKey(const QString &key)
{
    cQuenta &q = cQuenta::instance();
    QString root = q.GetProjectsRoot();
    return q.PathAndSlash(q.Dir_parent(root)) + key;
}

namespace {

// The stored GMT dates of a list, in local time in the general date form; "" for Null. A day
// number is taken as a moment in milliseconds, shifted by the system's bias for it, and split
// into the local day and time again (no date value on the way). Rows in date order lie on few
// days: the text of the day is made once for them all.
class ListDates {
public:
    QString text(const Dao::Field &f)
    {
        if (f.isNull())
            return {};
        constexpr qint64 kMsPerDay = 86400000;
        const double value = f.toDouble();
        const double whole = std::trunc(value);
        // The fraction counts forward from the start of the day even when the day number is
        // negative: -1.25 is day -1 at 6:00, not a quarter day before it.
        qint64 ms = std::llround(std::fabs(value - whole) * double(kMsPerDay));
        qint64 days = qint64(whole);
        // Rounding to milliseconds can fill the whole day: 45000.999999999 rounds to 86400000 ms
        // and becomes day 45001 at 0 ms. Without the carry the time of day would be out of range.
        if (ms >= kMsPerDay) {
            ms -= kMsPerDay;
            days += value < 0 ? -1 : 1;
        }
        constexpr qint64 kEpochDay = 25569;         // 1 January 1970 as a stored day number
        const qint64 gmt = (days - kEpochDay) * kMsPerDay + ms;
        // The bias is in minutes, GMT minus local time: two hours east of Greenwich it is -120,
        // which adds 7200000 ms.
        const qint64 local = gmt - qint64(DateTime::GetBiasByGMTDate(gmt)) * 60000;
        // Division in C++ rounds toward zero, so moments before 1970 are rounded down by hand. A
        // local value of -1 gives day -1 and time 86399999, keeping the time between 0 and one
        // day.
        const qint64 day = local >= 0 ? local / kMsPerDay : -((-local + kMsPerDay - 1) / kMsPerDay);
        const int time = int(local - day * kMsPerDay);
        if (day != m_day)
            startDay(day);
        if (!m_plain)
            return Vb::FormatDate(QDate::fromJulianDay(kEpochJulian + day), QTime::fromMSecsSinceStartOfDay(time),
                                  QStringLiteral("General Date"));
        // Midnight is written as the date alone, as the general date form does.
        if (time == 0)
            return QString(reinterpret_cast<const QChar *>(m_text), m_dayLength);
        // "dd.mm.yyyy h:nn:ss"
        char16_t *out = m_text + m_dayLength;
        *out++ = u' ';
        // The hour has no leading zero while minutes and seconds have two digits, as in "9:05:07".
        // Milliseconds are cut off, not rounded.
        const int hour = time / 3600000, minute = time / 60000 % 60, second = time / 1000 % 60;
        if (hour >= 10)
            *out++ = char16_t(u'0' + hour / 10);
        *out++ = char16_t(u'0' + hour % 10);
        *out++ = u':';
        put2(out, minute);
        *out++ = u':';
        put2(out, second);
        return QString(reinterpret_cast<const QChar *>(m_text), out - m_text);
    }

private:
    static constexpr qint64 kEpochJulian = 2440588;  // 1 January 1970 as a Julian day
    static void put2(char16_t *&out, int v)
    {
        *out++ = char16_t(u'0' + v / 10);
        *out++ = char16_t(u'0' + v % 10);
    }
    // "dd.mm.yyyy" of a local day (days since 1 January 1970); days the general form writes
    // otherwise (the day of the time-only values, years outside 1 to 9999) go to FormatDate.
    void startDay(qint64 day)
    {
        m_day = day;
        const QDate d = QDate::fromJulianDay(kEpochJulian + day);
        int year = 0, month = 0, dayOfMonth = 0;
        d.getDate(&year, &month, &dayOfMonth);
        m_plain = d.isValid() && year >= 1 && year <= 9999 && d != QDate(1899, 12, 30);
        if (!m_plain)
            return;
        char16_t *out = m_text;
        put2(out, dayOfMonth);
        *out++ = u'.';
        put2(out, month);
        *out++ = u'.';
        // The digits come out last one first and are then written in reverse. The year is not
        // padded, so 987 stays three digits.
        char16_t digits[4];
        int n = 0;
        for (int y = year; y > 0; y /= 10)
            digits[n++] = char16_t(u'0' + y % 10);
        while (n > 0)
            *out++ = digits[--n];
        m_dayLength = int(out - m_text);
    }

    // No real day equals this start value, so the first date read makes its day text.
    qint64 m_day = std::numeric_limits<qint64>::min();
    bool m_plain = false;
    // Holds the day text at the front, kept from row to row, with the time written over the rest.
    // The longest text, "dd.mm.yyyy hh:nn:ss", takes 19 of the 24 places.
    char16_t m_text[24] = {};
    int m_dayLength = 0;
};

// The texts of one column read row after row: a text equal to the one before shares its
// string, so a run of letters of one folder or one sender holds one string, not one a row.
class RepeatedText {
public:
    QString of(const Dao::Field &f)
    {
        QByteArrayView bytes;
        // A field that offers no stored bytes goes through the ordinary text reading, and the
        // remembered text is dropped so that the next row is not compared with it.
        if (!f.storedText(bytes)) {
            m_known = false;
            return f.textOrEmpty();
        }
        if (!m_known || bytes.size() != m_bytes.size()
            || std::memcmp(bytes.data(), m_bytes.data(), size_t(bytes.size())) != 0) {
            m_bytes = bytes;  // the recordset's own bytes, kept while it keeps its rows
            m_text = QString::fromUtf8(bytes);
            m_known = true;
        }
        return m_text;
    }

private:
    QByteArrayView m_bytes;
    QString m_text;
    bool m_known = false;
};

} // namespace

QString sizeText(qint64 size)
{
    // "#,##0": the digits in groups of three parted by blanks, as Format writes them.
    char16_t buffer[32];
    // The digits are produced from the last to the first, so the buffer is filled from its end:
    // 1234567 becomes "1 234 567". The longest value needs 19 digits, 6 blanks and a sign, 26 of
    // the 32 places.
    char16_t *out = std::end(buffer);
    // Negating as unsigned also works for the lowest qint64, whose positive counterpart does not
    // fit the signed type.
    quint64 v = size < 0 ? 0 - quint64(size) : quint64(size);
    // The n == 0 test makes the loop run once for zero, which gives "0" and not an empty text.
    for (int n = 0; n == 0 || v > 0; ++n, v /= 10) {
        if (n > 0 && n % 3 == 0)
            *--out = u' ';
        *--out = char16_t(u'0' + v % 10);
    }
    if (size < 0)
        *--out = u'-';
    return QString(reinterpret_cast<const QChar *>(out), std::end(buffer) - out);
}

namespace {

// Whether a Content-Disposition holds the word "attachment" in any letter case. No other
// letter folds to one of the word's, and no byte of a longer UTF-8 sequence is ASCII, so folding
// ASCII alone finds what a Unicode search finds.
bool namesAttachment(const char *d, qsizetype size)
{
    static constexpr char kWord[] = "attachment";
    constexpr qsizetype n = sizeof kWord - 1;
    // A text shorter than the word never enters the loop and gives false.
    for (qsizetype at = 0; at + n <= size; ++at) {
        qsizetype i = 0;
        while (i < n && (uchar(d[at + i]) | 0x20) == uchar(kWord[i]))
            ++i;
        if (i == n)
            return true;
    }
    return false;
}

// Sets both the number of bound parameters and the keys in one fallback query. It stays below 999,
// the default parameter limit of older SQLite releases.
constexpr qsizetype kKeyBlock = 500;

// The marks read straight from SQLite with one statement of bound keys for every block (a text
// of its own a block would be translated and planned again for each). False when SQLite refuses
// anything; the layer's query then runs and reports why.
bool attachmentsFromSqlite(sqlite3 *h, const QList<qint32> &keys, QSet<qint32> &out)
{
    QByteArray sql = "SELECT \"N\", \"Content-Disposition\" FROM \"Files\" "
                     "WHERE \"Content-Disposition\" IS NOT NULL AND \"N\" IN (?";
    // The text above already holds the first "?", so the loop adds 499 more.
    for (qsizetype i = 1; i < kKeyBlock; ++i)
        sql += ",?";
    sql += ')';
    sqlite3_stmt *st = nullptr;
    // Without a handle the statement stays null, and finalizing a null statement does nothing.
    if (!h || sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    // Starting from SQLITE_DONE lets an empty key list skip the loop and count as success.
    int rc = SQLITE_DONE;
    for (qsizetype at = 0; at < keys.size() && rc == SQLITE_DONE; at += kKeyBlock) {
        // All 500 parameters are bound for each block, because a reset keeps the old values. With
        // 1200 keys the third block binds 200 keys and 300 nulls; left unbound, those 300 would
        // repeat keys of the second block.
        for (qsizetype i = 0; i < kKeyBlock; ++i) {
            if (at + i < keys.size())
                sqlite3_bind_int64(st, int(i) + 1, keys[at + i]);
            else
                sqlite3_bind_null(st, int(i) + 1);  // matches no letter
        }
        // The loop ends on SQLITE_DONE or on an error; an error stays in rc, stops the outer loop
        // and makes the result false.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            // The text is asked for before its size, so that sqlite3_column_bytes counts the UTF-8
            // form just fetched.
            const auto *d = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
            if (d && namesAttachment(d, sqlite3_column_bytes(st, 1)))
                out.insert(qint32(sqlite3_column_int64(st, 0)));
        }
        // SQLite accepts new bindings only after a reset, so this must come before the next block.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

} // namespace

QSet<qint32> lettersWithAttachments(Dao::Database &db, const QList<qint32> &keys)
{
    QSet<qint32> out;
    if (attachmentsFromSqlite(db.handle(), keys, out))
        return out;
    // The direct reading may have failed after some blocks; the fallback starts over from an empty
    // set.
    out.clear();
    const QString head = QStringLiteral(
        "SELECT [N], [Content-Disposition] FROM Files WHERE [Content-Disposition] Is Not Null AND [N] In (");
    QString sql;
    for (qsizetype at = 0; at < keys.size(); at += kKeyBlock) {
        sql = head;
        for (qsizetype i = at; i < std::min(keys.size(), at + kKeyBlock); ++i) {
            if (i > at)
                sql += u',';
            sql += QString::number(keys[i]);
        }
        sql += u')';
        Dao::Recordset rs = db.OpenRecordset(sql, Dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.MoveNext()) {
            const QByteArray d = rs.field(1).textOrEmpty().toUtf8();
            if (namesAttachment(d.constData(), d.size()))
                out.insert(rs.field(0).longOrZero());
        }
        rs.Close();
    }
    return out;
}

// Reads the rows in one pass and sets the attachment marks in a second, each with its own handler.
// The recordset's position changes: after a full reading it stands on its first record.
RowsResult readLetterRows(Perivo &perivo, Dao::Recordset &rs, bool packNames, const QString *packProject,
                          bool showProjectField)
{
    RowsResult out;
    if (rs.AbsolutePosition() < 0)
        return out;
    Dao::Database db;
    try {
        // This connection serves the pack names and the attachment marks; the letters themselves
        // come from rs.
        db = Dao::DBEngine::OpenDatabase(perivo.GetDatabaseName(), false, false, QStringLiteral("Access"));
        // DAO knows the full count only once the last record has been visited. The move also puts
        // the cursor on the first row to be written.
        rs.MoveLast();
        const qint64 count = rs.RecordCount();
        // The columns by number, looked up once for the whole list.
        const auto column = [&rs](const char *name) { return rs.fieldIndex(QLatin1String(name)); };
        // Asking for the missing field by name raises the error here, before any row is made,
        // instead of passing -1 on as a column number.
        const auto must = [&rs](const char *name) {
            const int i = rs.fieldIndex(QLatin1String(name));
            if (i < 0)
                rs.field(QLatin1String(name));  // 3265, as the first row would give
            return i;
        };
        const int key = must("key"), subject = must("Subject"), mailFolder = must("MailFolder"),
                  oldMailFolder = must("OldMailFolder"), from = must("From"), received = must("DateReceived"),
                  wrote = must("DateWrote"), size = must("Size"), to = must("To"), read = must("Read");
        // Either spelling of the column is accepted. With neither, packN stays 0 and no pack name
        // is looked up, even when packNames is set.
        const int packField = column("Pack_N") >= 0 ? column("Pack_N") : column("PackItems.Pack_N");
        const int projectField = column("Project");
        const auto text = [&rs](int col) { return rs.field(col).textOrEmpty(); };
        RepeatedText folders, oldFolders, projects, senders, addressees;
        ListDates receivedDates, wroteDates;
        out.rows.reserve(int(count));
        const DateTime::ZoneHold zone;  // every date of the list in one zone
        QHash<qint32, QString> packName;  // many letters lie in one pack
        for (qint64 i = 0; i < count; ++i) {
            LetterRow r;
            r.key = rs.field(key).longOrZero();
            r.subject = Vb::Trim(text(subject));
            // A letter in the recycle folder takes the icon of the folder it was in before. If the
            // name is empty by either route, "Inbox" is used.
            QString folder = folders.of(rs.field(mailFolder));
            if (folder == u"Recycle")
                folder = oldFolders.of(rs.field(oldMailFolder));
            if (folder.isEmpty())
                folder = QStringLiteral("Inbox");
            r.icon = folder;
            // A given packProject wins over the letter's own field, whatever showProjectField
            // says.
            if (packProject)
                r.project = *packProject;
            else if (showProjectField && projectField >= 0)
                r.project = projects.of(rs.field(projectField));
            r.from = senders.of(rs.field(from));
            r.received = receivedDates.text(rs.field(received));
            r.wrote = wroteDates.text(rs.field(wrote));
            r.size = sizeText(rs.field(size).longOrZero());
            r.to = addressees.of(rs.field(to));
            r.unread = !perivo.NullConvBool(rs.field(read).Value());
            if (packField >= 0)
                r.packN = rs.field(packField).longOrZero();
            if (packNames && r.packN >= 1) {
                auto known = packName.find(r.packN);
                // Each pack is queried once per list. A pack that is not stored is remembered with
                // an empty name, so its other letters do not ask again.
                if (known == packName.end()) {
                    Dao::Recordset packs = db.OpenRecordset(
                        QStringLiteral("SELECT Name FROM Packs WHERE [N]=%1").arg(r.packN), Dao::dbOpenSnapshot);
                    known = packName.insert(r.packN, packs.eof() ? QString()
                                                                 : perivo.NullConvStr(packs.field(QStringLiteral("Name")).Value()));
                    packs.Close();
                }
                r.packName = *known;
            }
            out.rows.append(std::move(r));
            // No step back after the last row, which keeps the cursor from leaving the first
            // record.
            if (i + 1 < count)
                rs.MovePrevious();
        }
    } catch (const Vb::VbError &e) {
        // The rows appended so far stay in the result, and if the database was opened they still
        // get their attachment marks below.
        out.error = e.number();
        out.description = e.description();
    }
    // The attachment marks of the rows read, in one pass over their parts.
    try {
        if (db.isOpen() && !out.rows.isEmpty()) {
            QList<qint32> keys;
            keys.reserve(out.rows.size());
            for (const LetterRow &r : std::as_const(out.rows))
                keys << r.key;
            // The order does not affect the marks, since the answer is a set; it makes each block
            // cover keys that lie close together.
            std::sort(keys.begin(), keys.end());
            const QSet<qint32> attached = lettersWithAttachments(db, keys);
            for (LetterRow &r : out.rows)
                r.attachment = attached.contains(r.key);
        }
    } catch (const Vb::VbError &e) {
        // The first error is the one reported; a failure of the marks does not replace an error
        // from the rows.
        if (!out.error) {
            out.error = e.number();
            out.description = e.description();
        }
    }
    if (db.isOpen())
        db.Close();
    return out;
}

QString ProjectLinksQuery(Perivo &perivo, qint32 objKey, int objType)
{
    return perivo.EnumRecordsetFields(QStringLiteral("Projects")) + QStringLiteral(" Where [Obj ID]=")
        + QString::number(objKey) + QStringLiteral(" and [ObjType]=") + QString::number(objType) + u';';
}

namespace {
// Shared by both searches below. The position is tested first because DAO raises an error when
// MoveFirst meets an empty recordset.
bool findFirst(Dao::Recordset &rs, const QString &criteria)
{
    if (rs.AbsolutePosition() < 0)
        return false;
    rs.MoveFirst();
    rs.FindFirst(criteria);
    return !rs.NoMatch();
}
} // namespace

bool FindLetterInRecordset(qint32 key, Dao::Recordset &rs)
{
    return findFirst(rs, QStringLiteral("key=") + QString::number(key));
}

bool FindRecordByN(qint32 n, Dao::Recordset &rs)
{
    return findFirst(rs, QStringLiteral("N=") + QString::number(n));
}

// Marks are written one by one in list order, so those before a missing letter stay filed when its
// key is returned. Filing the same marks again adds no second row, because both branches look for
// an existing one first. A mark that is not for a pack and has an empty folder is passed over.
qint32 acceptSortMarks(Dao::Database &db, const QList<SortMark> &marks)
{
    auto exists = [&db](const QString &sql) {
        Dao::Recordset rs = db.OpenRecordset(sql, Dao::dbOpenSnapshot);
        const bool found = !rs.eof();
        rs.Close();
        return found;
    };
    for (const SortMark &m : marks) {
        if (!exists(QStringLiteral("SELECT [key] FROM Letters WHERE [key]=%1").arg(m.letterKey)))
            return m.letterKey;
        if (m.action == intoPack) {
            if (!exists(QStringLiteral("SELECT Msg_N FROM PackItems WHERE Pack_N=%1 and Msg_N=%2").arg(m.packN).arg(m.letterKey)))
                db.Execute(QStringLiteral("INSERT INTO PackItems ([Msg_N], [Pack_N]) VALUES (%1, %2)")
                               .arg(m.letterKey)
                               .arg(m.packN));
        } else if (!m.folder.isEmpty()) {
            // The test and the update share this condition, so they address the same row; ObjType
            // 0 is also what the insert below writes.
            const QString where = QStringLiteral(" WHERE [Obj ID]=%1 and ObjType=0 and Project=%2")
                                      .arg(m.letterKey)
                                      .arg(JetSql::quote(m.folder));
            // An existing link only has its InsArcPrj value renewed. In the insert, folder and
            // flag are filled in by one arg call, so a percent sign in a folder name is not taken
            // for a placeholder.
            if (exists(QStringLiteral("SELECT [Obj ID] FROM Projects") + where))
                db.Execute(QStringLiteral("UPDATE Projects SET InsArcPrj=") + JetSql::quoteBool(m.insArcPrj) + where);
            else
                db.Execute(QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (%1, 0, %2, %3)")
                               .arg(m.letterKey)
                               .arg(JetSql::quote(m.folder), JetSql::quoteBool(m.insArcPrj)));
        }
    }
    return 0;
}

void ReadMarker::shown(qint32 key, bool read, bool enableTimer, const QDateTime &nowGmt)
{
    // Kept for a read letter or a disabled timer too, because resume() starts the wait for
    // whatever key is stored here.
    m_key = key;
    m_waiting = !read && enableTimer;
    m_st = nowGmt;
}

bool ReadMarker::tick(const QString &databasePath, const QDateTime &nowGmt)
{
    // The database is opened only when the wait is due: 2999 ms still returns false, 3000 ms goes
    // on. A clock set back gives a negative span, which counts as not yet due.
    if (!m_waiting || m_st.msecsTo(nowGmt) < 3000)
        return false;
    Dao::Database db = Dao::DBEngine::OpenDatabase(databasePath, false, false, QStringLiteral("Access"));
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT key, [Read] FROM Letters WHERE key=%1").arg(m_key),
                                         Dao::dbOpenDynaset);
    bool marked = false;
    if (!rs.eof()) {
        // The letter was marked read by other means in the meantime: nothing is written, and false
        // tells the caller that this tick changed nothing.
        if (rs.field(QStringLiteral("Read")).Value().toBool()) {
            m_waiting = false;
        } else {
            // DAO takes a new value only between Edit and Update. The wait is ended after Update,
            // so an error raised by the write leaves it running and a later tick tries again.
            rs.Edit();
            rs.field(QStringLiteral("Read")).setValue(true);
            rs.Update();
            m_waiting = false;
            marked = true;
        }
    }
    rs.Close();
    db.Close();
    return marked;
}

QString connectionImage()
{
    return Perivo::GetConnectionStatus();
}

// The picture's name is itself the state handed over; nothing is remembered here between calls.
QString switchConnection(const QString &image)
{
    return Perivo::SetConnectionStatus(image);
}

} // namespace EmailLogic
