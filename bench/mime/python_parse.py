#!/usr/bin/env python3
"""Parses and decodes every mail file named on standard input (one a line)
with Python's email package, as a mail program does to show it: every part's
payload decoded from its transfer coding, text parts also from their charset.
Prints the seconds it took, not counting start-up."""
import email
import sys
import time
from email import policy

paths = [line.strip() for line in sys.stdin if line.strip()]
start = time.perf_counter()
for path in paths:
    with open(path, "rb") as f:
        data = f.read()
    msg = email.message_from_bytes(data, policy=policy.compat32)
    for part in msg.walk():
        if part.is_multipart():
            continue
        payload = part.get_payload(decode=True)
        if part.get_content_maintype() == "text" and payload is not None:
            payload.decode(part.get_content_charset() or "ascii", errors="replace")
print("%.6f" % (time.perf_counter() - start))
