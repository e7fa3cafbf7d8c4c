// Storing a composed letter in Email.mdb, its parts, and sending it.

#include "Perivo/PerivoInternal.h"
#include "Perivo/formats/PerivoSmtp.h"
#include "Perivo/formats/DateTime.h"
#include "Perivo/formats/MailCodePage.h"
#include "Perivo/formats/PerivoHtml.h"
#include "Perivo/formats/PerivoMime.h"
#include "Perivo/formats/cPassw.h"
#include "Perivo/windows/FormsPackList.h"
#include "Perivo/windows/LetterProjects.h"
#include "Perivo/windows/frmLetter.h"
#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Jet/Dao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <limits>

namespace PerivoWindows {

namespace {

const QString kFiles = QStringLiteral("Files");

// type and subtype of a part by its file's extension.
std::pair<QString, QString> partType(const QString &path)
{
    // The extension is what follows the last dot, in lower case, so "Scan.PDF" gives
    // application/pdf and "a.tar.gz" is judged by "gz" and falls through to octet-stream.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == u"gif" || ext == u"png" || ext == u"tiff" || ext == u"ief")
        return {QStringLiteral("image"), ext};
    // Both spellings lead to one subtype, because the registered type is image/jpeg and there is
    // no image/jpg.
    if (ext == u"jpg" || ext == u"jpeg")
        return {QStringLiteral("image"), QStringLiteral("jpeg")};
    if (ext == u"zip" || ext == u"pdf" || ext == u"xml")
        return {QStringLiteral("application"), ext};
    if (ext == u"doc")
        return {QStringLiteral("application"), QStringLiteral("msword")};
    // Any other file is application data; a content type needs a subtype.
    return {QStringLiteral("application"), QStringLiteral("octet-stream")};
}

// Length of n bytes in base64 without line breaks: each group of three bytes takes four
// characters, and a started group is padded to four. So 9 gives 12, 10 gives 3 * 4 + 4 = 16, and 0
// gives 0.
qint64 b64(qint64 n)
{
    return (n / 3) * 4 + (n % 3 ? 4 : 0);
}

// The local file an <img src> names, empty for anything else (web addresses, cid: parts).
QString localFileOf(const QString &src)
{
    // toLocalFile() undoes the percent escapes of the URL. Both branches return an absolute path,
    // since the result is compared as text with the paths in m_inserted and m_stored.
    if (src.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QFileInfo(QUrl(src).toLocalFile()).absoluteFilePath();
    if (src.startsWith(u'/'))
        return QFileInfo(src).absoluteFilePath();
    return {};
}

// The references of the body's pictures: <img src> and the body's background picture.
const QRegularExpression &imgSrc()
{
    // Group 1 is the tag up to and including the equals sign, group 2 the address between double
    // quotes. rewrittenHtml() cuts the text at the bounds of group 2, so the group numbers must
    // not change. The [^>] classes keep a match inside one tag.
    static const QRegularExpression re(QStringLiteral("(<(?:img\\b[^>]*?\\bsrc|body\\b[^>]*?\\bbackground)\\s*=\\s*)\"([^\"]*)\""),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// A max of 0 means no limit, for long fields such as Message and Content-ID; otherwise the text is
// cut to max characters so that it fits its column.
void setText(Dao::Recordset &rs, const QString &field, const QString &value, int max = 255)
{
    // An empty text is stored as Null (the fields take no zero-length strings).
    rs.field(field).setValue(value.isEmpty() ? QVariant() : QVariant(max > 0 ? value.left(max) : value));
}

// An empty file gives ok = true with no data, so callers must test ok and not whether the result
// is empty.
QByteArray readWhole(const QString &path, bool &ok)
{
    QFile f(path);
    ok = f.open(QIODevice::ReadOnly);
    return ok ? f.readAll() : QByteArray();
}

} // namespace

// Bytes of a part for sending. The file on disk wins, so changes made to it since the letter was
// stored go out; otherwise the Files row that m_stored links to this path is read. If both fail,
// ok stays false.
QByteArray frmLetter::partData(const QString &path, bool &ok) const
{
    QByteArray data = readWhole(path, ok);
    if (ok)
        return data;
    // A part whose file is gone goes out as the copy its row keeps.
    for (const StoredPart &s : m_stored) {
        // Parts with an empty path are those the window does not show; they have no file to stand
        // in for.
        if (s.path != path || s.path.isEmpty())
            continue;
        try {
            // The cast is needed because this const method sees m_perivo as const.
            Dao::Database db = Dao::DBEngine::OpenDatabase(const_cast<Perivo &>(m_perivo).GetDatabaseName());
            Dao::Recordset fs = db.OpenRecordset(QStringLiteral("SELECT * FROM Files WHERE N=")
                                                     + QString::number(qint32(Vb::Val(Message_key))),
                                                 Dao::dbOpenSnapshot);
            for (; !fs.eof() && !ok; fs.MoveNext()) {
                // The row is known by its bookmark alone, so the rows of the letter are walked
                // until one carries it.
                if (fs.Bookmark() == s.bookmark) {
                    data = fs.field(QStringLiteral("Data")).Value().toByteArray();
                    ok = true;
                }
            }
            db.Close();
        } catch (const Vb::VbError &) {
        }
        // Leaves after the first part with this path, whether or not its row was found. A database
        // error is swallowed above and shows to the caller as ok = false.
        break;
    }
    return data;
}

// Lists the local pictures of the body that may go out, in the order they first appear.
// rewrittenHtml() and storeParts() both build on this list and count on its order.
QStringList frmLetter::bodyPictures() const
{
    QStringList out;
    const QString html = DHTMLEdit1->DocumentHTML();
    for (auto it = imgSrc().globalMatch(html); it.hasNext();) {
        const QString file = localFileOf(it.next().captured(2));
        // A picture used twice in the body is listed once and so becomes one part that both
        // references share.
        if (file.isEmpty() || out.contains(file))
            continue;
        // The HTML can name any path on the disk, for instance after a paste. A file counts when
        // it was inserted in this window or came with the stored letter as an inline part.
        bool allowed = m_inserted.contains(file);
        for (const StoredPart &s : m_stored)
            allowed = allowed || (s.inlinePart && s.path == file);
        if (allowed)
            out << file;
    }
    return out;
}

// The body's HTML with each picture that goes out pointed at its part ("cid:" + its name); a
// local file that was not put into this letter is never sent, its reference is dropped.
QString frmLetter::rewrittenHtml(QString html, QList<AttachFile> *pictures) const
{
    // The list is taken from the editor's current document and not from the html argument, so
    // callers must pass the text of that same document.
    const QStringList allowed = bodyPictures();
    QHash<QString, QString> cidOf;
    QSet<QString> used;
    for (const QString &file : allowed) {
        QString id = QFileInfo(file).fileName();
        // Part names must differ even when case is ignored. With /a/logo.png and /b/Logo.png the
        // first keeps "logo.png" and the second becomes "2_Logo.png"; a third would get "3_".
        for (int n = 2; used.contains(id.toLower()); ++n)
            id = QString::number(n) + u'_' + QFileInfo(file).fileName();
        used.insert(id.toLower());
        // The id in the form a header carries; the file keeps its own name.
        cidOf.insert(file, PerivoMime::ContentIdText(id));
        // Callers that want just the text pass no list, and then no file is read. The parts are
        // appended in the order of bodyPictures(), which storeParts() uses to pair them by index.
        if (pictures) {
            AttachFile a;
            a.fname = id;
            std::tie(a.ftype, a.fsubtype) = partType(file);
            bool ok = false;
            a.fData = partData(file, ok);
            a.ContentDisposition = QStringLiteral("inline");
            // The header form has angle brackets, while the reference in the page is "cid:" with
            // the same id and no brackets.
            a.Content_ID = u'<' + cidOf.value(file) + u'>';
            *pictures << a;
        }
    }
    QString out;
    qsizetype last = 0;
    // Second pass: copies the page piece by piece and replaces just the address between the
    // quotes.
    for (auto it = imgSrc().globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString file = localFileOf(m.captured(2));
        // last is not moved here, so a web address is copied unchanged with the next piece.
        if (file.isEmpty())
            continue;
        out += QStringView(html).mid(last, m.capturedStart(2) - last);
        // A local file without an entry gets nothing between its quotes, so the tag stays but its
        // address is empty.
        if (cidOf.contains(file))
            out += QStringLiteral("cid:") + cidOf.value(file);
        last = m.capturedEnd(2);
    }
    out += QStringView(html).mid(last);
    return out;
}

QString frmLetter::fromText(bool quoted) const
{
    const QString sender = txtSender->Text();
    if (sender.isEmpty())
        return cmbFrom->currentText();
    return quoted ? u'"' + sender + QStringLiteral("\"<") + cmbFrom->currentText() + u'>'
                  : sender + u'<' + cmbFrom->currentText() + u'>';
}

// An estimate for the Size column, not the exact length of the message: headers and part
// boundaries are left out, and text is counted in QString units, not in encoded bytes. HTML,
// pictures and attachments are counted at their base64 length, plain text as it is.
qint64 frmLetter::letterSize() const
{
    qint64 size = 0;
    if (dType) {
        size = b64(DHTMLEdit1->DocumentHTML().size());
        for (const QString &file : bodyPictures())
            size += b64(QFileInfo(file).size());
    } else {
        size = DHTMLEdit1->innerText().size();
    }
    for (int i = 1; i <= LvwAttach->ListItems().Count(); ++i) {
        const QFileInfo fi(LvwAttach->ListItems().Item(i)->Tag().toString());
        // An attachment whose file is gone adds nothing to the size.
        if (fi.isFile())
            size += b64(fi.size());
    }
    return size;
}

// Brings the Files rows of the letter in line with the window: known parts are edited in place,
// new ones added, rows nobody claimed deleted, and the HTML body written afresh. storeLetter()
// calls it inside its transaction, after the letter's own row exists. It leaves m_stored
// describing the new state and m_missing naming the files that could not be read.
void frmLetter::storeParts(Dao::Database &db, qint32 key, const QString &html)
{
    struct Row {
        QByteArray bookmark;
        bool body = false;
        // Set once a part of the letter claims the row. A row still unclaimed at the end is
        // deleted, so each path that keeps a row must set it.
        bool taken = false;
    };
    QList<Row> rows;
    // A dynaset, because rows are edited, added and deleted through it; a snapshot is read-only.
    Dao::Recordset fs = db.OpenRecordset(QStringLiteral("SELECT * FROM Files WHERE N=") + QString::number(key),
                                         Dao::dbOpenDynaset);
    for (; !fs.eof(); fs.MoveNext()) {
        const bool body = m_perivo.NullConvStr(fs.field(QStringLiteral("filename")).Value()).isEmpty()
                          && m_perivo.NullConvStr(fs.field(QStringLiteral("type")).Value()).compare(u"text", Qt::CaseInsensitive) == 0
                          && m_perivo.NullConvStr(fs.field(QStringLiteral("subtype")).Value()).compare(u"html", Qt::CaseInsensitive) == 0;
        rows << Row{fs.Bookmark(), body, false};
    }
    // Returns a pointer into rows, which stays valid because nothing is added to rows after this
    // point. A bookmark with no row gives nullptr.
    const auto rowOf = [&rows](const QByteArray &bm) -> Row * {
        for (Row &r : rows)
            if (r.bookmark == bm)
                return &r;
        return nullptr;
    };

    struct Current {
        QString path, name, cid, disposition;
        int avp = 0;
    };
    QList<Current> parts;
    QList<AttachFile> pictures;
    // Called for the picture parts alone; the rewritten text is produced again below, when the
    // body row is written.
    if (dType)
        rewrittenHtml(html, &pictures);
    const QStringList pics = dType ? bodyPictures() : QStringList();
    // pics and pictures match index by index, because both come from bodyPictures() over the same
    // document.
    for (int i = 0; i < pics.size(); ++i)
        parts << Current{pics[i], pictures[i].fname, pictures[i].Content_ID, QStringLiteral("inline"), 0};
    // List items are counted from 1. The item's Tag holds the full path, and the tag of its first
    // subitem holds the value that goes to AVPchecked.
    for (int i = 1; i <= LvwAttach->ListItems().Count(); ++i) {
        Forms::ListItem *it = LvwAttach->ListItems().Item(i);
        const QString path = it->Tag().toString();
        const QString name = QFileInfo(path).fileName();
        parts << Current{path, name, u'<' + name + u'>', QStringLiteral("attachment"), it->SubItemTag(1).toInt()};
    }

    QList<StoredPart> now;
    m_missing.clear();
    // Parts the window does not show stay as they were stored.
    for (const StoredPart &s : m_stored) {
        // Claiming the row here is what protects it from the deletion at the end.
        if (Row *row = s.path.isEmpty() ? rowOf(s.bookmark) : nullptr) {
            row->taken = true;
            now << s;
        }
    }
    for (const Current &c : parts) {
        // A part is matched to its row by the file it was written to or stored from.
        Row *row = nullptr;
        for (const StoredPart &s : m_stored)
            if (s.path == c.path)
                row = rowOf(s.bookmark);
        bool ok = false;
        // Reads the disk directly and not through partData(): if the file is gone, the row already
        // holds the copy, and there is nothing to write.
        const QByteArray data = readWhole(c.path, ok);
        if (!ok) {
            // What cannot be read now stays as it was stored.
            m_missing << c.name;
            // Without a row there is no earlier copy, so a new part that cannot be read is not
            // stored and appears in m_missing alone.
            if (row) {
                row->taken = true;
                now << StoredPart{row->bookmark, c.path, c.name, c.disposition == u"inline"};
            }
            continue;
        }
        // Editing needs the recordset on the right row first; AddNew starts a row of its own.
        if (row) {
            fs.setBookmark(row->bookmark);
            fs.Edit();
            row->taken = true;
        } else {
            fs.AddNew();
        }
        fs.field(QStringLiteral("N")).setValue(key);
        fs.field(QStringLiteral("Data")).setValue(data);
        const auto [type, subtype] = partType(c.path);
        setText(fs, QStringLiteral("type"), type);
        setText(fs, QStringLiteral("subtype"), subtype);
        setText(fs, QStringLiteral("filename"), c.name);
        setText(fs, QStringLiteral("Content-ID"), c.cid, 0);
        setText(fs, QStringLiteral("Content-Disposition"), c.disposition, 50);
        fs.field(QStringLiteral("AVPchecked")).setValue(c.avp);
        fs.Update();
        // After Update() of an added row, DAO does not make that row current. Moving to
        // LastModified first makes the bookmark kept in m_stored that of the row just written.
        fs.setBookmark(fs.LastModified());
        now << StoredPart{fs.Bookmark(), c.path, c.name, c.disposition == u"inline"};
    }
    // Rows of parts the user took out of the letter go, and so does the old body.
    for (const Row &r : rows) {
        // The old HTML body is never in m_stored, since loadStoredLetter() does not record it
        // there, so its row ends up unclaimed and is deleted before the new body is added.
        if (r.taken)
            continue;
        fs.setBookmark(r.bookmark);
        fs.Delete();
    }
    // The body row is written with type text, subtype html and no filename or disposition, which
    // is the pattern loadStoredLetter() recognises it by. For a plain letter no such row is added,
    // and that is how loading tells the two kinds apart.
    if (dType) {
        fs.AddNew();
        fs.field(QStringLiteral("N")).setValue(key);
        QString charset;
        fs.field(QStringLiteral("Data")).setValue(PerivoHtml::EncodeHTML(rewrittenHtml(html), charset));
        setText(fs, QStringLiteral("type"), QStringLiteral("text"));
        setText(fs, QStringLiteral("subtype"), QStringLiteral("html"));
        fs.field(QStringLiteral("AVPchecked")).setValue(1);
        fs.Update();
    }
    fs.Close();
    // The next store compares against this list, so the parts added now will be edited then and
    // not added twice.
    m_stored = now;
}

// Writes the letter and all that belongs to it, and returns its key, or 0 after a failure that has
// already been shown to the user. Sending goes through here too, so a letter is in the Outbox
// before it goes out.
qint32 frmLetter::storeLetter(Command command)
{
    const QString folder = command == cmdSave ? QStringLiteral("Rough copies") : QStringLiteral("Outbox");
    try {
        Dao::Database db = Dao::DBEngine::OpenDatabase(m_perivo.GetDatabaseName());
        // The letter row, thread ids, projects, packs and parts are written before one commit, and
        // an exception leaves the block before reaching it. Declared after db, tx is also
        // destroyed before it.
        PerivoDb::Transaction tx(db);
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Letters"), Dao::dbOpenDynaset);
        bool edit = false;
        if (!Message_key.isEmpty()) {
            rs.FindFirst(QStringLiteral("key=") + QString::number(qint32(Vb::Val(Message_key))));
            // A key whose row no longer exists leads to a new letter. The user is told so when the
            // letter goes to the Outbox, but not for a plain save.
            edit = !rs.NoMatch();
            if (!edit && command != cmdSave)
                Boxes::MsgBox(QStringLiteral("Сообщение с номером \"") + Message_key
                                  + QStringLiteral("\" не существует! Сообщение добавляется в папку \"Исходящие\" как новое."),
                              Boxes::vbExclamation, QStringLiteral("Ошибка при записи сообщения"));
        }
        if (edit) {
            rs.Edit();
        } else {
            rs.AddNew();
            // A new letter has no rows in Files yet, so nothing may be matched to the rows of an
            // earlier one.
            m_stored.clear();
        }
        // The key is read before Update(), while the row is still being edited or added: Jet gives
        // a counter field its value already at AddNew. Everything written below is tied to the
        // letter by this key.
        const qint32 key = qint32(rs.field(QStringLiteral("key")).toLong());
        const QString html = dType ? DHTMLEdit1->DocumentHTML() : QString();
        setText(rs, QStringLiteral("MailFolder"), folder);
        rs.field(QStringLiteral("DateWrote")).setValue(DateTime::NowGMT());
        setText(rs, QStringLiteral("Subject"), txtSubject->Text());
        setText(rs, QStringLiteral("From"), fromText(true));
        setText(rs, QStringLiteral("To"), txtTO->Text());
        // The plain text is stored for an HTML letter as well; for a letter without an HTML row,
        // loading shows this text.
        setText(rs, QStringLiteral("Message"), DHTMLEdit1->innerText(), 0);
        rs.field(QStringLiteral("Read")).setValue(true);
        // The column takes a 32-bit number, so a larger size is stored as 2147483647 and does not
        // wrap to a negative one.
        rs.field(QStringLiteral("Size")).setValue(qint32(std::min<qint64>(letterSize(), std::numeric_limits<qint32>::max())));
        rs.Update();
        rs.Close();
        // For a reply, the thread ids are derived from the letter being answered, and sendLetter()
        // reads them back from the database for its headers.
        if (ReplyTo > 0)
            m_perivo.WriteLetterIds(db, key, m_perivo.ReplyIds(db, ReplyTo));

        Dao::Recordset prj = db.OpenRecordset(m_perivo.EnumRecordsetFields(QStringLiteral("Projects"))
                                                  + QStringLiteral(" Where [Obj ID]=") + QString::number(key)
                                                  + QStringLiteral(" AND ObjType=0 ;"),
                                              Dao::dbOpenDynaset);
        FormsPackList prjList(*LvwPrj);
        m_perivo.SaveProjectList(prj, prjList, key, objLetter);
        prj.Close();
        Dao::Recordset packs = db.OpenRecordset(m_perivo.GetPackItemsRSbyLetter(key), Dao::dbOpenDynaset);
        FormsPackList packList(*LvwPacks);
        m_perivo.SavePackList(packs, packList, key);
        packs.Close();

        storeParts(db, key, html);
        tx.commit();
        db.Close();
        // The window's own state changes after the commit, so a failed store leaves Message_key
        // and the changed flag as they were, and the user can try again.
        Message_key = QString::number(key);
        MailFolder = folder;
        m_changed = false;
        DHTMLEdit1->document()->setModified(false);
        if (!m_missing.isEmpty()) {
            const QString msg = QStringLiteral("Не найдены файлы: ") + m_missing.join(QStringLiteral(", "))
                                + QStringLiteral(". В письме оставлены их прежние копии.");
            setStatus(msg, QStringLiteral("No"));
            Boxes::MsgBox(msg, Boxes::vbExclamation, QStringLiteral("Perivo"));
        }
        return key;
    } catch (const Vb::VbError &e) {
        const QString msg = QStringLiteral("Письмо не сохранено: ") + e.description();
        setStatus(msg, QStringLiteral("No"));
        Boxes::MsgBox(msg, Boxes::vbExclamation, QStringLiteral("Ошибка при записи сообщения"));
        return 0;
    }
}

// Builds the letter in memory from the window. The result has one of three shapes: plain text,
// with attachments in a mixed part if there are any; the HTML page alone; or nested multiparts.
// The thread ids are left for sendLetter() to fill in.
mailHeader frmLetter::outgoingRecord()
{
    mailHeader h;
    h.from = fromText(false);
    h.to = txtTO->Text();
    h.subject = txtSubject->Text();
    h.Message = DHTMLEdit1->innerText();
    QList<AttachFile> attachments;
    for (int i = 1; i <= LvwAttach->ListItems().Count(); ++i) {
        const QString path = LvwAttach->ListItems().Item(i)->Tag().toString();
        AttachFile a;
        a.fname = QFileInfo(path).fileName();
        std::tie(a.ftype, a.fsubtype) = partType(path);
        bool ok = false;
        // partData() falls back to the stored copy, so an attachment deleted from disk after it
        // was stored can still go out.
        a.fData = partData(path, ok);
        if (!ok) {
            m_missing << a.fname;
            continue;
        }
        a.ContentDisposition = QStringLiteral("attachment");
        a.Content_ID = u'<' + PerivoMime::ContentIdText(a.fname) + u'>';
        attachments << a;
    }
    if (!dType) {
        h.Content_Type = attachments.isEmpty() ? QStringLiteral("text") : QStringLiteral("multipart");
        h.Content_subtype = attachments.isEmpty() ? QStringLiteral("plain") : QStringLiteral("mixed");
        h.attFiles = attachments;
        return h;
    }
    QList<AttachFile> pictures;
    AttachFile html;
    html.ftype = QStringLiteral("text");
    html.fsubtype = QStringLiteral("html");
    // This call also fills pictures and html.charset, so it has to come before the test for
    // pictures and the choice of decoding.
    html.fData = PerivoHtml::EncodeHTML(rewrittenHtml(DHTMLEdit1->DocumentHTML(), &pictures), html.charset);
    if (pictures.isEmpty() && attachments.isEmpty()) {
        // The page alone, in the charset it declares.
        h.Content_Type = html.ftype;
        h.Content_subtype = html.fsubtype;
        // Message holds text and not bytes, so the encoded page is decoded again with the charset
        // that EncodeHTML() chose. It replaces the plain text set at the top.
        h.Message = html.charset == u"utf-8" ? QString::fromUtf8(html.fData) : MailCodePage::fromAnsi(html.fData);
        return h;
    }
    // With pictures or attachments, the page and its plain text go as alternatives, inside the
    // related part of its pictures, inside the mixed part of the attachments: a flat related or
    // mixed part would show the text twice, or the page as an attachment.
    const auto nested = [](const QString &subtype, const QString &text, const QList<AttachFile> &parts) {
        mailHeader m;
        m.Content_Type = QStringLiteral("multipart");
        m.Content_subtype = subtype;
        m.Message = text;
        m.attFiles = parts;
        return m;
    };
    // Renders a whole multipart into the bytes of one part, which is what lets it be placed inside
    // another.
    const auto asPart = [](mailHeader m) {
        AttachFile a;
        a.ftype = QStringLiteral("multipart");
        a.fsubtype = m.Content_subtype;
        a.fData = PerivoMime::CreateMessageBody(m, "\r\n");
        return a;
    };
    // Built from the inside out. With one picture and one attachment the result is
    // mixed(related(alternative(text, html), picture), attachment). Without pictures the related
    // level is skipped, and without attachments the mixed one.
    mailHeader top = nested(QStringLiteral("alternative"), h.Message, {html});
    if (!pictures.isEmpty())
        top = nested(QStringLiteral("related"), {}, QList<AttachFile>{asPart(top)} + pictures);
    if (!attachments.isEmpty())
        top = nested(QStringLiteral("mixed"), {}, QList<AttachFile>{asPart(top)} + attachments);
    // Just the content is taken over from top; sender, recipient and subject are set on h alone.
    h.Content_Type = top.Content_Type;
    h.Content_subtype = top.Content_subtype;
    h.Message = top.Message;
    h.attFiles = top.attFiles;
    return h;
}

// Stores the letter, sends it and then moves it to Sent. A failure before or during sending
// returns false and leaves the stored letter in the Outbox. Once it has gone out the result is
// true even if the move fails, so that the caller does not take it for unsent.
bool frmLetter::sendLetter()
{
    // The key is kept in m_sentKey because Message_key is cleared after success, while the toolbar
    // handler still needs the key to list the letter.
    m_sentKey = storeLetter(cmdSend);
    if (m_sentKey == 0)
        return false;
    setStatus({});
    // The editor's document is read next, so it must have finished its work; events are handled
    // meanwhile so that it can.
    while (DHTMLEdit1->Busy())
        Vb::DoEvents();
    mailHeader h = outgoingRecord();
    QString server, user, password;
    int port = 25;
    bool auth = false;
    try {
        Dao::Database db = Dao::DBEngine::OpenDatabase(m_perivo.GetDatabaseName());
        const LetterThreadIds ids = m_perivo.ReadLetterIds(db, qint32(Vb::Val(Message_key)));
        h.in_reply_to = ids.inReplyTo;
        h.references = ids.references;
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Accounts"), Dao::dbOpenSnapshot);
        // The account is found by position: the entries of cmbFrom must stand in the order in
        // which this recordset returns the accounts. An index past the last account ends at eof
        // and becomes an error.
        rs.Move(cmbFrom->currentIndex());
        if (rs.eof())
            throw Vb::VbError(3021, QStringLiteral("Нет учётной записи отправителя"));
        server = m_perivo.NullConvStr(rs.field(QStringLiteral("SMTP")).Value());
        port = int(rs.field(QStringLiteral("SMTPport")).toLong());
        auth = rs.field(QStringLiteral("SMTPauth")).toBool();
        user = m_perivo.NullConvStr(rs.field(QStringLiteral("User")).Value());
        password = cPassw::DecodePassword(m_perivo.NullConvStr(rs.field(QStringLiteral("Password")).Value()),
                                          m_perivo.NullConvLng(rs.field(QStringLiteral("Method")).Value()));
        db.Close();
    } catch (const Vb::VbError &e) {
        setStatus(QStringLiteral("Письмо не отправлено: ") + e.description(), QStringLiteral("No"));
        return false;
    }
    Progressbar1->setValue(0);
    // h is used again after this call: its message_id, which neither this method nor
    // outgoingRecord() sets, is stored with the letter below.
    const bool sent = m_perivo.SendOneLetter(h, server, port, Winsock1,
                                             [this](const QString &t) { StatusBar1->Panels().Item(1)->setText(t); },
                                             auth, user, password);
    Vb::DoEvents();
    Progressbar1->setVisible(false);
    if (!sent) {
        setStatus(QStringLiteral("Письмо не отправлено"), QStringLiteral("No"));
        return false;
    }
    try {
        Dao::Database db = Dao::DBEngine::OpenDatabase(m_perivo.GetDatabaseName());
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Letters"), Dao::dbOpenDynaset);
        rs.FindFirst(QStringLiteral("key=") + Message_key);
        if (rs.NoMatch()) {
            setStatus(QStringLiteral("Письмо отправлено, но не найдено в базе. Копия отправленного письма не сохранена"),
                      QStringLiteral("No"));
            db.Close();
            return true;
        }
        rs.Edit();
        rs.field(QStringLiteral("MailFolder")).setValue(QStringLiteral("Sent"));
        rs.Update();
        rs.Close();
        // The id it went out under, so that a reply to it joins its thread.
        m_perivo.WriteLetterIds(db, qint32(Vb::Val(Message_key)), {h.message_id, h.in_reply_to, h.references});
        db.Close();
    } catch (const Vb::VbError &e) {
        setStatus(QStringLiteral("Письмо отправлено, но не перенесено в Отправленные: ") + e.description(), QStringLiteral("No"));
        return true;
    }
    // The letter is finished, so the window forgets it: with Message_key empty, the next store
    // adds a new letter and does not overwrite the one just sent.
    lastFrom.clear();
    lastTo.clear();
    lastSubject.clear();
    Message_key.clear();
    m_stored.clear();
    setStatus(QStringLiteral("Письмо отправлено"), QStringLiteral("OK"));
    return true;
}

void frmLetter::relistLetter(qint32 key)
{
    // storeLetter() returns 0 on failure; the lists then keep what the user entered.
    if (key <= 0)
        return;
    FormsPackList prj(*LvwPrj), packs(*LvwPacks);
    try {
        m_perivo.FillLetterProjectList(key, prj);
        m_perivo.FillLetterPackList(key, packs);
    } catch (const Vb::VbError &e) {
        // An error while filling is reported, and the project view is still refreshed below with
        // what was loaded.
        m_perivo.msgError(e, QStringLiteral("frmLetter.DataLetters_Reposition"));
    }
    Projects->LvwPrj_ItemClick();
}

void frmLetter::Toolbar1_ButtonClick(const QString &key)
{
    // Each command ends on the stored letter: its projects and packs as stored.
    if (key == u"Send") {
        sendLetter();
        relistLetter(m_sentKey);
    } else if (key == u"SendLater") {
        relistLetter(storeLetter(cmdSendLater));
    } else if (key == u"Save") {
        relistLetter(storeLetter(cmdSave));
    } else if (key == u"Stop") {
        // With the socket closed there is no transfer to stop, and the status text stays as it is.
        if (Winsock1.State() == Winsock::sckClosed)
            return;
        m_perivo.smtp().abortWait();
        Winsock1.Close();
        Vb::DoEvents();
        setStatus(QStringLiteral("Отправка остановлена пользователем"), QStringLiteral("Stop"));
        // Message_key still names the letter here, because sendLetter() clears it only after
        // success.
        relistLetter(qint32(Vb::Val(Message_key)));
    }
}

// Fills the window from the letter Message_key names and writes its parts to disk, where the
// editor and the attachment list work with them as files. It returns false when the letter does
// not exist or when an error occurred, and only the error is shown to the user. The paths recorded
// in m_stored are what storeParts() later matches by.
bool frmLetter::loadStoredLetter()
{
    const qint32 key = qint32(Vb::Val(Message_key));
    try {
        Dao::Database db = Dao::DBEngine::OpenDatabase(m_perivo.GetDatabaseName());
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Letters WHERE key=") + QString::number(key),
                                             Dao::dbOpenSnapshot);
        if (rs.eof()) {
            db.Close();
            return false;
        }
        lastFrom = m_perivo.NullConvStr(rs.field(QStringLiteral("From")).Value());
        lastTo = m_perivo.NullConvStr(rs.field(QStringLiteral("To")).Value());
        lastSubject = m_perivo.NullConvStr(rs.field(QStringLiteral("Subject")).Value());
        MailFolder = m_perivo.NullConvStr(rs.field(QStringLiteral("MailFolder")).Value());
        const QString text = m_perivo.NullConvStr(rs.field(QStringLiteral("Message")).Value());
        txtTO->setText(lastTo);
        txtSubject->setText(lastSubject);
        // The parts go into a folder of this window's own, each under its own name.
        const QString dir =
            QDir(WinPath::toNative(m_perivo.MailFilesFolder())).filePath(QStringLiteral("edit-") + QString::number(key));
        // Emptied first, so that files from an earlier opening of the same letter do not mix with
        // the current parts.
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        QString html;
        QHash<QString, QString> fileOfCid;
        QSet<QString> names;
        QList<std::pair<QString, int>> attachments;  // file, check state, in the rows' order
        Dao::Recordset fs = db.OpenRecordset(QStringLiteral("SELECT * FROM Files WHERE N=") + QString::number(key),
                                             Dao::dbOpenSnapshot);
        for (; !fs.eof(); fs.MoveNext()) {
            // Just the last component of the stored name is used: "docs/a.txt" becomes "a.txt", so
            // the file is written directly into the folder.
            const QString name = QFileInfo(m_perivo.NullConvStr(fs.field(QStringLiteral("filename")).Value())).fileName();
            const QString type = m_perivo.NullConvStr(fs.field(QStringLiteral("type")).Value());
            const QString subtype = m_perivo.NullConvStr(fs.field(QStringLiteral("subtype")).Value());
            const QByteArray data = fs.field(QStringLiteral("Data")).Value().toByteArray();
            const QString disposition = m_perivo.NullConvStr(fs.field(QStringLiteral("Content-Disposition")).Value());
            const bool isAttachment = disposition.compare(u"attachment", Qt::CaseInsensitive) == 0;
            if (name.isEmpty() && !isAttachment && type.compare(u"text", Qt::CaseInsensitive) == 0
                && subtype.compare(u"html", Qt::CaseInsensitive) == 0) {
                m_perivo.RecodeHTML(data, html);
                continue;
            }
            const bool isInline = disposition.compare(u"inline", Qt::CaseInsensitive) == 0;
            QString cid = m_perivo.NullConvStr(fs.field(QStringLiteral("Content-ID")).Value());
            // Stored as "<logo.png>" but referred to in the page as "cid:logo.png", so the
            // brackets go before the id is used as a key.
            cid.remove(u'<').remove(u'>');
            // An inline part without an id cannot be referred to from the page, so it is treated
            // like the other parts the window does not show.
            if (!isAttachment && !(isInline && !cid.isEmpty())) {
                // Neither an attachment nor a picture of the body: not listed, kept as stored.
                m_stored << StoredPart{fs.Bookmark(), QString(), name, false};
                continue;
            }
            const QString unnamed = isAttachment ? QStringLiteral("message.html") : QStringLiteral("part");
            // A missing name, or one that starts with a dot, is replaced for the file on disk; the
            // name in m_stored stays as it was stored.
            QString file = name.isEmpty() || name.startsWith(u'.') ? unnamed : name;
            // Two parts named "a.txt" become "a.txt" and "2_a.txt". Names are compared in lower
            // case, so that "A.txt" does not overwrite "a.txt" on a file system that ignores case.
            for (int n = 2; names.contains(file.toLower()); ++n)
                file = QString::number(n) + u'_' + (name.isEmpty() ? unnamed : name);
            names.insert(file.toLower());
            const QString path = QFileInfo(QDir(dir).filePath(file)).absoluteFilePath();
            // The exception ends the loading and is reported by the handler below, like a database
            // error.
            if (!AtomicFile::writeFile(path, data))
                throw Vb::VbError(75, QStringLiteral("Нельзя записать ") + path);
            m_stored << StoredPart{fs.Bookmark(), path, name, isInline};
            if (isAttachment)
                attachments.append({path, int(fs.field(QStringLiteral("AVPchecked")).toLong())});
            else
                fileOfCid.insert(cid, path);
        }
        db.Close();
        // The attachments are listed from the last row to the first.
        for (auto it = attachments.crbegin(); it != attachments.crend(); ++it)
            addAttachment(it->first, it->second);
        // Bookmarks of a snapshot name the same rows in the dynaset of storing.
        dType = html.isEmpty() ? 0 : 1;
        if (dType) {
            // The references become file: URLs, which localFileOf() turns back into the same
            // paths. That is how bodyPictures() recognises these pictures as inline parts of the
            // letter when it is stored or sent again.
            for (auto it = fileOfCid.cbegin(); it != fileOfCid.cend(); ++it)
                html.replace(QStringLiteral("cid:") + it.key(), QUrl::fromLocalFile(it.value()).toString(), Qt::CaseInsensitive);
            DHTMLEdit1->setDocumentHTML(html);
        } else {
            DHTMLEdit1->setPlainText(text);
        }
        FormsPackList prj(*LvwPrj), packs(*LvwPacks);
        m_perivo.FillLetterProjectList(key, prj);
        m_perivo.FillLetterPackList(key, packs);
        return true;
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Письмо №") + QString::number(key) + QStringLiteral(" не открыто: ") + e.description(),
                      Boxes::vbExclamation, QStringLiteral("Perivo"));
        return false;
    }
}

} // namespace PerivoWindows
