"""The CT-e services of the fake authority (see fake_authority.py for the server, its rules and its records).

Each service takes the server's state (its CT-e memory in state.cte, used under the server's lock), the record of
the request (a service may add to it: the synchronous ones add "descompactado_hex", the payload they unpacked)
and the fields a rule chose, and returns the content of the SOAP body. A request it cannot read raises
ValueError, which the server answers with HTTP 500 naming the reason.

Service status (cteStatusServicoCT): 107; fields "cStat", "xMotivo", "tMed", "dhRetorno", "xObs", "verAplic".

Reception by lot (cteRecepcaoLote, enviCTe): 103 with a new 15-digit nRec and tMed; the lot remembers each CTe's
key, DigestValue, tpAmb and cUF. Fields: "cStat", "xMotivo" (a refusal keeps nothing), "tMed", "nRec", and for
the receipt: "sequencia", the statuses of its successive replies, the last one repeated (default 105, 105, 104),
and "protocolos", one object per document in lot order (see below).

Receipt (cteRetRecepcao, consReciCTe): the next status of the receipt's sequence; 104 carries one protCTe per
document of the lot (the same ones on every later 104); an unknown receipt gets 106. Fields "cStat", "xMotivo".

Synchronous (cteRecepcaoSinc), GTV-e (CTeRecepcaoGTVe): the body is one Base64 line of a gzip member whose
header must be 1F 8B 08 00 00 00 00 00 00 FF (anything else: HTTP 500 naming what came). The unpacked CTe or
GTVe is answered with retCTe or retGTVe. CT-e OS (cteOSRecepcao): the plain CTeOS, answered with retCTeOS.
These replies carry status 104 and the document's protCTe; fields "protocolos" (the first object counts), or
"semProtocolo": true with the reply's own "cStat" and "xMotivo".

Protocol query and event reception: fake_authority_cte_eventos.py.

A protocol object: "cStat" (default 100; 100, 110, 150, 301 and 302 get a 15-digit nProt), "nProt" (that protocol
instead of a new one), "xMotivo", "digVal" (default the document's DigestValue; "" leaves the element out), "chCTe"
(default the document's key). Every
protocol with 100 or 150 is remembered in state.cte["autorizados"] under its environment and key (production and
homologation are authorities of their own); a document received again under a key remembered there in its
environment is refused as the authority refuses it, 204 "Rejeição: Duplicidade de CT-e [nProt:…]", unless its
protocol object gives a "cStat".

Number inutilization and the taxpayer registry: see fake_authority_cte_inut.py. Distribution: see
fake_authority_cte_dist.py; an authorized document, with the CTe as received, is published for it.
"""
import re
from xml.sax.saxutils import escape

from servidor_http import desempacotar

NS_CTE = "http://www.portalfiscal.inf.br/cte"
DATA_HORA = "2023-03-09T14:05:00-03:00"
VER_APLIC = "FAKE-1.0"
MOTIVOS = {100: "Autorizado o uso do CT-e", 103: "Lote recebido com sucesso", 104: "Lote processado",
           105: "Lote em processamento", 106: "Lote não localizado", 107: "Servico em Operacao",
           110: "Uso Denegado", 150: "Autorizado o uso do CT-e, autorização fora de prazo",
           301: "Uso Denegado: Irregularidade fiscal do emitente",
           302: "Uso Denegado: Irregularidade fiscal do remetente"}
COM_PROTOCOLO = (100, 110, 150, 301, 302)


def campo(body, tag, padrao):
    """The text of the first <tag> element of the request (any namespace prefix), or the default."""
    achado = re.search(r"<(?:\w+:)?%s>([^<]*)</(?:\w+:)?%s>" % (tag, tag), body)
    return achado.group(1) if achado else padrao


def memoria(state):
    return state.cte.setdefault("recepcao", {"lotes": {}, "autorizados": {}, "numero": 0})


def proximo_numero(state, prefixo):
    """A new 15-digit number: the prefix, then a counter of this server."""
    mem = memoria(state)
    mem["numero"] += 1
    return prefixo + str(mem["numero"]).zfill(15 - len(prefixo))


def documentos(xml, raiz):
    """Key, DigestValue, tpAmb and cUF of every <raiz> document of the text, in order."""
    achados = []
    for doc in re.findall(r"<%s\b.*?</%s>" % (raiz, raiz), xml, re.S):
        chave = re.search(r'Id="[A-Za-z]*(\d{44})"', doc)
        achados.append({"chave": chave.group(1) if chave else "", "digest": campo(doc, "DigestValue", ""),
                        "tpAmb": campo(doc, "tpAmb", "2"), "cUF": campo(doc, "cUF", "35"), "xml": doc})
    return achados


def autorizado(state, tpamb, chave):
    """The protocol the authority of environment tpamb gave the key; empty when none."""
    return memoria(state)["autorizados"].get(tpamb + ":" + chave, "")


def protocolo(state, doc, opcoes):
    cstat = int(opcoes.get("cStat", 100))
    motivo = opcoes.get("xMotivo", MOTIVOS.get(cstat, "Rejeição"))
    chave = opcoes.get("chCTe", doc["chave"])
    digval = opcoes.get("digVal", doc["digest"])
    nprot = str(opcoes["nProt"]) if "nProt" in opcoes else proximo_numero(state, "135") if cstat in COM_PROTOCOLO else ""
    xml = ('<protCTe versao="3.00"><infProt%s><tpAmb>%s</tpAmb><verAplic>%s</verAplic><chCTe>%s</chCTe>'
           '<dhRecbto>%s</dhRecbto>%s%s<cStat>%d</cStat><xMotivo>%s</xMotivo></infProt></protCTe>') % (
               ' Id="CTe%s"' % nprot if nprot else "", doc["tpAmb"], VER_APLIC, escape(chave), DATA_HORA,
               "<nProt>%s</nProt>" % nprot if nprot else "", "<digVal>%s</digVal>" % escape(digval) if digval else "",
               cstat, escape(motivo))
    if cstat in (100, 150):
        memoria(state)["autorizados"][doc["tpAmb"] + ":" + chave] = xml
        if doc.get("xml"):
            publicar(state, "documento", xml=doc["xml"], prot=xml)
    return xml


def protocolo_recebido(state, doc, opcoes):
    """The protocol of a document received for authorization: a key already authorized is a repeated document."""
    anterior = autorizado(state, doc["tpAmb"], doc["chave"])
    if anterior and "cStat" not in opcoes:
        opcoes = dict(opcoes, cStat=204,
                      xMotivo="Rejeição: Duplicidade de CT-e [nProt:%s]" % campo(anterior, "nProt", ""))
    return protocolo(state, doc, opcoes)


def publicar(state, tipo, **dados):
    """Remembers, in the order it happened, what the distribution hands out (fake_authority_cte_dist.py)."""
    state.cte.setdefault("publicados", []).append(dict(dados, tipo=tipo))


def resultado(elemento, wsdl, conteudo):
    return '<%s xmlns="%s/wsdl/%s">%s</%s>' % (elemento, NS_CTE, wsdl, conteudo, elemento)


def cte_status(state, record, fields):
    # Like the authority, the reply names the state of the SOAP header and the environment of the request.
    body = record["body"]
    opcionais = ""
    if "dhRetorno" in fields:
        opcionais += "<dhRetorno>%s</dhRetorno>" % escape(str(fields["dhRetorno"]))
    if "xObs" in fields:
        opcionais += "<xObs>%s</xObs>" % escape(str(fields["xObs"]))
    return resultado("cteStatusServicoCTResult", "CteStatusServico", (
        '<retConsStatServCte versao="3.00" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic><cStat>%s</cStat>'
        '<xMotivo>%s</xMotivo><cUF>%s</cUF><dhRecbto>%s</dhRecbto><tMed>%s</tMed>%s</retConsStatServCte>') % (
            NS_CTE, campo(body, "tpAmb", "2"), escape(str(fields.get("verAplic", VER_APLIC))),
            fields.get("cStat", 107), escape(str(fields.get("xMotivo", MOTIVOS[107]))), campo(body, "cUF", "35"),
            DATA_HORA, fields.get("tMed", 1), opcionais))


def cte_recepcao_lote(state, record, fields):
    body = record["body"]
    docs = documentos(body, "CTe")
    cstat = int(fields.get("cStat", 103))
    info = ""
    if cstat == 103:
        nrec = str(fields.get("nRec", proximo_numero(state, "351")))
        memoria(state)["lotes"][nrec] = {"documentos": docs, "sequencia": fields.get("sequencia", [105, 105, 104]),
                                         "protocolos": fields.get("protocolos", []), "consultas": 0, "prot": None}
        info = "<infRec><nRec>%s</nRec><dhRecbto>%s</dhRecbto><tMed>%s</tMed></infRec>" % (
            escape(nrec), DATA_HORA, fields.get("tMed", 1))
    return resultado("cteRecepcaoLoteResult", "CteRecepcao", (
        '<retEnviCte versao="3.00" xmlns="%s"><tpAmb>%s</tpAmb><cUF>%s</cUF><verAplic>%s</verAplic>'
        '<cStat>%d</cStat><xMotivo>%s</xMotivo>%s</retEnviCte>') % (
            NS_CTE, docs[0]["tpAmb"] if docs else "2", campo(body, "cUF", "35"), VER_APLIC, cstat,
            escape(fields.get("xMotivo", MOTIVOS.get(cstat, "Rejeição"))), info))


def cte_ret_recepcao(state, record, fields):
    body = record["body"]
    nrec = campo(body, "nRec", "")
    lote = memoria(state)["lotes"].get(nrec)
    protocolos = ""
    if lote is None:
        cstat = 106
    else:
        sequencia = lote["sequencia"]
        cstat = int(sequencia[min(lote["consultas"], len(sequencia) - 1)])
        lote["consultas"] += 1
    cstat = int(fields.get("cStat", cstat))
    if cstat == 104 and lote is not None:
        if lote["prot"] is None:
            opcoes = lote["protocolos"]
            lote["prot"] = "".join(protocolo_recebido(state, doc, opcoes[i] if i < len(opcoes) else {})
                                   for i, doc in enumerate(lote["documentos"]))
        protocolos = lote["prot"]
    return resultado("cteRetRecepcaoResult", "CteRetRecepcao", (
        '<retConsReciCTe versao="3.00" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic><nRec>%s</nRec>'
        '<cStat>%d</cStat><xMotivo>%s</xMotivo><cUF>35</cUF>%s</retConsReciCTe>') % (
            NS_CTE, campo(body, "tpAmb", "2"), VER_APLIC, escape(nrec), cstat,
            escape(fields.get("xMotivo", MOTIVOS.get(cstat, "Rejeição"))), protocolos))


def resposta_documento(state, xml, raiz, elemento, wsdl, retorno, fields):
    docs = documentos(xml, raiz)
    doc = docs[0] if docs else {"chave": "", "digest": "", "tpAmb": "2", "cUF": "35"}
    if fields.get("semProtocolo"):
        cstat = int(fields.get("cStat", 225))
        prot = ""
    else:
        cstat = int(fields.get("cStat", 104))
        prot = protocolo_recebido(state, doc, (fields.get("protocolos") or [{}])[0])
    return resultado(elemento, wsdl, (
        '<%s versao="3.00" xmlns="%s"><tpAmb>%s</tpAmb><cUF>%s</cUF><verAplic>%s</verAplic><cStat>%d</cStat>'
        '<xMotivo>%s</xMotivo>%s</%s>') % (
            retorno, NS_CTE, doc["tpAmb"], doc["cUF"], VER_APLIC, cstat,
            escape(fields.get("xMotivo", MOTIVOS.get(cstat, "Rejeição: Falha no Schema XML do CT-e"))), prot,
            retorno))


def cte_recepcao_sinc(state, record, fields):
    return resposta_documento(state, desempacotar(record, "cteDadosMsg"), "CTe", "cteRecepcaoSincResult", "CteRecepcaoSinc",
                              "retCTe", fields)


def cte_recepcao_gtve(state, record, fields):
    return resposta_documento(state, desempacotar(record, "cteDadosMsg"), "GTVe", "CTeRecepcaoGTVeResult", "CTeRecepcaoGTVe",
                              "retGTVe", fields)


def cte_recepcao_os(state, record, fields):
    return resposta_documento(state, record["body"], "CTeOS", "cteOSRecepcaoResult", "CteRecepcaoOS", "retCTeOS",
                              fields)


# (last segment of the SOAP action, root element of the request or None, the service)
SERVICOS_CTE = [
    ("cteStatusServicoCT", "consStatServCte", cte_status),
    ("cteRecepcaoLote", "enviCTe", cte_recepcao_lote),
    ("cteRetRecepcao", "consReciCTe", cte_ret_recepcao),
    ("cteRecepcaoSinc", None, cte_recepcao_sinc),
    ("cteOSRecepcao", "CTeOS", cte_recepcao_os),
    ("CTeRecepcaoGTVe", None, cte_recepcao_gtve),
]

# The query, event, inutilization, registry and distribution services live in modules of their own, which use
# the helpers and memory above; imported once those are defined.
from fake_authority_cte_dist import SERVICOS_DIST  # noqa: E402
from fake_authority_cte_eventos import SERVICOS_CTE_EVENTOS  # noqa: E402
from fake_authority_cte_inut import SERVICOS_INUT  # noqa: E402

SERVICOS_CTE += SERVICOS_CTE_EVENTOS + SERVICOS_INUT + SERVICOS_DIST
