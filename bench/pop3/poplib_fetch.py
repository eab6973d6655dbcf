#!/usr/bin/env python3
"""poplib_fetch.py PORT USER PASSWORD [MAILDIR]: logs in, lists, retrieves
every mail (into the maildir when one is named: tmp/, then new/), leaves the
mails on the server and quits; prints the number of mails and of their
bytes."""
import os
import poplib
import sys


def deliver(maildir, number, lines):
    name = "%d.%d.bench" % (os.getpid(), number)
    temporary = os.path.join(maildir, "tmp", name)
    with open(temporary, "wb") as f:
        f.write(b"\r\n".join(lines) + b"\r\n")
    os.rename(temporary, os.path.join(maildir, "new", name))


def main():
    port, user, password = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    maildir = sys.argv[4] if len(sys.argv) > 4 else None
    if maildir:
        for sub in ("tmp", "new", "cur"):
            os.makedirs(os.path.join(maildir, sub), exist_ok=True)
    p = poplib.POP3("127.0.0.1", port, timeout=60)
    p.user(user)
    p.pass_(password)
    _, listing, _ = p.list()
    total = 0
    for line in listing:
        number = int(line.split()[0])
        _, lines, octets = p.retr(number)
        if maildir:
            deliver(maildir, number, lines)
        total += octets
    p.quit()
    print(len(listing), total)


if __name__ == "__main__":
    main()
