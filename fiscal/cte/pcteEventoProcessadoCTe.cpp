/*
 * Reads one processed event from Leitor.Arquivo in two passes over the same reader, the request
 * first and the registration second. Each rExtrai selects the group that the field and attribute
 * calls after it read, so a group has to be extracted before its fields. The passes succeed
 * independently, and finding either part is enough for a true result. Nothing is cleared at the
 * start, so a repeated call on one object adds to retEvento.
 */
#include "fiscal/cte/pcteEventoProcessadoCTe.h"

#include <exception>
#include <vector>

#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/dfe/MensagensDFe.h"

namespace cte {

namespace {

// The conversion's ok flag is dropped, so an unrecognised code raises no error here and the field
// takes whatever value the conversion returns.
TpcnTpEvento LerTpEvento(TLeitor& Leitor) {
    bool ok = false;
    return StrToTpEventoCTe(ok, LerTexto(Leitor, "tpEvento"));
}

TpcnTipoAmbiente LerTpAmb(TLeitor& Leitor) {
    bool ok = false;
    return StrToTipoAmbiente(ok, LerTexto(Leitor, "tpAmb"));
}

}  // namespace

bool TEventoProcessadoCTe::LerXml() {
    try {
        if (Leitor.Arquivo.size() > TamanhoMaximoRetorno) return false;
        // Both passes run before their results are combined. Calling them inside the || would skip
        // the registration whenever the request is found.
        const bool pedido = LerPedido();
        const bool registro = LerRegistro();
        return pedido || registro;
    } catch (const std::exception&) {
        return false;
    }
}

bool TEventoProcessadoCTe::LerPedido() {
    // The short-circuit keeps the reader on eventoCTe when it exists; evento is looked for only
    // after that search comes back empty.
    if (Leitor.rExtrai(1, "eventoCTe").empty() && Leitor.rExtrai(1, "evento").empty()) return false;
    if (!Leitor.rExtrai(2, "infEvento").empty()) {
        InfEvento.Id = Leitor.rAtributo("Id").ToString();
        InfEvento.cOrgao = LerInteiro(Leitor, "cOrgao");
        InfEvento.tpAmb = LerTpAmb(Leitor);
        InfEvento.CNPJ = Leitor.rCampoCNPJCPF();
        InfEvento.chCTe = LerTexto(Leitor, "chCTe");
        InfEvento.dhEvento = LerData(Leitor, tcDatHor, "dhEvento");
        InfEvento.tpEvento = LerTpEvento(Leitor);
        InfEvento.nSeqEvento = LerInteiro(Leitor, "nSeqEvento");
        if (!Leitor.rExtrai(3, "detEvento").empty()) {
            InfEvento.versaoEvento = Leitor.rAtributo("versaoEvento").ToString();
            InfEvento.descEvento = LerTexto(Leitor, "descEvento");
            InfEvento.nProt = LerTexto(Leitor, "nProt");
            InfEvento.xJust = LerTexto(Leitor, "xJust");
        }
    }
    // Finding the root is enough for true, even when it holds no infEvento and InfEvento stays as
    // it was.
    return true;
}

bool TEventoProcessadoCTe::LerRegistro() {
    std::string grupo;
    // Stops at the first tag found, which leaves the reader on that group for the versao attribute
    // read below.
    for (const char* tag : {"retEnvEvento", "retEventoCTe", "retEvento"})
        if (!(grupo = Leitor.rExtrai(1, tag)).empty()) break;
    if (grupo.empty()) return false;

    versao = Leitor.rAtributo("versao").ToString();
    // Each result comes from the registration group alone, never from the request's infEvento before it.
    const std::vector<std::string> resultados = GruposRepetidos(grupo, "infEvento");
    for (const std::string& texto : resultados) {
        TEventoProcessadoRet& r = retEvento.New();
        r.XML = texto;
        // Level 1 is replaced by this result's own text, so the level 2 search below finds this
        // infEvento and not the first one of the group again.
        Leitor.Nivel[1] = texto;
        Leitor.rExtrai(2, "infEvento");
        r.Id = Leitor.rAtributo("Id").ToString();
        r.tpAmb = LerTpAmb(Leitor);
        r.verAplic = LerTexto(Leitor, "verAplic");
        r.cOrgao = LerInteiro(Leitor, "cOrgao");
        r.cStat = LerInteiro(Leitor, "cStat");
        r.xMotivo = LerTexto(Leitor, "xMotivo");
        r.chCTe = LerTexto(Leitor, "chCTe");
        r.tpEvento = LerTpEvento(Leitor);
        r.xEvento = LerTexto(Leitor, "xEvento");
        r.nSeqEvento = LerInteiro(Leitor, "nSeqEvento");
        r.dhRegEvento = LerData(Leitor, tcDatHor, "dhRegEvento");
        r.nProt = LerTexto(Leitor, "nProt");
        tpAmb = r.tpAmb;
        cStat = r.cStat;
        xMotivo = r.xMotivo;
    }
    if (resultados.empty()) retEvento.New();
    return true;
}

}  // namespace cte
