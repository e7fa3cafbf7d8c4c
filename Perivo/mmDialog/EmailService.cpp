#include "Perivo/mmDialog/EmailService.h"

#include "Platform/Socket/LocalLineServer.h"

namespace EmailService {

QString socketName()
{
    return LocalLineServer::runtimeFolder() + QStringLiteral("/Email-mailto");
}

bool folderMoved(const QString &oldPath, const QString &newPath, int timeoutMs)
{
    // A path holds neither a tab nor a line end: the line cannot be read another way.
    if (oldPath.isEmpty() || newPath.isEmpty() || oldPath.contains(u'\t') || newPath.contains(u'\t')
        || oldPath.contains(u'\n') || newPath.contains(u'\n'))
        return false;
    QByteArray answer;
    return LocalLineServer::ask(socketName(), "moved " + oldPath.toUtf8() + '\t' + newPath.toUtf8(), answer, timeoutMs)
           && answer == "ok";
}

} // namespace EmailService
