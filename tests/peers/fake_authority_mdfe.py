"""The MDF-e services of the fake authority (see fake_authority.py for the server, its rules and its records).

Each service takes the server's state (its MDF-e memory in state.mdfe, used under the server's lock), the record
of the request and the fields a rule chose, and returns the content of the SOAP body: a result element in the
namespace http://www.portalfiscal.inf.br/mdfe/wsdl/<service>. A request it cannot read raises ValueError, which
the server answers with HTTP 500 naming the reason.

Memory. The manifests the reception authorizes are remembered with their text; besides, a test seeds the manifests
it authorized: every MDF-e service first remembers the manifests of the field "semear", a list of objects with
"chMDFe" (the key; its issuer's CNPJ is the key's), "digVal" (the manifest's DigestValue; "" leaves the element out)
and "eventos", the signed eventoMDFe texts registered for it (each registered as it stands, with a 15-digit nProt).
A seeded key is authorized with a 15-digit nProt of its own; seeding a key again replaces it.

Service status (mdfeStatusServicoMDF, consStatServMDFe): 107; the reply names the state of the SOAP header and
the environment of the request. Fields "cStat", "xMotivo", "tMed", "xObs", "verAplic".

Consult (mdfeConsultaMDF, consSitMDFe): a key it authorized gets 100 with its protMDFe; once a cancellation
(110111) is registered for it 101, once a closing (110112) is, 132. Every event registered for the key follows
as procEventoMDFe holding the eventoMDFe as seeded and retEventoMDFe with its registration. A key it never
authorized gets 217 without protocol or events. The reply's cUF is the key's state. Fields: "cStat", "xMotivo";
"idEvento" replaces the Id of every listed eventoMDFe.

Batch reception (mdfeRecepcaoLote, enviMDFe): 103 with a new 15-digit nRec and tMed; the batch remembers each
MDFe's key, DigestValue and tpAmb. Fields: "cStat", "xMotivo" (a refusal keeps nothing), "tMed", "nRec", and for
the receipt: "sequencia", the statuses of its successive replies, the last one repeated (default 105, 105, 104),
and "protocolos", one object per manifest in batch order (see below).

Receipt (mdfeRetRecepcao, consReciMDFe): the next status of the receipt's sequence; 104 carries one protMDFe per
manifest of the batch (the same ones on every later 104); an unknown receipt gets 106. Fields "cStat", "xMotivo".

Synchronous reception (mdfeRecepcao): the body is one Base64 line of a gzip member whose header must be
1F 8B 08 00 00 00 00 00 00 FF (anything else: HTTP 500 naming what came); the unpacked MDFe is recorded as
"descompactado_hex" and answered with retMDFe 100 and its protMDFe. Fields: "protocolos" (the first object
counts), "cStat" and "xMotivo" of the reply itself.

A protocol object: "cStat" (default 100; 100, 101, 132 and 150 get a 15-digit nProt), "xMotivo", "digVal" (default
the manifest's DigestValue; "" leaves the element out), "chMDFe" (default the manifest's key). A manifest
authorized (100) is remembered as a seeded one is. Without "cStat", a manifest whose issuer, model, series and
number the authority already holds is refused as a real authority refuses it, without nProt: 204 "Rejeição:
Duplicidade de MDF-e [nProt:<its protocol>][dhAut:<date>]" under the same key, 539 "Rejeição: Duplicidade de MDF-e,
com diferença na Chave de Acesso [chMDFe:<the key held>][nProt:<its protocol>][dhAut:<date>]" under another.

Not closed (mdfeConsNaoEnc, consMDFeNaoEnc): 111 with one infMDFe (chMDFe, nProt) per authorized manifest of the
request's CNPJ (or CPF) that is neither closed nor cancelled, in the order they were seeded; 112 without any.
Fields "cStat", "xMotivo".

Event reception: fake_authority_mdfe_eventos.py; distribution: fake_authority_mdfe_dist.py.
"""
import re
from xml.sax.saxutils import escape, quoteattr

from servidor_http import desempacotar

NS_MDFE = "http://www.portalfiscal.inf.br/mdfe"
DATA_HORA = "2024-03-09T14:05:00-03:00"
VER_APLIC = "FAKE-MDFe-1.0"
CANCELAMENTO = "110111"
ENCERRAMENTO = "110112"
MOTIVOS = {100: "Autorizado o uso do MDF-e", 101: "Cancelamento de MDF-e homologado", 103: "Lote recebido com sucesso",
           104: "Lote processado", 105: "Lote em processamento", 106: "Lote não localizado",
           107: "Servico em Operacao", 111: "Consulta MDF-e nao encerrados localizou MDF-e nessa situacao",
           112: "Consulta MDF-e nao encerrados nao localizou MDF-e nessa situacao",
           132: "Encerramento de MDF-e homologado", 135: "Evento registrado e vinculado a MDF-e",
           217: "Rejeição: MDF-e não consta na base de dados da SEFAZ"}
EVENTOS = {CANCELAMENTO: "Cancelamento", ENCERRAMENTO: "Encerramento"}


def campo(texto, tag, padrao=""):
    """The text of the first <tag> element (any namespace prefix), or the default."""
    achado = re.search(r"<(?:\w+:)?%s>([^<]*)</(?:\w+:)?%s>" % (tag, tag), texto)
    return achado.group(1) if achado else padrao


def memoria(state):
    return state.mdfe.setdefault("memoria", {"manifestos": {}, "numero": 0, "lotes": {}})


def proximo_numero(state, prefixo):
    """A new 15-digit number: the prefix, then a counter of this server."""
    mem = memoria(state)
    mem["numero"] += 1
    return prefixo + str(mem["numero"]).zfill(15 - len(prefixo))


def proximo_protocolo(state):
    return proximo_numero(state, "931")


def semear(state, fields):
    for item in fields.get("semear", []):
        chave = item["chMDFe"]
        eventos = []
        for evento in item.get("eventos", []):
            eventos.append({"evento": evento, "tpEvento": campo(evento, "tpEvento"), "nProt": proximo_protocolo(state)})
        memoria(state)["manifestos"][chave] = {"digVal": item.get("digVal", ""), "nProt": proximo_protocolo(state),
                                               "eventos": eventos}


def resultado(elemento, servico, conteudo):
    return '<%s xmlns="%s/wsdl/%s">%s</%s>' % (elemento, NS_MDFE, servico, conteudo, elemento)


def motivo(fields, cstat):
    return escape(str(fields.get("xMotivo", MOTIVOS.get(cstat, "Rejeição"))))


def mdfe_status(state, record, fields):
    semear(state, fields)
    body = record["body"]
    opcionais = "<xObs>%s</xObs>" % escape(str(fields["xObs"])) if "xObs" in fields else ""
    cstat = int(fields.get("cStat", 107))
    return resultado("mdfeStatusServicoMDFResult", "MDFeStatusServico", (
        '<retConsStatServMDFe versao="3.00" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic><cStat>%d</cStat>'
        '<xMotivo>%s</xMotivo><cUF>%s</cUF><dhRecbto>%s</dhRecbto><tMed>%s</tMed>%s</retConsStatServMDFe>') % (
            NS_MDFE, campo(body, "tpAmb", "2"), escape(str(fields.get("verAplic", VER_APLIC))), cstat,
            motivo(fields, cstat), campo(body, "cUF", "35"), DATA_HORA, fields.get("tMed", 1), opcionais))


def protocolo(chave, tpamb, manifesto):
    digval = "<digVal>%s</digVal>" % escape(manifesto["digVal"]) if manifesto["digVal"] else ""
    return ('<protMDFe versao="3.00"><infProt Id="MDFe%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic>'
            '<chMDFe>%s</chMDFe><dhRecbto>%s</dhRecbto><nProt>%s</nProt>%s<cStat>100</cStat>'
            '<xMotivo>%s</xMotivo></infProt></protMDFe>') % (
                manifesto["nProt"], tpamb, VER_APLIC, chave, DATA_HORA, manifesto["nProt"], digval, MOTIVOS[100])


def processado(chave, evento, id_evento):
    texto = evento["evento"]
    if id_evento is not None:
        texto = re.sub(r'(<(?:\w+:)?infEvento\b[^>]*\bId=)"[^"]*"', lambda m: m.group(1) + quoteattr(id_evento),
                       texto, count=1)
    tpevento = evento["tpEvento"]
    registro = ('<retEventoMDFe versao="3.00"><infEvento Id="ID%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic>'
                '<cOrgao>%s</cOrgao><cStat>135</cStat><xMotivo>%s</xMotivo><chMDFe>%s</chMDFe>'
                '<tpEvento>%s</tpEvento><xEvento>%s</xEvento><nSeqEvento>%s</nSeqEvento>'
                '<dhRegEvento>%s</dhRegEvento><nProt>%s</nProt></infEvento></retEventoMDFe>') % (
                    evento["nProt"], campo(texto, "tpAmb", "2"), VER_APLIC, campo(texto, "cOrgao", chave[:2]),
                    MOTIVOS[135], chave, tpevento, EVENTOS.get(tpevento, "Evento"), campo(texto, "nSeqEvento", "1"),
                    DATA_HORA, evento["nProt"])
    return '<procEventoMDFe versao="3.00">%s%s</procEventoMDFe>' % (texto, registro)


def mdfe_consulta(state, record, fields):
    semear(state, fields)
    body = record["body"]
    chave = campo(body, "chMDFe")
    tpamb = campo(body, "tpAmb", "2")
    manifesto = memoria(state)["manifestos"].get(chave)
    prot = protocolo(chave, tpamb, manifesto) if manifesto else ""
    eventos = manifesto["eventos"] if manifesto else []
    tipos = [evento["tpEvento"] for evento in eventos]
    if not manifesto:
        cstat = 217
    elif CANCELAMENTO in tipos:
        cstat = 101
    elif ENCERRAMENTO in tipos:
        cstat = 132
    else:
        cstat = 100
    cstat = int(fields.get("cStat", cstat))
    procs = "".join(processado(chave, evento, fields.get("idEvento")) for evento in eventos)
    return resultado("mdfeConsultaMDFResult", "MDFeConsulta", (
        '<retConsSitMDFe versao="3.00" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic><cStat>%d</cStat>'
        '<xMotivo>%s</xMotivo><cUF>%s</cUF>%s%s</retConsSitMDFe>') % (
            NS_MDFE, tpamb, VER_APLIC, cstat, motivo(fields, cstat), chave[:2] or "35", prot, procs))


def manifestos(xml):
    """Key, DigestValue and tpAmb of every MDFe of the text, in order."""
    achados = []
    for doc in re.findall(r"<MDFe\b.*?</MDFe>", xml, re.S):
        chave = re.search(r'Id="[A-Za-z]*(\d{44})"', doc)
        achados.append({"chave": chave.group(1) if chave else "", "digest": campo(doc, "DigestValue"),
                        "tpAmb": campo(doc, "tpAmb", "2"), "xml": doc})
    return achados


def numero_do_manifesto(chave):
    """What makes a manifest one: its state, issuer, model, series and number (the key without month, emission
    form, code and check digit)."""
    return chave[:2] + chave[6:34]


def duplicidade(state, chave):
    """The refusal of a manifest whose number the authority holds already, or None."""
    for guardada, manifesto in memoria(state)["manifestos"].items():
        if numero_do_manifesto(guardada) != numero_do_manifesto(chave):
            continue
        if guardada == chave:
            return 204, "Rejeição: Duplicidade de MDF-e [nProt:%s][dhAut:%s]" % (manifesto["nProt"], DATA_HORA)
        return 539, ("Rejeição: Duplicidade de MDF-e, com diferença na Chave de Acesso [chMDFe:%s][nProt:%s]"
                     "[dhAut:%s]") % (guardada, manifesto["nProt"], DATA_HORA)
    return None


def protocolo_recebido(state, doc, opcoes):
    """The protMDFe of a received manifest; an authorized one is remembered."""
    chave = opcoes.get("chMDFe", doc["chave"])
    recusa = None if "cStat" in opcoes else duplicidade(state, chave)
    if recusa:
        opcoes = dict(opcoes, cStat=recusa[0], xMotivo=recusa[1])
    cstat = int(opcoes.get("cStat", 100))
    digval = opcoes.get("digVal", doc["digest"])
    nprot = proximo_protocolo(state) if cstat in (100, 101, 132, 150) else ""
    if cstat == 100:
        memoria(state)["manifestos"][chave] = {"digVal": digval, "nProt": nprot, "eventos": [],
                                               "xml": doc.get("xml", ""), "tpAmb": doc["tpAmb"]}
    return ('<protMDFe versao="3.00"><infProt%s><tpAmb>%s</tpAmb><verAplic>%s</verAplic><chMDFe>%s</chMDFe>'
            '<dhRecbto>%s</dhRecbto>%s%s<cStat>%d</cStat><xMotivo>%s</xMotivo></infProt></protMDFe>') % (
                ' Id="MDFe%s"' % nprot if nprot else "", doc["tpAmb"], VER_APLIC, escape(chave), DATA_HORA,
                "<nProt>%s</nProt>" % nprot if nprot else "", "<digVal>%s</digVal>" % escape(digval) if digval else "",
                cstat, escape(opcoes.get("xMotivo", MOTIVOS.get(cstat, "Rejeição"))))


def mdfe_recepcao_lote(state, record, fields):
    semear(state, fields)
    body = record["body"]
    docs = manifestos(body)
    cstat = int(fields.get("cStat", 103))
    info = ""
    if cstat == 103:
        nrec = str(fields.get("nRec", proximo_numero(state, "311")))
        memoria(state)["lotes"][nrec] = {"manifestos": docs, "sequencia": fields.get("sequencia", [105, 105, 104]),
                                         "protocolos": fields.get("protocolos", []), "consultas": 0, "prot": None}
        info = "<infRec><nRec>%s</nRec><dhRecbto>%s</dhRecbto><tMed>%s</tMed></infRec>" % (
            escape(nrec), DATA_HORA, fields.get("tMed", 1))
    return resultado("mdfeRecepcaoLoteResult", "MDFeRecepcao", (
        '<retEnviMDFe versao="3.00" xmlns="%s"><tpAmb>%s</tpAmb><cUF>%s</cUF><verAplic>%s</verAplic>'
        '<cStat>%d</cStat><xMotivo>%s</xMotivo>%s</retEnviMDFe>') % (
            NS_MDFE, docs[0]["tpAmb"] if docs else "2", campo(body, "cUF", "35"), VER_APLIC, cstat,
            motivo(fields, cstat), info))


def mdfe_ret_recepcao(state, record, fields):
    semear(state, fields)
    body = record["body"]
    nrec = campo(body, "nRec")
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
                                   for i, doc in enumerate(lote["manifestos"]))
        protocolos = lote["prot"]
    return resultado("mdfeRetRecepcaoResult", "MDFeRetRecepcao", (
        '<retConsReciMDFe versao="3.00" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic><nRec>%s</nRec>'
        '<cStat>%d</cStat><xMotivo>%s</xMotivo><cUF>%s</cUF>%s</retConsReciMDFe>') % (
            NS_MDFE, campo(body, "tpAmb", "2"), VER_APLIC, escape(nrec), cstat, motivo(fields, cstat),
            campo(body, "cUF", "35"), protocolos))


def mdfe_recepcao_sinc(state, record, fields):
    semear(state, fields)
    docs = manifestos(desempacotar(record, "mdfeDadosMsg"))
    doc = docs[0] if docs else {"chave": "", "digest": "", "tpAmb": "2"}
    prot = protocolo_recebido(state, doc, (fields.get("protocolos") or [{}])[0])
    cstat = int(fields.get("cStat", 100))
    return resultado("mdfeRecepcaoResult", "MDFeRecepcaoSinc", (
        '<retMDFe versao="3.00" xmlns="%s"><tpAmb>%s</tpAmb><cUF>%s</cUF><verAplic>%s</verAplic><cStat>%d</cStat>'
        '<xMotivo>%s</xMotivo>%s</retMDFe>') % (
            NS_MDFE, doc["tpAmb"], doc["chave"][:2] or "35", VER_APLIC, cstat, motivo(fields, cstat), prot))


def mdfe_nao_encerrados(state, record, fields):
    semear(state, fields)
    body = record["body"]
    emitente = campo(body, "CNPJ") or campo(body, "CPF").zfill(14)
    itens = ""
    for chave, manifesto in memoria(state)["manifestos"].items():
        fechado = any(evento["tpEvento"] in EVENTOS for evento in manifesto["eventos"])
        if chave[6:20] == emitente and not fechado:
            itens += "<infMDFe><chMDFe>%s</chMDFe><nProt>%s</nProt></infMDFe>" % (chave, manifesto["nProt"])
    cstat = int(fields.get("cStat", 111 if itens else 112))
    return resultado("mdfeConsNaoEncResult", "MDFeConsNaoEnc", (
        '<retConsMDFeNaoEnc versao="3.00" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic><cStat>%d</cStat>'
        '<xMotivo>%s</xMotivo><cUF>%s</cUF>%s</retConsMDFeNaoEnc>') % (
            NS_MDFE, campo(body, "tpAmb", "2"), VER_APLIC, cstat, motivo(fields, cstat), campo(body, "cUF", "35"),
            itens if cstat == 111 else ""))


# (last segment of the SOAP action, root element of the request, the service)
SERVICOS_MDFE = [
    ("mdfeStatusServicoMDF", "consStatServMDFe", mdfe_status),
    ("mdfeConsultaMDF", "consSitMDFe", mdfe_consulta),
    ("mdfeConsNaoEnc", "consMDFeNaoEnc", mdfe_nao_encerrados),
    ("mdfeRecepcaoLote", "enviMDFe", mdfe_recepcao_lote),
    ("mdfeRetRecepcao", "consReciMDFe", mdfe_ret_recepcao),
    ("mdfeRecepcao", None, mdfe_recepcao_sinc),
]

# The event reception and the distribution live in modules of their own that import this one's helpers.
from fake_authority_mdfe_dist import SERVICOS_MDFE_DIST  # noqa: E402
from fake_authority_mdfe_eventos import SERVICOS_MDFE_EVENTOS  # noqa: E402

SERVICOS_MDFE += SERVICOS_MDFE_EVENTOS + SERVICOS_MDFE_DIST
