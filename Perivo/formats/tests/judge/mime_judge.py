"""Reads one letter with Python's email package and prints what it finds as JSON: the decoded
Subject, From and To, and every leaf part in the letter's order with its type, charset, file name,
transfer encoding, its bytes after the transfer decoding (base64) and, for a text part, its text.

    mime_judge.py LETTER.eml
"""
import base64
import json
import sys
from email import message_from_bytes, policy


def main():
    with open(sys.argv[1], "rb") as f:
        raw = f.read()
    msg = message_from_bytes(raw, policy=policy.default)
    parts = []
    for part in msg.walk():
        if part.is_multipart():
            continue
        data = part.get_payload(decode=True) or b""
        entry = {
            "type": part.get_content_type(),
            "charset": part.get_content_charset(),
            "filename": part.get_filename(),
            "cte": part.get("Content-Transfer-Encoding", "").lower(),
            "data": base64.b64encode(data).decode("ascii"),
            "defects": [type(d).__name__ for d in part.defects],
        }
        if part.get_content_maintype() == "text":
            try:
                entry["text"] = part.get_content()
            except (LookupError, UnicodeError):
                entry["text"] = None
        parts.append(entry)
    out = {
        "subject": str(msg.get("Subject", "")),
        "from": str(msg.get("From", "")),
        "to": str(msg.get("To", "")),
        "defects": [type(d).__name__ for d in msg.defects],
        "parts": parts,
    }
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
