#!/usr/bin/python3
"""A local SMTP server for the mail tests (Debian python3-aiosmtpd).

Usage: smtp_test_server.py OUTPUT_FOLDER MODE [USER PASSWORD]
MODE: "open" accepts every message, "auth" requires a login with USER and
PASSWORD (offered without TLS: the tests run on 127.0.0.1), "refuse" refuses
every message at DATA, "refuse-rcpt" refuses every recipient as an unknown
mailbox, "slow:MS" answers each recipient after MS milliseconds, "starttls"
requires STARTTLS with a self-signed certificate made for the run (which no
client should trust). Servers that are no mail servers: "hang" takes the
connection and never says a word, "close" closes it at once, "goodbye"
greets with 421 and closes. Each message accepted is written as N.eml, with
N.env holding the envelope (sender, then one recipient a line). The port
chosen is printed on the first line of standard output; the server runs until
stopped, or until the test that started it has gone.
"""
import asyncio
import os
import socket
import ssl
import subprocess
import sys
import threading
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Handler:
    def __init__(self, folder, refuse, refuse_rcpt=False, rcpt_delay=0.0):
        self.folder = folder
        self.refuse = refuse
        self.refuse_rcpt = refuse_rcpt
        self.rcpt_delay = rcpt_delay
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.rcpt_delay:
            await asyncio.sleep(self.rcpt_delay)
        if self.refuse_rcpt:
            return "550 5.1.1 <%s>: mailbox unavailable" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.refuse:
            return "554 5.7.1 Message refused by policy"
        self.count += 1
        base = os.path.join(self.folder, str(self.count))
        with open(base + ".env.tmp", "w") as env:
            env.write(envelope.mail_from + "\n")
            for rcpt in envelope.rcpt_tos:
                env.write(rcpt + "\n")
        with open(base + ".eml", "wb") as eml:
            eml.write(envelope.original_content or envelope.content)
        os.rename(base + ".env.tmp", base + ".env")
        return "250 Message accepted"


def exit_with_parent(parent):
    while os.getppid() == parent:
        time.sleep(0.5)
    os._exit(0)


def serve_raw(mode):
    """A listener that is no mail server: it holds, closes or dismisses
    every connection."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print(listener.getsockname()[1], flush=True)
    held = []
    while True:
        connection, _ = listener.accept()
        if mode == "hang":
            held.append(connection)  # never a word, never closed
            continue
        if mode == "goodbye":
            connection.sendall(b"421 4.3.2 Service not available, closing transmission channel\r\n")
        connection.close()


def main():
    threading.Thread(target=exit_with_parent, args=(os.getppid(),), daemon=True).start()
    folder, mode = sys.argv[1], sys.argv[2]
    mode, _, argument = mode.partition(":")
    if mode in ("hang", "close", "goodbye"):
        serve_raw(mode)
        return
    user = sys.argv[3].encode() if len(sys.argv) > 3 else b""
    password = sys.argv[4].encode() if len(sys.argv) > 4 else b""

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = isinstance(auth_data, LoginPassword) and auth_data.login == user and auth_data.password == password
        return AuthResult(success=ok, handled=False)

    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    kwargs = {}
    if mode == "starttls":
        cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                        "-subj", "/CN=127.0.0.1", "-days", "1"], check=True, capture_output=True)
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(cert, key)
        kwargs = dict(tls_context=context, require_starttls=True)
    if mode == "auth":
        kwargs = dict(authenticator=authenticator, auth_required=True, auth_require_tls=False)
    handler = Handler(folder, mode == "refuse", mode == "refuse-rcpt",
                      int(argument) / 1000.0 if mode == "slow" else 0.0)
    controller = Controller(handler, hostname="127.0.0.1", port=port, **kwargs)
    controller.start()
    print(port, flush=True)
    try:
        while True:
            time.sleep(3600)
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
