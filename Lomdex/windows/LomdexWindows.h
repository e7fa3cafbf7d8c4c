#pragma once
// The address book's windows, registered under the names the library asks the box layer for.

namespace LomdexWindows {

// Registers every window of the address book with the box layer (once per program).
void registerWindows();

} // namespace LomdexWindows
