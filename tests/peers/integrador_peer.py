#!/usr/bin/env python3
"""Stand-in for the payment integrator in the tests: watches an input folder for request files and answers in an
output folder, as the state's integrator program does. Python standard library only.

Each ".xml" request of the input folder is taken in name order: copied into the record folder ("0001.xml", ...),
deleted, and answered by the next step of the script (a JSON list re-read before each request):

    {"delay": 0.0,                       # seconds to wait before taking the request
     "replies": [{"text": "...{id}...",  # the reply; {id} becomes the request's session number
                  "other": false,        # true: the session number + 1 (a reply for another client)
                  "cp1252": false,       # written as Windows-1252 instead of UTF-8
                  "name": "..."}]}       # file name without ".xml" (default resposta-<n>-<k>)

A request finding no step left stays where it is. Replies are written under a name without ".xml" and then
renamed, so the client never reads half of one. Prints "READY" once it watches the folder, and stops by itself
after --lifetime seconds.
"""
import argparse
import json
import os
import re
import sys
import time


def ler_roteiro(caminho):
    try:
        with open(caminho, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return []


def gravar(pasta, nome, dados):
    temporario = os.path.join(pasta, "." + nome + ".tmp")
    with open(temporario, "wb") as f:
        f.write(dados)
    os.replace(temporario, os.path.join(pasta, nome + ".xml"))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--input", required=True)
    p.add_argument("--output", required=True)
    p.add_argument("--record", required=True)
    p.add_argument("--script", required=True)
    p.add_argument("--lifetime", type=float, default=120)
    a = p.parse_args()

    fim = time.monotonic() + a.lifetime
    tomados = 0
    print("READY", flush=True)
    while time.monotonic() < fim:
        pedidos = sorted(n for n in os.listdir(a.input) if n.endswith(".xml") and not n.startswith("."))
        roteiro = ler_roteiro(a.script)
        if not pedidos or tomados >= len(roteiro):
            time.sleep(0.01)
            continue
        passo = roteiro[tomados]
        time.sleep(float(passo.get("delay", 0)))
        caminho = os.path.join(a.input, pedidos[0])
        try:
            with open(caminho, "rb") as f:
                pedido = f.read()
            os.remove(caminho)
        except OSError:
            continue  # re-issued or withdrawn by the client meanwhile
        tomados += 1
        with open(os.path.join(a.record, "%04d.xml" % tomados), "wb") as f:
            f.write(pedido)
        achado = re.search(rb"<Identificador>\s*<Valor>\s*(\d+)\s*</Valor>", pedido)
        sessao = int(achado.group(1)) if achado else 0
        for k, r in enumerate(passo.get("replies", []), 1):
            numero = sessao + 1 if r.get("other") else sessao
            texto = r.get("text", "").replace("{id}", str(numero))
            dados = texto.encode("cp1252" if r.get("cp1252") else "utf-8")
            gravar(a.output, r.get("name") or "resposta-%d-%d" % (tomados, k), dados)
    return 0


if __name__ == "__main__":
    sys.exit(main())
