"""A small POP3 server on loopback for the mail client's tests (asyncio).

Serves the files <letters>/*.eml, sorted by name, as messages 1..n (their bytes as they stand,
LF line ends sent as CR LF, lines beginning with "." stuffed). Commands: CAPA, STLS (with
--cert/--key), USER, PASS, STAT, LIST, UIDL, TOP, RETR, DELE, NOOP, RSET, QUIT. Every command
line the client sent is appended to <log>, one per line (PASS with its argument, so that the
tests can check what went over the wire); DELE applies only at QUIT, and the numbers deleted
are written to <log>.deleted.

--drop-retr N closes the connection halfway through the reply to RETR N.
--silent-retr N sends nothing in reply to RETR N.
--uid N=HEX gives message N the id of those bytes in UIDL.
--stat-count N answers STAT with the count N, whatever the mailbox holds.
--endless greeting sends a greeting that never ends its line; --endless top answers TOP with
a header that never ends. Both send until the client goes away, or 64 MiB have gone and the
server closes the connection (so that a client without bounds fails instead of running on).
Prints "READY" once it listens; runs until killed, or until the process that started it is gone
(a test that crashed leaves no server behind).
"""
import argparse
import asyncio
import os
import ssl


def load(folder):
    out = []
    for name in sorted(os.listdir(folder)):
        if name.endswith(".eml"):
            with open(os.path.join(folder, name), "rb") as f:
                data = f.read()
            data = data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
            out.append(data)
    return out


def stuffed(data, lines=None):
    parts = data.split(b"\r\n")
    if parts and parts[-1] == b"":
        parts.pop()
    if lines is not None:
        # header, blank line, then `lines` body lines
        head = []
        for i, p in enumerate(parts):
            head.append(p)
            if p == b"":
                head += parts[i + 1:i + 1 + lines]
                break
        parts = head
    body = b"".join((b"." + p if p.startswith(b".") else p) + b"\r\n" for p in parts)
    return body + b".\r\n"


class Session:
    def __init__(self, args, reader, writer):
        self.a = args
        self.r = reader
        self.w = writer
        self.msgs = load(args.letters)
        self.deleted = set()
        self.user = None
        self.authed = False

    def log(self, line):
        with open(self.a.log, "ab") as f:
            f.write(line + b"\n")

    async def send(self, data):
        self.w.write(data)
        await self.w.drain()

    async def endless(self, first, piece):
        await self.send(first)
        sent = 0
        while sent < 64 * 1024 * 1024:
            await self.send(piece)
            sent += len(piece)
        self.w.close()

    async def run(self):
        if self.a.endless == "greeting":
            await self.endless(b"+OK ", b"x" * 65536)
            return
        await self.send(b"+OK POP3 test server ready\r\n")
        while True:
            line = await self.r.readline()
            if not line:
                return
            line = line.rstrip(b"\r\n")
            self.log(line)
            parts = line.split(b" ")
            cmd = parts[0].upper()
            args = parts[1:]
            if cmd == b"CAPA":
                caps = b"+OK\r\nUSER\r\nTOP\r\nUIDL\r\n"
                if self.a.cert and not self.tls():
                    caps += b"STLS\r\n"
                await self.send(caps + b".\r\n")
            elif cmd == b"STLS" and self.a.cert and not self.tls():
                await self.send(b"+OK begin TLS\r\n")
                ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
                ctx.load_cert_chain(self.a.cert, self.a.key)
                await self.w.start_tls(ctx)
            elif cmd == b"USER":
                self.user = b" ".join(args)
                await self.send(b"+OK\r\n")
            elif cmd == b"PASS":
                ok = (self.user == self.a.user.encode("cp1251")
                      and b" ".join(args) == self.a.password.encode("utf-8"))
                if self.a.require_tls and not self.tls():
                    ok = False
                self.authed = ok
                await self.send(b"+OK logged in\r\n" if ok else b"-ERR invalid login\r\n")
            elif not self.authed and cmd not in (b"QUIT", b"NOOP"):
                await self.send(b"-ERR log in first\r\n")
            elif cmd == b"STAT":
                live = [m for i, m in enumerate(self.msgs) if i + 1 not in self.deleted]
                count = self.a.stat_count if self.a.stat_count is not None else len(live)
                await self.send(b"+OK %d %d\r\n" % (count, sum(len(m) for m in live)))
            elif cmd == b"TOP" and self.a.endless == "top":
                await self.endless(b"+OK\r\n", (b"X-Filler: " + b"x" * 1000 + b"\r\n") * 64)
                return
            elif cmd in (b"LIST", b"UIDL"):
                def row(i):
                    uid = self.a.uids.get(i + 1, b"uid%d" % (i + 1))
                    return b"%d %s" % (i + 1, (b"%d" % len(self.msgs[i])) if cmd == b"LIST" else uid)
                if args:
                    n = int(args[0]) if args[0].isdigit() else 0
                    if n < 1 or n > len(self.msgs) or n in self.deleted:
                        await self.send(b"-ERR no such message\r\n")
                    else:
                        await self.send(b"+OK " + row(n - 1) + b"\r\n")
                    continue
                rows = b"".join(row(i) + b"\r\n" for i in range(len(self.msgs)) if i + 1 not in self.deleted)
                await self.send(b"+OK\r\n" + rows + b".\r\n")
            elif cmd in (b"TOP", b"RETR"):
                n = int(args[0]) if args and args[0].isdigit() else 0
                if n < 1 or n > len(self.msgs) or n in self.deleted:
                    await self.send(b"-ERR no such message\r\n")
                    continue
                if cmd == b"RETR" and n == self.a.silent_retr:
                    continue
                body = stuffed(self.msgs[n - 1], int(args[1]) if cmd == b"TOP" else None)
                reply = b"+OK %d octets\r\n" % len(self.msgs[n - 1]) + body
                if cmd == b"RETR" and n == self.a.drop_retr:
                    await self.send(reply[: len(reply) // 2])
                    self.w.close()
                    return
                # in pieces, so that the client sees a reply over many arrivals
                for k in range(0, len(reply), 700):
                    await self.send(reply[k:k + 700])
            elif cmd == b"DELE":
                n = int(args[0]) if args and args[0].isdigit() else 0
                if n < 1 or n > len(self.msgs) or n in self.deleted:
                    await self.send(b"-ERR no such message\r\n")
                else:
                    self.deleted.add(n)
                    await self.send(b"+OK deleted\r\n")
            elif cmd == b"NOOP":
                await self.send(b"+OK\r\n")
            elif cmd == b"RSET":
                self.deleted.clear()
                await self.send(b"+OK\r\n")
            elif cmd == b"QUIT":
                with open(self.a.log + ".deleted", "a") as f:
                    for n in sorted(self.deleted):
                        f.write("%d\n" % n)
                await self.send(b"+OK bye\r\n")
                self.w.close()
                return
            else:
                await self.send(b"-ERR unknown command\r\n")

    def tls(self):
        return self.w.get_extra_info("ssl_object") is not None


async def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--letters", required=True)
    p.add_argument("--log", required=True)
    p.add_argument("--user", default="user")
    p.add_argument("--password", default="secret")
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--require-tls", action="store_true")
    p.add_argument("--drop-retr", type=int, default=0)
    p.add_argument("--silent-retr", type=int, default=0)
    p.add_argument("--stat-count", type=int)
    p.add_argument("--endless", choices=["greeting", "top"])
    p.add_argument("--uid", action="append", default=[])
    a = p.parse_args()
    a.uids = {int(n): bytes.fromhex(h) for n, h in (u.split("=", 1) for u in a.uid)}

    async def handle(reader, writer):
        try:
            await Session(a, reader, writer).run()
        except (ConnectionError, ssl.SSLError):
            pass
        finally:
            writer.close()

    async def orphaned(parent):
        while os.getppid() == parent:
            await asyncio.sleep(1)
        os._exit(0)

    server = await asyncio.start_server(handle, "127.0.0.1", a.port)
    print("READY", flush=True)
    watch = asyncio.ensure_future(orphaned(os.getppid()))
    async with server:
        await server.serve_forever()
    watch.cancel()


if __name__ == "__main__":
    asyncio.run(main())
