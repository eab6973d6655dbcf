#!/usr/bin/python3
"""A real SMTP client for the engine's tests (smtplib on loopback).

usage: smtp_send.py PORT MAILFILE SENDER RECIPIENT... [-- MAILFILE SENDER RECIPIENT...]
       smtp_send.py --stream PORT MAILFILE SENDER RECIPIENT

Sends each mail (its file, sender and envelope recipients; mails separated
by "--") over one connection and prints one line per mail: "sent", or the
code and text of the server's refusal. With --stream the one mail is read
and sent line by line, for mails too large to hold at once.
"""
import smtplib
import sys


def mails(args):
    mail = []
    for arg in args:
        if arg == '--':
            yield mail
            mail = []
        else:
            mail.append(arg)
    if mail:
        yield mail


def stream(port, path, sender, recipient):
    with smtplib.SMTP('127.0.0.1', port, timeout=60) as client:
        client.ehlo_or_helo_if_needed()
        client.mail(sender)
        client.rcpt(recipient)
        code, text = client.docmd('data')
        if code != 354:
            print(code, text.decode(), flush=True)
            return
        with open(path, 'rb') as f:
            for line in f:
                client.send(b'.' + line if line.startswith(b'.') else line)
        client.send(b'.\r\n')
        code, text = client.getreply()
        print('sent' if code == 250 else f'{code} {text.decode()}', flush=True)
        client.quit()


def main():
    if sys.argv[1] == '--stream':
        stream(int(sys.argv[2]), *sys.argv[3:6])
        return
    port = int(sys.argv[1])
    # Read before connecting, so a slow machine cannot make the
    # client fall silent in the middle of the dialogue.
    todo = []
    for path, sender, *recipients in mails(sys.argv[2:]):
        with open(path, 'rb') as f:
            todo.append((sender, recipients, f.read()))
    with smtplib.SMTP('127.0.0.1', port, timeout=60) as client:
        for sender, recipients, data in todo:
            try:
                client.sendmail(sender, recipients, data)
                print('sent', flush=True)
            except smtplib.SMTPResponseException as e:
                print(e.smtp_code, e.smtp_error.decode(), flush=True)
                client.rset()
        client.quit()


if __name__ == '__main__':
    main()
