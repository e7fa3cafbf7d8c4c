/*
 * Keeps the one installed host pointer; mailHost() reads it on every call and falls back to a
 * shared host with empty answers.
 */
#include "Tovrel/panels/PanelMailHost.h"

#include "Platform/Core/Seams.h"

namespace PanelMail {

namespace {

MailHost *g_host = nullptr;

const bool declared = Seams::declare(QStringLiteral("PanelMail::setMailHost"), [] { return g_host != nullptr; });

} // namespace

MailHost &mailHost()
{
    static MailHost none;
    return g_host ? *g_host : none;
}

void setMailHost(MailHost *host)
{
    g_host = host;
}

} // namespace PanelMail
