#!/usr/bin/env python3
"""Local lookup service for the tests (zip-code and localities lookups): an HTTP server on 127.0.0.1, or HTTPS
with --cert/--key (no client certificate asked). Python standard library only.

It records every request (method, path with its query, headers, body as text and as hex bytes) as one JSON file
in the record folder, and answers from the rules file, re-read on every request, a JSON list of rules:

    {"match": {"path": "...", "query": "...", "method": "GET", "body": "..."},  # all given must match
     "status": 200, "body": "...", "body_file": "/path", "content_type": "...", "headers": {"Location": "..."},
     "compress": "gzip" | "zlib" | "zip", "delay": 0.0, "drip": 0.0, "times": N}

("path" is a substring of the path, "query" of the query after "?", "body" of the body; "method" is exact;
"body_file" answers with that file's bytes, for replies in another character set; "headers" are extra reply
headers; "compress" packs the reply body: gzip and zlib also say so in Content-Encoding, zip sends an archive
holding one file; "drip" sends the body one byte at a time, that many seconds apart, until the client leaves.) The first rule that matches and has uses left ("times" absent means unlimited) answers;
without one, 404. Prints "PORT <n>" once it listens, and stops by itself after --lifetime seconds.
"""
import argparse
import gzip
import io
import os
import ssl
import sys
import threading
import time
import zipfile
import zlib

# The shared server lives beside this script; importing it leaves no compiled files in the source tree.
sys.dont_write_bytecode = True
from servidor_http import Estado, ManipuladorBase, Servidor  # noqa: E402

DEFAULT_TYPE = "text/plain; charset=utf-8"


def compress(data, kind):
    """The body packed as asked, and the Content-Encoding that says so ("" for none)."""
    if kind == "gzip":
        return gzip.compress(data), "gzip"
    if kind == "zlib":
        return zlib.compress(data), "deflate"
    if kind == "zip":
        buffer = io.BytesIO()
        with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
            archive.writestr("resposta", data)
        return buffer.getvalue(), ""
    return data, ""


class Handler(ManipuladorBase):
    def handle_any(self):
        number, record = self.ler_pedido()
        # Recorded before any delay, so that a test sees the request while its reply is held back.
        self.gravar_pedido(number, record)

        rule = self.rule_for(record)
        if rule is None:
            rule = {"status": 404, "body": "Nenhuma regra para " + self.command + " " + self.path}
        if rule.get("delay"):
            time.sleep(rule["delay"])
        data = rule.get("body", "").encode("utf-8")
        if "body_file" in rule:
            with open(rule["body_file"], "rb") as f:
                data = f.read()
        data, encoding = compress(data, rule.get("compress", ""))
        try:
            self.send_response(rule.get("status", 200))
            self.send_header("Content-Type", rule.get("content_type", DEFAULT_TYPE))
            self.send_header("Content-Length", str(len(data)))
            if encoding:
                self.send_header("Content-Encoding", encoding)
            for name, value in rule.get("headers", {}).items():
                self.send_header(name, value)
            self.end_headers()
            self.escrever_corpo(data, rule.get("drip", 0))
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass

    def rule_for(self, record):
        rules = self.regras()
        path, _, query = record["path"].partition("?")
        for index, rule in enumerate(rules):
            match = rule.get("match", {})
            if "path" in match and match["path"] not in path:
                continue
            if "query" in match and match["query"] not in query:
                continue
            if "body" in match and match["body"] not in record["body"]:
                continue
            if "method" in match and match["method"] != record["method"]:
                continue
            if self.usar_regra(index, rule):
                return rule
        return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", default="", help="serve HTTPS with this certificate (its key in --key)")
    parser.add_argument("--key", default="")
    parser.add_argument("--record", required=True)
    parser.add_argument("--rules", required=True)
    parser.add_argument("--lifetime", type=float, default=120.0)
    args = parser.parse_args()
    os.makedirs(args.record, exist_ok=True)

    server = Servidor(("127.0.0.1", 0), Handler)
    server.state = Estado(args)
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(args.cert, args.key)
        server.context = context
    threading.Timer(args.lifetime, server.shutdown).start()
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
