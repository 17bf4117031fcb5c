// The CT-e event buttons of the main window: their places, the reply page of the whole SOAP reply, the fiscal
// runner they send on, and the steps they share.

#include "app/cte/notaEventosCTe.h"
#include "app/base/LinhaQuebravel.h"
#include "app/base/TextoQt.h"

#include <cctype>
#include <filesystem>
#include <utility>

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/base/ConferenciaChave.h"
#include "app/base/EventoDaChaveCTe.h"
#include "app/base/FabricaControles.h"
#include "app/base/FinanceiroCTe.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/Prompter.h"
#include "app/base/RespostaSefazNaoGravada.h"
#include "app/base/ServicoChaveCTe.h"
#include "app/base/TarefaFiscal.h"
#include "app/cte/nota.h"
#include "app/dados/ChaveAcesso.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeWebServices_evento.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Excecoes.h"

namespace {}  // namespace

// Runs once the tabs exist, since it adds to the fiscal button row and finds the settings page by
// object name. The order given here is not final for the three row buttons: OrdenarBotoesFiscais
// later places them sixth, seventh and eighth. BitBtn17 stays on the settings page.
void Tfrmnota::MontarEventosCTe() {
    const TBotaoAcao botoes[] = {
        {&Tfrmnota::btnCancNF, "btnCancNF", "CANCELAR CTE", &Tfrmnota::btnCancNFClick},
        {&Tfrmnota::BitBtn41, "BitBtn41", "Comprovante de Entrega", &Tfrmnota::BitBtn41Click},
        {&Tfrmnota::BitBtn43, "BitBtn43", "Cancelar", &Tfrmnota::BitBtn43Click},
    };
    for (const TBotaoAcao& b : botoes) painelBotoesFiscais->addWidget(MontarBotao(b, paginaCtes));

    auto* configuracoes = findChild<QWidget*>(Q("TabCONFIGURAÇÕES"));
    auto* linha = new QHBoxLayout;
    linha->addWidget(MontarBotao({&Tfrmnota::BitBtn17, "BitBtn17", "Cancelamento de Entrega", &Tfrmnota::BitBtn17Click},
                                 configuracoes));
    // The stretch takes the spare width, so the button keeps its own size at the left.
    linha->addStretch();
    // The settings page must keep a QVBoxLayout: qobject_cast gives null for any other kind of
    // layout.
    qobject_cast<QVBoxLayout*>(configuracoes->layout())->addLayout(linha);
    // BitBtn17 lies outside painelBotoesFiscais, so the loop in LigarEmissao over that panel
    // cannot reach it; it has to be registered by name here.
    for (QPushButton* b : {btnCancNF, BitBtn41, BitBtn43, BitBtn17}) ExecutorFiscal().AdicionarBotao(b);
}

namespace eventos_cte {

void UsarPastaEventos(Tfrmnota& J, const std::string& Pasta) {
    // An existing folder is no error; one that cannot be created raises before the component's
    // paths change.
    std::filesystem::create_directories(Pasta);
    cte::TConfiguracoesCTe& config = J.ROZuCTe1().Configuracoes();
    config.Arquivos().SetPathSalvar(Pasta);
    config.Arquivos().PathEvento = Pasta;
}

std::optional<std::string> CarregarCTeEscolhido(Tfrmnota& J, const std::string& Titulo, const std::string& Pasta,
                                                const std::string& Filtro, const std::string& Extensao) {
    auto arquivo = Prompter().AbrirArquivo(Titulo, Pasta, Filtro, Extensao);
    if (!arquivo) return std::nullopt;
    cte::TConhecimentos& lista = J.ROZuCTe1().Conhecimentos();
    // Emptied only after a file was picked, so a cancelled dialog leaves the earlier document
    // loaded. ChaveCarregada reads item 0, which must come from this file and not from an earlier
    // load.
    lista.Clear();
    if (!lista.LoadFromFile(*arquivo, false, 1)) throw EROZuException("Nenhum CT-e encontrado no arquivo " + *arquivo);
    return arquivo;
}

// Needs a loaded document: call it only after CarregarCTeEscolhido returned a path.
std::string ChaveCarregada(Tfrmnota& J) { return J.ROZuCTe1().Conhecimentos().Items(0).NumID(); }

void ConferirComRegistro(Tfrmnota& J) {
    ConferirChave(ChaveCarregada(J), J.Modulo().DataSet("tblnota").FieldByName("Chave_acesso").AsString());
}

// Returns copies, not a reference to the row, so the result still names the record after the user
// moves to another one during a send.
TRegistroEvento RegistroAtual(Tfrmnota& J) {
    TDataSet& nota = J.Modulo().DataSet("tblnota");
    return {nota.FieldByName("NotaFiscal").AsString(), ChaveLida(nota.FieldByName("Chave_acesso").Value())};
}

TDataSet& IrParaRegistro(Tfrmnota& J, const TRegistroEvento& Registro) {
    TDataSet& nota = J.Modulo().DataSet("tblnota");
    // The state tests come first because the fields are read from a current row. Both keys pass
    // through ChaveLida, so they are compared in the same form.
    if (nota.Active() && !nota.IsEmpty() && nota.FieldByName("NotaFiscal").AsString() == Registro.NotaFiscal &&
        ChaveLida(nota.FieldByName("Chave_acesso").Value()) == ChaveLida(Registro.Chave))
        return nota;
    // Found by the key as every record stores it.
    const auto achado = nota.Conexao().Consultar(
        "SELECT `INDEX` FROM `notassai` WHERE `Chave_acesso` = ? AND `NotaFiscal` = ? ORDER BY `INDEX` LIMIT 1",
        {Q(ChaveLida(Registro.Chave)), Q(Registro.NotaFiscal)});
    // Two ways to fail: the table has no such row, or it has one that the window's dataset cannot
    // locate. When several rows match, the query gives the lowest INDEX.
    if (achado.empty() || !nota.Locate("INDEX", {achado[0][0]}))
        throw EROZuException("O CT-e " + Registro.NotaFiscal + " não foi encontrado nos registros.");
    return nota;
}

void GravarNoRegistro(Tfrmnota& J, const TRegistroEvento& Registro, const TMarcaDoEvento& Marca) {
    // Makes the record the current row first; the lock, the key check and the INDEX below are all
    // taken from that row.
    TDataSet& nota = IrParaRegistro(J, Registro);
    std::string evento = Marca.Registrado;
    // Lowers the first letter for use inside a sentence: "O comprovante de entrega" becomes "o
    // comprovante de entrega". Registrado must not be empty. The cast is needed because tolower is
    // undefined for negative char values.
    evento[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(evento[0])));
    EmTransacao(nota.Conexao(), [&] {
        TravarNota(nota, Marca.Campo, "nada foi gravado.");
        ExigirChaveDoRegistro(J.Modulo(), nota, evento, TextoRegistrado(Registro, Marca));
        // A column name cannot be a bound parameter, so Campo is joined into the text and must be
        // a column name fixed in the code; the value and the key are bound.
        nota.Conexao().Executar(std::string("UPDATE `notassai` SET `") + Marca.Campo + "` = ? WHERE `INDEX` = ?",
                                {Q(Marca.Valor), nota.FieldByName("INDEX").Value()});
    });
    MostrarGravado(nota, {{Marca.Campo, Marca.Valor}});
}

// Failures are swallowed because the mark is already stored: one that escaped would make
// MarcarRegistrado report it as not written.
void MostrarGravado(TDataSet& Nota, const std::vector<std::pair<const char*, std::string>>& Marcas) {
    try {
        if (!Nota.Editando()) return Nota.Refresh();
        // Taken as stored, so that the next save finds the row as the window read it.
        std::vector<std::pair<std::string, QVariant>> gravadas;
        for (const auto& [campo, valor] : Marcas) gravadas.emplace_back(campo, QString::fromStdString(valor));
        Nota.TomarGravados({Nota.FieldByName("INDEX").Value()}, gravadas);
    } catch (const std::exception&) {
    }
}

std::string TextoRegistrado(const TRegistroEvento& Registro, const TMarcaDoEvento& Marca) {
    return std::string(Marca.Registrado) + " do CT-e " + Registro.NotaFiscal + " foi registrado na SEFAZ";
}

void MarcarRegistrado(Tfrmnota& J, const TRegistroEvento& Registro, const TMarcaDoEvento& Marca,
                      const std::string& Protocolo) {
    try {
        GravarNoRegistro(J, Registro, Marca);
    } catch (const EChaveDeOutroRegistro&) {
        // Must be caught before the general handler, which would replace it with the text saying
        // that the button finishes the work.
        throw;
    } catch (const std::exception&) {
        // Also covers a record IrParaRegistro could not find, since the authority's registration
        // stands whatever happened to the local mark.
        throw EROZuException(TextoRespostaNaoGravada(TextoRegistrado(Registro, Marca), Protocolo, Marca.Botao));
    }
}

// Erro must not be null, as rethrowing a null pointer is undefined; a completion receives null on
// success and has to test for it first.
void MostrarFalha(const std::string& Botao, std::exception_ptr Erro) {
    try {
        std::rethrow_exception(Erro);
    } catch (const EAbort&) {
    } catch (const std::exception& E) {
        Prompter().Erro(Botao + ": " + E.what());
    }
}

void EnviarEventos(Tfrmnota& J, int64_t Lote, const std::string& Botao,
                   std::function<void(std::exception_ptr)> Concluir, std::optional<TpcnTipoAmbiente> Ambiente) {
    cte::TROZuCTe& componente = J.ROZuCTe1();
    // A send refused before it reaches the service (no document of the event's key, say) must not leave the
    // previous send's results for the completion to read.
    componente.WebServices().EnvEvento().Clear();
    // A certificate that needs the user (a choice, a PIN) is read here, on the GUI thread, not by the worker.
    componente.SSL().CarregarCertificadoSeNecessario();
    // The task runs after this function has returned, so Lote and Ambiente are captured by value,
    // while the component is held by reference and must outlive the send.
    const bool iniciado = J.ExecutorFiscal().Iniciar(
        // Sent where the key of the CT-e they are about names, in its document's environment.
        [&componente, Lote, Ambiente](TContextoTarefa&) { EnviarEventosPelaChave(componente, Lote, Ambiente); },
        [Botao, Concluir = std::move(Concluir)](std::exception_ptr Erro) {
            try {
                Concluir(Erro);
            } catch (...) {
                // Catches what the completion itself raises, such as the errors of
                // MarcarRegistrado, so that it is shown under the button's name and does not
                // escape into the runner.
                MostrarFalha(Botao, std::current_exception());
            }
        });
    // Raised straight to the caller, who has to handle it apart from the failures that Concluir
    // receives.
    if (!iniciado) throw EROZuException("Aguarde o fim do envio em andamento.");
}

// Shows whatever the component holds now, so call it from the completion: EnviarEventos clears
// these results before each send.
void MostrarResposta(Tfrmnota& J, bool Navegador) {
    cte::TCTeEnvEvento& envio = J.ROZuCTe1().WebServices().EnvEvento();
    J.MemoResp->setPlainText(Q(envio.RetWS));
    J.memoRespWS->setPlainText(Q(envio.RetornoWS));
    if (Navegador) J.ExibirXML(envio.RetWS, J.WBResposta);
}

}  // namespace eventos_cte
