#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/rtl/Excecoes.h"

// The check an event handler makes before it sends anything for a CT-e or MDF-e file the user picked: the picked
// document must be the one of the current record, since the record is what the handler marks.

// The picked document is another CT-e than the current record's. Both keys are kept for the caller.
class EChaveDivergente : public EROZuException {
public:
    EChaveDivergente(const std::string& Msg, std::string ChaveXML, std::string ChaveRegistro)
        : EROZuException(Msg), ChaveXML(std::move(ChaveXML)), ChaveRegistro(std::move(ChaveRegistro)) {}
    const std::string ChaveXML;
    const std::string ChaveRegistro;
};

// The refusal naming both keys and the kind of document ("CT-e", "MDF-e"), or nothing when they hold the same
// digits. Only digits count, so a key written with blanks or with the "CTe" of the document's Id matches its
// plain form; a record without a key never matches.
std::optional<std::string> DivergenciaChave(const std::string& ChaveXML, const std::string& ChaveRegistro,
                                            const std::string& Documento = "CT-e");

// Throws EChaveDivergente with DivergenciaChave's text when the keys differ.
void ConferirChave(const std::string& ChaveXML, const std::string& ChaveRegistro);
