"""The NF-e batch authorization of the fake authority (see fake_authority_nfe.py for the conventions).

Batch (nfeAutorizacaoLote of layout 4.00, NfeAutorizacao and NfeRecepcao2 of the older layouts; enviNFe): the batch
remembers each NFe's key, DigestValue and tpAmb. With indSinc 0 it is answered 103 with a new 15-digit nRec and
tMed, and its receipt is kept for polling. With indSinc 1 it is answered at once: 104 with the protNFe of its first
NF-e, or, when the field "cStat" says 103, as a batch received for polling. The replies carry the version of the
request. Fields: "cStat", "xMotivo" (a refusal keeps nothing), "tMed", "nRec", and for the protocols: "sequencia",
the statuses of the receipt's successive replies, the last one repeated (default 105, 105, 104), and "protocolos",
one object per NF-e in batch order (see below).

Zipped batch (nfeAutorizacaoLoteZIP, NfeAutorizacaoLoteZip): the nfeDadosMsgZip body is one Base64 line of a gzip
member whose header must be 1F 8B 08 00 00 00 00 00 00 FF (anything else: HTTP 500 naming what came); the unpacked
payload is recorded as "descompactado_hex" and answered as a plain batch.

Receipt (nfeRetAutorizacaoLote, NfeRetAutorizacao, NfeRetRecepcao2; consReciNFe): the next status of the receipt's
sequence; 104 carries one protNFe per NF-e of the batch (the same ones on every later 104); an unknown receipt gets
106. Fields "cStat", "xMotivo".

A protocol object: "cStat" (default 100; 100, 110, 150, 301, 302 and 303 get a 15-digit nProt), "xMotivo",
"digVal" (default the NF-e's DigestValue; "" leaves the element out), "chNFe" (default the NF-e's key). An NF-e
authorized (100 or 150) is remembered in state.nfe["autorizadas"] under its key, with its NFe text, DigestValue,
nProt and tpAmb, for the query and the distribution.
"""
import re
from xml.sax.saxutils import escape

from servidor_http import desempacotar

from fake_authority_nfe import DATA_HORA, NS_NFE, VER_APLIC, campo, resultado, versao_do_pedido

MOTIVOS = {100: "Autorizado o uso da NF-e", 103: "Lote recebido com sucesso", 104: "Lote processado",
           105: "Lote em processamento", 106: "Lote não localizado",
           150: "Autorizado o uso da NF-e, autorização fora de prazo"}
COM_PROTOCOLO = (100, 110, 150, 301, 302, 303)
AUTORIZADAS = (100, 150)


def memoria(state):
    return state.nfe.setdefault("autorizacao", {"lotes": {}, "numero": 0})


def proximo_numero(state, prefixo):
    """A new 15-digit number: the prefix, then a counter of this server."""
    mem = memoria(state)
    mem["numero"] += 1
    return prefixo + str(mem["numero"]).zfill(15 - len(prefixo))


def motivo(fields, cstat):
    return escape(str(fields.get("xMotivo", MOTIVOS.get(cstat, "Rejeição"))))


def notas(xml):
    """Key, DigestValue, tpAmb and text of every NFe of the batch, in order."""
    achados = []
    for doc in re.findall(r"<NFe\b.*?</NFe>", xml, re.S):
        chave = re.search(r'Id="[A-Za-z]*(\d{44})"', doc)
        achados.append({"chave": chave.group(1) if chave else "", "digest": campo(doc, "DigestValue"),
                        "tpAmb": campo(doc, "tpAmb", "2"), "xml": doc})
    return achados


def protocolo(state, versao, doc, opcoes):
    """The protNFe of one NF-e of the batch; an authorized one is remembered."""
    cstat = int(opcoes.get("cStat", 100))
    chave = opcoes.get("chNFe", doc["chave"])
    digval = opcoes.get("digVal", doc["digest"])
    nprot = proximo_numero(state, "135") if cstat in COM_PROTOCOLO else ""
    if cstat in AUTORIZADAS:
        state.nfe.setdefault("autorizadas", {})[chave] = {"xml": doc["xml"], "digVal": digval, "nProt": nprot,
                                                          "tpAmb": doc["tpAmb"]}
    return ('<protNFe versao="%s"><infProt%s><tpAmb>%s</tpAmb><verAplic>%s</verAplic><chNFe>%s</chNFe>'
            '<dhRecbto>%s</dhRecbto>%s%s<cStat>%d</cStat><xMotivo>%s</xMotivo></infProt></protNFe>') % (
                versao, ' Id="ID%s"' % nprot if nprot else "", doc["tpAmb"], VER_APLIC, escape(chave), DATA_HORA,
                "<nProt>%s</nProt>" % nprot if nprot else "", "<digVal>%s</digVal>" % escape(digval) if digval else "",
                cstat, escape(str(opcoes.get("xMotivo", MOTIVOS.get(cstat, "Rejeição")))))


def protocolos_do_lote(state, lote):
    """The protNFe of every NF-e of a processed batch, made once."""
    if lote["prot"] is None:
        opcoes = lote["protocolos"]
        lote["prot"] = "".join(protocolo(state, lote["versao"], doc, opcoes[i] if i < len(opcoes) else {})
                               for i, doc in enumerate(lote["notas"]))
    return lote["prot"]


def responder_lote(state, body, fields):
    versao = versao_do_pedido(body, "enviNFe")
    docs = notas(body)
    sincrono = campo(body, "indSinc", "0") == "1"
    cstat = int(fields.get("cStat", 104 if sincrono else 103))
    lote = {"notas": docs, "versao": versao, "sequencia": fields.get("sequencia", [105, 105, 104]),
            "protocolos": fields.get("protocolos", []), "consultas": 0, "prot": None}
    complemento = ""
    if cstat == 103:
        nrec = str(fields.get("nRec", proximo_numero(state, "351")))
        memoria(state)["lotes"][nrec] = lote
        complemento = "<infRec><nRec>%s</nRec><tMed>%s</tMed></infRec>" % (escape(nrec), fields.get("tMed", 1))
    elif cstat == 104 and docs:
        lote["notas"] = docs[:1]
        complemento = protocolos_do_lote(state, lote)
    return resultado("NFeAutorizacao4", (
        '<retEnviNFe versao="%s" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic><cStat>%d</cStat>'
        '<xMotivo>%s</xMotivo><cUF>%s</cUF><dhRecbto>%s</dhRecbto>%s</retEnviNFe>') % (
            versao, NS_NFE, docs[0]["tpAmb"] if docs else "2", VER_APLIC, cstat, motivo(fields, cstat),
            docs[0]["chave"][:2] if docs and docs[0]["chave"] else "35", DATA_HORA, complemento))


def nfe_autorizacao(state, record, fields):
    return responder_lote(state, record["body"], fields)


def nfe_autorizacao_zip(state, record, fields):
    return responder_lote(state, desempacotar(record, "nfeDadosMsgZip"), fields)


def nfe_ret_autorizacao(state, record, fields):
    body = record["body"]
    versao = versao_do_pedido(body, "consReciNFe")
    nrec = campo(body, "nRec")
    lote = memoria(state)["lotes"].get(nrec)
    if lote is None:
        cstat = 106
    else:
        sequencia = lote["sequencia"]
        cstat = int(sequencia[min(lote["consultas"], len(sequencia) - 1)])
        lote["consultas"] += 1
    cstat = int(fields.get("cStat", cstat))
    protocolos = protocolos_do_lote(state, lote) if cstat == 104 and lote is not None else ""
    cuf = lote["notas"][0]["chave"][:2] if lote and lote["notas"] and lote["notas"][0]["chave"] else "35"
    return resultado("NFeRetAutorizacao4", (
        '<retConsReciNFe versao="%s" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic><nRec>%s</nRec>'
        '<cStat>%d</cStat><xMotivo>%s</xMotivo><cUF>%s</cUF><dhRecbto>%s</dhRecbto>%s</retConsReciNFe>') % (
            versao, NS_NFE, campo(body, "tpAmb", "2"), VER_APLIC, escape(nrec), cstat, motivo(fields, cstat), cuf,
            DATA_HORA, protocolos))


# (last segment of the SOAP action, root element of the request, the service)
SERVICOS_NFE_AUTORIZACAO = [
    ("nfeAutorizacaoLote", "enviNFe", nfe_autorizacao),
    ("NfeAutorizacao", None, nfe_autorizacao),
    ("NfeRecepcao2", None, nfe_autorizacao),
    ("nfeAutorizacaoLoteZIP", None, nfe_autorizacao_zip),
    ("NfeAutorizacaoLoteZip", None, nfe_autorizacao_zip),
    ("nfeRetAutorizacaoLote", "consReciNFe", nfe_ret_autorizacao),
    ("NfeRetAutorizacao", None, nfe_ret_autorizacao),
    ("NfeRetRecepcao2", None, nfe_ret_autorizacao),
]
