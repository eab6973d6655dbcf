#!/usr/bin/env python3
"""Writes the same mail as the composer with Python's email package: reads a
JSON job on standard input (from, to, cc, subject, body, attachment paths,
output file), builds the message with the body in ISO-2022-JP and each file
as a base64 part, and writes it with the bytes generator. Prints the seconds
the build and the write took, not counting start-up."""
import json
import mimetypes
import os
import sys
import time
from email import policy
from email.generator import BytesGenerator
from email.message import EmailMessage

job = json.load(sys.stdin)
start = time.perf_counter()
msg = EmailMessage(policy=policy.SMTP)
msg["From"] = job["from"]
msg["To"] = job["to"]
msg["Cc"] = job["cc"]
msg["Subject"] = job["subject"]
msg.set_content(job["body"], charset="iso-2022-jp", cte="7bit")
for path in job["attachments"]:
    with open(path, "rb") as f:
        data = f.read()
    kind = mimetypes.guess_type(path)[0] or "application/octet-stream"
    main, sub = kind.split("/", 1)
    msg.add_attachment(data, maintype=main, subtype=sub, filename=os.path.basename(path))
with open(job["out"], "wb") as f:
    BytesGenerator(f, policy=policy.SMTP).flatten(msg)
print("%.6f" % (time.perf_counter() - start))
