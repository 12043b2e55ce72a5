#!/usr/bin/python3
"""A stand-in for the SMS, fax and registration gateways, for the tests.

Usage: fake_gateway.py FOLDER
Each GET is appended to FOLDER/requests.log as one line: the raw path with
its query, the User-Agent and the Accept header, separated by tabs. The reply
comes from FOLDER/rules.txt, read at every request: one rule a line,
"needle<TAB>status<TAB>delay_ms<TAB>body"; the first rule whose needle is in
the path (an empty needle matches every path) answers, after its delay.
Status "drop" closes the connection without a reply; status "silent" keeps
it open without a word until the client gives up. The body takes Python
escapes (\\x00, \\n). Without a rule the reply is 404. The port is printed on
the first line of standard output; the server runs until stopped, or until
the test that started it has gone (a crashed test must not leave it holding
the test runner's output open).
"""
import codecs
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

FOLDER = sys.argv[1]


def find_rule(path):
    try:
        with open(os.path.join(FOLDER, "rules.txt"), encoding="utf-8") as rules:
            for line in rules:
                fields = line.rstrip("\n").split("\t", 3)
                if len(fields) == 4 and fields[0] in path:
                    return fields
    except FileNotFoundError:
        pass
    return None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        with open(os.path.join(FOLDER, "requests.log"), "a", encoding="latin-1") as log:
            log.write("%s\t%s\t%s\n" % (self.path, self.headers.get("User-Agent", ""), self.headers.get("Accept", "")))
        rule = find_rule(self.path)
        if rule is None:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        _, status, delay, body = rule
        time.sleep(int(delay) / 1000.0)
        if status == "drop":
            self.close_connection = True
            self.connection.shutdown(2)
            return
        if status == "silent":
            self.close_connection = True
            try:
                while self.connection.recv(1024):
                    pass
            except OSError:
                pass
            return
        payload = codecs.escape_decode(body.encode("latin-1"))[0]
        self.send_response(int(status))
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        self.wfile.write(payload)


def exit_with_parent(parent):
    while os.getppid() == parent:
        time.sleep(0.5)
    os._exit(0)


def main():
    threading.Thread(target=exit_with_parent, args=(os.getppid(),), daemon=True).start()
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
