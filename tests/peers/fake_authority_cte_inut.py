"""Number inutilization and taxpayer-registry services of the fake authority (see fake_authority_cte.py for the
form of a service, and fake_authority.py for the server).

Inutilization (cteInutilizacaoCT, inutCTe): retInutCTe answering the request's infInut. 102 (the default) echoes
the range (ano, CNPJ, mod, serie, nCTIni, nCTFin) with dhRecbto and a new 15-digit nProt; 682 echoes the range
with dhRecbto and no protocol; any other status carries no range. Fields "cStat", "xMotivo".

Taxpayer registry (consultaCadastro of CadConsultaCadastro4, and CadConsultaCadastro2; ConsCad in the NF-e
namespace): retConsCad for the state and the identifier (IE, CNPJ or CPF) of the request. 111 (the default)
carries one infCad, 112 two, any other status (259 "not registered", say) none. The result element is
consultaCadastro4Result, or consultaCadastro2Result for the older service. Fields "cStat", "xMotivo", and
"elemento", the name of the result element. A request without infCons, or for a state that is none, is refused.
"""
import re
from xml.sax.saxutils import escape

from fake_authority_cte import DATA_HORA, NS_CTE, VER_APLIC, campo, proximo_numero, resultado

NS_NFE = "http://www.portalfiscal.inf.br/nfe"
INUTILIZADO = 102
JA_INUTILIZADO = 682
MOTIVOS = {INUTILIZADO: "Inutilização de número homologado",
           JA_INUTILIZADO: "Rejeição: Já existe pedido de Inutilização com a mesma faixa de inutilização",
           111: "Consulta cadastro com uma ocorrência", 112: "Consulta cadastro com mais de uma ocorrência",
           259: "Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF"}
FAIXA = ("ano", "CNPJ", "mod", "serie", "nCTIni", "nCTFin")
CODIGOS_UF = {"RO": 11, "AC": 12, "AM": 13, "RR": 14, "PA": 15, "AP": 16, "TO": 17, "MA": 21, "PI": 22, "CE": 23,
              "RN": 24, "PB": 25, "PE": 26, "AL": 27, "SE": 28, "BA": 29, "MG": 31, "ES": 32, "RJ": 33, "SP": 35,
              "PR": 41, "SC": 42, "RS": 43, "MS": 50, "MT": 51, "GO": 52, "DF": 53}


def grupo(body, tag):
    """The content of the first <tag> group of the request (any namespace prefix); ValueError when absent."""
    achado = re.search(r"<(?:\w+:)?%s\b[^>]*>(.*?)</(?:\w+:)?%s>" % (tag, tag), body, re.S)
    if not achado:
        raise ValueError("%s ausente" % tag)
    return achado.group(1)


def motivo(fields, cstat):
    return escape(str(fields.get("xMotivo", MOTIVOS.get(cstat, "Rejeição"))))


def cte_inutilizacao(state, record, fields):
    pedido = grupo(record["body"], "infInut")
    cstat = int(fields.get("cStat", INUTILIZADO))
    id_retorno = ""
    faixa = ""
    if cstat in (INUTILIZADO, JA_INUTILIZADO):
        faixa = "".join("<%s>%s</%s>" % (tag, campo(pedido, tag, ""), tag) for tag in FAIXA)
        faixa += "<dhRecbto>%s</dhRecbto>" % DATA_HORA
    if cstat == INUTILIZADO:
        nprot = proximo_numero(state, "135")
        id_retorno = ' Id="ID%s"' % nprot
        faixa += "<nProt>%s</nProt>" % nprot
    return resultado("cteInutilizacaoCTResult", "CteInutilizacao", (
        '<retInutCTe versao="3.00" xmlns="%s"><infInut%s><tpAmb>%s</tpAmb><verAplic>%s</verAplic><cStat>%d</cStat>'
        '<xMotivo>%s</xMotivo><cUF>%s</cUF>%s</infInut></retInutCTe>') % (
            NS_CTE, id_retorno, campo(pedido, "tpAmb", "2"), VER_APLIC, cstat, motivo(fields, cstat),
            campo(pedido, "cUF", "35"), faixa))


def estabelecimento(uf, tag, numero, ordem):
    """The ordem-th (1, 2) establishment of the taxpayer the request named by tag and numero."""
    ie = numero if tag == "IE" else "11022033%d" % (440 + ordem)
    documento = ("<CPF>%s</CPF>" % numero if tag == "CPF" else
                 "<CNPJ>%s</CNPJ>" % (numero if tag == "CNPJ" else "12345678000195"))
    return ('<infCad><IE>%s</IE>%s<UF>%s</UF><cSit>1</cSit><indCredNFe>1</indCredNFe><indCredCTe>%d</indCredCTe>'
            '<xNome>TRANSPORTES AÇÃO LTDA</xNome><xFant>AÇÃO %d</xFant><xRegApur>NORMAL - REGIME PERIÓDICO DE '
            'APURAÇÃO</xRegApur><CNAE>4930202</CNAE><dIniAtiv>2010-05-03</dIniAtiv><dUltSit>2019-11-20</dUltSit>'
            '<ender><xLgr>RUA DA ESTAÇÃO</xLgr><nro>%d</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun>'
            '<xMun>SÃO PAULO</xMun><CEP>01001000</CEP></ender></infCad>') % (
                ie, documento, uf, ordem, ordem, 100 * ordem)


def consulta_cadastro(state, record, fields, elemento, wsdl):
    pedido = grupo(record["body"], "infCons")
    uf = campo(pedido, "UF", "")
    if uf not in CODIGOS_UF:
        raise ValueError("UF inválida: %s" % uf)
    tag, numero = next(((tag, campo(pedido, tag, "")) for tag in ("IE", "CNPJ", "CPF") if campo(pedido, tag, "")),
                       ("CNPJ", ""))
    cstat = int(fields.get("cStat", 111))
    cadastros = {111: 1, 112: 2}.get(cstat, 0)
    elemento = fields.get("elemento", elemento)
    return '<%s xmlns="%s/wsdl/%s">%s</%s>' % (elemento, NS_NFE, wsdl, (
        '<retConsCad versao="2.00" xmlns="%s"><infCons><verAplic>%s</verAplic><cStat>%d</cStat><xMotivo>%s</xMotivo>'
        '<UF>%s</UF><%s>%s</%s><dhCons>%s</dhCons><cUF>%d</cUF>%s</infCons></retConsCad>') % (
            NS_NFE, VER_APLIC, cstat, motivo(fields, cstat), uf, tag, escape(numero), tag, DATA_HORA, CODIGOS_UF[uf],
            "".join(estabelecimento(uf, tag, escape(numero), ordem) for ordem in range(1, cadastros + 1))),
        elemento)


def consulta_cadastro4(state, record, fields):
    return consulta_cadastro(state, record, fields, "consultaCadastro4Result", "CadConsultaCadastro4")


def consulta_cadastro2(state, record, fields):
    return consulta_cadastro(state, record, fields, "consultaCadastro2Result", "CadConsultaCadastro2")


# (last segment of the SOAP action, root element of the request or None, the service)
SERVICOS_INUT = [
    ("cteInutilizacaoCT", "inutCTe", cte_inutilizacao),
    ("consultaCadastro", "ConsCad", consulta_cadastro4),
    ("CadConsultaCadastro2", None, consulta_cadastro2),
]
