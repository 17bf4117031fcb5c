#pragma once

// The protocol query of one document by its access key, as the CT-e, MDF-e and NF-e services read its reply.
// TConsultaProtocoloDFe adds to a component's web-service base (TServico) the checked access key, the reply's
// fields, the reading of its status, the protocol and time that the reply gives the document (a final event's,
// else the authorization's) and the text of the log; the component's service supplies the request, the
// document-specific parts of the reply and what is done with the loaded documents.

#include <string>

#include "fiscal/dfe/ROZuDFeConfiguracoes.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

template <class TServico>
class TConsultaProtocoloDFe : public TServico {
public:
    using TServico::TServico;

    bool ExtrairEventos = false;

    // The final event's protocol and time when the reply lists one, else the authorization's.
    const std::string& Protocolo() const { return FProtocolo; }
    TDateTime DhRecbto() const { return FDhRecbto; }
    const std::string& XMotivo() const { return FXMotivo; }
    const std::string& versao() const { return Fversao; }
    TpcnTipoAmbiente TpAmb() const { return FTpAmb; }
    const std::string& verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    int cUF() const { return FcUF; }
    // True once the last run read its reply and applied it: a false Executar then was an answer of the
    // authority, not a failure that the log hook handled.
    bool Respondida() const { return FRespondida; }

protected:
    // The key := the digits of Valor. A value other than the current one is checked as an access key first:
    // TExcecao 'Chave "<value>" inválida.' keeps the previous key.
    template <class TExcecao>
    void DefinirChave(const std::string& Valor) {
        if (Valor == FChave) return;
        const std::string digitos = SomenteDigitos(Valor);
        if (!ChaveAcessoCorreta(digitos)) throw TExcecao("Chave \"" + Valor + "\" inválida.");
        FChave = digitos;
    }

    // Empties the reply's fields (environment and state: the configured ones) and Respondida.
    void LimparConsulta() {
        const TWebServicesConf& ws = this->FPConfiguracoes.WebServices();
        FProtocolo.clear();
        FDhRecbto = 0;
        FXMotivo.clear();
        Fversao.clear();
        FTpAmb = ws.Ambiente;
        FverAplic.clear();
        FcStat = 0;
        FcUF = ws.UFCodigo();
        FRespondida = false;
    }

    // The reply's version, environment, application, status, reason and state; Msg := xMotivo.
    template <class TRetorno>
    void LerStatusConsulta(const TRetorno& Retorno) {
        Fversao = Retorno.versao;
        FTpAmb = Retorno.tpAmb;
        FverAplic = Retorno.verAplic;
        FcStat = Retorno.cStat;
        FXMotivo = Retorno.xMotivo;
        FcUF = Retorno.cUF;
        this->Msg = FXMotivo;
    }

    // Protocolo, DhRecbto and Msg from the last registration among Eventos whose tpEvento Final accepts (a
    // cancellation, say), Registros(event) giving an event's registrations; else, unless Encerrado (the caller
    // found the end elsewhere), from Autorizacao when it has a number. True when a final registration was found.
    template <class TEventos, class TRegistros, class TFinal, class TProtocolo>
    bool LerSituacaoConsulta(const TEventos& Eventos, TRegistros Registros, TFinal Final, const TProtocolo& Autorizacao,
                             bool Encerrado) {
        bool final = false;
        for (const auto& evento : Eventos)
            for (const auto& registro : Registros(evento)) {
                const auto& info = registro.RetInfEvento;
                if (!Final(info.tpEvento)) continue;
                final = true;
                FProtocolo = info.nProt;
                FDhRecbto = info.dhRegEvento;
                this->Msg = info.xMotivo;
            }
        if (!final && !Encerrado && !Autorizacao.nProt.empty()) {
            FProtocolo = Autorizacao.nProt;
            FDhRecbto = Autorizacao.dhRecbto;
            this->Msg = Autorizacao.xMotivo;
        }
        return final;
    }

    // The log of the reply for the key, with the reception time as Recebimento writes it and the protocol's
    // digest DigVal.
    std::string TextoLogConsulta(const std::string& Recebimento, const std::string& DigVal) const {
        return TServico::FormatarTextoLog(
            "Versão Layout: %s \r\nIdentificador: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\n"
            "Status Código: %s \r\nStatus Descrição: %s \r\nUF: %s \r\nChave Acesso: %s \r\nRecebimento: %s \r\n"
            "Protocolo: %s \r\nDigest Value: %s \r\n",
            {Fversao, FChave, TipoAmbienteToStr(FTpAmb), FverAplic, std::to_string(FcStat), FXMotivo,
             CodigoUFParaSigla(FcUF), FChave, Recebimento, FProtocolo, DigVal});
    }

    std::string FChave;
    std::string FProtocolo;
    TDateTime FDhRecbto = 0;
    std::string FXMotivo;
    std::string Fversao;
    TpcnTipoAmbiente FTpAmb = taProducao;
    std::string FverAplic;
    int FcStat = 0;
    int FcUF = 0;
    bool FRespondida = false;
};
