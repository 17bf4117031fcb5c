#pragma once

#include <string>

#include "fiscal/nfe/pcnInutNFe.h"

// Material of the NF-e inutilization tests: the request of state 35, CNPJ 12.345.678/0001-95, model 55, series
// 1, numbers 10 to 20 of 2023, and the authority's answer to it.
namespace inut_nfe {

inline const std::string ID = "ID35231234567800019555001000000010000000020";
inline const std::string Justificativa = "Numeracao pulada por falha no sistema";
inline const std::string Raiz = "<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">";

// The homologation request above, version "4.00", not yet written.
nfe::TinutNFe Pedido();

// The unsigned request as the writer gives it.
std::string PedidoEsperado();

// The answer of status 102 with its protocol, as the web service returns it.
std::string Resposta();

}  // namespace inut_nfe
