#!/usr/bin/python3
"""pyftpdlib for the tests, with its active-mode connector mended; run as `python3 -m pyftpdlib`
is (the same options), or imported by the test servers of this folder before they start theirs.

pyftpdlib keeps the connector of an active data connection after it hands its socket to the
data channel, and closes it at the session's next PORT, EPRT, PASV or EPSV, or at its end: the
close takes the descriptor number the connector once had out of the server's event loop. By
then that number may belong to another session's socket (a control connection accepted
meanwhile), which is then never read again: that session's client waits out its time-out for
every answer. Once it has handed over, the connector is let go instead."""
import pyftpdlib.handlers as handlers


class ActiveDTP(handlers.ActiveDTP):
    def handle_connect(self):
        super().handle_connect()
        if self.cmd_channel._dtp_connector is self:
            self.cmd_channel._dtp_connector = None


handlers.FTPHandler.active_dtp = ActiveDTP

if __name__ == '__main__':
    from pyftpdlib.__main__ import main
    main()
