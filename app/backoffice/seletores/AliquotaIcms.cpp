/*
 * Finds a state's ICMS rate by moving the caller's dataset; the second function tests for a
 * missing row, not for 0, so a stored 0 returns without the message.
 */
#include "app/backoffice/seletores/AliquotaIcms.h"

#include "app/base/Prompter.h"
#include "platform/db/DataSet.h"

std::optional<double> AliquotaIcms(TDataSet& Icms, const std::string& Uf) {
    Icms.Open();
    if (!Icms.Locate("EST", {QString::fromStdString(Uf)})) return std::nullopt;
    return Icms.FieldByName("VAL").AsFloat();
}

double AliquotaIcmsDoEstado(TDataSet& Icms, const std::string& Uf) {
    if (const std::optional<double> aliquota = AliquotaIcms(Icms, Uf)) return *aliquota;
    Prompter().Mensagem("NAO HA ALIQUOTA DE ICMS CADASTRADA PARA O ESTADO \"" + Uf + "\": A ALIQUOTA FICA 0.");
    return 0;
}
