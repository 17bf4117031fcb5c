#pragma once

// The protocol query of one CT-e by its access key (consSitCTe), sent to the query service of the key's model
// and state; the SOAP header names the key's state, not the configured one. The reply says whether the CT-e is
// authorized, denied or cancelled, with its authorization protocol, an old-style cancellation and the events
// registered for it; all of it is kept here.
//
// Executar is true when the reply's status counts as processed (100, 110, 150, 301, 302) or cancelled (101, 151,
// 155); any other answer returns false with the authority's reason in Msg and touches nothing. Otherwise the first
// loaded document of the key takes the protocol: with a protocol of its own that is not a cancelled one (and
// always for an answer 101 of state 51) it gets procCTe, its processed document and its files, and a cancelled
// CT-e carries the cancellation's protocol and time; else only procCTe.cStat. With ExtrairEventos every returned
// event is written as a processed-event file. A digest that disagrees (letter case ignored) raises
// EROZuCTeException before the document is touched, which the base turns into the component's error exit.
// Files "<key>-ped-sit.xml" and "<key>-sit.xml".

#include <string>

#include "fiscal/cte/ROZuCTeWebServices.h"
#include "fiscal/cte/pcteRetConsSitCTe.h"
#include "fiscal/dfe/ConsultaProtocoloDFe.h"

namespace cte {

class TCTeConsulta : public TConsultaProtocoloDFe<TCTeWebService> {
public:
    // The list must outlive the service; it is not owned.
    TCTeConsulta(TROZuCTe& AOwner, TConhecimentos& AConhecimentos);
    ~TCTeConsulta() override;

    std::string ClassName() const override { return "TCTeConsulta"; }
    // Empties every reply value; CTeChave and ExtrairEventos stay.
    void Clear() override;

    // The key's digits. Setting a value other than the current one checks it as an access key:
    // EROZuCTeException 'Chave "<value>" inválida.' keeps the previous key.
    const std::string& CTeChave() const { return FChave; }
    void SetCTeChave(const std::string& Valor);

    // The processed document of the updated CT-e followed by the reply's events, under CTeDFe; empty when the
    // reply had no events or no document was updated.
    const std::string& RetCTeDFe() const { return FRetCTeDFe; }
    const TProcCTe& protCTe() const { return FprotCTe; }
    const TRetCancCTe& retCancCTe() const { return FretCancCTe; }
    // The reply's events; after their files are written each holds the text of its file.
    const TRetEventoCTeCollection& procEventoCTe() const { return FprocEventoCTe; }

protected:
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string MontarTextoLog() override;
    std::string MontarCUFSoap() override;
    std::string MontarPrefixoArquivo() override;

private:
    // The reply's values, protocol, cancellation and events into this service; Protocolo, DhRecbto and Msg
    // from the cancellation when there is one.
    void LerResposta(const TRetConsSitCTe& Retorno);
    void AtualizarDocumento(Conhecimento& Documento, const TRetConsSitCTe& Retorno);
    // "<key>-CTeDFe.xml" in the document's CT-e folder.
    void SalvarCTeDFe(const Conhecimento& Documento);
    void SalvarEventos();

    TConhecimentos& FConhecimentos;
    TpcnTipoAmbiente FAmbiente = taProducao;  // of the request
    std::string FRetCTeDFe;
    TProcCTe FprotCTe;
    TRetCancCTe FretCancCTe;
    TRetEventoCTeCollection FprocEventoCTe;
};

}  // namespace cte
