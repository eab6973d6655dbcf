#!/usr/bin/python3
"""Joins message/partial mails (RFC 2046 5.2.2) with Python's email package.

usage: join_partial.py PART-FILE...

Writes the joined mail to stdout: the first part's outer header fields that
are not Content-*, Subject, Message-ID, Encrypted or MIME-Version, then the
first part's body (the enclosed header and the start of the data), then the
bodies of the other parts in the order of their numbers.
"""
import email
import email.policy
import sys

EXCLUDED = ('content-', 'subject', 'message-id', 'encrypted', 'mime-version')


def main():
    parts = {}
    ident = total = None
    for path in sys.argv[1:]:
        with open(path, 'rb') as f:
            raw = f.read()
        msg = email.message_from_bytes(raw, policy=email.policy.compat32)
        if msg.get_content_type() != 'message/partial':
            sys.exit(f'{path}: not message/partial')
        if ident is None:
            ident = msg.get_param('id')
        elif msg.get_param('id') != ident:
            sys.exit(f'{path}: another id')
        total = int(msg.get_param('total') or total)
        body = raw[raw.index(b'\r\n\r\n') + 4:]
        parts[int(msg.get_param('number'))] = (msg, raw, body)
    if sorted(parts) != list(range(1, total + 1)):
        sys.exit('parts missing')
    first, raw, _ = parts[1]
    out = b''
    header = raw[:raw.index(b'\r\n\r\n') + 2]
    # The outer fields as they stand, with their folded lines.
    fields, current = [], b''
    for line in header.split(b'\r\n')[:-1]:
        if line[:1] in (b' ', b'\t'):
            current += line + b'\r\n'
        else:
            if current:
                fields.append(current)
            current = line + b'\r\n'
    if current:
        fields.append(current)
    for field in fields:
        if not field.lower().startswith(tuple(x.encode() for x in EXCLUDED)):
            out += field
    for n in range(1, total + 1):
        out += parts[n][2]
    sys.stdout.buffer.write(out)


if __name__ == '__main__':
    main()
