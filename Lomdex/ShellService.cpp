/*
 * Hands a web address to the running shell over a local socket. openInShellBrowser packs the
 * address as ANSI bytes with a closing zero, request turns them back into text and sends it as
 * UTF-8, and success means an answer that begins with "ok".
 */
#include "Lomdex/ShellService.h"

#include "Platform/Settings/CodePage.h"
#include "Platform/Socket/LocalLineServer.h"
#include "Quenta/wOptions.h"

namespace Lomdex::ShellService {

QString socketName()
{
    return LocalLineServer::runtimeFolder() + QStringLiteral("/Tovrel.exe-webNavigate");
}

bool request(const QString &service, const QString &topic, const QByteArray &data)
{
    if (service != QLatin1String("Tovrel.exe") || topic != QLatin1String("webNavigate"))
        return false;
    QByteArray bytes = data;
    // The closing zero belongs to the request form, not to the address, so one is taken off before
    // decoding.
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    // One line: a line break inside the address would end it early.
    QString address = CodePage::fromAnsi(bytes);
    address.remove(u'\r');
    address.remove(u'\n');
    QByteArray answer;
    return LocalLineServer::ask(socketName(), "webNavigate " + address.toUtf8(), answer, 2000) &&
           answer.startsWith("ok");
}

bool openInShellBrowser(const QString &address)
{
    if (wOptions().BrowserType() != BrowserTypes::brInternal)
        return false;
    QByteArray data = CodePage::toAnsi(address);
    data.append('\0');
    return request(QStringLiteral("Tovrel.exe"), QStringLiteral("webNavigate"), data);
}

} // namespace Lomdex::ShellService
