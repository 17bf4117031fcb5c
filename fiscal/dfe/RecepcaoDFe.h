#pragma once

// The sending of a component's loaded documents, as the CT-e, MDF-e and NF-e services send them. TRecepcaoDFe
// adds to a component's web-service base (TServico) the batch number, the synchronous switch, the reply's fields,
// the two replies it owns (the batch reply, TRetornoLote, and a single document's reply read as a status-query
// reply, TRetornoSincrono), their reading and the log of a batch reply; the component's service supplies the
// address, the request, which reply to read and how a received protocol is applied.

#include <memory>
#include <string>

#include "fiscal/dfe/LeituraRetorno.h"
#include "fiscal/dfe/ROZuDFeConfiguracoes.h"
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

// The log of a batch reply (retEnvi...): layout and application versions, environment, status, reason, state,
// receipt, reception time and mean processing time.
inline constexpr const char* ModeloLogLoteRecebido =
    "Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\n"
    "Status Descrição: %s \r\nUF: %s \r\nRecibo: %s \r\nRecebimento: %s \r\nTempo Médio: %s \r\n";

// A single document's protocol as a processed batch's protocol item: the reply's environment and application
// version, the protocol's fields under Chave and the protocol group as received (XMLprot).
template <class TRetorno, class TProtocolo>
TProtDFeCollectionItem ProtocoloRecebido(const TRetorno& Retorno, const TProtocolo& Protocolo, const std::string& Chave,
                                         const std::string& XMLprot) {
    TProtDFeCollectionItem recebido;
    recebido.tpAmb = Retorno.tpAmb;
    recebido.verAplic = Retorno.verAplic;
    recebido.chDFe = Chave;
    recebido.dhRecbto = Protocolo.dhRecbto;
    recebido.nProt = Protocolo.nProt;
    recebido.digVal = Protocolo.digVal;
    recebido.cStat = Protocolo.cStat;
    recebido.xMotivo = Protocolo.xMotivo;
    recebido.XMLprotDFe = XMLprot;
    return recebido;
}

// Texto with the first of Raizes it holds (in any letter case; null entries skipped) renamed Raiz at every
// occurrence: a single document's reply takes so the root of the reply its reader reads.
template <class TRaizes>
std::string ComRaizRenomeada(const std::string& Texto, const TRaizes& Raizes, const char* Raiz) {
    for (const char* raiz : Raizes)
        if (raiz && ContainsText(Texto, raiz)) return StringReplace(Texto, raiz, Raiz, true, true);
    return Texto;
}

template <class TServico, class TRetornoLote, class TRetornoSincrono>
class TRecepcaoDFe : public TServico {
public:
    using TServico::TServico;

    static constexpr int LoteRecebido = 103;

    std::string Lote() const { return Trim(FLote); }
    void SetLote(const std::string& Valor) { FLote = Valor; }
    bool Sincrono = false;

    std::string Recibo() const { return Trim(FRecibo); }
    const std::string& versao() const { return Fversao; }
    TpcnTipoAmbiente TpAmb() const { return FTpAmb; }
    const std::string& verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    int cUF() const { return FcUF; }
    const std::string& xMotivo() const { return FxMotivo; }
    TDateTime dhRecbto() const { return FdhRecbto; }
    int TMed() const { return FTMed; }  // seconds
    const std::string& Protocolo() const { return FProtocolo; }

protected:
    // Empties the reply's fields (environment and state: the configured ones), Recibo and Protocolo, and makes
    // both replies anew; Lote and Sincrono stay.
    void LimparRecepcao() {
        const TWebServicesConf& ws = this->FPConfiguracoes.WebServices();
        Fversao.clear();
        FTpAmb = ws.Ambiente;
        FverAplic.clear();
        FcStat = 0;
        FcUF = ws.UFCodigo();
        FxMotivo.clear();
        FdhRecbto = 0;
        FTMed = 0;
        FRecibo.clear();
        FProtocolo.clear();
        FRetornoLote = std::make_unique<TRetornoLote>();
        FRetornoSincrono = std::make_unique<TRetornoSincrono>();
    }

    // The batch reply in RetWS read into the fields, the receipt to poll included; Msg := xMotivo. True when
    // the batch was received (103).
    bool LerRetornoLote() {
        TRetornoLote& retorno = *FRetornoLote;
        retorno.Leitor.Arquivo = this->RetWS;
        retorno.LerXml();
        ExigirRetornoLido(retorno.ErroLeitura);
        Fversao = retorno.versao;
        FTpAmb = retorno.tpAmb;
        FverAplic = retorno.verAplic;
        FcStat = retorno.cStat;
        FxMotivo = retorno.xMotivo;
        FcUF = retorno.cUF;
        FdhRecbto = retorno.infRec.dhRecbto;
        FTMed = retorno.infRec.tMed;
        FRecibo = retorno.infRec.nRec;
        this->Msg = FxMotivo;
        return FcStat == LoteRecebido;
    }

    // Texto (a single document's reply under the status-query reply's root) read into the synchronous reply
    // and the fields: the status and reason are the protocol's (Protocolo of that reply) when it has them, the
    // reply's otherwise; Msg := xMotivo.
    template <class TProtocolo>
    TRetornoSincrono& LerRetornoSincrono(const std::string& Texto, const TProtocolo TRetornoSincrono::*Protocolo) {
        TRetornoSincrono& retorno = *FRetornoSincrono;
        retorno.Leitor.Arquivo = Texto;
        retorno.LerXml();
        ExigirRetornoLido(retorno.ErroLeitura);

        const TProtocolo& protocolo = retorno.*Protocolo;
        Fversao = retorno.versao;
        FTpAmb = retorno.tpAmb;
        FverAplic = retorno.verAplic;
        FcUF = retorno.cUF;
        FcStat = protocolo.cStat > 0 ? protocolo.cStat : retorno.cStat;
        FxMotivo = !protocolo.xMotivo.empty() ? protocolo.xMotivo : retorno.xMotivo;
        this->Msg = FxMotivo;
        return retorno;
    }

    // The log lines of the batch reply (ModeloLogLoteRecebido).
    std::string TextoLogDoLote() const {
        const TRetornoLote& retorno = *FRetornoLote;
        return TServico::FormatarTextoLog(
            ModeloLogLoteRecebido,
            {retorno.versao, TipoAmbienteToStr(retorno.tpAmb), retorno.verAplic, std::to_string(retorno.cStat),
             retorno.xMotivo, CodigoUFParaSigla(retorno.cUF), retorno.infRec.nRec,
             TServico::DataHoraLog(retorno.infRec.dhRecbto), std::to_string(retorno.infRec.tMed)});
    }

    // The log lines of the synchronous reply: its versions, environment and state, then the status, reason and
    // reception time the stack reports and the key under its tag name (NomeChave, "chCTe").
    std::string TextoLogDoDocumento(int Status, const std::string& Motivo, const std::string& Recebimento,
                                    const std::string& NomeChave, const std::string& Chave) const {
        const TRetornoSincrono& retorno = *FRetornoSincrono;
        return TServico::FormatarTextoLog(
            std::string("Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\n"
                        "Status Descrição: %s \r\nUF: %s \r\ndhRecbto: %s \r\n") +
                NomeChave + ": %s \r\n",
            {retorno.versao, TipoAmbienteToStr(retorno.tpAmb), retorno.verAplic, std::to_string(Status), Motivo,
             CodigoUFParaSigla(retorno.cUF), Recebimento, Chave});
    }

    std::string FLote;
    std::string FRecibo;
    std::string Fversao;
    TpcnTipoAmbiente FTpAmb = taProducao;
    std::string FverAplic;
    int FcStat = 0;
    int FcUF = 0;
    std::string FxMotivo;
    TDateTime FdhRecbto = 0;
    int FTMed = 0;
    std::string FProtocolo;
    std::unique_ptr<TRetornoLote> FRetornoLote;
    std::unique_ptr<TRetornoSincrono> FRetornoSincrono;
};
