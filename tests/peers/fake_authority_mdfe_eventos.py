"""The MDF-e event reception of the fake authority (registered by fake_authority_mdfe.py, whose helpers and memory
it shares; see fake_authority.py for the server, its rules and its records).

Event reception (mdfeRecepcaoEvento, eventoMDFe): 135 with a 15-digit nProt and dhRegEvento, echoing the event's
cOrgao, tpAmb, chMDFe, tpEvento and nSeqEvento. An event registered and linked (134, 135) of a key the authority
authorized is remembered with it: a cancellation then makes the consult answer 101 and a closing 132, and either
takes the manifest out of the not-closed list. Fields: "semear" (see fake_authority_mdfe.py), "cStat" (134 and
136 are registered too, 136 without being linked; any other status is a rejection, without nProt), "xMotivo",
"chMDFe" (the key the registration names).
"""
import re
from xml.sax.saxutils import escape

from fake_authority_mdfe import (DATA_HORA, MOTIVOS, NS_MDFE, VER_APLIC, campo, memoria, proximo_numero, resultado,
                                 semear)

EVENTOS = {"110111": "Cancelamento", "110112": "Encerramento", "110114": "Inclusao Condutor",
           "110115": "Inclusao DF-e", "110116": "Pagamento Operacao MDF-e",
           "110117": "Confirmacao Servico Transporte", "110118": "Alteracao Pagamento Servico MDFe"}
REGISTRADOS = (134, 135, 136)
VINCULADOS = (134, 135)
MOTIVOS_EVENTO = {**MOTIVOS, 134: "Evento registrado e vinculado ao MDF-e com alerta para situação do documento",
                  136: "Evento registrado, mas não vinculado a MDF-e"}


def mdfe_evento(state, record, fields):
    semear(state, fields)
    achado = re.search(r"<eventoMDFe\b.*?</eventoMDFe>", record["body"], re.S)
    if not achado:
        raise ValueError("eventoMDFe ausente")
    evento = achado.group(0)
    chave = campo(evento, "chMDFe")
    tpevento = campo(evento, "tpEvento")
    cstat = int(fields.get("cStat", 135))
    nprot = proximo_numero(state, "931") if cstat in REGISTRADOS else ""
    registro = ('<infEvento%s><tpAmb>%s</tpAmb><verAplic>%s</verAplic><cOrgao>%s</cOrgao><cStat>%d</cStat>'
                '<xMotivo>%s</xMotivo><chMDFe>%s</chMDFe><tpEvento>%s</tpEvento><xEvento>%s</xEvento>'
                '<nSeqEvento>%s</nSeqEvento>%s</infEvento>') % (
                    ' Id="ID%s"' % nprot if nprot else "", campo(evento, "tpAmb", "2"), VER_APLIC,
                    campo(evento, "cOrgao", chave[:2] or "35"), cstat,
                    escape(str(fields.get("xMotivo", MOTIVOS_EVENTO.get(cstat, "Rejeição")))),
                    escape(fields.get("chMDFe", chave)), tpevento, EVENTOS.get(tpevento, "Evento"),
                    campo(evento, "nSeqEvento", "1"),
                    "<dhRegEvento>%s</dhRegEvento><nProt>%s</nProt>" % (DATA_HORA, nprot) if nprot else "")
    manifesto = memoria(state)["manifestos"].get(chave)
    if cstat in VINCULADOS and manifesto is not None:
        manifesto["eventos"].append({"evento": evento, "tpEvento": tpevento, "nProt": nprot})
    return resultado("mdfeRecepcaoEventoResult", "MDFeRecepcaoEvento",
                     '<retEventoMDFe versao="3.00" xmlns="%s">%s</retEventoMDFe>' % (NS_MDFE, registro))


# (last segment of the SOAP action, root element of the request, the service)
SERVICOS_MDFE_EVENTOS = [
    ("mdfeRecepcaoEvento", "eventoMDFe", mdfe_evento),
]
