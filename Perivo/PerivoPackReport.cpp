// The pack report: one HTML page with every letter of a pack (header line, sender photo, text or
// HTML body, attachments), and its saving as a web page with a companion ".files" folder.
// Letter texts and names are escaped; photo files are named by a hash of the sender's address.

#include "Perivo/Perivo.h"
#include "Perivo/PerivoInternal.h"
#include "Platform/Core/Seams.h"

#include "Perivo/formats/DateTime.h"
#include "Perivo/formats/MailCodePage.h"
#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/QuentaSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include <cmath>

using namespace PerivoDb;

namespace {

// Builds the HTML page of a pack and saves it together with the files it links to. GetHTMLPack2
// walks the letters in Data1, writes sender photos into the mFiles folder and links photos and
// attachments there by full file URL. HTML bodies and attachment lists come from Data2 and the Tag
// property of Data1, which PackLetterChange sets for the current letter. SaveHTMLPack copies
// mFiles beside the chosen page and makes those URLs relative, so it has to be given the report
// whose files are still in mFiles. The photo lookup is one process-wide slot, built on first use.
Perivo::SenderPhotoLookup &photoLookup()
{
    static Perivo::SenderPhotoLookup lookup;
    return lookup;
}

QString nref(const QString &s) { return PerivoHtml::GetUnicodeHTMLString(s); }

// The file URL of a Windows path, as a viewer opens it.
QString fileUrl(const QString &windowsPath)
{
    return QString::fromLatin1(QUrl::fromLocalFile(WinPath::toNative(windowsPath)).toEncoded());
}

QString withSlash(const QString &path) { return path.endsWith(u'\\') ? path : path + u'\\'; }

// Gives 0 when fewer than four bytes remain at the offset. A cut-off bitmap header thus has size
// 0, and fitInto then uses the whole box.
quint32 le32(const QByteArray &b, qsizetype at)
{
    if (at + 4 > b.size())
        return 0;
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
        | quint32(quint8(b[at + 3])) << 24;
}

// The bitmap from its first "BM" (all bytes when there is none).
QByteArray fromBM(const QByteArray &bytes)
{
    const qsizetype p = bytes.indexOf("BM");
    return p > 0 ? bytes.mid(p) : bytes;
}

// Fits w x h into the box keeping the aspect ratio.
void fitInto(double w, double h, double boxW, double boxH, double &newW, double &newH)
{
    if (w <= 0 || h <= 0) {
        newW = boxW;
        newH = boxH;
    } else if (h / w > boxH / boxW) {
        // Taller than the box: 100 x 200 in 120 x 160 has ratio 2 against 1.33 and becomes 80 x
        // 160. In the other branch 200 x 100 becomes 120 x 60.
        newH = boxH;
        newW = w * boxH / h;
    } else {
        newW = boxW;
        newH = h * boxW / w;
    }
}

// A plain text shown as HTML: escaped, line breaks as <br>.
QString plainToHtml(const QString &text)
{
    // Escaping comes first; after the replacements it would turn the br tags into visible text.
    QString s = text.toHtmlEscaped();
    // Pairs go before single line feeds, or a carriage return would stay in front of the break.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    s.replace(u'\n', QStringLiteral("<br>"));
    return s;
}

// From the first "<body" through the last "</body>", the body element turned into a cell.
QString bodyAsCell(const QString &html)
{
    const qsizetype b = html.indexOf(QStringLiteral("<body"), 0, Qt::CaseInsensitive);
    const qsizetype e = html.lastIndexOf(QStringLiteral("</body>"), -1, Qt::CaseInsensitive);
    if (b < 0 || e < 0 || e < b)
        return html;
    QString s = html.mid(b, e + 7 - b);
    // Just the five characters of the tag's start are swapped, so attributes of the body, such as
    // a background colour, stay on the cell.
    s.replace(0, 5, QStringLiteral("<td"));
    s.replace(s.size() - 7, 7, QStringLiteral("</td>"));
    return s;
}

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir src(from);
    for (const QFileInfo &fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + u'/' + fi.fileName();
        // Tested ahead of isDir, which follows links: a linked folder would otherwise be entered
        // and copied.
        if (fi.isSymLink())
            continue;
        if (fi.isDir()) {
            copyFolder(fi.absoluteFilePath(), target);
            continue;
        }
        // QFile::copy does not overwrite, so an old file of that name has to go first.
        QFile::remove(target);
        if (!QFile::copy(fi.absoluteFilePath(), target))
            Vb::raise(Vb::errPathFileAccess, QStringLiteral("Path/File access error"), WinPath::fromNative(target));
    }
}

} // namespace

namespace {
// The constant exists for its initialiser, which declares the seam during static initialisation.
// The lambda looks at the slot when called, so a lookup set later is seen.
const bool photoLookupDeclared =
    Seams::declare(QStringLiteral("Perivo::setSenderPhotoLookup"), [] { return bool(photoLookup()); });
}

void Perivo::setSenderPhotoLookup(SenderPhotoLookup lookup) { photoLookup() = std::move(lookup); }

Perivo::SenderPhotoLookup Perivo::senderPhotoLookup() { return photoLookup(); }

QString Perivo::SenderPhotoFileName(const QString &address)
{
    const QByteArray h = QCryptographicHash::hash(address.trimmed().toLower().toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(h.toHex().left(32)) + QStringLiteral(".bmp");
}

// Points Data2 at the attachment rows of the current letter and leaves the result of
// ExtractAttachments in the Tag of Data1. GetHTMLPack2 reads both but sets neither, so this has to
// run for each letter Data1 moves to. Without a current record, or with an unreadable key, key 0
// is used.
void Perivo::PackLetterChange(Dao::DataControl &Data1, Dao::DataControl &Data2)
{
    qint32 key = 0;
    try {
        Dao::Recordset &rs = Data1.recordset();
        if (rs.isValid() && !rs.eof() && !rs.bof())
            key = NullConvLng(rs.value(QStringLiteral("key")));
    } catch (const Vb::VbError &) {
    }
    wireSettings();
    Data2.setDatabaseName(GetDatabaseName());
    Data2.setRecordSource(GetAttachRecordSource(key));
    Data2.Refresh();
    QStringList names;
    QList<bool> attachments;
    QList<qint32> marks;
    QString folder;
    Data1.setProperty("Tag", QString::number(ExtractAttachments(Data2, names, attachments, marks, folder)));
}

QString Perivo::GetHTMLPack(Dao::DataControl &Data1, Dao::DataControl &Data2, const QString &pTitle)
{
    // The empty lookup leaves photos out, even when setSenderPhotoLookup has been given one.
    return GetHTMLPack2(Data1, Data2, {}, pTitle);
}

// A letter gives a coloured header row, a row with photo and text and, if it has attachments, a
// row listing them. An empty pack gives the title and an empty table.
QString Perivo::GetHTMLPack2(Dao::DataControl &Data1, Dao::DataControl &Data2, const SenderPhotoLookup &photos,
                             const QString &pTitle)
{
    // Every letter of the pack looks the same settings up (the database's place among them).
    const QuentaSettings::ReadOnce settings;
    wireSettings();
    const QString M = PerivoHtml::mFilesFolder();
    try {
        ClearMailFiles();
    } catch (const Vb::VbError &) {
    }

    QString doc = docBlanc();
    // The 14 characters of the closing tags are cut off so that the table lands inside the body;
    // the last append puts them back.
    const qsizetype close = doc.indexOf(QStringLiteral("</BODY></html>"), 0, Qt::CaseInsensitive);
    if (close >= 0)
        doc.remove(close, 14);
    const QString title = pTitle.isEmpty() ? QStringLiteral("Пачка писем")
                                           : QStringLiteral("Пачка писем \"") + pTitle + u'"';
    doc += QStringLiteral("<P align=center><FONT size=5>") + nref(title) + QStringLiteral("</FONT></P>")
        + QStringLiteral("<table border=1>");

    Dao::Recordset &rs = Data1.recordset();
    bool any = rs.isValid() && !(rs.eof() && rs.bof());
    if (any)
        rs.MoveFirst();
    QStringList photoFiles;
    // The flag does not change inside the loop; the normal way out is a break after the last
    // letter.
    for (int n = 1; any; ++n) {
        QString from;
        try {
            from = NullConvStr(rs.value(QStringLiteral("From")));
        } catch (const Vb::VbError &) {
        }
        const QString address = GetEmail(from);
        QString name = GetName(from);
        if (name.isEmpty())
            name = address;

        QString photoHtml;
        const QByteArray photo = (photos && !address.isEmpty()) ? photos(address) : QByteArray();
        if (!photo.isEmpty()) {
            const QString file = withSlash(M) + SenderPhotoFileName(address);
            const QByteArray bmp = fromBM(photo);
            // A sender with several letters has the photo written once; later letters link to the
            // same file.
            if (!photoFiles.contains(file)) {
                QDir().mkpath(WinPath::toNative(M));
                if (!AtomicFile::writeFile(WinPath::toNative(file), bmp))
                    Vb::raise(Vb::errPathFileAccess, QStringLiteral("Path/File access error"), file);
                photoFiles << file;
            }
            double w = 0, h = 0;
            // A bitmap file with the usual info header holds its width at byte 18 and its height
            // at byte 22.
            fitInto(le32(bmp, 18), le32(bmp, 22), 120, 160, w, h);
            photoHtml = QStringLiteral("<img src=\"") + nref(fileUrl(file)) + QStringLiteral("\" Width=")
                + QString::number(std::lround(w)) + QStringLiteral(" height=") + QString::number(std::lround(h))
                + QStringLiteral(" >");
        }

        const QString folder = Vb::Trim(NullConvStr(rs.value(QStringLiteral("MailFolder"))));
        const QString colour = folder == QStringLiteral("Outbox") ? QStringLiteral("#dcbebe") : QStringLiteral("#bdc28f");
        const QVariant wrote = rs.value(QStringLiteral("DateWrote"));
        QDateTime D = wrote.isValid() && !wrote.isNull() ? wrote.toDateTime() : QDateTime();
        if (!D.isValid())
            D = QDateTime(QDate(1980, 1, 1), QTime(0, 0));
        // D is taken as GMT: the shown time is converted to local, while the time difference is
        // worked out from the unconverted value.
        const QString when = QLocale().toString(DateTime::GMTtoLocalTZ(D), QLocale::ShortFormat) + u' '
            + DateTime::GetTimeDiffStrSerial(D);
        doc += QStringLiteral("<tr><td colSpan=2 bgcolor= ") + colour + QStringLiteral("><font color=\"#000000\"><b><i >")
            + QString::number(n) + QStringLiteral(". ") + nref(QStringLiteral("Отправитель: "))
            + QStringLiteral("<a href=\"") + nref(QStringLiteral("mailto:") + address) + QStringLiteral("\"> ")
            + nref(name) + QStringLiteral("</a>  ") + when.toHtmlEscaped() + QStringLiteral("</i></b></font></td></tr>");

        const qint32 tag = qint32(Vb::Val(Data1.property("Tag").toString()));
        QString cell;
        // Above 0 the tag is a row of Data2 counted from 1, so tag 3 selects position 2. An unset
        // tag reads as 0 and shows the plain Message field.
        if (tag <= 0) {
            cell = QStringLiteral("<td>") + plainToHtml(NullConvStr(rs.value(QStringLiteral("Message"))))
                + QStringLiteral("</td>");
        } else {
            Data2.recordset().setAbsolutePosition(tag - 1);
            cell = bodyAsCell(CreateHTML(Data2, M, nullptr, false));
        }
        // The first cell is written even without a photo, to match the two columns the header row
        // spans.
        doc += QStringLiteral("<tr><td style=\"vertical-align:top\">") + photoHtml + QStringLiteral("</td>") + cell
            + QStringLiteral("</tr>");

        QList<FilesRow> parts;
        try {
            Dao::Recordset &prs = Data2.recordset();
            if (prs.isValid() && !(prs.eof() && prs.bof()))
                parts = readFilesRows(prs);
        } catch (const Vb::VbError &) {
        }
        // Names are made for all the parts, not just the attachments listed below, so that
        // names[r] belongs to parts[r].
        const QStringList names = PerivoHtml::PartFileNames(parts);
        bool listed = false;
        for (qsizetype r = parts.size() - 1; r >= 0; --r) {
            if (parts[r].ContentDisposition.toLower() != QStringLiteral("attachment"))
                continue;
            if (!listed)
                doc += QStringLiteral("<tr><td colSpan=2 bgcolor= #d7cfb9><u><b>") + nref(QStringLiteral("Вложения:"))
                    + QStringLiteral("</b></u><OL>");
            listed = true;
            doc += QStringLiteral("<LI><a href=\"") + nref(fileUrl(withSlash(M) + names[r])) + QStringLiteral("\">")
                + nref(parts[r].filename) + QStringLiteral("</a>");
        }
        if (listed)
            doc += QStringLiteral("</LI></td></tr>");

        try {
            rs.MoveNext();
        } catch (const Vb::VbError &e) {
            // 3021 is the DAO error for no current record and counts as the end of the pack; other
            // errors go on to the caller.
            if (e.number() != 3021)
                throw;
            break;
        }
        if (rs.eof()) {
            // Steps back from the end so that Data1 is left with a current record.
            rs.MoveLast();
            break;
        }
    }
    doc += QStringLiteral("</table> </body></html>");
    return doc;
}

// Cancelling the dialog or the overwrite question leaves the disk untouched. The files are copied
// before the page is written, so a failed copy raises with no new page in place.
void Perivo::SaveHTMLPack(const QString &HtmlDoc, const QString &PackName)
{
    wireSettings();
    Boxes::FileDialogRequest req;
    req.kind = Boxes::FileDialogRequest::Save;
    req.title = QStringLiteral("Сохранение Пачки");
    req.fileName = PackName + QStringLiteral(".htm");
    req.filter = QStringLiteral("Web-страница (*.htm,*.html,*shtml)|*.htm;*.html;*shtml");
    const Boxes::FileDialogAnswer a = Boxes::FileDialog(req);
    if (a.cancelled)
        return;
    const QString P = a.fileName;
    const QString nativeP = WinPath::toNative(P);
    const QFileInfo fi(nativeP);
    const QString T = fi.fileName();
    if (T.isEmpty())
        return;
    if (fi.exists()
        && Boxes::MsgBox(QStringLiteral("Файл\r\n") + P + QStringLiteral("\r\nуже существует. Заменить?"),
                         Boxes::vbExclamation | Boxes::vbOKCancel, QStringLiteral("Perivo"))
            != Boxes::vbOK)
        return;
    const QString companion = fi.completeBaseName() + QStringLiteral(".files");
    const QString M = PerivoHtml::mFilesFolder();
    copyFolder(WinPath::toNative(M), fi.absolutePath() + u'/' + companion);

    // Attachment links, pictures of HTML letters and sender photos all point into mFiles.
    QString doc = HtmlDoc;
    QString base = fileUrl(M);
    // With the slash the match ends at the folder's own name, and a folder whose name merely
    // begins the same is left alone.
    if (!base.endsWith(u'/'))
        base += u'/';
    // The search text goes through fileUrl and nref just as the links did, or it would not match
    // them. For a page pack.htm, the folder URL followed by a.pdf becomes pack.files/a.pdf,
    // relative to the page.
    doc.replace(nref(base), nref(QString::fromLatin1(QUrl::toPercentEncoding(companion)) + u'/'), Qt::CaseInsensitive);

    // Characters the ANSI page lacks go as numeric references.
    QString out;
    out.reserve(doc.size());
    for (QChar c : doc) {
        // A question mark from toAnsi marks a character the page lacks; testing from 0x80 up keeps
        // a real question mark as it is.
        if (c.unicode() >= 0x80 && MailCodePage::toAnsi(QStringView(&c, 1)) == "?")
            out += QStringLiteral("&#") + QString::number(c.unicode()) + u';';
        else
            out += c;
    }
    if (!AtomicFile::writeFile(nativeP, MailCodePage::toAnsi(out)))
        Vb::raise(Vb::errPathFileAccess, QStringLiteral("Path/File access error"), P);
}
