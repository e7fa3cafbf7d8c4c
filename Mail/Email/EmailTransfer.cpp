/*
 * Supplies installTransfer with an empty body, so calling it changes nothing.
 */
#include "Mail/Email/EmailTransfer.h"

#include "Mail/Email/MDIForm1.h"

namespace Email {

void installTransfer()
{
}

} // namespace Email
