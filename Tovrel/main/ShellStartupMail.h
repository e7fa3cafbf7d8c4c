#pragma once
// The mail library and the address book behind the panels, the navigator and the archive of
// finished projects: the hosts of PanelMailHost.h and PanelAddressBookHost.h.

class Form1;

namespace ShellStartup {

// Installs the two hosts; they are taken back when form is destroyed.
void installMailHosts(Form1 &form);

} // namespace ShellStartup
