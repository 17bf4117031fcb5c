#include "fiscal/cte/ROZuCTe.h"

#include <filesystem>
#include <sstream>

#include "fiscal/cte/ROZuCTeDACTEClass.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

constexpr int MaximoCTeLote = 50;
constexpr int MaximoCTeSincrono = 1;
constexpr int MaximoEventos = 20;

// The authority registered the event (with or without divergence) and the event service left its processed form.
bool EventoRegistrado(const TRetInfEvento& Retorno) {
    return (Retorno.cStat == 134 || Retorno.cStat == 135 || Retorno.cStat == 136) && !Retorno.XML.empty();
}

// The processed event as the event service saved it; its text in memory when no file was saved.
std::string EventoProcessado(const TRetInfEvento& Retorno) {
    if (!Retorno.NomeArquivo.empty() && std::filesystem::is_regular_file(Retorno.NomeArquivo))
        return LerArquivoBytes(Retorno.NomeArquivo);
    return Retorno.XML;
}

}  // namespace

TROZuCTe::TROZuCTe() : FConhecimentos(*this), FWebServices(*this) {}

TROZuCTe::~TROZuCTe() = default;

std::unique_ptr<TConfiguracoes> TROZuCTe::InstanciarConfiguracoes() {
    return std::make_unique<TConfiguracoesCTe>(this);
}

// --- Printing component and status ---

void TROZuCTe::SetDACTE(TROZuCTeDACTEClass* AValue) {
    if (AValue == FDACTE) return;
    TROZuCTeDACTEClass* antigo = FDACTE;
    if (antigo) antigo->RemoveFreeNotification(this);
    FDACTE = AValue;
    if (antigo && antigo->ROZuCTE() == this) antigo->SetROZuCTE(nullptr);
    if (AValue) {
        AValue->FreeNotification(this);
        AValue->SetROZuCTE(this);
    }
}

void TROZuCTe::Notification(TROZuComponent* AComponent, TOperation Operation) {
    TROZuDFe::Notification(AComponent, Operation);
    // The printing component is being destroyed: only its address is compared.
    if (Operation == opRemove && FDACTE && AComponent == static_cast<TROZuComponent*>(FDACTE)) FDACTE = nullptr;
}

void TROZuCTe::SetStatus(TStatusROZuCTe stNewStatus) {
    if (stNewStatus == FStatus) return;
    FStatus = stNewStatus;
    if (OnStatusChange) OnStatusChange(*this);
}

TROZuCTeDACTEClass& TROZuCTe::DACTEAssociado() {
    if (!FDACTE) throw EROZuCTeException("Componente DACTE não associado.");
    return *FDACTE;
}

void TROZuCTe::ImprimirEvento() { DACTEAssociado().ImprimirEVENTO(nullptr); }
void TROZuCTe::ImprimirEventoPDF() { DACTEAssociado().ImprimirEVENTOPDF(nullptr); }
void TROZuCTe::ImprimirInutilizacao() { DACTEAssociado().ImprimirINUTILIZACAO(nullptr); }
void TROZuCTe::ImprimirInutilizacaoPDF() { DACTEAssociado().ImprimirINUTILIZACAOPDF(nullptr); }

// --- Operations: their limits ---

void TROZuCTe::ServicoIndisponivel(const std::string& Operacao) {
    throw EROZuCTeException("Serviço do CT-e indisponível nesta versão: " + Operacao);
}

bool TROZuCTe::Enviar(int64_t ALote, bool Imprimir, bool ASincrono) {
    return Enviar(std::to_string(ALote), Imprimir, ASincrono);
}

bool TROZuCTe::Enviar(const std::string& ALote, bool Imprimir, bool ASincrono) {
    FWebServices.Enviar().Clear();
    FWebServices.Retorno().Clear();

    const int quantidade = FConhecimentos.Count();
    if (quantidade == 0) {
        GerarException("ERRO: Nenhum CT-e adicionado ao Lote");
        return false;
    }
    const int maximo = ASincrono ? MaximoCTeSincrono : MaximoCTeLote;
    if (quantidade > maximo) {
        GerarException("ERRO: Conjunto de CT-e transmitidos (máximo de " + std::to_string(maximo) +
                       " CT-e) excedido. Quantidade atual: " + std::to_string(quantidade));
        return false;
    }

    FConhecimentos.Assinar();
    FConhecimentos.Validar();

    const bool resultado = Configuracoes().Geral().ModeloDF() == moCTeOS ? FWebServices.EnviaOS(ALote)
                                                                         : FWebServices.Envia(ALote, ASincrono);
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

bool TROZuCTe::Consultar(const std::string& AChave, bool /*AExtrairEventos*/) {
    if (FConhecimentos.Empty() && AChave.empty()) {
        GerarException("ERRO: Nenhum CT-e ou Chave Informada!");
        return false;
    }
    ServicoIndisponivel("Consultar");
}

bool TROZuCTe::Cancelamento(const std::string& /*AJustificativa*/, int64_t /*ALote*/) {
    if (FConhecimentos.Empty()) {
        GerarException("ERRO: Nenhum CT-e Informado!");
        return false;
    }
    ServicoIndisponivel("Cancelamento");
}

bool TROZuCTe::EnviarEvento(int64_t /*idLote*/) {
    const int quantidade = FEventoCTe.Evento.Count();
    if (quantidade == 0) {
        GerarException("ERRO: Nenhum Evento adicionado ao Lote");
        return false;
    }
    if (quantidade > MaximoEventos) {
        GerarException("ERRO: Conjunto de Eventos transmitidos (máximo de " + std::to_string(MaximoEventos) +
                       ") excedido. Quantidade atual: " + std::to_string(quantidade));
        return false;
    }
    ServicoIndisponivel("EnviarEvento");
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
    SetStatus(stCTeEmail);
    try {
        TROZuDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamCTe, NomeArq, sReplyTo);
    } catch (...) {
        SetStatus(stCTeIdle);
        throw;
    }
    SetStatus(stCTeIdle);
}

bool TROZuCTe::GravarStream(std::stringstream& AStream) {
    if (FEventoCTe.Gerador.ArquivoFormatoXML.empty()) FEventoCTe.GerarXML();
    AStream.str(FEventoCTe.Gerador.ArquivoFormatoXML);
    AStream.clear();
    return true;
}

void TROZuCTe::EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto, const TStringList* sMensagem,
                                 const TStringList* sCC, const TStringList* Anexos, const TStringList* sReplyTo) {
    if (FEventoCTe.Evento.Empty()) {
        GerarException("ERRO: Nenhum Evento adicionado ao Lote");
        return;
    }
    TStringList anexos;
    if (Anexos)
        for (const std::string& anexo : *Anexos) anexos.Add(anexo);

    // A registered event goes as the authority's processed event; before that only the request exists.
    std::stringstream xml;
    std::string sufixo;
    const TRetInfEvento& retorno = FEventoCTe.Evento[0].RetInfEvento;
    if (EventoRegistrado(retorno)) {
        xml.str(EventoProcessado(retorno));
        sufixo = "-procEventoCTe.xml";
    } else {
        GravarStream(xml);
        sufixo = "-ped-eve.xml";
    }
    const std::string nomeXml = SomenteDigitos(FEventoCTe.Evento[0].InfEvento.Id) + sufixo;

    ImprimirEventoPDF();
    // One PDF per event: the printing component names them one a line.
    TStringList pdfs;
    pdfs.SetText(FDACTE->GetArquivoPDF());
    for (const std::string& pdf : pdfs)
        if (!Trim(pdf).empty()) anexos.Add(Trim(pdf));

    EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, nomeXml, sReplyTo);
}

}  // namespace cte
