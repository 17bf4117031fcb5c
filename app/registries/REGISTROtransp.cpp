/*
 * Describes the carrier search as data for TJanelaBusca: the dataset and its source, the grid's
 * fields, and for each search box a LIKE statement with one parameter.
 */
#include "app/registries/REGISTROtransp.h"

#include "app/dados/module.h"

namespace {

const TDefinicaoBusca Transportadoras{
    "Tfrmregistrotransp",
    "Registros",
    "qtransp",
    "dtstransp",
    {"CNPJ",      "InscEstadual", "Nome",    "Endereco",         "Num",         "Bairro", "Cidade", "Estado",
     "Cep",       "Telefone",     "Fax",     "Data de Cadastro", "Referencias", "Obs",    "@email", "CodEmp",
     "Ultacesso", "Usuario",      "Contato", "Logotipo"},
    {{"edtCnpj", "CNPJ", "SELECT * FROM TRANSP WHERE CNPJ LIKE ?", false},
     {"edtNome", "Nome", "SELECT * FROM TRANSP WHERE NOME LIKE ?", false}}};

}  // namespace

Tfrmregistrotransp::Tfrmregistrotransp(Tfrmmodule& Modulo, QWidget* Dono)
    : TJanelaBusca(Modulo, Transportadoras, Dono) {
    LigarEnter();
}

void Tfrmregistrotransp::showEvent(QShowEvent* Evento) {
    // The rows are opened before the base class handles the event that shows the window.
    AbrirConsulta();
    TJanelaBusca::showEvent(Evento);
}
