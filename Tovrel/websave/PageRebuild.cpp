/*
 * Produces the HTML of a shown document and writes it to a file. rebuiltHtml picks the source, the
 * engine's markup first and framesetHtml second; rebuiltHtmlFile makes the charset declaration
 * agree with the UTF-8 bytes; RebuildHtmlFromDom writes them and puts a failed write to the user.
 */
#include "Tovrel/websave/PageRebuild.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace WebSave {

// Frame lines come from the whole element list in its order. Without a frameset element the result
// is the head alone, with no closing frameset line.
QString framesetHtml(const PageDocument &doc)
{
    QString out = QStringLiteral("<head>");
    if (!doc.title().isEmpty())
        out += QStringLiteral("<title>") + doc.title().toHtmlEscaped() + QStringLiteral("</title>");
    out += QStringLiteral("</head>");
    const QList<PageElement> all = doc.elements();
    bool framesetSeen = false;
    for (const PageElement &e : all) {
        if (e.tag != QLatin1String("frameset"))
            continue;
        framesetSeen = true;
        for (const char *attr : {"cols", "rows"}) {
            const QString v = e.attributes.value(QLatin1String(attr));
            if (!v.isEmpty())
                out += QStringLiteral("<frameset ") + QLatin1String(attr) + QStringLiteral("=\"") + v.toHtmlEscaped()
                       + QStringLiteral("\">\r\n");
        }
        break;
    }
    if (!framesetSeen)
        return out;
    for (const PageElement &e : all)
        if (e.tag == QLatin1String("frame"))
            out += QStringLiteral("<frame name=\"") + e.attributes.value(QStringLiteral("name")).toHtmlEscaped()
                   + QStringLiteral("\" src=\"") + e.attributes.value(QStringLiteral("src")).toHtmlEscaped()
                   + QStringLiteral("\">\r\n");
    out += QStringLiteral("</frameset>\r\n");
    return out;
}

// Empty when the engine gives no markup and the document has no frameset element.
QString rebuiltHtml(const PageDocument &doc)
{
    const QString m = doc.markup();
    if (!m.isEmpty())
        return m;
    for (const PageElement &e : doc.elements())
        if (e.tag == QLatin1String("frameset"))
            return framesetHtml(doc);
    return {};
}

QByteArray rebuiltHtmlFile(const PageDocument &doc)
{
    QString html = rebuiltHtml(doc);
    if (html.isEmpty())
        return {};
    static const QRegularExpression meta(QStringLiteral("<meta\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    // The first group keeps the name, the equals sign and an opening quote; the second is the
    // value, ending at a quote, space, semicolon, slash or closing bracket. So
    // "charset=windows-1251" becomes "charset=utf-8" and the quote after it stays.
    static const QRegularExpression charset(QStringLiteral("(charset\\s*=\\s*[\"']?)([^\"'\\s;/>]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    bool named = false;
    QString out;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = meta.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString tag = m.captured(0);
        if (charset.match(tag).hasMatch()) {
            tag.replace(charset, QStringLiteral("\\1utf-8"));
            named = true;
        }
        // The text between two meta tags is copied unchanged; "at" marks the end of the last tag
        // handled.
        out += QStringView(html).mid(at, m.capturedStart(0) - at);
        out += tag;
        at = m.capturedEnd(0);
    }
    out += QStringView(html).mid(at);
    if (!named) {
        static const QRegularExpression head(QStringLiteral("<head\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch h = head.match(out);
        // Without a head tag the declaration goes to the very start of the text.
        out.insert(h.hasMatch() ? h.capturedEnd(0) : 0, QStringLiteral("<meta charset=\"utf-8\">"));
    }
    return out.toUtf8();
}

bool RebuildHtmlFromDom(const PageDocument &doc, const QString &file)
{
    // A document with nothing to write gives no bytes, and an empty file is then written without a
    // question.
    const QByteArray bytes = rebuiltHtmlFile(doc);
    if (AtomicFile::writeFile(file, bytes))
        return true;
    const int answer = Boxes::MsgBox(QStringLiteral("Ошибка при сохранении файла. Продолжить сохранение страницы?\n")
                                         + WinPath::fromNative(file),
                                     Boxes::vbYesNo | Boxes::vbCritical);
    // True means that saving goes on, not that the file exists: after a failed write and the
    // answer Yes nothing more is written here.
    if (answer == Boxes::vbYes)
        return true;
    // Only an empty file is removed, so one with content at that path stays.
    if (QFileInfo(file).isFile() && QFileInfo(file).size() == 0)
        QFile::remove(file);
    return false;
}

} // namespace WebSave
