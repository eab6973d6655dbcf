#!/usr/bin/env python3
"""Does what a mail program does to show an HTML mail: reads the mail file
(first argument) with Python's email package, takes its text/html part,
writes every part that has a Content-ID into the folder (second argument)
and points the HTML's "cid:" references at those files, then writes the
page as index.html. Prints the number of references it could point."""
import re
import sys
from email import message_from_bytes, policy


def main():
    with open(sys.argv[1], "rb") as f:
        msg = message_from_bytes(f.read(), policy=policy.default)
    folder = sys.argv[2]
    html = None
    files = {}
    for n, part in enumerate(msg.walk()):
        if part.is_multipart():
            continue
        if part.get_content_type() == "text/html" and html is None:
            html = part.get_content()
        cid = part.get("Content-ID")
        if cid:
            name = "part%d_%s" % (n, part.get_filename() or "data")
            with open(folder + "/" + name, "wb") as out:
                out.write(part.get_payload(decode=True))
            files[cid.strip("<>")] = name
    pointed = 0
    for cid, name in files.items():
        pointed += html.count("cid:" + cid)
        html = html.replace("cid:" + cid, name)
    with open(folder + "/index.html", "w", encoding="utf-8") as out:
        # The file is written in UTF-8: the page says so, whatever charset
        # the part named.
        out.write(re.sub(r"charset=([\"']?)[A-Za-z0-9_-]+", r"charset=\1utf-8", html))
    print(pointed)


main()
