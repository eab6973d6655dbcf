#!/usr/bin/python3
"""A real SMTP client for the engine's tests (smtplib on loopback).

usage: smtp_send.py PORT MAILFILE SENDER RECIPIENT... [-- MAILFILE SENDER RECIPIENT...]

Sends each mail (its file, sender and envelope recipients; mails separated
by "--") over one connection and prints one line per mail: "sent", or the
code and text of the server's refusal.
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


def main():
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
