#!/usr/bin/env python3
"""poplib_fetch.py PORT USER PASSWORD: logs in, lists, retrieves every mail
and quits; prints the number of mails and of their bytes."""
import poplib
import sys


def main():
    port, user, password = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    p = poplib.POP3("127.0.0.1", port, timeout=60)
    p.user(user)
    p.pass_(password)
    _, listing, _ = p.list()
    total = 0
    for line in listing:
        number = int(line.split()[0])
        _, lines, octets = p.retr(number)
        total += octets
    p.quit()
    print(len(listing), total)


if __name__ == "__main__":
    main()
