/*
 * Reads a service-status reply into the object's fields: LerXml cuts the reply group, reads each
 * field from it and turns exceptions into ErroLeitura and false.
 */
#include "fiscal/dfe/pcnRetConsStatServ.h"

#include <exception>
#include <utility>

#include "fiscal/dfe/MensagensDFe.h"

TRetConsStatServ::TRetConsStatServ(std::string AtagGrupoMsg) : FtagGrupoMsg(std::move(AtagGrupoMsg)) {}

bool TRetConsStatServ::LerXml() {
    ErroLeitura.clear();
    try {
        PrepararRetorno(Leitor);
        Leitor.Grupo = Leitor.Arquivo;
        // The suffix "Cte" makes the group retConsStatServCte.
        if (Leitor.rExtrai(1, "retConsStatServ" + FtagGrupoMsg).empty()) return false;

        versao = Leitor.rAtributo("versao").ToString();
        bool ok = false;
        tpAmb = StrToTipoAmbiente(ok, LerTexto(Leitor, "tpAmb"));
        verAplic = LerTexto(Leitor, "verAplic");
        cStat = LerInteiro(Leitor, "cStat");
        xMotivo = LerTexto(Leitor, "xMotivo");
        cUF = LerInteiro(Leitor, "cUF");
        dhRecbto = LerData(Leitor, tcDatHor, "dhRecbto");
        tMed = LerInteiro(Leitor, "tMed");
        dhRetorno = LerData(Leitor, tcDatHor, "dhRetorno");
        xObs = LerTexto(Leitor, "xObs");
        // True means that the reply was readable. Whether the service is running has to be judged
        // from cStat.
        return true;
    } catch (const std::exception& E) {
        ErroLeitura = E.what();
        return false;
    }
}
