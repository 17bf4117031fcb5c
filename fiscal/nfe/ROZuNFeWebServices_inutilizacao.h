#pragma once

#include <string>

#include "fiscal/nfe/ROZuNFeWebServices.h"

namespace nfe {

// Voids a range of NF-e or NFC-e numbers that will never be issued: inutNFe built from the request fields, signed
// on infInut with the company certificate, sent to the service of Modelo at the configured state (never a
// contingency authorizer). Executar is true for cStat 102 (range voided), false with Msg := xMotivo otherwise.
// For 102 and 563 (the same range asked before) the signed request and the reply join in ProcInutNFe,
// XML_ProcInutNFe, named NomeArquivo ("<ID digits>-procInutNFe.xml" in the inutilization folder, below the CNPJ
// only under Arquivos.SepararPorCNPJ) and written there when Arquivos.Salvar is on. A model code other than 55
// and 65 raises EROZuNFeException "Modelo Inválido: <code>" before anything is sent. Request and reply files:
// "<ID digits>-ped-inu.xml" and "-inu.xml".
class TNFeInutilizacao : public TNFeWebService {
public:
    explicit TNFeInutilizacao(TROZuNFe& AOwner);

    std::string ClassName() const override { return "TNFeInutilizacao"; }
    // Empties the reply, Protocolo, XML_ProcInutNFe and NomeArquivo; the request fields and ID stay.
    void Clear() override;

    std::string CNPJ;  // digits (a CPF where the state allows one)
    int Modelo = 0;    // 55 or 65
    int Serie = 0;
    int Ano = 0;  // two digits
    int NumeroInicial = 0;
    int NumeroFinal = 0;

    const std::string& Justificativa() const { return FJustificativa; }
    // Stores the trimmed text and returns true. An empty one, or one shorter than 15 characters, goes through
    // the component's error exit and the old value stays: raised, or false when the log hook handled it.
    bool SetJustificativa(const std::string& Valor);

    const std::string& ID() const { return FID; }  // of the last request built
    const std::string& Protocolo() const { return FProtocolo; }
    const std::string& versao() const { return Fversao; }
    TpcnTipoAmbiente TpAmb() const { return FTpAmb; }
    const std::string& verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    const std::string& xMotivo() const { return FxMotivo; }
    int cUF() const { return FcUF; }
    TDateTime dhRecbto() const { return FdhRecbto; }
    const std::string& XML_ProcInutNFe() const { return FXML_ProcInutNFe; }
    const std::string& NomeArquivo() const { return FNomeArquivo; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string MontarTextoLog() override;
    std::string MontarPrefixoArquivo() override;
    std::string MetodoIntegrador() const override { return "NfeInutilizacao2Soap12"; }

private:
    void GerarProcessado();

    std::string FJustificativa;
    std::string FID;
    std::string FProtocolo;
    std::string Fversao;
    TpcnTipoAmbiente FTpAmb = taProducao;
    std::string FverAplic;
    int FcStat = 0;
    std::string FxMotivo;
    int FcUF = 0;
    TDateTime FdhRecbto = 0;
    std::string FXML_ProcInutNFe;
    std::string FNomeArquivo;
};

}  // namespace nfe
