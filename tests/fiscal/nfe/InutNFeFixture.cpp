/*
 * Builds one inutilization request as an object and, separately, the XML expected from it and a
 * reply echoing the same numbers. The values are repeated by hand, so a change to one must be
 * carried to the others.
 */
#include "InutNFeFixture.h"

namespace inut_nfe {

nfe::TinutNFe Pedido() {
    nfe::TinutNFe Inut;
    Inut.tpAmb = taHomologacao;
    Inut.cUF = 35;
    // Four digits here, but 23 in the expected XML and in the Id; the CNPJ likewise loses its
    // punctuation there.
    Inut.ano = 2023;
    Inut.CNPJ = "12.345.678/0001-95";
    Inut.modelo = 55;
    Inut.serie = 1;
    Inut.nNFIni = 10;
    Inut.nNFFin = 20;
    Inut.xJust = Justificativa;
    Inut.Versao = "4.00";
    return Inut;
}

std::string PedidoEsperado() {
    return Raiz + "<infInut Id=\"" + ID +
           "\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>23</ano>"
           "<CNPJ>12345678000195</CNPJ><mod>55</mod><serie>1</serie><nNFIni>10</nNFIni><nNFFin>20</nNFFin><xJust>" +
           Justificativa + "</xJust></infInut></inutNFe>";
}

std::string Resposta() {
    // The Id is "ID" followed by the protocol number, unlike the request's.
    return "<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut Id=\"ID135230000000050\">"
           "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>102</cStat><xMotivo>Inutilização de número "
           "homologado</xMotivo><cUF>35</cUF><ano>23</ano><CNPJ>12345678000195</CNPJ><mod>55</mod><serie>1</serie>"
           "<nNFIni>10</nNFIni><nNFFin>20</nNFFin><dhRecbto>2023-03-11T10:00:00-03:00</dhRecbto>"
           "<nProt>135230000000050</nProt></infInut></retInutNFe>";
}

}  // namespace inut_nfe
