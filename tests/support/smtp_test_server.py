#!/usr/bin/python3
"""A local SMTP server for the mail tests (Debian python3-aiosmtpd).

Usage: smtp_test_server.py OUTPUT_FOLDER MODE [USER PASSWORD]
MODE: "open" accepts every message, "auth" requires a login with USER and
PASSWORD (offered without TLS: the tests run on 127.0.0.1), "refuse" refuses
every message at DATA, "starttls" requires STARTTLS with a self-signed
certificate made for the run (which no client should trust). Each message accepted is written as N.eml, with N.env
holding the envelope (sender, then one recipient a line). The port chosen is
printed on the first line of standard output; the server runs until stopped.
"""
import os
import socket
import ssl
import subprocess
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Handler:
    def __init__(self, folder, refuse):
        self.folder = folder
        self.refuse = refuse
        self.count = 0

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


def main():
    folder, mode = sys.argv[1], sys.argv[2]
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
    controller = Controller(Handler(folder, mode == "refuse"), hostname="127.0.0.1", port=port, **kwargs)
    controller.start()
    print(port, flush=True)
    try:
        while True:
            time.sleep(3600)
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
