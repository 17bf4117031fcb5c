"""The NF-e distribution and NFC-e security-code services of the fake authority (registered by
fake_authority_nfe.py, whose helpers and memory they share; see fake_authority.py for the server, its rules and its
records).

Distribution (nfeDistDFeInteresse, distDFeInt inside nfeDadosMsg): hands out, each under its own rising NSU (the
first is 1), the procNFe of every NF-e this server authorized (state.nfe["autorizadas"]), schema
"procNFe_v4.00.xsd", then the procEventoNFe of every event it registered (state.nfe["eventos"]), schema
"procEventoNFe_v1.00.xsd". Only the items that name the interested party (the CNPJ or CPF of the request in a CNPJ
or CPF element) are its items. distNSU answers 138 with the party's items after ultNSU (at most 50), or 137 when
none follows; consNSU answers 138 with the item of that NSU, or 137; consChNFe answers 138 with the procNFe of
that key, or 137 for a key this server did not authorize. Every item goes as one docZip: the UTF-8 document (with
its XML declaration) compressed as gzip, then Base64. The reply is retDistDFeInt 1.01.
Fields: "cStat" and "xMotivo" replace the reply's (a status other than 137 and 138 carries no documents); "docs"
replaces the items with the test's own (summaries resNFe_v1.01.xsd, resEvento_v1.01.xsd ...), NSUs rising after
ultNSU: each {"schema": ..., "xml": ...} is packed as above, {"schema": ..., "docZip": ...} goes as the text given;
"maxNSU" (a number) replaces the highest NSU the reply announces.

Security codes (admCscNFCe): retAdmCscNFCe 1.00 with the operation of the request. Fields "cStat" (default 150),
"xMotivo", "codigos" (a list of [idCsc, codigoCsc] sent as dadosCsc groups).
"""
import base64
import gzip
import re
from xml.sax.saxutils import escape, quoteattr

from fake_authority_nfe import DATA_HORA, NS_NFE, VER_APLIC, campo, resultado
from fake_authority_nfe_eventos import eventos_registrados, protocolo_autorizado

DECLARACAO = '<?xml version="1.0" encoding="UTF-8"?>'
MAXIMO_DOCS = 50
MOTIVOS = {137: "Nenhum documento localizado", 138: "Documento localizado", 150: "CSC consultado",
           151: "CSC incluido", 152: "CSC revogado", 153: "CSC gerado"}


def nsu(numero):
    return str(numero).zfill(15)


def grupo(xml, tag):
    """The first <tag> group of the text with its tags (any namespace prefix), or ""."""
    achado = re.search(r"<(?:\w+:)?%s\b.*?</(?:\w+:)?%s>" % (tag, tag), xml, re.S)
    return achado.group(0) if achado else ""


def proc_nfe(chave, autorizada):
    return '<nfeProc versao="4.00" xmlns="%s">%s%s</nfeProc>' % (
        NS_NFE, autorizada["xml"], protocolo_autorizado(chave, autorizada, "4.00"))


def proc_evento(registrado):
    return '<procEventoNFe versao="1.00" xmlns="%s">%s<retEvento versao="1.00">%s</retEvento></procEventoNFe>' % (
        NS_NFE, registrado["evento"], registrado["registro"])


def itens_publicados(state):
    """(schema, document) of everything published, in order; the NSU of an item is its place + 1."""
    itens = [("procNFe_v4.00.xsd", proc_nfe(chave, autorizada))
             for chave, autorizada in state.nfe.get("autorizadas", {}).items() if autorizada.get("xml")]
    for registrados in eventos_registrados(state).values():
        itens += [("procEventoNFe_v1.00.xsd", proc_evento(registrado)) for registrado in registrados]
    return itens


def da_parte(documento, parte):
    return re.search(r"<(CNPJ|CPF)>%s</\1>" % re.escape(parte), documento) is not None


def doc_zip(numero, schema, conteudo):
    return '<docZip NSU="%s" schema=%s>%s</docZip>' % (nsu(numero), quoteattr(schema), escape(conteudo))


def empacotar(documento):
    return base64.b64encode(gzip.compress((DECLARACAO + documento).encode("utf-8"))).decode("ascii")


def escolher(state, pedido, parte, ult):
    """(NSU, schema, document) handed out for the request, and the party's highest NSU."""
    itens = [(i + 1, schema, documento) for i, (schema, documento) in enumerate(itens_publicados(state))
             if da_parte(documento, parte)]
    maximo = itens[-1][0] if itens else 0
    chave = campo(grupo(pedido, "consChNFe"), "chNFe", "")
    especifico = campo(grupo(pedido, "consNSU"), "NSU", "")
    if chave:
        autorizada = state.nfe.get("autorizadas", {}).get(chave)
        escolhidos = [(ult + 1, "procNFe_v4.00.xsd", proc_nfe(chave, autorizada))] if autorizada else []
    elif especifico:
        escolhidos = [item for item in itens if item[0] == int(especifico)]
    else:
        escolhidos = [item for item in itens if item[0] > ult][:MAXIMO_DOCS]
    return escolhidos, maximo


def nfe_distribuicao(state, record, fields):
    pedido = grupo(record["body"], "distDFeInt")
    if not pedido:
        raise ValueError("distDFeInt ausente")
    parte = campo(pedido, "CNPJ", "") or campo(pedido, "CPF", "")
    ult = int(campo(pedido, "ultNSU", "0") or 0)
    if "docs" in fields:
        entregues = [(ult + i + 1, doc["schema"], doc["docZip"] if "docZip" in doc else empacotar(doc["xml"]))
                     for i, doc in enumerate(fields["docs"])]
        maximo = entregues[-1][0] if entregues else ult
    else:
        escolhidos, maximo = escolher(state, pedido, parte, ult)
        entregues = [(numero, schema, empacotar(documento)) for numero, schema, documento in escolhidos]

    cstat = int(fields.get("cStat", 138 if entregues else 137))
    lote = ""
    if cstat == 138:
        lote = "<loteDistDFeInt>%s</loteDistDFeInt>" % "".join(doc_zip(*entregue) for entregue in entregues)
    ultimo = entregues[-1][0] if entregues and cstat == 138 else ult
    return resultado("NFeDistribuicaoDFe", (
        '<retDistDFeInt versao="1.01" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic><cStat>%d</cStat>'
        '<xMotivo>%s</xMotivo><dhResp>%s</dhResp><ultNSU>%s</ultNSU><maxNSU>%s</maxNSU>%s</retDistDFeInt>') % (
            NS_NFE, campo(pedido, "tpAmb", "2"), VER_APLIC, cstat,
            escape(str(fields.get("xMotivo", MOTIVOS.get(cstat, "Rejeição")))), DATA_HORA, nsu(ultimo),
            nsu(int(fields.get("maxNSU", max(maximo, ultimo)))), lote))


def nfe_csc(state, record, fields):
    pedido = grupo(record["body"], "admCscNFCe")
    if not pedido:
        raise ValueError("admCscNFCe ausente")
    cstat = int(fields.get("cStat", 150))
    dados = "".join("<dadosCsc><idCsc>%s</idCsc><codigoCsc>%s</codigoCsc></dadosCsc>" % (
        escape(str(id_csc)), escape(str(codigo))) for id_csc, codigo in fields.get("codigos", []))
    return resultado("CscNFCe", (
        '<retAdmCscNFCe versao="1.00" xmlns="%s"><tpAmb>%s</tpAmb><indOp>%s</indOp><cStat>%d</cStat>'
        '<xMotivo>%s</xMotivo>%s</retAdmCscNFCe>') % (
            NS_NFE, campo(pedido, "tpAmb", "2"), campo(pedido, "indOp", "1"), cstat,
            escape(str(fields.get("xMotivo", MOTIVOS.get(cstat, "Rejeição")))), dados))


# (last segment of the SOAP action, root element of the request or None, the service)
SERVICOS_NFE_DIST = [
    ("nfeDistDFeInteresse", None, nfe_distribuicao),
    ("admCscNFCe", None, nfe_csc),
]
