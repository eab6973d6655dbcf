#!/usr/bin/python3
"""A provider's POP3 server for the engine's tests, on loopback.

usage: pop3_provider.py apop SECRET
       pop3_provider.py endless-list

apop          greets with a time stamp and takes "APOP name digest" only
              when digest is the MD5 of the stamp followed by SECRET (its
              CP932 bytes) in lower-case hex, as RFC 1939 says; USER and
              PASS with SECRET are taken too, so that a client falling
              back to them logs in (and is seen doing so). An empty mailbox.
endless-list  takes any login, says STAT "+OK 2147483647 0" and answers
              LIST with lines that do not end, until the client goes or
              256 MiB went out.

Prints "PORT n" once it listens, then one line per event: "APOP good",
"APOP bad DIGEST", "USER", "PASS", "LIST sent N" (bytes of the listing
sent). Ends when stdin closes.
"""
import hashlib
import os
import socket
import sys
import threading
import time

FLOOD_LIMIT = 256 * 1024 * 1024


def report(text):
    print(text, flush=True)


def lines(conn):
    data = b''
    while True:
        while b'\n' not in data:
            chunk = conn.recv(4096)
            if not chunk:
                return
            data += chunk
        line, data = data.split(b'\n', 1)
        yield line.rstrip(b'\r')


def flood(conn):
    sent = 0
    number = 1
    try:
        conn.sendall(b'+OK\r\n')
        while sent < FLOOD_LIMIT:
            block = b''.join(b'%d 1000\r\n' % n for n in range(number, number + 4096))
            number += 4096
            conn.sendall(block)
            sent += len(block)
    except OSError:
        pass
    report(f'LIST sent {sent}')


def serve(conn, mode, secret):
    stamp = f'<{os.getpid()}.{time.time_ns()}@provider.example>'.encode()
    conn.sendall(b'+OK provider ready ' + stamp + b'\r\n')
    for line in lines(conn):
        verb, _, rest = line.partition(b' ')
        verb = verb.upper()
        if verb == b'APOP' and mode == 'apop':
            digest = rest.partition(b' ')[2]
            good = hashlib.md5(stamp + secret).hexdigest().encode()
            report('APOP good' if digest == good else 'APOP bad ' + digest.decode('latin-1'))
            conn.sendall(b'+OK\r\n' if digest == good else b'-ERR authentication failed\r\n')
        elif verb == b'USER':
            report('USER')
            conn.sendall(b'+OK\r\n')
        elif verb == b'PASS':
            report('PASS')
            conn.sendall(b'+OK\r\n' if mode != 'apop' or rest == secret else b'-ERR authentication failed\r\n')
        elif verb == b'STAT':
            conn.sendall(b'+OK 0 0\r\n' if mode == 'apop' else b'+OK 2147483647 0\r\n')
        elif verb == b'LIST' and mode == 'endless-list':
            flood(conn)
        elif verb == b'QUIT':
            conn.sendall(b'+OK bye\r\n')
            return
        else:
            conn.sendall(b'-ERR not here\r\n')


def main():
    mode = sys.argv[1]
    secret = sys.argv[2].encode('cp932') if mode == 'apop' else b''
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(('127.0.0.1', 0))
    listener.listen(4)

    def accept_loop():
        while True:
            conn, _ = listener.accept()
            with conn:
                try:
                    serve(conn, mode, secret)
                except OSError:
                    pass

    threading.Thread(target=accept_loop, daemon=True).start()
    report(f'PORT {listener.getsockname()[1]}')
    sys.stdin.read()


if __name__ == '__main__':
    main()
