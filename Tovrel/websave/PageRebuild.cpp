#include "Tovrel/websave/PageRebuild.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"

#include <QFile>
#include <QFileInfo>

namespace WebSave {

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

bool RebuildHtmlFromDom(const PageDocument &doc, const QString &file)
{
    const QByteArray bytes = rebuiltHtml(doc).toUtf8();
    if (AtomicFile::writeFile(file, bytes))
        return true;
    const int answer = Boxes::MsgBox(QStringLiteral("Ошибка при сохранении файла. Продолжить сохранение страницы?\n")
                                         + WinPath::fromNative(file),
                                     Boxes::vbYesNo | Boxes::vbCritical);
    if (answer == Boxes::vbYes)
        return true;
    if (QFileInfo(file).isFile() && QFileInfo(file).size() == 0)
        QFile::remove(file);
    return false;
}

} // namespace WebSave
