#pragma once

// The consult of one MDF-e by its access key (consSitMDFe), sent to the consult service of the key's state in the
// environment of the first loaded manifest (else the configured one); the SOAP header names the key's state, not
// the configured one. The reply gives the manifest's authorization protocol and every event registered for it;
// all of it is kept here.
//
// Executar is true when the reply's status counts as processed (100, 110, 150, 301, 302), cancelled (101, 151,
// 155) or closed (132); any other answer returns false with the authority's reason in Msg and touches nothing.
// Otherwise the first loaded manifest of the key takes the reply's status; when the reply has a protocol and is
// not a cancelled one, the manifest also takes the protocol (with the closing's or cancellation's number and time
// when there is one), becomes its processed document (mdfeProc) and is saved with "<key>-MDFeDFe.xml" (the
// processed document followed by the reply's events) when the reply has events. With ExtrairEventos every
// returned event is written as "<Id digits>-procEventoMDFe.xml" in the event folder of its kind, also when no
// manifest is loaded. A digest that disagrees (letter case ignored) raises EROZuMDFeException before the manifest
// is touched, which the base turns into the component's error exit. Files "<key>-ped-sit.xml" and
// "<key>-sit.xml".

#include <string>

#include "fiscal/dfe/ConsultaProtocoloDFe.h"
#include "fiscal/mdfe/ROZuMDFeWebServices.h"
#include "fiscal/mdfe/pmdfeProcMDFe.h"
#include "fiscal/mdfe/pmdfeRetConsSitMDFe.h"

namespace mdfe {

class Manifesto;
class TManifestos;

class TMDFeConsulta : public TConsultaProtocoloDFe<TMDFeWebService> {
public:
    // The list must outlive the service; it is not owned.
    TMDFeConsulta(TROZuMDFe& AOwner, TManifestos& AManifestos);
    ~TMDFeConsulta() override;

    std::string ClassName() const override { return "TMDFeConsulta"; }
    // Empties every reply value; MDFeChave and ExtrairEventos stay.
    void Clear() override;

    // The key's digits. Setting a value other than the current one checks it as an access key:
    // EROZuMDFeException 'Chave "<value>" inválida.' keeps the previous key.
    const std::string& MDFeChave() const { return FChave; }
    void SetMDFeChave(const std::string& Valor);

    // The processed document of the updated manifest followed by the reply's events, under MDFeDFe; empty when
    // the reply had no events or no manifest was updated.
    const std::string& RetMDFeDFe() const { return FRetMDFeDFe; }
    const TProcMDFe& protMDFe() const { return FprotMDFe; }
    const TRetEventoMDFeCollection& procEventoMDFe() const { return FprocEventoMDFe; }

protected:
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string MontarTextoLog() override;
    std::string MontarCUFSoap() override;
    std::string MontarPrefixoArquivo() override;

private:
    // The reply's values, protocol and events into this service; Protocolo, DhRecbto and Msg from the closing or
    // cancellation when there is one.
    void LerResposta(const TRetConsSitMDFe& Retorno);
    void AtualizarManifesto(Manifesto& Documento, const TRetConsSitMDFe& Retorno);
    // The reply's events from the first procEventoMDFe up to the end of the reply's content.
    std::string TextoDosEventos() const;
    void SalvarEventos();

    TManifestos& FManifestos;
    std::string FRetMDFeDFe;
    TProcMDFe FprotMDFe;
    TRetEventoMDFeCollection FprocEventoMDFe;
};

}  // namespace mdfe
