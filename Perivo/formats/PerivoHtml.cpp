/*
 * The parts of a letter are given file names and written to a scratch folder, and the references
 * in its HTML are rewritten to point at those files. ExtractAttachments and CreateHTML both take
 * the names from PartFileNames, so they need the same rows in the same order for links and files
 * to match. LoadMHT does the whole job for a stored page, in a folder of its own that it empties
 * first. Other methods choose and declare charsets, resolve references against a base URL and take
 * mailbox strings apart. Both scratch folders lie under settingsFolder, which can be overridden
 * for the whole process.
 */
#include "Perivo/formats/PerivoHtml.h"

#include "Perivo/formats/MailCodePage.h"
#include "Perivo/formats/PerivoMime.h"
#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/CleanText.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// Kept inside a function so that it exists at first use, whatever the order of static
// initialisation. While it is empty the profile folder applies.
QString &settingsOverride()
{
    static QString s;
    return s;
}

QString pathAndSlash(const QString &path)
{
    // An empty path stays empty, so joining a name to it does not place the name at the root of
    // the drive.
    if (path.isEmpty() || path.endsWith(u'\\'))
        return path;
    return path + u'\\';
}

// Cuts only the plain space; tabs and line breaks stay, unlike with QString::trimmed.
QString trimBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

void writeBytes(const QString &windowsPath, const QByteArray &data)
{
    AtomicFile::SaveFile f(WinPath::toNative(windowsPath));
    // The conditions run in order and stop at the first failure, so a short write never reaches
    // commit.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        Vb::raise(Vb::errPathFileAccess, QStringLiteral("Path/File access error"), windowsPath);
}

// The URL by which a viewer opens a file of the scratch folders, as numeric references.
QString fileTarget(const QString &windowsPath)
{
    // Percent-encoding comes first, which leaves only ASCII for the Latin-1 step. As numeric
    // references the letters of the path no longer stand in the page, so a later replacement for
    // another part's name does not match inside it.
    const QString url = QString::fromLatin1(QUrl::fromLocalFile(WinPath::toNative(windowsPath)).toEncoded());
    return PerivoHtml::GetUnicodeHTMLString(url);
}

void replaceCid(QString &html, const QString &contentId, const QString &target)
{
    // The stored id has angle brackets but the link has none: "<img1@x>" must match "cid:img1@x".
    QString id = contentId;
    id.remove(u'<');
    id.remove(u'>');
    // An empty id would otherwise replace every bare "cid:" and every empty quoted attribute.
    if (id.isEmpty())
        return;
    html.replace(QStringLiteral("cid:") + id, target, Qt::CaseInsensitive);
    // Some pages give the id as the whole attribute value without "cid:"; the quotes keep a short
    // id from matching inside other text.
    html.replace(QStringLiteral("=\"") + id + u'"', QStringLiteral("=\"") + target + u'"', Qt::CaseInsensitive);
}

bool hasScheme(const QString &r)
{
    // "http:", "https:", "cid:", "data:", "mailto:"...; a drive letter ("C:") is not a scheme.
    qsizetype i = 0;
    while (i < r.size() && (r[i].isLetterOrNumber() || r[i] == u'+' || r[i] == u'-' || r[i] == u'.')
           && r[i].unicode() < 128)
        ++i;
    return i >= 2 && i < r.size() && r[i] == u':' && r[0].isLetter();
}

} // namespace

void PerivoHtml::setSettingsFolder(const QString &windowsPath)
{
    settingsOverride() = windowsPath;
}

QString PerivoHtml::settingsFolder()
{
    if (!settingsOverride().isEmpty())
        return settingsOverride();
    return WinPath::profileFolder() + QStringLiteral("\\Application Data\\Tovrel");
}

QString PerivoHtml::mFilesFolder()
{
    return pathAndSlash(settingsFolder()) + QStringLiteral("mFiles");
}

QString PerivoHtml::tmpFilesFolder()
{
    return pathAndSlash(settingsFolder()) + QStringLiteral("tmpFiles");
}

namespace {

// What a character of a part's name becomes in a file name: the characters Windows forbids
// replaced as the common library does it, controls and invisible format characters (such as the
// right-to-left override, which would show "a\u202Etxt.exe" as "aexe.txt") dropped.
void appendCleanChar(QString &out, char32_t c)
{
    // The private-use characters that stand for forbidden ones in native names are those.
    if (c >= 0xF000 && c < 0xF080) {
        const QString mapped = WinPath::nameToNative(QString(QChar(char16_t(c))));
        if (mapped.size() == 1 && mapped[0].unicode() < 0x80)
            c = mapped[0].unicode();
    }
    switch (c) {
    case u'"':
    case 0x00AB:
    case 0x00BB: out += QStringLiteral("''"); return;
    case u'*':
    case u'/':
    case u'\\':
    case u':':
    case u'>':
    case u'<':
    case u'|': out += u' '; return;
    case u'?': out += u'&'; return;
    case 0x2013:
    case 0x2014: out += u'-'; return;
    default: break;
    }
    if (CleanText::isHidden(c))
        return;
    if (QChar::requiresSurrogates(c)) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else
        out += QChar(char16_t(c));
}

// The longest name a part file may have in bytes of its native form: the file-system limit of
// 255 less the suffix of the temporary file it is written through.
constexpr qsizetype kMaxNameBytes = 255 - 7;

qsizetype nativeBytes(QStringView name)
{
    return QFile::encodeName(WinPath::nameToNative(name.toString())).size();
}

// stem + suffix + ext, the stem cut at a whole character so that the name fits the limit.
QString fittedName(QStringView stem, QStringView suffix, QStringView ext)
{
    // Lengths are counted in native bytes, not characters. With UTF-8 names and the tail ".txt",
    // 244 of the 248 bytes remain for the stem, which is 122 Cyrillic letters. The suffix and
    // extension are added whole and never cut.
    const qsizetype tail = nativeBytes(suffix) + nativeBytes(ext);
    qsizetype used = 0, cut = 0;
    for (qsizetype i = 0; i < stem.size();) {
        // A surrogate pair is measured and kept as one unit, so the cut cannot split it.
        const qsizetype len = stem[i].isHighSurrogate() && i + 1 < stem.size() ? 2 : 1;
        used += nativeBytes(stem.sliced(i, len));
        if (used + tail > kMaxNameBytes)
            break;
        i += len;
        cut = i;
    }
    QString out = stem.first(cut).toString();
    // The cut may leave a blank or a dot at the end of the stem, which would then stand before the
    // suffix or extension.
    while (!out.isEmpty() && (out.back() == u' ' || out.back() == u'.'))
        out.chop(1);
    out += suffix;
    out += ext;
    return out;
}

// The part of a name that a shortened or numbered name keeps at its end: its extension, when
// it has one of a sensible length.
qsizetype extensionStart(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name with no dot, or with its last dot in front, has no extension. One longer than 32
    // characters with its dot is treated as part of the stem, so that it can be shortened.
    if (dot <= 0 || name.size() - dot > 32)
        return name.size();
    return dot;
}

// A name that no part written before took (in any letter case, as the path layer compares them).
QString claimName(const QString &name, QSet<QString> &taken)
{
    const qsizetype e = extensionStart(name);
    const QStringView stem = QStringView(name).first(e), ext = QStringView(name).sliced(e);
    QString candidate = nativeBytes(name) > kMaxNameBytes ? fittedName(stem, {}, ext) : name;
    // Numbers go on the original stem, so three parts named "a.txt" become "a.txt", "a (2).txt"
    // and "a (3).txt". The set holds folded names, so "A.TXT" collides with "a.txt" as well.
    for (int n = 2; taken.contains(Vb::FoldCase(candidate)); ++n)
        candidate = fittedName(stem, QStringLiteral(" (%1)").arg(n), ext);
    taken.insert(Vb::FoldCase(candidate));
    return candidate;
}

} // namespace

QString PerivoHtml::CleanFileName(const QString &nameIn)
{
    QString out;
    out.reserve(nameIn.size());
    for (qsizetype i = 0; i < nameIn.size(); ++i) {
        char32_t c = nameIn[i].unicode();
        // A pair is joined first, so that the test for hidden characters sees the whole code
        // point.
        if (QChar::isHighSurrogate(c) && i + 1 < nameIn.size() && nameIn[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(nameIn[i].unicode(), nameIn[i + 1].unicode());
            ++i;
        }
        appendCleanChar(out, c);
    }
    // Leading dots would make ".." or a hidden file of it; Windows keeps no trailing dots.
    qsizetype lead = 0;
    // Trimming follows the replacements because these can produce blanks: "../../x:y" first
    // becomes ".. .. x y" and ends as "x y". A name of dots alone ends empty, and the callers must
    // handle that: PartFileName falls back to "message", LoadMHT skips the part.
    while (lead < out.size() && (out[lead] == u'.' || out[lead] == u' '))
        ++lead;
    qsizetype end = out.size();
    while (end > lead && (out[end - 1] == u'.' || out[end - 1] == u' '))
        --end;
    return out.sliced(lead, end - lead);
}

QString PerivoHtml::PartFileName(const FilesRow &row)
{
    const QString named = CleanFileName(row.filename);
    if (!named.isEmpty())
        return named;
    if (row.subtype.compare(u"html", Qt::CaseInsensitive) == 0)
        return QStringLiteral("message.html");
    if (row.subtype.isEmpty())
        return QStringLiteral("message");
    if (row.subtype == u"plain")
        return QStringLiteral("message.txt");
    // The subtype is cleaned like a name before it serves as an extension: "x/y" gives "message.x
    // y". Names from here may repeat; PartFileNames makes them distinct.
    const QString sub = CleanFileName(row.subtype);
    return sub.isEmpty() ? QStringLiteral("message") : QStringLiteral("message.") + sub;
}

QStringList PerivoHtml::PartFileNames(const QList<FilesRow> &rows)
{
    QStringList names(rows.size());
    QSet<QString> taken;
    // Names are claimed from the last row to the first, so of two rows named "a.txt" the last
    // keeps the name and the first gets "a (2).txt". The result is still indexed by row.
    for (qsizetype r = rows.size() - 1; r >= 0; --r)
        names[r] = claimName(PartFileName(rows[r]), taken);
    return names;
}

// Fills three parallel lists in reverse row order and returns the 1-based number of the unnamed
// HTML row, or 0 when there is none. An empty FolderPath is replaced by the mFiles folder, which
// the caller gets back.
qint32 PerivoHtml::ExtractAttachments(const QList<FilesRow> &rows, QStringList &FileNames,
                                      QList<bool> &IsAttachments, QList<qint32> &AVPChk,
                                      QString &FolderPath)
{
    if (FolderPath.isEmpty())
        FolderPath = mFilesFolder();
    QDir().mkpath(WinPath::toNative(FolderPath));
    const qsizetype n = rows.size();
    // With no rows the three lists keep what the caller passed in, though the folder has been
    // made.
    if (n == 0)
        return 0;
    FileNames = QStringList(n);
    IsAttachments = QList<bool>(n, false);
    AVPChk = QList<qint32>(n, 0);
    qint32 result = 0;
    const QStringList partNames = PartFileNames(rows);
    try {
        for (qsizetype i = 0; i < n; ++i) {
            // List element i belongs to row n - 1 - i: with three rows, element 0 describes row 2.
            // partNames is indexed by row, not by list element.
            const qsizetype r = n - 1 - i;
            const FilesRow &row = rows[r];
            AVPChk[i] = row.AVPchecked;
            const QString &name = partNames[r];
            // The unnamed HTML part is listed but not written to disk; its number is returned
            // instead. As the rows are walked downwards, the lowest such row wins.
            if (row.filename.isEmpty() && row.subtype.compare(u"html", Qt::CaseInsensitive) == 0)
                result = qint32(r + 1);
            else
                writeBytes(pathAndSlash(FolderPath) + name, row.Data);
            FileNames[i] = name;
            IsAttachments[i] = row.ContentDisposition.toLower() == u"attachment";
        }
    } catch (const Vb::VbError &e) {
        // One failed write ends the loop. Earlier entries stay, the failed one and those after it
        // have empty names, and result keeps a row found before the failure.
        Boxes::msgError(e.number(), QStringLiteral("ExtractAttachments"), e.description());
    }
    return result;
}

namespace {

// Where the name of a page's first "charset=" declaration stands: its start and end, or -1.
std::pair<qsizetype, qsizetype> charsetSpan(QByteArrayView html)
{
    // Lowercasing a byte array keeps its length, so positions found in the copy hold in the
    // original.
    const qsizetype p = QByteArrayView(html).toByteArray().toLower().indexOf("charset=");
    if (p < 0)
        return {-1, -1};
    // Steps over the 8 characters of "charset=" and then over quotes and blanks. The span may be
    // empty: GetHtmlCharset then answers windows-1251, and EncodeHTML fills the name in.
    qsizetype i = p + 8;
    while (i < html.size() && (html[i] == '"' || html[i] == '\'' || html[i] == ' '))
        ++i;
    qsizetype e = i;
    while (e < html.size() && html[e] != '"' && html[e] != '\'' && html[e] != ';' && html[e] != '>'
           && html[e] != ' ' && html[e] != '/')
        ++e;
    return {i, e};
}

} // namespace

QString PerivoHtml::GetHtmlCharset(QByteArrayView html)
{
    const auto [i, e] = charsetSpan(html);
    if (i < 0)
        return QStringLiteral("windows-1251");
    const QString name = QString::fromLatin1(html.sliced(i, e - i)).trimmed().toLower();
    return name.isEmpty() ? QStringLiteral("windows-1251") : name;
}

QByteArray PerivoHtml::EncodeHTML(const QString &html, QString &charset)
{
    // The round trip is the test: a character that windows-1251 lacks comes back as "?", the
    // comparison fails and UTF-8 is used.
    QByteArray bytes = MailCodePage::toAnsi(html);
    if (MailCodePage::fromAnsi(bytes) == html) {
        charset = QStringLiteral("windows-1251");
    } else {
        charset = QStringLiteral("utf-8");
        bytes = html.toUtf8();
    }
    // The span is sought in the final bytes, after the encoding is chosen, so its positions fit
    // them and the declared name matches what they hold.
    const auto [i, e] = charsetSpan(bytes);
    if (i < 0)
        DeclareCharset(bytes, charset);
    else
        bytes.replace(i, e - i, charset.toLatin1());
    return bytes;
}

void PerivoHtml::DeclareCharset(QByteArray &html, const QString &charset)
{
    static const QByteArray allowed = "abcdefghijklmnopqrstuvwxyz0123456789-_.:";
    const QByteArray name = charset.trimmed().toLatin1().toLower();
    if (name.isEmpty() || name.size() > 40 || html.toLower().contains("charset="))
        return;
    // The name goes into a quoted attribute, where a quote or ">" would end it early. Characters
    // outside Latin-1 have become "?" by now and are refused here too.
    for (char c : name)
        if (!allowed.contains(c))
            return;
    const QByteArray meta = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + name + "\">";
    // The tag goes after the head tag, else after a doctype that opens the page, else at the very
    // start. In "<html><head><title>" the ">" of the head stands at 11, so the insertion is at 12.
    // A tag not closed within the first 4096 bytes counts as absent.
    const QByteArray lower = html.left(4096).toLower();
    qsizetype at = lower.indexOf("<head");
    if (at < 0 && lower.trimmed().startsWith("<!doctype"))
        at = lower.indexOf("<!doctype");
    const qsizetype end = at < 0 ? -1 : lower.indexOf('>', at);
    html.insert(end < 0 ? 0 : end + 1, meta);
}

QString PerivoHtml::RecodeHTML(const QByteArray &html, QString &text)
{
    QString charset = GetHtmlCharset(html);
    MailCodePage::Code code = MailCodePage::fromCharset(charset);
    // A page in windows-1251 that declares UTF-8 (as the composer once stored its pages) is
    // read as what it is.
    if (code == MailCodePage::UTF8 && !html.isValidUtf8()) {
        code = MailCodePage::Win;
        charset = QStringLiteral("windows-1251");
    }
    // An unknown label is read as windows-1251, while the returned charset keeps the page's own
    // wording.
    if (code == MailCodePage::NoCode)
        code = MailCodePage::Win;
    text = MailCodePage::decode(html, code);
    return charset;
}

QString PerivoHtml::CreateHTML(const QList<FilesRow> &rows, qsizetype current, const QString &FolderPath,
                               QString *CodePage, bool ForSaving)
{
    if (current < 0 || current >= rows.size())
        return {};  // no current row: nothing to show
    const QString F = FolderPath;
    // Takes the last folder name, "mFiles" from "C:\X\mFiles\", for the relative links of a saved
    // page such as "mFiles/a.gif".
    QString T = F;
    while (T.endsWith(u'\\'))
        T.chop(1);
    T = T.mid(T.lastIndexOf(u'\\') + 1);
    QByteArray data = rows[current].Data;
    data.replace('\0', QByteArray());
    QString H, B, charset;
    // For viewing, the text is decoded by its charset and linked to full file URLs, and the Base
    // tag stays. For saving, each byte becomes one character through windows-1251, so that toAnsi
    // can restore the page's bytes whatever its charset; references become absolute.
    if (!ForSaving) {
        charset = RecodeHTML(data, H);
        B = GetBaseUrl(H, 0);
    } else {
        H = MailCodePage::fromAnsi(data);
        ConvertAllReftoLocal(H);
        charset = GetHtmlCharset(data);
    }
    if (CodePage)
        *CodePage = charset;
    const QStringList names = PartFileNames(rows);
    for (qsizetype r = rows.size() - 1; r >= 0; --r) {
        const FilesRow &row = rows[r];
        const QString &name = names[r];
        const QString P = pathAndSlash(F) + name;
        const QString target = ForSaving ? GetUnicodeHTMLString(T + u'/' + name) : fileTarget(P);
        if (!row.ContentID.isEmpty())
            replaceCid(H, row.ContentID, target);
        if (!row.ContentLocation.isEmpty()) {
            // The full location goes first because the short form may be its tail; the other order
            // would leave the host and folder standing before the target.
            H.replace(row.ContentLocation, target, Qt::CaseInsensitive);
            if (!ForSaving && !B.isEmpty()) {
                const QString S = GetShortLocation(row.ContentLocation, B);
                if (!S.isEmpty()) {
                    // The form with "../" must be replaced before the bare name, or the "../"
                    // would remain in front of the target.
                    if (!S.contains(u'/'))
                        H.replace(QStringLiteral("../") + S, target, Qt::CaseInsensitive);
                    H.replace(S, target, Qt::CaseInsensitive);
                }
            }
        }
    }
    return H;
}

PerivoHtml::MhtPage PerivoHtml::LoadMHT(const QString &FilePath)
{
    QFile f(WinPath::toNative(FilePath));
    if (!f.open(QIODevice::ReadOnly))
        Vb::raise(Vb::errFileNotFound, {}, FilePath);
    const QByteArray bytes = f.readAll();
    f.close();
    mailHeader R;
    PerivoMime::GetSubItems(bytes, R);
    MhtPage page;
    // A readable text settles the matter: it is returned alone, and the scratch folder is not
    // touched.
    if (!R.Message.isEmpty()) {
        page.kind = MhtPage::PlainText;
        page.text = R.Message;
        return page;
    }
    const qsizetype N = R.attFiles.size();
    if (N == 0)
        return page;
    const QString folder = tmpFilesFolder();
    const QString native = WinPath::toNative(folder);
    QDir dir(native);
    QDir().mkpath(native);
    // Files of the page loaded before are removed ahead of any writing; subfolders stay.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
    QString H;
    // The last part in the list is taken as the page itself. It is decoded before the loop, which
    // rewrites its references as each part gets a file name.
    RecodeHTML(R.attFiles[N - 1].fData, H);
    QSet<QString> taken;
    for (const AttachFile &a : R.attFiles) {
        QString name = a.fname;
        // The first "<" and ">" are dropped here because CleanFileName would make blanks of them:
        // "a<b" becomes "ab", not "a b".
        const qsizetype lt = name.indexOf(u'<');
        if (lt >= 0)
            name.remove(lt, 1);
        const qsizetype gt = name.indexOf(u'>');
        if (gt >= 0)
            name.remove(gt, 1);
        name = CleanFileName(name);
        // A part without a usable name is neither written nor linked.
        if (name.isEmpty())
            continue;
        name = claimName(name, taken);
        const QString path = pathAndSlash(folder) + name;
        writeBytes(path, a.fData);
        // Pending events run here, so other handlers may execute while the folder is only partly
        // filled.
        Vb::DoEvents();
        if (!a.Content_ID.isEmpty())
            replaceCid(H, a.Content_ID, fileTarget(path));
    }
    H.remove(QChar(0));
    page.kind = MhtPage::Html;
    page.text = H;
    return page;
}

// Each UTF-16 unit becomes a decimal reference, so "a/b" gives "&#97;&#47;&#98;".
QString PerivoHtml::GetUnicodeHTMLString(const QString &s)
{
    QString out;
    out.reserve(s.size() * 7);
    for (QChar c : s) {
        out += QStringLiteral("&#");
        out += QString::number(c.unicode());
        out += u';';
    }
    return out;
}

QString PerivoHtml::DocBlancHeader()
{
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><html><head>"
                          "<META http-equiv=Content-Type content=\"text/html; charset=windows-1251\">"
                          "<META content=\"MSHTML 6.00.2600.0\" name=GENERATOR></head>");
}

QString PerivoHtml::docBlanc()
{
    return DocBlancHeader() + QStringLiteral("<BODY></BODY></html>");
}

namespace {

// The first mailbox of an address list ("Анна <a@x>, Борис <b@y>" gives "Анна <a@x>").
QString firstMailbox(const QString &list)
{
    // Blank pieces, as a leading comma gives, are passed over. If there is nothing else, the list
    // itself is returned.
    for (const QString &piece : PerivoMime::SplitAddressList(list))
        if (!piece.trimmed().isEmpty())
            return piece;
    return list;
}

} // namespace

QString PerivoHtml::GetName(const QString &strEmail)
{
    const QString first = firstMailbox(strEmail);
    const qsizetype p = first.indexOf(u'<');
    // An address without "<" has no name part, so "a@x" gives an empty name, while GetEmail
    // returns it whole.
    if (p < 0)
        return {};
    QString s = first.left(p);
    s.remove(u'"');
    return trimBlanks(s);
}

QString PerivoHtml::GetEmail(const QString &str)
{
    const QString s = trimBlanks(firstMailbox(str));
    const qsizetype lt = s.indexOf(u'<');
    const qsizetype gt = s.lastIndexOf(u'>');
    // Without a closing bracket after the opening one the whole trimmed mailbox is the answer.
    if (lt >= 0 && gt > lt)
        return trimBlanks(s.mid(lt + 1, gt - lt - 1));
    return s;
}

void PerivoHtml::ClearMailFiles()
{
    const QString native = WinPath::toNative(mFilesFolder());
    QDir dir(native);
    if (!dir.exists()) {
        QDir().mkpath(native);
        return;
    }
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        // Write permission is added first because Windows refuses to delete a read-only file.
        QFile::setPermissions(fi.absoluteFilePath(), QFile::permissions(fi.absoluteFilePath())
                                                         | QFileDevice::WriteOwner);
        QFile::remove(fi.absoluteFilePath());
    }
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        QDir(fi.absoluteFilePath()).removeRecursively();
}

// --- base URL and reference rewriting -------------------------------------------------------

QString PerivoHtml::GetBaseUrl(QString &HtmlDoc, int Flags)
{
    const qsizetype b = HtmlDoc.indexOf(QStringLiteral("<Base"), 0, Qt::CaseInsensitive);
    if (b < 0)
        return {};
    const qsizetype gt = HtmlDoc.indexOf(u'>', b + 5);
    const qsizetype h = HtmlDoc.indexOf(QStringLiteral("href"), b + 5, Qt::CaseInsensitive);
    // The href must lie inside this tag; one found beyond its ">" belongs to another element.
    if (gt < 0 || h < 0 || h > gt)
        return {};
    // Five characters skip "href" and the one after it. In "href =" that is the blank, so the "="
    // is still there and is removed next.
    QString raw = HtmlDoc.mid(h + 5, gt - (h + 5));
    const qsizetype eq = raw.indexOf(u'=');
    if (eq >= 0)
        raw.remove(eq, 1);
    raw = trimBlanks(raw);
    if (raw.endsWith(u'/') && raw.size() >= 2 && (raw[raw.size() - 2] == u'"' || raw[raw.size() - 2] == u' '))
        raw = trimBlanks(raw.chopped(1));  // a self-closing "/>"
    raw.remove(u'"');
    if (Flags == 1)
        HtmlDoc.remove(b, gt - b + 1);
    return raw;
}

// On success valueStart and valueEnd bound the raw text to replace, while value is trimmed and may
// be shorter than that range. On failure the three keep their old contents.
bool PerivoHtml::FindTagAttribute(const QString &text, qsizetype start, const QString &name,
                                  qsizetype &valueStart, qsizetype &valueEnd, QString &value)
{
    if (name.isEmpty())
        return false;
    qsizetype o = text.indexOf(name + u'=', start, Qt::CaseInsensitive);
    if (o < 0)
        o = text.indexOf(name + QStringLiteral(" ="), start, Qt::CaseInsensitive);
    if (o < 0)
        return false;
    const qsizetype rawStart = o + name.size();
    const qsizetype gt = text.indexOf(u'>', o);
    if (gt < 0)
        return false;
    const QStringView raw = QStringView(text).sliced(rawStart, gt - rawStart);
    const qsizetype dq = raw.indexOf(u'"'), sq = raw.indexOf(u'\'');
    // The quote that comes first is the delimiter, so an apostrophe inside a double-quoted value
    // does not end it.
    if (dq >= 0 && (sq < 0 || dq < sq)) {
        const qsizetype last = raw.lastIndexOf(u'"');
        valueStart = rawStart + dq + 1;
        valueEnd = rawStart + (last > dq ? last : raw.size());
    } else if (sq >= 0) {
        const qsizetype last = raw.lastIndexOf(u'\'');
        valueStart = rawStart + sq + 1;
        valueEnd = rawStart + (last > sq ? last : raw.size());
    } else {
        // raw begins right after the name with "=" or " =", so eq is 0 or 1.
        const qsizetype eq = raw.indexOf(u'=');
        valueStart = rawStart + eq + 1;
        valueEnd = gt;
    }
    value = trimBlanks(text.mid(valueStart, valueEnd - valueStart));
    if (value.startsWith(u'='))
        value.remove(0, 1);
    return true;
}

void PerivoHtml::ConvertAllReftoLocal(QString &HtmlDoc)
{
    // Flag 1 cuts the Base tag from the page, so the references are made absolute against the
    // address it held.
    const QString base = GetBaseUrl(HtmlDoc, 1);
    if (base.isEmpty() || base.startsWith(QStringLiteral("file://"), Qt::CaseInsensitive))
        return;
    for (const QString &name : {QStringLiteral("href"), QStringLiteral("background"), QStringLiteral("src")}) {
        qsizetype pos = 0, vs = 0, ve = 0;
        QString value;
        while (FindTagAttribute(HtmlDoc, pos, name, vs, ve, value)) {
            const QString abs = ConvertReftoAbs(value, base);
            HtmlDoc.replace(vs, ve - vs, abs);
            // The search goes on after the inserted text, whose length may differ from the old
            // value's, so a URL just written is not searched again.
            pos = vs + abs.size();
            // An empty replacement leaves pos at vs; the extra step keeps the search moving
            // forward.
            if (pos <= vs)
                pos = vs + 1;
        }
    }
}

QString PerivoHtml::ConvertReftoAbs(const QString &href, const QString &BaseURL)
{
    QString r = trimBlanks(href);
    if (r.isEmpty())
        return {};
    QString D = trimBlanks(BaseURL);
    if (D.endsWith(u'/'))
        D.chop(1);
    else if (D.contains(u'/'))
        D.truncate(D.lastIndexOf(u'/'));
    if (r.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
        || r.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive)
        || r.startsWith(QStringLiteral("file://"), Qt::CaseInsensitive) || hasScheme(r) || r.startsWith(u'#'))
        return r;
    if (D.isEmpty())
        return r;
    if (r.startsWith(u'/')) {  // from the host's root
        const qsizetype scheme = D.indexOf(QStringLiteral("://"));
        if (scheme >= 0) {
            const qsizetype slash = D.indexOf(u'/', scheme + 3);
            return (slash < 0 ? D : D.left(slash)) + r;
        }
    }
    if (!r.contains(u'/'))
        return D + u'/' + r;
    while (r.contains(QStringLiteral("../"))) {
        r = r.mid(3);
        if (D.contains(u'/') && !D.endsWith(u'/') && D.lastIndexOf(u'/') > D.indexOf(QStringLiteral("//")) + 1)
            D.truncate(D.lastIndexOf(u'/'));
    }
    if (r.contains(QStringLiteral("./")))
        return BaseURL;
    return D + u'/' + r;
}

QString PerivoHtml::GetShortLocation(const QString &ContentLocation, const QString &BaseURL)
{
    const qsizetype slash = BaseURL.indexOf(u'/', 7);
    if (slash < 0)
        return {};
    const QString host = BaseURL.left(slash + 1);
    if (!ContentLocation.contains(host, Qt::CaseInsensitive))
        return {};
    const QString locPath = ContentLocation.mid(host.size());
    const QString basePath = BaseURL.mid(host.size());
    if (CountSlashes(locPath) == CountSlashes(basePath)) {
        const QString folder = BaseURL.left(BaseURL.lastIndexOf(u'/') + 1);
        if (ContentLocation.startsWith(folder, Qt::CaseInsensitive))
            return ContentLocation.mid(folder.size());
        return QStringLiteral("../") + locPath;
    }
    return locPath.contains(u'/') ? QString() : locPath;
}
