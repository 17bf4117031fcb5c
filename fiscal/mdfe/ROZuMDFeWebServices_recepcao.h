#pragma once

// The sending of the loaded manifests and the receipt of a received batch.
//
// TMDFeRecepcao sends, to the reception of the first manifest's state in the configured environment, either a
// batch (enviMDFe with idLote and every manifest as signed; true when received, cStat 103, with the receipt to
// poll in Recibo) or, with Sincrono, the one manifest as signed, gzip-packed and in Base64 (true when the reply's
// own status is 100 and its protocol's counts as processed; that protocol is applied at once to the manifest of
// its key). More than one manifest in the synchronous form, or a request over 1,048,576 characters, stops before
// anything is sent. Files "<lot>-env-lot.xml" and "<lot>-rec.xml" (batch) or "<lot>-pro-lot.xml" (synchronous).
//
// The receipt query (consReciMDFe for Recibo) is shared by TMDFeRetRecepcao, which polls the batch until it is
// processed and applies its protocols, and TMDFeRecibo, a single query that applies nothing.

#include <memory>
#include <string>

#include "fiscal/dfe/RecepcaoDFe.h"
#include "fiscal/dfe/ReciboDFe.h"
#include "fiscal/mdfe/ROZuMDFeWebServices.h"

namespace mdfe {

class TRetConsSitMDFe;
class TretEnvMDFe;

class TMDFeRecepcao : public TRecepcaoDFe<TMDFeWebService, TretEnvMDFe, TRetConsSitMDFe> {
public:
    // The list must outlive the service; it is not owned.
    TMDFeRecepcao(TROZuMDFe& AOwner, TManifestos& AManifestos);
    ~TMDFeRecepcao() override;

    std::string ClassName() const override { return "TMDFeRecepcao"; }
    // Empties the reply and Recibo; Lote and Sincrono stay.
    void Clear() override;

    TVersaoMDFe VersaoDF() const { return FVersaoDF; }
    // The synchronous request before packing.
    const std::string& MsgUnZip() const { return FMsgUnZip; }
    const TretEnvMDFe& MDFeRetorno() const { return *FRetornoLote; }
    const TRetConsSitMDFe& MDFeRetornoSincrono() const { return *FRetornoSincrono; }

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string MontarTextoLog() override;
    std::string MontarPrefixoArquivo() override;

private:
    bool LerRetornoManifesto();

    TManifestos& FManifestos;
    TVersaoMDFe FVersaoDF = ve300;
    std::string FMsgUnZip;
};

// The receipt query: consReciMDFe with the configured environment and Recibo, to the receipt service of the
// manifests' place; the reply read into MDFeRetorno (its protocols only for cStat 104), Msg := xMotivo.
class TMDFeReciboWebService : public TReciboDFe<TMDFeWebService> {
public:
    void Clear() override;

    TVersaoMDFe VersaoDF() const { return FVersaoDF; }
    const TRetConsReciDFe& MDFeRetorno() const { return *FRetornoRecibo; }

protected:
    // The list must outlive the service; it is not owned.
    TMDFeReciboWebService(TROZuMDFe& AOwner, const TServicoMDFe& AServico, TManifestos& AManifestos);
    ~TMDFeReciboWebService() override;

    void PrepararServico() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    void LerRetornoRecibo();

    TManifestos& FManifestos;
    TVersaoMDFe FVersaoDF = ve300;
};

// Receipt polling of a received batch. Executar waits WebServices.AguardarConsultaRet, queries the receipt and,
// while the batch is still in process (cStat 105), queries again after IntervaloTentativas (at least 1000 ms) up
// to Tentativas more times; every wait goes through the component's Aguardar. The component shows
// stMDFeRetRecepcao for the whole loop and idle after it, also after a failure. For a processed batch (104) the
// protocols are applied to the manifests of their keys (the processed document built and stored for 100); true
// when a manifest of the list is confirmed. Otherwise false, with the reason in Msg; when a manifest is not
// confirmed Msg is "Manifesto(s) não confirmado(s):" and one "<nMDF>-><cStat>-<reason>" line for each. Clear
// first withdraws from the manifests the protocols of the previous reply. Files "<receipt>-ped-rec.xml" and
// "-pro-rec.xml" when the receipt is the authority's 15 digits, date-time prefixed otherwise.
class TMDFeRetRecepcao : public TRetRecepcaoDFe<TMDFeReciboWebService> {
public:
    TMDFeRetRecepcao(TROZuMDFe& AOwner, TManifestos& AManifestos);

    std::string ClassName() const override { return "TMDFeRetRecepcao"; }
    void Clear() override;
    bool Executar() override;

    // Of the first protocol of a processed batch.
    const std::string& ChaveMDFe() const { return FChave; }

protected:
    void EncerrarServico() override {}

private:
    bool AplicarProtocolos();
};

// One receipt query, without waiting, repeating or touching the manifests: true for cStat 104.
class TMDFeRecibo : public TReciboUnicoDFe<TMDFeReciboWebService> {
public:
    TMDFeRecibo(TROZuMDFe& AOwner, TManifestos& AManifestos);

    std::string ClassName() const override { return "TMDFeRecibo"; }
};

}  // namespace mdfe
