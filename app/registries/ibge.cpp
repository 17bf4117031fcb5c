/*
 * Defines the city search shared by the city windows and, in the client registry's one, copies the
 * clicked row into the current client. Both windows name the same qibge query, so a filter typed
 * in one changes what that query holds for the other.
 */
#include "app/registries/ibge.h"

#include "app/dados/module.h"

TDefinicaoBusca DefinicaoCidades(const char* Classe, const char* Titulo) {
    return {Classe,
            Titulo,
            "qibge",
            "dtsibge",
            {"Codest", "CODCIDADE", "Estado", "DESCCIDADE"},
            {{"edtCidade", "Filtrar cidade", "select * from ibge where desccidade like ?", true}}};
}

Tfrmibge::Tfrmibge(Tfrmmodule& Modulo, QWidget* Dono)
    : TJanelaBusca(Modulo, DefinicaoCidades("Tfrmibge", "Consulta IBGE"), Dono) {
    // Closing frees the window, so a caller must not use its pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(560, 400);
    LigarEnter();
}

void Tfrmibge::CliqueCelula() {
    CopiarCampos(Modulo().DataSet("tblclientes"), Consulta(),
                 {{"UF_IBGE", "Codest"},
                  {"CDFISCAL", "Codest"},
                  {"COD_CIDADE_IBGE", "CODCIDADE"},
                  {"Cidade", "DESCCIDADE"},
                  {"Area", "CODCIDADE"},
                  {"Estado", "Estado"}});
    close();
}
