#!/usr/bin/python3
"""An FTP server whose names travel in Windows-1251 (commands, replies and listings), as older
Russian servers speak; the files themselves keep UTF-8 names on disk.
Usage: cp1251_ftp.py PORT ROOT USER PASSWORD"""
import asynchat
import sys

sys.dont_write_bytecode = True  # no compiled copy of pyftpd left in the sources
import pyftpd  # noqa: F401 (the active-mode connector mended)
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

WIRE = 'cp1251'


def rewire(lines):
    for line in lines:
        yield line.decode('utf8').encode(WIRE, 'replace')


class Cp1251FS(AbstractedFS):
    def format_list(self, *args, **kwargs):
        return rewire(super().format_list(*args, **kwargs))

    def format_mlsx(self, *args, **kwargs):
        return rewire(super().format_mlsx(*args, **kwargs))


class Cp1251Handler(FTPHandler):
    abstracted_fs = Cp1251FS

    def decode(self, data):
        return data.decode(WIRE, self.unicode_errors)

    def push(self, s):
        asynchat.async_chat.push(self, s.encode(WIRE, 'replace'))

    def ftp_FEAT(self, line):
        self.push("211-Features supported:\r\n MDTM\r\n MLST type*;size*;modify*;\r\n REST STREAM\r\n SIZE\r\n")
        self.respond("211 End FEAT.")


def main():
    port, root, user, password = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    auth = DummyAuthorizer()
    auth.add_user(user, password, root, perm='elradfmwMT')
    Cp1251Handler.authorizer = auth
    Cp1251Handler.passive_ports = None
    server = FTPServer(('127.0.0.1', port), Cp1251Handler)
    server.serve_forever()


if __name__ == '__main__':
    main()
