/*
 * Reads the inutilization reply or, failing that, the request's infInut, from whichever group was
 * cut at level 1. The number range is read only for status 102, and an exception from a field ends
 * in false with its message in ErroLeitura.
 */
#include "fiscal/cte/pcteRetInutCTe.h"

#include <exception>

#include "fiscal/dfe/MensagensDFe.h"

namespace cte {

namespace {

constexpr int32_t Inutilizado = 102;

}  // namespace

bool TRetInutCTe::LerXml() {
    ErroLeitura.clear();
    try {
        PrepararRetorno(Leitor);
        // The Id is taken at once, because the next cut at level 1 replaces this one.
        if (!Leitor.rExtrai(1, "inutCTe").empty()) Id = Leitor.rAtributo("Id").ToString();
        if (Leitor.rExtrai(1, "retInutCTe").empty() && Leitor.rExtrai(1, "infInut").empty()) return false;

        versao = Leitor.rAtributo("versao", "retInutCTe").ToString();
        bool ok = false;
        tpAmb = StrToTipoAmbiente(ok, LerTexto(Leitor, "tpAmb"));
        verAplic = LerTexto(Leitor, "verAplic");
        cStat = LerInteiro(Leitor, "cStat");
        xMotivo = LerTexto(Leitor, "xMotivo");
        cUF = LerInteiro(Leitor, "cUF");
        if (cStat == Inutilizado) {
            ano = LerInteiro(Leitor, "ano");
            CNPJ = LerTexto(Leitor, "CNPJ");
            Modelo = LerInteiro(Leitor, "mod");
            Serie = LerInteiro(Leitor, "serie");
            nCTIni = LerInteiro(Leitor, "nCTIni");
            nCTFin = LerInteiro(Leitor, "nCTFin");
            dhRecbto = LerData(Leitor, tcDatHor, "dhRecbto");
            nProt = LerTexto(Leitor, "nProt");
        }

        // Comes last because this cut moves the reader off the reply group, which the fields above
        // are read from.
        Leitor.rExtrai(1, "infInut");
        xJust = LerTexto(Leitor, "xJust");
        return true;
    } catch (const std::exception& E) {
        ErroLeitura = E.what();
        return false;
    }
}

}  // namespace cte
