#include "app/dados/EmpresaConectada.h"

#include "app/dados/BancoEmpresa.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"

// A filter rather than a position: moving through tblempresa, by code or in a grid bound to it, cannot reach
// another company. A company's database is its Banco, or its Nome while it has none (BancoDaEmpresa).
bool ConectarEmpresa(Tfrmmodule& Modulo, const std::string& Banco) {
    TDataSet& empresa = Modulo.DataSet("tblempresa");
    empresa.SetFilter([Banco](const TRegistro& R) {
        const std::string proprio = R.Texto(ColunaBancoEmpresa);
        return (proprio.empty() ? R.Texto("Nome") : proprio) == Banco;
    });
    empresa.SetFiltered(true);
    if (empresa.Active())
        empresa.Refresh();
    else
        empresa.Open();
    return !empresa.IsEmpty();
}

void RelerEmpresaConectada(Tfrmmodule& Modulo) {
    TDataSet& empresa = Modulo.DataSet("tblempresa");
    if (empresa.Active()) empresa.Refresh();
}
