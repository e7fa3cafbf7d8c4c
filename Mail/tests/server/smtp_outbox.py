"""A real SMTP server on loopback for the mail client's send tests (aiosmtpd).

Refuses every recipient whose address begins with "refuse" (550); stores every letter it takes
as <out>/<n>.eml with <n>.json (envelope sender and recipients, the login used). With --user it
requires AUTH LOGIN with that user and password (windows-1251). Prints "READY" once it listens;
runs until killed or until the process that started it is gone.
"""
import argparse
import json
import os
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Store:
    def __init__(self, out):
        self.out = out
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("refuse"):
            return "550 5.1.1 mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.out, str(self.count))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        auth = getattr(session, "auth_data", None)
        login = auth.login.decode("cp1251") if isinstance(auth, LoginPassword) else None
        with open(base + ".json", "w") as f:
            json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos, "login": login}, f)
        return "250 OK stored"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--user", default="")
    p.add_argument("--password", default="")
    a = p.parse_args()

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == a.user.encode("cp1251")
              and auth_data.password == a.password.encode("cp1251"))
        return AuthResult(success=ok, handled=False, auth_data=auth_data)

    controller = Controller(Store(a.out), hostname="127.0.0.1", port=a.port, authenticator=authenticator,
                            auth_require_tls=False, auth_required=bool(a.user))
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
