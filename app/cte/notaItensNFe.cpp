// The small operations around the CT-e's invoice lines: deleting the selected line, choosing its recipient by
// hand through the client picker, and keeping the clients' phones in step with the editor.

#include "app/base/ClientesNFe.h"
#include "app/base/ExclusaoRegistro.h"
#include "app/base/SeletoresCte.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"

namespace {

// The CT-e record's pending typing is stored, and the record stays in editing for what follows. False, and
// nothing done, without a record open (the focus may pass the editor's boxes before any record is shown).
bool GravarEContinuarEditando(TDataSet& Nota) {
    if (!Nota.Active() || Nota.IsEmpty()) return false;
    Nota.Edit();
    Nota.Post();
    Nota.Edit();
    return true;
}

}  // namespace

void Tfrmnota::btniten2Click() {
    TDataSet& itens = modulo_.DataSet("tblitensnota");
    itens.Open();
    if (itens.IsEmpty()) return;
    const std::string chave = itens.FieldByName("CodBarra").AsString();
    const TRegistroMostrado linha{
        "A NFE " + (chave.empty() ? "DA LINHA " + itens.FieldByName("ITEM").AsString() : chave), true};
    ExcluirRegistro(itens, linha, {}, [&] { itens.Delete(); });
}

void Tfrmnota::BitBtn55Click() {
    ConferirMudanca(MudancaDestinatario);
    RegistrarAcao("Editando CTE ", modulo_.DataSet("tblnota").FieldByName("NotaFiscal").AsString());
    Seletores().Clientes->Mostrar(EdicaoCte(), "ITENS", {});
}

// The line is read before the record is stored: storing the record reads its lines again.
void Tfrmnota::AtualizarTelefoneDestinatario() {
    TDataSet& itens = modulo_.DataSet("tblitensnota");
    const bool comLinha = itens.Active() && !itens.IsEmpty();
    const std::string telefone = comLinha ? itens.FieldByName("MED").AsString() : "";
    const std::string destinatario = comLinha ? itens.FieldByName("XPED").AsString() : "";
    if (!GravarEContinuarEditando(modulo_.DataSet("tblnota"))) return;
    if (!telefone.empty()) AtualizarTelefoneCliente(modulo_.DataSet("tblclientes"), destinatario, telefone);
}

void Tfrmnota::AtualizarTelefoneContato() {
    TDataSet& nota = modulo_.DataSet("tblnota");
    if (!GravarEContinuarEditando(nota)) return;
    const std::string telefone = nota.FieldByName("Campo3").AsString();
    if (telefone.empty()) return;
    AtualizarTelefoneCliente(modulo_.DataSet("tblclientes"), nota.FieldByName("Cnpj/Cpf").AsString(), telefone);
}
