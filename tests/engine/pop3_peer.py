#!/usr/bin/env python3
"""A local POP3 client for the tests.

raw PORT LINE...   sends each line (CR LF added; a leading "*" marks a
                   multi-line answer) and prints every answer as Python repr,
                   then "<closed>" or "<open>" for the connection's state.
poplib PORT USER PASSWORD
                   asks CAPA, logs in and asks CAPA again with poplib,
                   and prints what poplib gives back.
"""
import poplib
import socket
import sys


def read_answer(f, multi):
    first = f.readline()
    if not multi or not first.startswith(b"+"):
        return first
    out = first
    while True:
        line = f.readline()
        if not line:
            return out
        out += line
        if line == b".\r\n":
            return out


def raw(port, lines):
    s = socket.create_connection(("127.0.0.1", port), timeout=20)
    f = s.makefile("rb")
    print(repr(f.readline()))
    for line in lines:
        multi = line.startswith("*")
        s.sendall(line.lstrip("*").encode("latin-1").decode("unicode_escape").encode("latin-1") + b"\r\n")
        print(repr(read_answer(f, multi)))
    s.settimeout(3)
    try:
        print("<closed>" if f.read(1) == b"" else "<open>")
    except socket.timeout:
        print("<open>")


def with_poplib(port, user, password):
    p = poplib.POP3("127.0.0.1", port, timeout=20)
    print(p.capa())
    p.user(user)
    p.pass_(password)
    print(p.capa())
    print(p.stat())
    print(p.list())
    print(p.uidl())
    print(p.top(1, 0))
    for n in range(1, p.stat()[0] + 1):
        print(p.retr(n))
    print(p.dele(1))
    print(p.quit())


if __name__ == "__main__":
    if sys.argv[1] == "raw":
        raw(int(sys.argv[2]), sys.argv[3:])
    else:
        with_poplib(int(sys.argv[2]), sys.argv[3], sys.argv[4])
