/*
 * Keeps the one installed shell that callers reach through browserShell(), with a plain
 * BrowserShell standing in until setBrowserShell() stores one; mail goes out through xdg-email.
 */
#include "Tovrel/web/BrowserShell.h"

#include "Platform/Core/Seams.h"
#include "Platform/Process/Process.h"

namespace Web {

namespace {

std::unique_ptr<BrowserShell> &installed()
{
    static std::unique_ptr<BrowserShell> shell;
    return shell;
}

const bool declared = Seams::declare(QStringLiteral("Web::setBrowserShell"), [] { return browserShellInstalled(); });

} // namespace

void BrowserShell::compose(const QString &address, const QString &)
{
    mailDesktop(QStringLiteral("mailto:") + address);
}

void BrowserShell::mailDesktop(const QString &url)
{
    Proc::StartProgram(QStringLiteral("xdg-email"), {url});
}

void setBrowserShell(std::unique_ptr<BrowserShell> shell)
{
    installed() = std::move(shell);
}

bool browserShellInstalled()
{
    return installed() != nullptr;
}

BrowserShell &browserShell()
{
    // A reference to the installed shell dies when setBrowserShell() replaces it, so ask again
    // instead of keeping it.
    static BrowserShell fallback;
    return installed() ? *installed() : fallback;
}

} // namespace Web
