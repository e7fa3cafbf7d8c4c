// Business cards (.vcf) as other programs write them.
#include "Lomdex/VCard.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    VCard card;
    if (!card.parse(FuzzSupport::bytes(data, size)))
        return 0;
    // Whatever was read writes as a card that reads again in both versions; 2.1 (quoted-
    // printable, which keeps even control characters) gives as many addresses, phones and
    // e-mail addresses back.
    for (VCard::Version v : {VCard::Version::V30, VCard::Version::V21}) {
        VCard back;
        if (!back.parse(card.toBytes(v)))
            __builtin_trap();
        if (v == VCard::Version::V21 &&
            (back.Addresses.size() != card.Addresses.size() || back.Phones.size() != card.Phones.size() ||
             back.Emails.size() != card.Emails.size() || back.Urls.size() != card.Urls.size()))
            __builtin_trap();
    }
    VCardValueList list;
    list.Parse(card.FormattedName, QStringLiteral(","));
    return 0;
}
