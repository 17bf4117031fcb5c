#pragma once

// The receipt query of a batch sent for asynchronous processing, as the CT-e, MDF-e and NF-e services send it.
// TReciboDFe adds to a component's web-service base (TServico) the receipt, the reply's fields, the request
// consReci<Sigla>, the reading of the reply, the polling with the component's status and the application of a
// processed batch's protocols; the component's service supplies the address, the service and action and the
// reply element.

#include <memory>
#include <string>

#include "fiscal/dfe/ConsultaRecibo.h"
#include "fiscal/dfe/LeituraRetorno.h"
#include "fiscal/dfe/ROZuDFeConfiguracoes.h"
#include "fiscal/dfe/pcnConsReciDFe.h"
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/rtl/TextUtil.h"

// How a stack reports the documents a processed batch left unconfirmed: Cabecalho ("Nota(s) não confirmadas:"
// with CR LF) and one "<number>-><cStat>-<reason>" CR LF line each, after the first protocol's reason in Msg or,
// with SubstituiMsg, in its place.
struct TAvisoNaoConfirmados {
    const char* Cabecalho;
    bool SubstituiMsg;
};

template <class TServico>
class TReciboDFe : public TServico {
public:
    using TServico::TServico;

    static constexpr int LoteProcessado = 104;
    static constexpr int LoteEmProcessamento = 105;

    std::string Recibo() const { return Trim(FRecibo); }
    void SetRecibo(const std::string& Valor) { FRecibo = Valor; }

    const std::string& versao() const { return Fversao; }
    TpcnTipoAmbiente TpAmb() const { return FTpAmb; }
    const std::string& verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    int cUF() const { return FcUF; }
    const std::string& xMotivo() const { return FxMotivo; }
    int cMsg() const { return FcMsg; }
    const std::string& xMsg() const { return FxMsg; }

protected:
    // Empties the reply's fields (environment and state: the configured ones) and makes the reply anew for the
    // document kind Sigla ("CTe"); the receipt stays.
    void LimparRecibo(const std::string& Sigla) {
        const TWebServicesConf& ws = this->FPConfiguracoes.WebServices();
        Fversao.clear();
        FTpAmb = ws.Ambiente;
        FverAplic.clear();
        FcStat = 0;
        FcUF = ws.UFCodigo();
        FxMotivo.clear();
        FcMsg = 0;
        FxMsg.clear();
        FRetornoRecibo = std::make_unique<TRetConsReciDFe>(Sigla);
    }

    // DadosMsg := consReci<Sigla> in Namespace with the configured environment and Recibo.
    void MontarPedidoRecibo(const std::string& Namespace, const std::string& Sigla) {
        TConsReciDFe pedido(this->VersaoServico, "xmlns=\"" + Namespace + "\"", Sigla);
        this->ConfigurarOpcoesGerador(pedido.Gerador.Opcoes);
        pedido.tpAmb = this->FPConfiguracoes.WebServices().Ambiente;
        pedido.nRec = Recibo();
        pedido.GerarXML();
        this->DadosMsg = pedido.Gerador.ArquivoFormatoXML;
    }

    // The reply in RetWS read into the reply and the fields; Msg := xMotivo.
    void LerCamposRecibo() {
        TRetConsReciDFe& retorno = *FRetornoRecibo;
        retorno.Leitor.Arquivo = this->RetWS;
        retorno.LerXML();
        ExigirRetornoLido(retorno.ErroLeitura);
        Fversao = retorno.versao;
        FTpAmb = retorno.tpAmb;
        FverAplic = retorno.verAplic;
        FcStat = retorno.cStat;
        FxMotivo = retorno.xMotivo;
        FcUF = retorno.cUF;
        FcMsg = retorno.cMsg;
        FxMsg = retorno.xMsg;
        this->Msg = FxMotivo;
    }

    // The receipt polled while the batch is in process (ConsultarEnquantoEmProcessamento), the component
    // showing Status for the whole loop and Ocioso after it, also after a failure. True for a processed batch.
    template <class TComponente, class TStatus>
    bool ConsultarAteProcessar(TComponente& Componente, TStatus Status, TStatus Ocioso) {
        Componente.SetStatus(Status);
        try {
            ConsultarEnquantoEmProcessamento(this->FPDFeOwner, this->FPConfiguracoes.WebServices(),
                                             [this] { return TServico::Executar(); });
        } catch (...) {
            Componente.SetStatus(Ocioso);
            throw;
        }
        Componente.SetStatus(Ocioso);
        return FcStat == LoteProcessado;
    }

    // A processed batch's protocols: Msg and xMotivo := the first one's reason, Aplicar(protocol) for each, the
    // documents of Documentos not confirmed (Confirmado(document), numbered by Numero(document)) reported as
    // Aviso says, and then cStat, Chave and Protocolo := the first protocol's. True when a document of the list
    // is confirmed.
    template <class TLista, class TAplicar, class TConfirmado, class TNumero>
    bool AplicarProtocolosDoLote(const TLista& Documentos, TAplicar Aplicar, TConfirmado Confirmado, TNumero Numero,
                                 const TAvisoNaoConfirmados& Aviso, std::string& Chave, std::string& Protocolo) {
        const TProtDFeCollection& protocolos = FRetornoRecibo->ProtDFe;
        if (!protocolos.Empty()) {
            this->Msg = protocolos[0].xMotivo;
            FxMotivo = this->Msg;
        }
        for (const TProtDFeCollectionItem& protocolo : protocolos) Aplicar(protocolo);

        bool algumConfirmado = false;
        std::string naoConfirmados;
        for (const auto& documento : Documentos) {
            if (Confirmado(documento)) {
                algumConfirmado = true;
                continue;
            }
            naoConfirmados += std::to_string(Numero(documento)) + "->" + std::to_string(documento.cStat()) + "-" +
                              documento.Msg() + "\r\n";
        }
        if (!naoConfirmados.empty())
            this->Msg = (Aviso.SubstituiMsg ? "" : this->Msg) + Aviso.Cabecalho + naoConfirmados;

        if (!protocolos.Empty()) {
            Chave = protocolos[0].chDFe;
            Protocolo = protocolos[0].nProt;
            FcStat = protocolos[0].cStat;
        }
        return algumConfirmado;
    }

    // The log lines of the reply (TextoLogRecibo).
    std::string TextoLogDoRecibo(bool ComMensagem) const { return TextoLogRecibo(*FRetornoRecibo, ComMensagem); }
    // The receipt when it is the authority's (ReciboDaAutoridade), else the base's date-time prefix.
    std::string PrefixoDoRecibo() {
        const std::string recibo = Recibo();
        return ReciboDaAutoridade(recibo) ? recibo : TServico::MontarPrefixoArquivo();
    }

    std::string FRecibo;
    std::string Fversao;
    TpcnTipoAmbiente FTpAmb = taProducao;
    std::string FverAplic;
    int FcStat = 0;
    int FcUF = 0;
    std::string FxMotivo;
    int FcMsg = 0;
    std::string FxMsg;
    std::unique_ptr<TRetConsReciDFe> FRetornoRecibo;
};

// The polling of a received batch over a stack's receipt query (TConsulta: a TReciboDFe with LerRetornoRecibo):
// each query reads the reply and asks for another while the batch is in process (105); the number and key of a
// processed batch's first protocol; the log with the reply's messages; files under the authority's receipt.
template <class TConsulta>
class TRetRecepcaoDFe : public TConsulta {
public:
    using TConsulta::TConsulta;

    // Of the first protocol of a processed batch.
    const std::string& Protocolo() const { return FProtocolo; }

protected:
    bool TratarResposta() override {
        this->LerRetornoRecibo();
        return this->FcStat == TConsulta::LoteEmProcessamento;
    }
    std::string MontarTextoLog() override { return this->TextoLogDoRecibo(true); }
    std::string MontarPrefixoArquivo() override { return this->PrefixoDoRecibo(); }

    std::string FProtocolo;
    std::string FChave;
};

// One query over a stack's receipt query, without waiting, repeating or touching the documents: true for a
// processed batch (104).
template <class TConsulta>
class TReciboUnicoDFe : public TConsulta {
public:
    using TConsulta::TConsulta;

protected:
    bool TratarResposta() override {
        this->LerRetornoRecibo();
        return this->FcStat == TConsulta::LoteProcessado;
    }
    std::string MontarTextoLog() override { return this->TextoLogDoRecibo(false); }
};
