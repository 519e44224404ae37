#!/usr/bin/python3
"""A small SMTPS server (TLS from the first byte) for the tests of the mail sender.

Run it with Debian's /usr/bin/python3 (python3-aiosmtpd):

    smtps_server.py --cert cert.pem --key key.pem --user U --password P --out-dir DIR [--stall-data]

It listens on a free port of 127.0.0.1, requires a login, and prints "READY <port>" on its
standard output once it accepts connections. Each accepted message is written to DIR as
message-N.eml (the raw bytes received) and message-N.json (the envelope and the message as
Python's own mail parser reads it), both complete before the server answers 250.
With --stall-data the server never answers the end of a message.
It stops on SIGTERM or when its standard input closes.
"""

import argparse
import asyncio
import json
import logging
import os
import signal
import socket
import ssl
import sys
import threading
import warnings
from email import policy
from email.parser import BytesParser

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Authenticator:
    def __init__(self, user, password):
        self.user = user.encode()
        self.password = password.encode()

    def __call__(self, server, session, envelope, mechanism, auth_data):
        if (isinstance(auth_data, LoginPassword)
                and auth_data.login == self.user and auth_data.password == self.password):
            return AuthResult(success=True, auth_data=auth_data)
        # handled=False lets aiosmtpd answer the refusal (535) itself.
        return AuthResult(success=False, handled=False)


class Handler:
    def __init__(self, out_dir, stall_data):
        self.out_dir = out_dir
        self.stall_data = stall_data
        self.count = 0

    def _write(self, name, data):
        path = os.path.join(self.out_dir, name)
        with open(path + ".part", "wb") as f:
            f.write(data)
        os.replace(path + ".part", path)

    async def handle_DATA(self, server, session, envelope):
        if self.stall_data:
            await asyncio.sleep(3600)
        raw = envelope.original_content or b""
        self.count += 1
        base = "message-%d" % self.count
        message = BytesParser(policy=policy.default).parsebytes(raw)
        body = message.get_body(preferencelist=("html", "plain"))
        parts = [p.get_content_type() for p in message.walk()]
        summary = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": list(envelope.rcpt_tos),
            "login": (session.auth_data.login.decode()
                      if isinstance(session.auth_data, LoginPassword) else None),
            "subject": str(message["Subject"]) if message["Subject"] is not None else None,
            "from_display": message["From"].addresses[0].display_name if message["From"] else None,
            "from_address": message["From"].addresses[0].addr_spec if message["From"] else None,
            "to": [a.addr_spec for a in message["To"].addresses] if message["To"] else [],
            "date": str(message["Date"]) if message["Date"] is not None else None,
            "message_id": str(message["Message-ID"]) if message["Message-ID"] is not None else None,
            "cc": message["Cc"] is not None,
            "bcc": message["Bcc"] is not None,
            "content_type": message.get_content_type(),
            "charset": body.get_content_charset() if body is not None else None,
            "parts": parts,
            "html": body.get_content() if body is not None else None,
            "defects": [type(d).__name__ for d in message.defects],
        }
        self._write(base + ".eml", raw)
        self._write(base + ".json", json.dumps(summary, ensure_ascii=False).encode("utf-8"))
        return "250 Message accepted for delivery"


def main():
    # Implicit TLS: the login is always inside TLS although aiosmtpd cannot tell.
    warnings.filterwarnings("ignore", message="Requiring AUTH while not requiring TLS")
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--out-dir", required=True)
    parser.add_argument("--stall-data", action="store_true")
    args = parser.parse_args()

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)

    controller = None
    for _ in range(20):
        candidate = Controller(
            Handler(args.out_dir, args.stall_data),
            hostname="127.0.0.1",
            port=free_port(),
            ssl_context=context,
            authenticator=Authenticator(args.user, args.password),
            auth_required=True,
            auth_require_tls=False,
        )
        try:
            candidate.start()
        except OSError:
            continue  # the port was taken between the probe and the bind
        controller = candidate
        break
    if controller is None:
        print("NO PORT", flush=True)
        return 1

    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    threading.Thread(target=lambda: (sys.stdin.read(), stop.set()), daemon=True).start()

    print("READY %d" % controller.port, flush=True)
    stop.wait()
    controller.stop(no_assert=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
