/*
 * Searches the clients through qclientes and hands the chosen one to the registry by moving
 * tblclientes when the window hides. Button, double click and loss of activation all go through
 * close(), so the hand-over stands in hideEvent alone. The deletion question would itself take the
 * activation away, and dialogoProprio_ keeps the window open meanwhile.
 */
#include "app/registries/registro.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHideEvent>
#include <QPushButton>

#include "app/base/ExclusaoRegistro.h"
#include "app/base/FabricaControles.h"
#include "app/base/Prompter.h"
#include "app/dados/module.h"

namespace {

// Each search box replaces the statement of qclientes with its own, so the boxes do not combine
// into one filter.
const TDefinicaoBusca Registro{
    "Tfrmregistro",
    "Registros",
    "qclientes",
    "dtscliente",
    {"CNPJ", "InscEstadual", "Nome", "Telefone", "Codigo", "Cidade", "Estado", "REPRESENTANTE"},
    {{"edtCnpj", "CNPJ", "SELECT * FROM CLIENTES WHERE CNPJ LIKE ?", false},
     {"edtNome", "Digite iniciais p/  Busca", "SELECT * FROM CLIENTES WHERE NOME LIKE ?", true},
     {"edtCodigo", "Por Codigo", "SELECT * FROM CLIENTES WHERE CODIGO LIKE ?", true},
     {"edtRepresentante", "POR REPRESENTANTE", "SELECT * FROM CLIENTES WHERE REPRESENTANTE LIKE ?", true},
     {"edtTelefone", "Telefone", "SELECT * FROM CLIENTES WHERE telefone LIKE ?", true},
     {"edtCidade", "Cidade", "SELECT * FROM CLIENTES WHERE cidade LIKE ?", true},
     {"edtUF", "UF", "SELECT * FROM CLIENTES WHERE estado LIKE ?", true}}};

}  // namespace

Tfrmregistro::Tfrmregistro(Tfrmmodule& Modulo, QWidget* Dono) : TJanelaBusca(Modulo, Registro, Dono) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* deletar = controles::Botao("BitBtn1", "DELETAR CLIENTE", this);
    auto* fechar = controles::Botao("BitBtn2", "Fechar", this);
    connect(deletar, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(fechar, &QPushButton::clicked, this, [this] { close(); });
    Rodape()->addWidget(deletar);
    Rodape()->addStretch(1);
    Rodape()->addWidget(fechar);
    LigarEnter();
}

void Tfrmregistro::showEvent(QShowEvent* Evento) {
    AbrirConsulta();
    TJanelaBusca::showEvent(Evento);
}

void Tfrmregistro::hideEvent(QHideEvent* Evento) {
    // A hide that comes from the window system, such as minimizing, is no choice of a client and
    // leaves tblclientes where it is.
    if (!Evento->spontaneous()) {
        TQuery& resultado = Consulta();
        // With no result row there is no CNPJ to look for, and the registry keeps its current
        // client.
        if (resultado.Active() && !resultado.IsEmpty()) {
            TDataSet& clientes = Modulo().DataSet("tblclientes");
            if (!clientes.Active()) clientes.Open();
            clientes.LocateNoServidor("CNPJ", {resultado.FieldByName("CNPJ").Value()});
        }
    }
    TJanelaBusca::hideEvent(Evento);
}

bool Tfrmregistro::event(QEvent* Evento) {
    // isVisible() keeps a deactivation that arrives once the window is already hidden from closing
    // it again.
    if (Evento->type() == QEvent::WindowDeactivate && !dialogoProprio_ && isVisible()) close();
    return TJanelaBusca::event(Evento);
}

void Tfrmregistro::DuploClique() { close(); }

void Tfrmregistro::BitBtn1Click() {
    TQuery& resultado = Consulta();
    if (!resultado.Active() || resultado.IsEmpty()) return;
    // Built before the question and the deletion, while the row can still be read.
    const std::string cliente =
        resultado.FieldByName("Codigo1").AsString() + " - " + resultado.FieldByName("Nome").AsString();
    dialogoProprio_ = true;
    const bool confirmado = Prompter().Confirmar("Confirma a Exclusao do Cliente " + cliente);
    dialogoProprio_ = false;
    if (confirmado) ExcluirRegistro(resultado, {"O CLIENTE " + cliente}, {}, [&] { resultado.Delete(); });
}
