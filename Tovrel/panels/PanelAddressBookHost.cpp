/*
 * Keeps one pointer to the installed address-book host and falls back to a shared default host
 * while it is null, so callers always get a usable reference.
 */
#include "Tovrel/panels/PanelAddressBookHost.h"

#include "Platform/Core/Seams.h"

namespace PanelMail {

namespace {

AddressBookHost *g_host = nullptr;

const bool declared = Seams::declare(QStringLiteral("PanelMail::setAddressBookHost"), [] { return g_host != nullptr; });

} // namespace

AddressBookHost &addressBookHost()
{
    static AddressBookHost none;
    return g_host ? *g_host : none;
}

void setAddressBookHost(AddressBookHost *host)
{
    g_host = host;
}

} // namespace PanelMail
