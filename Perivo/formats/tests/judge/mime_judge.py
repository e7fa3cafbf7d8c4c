"""Reads one letter with Python's email package and prints what it finds as JSON: the decoded
Subject, From and To, and every leaf part in the letter's order (a message part is one leaf) with its type, charset, file name,
transfer encoding, Content-ID, its bytes after the transfer decoding (base64) and, for a text part, its text.

    mime_judge.py LETTER.eml
"""
import base64
import json
import sys
from email import message_from_bytes, policy


def leaves(part):
    """The leaf parts in the letter's order; a message part (message/rfc822) is one leaf."""
    if part.get_content_maintype() == "multipart" and part.is_multipart():
        for sub in part.iter_parts():
            yield from leaves(sub)
    else:
        yield part


def main():
    with open(sys.argv[1], "rb") as f:
        raw = f.read()
    msg = message_from_bytes(raw, policy=policy.default)
    parts = []
    for part in leaves(msg):
        if part.get_content_maintype() == "message":
            data = part.as_bytes()
        else:
            data = part.get_payload(decode=True) or b""
        entry = {
            "type": part.get_content_type(),
            "charset": part.get_content_charset(),
            "filename": part.get_filename(),
            "cte": part.get("Content-Transfer-Encoding", "").lower(),
            "cid": part.get("Content-ID", ""),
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
