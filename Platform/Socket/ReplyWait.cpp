/*
 * Runs one wait at a time on Vb::WaitUntil; m_busy turns a nested call into Refused.
 */
#include "Platform/Socket/ReplyWait.h"

#include "Platform/Core/DoEvents.h"

ReplyWait::Outcome ReplyWait::wait(const std::function<bool()> &done, int timeoutMs)
{
    if (m_busy)
        return Refused;
    m_busy = true;
    const bool ok = Vb::WaitUntil(done, timeoutMs);
    m_busy = false;
    return ok ? Done : TimedOut;
}
