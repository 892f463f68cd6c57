#!/usr/bin/python3
"""A mail server on a free loopback port for one test: prints "READY <port> <cert>" when it listens,
writes each message it accepts as <n>.json into --outdir, and stops when its standard input closes."""
import argparse
import asyncio
import email
import email.policy
import json
import logging
import os
import socket
import ssl
import subprocess
import sys
import warnings

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


class Handler:
    def __init__(self, outdir):
        self.outdir = outdir
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("unknown@"):
            return "550 5.1.1 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        msg = email.message_from_bytes(envelope.content, policy=email.policy.default)
        body_part = msg.get_body(preferencelist=("plain",))
        attachments = [{"filename": part.get_filename(), "content": part.get_content().decode("latin-1")}
                       for part in msg.iter_attachments()]
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "from": str(msg["from"]),
            "to": str(msg["to"]),
            "subject": str(msg["subject"]),
            "raw_headers": envelope.original_content.split(b"\r\n\r\n", 1)[0].decode("ascii", "replace"),
            "date": str(msg["date"]),
            "message_id": str(msg["message-id"]),
            "body": body_part.get_content() if body_part else "",
            "attachments": attachments,
            "tls": session.ssl is not None,
            "authenticated": bool(session.authenticated),
        }
        self.count += 1
        path = os.path.join(self.outdir, "%d.json" % self.count)
        with open(path + ".part", "w", encoding="utf-8") as f:
            json.dump(record, f)
        os.rename(path + ".part", path)
        return "250 Message accepted"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--outdir", required=True)
    p.add_argument("--starttls", action="store_true")
    p.add_argument("--login", default="")
    p.add_argument("--password", default="")
    a = p.parse_args()
    # Refused handshakes and logins are what the tests provoke: no tracebacks for them.
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    warnings.simplefilter("ignore")

    kwargs = {}
    cert = ""
    if a.starttls:
        cert = os.path.join(a.outdir, "cert.pem")
        key = os.path.join(a.outdir, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                        "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=localhost",
                        "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(cert, key)
        kwargs.update(tls_context=ctx, require_starttls=True)
    if a.login:
        def authenticator(server, session, envelope, mechanism, auth_data):
            ok = auth_data.login.decode() == a.login and auth_data.password.decode() == a.password
            return AuthResult(success=ok, handled=False)
        kwargs.update(authenticator=authenticator, auth_required=True, auth_require_tls=a.starttls)

    # Another test may take the free port before the server binds it: try a few.
    for attempt in range(5):
        controller = Controller(Handler(a.outdir), hostname="127.0.0.1", port=free_port(), ready_timeout=30, **kwargs)
        try:
            controller.start()
            break
        except OSError:
            if attempt == 4:
                raise
    print("READY %d %s" % (controller.port, cert), flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
