#!/usr/bin/env python3
"""Local fake tax authority for the tests: an HTTPS server on 127.0.0.1 that demands a client certificate.

It records every request (method, path, headers, body as text and as hex bytes, the client certificate's
subject, the arrival time in seconds since the epoch) as one JSON file in the record folder, and answers from the
rules file, re-read on every request, a JSON list of rules:

    {"match": {"path": "...", "action": "...", "body": "...", "method": "GET"},  # all given must match
     "status": 200, "body": "...", "body_file": "/path", "content_type": "...", "delay": 0.0, "drip": 0.0,
     "drip_bytes": 1, "hold": "name", "times": N}

("path", "action" and "body" are substrings, "method" is exact; "body_file" answers with that file's bytes;
"drip" sends the body "drip_bytes" bytes (one by default) at a time, that many seconds apart, until the client
leaves; "hold" keeps the reply back, after any delay, until the test releases that name: a file of that name in the
folder "released" beside the rules file.)
A rule with "fields" instead of a body has the built-in service answer, with those fields of its reply chosen by
the test (the fields of each service are listed in fake_authority_cte.py, fake_authority_mdfe.py and
fake_authority_nfe.py).

The first rule that matches and has uses left ("times" absent means unlimited) answers. Without a matching rule
the built-in services answer (see SERVICES below); without one of those, 500 with a SOAP fault. A request the
built-in service cannot read is answered 500 with a SOAP fault naming the reason.

A request finds its built-in service by the last segment of its SOAP action (the "action" parameter of the
Content-Type, else the SOAPAction header), else by the root element of the request inside the SOAP body: the
synchronous bodies are Base64 text, so only their action names them (no MDF-e action is a CT-e one). The
services keep what they remember between requests of this server (lots, receipts, events) in State.cte,
State.mdfe and State.nfe. A service may add to the record (the synchronous receptions add the payload they
unpacked, as "descompactado_hex").
Prints "PORT <n>" once it listens, and stops by itself after --lifetime seconds.
"""
import argparse
import os
import re
import ssl
import sys
import threading
import time
from xml.sax.saxutils import escape

# The services live beside this script; importing them leaves no compiled files in the source tree.
sys.dont_write_bytecode = True
from fake_authority_cte import SERVICOS_CTE  # noqa: E402
from fake_authority_mdfe import SERVICOS_MDFE  # noqa: E402
from fake_authority_nfe import SERVICOS_NFE  # noqa: E402
from servidor_http import Estado, ManipuladorBase, Servidor  # noqa: E402

SOAP_TYPE = "application/soap+xml; charset=utf-8"
SOAP_ENVELOPE = ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://www.w3.org/2003/05/soap-envelope" '
                 'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">'
                 '<soap:Body>{}</soap:Body></soap:Envelope>')


def falha(texto):
    return SOAP_ENVELOPE.format(
        '<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code><soap:Reason>'
        '<soap:Text xml:lang="pt">%s</soap:Text></soap:Reason></soap:Fault>' % escape(texto))


def acao_soap(headers):
    """The last segment of the request's SOAP action, or ""."""
    cabecalhos = {nome.lower(): valor for nome, valor in headers.items()}
    achado = re.search(r'action="([^"]*)"', cabecalhos.get("content-type", ""))
    acao = achado.group(1) if achado else cabecalhos.get("soapaction", "").strip('"')
    return acao.rstrip("/").rsplit("/", 1)[-1]


def raiz_do_pedido(body):
    """The name of the root element of the request in the SOAP body (inside its message element), or ""."""
    achado = re.search(r"<(?:\w+:)?Body\b[^>]*>\s*(?:<(?:\w+:)?\w*Msg\b[^>]*>\s*)?(?:<\?xml[^>]*\?>\s*)?"
                       r"<(?:\w+:)?([\w.-]+)", body)
    return achado.group(1) if achado else ""


# Built-in services: (last segment of the SOAP action, root element of the request, the service).
SERVICES = SERVICOS_CTE + SERVICOS_MDFE + SERVICOS_NFE


def servico_do_pedido(record):
    acao = acao_soap(record["headers"])
    for nome_acao, _, service in SERVICES:
        if acao and acao == nome_acao:
            return service
    raiz = raiz_do_pedido(record["body"])
    for _, nome_raiz, service in SERVICES:
        if raiz and raiz == nome_raiz:
            return service
    return None


class State(Estado):
    def __init__(self, args):
        super().__init__(args)
        self.cte = {}
        self.mdfe = {}
        self.nfe = {}


def gotejamento(rule):
    """The seconds between the pieces of a dripped body and the bytes of each."""
    return rule.get("drip", 0), rule.get("drip_bytes", 1)


class Handler(ManipuladorBase):
    def handle_any(self):
        cert = self.connection.getpeercert() or {}
        subject = ", ".join("=".join(pair) for rdn in cert.get("subject", ()) for pair in rdn)
        number, record = self.ler_pedido(client_subject=subject)
        status, reply, ctype, delay, (drip, piece), hold = self.answer(record)
        # Recorded before any delay, so that a test sees the request while its reply is held back.
        self.gravar_pedido(number, record)

        if delay:
            time.sleep(delay)
        if hold:
            self.esperar_liberacao(hold)
        data = reply if isinstance(reply, bytes) else reply.encode("utf-8")
        try:
            self.send_response(status)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.escrever_corpo(data, drip, piece)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass

    def answer(self, record):
        rules = self.regras()
        action = record["headers"].get("Content-Type", "") + " " + record["headers"].get("SOAPAction", "")
        for index, rule in enumerate(rules):
            match = rule.get("match", {})
            if "path" in match and match["path"] not in record["path"]:
                continue
            if "action" in match and match["action"] not in action:
                continue
            if "body" in match and match["body"] not in record["body"]:
                continue
            if "method" in match and match["method"] != record["method"]:
                continue
            if not self.usar_regra(index, rule):
                continue
            if "fields" in rule:
                service = servico_do_pedido(record)
                if service:
                    status, answer = self.run_service(service, record, rule["fields"])
                    return (rule.get("status", status), answer, SOAP_TYPE, rule.get("delay", 0), gotejamento(rule),
                            rule.get("hold"))
            body = rule.get("body", "")
            if "body_file" in rule:
                with open(rule["body_file"], "rb") as f:
                    body = f.read()
            return (rule.get("status", 200), body,
                    rule.get("content_type", SOAP_TYPE), rule.get("delay", 0), gotejamento(rule), rule.get("hold"))
        service = servico_do_pedido(record)
        if service:
            status, answer = self.run_service(service, record, {})
            return status, answer, SOAP_TYPE, 0, (0, 1), None
        return 500, falha("Servico desconhecido"), SOAP_TYPE, 0, (0, 1), None

    def run_service(self, service, record, fields):
        """The HTTP status and the envelope of a built-in service's answer; 500 naming what it could not read."""
        state = self.server.state
        try:
            with state.lock:
                return 200, SOAP_ENVELOPE.format(service(state, record, fields))
        except ValueError as erro:
            return 500, falha(str(erro))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--ca", required=True, help="CA that client certificates must chain to")
    parser.add_argument("--record", required=True)
    parser.add_argument("--rules", default="")
    parser.add_argument("--no-client-cert", action="store_true")
    parser.add_argument("--lifetime", type=float, default=120.0)
    args = parser.parse_args()
    os.makedirs(args.record, exist_ok=True)

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(args.cert, args.key)
    context.load_verify_locations(args.ca)
    context.verify_mode = ssl.CERT_OPTIONAL if args.no_client_cert else ssl.CERT_REQUIRED

    server = Servidor(("127.0.0.1", 0), Handler)
    server.state = State(args)
    server.context = context
    threading.Timer(args.lifetime, server.shutdown).start()
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
