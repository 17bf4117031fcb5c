// "CANCELAR CTE": the cancellation event of an authorized CT-e, and what a registered (or earlier) cancellation
// changes: the record, the document's files, the action log and the record's open finance entries.

#include <filesystem>
#include <system_error>

#include "app/base/FinanceiroCTe.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/Prompter.h"
#include "app/base/RotinasGerais.h"
#include "app/base/SessaoFiscal.h"
#include "app/cte/nota.h"
#include "app/cte/notaEventosCTe.h"
#include "app/cte/registro/EventosCTe.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeDACTEClass.h"
#include "fiscal/cte/ROZuCTeWebServices_evento.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* BotaoCancelamento = "CANCELAR CTE";
constexpr const char* TituloPerguntas = "WebServices Eventos: Cancelamento";
constexpr const char* Filtro =
    "Arquivos CTe (*-CTe.XML)|*-CTe.XML|Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*";

struct TPedidoCancelamento {
    eventos_cte::TRegistroEvento Registro;
    std::string PastaCTe;  // the company's CT-e folder, with "/"
};

// The file of that name in the folder, its letters in any case (documents are saved as "-cte.xml", older ones
// as "-cte.XML"); the name as given when there is none.
std::string ArquivoNaPasta(const std::string& Pasta, const std::string& Nome) {
    std::error_code erro;
    for (const fs::directory_entry& e : fs::directory_iterator(Pasta, erro))
        if (SameText(e.path().filename().string(), Nome)) return e.path().string();
    return Pasta + Nome;
}

// A rename that fails leaves the file where it was; the cancellation stands all the same.
void Renomear(const std::string& De, const std::string& Para) {
    if (De.empty()) return;
    std::error_code erro;
    fs::rename(De, Para, erro);
}

// The event's PDF (when it was written) and the document become the cancelled CT-e's files in the CT-e folder.
void RenomearArquivos(const TPedidoCancelamento& Pedido, const std::string& PdfEvento) {
    const std::string numero = NomeArquivoSeguro(Pedido.Registro.NotaFiscal);
    Renomear(PdfEvento, Pedido.PastaCTe + numero + "CANCELADA .PDF");
    const std::string chave = DigitosDaChaveParaNome(Pedido.Registro.Chave);
    if (!chave.empty())
        Renomear(ArquivoNaPasta(Pedido.PastaCTe, chave + "-cte.xml"), Pedido.PastaCTe + numero + ".-cte CANCEALDA.XML");
}

void MarcarCancelada(TDataSet& Nota) {
    Nota.Edit();
    Nota.FieldByName("Cancelada").SetAsInteger(1);
    Nota.FieldByName("Recebedor").SetAsString("CANCELADA");
    Nota.Post();
}

// The record's movement (kind "NF") and its open instalments go in one transaction, as the server holds them;
// settled instalments stay. The finance datasets are read again, so that they show what the database holds.
void RemoverFinanceiro(Tfrmmodule& Modulo, TDataSet& Nota) {
    try {
        EmTransacao(Modulo.zconection_talvi,
                    [&] { ApagarFinanceiroCTe(Nota, true, "o financeiro não foi excluído."); });
    } catch (...) {
        RelerFinanceiro(DataSetsFinanceiro(Modulo));
        throw;
    }
    RelerFinanceiro(DataSetsFinanceiro(Modulo));
}

void RegistrarCancelamento(Tfrmnota& J, const TPedidoCancelamento& Pedido, const std::string& PdfEvento) {
    TDataSet& nota = eventos_cte::IrParaRegistro(J, Pedido.Registro);
    MarcarCancelada(nota);
    RenomearArquivos(Pedido, PdfEvento);
    J.RegistrarAcao("CTE Cancelado ", Pedido.Registro.NotaFiscal);
    Prompter().Mensagem("CTE " + Pedido.Registro.NotaFiscal + " CANCELADA COM SUCESSO.");
    RemoverFinanceiro(J.Modulo(), nota);
}

// The cancellation was registered before, by a send whose answer was lost: the record and its finance end as that
// answer would have left them.
void MarcarJaCancelada(Tfrmnota& J, const TPedidoCancelamento& Pedido, const std::string& PdfEvento) {
    Prompter().Mensagem("NFE JA ESTA CANCELADA NA BASE DE DADOS DO SEFAZ.");
    TDataSet& nota = eventos_cte::IrParaRegistro(J, Pedido.Registro);
    MarcarCancelada(nota);
    RenomearArquivos(Pedido, PdfEvento);
    RemoverFinanceiro(J.Modulo(), nota);
}

// On the GUI thread once the send ended, whatever its outcome: the event printed and written as PDF, the reply
// shown, then the outcome read from the reply's first event result. A print failure is shown last: it must not
// keep the record from showing what the authority did.
void ConcluirCancelamento(Tfrmnota& J, const TPedidoCancelamento& Pedido, std::exception_ptr Erro) {
    cte::TROZuCTe& componente = J.ROZuCTe1();
    std::exception_ptr erroImpressao;
    std::string pdf;
    try {
        componente.ImprimirEvento();
    } catch (...) {
        erroImpressao = std::current_exception();
    }
    try {
        componente.ImprimirEventoPDF();
        pdf = componente.DACTE()->GetArquivoPDF();
    } catch (...) {
        if (!erroImpressao) erroImpressao = std::current_exception();
    }
    eventos_cte::MostrarResposta(J, true);
    const cte::TRetEventoCTe& retorno = componente.WebServices().EnvEvento().EventoRetorno();
    if (!retorno.retEvento.Empty()) Prompter().Mensagem(retorno.retEvento[0].RetInfEvento.nProt);
    if (retorno.retEvento.Empty() && Erro) std::rethrow_exception(Erro);

    switch (LerRespostaEvento(retorno)) {
        case TRespostaEvento::Vinculado:
            RegistrarCancelamento(J, Pedido, pdf);
            break;
        case TRespostaEvento::Duplicidade:
            MarcarJaCancelada(J, Pedido, pdf);
            break;
        case TRespostaEvento::NaoVinculado:
            Prompter().Mensagem(MensagemEventoNaoVinculado);
            break;
        case TRespostaEvento::Recusado:
            Prompter().Mensagem("ERRO NO CANCELAMENTO DA CTE, TENTE MAIS TARDE.");
            break;
    }
    if (erroImpressao) std::rethrow_exception(erroImpressao);
}

}  // namespace

void Tfrmnota::btnCancNFClick() {
    const eventos_cte::TRegistroEvento registro = eventos_cte::RegistroAtual(*this);
    if (!Prompter().Confirmar("Tem Certeza Que VAI CANCELAR ESTE CTE " + registro.NotaFiscal + " ?")) return;
    const TPastasEmpresa pastas = Sessao().Pastas();
    eventos_cte::UsarPastaEventos(*this, pastas.Cancelamento);
    if (!eventos_cte::CarregarCTeEscolhido(*this, "Selecione a CTe", pastas.CTe, Filtro, "xml")) return;
    eventos_cte::ConferirComRegistro(*this);

    const auto lote =
        Prompter().PerguntarTexto(TituloPerguntas, "Identificador de controle do Lote de envio do Evento", "1");
    if (!lote) return;
    const auto justificativa = Prompter().PerguntarTexto(TituloPerguntas, "Justificativa", "");
    if (!justificativa) return;
    const int64_t idLote = TextoParaInteiro(*lote);

    cte::TEventoCTe& eventos = ROZuCTe1().EventoCTe();
    eventos.Evento.Clear();
    eventos.idLote = idLote;
    cte::TInfEvento& evento = eventos.Evento.New().InfEvento;
    evento.dhEvento = Now();
    evento.tpEvento = teCancelamento;
    evento.detEvento.xJust = *justificativa;

    const TPedidoCancelamento pedido{registro, CaminhoComBarra(pastas.CTe)};
    eventos_cte::EnviarEventos(*this, idLote, BotaoCancelamento,
                               [this, pedido](std::exception_ptr Erro) { ConcluirCancelamento(*this, pedido, Erro); });
}
