/*
 * Starts the mail client and opens addresses for the shell. Addresses pass IsOpenableAddress()
 * first and then go to an installed browser callback or to the desktop's handler through xdg-open.
 * The callbacks live in three process-wide slots that the set functions fill; the two shell
 * browser calls return false while their slot is empty and do not check the page themselves.
 */
#include "Tovrel/services/ShellLaunchers.h"

#include "Platform/Files/Fso.h"
#include "Platform/Process/Process.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"

#include <QUrl>

namespace ShellLaunchers {

QString MailProgram(const QString &appPath)
{
    for (const char *name : {"email.exe", "email", "Email"}) {
        const QString program = cQuenta::instance().PathAndSlash(appPath) + QLatin1String(name);
        if (Fso::FileExists(program))
            return program;
    }
    return {};
}

qint64 StartMail(const QString &appPath)
{
    const QString client = MailProgram(appPath);
    // With no UseInternal entry the default "1" applies, so a client found in the program folder
    // is preferred.
    const QString use = QuentaSettings::IniRead(QStringLiteral("Mail"), QStringLiteral("UseInternal"), QStringLiteral("1"));
    if (QuentaSettings::iniNumber(use) == 1 && !client.isEmpty())
        return Proc::StartProgram(client, {});
    QString command, iconFile, clientName;
    qint32 iconIndex = 0;
    if (!QuentaSettings::GetDefaultMailClient(command, iconFile, iconIndex, clientName))
        return 0;
    // The client starts without a link: the placeholder of the address is left out.
    QString program;
    QStringList arguments;
    if (!Proc::SplitCommandLine(command, program, arguments))
        return 0;
    arguments.removeAll(QStringLiteral("%1"));
    return Proc::StartProgram(program, arguments);
}

bool IsOpenableAddress(const QString &address)
{
    const QString text = address.trimmed();
    // A leading dash is refused because a program given the text as an argument could read it as
    // an option.
    if (text.isEmpty() || text.startsWith(u'-'))
        return false;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c.isSpace())
            return false;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // A mailto address has no host, so its path is tested instead: "mailto:a@b" passes,
    // "mailto:?subject=x" has an empty path and is refused.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp")) &&
           !url.host().isEmpty();
}

namespace {

// The slot is a local static returned by reference: it is built on first use, and the setter
// assigns to the same object that the opener calls.
std::function<bool(const QString &)> &webBrowser()
{
    static std::function<bool(const QString &)> browser;
    return browser;
}

std::function<bool(const QString &)> &shellBrowser()
{
    static std::function<bool(const QString &)> browser;
    return browser;
}

std::function<bool(const QString &)> &newShellBrowser()
{
    static std::function<bool(const QString &)> browser;
    return browser;
}

} // namespace

void setShellBrowser(std::function<bool(const QString &)> browser)
{
    shellBrowser() = std::move(browser);
}

bool OpenInShellBrowser(const QString &page)
{
    return shellBrowser() && shellBrowser()(page);
}

void setNewShellBrowser(std::function<bool(const QString &)> browser)
{
    newShellBrowser() = std::move(browser);
}

bool OpenInNewShellBrowser(const QString &page)
{
    return newShellBrowser() && newShellBrowser()(page);
}

void setWebBrowser(std::function<bool(const QString &)> browser)
{
    webBrowser() = std::move(browser);
}

bool OpenWebAddress(const QString &address)
{
    if (!IsOpenableAddress(address))
        return false;
    // The installed browser's own result is final; a false from it does not fall through to
    // xdg-open. Mail addresses skip the browser whether or not one is set.
    if (webBrowser() && !address.trimmed().startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return webBrowser()(address.trimmed());
    return Proc::StartProgram(QStringLiteral("xdg-open"), {address.trimmed()}) > 0;
}

} // namespace ShellLaunchers
