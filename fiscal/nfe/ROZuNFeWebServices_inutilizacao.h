#pragma once

#include <string>

#include "fiscal/dfe/InutilizacaoDFe.h"
#include "fiscal/nfe/ROZuNFeWebServices.h"

namespace nfe {

// Voids a range of NF-e or NFC-e numbers that will never be issued: inutNFe built from the request fields, signed
// on infInut with the company certificate, sent to the service of Modelo at the configured state (never a
// contingency authorizer). Executar is true for cStat 102 (range voided), false with Msg := xMotivo otherwise.
// For 102 and 563 (the same range asked before) the signed request and the reply join in ProcInutNFe,
// XML_ProcInutNFe, named NomeArquivo ("<ID digits>-procInutNFe.xml" in the inutilization folder, below the CNPJ
// only under Arquivos.SepararPorCNPJ) and written there when Arquivos.Salvar is on. A model code other than 55
// and 65 raises EROZuNFeException "Modelo Inválido: <code>" before anything is sent. Request and reply files:
// "<ID digits>-ped-inu.xml" and "-inu.xml". CNPJ may hold a CPF where the state allows one.
class TNFeInutilizacao : public TInutilizacaoDFe<TNFeWebService> {
public:
    explicit TNFeInutilizacao(TROZuNFe& AOwner);

    std::string ClassName() const override { return "TNFeInutilizacao"; }
    // Empties the reply, Protocolo, XML_ProcInutNFe and NomeArquivo; the request fields and ID stay.
    void Clear() override;

    // Stores the trimmed text and returns true. An empty one, or one shorter than 15 characters, goes through
    // the component's error exit and the old value stays: raised, or false when the log hook handled it.
    bool SetJustificativa(const std::string& Valor) override;

    const std::string& XML_ProcInutNFe() const { return FXMLProcessado; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string MetodoIntegrador() const override { return "NfeInutilizacao2Soap12"; }
};

}  // namespace nfe
