"""The NF-e services of the fake authority (see fake_authority.py for the server, its rules and its records).

Each service takes the server's state (its NF-e memory in state.nfe, used under the server's lock), the record of
the request and the fields a rule chose, and returns the content of the SOAP body: the nfeResultMsg element in the
namespace http://www.portalfiscal.inf.br/nfe/wsdl/<service>. A request it cannot read raises ValueError, which the
server answers with HTTP 500 naming the reason.

Service status (nfeStatusServicoNF of layout 4.00, NfeStatusServicoNF and NfeStatusServico2 of the older
layouts; consStatServ): 107 "Servico em Operacao"; the reply carries the version, environment and cUF of the
request. Fields "cStat", "xMotivo", "tMed" (default 1), "xObs", "verAplic", "dhRecbto" (default
2024-03-09T14:05:00-03:00).

Batch authorization and receipt: fake_authority_nfe_autorizacao.py. Protocol query and events:
fake_authority_nfe_eventos.py. Distribution and security codes: fake_authority_nfe_dist.py.
"""
import re
from xml.sax.saxutils import escape

NS_NFE = "http://www.portalfiscal.inf.br/nfe"
DATA_HORA = "2024-03-09T14:05:00-03:00"
VER_APLIC = "FAKE-NFe-1.0"
MOTIVOS = {107: "Servico em Operacao", 108: "Servico Paralisado Momentaneamente (curto prazo)"}


def campo(texto, tag, padrao=""):
    """The text of the first <tag> element (any namespace prefix), or the default."""
    achado = re.search(r"<(?:\w+:)?%s>([^<]*)</(?:\w+:)?%s>" % (tag, tag), texto)
    return achado.group(1) if achado else padrao


def versao_do_pedido(body, raiz):
    achado = re.search(r"<(?:\w+:)?%s\b[^>]*\bversao=\"([^\"]*)\"" % raiz, body)
    if not achado:
        raise ValueError("%s sem versao" % raiz)
    return achado.group(1)


def resultado(servico, conteudo):
    return '<nfeResultMsg xmlns="%s/wsdl/%s">%s</nfeResultMsg>' % (NS_NFE, servico, conteudo)


def motivo(fields, cstat):
    return escape(str(fields.get("xMotivo", MOTIVOS.get(cstat, "Rejeição"))))


def nfe_status(state, record, fields):
    body = record["body"]
    versao = versao_do_pedido(body, "consStatServ")
    cstat = int(fields.get("cStat", 107))
    opcionais = "<xObs>%s</xObs>" % escape(str(fields["xObs"])) if "xObs" in fields else ""
    return resultado("NFeStatusServico4", (
        '<retConsStatServ versao="%s" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic><cStat>%d</cStat>'
        '<xMotivo>%s</xMotivo><cUF>%s</cUF><dhRecbto>%s</dhRecbto><tMed>%s</tMed>%s</retConsStatServ>') % (
            versao, NS_NFE, campo(body, "tpAmb", "2"), escape(str(fields.get("verAplic", VER_APLIC))), cstat,
            motivo(fields, cstat), campo(body, "cUF", "35"), escape(str(fields.get("dhRecbto", DATA_HORA))),
            fields.get("tMed", 1), opcionais))


# (last segment of the SOAP action, root element of the request, the service)
SERVICOS_NFE = [
    ("nfeStatusServicoNF", "consStatServ", nfe_status),
    ("NfeStatusServicoNF", None, nfe_status),
    ("NfeStatusServico2", None, nfe_status),
]

# The services in modules of their own import the helpers above; imported once those are defined.
from fake_authority_nfe_autorizacao import SERVICOS_NFE_AUTORIZACAO  # noqa: E402
from fake_authority_nfe_inut import SERVICOS_NFE_INUT  # noqa: E402

SERVICOS_NFE += SERVICOS_NFE_AUTORIZACAO + SERVICOS_NFE_INUT

# The protocol query and the event reception: fake_authority_nfe_eventos.py.
from fake_authority_nfe_eventos import SERVICOS_NFE_EVENTOS  # noqa: E402

SERVICOS_NFE += SERVICOS_NFE_EVENTOS

# The distribution and the security codes: fake_authority_nfe_dist.py.
from fake_authority_nfe_dist import SERVICOS_NFE_DIST  # noqa: E402

SERVICOS_NFE += SERVICOS_NFE_DIST
