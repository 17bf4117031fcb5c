/*
 * Turns the reply to a batch reception, taken from Leitor, into the fields of TRetEnvDFe, with any
 * standard exception reported through ErroLeitura.
 */
#include "fiscal/dfe/pcnRetEnvDFe.h"

#include <exception>

#include "fiscal/dfe/MensagensDFe.h"

bool TRetEnvDFe::LerXml() {
    ErroLeitura.clear();
    try {
        PrepararRetorno(Leitor);
        Leitor.Grupo = Leitor.Arquivo;
        // Leaves ErroLeitura empty, unlike the catch below.
        if (Leitor.rExtrai(1, FRaiz).empty()) return false;

        // Assigned one by one, so after a failure the later fields keep their earlier values.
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
        return true;
    } catch (const std::exception& E) {
        ErroLeitura = E.what();
        return false;
    }
}
