// Stored letters: a parsed letter into Letters and Files, a stored letter read back as its
// record or as the record it is sent from, its parts written to files, its HTML form and the
// text of a reply. Part data are bytes from the Data field to the file and back; only numbers
// (keys) enter the SQL texts here, every other value goes through the recordset's fields.

#include "Perivo/Perivo.h"
#include "Perivo/PerivoInternal.h"

#include "Perivo/formats/DateTime.h"
#include "Perivo/formats/MailSettings.h"
#include "Perivo/formats/PerivoHtml.h"
#include "Perivo/formats/PerivoReply.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/JetSql.h"

#include <QAbstractEventDispatcher>
#include <QTimer>

using namespace PerivoDb;

namespace {

// A text field of the current row, "" for Null or a field the recordset lacks.
QString textOf(Dao::Recordset &rs, const QString &name)
{
    // Asking for the field's index first lets one reader serve recordsets that select different
    // columns; a column left out reads as empty.
    if (rs.fieldIndex(name) < 0)
        return {};
    const QVariant v = rs.field(name).Value();
    if (!v.isValid() || v.isNull())
        return {};
    // Text held in a binary field arrives as bytes and is decoded through the ANSI code page.
    if (v.typeId() == QMetaType::QByteArray)
        return MailCodePage::fromAnsi(v.toByteArray());
    return v.toString();
}

// The bytes of a binary field: Null is empty; a text stored by an older writer is taken as
// its windows-1251 bytes, one byte per character.
QByteArray bytesOf(Dao::Recordset &rs, const QString &name)
{
    if (rs.fieldIndex(name) < 0)
        return {};
    const QVariant v = rs.field(name).Value();
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    // The opposite turn to textOf: text becomes bytes here, bytes become text there.
    return MailCodePage::toAnsi(v.toString());
}

// The text cut to the defined size of the field (memo fields have none).
QString fitted(Dao::Recordset &rs, const QString &name, const QString &text)
{
    const int size = rs.field(name).Size();
    // With a size of 50, a text of 60 characters keeps its first 50; a size of 0 means no limit
    // and the text passes whole.
    return size > 0 && text.size() > size ? text.left(size) : text;
}

// Empty text is stored as Null, which textOf reads back as "", so the difference between the two
// is not kept. Cutting to the field's size avoids the error a longer text would raise at the
// assignment.
void setText(Dao::Recordset &rs, const QString &name, const QString &text)
{
    rs.field(name).setValue(text.isEmpty() ? QVariant() : QVariant(fitted(rs, name, text)));
}

// A GMT date text of the parser ("02.01.2006 7:11:12") as a date value; nullopt when unreadable.
std::optional<QDateTime> dateOfText(const QString &text)
{
    // A blank text is turned away before parsing. The caller leaves the date field unset on
    // nullopt.
    double vb = 0;
    if (Vb::Trim(text).isEmpty() || !JetSql::parseDate(Vb::Trim(text), vb))
        return std::nullopt;
    return Vb::FromVbDate(vb);
}

// An html part without a file name is the letter's own page; one with a name counts as an attached
// file, even though its type is the same.
bool isHtmlBodyRow(const FilesRow &row)
{
    return row.filename.isEmpty() && row.subtype.compare(u"html", Qt::CaseInsensitive) == 0;
}

} // namespace

// --- storing a parsed letter -------------------------------------------------------------------

// The database the store keeps open between letters, and the wait after which it is closed
// once letters stop coming (counted only while the thread's event loop runs).
struct PerivoStoreDb {
    static constexpr int kIdleMs = 3000;
    Dao::Database db;
    QTimer idle;

    PerivoStoreDb()
    {
        idle.setSingleShot(true);
        idle.setInterval(kIdleMs);
        // The lambda holds the address of this object, which must not move; the QTimer member
        // already rules out copying. The connection ends when the timer is destroyed with the
        // object.
        QObject::connect(&idle, &QTimer::timeout, [this] { close(); });
    }
    // The database at path, opened anew when the one open is not the file there now.
    Dao::Database &at(const QString &path)
    {
        // The timer is stopped first so that it cannot close the database while a letter is being
        // stored. Each successful use ends with stored(), which starts the wait again.
        idle.stop();
        // The path alone is not enough: a file replaced under the same name would leave db on the
        // old one, and holdsFile tells the two apart.
        if (!(db.isOpen() && WinPath::samePath(db.Name(), path) && db.holdsFile(path))) {
            close();
            db = Dao::DBEngine::OpenDatabase(path);
        }
        return db;
    }
    void stored()
    {
        // Without an event dispatcher a timer cannot fire, so it is not started, and the database
        // stays open until it is closed in another way.
        if (QAbstractEventDispatcher::instance())
            idle.start();
    }
    void close()
    {
        try {
            if (db.isOpen())
                db.Close();
        } catch (const Vb::VbError &) {
        }
        // Assigned even when the close failed, so the next at() begins with an empty handle.
        db = Dao::Database();
    }
};

// Reads the defined size from an empty selection, so no letters are fetched. It shares the store's
// open database, which spares an extra open when letters are stored next. The brackets are needed
// for names such as From, which are words of SQL. A memo field gives 0.
qint32 Perivo::LettersFieldSize(const QString &Field)
{
    if (!m_store)
        m_store = std::make_shared<PerivoStoreDb>();
    Dao::Database &db = m_store->at(GetDatabaseName());
    try {
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT ") + JetSql::bracket(Field)
                                                 + QStringLiteral(" FROM Letters WHERE False"),
                                             Dao::dbOpenDynaset);
        const qint32 size = rs.field(Field).Size();
        rs.Close();
        m_store->stored();
        return size;
    } catch (...) {
        // After an error the handle is dropped and the error goes on to the caller.
        m_store->close();
        throw;
    }
}

namespace {

// A header's list of message ids as one line of printable ASCII: line breaks, controls and
// 8-bit characters (nothing an id holds) go, runs of blanks become one.
QString idLine(const QString &ids)
{
    QString out;
    // An unwanted character becomes a blank and is not simply removed; otherwise two ids parted by
    // a line break would run together. "<1>", a line break, a tab and "<2>" first give several
    // blanks and then "<1> <2>".
    for (QChar c : ids)
        out += c.unicode() > 32 && c.unicode() < 127 ? c : QChar(u' ');
    return out.simplified();
}

} // namespace

// A letter without a row gives empty ids and no error, so callers test the ids themselves.
LetterThreadIds Perivo::ReadLetterIds(Dao::Database &db, qint32 key) const
{
    LetterThreadIds ids;
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM LetterIds WHERE Letter=") + num(key),
                                         Dao::dbOpenSnapshot);
    if (!rs.eof()) {
        ids.messageId = NullConvStr(rs.value(QStringLiteral("MsgID")));
        ids.inReplyTo = NullConvStr(rs.value(QStringLiteral("ReplyTo")));
        ids.references = NullConvStr(rs.value(QStringLiteral("Refs")));
    }
    rs.Close();
    return ids;
}

// Deletes and then adds, so writing twice leaves one row for the letter and writing empty ids
// leaves none. It opens no transaction; StoreLetter calls it inside its own.
void Perivo::WriteLetterIds(Dao::Database &db, qint32 key, const LetterThreadIds &ids) const
{
    db.Execute(QStringLiteral("DELETE FROM LetterIds WHERE Letter=") + num(key));
    // The cleaning comes before the test for emptiness, so ids made of nothing but blanks or
    // controls do not create a row.
    const LetterThreadIds clean{idLine(ids.messageId), idLine(ids.inReplyTo), idLine(ids.references)};
    if (clean.isEmpty())
        return;
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("LetterIds"), Dao::dbOpenDynaset, Dao::dbAppendOnly);
    rs.AddNew();
    rs.field(QStringLiteral("Letter")).setValue(key);
    setText(rs, QStringLiteral("MsgID"), clean.messageId);
    setText(rs, QStringLiteral("ReplyTo"), clean.inReplyTo);
    setText(rs, QStringLiteral("Refs"), clean.references);
    rs.Update();
    rs.Close();
}

// Builds the thread ids of a reply. Its own message id stays empty, the original's id becomes what
// it replies to, and the references are the original's with that id at the end: "<1> <2>" and
// "<3>" give "<1> <2> <3>".
LetterThreadIds Perivo::ReplyIds(Dao::Database &db, qint32 key) const
{
    const LetterThreadIds original = ReadLetterIds(db, key);
    // Without an id of the original there is nothing to point at, so its references are not passed
    // on either.
    if (original.messageId.isEmpty())
        return {};
    return {QString(), original.messageId, idLine(original.references + u' ' + original.messageId)};
}

// Stores the letter, its thread ids, its project link, its pack entry and its parts in one
// transaction, and returns the new key. alsoStore runs inside the same transaction, so an
// exception from it undoes the letter as well.
qint32 Perivo::StoreLetter(mailHeader &mHeader, const QString &MailFolder, qint32 Size, const QString &rProject,
                           bool InsArcPrj, qint32 PackNumber, const QString &Account,
                           const std::function<void(Dao::Database &)> &alsoStore)
{
    if (!m_store)
        m_store = std::make_shared<PerivoStoreDb>();
    Dao::Database &db = m_store->at(GetDatabaseName());
    try {
        // Declared inside the try block so that on an exception it rolls back before the handler
        // closes the database.
        Transaction tx(db);
        // Rows are only added: the recordsets read none of the stored ones.
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Letters"), Dao::dbOpenDynaset, Dao::dbAppendOnly);
        rs.AddNew();
        // The new row's number is handed out as the row is begun.
        const qint32 key = qint32(rs.field(QStringLiteral("key")).toLong());
        setText(rs, QStringLiteral("Subject"), mHeader.subject);
        setText(rs, QStringLiteral("From"), mHeader.from);
        // Just letters for Inbox get a time of receipt; for other folders the field is left unset.
        if (MailFolder == u"Inbox")
            rs.field(QStringLiteral("DateReceived")).setValue(DateTime::NowGMT());
        if (const auto wrote = dateOfText(mHeader.strDate))
            rs.field(QStringLiteral("DateWrote")).setValue(*wrote);
        // With a To in the header, it is kept when Account is empty or occurs in it, and replaced
        // by Account when it does not, so the letter shows the mailbox it came to. Without one,
        // Account is used, or "?" when that is empty too.
        QString to = mHeader.to;
        if (to.isEmpty())
            to = Account.isEmpty() ? QStringLiteral("?") : Account;
        else if (!Account.isEmpty() && !to.contains(Account, Qt::CaseInsensitive))
            to = Account;
        setText(rs, QStringLiteral("To"), to);
        // A letter with neither text nor content type has its raw body taken as the text. This
        // fills mHeader itself, so the caller sees the change.
        if (mHeader.Message.isEmpty() && mHeader.Content_Type.isEmpty())
            mHeader.Message = MailCodePage::fromAnsi(mHeader.msgBody);
        setText(rs, QStringLiteral("Message"), mHeader.Message);
        setText(rs, QStringLiteral("MailFolder"), MailFolder);
        rs.field(QStringLiteral("Read")).setValue(false);
        rs.field(QStringLiteral("Size")).setValue(Size);
        // The letter's row is written before the rows of the other tables that carry its key.
        rs.Update();
        rs.Close();
        WriteLetterIds(db, key, {mHeader.message_id, mHeader.in_reply_to, mHeader.references});

        // A blank project stores the letter without a link to a folder.
        if (!Vb::Trim(rProject).isEmpty()) {
            Dao::Recordset pr = db.OpenRecordset(QStringLiteral("Projects"), Dao::dbOpenDynaset, Dao::dbAppendOnly);
            pr.AddNew();
            pr.field(QStringLiteral("Obj ID")).setValue(key);
            pr.field(QStringLiteral("ObjType")).setValue(int(objLetter));
            pr.field(QStringLiteral("Project")).setValue(fitted(pr, QStringLiteral("Project"), rProject));
            pr.field(QStringLiteral("InsArcPrj")).setValue(InsArcPrj);
            pr.Update();
            pr.Close();
        }
        // Zero or a negative number means the letter belongs to no pack.
        if (PackNumber > 0) {
            Dao::Recordset pi = db.OpenRecordset(GetPackItemsRSbyLetter(key), Dao::dbOpenDynaset);
            pi.AddNew();
            pi.field(QStringLiteral("Msg_N")).setValue(key);
            pi.field(QStringLiteral("Pack_N")).setValue(PackNumber);
            pi.Update();
            pi.Close();
        }

        Dao::Recordset fs = db.OpenRecordset(QStringLiteral("Files"), Dao::dbOpenDynaset, Dao::dbAppendOnly);
        for (const AttachFile &a : mHeader.attFiles) {
            fs.AddNew();
            fs.field(QStringLiteral("N")).setValue(key);
            setText(fs, QStringLiteral("type"), a.ftype);
            setText(fs, QStringLiteral("subtype"), a.fsubtype);
            // The stored part keeps no Content-Type: an HTML page keeps its charset in itself.
            QByteArray data = a.fData;
            // The declaration of the charset works on the local copy, so the part in mHeader keeps
            // its bytes as they were received.
            if (a.ftype.compare(u"text", Qt::CaseInsensitive) == 0 && a.fsubtype.compare(u"html", Qt::CaseInsensitive) == 0)
                PerivoHtml::DeclareCharset(data, a.charset);
            fs.field(QStringLiteral("Data")).setValue(data);
            setText(fs, QStringLiteral("Content-Disposition"), a.ContentDisposition);
            setText(fs, QStringLiteral("Content-ID"), a.Content_ID);
            setText(fs, QStringLiteral("Content-Location"), a.ContentLocation);
            setText(fs, QStringLiteral("filename"), a.fname);
            fs.Update();
        }
        fs.Close();
        // Called once the letter's own rows are written, so it can rely on finding them through
        // the same database.
        if (alsoStore)
            alsoStore(db);
        tx.commit();
        // Reached after the commit: it starts the idle wait, within which the next letter finds
        // the database still open.
        m_store->stored();
        return key;
    } catch (...) {
        // After a failure the next letter starts on a fresh open.
        m_store->close();
        throw;
    }
}

// Reports whether the log was flushed. Without a store it returns true; a failure drops the
// connection and comes back as false, not as an exception.
bool Perivo::SyncStoredLetters()
{
    if (!m_store)
        return true;  // nothing stored by this object
    try {
        // Closed since (idle): another connection may still keep the log, so it is flushed anew.
        const bool synced = m_store->at(GetDatabaseName()).SyncLog();
        m_store->stored();
        return synced;
    } catch (const std::exception &) {
        m_store->close();
        return false;
    }
}

// --- reading stored letters --------------------------------------------------------------------

QList<FilesRow> Perivo::readFilesRows(Dao::Recordset &rs)
{
    QList<FilesRow> rows;
    // An empty recordset has no first row, and MoveFirst on it would raise an error.
    if (rs.eof() && rs.bof())
        return rows;
    rs.MoveFirst();
    // The walk ends past the last row. Callers that go on using the recordset, as those with a
    // data control do, have to move it back to a row.
    while (!rs.eof()) {
        FilesRow row;
        row.filename = textOf(rs, QStringLiteral("filename"));
        row.subtype = textOf(rs, QStringLiteral("subtype"));
        row.ContentDisposition = textOf(rs, QStringLiteral("Content-Disposition"));
        row.ContentID = textOf(rs, QStringLiteral("Content-ID"));
        row.ContentLocation = textOf(rs, QStringLiteral("Content-Location"));
        // The column is optional; without it the row keeps the default of FilesRow.
        if (rs.fieldIndex(QStringLiteral("AVPchecked")) >= 0) {
            const QVariant v = rs.field(QStringLiteral("AVPchecked")).Value();
            row.AVPchecked = v.isValid() ? v.toInt() : 0;
        }
        row.Data = bytesOf(rs, QStringLiteral("Data"));
        rows << row;
        rs.MoveNext();
    }
    return rows;
}

// Opens and closes its own connection. The rows are copied into the list, so it stays usable after
// the close.
QList<FilesRow> Perivo::letterFilesRows(qint32 MsgN)
{
    Dao::Database db = openDb();
    DbCloser closer(db);
    Dao::Recordset rs = db.OpenRecordset(GetAttachRecordSource(MsgN), Dao::dbOpenDynaset);
    QList<FilesRow> rows = readFilesRows(rs);
    rs.Close();
    return rows;
}

bool Perivo::ReadLetter(qint32 MsgN, mailHeader &mHeader)
{
    Dao::Database db = openDb();
    DbCloser closer(db);
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Letters WHERE [key]=") + num(MsgN),
                                         Dao::dbOpenDynaset);
    // The false return comes before mHeader is touched, so for an unknown number the caller's
    // record keeps its content.
    if (rs.eof())
        return false;
    // Starts from an empty record; otherwise parts of a letter read earlier into the same variable
    // would remain in the list that is appended to below.
    mHeader = mailHeader();
    mHeader.subject = textOf(rs, QStringLiteral("Subject"));
    mHeader.from = textOf(rs, QStringLiteral("From"));
    mHeader.to = textOf(rs, QStringLiteral("To"));
    mHeader.Message = textOf(rs, QStringLiteral("Message"));
    // An unset date leaves strDate empty.
    const QVariant wrote = rs.field(QStringLiteral("DateWrote")).Value();
    if (wrote.isValid())
        mHeader.strDate = Vb::FormatDate(wrote.toDateTime(), QStringLiteral("General Date"));
    mHeader.mSize = qint32(rs.field(QStringLiteral("Size")).isNull() ? 0 : rs.field(QStringLiteral("Size")).toLong());
    rs.Close();

    Dao::Recordset fs = db.OpenRecordset(GetAttachRecordSource(MsgN), Dao::dbOpenDynaset);
    // A letter without parts is an ordinary case: the list stays empty and the result is still
    // true.
    if (!(fs.eof() && fs.bof())) {
        fs.MoveFirst();
        while (!fs.eof()) {
            AttachFile a;
            a.ftype = textOf(fs, QStringLiteral("type"));
            a.fsubtype = textOf(fs, QStringLiteral("subtype"));
            a.fname = textOf(fs, QStringLiteral("filename"));
            a.fData = bytesOf(fs, QStringLiteral("Data"));
            a.ContentDisposition = textOf(fs, QStringLiteral("Content-Disposition"));
            a.Content_ID = textOf(fs, QStringLiteral("Content-ID"));
            a.ContentLocation = textOf(fs, QStringLiteral("Content-Location"));
            mHeader.attFiles << a;
            fs.MoveNext();
        }
    }
    fs.Close();
    return true;
}

// Turns a stored letter into the form it is sent in: text, sender, recipient and trimmed subject
// are carried over, and the content type is chosen from the parts. The stored date and size are
// left out. On false mHeader is unchanged, since the letter is read into a separate record.
bool Perivo::GetOutgoingLetter(qint32 MsgN, mailHeader &mHeader)
{
    mailHeader stored;
    if (!ReadLetter(MsgN, stored))
        return false;
    mHeader = mailHeader();
    mHeader.Message = stored.Message;
    mHeader.subject = Vb::Trim(stored.subject);
    mHeader.from = stored.from;
    mHeader.to = stored.to;
    // The letter view lists the parts in the reverse of the row order.
    QList<AttachFile> parts(stored.attFiles.rbegin(), stored.attFiles.rend());
    // An unnamed part gets the name "message." and its subtype, so the letter's own page becomes
    // "message.html" and passes the test for .html below. A named part counts by its own name, so
    // "page.html" passes too.
    const auto viewName = [](const AttachFile &a) {
        return a.fname.isEmpty() ? QStringLiteral("message.") + a.fsubtype : a.fname;
    };
    bool htmlBody = false, attachment = false;
    for (const AttachFile &a : parts) {
        htmlBody = htmlBody || viewName(a).endsWith(QStringLiteral(".html"), Qt::CaseInsensitive);
        attachment = attachment || a.ContentDisposition.contains(QStringLiteral("attachment"), Qt::CaseInsensitive);
    }
    // Without parts the letter is plain text and Message is all there is to send.
    if (parts.isEmpty()) {
        mHeader.Content_Type = QStringLiteral("text");
        mHeader.Content_subtype = QStringLiteral("plain");
        return true;
    }
    // A lone HTML part becomes the body itself: its bytes replace the stored Message and no part
    // is added, so the page is not sent a second time as a file.
    if (parts.size() == 1 && htmlBody) {
        mHeader.Content_Type = QStringLiteral("text");
        mHeader.Content_subtype = QStringLiteral("html");
        mHeader.Message = MailCodePage::fromAnsi(parts.first().fData);
        return true;
    }
    mHeader.Content_Type = QStringLiteral("multipart");
    // Two or more parts with no attachment among them belong together as a page and its pictures:
    // "message.html" with one inline picture is related. Add a part marked attachment and the
    // whole is mixed, as is a single part that is not HTML.
    mHeader.Content_subtype = parts.size() >= 2 && !attachment ? QStringLiteral("related") : QStringLiteral("mixed");
    for (const AttachFile &a : parts) {
        // The parts are built field by field, and only the six fields below are carried over;
        // Content-Location is not among them.
        AttachFile out;
        out.fname = a.fname;
        out.fData = a.fData;
        out.ftype = a.ftype;
        out.fsubtype = a.fsubtype;
        out.Content_ID = a.Content_ID;
        out.ContentDisposition = a.ContentDisposition;
        mHeader.attFiles << out;
    }
    return true;
}

// Moves the letter to Sent and replaces its written date with the present GMT time. An unknown
// number is passed over without an error.
void Perivo::MarkLetterSent(qint32 MsgN)
{
    Dao::Database db = openDb();
    DbCloser closer(db);
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Letters WHERE [key]=") + num(MsgN),
                                         Dao::dbOpenDynaset);
    if (!rs.eof()) {
        rs.Edit();
        rs.field(QStringLiteral("MailFolder")).setValue(QStringLiteral("Sent"));
        rs.field(QStringLiteral("DateWrote")).setValue(DateTime::NowGMT());
        rs.Update();
    }
    rs.Close();
}

// --- parts to files, HTML form -------------------------------------------------------------------

qint32 Perivo::ExtractAttachments(Dao::DataControl &Data1, QStringList &FileNames, QList<bool> &IsAttachments,
                                  QList<qint32> &AVPChk, QString &FolderPath)
{
    wireSettings();
    QList<FilesRow> rows;
    try {
        // A control not yet opened is refreshed here, so the caller need not do it first.
        if (!Data1.recordset().isValid())
            Data1.Refresh();
        rows = readFilesRows(Data1.recordset());
    } catch (const Vb::VbError &e) {
        // Error 3021 means there is no current record, which is normal for a letter without parts,
        // so it is not shown. Either way the result is 0.
        if (e.number() != 3021)
            msgError(e, QStringLiteral("ExtractAttachments"));
        return 0;
    }
    const qint32 r = PerivoHtml::ExtractAttachments(rows, FileNames, IsAttachments, AVPChk, FolderPath);
    // Reading the rows left the control past its end, so it is put back on the first row. The test
    // is needed because an empty recordset cannot be moved.
    if (!rows.isEmpty())
        Data1.recordset().MoveFirst();
    return r;
}

// The same work by letter number, without a control. A missing record is no expected state here,
// so each VbError is shown.
qint32 Perivo::ExtractAttachments(qint32 MsgN, QStringList &FileNames, QList<bool> &IsAttachments,
                                  QList<qint32> &AVPChk, QString &FolderPath)
{
    wireSettings();
    QList<FilesRow> rows;
    try {
        rows = letterFilesRows(MsgN);
    } catch (const Vb::VbError &e) {
        msgError(e, QStringLiteral("ExtractAttachments"));
        return 0;
    }
    return PerivoHtml::ExtractAttachments(rows, FileNames, IsAttachments, AVPChk, FolderPath);
}

// Builds the page from the part the control stands on. No current record, or error 3021, gives an
// empty text without a message.
QString Perivo::CreateHTML(Dao::DataControl &Data1, const QString &FolderPath, QString *CodePage, bool ForSaving)
{
    wireSettings();
    try {
        Dao::Recordset &rs = Data1.recordset();
        if (!rs.isValid() || rs.eof() || rs.bof())
            return {};  // no current record
        // Must be read before readFilesRows, which moves the recordset to its end. The position
        // counts from 0, like the list, so it serves as the index of the part in rows.
        const int current = rs.AbsolutePosition();
        if (current < 0)
            return {};
        const QList<FilesRow> rows = readFilesRows(rs);
        // Puts the control back on a valid record, the first one, which need not be the one it
        // stood on before.
        rs.MoveFirst();
        return PerivoHtml::CreateHTML(rows, current, FolderPath, CodePage, ForSaving);
    } catch (const Vb::VbError &e) {
        if (e.number() != 3021)
            msgError(e, QStringLiteral("CreateHTML"));
        return {};
    }
}

QString Perivo::CreateHTML(qint32 MsgN, const QString &FolderPath, QString *CodePage, bool ForSaving)
{
    wireSettings();
    try {
        const QList<FilesRow> rows = letterFilesRows(MsgN);
        // The first unnamed html part is taken as the page. A letter without one gives an empty
        // text.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (isHtmlBodyRow(rows[i]))
                return PerivoHtml::CreateHTML(rows, i, FolderPath, CodePage, ForSaving);
        }
        return {};
    } catch (const Vb::VbError &e) {
        msgError(e, QStringLiteral("CreateHTML"));
        return {};
    }
}

// --- replies -------------------------------------------------------------------------------------

PerivoReplyDraft Perivo::ReplyText(Dao::DataControl &DataTb1, qint32 HtmlPosition, const QString &HtmlText)
{
    // Fills a reply draft from the current row of DataTb1. HtmlPosition above 0 says the letter is
    // quoted from HtmlText, 0 that it is quoted from its stored Message.
    wireSettings();
    Dao::Recordset &rs = DataTb1.recordset();
    PerivoReplyDraft d;
    // The columns present tell where the reply belongs: with Project it goes to that folder,
    // otherwise with Pack_N to that pack. When a recordset has both, the project wins and the pack
    // number is left at its default.
    if (rs.fieldIndex(QStringLiteral("Project")) >= 0) {
        d.hasProject = true;
        d.Project = rs.field(QStringLiteral("Project")).Value();
        if (rs.fieldIndex(QStringLiteral("InsArcPrj")) >= 0)
            d.InsArcPrj = NullConvBool(rs.field(QStringLiteral("InsArcPrj")).Value());
    } else if (rs.fieldIndex(QStringLiteral("Pack_N")) >= 0) {
        d.PackNumber = NullConvLng(rs.field(QStringLiteral("Pack_N")).Value());
    }
    d.Subject = PerivoReply::GetReplySubject(NullConvStr(rs.field(QStringLiteral("Subject")).Value()));
    const QString from = NullConvStr(rs.field(QStringLiteral("From")).Value());
    // A letter without a sender gives a draft without recipients; GetReplyRecipient is not asked.
    d.Recipients = from.isEmpty() ? QString() : PerivoReply::GetReplyRecipient(from);
    d.Initials = PerivoReply::GetInitials(from);
    // The address the letter was sent to, not its sender, so that the draft knows under which
    // address it was received.
    d.lastFrom = NullConvStr(rs.field(QStringLiteral("To")).Value());
    if (rs.fieldIndex(QStringLiteral("key")) >= 0)
        d.ReplyTo = NullConvLng(rs.field(QStringLiteral("key")).Value());
    // dType is set to follow the letter's own form, 1 for HTML and 0 for text, just when the
    // setting asks for it. Otherwise it keeps the draft's default.
    const bool inLetterFormat = MailSettings::ReadReplyFormat();
    QString text;
    if (HtmlPosition > 0) {
        if (inLetterFormat)
            d.dType = 1;
        text = PerivoReply::HtmlToText(HtmlText);
    } else {
        if (inLetterFormat)
            d.dType = 0;
        text = NullConvStr(rs.field(QStringLiteral("Message")).Value());
    }
    std::optional<QDateTime> wrote;
    // An unset date stays nullopt, so BuildReplyText is told that there is none.
    const QVariant w = rs.field(QStringLiteral("DateWrote")).Value();
    if (w.isValid() && !w.isNull())
        wrote = w.toDateTime();
    d.Body = PerivoReply::BuildReplyText(from, wrote, text);
    return d;
}

// The same draft by letter number: finds the HTML part, opens a control of its own on the letter
// and calls the overload above.
PerivoReplyDraft Perivo::ReplyText(qint32 MsgN)
{
    qint32 htmlPosition = 0;
    const QList<FilesRow> rows = letterFilesRows(MsgN);
    // Positions count from 1 here so that 0 can mean no HTML part: a page in the first row gives
    // 1. The loop stops at the first match.
    for (qsizetype i = 0; i < rows.size() && htmlPosition == 0; ++i)
        if (isHtmlBodyRow(rows[i]))
            htmlPosition = qint32(i + 1);
    Dao::DataControl data;
    data.setDatabaseName(GetDatabaseName());
    data.setRecordSource(QStringLiteral("SELECT * FROM Letters WHERE [key]=") + num(MsgN));
    data.Refresh();
    // An unknown number raises the error for no current record before any field is read, so the
    // caller does not get an empty draft.
    if (data.recordset().eof())
        Vb::raise(3021);
    // An HTML letter is quoted from its body, which may be all the letter has.
    const QString html = htmlPosition > 0 ? CreateHTML(MsgN, MailFilesFolder()) : QString();
    PerivoReplyDraft d = ReplyText(data, htmlPosition, html);
    // The draft already holds its values by now, so the control can be closed.
    data.close();
    return d;
}
