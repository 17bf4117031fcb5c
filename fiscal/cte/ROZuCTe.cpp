/*
 * Coordinates CT-e work: the loaded documents in FConhecimentos and the queued events in
 * FEventoCTe are checked and completed here, then handed to the service objects of FWebServices.
 * Sending signs and validates the list before transmission and may print it afterwards. Cancelling
 * queries each document, builds one event from the reply and sends it through the same
 * EnviarEvento as events queued by the caller. The query object is shared state: ConsultarChave
 * leaves its key and protocol there for the next step. Printing and event mail go through the
 * linked FDACTE.
 */
#include "fiscal/cte/ROZuCTe.h"

#include <sstream>

#include "fiscal/cte/ROZuCTeDACTEClass.h"
#include "fiscal/cte/ROZuCTeWebServices_consulta.h"
#include "fiscal/cte/ROZuCTeWebServices_distribuicao.h"
#include "fiscal/cte/ROZuCTeWebServices_evento.h"
#include "fiscal/dfe/EventoDoDocumento.h"
#include "fiscal/dfe/EventoEnviado.h"
#include "fiscal/dfe/ROZuDFeLigacao.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

constexpr int MaximoCTeLote = 50;
constexpr int MaximoCTeSincrono = 1;
constexpr int MaximoEventos = 20;

}  // namespace

TROZuCTe::TROZuCTe() : FConhecimentos(*this), FWebServices(*this) {}

TROZuCTe::~TROZuCTe() = default;

// Configuracoes() in the header downcasts without a check, so the object made here must be a
// TConfiguracoesCTe or derive from it.
std::unique_ptr<TConfiguracoes> TROZuCTe::InstanciarConfiguracoes() {
    return std::make_unique<TConfiguracoesCTe>(this);
}

// --- Printing component and status ---

void TROZuCTe::SetDACTE(TROZuCTeDACTEClass* AValue) {
    TrocarLigacao(
        *this, FDACTE, AValue, [](TROZuCTeDACTEClass& D) { return D.ROZuCTE(); },
        [](TROZuCTeDACTEClass& D, TROZuCTe* C) { D.SetROZuCTE(C); });
}

void TROZuCTe::Notification(TROZuComponent* AComponent, TOperation Operation) {
    TROZuDFe::Notification(AComponent, Operation);
    // Without this, a destroyed printing component would still pass the null tests on FDACTE and
    // be used.
    SoltarSeRemovido(FDACTE, AComponent, Operation);
}

void TROZuCTe::SetStatus(TStatusROZuCTe stNewStatus) { MudarStatus(FStatus, stNewStatus); }

TROZuCTeDACTEClass& TROZuCTe::DACTEAssociado() {
    if (!FDACTE) throw EROZuCTeException("Componente DACTE não associado.");
    return *FDACTE;
}

void TROZuCTe::ImprimirEvento() { DACTEAssociado().ImprimirEVENTO(nullptr); }
void TROZuCTe::ImprimirEventoPDF() { DACTEAssociado().ImprimirEVENTOPDF(nullptr); }
void TROZuCTe::ImprimirInutilizacao() { DACTEAssociado().ImprimirINUTILIZACAO(nullptr); }
void TROZuCTe::ImprimirInutilizacaoPDF() { DACTEAssociado().ImprimirINUTILIZACAOPDF(nullptr); }

// --- Operations ---

bool TROZuCTe::Enviar(int64_t ALote, bool Imprimir, bool ASincrono) {
    return Enviar(std::to_string(ALote), Imprimir, ASincrono);
}

bool TROZuCTe::Enviar(const std::string& ALote, bool Imprimir, bool ASincrono) {
    // Both replies are emptied before the checks, so a refused send does not leave the result of
    // an earlier lot behind.
    FWebServices.Enviar().Clear();
    FWebServices.Retorno().Clear();

    const int quantidade = FConhecimentos.Count();
    if (quantidade == 0) {
        // GerarException returns when the log hook handled the text, so the return below is needed
        // to stop an empty lot.
        GerarException("ERRO: Nenhum CT-e adicionado ao Lote");
        return false;
    }
    // Two documents pass with ASincrono false (2 <= 50) but are refused with it true (2 > 1); 51
    // are refused either way.
    const int maximo = ASincrono ? MaximoCTeSincrono : MaximoCTeLote;
    if (quantidade > maximo) {
        GerarException("ERRO: Conjunto de CT-e transmitidos (máximo de " + std::to_string(maximo) +
                       " CT-e) excedido. Quantidade atual: " + std::to_string(quantidade));
        return false;
    }

    // Signing comes first because the CT-e schema requires the signature element; validating an
    // unsigned document would fail.
    FConhecimentos.Assinar();
    FConhecimentos.Validar();

    const bool resultado = Configuracoes().Geral().ModeloDF() == moCTeOS ? FWebServices.EnviaOS(ALote)
                                                                         : FWebServices.Envia(ALote, ASincrono);
    // Printing does not look at resultado: when part of a lot is rejected, the confirmed documents
    // still come out.
    if (FDACTE && Imprimir)
        for (Conhecimento& documento : FConhecimentos)
            if (documento.Confirmado()) documento.Imprimir();
    return resultado;
}

bool TROZuCTe::Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie,
                          int ANumInicial, int ANumFinal) {
    return FWebServices.Inutiliza(ACNPJ, AJustificativa, AAno, Configuracoes().Geral().ModeloDFCodigo(), ASerie,
                                  ANumInicial, ANumFinal);
}

bool TROZuCTe::Consultar(const std::string& AChave, bool AExtrairEventos) {
    TCTeConsulta& consulta = FWebServices.Consulta();
    return ConsultarDocumentos(
        *this, FConhecimentos, consulta, AChave, AExtrairEventos, "ERRO: Nenhum CT-e ou Chave Informada!",
        [&consulta](const std::string& Chave) { consulta.SetCTeChave(Chave); },
        [this](const std::string& Chave) { return ConsultarChave(Chave); });
}

bool TROZuCTe::ConsultarChave(const std::string& AChave) {
    TCTeConsulta& consulta = FWebServices.Consulta();
    consulta.SetCTeChave(AChave);
    return consulta.Executar();
}

bool TROZuCTe::Cancelamento(const std::string& AJustificativa, int64_t ALote) {
    TCTeConsulta& consulta = FWebServices.Consulta();
    return CancelarDocumentos<EROZuException>(
        *this, FConhecimentos, "ERRO: Nenhum CT-e Informado!", consulta,
        [this](const std::string& Chave) { return ConsultarChave(Chave); },
        [&](const Conhecimento& Documento) {
            // The query has just run for this document, so its key and protocol are still in
            // consulta. Clearing the queue drops whatever the caller had queued and makes each
            // cancellation travel alone.
            const std::string chave = consulta.CTeChave();
            FEventoCTe.Evento.Clear();
            TInfEvento& evento = FEventoCTe.Evento.New().InfEvento;
            evento.CNPJ = Documento.CTe.emit.CNPJ;
            // The first two digits of a CT-e key are the state code: a key starting with "35"
            // gives cOrgao 35. An empty key would make std::stoi throw.
            evento.SetcOrgao(std::stoi(chave.substr(0, 2)));
            evento.dhEvento = DataHoraFusoConfigurado(*this);
            evento.tpEvento = teCancelamento;
            evento.chCTe = chave;
            evento.detEvento.nProt = consulta.Protocolo();
            evento.detEvento.xJust = AJustificativa;
        },
        [&] { return EnviarEvento(ALote); }, [this] { return FWebServices.EnvEvento().EventoRetorno().xMotivo; },
        [] {});
}

bool TROZuCTe::EnviarEvento(int64_t idLote) {
    return EnviarEventosDoLote(*this, FEventoCTe.Evento, MaximoEventos, FWebServices.EnvEvento(), idLote,
                               [this](TInfEvento& Evento) { return CompletarEvento(Evento); });
}

bool TROZuCTe::CompletarEvento(TInfEvento& Evento) {
    return CompletarEventoPeloDocumento(
        *this, Configuracoes().WebServices().Ambiente, Evento, Evento.chCTe, Evento.CNPJ, FConhecimentos, "CTe",
        [](const Conhecimento& D) {
            // Sources for a missing CNPJ and protocol. An event built by Cancelamento has already
            // had both assigned, from the document and the query.
            return std::pair{D.CTe.emit.CNPJ, D.CTe.procCTe.nProt};
        },
        FWebServices.Consulta(), [this](const std::string& Chave) { return ConsultarChave(Chave); });
}

bool TROZuCTe::DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU) {
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, "", "");
}

bool TROZuCTe::DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& ANSU) {
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, "", ANSU, "");
}

bool TROZuCTe::DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                               const std::string& ANSU, const std::string& AchCTe) {
    TDistribuicaoDFe& distribuicao = FWebServices.DistribuicaoDFe();
    // All five fields are written, blanks included, because the object is reused: after a call by
    // NSU, a call by last NSU must blank the old NSU or it would stay in the request.
    distribuicao.cUFAutor = AcUFAutor;
    distribuicao.CNPJCPF = ACNPJCPF;
    distribuicao.ultNSU = AultNSU;
    distribuicao.NSU = ANSU;
    distribuicao.chCTe = AchCTe;
    const bool resultado = distribuicao.Executar();
    if (!resultado) GerarException(distribuicao.Msg);
    return resultado;
}

bool TROZuCTe::DistribuicaoDFePorChaveCTe(int /*AcUFAutor*/, const std::string& /*ACNPJCPF*/,
                                          const std::string& /*AchCTe*/) {
    GerarException("Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
    return false;
}

// --- Mail ---

void TROZuCTe::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStringList* sMensagem,
                           const TStringList* sCC, const TStringList* Anexos, std::istream* StreamCTe,
                           const std::string& NomeArq, const TStringList* sReplyTo) {
    EnviarEmailSobStatus(FStatus, stCTeEmail, stCTeIdle, sPara, sAssunto, sMensagem, sCC, Anexos, StreamCTe, NomeArq,
                         sReplyTo);
}

bool TROZuCTe::GravarStream(std::stringstream& AStream) {
    // A generated text is reused, so events changed after GerarXML ran do not show in the stream
    // until it is generated again.
    if (FEventoCTe.Gerador.ArquivoFormatoXML.empty()) FEventoCTe.GerarXML();
    AStream.str(FEventoCTe.Gerador.ArquivoFormatoXML);
    // str() leaves the stream's state flags alone; a stream already read to its end would refuse
    // further reads without clear().
    AStream.clear();
    return true;
}

void TROZuCTe::EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto, const TStringList* sMensagem,
                                 const TStringList* sCC, const TStringList* Anexos, const TStringList* sReplyTo) {
    if (FEventoCTe.Evento.Empty()) {
        GerarException("ERRO: Nenhum Evento adicionado ao Lote");
        return;
    }
    std::stringstream xml;
    const TInfEventoCollectionItem& evento = FEventoCTe.Evento[0];
    const std::string nomeXml = AnexoXMLDoEvento(
        evento.RetInfEvento, evento.InfEvento.Id, "-procEventoCTe.xml",
        [this](std::stringstream& S) { GravarStream(S); }, xml);
    // The PDF has to be made before its path is asked for. This call also raises without a
    // printing component, which is what allows FDACTE to be dereferenced on the next line.
    ImprimirEventoPDF();
    const TStringList anexos = AnexosDoEvento(Anexos, FDACTE->GetArquivoPDF());
    EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, nomeXml, sReplyTo);
}

}  // namespace cte
