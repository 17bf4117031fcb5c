#include "app/base/SessaoFiscal.h"

#include "app/dados/module.h"

TPastasEmpresa TSessaoFiscal::Pastas() const {
    return PastasEmpresa(Modulo.DataSet("tblempresa").FieldByName("Nome").AsString());
}
