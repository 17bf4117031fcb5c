/*
 * Fills the batch reception reply from the text in Leitor.Arquivo, cutting out the retEnviCte
 * group before reading its fields. A missing group or an exception gives false, and fields read
 * before the exception keep their values.
 */
#include "fiscal/cte/pcteRetEnvCTe.h"

#include <exception>

#include "fiscal/dfe/MensagensDFe.h"

namespace cte {

bool TretEnvCTe::LerXml() {
    try {
        PrepararRetorno(Leitor);
        Leitor.Grupo = Leitor.Arquivo;
        if (Leitor.rExtrai(1, "retEnviCte").empty()) return false;

        versao = Leitor.rAtributo("versao").ToString();
        bool ok = false;
        tpAmb = StrToTipoAmbiente(ok, LerTexto(Leitor, "tpAmb"));
        cUF = LerInteiro(Leitor, "cUF");
        verAplic = LerTexto(Leitor, "verAplic");
        cStat = LerInteiro(Leitor, "cStat");
        xMotivo = LerTexto(Leitor, "xMotivo");
        infRec.nRec = LerTexto(Leitor, "nRec");
        infRec.dhRecbto = LerData(Leitor, tcDatHor, "dhRecbto");
        infRec.tMed = LerInteiro(Leitor, "tMed");
        // cStat is not examined here, so true only means that the reply was read, whatever the
        // authority answered.
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace cte
