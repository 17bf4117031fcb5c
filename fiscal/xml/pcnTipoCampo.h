#pragma once

#include <cstdint>

// Field types of the XML writer and reader. Ordinals are fixed.
enum TpcnTipoCampo {
    tcStr,
    tcInt,
    tcDat,
    tcDatHor,
    tcEsp,
    tcDe2,
    tcDe3,
    tcDe4,
    tcDe5,
    tcDe6,
    tcDe7,
    tcDe8,
    tcDe10,
    tcHor,
    tcDatCFe,
    tcHorCFe,
    tcDatVcto,
    tcDatHorCFe,
    tcBoolStr,
    tcStrOrig,
    tcNumStr,
    tcInt64
};

// One field of a layout, written once and shared by the document's writer, reader and tests.
struct TCampoLayout {
    const char* ID;         // identifier in the official layout ("#005", "EP05")
    const char* TAG;        // element name
    TpcnTipoCampo Tipo;
    int16_t min;
    int16_t max;
    int16_t ocorrencias;    // 1 required, 0 optional, negative not written
    const char* Descricao;  // used in alert texts only
};
