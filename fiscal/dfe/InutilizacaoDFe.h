#pragma once

// What the inutilizations of a range of numbers of the CT-e and the NF-e share: the request fields, the
// justification rule, the reading of the reply, the processed file that joins the signed request and the reply,
// and the text of the log.

#include <cstdint>
#include <string>

#include "fiscal/dfe/LeituraRetorno.h"
#include "fiscal/dfe/ROZuDFeConfiguracoes.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

// At least this many characters (not bytes) after trimming.
inline constexpr size_t TamanhoMinimoJustificativaInutilizacao = 15;

// The refusal of a justification, '' when its trimmed text is accepted. Documento names the document in the
// texts ("do Conhecimento Eletronico", "da Nota Fiscal Eletronica").
std::string FalhaJustificativaInutilizacao(const std::string& Justificativa, const std::string& Documento);

// The UTF-8 declaration, then Raiz (versao Versao, namespace Namespace) holding the signed request and the reply.
// Declarations inside would make the joined text malformed, so theirs are left out.
std::string ProcessadoInutilizacao(const std::string& Raiz, const std::string& Versao, const std::string& Namespace,
                                   const std::string& Pedido, const std::string& Retorno);

// The log of an inutilization reply: layout version, environment code, application version, status, reason,
// state abbreviation and reception time.
inline constexpr const char* ModeloLogInutilizacao =
    "Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\n"
    "Status Descrição: %s \r\nUF: %s \r\nRecebimento: %s \r\n";

// The inutilization service of a component's web-service base (TServico): the request fields, the reply's
// fields and the processed file; the component's service supplies the address, the service and action, the
// signed request and the reply element.
template <class TServico>
class TInutilizacaoDFe : public TServico {
public:
    using TServico::TServico;

    std::string CNPJ;  // digits
    int Modelo = 0;
    int Serie = 0;
    int Ano = 0;  // two digits
    int NumeroInicial = 0;
    int NumeroFinal = 0;

    const std::string& Justificativa() const { return FJustificativa; }
    // Each stack's justification rule (DefinirJustificativa naming its document).
    virtual bool SetJustificativa(const std::string& Valor) = 0;

    // The request fields (CNPJ: Digitos, already checked) and the justification set, then the call: true when the
    // range was voided. A refused justification whose refusal the log hook handled is false without a call; a
    // call that fails goes with Msg through the component's error exit (false when the log hook handled it).
    bool Inutilizar(const std::string& Digitos, const std::string& AJustificativa, int AAno, int AModelo, int ASerie,
                    int ANumeroInicial, int ANumeroFinal) {
        CNPJ = Digitos;
        Modelo = AModelo;
        Serie = ASerie;
        Ano = AAno;
        NumeroInicial = ANumeroInicial;
        NumeroFinal = ANumeroFinal;
        // A refusal the log hook handled must not send the justification of an earlier request.
        if (!SetJustificativa(AJustificativa)) return false;

        if (this->Executar()) return true;
        this->FPDFeOwner.GerarException(this->Msg);
        return false;
    }

    const std::string& ID() const { return FID; }  // of the last request built
    const std::string& Protocolo() const { return FProtocolo; }
    const std::string& versao() const { return Fversao; }
    TpcnTipoAmbiente TpAmb() const { return FTpAmb; }
    const std::string& verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    const std::string& xMotivo() const { return FxMotivo; }
    int cUF() const { return FcUF; }
    TDateTime dhRecbto() const { return FdhRecbto; }
    const std::string& NomeArquivo() const { return FNomeArquivo; }

protected:
    // Empties the reply's fields (environment and state: the configured ones) and the processed text; with
    // ComProtocoloEArquivo also Protocolo and NomeArquivo.
    void LimparInutilizacao(bool ComProtocoloEArquivo) {
        const TWebServicesConf& ws = this->FPConfiguracoes.WebServices();
        Fversao.clear();
        FTpAmb = ws.Ambiente;
        FverAplic.clear();
        FcStat = 0;
        FxMotivo.clear();
        FcUF = ws.UFCodigo();
        FdhRecbto = 0;
        FXMLProcessado.clear();
        if (!ComProtocoloEArquivo) return;
        FProtocolo.clear();
        FNomeArquivo.clear();
    }

    // Stores the trimmed text and returns true; a refused one (FalhaJustificativaInutilizacao, Documento naming
    // the document) goes through the component's error exit, the old value staying: false when the log hook
    // handled it.
    bool DefinirJustificativa(const std::string& Valor, const std::string& Documento) {
        const std::string falha = FalhaJustificativaInutilizacao(Valor, Documento);
        if (!falha.empty()) {
            this->GerarExcecao(falha);
            return false;
        }
        FJustificativa = Trim(Valor);
        return true;
    }

    // DadosMsg := the request TPedido (inutCTe, inutNFe) with the configured environment and state and the request
    // fields, the range in its members Inicial and Final, signed under Raiz (FalhaAssinatura when signing fails);
    // ID := the request's. The writer's alerts do not hold the request back: the authority's schema check answers
    // them.
    template <class TPedido>
    void MontarPedidoInutilizacao(int32_t TPedido::*Inicial, int32_t TPedido::*Final, const std::string& Raiz,
                                  const std::string& FalhaAssinatura) {
        const TWebServicesConf& ws = this->FPConfiguracoes.WebServices();
        TPedido pedido;
        this->ConfigurarOpcoesGerador(pedido.Gerador.Opcoes);
        pedido.tpAmb = ws.Ambiente;
        pedido.cUF = ws.UFCodigo();
        pedido.ano = Ano;
        pedido.CNPJ = CNPJ;
        pedido.modelo = Modelo;
        pedido.serie = Serie;
        pedido.*Inicial = NumeroInicial;
        pedido.*Final = NumeroFinal;
        pedido.xJust = FJustificativa;
        pedido.Versao = this->VersaoServico;
        pedido.GerarXML();
        this->AssinarDadosMsg(pedido.Gerador.ArquivoFormatoXML, Raiz, "infInut", FalhaAssinatura);
        FID = pedido.ID;
    }

    // The reply in RetWS read as TRetorno into the fields; Msg := xMotivo.
    template <class TRetorno>
    void LerCamposInutilizacao() {
        TRetorno retorno;
        retorno.Leitor.Arquivo = this->RetWS;
        retorno.LerXml();
        ExigirRetornoLido(retorno.ErroLeitura);
        Fversao = retorno.versao;
        FTpAmb = retorno.tpAmb;
        FverAplic = retorno.verAplic;
        FcStat = retorno.cStat;
        FxMotivo = retorno.xMotivo;
        FcUF = retorno.cUF;
        FdhRecbto = retorno.dhRecbto;
        FProtocolo = retorno.nProt;
        this->Msg = FxMotivo;
    }

    // The processed text under Raiz (ProcessadoInutilizacao) named Pasta + the request's digits + Sufixo and,
    // with Salvar, written there.
    void GerarProcessadoInutilizacao(const std::string& Raiz, const std::string& Namespace, const std::string& Pasta,
                                     const std::string& Sufixo, bool Salvar) {
        FXMLProcessado = ProcessadoInutilizacao(Raiz, this->VersaoServico, Namespace, this->DadosMsg, this->RetWS);
        FNomeArquivo = Pasta + MontarPrefixoArquivo() + Sufixo;
        if (Salvar) this->FPDFeOwner.Gravar(FNomeArquivo, FXMLProcessado);
    }

    std::string MontarPrefixoArquivo() override { return Trim(SomenteDigitos(FID)); }

    std::string MontarTextoLog() override {
        return TServico::FormatarTextoLog(
            ModeloLogInutilizacao, {Fversao, TipoAmbienteToStr(FTpAmb), FverAplic, std::to_string(FcStat), FxMotivo,
                                    CodigoUFParaSigla(FcUF), TServico::DataHoraLog(FdhRecbto)});
    }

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
    std::string FXMLProcessado;
    std::string FNomeArquivo;
};
