"""The CT-e distribution service of the fake authority (registered by fake_authority_cte.py, whose helpers and
memory it shares; see fake_authority.py for the server, its rules and its records).

Distribution (cteDistDFeInteresse, distDFeInt inside cteDadosMsg): hands out what this server published, in the
order it happened, each item under its own rising NSU (the first is 1):
  - a document the reception authorized (100, 150): its cteProc (the CTe as received and its protCTe), schema
    "procCTe_v3.00.xsd", then its summary resCTe, schema "resCTe_v1.00.xsd";
  - an event the event reception registered: its procEventoCTe (the eventoCTe as received and its registration),
    schema "procEventoCTe_v3.00.xsd".
Only the items that name the interested party (its CNPJ or CPF of the request in a CNPJ or CPF element) are its
items. distNSU answers 138 with the party's items after ultNSU (at most 50), or 137 when none follows; consNSU
answers 138 with the item of that NSU, or 137. Every item goes as one docZip: the UTF-8 document (with its XML
declaration) compressed as gzip, then Base64. The reply is retDistDFeInt 1.00 with ultNSU the last NSU handed
out (the asked one when none) and maxNSU the party's highest.
Fields: "cStat" and "xMotivo" replace the reply's (a status other than 137 and 138 carries no documents);
"docs" replaces the items with the test's own, NSUs rising after ultNSU: each {"schema": ..., "xml": ...} is
packed as above, {"schema": ..., "docZip": ...} goes as the text given.
"""
import base64
import gzip
import re
from xml.sax.saxutils import escape, quoteattr

from fake_authority_cte import DATA_HORA, NS_CTE, VER_APLIC, campo, resultado

DECLARACAO = '<?xml version="1.0" encoding="UTF-8"?>'
MAXIMO_DOCS = 50
MOTIVOS = {137: "Nenhum documento localizado para o destinatário", 138: "Documento(s) localizado(s)"}


def nsu(numero):
    return str(numero).zfill(15)


def grupo(xml, tag):
    """The first <tag> group of the text with its tags, or ""."""
    achado = re.search(r"<%s\b.*?</%s>" % (tag, tag), xml, re.S)
    return achado.group(0) if achado else ""


def cte_proc(publicado):
    return '<cteProc versao="3.00" xmlns="%s">%s%s</cteProc>' % (NS_CTE, publicado["xml"], publicado["prot"])


def res_cte(publicado):
    emit = grupo(publicado["xml"], "emit")
    prot = publicado["prot"]
    return ('<resCTe versao="1.00" xmlns="%s"><chCTe>%s</chCTe><CNPJ>%s</CNPJ><xNome>%s</xNome><IE>%s</IE>'
            '<dhEmi>%s</dhEmi><vTPrest>%s</vTPrest><digVal>%s</digVal><dhRecbto>%s</dhRecbto><nProt>%s</nProt>'
            '<cSitCTe>1</cSitCTe></resCTe>') % (
                NS_CTE, campo(prot, "chCTe", ""), campo(emit, "CNPJ", ""), campo(emit, "xNome", ""),
                campo(emit, "IE", ""), campo(publicado["xml"], "dhEmi", ""), campo(publicado["xml"], "vTPrest", "0"),
                campo(prot, "digVal", ""), campo(prot, "dhRecbto", DATA_HORA), campo(prot, "nProt", ""))


def proc_evento(publicado):
    return ('<procEventoCTe versao="3.00" xmlns="%s">%s<retEventoCTe versao="3.00">%s</retEventoCTe>'
            '</procEventoCTe>') % (NS_CTE, publicado["evento"], publicado["registro"])


def itens_publicados(state):
    """(schema, document) of everything published so far, in order; the NSU of an item is its place + 1."""
    itens = []
    for publicado in state.cte.get("publicados", []):
        if publicado["tipo"] == "documento":
            itens.append(("procCTe_v3.00.xsd", cte_proc(publicado)))
            itens.append(("resCTe_v1.00.xsd", res_cte(publicado)))
        else:
            itens.append(("procEventoCTe_v3.00.xsd", proc_evento(publicado)))
    return itens


def da_parte(documento, parte):
    return re.search(r"<(CNPJ|CPF)>%s</\1>" % re.escape(parte), documento) is not None


def doc_zip(numero, schema, conteudo):
    return '<docZip NSU="%s" schema=%s>%s</docZip>' % (nsu(numero), quoteattr(schema), escape(conteudo))


def empacotar(documento):
    return base64.b64encode(gzip.compress((DECLARACAO + documento).encode("utf-8"))).decode("ascii")


def cte_distribuicao(state, record, fields):
    pedido = grupo(record["body"], "distDFeInt")
    if not pedido:
        raise ValueError("distDFeInt ausente")
    parte = campo(pedido, "CNPJ", "") or campo(pedido, "CPF", "")
    ult = int(campo(pedido, "ultNSU", "0") or 0)
    especifico = campo(pedido, "NSU", "")

    if "docs" in fields:
        entregues = [(ult + i + 1, doc["schema"], doc["docZip"] if "docZip" in doc else empacotar(doc["xml"]))
                     for i, doc in enumerate(fields["docs"])]
        maximo = entregues[-1][0] if entregues else ult
    else:
        da_parte_itens = [(i + 1, schema, documento) for i, (schema, documento) in enumerate(itens_publicados(state))
                          if da_parte(documento, parte)]
        maximo = da_parte_itens[-1][0] if da_parte_itens else 0
        if especifico:
            escolhidos = [item for item in da_parte_itens if item[0] == int(especifico)]
        else:
            escolhidos = [item for item in da_parte_itens if item[0] > ult][:MAXIMO_DOCS]
        entregues = [(numero, schema, empacotar(documento)) for numero, schema, documento in escolhidos]

    cstat = int(fields.get("cStat", 138 if entregues else 137))
    lote = ""
    if cstat == 138:
        lote = "<loteDistDFeInt>%s</loteDistDFeInt>" % "".join(doc_zip(*entregue) for entregue in entregues)
    ultimo = entregues[-1][0] if entregues and cstat == 138 else int(especifico or ult)
    return resultado("cteDistDFeInteresseResult", "CTeDistribuicaoDFe", (
        '<retDistDFeInt versao="1.00" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic><cStat>%d</cStat>'
        '<xMotivo>%s</xMotivo><dhResp>%s</dhResp><ultNSU>%s</ultNSU><maxNSU>%s</maxNSU>%s</retDistDFeInt>') % (
            NS_CTE, campo(pedido, "tpAmb", "2"), VER_APLIC, cstat,
            escape(str(fields.get("xMotivo", MOTIVOS.get(cstat, "Rejeição")))), DATA_HORA[:19], nsu(ultimo),
            nsu(max(maximo, ultimo)), lote))


# (last segment of the SOAP action, root element of the request or None, the service)
SERVICOS_DIST = [
    ("cteDistDFeInteresse", None, cte_distribuicao),
]
