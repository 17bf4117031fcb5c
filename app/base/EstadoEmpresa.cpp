/*
 * Takes the UF from the current company row and normalizes it; a closed or empty dataset counts as
 * no state and so gives MG.
 */
#include "app/base/EstadoEmpresa.h"

#include "app/base/RotinasGerais.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/TextUtil.h"

std::string UfPropria(const std::string& EstadoEmpresa) {
    const std::string uf = Maiusculas(Trim(EstadoEmpresa));
    return uf.empty() ? "MG" : uf;
}

std::string UfDaEmpresa(Tfrmmodule& Modulo) {
    TDataSet& empresa = Modulo.DataSet("tblempresa");
    return UfPropria(empresa.Active() && !empresa.IsEmpty() ? empresa.FieldByName("Estado").AsString() : "");
}
