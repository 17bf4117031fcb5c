#pragma once

// The protocol query of one NF-e by its access key (consSitNFe), sent to the query service of the key's model
// and state (the contingency authorizer under teSVCAN and teSVCRS); before layout 4.00 the SOAP header names the
// key's state, not the configured one. The environment is the first loaded NF-e's, else the configured one. The
// reply says whether the NF-e is authorized, denied or cancelled, with its authorization protocol, an old-style
// cancellation and the events registered for it; all of it is kept here.
//
// Executar is true when the reply's status counts as processed (100, 110, 150, 301, 302, 303) or cancelled (101,
// 135, 151, 155); any other answer returns false with the authority's reason in Msg and touches nothing. Otherwise
// the first loaded NF-e of the key takes the protocol: with the reply's protNFe it becomes nfeProc with the
// authorization protocol and is stored, and "<key>-NFeDFe.xml" (the processed NF-e and the reply's events) is
// written beside it when the reply lists events. With Geral.AtualizarXMLCancelado on, a cancelled NF-e takes the
// cancellation's protocol and time instead and its XML is generated again. A digest that disagrees (letter case
// ignored) raises EROZuNFeException before the NF-e is touched, which the base turns into the component's error
// exit. With ExtrairEventos every returned event is written as a processed-event file into the event folder of
// its kind. Files "<key>-ped-sit.xml" and "<key>-sit.xml".

#include <memory>
#include <string>

#include "fiscal/dfe/ConsultaProtocoloDFe.h"
#include "fiscal/nfe/ROZuNFeWebServices_recepcao.h"
#include "fiscal/nfe/pcnProcNFe.h"
#include "fiscal/nfe/pcnRetConsSitNFe.h"

namespace nfe {

class TNFeConsulta : public TConsultaProtocoloDFe<TNFeLoteWebService> {
public:
    // The list must outlive the service; it is not owned.
    TNFeConsulta(TROZuNFe& AOwner, TNotasFiscais& ANotasFiscais);
    ~TNFeConsulta() override;

    std::string ClassName() const override { return "TNFeConsulta"; }
    // Empties every reply value; NFeChave and ExtrairEventos stay.
    void Clear() override;

    // The key's digits. Setting a value other than the current one checks it as an access key:
    // EROZuNFeException 'Chave "<value>" inválida.' keeps the previous key.
    const std::string& NFeChave() const { return FChave; }
    void SetNFeChave(const std::string& Valor);

    // The processed NF-e followed by the reply's events, under NFeDFe; empty when the reply had no events or no
    // NF-e was updated.
    const std::string& RetNFeDFe() const { return FRetNFeDFe; }
    const TProcNFe& protNFe() const { return FprotNFe; }
    const TRetCancNFe& retCancNFe() const { return FretCancNFe; }
    // The reply's events; after their files are written each holds the text of its file.
    const TRetEventoNFeCollection& procEventoNFe() const { return FprocEventoNFe; }

protected:
    std::string MetodoIntegrador() const override { return "NfeConsulta2Soap12"; }
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string MontarTextoLog() override;
    std::string MontarCUFSoap() override;
    std::string MontarPrefixoArquivo() override;

private:
    // The reply's values, protocol, cancellation and events into this service; Protocolo, DhRecbto and Msg
    // from the cancellation when there is one.
    void LerResposta(const TRetConsSitNFe& Retorno);
    void AtualizarNota(NotaFiscal& Nota, const TRetConsSitNFe& Retorno);
    // The reply's events from the first procEventoNFe to the end of the last; '' when it lists none.
    std::string TextoEventos() const;
    void SalvarEventos();

    TpcnTipoAmbiente FAmbiente = taProducao;  // of the request
    std::string FRetNFeDFe;
    TProcNFe FprotNFe;
    TRetCancNFe FretCancNFe;
    TRetEventoNFeCollection FprocEventoNFe;
};

}  // namespace nfe
