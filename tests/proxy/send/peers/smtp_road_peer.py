#!/usr/bin/python3
"""The provider's SMTP server for the send road's tests, on loopback.

usage: smtp_road_peer.py FOLDER MODE

Every mail the server takes is written as mail-N.env (the sender, then one
recipient a line) and mail-N.eml (the data as received, dot-stuffing taken
off) into FOLDER. Modes:
  take       aiosmtpd takes every mail
  rcpt451    aiosmtpd answers "451" to the recipient refused@example.com
  rcpt550    the same with "550"
  data554    aiosmtpd refuses every mail after its data with "554"
  split      aiosmtpd takes every mail, its "250" after the data comes as a
             multi-line reply in two packets
  drop       a plain socket server that closes the connection in the
             middle of the first mail's data
  gate       aiosmtpd takes its time over each mail (0.2 s before the end
             of its data is answered) and lets the test hold the answers:
             while FOLDER/hold exists no mail's end is answered (but for as
             many mails as the number written in it, which counts down),
             and a file holding-N says a session waits there; a session
             whose client went meanwhile takes nothing. Before it looks at
             hold a session writes answering-N, and removes it only once the
             mail is kept and its subject added to FOLDER/taken (one a
             line), in the same turn as its "250": a test that made hold
             and then finds no answering-N knows every mail answered so far
             is in taken, and that no other "250" can go out until hold
             goes.
In every mode a line is added to FOLDER/begun at each MAIL FROM it takes,
and while FOLDER/refuse exists the first mail whose data holds its bytes
is refused after its data with "554" (the file then goes): a provider that
refuses one mail once.
Prints "PORT n" once it listens; ends when stdin closes.
"""
import asyncio
import email
import os
import socket
import sys
import threading

from aiosmtpd.controller import Controller


class Taker:
    def __init__(self, folder, mode):
        self.folder = folder
        self.mode = mode
        self.count = 0
        self.ends = 0

    def mark(self, name):
        open(os.path.join(self.folder, name), 'w').close()

    def unmark(self, name):
        try:
            os.remove(os.path.join(self.folder, name))
        except FileNotFoundError:
            pass

    @staticmethod
    def pass_held(hold):
        """Lets one mail through a hold that still counts some (or is gone)."""
        try:
            with open(hold) as f:
                text = f.read().strip()
        except FileNotFoundError:
            return True
        if not text.isdigit() or int(text) == 0:
            return False
        with open(hold, 'w') as f:
            f.write(str(int(text) - 1))
        return True

    async def gate(self, number):
        """Returns once the mail may be answered, answering-N written.

        Cancelled (aiosmtpd cancels the session) when the client goes."""
        await asyncio.sleep(0.2)
        hold = os.path.join(self.folder, 'hold')
        held = False
        try:
            while True:
                self.mark(f'answering-{number}')
                if not os.path.exists(hold) or self.pass_held(hold):
                    return
                self.unmark(f'answering-{number}')
                if not held:
                    self.mark(f'holding-{number}')
                    held = True
                await asyncio.sleep(0.01)
        finally:
            if held:
                self.unmark(f'holding-{number}')

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        with open(os.path.join(self.folder, 'begun'), 'a') as f:
            f.write(address + '\n')
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return '250 OK'

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address == 'refused@example.com' and self.mode in ('rcpt451', 'rcpt550'):
            return '451 4.3.0 try later' if self.mode == 'rcpt451' else '550 5.1.1 no such user'
        envelope.rcpt_tos.append(address)
        return '250 OK'

    def refused_once(self, content):
        refuse = os.path.join(self.folder, 'refuse')
        try:
            with open(refuse, 'rb') as f:
                text = f.read()
        except FileNotFoundError:
            return False
        if not text or text not in content:
            return False
        os.remove(refuse)
        return True

    async def handle_DATA(self, server, session, envelope):
        if self.mode == 'data554':
            return '554 5.7.1 rejected'
        if self.refused_once(envelope.original_content):
            return '554 5.3.4 refused this once'
        number = None
        if self.mode == 'gate':
            self.ends += 1
            number = self.ends
            await self.gate(number)
        self.count += 1
        base = f'{self.folder}/mail-{self.count}'
        with open(base + '.env', 'w') as f:
            f.write('\n'.join([envelope.mail_from] + envelope.rcpt_tos) + '\n')
        # The test counts the .eml files: each appears whole, after its .env.
        with open(base + '.part', 'wb') as f:
            f.write(envelope.original_content)
        os.replace(base + '.part', base + '.eml')
        if number is not None:
            subject = email.message_from_bytes(envelope.original_content).get('Subject', '')
            with open(os.path.join(self.folder, 'taken'), 'a') as f:
                f.write(subject + '\n')
            self.unmark(f'answering-{number}')
        if self.mode == 'split':
            server._writer.write(b'250-2.0.0 first line\r\n250-2.0.0 sec')
            await server._writer.drain()
            await asyncio.sleep(0.2)
            server._writer.write(b'ond line\r\n')
            return '250 2.0.0 queued'
        return '250 2.0.0 queued'


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def dropper(listener):
    while True:
        try:
            conn, _ = listener.accept()
        except OSError:
            return
        # The file object holds the socket open: both go at the drop.
        with conn, conn.makefile('rb') as f:
            conn.sendall(b'220 drop.example ESMTP\r\n')
            while True:
                line = f.readline()
                if not line:
                    break
                word = line[:4].upper()
                if word == b'DATA':
                    conn.sendall(b'354 go ahead\r\n')
                    # Less than any mail's data: the drop comes before its end.
                    f.read(10)
                    break
                if word == b'QUIT':
                    conn.sendall(b'221 bye\r\n')
                    break
                conn.sendall(b'250 OK\r\n')


def main():
    folder, mode = sys.argv[1], sys.argv[2]
    if mode == 'drop':
        listener = socket.socket()
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(('127.0.0.1', 0))
        listener.listen(5)
        threading.Thread(target=dropper, args=(listener,), daemon=True).start()
        print('PORT', listener.getsockname()[1], flush=True)
        sys.stdin.read()
        listener.close()
        return
    port = free_port()
    # A busy machine may take more than aiosmtpd's one second to start it.
    controller = Controller(Taker(folder, mode), hostname='127.0.0.1', port=port, data_size_limit=0,
                            server_hostname='smtp.example.com', ready_timeout=60)
    controller.start()
    print('PORT', port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == '__main__':
    main()
