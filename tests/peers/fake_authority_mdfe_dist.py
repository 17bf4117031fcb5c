"""The MDF-e distribution service of the fake authority (registered by fake_authority_mdfe.py, whose helpers and
memory it shares; see fake_authority.py for the server, its rules and its records).

Distribution (mdfeDistDFeInteresse, distDFeInt inside mdfeDadosMsg; the CT-e distribution has the same root, so
this one is found by its action): hands out, under rising NSUs (the first is 1), every manifest the reception
authorized as its mdfeProc (the MDFe as received and its protMDFe), schema "procMDFe_v3.00.xsd", each followed by
the events registered for it as procEventoMDFe, schema "procEventoMDFe_v3.00.xsd". Only the manifests whose issuer
(the key's CNPJ) is the interested party are its items. distNSU answers 138 with the party's items after ultNSU
(at most 50), or 137 when none follows; consNSU answers 138 with the item of that NSU, or 137. Every item goes as
one docZip: the UTF-8 document (with its XML declaration) compressed as gzip, then Base64. The reply is
retDistDFeInt 1.00 with ultNSU the last NSU handed out (the asked one when none) and maxNSU the party's highest.
Fields: "semear" (see fake_authority_mdfe.py), "cStat" and "xMotivo" replace the reply's (a status other than
137 and 138 carries no documents); "docs" replaces the items with the test's own, NSUs rising after ultNSU: each
{"schema": ..., "xml": ...} is packed as above, {"schema": ..., "docZip": ...} goes as the text given.
"""
from xml.sax.saxutils import escape

from fake_authority_cte_dist import MAXIMO_DOCS, doc_zip, empacotar, grupo, nsu
from fake_authority_mdfe import DATA_HORA, NS_MDFE, VER_APLIC, campo, memoria, processado, protocolo, resultado, semear

MOTIVOS = {137: "Nenhum documento localizado", 138: "Documento localizado"}


def itens_da_parte(state, parte):
    """(schema, document) of the party's authorized manifests and their events, in order."""
    itens = []
    for chave, manifesto in memoria(state)["manifestos"].items():
        if chave[6:20] != parte or not manifesto.get("xml"):
            continue
        itens.append(("procMDFe_v3.00.xsd", '<mdfeProc versao="3.00" xmlns="%s">%s%s</mdfeProc>' % (
            NS_MDFE, manifesto["xml"], protocolo(chave, manifesto.get("tpAmb", "2"), manifesto))))
        for evento in manifesto["eventos"]:
            itens.append(("procEventoMDFe_v3.00.xsd",
                          processado(chave, evento, None).replace("<procEventoMDFe ", '<procEventoMDFe xmlns="%s" '
                                                                  % NS_MDFE, 1)))
    return itens


def mdfe_distribuicao(state, record, fields):
    semear(state, fields)
    pedido = grupo(record["body"], "distDFeInt")
    if not pedido:
        raise ValueError("distDFeInt ausente")
    parte = (campo(pedido, "CNPJ") or campo(pedido, "CPF")).zfill(14)
    ult = int(campo(pedido, "ultNSU", "0") or 0)
    especifico = campo(pedido, "NSU")

    if "docs" in fields:
        entregues = [(ult + i + 1, doc["schema"], doc["docZip"] if "docZip" in doc else empacotar(doc["xml"]))
                     for i, doc in enumerate(fields["docs"])]
        maximo = entregues[-1][0] if entregues else ult
    else:
        todos = [(i + 1, schema, documento) for i, (schema, documento) in enumerate(itens_da_parte(state, parte))]
        maximo = todos[-1][0] if todos else 0
        if especifico:
            escolhidos = [item for item in todos if item[0] == int(especifico)]
        else:
            escolhidos = [item for item in todos if item[0] > ult][:MAXIMO_DOCS]
        entregues = [(numero, schema, empacotar(documento)) for numero, schema, documento in escolhidos]

    cstat = int(fields.get("cStat", 138 if entregues else 137))
    lote = ""
    if cstat == 138:
        lote = "<loteDistDFeInt>%s</loteDistDFeInt>" % "".join(doc_zip(*entregue) for entregue in entregues)
    ultimo = entregues[-1][0] if entregues and cstat == 138 else int(especifico or ult)
    return resultado("mdfeDistDFeInteresseResult", "MDFeDistribuicaoDFe", (
        '<retDistDFeInt versao="1.00" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic><cStat>%d</cStat>'
        '<xMotivo>%s</xMotivo><dhResp>%s</dhResp><ultNSU>%s</ultNSU><maxNSU>%s</maxNSU>%s</retDistDFeInt>') % (
            NS_MDFE, campo(pedido, "tpAmb", "2"), VER_APLIC, cstat,
            escape(str(fields.get("xMotivo", MOTIVOS.get(cstat, "Rejeição")))), DATA_HORA[:19], nsu(ultimo),
            nsu(max(maximo, ultimo)), lote))


# (last segment of the SOAP action, root element of the request or None, the service)
SERVICOS_MDFE_DIST = [
    ("mdfeDistDFeInteresse", None, mdfe_distribuicao),
]
