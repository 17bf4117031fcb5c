/*
 * Opens the client registry over a picker and passes a callback that reloads the picker's list.
 */
#include "app/backoffice/comum/CadastroClientes.h"

#include "app/base/JanelaNaFrente.h"
#include "app/base/SessaoFiscal.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"

void CadastrarClientes(QWidget* Seletor, Tfrmmodule& Modulo) {
    const TSessaoFiscal sessao = SessaoDaJanela(Seletor);
    // The session may have no button lookup, or no window for this caption; then nothing opens.
    QWidget* cadastro = sessao.JanelaDoBotao ? sessao.JanelaDoBotao("CADASTRO DE CLIENTES/FORNECEDORES") : nullptr;
    if (!cadastro) return;
    MostrarCadastroSobre(cadastro, Seletor, [&Modulo] {
        TQuery& clientes = Modulo.Query("query1");
        clientes.Close();
        clientes.SetSQL("SELECT * FROM clientes");
        clientes.Open();
        // Without a current registry row there is no Index to look for, so the list stays where
        // Open put it.
        TDataSet& cadastrados = Modulo.DataSet("tblclientes");
        if (cadastrados.Active() && !cadastrados.IsEmpty())
            clientes.Locate("Index", {cadastrados.FieldByName("Index").Value()});
    });
}
