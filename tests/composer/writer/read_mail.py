#!/usr/bin/env python3
"""Reads the mail files named on standard input (one path a line) with
Python's email package and prints, as JSON, what a mail program shows of
each: the header fields decoded, the MIME structure, every part's decoded
bytes (hex; a text part's as text and as hex in text_hex) with its file
name, Content-ID and transfer encoding, and the defects found."""
import json
import sys
from email import message_from_bytes, policy


def part_of(part):
    out = {
        "type": part.get_content_type(),
        "filename": part.get_filename(),
        "cid": part.get("Content-ID"),
        "encoding": part.get("Content-Transfer-Encoding"),
        "defects": [type(d).__name__ for d in part.defects],
    }
    if part.is_multipart():
        out["parts"] = [part_of(p) for p in part.iter_parts()]
    elif part.get_content_maintype() == "text":
        out["text"] = part.get_content()
        out["text_hex"] = part.get_payload(decode=True).hex()
    else:
        out["hex"] = part.get_payload(decode=True).hex()
    return out


def main():
    mails = []
    for path in sys.stdin.read().splitlines():
        with open(path, "rb") as f:
            msg = message_from_bytes(f.read(), policy=policy.default)
        mails.append({
            "subject": str(msg["Subject"]) if msg["Subject"] is not None else None,
            "from": [a.addr_spec for a in msg["From"].addresses] if msg["From"] else [],
            "from_names": [a.display_name for a in msg["From"].addresses] if msg["From"] else [],
            "to": [a.addr_spec for a in msg["To"].addresses] if msg["To"] else [],
            "cc": [a.addr_spec for a in msg["Cc"].addresses] if msg["Cc"] else [],
            "bcc": msg["Bcc"] is not None,
            "date": msg["Date"].datetime.isoformat() if msg["Date"] else None,
            "message_id": msg["Message-Id"],
            "x_mailer": msg["X-Mailer"],
            "body": part_of(msg),
        })
    json.dump(mails, sys.stdout, ensure_ascii=False)


main()
