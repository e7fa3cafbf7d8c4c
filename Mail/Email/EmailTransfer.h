#pragma once
// Hands the main window's "Send", "Get" and "Stop" buttons the runs that send and receive.

namespace Email {
void installTransfer();
}
