#pragma once

// The NF-e batch services: the reception of a batch for authorization (TNFeRecepcao), the polling of its receipt
// until processed (TNFeRetRecepcao) and the single receipt query (TNFeRecibo). They work on the component's
// invoice list, which must outlive them and is not owned.
//
// Place and names come from the batch: the model, state and layout version of its first NF-e (the configured
// ones for an empty list), the configured environment, the contingency authorizer of the emission form. Layouts
// 3.10 and 4.00 use the authorization services, except an NFC-e of 3.10 in Amazonas, which keeps the older
// reception services; a batch of 4.00 goes without SOAP header. An NF-e whose tpAmb differs from the configured
// environment raises EROZuNFeException before anything is sent.
//
// The protocol of an NF-e goes the same way from the synchronous reply and from the receipt: its digVal must
// equal the signature's DigestValue (with Geral.ValidarDigest; EROZuNFeException "DigestValue do documento <key>
// não confere." otherwise, nothing applied), its values go into the NF-e's procNFe and, for a processed status,
// the signed NFe joined with it under nfeProc becomes XMLOriginal and is stored as "<key>-nfe.xml" (also over
// the file it came from when that file held it alone). A join that fails raises EROZuNFeException with its
// alerts and leaves the signed text.

#include <cstdint>
#include <memory>
#include <string>

#include "fiscal/dfe/RecepcaoDFe.h"
#include "fiscal/dfe/ReciboDFe.h"
#include "fiscal/nfe/ROZuNFeWebServices.h"

namespace nfe {

class NotaFiscal;
class TNotasFiscais;
class TRetConsSitNFe;
class TretEnvNFe;

// Whether a batch number is one the schema takes (idLote): 1 to 15 digits.
bool LoteValido(const std::string& Lote);
// The refusal of a batch number that is not valid, naming it.
std::string TextoLoteInvalido(const std::string& Lote);

// What the three batch services share: the place of the batch, the service names and the protocol step.
class TNFeLoteWebService : public TNFeWebService {
public:
    TNotasFiscais& NotasFiscais() const { return FNotasFiscais; }
    // The layout version of the batch, found when the last call was prepared.
    TpcnVersaoDF VersaoDF() const { return FVersaoDF; }

protected:
    // The list must outlive the service. Autorizacao and Antigo are the layouts of the newer and the older
    // services.
    TNFeLoteWebService(TROZuNFe& AOwner, TNotasFiscais& ANotasFiscais, TLayOut AAutorizacao, TLayOut AAntigo);

    void PrepararServico() override;
    void DefinirURL() override;
    // Servico and SoapAction: Antigo for the older services; for the authorization before 4.00 Autorizacao, and
    // for 4.00, unless the services table named them, Autorizacao4 with Acao4.
    void DefinirNomes(const char* Antigo, const char* Autorizacao, const char* Autorizacao4, const char* Acao4);

    // The first NF-e of the list whose key digits are those of Chave; null when none is.
    NotaFiscal* NotaDaChave(const std::string& Chave) const;
    // With Geral.ValidarDigest, a DigVal given that is not the NF-e's DigestValue (IgnorarCaixa: in another
    // letter case only, it is) raises EROZuNFeException "DigestValue do documento <key> não confere.".
    void ConferirDigest(const NotaFiscal& Nota, const std::string& DigVal, bool IgnorarCaixa) const;
    // The protocol step described above; GerarProcessado for the statuses that join nfeProc. Without Conferir the
    // caller has checked the digest.
    void AplicarProtocolo(NotaFiscal& Nota, const TProtDFeCollectionItem& Protocolo, bool GerarProcessado,
                          bool Conferir = true);
    // Stores the processed NF-e as the protocol step does.
    void SalvarNFeProcessada(NotaFiscal& Nota);

    TNotasFiscais& FNotasFiscais;
    TpcnVersaoDF FVersaoDF = ve400;

private:
    TLayOut FAutorizacao;
    TLayOut FAntigo;
};

// Sends the list's signed NF-e as one batch (enviNFe with idLote, indSinc from layout 3.10 on or for the NFC-e,
// and each NFe element as signed). Asynchronous: true when received (103), with the receipt in Recibo.
// Synchronous (Sincrono, from layout 3.10 or for the NFC-e): true when processed (104) with an authorized
// protocol, which is applied at once. Zipado sends the UTF-8 declaration and request, as UTF-8, gzip-packed and
// in Base64 under nfeDadosMsgZip. A Lote that is not 1 to 15 digits, or a request over 512000 characters, stops
// the call before anything is sent (raised, or false when the log hook handled it). Files: "<lot>-env-lot.xml"; the
// reply "<lot>-rec.xml" (asynchronous),
// "<receipt>-pro-rec.xml" when a synchronous reply names a 15-digit receipt, else "<lot>-pro-lot.xml".
class TNFeRecepcao : public TRecepcaoDFe<TNFeLoteWebService, TretEnvNFe, TRetConsSitNFe> {
public:
    TNFeRecepcao(TROZuNFe& AOwner, TNotasFiscais& ANotasFiscais);
    ~TNFeRecepcao() override;

    std::string ClassName() const override { return "TNFeRecepcao"; }
    // Empties the reply, Recibo and Protocolo; Lote, Sincrono and Zipado stay.
    void Clear() override;
    // The base call; a refused request (batch number, size) whose refusal the log hook handled gives false.
    bool Executar() override;

    bool Zipado = false;

    const TretEnvNFe& NFeRetorno() const { return *FRetornoLote; }
    const TRetConsSitNFe& NFeRetornoSincrono() const { return *FRetornoSincrono; }

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string MontarTextoLog() override;
    std::string MontarPrefixoArquivo() override;
    std::string MetodoIntegrador() const override { return "NfeAutorizacaoLote12"; }
    // The method's parameters and those of the first NF-e of the batch.
    void DefinirParamsIntegrador() override;

private:
    // Whether this run is answered with the protocol rather than a receipt.
    bool RespostaSincrona() const;
    // Texto through the error exit; when the log hook handled it, the call ends without sending.
    [[noreturn]] void Recusar(const std::string& Texto);
    bool LerRetornoNota();
};

// The receipt query shared by the polling and the single query: consReciNFe with the configured environment and
// Recibo; the reply read into NFeRetorno and the fields, Msg := xMotivo.
class TNFeReciboWebService : public TReciboDFe<TNFeLoteWebService> {
public:
    void Clear() override;

    const TRetConsReciDFe& NFeRetorno() const { return *FRetornoRecibo; }

protected:
    TNFeReciboWebService(TROZuNFe& AOwner, TNotasFiscais& ANotasFiscais);
    ~TNFeReciboWebService() override;

    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    std::string MetodoIntegrador() const override { return "NfeRetAutorizacaoLote12"; }
    void LerRetornoRecibo();
};

// Receipt polling of a received batch. Executar waits WebServices.AguardarConsultaRet, queries the receipt and,
// while the batch is in process (105), queries again after IntervaloTentativas (at least 1000 ms) up to
// Tentativas more times; every wait goes through the component's Aguardar. The component shows stNFeRetRecepcao
// for the whole loop and idle after it, also after a failure. For a processed batch (104) each protocol is
// applied to the NF-e of its key; true when an NF-e of the list is confirmed. Msg holds the first protocol's
// reason, followed, when an NF-e is not confirmed, by "Nota(s) não confirmadas:" and one "<nNF>-><cStat>-<reason>"
// line per such NF-e. A digest that does not match raises EROZuNFeException and leaves the later NF-e untouched.
// Clear first withdraws from the NF-e the protocols of the previous reply. Files "<receipt>-ped-rec.xml" and
// "-pro-rec.xml" when the receipt is the authority's 15 digits, date-time prefixed otherwise.
class TNFeRetRecepcao : public TRetRecepcaoDFe<TNFeReciboWebService> {
public:
    TNFeRetRecepcao(TROZuNFe& AOwner, TNotasFiscais& ANotasFiscais);

    std::string ClassName() const override { return "TNFeRetRecepcao"; }
    void Clear() override;
    bool Executar() override;

    // Of the first protocol of a processed batch.
    const std::string& ChaveNFe() const { return FChave; }

protected:
    void EncerrarServico() override;

private:
    bool AplicarProtocolos();
};

// One receipt query, without waiting, repeating or touching the NF-e: true for 104. Files are date-time
// prefixed.
class TNFeRecibo : public TReciboUnicoDFe<TNFeReciboWebService> {
public:
    TNFeRecibo(TROZuNFe& AOwner, TNotasFiscais& ANotasFiscais);

    std::string ClassName() const override { return "TNFeRecibo"; }
    void Clear() override;
};

}  // namespace nfe
