#!/usr/bin/python3
"""A pyftpdlib server that refuses to delete, store or rename to any name starting with "bad",
and cuts the data connection of a STOR whose name starts with "cut" after its first bytes.
Usage: picky_ftp.py PORT ROOT USER PASSWORD"""
import os
import sys

sys.dont_write_bytecode = True  # no compiled copy of pyftpd left in the sources
import pyftpd  # noqa: F401 (the active-mode connector mended)
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


class CuttingDTP(DTPHandler):
    def handle_read(self):
        super().handle_read()
        name = os.path.basename(getattr(self.file_obj, 'name', '') or '')
        if self.receive and name.startswith('cut') and self.tot_bytes_received > 0 and not self._closed:
            self._resp = ('426 Connection closed; transfer aborted.', lambda *a: None)
            self.close()

    handle_read_event = handle_read


class PickyHandler(FTPHandler):
    dtp_handler = CuttingDTP

    def ftp_DELE(self, path):
        if os.path.basename(path).startswith('bad'):
            self.respond('550 Refused.')
            return
        return super().ftp_DELE(path)

    def ftp_RNTO(self, path):
        if os.path.basename(path).startswith('bad'):
            self.respond('553 Refused.')
            return
        return super().ftp_RNTO(path)

    def ftp_STOR(self, file, mode='w'):
        if os.path.basename(file).startswith('bad'):
            self.respond('553 Refused.')
            return
        return super().ftp_STOR(file, mode)


def main():
    port, root, user, password = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    auth = DummyAuthorizer()
    auth.add_user(user, password, root, perm='elradfmwMT')
    PickyHandler.authorizer = auth
    server = FTPServer(('127.0.0.1', port), PickyHandler)
    server.serve_forever()


if __name__ == '__main__':
    main()
