"""The CT-e protocol query and event reception of the fake authority (registered by fake_authority_cte.py, whose
helpers and memory they share; see fake_authority.py for the server, its rules and its records).

Protocol query (cteConsultaCT, consSitCTe): a key the reception authorized is answered 100 with its protCTe; once
a cancellation (110111) was registered for it, 101. Every event registered for the key follows as procEventoCTe:
the eventoCTe as received, then retEventoCTe with the registration. A key never authorized gets 217 without
protocol or events, and so does, at an SVC address (a path naming "SVC-RS" or "SVC-SP"), a key of another emission
form (tpEmis other than 7 or 8): an SVC holds only what it authorized. The reply's cUF is the key's state. Fields:
"cStat", "xMotivo", "cUF" replace the reply's (217 answers without protocol or events, as for a key never
received); "protocolo", a protocol object (see fake_authority_cte.py; its digVal is left out unless given), replaces
the remembered protocol and gives one to any key; "idEvento" replaces the Id of every listed event.

Event reception (cteRecepcaoEvento, eventoCTe): 135 with a 15-digit nProt, echoing the event's cOrgao, tpAmb,
chCTe, tpEvento and nSeqEvento; a registered event is remembered under its key. Fields: "cStat" (134 and 136 are
registered too; any other status is a rejection, without nProt and not remembered), "xMotivo", "chCTe" (the key
the registration names), "duplicidade" (true: an event already registered for the key with the same tpEvento and
nSeqEvento is answered 631 "Rejeição: Duplicidade de Evento", as the authority answers a repeated event, and not
registered again). A registered event is also published for the distribution.
"""
import re
from xml.sax.saxutils import escape, quoteattr

from fake_authority_cte import (DATA_HORA, NS_CTE, VER_APLIC, autorizado, campo, protocolo, proximo_numero,
                                publicar, resultado)

MOTIVOS = {100: "Autorizado o uso do CT-e", 101: "Cancelamento de CT-e homologado",
           134: "Evento registrado e vinculado ao CT-e com alerta para situação do documento",
           631: "Rejeição: Duplicidade de Evento",
           135: "Evento registrado e vinculado a CT-e", 136: "Evento registrado, mas não vinculado a CT-e",
           217: "Rejeição: CT-e não consta na base de dados da SEFAZ"}
REGISTRADOS = (134, 135, 136)
CANCELAMENTO = "110111"


def eventos_registrados(state):
    return state.cte.setdefault("eventos", {})


def processado(evento, id_evento):
    texto = evento["evento"]
    if id_evento is not None:
        texto = re.sub(r'(<(?:\w+:)?infEvento\b[^>]*\bId=)"[^"]*"', lambda m: m.group(1) + quoteattr(id_evento),
                       texto, count=1)
    return '<procEventoCTe versao="3.00">%s<retEventoCTe versao="3.00">%s</retEventoCTe></procEventoCTe>' % (
        texto, evento["registro"])


# The emission form (tpEmis, the key's 35th digit) of the keys each SVC address holds.
FORMA_SVC = {"SVC-RS": "7", "SVC-SP": "8"}


def de_outra_forma(path, chave):
    """Whether the address is an SVC's and the key of a form that SVC never authorizes."""
    return any(svc in path and chave[34:35] != forma for svc, forma in FORMA_SVC.items())


def cte_consulta(state, record, fields):
    body = record["body"]
    chave = campo(body, "chCTe", "")
    tpamb = campo(body, "tpAmb", "2")
    if int(fields.get("cStat", 0)) == 217 or ("protocolo" not in fields and de_outra_forma(record["path"], chave)):
        prot = ""
    elif "protocolo" in fields:
        prot = protocolo(state, {"chave": chave, "digest": "", "tpAmb": tpamb}, fields["protocolo"])
    else:
        prot = autorizado(state, tpamb, chave)
    eventos = eventos_registrados(state).get(chave, []) if prot else []
    if not prot:
        cstat = 217
    elif any(evento["tpEvento"] == CANCELAMENTO for evento in eventos):
        cstat = 101
    else:
        cstat = 100
    cstat = int(fields.get("cStat", cstat))
    procs = "".join(processado(evento, fields.get("idEvento")) for evento in eventos)
    return resultado("cteConsultaCTResult", "CteConsulta", (
        '<retConsSitCTe versao="3.00" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic><cStat>%d</cStat>'
        '<xMotivo>%s</xMotivo><cUF>%s</cUF>%s%s</retConsSitCTe>') % (
            NS_CTE, tpamb, VER_APLIC, cstat, escape(fields.get("xMotivo", MOTIVOS.get(cstat, "Rejeição"))),
            fields.get("cUF", chave[:2] or "35"), prot, procs))


def cte_evento(state, record, fields):
    achado = re.search(r"<eventoCTe\b.*?</eventoCTe>", record["body"], re.S)
    if not achado:
        raise ValueError("eventoCTe ausente")
    evento = achado.group(0)
    chave = campo(evento, "chCTe", "")
    tpevento = campo(evento, "tpEvento", "")
    sequencia = campo(evento, "nSeqEvento", "1")
    repetido = fields.get("duplicidade") and any(
        (anterior["tpEvento"], campo(anterior["evento"], "nSeqEvento", "1")) == (tpevento, sequencia)
        for anterior in eventos_registrados(state).get(chave, []))
    cstat = 631 if repetido else int(fields.get("cStat", 135))
    registrado = cstat in REGISTRADOS
    nprot = proximo_numero(state, "135") if registrado else ""
    registro = ('<infEvento%s><tpAmb>%s</tpAmb><verAplic>%s</verAplic><cOrgao>%s</cOrgao><cStat>%d</cStat>'
                '<xMotivo>%s</xMotivo><chCTe>%s</chCTe><tpEvento>%s</tpEvento><nSeqEvento>%s</nSeqEvento>'
                '<dhRegEvento>%s</dhRegEvento>%s</infEvento>') % (
                    ' Id="ID%s"' % nprot if nprot else "", campo(evento, "tpAmb", "2"), VER_APLIC,
                    campo(evento, "cOrgao", "35"), cstat,
                    escape(MOTIVOS[cstat] if repetido else fields.get("xMotivo", MOTIVOS.get(cstat, "Rejeição"))),
                    escape(fields.get("chCTe", chave)), tpevento, sequencia, DATA_HORA,
                    "<nProt>%s</nProt>" % nprot if nprot else "")
    if registrado:
        eventos_registrados(state).setdefault(chave, []).append(
            {"tpEvento": tpevento, "evento": evento, "registro": registro})
        publicar(state, "evento", evento=evento, registro=registro)
    return resultado("cteRecepcaoEventoResult", "CteRecepcaoEvento",
                     '<retEventoCTe versao="3.00" xmlns="%s">%s</retEventoCTe>' % (NS_CTE, registro))


# (last segment of the SOAP action, root element of the request, the service)
SERVICOS_CTE_EVENTOS = [
    ("cteConsultaCT", "consSitCTe", cte_consulta),
    ("cteRecepcaoEvento", "eventoCTe", cte_evento),
]
