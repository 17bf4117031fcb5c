#pragma once

// The CT-e web services of a CT-e component and the base they share.
//
// TCTeWebService is the CT-e form of the SOAP call TDFeWebService: header element cteCabecMsg and body element
// cteDadosMsg in the service's namespace, the header holding cUF and versaoDados; the address and layout
// version from the services table by the service's Layout; the component's Status set while a call runs and
// back to stCTeIdle when it ends, also after a failure. Every call authenticates with the client certificate.
// It also holds the steps several services share: the service lookup driven by the documents carried and
// storing a processed CT-e.
//
// TWebServices is the set of service objects; the component owns it, creates it with itself and outlives it.
// A service object serves one call at a time on the caller's thread. Failures go through the component's error
// exit (raised as VIVOvOVaRuruvizir unless its log hook handles them); an environment mismatch of the documents
// raises EROZuCTeException before anything is sent.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/dfe/ConsultaCadastroDFe.h"
#include "fiscal/dfe/InutilizacaoDFe.h"
#include "fiscal/dfe/ROZuDFeWebService.h"
#include "fiscal/dfe/RecepcaoDFe.h"
#include "fiscal/dfe/ReciboDFe.h"
#include "fiscal/dfe/StatusServicoDFe.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/rtl/DateTime.h"

namespace cte {

class Conhecimento;
class TConfiguracoesCTe;
class TConhecimentos;
class TRetConsSitCTe;
class TretEnvCTe;
class TROZuCTe;
struct TModoRecepcao;

// How a protocol's digVal is held against the document's signature digest.
enum class TConferenciaDigest {
    Exata,     // a digVal given must equal the digest
    SemCaixa,  // only when both are present, letter case ignored
};

// Where a document-driven call is looked up in the services table.
struct TLocalServicoCTe {
    TModeloCTe Modelo = moCTe;
    int cUF = 0;
    TpcnTipoAmbiente Ambiente = taProducao;
    double Versao = 0;  // layout version of the documents, 3.0 for 3.00
};

class TCTeWebService : public TDFeWebService {
public:
    explicit TCTeWebService(TROZuCTe& AOwner);

    std::string ClassName() const override { return "TCTeWebService"; }

    TStatusROZuCTe Status = stCTeIdle;        // the component's status while this service runs
    TLayOutCTe Layout = LayCTeStatusServico;  // the service's key in the services table

    // The base's Clear; Status idle and the client certificate switched on for HTTPS.
    void Clear() override;

protected:
    // The base's steps, then the component's status := Status.
    void PrepararServico() override;
    // Address and version of Layout at the authorizer of the configured emission form.
    void DefinirURL() override;
    void EncerrarServico() override;
    std::string GerarVersaoDadosSoap() override;

    // --- Steps shared by the services that carry documents ---

    // Model, state, environment and version of the first document of Documentos, else of the key (model and
    // state; its first two digits), else of the configuration.
    TLocalServicoCTe LocalDoDocumento(const TConhecimentos* Documentos, const std::string& Chave = "") const;
    // EROZuCTeException when a document's tpAmb differs from the configured environment.
    void ChecarAmbienteDosDocumentos(const TConhecimentos& Documentos) const;
    // The layout version of the first document, else the configured one.
    TVersaoCTe VersaoDosDocumentos(const TConhecimentos& Documentos) const;
    // URL and VersaoServico of Layout for the place: the contingency section under SVC-RS and SVC-SP, the
    // state's otherwise. Raises the lookup's failure.
    void DefinirURLDoLocal(const TLocalServicoCTe& Local);
    // URL, VersaoServico, Servico and SoapAction of Layout in the section of the model name and place (state
    // letters or an authorizer), looked up for the highest version up to Versao; the last two as the table's
    // pointers give them, else empty. Raises the lookup's failure.
    void DefinirURLNaSecao(const std::string& NomeModelo, const std::string& Secao, TpcnTipoAmbiente Ambiente,
                           double Versao);

    // The first document whose key digits are those of Chave; null when none is or Chave has no digits.
    static Conhecimento* DocumentoDaChave(TConhecimentos& Documentos, const std::string& Chave);
    // With Geral.ValidarDigest on, a digVal that disagrees with the document's signature digest raises
    // EROZuCTeException "DigestValue do documento <key> não confere.".
    void ConferirDigest(const Conhecimento& Documento, const std::string& digVal, TConferenciaDigest Conferencia) const;
    // A protocol the authority returned for Documento. Its digest is checked first (ConferirDigest), and on a
    // mismatch nothing is applied. Otherwise its values go into procCTe; with GerarProcessado the signed text
    // joined with the protocol's XML becomes XMLOriginal (the writer with the configured options when
    // OpcoesConfiguradas, else its defaults) and is stored by SalvarCTeProcessado. A join that fails raises
    // EROZuCTeException with its alerts and leaves XMLOriginal as it was.
    void AplicarProtocolo(Conhecimento& Documento, const TProtDFeCollectionItem& Protocolo, bool GerarProcessado,
                          bool OpcoesConfiguradas, TConferenciaDigest Conferencia = TConferenciaDigest::Exata);
    // Whether the files of Documento are written: Arquivos.Salvar on, and SalvarApenasCTeProcessados off or the
    // document processed.
    bool SalvaArquivosDoCTe(const Conhecimento& Documento) const;
    // Writes a document whose XMLOriginal became the processed text: over the file it came from, when that
    // exists and holds no other document, and under its standard name. Nothing when Arquivos.Salvar is off, or
    // SalvarApenasCTeProcessados is on and the document is not processed.
    void SalvarCTeProcessado(Conhecimento& Documento);

    TROZuCTe& FPROZuCTe;
    TConfiguracoesCTe& FPConfiguracoesCTe;
};

// The authority's service status. Executar is true for cStat 107 (in operation) or 113 (contingency
// announced); any other status returns false and raises nothing. Msg := xMotivo CR LF xObs. With
// WebServices.AjustaAguardaConsultaRet on, WebServices.AguardarConsultaRet := tMed seconds in milliseconds.
class TCTeStatusServico : public TStatusServicoDFe<TCTeWebService> {
public:
    explicit TCTeStatusServico(TROZuCTe& AOwner);

    std::string ClassName() const override { return "TCTeStatusServico"; }
    void Clear() override;

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
};

// Voids a range of CT-e numbers that will never be issued: inutCTe built from the request fields, signed on
// infInut with the company certificate, sent to the service of the model at the configured state (never a
// contingency authorizer). Executar is true for cStat 102 (range voided), false with Msg := xMotivo otherwise.
// For 102 and 682 (range voided before) the signed request and the reply join in procInutCTe, XML_procInutCTe,
// named NomeArquivo ("<ID digits>-procInutCTe.xml" in the inutilization folder) and written there when
// Arquivos.Salvar is on. A model code other than 57, 67 and 64 raises EROZuCTeException "Modelo Inválido: <code>"
// before anything is sent. Request and reply files: "<ID digits>-ped-inu.xml" and "-inu.xml".
class TCTeInutilizacao : public TInutilizacaoDFe<TCTeWebService> {
public:
    explicit TCTeInutilizacao(TROZuCTe& AOwner);

    std::string ClassName() const override { return "TCTeInutilizacao"; }
    // Empties the reply and XML_procInutCTe; the request fields, ID, Protocolo and NomeArquivo stay.
    void Clear() override;

    // Stores the trimmed text and returns true. An empty one, or one shorter than 15 characters, goes through
    // the component's error exit and the old value stays: raised, or false when the log hook handled it.
    bool SetJustificativa(const std::string& Valor) override;

    const std::string& XML_procInutCTe() const { return FXMLProcessado; }

protected:
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;

private:
    // The inutilization folder, with its closing delimiter.
    std::string CaminhoInutilizacao() const;
};

// Asks a state's taxpayer registry about one state registration, CNPJ or CPF. The registry belongs to the NF-e
// family: the request is ConsCad in the NF-e namespace inside nfeDadosMsg, in an envelope of its own with an XML
// declaration and no SOAP header; only the address comes from the CT-e services table, at UF (the configured
// state when empty, which UF then holds). Executar is true for cStat 111 (one record) and 112 (several), false
// with Msg := xMotivo otherwise; an empty reply raises "Erro ao obter resposta do webservice.". Files are named
// by the clock: "<yyyymmddhhnnss>-ped-cad.xml" and "-cad.xml".
class TCTeConsultaCadastro : public TConsultaCadastroDFe<TCTeWebService> {
public:
    explicit TCTeConsultaCadastro(TROZuCTe& AOwner);

    std::string ClassName() const override { return "TCTeConsultaCadastro"; }
    // Empties the reply and makes RetConsCad anew; UF, IE, CNPJ and CPF stay.
    void Clear() override;

protected:
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    void MontarEnvelopeSoap() override;
};

// Transmission of the loaded documents, in the mode the configured model and Sincrono choose:
//   lot       CT-e, Sincrono off: enviCTe with idLote and every document; true when received (cStat 103), with
//             the receipt to poll in Recibo;
//   synchronous  CT-e, Sincrono on: one CTe packed (gzip, then one-line Base64), no SOAP header;
//   CT-e OS   one CTeOS, plain, with the header;
//   GTV-e     one GTVe, packed, no header.
// The single-document modes are true when the protocol's status counts as processed (100, 110, 150, 301, 302);
// that protocol is applied at once to the document of its key. More than one document in those modes, or a
// request over 512000 characters, stops before anything is sent. Files: "<lot>-env-lot.xml", and
// "<lot>-rec.xml" for the lot and the GTV-e without Sincrono, "<lot>-pro-lot.xml" otherwise.
class TCTeRecepcao : public TRecepcaoDFe<TCTeWebService, TretEnvCTe, TRetConsSitCTe> {
public:
    // The list must outlive the service; it is not owned.
    TCTeRecepcao(TROZuCTe& AOwner, TConhecimentos& AConhecimentos);
    ~TCTeRecepcao() override;

    std::string ClassName() const override { return "TCTeRecepcao"; }
    // Empties the reply and Recibo; Lote, Sincrono and MsgUnZip stay.
    void Clear() override;

    TConhecimentos& Conhecimentos() const { return FConhecimentos; }
    // True for a run in the lot mode, which the authority answers with a receipt to poll.
    bool PorLote() const;

    TVersaoCTe VersaoDF() const { return FVersaoDF; }
    // The document text before packing (synchronous and GTV-e modes).
    const std::string& MsgUnZip() const { return FMsgUnZip; }
    const TretEnvCTe& CTeRetorno() const { return *FRetornoLote; }
    const TRetConsSitCTe& CTeRetornoSincrono() const { return *FRetornoSincrono; }

protected:
    void PrepararServico() override;
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string MontarTextoLog() override;
    std::string MontarPrefixoArquivo() override;

private:
    // The mode of this run, by the configured model and Sincrono.
    const TModoRecepcao& Modo() const;
    bool LerRetornoDocumento();

    TConhecimentos& FConhecimentos;
    TVersaoCTe FVersaoDF = ve300;
    std::string FMsgUnZip;
};

// The receipt query shared by the polling and the single query: consReciCTe with the configured environment and
// Recibo, to the receipt service of the documents' place; the reply read into CTeRetorno (its protocols only
// for cStat 104) and the fields, Msg := xMotivo.
class TCTeReciboWebService : public TReciboDFe<TCTeWebService> {
public:
    void Clear() override;

    TConhecimentos& Conhecimentos() const { return FConhecimentos; }
    TVersaoCTe VersaoDF() const { return FVersaoDF; }
    const TRetConsReciDFe& CTeRetorno() const { return *FRetornoRecibo; }

protected:
    // The list must outlive the service; it is not owned.
    TCTeReciboWebService(TROZuCTe& AOwner, TConhecimentos& AConhecimentos);
    ~TCTeReciboWebService() override;

    void PrepararServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void LerRetornoRecibo();

    TConhecimentos& FConhecimentos;
    TVersaoCTe FVersaoDF = ve300;
};

// Receipt polling of a received lot. Executar waits WebServices.AguardarConsultaRet, queries the receipt and,
// while the lot is still in process (cStat 105), queries again after IntervaloTentativas (at least 1000 ms) up
// to Tentativas more times; every wait goes through the component's Aguardar. The component shows
// stCTeRetRecepcao for the whole loop and idle after it, also after a failure. For a processed lot (104) the
// protocols are applied to the documents of their keys (the processed document built and stored for 100, 110,
// 150 and 301); true when a document of the list is confirmed. Otherwise false, with the reason in Msg, to
// which the unconfirmed documents are appended ("<nCT>-><cStat>-<reason>" lines). Clear first withdraws from
// the documents the protocols of the previous reply. Files "<receipt>-ped-rec.xml" and "-pro-rec.xml" when the
// receipt is the authority's 15 digits, date-time prefixed otherwise.
class TCTeRetRecepcao : public TRetRecepcaoDFe<TCTeReciboWebService> {
public:
    TCTeRetRecepcao(TROZuCTe& AOwner, TConhecimentos& AConhecimentos);

    std::string ClassName() const override { return "TCTeRetRecepcao"; }
    void Clear() override;
    bool Executar() override;

    // Of the first protocol of a processed lot.
    const std::string& ChaveCTe() const { return FChave; }

protected:
    void EncerrarServico() override {}

private:
    bool AplicarProtocolos();
};

// One receipt query, without waiting, repeating or touching the documents: true for cStat 104.
class TCTeRecibo : public TReciboUnicoDFe<TCTeReciboWebService> {
public:
    TCTeRecibo(TROZuCTe& AOwner, TConhecimentos& AConhecimentos);

    std::string ClassName() const override { return "TCTeRecibo"; }
    void Clear() override;
};

class TCTeConsulta;         // ROZuCTeWebServices_consulta.h
class TCTeEnvEvento;        // ROZuCTeWebServices_evento.h
class TDistribuicaoDFe;     // ROZuCTeWebServices_distribuicao.h
class TCTeEnvioWebService;  // ROZuCTeWebServices_envio.h

// The ten CT-e service objects of a component, made with it in the order below and owned by the set. The
// reception, polling, receipt and query services work on the component's document list, the event service on
// its event request; callers of a single service run its Executar and read its fields.
class TWebServices {
public:
    explicit TWebServices(TROZuCTe& AOwner);
    ~TWebServices();
    TWebServices(const TWebServices&) = delete;
    TWebServices& operator=(const TWebServices&) = delete;

    TROZuCTe& ROZuCTe() const { return FOwner; }
    TROZuCTe& Owner() const { return FOwner; }
    TCTeStatusServico& StatusServico() { return FStatusServico; }
    TCTeRecepcao& Enviar() { return FEnviar; }
    TCTeRetRecepcao& Retorno() { return FRetorno; }
    TCTeRecibo& Recibo() { return FRecibo; }
    TCTeConsulta& Consulta() { return *FConsulta; }
    TCTeInutilizacao& Inutilizacao() { return FInutilizacao; }
    TCTeConsultaCadastro& ConsultaCadastro() { return FConsultaCadastro; }
    TCTeEnvEvento& EnvEvento() { return *FEnvEvento; }
    TDistribuicaoDFe& DistribuicaoDFe() { return *FDistribuicaoDFe; }
    TCTeEnvioWebService& EnvioWebService() { return *FEnvioWebService; }

    // Sends the loaded documents (the reception's protocols of the previous send withdrawn first) and, for a lot,
    // polls its receipt. A lot not received, or a poll without a confirmed document, goes through the
    // component's error exit with the service's Msg: raised, or false when the log hook handled it (and then
    // nothing is polled).
    bool Envia(int64_t ALote, bool ASincrono);
    bool Envia(const std::string& ALote, bool ASincrono);
    // The same for one CT-e OS; Sincrono is left as it was.
    bool EnviaOS(int64_t ALote);
    bool EnviaOS(const std::string& ALote);
    // Voids NumeroInicial to NumeroFinal of Serie, Modelo and Ano for the CNPJ (its digits; punctuation allowed).
    // A CNPJ that is not valid raises EROZuCTeException "CNPJ: <digits>, inválido." before anything else; the
    // justification is refused as its setter says. A range not voided goes through the component's error exit
    // with the service's Msg: raised, or false when the log hook handled it (as a refused justification is).
    bool Inutiliza(const std::string& CNPJ, const std::string& AJustificativa, int Ano, int Modelo, int Serie,
                   int NumeroInicial, int NumeroFinal);

private:
    // Clears the reception and the polling, then receives the lot; false after a handled refusal.
    bool Receber(const std::string& ALote);

    TROZuCTe& FOwner;
    TCTeStatusServico FStatusServico;
    TCTeRecepcao FEnviar;
    TCTeRetRecepcao FRetorno;
    TCTeRecibo FRecibo;
    std::unique_ptr<TCTeConsulta> FConsulta;
    TCTeInutilizacao FInutilizacao;
    TCTeConsultaCadastro FConsultaCadastro;
    std::unique_ptr<TCTeEnvEvento> FEnvEvento;
    std::unique_ptr<TDistribuicaoDFe> FDistribuicaoDFe;
    std::unique_ptr<TCTeEnvioWebService> FEnvioWebService;
};

}  // namespace cte
