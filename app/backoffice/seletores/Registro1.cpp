/*
 * Writes a picked client into the CT-e handed over by Preparar, as its sender or as the recipient
 * kept in the current invoice line. Preparar must run before a pick, since Escolher dereferences
 * the edit it stores, and the text in itensnota chooses the path. Both paths do their writing
 * inside EscolherInteiro.
 */
#include "app/backoffice/seletores/Registro1.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/base/CamposDataSet.h"
#include "app/base/ComTitulo.h"
#include "app/base/FabricaControles.h"
#include "platform/db/DataSet.h"

namespace {

// The recipient columns of the invoice line and the client's columns they take.
constexpr std::pair<const char*, const char*> Destino[] = {
    {"XPED", "CNPJ"},         {"Descprod", "Nome"},   {"NITEMPED", "InscEstadual"},
    {"INFO_FCI", "Endereco"}, {"INDTOT", "NUM"},      {"CodBarra", "Bairro"},
    {"FCI", "Cidade"},        {"Referencia", "Area"}, {"Modbc", "Estado"},
    {"ICMSSN500", "Cep"},
};

}  // namespace

Tfrmregistro1::Tfrmregistro1(Tfrmmodule& Modulo, QWidget* Dono)
    : TJanelaClientesCte(
          Modulo, Dono,
          {{"CNPJ", ""}, {"Nome", ""}, {"Estado", ""}, {"Telefone", ""}, {"UF_IBGE", ""}, {"COD_CIDADE_IBGE", ""}},
          TBuscas::Comuns) {
    setObjectName("Tfrmregistro1");
    setWindowTitle("frmregistro1");
    // The pairs hold the addresses of the members, so the loop can create each box and store it in
    // its member.
    for (auto [edit, nome] : {std::pair{&ICMS, "ICMS"}, {&PIS, "PIS"}, {&CONFINS, "CONFINS"}}) {
        *edit = controles::Edit(nome, "", this);
        (*edit)->setFixedWidth(60);
        Rodape()->addWidget(ComTitulo(nome, *edit, this));
    }
    resize(760, 420);
}

// A new call replaces the CT-e and mode of the previous one. Outside "CLI" the rate boxes keep
// their earlier text. raise() brings forward a window that was already visible.
void Tfrmregistro1::Preparar(const TEdicaoCte& Edicao, const std::string& Modo, const TTaxasCliente& Taxas) {
    edicao_.emplace(Edicao);
    itensnota = Modo;
    if (Modo == "CLI") {
        ICMS->setText(QString::fromStdString(Taxas.ICMS));
        PIS->setText(QString::fromStdString(Taxas.PIS));
        CONFINS->setText(QString::fromStdString(Taxas.CONFINS));
    }
    show();
    raise();
}

void Tfrmregistro1::Escolher() {
    if (itensnota == "ITENS") {
        Destinatario(*edicao_);
        // Cleared after the write, so an exception leaves the mode set and the pick can be
        // repeated.
        itensnota.clear();
    } else if (itensnota == "CLI") {
        Remetente(*edicao_);
    }
    hide();
}

// The record first: without one, nothing is begun. A record without lines gets its first.
void Tfrmregistro1::Destinatario(const TEdicaoCte& E) {
    EscolherInteiro(
        E, MudancaDestinatario,
        [&] {
            E.Nota.Open();
            E.Nota.Edit();
            EditarOuIniciar(E.ItensNota);
            // The column names do not tell what they hold here: the client's CNPJ goes to XPED and
            // its city to FCI.
            for (const auto& [coluna, doCliente] : Destino)
                TextoCabivel(E.ItensNota, coluna, Campo(Cliente(), doCliente));
            Texto(E.Nota, "ALIQICMS", "0");
        },
        true);
}

void Tfrmregistro1::Remetente(const TEdicaoCte& E) {
    EscolherInteiro(
        E, MudancaRemetente,
        [&] {
            TDataSet& nota = E.Nota;
            nota.Open();
            nota.Edit();
            CopiarParte(nota);
            const std::string email = Campo(Cliente(), "@mail");
            TextoCabivel(nota, "Recebedor", email);
            TextoCabivel(nota, "NaturezaOp", E.Natureza());
            TextoCabivel(nota, "emailcli", email);
            Texto(nota, "ALIQICMS", "0");
            CidadeDoRemetente(E);
        },
        true);
}

void TSeletorClientesRetaguarda::Mostrar(const TEdicaoCte& Edicao, const std::string& Modo,
                                         const TTaxasCliente& Taxas) {
    // The QPointer turns null when the window is destroyed, and the request then does nothing.
    if (janela_) janela_->Preparar(Edicao, Modo, Taxas);
}
