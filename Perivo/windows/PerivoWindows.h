#pragma once
// The mail library's windows, registered under the names Perivo asks the box layer for.

namespace PerivoWindows {

// Registers every window of this library with the box layer (once per program).
void registerWindows();

} // namespace PerivoWindows
