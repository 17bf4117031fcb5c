"""Number inutilization of the NF-e at the fake authority (see fake_authority_nfe.py for the form of a service,
and fake_authority.py for the server).

Inutilization (nfeInutilizacaoNF, inutNFe): retInutNFe 4.00 answering the request's infInut, inside nfeResultMsg
of NFeInutilizacao4. 102 (the default) echoes the range (ano, CNPJ or CPF, mod, serie, nNFIni, nNFFin) with
dhRecbto and a new 15-digit nProt; the server remembers the ranges it voided, and the same range asked again is
answered 563 by default. 563 echoes the range with dhRecbto and no protocol; any other status carries dhRecbto
only. Fields "cStat", "xMotivo".

The taxpayer registry of the NF-e is the one of fake_authority_cte_inut.py (consultaCadastro and
CadConsultaCadastro2).
"""
from xml.sax.saxutils import escape

from fake_authority_cte_inut import grupo
from fake_authority_nfe import DATA_HORA, NS_NFE, VER_APLIC, campo, resultado

INUTILIZADO = 102
FAIXA_JA_PEDIDA = 563
MOTIVOS = {INUTILIZADO: "Inutilização de número homologado",
           FAIXA_JA_PEDIDA: "Rejeição: Já existe pedido de Inutilização com a mesma faixa de inutilização"}
FAIXA = ("ano", "CNPJ", "CPF", "mod", "serie", "nNFIni", "nNFFin")


def memoria(state):
    return state.nfe.setdefault("inutilizacao", {"faixas": set(), "numero": 0})


def nfe_inutilizacao(state, record, fields):
    pedido = grupo(record["body"], "infInut")
    mem = memoria(state)
    faixa = tuple(campo(pedido, tag, "") for tag in ("cUF",) + FAIXA)
    cstat = int(fields.get("cStat", FAIXA_JA_PEDIDA if faixa in mem["faixas"] else INUTILIZADO))
    grupos = ""
    if cstat in (INUTILIZADO, FAIXA_JA_PEDIDA):
        grupos = "".join("<%s>%s</%s>" % (tag, campo(pedido, tag), tag) for tag in FAIXA if campo(pedido, tag))
    grupos += "<dhRecbto>%s</dhRecbto>" % DATA_HORA
    id_retorno = ""
    if cstat == INUTILIZADO:
        mem["faixas"].add(faixa)
        mem["numero"] += 1
        nprot = "135" + str(mem["numero"]).zfill(12)
        id_retorno = ' Id="ID%s"' % nprot
        grupos += "<nProt>%s</nProt>" % nprot
    motivo = escape(str(fields.get("xMotivo", MOTIVOS.get(cstat, "Rejeição"))))
    return resultado("NFeInutilizacao4", (
        '<retInutNFe versao="4.00" xmlns="%s"><infInut%s><tpAmb>%s</tpAmb><verAplic>%s</verAplic><cStat>%d</cStat>'
        '<xMotivo>%s</xMotivo><cUF>%s</cUF>%s</infInut></retInutNFe>') % (
            NS_NFE, id_retorno, campo(pedido, "tpAmb", "2"), VER_APLIC, cstat, motivo, campo(pedido, "cUF", "35"),
            grupos))


# (last segment of the SOAP action, root element of the request, the service)
SERVICOS_NFE_INUT = [
    ("nfeInutilizacaoNF", "inutNFe", nfe_inutilizacao),
]
