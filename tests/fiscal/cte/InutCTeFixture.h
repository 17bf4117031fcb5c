#pragma once

#include <string>

// Texts shared by the inutilization tests: the request of cUF 35, CNPJ 12.345.678/0001-95, model 57, series 1,
// numbers 10 to 20 of 2023, and the authority's reply to it.
namespace inut_teste {

inline const std::string ID = "ID351234567800019557001000000010000000020";
inline const std::string Justificativa = "Numeracao pulada por falha no sistema";

// The unsigned request as the writer gives it, without the closing root tag.
inline std::string PedidoSemFechar(const std::string& tpAmb = "2") {
    return "<inutCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><infInut Id=\"" + ID + "\"><tpAmb>" +
           tpAmb +
           "</tpAmb><xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>23</ano><CNPJ>12345678000195</CNPJ><mod>57</mod>"
           "<serie>1</serie><nCTIni>10</nCTIni><nCTFin>20</nCTFin><xJust>" +
           Justificativa + "</xJust></infInut>";
}

// The reply of cStat 102 (numbers inutilized) with its protocol.
inline std::string Resposta(int cStat = 102) {
    return "<retInutCTe versao=\"3.00\"><infInut Id=\"ID135230000000050\"><tpAmb>2</tpAmb>"
           "<verAplic>SP-CTe-2023-04</verAplic><cStat>" +
           std::to_string(cStat) +
           "</cStat><xMotivo>Inutilizacao de numero homologado</xMotivo><cUF>35</cUF><ano>23</ano>"
           "<CNPJ>12345678000195</CNPJ><mod>57</mod><serie>1</serie><nCTIni>10</nCTIni><nCTFin>20</nCTFin>"
           "<dhRecbto>2023-03-11T10:00:00-03:00</dhRecbto><nProt>135230000000050</nProt></infInut></retInutCTe>";
}

// A reply as the web service returns it on its own, with the namespace on the root.
inline std::string RespostaAvulsa(int cStat = 102) {
    std::string r = Resposta(cStat);
    r.insert(std::string("<retInutCTe").size(), " xmlns=\"http://www.portalfiscal.inf.br/cte\"");
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + r;
}

}  // namespace inut_teste
