"""The mail library's test SMTP server (aiosmtpd, formats/tests/server/smtp_server.py, same
arguments) refusing every recipient whose address begins with "refuse" (550), for the send
run's tests of a letter that fails in the middle of the Outbox, and holding the reply to a
letter for a recipient beginning with "hold" until the client goes away (such a letter is not
stored), for the tests that stop a run while a reply is awaited.
"""
import asyncio
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "Perivo",
                                "formats", "tests", "server"))
import smtp_server  # noqa: E402


class RefusingStore(smtp_server.Store):
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("refuse"):
            return "550 5.1.1 mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if not any(a.lower().startswith("hold") for a in envelope.rcpt_tos):
            return await super().handle_DATA(server, session, envelope)
        # The server cancels this handler when the connection is lost.
        await asyncio.sleep(30)
        return "451 4.3.0 reply held too long"


if __name__ == "__main__":
    smtp_server.Store = RefusingStore
    smtp_server.main()
