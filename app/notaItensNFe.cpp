// The small operations around the CT-e's invoice lines: deleting the selected line, choosing its recipient by
// hand through the client picker, and keeping the clients' phones in step with the editor.

#include <QPlainTextEdit>

#include "app/ClientesNFe.h"
#include "app/JanelasVizinhas.h"
#include "app/Programa.h"
#include "app/SeletorClientes.h"
#include "app/module.h"
#include "app/nota.h"

namespace {

// The CT-e record's pending typing is stored, and the record stays in editing for what follows.
void GravarEContinuarEditando(TDataSet& Nota) {
    Nota.Open();
    Nota.Edit();
    Nota.Post();
    Nota.Edit();
}

// The title the program gives the window of that class when it makes it at start-up.
std::string TituloJanela(const std::string& Classe) {
    for (const TJanelaInicial& j : JanelasIniciais())
        if (Classe == j.Classe) return j.Titulo;
    return Classe;
}

}  // namespace

void Tfrmnota::ExcluirNFeSelecionada() {
    TDataSet& itens = modulo_.DataSet("tblitensnota");
    itens.Open();
    itens.Delete();
}

void Tfrmnota::BuscarDestinatarioManual() {
    const std::string numero = modulo_.DataSet("tblnota").FieldByName("NotaFiscal").AsString();
    Loglocal("Editando CTE " + numero + CarimboUsuario());
    memousers->appendPlainText(QString::fromStdString("Editando CTE " + numero + " " + usuario));
    QWidget* seletor = Janela(TSeletorClientes::Classe);
    if (!seletor) {
        seletor = CriarJanela(TSeletorClientes::Classe, TituloJanela(TSeletorClientes::Classe), this);
        seletor->setWindowFlag(Qt::Window);
        GuardarJanela(TSeletorClientes::Classe, seletor);
    }
    if (auto* clientes = dynamic_cast<TSeletorClientes*>(seletor)) clientes->itensnota = TSeletorClientes::ModoItens;
    seletor->show();
}

// The line is read before the record is stored: storing the record reads its lines again.
void Tfrmnota::AtualizarTelefoneDestinatario() {
    TDataSet& itens = modulo_.DataSet("tblitensnota");
    const bool comLinha = itens.Active() && !itens.IsEmpty();
    const std::string telefone = comLinha ? itens.FieldByName("MED").AsString() : "";
    const std::string destinatario = comLinha ? itens.FieldByName("XPED").AsString() : "";
    GravarEContinuarEditando(modulo_.DataSet("tblnota"));
    if (!telefone.empty()) AtualizarTelefoneCliente(modulo_.DataSet("tblclientes"), destinatario, telefone);
}

void Tfrmnota::AtualizarTelefoneContato() {
    TDataSet& nota = modulo_.DataSet("tblnota");
    GravarEContinuarEditando(nota);
    const std::string telefone = nota.FieldByName("Campo3").AsString();
    if (telefone.empty()) return;
    AtualizarTelefoneCliente(modulo_.DataSet("tblclientes"), nota.FieldByName("Cnpj/Cpf").AsString(), telefone);
}
