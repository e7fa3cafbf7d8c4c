#!/usr/bin/python3
"""An FTP server whose data connections carry at most RATE bytes a second each way, evenly (a
pause after every small piece), so that a transfer of a few megabytes lasts several seconds.
With STALL, a download falls silent for good once that many bytes have gone.
Usage: slow_ftp.py PORT ROOT USER PASSWORD RATE [STALL]"""
import sys
import time

sys.dont_write_bytecode = True  # no compiled copy of pyftpd left in the sources
import pyftpd  # noqa: F401 (the active-mode connector mended)
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


PIECE = 16384


class SlowDTPHandler(DTPHandler):
    rate = 0
    stall = 0
    sent = 0

    def use_sendfile(self):
        return False

    def send(self, data):
        if self.stall and self.sent >= self.stall:
            time.sleep(3600)
        sent = super().send(data[:PIECE])
        self.sent += sent
        time.sleep(sent / self.rate)
        return sent

    def recv(self, buffer_size):
        chunk = super().recv(min(buffer_size, PIECE))
        time.sleep(len(chunk) / self.rate)
        return chunk


def main():
    port, root, user, password, rate = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm='elradfmwMT')
    SlowDTPHandler.rate = rate
    SlowDTPHandler.stall = int(sys.argv[6]) if len(sys.argv) > 6 else 0
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.dtp_handler = SlowDTPHandler
    handler.passive_ports = None
    FTPServer(('127.0.0.1', int(port)), handler).serve_forever()


if __name__ == '__main__':
    main()
