"""A real SMTP server on loopback for the mail library's tests (aiosmtpd).

Every letter received is stored as <out>/<n>.eml (the bytes of DATA after the server's own
dot-unstuffing) and <n>.json (envelope sender, recipients, the parameters of MAIL FROM, login
that authenticated). With --no-8bitmime the server does not offer 8BITMIME.
Prints "READY" once it listens; runs until killed, or until the process that started it is gone.
"""
import argparse
import json
import os
import ssl
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Store:
    def __init__(self, out):
        self.out = out
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.out, str(self.count))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        auth = getattr(session, "auth_data", None)
        login = auth.login.decode("cp1251") if isinstance(auth, LoginPassword) else None
        with open(base + ".json", "w") as f:
            json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos, "login": login,
                       "mail_options": envelope.mail_options, "tls": session.ssl is not None}, f)
        return "250 OK stored"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--mode", choices=["plain", "starttls", "tls"], default="plain")
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--user", default="")
    p.add_argument("--password", default="")
    p.add_argument("--no-8bitmime", action="store_true")
    a = p.parse_args()

    def authenticator(server, session, envelope, mechanism, auth_data):
        # The client sends its name in windows-1251 and its password in UTF-8.
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == a.user.encode("cp1251")
              and auth_data.password == a.password.encode("utf-8"))
        return AuthResult(success=ok, handled=False, auth_data=auth_data)

    ctx = None
    if a.mode != "plain":
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(a.cert, a.key)
    kwargs = dict(hostname="127.0.0.1", port=a.port, authenticator=authenticator,
                  auth_require_tls=False, auth_required=bool(a.user))
    if a.mode == "starttls":
        kwargs["tls_context"] = ctx
        kwargs["require_starttls"] = False
    elif a.mode == "tls":
        kwargs["ssl_context"] = ctx
        kwargs["server_hostname"] = "localhost"
    store = Store(a.out)
    if a.no_8bitmime:
        async def seven_bit_ehlo(server, session, envelope, hostname, responses):
            session.host_name = hostname
            return [r for r in responses if "8BITMIME" not in r]
        store.handle_EHLO = seven_bit_ehlo
    controller = Controller(store, **kwargs)
    controller.start()
    print("READY", flush=True)
    parent = os.getppid()
    try:
        while os.getppid() == parent:
            time.sleep(1)
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
