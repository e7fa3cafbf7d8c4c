#include "Tovrel/newproject/ProjectInfo.h"

#include "Tovrel/ftp/FtpWorkFile.h"
#include "Quenta/ProjectComments.h"
#include "Quenta/cQuenta.h"
#include "Quenta/cShell.h"

namespace ProjectInfo {

QString ReadCommentsFromLnk(const QString &path)
{
    QString exe, dir, args, icon, description;
    qint32 index = 0, show = 0;
    cShell shell;
    if (!shell.GetShellLinkInfo(path, exe, dir, args, icon, index, show, false, &description))
        return {};
    return description;
}

QString ReadUrlComments(const QString &file)
{
    return FtpWork::ReadUrlComments(file);
}

QString oneLine(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &c : out)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return out;
}

void WriteUrlComments(const QString &text, const QString &file)
{
    // A line break would end the value and start a key of its own.
    FtpWork::WriteUrlComments(oneLine(text), file);
}

QString readComments(const QString &fPath, int typeObject)
{
    switch (typeObject) {
    case Folder:
    case Relative:
        return ProjectComments::commentsOf(cQuenta::instance().ReadTextFile(fPath));
    case Shortcut:
        return ReadCommentsFromLnk(fPath);
    case UrlProject:
        return ReadUrlComments(fPath);
    default:
        return {};
    }
}

bool storeComments(const QString &fPath, int typeObject, const QString &text)
{
    switch (typeObject) {
    case Folder:
    case Relative:
        ProjectComments::write(fPath, text);
        return true;
    case UrlProject:
        WriteUrlComments(text, fPath);
        return true;
    default:
        return false;
    }
}

} // namespace ProjectInfo
