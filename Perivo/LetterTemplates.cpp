/*
 * Saves letters as HTML template pages and loads them again with their pictures. Save copies the
 * local pictures into a folder beside the page, named by PictureFolder, and rewrites the
 * references to be relative to it; Apply makes them absolute again and lists the pictures found
 * there. Both rely on PictureReferences to find pictures and on the same folder naming, so a
 * change to either must suit both directions. Template paths are in Windows form and pass through
 * WinPath::toNative before Qt touches the disk.
 */
#include "Perivo/LetterTemplates.h"

#include "Perivo/formats/PerivoHtml.h"
#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/FileOperation.h"
#include "Platform/Settings/CodePage.h"
#include "Quenta/cQuenta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVariantMap>

namespace LetterTemplates {

namespace {

// Accepts both kinds of slash and gives -1 when there is none, so nameOf then returns the whole
// string.
qsizetype lastSeparator(const QString &path)
{
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

QString nameOf(const QString &path)
{
    return path.mid(lastSeparator(path) + 1);
}

// Only a dot after the last separator counts: "C:\a.b\page" has no extension and stays whole,
// while "C:\a.b\page.htm" loses ".htm".
QString withoutExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > lastSeparator(path) ? path.left(dot) : path;
}

QString extensionOf(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > lastSeparator(path) ? path.mid(dot + 1) : QString();
}

// "&#1092;" and "&#x444;" back to their characters.
QString decodeCharRefs(const QString &s)
{
    static const QRegularExpression ref(QStringLiteral("&#(x[0-9a-f]+|[0-9]+);"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype at = 0;
    for (auto it = ref.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        out += s.mid(at, m.capturedStart() - at);
        const QString n = m.captured(1);
        bool ok = false;
        // A number that is zero, too large for uint or above 0x10FFFF is not a character, and its
        // reference stays in the text as written.
        const uint code = n.startsWith(u'x', Qt::CaseInsensitive) ? n.mid(1).toUInt(&ok, 16) : n.toUInt(&ok);
        if (ok && code > 0 && code <= 0x10FFFF)
            out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        else
            out += m.captured(0);
        at = m.capturedEnd();
    }
    return out + s.mid(at);
}

// The local path a reference names: "file://" removed in any case, "/C:\..." as "C:\...".
QString localPath(const QString &reference)
{
    QString r = reference;
    r.remove(QStringLiteral("file://"), Qt::CaseInsensitive);
    if (r.size() > 2 && r[0] == u'/' && r[1].isLetter() && r[2] == u':')
        r.remove(0, 1);
    return r;
}

bool isFile(const QString &windowsPath)
{
    return !windowsPath.isEmpty() && QFileInfo(WinPath::toNative(windowsPath)).isFile();
}

void replaceFirst(QString &text, const QString &what, const QString &with, bool *found = nullptr)
{
    // An empty search text counts as not found; indexOf would otherwise match it at 0 and insert
    // the replacement there.
    const qsizetype at = what.isEmpty() ? -1 : text.indexOf(what, 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.replace(at, what.size(), with);
    if (found)
        *found = at >= 0;
}

// The existing files below folder that the page refers to, each once.
QStringList picturesInside(const QString &html, const QString &folder)
{
    QStringList out;
    for (const QString &ref : PictureReferences(html)) {
        const QString p = localPath(decodeCharRefs(ref));
        // Web addresses drop out because they name no existing file. Paths are compared without
        // case, as Windows does, so one picture spelled two ways is listed once.
        if (isFile(p) && IsInside(p, folder) && !out.contains(p, Qt::CaseInsensitive))
            out << p;
    }
    return out;
}

QString plainTextPage(const QString &text)
{
    // Escaping comes first, or the BR tags added below would be escaped too. "\r\n" is replaced
    // before the lone "\n" so that no "\r" is left behind.
    QString body = text.toHtmlEscaped();
    body.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
    body.replace(u'\n', QStringLiteral("<BR>"));
    return PerivoHtml::DocBlancHeader() + QStringLiteral("<BODY>") + body + QStringLiteral("</BODY></html>");
}

} // namespace

QString Root()
{
    cQuenta &q = cQuenta::instance();
    const QString root = q.PathAndSlash(q.GetIniPath()) + QStringLiteral("mTemplates");
    QDir().mkpath(WinPath::toNative(root));
    return root;
}

// Only trims the subject, so the name may still hold characters that Save refuses.
QString ProposedName(const QString &subject)
{
    const QString s = subject.trimmed();
    return (s.isEmpty() ? QStringLiteral("Noname") : s) + QStringLiteral(".htm");
}

// Gives "" unless the dialog answered OK, so callers need to test only for an empty path.
QString SelectFile(int Action, const QString &fileName)
{
    const QString root = Root();
    QVariantMap arguments{{QStringLiteral("Root"), root}, {QStringLiteral("Action"), Action}};
    if (!fileName.isEmpty())
        arguments.insert(QStringLiteral("FilePath"), cQuenta::instance().PathAndSlash(root) + fileName);
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmSelectFile"), arguments);
    return answer.value(QStringLiteral("OK")).toBool() ? answer.value(QStringLiteral("FilePath")).toString() : QString();
}

QString PictureFolder(const QString &templatePath)
{
    return withoutExtension(templatePath) + QStringLiteral(".files");
}

bool IsInside(const QString &path, const QString &folder)
{
    // canonicalFilePath resolves links and ".." and is empty for a path that does not exist, so
    // both must exist for a true result.
    const QString p = QFileInfo(WinPath::toNative(path)).canonicalFilePath();
    const QString f = QFileInfo(WinPath::toNative(folder)).canonicalFilePath();
    // The added slash keeps a sibling such as "a.files2" from passing as inside "a.files"; the
    // folder itself does not count either.
    return !p.isEmpty() && !f.isEmpty() && p.startsWith(f + u'/');
}

QStringList PictureReferences(const QString &html)
{
    static const QRegularExpression tag(
        QStringLiteral("<(body|img)\\b[^>]*?\\s(background|src)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const bool body = m.captured(1).compare(QLatin1String("body"), Qt::CaseInsensitive) == 0;
        const bool background = m.captured(2).compare(QLatin1String("background"), Qt::CaseInsensitive) == 0;
        // Keeps body with background and img with src; the crossed pairs, body with src and img
        // with background, are skipped.
        if (body != background)
            continue;
        // Only one of the three groups can match, for a double-quoted, single-quoted or bare
        // value, so joining them yields that value.
        const QString v = m.captured(3) + m.captured(4) + m.captured(5);
        if (!v.isEmpty())
            out << v;
    }
    return out;
}

QStringList Save(const QString &path, const QString &html)
{
    const QString name = nameOf(path);
    QString allowed = name;
    cQuenta::instance().ReplNotAllowedSymb(allowed);
    // ReplNotAllowedSymb works on a copy, and a name it would alter is refused rather than
    // silently changed. This and the folder check come before anything is written.
    if (name.isEmpty() || allowed != name || name.trimmed().isEmpty())
        Vb::raise(Vb::errBadFileNameOrNumber, QStringLiteral("Недопустимое имя шаблона: ") + name, path);
    const QString parent = path.left(lastSeparator(path));
    if (!QFileInfo(WinPath::toNative(parent)).isDir())
        Vb::raise(Vb::errPathNotFound, QStringLiteral("Папка не найдена: ") + parent, path);

    const QString folder = PictureFolder(path);
    const QString folderName = nameOf(folder);
    QString text = html;
    QStringList copies;
    // Only references to existing local files are copied and rewritten; web addresses stay as they
    // are. For "C:\t\a.htm", a reference to "C:\p\x.gif" becomes "a.files\x.gif".
    for (const QString &V : PictureReferences(html)) {
        const QString R = localPath(V);
        if (!isFile(R))
            continue;
        copies << R;
        const QString N = folderName + u'\\' + nameOf(R);
        bool found = false;
        replaceFirst(text, V, N, &found);
        if (!found)
            replaceFirst(text, R, N);
    }
    if (!copies.isEmpty()) {
        QDir().mkpath(WinPath::toNative(folder));
        // A page whose pictures did not all arrive is not saved as though they had.
        if (!FileOperation(FileOperation::FO_COPY, copies, {folder}, 0).run().ok())
            Vb::raise(75, QStringLiteral("Не удалось скопировать рисунки шаблона в папку ") + folder);
    }

    AtomicFile::SaveFile f(WinPath::toNative(path));
    // Windows-1251 as before where it holds every character, else UTF-8, declared in the page; a
    // page that names a charset names the one it is written in.
    QString charset;
    const QByteArray encoded = PerivoHtml::EncodeHTML(text, charset);
    const bool declared = text.contains(QLatin1String("charset="), Qt::CaseInsensitive);
    const bool utf8 = charset.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0;
    // A page that declares no charset and does not need UTF-8 is written as plain ANSI, which
    // Apply reads back as windows-1251.
    const QByteArray bytes = (utf8 || declared ? encoded : CodePage::toAnsi(text)) + "\r\n";
    // The write counts only when every byte was taken and commit succeeded.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        Vb::raise(Vb::errPathFileAccess, QStringLiteral("Не удалось записать шаблон ") + path + u'\n' + f.errorString(), path);
    return copies;
}

QString SaveLetterAsTemplate(const QString &subject, const QString &html)
{
    const QString path = SelectFile(1, ProposedName(subject));
    if (path.isEmpty())
        return {};
    // Errors raised by Save are shown here and turned into "", so to the caller a failed save
    // looks the same as a cancelled dialog.
    try {
        Save(path, html);
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(e.description(), Boxes::vbCritical, QStringLiteral("Сохранить как шаблон"));
        return {};
    }
    return path;
}

Applied Apply(const QString &path)
{
    Applied a;
    if (extensionOf(path).compare(QLatin1String("mht"), Qt::CaseInsensitive) == 0) {
        const PerivoHtml::MhtPage page = PerivoHtml::LoadMHT(path);
        switch (page.kind) {
        case PerivoHtml::MhtPage::PlainText: a.html = plainTextPage(page.text); break;
        case PerivoHtml::MhtPage::Blank: a.html = PerivoHtml::docBlanc(); break;
        case PerivoHtml::MhtPage::Html:
            a.html = page.text;
            // The pictures of an mht page are looked for in the mail library's temporary folder,
            // not beside the template.
            a.pictures = picturesInside(a.html, PerivoHtml::tmpFilesFolder());
            break;
        }
        return a;
    }
    QFile f(WinPath::toNative(path));
    if (!f.open(QIODevice::ReadOnly))
        Vb::raise(Vb::errFileNotFound, QStringLiteral("Не удалось прочитать шаблон ") + path, path);
    // The charset the page declares; windows-1251 where it names none.
    QString text;
    PerivoHtml::RecodeHTML(f.readAll(), text);
    const QString folder = PictureFolder(path);
    const QString F = nameOf(folder);
    const QString A = QStringLiteral("file://") + folder;
    text.replace(F, A, Qt::CaseInsensitive);
    text.replace(PerivoHtml::GetUnicodeHTMLString(F), A, Qt::CaseInsensitive);
    a.html = text;
    // Must follow the replacement: a reference that is still relative would be looked up from the
    // current directory.
    a.pictures = picturesInside(text, folder);
    return a;
}

} // namespace LetterTemplates
