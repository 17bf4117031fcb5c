#!/usr/bin/env python3
"""Local SMTP server for the mail tests (127.0.0.1 only, Python standard library only).

Prints the port it listens on as the first line of its output, then serves until --lifetime seconds pass.
Modes: plain, starttls (offers STARTTLS) and tls (TLS from the first byte), with the test server certificate.
Every session is appended to --record as one JSON line once it ends (written before the reply to QUIT):
  {"session": n, "start": t, "end": t, "tls": bool, "tls_error": text, "commands": [{"line": ..., "tls": bool}],
   "auth": [{"user": ..., "password": ..., "tls": bool}], "messages": [{"from": ..., "rcpt": [...], "data": ...}]}
"""
import argparse
import base64
import json
import os
import socket
import socketserver
import ssl
import sys
import threading
import time

args = None
lock = threading.Lock()
counter = [0]


def next_session():
    with lock:
        counter[0] += 1
        return counter[0]


def record(entry):
    with lock:
        with open(args.record, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")
            f.flush()


class Session(socketserver.BaseRequestHandler):
    def setup(self):
        self.n = next_session()
        self.sock = self.request
        self.buffer = b""
        self.tls = False
        self.entry = {"session": self.n, "start": time.time(), "end": None, "tls": False, "tls_error": None,
                      "commands": [], "auth": [], "messages": []}
        self.written = False

    def finish(self):
        self.write_record()

    def write_record(self):
        if not self.written:
            self.written = True
            self.entry["end"] = time.time()
            self.entry["tls"] = self.tls
            record(self.entry)

    def send(self, text):
        self.sock.sendall((text + "\r\n").encode("latin-1"))

    def readline(self):
        while b"\n" not in self.buffer:
            chunk = self.sock.recv(65536)
            if not chunk:
                return None
            self.buffer += chunk
        line, _, self.buffer = self.buffer.partition(b"\n")
        return line.rstrip(b"\r").decode("latin-1")

    def start_tls(self):
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        try:
            self.sock = context.wrap_socket(self.sock, server_side=True)
        except (ssl.SSLError, OSError) as e:
            self.entry["tls_error"] = str(e)
            return False
        self.tls = True
        self.buffer = b""
        return True

    def ehlo_lines(self):
        lines = ["localhost greets you"]
        if args.mode == "starttls" and not self.tls:
            lines.append("STARTTLS")
        if args.auth != "none":
            lines.append("AUTH " + args.auth_methods)
        if args.dsn:
            lines.append("DSN")
        if args.size:
            lines.append("SIZE 10485760")
        lines.append("8BITMIME")
        return lines

    def drip_greeting(self):
        """A greeting that never ends: continuation lines, one byte every --drip ms, until the client leaves."""
        try:
            while True:
                for byte in b"220-aguarde\r\n":
                    self.sock.sendall(bytes([byte]))
                    time.sleep(args.drip / 1000.0)
        except OSError:
            pass

    def refuse_auth(self):
        self.send(args.refuse_text.replace("{n}", str(self.n)))

    def handle(self):
        if args.mode == "tls" and not self.start_tls():
            return
        if args.delay:
            time.sleep(args.delay / 1000.0)
        if args.drip:
            self.drip_greeting()
            return
        self.send("220 localhost ESMTP test peer")
        mail_from, rcpts = None, []
        while True:
            line = self.readline()
            if line is None:
                return
            self.entry["commands"].append({"line": line, "tls": self.tls})
            verb = line.split(" ", 1)[0].upper()
            if verb == "EHLO":
                lines = self.ehlo_lines()
                for i, text in enumerate(lines):
                    self.send("250" + (" " if i == len(lines) - 1 else "-") + text)
            elif verb == "HELO":
                self.send("250 localhost")
            elif verb == "STARTTLS" and args.mode == "starttls" and not self.tls:
                self.send("220 2.0.0 Ready to start TLS")
                if not self.start_tls():
                    return
            elif verb == "AUTH":
                parts = line.split(" ")
                method = parts[1].upper() if len(parts) > 1 else ""
                user = password = None
                if method == "PLAIN":
                    raw = parts[2] if len(parts) > 2 else ""
                    if not raw:
                        self.send("334 ")
                        raw = self.readline() or ""
                    fields = base64.b64decode(raw).decode("utf-8", "replace").split("\0")
                    user, password = (fields + ["", "", ""])[1:3]
                elif method == "LOGIN":
                    self.send("334 VXNlcm5hbWU6")
                    user = base64.b64decode(self.readline() or "").decode("utf-8", "replace")
                    self.send("334 UGFzc3dvcmQ6")
                    password = base64.b64decode(self.readline() or "").decode("utf-8", "replace")
                else:
                    self.send("504 5.5.4 Unrecognized authentication type")
                    continue
                self.entry["auth"].append({"user": user, "password": password, "tls": self.tls})
                if args.auth == "refuse":
                    self.refuse_auth()
                else:
                    self.send("235 2.7.0 Authentication successful")
            elif verb == "MAIL":
                mail_from, rcpts = line[10:], []
                self.send("250 2.1.0 Ok")
            elif verb == "RCPT":
                address = line[8:].split(">")[0].lstrip("<")
                if address in args.refuse_rcpt:
                    self.send("550 5.1.1 <%s> Recipient address rejected" % address)
                else:
                    rcpts.append(line[8:])
                    self.send("250 2.1.5 Ok")
            elif verb == "DATA":
                if mail_from is None or not rcpts:
                    self.send("503 5.5.1 Bad sequence of commands")
                    continue
                self.send("354 End data with <CR><LF>.<CR><LF>")
                data = []
                while True:
                    text = self.readline()
                    if text is None:
                        return
                    if text == ".":
                        break
                    data.append(text[1:] if text.startswith(".") else text)
                self.entry["messages"].append({"from": mail_from, "rcpt": rcpts, "data": "\r\n".join(data) + "\r\n"})
                mail_from, rcpts = None, []
                self.send("250 2.0.0 Ok: queued")
            elif verb == "RSET":
                mail_from, rcpts = None, []
                self.send("250 2.0.0 Ok")
            elif verb == "NOOP":
                self.send("250 2.0.0 Ok")
            elif verb == "QUIT":
                self.write_record()
                self.send("221 2.0.0 Bye")
                return
            else:
                self.send("502 5.5.2 Command not recognized")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    global args
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", choices=["plain", "starttls", "tls"], default="plain")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--auth", choices=["accept", "refuse", "none"], default="accept")
    parser.add_argument("--auth-methods", default="PLAIN LOGIN")
    parser.add_argument("--refuse-text", default="535 5.7.8 Authentication credentials invalid")
    parser.add_argument("--refuse-rcpt", action="append", default=[])
    parser.add_argument("--dsn", action="store_true")
    parser.add_argument("--size", action="store_true")
    parser.add_argument("--delay", type=int, default=0, help="ms before the greeting")
    parser.add_argument("--drip", type=int, default=0, help="ms between the bytes of an endless greeting")
    parser.add_argument("--record", required=True)
    parser.add_argument("--lifetime", type=float, default=60.0)
    args = parser.parse_args()

    server = Server(("127.0.0.1", 0), Session)
    print(server.server_address[1], flush=True)
    timer = threading.Timer(args.lifetime, lambda: os._exit(0))
    timer.daemon = True
    timer.start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
