#include "fiscal/lookup/ROZuCEP.h"

#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

TROZuWSRepublicaVirtual::TROZuWSRepublicaVirtual(TROZuCEP& AOwner) : TROZuCEPWSClass(AOwner, ChaveHost, "http", "/") {}

void TROZuWSRepublicaVirtual::BuscarPorCEP(const std::string& ACEP) {
    const std::string endereco = EnderecoServico();
    FCEPAtual = ACEP;
    FOwner.HTTPGet(endereco + "web_cep.php?cep=" + SomenteDigitos(ACEP) + "&formato=xml");
    ProcessarResposta(FOwner.RespHTTP.Text());
}

void TROZuWSRepublicaVirtual::BuscarPorLogradouro(const std::string&, const std::string&, const std::string&,
                                                  const std::string&, const std::string&) {
    throw EROZuCEPException("Busca por Logradouro não disponível no site Republica Virtual.");
}

void TROZuWSRepublicaVirtual::ProcessarResposta(const std::string& Resposta) {
    int32_t resultado = 0;
    if (!TentarTextoParaInteiro(Trim(LerElemento(Resposta, "resultado")), resultado)) resultado = 0;
    if (resultado > 0) {
        TROZuCEPEndereco& endereco = FOwner.Enderecos().New();
        endereco.CEP = FCEPAtual;
        endereco.Tipo_Logradouro = LerElemento(Resposta, "tipo_logradouro");
        endereco.Logradouro = LerElemento(Resposta, "logradouro");
        endereco.Complemento = LerElemento(Resposta, "complemento");
        endereco.Bairro = LerElemento(Resposta, "bairro");
        endereco.Municipio = LerElemento(Resposta, "cidade");
        endereco.UF = LerElemento(Resposta, "uf");
    }
    BuscaEfetuada();
}
