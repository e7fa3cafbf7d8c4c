#include "Mail/MailDll/windows/PerivoWindows.h"

namespace PerivoWindows {

void registerWindows()
{
    // (pack lists: registrations here)
    // (pack window: registrations here)
}

} // namespace PerivoWindows
