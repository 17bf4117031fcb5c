"""What the local HTTP(S) test peers share: a threaded server whose TLS handshake, when it has a context, runs
in each connection's own thread (a client that stalls or refuses the certificate never holds up the accepting
loop and the clients behind it); the state kept between requests; a quiet HTTP/1.1 handler that hands every
method to handle_any, reads and records requests and reads the rules file; and the unpacking of a gzip-packed
SOAP body."""
import base64
import binascii
import gzip
import http.server
import json
import os
import re
import ssl
import threading
import time
import zlib


class Estado:
    """The peer's options, the requests counted so far and the uses of each rule."""

    def __init__(self, args):
        self.args = args
        self.lock = threading.Lock()
        self.count = 0
        self.used = {}


class Servidor(http.server.ThreadingHTTPServer):
    daemon_threads = True
    context = None

    def finish_request(self, request, client_address):
        if self.context is None:
            super().finish_request(request, client_address)
            return
        try:
            conexao = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        try:
            super().finish_request(conexao, client_address)
        finally:
            conexao.close()


class ManipuladorBase(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def do_GET(self):
        self.handle_any()

    def do_POST(self):
        self.handle_any()

    def do_PUT(self):
        self.handle_any()

    def ler_pedido(self, **extra):
        """The request's number and its record: method, path with its query, headers, body as text and as hex
        bytes, the extra fields given and the time it came."""
        state = self.server.state
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        with state.lock:
            state.count += 1
            number = state.count
        record = {"method": self.command, "path": self.path, "headers": dict(self.headers.items()),
                  "body": body.decode("utf-8", "replace"), "body_hex": body.hex(), **extra, "received": time.time()}
        return number, record

    def gravar_pedido(self, number, record):
        """Writes the record as one JSON file of the record folder, whole or not at all."""
        folder = self.server.state.args.record
        tmp = os.path.join(folder, ".%04d.tmp" % number)
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(record, f)
        os.replace(tmp, os.path.join(folder, "%04d.json" % number))

    def regras(self):
        """The rules file, read again on every request; none while it does not exist."""
        path = self.server.state.args.rules
        if not path or not os.path.exists(path):
            return []
        with open(path, encoding="utf-8") as f:
            return json.load(f)

    def esperar_liberacao(self, nome):
        """Waits until the test releases the name: a file of that name in the folder "released" beside the rules
        file (the server's lifetime ends the wait too)."""
        path = os.path.join(os.path.dirname(self.server.state.args.rules), "released", nome)
        while not os.path.exists(path):
            time.sleep(0.02)

    def usar_regra(self, index, rule):
        """Counts a use of the rule, when it has uses left ("times" absent means unlimited)."""
        state = self.server.state
        with state.lock:
            used = state.used.get(index, 0)
            if "times" in rule and used >= rule["times"]:
                return False
            state.used[index] = used + 1
        return True

    def escrever_corpo(self, data, drip, piece=1):
        """Sends the body whole, or with drip piece bytes at a time that many seconds apart until the client
        leaves."""
        if not drip:
            self.wfile.write(data)
        for i in range(0, len(data) if drip else 0, piece):
            self.wfile.write(data[i:i + piece])
            self.wfile.flush()
            time.sleep(drip)


CABECALHO_GZIP = bytes.fromhex("1f8b08000000000000ff")


def desempacotar(record, elemento):
    """The payload of a packed request: the text of the body element, one Base64 line of one gzip member with the
    fixed header. Recorded as "descompactado_hex" and returned as text; ValueError naming what came otherwise."""
    dados = re.search(r"<(?:\w+:)?%s\b[^>]*>([^<]*)</" % elemento, record["body"])
    if not dados:
        raise ValueError("%s ausente" % elemento)
    try:
        pacote = base64.b64decode(dados.group(1), validate=True)
    except binascii.Error as erro:
        raise ValueError("Base64 inválido: %s" % erro)
    if pacote[:10] != CABECALHO_GZIP:
        raise ValueError("Cabeçalho gzip inesperado: %s" % pacote[:10].hex(" "))
    try:
        xml = gzip.decompress(pacote)
    except (OSError, EOFError, zlib.error) as erro:
        raise ValueError("gzip inválido: %s" % erro)
    record["descompactado_hex"] = xml.hex()
    return xml.decode("utf-8")
