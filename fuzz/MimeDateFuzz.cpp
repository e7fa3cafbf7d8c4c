// Date fields of received letters read into GMT, and their zones.
#include "Perivo/formats/DateTime.h"
#include "Platform/Core/VbError.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QString date = QString::fromUtf8(FuzzSupport::bytes(data, size));
    (void)DateTime::GetHourOffset(date);
    (void)DateTime::GetMonthName(date);
    (void)DateTime::GetMonthNumber(date);
    try {
        (void)DateTime::CovertDateTime(date);
    } catch (const Vb::VbError &) {
        // error 5 or 6: an unreadable date
    }
    return 0;
}
