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

// The rows of a layout, written once and shared by the document's writer, reader and tests: a field, a group,
// and a repeated group with its cap. The writer helpers over them are in fiscal/xml/GeradorLayout.h.

// One field of a layout.
struct TCampoLayout {
    const char* ID;   // identifier in the official layout ("#005", "EP05")
    const char* TAG;  // element name
    TpcnTipoCampo Tipo;
    int16_t min;
    int16_t max;
    int16_t ocorrencias;    // 1 required, 0 optional, negative not written
    const char* Descricao;  // used in alert texts only
};

// A group of a layout: its item ID (for the TXT layout and alerts) and its tag.
struct TGrupoLayout {
    const char* ID;
    const char* TAG;
};

// A repeated group: each item is one Grupo. Above Maximo items the cap alert names IDAlerta and TAGAlerta (the
// group's own ID and tag when null) and Descricao. The cap is text, because the alert writes it as the layout
// gives it ("02").
struct TListaLayout {
    TGrupoLayout Grupo;
    const char* Descricao;
    const char* Maximo;
    const char* IDAlerta = nullptr;
    const char* TAGAlerta = nullptr;
};
