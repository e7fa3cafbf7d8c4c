/*
 * Starts the mail client or hands an address to the desktop's opener: StartMail tries a program in
 * the application folder before the system's default client, and OpenWebAddress runs xdg-open only
 * for an address that passes IsOpenableAddress.
 */
#include "Tovrel/main/ShellLaunchers.h"

#include "Platform/Files/Fso.h"
#include "Platform/Process/Process.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"

#include <QUrl>

namespace ShellLaunchers {

qint64 StartMail(const QString &appPath)
{
    const QString program = cQuenta::instance().PathAndSlash(appPath) + QStringLiteral("Email");
    const QString use = QuentaSettings::IniRead(QStringLiteral("Mail"), QStringLiteral("UseInternal"), QStringLiteral("1"));
    if (QuentaSettings::iniNumber(use) == 1 && Fso::FileExists(program))
        return Proc::StartProgram(program, {});
    QString command, iconFile, clientName;
    qint32 iconIndex = 0;
    if (!QuentaSettings::GetDefaultMailClient(command, iconFile, iconIndex, clientName) || command.trimmed().isEmpty())
        return 0;
    return Proc::StartCommandLine(command);
}

bool IsOpenableAddress(const QString &address)
{
    const QString text = address.trimmed();
    // A leading dash would make xdg-open take the address for an option.
    if (text.isEmpty() || text.startsWith(u'-'))
        return false;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c.isSpace())
            return false;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // A mailto address has no host, so its path must be filled; the other schemes need a host, and
    // text without a scheme is refused.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp")) &&
           !url.host().isEmpty();
}

bool OpenWebAddress(const QString &address)
{
    if (!IsOpenableAddress(address))
        return false;
    // The check ran on a trimmed copy, so the same trimming is applied here.
    return Proc::StartProgram(QStringLiteral("xdg-open"), {address.trimmed()}) > 0;
}

} // namespace ShellLaunchers
