"""The mail library's test SMTP server (aiosmtpd, formats/tests/server/smtp_server.py, same
arguments) refusing every recipient whose address begins with "refuse" (550), for the send
run's tests of a letter that fails in the middle of the Outbox.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "MailDll", "formats",
                                "tests", "server"))
import smtp_server  # noqa: E402


class RefusingStore(smtp_server.Store):
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("refuse"):
            return "550 5.1.1 mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"


if __name__ == "__main__":
    smtp_server.Store = RefusingStore
    smtp_server.main()
