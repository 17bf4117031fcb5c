#include "fiscal/xml/FusosLidos.h"

#include <algorithm>
#include <utility>

// Times are compared as written, to the second: a time kept in a database or a form and set back differs from
// the one read in the last bits of its fraction, and is still the same time.
void TFusosLidos::Guardar(const std::string& Tag, TDateTime Valor, const std::string& Fuso) {
    TLido lido{Tag, DataHoraISO(Valor), Fuso};
    auto p = std::find_if(Lidos_.begin(), Lidos_.end(), [&](const TLido& l) { return l.Tag == Tag; });
    if (p == Lidos_.end())
        Lidos_.push_back(std::move(lido));
    else
        *p = std::move(lido);
}

std::string TFusosLidos::Fuso(const std::string& Tag, TDateTime Valor) const {
    for (const TLido& l : Lidos_)
        if (l.Tag == Tag) return l.Local == DataHoraISO(Valor) ? l.Fuso : std::string();
    return "";
}

std::string DataHoraComFusoUF(TDateTime DataHora, const std::string& UF, const TTimeZoneConf& Fuso,
                              const TFusosLidos& Lidos, const std::string& Tag) {
    const std::string lido = Lidos.Fuso(Tag, DataHora);
    return lido.empty() ? DataHoraComFusoUF(DataHora, UF, Fuso) : DataHoraISO(DataHora) + lido;
}
