#pragma once

#include <string>
#include <vector>

#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/DateTime.h"

// The UTC offsets a document's date-times were read with. A reader keeps each date-time as the local time
// written and records here, under the element's tag, that time and its offset ("-02:00"); a writer that writes
// the same time under that tag writes the same offset, so the instant and its text come back unchanged. A time
// the program has set since (any other value) is no longer the one read and takes the configured offset.
// A plain value: copies carry the records.
class TFusosLidos {
public:
    // Records the offset of the tag's date-time, read as the local time Valor; replaces an earlier record of it.
    void Guardar(const std::string& Tag, TDateTime Valor, const std::string& Fuso);
    // The offset recorded for the tag when Valor is (to the second) the time read; '' otherwise.
    std::string Fuso(const std::string& Tag, TDateTime Valor) const;
    void Limpar() { Lidos_.clear(); }
    bool Vazio() const { return Lidos_.empty(); }

    bool operator==(const TFusosLidos&) const = default;

private:
    struct TLido {
        std::string Tag;
        std::string Local;  // "yyyy-mm-ddThh:nn:ss"
        std::string Fuso;
        bool operator==(const TLido&) const = default;
    };
    std::vector<TLido> Lidos_;
};

// "yyyy-mm-ddThh:nn:ss" followed by the offset the tag's value was read with, else by FusoHorarioUF's offset for
// the state and moment under the setting: the form every writer gives a document's date-times.
std::string DataHoraComFusoUF(TDateTime DataHora, const std::string& UF, const TTimeZoneConf& Fuso,
                              const TFusosLidos& Lidos, const std::string& Tag);
