/*
 * Converts project comments to their stored form and back, and saves them.
 */
#include "Quenta/ProjectComments.h"

#include "Quenta/cQuenta.h"

namespace ProjectComments {

QString fileText(const QString &comments)
{
    if (comments.isEmpty())
        return {};
    QString text = comments;
    // Reduced to LF first, since replacing LF directly would turn an existing CR LF into CR CR LF.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\n', QLatin1String("\r\n"));
    return text + QStringLiteral("\r\n");
}

QString commentsOf(const QString &fileText)
{
    return fileText.endsWith(QLatin1String("\r\n")) ? fileText.chopped(2) : fileText;
}

void write(const QString &path, const QString &comments)
{
    cQuenta::instance().SaveTextFile(path, fileText(comments));
}

} // namespace ProjectComments
