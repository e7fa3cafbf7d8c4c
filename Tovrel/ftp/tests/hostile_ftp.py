#!/usr/bin/env python3
# A hostile FTP server for the tests: listings with names that leave the folder, control
# characters and sizes past 32 bits ("names"), a listing that never ends ("endless"), or one
# that sends its first lines and the rest only once a file exists ("slow:FILE", waiting 20 s
# at most), or a file whose SIZE reply is smaller than what RETR sends ("shortsize"). Data
# connections are passive (EPSV) or active (EPRT, PORT); "activeonly" refuses passive ones.
# "refusedcwd" lists a folder "refused" that CWD will not enter. "early150" refuses MLSD and
# then sends the start reply of the LIST that follows at once with the reply to its EPRT or PORT,
# as a server that answers within the same moment does. A data connection that cannot be made
# is answered with 425, as servers do. "norestart" takes REST but refuses the transfer that
# follows it (a plain one goes). "noconnect" takes EPRT and PORT and answers the transfer that
# follows with its start reply, but never connects back (it drops the session 6 s later, or as
# soon as the client sends anything). With HOSTILE_LOG set, every command's verb is appended to
# that file.
import os, select, socket, sys, threading, time

mode, port = sys.argv[1], int(sys.argv[2])
mode, _, go_file = mode.partition(":")

def listing():
    yield b"drwxr-xr-x 1 u g 0 Jan 01 2020 .\r\n"
    yield b"drwxr-xr-x 1 u g 0 Jan 01 2020 ..\r\n"
    if mode == "endless":
        i = 0
        while True:
            i += 1
            yield b"-rw-r--r-- 1 u g 1 Jan 01 2020 f%09d.txt\r\n" % i
    if mode == "refusedcwd":
        yield b"drwxr-xr-x 1 u g 0 Jan 01 2020 refused\r\n"
    if mode == "slow":
        yield b"-rw-r--r-- 1 u g 1 Jan 01 2020 first1.txt\r\n-rw-r--r-- 1 u g 1 Jan 01 2020 first2.txt\r\n"
        yield b"-rw-r--r-- 1 u g 1 Jan 01 2020 ../first3.txt\r\n-rw-r--r-- 1 u g 1 Jan 01 2020 fir"
        end = time.monotonic() + 20
        while not os.path.exists(go_file) and time.monotonic() < end:
            time.sleep(0.02)
        yield b"st4.txt\r\n"
        for i in range(500):
            yield b"-rw-r--r-- 1 u g 1 Jan 01 2020 later%03d.txt\r\n" % i
        return
    yield b"-rw-r--r-- 1 u g 5 Jan 01 2020 ok.txt\r\n"
    yield b"-rw-r--r-- 1 u g 5000000000 Jan 01 2020 big.iso\r\n"
    yield b"-rw-r--r-- 1 u g 5 Jan 01 2020 ../escape.txt\r\n"
    yield b"-rw-r--r-- 1 u g 5 Jan 01 2020 a/b.txt\r\n"
    yield b"-rw-r--r-- 1 u g 5 Jan 01 2020 c\x01d.txt\r\n"

class Active:
    """The client's address of an active data connection, connected to on accept()."""
    def __init__(self, host, port):
        self.addr = (host, port)

    def accept(self):
        return socket.create_connection(self.addr, timeout=10), self.addr

    def close(self):
        pass


def open_data(conn, data_srv, start, said):
    """The data connection of a transfer with its start reply (unless said already): an active
    one is made first, as vsftpd and pyftpdlib do, a passive one taken after. None, answered
    with 425, when it cannot be made."""
    active = isinstance(data_srv, Active)
    if active and mode == "noconnect":
        conn.sendall(start)
        select.select([conn], [], [], 6)  # until the client speaks or leaves
        try:
            conn.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        return None
    if not active and not said:
        conn.sendall(start)
    try:
        d, _ = data_srv.accept()
    except OSError:
        conn.sendall(b"425 no data connection\r\n")
        return None
    if active and not said:
        conn.sendall(start)
    return d


def serve(conn):
    f = conn.makefile("rb")
    conn.sendall(b"220 hostile\r\n")
    data_srv = None
    mlsd_refused = started = rest_pending = False
    while True:
        line = f.readline()
        if not line:
            return
        cmd = line.strip().split(b" ", 1)[0].upper()
        if os.environ.get("HOSTILE_LOG"):
            with open(os.environ["HOSTILE_LOG"], "ab") as log:
                log.write(cmd + b"\n")
        if cmd == b"USER":
            conn.sendall(b"331 pass\r\n")
        elif cmd == b"PASS":
            conn.sendall(b"230 in\r\n")
        elif cmd == b"PWD":
            conn.sendall(b'257 "/"\r\n')
        elif cmd == b"CWD" and b"refused" in line:
            conn.sendall(b"550 no entry\r\n")
        elif cmd in (b"CWD", b"TYPE", b"OPTS", b"NOOP"):
            conn.sendall(b"250 ok\r\n")
        elif cmd in (b"EPSV", b"PASV") and mode == "activeonly":
            conn.sendall(b"500 no passive here\r\n")
        elif cmd == b"EPRT":
            parts = line.strip().split(b" ", 1)[1].decode().split("|")
            data_srv = Active(parts[2], int(parts[3]))
            started = mode == "early150" and mlsd_refused
            conn.sendall(b"200 ok\r\n150 here\r\n" if started else b"200 ok\r\n")
        elif cmd == b"PORT":
            n = [int(x) for x in line.strip().split(b" ", 1)[1].decode().split(",")]
            data_srv = Active("%d.%d.%d.%d" % tuple(n[:4]), n[4] * 256 + n[5])
            started = mode == "early150" and mlsd_refused
            conn.sendall(b"200 ok\r\n150 here\r\n" if started else b"200 ok\r\n")
        elif cmd == b"EPSV":
            data_srv = socket.socket()
            data_srv.bind(("127.0.0.1", 0))
            data_srv.listen(1)
            conn.sendall(b"229 ok (|||%d|)\r\n" % data_srv.getsockname()[1])
        elif cmd == b"LIST" and data_srv:
            d, started = open_data(conn, data_srv, b"150 here\r\n", started), False
            if not d:
                data_srv = None
                continue
            try:
                for chunk in listing():
                    d.sendall(chunk)
            except OSError:
                pass
            d.close()
            data_srv.close()
            data_srv = None
            conn.sendall(b"226 done\r\n")
        elif cmd == b"SIZE" and mode == "shortsize":
            conn.sendall(b"213 4000\r\n")
        elif cmd == b"REST":
            rest_pending = not line.strip().endswith(b" 0")
            conn.sendall(b"350 ok\r\n")
        elif cmd in (b"STOR", b"APPE", b"RETR") and mode == "norestart" and rest_pending:
            rest_pending = False
            conn.sendall(b"550 no restart here\r\n")
        elif cmd == b"RETR" and data_srv and mode in ("shortsize", "noconnect"):
            d = open_data(conn, data_srv, b"150 here\r\n", False)
            if not d:
                data_srv = None
                continue
            d.sendall(bytes(range(100)) * 100)
            d.close()
            data_srv.close()
            data_srv = None
            conn.sendall(b"226 done\r\n")
        elif cmd in (b"STOR", b"APPE") and data_srv:
            d = open_data(conn, data_srv, b"150 send\r\n", False)
            if not d:
                data_srv = None
                continue
            while d.recv(65536):
                pass
            d.close()
            data_srv.close()
            data_srv = None
            conn.sendall(b"226 stored\r\n")
        elif cmd == b"QUIT":
            conn.sendall(b"221 bye\r\n")
            return
        else:
            mlsd_refused |= cmd == b"MLSD"
            conn.sendall(b"500 no\r\n")

srv = socket.socket()
srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
srv.bind(("127.0.0.1", port))
srv.listen(5)
while True:
    c, _ = srv.accept()
    threading.Thread(target=lambda c=c: (serve(c), c.close()), daemon=True).start()
