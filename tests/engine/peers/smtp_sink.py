#!/usr/bin/python3
"""A real SMTP server for the engine's tests (aiosmtpd on loopback).

usage: smtp_sink.py FOLDER [REFUSED_ADDRESS ...]

Takes every mail and writes mail-N.env (the sender, then one recipient a
line) and mail-N.eml (the data as the server received it, dot-stuffing
taken off) into FOLDER. Recipients named on the command line are refused
with 550. Prints "PORT n" once it listens; ends when stdin closes.
"""
import socket
import sys

from aiosmtpd.controller import Controller


class Sink:
    def __init__(self, folder, refused):
        self.folder = folder
        self.refused = set(refused)
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.refused:
            return '550 5.1.1 no such user'
        envelope.rcpt_tos.append(address)
        return '250 OK'

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = f'{self.folder}/mail-{self.count}'
        with open(base + '.eml', 'wb') as f:
            f.write(envelope.original_content)
        with open(base + '.env', 'w') as f:
            f.write('\n'.join([envelope.mail_from] + envelope.rcpt_tos) + '\n')
        return '250 2.0.0 queued'


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def main():
    port = free_port()
    controller = Controller(Sink(sys.argv[1], sys.argv[2:]), hostname='127.0.0.1', port=port,
                            data_size_limit=0)
    controller.start()
    print('PORT', port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == '__main__':
    main()
