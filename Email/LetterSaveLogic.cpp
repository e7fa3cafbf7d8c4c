/*
 * Turns a stored letter into the bytes of a file, the extension of the chosen path deciding the
 * form. content asks kindOf for the kind and then takes the plain text itself or goes to
 * webArchive or webPage, and write puts the result on the disk. webPage already touches the disk
 * while the bytes are being made, because it extracts the letter's parts beside the page. The flag
 * that hasHtmlBody returns is the one filterFor and proposedName work from.
 */
#include "Email/LetterSaveLogic.h"

#include "Perivo/Perivo.h"
#include "Perivo/formats/DateTime.h"
#include "Perivo/formats/MailCodePage.h"
#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/Fso.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Settings/CodePage.h"
#include "Quenta/cQuenta.h"

#include <QDir>

#include <algorithm>

namespace LetterSave {

namespace {

// The letter's parts in the letter view's order (its last Files row first).
mailHeader storedLetter(Perivo &perivo, qint32 key, QVariant *dateWrote)
{
    mailHeader h;
    perivo.ReadLetter(key, h);
    std::reverse(h.attFiles.begin(), h.attFiles.end());
    Dao::Database db = Dao::DBEngine::OpenDatabase(perivo.GetDatabaseName(), false, true);
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT DateWrote FROM Letters WHERE [key]=%1").arg(key),
                                         Dao::dbOpenSnapshot);
    // Without such a row the caller's variant stays untouched, and webArchive then finds it
    // invalid and leaves out the date.
    if (!rs.eof())
        *dateWrote = rs.value(QStringLiteral("DateWrote"));
    rs.Close();
    db.Close();
    return h;
}

QByteArray webArchive(Perivo &perivo, qint32 key)
{
    QVariant wrote;
    mailHeader stored = storedLetter(perivo, key, &wrote);
    // A fresh header takes over only the fields named here, so nothing else that was read with the
    // letter reaches the message body.
    mailHeader h;
    h.subject = stored.subject;
    h.from = stored.from;
    h.to = stored.to;
    h.Message = stored.Message;
    // The parts decide the type: with at least one the entity is multipart/mixed, with none it is
    // text/plain.
    const bool parts = !stored.attFiles.isEmpty();
    h.Content_Type = parts ? QStringLiteral("multipart") : QStringLiteral("text");
    h.Content_subtype = parts ? QStringLiteral("mixed") : QStringLiteral("plain");
    h.attFiles = stored.attFiles;
    QStringList lines;
    if (!h.subject.isEmpty())
        lines << perivo.CreateStrField(QStringLiteral("Subject"), h.subject);
    // A Null date gives no Date line. The stored time is taken as GMT and turned into local time
    // before it is formatted.
    if (wrote.isValid() && !wrote.isNull())
        lines << QStringLiteral("Date: ") + DateTime::GetMailDateFormat(DateTime::GMTtoLocalTZ(wrote.toDateTime()));
    if (!h.from.isEmpty())
        lines << perivo.CreateStrField(QStringLiteral("From"), h.from);
    if (!h.to.isEmpty())
        lines << perivo.CreateStrField(QStringLiteral("To"), h.to);
    lines << perivo.CodeMailer(perivo.GetMailer());
    QByteArray out;
    for (const QString &l : lines) {
        QString line = l;
        // All trailing line breaks go, and exactly one CR LF is put back. A field that came with
        // its own break would otherwise leave an empty line, which ends the header block of a mail
        // and pushes the later fields into the body.
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        out += MailCodePage::toAnsi(line) + "\r\n";
    }
    return out + perivo.CreateMessageBody(h, "\r\n");
}

QByteArray webPage(Perivo &perivo, qint32 key, const QString &path)
{
    cQuenta &q = cQuenta::instance();
    QString folder = path;
    folder = q.Dir_parent(folder);
    const QString title = q.FileTitle(path);
    const QString companion = q.PathAndSlash(folder) + q.file_name(title) + QStringLiteral(".files");
    // If the parent folder does not exist no parts are extracted, but the page is still built.
    if (Fso::FolderExists(folder)) {
        QStringList names;
        QList<bool> attachments;
        QList<qint32> checked;
        // The call gets a copy, so companion keeps the path that CreateHTML and the replacement
        // below both rely on.
        QString target = companion;
        QDir().mkpath(WinPath::toNative(companion));
        perivo.ExtractAttachments(key, names, attachments, checked, target);
        // The folder had to exist before the extraction; a letter that put nothing into it leaves
        // no empty folder behind.
        if (QDir(WinPath::toNative(companion)).isEmpty())
            QDir().rmdir(WinPath::toNative(companion));
    }
    QString codePage;
    QString html = perivo.CreateHTML(key, companion, &codePage, true);
    // Without short names the long path stands; written as character references it survives
    // the page's code page.
    html.replace(companion, perivo.GetUnicodeHTMLString(companion), Qt::CaseInsensitive);
    return CodePage::toAnsi(html);
}

} // namespace

QString filterFor(bool hasHtml)
{
    // The first entry matches the extension proposedName appends: .mht with an HTML body, .txt
    // without.
    return hasHtml ? QStringLiteral("Web-архив (*.mht,*.eml)|*.mht;*.eml|Web-страница (*.htm,*.html,*shtml)|"
                                    "*.htm;*.html;*shtml|Только текст (*.txt)|*.txt")
                   : QStringLiteral("Только текст (*.txt)|*.txt|Web-архив (*.mht)|*.mht");
}

QString proposedName(const QString &subject, bool hasHtml)
{
    QString name = subject + (hasHtml ? QStringLiteral(".mht") : QStringLiteral(".txt"));
    return cQuenta::instance().ReplNotAllowedSymb(name);
}

bool hasHtmlBody(Perivo &perivo, qint32 key)
{
    Dao::Database db = Dao::DBEngine::OpenDatabase(perivo.GetDatabaseName(), false, true);
    Dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT filename, subtype FROM Files WHERE [N]=%1").arg(key), Dao::dbOpenSnapshot);
    bool html = false;
    for (; !rs.eof() && !html; rs.MoveNext()) {
        // The name's ending alone decides. A nameless part of subtype html becomes "message.html"
        // and counts; a part with a name is judged by that name, whatever its subtype.
        QString name = perivo.NullConvStr(rs.value(QStringLiteral("filename")));
        if (name.isEmpty())
            name = QStringLiteral("message.") + perivo.NullConvStr(rs.value(QStringLiteral("subtype")));
        html = name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
    }
    rs.Close();
    db.Close();
    return html;
}

QString kindOf(const QString &path)
{
    // The folders are cut off first, so that a dot in one of them is not taken for the extension:
    // "C:\a.b\note" gives an empty kind, "C:\a.b\Note.HTML" gives "html". Without a backslash
    // lastIndexOf returns -1 and the whole text is the name.
    const QString name = path.mid(path.lastIndexOf(u'\\') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

QByteArray content(Perivo &perivo, qint32 key, const QString &path, const QString &htmlText)
{
    const QString kind = kindOf(path);
    if (kind == u"txt") {
        mailHeader h;
        perivo.ReadLetter(key, h);
        return CodePage::toAnsi(h.Message.isEmpty() ? htmlText : h.Message);
    }
    if (kind == u"mht" || kind == u"eml")
        return webArchive(perivo, key);
    if (kind == u"htm" || kind == u"html" || kind == u"shtml")
        return webPage(perivo, key, path);
    // write adds CR LF even to empty bytes, so a caller has to test for this empty result before
    // calling it.
    return {};
}

bool write(const QString &path, const QByteArray &bytes)
{
    return AtomicFile::writeFile(WinPath::toNative(path), bytes + "\r\n");
}

} // namespace LetterSave
