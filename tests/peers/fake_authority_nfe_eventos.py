"""The NF-e protocol query and event reception of the fake authority (see fake_authority_nfe.py for the
conventions; the NF-e authorized by fake_authority_nfe_autorizacao.py are in state.nfe["autorizadas"]).

Protocol query (nfeConsultaNF of layout 4.00, NfeConsultaNF2 and NfeConsulta2 of the older ones; consSitNFe): a key
the authorization authorized is answered 100 with its protNFe; once a cancellation (110111) was registered for it,
101. Every event registered for the key follows as procEventoNFe: the evento as received, then retEvento with the
registration. A key never authorized gets 217 without protocol or events. The reply's cUF is the key's state.
Fields: "cStat", "xMotivo" replace the reply's; "protocolo", an object with "nProt" and "digVal" (both optional),
gives the key an authorization protocol (and replaces the remembered one); "idEvento" replaces the Id of every
listed event.

Event reception (nfeRecepcaoEvento, RecepcaoEvento; envEvento): 128 with one retEvento per evento of the batch, in
order, echoing its chNFe, tpEvento and nSeqEvento, with xEvento (the descEvento text of the kind), cOrgao,
dhRegEvento and, when registered, a 15-digit nProt: 135, or the status the field "cStat" gives (one number for
every event, or a list, one per event; 135, 136 and 155 are registrations, anything else a rejection). A
registered event is remembered under its key for the query and the distribution (state.nfe["eventos"]). Fields:
"cStatLote" and "xMotivoLote" replace the batch's status and reason (a batch not processed has no retEvento);
"xMotivo" the events' reason.
"""
import re
from xml.sax.saxutils import escape, quoteattr

from fake_authority_nfe import DATA_HORA, NS_NFE, VER_APLIC, campo, resultado, versao_do_pedido
from fake_authority_nfe_autorizacao import proximo_numero

MOTIVOS = {100: "Autorizado o uso da NF-e", 101: "Cancelamento de NF-e homologado", 128: "Lote de Evento Processado",
           135: "Evento registrado e vinculado a NF-e", 136: "Evento registrado, mas não vinculado a NF-e",
           155: "Cancelamento homologado fora de prazo", 217: "Rejeição: NF-e não consta na base de dados da SEFAZ",
           573: "Rejeição: Duplicidade de evento"}
REGISTRADOS = (135, 136, 155)
CANCELAMENTO = "110111"
# xEvento of the reply: the descEvento of each kind (of leiauteConfRecebto_v1.00.xsd for the manifestations).
DESCRICOES = {"110110": "Carta de Correcao", "110111": "Cancelamento", "110112": "Cancelamento por substituicao",
              "210200": "Confirmacao da Operacao", "210210": "Ciencia da Operacao",
              "210220": "Desconhecimento da Operacao", "210240": "Operacao nao Realizada"}


def motivo(fields, cstat, chave="xMotivo"):
    return escape(str(fields.get(chave, MOTIVOS.get(cstat, "Rejeição"))))


def eventos_registrados(state):
    return state.nfe.setdefault("eventos", {})


def protocolo_autorizado(chave, autorizada, versao):
    digval = autorizada.get("digVal", "")
    return ('<protNFe versao="%s"><infProt Id="ID%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic><chNFe>%s</chNFe>'
            '<dhRecbto>%s</dhRecbto><nProt>%s</nProt>%s<cStat>100</cStat><xMotivo>%s</xMotivo></infProt>'
            '</protNFe>') % (versao, autorizada["nProt"], autorizada.get("tpAmb", "2"), VER_APLIC, chave, DATA_HORA,
                             autorizada["nProt"], "<digVal>%s</digVal>" % escape(digval) if digval else "",
                             MOTIVOS[100])


def processado(evento, id_evento):
    texto = evento["evento"]
    if id_evento is not None:
        texto = re.sub(r'(<(?:\w+:)?infEvento\b[^>]*\bId=)"[^"]*"', lambda m: m.group(1) + quoteattr(id_evento),
                       texto, count=1)
    return '<procEventoNFe versao="1.00">%s<retEvento versao="1.00">%s</retEvento></procEventoNFe>' % (
        texto, evento["registro"])


def nfe_consulta(state, record, fields):
    body = record["body"]
    versao = versao_do_pedido(body, "consSitNFe")
    chave = campo(body, "chNFe")
    tpamb = campo(body, "tpAmb", "2")
    autorizadas = state.nfe.setdefault("autorizadas", {})
    if "protocolo" in fields:
        opcoes = fields["protocolo"]
        anterior = autorizadas.get(chave, {})
        autorizadas[chave] = {"xml": anterior.get("xml", ""), "tpAmb": tpamb,
                              "nProt": str(opcoes.get("nProt", anterior.get("nProt") or proximo_numero(state, "135"))),
                              "digVal": str(opcoes.get("digVal", anterior.get("digVal", "")))}
    autorizada = autorizadas.get(chave)
    eventos = eventos_registrados(state).get(chave, []) if autorizada else []
    if not autorizada:
        cstat = 217
    elif any(evento["tpEvento"] == CANCELAMENTO for evento in eventos):
        cstat = 101
    else:
        cstat = 100
    cstat = int(fields.get("cStat", cstat))
    prot = protocolo_autorizado(chave, autorizada, versao) if autorizada else ""
    procs = "".join(processado(evento, fields.get("idEvento")) for evento in eventos)
    return resultado("NFeConsultaProtocolo4", (
        '<retConsSitNFe versao="%s" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic><cStat>%d</cStat>'
        '<xMotivo>%s</xMotivo><cUF>%s</cUF><dhRecbto>%s</dhRecbto><chNFe>%s</chNFe>%s%s</retConsSitNFe>') % (
            versao, NS_NFE, tpamb, VER_APLIC, cstat, motivo(fields, cstat), chave[:2] or "35", DATA_HORA,
            escape(chave), prot, procs))


def status_do_evento(fields, posicao):
    status = fields.get("cStat", 135)
    if isinstance(status, list):
        status = status[posicao] if posicao < len(status) else 135
    return int(status)


def registro_do_evento(state, evento, cstat, fields):
    """The infEvento of the reply for one evento of the batch; a registered one is remembered."""
    chave = campo(evento, "chNFe")
    tpevento = campo(evento, "tpEvento")
    registrado = cstat in REGISTRADOS
    nprot = proximo_numero(state, "135") if registrado else ""
    registro = ('<infEvento%s><tpAmb>%s</tpAmb><verAplic>%s</verAplic><cOrgao>%s</cOrgao><cStat>%d</cStat>'
                '<xMotivo>%s</xMotivo><chNFe>%s</chNFe><tpEvento>%s</tpEvento><xEvento>%s</xEvento>'
                '<nSeqEvento>%s</nSeqEvento><dhRegEvento>%s</dhRegEvento>%s</infEvento>') % (
                    ' Id="ID%s"' % nprot if nprot else "", campo(evento, "tpAmb", "2"), VER_APLIC,
                    campo(evento, "cOrgao", "35"), cstat, motivo(fields, cstat), escape(chave), tpevento,
                    escape(DESCRICOES.get(tpevento, campo(evento, "descEvento", "Evento"))),
                    campo(evento, "nSeqEvento", "1"), DATA_HORA, "<nProt>%s</nProt>" % nprot if nprot else "")
    if registrado:
        eventos_registrados(state).setdefault(chave, []).append(
            {"tpEvento": tpevento, "evento": evento, "registro": registro})
    return registro


def nfe_evento(state, record, fields):
    body = record["body"]
    versao = versao_do_pedido(body, "envEvento")
    eventos = re.findall(r"<evento\b.*?</evento>", body, re.S)
    if not eventos:
        raise ValueError("envEvento sem evento")
    cstat = int(fields.get("cStatLote", 128))
    registros = ""
    if cstat == 128:
        registros = "".join('<retEvento versao="%s">%s</retEvento>' % (
            versao, registro_do_evento(state, evento, status_do_evento(fields, i), fields))
            for i, evento in enumerate(eventos))
    return resultado("NFeRecepcaoEvento4", (
        '<retEnvEvento versao="%s" xmlns="%s"><idLote>%s</idLote><tpAmb>%s</tpAmb><verAplic>%s</verAplic>'
        '<cOrgao>%s</cOrgao><cStat>%d</cStat><xMotivo>%s</xMotivo>%s</retEnvEvento>') % (
            versao, NS_NFE, campo(body, "idLote", "0"), campo(eventos[0], "tpAmb", "2"), VER_APLIC,
            campo(eventos[0], "cOrgao", "35"), cstat, motivo(fields, cstat, "xMotivoLote"), registros))


# (last segment of the SOAP action, root element of the request, the service)
SERVICOS_NFE_EVENTOS = [
    ("nfeConsultaNF", "consSitNFe", nfe_consulta),
    ("NfeConsultaNF2", None, nfe_consulta),
    ("NfeConsulta2", None, nfe_consulta),
    ("nfeRecepcaoEvento", "envEvento", nfe_evento),
    ("RecepcaoEvento", None, nfe_evento),
]
